// The OpenStreetMap import: the ellipsoid maths, reading (XML and PBF),
// finding the aerodromes, mapping onto the scenery model with its report,
// bad input, and a project that goes through generation and the assembler.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <osmium/io/any_input.hpp>
#include <osmium/io/any_output.hpp>

#include "gen/generate.h"
#include "model/defaults.h"
#include "model/kinds.h"
#include "model/rows.h"
#include "morva.h"
#include "osm/osm_batch.h"
#include "osm/osm_data.h"
#include "osm/osm_import.h"
#include "project/project.h"
#include "support/temp_folder.h"
#include "units/units.h"
#include "support/project_fixture.h"

namespace brv {
namespace {

using test::newProject;

using osm::ImportChoices;
using osm::OsmData;

// Built from the fixtures folder given at compile time. The file holds the two aerodromes the
// tests look up, ZZBV and Second Strip.
const std::string kAirport = std::string(BRENVIK_FIXTURES_DIR) + "/osm/airport.osm";

// ---- the ellipsoid ----------------------------------------------------------

struct GeodesicCase {
    // Latitude and longitude are in degrees and the distance is in metres. The two azimuths are
    // the forward bearings at a and at b, in degrees clockwise from north. Westward values are
    // written as 360 minus the bearing because the test expects them in the range 0 to 360.
    const char* name;
    geo::LatLon a, b;
    double distance, azimuth1, azimuth2;
};

// Values from an independent geodesic solver (GeographicLib's GeodSolve -i).
TEST(OsmGeodesic, InverseMatchesIndependentValues) {
    const GeodesicCase cases[] = {
        {"Flinders Peak to Buninyong", {-37.95103341666667, 144.42486788888889}, {-37.65282113888889, 143.92649552777777},
         54972.271139201, 360 - 53.13184079711937, 360 - 52.82636937097780},
        {"runway 04/22 of the fixture", {45.4919015, 5.9910134}, {45.5062988, 6.0102704}, 2196.772411, 43.24036529557,
         43.25410014765},
        {"runway 28 of the fixture", {45.4973005, 6.0128381}, {45.5008998, 5.9884458}, 1948.001940,
         360 - 78.14102702853, 360 - 78.15842457909},
        {"east along a parallel", {50.1, 8.6}, {50.1, 8.63}, 2146.407893758, 89.98849252261429, 90.01150747738571},
    };
    // The tolerances are 1 mm for the distance and a millionth of a degree for each azimuth.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const geo::Inverse inv = geo::inverse(c.a, c.b);
        EXPECT_NEAR(inv.distance, c.distance, 1e-3);
        EXPECT_NEAR(inv.azimuth1, c.azimuth1, 1e-6);
        EXPECT_NEAR(inv.azimuth2, c.azimuth2, 1e-6);
    }
}

TEST(OsmGeodesic, MidpointAndEdgeCases) {
    // GeodSolve: the middle of runway 04/22 and the heading there.
    const geo::Direct mid = geo::midpoint({45.4919015, 5.9910134}, {45.5062988, 6.0102704});
    // The same midpoint and azimuth are the centre and heading that the import must give runway 04
    // further down.
    EXPECT_NEAR(mid.point.lat, 45.49910056035, 1e-9);
    EXPECT_NEAR(mid.point.lon, 6.00064067308, 1e-9);
    EXPECT_NEAR(mid.azimuth, 43.24723142256, 1e-6);
    // The same point twice, the poles and near-antipodes give numbers.
    EXPECT_EQ(geo::inverse({10, 10}, {10, 10}).distance, 0.0);
    // Near-antipodal points are the hard case for the inverse, and here it is only required to
    // give a finite distance above 19,900 km.
    const geo::Inverse anti = geo::inverse({0, 0}, {0.5, 179.7});
    EXPECT_TRUE(std::isfinite(anti.distance));
    EXPECT_GT(anti.distance, 19'900'000.0);
    // Pole to pole is half a meridian, checked to 1 cm.
    EXPECT_NEAR(geo::inverse({90, 0}, {-90, 0}).distance, 20003931.4586, 1e-2);
    // A NaN latitude must give a distance of 0, not NaN.
    EXPECT_EQ(geo::inverse({NAN, 0}, {1, 1}).distance, 0.0);
}

// ---- reading and finding ---------------------------------------------------

const osm::Aerodrome* byIcao(const OsmData& d, const std::string& icao) {
    // findAerodrome gives -1 when nothing matches. It matches ICAO codes regardless of case, as
    // zzbv shows, and full names such as Second Strip.
    const int i = osm::findAerodrome(d, icao);
    return i < 0 ? nullptr : &d.aerodromes()[static_cast<std::size_t>(i)];
}

TEST(OsmRead, FindsBothAerodromesWithWhatBelongsToThem) {
    OsmData d;
    ASSERT_TRUE(osm::readOsmFile(kAirport, d).ok());
    ASSERT_EQ(d.aerodromes().size(), 2u);
    const osm::Aerodrome* bv = byIcao(d, "zzbv");
    ASSERT_NE(bv, nullptr);
    EXPECT_EQ(bv->name, "Brenvik Field");
    EXPECT_EQ(bv->iata, "BVK");
    // The elevation is kept as the text of its tag, and the import turns it into 412 with unit M
    // for the scene.
    EXPECT_EQ(bv->ele, "412");
    EXPECT_TRUE(bv->hasBoundary);
    EXPECT_EQ(bv->runways, 4);
    EXPECT_EQ(bv->taxiways, 2);
    EXPECT_EQ(bv->aprons, 1);
    EXPECT_EQ(bv->buildings, 3);  // the one 7 km away is not the airport's
    EXPECT_EQ(bv->others, 5);     // windsock, helipad, VOR, two NDBs
    // An aerodrome given as a node: what lies within 3 km of it.
    const osm::Aerodrome* ss = byIcao(d, "Second Strip");
    ASSERT_NE(ss, nullptr);
    EXPECT_FALSE(ss->hasBoundary);
    EXPECT_EQ(ss->runways, 1);
    EXPECT_EQ(osm::findAerodrome(d, "nowhere"), -1);
    // Ways with missing nodes are reported while reading.
    EXPECT_EQ(d.readReport().count("missing-nodes"), 2);
}

// ---- the mapping ------------------------------------------------------------

struct Imported {
    // Holds the parsed data, the target scenery and the import result together so importFixture
    // can fill all three for a test.
    OsmData data;
    Scenery s;
    osm::ImportResult result;
};

void importFixture(Imported& im, const std::string& icao, const ImportChoices& c = {},
                   Language lang = Language::English) {
    // A failed ASSERT here only ends this helper, and the calling test carries on with whatever im
    // holds.
    ASSERT_TRUE(osm::readOsmFile(kAirport, im.data).ok());
    const int i = osm::findAerodrome(im.data, icao);
    ASSERT_GE(i, 0);
    // When the choices add to an open project, the scenery first gets an empty model in the test's
    // language. For a new project it is passed on untouched.
    if (!c.newProject) ClearModel(im.s, lang);
    im.result = osm::importAerodrome(im.data, i, c, im.s, lang);
}

// The runway whose -ID is `id`, or nullptr.
const Object* runway(const Scenery& s, const std::string& id) {
    // Object numbers run from 1 to count, and the first runway whose Id number reads id is
    // returned.
    for (int n = 1; n <= s.count(Kind::Piste); ++n)
        if (s.object(Kind::Piste, n).cell(rows::piste::Id, cols::runwayId::Number).toText() == id) return &s.object(Kind::Piste, n);
    return nullptr;
}

TEST(OsmImport, NewProjectTakesTheAerodrome) {
    Imported im;
    importFixture(im, "ZZBV");
    const Scenery& s = im.s;
    // The name, elevation and unit come from the aerodrome's tags, and the reference point lands
    // in hemispheres N and E at 45 and 6 degrees.
    EXPECT_EQ(s.record(Record::Scene).value(rows::scene::Nom).toText(), "Brenvik Field");
    EXPECT_EQ(s.record(Record::Scene).value(rows::scene::Altitude).toNumber(), 412);
    EXPECT_EQ(s.record(Record::Scene).distance(rows::scene::Altitude).unit.toText(), "M");
    const Object& ref = s.record(Record::Reference);
    EXPECT_EQ(ref.cell(rows::reference::Latitude, cols::latlon::Hemisphere).toText(), "N");
    EXPECT_EQ(ref.cell(rows::reference::Latitude, cols::latlon::Degrees).toNumber(), 45);
    EXPECT_EQ(ref.cell(rows::reference::Longitude, cols::latlon::Hemisphere).toText(), "E");
    EXPECT_EQ(ref.cell(rows::reference::Longitude, cols::latlon::Degrees).toNumber(), 6);
    // The reference point is the middle of the boundary (0, 0 of the layout).
    double x = 0, y = 0;
    osm::latLonToMap(s, {45.5, 6.0}, x, y);
    EXPECT_NEAR(x, 0, 1.0);
    EXPECT_NEAR(y, 0, 1.0);
}

TEST(OsmImport, RunwaysMatchIndependentValues) {
    Imported im;
    importFixture(im, "ZZBV");
    const Scenery& s = im.s;
    ASSERT_EQ(s.count(Kind::Piste), 3);  // the fourth has no far end
    struct Expect {
        const char* id;
        double lat, lon, length, heading, width;
        const char* surface;
    };
    // Centres and headings: the middle of the geodesic between the ends
    // and the forward bearing there (GeodSolve). Runway 10/28 is drawn
    // from its 28 end and turned round.
    const Expect cases[] = {
        {"04", 45.49910056035, 6.00064067308, 2196.772411, 43.24723142256, 45, "GOUDRON"},
        {"10", 45.49910080136, 6.00064233852, 1948.001940, 360 - 78.14972539244 - 180, 30, "HERBE"},
    };
    // For runway 10 the bearing at the middle, seen from the 28 end, is 360 - 78.15 = 281.85
    // degrees. Turning it round by 180 gives the expected 101.85.
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.id);
        const Object* r = runway(s, c.id);
        ASSERT_NE(r, nullptr);
        double x = 0, y = 0;
        osm::latLonToMap(s, {c.lat, c.lon}, x, y);
        // Centre and length may be off by 0.5 m and heading by 0.05 degrees, but width and surface
        // must match exactly.
        EXPECT_NEAR(r->value(rows::piste::PosX).toNumber(), x, 0.5);
        EXPECT_NEAR(r->value(rows::piste::PosY).toNumber(), y, 0.5);
        EXPECT_NEAR(r->value(rows::piste::Longueur).toNumber(), c.length, 0.5);
        EXPECT_EQ(r->distance(rows::piste::Longueur).unit.toText(), "M");
        EXPECT_NEAR(r->value(rows::piste::Cap).toNumber(), c.heading, 0.05);
        EXPECT_EQ(r->value(rows::piste::Largeur).toNumber(), c.width);
        EXPECT_EQ(r->value(rows::piste::Surface).toText(), c.surface);
        // Runways read from the file carry no letter after their number.
        EXPECT_EQ(r->cell(rows::piste::Id, cols::runwayId::Letter).toText(), "");
        // Completed like a drawn runway.
        EXPECT_EQ(r->cell(rows::piste::Type, cols::runwayType::Markings).toText(), "0000000");
        EXPECT_EQ(r->cell(rows::piste::SignalDebut, cols::approach::System).toText(), "NON");
    }
    // The strip without ref: numbered from its heading (north-south: 18).
    const Object* strip = runway(s, "18");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->value(rows::piste::Surface).toText(), "TERRE");
    EXPECT_NEAR(strip->value(rows::piste::Longueur).toNumber(), 400, 2);
    // There is one entry for the strip without a ref and one for the fourth runway, which was left
    // out.
    EXPECT_EQ(im.result.report.count("runway-no-ref"), 1);
    EXPECT_EQ(im.result.report.count("runway-missing-end"), 1);
}

