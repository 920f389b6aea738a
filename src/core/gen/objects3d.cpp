/*
 * Writes the scenery's Poly3d objects in two passes over the same list. Objects whose Taille is
 * zero become shape areas drawn by WriteShape; objects with a non-zero Taille become one Macro
 * line each. Keys not starting with @ are catalogue macros, whose file, scale factor, heading
 * shift and door fields are chosen by key. Keys starting with @ name a user macro file by path.
 * Both passes place objects at latLon of PosX/PosY and convert lengths through genMetresWhole and
 * Wholes labelled with the object number.
 */
#include "gen/objects3d.h"

#include <cmath>
#include <initializer_list>

#include "catalogue/object_rows.h"
#include "gen/emitters.h"
#include "gen/polygons.h"
#include "gen/shapes.h"
#include "model/rows.h"
#include "text/numbers.h"

namespace brv {

namespace {

std::string pw(std::int64_t v) { return num::plainWhole(v); }
std::string sw(std::int64_t v) { return num::strDouble(static_cast<double>(v)); }

// Exact, case-sensitive match. Callers pass keys already uppercased.
bool isOneOf(const std::string& k, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (k == key) return true;
    }
    return false;
}

// The radius text of a range: its whole kilometres in Str form above 6, else " 6".
std::string radiusText(std::int64_t metres) {
    // Floors the kilometres, then compares. 6999 m gives 6 and so the fixed " 6"; 7000 m gives 7,
    // written by strDouble; negative ranges also give " 6".
    const std::int64_t km = static_cast<std::int64_t>(std::floor(static_cast<double>(metres) / 1000));
    return km > 6 ? sw(km) : std::string(" 6");
}

// Gives the table text for a runway number. The number must be whole. 19..36 fold onto 1..18, so
// 27 shares the entry of 9. Anything else gives empty text.
const char* runwayText(double n) {
    static const char* const kTexts[18] = {
        "471C  C71C 190 10",  "4E38  CE38 200 20",  "5555  D555 210 30",  "5C71  DC71 220 40",
        "638E  E38E 230 50",  "6AAA  EAAA 240 60",  "71C6  F1C6 250 70",  "78E3  F8E3 260 80",
        "7FFF  FFFF 270 90",  "71C  871C 100 280",  "E38  8E38 110 290",  "1555  9555 120 300",
        "1C71  9C71 130 310", "238E  A38E 140 320", "2AAA  AAAA 150 330", "31C6  B1C6 160 340",
        "38E3  B8E3 170 350", "3FFF  BFFF 180 360"};
    if (n != std::floor(n)) return "";
    if (n >= 19 && n <= 36) n -= 18;
    if (n < 1 || n > 18) return "";
    return kTexts[static_cast<int>(n) - 1];
}

}  // namespace

// Keys are compared uppercased, so &arbre1 and &ARBRE1 get the same factor. Tests run in order and
// the first match wins. For example, &CAR2 reaches only the final prefix test and gives 0.06.
float MacroObjectScaleFactor(const std::string& key) {
    const std::string k = upperAscii(key);
    if (k == "&CHEMINEE1") return 1.0f / 2;
    if (isOneOf(k, {"&CHATEAU2", "&CHATEAU3", "&TOURTLCM", "&GRUE1", "&HANGAR1", "&HANGAR2", "&HANGAR3",
                    "&HANGAR4", "&HANGAR5", "&HANGAR6", "&PYLONE3", "&TRANSFO1", "&POMPES1", "&TRIBUNE1",
                    "&TRIBUNE2", "&TRIBUNE3", "&SHIP2", "&SHIP4"}))
        return 1.0f / 10;
    if (isOneOf(k, {"&VILLA1", "&VILLA2"})) return 1.0f / 5;
    if (isOneOf(k, {"&PYLONE4", "&PYLONE5", "&ARBRE3", "&MOULIN1", "&PHARE1", "&T"}) || startsWith(k, "&PLOT"))
        return 0.25f;
    if (isOneOf(k, {"&LAMPAD1", "&LAMPAD2", "&ANTEN1", "&ANTEN2"})) return 0.4f;
    if (k == "&ARBRE1") return 0.23f;
    if (k == "&ARBRE2") return 0.45f;
    if (k == "&ARBRE5") return 0.35f;
    if (startsWith(k, "&FLAG") || isOneOf(k, {"&WINDSAIL", "&WINDSAI2"})) return 0.02f;
    if (startsWith(k, "&ILSGLI")) return 0.1f;
    if (startsWith(k, "&ILSLOC") || startsWith(k, "&TENNIS") ||
        isOneOf(k, {"&RADAR2", "&RADAR3", "&AULNE", "&BOULEAU", "&CHARME", "&CHENE", "&CYPRES", "&HETRE", "&PALM",
                    "&PEUPLIER", "&PLATANE", "&SAPIN", "&TILLEUL"}))
        return 0.2f;
    if (isOneOf(k, {"&VOR1", "&VOR2", "&CATS", "&RWYSIGN", "&RWYS", "&RAMP", "&RAMPR", "&RAMPL"})) return 0.5f;
    if (k == "&HELICO") return 2.0f;
    if (k == "&TRANSALL") return 0.082f;
    if (k == "&TANK1") return 0.15f;
    if (startsWith(k, "&CAR")) return 0.06f;
    return 1.0f;
}

