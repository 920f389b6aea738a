// The File menu flows: recent files, open, save, save as, close and the save
// prompt, driven with scripted answers.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>
#include <array>
#include <optional>
#include <string>
#include <gtest/gtest.h>

#include "build/build_controller.h"
#include "map/map_canvas.h"
#include "test_folder.h"

namespace brv::test {
namespace {

// These tests drive Form1's File commands through a Designer whose prompter records every dialog
// and message box shown. The prompter replays queued file choices and answers, and a dialog with
// nothing queued counts as cancelled. Each test writes settings and projects into its own
// TestFolder before starting the designer. After the commands run, the tests check the window
// title, project path, modified flag, menu enablement and the recent-file list, both in memory and
// in brenvik.ini. action and fichier find menu actions by object name: fichier 0 is New, 13 is the
// separator before the recent entries, and 14 to 17 are recent entries 1 to 4.
QAction* action(Form1& w, const QString& name)
{
    return w.findChild<QAction*>(name);
}

QAction* fichier(Form1& w, int index)
{
    return action(w, QStringLiteral("MNU_FichierChoix_%1").arg(index));
}

// The English refusal shown when a chosen path has a folder or file name over eight characters.
// Both the open tests and the save-as test use it.
const QString kLongOpenEn = QStringLiteral(
    "Brenvik cannot handle the Win95 long names. Please provide a pure DOS file name, shorter than 8+3 characters max.");

TEST(RecentFiles, OnlyTheSetEntriesAndTheSeparatorAreShown)
{
    TestFolder folder;
    Settings s = folder.defaults();
    // Slots 2 and 4 are empty, so only entries 14 and 16 show, together with separator 13.
    s.lastBrv = {"/tmp/a.brv", "", "/tmp/c&d.brv", ""};
    folder.writeSettings(s);
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;
    EXPECT_TRUE(fichier(w, 13)->isVisible());
    EXPECT_TRUE(fichier(w, 14)->isVisible());
    EXPECT_FALSE(fichier(w, 15)->isVisible());
    EXPECT_TRUE(fichier(w, 16)->isVisible());
    EXPECT_FALSE(fichier(w, 17)->isVisible());
    EXPECT_EQ(fichier(w, 14)->text(), QStringLiteral("&1 /tmp/a.brv"));
    // "&" inside a path is doubled so that the menu shows it as written.
    EXPECT_EQ(fichier(w, 16)->text(), QStringLiteral("&3 /tmp/c&&d.brv"));

    // The recent entries keep their texts through a language switch, which
    // writes the settings file.
    action(w, QStringLiteral("MNU_OptionsLangageChoix_1"))->trigger();
    EXPECT_EQ(w.language(), Language::French);
    // Menu texts are translated, but recent entries stay as the paths they hold.
    EXPECT_EQ(fichier(w, 0)->text(), QStringLiteral("&Nouveau"));
    EXPECT_EQ(fichier(w, 14)->text(), QStringLiteral("&1 /tmp/a.brv"));
    EXPECT_TRUE(folder.read(QStringLiteral("brenvik.ini")).contains("\r\nLanguage=1\r\n"));
}

struct RecentCase {
    int k;
    // k is the 1-based recent entry that is triggered.
    std::array<const char*, 4> order;  // names after the reorder
};

class RecentOpen : public ::testing::TestWithParam<RecentCase> {};

TEST_P(RecentOpen, ReordersAndLoadsTheChosenFile)
{
    TestFolder folder;
    Settings s = folder.defaults();
    // Four projects a to d, titled A to D, fill the recent list in that order.
    for (int i = 0; i < 4; ++i) {
        const QString name = QString(QChar('a' + i));
        s.lastBrv[static_cast<std::size_t>(i)] =
            folder.writeProject(QStringLiteral("p/%1.brv").arg(name), name.toUpper()).toStdString();
    }
    folder.writeSettings(s);
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    // Kept for k == 1, where the list order does not change and the settings file must stay byte
    // for byte the same.
    const QByteArray before = folder.read(QStringLiteral("brenvik.ini"));

    fichier(d.window, 13 + GetParam().k)->trigger();

    const char* first = GetParam().order[0];
    const QString chosen = folder.file(QStringLiteral("p/%1.brv").arg(QLatin1String(first)));
    EXPECT_TRUE(d.prompter.shown().empty());
    EXPECT_TRUE(d.window.projectOpen());
    EXPECT_EQ(d.window.projectPath(), chosen);
    EXPECT_EQ(d.window.projectTitle(), QStringLiteral("%1.brv").arg(QLatin1String(first)));
    EXPECT_EQ(d.window.projectFolder(), folder.file(QStringLiteral("p")));
    // The title is the path, then the project's title, then the program name.
    EXPECT_EQ(d.window.windowTitle(), chosen + QStringLiteral(" - ") + QString::fromLatin1(first).toUpper() +
                                          QStringLiteral(" - Brenvik v2.10"));
    // The chosen entry moves to the front and the others keep their relative order. For example,
    // k=3 turns a,b,c,d into c,a,b,d.
    for (int i = 0; i < 4; ++i) {
        const QString expected = folder.file(QStringLiteral("p/%1.brv").arg(QLatin1String(GetParam().order[static_cast<std::size_t>(i)])));
        EXPECT_EQ(d.window.settings().lastBrv[static_cast<std::size_t>(i)], expected.toStdString()) << i;
        EXPECT_EQ(fichier(d.window, 14 + i)->text(), QStringLiteral("&%1 ").arg(i + 1) + expected);
    }
    Settings saved;
    ASSERT_TRUE(readSettingsFile(folder.file(QStringLiteral("brenvik.ini")).toStdString(), saved));
    EXPECT_EQ(saved.lastBrv, d.window.settings().lastBrv);
    if (GetParam().k == 1) {
        EXPECT_EQ(folder.read(QStringLiteral("brenvik.ini")), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, RecentOpen,
                         ::testing::Values(RecentCase{1, {"a", "b", "c", "d"}}, RecentCase{2, {"b", "a", "c", "d"}},
                                           RecentCase{3, {"c", "a", "b", "d"}}, RecentCase{4, {"d", "a", "b", "c"}}),
                         [](const auto& info) { return "Entry" + std::to_string(info.param.k); });

TEST(FileOpen, LongNameIsRefusedAndTheDialogShownAgain)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    const QString good = folder.writeProject(QStringLiteral("p/good.brv"), QStringLiteral("Good"));
    // The folder longfolder has ten characters and toolongname eleven, so both are refused before
    // good is accepted. The prompter records dialog, error, dialog, error, dialog: five prompts.
    d.prompter.queueFile(folder.file(QStringLiteral("longfolder/a.brv")));
    d.prompter.queueFile(folder.file(QStringLiteral("p/toolongname.brv")));
    d.prompter.queueFile(good);

    d.window.FileOpen();

    const auto& shown = d.prompter.shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].kind, ShownPrompt::Kind::OpenDialog);
    EXPECT_EQ(shown[0].request.filter, QStringLiteral("Brenvik (*.brv)|*.brv|All files (*.*)|*.*"));
    EXPECT_EQ(shown[0].request.selectedFilter, 0);
    EXPECT_EQ(shown[1].kind, ShownPrompt::Kind::Message);
    EXPECT_EQ(shown[1].text, kLongOpenEn);
    EXPECT_EQ(shown[1].icon, MsgIcon::Error);
    EXPECT_EQ(shown[2].kind, ShownPrompt::Kind::OpenDialog);
    EXPECT_EQ(shown[3].text, kLongOpenEn);
    EXPECT_EQ(shown[4].kind, ShownPrompt::Kind::OpenDialog);

