// The runway dialogs without a main window: what each loads from the
// runway's rows, every check in its order with its message (English and
// French), its boundaries and the field it focuses, and what OK stores.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "editors/runway_dialogs.h"
#include "editors/runway_editor.h"
#include "model/defaults.h"
#include "model/rows.h"
#include "platform/help.h"
#include "platform/scripted_prompter.h"
#include "kit/colour_chooser.h"
#include "support/project_fixture.h"

namespace brv::test {
namespace {

namespace piste = rows::piste;

// A model with one new runway (creation defaults), and what the dialogs
// need around it.
struct Runway {
    // Builds a new project in the given language and creates `count` runways in it. rwy(n) and
    // context(n) address them by a number starting at 1, so the default count of 1 leaves only
    // runway 1, and a test that needs runway 2 passes a count of 2. Each case builds its own
    // Runway, so no check or store from one case leaks into the next.
    explicit Runway(Language l = Language::English, int count = 1) : language(l)
    {
        s = newProject(l);
        for (int i = 0; i < count; ++i) {
            CreateObject(s, Kind::Piste, 100 * i, 0);
        }
    }
    // Hands the dialogs pointers into this fixture, so the messages they show, the help topics
    // they open and the colour codes they ask for all land in members the test reads back. The
    // lambda captures `this`, so a context must not outlive its Runway. The chooser records each
    // code it is asked with and replies `answer`; with the default "2B", a clicked colour box ends
    // up holding "2B".
    RunwayContext context(int n = 1)
    {
        RunwayContext c;
        c.language = language;
        c.prompter = &prompter;
        c.help = &help;
        c.scenery = &s;
        c.runway = n;
        c.chooseColour = [this](QWidget*, const QString& code) {
            asked.push_back(code);
            return answer;
        };
        return c;
    }
    // Runway numbers start at 1, as in context(). cell and value below go through this and return
    // the stored text, so tests compare against strings such as "25001", not numbers.
    Object& rwy(int n = 1) { return s.object(Kind::Piste, n); }
    std::string cell(int row, int col, int n = 1) { return rwy(n).cell(row, col).toText(); }
    std::string value(int row, int n = 1) { return rwy(n).value(row).toText(); }
    // The unit text of the distance whose value is in column `col`.
    std::string unit(int row, int col = cols::Value, int n = 1) { return rwy(n).distance(row, col).unit.toText(); }
    // The messages shown so far; clears them.
    std::vector<QString> messages()
    {
        // The list is copied before the prompter is cleared, so each call returns only what was
        // shown since the previous call. Tests call it once per case and can then count exactly
        // one message.
        std::vector<QString> m = prompter.messages();
        prompter.clear();
        return m;
    }

