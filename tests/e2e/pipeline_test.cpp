// The build pipeline end to end with the real programs: the sample airport
// through the batch build to a BGL, two airports merged by the linker, a
// fault in a source file reported by the assembler with its line, and the
// simulator stand-in started from the File menu's commands.

#include <gtest/gtest.h>

#include <QTextStream>

#include "build/batch_command.h"
#include "build/build.h"
#include "build/build_controller.h"
#include "platform/process_runner.h"
#include "e2e_util.h"
#include "model/scenery.h"
#include "platform/launcher.h"
#include "platform/scripted_prompter.h"
#include "project/project.h"

namespace brv {
namespace {

using e2e::ProgramFolder;
using e2e::readAll;

// A second airport: a VOR and an NDB on frequencies the sample does not use.
const char* const kSecondAirport =
    "; second.brv\r\n \r\n"
    "GENERAL\r\n-ECHELLE =  1 CM\r\n-AUTEUR =  Tester\r\n-RANGE =  30 KM\r\n \r\n"
    "REFERENCE\r\n-LATITUDE =  N 45 D 30 M 0 S\r\n-LONGITUDE =  E 5 D 0 M 0 S\r\n \r\n"
    "SCENE\r\n-NOM =  Second\r\n-ALTITUDE =  200 M\r\n-CORMAG =  0 D\r\n-PAYSAGE =  NO 1 0.25\r\n \r\n"
    "NDB 1\r\n-POSX =  1000\r\n-POSY =  0\r\n-FREQUENCE =  330\r\n-PORTEE =  40 KM\r\n"
    "-NOM =  XB Second_locator\r\n-VISIBLE =  O\r\n \r\n"
    "VOR 1\r\n-POSX =  -1000\r\n-POSY =  500\r\n-FREQUENCE =  116.8\r\n-DME =  O\r\n-PORTEE =  100 KM\r\n"
    "-NOM =  XVR Second_VOR\r\n-VISIBLE =  O\r\n-TACAN =  N\r\n \r\nFIN\r\n";

Settings settingsWithScenery(const QString& scenery)
{
    Settings s;
    ResetSettings(s);
    s.fsSceneryPath = (scenery + QLatin1Char('/')).toStdString();
    return s;
}

int batchBuild(const ProgramFolder& pf, const QString& project, bool copy, QString* out, QString* err)
{
    QString o, e;
    QTextStream os(&o), es(&e);
    const int code = runBatchBuild(project, copy, pf.prog(), os, es);
    os.flush();
    es.flush();
    if (out != nullptr) *out = o;
    if (err != nullptr) *err = e;
    return code;
}

TEST(Pipeline, SampleAirportBecomesABglThroughTheBatchBuild)
{
    ProgramFolder pf;
    const QString scenery = pf.folder(QStringLiteral("scenery"));
    pf.writeSettings(settingsWithScenery(scenery));
    const QString project = pf.copySample(QStringLiteral("demo.brv"), QStringLiteral("demo.brv"));

    QString out, err;
    ASSERT_EQ(batchBuild(pf, project, true, &out, &err), 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("DEMO.BGL generation completed."))) << out.toStdString();

    const QByteArray bgl = readAll(pf.projFile(QStringLiteral("demo.bgl")));
    const e2e::BglSummary summary = e2e::readBgl(bgl);
    ASSERT_TRUE(summary.fault.isEmpty()) << summary.fault.toStdString();
    EXPECT_TRUE(summary.stationsPerFreq.count(e2e::freqIndex(114.5)));  // the sample's VOR
    EXPECT_TRUE(summary.stationsPerFreq.count(e2e::freqIndex(110.3)));  // its ILS
    EXPECT_GE(summary.entriesPerSection.count(14), 1u);                 // its NDBs

    // The log holds the status OK from its 27th character.
    const QByteArray log = readAll(pf.progFile(QStringLiteral("mrverror.log")));
    EXPECT_EQ(logStatus(lastLogField(log.toStdString()).value_or("")), "OK") << log.toStdString();

