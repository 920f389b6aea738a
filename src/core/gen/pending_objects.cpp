// Placeholders for the scenery-object emitters until their own files exist;
// they write nothing.

#include "gen/emitters.h"

namespace brv {

void WritePolygonBlock(const Scenery&, const GenContext&, SourceWriter&, int) {}
void WriteLines(const Scenery&, const GenContext&, SourceWriter&) {}
void WriteColouredRoads(const Scenery&, const GenContext&, SourceWriter&) {}
void WriteTexturedRoads(const Scenery&, const GenContext&, SourceWriter&) {}
void WriteObjectLines(const Scenery&, const GenContext&, SourceWriter&) {}
void WriteBuildings(const Scenery&, const GenContext&, SourceWriter&) {}
void WriteShapeObjects(const Scenery&, const GenContext&, SourceWriter&) {}
void WriteMacroObjects(const Scenery&, const GenContext&, SourceWriter&) {}

}  // namespace brv
