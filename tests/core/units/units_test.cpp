/*
 * Tests distance conversion to whole metres, to metres with the fraction kept, and to whole feet,
 * plus the lookup of a unit's factor, then how the reference point and positions move between
 * latitude/longitude cells and map X/Y. The ReferenceTest fixture writes the reference record's
 * angle cells and then calls UpdateReference, which fills s.reference. Every conversion test
 * depends on that order: XYToLatLonText and LatLonToXY read s.reference, so they run only after
 * setReference. Expected results that are texts are the error words the functions return instead
 * of a number.
 */
#include "units/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/kinds.h"

namespace {

using brv::Cell;

// ---- distances ---------------------------------------------------------

struct DistanceCase {
    // Value to convert; text such as "1500" is read as a number and empty text or an empty cell
    // counts as 0.
    Cell value;
    Cell unit;
    // A text cell here is the expected error text; a number is the expected whole metres.
    Cell metresWhole;  // ConverDistanceM
};

// Parameterised fixture: WholeMetres runs once for each DistanceCase listed below.
class ConverDistanceMTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(ConverDistanceMTest, WholeMetres) {
    const auto& c = GetParam();
    const Cell got = brv::ConverDistanceM(c.value, c.unit);
    // Error texts are compared as whole cells, and numbers only by value after checking the result
    // is a number, so a text result prints its words when the test fails.
    if (c.metresWhole.isText()) {
        EXPECT_EQ(got, c.metresWhole);
    } else {
        ASSERT_TRUE(got.isNumber()) << got.toText();
        EXPECT_EQ(got.toNumber(), c.metresWhole.toNumber());
    }
}

// Results are floored, not truncated toward zero: 10 FT is 3.048 and gives 3, -10 FT is -3.048 and
// gives -4. An empty unit gives 0 rather than an error, while a number used as the unit, or "mm",
// gives the error text.
INSTANTIATE_TEST_SUITE_P(
    Units, ConverDistanceMTest,
    ::testing::Values(DistanceCase{1.0, "NM", 1852}, DistanceCase{1.0, "FT", 0},
                      DistanceCase{10.0, "FT", 3}, DistanceCase{2.5, "KM", 2500},
                      DistanceCase{100.0, "Meters", 100},
                      DistanceCase{100.0, "M\xC3\xA8tres", 100},
                      DistanceCase{100.0, "m\xC3\xA8tres", "Erreur ConverDistanceM"},
                      DistanceCase{Cell(), "M", 0}, DistanceCase{"", "M", 0},
                      DistanceCase{5.0, Cell(), 0},
                      DistanceCase{"1500", "m", 1500},
                      DistanceCase{3.0, "Nautical miles", 5556},
                      DistanceCase{2.0, "Kilom\xC3\xA8tres", 2000},
                      DistanceCase{1.0, "Miles nautiques", 1852},
                      DistanceCase{7.0, "Pieds", 2},
                      // Truncation toward minus infinity.
                      DistanceCase{-10.0, "FT", -4}, DistanceCase{-0.5, "M", -1},
                      DistanceCase{1.0, "mm", "Erreur ConverDistanceM"},
                      DistanceCase{1.0, 5.0, "Erreur ConverDistanceM"}));

// ConverDistance uses the same unit table without flooring: 0.5 NM is 0.5 x 1852 = 926.
TEST(Units, ConverDistanceKeepsTheFraction) {
    EXPECT_DOUBLE_EQ(brv::ConverDistance(10.0, "FT").toNumber(), 3.048);
    EXPECT_DOUBLE_EQ(brv::ConverDistance(0.5, "NM").toNumber(), 926.0);
    EXPECT_EQ(brv::ConverDistance(Cell(), "KM").toNumber(), 0.0);
    EXPECT_EQ(brv::ConverDistance(1.0, "furlong"), Cell("Erreur ConverDistanceM"));
}

// The factor comes back through the reference and success through the bool. Case is ignored ("fT",
// "Km"), but a long name such as "KILOMETERS" is refused.
TEST(Units, UnitFactor) {
    double f = 0;
    ASSERT_TRUE(brv::unitFactor("fT", f));
    EXPECT_DOUBLE_EQ(f, 0.3048);
    ASSERT_TRUE(brv::unitFactor("Km", f));
    EXPECT_DOUBLE_EQ(f, 1000.0);
    EXPECT_FALSE(brv::unitFactor("KILOMETERS", f));
    EXPECT_FALSE(brv::unitFactor("", f));
}

// ConverDistanceF takes the value cell by reference and can rewrite it, so each case also gives
// the value expected after the call. Feet are floored: 1 M gives 3 and 1 KM gives 3280.
TEST(Units, ConverDistanceF) {
    struct Case {
        Cell value;
        Cell unit;
        Cell feet;
        Cell valueAfter;
    };
    const Case cases[] = {
        {1.0, "M", 3, 1.0},
        {1.0, "NM", 6076, 1.0},
        {100.0, "FT", 100, 100.0},
        {1.0, "KM", 3280, 1.0},
        {"abc", "M", 0, Cell::whole(0)},
        {"", "M", 0, Cell::whole(0)},
        {"12", "ft", 12, "12"},
        {5.0, "", "Erreur ConverDistanceF", 5.0},
        {5.0, "yd", "Erreur ConverDistanceF", 5.0},
    };
    for (const auto& c : cases) {
        // A copy, because the call may replace a text that is not a number with a whole 0, as the
        // "abc" and "" cases expect.
        Cell value = c.value;
        const Cell got = brv::ConverDistanceF(value, c.unit);
        if (c.feet.isText()) {
            EXPECT_EQ(got, c.feet) << c.value.toText() << " " << c.unit.toText();
        } else {
            EXPECT_EQ(got.toNumber(), c.feet.toNumber()) << c.value.toText() << " " << c.unit.toText();
        }
        EXPECT_EQ(value, c.valueAfter) << c.value.toText();
    }
}

// ---- reference point and latitude/longitude texts ----------------------

class ReferenceTest : public ::testing::Test {
protected:
    // Scenery whose reference record setReference fills before each conversion.
    brv::Scenery s;

