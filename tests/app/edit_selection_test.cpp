// Selecting, dragging, moving with the keys, walking and inserting points
// on the map, driven by mouse and key events on the canvas. Every change
// undone puts the project back as it was.

#include <QWheelEvent>

#include "edit_fixture.h"

namespace brv::test {
namespace {

TEST_F(EditMap, PressSelectsTheNearestItemLowerNumberFirst)
{
    add(Kind::Piste, -100, 0);
    add(Kind::Piste, 100, 0);
    ready();
    click(px(0, 0));
    EXPECT_EQ(selection(), Selection::only(Kind::Piste, 1));
    EXPECT_EQ(label(), QStringLiteral(" Runway 1, Heading  90 deg"));
    click(px(1, 0));
    EXPECT_EQ(selection(), Selection::only(Kind::Piste, 2));
    // A runway shows the delete button only.
    EXPECT_TRUE(shown("ImageSup"));
    EXPECT_FALSE(shown("ImageRotPlus"));
    EXPECT_FALSE(shown("ImageIns"));
    EXPECT_TRUE(edit(edition::Cut)->isEnabled());
    EXPECT_TRUE(edit(edition::Copy)->isEnabled());
    EXPECT_FALSE(edit(edition::Paste)->isEnabled());
    EXPECT_TRUE(w().menus().sectionsChoix[4]->isEnabled());
    // Selecting is no change of the project.
    EXPECT_FALSE(doc().isModified());
}

TEST_F(EditMap, PointsBeatBuildingsAndHiddenPolygonsAreSkipped)
{
    add(Kind::Batiment, 0, 40);
    addPoints(Kind::Polygone, {{0, -40, 0}, {200, -200, 0}, {-200, -200, 0}});
    ready();
    click(px(0, 0));
    EXPECT_EQ(selection(), pointOf(Kind::Polygone, 1, 1));
    EXPECT_EQ(label(), QStringLiteral(" Polygon 1 pt 1 : "));
    EXPECT_TRUE(shown("ImageTwy"));
    EXPECT_TRUE(shown("ImagePtNext"));
    EXPECT_FALSE(shown("ImageRotPlus"));
    // The selected point is ringed in the picture, over the map without it.
    const QPoint ring = px(0, -40) + QPoint(8, 0);
    EXPECT_EQ(canvas().picture().pixelColor(ring), QColor(255, 0, 0));
    EXPECT_EQ(canvas().basePicture().pixelColor(ring), QColor(0, 0, 0));

    setDisplayOption(w().settings(), DisplayOption::ShowPolygons, false);
    click(px(0, 0));
    EXPECT_EQ(selection(), Selection::only(Kind::Batiment, 1));
    EXPECT_EQ(label(), QStringLiteral(" Building 1, Heading  0 deg"));
    EXPECT_TRUE(shown("ImageRotPlus"));
    EXPECT_FALSE(shown("ImageTwy"));
    EXPECT_EQ(canvas().picture().pixelColor(ring), QColor(0, 0, 0));
}

TEST_F(EditMap, ADragStartsWithin29PixelsAndIsOneStep)
{
    const int n = add(Kind::Batiment, 0, 0);
    ready();
    click(px(0, 0));
    ASSERT_EQ(selection(), Selection::only(Kind::Batiment, n));
    SelectTool& tool = w().mapEditor().selectTool();
    EXPECT_FALSE(tool.dragArmed());

    // The second press arms the drag; 30 pixels away the move does nothing.
    press(px(0, 0));
    EXPECT_TRUE(tool.dragArmed());
    moveHeld(px(30, 0));
    EXPECT_FALSE(tool.dragging());
    EXPECT_EQ(text(), before);
    release(px(30, 0));

    // At 29 pixels (21, 20 rounds to 29) it starts: the building jumps to
    // the pointer and follows it.
    press(px(0, 0));
    moveHeld(px(21, 20));
    ASSERT_TRUE(tool.dragging());
    const Object& b = model().object(Kind::Batiment, n);
    EXPECT_EQ(b.value(rows::batiment::PosX).toNumber(), 21);
    EXPECT_EQ(b.value(rows::batiment::PosY).toNumber(), 20);
    EXPECT_TRUE(doc().isModified());
    moveHeld(px(60, 35));
    moveHeld(px(80, 50));
    EXPECT_EQ(b.value(rows::batiment::PosX).toNumber(), 80);
    EXPECT_EQ(tool.lastDragPixel(), (PixelPoint{580, 300}));
    // While dragging, the map itself is not redrawn: its picture still has
    // the building at the start.
    EXPECT_EQ(canvas().basePicture().pixelColor(px(0, 0)), QColor(185, 185, 185));
    release(px(80, 50));
    EXPECT_FALSE(tool.dragging());
    EXPECT_EQ(tool.lastDragPixel(), (PixelPoint{0, 0}));
    EXPECT_EQ(canvas().basePicture().pixelColor(px(0, 0)), QColor(0, 0, 0));
    EXPECT_EQ(canvas().picture().pixelColor(px(80, 50)), QColor(255, 0, 0));

    // The whole drag is one step.
    EXPECT_EQ(doc().undoStack().count(), 1);
    expectUndoneToStart();
}

TEST_F(EditMap, DraggingAPointDrawsRubberLinesToItsNeighbours)
{
    const int pol = addPoints(Kind::Polygone, {{0, 0, 0}, {200, 0, 0}, {200, 200, 0}, {0, 200, 0}});
    const int road = addPoints(Kind::Route, {{-300, -100, 0}, {-100, -100, 0}, {-100, -250, 0}});
    ready();
    const QColor red(255, 0, 0);
    auto redAround = [&](QPoint c) {
        int n = 0;
        for (int y = c.y() - 9; y <= c.y() + 9; ++y)
            for (int x = c.x() - 9; x <= c.x() + 9; ++x) n += canvas().picture().pixelColor(x, y) == red;
        return n;
    };
    click(px(0, 0));
    ASSERT_EQ(selection(), pointOf(Kind::Polygone, pol, 1));
    EXPECT_GT(redAround(px(0, 0)), 10);  // the marker
    press(px(0, 0));
    moveHeld(px(-8, 0));  // less than 9 pixels: the drag starts
    moveHeld(px(-100, -60));
    ASSERT_TRUE(w().mapEditor().selectTool().dragging());
    EXPECT_EQ(model().object(Kind::Polygone, pol).point(1), (Point{-100, -60, 0}));
    const QImage& pic = canvas().picture();
    auto onLine = [](QPoint a, QPoint b, double t) {
        return QPoint(qRound(a.x() + (b.x() - a.x()) * t), qRound(a.y() + (b.y() - a.y()) * t));
    };
    const QPoint pointer = px(-100, -60);
    // Lines from point 4 and from point 2, none from point 3.
    EXPECT_TRUE(colourNear(pic, onLine(px(0, 200), pointer, 0.5), red));
    EXPECT_TRUE(colourNear(pic, onLine(px(200, 0), pointer, 0.5), red));
    EXPECT_FALSE(colourNear(pic, onLine(px(200, 200), pointer, 0.5), red, 3));
    // The marker went with the start of the drag.
    EXPECT_EQ(redAround(px(0, 0)), 0);
    release(pointer);
    EXPECT_EQ(doc().undoStack().count(), 1);

    // Point 1 of a road has one neighbour.
    click(px(-300, -100));
    ASSERT_EQ(selection(), pointOf(Kind::Route, road, 1));
    press(px(-300, -100));
    moveHeld(px(-300, -108));  // within 9 pixels: the drag starts
    moveHeld(px(-300, 0));
    ASSERT_TRUE(w().mapEditor().selectTool().dragging());
    const QPoint roadPointer = px(-300, 0);
    EXPECT_TRUE(colourNear(canvas().picture(), onLine(px(-100, -100), roadPointer, 0.5), red));
    EXPECT_FALSE(colourNear(canvas().picture(), onLine(px(-100, -250), roadPointer, 0.5), red, 3));
    release(roadPointer);
    EXPECT_EQ(doc().undoStack().count(), 2);
    expectUndoneToStart();
}

TEST_F(EditMap, KeyboardMovesByOneFiveAndTwentyUnits)
{
    const int n = add(Kind::Piste, 0, 0);
    ready();
    click(px(0, 0));
    const Object& r = model().object(Kind::Piste, n);
    auto pos = [&r] {
        return MapPoint{static_cast<std::int64_t>(r.value(rows::piste::PosX).toNumber()),
                        static_cast<std::int64_t>(r.value(rows::piste::PosY).toNumber())};
    };
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(pos(), (MapPoint{-1, 0}));
    EXPECT_TRUE(doc().isModified());
    EXPECT_EQ(w().statusStrip()->mapLabel()->text(), QStringLiteral(" Map scale : X= -1  Y= 0"));
    key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(pos(), (MapPoint{-1, 20}));
    key(Qt::Key_Right, Qt::ControlModifier);
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(pos(), (MapPoint{4, 15}));
    EXPECT_EQ(doc().undoStack().count(), 4);
    // Other combinations leave the selection alone; without a modifier
    // the arrows pan.
    key(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    key(Qt::Key_Left, Qt::ShiftModifier | Qt::AltModifier);
    const int ox = canvas().view().originX();
    key(Qt::Key_Left);
    EXPECT_EQ(pos(), (MapPoint{4, 15}));
    EXPECT_EQ(canvas().view().originX(), ox + 20);
    doc().undoStack().undo();
    EXPECT_EQ(pos(), (MapPoint{4, 20}));
    expectUndoneToStart();
}

TEST_F(EditMap, AltPressMovesTheSelectionToThePointer)
{
    const int n = add(Kind::Position, 50, 50);
    add(Kind::Batiment, -200, -200);
    ready();
    click(px(50, 50));
    ASSERT_EQ(selection(), Selection::only(Kind::Position, n));
    press(px(-150, 120), Qt::AltModifier);
    release(px(-150, 120));
    const Object& p = model().object(Kind::Position, n);
    EXPECT_EQ(p.value(rows::position::PosX).toNumber(), -150);
    EXPECT_EQ(p.value(rows::position::PosY).toNumber(), 120);
    EXPECT_TRUE(doc().isModified());
    // It stays selected, and the press armed a drag of it.
    EXPECT_EQ(selection(), Selection::only(Kind::Position, n));
    EXPECT_TRUE(w().mapEditor().selectTool().dragArmed());
    expectUndoneToStart();
}

TEST_F(EditMap, DoubleClickOpensOnlyNearTheSelectionEnterAlways)
{
    add(Kind::Vor, 0, 0);
    ready();
    click(px(0, 0));
    ASSERT_EQ(selection(), Selection::only(Kind::Vor, 1));
    EXPECT_EQ(label(), QStringLiteral(" Vor 1, Freq 108 Mhz"));
    moveFree(px(30, 0));
    doubleClick(px(30, 0));
    EXPECT_TRUE(opened.empty());
    moveFree(px(20, 0));
    doubleClick(px(20, 0));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Selection::only(Kind::Vor, 1));
    moveFree(px(300, 0));
    key(Qt::Key_Return);
    EXPECT_EQ(opened.size(), 2u);
    // The Sections menu's "Selected object" opens it too.
    w().menus().sectionsChoix[4]->trigger();
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(EditMap, InsertingPointsAndTheTaxiLineFlag)
{
    const int pol = addPoints(Kind::Polygone, {{0, 0, 1}, {100, 0, 0}, {51, 101, 1}});
    ready();
    click(px(51, 101));
    ASSERT_EQ(selection(), pointOf(Kind::Polygone, pol, 3));
    // After the last point: the new point 1, halfway back to point 1.
    key(Qt::Key_Insert);
    const Object& o = model().object(Kind::Polygone, pol);
    EXPECT_EQ(o.value(rows::polygone::Max).toNumber(), 4);
    EXPECT_EQ(selection(), pointOf(Kind::Polygone, pol, 1));
    EXPECT_EQ(o.point(1), (Point{26, 50, 1}));  // 25.5 and 50.5 to even; flags 1 and 1
    EXPECT_EQ(label(), QStringLiteral(" Polygon 1 pt 1 : "));

    // Between flags 1 and 0 the new point's flag is 0.
    key('0');  // next point: old point 1
    ASSERT_EQ(selection(), pointOf(Kind::Polygone, pol, 2));
    QTest::mouseClick(w().toolbar()->image(QStringLiteral("ImageIns")), Qt::LeftButton);
    EXPECT_EQ(o.point(3), (Point{50, 0, 0}));
    EXPECT_EQ(selection(), pointOf(Kind::Polygone, pol, 3));

    // Walking wraps round; "T" flags the edge to the next point.
    key(Qt::Key_F12);
    key('9');
    key('9');
    EXPECT_EQ(selection(), pointOf(Kind::Polygone, pol, 5));
    key(Qt::Key_F11);
    EXPECT_EQ(selection(), pointOf(Kind::Polygone, pol, 1));
    key('t');
    EXPECT_EQ(o.point(2).taxi, 0);
    EXPECT_EQ(doc().undoStack().count(), 3);
    doc().undoStack().undo();
    EXPECT_EQ(o.point(2).taxi, 1);
    expectUndoneToStart();
}

TEST_F(EditMap, SpaceDeselectsAndForgetsTheClipboard)
{
    add(Kind::Batiment, 0, 0);
    ready();
    click(px(0, 0));
    edit(edition::Copy)->trigger();
    EXPECT_TRUE(edit(edition::Paste)->isEnabled());
    key(Qt::Key_Space);
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(label().isEmpty());
    EXPECT_FALSE(edit(edition::Cut)->isEnabled());
    EXPECT_FALSE(edit(edition::Copy)->isEnabled());
    EXPECT_FALSE(edit(edition::Paste)->isEnabled());
    EXPECT_FALSE(w().mapEditor().clipboard().kind.has_value());
    EXPECT_FALSE(shown("ImageSup"));
    EXPECT_FALSE(w().menus().sectionsChoix[4]->isEnabled());
}

TEST_F(EditMap, WheelZoomsAboutThePointer)
{
    add(Kind::Batiment, 0, 0);
    ready();
    const QPoint at = px(100, 50);
    const MapPoint under = canvas().view().toMap(at.x(), at.y());
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(at), canvas().mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas(), &e);
    };
    wheel(120);
    EXPECT_FLOAT_EQ(canvas().view().viewScale(), 1.0f / 1.5f);
    // The map point under the pointer stays there.
    EXPECT_EQ(canvas().view().toMap(at.x(), at.y()), under);
    wheel(60);  // half a notch: nothing yet
    EXPECT_FLOAT_EQ(canvas().view().viewScale(), 1.0f / 1.5f);
    wheel(-60);
    wheel(-120);
    EXPECT_FLOAT_EQ(canvas().view().viewScale(), 1.0f);
    EXPECT_EQ(canvas().view().originX(), kOx);
    EXPECT_EQ(canvas().view().originY(), kOy);
}

}  // namespace
}  // namespace brv::test
