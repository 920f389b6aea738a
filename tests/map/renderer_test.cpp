/*
 * Pixel tests for MapRenderer. The Render fixture gives every test a new project, default
 * settings, a black canvas and a view transform, and renderer r reads all of these. A test places
 * objects with the map_fixture builders, may change settings, the selection or the view, then
 * calls render() and compares pixels, pixel counts or the renderer's segment statistics with
 * positions worked out by hand. Points move to pixels as x = origin x + map x / scale and y =
 * origin y − map y / scale, so map north points up the image. The canvas is never cleared between
 * two renders, so a test that checks for missing colour refills it with black first.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "units/units.h"
#include "model/rows.h"
#include "map/renderer.h"
#include "map/view_transform.h"
#include "map_fixture.h"
#include "model/defaults.h"
#include "settings/settings.h"
#include "support/project_fixture.h"

namespace brv {
namespace {

using test::newProject;

// r is constructed from s, v and set and is declared after them, because members are constructed
// in declaration order.
class Render : public ::testing::Test {
protected:
    void SetUp() override {
        s = newProject();
        ResetSettings(set);
        canvas(1000, 700);
        view(500, 350, 1.0f);
        // The selection is passed by address, so changes a test makes to sel take effect on the
        // next render.
        r.setSelection(&sel);
    }

    // The renderer gets the canvas size too; the Clip cases show that the limit for skipping
    // off-screen objects follows this width.
    void canvas(int w, int h) {
        img = QImage(w, h, QImage::Format_RGB32);
        img.fill(Qt::black);
        r.setCanvasSize(w, h);
    }
    // Example: view(100, 600, 1) puts map point (100, 100) at pixel (200, 500); at scale 2 one
    // pixel covers 2 map units.
    void view(int ox, int oy, float scale) {
        v.setOrigin(ox, oy);
        v.setViewScale(scale);
    }
    // The painter lives in its own scope so that it ends before the image is read or saved.
    void render() {
        {
            QPainter p(&img);
            r.GraphDraw(p);
        }
        // MAP_TEST_DUMP=<folder> keeps every rendered picture for a look.
        const QString dump = qEnvironmentVariable("MAP_TEST_DUMP");
        if (!dump.isEmpty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            // Parameterized test names contain '/', which is replaced so that each name can serve
            // as a file name.
            img.save(dump + "/" + QString::fromStdString(std::string(info->name())).replace('/', '_') + ".png");
        }
    }
    QColor at(int x, int y) const { return img.pixelColor(x, y); }
    // Both bounds are inclusive; QRect(300, 0, 1, 700) is the single column x = 300, rows 0 to
    // 699.
    int count(const QRect& area, const QColor& c) const {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (img.pixelColor(x, y) == c) ++n;
        return n;
    }
    int countAll(const QColor& c) const { return count(img.rect(), c); }

    Scenery s;
    Selection sel;
    Settings set;
    ViewTransform v;
    QImage img;
    MapRenderer r{s, v, set};
    // These are the expected colours; every colour assertion compares a pixel with one of them.
    MapColours c;
};

// --- polygons ------------------------------------------------------------

struct TaxiCase {
    // The point number, counted from 1, whose taxi mark is set.
    int flaggedPoint;
    // Pixels on edges 1-2, 2-3, 3-4 and the closing edge 4-1.
    std::array<bool, 4> taxiEdges;
};

class PolygonEdges : public Render, public ::testing::WithParamInterface<TaxiCase> {};

// Setting the taxi mark on point k recolours only the edge that ends at k, so point 1 recolours
// the closing edge 4-1.
TEST_P(PolygonEdges, TaxiLineFlagColoursTheEdgeEndingAtThePoint) {
    view(100, 600, 1.0f);
    const int n = test::addPolygon(s, {{100, 100, 0}, {300, 100, 0}, {300, 300, 0}, {100, 300, 0}});
    s.object(Kind::Polygone, n).point(GetParam().flaggedPoint).taxi = 1;
    render();
    // These are the edge midpoints at view(100, 600, 1). Edge 1-2 runs from pixel (200, 500) to
    // (400, 500), so its midpoint is (300, 500).
    const std::array<QPoint, 4> onEdge{QPoint(300, 500), QPoint(400, 400), QPoint(300, 300), QPoint(200, 400)};
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(at(onEdge[e].x(), onEdge[e].y()), GetParam().taxiEdges[e] ? c.taxiLine : c.polygonEdge)
            << "edge " << e + 1;
}

// Point 2 recolours edge 1-2, point 1 recolours edge 4-1 and point 4 recolours edge 3-4.
INSTANTIATE_TEST_SUITE_P(Map, PolygonEdges,
                         ::testing::Values(TaxiCase{2, {true, false, false, false}},
                                           TaxiCase{1, {false, false, false, true}},
                                           TaxiCase{4, {false, false, true, false}}));

// Edges whose taxi-line marks alternate are drawn in two batches, one per
// colour: every pixel, joints included, must be what drawing the edges one
// by one in outline order gives.
TEST_F(Render, AlternatingTaxiEdgesDrawTheSamePixelsAsEdgeByEdge) {
    view(100, 600, 1.0f);
    const std::vector<Point> outline{{100, 100, 1}, {250, 60, 0}, {400, 100, 1}, {460, 250, 1},
                                     {400, 400, 0}, {250, 440, 1}, {100, 400, 0}, {40, 250, 1}};
    // The builder takes only an initializer list, so the eight points are written into slots 1 to
    // 8 and Max is reset to 8.
    const int n = test::addPolygon(s, {outline[0], outline[1]});
    Object& o = s.object(Kind::Polygone, n);
    for (std::size_t i = 0; i < outline.size(); ++i) o.point(static_cast<int>(i) + 1) = outline[i];
    o.value(rows::polygone::Max) = Cell(double(outline.size()));
    render();
    const QImage drawn = img;

    // The expected picture starts from the drawn picture so that the axes match. Each edge is then
    // drawn with flat caps, in the taxi colour when the point it ends at is marked.
    QImage expected(img.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter p(&expected);
        p.drawImage(0, 0, drawn);  // the axes as drawn; every edge pixel is drawn again below
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Point& a = outline[i];
            const Point& b = outline[(i + 1) % outline.size()];
            QPen pen(b.taxi == 1 ? c.taxiLine : c.polygonEdge);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(QPoint(v.toPixelX(a.x), v.toPixelY(a.y)), QPoint(v.toPixelX(b.x), v.toPixelY(b.y)));
        }
    }
    EXPECT_EQ(drawn, expected);
    // Both colours must appear, so the comparison above cannot pass with a picture that lacks
    // either colour.
    EXPECT_GT(countAll(c.taxiLine), 0);
    EXPECT_GT(countAll(c.polygonEdge), 0);
}

// Points are hidden by default. Once shown, each point is a small mark: point (100, 100) maps to
// pixel (200, 500), inside the 7 by 7 box starting at (197, 497).
TEST_F(Render, PolygonPointsAndTheShowOption) {
    view(100, 600, 1.0f);
    test::addPolygon(s, {{100, 100, 0}, {300, 100, 0}, {300, 300, 0}});
    render();
    EXPECT_EQ(countAll(c.polygonPoint), 0);

    setDisplayOption(set, DisplayOption::ShowPolygonPoints, true);
    render();
    EXPECT_GT(count(QRect(197, 497, 7, 7), c.polygonPoint), 0);
    EXPECT_GT(count(QRect(397, 297, 7, 7), c.polygonPoint), 0);

    // Hiding polygons removes the point marks as well, even with ShowPolygonPoints still on.
    setDisplayOption(set, DisplayOption::ShowPolygons, false);
    img.fill(Qt::black);
    render();
    EXPECT_EQ(countAll(c.polygonEdge), 0);
    EXPECT_EQ(countAll(c.polygonPoint), 0);
}

// At view(0, 0, 1), point 1 lands at pixel x 4001, far past the 1000-pixel canvas; only the edge
// that starts there is dropped.
TEST_F(Render, PolygonEdgeFromAFarPointIsSkipped) {
    view(0, 0, 1.0f);
    test::addPolygon(s, {{4001, -100, 0}, {100, -100, 0}, {100, -300, 0}});
    render();
    EXPECT_EQ(r.stats().segments - 2, 2);  // two axes, then edges 2-3 and 3-1
}

// --- roads and lines -----------------------------------------------------

struct WidthCase {
    float viewScale;
    int pixels;
};

class RoadWidth : public Render, public ::testing::WithParamInterface<WidthCase> {};

// The road is 10 m wide, which is 10 / 2 = 5 pixels at scale 2 and 0.5 pixels at scale 20, raised
// to 2. The road is horizontal, so counting one column gives its thickness.
TEST_P(RoadWidth, WidthFollowsTheScaleWithATwoPixelMinimum) {
    view(500, 350, GetParam().viewScale);
    const int n = test::addRoad(s, {{-4000, -200, 0}, {4000, -200, 0}}, 10);
    render();
    EXPECT_EQ(r.roadPixelWidth(n), GetParam().pixels);
    EXPECT_EQ(count(QRect(300, 0, 1, 700), c.road), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Map, RoadWidth, ::testing::Values(WidthCase{2.0f, 5}, WidthCase{20.0f, 2}));

TEST_F(Render, RoadAndLineColours) {
    // The river lies at map y 100, which is pixel row 250, inside the counted column from row 200
    // to 299.
    const int river = test::addRoad(s, {{-400, 100, 0}, {400, 100, 0}}, 10);
    s.object(Kind::Route, river).value(rows::route::Type) = Cell("fleuve");
    // A zero-width road with no line object is drawn dotted in the line colour at map y 150, which
    // is pixel row 200.
    test::addRoad(s, {{-400, 150, 0}, {400, 150, 0}}, 0);
    const int objects = test::addRoad(s, {{-400, 200, 0}, {400, 200, 0}}, 0);
    // A zero-width road naming a line object uses the line3d colour; it lies at map y 200, which
    // is pixel row 150.
    s.object(Kind::Route, objects).cell(rows::route::Poly3d, cols::lineObject::Name) = Cell("&LAMPAD1");
    render();
    EXPECT_EQ(count(QRect(300, 200, 1, 100), c.river), 10);  // 10 m at view scale 1
    // Lines are dotted: some pixels of the row are drawn, not all.
    const int line = count(QRect(200, 200, 600, 1), c.line);
    EXPECT_GT(line, 100);
    EXPECT_LT(line, 500);
    EXPECT_GT(count(QRect(200, 150, 600, 1), c.line3d), 100);

    setDisplayOption(set, DisplayOption::ShowRoads, false);
    img.fill(Qt::black);
    render();
    EXPECT_EQ(countAll(c.river) + countAll(c.line) + countAll(c.line3d), 0);
}

// --- runways -------------------------------------------------------------

struct VasiCase {
    double value;
    bool thirdBar;
};

class Vasi : public Render, public ::testing::WithParamInterface<VasiCase> {};

TEST_P(Vasi, BarsOnTheLeftOfTheStartEnd) {
    // With origin x 600, map x −450 falls on pixel 150. Bars from y 45 to 57.5 cover pixel rows of
    // about 292 to 305, so row 300 crosses every bar.
    view(600, 350, 1.0f);
    const int n = test::addRunway(s, 0, 0, 1000, 50, 90);
    s.object(Kind::Piste, n).cell(rows::piste::VasiDebut, cols::vasi::Bars) = Cell(GetParam().value);
    render();
    // Bars at x = -450 (red), -465 and -480 map units, from y = 45 to 57.5.
    EXPECT_EQ(at(150, 300), c.runwayRed);
    EXPECT_EQ(at(135, 300), c.runway);
    EXPECT_EQ(at(120, 300), GetParam().thirdBar ? c.runway : QColor(Qt::black));
    EXPECT_EQ(at(150, 294), c.runwayRed);
    // Row 309 is map y 41, below the 0.9 × 50 = 45 m where the bars begin.
    EXPECT_EQ(at(150, 309), QColor(Qt::black));  // right of the 0.9 W start
    // Row 400 is map y −50, the south side, which is to the right when facing east from the start
    // end.
    EXPECT_EQ(at(150, 400), QColor(Qt::black));  // nothing on the right side
}

// A value of 1 gives the red bar and one more bar; a value of 3 adds the third bar at pixel 120.
INSTANTIATE_TEST_SUITE_P(Map, Vasi, ::testing::Values(VasiCase{1, false}, VasiCase{3, true}));

TEST_F(Render, ApproachLightsOnlyWhereTheyAreSet) {
    // At scale 2 the east end, x 500 m, is pixel 750; the centre line runs on to pixel 800. The
    // west end, x −500 m, is pixel 250.
    view(500, 350, 2.0f);
    const int n = test::addRunway(s, 0, 0, 1000, 50, 90);
    Object& o = s.object(Kind::Piste, n);
    o.cell(rows::piste::SignalDebut, cols::approach::System) = Cell("NON");
    o.cell(rows::piste::SignalFin, cols::approach::System) = Cell("OUI");
    render();
    // The opposite end lies east: 100 m of centre line beyond x = 500 m.
    EXPECT_GT(count(QRect(752, 350, 46, 1), c.runwayRed), 40);
    EXPECT_EQ(count(QRect(202, 340, 46, 21), c.runwayRed), 0);
    // First bar at 500 + 1.5 x 100 / 7 m, across the runway width.
    EXPECT_EQ(at(761, 345), c.runwayRed);
    EXPECT_EQ(at(761, 356), c.runwayRed);

    // Lower-case "non" turns the lights off as well, so this value is compared without regard to
    // case.
    o.cell(rows::piste::SignalFin, cols::approach::System) = Cell("non");
    img.fill(Qt::black);
    render();
    EXPECT_EQ(countAll(c.runwayRed), 0);
}

TEST_F(Render, RunwayOutlineStopwayAndThreshold) {
    view(500, 350, 2.0f);
    // At scale 2 the 30 m north edge is pixel row 335. The threshold moved 100 m in from the east
    // end, x 400 m, is pixel 700. The stopway reaches 200 m past x −500 m, which is x −700 m and
    // pixel 150.
    const int n = test::addRunway(s, 0, 0, 1000, 60, 90);
    Object& o = s.object(Kind::Piste, n);
    o.cell(rows::piste::SeuilFin, cols::threshold::Kind) = Cell("1");
    o.distance(rows::piste::SeuilFin, cols::threshold::Displaced).value = Cell(100.0);  // displaced threshold, east end
    o.distance(rows::piste::SeuilFin, cols::threshold::Displaced).unit = Cell("M");
    o.distance(rows::piste::SeuilDebut, cols::threshold::Stopway).value = Cell(200.0);  // stopway, west end
    o.distance(rows::piste::SeuilDebut, cols::threshold::Stopway).unit = Cell("M");
    render();
    EXPECT_EQ(at(400, 335), c.runway);      // north side of the outline (y = 30 m)
    EXPECT_EQ(at(700, 345), c.runway);      // threshold line at x = 400 m
    EXPECT_EQ(at(150, 345), c.stopway);     // stopway far end at x = -700 m
    EXPECT_EQ(at(225, 335), c.stopway);     // stopway side
    EXPECT_EQ(at(250, 345), c.runway);      // runway end line at x = -500 m
    // Centre circle: radius floor(60 / 2 / 2) - 1 = 14 pixels.
    EXPECT_EQ(at(500 + 14, 350), c.runway);
}

TEST_F(Render, IlsAndMarkersOnlyWithStationsShown) {
    // At scale 10 one pixel is 10 m. The marker lies 1000 m beyond the west end at −500 m, so it
    // sits at −1500 m, pixel 350, inside the box from 340 to 360.
    view(500, 350, 10.0f);
    const int n = test::addRunway(s, 0, 0, 1000, 50, 90);
    Object& o = s.object(Kind::Piste, n);
    o.cell(rows::piste::IlsDebut, cols::ils::Frequency) = Cell(110.3);
    o.value(rows::piste::IlsDebutRange) = Cell(2.0);
    o.distance(rows::piste::IlsDebutRange).unit = Cell("KM");
    // The ImDebut + 2 row is the outer marker of the start end, set 1000 m out.
    o.value(rows::piste::ImDebut + 2) = Cell(1000.0);  // outer marker, start end
    o.distance(rows::piste::ImDebut + 2).unit = Cell("M");
    render();
    EXPECT_GT(countAll(c.ils), 100);
    // The outer marker lies 1500 m west of the centre: 150 pixels.
    EXPECT_GT(count(QRect(340, 340, 21, 21), c.outerMarker), 10);

    setDisplayOption(set, DisplayOption::ShowStations, false);
    img.fill(Qt::black);
    render();
    EXPECT_EQ(countAll(c.ils), 0);
    EXPECT_EQ(countAll(c.outerMarker), 0);

    // A frequency of 0 is no ILS, as the source says.
    setDisplayOption(set, DisplayOption::ShowStations, true);
    o.cell(rows::piste::IlsDebut, cols::ils::Frequency) = Cell("0");
    img.fill(Qt::black);
    render();
    EXPECT_EQ(countAll(c.ils), 0);
    EXPECT_GT(count(QRect(340, 340, 21, 21), c.outerMarker), 10);
}

TEST_F(Render, SelectedRunwayIsDrawnInXor) {
    view(500, 350, 2.0f);
    const int n = test::addRunway(s, 0, 0, 1000, 50, 90);
    test::addPolygon(s, {{-300, -100, 0}, {300, -100, 0}, {0, 100, 0}});
    render();
    const QImage plain = img.copy();

    // Erasing and redrawing one object in XOR restores the picture.
    {
        QPainter p(&img);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        r.GraphDrawPis(p, n, c.highlight);
        EXPECT_NE(img, plain);
        r.GraphDrawPis(p, n, c.highlight);
    }
    EXPECT_EQ(img, plain);

    // Selection slots are indexed by Kind, and each holds the instance number of the selected
    // object.
    sel.object[static_cast<int>(Kind::Piste)] = n;
    int noted = 0;
    // Only the fourth hook is set. RedrawCallsTheWindowHooksInOrder shows that it runs only when
    // something is selected, so it must run exactly once here.
    r.setHooks({{}, {}, {}, [&] { ++noted; }});
    render();
    EXPECT_EQ(noted, 1);
    // Pixel (400, 338) is map (−200, 24), on the north edge. The selected runway leaves no pixel
    // in the plain runway colour.
    EXPECT_EQ(at(400, 338), QColor(255, 0, 0));  // highlight over black
    EXPECT_EQ(countAll(c.runway), 0);
}

// Drawn in XOR, a polygon keeps every pixel of its outline: no joint is
// drawn twice and so cancelled.
TEST_F(Render, PolygonInXorKeepsItsJoints) {
    view(500, 350, 2.0f);
    const int n = test::addPolygon(s, {{-300, -100, 0}, {300, -100, 0}, {310, 90, 0}, {0, 100, 0}});
    // Counts every non-black pixel, masking off the alpha byte that RGB32 pixels always set. A
    // pixel drawn twice in XOR would turn black again and lower the count.
    auto lit = [&](bool xorMode) {
        img.fill(Qt::black);
        QPainter p(&img);
        if (xorMode) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        r.GraphDrawPol(p, n);
        p.end();
        int count = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) != 0) ++count;
        return count;
    };
    const int plain = lit(false);
    EXPECT_GT(plain, 500);
    EXPECT_EQ(lit(true), plain);
}

// --- buildings, 3D objects, dynamic objects ------------------------------

TEST_F(Render, BuildingRectangleWithDiagonals) {
    view(500, 350, 1.0f);
    // The building spans x −20 to 20, pixels 480 to 520, and y 50 to 150, pixel rows 300 to 200.
    // Its diagonal from (480, 200) to (520, 300) passes through (490, 225), and the other one
    // passes through (510, 225).
    test::addBuilding(s, 0, 100, 100, 40, 0);  // 40 m east-west, 100 m north-south
    render();
    EXPECT_EQ(at(480, 230), c.building);  // west side
    EXPECT_EQ(at(500, 200), c.building);  // north side
    EXPECT_EQ(at(510, 225), c.building);  // on a diagonal
}

TEST_F(Render, MacroObjectWithoutOutlineIsATwentyUnitSquare) {
    // At scale 0.1 one map unit is 10 pixels. The square's half side of 10 units becomes 100
    // pixels, with its sides and diagonals upright even though the orientation is 30 and the size
    // 50.
    view(500, 350, 0.1f);
    test::addObject3d(s, 0, 0, "@c:\\scn\\tower.api", 50, 50, 30);
    render();
    EXPECT_EQ(at(500, 250), c.object3d);  // north side, 10 units up
    EXPECT_EQ(at(400, 300), c.object3d);  // west side
    EXPECT_EQ(at(550, 300), c.object3d);  // diagonal
    EXPECT_EQ(at(450, 300), c.object3d);  // other diagonal
    EXPECT_EQ(at(650, 350), QColor(Qt::black));
}

TEST_F(Render, MacroObjectOutlineSkipsRemovedEdges) {
    view(500, 350, 1.0f);
    const int n = test::addObject3d(s, 0, 0, "@tower.api", 50, 50, 0);
    // The slot column selects the outline that the callback passed to setOutlines returns; every
    // slot except 3 gets nullptr.
    s.object(Kind::Poly3d, n).cell(rows::poly3d::Type, cols::objectType::Slot) = Cell(3.0);
    MacroOutline outline;
    outline.x = {};
    outline.x[1] = -100; outline.z[1] = -100;
    outline.x[2] = 100;  outline.z[2] = -100;
    outline.x[3] = 0;    outline.z[3] = 100;
    // The edges are given as pairs of point numbers, 1-2 and 2-3. The 'Z' pair adds no edge,
    // because the segment count below allows only the two axes and these two edges.
    outline.outline = std::string{char(1), char(2), char(2), char(3), 'Z', 'Z'};
    r.setOutlines([&](int slot) { return slot == 3 ? &outline : nullptr; });
    render();
    // Points land at floor(...): edge 1-2 along y = -100 is on row 449.
    EXPECT_GT(count(QRect(420, 449, 160, 1), c.object3d), 150);
    // Edge 2-3 runs from about pixel (600, 449) to (500, 250), so it crosses the box around (550,
    // 350); an edge 3-1 would cross the box around (450, 350).
    EXPECT_GT(count(QRect(540, 340, 20, 20), c.object3d), 15);  // edge 2-3
    EXPECT_EQ(count(QRect(440, 340, 20, 20), c.object3d), 0);   // no edge 3-1
    EXPECT_EQ(r.stats().segments, 2 + 2);
}

TEST_F(Render, CatalogueObjectIsItsRectangle) {
    view(500, 350, 1.0f);
    // At orientation 90 the 40 m length runs east-west (pixels 480 to 520) and the 16 m width
    // north-south (rows 342 to 358).
    test::addObject3d(s, 0, 0, "&HANGAR1", 40, 16, 90);  // 40 m east-west
    render();
    EXPECT_EQ(at(520, 345), c.object3d);  // east side
    EXPECT_EQ(at(510, 342), c.object3d);  // north side
}

TEST_F(Render, BigJetNoseAndWingtips) {
    view(500, 350, 0.1f);
    // The type is written in lower case and still matches the jet shape.
    test::addDyn(s, 0, 0, "bigjet");
    render();
    EXPECT_EQ(at(500, 350 - 128), c.dynamic);  // nose 12.8 units north
    EXPECT_EQ(at(500 - 160, 350), c.dynamic);  // wingtips 16 units west and east
    EXPECT_EQ(at(500 + 160, 350), c.dynamic);
    EXPECT_EQ(at(500, 350), c.dynamic);
    // Row 210 lies 14 units north, beyond the 12.8-unit nose, so that row stays empty.
    EXPECT_EQ(count(QRect(500 - 170, 350 - 140, 341, 1), c.dynamic), 0);
}

TEST_F(Render, UnknownDynamicTypeCollapsesToItsPosition) {
    view(500, 350, 0.1f);
    // An unknown type draws one pixel: map (0, 10) at scale 0.1 is pixel (500, 250).
    test::addDyn(s, 0, 10, "BALLOON");
    render();
    EXPECT_EQ(countAll(c.dynamic), 1);
    EXPECT_EQ(at(500, 250), c.dynamic);
}

TEST_F(Render, TruckOutline) {
    view(500, 350, 0.1f);
    test::addDyn(s, 0, 0, "TRUCK", 90);  // facing east: 0.8 x 5 = 4 units ahead
    render();
    // The nose is 4 units east, which is 40 pixels, so column 540 is lit and 541 is black.
    EXPECT_EQ(at(540, 345), c.dynamic);
    EXPECT_EQ(at(541, 350), QColor(Qt::black));
    EXPECT_GT(countAll(c.dynamic), 100);
}

// --- stations, fuel, start positions -------------------------------------

struct DmeCase {
    const char* dme;
    bool box;
};

class VorBox : public Render, public ::testing::WithParamInterface<DmeCase> {};

TEST_P(VorBox, DmeBoxFollowsTheDmeRow) {
    // At the default view, map (100, 100) is pixel (600, 250). The hexagon reaches 14 pixels west,
    // and the DME box reaches 15 pixels west and 13 pixels south.
    const int n = test::addStation(s, Kind::Vor, 100, 100);
    s.object(Kind::Vor, n).value(rows::vor::Dme) = Cell(GetParam().dme);
    render();
    EXPECT_EQ(at(600 - 14, 250), c.vor);  // hexagon corner
    EXPECT_EQ(at(600 - 15, 250), GetParam().box ? c.vor : QColor(Qt::black));
    EXPECT_EQ(at(600, 250 + 13), GetParam().box ? c.vor : QColor(Qt::black));
}

// "o" and "O" both add the box, while "N" and an empty cell do not.
INSTANTIATE_TEST_SUITE_P(Map, VorBox,
                         ::testing::Values(DmeCase{"N", false}, DmeCase{"o", true}, DmeCase{"O", true},
                                           DmeCase{"", false}));

TEST_F(Render, AtisNdbAndTheStationOption) {
    view(500, 350, 1.0f);
    // The ATIS lands at pixel (300, 350) and the NDB, at map (200, 100), lands at pixel (700,
    // 250).
    test::addStation(s, Kind::Atis, -200, 0);
    test::addStation(s, Kind::Ndb, 200, 100);
    render();
    EXPECT_EQ(at(300 + 15, 350), c.atis);       // circle of radius 15
    EXPECT_EQ(at(300 + 6, 350 + 6), c.atis);    // the X, half size 13
    EXPECT_EQ(at(700 + 4, 250), c.ndb);         // solid ring of radius 4
    EXPECT_GT(count(QRect(700 - 14, 250 - 14, 29, 29), c.ndb), 40);

    setDisplayOption(set, DisplayOption::ShowStations, false);
    img.fill(Qt::black);
    render();
    EXPECT_EQ(countAll(c.atis) + countAll(c.ndb), 0);
}

TEST_F(Render, FuelAreaSquare) {
    view(500, 350, 1.0f);
    s.setExists(Record::Fuel, true);
    Object& f = s.record(Record::Fuel);
    test::setPos(f, 100, 0);
    // 0.1 KM is 100 m, so the square's sides lie 50 m from the centre at map x 100. That puts the
    // east side at pixel 650 and the north side at row 300.
    f.value(rows::fuel::Largeur) = Cell(0.1);
    f.distance(rows::fuel::Largeur).unit = Cell("KM");
    render();
    EXPECT_EQ(at(650, 320), c.fuel);  // east side 50 m from the centre
    EXPECT_EQ(at(600, 300), c.fuel);  // north side
    // Selecting the fuel area redraws its outline in the highlight colour.
    sel.fuel = true;
    render();
    EXPECT_EQ(at(650, 320), c.highlight);
}

TEST_F(Render, StartPositionFromLatitudeAndLongitude) {
    view(500, 350, 1.0f);
    const int n = s.addInstance(Kind::Position);
    Object& o = s.object(Kind::Position, n);
    // 10 seconds of latitude north of the reference point N 45 0 0.
    const Cell lat[] = {Cell("N"), Cell(45.0), Cell("D"), Cell(0.0), Cell("M"), Cell(10.0), Cell("S")};
    const Cell lon[] = {Cell("W"), Cell(0.0), Cell("D"), Cell(0.0), Cell("M"), Cell(0.0), Cell("S")};
    // Each array holds one cell per latitude or longitude column, read at position col − 1.
    for (int col = cols::latlon::Hemisphere; col <= cols::latlon::Last; ++col) {
        o.cell(rows::position::Latitude, col) = lat[col - 1];
        o.cell(rows::position::Longitude, col) = lon[col - 1];
    }
    // Drawn where its map position lies, floor(10 x 30.87) = 308 units north;
    // drawing leaves the model alone.
    const Object before = o;
    render();
    EXPECT_GT(count(QRect(490, 350 - 308 - 12, 21, 25), c.startPosition), 10);
    EXPECT_TRUE(s.object(Kind::Position, n) == before);
    // Placing it, as the designer does on opening, stores that position.
    EXPECT_TRUE(PlaceStartPositions(s));
    const Object& placed = s.object(Kind::Position, n);
    EXPECT_EQ(placed.value(rows::PosY).toNumber(), 308);
    EXPECT_EQ(placed.value(rows::PosX).toNumber(), 0);
    EXPECT_TRUE(placed.cell(rows::position::Latitude, cols::latlon::Hemisphere).isEmpty());
    EXPECT_TRUE(placed.cell(rows::position::Longitude, cols::latlon::Seconds).isEmpty());
    EXPECT_FALSE(PlaceStartPositions(s));
}

TEST_F(Render, StartPositionArrowScalesWithTheView) {
    // At scale 0.1 one unit is 10 pixels. Pixels 50 ahead and 70 behind fall on the shaft, and the
    // cross bar passes 30 pixels north.
    view(500, 350, 0.1f);
    test::addStartPosition(s, 0, 0, 90);  // pointing east
    render();
    EXPECT_EQ(at(500 + 50, 350), c.startPosition);  // shaft to 10 units ahead
    EXPECT_EQ(at(500 - 70, 350), c.startPosition);  // and 8 units behind
    EXPECT_EQ(at(500, 350 - 30), c.startPosition);  // cross bar
}

// --- clipping --------------------------------------------------------------

struct ClipCase {
    int canvasWidth;
    int pixelX;
    bool drawn;
};

class Clip : public Render, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(Clip, SinglePositionObjectsBeyondTheLimitAreSkipped) {
    canvas(GetParam().canvasWidth, 700);
    // Origin x 0 makes map x equal pixel x. An object at exactly the canvas width is drawn, one
    // unit past it is skipped, and the same limit holds on the negative side.
    view(0, 350, 1.0f);
    setDisplayOption(set, DisplayOption::ShowStations, true);
    test::addBuilding(s, GetParam().pixelX, 0, 20, 20, 0);
    test::addDyn(s, GetParam().pixelX, 0, "CESSNA");
    test::addStation(s, Kind::Vor, GetParam().pixelX, 0);
    test::addStartPosition(s, GetParam().pixelX, 0, 0);
    render();
    const long objects = r.stats().segments - 2;  // without the two axes
    // The sum adds up each object's segments, the building giving 6, for its four sides and two
    // diagonals.
    EXPECT_EQ(objects, GetParam().drawn ? 6 + 13 + 6 + 4 : 0);
}

// The limit is 1000 for a 1000-wide canvas and moves to 1280 with the canvas, shown by 1200 being
// drawn and 1281 skipped.
INSTANTIATE_TEST_SUITE_P(Map, Clip,
                         ::testing::Values(ClipCase{1000, 1000, true}, ClipCase{1000, 1001, false},
                                           ClipCase{1000, -1001, false}, ClipCase{1280, 1200, true},
                                           ClipCase{1280, 1281, false}));

// --- odd model contents -----------------------------------------------------

TEST_F(Render, OddCellsNeverBreakTheRedraw) {
    // Each object below has one out-of-range or meaningless cell, and the selection points at
    // instances and points that do not exist. The test passes if every render at the three extreme
    // scales completes and a last render still draws past the axes.
    const int pol = test::addPolygon(s, {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}});
    s.object(Kind::Polygone, pol).value(rows::polygone::Max) = Cell(9999.0);
    const int road = test::addRoad(s, {{0, 0, 0}, {50, 0, 0}}, 5);
    s.object(Kind::Route, road).value(rows::route::Max) = Cell(-3.0);
    const int rwy = test::addRunway(s, 1e12, -1e12, 1000, 50, 90);
    s.object(Kind::Piste, rwy).distance(rows::piste::Longueur).unit = Cell("furlongs");
    test::addRunway(s, 0, 0, 1000, 50, 90);
    // Instance 2 is the second runway added; instances are numbered from 1.
    s.object(Kind::Piste, 2).value(rows::piste::Largeur) = Cell("wide");
    test::addBuilding(s, 0, 0, 1e300, -5, 1e9);
    test::addDyn(s, std::nan(""), 0, "BIGJET");
    const int obj = test::addObject3d(s, 0, 0, "@x.api", 10, 10, 0);
    s.object(Kind::Poly3d, obj).cell(rows::poly3d::Type, cols::objectType::Slot) = Cell(-7.0);
    test::addStation(s, Kind::Atis, 0, 0);
    test::addStation(s, Kind::Vor, 0, 0);
    test::addStation(s, Kind::Ndb, 0, 0);
    test::addStartPosition(s, 0, 0, 45);
    s.setExists(Record::Fuel, true);
    s.record(Record::Fuel).value(rows::fuel::Largeur) = Cell(1e15);
    s.record(Record::Fuel).distance(rows::fuel::Largeur).unit = Cell("NM");
    sel.object[static_cast<int>(Kind::Polygone)] = 99;
    sel.polygonPoint = 500;
    sel.object[static_cast<int>(Kind::Route)] = road;
    sel.routePoint = 201;
    for (float scale : {1.0f, 1e-30f, 1e30f}) {
        v.setViewScale(scale);
        render();
    }
    // All 200 slots of the polygon were walked, none beyond.
    v.setViewScale(1.0f);
    render();
    EXPECT_GT(r.stats().segments, 2);
}

// --- grid, selection markers, hooks ----------------------------------------

TEST_F(Render, GridEveryTwoHundredPixels) {
    // At scale 0.5, 100 map units make 200 pixels. That puts vertical lines at 450 ± 200 and ±
    // 400, and horizontal lines at 300 ± 200; column 550 falls between two lines.
    view(450, 300, 0.5f);
    setDisplayOption(set, DisplayOption::ShowGrid, true);
    set.grid = "100";
    render();
    for (int x : {50, 250, 650, 850}) EXPECT_GT(count(QRect(x, 0, 1, 700), c.gridVertical), 100) << x;
    for (int y : {100, 500}) EXPECT_GT(count(QRect(0, y, 1000, 1), c.gridHorizontal), 100) << y;
    EXPECT_EQ(count(QRect(550, 0, 1, 700), c.gridVertical), 0);
    // With the grid shown, the lines through the origin use the axis colours.
    EXPECT_GT(count(QRect(450, 0, 1, 700), c.axisVertical), 100);
    EXPECT_GT(count(QRect(0, 300, 1000, 1), c.axisHorizontal), 100);
}

TEST_F(Render, AxesOnlyWhenTheGridIsOff) {
    view(450, 300, 0.5f);
    set.grid = "100";
    render();
    // With the grid off only the lines through the origin appear, drawn in the grid colours.
    EXPECT_GT(count(QRect(450, 0, 1, 700), c.gridVertical), 100);
    EXPECT_GT(count(QRect(0, 300, 1000, 1), c.gridHorizontal), 100);
    EXPECT_EQ(count(QRect(650, 0, 1, 700), c.gridVertical), 0);
}

TEST_F(Render, SelectedPointsGetACircle) {
    view(500, 350, 1.0f);
    // Point 2, at map (100, 100), is pixel (600, 250). Its circle of radius 8 lies on pixels such
    // as (608, 250) and (600, 242).
    const int pol = test::addPolygon(s, {{-100, 0, 0}, {100, 100, 0}, {100, -100, 0}});
    sel.object[static_cast<int>(Kind::Polygone)] = pol;
    sel.polygonPoint = 2;
    int noted = 0;
    r.setHooks({{}, {}, {}, [&] { ++noted; }});
    render();
    EXPECT_EQ(noted, 1);
    EXPECT_EQ(at(600 + 8, 250), c.highlight);
    EXPECT_EQ(at(600, 250 - 8), c.highlight);
    // Where the circle crosses an edge the two colours combine.
    EXPECT_EQ(at(600, 250 + 8).rgb(), c.highlight.rgb() ^ c.polygonEdge.rgb() ^ 0xff000000u);

    sel.clear();
    // Road point 1, at map (−200, −100) and scale 2, is pixel (400, 400). The horizontal road
    // crosses the circle at (411, 400).
    const int road = test::addRoad(s, {{-200, -100, 0}, {200, -100, 0}}, 20);
    sel.object[static_cast<int>(Kind::Route)] = road;
    sel.routePoint = 1;
    v.setViewScale(2.0f);
    render();
    // 20 m at view scale 2 is 10 pixels wide: a circle of radius 11.
    EXPECT_EQ(r.roadPixelWidth(road), 10);
    EXPECT_EQ(at(400, 350 + 50 - 11), c.highlight);
    EXPECT_EQ(at(400 + 11, 400).rgb(), c.highlight.rgb() ^ c.road.rgb() ^ 0xff000000u);
}

TEST_F(Render, RedrawCallsTheWindowHooksInOrder) {
    std::string calls;
    // The hooks are set in slot order. The first one takes the painter; the second is called twice
    // per render, once before and once after the fourth runs.
    r.setHooks({[&](QPainter&) { calls += "B"; }, [&] { calls += "L"; }, [&] { calls += "M"; },
                [&] { calls += "S"; }});
    test::addBuilding(s, 0, 0, 10, 10, 0);
    render();
    EXPECT_EQ(calls, "BLLM");
    sel.object[static_cast<int>(Kind::Batiment)] = 1;
    calls.clear();
    render();
    EXPECT_EQ(calls, "BLSLM");
    // The 10 m building ends 5 pixels east of the origin. As the selected object its outline is
    // drawn in the highlight colour.
    EXPECT_EQ(at(505, 350), c.highlight);
}

}  // namespace
}  // namespace brv
