// The scene section dialogs: the general dialog's checks and storing
// rules, the includes and exclusion dialogs, the distribution list, and OK
// as one step of the project's history.

#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "model/defaults.h"
#include "platform/launcher.h"
#include "project/project.h"
#include "shell/section_distribution.h"
#include "shell/section_exclusion.h"
#include "shell/section_general.h"
#include "shell/section_includes.h"
#include "shell_test_support.h"
#include "units/units.h"
#include "support/project_fixture.h"

namespace brv::test {
namespace {

// Writes the project text with a fixed name and date, so two calls on equal sceneries give equal
// text whatever the clock says.
std::string fileText(const Scenery& s)
{
    return projectFileText(s, "t.brv", "01/01/2000 - 00:00:00");
}

// ---- the general dialog's checks ----

struct GeneralCase {
    const char* field;
    const char* typed;
    const char* unit;  // the unit list's code, or nullptr
    const char* message;  // nullptr: accepted
};

class GeneralChecks : public ::testing::TestWithParam<GeneralCase> {};

// Each case starts from newProject(), whose other fields are valid, so only the field under test
// can fail.
TEST_P(GeneralChecks, FirstFailureShowsItsMessageAndTakesTheFocus)
{
    const GeneralCase& c = GetParam();
    ScriptedPrompter prompter;
    frmSecGeneral d(Language::English, prompter, nullptr);
    Scenery s = newProject();
    d.load(s);
    d.show();
    setText(d, c.field, QString::fromUtf8(c.typed));
    if (c.unit != nullptr) {
        // The unit list's object name is built from the field's by replacing Text with Combo, so
        // TextRange becomes ComboRange.
        choose(d, QString::fromLatin1(c.field).replace(QLatin1String("Text"), QLatin1String("Combo")).toLatin1().constData(),
               QString::fromLatin1(c.unit));
    }
    const bool ok = d.check();
    if (c.message == nullptr) {
        EXPECT_TRUE(ok) << lastMessage(prompter).toStdString();
        EXPECT_TRUE(prompter.messages().empty());
    } else {
        EXPECT_FALSE(ok);
        // Exactly one message, shown with the error icon, and the focus lands on the field that
        // failed.
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_EQ(lastMessage(prompter), QString::fromUtf8(c.message));
        EXPECT_EQ(prompter.shown().back().icon, MsgIcon::Error);
        EXPECT_EQ(d.focusWidget(), edit(d, c.field));
    }
}

// These strings are compared exactly, including their trailing blanks.
const char* const kScale = "Scale value must be numeric, greater than 0 and less than 20 cm. ";
const char* const kRange = "Range value must be numeric,  greater or equal than 0 and less than 200 km.";
const char* const kDegrees90 = "Degrees value must be numeric, greater or equal than 0 and less than 90. ";
const char* const kDegrees180 = "Degrees value must be numeric, greater or equal than 0 and less than 180. ";

// The range limit is applied after converting to km: 107 NM is 198.2 km and passes, 108 NM is
// 200.0 km and fails. In the same way, 65700 ft is 20025 m, over the 20000 m that pass when given
// in metres. An empty range is accepted, but an empty scale is not. Latitude degrees must be
// whole, so 45.5 gets its own message. A blank-only name counts as empty.
const GeneralCase kGeneralCases[] = {
    {"TextEchelle", "0", nullptr, kScale},
    {"TextEchelle", "20", nullptr, nullptr},
    {"TextEchelle", "21", nullptr, kScale},
    {"TextEchelle", "abc", nullptr, kScale},
    {"TextEchelle", "", nullptr, kScale},
    {"TextRange", "200", "KM", nullptr},
    {"TextRange", "201", "KM", kRange},
    {"TextRange", "108", "NM", kRange},
    {"TextRange", "107", "NM", nullptr},
    {"TextRange", "", "KM", nullptr},
    {"TextRange", "-1", "KM", kRange},
    {"TextCouverture", "10", nullptr, nullptr},
    {"TextCouverture", "10.5", nullptr,
     "Latitude coverage value must be numeric,  greater than 0 and less than 10 latitude degrees."},
    {"TextLatDeg", "45.5", nullptr, "Degrees value must be integer. "},
    {"TextLatDeg", "90", nullptr, kDegrees90},
    {"TextLatDeg", "89", nullptr, nullptr},
    {"TextLonDeg", "179", nullptr, nullptr},
    {"TextLonDeg", "180", nullptr, kDegrees180},
    {"TextLatMin", "60", nullptr, "Minutes value must be numeric, greater or equal than 0 and less than 60. "},
    {"TextLonSec", "-1", nullptr, "Seconds value must be numeric, greater or equal than 0 and less than 60. "},
    {"TextNom", "   ", nullptr, "Name is mandatory."},
    {"TextNom", "", nullptr, "Name is mandatory."},
    {"TextAltitude", "20000", "M", nullptr},
    {"TextAltitude", "65700", "FT", "Altitude value must be numeric,  greater or equal than 0 and less than 20000 meters."},
    {"TextCormag", "-90", nullptr, nullptr},
    {"TextCormag", "91", nullptr,
     "Magnetic variation value must be numeric,  greater than -90 and less than 90 degrees."},
};

INSTANTIATE_TEST_SUITE_P(Boundaries, GeneralChecks, ::testing::ValuesIn(kGeneralCases));

TEST(GeneralDialog, NumbersAreReadWithTheSystemSeparatorAndMessagesInFrench)
{
    // Sets the French locale for this test only, so the comma is the decimal separator.
    LocaleScope french(QLocale(QLocale::French, QLocale::France));
    ScriptedPrompter prompter;
    frmSecGeneral d(Language::French, prompter, nullptr);
    Scenery s = newProject();
    d.load(s);
    setText(d, "TextEchelle", QStringLiteral("0,5"));
    ASSERT_TRUE(d.check()) << lastMessage(prompter).toStdString();
    d.store(s);
    // "0,5" is read as 0.5 because of the locale, which the dialog's language alone does not give.
    EXPECT_DOUBLE_EQ(s.record(Record::General).value(rows::general::Echelle).toNumber(), 0.5);
    // Shown again with the comma.
    d.load(s);
    // load() formats the stored number back with the locale's separator.
    EXPECT_EQ(edit(d, "TextEchelle")->text(), QStringLiteral("0,5"));

    setText(d, "TextEchelle", QStringLiteral("0"));
    EXPECT_FALSE(d.check());
    // The French message gives the lower bound as 0,01, while the English one says greater than 0.
    EXPECT_EQ(lastMessage(prompter),
              QStringLiteral("La valeur de l'\u00e9chelle doit \u00eatre num\u00e9rique et comprise entre 0,01 et 20 cm."));
    setText(d, "TextEchelle", QStringLiteral("1"));
    setText(d, "TextNom", QStringLiteral(" "));
    EXPECT_FALSE(d.check());
    EXPECT_EQ(lastMessage(prompter), QStringLiteral("Le nom de la sc\u00e8ne est obligatoire."));
}

TEST(GeneralDialog, StoresTheFieldsWithTheWholeNumberRules)
{
    ScriptedPrompter prompter;
    frmSecGeneral d(Language::English, prompter, nullptr);
    Scenery s = newProject();
    d.load(s);
    setText(d, "TextAuteur", QStringLiteral("J. Doe"));
    field<QPlainTextEdit>(d, "TextComment")->setPlainText(QStringLiteral("line 1\nline 2"));
    setText(d, "TextEchelle", QStringLiteral("2"));
    field<QCheckBox>(d, "CheckCompatible")->setChecked(true);
    // 50.9 is stored as "50": the whole-number rule cuts off the fraction rather than rounding it.
    setText(d, "TextRange", QStringLiteral("50.9"));
    choose(d, "ComboRange", QStringLiteral("NM"));
    setText(d, "TextCouverture", QStringLiteral("0.5"));
    choose(d, "ComboLatitude", QStringLiteral("South"));
    setText(d, "TextLatDeg", QStringLiteral("12"));
    // Seconds of 10 are typed too, but the fraction in the minutes empties them, as checked below.
    setText(d, "TextLatMin", QStringLiteral("30.5"));
    setText(d, "TextLatSec", QStringLiteral("10"));
    choose(d, "ComboLongitude", QStringLiteral("East"));
    setText(d, "TextLonDeg", QStringLiteral("7"));
    // Empty minutes are stored as 0.
    setText(d, "TextLonMin", QStringLiteral(""));
    setText(d, "TextLonSec", QStringLiteral("15.5"));
    setText(d, "TextNom", QStringLiteral("My field"));
    setText(d, "TextAltitude", QStringLiteral("1500.7"));
    choose(d, "ComboAltitude", QStringLiteral("FT"));
    setText(d, "TextCormag", QStringLiteral("-2.5"));
    ASSERT_TRUE(d.check()) << lastMessage(prompter).toStdString();
    d.store(s);

    const Object& g = s.record(Record::General);
    EXPECT_EQ(g.value(rows::general::Auteur).toText(), "J. Doe");
    // The line break from the text box is stored as CRLF.
    EXPECT_EQ(g.value(rows::general::Comment1).toText(), "line 1\r\nline 2");
    EXPECT_EQ(g.value(rows::general::Echelle).toNumber(), 2);
    // The ticked Compatible box is stored as the text "europe1".
    EXPECT_EQ(g.value(rows::general::Compatible).toText(), "europe1");
    EXPECT_EQ(g.value(rows::general::Range).toText(), "50");
    EXPECT_EQ(g.distance(rows::general::Range).unit.toText(), "NM");

    const Object& r = s.record(Record::Reference);
    EXPECT_EQ(r.cell(rows::reference::Latitude, cols::latlon::Hemisphere).toText(), "S");
    EXPECT_EQ(r.cell(rows::reference::Latitude, cols::latlon::Degrees).toNumber(), 12);
    // Minutes with a fraction empty the seconds.
    EXPECT_EQ(r.cell(rows::reference::Latitude, cols::latlon::Minutes).toNumber(), 30.5);
    EXPECT_TRUE(r.cell(rows::reference::Latitude, cols::latlon::Seconds).isEmpty());
    EXPECT_TRUE(edit(d, "TextLatSec")->text().isEmpty());
    EXPECT_EQ(r.cell(rows::reference::Longitude, cols::latlon::Hemisphere).toText(), "E");
    EXPECT_EQ(r.cell(rows::reference::Longitude, cols::latlon::Minutes).toNumber(), 0);
    EXPECT_EQ(r.cell(rows::reference::Longitude, cols::latlon::Seconds).toNumber(), 15.5);

    const Object& sc = s.record(Record::Scene);
    EXPECT_EQ(sc.value(rows::scene::Nom).toText(), "My field");
    // 1500.7 ft is cut to "1500", the same rule as the range.
    EXPECT_EQ(sc.value(rows::scene::Altitude).toText(), "1500");
    EXPECT_EQ(sc.distance(rows::scene::Altitude).unit.toText(), "FT");
    EXPECT_EQ(sc.value(rows::scene::Cormag).toNumber(), -2.5);
    EXPECT_EQ(sc.cell(rows::scene::Paysage, cols::synthetic::Coverage).toNumber(), 0.5);
    // The reference values follow.
    UpdateDerivedValues(s);
    // UpdateDerivedValues rebuilt the reference from the records: 30.5 minutes with no seconds
    // give latSeconds of 0.5 × 60 = 30.
    EXPECT_EQ(s.reference.latHemisphere, "S");
    EXPECT_FLOAT_EQ(s.reference.latSeconds, 30.0f);
    EXPECT_FLOAT_EQ(s.scale, 2.0f);
}

TEST(GeneralDialog, SyntheticBlocksAndTypes)
{
    ScriptedPrompter prompter;
    frmSecGeneral d(Language::English, prompter, nullptr);
    Scenery s = newProject();
    d.load(s);
    // A new project starts with type code 80 and 3 blocks.
    EXPECT_EQ(d.typeLabel(), QStringLiteral("80 - farm.r8"));
    EXPECT_EQ(d.blocks(), 3);

    // "Non": no type, nothing to choose.
    click(d, "OptionPaysage_0");
    // OptionPaysage_0 is the choice without blocks; it clears the type and disables both the type
    // field and the chooser button.
    EXPECT_EQ(d.typeLabel(), QStringLiteral("none"));
    EXPECT_FALSE(edit(d, "TextType")->isEnabled());
    EXPECT_FALSE(field<QPushButton>(d, "CommandChoisir")->isEnabled());
    ASSERT_TRUE(d.check());
    d.store(s);
    EXPECT_EQ(s.record(Record::Scene).cell(rows::scene::Paysage, cols::synthetic::Texture).toText(), "NO");
    // Without blocks, the Texture cell holds "NO" and the Blocks cell is empty.
    EXPECT_TRUE(s.record(Record::Scene).cell(rows::scene::Paysage, cols::synthetic::Blocks).toText().empty());

    // Blocks again while the type says none: farm.
    click(d, "OptionPaysage_2");
    // Choosing blocks again while the type is none sets farm, code 80, and enables the chooser.
    EXPECT_EQ(d.typeLabel(), QStringLiteral("80 - farm.r8"));
    EXPECT_TRUE(field<QPushButton>(d, "CommandChoisir")->isEnabled());

    // The chooser's answer goes into the type field; its code is stored.
    d.setTypeChooser([](const QString& label) -> std::optional<QString> {
        EXPECT_EQ(label, QStringLiteral("80 - farm.r8"));
        return QStringLiteral("0000 - transparent");
    });
    // The chooser was replaced by a function, so no modal dialog opens; it receives the current
    // label and returns the new one, or nothing when cancelled.
    click(d, "CommandChoisir");
    EXPECT_EQ(d.typeLabel(), QStringLiteral("0000 - transparent"));
    ASSERT_TRUE(d.check());
    d.store(s);
    EXPECT_EQ(s.record(Record::Scene).cell(rows::scene::Paysage, cols::synthetic::Texture).toText(), "0000");
    // Only the label's leading code is stored, and the blocks come back as 3.
    EXPECT_EQ(s.record(Record::Scene).cell(rows::scene::Paysage, cols::synthetic::Blocks).toText(), "3");

    // A chooser that returns nothing leaves the label as it was.
    d.setTypeChooser([](const QString&) -> std::optional<QString> { return std::nullopt; });
    click(d, "CommandChoisir");
    EXPECT_EQ(d.typeLabel(), QStringLiteral("0000 - transparent"));

    // An unknown code shows " ? " and stays as it was.
    s.record(Record::Scene).cell(rows::scene::Paysage, cols::synthetic::Texture) = Cell("ZZ");
    // The record was given a code that has no label, to see how load() shows it.
    d.load(s);
    EXPECT_EQ(d.typeLabel(), QStringLiteral(" ? "));
    ASSERT_TRUE(d.check());
    d.store(s);
    // store() keeps the unknown code instead of replacing it.
    EXPECT_EQ(s.record(Record::Scene).cell(rows::scene::Paysage, cols::synthetic::Texture).toText(), "ZZ");

    // Labels and codes.
    EXPECT_EQ(syntheticTypeLabel(QStringLiteral("03"), Language::English), QStringLiteral("03- trop.r8"));
    EXPECT_EQ(syntheticTypeLabel(QStringLiteral("NO"), Language::French), QStringLiteral("aucun"));
    EXPECT_EQ(syntheticTypeCode(QStringLiteral("0A - swamp.r8")), QStringLiteral("0A"));
    // 21 codes, each with its own button in the chooser tested next.
    EXPECT_EQ(syntheticTypeCodes().size(), 21u);
}

TEST(GeneralDialog, ChooserOffersEveryCodeAndReturnsTheChosenLabel)
{
    ScriptedPrompter prompter;
    // frmSecPaysage is the type chooser; load() selects the button that matches the given label.
    frmSecPaysage c(Language::English, prompter, nullptr);
    c.load(QStringLiteral("84 - lake.r8"));
    EXPECT_EQ(c.chosenLabel(), QStringLiteral("84 - lake.r8"));
    // Buttons are named OptionType_ plus the code, so clicking 0B selects paris.r8.
    click(c, "OptionType_0B");
    EXPECT_EQ(c.chosenLabel(), QStringLiteral("0B - paris.r8"));
    for (const QString& code : syntheticTypeCodes()) {
        EXPECT_NE(c.findChild<QRadioButton*>(QStringLiteral("OptionType_") + code), nullptr) << code.toStdString();
    }
}

// ---- OK through the Sections menu: one step of the history ----

TEST(SectionDialogs, OkIsOneUndoStepAndTheCaptionFollowsTheName)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;
    w.FileOpenDirect(folder.writeProject(QStringLiteral("p/a.brv"), QStringLiteral("Before")));
    ASSERT_TRUE(w.projectOpen());
    // The project text before any change, used later to show that undo restores it exactly.
    const std::string before = fileText(w.scenery());
    const QString captionBefore = w.windowTitle();
    // The caption holds the scene name between " - " marks.
    EXPECT_TRUE(captionBefore.contains(QLatin1String(" - Before - ")));

