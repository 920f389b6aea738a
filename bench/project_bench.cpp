// Loading and saving a project with every table filled to capacity.
//
//   project_bench [benchmark options]
//   project_bench --write-file=PATH   writes that project to PATH and exits
//   --percent=P                       fills every table to P % of its capacity (default 100)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "capacity_share.h"
#include "model/defaults.h"
#include "model/kinds.h"
#include "project/paths.h"
#include "project/project.h"

namespace {

using namespace brv;

using bench::share;

// Creates count objects of kind k, spread over a 5000 by 5000 square centred on zero: i = 0 lands
// at (-2500, -2500), i = 100 at (1200, -2200). Every row whose key is "-COMMENT = " gets a text
// naming the object, and kinds with points get all kMaxPoints points filled.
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
                // Every third point of a Polygone (p = 3, 6, …) is marked taxi, the others not.
                o.point(p).taxi = (k == Kind::Polygone && p % 3 == 0) ? 1 : 0;
            }
            // The maxRow cell is set to kMaxPoints, to match the points just filled.
            o.value(info.maxRow) = Cell(kMaxPoints);
        }
    }
}

// Counts go through share, which main sets from --percent before any benchmark runs. Fuel and the
// defaults come after the objects are created.
Scenery fullProject() {
    Scenery s;
    ClearModel(s, Language::English);
    fillKind(s, Kind::Polygone, share(200));
    fillKind(s, Kind::Route, share(200));
    fillKind(s, Kind::Piste, share(20));
    fillKind(s, Kind::Batiment, share(200));
    fillKind(s, Kind::Poly3d, share(200));
    fillKind(s, Kind::Position, share(50));
    fillKind(s, Kind::Atis, share(50));
    fillKind(s, Kind::Vor, share(50));
    fillKind(s, Kind::Ndb, share(50));
    fillKind(s, Kind::Dyn, share(25));
    CreateFuel(s, 10, 10);
    FillDefaults(s, Language::English);
    return s;
}

// Built once, on first use, and shared by the benchmarks and by --write-file. The fixed name and
// date make the text the same on every run.
const std::string& fullProjectBytes() {
    static const std::string bytes = [] {
        Scenery s = fullProject();
        return projectFileText(s, "full.brv", "12/12/2026 - 22:00");
    }();
    return bytes;
}

// The same Scenery and context take every load, so each iteration reads into a model that already
// holds the previous load. Bytes processed are iterations times the text's size.
void BM_ReadProject(benchmark::State& state) {
    const std::string& bytes = fullProjectBytes();
    Scenery s;
    ProjectContext ctx;
    for (auto _ : state) {
        const LoadResult r = readProject(bytes, s, ctx);
        if (!r.ok()) state.SkipWithError(loadErrorName(r.error));
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMillisecond);

void BM_ProjectFileText(benchmark::State& state) {
    Scenery s = fullProject();
    for (auto _ : state) {
        std::string text = projectFileText(s, "full.brv", "12/12/2026 - 22:00");
        benchmark::DoNotOptimize(text);
    }
    // The size comes from the cached text, which was made from the same model, name and date as
    // the text this loop builds.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fullProjectBytes().size()));
}
BENCHMARK(BM_ProjectFileText)->Unit(benchmark::kMillisecond);

// The whole save and load through files, as the designer does them.
void BM_SaveAndLoadFile(benchmark::State& state) {
    // A private folder under the system temp directory, removed after the loop.
    const auto dir = std::filesystem::temp_directory_path() / "brv_project_bench";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "full.brv").string();
    Scenery s = fullProject();
    Scenery loaded;
    ProjectContext ctx;
    for (auto _ : state) {
        if (!WriteProjectFile(path, s, "12/12/2026 - 22:00").ok()) state.SkipWithError("write failed");
        if (!LectureFichierBrv(path, loaded, ctx).ok()) state.SkipWithError("read failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveAndLoadFile)->Unit(benchmark::kMillisecond);

}  // namespace

// Exits with 2 when --percent is refused, 1 when --write-file cannot write or an argument is
// unknown to the benchmark library, and otherwise 0.
int main(int argc, char** argv) {
    // --percent=P is ours; the rest goes to the benchmark library.
    if (!bench::takePercentOption(argc, argv)) return 2;
    // --write-file is handled before the benchmark library sees the arguments: the first match
    // writes the cached text, prints its size and returns without running any benchmark.
    const char* prefix = "--write-file=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
            const std::string path = argv[i] + std::strlen(prefix);
            std::string error;
            if (!brv::WriteFileAtomic(path, fullProjectBytes(), &error)) {
                std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.c_str());
                return 1;
            }
            std::printf("%zu bytes\n", fullProjectBytes().size());
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
