#pragma once
// The built-in shapes of the 3D object catalogue: point lists and faces
// written at the current reference point. Every length is in whole metres;
// the decimetre shapes write their coordinates in tenths of a metre.

#include <string>

#include "gen/context.h"

namespace brv {

// True when the key (upper case) is drawn in decimetres (reference point
// scale 0.1): HANGAR1, HANGAR3, HANGAR4 and CHATEAU1.
bool shapeInDecimetres(const std::string& key);

// Writes the shape named by key (any case); a key that is no built-in shape
// writes nothing. a half length, b half width, h1 and h2 the two heights,
// c1..c3 the part colours.
void WriteShape(SourceWriter& out, const std::string& key, double a, double b, double h1, double h2,
                const std::string& c1, const std::string& c2, const std::string& c3);

void WriteBox(SourceWriter& out, double a, double h, double b, const std::string& c1, const std::string& c2);
void WriteArch(SourceWriter& out, double a, double base, double h, double b, const std::string& c1,
               const std::string& c2);
void WriteGableHangar(SourceWriter& out, double a, double b, double ridge, double eaves, const std::string& c1,
                      const std::string& c2, const std::string& c3);
void WriteHexTower(SourceWriter& out, double a, double h1, double h2, const std::string& c1,
                   const std::string& c2, const std::string& c3);
void WriteSquareTower(SourceWriter& out, double a, double h1, double h2, const std::string& c1,
                      const std::string& c2, const std::string& c3);
void WriteWaterTower(SourceWriter& out, double a, double h1, double h2, const std::string& c1,
                     const std::string& c2, const std::string& c3);
void WriteChurch(SourceWriter& out, double a, double b, double h1, double h2, const std::string& c1,
                 const std::string& c2, const std::string& c3);

}  // namespace brv
