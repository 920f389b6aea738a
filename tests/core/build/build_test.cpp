// The build pipeline without a window: the assembler's arguments, the log
// and its status, the messages, copying into the scenery folder and the
// start of the simulator.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "build/build.h"
#include "build_test_util.h"
#include "gen/generate.h"
#include "project/project.h"
#include "text/cp1252.h"

namespace brv {
namespace {

using test::FakeRunner;
using test::TempFolder;
using test::exists;
using test::readFileBytes;
using test::writeFileBytes;

// Tests each build step on its own, outside the batch path. assemblerCommand and commandLineText
// shape the assembler call and its printed form, while logFields, lastLogField, logStatus and
// statusIsOk read its log. RunAssembler joins the runner, the removal of the old log, the exit and
// the log into one AssembleOutcome, and the message functions give the exact texts in both
// languages. BglCopy and BglRun act only after a successful build, copying into the scenery folder
// or starting the simulator, and hostFolderOf maps simulator folder settings onto host paths.
// filesIn fills BuildFiles straight from a folder (which must end with a separator) and a base
// name, adding the exclusion names only when asked.
BuildFiles filesIn(const std::string& folder, const std::string& base, bool exclusion) {
    BuildFiles f;
    f.base = base;
    f.srcName = base + ".mrv";
    f.srcPath = folder + f.srcName;
    f.bglName = base + ".bgl";
    f.bglPath = folder + f.bglName;
    if (exclusion) {
        f.excName = exclusionBglName(base);
        f.excPath = folder + f.excName;
    }
    return f;
}

// ---- the assembler's arguments ----

TEST(AssemblerCommand, SourceBglLogSwitchThenEachSwitchWord) {
    // Each case gives the three switch settings and the arguments expected after the log switch;
    // empty settings add no argument.
    struct Case {
        std::array<std::string, 3> switches;
        std::vector<std::string> tail;  // arguments after "-l"
    };
    const Case cases[] = {
        {{"", "", ""}, {}},
        {{"-w", "", ""}, {"-w"}},
        {{"", "", "-q"}, {"-q"}},
        {{"-w", "-q", "-x"}, {"-w", "-q", "-x"}},
        // A setting of several words gives each word; blanks alone give nothing.
        {{"-w  -q", "   ", "\t-x"}, {"-w", "-q", "-x"}},
    };
    BuildFiles f = filesIn("/p/", "demo", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches[0] + "|" + c.switches[1] + "|" + c.switches[2]);
        // The program path is the program folder joined with morva, and the process runs in that
        // folder.
        const ProgramCall proc = assemblerCommand("/opt/brv", f, c.switches);
        EXPECT_EQ(proc.program, "/opt/brv/morva");
        EXPECT_EQ(proc.workingDir, "/opt/brv");
        std::vector<std::string> expected = {"/p/demo.mrv", "/p/demo.bgl", "-l"};
        // The source, the BGL and -l always lead, in that order.
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(proc.args, expected);
    }
}

TEST(AssemblerCommand, FileNamesPassUnchangedWhateverTheyHold) {
    // Blanks, quotes, semicolons and shell characters stay inside their own
    // argument: nothing splits or interprets them.
    for (const std::string folder : {"/a b/", "/q\"uo'te/", "/x;rm -rf ~;/", "/$(id)`id`&|/"}) {
        SCOPED_TRACE(folder);
        // The program folder itself holds a blank and a semicolon and is still joined unchanged,
        // and the base my; name keeps its blank and semicolon in both file arguments.
        const ProgramCall proc = assemblerCommand("/opt/b r;v", filesIn(folder, "my; name", false), {"", "", ""});
        EXPECT_EQ(proc.program, "/opt/b r;v/morva");
        // There are three arguments because all three switch settings are empty and add nothing.
        ASSERT_EQ(proc.args.size(), 3u);
        EXPECT_EQ(proc.args[0], folder + "my; name.mrv");
        EXPECT_EQ(proc.args[1], folder + "my; name.bgl");
    }
}

TEST(CommandLineText, QuotesWordsWithBlanksForTheMessage) {
    // commandLineText is only for messages: words with blanks are wrapped in double quotes, and
    // the rest pass bare.
    EXPECT_EQ(commandLineText({"/opt/morva", {"/a b/x.mrv", "/p/x.bgl", "-l"}, "", {}}),
              "/opt/morva \"/a b/x.mrv\" /p/x.bgl -l");
    // An empty word becomes a pair of quotes so it stays visible, and inner quotes get a
    // backslash, so say "hi" is shown as "say \"hi\"".
    EXPECT_EQ(commandLineText({"p", {"", "say \"hi\""}, "", {}}), "p \"\" \"say \\\"hi\\\"\"");
}

// ---- log fields and status ----

struct LogCase {
    // These are the expected results for one log: whether a last field exists, its text, the
    // status cut from it, and whether that status counts as OK.
    const char* name;
    std::string log;
    bool hasField;
    std::string last;
    std::string status;
    bool ok;
};

class LogReading : public ::testing::TestWithParam<LogCase> {};

TEST_P(LogReading, LastFieldAndStatus) {
    const LogCase& c = GetParam();
    // lastLogField returns no value when the log holds no field at all, so the remaining checks
    // apply only when a field was found.
    const std::optional<std::string> last = lastLogField(c.log);
    ASSERT_EQ(last.has_value(), c.hasField);
    if (!last) return;
    EXPECT_EQ(*last, c.last);
    EXPECT_EQ(logStatus(*last), c.status);
    EXPECT_EQ(statusIsOk(logStatus(*last)), c.ok);
}

// The status is the last field from its 27th character on, the first 26 being the label and its
// blank. Fields are trimmed, so in exactly_26 the trailing blank goes and the 25-character field
// gives an empty status. In extra_blank_is_not_ok the status keeps a leading blank, which is not
// OK. statusIsOk accepts ok in lower case. In comma_in_last_line the 26 letters fill the cut,
// leaving OK.
INSTANTIATE_TEST_SUITE_P(
    Table, LogReading,
    ::testing::Values(
        LogCase{"ok", "Morva compilation status: OK\r\n", true, "Morva compilation status: OK", "OK", true},
        LogCase{"ok_lower_case_no_line_end", "Morva compilation status: ok", true, "Morva compilation status: ok",
                "ok", true},
        LogCase{"errors_then_status",
                "demo.mrv(12): error: unknown command Foo\r\ndemo.mrv(14): warning: x\r\n"
                "Morva compilation status: FAILED - 1 error(s) and 1 warning(s)\r\n",
                true, "Morva compilation status: FAILED - 1 error(s) and 1 warning(s)",
                "FAILED - 1 error(s) and 1 warning(s)", false},
        // Commas separate fields: the status is in the field after the last comma.
        LogCase{"comma_in_last_line", "Morva compilation status: x, abcdefghijklmnopqrstuvwxyzOK\r\n", true,
                "abcdefghijklmnopqrstuvwxyzOK", "OK", true},
        LogCase{"status_after_comma", "12,Morva compilation status: OK\n", true, "Morva compilation status: OK",
                "OK", true},
        // A quoted field keeps its commas.
        LogCase{"quoted_keeps_commas", "a,\"Morva compilation status, OK\"\r\n", true,
                "Morva compilation status, OK", "OK", true},
        LogCase{"quoted_ok", "\"Morva compilation status: OK\"", true, "Morva compilation status: OK", "OK", true},
        // Shorter than 27 characters: empty status, not OK.
        LogCase{"short_last_field", "Morva status: OK\r\n", true, "Morva status: OK", "", false},
        LogCase{"exactly_26", "Morva compilation status: \r\n", true, "Morva compilation status:", "", false},
        LogCase{"extra_blank_is_not_ok", "Morva compilation status:  OK\r\n", true, "Morva compilation status:  OK",
                " OK", false},
        LogCase{"blank_lines_after_status", "Morva compilation status: OK\r\n\r\n  \r\n", true,
                "Morva compilation status: OK", "OK", true},
        LogCase{"trailing_comma_gives_empty_field", "Morva compilation status: OK,\r\n", true, "", "", false},
        LogCase{"empty", "", false, "", "", false},
        LogCase{"only_line_ends", "\r\n\r\n \r\n", false, "", "", false}),
    [](const ::testing::TestParamInfo<LogCase>& i) { return std::string(i.param.name); });

// logFields splits on both commas and line ends, trims blanks around each field, skips empty
// lines, and keeps commas inside double quotes.
TEST(LogReading, FieldsOfSeveralLines) {
    EXPECT_EQ(logFields("a, b ,c\r\n\"d,e\" ,f\n\ng"), (std::vector<std::string>{"a", "b", "c", "d,e", "f", "g"}));
    // A quote that never closes runs to the end without reading past it.
    EXPECT_EQ(logFields("x,\"open"), (std::vector<std::string>{"x", "open"}));
}

// ---- RunAssembler ----

TEST(RunAssembler, OutcomeFromTheLogTheExitAndTheEnd) {
    // Each case describes one run: whether the runner can start it, whether and what the callback
    // writes as the log, its exit code, whether the runner reports a crash, and the expected
    // outcome and status.
    struct Case {
        const char* name;
        bool startable;
        bool writeLog;
        std::string log;
        int exitCode;
        bool crashes;
        AssembleOutcome outcome;
        std::string status;
    };
    // The table shows the order of the checks. A crash wins over any log and clears the status; a
    // missing log gives LogUnreadable and an empty one NoField; a status other than OK gives
    // Failed even with exit code 1; only an OK status with a nonzero code becomes ExitError,
    // keeping OK as the status.
    const Case cases[] = {
        {"ok", true, true, test::assemblerLog("OK"), 0, false, AssembleOutcome::Ok, "OK"},
        {"failed", true, true, test::assemblerLog("FAILED - 2 error(s)", {"a", "b"}), 1, false,
         AssembleOutcome::Failed, "FAILED - 2 error(s)"},
        {"short", true, true, "done\r\n", 0, false, AssembleOutcome::Failed, ""},
        {"no_field", true, true, "", 1, false, AssembleOutcome::NoField, ""},
        // The log of the earlier run was removed: none is left to read.
        {"no_log", true, false, "", 0, false, AssembleOutcome::LogUnreadable, ""},
        {"not_started", false, false, "", 0, false, AssembleOutcome::NotStarted, ""},
        // A log that says OK does not hide an error code or a crash.
        {"ok_log_error_code", true, true, test::assemblerLog("OK"), 3, false, AssembleOutcome::ExitError, "OK"},
        {"ok_log_then_crash", true, true, test::assemblerLog("OK"), 0, true, AssembleOutcome::Crashed, ""},
        {"crash_without_log", true, false, "", 0, true, AssembleOutcome::Crashed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder t;
        const std::string program = t.folder("prog");
        // The log of an earlier, successful run must not be read again.
        writeFileBytes(program + "mrverror.log", test::assemblerLog("OK"));
        FakeRunner runner;
        runner.startable = c.startable;
        runner.crashes = c.crashes;
        // The callback writes the log only when writeLog is set, so no_log relies on RunAssembler
        // deleting the OK log written above before the run.
        runner.assembler = [&](const ProgramCall&) {
            if (c.writeLog) writeFileBytes(program + "mrverror.log", c.log);
            return c.exitCode;
        };
        const AssembleResult r =
            RunAssembler(runner, t.path() + "/prog", filesIn(t.path() + "/", "demo", false), {"-w", "", ""});
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.ok(), c.outcome == AssembleOutcome::Ok);
        // The call is recorded even when the runner refuses to start it, so every case shows
        // exactly one call.
        ASSERT_EQ(runner.waited.size(), 1u);
        // The first switch setting is the last argument.
        EXPECT_EQ(runner.waited[0].args.back(), "-w");
    }
}

// For each language the call carries exactly one environment entry, naming the language the log is
// written in.
TEST(RunAssembler, TheAssemblerIsToldTheLanguageOfItsLog) {
    for (const Language language : {Language::English, Language::French}) {
        TempFolder t;
        const std::string program = t.folder("prog");
        FakeRunner runner;
        runner.assembler = [&](const ProgramCall&) {
            writeFileBytes(program + "mrverror.log", test::assemblerLog("OK"));
            return 0;
        };
        RunAssembler(runner, t.path() + "/prog", filesIn(t.path() + "/", "demo", false), {"", "", ""}, language);
        ASSERT_EQ(runner.waited.size(), 1u);
        EXPECT_EQ(runner.waited[0].environment,
                  std::vector<std::string>{language == Language::French ? "MORVA_LANGUAGE=fr" : "MORVA_LANGUAGE=en"});
    }
}

TEST(RunAssembler, AnOldLogThatCannotBeRemovedStopsTheRun) {
    TempFolder t;
    const std::string program = t.folder("prog");
    // A log that cannot be removed (here a folder with something in it)
    // would be read after the run whatever the assembler did.
    writeFileBytes(program + "mrverror.log/old", test::assemblerLog("OK"));
    FakeRunner runner;
    runner.assembler = test::assemblerStandIn("OK");
    const AssembleResult r =
        RunAssembler(runner, t.path() + "/prog", filesIn(t.path() + "/", "demo", false), {"", "", ""});
    // The run is refused before the runner is asked, so waited stays empty, and logPath records
    // which file could not be removed.
    EXPECT_EQ(r.outcome, AssembleOutcome::OldLogKept);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(runner.waited.empty());
    EXPECT_EQ(assembleFailureMessage(r, "demo.bgl", Language::English),
              "DEMO.BGL compilation : the log of an earlier compilation, " + r.logPath +
                  ", cannot be removed. Morva was not run: its result could not be told from the old one.");
}

TEST(RunAssembler, ALogThatIsAPipeIsNotWaitedFor) {
    TempFolder t;
    const std::string program = t.folder("prog");
    FakeRunner runner;
    runner.assembler = [&](const ProgramCall&) {
        // The callback leaves a named pipe where the log is expected. Opening it to read would
        // block with no writer, so the test ends only if RunAssembler turns it down as unreadable.
        EXPECT_EQ(mkfifo((program + "mrverror.log").c_str(), 0600), 0);
        return 0;
    };
    const AssembleResult r =
        RunAssembler(runner, t.path() + "/prog", filesIn(t.path() + "/", "demo", false), {"", "", ""});
    EXPECT_EQ(r.outcome, AssembleOutcome::LogUnreadable);
}

TEST(RunAssembler, MessagesOfTheFailuresInBothLanguages) {
    AssembleResult crashed;
    crashed.outcome = AssembleOutcome::Crashed;
    AssembleResult exit3;
    exit3.outcome = AssembleOutcome::ExitError;
    // The code in the message comes from run.exitCode.
    exit3.run.exitCode = 3;
    AssembleResult kept;
    kept.outcome = AssembleOutcome::OldLogKept;
    kept.logPath = "/p/mrverror.log";
    AssembleResult unreadable;
    unreadable.outcome = AssembleOutcome::LogUnreadable;
    AssembleResult ok;
    ok.outcome = AssembleOutcome::Ok;
    // An unreadable log falls back to the general compile error text, and an Ok result has no
    // failure message at all.
    const std::pair<std::string, std::string> cases[] = {
        {assembleFailureMessage(crashed, "demo.bgl", Language::English),
         "DEMO.BGL compilation : Morva stopped abnormally (it crashed or was ended) before its end. The BGL file "
         "is not used."},
        {assembleFailureMessage(crashed, "demo.bgl", Language::French),
         "Compilation de DEMO.BGL : Morva s'est arr\u00eat\u00e9 anormalement (plantage ou arr\u00eat "
         "forc\u00e9) avant la fin. Le fichier BGL n'est pas utilis\u00e9."},
        {assembleFailureMessage(exit3, "demo.bgl", Language::English),
         "DEMO.BGL compilation : Morva ended with the error code 3. The BGL file is not used."},
        {assembleFailureMessage(exit3, "demo.bgl", Language::French),
         "Compilation de DEMO.BGL : Morva s'est termin\u00e9 avec le code d'erreur 3. Le fichier BGL n'est pas "
         "utilis\u00e9."},
        {assembleFailureMessage(kept, "demo.bgl", Language::French),
         "Compilation de DEMO.BGL : le journal d'une compilation pr\u00e9c\u00e9dente, /p/mrverror.log, ne peut "
         "pas \u00eatre supprim\u00e9. Morva n'a pas \u00e9t\u00e9 lanc\u00e9 : son r\u00e9sultat ne pourrait "
         "pas \u00eatre distingu\u00e9 de l'ancien."},
        {assembleFailureMessage(unreadable, "demo.bgl", Language::English), generalCompileErrorMessage(Language::English)},
        {assembleFailureMessage(ok, "demo.bgl", Language::English), ""},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

// ---- messages ----

TEST(BuildMessages, ExactTextsInBothLanguages) {
    struct Case {
        std::string got;
        std::string expected;
    };
    // Names are upper-cased in every message except the exclusion name in copiedMessage, which is
    // shown as given. compileResultText keeps only the first 40 characters of the status: 39 x
    // followed by yz shows 39 x followed by y.
    const Case cases[] = {
        {severeErrorMessage("demo.bgl", Language::English),
         "DEMO.BGL compilation : severe error. Please check all your settings or reinstall Brenvik"},
        {severeErrorMessage("demo.bgl", Language::French),
         "Compilation de DEMO.BGL : erreur grave. V\u00e9rifiez tous vos r\u00e9glages ou r\u00e9installez Brenvik."},
        {completedMessage("demo.bgl", Language::English), "DEMO.BGL generation completed."},
        {completedMessage("demo.bgl", Language::French), "G\u00e9neration de DEMO.BGL termin\u00e9e."},
        {generalCompileErrorMessage(Language::English),
         "Morva general compilation error : check if Morva v2.04 (32 bits) is correclty installed in your "
         "Brenvik/w95 folder."},
        {generalCompileErrorMessage(Language::French),
         "Erreur g\u00e9n\u00e9rale de compilation : v\u00e9rifiez que Morva v2.04 (32 bits) se trouve bien dans "
         "le dossier Brenvik/W95"},
        {shelledProcessErrorMessage("/opt/morva a b", Language::English), "Shelled process general error : /opt/morva a b"},
        {shelledProcessErrorMessage("x", Language::French), "Erreur g\u00e9n\u00e9rale d'ex\u00e9cution du processus : x"},
        {compileResultText("demo.bgl", "FAILED", Language::English),
         "DEMO.BGL Morva compilation status : FAILED\nYou can view the errors in order to spot the problem."},
        {compileResultText("demo.bgl", "FAILED", Language::French),
         "Compilation Morva de DEMO.BGL : FAILED\nConsultez les erreurs pour analyser les causes du probl\u00e8me."},
        // The English text shows the first 40 characters of the status.
        {compileResultText("a.bgl", std::string(39, 'x') + "yz", Language::English),
         "A.BGL Morva compilation status : " + std::string(39, 'x') +
             "y\nYou can view the errors in order to spot the problem."},
        {compileResultText("a.bgl", "", Language::English),
         "A.BGL Morva compilation status : \nYou can view the errors in order to spot the problem."},
        {copiedMessage("demo.bgl", "", "/fs/scenery", Language::English), "DEMO.BGL copied to /fs/scenery"},
        {copiedMessage("demo.bgl", "", "/fs/scenery", Language::French), "DEMO.BGL copi\u00e9 dans /fs/scenery"},
        {copiedMessage("bigfield.bgl", "bigf_exc.bgl", "/fs", Language::English), "BIGFIELD.BGL and bigf_exc.bgl copied to /fs"},
        {copiedMessage("bigfield.bgl", "bigf_exc.bgl", "/fs", Language::French), "BIGFIELD.BGL et bigf_exc.bgl copi\u00e9s dans /fs"},
        {cannotRunMessage("FS95", "/fs/fltsim95.exe", Language::English), "Cannot run FS95 : /fs/fltsim95.exe doesn't exist."},
        {cannotRunMessage("FS98", "/fs/fltsim98.exe", Language::French),
         "Impossible de lancer FS98 : /fs/fltsim98.exe n'existe pas."},
        {generalErrorMessage(53, "File not found", Language::English),
         "General error : \n\n  Number = 53\n  Description = File not found\n  Source = Module1/BglRun"},
        {generalErrorMessage(53, "Fichier introuvable", Language::French),
         "Erreur g\u00e9n\u00e9rale : \n\n      Num\u00e9ro = 53\n      Description = Fichier introuvable\n      "
         "Source = Module1/BglRun"},
        {upperName("a\u00e9r\u00f7o.bgl"), "A\u00c9R\u00f7O.BGL"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

// ---- exclusion names ----

TEST(ExclusionName, FirstFourCharactersOfLongerNames) {
    // exclusionBglName keeps the first four characters of the base and adds _exc.bgl. Bases of
    // four characters or fewer stay whole, so a.b gives a.b_exc.bgl. It counts characters, not
    // bytes, as the accented case shows by keeping four letters of a five-character base.
    const std::pair<const char*, const char*> cases[] = {
        {"BIGFIELD", "BIGF_exc.bgl"}, {"ABCD", "ABCD_exc.bgl"}, {"ABCDE", "ABCD_exc.bgl"},
        {"a", "a_exc.bgl"},           {"a.b", "a.b_exc.bgl"},   {"\u00e9t\u00e9s1", "\u00e9t\u00e9s_exc.bgl"},
    };
    for (const auto& [base, name] : cases) EXPECT_EQ(exclusionBglName(base), name) << base;
}

TEST(ExclusionName, TheGeneratorAndTheCopyAgree) {
    // The names the copy uses come from the generation context; the stale
    // file the copy deletes is named by the same rule.
    for (const char* base : {"BIGFIELD", "ABCD"}) {
        SCOPED_TRACE(base);
        // The project's scene has an exclusion and is read from text; makeGenContext then gives
        // the names the generator writes, and buildFilesOf turns them into the BuildFiles the copy
        // uses.
        Scenery s;
        ProjectContext pctx;
        ASSERT_TRUE(readProject("SCENE\r\n-EXCLUSION = 1000 M 1000 M 1\r\n", s, pctx).ok());
        GenerateOptions o;
        o.projectPath = std::string("/w/") + base + ".brv";
        o.appDir = "/opt/brv";
        o.fsSceneryPath = "/fs/";
        const BuildFiles f = buildFilesOf(makeGenContext(s, o));
        // All the files sit beside the project; the scenery path of the options does not appear in
        // them.
        EXPECT_EQ(f.excName, exclusionBglName(base));
        EXPECT_EQ(f.excPath, "/w/" + exclusionBglName(base));
        EXPECT_EQ(f.bglPath, std::string("/w/") + base + ".bgl");
        EXPECT_EQ(f.srcPath, std::string("/w/") + base + ".mrv");
    }
}

// ---- BglCopy ----

TEST(BglCopy, DoesNothingBeforeASuccessfulBuild) {
    TempFolder t;
    const std::string proj = t.folder("proj"), fs = t.folder("fs");
    writeFileBytes(proj + "demo.bgl", "new");
    writeFileBytes(fs + "demo_exc.bgl", "stale");
    // A false first argument stands for a build that did not succeed: there is no message and no
    // copy, and the stale exclusion in the scenery folder is left alone.
    const CopyResult r = BglCopy(false, filesIn(proj, "demo", false), fs, Language::English);
    EXPECT_EQ(r.outcome, CopyOutcome::NotCompiled);
    EXPECT_TRUE(r.message.empty());
    EXPECT_FALSE(exists(fs + "demo.bgl"));
    EXPECT_TRUE(exists(fs + "demo_exc.bgl"));
}

TEST(BglCopy, CopiesReplacingAndHandlesTheExclusion) {
    struct Case {
        const char* name;
        std::string base;
        bool exclusion;
        bool staleBefore;  // an exclusion file of an earlier build in the scenery folder
        std::string message;
    };
    // In stale_exclusion_deleted the build has no exclusion while an old _exc file sits in the
    // scenery folder, so the copy must delete it. The last case checks that names with blanks,
    // quotes and semicolons are copied and upper-cased as they are.
    const Case cases[] = {
        {"plain", "demo", false, false, "DEMO.BGL copied to "},
        {"with_exclusion_BIGFIELD", "BIGFIELD", true, false, "BIGFIELD.BGL and BIGF_exc.bgl copied to "},
        {"with_exclusion_ABCD", "ABCD", true, true, "ABCD.BGL and ABCD_exc.bgl copied to "},
        {"stale_exclusion_deleted", "BIGFIELD", false, true, "BIGFIELD.BGL copied to "},
        {"name_with_blanks_quotes_semicolons", "a b;'\"", false, false, "A B;'\".BGL copied to "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder t;
        // Both folder names hold characters a shell would interpret.
        const std::string proj = t.folder("my proj;x"), fs = t.folder("fs \"scenery\"");
        const BuildFiles f = filesIn(proj, c.base, c.exclusion);
        writeFileBytes(f.bglPath, "new bgl");
        if (c.exclusion) writeFileBytes(f.excPath, "new exclusion");
        // An older BGL of the same name is already in the scenery folder and must be replaced.
        writeFileBytes(fs + f.bglName, "old bgl");
        const std::string excInScenery = fs + exclusionBglName(c.base);
        if (c.staleBefore) writeFileBytes(excInScenery, "old exclusion");

        const CopyResult r = BglCopy(true, f, fs, Language::English);
        EXPECT_EQ(r.outcome, CopyOutcome::Copied);
        // folder is the scenery path without its trailing separator, and the message ends with it.
        EXPECT_EQ(r.folder, fs.substr(0, fs.size() - 1));
        EXPECT_EQ(r.message, c.message + r.folder);
        EXPECT_EQ(readFileBytes(fs + f.bglName), "new bgl");
        if (c.exclusion) {
            EXPECT_EQ(readFileBytes(excInScenery), "new exclusion");
        } else {
            EXPECT_FALSE(exists(excInScenery));
            // staleExclusionDeleted is true only when there was a file to delete.
            EXPECT_EQ(r.staleExclusionDeleted, c.staleBefore);
        }
        // Nothing but the copies is left in the scenery folder.
        int files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(fs)) ++files;
        EXPECT_EQ(files, c.exclusion ? 2 : 1);
    }
}

TEST(BglCopy, SceneryFolderThatIsTheProjectFolder) {
    // Copying a file onto itself keeps it whole.
    TempFolder t;
    const std::string proj = t.folder("proj");
    const BuildFiles f = filesIn(proj, "BIGFIELD", true);
    writeFileBytes(f.bglPath, "bgl bytes");
    writeFileBytes(f.excPath, "exclusion bytes");
    // Source and destination are the same paths here, and the contents must survive.
    const CopyResult r = BglCopy(true, f, proj, Language::English);
    EXPECT_EQ(r.outcome, CopyOutcome::Copied);
    EXPECT_EQ(readFileBytes(f.bglPath), "bgl bytes");
    EXPECT_EQ(readFileBytes(f.excPath), "exclusion bytes");
}

TEST(BglCopy, AFailedCopyLeavesTheDestinationAndSaysSo) {
    TempFolder t;
    const std::string proj = t.folder("proj");
    {
        // The scenery folder does not exist.
        const BuildFiles f = filesIn(proj, "demo", false);
        writeFileBytes(f.bglPath, "bgl");
        // The missing folder is not created, and the message names it without its trailing
        // separator.
        const CopyResult r = BglCopy(true, f, t.path() + "/missing/", Language::English);
        EXPECT_EQ(r.outcome, CopyOutcome::Failed);
        EXPECT_NE(r.message.find("Cannot copy DEMO.BGL to " + t.path() + "/missing"), std::string::npos);
        EXPECT_FALSE(exists(t.path() + "/missing"));
    }
    {
        // The exclusion file was not built: the BGL is copied, the scenery
        // folder's old exclusion stays as it was.
        const std::string fs = t.folder("fs");
        const BuildFiles f = filesIn(proj, "BIGFIELD", true);
        writeFileBytes(f.bglPath, "bgl");
        writeFileBytes(fs + "BIGF_exc.bgl", "old exclusion");
        // The result is Failed, though the BGL itself is copied, because the exclusion file named
        // in BuildFiles does not exist beside the project; the French message names that file.
        const CopyResult r = BglCopy(true, f, fs, Language::French);
        EXPECT_EQ(r.outcome, CopyOutcome::Failed);
        EXPECT_NE(r.message.find("Impossible de copier BIGF_exc.bgl dans"), std::string::npos);
        EXPECT_EQ(readFileBytes(fs + "BIGF_exc.bgl"), "old exclusion");
    }
}

// ---- BglRun ----

TEST(BglRun, DoesNothingBeforeASuccessfulBuildOrForAnUnknownVersion) {
    // The version string selects the simulator: 5 uses a batch file, 6 and 8 an executable, and
    // anything else gives Unknown. A build that did not succeed returns NotCompiled before
    // runfs.bat is written, and none of these calls starts anything.
    TempFolder t;
    FakeRunner runner;
    const std::string fs = t.folder("fs");
    writeFileBytes(fs + "fltsim95.exe", "");
    EXPECT_EQ(BglRun(false, runner, "6", fs, t.path(), "", Language::English).outcome, RunFsOutcome::NotCompiled);
    EXPECT_EQ(BglRun(false, runner, "5", fs, t.path(), "", Language::English).outcome, RunFsOutcome::NotCompiled);
    EXPECT_FALSE(exists(t.file("runfs.bat")));
    EXPECT_EQ(BglRun(true, runner, "7", fs, t.path(), "", Language::English).outcome, RunFsOutcome::Unknown);
    EXPECT_TRUE(runner.detached.empty());
    EXPECT_TRUE(runner.waited.empty());
}

TEST(BglRun, StartsTheSimulatorOfTheVersionInItsFolder) {
    struct Case {
        const char* version;
        const char* exe;
        const char* which;
    };
    for (const Case& c : {Case{"6", "fltsim95.exe", "FS95"}, Case{"8", "fltsim98.exe", "FS98"}}) {
        SCOPED_TRACE(c.version);
        TempFolder t;
        const std::string fs = t.folder("f s;'x'");
        FakeRunner runner;
        // Missing: the "Cannot run" message, nothing started.
        RunFsResult r = BglRun(true, runner, c.version, fs, t.path(), "", Language::English);
        EXPECT_EQ(r.outcome, RunFsOutcome::CannotRun);
        EXPECT_EQ(r.message, std::string("Cannot run ") + c.which + " : " + fs + c.exe + " doesn't exist.");
        EXPECT_TRUE(runner.detached.empty());

        // Once it is executable, the file is started directly and detached, with no arguments and
        // the simulator folder (without its trailing separator) as the working folder; the
        // /usr/bin/wine path given is not used.
        writeFileBytes(fs + c.exe, "#!/bin/sh\n");
        chmod((fs + c.exe).c_str(), 0755);
        r = BglRun(true, runner, c.version, fs, t.path(), "/usr/bin/wine", Language::English);
        EXPECT_EQ(r.outcome, RunFsOutcome::Started);
        ASSERT_EQ(runner.detached.size(), 1u);
        EXPECT_EQ(runner.detached[0].program, fs + c.exe);
        EXPECT_TRUE(runner.detached[0].args.empty());
        EXPECT_EQ(runner.detached[0].workingDir, fs.substr(0, fs.size() - 1));
        EXPECT_TRUE(runner.waited.empty());

        // Not executable here: through wine when it is installed.
        chmod((fs + c.exe).c_str(), 0644);
        r = BglRun(true, runner, c.version, fs, t.path(), "/usr/bin/wine", Language::English);
        ASSERT_EQ(runner.detached.size(), 2u);
        EXPECT_EQ(runner.detached[1].program, "/usr/bin/wine");
        EXPECT_EQ(runner.detached[1].args, std::vector<std::string>{fs + c.exe});

        // A start that fails gives the general error box.
        runner.startable = false;
        r = BglRun(true, runner, c.version, fs, t.path(), "", Language::French);
        EXPECT_EQ(r.outcome, RunFsOutcome::Failed);
        EXPECT_EQ(r.message.rfind("Erreur g\u00e9n\u00e9rale : \n\n      Num\u00e9ro = 5\n", 0), 0u);
        EXPECT_NE(r.message.find("Source = Module1/BglRun"), std::string::npos);
    }
}

TEST(BglRun, Fs5WritesRunfsBatAndRunsItWithSh) {
    TempFolder t;
    const std::string current = t.folder("prog");
    FakeRunner runner;
    // For version 5, a short sh script named runfs.bat is written into the current program folder:
    // it enters the single-quoted simulator folder or exits with 1, starts ./fs, then exits. sh
    // runs it detached from that folder.
    const RunFsResult r = BglRun(true, runner, "5", "/fs5/", t.path() + "/prog", "", Language::English);
    EXPECT_EQ(r.outcome, RunFsOutcome::Started);
    EXPECT_EQ(readFileBytes(current + "runfs.bat"), "cd '/fs5/' || exit 1\n./fs\nexit\n");
    ASSERT_EQ(runner.detached.size(), 1u);
    EXPECT_EQ(runner.detached[0].program, "sh");
    EXPECT_EQ(runner.detached[0].args, std::vector<std::string>{current + "runfs.bat"});
    EXPECT_EQ(runner.detached[0].workingDir, t.path() + "/prog");
}

TEST(BglRun, Fs5FolderNameCannotBecomeACommand) {
    // The batch file really runs under sh: a folder whose name holds quotes,
    // semicolons and command substitutions is entered as it is, and the
    // simulator stand-in there records where it ran.
    TempFolder t;
    const std::string current = t.folder("prog");
    // The folder name mixes blanks, a semicolon, single and double quotes, and command
    // substitutions.
    const std::string fs = t.folder("a b;touch HACKED;'$(touch HACKED2)`touch HACKED3`\"");
    // The script records its working folder in fs.ran beside itself, so that file tells where the
    // cd led.
    writeFileBytes(fs + "fs", "#!/bin/sh\npwd > \"$0.ran\"\n");
    chmod((fs + "fs").c_str(), 0755);
    // SpawnRunner starts real processes, so the batch file is actually interpreted by sh.
    test::SpawnRunner runner;
    const RunFsResult r = BglRun(true, runner, "5", fs, t.path() + "/prog", "", Language::English);
    ASSERT_EQ(r.outcome, RunFsOutcome::Started) << r.message;
    // fs.ran holds the folder itself, and none of the files that the commands embedded in the name
    // would create exist in either folder.
    EXPECT_EQ(readFileBytes(fs + "fs.ran"), fs.substr(0, fs.size() - 1) + "\n");
    for (const char* name : {"HACKED", "HACKED2", "HACKED3"}) {
        EXPECT_FALSE(exists(current + name)) << name;
        EXPECT_FALSE(exists(fs + name)) << name;
    }
}

// ---- host folders ----

TEST(HostFolder, SettingsOfTheSimulatorsPlatformOnThisHost) {
    // hostFolderOf maps a drive-letter setting under the given root whatever the letter, turns
    // backslashes into slashes and ends the result with one separator; a root with its own
    // trailing slash is not doubled. A host path starting with / is kept with a separator added,
    // and an empty setting stays empty.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"c:\\", "/home/u/.wine/drive_c", "/home/u/.wine/drive_c/"},
        {"C:\\FS98\\SCENERY\\", "/home/u/.wine/drive_c/", "/home/u/.wine/drive_c/FS98/SCENERY/"},
        {"d:\\fs5", "/home/u", "/home/u/fs5/"},
        {"/srv/fs/scenery/", "/home/u", "/srv/fs/scenery/"},
        {"/srv/fs", "/home/u", "/srv/fs/"},
        {"", "/home/u", ""},
    };
    for (const auto& [setting, root, expected] : cases) EXPECT_EQ(hostFolderOf(setting, root), expected) << setting;
}

}  // namespace
}  // namespace brv
