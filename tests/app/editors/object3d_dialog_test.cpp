// The 3D object dialog: the three modes and their set-up, the parameter
// fields by catalogue label, the size label, the checks and what OK stores,
// the macro file of a user macro (Select, Edit, the outline), and OK and
// Cancel as steps of the project's history.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "editors/object3d_dialog.h"
#include "editors/object3d_editors.h"
#include "object3d_test_support.h"

namespace brv::test {
namespace {

namespace row = rows::poly3d;

// A 3D object of the given type (creation defaults otherwise).
int addObject(OpenDesigner& o, const char* type, double taille = 1)
{
    // Tests frmP3d, the 3D object editor, on Poly3d rows of an OpenDesigner test project whose
    // type name chooses the mode: a leading "&" opens a catalogue macro (Api), a leading "@" a
    // user macro file (UserApi), and any other name a built-in shape (Adjustable). Tests switch
    // modes and catalogue entries through chooseMode, chooseApi and chooseBuiltIn, type into the
    // line edits, and call confirm() for OK. Results are read from the object's cells, the
    // recording prompter's messages and queued file answers, the launcher's recorded runs and the
    // undo stack. The history tests go through CreateP3d and openObject3dDialog after registering
    // an answerNextDialog handler.
    const int n = o.add(Kind::Poly3d);
    o.object(Kind::Poly3d, n).cell(row::Type, cols::objectType::Name) = type;
    // The scale is stored as a real number; callers give built-in shapes 0 and macros the default
    // 1.
    o.object(Kind::Poly3d, n).value(row::Taille) = Cell::real(taille);
    return n;
}

int apiPosition(Form1& w, const char* key)
{
    // chooseApi takes a position among the macros, which the catalogue lists after its kShapeRows
    // built-in shape rows.
    return w.catalogue().findKey(key) - Catalogue::kShapeRows;
}

TEST(Object3dDialog, OpensInTheModeOfItsType)
{
    OpenDesigner o;
    // Type names match whatever their case: "hangar2" shows as Hangar 2, and "&hangar1" finds the
    // "&HANGAR1" row.
    const int shape = addObject(o, "hangar2", 0);
    const int macro = addObject(o, "&hangar1");
    // The file need not exist for the dialog to open in UserApi mode.
    const int user = addObject(o, "@/tmp/none/tower.api");
    {
        frmP3d d(o.w(), shape);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("3D object  1"));
        EXPECT_EQ(d.mode(), frmP3d::Mode::Adjustable);
        EXPECT_TRUE(d.OptionP3d1->isChecked());
        EXPECT_EQ(d.ComboP3d1Type->currentText(), QStringLiteral("Hangar 2"));
        // A built-in shape leaves the macro combo empty and disabled, with the scale field hidden.
        EXPECT_EQ(d.ComboP3d2Type->currentIndex(), -1);
        EXPECT_FALSE(d.ComboP3d2Type->isEnabled());
        EXPECT_FALSE(d.CommandSelect->isEnabled());
        EXPECT_EQ(d.TextLongueur->text(), QStringLiteral("50"));
        EXPECT_EQ(d.TextHauteur1->text(), QStringLiteral("20"));
        EXPECT_EQ(d.TextHauteur2->text(), QStringLiteral("40"));
        EXPECT_TRUE(d.TextTaille->isHidden());
        EXPECT_TRUE(d.PictureP3d->file().endsWith(QStringLiteral("resource/_HANGAR2.bmp")));
    }
    {
        frmP3d d(o.w(), macro);
        EXPECT_EQ(d.mode(), frmP3d::Mode::Api);
        EXPECT_EQ(d.ComboP3d2Type->currentText(), QStringLiteral("Hangar 01"));
        EXPECT_EQ(d.currentRow(), o.w().catalogue().findKey("&HANGAR1"));
        EXPECT_EQ(d.TextTaille->text(), QStringLiteral("1"));
        // A catalogue macro has no length of its own to edit, so that field is empty and disabled.
        EXPECT_TRUE(d.TextLongueur->text().isEmpty());
        EXPECT_FALSE(d.TextLongueur->isEnabled());
        EXPECT_TRUE(d.PictureP3d->file().endsWith(QStringLiteral("resource/hangar1.bmp")));
    }
    {
        frmP3d d(o.w(), user);
        EXPECT_EQ(d.mode(), frmP3d::Mode::UserApi);
        EXPECT_EQ(d.TextFichier->text(), QStringLiteral("/tmp/none/tower.api"));
        EXPECT_TRUE(d.CommandEdit->isEnabled());
        EXPECT_FALSE(d.ComboP3d1Type->isEnabled());
        EXPECT_FALSE(d.ComboP3d2Type->isEnabled());
        EXPECT_TRUE(d.LabelTailleReelle2->isHidden());
        // A user file has no picture, and its four parameters are plain text labelled by index.
        EXPECT_TRUE(d.PictureP3d->file().isEmpty());
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(d.LabelCouleur[static_cast<std::size_t>(k)]->text(), QStringLiteral("Parameter %1").arg(k));
            EXPECT_EQ(d.TextCouleur[static_cast<std::size_t>(k)]->mode(), ParameterField::Mode::Text);
        }
    }
    // None of the three openings produced a message.
    EXPECT_TRUE(o.prompter().messages().empty());
}

