#pragma once
// Emitters of the scenery objects (polygons, roads and lines, buildings,
// 3D objects). GenerateSource calls each at its place in the source file;
// each reads the model and the generation context and appends to the sink.
// They may raise GenerationError (gen/context.h) for an unknown distance
// unit.

#include "gen/context.h"
#include "model/scenery.h"

namespace brv {

// The block of polygon i (1-based); nothing when polygon i is the top of a
// mountain. Called for i = 1 to the polygon count.
void WritePolygonBlock(const Scenery& s, const GenContext& ctx, SourceWriter& out, int i);

// Roads and lines, called in this order; each walks every ROUTE object.
void WriteLines(const Scenery& s, const GenContext& ctx, SourceWriter& out);
void WriteColouredRoads(const Scenery& s, const GenContext& ctx, SourceWriter& out);
void WriteTexturedRoads(const Scenery& s, const GenContext& ctx, SourceWriter& out);
void WriteObjectLines(const Scenery& s, const GenContext& ctx, SourceWriter& out);

// Buildings, then the 3D objects drawn from built-in shapes (-TAILLE 0).
void WriteBuildings(const Scenery& s, const GenContext& ctx, SourceWriter& out);
void WriteShapeObjects(const Scenery& s, const GenContext& ctx, SourceWriter& out);

// The 3D objects drawn by macro files (-TAILLE not 0).
void WriteMacroObjects(const Scenery& s, const GenContext& ctx, SourceWriter& out);

}  // namespace brv
