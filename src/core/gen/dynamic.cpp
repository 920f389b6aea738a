/*
 * Writes the dynamic scenery section. It opens an Area15 block around the reference point, with
 * Pattern lines that name each dynamic object's program and the runway traffic, then writes one
 * standing program per object and the traffic circuit, closed by End15. WriteDynamicScenery first
 * decides whether the traffic record can be written; writeTraffic calls circuitConstants without
 * testing its result and relies on that check. Colours, heights and pattern kinds come from
 * kTypes. Every whole number written goes through Wholes, so an out-of-range value stops
 * generation with a message naming the object.
 */
#include "gen/dynamic.h"

#include <cmath>

#include "gen/runways.h"
#include "model/rows.h"
#include "text/numbers.h"
#include "units/units.h"

namespace brv {

namespace {

// pw writes a whole number in plain form, and pf prints the same value as a double. Circuit
// distances and times use pf; headings, indexes, kinds and densities use pw.
std::string pw(std::int64_t v) { return num::plainWhole(v); }
std::string pf(std::int64_t v) { return num::printDouble(static_cast<double>(v)); }

// colourLines also sets how many colour columns writeColours reads, starting at
// cols::colours::First.
struct TypeConstants {
    const char* type;
    double height;     // metres above the airport
    int colourLines;   // SetColor lines 0 .. colourLines - 1
    int patternKind;
};

// MILJET and TRUCK write no SetColor lines because their colourLines is 0.
const TypeConstants kTypes[] = {
    {"CESSNA", 1.221, 5, 3}, {"HELI", 1.221, 5, 7},  {"LEARJET", 1.186, 4, 3}, {"BIGJET", 2.637, 5, 3},
    {"MILJET", 1.582, 0, 3}, {"BOAT", 0.0, 3, 7},    {"TRUCK", 1.102, 0, 7},
};

// Types not in the table: height 0, no colour lines, pattern kind 3.
TypeConstants typeConstants(const std::string& type) {
    // Callers pass the upper-cased cell, so the match is exact. An unknown or empty type gets the
    // default row.
    for (const TypeConstants& t : kTypes)
        if (type == t.type) return t;
    return {"", 0.0, 0, 3};
}

// Any other detail text, including empty, gives 0, which is still written into the Pattern line.
int densityNumber(const std::string& detail) {
    if (detail == "SPARSE") return 1;
    if (detail == "NORMAL") return 2;
    if (detail == "DENSE") return 3;
    if (detail == "VERYDENSE") return 4;
    return 0;
}


// Line n reads colour column First + n of colourRow; e.g. a CESSNA writes SetColor 0 to 4 from
// five consecutive columns.
void writeColours(const Object& o, int colourRow, const TypeConstants& t, SourceWriter& out) {
    for (int n = 0; n < t.colourLines; ++n)
        out.line("    SetColor(   " + pw(n) + "  " + commandUpper(o.cell(colourRow, cols::colours::First + n)) + "  )");
}

// The height is added to the whole-metre altitude, not altMetres; e.g. altWhole 30 with CESSNA
// gives the value 31.221.
std::string heightText(const GenContext& ctx, const TypeConstants& t) {
    return num::pointDecimal(num::plainDouble(static_cast<double>(ctx.altWhole) + t.height));
}

struct Vec {
    std::int64_t x, y;
};
// Angles are compass headings, so x takes the sine and y the cosine. E.g. heading 90 and length
// 600 give x 600 and y 0.
Vec vec(const Wholes& whole, double angleDeg, double len) {
    const double a = angleDeg * kDegToRad;
    return {whole(len * std::sin(a)), whole(len * std::cos(a))};
}

// Why the runway traffic cannot be written; empty when it can.
std::string trafficProblem(const Scenery& s, const GenContext& ctx) {
    // The type is upper-cased, so a project value "cessna" flies as CESSNA.
    const std::string type = upper(s.record(Record::Dyn2).value(rows::dyn2::Type));
    CircuitConstants cc;
    if (!circuitConstants(type, cc)) {
        return ctx.language == Language::French
                   ? "Le trafic de piste de type '" + type +
                         "' n'a pas été écrit : seuls les types CESSNA, LEARJET, BIGJET et MILJET volent en circuit."
                   : "The runway traffic of type '" + type +
                         "' was not written: only the types CESSNA, LEARJET, BIGJET and MILJET fly circuits.";
    }
    // The circuit is laid out from runway 1's geometry, so at least one runway must exist.
    if (s.count(Kind::Piste) < 1) {
        return ctx.tr("The runway traffic was not written: it flies its circuit round runway 1, and there is no runway.",
                      "Le trafic de piste n'a pas été écrit : il vole son circuit autour de la piste 1, et il n'y a "
                      "aucune piste.");
    }
    return {};
}

void writeTraffic(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    const Object& d = s.record(Record::Dyn2);
    const std::string type = upper(d.value(rows::dyn2::Type));
    // The table gives only the colours and height here; the circuit's shape comes from cc, which
    // trafficProblem has already found for this type.
    const TypeConstants t = typeConstants(type);
    CircuitConstants cc;
    circuitConstants(type, cc);
    const double a = cc.groundRun, b = cc.climbOut, v = cc.speed, h = cc.height;

    out.blank();
    out.line(":DYN_OBJ_DYN2");
    writeColours(d, rows::dyn2::Couleur, t, out);

    // Every computed whole number of the circuit passes through this check, so an extreme runway
    // or scale stops generation instead of writing an overflowing value.
    const Wholes whole(ctx, "runway traffic", "circuit de piste");
    const double half = b / 2;
    // loop is the leg flown opposite the runway heading and sum the final leg. For CESSNA, half is
    // 1000, loop is 5200 and sum is 2600.
    const double loop = 2 * (a + b);
    const double sum = a + b;
    // c is the vertical move of the climb-out Move3D, reversed in the final descent. For CESSNA,
    // floor(2000 / 35 / 60 * 0.3048 * 500) = 145.
    const std::int64_t c = whole(b / v / 60 * 0.3048 * h);
    const RunwayGeometry g = runwayGeometry(s, ctx, 1);
    // The heading is a whole number of degrees; it is kept as a double so
    // that the turn headings below stay exact whatever a project file holds.
    const double H = std::floor(static_cast<double>(g.heading));
    // nearPoint is given 0.75 × (length/2 − thrStart), turned into map units by ctx.scale, along
    // heading H.
    const MapPos start = nearPoint(g.x, g.y, H, 0.75 * (g.length / 2 - g.thrStart) * ctx.scale);
    // Each leg vector follows the heading of the turn before it; v4 uses H − 180 and so runs back
    // against the runway.
    const Vec v1 = vec(whole, H, a), v2 = vec(whole, H, b), v3 = vec(whole, H - 90, half),
              v4 = vec(whole, H - 180, loop), v5 = vec(whole, H - 270, half), v6 = vec(whole, H - 360, sum),
              v7 = vec(whole, H, a);
    const LatLon ll = latLon(s, start.x, start.y);

    out.line("    Setpos(        " + ll.lat + "  " + ll.lon + "  " + heightText(ctx, t) + "  )");
    out.line("    Heading(       " + pw(whole(H)) + "  )");
    out.line("    Hold(          3 )");
    out.line("    AccelerateXY(  35  2.0  " + pf(v1.x) + "  " + pf(v1.y) + "  )");
    out.line("    PitchTo(       -10  -4.5  )");
    // Each move's first number is its leg length divided by speed, floored; e.g. the CESSNA
    // climb-out gives 2000 / 35 → 57.
    out.line("    Move3D(        " + pf(whole(b / v)) + "  " + pf(v2.x) + " " + pf(c) + " " + pf(v2.y) + "  )");
    out.line("    Gear(          up  )");
    out.line("    PitchTo(       0  2.5  )");
    out.line("    BankTo(        30  6  )");
    // Turn headings are not wrapped: for H = 45 the four turns read -45, -135, -225 and -315.
    out.line("    Turn(          15   " + pw(whole(H - 90)) + "  200  )");
    out.line("    BankTo(        0  -6  )");
    out.line("    MoveXY(        " + pf(whole(half / v)) + "  " + pf(v3.x) + "  " + pf(v3.y) + "  )");
    out.line("    BankTo(        30  6  )");
    out.line("    Turn(          15   " + pw(whole(H - 180)) + "  200  )");
    out.line("    BankTo(        0  -6  )");
    out.line("    MoveXY(        " + pf(whole(loop / v)) + "  " + pf(v4.x) + "  " + pf(v4.y) + "  )");
    out.line("    BankTo(        30  6  )");
    out.line("    Turn(          15   " + pw(whole(H - 270)) + "  200  )");
    out.line("    BankTo(        0  -6  )");
    out.line("    MoveXY(        " + pf(whole(half / v)) + "  " + pf(v5.x) + "  " + pf(v5.y) + "  )");
    out.line("    Gear(          down  )");
    out.line("    BankTo(        30  6  )");
    out.line("    Turn(          15   " + pw(whole(H - 360)) + "  200  )");
    out.line("    BankTo(        0  -6  )");
    out.line("    PitchTo(       -4  -4.5  )");
    // The final leg is flown at 0.8 of circuit speed; e.g. CESSNA gives 2600 / 28, which floors to
    // 92.
    out.line("    Move3D(       " + pf(whole(sum / (0.8 * v))) + "  " + pf(v6.x) + "  " + pf(-c) + "  " +
             pf(v6.y) + "  )");
    out.line("    PitchTo(       0  4  )");
    out.line("    AccelerateXY(  35  0.5  " + pf(v7.x) + "  " + pf(v7.y) + "  )");
    out.line("    Hold(          2 )");
    // Jumping back to its own label repeats the circuit.
    out.line("    Jump(          :DYN_OBJ_DYN2  )");
}

}  // namespace

// The values follow the struct's order: ground run, climb out, speed, height. The types accepted
// here are the ones named in trafficProblem's message.
bool circuitConstants(const std::string& type, CircuitConstants& out) {
    if (type == "CESSNA") out = {600, 2000, 35, 500};
    else if (type == "LEARJET") out = {900, 2500, 70, 1500};
    else if (type == "BIGJET") out = {1200, 3000, 70, 1200};
    else if (type == "MILJET") out = {900, 2000, 85, 2000};
    else return false;
    return true;
}

void WriteDynamicScenery(const Scenery& s, const GenContext& ctx, SourceWriter& out,
                         std::vector<std::string>* warnings) {
    // traffic stays true only when the record exists and trafficProblem returns an empty text. A
    // record that is left out adds its reason to warnings when a list is given.
    bool traffic = s.exists(Record::Dyn2);
    if (traffic) {
        const std::string problem = trafficProblem(s, ctx);
        if (!problem.empty()) {
            traffic = false;
            if (warnings) warnings->push_back(problem);
        }
    }
    const int n = s.count(Kind::Dyn);
    // Nothing at all, header included, is written without a dynamic object or usable traffic.
    if (n == 0 && !traffic) return;

    const std::string rule = ";" + std::string(69, '-') + " ";
    out.blank();
    out.blank();
    out.line(rule);
    out.line(ctx.tr(";  Dynamic scenery", ";  Scene dynamique"));
    out.line(rule);
    out.blank();

    const ReferenceValues& ref = s.reference;
    // The reference point becomes signed decimal degrees; any longitude hemisphere other than "E"
    // is negative. E.g. 45° 30' N gives 45.5, so the area runs from 45.55 to 45.45.
    double lat = static_cast<double>(ref.latDegrees) + static_cast<double>(ref.latMinutes) / 60;
    if (ref.latHemisphere == "S") lat = -lat;
    double lon = static_cast<double>(ref.lonDegrees) + static_cast<double>(ref.lonMinutes) / 60;
    if (ref.lonHemisphere != "E") lon = -lon;
    auto pd = [](double x) { return num::pointDecimal(num::plainDouble(x)); };
    out.line("Area15(      " + pd(lat + 0.05) + "   " + pd(lat - 0.05) + "   " + pd(lon + 0.05) + "   " +
             pd(lon - 0.05) + "  &   )");
    // LatRef is the map origin (0, 0) in colon form.
    out.line("    LatRef(  " + LAT(s, 0, 0) + "  )");

    for (int i = 1; i <= n; ++i) {
        const Object& o = s.object(Kind::Dyn, i);
        const std::string type = upper(o.value(rows::dyn::Type));
        const TypeConstants t = typeConstants(type);
        out.line(":OBJ_" + pw(i));
        // HELI is written as FE10 without commandText; every other type goes through commandText,
        // so a ';' in it cannot end the line.
        out.line("   Pattern(   :DYN_" + pw(i) + "  " + (type == "HELI" ? std::string("FE10") : commandText(type)) + "  " +
                 pw(t.patternKind) + "  " + pw(densityNumber(upper(o.value(rows::dyn::Detail)))) + "  )");
    }
    if (traffic) {
        const Object& d = s.record(Record::Dyn2);
        out.line(":OBJ_DYN2");
        // The traffic's pattern kind is 3 whatever its type.
        out.line("   Pattern(   :DYN_OBJ_DYN2  " + commandUpper(d.value(rows::dyn2::Type)) + "  3  " +
                 pw(densityNumber(upper(d.value(rows::dyn2::Detail)))) + "  )");
    }
    out.line("   Exit");

    // Objects are walked in the same order as in the Pattern loop, so label :DYN_i belongs to the
    // Pattern line of object i.
    for (int i = 1; i <= n; ++i) {
        const Object& o = s.object(Kind::Dyn, i);
        const TypeConstants t = typeConstants(upper(o.value(rows::dyn::Type)));
        const LatLon ll = latLon(s, o.value(rows::dyn::PosX).toNumber(), o.value(rows::dyn::PosY).toNumber());
        out.blank();
        out.line(":DYN_" + pw(i));
        writeColours(o, rows::dyn::Couleur, t, out);
        out.line("    Setpos(   " + ll.lat + "  " + ll.lon + "  " + heightText(ctx, t) + "  )");
        const Wholes whole(ctx, "dynamic object", "objet dynamique", i);
        // The orientation is floored and checked; a non-number or a value beyond 2^53 stops
        // generation, naming "dynamic object i".
        out.line("    Heading(   " + pw(whole(o.value(rows::dyn::Orientation).toNumber())) + "  )");
        out.line("    Sleep");
        out.line("    Jump(      :DYN_" + pw(i) + "  )");
    }

    // The traffic program follows the object programs, inside the same area and before End15.
    if (traffic) writeTraffic(s, ctx, out);

    out.blank();
    out.line("End15 ");
    out.blank();
}

}  // namespace brv
