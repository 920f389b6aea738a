/*
 * Reads and writes brenvik.ini as Windows-1252 "key=value" lines. parseSettings splits the bytes
 * into lines and tries every readOrder key on each line, ignoring case. Each field keeps the text
 * after the key, converted to UTF-8, and the null entry carries the language number.
 * settingsFileText writes a header, a blank line and the writeOrder keys, and MajFichierConfig
 * stores the result through an atomic write. ResetSettings gives the defaults, and displayOption
 * and setDisplayOption treat the brenvik string as a row of '0'/'1' flags.
 */
#include "settings/settings.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "project/paths.h"
#include "text/cp1252.h"
#include "text/numbers.h"

namespace brv {

namespace {

constexpr std::size_t kMaxLines = 50;
constexpr char kHeaderLine[] = "Brenvik v2.10  -  Configuration file";
constexpr char kFileName[] = "brenvik.ini";

// The keys in the order the reader tries them on each line.
std::vector<std::pair<std::string_view, std::string*>> readOrder(Settings& s) {
    // A null field marks Language, which parseSettings turns into a number instead of storing
    // text.
    return {
        {"Brenvik", &s.brenvik},
        {"Language", nullptr},
        {"Last_Brv1", &s.lastBrv[0]},
        {"Last_Brv2", &s.lastBrv[1]},
        {"Last_Brv3", &s.lastBrv[2]},
        {"Last_Brv4", &s.lastBrv[3]},
        {"Morva_Version", &s.morvaVersion},
        {"FS_Path", &s.fsPath},
        {"FS_Version", &s.fsVersion},
        {"FS_Scenery_Path", &s.fsSceneryPath},
        {"Oavi_Mode", &s.oaviMode},
        {"Grid", &s.grid},
        {"OffsetX", &s.offsetX},
        {"OffsetY", &s.offsetY},
        {"Morva_Switch_1", &s.morvaSwitch[0]},
        {"Morva_Switch_2", &s.morvaSwitch[1]},
        {"Morva_Switch_3", &s.morvaSwitch[2]},
        {"Zelkor_Switch_1", &s.zelkorSwitch[0]},
        {"Zelkor_Switch_2", &s.zelkorSwitch[1]},
        {"Zelkor_Switch_3", &s.zelkorSwitch[2]},
        {"Text_Editor", &s.textEditor},
        {"BitmapFile", &s.bitmapFile},
        {"BitmapScale", &s.bitmapScale},
    };
}

// The keys in the order the file is written (Language is written as a number).
std::vector<std::pair<std::string_view, const std::string*>> writeOrder(const Settings& s) {
    // Differs from readOrder only in where the FS_ and Morva_ version and path keys stand.
    return {
        {"Brenvik", &s.brenvik},
        {"Language", nullptr},
        {"Last_Brv1", &s.lastBrv[0]},
        {"Last_Brv2", &s.lastBrv[1]},
        {"Last_Brv3", &s.lastBrv[2]},
        {"Last_Brv4", &s.lastBrv[3]},
        {"FS_Version", &s.fsVersion},
        {"FS_Scenery_Path", &s.fsSceneryPath},
        {"Morva_Version", &s.morvaVersion},
        {"FS_Path", &s.fsPath},
        {"Oavi_Mode", &s.oaviMode},
        {"Grid", &s.grid},
        {"OffsetX", &s.offsetX},
        {"OffsetY", &s.offsetY},
        {"Morva_Switch_1", &s.morvaSwitch[0]},
        {"Morva_Switch_2", &s.morvaSwitch[1]},
        {"Morva_Switch_3", &s.morvaSwitch[2]},
        {"Zelkor_Switch_1", &s.zelkorSwitch[0]},
        {"Zelkor_Switch_2", &s.zelkorSwitch[1]},
        {"Zelkor_Switch_3", &s.zelkorSwitch[2]},
        {"Text_Editor", &s.textEditor},
        {"BitmapFile", &s.bitmapFile},
        {"BitmapScale", &s.bitmapScale},
    };
}

// Only A-Z are folded, so Windows-1252 accented bytes compare exactly.
char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool startsWithKey(std::string_view line, std::string_view key) {
    if (line.size() < key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (asciiUpper(line[i]) != asciiUpper(key[i])) return false;
    }
    return true;
}

// The language flag is a 16-bit whole number: the value is rounded (halves
// to even) and held within that range.
int languageFrom(std::string_view text) {
    // For example "2.5" gives 2, "3.5" gives 4, and "70000" is held at 32767.
    const std::int64_t n = num::nearestEven(num::val(text));
    if (n < INT16_MIN) return INT16_MIN;
    if (n > INT16_MAX) return INT16_MAX;
    return static_cast<int>(n);
}

// Splits at CR, LF or CR LF; at most kMaxLines lines. A last line without
// an end counts; nothing after the last line end does not.
std::vector<std::string_view> splitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // For example "a\r\n\r\nb" gives "a", "" and "b", while "a\n" gives only "a" because the loop
    // stops when start reaches the end. Lines past the fiftieth are ignored.
    while (start < bytes.size() && lines.size() < kMaxLines) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        lines.push_back(bytes.substr(start, end - start));
        // CR LF counts as one end, while a lone CR or LF ends a line by itself, so "a\n\r" gives
        // "a" and "".
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
            start = end + 2;
        } else {
            start = end + 1;
        }
    }
    return lines;
}

