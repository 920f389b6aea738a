// From the assembler's log back to the project: the log's entries, the
// object each line of a generated source belongs to (checked by breaking
// one object of every kind in a generated source and running the assembler
// on it), the included file an error lies in, and the names in both
// languages.

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "../gen/gen_test_util.h"
#include "build/batch_build.h"
#include "build/error_objects.h"
#include "build_test_util.h"
#include "catalogue/catalogue.h"
#include "catalogue/hooks.h"
#include "catalogue/macro_file.h"
#include "model/rows.h"
#include "morva.h"
#include "project/project.h"
#include "settings/settings.h"
#include "support/files.h"

namespace brv {
namespace {

using P = ObjectPart;

// The log has eight lines, one of them blank, so the parser yields seven entries and drops the
// blank one. Each entry keeps the whole line in text, minus its line ending, beside the parsed
// file, line, severity and message.
TEST(AssemblerLog, EntriesCarryFileLineSeverityAndMessage) {
    const std::string log =
        "demo.mrv(35): error: unknown command \"Bogus\"\r\n"
        "\r\n"
        "extra.mrv(2): warning: Macro: file \"x.api\" not found\r\n"
        "DEMO.MRV: error: no Header command\r\n"
        "warning: unknown switch \"-z\" ignored\r\n"
        "a(b).mrv(7): error: value \xe9tait wrong: error: twice\r\n"
        "something else\n"
        "Morva compilation status: FAILED - 3 error(s) and 2 warning(s)\r\n";
    // The line ending is removed whether it is CR LF or a bare LF, as the "something else" line
    // shows.
    const std::vector<LogEntry> e = parseAssemblerLog(log);
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].severity, LogSeverity::Error);
    EXPECT_EQ(e[0].file, "demo.mrv");
    EXPECT_EQ(e[0].line, 35);
    EXPECT_EQ(e[0].message, "unknown command \"Bogus\"");
    EXPECT_EQ(e[0].text, "demo.mrv(35): error: unknown command \"Bogus\"");
    EXPECT_EQ(e[1].severity, LogSeverity::Warning);
    EXPECT_EQ(e[1].file, "extra.mrv");
    EXPECT_EQ(e[1].line, 2);
    EXPECT_EQ(e[2].file, "DEMO.MRV");
    EXPECT_EQ(e[2].line, 0);
    EXPECT_EQ(e[3].severity, LogSeverity::Warning);
    // A line that opens with the severity marker names no file, so file stays empty.
    EXPECT_EQ(e[3].file, "");
    EXPECT_EQ(e[3].message, "unknown switch \"-z\" ignored");
    // A name may hold parentheses; the first marker is the severity; the
    // log's Windows-1252 bytes become UTF-8.
    EXPECT_EQ(e[4].file, "a(b).mrv");
    EXPECT_EQ(e[4].line, 7);
    EXPECT_EQ(e[4].message, "value \xc3\xa9tait wrong: error: twice");
    // A line with no severity marker is still kept, as Other, and is not taken for the status
    // line.
    EXPECT_EQ(e[5].severity, LogSeverity::Other);
    EXPECT_EQ(e[5].text, "something else");
    EXPECT_FALSE(e[5].status);
    EXPECT_TRUE(e[6].status);
    // An empty log, or one holding only blanks and line endings, gives no entries at all.
    EXPECT_TRUE(parseAssemblerLog("").empty());
    EXPECT_TRUE(parseAssemblerLog("\r\n \r\n").empty());
}

TEST(AssemblerLog, TheFrenchLogReadsTheSame) {
    const std::string log =
        "demo.mrv(35): erreur : commande inconnue \"Bogus\"\r\n"
        "extra.mrv(2): avertissement : Macro : fichier \"x.api\" introuvable\r\n"
        "Compilation Morva - \xe9tat: ECHEC - 1 erreur(s) et 1 avertissement(s)\r\n";
    // The French markers carry a blank before their colon ("erreur :", "avertissement :"). The
    // message still starts after that colon and its blank, as in English.
    const std::vector<LogEntry> e = parseAssemblerLog(log);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].severity, LogSeverity::Error);
    EXPECT_EQ(e[0].file, "demo.mrv");
    EXPECT_EQ(e[0].line, 35);
    EXPECT_EQ(e[0].message, "commande inconnue \"Bogus\"");
    EXPECT_EQ(e[1].severity, LogSeverity::Warning);
    EXPECT_EQ(e[1].line, 2);
    EXPECT_EQ(e[1].message, "Macro : fichier \"x.api\" introuvable");
    // The French status line is recognised as the status even though its prefix shares no words
    // with the English one.
    EXPECT_TRUE(e[2].status);
    // The status keeps its place after the 26 characters of its prefix.
    EXPECT_EQ(logStatus(*lastLogField(log)), "ECHEC - 1 erreur(s) et 1 avertissement(s)");
}

