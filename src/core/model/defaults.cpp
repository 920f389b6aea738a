/*
 * Fills the scenery model with default values and creates and cancels new objects. FillDefaults
 * first handles the General, Reference, Scene, Fuel, Dyn2 and Inclure records, then every instance
 * of each object kind. It writes row keys and mostly fills only blank cells, so running it on a
 * loaded project keeps what the user wrote. Some steps do overwrite cells, such as truncating
 * runway sizes and polygon altitudes and converting polar station positions. ClearModel resets the
 * model before filling. CreateObjectAt adds one instance, clears it, writes its keys, position and
 * the per-kind creationDefaults table, and places its starting points from pixel offsets.
 */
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

// A cell holding 0 or any other text is kept; only an empty cell or "" is replaced.
void fill(Cell& c, const Cell& value) {
    if (blank(c)) c = value;
}

void fillValue(Object& o, int row, const Cell& value) { fill(o.value(row), value); }

// The value and the unit are filled separately, so a value that has no unit gets only the default
// unit.
void fillDistance(Object& o, int row, const Cell& value, const Cell& unit) {
    fill(o.distance(row).value, value);
    fill(o.distance(row).unit, unit);
}

void writeKeys(Object& o, const std::vector<std::string>& keys) {
    // Starts at row 1, so keys[0] is never written. Stops at the shorter of the key list and the
    // object's rows.
    for (int r = 1; r < static_cast<int>(keys.size()) && r <= o.rowCount(); ++r)
        o.key(r) = Cell(keys[r]);
}

void writeRecordKeys(Scenery& s, Record r) { writeKeys(s.record(r), recordInfo(r).keys); }

// The whole part (toward minus infinity) of a cell's numeric value.
Cell wholeOf(const Cell& c) { return Cell(num::wholePart(c.toNumber())); }

// Older projects placed stations by bearing and distance from the
// reference point; the map works with X and Y.
void convertPolar(Scenery& s, Object& o, int angleRow, int distanceRow) {
    // The stored angle is turned by 180 degrees before the sine and cosine are taken.
    double radians = (o.value(angleRow).toNumber() + 180.0) * kDegToRad;
    // An angle beyond the float range keeps only its direction.
    if (!(std::fabs(radians) <= std::numeric_limits<float>::max()))
        radians = std::isfinite(radians) ? std::fmod(radians, 2.0 * 3.14159265358979323846) : 0.0;
    // The angle is narrowed to float before the sine and cosine, which is why the range check
    // above is needed.
    const float a = static_cast<float>(radians);
    const double d = wholeMetres(o.distance(distanceRow));
    const double scale = s.scale;
    // Example: angle 0, 1000 m and scale 1 give X 0 and Y 1000; wholePart drops the tiny sine left
    // by the float angle.
    o.value(rows::PosX) = Cell(num::wholePart(-std::sin(static_cast<double>(a)) * d * scale));
    o.value(rows::PosY) = Cell(num::wholePart(-std::cos(static_cast<double>(a)) * d * scale));
    // The polar values are removed once X and Y hold the position.
    for (int row : {angleRow, distanceRow}) {
        o.distance(row).value.clear();
        o.distance(row).unit.clear();
    }
}

}  // namespace

const char* newSceneryName(Language language) {
    return language == Language::French ? "Nouvelle scene" : "New scenery";
}

