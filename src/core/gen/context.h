#pragma once
// The generation context (file names and values computed once per
// generation and read by every emitter) and the output sink that collects
// the source text.
//
// Text conventions shared by every emitter:
//   - lines are UTF-8 inside the program; the sink stores them as
//     Windows-1252 with CR LF, which is what the assembler reads;
//   - a blank line holds one blank, a two-blank line two blanks;
//   - numbers go through text/numbers.h (Str, plain, print forms, Format
//     patterns, Hex, whole part), never formatted by hand here.

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/cell.h"
#include "model/scenery.h"
#include "model/upper.h"
#include "text/language.h"

namespace brv {
class Catalogue;
}

namespace brv {

#ifdef _WIN32
constexpr char kSourcePathSeparator = '\\';
#else
constexpr char kSourcePathSeparator = '/';
#endif

struct GenContext {
    // File names. Paths written into the source use `sep`, the separator of
    // the host's file names.
    std::string projectPath;     // full path of the project file
    std::string projDir;         // PROJDIR: folder of the project, no trailing separator
    std::string base;            // BASE: project file name up to its last "."
    std::string src;             // SRC: BASE + ".mrv"
    std::string srcPath;         // PROJDIR + sep + SRC
    std::string bgl;             // BASE + ".bgl"
    std::string bglPath;         // PROJDIR + sep + BASE + ".bgl"
    std::string excName;         // EXCNAME ("" when the exclusion is off)
    std::string excPath;         // PROJDIR + sep + EXCNAME ("" when off)
    std::string excSceneryPath;  // FS_Scenery_Path + EXCNAME ("" when off)

    // Values.
    std::string alt;             // ALT: scene altitude in whole metres, Str form (" 30")
    std::string altm;            // ALTM: scene altitude in metres, Str form (" 30.48")
    std::int64_t altWhole = 0;   // the altitude's whole metres (written in plain form as ⌊ALT⌋)
    double altMetres = 0;        // the altitude in metres, not truncated
    std::string rangeKm;         // RANGEKM: visibility range in whole km, plain form
    std::int64_t rangeKmValue = 0;
    bool oavi = false;           // settings Oavi_Mode is not "0"
    std::string p;               // OAVI prefix: "; OAVI mode   " or ""
    float scale = 1.0f;          // GENERAL -ECHELLE, map units per metre
    float magVar = 0.0f;         // SCENE -CORMAG, degrees
    Language language = Language::English;
    std::string appDir;          // APPDIR: program folder, no trailing separator
    char sep = kSourcePathSeparator;
    const Catalogue* catalogue = nullptr;

