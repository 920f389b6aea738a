/*
 * Tests how a Catalogue is built from the objects.dat resource file: the row count, textures, key
 * lookup, sorting by the names of a language, and refusal of broken data with the offending line.
 * Further tests cover ResolveObjectType, which classifies a 3D object's type text and may rewrite
 * it, and SetCatalogueFootprint, which fills in length, width and colour cells. A last test runs
 * both through the hooks passed to FillDefaults. dataText supplies the raw file text, built turns
 * it into a catalogue for one language, and parameterised suites list the cases for resolution and
 * footprints.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "catalogue/catalogue.h"
#include "catalogue/hooks.h"
#include "objects_fixture.h"

namespace brv {
namespace {

// Reads the whole file in binary mode, so line endings reach BuildCatalogue unchanged.
std::string dataText() {
    std::ifstream in(std::string(BRENVIK_RESOURCES_DIR) + "/data/objects.dat", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Uses EXPECT rather than ASSERT, so a failed build is reported and the possibly unbuilt catalogue
// is still returned to the test.
Catalogue built(Language language) {
    Catalogue cat;
    std::string error;
    EXPECT_TRUE(cat.BuildCatalogue(dataText(), language, &error)) << error;
    return cat;
}

// Compares strings by unsigned byte value, so bytes of accented UTF-8 letters sort after every
// ASCII byte.
bool byteLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// The file must yield 160 rows with the eight built-in shapes first, all of kind 1. Every key is
// unique, every row has both names, and each listed macro key is found at index 8 or beyond.
// Texture 21 reads as empty text.
TEST(Catalogue, DataFileHoldsEveryRowAndTexture) {
    Catalogue cat;
    std::string error;
    ASSERT_TRUE(cat.BuildCatalogueFromFile(std::string(BRENVIK_RESOURCES_DIR) + "/data/objects.dat", Language::English, &error))
        << error;
    ASSERT_EQ(cat.rowCount(), 160);
    EXPECT_EQ(cat.texture(1), "brnvk001.oav");
    EXPECT_EQ(cat.texture(18), "vodbrv*.pat");
    EXPECT_EQ(cat.texture(20), "vodbrv9.pat");
    EXPECT_EQ(cat.texture(21), "");
    const char* shapes[] = {"CHATEAU1", "EGLISE1", "HANGAR1", "HANGAR2", "HANGAR3", "HANGAR4", "TOURCT1", "TOURCT2"};
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(cat.row(r).key, shapes[r]);
        EXPECT_EQ(cat.row(r).kind, 1);
    }
    std::set<std::string> keys;
    for (const auto& row : cat.rows()) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        EXPECT_FALSE(row.nameEn.empty()) << row.key;
        EXPECT_FALSE(row.nameFr.empty()) << row.key;
    }
    for (const char* key : {"&AIRESIGN", "&ANTEN6", "&BRIDGE7", "&CHEMINEE2", "&FLAGUSA", "&HANGAR8", "&ILSLOC6",
                            "&LIGHTS1", "&PYLONE5", "&T", "&TRIBUNE3", "&WINDSAI2", "&ROLLER", "&TILLEUL",
                            "&LISSAPIN", "&TETRA01", "&HANGAR20", "&RAMPR", "&SILO", "&PLANE7", "&Usadc93"}) {
        EXPECT_GE(cat.findKey(key), 8) << key;
    }
}

// findKey ignores case: "&t" finds "&T" and "&co7572" finds the row whose file is "Co7572.api".
// The texture field "04091011" is split into two-digit numbers 4, 9, 10 and 11, while column(15)
// returns the raw text "0.5".
TEST(Catalogue, NamedRowsCarryTheirNamesLabelsAndSizes) {
    const Catalogue cat = built(Language::English);
    const CatalogueRow& hangar = cat.row(cat.findKey("&HANGAR1"));
    EXPECT_EQ(hangar.file, "hangar1.api");
    EXPECT_EQ(hangar.nameEn, "Hangar 01");
    EXPECT_EQ(hangar.label(Language::English, 3), "Opened door (o/n)");
    EXPECT_EQ(hangar.label(Language::French, 2), "&Toît");
    EXPECT_EQ(hangar.label(Language::French, 3), "Porte ouverte (o/n)");
    EXPECT_DOUBLE_EQ(hangar.width, 16);
    EXPECT_DOUBLE_EQ(hangar.length, 40);
    EXPECT_DOUBLE_EQ(hangar.height, 10);

    const CatalogueRow& tee = cat.row(cat.findKey("&t"));
    EXPECT_EQ(tee.nameFr, "Té d'atterrissage (1)");
    EXPECT_EQ(tee.label(Language::French, 1), "Ident. piste   ");
    EXPECT_EQ(tee.label(Language::English, 2), "");

    const CatalogueRow& alder = cat.row(cat.findKey("&AULNE"));
    EXPECT_EQ(alder.textureNumbers(), (std::vector<int>{4, 9, 10, 11}));
    EXPECT_EQ(alder.nameEn, "Tree : alder");

    const CatalogueRow& plot = cat.row(cat.findKey("&PLOT1"));
    EXPECT_DOUBLE_EQ(plot.length, 0.5);
    EXPECT_EQ(plot.column(15), "0.5");

    EXPECT_EQ(cat.row(cat.findKey("&LIGHTS1")).file, "lights.api");
    EXPECT_EQ(cat.row(cat.findKey("&CHEMINEE1")).file, "chemine1.api");
    EXPECT_EQ(cat.row(cat.findKey("&co7572")).file, "Co7572.api");
    EXPECT_EQ(cat.row(cat.findKey("&Mcdmd90")).nameFr, "MD-90");
    EXPECT_EQ(cat.row(cat.findKey("&TENNIS2")).textures, "0616");
    EXPECT_EQ(cat.row(cat.findKey("&CATS")).label(Language::English, 1), "0=CAT-II  1=CAT-I");
    EXPECT_EQ(cat.row(cat.findKey("&FLAGFR")).label(Language::French, 0), "&Mât");
    EXPECT_EQ(cat.row(cat.findKey("TOURCT1")).nameFr, "Tour de contrôle 1");
}

// Rows 0 to 7 keep the shape order, and rows 8 to 159 must not decrease by byte order of the
// active language's names. The loop starts at 9 because it compares each row with the one before.
TEST(Catalogue, MacroRowsAreOrderedByTheNamesOfTheLanguage) {
    for (Language language : {Language::English, Language::French}) {
        const Catalogue cat = built(language);
        for (int r = 9; r < 160; ++r) {
            EXPECT_FALSE(byteLess(cat.row(r).name(language), cat.row(r - 1).name(language)))
                << languageFlag(language) << " row " << r;
        }
        EXPECT_EQ(cat.row(0).key, "CHATEAU1");
        EXPECT_EQ(cat.row(7).key, "TOURCT2");
    }
    const Catalogue english = built(Language::English);
    EXPECT_EQ(english.row(8).nameEn, "Antenna 1");

    const Catalogue french = built(Language::French);
    EXPECT_EQ(french.row(8).key, "&AIRESIGN");
    EXPECT_EQ(french.row(8).nameFr, "Aire à signaux");
    EXPECT_LT(french.findKey("&AIRESIGN"), french.findKey("&AULNE"));
    EXPECT_LT(french.findKey("&AIRESIGN"), french.findKey("&ARBRE1"));

    // Switching the language sorts the same rows into the other order.
    Catalogue switched = built(Language::English);
    switched.SortCatalogue(Language::French);
    for (int r = 0; r < 160; ++r) EXPECT_EQ(switched.row(r).key, french.row(r).key) << r;
}

TEST(Catalogue, BrokenDataFilesAreRefusedWithTheirLine) {
    const std::string good = dataText();
    struct Case {
        std::string text;
        std::string where;
    };
    std::string shortRow = good;
    // Replaces the 10 characters "1|EGLISE1|" with 9, dropping the field separator after the key
    // so the row comes up short.
    shortRow.replace(shortRow.find("1|EGLISE1|"), 10, "1|EGLISE1");
    std::string lastRowGone = good.substr(0, good.rfind("2|&Usadc93"));
    std::string kindSwapped = good;
    kindSwapped.replace(kindSwapped.find("1|HANGAR1|"), 2, "2|");
    std::string badTexture = good;
    badTexture.replace(badTexture.find("|04091011|"), 10, "|04091099|");
    for (const Case& c : {Case{shortRow, "line 32"}, Case{lastRowGone, "160 rows"}, Case{kindSwapped, "line 33"},
                          Case{badTexture, "texture number"}, Case{"", "texture list"}}) {
        Catalogue cat;
        std::string error;
        EXPECT_FALSE(cat.BuildCatalogue(c.text, Language::English, &error));
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_FALSE(cat.built());
    }
    Catalogue missing;
    std::string error;
    EXPECT_FALSE(missing.BuildCatalogueFromFile("/nonexistent/objects.dat", Language::English, &error));
}

struct ResolveCase {
    const char* type;
    ObjectKind kind;
    const char* rowKey;  // "" when no row
    const char* after;
};

class ResolveType : public ::testing::TestWithParam<ResolveCase> {};

// The catalogue is static, so it is built once for all parameter cases. A warning must appear
// exactly when the type text was rewritten: "&UNKNOWN" and "barn" become user macros named
// "@UNKNOWN.api" and "@barn.api", while known keys in any case keep their text.
TEST_P(ResolveType, KindRowAndConversion) {
    const ResolveCase c = GetParam();
    static const Catalogue cat = built(Language::English);
    Scenery s = test::newProject();
    const int p = test::addObject3d(s, c.type, 1);
    const ObjectType t = ResolveObjectType(cat, s, p, Language::English);
    EXPECT_EQ(t.kind, c.kind);
    // An empty rowKey means the case expects no row, which is reported as -1.
    EXPECT_EQ(t.row, *c.rowKey ? cat.findKey(c.rowKey) : -1);
    EXPECT_EQ(s.object(Kind::Poly3d, p).cell(rows::poly3d::Type, cols::objectType::Name).toText(), c.after);
    EXPECT_EQ(t.warning.empty(), std::string(c.type) == c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ResolveType,
    ::testing::Values(ResolveCase{"hangar2", ObjectKind::Shape, "HANGAR2", "hangar2"},
                      ResolveCase{"&hangar1", ObjectKind::CatalogueMacro, "&HANGAR1", "&hangar1"},
                      ResolveCase{"&MEMD88", ObjectKind::CatalogueMacro, "&memd88", "&MEMD88"},
                      ResolveCase{"@/x/own.api", ObjectKind::UserMacro, "", "@/x/own.api"},
                      ResolveCase{"&UNKNOWN", ObjectKind::UserMacro, "", "@UNKNOWN.api"},
                      ResolveCase{"barn", ObjectKind::UserMacro, "", "@barn.api"}));

// The object is numbered from 1 in the message, so the second object added reads "3D object 2".
TEST(ResolveType, WarningTextsInBothLanguages) {
    const Catalogue cat = built(Language::English);
    Scenery s = test::newProject();
    test::addObject3d(s, "&HANGAR1", 1);
    const int p = test::addObject3d(s, "&UNKNOWN", 1);
    EXPECT_EQ(ResolveObjectType(cat, s, p, Language::English).warning,
              "Invalid type for 3D object 2 . It will be converted to '@UNKNOWN.api'.");
    // The English call already rewrote the cell to "@UNKNOWN.api", so it is reset here to make the
    // French call see an invalid type again.
    s.object(Kind::Poly3d, p).cell(rows::poly3d::Type, cols::objectType::Name) = Cell("&UNKNOWN");
    EXPECT_EQ(ResolveObjectType(cat, s, p, Language::French).warning,
              "Type invalide pour objet 3D n° 2 . Il sera transformé en '@UNKNOWN.api'.");
}

// taille and scale are the size factors given to the object and the scenery. c1 to c3 are the
// colour cells before SetCatalogueFootprint, and the After fields are the cells expected once it
// has run.
struct FootprintCase {
    const char* key;
    double taille;
    float scale;
    const char* c1;
    const char* c2;
    const char* c3;
    double length, width;
    const char* c1After;
    const char* c2After;
    const char* c3After;
};

class Footprint : public ::testing::TestWithParam<FootprintCase> {};

// Lengths grow with both taille and scale: &HANGAR1 is 40 by 16 at 1 and 1, and 40*2*2 = 160 by
// 16*2*2 = 64 at 2 and 2. A user macro at taille 3 gives 75 by 75. An empty third colour on
// &BRIDGE1 is filled with "10", and "15.7" on &BRIDGE2 becomes "15".
TEST_P(Footprint, LengthAndWidthInMapUnits) {
    const FootprintCase c = GetParam();
    Scenery s = test::newProject();
    s.scale = c.scale;
    const int p = test::addObject3d(s, c.key, c.taille);
    Object& o = s.object(Kind::Poly3d, p);
    // Only non-empty colour texts are written, so empty cases leave the cell as addObject3d set
    // it.
    if (*c.c1) o.cell(rows::poly3d::Couleur, cols::partColours::First) = Cell(c.c1);
    if (*c.c2) o.cell(rows::poly3d::Couleur, cols::partColours::Second) = Cell(c.c2);
    if (*c.c3) o.cell(rows::poly3d::Couleur, cols::partColours::Third) = Cell(c.c3);
    SetCatalogueFootprint(s, p);
    EXPECT_DOUBLE_EQ(o.value(rows::poly3d::Longueur).toNumber(), c.length) << c.key;
    EXPECT_DOUBLE_EQ(o.value(rows::poly3d::Largeur).toNumber(), c.width) << c.key;
    EXPECT_EQ(o.cell(rows::poly3d::Couleur, cols::partColours::First).toText(), c.c1After) << c.key;
    EXPECT_EQ(o.cell(rows::poly3d::Couleur, cols::partColours::Second).toText(), c.c2After) << c.key;
    EXPECT_EQ(o.cell(rows::poly3d::Couleur, cols::partColours::Third).toText(), c.c3After) << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Footprint,
    ::testing::Values(FootprintCase{"&hangar1", 1, 1, "", "", "", 40, 16, "", "", ""},
                      FootprintCase{"&HANGAR1", 2, 2, "", "", "", 160, 64, "", "", ""},
                      FootprintCase{"&HANGAR10", 1, 1, "", "", "", 22, 34, "", "", ""},
                      FootprintCase{"&BRIDGE1", 1, 1, "", "", "", 80, 20, "", "", "10"},
                      FootprintCase{"&BRIDGE2", 1, 1, "", "", "15.7", 80, 30, "", "", "15"},
                      FootprintCase{"&BRIDGE7", 1, 1, "", "", "", 200, 22, "", "", ""},
                      FootprintCase{"&LISBOUL1", 1, 1, "", "0", "", 200, 20, "100", "10", ""},
                      FootprintCase{"&LISSAPIN", 0.5, 1, "40", "6", "", 40, 6, "40", "6", ""},
                      FootprintCase{"&CAR3", 1, 1, "", "", "", 6, 2, "", "", ""},
                      FootprintCase{"&CATS", 1, 1, "", "", "", 2, 6, "", "", ""},
                      FootprintCase{"&TENNIS3", 1, 1, "", "", "", 72, 36, "", "", ""},
                      FootprintCase{"&FLAGUK", 1, 1, "", "", "", 2, 2, "", "", ""},
                      FootprintCase{"&ILSLOC3", 1, 1, "", "", "", 3, 28, "", "", ""},
                      FootprintCase{"&PLANE1", 1, 1, "", "", "", 12, 10, "", "", ""},
                      FootprintCase{"&PLANE4", 1, 1, "", "", "", 10, 8, "", "", ""},
                      FootprintCase{"&T", 1, 1, "", "", "", 10, 15, "", "", ""},
                      FootprintCase{"@/x/own.api", 3, 1, "", "", "", 75, 75, "", "", ""},
                      FootprintCase{"&Co7572", 1, 1, "", "", "", 25, 25, "", "", ""},
                      FootprintCase{"HANGAR1", 0, 1, "", "", "", 50, 25, "", "", ""}));

// Only the unresolvable object produces a message, a single warning. The known macro gets the
// catalogue length of 40, and the object turned into a user macro gets 25.
TEST(CatalogueHooks, ResolveAndFootprintDuringFillDefaults) {
    const Catalogue cat = built(Language::English);
    std::vector<CatalogueMessage> messages;
    const CatalogueHooks hooks = MakeCatalogueHooks(cat, Language::English, &messages);
    Scenery s = test::newProject();
    test::addObject3d(s, "&HANGAR7", 1);
    test::addObject3d(s, "&NOPE", 1);
    FillDefaults(s, Language::English, &hooks);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].severity, CatalogueMessage::Severity::Warning);
    EXPECT_EQ(messages[0].text, "Invalid type for 3D object 2 . It will be converted to '@NOPE.api'.");
    EXPECT_DOUBLE_EQ(s.object(Kind::Poly3d, 1).value(rows::poly3d::Longueur).toNumber(), 40);
    EXPECT_DOUBLE_EQ(s.object(Kind::Poly3d, 2).value(rows::poly3d::Longueur).toNumber(), 25);
}

}  // namespace
}  // namespace brv