TEST(OsmImport, BuildingsAreTheirSmallestRectangles) {
    Imported im;
    importFixture(im, "ZZBV");
    const Scenery& s = im.s;
    // Only three of the file's four buildings belong to this aerodrome.
    ASSERT_EQ(s.count(Kind::Batiment), 3);
    struct Expect {
        double x, y, length, width, orientation, floors;
    };
    // As laid out by make_airport.py (metres from the aerodrome's middle).
    const Expect cases[] = {{0, 800, 60, 30, 30, 4}, {-400, 800, 40, 25, 120, 2}, {-600, 900, 10, 8, 0, 5}};
    // Length, width, orientation and height must match the layout exactly, and only the centres
    // get 1 m of slack. The Hauteur row is compared with the value called floors here.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Object& b = s.object(Kind::Batiment, i + 1);
        EXPECT_NEAR(b.value(rows::batiment::PosX).toNumber(), cases[i].x, 1.0);
        EXPECT_NEAR(b.value(rows::batiment::PosY).toNumber(), cases[i].y, 1.0);
        EXPECT_EQ(b.value(rows::batiment::Longueur).toNumber(), cases[i].length);
        EXPECT_EQ(b.value(rows::batiment::Largeur).toNumber(), cases[i].width);
        EXPECT_EQ(b.value(rows::batiment::Orientation).toNumber(), cases[i].orientation);
        EXPECT_EQ(b.value(rows::batiment::Hauteur).toNumber(), cases[i].floors);
        EXPECT_EQ(b.value(rows::batiment::Type).toText(), "00000");
    }
    // One building has no height tag and is reported.
    EXPECT_EQ(im.result.report.count("building-no-height"), 1);
}

