// Batch generation: the source file of a project without a window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gen/batch.h"
#include "settings/settings.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace brv {
namespace {

namespace fs = std::filesystem;

// Replaces every occurrence of from by to. The next search starts after the inserted text, so a
// replacement that itself contains from is not scanned again. The tests use it to put this run's
// folders in place of the fixed paths in golden files, and in place of the {P} and {S} marks in
// expected messages.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

// A program folder (settings file and catalogue) and a project folder in a
// fresh temporary folder.
class Batch : public ::testing::Test {
protected:
    // Each test gets its own temporary folder holding a program folder with resource/objects.dat
    // and an empty project folder. It then gets an English settings file with OAVI mode "0", so
    // every run starts from known settings.
    void SetUp() override {
        program_ = root_ / "prog";
        project_ = root_ / "work";
        fs::create_directories(program_ / "resource");
        fs::create_directories(project_);
        fs::copy_file(BRENVIK_RESOURCES_DIR "/data/objects.dat", program_ / "resource" / "objects.dat");
        settings(Language::English, "0");
    }

    // Starts from the reset defaults so that only the language, the OAVI mode and the simulator
    // scenery path are set here. The result is written into the program folder. Tests that need
    // another language or mode call this again before running.
    void settings(Language language, const char* oavi) {
        Settings s;
        ResetSettings(s);
        s.language = languageFlag(language);
        s.oaviMode = oavi;
        s.fsSceneryPath = "/fs98/scenery/";
        ASSERT_TRUE(MajFichierConfig(program_.string(), s));
    }

    // Both streams are emptied first, so each run's output is checked on its own even when one
    // test generates several times. The return value is the exit code: 0 on success and 1 on the
    // failures tested below.
    int run(const fs::path& projectFile) {
        out_.str("");
        err_.str("");
        return runBatchGenerate(projectFile.string(), program_.string(), out_, err_);
    }

    // temp_ is declared before root_ because members are initialised in declaration order, and
    // root_ is taken from temp_.path().
    test::TempFolder temp_{"gen"};
    fs::path root_ = temp_.path();
    fs::path program_, project_;
    std::ostringstream out_, err_;
};

TEST_F(Batch, WritesTheSampleAsTheGoldenFileSays) {
    struct Case {
        Language language;
        const char* oavi;
        const char* golden;
        const char* written;
    };
    const Case cases[] = {
        {Language::English, "0", "demo_en.mrv", "Source file written: "},
        {Language::French, "1", "demo_fr_oavi.mrv", "Fichier source écrit : "},
    };
    // Each case rewrites the settings and copies the sample again with overwrite. This keeps the
    // second case from reusing the project or source left by the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        settings(c.language, c.oavi);
        fs::copy_file(BRENVIK_SAMPLES_DIR "/demo.brv", project_ / "demo.brv", fs::copy_options::overwrite_existing);
        ASSERT_EQ(run(project_ / "demo.brv"), 0) << err_.str();
        EXPECT_EQ(err_.str(), "");
        const fs::path src = project_ / "demo.mrv";
        // rfind at position 0 tests a prefix. The standard output must begin with the localised
        // message, the full source path and " (". What follows is not checked.
        EXPECT_EQ(out_.str().rfind(std::string(c.written) + src.string() + " (", 0), 0u) << out_.str();

        std::string golden = test::readFileBytes(std::string(BRENVIK_FIXTURES_DIR) + "/gen/" + c.golden);
        // The golden files hold the fixed project folder /home/pilot/scenery and program folder
        // /opt/brenvik that golden_test.cpp generates with. Both are swapped for this test's
        // folders before comparing.
        replaceAll(golden, "/home/pilot/scenery", project_.string());
        replaceAll(golden, "/opt/brenvik", program_.string());
        const auto want = test::splitCrLf(golden);
        const auto got = test::splitCrLf(test::readFileBytes(src));
        // Line counts are compared first so the loop below can index both vectors.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (i == 2) continue;  // the current date and time
            EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
        }
        EXPECT_EQ(test::readFileBytes(project_ / "demo.brv"), test::readFileBytes(BRENVIK_SAMPLES_DIR "/demo.brv"))
            << "the project file is left as it was";
    }
}

TEST_F(Batch, RelativeProjectPathAndReplacedSourceFile) {
    fs::copy_file(BRENVIK_SAMPLES_DIR "/demo.brv", project_ / "demo.brv");
    test::writeFileBytes(project_ / "demo.mrv", "old source\r\n");
    const fs::path cwd = fs::current_path();
    // The working folder is switched so that the bare name demo.brv resolves in the project
    // folder. It is restored before the first ASSERT, so a failure cannot leave later tests in the
    // wrong folder.
    fs::current_path(project_);
    const int code = run("demo.brv");
    fs::current_path(cwd);
    ASSERT_EQ(code, 0) << err_.str();
    const std::string src = test::readFileBytes(project_ / "demo.mrv");
    // The stale source is replaced, not appended to: the file must start with the ;--- header
    // line.
    EXPECT_EQ(src.rfind(";---", 0), 0u);
    // Even when the project is named by a relative path, the exclusion file appears in the source
    // as an absolute path in the project folder.
    EXPECT_NE(src.find("GenExcl(  " + (project_ / "demo_exc.bgl").string() + "  1"), std::string::npos);
    // Only the project and its source may remain: the run must not leave any other file in the
    // project folder.
    for (const auto& e : fs::directory_iterator(project_))
        EXPECT_TRUE(e.path().filename() == "demo.brv" || e.path().filename() == "demo.mrv") << e.path();
}