// A value holds one line of the file: a line break inside it would start a
// line of its own and could set another key when the file is read back.
std::string oneLine(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c != '\r' && c != '\n') out += c;
    }
    return out;
}

}  // namespace

bool displayOption(const Settings& s, DisplayOption o) {
    // Options are 1-based character positions: an option whose value is 2 reads brenvik[1], which
    // is '1' in the default "0111101100000000". A string too short for the option reads as off.
    const auto pos = static_cast<std::size_t>(o);
    return s.brenvik.size() >= pos && s.brenvik[pos - 1] == '1';
}

void setDisplayOption(Settings& s, DisplayOption o, bool on) {
    const auto pos = static_cast<std::size_t>(o);
    // Setting option 20 on a 16-character string grows it to 20 characters, the new ones '0' until
    // the last is set.
    if (s.brenvik.size() < pos) s.brenvik.resize(pos, '0');
    s.brenvik[pos - 1] = on ? '1' : '0';
}

void ResetSettings(Settings& s) {
    s.brenvik = "0111101100000000";
    s.language = 0;
    s.lastBrv = {};
    s.fsVersion = "6";
    s.fsSceneryPath = "c:\\";
    s.morvaVersion = "2.0";
    s.fsPath = "c:\\";
    s.oaviMode = "0";
    s.grid = "0";
    s.offsetX = "0";
    s.offsetY = "0";
    s.morvaSwitch = {};
    s.zelkorSwitch = {};
    s.textEditor = "notepad.exe";
    s.bitmapFile.clear();
    s.bitmapScale.clear();
}

bool parseSettings(const std::string& bytes, Settings& s) {
    const std::vector<std::string_view> lines = splitLines(bytes);
    // An empty input leaves s untouched and returns false.
    if (lines.empty()) return false;
    // The offsets are reset before reading, so a file without OffsetX or OffsetY gives "0" for
    // them; every other key missing from the file keeps its previous value in s.
    s.offsetX = "0";
    s.offsetY = "0";
    const auto keys = readOrder(s);
    for (std::string_view line : lines) {
        // Every key is tried with no break, and a later line with the same key overwrites an
        // earlier one.
        for (const auto& [key, field] : keys) {
            // Only the key's prefix is compared. The next character is then skipped unchecked as
            // the "=", so a line no longer than the key plus one gives an empty value.
            if (!startsWithKey(line, key)) continue;
            // The rest of the line after the key and its "=".
            const std::string_view rest =
                line.size() > key.size() + 1 ? line.substr(key.size() + 1) : std::string_view();
            // The null field is Language, rounded and clamped by languageFrom rather than stored
            // as text.
            if (field) {
                *field = cp1252::toUtf8(rest);
            } else {
                s.language = languageFrom(rest);
            }
        }
    }
    return true;
}

bool readSettingsFile(const std::string& path, Settings& s) {
    std::string bytes;
    // An unreadable file returns false and leaves s unchanged, like an empty one.
    if (!ReadFileBytes(path, bytes)) return false;
    return parseSettings(bytes, s);
}

std::string settingsFileText(const Settings& s) {
    // Every line, the header and blank line included, ends in CR LF.
    std::string text = kHeaderLine;
    text += "\r\n\r\n";
    for (const auto& [key, field] : writeOrder(s)) {
        text += key;
        text += '=';
        // Language is written as a whole number, and text values lose any CR or LF.
        text += field ? oneLine(*field) : num::plainWhole(s.language);
        text += "\r\n";
    }
    // The text is built as UTF-8 and converted once, at the end, to the Windows-1252 bytes the
    // reader expects.
    return cp1252::fromUtf8(text);
}

bool MajFichierConfig(const std::string& folder, const Settings& s, std::string* error, bool* noSpace) {
    WriteFailure why = WriteFailure::None;
    // noSpace is true only for a failed write whose reason was NoSpace, and false after a success;
    // error is filled by WriteFileAtomic.
    const bool ok = WriteFileAtomic(JoinPath(folder, kFileName), settingsFileText(s), error, &why);
    if (noSpace) *noSpace = !ok && why == WriteFailure::NoSpace;
    return ok;
}

std::string settingsNoSpaceMessage(const std::string& path, bool french) {
    // The french flag picks the language; both texts name the path and say the previous file is
    // intact.
    return french ? "Il n'y a plus de place sur le disque pour " + path +
                        " : les r\xC3\xA9glages n'ont pas \xC3\xA9t\xC3\xA9 enregistr\xC3\xA9s et le fichier pr\xC3\xA9" "c\xC3\xA9" "dent est intact."
                  : "There is no space left on the disk for " + path +
                        ": the settings were not saved and the previous file is intact.";
}

}  // namespace brv