void WriteShapeObjects(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    for (int i = 1; i <= s.count(Kind::Poly3d); ++i) {
        const Object& o = s.object(Kind::Poly3d, i);
        // Only objects with Taille 0 are shapes here. The others are written by WriteMacroObjects.
        if (o.value(p3drow::Taille).toNumber() != 0) continue;
        const std::string key = upper(o.cell(p3drow::Type, cols::objectType::Name));
        const std::string what = "3D object " + pw(i);
        const Wholes whole(ctx, "3D object", "objet 3D", i);
        const LatLon ll = latLon(s, o.value(p3drow::PosX).toNumber(), o.value(p3drow::PosY).toNumber());

        out.twoBlank();
        out.twoBlank();
        out.line(";       poly3d " + pw(i));
        out.twoBlank();
        // The area uses the context's common range text, not the object's Range. The object Range
        // goes into V1 below.
        out.line("Area(  b  " + ll.lat + " " + ll.lon + "  " + ctx.rangeKm + "   )");
        const int d = densityNumber(o.value(p3drow::Detail));
        // A Detail of SPARSE..VERYDENSE gives 1..4 and adds a density test. Other text adds none.
        if (d > 0) out.line("    IfVarRange(  :  0346  " + pw(d) + "  4  )");
        out.line("    PerspectiveCall(  :P0  )");
        out.line("    ShadowCall(  :S0  )");
        out.line("    Jump(  :  )");

        // a and b are half the length and width in scaled units. For example, Longueur 25 at
        // ctx.scale 1 gives 12.5, rounded half away to 13, then checked by Wholes.
        const double a = whole.checked(num::roundHalfAway(o.value(p3drow::Longueur).toNumber() / ctx.scale / 2));
        const double b = whole.checked(num::roundHalfAway(o.value(p3drow::Largeur).toNumber() / ctx.scale / 2));
        // The first height uses its own cell and unit. The second is rebuilt as a Cell of its
        // number, with the second cell's unit passed separately.
        const double h1 = num::roundHalfAway(static_cast<double>(
            genMetresWhole(ctx, o.distance(p3drow::Hauteur, cols::heights::First), what + " -HAUTEUR")));
        const double h2 = num::roundHalfAway(static_cast<double>(genMetresWhole(
            ctx, Cell(o.distance(p3drow::Hauteur, cols::heights::Second).value.toNumber()),
            o.distance(p3drow::Hauteur, cols::heights::Second).unit, what + " -HAUTEUR")));
        const std::string c1 = commandUpper(o.cell(p3drow::Couleur, cols::partColours::First));
        const std::string c2 = commandUpper(o.cell(p3drow::Couleur, cols::partColours::Second));
        const std::string c3 = commandUpper(o.cell(p3drow::Couleur, cols::partColours::Third));

        out.twoBlank();
        out.line(":P0");
        out.line("    Perspective");
        out.line(":S0");
        // Shapes that shapeInDecimetres reports get a 0.1 reference scale.
        const std::string scale = shapeInDecimetres(key) ? "0.1" : "1";
        const std::string v = "  V1= " + pw(genMetresWhole(ctx, o.distance(p3drow::Range),
                                                          what + " -RANGE"));
        // Altitude 0 uses RefPoint mode 7 with no elevation. Otherwise mode 2 sets E to the
        // converted altitude plus the scene's whole altitude, e.g. 15 m over a scene at 120 gives
        // E= 135.
        if (o.value(p3drow::Altitude).toNumber() == 0) {
            out.line("    RefPoint(  7  :S1  " + scale + "  " + ll.lat + "  " + ll.lon + v + "  V2= 250  )");
        } else {
            const std::int64_t e = genMetresWhole(ctx, o.distance(p3drow::Altitude),
                                                  what + " -ALTITUDE") +
                                   ctx.altWhole;
            out.line("    RefPoint(  2  :S1  " + scale + "  " + ll.lat + "  " + ll.lon + v + "  E= " + sw(e) +
                     "  V2= 250  )");
        }
        // TOURCT1 is drawn six times at 60-degree steps and ignores Orientation.
        if (key == "TOURCT1") {
            for (const char* angle : {"000", "060", "120", "180", "240", "300"}) {
                out.line(std::string("    RotatedCall( :R0  000 000 ") + angle + "  )");
            }
        } else {
            // Heading is Orientation plus 90, wrapped by 360 once. 300 gives 390 and then 30; 700
            // gives 790 and then 430.
            double h = whole.checked(90 + o.value(p3drow::Orientation).toNumber());
            if (h >= 360) h = num::wholePart(h - 360);
            out.line("    RotatedCall(  :R0  000 000 " + num::plainDouble(h) + "  )");
        }
        out.line(":S1");
        out.line("    Return");
        out.line(":R0");
        // The shape is drawn under :R0 from the half sizes, both heights and three colours.
        WriteShape(out, key, a, b, h1, h2, c1, c2, c3);
        out.line("    Return");
        out.line("EndA");
    }
}