TEST(Object3dDialog, UnknownKeyIsConvertedWithItsWarning)
{
    OpenDesigner o;
    // A "&" key missing from the catalogue is rewritten to a user file named after it, with a
    // warning, as soon as the dialog is built.
    const int n = addObject(o, "&UNKNOWN");
    frmP3d d(o.w(), n);
    EXPECT_EQ(d.mode(), frmP3d::Mode::UserApi);
    EXPECT_EQ(o.object(Kind::Poly3d, n).cell(row::Type, cols::objectType::Name).toText(), "@UNKNOWN.api");
    ASSERT_EQ(o.prompter().messages().size(), 1u);
    EXPECT_EQ(o.prompter().messages()[0],
              QStringLiteral("Invalid type for 3D object 1 . It will be converted to '@UNKNOWN.api'."));
    // A relative name is shown in the project's folder.
    EXPECT_EQ(d.TextFichier->text(), QDir(o.w().projectFolder()).filePath(QStringLiteral("UNKNOWN.api")));
}

TEST(Object3dDialog, ParameterFieldsFollowTheCatalogueLabels)
{
    OpenDesigner o;
    const int n = addObject(o, "&HANGAR1");
    Object& obj = o.object(Kind::Poly3d, n);
    // Day "5", dusk "FF" and an empty third colour cover the padding and both fallbacks to "00".
    obj.cell(row::Couleur, cols::colours::Day) = "5";
    obj.cell(row::Couleur, cols::colours::Dusk) = "FF";
    obj.cell(row::Couleur, cols::partColours::Fourth) = "o";
    frmP3d d(o.w(), n);
    // "&Door", "&Walls", "&Roof", "Opened door (o/n)"
    EXPECT_EQ(d.LabelCouleur[0]->text(), QStringLiteral("Door"));
    // The ampersand of each catalogue label is dropped; a label that names a colour makes a colour
    // field that takes no keyboard focus.
    EXPECT_EQ(d.TextCouleur[0]->mode(), ParameterField::Mode::Colour);
    EXPECT_EQ(d.TextCouleur[0]->text(), QStringLiteral("05"));
    EXPECT_EQ(d.TextCouleur[0]->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(d.TextCouleur[1]->text(), QStringLiteral("00"));  // above 254
    EXPECT_EQ(d.TextCouleur[2]->text(), QStringLiteral("00"));  // empty
    EXPECT_EQ(d.LabelCouleur[3]->text(), QStringLiteral("Opened door (o/n)"));
    // The fourth label is not a colour, so its field is free text and keeps "o".
    EXPECT_EQ(d.TextCouleur[3]->mode(), ParameterField::Mode::Text);
    EXPECT_EQ(d.TextCouleur[3]->text(), QStringLiteral("o"));

    // A flag has one colour field; the others are hidden, their labels off.
    d.chooseApi(apiPosition(o.w(), "&FLAGFR"));
    // Switching to the flag relabels the first field and hides the other three.
    EXPECT_EQ(d.LabelCouleur[0]->text(), QStringLiteral("Pole"));
    EXPECT_EQ(d.TextCouleur[0]->mode(), ParameterField::Mode::Colour);
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(d.TextCouleur[static_cast<std::size_t>(k)]->mode(), ParameterField::Mode::Hidden);
        EXPECT_TRUE(d.TextCouleur[static_cast<std::size_t>(k)]->text().isEmpty());
        EXPECT_FALSE(d.LabelCouleur[static_cast<std::size_t>(k)]->isEnabled());
    }
    EXPECT_TRUE(d.PictureP3d->file().endsWith(QStringLiteral("resource/flagfr.bmp")));

    // What is shown is stored: the colour with two digits, hidden fields empty.
    ASSERT_TRUE(d.confirm());
    // OK stored the switched type and the day colour as shown, not the raw "5".
    EXPECT_EQ(obj.cell(row::Type, cols::objectType::Name).toText(), "&FLAGFR");
    EXPECT_EQ(obj.cell(row::Couleur, cols::colours::Day).toText(), "05");
    EXPECT_TRUE(obj.cell(row::Couleur, cols::colours::Dusk).isEmpty());
    EXPECT_TRUE(obj.cell(row::Couleur, cols::partColours::Fourth).isEmpty());
}

