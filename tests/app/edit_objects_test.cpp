// Whole objects on the map: deletion with its confirmation, rotation,
// cut, copy and paste, creation through the menu at the pointer, and the
// Sections menu. Every change undone puts the project back as it was.

#include "edit_fixture.h"
#include "map/create_tool.h"

namespace brv::test {
namespace {

// Four triangles sit at x = 0, 100, 200 and 300, each with its points at (x, 0), (x + 50, 0) and
// (x, 50). Polygon 1's Base names polygon 2 and polygon 4's Base names polygon 3. Deleting polygon
// 2 should clear the Base that named it and lower the Base that named polygon 3 to 2, so it still
// points at the same polygon after the renumbering.
TEST_F(EditMap, DeletingPolygonTwoFixesBaseReferences)
{
    for (int i = 0; i < 4; ++i) {
        addPoints(Kind::Polygone, {{i * 100, 0, 0}, {i * 100 + 50, 0, 0}, {i * 100, 50, 0}});
    }
    model().object(Kind::Polygone, 1).cell(rows::polygone::Altitude, cols::mountain::Base) = Cell(2.0);
    model().object(Kind::Polygone, 4).cell(rows::polygone::Altitude, cols::mountain::Base) = Cell(3.0);
    ready();
    // Map (100, 50) is point 3 of polygon 2, so the click selects that point rather than the whole
    // object.
    click(px(100, 50));
    ASSERT_EQ(selection(), pointOf(Kind::Polygone, 2, 3));

    // No: nothing changes.
    d->prompter.queueAnswer(Answer::No);
    // Polygon 2 has three points, so deleting one of them removes the whole polygon and asks for
    // confirmation first. The queued No leaves the project byte for byte as before.
    key(Qt::Key_Delete);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], QStringLiteral("Remove polygon 2 ?"));
    EXPECT_EQ(d->prompter.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(d->prompter.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(text(), before);

    d->prompter.queueAnswer(Answer::Yes);
    // The toolbar's delete image runs the same delete as the Delete key, and this time the queued
    // Yes is used.
    QTest::mouseClick(w().toolbar()->image(QStringLiteral("ImageSup")), Qt::LeftButton);
    ASSERT_EQ(model().count(Kind::Polygone), 3);
    EXPECT_TRUE(model().object(Kind::Polygone, 1).cell(rows::polygone::Altitude, cols::mountain::Base).isEmpty());
    // The old polygon 4 is now number 3. Its Base went from 3 to 2, the new number of the polygon
    // it named.
    EXPECT_EQ(model().object(Kind::Polygone, 3).cell(rows::polygone::Altitude, cols::mountain::Base).toNumber(), 2);
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(label().isEmpty());
    // With the selection gone, the delete and taxi images hide.
    EXPECT_FALSE(shown("ImageSup"));
    EXPECT_FALSE(shown("ImageTwy"));
    // The delete and the fixing of the Base references together make one undo step.
    EXPECT_EQ(doc().undoStack().count(), 1);
    expectUndoneToStart();
}

// A polygon with four points can lose one and still keep three. That delete needs no confirmation,
// unlike the triangle above.
TEST_F(EditMap, DeletingAPointOfALargerPolygonAsksNothing)
{
    const int pol = addPoints(Kind::Polygone, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    ready();
    // Map (100, 0) is point 2 of this polygon.
    click(px(100, 0));
    key(Qt::Key_Delete);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(model().object(Kind::Polygone, pol).value(rows::polygone::Max).toNumber(), 3);
    // After the delete, the selection steps back to the point before the removed one.
    EXPECT_EQ(selection(), pointOf(Kind::Polygone, pol, 1));
    EXPECT_EQ(label(), QStringLiteral(" Polygon 1 pt 1 : "));
    expectUndoneToStart();
}

// The Dyn2 record is removed together with runway 1, and it comes back with the same single undo
// step.
TEST_F(EditMap, DeletingRunwayOneClearsDyn2)
{
    add(Kind::Piste, 0, 0);
    add(Kind::Piste, 0, 300);
    model().setExists(Record::Dyn2, true);
    model().record(Record::Dyn2).value(rows::dyn2::Type) = Cell("CESSNA");
    ready();
    ASSERT_NE(before.find("DYN2"), std::string::npos);
    click(px(0, 0));
    d->prompter.queueAnswer(Answer::Yes);
    key(Qt::Key_Delete);
    EXPECT_EQ(messages().back(), QStringLiteral("Remove runway 1 ?"));
    EXPECT_EQ(model().count(Kind::Piste), 1);
    EXPECT_FALSE(model().exists(Record::Dyn2));
    EXPECT_EQ(text().find("DYN2"), std::string::npos);
    EXPECT_EQ(doc().undoStack().count(), 1);
    expectUndoneToStart();
    EXPECT_TRUE(model().exists(Record::Dyn2));
}

// Rotation is clamped at both ends and does not wrap. F7 and the plus image turn one degree up and
// stop at 359. F8 and the minus image turn one degree down and stop at 0.
TEST_F(EditMap, RotationStopsAt359AndZero)
{
    const int b = add(Kind::Batiment, 0, 0);
    model().object(Kind::Batiment, b).value(rows::batiment::Orientation) = Cell(358.0);
    ready();
    click(px(0, 0));
    const Cell& heading = model().object(Kind::Batiment, b).value(rows::batiment::Orientation);
    // 358 plus 1 gives 359.
    key(Qt::Key_F7);
    EXPECT_EQ(heading.toNumber(), 359);
    EXPECT_EQ(label(), QStringLiteral(" Building 1, Heading  359 deg"));
    key(Qt::Key_F7);
    QTest::mouseClick(w().toolbar()->image(QStringLiteral("ImageRotPlus")), Qt::LeftButton);
    EXPECT_EQ(heading.toNumber(), 359);
    // The two turns that were stopped at 359 add no steps, so only the first turn is in the
    // history.
    EXPECT_EQ(doc().undoStack().count(), 1);

    // The heading is set to 1 directly and the history is cleared, so `before` now means this
    // state and a single undo must give it back.
    model().object(Kind::Batiment, b).value(rows::batiment::Orientation) = Cell(1.0);
    doc().undoStack().clear();
    before = text();
    QTest::mouseClick(w().toolbar()->image(QStringLiteral("ImageRotMoins")), Qt::LeftButton);
    EXPECT_EQ(heading.toNumber(), 0);
    key(Qt::Key_F8);
    EXPECT_EQ(heading.toNumber(), 0);
    EXPECT_EQ(doc().undoStack().count(), 1);
    doc().undoStack().undo();
    EXPECT_EQ(text(), before);

    // A runway does not turn.
    add(Kind::Piste, 300, 0);
    // ready() takes a new `before` that includes the runway, so the check below shows that F7
    // changes nothing on it.
    ready();
    click(px(300, 0));
    key(Qt::Key_F7);
    EXPECT_EQ(text(), before);
}

// Seven buildings stand 40 units apart, so building 5 is the one at x = 200. Paste stays disabled
// until something has been copied.
TEST_F(EditMap, CopyAndPasteOfBuildingFive)
{
    for (int i = 1; i <= 7; ++i) {
        add(Kind::Batiment, i * 40, 0);
    }
    model().object(Kind::Batiment, 5).value(rows::batiment::Comment) = Cell("tower base");
    ready();
    EXPECT_FALSE(edit(edition::Paste)->isEnabled());
    click(px(200, 0));
    ASSERT_EQ(selection(), Selection::only(Kind::Batiment, 5));
    edit(edition::Copy)->trigger();
    EXPECT_TRUE(edit(edition::Paste)->isEnabled());
    edit(edition::Paste)->trigger();
    ASSERT_EQ(model().count(Kind::Batiment), 8);
    // The copy equals building 5 in every value except its position, which the test expects at 0,
    // 0.
    Object expected = model().object(Kind::Batiment, 5);
    expected.value(rows::batiment::PosX) = Cell(0.0);
    expected.value(rows::batiment::PosY) = Cell(0.0);
    EXPECT_EQ(model().object(Kind::Batiment, 8), expected);
    EXPECT_EQ(selection(), Selection::only(Kind::Batiment, 8));
    EXPECT_EQ(label(), QStringLiteral(" Building 8, Heading  0 deg"));
    // A second paste makes another copy; each is one step.
    edit(edition::Paste)->trigger();
    EXPECT_EQ(model().count(Kind::Batiment), 9);
    EXPECT_EQ(doc().undoStack().count(), 2);
    expectUndoneToStart();
}

// Cut asks the same confirmation as delete but keeps the object, so paste brings it back with its
// values, as number 2 and at x = 0.
TEST_F(EditMap, PasteAfterCutPutsTheCutObjectBack)
{
    add(Kind::Dyn, 0, 0);
    const int second = add(Kind::Dyn, 100, 0);
    model().object(Kind::Dyn, second).value(rows::dyn::Type) = Cell("BIGJET");
    ready();
    click(px(100, 0));
    d->prompter.queueAnswer(Answer::Yes);
    edit(edition::Cut)->trigger();
    EXPECT_EQ(messages().back(), QStringLiteral("Remove dynamic 2 ?"));
    ASSERT_EQ(model().count(Kind::Dyn), 1);
    EXPECT_TRUE(edit(edition::Paste)->isEnabled());
    edit(edition::Paste)->trigger();
    ASSERT_EQ(model().count(Kind::Dyn), 2);
    EXPECT_EQ(model().object(Kind::Dyn, 2).value(rows::dyn::Type).toText(), "BIGJET");
    EXPECT_EQ(model().object(Kind::Dyn, 2).value(rows::dyn::PosX).toNumber(), 0);
    expectUndoneToStart();

    // Cut of a point is a plain delete that remembers nothing.
    addPoints(Kind::Polygone, {{-300, 0, 0}, {-200, 0, 0}, {-200, 100, 0}, {-300, 100, 0}});
    ready();
    click(px(-300, 0));
    // Space deselects and empties the clipboard, which still holds the dynamic object. The second
    // click then selects point 1 again with an empty clipboard.
    key(Qt::Key_Space);
    click(px(-300, 0));
    edit(edition::Cut)->trigger();
    // The point was deleted and the polygon went from 4 to 3 points. Paste stays disabled because
    // cutting a point put nothing on the clipboard.
    EXPECT_EQ(model().object(Kind::Polygone, 1).value(rows::polygone::Max).toNumber(), 3);
    EXPECT_FALSE(edit(edition::Paste)->isEnabled());
}

// Twenty runways fill the kind, so the paste fails with an error box and leaves the file
// unchanged.
TEST_F(EditMap, PasteAtCapacityShowsTheKindsMessage)
{
    for (int i = 0; i < 20; ++i) {
        add(Kind::Piste, 0, i * 100);
    }
    ready();
    click(px(0, 0));
    edit(edition::Copy)->trigger();
    edit(edition::Paste)->trigger();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], QStringLiteral("Max amount of runways already reached."));
    EXPECT_EQ(d->prompter.shown()[0].icon, MsgIcon::Error);
    EXPECT_EQ(model().count(Kind::Piste), 20);
    EXPECT_EQ(text(), before);

    // Language 1 gives the French text of the same message.
    w().SetLanguage(1);
    edit(edition::Paste)->trigger();
    EXPECT_EQ(messages().back(), QStringLiteral("Le nombre maximum de pistes est atteint."));
}

// A right click only places the creation menu and never selects. The menu's entries create at the
// map point under that click.
TEST_F(EditMap, CreationMenuAtThePointer)
{
    add(Kind::Batiment, 300, 300);
    ready();
    // With nothing selected "Selected object" is disabled.
    moveFree(px(-37, 12));
    // Map (-37, 12) is where the building below must appear.
    press(px(-37, 12), Qt::NoModifier, Qt::RightButton);
    release(px(-37, 12), Qt::RightButton);
    QMenu* menu = w().menus().creation;
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(w().menus().creationChoix[0]->isEnabled());
    EXPECT_TRUE(selection().empty());  // the right button does not select
    menu->hide();

    // Building: at the pointer, selected, dialog opened, one step.
    w().menus().creationChoix[4]->trigger();
    ASSERT_EQ(model().count(Kind::Batiment), 2);
    const Object& b = model().object(Kind::Batiment, 2);
    EXPECT_EQ(b.value(rows::batiment::PosX).toNumber(), -37);
    EXPECT_EQ(b.value(rows::batiment::PosY).toNumber(), 12);
    EXPECT_EQ(selection(), Selection::only(Kind::Batiment, 2));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Selection::only(Kind::Batiment, 2));
    EXPECT_FALSE(doc().newObject());
    EXPECT_TRUE(shown("ImageRotPlus"));
    EXPECT_EQ(doc().undoStack().count(), 1);

