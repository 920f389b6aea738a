// The OpenStreetMap import on arbitrary XML: reading either succeeds or
// fails with a message, never crashes; every aerodrome found imports into a
// new project within the model's capacities, and the project it makes is
// written and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/kinds.h"
#include "osm/osm_import.h"
#include "project/project.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // XML only: the compressed and binary readers are libosmium's own.
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || bytes[first] != '<') return 0;
    brv::osm::OsmData d;
    const brv::osm::ReadResult r = brv::osm::readOsmBytes(bytes, d);
    if (!r.ok()) {
        if (!d.aerodromes().empty()) std::abort();
        if (brv::osm::readFailureMessage(r, "f.osm", brv::Language::French).empty()) std::abort();
        return 0;
    }
    const int n = static_cast<int>(d.aerodromes().size());
    for (int i = 0; i < n && i < 3; ++i) {
        brv::Scenery s;
        brv::osm::ImportChoices c;
        const brv::osm::ImportResult res = brv::osm::importAerodrome(d, i, c, s, brv::Language::English);
        for (int k = 0; k < brv::kKindCount; ++k) {
            const auto kind = static_cast<brv::Kind>(k);
            if (s.count(kind) > brv::kindInfo(kind).capacity) std::abort();
        }
        for (const auto& e : res.report.entries)
            if (e.code.empty() || e.en.empty() || e.fr.empty()) std::abort();
        const std::string text = brv::projectFileText(s, "f.brv", "d - t");
        brv::Scenery back;
        brv::ProjectContext ctx;
        if (!brv::readProject(text, back, ctx).ok()) std::abort();
    }
    return 0;
}