TEST(Object3dDialog, ColourTextRuleOfTheBoxes)
{
    // shownColourCode pads to two upper-case hex digits and shows "00" for FF or for anything that
    // is not hex.
    EXPECT_EQ(shownColourCode(QStringLiteral("A")), QStringLiteral("0A"));
    EXPECT_EQ(shownColourCode(QStringLiteral("7f")), QStringLiteral("7F"));
    EXPECT_EQ(shownColourCode(QStringLiteral("FE")), QStringLiteral("FE"));
    EXPECT_EQ(shownColourCode(QStringLiteral("FF")), QStringLiteral("00"));
    EXPECT_EQ(shownColourCode(QStringLiteral("zz")), QStringLiteral("00"));
    // colourBoxTextBlack picks the code text colour of these boxes: black for the first list,
    // white for the second.
    for (int code : {0x03, 0x04, 0x06, 0x09, 0x10, 0x14, 0x15, 0x16}) {
        EXPECT_TRUE(colourBoxTextBlack(code)) << code;
    }
    for (int code : {0x00, 0x05, 0x45, 0x7E}) {
        EXPECT_FALSE(colourBoxTextBlack(code)) << code;
    }
}

TEST(Object3dDialog, SizeLabel)
{
    // Length, width and height in whole metres; the French text writes the width as "l".
    EXPECT_EQ(sizeLabelText(Language::English, 80, 32, 20), QStringLiteral("L=80m, W=32m, H=20m"));
    EXPECT_EQ(sizeLabelText(Language::French, 80, 32, 20), QStringLiteral("L=80m, l=32m, H=20m"));

    for (Language lang : {Language::English, Language::French}) {
        OpenDesigner o(lang);
        const int n = addObject(o, "&HANGAR1");
        frmP3d d(o.w(), n);
        // Scale 2 on HANGAR1 gives 2 × 40 = 80 by 2 × 16 = 32, the footprint base the 0.5 test
        // below also uses, and height 20.
        d.TextTaille->setText(QStringLiteral("2"));
        EXPECT_EQ(d.LabelTailleReelle2->text(), sizeLabelText(lang, 80, 32, 20));
        // A scale that is not a number empties the label.
        d.TextTaille->setText(QStringLiteral("big"));
        EXPECT_TRUE(d.LabelTailleReelle2->text().isEmpty());

        // A bridge takes its width from parameter field 2 (half metres).
        d.chooseApi(apiPosition(o.w(), "&BRIDGE0"));
        d.TextTaille->setText(QStringLiteral("1"));
        d.TextCouleur[2]->setText(QStringLiteral("12"));
        // Field 2 = 12 gives width 24 at scale 1, while length 80 and height 8 come from the
        // bridge entry.
        EXPECT_EQ(d.LabelTailleReelle2->text(), sizeLabelText(lang, 80, 24, 8));
        // A tree edge its length and width from fields 0 and 1; Eglise 3 its height from field 3.
        d.chooseApi(apiPosition(o.w(), "&LISBOUL1"));
        d.TextCouleur[0]->setText(QStringLiteral("50"));
        d.TextCouleur[1]->setText(QStringLiteral("5"));
        // Fields 0 = 50 and 1 = 5 give length 100 and width 10.
        EXPECT_EQ(d.LabelTailleReelle2->text(), sizeLabelText(lang, 100, 10, 29));
        d.chooseApi(apiPosition(o.w(), "&EGLISE3"));
        d.TextCouleur[3]->setText(QStringLiteral("33"));
        // Field 3 = 33 is taken as the height directly.
        EXPECT_EQ(d.LabelTailleReelle2->text(), sizeLabelText(lang, 75, 30, 33));

        // Built-in shapes: the fields over the scale, the total height when set.
        o.s().record(Record::General).value(rows::general::Echelle) = 2;
        o.s().scale = 2;
        d.chooseMode(frmP3d::Mode::Adjustable);
        d.chooseBuiltIn(3);  // HANGAR2
        d.TextLongueur->setText(QStringLiteral("100"));
        d.TextLargeur->setText(QStringLiteral("51"));
        d.TextHauteur1->setText(QStringLiteral("8"));
        d.TextHauteur2->setText(QStringLiteral("12.5"));
        // Length and width are divided by the scale and cut to whole metres, 100 / 2 = 50 and 51 /
        // 2 = 25.5 shown as 25; heights are not divided, and a total height of 12.5 shows as 12.
        EXPECT_EQ(d.LabelTailleReelle2->text(), sizeLabelText(lang, 50, 25, 12));
        d.TextHauteur2->setText(QString());
        // With no total height the stair height 8 is shown instead.
        EXPECT_EQ(d.LabelTailleReelle2->text(), sizeLabelText(lang, 50, 25, 8));

        d.chooseMode(frmP3d::Mode::UserApi);
        // A user file gives no size label.
        EXPECT_TRUE(d.LabelTailleReelle2->text().isEmpty());
    }
}

