// Long random sequences of changes, undos and redos, checked against the
// project file: undoing every change gives back the file as it was, redoing
// them gives back the file as it was before the undos, a save read back
// gives the same file, and the modified flag follows the file.
//
// BRV_TORTURE_SEED and BRV_TORTURE_STEPS replay a sequence or run a long
// one (bench/edit_torture.sh); a failure prints the seed.

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "edit_fixture.h"
#include "model/defaults.h"
#include "model/kinds.h"
#include "project/project.h"
#include "shell/recovery.h"
#include "test_folder.h"

namespace brv::test {
namespace {

// A kind stops growing at this many objects, about a large real airport:
// creating one then deletes one, so a long run keeps the size of a project
// a user edits instead of filling every kind to its limit.
constexpr int kKindCap = 25;

constexpr Kind kKinds[] = {Kind::Position, Kind::Atis,      Kind::Ndb,    Kind::Vor,    Kind::Piste,
                           Kind::Polygone, Kind::Route,     Kind::Batiment, Kind::Poly3d, Kind::Dyn};

std::uint64_t envNumber(const char* name, std::uint64_t fallback)
{
    const QByteArray v = qgetenv(name);
    bool ok = false;
    const qulonglong n = v.toULongLong(&ok);
    return ok ? n : fallback;
}

class Torture {
public:
    Torture(Designer& d, const QString& path, std::uint64_t seed) : d_(d), w_(d.window), path_(path), random_(seed) {}

    // The file text of the model now, line 1's date left out.
    std::string text() const { return projectFileText(w_.scenery(), "torture.brv", "date"); }

    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

    // One random change through the commands a user runs; false when it
    // had nothing to change.
    void change()
    {
        MapEditor& ed = w_.mapEditor();
        const Kind k = kKinds[pick(0, 9)];
        const int count = w_.scenery().count(k);
        const int n = count > 0 ? pick(1, count) : 0;
        int what = pick(0, 9);
        if (what <= 1 && count >= kKindCap) {
            what = 5;
        }
        switch (what) {
        case 0:
        case 1: {  // create
            const int made = w_.document().beginCreate(k, pick(-3000, 3000), pick(-3000, 3000), 1.0);
            if (made > 0) {
                w_.document().commitCreate(QStringLiteral("create"));
            }
            return;
        }
        case 2:  // move
            if (n > 0) {
                ed.select(Selection::only(k, n));
                ed.MoveSelection(pick(-50, 50), pick(-50, 50));
            }
            return;
        case 3:  // rotate
            if (n > 0) {
                ed.select(Selection::only(k, n));
                ed.rotate(pick(0, 1) == 0 ? -1 : 1);
            }
            return;
        case 4: {  // insert, move or delete a point
            const Kind pk = pick(0, 1) == 0 ? Kind::Polygone : Kind::Route;
            const int pc = w_.scenery().count(pk);
            if (pc == 0) {
                return;
            }
            const int on = pick(1, pc);
            const int max = static_cast<int>(
                w_.scenery().object(pk, on).cell(kindInfo(pk).maxRow, 1).toNumber());
            if (max < 1) {
                return;
            }
            ed.select(pointOf(pk, on, pick(1, max)));
            switch (pick(0, 2)) {
            case 0: ed.insertPoint(); break;
            case 1: ed.MoveSelection(pick(-30, 30), pick(-30, 30)); break;
            default:
                d_.prompter.queueAnswer(Answer::Yes);
                ed.DeleteSelection();
                break;
            }
            return;
        }
        case 5:  // delete
            if (n > 0) {
                ed.select(Selection::only(k, n));
                d_.prompter.queueAnswer(Answer::Yes);
                ed.DeleteSelection();
            }
            return;
        case 6:  // copy and paste
            if (n > 0) {
                ed.select(Selection::only(k, n));
                ed.copy();
                ed.PasteObject();
            }
            return;
        case 7: {  // a dialog's store: an object's comment
            if (n == 0) {
                return;
            }
            const int row = rowOfKey(k, "-COMMENT");
            if (row <= 0) {
                return;
            }
            const std::string t = "c" + std::to_string(pick(0, 999));
            w_.document().edit(QStringLiteral("store"), {ModelPart::object(k, n)},
                               [&] { w_.scenery().object(k, n).value(row) = Cell(t); });
            return;
        }
        default: {  // a section dialog's store: the scene's comment
            const std::string t = "s" + std::to_string(pick(0, 999));
            w_.document().edit(QStringLiteral("section"), {ModelPart::single(Record::Scene)}, [&] {
                w_.scenery().record(Record::Scene).value(rows::scene::Comment) = Cell(t);
            });
            return;
        }
        }
    }

