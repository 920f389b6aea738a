// The dialog kit: the row of buttons every designer dialog ends with, and
// the opener that makes a dialog's OK one step of the project's history.

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/project_document.h"
#include "kit/designer_dialog.h"
#include "kit/dialog_step.h"
#include "model/defaults.h"
#include "model/rows.h"
#include "platform/help.h"
#include "platform/prompter.h"
#include "project/project.h"

namespace brv::test {
namespace {

// Records the message boxes and answers OK.
class NotingPrompter : public Prompter {
public:
    // Records each message text in `shown` and answers Ok whatever the icon or buttons. A failed
    // check can then run to its end without a real box.
    Answer message(MsgIcon, const QString& text, MsgButtons) override
    {
        shown.push_back(text);
        return Answer::Ok;
    }
    // Answers as if the file dialog were dismissed, and `choose` returns the escape index, the
    // same as pressing Escape. Neither is expected to matter in these tests.
    std::optional<QString> fileDialog(const FileDialogRequest&) override { return std::nullopt; }
    int choose(MsgIcon, const QString&, const QStringList&, int escapeIndex) override { return escapeIndex; }
    // Message texts in the order they were shown. The failed-check test expects exactly one entry.
    QStringList shown;
};

// The help topic every dialog here is built with. The Help test expects exactly this value back
// from RecordingHelp.
constexpr int kTopic = 123;

// ---- the row of buttons ----

struct RowCase {
    const char* name;
    // Edits the default options for the case. An empty lambda keeps the defaults, as in "plain".
    std::function<void(ButtonRowOptions&)> set;
    // The object names of the row's buttons, left to right, after its stretch.
    std::vector<const char*> order;
    // The texts of OK, Cancel and Help (empty: the button is not there).
    const char* ok;
    const char* cancel;
    const char* help;
    // Whether OK is the dialog's default button (isDefault), which is separate from autoDefault.
    bool okDefault;
    // OK and Cancel become the default button when they take the focus.
    bool autoDefault;
};

TEST(DialogKitRow, HoldsTheButtonsTheOptionsAskFor)
{
    // The dialogs are French, so the default texts are "Annuler" and "&Aide". Access keys turn
    // them into "&Ok", "&Annuler" and "A&ide", and an explicit OK text still overrides the
    // access-key text.
    const RowCase cases[] = {
        {"plain", [](ButtonRowOptions&) {}, {"OKButton", "CancelButton", "HelpButton"}, "OK", "Annuler", "&Aide",
         false, true},
        {"OK the default, no Cancel",
         [](ButtonRowOptions& o) {
             o.okDefault = true;
             o.cancel = false;
         },
         {"OKButton", "HelpButton"}, "OK", "", "&Aide", true, true},
        {"OK alone",
         [](ButtonRowOptions& o) {
             o.cancel = false;
             o.help = false;
         },
         {"OKButton"}, "OK", "", "", false, true},
        {"access keys, none auto-default",
         [](ButtonRowOptions& o) { o.withAccessKeys().withoutAutoDefault(); },
         {"OKButton", "CancelButton", "HelpButton"}, "&Ok", "&Annuler", "A&ide", false, false},
        {"a text given wins over the access keys",
         [](ButtonRowOptions& o) { o.withAccessKeys().withOkText(QStringLiteral("&Fermer")); },
         {"OKButton", "CancelButton", "HelpButton"}, "&Fermer", "&Annuler", "A&ide", false, true},
        {"an extra button first",
         [](ButtonRowOptions& o) {
             // Created without a parent and handed over through `before`. The case expects it left
             // of OK, right after the stretch.
             auto* extra = new QPushButton(QStringLiteral("&Extra"));
             extra->setObjectName(QStringLiteral("CommandExtra"));
             o.before = {extra};
         },
         {"CommandExtra", "OKButton", "CancelButton", "HelpButton"}, "OK", "Annuler", "&Aide", false, true},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        NotingPrompter prompter;
        RecordingHelp help;
        // French dialog with a help object, so the Help button exists unless the options remove
        // it.
        DesignerDialog dialog(Language::French, prompter, &help, kTopic);
        ButtonRowOptions options;
        c.set(options);
        // Parented to the dialog so it becomes the dialog's layout. The row is expected to be
        // appended as this layout's last item.
        auto* layout = new QVBoxLayout(&dialog);
        const ButtonRow row = dialog.addButtonRow(layout, options);
        ASSERT_NE(row.layout, nullptr);
        EXPECT_EQ(layout->itemAt(layout->count() - 1)->layout(), row.layout);

        // A stretch first, then the buttons in their order.
        ASSERT_EQ(row.layout->count(), static_cast<int>(c.order.size()) + 1);
        // Item 0 must be a spacer with stretch 1, which pushes the buttons to the right. So the
        // count is the buttons plus one: "OK alone" gives 2.
        ASSERT_NE(row.layout->itemAt(0)->spacerItem(), nullptr);
        EXPECT_EQ(row.layout->stretch(0), 1);
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            QWidget* w = row.layout->itemAt(static_cast<int>(i) + 1)->widget();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->objectName(), QString::fromLatin1(c.order[i]));
        }