    EXPECT_TRUE(d.window.projectOpen());
    EXPECT_EQ(d.window.projectPath(), good);
    EXPECT_EQ(d.window.windowTitle(), good + QStringLiteral(" - Good - Brenvik v2.10"));
    EXPECT_EQ(d.window.settings().lastBrv[0], good.toStdString());
    EXPECT_TRUE(fichier(d.window, 14)->isVisible());
    for (int i : {2, 3, 4, 6, 8, 9, 10}) {
        EXPECT_TRUE(enabledByRule(fichier(d.window, i))) << i;
    }
}

TEST(FileOpen, CancelledDialogChangesNothingAndKnownPathKeepsTheList)
{
    TestFolder folder;
    const QString a = folder.writeProject(QStringLiteral("p/a.brv"), QStringLiteral("A"));
    const QString b = folder.writeProject(QStringLiteral("p/b.brv"), QStringLiteral("B"));
    Settings s = folder.defaults();
    s.lastBrv = {a.toStdString(), b.toStdString(), "", ""};
    folder.writeSettings(s);
    Designer d(folder.path());
    ASSERT_TRUE(d.start());

    d.window.FileOpen();  // nothing queued: the dialog is cancelled
    EXPECT_FALSE(d.window.projectOpen());
    EXPECT_EQ(d.window.windowTitle(), QStringLiteral("Brenvik v2.10"));

    // b is already second in the list. Opening it through the dialog leaves the list as it was,
    // unlike choosing a recent entry.
    d.prompter.queueFile(b);
    d.window.FileOpen();
    EXPECT_EQ(d.window.projectPath(), b);
    EXPECT_EQ(d.window.settings().lastBrv[0], a.toStdString());
    EXPECT_EQ(d.window.settings().lastBrv[1], b.toStdString());
}

TEST(FileOpen, FrenchFilterAndLoadFailureWithItsCode)
{
    TestFolder folder;
    Settings s = folder.defaults();
    s.language = 1;
    folder.writeSettings(s);
    QByteArray tooMany;
    for (int i = 1; i <= 21; ++i) {
        tooMany += "PISTE " + QByteArray::number(i) + "\r\n-LONGUEUR = 1000 M \r\n\r\n";
    }
    folder.write(QStringLiteral("p/full.brv"), tooMany + "FIN\r\n");
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    d.prompter.queueFile(folder.file(QStringLiteral("p/full.brv")));
    d.window.FileOpen();
    // Only the open dialog and the error box are shown.
    ASSERT_EQ(d.prompter.shown().size(), 2u);
    EXPECT_EQ(d.prompter.shown()[0].request.filter, QStringLiteral("Brenvik (*.brv)|*.brv|Tous les fichiers (*.*)|*.*"));
    const QString text = d.prompter.shown()[1].text;
    EXPECT_EQ(d.prompter.shown()[1].icon, MsgIcon::Error);
    // The reason is in French too, with the line of the 21st PISTE.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Erreur de lecture du fichier "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("à la ligne 61"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("sections PISTE"))) << text.toStdString();
    EXPECT_FALSE(d.window.projectOpen());
    // A refused file leaves no runway loaded and no project open.
    EXPECT_EQ(d.window.scenery().count(Kind::Piste), 0);
}

TEST(FileSave, UntitledOpensTheSaveDialogTitledWritesDirectly)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;
    w.FileNew();
    touchProject(w);
    const QString target = folder.file(QStringLiteral("p/first.brv"));
    // The target folder must exist; saving into a missing folder fails, as
    // FailedWriteKeepsTheModifiedFlagAndTheOldFile shows.
    QDir().mkpath(folder.file(QStringLiteral("p")));
    d.prompter.queueFile(target);

