#pragma once
// brenvik --build PROJECT.brv [--copy]: the build of a project without a
// window.

#include <QString>
#include <QTextStream>
#include <iosfwd>
#include <optional>

#include "text/language.h"

namespace brv {

// Generates the project's source file, runs the assembler of the program
// folder, reads its log and prints the status; with copy, also copies the
// BGL files into the scenery folder of the settings. Returns the exit code:
// 0 when the status is OK (and the copy worked), 1 otherwise.
int runBatchBuild(const QString& project, bool copy, QTextStream& out, QTextStream& err);
// The same with the program folder given (tests, other layouts).
int runBatchBuild(const QString& project, bool copy, const QString& programFolder, QTextStream& out,
                  QTextStream& err);

// brenvik --import-osm FILE [--airport ICAO|NAME] OUT.brv: a new project
// from an aerodrome of an OpenStreetMap file and its report; returns the
// exit code (0, or 1 after printing the reason on err).
int runBatchImportOsm(const QString& osmFile, const QString& airport, const QString& project,
                      const QString& programFolder, std::optional<Language> language, std::ostream& out,
                      std::ostream& err);

}  // namespace brv