// Parts numbered 0 (FuelArea, Includes) get a name without a number, and None gives an empty name
// in both languages.
TEST(ObjectNames, EveryPartHasANameInBothLanguages) {
    const struct {
        SourceObject object;
        const char* en;
        const char* fr;
    } cases[] = {
        {{P::StartPosition, 2}, "Initial location 2", "Position de d\xc3\xa9part 2"},
        {{P::Atis, 1}, "ATIS 1", "ATIS 1"},
        {{P::Vor, 2}, "VOR 2", "VOR 2"},
        {{P::Ndb, 1}, "NDB 1", "NDB 1"},
        {{P::Runway, 2}, "Runway 2", "Piste 2"},
        {{P::Ils, 1}, "ILS of runway 1", "ILS de la piste 1"},
        {{P::Markers, 2}, "Markers of runway 2", "Balises de la piste 2"},
        {{P::Traffic, 1}, "Traffic circuit of runway 1", "Circuit de la piste 1"},
        {{P::Polygon, 5}, "Polygon 5", "Polygone 5"},
        {{P::Road, 3}, "Road 3", "Route 3"},
        {{P::Line, 1}, "Line 1", "Ligne 1"},
        {{P::ObjectLine, 5}, "3D objects line 5", "Ligne d'objets 3D 5"},
        {{P::Building, 2}, "Building 2", "B\xc3\xa2timent 2"},
        {{P::Object3d, 4}, "3D object 4", "Objet 3D 4"},
        {{P::Dynamic, 2}, "Dynamic object 2", "Objet dynamique 2"},
        {{P::FuelArea, 0}, "Fuel area", "Aire carburant"},
        {{P::Includes, 0}, "Include and macro files", "Fichiers inclus et macros"},
        {{P::None, 0}, "", ""},
    };
    // Each part is checked in both languages, so a part missing from either language's table fails
    // here.
    for (const auto& c : cases) {
        EXPECT_EQ(sourceObjectName(c.object, Language::English), c.en);
        EXPECT_EQ(sourceObjectName(c.object, Language::French), c.fr);
    }
    // objectKindName gives the bare kind, without the number that sourceObjectName appends.
    EXPECT_EQ(objectKindName(P::Building, Language::French), "B\xc3\xa2timent");
    EXPECT_EQ(objectKindName(P::Runway, Language::English), "Runway");
}

// Markers and traffic circuits have no map object of their own, so they select the runway
// (Kind::Piste) they belong to.
TEST(ObjectNames, MapSelectionShowsTheObjectOfThePart) {
    EXPECT_EQ(mapSelectionOf({P::Markers, 2}), Selection::only(Kind::Piste, 2));
    EXPECT_EQ(mapSelectionOf({P::Traffic, 1}), Selection::only(Kind::Piste, 1));
    EXPECT_EQ(mapSelectionOf({P::Line, 3}), Selection::ofNew(Kind::Route, 3));  // with its point 1
    // A polygon selection carries its first point, just as a line's does.
    EXPECT_EQ(mapSelectionOf({P::Polygon, 1})->polygonPoint, 1);
    EXPECT_EQ(mapSelectionOf({P::FuelArea, 0}), Selection::fuelArea());
    EXPECT_EQ(mapSelectionOf({P::Includes, 0}), std::nullopt);
    EXPECT_EQ(mapSelectionOf({P::None, 0}), std::nullopt);
    // Number 0 of a numbered kind names no object, so nothing is selected, like Includes and None.
    EXPECT_EQ(mapSelectionOf({P::Building, 0}), std::nullopt);
}

// ---- every kind: a fault injected into its block is reported on it ----

struct Demo {
    // The model read from the sample project; the source maps need it to tell which runway wrote
    // the marker lines.
    Scenery scenery;
    std::vector<std::string> lines;  // the generated source, Windows-1252 bytes
};

