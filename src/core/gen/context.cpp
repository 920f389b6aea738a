/*
 * Builds the file paths and checked numbers that emitters share, turns project texts into forms
 * the assembler's command lines accept, and collects the source as Windows-1252 lines ended by CR
 * LF. Distance conversions and the Wholes checks raise GenerationError with a message in the
 * context's language, so a bad value stops generation before any file is written. SourceWriter
 * keeps all lines in one byte buffer with a line count. line converts UTF-8 unless the text is
 * ASCII, rawLine blanks embedded line breaks, and writeFile hands the finished buffer to an atomic
 * write.
 */
#include "gen/context.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "project/paths.h"
#include "project/project.h"
#include "text/cp1252.h"
#include "units/units.h"

namespace brv {

// No separator is trimmed: a folder already ending with sep gives a doubled one, e.g. join("a/",
// "b") gives "a//b" where sep is '/'.
std::string GenContext::join(const std::string& folder, const std::string& name) const {
    std::string r = folder;
    r += sep;
    r += name;
    return r;
}

std::string GenContext::programFile(const std::string& folder, const std::string& name) const {
    std::string dir = folder;
    // The program folder of a Windows installation does not care about the
    // case of names; a case-sensitive host does. Use the real spelling of
    // the sub-folder when one exists that differs only by case.
    std::error_code ec;
    const std::filesystem::path app(appDir);
    // The scan runs only when appDir is set and the folder as spelled is not a directory. Any
    // error from is_directory or the iterator ends the search through ec and keeps the given
    // spelling.
    if (!appDir.empty() && !std::filesystem::is_directory(app / folder, ec)) {
        for (auto it = std::filesystem::directory_iterator(app, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            const std::string n = it->path().filename().string();
            // The first entry whose upper-case name matches is taken, e.g. "API" finds a
            // sub-folder "api". The order of directory_iterator is unspecified, so with several
            // case variants any one of them may be chosen.
            if (upper(n) == upper(folder) && it->is_directory(ec)) {
                dir = n;
                break;
            }
        }
    }
    // Unlike join, the result starts from appDir even when it is empty, which gives sep + dir +
    // sep + name.
    std::string r = appDir;
    r += sep;
    r += dir;
    r += sep;
    r += name;
    return r;
}

// what is added in parentheses only when non-empty. E.g. unit "yd" with what "runway 2 -LONGUEUR"
// gives "unknown distance unit 'yd' (runway 2 -LONGUEUR)".
std::string unknownUnitMessage(Language language, const std::string& unit, const std::string& what) {
    std::string m;
    if (language == Language::French) {
        m = "Erreur ConverDistanceM : unité de distance inconnue '" + unit + "'";
        if (!what.empty()) m += " (" + what + ")";
        m += ". Le fichier source n'a pas été écrit.";
    } else {
        m = "Erreur ConverDistanceM: unknown distance unit '" + unit + "'";
        if (!what.empty()) m += " (" + what + ")";
        m += ". The source file was not written.";
    }
    return m;
}

double genMetres(const GenContext& ctx, const Cell& value, const Cell& unit, const std::string& what) {
    // ConverDistance reports an unknown unit by returning a text cell instead of a number; that is
    // the only case turned into an exception here.
    const Cell r = ConverDistance(value, unit);
    if (r.isText()) throw GenerationError(unknownUnitMessage(ctx.language, unit.toText(), what));
    return r.toNumber();
}

std::int64_t genMetresWhole(const GenContext& ctx, const Cell& value, const Cell& unit,
                            const std::string& what) {
    const Cell r = ConverDistanceM(value, unit);
    if (r.isText()) throw GenerationError(unknownUnitMessage(ctx.language, unit.toText(), what));
    // The floor is taken before the range test, so the bound applies to the value actually
    // written; e.g. -0.5 becomes -1. NaN fails both comparisons and so raises the out-of-range
    // error.
    const double w = std::floor(r.toNumber());
    if (!(w > -Wholes::kLimit && w < Wholes::kLimit)) throw GenerationError(outOfRangeMessage(ctx.language, what));
    return static_cast<std::int64_t>(w);
}

std::string outOfRangeMessage(Language language, const std::string& what) {
    if (language == Language::French)
        return "Valeur hors limites (" + what +
               ") : elle ne peut pas \xC3\xAAtre \xC3\xA9" "crite dans le fichier source. Le fichier source n'a pas "
               "\xC3\xA9t\xC3\xA9 \xC3\xA9" "crit.";
    return "Value out of range (" + what + "): it cannot be written into the source. The source file was not written.";
}

// With index 3 and the kinds "polygon"/"polygone" this gives "polygon 3" in English; index 0 gives
// "polygon" alone.
std::string Wholes::subject() const {
    std::string s = ctx_.tr(en_, fr_);
    if (index_ > 0) s += " " + std::to_string(index_);
    return s;
}

void Wholes::fail() const { throw GenerationError(outOfRangeMessage(ctx_.language, subject())); }

// NaN is tested first because floor keeps NaN and it would otherwise reach the cast. The upper
// literal is not representable as a double and rounds to 2^63, so any w reaching it saturates to
// max instead of overflowing the cast.
std::int64_t wholeOf(double v) {
    if (std::isnan(v)) return 0;
    const double w = std::floor(v);
    if (w <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    if (w >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(w);
}

LatLon latLon(const Scenery& s, double x, double y) {
    // XYToLatLonText takes floats, so x and y are narrowed to float precision before conversion.
    LatLonTexts t = XYToLatLonText(s, static_cast<float>(x), static_cast<float>(y));
    return {std::move(t.latColon), std::move(t.lonColon)};
}

std::string LAT(const Scenery& s, double x, double y) { return latLon(s, x, y).lat; }
std::string LON(const Scenery& s, double x, double y) { return latLon(s, x, y).lon; }

// Works byte by byte. The three replaced characters are ASCII and never occur inside a UTF-8
// multi-byte sequence, so other UTF-8 text passes through unchanged.
std::string commandText(std::string_view text) {
    std::string t(text);
    for (char& ch : t) {
        if (ch == '(') ch = '[';
        else if (ch == ')') ch = ']';
        else if (ch == ';') ch = ',';
    }
    return t;
}

std::string commandUpper(const Cell& c) { return commandText(upper(c)); }

std::string escapeName(const Cell& c) { return commandText(EscapeText(c.toText())); }

// Unlike commandText, parentheses become braces and underscores become blanks; e.g. "RWY_27
// (closed);" becomes "RWY 27 {closed},".
std::string atisText(const Cell& c) {
    std::string t = c.toText();
    for (char& ch : t) {
        if (ch == '_') ch = ' ';
        else if (ch == '(') ch = '{';
        else if (ch == ')') ch = '}';
        else if (ch == ';') ch = ',';
    }
    return t;
}

std::string withPoint(const Cell& c) { return commandText(PointDecimal(c.toText())); }

// Counts every byte that is not a continuation byte (10xxxxxx), so a two-byte "é" counts once.
std::size_t utf8Length(const std::string& t) {
    std::size_t n = 0;
    for (unsigned char ch : t)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

// Stops at the lead byte of character n+1, so a multi-byte character is never cut. A text of n
// characters or fewer is returned whole. E.g. n = 2 on "aéb" returns "aé", which is 3 bytes.
std::string utf8Prefix(const std::string& t, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
            if (count == n) return t.substr(0, i);
            ++count;
        }
    }
    return t;
}

void SourceWriter::line(std::string_view utf8) {
    // ASCII text has the same bytes in both encodings, so the conversion is skipped.
    if (cp1252::isAscii(utf8)) {
        rawLine(utf8);
    } else {
        rawLine(cp1252::fromUtf8(utf8));
    }
}

void SourceWriter::rawLine(std::string_view bytes) {
    // start marks where this line begins, so only its own bytes are blanked and the CR LF endings
    // of earlier lines stay.
    const std::size_t start = bytes_.size();
    bytes_.append(bytes);
    // Texts of the project (names, messages, comments) end up inside source
    // lines; a line break in one of them would start a new command line in
    // the assembler's input. Each stays a blank instead.
    if (std::memchr(bytes.data(), '\r', bytes.size()) || std::memchr(bytes.data(), '\n', bytes.size())) {
        for (std::size_t i = start; i < bytes_.size(); ++i)
            if (bytes_[i] == '\r' || bytes_[i] == '\n') bytes_[i] = ' ';
    }
    // Every line, including the last, ends with CR LF. lines_ counts rawLine calls and is what
    // linesUtf8 reserves for.
    bytes_.append("\r\n", 2);
    ++lines_;
}

std::vector<std::string> SourceWriter::linesUtf8() const {
    std::vector<std::string> out;
    out.reserve(lines_);
    std::size_t pos = 0;
    // Each piece is exactly one written line, because rawLine ends every line with CR LF and
    // blanks inner breaks. A buffer ending in CR LF gives no trailing empty entry, since pos then
    // equals the size.
    while (pos < bytes_.size()) {
        std::size_t e = bytes_.find("\r\n", pos);
        if (e == std::string::npos) e = bytes_.size();
        out.push_back(cp1252::toUtf8(std::string_view(bytes_).substr(pos, e - pos)));
        pos = e + 2;
    }
    return out;
}

bool SourceWriter::writeFile(const std::string& path, std::string* error) const {
    WriteFailure why = WriteFailure::None;
    // On failure, error keeps whatever WriteFileAtomic set; only the no-space case replaces it,
    // and only when error is non-null.
    if (WriteFileAtomic(path, bytes_, error, &why)) return true;
    // A full disk is said plainly: the old source is still whole.
    if (why == WriteFailure::NoSpace && error) *error = "no space left on the disk, the previous file is intact";
    return false;
}

}  // namespace brv
