/*
 * Maps each command name of the language to its shape: where it may stand, whether its arguments
 * sit in parentheses, and the argument-kind letters of its head, repeated part and tail. Rows are
 * read with the letters described in commands.h. For example, GenExcl's head "PH" and rep "AAOO"
 * with 1 to 8 repeats mean a file name, a hex number, then one to eight groups of two latitudes
 * and two longitudes. Lookup by name is case-blind and searches only the rows that share the
 * name's first letter, using buckets built on first use. Lookup by id scans the whole table, and
 * keywordKind answers for the K arguments of RefPoint and RunwayData.
 */
#include "commands.h"

#include "source.h"

#include <array>
#include <vector>

namespace morva {

namespace {

constexpr int kMany = -1;

// clang-format off
const CommandShape kCommands[] = {
    // name              id                  parens scope        head         rep     min max    tail
    {"Header",          Cmd::Header,          true,  Scope::Top,   "IDDDD",     "",     0, 0,     ""},
    {"LatRange",        Cmd::LatRange,        true,  Scope::Top,   "DD",        "",     0, 0,     ""},
    {"set",             Cmd::Set,             true,  Scope::Top,   "TN",        "",     0, 0,     ""},
    {"Copyright",       Cmd::Copyright,       true,  Scope::Top,   "",          "T",    0, kMany, ""},
    {"GenExcl",         Cmd::GenExcl,         true,  Scope::Top,   "PH",        "AAOO", 1, 8,     ""},
    {"Include",         Cmd::Include,         true,  Scope::Top,   "P",         "",     0, 0,     ""},
    {"Menu",            Cmd::Menu,            true,  Scope::Top,   "",          "T",    0, kMany, ""},
    {"MenuEntry",       Cmd::MenuEntry,       true,  Scope::Top,   "AONNNNNNN", "T",    0, kMany, ""},
    {"LandMe",          Cmd::LandMe,          true,  Scope::Top,   "AONTAONI",  "T",    0, kMany, ""},
    {"Ils",             Cmd::Ils,             true,  Scope::Top,   "NIHI",      "T",    1, kMany, "AONNAONN"},
    {"Vor",             Cmd::Vor,             true,  Scope::Top,   "NIIN",      "T",    2, kMany, "AONN"},
    {"Ndb",             Cmd::Ndb,             true,  Scope::Top,   "NI",        "T",    2, kMany, "AON"},
    {"Atis",            Cmd::Atis,            true,  Scope::Top,   "IAON",      "T",    0, kMany, ""},
    {"Im",              Cmd::Im,              true,  Scope::Top,   "AON",       "",     0, 0,     ""},
    {"Mm",              Cmd::Mm,              true,  Scope::Top,   "AON",       "",     0, 0,     ""},
    {"Om",              Cmd::Om,              true,  Scope::Top,   "AON",       "",     0, 0,     ""},
    {"Synth",           Cmd::Synth,           false, Scope::Top,   "II",        "",     0, 0,     ""},
    {"Block",           Cmd::Block,           false, Scope::Top,   "IHHHN",     "",     0, 0,     ""},
    {"Area",            Cmd::Area,            true,  Scope::Top,   "HAON",      "",     0, 0,     ""},
    {"Area15",          Cmd::Area15,          true,  Scope::Top,   "DDDD&",     "",     0, 0,     ""},
    {"Macro",           Cmd::Macro,           true,  Scope::Any,   "P",         "T",    0, kMany, ""},
    {"EndA",            Cmd::EndA,            false, Scope::Area,  "",          "",     0, 0,     ""},
    {"RefPoint",        Cmd::RefPoint,        true,  Scope::Area,  "I:NAO",     "K",    0, 3,     ""},
    {"SurfaceType",     Cmd::SurfaceType,     true,  Scope::Area,  "INNN",      "",     0, 0,     ""},
    {"LayerCall",       Cmd::LayerCall,       true,  Scope::Area,  ":N",        "",     0, 0,     ""},
    {"PerspectiveCall", Cmd::PerspectiveCall, true,  Scope::Area,  ":",         "",     0, 0,     ""},
    {"ShadowCall",      Cmd::ShadowCall,      true,  Scope::Area,  ":",         "",     0, 0,     ""},
    {"RotatedCall",     Cmd::RotatedCall,     true,  Scope::Area,  ":NNN",      "",     0, 0,     ""},
    {"Call",            Cmd::Call,            true,  Scope::Area,  ":",         "",     0, 0,     ""},
    {"VectorJump",      Cmd::VectorJump,      true,  Scope::Area,  ":M",        "I",    3, kMany, ""},
    {"Jump",            Cmd::Jump,            true,  Scope::Block, ":",         "",     0, 0,     ""},
    {"Return",          Cmd::Return,          false, Scope::Area,  "",          "",     0, 0,     ""},
    {"Perspective",     Cmd::Perspective,     false, Scope::Area,  "",          "",     0, 0,     ""},
    {"RunwayData",      Cmd::RunwayData,      true,  Scope::Area,  "AO",        "K",    1, kMany, ""},
    {"IfVarRange",      Cmd::IfVarRange,      true,  Scope::Area,  ":HNN",      "",     0, 0,     ""},
    {"IfVarAnd",        Cmd::IfVarAnd,        true,  Scope::Area,  ":HH",       "",     0, 0,     ""},
    {"SetVar",          Cmd::SetVar,          true,  Scope::Area,  "HN",        "",     0, 0,     ""},
    {"Bitmap",          Cmd::Bitmap,          true,  Scope::Area,  "TNNNN",     "",     0, 0,     ""},
    {"Smoothing",       Cmd::Smoothing,       true,  Scope::Area,  "I",         "",     0, 0,     ""},
    {"SurfaceColor",    Cmd::SurfaceColor,    true,  Scope::Area,  "HH",        "",     0, 0,     ""},
    {"LineColor",       Cmd::LineColor,       true,  Scope::Area,  "HH",        "",     0, 0,     ""},
    {"ShadedColor",     Cmd::ShadedColor,     true,  Scope::Area,  "HH",        "",     0, 0,     ""},
    {"Points",          Cmd::Points,          true,  Scope::Area,  "I",         "NNN",  1, kMany, ""},
    {"VecPoints",       Cmd::VecPoints,       true,  Scope::Area,  "MI",        "NNN",  1, kMany, ""},
    {"ConcavePoly",     Cmd::ConcavePoly,     false, Scope::Area,  "",          "",     0, 0,     ""},
    {"StartSurface",    Cmd::StartSurface,    false, Scope::Area,  "",          "",     0, 0,     ""},
    {"EndSurface",      Cmd::EndSurface,      false, Scope::Area,  "",          "",     0, 0,     ""},
    {"MoveToPt",        Cmd::MoveToPt,        true,  Scope::Area,  "I",         "",     0, 0,     ""},
    {"DrawToPt",        Cmd::DrawToPt,        true,  Scope::Area,  "",          "I",    1, kMany, ""},
    {"DotLine",         Cmd::DotLine,         true,  Scope::Area,  "NNNNNNI",   "",     0, 0,     ""},
    {"Poly",            Cmd::Poly,            true,  Scope::Area,  "M",         "I",    3, kMany, ""},
    {"ShadedPoly",      Cmd::ShadedPoly,      true,  Scope::Area,  "M",         "I",    3, kMany, ""},
    {"Monitor3d",       Cmd::Monitor3d,       true,  Scope::Area,  ":NNNNNN",   "",     0, 0,     ""},
    {"MoveTo",          Cmd::MoveTo,          true,  Scope::Area,  "NNN",       "",     0, 0,     ""},
    {"DrawTo",          Cmd::DrawTo,          true,  Scope::Area,  "NNN",       "",     0, 0,     ""},
    {"RoadMoveTo",      Cmd::RoadMoveTo,      true,  Scope::Area,  "NNNN",      "",     0, 0,     ""},
    {"RoadLineTo",      Cmd::RoadLineTo,      true,  Scope::Area,  "NNN",       "",     0, 0,     ""},
    {"TaxiMoveTo",      Cmd::TaxiMoveTo,      true,  Scope::Area,  "NNNN",      "",     0, 0,     ""},
    {"TaxiLineTo",      Cmd::TaxiLineTo,      true,  Scope::Area,  "NNN",       "",     0, 0,     ""},
    {"Building",        Cmd::Building,        true,  Scope::Area,  "IIIIIIHH",  "",     0, 0,     ""},
    {"End15",           Cmd::End15,           false, Scope::Dyn,   "",          "",     0, 0,     ""},
    {"LatRef",          Cmd::LatRef,          true,  Scope::Dyn,   "A",         "",     0, 0,     ""},
    {"Pattern",         Cmd::Pattern,         true,  Scope::Dyn,   ":TII",      "",     0, 0,     ""},
    {"Exit",            Cmd::Exit,            false, Scope::Dyn,   "",          "",     0, 0,     ""},
    {"Sleep",           Cmd::Sleep,           false, Scope::Dyn,   "",          "",     0, 0,     ""},
    {"SetColor",        Cmd::SetColor,        true,  Scope::Dyn,   "IH",        "",     0, 0,     ""},
    {"Setpos",          Cmd::Setpos,          true,  Scope::Dyn,   "AON",       "",     0, 0,     ""},
    {"Heading",         Cmd::Heading,         true,  Scope::Dyn,   "N",         "",     0, 0,     ""},
    {"Hold",            Cmd::Hold,            true,  Scope::Dyn,   "N",         "",     0, 0,     ""},
    {"AccelerateXY",    Cmd::AccelerateXY,    true,  Scope::Dyn,   "NNNN",      "",     0, 0,     ""},
    {"PitchTo",         Cmd::PitchTo,         true,  Scope::Dyn,   "NN",        "",     0, 0,     ""},
    {"Move3D",          Cmd::Move3D,          true,  Scope::Dyn,   "NNNN",      "",     0, 0,     ""},
    {"Gear",            Cmd::Gear,            true,  Scope::Dyn,   "T",         "",     0, 0,     ""},
    {"BankTo",          Cmd::BankTo,          true,  Scope::Dyn,   "NN",        "",     0, 0,     ""},
    {"Turn",            Cmd::Turn,            true,  Scope::Dyn,   "NNN",       "",     0, 0,     ""},
    {"MoveXY",          Cmd::MoveXY,          true,  Scope::Dyn,   "NNN",       "",     0, 0,     ""},
    {"Raw",             Cmd::Raw,             true,  Scope::Area,  "",          "H",    1, kMany, ""},
};
// clang-format on

struct Keyword {
    // Compared with iequals, so case does not matter; the text includes any '=' the keyword
    // carries, as in "E=".
    std::string_view word;
    // One of the argument-kind letters of commands.h, giving the kind of the single word that
    // follows the keyword.
    char kind;
};

// RefPoint's rep is "K", taken 0 to 3 times, so a RefPoint line carries at most three keyword
// pairs; dump writes them as "E= value V1= n V2= n".
const Keyword kRefPointKeywords[] = {{"E=", 'N'}, {"V1=", 'N'}, {"V2=", 'N'}};

// RunwayData's rep is "K" with at least one repeat and no upper limit; dump writes every one of
// these keywords in a single line.
const Keyword kRunwayKeywords[] = {
    {"Alt", 'N'},        {"Heading", 'N'},    {"Length", 'N'},     {"Width", 'N'},
    {"Markers", 'H'},    {"Id", 'T'},         {"Surface", 'I'},    {"Lights", 'I'},
    {"ThrLightsN", 'I'}, {"ThrLightsF", 'I'}, {"VasiBarsN", 'I'},  {"VasiBarsF", 'I'},
    {"VasiSlopeN", 'N'}, {"VasiSlopeF", 'N'}, {"VasiSpaceN", 'N'}, {"VasiSpaceF", 'N'},
    {"VasiDistN", 'N'},  {"VasiDistF", 'N'},  {"VasiSideN", 'N'},  {"VasiSideF", 'N'},
    {"AprLN", 'I'},      {"AprLF", 'I'},      {"StrobesN", 'I'},   {"StrobesF", 'I'},
    {"ThrOffN", 'N'},    {"ThrOffF", 'N'},    {"ExtN", 'N'},       {"ExtF", 'N'},
};

}  // namespace

const CommandShape* findCommand(std::string_view name) {
    // Every name starts with a letter: numbers, labels and the other words
    // of a source are turned away at once (the lexer asks for every word
    // that opens a line).
    if (name.empty()) return nullptr;
    // Only the first character is folded to upper case here, and only ASCII a to z is folded; the
    // full comparison below is left to iequals.
    char first = name[0];
    // For example, "vor" gives 'V', the same bucket as "Vor".
    if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
    // A first character outside A to Z would index past the 26 buckets, so it is refused here
    // before any lookup.
    if (first < 'A' || first > 'Z') return nullptr;
    // The commands by their upper-case first letter, built once.
    static const auto byLetter = [] {
        // One bucket per letter, indexed by letter minus 'A'.
        std::array<std::vector<const CommandShape*>, 26> t;
        // Walking the table in order keeps each bucket in table order, so the loop below returns
        // the first row that matches a given name.
        for (const CommandShape& c : kCommands) {
            char f = c.name[0];
            // Folds the lower-case first letter of "set" so that it lands in the 'S' bucket with
            // the other names.
            if (f >= 'a' && f <= 'z') f = static_cast<char>(f - 'a' + 'A');
            // Each name in kCommands starts with an ASCII letter, so the index stays within 0 to
            // 25.
            t[static_cast<std::size_t>(f - 'A')].push_back(&c);
        }
        return t;
    }();
    // Only the rows sharing the first letter are compared; for "vor" that is the 'V' bucket of
    // Vor, VectorJump and VecPoints, and Vor matches first.
    for (const CommandShape* c : byLetter[static_cast<std::size_t>(first - 'A')])
        if (iequals(c->name, name)) return c;
    // Reached when nothing in the bucket matches, for example "Vox".
    return nullptr;
}

// Does a linear scan and returns the first row with the id. dump.cpp casts a stored command byte
// to Cmd before calling this, so an id that no row carries gives null.
const CommandShape* findCommand(Cmd id) {
    // Returns a pointer into the static table, which stays valid for the whole program.
    for (const CommandShape& c : kCommands)
        if (c.id == id) return &c;
    return nullptr;
}

// Only RefPoint and RunwayData have keyword lists. Any other command returns 0 for every word.
char keywordKind(Cmd cmd, std::string_view word) {
    if (cmd == Cmd::RefPoint) {
        for (const Keyword& k : kRefPointKeywords)
            if (iequals(k.word, word)) return k.kind;
    } else if (cmd == Cmd::RunwayData) {
        for (const Keyword& k : kRunwayKeywords)
            if (iequals(k.word, word)) return k.kind;
    }
    // A 0 result means the word is not a keyword here; a real kind is always one of the letters in
    // the tables above.
    return 0;
}

}  // namespace morva