TEST(Object3dDialog, HeightsOfTheBuiltInShapes)
{
    OpenDesigner o;
    const int n = addObject(o, "HANGAR2", 0);
    const std::string before = o.fileText();
    frmP3d d(o.w(), n);
    d.show();
    d.TextHauteur1->setText(QStringLiteral("30"));
    d.TextHauteur2->setText(QStringLiteral("20"));
    // A total height of 20 under the stair height of 30 is refused, the total height field gets
    // the focus and nothing is stored.
    EXPECT_FALSE(d.confirm());
    ASSERT_EQ(o.prompter().messages().size(), 1u);
    EXPECT_EQ(o.prompter().messages()[0], QStringLiteral("Total height must be greater than stair height."));
    EXPECT_EQ(d.focusWidget(), d.TextHauteur2);
    EXPECT_EQ(o.fileText(), before);

    // Equal heights pass; the check only refuses a total below the stair height.
    d.TextHauteur2->setText(QStringLiteral("30"));
    EXPECT_TRUE(d.confirm());
    const Object& obj = o.object(Kind::Poly3d, n);
    EXPECT_EQ(obj.cell(row::Hauteur, cols::heights::First).toText(), "30");
    // Both heights are stored with the unit "M".
    EXPECT_EQ(obj.distance(row::Hauteur).unit.toText(), "M");
    EXPECT_EQ(obj.cell(row::Hauteur, cols::heights::Second).toText(), "30");
    EXPECT_EQ(obj.distance(row::Hauteur, cols::heights::Second).unit.toText(), "M");

    // HANGAR1 has one height: the total height is hidden and stored as 0.
    frmP3d one(o.w(), n);
    // Built-in shape 2 is HANGAR1, which has a single height.
    one.chooseBuiltIn(2);
    EXPECT_TRUE(one.TextHauteur2->isHidden());
    EXPECT_TRUE(one.TextHauteur2->text().isEmpty());
    EXPECT_EQ(one.LabelHauteur1->text(), QStringLiteral("Total height"));
    EXPECT_TRUE(one.LabelHauteur2->text().isEmpty());
    EXPECT_TRUE(one.confirm());
    EXPECT_EQ(obj.cell(row::Type, cols::objectType::Name).toText(), "HANGAR1");
    // The hidden total height is stored as 0, and so is the scale of a built-in shape.
    EXPECT_EQ(obj.cell(row::Hauteur, cols::heights::Second).toText(), "0");
    EXPECT_EQ(obj.value(row::Taille).toText(), "0");
}

// Like CheckCase, plus the mode whose object is built before the field is set.
struct P3dCheck {
    frmP3d::Mode mode;
    const char* field;
    const char* value;
    const char* message;  // nullptr: passes
};

class Object3dChecks : public ::testing::TestWithParam<P3dCheck> {};

const char* const kHeight = "Height must be numeric, greater than zero and less than 1000 meters.";
const char* const kScale = "Scale must be numeric, greater than zero and less than 99.";
const char* const kRange = "Range must be numeric, greater or equal than 100 meters and less than 50 km.";

