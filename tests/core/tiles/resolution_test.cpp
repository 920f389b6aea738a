// The tile calculator's resolutions over the grid that the generator uses:
// sub-bands per band, columns, the tile's size and the place in the tile.

#include <gtest/gtest.h>

#include <cmath>

#include "tiles/tiles.h"

namespace brv::tiles {
namespace {

TEST(Resolutions, SubBandsColumnsAndSizeAtTheEquator)
{
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        const int n = resolutionSubBands(r);
        EXPECT_EQ(n, 1 << (r - 1));
        const TilePosition t = locateTile(0.0, 0.0, n);
        EXPECT_EQ(t.columns, 256 * n);
        EXPECT_EQ(t.row, 0);
        EXPECT_EQ(t.column, 0);
        EXPECT_NEAR(t.sizeKm, 156.263 / n, 1e-9);
    }
    // Outside 1 .. 6 the nearest resolution.
    EXPECT_EQ(resolutionSubBands(0), 1);
    EXPECT_EQ(resolutionSubBands(9), 32);
}

TEST(Resolutions, PlaceInTheTileAndNeighbourRows)
{
    struct Case {
        double lat, lon;
        int resolution;
        std::int64_t row, column;
        double latPercent, lonPercent;
    };
    const Case cases[] = {
        {0.5, 0.0, 2, 0, 0, 70, 0},                     // 0 30 N: 70 % of a 0.7043055 degree sub-band
        {1.5, 0.0, 1, 1, 0, 6, 0},                      // 1 30 N: band 1
        {-0.5, 0.0, 1, -1, 0, 35, 0},                   // 0 30 S
        {0.0, -1.0, 1, 0, 255, 0, 28.888888888888889},  // 1 W: 359 degrees east
        {0.0, 179.9, 6, 0, 4093, 0, 72.444444444454},   // near the date line
        {46.2085, 6.1376, 5, 590, 69, 31, 83.224888888888}, // the sample airport at the generator's level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lat);
        const TilePosition t = locateTile(c.lat, c.lon, resolutionSubBands(c.resolution));
        EXPECT_EQ(t.row, c.row);
        EXPECT_EQ(t.column, c.column);
        EXPECT_EQ(t.latPercent, c.latPercent);
        EXPECT_NEAR(t.lonPercent, c.lonPercent, 1e-6);
        EXPECT_GE(t.latPercent, 0);
        EXPECT_LT(t.latPercent, 100);
    }
}

}  // namespace
// Longitudes a project file can hold: beyond a turn they wrap like the
// column does, and huge, infinite or not-a-number ones still give a column
// inside the grid.
TEST(Longitudes, BeyondATurnOrNotANumberStayInsideTheGrid) {
    const TilePosition ref = locateTile(45.0, 40.0, 1);
    EXPECT_EQ(locateTile(45.0, 400.0, 1).column, ref.column);
    EXPECT_EQ(locateTile(45.0, -320.0, 1).column, ref.column);
    for (double lon : {1e300, -1e300, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        SCOPED_TRACE(lon);
        const TilePosition t = locateTile(45.0, lon, 1);
        EXPECT_GE(t.column, 0);
        EXPECT_LT(t.column, t.columns);
    }
}

}  // namespace brv::tiles