    // A polygon: a triangle around the pointer, point 1 selected.
    w().menus().creationChoix[2]->trigger();
    const Object& p = model().object(Kind::Polygone, 1);
    // The triangle is made around the pointer (-37, 12): its apex is 20 units above, at y = 32,
    // and its two base corners are 20 units to each side and 20 units below, at x = -17 and -57
    // with y = -8.
    EXPECT_EQ(p.point(1), (Point{-37, 32, 0}));
    EXPECT_EQ(p.point(2), (Point{-17, -8, 0}));
    EXPECT_EQ(p.point(3), (Point{-57, -8, 0}));
    EXPECT_EQ(selection(), pointOf(Kind::Polygone, 1, 1));

    // Now something is selected: "Selected object" opens its dialog.
    press(px(100, -100), Qt::NoModifier, Qt::RightButton);
    release(px(100, -100), Qt::RightButton);
    EXPECT_TRUE(w().menus().creationChoix[0]->isEnabled());
    menu->hide();
    w().menus().creationChoix[0]->trigger();
    EXPECT_EQ(opened.back(), pointOf(Kind::Polygone, 1, 1));

    // The fuel area: one only.
    w().menus().creationChoix[CreateTool::kFuelItem]->trigger();
    EXPECT_TRUE(model().exists(Record::Fuel));
    EXPECT_EQ(model().record(Record::Fuel).value(rows::fuel::PosX).toNumber(), 100);
    EXPECT_EQ(selection(), Selection::fuelArea());
    EXPECT_EQ(label(), QStringLiteral(" Fuel area"));
    // Only one fuel area may exist, so the second creation shows a message instead of adding one.
    w().menus().creationChoix[CreateTool::kFuelItem]->trigger();
    EXPECT_EQ(messages().back(), QStringLiteral("Only one fuel area is allowed."));
    // Every creation above was its own step, and undoing them all gives back the file as it was at
    // ready().
    expectUndoneToStart();
}

