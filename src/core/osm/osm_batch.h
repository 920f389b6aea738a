#pragma once
// brenvik --import-osm FILE [--airport ICAO|NAME] OUT.brv: a new project
// from one aerodrome of an OpenStreetMap file, without a window.

#include <iosfwd>
#include <optional>
#include <string>

#include "text/language.h"

namespace brv::osm {

// Reads the file, picks the aerodrome (the only one, or the one `airport`
// names by ICAO or IATA code or by name), writes the project to outPath
// and the report beside it (the same name with ".txt"), and prints both
// names and the report on `out`. Returns 0; 1 after printing the reason on
// `err` (in the language of the settings of the program folder, or
// `language`) when the file cannot be read, holds no such aerodrome, the
// project's path breaks the 8.3 rule or it cannot be written.
int runBatchImportOsm(const std::string& file, const std::string& airport, const std::string& outPath,
                      const std::string& programFolder, std::ostream& out, std::ostream& err,
                      std::optional<Language> language = std::nullopt);

// The report file of a project: its path with ".txt" for its extension.
std::string reportPathOf(const std::string& projectPath);

}  // namespace brv::osm
