#pragma once
// Runway generation: LandMe, runway blocks, ILS and marker lines.

#include <cstdint>
#include <string>

#include "gen/context.h"
#include "model/scenery.h"

namespace brv {

struct MapPos {
    double x = 0;
    double y = 0;
};

// Values derived from one runway's rows.
struct RunwayGeometry {
    float heading = 0;      // D: -CAP minus the magnetic variation, not brought into 0..360
    double length = 0;      // L, metres
    double width = 0;       // W, metres
    double thrStart = 0;    // tN: whole metres of the start-end displaced threshold
    double thrFar = 0;      // tF
    double x = 0, y = 0;    // C: the centre, map units
};
RunwayGeometry runwayGeometry(const Scenery& s, const GenContext& ctx, int i);

// The point at distance d (map units) from (x, y) toward the start end of a
// runway with the given heading, and toward its far end.
MapPos nearPoint(double x, double y, double headingDeg, double d);
MapPos farPoint(double x, double y, double headingDeg, double d);

// Markers value of a seven-character option code.
int markersMask(const std::string& code);
// Surface code of a surface keyword.
int surfaceCode(const std::string& surface);
// Approach light code of a signal keyword (0: none).
int approachLightCode(const std::string& kind);
// Flags of an ILS row (c7..c10 options).
int ilsFlags(const Object& runway, int ilsRow);

void WriteLandMe(const Scenery& s, const GenContext& ctx, SourceWriter& out);
void WriteRunwayBlock(const Scenery& s, const GenContext& ctx, SourceWriter& out, int i);
void WriteRunwayBlocks(const Scenery& s, const GenContext& ctx, SourceWriter& out);
// The ILS lines of runway i; empties an ILS frequency of "0".
void WriteIlsLines(const Scenery& s, const GenContext& ctx, SourceWriter& out, int i);
void WriteMarkerLines(const Scenery& s, const GenContext& ctx, SourceWriter& out);

}  // namespace brv
