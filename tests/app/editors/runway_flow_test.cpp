// The runway dialog inside the designer: a visit is one step of the
// project's history (OK, or sub-dialog changes kept by Cancel), Cancel of a
// just-created runway leaves no trace, and the gallery opens every dialog of
// the family on the sample airport.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "editors/runway_dialogs.h"
#include "editors/runway_editor.h"
#include "project/project.h"
#include "kit/colour_chooser.h"
#include "../test_folder.h"

namespace brv::test {
namespace {

namespace piste = rows::piste;

// The sample airport opened in a designer of its own.
struct Sample {
    // EXPECT rather than ASSERT is used so that the constructor always finishes; a failed copy or
    // start is still reported, and the later checks of each test then fail on their own.
    Sample()
    {
        const QString sample = folder.copySample();
        EXPECT_FALSE(sample.isEmpty());
        EXPECT_TRUE(d.start(sample));
        EXPECT_TRUE(d.window.projectOpen());
    }
    Form1& w() { return d.window; }
    Scenery& s() { return d.window.scenery(); }
    // The fixed name and date arguments mean that two calls give different text only when the
    // scenery itself differs. That makes the result fit for before and after comparisons around
    // undo and redo.
    std::string text() { return projectFileText(s(), "demo", "date"); }
    QUndoStack& history() { return d.window.document().undoStack(); }

