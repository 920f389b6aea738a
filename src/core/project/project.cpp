/*
 * Reads and writes the project text file. The reader splits each line into space-separated tokens,
 * takes an upper-cased first word as a section keyword (a kind, a record or FIN), and stores each
 * "-" row into the current object's cells. The writer walks the same per-kind and per-record
 * RowLayout tables to turn cells back into rows: the table letters drive reading, and last,
 * numeric, end and Put drive writing. Free text travels with spaces as '_' and carriage returns as
 * '~', so EscapeText, UnescapeText and the writer's escapeFrom must stay inverse. A load clears
 * the model first and again on any failure, and only a successful load ends with FillDefaults.
 */
#include "project/project.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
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
    // Works byte by byte: space becomes '_' and CR becomes '~', so a free text stays one token on
    // its line; LF and every other byte are kept. Example: "Old tower\r" becomes "Old_tower~".
    for (char& ch : text) {
        if (ch == ' ') ch = '_';
        else if (ch == '\r') ch = '~';
    }
    return text;
}

// Returns the first character the file cannot give back unchanged, or an empty string when every
// character is kept. ';' would end the line's useful part in splitTokens, '_' and '~' would read
// back as space and CR, and a multibyte character may have no cp1252 form.
std::string UnkeptCharacter(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Length from the UTF-8 lead byte: below 0x80 gives 1, 110xxxxx gives 2, 1110xxxx gives 3
        // and 11110xxx gives 4. A stray continuation byte or invalid lead counts as 1. Example:
        // 0xC3 >> 5 is 6, so "é" is taken as 2 bytes.
        std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // Clamps a sequence cut short by the end of the text, so substr never reaches past it; a
        // lone 0xE2 as the last byte is taken as 1 byte.
        n = std::min(n, utf8.size() - i);
        const std::string_view ch = utf8.substr(i, n);
        i += n;
        if (ch == ";" || ch == "_" || ch == "~") return std::string(ch);
        // Only multibyte characters are tested: the character is kept when converting it with
        // cp1252::fromUtf8 and back with toUtf8 returns the same bytes.
        if (n > 1 && cp1252::toUtf8(cp1252::fromUtf8(ch)) != ch) return std::string(ch);
    }
    return {};
}

// Inverse of EscapeText: '_' becomes space and '~' becomes CR, so a literal '_' or '~' in the
// saved text comes back changed.
std::string UnescapeText(std::string text) {
    for (char& ch : text) {
        if (ch == '_') ch = ' ';
        else if (ch == '~') ch = '\r';
    }
    return text;
}

// Folds only the lower-case letters listed in kFolds to their plain letter; capitals and any other
// C3 xx pair pass through unchanged. Example: "été" (C3 A9 74 C3 A9) becomes "ete". The reader
// applies it to 'F' cells after unescaping them.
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
        // The bounds test copies a 0xC3 that ends the text as a plain byte instead of reading past
        // the end.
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
                // Skips the second byte, already replaced by the plain letter.
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Turns decimal commas into points through num::pointDecimal; the writer does the same in place
// for numeric columns.
std::string PointDecimal(std::string text) { return num::pointDecimal(std::move(text)); }

// ---------------------------------------------------------------------------
// Row tables: one per kind and per single record, in row order. Each entry
// says how the reader stores the row's tokens and how the writer writes its
// cells.

