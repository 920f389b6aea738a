#include "shell/export_map.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/hooks.h"
#include "catalogue/macro_file.h"
#include "map/map_picture.h"
#include "model/defaults.h"
#include "model/scenery.h"
#include "platform/program_folder.h"
#include "project/paths.h"
#include "project/project.h"
#include "settings/settings.h"

namespace brv {

namespace {

QString choose(int language, const char* en, const char* fr)
{
    return QString::fromUtf8(language == 1 ? fr : en);
}

}  // namespace

void loadMapProject(const QString& project, const QString& programFolder, int requestedLanguage, MapProject& out)
{
    // The settings of the program folder give the display options and the
    // language; a missing file means the defaults (nothing is written).
    Settings& settings = out.settings;
    ResetSettings(settings);
    if (!readSettingsFile(programFile(programFolder, QStringLiteral("brenvik.ini")).toStdString(), settings)) {
        ResetSettings(settings);
    }
    if (requestedLanguage == 0 || requestedLanguage == 1) {
        settings.language = requestedLanguage;
    }
    const int language = settings.language == 1 ? 1 : 0;

    // The catalogue resolves the 3D objects' types while the project loads,
    // and the user macros give their outlines, as in the designer.
    Catalogue catalogue;
    std::string catalogueError;
    const bool haveCatalogue = catalogue.BuildCatalogueFromFile(
        programFile(programFolder, QStringLiteral("resource/") + QString::fromLatin1(Catalogue::kDataFileName))
            .toStdString(),
        language, &catalogueError);
    std::vector<CatalogueMessage> messages;
    CatalogueHooks hooks;
    if (haveCatalogue) {
        hooks = MakeCatalogueHooks(catalogue, language, &messages);
    }

    Scenery& scenery = out.scenery;
    out.outlines.reset();
    ClearModel(scenery, language, haveCatalogue ? &hooks : nullptr);
    messages.clear();
    // Metres per arc second until the project's reference point is known,
    // as at the designer's start-up.
    scenery.reference.metresPerSecondLat = 30.87f;
    scenery.reference.metresPerSecondLon = 30.87f;
    scenery.modified = false;

    const QString path = QDir::toNativeSeparators(QFileInfo(project).absoluteFilePath());
    ProjectContext ctx;
    ctx.language = language;
    ctx.projectFolder = FolderOf(path.toStdString());
    ctx.hooks = haveCatalogue ? &hooks : nullptr;
    if (haveCatalogue) {
        ctx.onUserMacro = MakeUserMacroHook(out.outlines, language, &messages);
    }
    const LoadResult load = LectureFichierBrv(path.toStdString(), scenery, ctx);
    for (const CatalogueMessage& m : messages) {
        out.warnings << QString::fromStdString(m.text);
    }
    if (!load.ok()) {
        out.error = QString::fromStdString(loadFailureMessage(load, path.toStdString(), language));
    }
}

int runExportMap(const ExportMapRequest& request, const QString& programFolder, QTextStream& out,
                 QTextStream& err)
{
    MapProject project;
    loadMapProject(request.project, programFolder, request.language, project);
    const int language = project.settings.language == 1 ? 1 : 0;
    for (const QString& w : project.warnings) {
        err << w << '\n';
    }
    if (!project.ok()) {
        err << project.error << '\n';
        err.flush();
        return 1;
    }
    const MacroOutlines& outlines = project.outlines;
    Scenery& scenery = project.scenery;
    const Settings& settings = project.settings;

    const OutlineLookup lookup = [&outlines](int s) { return static_cast<const MacroOutlines&>(outlines).slot(s); };
    const QImage picture = renderMapPicture(scenery, settings, request.size, lookup);

    // The picture goes to a temporary file that replaces the old one only
    // once it is complete.
    const QString target = QFileInfo(request.output).absoluteFilePath();
    QSaveFile file(target);
    bool written = file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG");
    written = written && file.commit();
    if (!written) {
        if (file.isOpen()) {
            file.cancelWriting();
        }
        const QString why = file.errorString();
        err << choose(language, "The map picture could not be written to ",
                      "L'image de la carte n'a pas pu \xc3\xaa" "tre \xc3\xa9" "crite dans ")
            << QDir::toNativeSeparators(target) << " (" << why << ")." << '\n';
        err.flush();
        return 1;
    }
    out << choose(language, "Map picture written: ", "Image de la carte \xc3\xa9" "crite : ")
        << QDir::toNativeSeparators(target) << " (" << request.size.width() << " x " << request.size.height()
        << ")\n";
    out.flush();
    err.flush();
    return 0;
}

}  // namespace brv