TEST(OsmImport, GroundLinesAndStations) {
    Imported im;
    importFixture(im, "ZZBV");
    const Scenery& s = im.s;
    // Apron, the grass over its hole, the helipad.
    ASSERT_EQ(s.count(Kind::Polygone), 3);
    const Object& apron = s.object(Kind::Polygone, 1);
    // Max is 4 for the apron and for the grass filling its hole, and 8 for the helipad.
    EXPECT_EQ(apron.value(rows::polygone::Max).toNumber(), 4);
    EXPECT_EQ(apron.cell(rows::polygone::Couleur, cols::colours::Day).toText(), "02");
    EXPECT_EQ(s.object(Kind::Polygone, 2).value(rows::polygone::Max).toNumber(), 4);
    EXPECT_EQ(s.object(Kind::Polygone, 3).value(rows::polygone::Max).toNumber(), 8);
    EXPECT_EQ(im.result.report.count("hole"), 1);
    // Taxiways: their width, or 23 m; the one with a missing node keeps the rest.
    ASSERT_EQ(s.count(Kind::Route), 2);
    EXPECT_EQ(s.object(Kind::Route, 1).value(rows::route::Largeur).toNumber(), 18);
    EXPECT_EQ(s.object(Kind::Route, 1).value(rows::route::Max).toNumber(), 3);
    EXPECT_EQ(s.object(Kind::Route, 2).value(rows::route::Largeur).toNumber(), 23);
    EXPECT_EQ(s.object(Kind::Route, 2).value(rows::route::Max).toNumber(), 3);
    EXPECT_EQ(im.result.report.count("missing-nodes"), 2);
    // Windsock, VOR, NDB; the NDB without frequency is reported.
    ASSERT_EQ(s.count(Kind::Poly3d), 1);
    EXPECT_EQ(s.object(Kind::Poly3d, 1).cell(rows::poly3d::Type, cols::objectType::Name).toText(), "&WINDSAIL");
    ASSERT_EQ(s.count(Kind::Vor), 1);
    const Object& vor = s.object(Kind::Vor, 1);
    EXPECT_DOUBLE_EQ(vor.value(rows::vor::Frequence).toNumber(), 114.3);
    // The VOR's ident and name land in two separate cells of the Nom row, and its DME flag is O.
    EXPECT_EQ(vor.cell(rows::vor::Nom, cols::stationName::Ident).toText(), "BVK");
    EXPECT_EQ(vor.cell(rows::vor::Nom, cols::stationName::Name).toText(), "Brenvik");
    EXPECT_EQ(vor.value(rows::vor::Dme).toText(), "O");
    ASSERT_EQ(s.count(Kind::Ndb), 1);
    // Of the two NDBs only the one with a frequency is imported.
    EXPECT_EQ(s.object(Kind::Ndb, 1).value(rows::ndb::Frequence).toNumber(), 375);
    EXPECT_EQ(im.result.report.count("navaid-no-frequency"), 1);
    // Every entry names its object and speaks both languages.
    for (const osm::ReportEntry& e : im.result.report.entries) {
        EXPECT_NE(e.objectType, 0) << e.code;
        EXPECT_FALSE(e.en.empty()) << e.code;
        EXPECT_FALSE(e.fr.empty()) << e.code;
    }
    // The French text carries the same w204 prefix that the batch report shows in English.
    EXPECT_NE(im.result.report.text(Language::French).find("w204: "), std::string::npos);
}