namespace {

// What the reader does after storing a row's cells.
enum class Fix : unsigned char {
    // None leaves the stored cells as read; the other values each run one extra step in storeFixed
    // after the cells are stored.
    None,
    Scale,      // GENERAL -ECHELLE: the model's scale (a scale of 0 fails the load)
    MagVar,     // SCENE -CORMAG: the model's magnetic variation
    Seuil,      // threshold: all five cells emptied unless c1 is 0, 1, 2 or 3
    Signal,     // approach lights: c2 "NONE" is stored as "NON"
    Vasi,       // VASI: all four cells emptied when c1 and c2 are both "0"
    Ils,        // ILS: c1 emptied when it is 0
    MacroType,  // 3D object -TYPE: a relative user macro gets the project folder
};

// When the writer writes a row's line.
enum class Put : unsigned char {
    Always,
    SkipWhenEmpty,     // no line when c1 is empty (polygon -TEXTURE)
    BareWhenEmpty,     // the key alone when c1 is empty (road -POLY3D)
    BareUnlessSized,   // the key alone unless -TAILLE c1 is 0 (3D object sizes)
    ZeroIlsEmpty,      // c1 written empty when it is "0" (runway ILS)
};

// One table entry: reading uses row, cells and fix, and writing uses row, last, numeric, end and
// put. The Put rules are applied only by writeObject, so on record tables put stays Always.
struct RowLayout {
    // 1-based row number, equal to the entry's index plus one (checked by inRowOrder), so
    // RowTable::layout can index by it.
    int row;
    // Reader: one letter per column from c1, each taking the token two
    // places further (c1 <- t3): T text, N number, W whole number,
    // U unescaped text, F unescaped text with its accents folded.
    const char* cells;
    Fix fix;
    // Writer: columns 1..last, those in `numeric` through PointDecimal;
    // `end` writes no blank after the last cell. The U or F column is
    // written escaped.
    int last;
    // Bit c set means column c goes through PointDecimal when written; bit 0 is never used because
    // columns start at 1.
    unsigned numeric;
    bool end;
    Put put;
};

// Bit for column c. Example: N(2) | N(4) | N(6) is 4 + 16 + 64 = 84, the latitude and longitude
// mask.
constexpr unsigned N(int c) { return 1u << c; }

// Argument order differs from the struct's field order: fix comes after end here. The defaults
// give no numeric columns, a trailing blank, no extra reading step and a line always written.
constexpr RowLayout R(int row, const char* cells, int last, unsigned numeric = 0, bool end = false,
                    Fix fix = Fix::None, Put put = Put::Always) {
    return RowLayout{row, cells, fix, last, numeric, end, put};
}

// Seven columns read alternately as text and number; the numbers in columns 2, 4 and 6 are written
// with decimal points.
constexpr const char* kLatLonCells = "TNTNTNT";
constexpr unsigned kLatLonNumbers = N(2) | N(4) | N(6);

namespace position = rows::position;
// A row may write more columns than its letters read. Example: PosX reads only c1 but writes
// c1..c7, so columns 2..7 go out from whatever those cells hold.
constexpr RowLayout kPositionRows[] = {
    R(position::PosX, "T", 7),
    R(position::PosY, "T", 7),
    R(position::Nom, "U", 7),
    R(position::Latitude, kLatLonCells, 7, kLatLonNumbers),
    R(position::Longitude, kLatLonCells, 7, kLatLonNumbers),
    R(position::Cap, "TT", 7),
    R(position::Com, "NT", 2, N(1), true),
    R(position::Nav1, "NT", 2, N(1), true),
    R(position::Obi1, "TT", 7),
    R(position::Nav2, "NT", 2, N(1), true),
    R(position::Obi2, "TT", 7),
    R(position::Comment, "U", 7),
};

namespace atis = rows::atis;
constexpr RowLayout kAtisRows[] = {
    R(atis::PosX, "T", 4),
    R(atis::PosY, "T", 4),
    R(atis::Angle, "TT", 4),
    R(atis::Distance, "NT", 2, N(1), true),
    R(atis::Frequence, "NT", 2, N(1), true),
    R(atis::Portee, "TT", 4),
    R(atis::Pistes, "TTTT", 4),
    R(atis::Texte, "F", 4),
    R(atis::Visible, "T", 4),
    R(atis::Comment, "U", 4),
};

namespace ndb = rows::ndb;
constexpr RowLayout kNdbRows[] = {
    R(ndb::PosX, "T", 2),
    R(ndb::PosY, "T", 2),
    R(ndb::Angle, "TT", 2),
    R(ndb::Distance, "NT", 2, N(1), true),
    R(ndb::Frequence, "NT", 2, N(1), true),
    R(ndb::Portee, "TT", 2),
    R(ndb::Nom, "TU", 2),
    R(ndb::Visible, "T", 2),
    R(ndb::Comment, "U", 2),
};

namespace vor = rows::vor;
constexpr RowLayout kVorRows[] = {
    R(vor::PosX, "T", 2),
    R(vor::PosY, "T", 2),
    R(vor::Angle, "TT", 2),
    R(vor::Distance, "NT", 2, N(1), true),
    R(vor::Frequence, "NT", 2, N(1), true),
    R(vor::Dme, "T", 2),
    R(vor::Portee, "TT", 2),
    R(vor::Nom, "TU", 2),
    R(vor::Visible, "T", 2),
    R(vor::Tacan, "T", 2),
    R(vor::Comment, "U", 2),
};

namespace piste = rows::piste;
// Runway beacon rows read a number then text columns (9 for a VOR, 8 for an NDB), and both write
// 10 columns with only c1 numeric.
constexpr const char* kRunwayVorCells = "NTTTTTTTT";
constexpr const char* kRunwayNdbCells = "NTTTTTTT";
// VASI rows read and write four cells with no trailing blank. ILS rows empty a zero frequency when
// read and write c1 empty when it holds "0".
constexpr RowLayout kPisteRows[] = {
    R(piste::PosX, "T", 10),
    R(piste::PosY, "T", 10),
    R(piste::Longueur, "WT", 10),
    R(piste::Largeur, "WT", 10),
    R(piste::Cap, "TT", 10),
    R(piste::Id, "TT", 10),
    R(piste::Type, "TT", 10),
    R(piste::Surface, "T", 10),
    R(piste::SeuilDebut, "TTTTT", 10, 0, false, Fix::Seuil),
    R(piste::SeuilFin, "TTTTT", 10, 0, false, Fix::Seuil),
    R(piste::SignalDebut, "TTT", 10, 0, false, Fix::Signal),
    R(piste::SignalFin, "TTT", 10, 0, false, Fix::Signal),
    R(piste::VasiDebut, "TTNT", 4, N(3), true, Fix::Vasi),
    R(piste::VasiFin, "TTNT", 4, N(3), true, Fix::Vasi),
    R(piste::IlsDebut, "NTNTTUTTTT", 10, N(1) | N(3), false, Fix::Ils, Put::ZeroIlsEmpty),
    R(piste::IlsFin, "NTNTTUTTTT", 10, N(1) | N(3), false, Fix::Ils, Put::ZeroIlsEmpty),
    R(piste::IlsDebutRange, "NT", 2, 0, true),
    R(piste::IlsFinRange, "NT", 2, 0, true),
    R(piste::VorDebut, kRunwayVorCells, 10, N(1)),
    R(piste::VorDebut2, kRunwayVorCells, 10, N(1)),
    R(piste::VorDebut3, kRunwayVorCells, 10, N(1)),
    R(piste::VorFin, kRunwayVorCells, 10, N(1)),
    R(piste::VorFin2, kRunwayVorCells, 10, N(1)),
    R(piste::VorFin3, kRunwayVorCells, 10, N(1)),
    R(piste::NdbDebut, kRunwayNdbCells, 10, N(1)),
    R(piste::NdbDebut2, kRunwayNdbCells, 10, N(1)),
    R(piste::NdbDebut3, kRunwayNdbCells, 10, N(1)),
    R(piste::NdbFin, kRunwayNdbCells, 10, N(1)),
    R(piste::NdbFin2, kRunwayNdbCells, 10, N(1)),
    R(piste::NdbFin3, kRunwayNdbCells, 10, N(1)),
    R(piste::ImDebut, "NT", 10, N(1)),
    R(piste::MmDebut, "NT", 10, N(1)),
    R(piste::OmDebut, "NT", 10, N(1)),
    R(piste::ImFin, "NT", 10, N(1)),
    R(piste::MmFin, "NT", 10, N(1)),
    R(piste::OmFin, "NT", 10, N(1)),
    R(piste::Comment, "U", 10),
    R(piste::PapiDebut, "TN", 2, N(2), true),
    R(piste::PapiFin, "TN", 2, N(2), true),
    R(piste::TvasiDebut, "TN", 2, N(2), true),
    R(piste::TvasiFin, "TN", 2, N(2), true),
};

namespace polygone = rows::polygone;
// Texture writes no line at all when its c1 is empty, so an untextured polygon's file has no
// -TEXTURE row.
constexpr RowLayout kPolygoneRows[] = {
    R(polygone::Couleur, "TTT", 3),
    R(polygone::Texture, "TN", 2, N(2), true, Fix::None, Put::SkipWhenEmpty),
    R(polygone::Range, "TT", 3),
    R(polygone::Cltaxi, "TT", 3),
    R(polygone::Altitude, "WTT", 3),
    R(polygone::Layer, "T", 3),
    R(polygone::Detail, "TT", 3),
    R(polygone::Comment, "U", 3),
    R(polygone::Max, "T", 3),
};

namespace route = rows::route;
// Poly3d writes its key alone when c1 is empty. Largeur writes two cells followed by a blank,
// because end is left false.
constexpr RowLayout kRouteRows[] = {
    R(route::Couleur, "TTT", 5),
    R(route::Largeur, "NT", 2, N(1)),
    R(route::Type, "T", 7),
    R(route::Poly3d, "TNTTTTT", 7, N(2), true, Fix::None, Put::BareWhenEmpty),
    R(route::Distance, "TT", 7),
    R(route::Espacement, "TTTTTT", 7),
    R(route::Range, "TT", 7),
    R(route::Vrange, "TT", 7),
    R(route::Layer, "T", 7),
    R(route::Detail, "TT", 7),
    R(route::Comment, "U", 7),
    R(route::Max, "T", 7),
};

namespace batiment = rows::batiment;
constexpr RowLayout kBatimentRows[] = {
    R(batiment::PosX, "T", 2),
    R(batiment::PosY, "T", 2),
    R(batiment::Longueur, "W", 2),
    R(batiment::Largeur, "W", 2),
    R(batiment::Hauteur, "T", 2),
    R(batiment::Type, "T", 2),
    R(batiment::Orientation, "T", 2),
    R(batiment::Altitude, "WT", 2),
    R(batiment::Detail, "T", 2),
    R(batiment::Comment, "U", 2),
};

namespace poly3d = rows::poly3d;
// Type gets the project folder joined to a relative user macro. Longueur and Largeur write their
// key alone when Taille is not 0, and one numeric cell when it is.
constexpr RowLayout kPoly3dRows[] = {
    R(poly3d::PosX, "T", 4),
    R(poly3d::PosY, "T", 4),
    R(poly3d::Type, "T", 4, 0, false, Fix::MacroType),
    R(poly3d::Longueur, "W", 1, N(1), true, Fix::None, Put::BareUnlessSized),
    R(poly3d::Largeur, "W", 1, N(1), true, Fix::None, Put::BareUnlessSized),
    R(poly3d::Hauteur, "TTTT", 4),
    R(poly3d::Taille, "N", 1, N(1), true),
    R(poly3d::Orientation, "T", 4),
    R(poly3d::Couleur, "TTTT", 4),
    R(poly3d::Range, "TT", 4),
    R(poly3d::Altitude, "WT", 4),
    R(poly3d::Detail, "T", 4),
    R(poly3d::Comment, "U", 4),
};

namespace dyn = rows::dyn;
// Dyn rows keep defaults, writing five columns each.
constexpr RowLayout kDynRows[] = {
    R(dyn::PosX, "T", 5),
    R(dyn::PosY, "T", 5),
    R(dyn::Type, "T", 5),
    R(dyn::Orientation, "TT", 5),
    R(dyn::Couleur, "TTTTT", 5),
    R(dyn::Detail, "T", 5),
    R(dyn::Comment, "U", 5),
};

namespace general = rows::general;
// Echelle is read by the scale branch of storeFixed, which skips its letters. The writer still
// uses its entry: two cells, c1 numeric, no trailing blank.
constexpr RowLayout kGeneralRows[] = {
    R(general::Echelle, "NT", 2, N(1), true, Fix::Scale),
    R(general::Auteur, "U", 2),
    R(general::Compatible, "T", 2),
    R(general::Range, "TT", 2),
    R(general::Comment1, "U", 2),
};

namespace reference = rows::reference;
// Comment writes a single cell with no trailing blank, while the coordinates write seven columns
// each.
constexpr RowLayout kReferenceRows[] = {
    R(reference::Latitude, kLatLonCells, 7, kLatLonNumbers),
    R(reference::Longitude, kLatLonCells, 7, kLatLonNumbers),
    R(reference::Comment, "U", 1, 0, true),
};

namespace scene = rows::scene;
// Cormag feeds the scenery's magnetic variation after its cells are stored; Paysage writes c3 with
// a decimal point.
constexpr RowLayout kSceneRows[] = {
    R(scene::Nom, "U", 3),
    R(scene::Altitude, "WT", 3),
    R(scene::Cormag, "NT", 2, N(1), true, Fix::MagVar),
    R(scene::Paysage, "TTN", 3, N(3), true),
    R(scene::Comment, "U", 5),
    R(scene::Exclusion, "TTTTT", 5),
};

namespace fuel = rows::fuel;
constexpr RowLayout kFuelRows[] = {
    R(fuel::PosX, "T", 2),
    R(fuel::PosY, "T", 2),
    R(fuel::Largeur, "WT", 2),
    R(fuel::Comment, "U", 2),
};

namespace dyn2 = rows::dyn2;
// Same layout as the last four rows of kDynRows, written as its own record.
constexpr RowLayout kDyn2Rows[] = {
    R(dyn2::Type, "T", 5),
    R(dyn2::Couleur, "TTTTT", 5),
    R(dyn2::Detail, "T", 5),
    R(dyn2::Comment, "U", 5),
};

namespace inclure = rows::inclure;
// -VISUEL lines are not rows of this table: storeInclude reads them and projectFileText writes
// them after the record, counted by -MAX.
constexpr RowLayout kInclureRows[] = {
    R(inclure::Oavi, "T", 1),
    R(inclure::Comment, "U", 1),
    R(inclure::Max, "T", 1),
};

// A table lists every row once, in row order.
template <std::size_t Count>
constexpr bool inRowOrder(const RowLayout (&table)[Count]) {
    for (std::size_t i = 0; i < Count; ++i)
        if (table[i].row != static_cast<int>(i) + 1) return false;
    return true;
}
static_assert(inRowOrder(kPositionRows) && inRowOrder(kAtisRows) && inRowOrder(kNdbRows) && inRowOrder(kVorRows) &&
              inRowOrder(kPisteRows) && inRowOrder(kPolygoneRows) && inRowOrder(kRouteRows) &&
              inRowOrder(kBatimentRows) && inRowOrder(kPoly3dRows) && inRowOrder(kDynRows));
static_assert(inRowOrder(kGeneralRows) && inRowOrder(kReferenceRows) && inRowOrder(kSceneRows) &&
              inRowOrder(kFuelRows) && inRowOrder(kDyn2Rows) && inRowOrder(kInclureRows));

// A view over one table; layout(row) expects row in 1..count and does no bounds check.
struct RowTable {
    const RowLayout* rows;
    int count;
    const RowLayout& layout(int row) const { return rows[row - 1]; }
};

template <std::size_t Count>
constexpr RowTable tableOf(const RowLayout (&t)[Count]) {
    return RowTable{t, static_cast<int>(Count)};
}

// Indexed by the Kind's numeric value, so the list must follow the enum's order; tables are built
// once on first use.
const RowTable& kindRows(Kind k) {
    static const std::array<RowTable, kKindCount> tables = {
        tableOf(kPositionRows), tableOf(kAtisRows),     tableOf(kNdbRows),      tableOf(kVorRows),
        tableOf(kPisteRows),    tableOf(kPolygoneRows), tableOf(kRouteRows),    tableOf(kBatimentRows),
        tableOf(kPoly3dRows),   tableOf(kDynRows),
    };
    return tables[static_cast<std::size_t>(k)];
}

// Indexed by the Record's numeric value, in the enum's order, like kindRows.
const RowTable& recordRows(Record r) {
    static const std::array<RowTable, kRecordCount> tables = {
        tableOf(kGeneralRows), tableOf(kReferenceRows), tableOf(kSceneRows),
        tableOf(kFuelRows),    tableOf(kDyn2Rows),      tableOf(kInclureRows),
    };
    return tables[static_cast<std::size_t>(r)];
}

// The escaped free-text column of a row (its U or F cell); 0 when none.
int escapedColumn(const RowLayout& layout) {
    for (int c = 0; layout.cells[c] != '\0'; ++c)
        if (layout.cells[c] == 'U' || layout.cells[c] == 'F') return c + 1;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reader

namespace {

using Tokens = std::vector<std::string_view>;

// Row numbers by bare key ("-LONGUEUR") of a kind's or record's keys.
using KeyRows = std::unordered_map<std::string_view, int>;

// Starts at r = 1 because row numbers are 1-based and keys[0] is not a row key. A trailing " = "
// is cut, so "-LONGUEUR = " is found as "-LONGUEUR". On a repeated key, emplace keeps the first
// row.
KeyRows keyRowsOf(const std::vector<std::string>& keys) {
    KeyRows map;
    for (std::size_t r = 1; r < keys.size(); ++r) {
        std::string_view k = keys[r];
        if (k.size() >= 3 && k.substr(k.size() - 3) == " = ") k.remove_suffix(3);
        map.emplace(k, static_cast<int>(r));
    }
    return map;
}

// Maps are built once, on first call. Their keys view the strings in kindInfo(...).keys, which
// must stay alive and unchanged. 0 means an unknown key, and callers then ignore the row.
int kindRowOf(Kind k, std::string_view key) {
    static const std::array<KeyRows, kKindCount> maps = [] {
        std::array<KeyRows, kKindCount> m;
        for (int i = 0; i < kKindCount; ++i) m[static_cast<std::size_t>(i)] = keyRowsOf(kindInfo(static_cast<Kind>(i)).keys);
        return m;
    }();
    const KeyRows& m = maps[static_cast<std::size_t>(k)];
    const auto it = m.find(key);
    return it == m.end() ? 0 : it->second;
}

// Same as kindRowOf for the single records; 0 means the key is not a row of that record.
int recordRowOf(Record r, std::string_view key) {
    static const std::array<KeyRows, kRecordCount> maps = [] {
        std::array<KeyRows, kRecordCount> m;
        for (int i = 0; i < kRecordCount; ++i)
            m[static_cast<std::size_t>(i)] = keyRowsOf(recordInfo(static_cast<Record>(i)).keys);
        return m;
    }();
    const KeyRows& m = maps[static_cast<std::size_t>(r)];
    const auto it = m.find(key);
    return it == m.end() ? 0 : it->second;
}

// A section keyword (upper case): a kind, a record, FIN, or none.
struct Keyword {
    // Only the member matching type is meaningful; the other keeps its default.
    enum class Type { None, Kind, Record, End } type = Type::None;
    Kind kind = Kind::Position;
    Record record = Record::General;
};

// Unknown words give Type::None. Because emplace keeps the first entry, a kind keyword wins over a
// record keyword spelled the same, and either wins over "FIN".
Keyword keywordOf(std::string_view word) {
    static const std::unordered_map<std::string_view, Keyword> keywords = [] {
        std::unordered_map<std::string_view, Keyword> m;
        for (int i = 0; i < kKindCount; ++i) {
            const KindInfo& info = kindInfo(static_cast<Kind>(i));
            m.emplace(info.keyword, Keyword{Keyword::Type::Kind, info.kind, Record::General});
        }
        for (int i = 0; i < kRecordCount; ++i) {
            const RecordInfo& info = recordInfo(static_cast<Record>(i));
            m.emplace(info.keyword, Keyword{Keyword::Type::Record, Kind::Position, info.record});
        }
        m.emplace("FIN", Keyword{Keyword::Type::End, Kind::Position, Record::General});
        return m;
    }();
    const auto it = keywords.find(word);
    return it == keywords.end() ? Keyword{} : it->second;
}

// Token k of a line, counted from 1; empty when the line has fewer tokens.
std::string_view tok(const Tokens& toks, int k) {
    if (k < 1 || k > static_cast<int>(toks.size())) return {};
    return toks[static_cast<std::size_t>(k - 1)];
}

// A cell as the reader stores a token: a missing token leaves the cell
// empty (an empty cell counts as 0), so that the empty cells the writer
// leaves read back as empty cells.
Cell textCell(std::string_view t) { return t.empty() ? Cell() : Cell(t); }
// Empty tokens stay empty cells instead of becoming 0 through num::val.
Cell numberCell(std::string_view t) { return t.empty() ? Cell() : Cell(num::val(t)); }
// Keeps only num::wholePart of the parsed value, for 'W' columns.
Cell wholeCell(std::string_view t) { return t.empty() ? Cell() : Cell(num::wholePart(num::val(t))); }
Cell unescapedCell(std::string_view t) { return textCell(UnescapeText(std::string(t))); }
Cell foldedCell(std::string_view t) { return textCell(FoldAccents(UnescapeText(std::string(t)))); }

// Stores the row's cells by the letters of its table entry.
void storeCells(Object& o, int row, const char* cells, const Tokens& toks) {
    for (int c = 1; cells[c - 1] != '\0'; ++c) {
        const std::string_view t = tok(toks, c + 2);
        Cell& cell = o.cell(row, c);
        switch (cells[c - 1]) {
            case 'N': cell = numberCell(t); break;
            case 'W': cell = wholeCell(t); break;
            case 'U': cell = unescapedCell(t); break;
            case 'F': cell = foldedCell(t); break;
            default: cell = textCell(t); break;
        }
    }
}

// A double as a float, saturating where the float range ends.
float toFloat(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::max();
    if (v < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(v);
}

// Example: "c:\x" and "/lib/m" are absolute, while "lib\m" and "m" are relative and get the
// project folder.
bool isAbsoluteMacroPath(std::string_view name) {
    // name is the path after "@": "c:\..." or a path from the root.
    if (name.size() >= 2 && name[1] == ':') return true;
    if (!name.empty() && (name[0] == '\\' || name[0] == '/')) return true;
    return false;
}

// The 4e9 bound turns away NaN and huge values before num::nearestEven turns the double into an
// integer. The second test then keeps only values that fit int32, giving nullopt otherwise.
std::optional<int> pointCoordinate(std::string_view t) {
    const double raw = num::val(t);
    if (!(std::fabs(raw) < 4.0e9)) return std::nullopt;
    const double v = static_cast<double>(num::nearestEven(raw));
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

// Carries the current section from line to line. Rows go to the last instance of the current kind
// or to the current record, and the first failure found is returned to readProject.
class LineReader {
public:
    LineReader(Scenery& s, const ProjectContext& ctx) : s_(s), ctx_(ctx) {}

    // Processes one line's tokens (the first one upper case); returns the
    // error that stops the load, or None.
    LoadError process(const Tokens& toks);
    bool sawSection() const { return sawSection_; }
    const std::string& failedSection() const { return failedSection_; }

private:
    LoadError storeRow(const Tokens& toks);
    LoadError storeFixed(Object& o, const RowLayout& layout, const Tokens& toks, int instance);
    LoadError storePoint(Object& o, int maxRow, bool withTaxi, const Tokens& toks);
    LoadError storeInclude(const Tokens& toks);

    Scenery& s_;
    const ProjectContext& ctx_;
    // Set by every line that does not start with '-', so an unknown word switches to None and the
    // rows after it are ignored until the next keyword.
    Keyword current_;
    bool sawSection_ = false;
    // Name of the section whose limit was exceeded (a kind keyword or "-VISUEL"); fail copies it
    // into the result only for Capacity.
    std::string failedSection_;
};

// Expects a non-empty first token; splitTokens never yields empty tokens.
LoadError LineReader::process(const Tokens& toks) {
    // FUEL, DYN2 and INCLURE exist as soon as a line is read while they are
    // the current section, the line that ends them included.
    if (current_.type == Keyword::Type::Record &&
        (current_.record == Record::Fuel || current_.record == Record::Dyn2 || current_.record == Record::Inclure))
        s_.setExists(current_.record, true);

    const std::string_view first = toks[0];
    // Rows start with '-' and belong to the current section.
    if (first[0] == '-') return storeRow(toks);

    current_ = keywordOf(first);
    switch (current_.type) {
        case Keyword::Type::Kind: {
            sawSection_ = true;
            // addInstance returning 0 means the kind is full: the load stops, naming the kind.
            if (s_.addInstance(current_.kind) == 0) {
                failedSection_ = kindInfo(current_.kind).keyword;
                return LoadError::Capacity;
            }
            const KindInfo& info = kindInfo(current_.kind);
            // A new polygon or road starts without points.
            if (info.hasPoints) s_.object(current_.kind, s_.count(current_.kind)).value(info.maxRow) = Cell::whole(0);
            break;
        }
        case Keyword::Type::Record:
        case Keyword::Type::End: sawSection_ = true; break;
        case Keyword::Type::None: break;
    }
    return LoadError::None;
}

// Rows before the first instance of a kind (n == 0) and rows outside any section are dropped.
// -POINT and -VISUEL are caught before the key maps.
LoadError LineReader::storeRow(const Tokens& toks) {
    const std::string_view key = toks[0];
    if (current_.type == Keyword::Type::Kind) {
        const Kind k = current_.kind;
        const int n = s_.count(k);
        if (n == 0) return LoadError::None;
        Object& o = s_.object(k, n);
        const KindInfo& info = kindInfo(k);
        if (info.hasPoints && key == "-POINT") return storePoint(o, info.maxRow, k == Kind::Polygone, toks);
        const int row = kindRowOf(k, key);
        if (row == 0) return LoadError::None;
        return storeFixed(o, kindRows(k).layout(row), toks, n);
    }
    if (current_.type == Keyword::Type::Record) {
        const Record r = current_.record;
        if (r == Record::Inclure && key == "-VISUEL") return storeInclude(toks);
        const int row = recordRowOf(r, key);
        if (row == 0) return LoadError::None;
        return storeFixed(s_.record(r), recordRows(r).layout(row), toks, 0);
    }
    return LoadError::None;
}

// instance is the object's number and is only passed to onUserMacro; records pass 0.
LoadError LineReader::storeFixed(Object& o, const RowLayout& layout, const Tokens& toks, int instance) {
    const int row = layout.row;
    if (layout.fix == Fix::Scale) {
        // Positions are divided by the scale: a scale of 0 can be neither
        // drawn nor generated.
        const std::string_view t = tok(toks, 3);
        // An empty scale token leaves the cell empty and keeps the scenery's scale as it was.
        o.value(row) = Cell();
        if (!t.empty()) {
            const double scale = num::val(t);
            // Fails for infinity, NaN, values beyond float range and values that become 0 as a
            // float (1e-50 gives 0.0f), all of which would break the division below.
            if (!(std::fabs(scale) <= std::numeric_limits<float>::max()) || static_cast<float>(scale) == 0.0f)
                return LoadError::Scale;
            o.value(row) = Cell(scale);
            s_.scale = static_cast<float>(scale);
            // Scale and inverse are set together. Example: a scale of 4 gives inverseScale 0.25.
            s_.inverseScale = 1.0f / s_.scale;
        }
        o.cell(row, cols::Unit) = textCell(tok(toks, 4));
        return LoadError::None;
    }
    storeCells(o, row, layout.cells, toks);
    switch (layout.fix) {
        case Fix::None:
        case Fix::Scale: break;
        // An empty cell counts as 0, so a missing value gives a variation of 0.
        case Fix::MagVar: s_.magVar = toFloat(o.value(row).toNumber()); break;
        case Fix::Seuil: {
            // Any kind other than "0".."3" empties columns Value..Last. Example: "5" empties all
            // five cells.
            const Cell& c1 = o.cell(row, cols::threshold::Kind);
            if (!(c1.equals("0") || c1.equals("1") || c1.equals("2") || c1.equals("3")))
                for (int c = cols::Value; c <= cols::threshold::Last; ++c) o.cell(row, c).clear();
            break;
        }
        case Fix::Signal:
            if (o.cell(row, cols::approach::System).equals("NONE")) o.cell(row, cols::approach::System) = Cell("NON");
            break;
        case Fix::Vasi:
            if (o.cell(row, cols::vasi::Bars).equals("0") && o.cell(row, cols::vasi::BarsMark).equals("0"))
                for (int c = cols::Value; c <= cols::vasi::Last; ++c) o.cell(row, c).clear();
            break;
        case Fix::Ils:
            // A frequency that reads as 0 is emptied, so the writer's "0" test does not fire for
            // rows read this way.
            if (o.cell(row, cols::ils::Frequency).toNumber() == 0.0) o.cell(row, cols::ils::Frequency).clear();
            break;
        case Fix::MacroType: {
            const std::string_view t = tok(toks, 3);
            // Example: "@house.obj" with projectFolder "/p" becomes "@" + JoinPath("/p",
            // "house.obj"). An absolute macro, a bare "@" or an empty project folder leaves the
            // cell unchanged.
            if (t.size() > 1 && t[0] == '@' && !ctx_.projectFolder.empty() && !isAbsoluteMacroPath(t.substr(1)))
                o.cell(row, cols::objectType::Name) = Cell("@" + JoinPath(ctx_.projectFolder, std::string(t.substr(1))));
            // The callback runs for any type starting with '@', relative or absolute.
            if (!t.empty() && t[0] == '@' && ctx_.onUserMacro) ctx_.onUserMacro(s_, instance);
            break;
        }
    }
    return LoadError::None;
}

// The point number must lie strictly between 0 and 1000, then after rounding within 1..kMaxPoints.
// -MAX takes the number of the last -POINT line read, not the largest; points 1, 2, 3 then 2 leave
// -MAX at 2.
LoadError LineReader::storePoint(Object& o, int maxRow, bool withTaxi, const Tokens& toks) {
    const double raw = num::val(tok(toks, 3));
    if (!(raw > 0.0 && raw < 1000.0)) return LoadError::Point;
    const std::int64_t n = num::nearestEven(raw);
    if (n < 1 || n > kMaxPoints) return LoadError::Point;
    const auto x = pointCoordinate(tok(toks, 4));
    const auto y = pointCoordinate(tok(toks, 5));
    if (!x || !y) return LoadError::Point;
    Point& p = o.point(static_cast<int>(n));
    p.x = *x;
    p.y = *y;
    if (withTaxi) {
        const std::string_view f = tok(toks, 6);
        // Only polygons keep a taxi flag: "1", "T" or "t" give 1, and anything else, a missing
        // token included, gives 0.
        p.taxi = (f == "1" || f == "T" || f == "t") ? 1 : 0;
    }
    o.value(maxRow) = Cell::whole(n);
    return LoadError::None;
}

// Checks the limit before adding, so list size never exceeds kMaxIncludes.
LoadError LineReader::storeInclude(const Tokens& toks) {
    auto& list = s_.includes();
    if (static_cast<int>(list.size()) >= kMaxIncludes) {
        failedSection_ = "-VISUEL";
        return LoadError::Capacity;
    }
    IncludeEntry e;
    e.file = textCell(tok(toks, 3));
    std::string params;
    // Joins tokens 4..42 (at most 39), each followed by three spaces, and stops at the first
    // missing token. Example: "a b" gives "a   b   ".
    for (int k = 4; k <= 42; ++k) {
        const std::string_view t = tok(toks, k);
        if (t.empty()) break;
        params += t;
        params += "   ";
    }
    e.params = textCell(params);
    list.push_back(std::move(e));
    // -MAX follows the list's size, so the writer writes every -VISUEL entry read.
    s_.record(Record::Inclure).value(rows::inclure::Max) = Cell::whole(static_cast<std::int64_t>(list.size()));
    return LoadError::None;
}

// Splits one line into tokens: spaces separate, ";" ends the useful part and
// drops the token it stands in. False when the line holds too many tokens.
bool splitTokens(std::string_view line, Tokens& toks) {
    toks.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && line[i] == ' ') ++i;
        if (i >= n) break;
        const std::size_t start = i;
        while (i < n && line[i] != ' ' && line[i] != ';') ++i;
        if (i < n && line[i] == ';') break;
        // The limit is checked before pushing, so a line with exactly kMaxLineTokens tokens still
        // passes.
        if (static_cast<int>(toks.size()) >= kMaxLineTokens) return false;
        toks.push_back(line.substr(start, i - start));
    }
    return true;
}

bool isAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool onlyBlanks(const std::string& bytes) {
    for (char c : bytes)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

}  // namespace

// Short code stored in LoadResult::code; "unknown" covers values outside the listed ones.
const char* loadErrorName(LoadError e) {
    switch (e) {
        case LoadError::None: return "none";
        case LoadError::Missing: return "missing";
        case LoadError::Folder: return "folder";
        case LoadError::Unreadable: return "unreadable";
        case LoadError::NotAFile: return "not a file";
        case LoadError::TooLarge: return "too large";
        case LoadError::NotAProject: return "not a project";
        case LoadError::Capacity: return "capacity";
        case LoadError::Tokens: return "tokens";
        case LoadError::LineLength: return "line length";
        case LoadError::Point: return "point";
        case LoadError::Scale: return "scale";
    }
    return "unknown";
}

// Clears the model before reading, so rows never mix with a previously loaded project.
LoadResult readProject(const std::string& bytes, Scenery& s, const ProjectContext& ctx) {
    ClearModel(s, ctx.language, ctx.hooks);
    if (ctx.progress) ctx.progress(0);

    LineReader reader(s, ctx);
    Tokens toks;
    toks.reserve(16);
    std::string key;        // the first token in upper case
    std::string converted;  // a line with bytes beyond ASCII, as UTF-8
    const std::size_t length = bytes.size();
    std::size_t counter = 0;
    int percent = 0;
    int lineNumber = 0;

    // Every failure clears the model again and reports the line being read; the section name is
    // kept only for Capacity.
    auto fail = [&](LoadError e) {
        ClearModel(s, ctx.language, ctx.hooks);
        LoadResult r;
        r.error = e;
        r.code = loadErrorName(e);
        r.line = lineNumber;
        if (e == LoadError::Capacity) r.section = reader.failedSection();
        return r;
    };

    // A line ends at CR or CR LF, and a lone LF belongs to the line; a file
    // without any CR (saved by an editor that ends lines with LF alone) has
    // its lines ended by LF.
    const char* const data = bytes.data();
    // One choice for the whole file: if any CR is present, CR ends lines, an LF right after it is
    // skipped, and a lone LF stays inside the line. Example: "A\r\nB\nC\r" gives lines "A" and
    // "B\nC".
    const bool crLines = std::memchr(data, '\r', length) != nullptr;
    const char lineEnd = crLines ? '\r' : '\n';

    std::size_t pos = 0;
    while (pos < length) {
        const void* found = std::memchr(data + pos, lineEnd, length - pos);
        const std::size_t end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : length;
        const std::string_view raw(data + pos, end - pos);
        std::size_t next = end;
        if (next < length) {
            ++next;
            if (crLines && next < length && data[next] == '\n') ++next;
        }
        pos = next;
        ++lineNumber;

        // Counts two bytes per line for its end, so the ratio can pass 1; percent is capped at 100
        // and reported only when it changes.
        counter += raw.size() + 2;
        if (ctx.progress && length > 0) {
            const double ratio = static_cast<double>(counter) / static_cast<double>(length);
            const int p = ratio >= 1.0 ? 100 : static_cast<int>(ratio * 100.0);
            if (p != percent) {
                percent = p;
                ctx.progress(p);
            }
        }

        // The length limit applies to the raw bytes, before any conversion to UTF-8.
        if (raw.size() > kMaxLineBytes) return fail(LoadError::LineLength);
        std::string_view line = raw;
        // Bytes beyond ASCII are read as cp1252 and converted to UTF-8 in converted, which the
        // tokens then view until the next line replaces it.
        if (!isAscii(raw)) {
            converted = cp1252::toUtf8(raw);
            line = converted;
        }
        if (!splitTokens(line, toks)) return fail(LoadError::Tokens);
        if (toks.empty()) continue;
        // Only ASCII letters of the first token are upper-cased, and toks[0] now views key;
        // keywords and keys match in any case while values keep theirs.
        key.assign(toks[0]);
        for (char& ch : key)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        toks[0] = key;
        if (const LoadError e = reader.process(toks); e != LoadError::None) return fail(e);
    }

    // Random bytes, a text of another program or a file in another encoding
    // (UTF-16) start no section: read as a project they would be an empty
    // one, and saving it would write over the file.
    if (!reader.sawSection() && !onlyBlanks(bytes)) {
        lineNumber = 0;
        return fail(LoadError::NotAProject);
    }

    // Defaults are filled only after a successful read.
    FillDefaults(s, ctx.language, ctx.hooks);
    return {};
}

// Read failures clear the model like parse failures do, and each ReadStatus maps to the LoadError
// of the same name.
LoadResult LectureFichierBrv(const std::string& path, Scenery& s, const ProjectContext& ctx) {
    std::string bytes;
    const ReadStatus read = ReadRegularFile(path, bytes, kMaxProjectBytes);
    if (read != ReadStatus::Ok) {
        ClearModel(s, ctx.language, ctx.hooks);
        LoadResult r;
        switch (read) {
            case ReadStatus::Folder: r.error = LoadError::Folder; break;
            case ReadStatus::NotAFile: r.error = LoadError::NotAFile; break;
            case ReadStatus::TooLarge: r.error = LoadError::TooLarge; break;
            case ReadStatus::Unreadable: r.error = LoadError::Unreadable; break;
            case ReadStatus::Missing:
            case ReadStatus::Ok: r.error = LoadError::Missing; break;
        }
        r.code = loadErrorName(r.error);
        return r;
    }
    return readProject(bytes, s, ctx);
}

// Builds the user message from the result: None gives an empty string, and line faults name the
// file and line.
std::string loadFailureMessage(const LoadResult& r, const std::string& path, Language language) {
    const bool fr = language == Language::French;
    const std::string line = std::to_string(r.line);
    // A fault of one line: the file, the line and what is wrong with it.
    auto atLine = [&](const std::string& en, const std::string& frText) {
        return fr ? "Erreur de lecture du fichier " + path + " \xC3\xA0 la ligne " + line + " : " + frText + "."
                  : "Error reading the file " + path + " at line " + line + ": " + en + ".";
    };
    switch (r.error) {
        case LoadError::None: return {};
        case LoadError::Missing:
            return fr ? "Le fichier " + path + " n'existe pas." : "The file " + path + " doesn't exist.";
        case LoadError::Folder:
            return fr ? path + " est un dossier, pas un fichier projet." : path + " is a folder, not a project file.";
        case LoadError::Unreadable:
            return fr ? "Le fichier " + path + " ne peut pas \xC3\xAAtre lu : v\xC3\xA9rifiez vos droits d'acc\xC3\xA8s."
                      : "The file " + path + " cannot be read: check your access rights to it.";
        case LoadError::NotAFile:
            return fr ? path + " n'est pas un fichier ordinaire et ne peut pas \xC3\xAAtre ouvert comme projet."
                      : path + " is not a regular file and cannot be opened as a project.";
        case LoadError::TooLarge:
            return fr ? "Le fichier " + path + " est trop grand pour un projet Brenvik (64 Mo au plus)."
                      : "The file " + path + " is too large for a Brenvik project (64 MB at most).";
        case LoadError::NotAProject:
            return fr ? "Le fichier " + path +
                            " n'est pas un projet Brenvik : aucune de ses lignes ne commence une section "
                            "(GENERAL, SCENE, PISTE...). Il n'a pas \xC3\xA9t\xC3\xA9 ouvert."
                      : "The file " + path +
                            " is not a Brenvik project: none of its lines starts a section (GENERAL, SCENE, "
                            "PISTE...). It was not opened.";
        case LoadError::Capacity: {
            // A -VISUEL overflow has its own message; other capacity faults look up the kind's
            // limit, shown as "?" when the section is not a kind keyword.
            if (r.section == "-VISUEL")
                return atLine("the INCLURE section holds more than 12 -VISUEL lines",
                              "la section INCLURE contient plus de 12 lignes -VISUEL");
            Kind k = Kind::Position;
            const bool known = kindFromKeyword(r.section, k);
            const std::string most = known ? std::to_string(kindInfo(k).capacity) : std::string("?");
            return atLine("the project holds more " + r.section + " sections than the designer can (" + most +
                              " at most)",
                          "le projet contient plus de sections " + r.section + " que le logiciel n'en accepte (" +
                              most + " au plus)");
        }
        case LoadError::Tokens:
            return atLine("the line holds more than 200 words", "la ligne contient plus de 200 mots");
        case LoadError::LineLength:
            return atLine("the line is longer than 65536 characters", "la ligne d\xC3\xA9passe 65536 caract\xC3\xA8res");
        case LoadError::Point:
            return atLine("a -POINT line has a number outside 1 to 200 or a coordinate out of range",
                          "une ligne -POINT a un num\xC3\xA9ro hors de 1 \xC3\xA0 200 ou une coordonn\xC3\xA9" "e hors limites");
        case LoadError::Scale:
            return atLine("the scale (GENERAL -ECHELLE) is 0 or out of range",
                          "l'\xC3\xA9" "chelle (GENERAL -ECHELLE) est nulle ou hors limites");
    }
    return {};
}

// ---------------------------------------------------------------------------
// Writer

namespace {

// Builds the whole file in one string with CRLF line ends; a blank line is a single space then
// CRLF.
class Writer {
public:
    explicit Writer(std::size_t expected) { out_.reserve(expected); }
    void blank() { out_ += " \r\n"; }
    void line(std::string_view text) {
        out_ += text;
        out_ += "\r\n";
    }

    // Writes a row by its table entry. `emptyFirst` writes c1 as an empty cell.
    void row(const std::string& key, const Object& o, const RowLayout& layout, bool emptyFirst) {
        const int escaped = escapedColumn(layout);
        out_ += key;
        out_ += ' ';
        for (int c = 1; c <= layout.last; ++c) {
            const Cell& cell = o.cell(layout.row, c);
            if (!(emptyFirst && c == 1)) {
                const std::size_t start = out_.size();
                cell.appendText(out_);
                if (c == escaped && cell.isText()) escapeFrom(start);
                if (layout.numeric & N(c)) pointDecimalFrom(start);
            }
            // Example: Com with "NT", last 2 and end set writes "key c1 c2" then CRLF, with no
            // blank after c2.
            if (!(layout.end && c == layout.last)) out_ += ' ';
        }
        out_ += "\r\n";
    }

    std::string& text() { return out_; }

private:
    void escapeFrom(std::size_t start) {
        for (std::size_t i = start; i < out_.size(); ++i) {
            if (out_[i] == ' ') out_[i] = '_';
            else if (out_[i] == '\r') out_[i] = '~';
        }
    }
    void pointDecimalFrom(std::size_t start) {
        for (std::size_t i = start; i < out_.size(); ++i)
            if (out_[i] == ',') out_[i] = '.';
    }

    std::string out_;
};

// The number of points a polygon or road writes: its -MAX, within 0..200.
int pointCount(const Object& o, int maxRow) {
    const double v = o.value(maxRow).toNumber();
    if (!(v > 0.0)) return 0;
    if (v >= kMaxPoints) return kMaxPoints;
    return static_cast<int>(v);
}

void appendWhole(std::string& out, std::int64_t v) { num::appendPlainWhole(out, v); }

// Writes the keyword line, then every row with its full key from info.keys, which includes any " =
// " the key carries.
void writeRecord(Writer& w, const Scenery& s, Record r) {
    const RecordInfo& info = recordInfo(r);
    const RowTable& table = recordRows(r);
    const Object& o = s.record(r);
    w.line(info.keyword);
    for (int row = 1; row <= table.count; ++row)
        w.row(info.keys[static_cast<std::size_t>(row)], o, table.layout(row), false);
}

// Writes "KEYWORD n", the rows under their Put rules, the points up to the clamped -MAX, then a
// blank line.
void writeObject(Writer& w, const Scenery& s, Kind k, int n) {
    const KindInfo& info = kindInfo(k);
    const RowTable& table = kindRows(k);
    const Object& o = s.object(k, n);
    std::string& out = w.text();
    out += info.keyword;
    out += ' ';
    appendWhole(out, n);
    out += "\r\n";
    for (int row = 1; row <= table.count; ++row) {
        const RowLayout& layout = table.layout(row);
        const std::string& key = info.keys[static_cast<std::size_t>(row)];
        bool emptyFirst = false;
        switch (layout.put) {
            case Put::Always: break;
            case Put::SkipWhenEmpty:
                // Polygon -TEXTURE is left out entirely when its value is empty.
                if (o.value(row).toText().empty()) continue;
                break;
            case Put::BareWhenEmpty:
                if (o.value(row).toText().empty()) {
                    w.line(key);
                    continue;
                }
                break;
            case Put::BareUnlessSized:
                // When Taille is not 0, only the key is written and the size cell is left out.
                if (o.value(rows::poly3d::Taille).toNumber() != 0.0) {
                    w.line(key);
                    continue;
                }
                break;
            case Put::ZeroIlsEmpty:
                // An ILS frequency of "0" means no ILS and is written empty.
                emptyFirst = o.cell(row, cols::ils::Frequency).equals("0");
                break;
        }
        w.row(key, o, layout, emptyFirst);
    }
    if (info.hasPoints) {
        const int count = pointCount(o, info.maxRow);
        for (int p = 1; p <= count; ++p) {
            const Point& pt = o.point(p);
            // Each point writes "-POINT = p  x  y  " and, for polygons only, its taxi flag before
            // the line end.
            out += "-POINT = ";
            appendWhole(out, p);
            out += "  ";
            appendWhole(out, pt.x);
            out += "  ";
            appendWhole(out, pt.y);
            out += "  ";
            if (k == Kind::Polygone) {
                appendWhole(out, pt.taxi);
                out += "  ";
            }
            out += "\r\n";
        }
    }
    w.blank();
}

// About the size of the project's file, so that its text is built in one
// buffer that never moves: the rows of every object, and 32 bytes a point.
std::size_t expectedFileBytes(const Scenery& s) {
    std::size_t bytes = 1u << 16;
    for (int k = 0; k < kKindCount; ++k) {
        const Kind kind = static_cast<Kind>(k);
        const KindInfo& info = kindInfo(kind);
        const std::size_t rowBytes = static_cast<std::size_t>(kindRows(kind).count) * 48;
        for (int n = 1; n <= s.count(kind); ++n) {
            bytes += rowBytes;
            if (info.hasPoints) bytes += static_cast<std::size_t>(pointCount(s.object(kind, n), info.maxRow)) * 32;
        }
    }
    return bytes;
}

}  // namespace

// Order: header, GENERAL, REFERENCE and SCENE always, then every object by kind and number, then
// FUEL, DYN2 and INCLURE only when marked existing, then FIN. The reader depends on the record
// keywords starting their sections.
std::string projectFileText(const Scenery& s, const std::string& title, const std::string& dateTime) {
    Writer w(expectedFileBytes(s));
    // Starts with ';', so splitTokens yields no tokens for it and the reader skips the header.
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
        const double max = s.record(Record::Inclure).value(rows::inclure::Max).toNumber();
        // Writes -MAX entries clamped to 0..kMaxIncludes. Entries past the list write an empty
        // entry, and every line is padded with 39 spaces.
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
    // A project of plain ASCII texts is already its file's bytes.
    if (cp1252::isAscii(w.text())) return std::move(w.text());
    return cp1252::fromUtf8(w.text());
}

// The title falls back to the full path when FileTitleOf gives nothing. The text is built before
// the folder test.
WriteResult WriteProjectFile(const std::string& path, const Scenery& s, const std::string& dateTime) {
    std::string title = FileTitleOf(path);
    if (title.empty()) title = path;
    const std::string bytes = projectFileText(s, title, dateTime);
    WriteResult r;
    const std::string folder = FolderOf(path);
    std::error_code ec;
    // An empty path or a folder that is not a directory reports Missing with code "folder". A bare
    // file name has no folder and passes; error_code keeps is_directory from throwing.
    if (path.empty() || (!folder.empty() && !std::filesystem::is_directory(folder, ec))) {
        r.status = WriteStatus::Missing;
        r.code = "folder";
        return r;
    }
    std::string error;
    WriteFailure why = WriteFailure::None;
    if (!WriteFileAtomic(path, bytes, &error, &why)) {
        // Maps WriteFileAtomic's failure kind to a status and keeps its error text as the code, or
        // "write" when it gave none.
        r.status = why == WriteFailure::Folder    ? WriteStatus::FolderNotWritable
                   : why == WriteFailure::NoSpace ? WriteStatus::NoSpace
                                                  : WriteStatus::Failed;
        r.code = error.empty() ? "write" : error;
        return r;
    }
    return r;
}

std::string writeFailureMessage(const WriteResult& r, const std::string& path, Language language) {
    const bool fr = language == Language::French;
    if (r.status == WriteStatus::Missing)
        return fr ? "Le fichier " + path + " n'existe pas."
                             : "The file " + path + " doesn't exist.";
    if (r.status == WriteStatus::FolderNotWritable) {
        std::string folder = FolderOf(path);
        // A path without a folder names the current folder "." in the message.
        if (folder.empty()) folder = ".";
        return fr ? "Le dossier " + folder + " n'est pas accessible en \xC3\xA9" "criture : " + path +
                        " n'a pas \xC3\xA9t\xC3\xA9 enregistr\xC3\xA9. Enregistrez le projet dans un autre dossier."
                  : "The folder " + folder + " cannot be written to: " + path +
                        " was not saved. Save the project into another folder.";
    }
    if (r.status == WriteStatus::NoSpace)
        return fr ? "Il n'y a plus de place sur le disque pour " + path +
                        " : le fichier n'a pas \xC3\xA9t\xC3\xA9 enregistr\xC3\xA9 et sa copie pr\xC3\xA9" "c\xC3\xA9" "dente est intacte."
                  : "There is no space left on the disk for " + path +
                        ": the file was not saved and its previous copy is intact.";
    // Any other status shows the stored code after the file name.
    return language == Language::French ? "Erreur d'\xC3\xA9" "criture du fichier " + path + " : " + r.code
                          : "Error writing the file " + path + ": " + r.code;
}

}  // namespace brv