        ASSERT_NE(row.ok, nullptr);
        EXPECT_EQ(row.ok->text(), QString::fromUtf8(c.ok));
        EXPECT_EQ(row.ok->isDefault(), c.okDefault);
        EXPECT_EQ(row.ok->autoDefault(), c.autoDefault);
        // An empty expected text means the button is absent, so the pointer must be null exactly
        // when the text's first char is the terminator.
        EXPECT_EQ(row.cancel != nullptr, *c.cancel != '\0');
        if (row.cancel != nullptr) {
            EXPECT_EQ(row.cancel->text(), QString::fromUtf8(c.cancel));
            EXPECT_EQ(row.cancel->autoDefault(), c.autoDefault);
        }
        EXPECT_EQ(row.help != nullptr, *c.help != '\0');
        if (row.help != nullptr) {
            EXPECT_EQ(row.help->text(), QString::fromUtf8(c.help));
            // Help is never auto-default in any case, even when OK and Cancel are.
            EXPECT_FALSE(row.help->autoDefault());
        }
    }
}

TEST(DialogKitRow, CancelClosesTheDialogAndHelpOpensItsTopic)
{
    NotingPrompter prompter;
    RecordingHelp help;
    // English this time, so the texts are "Cancel" and "&Help" with no options given.
    DesignerDialog dialog(Language::English, prompter, &help, kTopic);
    const ButtonRow row = dialog.addButtonRow(new QVBoxLayout(&dialog));
    EXPECT_EQ(row.cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(row.help->text(), QStringLiteral("&Help"));

    // The dialog must be shown for isVisible to show whether a click closed it.
    dialog.show();
    // Help reports kTopic once and leaves the dialog open.
    row.help->click();
    EXPECT_EQ(help.topics(), std::vector<int>{kTopic});
    EXPECT_TRUE(dialog.isVisible());
    // Cancel both hides the dialog and sets its result to Rejected.
    row.cancel->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // OK does nothing of its own: the dialog connects it to its check.
    dialog.show();
    row.ok->click();
    EXPECT_TRUE(dialog.isVisible());
}

// ---- the opener ----

// A dialog of one building's x position: OK checks that the field holds a
// number and stores it into the model before closing.
class PositionDialog : public DesignerDialog {
public:
    PositionDialog(Scenery& scenery, int n, Prompter& prompter)
        : DesignerDialog(Language::English, prompter, nullptr, kTopic), scenery_(scenery), n_(n)
    {
        field = new QLineEdit(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(field);
        row = addButtonRow(layout);
        // Check first, then store, then accept. A failed check returns before the model is written
        // and before the dialog closes.
        connect(row.ok, &QPushButton::clicked, this, [this] {
            if (check()) {
                store();
                accept();
            }
        });
        // The field starts with the building's current PosX, so typing that same number back is no
        // change.
        field->setText(QString::number(scenery_.object(Kind::Batiment, n_).value(rows::PosX).toNumber()));
    }
    // fieldNumber gives an optional number. When it is empty, the English text reaches the
    // prompter and the dialog stays open, as the failed-check test shows.
    bool check() { return fieldNumber(field) ? true : fail(field, "Not a number.", "Pas un nombre."); }
    // An unchanged number keeps its cell as it is.
    void store()
    {
        Cell& cell = scenery_.object(Kind::Batiment, n_).value(rows::PosX);
        // Only a different number replaces the cell, so typing "10" over the 10 set in SetUp
        // leaves the model equal to `before` and the step records nothing.
        if (cell.toNumber() != *fieldNumber(field)) {
            cell = Cell(*fieldNumber(field));
        }
    }

    QLineEdit* field = nullptr;
    ButtonRow row;

private:
    Scenery& scenery_;
    int n_;
};

class DialogStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scenery& s = doc.scenery();
        // Builds a one-building model with building 1 at (10, 20). resetHistory then empties the
        // undo stack and clears the modified flag, so every test starts with no steps.
        ClearModel(s, Language::English);
        CreateObject(s, Kind::Batiment, 10, 20);
        FillDefaults(s, Language::English);
        doc.resetHistory();
        before = text();
    }
    // The whole model as project file text. Comparing two such strings compares everything the
    // file holds.
    std::string text() const { return projectFileText(doc.scenery(), "t.brv", "d - t"); }
    double x(int n = 1) { return doc.scenery().object(Kind::Batiment, n).value(rows::PosX).toNumber(); }
    // A step labelled "Edit building" over building 1, the part the dialogs here edit.
    DialogStep step() { return DialogStep(doc, QStringLiteral("Edit building"), {ModelPart::object(Kind::Batiment, 1)}); }

    // Shows the dialog, types `typed` and presses `button` ("ok" or
    // "cancel"); what was shown after each press is noted.
    DialogRunner typeAndPress(const QString& typed, std::vector<const char*> presses)
    {
        // Stands in for running the dialog. It types into the field, clicks each listed button in
        // turn, and notes after every click whether the dialog is still visible. Its return value
        // becomes what open returns.
        return [this, typed, presses](QDialog& d) {
            auto& dialog = static_cast<PositionDialog&>(d);
            dialog.show();
            dialog.field->setText(typed);
            for (const char* press : presses) {
                (std::string(press) == "ok" ? dialog.row.ok : dialog.row.cancel)->click();
                stillOpen.push_back(dialog.isVisible());
            }
            return dialog.result() == QDialog::Accepted;
        };
    }

    ProjectDocument doc;
    NotingPrompter prompter;
    std::string before;
    std::vector<bool> stillOpen;
};

