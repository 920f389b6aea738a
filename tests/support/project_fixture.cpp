/*
 * Builds scenery for tests in the forms they need: an empty model for a language, the sample
 * airport, a project from UTF-8 text lines, or polygons, routes and 3D objects filled with fixed
 * valid values. It also writes project files and copies sample files, with companions, into a test
 * folder. Project text is converted to cp1252 with CR LF line ends before it is read.
 */
#include "support/project_fixture.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "model/defaults.h"
#include "model/rows.h"
#include "project/project.h"
#include "support/files.h"
#include "text/cp1252.h"

namespace brv::test {

namespace fs = std::filesystem;

namespace {

// Points 1 to n of an outline at the given map positions.
void placePoints(Object& o, const std::vector<std::pair<int, int>>& points) {
    // points[0] goes to point 1, because outline points are numbered from 1.
    for (std::size_t k = 0; k < points.size(); ++k) {
        o.point(static_cast<int>(k) + 1).x = points[k].first;
        o.point(static_cast<int>(k) + 1).y = points[k].second;
    }
}

}  // namespace

Scenery newProject(Language language) {
    Scenery s;
    ClearModel(s, language);
    return s;
}

LoadResult readSampleAirport(Scenery& s, Language language) {
    ProjectContext ctx;
    ctx.language = language;
    // The context's project folder is the sample folder, the same folder the file is read from.
    ctx.projectFolder = BRENVIK_SAMPLES_DIR;
    return LectureFichierBrv(std::string(BRENVIK_SAMPLES_DIR) + "/demo.brv", s, ctx);
}

std::string projectText(const std::vector<std::string>& lines) {
    std::string text;
    // Every line, the last one included, is converted to cp1252 and ends with CR LF.
    for (const std::string& l : lines) text += cp1252::fromUtf8(l) + "\r\n";
    return text;
}

Scenery projectOf(const std::vector<std::string>& lines, Language language) {
    Scenery s;
    ProjectContext ctx;
    ctx.language = language;
    const LoadResult r = readProject(projectText(lines), s, ctx);
    // A fixture that does not load throws with the error's name, rather than handing the test an
    // empty scenery.
    if (!r.ok()) throw std::runtime_error(std::string("fixture project does not load: ") + loadErrorName(r.error));
    return s;
}

int addObject(Scenery& s, Kind k, int x, int y) { return CreateObject(s, k, x, y); }

int addPolygon(Scenery& s, const std::vector<std::pair<int, int>>& points) {
    // addInstance gives the new instance's index, which is then used with the kind to fetch its
    // object.
    const int i = s.addInstance(Kind::Polygone);
    Object& o = s.object(Kind::Polygone, i);
    o.cell(rows::polygone::Couleur, cols::colours::Day) = Cell("0A");
    o.cell(rows::polygone::Texture, cols::texture::Resolution) = Cell(1.0);
    o.value(rows::polygone::Range) = Cell(2000.0);
    o.distance(rows::polygone::Range).unit = Cell("M");
    o.cell(rows::polygone::Cltaxi, cols::taxiColours::Day) = Cell("02");
    o.cell(rows::polygone::Cltaxi, cols::taxiColours::Night) = Cell("11");
    o.value(rows::polygone::Altitude) = Cell(0.0);
    o.distance(rows::polygone::Altitude).unit = Cell("KM");
    o.value(rows::polygone::Detail) = Cell("VERYSPARSE");
    // Max holds the number of points placed below.
    o.value(rows::polygone::Max) = Cell(static_cast<double>(points.size()));
    placePoints(o, points);
    // Every point's taxi value is set to 0.
    for (std::size_t k = 0; k < points.size(); ++k) o.point(static_cast<int>(k) + 1).taxi = 0;
    return i;
}

int addRoute(Scenery& s, const std::vector<std::pair<int, int>>& points) {
    const int i = s.addInstance(Kind::Route);
    Object& o = s.object(Kind::Route, i);
    o.cell(rows::route::Couleur, cols::colours::Day) = Cell("05");
    o.value(rows::route::Largeur) = Cell(0.0);
    o.distance(rows::route::Largeur).unit = Cell("M");
    o.value(rows::route::Distance) = Cell(100.0);
    o.distance(rows::route::Distance).unit = Cell("M");
    // Day, dusk and night spacing all get 0 M.
    for (int c : {cols::spacing::Day, cols::spacing::Dusk, cols::spacing::Night}) {
        o.cell(rows::route::Espacement, c) = Cell(0.0);
        o.distance(rows::route::Espacement, c).unit = Cell("M");
    }
    o.value(rows::route::Range) = Cell(2000.0);
    o.distance(rows::route::Range).unit = Cell("M");
    o.value(rows::route::Detail) = Cell("VERYSPARSE");
    o.value(rows::route::Max) = Cell(static_cast<double>(points.size()));
    placePoints(o, points);
    return i;
}

int addObject3d(Scenery& s, const std::string& type, double taille) {
    const int i = s.addInstance(Kind::Poly3d);
    Object& o = s.object(Kind::Poly3d, i);
    o.value(rows::poly3d::PosX) = Cell(0.0);
    o.value(rows::poly3d::PosY) = Cell(0.0);
    o.cell(rows::poly3d::Type, cols::objectType::Name) = Cell(type);
    o.value(rows::poly3d::Longueur) = Cell(50.0);
    o.value(rows::poly3d::Largeur) = Cell(25.0);
    o.cell(rows::poly3d::Hauteur, cols::heights::First) = Cell(20.0);
    o.distance(rows::poly3d::Hauteur).unit = Cell("M");
    o.cell(rows::poly3d::Hauteur, cols::heights::Second) = Cell(40.0);
    o.distance(rows::poly3d::Hauteur, cols::heights::Second).unit = Cell("M");
    o.value(rows::poly3d::Taille) = Cell(taille);
    o.value(rows::poly3d::Orientation) = Cell(0.0);
    o.value(rows::poly3d::Range) = Cell(20.0);
    o.distance(rows::poly3d::Range).unit = Cell("KM");
    o.value(rows::poly3d::Altitude) = Cell(0.0);
    o.distance(rows::poly3d::Altitude).unit = Cell("M");
    o.value(rows::poly3d::Detail) = Cell("VERYSPARSE");
    return i;
}

std::string smallProjectText(const std::string& sceneName) {
    // A minimal project: a GENERAL section with scale 1, and a SCENE section with the name
    // followed by a blank, ending with FIN.
    return "; test project\r\n\r\nGENERAL\r\n-ECHELLE = 1 \r\n\r\nSCENE\r\n-NOM = " + sceneName + " \r\n\r\nFIN\r\n";
}

std::string fileTextOf(const Scenery& s, const std::string& title, const std::string& dateTime) {
    return projectFileText(s, title, dateTime);
}

std::string writeProject(const std::string& folder, const std::string& name, const std::string& text) {
    const std::string path = folder + "/" + name;
    // Returns the written path, or an empty string when the write fails.
    return writeFileBytes(path, text) ? path : std::string();
}

std::string copySample(const std::string& folder, const std::string& as, SampleFiles files, const std::string& sample) {
    const fs::path samples(BRENVIK_SAMPLES_DIR);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Copies every regular file of the sample folder except project files. The extension is
    // lowered first, so .BRV is also skipped.
    if (files == SampleFiles::WithIncluded) {
        for (const fs::directory_entry& e : fs::directory_iterator(samples, ec)) {
            std::string ext = e.path().extension().string();
            for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (!e.is_regular_file() || ext == ".brv") continue;
            // A file the test already has (and may have changed) stays.
            fs::copy_file(e.path(), fs::path(folder) / e.path().filename(), fs::copy_options::skip_existing, ec);
        }
    }
    const fs::path to = fs::path(folder) / as;
    // Any earlier file at the target is removed first, so the copy below, which does not
    // overwrite, can succeed. Returns an empty string when the copy fails.
    fs::remove(to, ec);
    if (!fs::copy_file(samples / sample, to, ec)) return {};
    return to.string();
}

}  // namespace brv::test