// The steps below run in this order; the reference is updated only after both coordinate rows are
// filled.
void FillDefaults(Scenery& s, Language language, const CatalogueHooks* hooks) {
    // 1. GENERAL
    writeRecordKeys(s, Record::General);
    {
        Object& g = s.record(Record::General);
        if (blank(g.value(rows::general::Echelle))) {
            g.value(rows::general::Echelle) = Cell(1);
            // The scale fields change only when the cell was blank. A scale already in the cell
            // leaves s.scale as it is.
            s.scale = 1.0f;
            s.inverseScale = 1.0f;
        }
        fill(g.cell(rows::general::Echelle, cols::Unit), "CM");
        fillDistance(g, rows::general::Range, 30, "KM");
    }
    // 2. REFERENCE
    writeRecordKeys(s, Record::Reference);
    {
        Object& r = s.record(Record::Reference);
        // Indexed by c-1, so this relies on the columns running from Hemisphere to Last over
        // exactly these seven entries.
        const Cell lat[] = {"N", 45, "D", 0, "M", 0, "S"};
        const Cell lon[] = {"W", 0, "D", 0, "M", 0, "S"};
        for (int c = cols::latlon::Hemisphere; c <= cols::latlon::Last; ++c) {
            fill(r.cell(rows::reference::Latitude, c), lat[c - 1]);
            fill(r.cell(rows::reference::Longitude, c), lon[c - 1]);
        }
        UpdateReference(s);
    }
    // 3. SCENE
    writeRecordKeys(s, Record::Scene);
    {
        Object& sc = s.record(Record::Scene);
        if (blank(sc.value(rows::scene::Cormag))) {
            sc.value(rows::scene::Cormag) = Cell(0);
            // Keeps the stored variation in step with the cell set to 0.
            s.magVar = 0.0f;
        }
        fillValue(sc, rows::scene::Nom, newSceneryName(language));
        fillDistance(sc, rows::scene::Altitude, 0, "M");
        fill(sc.cell(rows::scene::Cormag, cols::Unit), "D");
        fill(sc.cell(rows::scene::Paysage, cols::synthetic::Texture), "80");
        fill(sc.cell(rows::scene::Paysage, cols::synthetic::Blocks), 5);
        // Unlike fill, a coverage of 0 is also replaced, by 0.25.
        if (blank(sc.cell(rows::scene::Paysage, cols::synthetic::Coverage)) || sc.cell(rows::scene::Paysage, cols::synthetic::Coverage).toNumber() == 0.0) sc.cell(rows::scene::Paysage, cols::synthetic::Coverage) = Cell(0.25);
    }
    // 4. FUEL
    writeRecordKeys(s, Record::Fuel);
    {
        Object& f = s.record(Record::Fuel);
        fillValue(f, rows::fuel::PosX, 0);
        fillValue(f, rows::fuel::PosY, 0);
        fillDistance(f, rows::fuel::Largeur, 0, "M");
    }
    // 5. DYN2, INCLURE
    writeRecordKeys(s, Record::Dyn2);
    writeRecordKeys(s, Record::Inclure);

    // 6. Polygons
    for (int i = 1; i <= s.count(Kind::Polygone); ++i) {
        Object& p = s.object(Kind::Polygone, i);
        // A named texture file with a resolution that is 0 or blank gets resolution 1.
        if (!blank(p.cell(rows::polygone::Texture, cols::texture::File)) && p.cell(rows::polygone::Texture, cols::texture::Resolution).toNumber() == 0.0) p.cell(rows::polygone::Texture, cols::texture::Resolution) = Cell(1);
        fillDistance(p, rows::polygone::Range, 20, "KM");
        fill(p.cell(rows::polygone::Cltaxi, cols::taxiColours::Day), "02");
        fill(p.cell(rows::polygone::Cltaxi, cols::taxiColours::Night), "11");
        // The altitude is truncated toward minus infinity, so 2.7 becomes 2. A zero altitude is
        // rewritten as a whole 0 with unit KM. Otherwise a blank base gets i+1; for example,
        // polygon 3 gets 4.
        const double alt = num::wholePart(p.value(rows::polygone::Altitude).toNumber());
        p.value(rows::polygone::Altitude) = Cell(alt);
        if (alt == 0.0) {
            p.value(rows::polygone::Altitude) = Cell(0);
            p.distance(rows::polygone::Altitude).unit = Cell("KM");
        } else if (blank(p.cell(rows::polygone::Altitude, cols::mountain::Base))) {
            p.cell(rows::polygone::Altitude, cols::mountain::Base) = Cell(i + 1);
        }
        fillValue(p, rows::polygone::Detail, "VERYSPARSE");
    }
    // 7. Roads
    for (int i = 1; i <= s.count(Kind::Route); ++i) {
        Object& r = s.object(Kind::Route, i);
        fillDistance(r, rows::route::Distance, 100, "M");
        for (int c : {cols::spacing::Day, cols::spacing::Dusk, cols::spacing::Night}) {
            fill(r.distance(rows::route::Espacement, c).value, 0);
            fill(r.distance(rows::route::Espacement, c).unit, "M");
        }
        fillDistance(r, rows::route::Range, 20, "KM");
        fillValue(r, rows::route::Detail, "VERYSPARSE");
    }
    // 8. Runways
    for (int i = 1; i <= s.count(Kind::Piste); ++i) {
        Object& p = s.object(Kind::Piste, i);
        // Runway length and width are always truncated to whole values, even when the user filled
        // them.
        p.value(rows::piste::Longueur) = wholeOf(p.value(rows::piste::Longueur));
        p.value(rows::piste::Largeur) = wholeOf(p.value(rows::piste::Largeur));
        for (int row : {rows::piste::SignalDebut, rows::piste::SignalFin}) {
            // When Flash is blank, all three approach cells are set, which replaces any System or
            // Strobes already there.
            if (blank(p.cell(row, cols::approach::Flash))) {
                p.cell(row, cols::approach::Flash) = Cell("N");
                p.cell(row, cols::approach::System) = Cell("NON");
                p.cell(row, cols::approach::Strobes) = Cell("0");
            }
        }
        for (int row : {rows::piste::IlsDebutRange, rows::piste::IlsFinRange}) {
            // An ILS range that is blank or 0 becomes 10 NM.
            if (blank(p.value(row)) || p.value(row).toNumber() == 0.0) {
                p.distance(row).value = Cell(10);
                p.distance(row).unit = Cell("NM");
            }
        }
    }
    // 9. Buildings
    for (int i = 1; i <= s.count(Kind::Batiment); ++i) {
        Object& b = s.object(Kind::Batiment, i);
        fillValue(b, rows::batiment::Altitude, 0);
        fillValue(b, rows::batiment::Detail, "VERYSPARSE");
    }
    // 10. 3D objects
    for (int i = 1; i <= s.count(Kind::Poly3d); ++i) {
        // Each hook is optional. resolveObject runs before the 3D object defaults are filled and
        // deriveShape after, each given the instance number.
        if (hooks && hooks->resolveObject) hooks->resolveObject(s, i);
        Object& o = s.object(Kind::Poly3d, i);
        fillDistance(o, rows::poly3d::Range, 20, "KM");
        fillDistance(o, rows::poly3d::Altitude, 0, "M");
        fillValue(o, rows::poly3d::Detail, "VERYSPARSE");
        if (hooks && hooks->deriveShape) hooks->deriveShape(s, i);
    }
    // 11. Dynamic objects and the runway traffic record
    for (int i = 1; i <= s.count(Kind::Dyn); ++i) fillValue(s.object(Kind::Dyn, i), rows::dyn::Detail, "VERYSPARSE");
    // The Dyn2 keys are written above in every case, but its detail level is filled only when the
    // record exists.
    if (s.exists(Record::Dyn2)) fillValue(s.record(Record::Dyn2), rows::dyn2::Detail, "VERYSPARSE");

    // 12. Stations: polar positions of older projects, then visibility.
    for (Kind k : {Kind::Atis, Kind::Vor, Kind::Ndb}) {
        // The row is found by its key, since it differs between the three kinds.
        const int visibleRow = rowOfKey(k, "-VISIBLE");
        for (int i = 1; i <= s.count(k); ++i) {
            Object& o = s.object(k, i);
            // ATIS, VOR and NDB share the rows of the position, angle and distance.
            if (blank(o.value(rows::PosX))) convertPolar(s, o, rows::vor::Angle, rows::vor::Distance);
            // Only a station with a blank X is converted, so positions already in X and Y are
            // kept.
            fillValue(o, visibleRow, "O");
            // Only VOR rows have a TACAN cell to fill.
            if (k == Kind::Vor) fillValue(o, rowOfKey(k, "-TACAN"), "N");
        }
    }
}

