// Generating the source file of a project with every table filled to
// capacity: 20 runways with ILS, VASI, PAPI and markers, 50 start positions,
// 50 ATIS, 50 VOR, 50 NDB, 200 polygons and 200 roads of 200 points each,
// 200 buildings, 200 3D objects, 25 dynamic objects, the fuel area, the
// runway traffic and a full include list.
//
//   generate_bench [benchmark options]
//   generate_bench --write-file=PATH   writes the source of that project to PATH and exits
//   --percent=P                        fills every table to P % of its capacity (default 100)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "capacity_share.h"
#include "gen/generate.h"
#include "model/defaults.h"
#include "model/kinds.h"
#include "project/paths.h"

namespace {

using namespace brv;

using bench::share;

// Creates count objects of kind k and places the i-th at ((i * 37) % 5000 - 2500, (i * 53) % 5000
// - 2500), which always lies within -2500..2499; for example, i = 3 gives (-2389, -2341). Each
// object is then looked up by the index that CreateObject returned.
void fillKind(Scenery& s, Kind k, int count) {
    for (int i = 0; i < count; ++i) {
        const int n = CreateObject(s, k, (i * 37) % 5000 - 2500, (i * 53) % 5000 - 2500);
        Object& o = s.object(k, n);
        const KindInfo& info = kindInfo(k);
        if (info.hasPoints) {
            for (int p = 1; p <= kMaxPoints; ++p) {
                // Points are numbered from 1, and their coordinates depend on the object index n,
                // so no two objects share an outline; for example, n = 1 and p = 1 give x = 100 +
                // 7 - 40 = 67 and y = -50 - 3 + 25 = -28.
                o.point(p).x = n * 100 + p * 7 - (p % 2) * 40;
                o.point(p).y = -n * 50 - p * 3 + (p % 3) * 25;
                // Only Polygone objects get a taxi flag, and then only on every third point.
                o.point(p).taxi = (k == Kind::Polygone && p % 3 == 0) ? 1 : 0;
            }
            // Stores kMaxPoints in the kind's maxRow value, so every point written above is
            // counted.
            o.value(info.maxRow) = Cell(kMaxPoints);
        }
    }
}

// Writes the cells into row from column 1 onward, in list order, and leaves later columns as they
// were.
void set(Object& o, int row, std::initializer_list<Cell> cells) {
    int c = 1;
    for (const Cell& v : cells) o.cell(row, c++) = v;
}

// FillDefaults runs after all objects and records exist, and each set call after it overwrites
// whatever it gave those cells.
Scenery fullProject() {
    Scenery s;
    ClearModel(s, Language::English);
    // At P percent each count becomes max(1, count * P / 100); for example --percent=50 gives
    // share(200) = 100 and share(25) = 12, and --percent=1 gives share(20) = 1, because the
    // integer result 0 is raised to 1.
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
    s.setExists(Record::Dyn2, true);
    s.setExists(Record::Inclure, true);
    FillDefaults(s, Language::English);

    Object& scene = s.record(Record::Scene);
    set(scene, 2, {Cell(1200.0), Cell("FT")});
    set(scene, 6, {Cell(4000.0), Cell("M"), Cell(3000.0), Cell("M"), Cell("15")});
    // The loop is bounded by the number of runways that really exist rather than by share(20), so
    // it covers every runway at any percent.
    for (int i = 1; i <= s.count(Kind::Piste); ++i) {
        Object& r = s.object(Kind::Piste, i);
        set(r, 5, {Cell(static_cast<double>(i * 17 % 360))});
        set(r, 6, {Cell(std::to_string(i % 36 + 1)), Cell("L")});
        set(r, 7, {Cell("1111111"), Cell(7.0)});
        set(r, 9, {Cell("3"), Cell(150.0), Cell("M"), Cell(60.0), Cell("M")});
        set(r, 10, {Cell("1"), Cell(100.0), Cell("FT")});
        set(r, 11, {Cell("OUI"), Cell("ALSF-2"), Cell("2")});
        set(r, 12, {Cell("OUI"), Cell("MALSR"), Cell("0")});
        set(r, 13, {Cell("2"), Cell("B"), Cell(3.0), Cell("D")});
        set(r, 14, {Cell("3"), Cell("B"), Cell(2.5), Cell("D")});
        set(r, 15, {Cell(110.3), Cell("MHZ"), Cell(3.0), Cell("D"), Cell("IBVK"), Cell("Runway ILS"), Cell("NODME")});
        set(r, 16, {Cell(109.9), Cell("MHZ"), Cell(3.0), Cell("D"), Cell("IBVW"), Cell("Other end")});
        // Rows 31 to 36 get 1.0 + m % 3 kilometres; for example, m = 31 gives 2.0, m = 32 gives
        // 3.0 and m = 33 gives 1.0.
        for (int m = 31; m <= 36; ++m) set(r, m, {Cell(1.0 + m % 3), Cell("KM")});
        for (int m = 38; m <= 41; ++m) set(r, m, {Cell("1"), Cell(3.0)});
    }
    for (int i = 1; i <= s.count(Kind::Atis); ++i)
        set(s.object(Kind::Atis, i), 8, {Cell("Information_alpha,_wind_(calm),_runway_09_in_use")});
    for (int i = 1; i <= s.count(Kind::Vor); ++i) set(s.object(Kind::Vor, i), 8, {Cell("VOR"), Cell("Some VOR")});
    for (int i = 1; i <= s.count(Kind::Ndb); ++i) set(s.object(Kind::Ndb, i), 7, {Cell("NB"), Cell("Some NDB")});
    set(s.record(Record::Dyn2), 1, {Cell("CESSNA")});
    set(s.record(Record::Dyn2), 2, {Cell("05"), Cell("0F"), Cell("0F"), Cell("05"), Cell("0F")});
    set(s.record(Record::Inclure), 1, {Cell("extra.mrv")});
    // Fills the include list to kMaxIncludes entries, and row 3 of Inclure then records that same
    // count, so the list and its count agree.
    for (int i = 0; i < kMaxIncludes; ++i) s.includes().push_back({Cell("lamp" + std::to_string(i) + ".api"), Cell("a1   05   ")});
    set(s.record(Record::Inclure), 3, {Cell(static_cast<double>(kMaxIncludes))});
    return s;
}

// Every caller gets fixed paths and fixed date strings, so the generator receives the same options
// on each run.
GenerateOptions options() {
    GenerateOptions o;
    o.projectPath = "/tmp/full.brv";
    o.appDir = "/opt/brenvik";
    o.date = {"Saturday, December 12, 2026", "12/12/2026", "10:04:05 PM"};
    return o;
}

// Builds the project once, outside the timed loop, and gives each iteration a fresh SourceWriter.
// Bytes processed is the iteration count times the size of the last output, because every
// iteration produces the same text.
void BM_GenerateSourceText(benchmark::State& state) {
    Scenery s = fullProject();
    const GenerateOptions o = options();
    std::size_t bytes = 0;
    for (auto _ : state) {
        SourceWriter out;
        const GenerateResult r = GenerateSourceText(s, o, out);
        if (!r.ok()) state.SkipWithError(r.message.c_str());
        bytes = out.bytes().size();
        // Keeps the generated bytes observable, so the generation is not optimised away.
        benchmark::DoNotOptimize(out.bytes().data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_GenerateSourceText)->Unit(benchmark::kMillisecond);

void BM_GenerateSourceFile(benchmark::State& state) {
    Scenery s = fullProject();
    // The folder name carries the process id, so two runs at once write to different folders; the
    // folder is removed after the loop.
    const std::string dir = std::filesystem::temp_directory_path() / ("brvgenbench" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    GenerateOptions o = options();
    o.projectPath = dir + "/full.brv";
    for (auto _ : state) {
        // Unlike the text benchmark, each iteration also writes the file, so disk output is part
        // of the timing.
        const GenerateResult r = GenerateSource(s, o);
        if (!r.ok()) state.SkipWithError(r.message.c_str());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GenerateSourceFile)->Unit(benchmark::kMillisecond);

}  // namespace

// Strips --percent first, so it applies both to --write-file and to the benchmarks; an invalid
// value exits with status 2.
int main(int argc, char** argv) {
    // --percent=P is ours; the rest goes to the benchmark library.
    if (!bench::takePercentOption(argc, argv)) return 2;
    for (int i = 1; i < argc; ++i) {
        // The first --write-file argument found makes the program write that file and exit,
        // without running any benchmark. It returns 1 if generation or writing fails.
        if (std::strncmp(argv[i], "--write-file=", 13) == 0) {
            Scenery s = fullProject();
            SourceWriter out;
            const GenerateResult r = GenerateSourceText(s, options(), out);
            if (!r.ok()) {
                std::fprintf(stderr, "%s\n", r.message.c_str());
                return 1;
            }
            std::string error;
            if (!WriteFileAtomic(argv[i] + 13, out.bytes(), &error)) {
                std::fprintf(stderr, "cannot write %s: %s\n", argv[i] + 13, error.c_str());
                return 1;
            }
            // lineCount and bytes come from the same writer whose bytes were written to the file.
            std::printf("source file: %zu lines, %zu bytes\n", out.lineCount(), out.bytes().size());
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    // Any flag that neither --percent nor the benchmark library recognises ends the program with
    // status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
