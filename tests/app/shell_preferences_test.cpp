// The preferences dialog: its checks, what OK stores and writes, the map
// following the display options at once, damaged settings, and Copy BGL
// asking for the scenery folder until one was chosen.

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLibraryInfo>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "build/build_controller.h"
#include "platform/process_runner.h"
#include "map/map_canvas.h"
#include "map/map_toolbar.h"
#include "shell/preferences.h"
#include "shell_test_support.h"

namespace brv::test {
namespace {

// Returns settings filled by ResetSettings, the values of a first start, without reading or
// writing any file.
Settings defaults()
{
    Settings s;
    ResetSettings(s);
    return s;
}

// One row of the grid table: whether the grid is shown, the text typed in the grid field, and the
// text expected in Settings::grid afterwards.
struct GridCase {
    bool shown;
    const char* typed;
    const char* stored;  // nullptr: refused
};

class GridSpacing : public ::testing::TestWithParam<GridCase> {};

// Each case gets a fresh dialog loaded with the defaults. A refused case ends after the message
// and the focus check.
TEST_P(GridSpacing, From100To10000MetresWhileShown)
{
    const GridCase& c = GetParam();
    ScriptedPrompter prompter;
    frmPath d(Language::English, prompter, nullptr);
    Settings s = defaults();
    d.load(s);
    d.show();
    field<QCheckBox>(d, "CheckGrille")->setChecked(c.shown);
    setText(d, "TextGrille", QString::fromLatin1(c.typed));
    // A refused value leaves check() false, so store() is never reached and the stored settings
    // are not compared.
    if (c.stored == nullptr) {
        EXPECT_FALSE(d.check());
        EXPECT_EQ(lastMessage(prompter), QStringLiteral("Grid distance value must be numeric, greater or equal than 100 "
                                                        "and less than 10000 meters."));
        EXPECT_EQ(d.focusWidget(), edit(d, "TextGrille"));
        return;
    }
    ASSERT_TRUE(d.check()) << lastMessage(prompter).toStdString();
    d.store(s);
    EXPECT_EQ(s.grid, c.stored);
    EXPECT_EQ(displayOption(s, DisplayOption::ShowGrid), c.shown);
}

// The limits are inclusive: 100 and 10000 pass, 99.9 and 10001 do not. "150,5" is stored as
// "150.5", so a comma is read as the decimal mark here. With the grid hidden, anything typed, even
// 50 or nothing, is stored as "0".
const GridCase kGridCases[] = {
    {true, "50", nullptr},    {true, "99.9", nullptr}, {true, "100", "100"},     {true, "10000", "10000"},
    {true, "10001", nullptr}, {true, "", nullptr},     {true, "150,5", "150.5"}, {true, "abc", nullptr},
    {false, "50", "0"},       {false, "", "0"},
};

INSTANTIATE_TEST_SUITE_P(Boundaries, GridSpacing, ::testing::ValuesIn(kGridCases));

TEST(Preferences, LoadsAndStoresEverySetting)
{
    TestFolder folder;
    const QString fs = folder.file(QStringLiteral("fs98"));
    const QString scenery = folder.file(QStringLiteral("fs98/scenery"));
    QDir().mkpath(scenery);
    ScriptedPrompter prompter;
    frmPath d(Language::English, prompter, nullptr);
    Settings s = defaults();
    // "8" selects the third simulator option, as the check of OptionFs_2 below shows.
    s.fsVersion = "8";
    // The paths end with a separator and use native separators, the same form that store() is
    // expected to write back for the scenery folder further down.
    s.fsPath = QDir::toNativeSeparators(fs + QLatin1Char('/')).toStdString();
    s.fsSceneryPath = QDir::toNativeSeparators(scenery + QLatin1Char('/')).toStdString();
    s.brenvik = "1010101011100101";
    s.grid = "500";
    s.offsetX = "-12";
    s.offsetY = "7";
    s.morvaSwitch = {"-w", "", "-q"};
    s.zelkorSwitch = {"-S", "-O", ""};
    s.textEditor = "notepad";
    d.load(s);
    EXPECT_TRUE(field<QRadioButton>(d, "OptionFs_2")->isChecked());
    EXPECT_EQ(d.simulatorFolder()->folder(), fs);
    EXPECT_EQ(d.sceneryFolder()->folder(), scenery);
    EXPECT_TRUE(field<QCheckBox>(d, "CheckAirScrollBars")->isChecked());
    EXPECT_FALSE(field<QCheckBox>(d, "CheckAirToolBar")->isChecked());
    EXPECT_EQ(edit(d, "TextGrille")->text(), QStringLiteral("500"));
    EXPECT_EQ(edit(d, "TextOffsetX")->text(), QStringLiteral("-12"));
    EXPECT_EQ(edit(d, "TextMorva_3")->text(), QStringLiteral("-q"));
    EXPECT_EQ(edit(d, "TextZelkor_2")->text(), QStringLiteral("-O"));

    // Unchanged, everything is stored as it was read.
    ASSERT_TRUE(d.check());
    // Storing into a copy and comparing the settings file texts shows that load and store give
    // back the same values when nothing was touched.
    Settings same = s;
    d.store(same);
    EXPECT_EQ(settingsFileText(same), settingsFileText(s));

    // OptionFs_0 is stored as fsVersion "5", as the check after store shows.
    click(d, "OptionFs_0");
    field<QCheckBox>(d, "CheckAirToolBar")->setChecked(true);
    field<QCheckBox>(d, "CheckSauvegarde")->setChecked(false);
    d.sceneryFolder()->setFolder(fs);
    setText(d, "TextZelkor_3", QStringLiteral("-M3"));
    // An empty editor field is filled in by check() itself with "notepad.exe", which is visible in
    // the field before store runs.
    setText(d, "TextEditeur", QString());
    ASSERT_TRUE(d.check());
    EXPECT_EQ(edit(d, "TextEditeur")->text(), QStringLiteral("notepad.exe"));
    // Compared with the loaded brenvik text, only the second character (0 to 1) and the eleventh
    // (1 to 0) differ, one for each of the two check boxes changed above.
    d.store(s);
    EXPECT_EQ(s.fsVersion, "5");
    // Positions 12 to 16 are kept as they were.
    EXPECT_EQ(s.brenvik, "1110101011000101");
    EXPECT_EQ(s.fsSceneryPath, QDir::toNativeSeparators(fs + QLatin1Char('/')).toStdString());
    EXPECT_EQ(s.zelkorSwitch[2], "-M3");
    EXPECT_EQ(s.textEditor, "notepad.exe");
}

TEST(Preferences, EditorMustBeAProgramThatExists)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    frmPath d(Language::French, prompter, nullptr);
    d.load(defaults());
    d.show();
    // Bare program names are accepted in any case and with or without .exe.
    for (const char* ok : {"NOTEPAD.EXE", "notepad", "sh"}) {
        setText(d, "TextEditeur", QString::fromLatin1(ok));
        EXPECT_TRUE(d.check()) << ok;
    }
    // A script in the test folder plays the editor given by a full path, which must name an
    // existing file.
    folder.write(QStringLiteral("ed"), "#!/bin/sh\n");
    setText(d, "TextEditeur", folder.file(QStringLiteral("ed")));
    EXPECT_TRUE(d.check());
    setText(d, "TextEditeur", QStringLiteral("/no/such/editor"));
    EXPECT_FALSE(d.check());
    // The French message puts the typed path first, then a blank before the colon.
    EXPECT_EQ(lastMessage(prompter), QStringLiteral("/no/such/editor : ce fichier est inexistant."));
    EXPECT_EQ(d.focusWidget(), edit(d, "TextEditeur"));
}

TEST(Preferences, FolderThatIsGoneShowsItsNearestParent)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    frmPath d(Language::English, prompter, nullptr);
    Settings s = defaults();
    // Neither folder exists, so the chooser shows the test folder itself, the nearest parent that
    // does exist.
    s.fsPath = folder.file(QStringLiteral("gone/away/")).toStdString();
    d.load(s);
    EXPECT_EQ(d.simulatorFolder()->folder(), folder.path());
    // Left alone, the setting keeps its text.
    ASSERT_TRUE(d.check());
    d.store(s);
    // store() writes back the loaded text, not the parent that the chooser fell back to, because
    // no other folder was picked.
    EXPECT_EQ(s.fsPath, folder.file(QStringLiteral("gone/away/")).toStdString());
    // The first-start "c:\" stands for the simulator's drive of this host.
    d.load(defaults());
    EXPECT_EQ(d.sceneryFolder()->folder(), QDir::cleanPath(simulatorDriveRoot()));
}

