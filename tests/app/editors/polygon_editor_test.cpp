// The polygon dialog: what it shows of a polygon's rows, its checks and
// their messages, what OK stores, and OK and Cancel as steps of the history.

#include <QPushButton>
#include <QtTest/QTest>

#include "editors/object_editors.h"
#include "editors/polygon_editor.h"
#include "editors/texture_viewer.h"
#include "polygon_test_support.h"

namespace brv {
namespace {

using test::child;
using test::codeOf;
using test::fieldOf;
using test::PolygonBench;
using test::type;
namespace pol = rows::polygone;

// The messages are compared byte for byte with the English texts shown by check().
const char* const kRangeMessage = "Range must be numeric, greater or equal than 100 meters and less than 50 km.";
const char* const kLayerMessage = "Layer level must be left blank, or set between 1 and 80.";
const char* const kBaseMessage = "Base polygone must be one of the other scenery polygones.";
const char* const kResolutionMessage =
    "Texture resolution value must be numeric,  greater than 0,1 and less than 255 meters.";

// Settings whose scenery folder lies in the test folder, so that texture
// files can be put into its "texture" folder.
Settings sceneryIn(const test::TestFolder& folder, bool checkTextures)
{
    // The trailing slashes matter: the missing-texture message is expected as each of these paths
    // followed directly by "texture".
    Settings s = folder.defaults();
    s.fsSceneryPath = (folder.path() + QStringLiteral("/scen/")).toStdString();
    s.fsPath = (folder.path() + QStringLiteral("/fs/")).toStdString();
    // This display option decides whether check() refuses a texture file that cannot be found.
    setDisplayOption(s, DisplayOption::CheckTextures, checkTextures);
    return s;
}

// One typed value, the unit list index, whether check() passes, and the text the field holds after
// check(), which rewrites the field.
struct Case {
    const char* text;
    int unit;  // list position: 0 M, 1 FT, 2 KM, 3 NM
    bool passes;
    const char* fieldAfter;  // nullptr: not looked at
};

// Every unit is turned into metres before the bounds are applied. 330 ft is 100.58 m and passes,
// while 328 ft is 99.97 m and fails. 27 NM is 50004 m and fails, while 26.9 NM is 49819 m and
// passes. 0.1 km is exactly 100 m. Metres are rewritten without decimals (120.7 gives 120), and an
// empty field fails and becomes "0".
TEST(PolygonChecks, RangeFrom100MetresToBelow50Kilometres)
{
    PolygonBench b;
    b.add(Kind::Polygone);
    const Case cases[] = {
        {"100", 0, true, "100"},     {"49999", 0, true, "49999"}, {"50", 2, false, nullptr},
        {"50000", 0, false, nullptr}, {"99", 0, false, nullptr},    {"", 0, false, "0"},
        {"abc", 0, false, nullptr},   {"330", 1, true, "330"},      {"328", 1, false, nullptr},
        {"120.7", 0, true, "120"},    {"2.5", 2, true, "2.5"},      {"0.1", 2, true, "0.1"},
        {"27", 3, false, nullptr},    {"26.9", 3, true, "26.9"},
    };
    for (const Case& c : cases) {
        // A new dialog is loaded from polygon 1 for each case, so typing from an earlier case
        // never carries over.
        FrmPol d(b.w(), 1, &b.w());
        d.load();
        type(d, "TextRange", QString::fromLatin1(c.text));
        child<QComboBox>(d, "ComboRange")->setCurrentIndex(c.unit);
        // The messages are cleared before each check, so the count belongs to this case alone.
        b.prompter().clear();
        EXPECT_EQ(d.check(), c.passes) << c.text << " unit " << c.unit;
        if (!c.passes) {
            ASSERT_EQ(b.messages().size(), 1U) << c.text;
            EXPECT_EQ(b.messages()[0].toStdString(), kRangeMessage);
        }
        if (c.fieldAfter != nullptr) {
            EXPECT_EQ(fieldOf(d, "TextRange").toStdString(), c.fieldAfter) << c.text;
        }
    }
}

// "0" and blank both pass, and both leave the field and the stored layer empty.
TEST(PolygonChecks, LayerIsBlankOrFrom1To80AndZeroIsStoredEmpty)
{
    PolygonBench b;
    b.add(Kind::Polygone);
    const Case cases[] = {{"0", 0, true, ""},   {"", 0, true, ""},       {"1", 0, true, "1"},
                          {"80", 0, true, "80"}, {"81", 0, false, nullptr}, {"-1", 0, false, nullptr},
                          {"2.5", 0, false, nullptr}, {"x", 0, false, nullptr}};
    for (const Case& c : cases) {
        FrmPol d(b.w(), 1, &b.w());
        d.load();
        type(d, "TextLayer", QString::fromLatin1(c.text));
        b.prompter().clear();
        EXPECT_EQ(d.check(), c.passes) << c.text;
        if (!c.passes) {
            ASSERT_FALSE(b.messages().empty());
            // Only the last message is compared; the case does not fix how many messages a failing
            // layer shows.
            EXPECT_EQ(b.messages().back().toStdString(), kLayerMessage);
            continue;
        }
        EXPECT_EQ(fieldOf(d, "TextLayer").toStdString(), c.fieldAfter) << c.text;
        d.store();
        EXPECT_EQ(b.polygon(1).value(pol::Layer).toText(), c.fieldAfter) << c.text;
    }
    // The last stored case was "80", and it is held as a number, not as text.
    EXPECT_TRUE(b.polygon(1).value(pol::Layer).isNumber());
}

// The dialog edits polygon 2 of 3. Its base must be another existing polygon, so 2 (itself), 4
// (none), 0, 1.5 and x are refused. Blank passes and is rewritten as "1".
TEST(PolygonChecks, BasePolygonIsOneOfTheOthers)
{
    PolygonBench b;
    for (int i = 0; i < 3; ++i) {
        b.add(Kind::Polygone);
    }
    const Case cases[] = {{"2", 0, false, nullptr}, {"4", 0, false, nullptr}, {"0", 0, false, nullptr},
                          {"1.5", 0, false, nullptr}, {"x", 0, false, nullptr}, {"3", 0, true, "3"},
                          {"", 0, true, "1"}};
    for (const Case& c : cases) {
        FrmPol d(b.w(), 2, &b.w());
        d.load();
        // Mountain is on with a valid height, so only the base decides the outcome.
        child<QCheckBox>(d, "CheckAltitude")->setChecked(true);
        type(d, "TextAltitude", QStringLiteral("120"));
        type(d, "TextBase", QString::fromLatin1(c.text));
        b.prompter().clear();
        EXPECT_EQ(d.check(), c.passes) << c.text;
        if (c.passes) {
            EXPECT_EQ(fieldOf(d, "TextBase").toStdString(), c.fieldAfter);
        } else {
            ASSERT_EQ(b.messages().size(), 1U);
            EXPECT_EQ(b.messages()[0].toStdString(), kBaseMessage);
        }
    }
}

// With a valid base, each of these heights is refused with the same single message: any height
// below 1, or one that is not a number.
TEST(PolygonChecks, MountainNeedsAHeight)
{
    PolygonBench b;
    b.add(Kind::Polygone);
    b.add(Kind::Polygone);
    for (const char* altitude : {"", "0", "0.5", "-20", "x"}) {
        FrmPol d(b.w(), 2, &b.w());
        d.load();
        child<QCheckBox>(d, "CheckAltitude")->setChecked(true);
        type(d, "TextAltitude", QString::fromLatin1(altitude));
        type(d, "TextBase", QStringLiteral("1"));
        b.prompter().clear();
        EXPECT_FALSE(d.check()) << altitude;
        ASSERT_EQ(b.messages().size(), 1U);
        EXPECT_EQ(b.messages()[0].toStdString(), "Altitude must be numeric and at least 1.");
    }
}

// The messages are not cleared, so three failing checks collect three French messages in order.
// 50000 fails because the unit of a new polygon's range is kilometres. Base 1 fails because the
// dialog edits polygon 1 itself.
TEST(PolygonChecks, FrenchMessages)
{
    PolygonBench b(Language::French);
    b.add(Kind::Polygone);
    FrmPol d(b.w(), 1, &b.w());
    d.load();
    type(d, "TextRange", QStringLiteral("50000"));
    EXPECT_FALSE(d.check());
    type(d, "TextRange", QStringLiteral("10"));  // kilometres
    type(d, "TextLayer", QStringLiteral("90"));
    EXPECT_FALSE(d.check());
    type(d, "TextLayer", QString());
    child<QCheckBox>(d, "CheckAltitude")->setChecked(true);
    type(d, "TextAltitude", QStringLiteral("30"));
    type(d, "TextBase", QStringLiteral("1"));
    EXPECT_FALSE(d.check());
    const std::vector<QString> m = b.messages();
    ASSERT_EQ(m.size(), 3U);
    EXPECT_EQ(m[0], QStringLiteral("La portée visuelle doit être numérique et comprise entre 100 mètres et 50 km."));
    EXPECT_EQ(m[1],
              QStringLiteral("Le niveau de couche doit être laissé à blanc ou compris entre 1 et 80."));
    EXPECT_EQ(m[2], QStringLiteral("Le polygone de base doit être l'un des autres polygones de la scène."));
    // The French title has one space before the number; the English one checked elsewhere has two.
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Polygone 1"));
}

TEST(PolygonChecks, TextureMustExistWhenTheDisplayOptionSaysSo)
{
    // A new folder is used for each setting, and no texture file is written, so the preview fails
    // either way. Only the check outcome depends on the option.
    for (bool checkTextures : {true, false}) {
        test::TestFolder probe;
        const Settings settings = sceneryIn(probe, checkTextures);
        // The bench is built on these settings, so the dialog looks for textures in the test
        // folder.
        PolygonBench b(Language::English, &settings);
        b.add(Kind::Polygone);
        b.polygon(1).cell(pol::Texture, cols::texture::File) = Cell("none.r8");
        FrmPol d(b.w(), 1, &b.w());
        d.load();
        EXPECT_FALSE(d.previewOk());
        b.prompter().clear();
        EXPECT_EQ(d.check(), !checkTextures);
        if (checkTextures) {
            ASSERT_EQ(b.messages().size(), 1U);
            EXPECT_EQ(b.messages()[0], QStringLiteral("Texture file missing in ") +
                                           QString::fromStdString(settings.fsSceneryPath) +
                                           QStringLiteral("texture and ") + QString::fromStdString(settings.fsPath) +
                                           QStringLiteral("texture folders."));
        }
    }
}

TEST(PolygonChecks, TextureResolutionFromOneTenthTo255)
{
    PolygonBench b;
    const Settings settings = sceneryIn(b.folder, true);
    b.w().settings() = settings;
    // Writing the texture makes the preview and the missing-file check pass, leaving only the
    // resolution to decide.
    test::writeFile(b.folder.file(QStringLiteral("scen/texture/lawn.r8")), test::stripes(1));
    b.add(Kind::Polygone);
    b.polygon(1).cell(pol::Texture, cols::texture::File) = Cell("lawn.r8");
    // Blank becomes "1", and 0.1 and 255 are both accepted as bounds.
    const Case cases[] = {{"", 0, true, "1"},         {"0.1", 0, true, "0.1"},   {"255", 0, true, "255"},
                          {"0.05", 0, false, nullptr}, {"256", 0, false, nullptr}, {"x", 0, false, nullptr}};
    for (const Case& c : cases) {
        FrmPol d(b.w(), 1, &b.w());
        d.load();
        ASSERT_TRUE(d.previewOk());
        type(d, "TextResolution", QString::fromLatin1(c.text));
        b.prompter().clear();
        EXPECT_EQ(d.check(), c.passes) << c.text;
        if (c.passes) {
            EXPECT_EQ(fieldOf(d, "TextResolution").toStdString(), c.fieldAfter);
        } else {
            ASSERT_EQ(b.messages().size(), 1U);
            EXPECT_EQ(b.messages()[0].toStdString(), kResolutionMessage);
        }
    }
}

TEST(PolygonDialog, ShowsTheRowsOfEachKindOfPolygon)
{
    PolygonBench b;
    const Settings settings = sceneryIn(b.folder, true);
    b.w().settings() = settings;
    // The file is stored in upper case and packed, while polygon 2 names it in lower case.
    test::writeFile(b.folder.file(QStringLiteral("scen/texture/LAWN.R8")), test::packTexture(test::stripes(2)));
    for (int i = 0; i < 4; ++i) {
        b.add(Kind::Polygone);
    }
    // 1: coloured, one-character codes; 2: textured; 3: mountain top in
    // kilometres; 4: as created.
    b.polygon(1).cell(pol::Couleur, cols::colours::Day) = Cell("A");
    b.polygon(1).cell(pol::Couleur, cols::colours::Dusk) = Cell("b");
    b.polygon(2).cell(pol::Texture, cols::texture::File) = Cell("lawn.r8");
    b.polygon(2).cell(pol::Texture, cols::texture::Resolution) = Cell(2.5);
    b.polygon(3).value(pol::Altitude) = Cell(1.0);
    b.polygon(3).distance(pol::Altitude).unit = Cell("KM");
    b.polygon(3).cell(pol::Altitude, cols::mountain::Base) = Cell("4");

    FrmPol one(b.w(), 1, &b.w());
    one.load();
    EXPECT_EQ(one.windowTitle(), QStringLiteral("Polygon  1"));
    EXPECT_TRUE(child<QRadioButton>(one, "OptionCouleurs")->isChecked());
    EXPECT_EQ(codeOf(one, "PicCouleur1"), QStringLiteral("0A"));
    EXPECT_TRUE(child<QCheckBox>(one, "CheckEtendu")->isChecked());
    EXPECT_EQ(codeOf(one, "PicCouleur2"), QStringLiteral("0B"));
    EXPECT_FALSE(child<QLineEdit>(one, "TextTexture")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(one, "CommandTexture")->isEnabled());
    // Without stored taxi colours, the fields show 02 and 11.
    EXPECT_EQ(codeOf(one, "PicTaxi1"), QStringLiteral("02"));
    EXPECT_EQ(codeOf(one, "PicTaxi2"), QStringLiteral("11"));
    EXPECT_EQ(fieldOf(one, "TextRange"), QStringLiteral("40"));
    // Index 2 of the range list is kilometres.
    EXPECT_EQ(child<QComboBox>(one, "ComboRange")->currentIndex(), 2);
    EXPECT_FALSE(child<QCheckBox>(one, "CheckAltitude")->isChecked());
    EXPECT_FALSE(child<QLineEdit>(one, "TextAltitude")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(one, "OptionDetail0")->isChecked());
    // store() writes the padded code back, so loading and storing polygon 1 rewrites "A" as "0A".
    one.store();
    EXPECT_EQ(b.polygon(1).cell(pol::Couleur, cols::colours::Day).toText(), "0A");

    FrmPol two(b.w(), 2, &b.w());
    two.load();
    EXPECT_TRUE(child<QRadioButton>(two, "OptionTexture")->isChecked());
    EXPECT_EQ(fieldOf(two, "TextTexture"), QStringLiteral("lawn.r8"));
    EXPECT_EQ(fieldOf(two, "TextResolution"), QStringLiteral("2.5"));
    EXPECT_TRUE(two.previewOk());  // packed, found without regard to case
    EXPECT_FALSE(child<polyroad::ColourField>(two, "PicCouleur1")->isEnabled());
    EXPECT_EQ(codeOf(two, "PicCouleur1"), QString());
    EXPECT_FALSE(child<QCheckBox>(two, "CheckEtendu")->isEnabled());

    FrmPol three(b.w(), 3, &b.w());
    three.load();
    EXPECT_TRUE(child<QCheckBox>(three, "CheckAltitude")->isChecked());
    // The altitude list has only metres and feet, so 1 KM is shown as 1000 in metres, at index 0.
    EXPECT_EQ(fieldOf(three, "TextAltitude"), QStringLiteral("1000"));  // kilometres in a list of metres and feet
    EXPECT_EQ(child<QComboBox>(three, "ComboAltitude")->currentIndex(), 0);
    EXPECT_EQ(fieldOf(three, "TextBase"), QStringLiteral("4"));
}

// Switching the surface radio refills its fields from the rows rather than keeping typed values.
// An empty resolution shows "1", and an empty colour shows "00".
TEST(PolygonDialog, SwitchingTheSurfaceRefillsFromTheRows)
{
    PolygonBench b;
    b.add(Kind::Polygone);
    b.polygon(1).cell(pol::Couleur, cols::colours::Day).clear();
    b.polygon(1).cell(pol::Texture, cols::texture::Resolution).clear();
    FrmPol d(b.w(), 1, &b.w());
    d.load();
    EXPECT_EQ(codeOf(d, "PicCouleur1"), QString());
    child<QRadioButton>(d, "OptionTexture")->setChecked(true);
    EXPECT_EQ(fieldOf(d, "TextResolution"), QStringLiteral("1"));
    EXPECT_TRUE(child<QLineEdit>(d, "TextTexture")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(d, "CommandTexture")->isEnabled());
    EXPECT_FALSE(child<polyroad::ColourField>(d, "PicCouleur1")->isEnabled());
    child<QRadioButton>(d, "OptionCouleurs")->setChecked(true);
    EXPECT_EQ(codeOf(d, "PicCouleur1"), QStringLiteral("00"));
    EXPECT_EQ(fieldOf(d, "TextTexture"), QString());
    EXPECT_FALSE(child<QCheckBox>(d, "CheckEtendu")->isChecked());
    child<QCheckBox>(d, "CheckEtendu")->setChecked(true);
    EXPECT_EQ(codeOf(d, "PicCouleur2"), QStringLiteral("00"));
    EXPECT_EQ(codeOf(d, "PicCouleur3"), QStringLiteral("00"));
    // Turning the extended colours off empties the dusk field again.
    child<QCheckBox>(d, "CheckEtendu")->setChecked(false);
    EXPECT_EQ(codeOf(d, "PicCouleur2"), QString());

    // The mountain fields: on, they are empty until typed in (nothing stored).
    child<QCheckBox>(d, "CheckAltitude")->setChecked(true);
    EXPECT_TRUE(child<QLineEdit>(d, "TextBase")->isEnabled());
    EXPECT_EQ(fieldOf(d, "TextAltitude"), QString());
    child<QCheckBox>(d, "CheckAltitude")->setChecked(false);
    EXPECT_FALSE(child<QLineEdit>(d, "TextBase")->isEnabled());
}

TEST(PolygonDialog, OkStoresEveryField)
{
    PolygonBench b;
    b.add(Kind::Polygone);
    b.add(Kind::Polygone);
    FrmPol d(b.w(), 2, &b.w());
    d.load();
    // The chooser gets the field's current code as its preset. PicTaxi1 starts at "02", which this
    // stub answers with "2c", and the field shows "2C".
    d.setColourChooser([](QWidget*, const QString& preset) { return preset == QLatin1String("02") ? QStringLiteral("2c") : preset; });
    child<QCheckBox>(d, "CheckEtendu")->setChecked(true);
    QTest::mouseClick(child<polyroad::ColourField>(d, "PicTaxi1"), Qt::LeftButton);
    EXPECT_EQ(codeOf(d, "PicTaxi1"), QStringLiteral("2C"));
    child<QRadioButton>(d, "OptionDetail3")->setChecked(true);
    type(d, "TextRange", QStringLiteral("2000"));
    child<QComboBox>(d, "ComboRange")->setCurrentIndex(0);
    type(d, "TextLayer", QStringLiteral("24"));
    child<QCheckBox>(d, "CheckAltitude")->setChecked(true);
    type(d, "TextAltitude", QStringLiteral("350.8"));
    child<QComboBox>(d, "ComboAltitude")->setCurrentIndex(1);
    type(d, "TextBase", QStringLiteral("1"));
    type(d, "TextComment", QStringLiteral("Hill top"));
    // okClicked() checks, stores and accepts. The colour surface keeps "00" for day and dusk and
    // empties both texture cells.
    d.okClicked();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const Object& p = b.polygon(2);
    EXPECT_EQ(p.cell(pol::Couleur, cols::colours::Day).toText(), "00");
    EXPECT_EQ(p.cell(pol::Couleur, cols::colours::Dusk).toText(), "00");
    EXPECT_TRUE(p.cell(pol::Texture, cols::texture::File).isEmpty());
    EXPECT_TRUE(p.cell(pol::Texture, cols::texture::Resolution).isEmpty());
    EXPECT_EQ(p.cell(pol::Cltaxi, cols::taxiColours::Day).toText(), "2C");
    EXPECT_EQ(p.cell(pol::Cltaxi, cols::taxiColours::Night).toText(), "11");
    // Detail option 3 is stored as "DENSE".
    EXPECT_EQ(p.value(pol::Detail).toText(), "DENSE");
    EXPECT_EQ(p.value(pol::Range).toText(), "2000");
    EXPECT_EQ(p.distance(pol::Range).unit.toText(), "M");
    EXPECT_EQ(p.value(pol::Layer).toText(), "24");
    // 350.8 ft is stored without its decimals, as 350.
    EXPECT_EQ(p.value(pol::Altitude).toText(), "350");
    EXPECT_EQ(p.distance(pol::Altitude).unit.toText(), "FT");
    EXPECT_EQ(p.cell(pol::Altitude, cols::mountain::Base).toText(), "1");
    EXPECT_EQ(p.value(pol::Comment).toText(), "Hill top");

    // Back to the ground: no height, no base.
    FrmPol again(b.w(), 2, &b.w());
    again.load();
    child<QCheckBox>(again, "CheckAltitude")->setChecked(false);
    again.okClicked();
    EXPECT_EQ(p.value(pol::Altitude).toText(), "0");
    EXPECT_EQ(p.distance(pol::Altitude).unit.toText(), "KM");
    EXPECT_TRUE(p.cell(pol::Altitude, cols::mountain::Base).isEmpty());
}

TEST(PolygonDialog, FailedCheckKeepsTheDialogOpenAndTheModelAsItWas)
{
    PolygonBench b;
    b.add(Kind::Polygone);
    // The whole scenery as file text, so any change made by the failed OK would show.
    const std::string before = b.fileText();
    FrmPol d(b.w(), 1, &b.w());
    d.load();
    type(d, "TextComment", QStringLiteral("changed"));
    // A new polygon's range is in kilometres: 50 km is one too far.
    type(d, "TextRange", QStringLiteral("50"));
    d.okClicked();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(b.fileText(), before);
}

TEST(PolygonDialog, TypingMakesOkTheDefaultAndF1OpensItsHelp)
{
    PolygonBench b;
    b.add(Kind::Polygone);
    FrmPol d(b.w(), 1, &b.w());
    d.load();
    auto* ok = child<QPushButton>(d, "OKButton");
    // Default is cleared first, so only the typing can make OK the default again.
    ok->setDefault(false);
    QTest::keyClicks(child<QLineEdit>(d, "TextComment"), QStringLiteral("x"));
    EXPECT_TRUE(ok->isDefault());
    QTest::keyClick(&d, Qt::Key_F1);
    // F1 asks the help for topic 710 only.
    EXPECT_EQ(b.help().topics(), std::vector<int>{710});
}

TEST(PolygonDialog, TextureViewerHandsItsChoiceToTheNameField)
{
    PolygonBench b;
    const Settings settings = sceneryIn(b.folder, true);
    b.w().settings() = settings;
    test::writeFile(b.folder.file(QStringLiteral("scen/texture/lawn.r8")), test::stripes(3));
    b.add(Kind::Polygone);
    b.polygon(1).cell(pol::Texture, cols::texture::File) = Cell("other.r8");
    FrmPol d(b.w(), 1, &b.w());
    d.load();
    EXPECT_FALSE(d.previewOk());
    frmPolTx::Mode shownMode = frmPolTx::Mode::Viewer;
    // The runner replaces showing the texture viewer. The button opens the viewer in chooser mode,
    // and it lists only the file in the scenery texture folder. Choosing that file fills the name
    // field, after which the preview loads and check() passes.
    d.setViewerRunner([&](frmPolTx& v) {
        shownMode = v.mode();
        EXPECT_EQ(v.files(), QStringList{QStringLiteral("lawn.r8")});
        v.showFile(QStringLiteral("lawn.r8"));
        v.okClicked();
        return v.result() == QDialog::Accepted;
    });
    QTest::mouseClick(child<QPushButton>(d, "CommandTexture"), Qt::LeftButton);
    EXPECT_EQ(shownMode, frmPolTx::Mode::Chooser);
    EXPECT_EQ(fieldOf(d, "TextTexture"), QStringLiteral("lawn.r8"));
    EXPECT_TRUE(d.previewOk());
    EXPECT_TRUE(d.check());
}

// ---- as steps of the history ----

TEST(PolygonHistory, OkIsOneStepThatUndoTakesBack)
{
    PolygonBench b;
    b.add(Kind::Polygone);
    const std::string before = b.fileText();
    QUndoStack& stack = b.w().document().undoStack();
    const int steps = stack.count();
    // The editor runner is handed a function that returns whether the dialog was accepted. An OK
    // with changes adds one step and marks the document modified. Undo and redo then give back the
    // exact file texts.
    runPolygonEditor(b.w(), 1, [](FrmPol& d) {
        type(d, "TextComment", QStringLiteral("Apron"));
        type(d, "TextLayer", QStringLiteral("12"));
        d.okClicked();
        return d.result() == QDialog::Accepted;
    });
    const std::string after = b.fileText();
    EXPECT_NE(after, before);
    EXPECT_EQ(stack.count(), steps + 1);
    EXPECT_TRUE(b.w().document().isModified());
    stack.undo();
    EXPECT_EQ(b.fileText(), before);
    stack.redo();
    EXPECT_EQ(b.fileText(), after);

    // OK without a change, and Cancel, leave no step.
    runPolygonEditor(b.w(), 1, [](FrmPol& d) {
        d.okClicked();
        return true;
    });
    runPolygonEditor(b.w(), 1, [](FrmPol& d) {
        type(d, "TextComment", QStringLiteral("dropped"));
        return false;
    });
    EXPECT_EQ(stack.count(), steps + 1);
    EXPECT_EQ(b.fileText(), after);
}

TEST(PolygonHistory, NewPolygonOkIsOneStepAndCancelLeavesNoTrace)
{
    PolygonBench b;
    b.add(Kind::Polygone);
    const std::string before = b.fileText();
    ProjectDocument& doc = b.w().document();
    const int steps = doc.undoStack().count();

    // Cancel, even after a failed OK.
    int n = doc.beginCreate(Kind::Polygone, 100, 100, 2);
    ASSERT_EQ(n, 2);
    runPolygonEditor(b.w(), n, [](FrmPol& d) {
        type(d, "TextRange", QStringLiteral("50"));  // kilometres: refused
        d.okClicked();
        return d.result() == QDialog::Accepted;
    });
    EXPECT_EQ(b.s().count(Kind::Polygone), 1);
    EXPECT_FALSE(doc.newObject());
    EXPECT_EQ(doc.undoStack().count(), steps);
    EXPECT_EQ(b.fileText(), before);
    EXPECT_TRUE(doc.selection().empty());

    // OK: one step, with what the dialog stored.
    n = doc.beginCreate(Kind::Polygone, 100, 100, 2);
    runPolygonEditor(b.w(), n, [](FrmPol& d) {
        type(d, "TextComment", QStringLiteral("new"));
        d.okClicked();
        return d.result() == QDialog::Accepted;
    });
    EXPECT_EQ(b.s().count(Kind::Polygone), 2);
    EXPECT_EQ(b.polygon(2).value(pol::Comment).toText(), "new");
    EXPECT_EQ(doc.undoStack().count(), steps + 1);
    doc.undoStack().undo();
    EXPECT_EQ(b.fileText(), before);
}

TEST(PolygonHistory, CreatePolOpensTheDialogAndRefusesThe201st)
{
    PolygonBench b;
    // The rejected dialog leaves no polygon and no step, yet CreatePol still returns 1.
    const auto answer1 = test::answerNextDialog([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("FrmPol"));
        d.reject();
    });
    EXPECT_EQ(CreatePol(b.w(), 10, 10, 1), 1);
    EXPECT_EQ(b.s().count(Kind::Polygone), 0);
    EXPECT_EQ(b.w().document().undoStack().count(), 0);

    // With 200 polygons, CreatePol returns 0 and shows one error message instead of opening the
    // dialog.
    for (int i = 0; i < 200; ++i) {
        b.add(Kind::Polygone);
    }
    b.prompter().clear();
    EXPECT_EQ(CreatePol(b.w(), 10, 10, 1), 0);
    EXPECT_EQ(b.s().count(Kind::Polygone), 200);
    ASSERT_EQ(b.messages().size(), 1U);
    EXPECT_EQ(b.messages()[0], QStringLiteral("Max amount of polygones already reached."));
    EXPECT_EQ(b.prompter().shown().back().icon, MsgIcon::Error);
}

TEST(PolygonHistory, TheMapOpensPolygonsThroughTheRegistry)
{
    PolygonBench b;
    b.add(Kind::Polygone);
    // Opening a polygon from the map shows its dialog, and openObjectEditor returns true even when
    // that dialog is rejected.
    const auto answer2 = test::answerNextDialog([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Polygon  1"));
        d.reject();
    });
    EXPECT_TRUE(openObjectEditor(b.w(), Kind::Polygone, 1));
}

}  // namespace
}  // namespace brv
