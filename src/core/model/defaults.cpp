#include "model/defaults.h"

#include <cmath>
#include <limits>

#include "model/kinds.h"
#include "model/rows.h"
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
    o.cell(rows::PosX, 1) = Cell(num::wholePart(-std::sin(static_cast<double>(a)) * d * scale));
    o.cell(rows::PosY, 1) = Cell(num::wholePart(-std::cos(static_cast<double>(a)) * d * scale));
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
        if (blank(g.cell(rows::general::Echelle, 1))) {
            g.cell(rows::general::Echelle, 1) = Cell(1);
            s.scale = 1.0f;
            s.inverseScale = 1.0f;
        }
        fill(g, rows::general::Echelle, 2, "CM");
        fill(g, rows::general::Range, 1, 30);
        fill(g, rows::general::Range, 2, "KM");
    }
    // 2. REFERENCE
    writeRecordKeys(s, Record::Reference);
    {
        Object& r = s.record(Record::Reference);
        const Cell lat[] = {"N", 45, "D", 0, "M", 0, "S"};
        const Cell lon[] = {"W", 0, "D", 0, "M", 0, "S"};
        for (int c = 1; c <= 7; ++c) {
            fill(r, rows::reference::Latitude, c, lat[c - 1]);
            fill(r, rows::reference::Longitude, c, lon[c - 1]);
        }
        UpdateReference(s);
    }
    // 3. SCENE
    writeRecordKeys(s, Record::Scene);
    {
        Object& sc = s.record(Record::Scene);
        if (blank(sc.cell(rows::scene::Cormag, 1))) {
            sc.cell(rows::scene::Cormag, 1) = Cell(0);
            s.magVar = 0.0f;
        }
        fill(sc, rows::scene::Nom, 1, newSceneryName(language));
        fill(sc, rows::scene::Altitude, 1, 0);
        fill(sc, rows::scene::Altitude, 2, "M");
        fill(sc, rows::scene::Cormag, 2, "D");
        fill(sc, rows::scene::Paysage, 1, "80");
        fill(sc, rows::scene::Paysage, 2, 5);
        if (blank(sc.cell(rows::scene::Paysage, 3)) || sc.cell(rows::scene::Paysage, 3).toNumber() == 0.0) sc.cell(rows::scene::Paysage, 3) = Cell(0.25);
    }
    // 4. FUEL
    writeRecordKeys(s, Record::Fuel);
    {
        Object& f = s.record(Record::Fuel);
        fill(f, rows::fuel::PosX, 1, 0);
        fill(f, rows::fuel::PosY, 1, 0);
        fill(f, rows::fuel::Largeur, 1, 0);
        fill(f, rows::fuel::Largeur, 2, "M");
    }
    // 5. DYN2, INCLURE
    writeRecordKeys(s, Record::Dyn2);
    writeRecordKeys(s, Record::Inclure);

    // 6. Polygons
    for (int i = 1; i <= s.count(Kind::Polygone); ++i) {
        Object& p = s.object(Kind::Polygone, i);
        if (!blank(p.cell(rows::polygone::Texture, 1)) && p.cell(rows::polygone::Texture, 2).toNumber() == 0.0) p.cell(rows::polygone::Texture, 2) = Cell(1);
        fill(p, rows::polygone::Range, 1, 20);
        fill(p, rows::polygone::Range, 2, "KM");
        fill(p, rows::polygone::Cltaxi, 1, "02");
        fill(p, rows::polygone::Cltaxi, 2, "11");
        const double alt = num::wholePart(p.cell(rows::polygone::Altitude, 1).toNumber());
        p.cell(rows::polygone::Altitude, 1) = Cell(alt);
        if (alt == 0.0) {
            p.cell(rows::polygone::Altitude, 1) = Cell(0);
            p.cell(rows::polygone::Altitude, 2) = Cell("KM");
        } else if (blank(p.cell(rows::polygone::Altitude, 3))) {
            p.cell(rows::polygone::Altitude, 3) = Cell(i + 1);
        }
        fill(p, rows::polygone::Detail, 1, "VERYSPARSE");
    }
    // 7. Roads
    for (int i = 1; i <= s.count(Kind::Route); ++i) {
        Object& r = s.object(Kind::Route, i);
        fill(r, rows::route::Distance, 1, 100);
        fill(r, rows::route::Distance, 2, "M");
        for (int c = 1; c <= 5; c += 2) {
            fill(r, rows::route::Espacement, c, 0);
            fill(r, rows::route::Espacement, c + 1, "M");
        }
        fill(r, rows::route::Range, 1, 20);
        fill(r, rows::route::Range, 2, "KM");
        fill(r, rows::route::Detail, 1, "VERYSPARSE");
    }
    // 8. Runways
    for (int i = 1; i <= s.count(Kind::Piste); ++i) {
        Object& p = s.object(Kind::Piste, i);
        p.cell(rows::piste::Longueur, 1) = wholeOf(p.cell(rows::piste::Longueur, 1));
        p.cell(rows::piste::Largeur, 1) = wholeOf(p.cell(rows::piste::Largeur, 1));
        for (int row : {rows::piste::SignalDebut, rows::piste::SignalFin}) {
            if (blank(p.cell(row, 1))) {
                p.cell(row, 1) = Cell("N");
                p.cell(row, 2) = Cell("NON");
                p.cell(row, 3) = Cell("0");
            }
        }
        for (int row : {rows::piste::IlsDebutRange, rows::piste::IlsFinRange}) {
            if (blank(p.cell(row, 1)) || p.cell(row, 1).toNumber() == 0.0) {
                p.cell(row, 1) = Cell(10);
                p.cell(row, 2) = Cell("NM");
            }
        }
    }
    // 9. Buildings
    for (int i = 1; i <= s.count(Kind::Batiment); ++i) {
        Object& b = s.object(Kind::Batiment, i);
        fill(b, rows::batiment::Altitude, 1, 0);
        fill(b, rows::batiment::Detail, 1, "VERYSPARSE");
    }
    // 10. 3D objects
    for (int i = 1; i <= s.count(Kind::Poly3d); ++i) {
        if (hooks && hooks->resolveObject) hooks->resolveObject(s, i);
        Object& o = s.object(Kind::Poly3d, i);
        fill(o, rows::poly3d::Range, 1, 20);
        fill(o, rows::poly3d::Range, 2, "KM");
        fill(o, rows::poly3d::Altitude, 1, 0);
        fill(o, rows::poly3d::Altitude, 2, "M");
        fill(o, rows::poly3d::Detail, 1, "VERYSPARSE");
        if (hooks && hooks->deriveShape) hooks->deriveShape(s, i);
    }
    // 11. Dynamic objects and the runway traffic record
    for (int i = 1; i <= s.count(Kind::Dyn); ++i) fill(s.object(Kind::Dyn, i), rows::dyn::Detail, 1, "VERYSPARSE");
    if (s.exists(Record::Dyn2)) fill(s.record(Record::Dyn2), rows::dyn2::Detail, 1, "VERYSPARSE");

    // 12. Stations: polar positions of older projects, then visibility.
    for (Kind k : {Kind::Atis, Kind::Vor, Kind::Ndb}) {
        const int visibleRow = rowOfKey(k, "-VISIBLE");
        for (int i = 1; i <= s.count(k); ++i) {
            Object& o = s.object(k, i);
            // ATIS, VOR and NDB share the rows of the position, angle and distance.
            if (blank(o.cell(rows::PosX, 1))) convertPolar(s, o, rows::vor::Angle, rows::vor::Distance);
            fill(o, visibleRow, 1, "O");
            if (k == Kind::Vor) fill(o, rowOfKey(k, "-TACAN"), 1, "N");
        }
    }
}