// Loads the catalogue, reads the sample demo.brv into a Scenery and generates its source in the
// given language. Setup failures are reported with EXPECT, so the test continues with whatever was
// produced.
Demo demoSource(Language language, bool oavi = false) {
    Demo d;
    Catalogue catalogue;
    std::string error;
    EXPECT_TRUE(catalogue.BuildCatalogueFromFile(BRENVIK_RESOURCES_DIR "/data/objects.dat", language, &error))
        << error;
    std::vector<CatalogueMessage> messages;
    const CatalogueHooks hooks = MakeCatalogueHooks(catalogue, language, &messages);
    MacroOutlines outlines;
    ProjectContext pctx;
    pctx.language = language;
    pctx.projectFolder = BRENVIK_SAMPLES_DIR;
    pctx.hooks = &hooks;
    pctx.onUserMacro = MakeUserMacroHook(outlines, language, &messages);
    const std::string path = std::string(BRENVIK_SAMPLES_DIR) + "/demo.brv";
    EXPECT_TRUE(LectureFichierBrv(path, d.scenery, pctx).ok());
    GenerateOptions o = test::fixedOptions(language, oavi);
    o.projectPath = "/home/pilot/scenery/demo.brv";
    o.catalogue = &catalogue;
    SourceWriter out;
    EXPECT_TRUE(GenerateSourceText(d.scenery, o, out).ok());
    d.lines = test::splitCrLf(out.bytes());
    return d;
}

// The index of the n-th line (from 1) that holds `text`; -1 when none.
int nthLineWith(const std::vector<std::string>& lines, const std::string& text, int n) {
    // --n reaches 0 only on the n-th match. An n of 0 or less therefore never matches and gives
    // -1, as does a text found fewer than n times.
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].find(text) != std::string::npos && --n == 0) return i;
    return -1;
}

// One injected-fault case: the anchor finds a line inside the object's block, and expected is the
// object the map and the log must name for it.
struct KindCase {
    const char* name;
    const char* anchor;  // the fault goes on the line after the n-th line holding this
    int nth;
    SourceObject expected;
};

// gtest prints a parameter with this, so failures show the case by its name and not as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// The leading blanks in some anchors pick indented lines only. nth picks among repeats:
// station_model_vor and station_model_ndb share one anchor and differ only in nth. The
// synthetic_scenery and frame cases expect None because their lines belong to no project object.
const KindCase kKinds[] = {
    {"start_position", "MenuEntry(", 2, {P::StartPosition, 2}},
    {"landing_line", "LandMe(", 1, {P::Runway, 1}},
    {"runway", "    SurfaceType(", 2, {P::Runway, 2}},
    {"runway_lights", "papi02.api", 2, {P::Runway, 1}},
    {"ils", "Ils(", 2, {P::Ils, 1}},
    {"atis", "Atis(", 1, {P::Atis, 1}},
    {"vor", "Vor(", 2, {P::Vor, 2}},
    {"ndb", "Ndb(", 1, {P::Ndb, 1}},
    {"markers", "Om(", 2, {P::Markers, 1}},
    {"synthetic_scenery", "Block ", 3, {P::None, 0}},
    {"frame", "Copyright(", 1, {P::None, 0}},
    {"fuel_area", "    SetVar(  288", 1, {P::FuelArea, 0}},
    {"polygon", "Bitmap( gazon.r8", 1, {P::Polygon, 2}},
    {"taxiway", "    LineColor( 02 F0", 2, {P::Polygon, 3}},
    {"mountain_top", "ShadedPoly( au", 1, {P::Polygon, 5}},
    {"line", "    LineColor(  7F F0", 1, {P::Line, 1}},
    {"coloured_road", "    SetVar(  033b", 1, {P::Road, 2}},
    {"textured_road", "brnvk002.oav", 1, {P::Road, 4}},
    {"objects_line", "AULNE.API", 3, {P::ObjectLine, 5}},
    {"building", "    Building(", 2, {P::Building, 2}},
    {"object3d_shape", "    SurfaceColor(  1F 68", 1, {P::Object3d, 2}},
    {"object3d_macro", "/T.API", 1, {P::Object3d, 4}},
    {"station_model_vor", "brnvkvor.api", 1, {P::Vor, 1}},
    {"station_model_ndb", "brnvkvor.api", 2, {P::Ndb, 1}},
    {"dynamic_pattern", "Pattern(   :DYN_2", 1, {P::Dynamic, 2}},
    {"dynamic_path", "    Heading(   45", 1, {P::Dynamic, 2}},
    {"traffic", "Gear(          up", 1, {P::Traffic, 1}},
    {"includes", "Include(", 1, {P::Includes, 0}},
};

