// The project document's history: every command, done, undone and redone,
// leaves the model exactly as the project text says it was.

#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "document/add_object_command.h"
#include "document/model_change_command.h"
#include "document/move_command.h"
#include "document/set_record_command.h"
#include "model/defaults.h"
#include "model/rows.h"
#include "project/project.h"
#include "document/project_document.h"

namespace brv::test {
namespace {

// A fixed file name and date make the text change only when the model does, so two calls can be
// compared directly.
std::string text(const ProjectDocument& doc)
{
    return projectFileText(doc.scenery(), "t.brv", "d - t");
}

// A small airport: three buildings, two polygons (the second based on the
// first), a runway and the runway traffic record.
void fill(ProjectDocument& doc)
{
    Scenery& s = doc.scenery();
    // Clears the model first, so every test starts from the same airport.
    ClearModel(s, Language::English);
    for (int i = 1; i <= 3; ++i) {
        // The buildings stand at (10,-5), (20,-10) and (30,-15).
        CreateObject(s, Kind::Batiment, 10 * i, -5 * i);
    }
    CreateObject(s, Kind::Polygone, 0, 0);
    const int second = CreateObject(s, Kind::Polygone, 100, 0);
    // The second polygon gets altitude 12, and its base cell is set to 1, the first polygon's
    // number.
    s.object(Kind::Polygone, second).value(rows::polygone::Altitude) = Cell(12);
    s.object(Kind::Polygone, second).cell(rows::polygone::Altitude, cols::mountain::Base) = Cell(1);
    CreateObject(s, Kind::Piste, 0, 0);
    s.setExists(Record::Dyn2, true);
    FillDefaults(s, Language::English);
    // Resetting the history keeps the filling off the undo stack and leaves the document
    // unmodified, the state every test compares against.
    doc.resetHistory();
}

struct CommandCase {
    // The name also serves as the test's name in the generator below.
    const char* name;
    // Makes one change as one step of the history: a command pushed, or a
    // change run through the document's edit().
    std::function<void(ProjectDocument&)> change;
};

// Returns a copy of the object with PosX increased by dx, leaving the original unchanged.
Object moved(const Object& o, int dx)
{
    Object m = o;
    m.value(rows::PosX) = Cell(m.value(rows::PosX).toNumber() + dx);
    return m;
}

class Commands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Commands, DoneUndoneAndRedoneRestoreTheProjectText)
{
    ProjectDocument doc;
    fill(doc);
    const std::string before = text(doc);
    GetParam().change(doc);
    const std::string after = text(doc);
    // Each change must alter the text, or the undo check would prove nothing.
    EXPECT_NE(after, before);
    EXPECT_TRUE(doc.isModified());