    EXPECT_TRUE(w.FileSave());
    ASSERT_EQ(d.prompter.shown().size(), 1u);
    EXPECT_EQ(d.prompter.shown()[0].kind, ShownPrompt::Kind::SaveDialog);
    EXPECT_EQ(d.prompter.shown()[0].request.filter, QStringLiteral("Brenvik (*.brv)|*.brv|All files (*.*)|*.*"));
    EXPECT_EQ(d.prompter.shown()[0].request.defaultSuffix, QStringLiteral("brv"));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(w.document().isModified());
    EXPECT_EQ(w.projectPath(), target);
    EXPECT_EQ(w.projectTitle(), QStringLiteral("first.brv"));
    EXPECT_EQ(w.windowTitle(), target + QStringLiteral(" - Brenvik v2.10"));
    EXPECT_EQ(w.settings().lastBrv[0], target.toStdString());
    const QByteArray firstBytes = folder.read(QStringLiteral("p/first.brv"));
    // The written project starts with a comment naming the file and has a FIN line after a CRLF.
    EXPECT_TRUE(firstBytes.startsWith("; first.brv")) << firstBytes.left(40).toStdString();
    EXPECT_TRUE(firstBytes.contains("\r\nFIN"));

    // With the file deleted, a titled project's save writes straight to its path, with no second
    // dialog, and recreates the file.
    QFile::remove(target);
    touchProject(w);
    EXPECT_TRUE(w.FileSave());
    EXPECT_EQ(d.prompter.shown().size(), 1u);  // no second dialog
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(w.document().isModified());
}