    Language language;
    Scenery s;
    ScriptedPrompter prompter;
    RecordingHelp help;
    std::vector<QString> asked;
    // The chooser's reply; a test can change it before clicking a colour box.
    QString answer = QStringLiteral("2B");
};

// The French locale for the test's duration: numbers are typed with ",".
// The locale in force before is put back, whatever it was.
struct FrenchNumbers {
    // QLocale::setDefault only affects QLocale objects built afterwards, so this object must exist
    // before the dialog whose fields it should govern. The destructor also runs when an ASSERT
    // returns early from the test, so the saved locale is back in force before the next test.
    FrenchNumbers() : saved(QLocale()) { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    ~FrenchNumbers() { QLocale::setDefault(saved); }
    QLocale saved;
};

template <class T>
T* child(QWidget& d, const char* name)
{
    // Looks the widget up by object name among all descendants. A missing name is recorded as a
    // non-fatal failure tagged with that name, and the pointer found is returned as it is.
    T* w = d.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QLineEdit* field(QWidget& d, const char* name) { return child<QLineEdit>(d, name); }
QComboBox* combo(QWidget& d, const char* name) { return child<QComboBox>(d, name); }
QCheckBox* box(QWidget& d, const char* name) { return child<QCheckBox>(d, name); }

// Passed straight to the sub-dialogs that are built outside frmPis, so their end labels read 09
// and 27 without going through the runway number field.
const RunwayEnds kEnds09{QStringLiteral("09"), QStringLiteral("27")};

// Picks the expected text by language. Both literals are decoded as UTF-8, so accented French
// compares equal to the dialog's QString.
QString en(Language l, const char* e, const char* f) { return QString::fromUtf8(l == Language::French ? f : e); }

// ---------------------------------------------------------------- frmPis

TEST(RunwayDialog, LoadsTheRunwayRows)
{
    Runway r;
    Object& o = r.rwy();
    o.value(piste::Longueur) = 16000.0;
    o.distance(piste::Longueur).unit = "FT";
    o.value(piste::Largeur) = 45.0;
    o.distance(piste::Largeur).unit = "M";
    o.value(piste::Cap) = 123.0;
    o.cell(piste::Id, cols::runwayId::Number) = "9";
    o.cell(piste::Id, cols::runwayId::Letter) = "L";
    o.value(piste::Surface) = "GOUDRON";
    o.cell(piste::Type, cols::runwayType::Markings) = "1101100";
    o.cell(piste::Type, cols::runwayType::Lights) = 3.0;
    o.value(piste::Comment) = "Main runway\rboth ends";
    // frmPis reads the rows in its constructor, which is why every cell is set before this line.
    // The title has two spaces before the runway number. The number cell "9" is shown padded as
    // "09", the letter "L" as the entry Left, and "GOUDRON" as Asphalt.
    frmPis d(r.context());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Runway  1"));
    EXPECT_EQ(field(d, "TextLongueur")->text(), QStringLiteral("16000"));
    EXPECT_EQ(combo(d, "ComboLongueur")->currentText(), QStringLiteral("Feet"));
    EXPECT_EQ(field(d, "TextLargeur")->text(), QStringLiteral("45"));
    EXPECT_EQ(combo(d, "ComboLargeur")->currentText(), QStringLiteral("Meters"));
    EXPECT_EQ(field(d, "TextOrientation")->text(), QStringLiteral("123"));
    EXPECT_EQ(field(d, "TextId1")->text(), QStringLiteral("09"));
    EXPECT_EQ(combo(d, "ComboId2")->currentText(), QStringLiteral("Left"));
    EXPECT_EQ(combo(d, "ComboSurface")->currentText(), QStringLiteral("Asphalt"));
    // Lights code 3 is shown as high intensity border lines (entry 2).
    EXPECT_EQ(combo(d, "ComboType2")->currentIndex(), 2);
    // 150 m and 300 m both set: the 300 m one is cleared.
    const bool expected[7] = {true, true, false, false, true, false, false};
    // The boxes are named CheckType1(0) to CheckType1(6). The char pointer from toLatin1() stays
    // valid until the end of this statement, which is long enough for the lookup. Box i follows
    // character i of the markings cell: "1101100" would tick 0, 1, 3 and 4. Boxes 0 and 3 cannot
    // both be ticked, so box 3 is dropped.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(box(d, QStringLiteral("CheckType1(%1)").arg(i).toLatin1().constData())->isChecked(), expected[i]) << i;
    }
    // The comment keeps its line break and is not cut.
    EXPECT_EQ(field(d, "TextComment")->text(), QStringLiteral("Main runway\rboth ends"));
}

TEST(RunwayDialog, LightListEntriesFollowTheStoredCode)
{
    // The table pins the load mapping. Codes 0, 1 and 2 give the entry of the same number, and 3
    // also gives entry 2. Code 4 gives entry 3, 5 gives entry 4, 7 gives entry 5, and 6 and 9 fall
    // back to entry 0. Storing entry 2 writes "2" (see LightAndSurfaceEntriesStoreTheirCodes), so
    // a runway loaded with code 3 is saved with code 2.
    const struct {
        double code;
        int entry;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 4}, {6, 0}, {7, 5}, {9, 0}};
    for (const auto& c : cases) {
        Runway r;
        r.rwy().cell(piste::Type, cols::runwayType::Lights) = c.code;
        frmPis d(r.context());
        EXPECT_EQ(combo(d, "ComboType2")->currentIndex(), c.entry) << c.code;
    }
}

TEST(RunwayDialog, FrenchTextsAndThePlaneButtonOfRunwayOneOnly)
{
    // Two runways in one project give both a first and a second runway. The French context changes
    // every label, titles included ("Piste  1", "Piste  2"). The sub-button captions carry & marks
    // for keyboard mnemonics and are compared with those marks in place.
    Runway r(Language::French, 2);
    frmPis first(r.context(1));
    EXPECT_EQ(first.windowTitle(), QStringLiteral("Piste  1"));
    EXPECT_EQ(combo(first, "ComboSurface")->itemText(0), QStringLiteral("Béton"));
    EXPECT_EQ(combo(first, "ComboType2")->itemText(4), QStringLiteral("Ligne centrale et côtés, basse int"));
    EXPECT_EQ(box(first, "CheckType1(3)")->text(), QStringLiteral("Marques de distance tous les 300 m."));
    const char* subs[] = {"&Seuil", "&Approche", "&ILS", "O&m/Mm/Im", "&VASI", "&PAPI", "&T-VASI", "&Avion"};
    for (int i = 0; i < frmPis::kSubCount; ++i) {
        EXPECT_EQ(first.subButton(static_cast<frmPis::Sub>(i))->text(), QString::fromUtf8(subs[i]));
    }
    // isVisibleTo is used because the dialog is never shown; it tells whether the button would be
    // visible once its parent is. The Plane button is visible for runway 1 only, while the others,
    // such as T-VASI, stay on runway 2.
    EXPECT_TRUE(first.subButton(frmPis::Sub::Plane)->isVisibleTo(&first));
    frmPis second(r.context(2));
    EXPECT_EQ(second.windowTitle(), QStringLiteral("Piste  2"));
    EXPECT_FALSE(second.subButton(frmPis::Sub::Plane)->isVisibleTo(&second));
    EXPECT_TRUE(second.subButton(frmPis::Sub::Tvasi)->isVisibleTo(&second));
}

TEST(RunwayDialog, EndNumbersFollowTheRunwayNumberField)
{
    // The far end is the start plus 18, wrapped past 36, and both are padded to two digits. So 9
    // gives 09 and 27, and 18 gives 36. For 36, 36 + 18 = 54 and 54 − 36 = 18. Typed 1 gives 01
    // and 19. Text that is not a number counts as 0, giving 00 and 18.
    const struct {
        const char* typed;
        const char* start;
        const char* far;
    } cases[] = {{"9", "09", "27"}, {"18", "18", "36"}, {"36", "36", "18"}, {"1", "01", "19"}, {"x", "00", "18"}};
    for (const auto& c : cases) {
        Runway r;
        frmPis d(r.context());
        field(d, "TextId1")->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(d.ends().start, QString::fromLatin1(c.start)) << c.typed;
        EXPECT_EQ(d.ends().far, QString::fromLatin1(c.far)) << c.typed;
        // The sub-dialog takes its ends from what is typed in the number field, not from the
        // stored cell. A number changed but not yet saved therefore already names the thresholds.
        // makeSubDialog hands back a new dialog, which the unique_ptr here owns and deletes.
        std::unique_ptr<RunwaySubDialog> se(d.makeSubDialog(frmPis::Sub::Threshold));
        EXPECT_EQ(box(*se, "CheckSeuilDebut")->text(), QStringLiteral("Rwy %1 :").arg(QLatin1String(c.start)));
        EXPECT_EQ(box(*se, "CheckSeuilFin")->text(), QStringLiteral("Rwy %1 :").arg(QLatin1String(c.far)));
    }
    Runway fr(Language::French);
    frmPis d(fr.context());
    std::unique_ptr<RunwaySubDialog> si(d.makeSubDialog(frmPis::Sub::Approach));
    // The approach dialog labels its far-end row with the far number, in French "Piste 27 :".
    EXPECT_EQ(child<QLabel>(*si, "LabelPisteFin")->text(), QStringLiteral("Piste 27 :"));
}

TEST(RunwayDialog, DistanceMarkerOptionsExcludeEachOther)
{
    Runway r;
    frmPis d(r.context());
    QCheckBox* m150 = box(d, "CheckType1(0)");
    QCheckBox* m300 = box(d, "CheckType1(3)");
    // Ticking the 300 m box while the 150 m one is ticked unticks the 150 m one. Clicking 150 m
    // back unticks 300 m. Whichever box was set last is the one kept.
    m150->setChecked(true);
    m300->setChecked(true);
    EXPECT_FALSE(m150->isChecked());
    m150->click();
    EXPECT_TRUE(m150->isChecked());
    EXPECT_FALSE(m300->isChecked());
}

TEST(RunwayDialog, CancelIsTheDefaultButtonUntilATextChanges)
{
    Runway r;
    frmPis d(r.context());
    // Until something is typed, pressing Enter would press Cancel.
    EXPECT_TRUE(d.cancelButton()->isDefault());
    EXPECT_FALSE(d.okButton()->isDefault());
    // Lists and boxes do not change it.
    combo(d, "ComboSurface")->setCurrentIndex(2);
    box(d, "CheckType1(1)")->click();
    EXPECT_TRUE(d.cancelButton()->isDefault());
    // Only a key typed into a text field moves the default to OK. Cancel stops being the default
    // at the same time.
    QTest::keyClick(field(d, "TextComment"), Qt::Key_A);
    EXPECT_TRUE(d.okButton()->isDefault());
    EXPECT_FALSE(d.cancelButton()->isDefault());
}

// One check case of frmPis: the fields typed, and the field that fails
// (nullptr when every check passes).
struct PisCase {
    // Units are combo entries. For both length and width, entry 1 is feet, as the metre figures
    // noted beside the check cases show.
    const char* length;
    int lengthUnit;
    const char* width;
    int widthUnit;
    const char* heading;
    const char* id;
    const char* failing;
};

// Any field name other than the three tested here gets the runway number message, which is how
// TextId1 is covered.
const char* pisMessage(Language l, const std::string& field)
{
    const bool fr = l == Language::French;
    if (field == "TextLongueur")
        return fr ? "La longueur doit être numérique et comprise entre 5 et 7620 mètres (limites FS)."
                  : "Length must be numeric, greater than 5 and less than 7620 meters (FS limits).";
    if (field == "TextLargeur")
        return fr ? "La largeur doit être numérique et comprise entre 5 et 175 mètres (limites FS)."
                  : "Width must be numeric, greater than 5 and less than 175 meters (FS limits).";
    if (field == "TextOrientation")
        return fr ? "L'orientation doit être numérique et comprise entre 0 et 359 degrès."
                  : "Heading must be numeric, greater or equal than zero and less than 360 degrees.";
    return fr ? "Le numéro de piste doit être numérique et compris entre 01 et 36."
              : "Runway ID must be numeric, greater or equal than 01 and less or equal than 36.";
}

// Runs the same table once in English and once in French. Only the expected message text differs
// between the two runs.
class RunwayDialogChecks : public ::testing::TestWithParam<Language> {};

TEST_P(RunwayDialogChecks, FirstFailureInOrderWithItsMessageAndFocus)
{
    // Lower bounds are inclusive: a length of 5 and a width of 5 pass while 4 fails, even though
    // the message says "greater than 5". Feet are turned into metres before the test. 25001 ft ×
    // 0.3048 = 7620.3 m, whose whole metres, 7620, are within the bound. 25004 ft is 7621.2 m and
    // fails. Width 577 ft is 175.9 m and passes; 578 ft is 176.2 m and fails.
    const PisCase cases[] = {
        {"16000", 1, "45", 0, "90", "9", nullptr},     // 4876 m
        {"25001", 1, "45", 0, "90", "9", nullptr},     // 7620.3 m, whole metres 7620
        {"7620", 0, "45", 0, "90", "9", nullptr},
        {"5", 0, "5", 0, "0", "1", nullptr},
        {"7621", 0, "45", 0, "90", "9", "TextLongueur"},
        {"4", 0, "45", 0, "90", "9", "TextLongueur"},
        {"25004", 1, "45", 0, "90", "9", "TextLongueur"},  // 7621.2 m
        {"", 0, "45", 0, "90", "9", "TextLongueur"},
        {"1e", 0, "45", 0, "90", "9", "TextLongueur"},
        // Length first, whatever else fails.
        {"4", 0, "4", 0, "400", "40", "TextLongueur"},
        {"1000", 0, "175", 0, "90", "9", nullptr},
        {"1000", 0, "176", 0, "90", "9", "TextLargeur"},
        {"1000", 0, "4.9", 0, "90", "9", "TextLargeur"},
        {"1000", 0, "577", 1, "90", "9", nullptr},  // 175.9 m, whole 175
        {"1000", 0, "578", 1, "90", "9", "TextLargeur"},
        {"1000", 0, "x", 0, "400", "40", "TextLargeur"},
        {"1000", 0, "45", 0, "359", "9", nullptr},
        {"1000", 0, "45", 0, "359.6", "9", "TextOrientation"},
        {"1000", 0, "45", 0, "-1", "9", "TextOrientation"},
        {"1000", 0, "45", 0, "", "9", "TextOrientation"},
        {"1000", 0, "45", 0, "90", "0", "TextId1"},
        {"1000", 0, "45", 0, "90", "37", "TextId1"},
        {"1000", 0, "45", 0, "90", "36", nullptr},
        {"1000", 0, "45", 0, "90", "", "TextId1"},
    };
    // The heading is tested as typed: 359 passes and 359.6 fails, and empty or negative text
    // fails. The runway number must be 1 to 36, so 0, 37 and empty fail. The rows marked for order
    // show length checked before width, and width before heading and number.
    const Language l = GetParam();
    for (const PisCase& c : cases) {
        Runway r(l);
        frmPis d(r.context());
        // Shown so that, after a failing check, the test can see the dialog is still open and
        // which field took the focus.
        d.show();
        field(d, "TextLongueur")->setText(QString::fromLatin1(c.length));
        combo(d, "ComboLongueur")->setCurrentIndex(c.lengthUnit);
        field(d, "TextLargeur")->setText(QString::fromLatin1(c.width));
        combo(d, "ComboLargeur")->setCurrentIndex(c.widthUnit);
        field(d, "TextOrientation")->setText(QString::fromLatin1(c.heading));
        field(d, "TextId1")->setText(QString::fromLatin1(c.id));
        // A copy of the runway taken before OK. It is compared after a failure to prove that the
        // check wrote nothing into the rows.
        const Object before = r.rwy();
        // OK runs the checks. When all of them pass, the dialog is accepted. Otherwise one message
        // is shown, and the dialog stays open with the failing field focused.
        d.okButton()->click();
        // The prompter keeps each prompt together with its icon, and every check message is
        // expected to be an error.
        for (const ShownPrompt& p : r.prompter.shown()) {
            EXPECT_EQ(p.icon, MsgIcon::Error);
        }
        // Read after the icon loop, because messages() clears the prompter.
        const std::vector<QString> shown = r.messages();
        if (c.failing == nullptr) {
            EXPECT_TRUE(shown.empty()) << c.length << " " << c.width << " " << c.heading << " " << c.id;
            EXPECT_EQ(d.result(), QDialog::Accepted);
            continue;
        }
        // An ASSERT here ends the whole test for this language at the first case that does not
        // show exactly one message. The cases after it are then not run.
        ASSERT_EQ(shown.size(), 1u) << c.failing;
        EXPECT_EQ(shown[0], QString::fromUtf8(pisMessage(l, c.failing))) << c.length << " " << c.width;
        EXPECT_EQ(d.focusWidget(), field(d, c.failing)) << c.failing;
        EXPECT_TRUE(d.isVisible());
        // Nothing is written while a check fails.
        EXPECT_EQ(r.rwy(), before);
    }
}

// Creates the checks test once per language; each case builds its Runway from GetParam().
INSTANTIATE_TEST_SUITE_P(BothLanguages, RunwayDialogChecks, ::testing::Values(Language::English, Language::French));

TEST(RunwayDialog, PassingFieldsBecomeTheirWholePartAndAreStored)
{
    Runway r;
    frmPis d(r.context());
    // 25001 feet passes, with 7620 whole metres as traced in the checks table, and is stored
    // unchanged with the unit FT. check() rewrites each passing field as its whole part: 45.8
    // becomes 45, 1.5 becomes 1 and 27.9 becomes 27. store() then saves the field texts, so the
    // truncated values reach the rows.
    field(d, "TextLongueur")->setText(QStringLiteral("25001"));
    combo(d, "ComboLongueur")->setCurrentIndex(1);
    field(d, "TextLargeur")->setText(QStringLiteral("45.8"));
    field(d, "TextOrientation")->setText(QStringLiteral("1.5"));
    field(d, "TextId1")->setText(QStringLiteral("27.9"));
    combo(d, "ComboId2")->setCurrentIndex(3);
    combo(d, "ComboSurface")->setCurrentIndex(3);
    combo(d, "ComboType2")->setCurrentIndex(4);
    // Ticked boxes 0, 2 and 6 are written as the markings "1010001": character i is '1' exactly
    // when box i is ticked. ComboId2 entry 3 stores the letter "C", surface entry 3 stores
    // "TERRE", and lights entry 4 stores the code "5".
    for (int i : {0, 2, 6}) {
        box(d, QStringLiteral("CheckType1(%1)").arg(i).toLatin1().constData())->setChecked(true);
    }
    field(d, "TextComment")->setText(QStringLiteral("Cross runway"));
    ASSERT_TRUE(d.check());
    EXPECT_EQ(field(d, "TextOrientation")->text(), QStringLiteral("1"));
    EXPECT_EQ(field(d, "TextLargeur")->text(), QStringLiteral("45"));
    d.store();
    EXPECT_EQ(r.value(piste::Longueur), "25001");
    EXPECT_EQ(r.unit(piste::Longueur), "FT");
    EXPECT_EQ(r.value(piste::Largeur), "45");
    EXPECT_EQ(r.unit(piste::Largeur), "M");
    EXPECT_EQ(r.value(piste::Cap), "1");
    EXPECT_EQ(r.cell(piste::Id, cols::runwayId::Number), "27");
    EXPECT_EQ(r.cell(piste::Id, cols::runwayId::Letter), "C");
    EXPECT_EQ(r.value(piste::Surface), "TERRE");
    EXPECT_EQ(r.cell(piste::Type, cols::runwayType::Lights), "5");
    EXPECT_EQ(r.cell(piste::Type, cols::runwayType::Markings), "1010001");
    EXPECT_EQ(r.value(piste::Comment), "Cross runway");
}

TEST(RunwayDialog, LightAndSurfaceEntriesStoreTheirCodes)
{
    // The tables give each entry's stored code. Surfaces are stored in list order. Lights store 0,
    // 1, 2, 4, 5 and 7 for entries 0 to 5, so codes 3 and 6 are never written. ComboId2 entry 0
    // stores an empty letter.
    const char* surfaces[] = {"BETON", "HERBE", "GOUDRON", "TERRE"};
    const char* lights[] = {"0", "1", "2", "4", "5", "7"};
    for (int i = 0; i < 6; ++i) {
        Runway r;
        frmPis d(r.context());
        combo(d, "ComboType2")->setCurrentIndex(i);
        combo(d, "ComboSurface")->setCurrentIndex(i % 4);
        combo(d, "ComboId2")->setCurrentIndex(0);
        ASSERT_TRUE(d.check());
        d.store();
        EXPECT_EQ(r.cell(piste::Type, cols::runwayType::Lights), lights[i]);
        EXPECT_EQ(r.value(piste::Surface), surfaces[i % 4]);
        EXPECT_EQ(r.cell(piste::Id, cols::runwayId::Letter), "");
    }
}

TEST(RunwayDialog, NumbersAreTypedWithTheSystemSeparator)
{
    FrenchNumbers french;
    Runway r(Language::French);
    // With the French default locale, the stored 92.5 is shown as "92,5". The typed "3,5" and
    // "45,9" are read with the comma, cut to 3 and 45, and stored with no decimal part.
    r.rwy().value(piste::Cap) = 92.5;
    frmPis d(r.context());
    EXPECT_EQ(field(d, "TextOrientation")->text(), QStringLiteral("92,5"));
    field(d, "TextOrientation")->setText(QStringLiteral("3,5"));
    field(d, "TextLargeur")->setText(QStringLiteral("45,9"));
    ASSERT_TRUE(d.check());
    EXPECT_EQ(field(d, "TextOrientation")->text(), QStringLiteral("3"));
    d.store();
    EXPECT_EQ(r.value(piste::Cap), "3");
    EXPECT_EQ(r.value(piste::Largeur), "45");
}

TEST(RunwayDialog, HelpOpensTopic740AndEverySubDialogItsOwn)
{
    Runway r;
    frmPis d(r.context());
    child<QPushButton>(d, "HelpButton")->click();
    QTest::keyClick(&d, Qt::Key_F1);
    const std::pair<frmPis::Sub, int> subs[] = {
        {frmPis::Sub::Threshold, 741}, {frmPis::Sub::Ils, 742},     {frmPis::Sub::Vasi, 743},
        {frmPis::Sub::Papi, 743},      {frmPis::Sub::Tvasi, 743},   {frmPis::Sub::Approach, 744},
        {frmPis::Sub::Markers, 745},   {frmPis::Sub::Plane, 746},
    };
    // F1 and the Help button each open the runway topic 740. Each sub-dialog opens its own topic
    // twice in the same way, and VASI, PAPI and T-VASI share 743. The help records topics in call
    // order, so the expected list is built in the same order as the presses.
    std::vector<int> expected = {740, 740};
    for (const auto& [sub, topic] : subs) {
        std::unique_ptr<RunwaySubDialog> s(d.makeSubDialog(sub));
        QTest::keyClick(s.get(), Qt::Key_F1);
        child<QPushButton>(*s, "HelpButton")->click();
        expected.push_back(topic);
        expected.push_back(topic);
    }
    EXPECT_EQ(r.help.topics(), expected);
}

// ---------------------------------------------------------------- FrmPisSe

TEST(RunwayThresholds, TickingLoadsAndUntickingEmpties)
{
    Runway r;
    Object& o = r.rwy();
    // An end opens ticked when its kind cell is set. The start end has kind "3". The far end has
    // lengths in its cells but an empty kind, so it opens unticked, with empty, disabled fields.
    o.cell(piste::SeuilDebut, cols::threshold::Kind) = "3";
    o.cell(piste::SeuilDebut, cols::threshold::Displaced) = "150";
    o.distance(piste::SeuilDebut, cols::threshold::Displaced).unit = "FT";
    o.cell(piste::SeuilDebut, cols::threshold::Stopway) = "60";
    o.distance(piste::SeuilDebut, cols::threshold::Stopway).unit = "M";
    o.cell(piste::SeuilFin, cols::threshold::Displaced) = "0";  // not ticked: c1 is empty
    o.cell(piste::SeuilFin, cols::threshold::Stopway) = "200";
    o.distance(piste::SeuilFin, cols::threshold::Stopway).unit = "FT";
    FrmPisSe d(r.context(), kEnds09);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Runway threshold"));
    EXPECT_TRUE(d.end(0).check->isChecked());
    EXPECT_EQ(d.end(0).displaced->text(), QStringLiteral("150"));
    EXPECT_EQ(d.end(0).displacedUnit->currentText(), QStringLiteral("Feet"));
    EXPECT_EQ(d.end(0).stopway->text(), QStringLiteral("60"));
    EXPECT_EQ(d.end(0).stopwayUnit->currentText(), QStringLiteral("Meters"));
    EXPECT_FALSE(d.end(1).check->isChecked());
    EXPECT_FALSE(d.end(1).displaced->isEnabled());
    EXPECT_TRUE(d.end(1).displaced->text().isEmpty());
    // Ticking reads the row: a displaced length of 0 shows empty.
    d.end(1).check->setChecked(true);
    EXPECT_TRUE(d.end(1).stopway->isEnabled());
    EXPECT_TRUE(d.end(1).displaced->text().isEmpty());
    EXPECT_EQ(d.end(1).stopway->text(), QStringLiteral("200"));
    // The stored unit FT selects entry 1.
    EXPECT_EQ(d.end(1).stopwayUnit->currentIndex(), 1);
    // Unticking empties both lengths and disables the unit lists.
    d.end(0).check->setChecked(false);
    EXPECT_TRUE(d.end(0).displaced->text().isEmpty());
    EXPECT_TRUE(d.end(0).stopway->text().isEmpty());
    EXPECT_FALSE(d.end(0).stopwayUnit->isEnabled());
}

TEST(RunwayThresholds, ChecksEachLengthWithItsBoundaries)
{
    // Fields of the start end (displaced, stopway) and their units.
    const struct {
        // Lengths are compared in metres, with 5 as an inclusive lower bound: 17 ft is 5.18 m and
        // passes, while 16 ft is 4.88 m and fails. A blank displaced length is allowed, but a
        // stopway of 4 m is not. The displaced field is checked before the stopway, and both
        // fields share one message.
        const char* displaced;
        int displacedUnit;
        const char* stopway;
        const char* failing;
    } cases[] = {
        {"5", 0, "9999", nullptr},
        {"4", 0, "", "TextDecaleDebut"},
        {"17", 1, "", nullptr},            // 5.18 m
        {"16", 1, "", "TextDecaleDebut"},  // 4.88 m
        {" ", 0, "60", nullptr},           // a blank counts as empty
        {"", 0, "4", "TextInterditDebut"},
        {"abc", 0, "4", "TextDecaleDebut"},
        {"150", 0, "x", "TextInterditDebut"},
    };
    for (Language l : {Language::English, Language::French}) {
        for (const auto& c : cases) {
            Runway r(l);
            FrmPisSe d(r.context(), kEnds09);
            d.show();
            d.end(0).check->setChecked(true);
            d.end(0).displaced->setText(QString::fromLatin1(c.displaced));
            d.end(0).displacedUnit->setCurrentIndex(c.displacedUnit);
            d.end(0).stopway->setText(QString::fromLatin1(c.stopway));
            // check() is called directly. It shows at most one message and focuses the failing
            // field, which the test finds by object name.
            const bool passed = d.check();
            const std::vector<QString> shown = r.messages();
            EXPECT_EQ(passed, c.failing == nullptr) << c.displaced << "/" << c.stopway;
            if (c.failing != nullptr) {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0], en(l, "Length must be empty or numeric, greater than 5 and less than 10000 meters.",
                                       "La longueur doit être vide ou numérique et comprise entre 5 et 10000 mètres."));
                EXPECT_EQ(d.focusWidget(), field(d, c.failing));
            }
        }
    }
    // A stored length beyond the field's width is shown whole and checked.
    Runway r;
    // The far end is ticked by its kind "1". Its 10000 is outside the bound, so the check fails
    // even though nothing was typed.
    r.rwy().cell(piste::SeuilFin, cols::threshold::Kind) = "1";
    r.rwy().cell(piste::SeuilFin, cols::threshold::Displaced) = "10000";
    FrmPisSe d(r.context(), kEnds09);
    EXPECT_EQ(d.end(1).displaced->text(), QStringLiteral("10000"));
    EXPECT_FALSE(d.check());
    ASSERT_EQ(r.messages().size(), 1u);
}