// Each of the 28 cases runs in both languages, 56 tests in all.
class EveryKind : public ::testing::TestWithParam<std::tuple<KindCase, Language>> {};

TEST_P(EveryKind, AFaultInTheObjectsBlockIsReportedOnTheObject) {
    // Both languages must map their own generated text, since the source's words and comments
    // differ by language.
    const auto& [c, language] = GetParam();
    Demo d = demoSource(language);
    // anchor is a zero-based index into lines, while objectAt and the log count from 1.
    const int anchor = nthLineWith(d.lines, c.anchor, c.nth);
    ASSERT_GE(anchor, 0) << c.anchor;
    // The mapping alone, on the line the anchor found.
    const SourceObjectMap plain(test::joinCrLf(d.lines), &d.scenery);
    EXPECT_EQ(plain.objectAt(anchor + 1), c.expected) << d.lines[anchor];

    // A faulty line inside the block, through the assembler and its log.
    d.lines.insert(d.lines.begin() + anchor + 1, "    Bogus(  1  2  )");
    const int faultLine = anchor + 2;
    test::TempFolder t("eo");
    // The source must exist on disk, because locateLogEntries reads it to map lines to objects. An
    // unreadable source names no objects.
    const std::string source = t.file("demo.mrv");
    ASSERT_TRUE(test::writeFileBytes(source, test::joinCrLf(d.lines)));
    morva::NoFiles files;
    morva::Options options;
    // The log names the source by this name; it matches the file name of the written source, so
    // the entries count as inSource.
    options.sourceName = "demo.mrv";
    // The source is assembled in memory from the joined lines, which are the same bytes as the
    // written file, so the log's line numbers fit that file.
    const morva::Result r = morva::assemble(test::joinCrLf(d.lines), files, options);
    const std::string log = morva::formatLog(r.diagnostics, false);

    bool reported = false;
    // Other log entries may exist; only those on the injected line are checked, and at least one
    // must be there.
    for (const ErrorEntry& e : locateLogEntries(log, source, &d.scenery)) {
        if (e.log.line != faultLine) continue;
        reported = true;
        EXPECT_EQ(e.log.severity, LogSeverity::Error) << e.log.text;
        EXPECT_TRUE(e.inSource);
        EXPECT_EQ(e.path, source);
        EXPECT_EQ(e.object, c.expected) << e.log.text;
    }
    EXPECT_TRUE(reported) << "no error on line " << faultLine << " in\n" << log;
}

// Test names become the case name plus _en or _fr, for example building_fr.
INSTANTIATE_TEST_SUITE_P(Demo, EveryKind,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::Values(Language::English, Language::French)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Language::French ? "_fr" : "_en");
                         });

// In the OAVI mode the station and start lines are comments; the objects
// after them keep their numbers.
TEST(SourceObjects, OaviModeKeepsTheObjectsNumbers) {
    // OAVI mode in French, where the station and start lines are written as comments.
    Demo d = demoSource(Language::French, true);
    const SourceObjectMap map(test::joinCrLf(d.lines), &d.scenery);
    // The second VOR still maps to number 2, so commented station lines still count when objects
    // are numbered.
    EXPECT_EQ(map.objectAt(nthLineWith(d.lines, "Vor(", 2) + 1), (SourceObject{P::Vor, 2}));
    EXPECT_EQ(map.objectAt(nthLineWith(d.lines, "    Building(", 2) + 1), (SourceObject{P::Building, 2}));
    EXPECT_EQ(map.objectAt(0), SourceObject{});
    EXPECT_EQ(map.objectAt(map.lineCount() + 1), SourceObject{});
}

