// One step of a drag on the designer's canvas, beside a full redraw of the
// same map, measured in the same run: a project filled to capacity on a
// canvas of 1280 x 800, a building and then a polygon point dragged by
// mouse moves sent to the canvas as the window system sends them. Each
// step moves the item (one merged undo step per drag), draws its feedback
// over the kept picture and repaints the canvas; the full redraw draws the
// whole map again and repaints.
//
//   cmake -S . -B build-bench -G Ninja -DBRENVIK_BUILD_BENCH=ON
//   cmake --build build-bench --target drag_bench
//   build-bench/bench/drag_bench
//
// Each benchmark reports its median over nine repetitions.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>

#include "capacity_scene.h"
#include "map/hit_test.h"
#include "map/map_canvas.h"
#include "map/map_editor.h"
#include "map/select_tool.h"
#include "platform/launcher.h"
#include "platform/scripted_prompter.h"
#include "shell/main_window.h"

namespace {

using namespace brv;
using namespace brv::bench;

struct Designer {
    QTemporaryDir folder;
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    std::unique_ptr<Form1> window;
    MacroOutline shed = shedOutline();

    Designer() {
        window = std::make_unique<Form1>(prompter, launcher, folder.path());
        window->show();
        for (int i = 0; i < 4 && window->centralWidget()->size() != QSize(kWidth, kHeight); ++i) {
            window->resize(window->size() + QSize(kWidth, kHeight) - window->centralWidget()->size());
            QApplication::processEvents();
        }
        // The display options of the redraw benchmark: grid on, polygon
        // points off.
        Settings& settings = window->settings();
        ResetSettings(settings);
        setDisplayOption(settings, DisplayOption::ShowGrid, true);
        setDisplayOption(settings, DisplayOption::ShowPolygonPoints, false);
        settings.grid = "500";
        window->FileNew();
        fillToCapacity(window->scenery());
        window->canvas()->setOutlines([this](int slot) { return slot == 1 ? &shed : nullptr; });
        window->document().resetHistory();
        window->GraphMain();
        QApplication::processEvents();
    }
    MapCanvas& canvas() { return *window->canvas(); }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), canvas().mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&canvas(), &e);
    }
    // Selects the item under `at`, presses on it again and makes the first
    // move of a drag.
    void startDrag(QPoint at) {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseMove, at + QPoint(2, 0), Qt::LeftButton);
        QApplication::processEvents();
    }
    void endDrag(QPoint at) {
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        window->document().undoStack().undo();
        window->mapEditor().DeselectAll();
        QApplication::processEvents();
    }
};

// Made at the first benchmark and closed by main while the application
// still exists: a window outliving it crashes at exit.
std::unique_ptr<Designer> gDesigner;

Designer& designer() {
    if (!gDesigner) gDesigner = std::make_unique<Designer>();
    return *gDesigner;
}

QPoint pixelOf(const MapCanvas& c, double x, double y) {
    const PixelPoint p = c.view().toPixel(x, y);
    return {p.x, p.y};
}

// The building and the polygon point nearest the canvas centre.
QPoint buildingPixel(Designer& d) {
    const Scenery& s = d.window->scenery();
    const QPoint centre(kWidth / 2, kHeight / 2);
    QPoint best;
    int bestDistance = 1 << 30;
    for (int n = 1; n <= s.count(Kind::Batiment); ++n) {
        const Object& o = s.object(Kind::Batiment, n);
        const QPoint p = pixelOf(d.canvas(), o.value(rows::PosX).toNumber(), o.value(rows::PosY).toNumber());
        const int dist = (p - centre).manhattanLength();
        if (dist < bestDistance) {
            bestDistance = dist;
            best = p;
        }
    }
    return best;
}

void dragSteps(benchmark::State& state, bool point) {
    Designer& d = designer();
    const QPoint at = point ? QPoint(kWidth / 2, kHeight / 2) : buildingPixel(d);
    if (point) {
        // A polygon point under the pointer: the nearest one is moved there.
        Scenery& s = d.window->scenery();
        const MapPoint m = pressedMapPoint(d.canvas().view(), at.x(), at.y());
        s.object(Kind::Polygone, 1).point(1) = {static_cast<std::int32_t>(m.x), static_cast<std::int32_t>(m.y), 0};
        d.window->document().resetHistory();
        d.canvas().redraw();
    }
    d.startDrag(at);
    if (!d.window->mapEditor().selectTool().dragging()) {
        state.SkipWithError("the drag did not start");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // Back and forth over 40 pixels, one pixel a step.
        const int k = i++ % 80;
        d.mouse(QEvent::MouseMove, at + QPoint(k < 40 ? k : 80 - k, 3), Qt::LeftButton);
        QApplication::processEvents();
    }
    d.endDrag(at);
}

void BM_DragStepBuilding(benchmark::State& state) { dragSteps(state, false); }
void BM_DragStepPolygonPoint(benchmark::State& state) { dragSteps(state, true); }

void BM_FullRedraw(benchmark::State& state) {
    Designer& d = designer();
    for (auto _ : state) {
        d.canvas().redraw();
        QApplication::processEvents();
    }
}

BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DragStepBuilding)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DragStepPolygonPoint)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gDesigner.reset();
    return 0;
}