TEST_F(Batch, FailuresPrintTheDesignersMessageAndExitOne) {
    struct Case {
        const char* name;
        std::string project;  // project file text; empty: no file
        bool blockSource;     // a folder where the source file should go
        const char* message;
    };
    const std::string mountain =
        "POLYGONE 1\r\n-POINT = 1 0 0 0\r\n-POINT = 2 9 0 0\r\n-POINT = 3 0 9 0\r\n"
        "POLYGONE 2\r\n-ALTITUDE = 50 M 1\r\n-POINT = 1 0 0 0\r\n-POINT = 2 5 0 0\r\nFIN\r\n";
    const Case cases[] = {
        {"missing", "", false, "The file {P} doesn't exist.\n"},
        {"mountain", mountain, false, "Mountain polygons 1 and 2 must have the same amount of points.\n"},
        {"unit", "SCENE\r\n-ALTITUDE = 100 yards\r\n", false, "Erreur ConverDistanceM: unknown distance unit 'yards'"},
        {"blocked", "SCENE\r\n", true, "The source file {S} cannot be written"},
        {"capacity", std::string(""), false, "Error reading the file {P} at line 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Names are cut to eight characters. No case name here is longer than that, so each file
        // is named after its case, e.g. capacity.brv and capacity.mrv.
        const fs::path file = project_ / (std::string(c.name).substr(0, 8) + ".brv");
        const fs::path src = project_ / (std::string(c.name).substr(0, 8) + ".mrv");
        std::string text = c.project;
        if (std::string(c.name) == "capacity")
            for (int i = 0; i < 21; ++i) text += "PISTE " + std::to_string(i + 1) + "\r\n";
        // For the missing case the text stays empty, so no project file is created.
        if (!text.empty()) test::writeFileBytes(file, text);
        // A folder with a child sits at the source path, so the source file cannot be written
        // there.
        if (c.blockSource) fs::create_directories(src / "inside");
        EXPECT_EQ(run(file), 1);
        std::string expected = c.message;
        replaceAll(expected, "{P}", file.string());
        replaceAll(expected, "{S}", src.string());
        // Only the start of the error text is compared, so messages followed by more detail still
        // match.
        EXPECT_EQ(err_.str().rfind(expected, 0), 0u) << err_.str();
        EXPECT_EQ(out_.str(), "");
        // In the blocked case the source path is the folder made above, so its absence is not
        // checked.
        if (!c.blockSource) {
            EXPECT_FALSE(fs::exists(src));
        }
    }
}

TEST_F(Batch, FrenchMessagesFollowTheSettings) {
    // With the French setting, the same missing-file failure is reported in French with the full
    // path and a final newline.
    settings(Language::French, "0");
    EXPECT_EQ(run(project_ / "absent.brv"), 1);
    EXPECT_EQ(err_.str(), "Le fichier " + (project_ / "absent.brv").string() + " n'existe pas.\n");
}

TEST_F(Batch, SkippedTrafficIsReportedButTheSourceIsWritten) {
    // A skipped traffic type is a warning on the error stream, not a failure: the exit code stays
    // 0 and the source file is still written.
    test::writeFileBytes(project_ / "heli.brv", "PISTE 1\r\nDYN2\r\n-TYPE = HELI\r\nFIN\r\n");
    EXPECT_EQ(run(project_ / "heli.brv"), 0);
    EXPECT_EQ(err_.str(), "The runway traffic of type 'HELI' was not written: only the types CESSNA, LEARJET, BIGJET "
                          "and MILJET fly circuits.\n");
    EXPECT_TRUE(fs::exists(project_ / "heli.mrv"));
}

TEST_F(Batch, MissingSettingsFileUsesTheDefaults) {
    // Without the settings file written in SetUp the defaults apply: the source header is in
    // English and nothing mentions OAVI.
    fs::remove(program_ / "brenvik.ini");
    test::writeFileBytes(project_ / "x.brv", "SCENE\r\n");
    EXPECT_EQ(run(project_ / "x.brv"), 0) << err_.str();
    const std::string src = test::readFileBytes(project_ / "x.mrv");
    EXPECT_NE(src.find("Morva file     'x.mrv'"), std::string::npos);
    EXPECT_EQ(src.find("OAVI"), std::string::npos);
}

}  // namespace
}  // namespace brv