// The marker lines name no runway: the model says which runway wrote them.
TEST(SourceObjects, MarkerLinesBelongToTheRunwayThatSetsThem) {
    // Runway 1 sets no markers, runway 2 sets IM and OM, and runway 3 sets only MM. So the first
    // Im( and Om( lines come from runway 2 and the first Mm( line from runway 3.
    Scenery s = test::projectOf({"PISTE 1", "-POSX = 0", "-POSY = 0", "-LONGUEUR = 1000 M", "-LARGEUR = 30 M",
                                 "PISTE 2", "-POSX = 500", "-POSY = 500", "-LONGUEUR = 1000 M", "-LARGEUR = 30 M",
                                 "-IMDEBUT = 300 M", "-OMFIN = 7000 M", "PISTE 3", "-LONGUEUR = 800 M",
                                 "-LARGEUR = 20 M", "-MMDEBUT = 1000 M"});
    SourceWriter w;
    ASSERT_TRUE(GenerateSourceText(s, test::fixedOptions(), w).ok());
    const std::vector<std::string> lines = test::splitCrLf(w.bytes());
    const SourceObjectMap map(w.bytes(), &s);
    EXPECT_EQ(map.objectAt(nthLineWith(lines, "Im(", 1) + 1), (SourceObject{P::Markers, 2}));
    EXPECT_EQ(map.objectAt(nthLineWith(lines, "Om(", 1) + 1), (SourceObject{P::Markers, 2}));
    EXPECT_EQ(map.objectAt(nthLineWith(lines, "Mm(", 1) + 1), (SourceObject{P::Markers, 3}));
    // Without the model, or with a model that wrote other markers, the
    // markers name no runway rather than a wrong one.
    EXPECT_EQ(SourceObjectMap(w.bytes()).objectAt(nthLineWith(lines, "Mm(", 1) + 1), SourceObject{});
    // Clearing runway 3's MM leaves a model whose markers no longer match the source. Then even
    // the Im line, which runway 2 still sets, names no runway.
    s.object(Kind::Piste, 3).value(rows::piste::MmDebut) = Cell();
    EXPECT_EQ(SourceObjectMap(w.bytes(), &s).objectAt(nthLineWith(lines, "Im(", 1) + 1), SourceObject{});
}

// ---- files ----

TEST(ErrorFiles, AnErrorInAnIncludedFileLeadsToThatFile) {
    test::TempFolder t("ef");
    // folder() returns a path ending in a separator, which is why file names are appended
    // directly.
    const std::string proj = t.folder("proj");
    const std::string sub = t.folder("proj/Sub");
    // The Include names sub\EXTRA.mrv with a backslash and a case that differs from Sub/Extra.MRV
    // on disk, so the lookup must still find it. The log's "Extra.MRV" is resolved the same way.
    const std::string source = proj + "demo.mrv";
    // The source includes Sub/Extra.MRV (named in another case), which
    // includes deeper.mrv beside it.
    test::writeFileBytes(source, "Header( 1 2 3 4 5 )\r\n; runway  1\r\nInclude(  sub\\EXTRA.mrv  )\r\n");
    test::writeFileBytes(sub + "Extra.MRV", "; runway  4\r\nInclude( deeper.mrv )\r\n");
    test::writeFileBytes(sub + "deeper.mrv", "Bogus\r\n");
    const std::string log =
        "Extra.MRV(1): error: unknown command \"X\"\r\n"
        "deeper.mrv(1): error: unknown command \"Bogus\"\r\n"
        "demo.mrv(3): warning: something\r\n"
        "gone.mrv(1): error: never included\r\n"
        "Morva compilation status: FAILED - 3 error(s) and 1 warning(s)\r\n";
    // With no model, objects can still come from the source's "; runway  n" comment lines.
    const std::vector<ErrorEntry> e = locateLogEntries(log, source, nullptr);
    ASSERT_EQ(e.size(), 4u);
    // A log entry with no folder is matched to the included file it names, found through the
    // include chain from the source.
    EXPECT_EQ(e[0].path, sub + "Extra.MRV");
    EXPECT_FALSE(e[0].inSource);
    EXPECT_EQ(e[0].object, SourceObject{});  // a line of the user's own file: no object of the project
    EXPECT_EQ(e[1].path, sub + "deeper.mrv");
    EXPECT_EQ(e[2].path, source);
    EXPECT_EQ(e[2].object, (SourceObject{P::Runway, 1}));
    // gone.mrv is never included, so the entry keeps no path.
    EXPECT_EQ(e[3].path, "");
    // The first error with a path wins, here the included Extra.MRV, ahead of the later deeper.mrv
    // error.
    EXPECT_EQ(firstErrorFile(e, source), sub + "Extra.MRV");
    // Only warnings with a file: the first of them; nothing: the source.
    EXPECT_EQ(firstErrorFile({e[3], e[2]}, source), source);
    EXPECT_EQ(firstErrorFile({}, source), source);
    // With the status line kept, as the console shows the log.
    EXPECT_TRUE(locateLogEntries(log, source, nullptr, true).back().log.status);
}

