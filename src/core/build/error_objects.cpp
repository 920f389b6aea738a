/*
 * Reads the assembler's log and ties each of its lines to the file and the scenery object it came
 * from. parseAssemblerLog splits the log into lines, converts each from CP1252 to UTF-8 and takes
 * severity, file, line number and message from the "file(line): error: text" form, marking the
 * last line as the status. SourceObjectMap walks the generated source once and tags every source
 * line with the object whose block it belongs to, using section comments, command words and, for
 * marker lines, the runways of the model. locateLogEntries joins the two: entries in the source
 * get an object, entries in other files are looked up among the files the source includes. The
 * source text, the object map and the include table are each built at most once per call, and only
 * when an entry needs them.
 */
#include "build/error_objects.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "model/rows.h"
#include "project/paths.h"
#include "text/cp1252.h"

namespace brv {

namespace fs = std::filesystem;

namespace {

// The lines of a text: CR LF, LF and a lone CR end a line, as the assembler
// counts them. A last line without its end counts too.
std::vector<std::string_view> splitLines(std::string_view text)
{
    // Keeps the line count equal to the assembler's. For example "a\r\nb\rc" gives "a", "b", "c";
    // a text ending in a line end gives no empty last line, while "\n\n" gives two empty lines.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // A CR followed by an LF is one line end; without skipping the LF it would add an empty
        // line and shift every later line number the log refers to.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Only blanks and tabs are removed, not other white space.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Only A to Z are lowered, so accented letters in CP1252 or UTF-8 compare by their exact bytes.
char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return lowerAscii(c); });
    return out;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lowerAscii(s[i]) != lowerAscii(prefix[i])) {
            return false;
        }
    }
    return true;
}

// A whole number of at most 6 digits, nothing else.
std::optional<int> wholeNumber(std::string_view s)
{
    // Six digits keep the value below 1,000,000, so the int cannot overflow; signs, blanks and the
    // empty text give nothing. "0042" gives 42.
    if (s.empty() || s.size() > 6) {
        return std::nullopt;
    }
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        n = n * 10 + (c - '0');
    }
    return n;
}

// ---- the log ----

std::optional<LogEntry> diagnosticOf(std::string_view text)
{
    static const struct {
        std::string_view word;
        LogSeverity severity;
    } kWords[] = {{"error: ", LogSeverity::Error},
                  {"warning: ", LogSeverity::Warning},
                  // The assembler's French log.
                  {"erreur : ", LogSeverity::Error},
                  {"avertissement : ", LogSeverity::Warning}};
    // The first of these words that starts the line or follows ": ".
    std::size_t best = std::string_view::npos;
    LogSeverity severity = LogSeverity::Other;
    std::size_t wordLength = 0;
    // For each word only its first occurrence that starts the text or follows ": " counts; across
    // the words the earliest position wins, so a later "error: " inside the message does not
    // replace the real one.
    for (const auto& w : kWords) {
        for (std::size_t at = text.find(w.word); at != std::string_view::npos; at = text.find(w.word, at + 1)) {
            if (at == 0 || (at >= 2 && text.substr(at - 2, 2) == ": ")) {
                if (at < best) {
                    best = at;
                    severity = w.severity;
                    wordLength = w.word.size();
                }
                // Later occurrences of the same word lie further on and cannot win.
                break;
            }
        }
    }
    if (best == std::string_view::npos) {
        return std::nullopt;
    }
    LogEntry e;
    e.severity = severity;
    e.message = std::string(text.substr(best + wordLength));
    if (best > 0) {
        std::string_view where = text.substr(0, best - 2);
        if (!where.empty() && where.back() == ')') {
            const std::size_t open = where.rfind('(');
            if (open != std::string_view::npos) {
                // A parenthesis holding anything but a whole number stays part of the file name,
                // e.g. "x(a)".
                if (const auto n = wholeNumber(where.substr(open + 1, where.size() - open - 2))) {
                    e.line = *n;
                    where = where.substr(0, open);
                }
            }
        }
        e.file = std::string(where);
    }
    return e;
}

// ---- the generated source ----

