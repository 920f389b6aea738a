/*
 * Checks the data model: how cells turn text into numbers and compare, the per-kind tables of
 * keywords, row keys and capacities, and the defaults that ClearModel and FillDefaults put into a
 * Scenery. Every scenario starts from ClearModel, then adds instances with addInstance or the
 * Create functions, and only then runs FillDefaults or inspects rows, because objects and records
 * must exist before they can be filled. The creation tests also cover capacity limits, the single
 * fuel area, cancelling a new object, and how a pointer position and view scale become polygon and
 * road points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cell.h"
#include "model/defaults.h"
#include "model/kinds.h"
#include "model/scenery.h"

namespace brv {
namespace {

// --- Cells ---------------------------------------------------------------

TEST(Cell, TextNumberAndEquality) {
    struct Case {
        Cell cell;
        std::string text;
        double number;
    };
    // A number is read from the leading numeric part of the text, so "12.5xyz" gives 12.5 and text
    // without one gives 0. A number cell prints without trailing zeros, so -350.0 becomes "-350".
    const std::vector<Case> cases = {
        {Cell(), "", 0.0},
        {Cell("abc"), "abc", 0.0},
        {Cell("12.5xyz"), "12.5xyz", 12.5},
        {Cell(" -3"), " -3", -3.0},
        {Cell(118), "118", 118.0},
        {Cell(0.25), "0.25", 0.25},
        {Cell(-350.0), "-350", -350.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.cell.toText(), c.text);
        EXPECT_EQ(c.cell.toNumber(), c.number) << c.text;
    }
    // An empty cell equals both "" and 0.
    EXPECT_TRUE(Cell().equals(""));
    EXPECT_TRUE(Cell().equalsNumber(0));
    EXPECT_FALSE(Cell().equals("0"));
    // A number compares with a text by its text.
    EXPECT_TRUE(Cell(10.0).equals("10"));
    // The text of 10.0 is "10", so "10.0" does not match.
    EXPECT_FALSE(Cell(10.0).equals("10.0"));
    // A text compares with a number only when it is a number as a whole.
    EXPECT_TRUE(Cell("10").equalsNumber(10));
    EXPECT_FALSE(Cell("10abc").equalsNumber(10));
    EXPECT_FALSE(Cell("abc").equalsNumber(0));
    // An empty string cell also equals 0, as a default Cell does.
    EXPECT_TRUE(Cell(std::string()).equalsNumber(0));
}

// --- Kinds ---------------------------------------------------------------

TEST(Kinds, ShapesAndLookups) {
    struct Case {
        Kind kind;
        const char* keyword;
        int rows, capacity;
        const char* lastKey;
    };
    // Each kind's keys table has rowCount + 1 entries, so the last key sits at index rowCount.
    const std::vector<Case> cases = {
        {Kind::Position, "POSITION", 12, 50, "-COMMENT = "}, {Kind::Atis, "ATIS", 10, 50, "-COMMENT = "},
        {Kind::Ndb, "NDB", 9, 50, "-COMMENT = "},           {Kind::Vor, "VOR", 11, 50, "-COMMENT = "},
        {Kind::Piste, "PISTE", 41, 20, "-TVASIFIN = "},     {Kind::Polygone, "POLYGONE", 9, 200, "-MAX = "},
        {Kind::Route, "ROUTE", 12, 200, "-MAX = "},         {Kind::Batiment, "BATIMENT", 10, 200, "-COMMENT = "},
        {Kind::Poly3d, "POLY3D", 13, 200, "-COMMENT = "},   {Kind::Dyn, "DYN", 7, 25, "-COMMENT = "},
    };
    for (const auto& c : cases) {
        const KindInfo& info = kindInfo(c.kind);
        EXPECT_STREQ(info.keyword, c.keyword);
        EXPECT_EQ(info.rowCount, c.rows);
        EXPECT_EQ(info.capacity, c.capacity);
        ASSERT_EQ(static_cast<int>(info.keys.size()), c.rows + 1);
        EXPECT_EQ(info.keys[c.rows], c.lastKey);
        Kind k;
        EXPECT_TRUE(kindFromKeyword(std::string(c.keyword), k));
        EXPECT_EQ(k, c.kind);
    }
    EXPECT_EQ(rowOfKey(Kind::Piste, "-LONGUEUR"), 3);
    // Lookup ignores case and a trailing " = ", so this finds the same row as "-LONGUEUR".
    EXPECT_EQ(rowOfKey(Kind::Piste, "-longueur = "), 3);
    EXPECT_EQ(rowOfKey(Kind::Piste, "-OMFIN"), 36);
    EXPECT_EQ(rowOfKey(Kind::Piste, "-PAPIDEBUT"), 38);
    EXPECT_EQ(rowOfKey(Kind::Vor, "-TACAN"), 10);
    // A key the kind does not have gives row 0.
    EXPECT_EQ(rowOfKey(Kind::Vor, "-TEXTE"), 0);
    EXPECT_EQ(rowOfKey(Record::Inclure, "-MAX"), 3);
    Record r;
    // Record keywords also match in any case. DYN is a kind rather than a record, and FIN is
    // neither.
    EXPECT_TRUE(recordFromKeyword("dyn2", r));
    EXPECT_EQ(r, Record::Dyn2);
    Kind k;
    EXPECT_FALSE(kindFromKeyword("FIN", k));
    EXPECT_FALSE(recordFromKeyword("DYN", r));
}

// --- FillDefaults ----------------------------------------------------------

TEST(FillDefaults, ClearedModel) {
    Scenery s;
    ClearModel(s, Language::English);
    // A cleared model already holds defaults in its records, such as a scale of 1 CM and a range
    // of 30 KM.
    const Object& g = s.record(Record::General);
    EXPECT_EQ(g.key(rows::general::Echelle).toText(), "-ECHELLE = ");
    EXPECT_EQ(g.value(rows::general::Echelle).toNumber(), 1.0);
    EXPECT_EQ(g.cell(rows::general::Echelle, cols::Unit).toText(), "CM");
    EXPECT_EQ(g.value(rows::general::Range).toNumber(), 30.0);
    EXPECT_EQ(g.distance(rows::general::Range).unit.toText(), "KM");
    const Object& r = s.record(Record::Reference);
    const std::vector<std::string> lat = {"N", "45", "D", "0", "M", "0", "S"};
    const std::vector<std::string> lon = {"W", "0", "D", "0", "M", "0", "S"};
    // Hemisphere is column 1 here, hence the c - 1 index into the expected parts.
    for (int c = cols::latlon::Hemisphere; c <= cols::latlon::Last; ++c) {
        EXPECT_EQ(r.cell(rows::reference::Latitude, c).toText(), lat[c - 1]) << c;
        EXPECT_EQ(r.cell(rows::reference::Longitude, c).toText(), lon[c - 1]) << c;
    }
    const Object& sc = s.record(Record::Scene);
    EXPECT_EQ(sc.value(rows::scene::Nom).toText(), "New scenery");
    EXPECT_EQ(sc.value(rows::scene::Altitude).toText(), "0");
    EXPECT_EQ(sc.distance(rows::scene::Altitude).unit.toText(), "M");
    EXPECT_EQ(sc.value(rows::scene::Cormag).toText(), "0");
    EXPECT_EQ(sc.cell(rows::scene::Cormag, cols::Unit).toText(), "D");
    EXPECT_EQ(sc.cell(rows::scene::Paysage, cols::synthetic::Texture).toText(), "80");
    EXPECT_EQ(sc.cell(rows::scene::Paysage, cols::synthetic::Blocks).toText(), "5");
    EXPECT_EQ(sc.cell(rows::scene::Paysage, cols::synthetic::Coverage).toText(), "0.25");
    EXPECT_EQ(s.record(Record::Inclure).value(rows::inclure::Max).toText(), "0");
    EXPECT_EQ(s.record(Record::Fuel).distance(rows::fuel::Largeur).unit.toText(), "M");
    // The fuel record has its defaults but is not marked as existing.
    EXPECT_FALSE(s.exists(Record::Fuel));
    EXPECT_EQ(s.scale, 1.0f);

    Scenery fr;
    ClearModel(fr, Language::French);
    // The default scene name follows the language.
    EXPECT_EQ(fr.record(Record::Scene).value(rows::scene::Nom).toText(), "Nouvelle scene");
}

TEST(FillDefaults, PolarStationPositions) {
    struct Case {
        double angle;
        const char* distance;
        const char* unit;
        float scale;
        double x, y;
    };
    // Expected positions are whole map units. 1 KM at 90 gives 999 and -1, while 1000 M at 180
    // gives -1 and -1000, and scale 2 turns 707 into 1414.
    const std::vector<Case> cases = {
        {45, "1", "KM", 1.0f, 707, 707},
        {90, "1", "KM", 1.0f, 999, -1},
        {0, "1", "KM", 1.0f, 0, 999},
        {180, "1000", "M", 1.0f, -1, -1000},
        {45, "1", "KM", 2.0f, 1414, 1414},
    };
    for (Kind k : {Kind::Atis, Kind::Vor, Kind::Ndb}) {
        for (const auto& c : cases) {
            Scenery s;
            ClearModel(s, Language::English);
            s.scale = c.scale;
            const int n = s.addInstance(k);
            Object& o = s.object(k, n);
            // The three stations share their position rows: X, Y, angle, distance.
            o.value(rows::atis::Angle) = Cell(c.angle);
            o.value(rows::atis::Distance) = Cell(c.distance);
            o.distance(rows::atis::Distance).unit = Cell(c.unit);
            FillDefaults(s, Language::English);
            EXPECT_EQ(o.value(rows::PosX).toNumber(), c.x) << kindInfo(k).keyword << " " << c.angle;
            EXPECT_EQ(o.value(rows::PosY).toNumber(), c.y) << kindInfo(k).keyword << " " << c.angle;
            // After filling, the angle and distance cells are emptied, VISIBLE is O, and a VOR's
            // TACAN is N.
            for (int row : {rows::atis::Angle, rows::atis::Distance})
                for (int col : {cols::Value, cols::Unit}) EXPECT_TRUE(o.cell(row, col).isEmpty());
            EXPECT_EQ(o.value(rowOfKey(k, "-VISIBLE")).toText(), "O");
            if (k == Kind::Vor) {
                EXPECT_EQ(o.value(rows::vor::Tacan).toText(), "N");
            }
        }
    }
    // A station with a position keeps it and its older rows.
    Scenery s;
    ClearModel(s, Language::English);
    const int n = s.addInstance(Kind::Vor);
    s.object(Kind::Vor, n).value(rows::vor::PosX) = Cell("12");
    s.object(Kind::Vor, n).value(rows::vor::Angle) = Cell(45.0);
    // Because PosX already exists, no conversion runs and the Angle row is left as it was.
    FillDefaults(s, Language::English);
    EXPECT_EQ(s.object(Kind::Vor, n).value(rows::vor::PosX).toText(), "12");
    EXPECT_EQ(s.object(Kind::Vor, n).value(rows::vor::Angle).toNumber(), 45.0);
}

TEST(FillDefaults, ObjectRules) {
    Scenery s;
    ClearModel(s, Language::English);
    // Polygons: a mountain without base number gets its own number + 1; a
    // flat one gets "KM"; a texture without resolution gets 1.
    s.addInstance(Kind::Polygone);
    // The first polygon gets nothing set, so the mountain is instance 2 and its base number
    // becomes 3.
    const int mountain = s.addInstance(Kind::Polygone);
    s.object(Kind::Polygone, mountain).value(rows::polygone::Altitude) = Cell(120.7);
    s.object(Kind::Polygone, mountain).distance(rows::polygone::Altitude).unit = Cell("M");
    const int flat = s.addInstance(Kind::Polygone);
    s.object(Kind::Polygone, flat).value(rows::polygone::Altitude) = Cell("0");
    s.object(Kind::Polygone, flat).distance(rows::polygone::Altitude).unit = Cell("FT");
    s.object(Kind::Polygone, flat).cell(rows::polygone::Texture, cols::texture::File) = Cell("grass.r8");
    // Runways: lengths truncated toward minus infinity.
    const int rwy = s.addInstance(Kind::Piste);
    s.object(Kind::Piste, rwy).value(rows::piste::Longueur) = Cell("1000.9");
    s.object(Kind::Piste, rwy).value(rows::piste::Largeur) = Cell(-2.5);
    // An ILS range of 0 is replaced by 10 NM, while 25 KM is kept with its unit.
    s.object(Kind::Piste, rwy).value(rows::piste::IlsDebutRange) = Cell(0);
    s.object(Kind::Piste, rwy).distance(rows::piste::IlsDebutRange).unit = Cell("KM");
    s.object(Kind::Piste, rwy).value(rows::piste::IlsFinRange) = Cell(25);
    s.object(Kind::Piste, rwy).distance(rows::piste::IlsFinRange).unit = Cell("KM");
    s.addInstance(Kind::Route);
    s.addInstance(Kind::Batiment);
    s.addInstance(Kind::Poly3d);
    s.addInstance(Kind::Dyn);
    FillDefaults(s, Language::English);

    const Object& m = s.object(Kind::Polygone, mountain);
    EXPECT_EQ(m.value(rows::polygone::Altitude).toNumber(), 120.0);
    EXPECT_EQ(m.distance(rows::polygone::Altitude).unit.toText(), "M");
    EXPECT_EQ(m.cell(rows::polygone::Altitude, cols::mountain::Base).toNumber(), 3.0);
    const Object& f = s.object(Kind::Polygone, flat);
    // A flat polygon's altitude unit becomes KM whatever it was, and it gets no base number.
    EXPECT_EQ(f.distance(rows::polygone::Altitude).unit.toText(), "KM");
    EXPECT_TRUE(f.cell(rows::polygone::Altitude, cols::mountain::Base).isEmpty());
    EXPECT_EQ(f.cell(rows::polygone::Texture, cols::texture::Resolution).toNumber(), 1.0);
    // Polygon 1 has no texture file, so its resolution stays empty.
    EXPECT_TRUE(s.object(Kind::Polygone, 1).cell(rows::polygone::Texture, cols::texture::Resolution).isEmpty());
    EXPECT_EQ(f.value(rows::polygone::Range).toNumber(), 20.0);
    EXPECT_EQ(f.cell(rows::polygone::Cltaxi, cols::taxiColours::Night).toText(), "11");
    EXPECT_EQ(f.value(rows::polygone::Detail).toText(), "VERYSPARSE");

    const Object& p = s.object(Kind::Piste, rwy);
    EXPECT_EQ(p.value(rows::piste::Longueur).toNumber(), 1000.0);
    // -2.5 becoming -3 shows floor rather than rounding toward zero.
    EXPECT_EQ(p.value(rows::piste::Largeur).toNumber(), -3.0);
    EXPECT_EQ(p.cell(rows::piste::SignalDebut, cols::approach::System).toText(), "NON");
    EXPECT_EQ(p.cell(rows::piste::SignalFin, cols::approach::Strobes).toText(), "0");
    EXPECT_EQ(p.value(rows::piste::IlsDebutRange).toNumber(), 10.0);
    EXPECT_EQ(p.distance(rows::piste::IlsDebutRange).unit.toText(), "NM");
    EXPECT_EQ(p.value(rows::piste::IlsFinRange).toNumber(), 25.0);
    EXPECT_EQ(p.distance(rows::piste::IlsFinRange).unit.toText(), "KM");

    const Object& r = s.object(Kind::Route, 1);
    // Route spacing defaults to value-unit pairs of 0 M for each of its three settings.
    const std::vector<std::string> spacing = {"0", "M", "0", "M", "0", "M"};
    for (int c = cols::spacing::Day; c <= cols::spacing::Last; ++c)
        EXPECT_EQ(r.cell(rows::route::Espacement, c).toText(), spacing[c - 1]);
    EXPECT_EQ(r.value(rows::route::Distance).toNumber(), 100.0);
    EXPECT_EQ(r.distance(rows::route::Range).unit.toText(), "KM");
    EXPECT_EQ(s.object(Kind::Batiment, 1).value(rows::batiment::Altitude).toText(), "0");
    EXPECT_EQ(s.object(Kind::Poly3d, 1).distance(rows::poly3d::Altitude).unit.toText(), "M");
    EXPECT_EQ(s.object(Kind::Dyn, 1).value(rows::dyn::Detail).toText(), "VERYSPARSE");
    // DYN2 is only filled while it exists.
    EXPECT_TRUE(s.record(Record::Dyn2).value(rows::dyn2::Detail).isEmpty());
    s.setExists(Record::Dyn2, true);
    FillDefaults(s, Language::English);
    EXPECT_EQ(s.record(Record::Dyn2).value(rows::dyn2::Detail).toText(), "VERYSPARSE");
}

TEST(FillDefaults, CatalogueHooksRunAroundThe3dObjectFill) {
    Scenery s;
    ClearModel(s, Language::English);
    s.addInstance(Kind::Poly3d);
    s.addInstance(Kind::Poly3d);
    std::vector<std::string> calls;
    CatalogueHooks hooks;
    // Each hook records the object number and its Detail at call time, which reveals the call
    // order.
    hooks.resolveObject = [&](Scenery& sc, int n) {
        calls.push_back("resolve " + std::to_string(n) + " " + sc.object(Kind::Poly3d, n).value(rows::poly3d::Detail).toText());
    };
    hooks.deriveShape = [&](Scenery& sc, int n) {
        calls.push_back("shape " + std::to_string(n) + " " + sc.object(Kind::Poly3d, n).value(rows::poly3d::Detail).toText());
    };
    FillDefaults(s, Language::English, &hooks);
    // resolveObject runs before the object's defaults are filled (Detail still empty) and
    // deriveShape runs after (Detail VERYSPARSE). The hooks run object by object, not in two
    // separate passes.
    const std::vector<std::string> expected = {"resolve 1 ", "shape 1 VERYSPARSE", "resolve 2 ",
                                               "shape 2 VERYSPARSE"};
    EXPECT_EQ(calls, expected);
}

// --- Creation --------------------------------------------------------------

TEST(Create, CapacityRefusals) {
    struct Case {
        Kind kind;
        int capacity;
        const char* messageEn;
    };
    const std::vector<Case> cases = {
        {Kind::Vor, 50, "Max amount VOR stations already reached."},
        {Kind::Piste, 20, "Max amount of runways already reached."},
        {Kind::Polygone, 200, "Max amount of polygones already reached."},
        {Kind::Dyn, 25, "Max amount of dynamic objects already reached."},
    };
    for (const auto& c : cases) {
        Scenery s;
        ClearModel(s, Language::English);
        // CreateObject returns the new object's number, counting from 1 up to the capacity.
        for (int i = 1; i <= c.capacity; ++i) ASSERT_EQ(CreateObject(s, c.kind, i, i), i);
        // Once the kind is full, it returns 0 and adds nothing.
        EXPECT_EQ(CreateObject(s, c.kind, 0, 0), 0);
        EXPECT_EQ(s.count(c.kind), c.capacity);
        EXPECT_STREQ(kindInfo(c.kind).fullMessageEn, c.messageEn);
    }
    // The French message is stored as UTF-8.
    EXPECT_STREQ(kindInfo(Kind::Batiment).fullMessageFr, "Le nombre maximum de b\xC3\xA2timents est atteint.");
}

TEST(Create, FuelArea) {
    Scenery s;
    ClearModel(s, Language::English);
    // A new fuel area gets the given position and a width of 100.
    ASSERT_TRUE(CreateFuel(s, 5, 6));
    EXPECT_EQ(s.record(Record::Fuel).value(rows::fuel::PosX).toText(), "5");
    EXPECT_EQ(s.record(Record::Fuel).value(rows::fuel::Largeur).toText(), "100");
    // A second area is refused, and the first keeps its position.
    EXPECT_FALSE(CreateFuel(s, 1, 1));
    EXPECT_EQ(s.record(Record::Fuel).value(rows::fuel::PosX).toText(), "5");
    EXPECT_STREQ(fuelExistsMessage(Language::English), "Only one fuel area is allowed.");
    EXPECT_STREQ(fuelExistsMessage(Language::French), "Il y a d\xC3\xA9j\xC3\xA0 une aire de carburant dans ce fichier.");
    // Once deleted, a new one can be created.
    s.setExists(Record::Fuel, false);
    // Clearing the exists flag is enough for CreateFuel to accept a new area.
    EXPECT_TRUE(CreateFuel(s, 7, 8));
    CancelNewFuel(s);
    // CancelNewFuel clears that flag again.
    EXPECT_FALSE(s.exists(Record::Fuel));
}

TEST(Create, DefaultsKeysSelectionAndCancel) {
    Scenery s;
    ClearModel(s, Language::English);
    CreateObject(s, Kind::Batiment, 1, 1);
    const int n = CreateObject(s, Kind::Piste, 120, -40);
    ASSERT_EQ(n, 1);
    const Object& p = s.object(Kind::Piste, n);
    // Every row's key text is copied from the kind table.
    for (int row = 1; row <= 41; ++row) EXPECT_EQ(p.key(row).toText(), kindInfo(Kind::Piste).keys[row]);
    EXPECT_EQ(p.value(rows::piste::PosX).toText(), "120");
    EXPECT_EQ(p.value(rows::piste::PosY).toText(), "-40");
    EXPECT_EQ(p.value(rows::piste::Longueur).toText(), "1000");
    EXPECT_EQ(p.cell(rows::piste::Id, cols::runwayId::Number).toText(), "09");
    EXPECT_EQ(p.cell(rows::piste::Type, cols::runwayType::Markings).toText(), "0000000");
    EXPECT_EQ(p.value(rows::piste::Surface).toText(), "BETON");
    EXPECT_EQ(p.value(rows::piste::OmFin).toText(), "0");
    // The ILS ranges stay empty at creation, unlike most other rows.
    EXPECT_TRUE(p.value(rows::piste::IlsDebutRange).isEmpty());

    const int d = CreateObject(s, Kind::Dyn, 0, 0);
    // A new DYN starts with five colour cells set to 00.
    for (int c = cols::colours::First; c < cols::colours::First + 5; ++c)
        EXPECT_EQ(s.object(Kind::Dyn, d).cell(rows::dyn::Couleur, c).toText(), "00");
    // A new POLY3D's type name defaults to &hangar1.
    EXPECT_EQ(s.object(Kind::Poly3d, CreateObject(s, Kind::Poly3d, 0, 0)).cell(rows::poly3d::Type, cols::objectType::Name).toText(), "&hangar1");

    // Cancel removes the new object again.
    const int before = s.count(Kind::Vor);
    const int v = CreateObject(s, Kind::Vor, 3, 4);
    // CancelNewObject takes the number that CreateObject returned.
    CancelNewObject(s, Kind::Vor, v);
    EXPECT_EQ(s.count(Kind::Vor), before);
}

TEST(Create, PolygonAndRoadPointsFollowTheViewScale) {
    Scenery s;
    ClearModel(s, Language::English);
    // Pointer at map position (100.4, 50.6), 2.5 map units per pixel.
    const int n = CreateObjectAt(s, Kind::Polygone, 100.4, 50.6, 2.5);
    ASSERT_EQ(n, 1);
    const Object& p = s.object(Kind::Polygone, n);
    // A polygon starts as three points 20 pixels apart, which is 50 map units at this scale, each
    // rounded to the nearest whole unit. For example, 50.6 + 50 = 100.6 gives 101 and 100.4 + 50 =
    // 150.4 gives 150.
    EXPECT_EQ(p.value(rows::polygone::Max).toText(), "3");
    EXPECT_EQ(p.point(1).x, 100);
    EXPECT_EQ(p.point(1).y, 101);
    EXPECT_EQ(p.point(2).x, 150);
    EXPECT_EQ(p.point(2).y, 1);
    EXPECT_EQ(p.point(3).x, 50);
    EXPECT_EQ(p.point(3).taxi, 0);
    // A road gets two points 20 pixels either side on x. -10.5 - 20 = -30.5 gives -30 and -10.5 +
    // 20 = 9.5 gives 10, so halves round up.
    const int r = CreateObjectAt(s, Kind::Route, -10.5, 0, 1.0);
    EXPECT_EQ(s.object(Kind::Route, r).point(1).x, -30);
    EXPECT_EQ(s.object(Kind::Route, r).point(2).x, 10);
    EXPECT_EQ(s.object(Kind::Route, r).value(rows::route::Max).toText(), "2");
    // Single-position objects take the whole part of the position.
    const int b = CreateObjectAt(s, Kind::Batiment, -10.5, 7.9, 1.0);
    // -10.5 gives -11: the whole part is taken toward minus infinity, unlike the rounded polygon
    // and road points.
    EXPECT_EQ(s.object(Kind::Batiment, b).value(rows::batiment::PosX).toText(), "-11");
    EXPECT_EQ(s.object(Kind::Batiment, b).value(rows::batiment::PosY).toText(), "7");
}

}  // namespace
}  // namespace brv
