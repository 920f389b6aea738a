/*
 * Holds the fixed tables that describe each object kind and single record, and the lookups over
 * them. Both tables are function-local statics built on first use through keyList, so a key's
 * index in its list is its row number and row 0 is an empty placeholder. Keyword lookups
 * upper-case their input before comparing. Key lookups first normalise the spelling through
 * bareKey, then scan with findRow, which returns 0 when nothing matches.
 */
#include "model/kinds.h"
#include "model/upper.h"

#include <array>
#include <cctype>
#include <initializer_list>

namespace brv {

namespace {

// Builds a key list whose index is the row number. Index 0 stays empty so the first name lands in
// row 1, and each name gets the " = " suffix the project file writes. For example, {"-OAVI",
// "-COMMENT"} gives {"", "-OAVI = ", "-COMMENT = "}.
std::vector<std::string> keyList(std::initializer_list<const char*> names) {
    std::vector<std::string> keys;
    keys.reserve(names.size() + 1);
    keys.emplace_back();  // row 0 unused
    for (const char* n : names) keys.push_back(std::string(n) + " = ");
    return keys;
}

// Each entry's rowCount equals the number of names passed to its keyList. For the two kinds with
// points, maxRow is the row of their last key, -MAX: 9 for POLYGONE and 12 for ROUTE. The table is
// built once, on the first call, and every caller shares it.
const std::array<KindInfo, kKindCount>& kindTable() {
    static const std::array<KindInfo, kKindCount> table = {{
        {Kind::Position, "POSITION", 12, 7, 50,
         "Max amount of initial locations already reached.",
         "Le nombre maximum de positions de d\xC3\xA9part est atteint.",
         keyList({"-POSX", "-POSY", "-NOM", "-LATITUDE", "-LONGITUDE", "-CAP", "-COM", "-NAV1",
                  "-OBI1", "-NAV2", "-OBI2", "-COMMENT"}),
         false, 0},
        {Kind::Atis, "ATIS", 10, 4, 50, "Max amount ATIS stations already reached.",
         "Le nombre maximum de stations ATIS est atteint.",
         keyList({"-POSX", "-POSY", "-ANGLE", "-DISTANCE", "-FREQUENCE", "-PORTEE", "-PISTES",
                  "-TEXTE", "-VISIBLE", "-COMMENT"}),
         false, 0},
        {Kind::Ndb, "NDB", 9, 2, 50, "Max amount of NDB stations already reached.",
         "Le nombre maximum de stations NDB est atteint.",
         keyList({"-POSX", "-POSY", "-ANGLE", "-DISTANCE", "-FREQUENCE", "-PORTEE", "-NOM",
                  "-VISIBLE", "-COMMENT"}),
         false, 0},
        {Kind::Vor, "VOR", 11, 2, 50, "Max amount VOR stations already reached.",
         "Le nombre maximum de stations VOR est atteint.",
         keyList({"-POSX", "-POSY", "-ANGLE", "-DISTANCE", "-FREQUENCE", "-DME", "-PORTEE",
                  "-NOM", "-VISIBLE", "-TACAN", "-COMMENT"}),
         false, 0},
        {Kind::Piste, "PISTE", 41, 10, 20, "Max amount of runways already reached.",
         "Le nombre maximum de pistes est atteint.",
         keyList({"-POSX",        "-POSY",          "-LONGUEUR",    "-LARGEUR",
                  "-CAP",         "-ID",            "-TYPE",        "-SURFACE",
                  "-SEUILDEBUT",  "-SEUILFIN",      "-SIGNALDEBUT", "-SIGNALFIN",
                  "-VASIDEBUT",   "-VASIFIN",       "-ILSDEBUT",    "-ILSFIN",
                  "-ILSDEBUTRANGE", "-ILSFINRANGE", "-VORDEBUT",    "-VORDEBUT2",
                  "-VORDEBUT3",   "-VORFIN",        "-VORFIN2",     "-VORFIN3",
                  "-NDBDEBUT",    "-NDBDEBUT2",     "-NDBDEBUT3",   "-NDBFIN",
                  "-NDBFIN2",     "-NDBFIN3",       "-IMDEBUT",     "-MMDEBUT",
                  "-OMDEBUT",     "-IMFIN",         "-MMFIN",       "-OMFIN",
                  "-COMMENT",     "-PAPIDEBUT",     "-PAPIFIN",     "-TVASIDEBUT",
                  "-TVASIFIN"}),
         false, 0},
        {Kind::Polygone, "POLYGONE", 9, 3, 200, "Max amount of polygones already reached.",
         "Le nombre maximum de polygones est atteint",
         keyList({"-COULEUR", "-TEXTURE", "-RANGE", "-CLTAXI", "-ALTITUDE", "-LAYER", "-DETAIL",
                  "-COMMENT", "-MAX"}),
         true, 9},
        {Kind::Route, "ROUTE", 12, 7, 200, "Max amount of road/lines already reached.",
         "Le nombre maximum de routes/lignes est atteint",
         keyList({"-COULEUR", "-LARGEUR", "-TYPE", "-POLY3D", "-DISTANCE", "-ESPACEMENT",
                  "-RANGE", "-VRANGE", "-LAYER", "-DETAIL", "-COMMENT", "-MAX"}),
         true, 12},
        {Kind::Batiment, "BATIMENT", 10, 2, 200, "Max amount of buildings already reached.",
         "Le nombre maximum de b\xC3\xA2timents est atteint.",
         keyList({"-POSX", "-POSY", "-LONGUEUR", "-LARGEUR", "-HAUTEUR", "-TYPE", "-ORIENTATION",
                  "-ALTITUDE", "-DETAIL", "-COMMENT"}),
         false, 0},
        {Kind::Poly3d, "POLY3D", 13, 4, 200, "Max amount of 3D objects already reached.",
         "Le nombre maximum d'objets 3D est atteint.",
         keyList({"-POSX", "-POSY", "-TYPE", "-LONGUEUR", "-LARGEUR", "-HAUTEUR", "-TAILLE",
                  "-ORIENTATION", "-COULEUR", "-RANGE", "-ALTITUDE", "-DETAIL", "-COMMENT"}),
         false, 0},
        {Kind::Dyn, "DYN", 7, 5, 25, "Max amount of dynamic objects already reached.",
         "Le nombre maximum de d'objets dynamiques est atteint.",
         keyList({"-POSX", "-POSY", "-TYPE", "-ORIENTATION", "-COULEUR", "-DETAIL", "-COMMENT"}),
         false, 0},
    }};
    return table;
}

// Records carry no capacity, full messages or points fields. Each rowCount here likewise equals
// the length of its key list, and recordInfo indexes this table by Record's numbering.
const std::array<RecordInfo, kRecordCount>& recordTable() {
    static const std::array<RecordInfo, kRecordCount> table = {{
        {Record::General, "GENERAL", 5, 2,
         keyList({"-ECHELLE", "-AUTEUR", "-COMPATIBLE", "-RANGE", "-COMMENT1"})},
        {Record::Reference, "REFERENCE", 3, 7, keyList({"-LATITUDE", "-LONGITUDE", "-COMMENT"})},
        {Record::Scene, "SCENE", 6, 5,
         keyList({"-NOM", "-ALTITUDE", "-CORMAG", "-PAYSAGE", "-COMMENT", "-EXCLUSION"})},
        {Record::Fuel, "FUEL", 4, 2, keyList({"-POSX", "-POSY", "-LARGEUR", "-COMMENT"})},
        {Record::Dyn2, "DYN2", 4, 5, keyList({"-TYPE", "-COULEUR", "-DETAIL", "-COMMENT"})},
        {Record::Inclure, "INCLURE", 3, 1, keyList({"-OAVI", "-COMMENT", "-MAX"})},
    }};
    return table;
}

// "-LONGUEUR", "-longueur" and "-LONGUEUR = " all name the same key.
std::string bareKey(const std::string& key) {
    // Upper-cases the key, drops trailing spaces, then one trailing " =", then trailing spaces
    // again, and appends " = ". For example, "-longueur = " becomes "-LONGUEUR =", then
    // "-LONGUEUR", then "-LONGUEUR = ", the exact form keyList stores. Leading spaces are kept.
    std::string k = upper(key);
    while (!k.empty() && k.back() == ' ') k.pop_back();
    if (k.size() >= 2 && k.compare(k.size() - 2, 2, " =") == 0) k.resize(k.size() - 2);
    while (!k.empty() && k.back() == ' ') k.pop_back();
    return k + " = ";
}

int findRow(const std::vector<std::string>& keys, const std::string& key) {
    const std::string k = bareKey(key);
    // The scan starts at row 1, so the empty placeholder never matches, not even an empty key,
    // which normalises to " = ". It returns the first matching row, or 0, which rowOfKey's callers
    // read as "not a key of this kind or record".
    for (std::size_t r = 1; r < keys.size(); ++r)
        if (keys[r] == k) return static_cast<int>(r);
    return 0;
}

}  // namespace

// Returns the entry at position static_cast<int>(k), so the table's order must follow Kind's
// numbering. The entry's own kind field is not compared with k.
const KindInfo& kindInfo(Kind k) { return kindTable()[static_cast<int>(k)]; }
const RecordInfo& recordInfo(Record r) { return recordTable()[static_cast<int>(r)]; }

bool kindFromKeyword(const std::string& keyword, Kind& out) {
    // Only letter case is normalised, so surrounding spaces make the lookup fail. When it returns
    // false, out is left unchanged.
    const std::string k = upper(keyword);
    for (const KindInfo& info : kindTable())
        if (k == info.keyword) {
            out = info.kind;
            return true;
        }
    return false;
}

bool recordFromKeyword(const std::string& keyword, Record& out) {
    const std::string k = upper(keyword);
    for (const RecordInfo& info : recordTable())
        if (k == info.keyword) {
            out = info.record;
            return true;
        }
    return false;
}

int rowOfKey(Kind k, const std::string& key) { return findRow(kindInfo(k).keys, key); }
int rowOfKey(Record r, const std::string& key) { return findRow(recordInfo(r).keys, key); }

const char* fuelExistsMessage(Language language) {
    // Any language other than French gets the English text.
    return language == Language::French ? "Il y a d\xC3\xA9j\xC3\xA0 une aire de carburant dans ce fichier."
                         : "Only one fuel area is allowed.";
}

}  // namespace brv