// Comments that open an object's block: the text after ";" and its blanks,
// then the object's number.
struct NumberedComment {
    std::string_view text;
    ObjectPart part;
};
constexpr NumberedComment kNumbered[] = {
    {"runway", ObjectPart::Runway},
    {"piste", ObjectPart::Runway},
    {"ILS rwy", ObjectPart::Ils},
    {"polygon", ObjectPart::Polygon},
    {"polygone", ObjectPart::Polygon},
    {"polygon (mountain", ObjectPart::Polygon},
    {"montagne (polygone", ObjectPart::Polygon},
    {"taxiway", ObjectPart::Polygon},
    {"top face", ObjectPart::Polygon},
    {"surface en altitude", ObjectPart::Polygon},
    {"line", ObjectPart::Line},
    {"ligne", ObjectPart::Line},
    {"line (of poly3d)", ObjectPart::ObjectLine},
    {"ligne (de poly3d)", ObjectPart::ObjectLine},
    {"colored road", ObjectPart::Road},
    {"route color\xc3\xa9" "e", ObjectPart::Road},
    {"textured road", ObjectPart::Road},
    {"route textur\xc3\xa9" "e", ObjectPart::Road},
    {"building", ObjectPart::Building},
    {"poly3d", ObjectPart::Object3d},
    {"Atis", ObjectPart::Atis},
    {"Vor", ObjectPart::Vor},
    {"Ndb", ObjectPart::Ndb},
};

// Comments that open a part of no number.
struct SectionComment {
    std::string_view text;
    ObjectPart part;
    bool dynamic;  // the dynamic scenery begins
};
// These must equal the whole comment. Any of them also sets whether the dynamic scenery has begun,
// so a later non-dynamic section ends it.
constexpr SectionComment kSections[] = {
    {"refueling zone", ObjectPart::FuelArea, false},
    {"zone de refueling", ObjectPart::FuelArea, false},
    {"synthetic scenery blocks", ObjectPart::None, false},
    {"paysage synth\xc3\xa9tique", ObjectPart::None, false},
    {"Dynamic scenery", ObjectPart::None, true},
    {"Scene dynamique", ObjectPart::None, true},
    {"include and macro files", ObjectPart::Includes, false},
    {"fichiers inclus et macros", ObjectPart::Includes, false},
};

// The comment that prefixes every command line in the OAVI mode.
constexpr std::string_view kOaviPrefix = "; OAVI mode   ";

// The runway of each marker line, in the order the generator writes them:
// per runway its inner, middle and outer markers at the start end, then at
// the far end, each one whose distance is set.
std::vector<int> markerRunways(const Scenery& s)
{
    namespace pr = rows::piste;
    // Six rows per runway, in the generator's order. A value that is empty or "0" means the marker
    // is not written. Runway 1 with ImDebut and OmFin set and runway 2 with MmDebut set give {1,
    // 1, 2}, one entry per marker line.
    static const int kRows[] = {pr::ImDebut, pr::MmDebut, pr::OmDebut, pr::ImFin, pr::MmFin, pr::OmFin};
    std::vector<int> runways;
    for (int i = 1; i <= s.count(Kind::Piste); ++i) {
        for (int row : kRows) {
            const std::string t = s.object(Kind::Piste, i).value(row).toText();
            if (!t.empty() && t != "0") {
                runways.push_back(i);
            }
        }
    }
    return runways;
}

bool isMarkerLine(std::string_view line)
{
    // Case-sensitive and only at the very start of the line, as the generator writes them.
    return line.starts_with("Im(") || line.starts_with("Mm(") || line.starts_with("Om(");
}

// A comment's object, when it opens one.
std::optional<SourceObject> commentObject(std::string_view comment, bool& dynamic)
{
    // Section texts are tried first; they carry no number.
    for (const SectionComment& c : kSections) {
        if (comment == c.text) {
            dynamic = c.dynamic;
            return SourceObject{c.part, 0};
        }
    }
    for (const NumberedComment& c : kNumbered) {
        if (!comment.starts_with(c.text) || comment.size() == c.text.size() || comment[c.text.size()] != ' ') {
            continue;
        }
        std::string_view rest = trimmed(comment.substr(c.text.size()));
        // These two entries open a parenthesis that the comment must close after the number.
        if (c.text.ends_with("(mountain") || c.text.ends_with("(polygone")) {
            if (!rest.ends_with(")")) {
                continue;
            }
            rest = trimmed(rest.substr(0, rest.size() - 1));
        }
        if (const auto n = wholeNumber(rest)) {
            return SourceObject{c.part, *n};
        }
    }
    return std::nullopt;
}

