// The batch modes of the designer's command line.

#include <gtest/gtest.h>

#include "shell/command_line.h"

namespace brv::test {
namespace {

// Each case lists arguments and the action, project and copy flag that parseCommandLine must give
// for them; isBatchMode must be true just for Generate and Build. Project and copy are compared
// only when the action is not Error, so the "demo.brv" and true listed for {"--copy", "demo.brv"}
// go unchecked. After "--", "--generate" is read as the project of a plain Run.
struct BatchCase {
    QStringList args;
    CommandLine::Action action;
    QString project;
    bool copy;
};

TEST(BatchCommandLine, ModesAndErrors)
{
    using A = CommandLine::Action;
    // The project may stand before or after its flag; asking for both --generate and --build gives
    // Error.
    const BatchCase cases[] = {
        {{"--generate", "demo.brv"}, A::Generate, "demo.brv", false},
        {{"demo.brv", "--generate"}, A::Generate, "demo.brv", false},
        {{"--build", "demo.brv"}, A::Build, "demo.brv", false},
        {{"--copy", "--build", "demo.brv"}, A::Build, "demo.brv", true},
        {{"--build", "demo.brv", "--copy"}, A::Build, "demo.brv", true},
        {{"--generate"}, A::Error, "", false},
        {{"--build"}, A::Error, "", false},
        {{"--copy", "demo.brv"}, A::Error, "demo.brv", true},
        {{"--generate", "--build", "demo.brv"}, A::Error, "", false},
        {{"--", "--generate"}, A::Run, "--generate", false},
    };
    for (const auto& c : cases) {
        const CommandLine cl = parseCommandLine(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(cl.action, c.action) << what;
        if (c.action != A::Error) {
            EXPECT_EQ(cl.project, c.project) << what;
            EXPECT_EQ(cl.copy, c.copy) << what;
        }
        EXPECT_EQ(isBatchMode(cl), c.action == A::Generate || c.action == A::Build) << what;
    }
    EXPECT_TRUE(commandLineUsage().contains("--generate PROJECT.brv"));
    EXPECT_TRUE(commandLineUsage().contains("--build PROJECT.brv [--copy]"));
}

}  // namespace
}  // namespace brv::test
