/*
 * Tests ViewTransform on its own: how GraphCalcEchelle and GraphInit fit the view scale to the
 * extents that fitExtents measures around the reference point, and how zoom, panning, scroll bars
 * and recentring move the pixel origin. They also cover conversion between map and pixel
 * coordinates and the status labels and grid lines built from it. Each test makes its own model
 * with newProject and its own transform, so no state passes between tests. With a 1000 × 700
 * client area the centre is (490, 340), which matches (1000 − 20) / 2 and (700 − 20) / 2, and most
 * expected origins below are offsets from it.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "model/rows.h"
#include "map/status_text.h"
#include "map/view_transform.h"
#include "map_fixture.h"
#include "model/defaults.h"
#include "support/project_fixture.h"

namespace brv {
namespace {

using test::newProject;

// --- the fit -------------------------------------------------------------

TEST(Fit, EmptyProjectFitsToOne) {
    // A new project has nothing to take in, and the fit then yields a scale of exactly 1.
    Scenery s = newProject();
    ViewTransform v;
    v.setClientSize(1000, 700);
    v.GraphCalcEchelle(s, false);
    EXPECT_FLOAT_EQ(v.viewScale(), 1.0f);
}

// The scale is the extent over the distance from the centre to the edge, plus a quarter: 1000 /
// 490 × 1.25 ≈ 2.551 map units per pixel.
TEST(Fit, SinglePolygonPoint) {
    Scenery s = newProject();
    test::addPolygon(s, {{1000, 0, 0}});
    ViewTransform v;
    v.setClientSize(1000, 700);
    EXPECT_EQ(v.centreX(), 490);
    EXPECT_EQ(v.centreY(), 340);
    v.GraphCalcEchelle(s, false);
    EXPECT_NEAR(v.viewScale(), 1000.0 / 490 * 1.25, 1e-4);
    EXPECT_NEAR(v.viewScale(), 2.551, 1e-3);
}

TEST(Fit, TallExtentUsesTheVerticalCentre) {
    Scenery s = newProject();
    test::addPolygon(s, {{10, 0, 0}, {0, -680, 0}});
    ViewTransform v;
    v.setClientSize(1000, 700);
    v.GraphCalcEchelle(s, false);
    // The extents are 10 across and 680 down. 680 / 340 × 1.25 = 2.5 outweighs 10 / 490 × 1.25, so
    // the larger of the two ratios sets the scale.
    EXPECT_NEAR(v.viewScale(), 680.0 / 340 * 1.25, 1e-4);
}

TEST(Fit, RunwayCornersIncludeTheMargin) {
    Scenery s = newProject();
    test::addRunway(s, 0, 0, 1000, 50, 90);
    const FitExtents e = ViewTransform::fitExtents(s, false);
    // A 1000 × 50 runway on heading 90 reaches 650 east-west, 150 beyond its half length of 500,
    // and 25 north-south, half its width.
    EXPECT_EQ(e.ex, 650);
    EXPECT_EQ(e.ey, 25);
}

TEST(Fit, RunwayStopwaysAndMagneticVariation) {
    Scenery s = newProject();
    const int n = test::addRunway(s, 0, 0, 1000, 50, 100);
    s.magVar = 10;  // true heading 90
    s.object(Kind::Piste, n).distance(rows::piste::SeuilDebut, cols::threshold::Stopway).value = Cell(100.0);
    s.object(Kind::Piste, n).distance(rows::piste::SeuilDebut, cols::threshold::Stopway).unit = Cell("M");
    const FitExtents e = ViewTransform::fitExtents(s, false);
    // Heading 100 less a variation of 10 lays the runway east-west again, so ey stays at half the
    // width, and the 100 m stopway at the start end lifts ex from 650 to 700.
    EXPECT_EQ(e.ex, 700);
    EXPECT_EQ(e.ey, 25);
}

TEST(Fit, RunwayAidsCountOnlyWithStationsShown) {
    Scenery s = newProject();
    const int n = test::addRunway(s, 0, 0, 1000, 50, 90);
    Object& r = s.object(Kind::Piste, n);
    r.value(rows::piste::ImDebut + 5) = Cell(2000.0);  // outer marker of the opposite end
    r.distance(rows::piste::ImDebut + 5).unit = Cell("M");
    // The outer marker reaches 500 + 2000 = 2500 from the reference point, but only when the
    // second argument asks for stations to be counted.
    EXPECT_EQ(ViewTransform::fitExtents(s, false).ex, 650);
    EXPECT_EQ(ViewTransform::fitExtents(s, true).ex, 2500);

    r.cell(rows::piste::IlsDebut, cols::ils::Frequency) = Cell(110.1);
    r.value(rows::piste::IlsDebutRange) = Cell(10.0);
    r.distance(rows::piste::IlsDebutRange).unit = Cell("KM");
    const FitExtents e = ViewTransform::fitExtents(s, true);
    // The feather of the start end reaches 10.5 km west, 1.5 degrees wide.
    EXPECT_EQ(e.ex, 10496);
    // The edge of the feather, 10.5 km out at 1.5 degrees from the axis, lies 10500 × cos 1.5° ≈
    // 10496 east-west and 10500 × sin 1.5° ≈ 275 north-south.
    EXPECT_EQ(e.ey, 275);
}

TEST(Fit, EveryPositionKind) {
    Scenery s = newProject();
    test::addBuilding(s, 0, 0, 100, 40, 90);  // lies east-west: 50 x 20
    test::addDyn(s, -300, 7, "CESSNA");
    // The dynamic object at x −300 sets ex by its distance, while its y of 7 stays inside the
    // building's half depth of 20.
    EXPECT_EQ(ViewTransform::fitExtents(s, false).ex, 300);
    EXPECT_EQ(ViewTransform::fitExtents(s, false).ey, 20);

    const int a = s.addInstance(Kind::Atis);
    s.object(Kind::Atis, a).value(rows::PosX) = Cell(5.0);
    s.object(Kind::Atis, a).value(rows::PosY) = Cell(-900.0);
    // The ATIS, like the radio stations, counts only when stations are included.
    EXPECT_EQ(ViewTransform::fitExtents(s, false).ey, 20);
    EXPECT_EQ(ViewTransform::fitExtents(s, true).ey, 900);

    // Start positions and the fuel area do not count.
    test::addStartPosition(s, 5000, 5000, 0);
    // Both objects lie far beyond everything else, so an ex of 300 shows they were passed over.
    s.setExists(Record::Fuel, true);
    s.record(Record::Fuel).value(rows::PosX) = Cell(6000.0);
    EXPECT_EQ(ViewTransform::fitExtents(s, true).ex, 300);
}

TEST(Fit, StationGivenByBearingAndDistance) {
    Scenery s = newProject();
    const int v = s.addInstance(Kind::Vor);
    s.object(Kind::Vor, v).value(rows::station::Angle) = Cell(90.0);
    s.object(Kind::Vor, v).value(rows::station::Distance) = Cell(2.0);
    s.object(Kind::Vor, v).distance(rows::station::Distance).unit = Cell("KM");
    const FitExtents e = ViewTransform::fitExtents(s, true);
    // Bearing 90 and 2 km put the VOR due east of the reference point, 2000 m out, with no
    // north-south reach.
    EXPECT_EQ(e.ex, 2000);
    EXPECT_EQ(e.ey, 0);
}

TEST(Fit, MacroOutlinePointsAtTheirDrawnPlace) {
    Scenery s = newProject();
    const int n = test::addObject3d(s, 100, 0, "@c:\\obj.api", 20, 20, 0);
    s.object(Kind::Poly3d, n).cell(rows::poly3d::Type, cols::objectType::Slot) = Cell(1.0);
    s.object(Kind::Poly3d, n).value(rows::poly3d::Taille) = Cell(2.0);
    MacroOutline outline;
    outline.x[1] = 50;
    outline.z[1] = 30;
    outline.x[2] = 7;  // Z of 0: not counted
    outline.outline = std::string{char(1), char(2)};
    const OutlineLookup lookup = [&](int slot) { return slot == 1 ? &outline : nullptr; };
    // The lookup returns an outline for slot 1 only. Its points are multiplied by Taille 2 and
    // offset by the object's position, so outline point 1 at z 30 gives ey 60.
    const FitExtents e = ViewTransform::fitExtents(s, false, lookup);
    EXPECT_EQ(e.ex, 200);  // 100 + 2 x 50
    EXPECT_EQ(e.ey, 60);
    // Without its outline the object counts as its rectangle.
    EXPECT_EQ(ViewTransform::fitExtents(s, false).ex, 110);
}

TEST(Fit, GraphInitResetsTheView) {
    Scenery s = newProject();
    test::addPolygon(s, {{1000, 0, 0}});
    Settings set;
    ResetSettings(set);
    ViewTransform v;
    v.setClientSize(1000, 700);
    v.setOrigin(5, 5);
    v.setViewScale(40);
    // GraphInit discards the origin and scale set before it: the origin goes back to the centre,
    // the scale to the fitted value, and both scroll bars to their middle value 50.
    v.GraphInit(s, set);
    EXPECT_EQ(v.originX(), 490);
    EXPECT_EQ(v.originY(), 340);
    EXPECT_NEAR(v.viewScale(), 2.551, 1e-3);
    EXPECT_EQ(v.hScrollValue(), 50);
    EXPECT_EQ(v.vScrollValue(), 50);
}

// --- zoom, centre, pan ------------------------------------------------------

struct ZoomCase {
    // These are the scale before the step, whether the step zooms in (divide by 1.5) or out
    // (multiply by 1.5), and whether the transform must accept it.
    float scale;
    bool zoomIn;
    bool accepted;
};

class ZoomLimits : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomLimits, RefusedBeyondTheLimits) {
    const ZoomCase c = GetParam();
    ViewTransform v;
    v.setClientSize(1000, 700);
    v.setOrigin(100, 200);
    v.setViewScale(c.scale);
    const bool done = c.zoomIn ? v.zoomIn() : v.zoomOut();
    EXPECT_EQ(done, c.accepted);
    // A refused zoom changes neither the scale nor the origin.
    if (!c.accepted) {
        EXPECT_FLOAT_EQ(v.viewScale(), c.scale);
        EXPECT_EQ(v.originX(), 100);
        EXPECT_EQ(v.originY(), 200);
    } else {
        EXPECT_FLOAT_EQ(v.viewScale(), c.zoomIn ? c.scale / 1.5f : c.scale * 1.5f);
    }
}

// Each pair straddles a limit. 0.14 / 1.5 ≈ 0.093 is refused but 0.16 / 1.5 ≈ 0.107 is accepted;
// 666.7 × 1.5 ≈ 1000.05 is refused but 666 × 1.5 = 999 is accepted.
INSTANTIATE_TEST_SUITE_P(Map, ZoomLimits,
                         ::testing::Values(ZoomCase{0.14f, true, false}, ZoomCase{0.16f, true, true},
                                           ZoomCase{666.7f, false, false}, ZoomCase{666.0f, false, true}));

TEST(Zoom, KeepsTheMapPointUnderTheCentre) {
    ViewTransform v;
    v.setClientSize(1000, 700);
    v.setOrigin(200, 100);
    v.setViewScale(3);
    const MapPoint before = v.toMap(v.centreX(), v.centreY());
    ASSERT_TRUE(v.zoomIn());
    // (490 - 200) * 1.5 = 435 pixels left of the centre.
    EXPECT_EQ(v.originX(), 490 - 435);
    // Vertically (340 − 100) × 1.5 = 360, so the origin lands at 340 − 360 = −20.
    EXPECT_EQ(v.originY(), 340 - 360);
    ASSERT_TRUE(v.zoomOut());
    const MapPoint after = v.toMap(v.centreX(), v.centreY());
    // Zooming in and back out rounds the origin twice, so the centre point may drift by a few map
    // units at scale 3.
    EXPECT_NEAR(double(after.x), double(before.x), 3 * 1.0);
    EXPECT_NEAR(double(after.y), double(before.y), 3 * 1.0);
}

TEST(View, CentreAndArrowKeys) {
    ViewTransform v;
    v.setClientSize(1000, 700);
    v.setOrigin(0, 0);
    // Each arrow step moves the origin 20 pixels: Left and Up add to x and y, Right and Down take
    // away, and centre() puts the origin back at (490, 340).
    v.pan(ViewTransform::Arrow::Left);
    v.pan(ViewTransform::Arrow::Up);
    v.pan(ViewTransform::Arrow::Up);
    EXPECT_EQ(v.originX(), 20);
    EXPECT_EQ(v.originY(), 40);
    v.pan(ViewTransform::Arrow::Right);
    v.pan(ViewTransform::Arrow::Down);
    EXPECT_EQ(v.originX(), 0);
    EXPECT_EQ(v.originY(), 20);
    v.centre();
    EXPECT_EQ(v.originX(), 490);
    EXPECT_EQ(v.originY(), 340);
}

// --- scroll bars, recentring, layout ---------------------------------------

TEST(Scroll, ValuesPlaceTheOrigin) {
    ViewTransform v;
    v.setClientSize(1000, 700);
    // One scroll step is worth 20 pixels, and value 50 puts the origin at the centre. Value 0
    // gives 490 + 50 × 20 = 1490, and value 100 gives 340 − 1000. With bars present the call
    // returns true.
    EXPECT_TRUE(v.setHScroll(50, true));
    EXPECT_EQ(v.originX(), 490);
    v.setHScroll(0, true);
    EXPECT_EQ(v.originX(), 1490);
    v.setVScroll(0, true);
    EXPECT_EQ(v.originY(), 1340);
    v.setVScroll(100, true);
    EXPECT_EQ(v.originY(), 340 - 1000);
    // Without scroll bars the origin follows but nothing is redrawn.
    EXPECT_FALSE(v.setVScroll(50, false));
    EXPECT_EQ(v.originY(), 340);
}

TEST(Scroll, MouseRecentringMovesThePressedPointToTheCentre) {
    ViewTransform v;
    v.setClientSize(1000, 700);
    v.resizeWindow(1000, 700);
    // Pressing (590, 400) shifts the origin by (490 − 590, 340 − 400) = (−100, −60). The bars
    // follow at 20 pixels a step: 50 + 100 / 20 = 55 and 50 + 60 / 20 = 53.
    EXPECT_TRUE(v.recentre(590, 400));
    EXPECT_EQ(v.originX(), 390);
    EXPECT_EQ(v.originY(), 280);
    EXPECT_EQ(v.hScrollValue(), 55);
    EXPECT_EQ(v.vScrollValue(), 53);
    // The recentring leaves a redraw pending, which scrollRedraw reports.
    EXPECT_TRUE(v.scrollRedraw());
}

TEST(Scroll, RecentringBeyondTheBarsLeavesThemAlone) {
    ViewTransform v;
    v.resizeWindow(1000, 700);
    // An origin 2000 pixels to the left would need a bar value of 50 + 2000 / 20 = 150, past the
    // 100 used as the far end above. Pressing the centre moves nothing, and the bar stays at 50.
    v.setOrigin(490 - 2000, 340);
    v.recentre(490, 340);
    EXPECT_EQ(v.hScrollValue(), 50);
    EXPECT_EQ(v.originX(), 490 - 2000);
}

TEST(Layout, GraphResizePlacesTheScrollBars) {
    ViewTransform v;
    v.setClientSize(800, 600);
    // For 800 × 600 the horizontal bar sits 20 + 18 above the bottom and spans 780. The vertical
    // bar starts at x 780 and top 39 and is 35 + 20 + 17 shorter than the window. The origin is
    // recentred to (390, 290).
    const ScrollLayout l = v.resizeWindow(800, 600);
    EXPECT_EQ(l.canvasHeight, 600);
    EXPECT_EQ(l.hScrollTop, 600 - 20 - 18);
    EXPECT_EQ(l.hScrollWidth, 780);
    EXPECT_EQ(l.vScrollLeft, 780);
    EXPECT_EQ(l.vScrollTop, 39);
    EXPECT_EQ(l.vScrollHeight, 600 - 35 - 20 - 17);
    EXPECT_EQ(v.originX(), 390);
    EXPECT_EQ(v.originY(), 290);

    // A 15 × 10 window leaves no room for either bar, so their sizes are left empty.
    const ScrollLayout tiny = v.resizeWindow(15, 10);
    EXPECT_FALSE(tiny.hScrollWidth.has_value());
    EXPECT_FALSE(tiny.vScrollHeight.has_value());
}

// --- transforms and status labels ------------------------------------------

TEST(Transform, MapToPixelAndBack) {
    ViewTransform v;
    v.setOrigin(100, 100);
    v.setViewScale(2.5f);
    // toMap floors (pixel − origin) × scale, and pixel y grows downwards while map y grows
    // upwards. Pixel 101 is 2.5 units south, floored to −3, and (101, 99) gives (2.5, 2.5),
    // floored to (2, 2).
    EXPECT_EQ(v.toMap(100, 100), (MapPoint{0, 0}));
    EXPECT_EQ(v.toMap(99, 100), (MapPoint{-3, 0}));  // floor(-2.5)
    EXPECT_EQ(v.toMap(100, 101), (MapPoint{0, -3}));
    EXPECT_EQ(v.toMap(101, 99), (MapPoint{2, 2}));
    // Halves go to the even pixel.
    v.setViewScale(2.0f);
    // At scale 2, map (1, −1) lies half a pixel from the origin and rounds to the even 100, and
    // map 3 lies at 101.5 and rounds to 102.
    EXPECT_EQ(v.toPixel(1, -1), (PixelPoint{100, 100}));
    EXPECT_EQ(v.toPixel(3, 0), (PixelPoint{102, 100}));
}

TEST(Transform, LastMousePixelIsSixteenBit) {
    ViewTransform v;
    v.setLastMouse(10.5, 11.5);  // halves to even
    EXPECT_EQ(v.lastMouse(), (PixelPoint{10, 12}));
    // Values beyond the 16-bit range are clamped to 32767 and −32768.
    v.setLastMouse(40000, -40000);
    EXPECT_EQ(v.lastMouse(), (PixelPoint{32767, -32768}));
}

TEST(StatusText, PointerOnTheReferencePoint) {
    Scenery s = newProject();
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // The language picks only the label text; digit grouping comes from the QLocale passed in.
    EXPECT_EQ(mapPositionLabel({0, 0}, Language::English, en), QStringLiteral(" Map scale : X= 0  Y= 0"));
    EXPECT_EQ(realPositionLabel(s, {0, 0}, false, Language::English, en), QStringLiteral(" Real : X= 0 m  Y= 0 m  Dist= 0 m"));
    EXPECT_EQ(mapPositionLabel({0, 0}, Language::French, en), QStringLiteral(" Echelle carte : X= 0  Y= 0"));
    EXPECT_EQ(realPositionLabel(s, {0, 0}, false, Language::French, en),
              QStringLiteral(" Réel : X= 0 m  Y= 0 m  Dist= 0 m"));
}

TEST(StatusText, GroupedMetresAndScale) {
    Scenery s = newProject();
    s.scale = 2;
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(mapPositionLabel({-12345, 6000}, Language::English, en), QStringLiteral(" Map scale : X= -12,345  Y= 6,000"));
    // 6000 and -8000 map units at 2 units per metre: 3000 m, -4000 m, 5000 m away.
    EXPECT_EQ(realPositionLabel(s, {6000, -8000}, false, Language::English, en),
              QStringLiteral(" Real : X= 3,000 m  Y= -4,000 m  Dist= 5,000 m"));
    const QLocale de(QLocale::German, QLocale::Germany);
    // The German locale groups with dots, and −999 has no group to separate.
    EXPECT_EQ(groupedNumber(1234567, de), QStringLiteral("1.234.567"));
    EXPECT_EQ(groupedNumber(-999, de), QStringLiteral("-999"));
}

TEST(StatusText, LatitudeAndLongitude) {
    Scenery s = newProject();  // reference N 45 0 0, W 0 0 0
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // With the third argument true the label shows latitude and longitude instead of metres, and
    // at the origin it gives the reference coordinates themselves.
    EXPECT_EQ(realPositionLabel(s, {0, 0}, true, Language::English, en),
              QStringLiteral(" Lat/Lon : N45d00m00.0000s  W000d00m00.0000s"));
    const QString north = realPositionLabel(s, {0, 30870}, true, Language::French, en);
    // The French label uses the same Lat/Lon prefix, and 30870 map units north move the latitude
    // into its 16th minute.
    EXPECT_TRUE(north.startsWith(QStringLiteral(" Lat/Lon : N45d16m"))) << north.toStdString();
}

// --- grid --------------------------------------------------------------------

TEST(Grid, LinesEveryStepFromTheOrigin) {
    ViewTransform v;
    v.setOrigin(450, 300);
    v.setViewScale(0.5f);
    // A grid spacing of 100 at scale 0.5 is 200 pixels. Lines run at 450 ± k × 200 within the
    // canvas, those to the right first (650, 850, then 250, 50). The origin's own line is not
    // listed, and 700 still counts as inside a height of 700.
    const GridLines g = v.gridLines(1000, 700, 100, 1.0f);
    EXPECT_EQ(g.step, 200);
    EXPECT_EQ(g.vertical, (std::vector<int>{650, 850, 250, 50}));
    EXPECT_EQ(g.horizontal, (std::vector<int>{500, 700, 100}));
    EXPECT_FALSE(g.overflow);
}

TEST(Grid, StepBelowOnePixelDrawsNoLines) {
    ViewTransform v;
    v.setOrigin(450, 300);
    v.setViewScale(500.0f);
    // 100 map units at 500 per pixel is 0.2 pixels, below one, so the step is 0 and no lines are
    // given.
    const GridLines g = v.gridLines(1000, 700, 100, 1.0f);
    EXPECT_EQ(g.step, 0);
    EXPECT_TRUE(g.vertical.empty());
    EXPECT_TRUE(g.horizontal.empty());
}

TEST(Grid, LeavingTheSixteenBitRangeStopsTheGrid) {
    ViewTransform v;
    v.setOrigin(900, 300);
    v.setViewScale(0.01f);
    // 320 / 0.01 = 32000 pixels, and 900 + 32000 lies beyond 32767, so the grid is cut off with
    // overflow set.
    const GridLines g = v.gridLines(1000, 700, 320, 1.0f);  // 32000 pixels
    EXPECT_EQ(g.step, 32000);
    EXPECT_TRUE(g.overflow);
    EXPECT_TRUE(g.horizontal.empty());
}

}  // namespace
}  // namespace brv
