#pragma once
// The settings file "brenvik.ini" of the program folder.

#include <array>
#include <string>

namespace brv {

struct Settings {
    std::string brenvik;        // display options, 16 characters of "0"/"1"
    int language = 0;           // 0 English, 1 French
    std::array<std::string, 4> lastBrv;  // Last_Brv1..4, most recent first
    std::string fsVersion;      // "5", "6", "8"
    std::string fsSceneryPath;
    std::string morvaVersion;
    std::string fsPath;
    std::string oaviMode;
    std::string grid;
    std::string offsetX = "0";
    std::string offsetY = "0";
    std::array<std::string, 3> morvaSwitch;
    std::array<std::string, 3> zelkorSwitch;
    std::string textEditor;
    std::string bitmapFile;
    std::string bitmapScale;
};

// Display options (positions of the Brenvik string, counted from 1).
enum class DisplayOption {
    ScrollBars = 1, ToolBar, StatusBar, ShowStations, ShowPolygons, ShowPolygonPoints,
    ShowRoads, CheckTextures, ShowLatLon, ShowGrid, SaveBeforeGenerate
};
bool displayOption(const Settings& s, DisplayOption o);
void setDisplayOption(Settings& s, DisplayOption o, bool on);

// Every setting to its default (does not write the file).
void ResetSettings(Settings& s);

// Reads the settings text (bytes as on disk): at most 50 lines ending at CR,
// LF or CR LF, keys without regard to case, later lines override earlier
// ones. OffsetX and OffsetY start at "0"; every other setting whose key is
// absent keeps the value it had in s. Returns false when the text has no
// line (the caller then resets and writes the defaults).
bool parseSettings(const std::string& bytes, Settings& s);
// Reads the file; false when it cannot be read or has no line.
bool readSettingsFile(const std::string& path, Settings& s);

// The file as MajFichierConfig writes it (Windows-1252, CR LF). A line
// break inside a value is left out, so that a value stays on its own line.
std::string settingsFileText(const Settings& s);
// Writes "brenvik.ini" into the folder through a temporary file; false and
// a reason when it cannot be written (the old file is then intact).
// noSpace tells a full disk or quota from the other failures.
bool MajFichierConfig(const std::string& folder, const Settings& s, std::string* error = nullptr,
                      bool* noSpace = nullptr);
// The message of a settings file that a full disk kept from being written.
std::string settingsNoSpaceMessage(const std::string& path, bool french);

}  // namespace brv
