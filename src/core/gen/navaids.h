#pragma once
// Start-position menu, ATIS, VOR and NDB lines, the refuelling area and the
// station model macros.

#include "gen/context.h"
#include "model/scenery.h"

namespace brv {

void WriteStartMenu(const Scenery& s, const GenContext& ctx, SourceWriter& out);
void WriteAtisLines(const Scenery& s, const GenContext& ctx, SourceWriter& out);
void WriteVorLines(const Scenery& s, const GenContext& ctx, SourceWriter& out);
void WriteNdbLines(const Scenery& s, const GenContext& ctx, SourceWriter& out);
void WriteFuelArea(const Scenery& s, const GenContext& ctx, SourceWriter& out);
void WriteStationModels(const Scenery& s, const GenContext& ctx, SourceWriter& out);

}  // namespace brv
