// A project open in two designers, or changed on disk by another program
// while open: the lock file beside it and the check before overwriting it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>
#include <gtest/gtest.h>

#include "shell/project_lock.h"
#include "test_folder.h"

namespace brv::test {
namespace {

// Polls done until it is true or ms milliseconds pass, letting queued events run for up to 20 ms
// and sleeping 2 ms each turn so file watcher notices get delivered; with an always-false
// predicate it is a plain wait that keeps the event loop running.
bool waitUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Reads the scene name from the designer's model rather than the file, so it shows whether a
// reload happened.
QString sceneNameOf(Form1& w)
{
    return QString::fromStdString(w.scenery().record(Record::Scene).value(rows::scene::Nom).toText());
}

// Each test gets a fresh folder holding p/alpha.brv with scene name Alpha; project is initialised
// after folder because it is declared after it.
class OutsideChanges : public ::testing::Test {
protected:
    TestFolder folder;
    QString project = folder.writeProject(QStringLiteral("p/alpha.brv"), QStringLiteral("Alpha"));
};

// The first designer holds the lock; a second designer is warned once per open and its choice
// decides the outcome: 2 cancels, 0 opens read-only, 1 opens writable, and in no case does it take
// the lock.
TEST_F(OutsideChanges, SecondDesignerIsWarnedAndChooses)
{
    Designer first(folder.path());
    ASSERT_TRUE(first.start(project));
    ASSERT_TRUE(first.window.guard().locked());
    EXPECT_TRUE(QFileInfo::exists(project + QStringLiteral(".lock")));

    struct Case {
        int choice;
        bool open, readOnly;
    } cases[] = {{2, false, false}, {0, true, true}, {1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        Designer second(folder.path());
        ASSERT_TRUE(second.start());
        second.prompter.queueChoice(c.choice);
        second.window.FileOpenDirect(project);
        ASSERT_EQ(second.prompter.shown().size(), 1u);
        const ShownPrompt& p = second.prompter.shown()[0];
        // Both designers run in this test process, so the warning names this process's own id as
        // the holder.
        EXPECT_TRUE(p.text.startsWith(project + QStringLiteral(" is already open in another Brenvik (process ") +
                                      QString::number(QCoreApplication::applicationPid())))
            << p.text.toStdString();
        EXPECT_EQ(p.choices, (QStringList{QStringLiteral("Open read-only"), QStringLiteral("Open anyway"),
                                          QStringLiteral("Cancel")}));
        EXPECT_EQ(second.window.projectOpen(), c.open);
        EXPECT_EQ(second.window.readOnly(), c.readOnly);
        EXPECT_FALSE(second.window.guard().locked());
        if (c.readOnly) {
            EXPECT_TRUE(second.window.windowTitle().contains(QStringLiteral("[read-only]")));
            // Save asks for another name; the file the other designer has
            // open is not written.
            touchProject(second.window);
            const QByteArray before = folder.read(QStringLiteral("p/alpha.brv"));
            const QString copy = folder.file(QStringLiteral("p/beta.brv"));
            second.prompter.queueFile(copy);
            // In read-only mode Save shows the save dialog, takes the queued copy path and writes
            // only there; the window then owns the copy, writable and locked.
            ASSERT_TRUE(second.window.FileSave());
            EXPECT_EQ(second.prompter.dialogCount(ShownPrompt::Kind::SaveDialog), 1);
            EXPECT_EQ(folder.read(QStringLiteral("p/alpha.brv")), before);
            EXPECT_EQ(second.window.projectPath(), copy);
            EXPECT_FALSE(second.window.readOnly());
            EXPECT_TRUE(second.window.guard().locked());
        }
    }
    // The lock goes with the project.
    first.window.FileClose();
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral(".lock")));
}

TEST_F(OutsideChanges, FrenchWarning)
{
    // The language is set in the settings file before either designer starts, so the warning and
    // its choices come out in French.
    Settings s = folder.defaults();
    s.language = 1;
    folder.writeSettings(s);
    Designer first(folder.path());
    ASSERT_TRUE(first.start(project));
    Designer second(folder.path());
    ASSERT_TRUE(second.start());
    second.prompter.queueChoice(2);
    second.window.FileOpenDirect(project);
    ASSERT_EQ(second.prompter.shown().size(), 1u);
    EXPECT_TRUE(second.prompter.shown()[0].text.contains(QStringLiteral("est d\u00e9j\u00e0 ouvert dans un autre Brenvik")));
    EXPECT_EQ(second.prompter.shown()[0].choices,
              (QStringList{QStringLiteral("Ouvrir en lecture seule"), QStringLiteral("Ouvrir quand m\u00eame"),
                           QStringLiteral("Annuler")}));
}

// A lock whose holder process does not exist, one with bytes that cannot be parsed, and an empty
// one are each taken over without a prompt, leaving the project open, locked and writable.
TEST_F(OutsideChanges, StaleAndUnreadableLocksAreTakenOver)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        // A designer that died: no process has this number.
        {"dead holder", "2147483600\nbrenvik\n" + QSysInfo::machineHostName().toUtf8() + "\n"},
        {"unreadable", QByteArray("\xff\xfe\x00garbage", 10)},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes its own lock bytes over the previous case's file before the designer
        // starts.
        folder.write(QStringLiteral("p/alpha.brv.lock"), c.bytes);
        Designer d(folder.path());
        ASSERT_TRUE(d.start(project));
        EXPECT_TRUE(d.prompter.shown().empty());
        EXPECT_TRUE(d.window.projectOpen());
        EXPECT_TRUE(d.window.guard().locked());
        EXPECT_FALSE(d.window.readOnly());
    }
}

