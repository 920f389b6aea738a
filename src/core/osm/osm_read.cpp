// Reading OpenStreetMap files with libosmium. The file is read in passes
// that each decode only one kind of object: relations and ways first (the
// objects an airport import may use and the ways their relations need),
// then the nodes, keeping only the locations those ways refer to and the
// nodes tagged as airport objects. Areas (closed ways and multipolygon
// relations) are put together by libosmium's area assembler.

// GCC sees a read past an empty string in libosmium's builder (the empty
// user name it writes) that cannot happen.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

#include <osmium/area/assembler.hpp>
#include <osmium/builder/osm_object_builder.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/memory/buffer.hpp>
#include <osmium/osm.hpp>

#include "osm/osm_data.h"

namespace brv::osm {

namespace {

const std::string kEmpty;

bool isVorOrNdb(const char* v) {
    const std::string s = v ? v : "";
    return s == "vor" || s == "vor_dme" || s == "vordme" || s == "vortac" || s == "ndb" || s == "ndb_dme" ||
           s == "ndbdme";
}

// The kind of airport object a tag list describes, false when none.
bool classify(const osmium::TagList& tags, FeatureKind& kind) {
    const char* aeroway = tags["aeroway"];
    if (aeroway) {
        const std::string a = aeroway;
        if (a == "aerodrome") return kind = FeatureKind::Aerodrome, true;
        if (a == "runway") return kind = FeatureKind::Runway, true;
        if (a == "taxiway" || a == "taxilane") return kind = FeatureKind::Taxiway, true;
        if (a == "apron") return kind = FeatureKind::Apron, true;
        if (a == "terminal" || a == "hangar") return kind = FeatureKind::Building, true;
        if (a == "windsock") return kind = FeatureKind::Windsock, true;
        if (a == "helipad") return kind = FeatureKind::Helipad, true;
    }
    if (isVorOrNdb(tags["navigationaid"])) return kind = FeatureKind::Navaid, true;
    const char* building = tags["building"];
    if (building && std::string(building) != "no") return kind = FeatureKind::Building, true;
    return false;
}

bool isAreaKind(FeatureKind k) {
    return k == FeatureKind::Aerodrome || k == FeatureKind::Apron || k == FeatureKind::Building ||
           k == FeatureKind::Helipad || k == FeatureKind::Runway || k == FeatureKind::Taxiway;
}

// Only the tags the import reads are kept: a city file holds millions of
// buildings, each with tags of its own.
void copyTags(const osmium::TagList& tags, Feature& f) {
    static const char* const kUsed[] = {"aeroway", "building", "name", "name:en", "name:fr", "int_name", "icao",
                                        "iata", "ele", "ref", "width", "surface", "height", "building:levels",
                                        "navigationaid", "frequency", "area"};
    for (const osmium::Tag& t : tags) {
        for (const char* k : kUsed) {
            if (std::strcmp(t.key(), k) == 0) {
                f.tags.emplace_back(t.key(), t.value());
                break;
            }
        }
    }
}

// Sorted ids with a location each; nodes arrive in id order in sorted
// files, so the lookup walks forward and only searches when they do not.
class LocationTable {
public:
    void finish() {
        std::sort(ids_.begin(), ids_.end());
        ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
        locations_.assign(ids_.size(), osmium::Location{});
    }
    void need(std::int64_t id) { ids_.push_back(id); }
    bool empty() const { return ids_.empty(); }
    void offer(std::int64_t id, const osmium::Location& l) {
        if (ids_.empty()) return;
        if (cursor_ >= ids_.size() || ids_[cursor_] > id) {
            cursor_ = static_cast<std::size_t>(std::lower_bound(ids_.begin(), ids_.end(), id) - ids_.begin());
        } else {
            while (cursor_ < ids_.size() && ids_[cursor_] < id) ++cursor_;
        }
        if (cursor_ < ids_.size() && ids_[cursor_] == id) locations_[cursor_] = l;
    }
    osmium::Location find(std::int64_t id) const {
        const auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
        if (it == ids_.end() || *it != id) return osmium::Location();
        return locations_[static_cast<std::size_t>(it - ids_.begin())];
    }

private:
    std::vector<std::int64_t> ids_;
    std::vector<osmium::Location> locations_;
    std::size_t cursor_ = 0;
};

geo::LatLon toLatLon(const osmium::Location& l) { return {l.lat_without_check(), l.lon_without_check()}; }

bool usable(const osmium::Location& l) { return l.valid(); }

// The format from the first bytes: XML, XML compressed with bzip2 or gzip,
// or PBF.
std::string formatOf(const std::string& head) {
    std::size_t i = 0;
    if (head.size() >= 3 && static_cast<unsigned char>(head[0]) == 0xEF &&
        static_cast<unsigned char>(head[1]) == 0xBB && static_cast<unsigned char>(head[2]) == 0xBF)
        i = 3;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n')) ++i;
    if (i < head.size() && head[i] == '<') return "osm";
    if (head.size() >= 3 && head.compare(0, 3, "BZh") == 0) return "osm.bz2";
    if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0x1F && static_cast<unsigned char>(head[1]) == 0x8B)
        return "osm.gz";
    if (head.find("OSMHeader") != std::string::npos) return "pbf";
    return {};
}

struct Source {
    std::string path;           // a file, or
    const std::string* bytes;   // bytes in memory
    std::string format;
    osmium::io::File file() const {
        if (bytes) return osmium::io::File(bytes->data(), bytes->size(), format);
        return osmium::io::File(path, format);
    }
};

// One pass over the file for the given kinds of object; `each` sees every
// buffer. Progress runs from `from` to `to` percent over the pass.
template <typename Each>
bool pass(const Source& src, osmium::osm_entity_bits::type kinds, const Progress& progress, int from, int to,
          Each&& each) {
    osmium::io::Reader reader{src.file(), kinds, osmium::io::read_meta::no};
    const std::size_t size = reader.file_size();
    int shown = -1;
    while (osmium::memory::Buffer buffer = reader.read()) {
        each(buffer);
        if (progress) {
            const int percent =
                size > 0 ? from + static_cast<int>(static_cast<double>(reader.offset()) / static_cast<double>(size) *
                                                   (to - from))
                         : from;
            if (percent != shown) {
                shown = std::min(percent, to);
                if (!progress(shown)) {
                    reader.close();
                    return false;
                }
            }
        }
    }
    reader.close();
    return true;
}

void addProblem(Feature& f, std::string code, std::string en, std::string fr, bool skipped) {
    ReportEntry e;
    e.code = std::move(code);
    e.objectType = f.objectType;
    e.objectId = f.objectId;
    e.en = std::move(en);
    e.fr = std::move(fr);
    e.skipped = skipped;
    f.problems.push_back(std::move(e));
}

void polygonsOf(const osmium::Area& area, Feature& f) {
    for (const osmium::OuterRing& outer : area.outer_rings()) {
        Polygon p;
        for (const osmium::NodeRef& n : outer) p.outer.push_back(toLatLon(n.location()));
        for (const osmium::InnerRing& inner : area.inner_rings(outer)) {
            Ring r;
            for (const osmium::NodeRef& n : inner) r.push_back(toLatLon(n.location()));
            p.inners.push_back(std::move(r));
        }
        f.polygons.push_back(std::move(p));
    }
}

ReadResult readSource(const Source& src, OsmData& out, const Progress& progress) {
    OsmData::Impl& d = out.impl();
    d = OsmData::Impl{};
    using osmium::memory::Buffer;
    Buffer ways{1 << 16, Buffer::auto_grow::yes};
    Buffer relations{1 << 12, Buffer::auto_grow::yes};
    std::vector<std::size_t> wayOffsets, relationOffsets;
    std::unordered_set<std::int64_t> memberWays;
    std::unordered_set<std::int64_t> storedWays;

    // 1. Relations and ways.
    auto keepWay = [&](const osmium::Way& w) {
        wayOffsets.push_back(ways.committed());
        ways.add_item(w);
        ways.commit();
        storedWays.insert(w.id());
    };
    bool go = pass(src, osmium::osm_entity_bits::way | osmium::osm_entity_bits::relation, progress, 0, 45,
                   [&](Buffer& b) {
                       for (const osmium::OSMObject& o : b.select<osmium::OSMObject>()) {
                           FeatureKind kind;
                           if (o.type() == osmium::item_type::relation) {
                               const auto& r = static_cast<const osmium::Relation&>(o);
                               if (!classify(r.tags(), kind) || !isAreaKind(kind)) continue;
                               const char* type = r.tags()["type"];
                               if (!type || (std::string(type) != "multipolygon" && std::string(type) != "boundary"))
                                   continue;
                               relationOffsets.push_back(relations.committed());
                               relations.add_item(r);
                               relations.commit();
                               for (const osmium::RelationMember& m : r.members())
                                   if (m.type() == osmium::item_type::way) memberWays.insert(m.ref());
                           } else if (o.type() == osmium::item_type::way) {
                               const auto& w = static_cast<const osmium::Way&>(o);
                               if (classify(w.tags(), kind) || memberWays.count(w.id())) keepWay(w);
                           }
                       }
                   });
    if (!go) return {ReadStatus::Cancelled, {}};
    // Member ways that came before their relation (the usual order).
    bool more = false;
    for (std::int64_t id : memberWays) more = more || !storedWays.count(id);
    if (more) {
        go = pass(src, osmium::osm_entity_bits::way, progress, 45, 60, [&](Buffer& b) {
            for (const osmium::Way& w : b.select<osmium::Way>())
                if (memberWays.count(w.id()) && !storedWays.count(w.id())) keepWay(w);
        });
        if (!go) return {ReadStatus::Cancelled, {}};
    }

    // 2. Nodes: the locations the kept ways need and the tagged nodes.
    LocationTable table;
    for (std::size_t off : wayOffsets)
        for (const osmium::NodeRef& n : ways.get<osmium::Way>(off).nodes()) table.need(n.ref());
    table.finish();
    go = pass(src, osmium::osm_entity_bits::node, progress, more ? 60 : 45, 95, [&](Buffer& b) {
        for (const osmium::Node& n : b.select<osmium::Node>()) {
            table.offer(n.id(), n.location());
            if (n.tags().empty()) continue;
            FeatureKind kind;
            if (!classify(n.tags(), kind) || !usable(n.location())) continue;
            Feature f;
            f.kind = kind;
            f.objectType = 'n';
            f.objectId = n.id();
            copyTags(n.tags(), f);
            f.points.push_back(toLatLon(n.location()));
            f.totalNodes = 1;
            d.features.push_back(std::move(f));
        }
    });
    if (!go) return {ReadStatus::Cancelled, {}};

    // 3. Locations into the ways, then the ways' own features.
    std::unordered_map<std::int64_t, std::size_t> wayById;
    for (std::size_t off : wayOffsets) {
        osmium::Way& w = ways.get<osmium::Way>(off);
        wayById[w.id()] = off;
        for (osmium::NodeRef& n : w.nodes()) n.set_location(table.find(n.ref()));
    }
    osmium::area::AssemblerConfig config;
    Buffer areas{1 << 12, Buffer::auto_grow::yes};
    for (std::size_t off : wayOffsets) {
        const osmium::Way& w = ways.get<osmium::Way>(off);
        FeatureKind kind;
        if (!classify(w.tags(), kind)) continue;  // a relation's member only
        Feature f;
        f.kind = kind;
        f.objectType = 'w';
        f.objectId = w.id();
        copyTags(w.tags(), f);
        f.totalNodes = static_cast<int>(w.nodes().size());
        for (const osmium::NodeRef& n : w.nodes()) {
            if (usable(n.location()))
                f.points.push_back(toLatLon(n.location()));
            else
                ++f.missingNodes;
        }
        if (!w.nodes().empty()) {
            f.firstMissing = !usable(w.nodes().front().location());
            f.lastMissing = !usable(w.nodes().back().location());
        }
        if (f.missingNodes > 0) {
            addProblem(f, "missing-nodes",
                       std::to_string(f.missingNodes) + " of its " + std::to_string(f.totalNodes) +
                           " nodes are not in the file.",
                       std::to_string(f.missingNodes) + " de ses " + std::to_string(f.totalNodes) +
                           " n\xC5\x93uds ne sont pas dans le fichier.",
                       false);
        }
        const bool closed = w.nodes().size() >= 4 && w.nodes().front().ref() == w.nodes().back().ref();
        const char* areaTag = w.tags()["area"];
        bool asArea = closed && kind != FeatureKind::Taxiway;
        if (kind == FeatureKind::Taxiway) asArea = false;
        if (areaTag && std::string(areaTag) == "no") asArea = false;
        if (kind == FeatureKind::Taxiway && closed && areaTag && std::string(areaTag) == "yes") asArea = true;
        if (asArea) {
            f.area = true;
            if (f.missingNodes == 0 && kind == FeatureKind::Building) {
                // A building needs only its outline's points (its smallest
                // rectangle): a closed way is that ring as it is, without
                // the assembler's work, which large city files would pay
                // for every house.
                Polygon p;
                p.outer = f.points;
                f.polygons.push_back(std::move(p));
            } else if (f.missingNodes == 0) {
                areas.clear();
                osmium::area::Assembler assembler{config};
                if (assembler(w, areas)) {
                    for (const osmium::Area& a : areas.select<osmium::Area>()) polygonsOf(a, f);
                }
            }
            if (f.polygons.empty())
                addProblem(f, "area-not-assembled", "Its outline is not a closed ring.",
                           "Son contour n'est pas un anneau ferm\xC3\xA9.", true);
        }
        f.computeBox();
        d.features.push_back(std::move(f));
    }

    // 4. Multipolygon relations, with the member ways the file holds.
    for (std::size_t off : relationOffsets) {
        const osmium::Relation& r = relations.get<osmium::Relation>(off);
        FeatureKind kind;
        classify(r.tags(), kind);
        Feature f;
        f.kind = kind;
        f.objectType = 'r';
        f.objectId = r.id();
        f.area = true;
        copyTags(r.tags(), f);
        Buffer trimmed{1 << 12, Buffer::auto_grow::yes};
        std::vector<const osmium::Way*> members;
        int missingWays = 0;
        {
            osmium::builder::RelationBuilder builder{trimmed};
            builder.set_id(r.id());
            {
                osmium::builder::TagListBuilder tags{builder};
                for (const osmium::Tag& t : r.tags()) tags.add_tag(t.key(), t.value());
            }
            osmium::builder::RelationMemberListBuilder list{builder};
            for (const osmium::RelationMember& m : r.members()) {
                if (m.type() != osmium::item_type::way) continue;
                const auto it = wayById.find(m.ref());
                bool whole = it != wayById.end();
                if (whole)
                    for (const osmium::NodeRef& n : ways.get<osmium::Way>(it->second).nodes())
                        whole = whole && usable(n.location());
                if (!whole) {
                    ++missingWays;
                    continue;
                }
                list.add_member(osmium::item_type::way, m.ref(), m.role());
                members.push_back(&ways.get<osmium::Way>(it->second));
            }
        }
        trimmed.commit();
        for (const osmium::Way* w : members)
            for (const osmium::NodeRef& n : w->nodes()) f.points.push_back(toLatLon(n.location()));
        if (missingWays > 0) {
            addProblem(f, "missing-members",
                       std::to_string(missingWays) + " of its ways are not (whole) in the file.",
                       std::to_string(missingWays) + " de ses chemins ne sont pas (entiers) dans le fichier.", false);
        }
        if (!members.empty()) {
            areas.clear();
            osmium::area::Assembler assembler{config};
            if (assembler(trimmed.get<osmium::Relation>(0), members, areas)) {
                for (const osmium::Area& a : areas.select<osmium::Area>()) polygonsOf(a, f);
            }
        }
        if (f.polygons.empty())
            addProblem(f, "area-not-assembled", "Its outline is not a closed ring.",
                       "Son contour n'est pas un anneau ferm\xC3\xA9.", true);
        f.computeBox();
        d.features.push_back(std::move(f));
    }
    for (Feature& f : d.features)
        if (f.objectType == 'n') f.computeBox();
    if (progress && !progress(98)) return {ReadStatus::Cancelled, {}};
    findAerodromes(d);
    for (const Feature& f : d.features)
        for (const ReportEntry& e : f.problems) d.readReport.entries.push_back(e);
    return {};
}

ReadResult readChecked(const Source& src, OsmData& out, const Progress& progress) {
    try {
        ReadResult r = readSource(src, out, progress);
        if (!r.ok()) out.impl() = OsmData::Impl{};
        return r;
    } catch (const std::exception& e) {
        out.impl() = OsmData::Impl{};
        return {ReadStatus::NotOsm, e.what()};
    } catch (...) {
        out.impl() = OsmData::Impl{};
        return {ReadStatus::NotOsm, {}};
    }
}

}  // namespace