void WriteMacroObjects(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    for (int i = 1; i <= s.count(Kind::Poly3d); ++i) {
        const Object& o = s.object(Kind::Poly3d, i);
        const double taille = o.value(p3drow::Taille).toNumber();
        // This is the complement of WriteShapeObjects: only non-zero Taille is handled here.
        if (taille == 0) continue;
        const Wholes whole(ctx, "3D object", "objet 3D", i);
        // The result is discarded; the call runs Taille through the Wholes check.
        whole.checked(taille);
        const std::string original = o.cell(p3drow::Type, cols::objectType::Name).toText();
        const std::string k = upperAscii(original);
        const std::string what = "3D object " + pw(i);
        // Any key not starting with @, including one without &, is treated as a catalogue macro.
        const bool catalogueMacro = !startsWith(k, "@");

        out.twoBlank();
        out.line(";       poly3d  " + pw(i));

        std::string file;
        float scale = static_cast<float>(taille);
        if (catalogueMacro) {
            // The leading character is dropped. All &CHEMINE... keys map to CHEMINE plus their
            // last character, so &CHEMINEE1 becomes CHEMINE1.API. An empty key stays empty.
            const std::string name = startsWith(k, "&CHEMINE") ? "CHEMINE" + k.substr(k.size() - 1)
                                                               : (k.empty() ? k : k.substr(1));
            file = ctx.programFile("API", name + ".API");
            // The catalogue scale is Taille times the key's factor. For example, Taille 2 for
            // &VILLA1 gives 0.4. User macros keep Taille as their scale.
            scale = static_cast<float>(taille) * MacroObjectScaleFactor(k);
        } else {
            // A user macro keeps the spelling of its path: the host's file
            // names may depend on case.
            file = original.substr(1);
        }
        file = commandText(file);

        // Whole-degree heading from Orientation. Some catalogue models then get a fixed shift that
        // keeps the result within 0..359 for inputs in that range.
        std::int64_t h = whole(o.value(p3drow::Orientation).toNumber());
        if (catalogueMacro) {
            if (isOneOf(k, {"&TRANSALL", "&BRIDGE0", "&BRIDGE1", "&BRIDGE2", "&BRIDGE3", "&ILSGLI1"})) {
                // Shifts by -90: 30 becomes 300 and 120 becomes 30.
                h = (h < 90 ? h + 360 : h) - 90;
            } else if (isOneOf(k, {"&ILSGLI2", "&ILSGLI3"})) {
                // Shifts by +90: 300 becomes 30 and 100 becomes 190.
                h = (h < 270 ? h : h - 360) + 90;
            } else if (startsWith(k, "&CAR")) {
                // Shifts by 180: 90 becomes 270 and 200 becomes 20.
                h = (h > 180 ? h : h + 360) - 180;
            }
        }

        std::string p[4];
        for (int c = 0; c < 4; ++c) {
            const Cell& cell = o.cell(p3drow::Couleur, cols::partColours::First + c);
            // Empty colour cells are written as 00, so every Macro line has four part fields.
            p[c] = cell.toText().empty() ? "00" : commandUpper(cell);
        }
        // A &COLLINE object with no first colour gets needle.r8 as its first part field.
        if (startsWith(k, "&COLLINE") && o.cell(p3drow::Couleur, cols::partColours::First).toText().empty()) p[0] = "needle.r8";
        // door gives 1 when the given colour column holds O in any case, else 0. Hangars use it in
        // place of one part field, chosen by key.
        auto door = [&o](int col) { return upper(o.cell(p3drow::Couleur, col)) == "O" ? "1" : "0"; };
        if (catalogueMacro) {
            if (isOneOf(k, {"&HANGAR1", "&HANGAR2", "&HANGAR4", "&HANGAR5", "&HANGAR6"})) p[3] = door(4);
            else if (k == "&HANGAR3") p[2] = door(3);
            else if (isOneOf(k, {"&HANGAR7", "&HANGAR8", "&HANGAR10", "&HANGAR20"})) p[0] = door(1);
        }

        std::string altitude;
        // For these keys with Altitude 0, a non-zero number in the first part field is taken as
        // the altitude; otherwise the scene's altitude text is used.
        const bool ownHeight = isOneOf(k, {"&PYLONE1", "&PYLONE3", "&ANTEN1", "&ANTEN2", "&ANTEN3", "&RADAR1"});
        if (ownHeight && o.value(p3drow::Altitude).toNumber() == 0) {
            const bool p1Height = num::isNumeric(p[0]) && num::val(p[0]) != 0;
            altitude = p1Height ? p[0] : ctx.alt;
        } else {
            altitude = pw(genMetresWhole(ctx, o.distance(p3drow::Altitude),
                                         what + " -ALTITUDE") +
                          ctx.altWhole);
        }
        // An altitude equal to the scene's whole altitude is written as 0. For example, Altitude 0
        // m over a scene at 120 gives 120, then 0.
        if (num::val(altitude) == static_cast<double>(ctx.altWhole)) altitude = "0";

        const LatLon ll = latLon(s, o.value(p3drow::PosX).toNumber(), o.value(p3drow::PosY).toNumber());
        std::string season;
        // Tree keys get a season field: 0 when the latitude text is negative, else 1.
        if (isOneOf(k, {"&AULNE", "&BOULEAU", "&CHARME", "&CHENE", "&CYPRES", "&HETRE", "&PEUPLIER", "&PLATANE",
                        "&SAPIN", "&TILLEUL"}))
            season = startsWith(ll.lat, "-") ? "0" : "1";
        // Only &T gets runway text, read from the second colour cell as a runway number.
        const std::string runway = k == "&T" ? runwayText(o.cell(p3drow::Couleur, cols::partColours::Second).toNumber()) : "";

        const Object& general = s.record(Record::General);
        // The radius defaults to " 30". A general Range other than 30 replaces it, and an object
        // Range other than 20 replaces that again. Both tests use the raw cell numbers, before
        // unit conversion.
        std::string radius = " 30";
        if (general.value(rows::general::Range).toNumber() != 30) {
            radius = radiusText(genMetresWhole(ctx, general.distance(rows::general::Range), "GENERAL -RANGE"));
        }
        const std::int64_t range =
            genMetresWhole(ctx, o.distance(p3drow::Range), what + " -RANGE");
        if (o.value(p3drow::Range).toNumber() != 20) radius = radiusText(range);

        // V2 is 250 per unit of Taille: Taille 2 gives 500.
        const std::string v2 = " V2= " + pw(whole(taille * 250));
        const int d = densityNumber(o.value(p3drow::Detail));
        out.line("Macro(  " + file + "  " + ll.lat + "  " + ll.lon + "  " + radius + "  " + num::plainSingle(scale) +
                 "  " + pw(h) + "  " + p[0] + "  " + p[1] + "  " + p[2] + "  " + p[3] + "  " + pw(range) + "  " +
                 altitude + "  " + pw(d) + "  " + v2 + "  " + season + "  " + runway + "  )");
    }
}

}  // namespace brv