    // --copy: the BGL and the sample's exclusion file are in the scenery folder.
    EXPECT_EQ(readAll(scenery + QStringLiteral("/demo.bgl")), bgl);
    EXPECT_TRUE(QFileInfo::exists(scenery + QStringLiteral("/demo_exc.bgl")));
    EXPECT_TRUE(out.contains(QStringLiteral("DEMO.BGL and demo_exc.bgl copied to ") + scenery)) << out.toStdString();
}

TEST(Pipeline, TheDesignersBuildOptionOnTheCommandLine)
{
    ProgramFolder pf;
    const QString brenvik = pf.progFile(QStringLiteral("brenvik"));
    ASSERT_TRUE(QFileInfo(brenvik).isExecutable());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const e2e::ProgramRun help = e2e::runProgram(brenvik, {QStringLiteral("--help")}, pf.prog(), env);
    ASSERT_TRUE(help.out.contains(QStringLiteral("--build"))) << help.out.toStdString();
    const QString scenery = pf.folder(QStringLiteral("scenery"));
    pf.writeSettings(settingsWithScenery(scenery));
    pf.copySample(QStringLiteral("demo.brv"), QStringLiteral("demo.brv"));

    // A project named relative to the folder the user is in.
    e2e::ProgramRun r = e2e::runProgram(brenvik, {QStringLiteral("--build"), QStringLiteral("demo.brv")}, pf.proj(), env);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("DEMO.BGL generation completed."))) << r.out.toStdString();
    EXPECT_TRUE(e2e::readBgl(readAll(pf.projFile(QStringLiteral("demo.bgl")))).fault.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(scenery + QStringLiteral("/demo.bgl")));

    r = e2e::runProgram(brenvik, {QStringLiteral("--build"), QStringLiteral("demo.brv"), QStringLiteral("--copy")},
                        pf.proj(), env);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(scenery + QStringLiteral("/demo.bgl")));

    // A project that does not exist: exit code 1 and the designer's message.
    r = e2e::runProgram(brenvik, {QStringLiteral("--build"), QStringLiteral("none.brv")}, pf.proj(), env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("none.brv"))) << r.err.toStdString();
}

TEST(Pipeline, TwoAirportsBuiltAndMergedByTheLinker)
{
    ProgramFolder pf;
    pf.writeSettings(settingsWithScenery(pf.folder(QStringLiteral("scenery"))));
    const QString demo = pf.copySample(QStringLiteral("demo.brv"), QStringLiteral("demo.brv"));
    const QString second = pf.projFile(QStringLiteral("second.brv"));
    ASSERT_TRUE(e2e::writeAll(second, kSecondAirport));
    QString out, err;
    ASSERT_EQ(batchBuild(pf, demo, false, &out, &err), 0) << err.toStdString();
    ASSERT_EQ(batchBuild(pf, second, false, &out, &err), 0) << err.toStdString();

    const QString merged = pf.projFile(QStringLiteral("merged.bgl"));
    const e2e::ProgramRun r = e2e::runProgram(
        pf.progFile(QStringLiteral("zelkor")),
        {merged, pf.projFile(QStringLiteral("demo.bgl")), pf.projFile(QStringLiteral("second.bgl"))}, pf.proj());
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();

    const e2e::BglSummary a = e2e::readBgl(readAll(pf.projFile(QStringLiteral("demo.bgl"))));
    const e2e::BglSummary b = e2e::readBgl(readAll(pf.projFile(QStringLiteral("second.bgl"))));
    const e2e::BglSummary m = e2e::readBgl(readAll(merged));
    ASSERT_TRUE(m.fault.isEmpty()) << m.fault.toStdString();
    // Both airports' VORs and ILS are in the merged frequency table.
    for (double mhz : {114.5, 112.2, 110.3, 116.8}) {
        EXPECT_TRUE(m.stationsPerFreq.count(e2e::freqIndex(mhz))) << mhz;
    }
    EXPECT_FALSE(b.stationsPerFreq.count(e2e::freqIndex(114.5)));
    // Both airports' NDBs are in the merged NDB section.
    ASSERT_TRUE(a.entriesPerSection.count(14) && b.entriesPerSection.count(14));
    EXPECT_EQ(m.entriesPerSection.at(14), a.entriesPerSection.at(14) + b.entriesPerSection.at(14));
}