TEST(OsmImport, AddsChosenKindsToAnOpenProjectAndReportsWhatDoesNotFit) {
    Imported im;
    im.s = newProject();
    // A project at the aerodrome's place that holds 19 runways already.
    Object& ref = im.s.record(Record::Reference);
    ref.cell(rows::reference::Latitude, cols::latlon::Hemisphere) = Cell("N");
    ref.cell(rows::reference::Latitude, cols::latlon::Degrees) = Cell(45);
    ref.cell(rows::reference::Latitude, cols::latlon::Minutes) = Cell(30);
    ref.cell(rows::reference::Longitude, cols::latlon::Hemisphere) = Cell("E");
    ref.cell(rows::reference::Longitude, cols::latlon::Degrees) = Cell(6);
    // The reference edits must be followed by UpdateDerivedValues, so the values derived from the
    // reference point match the new place before the import.
    UpdateDerivedValues(im.s);
    im.s.record(Record::Scene).value(rows::scene::Nom) = Cell("Mine");
    // Nineteen runways at the origin leave room for one more before the runway limit.
    for (int i = 0; i < 19; ++i) CreateObject(im.s, Kind::Piste, 0, 0);
    ImportChoices c;
    c.newProject = false;
    // Every kind but runways is switched off, so only runways are imported.
    c.buildings = c.taxiways = c.aprons = c.others = false;
    ASSERT_TRUE(osm::readOsmFile(kAirport, im.data).ok());
    im.result = osm::importAerodrome(im.data, osm::findAerodrome(im.data, "ZZBV"), c, im.s, Language::English);
    EXPECT_EQ(im.s.count(Kind::Piste), 20);
    EXPECT_EQ(im.s.count(Kind::Batiment), 0);
    EXPECT_EQ(im.s.count(Kind::Route), 0);
    EXPECT_EQ(im.s.record(Record::Scene).value(rows::scene::Nom).toText(), "Mine");
    // Of the three importable runways, one fits and two are refused, each with its own capacity
    // entry and the English text below.
    EXPECT_EQ(im.result.report.count("capacity"), 2);
    for (const auto& e : im.result.report.entries) {
        if (e.code == "capacity") {
            EXPECT_EQ(e.en, "Max amount of runways already reached.");
        }
    }
    // added is indexed by kind number and counts only the objects actually placed.
    EXPECT_EQ(im.result.added[static_cast<int>(Kind::Piste)], 1);
}