// After an outside write, Save asks first: choice 0 overwrites and clears the modified flag, 1
// reloads the file's Outside scene and saves nothing, 2 cancels and leaves the file Outside and
// the model Alpha, still modified.
TEST_F(OutsideChanges, SaveAsksBeforeOverwritingAnOutsideChange)
{
    struct Case {
        int choice;
        bool saved;
        const char* fileScene;
        const char* modelScene;
        bool modified;
    } cases[] = {
        {2, false, "Outside", "Alpha", true},
        {0, true, "Alpha", "Alpha", false},
        {1, false, "Outside", "Outside", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // Restores Alpha on disk each case, since earlier cases leave the file as Alpha or
        // Outside.
        folder.writeProject(QStringLiteral("p/alpha.brv"), QStringLiteral("Alpha"));
        Designer d(folder.path());
        ASSERT_TRUE(d.start(project));
        touchProject(d.window);
        // Another program writes the file (the watcher's word is not
        // waited for: Save checks again itself).
        folder.writeProject(QStringLiteral("p/alpha.brv"), QStringLiteral("Outside"));
        d.prompter.queueChoice(c.choice);
        EXPECT_EQ(d.window.FileSave(), c.saved);
        ASSERT_GE(d.prompter.shown().size(), 1u);
        const ShownPrompt& p = d.prompter.shown()[0];
        EXPECT_EQ(p.text, project + QStringLiteral(" was changed by another program."));
        EXPECT_EQ(p.choices, (QStringList{QStringLiteral("Overwrite it"), QStringLiteral("Reload it"),
                                          QStringLiteral("Cancel")}));
        EXPECT_TRUE(folder.read(QStringLiteral("p/alpha.brv")).contains(c.fileScene));
        EXPECT_EQ(sceneNameOf(d.window), QString::fromLatin1(c.modelScene));
        EXPECT_EQ(d.window.document().isModified(), c.modified);
        d.prompter.clear();
        d.window.document().markSaved();
    }
}

// The designer's own save raises no prompt; an outside write on an unmodified project asks once,
// Yes reloads Outside and leaves the document unmodified, and a further wait brings no second
// prompt.
TEST_F(OutsideChanges, AnUnmodifiedProjectIsOfferedTheNewFile)
{
    Designer d(folder.path());
    ASSERT_TRUE(d.start(project));
    // The designer's own save is not an outside change.
    touchProject(d.window);
    ASSERT_TRUE(d.window.FileSave());
    // A 300 ms wait with events running, long enough for a watcher notice to arrive if one were
    // sent.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(d.prompter.shown().empty());

    d.prompter.queueAnswer(Answer::Yes);
    folder.writeProject(QStringLiteral("p/alpha.brv"), QStringLiteral("Outside"));
    // Waits up to the default 5000 ms for the watcher to raise the reload question.
    ASSERT_TRUE(waitUntil([&] { return !d.prompter.shown().empty(); }));
    EXPECT_EQ(d.prompter.shown()[0].text, project + QStringLiteral(" was changed by another program. Reload it?"));
    EXPECT_EQ(sceneNameOf(d.window), QStringLiteral("Outside"));
    EXPECT_FALSE(d.window.document().isModified());
    // Told once per change.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(d.prompter.shown().size(), 1u);
}

}  // namespace
}  // namespace brv::test
