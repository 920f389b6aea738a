// The recovery copy of unsaved changes: written while the project has
// changes, removed when they are saved or dropped, offered at the next start
// after the designer ended without saving, kept aside when damaged.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <signal.h>
#include <cstdio>

#include "project/paths.h"
#include "project/recovery_file.h"
#include "shell/recovery.h"
#include "support/child_role.h"
#include "test_folder.h"

namespace brv::test {
namespace {

// Checks `done` first, so an already-true condition returns at once; otherwise it keeps pumping
// the event loop until `done` holds, and returns false only after more than `ms` milliseconds have
// passed without it.
bool waitUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) {
            return false;
        }
        // Timer-driven work such as a recovery write runs only while events are processed here, so
        // a plain sleep loop would never see a copy appear.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Reads the Comment field of the Scene record; after one edit the tests expect "x", after two
// "xx", so its length shows how many edits a project holds.
QString sceneComment(Form1& w)
{
    return QString::fromStdString(w.scenery().record(Record::Scene).value(rows::scene::Comment).toText());
}

// A designer whose copies go to `recoveryFolder`, written 20 ms after a change.
struct RecoveringDesigner : Designer {
    // Points the copies at the given folder instead of the default one, which the killed-process
    // test finds under HOME at .brenvik/recovery.
    RecoveringDesigner(const QString& folder, const QString& recoveryFolder) : Designer(folder)
    {
        window.recovery().setFolder(recoveryFolder);
        window.recovery().setIntervals(20, 200);
    }
};

// Only plain files ending in .rec count, so lock files and copies renamed with .bad are left out
// of every count below.
QStringList copiesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.rec")}, QDir::Files);
}

// Edits the project of a designer and waits for its copy; returns the file.
QString editAndWaitForCopy(RecoveringDesigner& d)
{
    // The count is taken before the edit so that the wait needs a write caused by this edit, not
    // one that had already happened.
    const int before = d.window.recovery().writesDone();
    touchProject(d.window);
    EXPECT_TRUE(waitUntil([&] { return d.window.recovery().writesDone() > before; }));
    return d.window.recovery().currentFile();
}

// `folder` is declared first, so it is built before `rec` and `project`, whose initializers use
// it; each test gets a fresh folder with p/alpha.brv written as project Alpha.
class Recovery : public ::testing::Test {
protected:
    TestFolder folder;
    QString rec = folder.file(QStringLiteral("rec"));
    QString project = folder.writeProject(QStringLiteral("p/alpha.brv"), QStringLiteral("Alpha"));
};

TEST_F(Recovery, CopyFollowsTheChangesAndGoesWhenSaved)
{
    RecoveringDesigner d(folder.path(), rec);
    ASSERT_TRUE(d.start(project));
    // An opened but unchanged project has no copy yet.
    EXPECT_TRUE(copiesIn(rec).isEmpty());
    const QString file = editAndWaitForCopy(d);
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(file.startsWith(rec));

    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(file.toStdString(), bytes));
    RecoveryCopy copy;
    // The copy records the project's path and the whole edited project text, which holds the one-x
    // comment.
    ASSERT_EQ(readRecoveryFile(bytes, copy), RecoveryRead::Ok);
    EXPECT_EQ(QString::fromStdString(copy.projectPath), project);
    EXPECT_NE(copy.projectBytes.find("-COMMENT =  x "), std::string::npos) << copy.projectBytes;

    // Further changes rewrite the same copy.
    editAndWaitForCopy(d);
    // A second edit rewrites the same file instead of adding one, and its text now holds "xx".
    EXPECT_EQ(copiesIn(rec).size(), 1);
    ASSERT_TRUE(ReadFileBytes(file.toStdString(), bytes));
    ASSERT_EQ(readRecoveryFile(bytes, copy), RecoveryRead::Ok);
    EXPECT_NE(copy.projectBytes.find("-COMMENT =  xx "), std::string::npos);

    // Saving removes both the copy and the lock file beside it.
    ASSERT_TRUE(d.window.FileSave());
    EXPECT_TRUE(copiesIn(rec).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".lock")));
}