TEST_P(Object3dChecks, RefusesWithItsMessageAndFocus)
{
    const P3dCheck& c = GetParam();
    OpenDesigner o;
    // An EGLISE1 shape with scale 0 for Adjustable cases and a &HANGAR1 macro with scale 1 for the
    // others, so only the field under test is wrong.
    const int n = addObject(o, c.mode == frmP3d::Mode::Adjustable ? "EGLISE1" : "&HANGAR1",
                            c.mode == frmP3d::Mode::Adjustable ? 0 : 1);
    frmP3d d(o.w(), n);
    d.show();
    auto* field = d.findChild<QLineEdit*>(QString::fromLatin1(c.field));
    ASSERT_NE(field, nullptr);
    field->setText(QString::fromLatin1(c.value));
    const bool ok = d.confirm();
    if (c.message == nullptr) {
        // On an unexpected refusal the first message is printed with the failure.
        EXPECT_TRUE(ok) << (o.prompter().messages().empty() ? "" : o.prompter().messages()[0].toStdString());
        return;
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(o.prompter().messages().size(), 1u);
    EXPECT_EQ(o.prompter().messages()[0], QString::fromLatin1(c.message));
    EXPECT_EQ(d.focusWidget(), field);
}

// Scale passes from 0.01 to 99 and fails at 0.005 and 99.5; range passes at 0.1 and 49.9 and fails
// empty, at 0.09 and at 50; the total height fails empty; a non-numeric altitude passes.
INSTANTIATE_TEST_SUITE_P(
    Fields, Object3dChecks,
    ::testing::Values(
        P3dCheck{frmP3d::Mode::Adjustable, "TextLongueur", "10000",
                 "Length must be numeric, greater than zero and less than 1000 tenths of mm."},
        P3dCheck{frmP3d::Mode::Adjustable, "TextHauteur1", "0", kHeight},
        P3dCheck{frmP3d::Mode::Adjustable, "TextHauteur1", "1001", kHeight},
        P3dCheck{frmP3d::Mode::Adjustable, "TextHauteur2", "", kHeight},
        P3dCheck{frmP3d::Mode::Api, "TextTaille", "0.005", kScale},
        P3dCheck{frmP3d::Mode::Api, "TextTaille", "0.01", nullptr},
        P3dCheck{frmP3d::Mode::Api, "TextTaille", "99", nullptr},
        P3dCheck{frmP3d::Mode::Api, "TextTaille", "99.5", kScale},
        P3dCheck{frmP3d::Mode::Api, "TextOrientation", "360",
                 "Heading must be numeric, greater or equal than zero and less than 360 degrees."},
        P3dCheck{frmP3d::Mode::Api, "TextRange", "", kRange}, P3dCheck{frmP3d::Mode::Api, "TextRange", "50", kRange},
        P3dCheck{frmP3d::Mode::Api, "TextRange", "0.09", kRange},
        P3dCheck{frmP3d::Mode::Api, "TextRange", "0.1", nullptr},
        P3dCheck{frmP3d::Mode::Api, "TextRange", "49.9", nullptr},
        P3dCheck{frmP3d::Mode::Api, "TextAltitude", "abc", nullptr}));

TEST(Object3dDialog, ScaleAndRangeKeepTheirFractionAltitudeItsWholePart)
{
    OpenDesigner o;
    const int n = addObject(o, "&HANGAR1");
    frmP3d d(o.w(), n);
    // Scale and range keep their fractions, while the altitude 12.9 is cut to 12.
    d.TextTaille->setText(QStringLiteral("0.5"));
    d.TextRange->setText(QStringLiteral("0.5"));  // km
    d.TextAltitude->setText(QStringLiteral("12.9"));
    // Range unit index 2 is stored as "KM".
    d.ComboRange->setCurrentIndex(2);
    ASSERT_TRUE(d.confirm());
    const Object& obj = o.object(Kind::Poly3d, n);
    EXPECT_EQ(obj.value(row::Taille).toText(), "0.5");
    EXPECT_EQ(obj.value(row::Range).toText(), "0.5");
    EXPECT_EQ(obj.distance(row::Range).unit.toText(), "KM");
    EXPECT_EQ(obj.value(row::Altitude).toText(), "12");
    // The footprint of a catalogue macro: 0.5 x 40 by 0.5 x 16 m.
    EXPECT_EQ(obj.value(row::Longueur).toNumber(), 20);
    EXPECT_EQ(obj.value(row::Largeur).toNumber(), 8);
    // A catalogue macro stores its first height as 0.
    EXPECT_EQ(obj.cell(row::Hauteur, cols::heights::First).toText(), "0");
}

TEST(Object3dDialog, NewObjectInEachModeAndCancel)
{
    OpenDesigner o;
    QUndoStack& stack = o.w().document().undoStack();

    // The creation default "&hangar1" opens as a catalogue macro; switched to
    // a built-in shape it stores the upper-case key and the size factor 0.
    const auto answer1 = answerNextDialog([](QDialog& dialog) {
        auto& d = static_cast<frmP3d&>(dialog);
        EXPECT_EQ(d.mode(), frmP3d::Mode::Api);
        // Switching the creation default to a built-in shape selects Hangar 1 in the shape combo.
        d.chooseMode(frmP3d::Mode::Adjustable);
        EXPECT_EQ(d.ComboP3d1Type->currentText(), QStringLiteral("Hangar 1"));
        d.confirm();
    });
    ASSERT_TRUE(CreateP3d(o.w(), 10, 20));
    ASSERT_EQ(o.s().count(Kind::Poly3d), 1);
    EXPECT_EQ(stack.count(), 1);
    const Object& first = o.object(Kind::Poly3d, 1);
    EXPECT_EQ(first.cell(row::Type, cols::objectType::Name).toText(), "HANGAR1");
    // The built-in shape gets scale 0 and length 50 on OK.
    EXPECT_EQ(first.value(row::Taille).toText(), "0");
    EXPECT_EQ(first.value(row::Longueur).toText(), "50");

    // Confirming the creation default unchanged stores the catalogue key in upper case,
    // "&HANGAR1".
    const auto answer2 = answerNextDialog([](QDialog& dialog) { static_cast<frmP3d&>(dialog).confirm(); });
    ASSERT_TRUE(CreateP3d(o.w(), 10, 20));
    EXPECT_EQ(o.object(Kind::Poly3d, 2).cell(row::Type, cols::objectType::Name).toText(), "&HANGAR1");
    EXPECT_EQ(stack.count(), 2);

    const std::string before = o.fileText();
    // Cancel on a new object leaves the count, the history and the file as they were, although
    // CreateP3d returns true.
    const auto answer3 = answerNextDialog([](QDialog& dialog) { dialog.reject(); });
    ASSERT_TRUE(CreateP3d(o.w(), 10, 20));
    EXPECT_EQ(o.s().count(Kind::Poly3d), 2);
    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(o.fileText(), before);
}

TEST(Object3dDialog, CancelAfterSwitchingModesLeavesTheObject)
{
    OpenDesigner o;
    const int n = addObject(o, "TOURCT1", 0);
    const std::string before = o.fileText();
    const auto answer4 = answerNextDialog([](QDialog& dialog) {
        auto& d = static_cast<frmP3d&>(dialog);
        // Mode and macro changes made before Cancel are not written to the object.
        d.chooseMode(frmP3d::Mode::Api);
        d.chooseApi(3);
        d.chooseMode(frmP3d::Mode::UserApi);
        d.reject();
    });
    openObject3dDialog(o.w(), n);
    EXPECT_EQ(o.fileText(), before);
    EXPECT_EQ(o.w().document().undoStack().count(), 0);

    // Switching a shape to a macro starts its scale at 1.
    frmP3d d(o.w(), n);
    d.chooseMode(frmP3d::Mode::Api);
    EXPECT_EQ(d.TextTaille->text(), QStringLiteral("1"));
}

TEST(Object3dDialog, OkIsOneStepThatUndoTakesBack)
{
    OpenDesigner o;
    const int n = addObject(o, "&HANGAR1");
    // The footprint is set before the snapshot, so undo is compared with an object that already
    // has it.
    SetCatalogueFootprint(o.s(), n);
    const std::string before = o.fileText();
    QUndoStack& stack = o.w().document().undoStack();
    const auto answer5 = answerNextDialog([](QDialog& dialog) {
        auto& d = static_cast<frmP3d&>(dialog);
        // The dialog's parent is the main window, whose catalogue gives the TANK1 position.
        d.chooseApi(apiPosition(static_cast<Form1&>(*dialog.parentWidget()), "&TANK1"));
        d.TextOrientation->setText(QStringLiteral("45"));
        d.confirm();
    });
    openObject3dDialog(o.w(), n);
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(o.object(Kind::Poly3d, n).cell(row::Type, cols::objectType::Name).toText(), "&TANK1");
    // Switching to TANK1 rewrites the footprint, here to length 24, in the same undo step.
    EXPECT_EQ(o.object(Kind::Poly3d, n).value(row::Longueur).toNumber(), 24);
    stack.undo();
    EXPECT_EQ(o.fileText(), before);
}

// A macro file in the test folder.
QString writeMacro(OpenDesigner& o, const QString& name)
{
    // The ;API_SIZE header gives a 30 by 20 outline; lines end in CRLF.
    o.folder.write(name, QByteArray(";API_SIZE 30 20\r\nArea( 5 %1 %2 22 )\r\nEndA\r\n"));
    // Returns the full path the dialog and the prompter should see.
    return o.folder.file(name);
}

TEST(Object3dDialog, UserMacroFileIsSelectedCheckedAndRead)
{
    OpenDesigner o;
    const QString macro = writeMacro(o, QStringLiteral("macros/tower.api"));
    const QString longName = o.folder.file(QStringLiteral("macros/verylongname.api"));
    const auto answer6 = answerNextDialog([&](QDialog& dialog) {
        auto& d = static_cast<frmP3d&>(dialog);
        d.chooseMode(frmP3d::Mode::UserApi);
        // Until a file is chosen the dialog names none.
        EXPECT_TRUE(d.TextFichier->text().endsWith(QStringLiteral("xxxxxxxx.xxx")));
        EXPECT_FALSE(d.confirm());
        // Two answers queued for the open dialog: the long name is refused with the 8+3 message
        // and the dialog asks again, taking the short one.
        o.prompter().queueFile(longName);
        o.prompter().queueFile(macro);
        d.selectFile();
        EXPECT_EQ(d.TextFichier->text(), macro);
        // A file with no matching picture falls back to no_pic.bmp.
        EXPECT_TRUE(d.PictureP3d->file().endsWith(QStringLiteral("resource/no_pic.bmp")));
        d.confirm();
    });
    ASSERT_TRUE(CreateP3d(o.w(), 0, 0));

    const std::vector<QString> messages = o.prompter().messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("xxxxxxxx.xxx : this file doesn't exist.")));
    EXPECT_EQ(messages[1], QStringLiteral("Brenvik cannot handle the Win95 long names. Please provide a pure DOS file "
                                          "name, shorter than 8+3 characters max."));
    // Two file dialogs were opened, each filtered to .api files first and then all files.
    EXPECT_EQ(o.prompter().dialogCount(ShownPrompt::Kind::OpenDialog), 2);
    EXPECT_EQ(o.prompter().shown()[1].request.filter,
              QStringLiteral("API files (*.api)|*.api|All files (*.*)|*.*"));

    const Object& obj = o.object(Kind::Poly3d, 1);
    // The type stores "@" followed by the full path.
    EXPECT_EQ(obj.cell(row::Type, cols::objectType::Name).toText(), "@" + macro.toStdString());
    // The new object's outline was read: the size header's rectangle.
    const int slot = static_cast<int>(obj.cell(row::Type, cols::objectType::Slot).toNumber());
    ASSERT_NE(o.w().macroOutlines().slot(slot), nullptr);
    // The outline is read from the size header: x[1] is -15, half of the width 30.
    EXPECT_EQ(o.w().macroOutlines().slot(slot)->x[1], -15);
    EXPECT_EQ(obj.cell(row::Type, cols::objectType::Polygons).toText(), "1");
    EXPECT_EQ(obj.value(row::Taille).toText(), "1");
}

