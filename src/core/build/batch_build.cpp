/*
 * Runs a whole project build from the command line. It loads the project, generates the source,
 * runs the assembler and reports its outcome, then copies the BGL files when asked. Each stage
 * stops at its first failure with exit code 1, after writing the reasons on err; progress and
 * success messages go to out.
 */
#include "build/batch_build.h"

#include "build/error_objects.h"
#include "gen/batch.h"

#include <ostream>
#include <vector>

#include "gen/generate.h"
#include "model/scenery.h"
#include "project/paths.h"
#include "project/project.h"
#include "settings/settings.h"

namespace brv {

int buildProjectBatch(const BatchBuildOptions& options, ProcessRunner& runner, std::ostream& out,
                      std::ostream& err) {
    BatchProject project;
    const bool loaded = loadBatchProject(options.projectPath, options.programFolder, project);
    // Messages are printed before the load result is checked, so those of a failed load are shown
    // too.
    printBatchMessages(project, err);
    if (!loaded) return 1;
    Scenery& scenery = project.scenery;
    const Settings& settings = project.settings;
    const Language language = project.language;

    const std::string sceneryFolder = hostFolderOf(settings.fsSceneryPath, options.driveRoot);
    GenerateOptions opt = batchGenerateOptions(project, options.programFolder);
    // The generator gets the scenery folder as a host path, with any drive letter mapped through
    // driveRoot, not the setting as written.
    opt.fsSceneryPath = sceneryFolder;

    const GenerateResult gen = GenerateSource(scenery, opt);
    // Warnings are printed even when generation then fails.
    for (const std::string& w : gen.warnings) err << w << '\n';
    if (!gen.ok()) {
        err << gen.message << '\n';
        return 1;
    }
    const BuildFiles files = buildFilesOf(gen.context);
    out << (language == Language::French ? "Fichier source \xC3\xA9" "crit : " : "Source file written: ") << files.srcPath << '\n';
    out << (language == Language::French ? "Compilation Morva : " : "Morva compilation : ") << files.bglName << '\n';

    const AssembleResult as = RunAssembler(runner, options.programFolder, files, settings.morvaSwitch, language);
    switch (as.outcome) {
    case AssembleOutcome::NotStarted:
        // The message shows the command line that could not be started, then the runner's own
        // error when it gave one.
        err << shelledProcessErrorMessage(commandLineText(as.command), language);
        if (!as.run.error.empty()) err << " (" << as.run.error << ")";
        err << '\n' << generalCompileErrorMessage(language) << '\n';
        return 1;
    case AssembleOutcome::LogUnreadable:
    case AssembleOutcome::NoField:
    case AssembleOutcome::OldLogKept:
    case AssembleOutcome::Crashed:
    case AssembleOutcome::ExitError:
        err << assembleFailureMessage(as, files.bglName, language) << '\n';
        return 1;
    case AssembleOutcome::Failed: {
        err << compileResultText(files.bglName, as.status, language) << '\n';
        std::string log;
        // The log is read a second time here; when it cannot be read, only the status line is
        // printed.
        if (ReadRegularFile(as.logPath, log, kMaxLogBytes) == ReadStatus::Ok) {
            // Each line of the log, followed by the object of the project
            // that the line of the source it names belongs to.
            err << as.logPath << ":\n";
            for (const ErrorEntry& e : locateLogEntries(log, files.srcPath, &scenery, true)) {
                err << annotatedLogLine(e, language) << '\n';
            }
        }
        return 1;
    }
    case AssembleOutcome::Ok:
        break;
    }
    out << completedMessage(files.bglName, language) << '\n';
    if (!options.copy) return 0;

    // Passing true as compiled is right because only the Ok outcome reaches this point, so BglCopy
    // always tries the copy.
    const CopyResult copied = BglCopy(true, files, sceneryFolder, language);
    if (copied.outcome != CopyOutcome::Copied) {
        err << copied.message << '\n';
        return 1;
    }
    out << copied.message << '\n';
    return 0;
}

}  // namespace brv
