#pragma once
// The designer's command line: an optional project path, plus options.
//
//   brenvik [PROJECT.brv]
//   brenvik --generate PROJECT.brv
//   brenvik --build PROJECT.brv [--copy]
//   brenvik --export-map PROJECT.brv OUT.png [--size WIDTHxHEIGHT] [--language en|fr]
//   brenvik --screenshots DIR [--language en|fr] [PROJECT.brv]
//   brenvik --import-osm FILE [--airport ICAO|NAME] [--language en|fr] OUT.brv
//   brenvik --help
//   brenvik --version
//
// Batch modes need no display and show no window; each one gets its own
// Action.

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "text/language.h"

namespace brv {

struct CommandLine {
    enum class Action { Run, Help, Error, Generate, Build, ExportMap, Screenshots, ImportOsm };
    Action action = Action::Run;
    QString project;  // empty: start without a project
    bool copy = false;  // --build --copy
    QString output;                 // --export-map: the PNG file; --screenshots: the folder
    QSize size{1280, 800};          // --export-map --size
    std::optional<Language> language;  // --export-map, --screenshots --language; none: the settings'
    QString error;    // Action::Error: what was wrong
    QString osmFile;  // --import-osm: the OpenStreetMap file (output: the project)
    QString airport;  // --import-osm --airport: ICAO or IATA code or name
    bool version = false;  // Action::Help asked by --version: print commandLineVersion() instead
};

// Parses the arguments without the program name. Words that are not options
// are joined with single blanks into the project path: the whole argument
// text is the project, as the designer has always read it. With
// --export-map the words are exactly the project and the picture file.
// "--" ends the options.
CommandLine parseCommandLine(const QStringList& arguments);

// The text printed by --help.
QString commandLineUsage();

// The line printed by --version: the program and its version.
QString commandLineVersion();

// True when the arguments ask for a mode that needs no window system.
bool isBatchMode(const CommandLine& cl);

}  // namespace brv
