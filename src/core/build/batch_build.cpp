#include "build/batch_build.h"

#include <filesystem>
#include <ostream>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/hooks.h"
#include "catalogue/macro_file.h"
#include "gen/generate.h"
#include "model/scenery.h"
#include "project/paths.h"
#include "project/project.h"
#include "settings/settings.h"

namespace brv {

namespace {

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// The log's lines as the console shows them (line ends of the host).
void printLog(const std::string& log, std::ostream& err) {
    std::string line;
    for (char c : log) {
        if (c == '\r') continue;
        if (c == '\n') {
            err << line << '\n';
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) err << line << '\n';
}

}  // namespace

int buildProjectBatch(const BatchBuildOptions& options, ProcessRunner& runner, std::ostream& out,
                      std::ostream& err) {
    Settings settings;
    ResetSettings(settings);
    if (!readSettingsFile(JoinPath(options.programFolder, "brenvik.ini"), settings)) ResetSettings(settings);
    const int language = settings.language == 1 ? 1 : 0;

    // The catalogue resolves the 3D objects while the project loads, as at
    // the designer's start-up.
    Catalogue catalogue;
    std::string catalogueError;
    const bool haveCatalogue = catalogue.BuildCatalogueFromFile(
        JoinPath(JoinPath(options.programFolder, "resource"), Catalogue::kDataFileName), language, &catalogueError);
    std::vector<CatalogueMessage> messages;
    CatalogueHooks hooks;
    if (haveCatalogue) hooks = MakeCatalogueHooks(catalogue, language, &messages);
    MacroOutlines outlines;

    const std::string path = absolutePath(options.projectPath);
    Scenery scenery;
    ProjectContext pctx;
    pctx.language = language;
    pctx.projectFolder = FolderOf(path);
    pctx.hooks = haveCatalogue ? &hooks : nullptr;
    pctx.onUserMacro = MakeUserMacroHook(outlines, language, &messages);
    const LoadResult load = LectureFichierBrv(path, scenery, pctx);
    if (!load.ok()) {
        err << loadFailureMessage(load, path, language) << '\n';
        return 1;
    }
    for (const CatalogueMessage& m : messages) err << m.text << '\n';
    if (!haveCatalogue && scenery.count(Kind::Poly3d) > 0)
        err << (language == 1 ? "Le catalogue des objets 3D n'a pas pu \xC3\xAAtre lu : "
                              : "The 3D object catalogue could not be read: ")
            << catalogueError << '\n';

    const std::string sceneryFolder = hostFolderOf(settings.fsSceneryPath, options.driveRoot);
    GenerateOptions opt;
    opt.projectPath = path;
    opt.appDir = options.programFolder;
    opt.fsSceneryPath = sceneryFolder;
    opt.oaviMode = settings.oaviMode;
    opt.language = language;
    opt.date = currentSourceDateTexts(language);
    opt.catalogue = haveCatalogue ? &catalogue : nullptr;

    const GenerateResult gen = GenerateSource(scenery, opt);
    for (const std::string& w : gen.warnings) err << w << '\n';
    if (!gen.ok()) {
        err << gen.message << '\n';
        return 1;
    }
    const BuildFiles files = buildFilesOf(gen.context);
    out << (language == 1 ? "Fichier source \xC3\xA9" "crit : " : "Source file written: ") << files.srcPath << '\n';
    out << (language == 1 ? "Compilation Morva : " : "Morva compilation : ") << files.bglName << '\n';

    const AssembleResult as = RunAssembler(runner, options.programFolder, files, settings.morvaSwitch);
    switch (as.outcome) {
    case AssembleOutcome::NotStarted:
        err << shelledProcessErrorMessage(commandLineText(as.command), language);
        if (!as.run.error.empty()) err << " (" << as.run.error << ")";
        err << '\n' << generalCompileErrorMessage(language) << '\n';
        return 1;
    case AssembleOutcome::LogUnreadable:
        err << generalCompileErrorMessage(language) << '\n';
        return 1;
    case AssembleOutcome::NoField:
        err << severeErrorMessage(files.bglName, language) << '\n';
        return 1;
    case AssembleOutcome::Failed: {
        err << compileResultText(files.bglName, as.status, language) << '\n';
        std::string log;
        if (ReadFileBytes(as.logPath, log)) {
            err << as.logPath << ":\n";
            printLog(log, err);
        }
        return 1;
    }
    case AssembleOutcome::Ok:
        break;
    }
    out << completedMessage(files.bglName, language) << '\n';
    if (!options.copy) return 0;

    const CopyResult copied = BglCopy(true, files, sceneryFolder, language);
    if (copied.outcome != CopyOutcome::Copied) {
        err << copied.message << '\n';
        return 1;
    }
    out << copied.message << '\n';
    return 0;
}

}  // namespace brv
