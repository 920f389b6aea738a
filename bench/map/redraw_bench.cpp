// Full redraw of a project filled to capacity at 1280 x 800, beside the time
// the same painter takes to draw as many bare line segments.
//
//   cmake -S . -B build-bench -G Ninja -DBRENVIK_BUILD_BENCH=ON
//   cmake --build build-bench --target redraw_bench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/redraw_bench
//
// Each benchmark reports its median over nine repetitions; the counters
// give the segments, circles and points one redraw issued.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QLine>
#include <QPainter>

#include <cmath>
#include <random>
#include <vector>

#include "capacity_scene.h"
#include "map/renderer.h"
#include "map/view_transform.h"
#include "model/defaults.h"
#include "model/kinds.h"
#include "settings/settings.h"

namespace {

using namespace brv;

using namespace brv::bench;

struct Scene {
    Scenery model;
    Settings settings;
    ViewTransform view;
    MacroOutline shed = shedOutline();
    MapRenderer renderer{model, view, settings};
    QImage image{kWidth, kHeight, QImage::Format_RGB32};

    Scene() {
        fillToCapacity(model);
        ResetSettings(settings);
        setDisplayOption(settings, DisplayOption::ShowGrid, true);
        setDisplayOption(settings, DisplayOption::ShowPolygonPoints, false);
        settings.grid = "500";
        view.setClientSize(kWidth, kHeight);
        renderer.setOutlines([this](int slot) { return slot == 1 ? &shed : nullptr; });
        view.GraphInit(model, settings, [this](int slot) { return slot == 1 ? &shed : nullptr; });
        renderer.setCanvasSize(kWidth, kHeight);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_FullRedraw(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        QPainter p(&s.image);
        s.renderer.GraphDraw(p);
        p.end();
        benchmark::DoNotOptimize(s.image.constBits());
    }
    state.counters["segments"] = static_cast<double>(s.renderer.stats().segments);
    state.counters["circles"] = static_cast<double>(s.renderer.stats().circles);
    state.counters["points"] = static_cast<double>(s.renderer.stats().points);
}

// The same number of segments, taken from the project's own polygon and
// road edges (so lengths are alike), one solid 1-pixel pen, after clearing
// the canvas the same way.
void BM_BareSegments(benchmark::State& state) {
    Scene& s = scene();
    {
        QPainter p(&s.image);
        s.renderer.GraphDraw(p);
    }
    const long wanted = s.renderer.stats().segments;
    std::vector<QLine> lines;
    for (Kind k : {Kind::Polygone, Kind::Route})
        for (int i = 1; i <= s.model.count(k); ++i) {
            const Object& o = s.model.object(k, i);
            for (int p = 1; p < kMaxPoints; ++p) {
                const Point& a = o.point(p);
                const Point& b = o.point(p + 1);
                lines.emplace_back(s.view.toPixelX(a.x), s.view.toPixelY(a.y), s.view.toPixelX(b.x),
                                   s.view.toPixelY(b.y));
            }
        }
    std::vector<QLine> bare;
    bare.reserve(static_cast<std::size_t>(wanted));
    for (long i = 0; i < wanted; ++i) bare.push_back(lines[static_cast<std::size_t>(i) % lines.size()]);
    for (auto _ : state) {
        QPainter p(&s.image);
        p.fillRect(0, 0, kWidth, kHeight, Qt::black);
        p.setPen(QPen(QColor(240, 240, 240), 1));
        for (const QLine& l : bare) p.drawLine(l);
        p.end();
        benchmark::DoNotOptimize(s.image.constBits());
    }
    state.counters["segments"] = static_cast<double>(bare.size());
}

BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareSegments)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // One picture of the scene for a look (set MAP_BENCH_PICTURE=<file.png>).
    const QString picture = qEnvironmentVariable("MAP_BENCH_PICTURE");
    if (!picture.isEmpty()) {
        QPainter p(&scene().image);
        scene().renderer.GraphDraw(p);
        p.end();
        scene().image.save(picture);
    }
    return 0;
}
