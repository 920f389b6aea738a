#pragma once
// From the assembler's log back to the project: the log's lines as entries
// (file, line, message), the object of the model that a line of the
// generated source belongs to, and the file on disk that an entry names
// (the generated source, or a file it includes).
//
// The generator writes a comment naming each object before its block
// ("; runway  2", "; polygone 3", "; poly3d 4") and one line per start
// position, ATIS, VOR and NDB, in the order of the model; the dynamic
// scenery names its objects by its labels (":OBJ_2", ":DYN_2"). Only the
// marker lines of the ILS name no runway: the model tells which runway
// wrote how many of them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/scenery.h"
#include "model/selection.h"
#include "text/language.h"

namespace brv {

// ---- the log ----

enum class LogSeverity { Error, Warning, Other };

// One line of the assembler's log (UTF-8).
struct LogEntry {
    LogSeverity severity = LogSeverity::Other;
    std::string file;     // the file named, without folder; "" when none
    int line = 0;         // 1-based line of that file; 0 when none
    std::string message;  // the text after "error: " or "warning: "
    std::string text;     // the whole line as the log writes it
    bool status = false;  // the log's last line: the status line
};

// The log's lines that hold something, in order. A line reads
// "FILE(LINE): error: TEXT", "FILE: warning: TEXT" or "error: TEXT"; other
// lines are kept as they are (severity Other). The last line is the status
// line. The log is Windows-1252 text with CR LF, LF or CR line ends.
std::vector<LogEntry> parseAssemblerLog(std::string_view log);

// ---- the objects of the generated source ----

// What a line of the generated source belongs to.
enum class ObjectPart : std::uint8_t {
    None,           // the frame, the synthetic scenery, a line of no object
    StartPosition,  // POSITION
    Atis,
    Vor,
    Ndb,
    Runway,         // a runway's blocks (and the landing line of runway 1)
    Ils,            // the ILS lines of a runway
    Markers,        // the marker lines of a runway's ILS
    Traffic,        // the traffic circuit of runway 1 (DYN2)
    Polygon,        // a polygon, its taxiway lines, a mountain's faces
    Road,           // a coloured or textured road
    Line,           // a line
    ObjectLine,     // a line of 3D objects
    Building,
    Object3d,
    Dynamic,        // a dynamic object
    FuelArea,
    Includes,       // the include and macro files of the project
};

struct SourceObject {
    ObjectPart part = ObjectPart::None;
    int number = 0;  // the object's number (the runway for Ils, Markers, Traffic); 0 when unnumbered
    bool found() const { return part != ObjectPart::None; }
    bool operator==(const SourceObject&) const = default;
};

// The kind of an object as the user reads it: "Runway" / "Piste".
std::string objectKindName(ObjectPart part, Language language);
// The object as the user reads it: "Runway 2", "ILS of runway 1" /
// "ILS de la piste 1", "Fuel area" / "Aire carburant"; "" for None.
std::string sourceObjectName(const SourceObject& object, Language language);

// The model kind whose object stands for it on the map (a runway for its
// ILS, markers and traffic); nothing for None, the fuel area and the
// include files.
std::optional<Kind> modelKindOf(ObjectPart part);
// The map selection that shows the object: the object alone (a polygon or
// road with its point 1), or the fuel area; nothing when the map has no
// such object.
std::optional<Selection> mapSelectionOf(const SourceObject& object);

// The object of every line of one generated source.
class SourceObjectMap {
public:
    SourceObjectMap() = default;
    // source: the generated source's bytes. model: the scenery it was
    // generated from, for the marker lines; without it they belong to no
    // object.
    explicit SourceObjectMap(std::string_view source, const Scenery* model = nullptr);

    // The object of line `line` (1-based); None outside the source.
    SourceObject objectAt(int line) const;
    int lineCount() const { return static_cast<int>(lines_.size()); }

private:
    std::vector<SourceObject> lines_;
};

// ---- entries of the log with their files and objects ----

struct ErrorEntry {
    LogEntry log;
    std::string path;     // the file on disk the entry lies in; "" when unknown or none
    bool inSource = false;  // it lies in the generated source
    SourceObject object;  // the object of its line (lines of the generated source only)
};

// The largest source and included file read to find the objects.
constexpr std::size_t kMaxSourceBytes = 64u << 20;

// The log's entries (the status line left out unless withStatus) with the
// file each lies in and the object of its line. sourcePath: the generated
// source. A file name that is not the source's is looked for among the
// files that the source's Include lines name, and the files those include
// in turn (names compared without regard to case, as the assembler does).
std::vector<ErrorEntry> locateLogEntries(std::string_view log, const std::string& sourcePath,
                                         const Scenery* model, bool withStatus = false);

// The file that "View source" opens: the file of the first error, else of
// the first entry that has a file, else the generated source.
std::string firstErrorFile(const std::vector<ErrorEntry>& entries, const std::string& sourcePath);

// A log line followed by the name of its object, as the console shows it:
// "demo.mrv(35): error: ...  [Runway 2]"; the line alone when it has none.
std::string annotatedLogLine(const ErrorEntry& entry, Language language);

}  // namespace brv