TEST(Preferences, ChosenFolderComesIntoViewOnceItsParentsAreRead)
{
    // A folder deep under the root drive, far down lists that are read in
    // the background: Qt's own translations.
    const QString deep = QDir::cleanPath(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Qt's translations come in a package of their own
    // (qt6-translations-l10n on Debian), which a machine may lack.
    if (!QFileInfo(deep).isDir()) {
        GTEST_SKIP() << "no Qt translations folder";
    }
    ScriptedPrompter prompter;
    frmPath d(Language::English, prompter, nullptr);
    Settings s = defaults();
    s.fsPath = (deep + QLatin1Char('/')).toStdString();
    d.load(s);
    d.show();
    QTreeView* tree = d.simulatorFolder()->folders();
    // Reads the path of the tree's current row from its file system model, or gives an empty
    // string when the view has another kind of model.
    auto shownPath = [tree] {
        const auto* model = qobject_cast<const QFileSystemModel*>(tree->model());
        return model != nullptr ? model->filePath(tree->currentIndex()) : QString();
    };
    // The row counts as in view when the centre of its rectangle lies inside the viewport.
    auto inView = [tree] {
        const QRect r = tree->visualRect(tree->currentIndex());
        return r.isValid() && tree->viewport()->rect().contains(r.center());
    };
    // Early on the list holds little more than the way down; the rows read
    // later push the folder down and out of view unless the list follows.
    QTest::qWait(2000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownPath() == deep && inView(); }, 3000))
        << shownPath().toStdString() << " at " << tree->visualRect(tree->currentIndex()).y();
    EXPECT_EQ(d.simulatorFolder()->folder(), deep);
}