TEST(Pipeline, AFaultInTheSourceIsReportedWithItsLine)
{
    ProgramFolder pf;
    pf.writeSettings(settingsWithScenery(pf.folder(QStringLiteral("scenery"))));
    const QString project = pf.copySample(QStringLiteral("demo.brv"), QStringLiteral("demo.brv"));
    ASSERT_EQ(batchBuild(pf, project, false, nullptr, nullptr), 0);

    // The generator's mistake: the latitude-range command loses an argument.
    const QString source = pf.projFile(QStringLiteral("demo.mrv"));
    QList<QByteArray> lines = readAll(source).split('\n');
    int faulty = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith("LatRange(")) {
            lines[i] = "LatRange(     46.08   )\r";
            faulty = i + 1;
            break;
        }
    }
    ASSERT_GT(faulty, 0);
    ASSERT_TRUE(e2e::writeAll(source, lines.join('\n')));

    BuildFiles files;
    files.base = "demo";
    files.srcName = "demo.mrv";
    files.srcPath = source.toStdString();
    files.bglName = "demo.bgl";
    files.bglPath = pf.projFile(QStringLiteral("demo.bgl")).toStdString();
    QProcessRunner runner;
    const AssembleResult r = RunAssembler(runner, pf.prog().toStdString(), files, {"", "", ""});
    EXPECT_EQ(r.outcome, AssembleOutcome::Failed);
    EXPECT_FALSE(statusIsOk(r.status));
    const QString log = QString::fromLatin1(readAll(pf.progFile(QStringLiteral("mrverror.log"))));
    EXPECT_TRUE(log.contains(QStringLiteral("demo.mrv(%1)").arg(faulty))) << log.toStdString();
    // The message the designer shows names the BGL and the status.
    EXPECT_EQ(compileResultText(files.bglName, r.status, Language::English).rfind("DEMO.BGL Morva compilation status : ", 0), 0u);
}

// An assembler that writes an OK log and then dies, or ends with an error
// code: the batch build fails and copies nothing, and the designer's File
// command says what happened.
TEST(Pipeline, AnOkLogOfACrashedOrFailedAssemblerIsNoSuccess)
{
    struct Case {
        const char* name;
        const char* end;  // the stand-in's last shell line
        const char* message;
    };
    const Case cases[] = {
        {"killed", "kill -KILL $$\n",
         "DEMO.BGL compilation : Morva stopped abnormally (it crashed or was ended) before its end. "
         "The BGL file is not used."},
        {"error_code", "exit 3\n", "DEMO.BGL compilation : Morva ended with the error code 3. The BGL file is not used."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder pf;
        const QString scenery = pf.folder(QStringLiteral("scenery"));
        pf.writeSettings(settingsWithScenery(scenery));
        const QString project = pf.copySample(QStringLiteral("demo.brv"), QStringLiteral("demo.brv"));
        const QString morva = pf.progFile(QStringLiteral("morva"));
        QFile::remove(morva);
        ASSERT_TRUE(e2e::writeScript(morva, QByteArray("#!/bin/sh\nprintf BGL > \"$2\"\n"
                                                       "printf 'Morva compilation status: OK\\r\\n' > "
                                                       "\"$(dirname \"$0\")/mrverror.log\"\n") +
                                                c.end));
        QString out, err;
        EXPECT_EQ(batchBuild(pf, project, true, &out, &err), 1) << out.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("generation completed"))) << out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(scenery + QStringLiteral("/demo.bgl")));

        // The designer's Generate command with the real launcher.
        Scenery model;
        ProjectContext ctx;
        ctx.projectFolder = pf.proj().toStdString();
        ASSERT_TRUE(LectureFichierBrv(project.toStdString(), model, ctx).ok());
        ScriptedPrompter prompter;
        ProcessLauncher launcher;
        Settings settings = settingsWithScenery(scenery);
        BuildController build(model, settings, pf.prog(), prompter, launcher);
        build.setProject([project] { return project; });
        EXPECT_FALSE(build.generate(false));
        EXPECT_FALSE(build.compiled());
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_EQ(prompter.messages().back(), QString::fromUtf8(c.message));
        build.copyBgl();
        EXPECT_FALSE(QFileInfo::exists(scenery + QStringLiteral("/demo.bgl")));
    }
}