TEST(RunwayThresholds, StoresTheKindOfEachTickedEnd)
{
    Runway r;
    Object& o = r.rwy();
    // The far end opens ticked, with kind "1" and 40 m displaced. Clearing that field leaves the
    // end ticked with both lengths empty.
    o.cell(piste::SeuilFin, cols::threshold::Kind) = "1";
    o.cell(piste::SeuilFin, cols::threshold::Displaced) = "40";
    o.distance(piste::SeuilFin, cols::threshold::Displaced).unit = "M";
    {
        // Start end: a stopway only; far end: ticked with both lengths empty.
        FrmPisSe d(r.context(), kEnds09);
        d.end(0).check->setChecked(true);
        d.end(0).stopway->setText(QStringLiteral("200.7"));
        d.end(0).stopwayUnit->setCurrentIndex(1);
        d.end(1).displaced->clear();
        ASSERT_TRUE(d.check());
        // check() cuts the stopway "200.7" to "200".
        EXPECT_EQ(d.end(0).stopway->text(), QStringLiteral("200"));
        d.store();
        // A stopway alone gives kind "2", and the empty displaced length is stored as "0" in
        // metres. The far end was ticked but had both lengths empty, so every cell of its row,
        // from Kind to Last, is emptied.
        EXPECT_EQ(r.cell(piste::SeuilDebut, cols::threshold::Kind), "2");
        EXPECT_EQ(r.cell(piste::SeuilDebut, cols::threshold::Displaced), "0");
        EXPECT_EQ(r.unit(piste::SeuilDebut, cols::threshold::Displaced), "M");
        EXPECT_EQ(r.cell(piste::SeuilDebut, cols::threshold::Stopway), "200");
        EXPECT_EQ(r.unit(piste::SeuilDebut, cols::threshold::Stopway), "FT");
        for (int c = cols::threshold::Kind; c <= cols::threshold::Last; ++c) {
            EXPECT_TRUE(o.cell(piste::SeuilFin, c).isEmpty()) << c;
        }
    }
    {
        // Both lengths: kind 3; unticking an end empties its row.
        FrmPisSe d(r.context(), kEnds09);
        d.end(0).displaced->setText(QStringLiteral("150"));
        d.end(0).stopway->setText(QStringLiteral("60"));
        d.end(0).stopwayUnit->setCurrentIndex(0);
        ASSERT_TRUE(d.check());
        d.store();
        EXPECT_EQ(r.cell(piste::SeuilDebut, cols::threshold::Kind), "3");
        EXPECT_EQ(r.cell(piste::SeuilDebut, cols::threshold::Displaced), "150");
        EXPECT_EQ(r.cell(piste::SeuilDebut, cols::threshold::Stopway), "60");
        EXPECT_EQ(r.unit(piste::SeuilDebut, cols::threshold::Stopway), "M");
        FrmPisSe e(r.context(), kEnds09);
        // Unticking the start end empties its row on store, kind included.
        e.end(0).check->setChecked(false);
        ASSERT_TRUE(e.check());
        e.store();
        EXPECT_EQ(r.cell(piste::SeuilDebut, cols::threshold::Kind), "");
        EXPECT_EQ(r.cell(piste::SeuilDebut, cols::threshold::Displaced), "");
    }
}

