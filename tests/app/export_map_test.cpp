// The map picture export: the PNG shows the sample airport's objects where
// the view puts them, follows the display options, equals the designer's
// canvas of the same size, and fails with the designer's messages.

#include <QImageReader>
#include <QProcess>
#include <tuple>
#include <QTextStream>
#include <cmath>
#include <gtest/gtest.h>

#include "map/map_picture.h"
#include "model/rows.h"
#include "map/renderer.h"
#include "model/kinds.h"
#include "shell/command_line.h"
#include "shell/export_map.h"
#include "map_test_support.h"

namespace brv::test {
namespace {

// These tests check the map picture export in four ways: against pixel positions computed through
// the same view transform the export opens, against the designer window's canvas, against a
// separately launched designer process, and against command-line parsing. exportMap calls
// runExportMap directly, collects its out and err text into strings, and reads back whatever PNG
// the export left at the output path. SampleView reloads the same project with the same folder
// settings, so the expected positions come from the view the export itself used. Each test builds
// its own TestFolder and writes its settings before the project is copied and exported.
struct Exported {
    int code = -1;
    QString out;
    QString err;
    QImage picture;
};

// Runs the export in the same process, with out and err written into the Exported strings. The
// picture is read back even when the export failed; a missing file then gives a null QImage, so
// failure tests can still check the picture. Both streams are flushed before return so the
// captured text is complete.
Exported exportMap(const TestFolder& folder, const QString& project, const QString& output,
                   QSize size = {1280, 800}, std::optional<Language> language = std::nullopt)
{
    Exported e;
    ExportMapRequest r;
    r.project = project;
    r.output = output;
    r.size = size;
    r.language = language;
    QTextStream out(&e.out);
    QTextStream err(&e.err);
    e.code = runExportMap(r, folder.path(), out, err);
    out.flush();
    err.flush();
    QImageReader reader(output);
    // Converting to RGB32 makes pictures comparable with operator== whatever format the PNG
    // decoder returned.
    e.picture = reader.read().convertToFormat(QImage::Format_RGB32);
    return e;
}

// The view the export opens on the sample at `size`.
struct SampleView {
    // Loads the project through the same loadMapProject path and opens the view at the same size
    // as the export. A load failure is only an EXPECT, so the view is still opened on whatever p
    // holds. The lambda passes outline slots to openMapView.
    SampleView(const TestFolder& folder, const QString& project, QSize size)
    {
        loadMapProject(project, folder.path(), std::nullopt, p);
        EXPECT_TRUE(p.ok()) << p.error.toStdString();
        openMapView(view, p.scenery, p.settings, size,
                    [this](int s) { return static_cast<const MacroOutlines&>(p.outlines).slot(s); });
    }
    // Maps scenery coordinates to canvas pixels through the opened view.
    QPoint at(double x, double y) const { return {view.toPixelX(x), view.toPixelY(y)}; }
    MapProject p;
    ViewTransform view;
};

// Rounded linear interpolation between two pixels. For example, a=(0,0), b=(10,5) and t=0.3 give
// (3, lround(1.5)=2).
QPoint along(QPoint a, QPoint b, double t)
{
    return {static_cast<int>(std::lround(a.x() + (b.x() - a.x()) * t)),
            static_cast<int>(std::lround(a.y() + (b.y() - a.y()) * t))};
}

TEST(ExportMap, SamplePictureShowsObjectsWhereTheViewPutsThem)
{
    const MapColours colours;
    // With the stations the ILS feathers widen the fit: a larger canvas
    // keeps the apron several pixels wide.
    const std::pair<bool, QSize> cases[] = {{true, {3200, 2000}}, {false, {1280, 800}}};
    // Each case pairs the ShowStations option with a canvas size, and both cases run the same
    // checks.
    for (const auto& [stations, size] : cases) {
        TestFolder folder;
        Settings settings = folder.defaults();
        setDisplayOption(settings, DisplayOption::ShowStations, stations);
        folder.writeSettings(settings);
        const QString project = folder.copySample();
        const QString png = folder.file(QStringLiteral("map.png"));
        const Exported e = exportMap(folder, project, png, size);
        ASSERT_EQ(e.code, 0) << e.err.toStdString();
        EXPECT_TRUE(e.out.contains(QStringLiteral("map.png"))) << e.out.toStdString();
        ASSERT_EQ(e.picture.size(), size);

        // Opened after the export, from the same folder, so the settings written above also shape
        // the expected positions.
        const SampleView v(folder, project, size);
        const Scenery& m = v.p.scenery;
        const std::string what = stations ? "stations shown" : "stations hidden";

        // Runway 1: a long side of its outline (heading 90 less the
        // variation, centre 0, 0).
        const Object& rwy = m.object(Kind::Piste, 1);
        // The heading less the variation, in radians. With Cap 90 and magVar 0, t is π/2, so sin
        // is 1 and cos is 0. c0 then lands at (halfL, -halfW) and c3 at (-halfL, -halfW), the two
        // ends of one long side.
        const double t = (rwy.value(rows::piste::Cap).toNumber() - m.magVar) * M_PI / 180.0;
        const double halfL = m.scale * 1800 / 2.0;
        const double halfW = m.scale * 45 / 2.0;
        const QPoint c0 = v.at(halfL * std::sin(t) + halfW * std::cos(t), halfL * std::cos(t) - halfW * std::sin(t));
        const QPoint c3 = v.at(-halfL * std::sin(t) + halfW * std::cos(t), -halfL * std::cos(t) - halfW * std::sin(t));
        // The side must span more than 20 pixels, so the samples at 30% and 70% fall well inside
        // it and away from its corners.
        ASSERT_GT(std::abs(c0.x() - c3.x()), 20) << what;
        EXPECT_TRUE(colourNear(e.picture, along(c0, c3, 0.3), colours.runway)) << what;
        EXPECT_TRUE(colourNear(e.picture, along(c0, c3, 0.7), colours.runway)) << what;

        // Polygon 1: the edge to point 2 carries the taxi-line flag (blue),
        // the edge to point 3 does not.
        const Object& apron = m.object(Kind::Polygone, 1);
        const QPoint p1 = v.at(apron.point(1).x, apron.point(1).y);
        const QPoint p2 = v.at(apron.point(2).x, apron.point(2).y);
        const QPoint p3 = v.at(apron.point(3).x, apron.point(3).y);
        // Requires the edge to be more than 10 pixels wide, so its midpoint is not on a vertex
        // where two edge colours meet.
        ASSERT_GT(std::abs(p2.x() - p1.x()), 10) << what;
        EXPECT_TRUE(colourNear(e.picture, along(p1, p2, 0.5), colours.taxiLine)) << what;
        EXPECT_TRUE(colourNear(e.picture, along(p2, p3, 0.5), colours.polygonEdge)) << what;

        // VOR 1: the bottom edge of its hexagon, 12 pixels below its place.
        const Object& vor = m.object(Kind::Vor, 1);
        const QPoint vc = v.at(vor.value(rows::PosX).toNumber(), vor.value(rows::PosY).toNumber());
        // EXPECT_EQ against stations: the VOR colour must appear at both points when stations are
        // shown, and at neither when they are hidden.
        EXPECT_EQ(colourNear(e.picture, vc + QPoint(0, 12), colours.vor), stations) << what;
        EXPECT_EQ(colourNear(e.picture, vc + QPoint(-10, -6), colours.vor), stations) << what;
    }
}

TEST(ExportMap, PictureEqualsTheDesignersCanvas)
{
    TestFolder folder;
    Settings settings = folder.defaults();
    // A 500-unit grid gives the canvas lines to draw, so the equality check compares real content.
    setDisplayOption(settings, DisplayOption::ShowGrid, true);
    settings.grid = "500";
    folder.writeSettings(settings);
    const QString project = folder.copySample();

    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    const QSize client(900, 640);
    // The canvas must have exactly the client size, which the ASSERT below checks, before the
    // export is asked for the same size.
    showWithClientSize(d.window, client);
    d.window.FileOpenDirect(project);
    // Lets the window handle the opened project before its canvas size and picture are read.
    QApplication::processEvents();
    ASSERT_EQ(d.window.canvas()->size(), client);

    const Exported e = exportMap(folder, project, folder.file(QStringLiteral("same.png")), client);
    ASSERT_EQ(e.code, 0) << e.err.toStdString();
    const QImage canvas = d.window.canvas()->picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(e.picture.size(), canvas.size());
    // More than 500 non-black pixels, so equality cannot pass on two blank images.
    EXPECT_GT(countNonBlack(canvas), 500);
    EXPECT_TRUE(e.picture == canvas);
}

TEST(ExportMap, FailuresGiveTheDesignersMessageAndCodeOne)
{
    TestFolder folder;
    const QString project = folder.copySample();

    // Exporting a project that does not exist gives code 1, a message naming the file, and no
    // picture file at all.
    const Exported missing = exportMap(folder, folder.file(QStringLiteral("none.brv")),
                                       folder.file(QStringLiteral("a.png")));
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.brv"))) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("a.png"))));

    const Exported french = exportMap(folder, folder.file(QStringLiteral("none.brv")),
                                      folder.file(QStringLiteral("a.png")), {1280, 800}, Language::French);
    EXPECT_EQ(french.code, 1);
    EXPECT_NE(french.err, missing.err);

    // A picture that cannot be written.
    const Exported noFolder = exportMap(folder, project, folder.file(QStringLiteral("nodir/b.png")));
    EXPECT_EQ(noFolder.code, 1);
    EXPECT_TRUE(noFolder.err.startsWith(QStringLiteral("The map picture could not be written to ")))
        << noFolder.err.toStdString();

    // A project that cannot be loaded leaves an existing picture untouched.
    folder.write(QStringLiteral("keep.png"), QByteArray("old"));
    // The load fails before anything is written, so the earlier bytes of keep.png survive.
    const Exported kept = exportMap(folder, folder.file(QStringLiteral("none.brv")), folder.file(QStringLiteral("keep.png")));
    EXPECT_EQ(kept.code, 1);
    EXPECT_EQ(folder.read(QStringLiteral("keep.png")), QByteArray("old"));
}

// The designer's executable copied into the test's short program folder.
QString copyDesigner(const TestFolder& folder)
{
    // BRENVIK_PROGRAM_DIR is a build-time macro. An empty result means the source is missing or
    // the copy failed; QFile::copy also fails if the target already exists.
    const QString from = QStringLiteral(BRENVIK_PROGRAM_DIR "/brenvik");
    const QString to = folder.file(QStringLiteral("brenvik"));
    if (!QFile::exists(from) || !QFile::copy(from, to)) {
        return {};
    }
    // Copying the permissions keeps the executable bits, so the copy can be started.
    QFile::setPermissions(to, QFile::permissions(from));
    return to;
}

TEST(ExportMap, TheDesignerRunsItWithoutADisplay)
{
    TestFolder folder;
    const QString designer = copyDesigner(folder);
    ASSERT_FALSE(designer.isEmpty()) << "no designer at " BRENVIK_PROGRAM_DIR "/brenvik";
    const QString project = folder.copySample();
    // Removes every display-related variable, so the designer must complete the export with no
    // display server. Each run waits up to 60 seconds.
    auto run = [&](const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(designer, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::make_tuple(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
                               QString::fromLocal8Bit(p.readAllStandardError()));
    };

    const QString png = folder.file(QStringLiteral("out.png"));
    const auto [code, out, err] = run({QStringLiteral("--export-map"), project, png, QStringLiteral("--size"),
                                       QStringLiteral("640x400")});
    EXPECT_EQ(code, 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("out.png")));
    const Exported same = exportMap(folder, project, folder.file(QStringLiteral("same.png")), {640, 400});
    // The process's PNG must equal, pixel for pixel, the in-process export at the same 640x400
    // size.
    EXPECT_TRUE(QImage(png).convertToFormat(QImage::Format_RGB32) == same.picture);

    const auto [missingCode, missingOut, missingErr] =
        run({QStringLiteral("--export-map"), folder.file(QStringLiteral("none.brv")), png, QStringLiteral("--language"),
             QStringLiteral("fr")});
    EXPECT_EQ(missingCode, 1);
    EXPECT_TRUE(missingErr.contains(QStringLiteral("none.brv"))) << missingErr.toStdString();

    // A project with no output file is a usage error: code 2 with the usage text, which names
    // --export-map.
    const auto [usageCode, usageOut, usageErr] = run({QStringLiteral("--export-map"), project});
    EXPECT_EQ(usageCode, 2);
    EXPECT_TRUE(usageErr.contains(QStringLiteral("--export-map"))) << usageErr.toStdString();
}

struct ExportArgsCase {
    QStringList args;
    bool ok;
    QString project, output;
    QSize size;
    std::optional<Language> language;
};

TEST(ExportMap, CommandLine)
{
    // Rows without --size must give 1280x800. --size and --language take either a separate value
    // or =value, and flags may come before or after the two paths. The failing rows cover: one
    // path, three paths, zero width, no x, an oversize width, no size value, an unknown language,
    // no --export-map, and --generate combined with it. On those rows the language field is not
    // read.
    const ExportArgsCase cases[] = {
        {{"--export-map", "demo.brv", "out.png"}, true, "demo.brv", "out.png", {1280, 800}, std::nullopt},
        {{"demo.brv", "--export-map", "out.png", "--size", "640x480"}, true, "demo.brv", "out.png", {640, 480}, std::nullopt},
        {{"--export-map", "--size=300x200", "--language", "fr", "a b.brv", "o.png"}, true, "a b.brv", "o.png", {300, 200}, Language::French},
        {{"--export-map", "demo.brv", "out.png", "--language=en"}, true, "demo.brv", "out.png", {1280, 800}, Language::English},
        {{"--export-map", "demo.brv"}, false, {}, {}, {}, Language::English},
        {{"--export-map", "a", "b", "c"}, false, {}, {}, {}, Language::English},
        {{"--export-map", "demo.brv", "out.png", "--size", "0x480"}, false, {}, {}, {}, Language::English},
        {{"--export-map", "demo.brv", "out.png", "--size", "640"}, false, {}, {}, {}, Language::English},
        {{"--export-map", "demo.brv", "out.png", "--size", "99999x10"}, false, {}, {}, {}, Language::English},
        {{"--export-map", "demo.brv", "out.png", "--size"}, false, {}, {}, {}, Language::English},
        {{"--export-map", "demo.brv", "out.png", "--language", "de"}, false, {}, {}, {}, Language::English},
        {{"demo.brv", "--size", "640x480"}, false, {}, {}, {}, Language::English},
        {{"--export-map", "--generate", "demo.brv", "out.png"}, false, {}, {}, {}, Language::English},
    };
    for (const ExportArgsCase& c : cases) {
        const CommandLine cl = parseCommandLine(c.args);
        const std::string what = c.args.join(' ').toStdString();
        // An error row only needs the Error action and a non-empty message.
        if (!c.ok) {
            EXPECT_EQ(cl.action, CommandLine::Action::Error) << what;
            EXPECT_FALSE(cl.error.isEmpty()) << what;
            continue;
        }
        ASSERT_EQ(cl.action, CommandLine::Action::ExportMap) << what << " " << cl.error.toStdString();
        EXPECT_TRUE(isBatchMode(cl)) << what;
        EXPECT_EQ(cl.project, c.project) << what;
        EXPECT_EQ(cl.output, c.output) << what;
        EXPECT_EQ(cl.size, c.size) << what;
        EXPECT_EQ(cl.language, c.language) << what;
    }
    EXPECT_TRUE(commandLineUsage().contains(QStringLiteral("--export-map PROJECT.brv OUT.png")));
}

}  // namespace
}  // namespace brv::test
