/*
 * Runs the import without a window. It reads the settings for the language, checks the project
 * path, reads the map file and chooses one aerodrome. It then imports that aerodrome into a fresh
 * Scenery and writes the project, with a text report beside it. Each failure writes one message to
 * err and returns 1. Success prints both paths and the report to out and returns 0.
 */
#include "osm/osm_batch.h"

#include <filesystem>
#include <ostream>

#include "catalogue/catalogue.h"
#include "catalogue/hooks.h"
#include "gen/generate.h"
#include "osm/osm_import.h"
#include "project/paths.h"
#include "project/project.h"
#include "settings/settings.h"
#include "settings/work_folder.h"

namespace brv::osm {

namespace {

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    // On error the path is kept as given; otherwise it is made absolute and normalised, so
    // messages show the full path.
    return ec ? path : p.lexically_normal().string();
}

std::string aerodromeLine(const Aerodrome& a) {
    // Shows the ICAO code, else the IATA code, else a dash, then the name if any.
    std::string s = a.icao.empty() ? (a.iata.empty() ? "-" : a.iata) : a.icao;
    if (!a.name.empty()) s += " " + a.name;
    return s;
}

}  // namespace

std::string reportPathOf(const std::string& projectPath) {
    const std::string title = FileTitleOf(projectPath);
    // The folder is the path with the title's length cut from its end, so the report lands beside
    // the project with the title's stripped base name and .txt; with no title, .txt is appended to
    // the whole path.
    const std::string folder = projectPath.substr(0, projectPath.size() - title.size());
    const std::string base = title.empty() ? projectPath : folder + StripExtension(title);
    return base + ".txt";
}

int runBatchImportOsm(const std::string& file, const std::string& airport, const std::string& outPath,
                      const std::string& programFolder, std::ostream& out, std::ostream& err,
                      std::optional<Language> language) {
    Settings settings;
    ResetSettings(settings);
    // A failed read resets again, so half-read values are not used.
    if (!readSettingsFile(JoinPath(WorkFolderOf(programFolder), "brenvik.ini"), settings)) ResetSettings(settings);
    // A language passed in overrides the saved setting.
    const Language lang = language ? *language : languageFromFlag(settings.language);
    const bool fr = lang == Language::French;

    const std::string project = absolutePath(outPath);
    // Checked before the map file is read, so a bad project name costs no parsing.
    if (HasLongPathPart(project)) {
        err << (fr ? "Brenvik ne peut pas g\xC3\xA9rer les noms longs de Win95. Veuillez entrer un nom de fichier au "
                     "format DOS, 8+3 caract\xC3\xA8res maxi."
                   : "Brenvik cannot handle the Win95 long names. Please provide a pure DOS file name, shorter than "
                     "8+3 characters max.")
            << " (" << project << ")\n";
        return 1;
    }

    OsmData data;
    const ReadResult r = readOsmFile(file, data);
    if (!r.ok()) {
        err << readFailureMessage(r, file, lang) << '\n';
        return 1;
    }
    const auto& list = data.aerodromes();
    if (list.empty()) {
        err << (fr ? "Le fichier " + file + " ne contient aucun a\xC3\xA9rodrome (aeroway=aerodrome)."
                   : "The file " + file + " holds no aerodrome (aeroway=aerodrome).")
            << '\n';
        return 1;
    }
    // With no airport given, a file with exactly one aerodrome uses index 0; with several, the
    // error lists them all.
    int index = 0;
    if (!airport.empty()) {
        index = findAerodrome(data, airport);
        if (index < 0) {
            err << (fr ? "Le fichier ne contient pas l'a\xC3\xA9rodrome " + airport + ". Il contient :"
                       : "The file holds no aerodrome " + airport + ". It holds:")
                << '\n';
            for (const Aerodrome& a : list) err << "  " << aerodromeLine(a) << '\n';
            return 1;
        }
    } else if (list.size() > 1) {
        err << (fr ? "Le fichier contient " + std::to_string(list.size()) +
                         " a\xC3\xA9rodromes : choisissez-en un avec --airport."
                   : "The file holds " + std::to_string(list.size()) + " aerodromes: choose one with --airport.")
            << '\n';
        for (const Aerodrome& a : list) err << "  " << aerodromeLine(a) << '\n';
        return 1;
    }

    // The catalogue gives an imported windsock its entry, as at start-up.
    Catalogue catalogue;
    CatalogueHooks hooks;
    std::vector<CatalogueMessage> messages;
    const bool haveCatalogue = catalogue.BuildCatalogueFromFile(
        JoinPath(JoinPath(programFolder, "resource"), Catalogue::kDataFileName), lang, nullptr);
    // Without a catalogue the import still runs, just with no hooks.
    if (haveCatalogue) hooks = MakeCatalogueHooks(catalogue, lang, &messages);

    Scenery s;
    ImportChoices choices;
    const ImportResult result = importAerodrome(data, index, choices, s, lang, haveCatalogue ? &hooks : nullptr);
    const SourceDateTexts date = currentSourceDateTexts(lang);
    // The source stamp is the short date and the time joined by " - ".
    const WriteResult w = WriteProjectFile(project, s, date.shortDate + " - " + date.time);
    if (!w.ok()) {
        err << writeFailureMessage(w, project, lang) << '\n';
        return 1;
    }
    const std::string reportPath = reportPathOf(project);
    const std::string reportText = result.report.text(lang);
    std::string failure;
    // The project file is already written at this point, yet a report failure still returns 1.
    if (!WriteFileAtomic(reportPath, reportText, &failure)) {
        err << (fr ? "Le rapport n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : " : "The report could not be written: ")
            << reportPath << '\n';
        return 1;
    }
    // The entry count and the full report text follow the two paths.
    out << (fr ? "Projet \xC3\xA9" "crit : " : "Project written: ") << project << '\n'
        << (fr ? "Rapport \xC3\xA9" "crit : " : "Report written: ") << reportPath << " ("
        << result.report.entries.size() << (fr ? " remarques)" : " entries)") << '\n'
        << reportText;
    return 0;
}

}  // namespace brv::osm