TEST_F(Recovery, CopyGoesWhenTheChangesAreDroppedOrUndone)
{
    RecoveringDesigner d(folder.path(), rec);
    ASSERT_TRUE(d.start(project));
    editAndWaitForCopy(d);
    // "No" answers the save question on close, so the changes are dropped and the copy must go
    // with them.
    d.prompter.queueAnswer(Answer::No);
    d.window.FileClose();
    EXPECT_FALSE(d.window.projectOpen());
    EXPECT_TRUE(copiesIn(rec).isEmpty());

    d.window.FileOpenDirect(project);
    editAndWaitForCopy(d);
    // Undoing back to the saved state also counts as no changes, and the copy is removed.
    d.window.document().undoStack().undo();
    EXPECT_FALSE(d.window.document().isModified());
    EXPECT_TRUE(copiesIn(rec).isEmpty());
}

// The designer goes without its close handling (as when the system ends
// it): the copy stays, and the next start offers it.
TEST_F(Recovery, NextStartRestoresOpensTheSavedFileOrDiscards)
{
    // `choice` is the index of the button picked in the prompt (0 Restore, 1 Open the saved file,
    // 2 Discard); the other fields are the expected state, e.g. choice 1 opens the project
    // unmodified with an empty comment.
    struct Case {
        int choice;
        bool open, modified;
        const char* comment;
    } cases[] = {{0, true, true, "x"}, {1, true, false, ""}, {2, false, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        {
            // This designer is destroyed at the end of the block, which leaves its copy in place
            // for the next start.
            RecoveringDesigner first(folder.path(), rec);
            ASSERT_TRUE(first.start(project));
            editAndWaitForCopy(first);
        }
        ASSERT_EQ(copiesIn(rec).size(), 1);
        RecoveringDesigner d(folder.path(), rec);
        d.prompter.queueChoice(c.choice);
        // Starting with no project makes the start itself look for leftover copies and ask about
        // them.
        ASSERT_TRUE(d.start());
        ASSERT_EQ(d.prompter.shown().size(), 1u);
        const ShownPrompt& p = d.prompter.shown()[0];
        EXPECT_EQ(p.kind, ShownPrompt::Kind::Choice);
        EXPECT_TRUE(p.text.startsWith(QStringLiteral("Restore the unsaved changes of ") + project + QStringLiteral(" from ")))
            << p.text.toStdString();
        EXPECT_EQ(p.choices, (QStringList{QStringLiteral("Restore"), QStringLiteral("Open the saved file"),
                                          QStringLiteral("Discard")}));
        EXPECT_EQ(d.window.projectOpen(), c.open);
        EXPECT_EQ(d.window.document().isModified(), c.modified);
        if (c.open) {
            EXPECT_EQ(d.window.projectPath(), project);
            EXPECT_EQ(sceneComment(d.window), QString::fromLatin1(c.comment));
        }
        // Restored: the copy is this designer's now; else it is gone.
        EXPECT_EQ(copiesIn(rec).size(), c.modified ? 1 : 0);
        if (c.modified) {
            ASSERT_TRUE(d.window.FileSave());
            EXPECT_TRUE(copiesIn(rec).isEmpty());
            // The saved file now holds the restored comment; it is written back as plain Alpha so
            // the next case starts from the same project.
            EXPECT_EQ(folder.read(QStringLiteral("p/alpha.brv")).contains("-COMMENT =  x "), true);
            folder.writeProject(QStringLiteral("p/alpha.brv"), QStringLiteral("Alpha"));
        }
    }
}

TEST_F(Recovery, FrenchQuestionAndAnUntitledProject)
{
    Settings s = folder.defaults();
    // Language 1 is French, as the prompt text below shows.
    s.language = 1;
    folder.writeSettings(s);
    {
        RecoveringDesigner first(folder.path(), rec);
        ASSERT_TRUE(first.start());
        // An untitled project gets a copy too; the prompt names it Nouveau.brv.
        first.window.FileNew();
        editAndWaitForCopy(first);
    }
    RecoveringDesigner d(folder.path(), rec);
    d.prompter.queueChoice(0);
    ASSERT_TRUE(d.start());
    ASSERT_EQ(d.prompter.shown().size(), 1u);
    const ShownPrompt& p = d.prompter.shown()[0];
    EXPECT_TRUE(p.text.startsWith(QStringLiteral("Restaurer les modifications non enregistr\u00e9es de Nouveau.brv du ")))
        << p.text.toStdString();
    // An untitled project has no saved file to open.
    EXPECT_EQ(p.choices, (QStringList{QStringLiteral("Restaurer"), QStringLiteral("Abandonner")}));
    EXPECT_TRUE(d.window.projectOpen());
    EXPECT_TRUE(d.window.isUntitled());
    EXPECT_TRUE(d.window.document().isModified());
    EXPECT_EQ(sceneComment(d.window), QStringLiteral("x"));
}

TEST_F(Recovery, DamagedCopyIsKeptAsideAndTheSavedProjectOpens)
{
    QString file;
    {
        RecoveringDesigner first(folder.path(), rec);
        ASSERT_TRUE(first.start(project));
        file = editAndWaitForCopy(first);
    }
    // The last bytes of the project text are lost.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() - 10));
    f.close();

    RecoveringDesigner d(folder.path(), rec);
    ASSERT_TRUE(d.start());
    // A damaged copy gives a single message rather than a choice, naming the project and the .bad
    // file it was renamed to.
    ASSERT_EQ(d.prompter.messages().size(), 1u);
    const QString m = d.prompter.messages()[0];
    EXPECT_TRUE(m.contains(project) && m.contains(file + QStringLiteral(".bad")) &&
                m.contains(QStringLiteral("damaged")) && m.contains(QStringLiteral("The saved project is opened.")))
        << m.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".bad")));
    EXPECT_TRUE(copiesIn(rec).isEmpty());
    EXPECT_TRUE(d.window.projectOpen());
    EXPECT_FALSE(d.window.document().isModified());
    EXPECT_EQ(d.window.projectPath(), project);

    // A copy that says nothing of its project is only kept aside.
    folder.write(QStringLiteral("rec/0123456789abcdef.rec"), "not a copy");
    RecoveringDesigner again(folder.path(), rec);
    ASSERT_TRUE(again.start());
    ASSERT_EQ(again.prompter.messages().size(), 1u);
    EXPECT_TRUE(again.prompter.messages()[0].startsWith(QStringLiteral("A recovery copy of unsaved changes is damaged.")));
    EXPECT_FALSE(again.window.projectOpen());
    EXPECT_TRUE(QFileInfo::exists(rec + QStringLiteral("/0123456789abcdef.rec.bad")));
}

