// The platform layer: filters, command line, launching.

#include <gtest/gtest.h>

#include "map/map_canvas.h"
#include "shell/command_line.h"
#include "test_folder.h"

namespace brv::test {
namespace {

// Each description|pattern pair becomes one Qt filter: a description that already shows its
// pattern in parentheses is kept, otherwise the pattern is added in parentheses; *.* turns into *,
// and an empty string gives no filters.
TEST(Platform, FiltersBecomeQtFilters)
{
    EXPECT_EQ(qtFilters(QStringLiteral("Brenvik (*.brv)|*.brv|All files (*.*)|*.*")),
              QStringList({QStringLiteral("Brenvik (*.brv)"), QStringLiteral("All files (*)")}));
    EXPECT_EQ(qtFilters(QStringLiteral("Bitmaps|*.bmp")), QStringList({QStringLiteral("Bitmaps (*.bmp)")}));
    EXPECT_TRUE(qtFilters(QString()).isEmpty());
}

struct CommandLineCase {
    QStringList args;
    CommandLine::Action action;
    QString project;
};

// Loose words join with spaces into one project path, -h or --help anywhere gives Help even after
// a project, an unknown option gives Error, and -- lets the next word start with dashes.
TEST(Platform, CommandLine)
{
    const CommandLineCase cases[] = {
        {{}, CommandLine::Action::Run, {}},
        {{QStringLiteral("demo.brv")}, CommandLine::Action::Run, QStringLiteral("demo.brv")},
        {{QStringLiteral("my"), QStringLiteral("demo.brv")}, CommandLine::Action::Run, QStringLiteral("my demo.brv")},
        {{QStringLiteral("--help")}, CommandLine::Action::Help, {}},
        {{QStringLiteral("x.brv"), QStringLiteral("-h")}, CommandLine::Action::Help, {}},
        {{QStringLiteral("--frobnicate")}, CommandLine::Action::Error, {}},
        {{QStringLiteral("--"), QStringLiteral("--odd.brv")}, CommandLine::Action::Run, QStringLiteral("--odd.brv")},
    };
    for (const auto& c : cases) {
        const CommandLine cl = parseCommandLine(c.args);
        EXPECT_EQ(cl.action, c.action) << c.args.join(' ').toStdString();
        EXPECT_EQ(cl.project, c.project) << c.args.join(' ').toStdString();
    }
    EXPECT_TRUE(commandLineUsage().contains(QStringLiteral("brenvik [PROJECT.brv]")));
}

// The editor setting, spaces and semicolon included, is passed whole as the program with no
// arguments; textEditorCommand adds the given file as its only argument.
TEST(Platform, ToolsStartProgramsWithArgumentVectors)
{
    TestFolder folder;
    Settings s = folder.defaults();
    s.textEditor = "/opt/my editor/edit; rm -rf x";
    folder.writeSettings(s);
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    // MNU_OutilChoix_3 starts the text editor from the settings; d.launcher records each detached
    // start, and exactly one is expected.
    d.window.findChild<QAction*>(QStringLiteral("MNU_OutilChoix_3"))->trigger();
    ASSERT_EQ(d.launcher.detached.size(), 1u);
    // The whole setting is the program: nothing in it is read by a shell.
    EXPECT_EQ(d.launcher.detached[0].program, QStringLiteral("/opt/my editor/edit; rm -rf x"));
    EXPECT_TRUE(d.launcher.detached[0].args.isEmpty());

    const Command withFile = textEditorCommand(QStringLiteral("myedit"), {QStringLiteral("/tmp/mrverror.log")});
    EXPECT_EQ(withFile.program, QStringLiteral("myedit"));
    EXPECT_EQ(withFile.args, QStringList({QStringLiteral("/tmp/mrverror.log")}));
}

// The canvas picture starts black at the widget's size; resizing grows it to the new size, keeping
// the pixel drawn before and filling the added area black.
TEST(Platform, CanvasKeepsItsBlackPictureAcrossResizes)
{
    MapCanvas canvas;
    canvas.resize(120, 80);
    canvas.show();
    ASSERT_EQ(canvas.picture().size(), QSize(120, 80));
    EXPECT_EQ(canvas.picture().pixel(5, 5), qRgb(0, 0, 0));
    canvas.picture().setPixel(3, 3, qRgb(255, 0, 0));
    canvas.resize(200, 100);
    EXPECT_EQ(canvas.picture().size(), QSize(200, 100));
    EXPECT_EQ(canvas.picture().pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.picture().pixel(150, 90), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace brv::test
