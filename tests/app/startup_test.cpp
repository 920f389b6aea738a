// Start-up, splash and shut-down of the designer.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include "map/map_canvas.h"
#include "shell/splash.h"
#include "test_folder.h"

namespace brv::test {
namespace {

// Returns a "<missing name>" text instead of an empty string when no action has that object name,
// so a failed comparison shows which action was absent.
QString actionText(Form1& w, const char* name)
{
    auto* a = w.findChild<QAction*>(QString::fromLatin1(name));
    return a ? a->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// A missing action gives false, the same as a disabled one.
bool enabled(Form1& w, const char* name)
{
    auto* a = w.findChild<QAction*>(QString::fromLatin1(name));
    return a && a->isEnabled();
}

// Only the action's own visibility flag is read. A missing action gives false.
bool visible(Form1& w, const char* name)
{
    auto* a = w.findChild<QAction*>(QString::fromLatin1(name));
    return a && a->isVisible();
}

// Gives an empty title when no menu has that object name.
QString menuTitle(Form1& w, const char* name)
{
    auto* m = w.findChild<QMenu*>(QString::fromLatin1(name));
    return m ? m->title() : QString();
}

// A fresh test folder has no settings file, so start-up runs from defaults, writes brenvik.ini and
// must show no message box at all.
TEST(Startup, FirstStartWritesDefaultSettingsAndStartsInEnglish)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    EXPECT_TRUE(d.prompter.shown().empty());

    Settings defaults = folder.defaults();
    // The expected file is the folder defaults with the text editor set to notepad.exe, the value
    // start-up puts in place of an empty editor (see SettingsFileQuirksAreKept).
    defaults.textEditor = "notepad.exe";
    EXPECT_EQ(folder.read(QStringLiteral("brenvik.ini")).toStdString(), settingsFileText(defaults));
    // Checks the opening lines literally, with their CRLF ends, so the header does not rest only
    // on settingsFileText.
    EXPECT_TRUE(folder.read(QStringLiteral("brenvik.ini")).startsWith("Brenvik v2.10  -  Configuration file\r\n\r\nBrenvik=0111101100000000\r\nLanguage=0\r\n"));

    Form1& w = d.window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Brenvik v2.10"));
    EXPECT_EQ(w.language(), Language::English);
    // The texture header read from resource/r8bmp.dat is held at a fixed 1078 bytes and begins
    // with "BM".
    EXPECT_EQ(w.textureHeader().size(), 1078u);
    EXPECT_EQ(w.textureHeader().substr(0, 2), "BM");
    EXPECT_TRUE(w.startUpComplete());
    EXPECT_FALSE(w.projectOpen());
    // The map canvas stays hidden until a project is open; FileNew in the French test makes it
    // visible.
    EXPECT_FALSE(w.canvas()->isVisibleTo(&w));

    // Menu bar and initial states without a project.
    EXPECT_EQ(menuTitle(w, "MNU_Fichier"), QStringLiteral("&File"));
    EXPECT_EQ(menuTitle(w, "MNU_Outil"), QStringLiteral("&Tools"));
    EXPECT_EQ(menuTitle(w, "MNU_Aide"), QStringLiteral("&?"));
    EXPECT_EQ(actionText(w, "MNU_FichierChoix_0"), QStringLiteral("&New"));
    EXPECT_EQ(actionText(w, "MNU_FichierChoix_3"), QStringLiteral("Save &as"));
    EXPECT_EQ(actionText(w, "MNU_FichierChoix_8"), QStringLiteral("&Generate BGL"));
    EXPECT_EQ(actionText(w, "MorvaAbout"), QStringLiteral("About M&ORVA"));
    EXPECT_TRUE(enabled(w, "MNU_FichierChoix_0"));
    EXPECT_TRUE(enabled(w, "MNU_FichierChoix_1"));
    // With no project, the File, Edition, Sections and Options items that act on a project are
    // disabled, while New, Open and Exit stay enabled.
    for (const char* off : {"MNU_FichierChoix_2", "MNU_FichierChoix_3", "MNU_FichierChoix_4", "MNU_FichierChoix_6",
                            "MNU_FichierChoix_8", "MNU_FichierChoix_9", "MNU_FichierChoix_10", "MNU_EditionChoix_0",
                            "MNU_SectionsChoix_0", "MNU_SectionsChoix_16", "MNU_OptionsChoix_2"}) {
        EXPECT_FALSE(enabled(w, off)) << off;
    }
    EXPECT_TRUE(enabled(w, "MNU_FichierChoix_12"));
    // This tools action is checked through enabledByRule, not through QAction::isEnabled.
    EXPECT_TRUE(enabledByRule(w.findChild<QAction*>(QStringLiteral("MNU_OutilChoix_0"))));
    // These File items are hidden, not just disabled, when no project is open.
    for (const char* hidden : {"MNU_FichierChoix_13", "MNU_FichierChoix_14", "MNU_FichierChoix_17"}) {
        EXPECT_FALSE(visible(w, hidden)) << hidden;
    }
    auto* english = w.findChild<QAction*>(QStringLiteral("MNU_OptionsLangageChoix_0"));
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(english->isChecked());
    // Shortcuts are compared as QKeySequence values, so the test does not depend on the text form
    // of the key.
    EXPECT_EQ(w.findChild<QAction*>(QStringLiteral("MNU_FichierChoix_8"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    EXPECT_EQ(w.findChild<QAction*>(QStringLiteral("MNU_SectionsChoix_15"))->shortcut(), QKeySequence(QStringLiteral("Shift+F11")));
    EXPECT_EQ(w.findChild<QAction*>(QStringLiteral("MNU_FichierChoix_16"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+F3")));
    // The creation menu exists for the map but is not in the bar.
    auto* creation = w.findChild<QMenu*>(QStringLiteral("MNU_Creation"));
    // The creation menu is looked up as a child of the window. The loop below then checks that no
    // menu-bar action leads to it.
    ASSERT_NE(creation, nullptr);
    EXPECT_EQ(actionText(w, "MNU_CreationChoix_6"), QStringLiteral("&Runway"));
    for (QAction* a : w.menuBar()->actions()) {
        EXPECT_NE(a->menu(), creation);
    }
}

// Language=1 in the settings file selects French for menu titles, action texts, the help file and
// the name of a new project.
TEST(Startup, FrenchSettingsGiveFrenchMenusAndNewProjectTitle)
{
    TestFolder folder;
    Settings s = folder.defaults();
    s.language = 1;
    folder.writeSettings(s);
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;

    EXPECT_EQ(w.language(), Language::French);
    EXPECT_EQ(menuTitle(w, "MNU_Fichier"), QStringLiteral("&Fichier"));
    EXPECT_EQ(menuTitle(w, "MNU_Edition"), QStringLiteral("&Edition"));
    EXPECT_EQ(menuTitle(w, "MNU_Outil"), QStringLiteral("O&utils"));
    EXPECT_EQ(actionText(w, "MNU_FichierChoix_0"), QStringLiteral("&Nouveau"));
    EXPECT_EQ(actionText(w, "MNU_FichierChoix_8"), QStringLiteral("&Générer BGL"));
    EXPECT_EQ(actionText(w, "MNU_FichierChoix_10"), QStringLiteral("E&xécuter FS"));
    EXPECT_EQ(actionText(w, "MNU_SectionsChoix_8"), QStringLiteral("B&âtiments"));
    EXPECT_EQ(actionText(w, "MNU_OptionsChoix_1"), QStringLiteral("&Préférences"));
    EXPECT_EQ(actionText(w, "MNU_OptionsLangageChoix_1"), QStringLiteral("&Français"));
    EXPECT_EQ(actionText(w, "MNU_AideChoix_2"), QStringLiteral("Dé&pannage"));
    EXPECT_EQ(actionText(w, "MNU_CreationChoix_9"), QStringLiteral("Po&sition de départ"));
    // The About MORVA text is the same in both languages.
    EXPECT_EQ(actionText(w, "MorvaAbout"), QStringLiteral("About M&ORVA"));
    EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("MNU_OptionsLangageChoix_1"))->isChecked());
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("MNU_OptionsLangageChoix_0"))->isChecked());
    // The French help file is the one whose name ends in _f.
    EXPECT_TRUE(w.helpFile().endsWith(QStringLiteral("brnvk_f.hlp")));

    // FileNew names the untitled project in the current language and places it in the program
    // folder, which here is the test folder.
    w.FileNew();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Nouveau.brv - Brenvik v2.10"));
    EXPECT_EQ(w.projectTitle(), QStringLiteral("Nouveau.brv"));
    EXPECT_EQ(w.projectFolder(), folder.path());
    EXPECT_TRUE(w.projectOpen());
    EXPECT_TRUE(w.canvas()->isVisibleTo(&w));
    for (const char* on : {"MNU_FichierChoix_2", "MNU_FichierChoix_3", "MNU_FichierChoix_4", "MNU_FichierChoix_6",
                           "MNU_FichierChoix_8", "MNU_SectionsChoix_0", "MNU_SectionsChoix_2", "MNU_OptionsChoix_2"}) {
        // The project actions become active once a project is open. They are checked through
        // enabledByRule.
        EXPECT_TRUE(enabledByRule(w.findChild<QAction*>(QString::fromLatin1(on)))) << on;
    }
    // Right after FileNew these items stay disabled. The splash test shows items 9 and 10 enabled
    // once a project is opened from a file.
    for (const char* off : {"MNU_FichierChoix_9", "MNU_FichierChoix_10", "MNU_SectionsChoix_4"}) {
        EXPECT_FALSE(enabled(w, off)) << off;
    }
    EXPECT_EQ(actionText(w, "MNU_FichierChoix_6"), QStringLiteral("&Importer fond de carte"));
}

// Key names are matched without regard to case, and a Language value is read up to the first
// character that is not a digit.
TEST(Startup, SettingsFileQuirksAreKept)
{
    TestFolder folder;
    // Lower-case keys, a Language value followed by a letter, an empty text
    // editor (rewritten at start-up) and no OffsetX line.
    folder.write(QStringLiteral("brenvik.ini"),
                 "Brenvik v2.10  -  Configuration file\r\n\r\nbrenvik=0111101100000000\r\nlanguage=1x\r\n"
                 "last_brv1=/tmp/a.brv\r\nText_Editor=\r\n");
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    // "1x" is read as 1, so the interface comes up in French.
    EXPECT_EQ(d.window.language(), Language::French);
    EXPECT_EQ(d.window.settings().textEditor, "notepad.exe");
    // A missing OffsetX line yields "0".
    EXPECT_EQ(d.window.settings().offsetX, "0");
    // last_brv1 in the file fills slot 0 of lastBrv: the file counts from 1, the array from 0.
    EXPECT_EQ(d.window.settings().lastBrv[0], "/tmp/a.brv");
    const QByteArray ini = folder.read(QStringLiteral("brenvik.ini"));
    // The file written back uses the canonical key case and puts notepad.exe in as the editor.
    EXPECT_TRUE(ini.contains("\r\nText_Editor=notepad.exe\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\r\nLanguage=1\r\n")) << ini.toStdString();
}

// Start-up checks that end the program: the message shown, word for word.
struct FailureCase {
    // Used as the suffix of the generated test name, so it must be a valid identifier.
    const char* name;
    // Damages the fresh test folder before the designer is built.
    void (*prepare)(TestFolder&);
    // The exact text of the single error box, compared after UTF-8 decoding.
    const char* message;
};

// The missing texture header message is always given in both languages, whatever the language
// setting.
const char* const kR8Missing =
    "The file resource\\r8bmp.dat is missing in your Brenvik folder. Please reinstall Brenvik.\n\n"
    "Le fichier resource\\r8bmp.dat est absent de votre dossier Brenvik. Veuillez réinstaller Brenvik.";
// The long-name message is shown in one language, chosen from the settings file, as the two
// LongFolderName cases show.
const char* const kLongEn =
    "Brenvik cannot handle the Win95 long names. Please reinstall Brenvik into a pure DOS name folder, i.e. not "
    "more than 8 characters in each sub folder name.";
const char* const kLongFr =
    "Brenvik ne peut pas gérer les noms longs de Win95. Veuillez réinstaller Brenvik dans un dossier dont chaque "
    "nom de sous-dossier ne dépasse pas 8 caractères";

// A missing splash and an unreadable splash give the same message but different numbers in
// parentheses.
const FailureCase kFailures[] = {
    {"MissingTextureHeader", [](TestFolder& f) { QFile::remove(f.file(QStringLiteral("resource/r8bmp.dat"))); },
     kR8Missing},
    {"MissingSplash", [](TestFolder& f) { QFile::remove(f.file(QStringLiteral("resource/start1.bmp"))); },
     "The file resource\\start1.bmp is missing in your Brenvik folder (53). Please reinstall Brenvik.\n\n"
     "Le fichier resource\\start1.bmp est absent de votre dossier Brenvik (53). Veuillez réinstaller Brenvik."},
    {"UnreadableSplash", [](TestFolder& f) { f.write(QStringLiteral("resource/start1.bmp"), "not a picture"); },
     "The file resource\\start1.bmp is missing in your Brenvik folder (481). Please reinstall Brenvik.\n\n"
     "Le fichier resource\\start1.bmp est absent de votre dossier Brenvik (481). Veuillez réinstaller Brenvik."},
    {"LongFolderName", [](TestFolder& f) { f.useSubFolder(QStringLiteral("longfolder9")); }, kLongEn},
    {"LongFolderNameFrench",
     [](TestFolder& f) {
         // "programme1" has 10 characters, more than the 8 the message allows for a folder name.
         // Language=1 then selects kLongFr.
         f.useSubFolder(QStringLiteral("programme1"));
         Settings s = f.defaults();
         s.language = 1;
         f.writeSettings(s);
     },
     kLongFr},
};

// Each FailureCase in kFailures runs as its own test, through the INSTANTIATE_TEST_SUITE_P call
// below.
class StartupFailure : public ::testing::TestWithParam<FailureCase> {};

// A project path is given on the command line, so the test also shows that a failed check ends
// start-up before any project is opened.
TEST_P(StartupFailure, ShowsTheMessageAndEnds)
{
    TestFolder folder;
    GetParam().prepare(folder);
    Designer d(folder.path());
    EXPECT_FALSE(d.start(folder.writeProject(QStringLiteral("p/a.brv"), QStringLiteral("A"))));
    // Exactly one box is shown: the first failed check ends start-up, so no further message
    // follows.
    ASSERT_EQ(d.prompter.shown().size(), 1u);
    EXPECT_EQ(d.prompter.shown()[0].icon, MsgIcon::Error);
    EXPECT_EQ(d.prompter.shown()[0].text, QString::fromUtf8(GetParam().message));
    EXPECT_FALSE(d.window.startUpComplete());
    EXPECT_FALSE(d.window.projectOpen());
}

// The test names come from FailureCase::name, for example
// Checks/StartupFailure.MissingSplash/0-style names using the case name.
INSTANTIATE_TEST_SUITE_P(Checks, StartupFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A shorter r8bmp.dat is accepted: its 4 bytes "BM12" are followed by 1074 zero bytes, giving the
// fixed 1078.
TEST(Startup, ShortTextureHeaderIsPaddedWithZeros)
{
    TestFolder folder;
    folder.write(QStringLiteral("resource/r8bmp.dat"), "BM12");
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    EXPECT_EQ(d.window.textureHeader(), std::string("BM12") + std::string(1074, '\0'));
}

TEST(Startup, SplashWaitKeepsTheInterfaceRunningThenOpensTheCommandLineProject)
{
    TestFolder folder;
    const QString project = folder.writeProject(QStringLiteral("p/a.brv"), QStringLiteral("Alpha"));
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    // Builds the window directly, without Designer, so StartupOptions can set the splash time and
    // the command-line project.
    Form1 w(prompter, launcher, folder.path());
    StartupOptions o;
    // A short wait keeps the test quick but leaves time to see the splash before the timer fires.
    o.splashMilliseconds = 300;
    o.commandLineProject = project;
    // Start-up returns to the event loop during the wait: the project is
    // opened by the timer, not by a blocking pause.
    ASSERT_TRUE(w.startUp(o));
    // Right after startUp returns, the splash is shown and neither start-up nor the project
    // opening has happened yet.
    ASSERT_NE(w.splash(), nullptr);
    EXPECT_TRUE(w.splash()->isVisible());
    EXPECT_EQ(w.splash()->titleText(), QStringLiteral("Brenvik for Windows 95/98"));
    EXPECT_EQ(w.splash()->versionText(), QStringLiteral("v2.10 - June 30, 1998"));
    EXPECT_TRUE(w.splash()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(w.startUpComplete());
    EXPECT_FALSE(w.projectOpen());

    // qWaitFor runs the event loop, which lets the splash timer fire. Five seconds is ample for
    // the 300 ms wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.startUpComplete(); }, 5000));
    QTest::qWait(10);  // let the closed splash be deleted
    EXPECT_TRUE(w.splash() == nullptr || !w.splash()->isVisible());
    EXPECT_TRUE(w.projectOpen());
    // A project opened from a file gets a title of the form path, then project name, then program
    // name, joined by " - ".
    EXPECT_EQ(w.windowTitle(), project + QStringLiteral(" - Alpha - Brenvik v2.10"));
    // Opening the project puts it in the first recent-file slot.
    EXPECT_EQ(w.settings().lastBrv[0], project.toStdString());
    EXPECT_TRUE(enabled(w, "MNU_FichierChoix_9"));
    EXPECT_TRUE(enabled(w, "MNU_FichierChoix_10"));
}

// The splash is built directly from any image, so its texts can be checked without a test folder.
TEST(Startup, SplashTextsFollowTheLanguage)
{
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    SplashWindow french(picture, Language::French);
    EXPECT_EQ(french.titleText(), QStringLiteral("Brenvik pour Windows 95/98"));
    EXPECT_EQ(french.versionText(), QStringLiteral("v2.10 - 30 June 1998"));
    EXPECT_TRUE(french.windowFlags().testFlag(Qt::SplashScreen));  // no task-bar entry
}

TEST(Startup, MissingCommandLineProjectSaysSoInTheLanguage)
{
    // Each pass uses a fresh folder whose settings file selects the language under test.
    for (Language language : {Language::English, Language::French}) {
        TestFolder folder;
        Settings s = folder.defaults();
        // languageFlag turns the Language value into the number stored in the settings file.
        s.language = languageFlag(language);
        folder.writeSettings(s);
        Designer d(folder.path());
        const QString missing = folder.file(QStringLiteral("p/gone.brv"));
        // A missing command-line project does not stop start-up. It only adds an error box.
        ASSERT_TRUE(d.start(missing));
        ASSERT_EQ(d.prompter.messages().size(), 1u);
        EXPECT_EQ(d.prompter.messages()[0], language == Language::English ? QStringLiteral("The file ") + missing + QStringLiteral(" doesn't exist.")
                                                          : QStringLiteral("Le fichier ") + missing + QStringLiteral(" n'existe pas."));
        EXPECT_EQ(d.prompter.shown()[0].icon, MsgIcon::Error);
        EXPECT_FALSE(d.window.projectOpen());
        // A project that failed to open leaves no trace in the title.
        EXPECT_EQ(d.window.windowTitle(), QStringLiteral("Brenvik v2.10"));
    }
}

TEST(Shutdown, DeletesTheTemporaryFilesOnly)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    // The files are written after start, so only the exit path can remove them.
    for (const char* name : {"tempbmp.$$$", "tempbm2.$$$", "runfs.bat", "keep.txt"}) {
        folder.write(QString::fromLatin1(name), "x");
    }
    // The window is shown first, so the isVisible check after Exit means the window was actually
    // closed.
    d.window.show();
    d.window.findChild<QAction*>(QStringLiteral("MNU_FichierChoix_12"))->trigger();  // Exit
    EXPECT_FALSE(d.window.isVisible());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("tempbmp.$$$"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("tempbm2.$$$"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("runfs.bat"))));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("keep.txt"))));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("brenvik.ini"))));
}

