// Two airports built by the designer's batch build, then merged through the
// BGL merge dialog with the real linker: the merged file holds the stations
// of both.

#include <gtest/gtest.h>

#include "build/bgl_merge.h"
#include "e2e_util.h"
#include "platform/help.h"
#include "platform/launcher.h"
#include "platform/scripted_prompter.h"

namespace brv {
namespace {

using e2e::ProgramFolder;
using e2e::readAll;

// A second airport: a VOR and an NDB on frequencies the sample does not use.
const char* const kOtherAirport =
    "; other.brv\r\n \r\n"
    "GENERAL\r\n-ECHELLE =  1 CM\r\n-AUTEUR =  Tester\r\n-RANGE =  30 KM\r\n \r\n"
    "REFERENCE\r\n-LATITUDE =  N 47 D 10 M 0 S\r\n-LONGITUDE =  E 7 D 30 M 0 S\r\n \r\n"
    "SCENE\r\n-NOM =  Other\r\n-ALTITUDE =  300 M\r\n-CORMAG =  0 D\r\n-PAYSAGE =  NO 1 0.25\r\n \r\n"
    "NDB 1\r\n-POSX =  800\r\n-POSY =  0\r\n-FREQUENCE =  342\r\n-PORTEE =  40 KM\r\n"
    "-NOM =  OT Other_locator\r\n-VISIBLE =  O\r\n \r\n"
    "VOR 1\r\n-POSX =  -800\r\n-POSY =  300\r\n-FREQUENCE =  117.3\r\n-DME =  O\r\n-PORTEE =  100 KM\r\n"
    "-NOM =  OTR Other_VOR\r\n-VISIBLE =  O\r\n-TACAN =  N\r\n \r\nFIN\r\n";

TEST(MergeDialog, TwoBuiltAirportsMergedWithTheLinker)
{
    ProgramFolder pf;
    Settings s;
    ResetSettings(s);
    s.fsSceneryPath = (pf.folder(QStringLiteral("scenery")) + QLatin1Char('/')).toStdString();
    pf.writeSettings(s);
    pf.copySample(QStringLiteral("demo.brv"), QStringLiteral("demo.brv"));
    ASSERT_TRUE(e2e::writeAll(pf.projFile(QStringLiteral("other.brv")), kOtherAirport));

    // Both built by the designer's command line.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* project : {"demo.brv", "other.brv"}) {
        const e2e::ProgramRun r = e2e::runProgram(pf.progFile(QStringLiteral("brenvik")),
                                                  {QStringLiteral("--build"), QString::fromLatin1(project)},
                                                  pf.proj(), env);
        ASSERT_TRUE(r.started);
        ASSERT_EQ(r.exitCode, 0) << project << r.out.toStdString() << r.err.toStdString();
    }

    // The dialog's Link with the real linker of the program folder.
    ScriptedPrompter prompter;
    RecordingHelp help;
    ProcessLauncher launcher;
    frmOutBg dialog(Language::English, prompter, &help, launcher, pf.prog(), s.zelkorSwitch);
    dialog.load(pf.proj());
    ASSERT_TRUE(dialog.listedFiles().contains(QStringLiteral("demo.bgl")));
    ASSERT_TRUE(dialog.selectFile(QStringLiteral("demo.bgl")));
    ASSERT_TRUE(dialog.selectFile(QStringLiteral("other.bgl")));
    dialog.setResultName(QStringLiteral("both"));
    ASSERT_TRUE(dialog.link());
    EXPECT_EQ(prompter.messages(), std::vector<QString>{QStringLiteral("both.bgl generation OK.")});
    EXPECT_TRUE(dialog.listedFiles().contains(QStringLiteral("both.bgl")));

    const e2e::BglSummary a = e2e::readBgl(readAll(pf.projFile(QStringLiteral("demo.bgl"))));
    const e2e::BglSummary b = e2e::readBgl(readAll(pf.projFile(QStringLiteral("other.bgl"))));
    const e2e::BglSummary m = e2e::readBgl(readAll(pf.projFile(QStringLiteral("both.bgl"))));
    ASSERT_TRUE(a.fault.isEmpty() && b.fault.isEmpty());
    ASSERT_TRUE(m.fault.isEmpty()) << m.fault.toStdString();
    // The VORs and ILS of both airports are in the merged frequency table.
    for (double mhz : {114.5, 110.3, 117.3}) {
        EXPECT_TRUE(m.stationsPerFreq.count(e2e::freqIndex(mhz))) << mhz;
    }
    EXPECT_FALSE(a.stationsPerFreq.count(e2e::freqIndex(117.3)));
    // The NDBs of both are in the merged NDB section.
    ASSERT_TRUE(a.entriesPerSection.count(14) && b.entriesPerSection.count(14));
    EXPECT_EQ(m.entriesPerSection.at(14), a.entriesPerSection.at(14) + b.entriesPerSection.at(14));

    // Merging again over the result replaces it.
    prompter.clear();
    ASSERT_TRUE(dialog.link());
    EXPECT_EQ(prompter.messages(), std::vector<QString>{QStringLiteral("both.bgl generation OK.")});
    EXPECT_TRUE(e2e::readBgl(readAll(pf.projFile(QStringLiteral("both.bgl")))).fault.isEmpty());
}

TEST(MergeDialog, LinkerMissingFromTheProgramFolder)
{
    ProgramFolder pf;
    QFile::remove(pf.progFile(QStringLiteral("zelkor")));
    for (const char* name : {"a.bgl", "b.bgl"}) {
        e2e::writeAll(pf.projFile(QString::fromLatin1(name)), QByteArray(200, '\0'));
    }
    ScriptedPrompter prompter;
    RecordingHelp help;
    ProcessLauncher launcher;
    frmOutBg dialog(Language::English, prompter, &help, launcher, pf.prog(), {});
    dialog.load(pf.proj());
    dialog.selectFile(QStringLiteral("a.bgl"));
    dialog.selectFile(QStringLiteral("b.bgl"));
    dialog.setResultName(QStringLiteral("c"));
    EXPECT_FALSE(dialog.link());
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_TRUE(prompter.messages()[0].startsWith(QStringLiteral("Shelled process general error : ")));
    EXPECT_TRUE(prompter.messages()[1].startsWith(QStringLiteral("Zelkor general error : ")));
}

}  // namespace
}  // namespace brv