// Inclure's Max is set to 0 before the defaults are filled, so a reset model starts with it at 0
// rather than blank.
void ClearModel(Scenery& s, Language language, const CatalogueHooks* hooks) {
    s.reset();
    s.record(Record::Inclure).value(rows::inclure::Max) = Cell(0);
    FillDefaults(s, language, hooks);
}

// The tables are built once, on the first call, and are shared afterwards. Creation defaults can
// differ from FillDefaults; for example, a new polygon gets range 40 KM while a blank one is
// filled with 20. A kind with no case returns the position table.
const std::vector<CreationValue>& creationDefaults(Kind k) {
    static const std::vector<CreationValue> position = {
        {rows::position::Cap, cols::Value, 0}, {rows::position::Com, cols::Value, 118}, {rows::position::Nav1, cols::Value, 108}, {rows::position::Obi1, cols::Value, 0}, {rows::position::Nav2, cols::Value, 108}, {rows::position::Obi2, cols::Value, 0}};
    static const std::vector<CreationValue> atis = {
        {rows::atis::Frequence, cols::Value, 118}, {rows::atis::Portee, cols::Value, 20},   {rows::atis::Portee, cols::Unit, "KM"}, {rows::atis::Pistes, cols::atisRunways::First, "18"},
        {rows::atis::Pistes, cols::atisRunways::First + 1, "27"}, {rows::atis::Pistes, cols::atisRunways::First + 2, "00"}, {rows::atis::Pistes, cols::atisRunways::First + 3, "09"}, {rows::atis::Visible, cols::Value, "O"}};
    static const std::vector<CreationValue> ndb = {{rows::ndb::Frequence, cols::Value, 500}, {rows::ndb::Portee, cols::Value, 20}, {rows::ndb::Portee, cols::Unit, "KM"}, {rows::ndb::Visible, cols::Value, "O"}};
    static const std::vector<CreationValue> vor = {{rows::vor::Frequence, cols::Value, 108}, {rows::vor::Dme, cols::Value, "O"}, {rows::vor::Portee, cols::Value, 20},
                                                   {rows::vor::Portee, cols::Unit, "KM"}, {rows::vor::Visible, cols::Value, "O"}, {rows::vor::Tacan, cols::Value, "N"}};
    static const std::vector<CreationValue> piste = [] {
        std::vector<CreationValue> v = {
            {rows::piste::Longueur, cols::Value, 1000},   {rows::piste::Longueur, cols::Unit, "M"},   {rows::piste::Largeur, cols::Value, 50},      {rows::piste::Largeur, cols::Unit, "M"},  {rows::piste::Cap, cols::Value, 90},
            {rows::piste::Id, cols::runwayId::Number, "09"},   {rows::piste::Id, cols::runwayId::Letter, ""},    {rows::piste::Type, cols::runwayType::Markings, "0000000"}, {rows::piste::Type, cols::runwayType::Lights, 0},  {rows::piste::Surface, cols::Value, "BETON"},
            {rows::piste::SignalDebut, cols::approach::Flash, "N"},   {rows::piste::SignalDebut, cols::approach::System, "NON"}, {rows::piste::SignalDebut, cols::approach::Strobes, "0"},   {rows::piste::SignalFin, cols::approach::Flash, "N"}, {rows::piste::SignalFin, cols::approach::System, "NON"},
            {rows::piste::SignalFin, cols::approach::Strobes, "0"}};
        // Every row from VorDebut through OmFin starts as the whole number 0.
        for (int row = rows::piste::VorDebut; row <= rows::piste::OmFin; ++row) v.push_back(CreationValue{row, cols::Value, Cell::whole(0)});
        return v;
    }();
    static const std::vector<CreationValue> polygone = {
        {rows::polygone::Couleur, cols::colours::Day, "00"}, {rows::polygone::Texture, cols::texture::Resolution, 1},     {rows::polygone::Range, cols::Value, 40},           {rows::polygone::Range, cols::Unit, "KM"}, {rows::polygone::Cltaxi, cols::taxiColours::Day, "02"},
        {rows::polygone::Cltaxi, cols::taxiColours::Night, "11"}, {rows::polygone::Altitude, cols::Value, 0},     {rows::polygone::Altitude, cols::Unit, "KM"},         {rows::polygone::Detail, cols::Value, "VERYSPARSE"}, {rows::polygone::Max, cols::Value, 3}};
    static const std::vector<CreationValue> route = {
        {rows::route::Couleur, cols::colours::Day, "00"}, {rows::route::Largeur, cols::Value, 10}, {rows::route::Largeur, cols::Unit, "M"},  {rows::route::Distance, cols::Value, 100}, {rows::route::Distance, cols::Unit, "M"},
        {rows::route::Espacement, cols::spacing::Day, 0},    {rows::route::Espacement, cols::spacing::Day + 1, "M"}, {rows::route::Espacement, cols::spacing::Dusk, 0},   {rows::route::Espacement, cols::spacing::Dusk + 1, "M"}, {rows::route::Espacement, cols::spacing::Night, 0},
        {rows::route::Espacement, cols::spacing::Night + 1, "M"},  {rows::route::Range, cols::Value, 40}, {rows::route::Range, cols::Unit, "KM"}, {rows::route::Detail, cols::Value, "VERYSPARSE"}, {rows::route::Max, cols::Value, 2}};
    static const std::vector<CreationValue> batiment = {
        {rows::batiment::Longueur, cols::Value, 100}, {rows::batiment::Largeur, cols::Value, 50}, {rows::batiment::Hauteur, cols::Value, 5}, {rows::batiment::Type, cols::Value, "00000"}, {rows::batiment::Orientation, cols::Value, 0},
        {rows::batiment::Altitude, cols::Value, 0},   {rows::batiment::Altitude, cols::Unit, "M"}, {rows::batiment::Detail, cols::Value, "VERYSPARSE"}, {rows::batiment::Comment, cols::Value, ""}};
    static const std::vector<CreationValue> poly3d = {
        {rows::poly3d::Type, cols::objectType::Name, "&hangar1"}, {rows::poly3d::Longueur, cols::Value, 50}, {rows::poly3d::Largeur, cols::Value, 25},  {rows::poly3d::Hauteur, cols::heights::First, 20},  {rows::poly3d::Hauteur, cols::heights::Second, 40},
        {rows::poly3d::Taille, cols::Value, 1},          {rows::poly3d::Orientation, cols::Value, 0},  {rows::poly3d::Range, cols::Value, 20}, {rows::poly3d::Range, cols::Unit, "KM"}, {rows::poly3d::Altitude, cols::Value, 0},
        {rows::poly3d::Altitude, cols::Unit, "M"},       {rows::poly3d::Detail, cols::Value, "VERYSPARSE"}};
    static const std::vector<CreationValue> dyn = {
        {rows::dyn::Type, cols::Value, "CESSNA"}, {rows::dyn::Orientation, cols::Value, 0},  {rows::dyn::Couleur, cols::colours::First, "00"}, {rows::dyn::Couleur, cols::colours::First + 1, "00"},         {rows::dyn::Couleur, cols::colours::First + 2, "00"},
        {rows::dyn::Couleur, cols::colours::First + 3, "00"},     {rows::dyn::Couleur, cols::colours::First + 4, "00"}, {rows::dyn::Detail, cols::Value, "VERYSPARSE"}, {rows::dyn::Comment, cols::Value, ""}};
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
    static const std::vector<CreationValue> fuel = {{rows::fuel::Largeur, cols::Value, 100}, {rows::fuel::Largeur, cols::Unit, "M"}};
    return fuel;
}

