#pragma once
// The project file ".brv": reader, writer and the free-text operations.

#include <functional>
#include <string>

#include "model/defaults.h"
#include "model/scenery.h"

namespace brv {

std::string EscapeText(std::string text);    // " " -> "_", CR -> "~"
std::string UnescapeText(std::string text);  // "_" -> " ", "~" -> CR
std::string FoldAccents(std::string text);   // é è ê ë -> e ... (lower case only)
std::string PointDecimal(std::string text);  // "," -> "."

struct ProjectContext {
    int language = 0;                // 0 English, 1 French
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
LoadResult readProject(const std::string& bytes, Scenery& s, const ProjectContext& ctx);
// LectureFichierBrv: the same from a file.
LoadResult LectureFichierBrv(const std::string& path, Scenery& s, const ProjectContext& ctx);

// The file as written (Windows-1252 bytes, CR LF). firstLineDate is the
// "date - time" text of the comment line.
std::string projectFileText(Scenery& s, const std::string& title, const std::string& dateTime);

enum class WriteStatus { Ok, Missing, Failed };
struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    std::string code;
    bool ok() const { return status == WriteStatus::Ok; }
};
// WriteProjectFile: writes through a temporary file renamed over the old one;
// clears the modified flag only on success.
WriteResult WriteProjectFile(const std::string& path, Scenery& s, const std::string& dateTime);

}  // namespace brv