// ---- bad input ---------------------------------------------------------------

TEST(OsmRead, BadInputGivesAMessageAndNoData) {
    std::string whole;
    {
        // Binary mode keeps the fixture's bytes as they are, so the truncated case is a plain cut
        // at half the byte count.
        std::ifstream in(kAirport, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        whole = ss.str();
    }
    struct Case {
        const char* name;
        std::string bytes;
        osm::ReadStatus status;
    };
    const Case cases[] = {
        {"empty", "", osm::ReadStatus::Empty},
        {"truncated", whole.substr(0, whole.size() / 2), osm::ReadStatus::NotOsm},
        {"not OSM", "GENERAL\r\n-ECHELLE = 1 CM\r\n", osm::ReadStatus::NotOsm},
        {"other XML", "<?xml version=\"1.0\"?><html><body/></html>", osm::ReadStatus::NotOsm},
        {"damaged PBF", std::string("\0\0\0\x0dOSMHeader\xff\xff\xff", 17), osm::ReadStatus::NotOsm},
        {"damaged bzip2", "BZh91AY&SY garbage", osm::ReadStatus::NotOsm},
    };
    // Each case must leave no aerodromes and must give a message that names the file in both
    // languages.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OsmData d;
        const osm::ReadResult r = osm::readOsmBytes(c.bytes, d);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(d.aerodromes().empty());
        EXPECT_NE(osm::readFailureMessage(r, "x.osm", Language::English).find("x.osm"), std::string::npos);
        EXPECT_NE(osm::readFailureMessage(r, "x.osm", Language::French).find("Le fichier x.osm"), std::string::npos);
    }
    OsmData d;
    EXPECT_EQ(osm::readOsmFile("/nonexistent/a.osm", d).status, osm::ReadStatus::Missing);
    // Cancelling stops the reading.
    EXPECT_EQ(osm::readOsmFile(kAirport, d, [](int) { return false; }).status, osm::ReadStatus::Cancelled);
}

// ---- PBF ----------------------------------------------------------------------

TEST(OsmRead, PbfGivesTheSameAirport) {
    test::TempFolder t("os");
    const std::string pbf = t.file("airport.pbf");
    {
        // The XML fixture written again as PBF by libosmium.
        osmium::io::Reader reader{kAirport};
        osmium::io::Writer writer{pbf, osmium::io::overwrite::allow};
        while (osmium::memory::Buffer b = reader.read()) writer(std::move(b));
        writer.close();
        reader.close();
    }
    OsmData xml, bin;
    ASSERT_TRUE(osm::readOsmFile(kAirport, xml).ok());
    ASSERT_TRUE(osm::readOsmFile(pbf, bin).ok());
    ASSERT_EQ(bin.aerodromes().size(), 2u);
    Scenery a, b;
    // Both imports use aerodrome 0 directly, which relies on both readers listing the aerodromes
    // in the same order. Every kind's table must then be equal.
    osm::importAerodrome(xml, 0, {}, a, Language::English);
    osm::importAerodrome(bin, 0, {}, b, Language::English);
    ASSERT_EQ(a.count(Kind::Piste), b.count(Kind::Piste));
    for (int k = 0; k < kKindCount; ++k) EXPECT_EQ(a.table(static_cast<Kind>(k)), b.table(static_cast<Kind>(k)));
}