// The source is never written here, so its lines cannot be read.
TEST(ErrorFiles, ASourceThatCannotBeReadNamesNoObjects) {
    test::TempFolder t("eg");
    const std::vector<ErrorEntry> e =
        locateLogEntries("demo.mrv(3): error: x\r\nMorva compilation status: FAILED\r\n", t.file("demo.mrv"), nullptr);
    ASSERT_EQ(e.size(), 1u);
    // The entry still counts as in the source, because it names the source's file, but it gets no
    // object.
    EXPECT_TRUE(e[0].inSource);
    EXPECT_EQ(e[0].object, SourceObject{});
}

TEST(ErrorFiles, ConsoleLineEndsWithTheObjectsName) {
    ErrorEntry e;
    e.log.text = "demo.mrv(35): error: x";
    // With no object the log line is left unchanged.
    EXPECT_EQ(annotatedLogLine(e, Language::French), "demo.mrv(35): error: x");
    e.object = {P::Building, 2};
    // An object appends two blanks and its name in brackets, in the language asked for.
    EXPECT_EQ(annotatedLogLine(e, Language::English), "demo.mrv(35): error: x  [Building 2]");
    EXPECT_EQ(annotatedLogLine(e, Language::French), "demo.mrv(35): error: x  [B\xc3\xa2timent 2]");
}

// The batch build runs the assembler on a source whose second building has a
// faulty line: the console shows each log line with the object it names.
TEST(BatchBuild, LogLinesEndWithTheirObjects) {
    test::TempFolder t("eb");
    const std::string program = t.folder("prog");
    const std::string proj = t.folder("proj");
    Settings settings;
    ResetSettings(settings);
    // French is set, so the console must show the building's French name.
    settings.language = languageFlag(Language::French);
    // The configuration is written into the program folder that the batch build is pointed to
    // below.
    ASSERT_TRUE(MajFichierConfig(t.path() + "/prog", settings));
    std::string project = "GENERAL\r\n-ECHELLE = 1 \r\n\r\nSCENE\r\n-NOM = Test \r\n\r\n";
    // Two identical buildings, so the second Building( line in the generated source belongs to
    // building 2.
    for (int i = 1; i <= 2; ++i)
        project += "BATIMENT " + std::to_string(i) +
                   "\r\n-POSX = 9\r\n-POSY = 10\r\n-LONGUEUR = 11\r\n-LARGEUR = 12\r\n-HAUTEUR = 13\r\n"
                   "-TYPE = 11111\r\n-ORIENTATION = 359\r\n\r\n";
    ASSERT_TRUE(test::writeFileBytes(proj + "demo.brv", project + "FIN\r\n"));

    test::FakeRunner runner;
    // The runner's assembler edits the written source before running the real assembler on it.
    // args[0] is the source path; at() throws if the call has no arguments.
    runner.assembler = [&](const ProgramCall& proc) {
        std::vector<std::string> lines = test::splitCrLf(test::readFileBytes(proc.args.at(0)));
        const int at = nthLineWith(lines, "    Building(", 2);
        EXPECT_GE(at, 0);
        lines.insert(lines.begin() + at + 1, "    Bogus(  1  )");
        test::writeFileBytes(proc.args[0], test::joinCrLf(lines));
        // The assembler's output callback discards its text; the batch build reads the log the run
        // leaves instead.
        return morva::runMorva(proc.args, program, [](const std::string&) {});
    };
    BatchBuildOptions o;
    o.projectPath = proj + "demo.brv";
    o.programFolder = t.path() + "/prog";
    o.driveRoot = t.path();
    std::ostringstream out, err;
    // The assembler's error makes the build return 1, and the log lines go to err, not out.
    EXPECT_EQ(buildProjectBatch(o, runner, out, err), 1);
    const std::string console = err.str();
    EXPECT_NE(console.find("): error: unknown command 'Bogus'  [B\xc3\xa2timent 2]\n"), std::string::npos)
        << console;
    EXPECT_NE(console.find("Morva compilation status: FAILED"), std::string::npos) << console;
    // The status line is shown but carries no object name, although the status entry is part of
    // the console log.
    EXPECT_EQ(console.find("status: FAILED - 1 error(s) and 0 warning(s)  ["), std::string::npos) << console;
}

}  // namespace
}  // namespace brv