// ---------------------------------------------------------------- FrmPisIl

void fillIls(FrmPisIl& d, int end, const char* freq, const char* glide = "3", const char* range = "18",
             const char* id = "IBVK", const char* name = "Brenvik ILS")
{
    // Ticks the end first, so its fields are enabled, then fills all five texts. The range unit
    // keeps what was loaded; callers set it when it matters.
    const FrmPisIl::End& e = d.end(end);
    e.check->setChecked(true);
    e.frequency->setText(QString::fromLatin1(freq));
    e.glide->setText(QString::fromLatin1(glide));
    e.range->setText(QString::fromLatin1(range));
    e.id->setText(QString::fromLatin1(id));
    e.name->setText(QString::fromLatin1(name));
}

struct IlsCase {
    int end;
    const char* freq;
    const char* glide;
    const char* range;
    int rangeUnit;
    const char* id;
    const char* name;
    const char* failing;  // the field's object name, nullptr when it passes
    const char* messageEn;
};

TEST(RunwayIls, ChecksEachTickedEndInOrder)
{
    const char* kFreqStart = "Frequency must be numeric, from 108.00 to 111.95 Mhz.";
    const char* kFreqFar = "Frequency must be numeric, from 108.00 to 117.95 Mhz.";
    const char* kGlide = "Glide angle must be numeric, from 1 to 10 degrees.";
    const char* kRange = "Range must be numeric, greater or equal than 1 km and less than 255 km.";
    const char* kId = "ILS ID is mandatory.";
    const char* kName = "ILS name is mandatory.";
    // Frequency bounds differ by end: 112.0 fails at the start end (108.00 to 111.95) and passes
    // at the far end (up to 117.95). Range entry 0 is kilometres and entry 1 nautical miles,
    // checked in km. 137 × 1.852 = 253.7 km passes, 138 NM is 255.6 km and fails, and 255 km
    // itself passes. The identifier and name are trimmed, so blanks alone count as empty.
    const IlsCase cases[] = {
        {0, "110.3", "3", "18", 1, "IBVK", "ILS 09", nullptr, nullptr},
        {0, "112.0", "3", "18", 1, "IBVK", "ILS 09", "TextFreqDebut", kFreqStart},
        {1, "112.0", "3", "18", 1, "IBVK", "ILS 27", nullptr, nullptr},
        {0, "108", "3", "18", 1, "I", "N", nullptr, nullptr},
        {0, "107.99", "3", "18", 1, "I", "N", "TextFreqDebut", kFreqStart},
        {0, "111.95", "3", "18", 1, "I", "N", nullptr, nullptr},
        {1, "117.95", "3", "18", 1, "I", "N", nullptr, nullptr},
        {1, "117.96", "3", "18", 1, "I", "N", "TextFreqFin", kFreqFar},
        {1, "", "3", "18", 1, "I", "N", "TextFreqFin", kFreqFar},
        {0, "110", "", "18", 1, "I", "N", "TextGlideDebut", kGlide},  // empty becomes 0
        {0, "110", "0.9", "18", 1, "I", "N", "TextGlideDebut", kGlide},
        {0, "110", "10", "18", 1, "I", "N", nullptr, nullptr},
        {1, "110", "11", "18", 1, "I", "N", "TextGlideFin", kGlide},
        {0, "110", "1", "1", 0, "I", "N", nullptr, nullptr},  // 1 km
        {0, "110", "1", "0.9", 0, "I", "N", "TextPorteeDebut", kRange},
        {0, "110", "1", "255", 0, "I", "N", nullptr, nullptr},
        {0, "110", "1", "256", 0, "I", "N", "TextPorteeDebut", kRange},
        {0, "110", "1", "137", 1, "I", "N", nullptr, nullptr},  // 253.7 km
        {0, "110", "1", "138", 1, "I", "N", "TextPorteeDebut", kRange},
        {0, "110", "1", "18", 1, "   ", "N", "TextIdDebut", kId},
        {0, "110", "1", "18", 1, "I", "  ", "TextNomDebut", kName},
        {1, "110", "1", "18", 1, "I", "", "TextNomFin", kName},
        // Frequency first, whatever else fails.
        {0, "99", "", "0", 0, "", "", "TextFreqDebut", kFreqStart},
    };
    for (Language l : {Language::English, Language::French}) {
        for (const IlsCase& c : cases) {
            Runway r(l);
            FrmPisIl d(r.context(), kEnds09);
            d.show();
            fillIls(d, c.end, c.freq, c.glide, c.range, c.id, c.name);
            // The unit is set after fillIls, because fillIls leaves it alone.
            d.end(c.end).rangeUnit->setCurrentIndex(c.rangeUnit);
            const bool passed = d.check();
            const std::vector<QString> shown = r.messages();
            EXPECT_EQ(passed, c.failing == nullptr) << c.end << " " << c.freq << " " << c.range;
            if (c.failing == nullptr) {
                continue;
            }
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(d.focusWidget(), field(d, c.failing)) << c.failing;
            // Messages are compared in English only here; FrenchMessages covers the French texts.
            if (l == Language::English) {
                EXPECT_EQ(shown[0], QString::fromLatin1(c.messageEn));
            }
        }
    }
}