TEST(Shutdown, ModifiedProjectAndCancelKeepTheWindowOpen)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    d.window.show();
    d.window.FileNew();
    // touchProject marks the new project as modified, which makes close ask whether to save.
    touchProject(d.window);
    folder.write(QStringLiteral("runfs.bat"), "x");

    // The answer is queued before close, because the scripted prompter replies to the box from its
    // queue.
    d.prompter.queueAnswer(Answer::Cancel);
    // Cancel makes close return false. The document stays modified and runfs.bat is not deleted.
    EXPECT_FALSE(d.window.close());
    EXPECT_TRUE(d.window.isVisible());
    ASSERT_EQ(d.prompter.shown().size(), 1u);
    // The prompt names the project by its title, here the English untitled name.
    EXPECT_EQ(d.prompter.shown()[0].text, QStringLiteral("New.brv has been modified. Save ?"));
    EXPECT_EQ(d.prompter.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(d.prompter.shown()[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_TRUE(d.window.document().isModified());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("runfs.bat"))));

    // No: the changes are dropped and the program ends.
    d.prompter.queueAnswer(Answer::No);
    // No drops the changes, lets close return true, and runs the temporary-file cleanup.
    EXPECT_TRUE(d.window.close());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("runfs.bat"))));
}

}  // namespace
}  // namespace brv::test
