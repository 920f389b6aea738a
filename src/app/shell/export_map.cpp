#include "shell/export_map.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

#include "gen/batch.h"
#include "map/map_picture.h"
#include "model/defaults.h"
#include "model/scenery.h"
#include "platform/program_folder.h"
#include "project/paths.h"
#include "project/project.h"
#include "settings/settings.h"
#include "kit/texts.h"
#include "tools/background_picture.h"

namespace brv {

void loadMapProject(const QString& project, const QString& programFolder, std::optional<Language> requestedLanguage, MapProject& out)
{
    // Loaded as every batch mode loads a project: the settings of the program
    // folder (display options and language; nothing is written), the
    // catalogue and the user macros' outlines, as the designer opens it.
    BatchProject p;
    const QString path = QDir::toNativeSeparators(QFileInfo(project).absoluteFilePath());
    const bool loaded = loadBatchProject(path.toStdString(), programFolder.toStdString(), p, requestedLanguage);
    out.settings = p.settings;
    out.scenery = std::move(p.scenery);
    out.outlines = std::move(p.outlines);
    for (const std::string& w : p.warnings) {
        out.warnings << QString::fromStdString(w);
    }
    if (!loaded) {
        out.error = QString::fromStdString(p.error);
    }
}

int runExportMap(const ExportMapRequest& request, const QString& programFolder, QTextStream& out,
                 QTextStream& err)
{
    MapProject project;
    loadMapProject(request.project, programFolder, request.language, project);
    const Language language = languageFromFlag(project.settings.language);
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
    QImage picture;
    if (const std::optional<BackgroundLayer> background = backgroundLayerOf(settings)) {
        // The background picture of the settings lies under the map, as the
        // canvas shows it once the project is open.
        ViewTransform view;
        openMapView(view, scenery, settings, request.size, lookup);
        MapRenderer renderer(scenery, view, settings);
        renderer.setOutlines(lookup);
        RedrawHooks hooks;
        hooks.drawBackground = [&](QPainter& p) { GraphBitmap(p, *background, view, scenery.scale); };
        renderer.setHooks(std::move(hooks));
        picture = QImage(request.size, kMapPictureFormat);
        picture.fill(Qt::black);
        drawMapPicture(picture, renderer);
    } else {
        picture = renderMapPicture(scenery, settings, request.size, lookup);
    }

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
        err << pick(language, "The map picture could not be written to ",
                      "L'image de la carte n'a pas pu \xc3\xaa" "tre \xc3\xa9" "crite dans ")
            << QDir::toNativeSeparators(target) << " (" << why << ")." << '\n';
        err.flush();
        return 1;
    }
    out << pick(language, "Map picture written: ", "Image de la carte \xc3\xa9" "crite : ")
        << QDir::toNativeSeparators(target) << " (" << request.size.width() << " x " << request.size.height()
        << ")\n";
    out.flush();
    err.flush();
    return 0;
}

}  // namespace brv