TEST(RunwayIls, FrenchMessages)
{
    const struct {
        int end;
        const char* freq;
        const char* glide;
        const char* id;
        const char* name;
        const char* message;
    } cases[] = {
        {0, "112", "3", "I", "N", "La FreqDebut doit être numérique et comprise entre 108,00 et 111,95 Mhz."},
        {1, "118", "3", "I", "N", "La FreqFin doit être numérique et comprise entre 108,00 et 117,95 Mhz."},
        {0, "110", "12", "I", "N", "L'angle du glide doit être numérique et compris entre 1 et 10 degrès."},
        {0, "110", "3", " ", "N", "L'indicatif de l'ILS est obligatoire."},
        {0, "110", "3", "I", " ", "Le nom de l'ILS est obligatoire."},
    };
    for (const auto& c : cases) {
        Runway r(Language::French);
        FrmPisIl d(r.context(), kEnds09);
        fillIls(d, c.end, c.freq, c.glide, "18", c.id, c.name);
        EXPECT_FALSE(d.check());
        EXPECT_EQ(r.messages(), std::vector<QString>{QString::fromUtf8(c.message)});
    }
    Runway r(Language::French);
    FrmPisIl d(r.context(), kEnds09);
    // A range of 300 in the loaded unit is outside the bound in kilometres or nautical miles, so
    // the French range message is shown.
    fillIls(d, 0, "110", "3", "300");
    EXPECT_FALSE(d.check());
    EXPECT_EQ(r.messages(),
              std::vector<QString>{QStringLiteral("La portée doit être numérique et comprise entre 1 km et 255 km.")});
}

TEST(RunwayIls, AnIdentifierWithABlankInsideIsRefused)
{
    // The identifier is one word of the project file: "IB K" would come
    // back as an identifier "IB" and a name "K".
    for (Language l : {Language::English, Language::French}) {
        Runway r(l);
        FrmPisIl d(r.context(), kEnds09);
        d.show();
        // Only the identifier is wrong; frequency, glide, range and name are valid, so the blank
        // is the only failure.
        fillIls(d, 0, "110", "3", "18", "IB K");
        EXPECT_FALSE(d.check());
        EXPECT_EQ(r.messages(), std::vector<QString>{en(l, "ILS ID must not contain blanks.",
                                                        "L'indicatif de l'ILS ne doit pas contenir d'espace.")});
        EXPECT_EQ(d.focusWidget(), d.end(0).id);
        // Blanks around it are dropped.
        d.end(0).id->setText(QStringLiteral(" IBK "));
        ASSERT_TRUE(d.check());
        d.store();
        EXPECT_EQ(r.cell(piste::IlsDebut, cols::ils::Ident), "IBK");
    }
}

