#pragma once
// The project file ".brv": reader, writer and the free-text operations.

#include <functional>
#include <string>

#include "model/defaults.h"
#include "model/scenery.h"
#include "text/language.h"

namespace brv {

std::string EscapeText(std::string text);    // " " -> "_", CR -> "~"
std::string UnescapeText(std::string text);  // "_" -> " ", "~" -> CR
std::string FoldAccents(std::string text);   // é è ê ë -> e ... (lower case only)
std::string PointDecimal(std::string text);  // "," -> "."

// Limits of the reader: tokens on one line and bytes in one line.
constexpr int kMaxLineTokens = 200;
constexpr std::size_t kMaxLineBytes = 64 * 1024;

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

enum class LoadStatus { Ok, CannotOpen, Failed };
struct LoadResult {
    LoadStatus status = LoadStatus::Ok;
    int line = 0;          // file line of a failure
    std::string code;      // short reason of a failure ("capacity", "tokens", "line length", ...)
    bool ok() const { return status == LoadStatus::Ok; }
};

// Reads project bytes (Windows-1252, as on disk) into the model: ClearModel,
// every line, FillDefaults. On failure the model is the cleared model.
// Failure codes: "capacity" (more objects of a kind than it holds, or more
// than 12 include entries), "tokens" (more than 200 tokens on a line),
// "line length" (a line longer than kMaxLineBytes), "point" (a -POINT
// number outside 1..200 or a coordinate outside 32 bits), "scale" (a
// GENERAL -ECHELLE that is 0 as a single-precision number, or beyond its
// range).
LoadResult readProject(const std::string& bytes, Scenery& s, const ProjectContext& ctx);
// LectureFichierBrv: the same from a file.
LoadResult LectureFichierBrv(const std::string& path, Scenery& s, const ProjectContext& ctx);

// The message box text of a failed load: "The file <path> doesn't exist."
// for a file that cannot be read, else the failure's code and line.
std::string loadFailureMessage(const LoadResult& r, const std::string& path, Language language);

// The file as written (Windows-1252 bytes, CR LF). dateTime is the
// "date - time" text of the comment line. Free-text cells are written
// through EscapeText; the model is not changed.
std::string projectFileText(const Scenery& s, const std::string& title, const std::string& dateTime);

enum class WriteStatus { Ok, Missing, Failed };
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
