/*
 * Loads the object catalogue from the text of objects.dat, checks each line and keeps the rows and
 * the texture list only when the whole text passes. After loading, the rows past the built-in
 * shapes are sorted by name in the chosen language. Lookups take 1-based texture numbers and
 * case-blind keys. ResolveObjectType ties a 3D object of the scenery to a catalogue row, rewriting
 * its type cell when the name is unknown. SetCatalogueFootprint fills in a 3D object's length and
 * width from a table of base sizes, its size value and the scenery's scale.
 */
#include "catalogue/catalogue.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "catalogue/object_rows.h"
#include "text/numbers.h"

namespace brv {

namespace {

// Empty fields are kept and the result always holds at least one field: "a||b" gives "a", "", "b",
// and a trailing bar gives a trailing "".
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    while (true) {
        auto bar = line.find('|', start);
        if (bar == std::string::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    return fields;
}

// Fails on empty, non-numeric or negative text; a negative number is still written to out before
// false is returned.
bool readSize(const std::string& text, double& out) {
    if (text.empty() || !num::isNumeric(text)) return false;
    out = num::val(text);
    return out >= 0;
}

std::string lineError(int line, const std::string& why) {
    return "objects.dat line " + std::to_string(line) + ": " + why;
}

}  // namespace

// A field outside 0..3 returns a static empty string, so a reference can still be handed back.
const std::string& CatalogueRow::label(Language language, int field) const {
    static const std::string none;
    if (field < 0 || field > 3) return none;
    return language == Language::French ? labelsFr[field] : labelsEn[field];
}

// Reads the texture string as two-digit pairs, "0312" giving 3 and 12; a pair holding a non-digit
// is skipped, and a lone trailing character is ignored.
std::vector<int> CatalogueRow::textureNumbers() const {
    std::vector<int> out;
    for (std::size_t i = 0; i + 1 < textures.size(); i += 2) {
        const char a = textures[i], b = textures[i + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9') continue;
        out.push_back((a - '0') * 10 + (b - '0'));
    }
    return out;
}

// Columns 0 to 16 follow the field order of a row in objects.dat; any other index gives "".
std::string CatalogueRow::column(int c) const {
    switch (c) {
        case 0: return std::to_string(kind);
        case 1: return key;
        case 2: return file;
        case 3: return nameFr;
        case 4: return nameEn;
        case 5: case 6: case 7: case 8: return labelsEn[c - 5];
        case 9: case 10: case 11: case 12: return labelsFr[c - 9];
        case 13: return textures;
        case 14: return num::plainDouble(width);
        case 15: return num::plainDouble(length);
        case 16: return num::plainDouble(height);
        default: return {};
    }
}

// Rows and textures are built in locals and moved into rows_ and textures_ only at the end, so a
// failure never leaves a partly loaded catalogue.
bool Catalogue::BuildCatalogue(const std::string& dataText, Language language, std::string* error) {
    std::vector<CatalogueRow> rows;
    std::vector<std::string> textures;
    std::istringstream in(dataText);
    std::string line;
    int lineNo = 0;
    // Every failure empties the catalogue and reports the current line number.
    auto fail = [&](const std::string& why) {
        if (error) *error = lineError(lineNo, why);
        rows_.clear();
        textures_.clear();
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Drops the CR of a CR LF line end; the file is read in binary, so the CR reaches this
        // point.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto f = splitFields(line);
        // Texture lines may appear anywhere, and their order alone gives each texture its number
        // (the first is 1).
        if (f[0] == "texture") {
            if (f.size() != 2 || f[1].empty()) return fail("a texture line holds one file name");
            textures.push_back(f[1]);
            continue;
        }
        if (f.size() != 17) return fail("a row holds 17 fields, this one " + std::to_string(f.size()));
        CatalogueRow r;
        if (f[0] == "1") r.kind = 1;
        else if (f[0] == "2") r.kind = 2;
        else return fail("the kind is 1 or 2");
        r.key = f[1];
        if (r.key.empty()) return fail("the key is empty");
        r.file = f[2];
        r.nameFr = f[3];
        r.nameEn = f[4];
        for (int k = 0; k < 4; ++k) {
            r.labelsEn[k] = f[5 + k];
            r.labelsFr[k] = f[9 + k];
        }
        r.textures = f[13];
        // Odd lengths are refused here because textureNumbers would silently drop the last
        // character.
        if (r.textures.size() % 2 != 0) return fail("textures are two digits each");
        // Checked against kTextures rather than the names read so far, so texture lines may come
        // after the rows that use them.
        for (int n : r.textureNumbers()) {
            if (n < 1 || n > kTextures) return fail("texture number out of the list");
        }
        if (!readSize(f[14], r.width) || !readSize(f[15], r.length) || !readSize(f[16], r.height))
            return fail("sizes are numbers of metres");
        // Rows before kShapeRows must be kind 1 and every later row kind 2, so a shape out of
        // place fails as well.
        const bool shapeRow = static_cast<int>(rows.size()) < kShapeRows;
        if (shapeRow != (r.kind == 1)) return fail("rows 0 to 7 are the built-in shapes");
        // key[0] can be read because an empty key was already refused.
        if (r.kind == 2 && (r.key[0] != '&' || r.file.empty()))
            return fail("a catalogue macro has an \"&\" key and a file");
        rows.push_back(std::move(r));
    }
    // Errors about the whole file report the line just past the last one.
    ++lineNo;
    if (static_cast<int>(textures.size()) != kTextures)
        return fail("the texture list holds " + std::to_string(kTextures) + " names");
    if (static_cast<int>(rows.size()) != kRows)
        return fail("the catalogue holds " + std::to_string(kRows) + " rows, the file " +
                    std::to_string(rows.size()));
    rows_ = std::move(rows);
    textures_ = std::move(textures);
    // Sorting runs only after the rows are committed, on rows_.
    SortCatalogue(language);
    return true;
}

// On a file that cannot be opened, the catalogue is emptied just as a failed BuildCatalogue
// empties it.
bool Catalogue::BuildCatalogueFromFile(const std::string& path, Language language, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        rows_.clear();
        textures_.clear();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return BuildCatalogue(text.str(), language, error);
}

void Catalogue::SortCatalogue(Language language) {
    // The built-in shape rows keep their file order; only the rows after them are sorted.
    if (static_cast<int>(rows_.size()) <= kShapeRows) return;
    // Adjacent rows out of order are exchanged until nothing moves: a stable
    // order by the bytes of the names (Latin letters compare by their code).
    auto byName = [language](const CatalogueRow& a, const CatalogueRow& b) {
        const std::string& x = a.name(language);
        const std::string& y = b.name(language);
        // Bytes are compared as unsigned, so UTF-8 bytes of accented letters sort after all ASCII.
        return std::lexicographical_compare(
            x.begin(), x.end(), y.begin(), y.end(),
            [](char p, char q) { return static_cast<unsigned char>(p) < static_cast<unsigned char>(q); });
    };
    // The stable sort keeps file order among rows of equal names.
    std::stable_sort(rows_.begin() + kShapeRows, rows_.end(), byName);
}

std::string Catalogue::texture(int n) const {
    // Numbers are 1-based; 0 or anything past the list gives "".
    if (n < 1 || n > static_cast<int>(textures_.size())) return {};
    return textures_[n - 1];
}

// A case-blind ASCII search; the first matching row wins, and -1 means no match.
int Catalogue::findKey(std::string_view key) const {
    const std::string wanted = upperAscii(key);
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        if (upperAscii(rows_[r].key) == wanted) return r;
    }
    return -1;
}

ObjectType ResolveObjectType(const Catalogue& cat, Scenery& s, int p, Language language) {
    ObjectType out;
    // A reference into the model: the write below changes the scenery itself.
    Cell& type = s.object(Kind::Poly3d, p).cell(p3drow::Type, cols::objectType::Name);
    const std::string name = type.toText();
    // A name starting with "@" is taken as a user macro without looking it up.
    if (startsWith(name, "@")) {
        out.kind = ObjectKind::UserMacro;
        return out;
    }
    const int row = cat.findKey(name);
    if (row >= 0) {
        // A found row's kind decides the result: kind 1 is a built-in shape, kind 2 a catalogue
        // macro.
        out.kind = cat.row(row).kind == 1 ? ObjectKind::Shape : ObjectKind::CatalogueMacro;
        out.row = row;
        return out;
    }
    // An unknown name becomes a user macro file: "&FOO" or "FOO" is rewritten as "@FOO.api", and
    // the warning names the object number p.
    std::string bare = startsWith(name, "&") ? name.substr(1) : name;
    const std::string converted = "@" + bare + ".api";
    type = Cell(converted);
    out.kind = ObjectKind::UserMacro;
    const std::string number = num::plainWhole(p);
    if (language == Language::French) {
        out.warning = "Type invalide pour objet 3D n° " + number + " . Il sera transformé en '" +
                      converted + "'.";
    } else {
        out.warning = "Invalid type for 3D object " + number + " . It will be converted to '" +
                      converted + "'.";
    }
    return out;
}

namespace {

// With prefix set, a key matches every name starting with it (as "&CAR" does "&CAR2"); otherwise
// the whole name must be equal.
struct Footprint {
    const char* key;
    bool prefix;
    float length;
    float width;
};

// Base footprints (length x width, metres) by key; later entries win.
constexpr Footprint kFootprints[] = {
    {"&AIRESIGN", false, 26, 26},
    {"&ANTEN", true, 2, 2},
    {"&ARBRE1", false, 9, 9}, {"&ARBRE2", false, 5, 5}, {"&ARBRE3", false, 4, 37},
    {"&ARBRE4", false, 12, 12}, {"&ARBRE5", false, 4, 56},
    {"&AULNE", false, 12, 12}, {"&BOULEAU", false, 8, 8},
    {"&BRIDGE4", false, 100, 22}, {"&BRIDGE5", false, 100, 22}, {"&BRIDGE6", false, 100, 22},
    {"&BRIDGE7", false, 200, 22},
    {"&BUILDNG", true, 20, 60},
    {"&CAR", true, 6, 2},
    {"&CHARME", false, 15, 15}, {"&CHATEAU2", false, 20, 20},
    {"&CHATEAU3", false, 50, 50}, {"&TOURTLCM", false, 50, 50},
    {"&CHEMINEE1", false, 15, 15}, {"&CHEMINEE2", false, 78, 78}, {"&CHENE", false, 14, 14},
    {"&COLLINE1", false, 750, 350}, {"&COLLINE2", false, 750, 350},
    {"&CYPRES", false, 4, 4}, {"&EGLISE2", false, 50, 20}, {"&EGLISE3", false, 75, 30},
    {"&FERRIS", false, 10, 40},
    {"&FLAG", true, 2, 2},
    {"&GRUE1", false, 58, 10},
    {"&HANGAR1", false, 40, 16}, {"&HANGAR5", false, 40, 16}, {"&HANGAR7", false, 40, 16},
    {"&HANGAR2", false, 22, 34}, {"&HANGAR6", false, 22, 34}, {"&HANGAR8", false, 22, 34},
    {"&HANGAR10", false, 22, 34}, {"&HANGAR20", false, 22, 34},
    {"&HANGAR3", false, 32, 40}, {"&HANGAR4", false, 32, 40},
    {"&RWYSIGN", false, 2, 2},
    {"&RWYS", false, 2, 6}, {"&RAMP", false, 2, 6}, {"&RAMPL", false, 2, 6}, {"&RAMPR", false, 2, 6},
    {"&CATS", false, 2, 6},
    {"&SILO", false, 50, 60}, {"&HELICO", false, 12, 4}, {"&HETRE", false, 12, 12},
    {"&ILSGLI", true, 3, 3}, {"&ILSLOC", true, 3, 28}, {"&LAMPAD", true, 2, 2},
    {"&LIGHTS1", false, 10, 10},
    {"&MONTGOLF", false, 16, 16}, {"&MOULIN1", false, 5, 5}, {"&PALM", false, 7, 7},
    {"&PEUPLIER", false, 6, 6}, {"&PHARE1", false, 9, 9}, {"&PLATANE", false, 14, 14},
    {"&PLOT1", false, 2, 4}, {"&PLOT2", false, 2, 2}, {"&POMPES1", false, 6, 14},
    {"&PYLONE1", false, 2, 2}, {"&PYLONE2", false, 3, 10}, {"&PYLONE3", false, 2, 2},
    {"&PYLONE4", false, 28, 9}, {"&PYLONE5", false, 5, 5},
    {"&RADAR1", false, 8, 8}, {"&RADAR2", false, 6, 6}, {"&RADAR3", false, 6, 6},
    {"&ROLLER", false, 80, 180}, {"&SAPIN", false, 13, 13},
    {"&SHIP1", false, 45, 11}, {"&SHIP2", false, 12, 4}, {"&SHIP3", false, 28, 7},
    {"&SHIP4", false, 50, 12},
    {"&STADE1", false, 80, 200}, {"&STOP", false, 2, 8},
    {"&T", false, 10, 15}, {"&TETRA01", false, 10, 15}, {"&WINDTEE", false, 10, 15},
    {"&TANK1", false, 24, 24},
    {"&TENNIS", true, 72, 36},
    {"&TILLEUL", false, 7, 7}, {"&TRANSALL", false, 30, 30}, {"&PLANE1", false, 12, 10},
    {"&PLANE2", false, 10, 8}, {"&PLANE3", false, 10, 8}, {"&PLANE4", false, 10, 8},
    {"&PLANE5", false, 10, 8}, {"&PLANE6", false, 10, 8}, {"&PLANE7", false, 10, 8},
    {"&TRANSFO1", false, 9, 4},
    {"&TRIBUNE1", false, 20, 60}, {"&TRIBUNE2", false, 20, 60}, {"&TRIBUNE3", false, 60, 60},
    {"&VILLA1", false, 50, 50}, {"&VILLA2", false, 50, 50}, {"&VILLA3", false, 22, 32},
    {"&VILLA4", false, 16, 50},
    {"&VOR1", false, 35, 35}, {"&VOR2", false, 35, 35},
    {"&WINDSAIL", false, 3, 3}, {"&WINDSAI2", false, 3, 3},
};

// The whole part of a parameter cell, or fallback when it is empty or 0; the
// value used is written back into the cell.
float sizeFromField(Cell& cell, double fallback) {
    // The cell is rewritten with the value used, so an empty cell with fallback 10 then holds 10.
    double v = num::wholePart(cell.toNumber());
    if (cell.isEmpty() || v == 0) v = fallback;
    cell = Cell(static_cast<std::int64_t>(v));
    return static_cast<float>(v);
}

}  // namespace

// A size of 0 leaves Longueur and Largeur as they are.
void SetCatalogueFootprint(Scenery& s, int p) {
    Object& o = s.object(Kind::Poly3d, p);
    const double size = o.value(p3drow::Taille).toNumber();
    if (size == 0) return;
    // Upper-cased so that it compares with the upper-case keys of the table.
    const std::string key = upperAscii(o.cell(p3drow::Type, cols::objectType::Name).toText());
    // 25 by 25 is used when no table entry matches.
    float length = 25, width = 25;
    // The scan does not stop at a match, so the last matching entry sets the size.
    for (const Footprint& f : kFootprints) {
        if (f.prefix ? startsWith(key, f.key) : key == f.key) {
            length = f.length;
            width = f.width;
        }
    }
    // These bridges take their width from the third colour cell: twice its value, 20 when it is
    // empty or 0.
    if (key == "&BRIDGE0" || key == "&BRIDGE1" || key == "&BRIDGE2" || key == "&BRIDGE3") {
        length = 80;
        width = 2 * sizeFromField(o.cell(p3drow::Couleur, cols::partColours::Third), 10);
    }
    // These object lines take their length from twice the first colour cell (200 by default) and
    // their width from twice the second (20 by default).
    if (key == "&LISBOUL1" || key == "&LISBOUL2" || key == "&LISBUIS1" || key == "&LISBUIS2" ||
        key == "&LISCADU1" || key == "&LISCADU2" || key == "&LISSAPIN") {
        length = 2 * sizeFromField(o.cell(p3drow::Couleur, cols::partColours::First), 100);
        width = 2 * sizeFromField(o.cell(p3drow::Couleur, cols::partColours::Second), 10);
    }
    const float taille = static_cast<float>(size);
    // Example: "&CAR" with size 2 and scale 1 gives length 2 * 6 = 12 and width 2 * 2 = 4.
    o.value(p3drow::Longueur) = Cell(static_cast<double>(taille * length * s.scale));
    o.value(p3drow::Largeur) = Cell(static_cast<double>(taille * width * s.scale));
}

}  // namespace brv
