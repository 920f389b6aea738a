// Writes a BGL file of about the given size with every section the linker
// supports: zelkor_mkbgl OUTPUT NUMBER [BYTES]. NUMBER varies the keys and
// record contents, so that several files make a realistic merge.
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
    const unsigned number = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const std::size_t target = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1000000;
    std::uint32_t state = 2463534242u ^ (number * 2654435761u);
    auto next = [&state](std::uint32_t range) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state % range;
    };
    const auto fill = static_cast<std::uint8_t>(number);

    Bgl b;
    b.format = 4;
    b.north = static_cast<std::int32_t>(next(100000));
    b.south = -static_cast<std::int32_t>(next(100000));
    b.east = static_cast<std::int32_t>(next(100000));
    b.west = -static_cast<std::int32_t>(next(100000));
    b.text = "generated input " + std::to_string(number) + "\n";
    b.vor = true;
    b.freqLow = static_cast<std::int16_t>(next(20));
    b.freqHigh = static_cast<std::int16_t>(180 + next(20));

    // One round adds an entry to every section; about 2.4 kB each.
    const std::size_t rounds = target / 2400 + 1;
    for (std::size_t i = 0; i < rounds; ++i) {
        auto key = [&]() { return static_cast<std::int16_t>(next(2000)); };
        const int freq = b.freqLow + static_cast<int>(next(static_cast<std::uint32_t>(b.freqHigh - b.freqLow + 1)));
        auto& list = b.freqs[freq];
        if (list.size() < 8) {
            Entry v;
            v.key1 = key();
            v.key2 = static_cast<std::int16_t>(v.key1 + 50);
            v.records = {vorRec(4, fill), vorRec(20, fill), vorRec(5, fill)};
            list.push_back(v);
        }
        const int tiles = 1 + static_cast<int>(i % 6);
        Entry t;
        t.key1 = key();
        t.records = {tileRec4(fill), tileRec5(0, 9, fill), tileRec4(fill)};
        b.sections[tiles].push_back(t);

        Entry s9;
        s9.key1 = key();
        s9.key2 = key();
        s9.records = {staticRec(5, 40, 300, fill), staticRec(8, 60, 200, fill), staticRec(11, 80, 120, fill)};
        b.sections[9].push_back(s9);

        if (i % 4 == 0) {
            Entry menu;
            menu.extra = {'A', 'P', static_cast<std::uint8_t>('0' + i % 10), fill};
            menu.records = {menuRec(40, fill)};
            b.sections[11].push_back(menu);
        }
        Entry atis;
        atis.key1 = key();
        atis.key2 = key();
        atis.records = {atisRec(80, fill)};
        b.sections[13].push_back(atis);

        Entry ndb;
        ndb.key1 = key();
        ndb.key2 = key();
        ndb.records = {ndbRec(fill), ndbRec(fill)};
        b.sections[14].push_back(ndb);

        Entry dyn;
        dyn.key1 = key();
        dyn.key2 = key();
        dyn.records = {dynRec(300, fill)};
        b.sections[15].push_back(dyn);

        Entry misc;
        misc.key1 = key();
        misc.key2 = key();
        misc.records = {miscRec(4, 40, fill), miscRec(62, 100, fill), miscRec(101, 60, fill)};
        b.sections[16].push_back(misc);

        Entry s19;
        s19.records = {s19Rec(fill)};
        b.sections[19].push_back(s19);
    }

    const Bytes bytes = b.build();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