TEST_F(Recovery, ALiveDesignersCopyIsLeftAloneAndAnUnreadableLockTakenOver)
{
    // `first` stays alive for the whole test, so its copy is still locked while the others start.
    RecoveringDesigner first(folder.path(), rec);
    ASSERT_TRUE(first.start(project));
    const QString file = editAndWaitForCopy(first);

    RecoveringDesigner second(folder.path(), rec);
    ASSERT_TRUE(second.start());
    // No prompt is shown and the live designer's copy stays where it is.
    EXPECT_TRUE(second.prompter.shown().empty());
    EXPECT_TRUE(QFileInfo::exists(file));

    // A copy whose lock file holds garbage belongs to no one.
    folder.write(QStringLiteral("rec/fedcba9876543210.rec"), QByteArray::fromStdString(recoveryFileText(
                                                                 {project.toStdString(), {}, "2026-01-02T03:04:05Z",
                                                                  folder.read(QStringLiteral("p/alpha.brv")).toStdString()})));
    // The lock holds unreadable bytes, so the third designer treats the copy as having no owner,
    // offers it, and choice 2 (Discard) removes it while the first designer's copy stays.
    folder.write(QStringLiteral("rec/fedcba9876543210.rec.lock"), "\xff\xfe garbage");
    RecoveringDesigner third(folder.path(), rec);
    third.prompter.queueChoice(2);
    ASSERT_TRUE(third.start());
    ASSERT_EQ(third.prompter.shown().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(rec + QStringLiteral("/fedcba9876543210.rec")));
    EXPECT_TRUE(QFileInfo::exists(file));
}

// ---- a designer killed while its project has unsaved changes ----

constexpr const char* kChildProject = "BRV_RECOVERY_CHILD_PROJECT";
// The parent passes the project and the designer folder to the child through these environment
// variables.
constexpr const char* kChildFolder = "BRV_RECOVERY_CHILD_FOLDER";

