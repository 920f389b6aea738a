// The map picture at the sizes a file manager's thumbnailer asks for: every
// side from 1 to 4096 pixels gives a PNG of exactly that size showing the
// airport; anything else is refused with a message that names the limits.

#include <QImageReader>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

#include "shell/command_line.h"
#include "shell/export_map.h"
#include "map_test_support.h"

namespace brv::test {
namespace {

TEST(ExportMapSize, EverySizeGivesAPictureOfThatSize)
{
    TestFolder folder;
    const QString project = folder.copySample();
    // The thumbnailer's sizes (normal, large, x-large, xx-large), the
    // smallest picture, thin strips and the largest side.
    const QSize sizes[] = {{128, 128}, {256, 256}, {512, 512}, {1024, 1024}, {1, 1},
                           {1, 300},   {300, 1},   {4096, 2},  {3, 4096}};
    for (const QSize size : sizes) {
        const std::string what = std::to_string(size.width()) + "x" + std::to_string(size.height());
        const QStringList args = {QStringLiteral("--export-map"), project, folder.file(QStringLiteral("out.png")),
                                  QStringLiteral("--size"),
                                  QStringLiteral("%1x%2").arg(size.width()).arg(size.height())};
        const CommandLine cl = parseCommandLine(args);
        ASSERT_EQ(cl.action, CommandLine::Action::ExportMap) << what << " " << cl.error.toStdString();
        ASSERT_EQ(cl.size, size) << what;

        ExportMapRequest r;
        r.project = cl.project;
        r.output = cl.output;
        r.size = cl.size;
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream err(&errText);
        ASSERT_EQ(runExportMap(r, folder.path(), out, err), 0) << what << " " << errText.toStdString();
        const QImage picture = QImageReader(r.output).read();
        ASSERT_FALSE(picture.isNull()) << what;
        EXPECT_EQ(picture.size(), size) << what;
    }
}

TEST(ExportMapSize, AThumbnailShowsTheAirport)
{
    // At thumbnail size the sample's map is not one flat colour: its
    // runways and polygons are drawn.
    TestFolder folder;
    const QString project = folder.copySample();
    ExportMapRequest r;
    r.project = project;
    r.output = folder.file(QStringLiteral("thumb.png"));
    r.size = {128, 128};
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    ASSERT_EQ(runExportMap(r, folder.path(), out, err), 0) << errText.toStdString();
    const QImage picture = QImageReader(r.output).read().convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            colours.insert(picture.pixel(x, y));
        }
    }
    EXPECT_GE(colours.size(), 3);
}

TEST(ExportMapSize, WrongSizesAreRefusedWithTheLimits)
{
    const char* wrong[] = {"0x256", "256x0", "4097x10", "10x4097", "-1x5", "+5x5", "5x+5", "256",
                           "256x256x1", "x", "x256", "256x", "abcxdef", "2.5x3", "99999999999x1", ""};
    for (const char* size : wrong) {
        const CommandLine cl = parseCommandLine({QStringLiteral("--export-map"), QStringLiteral("a.brv"),
                                                 QStringLiteral("a.png"), QStringLiteral("--size"),
                                                 QString::fromLatin1(size)});
        ASSERT_EQ(cl.action, CommandLine::Action::Error) << size;
        EXPECT_EQ(cl.error, QStringLiteral("--size takes WIDTHxHEIGHT, each from 1 to 4096 pixels, not ") +
                                QString::fromLatin1(size))
            << size;
    }
}

TEST(CommandLineVersion, VersionIsAnsweredBeforeAnythingElse)
{
    // --version ends the reading of the arguments, as --help does, and
    // overrides what came before it.
    const QStringList cases[] = {
        {QStringLiteral("--version")},
        {QStringLiteral("--export-map"), QStringLiteral("a.brv"), QStringLiteral("--version")},
        {QStringLiteral("--size"), QStringLiteral("2x2"), QStringLiteral("--version"), QStringLiteral("--bad")},
    };
    for (const QStringList& args : cases) {
        const CommandLine cl = parseCommandLine(args);
        EXPECT_EQ(cl.action, CommandLine::Action::Help) << args.join(' ').toStdString();
        EXPECT_TRUE(cl.version) << args.join(' ').toStdString();
    }
    EXPECT_FALSE(parseCommandLine({QStringLiteral("--help")}).version);
    // After "--" it is a project's name.
    const CommandLine named = parseCommandLine({QStringLiteral("--"), QStringLiteral("--version")});
    EXPECT_EQ(named.action, CommandLine::Action::Run);
    EXPECT_EQ(named.project, QStringLiteral("--version"));

    EXPECT_EQ(commandLineVersion(), QStringLiteral("brenvik (Brenvik) " BRENVIK_VERSION "\n"));
    EXPECT_TRUE(commandLineVersion().contains(QStringLiteral("2.10")));
    EXPECT_TRUE(commandLineUsage().contains(QStringLiteral("--version")));
}

}  // namespace
}  // namespace brv::test
