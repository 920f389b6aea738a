// Writes a BGL file of about the given size with every section the linker
// supports: zelkor_mkbgl OUTPUT NUMBER [BYTES]. NUMBER varies the keys and
// record contents, so that several files make a realistic merge.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bgl_writer.h"

using namespace bgltest;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: zelkor_mkbgl OUTPUT NUMBER [BYTES]\n");
        return 2;
    }
    // NUMBER seeds the generator and supplies the fill byte; text that is not a number parses as
    // 0.
    const unsigned number = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const std::size_t target = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1000000;
    // Mixing NUMBER into the seed gives each NUMBER its own sequence of bounds, keys and
    // frequencies, the same on every run.
    std::uint32_t state = 2463534242u ^ (number * 2654435761u);
    // A 32-bit xorshift step (shifts 13, 17, 5), reduced modulo range, so each draw lies in 0 to
    // range - 1.
    auto next = [&state](std::uint32_t range) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state % range;
    };
    // Only the low byte of NUMBER is kept; 258, for example, fills with 2.
    const auto fill = static_cast<std::uint8_t>(number);

    Bgl b;
    b.format = 4;
    b.north = static_cast<std::int32_t>(next(100000));
    // North and east are drawn as 0 to 99 999, while south and west are the negatives of such
    // draws.
    b.south = -static_cast<std::int32_t>(next(100000));
    b.east = static_cast<std::int32_t>(next(100000));
    b.west = -static_cast<std::int32_t>(next(100000));
    b.text = "generated input " + std::to_string(number) + "\n";
    b.vor = true;
    b.freqLow = static_cast<std::int16_t>(next(20));
    // freqLow lands in 0..19 and freqHigh in 180..199, so the span below always holds at least 161
    // values.
    b.freqHigh = static_cast<std::int16_t>(180 + next(20));

    // Fifty entries per section, so that a hundred such files stay within
    // the linker's 6000 entries per section; each entry's list repeats its
    // records to reach the size asked for (one set is about 1.5 kB).
    const std::size_t rounds = 50;
    // With the default 1 000 000 bytes: 1 000 000 / 75 000 = 13 repeats; any target under 75 000
    // still gives 1.
    const std::size_t repeats = std::max<std::size_t>(1, target / (rounds * 1500));
    auto repeated = [repeats](std::vector<Bytes> set) {
        std::vector<Bytes> all;
        for (std::size_t r = 0; r < repeats; ++r) all.insert(all.end(), set.begin(), set.end());
        return all;
    };
    for (std::size_t i = 0; i < rounds; ++i) {
        auto key = [&]() { return static_cast<std::int16_t>(next(2000)); };
        // The frequency is drawn from freqLow to freqHigh inclusive, hence the + 1 on the range.
        const int freq = b.freqLow + static_cast<int>(next(static_cast<std::uint32_t>(b.freqHigh - b.freqLow + 1)));
        auto& list = b.freqs[freq];
        // A list holds at most eight entries; a draw that lands on a full list adds no VOR entry,
        // so the VOR count can fall short of fifty.
        if (list.size() < 8) {
            Entry v;
            v.key1 = key();
            v.key2 = static_cast<std::int16_t>(v.key1 + 50);
            v.records = repeated({vorRec(4, fill), vorRec(20, fill), vorRec(5, fill)});
            list.push_back(v);
        }
        // Tile entries cycle through sections 1 to 6: i = 0 goes to 1, i = 5 to 6, i = 6 back to
        // 1.
        const int tiles = 1 + static_cast<int>(i % 6);
        Entry t;
        t.key1 = key();
        t.records = repeated({tileRec4(fill), tileRec5(0, 9, fill), tileRec4(fill)});
        b.sections[tiles].push_back(t);

        Entry s9;
        s9.key1 = key();
        s9.key2 = key();
        s9.records = repeated({staticRec(5, 40, 300, fill), staticRec(8, 60, 200, fill), staticRec(11, 80, 120, fill)});
        b.sections[9].push_back(s9);

        // Menu entries come only when i divides by 4: i = 0, 4, ..., 48, thirteen in all; the
        // third extra byte is the digit of i mod 10.
        if (i % 4 == 0) {
            Entry menu;
            menu.extra = {'A', 'P', static_cast<std::uint8_t>('0' + i % 10), fill};
            menu.records = repeated({menuRec(40, fill)});
            b.sections[11].push_back(menu);
        }
        Entry atis;
        atis.key1 = key();
        atis.key2 = key();
        atis.records = repeated({atisRec(80, fill)});
        b.sections[13].push_back(atis);

        Entry ndb;
        ndb.key1 = key();
        ndb.key2 = key();
        ndb.records = repeated({ndbRec(fill), ndbRec(fill)});
        b.sections[14].push_back(ndb);

        Entry dyn;
        dyn.key1 = key();
        dyn.key2 = key();
        dyn.records = repeated({dynRec(300, fill)});
        b.sections[15].push_back(dyn);

        Entry misc;
        misc.key1 = key();
        misc.key2 = key();
        misc.records = repeated({miscRec(4, 40, fill), miscRec(62, 100, fill), miscRec(101, 60, fill)});
        b.sections[16].push_back(misc);

        Entry s19;
        // One record per entry and not repeated, so section 19 does not grow with BYTES.
        s19.records = {s19Rec(fill)};
        b.sections[19].push_back(s19);
    }

    const Bytes bytes = b.build();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream state after the write also covers a file that could not be opened.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
