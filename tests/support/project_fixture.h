#pragma once
// The project fixtures of the tests, built on the core model (no Qt): a new
// project or the sample airport, objects of each kind put in with chosen
// values, and the project as text or as a file in a folder.
//
//   Scenery s = newProject();
//   const int n = addObject(s, Kind::Vor, 100, 200);     // creation defaults
//   addPolygon(s, {{0, 0}, {100, 0}, {100, 100}});        // chosen values
//   writeProject(folder.path(), "t.brv", fileTextOf(s));
//
// Project text has CR LF lines in the project file's code page, as the
// designer writes it.

#include <string>
#include <utility>
#include <vector>

#include "model/scenery.h"
#include "project/project.h"
#include "text/language.h"

namespace brv::test {

// ---- models ----

// The model as File New leaves it.
Scenery newProject(Language language = Language::English);
// Reads the sample airport (samples/demo.brv) into s as the designer reads
// it, the samples folder its project folder.
LoadResult readSampleAirport(Scenery& s, Language language = Language::English);
// A model read from project file lines (UTF-8; see projectText), defaults
// filled. Throws when the lines do not load, so a broken fixture fails the
// test that uses it.
Scenery projectOf(const std::vector<std::string>& lines, Language language = Language::English);

// ---- objects ----

// Object n + 1 of the kind at (x, y) with its creation defaults; returns n + 1
// (0 when the kind is full).
int addObject(Scenery& s, Kind k, int x = 0, int y = 0);
// A polygon through the points, coloured and textured, 2000 m range.
int addPolygon(Scenery& s, const std::vector<std::pair<int, int>>& points);
// A road through the points, zero width, lamps every 100 m.
int addRoute(Scenery& s, const std::vector<std::pair<int, int>>& points);
// A 3D object of a type (a catalogue name or "@path") at the origin,
// 50 x 25 m, 20 and 40 m high, of the given size factor.
int addObject3d(Scenery& s, const std::string& type, double taille);

// ---- texts and files ----

// Project file text from lines given in UTF-8: each in the project file's
// code page, ended with CR LF.
std::string projectText(const std::vector<std::string>& lines);
// The smallest project file: a scale and the scene's name.
std::string smallProjectText(const std::string& sceneName);
// The project file the designer writes for a model, with a fixed title and
// date line.
std::string fileTextOf(const Scenery& s, const std::string& title = "test.brv",
                       const std::string& dateTime = "date - time");

// Writes project text into folder/name (folders made as needed); returns
// the file's path, empty when it could not be written.
std::string writeProject(const std::string& folder, const std::string& name, const std::string& text);

// What comes with a copy of the sample airport.
enum class SampleFiles {
    ProjectOnly,   // the project file alone
    WithIncluded,  // and the files beside it (include files, textures, macros)
};
// Copies a project of the samples folder into folder under the name `as`,
// replacing a file of that name; returns its path (empty on failure).
std::string copySample(const std::string& folder, const std::string& as = "demo.brv",
                       SampleFiles files = SampleFiles::ProjectOnly, const std::string& sample = "demo.brv");

}  // namespace brv::test
