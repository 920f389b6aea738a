#pragma once
// The fixed shape of every object kind and single record: section keyword,
// row keys (exactly as the project file writes them), capacity and the
// message shown when a kind is full.

#include <string>
#include <vector>

#include "model/scenery.h"
#include "text/language.h"

namespace brv {

struct KindInfo {
    Kind kind;
    const char* keyword;          // "PISTE"
    int rowCount;                 // 41
    int lastColumn;               // highest column used
    int capacity;                 // 20
    const char* fullMessageEn;    // "Max amount of runways already reached."
    const char* fullMessageFr;
    std::vector<std::string> keys;  // keys[0] unused; keys[r] = "-POSX = "
    bool hasPoints;               // polygons and roads
    int maxRow;                   // row number of -MAX (0 when none)
};

struct RecordInfo {
    Record record;
    const char* keyword;          // "GENERAL"
    int rowCount;
    int lastColumn;
    std::vector<std::string> keys;  // keys[0] unused
};

const KindInfo& kindInfo(Kind k);
const RecordInfo& recordInfo(Record r);

// Section keyword lookup (upper-case keyword); false when not a kind/record.
bool kindFromKeyword(const std::string& keyword, Kind& out);
bool recordFromKeyword(const std::string& keyword, Record& out);

// Row number of a key ("-LONGUEUR" or "-LONGUEUR = ") in a kind or record;
// 0 when the key does not belong to it.
int rowOfKey(Kind k, const std::string& key);
int rowOfKey(Record r, const std::string& key);

// "Only one fuel area is allowed." / "Il y a déjà une aire de carburant dans ce fichier."
const char* fuelExistsMessage(Language language);

}  // namespace brv
