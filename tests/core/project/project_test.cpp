/*
 * Tests reading and writing Brenvik project files: byte-for-byte round trips, the written header
 * and end, the escaping and folding of free texts, how lines and tokens are split, which inputs
 * are refused and with which message in English and French, section capacities, row rules, points,
 * includes, scale, progress and the shapes the writer gives. The helpers build project text
 * (project), read it with a context that sets only the project folder (load) and look for exact
 * lines in written text (linesOf, hasLine). Files on disk go through the ProjectFiles fixture,
 * which gives each test an empty folder of its own and removes it afterwards.
 */
#include "project/project.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/kinds.h"
#include "model/rows.h"
#include "project/paths.h"
#include "support/files.h"
#include "support/project_fixture.h"

namespace brv {
namespace {

using test::newProject;

namespace fs = std::filesystem;

// The file without its first (dated) line.
std::string afterFirstLine(const std::string& text) {
    // Only the first CR LF matters. "; x\r\nGENERAL\r\n" gives "GENERAL\r\n", and a text with no
    // CR LF gives an empty string. Two files whose first lines differ, such as their dates, still
    // compare equal this way.
    const auto p = text.find("\r\n");
    return p == std::string::npos ? std::string() : text.substr(p + 2);
}

// Project text with the standard header and the given body lines (CR LF added).
std::string project(const std::vector<std::string>& lines) {
    std::string s = "; test.brv\r\n";
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// Only projectFolder is set on the context; progress and onUserMacro keep their defaults. The
// folder is empty unless a test passes one.
LoadResult load(const std::string& bytes, Scenery& s, const std::string& folder = "") {
    ProjectContext ctx;
    ctx.projectFolder = folder;
    return readProject(bytes, s, ctx);
}

// Lines of a written file (split at CR LF).
std::vector<std::string> linesOf(const std::string& text) {
    // Splits at CR LF only, so a lone CR or LF stays inside its line. "a\r\nb\r\n" gives {"a",
    // "b"} with no empty last entry, because pos reaches the text's size exactly. A last line
    // without CR LF is still taken, since e falls back to the size.
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto e = text.find("\r\n", pos);
        if (e == std::string::npos) e = text.size();
        out.push_back(text.substr(pos, e - pos));
        // Skips the two bytes of CR LF. On the last line without one, pos passes the size and the
        // loop ends.
        pos = e + 2;
    }
    return out;
}

// Compares whole lines exactly, trailing spaces included. The writer pads its rows, so the
// expected lines below carry their padding.
bool hasLine(const std::string& text, const std::string& line) {
    for (const auto& l : linesOf(text))
        if (l == line) return true;
    return false;
}

// --- Files read and written back byte for byte ---------------------------

class RoundTrip : public ::testing::TestWithParam<std::string> {};

// Run once for each file given in INSTANTIATE_TEST_SUITE_P below. Writing uses a fixed name and
// date, so only the first line can differ from the file read.
TEST_P(RoundTrip, ReadThenWriteGivesTheSameBytes) {
    const std::string path = GetParam();
    const std::string original = test::readFileBytes(path);
    ASSERT_FALSE(original.empty()) << path;
    Scenery s;
    const LoadResult r = load(original, s);
    ASSERT_TRUE(r.ok()) << r.code << " at line " << r.line;
    const std::string written = projectFileText(s, "x.brv", "date - time");
    EXPECT_EQ(afterFirstLine(written), afterFirstLine(original));
    // And once more from the written text: the model survives the trip.
    Scenery again;
    ASSERT_TRUE(load(written, again).ok());
    EXPECT_EQ(afterFirstLine(projectFileText(again, "x.brv", "date - time")), afterFirstLine(original));
}

// The fixture meant to use every row, and the shipped sample project.
INSTANTIATE_TEST_SUITE_P(Files, RoundTrip,
                         ::testing::Values(std::string(BRENVIK_FIXTURES_DIR) + "/project/allrows.brv",
                                           std::string(BRENVIK_SAMPLES_DIR) + "/demo.brv"));

// Each of the kKindCount kinds must appear at least once in the sample. So must the three optional
// records, two INCLURE entries and the scene name.
TEST(ProjectFile, SampleHoldsEveryKind) {
    Scenery s;
    ASSERT_TRUE(load(test::readFileBytes(std::string(BRENVIK_SAMPLES_DIR) + "/demo.brv"), s).ok());
    for (int k = 0; k < kKindCount; ++k)
        EXPECT_GT(s.count(static_cast<Kind>(k)), 0) << kindInfo(static_cast<Kind>(k)).keyword;
    EXPECT_TRUE(s.exists(Record::Fuel));
    EXPECT_TRUE(s.exists(Record::Dyn2));
    EXPECT_TRUE(s.exists(Record::Inclure));
    EXPECT_EQ(s.includes().size(), 2u);
    EXPECT_EQ(s.record(Record::Scene).value(rows::scene::Nom).toText(), "Brenvik Demo");
}

TEST(ProjectFile, WrittenHeaderAndEnd) {
    Scenery s = newProject();
    const std::string text = projectFileText(s, "demo.brv", "12/12/2026 - 22:00");
    const auto lines = linesOf(text);
    ASSERT_GE(lines.size(), 6u);
    // The name and the date are each followed by seven spaces, then the program name and version.
    EXPECT_EQ(lines[0], "; demo.brv       12/12/2026 - 22:00       Brenvik v2.10");
    EXPECT_EQ(lines[1], " ");
    EXPECT_EQ(lines[2], " ");
    EXPECT_EQ(lines[3], "GENERAL");
    EXPECT_EQ(lines[4], "-ECHELLE =  1 CM");
    const std::size_t n = lines.size();
    EXPECT_EQ(lines[n - 3], " ");
    EXPECT_EQ(lines[n - 2], " ");
    EXPECT_EQ(lines[n - 1], "FIN");
    // The file ends with "FIN" and its CR LF, with nothing after it.
    EXPECT_EQ(text.substr(text.size() - 5), "FIN\r\n");
    // No FUEL, DYN2 or INCLURE section without its exists flag.
    EXPECT_EQ(text.find("FUEL"), std::string::npos);
    EXPECT_EQ(text.find("INCLURE"), std::string::npos);
}

// --- Free texts ------------------------------------------------------------

TEST(ProjectFile, MultiLineCommentIsOneFileLine) {
    // A CR LF inside a free text becomes "~" plus the LF, and spaces become "_", so the whole
    // comment fits on one CR LF line. Reading turns "~\n" back into CR LF and "_" back into
    // spaces.
    Scenery s = newProject();
    s.record(Record::General).value(rows::general::Comment1) = Cell("first line\r\nsecond line");
    const std::string text = projectFileText(s, "t.brv", "d - t");
    EXPECT_NE(text.find("-COMMENT1 =  first_line~\nsecond_line  \r\n"), std::string::npos);
    Scenery back;
    ASSERT_TRUE(load(text, back).ok());
    EXPECT_EQ(back.record(Record::General).value(rows::general::Comment1).toText(), "first line\r\nsecond line");
}

// A free text cell has its spaces written as "_"; a cell that is not free text, like -TYPE, is
// written as typed. An underscore already in a free text is written as is and so reads back as a
// space: "snake_case name" returns as "snake case name". Building the file must not change the
// model it writes from.
TEST(ProjectFile, EscapedCellsAndModelAfterSave) {
    Scenery s = newProject();
    s.record(Record::Scene).value(rows::scene::Nom) = Cell("My airport");
    const int v = s.addInstance(Kind::Vor);
    s.object(Kind::Vor, v).cell(rows::vor::Nom, cols::stationName::Ident) = Cell("ABC");
    s.object(Kind::Vor, v).cell(rows::vor::Nom, cols::stationName::Name) = Cell("Big VOR");
    const int p = s.addInstance(Kind::Piste);
    s.object(Kind::Piste, p).cell(rows::piste::IlsDebut, cols::ils::Frequency) = Cell("110.3");
    s.object(Kind::Piste, p).cell(rows::piste::IlsDebut, cols::ils::Name) = Cell("ILS one");
    const int b = s.addInstance(Kind::Batiment);
    s.object(Kind::Batiment, b).value(rows::batiment::Comment) = Cell("snake_case name");
    // A cell that is not a free text keeps its characters.
    s.object(Kind::Batiment, b).value(rows::batiment::Type) = Cell("a_b");
    FillDefaults(s, Language::English);
    const std::string text = projectFileText(s, "t.brv", "d - t");
    EXPECT_TRUE(hasLine(text, "-NOM =  My_airport   "));
    EXPECT_TRUE(hasLine(text, "-NOM =  ABC Big_VOR "));
    EXPECT_TRUE(hasLine(text, "-ILSDEBUT =  110.3     ILS_one     "));
    EXPECT_TRUE(hasLine(text, "-COMMENT =  snake_case_name  "));
    EXPECT_TRUE(hasLine(text, "-TYPE =  a_b  "));
    // Writing leaves the model as it was; a reload reads "_" as a space.
    EXPECT_EQ(s.object(Kind::Batiment, b).value(rows::batiment::Comment).toText(), "snake_case name");
    EXPECT_EQ(s.record(Record::Scene).value(rows::scene::Nom).toText(), "My airport");
    Scenery back;
    ASSERT_TRUE(load(text, back).ok());
    EXPECT_EQ(back.object(Kind::Batiment, b).value(rows::batiment::Comment).toText(), "snake case name");
    EXPECT_EQ(back.object(Kind::Batiment, b).value(rows::batiment::Type).toText(), "a_b");
    EXPECT_EQ(back.record(Record::Scene).value(rows::scene::Nom).toText(), "My airport");
}

TEST(ProjectFile, AtisTextIsFoldedAndAccentsAreWindows1252) {
    // "Piste dégagée, vent calme" with é as the byte E9.
    const std::string bytes = project({"ATIS 1", "-POSX = 1", "-TEXTE = Piste_d\xE9g\xE9" "e", "-COMMENT = caf\xE9"});
    Scenery s;
    ASSERT_TRUE(load(bytes, s).ok());
    EXPECT_EQ(s.object(Kind::Atis, 1).value(rows::atis::Texte).toText(), "Piste degee");
    EXPECT_EQ(s.object(Kind::Atis, 1).value(rows::atis::Comment).toText(), "caf\xC3\xA9");
    const std::string text = projectFileText(s, "t.brv", "d - t");
    EXPECT_TRUE(hasLine(text, "-COMMENT =  caf\xE9    "));
}

// Each input goes through all four functions separately. EscapeText turns spaces into "_" and CR
// into "~"; UnescapeText does the reverse, turning "x_y~z" into "x y\rz". FoldAccents removes the
// accents of lower-case letters only, so É and ç stay. PointDecimal turns a decimal comma into a
// point: "12,5" becomes "12.5". An empty input gives an empty output from each.
TEST(TextOperations, Table) {
    struct Case {
        std::string in, escaped, unescaped, folded, pointed;
    };
    const std::vector<Case> cases = {
        {"a b\r\nc", "a_b~\nc", "a b\r\nc", "a b\r\nc", "a b\r\nc"},
        {"x_y~z", "x_y~z", "x y\rz", "x_y~z", "x_y~z"},
        {"12,5", "12,5", "12,5", "12,5", "12.5"},
        {"\xC3\xA9t\xC3\xA9 \xC3\xA0 l'h\xC3\xB4tel", "\xC3\xA9t\xC3\xA9_\xC3\xA0_l'h\xC3\xB4tel",
         "\xC3\xA9t\xC3\xA9 \xC3\xA0 l'h\xC3\xB4tel", "ete a l'hotel", "\xC3\xA9t\xC3\xA9 \xC3\xA0 l'h\xC3\xB4tel"},
        // Upper-case accents and other letters stay.
        {"\xC3\x89\xC3\xA7\xC3\xBC\xC3\xAF\xC3\xB9\xC3\xAB", "\xC3\x89\xC3\xA7\xC3\xBC\xC3\xAF\xC3\xB9\xC3\xAB",
         "\xC3\x89\xC3\xA7\xC3\xBC\xC3\xAF\xC3\xB9\xC3\xAB", "\xC3\x89\xC3\xA7uiue",
         "\xC3\x89\xC3\xA7\xC3\xBC\xC3\xAF\xC3\xB9\xC3\xAB"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeText(c.in), c.escaped) << c.in;
        EXPECT_EQ(UnescapeText(c.in), c.unescaped) << c.in;
        EXPECT_EQ(FoldAccents(c.in), c.folded) << c.in;
        EXPECT_EQ(PointDecimal(c.in), c.pointed) << c.in;
    }
}

// Every free text that passes UnkeptCharacter comes back from the file as
// typed; each character it names would not.
TEST(TextOperations, UnkeptCharactersAndTheRoundTripOfTheRest) {
    // UnkeptCharacter names one character that would not survive a file: ";", "_", "~", or a
    // character with no Windows-1252 code. For "Łódź" it names the leading Ł. A text it accepts,
    // tabs and quotes included, is stored as the author of a minimal project, written, read again
    // and must match exactly.
    struct Case {
        std::string text, unkept;
    };
    const std::vector<Case> cases = {
        {"Main rwy; lit at night", ";"},
        {"taxi_way", "_"},
        {"approx ~ 3 km", "~"},
        {"caf\xC3\xA9 \xE2\x82\xAC 5 \xC5\x93uvre", ""},  // e acute, euro sign, oe: all in Windows-1252
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x81"},            // L with stroke has no code
        {"plane \xE2\x9C\x88 here", "\xE2\x9C\x88"},
        {"tab\there, 'quotes' \"and\" (signs) #1 = 50% & more", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnkeptCharacter(c.text), c.unkept) << c.text;
        if (!c.unkept.empty()) continue;
        Scenery s;
        // The smallest accepted project: GENERAL with a scale of 1, then FIN.
        ASSERT_TRUE(load("GENERAL\r\n-ECHELLE = 1 \r\nFIN\r\n", s).ok());
        s.record(Record::General).value(rows::general::Auteur) = Cell(c.text);
        Scenery again;
        ASSERT_TRUE(load(projectFileText(s, "t.brv", "d - t"), again).ok()) << c.text;
        EXPECT_EQ(again.record(Record::General).value(rows::general::Auteur).toText(), c.text);
    }
}

// --- Lines and tokens ----------------------------------------------------

TEST(ProjectReader, LineEndsAndComments) {
    // CR alone ends a line; LF alone stays inside it; ";" cuts the token it
    // stands in and the rest of the line.
    const std::string bytes =
        "; header\rGENERAL\r-AUTEUR = Jean;ignored\r\n-COMMENT1 = one~\ntwo ; rest\r"
        "  ; a comment line\r\nSCENE\n-NOM = X\r-COMPATIBLE = europe1\rREFERENCE\r-COMMENT = a b c\r";
    // Rows are split at a lone CR as well as at CR LF, so the LF in "one~\ntwo" stays in the
    // comment. That comment ends at " ; rest" and reads back with CR LF.
    Scenery s;
    ASSERT_TRUE(load(bytes, s).ok());
    const Object& g = s.record(Record::General);
    EXPECT_TRUE(g.value(rows::general::Auteur).isEmpty());  // "Jean;ignored" is cut whole
    EXPECT_EQ(g.value(rows::general::Comment1).toText(), "one\r\ntwo");
    // "SCENE\n-NOM = X" is one line whose first token is "SCENE\n-NOM": an
    // unknown section, so the rows that follow are ignored.
    EXPECT_EQ(s.record(Record::Scene).value(rows::scene::Nom).toText(), "New scenery");
    // -COMPATIBLE falls under the unknown section, so it is skipped, and GENERAL's cell of the
    // same name is never set.
    EXPECT_TRUE(g.value(rows::general::Compatible).isEmpty());
    // Only the first cell token is stored by the default rule.
    EXPECT_EQ(s.record(Record::Reference).value(rows::reference::Comment).toText(), "a");
}

TEST(ProjectReader, LfOnlyFilesHaveTheirLinesEndedByLf) {
    // The same project saved with CR LF, with CR alone and by an editor that
    // ends lines with LF alone reads the same.
    const std::string crlf = project({"GENERAL", "-AUTEUR = Jean", "SCENE", "-NOM = Field", "PISTE 1",
                                      "-LONGUEUR = 1200 M", "VOR 1", "-NOM = ABC Big_VOR", "FIN"});
    // Removing every LF gives the CR-only file, and removing every CR gives the LF-only one. Only
    // the LF-only file has no CR at all.
    std::string cr, lf;
    for (char c : crlf) {
        if (c != '\n') cr += c;
        if (c != '\r') lf += c;
    }
    Scenery a, b, c;
    ASSERT_TRUE(load(crlf, a).ok());
    ASSERT_TRUE(load(cr, b).ok());
    ASSERT_TRUE(load(lf, c).ok());
    // All three reads must write the same text, so the line-end style leaves no trace in the
    // model.
    EXPECT_EQ(c.record(Record::Scene).value(rows::scene::Nom).toText(), "Field");
    EXPECT_EQ(c.count(Kind::Piste), 1);
    const std::string written = projectFileText(a, "t.brv", "d - t");
    EXPECT_EQ(projectFileText(b, "t.brv", "d - t"), written);
    EXPECT_EQ(projectFileText(c, "t.brv", "d - t"), written);

    // With a CR anywhere, a lone LF stays inside its line as before.
    Scenery d;
    // This text holds a CR, so its LF does not end a line: the author gets "x\n-COMPATIBLE", the
    // token cut at the next space.
    ASSERT_TRUE(load("GENERAL\r-AUTEUR = x\n-COMPATIBLE = y\r", d).ok());
    EXPECT_EQ(d.record(Record::General).value(rows::general::Auteur).toText(), "x\n-COMPATIBLE");
    EXPECT_TRUE(d.record(Record::General).value(rows::general::Compatible).isEmpty());
}

TEST(ProjectReader, AFileThatIsNotAProjectIsRefused) {
    // Each character is followed by a zero byte and the whole is preceded by FF FE, giving the
    // little-endian UTF-16 form of a small valid project.
    std::string utf16;
    for (char ch : std::string("GENERAL\r\n-ECHELLE = 1 CM\r\nFIN\r\n")) {
        utf16 += ch;
        utf16 += '\0';
    }
    std::string random;
    // A linear congruential sequence with a fixed seed. Each step keeps the top byte of the state,
    // so the 4096 bytes are the same on every run.
    std::uint32_t x = 12345;
    for (int i = 0; i < 4096; ++i) {
        x = x * 1103515245u + 12345u;
        random += static_cast<char>(x >> 24);
    }
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    };
    // The refused cases all lack a line that starts a known section. An empty file, blank lines,
    // FIN alone, or an unknown section followed by FUEL are accepted.
    const Case cases[] = {
        {"utf16", "\xFF\xFE" + utf16, false},
        {"random", random, false},
        {"text", "Dear Sir,\nplease find the airport attached.\n", false},
        {"comment_only", "; just a comment\r\n", false},
        {"rows_without_section", "-POSX = 10\r\n-POSY = 20\r\n", false},
        // Nothing to lose: an empty file is an empty project.
        {"empty", "", true},
        {"blanks", " \r\n\r\n  \n", true},
        {"end_only", "FIN\r\n", true},
        {"unknown_section_then_known", "BAR\r\nFUEL\r\nFIN\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenery s;
        // The VOR added before the read makes it visible that a refused read leaves the model
        // cleared.
        s.addInstance(Kind::Vor);
        const LoadResult r = load(c.bytes, s);
        EXPECT_EQ(r.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.error, LoadError::NotAProject);
            EXPECT_EQ(s.count(Kind::Vor), 0);  // the cleared model
        }
    }
    // Only the error field is set here; the message quotes the path as given.
    LoadResult r;
    r.error = LoadError::NotAProject;
    EXPECT_EQ(loadFailureMessage(r, "/d/a.brv", Language::English),
              "The file /d/a.brv is not a Brenvik project: none of its lines starts a section (GENERAL, SCENE, "
              "PISTE...). It was not opened.");
    EXPECT_EQ(loadFailureMessage(r, "/d/a.brv", Language::French),
              "Le fichier /d/a.brv n'est pas un projet Brenvik : aucune de ses lignes ne commence une section "
              "(GENERAL, SCENE, PISTE...). Il n'a pas \u00e9t\u00e9 ouvert.");
}

TEST(ProjectReader, FailureMessagesInBothLanguages) {
    struct Case {
        LoadError error;
        int line;
        const char* section;
        const char* en;
        const char* fr;
    };
    const Case cases[] = {
        {LoadError::Capacity, 30, "PISTE",
         "Error reading the file p.brv at line 30: the project holds more PISTE sections than the designer can "
         "(20 at most).",
         "Erreur de lecture du fichier p.brv \u00e0 la ligne 30 : le projet contient plus de sections PISTE que le "
         "logiciel n'en accepte (20 au plus)."},
        {LoadError::Capacity, 15, "-VISUEL",
         "Error reading the file p.brv at line 15: the INCLURE section holds more than 12 -VISUEL lines.",
         "Erreur de lecture du fichier p.brv \u00e0 la ligne 15 : la section INCLURE contient plus de 12 lignes "
         "-VISUEL."},
        {LoadError::Tokens, 4, "", "Error reading the file p.brv at line 4: the line holds more than 200 words.",
         "Erreur de lecture du fichier p.brv \u00e0 la ligne 4 : la ligne contient plus de 200 mots."},
        {LoadError::LineLength, 3, "",
         "Error reading the file p.brv at line 3: the line is longer than 65536 characters.",
         "Erreur de lecture du fichier p.brv \u00e0 la ligne 3 : la ligne d\u00e9passe 65536 caract\u00e8res."},
        {LoadError::Point, 9, "",
         "Error reading the file p.brv at line 9: a -POINT line has a number outside 1 to 200 or a coordinate "
         "out of range.",
         "Erreur de lecture du fichier p.brv \u00e0 la ligne 9 : une ligne -POINT a un num\u00e9ro hors de 1 \u00e0 "
         "200 ou une coordonn\u00e9e hors limites."},
        {LoadError::Scale, 5, "", "Error reading the file p.brv at line 5: the scale (GENERAL -ECHELLE) is 0 or out of range.",
         "Erreur de lecture du fichier p.brv \u00e0 la ligne 5 : l'\u00e9chelle (GENERAL -ECHELLE) est nulle ou "
         "hors limites."},
        {LoadError::Folder, 0, "", "p.brv is a folder, not a project file.", "p.brv est un dossier, pas un fichier projet."},
        {LoadError::Unreadable, 0, "", "The file p.brv cannot be read: check your access rights to it.",
         "Le fichier p.brv ne peut pas \u00eatre lu : v\u00e9rifiez vos droits d'acc\u00e8s."},
        {LoadError::NotAFile, 0, "", "p.brv is not a regular file and cannot be opened as a project.",
         "p.brv n'est pas un fichier ordinaire et ne peut pas \u00eatre ouvert comme projet."},
        {LoadError::TooLarge, 0, "", "The file p.brv is too large for a Brenvik project (64 MB at most).",
         "Le fichier p.brv est trop grand pour un projet Brenvik (64 Mo au plus)."},
    };
    for (const Case& c : cases) {
        // loadErrorName labels each case, so a failing message shows which error it belongs to.
        SCOPED_TRACE(loadErrorName(c.error));
        LoadResult r;
        r.error = c.error;
        r.line = c.line;
        r.section = c.section;
        EXPECT_EQ(loadFailureMessage(r, "p.brv", Language::English), c.en);
        EXPECT_EQ(loadFailureMessage(r, "p.brv", Language::French), c.fr);
    }
}

TEST(ProjectReader, KeysAndSectionsIgnoreCaseValuesKeepIt) {
    // Section and row keywords match in any case ("piste", "Position", "-longueur"). Values keep
    // theirs: the unit stays "m", the surface "Herbe", and "Gate_a" only gets its underscore
    // turned into a space.
    const std::string bytes = project({"piste 1", "-longueur = 1200 m", "-surface = Herbe", "Position",
                                       "-nom = Gate_a"});
    Scenery s;
    ASSERT_TRUE(load(bytes, s).ok());
    ASSERT_EQ(s.count(Kind::Piste), 1);
    EXPECT_EQ(s.object(Kind::Piste, 1).value(rows::piste::Longueur).toNumber(), 1200.0);
    EXPECT_EQ(s.object(Kind::Piste, 1).distance(rows::piste::Longueur).unit.toText(), "m");
    EXPECT_EQ(s.object(Kind::Piste, 1).value(rows::piste::Surface).toText(), "Herbe");
    ASSERT_EQ(s.count(Kind::Position), 1);
    EXPECT_EQ(s.object(Kind::Position, 1).value(rows::position::Nom).toText(), "Gate a");
}

TEST(ProjectReader, TokenLimit) {
    for (int count : {200, 201}) {
        std::string line = "-COMMENT =";
        for (int i = 2; i < count; ++i) line += " t";
        Scenery s;
        const LoadResult r = load(project({"GENERAL", "-AUTEUR = me", line}), s);
        if (count == 200) {
            EXPECT_TRUE(r.ok());
        } else {
            EXPECT_EQ(r.error, LoadError::Tokens);
            EXPECT_EQ(r.line, 4);
            // The model is the cleared one.
            EXPECT_TRUE(s.record(Record::General).value(rows::general::Auteur).isEmpty());
        }
    }
}

TEST(ProjectReader, OverlongLineFails) {
    const std::string line = "-COMMENT = " + std::string(kMaxLineBytes, 'a');
    Scenery s;
    const LoadResult r = load(project({"GENERAL", line}), s);
    EXPECT_EQ(r.error, LoadError::LineLength);
    EXPECT_EQ(r.line, 3);
}

// --- Sections, capacities, exists flags --------------------------------

TEST(ProjectReader, CapacityOverflowFailsWithCleanModel) {
    struct Case {
        const char* keyword;
        int capacity;
    };
    // The limits per kind: 20 PISTE, 50 VOR, 25 DYN and 200 POLYGONE. A file holding exactly that
    // many sections must still load.
    for (const Case& c : {Case{"PISTE", 20}, Case{"VOR", 50}, Case{"DYN", 25}, Case{"POLYGONE", 200}}) {
        std::vector<std::string> lines = {"SCENE", "-NOM = Full"};
        for (int i = 1; i <= c.capacity; ++i) lines.push_back(std::string(c.keyword) + " " + std::to_string(i));
        Scenery ok;
        ASSERT_TRUE(load(project(lines), ok).ok()) << c.keyword;
        // The extra section is numbered 21 for every kind. For VOR, DYN and POLYGONE that number
        // was already used, and the read must still fail, so the limit counts sections read rather
        // than distinct numbers.
        lines.push_back(std::string(c.keyword) + " 21");
        Scenery s;
        const LoadResult r = load(project(lines), s);
        EXPECT_EQ(r.error, LoadError::Capacity) << c.keyword;
        EXPECT_EQ(r.line, c.capacity + 4);
        Kind k;
        ASSERT_TRUE(kindFromKeyword(c.keyword, k));
        // After the failure nothing read survives: no instance of the kind, and the scene name
        // back to its default "New scenery".
        EXPECT_EQ(s.count(k), 0);
        EXPECT_EQ(s.record(Record::Scene).value(rows::scene::Nom).toText(), "New scenery");
        EXPECT_EQ(loadFailureMessage(r, "a.brv", Language::English),
                  "Error reading the file a.brv at line " + std::to_string(c.capacity + 4) + ": the project holds more " +
                      c.keyword + " sections than the designer can (" + std::to_string(c.capacity) + " at most).");
    }
}

// A record exists only if a line is read while its section is current. This can be the next
// section's keyword or a row line, but not blank or comment lines, and not the end of the file.
TEST(ProjectReader, ExistsFlagsFollowTheLinesRead) {
    struct Case {
        std::vector<std::string> lines;
        bool fuel, dyn2, inclure;
    };
    const std::vector<Case> cases = {
        // The keyword alone followed by another section creates the record.
        {{"FUEL", "DYN2", "INCLURE", "FIN"}, true, true, true},
        // The last line of the file: no line is read while it is current.
        {{"GENERAL", "FUEL"}, false, false, false},
        {{"FUEL", "-POSX = 10"}, true, false, false},
        {{"DYN2", "  ", "; only a comment"}, false, false, false},
    };
    for (const auto& c : cases) {
        Scenery s;
        ASSERT_TRUE(load(project(c.lines), s).ok());
        EXPECT_EQ(s.exists(Record::Fuel), c.fuel) << c.lines[0];
        EXPECT_EQ(s.exists(Record::Dyn2), c.dyn2) << c.lines[0];
        EXPECT_EQ(s.exists(Record::Inclure), c.inclure) << c.lines[0];
    }
}

TEST(ProjectReader, UnknownSectionsAndKeysAreIgnored) {
    // "PISTE 7" fills the first runway, object 1, whatever the number written. -FOO is skipped; so
    // is BAR together with its -POSX. A VOR section without a number after FIN is still read.
    const std::string bytes = project({"PISTE 7", "-FOO = 1", "-POSX = 12", "BAR", "-POSX = 99", "FIN",
                                       "VOR", "-POSX = 5"});
    Scenery s;
    ASSERT_TRUE(load(bytes, s).ok());
    ASSERT_EQ(s.count(Kind::Piste), 1);
    EXPECT_EQ(s.object(Kind::Piste, 1).value(rows::piste::PosX).toText(), "12");
    // Reading goes on after FIN.
    ASSERT_EQ(s.count(Kind::Vor), 1);
    EXPECT_EQ(s.object(Kind::Vor, 1).value(rows::vor::PosX).toText(), "5");
}

// --- Row rules -------------------------------------------------------------

TEST(ProjectReader, RunwayRowRules) {
    // Each row tests one rule. Lengths round down, so 1500.9 gives 1500 and -2.5 gives -3. A
    // threshold row whose first value is 5, or a VASI row whose first two values are 0 and 0, is
    // left entirely empty. "N" becomes "NON" while "NONE2" stays as written. An ILS frequency of 0
    // is left empty. Reading "109,5" stops at the comma and gives 109.
    const std::string bytes = project({
        "PISTE 1",
        "-LONGUEUR = 1500.9 M",
        "-LARGEUR = -2.5 M",
        "-SEUILDEBUT = 5 100 M 50 M",
        "-SEUILFIN = 3 100 M 50 FT",
        "-SIGNALDEBUT = N NONE 0",
        "-SIGNALFIN = OUI NONE2 1",
        "-VASIDEBUT = 0 0 3 D",
        "-VASIFIN = 0 B 3 D",
        "-ILSDEBUT = 0 MHZ 3 D ID Name_x",
        "-ILSFIN = 109,5 MHZ 3 D IBV North_ILS",
        "-PAPIDEBUT = 1 3.5",
    });
    Scenery s;
    ASSERT_TRUE(load(bytes, s).ok());
    const Object& p = s.object(Kind::Piste, 1);
    EXPECT_EQ(p.value(rows::piste::Longueur).toNumber(), 1500.0);
    EXPECT_EQ(p.value(rows::piste::Largeur).toNumber(), -3.0);
    for (int c = cols::threshold::Kind; c <= cols::threshold::Last; ++c)
        EXPECT_TRUE(p.cell(rows::piste::SeuilDebut, c).isEmpty()) << c;
    EXPECT_EQ(p.distance(rows::piste::SeuilFin, cols::threshold::Stopway).unit.toText(), "FT");
    EXPECT_EQ(p.cell(rows::piste::SignalDebut, cols::approach::System).toText(), "NON");
    EXPECT_EQ(p.cell(rows::piste::SignalFin, cols::approach::System).toText(), "NONE2");
    for (int c = cols::vasi::Bars; c <= cols::vasi::Last; ++c)
        EXPECT_TRUE(p.cell(rows::piste::VasiDebut, c).isEmpty()) << c;
    EXPECT_EQ(p.cell(rows::piste::VasiFin, cols::vasi::BarsMark).toText(), "B");
    EXPECT_TRUE(p.cell(rows::piste::IlsDebut, cols::ils::Frequency).isEmpty());
    EXPECT_EQ(p.cell(rows::piste::IlsDebut, cols::ils::Name).toText(), "Name x");
    EXPECT_EQ(p.cell(rows::piste::IlsFin, cols::ils::Frequency).toNumber(), 109.0);  // "," stops the number
    EXPECT_EQ(p.cell(rows::piste::PapiDebut, cols::glideLights::Angle).toNumber(), 3.5);
    // Fill-in of the rows the file left out.
    EXPECT_EQ(p.value(rows::piste::IlsDebutRange).toNumber(), 10.0);
    EXPECT_EQ(p.distance(rows::piste::IlsDebutRange).unit.toText(), "NM");
}

// Which cells the reader turns into numbers (written back in plain form) and
// which it keeps as typed.
TEST(ProjectReader, NumbersAndTextsByRule) {
    // A cell the reader turns into a number is written in plain form: "01.50" becomes "1.5" and
    // "0118.50" becomes "118.5". Lengths in a distance row also round down, so "0420.9 M" becomes
    // "420 M". Other cells, such as "030 KM" ranges or "090 D" headings, are written back as
    // typed. Each expected line includes the writer's padding.
    struct Case {
        std::vector<std::string> lines;
        std::string written;
    };
    const std::vector<Case> cases = {
        {{"GENERAL", "-ECHELLE = 01.50 cm"}, "-ECHELLE =  1.5 cm"},
        {{"GENERAL", "-RANGE = 030 KM"}, "-RANGE =  030 KM "},
        {{"REFERENCE", "-LATITUDE = N 045 D 00 M 01.50 S"}, "-LATITUDE =  N 45 D 0 M 1.5 S "},
        // A latitude of 0 degrees is a value, not a gap to fill.
        {{"REFERENCE", "-LATITUDE = N 0 D 30 M 0 S"}, "-LATITUDE =  N 0 D 30 M 0 S "},
        // Rows without values get their fill-in values.
        {{"GENERAL", "-ECHELLE ="}, "-ECHELLE =  1 CM"},
        {{"SCENE", "-CORMAG ="}, "-CORMAG =  0 D"},
        {{"SCENE", "-ALTITUDE = 0420.9 M"}, "-ALTITUDE =  420 M  "},
        {{"SCENE", "-CORMAG = -01.50 D"}, "-CORMAG =  -1.5 D"},
        {{"SCENE", "-PAYSAGE = 80 05 0.50"}, "-PAYSAGE =  80 05 0.5"},
        {{"SCENE", "-EXCLUSION = 01 M 02 M 03"}, "-EXCLUSION =  01 M 02 M 03 "},
        {{"POSITION", "-POSX = 010"}, "-POSX =  010       "},
        {{"POSITION", "-COM = 0118.50 X"}, "-COM =  118.5 X"},
        {{"POSITION", "-CAP = 090 D"}, "-CAP =  090 D      "},
        {{"POSITION", "-LONGITUDE = W 01 D 02 M 03"}, "-LONGITUDE =  W 1 D 2 M 3  "},
        {{"ATIS", "-POSX = 1", "-DISTANCE = 01.0 KM"}, "-DISTANCE =  1 KM"},
        {{"ATIS", "-FREQUENCE = 0118.50 MHZ"}, "-FREQUENCE =  118.5 MHZ"},
        {{"ATIS", "-POSX = 1", "-ANGLE = 045 D"}, "-ANGLE =  045 D   "},
        {{"VOR", "-PORTEE = 020 KM"}, "-PORTEE =  020 KM "},
        {{"NDB", "-FREQUENCE = 0385"}, "-FREQUENCE =  385 "},
        {{"PISTE", "-LONGUEUR = 01000.7 M"}, "-LONGUEUR =  1000 M         "},
        {{"PISTE", "-CAP = 090"}, "-CAP =  090          "},
        {{"PISTE", "-VASIDEBUT = 2 B 03.0 D"}, "-VASIDEBUT =  2 B 3 D"},
        {{"PISTE", "-ILSDEBUT = 0110.30 MHZ 03.0 D ID"}, "-ILSDEBUT =  110.3 MHZ 3 D ID      "},
        {{"PISTE", "-ILSDEBUTRANGE = 018 NM"}, "-ILSDEBUTRANGE =  18 NM"},
        {{"PISTE", "-VORDEBUT = 05 KM 0113.9"}, "-VORDEBUT =  5 KM 0113.9        "},
        {{"PISTE", "-NDBFIN3 = 02.50 NM 0385"}, "-NDBFIN3 =  2.5 NM 0385        "},
        {{"PISTE", "-PAPIDEBUT = 01 03.0"}, "-PAPIDEBUT =  01 3"},
        {{"PISTE", "-OMFIN = 07.0 KM"}, "-OMFIN =  7 KM         "},
        {{"POLYGONE", "-TEXTURE = t.r8 02.0"}, "-TEXTURE =  t.r8 2"},
        {{"POLYGONE", "-ALTITUDE = 0120.5 M 03"}, "-ALTITUDE =  120 M 03 "},
        {{"POLYGONE", "-RANGE = 040 KM"}, "-RANGE =  040 KM  "},
        {{"ROUTE", "-LARGEUR = 010 M"}, "-LARGEUR =  10 M "},
        {{"ROUTE", "-POLY3D = &X 01.5 090"}, "-POLY3D =  &X 1.5 090    "},
        {{"ROUTE", "-DISTANCE = 0100 M"}, "-DISTANCE =  0100 M      "},
        {{"BATIMENT", "-LONGUEUR = 099.9"}, "-LONGUEUR =  99  "},
        {{"BATIMENT", "-HAUTEUR = 05.0"}, "-HAUTEUR =  05.0  "},
        {{"POLY3D", "-TAILLE = 0.0", "-LONGUEUR = 050.5"}, "-LONGUEUR =  50"},
        {{"POLY3D", "-TAILLE = 01.50"}, "-TAILLE =  1.5"},
        {{"POLY3D", "-ALTITUDE = 010.5 M"}, "-ALTITUDE =  10 M   "},
        {{"DYN", "-ORIENTATION = 090 D"}, "-ORIENTATION =  090 D    "},
        {{"FUEL", "-LARGEUR = 0100.5 M", "FIN"}, "-LARGEUR =  100 M "},
        {{"DYN2", "-COULEUR = 1 2 3 4 5", "FIN"}, "-COULEUR =  1 2 3 4 5 "},
    };
    for (const auto& c : cases) {
        Scenery s;
        const LoadResult r = load(project(c.lines), s);
        ASSERT_TRUE(r.ok()) << c.lines[1];
        const std::string text = projectFileText(s, "t.brv", "d - t");
        // Shows the section keyword and the tested row, since every case has at least two lines.
        EXPECT_TRUE(hasLine(text, c.written)) << c.lines[0] << ": " << c.lines[1];
    }
}

TEST(ProjectReader, PointsInAnyOrder) {
    // -POINT lines may come in any order and may repeat a number; the last one read for a number
    // wins. "T" and "t" both set the taxi flag. Road points have no taxi value.
    const std::string bytes = project({"POLYGONE 1", "-MAX = 3", "-POINT = 3 30 -30 0", "-POINT = 1 10 -10 T",
                                       "-POINT = 2 20.5 21.5 t", "-POINT = 2.5 5 5 1", "ROUTE 1",
                                       "-POINT = 2 7 8", "-POINT = 1 5 6"});
    Scenery s;
    ASSERT_TRUE(load(bytes, s).ok());
    const Object& p = s.object(Kind::Polygone, 1);
    // -MAX is the number of the last -POINT line read (2.5 rounds to 2).
    EXPECT_EQ(p.value(rows::polygone::Max).toNumber(), 2.0);
    EXPECT_EQ(p.point(1).x, 10);
    EXPECT_EQ(p.point(1).taxi, 1);
    EXPECT_EQ(p.point(2).x, 5);  // overwritten by the "2.5" line
    EXPECT_EQ(p.point(3).y, -30);
    const Object& r = s.object(Kind::Route, 1);
    EXPECT_EQ(r.value(rows::route::Max).toNumber(), 1.0);
    EXPECT_EQ(r.point(2).x, 7);
    // Coordinates round to the nearest, halves to even.
    Scenery t;
    // 20.5 goes to 20 and 21.5 to 22, the even neighbour in both cases.
    ASSERT_TRUE(load(project({"POLYGONE", "-POINT = 1 20.5 21.5 0"}), t).ok());
    EXPECT_EQ(t.object(Kind::Polygone, 1).point(1).x, 20);
    EXPECT_EQ(t.object(Kind::Polygone, 1).point(1).y, 22);
}

TEST(ProjectReader, BadPointLinesFailSafely) {
    // Numbers 0, 201 and -3 fall outside 1 to 200; the rest overflow. 1000000000 is too large as a
    // point number; 3000000000 and -2147483649 lie beyond a 32-bit signed coordinate. Each fails
    // with Point and leaves no polygon.
    for (const char* line : {"-POINT = 0 1 1 0", "-POINT = 201 1 1 0", "-POINT = -3 1 1 0",
                             "-POINT = 1000000000 1 1 0", "-POINT = 1 3000000000 1 0", "-POINT = 1 1 -2147483649 0"}) {
        Scenery s;
        const LoadResult r = load(project({"POLYGONE 1", line}), s);
        EXPECT_EQ(r.error, LoadError::Point) << line;
        EXPECT_EQ(s.count(Kind::Polygone), 0);
    }
    Scenery s;
    // The extreme values still accepted: point 200 with coordinates at the ends of the 32-bit
    // signed range.
    EXPECT_TRUE(load(project({"POLYGONE 1", "-POINT = 200 2147483647 -2147483648 0"}), s).ok());
}

TEST(ProjectReader, UserMacroPathGetsTheProjectFolder) {
    // The second character of the joined path "a" + "b" is the platform's path separator.
    const std::string sep(1, JoinPath("a", "b")[1]);
    struct Case {
        std::string type, expected;
    };
    // Only a relative "@" name is placed in the project folder. A drive path, a backslash root or
    // a slash root is kept as typed, as are names without "@".
    const std::vector<Case> cases = {
        {"@mymacro.api", "@/proj" + sep + "mymacro.api"},
        {"@c:\\api\\x.api", "@c:\\api\\x.api"},
        {"@\\api\\x.api", "@\\api\\x.api"},
        {"@/abs/x.api", "@/abs/x.api"},
        {"&HANGAR1", "&HANGAR1"},
        {"HANGAR2", "HANGAR2"},
    };
    for (const auto& c : cases) {
        Scenery s;
        int macroCalls = 0;
        ProjectContext ctx;
        ctx.projectFolder = "/proj";
        // Called once for each "@" type, with instance 1, whether or not the folder was added;
        // never for other types.
        ctx.onUserMacro = [&](Scenery&, int n) {
            EXPECT_EQ(n, 1);
            ++macroCalls;
        };
        ASSERT_TRUE(readProject(project({"POLY3D 1", "-TYPE = " + c.type}), s, ctx).ok());
        EXPECT_EQ(s.object(Kind::Poly3d, 1).cell(rows::poly3d::Type, cols::objectType::Name).toText(), c.expected);
        EXPECT_EQ(macroCalls, c.type[0] == '@' ? 1 : 0) << c.type;
    }
}

TEST(ProjectReader, IncludeEntries) {
    Scenery s;
    ASSERT_TRUE(load(project({"INCLURE", "-OAVI = base.mrv", "-VISUEL = lamp.api 1 2 3", "-VISUEL = b.api",
                              "FIN"}),
                     s)
                    .ok());
    ASSERT_EQ(s.includes().size(), 2u);
    // Each include parameter is stored followed by three spaces. A -VISUEL with no parameters has
    // an empty cell. -MAX counts the two -VISUEL lines, while -OAVI adds no entry.
    EXPECT_EQ(s.includes()[0].params.toText(), "1   2   3   ");
    EXPECT_TRUE(s.includes()[1].params.isEmpty());
    EXPECT_EQ(s.record(Record::Inclure).value(rows::inclure::Max).toNumber(), 2.0);
    const std::string text = projectFileText(s, "t.brv", "d - t");
    // The writer follows the parameters with 39 more spaces, with or without parameters.
    EXPECT_TRUE(hasLine(text, "-VISUEL =  lamp.api 1   2   3   " + std::string(39, ' ')));
    EXPECT_TRUE(hasLine(text, "-VISUEL =  b.api " + std::string(39, ' ')));

    std::vector<std::string> lines = {"INCLURE"};
    for (int i = 0; i < 13; ++i) lines.push_back("-VISUEL = m" + std::to_string(i) + ".api");
    Scenery t;
    const LoadResult r = load(project(lines), t);
    EXPECT_EQ(r.error, LoadError::Capacity);
    EXPECT_EQ(r.line, 15);
    EXPECT_TRUE(t.includes().empty());
}

TEST(ProjectReader, ZeroScaleIsRefused) {
    // 0, a text, and a value too small for a single-precision scale.
    for (const char* line : {"-ECHELLE = 0 CM", "-ECHELLE = abc CM",
                             "-ECHELLE = 0.00000000000000000000000000000000000000000000001"}) {
        Scenery s;
        const LoadResult r = load(project({"GENERAL", line}), s);
        EXPECT_EQ(r.error, LoadError::Scale) << line;
        EXPECT_EQ(s.scale, 1.0f);
    }
    Scenery t;
    ASSERT_TRUE(load(project({"GENERAL", "-ECHELLE = 2.5 CM", "SCENE", "-CORMAG = -3 D"}), t).ok());
    EXPECT_FLOAT_EQ(t.scale, 2.5f);
    // inverseScale is 1 / 2.5 = 0.4; -CORMAG sets magVar.
    EXPECT_FLOAT_EQ(t.inverseScale, 0.4f);
    EXPECT_FLOAT_EQ(t.magVar, -3.0f);
}

TEST(ProjectReader, ProgressIsReported) {
    std::vector<int> seen;
    ProjectContext ctx;
    ctx.progress = [&](int p) { seen.push_back(p); };
    Scenery s;
    ASSERT_TRUE(readProject(test::readFileBytes(std::string(BRENVIK_SAMPLES_DIR) + "/demo.brv"), s, ctx).ok());
    // The sample must give at least three reports, starting at 0, ending at 100 and rising at
    // every step, with no repeated value.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

// --- Writer shapes ---------------------------------------------------------

TEST(ProjectWriter, ObjectShapes) {
    Scenery s = newProject();
    const int pol = s.addInstance(Kind::Polygone);
    s.object(Kind::Polygone, pol).cell(rows::polygone::Couleur, cols::colours::Day) = Cell("2C");
    const int p3 = s.addInstance(Kind::Poly3d);
    s.object(Kind::Poly3d, p3).value(rows::poly3d::Longueur) = Cell(60);
    s.object(Kind::Poly3d, p3).value(rows::poly3d::Largeur) = Cell(30);
    s.object(Kind::Poly3d, p3).value(rows::poly3d::Taille) = Cell(1);
    const int rte = s.addInstance(Kind::Route);
    // The decimal comma in a -LARGEUR cell is written as a point, "12.5", while the same comma in
    // -TYPE stays.
    s.object(Kind::Route, rte).value(rows::route::Largeur) = Cell("12,5");  // typed with a decimal comma
    s.object(Kind::Route, rte).value(rows::route::Type) = Cell("a,b");
    const int pis = s.addInstance(Kind::Piste);
    s.object(Kind::Piste, pis).cell(rows::piste::IlsDebut, cols::ils::Frequency) = Cell("0");
    s.object(Kind::Piste, pis).cell(rows::piste::IlsFin, cols::ils::Frequency) = Cell("0");
    s.object(Kind::Piste, pis).cell(rows::piste::IlsFin, cols::ils::Glide) = Cell("3");
    FillDefaults(s, Language::English);
    const std::string text = projectFileText(s, "t.brv", "d - t");
    // A polygon without texture writes no -TEXTURE line.
    EXPECT_EQ(text.find("-TEXTURE"), std::string::npos);
    // -TAILLE 1: the size rows are bare keys, and read back as 0.
    EXPECT_TRUE(hasLine(text, "-LONGUEUR = "));
    EXPECT_TRUE(hasLine(text, "-LARGEUR = "));
    EXPECT_TRUE(hasLine(text, "-TAILLE =  1"));
    // An empty -POLY3D of a road is the bare key.
    EXPECT_TRUE(hasLine(text, "-POLY3D = "));
    EXPECT_TRUE(hasLine(text, "-LARGEUR =  12.5  "));
    EXPECT_TRUE(hasLine(text, "-TYPE =  a,b       "));
    // A "0" ILS frequency is written empty; the model keeps it.
    EXPECT_TRUE(hasLine(text, "-ILSDEBUT =            "));
    EXPECT_TRUE(hasLine(text, "-ILSFIN =    3        "));
    EXPECT_TRUE(s.object(Kind::Piste, pis).cell(rows::piste::IlsDebut, cols::ils::Frequency).equals("0"));

    Scenery back;
    ASSERT_TRUE(load(text, back).ok());
    // With -TAILLE 1 the sizes are written as bare keys, so the written 60 and 30 come back as 0.
    EXPECT_TRUE(back.object(Kind::Poly3d, 1).value(rows::poly3d::Longueur).equalsNumber(0));
    EXPECT_TRUE(back.object(Kind::Poly3d, 1).value(rows::poly3d::Largeur).equalsNumber(0));

    // -TAILLE 0: the sizes are written.
    s.object(Kind::Poly3d, p3).value(rows::poly3d::Taille) = Cell(0);
    const std::string sized = projectFileText(s, "t.brv", "d - t");
    EXPECT_TRUE(hasLine(sized, "-LONGUEUR =  60"));
    EXPECT_TRUE(hasLine(sized, "-LARGEUR =  30"));
}

TEST(ProjectWriter, PointLines) {
    Scenery s = newProject();
    // A polygon created at (100, -50) gets three points: 20 up, then 20 right and 20 down, then 20
    // left and 20 down, giving (100, -30), (120, -70) and (80, -70). A road at (0, 0) gets points
    // 20 to the left and right.
    ASSERT_EQ(CreateObject(s, Kind::Polygone, 100, -50), 1);
    s.object(Kind::Polygone, 1).point(2).taxi = 1;
    ASSERT_EQ(CreateObject(s, Kind::Route, 0, 0), 1);
    const std::string text = projectFileText(s, "t.brv", "d - t");
    EXPECT_TRUE(hasLine(text, "-POINT = 1  100  -30  0  "));
    EXPECT_TRUE(hasLine(text, "-POINT = 2  120  -70  1  "));
    EXPECT_TRUE(hasLine(text, "-POINT = 3  80  -70  0  "));
    EXPECT_TRUE(hasLine(text, "-POINT = 1  -20  0  "));
    EXPECT_TRUE(hasLine(text, "-POINT = 2  20  0  "));
    // A -MAX beyond the point list writes no more than 200 points.
    s.object(Kind::Route, 1).value(rows::route::Max) = Cell("999");
    const std::string big = projectFileText(s, "t.brv", "d - t");
    EXPECT_TRUE(hasLine(big, "-POINT = 200  0  0  "));
    EXPECT_FALSE(hasLine(big, "-POINT = 201  0  0  "));
}

// --- Writing files -------------------------------------------------------

class ProjectFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test name make the folder different for each test and run.
        // Removing it first starts from an empty folder even after a crashed run.
        dir_ = fs::temp_directory_path() /
               ("brv_project_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // Adds the owner's rights on the folder before removing it. Errors are collected in ec and
        // ignored, so a cleanup failure does not fail the test.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(ProjectFiles, WriteAndReadBack) {
    Scenery s = newProject();
    CreateObject(s, Kind::Vor, 10, 20);
    const std::string path = (dir_ / "a.brv").string();
    ASSERT_TRUE(WriteProjectFile(path, s, "d - t").ok());
    const std::string bytes = test::readFileBytes(path);
    // The header holds the file's name without its folder, followed by the date as given.
    EXPECT_EQ(bytes.rfind("; a.brv       d - t       Brenvik v2.10\r\n", 0), 0u);
    Scenery back;
    ASSERT_TRUE(LectureFichierBrv(path, back, ProjectContext{}).ok());
    EXPECT_EQ(back.count(Kind::Vor), 1);
}

#if !defined(_WIN32)
TEST_F(ProjectFiles, FailedWriteKeepsOldFile) {
    const std::string path = (dir_ / "keep.brv").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "old contents";
    }
    Scenery s = newProject();
    // A file-size limit smaller than the project makes the write fail half
    // way, whatever the rights of the user running the test.
    rlimit old{};
    // The current limit is saved so it can be put back whatever the write does.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 100;
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which would end the process. With the signal
    // ignored, the write just fails. Limit and handler are restored before any check, so a failing
    // check leaves the process as it found it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteResult r = WriteProjectFile(path, s, "d - t");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    // A write past the size limit fails as on a full disk, and says so.
    EXPECT_EQ(r.status, WriteStatus::NoSpace);
    EXPECT_FALSE(r.code.empty());
    EXPECT_EQ(writeFailureMessage(r, path, Language::English),
              "There is no space left on the disk for " + path + ": the file was not saved and its previous copy is intact.");
    EXPECT_EQ(writeFailureMessage(r, path, Language::French),
              "Il n'y a plus de place sur le disque pour " + path +
                  " : le fichier n'a pas \xC3\xA9t\xC3\xA9 enregistr\xC3\xA9 et sa copie pr\xC3\xA9" "c\xC3\xA9" "dente est intacte.");
    // The file still holds "old contents", and the folder has only this file: no temporary file is
    // left.
    EXPECT_EQ(test::readFileBytes(path), "old contents");
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}
#endif

TEST_F(ProjectFiles, PathsThatAreNoProjectFileGetTheirOwnMessage) {
    const std::string folder = (dir_ / "sub.brv").string();
    fs::create_directories(folder);
    const std::string fifo = (dir_ / "pipe.brv").string();
    // This mkfifo call sits outside the platform guard that covers the other POSIX code in this
    // test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // One byte beyond the limit, as a sparse file.
    const std::string big = (dir_ / "big.brv").string();
    { std::ofstream(big, std::ios::binary) << "GENERAL\r\n"; }
    // Extends the file to one byte over kMaxProjectBytes without writing the bytes; the size check
    // alone must refuse it.
    fs::resize_file(big, kMaxProjectBytes + 1);
    struct Case {
        std::string path;
        LoadError error;
    };
    // Each path must be refused before its content is read. For the pipe with no writer, reading
    // would otherwise wait forever. For /dev/zero it would never end.
    const Case cases[] = {
        {folder, LoadError::Folder},
        {fifo, LoadError::NotAFile},  // a pipe without a writer: never waited for
        {"/dev/zero", LoadError::NotAFile},
        {big, LoadError::TooLarge},
        {(dir_ / "none.brv").string(), LoadError::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Scenery s;
        s.addInstance(Kind::Vor);
        // The VOR added before the read must be gone after each refusal, so even these early
        // failures clear the model.
        const LoadResult r = LectureFichierBrv(c.path, s, ProjectContext{});
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(s.count(Kind::Vor), 0);
    }
    Scenery s;
    EXPECT_EQ(loadFailureMessage(LectureFichierBrv(folder, s, ProjectContext{}), folder, Language::English),
              folder + " is a folder, not a project file.");
#if !defined(_WIN32)
    // Skipped when run as the superuser, who can read a file with no rights.
    if (::geteuid() != 0) {  // the superuser reads every file
        const std::string locked = (dir_ / "locked.brv").string();
        { std::ofstream(locked, std::ios::binary) << "GENERAL\r\n"; }
        fs::permissions(locked, fs::perms::none);
        EXPECT_EQ(LectureFichierBrv(locked, s, ProjectContext{}).error, LoadError::Unreadable);
    }
#endif
}

TEST_F(ProjectFiles, MissingFolderAndMissingFile) {
    Scenery s = newProject();
    const std::string path = (dir_ / "nofolder" / "x.brv").string();
    // Writing into a folder that does not exist gives Missing, and its message names the full
    // path.
    const WriteResult w = WriteProjectFile(path, s, "d - t");
    EXPECT_EQ(w.status, WriteStatus::Missing);
    EXPECT_EQ(writeFailureMessage(w, path, Language::English), "The file " + path + " doesn't exist.");

    // Reading the same unwritten path gives the same wording through the load message, in both
    // languages.
    const LoadResult r = LectureFichierBrv(path, s, ProjectContext{});
    EXPECT_EQ(r.error, LoadError::Missing);
    EXPECT_EQ(loadFailureMessage(r, path, Language::English), "The file " + path + " doesn't exist.");
    EXPECT_EQ(loadFailureMessage(r, path, Language::French), "Le fichier " + path + " n'existe pas.");
}

}  // namespace
}  // namespace brv