TEST(FileSave, SaveAsRefusesLongNamesAndCancelChangesNothing)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    d.window.FileNew();
    // airport-long is over eight characters, so it is refused. The dialog then opens again with
    // nothing queued, which cancels: three prompts, the path stays New.brv and no recent entry is
    // added.
    d.prompter.queueFile(folder.file(QStringLiteral("airport-long.brv")));
    EXPECT_FALSE(d.window.EnregistrerSous());  // refused, then cancelled
    ASSERT_EQ(d.prompter.shown().size(), 3u);
    EXPECT_EQ(d.prompter.shown()[1].text, kLongOpenEn);
    EXPECT_EQ(d.prompter.shown()[2].kind, ShownPrompt::Kind::SaveDialog);
    EXPECT_EQ(d.window.projectPath(), QStringLiteral("New.brv"));
    EXPECT_EQ(d.window.windowTitle(), QStringLiteral("New.brv - Brenvik v2.10"));
    EXPECT_EQ(d.window.settings().lastBrv[0], "");
}

TEST(FileSave, FailedWriteKeepsTheModifiedFlagAndTheOldFile)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    d.window.FileNew();
    touchProject(d.window);
    // The folder gone does not exist. The save reports it in a single message and the document
    // stays modified.
    const QString missing = folder.file(QStringLiteral("gone/x.brv"));
    d.prompter.queueFile(missing);
    EXPECT_FALSE(d.window.FileSave());
    ASSERT_EQ(d.prompter.messages().size(), 1u);
    EXPECT_EQ(d.prompter.messages()[0], QStringLiteral("The file ") + missing + QStringLiteral(" doesn't exist."));
    EXPECT_TRUE(d.window.document().isModified());
}

struct AskSaveCase {
    const char* name;
    bool modified;
    // The answer queued for the prompt. Result is what AskSave returns, written says whether
    // a.brv's bytes changed, and modifiedAfter is the flag afterwards.
    std::optional<Answer> answer;  // nothing: no box expected
    Answer result;
    bool written;
    bool modifiedAfter;
};

class AskSaveAnswers : public ::testing::TestWithParam<AskSaveCase> {};