TEST(Preferences, OkWritesTheFileAndTheMapFollowsAtOnce)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;
    w.FileOpenDirect(folder.writeProject(QStringLiteral("p/a.brv"), QStringLiteral("S")));
    ASSERT_TRUE(w.projectOpen());
    // A selected polygon lets the test see the map drop it from the selection once polygons are
    // hidden.
    const int p = w.scenery().addInstance(Kind::Polygone);
    w.document().setSelection(Selection::only(Kind::Polygone, p));
    ASSERT_TRUE(displayOption(w.settings(), DisplayOption::ToolBar));
    ASSERT_FALSE(w.toolbar()->isHidden());
    // Taken before the dialog so the count after OK can show that no step was added.
    const int undoSteps = w.document().undoStack().count();

    {
        // Runs inside the dialog opened by the menu entry: hides the toolbar and the polygons and
        // sets a shown grid of 250 before OK.
        AnswerDialogs answer([](QDialog& dlg) {
            field<QCheckBox>(dlg, "CheckAirToolBar")->setChecked(false);
            field<QCheckBox>(dlg, "CheckAirPol")->setChecked(false);
            field<QCheckBox>(dlg, "CheckGrille")->setChecked(true);
            setText(dlg, "TextGrille", QStringLiteral("250"));
        });
        // optionsChoix[1] opens the preferences dialog.
        w.menus().optionsChoix[1]->trigger();
        EXPECT_EQ(answer.shown, 1);
    }
    EXPECT_TRUE(w.toolbar()->isHidden());
    // Hiding polygons takes them out of the selection at once, without reopening the project.
    EXPECT_EQ(w.document().selection().of(Kind::Polygone), 0);
    EXPECT_EQ(w.settings().grid, "250");
    const QByteArray ini = folder.read(QStringLiteral("brenvik.ini"));
    EXPECT_TRUE(ini.contains("\r\nGrid=250\r\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("\r\nBrenvik=0011001101000000\r\n")) << ini.constData();
    // Settings are not part of the project's history.
    EXPECT_EQ(w.document().undoStack().count(), undoSteps);

    // A refused grid keeps the dialog open and changes nothing.
    {
        // With 50 the check refuses, so the grid stored by the previous run, 250, must remain.
        AnswerDialogs answer([](QDialog& dlg) { setText(dlg, "TextGrille", QStringLiteral("50")); });
        w.menus().optionsChoix[1]->trigger();
    }
    EXPECT_EQ(w.settings().grid, "250");
    EXPECT_TRUE(lastMessage(d.prompter).startsWith(QStringLiteral("Grid distance value must")))
        << lastMessage(d.prompter).toStdString();
}

TEST(Preferences, DamagedSettingsAreResetWithTheMessage)
{
    TestFolder folder;
    Settings s = folder.defaults();
    s.fsVersion = "7";
    // Language 1 makes the reset message French; the reset then brings back the default language,
    // English.
    s.language = 1;
    s.lastBrv[0] = "/tmp/x.brv";
    folder.writeSettings(s);
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;
    // Closes the dialog without OK, the same call as the cancelled Copy BGL case further down.
    AnswerDialogs answer({}, false);
    w.menus().optionsChoix[1]->trigger();
    EXPECT_EQ(answer.shown, 1);
    ASSERT_EQ(d.prompter.messages().size(), 1u);
    EXPECT_EQ(d.prompter.messages()[0],
              QStringLiteral("Le fichier de configuration (brenvik.ini) est invalide ou a \u00e9t\u00e9 alt\u00e9r\u00e9. "
                             "Il va \u00eatre r\u00e9initialis\u00e9."));
    // Both the settings in memory and the file on disk are replaced by the text of the defaults.
    EXPECT_EQ(settingsFileText(w.settings()), settingsFileText(folder.defaults()));
    EXPECT_EQ(folder.read(QStringLiteral("brenvik.ini")), QByteArray::fromStdString(settingsFileText(folder.defaults())));
    EXPECT_EQ(w.language(), Language::English);
}

// Plays the assembler: writes the BGL and an OK log.
class OkAssembler : public Launcher {
public:
    // Nothing is started; a detached launch only reports success.
    bool startDetached(const Command&) override { return true; }
    // Runs no program: writes three bytes to the file named by the second argument, writes an OK
    // log next to the program, and returns 0 as the exit code.
    int runAndWait(const Command& c) override
    {
        const QString folder = QFileInfo(c.program).absolutePath();
        QFile bgl(c.args.value(1));
        if (bgl.open(QIODevice::WriteOnly)) {
            bgl.write("BGL");
        }
        QFile log(folder + QStringLiteral("/mrverror.log"));
        if (log.open(QIODevice::WriteOnly)) {
            log.write("Morva compilation status: OK\r\n");
        }
        return 0;
    }
};

TEST(CopyBgl, AsksForTheSceneryFolderUntilOneWasChosen)
{
    TestFolder folder;
    const QString scenery = folder.file(QStringLiteral("scenery"));
    QDir().mkpath(scenery);
    ScriptedPrompter prompter;
    OkAssembler launcher;
    Form1 w(prompter, launcher, folder.path());
    StartupOptions o;
    // No splash wait, so start-up returns at once.
    o.splashMilliseconds = 0;
    ASSERT_TRUE(w.startUp(o));
    w.FileNew();
    // A project is named before it is built.
    prompter.queueFile(folder.file(QStringLiteral("New.brv")));
    // The queued file answers the save prompt, naming the project New.brv, which is why the copy
    // below is New.bgl.
    ASSERT_TRUE(w.builder().generate(false));
    ASSERT_TRUE(w.builder().compiled());
    // Clears the recorded messages so the checks below see only what Copy BGL says.
    prompter.clear();

    // Cancelled: nothing is copied and nothing said.
    {
        AnswerDialogs answer({}, false);
        w.menus().fichierChoix[fichier::CopyBgl]->trigger();
        EXPECT_EQ(answer.shown, 1);
    }
    EXPECT_TRUE(prompter.messages().empty());
    // Cancelling keeps the default scenery path in memory.
    EXPECT_EQ(w.settings().fsSceneryPath, defaults().fsSceneryPath);

    // Chosen: the setting is written and the copy goes there.
    {
        AnswerDialogs answer([&scenery](QDialog& dlg) {
            // The note label is shown because this dialog was opened to ask for the scenery
            // folder.
            EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("LabelNote"))->isVisible());
            static_cast<frmPath&>(dlg).sceneryFolder()->setFolder(scenery);
        });
        w.menus().fichierChoix[fichier::CopyBgl]->trigger();
        EXPECT_EQ(answer.shown, 1);
    }
    EXPECT_EQ(w.settings().fsSceneryPath, QDir::toNativeSeparators(scenery + QLatin1Char('/')).toStdString());
    // The copy keeps the project's name with the .bgl extension.
    EXPECT_TRUE(QFileInfo::exists(scenery + QStringLiteral("/New.bgl")));
    EXPECT_TRUE(folder.read(QStringLiteral("brenvik.ini")).contains(QByteArray("FS_Scenery_Path=") + scenery.toUtf8()));

    // From now on it copies without asking.
    QFile::remove(scenery + QStringLiteral("/New.bgl"));
    {
        // Expect::Any lets the block pass when no dialog appears at all; shown then stays 0.
        AnswerDialogs answer({}, true, AnswerDialogs::Expect::Any);
        w.menus().fichierChoix[fichier::CopyBgl]->trigger();
        EXPECT_EQ(answer.shown, 0);
    }
    EXPECT_TRUE(QFileInfo::exists(scenery + QStringLiteral("/New.bgl")));
    // Leaves the document marked as saved before w goes out of scope.
    w.document().markSaved();
}

}  // namespace
}  // namespace brv::test