    // The folder must be declared before d, because members are built in declaration order and d
    // takes folder.path() in its initialiser.
    TestFolder folder;
    Designer d{folder.path()};
};

template <class T>
T* modal()
{
    // This yields nullptr both when no modal widget is active and when the active one is not a T.
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

QPushButton* button(QWidget* d, const char* name)
{
    return d->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Opens runway n's editor through the registry; `act` runs on the shown
// runway dialog and must close it.
void visit(Form1& w, int n, std::function<void(frmPis&)> act)
{
    bool seen = false;
    // The zero-delay timer is queued before the editor opens. It fires inside the nested event
    // loop of the modal dialog, once that dialog is the active modal widget. The lambda runs
    // before visit returns, so capturing `seen` by reference is sound.
    QTimer::singleShot(0, [&] {
        frmPis* d = modal<frmPis>();
        // A failing ASSERT here leaves only the lambda. `seen` then stays false, and the EXPECT
        // after the editor call reports it.
        ASSERT_NE(d, nullptr);
        seen = true;
        act(*d);
        if (d->isVisible()) {
            ADD_FAILURE() << "the runway dialog stayed open";
            // Rejecting the dialog ends its event loop. Without this, a broken `act` would leave
            // openObjectEditor blocked and the test would hang.
            d->reject();
        }
    });
    ASSERT_TRUE(openObjectEditor(w, Kind::Piste, n));
    EXPECT_TRUE(seen);
}

// Inside a runway dialog: opens a sub-dialog with its button and runs `act`
// on it once it is shown.
template <class Sub>
void subVisit(frmPis& d, frmPis::Sub which, std::function<void(Sub&)> act)
{
    bool seen = false;
    // This uses the same timer-in-nested-loop technique as visit, now one level deeper, inside the
    // runway dialog's own modal loop.
    QTimer::singleShot(0, [&] {
        Sub* s = modal<Sub>();
        ASSERT_NE(s, nullptr);
        seen = true;
        act(*s);
        if (s->isVisible()) {
            // A sub-dialog left open is closed without a failure being reported, unlike the runway
            // dialog in visit.
            s->reject();
        }
    });
    d.subButton(which)->click();
    EXPECT_TRUE(seen);
}

TEST(RunwayEditing, OkIsOneStepThatUndoRestores)
{
    Sample o;
    const std::string before = o.text();
    visit(o.w(), 1, [](frmPis& d) {
        d.findChild<QLineEdit*>(QStringLiteral("TextLargeur"))->setText(QStringLiteral("60"));
        d.findChild<QLineEdit*>(QStringLiteral("TextComment"))->setText(QStringLiteral("Widened"));
        d.okButton()->click();
    });
    // Both field edits together make a single undo step.
    EXPECT_EQ(o.history().count(), 1);
    EXPECT_TRUE(o.w().document().isModified());
    EXPECT_EQ(o.s().object(Kind::Piste, 1).value(piste::Largeur).toText(), "60");
    const std::string after = o.text();
    EXPECT_NE(after, before);
    o.history().undo();
    EXPECT_EQ(o.text(), before);
    EXPECT_FALSE(o.w().document().isModified());
    o.history().redo();
    EXPECT_EQ(o.text(), after);
}

TEST(RunwayEditing, FailedCheckKeepsTheDialogOpenAndWritesNothing)
{
    Sample o;
    const std::string before = o.text();
    visit(o.w(), 2, [&o](frmPis& d) {
        // The orientation 359.6 is refused by the dialog's check. OK then keeps the dialog shown
        // and reports exactly one message through the prompter, as the next two checks confirm.
        d.findChild<QLineEdit*>(QStringLiteral("TextOrientation"))->setText(QStringLiteral("359.6"));
        d.okButton()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(o.d.prompter.messages().size(), 1u);
        d.cancelButton()->click();
    });
    EXPECT_EQ(o.history().count(), 0);
    EXPECT_EQ(o.text(), before);
}

TEST(RunwayEditing, SubDialogChangesKeptByCancelAreOneStep)
{
    Sample o;
    const std::string before = o.text();
    visit(o.w(), 2, [](frmPis& d) {
        // Threshold and Markers are each accepted with OK, while the parent dialog is closed with
        // Cancel. The values they wrote must still survive as one step.
        subVisit<FrmPisSe>(d, frmPis::Sub::Threshold, [](FrmPisSe& s) {
            s.end(0).check->setChecked(true);
            s.end(0).displaced->setText(QStringLiteral("120"));
            s.okButton()->click();
        });
        subVisit<frmPisMa>(d, frmPis::Sub::Markers, [](frmPisMa& s) {
            s.marker(2).check->setChecked(true);
            s.marker(2).distance->setText(QStringLiteral("7"));
            s.okButton()->click();
        });
        // A sub-dialog's Cancel writes nothing.
        subVisit<frmPisSi>(d, frmPis::Sub::Approach, [](frmPisSi& s) {
            s.end(0).flash->setChecked(true);
            button(&s, "CancelButton")->click();
        });
        d.cancelButton()->click();
    });
    const Object& r = o.s().object(Kind::Piste, 2);
    // Ticking the first end's check stores kind "1", and its displaced text lands in the
    // SeuilDebut cell.
    EXPECT_EQ(r.cell(piste::SeuilDebut, cols::threshold::Kind).toText(), "1");
    EXPECT_EQ(r.cell(piste::SeuilDebut, cols::threshold::Displaced).toText(), "120");
    // The distance entered for marker 2 ends up in the OmDebut row.
    EXPECT_EQ(r.value(piste::OmDebut).toText(), "7");
    // Flash stays "N" because the Approach sub-dialog was cancelled.
    EXPECT_EQ(r.cell(piste::SignalDebut, cols::approach::Flash).toText(), "N");
    EXPECT_EQ(o.history().count(), 1);
    o.history().undo();
    EXPECT_EQ(o.text(), before);
}

TEST(RunwayEditing, CancelWithoutChangesLeavesNoStep)
{
    Sample o;
    visit(o.w(), 1, [](frmPis& d) {
        // OK of a sub-dialog that changes nothing writes what was there.
        subVisit<FrmPisSe>(d, frmPis::Sub::Threshold, [](FrmPisSe& s) { s.okButton()->click(); });
        subVisit<frmPisDy>(d, frmPis::Sub::Plane, [](frmPisDy& s) { s.okButton()->click(); });
        d.cancelButton()->click();
    });
    EXPECT_EQ(o.history().count(), 0);
    EXPECT_FALSE(o.w().document().isModified());
}

TEST(RunwayEditing, CancelOfANewRunwayLeavesNoTrace)
{
    Sample o;
    const std::string before = o.text();
    const int n = o.w().document().beginCreate(Kind::Piste, 500, 500, 1);
    // The sample holds two runways, so the next creation gets number 3.
    ASSERT_EQ(n, 3);
    visit(o.w(), n, [](frmPis& d) {
        // The title has two spaces between the word and the number.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Runway  3"));
        subVisit<frmPisVa>(d, frmPis::Sub::Vasi, [](frmPisVa& s) {
            s.end(0).check->setChecked(true);
            s.okButton()->click();
        });
        d.cancelButton()->click();
    });
    // Cancel undoes the creation itself, including the Vasi change accepted inside. The runway
    // count returns to 2 and the pending-new state is cleared.
    EXPECT_EQ(o.s().count(Kind::Piste), 2);
    EXPECT_EQ(o.history().count(), 0);
    EXPECT_FALSE(o.w().document().newObject());
    EXPECT_FALSE(o.w().document().isModified());
    EXPECT_EQ(o.text(), before);
}

TEST(RunwayEditing, OkOfANewRunwayIsOneStep)
{
    Sample o;
    const std::string before = o.text();
    const int n = o.w().document().beginCreate(Kind::Piste, 500, 500, 1);
    visit(o.w(), n, [](frmPis& d) {
        d.findChild<QLineEdit*>(QStringLiteral("TextId1"))->setText(QStringLiteral("14"));
        d.okButton()->click();
    });
    ASSERT_EQ(o.s().count(Kind::Piste), 3);
    // The number typed into TextId1 is stored in the Number column of the Id row.
    EXPECT_EQ(o.s().object(Kind::Piste, 3).cell(piste::Id, cols::runwayId::Number).toText(), "14");
    EXPECT_FALSE(o.w().document().newObject());
    // Creation and the field edit count as one step, so a single undo removes the runway again.
    EXPECT_EQ(o.history().count(), 1);
    o.history().undo();
    EXPECT_EQ(o.s().count(Kind::Piste), 2);
    EXPECT_EQ(o.text(), before);
}

// A project without runways: the new runway is runway 1 and its dialog
// sets the traffic aircraft too.
struct Empty {
    Empty()
    {
        // This writes a project with no runways, so beginCreate below must return 1.
        const QString path = folder.writeProject(QStringLiteral("empty.brv"), QStringLiteral("Test"));
        EXPECT_TRUE(d.start(path));
    }
    TestFolder folder;
    Designer d{folder.path()};
};

void setPlane(frmPis& d)
{
    subVisit<frmPisDy>(d, frmPis::Sub::Plane, [](frmPisDy& s) {
        // Index 1 of the type box is expected to store "CESSNA", as the second block below checks.
        s.typeBox()->setCurrentIndex(1);
        s.okButton()->click();
    });
}

TEST(RunwayEditing, TheAircraftOfANewRunwayGoesWithItsCreation)
{
    {
        Empty e;
        Form1& w = e.d.window;
        const std::string before = projectFileText(w.scenery(), "t", "d");
        ASSERT_EQ(w.document().beginCreate(Kind::Piste, 0, 0, 1), 1);
        visit(w, 1, [](frmPis& d) {
            setPlane(d);
            d.cancelButton()->click();
        });
        // Cancelling the new runway also drops the Dyn2 record that the Plane sub-dialog had
        // created.
        EXPECT_FALSE(w.scenery().exists(Record::Dyn2));
        EXPECT_EQ(w.scenery().count(Kind::Piste), 0);
        EXPECT_EQ(w.document().undoStack().count(), 0);
        EXPECT_EQ(projectFileText(w.scenery(), "t", "d"), before);
    }
    {
        Empty e;
        Form1& w = e.d.window;
        const std::string before = projectFileText(w.scenery(), "t", "d");
        ASSERT_EQ(w.document().beginCreate(Kind::Piste, 0, 0, 1), 1);
        visit(w, 1, [](frmPis& d) {
            setPlane(d);
            d.okButton()->click();
        });
        EXPECT_TRUE(w.scenery().exists(Record::Dyn2));
        EXPECT_EQ(w.scenery().record(Record::Dyn2).value(rows::dyn2::Type).toText(), "CESSNA");
        // The runway and the Dyn2 record go in the same single step, so undo removes both and redo
        // brings both back.
        EXPECT_EQ(w.document().undoStack().count(), 1);
        w.document().undoStack().undo();
        EXPECT_FALSE(w.scenery().exists(Record::Dyn2));
        EXPECT_EQ(w.scenery().count(Kind::Piste), 0);
        EXPECT_EQ(projectFileText(w.scenery(), "t", "d"), before);
        w.document().undoStack().redo();
        EXPECT_TRUE(w.scenery().exists(Record::Dyn2));
        EXPECT_EQ(w.scenery().count(Kind::Piste), 1);
    }
}

TEST(RunwayEditing, PlaneColourGoesThroughTheColourChooser)
{
    Sample o;
    visit(o.w(), 1, [](frmPis& d) {
        subVisit<frmPisDy>(d, frmPis::Sub::Plane, [](frmPisDy& s) {
            // The sample's first plane colour starts as code "05".
            ASSERT_EQ(s.colourBox(0)->code(), QStringLiteral("05"));
            // This is a third level of nesting. The timer fires inside the colour chooser's modal
            // loop, which the colourBox click below opens.
            QTimer::singleShot(0, [] {
                frmColor* c = modal<frmColor>();
                ASSERT_NE(c, nullptr);
                c->box(0x3C)->click();
            });
            s.colourBox(0)->click();
            // Picking box 0x3C stores the code as two uppercase hex digits.
            EXPECT_EQ(s.colourBox(0)->code(), QStringLiteral("3C"));
            s.okButton()->click();
        });
        d.okButton()->click();
    });
    // The Plane sub-dialog's OK plus the runway dialog's OK together give one step.
    EXPECT_EQ(o.s().record(Record::Dyn2).cell(rows::dyn2::Couleur, cols::colours::First).toText(), "3C");
    EXPECT_EQ(o.history().count(), 1);
}

TEST(RunwayGallery, EveryDialogOpensOnTheSampleRunway)
{
    Sample o;
    const char* names[] = {"frmPis",   "FrmPisSe", "FrmPisIl", "frmPisVa", "frmPisPa",
                           "frmPisTv", "frmPisSi", "frmPisMa", "frmPisDy", "frmColor"};
    const std::string before = o.text();
    // runwayGallery must list its entries in exactly the order of `names`, one for each dialog.
    std::vector<GalleryEntry> entries = runwayGallery();
    ASSERT_EQ(entries.size(), std::size(names));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, QString::fromLatin1(names[i]));
        QWidget* w = entries[i].open(o.w());
        ASSERT_NE(w, nullptr) << names[i];
        EXPECT_EQ(w->objectName(), entries[i].name);
        // Each dialog is parented to the main window. It is deleted right away, so no window
        // outlives the loop.
        EXPECT_EQ(w->parentWidget(), &o.w());
        delete w;
    }
    // Merely opening every dialog changes nothing in the project and raises no prompt.
    EXPECT_EQ(o.text(), before);
    EXPECT_TRUE(o.d.prompter.messages().empty());
}

}  // namespace
}  // namespace brv::test
