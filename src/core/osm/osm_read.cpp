// Reading OpenStreetMap files with libosmium, in one pass over the file
// (sorted files hold nodes, then ways, then relations): the location of
// every node, the nodes tagged as airport objects, the ways an import may
// use (as node ids and the few tags it reads) and the multipolygon
// relations of airport objects. The aerodromes are then put together
// first, so that of the buildings, by far the most numerous objects of a
// city, only those within an aerodrome's reach become features. Areas
// (closed ways and multipolygon relations) are put together by libosmium's
// area assembler.

// GCC sees a read past an empty string in libosmium's builder (the empty
// user name it writes) that cannot happen.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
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

bool is(const char* v, const char* s) { return std::strcmp(v, s) == 0; }

bool isVorOrNdb(const char* v) {
    if (!v) return false;
    return is(v, "vor") || is(v, "vor_dme") || is(v, "vordme") || is(v, "vortac") || is(v, "ndb") ||
           is(v, "ndb_dme") || is(v, "ndbdme");
}

// The kind of airport object a tag list describes, false when none.
bool classify(const osmium::TagList& tags, FeatureKind& kind) {
    if (const char* a = tags["aeroway"]) {
        if (is(a, "aerodrome")) return kind = FeatureKind::Aerodrome, true;
        if (is(a, "runway")) return kind = FeatureKind::Runway, true;
        if (is(a, "taxiway") || is(a, "taxilane")) return kind = FeatureKind::Taxiway, true;
        if (is(a, "apron")) return kind = FeatureKind::Apron, true;
        if (is(a, "terminal") || is(a, "hangar")) return kind = FeatureKind::Building, true;
        if (is(a, "windsock")) return kind = FeatureKind::Windsock, true;
        if (is(a, "helipad")) return kind = FeatureKind::Helipad, true;
    }
    if (isVorOrNdb(tags["navigationaid"])) return kind = FeatureKind::Navaid, true;
    const char* building = tags["building"];
    if (building && !is(building, "no")) return kind = FeatureKind::Building, true;
    return false;
}

bool isAreaKind(FeatureKind k) {
    return k == FeatureKind::Aerodrome || k == FeatureKind::Apron || k == FeatureKind::Building ||
           k == FeatureKind::Helipad || k == FeatureKind::Runway || k == FeatureKind::Taxiway;
}

// Only the tags the import reads are kept: a city file holds millions of
// buildings, each with tags of its own.
bool usedKey(const char* key) {
    static const char* const kUsed[] = {"aeroway", "building", "name", "name:en", "name:fr", "int_name", "icao",
                                        "iata", "ele", "ref", "width", "surface", "height", "building:levels",
                                        "navigationaid", "frequency", "area"};
    for (const char* k : kUsed)
        if (is(key, k)) return true;
    return false;
}

void copyTags(const osmium::TagList& tags, Feature& f) {
    for (const osmium::Tag& t : tags)
        if (usedKey(t.key())) f.tags.emplace_back(t.key(), t.value());
}

// The location of every node of the file by id. Ids usually come in
// ascending order and, in extracts made by the usual tools, close together:
// the table then turns into blocks indexed by id (8 bytes a node, no search,
// no sort). Otherwise it stays a list of ids and locations, sorted once at
// the end when the file was not. When an id comes twice, the last one counts.
class NodeLocations {
public:
    void set(std::int64_t id, const osmium::Location& l) {
        if (dense_ && inBlocks(id)) {
            setDense(id, l);
            return;
        }
        if (!sparse_.empty() && id <= sparse_.back().id) sorted_ = false;
        sparse_.push_back({id, l});
        if (dense_) return;
        if (id > maxId_) maxId_ = id;
        if (sparse_.size() >= kMinDense && static_cast<std::uint64_t>(maxId_) / 3 < sparse_.size()) toDense();
    }

    // After the last set(): sorts the list when the ids came out of order.
    void finish() {
        if (sorted_) return;
        std::stable_sort(sparse_.begin(), sparse_.end(),
                         [](const Entry& a, const Entry& b) { return a.id < b.id; });
        // Of equal ids the last one read is kept.
        std::size_t out = 0;
        for (std::size_t i = 0; i < sparse_.size(); ++i) {
            if (i + 1 < sparse_.size() && sparse_[i + 1].id == sparse_[i].id) continue;
            sparse_[out++] = sparse_[i];
        }
        sparse_.resize(out);
        sorted_ = true;
    }