// ---- included files ----

std::string hostSeparators(std::string p)
{
#ifndef _WIN32
    // Names written with backslashes become host paths; on Windows they stay as written.
    std::replace(p.begin(), p.end(), '\\', '/');
#endif
    return p;
}

// The file names that a text's Include lines name (their first word).
std::vector<std::string> includedNames(std::string_view text)
{
    // "  INCLUDE ( scen\a.inc )" gives "scen\a.inc": the word is matched in any case, and the name
    // ends at a blank, a tab, ")" or ";". A line such as "includes(x)" is skipped since "(" does
    // not follow the word.
    std::vector<std::string> names;
    for (std::string_view line : splitLines(text)) {
        line = trimmed(line);
        if (!startsWithNoCase(line, "include")) {
            continue;
        }
        line = trimmed(line.substr(7));
        if (!line.starts_with("(")) {
            continue;
        }
        line = trimmed(line.substr(1));
        const std::size_t end = line.find_first_of(" \t);");
        const std::string_view name = line.substr(0, end);
        if (!name.empty()) {
            names.emplace_back(name);
        }
    }
    return names;
}

bool isRegularFile(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// A name of a source on disk: as written (relative names from the folder of
// the file that names them), else the file whose folders and name differ
// only in case, folder by folder, as the assembler finds it.
std::optional<fs::path> resolveIncluded(const std::string& name, const fs::path& folder)
{
    fs::path p(hostSeparators(name));
    if (p.is_relative()) {
        p = folder / p;
    }
    // The name exactly as written is tried first; the case-insensitive walk below runs only when
    // it is missing.
    if (isRegularFile(p)) {
        return p.lexically_normal();
    }
    // Each component that exists is kept; a missing one is replaced by an entry of the current
    // folder whose name matches it ignoring ASCII case.
    fs::path cur = p.root_path().empty() ? fs::path(".") : p.root_path();
    for (const fs::path& part : p.relative_path()) {
        std::error_code ec;
        const std::string s = part.string();
        if (s.empty() || s == "." || s == ".." || fs::exists(cur / part, ec)) {
            cur /= part;
            continue;
        }
        const std::string wanted = lowerAscii(s);
        std::vector<fs::path> matches;
        // An unreadable folder ends the listing with ec set, leaving no match, so the name is not
        // found.
        for (fs::directory_iterator it(cur, ec), end; !ec && it != end; it.increment(ec)) {
            if (lowerAscii(it->path().filename().string()) == wanted) {
                matches.push_back(it->path().filename());
            }
        }
        if (matches.empty()) {
            return std::nullopt;
        }
        // Several names differing only in case are sorted and the first taken, so the choice does
        // not depend on listing order.
        std::sort(matches.begin(), matches.end());
        cur /= matches.front();
    }
    if (!isRegularFile(cur)) {
        return std::nullopt;
    }
    return cur.lexically_normal();
}

// Every file the source includes, directly or through other included files,
// by its name in lower case (the first one found of a name wins). The walk
// stops at the nesting and the number of files the assembler accepts.
std::map<std::string, std::string> includedFiles(const std::string& sourceText, const std::string& sourcePath)
{
    // Source is depth 0; files named at depth 8 are still recorded but never opened, and the walk
    // stops once more than 4096 files have been seen.
    constexpr int kMaxDepth = 8;
    constexpr std::size_t kMaxFiles = 4096;
    std::map<std::string, std::string> byName;
    std::set<std::string> seen;
    struct Pending {
        std::string text;
        fs::path folder;
        int depth;
    };
    std::deque<Pending> queue;
    queue.push_back({sourceText, fs::path(hostSeparators(sourcePath)).parent_path(), 0});
    // The source itself counts as seen, so a file that includes it again is not walked.
    seen.insert(fs::path(hostSeparators(sourcePath)).lexically_normal().string());
    while (!queue.empty() && seen.size() <= kMaxFiles) {
        Pending cur = std::move(queue.front());
        queue.pop_front();
        for (const std::string& name : includedNames(cur.text)) {
            const std::optional<fs::path> path = resolveIncluded(name, cur.folder);
            // Names that cannot be resolved or that were already visited are skipped, which also
            // ends include cycles.
            if (!path || !seen.insert(path->string()).second) {
                continue;
            }
            // Keys are file names without folders; two files of the same name in different folders
            // keep the one met first in this breadth-first walk.
            byName.try_emplace(lowerAscii(path->filename().string()), path->string());
            std::string text;
            // A file that cannot be read is still listed; only its own includes are lost.
            if (cur.depth + 1 < kMaxDepth && ReadRegularFile(path->string(), text, kMaxSourceBytes) == ReadStatus::Ok) {
                queue.push_back({std::move(text), path->parent_path(), cur.depth + 1});
            }
        }
    }
    return byName;
}

}  // namespace

