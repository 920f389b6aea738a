// The zelkor program, run as a process on BGL files built by the test
// writer: console lines, exit codes and the output walked record by record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bgl_writer.h"
#include "checkvalue.h"
#include "program.h"
#include "run_process.h"
#include "storage.h"

namespace fs = std::filesystem;
using namespace bgltest;

namespace {

// The banner that opens the console output and, unless the flags leave it out, the output's text
// area; its size fixes where -C text begins.
const std::string kBanner = " Scenery Linker   vers. 2.11   \n";
// The ten bytes that open the marker block written before the output's second section; tests find
// the block by searching for them.
const Bytes kSignature = {0xB4, 0x8A, 0x98, 0x96, 0x9E, 0xA4, 0x64, 0x5C, 0x62, 0x62};
// The last console text of a run that finished but found errors, bell included; tests compare the
// output's tail with it.
const std::string kErrors = "Link errors detected\a\n";

// Splits on '\n' only, so a '\r' stays in the line; a final unterminated line is kept, but a
// trailing '\n' adds no empty line. Example: "a\nb" and "a\nb\n" both give {"a", "b"}.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Whole-line match, so a prefix or trailing blanks do not count.
bool hasLine(const ProcessResult& r, const std::string& line)
{
    const auto lines = linesOf(r.out);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Gives each test its own empty directory, which is also the working directory of every run, so
// the bare file names in the tests resolve there.
class Zelkor : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // A '/' would add a subdirectory level to the path, so it is replaced.
        std::replace(name.begin(), name.end(), '/', '_');
        // The random suffix keeps two runs of the same test from sharing a directory.
        dir_ = fs::temp_directory_path() / ("zelkor_test_" + name + "_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code form keeps a failed delete from throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }

    void put(const std::string& name, const Bytes& bytes)
    {
        std::ofstream f(dir_ / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void put(const std::string& name, const Bgl& bgl) { put(name, bgl.build()); }
    void putText(const std::string& name, const std::string& text) { put(name, Bytes(text.begin(), text.end())); }
    Bytes get(const std::string& name)
    {
        // A missing file yields an empty result, since the failed stream gives no characters.
        std::ifstream f(dir_ / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) { return fs::exists(dir_ / name); }

    // env, when given, is the text of the variable the linker reads items from; fileSizeLimit goes
    // to runProgram unchanged.
    ProcessResult run(const std::vector<std::string>& args, const std::optional<std::string>& env = std::nullopt,
                      long fileSizeLimit = 0)
    {
        return runProgram(ZELKOR_PROGRAM, args, dir_.string(), env, fileSizeLimit);
    }

    fs::path dir_;
};

// Leaves extra empty; only section 11 uses it.
Entry entry(std::int16_t key1, std::int16_t key2, std::vector<Bytes> records)
{
    Entry e;
    e.key1 = key1;
    e.key2 = key2;
    e.records = std::move(records);
    return e;
}

// One input with every supported section; `n` tells its records apart.
Bgl fullInput(std::uint8_t n)
{
    Bgl b;
    // Each bound moves outward as n grows, so merging inputs 1 to 3 must give north 1003 and south
    // -1003.
    b.north = 1000 + n;
    b.south = -1000 - n;
    b.east = 2000 + n;
    b.west = -2000 - n;
    b.vor = true;
    b.freqLow = 10;
    b.freqHigh = 30;
    // Frequency 10 + n belongs to this input alone, while frequency 20 below is shared by all, so
    // a merge gathers one entry per input there.
    b.freqs[10 + n] = {entry(static_cast<std::int16_t>(n), 50, {vorRec(4, n), vorRec(20, n), vorRec(5, n)})};
    b.freqs[20] = {entry(static_cast<std::int16_t>(10 * n), static_cast<std::int16_t>(100 + n), {vorRec(5, n)})};
    // Two entries per tile section, with key1 unique per section and input, so entry order stays
    // visible in the merged output.
    for (int s = 1; s <= 6; ++s)
        b.sections[s] = {entry(static_cast<std::int16_t>(s * 100 + n), 0, {tileRec4(n), tileRec5(3, 5, n)}),
                         entry(static_cast<std::int16_t>(s * 100 + n + 50), 0, {tileRec4(n)})};
    b.sections[9] = {entry(n, static_cast<std::int16_t>(-n), {staticRec(5, 7, 20, n), staticRec(8, 7, 12, n), staticRec(11, 7, 30, n)})};
    Entry menu = entry(0, 0, {menuRec(9, n), menuRec(7, n)});
    // Five bytes after the 7-byte menu head; the last is n, so merged menu entries can be told
    // apart.
    menu.extra = {'M', 'E', 'N', 'U', n};
    b.sections[11] = {menu};
    b.sections[13] = {entry(1, 2, {atisRec(16, n), atisRec(25, n)})};
    b.sections[14] = {entry(3, 4, {ndbRec(n)}), entry(5, 6, {ndbRec(n), ndbRec(n)})};
    b.sections[15] = {entry(7, 8, {dynRec(43, n), dynRec(60, n)})};
    b.sections[16] = {entry(9, 10, {miscRec(4, 2, n), miscRec(5, 9, n), miscRec(6, 3, n), miscRec(7, 4, n),
                                    miscRec(62, 5, n), miscRec(100, 6, n), miscRec(101, 7, n)})};
    // The second entry uses fill n + 100 so both records stay distinguishable once section 19
    // joins them into one list.
    b.sections[19] = {entry(0, 0, {s19Rec(n)}), entry(0, 0, {s19Rec(static_cast<std::uint8_t>(n + 100))})};
    return b;
}

// The smallest input that links: section 14 only, one entry holding one 42-byte record whose fill
// names the input.
Bgl ndbOnly(std::uint8_t fill)
{
    Bgl b;
    b.sections[14] = {entry(1, 1, {ndbRec(fill)})};
    return b;
}

// ------------------------------------------------------------------ the run

TEST_F(Zelkor, NoArgumentPrintsUsageAndEndsWithZero)
{
    const auto r = run({});
    // With no arguments: usage text, exit code 0, and nothing written to the directory.
    EXPECT_EQ(r.exitCode, 0);
    const auto lines = linesOf(r.out);
    ASSERT_FALSE(lines.empty());
    // rfind at position 0 checks a prefix only, so the rest of the first line may vary.
    EXPECT_EQ(lines[0].rfind("ZELKOR vers. 2.11", 0), 0u);
    EXPECT_EQ(r.out.substr(lines[0].size() + 1),
              "\nusage: ZELKOR [-options] output.bgl input1.bgl ... inputx.bgl\n\n  or   ZELKOR  controlfile.ext\n");
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(Zelkor, MissingFilesAreFatalAndKeepTheOldOutput)
{
    putText("out.bgl", "OLD");
    put("a.bgl", ndbOnly(1));
    // missing.bgl comes after a.bgl opened fine; the absent "max entry count" line shows the merge
    // never started, and the old output keeps its three bytes.
    auto r = run({"out.bgl", "a.bgl", "missing.bgl"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(hasLine(r, "cannot open input file: missing.bgl"));
    EXPECT_FALSE(hasLine(r, "max entry count = 1"));
    EXPECT_EQ(get("out.bgl"), Bytes({'O', 'L', 'D'}));

    // A destination inside a directory that does not exist.
    r = run({"nodir/out.bgl", "a.bgl"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(hasLine(r, "cannot open destination file: nodir/out.bgl"));

    fs::create_directory(dir_ / "sub");
    // A directory as destination.
    r = run({"sub", "a.bgl"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(hasLine(r, "cannot open destination file: sub"));
    fs::remove(dir_ / "sub");

    // A single argument is taken as a control file, so a missing one gives the control-file
    // message.
    r = run({"control.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(hasLine(r, "cannot open control file: control.txt"));

    // Only the program's own files are left behind: no temporary output.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.bgl", "out.bgl"}));
}

// A disk that fills while the output is written: the run says so and fails,
// the output there before stays whole and no temporary file is left.
TEST_F(Zelkor, FullDiskKeepsTheOldOutput)
{
    const Bytes old(100, 'O');
    put("a.bgl", fullInput(1));
    put("b.bgl", fullInput(2));
    put("out.bgl", old);
    const auto whole = fs::file_size(dir_ / "a.bgl") + fs::file_size(dir_ / "b.bgl");
    // The size limit is a third of both inputs together, so writing the merge must fail partway
    // through.
    const auto r = run({"out.bgl", "a.bgl", "b.bgl"}, std::nullopt, static_cast<long>(whole / 3));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_TRUE(hasLine(r, "cannot write destination file: out.bgl")) << r.out;
    EXPECT_EQ(get("out.bgl"), old);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.bgl", "b.bgl", "out.bgl"}));
}

TEST_F(Zelkor, OutputThatIsAlsoAnInputIsRefused)
{
    put("a.bgl", ndbOnly(1));
    put("b.bgl", ndbOnly(2));
    const Bytes before = get("a.bgl");
    // The hard link and the symlink reach a.bgl under other names, so refusal has to compare
    // files, not spellings.
    fs::create_hard_link(dir_ / "a.bgl", dir_ / "hard.bgl");
    fs::create_symlink("a.bgl", dir_ / "soft.bgl");
    const std::vector<std::vector<std::string>> cases = {
        {"a.bgl", "b.bgl", "a.bgl"},
        {"a.bgl", "./a.bgl", "b.bgl"},
        {"hard.bgl", "b.bgl", "a.bgl"},
        {"a.bgl", "b.bgl", "soft.bgl"},
        {"new.bgl", "b.bgl", "./new.bgl"},  // named twice before it exists
    };
    // Each case must stop before merging, as the absent "max entry count = 2" shows, and leave
    // a.bgl unchanged.
    for (const auto& args : cases) {
        const auto r = run(args);
        EXPECT_EQ(r.exitCode, 1) << args[0];
        bool refused = false;
        for (const auto& line : linesOf(r.out))
            refused = refused || line.rfind("destination file is also an input file: ", 0) == 0;
        EXPECT_TRUE(refused) << r.out;
        EXPECT_FALSE(hasLine(r, "max entry count = 2")) << r.out;
        EXPECT_EQ(get("a.bgl"), before) << args[0];
    }
    // new.bgl, named twice before it existed, must not be created by the refused run.
    EXPECT_FALSE(exists("new.bgl"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.bgl", "b.bgl", "hard.bgl", "soft.bgl"}));

    // The variable's names count as well.
    const auto r = run({"b.bgl"}, std::string("a.bgl a.bgl"));
    // The variable names a.bgl twice ahead of the command line's word, and the refusal names
    // a.bgl.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(hasLine(r, "destination file is also an input file: a.bgl")) << r.out;
}

TEST_F(Zelkor, ControlFileIsNeverTheOutput)
{
    put("a.bgl", ndbOnly(1));
    for (const std::string output : {"ctl.txt", "./ctl.txt"}) {
        // The control file's first line names itself as output; with either spelling the run stops
        // and ctl.txt keeps its bytes.
        const std::string text = output + "\r\na.bgl\r\n";
        putText("ctl.txt", text);
        const auto r = run({"ctl.txt"});
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_TRUE(hasLine(r, "destination file is the control file: " + output)) << r.out;
        EXPECT_EQ(get("ctl.txt"), Bytes(text.begin(), text.end()));
    }
    // Named by the variable, before the control file's own lines.
    putText("ctl.txt", "a.bgl\r\n");
    // The variable's word comes before the control file's lines, so ctl.txt becomes the
    // destination.
    const auto r = run({"ctl.txt"}, std::string("ctl.txt"));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_TRUE(hasLine(r, "destination file is the control file: ctl.txt")) << r.out;
    EXPECT_EQ(get("ctl.txt"), Bytes({'a', '.', 'b', 'g', 'l', '\r', '\n'}));
}

// ------------------------------------------------------------------ control file as a stream

TEST_F(Zelkor, LargeBinaryControlFileEndsAtItsFirstBadLine)
{
    // 32 MB of noise: its first line names the output, a later one an
    // input that does not exist, and the run ends there without reading on.
    {
        Bytes noise(32u << 20);
        std::uint32_t state = 12345;
        for (auto& b : noise) {
            // A fixed-seed linear congruential step; keeping its top byte gives noise that is
            // identical on every run.
            state = state * 1103515245u + 12345u;
            b = static_cast<std::uint8_t>(state >> 24);
        }
        put("big.bin", noise);
    }  // gone before the child starts, which begins as a copy of this process
    const auto r = run({"big.bin"});
    EXPECT_EQ(r.exitCode, 1);
    bool ended = false;
    for (const auto& line : linesOf(r.out)) ended = ended || line.rfind("cannot open ", 0) == 0;
    EXPECT_TRUE(ended) << r.out.substr(0, 400);
    // Exactly two lines: the run stops at the failed open and reports nothing more.
    EXPECT_EQ(linesOf(r.out).size(), 2u) << r.out.substr(0, 400);  // the banner and that line
    // Only the line being read is held: far less than the file. (Under the
    // address sanitizer its own shadow memory alone is larger than that.)
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(r.maxResidentKb, 16 * 1024);
#endif
    // Only big.bin is left, so no output was created.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"big.bin"});
}

// ------------------------------------------------------------------ temporary output

TEST_F(Zelkor, OutputKeepsItsPermissionsAndLeftoversOfKilledRunsGo)
{
    put("a.bgl", ndbOnly(1));
    putText("out.bgl", "OLD");
    // Mode 0640, which the replaced output must keep.
    fs::permissions(dir_ / "out.bgl", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Temporary files of killed runs: nobody holds them any more.
    for (int i = 0; i < 150; ++i) {
        // Names of the form out.bgl.zl$ plus six letters, the temporary pattern for out.bgl; none
        // holds a lock, so the linker removes them.
        std::string name = "out.bgl.zl$";
        for (int k = 0; k < 6; ++k) name += static_cast<char>('a' + (i + k * 7) % 26);
        putText(name, "partial");
    }
    // One that a running linker still writes: it holds its lock.
    putText("out.bgl.zl$LIVE00", "busy");
    // Opened and locked here, held through the run, and released by the close after run returns.
    const int live = ::open((dir_ / "out.bgl.zl$LIVE00").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // A leftover of another output name, which must stay.
    putText("other.bgl.zl$abcdef", "not ours");

    auto r = run({"out.bgl", "a.bgl"});
    ::close(live);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // One section 14 entry shows out.bgl now holds a.bgl's merge, not "OLD".
    EXPECT_EQ(walk(get("out.bgl")).sections.at(14).size(), 1u);
    EXPECT_EQ(fs::status(dir_ / "out.bgl").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the locked file and the other output's leftover remain; every unlocked out.bgl.zl$ file
    // is gone.
    EXPECT_EQ(names, (std::vector<std::string>{"a.bgl", "other.bgl.zl$abcdef", "out.bgl", "out.bgl.zl$LIVE00"}));

    // A new output gets the usual permissions of a new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    r = run({"new.bgl", "a.bgl"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // umask can be read only by setting it, hence the set and restore above; with umask 022 the
    // expected mode is 0666 & ~022 = 0644.
    EXPECT_EQ(static_cast<mode_t>(fs::status(dir_ / "new.bgl").permissions() & fs::perms::all), 0666 & ~mask);
}

// ------------------------------------------------------------------ header

TEST_F(Zelkor, HeaderMerge)
{
    struct Case {
        std::vector<std::uint16_t> formats;
        std::vector<std::string> options;
        std::uint16_t expected;
    };
    // Expected output format per set of input formats: a lone 5 gives 4, the mixed inputs give 2
    // and 3, and -T7 sets 7.
    const Case cases[] = {
        {{2, 5}, {}, 2},
        {{5}, {}, 4},
        {{3, 4}, {}, 3},
        {{2, 5}, {"-T7"}, 7},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"out.bgl"};
        for (std::size_t i = 0; i < c.formats.size(); ++i) {
            Bgl b = ndbOnly(1);
            b.format = c.formats[i];
            // North 10i and south -10i - 5 move outward with i while east 100 - i shrinks and west
            // 50 + i grows, so the last input sets north and south and the first sets east and
            // west.
            b.north = static_cast<std::int32_t>(10 * i);
            b.south = -static_cast<std::int32_t>(10 * i) - 5;
            b.east = 100 - static_cast<std::int32_t>(i);
            b.west = 50 + static_cast<std::int32_t>(i);
            const std::string name = "in" + std::to_string(i) + ".bgl";
            put(name, b);
            args.push_back(name);
        }
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const Bytes out = get("out.bgl");
        EXPECT_EQ(get16(out, 0), c.expected);
        const auto last = static_cast<std::int32_t>(c.formats.size() - 1);
        EXPECT_EQ(static_cast<std::int32_t>(get32(out, 2)), 10 * last);        // north: largest
        EXPECT_EQ(static_cast<std::int32_t>(get32(out, 6)), -10 * last - 5);   // south: smallest
        EXPECT_EQ(static_cast<std::int32_t>(get32(out, 10)), 100);             // east: largest
        EXPECT_EQ(static_cast<std::int32_t>(get32(out, 14)), 50);              // west: smallest
        // Nothing else of the header is set but the one section offset.
        for (std::size_t at = 18; at < 128; ++at)
            if (at < 78 || at >= 82) {
                EXPECT_EQ(out[at], 0) << at;
            }
    }
}

TEST_F(Zelkor, SingleFileNameGivesHeaderAndTextOnly)
{
    // A control file naming only the output: no inputs at all.
    putText("ctl.txt", "out.bgl\n");
    const auto r = run({"ctl.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Bytes out = get("out.bgl");
    // Just the 128-byte header and the banner: no sections, hence no marker either.
    ASSERT_EQ(out.size(), 128 + kBanner.size());
    EXPECT_EQ(get16(out, 0), 4);
    EXPECT_EQ(std::string(out.begin() + 128, out.end()), kBanner);
    EXPECT_TRUE(hasLine(r, "max entry count = 0"));
}

// ------------------------------------------------------------------ text area and marker

std::size_t find(const Bytes& hay, const Bytes& needle, std::size_t from = 0)
{
    // from must not exceed hay.size(); returns npos when needle is absent.
    auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), needle.begin(), needle.end());
    return it == hay.end() ? std::string::npos : static_cast<std::size_t>(it - hay.begin());
}

TEST_F(Zelkor, MarkerBlockLiesBeforeTheSecondSection)
{
    Bgl a = ndbOnly(1);
    // Adding section 13 gives two sections, so the output gets a marker.
    a.sections[13] = {entry(1, 1, {atisRec(16, 2)})};
    put("a.bgl", a);
    put("b.bgl", ndbOnly(3));

    auto r = run({"out.bgl", "a.bgl", "-Cmy text"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    Bytes out = get("out.bgl");
    // 74 and 78 are the header slots of sections 13 and 14; ATIS comes first.
    const std::uint32_t first = get32(out, 74), second = get32(out, 78);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    // The text area runs from 128 to the first section: banner, then the -C text.
    EXPECT_EQ(std::string(out.begin() + 128, out.begin() + first), kBanner + "my text");
    // The signature starts 12 bytes before the second section, and the block's last two bytes hold
    // the stored check value of the whole text area.
    ASSERT_EQ(find(out, kSignature), second - 12);
    const std::uint16_t check = zelkor::storedCheck(zelkor::checkValue(zelkor::kCheckInit, kBanner + "my text"));
    EXPECT_EQ(get16(out, second - 2), check);

    // One section written: no marker at all.
    r = run({"out.bgl", "b.bgl"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    out = get("out.bgl");
    EXPECT_EQ(find(out, kSignature), std::string::npos);

    // The flags leave out the banner and the marker.
    r = run({"out.bgl", "a.bgl", "-A4003"});
    // -A4003 writes no marker.
    out = get("out.bgl");
    EXPECT_EQ(find(out, kSignature), std::string::npos);
    r = run({"out.bgl", "a.bgl", "-A8003", "-Cx"});
    out = get("out.bgl");
    // -A8003 drops the banner, leaving only the -C text.
    EXPECT_EQ(std::string(out.begin() + 128, out.begin() + get32(out, 74)), "x");
    r = run({"out.bgl", "a.bgl", "-A1", "-Cx"});
    out = get("out.bgl");
    // With -A1 the area holds the banner without the -C text.
    EXPECT_EQ(std::string(out.begin() + 128, out.begin() + get32(out, 74)), kBanner);
}

TEST_F(Zelkor, FirstInputTextIsCarriedWhenItsCheckHolds)
{
    Bgl a = ndbOnly(1);
    a.sections[13] = {entry(1, 1, {atisRec(16, 2)})};
    put("a.bgl", a);
    put("b.bgl", ndbOnly(3));
    // first.bgl carries the text "Hello" and a marker, to be fed back as an input.
    ASSERT_EQ(run({"first.bgl", "a.bgl", "-CHello"}).exitCode, 0);

    // The first merge's output as first input: its text area is printed and
    // carried over, and its marker becomes the trailer of the new marker.
    auto r = run({"second.bgl", "first.bgl", "b.bgl"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The carried text is printed to the console, followed by a newline.
    EXPECT_NE(r.out.find(kBanner + "Hello\n"), std::string::npos);
    Bytes out = get("second.bgl");
    const std::uint32_t atis = get32(out, 74), ndb = get32(out, 78);
    // The new banner, then the carried text: the old banner and "Hello".
    EXPECT_EQ(std::string(out.begin() + 128, out.begin() + atis), kBanner + kBanner + "Hello");
    // The 24 bytes before the NDB section: signature, two '@', signature again, then the stored
    // check of the full new text.
    Bytes marker(out.begin() + ndb - 24, out.begin() + ndb);
    Bytes expected = kSignature;
    expected.push_back('@');
    expected.push_back('@');
    expected.insert(expected.end(), kSignature.begin(), kSignature.end());
    const std::uint16_t check = zelkor::storedCheck(zelkor::checkValue(zelkor::kCheckInit, kBanner + kBanner + "Hello"));
    expected.push_back(static_cast<std::uint8_t>(check));
    expected.push_back(static_cast<std::uint8_t>(check >> 8));
    EXPECT_EQ(marker, expected);

    // A check value with a zero byte still marks the text as checked.
    std::string custom;
    // Looks for a text whose check value has a zero low byte; storedCheck replaces zero bytes with
    // 0xFF, as the library checks show (0x1200 becomes 0x12FF).
    for (int n = 0; custom.empty(); ++n) {
        const std::string t = "text" + std::to_string(n);
        const std::uint16_t v = zelkor::checkValue(zelkor::kCheckInit, kBanner + t);
        if ((v & 0xFF) == 0) custom = t;  // stored as is, it would end the scan early
    }
    ASSERT_EQ(run({"zero.bgl", "a.bgl", "-C" + custom}).exitCode, 0);
    r = run({"second.bgl", "zero.bgl", "b.bgl"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    out = get("second.bgl");
    EXPECT_EQ(std::string(out.begin() + 128, out.begin() + get32(out, 74)), kBanner + kBanner + custom);
    // ... and the whole marker is carried on as the new trailer.
    const std::uint32_t ndbAt = get32(out, 78);
    EXPECT_EQ(Bytes(out.begin() + ndbAt - 24, out.begin() + ndbAt - 14), kSignature);
    EXPECT_EQ(Bytes(out.begin() + ndbAt - 14, out.begin() + ndbAt - 12), Bytes({'@', '@'}));

    // A text changed after the check was written is not carried.
    Bytes first = get("first.bgl");
    // Turns the 'H' of "Hello" into 'J', so the stored check no longer matches and only the new
    // banner is written.
    first[128 + kBanner.size()] = 'J';
    put("first.bgl", first);
    r = run({"second.bgl", "first.bgl", "b.bgl"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    out = get("second.bgl");
    EXPECT_EQ(std::string(out.begin() + 128, out.begin() + get32(out, 74)), kBanner);

    // The text of a file this linker did not write has no marker after it:
    // it is shown, control bytes other than line ends as dots, and carried
    // as it is, whether the file's end or a second section follows.
    Bgl plain = ndbOnly(4);
    // An escape byte, printed as '.', and a final '\n' that is kept as a line end.
    plain.text = "ab\x1b[31mcd\n";
    for (int sections = 1; sections <= 2; ++sections) {
        if (sections == 2) plain.sections[13] = {entry(1, 1, {atisRec(70, 5)})};
        put("plain.bgl", plain);
        r = run({"third.bgl", "plain.bgl"});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_TRUE(hasLine(r, "ab.[31mcd"));
        out = get("third.bgl");
        // With ATIS added the first section is 13 at slot 74, otherwise 14 at slot 78.
        const std::uint32_t first = get32(out, sections == 2 ? 74 : 78);
        EXPECT_EQ(std::string(out.begin() + 128, out.begin() + first), kBanner + plain.text) << sections;
    }

    // With bit 0 of the flags clear the text is neither read nor copied.
    r = run({"second.bgl", "first.bgl", "b.bgl", "-A2"});
    // "Jello" is the changed text of first.bgl; it must not reach the console.
    EXPECT_EQ(r.out.find("Jello"), std::string::npos);
}

// ------------------------------------------------------------------ VOR/ILS

TEST_F(Zelkor, FrequencyTableCoversTheUnionOfRanges)
{
    // a covers frequencies 0..20 and b 10..40, so the output table must cover 0..40.
    Bgl a;
    a.vor = true;
    a.freqLow = 0;
    a.freqHigh = 20;
    a.freqs[0] = {entry(10, 20, {vorRec(4, 1), vorRec(20, 2)})};
    a.freqs[15] = {entry(5, 9, {vorRec(5, 3)})};
    Bgl b;
    b.vor = true;
    b.freqLow = 10;
    b.freqHigh = 40;
    b.freqs[15] = {entry(30, 40, {vorRec(4, 4)})};
    b.freqs[40] = {entry(1, 1, {vorRec(20, 5), vorRec(20, 6)})};
    put("a.bgl", a);
    put("b.bgl", b);

    const auto r = run({"out.bgl", "a.bgl", "b.bgl"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto lines = linesOf(r.out);
    // The last five lines list frequencies 0, 15 and 40 with two records each, shown as 108.00
    // plus 0.05 per index: 0 is 108.00, 15 is 108.75, 40 is 110.00.
    const std::vector<std::string> tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"linking -> VOR and ILS", "  108.00  ->  2", "  108.75  ->  2",
                                              "  110.00  ->  2", "max entry count = 2"}));

    const Bytes out = get("out.bgl");
    EXPECT_EQ(get16(out, 22), 0);
    EXPECT_EQ(get16(out, 24), 40);
    const auto w = walk(out);
    // 41 slots for indexes 0 through 40.
    EXPECT_EQ(w.freqOffsets.size(), 41u);
    ASSERT_EQ(w.freqs.size(), 3u);
    ASSERT_EQ(w.freqs.at(15).size(), 2u);
    EXPECT_EQ(w.freqs.at(15)[0].records, (std::vector<Bytes>{vorRec(5, 3)}));
    EXPECT_EQ(w.freqs.at(15)[1].records, (std::vector<Bytes>{vorRec(4, 4)}));
    EXPECT_EQ(w.freqs.at(15)[1].key1, 30);
    EXPECT_EQ(w.freqs.at(15)[1].key2, 40);

    // A type 20 record holds the section-relative offset of the byte after it.
    const std::uint32_t start = w.starts.at(0);
    for (int freq : {0, 40}) {
        for (const auto& rec : w.freqs.at(freq)[0].records) {
            if (rec[0] != 20) continue;
            const std::uint32_t after = get32(rec, 1);
            // Stepping back 17 bytes from the stored offset must land on this record's type byte,
            // and its last 12 bytes must match what walk read.
            EXPECT_EQ(out.at(start + after - 17), 20);
            EXPECT_EQ(Bytes(out.begin() + start + after - 12, out.begin() + start + after),
                      Bytes(rec.begin() + 5, rec.end()));
        }
    }
}

TEST_F(Zelkor, EqualKeysAreMergedIntoOneList)
{
    Bgl a;
    a.vor = true;
    a.freqLow = a.freqHigh = 5;
    // a holds keys (3, 7) both at frequency 5 and in ATIS.
    a.freqs[5] = {entry(3, 7, {vorRec(4, 1)})};
    a.sections[13] = {entry(3, 7, {atisRec(16, 1)})};
    Bgl b = a;
    // b repeats (3, 7) and adds (2, 7), which differs only in key1.
    b.freqs[5] = {entry(3, 7, {vorRec(5, 2)}), entry(2, 7, {vorRec(4, 3)})};
    b.sections[13] = {entry(3, 7, {atisRec(20, 2)})};
    put("a.bgl", a);
    put("b.bgl", b);

    auto r = run({"out.bgl", "a.bgl", "b.bgl", "-o"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Three records at frequency 5 from both inputs, though only two entries are written.
    EXPECT_TRUE(hasLine(r, "  108.25  ->  3"));
    auto w = walk(get("out.bgl"));
    // The second (3, 7) is merged; (2, 7) starts a list of its own.
    ASSERT_EQ(w.freqs.at(5).size(), 2u);
    EXPECT_EQ(w.freqs.at(5)[0].records, (std::vector<Bytes>{vorRec(4, 1), vorRec(5, 2)}));
    EXPECT_EQ(w.freqs.at(5)[1].key1, 2);
    EXPECT_EQ(w.freqs.at(5)[1].records, (std::vector<Bytes>{vorRec(4, 3)}));
    ASSERT_EQ(w.sections.at(13).size(), 1u);
    EXPECT_EQ(w.sections.at(13)[0].records, (std::vector<Bytes>{atisRec(16, 1), atisRec(20, 2)}));

    // An entry whose keys lie outside every band is still kept when it is
    // the first: it has no list before it to continue.
    Bgl c;
    c.vor = true;
    c.freqLow = c.freqHigh = 2;
    // Two entries with equal keys: the second is merged into the first.
    c.freqs[2] = {entry(32767, -1, {vorRec(4, 9)}), entry(32767, -1, {vorRec(5, 9)})};
    put("c.bgl", c);
    r = run({"out.bgl", "c.bgl"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    w = walk(get("out.bgl"));
    ASSERT_EQ(w.freqs.at(2).size(), 1u);
    EXPECT_EQ(w.freqs.at(2)[0].records, (std::vector<Bytes>{vorRec(4, 9), vorRec(5, 9)}));

    // Without -O the sections keep every entry.
    r = run({"out.bgl", "a.bgl", "b.bgl"});
    // Without -o the equal keys stay separate entries.
    w = walk(get("out.bgl"));
    EXPECT_EQ(w.sections.at(13).size(), 2u);
    EXPECT_EQ(w.freqs.at(5).size(), 2u);
}

TEST_F(Zelkor, DamagedFrequencyTablesAreReported)
{
    struct Case {
        const char* name;
        Bgl bad;
    };
    // The base case: range 0..2 with one index at frequency 1, whose bytes the damaged cases
    // reuse.
    Bgl inverted;
    inverted.vor = true;
    inverted.freqLow = 0;
    inverted.freqHigh = 2;
    inverted.freqs[1] = {entry(1, 1, {vorRec(4, 9)})};
    Bytes table = inverted.build();
    Bgl unknownType = inverted;
    // A record of type 77 between two good ones.
    unknownType.freqs[1] = {entry(1, 1, {vorRec(4, 9), filled(10, 77, 9), vorRec(4, 9)})};

    Bgl good;
    good.vor = true;
    good.freqLow = good.freqHigh = 1;
    good.freqs[1] = {entry(5, 5, {vorRec(5, 1)})};
    good.sections[14] = {entry(1, 1, {ndbRec(1)})};
    put("good.bgl", good);

    // Frequency range inverted; table past the end of the file; an unknown
    // station record type.
    Bytes inv = table;
    // Low 3 and high 1: the range is inverted.
    put16(inv, 22, 3);
    put16(inv, 24, 1);
    Bytes past = table;
    // High 30000 makes the table run far past the end of the file.
    put16(past, 24, 30000);
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"inverted", inv}, {"past end", past}, {"unknown type", unknownType.build()}};
    for (const auto& [name, bytes] : cases) {
        put("bad.bgl", bytes);
        const auto r = run({"out.bgl", "bad.bgl", "good.bgl"});
        EXPECT_EQ(r.exitCode, 1) << name;
        // Input 1 is bad.bgl; the run goes on, so the output still gets good.bgl's frequency 1
        // record and NDB section.
        EXPECT_TRUE(hasLine(r, "error in freq tab of input file 1")) << name << "\n" << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - kErrors.size()), kErrors) << name;
        const auto w = walk(get("out.bgl"));
        ASSERT_EQ(w.freqs.count(1), 1u) << name;
        EXPECT_EQ(w.freqs.at(1).back().records, (std::vector<Bytes>{vorRec(5, 1)})) << name;
        EXPECT_EQ(w.sections.at(14).size(), 1u) << name;
    }
}

// ------------------------------------------------------------------ other sections

TEST_F(Zelkor, SeveralInputsMergedRecordByRecord)
{
    // Three copies of the full input, told apart by their fill bytes.
    const std::vector<Bgl> inputs = {fullInput(1), fullInput(2), fullInput(3)};
    std::vector<std::string> args{"out.bgl"};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        put("in" + std::to_string(i) + ".bgl", inputs[i]);
        args.push_back("in" + std::to_string(i) + ".bgl");
    }
    const auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (const char* name : {"VOR and ILS", "Synth 1 tiles", "Synth 6 tiles", "Sect. 9 static visual", "Airport menu",
                             "ATIS", "NDB", "Dynamic scenery", "Markers, LandMe, etc.", "Section 19"})
        EXPECT_TRUE(hasLine(r, std::string("linking -> ") + name)) << name;
    // Six is the most entries in one section: two per input in sections 1 to 6 and 14.
    EXPECT_TRUE(hasLine(r, "max entry count = 6"));

    const Bytes out = get("out.bgl");
    const auto w = walk(out);
    EXPECT_EQ(static_cast<std::int32_t>(get32(out, 2)), 1003);
    EXPECT_EQ(static_cast<std::int32_t>(get32(out, 6)), -1003);

    // Sections are written in table order, each behind the one before.
    std::uint32_t previous = 0;
    // std::map iterates by section number, so this checks that starts grow with section number.
    for (const auto& [s, start] : w.starts) {
        EXPECT_GT(start, previous) << s;
        previous = start;
    }
    EXPECT_EQ(w.starts.size(), 14u);

    // Every index entry of every input, in input order, with its own records.
    for (const auto& [s, entries] : inputs[0].sections) {
        // Section 19 has no entries to compare; it is checked as one list below.
        if (s == 19) continue;
        std::vector<Entry> expected;
        for (const auto& in : inputs) expected.insert(expected.end(), in.sections.at(s).begin(), in.sections.at(s).end());
        const auto& got = w.sections.at(s);
        ASSERT_EQ(got.size(), expected.size()) << s;
        for (std::size_t j = 0; j < got.size(); ++j) {
            EXPECT_EQ(got[j].records, expected[j].records) << s << " entry " << j;
            if (s == 11) {
                // Menu entries have no keys: the bytes after the 7-byte head must equal extra.
                EXPECT_EQ(Bytes(got[j].raw.begin() + 7, got[j].raw.end()), expected[j].extra);
            } else {
                EXPECT_EQ(got[j].key1, expected[j].key1) << s;
                // Tile entries hold key1 only.
                if (s > 6) {
                    EXPECT_EQ(got[j].key2, expected[j].key2) << s;
                }
            }
        }
    }
    // Section 19: each record once, one list.
    std::vector<Bytes> records19;
    for (const auto& in : inputs)
        for (const auto& e : in.sections.at(19)) records19.insert(records19.end(), e.records.begin(), e.records.end());
    EXPECT_EQ(w.sections.at(19).at(0).records, records19);

    // VOR/ILS: frequency 20 gathers one entry per input; 11, 12, 13 one each.
    EXPECT_EQ(get16(out, 22), 10);
    EXPECT_EQ(get16(out, 24), 30);
    // One frequency 20 entry per input in input order; each 10 + n frequency keeps its single
    // three-record entry.
    ASSERT_EQ(w.freqs.at(20).size(), 3u);
    for (std::uint8_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(w.freqs.at(20)[n - 1].records, (std::vector<Bytes>{vorRec(5, n)}));
        ASSERT_EQ(w.freqs.at(10 + n).size(), 1u);
        ASSERT_EQ(w.freqs.at(10 + n)[0].records.size(), 3u);
        EXPECT_EQ(w.freqs.at(10 + n)[0].records[2], vorRec(5, n));
    }
}

TEST_F(Zelkor, SortModes)
{
    Bgl a;
    // Section 9 keys spread over two inputs so sorting has to interleave them.
    a.sections[9] = {entry(5, 1, {staticRec(5, 0, 12, 1)}), entry(2, 3, {staticRec(5, 0, 12, 2)}),
                     entry(9, 3, {staticRec(5, 0, 12, 3)})};
    a.sections[1] = {entry(9, 0, {tileRec4(1)}), entry(1, 0, {tileRec4(2)})};
    Bgl b;
    b.sections[9] = {entry(2, 8, {staticRec(5, 0, 12, 4)}), entry(5, 3, {staticRec(5, 0, 12, 5)})};
    put("a.bgl", a);
    put("b.bgl", b);
    struct Case {
        std::vector<std::string> options;
        std::vector<std::pair<int, int>> keys;
    };
    // Expected key order: no option keeps input order; -S and -s- sort by key2 descending, then
    // key1 ascending; -s+ by key1 ascending, then key2 descending.
    const Case cases[] = {
        {{}, {{5, 1}, {2, 3}, {9, 3}, {2, 8}, {5, 3}}},
        {{"-S"}, {{2, 8}, {2, 3}, {5, 3}, {9, 3}, {5, 1}}},
        {{"-s-"}, {{2, 8}, {2, 3}, {5, 3}, {9, 3}, {5, 1}}},
        {{"-s+"}, {{2, 8}, {2, 3}, {5, 3}, {5, 1}, {9, 3}}},
    };
    for (const auto& c : cases) {
        // Options may follow the file names.
        std::vector<std::string> args{"out.bgl", "a.bgl", "b.bgl"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const auto w = walk(get("out.bgl"));
        std::vector<std::pair<int, int>> keys;
        for (const auto& e : w.sections.at(9)) {
            keys.emplace_back(e.key1, e.key2);
            // Each entry still leads to its own record.
            ASSERT_EQ(e.records.size(), 1u);
        }
        EXPECT_EQ(keys, c.keys);
        // The synthetic tile sections are never sorted.
        EXPECT_EQ(w.sections.at(1)[0].key1, 9);
    }
}

TEST_F(Zelkor, RangeLimitsOfStaticVisualRecords)
{
    Bgl a;
    // Type 5, 8 and 11 records at range 200, and a type 5 record at 20.
    a.sections[9] = {entry(1, 1, {staticRec(5, 200, 12, 1), staticRec(8, 200, 12, 1), staticRec(11, 200, 12, 1),
                                  staticRec(5, 20, 12, 1)})};
    put("a.bgl", a);
    // The checks below show -R5100 limits type 5 to 100 and lowercase -rb50 limits type 11,
    // written b, to 50.
    auto r = run({"out.bgl", "a.bgl", "-R5100", "-rb50"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto records = walk(get("out.bgl")).sections.at(9)[0].records;
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0][9], 100);
    EXPECT_EQ(records[1][9], 200);  // no limit for type 8
    EXPECT_EQ(records[2][9], 50);
    EXPECT_EQ(records[3][9], 20);   // already below its limit

    // -R830 limits type 8 to 30; -Rx5 is item 4 after out.bgl, a.bgl and -R830, and the output is
    // still written with the valid limit.
    r = run({"out.bgl", "a.bgl", "-R830", "-Rx5"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(hasLine(r, "Error in control file line 4"));
    records = walk(get("out.bgl")).sections.at(9)[0].records;
    EXPECT_EQ(records[1][9], 30);
}

TEST_F(Zelkor, SectionMask)
{
    put("a.bgl", fullInput(1));
    // 0x4001 sets bits 0 and 14, so only sections 0 and 14 are written; -M may stand between
    // output and inputs.
    const auto r = run({"out.bgl", "-M0x4001", "a.bgl"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto w = walk(get("out.bgl"));
    std::vector<int> written;
    for (const auto& [s, start] : w.starts) written.push_back(s);
    EXPECT_EQ(written, (std::vector<int>{0, 14}));
    // A masked-out section is not even linked.
    EXPECT_FALSE(hasLine(r, "linking -> ATIS"));
}

TEST_F(Zelkor, AirportMenuEntriesAndChaining)
{
    put("a.bgl", fullInput(1));
    put("b.bgl", fullInput(2));
    // Without -E each input's menu entry stays separate; 12 bytes are the 7-byte head plus five
    // bytes of extra.
    auto r = run({"out.bgl", "-m800", "a.bgl", "b.bgl"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto w = walk(get("out.bgl"));
    ASSERT_EQ(w.sections.at(11).size(), 2u);
    EXPECT_EQ(w.sections.at(11)[1].raw.size(), 12u);
    EXPECT_EQ(w.sections.at(11)[1].records, (std::vector<Bytes>{menuRec(9, 2), menuRec(7, 2)}));

    // -E joins both lists into one entry that keeps the first input's extra, whose first byte is
    // 'M'.
    r = run({"out.bgl", "-m800", "a.bgl", "b.bgl", "-E"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    w = walk(get("out.bgl"));
    ASSERT_EQ(w.sections.at(11).size(), 1u);
    EXPECT_EQ(w.sections.at(11)[0].raw[7], 'M');
    EXPECT_EQ(w.sections.at(11)[0].records,
              (std::vector<Bytes>{menuRec(9, 1), menuRec(7, 1), menuRec(9, 2), menuRec(7, 2)}));
}

TEST_F(Zelkor, UnsupportedSectionsAndEntries)
{
    Bgl a = ndbOnly(1);
    // Section 7 has no layout the linker supports.
    a.raw[7] = {1, 2, 3, 0};
    put("a.bgl", a);
    Bgl b;
    b.raw[19] = s19Rec(5);
    // A type 21 record after a valid section 19 record, then the terminator.
    Bytes type21 = filled(19, 21, 0);
    b.raw[19].insert(b.raw[19].end(), type21.begin(), type21.end());
    b.raw[19].push_back(0);
    put("b.bgl", b);

    const auto r = run({"out.bgl", "a.bgl", "b.bgl"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(hasLine(r, "Input file \"a.bgl\"  Section 7 not supported"));
    EXPECT_TRUE(hasLine(r, "not supported entry in section 19"));
    EXPECT_EQ(r.out.substr(r.out.size() - kErrors.size()), kErrors);
    const Bytes out = get("out.bgl");
    // Slot 50 belongs to section 7 and stays 0.
    EXPECT_EQ(get32(out, 50), 0u);
    const auto w = walk(out);
    // Only the valid type 3 record is kept.
    EXPECT_EQ(w.sections.at(19)[0].records, (std::vector<Bytes>{s19Rec(5)}));
    EXPECT_EQ(w.sections.at(14).size(), 1u);
}

TEST_F(Zelkor, SectionWithoutEntriesIsLeftOut)
{
    Bgl a = ndbOnly(1);
    // An index holding only its terminator.
    a.raw[13] = {0};
    put("a.bgl", a);
    const auto r = run({"out.bgl", "a.bgl"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(hasLine(r, "linking -> ATIS"));
    // ATIS is linked but, with no entries, its slot stays 0.
    EXPECT_EQ(get32(get("out.bgl"), 74), 0u);
}

TEST_F(Zelkor, UnknownRecordTypeIsKeptAndReported)
{
    Bgl a;
    // A single byte 0x63, a type section 13 does not know.
    a.sections[13] = {entry(1, 1, {atisRec(16, 1), Bytes{0x63}, atisRec(16, 2)})};
    put("a.bgl", a);
    const auto r = run({"out.bgl", "a.bgl"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(hasLine(r, "fatal error s13"));
    const Bytes out = get("out.bgl");
    const std::uint32_t start = get32(out, 74);
    // Byte 5 of the first 9-byte index entry holds its list offset, read by hand because walk
    // would throw on the unknown type.
    const std::uint32_t data = get32(out, start + 5);
    Bytes list(out.begin() + start + data, out.end());
    Bytes expected = atisRec(16, 1);
    expected.push_back(0x63);
    const Bytes second = atisRec(16, 2);
    expected.insert(expected.end(), second.begin(), second.end());
    expected.push_back(0);
    // ATIS is the last section, so its list runs to the end of the file: records copied unchanged,
    // the unknown byte included, then the 0.
    EXPECT_EQ(list, expected);
}

TEST_F(Zelkor, WorkingBufferLimitsTileLists)
{
    // Twelve 7005-byte tile records: the eleventh still fits in the 80000
    // bytes, the twelfth does not. Static visual lists are written out as
    // they grow, so the same amount passes there.
    Bgl a;
    // tileRec5(0, 999) is 5 + 7 × 1000 = 7005 bytes; 11 make 77055, 12 make 84060.
    std::vector<Bytes> tiles(12, tileRec5(0, 999, 1));
    a.sections[2] = {entry(1, 0, tiles)};
    std::vector<Bytes> statics(12, staticRec(5, 0, 7005, 1));
    a.sections[9] = {entry(1, 1, statics)};
    put("a.bgl", a);
    const auto r = run({"out.bgl", "a.bgl"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(hasLine(r, "buffer overflow sy"));
    const auto w = walk(get("out.bgl"));
    EXPECT_EQ(w.sections.at(2)[0].records.size(), 11u);
    // All twelve static records are written.
    EXPECT_EQ(w.sections.at(9)[0].records.size(), 12u);
}

TEST_F(Zelkor, EntryTableOverflow)
{
    Bgl a;
    // One entry more than the 6000 the table holds.
    for (int i = 0; i < 6001; ++i) a.sections[14].push_back(entry(static_cast<std::int16_t>(i), 0, {ndbRec(1)}));
    put("a.bgl", a);
    const auto r = run({"out.bgl", "a.bgl"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(hasLine(r, "Entry table overflow 6001"));
    EXPECT_TRUE(hasLine(r, "max entry count = 6000"));
    const auto w = walk(get("out.bgl"));
    ASSERT_EQ(w.sections.at(14).size(), 6000u);
    // Entry 6001, with key 6000, is dropped.
    EXPECT_EQ(w.sections.at(14).back().key1, 5999);
}

TEST_F(Zelkor, DamagedInputsAreReportedAndTheOutputStaysWhole)
{
    Bgl base = ndbOnly(1);
    base.sections[13] = {entry(1, 1, {atisRec(16, 1)})};
    const Bytes good = base.build();
    // ATIS at slot 74 comes before NDB at slot 78.
    const std::uint32_t ndb = get32(good, 78), atis = get32(good, 74);

    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    std::vector<Case> cases;
    {
        Bytes b = good;
        // A section slot pointing far past the end of the file.
        put32(b, 78, 1000000);
        cases.push_back({"section past end", b, "error in index of input file 1 (NDB)"});
    }
    {
        Bytes b = good;
        // Byte 5 of the first NDB index entry is its list offset.
        put32(b, ndb + 5, 1000000);
        cases.push_back({"entry data past end", b, "error in index of input file 1 (NDB)"});
    }
    {
        Bytes b = good;
        // Cut 4 bytes into the first NDB index entry.
        b.resize(ndb + 4);
        cases.push_back({"index past end", b, "error in index of input file 1 (NDB)"});
    }
    {
        Bgl t = base;
        t.sections.erase(14);
        Bytes b = t.build();
        b.pop_back();  // the ATIS list's 0 byte, last in the file
        cases.push_back({"list without end", b, "error in data of input file 1 (ATIS)"});
        Bytes c = t.build();
        c.resize(c.size() - 1);
        // With the terminator dropped the 16-byte ATIS record ends the file, so its length field
        // starts 6 bytes before the end.
        put16(c, c.size() - 6, 500);  // record longer than the file
        cases.push_back({"record past end", c, "error in data of input file 1 (ATIS)"});
        Bytes d = t.build();
        // The terminator stays, so the length field starts 7 bytes before the end; 3 is below the
        // record's 12-byte head.
        put16(d, d.size() - 7, 3);    // length below the record head
        cases.push_back({"record too short", d, "error in data of input file 1 (ATIS)"});
    }
    {
        Bgl m;
        // A misc record whose length byte is 0.
        m.sections[16] = {entry(1, 1, {miscRec(4, 0, 1)})};
        cases.push_back({"zero length", m.build(), "error in data of input file 1 (Markers, LandMe, etc.)"});
        Bgl t;
        // A tile range running from 9 down to 3.
        t.sections[3] = {entry(1, 1, {tileRec5(9, 3, 1)})};
        cases.push_back({"inverted tile range", t.build(), "error in data of input file 1 (Synth 3 tiles)"});
        Bgl d;
        // Length 10 is below the 11 bytes of a dynamic record's fields.
        d.sections[15] = {entry(1, 1, {dynRec(43, 1), dynRec(10, 1)})};
        cases.push_back({"short dynamic record", d.build(), "error in data of input file 1 (Dynamic scenery)"});
    }
    {
        Bytes b = good;
        Bytes menu = {1, 3, 0, 0, 0, 0, 0, 0};  // entry length below 7
        // Slot 66 belongs to section 11; it points at an appended entry of code 1, length 3,
        // offset 0, then the 0 ending the index.
        put32(b, 66, static_cast<std::uint32_t>(b.size()));
        b.insert(b.end(), menu.begin(), menu.end());
        cases.push_back({"menu entry length", b, "error in index of input file 1 (Airport menu)"});
    }
    // 50 bytes, shorter than the 128-byte header.
    cases.push_back({"short file", Bytes(good.begin(), good.begin() + 50), "error in header of input file 1"});
    (void)atis;

    // The second input, whose record must appear whatever was taken from bad.bgl.
    put("good.bgl", ndbOnly(7));
    for (const auto& c : cases) {
        put("bad.bgl", c.bytes);
        const auto r = run({"out.bgl", "bad.bgl", "good.bgl"});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(hasLine(r, c.message)) << c.name << "\n" << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - kErrors.size()), kErrors) << c.name;
        // The output is complete: every list ends and the good input's
        // record is there.
        Walked w;
        // walk throws on any unterminated list, so no throw means every list in the output is
        // whole.
        ASSERT_NO_THROW(w = walk(get("out.bgl"))) << c.name;
        ASSERT_TRUE(w.sections.count(14)) << c.name;
        EXPECT_EQ(w.sections.at(14).back().records, (std::vector<Bytes>{ndbRec(7)})) << c.name;
    }
}

// ------------------------------------------------------------------ control file, environment

TEST_F(Zelkor, ControlFiles)
{
    Bgl a = ndbOnly(1);
    // a holds section 0 and section 14.
    a.vor = true;
    a.freqLow = a.freqHigh = 0;
    a.freqs[0] = {entry(1, 1, {vorRec(4, 1)})};
    put("a.bgl", a);
    put("b.bgl", ndbOnly(2));

    struct Case {
        const char* name;
        std::string text;
        int exitCode;
        std::vector<int> sections;
        const char* line;
    };
    // 127 characters, a full line.
    const std::string longComment = ";" + std::string(126, 'c');
    const Case cases[] = {
        {"crlf", "out.bgl\r\na.bgl\r\nb.bgl\r\n", 0, {0, 14}, nullptr},
        {"comment and indented mask", "; merge\r\nout.bgl\r\n   -m1\r\na.bgl\r\nb.bgl\r\n", 0, {0}, nullptr},
        {"unknown option first", "-q\nout.bgl\na.bgl\n", 1, {0, 14}, "Error in control file line 1"},
        {"unknown option on a crlf line", "out.bgl\r\n-q\r\na.bgl\r\n", 1, {0, 14}, "Error in control file line 2"},
        {"over-long line", "out.bgl\n" + longComment + "-z\na.bgl\n", 1, {0, 14}, "Error in control file line 3"},
        {"tab ends a line", "out.bgl\ta.bgl\n-m4000\n", 0, {14}, nullptr},
    };
    for (const auto& c : cases) {
        // Removed so that a case writing nothing cannot pass on an earlier output.
        fs::remove(dir_ / "out.bgl");
        putText("ctl.txt", c.text);
        const auto r = run({"ctl.txt"});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.out;
        if (c.line) {
            EXPECT_TRUE(hasLine(r, c.line)) << c.name << "\n" << r.out;
        }
        if (c.sections.empty()) continue;
        ASSERT_TRUE(exists("out.bgl")) << c.name;
        std::vector<int> written;
        for (const auto& [s, start] : walk(get("out.bgl")).starts) written.push_back(s);
        EXPECT_EQ(written, c.sections) << c.name;
    }
}

TEST_F(Zelkor, EnvironmentItemsComeFirst)
{
    put("a.bgl", fullInput(1));
    Bgl b = fullInput(2);
    // b's ATIS section is a's, so -o has equal keys to merge.
    b.sections[13] = fullInput(1).sections[13];
    put("b.bgl", b);

    // Blanks and tabs both separate words in the variable.
    auto r = run({"out.bgl", "a.bgl", "b.bgl"}, std::string("-e\t -o"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const Bytes fromEnvironment = get("out.bgl");
    const auto w = walk(fromEnvironment);
    EXPECT_EQ(w.sections.at(11).size(), 1u);   // -e
    EXPECT_EQ(w.sections.at(13).size(), 1u);   // -o: equal keys merged

    r = run({"-e", "-o", "out.bgl", "a.bgl", "b.bgl"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The same bytes as -e and -o given first on the command line.
    EXPECT_EQ(get("out.bgl"), fromEnvironment);

    // A bad word in the variable is reported with its own number.
    r = run({"out.bgl", "a.bgl"}, std::string("-s -k"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(hasLine(r, "Error in control file line 2"));
}

TEST_F(Zelkor, AtMostTwoHundredFiles)
{
    put("in.bgl", ndbOnly(1));
    std::vector<std::string> args{"out.bgl"};
    // 199 copies plus out.bgl make 200 names; the same input may appear many times.
    for (int i = 0; i < 199; ++i) args.push_back("in.bgl");
    args.push_back("extra.bgl");  // the 201st name: refused before it is opened
    const auto r = run(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(hasLine(r, "Too many files, \"extra.bgl\" ignored"));
    EXPECT_FALSE(hasLine(r, "cannot open input file: extra.bgl"));
    EXPECT_TRUE(hasLine(r, "max entry count = 199"));
    EXPECT_EQ(walk(get("out.bgl")).sections.at(14).size(), 199u);
}

// Lists far longer than what the program reads from a disk file at once:
// records of many lengths cross every boundary of its reads, the keyed
// lists are sorted so that the reads jump back and forth in each input, and
// the range limits change records in the middle of long runs. The program
// writes the same bytes as the merge of the same inputs held in memory.
TEST_F(Zelkor, LongListsGiveTheSameBytesFromDiskAsFromMemory)
{
    // Holds the inputs in memory for the in-process zelkor::run below.
    zelkor::MemoryStorage memory;
    // -S sorts the keyed lists, and the limits cap types 5 and 8.
    std::vector<std::string> args{"out.bgl", "-S", "-R5100", "-R830"};
    for (std::uint8_t n = 1; n <= 3; ++n) {
        Bgl b = fullInput(n);
        b.sections[9].clear();
        for (int k = 0; k < 6; ++k) {
            std::vector<Bytes> statics;
            for (int i = 0; i < 150; ++i) {
                // j sets the type by j % 3, the range by (j × 37) % 250 and the length by 12 + (j
                // × 53) % 301, so lengths from 12 to 312 bytes fall across every read boundary.
                const int j = k * 150 + i + n;
                const std::uint8_t type = j % 3 == 0 ? 5 : j % 3 == 1 ? 8 : 11;
                statics.push_back(staticRec(type, static_cast<std::uint8_t>((j * 37) % 250),
                                            static_cast<std::uint16_t>(12 + (j * 53) % 301), n));
            }
            // key1 (k × 7 + n) % 5 and key2 k - n repeat across entries and inputs, so sorting
            // interleaves lists from far-apart places.
            b.sections[9].push_back(entry(static_cast<std::int16_t>((k * 7 + n) % 5), static_cast<std::int16_t>(k - n), statics));
        }
        std::vector<Bytes> tiles;
        // Alternating 10-byte tiles and tile ranges 0..i % 40 of varying size.
        for (int i = 0; i < 300; ++i) tiles.push_back(i % 2 ? tileRec4(n) : tileRec5(0, static_cast<std::uint16_t>(i % 40), n));
        b.sections[3].push_back(entry(static_cast<std::int16_t>(n), 0, tiles));
        const Bytes bytes = b.build();
        ASSERT_GT(bytes.size(), 150000u);  // more than two reads of the program
        const std::string name = "in" + std::to_string(n) + ".bgl";
        put(name, bytes);
        memory.files[name] = bytes;
        args.push_back(name);
    }
    const auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    zelkor::StringConsole console;
    // The same arguments in process, against memory; its output bytes and console text must match
    // the process run's.
    ASSERT_EQ(zelkor::run(args, nullptr, memory, console), 0) << console.text;
    const Bytes disk = get("out.bgl");
    EXPECT_TRUE(disk == memory.files.at("out.bgl"));
    EXPECT_EQ(r.out, console.text);

    const auto w = walk(disk);
    std::size_t statics = 0;
    for (const auto& e : w.sections.at(9)) {
        for (const auto& rec : e.records) {
            ++statics;
            // The limits given: 100 for type 5, 30 for type 8, and none, so 255, for type 11.
            const int limit = rec[0] == 5 ? 100 : rec[0] == 8 ? 30 : 255;
            EXPECT_LE(rec[9], limit);
        }
    }
    // 3 inputs × 6 entries × 150 records: nothing was dropped.
    EXPECT_EQ(statics, 3u * 6 * 150);
}

}  // namespace