TEST(RunwayIls, LoadsAndStoresBothEnds)
{
    Runway r;
    Object& o = r.rwy();
    // The array is indexed from the first ILS column, c − 1, so far[0] lands in the frequency
    // cell. The range is kept in its own row with a distance unit, here 25 NM.
    const char* far[] = {"109.9", "MHZ", "3.2", "D", "IBVW", "Brenvik ILS 27", "DMELOC", "", "NOGLIDE", ""};
    for (int c = cols::ils::Frequency; c <= cols::ils::Last; ++c) {
        o.cell(piste::IlsFin, c) = far[c - 1];
    }
    o.value(piste::IlsFinRange) = 25.0;
    o.distance(piste::IlsFinRange).unit = "NM";
    FrmPisIl d(r.context(), kEnds09);
    EXPECT_FALSE(d.end(0).check->isChecked());
    EXPECT_FALSE(d.end(0).frequency->isEnabled());
    ASSERT_TRUE(d.end(1).check->isChecked());
    EXPECT_EQ(d.end(1).frequency->text(), QStringLiteral("109.9"));
    EXPECT_EQ(d.end(1).glide->text(), QStringLiteral("3.2"));
    EXPECT_EQ(d.end(1).range->text(), QStringLiteral("25"));
    EXPECT_EQ(d.end(1).rangeUnit->currentText(), QStringLiteral("Nautical miles"));
    EXPECT_EQ(d.end(1).id->text(), QStringLiteral("IBVW"));
    EXPECT_EQ(d.end(1).name->text(), QStringLiteral("Brenvik ILS 27"));
    // The four option boxes are loaded from the last four cells, "DMELOC", "", "NOGLIDE" and "".
    // The test expects them as unticked, unticked, ticked and ticked.
    const bool options[] = {false, false, true, true};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(d.end(1).options[static_cast<std::size_t>(k)]->isChecked(), options[k]) << k;
    }

    // Start end added with options, far end taken away.
    fillIls(d, 0, "110.3", "3", "18.6", "IBVK", "Brenvik ILS 09");
    // "18.6" in kilometres, which check() cuts to "18".
    d.end(0).rangeUnit->setCurrentIndex(0);
    d.end(0).options[0]->setChecked(true);
    d.end(0).options[1]->setChecked(true);
    // Unticking the far end clears its texts and its options at once.
    d.end(1).check->setChecked(false);
    EXPECT_TRUE(d.end(1).name->text().isEmpty());
    EXPECT_FALSE(d.end(1).options[2]->isChecked());
    ASSERT_TRUE(d.check());
    EXPECT_EQ(d.end(0).range->text(), QStringLiteral("18"));
    d.store();
    // Ticking options 0 and 1 writes "NODME" and "NOLOC" into the seventh and eighth cells. The
    // unticked far end has every cell, its range and its range unit emptied.
    const char* start[] = {"110.3", "MHZ", "3", "D", "IBVK", "Brenvik ILS 09", "NODME", "NOLOC", "", ""};
    for (int c = cols::ils::Frequency; c <= cols::ils::Last; ++c) {
        EXPECT_EQ(r.cell(piste::IlsDebut, c), start[c - 1]) << c;
        EXPECT_TRUE(o.cell(piste::IlsFin, c).isEmpty()) << c;
    }
    EXPECT_EQ(r.value(piste::IlsDebutRange), "18");
    EXPECT_EQ(r.unit(piste::IlsDebutRange), "KM");
    EXPECT_TRUE(o.value(piste::IlsFinRange).isEmpty());
    EXPECT_TRUE(o.distance(piste::IlsFinRange).unit.isEmpty());
}

TEST(RunwayIls, FrequencyTypedWithADecimalComma)
{
    FrenchNumbers french;
    Runway r(Language::French);
    FrmPisIl d(r.context(), kEnds09);
    fillIls(d, 0, "110,35", "2,5", "18");
    ASSERT_TRUE(d.check());
    d.store();
    // The cells keep a dot whatever the locale. Reopening shows the stored frequency with a comma
    // again.
    EXPECT_EQ(r.cell(piste::IlsDebut, cols::ils::Frequency), "110.35");
    EXPECT_EQ(r.cell(piste::IlsDebut, cols::ils::Glide), "2.5");
    FrmPisIl again(r.context(), kEnds09);
    EXPECT_EQ(again.end(0).frequency->text(), QStringLiteral("110,35"));
}

// ---------------------------------------------------------------- VASI, PAPI, T-VASI

struct SlopeCase {
    // One aid's rows for both ends, with its message in both languages. All three aids share the
    // same angle bounds.
    RunwaySlopeDialog::Aid aid;
    int startRow;
    int farRow;
    const char* messageEn;
    const char* messageFr;
};

const SlopeCase kSlopes[] = {
    {RunwaySlopeDialog::Aid::Vasi, piste::VasiDebut, piste::VasiFin, "VASI angle must be numeric, from 1 to 10 degrees.",
     "L'angle du VASI doit être numérique et compris entre 1 et 10 degrès."},
    {RunwaySlopeDialog::Aid::Papi, piste::PapiDebut, piste::PapiFin, "PAPI angle must be numeric, from 1 to 10 degrees.",
     "L'angle du PAPI doit être numérique et compris entre 1 et 10 degrès."},
    {RunwaySlopeDialog::Aid::Tvasi, piste::TvasiDebut, piste::TvasiFin,
     "T-VASI angle must be numeric, from 1 to 10 degrees.",
     "L'angle du T-VASI doit être numérique et compris entre 1 et 10 degrès."},
};

// Builds the dialog for an aid. The return after the switch is reached only for a value outside
// the three handled.
std::unique_ptr<RunwaySlopeDialog> slopeDialog(RunwaySlopeDialog::Aid aid, Runway& r)
{
    switch (aid) {
        case RunwaySlopeDialog::Aid::Vasi: return std::make_unique<frmPisVa>(r.context(), kEnds09);
        case RunwaySlopeDialog::Aid::Papi: return std::make_unique<frmPisPa>(r.context(), kEnds09);
        case RunwaySlopeDialog::Aid::Tvasi: return std::make_unique<frmPisTv>(r.context(), kEnds09);
    }
    return nullptr;
}

TEST(RunwaySlopes, AngleChecksOfEachAid)
{
    const struct {
        int end;
        const char* angle;
        bool passes;
    } angles[] = {{0, "1", true}, {1, "10", true}, {0, "0.9", false}, {1, "10.5", false},
                  {0, "", false}, {1, "x", false}, {0, "2.5", true}};
    // Bounds 1 and 10 are inclusive. 0.9, 10.5, empty text and non-numeric text fail at either
    // end. Each aid, language and angle gets a fresh runway.
    for (const SlopeCase& s : kSlopes) {
        for (Language l : {Language::English, Language::French}) {
            for (const auto& a : angles) {
                Runway r(l);
                auto d = slopeDialog(s.aid, r);
                d->show();
                d->end(a.end).check->setChecked(true);
                d->end(a.end).angle->setText(QString::fromLatin1(a.angle));
                // objectName tells which aid failed in the test output.
                EXPECT_EQ(d->check(), a.passes) << d->objectName().toStdString() << " " << a.angle;
                const std::vector<QString> shown = r.messages();
                if (!a.passes) {
                    EXPECT_EQ(shown, std::vector<QString>{en(l, s.messageEn, s.messageFr)});
                    EXPECT_EQ(d->focusWidget(), d->end(a.end).angle);
                }
            }
        }
    }
}

TEST(RunwaySlopes, TickedEndsOnOpeningAndTheirKind)
{
    Runway r;
    Object& o = r.rwy();
    // VASI: c1 "0" is no VASI; 3 bars at the far end.
    o.cell(piste::VasiDebut, cols::vasi::Bars) = "0";
    o.cell(piste::VasiFin, cols::vasi::Bars) = "3";
    o.cell(piste::VasiFin, cols::vasi::Angle) = 2.5;
    // PAPI: ticked when c1 is set and c2 is not "0".
    o.cell(piste::PapiDebut, cols::glideLights::Kind) = "1";
    o.cell(piste::PapiDebut, cols::glideLights::Angle) = 0.0;
    o.cell(piste::PapiFin, cols::glideLights::Kind) = "2";
    // T-VASI: kind 2 is the left side.
    o.cell(piste::TvasiDebut, cols::glideLights::Kind) = "2";
    o.cell(piste::TvasiDebut, cols::glideLights::Angle) = 3.0;
    // Each dialog is built after all the rows are set and reads only its own aid's rows.
    frmPisVa va(r.context(), kEnds09);
    EXPECT_EQ(va.windowTitle(), QStringLiteral("VASI"));
    EXPECT_FALSE(va.end(0).check->isChecked());
    EXPECT_FALSE(va.end(0).kind->isEnabled());
    ASSERT_TRUE(va.end(1).check->isChecked());
    EXPECT_EQ(va.end(1).kind->currentText(), QStringLiteral("3 bars"));
    EXPECT_EQ(va.end(1).angle->text(), QStringLiteral("2.5"));
    frmPisPa pa(r.context(), kEnds09);
    EXPECT_FALSE(pa.end(0).check->isChecked());
    ASSERT_TRUE(pa.end(1).check->isChecked());
    EXPECT_EQ(pa.end(1).kind->currentText(), QStringLiteral("PAPI with 30' (extended)"));
    EXPECT_EQ(pa.end(1).angle->text(), QStringLiteral("3"));  // empty angle shows 3
    frmPisTv tv(r.context(), kEnds09);
    ASSERT_TRUE(tv.end(0).check->isChecked());
    EXPECT_EQ(tv.end(0).kind->currentText(), QStringLiteral("AT-VASIS, left side"));
    EXPECT_FALSE(tv.end(1).check->isChecked());
}

