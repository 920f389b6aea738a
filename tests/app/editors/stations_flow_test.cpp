// The station, fuel area, start position and dynamic object dialogs as the
// designer opens them: OK is one step of the history, Cancel of a new object
// takes it out again, OK of a station turns the radio beacons on; captions,
// help topics and field names in both languages.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "../test_folder.h"
#include "editors/object_editors.h"
#include "project/project.h"
#include "stations_support.h"

namespace brv::test {
namespace {

// Acts on the dialog once its modal loop runs.
void whenShown(std::function<void(FacilityDialog&)> act)
{
    // A zero-delay timer only runs once an event loop turns. Here that loop is the modal loop that
    // Project::open() enters, so whenShown must be called before open(). Called after it, the
    // action would wait for a dialog that never closes.
    QTimer::singleShot(0, [act] {
        // Whatever window is modal when the timer fires: the dialog that open() has just shown.
        auto* d = qobject_cast<FacilityDialog*>(QApplication::activeModalWidget());
        // If the modal window is not a FacilityDialog, the test fails and that window is closed.
        // Its loop then returns and the test cannot hang.
        if (d == nullptr) {
            ADD_FAILURE() << "no dialog open";
            if (QWidget* w = QApplication::activeModalWidget()) {
                w->close();
            }
            return;
        }
        // The action must close the dialog through OK or Cancel; otherwise the modal loop never
        // ends.
        act(*d);
    });
}

void clickOk(FacilityDialog& d)
{
    // Clicks the button found by its object name, so OK goes through the same slot as a user's
    // click and not through a direct accept().
    d.findChild<QPushButton*>("OKButton")->click();
}

void clickCancel(FacilityDialog& d)
{
    d.findChild<QPushButton*>("CancelButton")->click();
}

// A designer started on a project in a temporary folder. The settings are written first because
// the designer reads them when it starts. `sample` picks the sample project or an empty one, and
// `stationsShown` sets the display option that the radio beacon test watches.
struct Project {
    explicit Project(bool sample = true, bool stationsShown = true)
    {
        Settings s = folder.defaults();
        // Starting with stations hidden lets a test see whether OK turns them on.
        setDisplayOption(s, DisplayOption::ShowStations, stationsShown);
        folder.writeSettings(s);
        QString path;
        if (sample) {
            path = folder.copySample();
        } else {
            path = folder.writeProject(QStringLiteral("empty.brv"), QStringLiteral("Empty"));
        }
        // The designer is built only after the settings and the project file exist in the folder.
        designer = std::make_unique<Designer>(folder.path());
        EXPECT_TRUE(designer->start(path));
        EXPECT_TRUE(w().projectOpen());
    }
    Form1& w() { return designer->window; }
    // Serializes the scenery under a fixed name and stamp, so two calls differ only when the
    // content does.
    std::string text() { return projectFileText(w().scenery(), "demo.brv", "now"); }
    // Each dialog change that is kept pushes one entry, so the count is the number of steps the
    // tests made.
    int steps() { return w().document().undoStack().count(); }
    bool stationsShown() { return displayOption(w().settings(), DisplayOption::ShowStations); }
    // Reads the settings file back from disk. This shows the option was saved, not only held in
    // memory.
    bool stationsShownInFile()
    {
        Settings s;
        readSettingsFile(folder.file(QStringLiteral("brenvik.ini")).toStdString(), s);
        return displayOption(s, DisplayOption::ShowStations);
    }
    // Opens the editor of the object (the fuel area for Dlg::Fuel).
    void open(Dlg d, int n = 1)
    {
        // The fuel area is a single record with no number, so `n` is ignored for it.
        if (d == Dlg::Fuel) {
            EXPECT_TRUE(openFuelEditor(w()));
        } else {
            EXPECT_TRUE(openObjectEditor(w(), kindOf(d), n));
        }
    }
    // Maps a dialog to the object kind it edits. Dlg::Fuel has no kind and falls through to
    // Kind::Vor, so callers deal with the fuel area before asking.
    static Kind kindOf(Dlg d)
    {
        switch (d) {
            case Dlg::Vor: return Kind::Vor;
            case Dlg::Ndb: return Kind::Ndb;
            case Dlg::Atis: return Kind::Atis;
            case Dlg::Pos: return Kind::Position;
            case Dlg::Dyn: return Kind::Dyn;
            case Dlg::Fuel: break;
        }
        return Kind::Vor;
    }