TEST_P(AskSaveAnswers, AnswerDecidesSaveAndFlag)
{
    const AskSaveCase& c = GetParam();
    TestFolder folder;
    const QString project = folder.writeProject(QStringLiteral("p/a.brv"), QStringLiteral("A"));
    Designer d(folder.path());
    ASSERT_TRUE(d.start(project));
    const QByteArray before = folder.read(QStringLiteral("p/a.brv"));
    // Drops any prompts shown while the project opened at start-up.
    d.prompter.clear();
    if (c.modified) {
        touchProject(d.window);
    }
    if (c.answer) {
        d.prompter.queueAnswer(*c.answer);
    }

    EXPECT_EQ(d.window.AskSave(), c.result);
    if (c.answer) {
        ASSERT_EQ(d.prompter.shown().size(), 1u);
        EXPECT_EQ(d.prompter.shown()[0].text, QStringLiteral("a.brv has been modified. Save ?"));
        EXPECT_EQ(d.prompter.shown()[0].buttons, MsgButtons::YesNoCancel);
    } else {
        EXPECT_TRUE(d.prompter.shown().empty());
    }
    // written is judged by comparing the file's bytes with those read before the question.
    EXPECT_EQ(folder.read(QStringLiteral("p/a.brv")) != before, c.written);
    EXPECT_EQ(d.window.document().isModified(), c.modifiedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AskSaveAnswers,
    ::testing::Values(AskSaveCase{"Unmodified", false, std::nullopt, Answer::No, false, false},
                      AskSaveCase{"Yes", true, Answer::Yes, Answer::Yes, true, false},
                      AskSaveCase{"No", true, Answer::No, Answer::No, false, false},
                      AskSaveCase{"Cancel", true, Answer::Cancel, Answer::Cancel, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AskSave, YesWithoutASaveKeepsTheProject)
{
    // Yes on an untitled project whose save dialog is then cancelled: the
    // changes are not saved, so the caller must not go on.
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    d.window.FileNew();
    touchProject(d.window);
    d.prompter.queueAnswer(Answer::Yes);
    // Yes on an untitled project opens the save dialog. With nothing queued it is cancelled, so
    // AskSave reports Cancel and the flag stays set.
    EXPECT_EQ(d.window.AskSave(), Answer::Cancel);
    EXPECT_TRUE(d.window.document().isModified());

    d.prompter.queueAnswer(Answer::Yes);
    // FileClose goes through the same question, so the cancelled save keeps the project open and
    // modified.
    d.window.FileClose();
    EXPECT_TRUE(d.window.projectOpen());
    EXPECT_TRUE(d.window.document().isModified());
}

TEST(FileClose, CancelLeavesEverythingNoCloses)
{
    TestFolder folder;
    Settings s = folder.defaults();
    s.language = 1;
    folder.writeSettings(s);
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;
    w.FileNew();
    touchProject(w);
    d.prompter.queueAnswer(Answer::Cancel);
    w.FileClose();
    // In French the untitled project is named Nouveau.brv in the prompt and the title.
    EXPECT_EQ(d.prompter.messages().at(0), QStringLiteral("Nouveau.brv a été modifié. Sauvegarder ?"));
    EXPECT_TRUE(w.projectOpen());
    EXPECT_TRUE(w.canvas()->isVisibleTo(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Nouveau.brv - Brenvik v2.10"));
    for (int i : {2, 3, 4, 6, 8}) {
        EXPECT_TRUE(enabledByRule(fichier(w, i))) << i;
    }
    EXPECT_TRUE(enabledByRule(action(w, QStringLiteral("MNU_SectionsChoix_1"))));
    EXPECT_TRUE(enabledByRule(action(w, QStringLiteral("MNU_OptionsChoix_2"))));

    // No closes without saving: the canvas hides, the title resets, and items 2 to 10 and sections
    // 0 to 16 are disabled. Only New and Open stay enabled, and the flag clears.
    d.prompter.queueAnswer(Answer::No);
    w.FileClose();
    EXPECT_FALSE(w.projectOpen());
    EXPECT_FALSE(w.canvas()->isVisibleTo(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Brenvik v2.10"));
    for (int i : {2, 3, 4, 6, 8, 9, 10}) {
        EXPECT_FALSE(fichier(w, i)->isEnabled()) << i;
    }
    for (int i = 0; i <= 16; ++i) {
        EXPECT_FALSE(action(w, QStringLiteral("MNU_SectionsChoix_%1").arg(i))->isEnabled()) << i;
    }
    EXPECT_FALSE(action(w, QStringLiteral("MNU_OptionsChoix_2"))->isEnabled());
    EXPECT_TRUE(fichier(w, 0)->isEnabled());
    EXPECT_TRUE(fichier(w, 1)->isEnabled());
    EXPECT_FALSE(w.document().isModified());
}

TEST(FileNew, ModifiedProjectIsAskedAboutFirst)
{
    TestFolder folder;
    const QString project = folder.writeProject(QStringLiteral("p/a.brv"), QStringLiteral("A"));
    Designer d(folder.path());
    ASSERT_TRUE(d.start(project));
    touchProject(d.window);
    d.prompter.clear();
    // Cancel keeps the current project. No replaces it with an unmodified New.brv, whose items 9
    // and 10 stay disabled.
    d.prompter.queueAnswer(Answer::Cancel);
    d.window.FileNew();
    EXPECT_EQ(d.window.projectPath(), project);

    d.prompter.queueAnswer(Answer::No);
    d.window.FileNew();
    EXPECT_EQ(d.window.projectPath(), QStringLiteral("New.brv"));
    EXPECT_EQ(d.window.windowTitle(), QStringLiteral("New.brv - Brenvik v2.10"));
    EXPECT_FALSE(d.window.document().isModified());
    EXPECT_FALSE(fichier(d.window, 9)->isEnabled());
    EXPECT_FALSE(fichier(d.window, 10)->isEnabled());
}

TEST(FileOpenDirect, ArgumentWithoutFolderIsItsOwnTitle)
{
    TestFolder folder;
    folder.writeProject(QStringLiteral("local.brv"), QStringLiteral("Here"));
    Designer d(folder.path());
    ASSERT_TRUE(d.start(QStringLiteral("local.brv")));  // read from the program folder, the current one
    EXPECT_EQ(d.window.projectTitle(), QStringLiteral("local.brv"));
    // A bare file name gives an empty project folder.
    EXPECT_EQ(d.window.projectFolder(), QString());
    EXPECT_EQ(d.window.windowTitle(), QStringLiteral("local.brv - Here - Brenvik v2.10"));
}

TEST(GenerateBgl, AProjectWithoutANameIsNamedFirst)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;
    w.FileNew();
    touchProject(w);

    // Cancelled: nothing is generated, nothing lands in the program folder.
    EXPECT_FALSE(w.builder().generate(false));
    ASSERT_EQ(d.prompter.shown().size(), 1u);
    EXPECT_EQ(d.prompter.shown()[0].kind, ShownPrompt::Kind::SaveDialog);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("New.mrv"))));
    EXPECT_EQ(w.projectPath(), QStringLiteral("New.brv"));

    // Named: the project is saved there and its source written beside it.
    QDir().mkpath(folder.file(QStringLiteral("p")));
    const QString target = folder.file(QStringLiteral("p/first.brv"));
    d.prompter.queueFile(target);
    // Once named, the project is saved at the target and its .mrv source is written next to it in
    // p.
    w.builder().generate(false);
    EXPECT_EQ(w.projectPath(), target);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("p/first.mrv"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("New.mrv"))));
}

// Files that are not projects, each as a user might pick it by mistake.
struct NotAProjectCase {
    const char* name;
    const char* file;  // relative to the test folder; written unless "missing"
    // "folder" and "missing" are markers read by placeCase, not file contents. Any other bytes are
    // written as the file.
    QByteArray bytes;
};

class FailedOpen : public ::testing::TestWithParam<NotAProjectCase> {};

// Puts the case's file (or folder) in place; its path.
QString placeCase(const TestFolder& folder, const NotAProjectCase& c)
{
    // A folder is created for "folder", nothing is created for "missing", and the bytes are
    // written otherwise. The path is returned in every case.
    const QString path = folder.file(QString::fromLatin1(c.file));
    if (c.bytes == "folder") {
        QDir().mkpath(path);
    } else if (c.bytes != "missing") {
        folder.write(QString::fromLatin1(c.file), c.bytes);
    }
    return path;
}

TEST_P(FailedOpen, KeepsTheOpenProjectAndNeverWritesTheFileThatFailed)
{
    const NotAProjectCase& c = GetParam();
    TestFolder folder;
    const QString project = folder.writeProject(QStringLiteral("p/a.brv"), QStringLiteral("A"));
    const QString bad = placeCase(folder, c);
    Designer d(folder.path());
    ASSERT_TRUE(d.start(project));
    Form1& w = d.window;
    touchProject(w);
    // Title and recent list are snapshotted to show that the failed open leaves them alone.
    const std::array<std::string, 4> recent = w.settings().lastBrv;
    const QString title = w.windowTitle();

    // Queue order follows the prompts: the save question is answered first, then the open dialog
    // gets the bad file.
    d.prompter.queueAnswer(Answer::No);  // the changes are not saved first
    d.prompter.queueFile(bad);
    w.FileOpen();

    // Exactly two boxes are shown, the save question and the error, and the last one has the error
    // icon.
    ASSERT_EQ(d.prompter.messages().size(), 2u);
    EXPECT_EQ(d.prompter.shown().back().icon, MsgIcon::Error);
    // The project that was open stays open, with its changes, under its own
    // name: the title, the path and the recent files are as before.
    EXPECT_TRUE(w.projectOpen());
    EXPECT_EQ(w.projectPath(), project);
    EXPECT_EQ(w.windowTitle(), title);
    EXPECT_EQ(w.settings().lastBrv, recent);
    EXPECT_TRUE(w.document().isModified());
    // The in-memory scene comment still ends with x, so the edit made before the failed open is
    // still there.
    EXPECT_TRUE(w.scenery().record(Record::Scene).value(rows::scene::Comment).toText().ends_with("x"));

    // Ctrl+S writes the project that is open, never the file that failed.
    EXPECT_TRUE(w.FileSave());
    EXPECT_TRUE(folder.read(QStringLiteral("p/a.brv")).startsWith("; a.brv"));
    EXPECT_TRUE(folder.read(QStringLiteral("p/a.brv")).contains("SCENE\r\n"));
    // Whatever the case, the bad path is left as it was placed: still a folder, still absent, or
    // its own bytes.
    if (c.bytes == "folder") {
        EXPECT_TRUE(QFileInfo(bad).isDir());
    } else if (c.bytes == "missing") {
        EXPECT_FALSE(QFile::exists(bad));
    } else {
        EXPECT_EQ(folder.read(QString::fromLatin1(c.file)), c.bytes);
    }
}

TEST_P(FailedOpen, WithNoProjectOpenLeavesNoneOpenAndNothingToSave)
{
    const NotAProjectCase& c = GetParam();
    TestFolder folder;
    const QString bad = placeCase(folder, c);
    Designer d(folder.path());
    ASSERT_TRUE(d.start(bad));  // the command line names it
    Form1& w = d.window;
    // Started with the bad path on its command line, the designer shows only the error.
    ASSERT_EQ(d.prompter.messages().size(), 1u);
    EXPECT_FALSE(w.projectOpen());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Brenvik v2.10"));
    EXPECT_EQ(w.settings().lastBrv[0], "");
    // With no project, the project menu items stay disabled and there is no path for Save to use.
    for (int i : {2, 3, 4, 8, 9, 10}) {
        EXPECT_FALSE(fichier(w, i)->isEnabled()) << i;
    }
    EXPECT_TRUE(w.projectPath().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedOpen,
    ::testing::Values(NotAProjectCase{"Bitmap", "p/demobg.bmp", QByteArray("BM\x36\x04\0\0\0\0\0\0\x36\x04\0\0", 14) + QByteArray(300, '\xff')},
                      NotAProjectCase{"AssemblerSource", "p/demo.mrv", QByteArray("; source\r\n  Header( 1 10 9 8 7 )\r\n  EndA\r\n")},
                      NotAProjectCase{"Folder", "p/sub.brv", QByteArray("folder")},
                      NotAProjectCase{"Missing", "p/gone.brv", QByteArray("missing")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FailedOpen, RecentEntryThatFailsKeepsTheListsOrder)
{
    TestFolder folder;
    const QString a = folder.writeProject(QStringLiteral("p/a.brv"), QStringLiteral("A"));
    Settings s = folder.defaults();
    s.lastBrv = {a.toStdString(), folder.file(QStringLiteral("p/gone.brv")).toStdString(), "", ""};
    folder.writeSettings(s);
    Designer d(folder.path());
    ASSERT_TRUE(d.start(a));
    const QByteArray before = folder.read(QStringLiteral("brenvik.ini"));
    // Entry 15 is recent slot 2, gone.brv. Its failure keeps a open, leaves a first in the list
    // and leaves brenvik.ini unwritten.
    fichier(d.window, 15)->trigger();
    EXPECT_EQ(d.prompter.messages().size(), 1u);
    EXPECT_EQ(d.window.projectPath(), a);
    EXPECT_EQ(d.window.settings().lastBrv[0], a.toStdString());
    EXPECT_EQ(folder.read(QStringLiteral("brenvik.ini")), before);
}

// A folder that refuses new files, even to the superuser the tests may run as.
QString unwritableFolder(const TestFolder& folder)
{
    if (::geteuid() == 0) {
        return QStringLiteral("/sys");
    }
    const QString ro = folder.file(QStringLiteral("ro"));
    QDir().mkpath(ro);
    // Owner read and execute only, so a non-root user cannot create b.brv inside it.
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return ro;
}

TEST(FileSave, SaveAsIntoAnUnwritableFolderChangesNothingAndSaysWhy)
{
    // 0 is English and 1 is French; each pass starts from a fresh folder and designer.
    for (int language : {0, 1}) {
        TestFolder folder;
        Settings s = folder.defaults();
        s.language = language;
        folder.writeSettings(s);
        const QString project = folder.writeProject(QStringLiteral("p/a.brv"), QStringLiteral("A"));
        Designer d(folder.path());
        ASSERT_TRUE(d.start(project));
        Form1& w = d.window;
        touchProject(w);
        const QString title = w.windowTitle();
        const std::array<std::string, 4> recent = w.settings().lastBrv;
        const QString ro = unwritableFolder(folder);
        const QString target = ro + QStringLiteral("/b.brv");
        d.prompter.queueFile(target);

        EXPECT_FALSE(w.EnregistrerSous());

        ASSERT_EQ(d.prompter.messages().size(), 1u);
        const QString expected =
            language == 0 ? QStringLiteral("The folder %1 cannot be written to: %2 was not saved. Save the project into another folder.")
                          : QStringLiteral("Le dossier %1 n'est pas accessible en écriture : %2 n'a pas été enregistré. "
                                           "Enregistrez le projet dans un autre dossier.");
        // %1 is the folder and %2 the full target path.
        EXPECT_EQ(d.prompter.messages()[0], expected.arg(ro, target));
        // A refused save-as keeps the old path, title, recent list and modified flag, and creates
        // no file.
        EXPECT_EQ(w.projectPath(), project);
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_EQ(w.settings().lastBrv, recent);
        EXPECT_TRUE(w.document().isModified());
        EXPECT_FALSE(QFile::exists(target));
        QFile::setPermissions(folder.file(QStringLiteral("ro")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // Ctrl+S still writes the project under its old name.
        EXPECT_TRUE(w.FileSave());
        EXPECT_FALSE(w.document().isModified());
    }
}

}  // namespace
}  // namespace brv::test