    doc.undoStack().undo();
    EXPECT_EQ(text(doc), before);
    EXPECT_FALSE(doc.isModified());
    doc.undoStack().redo();
    EXPECT_EQ(text(doc), after);
    // Undoing again after a redo checks that the command can be undone more than once.
    doc.undoStack().undo();
    EXPECT_EQ(text(doc), before);
}

INSTANTIATE_TEST_SUITE_P(
    Document, Commands,
    ::testing::Values(
        CommandCase{"SetObject",
                    [](ProjectDocument& d) {
                        // The part list names what the change may touch. The lambda writes only
                        // the height of building 2, which lies inside that part.
                        d.edit(QStringLiteral("set"), {ModelPart::object(Kind::Batiment, 2)}, [&d] {
                            d.scenery().object(Kind::Batiment, 2).value(rows::batiment::Hauteur) = Cell(42);
                        });
                    }},
        CommandCase{"AddObject",
                    [](ProjectDocument& d) {
                        Object o = d.scenery().object(Kind::Batiment, 1);
                        // Adds a copy of building 1 as number 4, after the three that already
                        // exist.
                        d.push(new AddObjectCommand(d, Kind::Batiment, 4, o, QStringLiteral("add")));
                    }},
        CommandCase{"RemoveMiddleObject",
                    [](ProjectDocument& d) {
                        // Removing the middle building of three renumbers the third, so the whole
                        // table is the part recorded.
                        d.edit(QStringLiteral("remove"), {ModelPart::table(Kind::Batiment)},
                               [&d] { d.scenery().removeInstance(Kind::Batiment, 2); });
                    }},
        CommandCase{"Move",
                    [](ProjectDocument& d) {
                        const Object& b = d.scenery().object(Kind::Batiment, 3);
                        // Moves building 3 five units along x, from 30 to 35.
                        d.push(new MoveCommand(d, Kind::Batiment, 3, b, moved(b, 5), QStringLiteral("move")));
                    }},
        CommandCase{"ReplaceTable",
                    [](ProjectDocument& d) {
                        // The first polygon goes; the second loses its base.
                        d.edit(QStringLiteral("table"), {ModelPart::table(Kind::Polygone)}, [&d] {
                            // The table is replaced by the second polygon alone, with its base
                            // cleared, since the polygon it was based on is gone.
                            std::vector<Object> t = d.scenery().table(Kind::Polygone);
                            std::vector<Object> after = {t[1]};
                            after[0].cell(rows::polygone::Altitude, cols::mountain::Base).clear();
                            d.scenery().setTable(Kind::Polygone, after);
                        });
                    }},
        CommandCase{"SetRecord",
                    [](ProjectDocument& d) {
                        RecordState b = RecordState::of(d.scenery(), Record::Scene);
                        RecordState a = b;
                        a.rows.value(rows::scene::Nom) = Cell("Other name");
                        d.push(new SetRecordCommand(d, Record::Scene, b, a, QStringLiteral("record")));
                    }},
        CommandCase{"RunwayAndTrafficRecordTogether",
                    [](ProjectDocument& d) {
                        // Two parts, the runway table and the Dyn2 record, change in one step and
                        // must come back together.
                        d.edit(QStringLiteral("delete runway 1"),
                               {ModelPart::table(Kind::Piste), ModelPart::single(Record::Dyn2)}, [&d] {
                                   d.scenery().removeInstance(Kind::Piste, 1);
                                   d.scenery().setExists(Record::Dyn2, false);
                               });
                    }}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(Document, ADragIsOneStep)
{
    ProjectDocument doc;
    fill(doc);
    const std::string before = text(doc);
    const int drag = 7;
    // Twenty moves carrying the same drag number, 7, merge into one step. PosX goes from 10 to 10
    // + 20 = 30.
    for (int step = 1; step <= 20; ++step) {
        const Object& b = doc.scenery().object(Kind::Batiment, 1);
        doc.push(new MoveCommand(doc, Kind::Batiment, 1, b, moved(b, 1), QStringLiteral("drag"), drag));
    }
    EXPECT_EQ(doc.scenery().object(Kind::Batiment, 1).value(rows::PosX).toNumber(), 30);
    EXPECT_EQ(doc.undoStack().count(), 1);
    const std::string after = text(doc);
    doc.undoStack().undo();
    EXPECT_EQ(text(doc), before);
    doc.undoStack().redo();
    EXPECT_EQ(text(doc), after);

    // A keyboard move after it is a step of its own.
    const Object& b = doc.scenery().object(Kind::Batiment, 1);
    // A move without a drag number is not merged into the drag, so the stack holds two steps.
    doc.push(new MoveCommand(doc, Kind::Batiment, 1, b, moved(b, 5), QStringLiteral("key")));
    EXPECT_EQ(doc.undoStack().count(), 2);
}

TEST(Document, EditRecordsWhatTheChangeWroteAndNothingWhenUnchanged)
{
    ProjectDocument doc;
    fill(doc);
    const std::string before = text(doc);
    // A change that writes nothing returns false and pushes no step.
    EXPECT_FALSE(doc.edit(QStringLiteral("nothing"), {ModelPart::object(Kind::Batiment, 1)}, [] {}));
    EXPECT_EQ(doc.undoStack().count(), 0);

    // Changes to an object and a record in one edit make a single step.
    EXPECT_TRUE(doc.edit(QStringLiteral("two parts"),
                         {ModelPart::object(Kind::Batiment, 1), ModelPart::single(Record::Scene)}, [&doc] {
                             doc.scenery().object(Kind::Batiment, 1).value(rows::batiment::Hauteur) = Cell(9);
                             doc.scenery().record(Record::Scene).value(rows::scene::Comment) = Cell("c");
                         }));
    const std::string after = text(doc);
    EXPECT_EQ(doc.undoStack().count(), 1);
    doc.undoStack().undo();
    EXPECT_EQ(text(doc), before);
    doc.undoStack().redo();
    EXPECT_EQ(text(doc), after);
}

TEST(Document, CreationCommittedIsOneStepCancelledLeavesNone)
{
    ProjectDocument doc;
    fill(doc);
    const std::string before = text(doc);

    // No VOR exists yet, so the new one is number 1 and becomes the selection.
    const int n = doc.beginCreate(Kind::Vor, 12.7, -3.2, 1.0);
    ASSERT_EQ(n, 1);
    EXPECT_TRUE(doc.newObject());
    EXPECT_EQ(doc.selection().of(Kind::Vor), 1);
    // Cancelling removes the pending object and leaves no step, so the text is back to before.
    doc.cancelCreate();
    EXPECT_EQ(doc.scenery().count(Kind::Vor), 0);
    EXPECT_FALSE(doc.newObject());
    EXPECT_EQ(doc.undoStack().count(), 0);
    EXPECT_EQ(text(doc), before);

    ASSERT_EQ(doc.beginCreate(Kind::Vor, 12.7, -3.2, 1.0), 1);
    doc.scenery().object(Kind::Vor, 1).cell(rows::vor::Nom, cols::stationName::Ident) = Cell("ABC");
    // Committing makes the creation one step. Undoing it also clears the VOR selection.
    doc.commitCreate(QStringLiteral("new VOR"));
    EXPECT_FALSE(doc.newObject());
    EXPECT_EQ(doc.undoStack().count(), 1);
    const std::string after = text(doc);
    doc.undoStack().undo();
    EXPECT_EQ(text(doc), before);
    EXPECT_EQ(doc.selection().of(Kind::Vor), 0);
    doc.undoStack().redo();
    EXPECT_EQ(text(doc), after);

    // Creating the fuel record is a step of its own. Undoing it leaves the text as it was after
    // the VOR was committed.
    ASSERT_TRUE(doc.beginCreateFuel(5, 6));
    doc.commitCreate(QStringLiteral("fuel"));
    EXPECT_TRUE(doc.scenery().exists(Record::Fuel));
    doc.undoStack().undo();
    EXPECT_FALSE(doc.scenery().exists(Record::Fuel));
    EXPECT_EQ(text(doc), after);
}

TEST(Document, UndoingBackToTheSaveClearsTheModifiedFlag)
{
    ProjectDocument doc;
    fill(doc);
    // Each call is one edit step that sets the height of building 1 to h.
    auto change = [&doc](int h) {
        doc.edit(QStringLiteral("h"), {ModelPart::object(Kind::Batiment, 1)}, [&doc, h] {
            doc.scenery().object(Kind::Batiment, 1).value(rows::batiment::Hauteur) = Cell(h);
        });
    };
    change(1);
    doc.markSaved();
    EXPECT_FALSE(doc.isModified());
    change(2);
    EXPECT_TRUE(doc.isModified());
    doc.undoStack().undo();
    // Undoing back to the step that was saved clears the modified flag. Undoing past it sets the
    // flag again.
    EXPECT_FALSE(doc.isModified());
    doc.undoStack().undo();
    EXPECT_TRUE(doc.isModified());

    // At least a hundred steps can be undone.
    for (int i = 0; i < 120; ++i) {
        change(100 + i);
    }
    int undone = 0;
    while (doc.undoStack().canUndo()) {
        doc.undoStack().undo();
        ++undone;
    }
    EXPECT_GE(undone, 100);
}

TEST(Document, SelectionStaysInsideTheTables)
{
    ProjectDocument doc;
    fill(doc);
    doc.setSelection(Selection::only(Kind::Batiment, 3));
    doc.edit(QStringLiteral("remove"), {ModelPart::table(Kind::Batiment)},
             [&doc] { doc.scenery().removeInstance(Kind::Batiment, 3); });
    // Removing the selected building 3 leaves no building selected, and undoing the removal
    // selects it again.
    EXPECT_EQ(doc.selection().of(Kind::Batiment), 0);
    doc.undoStack().undo();
    EXPECT_EQ(doc.selection().of(Kind::Batiment), 3);
}

}  // namespace
}  // namespace brv::test