    Designer& d_;
    Form1& w_;
    QString path_;
    std::mt19937_64 random_;
};

TEST(EditHistory, RandomSequencesComeBackByteForByte)
{
    const std::uint64_t seed = envNumber("BRV_TORTURE_SEED", 20261213);
    const std::uint64_t steps = envNumber("BRV_TORTURE_STEPS", 3000);
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with BRV_TORTURE_SEED=" + std::to_string(seed) + ")");

    TestFolder folder;
    Designer d(folder.path());
    d.window.recovery().setFolder(folder.file(QStringLiteral("rec")));
    ASSERT_TRUE(d.start());
    d.window.FileNew();
    d.window.mapEditor().setDialogOpener([](Form1&, const Selection&) { return false; });
    const QString path = folder.file(QStringLiteral("torture.brv"));
    d.prompter.queueFile(path);
    ASSERT_TRUE(d.window.EnregistrerSous());

    Torture t(d, path, seed);
    QUndoStack& stack = d.window.document().undoStack();
    std::string saved = t.text();
    std::uint64_t done = 0;
    int segment = 0;
    while (done < steps) {
        ++segment;
        // A segment stays within the history's reach.
        const std::string start = t.text();
        const int length = t.pick(1, ProjectDocument::kUndoLimit - 20);
        for (int i = 0; i < length && done < steps; ++i, ++done) {
            const int what = t.pick(0, 9);
            if (what == 0 && stack.canUndo()) {
                stack.undo();
            } else if (what == 1 && stack.canRedo()) {
                stack.redo();
            } else {
                t.change();
            }
            // Boxes are answered as queued; what a change did not ask for goes.
            d.prompter.clear();
            const std::string now = t.text();
            // Modified exactly when the file would differ from the one saved.
            ASSERT_EQ(d.window.document().isModified(), now != saved) << "step " << done;
        }
        const std::string before = t.text();
        const int index = stack.index();
        while (stack.canUndo()) {
            stack.undo();
        }
        ASSERT_EQ(t.text(), start) << "segment " << segment << " undo all";
        ASSERT_EQ(d.window.document().isModified(), start != saved);
        while (stack.index() < index) {
            stack.redo();
        }
        ASSERT_EQ(t.text(), before) << "segment " << segment << " redo all";

        // Save, and now and then read the project back.
        if (t.pick(0, 2) == 0) {
            ASSERT_TRUE(d.window.FileSave());
            EXPECT_FALSE(d.window.document().isModified());
            saved = t.text();
            if (t.pick(0, 1) == 0) {
                // The reader fills the values a new object leaves empty (a
                // runway's ILS ranges): one reading settles the model, and
                // from there saving and reading change nothing.
                d.window.FileOpenDirect(path);
                ASSERT_TRUE(d.window.projectOpen());
                ASSERT_FALSE(d.window.document().isModified());
                const std::string settled = t.text();
                ASSERT_TRUE(d.window.FileSave());
                d.window.FileOpenDirect(path);
                ASSERT_EQ(t.text(), settled) << "segment " << segment << " reload";
                saved = settled;
            }
        }
        // Each segment starts from a saved file with a new history, as
        // after a reopen.
        if (d.window.document().isModified()) {
            ASSERT_TRUE(d.window.FileSave());
            saved = t.text();
        }
        d.window.document().resetHistory();
    }
    d.prompter.clear();
}

}  // namespace
}  // namespace brv::test
