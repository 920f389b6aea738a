// The 3D preview's costs: opening the sample airport's BGL (read the file,
// run its scenery, draw the first frame at 1280 x 800), and one frame of a
// project filled to capacity (generated, assembled in-process and read back
// once; only the frame is timed). Reported, never asserted:
//
//   build/bench/preview_frame_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <vector>

#include "bgl/scene.h"
#include "gen/context.h"
#include "gen/generate.h"
#include "map/capacity_scene.h"
#include "model/colours.h"
#include "model/rows.h"
#include "morva.h"
#include "preview/preview_camera.h"
#include "preview/preview_painter.h"
#include "settings/settings.h"

using namespace brv;

namespace {

bgl::Argb colour(int code)
{
    const Rgb c = ScreenColour(code);
    return 0xFF000000u | static_cast<bgl::Argb>(c.r) << 16 | static_cast<bgl::Argb>(c.g) << 8 | static_cast<bgl::Argb>(c.b);
}

std::vector<std::uint8_t> readFile(const char* path)
{
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray b = f.readAll();
    return {b.begin(), b.end()};
}

void BM_OpenSample(benchmark::State& state)
{
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = readFile(BRENVIK_SAMPLE_BGL);
        bgl::SceneOptions o;
        o.palette = colour;
        const bgl::Scene scene = bgl::readScene(bytes, o);
        PreviewCamera camera;
        camera.reset(scene);
        QImage image(bench::kWidth, bench::kHeight, QImage::Format_RGB32);
        QPainter p(&image);
        paintScene(p, image.size(), scene, camera, PreviewLook{});
        p.end();
        benchmark::DoNotOptimize(image.constBits());
        state.counters["triangles"] = static_cast<double>(scene.triangles.size());
    }
}
BENCHMARK(BM_OpenSample)->Unit(benchmark::kMillisecond);

// A project filled to capacity, assembled once.
struct Capacity {
    bgl::Scene scene;
    std::size_t bglBytes = 0;
    Capacity()
    {
        Scenery model;
        bench::fillToCapacity(model);
        // The start positions of the airport menu with what the assembler needs.
        for (int i = 1; i <= model.count(Kind::Position); ++i) {
            Object& p = model.object(Kind::Position, i);
            p.value(rows::position::Cap) = Cell("90");
            p.value(rows::position::Com) = Cell("121.30");
            p.value(rows::position::Nav1) = Cell("110.10");
            p.value(rows::position::Nav2) = Cell("110.10");
            p.value(rows::position::Obi1) = Cell("0");
            p.value(rows::position::Obi2) = Cell("0");
            p.value(rows::position::Nom) = Cell("Stand");
        }
        GenerateOptions opt;
        opt.projectPath = "/tmp/capacity.brv";
        opt.appDir = BRENVIK_PROGRAM_DIR;  // its api folder holds the light macros
        SourceWriter out;
        const GenerateResult g = GenerateSourceText(model, opt, out);
        if (!g.ok()) {
            std::fprintf(stderr, "preview_frame_bench: generation failed: %s\n", g.message.c_str());
            return;
        }
        // The macro files, read from the disk as the assembler program does.
        struct Disk : morva::FileResolver {
            std::optional<std::string> resolve(const std::string& name, const std::string&) override
            {
                return QFile::exists(QString::fromStdString(name)) ? std::optional<std::string>(name) : std::nullopt;
            }
            std::optional<std::string> read(const std::string& path, std::size_t maxBytes) override
            {
                QFile f(QString::fromStdString(path));
                if (!f.open(QIODevice::ReadOnly) || static_cast<std::size_t>(f.size()) > maxBytes) {
                    return std::nullopt;
                }
                return f.readAll().toStdString();
            }
        } files;
        if (qEnvironmentVariableIsSet("PREVIEW_BENCH_SOURCE")) {
            QFile dump(qEnvironmentVariable("PREVIEW_BENCH_SOURCE"));
            if (dump.open(QIODevice::WriteOnly)) {
                dump.write(out.bytes().data(), static_cast<qint64>(out.bytes().size()));
            }
        }
        // The map's capacity fixture leaves some fields empty (a runway's
        // light kind, VASI slopes, ILS values) that the assembler refuses:
        // the statements it refuses are left out, a few passes over.
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < out.bytes().size();) {
            const std::size_t end = out.bytes().find("\r\n", at);
            lines.push_back(out.bytes().substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end == std::string::npos ? out.bytes().size() : end + 2;
        }
        std::string source;
        for (int pass = 0; pass < 12; ++pass) {
            source.clear();
            for (const std::string& l : lines) {
                source += l + "\r\n";
            }
            const morva::Result test = morva::assemble(source, files, {});
            if (test.ok()) {
                break;
            }
            for (const morva::Diagnostic& d : test.diagnostics) {
                if (d.severity == morva::Severity::Error && d.line >= 1 && static_cast<std::size_t>(d.line) <= lines.size()) {
                    lines[static_cast<std::size_t>(d.line) - 1] = ";";
                }
            }
        }
        const morva::Result r = morva::assemble(source, files, {});
        if (!r.ok()) {
            for (std::size_t i = 0; i < r.diagnostics.size() && i < 5; ++i)
                std::fprintf(stderr, "preview_frame_bench: %s(%d): %s\n", r.diagnostics[i].file.c_str(), r.diagnostics[i].line,
                             r.diagnostics[i].text.c_str());
        }
        bgl::SceneOptions o;
        o.palette = colour;
        o.time = bgl::TimeOfDay::Night;  // every light lit
        scene = bgl::readScene(r.bgl, o);
        bglBytes = r.bgl.size();
    }
};

void BM_CapacityFrame(benchmark::State& state)
{
    static Capacity c;
    PreviewCamera camera;
    camera.reset(c.scene);
    PreviewLook look;
    look.night = true;
    QImage image(bench::kWidth, bench::kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        paintScene(p, image.size(), c.scene, camera, look);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["triangles"] = static_cast<double>(c.scene.triangles.size());
    state.counters["lines"] = static_cast<double>(c.scene.lines.size());
    state.counters["lights"] = static_cast<double>(c.scene.lights.size());
    // What the scene holds while the preview is open, in MB.
    state.counters["sceneMB"] = static_cast<double>(c.scene.triangles.size() * sizeof(bgl::Triangle) +
                                                    c.scene.lines.size() * sizeof(bgl::Line) +
                                                    c.scene.lights.size() * sizeof(bgl::LightPoint)) / 1e6;
    state.counters["bglMB"] = static_cast<double>(c.bglBytes) / 1e6;
}
BENCHMARK(BM_CapacityFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
