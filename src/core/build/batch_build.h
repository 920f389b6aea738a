#pragma once
// The build of a project without a window: generation of the source file,
// the assembler run, the status from its log and, on request, the copy of
// the BGL files into the simulator's scenery folder.

#include <iosfwd>
#include <string>

#include "build/build.h"

namespace brv {

struct BatchBuildOptions {
    std::string projectPath;    // the project file (relative to the current folder or absolute)
    std::string programFolder;  // holds brenvik.ini, resource/ and the assembler
    bool copy = false;          // copy the BGL files into FS_Scenery_Path afterwards
    std::string driveRoot;      // what a drive letter of a folder setting stands for (see hostFolderOf)
};

// Returns 0 when the assembler's status is OK (and, with copy, the files were
// copied); 1 otherwise, after printing the designer's message on `err`.
// Progress and the success messages go to `out`. When the status is not OK
// the assembler's log follows the message on `err`, so that the errors and
// their lines are on the console; a line that names a line of the source
// ends with the object of the project that line belongs to ("[Runway 2]").
int buildProjectBatch(const BatchBuildOptions& options, ProcessRunner& runner, std::ostream& out,
                      std::ostream& err);

}  // namespace brv
