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

namespace brv {

namespace {

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

}  // namespace

int runBatchGenerate(const std::string& projectPath, const std::string& programFolder, std::ostream& out,
                     std::ostream& err) {
    Settings settings;
    ResetSettings(settings);
    if (!readSettingsFile(JoinPath(programFolder, "brenvik.ini"), settings)) ResetSettings(settings);
    const int language = settings.language == 1 ? 1 : 0;

    // The catalogue resolves the 3D objects' types while the project loads,
    // as at start-up of the designer.
    Catalogue catalogue;
    std::string catalogueError;
    const bool haveCatalogue = catalogue.BuildCatalogueFromFile(
        JoinPath(JoinPath(programFolder, "resource"), Catalogue::kDataFileName), language, &catalogueError);
    std::vector<CatalogueMessage> messages;
    CatalogueHooks hooks;
    if (haveCatalogue) hooks = MakeCatalogueHooks(catalogue, language, &messages);
    MacroOutlines outlines;

    const std::string path = absolutePath(projectPath);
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
        err << (language == 1 ? "Le catalogue des objets 3D n'a pas pu être lu : "
                              : "The 3D object catalogue could not be read: ")
            << catalogueError << '\n';

    GenerateOptions opt;
    opt.projectPath = path;
    opt.appDir = programFolder;
    opt.fsSceneryPath = settings.fsSceneryPath;
    opt.oaviMode = settings.oaviMode;
    opt.language = language;
    opt.date = currentSourceDateTexts(language);
    opt.catalogue = haveCatalogue ? &catalogue : nullptr;

    const GenerateResult res = GenerateSource(scenery, opt);
    for (const std::string& w : res.warnings) err << w << '\n';
    if (!res.ok()) {
        err << res.message << '\n';
        return 1;
    }
    if (language == 1)
        out << "Fichier source écrit : " << res.context.srcPath << " (" << res.lines << " lignes, " << res.bytes
            << " octets)\n";
    else
        out << "Source file written: " << res.context.srcPath << " (" << res.lines << " lines, " << res.bytes
            << " bytes)\n";
    return 0;
}

}  // namespace brv