// Offsets are in pixels from the click point. A polygon starts as a three-point triangle and a
// road as a two-point segment; other kinds get no points.
const std::vector<PixelOffset>& creationPointOffsets(Kind k) {
    static const std::vector<PixelOffset> polygon = {{0, 20}, {20, -20}, {-20, -20}};
    static const std::vector<PixelOffset> road = {{-20, 0}, {20, 0}};
    static const std::vector<PixelOffset> none;
    if (k == Kind::Polygone) return polygon;
    if (k == Kind::Route) return road;
    return none;
}

int CreateObjectAt(Scenery& s, Kind k, double mapX, double mapY, double unitsPerPixel) {
    // Returns 0 and changes nothing more when no instance can be added.
    const int n = s.addInstance(k);
    if (n == 0) return 0;
    const KindInfo& info = kindInfo(k);
    Object& o = s.object(k, n);
    o.clearCells();
    writeKeys(o, info.keys);
    // Only kinds without points store a position; their X and Y are truncated toward minus
    // infinity.
    if (!info.hasPoints) {
        o.value(rows::PosX) = Cell(num::wholePart(mapX));
        o.value(rows::PosY) = Cell(num::wholePart(mapY));
    }
    // The table is applied after the keys, so it sets cells on top of the cleared object.
    for (const CreationValue& v : creationDefaults(k)) o.cell(v.row, v.col) = v.value;
    const auto& offsets = creationPointOffsets(k);
    // All point slots are reset before the offset points are written, so no earlier points remain.
    if (info.hasPoints)
        for (int p = 1; p <= kMaxPoints; ++p) o.point(p) = Point{};
    for (std::size_t p = 0; p < offsets.size(); ++p) {
        Point& pt = o.point(static_cast<int>(p) + 1);
        // Example: mapX 100, dx 20 and 2.5 map units per pixel give 150.
        pt.x = static_cast<std::int32_t>(num::nearestEven(mapX + offsets[p].dx * unitsPerPixel));
        pt.y = static_cast<std::int32_t>(num::nearestEven(mapY + offsets[p].dy * unitsPerPixel));
        pt.taxi = 0;
    }
    return n;
}

// One map unit per pixel.
int CreateObject(Scenery& s, Kind k, int x, int y) { return CreateObjectAt(s, k, x, y, 1.0); }

bool CreateFuel(Scenery& s, int x, int y) {
    // The fuel record can be created only once; it returns false when it already exists.
    if (s.exists(Record::Fuel)) return false;
    Object& f = s.record(Record::Fuel);
    f.clearCells();
    writeRecordKeys(s, Record::Fuel);
    f.value(rows::fuel::PosX) = Cell(x);
    f.value(rows::fuel::PosY) = Cell(y);
    for (const CreationValue& v : fuelCreationDefaults()) f.cell(v.row, v.col) = v.value;
    // The record is marked as existing only after its cells are written.
    s.setExists(Record::Fuel, true);
    return true;
}

void CancelNewObject(Scenery& s, Kind k, int n) {
    // An instance number out of range is ignored.
    if (n >= 1 && n <= s.count(k)) s.removeInstance(k, n);
}

// Only the existence flag is cleared; the record's cells stay as they were.
void CancelNewFuel(Scenery& s) { s.setExists(Record::Fuel, false); }

}  // namespace brv
