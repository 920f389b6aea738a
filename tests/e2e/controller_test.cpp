// The designer's build commands with scripted message boxes: the messages,
// the enabling of the copy and start entries, the follow-on flag, the
// progress window's modes, the compile-result window and RunAndWait.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <functional>

#include "build/build_controller.h"
#include "build/compile_result.h"
#include "platform/process_runner.h"
#include "build/progress_window.h"
#include "e2e_util.h"
#include "model/scenery.h"
#include "platform/launcher.h"
#include "platform/scripted_prompter.h"
#include "project/project.h"

namespace brv {
namespace {

using e2e::readAll;

// Plays the assembler when the designer waits for it: writes the BGL and
// the log with the given status; records every start.
class AssemblerLauncher : public Launcher {
public:
    // Only records the command and answers with the startable flag, so tests count simulator and
    // viewer starts from detached without any process running.
    bool startDetached(const Command& c) override
    {
        detached.push_back(c);
        return startable;
    }
    // Stands in for the waited assembler run. onRun is called first, before any file is written,
    // so a test can look at the designer while the run is still under way.
    int runAndWait(const Command& c) override
    {
        waited.push_back(c);
        if (onRun) onRun(c);
        // -1 stands for a process that could not be started; neither a log nor a BGL is written
        // then.
        if (!startable) return -1;
        const QString folder = QFileInfo(c.program).absolutePath();
        // A null status writes an empty log and exits with 1, the case FailuresOfTheAssemblerRun
        // expects to be reported as a severe error.
        if (status.isNull()) {
            e2e::writeAll(folder + QStringLiteral("/mrverror.log"), QByteArray());
            return 1;
        }
        // Output is written only for an OK status with at least two arguments: args[0] is the
        // source and args[1] the BGL, matching the command source, BGL, -l checked in the first
        // test.
        if (status == QLatin1String("OK") && c.args.size() >= 2) {
            e2e::writeAll(c.args[1], "BGL");
            // The exclusion file named by the source's GenExcl line.
            for (const QByteArray& line : readAll(c.args[0]).split('\n')) {
                if (line.startsWith("GenExcl(")) {
                    // 8 skips the "GenExcl(" prefix; the file name then runs up to the first
                    // double blank.
                    const QByteArray rest = line.mid(8).trimmed();
                    e2e::writeAll(QString::fromLocal8Bit(rest.left(rest.indexOf("  "))), "EXC");
                }
            }
        }
        // Every log holds an error line before its status line, even for OK. The OK runs still
        // count as completed, so the tests show that the status line decides the result.
        e2e::writeAll(folder + QStringLiteral("/mrverror.log"),
                      "demo.mrv(7): error: something\r\nMorva compilation status: " + status.toLatin1() + "\r\n");
        // Only OK exits with 0; any other status, such as "FAILED - 1 error(s)", exits with 1.
        return status == QLatin1String("OK") ? 0 : 1;
    }
    QString status = QStringLiteral("OK");  // null: an empty log
    bool startable = true;
    // Left empty unless a test needs to watch the designer mid-run.
    std::function<void(const Command&)> onRun;
    // Each command given to startDetached or runAndWait, in call order.
    std::vector<Command> detached, waited;
};

// Makes program, project, scenery and simulator folders under a temporary root, loads the given
// project, and wires a controller to the scripted prompter and fake assembler. It records each
// entry switch and each result window the controller offers.
struct Build {
    test::TempFolder temp{"bv", test::TempFolder::Place::ShortTmp};
    QString root = QString::fromStdString(temp.path());
    QString prog = root + QStringLiteral("/prog");
    QString proj = root + QStringLiteral("/proj");
    QString scenery = root + QStringLiteral("/scenery");
    QString fs = root + QStringLiteral("/fs");
    Settings settings;
    Scenery scenery_;
    ScriptedPrompter prompter;
    AssemblerLauncher launcher;
    // Declared after settings, scenery_, prompter and launcher, so those exist when the
    // constructor makes the controller and are destroyed after it, since members die in reverse
    // order.
    std::unique_ptr<BuildController> build;
    std::vector<QString> events;  // entries switched, in order
    std::vector<CompileResultWindow*> shownResults;
    QString resultText;

