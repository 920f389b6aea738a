// The build without a window: generation, the assembler run (played by a
// stand-in that writes what the assembler would), the status and the copy.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "build/batch_build.h"
#include "build_test_util.h"
#include "settings/settings.h"

namespace brv {
namespace {

using test::exists;
using test::readFileBytes;
using test::writeFileBytes;

// Runs whole batch builds through buildProjectBatch, with a FakeRunner whose assembler callback
// writes the assembler's output files and its log. BatchFixture makes program, project and scenery
// folders in one temporary tree and writes the settings into the program folder when it is
// constructed. project() writes a project file, and build() runs one build into the fixture's
// output and error streams. Tests then check the exit code (0 or 1), the texts, the files beside
// the project and in the scenery folder, and the calls the runner recorded.
struct BatchFixture {
    test::TempFolder t;
    // Folders end with a separator, so names are appended directly and messages are compared
    // against the folder with its last character cut.
    std::string program = t.folder("prog");
    std::string proj = t.folder("my proj");
    std::string scenery = t.folder("scenery");
    test::FakeRunner runner;
    std::ostringstream out, err;

    explicit BatchFixture(Language language = Language::English) {
        Settings s;
        ResetSettings(s);
        s.language = languageFlag(language);
        s.fsSceneryPath = scenery;
        // Only the first switch is set, and it appears as the last assembler argument.
        s.morvaSwitch = {"-w", "", ""};
        // The build reads these settings from the program folder, so they must be written before
        // any build() call.
        EXPECT_TRUE(MajFichierConfig(t.path() + "/prog", s));
    }
    std::string project(const std::string& name, bool exclusion) {
        std::string text = "GENERAL\r\n-ECHELLE = 1 \r\n\r\nSCENE\r\n-NOM = Test \r\n";
        // The exclusion line makes the build produce the _exc file as well.
        if (exclusion) text += "-EXCLUSION = 1000 M 1000 M 1\r\n";
        // Writing the same name again replaces the project.
        writeFileBytes(proj + name, text + "\r\nFIN\r\n");
        return proj + name;
    }
    int build(const std::string& path, bool copy) {
        // The streams are cleared so that text from an earlier build of the same fixture cannot
        // satisfy a later check.
        out.str("");
        err.str("");
        BatchBuildOptions o;
        o.projectPath = path;
        o.programFolder = t.path() + "/prog";
        o.copy = copy;
        o.driveRoot = t.path();
        return buildProjectBatch(o, runner, out, err);
    }
};

TEST(BatchBuild, GeneratesAssemblesAndReportsTheStatus) {
    BatchFixture f;
    f.runner.assembler = test::assemblerStandIn("OK");
    EXPECT_EQ(f.build(f.project("demo.brv", false), false), 0) << f.err.str();
    EXPECT_TRUE(exists(f.proj + "demo.mrv"));
    EXPECT_TRUE(exists(f.proj + "demo.bgl"));
    EXPECT_NE(f.out.str().find("DEMO.BGL generation completed."), std::string::npos);
    EXPECT_FALSE(exists(f.scenery + "demo.bgl"));  // no copy without being asked
    // A single waited call means the assembler ran exactly once.
    ASSERT_EQ(f.runner.waited.size(), 1u);
    const ProgramCall& run = f.runner.waited[0];
    EXPECT_EQ(run.program, f.t.path() + "/prog/morva");
    // The arguments are the source, the BGL, the log switch, then the switch words.
    EXPECT_EQ(run.args, (std::vector<std::string>{f.proj + "demo.mrv", f.proj + "demo.bgl", "-l", "-w"}));
    EXPECT_EQ(run.workingDir, f.t.path() + "/prog");
}

TEST(BatchBuild, CopyPutsTheFilesIntoTheSceneryFolderOfTheSettings) {
    BatchFixture f;
    f.runner.assembler = test::assemblerStandIn("OK");
    // First with the exclusion, then without: the exclusion of the first
    // build is removed from the scenery folder by the second.
    const std::string path = f.project("BIGFIELD.brv", true);
    ASSERT_EQ(f.build(path, true), 0) << f.err.str();
    EXPECT_TRUE(exists(f.scenery + "BIGFIELD.bgl"));
    EXPECT_EQ(readFileBytes(f.scenery + "BIGF_exc.bgl"), "exclusion");
    EXPECT_NE(f.out.str().find("BIGFIELD.BGL and BIGF_exc.bgl copied to " + f.scenery.substr(0, f.scenery.size() - 1)),
              std::string::npos);

    // The path is the same, now without the exclusion line, so the second build must delete the
    // BIGF_exc.bgl that the first one copied.
    f.project("BIGFIELD.brv", false);
    ASSERT_EQ(f.build(path, true), 0) << f.err.str();
    EXPECT_TRUE(exists(f.scenery + "BIGFIELD.bgl"));
    EXPECT_FALSE(exists(f.scenery + "BIGF_exc.bgl"));
}

TEST(BatchBuild, FailuresGiveExitCodeOneAndTheDesignersMessage) {
    struct Case {
        const char* name;
        Language language;
        bool startable;
        std::string status;  // "" : the stand-in writes an empty log
        std::vector<std::string> errLines;
    };
    // The French case checks the language of the status line. In not_started the runner refuses to
    // start, so the error text gives both the process error and the general compile error.
    const Case cases[] = {
        {"status_not_ok", Language::English, true, "FAILED - 1 error(s)",
         {"DEMO.BGL Morva compilation status : FAILED - 1 error(s)", "x.mrv(3): error: bad"}},
        {"status_not_ok_fr", Language::French, true, "FAILED", {"Compilation Morva de DEMO.BGL : FAILED"}},
        {"empty_log", Language::English, true, "",
         {"DEMO.BGL compilation : severe error. Please check all your settings or reinstall Brenvik"}},
        {"not_started", Language::English, false, "",
         {"Shelled process general error : ",
          "Morva general compilation error : check if Morva v2.04 (32 bits) is correclty installed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchFixture f(c.language);
        f.runner.startable = c.startable;
        // With an empty status, the callback writes an empty log and returns 1, so no status field
        // can be read and the severe error is reported.
        if (c.status.empty()) {
            f.runner.assembler = [&](const ProgramCall&) {
                writeFileBytes(f.program + "mrverror.log", "");
                return 1;
            };
        } else {
            f.runner.assembler = test::assemblerStandIn(c.status);
        }
        EXPECT_EQ(f.build(f.project("demo.brv", false), true), 1);
        for (const std::string& line : c.errLines) EXPECT_NE(f.err.str().find(line), std::string::npos) << f.err.str();
        EXPECT_FALSE(exists(f.scenery + "demo.bgl"));  // nothing copied after a failure
    }
}

TEST(BatchBuild, AnOkLogIsNotEnoughAfterACrashAnErrorCodeOrAStuckOldLog) {
    struct Case {
        const char* name;
        std::function<void(BatchFixture&)> arrange;
        std::string errLine;
    };
    // In each case the log says OK and the build must still fail: the runner reports a crash, the
    // exit code is 2, or the old log is a non-empty folder that cannot be deleted before the run.
    const Case cases[] = {
        {"crashed_after_writing_ok",
         [](BatchFixture& f) {
             f.runner.assembler = test::assemblerStandIn("OK");
             f.runner.crashes = true;
         },
         "DEMO.BGL compilation : Morva stopped abnormally"},
        {"error_code_with_ok_log",
         [](BatchFixture& f) {
             const auto standIn = test::assemblerStandIn("OK");
             f.runner.assembler = [standIn](const ProgramCall& p) {
                 standIn(p);
                 return 2;
             };
         },
         "DEMO.BGL compilation : Morva ended with the error code 2."},
        {"old_log_cannot_go",
         [](BatchFixture& f) {
             writeFileBytes(f.program + "mrverror.log/keep", "");
             f.runner.assembler = test::assemblerStandIn("OK");
         },
         "cannot be removed. Morva was not run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchFixture f;
        // What an earlier build left: its BGL beside the project.
        writeFileBytes(f.proj + "demo.bgl", "old BGL");
        c.arrange(f);
        EXPECT_EQ(f.build(f.project("demo.brv", false), true), 1);
        EXPECT_NE(f.err.str().find(c.errLine), std::string::npos) << f.err.str();
        EXPECT_EQ(f.out.str().find("generation completed"), std::string::npos) << f.out.str();
        EXPECT_FALSE(exists(f.scenery + "demo.bgl"));
    }
}

TEST(BatchBuild, AProjectThatCannotBeReadRunsNothing) {
    BatchFixture f;
    // none.brv is never written, so reading the project fails before the runner is asked to start
    // anything.
    EXPECT_EQ(f.build(f.proj + "none.brv", true), 1);
    EXPECT_NE(f.err.str().find("none.brv"), std::string::npos);
    EXPECT_TRUE(f.runner.waited.empty());
}

TEST(BatchBuild, AFailedCopyIsAFailure) {
    BatchFixture f;
    f.runner.assembler = test::assemblerStandIn("OK");
    // With the scenery folder gone the copy fails, and the exit code is 1 even though the assembly
    // succeeded.
    std::filesystem::remove_all(f.scenery);
    EXPECT_EQ(f.build(f.project("demo.brv", false), true), 1);
    EXPECT_NE(f.err.str().find("Cannot copy DEMO.BGL to"), std::string::npos) << f.err.str();
}

}  // namespace
}  // namespace brv
