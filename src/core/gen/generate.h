#pragma once
// GenerateSource: the whole scenery model as one source file for the
// scenery assembler, in the fixed order of sections.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "gen/context.h"
#include "model/scenery.h"
#include "text/language.h"

namespace brv {

// Date and time texts of header line 3, passed in by the caller so that the
// output is reproducible. The OAVI form of the line uses the short date.
struct SourceDateTexts {
    std::string longDate;   // "Saturday, December 12, 2026" / "samedi 12 décembre 2026"
    std::string shortDate;  // "12/12/2026"
    std::string time;       // "10:04:05 PM" / "22:04:05"
};
// The current local date and time in the designer's English or French forms.
SourceDateTexts currentSourceDateTexts(Language language);

struct GenerateOptions {
    std::string projectPath;     // full path of the project file (has an extension)
    std::string appDir;          // program folder, no trailing separator
    std::string fsSceneryPath;   // settings FS_Scenery_Path (ends with a separator)
    std::string oaviMode = "0";  // settings Oavi_Mode: OAVI mode unless "0"
    Language language = Language::English;
    SourceDateTexts date;
    char sep = kSourcePathSeparator;
    const Catalogue* catalogue = nullptr;
    // Progress step k (0, 1, 2, ...): the bar stands at min(1, (k + 1) / 10).
    std::function<void(int k, double fraction)> progress;
};

enum class GenerateStatus {
    Ok,
    MountainMismatch,  // a mountain pair with different point counts: nothing written
    UnknownUnit,       // a distance with an unknown unit: nothing written
    WriteFailed,       // the source file could not be written
};

struct GenerateResult {
    GenerateStatus status = GenerateStatus::Ok;
    std::string message;                // the designer's message when not Ok
    std::vector<std::string> warnings;  // parts left out, each with its reason
    GenContext context;                 // file names, kept for the copy and launch commands
    std::size_t lines = 0;
    std::size_t bytes = 0;
    bool ok() const { return status == GenerateStatus::Ok; }
};

// Label of the progress window while the source is written:
// "Generating Morva : " + SRC / "Génération Morva : " + SRC.
std::string generationProgressLabel(Language language, const std::string& src);

// True when every mountain pair has equal point counts; otherwise false with
// the message of the first offending pair in *message.
bool CheckMountainPolygons(const Scenery& s, Language language, std::string* message = nullptr);

// The generation context of the model and options (file names and values).
// Raises GenerationError for an unknown distance unit.
GenContext makeGenContext(const Scenery& s, const GenerateOptions& opt);

// Writes the whole source into `out` (mountain check first). The model is
// only changed where an ILS frequency of "0" is emptied.
GenerateResult GenerateSourceText(const Scenery& s, const GenerateOptions& opt, SourceWriter& out);

// GenerateSourceText, then writes the source file context.srcPath through a
// temporary file renamed over the old one.
GenerateResult GenerateSource(const Scenery& s, const GenerateOptions& opt);

}  // namespace brv
