#pragma once
// The picture export of the command line: a project's map drawn exactly as
// the designer's canvas shows it right after opening, written as a PNG file.

#include <QSize>
#include <QString>
#include <QTextStream>
#include <QStringList>
#include <optional>

#include "text/language.h"

#include "catalogue/macro_file.h"
#include "model/scenery.h"
#include "settings/settings.h"

namespace brv {

struct ExportMapRequest {
    QString project;          // the project file
    QString output;           // the PNG file to write
    QSize size{1280, 800};    // canvas (client area) size in pixels
    std::optional<Language> language;  // none: the settings file's
};

// A project loaded for its map: the settings of the program folder (with the
// language asked for), the model and the outlines of its user macros.
struct MapProject {
    Settings settings;
    Scenery scenery;
    MacroOutlines outlines;
    QStringList warnings;  // what the catalogue reported while loading
    QString error;         // the designer's message when the load failed
    bool ok() const { return error.isEmpty(); }
};

// Reads the settings file of `programFolder` (the defaults when there is
// none; nothing is written), builds the 3D object catalogue of its resource
// folder and loads the project with the catalogue's hooks, as the designer
// opens a project.
void loadMapProject(const QString& project, const QString& programFolder, std::optional<Language> language, MapProject& out);

// Loads the project as File Open does (settings, catalogue and macro
// outlines of `programFolder`), opens the view on a canvas of the requested
// size, draws the map and writes the PNG through a temporary file. Prints
// the file written on `out` and returns 0; prints the designer's message on
// `err` and returns 1 when the project cannot be loaded or the picture
// cannot be written. What the catalogue reports while loading goes to `err`
// without failing the export.
int runExportMap(const ExportMapRequest& request, const QString& programFolder, QTextStream& out,
                 QTextStream& err);

}  // namespace brv
