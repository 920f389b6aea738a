// Reading large and unusual files gives the same aerodromes, the same report
// and the same imports as the small fixture they are made from: the order of
// the objects in the file, repeated nodes, the node table's two forms (a list
// for scattered ids, blocks for close ones) and a city of buildings around
// the airport change nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <osmium/builder/attr.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/io/any_output.hpp>

#include "model/scenery.h"
#include "osm/osm_import.h"
#include "project/project.h"
#include "support/temp_folder.h"

namespace brv {
namespace {

using osm::OsmData;

const std::string kAirport = std::string(BRENVIK_FIXTURES_DIR) + "/osm/airport.osm";

std::string fixtureText() {
    std::ifstream in(kAirport, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Everything a read gives: the aerodromes with their counts, the reading's
// report, and for each aerodrome the project and report of its import.
struct Summary {
    std::string aerodromes;
    std::string readReport;
    std::string imports;
};

Summary summarise(const OsmData& d) {
    Summary s;
    std::ostringstream a;
    a.precision(17);
    for (const osm::Aerodrome& x : d.aerodromes())
        a << x.objectType << x.objectId << " " << x.name << "|" << x.icao << "|" << x.iata << "|" << x.ele << " "
          << x.position.lat << " " << x.position.lon << " " << x.hasBoundary << " " << x.runways << " " << x.taxiways
          << " " << x.aprons << " " << x.buildings << " " << x.others << "\n";
    s.aerodromes = a.str();
    s.readReport = d.readReport().text(Language::English);
    for (int i = 0; i < static_cast<int>(d.aerodromes().size()); ++i) {
        Scenery sc;
        const osm::ImportResult r = osm::importAerodrome(d, i, {}, sc, Language::English);
        s.imports += r.report.text(Language::English) + projectFileText(sc, "t", "d");
    }
    return s;
}

void expectSame(const Summary& got, const Summary& want) {
    EXPECT_EQ(got.aerodromes, want.aerodromes);
    EXPECT_EQ(got.readReport, want.readReport);
    EXPECT_TRUE(got.imports == want.imports) << "the imports differ";
}

Summary fixtureSummary() {
    OsmData d;
    EXPECT_TRUE(osm::readOsmFile(kAirport, d).ok());
    return summarise(d);
}

// The fixture's lines split into its nodes and the rest.
void splitNodes(const std::string& xml, std::vector<std::string>& nodes, std::string& head, std::string& rest) {
    std::istringstream in(xml);
    std::string line;
    std::string current;
    bool inNode = false;
    while (std::getline(in, line)) {
        const bool opens = line.rfind("  <node ", 0) == 0;
        if (opens || inNode) {
            current += line + "\n";
            inNode = opens ? line.find("/>") == std::string::npos : line.find("</node>") == std::string::npos;
            if (!inNode) {
                nodes.push_back(current);
                current.clear();
            }
        } else if (nodes.empty()) {
            head += line + "\n";
        } else {
            rest += line + "\n";
        }
    }
}

TEST(OsmRead, OrderOfTheFileAndRepeatedNodesChangeNothing) {
    const std::string xml = fixtureText();
    std::vector<std::string> nodes;
    std::string head, rest;
    splitNodes(xml, nodes, head, rest);
    ASSERT_GT(nodes.size(), 40u);
    ASSERT_NE(rest.find("</osm>"), std::string::npos);
    const std::string body = rest.substr(0, rest.find("</osm>"));

    // Nodes after the ways and relations that use them, last node first.
    std::string reversed;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) reversed += *it;
    // Every untagged node given twice, the first time a degree away: the
    // later one counts.
    std::string twice;
    for (const std::string& n : nodes) {
        if (n.find("<tag") != std::string::npos) continue;
        std::string moved = n;
        const auto lat = moved.find("lat=\"45.");
        if (lat != std::string::npos) moved.replace(lat, 8, "lat=\"46.");
        twice += moved;
    }
    for (const std::string& n : nodes) twice += n;

    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"nodes last, in reverse order", head + body + reversed + "</osm>\n"},
        {"nodes repeated", head + twice + body + "</osm>\n"},
    };
    const Summary want = fixtureSummary();
    ASSERT_EQ(want.aerodromes.empty(), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OsmData d;
        ASSERT_TRUE(osm::readOsmBytes(c.text, d).ok());
        expectSame(summarise(d), want);
    }
}

// The fixture as PBF inside a city of square houses 100 km to its north,
// with node ids close together (more than a million nodes) or scattered,
// and one house whose last corner is not in the file.
void writeCity(const std::string& path, std::int64_t houses, std::int64_t idStep) {
    using namespace osmium::builder::attr;  // NOLINT
    osmium::io::Writer writer{path, osmium::io::overwrite::allow};
    {
        osmium::io::Reader reader{kAirport};
        while (osmium::memory::Buffer b = reader.read()) writer(std::move(b));
        reader.close();
    }
    osmium::memory::Buffer buffer{1 << 20, osmium::memory::Buffer::auto_grow::yes};
    const std::int64_t firstNode = 1000000;  // past the fixture's ids, those of its missing nodes too
    const std::int64_t side = 500;
    for (std::int64_t h = 0; h < houses; ++h) {
        const double lat = 46.4 + static_cast<double>(h / side) * 0.0003;
        const double lon = 6.0 + static_cast<double>(h % side) * 0.0004;
        const double corner[4][2] = {{0, 0}, {0, 0.0001}, {0.0001, 0.0001}, {0.0001, 0}};
        for (int k = 0; k < 4; ++k) {
            osmium::builder::add_node(buffer, _id(firstNode + (4 * h + k) * idStep),
                                      _location(osmium::Location(lon + corner[k][1], lat + corner[k][0])));
        }
        if (buffer.committed() > (1 << 19)) {
            writer(std::move(buffer));
            buffer = osmium::memory::Buffer{1 << 20, osmium::memory::Buffer::auto_grow::yes};
        }
    }
    for (std::int64_t h = 0; h < houses; ++h) {
        const std::int64_t n0 = firstNode + 4 * h * idStep;
        const std::int64_t last = h + 1 == houses ? 999999999999 : n0;  // the last house: a corner not in the file
        osmium::builder::add_way(buffer, _id(1000000 + h),
                                 _nodes({n0, n0 + idStep, n0 + 2 * idStep, n0 + 3 * idStep, last}),
                                 _tag("building", h % 3 ? "yes" : "house"));
        if (buffer.committed() > (1 << 19)) {
            writer(std::move(buffer));
            buffer = osmium::memory::Buffer{1 << 20, osmium::memory::Buffer::auto_grow::yes};
        }
    }
    writer(std::move(buffer));
    writer.close();
}

TEST(OsmRead, CityAroundTheAirportChangesNothing) {
    struct Case {
        const char* name;
        std::int64_t houses;
        std::int64_t idStep;
    };
    const Case cases[] = {
        {"close ids", 280000, 1},     // 1.12 million nodes: the table's blocks
        {"scattered ids", 5000, 977},  // the table's list
    };
    const Summary fixture = fixtureSummary();
    test::TempFolder t("oc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = t.file("city.pbf");
        writeCity(path, c.houses, c.idStep);
        OsmData d;
        ASSERT_TRUE(osm::readOsmFile(path, d).ok());
        Summary want = fixture;
        want.readReport += "w" + std::to_string(1000000 + c.houses - 1) +
                           ": 1 of its 5 nodes is not in the file. [missing-nodes]\n";
        expectSame(summarise(d), want);
    }
}

}  // namespace
}  // namespace brv