// ---- the log ----

std::vector<LogEntry> parseAssemblerLog(std::string_view log)
{
    std::vector<LogEntry> entries;
    for (std::string_view raw : splitLines(log)) {
        // Blank lines are dropped, so the last entry is the last line that holds text.
        if (trimmed(raw).empty()) {
            continue;
        }
        const std::string text = cp1252::toUtf8(raw);
        // A line that matches no diagnostic word keeps a default entry holding only its text.
        LogEntry e = diagnosticOf(text).value_or(LogEntry{});
        e.text = text;
        entries.push_back(std::move(e));
    }
    if (!entries.empty()) {
        // The last non-blank line is the assembler's status, not a diagnostic.
        entries.back().status = true;
    }
    return entries;
}

// ---- names ----

namespace {

struct PartNames {
    ObjectPart part;
    const char* kindEn;
    const char* kindFr;
    // The object's name; "#" stands for its number.
    const char* nameEn;
    const char* nameFr;
};

// "#" in a name is replaced by the object's number; the fuel area and the include files have none.
constexpr PartNames kNames[] = {
    {ObjectPart::None, "", "", "", ""},
    {ObjectPart::StartPosition, "Initial location", "Position de d\xc3\xa9part", "Initial location #",
     "Position de d\xc3\xa9part #"},
    {ObjectPart::Atis, "ATIS", "ATIS", "ATIS #", "ATIS #"},
    {ObjectPart::Vor, "VOR", "VOR", "VOR #", "VOR #"},
    {ObjectPart::Ndb, "NDB", "NDB", "NDB #", "NDB #"},
    {ObjectPart::Runway, "Runway", "Piste", "Runway #", "Piste #"},
    {ObjectPart::Ils, "ILS", "ILS", "ILS of runway #", "ILS de la piste #"},
    {ObjectPart::Markers, "Markers", "Balises", "Markers of runway #", "Balises de la piste #"},
    {ObjectPart::Traffic, "Runway traffic", "Circuit de piste", "Traffic circuit of runway #",
     "Circuit de la piste #"},
    {ObjectPart::Polygon, "Polygon", "Polygone", "Polygon #", "Polygone #"},
    {ObjectPart::Road, "Road", "Route", "Road #", "Route #"},
    {ObjectPart::Line, "Line", "Ligne", "Line #", "Ligne #"},
    {ObjectPart::ObjectLine, "3D objects line", "Ligne d'objets 3D", "3D objects line #", "Ligne d'objets 3D #"},
    {ObjectPart::Building, "Building", "B\xc3\xa2timent", "Building #", "B\xc3\xa2timent #"},
    {ObjectPart::Object3d, "3D object", "Objet 3D", "3D object #", "Objet 3D #"},
    {ObjectPart::Dynamic, "Dynamic object", "Objet dynamique", "Dynamic object #", "Objet dynamique #"},
    {ObjectPart::FuelArea, "Fuel area", "Aire carburant", "Fuel area", "Aire carburant"},
    {ObjectPart::Includes, "Include and macro files", "Fichiers inclus et macros", "Include and macro files",
     "Fichiers inclus et macros"},
};

const PartNames& namesOf(ObjectPart part)
{
    for (const PartNames& n : kNames) {
        if (n.part == part) {
            return n;
        }
    }
    // A part missing from the table falls back to None's empty names.
    return kNames[0];
}

}  // namespace

std::string objectKindName(ObjectPart part, Language language)
{
    const PartNames& n = namesOf(part);
    return choose(language, n.kindEn, n.kindFr);
}