    // The location, invalid when the file has no such node.
    osmium::Location get(std::int64_t id) const {
        if (dense_ && inBlocks(id)) {
            const auto b = static_cast<std::uint64_t>(id) >> kBits;
            if (b >= blocks_.size() || !blocks_[b]) return osmium::Location{};
            return blocks_[b][static_cast<std::uint64_t>(id) & (kBlock - 1)];
        }
        const auto it = std::lower_bound(sparse_.begin(), sparse_.end(), id,
                                         [](const Entry& e, std::int64_t v) { return e.id < v; });
        if (it == sparse_.end() || it->id != id) return osmium::Location{};
        return it->location;
    }

private:
    struct Entry {
        std::int64_t id;
        osmium::Location location;
    };
    static constexpr unsigned kBits = 16;
    static constexpr std::uint64_t kBlock = std::uint64_t{1} << kBits;
    // Below this many nodes the list is small enough either way.
    static constexpr std::size_t kMinDense = std::size_t{1} << 20;
    // Ids past this one (far beyond those in use) stay in the list, so that
    // a stray huge id cannot ask for a table of blocks of that size.
    static constexpr std::int64_t kMaxBlockId = std::int64_t{1} << 36;

    static bool inBlocks(std::int64_t id) { return id >= 0 && id < kMaxBlockId; }

    void setDense(std::int64_t id, const osmium::Location& l) {
        const auto b = static_cast<std::uint64_t>(id) >> kBits;
        if (b >= blocks_.size()) blocks_.resize(b + 1);
        if (!blocks_[b]) blocks_[b] = std::make_unique<osmium::Location[]>(kBlock);
        blocks_[b][static_cast<std::uint64_t>(id) & (kBlock - 1)] = l;
    }

    // More than a third of the ids up to the largest are in the file: the
    // blocks take less room than the list. Negative ids stay in the list.
    void toDense() {
        dense_ = true;
        std::vector<Entry> rest;
        for (const Entry& e : sparse_) {
            if (inBlocks(e.id))
                setDense(e.id, e.location);
            else
                rest.push_back(e);
        }
        sparse_ = std::move(rest);
        sorted_ = std::adjacent_find(sparse_.begin(), sparse_.end(), [](const Entry& a, const Entry& b) {
                      return a.id >= b.id;
                  }) == sparse_.end();
    }

    std::vector<Entry> sparse_;
    std::vector<std::unique_ptr<osmium::Location[]>> blocks_;
    std::int64_t maxId_ = 0;
    bool sorted_ = true;  // the list's ids strictly ascending
    bool dense_ = false;
};

// A way the read keeps until the nodes are known, as decoded from the store.
struct StoredWay {
    std::int64_t id = 0;
    FeatureKind kind = FeatureKind::Building;
    bool classified = false;  // an airport object, not only a possible member
    std::uint32_t tagSet = 0;  // in WayStore's tag sets, when classified
    std::vector<std::int64_t> refs;
};

// The ways a read keeps until the nodes are known: the airport objects and
// the untagged ways (the usual members of multipolygon relations), in the
// order of the file. A city holds millions of buildings, so each way is a
// few bytes: its node ids as differences in variable-length integers (the
// nodes of a way usually have close ids) and its tags, of those the import
// reads, as the number of a set shared by all ways with the same ones.
// Records go into large chunks, which never move once written.
class WayStore {
public:
    using Position = std::uint64_t;  // chunk number << 32 | offset in it

