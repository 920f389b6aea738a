// What a press on the map picks, and how near the pointer must be to drag
// the selection or to open its dialog.
#include <gtest/gtest.h>

#include "map/hit_test.h"
#include "map_fixture.h"
#include "model/defaults.h"
#include "support/project_fixture.h"

namespace brv {
namespace {

using test::newProject;

// Each test starts from a new project and default settings; the view maps map origin to pixel
// (500, 350) at scale 1, which matters only for pressedMapPoint and withinReach.
class Hit : public ::testing::Test {
protected:
    void SetUp() override {
        s = newProject();
        ResetSettings(set);
        v.setOrigin(500, 350);
        v.setViewScale(1.0f);
    }
    // hitTest takes map coordinates directly; the view plays no part in at().
    Selection at(std::int64_t x, std::int64_t y) const { return hitTest(s, set, {x, y}); }

    Scenery s;
    Settings set;
    ViewTransform v;
};

// Selects point p of object n: polygons keep it in polygonPoint, every other kind in routePoint.
Selection point(Kind k, int n, int p) {
    Selection sel = Selection::only(k, n);
    (k == Kind::Polygone ? sel.polygonPoint : sel.routePoint) = p;
    return sel;
}

TEST_F(Hit, EqualScoresKeepTheFirstScanned) {
    test::addRunway(s, -100, 0, 1000, 40, 90);
    test::addRunway(s, 100, 0, 1000, 40, 90);
    // Halfway between the two centres: runway 1, scanned first.
    EXPECT_EQ(at(0, 0), Selection::only(Kind::Piste, 1));
    // One unit right makes runway 2 strictly nearer, so only an exact tie falls to the first
    // scanned.
    EXPECT_EQ(at(1, 0), Selection::only(Kind::Piste, 2));
    EXPECT_EQ(at(-1, 0), Selection::only(Kind::Piste, 1));

    // A polygon point as far away as a building wins: points come first.
    test::addBuilding(s, 0, 50, 10, 10, 0);
    test::addPolygon(s, {{0, -50, 0}, {300, -300, 0}, {-300, -300, 0}});
    // Polygon point 1 at (0, -50) and the building at (0, 50) are both 50 from the press; the tie
    // goes to the point.
    EXPECT_EQ(at(0, 0), point(Kind::Polygone, 1, 1));
    // One unit nearer the building, and it wins.
    EXPECT_EQ(at(0, 1), Selection::only(Kind::Batiment, 1));
}

TEST_F(Hit, ScanOrderOfEveryKind) {
    // Every kind at the same place: the scan order decides, as each kind
    // in turn is taken away.
    const int pol = test::addPolygon(s, {{10, 10, 0}, {500, 500, 0}, {-500, 500, 0}});
    const int road = test::addRoad(s, {{10, 10, 0}, {900, 900, 0}}, 10);
    test::addBuilding(s, 10, 10, 5, 5, 0);
    test::addObject3d(s, 10, 10, "&HANGAR1", 5, 5, 0);
    test::addDyn(s, 10, 10, "CESSNA");
    test::addStartPosition(s, 10, 10, 0);
    test::addRunway(s, 10, 10, 100, 10, 0);
    test::addStation(s, Kind::Atis, 10, 10);
    test::addStation(s, Kind::Vor, 10, 10);
    test::addStation(s, Kind::Ndb, 10, 10);
    s.setExists(Record::Fuel, true);
    test::setPos(s.record(Record::Fuel), 10, 10);

    // expected[i] is what the press picks after the first i kinds in order have been emptied; the
    // eleventh step has only the fuel area left.
    const Selection expected[] = {point(Kind::Polygone, pol, 1),      point(Kind::Route, road, 1),
                                  Selection::only(Kind::Batiment, 1), Selection::only(Kind::Poly3d, 1),
                                  Selection::only(Kind::Dyn, 1),      Selection::only(Kind::Position, 1),
                                  Selection::only(Kind::Piste, 1),    Selection::only(Kind::Atis, 1),
                                  Selection::only(Kind::Vor, 1),      Selection::only(Kind::Ndb, 1),
                                  Selection::fuelArea()};
    const Kind order[] = {Kind::Polygone, Kind::Route, Kind::Batiment, Kind::Poly3d, Kind::Dyn,
                          Kind::Position, Kind::Piste, Kind::Atis,     Kind::Vor,    Kind::Ndb};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(at(12, 9), expected[i]) << "step " << i;
        // Clearing stops once order runs out, after the fuel area check.
        if (i < std::size(order)) s.setTable(order[i], {});
    }
    s.setExists(Record::Fuel, false);
    // With the fuel record gone nothing remains to pick.
    EXPECT_TRUE(at(12, 9).empty());
}

TEST_F(Hit, DisplayOptionsHideTheirKinds) {
    test::addPolygon(s, {{0, 0, 0}, {500, 500, 0}, {-500, 500, 0}});
    test::addRoad(s, {{0, 5, 0}, {900, 900, 0}}, 0);
    test::addStation(s, Kind::Vor, 0, 10);
    test::addBuilding(s, 0, 30, 5, 5, 0);

    EXPECT_EQ(at(0, 0), point(Kind::Polygone, 1, 1));
    // Each option turned off hides its kind, so the next in scan order wins: polygon, then road,
    // then station, then building.
    setDisplayOption(set, DisplayOption::ShowPolygons, false);
    EXPECT_EQ(at(0, 0), point(Kind::Route, 1, 1));
    setDisplayOption(set, DisplayOption::ShowRoads, false);
    EXPECT_EQ(at(0, 0), Selection::only(Kind::Vor, 1));
    setDisplayOption(set, DisplayOption::ShowStations, false);
    EXPECT_EQ(at(0, 0), Selection::only(Kind::Batiment, 1));
}

TEST_F(Hit, NoDistanceLimitBelowTheFirstBestScore) {
    test::addBuilding(s, 400000, 500000, 5, 5, 0);
    // The score here is the sum of both offsets: 499 999 across plus 500 000 up gives 999 999.
    EXPECT_EQ(at(-99999, 0), Selection::only(Kind::Batiment, 1));  // score 999 999
    EXPECT_TRUE(at(-100000, 0).empty());                              // score 1 000 000
    // Only the points within -MAX count.
    const int pol = test::addPolygon(s, {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}});
    // Point 4, written past the polygon's three points, lies exactly at the press, yet point 1 at
    // (1, 1) is picked, so point 4 is never scanned.
    s.object(Kind::Polygone, pol).point(4) = {-100000, 0, 0};
    EXPECT_EQ(at(-100000, 0), point(Kind::Polygone, pol, 1));
}

