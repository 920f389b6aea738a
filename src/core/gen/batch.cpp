/*
 * Runs the designer's load-and-generate path without a window. loadBatchProject fills a
 * BatchProject with the settings, the catalogue and the scenery, and keeps the catalogue's
 * messages as warnings. batchGenerateOptions turns a loaded project into generation options, and
 * runBatchGenerate chains these steps, prints the messages and returns an exit code. The options
 * point into the BatchProject's catalogue, so the project must stay in place while they are used.
 */
#include "gen/batch.h"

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
#include "settings/work_folder.h"

namespace brv {

namespace {

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    // On any error the path is returned as given; otherwise it is made absolute and normalised, so
    // "a/./b/../c" becomes the absolute form of "a/c".
    return ec ? path : p.lexically_normal().string();
}

}  // namespace

bool loadBatchProject(const std::string& projectPath, const std::string& programFolder, BatchProject& p,
                      std::optional<Language> language) {
    ResetSettings(p.settings);
    // A failed read falls back to the defaults again rather than keeping whatever the read had
    // set.
    if (!readSettingsFile(JoinPath(WorkFolderOf(programFolder), "brenvik.ini"), p.settings)) ResetSettings(p.settings);
    // The override is written into the settings, so the settings and p.language agree.
    if (language) p.settings.language = languageFlag(*language);
    p.language = languageFromFlag(p.settings.language);

    // The catalogue resolves the 3D objects' types while the project loads,
    // as at start-up of the designer.
    std::string catalogueError;
    p.haveCatalogue = p.catalogue.BuildCatalogueFromFile(
        JoinPath(JoinPath(programFolder, "resource"), Catalogue::kDataFileName), p.language, &catalogueError);
    // The list is local and the hooks keep a pointer to it, so the hooks serve only this load.
    std::vector<CatalogueMessage> messages;
    CatalogueHooks hooks;
    // Without a catalogue the hooks stay empty and pctx.hooks is null, so object types are not
    // resolved. User macros are still parsed, because onUserMacro is set either way.
    if (p.haveCatalogue) hooks = MakeCatalogueHooks(p.catalogue, p.language, &messages);

    p.path = absolutePath(projectPath);
    ProjectContext pctx;
    pctx.language = p.language;
    pctx.projectFolder = FolderOf(p.path);
    pctx.hooks = p.haveCatalogue ? &hooks : nullptr;
    pctx.onUserMacro = MakeUserMacroHook(p.outlines, p.language, &messages);
    const LoadResult load = LectureFichierBrv(p.path, p.scenery, pctx);
    // A failed load drops the catalogue's messages and reports only the error.
    if (!load.ok()) {
        p.error = loadFailureMessage(load, p.path, p.language);
        return false;
    }
    for (const CatalogueMessage& m : messages) p.warnings.push_back(m.text);
    // A catalogue that could not be read is reported only when the project has 3D objects.
    if (!p.haveCatalogue && p.scenery.count(Kind::Poly3d) > 0)
        p.warnings.push_back(std::string(p.language == Language::French ? "Le catalogue des objets 3D n'a pas pu \xC3\xAAtre lu : "
                                                         : "The 3D object catalogue could not be read: ") +
                             catalogueError);
    return true;
}

void printBatchMessages(const BatchProject& p, std::ostream& err) {
    for (const std::string& w : p.warnings) err << w << '\n';
    if (!p.error.empty()) err << p.error << '\n';
}

GenerateOptions batchGenerateOptions(const BatchProject& p, const std::string& programFolder) {
    GenerateOptions opt;
    opt.projectPath = p.path;
    opt.appDir = programFolder;
    opt.fsSceneryPath = p.settings.fsSceneryPath;
    opt.oaviMode = p.settings.oaviMode;
    opt.language = p.language;
    opt.date = currentSourceDateTexts(p.language);
    opt.catalogue = p.haveCatalogue ? &p.catalogue : nullptr;
    return opt;
}

int runBatchGenerate(const std::string& projectPath, const std::string& programFolder, std::ostream& out,
                     std::ostream& err) {
    BatchProject project;
    const bool loaded = loadBatchProject(projectPath, programFolder, project);
    // Messages are printed before the check, so a failed load still shows its error.
    printBatchMessages(project, err);
    if (!loaded) return 1;
    Scenery& scenery = project.scenery;
    const Language language = project.language;
    const GenerateOptions opt = batchGenerateOptions(project, programFolder);

    const GenerateResult res = GenerateSource(scenery, opt);
    // Generation warnings are printed even when generation then fails.
    for (const std::string& w : res.warnings) err << w << '\n';
    if (!res.ok()) {
        err << res.message << '\n';
        return 1;
    }
    if (language == Language::French)
        out << "Fichier source écrit : " << res.context.srcPath << " (" << res.lines << " lignes, " << res.bytes
            << " octets)\n";
    else
        out << "Source file written: " << res.context.srcPath << " (" << res.lines << " lines, " << res.bytes
            << " bytes)\n";
    return 0;
}

}  // namespace brv