TEST(RunwaySlopes, PapiTickedWithAnEmptyAngleShowsAndStores3)
{
    Runway r;
    frmPisPa d(r.context(), kEnds09);
    // Ticking fills the empty angle with "3" and selects kind entry 0. Entry 1 is stored as kind
    // "1", and the far end, never ticked, stays empty.
    d.end(0).check->setChecked(true);
    EXPECT_EQ(d.end(0).angle->text(), QStringLiteral("3"));
    EXPECT_EQ(d.end(0).kind->currentIndex(), 0);
    d.end(0).kind->setCurrentIndex(1);
    ASSERT_TRUE(d.check());
    d.store();
    EXPECT_EQ(r.cell(piste::PapiDebut, cols::glideLights::Kind), "1");
    EXPECT_EQ(r.cell(piste::PapiDebut, cols::glideLights::Angle), "3");
    EXPECT_EQ(r.cell(piste::PapiFin, cols::glideLights::Kind), "");
    EXPECT_EQ(r.cell(piste::PapiFin, cols::glideLights::Angle), "");
}

TEST(RunwaySlopes, StoresTheKindNumberAndTheAngle)
{
    const struct {
        RunwaySlopeDialog::Aid aid;
        int row;
        int entry;
        std::vector<const char*> cells;  // c1..
    } cases[] = {
        {RunwaySlopeDialog::Aid::Vasi, piste::VasiDebut, 0, {"2", "B", "2.5", "D"}},
        {RunwaySlopeDialog::Aid::Vasi, piste::VasiDebut, 1, {"3", "B", "2.5", "D"}},
        {RunwaySlopeDialog::Aid::Papi, piste::PapiDebut, 0, {"0", "2.5"}},
        {RunwaySlopeDialog::Aid::Papi, piste::PapiDebut, 2, {"2", "2.5"}},
        {RunwaySlopeDialog::Aid::Tvasi, piste::TvasiDebut, 0, {"1", "2.5"}},
        {RunwaySlopeDialog::Aid::Tvasi, piste::TvasiDebut, 2, {"3", "2.5"}},
    };
    // Under the French locale, the typed "2,5" is stored as "2.5". The kind is stored as a number
    // taken from the entry: PAPI entry n as n, T-VASI entry n as n + 1, and VASI entries 0 and 1
    // as 2 and 3. VASI also writes "B" and "D" into its second and fourth cells. The loop reads
    // the cells from column 1 onward, k + 1.
    FrenchNumbers french;
    for (const auto& c : cases) {
        Runway r(Language::French);
        auto d = slopeDialog(c.aid, r);
        d->end(0).check->setChecked(true);
        d->end(0).kind->setCurrentIndex(c.entry);
        d->end(0).angle->setText(QStringLiteral("2,5"));
        ASSERT_TRUE(d->check());
        d->store();
        for (std::size_t k = 0; k < c.cells.size(); ++k) {
            EXPECT_EQ(r.cell(c.row, static_cast<int>(k) + 1), c.cells[k]) << d->objectName().toStdString() << k;
        }
    }
}

TEST(RunwaySlopes, FrenchPapiEntriesDifferByEnd)
{
    Runway r(Language::French);
    frmPisPa d(r.context(), kEnds09);
    // The French PAPI entries differ by end: the far end's texts carry "with", and its 30' entry
    // "étendu".
    EXPECT_EQ(d.end(0).kind->itemText(1), QStringLiteral("PAPI 20' (4 barres)"));
    EXPECT_EQ(d.end(1).kind->itemText(1), QStringLiteral("PAPI with 20' (4 barres)"));
    EXPECT_EQ(d.end(1).kind->itemText(2), QStringLiteral("PAPI with 30' (4 barres, étendu)"));
    frmPisTv tv(r.context(), kEnds09);
    EXPECT_EQ(tv.end(0).kind->itemText(2), QStringLiteral("T-VASIS, deux côtés"));
    EXPECT_EQ(tv.end(0).check->text(), QStringLiteral("Piste 09 :"));
}

// ---------------------------------------------------------------- frmPisSi

TEST(RunwayApproach, LoadsChecksAndStores)
{
    Runway r;
    Object& o = r.rwy();
    // "OUI" ticks the flash box, and the system name selects the list entry with the same text.
    o.cell(piste::SignalDebut, cols::approach::Flash) = "OUI";
    o.cell(piste::SignalDebut, cols::approach::System) = "ALSF-2";
    o.cell(piste::SignalDebut, cols::approach::Strobes) = "2";
    // The far end keeps the creation defaults: "N", "NON", "0".
    frmPisSi d(r.context(), kEnds09);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Approach lights"));
    EXPECT_TRUE(d.end(0).flash->isChecked());
    EXPECT_EQ(d.end(0).lights->currentText(), QStringLiteral("ALSF-2"));
    EXPECT_EQ(d.end(0).strobes->text(), QStringLiteral("2"));
    EXPECT_FALSE(d.end(1).flash->isChecked());
    EXPECT_EQ(d.end(1).lights->currentIndex(), 0);
    EXPECT_EQ(d.end(1).strobes->text(), QStringLiteral("0"));

    // On store, flash becomes "OUI" or "NON", entry 8 becomes "ICAOIII-2" and entry 6 "STROBES".
    // The start end's strobes, left at "2", are stored unchanged.
    d.end(0).flash->setChecked(false);
    d.end(0).lights->setCurrentIndex(8);
    d.end(1).flash->setChecked(true);
    d.end(1).lights->setCurrentIndex(6);
    d.end(1).strobes->setText(QStringLiteral("9"));
    ASSERT_TRUE(d.check());
    d.store();
    EXPECT_EQ(r.cell(piste::SignalDebut, cols::approach::Flash), "NON");
    EXPECT_EQ(r.cell(piste::SignalDebut, cols::approach::System), "ICAOIII-2");
    EXPECT_EQ(r.cell(piste::SignalDebut, cols::approach::Strobes), "2");
    EXPECT_EQ(r.cell(piste::SignalFin, cols::approach::Flash), "OUI");
    EXPECT_EQ(r.cell(piste::SignalFin, cols::approach::System), "STROBES");
    EXPECT_EQ(r.cell(piste::SignalFin, cols::approach::Strobes), "9");
}

TEST(RunwayApproach, StrobesMustBeADigit)
{
    const struct {
        int end;
        const char* strobes;
        bool passes;
    } cases[] = {{0, "0", true}, {1, "9", true}, {0, "", false}, {1, "a", false}, {0, "-", false}, {1, " ", false}};
    for (Language l : {Language::English, Language::French}) {
        for (const auto& c : cases) {
            Runway r(l);
            frmPisSi d(r.context(), kEnds09);
            d.show();
            d.end(c.end).strobes->setText(QString::fromLatin1(c.strobes));
            EXPECT_EQ(d.check(), c.passes) << c.strobes;
            const std::vector<QString> shown = r.messages();
            if (!c.passes) {
                EXPECT_EQ(shown, std::vector<QString>{en(l, "Strobe value must be set between 0 and 9.",
                                                         "Le nombre de strobes doit être compris entre 0 et 9.")});
                EXPECT_EQ(d.focusWidget(), d.end(c.end).strobes);
            }
        }
    }
    // A stored count beyond one digit is shown and refused.
    Runway r;
    // A loaded two-digit count is shown as stored but refused on check.
    r.rwy().cell(piste::SignalFin, cols::approach::Strobes) = "12";
    frmPisSi d(r.context(), kEnds09);
    EXPECT_EQ(d.end(1).strobes->text(), QStringLiteral("12"));
    EXPECT_FALSE(d.check());
}

// ---------------------------------------------------------------- frmPisMa

TEST(RunwayMarkers, DistanceChecks)
{
    // Distances are checked in kilometres from 0 to 20 inclusive, and entry 1 is nautical miles.
    // 10.7 NM is 19.8 km and passes; 10.8 NM is 20.0016 km and fails. 20.1 km, −1, empty and
    // non-numeric text fail. The cases spread over all six rows.
    const struct {
        int row;
        const char* distance;
        int unit;
        bool passes;
    } cases[] = {
        {0, "0", 0, true},      {1, "20", 0, true},     {2, "20.1", 0, false}, {3, "10.7", 1, true},
        {4, "10.8", 1, false},  {5, "-1", 0, false},    {0, "", 0, false},     {5, "x", 1, false},
        {2, "0.3", 0, true},
    };
    for (Language l : {Language::English, Language::French}) {
        for (const auto& c : cases) {
            Runway r(l);
            frmPisMa d(r.context(), kEnds09);
            d.show();
            d.marker(c.row).check->setChecked(true);
            d.marker(c.row).distance->setText(QString::fromLatin1(c.distance));
            d.marker(c.row).unit->setCurrentIndex(c.unit);
            EXPECT_EQ(d.check(), c.passes) << c.row << " " << c.distance;
            const std::vector<QString> shown = r.messages();
            if (!c.passes) {
                EXPECT_EQ(shown, std::vector<QString>{en(l, "Distance must be numeric, greater than 0 and less than 20 kilometers.",
                                                         "La distance doit être numérique et comprise entre 0 et 20 kilomètres.")});
                EXPECT_EQ(d.focusWidget(), d.marker(c.row).distance);
            }
        }
    }
}

