#pragma once
// The 3D object catalogue: the eight built-in shapes and the catalogue macros
// that ship in the program's "API" folder, with their display names in both
// languages, the labels of their four parameter fields, the textures they
// need and their base sizes; and the texture list those macros use.
//
// The rows come from the data file "objects.dat" of the program's resource
// folder. Rows 0 to 7 are the built-in shapes and keep their places; rows 8
// to 159 are the catalogue macros, sorted by the display name of the current
// language.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/scenery.h"
#include "text/language.h"

namespace brv {

// How a 3D object is drawn.
enum class ObjectKind { None = 0, Shape = 1, CatalogueMacro = 2, UserMacro = 3 };

struct CatalogueRow {
    int kind = 0;                       // 1 built-in shape, 2 catalogue macro
    std::string key;                    // "HANGAR1", "&HANGAR1"
    std::string file;                   // "hangar1.api"; empty for a shape
    std::string nameFr;                 // column 3
    std::string nameEn;                 // column 4
    std::array<std::string, 4> labelsEn;  // columns 5 to 8
    std::array<std::string, 4> labelsFr;  // columns 9 to 12
    std::string textures;               // column 13: "04091011"
    double width = 0, length = 0, height = 0;  // columns 14 to 16, metres

    // language 0 English, 1 French.
    const std::string& name(Language language) const { return language == Language::French ? nameFr : nameEn; }
    // field 0..3: empty when unused, "&..." for a colour field.
    const std::string& label(Language language, int field) const;
    // The texture numbers (1..20) of column 13, in order.
    std::vector<int> textureNumbers() const;
    // The 17 columns as texts, in the catalogue's column order.
    std::string column(int c) const;
};

class Catalogue {
public:
    static constexpr int kRows = 160;
    static constexpr int kShapeRows = 8;
    static constexpr int kTextures = 20;
    static constexpr const char* kDataFileName = "objects.dat";

    // Fills the texture list and rows 0 to 159 from the data file's text
    // (UTF-8), then sorts them for the language. False, with the line and the
    // reason in *error, when the text is not a complete catalogue; the
    // catalogue is then left empty.
    bool BuildCatalogue(const std::string& dataText, Language language, std::string* error = nullptr);
    // The same from a file (for example the resource folder + "objects.dat").
    bool BuildCatalogueFromFile(const std::string& path, Language language, std::string* error = nullptr);

    // Sorts rows 8 to 159 by the display name of the language (column 3 in
    // French, column 4 in English), comparing character codes; equal names
    // keep their order. Rows 0 to 7 stay where they are.
    void SortCatalogue(Language language);

    bool built() const { return rows_.size() == kRows; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const CatalogueRow& row(int r) const { return rows_.at(r); }
    const std::vector<CatalogueRow>& rows() const { return rows_; }

    // Texture n = 1..20 ("brnvk001.oav"); empty for another number.
    std::string texture(int n) const;
    const std::vector<std::string>& textures() const { return textures_; }

    // The row whose key equals key without regard to case; -1 when none.
    int findKey(std::string_view key) const;

private:
    std::vector<CatalogueRow> rows_;
    std::vector<std::string> textures_;
};

// What ResolveObjectType found for a 3D object.
struct ObjectType {
    ObjectKind kind = ObjectKind::None;
    int row = -1;           // catalogue row for a shape or a catalogue macro; -1 otherwise
    std::string warning;    // non-empty when an unknown key was converted
};

// Classifies 3D object p (1-based) by its -TYPE c1. An "@" name is a user
// macro. A key found in the catalogue (without regard to case) gives that
// row's kind and number. Any other name loses a leading "&" and becomes the
// user macro "@" + name + ".api"; the cell is changed and the warning text of
// the language (0 English, 1 French) is returned for the caller to show.
ObjectType ResolveObjectType(const Catalogue& cat, Scenery& s, int p, Language language);

// The footprint of a macro-drawn 3D object (-TAILLE not 0): -LONGUEUR and
// -LARGEUR in map units from the key's base size, the scale and -TAILLE.
// Bridges and tree edges read their size from the parameter fields and store
// the size they used back into them. Objects with -TAILLE 0 are left alone.
void SetCatalogueFootprint(Scenery& s, int p);

}  // namespace brv