    // folder + sep + name.
    std::string join(const std::string& folder, const std::string& name) const;
    // A file of the program folder named as the designer has always named it
    // ("API", "brnvkati.api"): APPDIR + sep + folder + sep + name. On a host
    // with case-sensitive names the folder is matched without regard to case
    // against the program folder's real sub-folders.
    std::string programFile(const std::string& folder, const std::string& name) const;
    // English or French text by the language of this generation.
    const char* tr(const char* en, const char* fr) const { return choose(language, en, fr); }
};

// Raised by the conversion helpers below when a distance cell holds a unit
// the designer does not know; GenerateSource catches it, reports the message
// and stops without writing the source file.
class GenerationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ConverDistance / ConverDistanceM for generation: metres (not truncated) or
// whole metres; 0 when the value or the unit is empty; GenerationError with
// the designer's message for an unknown unit, and for whole metres beyond
// the range of Wholes. `what` names the object and
// row in the message ("runway 2 -LONGUEUR"), may be empty.
double genMetres(const GenContext& ctx, const Cell& value, const Cell& unit, const std::string& what = "");
std::int64_t genMetresWhole(const GenContext& ctx, const Cell& value, const Cell& unit, const std::string& what = "");
// The same of a distance held in a row (Object::distance).
inline double genMetres(const GenContext& ctx, ConstDistanceCells d, const std::string& what = "") {
    return genMetres(ctx, d.value, d.unit, what);
}
inline std::int64_t genMetresWhole(const GenContext& ctx, ConstDistanceCells d, const std::string& what = "") {
    return genMetresWhole(ctx, d.value, d.unit, what);
}
// The message of an unknown unit, in the context's language.
std::string unknownUnitMessage(Language language, const std::string& unit, const std::string& what);

// Whole part (toward minus infinity) as a whole number. A project file can
// hold numbers far beyond what a dialog accepts: values outside the 64-bit
// range are held at its ends, and NaN gives 0. For counts and limits only:
// numbers written into the source go through Wholes.
std::int64_t wholeOf(double v);

// The message of a value that cannot be written into the source, in the
// context's language; `what` names the object ("polygon 3").
std::string outOfRangeMessage(Language language, const std::string& what);

// The whole numbers one object writes into the source. A project file can
// hold values far beyond what a dialog accepts; a value that is not a number
// or lies beyond 2^53 either way (where whole numbers stop being exact and
// sums of two of them could overflow) stops the generation with the
// out-of-range message naming the object, as an unknown unit does.
class Wholes {
public:
    static constexpr double kLimit = 9007199254740992.0;  // 2^53
    // en and fr name the kind of object ("polygon", "polygone"); index 0
    // names no number.
    Wholes(const GenContext& ctx, const char* en, const char* fr, int index = 0)
        : ctx_(ctx), en_(en), fr_(fr), index_(index) {}
    // The whole part toward minus infinity.
    std::int64_t operator()(double v) const {
        const double w = std::floor(v);
        if (!(w > -kLimit && w < kLimit)) fail();
        return static_cast<std::int64_t>(w);
    }
    // The value itself, checked the same way (for values written as decimals).
    double checked(double v) const {
        if (!(v > -kLimit && v < kLimit)) fail();
        return v;
    }
    // "polygon 3" in the context's language.
    std::string subject() const;

private:
    [[noreturn]] void fail() const;
    const GenContext& ctx_;
    const char* en_;
    const char* fr_;
    int index_;
};

// Latitude and longitude texts of a map position, colon form
// (45:12:34.5678 / -005:02:10.0000).
struct LatLon {
    std::string lat;
    std::string lon;
};
LatLon latLon(const Scenery& s, double x, double y);
std::string LAT(const Scenery& s, double x, double y);
std::string LON(const Scenery& s, double x, double y);

// A text of the project written inside an assembler command. "(" and ")"
// would open or end the command early and ";" would end its line, so that
// the rest of the text would be read as commands of their own: they are
// written as "[", "]" and ",". (Line ends become blanks in SourceWriter.)
std::string commandText(std::string_view text);
// A cell's upper-case text as commandText writes it.
std::string commandUpper(const Cell& c);
// Name escaping of VOR, NDB and ILS names: blank -> "_", CR -> "~", then
// commandText.
std::string escapeName(const Cell& c);
// ATIS text transformation: "_" -> blank, "(" -> "{", ")" -> "}", and ";"
// -> "," as in commandText.
std::string atisText(const Cell& c);
// A cell's text with "," replaced by "." (numbers written "with decimal
// point"), as commandText writes it.
std::string withPoint(const Cell& c);
// Number of characters of a UTF-8 text, and its first n characters (the
// source counts characters, one byte each once written).
std::size_t utf8Length(const std::string& t);
std::string utf8Prefix(const std::string& t, std::size_t n);

// The output sink: the source text as Windows-1252 bytes, every line ended
// by CR LF.
class SourceWriter {
public:
    // A line given as UTF-8 text.
    void line(std::string_view utf8);
    // A line given as Windows-1252 bytes, written unchanged.
    void rawLine(std::string_view bytes);
    // A line of exactly one blank.
    void blank() { rawLine(" "); }
    // A line of exactly two blanks.
    void twoBlank() { rawLine("  "); }

    const std::string& bytes() const { return bytes_; }
    std::size_t lineCount() const { return lines_; }
    // Room for about `bytes` bytes, so that a large source is not copied
    // again each time the buffer grows.
    void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
    // The lines back as UTF-8 texts without their CR LF (for checks).
    std::vector<std::string> linesUtf8() const;

    // Writes the bytes through a temporary file renamed over the old file.
    bool writeFile(const std::string& path, std::string* error = nullptr) const;

private:
    std::string bytes_;
    std::size_t lines_ = 0;
};

}  // namespace brv
