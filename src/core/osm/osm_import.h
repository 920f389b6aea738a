#pragma once
// Airports from OpenStreetMap files (.osm, .osm.bz2, .osm.gz, .osm.pbf):
// reading, finding the aerodromes, and turning one aerodrome's runways,
// taxiways, aprons, buildings, windsocks, helipads and radio beacons into
// objects of the scenery model, with a report of everything that could not
// be taken over. docs/osm-import.md describes the choices.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/defaults.h"
#include "model/scenery.h"
#include "osm/geodesic.h"
#include "text/language.h"

namespace brv::osm {

// One line of the import report. `code` is stable (tests and scripts rely
// on it); the object is the OSM object the entry is about ('n' node, 'w'
// way, 'r' relation; 0 when none).
struct ReportEntry {
    std::string code;
    char objectType = 0;
    std::int64_t objectId = 0;
    std::string en;
    std::string fr;
    bool skipped = false;  // the object (or part of it) is not in the scenery
};

struct Report {
    std::vector<ReportEntry> entries;
    void add(std::string code, char type, std::int64_t id, std::string en, std::string fr, bool skipped);
    // How many entries carry the code.
    int count(const std::string& code) const;
    // The report as text, one entry a line ("w123: ..."), in the language.
    std::string text(Language language) const;
};

// What a file holds of one aerodrome, for the choice of the user.
struct Aerodrome {
    char objectType = 'n';
    std::int64_t objectId = 0;
    std::string name;
    std::string icao;
    std::string iata;
    std::string ele;  // as tagged, empty when not tagged
    geo::LatLon position;  // the node, or the centre of the boundary
    bool hasBoundary = false;
    int runways = 0;
    int taxiways = 0;
    int aprons = 0;
    int buildings = 0;
    int others = 0;  // windsocks, helipads and radio beacons
};

// Everything read from one file that an import may need.
class OsmData {
public:
    OsmData();
    ~OsmData();
    OsmData(OsmData&&) noexcept;
    OsmData& operator=(OsmData&&) noexcept;

    const std::vector<Aerodrome>& aerodromes() const;
    // Problems met while reading that concern no aerodrome in particular
    // (areas that could not be assembled, ways with missing nodes).
    const Report& readReport() const;

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// Progress of the reading in percent (0..100); returning false cancels.
using Progress = std::function<bool(int percent)>;

enum class ReadStatus { Ok, Missing, Empty, NotOsm, Cancelled };

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    std::string detail;  // what the reader said of a damaged file
    bool ok() const { return status == ReadStatus::Ok; }
};

// The message for a failed read, in the language ("The file <path> is not
// an OpenStreetMap file or is damaged ...").
std::string readFailureMessage(const ReadResult& r, const std::string& path, Language language);

// Reads a file; the format comes from the file's first bytes (XML, bzip2
// or gzip compressed XML, PBF), not from its name.
ReadResult readOsmFile(const std::string& path, OsmData& out, const Progress& progress = {});
// The same from bytes in memory.
ReadResult readOsmBytes(const std::string& bytes, OsmData& out, const Progress& progress = {});

// The aerodrome whose ICAO code, IATA code or name is `key` (case ignored for
// the codes; the name must match exactly or, failing that, case ignored);
// -1 when none.
int findAerodrome(const OsmData& data, const std::string& key);

// What to take over.
struct ImportChoices {
    bool runways = true;
    bool taxiways = true;
    bool aprons = true;
    bool buildings = true;
    bool others = true;  // windsocks, helipads, radio beacons
    // true: the scenery is cleared first and takes the aerodrome's position
    // as its reference point, its name and its altitude; false: the objects
    // are added around the scenery's own reference point.
    bool newProject = true;
};

struct ImportResult {
    Report report;
    int added[kKindCount] = {};  // new instances per kind
    int total() const;
};

// Imports aerodrome `index` (0-based in data.aerodromes()) into `s`. The
// scenery's own capacities, creation defaults and FillDefaults apply, so
// the objects are those the designer would have drawn.
// `hooks` lets FillDefaults find the catalogue entry of an imported windsock.
ImportResult importAerodrome(const OsmData& data, int index, const ImportChoices& choices, Scenery& s,
                             Language language, const CatalogueHooks* hooks = nullptr);

// The map position (map units, not rounded) of a latitude and longitude,
// about the scenery's reference point, as the generator converts back.
void latLonToMap(const Scenery& s, const geo::LatLon& p, double& x, double& y);

}  // namespace brv::osm
