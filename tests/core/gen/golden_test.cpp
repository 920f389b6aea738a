// Golden source files of the sample airport, byte for byte, in English and
// French, with and without OAVI mode; and no unused fixture files.
//
// BRENVIK_UPDATE_GOLDEN=1 rewrites the golden files from the current
// output; every changed line must then be checked by reading before the new
// files are kept.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "catalogue/catalogue.h"
#include "catalogue/hooks.h"
#include "catalogue/macro_file.h"
#include "gen/generate.h"
#include "gen_test_util.h"
#include "project/project.h"
#include "support/files.h"

namespace brv {
namespace {

const std::string kFixtures = BRENVIK_FIXTURES_DIR "/gen";

struct GoldenCase {
    const char* sample;   // file of the samples folder
    Language language;
    bool oavi;
    const char* fixture;  // file of tests/fixtures/gen
};

const GoldenCase kGolden[] = {
    {"demo.brv", Language::English, false, "demo_en.mrv"},
    {"demo.brv", Language::French, false, "demo_fr.mrv"},
    {"demo.brv", Language::English, true, "demo_en_oavi.mrv"},
    {"demo.brv", Language::French, true, "demo_fr_oavi.mrv"},
};

// Fixture files read by other tests of this folder.
const char* const kOtherFixtures[] = {"appdir/api/papi02.api", "appdir/api/tvasi.api", "appdir/api/brnvkati.api",
                                     "appdir/api/brnvkvor.api"};

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, SampleSourceMatchesLineForLine) {
    const GoldenCase& c = GetParam();
    Catalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.BuildCatalogueFromFile(BRENVIK_RESOURCES_DIR "/data/objects.dat", c.language, &error))
        << error;
    std::vector<CatalogueMessage> messages;
    const CatalogueHooks hooks = MakeCatalogueHooks(catalogue, c.language, &messages);
    MacroOutlines outlines;

    Scenery s;
    ProjectContext pctx;
    pctx.language = c.language;
    pctx.projectFolder = BRENVIK_SAMPLES_DIR;
    pctx.hooks = &hooks;
    pctx.onUserMacro = MakeUserMacroHook(outlines, c.language, &messages);
    const std::string samplePath = std::string(BRENVIK_SAMPLES_DIR) + "/" + c.sample;
    const LoadResult load = LectureFichierBrv(samplePath, s, pctx);
    ASSERT_TRUE(load.ok()) << loadFailureMessage(load, samplePath, c.language);

    GenerateOptions o = test::fixedOptions(c.language, c.oavi);
    o.projectPath = "/home/pilot/scenery/" + std::string(c.sample);
    o.catalogue = &catalogue;
    SourceWriter out;
    const GenerateResult r = GenerateSourceText(s, o, out);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_TRUE(r.warnings.empty());

    const std::string path = kFixtures + "/" + c.fixture;
    // BRENVIK_UPDATE_GOLDEN=1 makes the run the tool that rewrites the
    // golden files; the comparison below then checks what it wrote.
    if (const char* update = std::getenv("BRENVIK_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << out.bytes();
        std::printf("rewrote %s\n", path.c_str());
    }
    const std::string golden = test::readFileBytes(path);
    ASSERT_FALSE(golden.empty()) << "missing golden file " << path;
    const auto want = test::splitCrLf(golden);
    const auto got = test::splitCrLf(out.bytes());
    for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << c.fixture << " line " << i + 1;
    EXPECT_EQ(got.size(), want.size()) << c.fixture;
    EXPECT_EQ(out.bytes(), golden) << c.fixture;
}

INSTANTIATE_TEST_SUITE_P(Samples, Golden, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             std::string name = info.param.fixture;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The light and station macros the runway and station emitters name are
// files of the program folder, found whatever the case of the folder name.
TEST(ProgramFolder, NamedLightAndStationMacrosExist) {
    Scenery s = test::projectOf({"PISTE 1", "-PAPIDEBUT = 1 3", "-TVASIFIN = 3 3", "ATIS 1", "VOR 1", "NDB 1"});
    GenerateOptions o = test::fixedOptions();
    o.appDir = kFixtures + "/appdir";
    const auto lines = test::sourceLines(s, o);
    int named = 0;
    for (const std::string& l : lines) {
        const std::size_t at = l.find(o.appDir);
        if (at == std::string::npos) continue;
        const std::string path = l.substr(at, l.find(' ', at) - at);
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        ++named;
    }
    EXPECT_EQ(named, 5);
}

TEST(Fixtures, EveryFixtureFileIsUsed) {
    std::set<std::string> used;
    for (const GoldenCase& c : kGolden) used.insert(c.fixture);
    for (const char* f : kOtherFixtures) used.insert(f);
    for (const auto& e : std::filesystem::recursive_directory_iterator(kFixtures)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = std::filesystem::relative(e.path(), kFixtures).generic_string();
        EXPECT_TRUE(used.count(rel)) << "unused fixture file tests/fixtures/gen/" << rel;
    }
    for (const std::string& f : used)
        EXPECT_TRUE(std::filesystem::exists(kFixtures + "/" + f)) << "missing fixture file " << f;
}

}  // namespace
}  // namespace brv