    Position add(const osmium::Way& w, bool classified, FeatureKind kind) {
        const std::size_t n = w.nodes().size();
        const std::size_t bound = 1 + 10 + 10 + 10 * n + 5;
        if (chunks_.empty() || chunks_.back().capacity - chunks_.back().size < bound) {
            Chunk c;
            c.capacity = std::max(kChunk, bound);
            c.data = std::make_unique_for_overwrite<std::uint8_t[]>(c.capacity);
            chunks_.push_back(std::move(c));
        }
        Chunk& c = chunks_.back();
        const Position at = (static_cast<Position>(chunks_.size() - 1) << 32) | c.size;
        std::uint8_t* p = c.data.get() + c.size;
        *p++ = static_cast<std::uint8_t>((classified ? 0x80 : 0) | static_cast<int>(kind));
        p = putVarint(p, zigzag(static_cast<std::uint64_t>(w.id())));
        p = putVarint(p, n);
        std::uint64_t previous = 0;
        for (const osmium::NodeRef& r : w.nodes()) {
            const auto id = static_cast<std::uint64_t>(r.ref());
            p = putVarint(p, zigzag(id - previous));
            previous = id;
        }
        if (classified) p = putVarint(p, tagSetOf(w.tags()));
        c.size = static_cast<std::size_t>(p - c.data.get());
        return at;
    }

    void read(Position at, StoredWay& s) const {
        decode(chunks_[at >> 32].data.get() + (at & 0xFFFFFFFFu), s);
    }

    // Calls each(position, way) for every way, in the order they came.
    template <typename Each>
    void forEach(Each&& each) const {
        StoredWay s;
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            const std::uint8_t* begin = chunks_[c].data.get();
            const std::uint8_t* end = begin + chunks_[c].size;
            for (const std::uint8_t* p = begin; p < end;) {
                const Position at = (static_cast<Position>(c) << 32) | static_cast<Position>(p - begin);
                p = decode(p, s);
                each(at, s);
            }
        }
    }

    std::vector<std::pair<std::string, std::string>> tagsOf(const StoredWay& s) const {
        std::vector<std::pair<std::string, std::string>> out;
        const std::string& set = tagSets_[s.tagSet];
        for (std::size_t i = 0; i < set.size();) {
            const char* key = set.data() + i;
            const char* value = key + std::strlen(key) + 1;
            i = static_cast<std::size_t>(value + std::strlen(value) + 1 - set.data());
            out.emplace_back(key, value);
        }
        return out;
    }

private:
    struct Chunk {
        std::unique_ptr<std::uint8_t[]> data;
        std::size_t size = 0;
        std::size_t capacity = 0;
    };
    static constexpr std::size_t kChunk = std::size_t{1} << 20;

    static std::uint64_t zigzag(std::uint64_t v) {
        return (v << 1) ^ static_cast<std::uint64_t>(static_cast<std::int64_t>(v) >> 63);
    }
    static std::uint64_t unzigzag(std::uint64_t v) { return (v >> 1) ^ (~(v & 1) + 1); }
    static std::uint8_t* putVarint(std::uint8_t* p, std::uint64_t v) {
        while (v >= 0x80) {
            *p++ = static_cast<std::uint8_t>(v | 0x80);
            v >>= 7;
        }
        *p++ = static_cast<std::uint8_t>(v);
        return p;
    }
    static const std::uint8_t* getVarint(const std::uint8_t* p, std::uint64_t& v) {
        v = 0;
        for (unsigned shift = 0;; shift += 7) {
            const std::uint8_t b = *p++;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return p;
        }
    }

    const std::uint8_t* decode(const std::uint8_t* p, StoredWay& s) const {
        const std::uint8_t flags = *p++;
        s.classified = (flags & 0x80) != 0;
        s.kind = static_cast<FeatureKind>(flags & 0x7F);
        std::uint64_t v = 0;
        p = getVarint(p, v);
        s.id = static_cast<std::int64_t>(unzigzag(v));
        std::uint64_t n = 0;
        p = getVarint(p, n);
        s.refs.resize(static_cast<std::size_t>(n));
        std::uint64_t previous = 0;
        for (std::int64_t& r : s.refs) {
            p = getVarint(p, v);
            previous += unzigzag(v);
            r = static_cast<std::int64_t>(previous);
        }
        s.tagSet = 0;
        if (s.classified) {
            p = getVarint(p, v);
            s.tagSet = static_cast<std::uint32_t>(v);
        }
        return p;
    }

    // The number of the set of the tags the import reads (key NUL value NUL
    // each, in the order of the way); neighbouring ways often share it.
    std::uint32_t tagSetOf(const osmium::TagList& tags) {
        scratch_.clear();
        for (const osmium::Tag& t : tags) {
            if (!usedKey(t.key())) continue;
            scratch_.append(t.key()).push_back('\0');
            scratch_.append(t.value()).push_back('\0');
        }
        if (!tagSets_.empty() && tagSets_[lastSet_] == scratch_) return lastSet_;
        const auto [it, added] = tagSetIds_.try_emplace(scratch_, static_cast<std::uint32_t>(tagSets_.size()));
        if (added) tagSets_.push_back(scratch_);
        lastSet_ = it->second;
        return lastSet_;
    }

    std::vector<Chunk> chunks_;
    std::vector<std::string> tagSets_;
    std::unordered_map<std::string, std::uint32_t> tagSetIds_;
    std::uint32_t lastSet_ = 0;
    std::string scratch_;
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