TEST_F(EditMap, CreationCancelledInItsDialogLeavesNoTrace)
{
    ready();
    // This opener cancels the creation from inside its dialog. Entry 6 then creates a runway that
    // must leave neither an object nor a history step.
    w().mapEditor().setDialogOpener([this](Form1&, const Selection&) {
        doc().cancelCreate();
        return true;
    });
    // Pixel (500, 350) is map point (0, 0) in this view.
    w().mapEditor().createTool().setMenuPixel({500, 350});
    w().menus().creationChoix[6]->trigger();
    EXPECT_EQ(model().count(Kind::Piste), 0);
    EXPECT_FALSE(doc().undoStack().canUndo());
    EXPECT_EQ(text(), before);
}

// Twenty-five is the limit for dynamic objects, so entry 8 shows a message and opens no dialog.
TEST_F(EditMap, CreationAtCapacityShowsTheKindsMessage)
{
    for (int i = 0; i < 25; ++i) {
        add(Kind::Dyn, i, 0);
    }
    ready();
    w().mapEditor().createTool().setMenuPixel({500, 350});
    w().menus().creationChoix[8]->trigger();
    EXPECT_EQ(messages().back(), QStringLiteral("Max amount of dynamic objects already reached."));
    EXPECT_EQ(model().count(Kind::Dyn), 25);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(text(), before);
}

