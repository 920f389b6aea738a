// The building dialog: the type code both ways, the checks in order with
// their messages and rewritten fields, what OK stores, the texture picture,
// and OK and Cancel as steps of the project's history.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "editors/building_dialog.h"
#include "editors/object3d_editors.h"
#include "object3d_test_support.h"

namespace brv::test {
namespace {

namespace row = rows::batiment;

// Drives frmBat, the building editor, against an OpenDesigner test project and a recording
// prompter. The free functions readBuildingType and buildingTypeCode are checked on their own.
// Each dialog is then built on a building row, its widgets are set directly, and confirm() is
// called in place of a click on OK. Results are read back from the object's rows, from
// o.fileText() snapshots taken before the dialog, and from the document's undo stack. The history
// tests reach the dialog through openBuildingDialog and CreateBat, so an answerNextDialog handler
// is registered before each of those calls to act on the modal dialog it opens.
TEST(BuildingType, CodeReadAndWritten)
{
    // The code's first digit sets inclined walls and the second the inclined roof; the last three
    // give the texture as 4, 2 and 1 times their digit values, so "10101" reads 1*4 + 0*2 + 1 = 5
    // and "11011" reads 0*4 + 1*2 + 1 = 3.
    struct Case {
        const char* code;
        bool walls, roof;
        int texture;
    };
    // A short code only fills the leading fields, so "1" sets the walls and leaves texture 0, and
    // an empty code gives every default.
    const Case cases[] = {
        {"00000", false, false, 0}, {"10101", true, false, 5}, {"00111", false, false, 7},
        {"11011", true, true, 3},   {"01100", false, true, 4},
        // The last three digits count by their value: 1*4 + 9*2 + 1 is outside 0..7.
        {"00191", false, false, 0}, {"1", true, false, 0},       {"", false, false, 0},
    };
    for (const Case& c : cases) {
        const BuildingType t = readBuildingType(QString::fromLatin1(c.code));
        EXPECT_EQ(t.inclinedWalls, c.walls) << c.code;
        EXPECT_EQ(t.inclinedRoof, c.roof) << c.code;
        EXPECT_EQ(t.texture, c.texture) << c.code;
    }
    // Written back, each flag becomes "1" or "0" and the texture three binary digits: 7 becomes
    // "111", so {false, true, 7} is "01111".
    EXPECT_EQ(buildingTypeCode({true, false, 5}), QStringLiteral("10101"));
    EXPECT_EQ(buildingTypeCode({false, true, 7}), QStringLiteral("01111"));
}

TEST(BuildingDialog, OpensWithTheRowsOfTheBuilding)
{
    OpenDesigner o;
    const int n = o.add(Kind::Batiment);
    Object& b = o.object(Kind::Batiment, n);
    // Rows set before the dialog is built are what its fields show, while length, width and height
    // keep the values a new building gets from o.add.
    b.value(row::Type) = "00111";
    b.value(row::Altitude) = 12;
    b.distance(row::Altitude).unit = "ft";
    b.value(row::Detail) = "dense";
    b.value(row::Comment) = "Old hangar";
    frmBat d(o.w(), n);
    // The title holds the building's number after two spaces.
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Building  1"));
    EXPECT_EQ(d.TextLongueur->text(), QStringLiteral("100"));
    EXPECT_EQ(d.TextLargeur->text(), QStringLiteral("50"));
    EXPECT_EQ(d.TextHauteur->text(), QStringLiteral("5"));
    EXPECT_EQ(d.TextAltitude->text(), QStringLiteral("12"));
    // The altitude unit "ft" is shown as the second entry of the unit combo.
    EXPECT_EQ(d.ComboAltitude->currentIndex(), 1);
    // Texture 7 from the type code is shown with two digits and picks the matching bat7.bmp
    // picture.
    EXPECT_EQ(d.ComboTexture->currentText(), QStringLiteral("07"));
    EXPECT_FALSE(d.CheckMurIncl->isChecked());
    // The keyword "dense" checks detail option 3 even though it is stored in lower case.
    EXPECT_TRUE(d.Detail->option(3)->isChecked());
    EXPECT_EQ(d.TextComment->text(), QStringLiteral("Old hangar"));
    EXPECT_TRUE(d.PictureBat->file().endsWith(QStringLiteral("resource/bat7.bmp")));

    // No detail option matches an unknown keyword; OK then keeps it.
    b.value(row::Detail) = "THICK";
    // A second dialog is built so that it reads the changed row.
    frmBat none(o.w(), n);
    EXPECT_FALSE(none.Detail->keyword().has_value());
    ASSERT_TRUE(none.confirm());
    EXPECT_EQ(b.value(row::Detail).toText(), "THICK");
}

TEST(BuildingDialog, StoresTheTypeCodeAndTheFields)
{
    OpenDesigner o;
    const int n = o.add(Kind::Batiment);
    frmBat d(o.w(), n);
    d.CheckMurIncl->setChecked(true);
    d.CheckToitIncl->setChecked(false);
    // Walls on, roof off and texture index 5 should store the code "10101".
    d.ComboTexture->setCurrentIndex(5);
    // The length is cut to its whole part: "12.7" is stored as "12" and the field itself is
    // rewritten to that value.
    d.TextLongueur->setText(QStringLiteral("12.7"));
    d.TextOrientation->setText(QStringLiteral("270"));
    // A non-numeric altitude passes the checks and is stored as 0, as the TextAltitude case of the
    // Fields suite also shows.
    d.TextAltitude->setText(QStringLiteral("abc"));
    // Unit index 3 is stored as the unit text "NM".
    d.ComboAltitude->setCurrentIndex(3);
    // Option 4 stores the keyword "VERYDENSE".
    d.Detail->option(4)->setChecked(true);
    d.TextComment->setText(QStringLiteral("Tower block"));
    ASSERT_TRUE(d.confirm());
    EXPECT_EQ(d.result(), QDialog::Accepted);

    const Object& b = o.object(Kind::Batiment, n);
    EXPECT_EQ(b.value(row::Type).toText(), "10101");
    EXPECT_EQ(b.value(row::Longueur).toText(), "12");
    EXPECT_EQ(d.TextLongueur->text(), QStringLiteral("12"));
    EXPECT_EQ(b.value(row::Orientation).toText(), "270");
    EXPECT_EQ(b.value(row::Altitude).toText(), "0");
    EXPECT_EQ(b.distance(row::Altitude).unit.toText(), "NM");
    EXPECT_EQ(b.value(row::Detail).toText(), "VERYDENSE");
    EXPECT_EQ(b.value(row::Comment).toText(), "Tower block");
    // A passing OK shows no message at all.
    EXPECT_TRUE(o.prompter().messages().empty());
}

// One field set to one value; a non-null message is the single error OK must show for it.
struct CheckCase {
    const char* field;  // object name
    const char* value;
    const char* message;  // nullptr: passes
};

class BuildingChecks : public ::testing::TestWithParam<CheckCase> {};

// The texts the English prompter must receive word for word.
const char* const kLength = "Length must be numeric, greater than zero and less than 1000 tenths of mm.";
const char* const kWidth = "Width must be numeric, greater than zero and less than 1000 tenths of mm.";
const char* const kFloors = "Height must be numeric, greater than zero and less than 99 floors.";
const char* const kHeading = "Heading must be numeric, greater or equal than zero and less than 360 degrees.";

TEST_P(BuildingChecks, RefusesWithItsMessageAndFocus)
{
    const CheckCase& c = GetParam();
    OpenDesigner o;
    const int n = o.add(Kind::Batiment);
    // Snapshot of the saved project text, compared at the end to show that a refused OK writes
    // nothing.
    const std::string before = o.fileText();
    frmBat d(o.w(), n);
    // Shown as in use, so the focus that the refusal gives to the field can be read back through
    // focusWidget.
    d.show();
    // The field is looked up by its object name, which is why the case table names widgets as
    // strings.
    auto* field = d.findChild<QLineEdit*>(QString::fromLatin1(c.field));
    ASSERT_NE(field, nullptr);
    field->setText(QString::fromLatin1(c.value));
    const bool ok = d.confirm();
    if (c.message == nullptr) {
        EXPECT_TRUE(ok);
        EXPECT_TRUE(o.prompter().messages().empty());
        return;
    }
    EXPECT_FALSE(ok);
    // Exactly one error box, with the error icon, per refused OK.
    ASSERT_EQ(o.prompter().messages().size(), 1u);
    EXPECT_EQ(o.prompter().messages()[0], QString::fromUtf8(c.message));
    EXPECT_EQ(o.prompter().shown()[0].icon, MsgIcon::Error);
    EXPECT_EQ(d.focusWidget(), field);
    // A refused OK leaves the dialog open rather than accepted.
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(o.fileText(), before);  // nothing stored
}

// Bounds as these cases pin them: length 9999 passes and 10000 fails, width 0.5 fails like an
// empty width, height 99 passes and 100 fails, heading 0 passes while -1 and 360 fail.
INSTANTIATE_TEST_SUITE_P(Fields, BuildingChecks,
                         ::testing::Values(CheckCase{"TextLongueur", "0", kLength},
                                           CheckCase{"TextLongueur", "10000", kLength},
                                           CheckCase{"TextLongueur", "abc", kLength},
                                           CheckCase{"TextLongueur", "9999", nullptr},
                                           CheckCase{"TextLargeur", "", kWidth},
                                           CheckCase{"TextLargeur", "0.5", kWidth},
                                           CheckCase{"TextHauteur", "99", nullptr},
                                           CheckCase{"TextHauteur", "100", kFloors},
                                           CheckCase{"TextOrientation", "360", kHeading},
                                           CheckCase{"TextOrientation", "-1", kHeading},
                                           CheckCase{"TextOrientation", "0", nullptr},
                                           CheckCase{"TextAltitude", "abc", nullptr}));

TEST(BuildingDialog, FirstFailingCheckWinsAndFrenchTexts)
{
    // A French project switches the title, the button texts and the messages.
    OpenDesigner o(Language::French);
    const int n = o.add(Kind::Batiment);
    frmBat d(o.w(), n);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Bâtiment  1"));
    EXPECT_EQ(d.OKButton->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(d.CancelButton->text(), QStringLiteral("&Annuler"));
    EXPECT_EQ(d.HelpButton->text(), QStringLiteral("A&ide"));
    // Both width and height are wrong, yet only the width message appears and the width field gets
    // the focus, because the checks stop at the first failure in field order.
    d.TextLargeur->setText(QStringLiteral("0"));
    d.TextHauteur->setText(QStringLiteral("100"));
    EXPECT_FALSE(d.confirm());
    ASSERT_EQ(o.prompter().messages().size(), 1u);
    EXPECT_EQ(o.prompter().messages()[0],
              QStringLiteral("La largeur doit être numérique et comprise entre 1 et 1000 dixièmes de mm."));
    EXPECT_EQ(d.focusWidget(), d.TextLargeur);
    // With the width corrected, the next OK reaches the height check; the prompter keeps earlier
    // messages, so the new one is the second.
    d.TextLargeur->setText(QStringLiteral("20"));
    EXPECT_FALSE(d.confirm());
    EXPECT_EQ(o.prompter().messages()[1], QStringLiteral("La hauteur doit être numérique et comprise entre 1 et 99 étages."));
}

TEST(BuildingDialog, PictureFollowsTheTextureAndFallsBack)
{
    OpenDesigner o;
    const int n = o.add(Kind::Batiment);
    // Removing the texture 6 picture forces the fallback, and the ASSERT also shows the file was
    // there to start with.
    ASSERT_TRUE(QFile::remove(o.folder.file(QStringLiteral("resource/bat6.bmp"))));
    frmBat d(o.w(), n);
    d.ComboTexture->setCurrentIndex(3);
    EXPECT_TRUE(d.PictureBat->file().endsWith(QStringLiteral("resource/bat3.bmp")));
    // A missing picture file falls back to no_pic.bmp instead of leaving the picture empty.
    d.ComboTexture->setCurrentIndex(6);
    EXPECT_TRUE(d.PictureBat->file().endsWith(QStringLiteral("resource/no_pic.bmp")));
}

TEST(BuildingDialog, OkIsOneStepThatUndoTakesBack)
{
    OpenDesigner o;
    const int n = o.add(Kind::Batiment);
    const std::string before = o.fileText();
    // The document's undo stack gains one command per OK that changes something.
    QUndoStack& stack = o.w().document().undoStack();

    // OK without a change leaves nothing to undo.
    const auto answer1 = answerNextDialog([](QDialog& dialog) { static_cast<frmBat&>(dialog).confirm(); });
    openBuildingDialog(o.w(), n);
    EXPECT_EQ(stack.count(), 0);
    EXPECT_FALSE(o.w().document().isModified());

    const auto answer2 = answerNextDialog([](QDialog& dialog) {
        auto& d = static_cast<frmBat&>(dialog);
        d.TextLongueur->setText(QStringLiteral("77"));
        d.CheckToitIncl->setChecked(true);
        d.confirm();
    });
    // A length of 77 and the roof flag make one undo command; the type code becomes "01000"
    // because the walls stay off and the texture stays 0.
    openBuildingDialog(o.w(), n);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_TRUE(o.w().document().isModified());
    EXPECT_EQ(o.object(Kind::Batiment, n).value(row::Longueur).toText(), "77");
    EXPECT_EQ(o.object(Kind::Batiment, n).value(row::Type).toText(), "01000");
    // Undoing that single step restores the saved text and clears the modified flag.
    stack.undo();
    EXPECT_EQ(o.fileText(), before);
    EXPECT_FALSE(o.w().document().isModified());
}

TEST(BuildingDialog, NewBuildingIsKeptByOkAndRemovedByCancel)
{
    OpenDesigner o;
    o.add(Kind::Batiment);
    const std::string before = o.fileText();
    QUndoStack& stack = o.w().document().undoStack();

    // Cancel on a new building: CreateBat still reports true, but the count stays at 1, no step is
    // recorded, no new object or selection is left behind and the file is unchanged.
    const auto answer3 = answerNextDialog([](QDialog& dialog) { dialog.reject(); });
    ASSERT_TRUE(CreateBat(o.w(), 120, -40));
    EXPECT_EQ(o.s().count(Kind::Batiment), 1);
    EXPECT_EQ(stack.count(), 0);
    EXPECT_FALSE(o.w().document().newObject());
    EXPECT_TRUE(o.w().document().selection().empty());
    EXPECT_EQ(o.fileText(), before);

    // OK on a new building keeps it at the clicked position as building 2 with the height typed in
    // the dialog, selects it, and records the creation as one undo step.
    const auto answer4 = answerNextDialog([](QDialog& dialog) {
        auto& d = static_cast<frmBat&>(dialog);
        d.TextHauteur->setText(QStringLiteral("12"));
        d.confirm();
    });
    ASSERT_TRUE(CreateBat(o.w(), 120, -40));
    ASSERT_EQ(o.s().count(Kind::Batiment), 2);
    EXPECT_EQ(stack.count(), 1);
    const Object& b = o.object(Kind::Batiment, 2);
    EXPECT_EQ(b.value(row::PosX).toText(), "120");
    EXPECT_EQ(b.value(row::Hauteur).toText(), "12");
    EXPECT_EQ(o.w().document().selection().of(Kind::Batiment), 2);
    // Undo removes the new building again.
    stack.undo();
    EXPECT_EQ(o.s().count(Kind::Batiment), 1);
}

TEST(BuildingDialog, FullTableRefusesTheCreation)
{
    OpenDesigner o;
    // Fills the table with 200 buildings through CreateObject directly, without the dialog.
    for (int i = 0; i < 200; ++i) {
        CreateObject(o.s(), Kind::Batiment, i, i);
    }
    // Clears the history left by the fill before the creation is attempted.
    o.w().document().resetHistory();
    // With 200 buildings present CreateBat returns false, shows one message and adds nothing.
    EXPECT_FALSE(CreateBat(o.w(), 0, 0));
    ASSERT_EQ(o.prompter().messages().size(), 1u);
    EXPECT_EQ(o.prompter().messages()[0], QStringLiteral("Max amount of buildings already reached."));
    EXPECT_EQ(o.s().count(Kind::Batiment), 200);
}

}  // namespace
}  // namespace brv::test