TEST(Object3dDialog, ChosenFileShowsItsPictureAndCancelKeepsTheField)
{
    OpenDesigner o;
    const QString macro = writeMacro(o, QStringLiteral("HANGAR1.API"));
    const int n = addObject(o, "@nothing.api");
    frmP3d d(o.w(), n);
    const QString before = d.TextFichier->text();
    // No file is queued, so the open dialog is cancelled and both the field and the empty picture
    // stay.
    d.selectFile();  // cancelled
    EXPECT_EQ(d.TextFichier->text(), before);
    EXPECT_TRUE(d.PictureP3d->file().isEmpty());
    o.prompter().queueFile(macro);
    d.selectFile();
    // The picture of a file's base name, found whatever its case.
    EXPECT_TRUE(d.PictureP3d->file().endsWith(QStringLiteral("resource/hangar1.bmp")));
    // After a choice, OK is the default button.
    EXPECT_TRUE(d.OKButton->isDefault());
}

TEST(Object3dDialog, EditOpensTheFileInTheTextEditor)
{
    OpenDesigner o;
    // The configured text editor is the program Edit launches.
    o.w().settings().textEditor = "/usr/bin/mousepad";
    const QString macro = writeMacro(o, QStringLiteral("my.api"));
    const int n = addObject(o, "@missing.api");
    frmP3d d(o.w(), n);
    // Edit on a missing file shows a message with the field's path and launches nothing.
    d.editFile();
    ASSERT_EQ(o.prompter().messages().size(), 1u);
    EXPECT_EQ(o.prompter().messages()[0], d.TextFichier->text() + QStringLiteral(" : this file does not exist."));
    EXPECT_TRUE(o.d->launcher.waited.empty());

    o.prompter().queueFile(macro);
    d.selectFile();
    // A leading "@" typed into the field is dropped before launching, so the editor gets the plain
    // path.
    d.TextFichier->setText(QStringLiteral("@") + d.TextFichier->text());
    d.editFile();
    ASSERT_EQ(o.d->launcher.waited.size(), 1u);
    EXPECT_EQ(o.d->launcher.waited[0].program, QStringLiteral("/usr/bin/mousepad"));
    // The launch is recorded as waited on, with the file as its only argument.
    EXPECT_EQ(o.d->launcher.waited[0].args, QStringList{macro});
}

