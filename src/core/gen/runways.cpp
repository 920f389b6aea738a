/*
 * Writes the runway parts of the source from the PISTE objects. runwayGeometry reads each runway's
 * true heading (heading minus magnetic variation), length and width in metres, displaced
 * thresholds and centre position. nearPoint and farPoint move from the centre along that heading
 * to place glide slopes, localizers, LandMe points and markers. WriteRunwayBlock writes the
 * surface Area and the RunwayData block, with lengths converted to feet by 3.2808, followed by the
 * PAPI and T-VASI macros. WriteLandMe covers runway 1 only; WriteIlsLines works on one runway per
 * call.
 */
#include "gen/runways.h"

#include <cmath>

#include "model/rows.h"
#include "text/numbers.h"
#include "units/units.h"

namespace brv {

namespace {

// PISTE rows.
using namespace rows::piste;

std::string pw(std::int64_t v) { return num::plainWhole(v); }

Wholes runwayWholes(const GenContext& ctx, int i) { return Wholes(ctx, "runway", "piste", i); }

bool isEmptyText(const Cell& c) { return c.toText().empty(); }
// Neither empty nor "0".
bool isSet(const Cell& c) {
    const std::string t = c.toText();
    return !t.empty() && t != "0";
}

// Builds the text given to genMetres with each distance, naming the runway and the row key in the
// context's language.
std::string what(const GenContext& ctx, int i, const char* key) {
    return std::string(ctx.tr("runway ", "piste ")) + std::to_string(i) + " " + key;
}

// Whole metres of a displaced threshold when the kind (c1) has one.
double thresholdOffset(const GenContext& ctx, const Object& r, int row, int i, const char* key) {
    const std::string kind = r.cell(row, cols::threshold::Kind).toText();
    // Threshold kinds 1 and 3 have a displaced threshold; kinds 2 and 3 have a stopway, read by
    // the offsets lambda in WriteRunwayBlock.
    if (kind != "1" && kind != "3") return 0;
    return std::floor(genMetres(ctx, r.distance(row, cols::threshold::Displaced), what(ctx, i, key)));
}

std::string headingText(float h) { return num::pointDecimal(num::plainSingle(h)); }

}  // namespace

// All distances come back in metres; x and y are the raw map position of the runway centre.
RunwayGeometry runwayGeometry(const Scenery& s, const GenContext& ctx, int i) {
    const Object& r = s.object(Kind::Piste, i);
    RunwayGeometry g;
    g.heading = static_cast<float>(r.value(Cap).toNumber()) - ctx.magVar;
    g.length = genMetres(ctx, r.distance(Longueur), what(ctx, i, "-LONGUEUR"));
    g.width = genMetres(ctx, r.distance(Largeur), what(ctx, i, "-LARGEUR"));
    g.thrStart = thresholdOffset(ctx, r, SeuilDebut, i, "-SEUILDEBUT");
    g.thrFar = thresholdOffset(ctx, r, SeuilFin, i, "-SEUILFIN");
    g.x = r.value(PosX).toNumber();
    g.y = r.value(PosY).toNumber();
    return g;
}

// Steps a distance d (in map units) from (x, y), opposite the heading, and floors each offset.
// Example: heading 0 and d = 100 give (x, y - 100).
MapPos nearPoint(double x, double y, double headingDeg, double d) {
    const double a = headingDeg * kDegToRad;
    return {x + std::floor(-std::sin(a) * d), y + std::floor(-std::cos(a) * d)};
}

// Subtracts the same floored offsets, so for equal d it mirrors nearPoint about the centre:
// heading 0 and d = 100 give (x, y + 100).
MapPos farPoint(double x, double y, double headingDeg, double d) {
    const double a = headingDeg * kDegToRad;
    return {x - std::floor(-std::sin(a) * d), y - std::floor(-std::cos(a) * d)};
}

// Only the first seven characters count: a '1' at position i sets bit 7 - i, and any other
// character or a shorter string leaves bits clear. Example: "1000001" gives 64 + 1 = 0x41.
int markersMask(const std::string& code) {
    int mask = 0;
    for (int i = 1; i <= 7 && i <= static_cast<int>(code.size()); ++i)
        if (code[i - 1] == '1') mask += 1 << (7 - i);
    return mask;
}

// Case-insensitive; an unknown surface gives 0.
int surfaceCode(const std::string& surface) {
    const std::string u = upper(surface);
    if (u == "BETON") return 1;
    if (u == "GOUDRON") return 2;
    if (u == "HERBE") return 3;
    return 0;
}

int approachLightCode(const std::string& kind) {
    const std::string u = upper(kind);
    if (u == "FLASH") return 1;
    if (u == "MALSF") return 2;
    if (u == "MALSR") return 3;
    if (u == "ALSF-1") return 6;
    if (u == "ALSF-2") return 7;
    if (u == "STROBES") return 8;
    if (u == "ICAOIII-1") return 9;
    if (u == "ICAOIII-2") return 10;
    return 0;
}

// A keyword counts once, whichever option column holds it, even if it is repeated. Each keyword
// clears one bit of 0xD3. Example: NODME and NOGLIDE give 0xD3 - 1 - 64 = 0x92.
int ilsFlags(const Object& runway, int ilsRow) {
    bool noDme = false, dmeLoc = false, noGlide = false, noLoc = false;
    for (int c = cols::ils::FirstOption; c <= cols::ils::Last; ++c) {
        const std::string u = upper(runway.cell(ilsRow, c));
        noDme = noDme || u == "NODME";
        dmeLoc = dmeLoc || u == "DMELOC";
        noGlide = noGlide || u == "NOGLIDE";
        noLoc = noLoc || u == "NOLOC";
    }
    int flags = 0xD3;
    if (noDme) flags -= 1;
    if (dmeLoc) flags -= 16;
    if (noGlide) flags -= 64;
    if (noLoc) flags -= 128;
    return flags;
}

// Uses runway 1 only, and writes nothing when there are no runways. Both points sit at 0.75 of the
// distance from centre to threshold, converted to map units by ctx.scale.
void WriteLandMe(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    if (s.count(Kind::Piste) < 1) return;
    const Object& r = s.object(Kind::Piste, 1);
    const Wholes whole = runwayWholes(ctx, 1);
    const RunwayGeometry g = runwayGeometry(s, ctx, 1);
    const double k = ctx.scale;
    const double dN = (g.length / 2 - g.thrStart) * 0.75 * k;
    const double dF = (g.length / 2 - g.thrFar) * 0.75 * k;
    const MapPos a = nearPoint(g.x, g.y, g.heading, dN);
    const MapPos b = farPoint(g.x, g.y, g.heading, dF);
    // Reciprocal runway number: 09 gives 27, and 27 gives 45, which wraps to 9.
    std::int64_t rid = whole(r.cell(Id, cols::runwayId::Number).toNumber() + 18);
    if (rid > 36) rid -= 36;
    const LatLon la = latLon(s, a.x, a.y);
    const LatLon lb = latLon(s, b.x, b.y);
    out.blank();
    out.line("LandMe(     " + std::string("  ") + la.lat + "  " + la.lon + "  " + ctx.alt + "  " +
             commandText(r.cell(Id, cols::runwayId::Number).toText()) + " ");
    out.line(std::string(12, ' ') + "  " + lb.lat + "  " + lb.lon + "  " + ctx.alt + "  " + pw(rid) + " ");
    out.line(std::string(14, ' ') + commandText(s.record(Record::Scene).value(rows::scene::Nom).toText()) + "  )");
}

namespace {

struct EndRows {
    int vasi, seuil, signal;
    // Appended to every VASI label, so the start and far ends write distinct keys.
    const char* suffix;  // "N" start end, "F" far end
    const char* seuilKey;
};

// Labels are padded to 18 columns before the value. A set bar count writes the VASI lines with
// bars minus one. Otherwise, a flash-approach text starting with "O" writes only ThrLights 05.
void writeVasiLines(const GenContext& ctx, const Object& r, const RunwayGeometry& g, int i,
                    const EndRows& e, SourceWriter& out) {
    const Wholes whole = runwayWholes(ctx, i);
    const std::string sfx = e.suffix;
    auto label = [&](const char* name) {
        std::string l = "      ";
        l += name;
        l += sfx;
        l.resize(18, ' ');
        return l;
    };
    if (isSet(r.cell(e.vasi, cols::vasi::Bars))) {
        const std::int64_t bars = whole(r.cell(e.vasi, cols::vasi::Bars).toNumber() - 1);
        out.line(label("ThrLights") + "04");
        out.line(label("VasiBars") + pw(bars));
        out.line(label("VasiSlope") + withPoint(r.cell(e.vasi, cols::vasi::Angle)));
        // Example: a length of 1850 gives 2 * 185 = 370.
        out.line(label("VasiSpace") + pw(whole(2 * std::floor(g.length / 10))));
        double eff = g.length;
        const std::string kind = r.cell(e.seuil, cols::threshold::Kind).toText();
        if (kind == "1" || kind == "3")
            eff = g.length - 2 * genMetres(ctx, r.distance(e.seuil, cols::threshold::Displaced), what(ctx, i, e.seuilKey));
        // In feet, from the length left after removing the displaced threshold twice. Example:
        // 2000 m with one bar gives whole(2854.296). Bar values other than 1 or 2 write no
        // VasiDist.
        if (bars == 1) out.line(label("VasiDist") + pw(whole(eff * 3.2808 / 2 * 0.87)));
        else if (bars == 2) out.line(label("VasiDist") + pw(whole(eff * 3.2808 / 2 * 0.84)));
        // Example: a width of 30 m gives whole(59.0544) feet.
        out.line(label("VasiSide") + pw(whole(g.width * 3.2808 / 2 * 1.2)));
    } else if (upper(r.cell(e.signal, cols::approach::Flash)).starts_with("O")) {
        out.line(label("ThrLights") + "05");
    }
}

// Nothing is written when the kind is empty or the angle is "0". Example: a length of 2000 with q
// = 300 (PAPI) gives along = 700, and a width of 45 gives side = -22.
void writeLightMacro(const GenContext& ctx, const Object& r, int i, const RunwayGeometry& g, const LatLon& c, int row,
                     const char* file, float heading, int q, SourceWriter& out) {
    if (isEmptyText(r.cell(row, cols::glideLights::Kind)) || r.cell(row, cols::glideLights::Angle).toText() == "0") return;
    const Wholes whole = runwayWholes(ctx, i);
    const double lw = std::floor(g.length);
    const double ww = std::floor(g.width);
    const std::int64_t along = whole(lw / 2 - q);
    const std::int64_t side = whole(-std::floor(ww / 2));
    out.line("    Macro( " + ctx.programFile("api", file) + " " + c.lat + " " + c.lon + " " + "null " + "null " +
             headingText(heading) + " " + pw(along) + " " + pw(side) + " " + commandText(r.cell(row, cols::glideLights::Kind).toText()) + " " +
             withPoint(r.cell(row, cols::glideLights::Angle)) + " " + "null " + ctx.alt + " " + ")");
}

}  // namespace

// Two Areas share the runway centre. The first lays a flat 3000 by 3000 surface at the scene
// altitude. The second holds the RunwayData block behind LayerCall :rwy, then the light macros and
// the closing Return.
void WriteRunwayBlock(const Scenery& s, const GenContext& ctx, SourceWriter& out, int i) {
    const Object& r = s.object(Kind::Piste, i);
    const Wholes whole = runwayWholes(ctx, i);
    const RunwayGeometry g = runwayGeometry(s, ctx, i);
    const LatLon c = latLon(s, g.x, g.y);

    out.blank();
    out.blank();
    out.blank();
    out.line(std::string(ctx.tr("; runway  ", "; piste  ")) + pw(i));
    out.blank();

    const std::string area = "Area( b  " + c.lat + "  " + c.lon + "  " + "30" + " )";
    out.blank();
    out.line(area);
    out.line("    RefPoint(     7  :  1  " + c.lat + "  " + c.lon + " )");
    out.line("    SurfaceType(  0  3000 3000 " + ctx.alt + " )");
    out.line("EndA");

    out.blank();
    out.line(area);
    out.line("    LayerCall( :rwy  24 )");
    out.line("    Jump( : )");
    out.line(":rwy");

    out.line("    RunwayData(   " + c.lat + " " + c.lon + " ");
    out.line("      Alt        " + ctx.altm);
    out.line("      Heading     " + headingText(g.heading));
    // Metres to feet: 2000 m gives whole(6561.6).
    out.line("      Length      " + pw(whole(3.2808 * g.length)));
    out.line("      Width       " + pw(whole(3.2808 * g.width)));
    out.line("      Markers     " + num::hex(markersMask(r.cell(Type, cols::runwayType::Markings).toText())));
    out.line("      Id          " + num::format(r.cell(Id, cols::runwayId::Number).toNumber(), "00") + commandText(r.cell(Id, cols::runwayId::Letter).toText()));
    out.line("      Surface     " + pw(surfaceCode(r.value(Surface).toText())));
    const std::string lights = r.cell(Type, cols::runwayType::Lights).toText();
    // A lights value of "2" is written as "3"; any other value is written as it stands.
    out.line("      Lights      " + (lights == "2" ? std::string("3") : commandText(lights)));

    writeVasiLines(ctx, r, g, i, {VasiDebut, SeuilDebut, SignalDebut, "N", "-SEUILDEBUT"}, out);
    writeVasiLines(ctx, r, g, i, {VasiFin, SeuilFin, SignalFin, "F", "-SEUILFIN"}, out);

    const int aprN = approachLightCode(r.cell(SignalDebut, cols::approach::System).toText());
    if (aprN != 0) out.line("      AprLN       " + pw(aprN));
    if (isSet(r.cell(SignalDebut, cols::approach::Strobes))) out.line("      StrobesN    " + commandText(r.cell(SignalDebut, cols::approach::Strobes).toText()));
    const int aprF = approachLightCode(r.cell(SignalFin, cols::approach::System).toText());
    if (aprF != 0) out.line("      AprLF       " + pw(aprF));
    if (isSet(r.cell(SignalFin, cols::approach::Strobes))) out.line("      StrobesF    " + commandText(r.cell(SignalFin, cols::approach::Strobes).toText()));

    // Displaced threshold and stopway lengths are written in feet, each line only for the
    // threshold kinds that have that part.
    auto offsets = [&](int row, const char* thrLabel, const char* extLabel, const char* key) {
        const std::string kind = r.cell(row, cols::threshold::Kind).toText();
        if (kind == "1" || kind == "3")
            out.line(thrLabel + pw(whole(3.2808 * genMetres(ctx, r.distance(row, cols::threshold::Displaced), what(ctx, i, key)))));
        if (kind == "2" || kind == "3")
            out.line(extLabel + pw(whole(3.2808 * genMetres(ctx, r.distance(row, cols::threshold::Stopway), what(ctx, i, key)))));
    };
    offsets(SeuilDebut, "      ThrOffN     ", "      ExtN        ", "-SEUILDEBUT");
    offsets(SeuilFin, "      ThrOffF     ", "      ExtF        ", "-SEUILFIN");
    // Closes RunwayData; the PAPI and T-VASI macros below must come after this and before Return.
    out.line("      )");

    writeLightMacro(ctx, r, i, g, c, PapiDebut, "papi02.api", g.heading, 300, out);
    // The far end's lights face the other way, so the heading is turned by 180.
    writeLightMacro(ctx, r, i, g, c, PapiFin, "papi02.api", g.heading + 180.0f, 300, out);
    writeLightMacro(ctx, r, i, g, c, TvasiDebut, "tvasi.api", g.heading, 280, out);
    writeLightMacro(ctx, r, i, g, c, TvasiFin, "tvasi.api", g.heading + 180.0f, 280, out);

    out.line("    Return");
    out.line("EndA");
}

void WriteRunwayBlocks(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    for (int i = 1; i <= s.count(Kind::Piste); ++i) WriteRunwayBlock(s, ctx, out, i);
}

namespace {

// The range in metres is turned into nautical miles and rounded: 18000 m gives whole(9.72). A
// result of zero becomes 10. The localizer and glide positions are both written at the whole scene
// altitude.
void writeIlsLine(const Scenery& s, const GenContext& ctx, const Object& r, int i, int ilsRow, int rangeRow,
                  const char* rangeKey, float heading, const MapPos& glide, const MapPos& loc, SourceWriter& out) {
    const double metres = genMetres(ctx, r.distance(rangeRow), what(ctx, i, rangeKey));
    const Wholes whole = runwayWholes(ctx, i);
    std::int64_t range = whole(0.54 * metres / 1000);
    if (range == 0) range = 10;
    const LatLon z = latLon(s, loc.x, loc.y);
    const LatLon gl = latLon(s, glide.x, glide.y);
    const std::string altWhole = pw(ctx.altWhole);
    out.line(ctx.p + "Ils( " + withPoint(r.cell(ilsRow, cols::ils::Frequency)) + " " + pw(range) + " " + num::hex(ilsFlags(r, ilsRow)) +
             " " + "000 " + commandText(r.cell(ilsRow, cols::ils::Ident).toText()) + " " + escapeName(r.cell(ilsRow, cols::ils::Name)) + " " + z.lat + " " +
             z.lon + " " + altWhole + " " + headingText(heading) + " " + gl.lat + " " + gl.lon + " " + altWhole +
             " " + withPoint(r.cell(ilsRow, cols::ils::Glide)) + "  )");
}

}  // namespace

// The comment header is written when either frequency has any text, even "0". Only frequencies
// that are neither empty nor "0" then produce Ils lines. The start-end glide sits at 0.75 toward
// the start, and its localizer at 0.95 beyond the far end; the far end mirrors this with the
// heading turned by 180.
void WriteIlsLines(const Scenery& s, const GenContext& ctx, SourceWriter& out, int i) {
    const Object& r = s.object(Kind::Piste, i);
    if (i == 1) out.blank();
    if (!isEmptyText(r.cell(IlsDebut, cols::ils::Frequency)) || !isEmptyText(r.cell(IlsFin, cols::ils::Frequency))) {
        out.blank();
        out.line("; ILS rwy " + pw(i));
    }
    // A frequency of "0" means no ILS at that end.
    const bool start = isSet(r.cell(IlsDebut, cols::ils::Frequency));
    const bool far = isSet(r.cell(IlsFin, cols::ils::Frequency));
    if (!start && !far) return;

    const RunwayGeometry g = runwayGeometry(s, ctx, i);
    const double k = ctx.scale;
    if (start) {
        const MapPos glide = nearPoint(g.x, g.y, g.heading, (g.length / 2 - g.thrStart) * 0.75 * k);
        const MapPos loc = farPoint(g.x, g.y, g.heading, (g.length / 2 - g.thrFar) * 0.95 * k);
        writeIlsLine(s, ctx, r, i, IlsDebut, IlsDebutRange, "-ILSDEBUTRANGE", g.heading, glide, loc, out);
    }
    if (far) {
        const MapPos glide = farPoint(g.x, g.y, g.heading, (g.length / 2 - g.thrFar) * 0.75 * k);
        const MapPos loc = nearPoint(g.x, g.y, g.heading, (g.length / 2 - g.thrStart) * 0.95 * k);
        writeIlsLine(s, ctx, r, i, IlsFin, IlsFinRange, "-ILSFINRANGE", g.heading + 180.0f, glide, loc, out);
    }
}

// Two blank lines come before the first runway's markers even when no runway has any. Runways
// without a set marker row are skipped before their geometry is read.
void WriteMarkerLines(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    struct MarkerRow {
        int row;
        const char* key;
        const char* command;
        bool farEnd;
    };
    static const MarkerRow kRows[] = {
        {ImDebut, "-IMDEBUT", "Im( ", false}, {MmDebut, "-MMDEBUT", "Mm( ", false},
        {OmDebut, "-OMDEBUT", "Om( ", false}, {ImFin, "-IMFIN", "Im( ", true},
        {MmFin, "-MMFIN", "Mm( ", true},       {OmFin, "-OMFIN", "Om( ", true},
    };
    const double k = ctx.scale;
    for (int i = 1; i <= s.count(Kind::Piste); ++i) {
        if (i == 1) {
            out.blank();
            out.blank();
        }
        const Object& r = s.object(Kind::Piste, i);
        bool any = false;
        for (const MarkerRow& m : kRows) any = any || isSet(r.value(m.row));
        if (!any) continue;
        const RunwayGeometry g = runwayGeometry(s, ctx, i);
        for (const MarkerRow& m : kRows) {
            if (!isSet(r.value(m.row))) continue;
            const double dist = genMetres(ctx, r.distance(m.row), what(ctx, i, m.key));
            // The marker distance counts outward from the threshold: a 2000 m runway with no
            // displacement and a 300 m marker puts it 1300 m, times ctx.scale, from the centre.
            const MapPos p = m.farEnd ? farPoint(g.x, g.y, g.heading, (dist + g.length / 2 - g.thrFar) * k)
                                      : nearPoint(g.x, g.y, g.heading, (dist + g.length / 2 - g.thrStart) * k);
            const LatLon ll = latLon(s, p.x, p.y);
            out.line(std::string(m.command) + ll.lat + " " + ll.lon + " " + pw(ctx.altWhole) + " )");
        }
    }
}

}  // namespace brv