TEST_F(DialogStepTest, OkStoresThroughExactlyOneUndoStep)
{
    PositionDialog dialog(doc.scenery(), 1, prompter);
    // OK stores 55 inside the step, so the document gets exactly one undo entry, named after the
    // step.
    EXPECT_TRUE(step().runWith(typeAndPress(QStringLiteral("55"), {"ok"})).open(dialog));
    EXPECT_EQ(x(), 55);
    ASSERT_EQ(doc.undoStack().count(), 1);
    EXPECT_EQ(doc.undoStack().undoText(), QStringLiteral("Edit building"));
    EXPECT_TRUE(doc.isModified());
    const std::string after = text();
    // Undo must bring the file text back to `before` and clear the modified flag; redo must give
    // `after` again.
    doc.undoStack().undo();
    EXPECT_EQ(text(), before);
    EXPECT_FALSE(doc.isModified());
    doc.undoStack().redo();
    EXPECT_EQ(text(), after);
}

TEST_F(DialogStepTest, CancelStoresNothingAndLeavesNoStep)
{
    PositionDialog dialog(doc.scenery(), 1, prompter);
    EXPECT_FALSE(step().runWith(typeAndPress(QStringLiteral("55"), {"cancel"})).open(dialog));
    EXPECT_EQ(text(), before);
    EXPECT_EQ(doc.undoStack().count(), 0);
    EXPECT_FALSE(doc.isModified());
}