// The File menu's commands with the real launcher: generate with the real
// assembler, copy, then start a simulator stand-in named like the FS95
// program, which records the folder it runs in and its arguments.
TEST(Pipeline, FileCommandsGenerateCopyAndStartTheSimulator)
{
    ProgramFolder pf;
    const QString scenery = pf.folder(QStringLiteral("scenery"));
    const QString fs = pf.folder(QStringLiteral("fs 9;5"));
    Settings settings = settingsWithScenery(scenery);
    settings.fsVersion = "6";
    settings.fsPath = (fs + QLatin1Char('/')).toStdString();
    ASSERT_TRUE(e2e::writeScript(fs + QStringLiteral("/fltsim95.exe"),
                                 "#!/bin/sh\npwd > \"$(dirname \"$0\")/ran.txt\"\necho \"$#\" >> \"$(dirname \"$0\")/ran.txt\"\n"));

    const QString project = pf.copySample(QStringLiteral("demo.brv"), QStringLiteral("demo.brv"));
    Scenery scenery_;
    ProjectContext ctx;
    ctx.projectFolder = pf.proj().toStdString();
    ASSERT_TRUE(LectureFichierBrv(project.toStdString(), scenery_, ctx).ok());

    ScriptedPrompter prompter;
    ProcessLauncher launcher;
    BuildController build(scenery_, settings, pf.prog(), prompter, launcher);
    build.setProject([project] { return project; });
    bool copyEnabled = false, runEnabled = false;
    QObject::connect(&build, &BuildController::copyEntryEnabled, [&](bool on) { copyEnabled = on; });
    QObject::connect(&build, &BuildController::runEntryEnabled, [&](bool on) { runEnabled = on; });

    // Before a successful generation, copy and start do nothing.
    build.copyBgl();
    build.runFs();
    EXPECT_TRUE(prompter.messages().empty());
    EXPECT_FALSE(QFileInfo::exists(fs + QStringLiteral("/ran.txt")));

    ASSERT_TRUE(build.generate(false));
    EXPECT_TRUE(copyEnabled);
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages().back(), QStringLiteral("DEMO.BGL generation completed."));

    build.copyBgl();
    EXPECT_TRUE(runEnabled);
    EXPECT_EQ(prompter.messages().back(), QStringLiteral("DEMO.BGL and demo_exc.bgl copied to ") + scenery);
    EXPECT_EQ(readAll(scenery + QStringLiteral("/demo.bgl")), readAll(pf.projFile(QStringLiteral("demo.bgl"))));

    build.runFs();
    ASSERT_TRUE(e2e::waitForFile(fs + QStringLiteral("/ran.txt")));
    EXPECT_EQ(readAll(fs + QStringLiteral("/ran.txt")), (fs + QStringLiteral("\n0\n")).toLocal8Bit());
    EXPECT_EQ(prompter.messages().size(), 2u);  // starting says nothing
}

}  // namespace
}  // namespace brv
