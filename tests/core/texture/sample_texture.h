#pragma once
// The picture of the sample texture samples/gazon.r8: a mown lawn, 256 x 256
// palette indices of the designer's texture palette (a 6 x 6 x 6 colour cube
// followed by greys), tileable on every side. Rows run from the bottom up,
// as in a raw texture.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace brv::test {

// Index of a colour of the palette's cube (each level 0..5, 51 apart).
constexpr int cubeColour(int r, int g, int b) { return r * 36 + g * 6 + b; }

inline std::string lawnTexture()
{
    constexpr int kSide = 256;
    std::uint32_t state = 0x2545F491U;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state % 10000U) / 10000.0;
    };
    // Two octaves of value noise on grids that wrap around, so that the
    // texture tiles without seams.
    auto grid = [&next](int cells) {
        std::array<std::array<double, 32>, 32> g{};
        for (int y = 0; y < cells; ++y) {
            for (int x = 0; x < cells; ++x) {
                g[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = next();
            }
        }
        return g;
    };
    const auto coarse = grid(8);
    const auto fine = grid(32);
    auto sample = [](const std::array<std::array<double, 32>, 32>& g, int cells, int x, int y) {
        const double cell = static_cast<double>(kSide) / cells;
        const double fx = x / cell, fy = y / cell;
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const double tx = fx - x0, ty = fy - y0;
        const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        auto at = [&](int gx, int gy) {
            return g[static_cast<std::size_t>(gy % cells)][static_cast<std::size_t>(gx % cells)];
        };
        const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
        const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
        return top + (bottom - top) * sy;
    };
    const int shades[] = {cubeColour(0, 2, 0), cubeColour(1, 2, 0), cubeColour(1, 3, 0), cubeColour(2, 3, 1),
                          cubeColour(2, 4, 1)};
    std::string raw(static_cast<std::size_t>(kSide * kSide), '\0');
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            double v = 0.6 * sample(coarse, 8, x, y) + 0.3 * sample(fine, 32, x, y) + 0.15 * next();
            // Mowing stripes, 32 pixels wide.
            if ((x / 32) % 2 == 0) {
                v += 0.18;
            }
            int shade = static_cast<int>(std::floor((v - 0.2) * 4.2));
            shade = shade < 0 ? 0 : (shade > 4 ? 4 : shade);
            raw[static_cast<std::size_t>(y * kSide + x)] = static_cast<char>(shades[shade]);
        }
    }
    return raw;
}

}  // namespace brv::test