    {
        AnswerDialogs answer([](QDialog& dlg) {
            setText(dlg, "TextNom", QStringLiteral("After"));
            setText(dlg, "TextEchelle", QStringLiteral("2"));
        });
        w.menus().sectionsChoix[0]->trigger();
        EXPECT_EQ(answer.shown, 1);
    }
    // One OK adds a single undo step, however many fields changed.
    EXPECT_EQ(w.document().undoStack().count(), 1);
    EXPECT_TRUE(w.document().isModified());
    EXPECT_NE(fileText(w.scenery()), before);
    // The caption follows the new name at once: project path, scene name, then the program's
    // title.
    EXPECT_EQ(w.windowTitle(), folder.file(QStringLiteral("p/a.brv")) + QStringLiteral(" - After - Brenvik v2.10"));
    // The derived scale follows the stored 2 as part of the same step.
    EXPECT_FLOAT_EQ(w.scenery().scale, 2.0f);

    w.document().undoStack().undo();
    EXPECT_EQ(fileText(w.scenery()), before);
    // Undoing back to the saved state also clears the modified flag.
    EXPECT_FALSE(w.document().isModified());
    EXPECT_EQ(w.windowTitle(), captionBefore);
    EXPECT_FLOAT_EQ(w.scenery().scale, 1.0f);
    w.document().undoStack().redo();
    EXPECT_TRUE(w.windowTitle().contains(QLatin1String(" - After - ")));

