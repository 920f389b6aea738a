/*
 * Writes one source block per building. Each block holds an Area at the building's position, an
 * optional density test, and perspective and shadow sections with a reference point. It then makes
 * a rotated call into a Building instruction that carries the height, length, width and a type
 * mask, and ends with EndA.
 */
#include <cmath>

#include "catalogue/object_rows.h"
#include "gen/emitters.h"
#include "gen/polygons.h"
#include "text/numbers.h"

namespace brv {

namespace {

std::string pw(std::int64_t v) { return num::plainWhole(v); }
std::string sw(std::int64_t v) { return num::strDouble(static_cast<double>(v)); }

}  // namespace

void WriteBuildings(const Scenery& s, const GenContext& ctx, SourceWriter& out) {
    for (int i = 1; i <= s.count(Kind::Batiment); ++i) {
        const Object& o = s.object(Kind::Batiment, i);
        const Wholes whole(ctx, "building", "b\xC3\xA2timent", i);
        const LatLon ll = latLon(s, o.value(batrow::PosX).toNumber(), o.value(batrow::PosY).toNumber());
        const std::string pos = ll.lat + "  " + ll.lon;
        out.twoBlank();
        out.twoBlank();
        out.line(";       building " + pw(i));
        out.twoBlank();
        // The range text is capped at 10: a value below 10 writes ctx.rangeKm as it stands, and
        // any other value writes "10".
        out.line("Area(  5  " + pos + "  " + (ctx.rangeKmValue < 10 ? ctx.rangeKm : std::string("10")) + "  )");
        const int d = densityNumber(o.value(batrow::Detail));
        if (d > 0) out.line("    IfVarRange(  :  0346  " + pw(d) + "  4  )");
        out.line("    PerspectiveCall(  :P0  )");
        out.line("    ShadowCall(       :S0  )");
        out.line("    Jump(  :  )");
        const std::int64_t l = whole(o.value(batrow::Longueur).toNumber() / ctx.scale);
        const std::int64_t w = whole(o.value(batrow::Largeur).toNumber() / ctx.scale);
        // The diagonal is computed from l and w after whole, not from the raw sizes: l = 30 and w
        // = 40 give 50, which is written as V2.
        const std::int64_t diagonal =
            whole(std::sqrt(static_cast<double>(l) * static_cast<double>(l) + static_cast<double>(w) * w));
        out.line(":P0");
        out.line("    Perspective");
        out.line(":S0");
        // An altitude of 0 uses RefPoint mode 7 with no E=. Any other altitude uses mode 2, with
        // E= set to that altitude plus ctx.altWhole.
        if (o.value(batrow::Altitude).toNumber() == 0) {
            out.line("    RefPoint(  7  :S1  1  " + pos + " V1= 10000 " + " V2= " + sw(diagonal) + "  )");
        } else {
            const std::int64_t a =
                genMetresWhole(ctx, o.distance(batrow::Altitude),
                               "building " + pw(i) + " -ALTITUDE") +
                ctx.altWhole;
            out.line("    RefPoint(  2  :S1  1  " + pos + " E= " + sw(a) + " V1= 10000 " + " V2= " + sw(diagonal) +
                     "  )");
        }
        double h = whole.checked(90 + o.value(batrow::Orientation).toNumber());
        // A heading of 360 or more wraps once: orientation 300 gives 390, which is written as 30.
        if (h >= 360) h = num::wholePart(h - 360);
        out.line("    RotatedCall(  :R0  000 000 " + num::plainDouble(h) + "   )");
        out.line(":S1");
        out.line("    Return");
        out.line(":R0");
        const std::string type = o.value(batrow::Type).toText();
        std::int64_t t = 0;
        // The first five characters of the type are bits, the first being the most significant,
        // and any character other than '1' counts as 0. "10100" gives 20, and "11" gives 24.
        for (int k = 1; k <= 5 && k <= static_cast<int>(type.size()); ++k) {
            if (type[k - 1] == '1') t += std::int64_t(1) << (5 - k);
        }
        // A type starting with "11" takes the flag 01FF; any other type takes FFFF.
        const std::string flag = startsWith(type, "11") ? " 01FF" : " FFFF";
        out.line("    Building(    0  0  0  " + pw(whole(o.value(batrow::Hauteur).toNumber())) + "  " + pw(l) +
                 "  " + pw(w) + "  " + num::hex(t) + flag + "  )");
        out.line("    Return");
        out.line("EndA");
    }
}

}  // namespace brv