const std::string& Feature::tag(const std::string& key) const {
    for (const auto& t : tags)
        if (t.first == key) return t.second;
    return kEmpty;
}

void Feature::computeBox() {
    if (points.empty()) return;
    minLat = maxLat = points[0].lat;
    minLon = maxLon = points[0].lon;
    for (const geo::LatLon& p : points) {
        minLat = std::min(minLat, p.lat);
        maxLat = std::max(maxLat, p.lat);
        minLon = std::min(minLon, p.lon);
        maxLon = std::max(maxLon, p.lon);
    }
}

ReadResult readOsmFile(const std::string& path, OsmData& out, const Progress& progress) {
    out.impl() = OsmData::Impl{};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {ReadStatus::Missing, {}};
    std::string head(64, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.empty()) return {ReadStatus::Empty, {}};
    Source src{path, nullptr, formatOf(head)};
    if (src.format.empty()) return {ReadStatus::NotOsm, {}};
    return readChecked(src, out, progress);
}

ReadResult readOsmBytes(const std::string& bytes, OsmData& out, const Progress& progress) {
    out.impl() = OsmData::Impl{};
    if (bytes.empty()) return {ReadStatus::Empty, {}};
    Source src{{}, &bytes, formatOf(bytes.substr(0, 64))};
    if (src.format.empty()) return {ReadStatus::NotOsm, {}};
    return readChecked(src, out, progress);
}

std::string readFailureMessage(const ReadResult& r, const std::string& path, Language language) {
    const bool fr = language == Language::French;
    switch (r.status) {
        case ReadStatus::Ok: return {};
        case ReadStatus::Missing:
            return fr ? "Le fichier " + path + " n'existe pas." : "The file " + path + " doesn't exist.";
        case ReadStatus::Empty:
            return fr ? "Le fichier " + path + " est vide." : "The file " + path + " is empty.";
        case ReadStatus::Cancelled:
            return fr ? "Import annul\xC3\xA9." : "Import cancelled.";
        case ReadStatus::NotOsm: break;
    }
    std::string m = fr ? "Le fichier " + path + " n'est pas un fichier OpenStreetMap ou il est endommag\xC3\xA9."
                       : "The file " + path + " is not an OpenStreetMap file or it is damaged.";
    if (!r.detail.empty()) m += fr ? " (" + r.detail + ")" : " (" + r.detail + ")";
    return m;
}

}  // namespace brv::osm