std::string sourceObjectName(const SourceObject& object, Language language)
{
    const PartNames& n = namesOf(object.part);
    std::string name = choose(language, n.nameEn, n.nameFr);
    // Only the first "#" is replaced: {Ils, 2} in English gives "ILS of runway 2".
    if (const std::size_t at = name.find('#'); at != std::string::npos) {
        name.replace(at, 1, std::to_string(object.number));
    }
    return name;
}

std::optional<Kind> modelKindOf(ObjectPart part)
{
    // Several source parts map to one model kind: ILS, markers and traffic belong to a runway, and
    // roads, lines and object lines are all Route objects.
    switch (part) {
    case ObjectPart::StartPosition: return Kind::Position;
    case ObjectPart::Atis: return Kind::Atis;
    case ObjectPart::Vor: return Kind::Vor;
    case ObjectPart::Ndb: return Kind::Ndb;
    case ObjectPart::Runway:
    case ObjectPart::Ils:
    case ObjectPart::Markers:
    case ObjectPart::Traffic: return Kind::Piste;
    case ObjectPart::Polygon: return Kind::Polygone;
    case ObjectPart::Road:
    case ObjectPart::Line:
    case ObjectPart::ObjectLine: return Kind::Route;
    case ObjectPart::Building: return Kind::Batiment;
    case ObjectPart::Object3d: return Kind::Poly3d;
    case ObjectPart::Dynamic: return Kind::Dyn;
    case ObjectPart::None:
    case ObjectPart::FuelArea:
    case ObjectPart::Includes: break;
    }
    return std::nullopt;
}

std::optional<Selection> mapSelectionOf(const SourceObject& object)
{
    // The fuel area has no number, so it gets its own selection.
    if (object.part == ObjectPart::FuelArea) {
        return Selection::fuelArea();
    }
    const std::optional<Kind> kind = modelKindOf(object.part);
    // Section parts carry number 0 and select nothing.
    if (!kind || object.number < 1) {
        return std::nullopt;
    }
    return Selection::ofNew(*kind, object.number);
}

// ---- the generated source ----

SourceObjectMap::SourceObjectMap(std::string_view source, const Scenery* model)
{
    // One entry per source line, built with the same line ends as the assembler, so entry i is the
    // object of line i + 1.
    const std::vector<std::string_view> lines = splitLines(source);
    lines_.reserve(lines.size());

    std::vector<int> markers;
    if (model != nullptr) {
        markers = markerRunways(*model);
        const auto written = std::count_if(lines.begin(), lines.end(), isMarkerLine);
        // A model that no longer matches the source names no runway.
        if (static_cast<std::size_t>(written) != markers.size()) {
            markers.clear();
        }
    }

    // Each line takes the object of the last line that opened one, until another opener or a
    // header command changes it.
    SourceObject current;
    bool dynamic = false;
    int positions = 0, atis = 0, vors = 0, ndbs = 0;
    std::size_t markerLines = 0;
    for (std::string_view line : lines) {
        // The OAVI prefix is removed so the command or comment behind it is classified like any
        // other.
        if (line.starts_with(kOaviPrefix)) {
            line.remove_prefix(kOaviPrefix.size());
        }
        if (line.starts_with(";")) {
            std::string_view c = line.substr(1);
            while (!c.empty() && (c.front() == ' ' || c.front() == '\t')) {
                c.remove_prefix(1);
            }
            // Converted to UTF-8 because the French entries of the tables are written in UTF-8,
            // e.g. "route colorée".
            const std::string comment = cp1252::toUtf8(trimmed(c));
            if (const auto o = commentObject(comment, dynamic)) {
                current = *o;
            }
            lines_.push_back(current);
            continue;
        }
        if (line.starts_with("MenuEntry(")) {
            // Start positions, ATIS, VOR and NDB are numbered by the order of their lines in the
            // source.
            current = {ObjectPart::StartPosition, ++positions};
        } else if (line.starts_with("Menu(") || line.starts_with("Header(") || line.starts_with("LatRange(") ||
                   line.starts_with("set(") || line.starts_with("Copyright(") || line.starts_with("GenExcl(") ||
                   line.starts_with("Area15(") || line.starts_with("End15")) {
            // Header and area commands belong to no object.
            current = {};
        } else if (line.starts_with("LandMe(")) {
            current = {ObjectPart::Runway, 1};  // the landing line is runway 1's
        } else if (line.starts_with("Atis(")) {
            current = {ObjectPart::Atis, ++atis};
        } else if (line.starts_with("Vor(")) {
            current = {ObjectPart::Vor, ++vors};
        } else if (line.starts_with("Ndb(")) {
            current = {ObjectPart::Ndb, ++ndbs};
        } else if (isMarkerLine(line)) {
            // Marker lines are paired with the runway list in order; lines beyond it, or all of
            // them after a mismatch, get no object.
            current = markerLines < markers.size() ? SourceObject{ObjectPart::Markers, markers[markerLines]}
                                                   : SourceObject{};
            ++markerLines;
        } else if (dynamic && (line.starts_with(":OBJ_") || line.starts_with(":DYN_"))) {
            const std::string_view label = trimmed(line.substr(5));
            if (label == "DYN2" || label == "OBJ_DYN2") {
                current = {ObjectPart::Traffic, 1};
            } else if (const auto n = wholeNumber(label)) {
                current = {ObjectPart::Dynamic, *n};
            }
        }
        lines_.push_back(current);
    }
}