    // OK without a change and Cancel leave no step.
    w.document().undoStack().undo();
    // Opens entries 0 to 2, general, includes and exclusion, and accepts each without a change;
    // none of them may add a step.
    for (int entry : {0, 1, 2}) {
        AnswerDialogs answer({});
        w.menus().sectionsChoix[static_cast<std::size_t>(entry)]->trigger();
        EXPECT_EQ(answer.shown, 1);
    }
    {
        // The false argument closes the dialog without OK, so the typed name must be dropped and
        // no step added.
        AnswerDialogs answer([](QDialog& dlg) { setText(dlg, "TextNom", QStringLiteral("Dropped")); }, false);
        w.menus().sectionsChoix[0]->trigger();
    }
    EXPECT_EQ(fileText(w.scenery()), before);
    // Index 0 after the redone step is undone again: back at the clean state.
    EXPECT_EQ(w.document().undoStack().index(), 0);
    EXPECT_FALSE(w.document().isModified());
}

TEST(SectionDialogs, ExclusionAndIncludesAreOneStepEach)
{
    TestFolder folder;
    // The macro must exist in the project folder for the includes check to accept it.
    folder.write(QStringLiteral("p/lamp1.api"), "; macro\r\n");
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;
    w.FileOpenDirect(folder.writeProject(QStringLiteral("p/a.brv"), QStringLiteral("S")));
    ASSERT_TRUE(w.projectOpen());
    const std::string before = fileText(w.scenery());
    {
        AnswerDialogs answer([](QDialog& dlg) {
            field<QCheckBox>(dlg, "CheckExclusion")->setChecked(true);
            setText(dlg, "TextLongueur", QStringLiteral("2"));
            choose(dlg, "ComboLongueur", QStringLiteral("KM"));
            setText(dlg, "TextLargeur", QStringLiteral("500"));
            field<QCheckBox>(dlg, "CheckNdb")->setChecked(true);
        });
        w.menus().sectionsChoix[2]->trigger();
    }
    {
        AnswerDialogs answer([](QDialog& dlg) {
            // The blank in "lamp 1.api" is dropped, which gives the existing lamp1.api.
            setText(dlg, "TextFichier_0", QStringLiteral("lamp 1.api"));
            setText(dlg, "TextParam_0", QStringLiteral("a1 05"));
        });
        w.menus().sectionsChoix[1]->trigger();
    }
    EXPECT_EQ(w.document().undoStack().count(), 2);
    const Object& scene = w.scenery().record(Record::Scene);
    EXPECT_EQ(scene.cell(rows::scene::Exclusion, cols::exclusion::Length).toNumber(), 2);
    EXPECT_EQ(scene.distance(rows::scene::Exclusion).unit.toText(), "KM");
    // Only the NDB box is ticked, which gives mask 4.
    EXPECT_EQ(scene.cell(rows::scene::Exclusion, cols::exclusion::Mask).toNumber(), 4);
    ASSERT_EQ(w.scenery().includes().size(), 1u);
    EXPECT_TRUE(w.scenery().exists(Record::Inclure));
    // The includes step is undone first because it was the later one.
    w.document().undoStack().undo();
    EXPECT_TRUE(w.scenery().includes().empty());
    EXPECT_FALSE(w.scenery().exists(Record::Inclure));
    w.document().undoStack().undo();
    EXPECT_EQ(fileText(w.scenery()), before);
}

// ---- exclusion ----

struct ExclusionCase {
    // One case: the value typed, its unit, and whether check() accepts it.
    const char* length;
    const char* unit;
    bool accepted;
};

class ExclusionChecks : public ::testing::TestWithParam<ExclusionCase> {};

TEST_P(ExclusionChecks, LengthAndWidthFrom100MetresTo255Kilometres)
{
    const ExclusionCase& c = GetParam();
    // Each case is tried on the length and then on the width, each with a fresh dialog.
    for (const char* which : {"Longueur", "Largeur"}) {
        ScriptedPrompter prompter;
        frmSecEx d(Language::English, prompter, nullptr);
        Scenery s = newProject();
        d.load(s);
        d.show();
        field<QCheckBox>(d, "CheckExclusion")->setChecked(true);
        // Both fields start at a valid 1000, so the field under test is the only one that can
        // fail.
        setText(d, "TextLongueur", QStringLiteral("1000"));
        setText(d, "TextLargeur", QStringLiteral("1000"));
        // Field and list names are built from the suffix, for example TextLargeur and
        // ComboLargeur.
        const QByteArray text = QByteArray("Text") + which;
        const QByteArray combo = QByteArray("Combo") + which;
        setText(d, text.constData(), QString::fromLatin1(c.length));
        choose(d, combo.constData(), QString::fromLatin1(c.unit));
        EXPECT_EQ(d.check(), c.accepted) << which << " " << c.length << " " << c.unit;
        if (!c.accepted) {
            EXPECT_EQ(lastMessage(prompter), QString::fromLatin1(which) == QLatin1String("Longueur")
                                                 ? QStringLiteral("Length must be numeric, greater or equal than 100 m and less than 255 km.")
                                                 : QStringLiteral("Width must be numeric, greater or equal than 100 m and less than 255 km."));
            EXPECT_EQ(d.focusWidget(), edit(d, text.constData()));
        }
    }
}

// Limits apply after converting to metres: 328 ft is 99.97 m and fails, 329 ft is 100.28 m and
// passes; 137 NM is 253.7 km and passes, 138 NM is 255.6 km and fails; 255 km itself passes and
// 256 km does not.
const ExclusionCase kExclusionCases[] = {
    {"99", "M", false},   {"100", "M", true}, {"255", "KM", true}, {"256", "KM", false},
    {"", "M", false},     {"x", "M", false},  {"328", "FT", false}, {"329", "FT", true},
    {"137", "NM", true},  {"138", "NM", false},
};

INSTANTIATE_TEST_SUITE_P(Boundaries, ExclusionChecks, ::testing::ValuesIn(kExclusionCases));

TEST(ExclusionDialog, StoresTheMaskAndEmptiesTheRowWhenOff)
{
    ScriptedPrompter prompter;
    frmSecEx d(Language::French, prompter, nullptr);
    Scenery s = newProject();
    d.load(s);
    // Off: the check alone asks nothing.
    EXPECT_FALSE(edit(d, "TextLongueur")->isEnabled());
    // With exclusion off, the fields are disabled and check() does not look at them.
    EXPECT_TRUE(d.check());
    field<QCheckBox>(d, "CheckExclusion")->setChecked(true);
    EXPECT_TRUE(edit(d, "TextLongueur")->isEnabled());
    setText(d, "TextLongueur", QStringLiteral("99"));
    setText(d, "TextLargeur", QStringLiteral("500"));
    EXPECT_FALSE(d.check());
    EXPECT_EQ(lastMessage(prompter), QStringLiteral("La longueur doit \u00eatre num\u00e9rique et comprise entre 100 m et 255 km."));
    // "1,5" is read as a number only under the French locale that is set around check() below.
    setText(d, "TextLongueur", QStringLiteral("1,5"));
    choose(d, "ComboLongueur", QStringLiteral("NM"));
    choose(d, "ComboLargeur", QStringLiteral("FT"));
    for (const char* b : {"CheckVisuel", "CheckVorIls", "CheckNdb", "CheckAtis"}) {
        field<QCheckBox>(d, b)->setChecked(true);
    }
    {
        LocaleScope french(QLocale(QLocale::French, QLocale::France));
        ASSERT_TRUE(d.check()) << lastMessage(prompter).toStdString();
    }
    d.store(s);
    const Object& scene = s.record(Record::Scene);
    EXPECT_EQ(scene.cell(rows::scene::Exclusion, cols::exclusion::Length).toNumber(), 1.5);
    EXPECT_EQ(scene.distance(rows::scene::Exclusion).unit.toText(), "NM");
    EXPECT_EQ(scene.cell(rows::scene::Exclusion, cols::exclusion::Width).toNumber(), 500);
    EXPECT_EQ(scene.distance(rows::scene::Exclusion, cols::exclusion::Width).unit.toText(), "FT");
    // All four boxes ticked give 15, while NDB alone gave 4 in the test above.
    EXPECT_EQ(scene.cell(rows::scene::Exclusion, cols::exclusion::Mask).toNumber(), 15);

    d.load(s);
    EXPECT_TRUE(field<QCheckBox>(d, "CheckAtis")->isChecked());
    // Turning exclusion off and storing empties every column of the row from Length to Last.
    field<QCheckBox>(d, "CheckExclusion")->setChecked(false);
    ASSERT_TRUE(d.check());
    d.store(s);
    for (int c = cols::exclusion::Length; c <= cols::exclusion::Last; ++c) {
        EXPECT_TRUE(scene.cell(rows::scene::Exclusion, c).toText().empty()) << c;
    }
}

// ---- includes ----

TEST(IncludesDialog, NamesMustBeFilesOfTheProjectFolderAndLoseTheirSpaces)
{
    TestFolder folder;
    // Files of the project folder p; Lamp1.API is written in capitals on purpose, to test matching
    // in another case.
    folder.write(QStringLiteral("p/extra.mrv"), "; source\r\n");
    folder.write(QStringLiteral("p/Lamp1.API"), "; macro\r\n");
    folder.write(QStringLiteral("p/windsk.api"), "; macro\r\n");
    const QString project = folder.file(QStringLiteral("p"));
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    frmSecIn d(Language::English, prompter, nullptr, launcher, project);
    Scenery s = newProject();
    d.load(s);
    d.show();

    // The missing-file message names the file and the project folder in native separators.
    setText(d, "TextOavi", QStringLiteral("missing.mrv"));
    EXPECT_FALSE(d.check());
    EXPECT_EQ(lastMessage(prompter),
              QStringLiteral("missing.mrv : this file is missing in the ") + QDir::toNativeSeparators(project) +
                  QStringLiteral(" folder."));
    EXPECT_EQ(d.focusWidget(), edit(d, "TextOavi"));

    setText(d, "TextOavi", QStringLiteral("ex tra.mrv"));
    // Names match in any case: lamp1.api finds Lamp1.API, and the name is stored as typed.
    setText(d, "TextFichier_2", QStringLiteral("lamp1.api"));  // another case: the same file
    setText(d, "TextParam_2", QStringLiteral("a1   05"));
    // Parameters on a line without a file name are dropped.
    setText(d, "TextParam_4", QStringLiteral("parameters without a file"));
    // Leading, trailing and inner blanks all go, so this is stored as windsk.api.
    setText(d, "TextFichier_7", QStringLiteral(" wind sk.api "));
    setText(d, "TextFichier_9", QStringLiteral("nope.api"));
    EXPECT_FALSE(d.check());
    EXPECT_EQ(d.focusWidget(), edit(d, "TextFichier_9"));
    setText(d, "TextFichier_9", QString());
    ASSERT_TRUE(d.check()) << lastMessage(prompter).toStdString();
    d.store(s);

    // The OAVI name loses its blank too.
    EXPECT_EQ(s.record(Record::Inclure).value(rows::inclure::Oavi).toText(), "extra.mrv");
    ASSERT_EQ(s.includes().size(), 2u);
    EXPECT_EQ(s.includes()[0].file.toText(), "lamp1.api");
    EXPECT_EQ(s.includes()[0].params.toText(), "a1   05");
    EXPECT_EQ(s.includes()[1].file.toText(), "windsk.api");
    EXPECT_EQ(s.record(Record::Inclure).value(rows::inclure::Max).toNumber(), 2);
    EXPECT_TRUE(s.exists(Record::Inclure));

    // Shown again: the parameters four blanks apart, the lines packed.
    s.includes()[0].params = Cell("a1   05   ");
    // Trailing blanks are added to see how load() formats the parameters.
    d.load(s);
    EXPECT_EQ(edit(d, "TextParam_0")->text(), QStringLiteral("a1    05"));
    EXPECT_EQ(edit(d, "TextFichier_1")->text(), QStringLiteral("windsk.api"));
    // Left as shown, the stored parameters stay as they were.
    ASSERT_TRUE(d.check());
    Scenery again = s;
    d.store(again);
    // store() keeps the stored text because the shown one was not edited.
    EXPECT_EQ(again.includes()[0].params.toText(), "a1   05   ");

    // Nothing given: the record goes.
    for (int i = 0; i < frmSecIn::kLines; ++i) {
        // kLines is the number of include lines the dialog holds.
        d.fileField(i)->clear();
    }
    d.oaviField()->clear();
    ASSERT_TRUE(d.check());
    d.store(s);
    EXPECT_FALSE(s.exists(Record::Inclure));
    EXPECT_TRUE(s.includes().empty());
    // With the record gone, Max reads 0.
    EXPECT_EQ(s.record(Record::Inclure).value(rows::inclure::Max).toNumber(), 0);
}

TEST(IncludesDialog, EditOpensTheFileInTheEditorAndWaits)
{
    TestFolder folder;
    folder.write(QStringLiteral("p/a b.api"), "");
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    frmSecIn d(Language::French, prompter, nullptr, launcher, folder.file(QStringLiteral("p")));
    Scenery s = newProject();
    d.load(s);
    // With an empty name, the button starts nothing.
    click(d, "CommandEdit_0");  // no name: nothing
    EXPECT_TRUE(launcher.waited.empty());
    setText(d, "TextFichier_0", QStringLiteral("my file.api"));
    click(d, "CommandEdit_0");
    // runAndWait was used, so the dialog waits for the editor to close.
    ASSERT_EQ(launcher.waited.size(), 1u);
    EXPECT_TRUE(launcher.detached.empty());
    // The file is one argument, without the blanks the project drops.
    EXPECT_EQ(launcher.waited[0].args.back(),
              QDir::toNativeSeparators(folder.file(QStringLiteral("p/myfile.api"))));
    // The button's text follows the dialog's French language.
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("CommandEdit_0"))->text(), QStringLiteral("&Editer"));
}

