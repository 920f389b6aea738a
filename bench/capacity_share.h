#pragma once
// The share of the capacity a benchmark's project fills (--percent=P,
// default 100): every table holds that share of its objects, at least one;
// each polygon and road keeps all its points.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

inline int gPercent = 100;
inline int share(int count) { return std::max(1, count * gPercent / 100); }

// Takes --percent=P out of the arguments, leaving the rest for the
// benchmark library; false, with the reason on stderr, when P is not a
// whole number from 1 to 100.
inline bool takePercentOption(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--percent=", 10) == 0) {
            gPercent = std::atoi(argv[i] + 10);
            if (gPercent < 1 || gPercent > 100) {
                std::fprintf(stderr, "--percent takes a whole number from 1 to 100\n");
                return false;
            }
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return true;
}

}  // namespace bench