TEST(RunwayMarkers, LoadsAndStoresTheSixRows)
{
    // marker(j) reads and writes these rows in this order: the three Debut rows, then the three
    // Fin rows.
    const int rowsInOrder[] = {piste::ImDebut, piste::MmDebut, piste::OmDebut,
                               piste::ImFin,   piste::MmFin,   piste::OmFin};
    Runway r;
    Object& o = r.rwy();
    o.value(piste::MmDebut) = 1.1;
    o.distance(piste::MmDebut).unit = "KM";
    o.value(piste::OmDebut) = 4.0;
    o.distance(piste::OmDebut).unit = "NM";
    o.value(piste::OmFin) = "7.4";
    o.distance(piste::OmFin).unit = "KM";
    frmPisMa d(r.context(), kEnds09);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Markers"));
    // The three rows given a distance open ticked with their field enabled. The others open
    // unticked and disabled. "4" is shown without a decimal part, and NM as Nautical miles.
    const bool ticked[] = {false, true, true, false, false, true};
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(d.marker(j).check->isChecked(), ticked[j]) << j;
        EXPECT_EQ(d.marker(j).distance->isEnabled(), ticked[j]) << j;
    }
    EXPECT_EQ(d.marker(2).distance->text(), QStringLiteral("4"));
    EXPECT_EQ(d.marker(2).unit->currentText(), QStringLiteral("Nautical miles"));
    EXPECT_EQ(d.marker(5).distance->text(), QStringLiteral("7.4"));

    d.marker(0).check->setChecked(true);
    d.marker(0).distance->setText(QStringLiteral("0.3"));
    d.marker(1).check->setChecked(false);
    EXPECT_TRUE(d.marker(1).distance->text().isEmpty());
    ASSERT_TRUE(d.check());
    d.store();
    // An unticked marker stores "0" with an empty unit instead of an empty cell. Marker 0 was
    // ticked with 0.3 and its unit list untouched, so it stores KM.
    const char* c1[] = {"0.3", "0", "4", "0", "0", "7.4"};
    const char* c2[] = {"KM", "", "NM", "", "", "KM"};
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(r.value(rowsInOrder[j]), c1[j]) << j;
        EXPECT_EQ(r.unit(rowsInOrder[j]), c2[j]) << j;
    }
}

// ---------------------------------------------------------------- frmPisDy

TEST(RunwayTraffic, OpensOnTheRecordOrOnNone)
{
    {
        // With no Dyn2 record, the type opens on entry 0, with density and comment disabled and no
        // colour box visible.
        Runway r;
        frmPisDy d(r.context(), kEnds09);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Plane in operation"));
        EXPECT_EQ(d.typeBox()->currentIndex(), 0);
        EXPECT_FALSE(d.densityGroup()->isEnabled());
        EXPECT_FALSE(d.comment()->isEnabled());
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(d.colourBox(i)->isVisibleTo(&d)) << i;
        }
    }
    Runway r(Language::French);
    // Dyn2 is a record of the project, not a runway row. It must be marked as existing for the
    // dialog to load it.
    Object& t = r.s.record(Record::Dyn2);
    r.s.setExists(Record::Dyn2, true);
    t.value(rows::dyn2::Type) = "LEARJET";
    // Codes are shown padded to two characters, so "5" becomes "05". The empty fifth code comes
    // back as "00", though its box is hidden for this type.
    const char* colours[] = {"5", "0F", "0f", "05", ""};
    for (int i = 0; i < 5; ++i) {
        t.cell(rows::dyn2::Couleur, i + 1) = colours[i];
    }
    t.value(rows::dyn2::Detail) = "DENSE";
    t.value(rows::dyn2::Comment) = "Circuit traffic";
    frmPisDy d(r.context(), kEnds09);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Avion en opérations"));
    EXPECT_EQ(d.typeBox()->currentText(), QStringLiteral("Learjet"));
    // "DENSE" selects density button 3.
    EXPECT_TRUE(d.densityButton(3)->isChecked());
    EXPECT_EQ(d.comment()->text(), QStringLiteral("Circuit traffic"));
    const char* labels[] = {"fuselage", "Ailes", "Queue", "Réacteurs"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(d.colourBox(i)->isVisibleTo(&d)) << i;
        EXPECT_EQ(d.colourLabel(i)->text(), QString::fromUtf8(labels[i]));
    }
    EXPECT_FALSE(d.colourBox(4)->isVisibleTo(&d));
    EXPECT_EQ(d.colourBox(0)->code(), QStringLiteral("05"));
    EXPECT_EQ(d.colourBox(4)->code(), QStringLiteral("00"));
}

TEST(RunwayTraffic, EachTypeShowsItsColourBoxes)
{
    // Entries 0 and 2 show no colour box, entry 1 shows five, entry 3 four and entry 4 five, each
    // with its own labels. The density group is enabled for every entry but 0. The same dialog is
    // reused, so each switch of type relabels and hides boxes in place.
    const struct {
        int entry;
        std::vector<const char*> labels;
    } cases[] = {
        {0, {}},
        {1, {"Nose", "Upper body", "Down body", "Tail", "Wings"}},
        {2, {}},
        {3, {"Body", "Wings", "Tail", "Engines"}},
        {4, {"Nose", "Body", "Wings", "Tail", "Engines"}},
    };
    Runway r;
    frmPisDy d(r.context(), kEnds09);
    for (const auto& c : cases) {
        d.typeBox()->setCurrentIndex(c.entry);
        for (std::size_t i = 0; i < 5; ++i) {
            const bool shown = i < c.labels.size();
            EXPECT_EQ(d.colourBox(static_cast<int>(i))->isVisibleTo(&d), shown) << c.entry << " " << i;
            if (shown) {
                EXPECT_EQ(d.colourLabel(static_cast<int>(i))->text(), QString::fromLatin1(c.labels[i]));
            }
        }
        EXPECT_EQ(d.densityGroup()->isEnabled(), c.entry > 0);
    }
}

TEST(RunwayTraffic, MilitaryJetStoresItsHiddenColours)
{
    Runway r;
    frmPisDy d(r.context(), kEnds09);
    // Entry 1 shows box 2. A click on it asks the chooser with the code "00" and takes the answer
    // "2B".
    d.typeBox()->setCurrentIndex(1);
    // A click on a box asks the chooser with the box's code.
    QTest::mouseClick(d.colourBox(2), Qt::LeftButton);
    EXPECT_EQ(r.asked, std::vector<QString>{QStringLiteral("00")});
    EXPECT_EQ(d.colourBox(2)->code(), QStringLiteral("2B"));
    // Entry 2 hides every box, yet the codes, including the "2B" just chosen, are still stored.
    d.typeBox()->setCurrentIndex(2);
    d.densityButton(4)->setChecked(true);
    d.comment()->setText(QStringLiteral("F18 circuit"));
    ASSERT_TRUE(d.check());
    d.store();
    // The record did not exist before store(); afterwards it exists and holds "MILJET", the five
    // codes, "VERYDENSE" for density button 4, and the comment.
    ASSERT_TRUE(r.s.exists(Record::Dyn2));
    const Object& t = r.s.record(Record::Dyn2);
    EXPECT_EQ(t.value(rows::dyn2::Type).toText(), "MILJET");
    const char* codes[] = {"00", "00", "2B", "00", "00"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t.cell(rows::dyn2::Couleur, i + 1).toText(), codes[i]) << i;
    }
    EXPECT_EQ(t.value(rows::dyn2::Detail).toText(), "VERYDENSE");
    EXPECT_EQ(t.value(rows::dyn2::Comment).toText(), "F18 circuit");
}

TEST(RunwayTraffic, NoneEmptiesTheCommentAndClearsTheRecord)
{
    Runway r;
    r.s.setExists(Record::Dyn2, true);
    r.s.record(Record::Dyn2).value(rows::dyn2::Type) = "BIGJET";
    r.s.record(Record::Dyn2).value(rows::dyn2::Comment) = "Airliner";
    frmPisDy d(r.context(), kEnds09);
    // "BIGJET" loads as entry 4.
    EXPECT_EQ(d.typeBox()->currentIndex(), 4);
    // Choosing entry 0 empties and disables the comment at once. Storing it marks the record as
    // not existing.
    d.typeBox()->setCurrentIndex(0);
    EXPECT_TRUE(d.comment()->text().isEmpty());
    EXPECT_FALSE(d.comment()->isEnabled());
    ASSERT_TRUE(d.check());
    d.store();
    EXPECT_FALSE(r.s.exists(Record::Dyn2));
}

}  // namespace
}  // namespace brv::test