// ---- distribution ----

TEST(Distribution, ListsTheBglFilesAndTheTexturesInUse)
{
    Catalogue catalogue;
    std::string why;
    // The catalogue is read from the program's resource file; why receives the reason if reading
    // fails.
    ASSERT_TRUE(catalogue.BuildCatalogueFromFile(BRENVIK_PROGRAM_DIR "/resource/objects.dat", Language::English, &why))
        << why;
    // A catalogue macro with textures.
    int withTextures = -1;
    // Rows before kShapeRows are skipped; the first later row with at least two texture numbers is
    // used.
    for (int r = Catalogue::kShapeRows; r < catalogue.rowCount(); ++r) {
        if (catalogue.row(r).textureNumbers().size() >= 2) {
            withTextures = r;
            break;
        }
    }
    ASSERT_GE(withTextures, 0);
    const CatalogueRow& row = catalogue.row(withTextures);

    Scenery s = newProject();
    // Adds a road with the given day colour, width and type.
    auto road = [&s](const char* colour, int width, const char* type) {
        const int n = s.addInstance(Kind::Route);
        Object& r = s.object(Kind::Route, n);
        r.cell(rows::route::Couleur, cols::colours::Day) = Cell(colour);
        r.value(rows::route::Largeur) = Cell(width);
        r.value(rows::route::Type) = Cell(type);
    };
    road("", 0, "ROUTE");       // a line: no texture
    road("0F", 10, "ROUTE");    // coloured: no texture
    road("", 10, "FLEUVE");
    auto polygon = [&s](const char* texture) {
        const int n = s.addInstance(Kind::Polygone);
        s.object(Kind::Polygone, n).cell(rows::polygone::Texture, cols::texture::File) = Cell(texture);
    };
    polygon("gazon.r8");
    // An empty texture name is not listed.
    polygon("");
    // The same file in capitals is listed only once, because names are compared without regard to
    // case.
    polygon("GAZON.R8");
    polygon("beton.r8");
    auto object = [&s](const std::string& type) {
        const int n = s.addInstance(Kind::Poly3d);
        s.object(Kind::Poly3d, n).cell(rows::poly3d::Type, cols::objectType::Name) = Cell(type);
    };
    // The same catalogue object placed twice still lists its textures once.
    object(row.key);
    object(row.key);

    const QString title = QStringLiteral("airfield.brv");
    // Expected order: header, BGL, river texture, polygon textures in first-use order, then the
    // textures of 3D objects.
    QStringList expected = {
        QStringLiteral(" Files to be distributed :"),
        QStringLiteral("   Bgl                  : airfield.bgl"),
        QStringLiteral("   Texture (rivers)     : brnvk002.oav"),
        QStringLiteral("   Texture (polygones)  : gazon.r8"),
        QStringLiteral("   Texture (polygones)  : beton.r8"),
    };
    QStringList objectTextures;
    // The expected 3D textures are the row's texture files in order, each listed once without
    // regard to case.
    for (int n : row.textureNumbers()) {
        const QString file = QString::fromStdString(catalogue.texture(n));
        if (!objectTextures.contains(file, Qt::CaseInsensitive)) {
            objectTextures << file;
            expected << QStringLiteral("   Texture (3D objects) : ") + file;
        }
    }
    EXPECT_EQ(distributionList(s, &catalogue, title, Language::English), expected);

    // A night road, the exclusion and an own macro.
    road("", 12, "ROUTENUIT");
    object("@c:\\macros\\tower.api");
    // An exclusion length of 1000 adds the exclude BGL right after the main one.
    s.record(Record::Scene).cell(rows::scene::Exclusion, cols::exclusion::Length) = Cell(1000);
    const QStringList en = distributionList(s, &catalogue, title, Language::English);
    // The exclude name is built from the title: "airfield.brv" gives "airf_exc.bgl", and "a.brv"
    // gives "a_exc.bgl".
    EXPECT_EQ(en[2], QStringLiteral("   Bgl (exclude)        : airf_exc.bgl"));
    // The night road brings in the road texture, which is listed before the river texture.
    EXPECT_EQ(en[3], QStringLiteral("   Texture (roads)      : brnvk001.oav"));
    // The own macro, named by a path after @, adds two closing lines after the textures of the 3D
    // objects.
    EXPECT_EQ(en[en.size() - 2], QStringLiteral("   Texture (3D objects) : other files used in"));
    EXPECT_EQ(en.back(), QStringLiteral("                          your own macros"));

    // French labels are translated and their column is one character narrower.
    const QStringList fr = distributionList(s, &catalogue, QStringLiteral("a.brv"), Language::French);
    EXPECT_EQ(fr[0], QStringLiteral(" Fichiers \u00e0 distribuer :"));
    EXPECT_EQ(fr[1], QStringLiteral("   Bgl                 : a.bgl"));
    EXPECT_EQ(fr[2], QStringLiteral("   Bgl (exclusion)     : a_exc.bgl"));
    EXPECT_EQ(fr[3], QStringLiteral("   Texture (routes)    : brnvk001.oav"));
    EXPECT_EQ(fr[4], QStringLiteral("   Texture (fleuves)   : brnvk002.oav"));
    EXPECT_EQ(fr.back(), QStringLiteral("                         dans vos macros personnelles"));

    ScriptedPrompter prompter;
    frmSecDi d(Language::English, prompter, nullptr);
    // The dialog shows exactly the lines that distributionList builds.
    d.load(s, &catalogue, title);
    EXPECT_EQ(d.lines(), en);
}

}  // namespace
}  // namespace brv::test
