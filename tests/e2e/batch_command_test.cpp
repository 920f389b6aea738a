// The batch build's command-line words.

#include <gtest/gtest.h>

#include "build/batch_command.h"

namespace brv {
namespace {

// The table's last four rows are the error cases: --build with no project, --build followed only
// by --copy, which leaves copy unset, and --copy with a project name but no --build, which still
// counts as a request.
TEST(BatchBuildArguments, BuildWithAProjectAndCopyInAnyOrder)
{
    struct Case {
        QStringList args;
        bool requested;
        QString project;
        bool copy;
        bool error;
    };
    const Case cases[] = {
        {{}, false, {}, false, false},
        {{QStringLiteral("demo.brv")}, false, {}, false, false},
        {{QStringLiteral("--build"), QStringLiteral("demo.brv")}, true, QStringLiteral("demo.brv"), false, false},
        {{QStringLiteral("--build"), QStringLiteral("a b;c.brv"), QStringLiteral("--copy")}, true,
         QStringLiteral("a b;c.brv"), true, false},
        {{QStringLiteral("--copy"), QStringLiteral("--build"), QStringLiteral("x.brv")}, true, QStringLiteral("x.brv"),
         true, false},
        {{QStringLiteral("--build")}, true, {}, false, true},
        {{QStringLiteral("--build"), QStringLiteral("--copy")}, true, {}, false, true},
        {{QStringLiteral("--copy"), QStringLiteral("x.brv")}, true, {}, true, true},
    };
    // SCOPED_TRACE prints the row's words joined by blanks, so a failing expectation names its
    // row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const BatchBuildRequest r = parseBatchBuild(c.args);
        EXPECT_EQ(r.requested, c.requested);
        EXPECT_EQ(r.project, c.project);
        EXPECT_EQ(r.copy, c.copy);
        // Only the presence of an error text is checked, not its wording.
        EXPECT_EQ(!r.error.isEmpty(), c.error);
    }
}

}  // namespace
}  // namespace brv
