#include "project/project.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "model/kinds.h"
#include "model/rows.h"
#include "project/paths.h"
#include "text/cp1252.h"
#include "text/numbers.h"

namespace brv {

// ---------------------------------------------------------------------------
// Free-text operations

std::string EscapeText(std::string text) {
    for (char& ch : text) {
        if (ch == ' ') ch = '_';
        else if (ch == '\r') ch = '~';
    }
    return text;
}

std::string UnescapeText(std::string text) {
    for (char& ch : text) {
        if (ch == '_') ch = ' ';
        else if (ch == '~') ch = '\r';
    }
    return text;
}

std::string FoldAccents(std::string text) {
    // Lower-case accented letters of Latin-1 (two UTF-8 bytes C3 xx) and the
    // plain letter each one folds to.
    struct Fold {
        unsigned char second;
        char plain;
    };
    static constexpr Fold kFolds[] = {
        {0xA9, 'e'}, {0xA8, 'e'}, {0xAA, 'e'}, {0xAB, 'e'},  // é è ê ë
        {0xA0, 'a'}, {0xA2, 'a'}, {0xA4, 'a'},               // à â ä
        {0xB4, 'o'}, {0xB6, 'o'},                            // ô ö
        {0xAE, 'i'}, {0xAF, 'i'},                            // î ï
        {0xBB, 'u'}, {0xBC, 'u'}, {0xB9, 'u'},               // û ü ù
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch == 0xC3 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            bool folded = false;
            for (const Fold& f : kFolds) {
                if (f.second == next) {
                    out += f.plain;
                    folded = true;
                    break;
                }
            }
            if (folded) {
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string PointDecimal(std::string text) { return num::pointDecimal(std::move(text)); }

// ---------------------------------------------------------------------------
// Reader

namespace {

// The section a line belongs to: a kind (with its current instance), a
// single record, or nothing (before the first section, FIN, unknown words).
struct Section {
    enum class Type { None, Kind, Record } type = Type::None;
    Kind kind = Kind::Position;
    Record record = Record::General;
};

struct LoadFailure {
    std::string code;
};

class LineReader {
public:
    LineReader(Scenery& s, const ProjectContext& ctx) : s_(s), ctx_(ctx) {}

    // Processes one line's tokens; returns a failure code or nothing.
    std::optional<LoadFailure> process(std::vector<std::string>& toks);

private:
    std::optional<LoadFailure> storeRow(const std::vector<std::string>& toks);
    std::optional<LoadFailure> storeKindRow(Kind k, const std::string& key,
                                            const std::vector<std::string>& toks);
    std::optional<LoadFailure> storeRecordRow(Record r, const std::string& key,
                                              const std::vector<std::string>& toks);

    Scenery& s_;
    const ProjectContext& ctx_;
    Section current_;
};

// Token k of a line, counted from 1; empty when the line has fewer tokens.
std::string_view tok(const std::vector<std::string>& toks, int k) {
    if (k < 1 || k > static_cast<int>(toks.size())) return {};
    return toks[static_cast<std::size_t>(k - 1)];
}

Cell textCell(std::string_view t) { return t.empty() ? Cell() : Cell(std::string(t)); }
// A number cell whose token is missing stays empty (an empty cell counts as
// 0), so that the empty cells the writer leaves read back as empty cells.
Cell numberCell(std::string_view t) { return t.empty() ? Cell() : Cell(num::val(t)); }
Cell wholeCell(std::string_view t) { return t.empty() ? Cell() : Cell(num::wholePart(num::val(t))); }
Cell unescapedCell(std::string_view t) { return textCell(UnescapeText(std::string(t))); }

// Columns first..last get tokens from firstToken on, as texts.
void textRun(Object& o, int row, int first, int last, const std::vector<std::string>& toks,
             int firstToken) {
    for (int c = first; c <= last; ++c) o.cell(row, c) = textCell(tok(toks, firstToken + c - first));
}

// A double as a float, saturating where the float range ends.
float toFloat(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::max();
    if (v < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(v);
}

bool isKey(const std::string& key, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (key == n) return true;
    return false;
}

// Reading shared by the rows whose rule is the same in several sections.
// Returns true when the key was one of them.
bool storeCommonRow(Object& o, int row, const std::string& key,
                    const std::vector<std::string>& toks) {
    if (isKey(key, {"-COMMENT", "-COMMENT1", "-AUTEUR"})) {
        o.cell(row, 1) = unescapedCell(tok(toks, 3));
        return true;
    }
    return false;
}

void storeLatLon(Object& o, int row, const std::vector<std::string>& toks) {
    o.cell(row, 1) = textCell(tok(toks, 3));
    o.cell(row, 2) = numberCell(tok(toks, 4));
    o.cell(row, 3) = textCell(tok(toks, 5));
    o.cell(row, 4) = numberCell(tok(toks, 6));
    o.cell(row, 5) = textCell(tok(toks, 7));
    o.cell(row, 6) = numberCell(tok(toks, 8));
    o.cell(row, 7) = textCell(tok(toks, 9));
}

void storeNumberUnit(Object& o, int row, const std::vector<std::string>& toks) {
    o.cell(row, 1) = numberCell(tok(toks, 3));
    o.cell(row, 2) = textCell(tok(toks, 4));
}

void storeWholeUnit(Object& o, int row, const std::vector<std::string>& toks) {
    o.cell(row, 1) = wholeCell(tok(toks, 3));
    o.cell(row, 2) = textCell(tok(toks, 4));
}

bool isAbsoluteMacroPath(std::string_view name) {
    // name is the path after "@": "c:\..." or a path from the root.
    if (name.size() >= 2 && name[1] == ':') return true;
    if (!name.empty() && (name[0] == '\\' || name[0] == '/')) return true;
    return false;
}

std::optional<int> pointCoordinate(std::string_view t) {
    const double raw = num::val(t);
    if (!(std::fabs(raw) < 4.0e9)) return std::nullopt;
    const double v = static_cast<double>(num::nearestEven(raw));
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<LoadFailure> storePoint(Object& o, int maxRow, bool withTaxi,
                                      const std::vector<std::string>& toks) {
    const double raw = num::val(tok(toks, 3));
    if (!(raw > 0.0 && raw < 1000.0)) return LoadFailure{"point"};
    const std::int64_t n = num::nearestEven(raw);
    if (n < 1 || n > kMaxPoints) return LoadFailure{"point"};
    const auto x = pointCoordinate(tok(toks, 4));
    const auto y = pointCoordinate(tok(toks, 5));
    if (!x || !y) return LoadFailure{"point"};
    Point& p = o.point(static_cast<int>(n));
    p.x = *x;
    p.y = *y;
    if (withTaxi) {
        const std::string_view f = tok(toks, 6);
        p.taxi = (f == "1" || f == "T" || f == "t") ? 1 : 0;
    }
    o.cell(maxRow, 1) = Cell::whole(n);
    return std::nullopt;
}

std::optional<LoadFailure> LineReader::process(std::vector<std::string>& toks) {
    // FUEL, DYN2 and INCLURE exist as soon as a line is read while they are
    // the current section, the line that ends them included.
    if (current_.type == Section::Type::Record &&
        (current_.record == Record::Fuel || current_.record == Record::Dyn2 ||
         current_.record == Record::Inclure))
        s_.setExists(current_.record, true);

    if (auto f = storeRow(toks)) return f;

    const std::string& first = toks[0];
    if (first[0] == '-') return std::nullopt;
    Kind k;
    Record r;
    if (kindFromKeyword(first, k)) {
        if (s_.addInstance(k) == 0) return LoadFailure{"capacity"};
        const KindInfo& info = kindInfo(k);
        // A new polygon or road starts without points.
        if (info.hasPoints) s_.object(k, s_.count(k)).cell(info.maxRow, 1) = Cell::whole(0);
        current_.type = Section::Type::Kind;
        current_.kind = k;
    } else if (recordFromKeyword(first, r)) {
        current_.type = Section::Type::Record;
        current_.record = r;
    } else {
        current_.type = Section::Type::None;
    }
    return std::nullopt;
}

std::optional<LoadFailure> LineReader::storeRow(const std::vector<std::string>& toks) {
    const std::string& key = toks[0];
    if (key[0] != '-') return std::nullopt;
    switch (current_.type) {
        case Section::Type::None: return std::nullopt;
        case Section::Type::Kind: return storeKindRow(current_.kind, key, toks);
        case Section::Type::Record: return storeRecordRow(current_.record, key, toks);
    }
    return std::nullopt;
}

std::optional<LoadFailure> LineReader::storeRecordRow(Record r, const std::string& key,
                                                      const std::vector<std::string>& toks) {
    Object& o = s_.record(r);
    if (r == Record::Inclure && key == "-VISUEL") {
        auto& list = s_.includes();
        if (static_cast<int>(list.size()) >= kMaxIncludes) return LoadFailure{"capacity"};
        IncludeEntry e;
        e.file = textCell(tok(toks, 3));
        std::string params;
        for (int k = 4; k <= 42; ++k) {
            const std::string_view t = tok(toks, k);
            if (t.empty()) break;
            params += t;
            params += "   ";
        }
        e.params = textCell(params);
        list.push_back(std::move(e));
        o.cell(rows::inclure::Max, 1) = Cell::whole(static_cast<std::int64_t>(list.size()));
        return std::nullopt;
    }
    const int row = rowOfKey(r, key);
    if (row == 0) return std::nullopt;
    if (storeCommonRow(o, row, key, toks)) return std::nullopt;

    switch (r) {
        case Record::General:
            if (key == "-ECHELLE") {
                const std::string_view t = tok(toks, 3);
                o.cell(row, 1) = Cell();
                if (!t.empty()) {
                    const double scale = num::val(t);
                    // Positions are divided by the scale: a scale of 0 can be
                    // neither drawn nor generated.
                    if (!(std::fabs(scale) <= std::numeric_limits<float>::max()) ||
                        static_cast<float>(scale) == 0.0f)
                        return LoadFailure{"scale"};
                    o.cell(row, 1) = Cell(scale);
                    s_.scale = static_cast<float>(scale);
                    s_.inverseScale = 1.0f / s_.scale;
                }
                o.cell(row, 2) = textCell(tok(toks, 4));
                return std::nullopt;
            }
            if (key == "-RANGE") {
                textRun(o, row, 1, 2, toks, 3);
                return std::nullopt;
            }
            break;
        case Record::Reference:
            if (key == "-LATITUDE" || key == "-LONGITUDE") {
                storeLatLon(o, row, toks);
                return std::nullopt;
            }
            break;
        case Record::Scene:
            if (key == "-NOM") {
                o.cell(row, 1) = unescapedCell(tok(toks, 3));
                return std::nullopt;
            }
            if (key == "-ALTITUDE") {
                storeWholeUnit(o, row, toks);
                return std::nullopt;
            }
            if (key == "-CORMAG") {
                o.cell(row, 1) = numberCell(tok(toks, 3));
                s_.magVar = toFloat(o.cell(row, 1).toNumber());
                o.cell(row, 2) = textCell(tok(toks, 4));
                return std::nullopt;
            }
            if (key == "-PAYSAGE") {
                textRun(o, row, 1, 2, toks, 3);
                o.cell(row, 3) = numberCell(tok(toks, 5));
                return std::nullopt;
            }
            if (key == "-EXCLUSION") {
                textRun(o, row, 1, 5, toks, 3);
                return std::nullopt;
            }
            break;
        case Record::Fuel:
            if (key == "-LARGEUR") {
                storeWholeUnit(o, row, toks);
                return std::nullopt;
            }
            break;
        case Record::Dyn2:
            if (key == "-COULEUR") {
                textRun(o, row, 1, 5, toks, 3);
                return std::nullopt;
            }
            break;
        case Record::Inclure: break;
    }
    o.cell(row, 1) = textCell(tok(toks, 3));
    return std::nullopt;
}

std::optional<LoadFailure> LineReader::storeKindRow(Kind k, const std::string& key,
                                                    const std::vector<std::string>& toks) {
    const int n = s_.count(k);
    if (n == 0) return std::nullopt;
    Object& o = s_.object(k, n);
    const KindInfo& info = kindInfo(k);
    if (key == "-POINT" && info.hasPoints) return storePoint(o, info.maxRow, k == Kind::Polygone, toks);

    const int row = rowOfKey(k, key);
    if (row == 0) return std::nullopt;
    if (storeCommonRow(o, row, key, toks)) return std::nullopt;

    switch (k) {
        case Kind::Position:
            if (key == "-NOM") {
                o.cell(row, 1) = unescapedCell(tok(toks, 3));
                return std::nullopt;
            }
            if (key == "-LATITUDE" || key == "-LONGITUDE") {
                storeLatLon(o, row, toks);
                return std::nullopt;
            }
            if (isKey(key, {"-CAP", "-OBI1", "-OBI2"})) {
                textRun(o, row, 1, 2, toks, 3);
                return std::nullopt;
            }
            if (isKey(key, {"-COM", "-NAV1", "-NAV2"})) {
                storeNumberUnit(o, row, toks);
                return std::nullopt;
            }
            break;
        case Kind::Atis:
        case Kind::Ndb:
        case Kind::Vor:
            if (isKey(key, {"-ANGLE", "-PORTEE"})) {
                textRun(o, row, 1, 2, toks, 3);
                return std::nullopt;
            }
            if (isKey(key, {"-DISTANCE", "-FREQUENCE"})) {
                storeNumberUnit(o, row, toks);
                return std::nullopt;
            }
            if (k == Kind::Atis && key == "-PISTES") {
                textRun(o, row, 1, 4, toks, 3);
                return std::nullopt;
            }
            if (k == Kind::Atis && key == "-TEXTE") {
                o.cell(row, 1) = textCell(FoldAccents(UnescapeText(std::string(tok(toks, 3)))));
                return std::nullopt;
            }
            if (k != Kind::Atis && key == "-NOM") {
                o.cell(row, 1) = textCell(tok(toks, 3));
                o.cell(row, 2) = unescapedCell(tok(toks, 4));
                return std::nullopt;
            }
            break;
        case Kind::Piste:
            if (isKey(key, {"-LONGUEUR", "-LARGEUR"})) {
                storeWholeUnit(o, row, toks);
                return std::nullopt;
            }
            if (isKey(key, {"-CAP", "-ID", "-TYPE"})) {
                textRun(o, row, 1, 2, toks, 3);
                return std::nullopt;
            }
            if (isKey(key, {"-SEUILDEBUT", "-SEUILFIN"})) {
                textRun(o, row, 1, 5, toks, 3);
                const std::string c1 = o.cell(row, 1).toText();
                if (!(c1 == "0" || c1 == "1" || c1 == "2" || c1 == "3"))
                    for (int c = 1; c <= 5; ++c) o.cell(row, c).clear();
                return std::nullopt;
            }
            if (isKey(key, {"-SIGNALDEBUT", "-SIGNALFIN"})) {
                textRun(o, row, 1, 3, toks, 3);
                if (o.cell(row, 2).equals("NONE")) o.cell(row, 2) = Cell("NON");
                return std::nullopt;
            }
            if (isKey(key, {"-VASIDEBUT", "-VASIFIN"})) {
                textRun(o, row, 1, 2, toks, 3);
                o.cell(row, 3) = numberCell(tok(toks, 5));
                o.cell(row, 4) = textCell(tok(toks, 6));
                if (o.cell(row, 1).equals("0") && o.cell(row, 2).equals("0"))
                    for (int c = 1; c <= 4; ++c) o.cell(row, c).clear();
                return std::nullopt;
            }
            if (isKey(key, {"-PAPIDEBUT", "-PAPIFIN", "-TVASIDEBUT", "-TVASIFIN"})) {
                o.cell(row, 1) = textCell(tok(toks, 3));
                o.cell(row, 2) = numberCell(tok(toks, 4));
                return std::nullopt;
            }
            if (isKey(key, {"-ILSDEBUT", "-ILSFIN"})) {
                o.cell(row, 1) = numberCell(tok(toks, 3));
                o.cell(row, 2) = textCell(tok(toks, 4));
                o.cell(row, 3) = numberCell(tok(toks, 5));
                textRun(o, row, 4, 10, toks, 6);
                o.cell(row, 6) = unescapedCell(tok(toks, 8));
                if (o.cell(row, 1).toNumber() == 0.0) o.cell(row, 1).clear();
                return std::nullopt;
            }
            if (row >= 17 && row <= 18) {
                storeNumberUnit(o, row, toks);
                return std::nullopt;
            }
            if (row >= 31 && row <= 36) {  // marker beacons
                storeNumberUnit(o, row, toks);
                return std::nullopt;
            }
            if (row >= 19 && row <= 24) {  // runway-end VORs
                o.cell(row, 1) = numberCell(tok(toks, 3));
                textRun(o, row, 2, 9, toks, 4);
                return std::nullopt;
            }
            if (row >= 25 && row <= 30) {  // runway-end NDBs
                o.cell(row, 1) = numberCell(tok(toks, 3));
                textRun(o, row, 2, 8, toks, 4);
                return std::nullopt;
            }
            break;
        case Kind::Polygone:
            if (key == "-COULEUR") {
                textRun(o, row, 1, 3, toks, 3);
                return std::nullopt;
            }
            if (key == "-TEXTURE") {
                o.cell(row, 1) = textCell(tok(toks, 3));
                o.cell(row, 2) = numberCell(tok(toks, 4));
                return std::nullopt;
            }
            if (isKey(key, {"-RANGE", "-CLTAXI", "-DETAIL"})) {
                textRun(o, row, 1, 2, toks, 3);
                return std::nullopt;
            }
            if (key == "-ALTITUDE") {
                storeWholeUnit(o, row, toks);
                o.cell(row, 3) = textCell(tok(toks, 5));
                return std::nullopt;
            }
            break;
        case Kind::Route:
            if (key == "-COULEUR") {
                textRun(o, row, 1, 3, toks, 3);
                return std::nullopt;
            }
            if (key == "-LARGEUR") {
                storeNumberUnit(o, row, toks);
                return std::nullopt;
            }
            if (key == "-POLY3D") {
                o.cell(row, 1) = textCell(tok(toks, 3));
                o.cell(row, 2) = numberCell(tok(toks, 4));
                textRun(o, row, 3, 7, toks, 5);
                return std::nullopt;
            }
            if (isKey(key, {"-DISTANCE", "-RANGE", "-VRANGE", "-DETAIL"})) {
                textRun(o, row, 1, 2, toks, 3);
                return std::nullopt;
            }
            if (key == "-ESPACEMENT") {
                textRun(o, row, 1, 6, toks, 3);
                return std::nullopt;
            }
            break;
        case Kind::Batiment:
            if (isKey(key, {"-LONGUEUR", "-LARGEUR"})) {
                o.cell(row, 1) = wholeCell(tok(toks, 3));
                return std::nullopt;
            }
            if (key == "-ALTITUDE") {
                storeWholeUnit(o, row, toks);
                return std::nullopt;
            }
            break;
        case Kind::Poly3d:
            if (key == "-TYPE") {
                const std::string_view t = tok(toks, 3);
                std::string name(t);
                if (t.size() > 1 && t[0] == '@' && !ctx_.projectFolder.empty() &&
                    !isAbsoluteMacroPath(t.substr(1)))
                    name = "@" + JoinPath(ctx_.projectFolder, std::string(t.substr(1)));
                o.cell(row, 1) = textCell(name);
                if (!name.empty() && name[0] == '@' && ctx_.onUserMacro) ctx_.onUserMacro(s_, n);
                return std::nullopt;
            }
            if (isKey(key, {"-LONGUEUR", "-LARGEUR"})) {
                o.cell(row, 1) = wholeCell(tok(toks, 3));
                return std::nullopt;
            }
            if (isKey(key, {"-HAUTEUR", "-COULEUR"})) {
                textRun(o, row, 1, 4, toks, 3);
                return std::nullopt;
            }
            if (key == "-TAILLE") {
                o.cell(row, 1) = numberCell(tok(toks, 3));
                return std::nullopt;
            }
            if (key == "-RANGE") {
                textRun(o, row, 1, 2, toks, 3);
                return std::nullopt;
            }
            if (key == "-ALTITUDE") {
                storeWholeUnit(o, row, toks);
                return std::nullopt;
            }
            break;
        case Kind::Dyn:
            if (key == "-ORIENTATION") {
                textRun(o, row, 1, 2, toks, 3);
                return std::nullopt;
            }
            if (key == "-COULEUR") {
                textRun(o, row, 1, 5, toks, 3);
                return std::nullopt;
            }
            break;
    }
    o.cell(row, 1) = textCell(tok(toks, 3));
    return std::nullopt;
}

// Splits one line into tokens: spaces separate, ";" ends the useful part and
// drops the token it stands in. False when the line holds too many tokens.
bool splitTokens(std::string_view line, std::vector<std::string>& toks) {
    toks.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && line[i] == ' ') ++i;
        if (i >= n) break;
        const std::size_t start = i;
        while (i < n && line[i] != ' ' && line[i] != ';') ++i;
        if (i < n && line[i] == ';') break;
        if (static_cast<int>(toks.size()) >= kMaxLineTokens) return false;
        toks.emplace_back(line.substr(start, i - start));
    }
    return true;
}

void upperAscii(std::string& s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
}

}  // namespace

LoadResult readProject(const std::string& bytes, Scenery& s, const ProjectContext& ctx) {
    ClearModel(s, ctx.language, ctx.hooks);
    if (ctx.progress) ctx.progress(0);

    LineReader reader(s, ctx);
    std::vector<std::string> toks;
    const std::size_t length = bytes.size();
    std::size_t counter = 0;
    int percent = 0;
    int lineNumber = 0;

    auto fail = [&](const std::string& code) {
        ClearModel(s, ctx.language, ctx.hooks);
        LoadResult r;
        r.status = LoadStatus::Failed;
        r.line = lineNumber;
        r.code = code;
        return r;
    };

    std::size_t pos = 0;
    while (pos < length) {
        // A line ends at CR or CR LF; a lone LF belongs to the line.
        std::size_t end = bytes.find('\r', pos);
        if (end == std::string::npos) end = length;
        const std::string_view raw(bytes.data() + pos, end - pos);
        std::size_t next = end;
        if (next < length) {
            ++next;
            if (next < length && bytes[next] == '\n') ++next;
        }
        pos = next;
        ++lineNumber;

        counter += raw.size() + 2;
        if (ctx.progress && length > 0) {
            const double ratio = static_cast<double>(counter) / static_cast<double>(length);
            const int p = ratio >= 1.0 ? 100 : static_cast<int>(ratio * 100.0);
            if (p != percent) {
                percent = p;
                ctx.progress(p);
            }
        }

        if (raw.size() > kMaxLineBytes) return fail("line length");
        if (!splitTokens(cp1252::toUtf8(raw), toks)) return fail("tokens");
        if (toks.empty()) continue;
        upperAscii(toks[0]);
        if (auto f = reader.process(toks)) return fail(f->code);
    }

    FillDefaults(s, ctx.language, ctx.hooks);
    return {};
}

LoadResult LectureFichierBrv(const std::string& path, Scenery& s, const ProjectContext& ctx) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        ClearModel(s, ctx.language, ctx.hooks);
        LoadResult r;
        r.status = LoadStatus::CannotOpen;
        r.code = "open";
        return r;
    }
    return readProject(bytes, s, ctx);
}

std::string loadFailureMessage(const LoadResult& r, const std::string& path, Language language) {
    if (r.status == LoadStatus::CannotOpen)
        return language == Language::French ? "Le fichier " + path + " n'existe pas."
                             : "The file " + path + " doesn't exist.";
    const std::string line = std::to_string(r.line);
    return language == Language::French
               ? "Erreur de lecture du fichier " + path + " \xC3\xA0 la ligne " + line + " : " + r.code
               : "Error reading the file " + path + " at line " + line + ": " + r.code;
}

// ---------------------------------------------------------------------------
// Writer

namespace {

// How one row is written: columns first..last, those in numeric (bit c set)
// through PointDecimal; "end" rows write no space after the last cell.
struct Shape {
    int last;
    unsigned numeric = 0;
    bool end = false;
};

constexpr unsigned N(int c) { return 1u << c; }

const Shape kLatLon{7, N(2) | N(4) | N(6), false};

Shape recordShape(Record r, int row) {
    switch (r) {
        case Record::General:
            if (row == 1) return {2, N(1), true};
            return {2};
        case Record::Reference:
            if (row <= 2) return kLatLon;
            return {1, 0, true};
        case Record::Scene:
            if (row <= 2) return {3};
            if (row == 3) return {2, N(1), true};
            if (row == 4) return {3, N(3), true};
            return {5};
        case Record::Fuel: return {2};
        case Record::Dyn2: return {5};
        case Record::Inclure: return {1};
    }
    return {1};
}

Shape kindShape(Kind k, int row) {
    switch (k) {
        case Kind::Position:
            if (row == 4 || row == 5) return kLatLon;
            if (row == 7 || row == 8 || row == 10) return {2, N(1), true};
            return {7};
        case Kind::Atis:
            if (row == 4 || row == 5) return {2, N(1), true};
            return {4};
        case Kind::Ndb:
        case Kind::Vor:
            if (row == 4 || row == 5) return {2, N(1), true};
            return {2};
        case Kind::Piste:
            if (row <= 12) return {10};
            if (row == 13 || row == 14) return {4, N(3), true};
            if (row == 15 || row == 16) return {10, N(1) | N(3)};
            if (row == 17 || row == 18) return {2, 0, true};
            if (row >= 19 && row <= 36) return {10, N(1)};
            if (row == 37) return {10};
            return {2, N(2), true};  // PAPI and T-VASI
        case Kind::Polygone:
            if (row == 2) return {2, N(2), true};
            return {3};
        case Kind::Route:
            if (row == 1) return {5};
            if (row == 2) return {2, N(1)};
            if (row == 4) return {7, N(2), true};
            return {7};
        case Kind::Batiment: return {2};
        case Kind::Poly3d:
            if (row == 4 || row == 5 || row == 7) return {1, N(1), true};
            return {4};
        case Kind::Dyn: return {5};
    }
    return {1};
}

bool escapedRecordCell(Record r, int row) {
    switch (r) {
        case Record::General: return row == 2 || row == 5;
        case Record::Reference: return row == 3;
        case Record::Scene: return row == 1 || row == 5;
        case Record::Fuel: return row == 4;
        case Record::Dyn2: return row == 4;
        case Record::Inclure: return row == 2;
    }
    return false;
}

// The escaped free-text cells of a kind's row; 0 when none.
int escapedKindColumn(Kind k, int row) {
    const KindInfo& info = kindInfo(k);
    if (info.keys[static_cast<std::size_t>(row)] == "-COMMENT = ") return 1;
    switch (k) {
        case Kind::Position: return row == 3 ? 1 : 0;
        case Kind::Atis: return row == 8 ? 1 : 0;
        case Kind::Ndb: return row == 7 ? 2 : 0;
        case Kind::Vor: return row == 8 ? 2 : 0;
        case Kind::Piste: return (row == 15 || row == 16) ? 6 : 0;
        default: return 0;
    }
}

class Writer {
public:
    void blank() { out_ += " \r\n"; }
    void line(const std::string& text) {
        out_ += text;
        out_ += "\r\n";
    }

    // Writes a row; the escaped column (0 when none) goes out escaped.
    // `emptyFirst` writes column 1 as an empty cell.
    void row(const std::string& key, const Object& o, int r, const Shape& shape, int escapedColumn,
             bool emptyFirst = false) {
        out_ += key;
        out_ += ' ';
        for (int c = 1; c <= shape.last; ++c) {
            std::string text = (emptyFirst && c == 1) ? std::string() : o.cell(r, c).toText();
            if (c == escapedColumn && o.cell(r, c).isText()) text = EscapeText(std::move(text));
            if (shape.numeric & N(c)) text = PointDecimal(std::move(text));
            out_ += text;
            if (!(shape.end && c == shape.last)) out_ += ' ';
        }
        out_ += "\r\n";
    }

    std::string& text() { return out_; }

private:
    std::string out_;
};

// The number of points a polygon or road writes: its -MAX, within 0..200.
int pointCount(const Object& o, int maxRow) {
    const double v = o.cell(maxRow, 1).toNumber();
    if (!(v > 0.0)) return 0;
    if (v >= kMaxPoints) return kMaxPoints;
    return static_cast<int>(v);
}

void writeRecord(Writer& w, const Scenery& s, Record r) {
    const RecordInfo& info = recordInfo(r);
    const Object& o = s.record(r);
    w.line(info.keyword);
    for (int row = 1; row <= info.rowCount; ++row)
        w.row(info.keys[static_cast<std::size_t>(row)], o, row, recordShape(r, row),
              escapedRecordCell(r, row) ? 1 : 0);
}

void writeObject(Writer& w, const Scenery& s, Kind k, int n) {
    const KindInfo& info = kindInfo(k);
    const Object& o = s.object(k, n);
    w.line(std::string(info.keyword) + " " + std::to_string(n));
    const bool sizeByTaille = k == Kind::Poly3d && o.cell(rows::poly3d::Taille, 1).toNumber() == 0.0;
    for (int row = 1; row <= info.rowCount; ++row) {
        const std::string& key = info.keys[static_cast<std::size_t>(row)];
        if (k == Kind::Polygone && row == rows::polygone::Texture && o.cell(row, 1).toText().empty()) continue;
        if ((k == Kind::Route && row == rows::route::Poly3d && o.cell(row, 1).toText().empty()) ||
            (k == Kind::Poly3d && (row == 4 || row == 5) && !sizeByTaille)) {
            w.line(key);
            continue;
        }
        // An ILS frequency of "0" means no ILS and is written empty.
        const bool noIls = k == Kind::Piste && (row == rows::piste::IlsDebut || row == rows::piste::IlsFin) &&
                           o.cell(row, 1).equals("0");
        w.row(key, o, row, kindShape(k, row), escapedKindColumn(k, row), noIls);
    }
    if (info.hasPoints) {
        const int count = pointCount(o, info.maxRow);
        for (int p = 1; p <= count; ++p) {
            const Point& pt = o.point(p);
            std::string l = "-POINT = " + std::to_string(p) + "  " + std::to_string(pt.x) + "  " +
                            std::to_string(pt.y) + "  ";
            if (k == Kind::Polygone) l += std::to_string(pt.taxi) + "  ";
            w.line(l);
        }
    }
    w.blank();
}

}  // namespace

std::string projectFileText(const Scenery& s, const std::string& title, const std::string& dateTime) {
    Writer w;
    w.line("; " + title + "       " + dateTime + "       Brenvik v2.10");
    w.blank();
    w.blank();
    for (Record r : {Record::General, Record::Reference, Record::Scene}) {
        writeRecord(w, s, r);
        w.blank();
    }
    for (int k = 0; k < kKindCount; ++k)
        for (int n = 1; n <= s.count(static_cast<Kind>(k)); ++n) writeObject(w, s, static_cast<Kind>(k), n);
    if (s.exists(Record::Fuel)) {
        writeRecord(w, s, Record::Fuel);
        w.blank();
    }
    if (s.exists(Record::Dyn2)) {
        writeRecord(w, s, Record::Dyn2);
        w.blank();
    }
    if (s.exists(Record::Inclure)) {
        writeRecord(w, s, Record::Inclure);
        const double max = s.record(Record::Inclure).cell(rows::inclure::Max, 1).toNumber();
        const int count = max > 0.0 ? (max >= kMaxIncludes ? kMaxIncludes : static_cast<int>(max)) : 0;
        const auto& list = s.includes();
        for (int i = 0; i < count; ++i) {
            std::string l = "-VISUEL =  ";
            if (i < static_cast<int>(list.size())) {
                l += list[static_cast<std::size_t>(i)].file.toText();
                l += ' ';
                l += list[static_cast<std::size_t>(i)].params.toText();
            } else {
                l += ' ';
            }
            l += std::string(39, ' ');
            w.line(l);
        }
        w.blank();
    }
    w.blank();
    w.blank();
    w.line("FIN");
    return cp1252::fromUtf8(w.text());
}

WriteResult WriteProjectFile(const std::string& path, const Scenery& s, const std::string& dateTime) {
    std::string title = FileTitleOf(path);
    if (title.empty()) title = path;
    const std::string bytes = projectFileText(s, title, dateTime);
    WriteResult r;
    const std::string folder = FolderOf(path);
    std::error_code ec;
    if (path.empty() || (!folder.empty() && !std::filesystem::is_directory(folder, ec))) {
        r.status = WriteStatus::Missing;
        r.code = "folder";
        return r;
    }
    std::string error;
    if (!WriteFileAtomic(path, bytes, &error)) {
        r.status = WriteStatus::Failed;
        r.code = error.empty() ? "write" : error;
        return r;
    }
    return r;
}

std::string writeFailureMessage(const WriteResult& r, const std::string& path, Language language) {
    if (r.status == WriteStatus::Missing)
        return language == Language::French ? "Le fichier " + path + " n'existe pas."
                             : "The file " + path + " doesn't exist.";
    return language == Language::French ? "Erreur d'\xC3\xA9" "criture du fichier " + path + " : " + r.code
                          : "Error writing the file " + path + ": " + r.code;
}

}  // namespace brv