TEST(Object3dDialog, ExistingUserMacroIsReadAgainOnlyWhenItsFileChanged)
{
    OpenDesigner o;
    const QString a = writeMacro(o, QStringLiteral("a.api"));
    const QString b = writeMacro(o, QStringLiteral("b.api"));
    const int n = addObject(o, ("@" + a.toStdString()).c_str());
    // Slot 7 stands for an outline already read for this object.
    o.object(Kind::Poly3d, n).cell(row::Type, cols::objectType::Slot) = 7;
    {
        frmP3d d(o.w(), n);
        // OK with the same file keeps slot 7 and reads nothing again.
        ASSERT_TRUE(d.confirm());
        EXPECT_EQ(o.object(Kind::Poly3d, n).cell(row::Type, cols::objectType::Slot).toText(), "7");
    }
    {
        frmP3d d(o.w(), n);
        o.prompter().queueFile(b);
        d.selectFile();
        // A new file is read on OK, and its outline gets a new slot equal to the outline count.
        ASSERT_TRUE(d.confirm());
        EXPECT_EQ(o.object(Kind::Poly3d, n).cell(row::Type, cols::objectType::Name).toText(), "@" + b.toStdString());
        EXPECT_EQ(o.object(Kind::Poly3d, n).cell(row::Type, cols::objectType::Slot).toNumber(), o.w().macroOutlines().count());
    }
}

