#pragma once
// The scene of a BGL file: what the simulator would draw from its static
// scenery and its navaids, as coloured triangles, lines and points of light
// in metres around one reference point (x east, y north, z up). Heights are
// above the airport's ground: the altitude of the first runway (or of the
// first reference point given above sea level) is the scene's zero.
//
// The reader runs the opcodes of every static-scenery area as a small
// machine: reference points, point tables, polygons, lines, roads and taxi
// lines, runways with their markings and lights, buildings, jumps, calls
// and returns, variables and their tests. The eye-dependent tests (view
// distance, separation planes, boxes, visibility) take the branch that
// draws, as a viewer near the airport sees it.
//
// Nothing read from the file is trusted: every offset and length is checked
// against the file and the area, calls are nested to a fixed depth and the
// number of opcodes run is bounded, so that any file ends in a scene (what
// could be read) and a list of problems naming their offsets.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bgl {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// 0xAARRGGBB.
using Argb = std::uint32_t;

struct Triangle {
    Vec3 v[3];
    Argb colour = 0;
};

struct Line {
    Vec3 a, b;
    Argb colour = 0;
};

struct LightPoint {
    Vec3 p;
    Argb colour = 0;
};

struct Symbol {
    enum class Kind { Vor, Ils, Ndb };
    Kind kind = Kind::Vor;
    Vec3 p;
    std::string ident;
};

// A runway as the RUNWAY opcode gives it: where its centre and ends are.
struct Runway {
    Vec3 centre;
    Vec3 nearEnd, farEnd;
    double headingDeg = 0;  // true heading of the near-to-far direction
    double lengthM = 0, widthM = 0;
    int number = 0;
};

// A start position of the airport menu: where the user's aircraft stands.
struct StartPosition {
    Vec3 p;
    double headingDeg = 0;
    std::string name;
};

// The simulator's time of day as variable 028Ch holds it.
enum class TimeOfDay { Day = 1, Dusk = 2, Night = 4 };

struct SceneOptions {
    TimeOfDay time = TimeOfDay::Day;
    // Scenery density (variable 0346h): 4 shows every object.
    int density = 4;
    // The point the scene is placed around; unset: the first runway's
    // centre, else the first area's position.
    std::optional<double> originLat, originLon;
    // The colour of a simulator colour code (0 to 127); unset: a grey ramp.
    std::function<Argb(int code)> palette;
    // Bounds of the machine.
    std::size_t maxSteps = 4'000'000;
    int maxCallDepth = 32;
    std::size_t maxPrimitives = 2'000'000;
};

struct Scene {
    double originLat = 0, originLon = 0;
    bool hasOrigin = false;
    double groundAltitude = 0;  // metres above sea level of z = 0
    bool hasGround = false;
    std::vector<Triangle> triangles;
    std::vector<Line> lines;
    std::vector<LightPoint> lights;
    std::vector<Symbol> symbols;
    std::vector<Runway> runways;
    std::vector<StartPosition> starts;
    int areas = 0;
    // One line per problem: "at 0000ABCD: what".
    std::vector<std::string> problems;
};

Scene readScene(const std::vector<std::uint8_t>& bytes, const SceneOptions& options = {});

// The metres east and north of (lat, lon) from the scene's origin, in the
// local flat projection the reader uses, and back.
void toLocal(const Scene& s, double lat, double lon, double& east, double& north);
void toLatLon(const Scene& s, double east, double north, double& lat, double& lon);

}  // namespace bgl
