#pragma once
// The project file ".brv": reader, writer and the free-text operations.

#include <functional>
#include <string>
#include <string_view>

#include "model/defaults.h"
#include "model/scenery.h"
#include "text/language.h"

namespace brv {

std::string EscapeText(std::string text);    // " " -> "_", CR -> "~"
std::string UnescapeText(std::string text);  // "_" -> " ", "~" -> CR
// The first character of a free text (UTF-8) that a project file cannot give
// back as it was typed, empty when the file keeps every one: ";" (the reader
// drops the rest of the line from the token that holds it), "_" and "~" (the
// reader turns them into a space and a line break) and characters that
// Windows-1252 has no code for.
std::string UnkeptCharacter(std::string_view utf8);
std::string FoldAccents(std::string text);   // é è ê ë -> e ... (lower case only)
std::string PointDecimal(std::string text);  // "," -> "."

// Limits of the reader: tokens on one line, bytes in one line and in the
// whole file (a project at every capacity is far below it).
constexpr int kMaxLineTokens = 200;
constexpr std::size_t kMaxLineBytes = 64 * 1024;
constexpr std::size_t kMaxProjectBytes = 64u << 20;

struct ProjectContext {
    Language language = Language::English;
    std::string projectFolder;       // for relative "@" macro names
    const CatalogueHooks* hooks = nullptr;
    // Called when the POLY3D -TYPE of a user macro ("@...") is read: the
    // catalogue reads the macro file. May be empty.
    std::function<void(Scenery&, int /*instance*/)> onUserMacro;
    // Load progress in percent (0..100). May be empty.
    std::function<void(int)> progress;
};

// Why a project could not be loaded.
enum class LoadError {
    None,
    Missing,      // the file does not exist
    Folder,       // the path names a folder
    Unreadable,   // the file exists but cannot be read
    NotAFile,     // a device, a pipe or a socket
    TooLarge,     // longer than kMaxProjectBytes
    NotAProject,  // bytes in which no section starts (another kind of file)
    Capacity,     // more objects of a kind than it holds, or more than 12 include entries
    Tokens,       // a line with more than kMaxLineTokens tokens
    LineLength,   // a line longer than kMaxLineBytes
    Point,        // a -POINT number outside 1..200 or a coordinate outside 32 bits
    Scale,        // a GENERAL -ECHELLE that is 0 as a single-precision number, or beyond its range
};

// A short name of the error, for logs and test output ("capacity").
const char* loadErrorName(LoadError e);

struct LoadResult {
    LoadError error = LoadError::None;
    int line = 0;         // file line of a failure while reading lines
    std::string section;  // Capacity: the section keyword ("PISTE"), or "-VISUEL"
    const char* code = loadErrorName(LoadError::None);  // loadErrorName(error), for logs
    bool ok() const { return error == LoadError::None; }
};

// Reads project bytes (Windows-1252, as on disk) into the model: ClearModel,
// every line, FillDefaults. On failure the model is the cleared model.
// Lines end at CR or CR LF (a lone LF stays inside its line); a file without
// any CR has its lines ended by LF. A file that holds more than blanks and
// in which no line starts a section is not a project (NotAProject).
LoadResult readProject(const std::string& bytes, Scenery& s, const ProjectContext& ctx);
// LectureFichierBrv: the same from a file (a regular file only).
LoadResult LectureFichierBrv(const std::string& path, Scenery& s, const ProjectContext& ctx);

// The whole message box text of a failed load in the language: "The file
// <path> doesn't exist." for a missing file, its own text for every other
// failure (with the line where a line is at fault).
std::string loadFailureMessage(const LoadResult& r, const std::string& path, Language language);

// The file as written (Windows-1252 bytes, CR LF). dateTime is the
// "date - time" text of the comment line. Free-text cells are written
// through EscapeText; the model is not changed.
std::string projectFileText(const Scenery& s, const std::string& title, const std::string& dateTime);

// FolderNotWritable: the folder refuses new files; NoSpace: the disk or the
// quota is full. The old file is intact in every case.
enum class WriteStatus { Ok, Missing, Failed, FolderNotWritable, NoSpace };
struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    std::string code;
    bool ok() const { return status == WriteStatus::Ok; }
};
// WriteProjectFile: writes through a temporary file renamed over the old one.
// Missing when the folder does not exist.
WriteResult WriteProjectFile(const std::string& path, const Scenery& s, const std::string& dateTime);

// The message box text of a failed write (the "doesn't exist" text when the
// file's folder is missing, else the failure's code).
std::string writeFailureMessage(const WriteResult& r, const std::string& path, Language language);

}  // namespace brv
