/*
 * Tests the settings model from defaults to disk and back. ResetSettings fills the defaults,
 * settingsFileText renders them as the CR LF text of brenvik.ini, MajFichierConfig writes that
 * text into a folder, and readSettingsFile and parseSettings read text back into a Settings. The
 * parse tests show that keys match without regard to case, at most fifty lines are read, a later
 * line wins, and only the offsets are reset before reading. Display options live in the brenvik
 * field as a string of '0' and '1', one position for each DisplayOption.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "project/paths.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using brv::DisplayOption;
using brv::Settings;

// Exact byte image of a fresh configuration file; key order, the header line and the CR LF endings
// are all part of the first-start comparison.
const char kDefaultFile[] =
    "Brenvik v2.10  -  Configuration file\r\n"
    "\r\n"
    "Brenvik=0111101100000000\r\n"
    "Language=0\r\n"
    "Last_Brv1=\r\n"
    "Last_Brv2=\r\n"
    "Last_Brv3=\r\n"
    "Last_Brv4=\r\n"
    "FS_Version=6\r\n"
    "FS_Scenery_Path=c:\\\r\n"
    "Morva_Version=2.0\r\n"
    "FS_Path=c:\\\r\n"
    "Oavi_Mode=0\r\n"
    "Grid=0\r\n"
    "OffsetX=0\r\n"
    "OffsetY=0\r\n"
    "Morva_Switch_1=\r\n"
    "Morva_Switch_2=\r\n"
    "Morva_Switch_3=\r\n"
    "Zelkor_Switch_1=\r\n"
    "Zelkor_Switch_2=\r\n"
    "Zelkor_Switch_3=\r\n"
    "Text_Editor=notepad.exe\r\n"
    "BitmapFile=\r\n"
    "BitmapScale=\r\n";

// Compares the stored fields one by one; a field not named here goes unchecked by every round-trip
// test that relies on this.
bool sameSettings(const Settings& a, const Settings& b) {
    return a.brenvik == b.brenvik && a.language == b.language && a.lastBrv == b.lastBrv &&
           a.fsVersion == b.fsVersion && a.fsSceneryPath == b.fsSceneryPath &&
           a.morvaVersion == b.morvaVersion && a.fsPath == b.fsPath && a.oaviMode == b.oaviMode &&
           a.grid == b.grid && a.offsetX == b.offsetX && a.offsetY == b.offsetY &&
           a.morvaSwitch == b.morvaSwitch && a.zelkorSwitch == b.zelkorSwitch &&
           a.textEditor == b.textEditor && a.bitmapFile == b.bitmapFile && a.bitmapScale == b.bitmapScale;
}

class SettingsFolder : public ::testing::Test {
protected:
    brv::test::TempFolder temp{"set"};
    fs::path dir = temp.path();
};

// The written file must equal the rendered text byte for byte, and reading it back must give every
// default with language 0.
TEST_F(SettingsFolder, FirstStartWritesTheDefaultsInOrder) {
    Settings s;
    brv::ResetSettings(s);
    EXPECT_EQ(brv::settingsFileText(s), kDefaultFile);

    std::string error;
    ASSERT_TRUE(brv::MajFichierConfig(dir.string(), s, &error)) << error;
    std::string bytes;
    ASSERT_TRUE(brv::ReadFileBytes((dir / "brenvik.ini").string(), bytes));
    EXPECT_EQ(bytes, kDefaultFile);

    // Read back as at start-up: English, every default in place.
    Settings back;
    ASSERT_TRUE(brv::readSettingsFile((dir / "brenvik.ini").string(), back));
    EXPECT_EQ(back.language, 0);
    EXPECT_TRUE(sameSettings(back, s));
}

// A missing target folder fails with a message. A folder named brenvik.ini cannot be replaced, so
// it stays a folder and remains the only entry.
TEST_F(SettingsFolder, AFailedWriteLeavesNothingBehind) {
    Settings s;
    brv::ResetSettings(s);
    std::string error;
    EXPECT_FALSE(brv::MajFichierConfig((dir / "missing").string(), s, &error));
    EXPECT_FALSE(error.empty());

    // A folder where the file should be cannot be replaced; nothing is left behind.
    fs::create_directory(dir / "brenvik.ini");
    EXPECT_FALSE(brv::MajFichierConfig(dir.string(), s, &error));
    EXPECT_TRUE(fs::is_directory(dir / "brenvik.ini"));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(Settings, ReadingAFileThatDoesNotExistFails) {
    Settings s;
    EXPECT_FALSE(brv::readSettingsFile("/nonexistent/brenvik.ini", s));
}

// Empty text has no line and fails, while a single empty line is enough for parsing to succeed.
TEST(Settings, EmptyTextHasNoLine) {
    Settings s;
    EXPECT_FALSE(brv::parseSettings("", s));
    EXPECT_TRUE(brv::parseSettings("\r\n", s));
}

TEST(Settings, KeysAreReadWithoutRegardToCase) {
    Settings s;
    ASSERT_TRUE(brv::parseSettings("language=1\r\nfs_path=d:\\fs98\\\r\nTEXT_EDITOR=gedit\r\n", s));
    EXPECT_EQ(s.language, 1);
    EXPECT_EQ(s.fsPath, "d:\\fs98\\");
    EXPECT_EQ(s.textEditor, "gedit");
}

// Language is the leading number of the text, rounded half to even and clamped to the 16-bit
// signed range. So "1.5" and "2.5" both give 2, "1a" gives 1, text with no number gives 0, and
// twenty nines give 32767.
TEST(Settings, LanguageIsTheRoundedNumericValue) {
    const std::pair<const char*, int> cases[] = {
        {"1a", 1}, {"0", 0}, {"1", 1}, {"abc", 0}, {"", 0}, {" 1", 1},
        {"1.5", 2}, {"2.5", 2}, {"0.4", 0}, {"-1", -1},
        {"99999999999999999999", 32767}, {"-99999999", -32768}};
    for (const auto& [value, expected] : cases) {
        Settings s;
        ASSERT_TRUE(brv::parseSettings(std::string("Language=") + value, s));
        EXPECT_EQ(s.language, expected) << value;
    }
}

// Parsing sets both offsets to "0" before reading, so offsetX, absent from the text, ends at zero
// while grid keeps "500".
TEST(Settings, OffsetsStartAtZeroOtherKeysKeepTheirValue) {
    Settings s;
    s.offsetX = "12";
    s.offsetY = "34";
    s.grid = "500";
    ASSERT_TRUE(brv::parseSettings("OffsetY=-7\r\n", s));
    EXPECT_EQ(s.offsetX, "0");
    EXPECT_EQ(s.offsetY, "-7");
    EXPECT_EQ(s.grid, "500");
}

TEST(Settings, OnlyTheFirstFiftyLinesAreRead) {
    std::string text;
    for (int i = 1; i <= 49; ++i) text += "filler\r\n";
    text += "Grid=250\r\n";     // line 50
    text += "Language=1\r\n";   // line 51
    Settings s;
    ASSERT_TRUE(brv::parseSettings(text, s));
    EXPECT_EQ(s.grid, "250");
    EXPECT_EQ(s.language, 0);
}

// A lone CR, a lone LF and CR LF each end a line, and the last line needs no ending.
TEST(Settings, LinesEndAtCrLfOrCrLf) {
    Settings s;
    ASSERT_TRUE(brv::parseSettings("Grid=100\rOffsetX=5\nOffsetY=6\r\nFS_Version=8", s));
    EXPECT_EQ(s.grid, "100");
    EXPECT_EQ(s.offsetX, "5");
    EXPECT_EQ(s.offsetY, "6");
    EXPECT_EQ(s.fsVersion, "8");
}

// A repeated key is not an error; the last occurrence is kept.
TEST(Settings, ALaterLineOverridesAnEarlierOne) {
    Settings s;
    ASSERT_TRUE(brv::parseSettings("Grid=100\r\nGrid=200\r\n", s));
    EXPECT_EQ(s.grid, "200");
}

// The header line starts with "Brenvik" and a space, so the rest of it is taken as the display
// options value. A real Brenvik= line further down replaces it.
TEST(Settings, TheHeaderLineAlsoMatchesTheDisplayOptionsKey) {
    Settings s;
    ASSERT_TRUE(brv::parseSettings("Brenvik v2.10  -  Configuration file\r\n", s));
    EXPECT_EQ(s.brenvik, "v2.10  -  Configuration file");
    ASSERT_TRUE(brv::parseSettings("Brenvik v2.10  -  Configuration file\r\n\r\nBrenvik=1111111111100000\r\n", s));
    EXPECT_EQ(s.brenvik, "1111111111100000");
}

TEST(Settings, AnEmptyTextEditorStaysEmpty) {
    Settings s;
    s.textEditor = "kept";
    ASSERT_TRUE(brv::parseSettings("Text_Editor=\r\n", s));
    EXPECT_EQ(s.textEditor, "");
    // The key alone, without "=", gives an empty value too.
    s.textEditor = "kept";
    ASSERT_TRUE(brv::parseSettings("Text_Editor", s));
    EXPECT_EQ(s.textEditor, "");
}

// Values are held as UTF-8 in memory. Parsing turns the Windows-1252 bytes into UTF-8, and
// settingsFileText turns them back for disk.
TEST(Settings, ValuesAreWindows1252OnDisk) {
    Settings s;
    ASSERT_TRUE(brv::parseSettings("BitmapFile=c:\\cartes\\\xE9t\xE9.bmp\r\n", s));
    EXPECT_EQ(s.bitmapFile, "c:\\cartes\\\xC3\xA9t\xC3\xA9.bmp");
    EXPECT_NE(brv::settingsFileText(s).find("BitmapFile=c:\\cartes\\\xE9t\xE9.bmp\r\n"), std::string::npos);
}

// Line breaks inside a value are dropped on output, so the value stays on one line and cannot set
// Oavi_Mode, which reads back as "0".
TEST(Settings, ALineBreakInAValueCannotAddALine) {
    Settings s;
    brv::ResetSettings(s);
    s.textEditor = "vi\r\nOavi_Mode=1";
    const std::string text = brv::settingsFileText(s);
    EXPECT_NE(text.find("Text_Editor=viOavi_Mode=1\r\n"), std::string::npos);
    Settings back;
    ASSERT_TRUE(brv::parseSettings(text, back));
    EXPECT_EQ(back.oaviMode, "0");
}

// Moves every field away from its default, including empty slots inside the arrays, to check that
// nothing is lost or shifted between writing and reading.
TEST(Settings, EveryValueSurvivesAWriteAndARead) {
    Settings s;
    brv::ResetSettings(s);
    s.language = 1;
    s.lastBrv = {"c:\\a\\one.brv", "c:\\two.brv", "", "d:\\x\\four.brv"};
    s.fsVersion = "8";
    s.fsSceneryPath = "c:\\fs98\\scenery\\";
    s.fsPath = "c:\\fs98\\";
    s.oaviMode = "1";
    s.grid = "1000";
    s.offsetX = "-15";
    s.offsetY = "22";
    s.morvaSwitch = {"/a", "", "/c"};
    s.zelkorSwitch = {"", "-v", ""};
    s.textEditor = "write.exe";
    s.bitmapFile = "c:\\maps\\lfbo.bmp";
    s.bitmapScale = "2.5";
    Settings back;
    ASSERT_TRUE(brv::parseSettings(brv::settingsFileText(s), back));
    EXPECT_TRUE(sameSettings(back, s));
}

// Each option is one position in the brenvik string, starting with ScrollBars at position 0. The
// default "0111101100000000" turns on positions 1 to 4, 6 and 7.
TEST(Settings, DisplayOptions) {
    Settings s;
    brv::ResetSettings(s);
    const std::pair<DisplayOption, bool> defaults[] = {
        {DisplayOption::ScrollBars, false},   {DisplayOption::ToolBar, true},
        {DisplayOption::StatusBar, true},     {DisplayOption::ShowStations, true},
        {DisplayOption::ShowPolygons, true},  {DisplayOption::ShowPolygonPoints, false},
        {DisplayOption::ShowRoads, true},     {DisplayOption::CheckTextures, true},
        {DisplayOption::ShowLatLon, false},   {DisplayOption::ShowGrid, false},
        {DisplayOption::SaveBeforeGenerate, false}};
    for (const auto& [option, on] : defaults) EXPECT_EQ(brv::displayOption(s, option), on) << static_cast<int>(option);

    // Turning ShowGrid (position 9) on and ToolBar (position 1) off changes exactly those two
    // characters of the default.
    brv::setDisplayOption(s, DisplayOption::ShowGrid, true);
    brv::setDisplayOption(s, DisplayOption::ToolBar, false);
    EXPECT_EQ(s.brenvik, "0011101101000000");

    // A short string counts as off beyond its end and grows when set.
    s.brenvik = "111";
    EXPECT_TRUE(brv::displayOption(s, DisplayOption::StatusBar));
    EXPECT_FALSE(brv::displayOption(s, DisplayOption::ShowStations));
    // Setting ShowLatLon at position 8 pads "111" with '0' up to that position, giving
    // "111000001".
    brv::setDisplayOption(s, DisplayOption::ShowLatLon, true);
    EXPECT_EQ(s.brenvik, "111000001");
    // An empty string reads every option as off.
    s.brenvik.clear();
    EXPECT_FALSE(brv::displayOption(s, DisplayOption::ScrollBars));
}

}  // namespace
