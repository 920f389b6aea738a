// The recovery copy of a project at every capacity: the part the GUI thread
// does (a copy of the model) and the part the worker thread does (the file
// text and the atomic write).
//
//   recovery_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "model/defaults.h"
#include "model/kinds.h"
#include "project/paths.h"
#include "project/project.h"
#include "project/recovery_file.h"

namespace {

using namespace brv;

void fillKind(Scenery& s, Kind k, int count) {
    for (int i = 0; i < count; ++i) {
        const int n = CreateObject(s, k, (i * 37) % 5000 - 2500, (i * 53) % 5000 - 2500);
        Object& o = s.object(k, n);
        const KindInfo& info = kindInfo(k);
        for (int row = 1; row <= info.rowCount; ++row)
            if (info.keys[static_cast<std::size_t>(row)] == "-COMMENT = ")
                o.value(row) = Cell("Object " + std::to_string(n) + " of the full project");
        if (info.hasPoints) {
            for (int p = 1; p <= kMaxPoints; ++p) {
                o.point(p).x = n * 100 + p;
                o.point(p).y = -n * 50 - p * 3;
            }
            o.value(info.maxRow) = Cell(kMaxPoints);
        }
    }
}

// Every kind at its capacity.
const Scenery& capacityProject() {
    static const Scenery s = [] {
        Scenery m;
        ClearModel(m, Language::English);
        for (Kind k : {Kind::Polygone, Kind::Route, Kind::Piste, Kind::Batiment, Kind::Poly3d, Kind::Position,
                       Kind::Atis, Kind::Vor, Kind::Ndb, Kind::Dyn})
            fillKind(m, k, kindInfo(k).capacity);
        CreateFuel(m, 10, 10);
        FillDefaults(m, Language::English);
        return m;
    }();
    return s;
}

// What the GUI thread spends per copy: the model copied for the worker.
void BM_GuiThreadModelCopy(benchmark::State& state) {
    const Scenery& s = capacityProject();
    for (auto _ : state) {
        Scenery copy = s;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_GuiThreadModelCopy)->Unit(benchmark::kMillisecond);

// What the worker thread does: the text and the atomic write.
void BM_WorkerTextAndWrite(benchmark::State& state) {
    const Scenery& s = capacityProject();
    const auto dir = std::filesystem::temp_directory_path() / "brv_recovery_bench";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "0123456789abcdef.rec").string();
    std::size_t bytes = 0;
    for (auto _ : state) {
        RecoveryCopy c{"/home/u/p/full.brv", "/home/u/p", "2026-12-13T17:05:00Z",
                       projectFileText(s, "full.brv", "12/12/2026 - 22:00")};
        const std::string text = recoveryFileText(c);
        bytes = text.size();
        if (!WriteFileAtomic(path, text)) state.SkipWithError("write failed");
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WorkerTextAndWrite)->Unit(benchmark::kMillisecond);

// Reading a copy back at the next start.
void BM_ReadBackRecovery(benchmark::State& state) {
    const Scenery& s = capacityProject();
    const std::string text =
        recoveryFileText({"/p/full.brv", "/p", "2026-12-13T17:05:00Z", projectFileText(s, "full.brv", "d - t")});
    for (auto _ : state) {
        RecoveryCopy c;
        if (readRecoveryFile(text, c) != RecoveryRead::Ok) state.SkipWithError("damaged");
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ReadBackRecovery)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