TEST_F(EditMap, SectionsMenuFollowsSelectionAndCounts)
{
    ready();
    auto& sc = w().menus().sectionsChoix;
    // Entry 4, "Selected object", needs a selection. Entries 6 to 16 need objects of their kind,
    // and an empty project has none.
    EXPECT_FALSE(sc[4]->isEnabled());
    for (int i = 6; i <= 16; ++i) {
        EXPECT_FALSE(sc[static_cast<std::size_t>(i)]->isEnabled()) << i;
    }
    add(Kind::Vor, 0, 0);
    model().setExists(Record::Fuel, true);
    ready();
    click(px(0, 0));
    EXPECT_TRUE(sc[4]->isEnabled());
    // An entry enables once its command exists: VORs and the fuel area have
    // objects now, the others none.
    for (int i = 6; i <= 16; ++i) {
        // The test treats entries 11 and 15 as those of the VOR and the fuel area. Even these
        // enable only where Form1::handled finds a command for the action.
        const bool has = i == 11 || i == 15;
        EXPECT_EQ(sc[static_cast<std::size_t>(i)]->isEnabled(), has && Form1::handled(sc[static_cast<std::size_t>(i)]))
            << i;
    }
}

TEST_F(EditMap, SelectionLabelInFrench)
{
    add(Kind::Position, 0, 0);
    ready();
    w().SetLanguage(1);
    click(px(0, 0));
    EXPECT_EQ(label(), QString::fromUtf8(" Position de d\xc3\xa9part 1 , Orientation  0 deg"));
    // Changing the language back rewrites the label of the current selection and the toolbar's
    // tooltips without a new click.
    w().SetLanguage(0);
    EXPECT_EQ(label(), QStringLiteral(" Initial location 1 , Heading  0 deg"));
    EXPECT_EQ(w().toolbar()->image(QStringLiteral("ImageSup"))->toolTip(), QStringLiteral("Delete the selection (Del)"));
}

}  // namespace
}  // namespace brv::test
