#pragma once
// Batch generation: the source file of a project without a window, as the
// File menu's Generate writes it.

#include <iosfwd>
#include <string>

namespace brv {

// Loads the project, reads the settings file of the program folder (its
// language and OAVI mode), writes the source file beside the project and
// prints what it wrote on `out`. Returns 0; 1 after printing the designer's
// message on `err` when the project cannot be loaded, a mountain pair has
// different point counts, a distance has an unknown unit or the source file
// cannot be written. Warnings (parts left out) go to `err` with exit code 0.
int runBatchGenerate(const std::string& projectPath, const std::string& programFolder, std::ostream& out,
                     std::ostream& err);

}  // namespace brv
