// What the map's editing commands do to the model: points, rotation,
// deletion with its renumbering, the edit buttons and the texts.
#include <gtest/gtest.h>

#include "map/map_edits.h"
#include "map/selection_label.h"
#include "map_fixture.h"
#include "model/defaults.h"
#include "model/rows.h"
#include "support/project_fixture.h"

namespace brv {
namespace {

using test::newProject;

// Selects point p of object n: polygons keep it in polygonPoint, every other kind in routePoint.
Selection point(Kind k, int n, int p) {
    Selection sel = Selection::only(k, n);
    (k == Kind::Polygone ? sel.polygonPoint : sel.routePoint) = p;
    return sel;
}

// Each test starts from a new project and default settings; pol(n) reads polygon n of the current
// table.
class Edits : public ::testing::Test {
protected:
    void SetUp() override {
        s = newProject();
        ResetSettings(set);
    }
    const Object& pol(int n) const { return s.object(Kind::Polygone, n); }
    Scenery s;
    Settings set;
};

TEST_F(Edits, InsertAfterTheLastPointBecomesPointOne) {
    // Points are {x, y, taxi flag}, numbered from 1.
    const int n = test::addPolygon(s, {{0, 0, 1}, {10, 0, 0}, {21, 7, 1}});
    Selection sel = point(Kind::Polygone, n, 3);
    // After the last point the new point goes on the closing edge as point 1, the old points shift
    // up one, and the selection follows the new point.
    ASSERT_TRUE(insertPoint(s, sel));
    EXPECT_EQ(pointCount(pol(n), Kind::Polygone), 4);
    EXPECT_EQ(sel.polygonPoint, 1);
    // Halfway between old points 3 and 1, halves to even: (10.5, 3.5) -> (10, 4).
    EXPECT_EQ(pol(n).point(1), (Point{10, 4, 1}));  // both neighbours flagged
    EXPECT_EQ(pol(n).point(2), (Point{0, 0, 1}));
    EXPECT_EQ(pol(n).point(4), (Point{21, 7, 1}));
}

TEST_F(Edits, InsertBetweenTwoPoints) {
    struct Case {
        int before, after, flag;
    } cases[] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        // Emptying the table each round keeps the polygon number and point numbers the same for
        // every case.
        s.setTable(Kind::Polygone, {});
        const int n = test::addPolygon(s, {{0, 0, 0}, {10, 10, c.before}, {20, 30, c.after}, {0, 40, 0}});
        Selection sel = point(Kind::Polygone, n, 2);
        ASSERT_TRUE(insertPoint(s, sel));
        EXPECT_EQ(sel.polygonPoint, 3);
        // The midpoint of (10, 10) and (20, 30) is exact, so no rounding comes in here.
        EXPECT_EQ(pol(n).point(3), (Point{15, 20, c.flag})) << c.before << c.after;
        EXPECT_EQ(pol(n).point(4), (Point{20, 30, c.after}));
        EXPECT_EQ(pol(n).point(5), (Point{0, 40, 0}));
    }
}

TEST_F(Edits, InsertStopsAtTwoHundredPoints) {
    const int n = test::addRoad(s, {{0, 0, 0}, {10, 0, 0}}, 0);
    // The road has only two points, yet setting its Max row to 200 makes insertPoint refuse, so
    // the limit is read from that row.
    s.object(Kind::Route, n).value(rows::route::Max) = Cell(200.0);
    const Object before = s.object(Kind::Route, n);
    Selection sel = point(Kind::Route, n, 1);
    EXPECT_FALSE(insertPoint(s, sel));
    // Comparing with the copy shows a refused insert leaves the whole object as it was.
    EXPECT_EQ(s.object(Kind::Route, n), before);
    // Nothing selected: nothing to insert after.
    Selection none;
    EXPECT_FALSE(insertPoint(s, none));
}

TEST_F(Edits, StepPointWrapsBothWays) {
    const int road = test::addRoad(s, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, 5);
    // Stepping past the last point wraps to 1, and stepping back from 1 wraps to the last.
    EXPECT_EQ(stepPoint(s, point(Kind::Route, road, 3), +1), point(Kind::Route, road, 1));
    EXPECT_EQ(stepPoint(s, point(Kind::Route, road, 1), -1), point(Kind::Route, road, 3));
    EXPECT_EQ(stepPoint(s, point(Kind::Route, road, 2), +1), point(Kind::Route, road, 3));
    // An object selection is left as it is.
    test::addBuilding(s, 0, 0, 5, 5, 0);
    EXPECT_EQ(stepPoint(s, Selection::only(Kind::Batiment, 1), +1), Selection::only(Kind::Batiment, 1));
}

TEST_F(Edits, TaxiLineTogglesTheNextPointsFlag) {
    const int n = test::addPolygon(s, {{0, 0, 0}, {10, 0, 1}, {0, 10, 0}});
    // The flag changed is the one on the point after the selected one: point 1 toggles point 2
    // from 1 to 0.
    ASSERT_TRUE(toggleTaxiLine(s, point(Kind::Polygone, n, 1)));
    EXPECT_EQ(pol(n).point(2).taxi, 0);
    ASSERT_TRUE(toggleTaxiLine(s, point(Kind::Polygone, n, 3)));  // the closing edge ends at point 1
    EXPECT_EQ(pol(n).point(1).taxi, 1);
    const int road = test::addRoad(s, {{0, 0, 0}, {10, 0, 0}}, 0);
    // Roads have no taxi line, so the call fails.
    EXPECT_FALSE(toggleTaxiLine(s, point(Kind::Route, road, 1)));
}

TEST_F(Edits, RotationStopsAtZeroAnd359) {
    struct Case {
        double heading;
        int step;
        double after;
    } cases[] = {{359, +1, 359}, {358, +1, 359}, {0, -1, 0}, {1, -1, 0}, {358.5, +1, 359.5}, {0.5, -1, -0.5}};
    for (const Case& c : cases) {
        s.setTable(Kind::Batiment, {});
        test::addBuilding(s, 0, 0, 5, 5, c.heading);
        const bool turned = rotateSelection(s, Selection::only(Kind::Batiment, 1), c.step);
        // turned is true exactly when the heading changed.
        EXPECT_EQ(turned, c.after != c.heading) << c.heading;
        EXPECT_EQ(s.object(Kind::Batiment, 1).value(rows::batiment::Orientation).toNumber(), c.after);
    }
    // Start positions turn by -CAP; runways and stations do not turn.
    test::addStartPosition(s, 0, 0, 90);
    EXPECT_TRUE(rotateSelection(s, Selection::only(Kind::Position, 1), +1));
    EXPECT_EQ(s.object(Kind::Position, 1).value(rows::position::Cap).toNumber(), 91);
    test::addRunway(s, 0, 0, 1000, 30, 90);
    // Runways do not turn, and the call reports it.
    EXPECT_FALSE(rotateSelection(s, Selection::only(Kind::Piste, 1), +1));
}

TEST_F(Edits, DeletingPolygonTwoFixesBaseReferences) {
    // Polygon i + 1 starts at x = i, so a first point's x tells which former polygon holds a
    // number.
    for (int i = 0; i < 4; ++i) test::addPolygon(s, {{i, 0, 0}, {i, 10, 0}, {i + 5, 5, 0}});
    // Polygon 1 takes its base from polygon 2, polygon 4 from polygon 3.
    s.object(Kind::Polygone, 1).cell(rows::polygone::Altitude, cols::mountain::Base) = Cell(2.0);
    s.object(Kind::Polygone, 4).cell(rows::polygone::Altitude, cols::mountain::Base) = Cell(3.0);
    const Selection sel = point(Kind::Polygone, 2, 3);
    ASSERT_EQ(deletionOf(s, sel), Deletion::WholeObject);
    EXPECT_EQ(askDelText(s, sel, Language::English), QStringLiteral("Remove polygon 2 ?"));
    EXPECT_EQ(askDelText(s, sel, Language::French), QStringLiteral("Supprimer le polygone 2 ?"));
    // Deleting polygon 2 clears polygon 1's reference to it, while polygon 4, renumbered 3, has
    // its reference to 3 moved to 2; a whole-object delete leaves nothing selected.
    EXPECT_TRUE(deleteSelection(s, sel).empty());
    ASSERT_EQ(s.count(Kind::Polygone), 3);
    EXPECT_TRUE(pol(1).cell(rows::polygone::Altitude, cols::mountain::Base).isEmpty());
    EXPECT_EQ(pol(3).cell(rows::polygone::Altitude, cols::mountain::Base).toNumber(), 2);
    EXPECT_EQ(pol(3).point(1).x, 3);  // the former polygon 4
}

TEST_F(Edits, DeletingAPointOfALargerPolygonOrRoad) {
    const int n = test::addPolygon(s, {{0, 0, 0}, {10, 0, 1}, {10, 10, 0}, {0, 10, 1}});
    Selection sel = point(Kind::Polygone, n, 2);
    ASSERT_EQ(deletionOf(s, sel), Deletion::Point);
    // The selection moves to the point before the deleted one, and later points shift down one.
    EXPECT_EQ(deleteSelection(s, sel), point(Kind::Polygone, n, 1));
    EXPECT_EQ(pointCount(pol(n), Kind::Polygone), 3);
    EXPECT_EQ(pol(n).point(2), (Point{10, 10, 0}));
    EXPECT_EQ(pol(n).point(3), (Point{0, 10, 1}));
    // Three points left: the next deletion takes the whole polygon.
    EXPECT_EQ(deletionOf(s, point(Kind::Polygone, n, 1)), Deletion::WholeObject);

    // Point 1 of a road: the selection goes to the new last point.
    const int road = test::addRoad(s, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, 8);
    // With three points the road loses one and the selection wraps to its new last point, 2; left
    // with two, the road goes whole next time, while a polygon still gave up a point at four.
    EXPECT_EQ(deleteSelection(s, point(Kind::Route, road, 1)), point(Kind::Route, road, 2));
    EXPECT_EQ(s.object(Kind::Route, road).point(1).x, 10);
    EXPECT_EQ(deletionOf(s, point(Kind::Route, road, 1)), Deletion::WholeObject);
}

TEST_F(Edits, DeletingRunwayOneClearsDyn2) {
    for (int i = 0; i < 3; ++i) test::addRunway(s, i * 100, 0, 1000, 30, 90);
    // A mark on runway 3 shows where it lands after the renumbering.
    s.object(Kind::Piste, 3).cell(rows::piste::PapiDebut, cols::glideLights::Kind) = Cell("1");
    // Deleting runway 2 keeps the Dyn2 record; only deleting runway 1 clears it.
    s.setExists(Record::Dyn2, true);
    deleteSelection(s, Selection::only(Kind::Piste, 2));
    EXPECT_TRUE(s.exists(Record::Dyn2));
    EXPECT_EQ(s.object(Kind::Piste, 2).cell(rows::piste::PapiDebut, cols::glideLights::Kind).toText(), "1");  // the former runway 3
    deleteSelection(s, Selection::only(Kind::Piste, 1));
    EXPECT_FALSE(s.exists(Record::Dyn2));
    EXPECT_EQ(s.count(Kind::Piste), 1);
}

TEST_F(Edits, ConfirmationTexts) {
    // The texts show which width makes which: 10 gives a road, 0 a line.
    const int road = test::addRoad(s, {{0, 0, 0}, {10, 0, 0}}, 10);
    const int line = test::addRoad(s, {{0, 0, 0}, {10, 0, 0}}, 0);
    test::addBuilding(s, 0, 0, 5, 5, 0);
    test::addObject3d(s, 0, 0, "&HANGAR1", 5, 5, 0);
    test::addDyn(s, 0, 0, "CESSNA");
    test::addStartPosition(s, 0, 0, 0);
    test::addRunway(s, 0, 0, 100, 10, 0);
    test::addStation(s, Kind::Atis, 0, 0);
    test::addStation(s, Kind::Vor, 0, 0);
    test::addStation(s, Kind::Ndb, 0, 0);
    s.setExists(Record::Fuel, true);
    struct Case {
        Selection sel;
        const char* en;
        const char* fr;
    } cases[] = {
        {point(Kind::Route, road, 1), "Remove road 1 ?", "Supprimer route 1 ?"},
        {point(Kind::Route, line, 2), "Remove line 2 ?", "Supprimer ligne 2 ?"},
        {Selection::only(Kind::Batiment, 1), "Remove building 1 ?", "Supprimer b\xc3\xa2timent 1 ?"},
        {Selection::only(Kind::Poly3d, 1), "Remove poly3d 1 ?", "Supprimer poly3d 1 ?"},
        {Selection::only(Kind::Dyn, 1), "Remove dynamic 1 ?", "Supprimer objet dynamique 1 ?"},
        {Selection::only(Kind::Position, 1), "Remove initial location 1 ?",
         "Supprimer Position de d\xc3\xa9part 1 ?"},
        {Selection::only(Kind::Piste, 1), "Remove runway 1 ?", "Supprimer piste 1 ?"},
        {Selection::only(Kind::Atis, 1), "Remove Atis 1 ?", "Supprimer Atis 1 ?"},
        {Selection::only(Kind::Vor, 1), "Remove Vor 1 ?", "Supprimer Vor 1 ?"},
        {Selection::only(Kind::Ndb, 1), "Remove Ndb 1 ?", "Supprimer Ndb 1 ?"},
        {Selection::fuelArea(), "Remove fuel area ?", "Supprimer l'aire de carburant ?"},
    };
    // Both roads have two points, so no selection here is a point deletion.
    for (const Case& c : cases) {
        EXPECT_EQ(askDelText(s, c.sel, Language::English), QString::fromUtf8(c.en));
        EXPECT_EQ(askDelText(s, c.sel, Language::French), QString::fromUtf8(c.fr));
        EXPECT_NE(deletionOf(s, c.sel), Deletion::Point) << c.en;
    }
    // An empty selection has nothing to delete.
    EXPECT_EQ(deletionOf(s, Selection{}), Deletion::None);
}

TEST_F(Edits, EditButtonsBySelection) {
    struct Case {
        Selection sel;
        EditButtons buttons;
    } cases[] = {
        {point(Kind::Polygone, 1, 1), {false, true, true, true}},
        {point(Kind::Route, 1, 1), {false, true, false, true}},
        {Selection::only(Kind::Batiment, 1), {true, true, false, false}},
        {Selection::only(Kind::Position, 2), {true, true, false, false}},
        {Selection::only(Kind::Piste, 1), {false, true, false, false}},
        {Selection::fuelArea(), {false, true, false, false}},
        {Selection::only(Kind::Ndb, 1), {false, true, false, false}},
        {Selection{}, {false, false, false, false}},
    };
    // The second flag is set for every non-empty selection, the fourth only for polygon and road
    // points.
    for (const Case& c : cases) EXPECT_EQ(editButtonsFor(c.sel), c.buttons);
}

TEST_F(Edits, MovesKeepWholeCellsWhole) {
    test::addBuilding(s, 10, 20, 5, 5, 0);
    Object& b = s.object(Kind::Batiment, 1);
    // PosX is rewritten as a whole-number cell so the move can be checked to keep it whole.
    b.value(rows::batiment::PosX) = Cell(std::int64_t{10});
    // A move of (-1, +5) takes (10, 20) to (9, 25).
    ASSERT_TRUE(moveSelectionBy(s, Selection::only(Kind::Batiment, 1), -1, 5));
    EXPECT_TRUE(b.value(rows::batiment::PosX).isWhole());
    EXPECT_EQ(b.value(rows::batiment::PosX).toNumber(), 9);
    EXPECT_EQ(b.value(rows::batiment::PosY).toNumber(), 25);
    // The fuel area follows a drag but not an Alt press.
    s.setExists(Record::Fuel, true);
    test::setPos(s.record(Record::Fuel), 1, 2);
    EXPECT_FALSE(placeSelectionAt(s, Selection::fuelArea(), {50, 60}, false));
    // Only with the last argument true does the fuel record move, here to (50, 60).
    EXPECT_TRUE(placeSelectionAt(s, Selection::fuelArea(), {50, 60}, true));
    EXPECT_EQ(s.record(Record::Fuel).value(rows::fuel::PosX).toNumber(), 50);
    // Nothing selected, nothing moves.
    EXPECT_FALSE(moveSelectionBy(s, Selection{}, 1, 1));
}

// --- the selection label ------------------------------------------------

TEST_F(Edits, SelectionLabelInBothLanguages) {
    const int pol = test::addPolygon(s, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
    s.object(Kind::Polygone, pol).value(rows::polygone::Comment) = Cell("apron");
    const int line3d = test::addRoad(s, {{0, 0, 0}, {10, 0, 0}}, 0);
    s.object(Kind::Route, line3d).cell(rows::route::Poly3d, cols::lineObject::Name) = Cell("&LAMPAD1");
    // Three identical buildings at heading 45; the label names building 3.
    for (int i = 0; i < 3; ++i) test::addBuilding(s, 0, 0, 5, 5, 45);
    // The type is lower case, as the lookup expects; the @ path gets no name from the lookup and
    // shows as written.
    test::addObject3d(s, 0, 0, "&hangar1", 5, 5, -12);
    test::addObject3d(s, 0, 0, "@c:\\api\\shed.api", 5, 5, 0);
    test::addDyn(s, 0, 0, "LEARJET", 270);
    // A heading of 0.5 prints without its leading zero, as ".5".
    test::addStartPosition(s, 0, 0, 0.5);
    test::addRunway(s, 0, 0, 100, 10, 123);
    test::addStation(s, Kind::Ndb, 0, 0);
    s.object(Kind::Ndb, 1).value(rows::ndb::Frequence) = Cell(344.5);
    s.setExists(Record::Fuel, true);
    // Only "&hangar1" has a display name; an empty answer leaves the label with the type itself.
    const ObjectNameLookup names = [](const std::string& type) {
        return type == "&hangar1" ? std::string("&Hangar big") : std::string();
    };
    struct Case {
        Selection sel;
        const char* en;
        const char* fr;
    } cases[] = {
        {point(Kind::Polygone, pol, 2), " Polygon 1 pt 2 : apron", " Polygone 1 pt 2 : apron"},
        {point(Kind::Route, line3d, 1), " 3D objects line 1 pt 1 : ", " Ligne d'objets 3D 1 pt 1 : "},
        {Selection::only(Kind::Batiment, 3), " Building 3, Heading  45 deg", " B\xc3\xa2timent 3, Orientation  45 deg"},
        {Selection::only(Kind::Poly3d, 1), " Poly3d 1 (&Hangar big), Heading -12 deg",
         " Poly3d 1 (&Hangar big), Orientation -12 deg"},
        {Selection::only(Kind::Poly3d, 2), " Poly3d 2 (@c:\\api\\shed.api), Heading  0 deg",
         " Poly3d 2 (@c:\\api\\shed.api), Orientation  0 deg"},
        {Selection::only(Kind::Dyn, 1), " Dyn 1 (LEARJET), Heading  270 deg", " Dyn 1 (LEARJET), Orientation  270 deg"},
        {Selection::only(Kind::Position, 1), " Initial location 1 , Heading  .5 deg",
         " Position de d\xc3\xa9part 1 , Orientation  .5 deg"},
        {Selection::only(Kind::Piste, 1), " Runway 1, Heading  123 deg", " Piste 1, Orientation  123 deg"},
        {Selection::only(Kind::Ndb, 1), " Ndb 1, Freq 344.5 Khz", " Ndb 1, Freq 344.5 Khz"},
        {Selection::fuelArea(), " Fuel area", " Aire carburant"},
        {Selection{}, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selectionLabelText(s, c.sel, set, Language::English, names), QString::fromUtf8(c.en));
        EXPECT_EQ(selectionLabelText(s, c.sel, set, Language::French, names), QString::fromUtf8(c.fr));
    }
    // Roads and plain lines; a hidden station has no label.
    const int road = test::addRoad(s, {{0, 0, 0}, {10, 0, 0}}, 6);
    const int line = test::addRoad(s, {{0, 0, 0}, {10, 0, 0}}, 0);
    // The label is read without a name lookup.
    EXPECT_EQ(selectionLabelText(s, point(Kind::Route, road, 2), set, Language::French), QStringLiteral(" Route 2 pt 2 : "));
    EXPECT_EQ(selectionLabelText(s, point(Kind::Route, line, 1), set, Language::English), QStringLiteral(" Line 3 pt 1 : "));
    setDisplayOption(set, DisplayOption::ShowStations, false);
    // With stations hidden the label is empty.
    EXPECT_TRUE(selectionLabelText(s, Selection::only(Kind::Ndb, 1), set, Language::English).isEmpty());
}

}  // namespace
}  // namespace brv
