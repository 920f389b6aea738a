#pragma once
// The dynamic scenery section: standing programs of the dynamic objects and
// the runway traffic circuit.

#include <string>
#include <vector>

#include "gen/context.h"
#include "model/scenery.h"

namespace brv {

struct CircuitConstants {
    int groundRun = 0;    // a, metres
    int climbOut = 0;     // b, metres
    int speed = 0;        // v, metres per second
    int height = 0;       // h, feet
};
// The circuit constants of a traffic type; false when the type flies no circuit.
bool circuitConstants(const std::string& type, CircuitConstants& out);

// Writes nothing when there is neither a dynamic object nor a usable runway
// traffic record. A traffic record that cannot be written (a type without
// circuit constants, or no runway to fly round) is left out and its reason
// added to `warnings`.
void WriteDynamicScenery(const Scenery& s, const GenContext& ctx, SourceWriter& out,
                         std::vector<std::string>* warnings = nullptr);

}  // namespace brv
