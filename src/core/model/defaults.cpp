#include "model/defaults.h"

#include <cmath>
#include <limits>

#include "model/kinds.h"
#include "text/numbers.h"
#include "units/units.h"

namespace brv {

namespace {

// A cell counts as empty when nothing was written into it or it holds "".
bool blank(const Cell& c) { return c.isEmpty() || (c.isText() && c.toText().empty()); }

void fill(Object& o, int row, int col, const Cell& value) {
    Cell& c = o.cell(row, col);
    if (blank(c)) c = value;
}

void writeKeys(Object& o, const std::vector<std::string>& keys) {
    for (int r = 1; r < static_cast<int>(keys.size()) && r <= o.rowCount(); ++r)
        o.cell(r, 0) = Cell(keys[r]);
}

void writeRecordKeys(Scenery& s, Record r) { writeKeys(s.record(r), recordInfo(r).keys); }

// The whole part (toward minus infinity) of a cell's numeric value.
Cell wholeOf(const Cell& c) { return Cell(num::wholePart(c.toNumber())); }

// Older projects placed stations by bearing and distance from the
// reference point; the map works with X and Y.
void convertPolar(Scenery& s, Object& o, int angleRow, int distanceRow) {
    double radians = (o.cell(angleRow, 1).toNumber() + 180.0) * kDegToRad;
    // An angle beyond the float range keeps only its direction.
    if (!(std::fabs(radians) <= std::numeric_limits<float>::max()))
        radians = std::isfinite(radians) ? std::fmod(radians, 2.0 * 3.14159265358979323846) : 0.0;
    const float a = static_cast<float>(radians);
    const double d = ConverDistanceM(o.cell(distanceRow, 1), o.cell(distanceRow, 2)).toNumber();
    const double scale = s.scale;
    o.cell(1, 1) = Cell(num::wholePart(-std::sin(static_cast<double>(a)) * d * scale));
    o.cell(2, 1) = Cell(num::wholePart(-std::cos(static_cast<double>(a)) * d * scale));
    o.cell(angleRow, 1).clear();
    o.cell(angleRow, 2).clear();
    o.cell(distanceRow, 1).clear();
    o.cell(distanceRow, 2).clear();
}

}  // namespace

const char* newSceneryName(Language language) {
    return language == Language::French ? "Nouvelle scene" : "New scenery";
}

void FillDefaults(Scenery& s, Language language, const CatalogueHooks* hooks) {
    // 1. GENERAL
    writeRecordKeys(s, Record::General);
    {
        Object& g = s.record(Record::General);
        if (blank(g.cell(1, 1))) {
            g.cell(1, 1) = Cell(1);
            s.scale = 1.0f;
            s.inverseScale = 1.0f;
        }
        fill(g, 1, 2, "CM");
        fill(g, 4, 1, 30);
        fill(g, 4, 2, "KM");
    }
    // 2. REFERENCE
    writeRecordKeys(s, Record::Reference);
    {
        Object& r = s.record(Record::Reference);
        const Cell lat[] = {"N", 45, "D", 0, "M", 0, "S"};
        const Cell lon[] = {"W", 0, "D", 0, "M", 0, "S"};
        for (int c = 1; c <= 7; ++c) {
            fill(r, 1, c, lat[c - 1]);
            fill(r, 2, c, lon[c - 1]);
        }
        UpdateReference(s);
    }
    // 3. SCENE
    writeRecordKeys(s, Record::Scene);
    {
        Object& sc = s.record(Record::Scene);
        if (blank(sc.cell(3, 1))) {
            sc.cell(3, 1) = Cell(0);
            s.magVar = 0.0f;
        }
        fill(sc, 1, 1, newSceneryName(language));
        fill(sc, 2, 1, 0);
        fill(sc, 2, 2, "M");
        fill(sc, 3, 2, "D");
        fill(sc, 4, 1, "80");
        fill(sc, 4, 2, 5);
        if (blank(sc.cell(4, 3)) || sc.cell(4, 3).toNumber() == 0.0) sc.cell(4, 3) = Cell(0.25);
    }
    // 4. FUEL
    writeRecordKeys(s, Record::Fuel);
    {
        Object& f = s.record(Record::Fuel);
        fill(f, 1, 1, 0);
        fill(f, 2, 1, 0);
        fill(f, 3, 1, 0);
        fill(f, 3, 2, "M");
    }
    // 5. DYN2, INCLURE
    writeRecordKeys(s, Record::Dyn2);
    writeRecordKeys(s, Record::Inclure);

    // 6. Polygons
    for (int i = 1; i <= s.count(Kind::Polygone); ++i) {
        Object& p = s.object(Kind::Polygone, i);
        if (!blank(p.cell(2, 1)) && p.cell(2, 2).toNumber() == 0.0) p.cell(2, 2) = Cell(1);
        fill(p, 3, 1, 20);
        fill(p, 3, 2, "KM");
        fill(p, 4, 1, "02");
        fill(p, 4, 2, "11");
        const double alt = num::wholePart(p.cell(5, 1).toNumber());
        p.cell(5, 1) = Cell(alt);
        if (alt == 0.0) {
            p.cell(5, 1) = Cell(0);
            p.cell(5, 2) = Cell("KM");
        } else if (blank(p.cell(5, 3))) {
            p.cell(5, 3) = Cell(i + 1);
        }
        fill(p, 7, 1, "VERYSPARSE");
    }
    // 7. Roads
    for (int i = 1; i <= s.count(Kind::Route); ++i) {
        Object& r = s.object(Kind::Route, i);
        fill(r, 5, 1, 100);
        fill(r, 5, 2, "M");
        for (int c = 1; c <= 5; c += 2) {
            fill(r, 6, c, 0);
            fill(r, 6, c + 1, "M");
        }
        fill(r, 7, 1, 20);
        fill(r, 7, 2, "KM");
        fill(r, 10, 1, "VERYSPARSE");
    }
    // 8. Runways
    for (int i = 1; i <= s.count(Kind::Piste); ++i) {
        Object& p = s.object(Kind::Piste, i);
        p.cell(3, 1) = wholeOf(p.cell(3, 1));
        p.cell(4, 1) = wholeOf(p.cell(4, 1));
        for (int row : {11, 12}) {
            if (blank(p.cell(row, 1))) {
                p.cell(row, 1) = Cell("N");
                p.cell(row, 2) = Cell("NON");
                p.cell(row, 3) = Cell("0");
            }
        }
        for (int row : {17, 18}) {
            if (blank(p.cell(row, 1)) || p.cell(row, 1).toNumber() == 0.0) {
                p.cell(row, 1) = Cell(10);
                p.cell(row, 2) = Cell("NM");
            }
        }
    }
    // 9. Buildings
    for (int i = 1; i <= s.count(Kind::Batiment); ++i) {
        Object& b = s.object(Kind::Batiment, i);
        fill(b, 8, 1, 0);
        fill(b, 9, 1, "VERYSPARSE");
    }
    // 10. 3D objects
    for (int i = 1; i <= s.count(Kind::Poly3d); ++i) {
        if (hooks && hooks->resolveObject) hooks->resolveObject(s, i);
        Object& o = s.object(Kind::Poly3d, i);
        fill(o, 10, 1, 20);
        fill(o, 10, 2, "KM");
        fill(o, 11, 1, 0);
        fill(o, 11, 2, "M");
        fill(o, 12, 1, "VERYSPARSE");
        if (hooks && hooks->deriveShape) hooks->deriveShape(s, i);
    }
    // 11. Dynamic objects and the runway traffic record
    for (int i = 1; i <= s.count(Kind::Dyn); ++i) fill(s.object(Kind::Dyn, i), 6, 1, "VERYSPARSE");
    if (s.exists(Record::Dyn2)) fill(s.record(Record::Dyn2), 3, 1, "VERYSPARSE");

    // 12. Stations: polar positions of older projects, then visibility.
    for (Kind k : {Kind::Atis, Kind::Vor, Kind::Ndb}) {
        const int visibleRow = rowOfKey(k, "-VISIBLE");
        for (int i = 1; i <= s.count(k); ++i) {
            Object& o = s.object(k, i);
            if (blank(o.cell(1, 1))) convertPolar(s, o, 3, 4);
            fill(o, visibleRow, 1, "O");
            if (k == Kind::Vor) fill(o, rowOfKey(k, "-TACAN"), 1, "N");
        }
    }
}

void ClearModel(Scenery& s, Language language, const CatalogueHooks* hooks) {
    s.reset();
    s.record(Record::Inclure).cell(3, 1) = Cell(0);
    FillDefaults(s, language, hooks);
}

const std::vector<CreationValue>& creationDefaults(Kind k) {
    static const std::vector<CreationValue> position = {
        {6, 1, 0}, {7, 1, 118}, {8, 1, 108}, {9, 1, 0}, {10, 1, 108}, {11, 1, 0}};
    static const std::vector<CreationValue> atis = {
        {5, 1, 118}, {6, 1, 20},   {6, 2, "KM"}, {7, 1, "18"},
        {7, 2, "27"}, {7, 3, "00"}, {7, 4, "09"}, {9, 1, "O"}};
    static const std::vector<CreationValue> ndb = {{5, 1, 500}, {6, 1, 20}, {6, 2, "KM"}, {8, 1, "O"}};
    static const std::vector<CreationValue> vor = {{5, 1, 108}, {6, 1, "O"}, {7, 1, 20},
                                                   {7, 2, "KM"}, {9, 1, "O"}, {10, 1, "N"}};
    static const std::vector<CreationValue> piste = [] {
        std::vector<CreationValue> v = {
            {3, 1, 1000},   {3, 2, "M"},   {4, 1, 50},      {4, 2, "M"},  {5, 1, 90},
            {6, 1, "09"},   {6, 2, ""},    {7, 1, "0000000"}, {7, 2, 0},  {8, 1, "BETON"},
            {11, 1, "N"},   {11, 2, "NON"}, {11, 3, "0"},   {12, 1, "N"}, {12, 2, "NON"},
            {12, 3, "0"}};
        for (int row = 19; row <= 36; ++row) v.push_back(CreationValue{row, 1, Cell::whole(0)});
        return v;
    }();
    static const std::vector<CreationValue> polygone = {
        {1, 1, "00"}, {2, 2, 1},     {3, 1, 40},           {3, 2, "KM"}, {4, 1, "02"},
        {4, 2, "11"}, {5, 1, 0},     {5, 2, "KM"},         {7, 1, "VERYSPARSE"}, {9, 1, 3}};
    static const std::vector<CreationValue> route = {
        {1, 1, "00"}, {2, 1, 10}, {2, 2, "M"},  {5, 1, 100}, {5, 2, "M"},
        {6, 1, 0},    {6, 2, "M"}, {6, 3, 0},   {6, 4, "M"}, {6, 5, 0},
        {6, 6, "M"},  {7, 1, 40}, {7, 2, "KM"}, {10, 1, "VERYSPARSE"}, {12, 1, 2}};
    static const std::vector<CreationValue> batiment = {
        {3, 1, 100}, {4, 1, 50}, {5, 1, 5}, {6, 1, "00000"}, {7, 1, 0},
        {8, 1, 0},   {8, 2, "M"}, {9, 1, "VERYSPARSE"}, {10, 1, ""}};
    static const std::vector<CreationValue> poly3d = {
        {3, 1, "&hangar1"}, {4, 1, 50}, {5, 1, 25},  {6, 1, 20},  {6, 3, 40},
        {7, 1, 1},          {8, 1, 0},  {10, 1, 20}, {10, 2, "KM"}, {11, 1, 0},
        {11, 2, "M"},       {12, 1, "VERYSPARSE"}};
    static const std::vector<CreationValue> dyn = {
        {3, 1, "CESSNA"}, {4, 1, 0},  {5, 1, "00"}, {5, 2, "00"},         {5, 3, "00"},
        {5, 4, "00"},     {5, 5, "00"}, {6, 1, "VERYSPARSE"}, {7, 1, ""}};
    switch (k) {
        case Kind::Position: return position;
        case Kind::Atis: return atis;
        case Kind::Ndb: return ndb;
        case Kind::Vor: return vor;
        case Kind::Piste: return piste;
        case Kind::Polygone: return polygone;
        case Kind::Route: return route;
        case Kind::Batiment: return batiment;
        case Kind::Poly3d: return poly3d;
        case Kind::Dyn: return dyn;
    }
    return position;
}

const std::vector<CreationValue>& fuelCreationDefaults() {
    static const std::vector<CreationValue> fuel = {{3, 1, 100}, {3, 2, "M"}};
    return fuel;
}

const std::vector<PixelOffset>& creationPointOffsets(Kind k) {
    static const std::vector<PixelOffset> polygon = {{0, 20}, {20, -20}, {-20, -20}};
    static const std::vector<PixelOffset> road = {{-20, 0}, {20, 0}};
    static const std::vector<PixelOffset> none;
    if (k == Kind::Polygone) return polygon;
    if (k == Kind::Route) return road;
    return none;
}

int CreateObjectAt(Scenery& s, Kind k, double mapX, double mapY, double unitsPerPixel) {
    const int n = s.addInstance(k);
    if (n == 0) return 0;
    const KindInfo& info = kindInfo(k);
    Object& o = s.object(k, n);
    o.clearCells();
    writeKeys(o, info.keys);
    if (!info.hasPoints) {
        o.cell(1, 1) = Cell(num::wholePart(mapX));
        o.cell(2, 1) = Cell(num::wholePart(mapY));
    }
    for (const CreationValue& v : creationDefaults(k)) o.cell(v.row, v.col) = v.value;
    const auto& offsets = creationPointOffsets(k);
    if (info.hasPoints)
        for (int p = 1; p <= kMaxPoints; ++p) o.point(p) = Point{};
    for (std::size_t p = 0; p < offsets.size(); ++p) {
        Point& pt = o.point(static_cast<int>(p) + 1);
        pt.x = static_cast<std::int32_t>(num::nearestEven(mapX + offsets[p].dx * unitsPerPixel));
        pt.y = static_cast<std::int32_t>(num::nearestEven(mapY + offsets[p].dy * unitsPerPixel));
        pt.taxi = 0;
    }
    return n;
}

int CreateObject(Scenery& s, Kind k, int x, int y) { return CreateObjectAt(s, k, x, y, 1.0); }

bool CreateFuel(Scenery& s, int x, int y) {
    if (s.exists(Record::Fuel)) return false;
    Object& f = s.record(Record::Fuel);
    f.clearCells();
    writeRecordKeys(s, Record::Fuel);
    f.cell(1, 1) = Cell(x);
    f.cell(2, 1) = Cell(y);
    for (const CreationValue& v : fuelCreationDefaults()) f.cell(v.row, v.col) = v.value;
    s.setExists(Record::Fuel, true);
    return true;
}

void CancelNewObject(Scenery& s, Kind k, int n) {
    if (n >= 1 && n <= s.count(k)) s.removeInstance(k, n);
}

void CancelNewFuel(Scenery& s) { s.setExists(Record::Fuel, false); }

}  // namespace brv