// The child of the test below (the part "recovery-editor" of this binary):
// opens the project, edits it, waits for the copy, says so, and waits to be
// killed.
void editAndWaitToBeKilled()
{
    // The child refuses to run without a project, so starting this role by hand fails clearly.
    const QString project = qEnvironmentVariable(kChildProject);
    ASSERT_FALSE(project.isEmpty()) << kChildProject << " names the project to edit";
    Designer d(qEnvironmentVariable(kChildFolder));
    // Slower intervals than the parent's designers, so copies keep being rewritten while the
    // parent waits before the kill.
    d.window.recovery().setIntervals(100, 1000);
    ASSERT_TRUE(d.start(project));
    ASSERT_TRUE(d.window.projectOpen());
    touchProject(d.window);
    touchProject(d.window);
    // The line printed next is what the parent waits for, so it must come only after a first copy
    // exists; the flush sends it through the pipe at once.
    ASSERT_TRUE(waitUntil([&] { return d.window.recovery().writesDone() > 0; }));
    std::printf("recovery copy written\n");
    std::fflush(stdout);
    // Editing goes on until the kill.
    waitUntil([&] {
        // Each poll adds one more edit and the condition never holds, so editing goes on until the
        // kill or the 30-second limit.
        touchProject(d.window);
        return false;
    }, 30000);
    d.prompter.clear();
}
// Registration runs during static initialization, so the role exists before main picks it from
// kChildRoleVariable.
[[maybe_unused]] const bool kEditorRegistered = registerChildRole("recovery-editor", editAndWaitToBeKilled);

TEST(RecoveryProcess, KilledDesignerIsRestored)
{
    TestFolder folder;
    const QString project = folder.writeProject(QStringLiteral("p/kill.brv"), QStringLiteral("Kill"));
    // A fresh HOME makes the child's default recovery folder land inside this test's folder.
    const QString home = folder.file(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QString::fromLatin1(kChildProject), project);
    env.insert(QString::fromLatin1(kChildFolder), folder.path());
    // The offscreen platform lets the child's windows work with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QString::fromLatin1(kChildRoleVariable), QStringLiteral("recovery-editor"));
    child.setProcessEnvironment(env);
    // Merged channels put the child's error output into `out` too, so a failing child's messages
    // show in the assertion below.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(folder.path());
    // The child is this same test binary, started in the role set above.
    child.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // Reads until the line appears, 15 seconds pass, or the child exits early.
    while (!out.contains("recovery copy written") && clock.elapsed() < 15000 &&
           child.state() == QProcess::Running) {
        child.waitForReadyRead(200);
        out += child.readAll();
    }
    ASSERT_TRUE(out.contains("recovery copy written")) << out.toStdString();
    // Let it edit and write a few more copies, then kill it in the middle.
    QThread::msleep(350);
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(5000));
    // SIGKILL ends the child with no exit code, so Qt reports a crash exit.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const QString rec = home + QStringLiteral("/.brenvik/recovery");
    // Only the one copy is left, with no second one beside it.
    ASSERT_EQ(copiesIn(rec).size(), 1) << copiesIn(rec).join(QLatin1Char(' ')).toStdString();
    // No temporary file of a copy half written is left for long: the next
    // write beside it removes it; the copy itself is whole.
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes((rec + QLatin1Char('/') + copiesIn(rec)[0]).toStdString(), bytes));
    RecoveryCopy copy;
    // The copy left after the kill reads back as Ok.
    ASSERT_EQ(readRecoveryFile(bytes, copy), RecoveryRead::Ok);

    RecoveringDesigner d(folder.path(), rec);
    d.prompter.queueChoice(0);
    ASSERT_TRUE(d.start());
    ASSERT_TRUE(d.window.projectOpen());
    EXPECT_EQ(d.window.projectPath(), project);
    EXPECT_TRUE(d.window.document().isModified());
    const QString comment = sceneComment(d.window);
    // At least the two edits made before the first write are restored, and the comment is nothing
    // but x's, whatever count was written last.
    EXPECT_GE(comment.size(), 2);
    EXPECT_EQ(comment, QString(comment.size(), QLatin1Char('x')));
    // The project file on disk never received the unsaved edits.
    EXPECT_EQ(folder.read(QStringLiteral("p/kill.brv")).contains("-COMMENT =  x"), false);
}

}  // namespace
}  // namespace brv::test