TEST_F(Hit, PressedPointRoundsHalvesToEven) {
    v.setViewScale(0.5f);
    // (501 - 500) * 0.5 = 0.5 -> 0; (503 - 500) * 0.5 = 1.5 -> 2.
    EXPECT_EQ(pressedMapPoint(v, 501, 350), (MapPoint{0, 0}));
    // Pixel y grows downward: 347 is three pixels above the origin and maps to 1.5, rounded to +2.
    EXPECT_EQ(pressedMapPoint(v, 503, 347), (MapPoint{2, 2}));
    // The floor of the other transforms gives 1 there.
    EXPECT_EQ(v.toMap(503, 347), (MapPoint{1, 1}));
}

// what names the selected item, dx the pointer's pixel offset right of the origin, reach which
// tolerance applies, and within the expected answer.
struct ReachCase {
    const char* what;
    int dx;
    Reach reach;
    bool within;
};

class Reaches : public Hit, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reaches, ToleranceOfEachItem) {
    const ReachCase& c = GetParam();
    test::addPolygon(s, {{0, 0, 0}, {100, 100, 0}, {-100, 100, 0}});
    test::addBuilding(s, 0, 0, 10, 10, 0);
    test::addRunway(s, 0, 0, 1000, 60, 0);  // 60 m at view scale 2: 15 pixels half width
    // At scale 2 every item, placed at the map origin, sits at pixel (500, 350), so dx alone is
    // the distance.
    v.setViewScale(2.0f);
    Selection sel;
    const std::string what = c.what;
    if (what == "point") sel = point(Kind::Polygone, 1, 1);
    if (what == "building") sel = Selection::only(Kind::Batiment, 1);
    if (what == "runway") sel = Selection::only(Kind::Piste, 1);
    const PixelPoint pointer{500 + c.dx, 350};
    EXPECT_EQ(withinReach(s, v, sel, pointer, c.reach), c.within) << what << " at " << c.dx;
}

// Each pair brackets one limit: a point within 8 pixels for both reaches, a building within 29 for
// a drag but 28 for a double click, a runway within its 15-pixel half width for both.
INSTANTIATE_TEST_SUITE_P(
    Map, Reaches,
    ::testing::Values(ReachCase{"point", 8, Reach::Drag, true}, ReachCase{"point", 9, Reach::Drag, false},
                      ReachCase{"point", 8, Reach::DoubleClick, true},
                      ReachCase{"point", 9, Reach::DoubleClick, false},
                      ReachCase{"building", 29, Reach::Drag, true}, ReachCase{"building", 30, Reach::Drag, false},
                      ReachCase{"building", 28, Reach::DoubleClick, true},
                      ReachCase{"building", 29, Reach::DoubleClick, false},
                      ReachCase{"runway", 15, Reach::Drag, true}, ReachCase{"runway", 16, Reach::Drag, false},
                      ReachCase{"runway", 15, Reach::DoubleClick, true},
                      ReachCase{"runway", 16, Reach::DoubleClick, false}));

TEST_F(Hit, DistanceIsRoundedEuclidean) {
    EXPECT_EQ(pixelDistance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(pixelDistance({0, 0}, {6, 6}), 8);   // 8.49
    EXPECT_EQ(pixelDistance({0, 0}, {21, 20}), 29);  // 29.0
    EXPECT_EQ(pixelDistance({0, 0}, {21, 21}), 30);  // 29.7
    // Nothing selected, nothing to reach.
    EXPECT_FALSE(withinReach(s, v, Selection{}, {500, 350}, Reach::Drag));
}

}  // namespace
}  // namespace brv