void missingNodesProblem(Feature& f) {
    const bool one = f.missingNodes == 1;
    addProblem(f, "missing-nodes",
               std::to_string(f.missingNodes) + " of its " + std::to_string(f.totalNodes) +
                   (one ? " nodes is not in the file." : " nodes are not in the file."),
               std::to_string(f.missingNodes) + " de ses " + std::to_string(f.totalNodes) +
                   (one ? " n\xC5\x93uds n'est pas dans le fichier." : " n\xC5\x93uds ne sont pas dans le fichier."),
               false);
}

void notAssembledProblem(Feature& f) {
    addProblem(f, "area-not-assembled", "Its outline is not a closed ring.",
               "Son contour n'est pas un anneau ferm\xC3\xA9.", true);
}

// An osmium::Way of a stored way, its nodes with their locations, for the
// area assembler (which reads only the nodes).
const osmium::Way& buildWay(const StoredWay& s, const NodeLocations& nodes,
                            osmium::memory::Buffer& out) {
    const std::size_t offset = out.committed();
    {
        osmium::builder::WayBuilder builder{out};
        builder.set_id(s.id);
        osmium::builder::WayNodeListBuilder list{builder};
        for (const std::int64_t ref : s.refs) list.add_node_ref(osmium::NodeRef{ref, nodes.get(ref)});
    }
    out.commit();
    return out.get<osmium::Way>(offset);
}

// The feature of a way that is an airport object.
Feature wayFeature(const WayStore& store, const StoredWay& s, const NodeLocations& nodes,
                   const osmium::area::AssemblerConfig& config) {
    Feature f;
    f.kind = s.kind;
    f.objectType = 'w';
    f.objectId = s.id;
    f.tags = store.tagsOf(s);
    const std::size_t count = s.refs.size();
    const std::int64_t* refs = s.refs.data();
    f.totalNodes = static_cast<int>(count);
    f.points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const osmium::Location l = nodes.get(refs[i]);
        if (usable(l))
            f.points.push_back(toLatLon(l));
        else
            ++f.missingNodes;
    }
    if (count > 0) {
        f.firstMissing = !usable(nodes.get(refs[0]));
        f.lastMissing = !usable(nodes.get(refs[count - 1]));
    }
    if (f.missingNodes > 0) missingNodesProblem(f);
    const FeatureKind kind = s.kind;
    const bool closed = count >= 4 && refs[0] == refs[count - 1];
    const std::string& areaTag = f.tag("area");
    bool asArea = closed && kind != FeatureKind::Taxiway;
    if (areaTag == "no") asArea = false;
    if (kind == FeatureKind::Taxiway && closed && areaTag == "yes") asArea = true;
    if (asArea) {
        f.area = true;
        if (f.missingNodes == 0 && kind == FeatureKind::Building) {
            // A building needs only its outline's points (its smallest
            // rectangle): a closed way is that ring as it is, without the
            // assembler's work, which large city files would pay for every
            // house.
            Polygon p;
            p.outer = f.points;
            f.polygons.push_back(std::move(p));
        } else if (f.missingNodes == 0) {
            osmium::memory::Buffer wayBuffer{1024, osmium::memory::Buffer::auto_grow::yes};
            osmium::memory::Buffer areas{1024, osmium::memory::Buffer::auto_grow::yes};
            osmium::area::Assembler assembler{config};
            if (assembler(buildWay(s, nodes, wayBuffer), areas)) {
                for (const osmium::Area& a : areas.select<osmium::Area>()) polygonsOf(a, f);
            }
        }
        if (f.polygons.empty()) notAssembledProblem(f);
    }
    f.computeBox();
    return f;
}