void ClearModel(Scenery& s, Language language, const CatalogueHooks* hooks) {
    s.reset();
    s.record(Record::Inclure).cell(rows::inclure::Max, 1) = Cell(0);
    FillDefaults(s, language, hooks);
}

const std::vector<CreationValue>& creationDefaults(Kind k) {
    static const std::vector<CreationValue> position = {
        {rows::position::Cap, 1, 0}, {rows::position::Com, 1, 118}, {rows::position::Nav1, 1, 108}, {rows::position::Obi1, 1, 0}, {rows::position::Nav2, 1, 108}, {rows::position::Obi2, 1, 0}};
    static const std::vector<CreationValue> atis = {
        {rows::atis::Frequence, 1, 118}, {rows::atis::Portee, 1, 20},   {rows::atis::Portee, 2, "KM"}, {rows::atis::Pistes, 1, "18"},
        {rows::atis::Pistes, 2, "27"}, {rows::atis::Pistes, 3, "00"}, {rows::atis::Pistes, 4, "09"}, {rows::atis::Visible, 1, "O"}};
    static const std::vector<CreationValue> ndb = {{rows::ndb::Frequence, 1, 500}, {rows::ndb::Portee, 1, 20}, {rows::ndb::Portee, 2, "KM"}, {rows::ndb::Visible, 1, "O"}};
    static const std::vector<CreationValue> vor = {{rows::vor::Frequence, 1, 108}, {rows::vor::Dme, 1, "O"}, {rows::vor::Portee, 1, 20},
                                                   {rows::vor::Portee, 2, "KM"}, {rows::vor::Visible, 1, "O"}, {rows::vor::Tacan, 1, "N"}};
    static const std::vector<CreationValue> piste = [] {
        std::vector<CreationValue> v = {
            {rows::piste::Longueur, 1, 1000},   {rows::piste::Longueur, 2, "M"},   {rows::piste::Largeur, 1, 50},      {rows::piste::Largeur, 2, "M"},  {rows::piste::Cap, 1, 90},
            {rows::piste::Id, 1, "09"},   {rows::piste::Id, 2, ""},    {rows::piste::Type, 1, "0000000"}, {rows::piste::Type, 2, 0},  {rows::piste::Surface, 1, "BETON"},
            {rows::piste::SignalDebut, 1, "N"},   {rows::piste::SignalDebut, 2, "NON"}, {rows::piste::SignalDebut, 3, "0"},   {rows::piste::SignalFin, 1, "N"}, {rows::piste::SignalFin, 2, "NON"},
            {rows::piste::SignalFin, 3, "0"}};
        for (int row = rows::piste::VorDebut; row <= rows::piste::OmFin; ++row) v.push_back(CreationValue{row, 1, Cell::whole(0)});
        return v;
    }();
    static const std::vector<CreationValue> polygone = {
        {rows::polygone::Couleur, 1, "00"}, {rows::polygone::Texture, 2, 1},     {rows::polygone::Range, 1, 40},           {rows::polygone::Range, 2, "KM"}, {rows::polygone::Cltaxi, 1, "02"},
        {rows::polygone::Cltaxi, 2, "11"}, {rows::polygone::Altitude, 1, 0},     {rows::polygone::Altitude, 2, "KM"},         {rows::polygone::Detail, 1, "VERYSPARSE"}, {rows::polygone::Max, 1, 3}};
    static const std::vector<CreationValue> route = {
        {rows::route::Couleur, 1, "00"}, {rows::route::Largeur, 1, 10}, {rows::route::Largeur, 2, "M"},  {rows::route::Distance, 1, 100}, {rows::route::Distance, 2, "M"},
        {rows::route::Espacement, 1, 0},    {rows::route::Espacement, 2, "M"}, {rows::route::Espacement, 3, 0},   {rows::route::Espacement, 4, "M"}, {rows::route::Espacement, 5, 0},
        {rows::route::Espacement, 6, "M"},  {rows::route::Range, 1, 40}, {rows::route::Range, 2, "KM"}, {rows::route::Detail, 1, "VERYSPARSE"}, {rows::route::Max, 1, 2}};
    static const std::vector<CreationValue> batiment = {
        {rows::batiment::Longueur, 1, 100}, {rows::batiment::Largeur, 1, 50}, {rows::batiment::Hauteur, 1, 5}, {rows::batiment::Type, 1, "00000"}, {rows::batiment::Orientation, 1, 0},
        {rows::batiment::Altitude, 1, 0},   {rows::batiment::Altitude, 2, "M"}, {rows::batiment::Detail, 1, "VERYSPARSE"}, {rows::batiment::Comment, 1, ""}};
    static const std::vector<CreationValue> poly3d = {
        {rows::poly3d::Type, 1, "&hangar1"}, {rows::poly3d::Longueur, 1, 50}, {rows::poly3d::Largeur, 1, 25},  {rows::poly3d::Hauteur, 1, 20},  {rows::poly3d::Hauteur, 3, 40},
        {rows::poly3d::Taille, 1, 1},          {rows::poly3d::Orientation, 1, 0},  {rows::poly3d::Range, 1, 20}, {rows::poly3d::Range, 2, "KM"}, {rows::poly3d::Altitude, 1, 0},
        {rows::poly3d::Altitude, 2, "M"},       {rows::poly3d::Detail, 1, "VERYSPARSE"}};
    static const std::vector<CreationValue> dyn = {
        {rows::dyn::Type, 1, "CESSNA"}, {rows::dyn::Orientation, 1, 0},  {rows::dyn::Couleur, 1, "00"}, {rows::dyn::Couleur, 2, "00"},         {rows::dyn::Couleur, 3, "00"},
        {rows::dyn::Couleur, 4, "00"},     {rows::dyn::Couleur, 5, "00"}, {rows::dyn::Detail, 1, "VERYSPARSE"}, {rows::dyn::Comment, 1, ""}};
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
    static const std::vector<CreationValue> fuel = {{rows::fuel::Largeur, 1, 100}, {rows::fuel::Largeur, 2, "M"}};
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
        o.cell(rows::PosX, 1) = Cell(num::wholePart(mapX));
        o.cell(rows::PosY, 1) = Cell(num::wholePart(mapY));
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
    f.cell(rows::fuel::PosX, 1) = Cell(x);
    f.cell(rows::fuel::PosY, 1) = Cell(y);
    for (const CreationValue& v : fuelCreationDefaults()) f.cell(v.row, v.col) = v.value;
    s.setExists(Record::Fuel, true);
    return true;
}

void CancelNewObject(Scenery& s, Kind k, int n) {
    if (n >= 1 && n <= s.count(k)) s.removeInstance(k, n);
}

void CancelNewFuel(Scenery& s) { s.setExists(Record::Fuel, false); }

}  // namespace brv
