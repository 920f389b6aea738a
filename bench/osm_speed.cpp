// Speed of the OpenStreetMap import against a plain read of the same file.
//
//   osm_speed --make FILE [MB]    writes a PBF of about MB megabytes (default
//                                 100): a city of buildings and streets with
//                                 one aerodrome "ZZBN" in its middle
//   osm_speed --read FILE         reads the file through once, no handler
//   osm_speed --import FILE ICAO  reads and imports that aerodrome
//
// bench/osm_vs_read.sh builds it and runs the three side by side.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <osmium/builder/attr.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/io/any_output.hpp>

#include "model/scenery.h"
#include "osm/osm_import.h"

namespace {

using namespace osmium::builder;        // NOLINT
using namespace osmium::builder::attr;  // NOLINT

constexpr double kLat0 = 48.0, kLon0 = 11.0;

// A small fixed pseudo-random sequence, so that every run makes the same file
// and the coordinates do not compress away.
std::uint64_t state = 88172645463325252ULL;
double jitter() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state % 100000) / 100000.0;
}

osmium::Location at(double eastM, double northM) {
    return osmium::Location(kLon0 + eastM / 74400.0, kLat0 + northM / 111200.0);
}

int make(const std::string& path, double megabytes) {
    osmium::io::Header header;
    header.set("generator", "brenvik osm_speed");
    osmium::io::Writer writer{path, header, osmium::io::overwrite::allow};
    // Buildings: 4 nodes and a way each, about 17 bytes in the file.
    const std::int64_t buildings = static_cast<std::int64_t>(megabytes * 1024 * 1024 / 17);
    const std::int64_t side = static_cast<std::int64_t>(std::sqrt(static_cast<double>(buildings))) + 1;
    std::int64_t nextNode = 1;
    osmium::memory::Buffer buffer{1 << 22, osmium::memory::Buffer::auto_grow::yes};
    auto flush = [&] {
        if (buffer.committed() > (1 << 21)) {
            writer(std::move(buffer));
            buffer = osmium::memory::Buffer{1 << 22, osmium::memory::Buffer::auto_grow::yes};
        }
    };
    // City nodes: building corners on a 25 m grid, jittered.
    for (std::int64_t b = 0; b < buildings; ++b) {
        const double e = static_cast<double>(b % side) * 25.0 - side * 12.5;
        const double n = static_cast<double>(b / side) * 25.0 - side * 12.5;
        const double w = 8 + 6 * jitter(), h = 8 + 6 * jitter();
        const double c[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        for (const auto& p : c) {
            add_node(buffer, _id(nextNode++), _version(1), _location(at(e + p[0] + jitter(), n + p[1] + jitter())));
        }
        flush();
    }
    // The aerodrome's own nodes: boundary, two runways, taxiways, an apron.
    const std::int64_t ad = nextNode;
    const double ring[4][2] = {{-2500, -1500}, {2500, -1500}, {2500, 1500}, {-2500, 1500}};
    for (const auto& p : ring) add_node(buffer, _id(nextNode++), _location(at(p[0], p[1])));
    const std::int64_t rw = nextNode;
    add_node(buffer, _id(nextNode++), _location(at(-1800, -300)));
    add_node(buffer, _id(nextNode++), _location(at(1800, 300)));
    add_node(buffer, _id(nextNode++), _location(at(-300, -1200)));
    add_node(buffer, _id(nextNode++), _location(at(400, 1200)));
    const std::int64_t tw = nextNode;
    for (int t = 0; t < 40; ++t)
        for (int k = 0; k < 8; ++k) add_node(buffer, _id(nextNode++), _location(at(-1600 + t * 80, -500 + k * 60)));
    const std::int64_t ap = nextNode;
    const double apron[4][2] = {{-600, 500}, {600, 500}, {600, 900}, {-600, 900}};
    for (const auto& p : apron) add_node(buffer, _id(nextNode++), _location(at(p[0], p[1])));
    add_node(buffer, _id(nextNode++), _location(at(100, -100)), _tag("aeroway", "windsock"));
    writer(std::move(buffer));
    buffer = osmium::memory::Buffer{1 << 22, osmium::memory::Buffer::auto_grow::yes};

    // Ways: the buildings (those in the aerodrome's area belong to it), then
    // the aerodrome's.
    std::int64_t nextWay = 1;
    for (std::int64_t b = 0; b < buildings; ++b) {
        const std::int64_t n0 = 1 + 4 * b;
        add_way(buffer, _id(nextWay++), _version(1), _nodes({n0, n0 + 1, n0 + 2, n0 + 3, n0}),
                _tag("building", b % 7 == 0 ? "house" : "yes"));
        flush();
    }
    add_way(buffer, _id(nextWay++), _nodes({ad, ad + 1, ad + 2, ad + 3, ad}), _tag("aeroway", "aerodrome"),
            _tag("name", "Bench Field"), _tag("icao", "ZZBN"), _tag("ele", "500"));
    add_way(buffer, _id(nextWay++), _nodes({rw, rw + 1}), _tag("aeroway", "runway"), _tag("ref", "08/26"),
            _tag("width", "45"), _tag("surface", "asphalt"));
    add_way(buffer, _id(nextWay++), _nodes({rw + 2, rw + 3}), _tag("aeroway", "runway"), _tag("ref", "02/20"));
    for (int t = 0; t < 40; ++t) {
        const std::int64_t f = tw + t * 8;
        add_way(buffer, _id(nextWay++), _nodes({f, f + 1, f + 2, f + 3, f + 4, f + 5, f + 6, f + 7}),
                _tag("aeroway", "taxiway"));
    }
    add_way(buffer, _id(nextWay++), _nodes({ap, ap + 1, ap + 2, ap + 3, ap}), _tag("aeroway", "apron"));
    writer(std::move(buffer));
    writer.close();
    std::printf("wrote %s: %lld buildings\n", path.c_str(), static_cast<long long>(buildings));
    return 0;
}

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--make") == 0) return make(argv[2], argc >= 4 ? std::atof(argv[3]) : 100.0);
    if (argc >= 3 && std::strcmp(argv[1], "--read") == 0) {
        const auto t0 = std::chrono::steady_clock::now();
        osmium::io::Reader reader{argv[2]};
        while (osmium::memory::Buffer b = reader.read()) {
        }
        reader.close();
        std::printf("read %.3f s\n", seconds(t0));
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--import") == 0) {
        const auto t0 = std::chrono::steady_clock::now();
        brv::osm::OsmData data;
        const brv::osm::ReadResult r = brv::osm::readOsmFile(argv[2], data);
        if (!r.ok()) {
            std::fprintf(stderr, "%s\n", brv::osm::readFailureMessage(r, argv[2], brv::Language::English).c_str());
            return 1;
        }
        const int i = brv::osm::findAerodrome(data, argv[3]);
        if (i < 0) {
            std::fprintf(stderr, "no aerodrome %s\n", argv[3]);
            return 1;
        }
        brv::Scenery s;
        const brv::osm::ImportResult res = brv::osm::importAerodrome(data, i, {}, s, brv::Language::English);
        std::printf("import %.3f s (%d objects, %zu report entries)\n", seconds(t0), res.total(),
                    res.report.entries.size());
        return 0;
    }
    std::fprintf(stderr, "usage: osm_speed --make FILE [MB] | --read FILE | --import FILE ICAO\n");
    return 2;
}