    void setReference(const char* latHem, Cell latDeg, Cell latMin, Cell latSec, const char* lonHem,
                      Cell lonDeg, Cell lonMin, Cell lonSec) {
        // Each angle takes seven cells in its row: hemisphere, then degrees, minutes and seconds,
        // each followed by its mark letter D, M or S.
        auto& ref = s.record(brv::Record::Reference);
        auto angle = [&ref](int row, const char* hemisphere, Cell deg, Cell min, Cell sec) {
            namespace ll = brv::cols::latlon;
            ref.cell(row, ll::Hemisphere) = hemisphere;
            ref.cell(row, ll::Degrees) = deg;
            ref.cell(row, ll::DegreesMark) = "D";
            ref.cell(row, ll::Minutes) = min;
            ref.cell(row, ll::MinutesMark) = "M";
            ref.cell(row, ll::Seconds) = sec;
            ref.cell(row, ll::SecondsMark) = "S";
        };
        angle(brv::rows::reference::Latitude, latHem, latDeg, latMin, latSec);
        angle(brv::rows::reference::Longitude, lonHem, lonDeg, lonMin, lonSec);
        // Derives s.reference from the cells; without this call s.reference keeps its earlier
        // values.
        brv::UpdateReference(s);
    }
};

// Fixed row numbers: the reference holds latitude in row 1 and longitude in row 2; a position
// holds POSX 1, POSY 2, LATITUDE 4, LONGITUDE 5.
TEST_F(ReferenceTest, RowNumbersMatchTheModel) {
    EXPECT_EQ(brv::rowOfKey(brv::Record::Reference, "-LATITUDE"), 1);
    EXPECT_EQ(brv::rowOfKey(brv::Record::Reference, "-LONGITUDE"), 2);
    EXPECT_EQ(brv::rowOfKey(brv::Kind::Position, "-POSX"), 1);
    EXPECT_EQ(brv::rowOfKey(brv::Kind::Position, "-POSY"), 2);
    EXPECT_EQ(brv::rowOfKey(brv::Kind::Position, "-LATITUDE"), 4);
    EXPECT_EQ(brv::rowOfKey(brv::Kind::Position, "-LONGITUDE"), 5);
}

// 30.5 minutes becomes 30 minutes, and the half minute becomes 30 seconds, which takes the place
// of the 10 in the seconds cell. Lower-case hemispheres come back upper-case.
TEST_F(ReferenceTest, FractionalMinutesReplaceTheSecondsCell) {
    setReference("n", 45.0, 30.5, 10.0, "e", 1.0, 26.0, 10.5);
    EXPECT_EQ(s.reference.latHemisphere, "N");
    EXPECT_EQ(s.reference.latDegrees, 45.0f);
    EXPECT_EQ(s.reference.latMinutes, 30.0f);
    EXPECT_EQ(s.reference.latSeconds, 30.0f);
    // Whole minutes: the seconds cell is used as it is.
    EXPECT_EQ(s.reference.lonHemisphere, "E");
    EXPECT_EQ(s.reference.lonMinutes, 26.0f);
    EXPECT_EQ(s.reference.lonSeconds, 10.5f);
}

// With fractional degrees the minutes are kept and the seconds become 0.
TEST_F(ReferenceTest, FractionalDegreesStayInTheDegrees) {
    setReference("N", 45.5, 12.0, 40.0, "W", 0.0, 0.0, 0.0);
    EXPECT_EQ(s.reference.latDegrees, 45.5f);
    EXPECT_EQ(s.reference.latMinutes, 12.0f);
    EXPECT_EQ(s.reference.latSeconds, 0.0f);
    // The two-digit degree text rounds the fraction.
    EXPECT_EQ(brv::XYToLatLonText(s, 0, 0).latLetter, "N46d12m00.0000s");
}

// Latitude gives a constant 30.87 m per second; longitude gives 30.87 x cos(latitude), for example
// 21.83 at 45 degrees and 15.435 at 60, the same north or south.
TEST_F(ReferenceTest, MetresPerSecondOfLongitudeFollowTheLatitude) {
    const struct {
        const char* hem;
        double deg;
        double min;
        float expected;
    } cases[] = {{"N", 0, 0, 30.87f}, {"N", 45, 0, 21.8283f}, {"S", 45, 0, 21.8283f}, {"N", 60, 0, 15.435f}};
    for (const auto& c : cases) {
        setReference(c.hem, c.deg, c.min, 0.0, "W", 0.0, 0.0, 0.0);
        EXPECT_NEAR(s.reference.metresPerSecondLon, c.expected, 1e-3) << c.hem << c.deg;
        EXPECT_EQ(s.reference.metresPerSecondLat, 30.87f);
    }
}

// Y moves in steps of 30.87 m per second: -51 seconds from 39m50s borrows a minute and gives
// 38m59s, +10 seconds carries to 40m00s, and 3600 seconds adds one degree.
TEST_F(ReferenceTest, PointsNorthAndSouthOfTheReference) {
    setReference("N", 43.0, 39.0, 50.0, "E", 1.0, 26.0, 10.0);
    const struct {
        float y;
        const char* letter;
        const char* colon;
    } cases[] = {
        {0.0f, "N43d39m50.0000s", "43:39:50.0000"},
        {30.87f, "N43d39m51.0000s", "43:39:51.0000"},
        {-30.87f * 51.0f, "N43d38m59.0000s", "43:38:59.0000"},
        {30.87f * 10.0f, "N43d40m00.0000s", "43:40:00.0000"},
        {30.87f * 3600.0f, "N44d39m50.0000s", "44:39:50.0000"},
    };
    for (const auto& c : cases) {
        const auto t = brv::XYToLatLonText(s, 0.0f, c.y);
        EXPECT_EQ(t.latLetter, c.letter) << c.y;
        EXPECT_EQ(t.latColon, c.colon) << c.y;
        EXPECT_EQ(t.lonLetter, "E001d26m10.0000s");
        EXPECT_EQ(t.lonColon, "001:26:10.0000");
    }
}

// Map units are divided by the scale: 61.74 / 2 = 30.87 m, one second north.
TEST_F(ReferenceTest, ScaleDividesTheMapUnits) {
    setReference("N", 43.0, 39.0, 50.0, "E", 1.0, 26.0, 10.0);
    s.scale = 2.0f;
    s.inverseScale = 0.5f;
    EXPECT_EQ(brv::XYToLatLonText(s, 0.0f, 61.74f).latLetter, "N43d39m51.0000s");
}

// 10 seconds north minus 20 seconds gives 10 seconds south: the letter form shows S and the colon
// form a minus sign, as it does for a western longitude.
TEST_F(ReferenceTest, CrossingTheEquatorChangesTheHemisphere) {
    setReference("N", 0.0, 0.0, 10.0, "W", 71.0, 0.0, 0.0);
    const auto t = brv::XYToLatLonText(s, 0.0f, -20.0f * 30.87f);
    EXPECT_EQ(t.latLetter, "S00d00m10.0000s");
    EXPECT_EQ(t.latColon, "-00:00:10.0000");
    EXPECT_EQ(t.lonColon, "-071:00:00.0000");
    EXPECT_EQ(t.lonLetter, "W071d00m00.0000s");
}

// X is given as 15 seconds of longitude metres, which takes the reference from 5 s west to 10 s
// east.
TEST_F(ReferenceTest, SouthernAndWesternReferences) {
    // South of a southern reference is further south; east of a western
    // reference is nearer the prime meridian.
    setReference("S", 5.0, 10.0, 0.0, "W", 0.0, 0.0, 5.0);
    const float lonMetres = s.reference.metresPerSecondLon;
    const auto t = brv::XYToLatLonText(s, 15.0f * lonMetres, -30.87f * 60.0f);
    EXPECT_EQ(t.latColon, "-05:11:00.0000");
    EXPECT_EQ(t.latLetter, "S05d11m00.0000s");
    // 5 seconds west plus 15 seconds east is 10 seconds east.
    EXPECT_EQ(t.lonLetter, "E000d00m10.0000s");
    EXPECT_EQ(t.lonColon, "000:00:10.0000");
}

// 5 seconds south plus 15 seconds north gives 10 seconds north, so the hemisphere letter turns to
// N.
TEST_F(ReferenceTest, CrossingTheEquatorNorthward) {
    setReference("S", 0.0, 0.0, 5.0, "E", 0.0, 0.0, 0.0);
    const auto t = brv::XYToLatLonText(s, 0.0f, 15.0f * 30.87f);
    EXPECT_EQ(t.latLetter, "N00d00m10.0000s");
    EXPECT_EQ(t.latColon, "00:00:10.0000");
}

TEST_F(ReferenceTest, SecondsKeepFourDecimals) {
    setReference("N", 43.0, 39.0, 50.1234, "E", 1.0, 26.0, 10.0);
    EXPECT_EQ(brv::XYToLatLonText(s, 0, 0).latColon, "43:39:50.1234");
}

// Only checks that the texts are produced; their values are not fixed.
TEST_F(ReferenceTest, ZeroScaleGivesTextsInsteadOfACrash) {
    setReference("N", 43.0, 39.0, 50.0, "E", 1.0, 26.0, 10.0);
    s.scale = 0.0f;
    const auto t = brv::XYToLatLonText(s, 100.0f, 100.0f);
    EXPECT_FALSE(t.latColon.empty());
    EXPECT_FALSE(t.lonLetter.empty());
}

TEST_F(ReferenceTest, LatLonToXYPlacesThePositionAndEmptiesTheAngles) {
    setReference("N", 43.0, 39.0, 50.0, "W", 71.0, 0.0, 0.0);
    const int n = s.addInstance(brv::Kind::Position);
    ASSERT_GT(n, 0);
    auto& pos = s.object(brv::Kind::Position, n);
    // Cells in column order from Hemisphere to Last: a value and its mark letter for each part.
    const Cell lat[] = {"N", 43.0, "D", 39.0, "M", 52.0, "S"};
    const Cell lon[] = {"W", 71.0, "D", 0.0, "M", 1.0, "S"};
    for (int c = brv::cols::latlon::Hemisphere; c <= brv::cols::latlon::Last; ++c) {
        pos.cell(brv::rows::position::Latitude, c) = lat[c - 1];
        pos.cell(brv::rows::position::Longitude, c) = lon[c - 1];
    }
    // Reads the angle cells, writes PosX and PosY as floored metres, empties the angle cells and
    // leaves the latitude key as "-LATITUDE = ".
    brv::LatLonToXY(s, pos);
    // Two seconds north: whole part of 2 x 30.87 metres.
    EXPECT_EQ(pos.value(brv::rows::position::PosY).toNumber(), 61.0);
    // One second further west: negative X, rounded down.
    const double expectedX = std::floor(-1.0 / (1.0 / static_cast<double>(s.reference.metresPerSecondLon)));
    EXPECT_EQ(pos.value(brv::rows::position::PosX).toNumber(), expectedX);
    EXPECT_LT(pos.value(brv::rows::position::PosX).toNumber(), 0.0);
    for (int c = brv::cols::latlon::Hemisphere; c <= brv::cols::latlon::Last; ++c) {
        EXPECT_TRUE(pos.cell(brv::rows::position::Latitude, c).isEmpty()) << c;
        EXPECT_TRUE(pos.cell(brv::rows::position::Longitude, c).isEmpty()) << c;
    }
    EXPECT_EQ(pos.key(brv::rows::position::Latitude).toText(), "-LATITUDE = ");
}

// The mark cells are left empty; the conversion reads the hemisphere and numbers only. From 10 s N
// to 10 s S is 20 seconds south, so PosY is floor(-617.4) = -618.
TEST_F(ReferenceTest, LatLonToXYAcrossTheEquator) {
    setReference("N", 0.0, 0.0, 10.0, "E", 0.0, 0.0, 0.0);
    const int n = s.addInstance(brv::Kind::Position);
    auto& pos = s.object(brv::Kind::Position, n);
    pos.cell(brv::rows::position::Latitude, brv::cols::latlon::Hemisphere) = "S";
    pos.cell(brv::rows::position::Latitude, brv::cols::latlon::Degrees) = 0.0;
    pos.cell(brv::rows::position::Latitude, brv::cols::latlon::Minutes) = 0.0;
    pos.cell(brv::rows::position::Latitude, brv::cols::latlon::Seconds) = 10.0;
    pos.cell(brv::rows::position::Longitude, brv::cols::latlon::Hemisphere) = "E";
    brv::LatLonToXY(s, pos);
    // 20 seconds south of the reference.
    EXPECT_EQ(pos.value(brv::rows::position::PosY).toNumber(), std::floor(-20.0 * 30.87f));
    EXPECT_EQ(pos.value(brv::rows::position::PosX).toNumber(), 0.0);
    // And back: the text of that position is the one that was given.
    EXPECT_EQ(brv::XYToLatLonText(s, 0.0f, static_cast<float>(pos.value(brv::rows::position::PosY).toNumber())).latLetter.substr(0, 9),
              "S00d00m10");
}

}  // namespace
