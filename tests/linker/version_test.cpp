// zelkor --version: the banner and the version of the product, exit code 0;
// any other use of the word stays what it always was.

#include <gtest/gtest.h>

#include "console.h"
#include "program.h"
#include "storage.h"

namespace {

struct Outcome {
    int code;
    std::string text;
};

Outcome runZelkor(const std::vector<std::string>& args)
{
    zelkor::MemoryStorage storage;
    zelkor::StringConsole console;
    const int code = zelkor::run(args, nullptr, storage, console);
    return {code, console.text};
}

TEST(ZelkorVersion, AloneItPrintsTheVersion)
{
    const Outcome r = runZelkor({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.text, "ZELKOR vers. 2.11 - BGL scenery linker\nBrenvik " BRENVIK_VERSION "\n");
}

TEST(ZelkorVersion, BesideFileNamesItIsAnUnknownOption)
{
    // Among other items "--version" is an option like any other: "-" then
    // the letter "-", which is no option letter.
    const Outcome r = runZelkor({"out.bgl", "--version"});
    EXPECT_NE(r.text.find("Error in control file line 2"), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("Brenvik " BRENVIK_VERSION), std::string::npos) << r.text;
}

}  // namespace
