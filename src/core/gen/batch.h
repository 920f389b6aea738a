#pragma once
// Batch generation: the source file of a project without a window, as the
// File menu's Generate writes it.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/macro_file.h"
#include "gen/generate.h"
#include "model/scenery.h"
#include "settings/settings.h"
#include "text/language.h"

namespace brv {

// A project loaded for a batch mode exactly as the designer loads it: the
// settings of the program folder, the 3D object catalogue and the project
// with the catalogue's hooks.
struct BatchProject {
    Settings settings;
    Language language = Language::English;
    Catalogue catalogue;
    bool haveCatalogue = false;
    MacroOutlines outlines;
    Scenery scenery;
    std::string path;                   // absolute path of the project file
    std::vector<std::string> warnings;  // what the catalogue reported while loading
    std::string error;                  // the designer's message when the load failed
};

// Reads brenvik.ini of the folder the designer writes its settings into
// (WorkFolderOf the program folder; the defaults when it is missing;
// nothing is written), the catalogue and the project. `language`, when
// given, overrides the language of the settings. Returns false, with the designer's
// load message in `error`, when the project cannot be loaded.
bool loadBatchProject(const std::string& projectPath, const std::string& programFolder, BatchProject& p,
                      std::optional<Language> language = std::nullopt);
// Prints the warnings and, after a failed load, the error, one a line.
void printBatchMessages(const BatchProject& p, std::ostream& err);

// The generation options of a loaded batch project (the scenery folder as
// the settings give it, today's date texts).
GenerateOptions batchGenerateOptions(const BatchProject& p, const std::string& programFolder);

// Loads the project, reads the settings file of the program folder (its
// language and OAVI mode), writes the source file beside the project and
// prints what it wrote on `out`. Returns 0; 1 after printing the designer's
// message on `err` when the project cannot be loaded, a mountain pair has
// different point counts, a distance has an unknown unit or the source file
// cannot be written. Warnings (parts left out) go to `err` with exit code 0.
int runBatchGenerate(const std::string& projectPath, const std::string& programFolder, std::ostream& out,
                     std::ostream& err);

}  // namespace brv