    // The default project has an EXCLUSION line, so a successful run also leaves demo_exc.bgl
    // through the GenExcl handling above. ProgressWindowShowsGenerationThenCompilation passes a
    // project without it.
    explicit Build(const char* project = "GENERAL\r\n-ECHELLE = 1 \r\n\r\nSCENE\r\n-NOM = T \r\n"
                                         "-EXCLUSION = 1000 M 1000 M 1\r\n\r\nFIN\r\n",
                   Language language = Language::English)
    {
        // All four folders must exist before files and settings point into them; mkpath also makes
        // the temporary root's missing parents.
        for (const QString& f : {prog, proj, scenery, fs}) QDir().mkpath(f);
        ResetSettings(settings);
        settings.language = languageFlag(language);
        settings.fsSceneryPath = (scenery + QLatin1Char('/')).toStdString();
        settings.fsPath = (fs + QLatin1Char('/')).toStdString();
        // Version 6 goes with the fltsim95.exe written below. MissingSimulatorProgram changes it
        // to 8, and the designer then looks for fltsim98.exe.
        settings.fsVersion = "6";
        settings.textEditor = "/usr/bin/myeditor";
        // The simulator only has to exist as a file; the fake launcher never runs it.
        e2e::writeScript(fs + QStringLiteral("/fltsim95.exe"), "#!/bin/sh\n");
        e2e::writeAll(proj + QStringLiteral("/demo.brv"), project);
        ProjectContext ctx;
        // The controller is built on scenery_ as read here, so a project that fails to load would
        // leave every test on an empty scene.
        EXPECT_TRUE(LectureFichierBrv((proj + QStringLiteral("/demo.brv")).toStdString(), scenery_, ctx).ok());
        build = std::make_unique<BuildController>(scenery_, settings, prog, prompter, launcher);
        build->setProject([this] { return proj + QStringLiteral("/demo.brv"); });
        QObject::connect(build.get(), &BuildController::copyEntryEnabled,
                         [this](bool on) { events.push_back(on ? QStringLiteral("copy+") : QStringLiteral("copy-")); });
        QObject::connect(build.get(), &BuildController::runEntryEnabled,
                         [this](bool on) { events.push_back(on ? QStringLiteral("run+") : QStringLiteral("run-")); });
        // Replaces showing the window: the test keeps the window's text and a pointer to it, so a
        // test can count how many result windows a build offered.
        build->setCompileResultPresenter([this](CompileResultWindow& w) {
            resultText = w.text();
            shownResults.push_back(&w);
        });
    }
    QStringList messages() const
    {
        QStringList l;
        for (const QString& m : prompter.messages()) l << m;
        return l;
    }
    // Counts detached starts of the simulator only; editor starts by the result window are not
    // counted. Each match adds a bool, true counting 1.
    int simulatorStarts() const
    {
        int n = 0;
        for (const Command& c : launcher.detached) n += c.program.endsWith(QLatin1String("fltsim95.exe"));
        return n;
    }
};

TEST(BuildCommands, GenerateShowsTheResultAndEnablesTheEntriesInTurn)
{
    Build b;
    // Copy and start before any successful generation do nothing at all.
    b.build->copyBgl();
    b.build->runFs();
    EXPECT_TRUE(b.messages().isEmpty());
    EXPECT_TRUE(b.launcher.detached.empty());

    // After a successful generation, only the copy entry is switched on; the start entry waits for
    // a copy.
    ASSERT_TRUE(b.build->generate(false));
    EXPECT_TRUE(b.build->compiled());
    EXPECT_EQ(b.messages(), QStringList{QStringLiteral("DEMO.BGL generation completed.")});
    EXPECT_EQ(b.events.back(), QStringLiteral("copy+"));
    EXPECT_EQ(std::count(b.events.begin(), b.events.end(), QStringLiteral("run+")), 0);
    ASSERT_EQ(b.launcher.waited.size(), 1u);
    const Command& run = b.launcher.waited[0];
    EXPECT_EQ(run.program, b.prog + QStringLiteral("/morva"));
    // The assembler is the program folder's morva, run on the project's .mrv and .bgl with -l.
    EXPECT_EQ(run.args, (QStringList{b.proj + QStringLiteral("/demo.mrv"), b.proj + QStringLiteral("/demo.bgl"),
                                     QStringLiteral("-l")}));

    b.build->copyBgl();
    // The message names demo_exc.bgl as well, because the fake assembler wrote it from the
    // source's GenExcl line.
    EXPECT_EQ(b.messages().back(), QStringLiteral("DEMO.BGL and demo_exc.bgl copied to ") + b.scenery);
    EXPECT_EQ(b.events.back(), QStringLiteral("run+"));
    EXPECT_TRUE(QFileInfo::exists(b.scenery + QStringLiteral("/demo_exc.bgl")));

    b.build->runFs();
    EXPECT_EQ(b.simulatorStarts(), 1);
    // The simulator starts with its own folder as the working folder, and starting it adds no
    // message.
    EXPECT_EQ(b.launcher.detached.back().workingDir, b.fs);
    EXPECT_EQ(b.messages().size(), 2);

    // After a reset (another project) copy and start do nothing again.
    b.build->reset();
    b.build->copyBgl();
    b.build->runFs();
    EXPECT_EQ(b.simulatorStarts(), 1);
    EXPECT_EQ(b.messages().size(), 2);
}

// French texts, and a project without EXCLUSION. The progress window is sampled from onRun, that
// is, while the assembler counts as running.
TEST(BuildCommands, ProgressWindowShowsGenerationThenCompilation)
{
    Build b("GENERAL\r\n-ECHELLE = 1 \r\n\r\nSCENE\r\n-NOM = T \r\n\r\nFIN\r\n", Language::French);
    QString upper, lower;
    bool lowerShown = false, barShown = true;
    b.launcher.onRun = [&](const Command&) {
        ProgressWindow& p = b.build->progressWindow();
        upper = p.upperText();
        lower = p.lowerText();
        lowerShown = p.lowerVisible();
        barShown = p.barVisible();
    };
    ASSERT_TRUE(b.build->generate(false));
    // During the run the window is in compile mode: the upper text names the BGL, the lower text
    // is shown and the bar is hidden. It is hidden again once generate returns.
    EXPECT_EQ(upper, QStringLiteral("Compilation Morva : demo.bgl"));
    EXPECT_EQ(lower, QStringLiteral("en cours..."));
    EXPECT_TRUE(lowerShown);
    EXPECT_FALSE(barShown);
    EXPECT_FALSE(b.build->progressWindow().isVisible());
    EXPECT_EQ(b.messages(), QStringList{QStringLiteral("G\u00e9neration de DEMO.BGL termin\u00e9e.")});
}

// imageFs generates, copies the BGL into the scenery folder and starts the simulator, all without
// boxes, and sets the follow-on flag.
TEST(BuildCommands, ToolbarButtonsRunTheStepsWithoutTheirMessages)
{
    Build b;
    b.build->imageFs();
    EXPECT_TRUE(b.build->followOn());
    EXPECT_TRUE(b.messages().isEmpty());  // no "completed", no "copied"
    EXPECT_TRUE(QFileInfo::exists(b.scenery + QStringLiteral("/demo.bgl")));
    EXPECT_EQ(b.simulatorStarts(), 1);

    // The File menu's entries clear the follow-on flag again.
    b.build->copyBgl();
    EXPECT_FALSE(b.build->followOn());
    EXPECT_EQ(b.messages().size(), 1);
}

// A failed status after imageFs ends the chain: one result window, a map redraw, no box, no copy,
// no start, and the copy entry is never enabled.
TEST(BuildCommands, SimulatorButtonAfterAFailedAssemblyShowsTheResultOnly)
{
    Build b;
    b.launcher.status = QStringLiteral("FAILED - 1 error(s)");
    bool redrawn = false;
    b.build->setRedrawMap([&] { redrawn = true; });
    b.build->imageFs();
    EXPECT_FALSE(b.build->compiled());
    ASSERT_EQ(b.shownResults.size(), 1u);
    EXPECT_EQ(b.resultText, QStringLiteral("DEMO.BGL Morva compilation status : FAILED - 1 error(s)\n"
                                           "You can view the errors in order to spot the problem."));
    EXPECT_TRUE(redrawn);
    EXPECT_TRUE(b.messages().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(b.scenery + QStringLiteral("/demo.bgl")));
    EXPECT_EQ(b.simulatorStarts(), 0);
    EXPECT_EQ(std::count(b.events.begin(), b.events.end(), QStringLiteral("copy+")), 0);
}

TEST(BuildCommands, FailuresOfTheAssemblerRun)
{
    {
        SCOPED_TRACE("empty log: severe error, copy entry enabled, not compiled");
        Build b;
        // A null status makes the fake assembler write an empty log.
        b.launcher.status = QString();
        EXPECT_FALSE(b.build->generate(false));
        EXPECT_EQ(b.messages(), QStringList{QStringLiteral(
                                    "DEMO.BGL compilation : severe error. Please check all your settings or "
                                    "reinstall Brenvik")});
        // The copy entry is still enabled after the severe error, yet with compiled() false the
        // copy leaves the scenery folder without a BGL.
        EXPECT_EQ(b.events.back(), QStringLiteral("copy+"));
        EXPECT_FALSE(b.build->compiled());
        b.build->copyBgl();
        EXPECT_FALSE(QFileInfo::exists(b.scenery + QStringLiteral("/demo.bgl")));
    }
    {
        SCOPED_TRACE("the assembler cannot start: RunAndWait's box, then the general error");
        Build b;
        // runAndWait then returns -1 and writes nothing.
        b.launcher.startable = false;
        EXPECT_FALSE(b.build->generate(false));
        ASSERT_EQ(b.messages().size(), 2);
        // These words have no blanks and appear unquoted; compare the quoted words at the end of
        // the RunAndWait test.
        EXPECT_EQ(b.messages()[0], QStringLiteral("Shelled process general error : ") + b.prog +
                                       QStringLiteral("/morva ") + b.proj + QStringLiteral("/demo.mrv ") + b.proj +
                                       QStringLiteral("/demo.bgl -l"));
        EXPECT_EQ(b.prompter.shown()[0].icon, MsgIcon::Information);
        EXPECT_EQ(b.messages()[1], QStringLiteral("Morva general compilation error : check if Morva v2.04 (32 bits) "
                                                  "is correclty installed in your Brenvik/w95 folder."));
        EXPECT_EQ(b.prompter.shown()[1].icon, MsgIcon::Error);
        // After a run that could not start, the copy entry is switched off.
        EXPECT_EQ(b.events.back(), QStringLiteral("copy-"));
    }
}

TEST(BuildCommands, MountainPolygonsWithDifferentPointCountsStopTheGeneration)
{
    // Polygon 1 has 3 points and polygon 2 has 4, which the designer rejects as mountain polygons.
    Build b("GENERAL\r\n-ECHELLE = 1 \r\n\r\nSCENE\r\n-NOM = T \r\n\r\n"
            "POLYGONE 1\r\n-ALTITUDE =  0 KM\r\n-MAX = 3\r\n-POINT = 1 0 0 0\r\n-POINT = 2 10 0 0\r\n"
            "-POINT = 3 10 10 0\r\n\r\n"
            "POLYGONE 2\r\n-ALTITUDE =  100 M 1\r\n-MAX = 4\r\n-POINT = 1 0 0 0\r\n-POINT = 2 5 0 0\r\n"
            "-POINT = 3 5 5 0\r\n-POINT = 4 0 5 0\r\n\r\nFIN\r\n");
    EXPECT_FALSE(b.build->generate(false));
    EXPECT_EQ(b.messages(), QStringList{QStringLiteral("Mountain polygons 1 and 2 must have the same amount of points.")});
    // Generation stops before writing the source, so the assembler is never run.
    EXPECT_TRUE(b.launcher.waited.empty());
    EXPECT_FALSE(QFileInfo::exists(b.proj + QStringLiteral("/demo.mrv")));
    // The entries are only switched off, copy then start, and nothing turns them back on.
    EXPECT_EQ(b.events, (std::vector<QString>{QStringLiteral("copy-"), QStringLiteral("run-")}));
}

TEST(BuildCommands, SaveBeforeGenerationWhenTheOptionIsOn)
{
    // A fresh Build for each value of the option, so the save counts never mix.
    for (bool on : {false, true}) {
        Build b;
        // The option is set after the controller is made; the test relies on the controller seeing
        // this same settings object.
        setDisplayOption(b.settings, DisplayOption::SaveBeforeGenerate, on);
        int saves = 0;
        b.build->setSaveProject([&] {
            ++saves;
            return true;
        });
        b.build->generate(false);
        EXPECT_EQ(saves, on ? 1 : 0);
    }
}

// Removing the scenery folder after a good generation makes the copy fail.
TEST(BuildCommands, AFailedCopyIsReportedAndDoesNotOfferTheStart)
{
    Build b;
    ASSERT_TRUE(b.build->generate(false));
    QDir(b.scenery).removeRecursively();
    b.events.clear();
    b.build->imageFs();
    // Only the start of the message is checked; the text after the folder is not.
    EXPECT_TRUE(b.messages().back().startsWith(QStringLiteral("Cannot copy DEMO.BGL to ") + b.scenery));
    EXPECT_EQ(b.simulatorStarts(), 0);
    EXPECT_EQ(std::count(b.events.begin(), b.events.end(), QStringLiteral("run+")), 0);
}

TEST(BuildCommands, MissingSimulatorProgram)
{
    Build b;
    // Changed after the controller is made, so it points the designer at fltsim98.exe, which the
    // Build never writes.
    b.settings.fsVersion = "8";
    ASSERT_TRUE(b.build->generate(false));
    b.build->runFs();
    EXPECT_EQ(b.messages().back(),
              QStringLiteral("Cannot run FS98 : ") + b.fs + QStringLiteral("/fltsim98.exe doesn't exist."));
    EXPECT_EQ(b.launcher.detached.size(), 0u);
}

TEST(CompileResultWindow, TextsAndViewersInBothLanguages)
{
    RecordingLauncher launcher;
    for (Language language : {Language::English, Language::French}) {
        CompileResultWindow w(QStringLiteral("demo.bgl"), QStringLiteral("FAILED"), QStringLiteral("/p/mrverror.log"),
                              QStringLiteral("/q r/demo.mrv"), QStringLiteral("/usr/bin/myeditor"), launcher, language);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Brenvik"));
        // Button texts keep their & mnemonic markers.
        EXPECT_EQ(w.viewErrorsButton()->text(), language == Language::French ? QStringLiteral("&Voir erreurs") : QStringLiteral("&View errors"));
        EXPECT_EQ(w.viewSourceButton()->text(), language == Language::French ? QStringLiteral("Voir &Source") : QStringLiteral("View &source"));
        EXPECT_EQ(w.okButton()->text(), QStringLiteral("&Ok"));
        EXPECT_EQ(w.text(), language == Language::French ? QStringLiteral("Compilation Morva de DEMO.BGL : FAILED\nConsultez les erreurs "
                                                      "pour analyser les causes du probl\u00e8me.")
                                     : QStringLiteral("DEMO.BGL Morva compilation status : FAILED\nYou can view the "
                                                      "errors in order to spot the problem."));
    }
    // A fresh English window for the click checks; the loop's windows are gone by now.
    CompileResultWindow w(QStringLiteral("demo.bgl"), QStringLiteral("FAILED"), QStringLiteral("/p/mrverror.log"),
                          QStringLiteral("/q r/demo.mrv"), QStringLiteral("/usr/bin/myeditor"), launcher, Language::English);
    launcher.detached.clear();
    QTest::mouseClick(w.viewErrorsButton(), Qt::LeftButton);
    QTest::mouseClick(w.viewSourceButton(), Qt::LeftButton);
    ASSERT_EQ(launcher.detached.size(), 2u);
    EXPECT_EQ(launcher.detached[0].program, QStringLiteral("/usr/bin/myeditor"));
    EXPECT_EQ(launcher.detached[0].args, QStringList{QStringLiteral("/p/mrverror.log")});
    // Each viewer gets its path as a single argument, even the source path with a blank in it.
    EXPECT_EQ(launcher.detached[1].args, QStringList{QStringLiteral("/q r/demo.mrv")});
    EXPECT_TRUE(launcher.waited.empty());  // the viewers are not waited for

    w.show();
    // Escape closes the window like its Ok button would leave it hidden.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(ProgressWindow, TextsOfTheFourModes)
{
    using M = ProgressWindow::Mode;
    struct Case {
        M mode;
        Language language;
        QString upper, lower;
        bool lowerVisible, barVisible;
    };
    const Case cases[] = {
        {M::Load, Language::English, QStringLiteral("Loading BRV : demo.brv"), {}, false, true},
        {M::Load, Language::French, QStringLiteral("Chargement BRV : demo.brv"), {}, false, true},
        {M::Gen, Language::English, QStringLiteral("Generating Morva : demo.brv"), {}, false, true},
        {M::Gen, Language::French, QStringLiteral("G\u00e9n\u00e9ration Morva : demo.brv"), {}, false, true},
        {M::Comp, Language::English, QStringLiteral("Morva compilation : demo.brv"), QStringLiteral("in progress..."), true, false},
        {M::Comp, Language::French, QStringLiteral("Compilation Morva : demo.brv"), QStringLiteral("en cours..."), true, false},
        {M::Unpack, Language::English, QStringLiteral("Unpacking texture file."), QStringLiteral("in progress..."), true, false},
        {M::Unpack, Language::French, QStringLiteral("D\u00e9compactage du fichier texture"), QStringLiteral("en cours..."), true,
         false},
    };
    // One window is reused for every mode; each start shows it with the percentage at 0.
    ProgressWindow w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upper.toStdString());
        w.start(c.mode, QStringLiteral("demo.brv"), c.language);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Brenvik"));
        EXPECT_EQ(w.upperText(), c.upper);
        EXPECT_EQ(w.lowerVisible(), c.lowerVisible);
        // The lower text is compared only in the modes that show it.
        if (c.lowerVisible) {
            EXPECT_EQ(w.lowerText(), c.lower);
        }
        EXPECT_EQ(w.barVisible(), c.barVisible);
        EXPECT_EQ(w.percent(), 0);
    }
    // The bar stops at its full length when the steps pass 100 %.
    for (const auto& [fraction, percent] : {std::pair{0.3, 30}, {1.0, 100}, {1.7, 100}, {-1.0, 0}}) {
        w.setFraction(fraction);
        EXPECT_EQ(w.percent(), percent);
    }
    w.finish();
    EXPECT_FALSE(w.isVisible());
}

// Runs a real process: a shell script writes its working folder, then each argument on its own
// line, into args.txt beside itself. None of the touch commands may leave a file, so no shell read
// the words.
TEST(RunAndWait, NamesWithBlanksQuotesAndSemicolonsReachTheProgramUnchanged)
{
    const test::TempFolder temp("bv", test::TempFolder::Place::ShortTmp);
    const QString root = QString::fromStdString(temp.path());
    const QString folder = root + QStringLiteral("/a b;c'd");
    const QString program = folder + QStringLiteral("/re c\"o;rd");
    ASSERT_TRUE(e2e::writeScript(program,
                                 "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$(dirname \"$0\")/args.txt\"\n"));
    const QStringList args = {QStringLiteral("x y.mrv"), QStringLiteral("q\"u'o\"te"), QStringLiteral("a;rm -rf ~;b"),
                              QStringLiteral("$(touch HACK)"), QStringLiteral("`touch HACK2`"), QStringLiteral("| & >")};
    ScriptedPrompter prompter;
    ProcessLauncher launcher;
    // The third member is the working folder; the first line of args.txt, from pwd, must equal it.
    ASSERT_TRUE(RunAndWait(launcher, prompter, Command{program, args, folder, {}}, Language::English));
    EXPECT_TRUE(prompter.messages().empty());
    EXPECT_EQ(QString::fromLocal8Bit(readAll(folder + QStringLiteral("/args.txt"))),
              folder + QLatin1Char('\n') + args.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/HACK")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/HACK2")));

    // A program name that reads like a command line is a file name that
    // does not exist: nothing runs, and the box names it.
    const QString notAProgram = QStringLiteral("/bin/echo hi; touch ") + folder + QStringLiteral("/HACK3");
    // The French box quotes the program name and "a b", both of which contain blanks.
    EXPECT_FALSE(RunAndWait(launcher, prompter, Command{notAProgram, {QStringLiteral("a b")}, folder, {}}, Language::French));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0],
              QStringLiteral("Erreur g\u00e9n\u00e9rale d'ex\u00e9cution du processus : \"") + notAProgram +
                  QStringLiteral("\" \"a b\""));
    // RunAndWait's failure box uses the information icon, as in the assembler case above.
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Information);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/HACK3")));
}

}  // namespace
}  // namespace brv