TEST(Object3dDialog, FrenchTexts)
{
    OpenDesigner o(Language::French);
    const int n = addObject(o, "&HANGAR1");
    frmP3d d(o.w(), n);
    // French titles, option texts, labels and messages; the scale bounds are written with a
    // decimal comma.
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Objet 3D  1"));
    EXPECT_EQ(d.OptionP3d1->text(), QStringLiteral("Réglable :"));
    EXPECT_EQ(d.OptionP3d3->text(), QStringLiteral("API util"));
    EXPECT_EQ(d.LabelCouleur[3]->text(), QStringLiteral("Porte ouverte (o/n)"));
    EXPECT_EQ(d.LabelTaille->text(), QStringLiteral("Echelle :"));
    d.TextTaille->setText(QStringLiteral("0"));
    EXPECT_FALSE(d.confirm());
    EXPECT_EQ(o.prompter().messages().back(),
              QStringLiteral("La Taille doit être numérique et comprise entre 0,01 et 99."));
    d.chooseMode(frmP3d::Mode::UserApi);
    // Generic parameter labels are translated too.
    EXPECT_EQ(d.LabelCouleur[0]->text(), QStringLiteral("Paramètre 0"));
}

TEST(Object3dPictures, EveryTypeHasAPictureThatLoads)
{
    OpenDesigner o;
    const Catalogue& cat = o.w().catalogue();
    ASSERT_TRUE(cat.built());
    auto loads = [&o](const QString& name) {
        // pictureFile must resolve each picture under the program folder to a file that loads as
        // an image.
        const QString path = pictureFile(o.w().programFolder(), name);
        EXPECT_TRUE(path.endsWith(QStringLiteral("/") + name)) << name.toStdString();
        const QImage image(path);
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        // Each picture's base name fits in eight characters, the DOS name length.
        EXPECT_LE(name.section(QLatin1Char('.'), 0, 0).size(), 8) << name.toStdString();
    };
    loads(QStringLiteral("no_pic.bmp"));
    // The building textures bat0 to bat7, after the fallback no_pic.bmp.
    for (int n = 0; n <= 7; ++n) {
        loads(QStringLiteral("bat%1.bmp").arg(n));
    }
    for (int r = 0; r < cat.rowCount(); ++r) {
        const CatalogueRow& row = cat.row(r);
        const QString key = QString::fromStdString(row.key);
        const QString file = QString::fromStdString(row.file);
        // Rows of kind 1 use an underscore plus the last seven characters of the key; every other
        // row uses its file name with the four-character extension replaced by .bmp.
        loads(row.kind == 1 ? QStringLiteral("_") + key.right(7) + QStringLiteral(".bmp")
                            : file.left(file.size() - 4) + QStringLiteral(".bmp"));
    }
}

}  // namespace
}  // namespace brv::test