SourceObject SourceObjectMap::objectAt(int line) const
{
    // Lines are counted from 1 as in the log; an entry without a line number (0) or past the end
    // gives no object.
    if (line < 1 || line > lineCount()) {
        return {};
    }
    return lines_[static_cast<std::size_t>(line - 1)];
}

// ---- entries ----

std::vector<ErrorEntry> locateLogEntries(std::string_view log, const std::string& sourcePath, const Scenery* model,
                                         bool withStatus)
{
    const std::vector<LogEntry> logEntries = parseAssemblerLog(log);
    std::vector<ErrorEntry> entries;
    // A log entry's file is compared, ignoring ASCII case, with the title of the source path.
    const std::string sourceName = lowerAscii(FileTitleOf(sourcePath));

    std::optional<std::string> sourceText;
    std::optional<SourceObjectMap> objects;
    std::optional<std::map<std::string, std::string>> included;
    // The source is read once on first need; an unreadable source counts as empty text, leaving no
    // objects and no included files.
    auto readSource = [&]() -> const std::string& {
        if (!sourceText) {
            sourceText.emplace();
            if (ReadRegularFile(sourcePath, *sourceText, kMaxSourceBytes) != ReadStatus::Ok) {
                sourceText->clear();
            }
        }
        return *sourceText;
    };

    for (const LogEntry& l : logEntries) {
        // The status line is left out unless withStatus asks for it.
        if (l.status && !withStatus) {
            continue;
        }
        ErrorEntry e;
        e.log = l;
        if (!l.file.empty()) {
            if (lowerAscii(l.file) == sourceName) {
                e.path = sourcePath;
                e.inSource = true;
                if (!objects) {
                    objects.emplace(readSource(), model);
                }
                // An entry in the source whose line is 0 or out of range gets no object.
                e.object = objects->objectAt(l.line);
            } else {
                if (!included) {
                    included = includedFiles(readSource(), sourcePath);
                }
                // A file found among no included names leaves the path empty.
                if (const auto it = included->find(lowerAscii(l.file)); it != included->end()) {
                    e.path = it->second;
                }
            }
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string firstErrorFile(const std::vector<ErrorEntry>& entries, const std::string& sourcePath)
{
    // The first error with a known file wins; failing that any entry with a file, e.g. a warning;
    // failing both the source path, so a file is always returned.
    for (const ErrorEntry& e : entries) {
        if (e.log.severity == LogSeverity::Error && !e.path.empty()) {
            return e.path;
        }
    }
    for (const ErrorEntry& e : entries) {
        if (!e.path.empty()) {
            return e.path;
        }
    }
    return sourcePath;
}

std::string annotatedLogLine(const ErrorEntry& entry, Language language)
{
    // With an object found the line reads e.g. "demo.mrv(12): error: bad  [Runway 3]"; otherwise
    // it is the log text unchanged.
    if (!entry.object.found()) {
        return entry.log.text;
    }
    return entry.log.text + "  [" + sourceObjectName(entry.object, language) + "]";
}

}  // namespace brv