TEST_F(DialogStepTest, AFailedCheckKeepsTheDialogOpenAndStoresNothing)
{
    PositionDialog dialog(doc.scenery(), 1, prompter);
    // "abc" fails the check, so after OK the dialog is still open (true), and Cancel then closes
    // it (false).
    EXPECT_FALSE(step().runWith(typeAndPress(QStringLiteral("abc"), {"ok", "cancel"})).open(dialog));
    EXPECT_EQ(stillOpen, (std::vector<bool>{true, false}));
    EXPECT_EQ(prompter.shown, QStringList{QStringLiteral("Not a number.")});
    EXPECT_EQ(text(), before);
    EXPECT_EQ(doc.undoStack().count(), 0);
}

TEST_F(DialogStepTest, OkWithoutAChangeLeavesNoStep)
{
    PositionDialog dialog(doc.scenery(), 1, prompter);
    // "10" equals the building's current x, so nothing is stored and no undo step is pushed.
    EXPECT_TRUE(step().runWith(typeAndPress(QStringLiteral("10"), {"ok"})).open(dialog));
    EXPECT_EQ(text(), before);
    EXPECT_EQ(doc.undoStack().count(), 0);
}

TEST_F(DialogStepTest, ANewObjectIsKeptByOkAsOneStepAndRemovedByCancel)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // The fixture is reused across both passes, so SetUp is called again to rebuild the
        // one-building model and empty the history.
        SetUp();
        // SetUp made building 1, so the building begun here at (100, -100) is number 2.
        const int n = doc.beginCreate(Kind::Batiment, 100, -100, 1);
        ASSERT_EQ(n, 2);
        PositionDialog dialog(doc.scenery(), n, prompter);
        DialogStep s(doc, QStringLiteral("New building"), {ModelPart::object(Kind::Batiment, n)});
        EXPECT_EQ(s.runWith(typeAndPress(QStringLiteral("77"), {ok ? "ok" : "cancel"})).open(dialog), ok);
        // Whether accepted or not, the document no longer holds a pending new object after open.
        EXPECT_FALSE(doc.newObject());
        if (ok) {
            ASSERT_EQ(doc.scenery().count(Kind::Batiment), 2);
            EXPECT_EQ(x(2), 77);
            ASSERT_EQ(doc.undoStack().count(), 1);
            EXPECT_EQ(doc.undoStack().undoText(), QStringLiteral("New building"));
            doc.undoStack().undo();
            EXPECT_EQ(text(), before);
        } else {
            // Cancel removes the begun building entirely, leaving the file text equal to `before`
            // with no step.
            EXPECT_EQ(text(), before);
            EXPECT_EQ(doc.undoStack().count(), 0);
        }
    }
}

// A dialog that only checks on OK: its opener stores, inside the step, and
// only once it was accepted.
TEST_F(DialogStepTest, TheOpenersStoreRunsOnlyOnOkAndIsOneStep)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        SetUp();
        // A bare dialog with no buttons. The runner only sets its result and never shows it.
        DesignerDialog dialog(Language::English, prompter, nullptr, kTopic);
        int stores = 0;
        const bool accepted = step()
                                  .runWith([ok](QDialog& d) {
                                      d.setResult(ok ? QDialog::Accepted : QDialog::Rejected);
                                      return ok;
                                  })
                                  .open(dialog, [&] {
                                      ++stores;
                                      doc.scenery().object(Kind::Batiment, 1).value(rows::PosX) = Cell(-3);
                                  });
        EXPECT_EQ(accepted, ok);
        EXPECT_EQ(stores, ok ? 1 : 0);
        EXPECT_EQ(doc.undoStack().count(), ok ? 1 : 0);
        // -3 when stored, otherwise the 10 set in SetUp.
        EXPECT_EQ(x(), ok ? -3 : 10);
        if (ok) {
            EXPECT_EQ(doc.undoStack().undoText(), QStringLiteral("Edit building"));
            doc.undoStack().undo();
            EXPECT_EQ(text(), before);
        }
    }
}

}  // namespace
}  // namespace brv::test
