/*
 * Turns the scenery model's start positions, ATIS, VOR and NDB stations, fuel record and station
 * visibility cells into command lines of a scenery source. Each writer appends to the SourceWriter
 * on its own and needs no call order. Objects are read by kind through Scenery counts and 1-based
 * indices. Each object's PosX/PosY is converted to latitude and longitude text, and one line is
 * built by string concatenation. Distances pass through genMetres and a Wholes converter built
 * with the object's kind and number.
 */
#include "gen/navaids.h"

#include <cmath>
#include <string>

#include "model/rows.h"
#include "text/numbers.h"
#include "units/units.h"

namespace brv {

namespace {

std::string pw(std::int64_t v) { return num::plainWhole(v); }

// Frequency cells are written with the fixed 000.00 pattern of num::format.
std::string freq(const Cell& c) { return num::format(c.toNumber(), "000.00"); }

// The position comes from the PosX and PosY cells as numbers, converted by latLon with the
// scenery.
LatLon stationPos(const Scenery& s, const Object& o) {
    return latLon(s, o.value(rows::PosX).toNumber(), o.value(rows::PosY).toNumber());
}

// Builds the label given to distance conversion. For example, prefix "VOR ", index 3 and key
// "-PORTEE" give "VOR 3 -PORTEE".
std::string what(const GenContext& ctx, const char* en, const char* fr, int i, const char* key) {
    return std::string(ctx.tr(en, fr)) + std::to_string(i) + " " + key;
}

// Range of a VOR or NDB: nautical miles.
std::int64_t navRange(const GenContext& ctx, const Wholes& whole, const Object& o, int row, const std::string& w) {
    // Converts metres to nautical miles at 0.54 per kilometre, then rounds to a whole. For
    // example, 10000 m gives 0.54 * 10000 / 1000 = 5.4 before rounding.
    return whole(0.54 * genMetres(ctx, o.distance(row), w) / 1000);
}

// A station is hidden only when its uppercased visibility cell starts with N. Empty or any other
// text counts as visible.
bool visible(const Object& o, int row) { return !upper(o.value(row)).starts_with("N"); }

}  // namespace

void WriteStartMenu(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    // No Menu block at all is written when there is no start position.
    if (s.count(Kind::Position) < 1) return;
    // The menu title is the scene record's name, shortened by utf8Prefix to 20.
    out.line(ctx.p + "Menu(         " +
             commandText(utf8Prefix(s.record(Record::Scene).value(rows::scene::Nom).toText(), 20)) + "  )");
    for (int i = 1; i <= s.count(Kind::Position); ++i) {
        Object o = s.object(Kind::Position, i);
        // A start position read with latitude and longitude but no X gets
        // its map point as the map gives it on drawing; the model is left
        // as it is.
        if (o.value(rows::position::PosX).isEmpty() && !o.cell(rows::position::Latitude, cols::latlon::Hemisphere).toText().empty()) LatLonToXY(s, o);
        // Read after the possible LatLonToXY above, so a position given only by latitude and
        // longitude still has X/Y to convert.
        const LatLon ll = stationPos(s, o);
        // Fields follow in this order: lat, lon, the scene altitude text, then Cap, Com, Nav1 with
        // Obi1, Nav2 with Obi2, and Nom.
        out.line(ctx.p + "MenuEntry(    " + ll.lat + " " + ll.lon + " " + ctx.alt + " " +
                 commandText(o.value(rows::position::Cap).toText()) + " " + freq(o.value(rows::position::Com)) + " " +
                 freq(o.value(rows::position::Nav1)) + " " + commandText(o.value(rows::position::Obi1).toText()) +
                 " " + freq(o.value(rows::position::Nav2)) + " " +
                 commandText(o.value(rows::position::Obi2).toText()) + " " +
                 commandText(o.value(rows::position::Nom).toText()) + "  )");
    }
}

void WriteAtisLines(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    for (int i = 1; i <= s.count(Kind::Atis); ++i) {
        // Two blank lines separate the group from what precedes it. They are written once, before
        // the first station, and only when one exists.
        if (i == 1) {
            out.blank();
            out.blank();
        }
        const Object& o = s.object(Kind::Atis, i);
        const LatLon ll = stationPos(s, o);
        const Wholes whole(ctx, "ATIS", "ATIS", i);
        // ATIS range is written in whole kilometres, not nautical miles as for VOR and NDB. For
        // example, 18500 m gives 18.5 before rounding.
        const std::int64_t range = whole(genMetres(ctx, o.distance(rows::atis::Portee),
                                                   what(ctx, "ATIS ", "ATIS ", i, "-PORTEE")) /
                                         1000);
        std::string runways;
        // Every runway column gives one field followed by a space, empty cells included, so the
        // field count does not depend on the data.
        for (int k = 0; k < cols::atisRunways::Count; ++k)
            runways += commandText(o.cell(rows::atis::Pistes, cols::atisRunways::First + k).toText()) + " ";
        out.line(ctx.p + "Atis( " + pw(range) + " " + ll.lat + " " + ll.lon + " " +
                 withPoint(o.value(rows::atis::Frequence)) + " " + runways + atisText(o.value(rows::atis::Texte)) +
                 " )");
    }
}

void WriteVorLines(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    for (int i = 1; i <= s.count(Kind::Vor); ++i) {
        if (i == 1) {
            out.blank();
            out.blank();
        }
        const Object& o = s.object(Kind::Vor, i);
        const LatLon ll = stationPos(s, o);
        int flags = 0;
        // flags is a sum: 1 when Dme starts with O, 2 when Tacan does. Both give 3.
        if (upper(o.value(rows::vor::Dme)).starts_with("O")) flags += 1;
        if (upper(o.value(rows::vor::Tacan)).starts_with("O")) flags += 2;
        const std::int64_t range =
            navRange(ctx, Wholes(ctx, "VOR", "VOR", i), o, rows::vor::Portee, what(ctx, "VOR ", "VOR ", i, "-PORTEE"));
        // Carries the context's magnetic variation and the scene's whole altitude. The last field
        // is always 0.
        out.line(ctx.p + "Vor( " + withPoint(o.value(rows::vor::Frequence)) + " " + pw(range) + " " + pw(flags) + " " +
                 num::pointDecimal(num::plainSingle(ctx.magVar)) + " " + commandText(o.cell(rows::vor::Nom, cols::stationName::Ident).toText()) + " " +
                 escapeName(o.cell(rows::vor::Nom, cols::stationName::Name)) + " " + ll.lat + " " + ll.lon + " " + pw(ctx.altWhole) + " " + " 0 )");
    }
}

void WriteNdbLines(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    for (int i = 1; i <= s.count(Kind::Ndb); ++i) {
        if (i == 1) {
            out.blank();
            out.blank();
        }
        const Object& o = s.object(Kind::Ndb, i);
        const LatLon ll = stationPos(s, o);
        const std::int64_t range =
            navRange(ctx, Wholes(ctx, "NDB", "NDB", i), o, rows::ndb::Portee, what(ctx, "NDB ", "NDB ", i, "-PORTEE"));
        // Same layout as the VOR line, without flags and magnetic variation.
        out.line(ctx.p + "Ndb( " + withPoint(o.value(rows::ndb::Frequence)) + " " + pw(range) + " " +
                 commandText(o.cell(rows::ndb::Nom, cols::stationName::Ident).toText()) + " " +
                 escapeName(o.cell(rows::ndb::Nom, cols::stationName::Name)) + " " + ll.lat + " " + ll.lon + " " + pw(ctx.altWhole) + " " + " )");
    }
}

void WriteFuelArea(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    // Nothing is written when the scenery has no fuel record.
    if (!s.exists(Record::Fuel)) return;
    const Object& f = s.record(Record::Fuel);
    const LatLon ll = stationPos(s, f);
    const std::string t = " " + ll.lat + " " + ll.lon + " ";
    // The Largeur of the fuel record in whole metres sets a symmetric range. For example, 50 m
    // gives the bounds -50 50 on both tests.
    const std::int64_t size = genMetresWhole(ctx, f.distance(rows::fuel::Largeur), "FUEL -LARGEUR");
    out.blank();
    out.line(ctx.tr(";       refueling zone", ";       zone de refueling"));
    // The RefPoint and both tests name :TagPoly as their target. That label ends the area right
    // after SetVar.
    out.line("Area(  5  " + t + "   10 )");
    out.line("    RefPoint( 7  :TagPoly  1 " + t + "  )");
    out.line("    IfVarRange(  :TagPoly 37E  " + pw(-size) + " " + pw(size) + "  )");
    out.line("    IfVarRange(  :TagPoly 386  " + pw(-size) + " " + pw(size) + "  )");
    out.line("    SetVar(  288  1  )");
    out.line(":TagPoly");
    out.line("EndA");
}

void WriteStationModels(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    struct Family {
        Kind kind;
        const char* name;
        const char* model;
        int visibleRow;
    };
    // ATIS stations use their own model file; VOR and NDB share one.
    static const Family kFamilies[] = {
        {Kind::Atis, "Atis ", "brnvkati.api", rows::atis::Visible},
        {Kind::Vor, "Vor ", "brnvkvor.api", rows::vor::Visible},
        {Kind::Ndb, "Ndb ", "brnvkvor.api", rows::ndb::Visible},
    };
    for (const Family& fam : kFamilies) {
        for (int i = 1; i <= s.count(fam.kind); ++i) {
            const Object& o = s.object(fam.kind, i);
            // A station hidden by the N test gets no macro, but keeps its number in the comment of
            // later stations.
            if (!visible(o, fam.visibleRow)) continue;
            const LatLon ll = stationPos(s, o);
            out.twoBlank();
            // The comment label is the family name plus the index within its kind, e.g. "Vor 2".
            out.line(std::string(";       ") + fam.name + pw(i));
            // The model path comes from ctx.programFile under API, placed at the station's
            // latitude and longitude.
            out.line("Macro(  " + ctx.programFile("API", fam.model) + "  " + ll.lat + "  " + ll.lon + "  )");
        }
    }
}

}  // namespace brv