// ---- through generation and the assembler -----------------------------------

TEST(OsmImport, ImportedProjectAssemblesCleanly) {
    Imported im;
    importFixture(im, "ZZBV");
    test::TempFolder t("os");
    const std::string project = t.file("airport.brv");
    // The project goes to a file and back, so generation works from what was written rather than
    // from the model in memory.
    ASSERT_TRUE(WriteProjectFile(project, im.s, "01/01/2027 - 10:00").ok());
    Scenery back;
    ProjectContext ctx;
    ASSERT_TRUE(LectureFichierBrv(project, back, ctx).ok());
    // Reading the file back must give the same count of each kind.
    for (int k = 0; k < kKindCount; ++k)
        EXPECT_EQ(back.count(static_cast<Kind>(k)), im.s.count(static_cast<Kind>(k)));
    GenerateOptions opt;
    opt.projectPath = project;
    opt.appDir = BRENVIK_RESOURCES_DIR;
    const GenerateResult g = GenerateSource(back, opt);
    ASSERT_TRUE(g.ok()) << g.message;
    std::string out;
    // The assembler gets the generated source and a .bgl target and runs in the temporary folder.
    // Its output is collected so that it is printed with a non-zero exit code.
    const int code = morva::runMorva({g.context.srcPath, t.file("airport.bgl")}, t.path(),
                                     [&](const std::string& line) { out += line + "\n"; });
    EXPECT_EQ(code, 0) << out;
}

// ---- the batch mode ----------------------------------------------------------

TEST(OsmBatch, WritesTheProjectAndItsReportOrSaysWhyNot) {
    test::TempFolder t("os");
    const std::string program = t.folder("prog");
    struct Case {
        const char* name;
        std::string file, airport, out;
        int code;
        const char* says;  // on standard output (code 0) or standard error
    };
    // Each case gives the input file, the aerodrome, the project path, the expected exit code and
    // a phrase. An unknown aerodrome lists those in the file, as the expected ZZBV line shows.
    const Case cases[] = {
        {"by ICAO", kAirport, "zzbv", t.file("zzbv.brv"), 0, "Project written: "},
        {"by name", kAirport, "Second Strip", t.file("second.brv"), 0, "Report written: "},
        {"two aerodromes, none chosen", kAirport, "", t.file("x.brv"), 1, "The file holds 2 aerodromes"},
        {"no such aerodrome", kAirport, "LFPG", t.file("x.brv"), 1, "  ZZBV Brenvik Field"},
        {"missing file", t.file("none.osm"), "", t.file("x.brv"), 1, "doesn't exist"},
        {"long project name", kAirport, "ZZBV", t.file("toolongname.brv"), 1, "Win95 long names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, err;
        EXPECT_EQ(osm::runBatchImportOsm(c.file, c.airport, c.out, program, out, err, Language::English), c.code);
        // The phrase is looked for on standard output when the code is 0 and on standard error
        // otherwise. The project file must exist exactly when the code is 0.
        EXPECT_NE((c.code == 0 ? out : err).str().find(c.says), std::string::npos) << out.str() << err.str();
        EXPECT_EQ(std::ifstream(c.out).good(), c.code == 0);
    }
    // The report sits at the path reportPathOf gives for the ZZBV project. It holds the
    // runway-missing-end entry with its prefix, its English message and its code in brackets.
    std::ifstream report(osm::reportPathOf(t.file("zzbv.brv")));
    std::stringstream text;
    text << report.rdbuf();
    EXPECT_NE(text.str().find("w204: An end node of the runway is not in the file. [runway-missing-end]"),
              std::string::npos);
    Scenery s;
    ASSERT_TRUE(LectureFichierBrv(t.file("zzbv.brv"), s, ProjectContext{}).ok());
    // Reading the written project back gives the three runways the direct import makes.
    EXPECT_EQ(s.count(Kind::Piste), 3);
}

}  // namespace
}  // namespace brv