// True for a building that no aerodrome can take: complete (so without
// anything to report) and, by the box of its nodes, outside every
// aerodrome's reach. A city holds millions of them; they are left out
// without building their features.
bool farBuilding(const StoredWay& s, const NodeLocations& nodes, const std::vector<Box>& reaches) {
    if (s.kind != FeatureKind::Building) return false;
    double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
    for (std::size_t i = 0; i < s.refs.size(); ++i) {
        const osmium::Location l = nodes.get(s.refs[i]);
        if (!usable(l)) return false;
        const geo::LatLon p = toLatLon(l);
        if (i == 0) {
            minLat = maxLat = p.lat;
            minLon = maxLon = p.lon;
        } else {
            minLat = std::min(minLat, p.lat);
            maxLat = std::max(maxLat, p.lat);
            minLon = std::min(minLon, p.lon);
            maxLon = std::max(maxLon, p.lon);
        }
    }
    if (s.refs.empty()) return true;  // no point: it belongs nowhere and reports nothing
    for (const Box& b : reaches)
        if (!b.misses(minLat, maxLat, minLon, maxLon)) return false;
    return true;
}

ReadResult readSource(const Source& src, OsmData& out, const Progress& progress) {
    OsmData::Impl& d = out.impl();
    d = OsmData::Impl{};
    using osmium::memory::Buffer;
    NodeLocations nodes;
    WayStore store;
    std::vector<Feature> nodeFeatures;
    Buffer relations{1 << 12, Buffer::auto_grow::yes};
    std::vector<std::size_t> relationOffsets;
    std::unordered_set<std::int64_t> memberWays;

    // 1. One pass over everything: every node's location, the nodes tagged
    // as airport objects, the ways that may be needed and the multipolygon
    // relations of airport objects.
    bool go = pass(src, osmium::osm_entity_bits::nwr, progress, 0, 90, [&](Buffer& b) {
        for (const osmium::OSMObject& o : b.select<osmium::OSMObject>()) {
            FeatureKind kind;
            switch (o.type()) {
                case osmium::item_type::node: {
                    const auto& n = static_cast<const osmium::Node&>(o);
                    nodes.set(n.id(), n.location());
                    if (n.tags().empty()) break;
                    if (!classify(n.tags(), kind) || !usable(n.location())) break;
                    Feature f;
                    f.kind = kind;
                    f.objectType = 'n';
                    f.objectId = n.id();
                    copyTags(n.tags(), f);
                    f.points.push_back(toLatLon(n.location()));
                    f.totalNodes = 1;
                    nodeFeatures.push_back(std::move(f));
                    break;
                }
                case osmium::item_type::way: {
                    const auto& w = static_cast<const osmium::Way&>(o);
                    if (classify(w.tags(), kind))
                        store.add(w, true, kind);
                    else if (w.tags().empty())
                        store.add(w, false, kind);
                    else if (memberWays.count(w.id()))
                        store.add(w, false, kind);
                    break;
                }
                case osmium::item_type::relation: {
                    const auto& r = static_cast<const osmium::Relation&>(o);
                    if (!classify(r.tags(), kind) || !isAreaKind(kind)) break;
                    const char* type = r.tags()["type"];
                    if (!type || (std::strcmp(type, "multipolygon") != 0 && std::strcmp(type, "boundary") != 0))
                        break;
                    relationOffsets.push_back(relations.committed());
                    relations.add_item(r);
                    relations.commit();
                    for (const osmium::RelationMember& m : r.members())
                        if (m.type() == osmium::item_type::way) memberWays.insert(m.ref());
                    break;
                }
                default: break;
            }
        }
    });
    if (!go) return {ReadStatus::Cancelled, {}};
    nodes.finish();

    // The relations' member ways by id (the last of a repeated id).
    std::unordered_map<std::int64_t, WayStore::Position> memberById;
    if (!memberWays.empty()) {
        store.forEach([&](WayStore::Position at, const StoredWay& s) {
            if (memberWays.count(s.id)) memberById[s.id] = at;
        });
    }
    // Member ways that the first pass did not keep (tagged ways that are no
    // airport object, read before their relation).
    bool more = false;
    for (std::int64_t id : memberWays) more = more || !memberById.count(id);
    if (more) {
        go = pass(src, osmium::osm_entity_bits::way, progress, 90, 95, [&](Buffer& b) {
            for (const osmium::Way& w : b.select<osmium::Way>()) {
                if (!memberWays.count(w.id()) || memberById.count(w.id())) continue;
                memberById[w.id()] = store.add(w, false, FeatureKind::Building);
            }
        });
        if (!go) return {ReadStatus::Cancelled, {}};
    }

    osmium::area::AssemblerConfig config;

    // 2. The aerodromes first, for the reach of each one.
    std::vector<Feature> wayAerodromes;
    store.forEach([&](WayStore::Position, const StoredWay& s) {
        if (s.classified && s.kind == FeatureKind::Aerodrome)
            wayAerodromes.push_back(wayFeature(store, s, nodes, config));
    });

    // 3. Multipolygon relations, with the member ways the file holds.
    std::vector<Feature> relationFeatures;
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
        Buffer memberBuffer{1 << 12, Buffer::auto_grow::yes};
        std::vector<std::size_t> memberOffsets;
        StoredWay member;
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
                const auto it = memberById.find(m.ref());
                bool whole = it != memberById.end();
                if (whole) {
                    store.read(it->second, member);
                    for (std::size_t i = 0; i < member.refs.size() && whole; ++i)
                        whole = usable(nodes.get(member.refs[i]));
                }
                if (!whole) {
                    ++missingWays;
                    continue;
                }
                list.add_member(osmium::item_type::way, m.ref(), m.role());
                memberOffsets.push_back(memberBuffer.committed());
                buildWay(member, nodes, memberBuffer);
            }
        }
        trimmed.commit();
        // The buffer may have moved while it grew: the pointers come last.
        std::vector<const osmium::Way*> members;
        for (std::size_t mo : memberOffsets) members.push_back(&memberBuffer.get<osmium::Way>(mo));
        for (const osmium::Way* w : members)
            for (const osmium::NodeRef& n : w->nodes()) f.points.push_back(toLatLon(n.location()));
        if (missingWays > 0) {
            const bool one = missingWays == 1;
            addProblem(f, "missing-members",
                       std::to_string(missingWays) +
                           (one ? " of its ways is not (whole) in the file." : " of its ways are not (whole) in the file."),
                       std::to_string(missingWays) + (one ? " de ses chemins n'est pas (entier) dans le fichier."
                                                          : " de ses chemins ne sont pas (entiers) dans le fichier."),
                       false);
        }
        if (!members.empty()) {
            Buffer areas{1 << 12, Buffer::auto_grow::yes};
            osmium::area::Assembler assembler{config};
            if (assembler(trimmed.get<osmium::Relation>(0), members, areas)) {
                for (const osmium::Area& a : areas.select<osmium::Area>()) polygonsOf(a, f);
            }
        }
        if (f.polygons.empty()) notAssembledProblem(f);
        f.computeBox();
        relationFeatures.push_back(std::move(f));
    }

    // The reach of every aerodrome, whether a node, a way or a relation.
    for (Feature& f : nodeFeatures) f.computeBox();
    std::vector<Box> reaches;
    auto reachOfFeature = [&](const Feature& f) {
        if (f.kind == FeatureKind::Aerodrome && !f.points.empty()) reaches.push_back(reachOf(f, describeAerodrome(f)));
    };
    for (const Feature& f : nodeFeatures) reachOfFeature(f);
    for (const Feature& f : wayAerodromes) reachOfFeature(f);
    for (const Feature& f : relationFeatures) reachOfFeature(f);

    // 4. The features in the order of the file: nodes, ways, relations.
    d.features = std::move(nodeFeatures);
    std::size_t nextAerodrome = 0;
    store.forEach([&](WayStore::Position, const StoredWay& s) {
        if (!s.classified) return;  // a relation's member only
        if (s.kind == FeatureKind::Aerodrome) {
            d.features.push_back(std::move(wayAerodromes[nextAerodrome++]));
            return;
        }
        if (farBuilding(s, nodes, reaches)) return;
        d.features.push_back(wayFeature(store, s, nodes, config));
    });
    for (Feature& f : relationFeatures) d.features.push_back(std::move(f));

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