    TestFolder folder;
    std::unique_ptr<Designer> designer;
};

// One change each dialog accepts.
struct Edit {
    Dlg dialog;
    const char* field;
    const char* value;
};
// Every value passes the checks and differs from the sample, so each OK makes a real change. For
// example, 117.95 is the top of the VOR band and 75 m is above the 10 m floor for width.
const Edit kEdits[] = {
    {Dlg::Vor, "TextFrequence", "117.95"}, {Dlg::Ndb, "TextNom", "Other locator"},
    {Dlg::Atis, "TextPistes1", "09"},      {Dlg::Fuel, "TextLargeur", "75"},
    {Dlg::Pos, "TextCap", "45"},           {Dlg::Dyn, "TextOrientation", "12"},
};

class DialogHistory : public ::testing::TestWithParam<Edit> {};

TEST_P(DialogHistory, OkIsOneStepThatUndoPutsBackByteForByte)
{
    const Edit e = GetParam();
    Project p;
    const std::string before = p.text();
    // Queued before open(), which blocks until the action has clicked OK.
    whenShown([e](FacilityDialog& d) {
        setField(d, QString::fromLatin1(e.field), QString::fromLatin1(e.value));
        clickOk(d);
    });
    p.open(e.dialog);
    const std::string after = p.text();
    // The edit must show in the file, or the undo checks below would prove nothing.
    EXPECT_NE(after, before);
    // Loading, editing and storing the fields make exactly one step, not one per field.
    EXPECT_EQ(p.steps(), 1);
    EXPECT_TRUE(p.w().document().isModified());
    // Undo must give back the file text byte for byte and leave the document unmodified again.
    p.w().document().undoStack().undo();
    EXPECT_EQ(p.text(), before);
    EXPECT_FALSE(p.w().document().isModified());
    p.w().document().undoStack().redo();
    EXPECT_EQ(p.text(), after);
}

TEST_P(DialogHistory, CancelOfAnExistingObjectChangesNothing)
{
    const Edit e = GetParam();
    Project p;
    const std::string before = p.text();
    whenShown([e](FacilityDialog& d) {
        setField(d, QString::fromLatin1(e.field), QString::fromLatin1(e.value));
        clickCancel(d);
    });
    p.open(e.dialog);
    EXPECT_EQ(p.text(), before);
    // Cancel on an existing object pushes nothing onto the history.
    EXPECT_EQ(p.steps(), 0);
    EXPECT_FALSE(p.w().document().isModified());
}

TEST_P(DialogHistory, OkWithoutChangeLeavesNoStep)
{
    const Edit e = GetParam();
    Project p;
    const std::string before = p.text();
    // The check below guards this test's premise. OK on a position given by latitude and longitude
    // would empty it and so add a step; position 1 has none.
    if (e.dialog == Dlg::Pos) {
        // Position 2 of the sample is given by latitude and longitude, which
        // OK empties; position 1 has none.
        ASSERT_TRUE(p.w().scenery().object(Kind::Position, 1).cell(rows::position::Latitude, cols::latlon::Hemisphere).isEmpty());
    }
    // OK without touching a field.
    whenShown([](FacilityDialog& d) { clickOk(d); });
    p.open(e.dialog);
    // ATIS is the exception: OK rewrites the sample's "09" and "03" as 9 and 3. Even an untouched
    // OK is then one step.
    if (e.dialog == Dlg::Atis) {
        // The sample's runway numbers "09" and "03" are kept as whole numbers.
        const Object& atis = p.w().scenery().object(Kind::Atis, 1);
        // The runways expected in each of the ATIS columns after OK.
        const char* runways[] = {"9", "27", "3", "21"};
        for (int c = cols::atisRunways::First; c < cols::atisRunways::First + cols::atisRunways::Count; ++c) {
            EXPECT_EQ(atis.cell(rows::atis::Pistes, c).toText(), runways[c - 1]);
        }
        EXPECT_EQ(p.steps(), 1);
        return;
    }
    EXPECT_EQ(p.text(), before);
    EXPECT_EQ(p.steps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogHistory, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(dialogName(info.param.dialog)); });

class NewObject : public ::testing::TestWithParam<Dlg> {};

void create(Project& p, Dlg d)
{
    if (d == Dlg::Fuel) {
        // The fuel area is created at 30, 40. Every other kind goes through beginCreate, which
        // returns zero on failure.
        ASSERT_TRUE(p.w().document().beginCreateFuel(30, 40));
    } else {
        ASSERT_NE(p.w().document().beginCreate(Project::kindOf(d), 30.0, 40.0, 1.0), 0);
    }
}

int countOf(Project& p, Dlg d)
{
    // There is at most one fuel area, so its count is 0 or 1.
    return d == Dlg::Fuel ? (p.w().scenery().exists(Record::Fuel) ? 1 : 0) : p.w().scenery().count(Project::kindOf(d));
}

// What a new object needs before OK: the fields creation leaves empty.
void fillNew(FacilityDialog& d, Dlg dialog)
{
    // Fills what creation leaves empty, so the checks pass on OK. The Cancel test fills them too,
    // to show that typed values do not keep the object. The fuel area and dynamic object pass with
    // their creation values.
    switch (dialog) {
        case Dlg::Vor:
        case Dlg::Ndb:
            setField(d, "TextId", "NEW");
            setField(d, "TextNom", "New station");
            break;
        case Dlg::Atis: setField(d, "TextTexte", "Information bravo"); break;
        case Dlg::Pos: setField(d, "TextNom", "Gate 2"); break;
        case Dlg::Fuel:
        case Dlg::Dyn: break;
    }
}

TEST_P(NewObject, CancelTakesItOutAndLeavesNoStep)
{
    const Dlg d = GetParam();
    // An empty project, so the new object's number is the previous count plus one.
    Project p(false);
    const std::string before = p.text();
    const int count = countOf(p, d);
    create(p, d);
    EXPECT_EQ(countOf(p, d), count + 1);
    whenShown([d](FacilityDialog& dialog) {
        fillNew(dialog, d);
        clickCancel(dialog);
    });
    // Opens the editor of the object just created.
    p.open(d, count + 1);
    // Cancel of a new object removes it, ends the pending creation and leaves the file as it was
    // before creation.
    EXPECT_EQ(countOf(p, d), count);
    EXPECT_FALSE(p.w().document().newObject());
    EXPECT_EQ(p.steps(), 0);
    EXPECT_EQ(p.text(), before);
}

TEST_P(NewObject, OkKeepsItAsOneStep)
{
    const Dlg d = GetParam();
    Project p(false);
    const std::string before = p.text();
    const int count = countOf(p, d);
    create(p, d);
    whenShown([d](FacilityDialog& dialog) {
        fillNew(dialog, d);
        clickOk(dialog);
    });
    p.open(d, count + 1);
    EXPECT_EQ(countOf(p, d), count + 1);
    EXPECT_FALSE(p.w().document().newObject());
    // Creating the object and storing its fields together make one step; a single undo takes both
    // back.
    EXPECT_EQ(p.steps(), 1);
    p.w().document().undoStack().undo();
    EXPECT_EQ(countOf(p, d), count);
    EXPECT_EQ(p.text(), before);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, NewObject,
                         ::testing::Values(Dlg::Vor, Dlg::Ndb, Dlg::Atis, Dlg::Fuel, Dlg::Pos, Dlg::Dyn),
                         [](const auto& info) { return std::string(dialogName(info.param)); });

TEST(RadioBeacons, StationOkTurnsThemOnAndTheSettingsFileKeepsIt)
{
    struct Case {
        Dlg dialog;
        bool ok;
        bool shownAfter;
    };
    // Only OK on a VOR, NDB or ATIS turns the stations on. Cancel, and OK on any other dialog,
    // leave them hidden.
    const Case cases[] = {{Dlg::Vor, true, true},  {Dlg::Ndb, true, true},   {Dlg::Atis, true, true},
                          {Dlg::Vor, false, false}, {Dlg::Pos, true, false}, {Dlg::Dyn, true, false},
                          {Dlg::Fuel, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(dialogName(c.dialog)) + (c.ok ? " OK" : " Cancel"));
        // Each case starts from the sample with stations hidden, so one case's setting cannot
        // carry into the next.
        Project p(true, false);
        ASSERT_FALSE(p.stationsShown());
        // Captures `c` by reference. That holds because the timer fires inside p.open() during
        // this same loop pass.
        whenShown([&c](FacilityDialog& d) { c.ok ? clickOk(d) : clickCancel(d); });
        p.open(c.dialog);
        EXPECT_EQ(p.stationsShown(), c.shownAfter);
        // The option must reach the settings file, not only the running settings.
        EXPECT_EQ(p.stationsShownInFile(), c.shownAfter);
        // The display option is a setting, not a change of the project
        // (OK of the sample's ATIS is one step all the same: its runway
        // numbers "09" and "03" become whole numbers).
        EXPECT_EQ(p.steps(), c.dialog == Dlg::Atis && c.ok ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------
// Captions, help and field names

struct Face {
    Dlg dialog;
    const char* en;
    const char* fr;
    // The help topic that both F1 and the Help button must request.
    int topic;
};
// The captions hold two spaces before the object number, and the VOR, NDB and ATIS captions are
// the same in both languages.
const Face kFaces[] = {
    {Dlg::Vor, "VOR  1", "VOR  1", 800},
    {Dlg::Ndb, "NDB  1", "NDB  1", 810},
    {Dlg::Atis, "ATIS  1", "ATIS  1", 790},
    {Dlg::Fuel, "Fuel Area", "Aire carburant", 760},
    {Dlg::Pos, "Initial location  1", "Position de départ  1", 780},
    {Dlg::Dyn, "Dynamic object  1", "Objet dynamique  1", 770},
};

class DialogFace : public ::testing::TestWithParam<std::tuple<Face, Language>> {};

TEST_P(DialogFace, CaptionHelpAndNamedFields)
{
    const auto& [f, language] = GetParam();
    StationBench bench;
    auto d = bench.open(f.dialog, language);
    EXPECT_EQ(d->objectName().toStdString(), dialogName(f.dialog));
    EXPECT_EQ(d->windowTitle().toStdString(), language == Language::French ? f.fr : f.en);
    EXPECT_EQ(d->findChild<QPushButton*>("CancelButton")->text(),
              language == Language::French ? QStringLiteral("Annuler") : QStringLiteral("Cancel"));

    // F1 goes to the dialog as a key event, and then the Help button is clicked. Both must ask for
    // the same topic, in that order.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(d.get(), &f1);
    d->findChild<QPushButton*>("HelpButton")->click();
    EXPECT_EQ(bench.help.topics(), std::vector<int>({f.topic, f.topic}));

    // Every field has a name that says what it holds.
    for (QWidget* field : d->findChildren<QWidget*>()) {
        // Every editable field, whether line, combo or plain text box, needs an accessible name.
        if (qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) ||
            qobject_cast<QPlainTextEdit*>(field)) {
            EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString();
        }
    }
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
        // Hidden buttons are skipped, such as colour boxes the current type does not use. A shown
        // button needs either text or an accessible name.
        if (!b->isHidden()) {
            EXPECT_FALSE(b->text().isEmpty() && b->accessibleName().isEmpty()) << b->objectName().toStdString();
        }
    }
    // No caption is left empty (hidden colour labels aside).
    for (QLabel* label : d->findChildren<QLabel*>()) {
        // Hidden labels are skipped; every shown label must have a caption.
        if (!label->isHidden()) {
            EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFace,
                         ::testing::Combine(::testing::ValuesIn(kFaces),
                                            ::testing::Values(Language::English, Language::French)),
                         [](const auto& info) {
                             return std::string(dialogName(std::get<0>(info.param).dialog)) +
                                    (std::get<1>(info.param) == Language::French ? "_fr" : "_en");
                         });

TEST(DialogTexts, StationCaptionsInFrench)
{
    StationBench bench;
    auto vor = bench.open(Dlg::Vor, Language::French);
    QStringList captions;
    for (QLabel* l : vor->findChildren<QLabel*>()) {
        captions << l->text();
    }
    // Qt shows "&&" in a label as a single "&". The stored text keeps the doubled form, so it is
    // compared that way.
    for (const char* c : {"Fréquence :", "Portée :", "Indicatif && nom :", "Commentaire :", "Mhz"}) {
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;
    }
    auto atis = bench.open(Dlg::Atis, Language::French);
    captions.clear();
    for (QLabel* l : atis->findChildren<QLabel*>()) {
        captions << l->text();
    }
    for (const char* c : {"Pistes en service :", "(vents de 0 à 89 deg.)", "(vents de 90 à 179 deg.)",
                          "(vents de 180 à 269 deg.)", "(vents de 270 à 359 deg.)", "Message :"}) {
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;
    }
    auto* units = atis->findChild<QComboBox*>("ComboPortee");
    // Four unit entries in the order meters, feet, kilometers, nautical miles. The first and last
    // are checked for their French text.
    ASSERT_EQ(units->count(), 4);
    EXPECT_EQ(units->itemText(0), QStringLiteral("Mètres"));
    EXPECT_EQ(units->itemText(3), QStringLiteral("Miles nautiques"));
}

}  // namespace
}  // namespace brv::test
