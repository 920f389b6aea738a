// The real morva program, run as a process from a copy of the program
// folder, with an argument vector and no shell.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>

#include "bgl_walk.h"
#include "helpers.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs the built morva program as a separate process and checks what it leaves on disk. The
// fixture makes a program folder holding a copy of the executable and an API file, and a project
// folder whose name holds blanks, a semicolon and quotes. Each test writes a source framed by
// morvatest::withFrame, then calls run, which forks and execs the copy from the project folder
// with stdout sent to /dev/null. It then checks the exit code, the BGL (parsed with bglwalk), the
// exclusion file and mrverror.log in the program folder. The MorvaHelp test instead calls runMorva
// in the same process and captures what it prints.
class MorvaProgram : public ::testing::Test {
protected:
    // root is read from temp, so temp must stay declared above root, because members are
    // initialised in declaration order.
    brv::test::TempFolder temp{"mrv"};
    fs::path root = temp.path();
    fs::path prog, proj, exe;

    void SetUp() override {
        // An empty root means no temporary folder was made, and root / "brenvik" would then be a
        // path relative to the current folder, so the test stops here.
        ASSERT_FALSE(root.empty());
        prog = root / "brenvik";
        // Folder names with blanks, quotes and semicolons must reach the
        // program unchanged.
        proj = root / "my proj; \"x\"";
        fs::create_directories(prog / "API");
        fs::create_directories(proj);
        exe = prog / "morva";
        // The copy makes prog the program's own folder, which the tests expect to hold
        // mrverror.log and the API folder.
        fs::copy_file(MORVA_EXE, exe);
        // Sets the copy's mode to owner read, write and execute, so that execv can start it.
        fs::permissions(exe, fs::perms::owner_all);
        // The file is written in upper case while the first test names it as api/brnvkvor.api;
        // that test expects a log with nothing but the OK line, so the Macro finds the file
        // anyway.
        brv::test::writeFileBytes(prog / "API" / "BRNVKVOR.API", "; vor model\r\n");
    }
    // Passes the arguments straight to execv with the executable as argv[0], so blanks, quotes and
    // empty strings arrive unchanged. Returns the child's exit status, or -1 when it did not exit
    // normally (for example when a signal killed it).
    int run(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {exe.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> ptrs;
        // execv needs mutable char pointers. These point into argv, which stays alive until after
        // the exec.
        for (std::string& a : argv) ptrs.push_back(a.data());
        // execv takes its argument list ending with a null pointer.
        ptrs.push_back(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            // Run from the project folder so that a log written to the
            // current folder instead of the program folder would show.
            if (chdir(proj.c_str()) != 0) _exit(126);
            // Only stdout is silenced; stderr still reaches the test output. If /dev/null cannot
            // be opened, stdout is left as it is.
            int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) dup2(devnull, 1);
            execv(ptrs[0], ptrs.data());
            // Reached only when execv fails. _exit leaves without running the parent's exit
            // handlers or flushing its copied stdio buffers.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string source(const std::vector<std::string>& body) {
        return morvatest::withFrame(body);
    }
    // Strips trailing CR and LF, then keeps what follows the last LF. "a\r\nb\r\n" becomes
    // "a\r\nb", which gives "b". With no LF left, npos + 1 wraps to 0 and the whole text is
    // returned.
    std::string lastLine(const std::string& log) {
        std::string t = log;
        while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
        return t.substr(t.find_last_of('\n') + 1);
    }
};

TEST_F(MorvaProgram, BuildsTheBglAndWritesTheLogInItsOwnFolder) {
    const fs::path src = proj / "demo.mrv", bgl = proj / "demo.bgl", exc = proj / "demo_exc.bgl";
    // Names inside the source obey the 8.3 rule: the exclusion file is
    // named beside the source.
    brv::test::writeFileBytes(src, source({"GenExcl(  demo_exc.bgl  D3",
                      "          45:30:10.0000  45:29:50.0000  -005:00:10.0000  -005:00:20.0000   )",
                      "Vor( 113.4 10 3 0 DMO Demo 45:31:00.0000 -005:01:00.0000 30  0 )",
                      "Macro(  " + (prog / "api" / "brnvkvor.api").string() + "  45:31:00.0000  -005:01:00.0000  )"}));
    // Switch settings arrive as separate arguments; empty ones are ignored.
    EXPECT_EQ(run({src.string(), bgl.string(), "-l", "", "", ""}), 0);
    // ASSERT, because the checks below read and parse the BGL.
    ASSERT_TRUE(fs::exists(bgl));
    const std::string bytes = brv::test::readFileBytes(bgl);
    // bglwalk parses the bytes; an empty fault means the file parsed without error. The at() below
    // throws if that key is missing.
    const bglwalk::Walk w = bglwalk::walk(bglwalk::Bytes(bytes.begin(), bytes.end()));
    EXPECT_EQ(w.fault, "");
    EXPECT_EQ(w.stationsPerFreq.at(108), 1);
    EXPECT_TRUE(fs::exists(exc));
    // The child's current folder is the project folder, so finding the log only in prog shows it
    // is written beside the program.
    EXPECT_TRUE(fs::exists(prog / "mrverror.log"));
    EXPECT_FALSE(fs::exists(proj / "mrverror.log"));
    // The exact bytes, with the CR LF line end and no warning lines.
    EXPECT_EQ(brv::test::readFileBytes(prog / "mrverror.log"), "Morva compilation status: OK\r\n");
    // No fixed-name .tmp file is left beside the BGL.
    EXPECT_FALSE(fs::exists(fs::path(bgl.string() + ".tmp")));
}

TEST_F(MorvaProgram, FaultyGenerationKeepsTheOldBglAndReportsTheLine) {
    const fs::path src = proj / "demo.mrv", bgl = proj / "demo.bgl";
    brv::test::writeFileBytes(bgl, "previous good build");
    brv::test::writeFileBytes(src, source({"Om( 45:30:00.0000 -005:05:00.0000 30 )", "Area(  5  45:30:00.0000 -005:00:00.0000  6  )",
                      "    LayerCall(  :Taglayer  17  )", "    Jump( : )", ":Taglayer  ", ":TagPoly", "EndA"}));
    // Exit code 1 for a failed build.
    EXPECT_EQ(run({src.string(), bgl.string(), "-l"}), 1);
    EXPECT_EQ(brv::test::readFileBytes(bgl), "previous good build");
    const std::string log = brv::test::readFileBytes(prog / "mrverror.log");
    EXPECT_NE(log.find("demo.mrv(9): error: EndA: the block calls a subroutine but does not end with Return"), std::string::npos) << log;
    EXPECT_EQ(lastLine(log), "Morva compilation status: FAILED - 1 error(s) and 0 warning(s)");
}

TEST_F(MorvaProgram, TheDesignersLanguageGivesAFrenchLogWithTheStatusInItsPlace) {
    const fs::path src = proj / "demo.mrv", bgl = proj / "demo.bgl";
    brv::test::writeFileBytes(src, source({"Om( 45:30:00.0000 -005:05:00.0000 30 )", "Area(  5  45:30:00.0000 -005:00:00.0000  6  )",
                      "    LayerCall(  :Taglayer  17  )", "    Jump( : )", ":Taglayer  ", ":TagPoly", "    Bogus( 1 )", "EndA"}));
    // The forked child inherits this environment through execv. It is unset straight after the run
    // so later tests see the default language.
    setenv("MORVA_LANGUAGE", "fr", 1);
    const int code = run({src.string(), bgl.string(), "-l"});
    unsetenv("MORVA_LANGUAGE");
    EXPECT_EQ(code, 1);
    const std::string log = brv::test::readFileBytes(prog / "mrverror.log");
    EXPECT_NE(log.find("demo.mrv(9): erreur : commande inconnue 'Bogus'"), std::string::npos) << log;
    EXPECT_NE(log.find("demo.mrv(10): erreur : EndA : le bloc appelle un sous-programme mais ne finit pas par Return"),
              std::string::npos)
        << log;
    const std::string status = lastLine(log);
    // The é is the single byte 0xE9, so "Compilation Morva - \xE9tat: " is 26 bytes and the result
    // begins at byte 26.
    EXPECT_EQ(status, "Compilation Morva - \xE9tat: ECHEC - 2 erreur(s) et 0 avertissement(s)");
    // Byte 26 is also where OK appears in the clean-build line checked below.
    EXPECT_EQ(status.substr(26), "ECHEC - 2 erreur(s) et 0 avertissement(s)");

    // A clean build reads OK at the same place.
    brv::test::writeFileBytes(src, source({}));
    // Set again, because it was unset after the first run.
    setenv("MORVA_LANGUAGE", "fr", 1);
    EXPECT_EQ(run({src.string(), bgl.string(), "-l"}), 0);
    unsetenv("MORVA_LANGUAGE");
    EXPECT_EQ(brv::test::readFileBytes(prog / "mrverror.log"), "Compilation Morva - \xE9tat: OK\r\n");
}

TEST_F(MorvaProgram, MissingSourceFailsWithALog) {
    // A missing source gives exit code 1, still writes the log, and creates no BGL.
    EXPECT_EQ(run({(proj / "none.mrv").string(), (proj / "none.bgl").string(), "-l"}), 1);
    const std::string log = brv::test::readFileBytes(prog / "mrverror.log");
    EXPECT_NE(log.find("cannot open source file"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(proj / "none.bgl"));
}

TEST_F(MorvaProgram, SwitchesChangeWarningsIntoFailures) {
    const fs::path src = proj / "demo.mrv", bgl = proj / "demo.bgl";
    brv::test::writeFileBytes(src, source({"Macro(  /nowhere/api/missing.api  45:31:00.0000  -005:01:00.0000  )"}));
    // An unknown switch and a missing Macro file are both warnings, so the build still succeeds
    // with exit code 0.
    EXPECT_EQ(run({src.string(), bgl.string(), "-l", "-x"}), 0);
    const std::string log = brv::test::readFileBytes(prog / "mrverror.log");
    EXPECT_NE(log.find("warning: unknown switch '-x' ignored"), std::string::npos) << log;
    EXPECT_NE(log.find("demo.mrv(3): warning: Macro: file '/nowhere/api/missing.api' not found"), std::string::npos) << log;
    // The status line stays OK although warning lines come before it.
    EXPECT_EQ(lastLine(log), "Morva compilation status: OK");

    // Removing the BGL lets the next check show that a failed run writes none.
    fs::remove(bgl);
    // Two switches in one setting.
    EXPECT_EQ(run({src.string(), bgl.string(), "-l", "-q -w"}), 1);
    EXPECT_FALSE(fs::exists(bgl));
    EXPECT_EQ(lastLine(brv::test::readFileBytes(prog / "mrverror.log")), "Morva compilation status: FAILED - 1 error(s) and 0 warning(s)");
}

TEST_F(MorvaProgram, IncludeIsFoundBesideTheSourceWithoutRegardToCase) {
    const fs::path src = proj / "demo.mrv", bgl = proj / "demo.bgl";
    brv::test::writeFileBytes(proj / "Extra.Mrv", morvatest::joinCrLf({"Om( 45:30:00.0000 -005:05:00.0000 30 )"}));
    brv::test::writeFileBytes(src, source({"Include(  EXTRA.MRV  )"}));
    // The include is named in upper case while the file on disk is Extra.Mrv.
    EXPECT_EQ(run({src.string(), bgl.string(), "-l"}), 0);
    // A log with only the OK line shows that the include was found without any warning.
    EXPECT_EQ(brv::test::readFileBytes(prog / "mrverror.log"), "Morva compilation status: OK\r\n");
    const std::string bytes = brv::test::readFileBytes(bgl);
    EXPECT_EQ(bglwalk::walk(bglwalk::Bytes(bytes.begin(), bytes.end())).sections.at(16).records.size(), 1u);
}

TEST_F(MorvaProgram, WithoutTheLogSwitchNoLogIsWritten) {
    const fs::path src = proj / "demo.mrv";
    brv::test::writeFileBytes(src, source({}));
    // With a single argument, the output is named after the source: demo.mrv gives demo.bgl.
    EXPECT_EQ(run({src.string()}), 0);  // the BGL name follows the source name
    EXPECT_TRUE(fs::exists(proj / "demo.bgl"));
    // Without -l, no log is created in the program folder.
    EXPECT_FALSE(fs::exists(prog / "mrverror.log"));
}

TEST_F(MorvaProgram, ExclusionFileMayNotReplaceTheSource) {
    const fs::path src = proj / "demo.bgl.mrv";
    // A source named like a BGL cannot be overwritten through GenExcl.
    const fs::path target = proj / "keep.bgl";
    brv::test::writeFileBytes(target, "keep");
    brv::test::writeFileBytes(src, source({"GenExcl(  keep.bgl  D3", "  45:30:10.0000  45:29:50.0000  -005:00:10.0000  -005:00:20.0000   )"}));
    // The GenExcl target is the same path as the BGL given on the command line, so the build is
    // refused with exit code 1.
    EXPECT_EQ(run({src.string(), target.string(), "-l"}), 1);
    // The existing file keeps its bytes after the refused build.
    EXPECT_EQ(brv::test::readFileBytes(target), "keep");
    EXPECT_NE(brv::test::readFileBytes(prog / "mrverror.log").find("would replace the source or the BGL file"), std::string::npos);
}

TEST_F(MorvaProgram, OutputsAreNeverWrittenThroughALinkAndKeepTheirPermissions) {
    const fs::path src = proj / "demo.mrv", bgl = proj / "demo.bgl", exc = proj / "demo_exc.bgl", log = prog / "mrverror.log";
    brv::test::writeFileBytes(src, source({"GenExcl(  demo_exc.bgl  D3", "  45:30:10.0000  45:29:50.0000  -005:00:10.0000  -005:00:20.0000   )",
                      "Om( 45:30:00.0000 -005:05:00.0000 30 )"}));
    // Links planted where a temporary file of a fixed name would go.
    const fs::path victim = root / "victim.txt";
    brv::test::writeFileBytes(victim, "precious");
    // Each fixed .tmp name beside the three outputs is a link to victim. Writing through any of
    // them would change victim.
    for (const fs::path& target : {bgl, exc, log}) fs::create_symlink(victim, target.string() + ".tmp");
    brv::test::writeFileBytes(bgl, "old build");
    // The existing BGL and log get unusual modes, which must survive being replaced.
    fs::permissions(bgl, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    brv::test::writeFileBytes(log, "old log");
    fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write);
    // What killed runs left behind goes; what a running one writes stays.
    brv::test::writeFileBytes(proj / "demo.bgl.mv$abc123", "partial");
    brv::test::writeFileBytes(prog / "mrverror.log.mv$Zz9y8x", "partial");
    brv::test::writeFileBytes(proj / "demo.bgl.mv$LIVE00", "busy");
    // An exclusive flock on this file marks it as in use by a running build, so it must be kept.
    const int live = open((proj / "demo.bgl.mv$LIVE00").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(flock(live, LOCK_EX), 0);

    const int code = run({src.string(), bgl.string(), "-l"});
    // Closing the descriptor releases the lock only after the child has finished.
    close(live);
    EXPECT_EQ(code, 0);
    // The victim is unchanged, so nothing was written through the planted links.
    EXPECT_EQ(brv::test::readFileBytes(victim), "precious");
    // Each output is a regular file in its own right, not one of the links renamed into place.
    for (const fs::path& target : {bgl, exc, log}) EXPECT_FALSE(fs::is_symlink(target)) << target;
    const std::string bytes = brv::test::readFileBytes(bgl);
    EXPECT_EQ(bglwalk::walk(bglwalk::Bytes(bytes.begin(), bytes.end())).fault, "");
    EXPECT_EQ(brv::test::readFileBytes(log), "Morva compilation status: OK\r\n");
    // The replaced BGL and log keep the modes set before the run.
    EXPECT_EQ(fs::status(bgl).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::status(log).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // umask can only be read by setting it, so it is set to 0 and then put back.
    const mode_t mask = umask(0);
    umask(mask);
    // A new exclusion file gets the default mode. With a mask of 022, that is 0644.
    EXPECT_EQ(static_cast<mode_t>(fs::status(exc).permissions() & fs::perms::all), 0666 & ~mask);

    // Lists both folders and sorts the names, because directory_iterator gives no fixed order.
    std::vector<std::string> names;
    for (const fs::path& folder : {proj, prog})
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // The two stale .mv$ files are gone, and the locked one and the three planted .tmp links
    // remain. No other temporary name is left. "API" sorts first because upper-case ASCII comes
    // before lower case.
    EXPECT_EQ(names, (std::vector<std::string>{"API", "demo.bgl", "demo.bgl.mv$LIVE00", "demo.bgl.tmp", "demo.mrv",
                                               "demo_exc.bgl", "demo_exc.bgl.tmp", "morva", "mrverror.log",
                                               "mrverror.log.tmp"}));
}

// --help sorts every record kind under the documented layouts or ours, as
// docs/bgl-format.md does.
TEST(MorvaHelp, SaysWhichRecordKindsAreDocumentedAndWhichAreOurs) {
    std::string printed;
    // Runs in-process with "." as the program folder, collecting everything printed through the
    // callback.
    ASSERT_EQ(morva::runMorva({"--help"}, ".", [&](const std::string& s) { printed += s; }), 0);
    const std::size_t documented = printed.find("Records written in the documented");
    const std::size_t ours = printed.find("Records in a layout of our own");
    ASSERT_NE(documented, std::string::npos);
    ASSERT_NE(ours, std::string::npos);
    // The documented section must come before the section of the program's own layouts.
    ASSERT_LT(documented, ours);
    const std::string documentedPart = printed.substr(documented, ours - documented);
    // The own-layout part ends at the first "Raw(" after its heading; if there is none, npos makes
    // it run to the end of the text.
    const std::string oursPart = printed.substr(ours, printed.find("Raw(", ours) - ours);
    for (const char* kind : {"VOR and ILS", "NDB", "COUNTRY and STATE", "synthetic tiles", "exclusion", "static scenery"})
        EXPECT_NE(documentedPart.find(kind), std::string::npos) << kind;
    for (const char* kind : {"ATIS", "dynamic scenery", "marker beacon", "landing aid"})
        EXPECT_NE(oursPart.find(kind), std::string::npos) << kind;
    // None of the documented kinds may also be listed among the program's own layouts.
    for (const char* kind : {"VOR", "NDB", "STATE", "tiles"}) EXPECT_EQ(oursPart.find(kind), std::string::npos) << kind;
}

}  // namespace
