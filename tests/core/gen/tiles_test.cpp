// The synthetic scenery grid: bands, sub-bands, rows and columns.

#include <gtest/gtest.h>

#include "tiles/tiles.h"

namespace brv::tiles {
namespace {

struct Case {
    double lat, lon;
    int n;
    std::int64_t row, column;
    int band;
    double latPercent;
};

class LocateTile : public ::testing::TestWithParam<Case> {};

TEST_P(LocateTile, RowColumnAndPlace) {
    const Case& c = GetParam();
    const TilePosition t = locateTile(c.lat, c.lon, c.n);
    EXPECT_EQ(t.row, c.row);
    EXPECT_EQ(t.column, c.column);
    EXPECT_EQ(t.band, c.band);
    EXPECT_EQ(t.latPercent, c.latPercent);
    EXPECT_EQ(t.columns, 256 * c.n);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LocateTile,
    ::testing::Values(Case{0.0, 0.0, 1, 0, 0, 0, 0},            // origin
                      Case{1.5, 0.0, 1, 1, 0, 1, 6},            // band 1 starts at 1.408611
                      Case{1.408611, 0.0, 1, 0, 0, 0, 99},      // a border belongs to the lower band
                      Case{-0.5, 0.0, 1, -1, 0, 0, 35},         // south: -(row + 1)
                      Case{0.0, -1.0, 1, 0, 255, 0, 0},         // 359 degrees east
                      Case{0.5, 0.0, 2, 0, 0, 0, 70},           // two sub-bands of 0.7043055
                      Case{45.0, 0.0, 16, 570, 0, 35, 87},      // level 5 at 45 N
                      Case{45.0, -0.001, 16, 570, 4095, 35, 87},
                      Case{-45.5, 180.0, 16, -579, 2048, 36, 86}));

TEST(LocateTile, SizeAndLongitudePercent) {
    const TilePosition origin = locateTile(0.0, 0.0, 1);
    EXPECT_NEAR(origin.sizeKm, 156.263, 1e-9);
    const TilePosition half = locateTile(0.5, 0.0, 2);
    EXPECT_NEAR(half.sizeKm, 78.1315, 1e-9);
    EXPECT_NEAR(half.subHeight, 0.7043055, 1e-6);
    const TilePosition east = locateTile(0.0, 0.7, 1);  // q = 256 * 0.7 / 360 = 0.4978
    EXPECT_NEAR(east.lonPercent, 49.777777, 1e-4);
}

TEST(LocateTile, PolarLatitudesEnd) {
    // The bands become too thin to grow near the pole: the walk stops.
    const TilePosition t = locateTile(89.999, 0.0, 4);
    EXPECT_GT(t.row, 0);
    const TilePosition pole = locateTile(-90.0, 0.0, 4);
    EXPECT_LT(pole.row, 0);
}

TEST(Levels, ByWholeDegrees) {
    EXPECT_EQ(syntheticLevel(0), 5);
    EXPECT_EQ(syntheticLevel(80), 5);
    EXPECT_EQ(syntheticLevel(81), 4);
    EXPECT_EQ(syntheticLevel(85), 4);
    EXPECT_EQ(syntheticLevel(86), 3);
}

TEST(Columns, WrapBothWays) {
    EXPECT_EQ(wrapColumn(-1, 4096), 4095);
    EXPECT_EQ(wrapColumn(-2, 4096), 4094);
    EXPECT_EQ(wrapColumn(4096, 4096), 0);
    EXPECT_EQ(wrapColumn(4097, 4096), 1);
    EXPECT_EQ(wrapColumn(17, 4096), 17);
}

}  // namespace
}  // namespace brv::tiles
