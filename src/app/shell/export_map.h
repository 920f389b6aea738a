#pragma once
// The picture export of the command line: a project's map drawn exactly as
// the designer's canvas shows it right after opening, written as a PNG file.

#include <QSize>
#include <QString>
#include <QTextStream>

namespace brv {

struct ExportMapRequest {
    QString project;          // the project file
    QString output;           // the PNG file to write
    QSize size{1280, 800};    // canvas (client area) size in pixels
    int language = -1;        // 0 English, 1 French, -1 the settings file's
};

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
