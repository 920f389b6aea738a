// The sample airport drawn whole: every object kind it holds shows up in its
// colour at its own place, at the fitted scale and after zooming in and out.
//
// Several map colours share one RGB value (the 3D objects, the NDBs and the
// taxi lines are all blue, the VORs and the lines carrying 3D objects
// green), so a colour seen somewhere on the picture proves nothing about a
// kind: each kind is looked for next to its own objects, in pixels that
// change when that kind is taken out of the model.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "model/rows.h"
#include "map/renderer.h"
#include "map/view_transform.h"
#include "project/project.h"
#include "settings/settings.h"
#include "support/project_fixture.h"
#include "units/units.h"

namespace brv {
namespace {

constexpr int kWidth = 1000, kHeight = 700;

class SampleAirport : public ::testing::Test {
protected:
    void SetUp() override {
        const LoadResult loaded = test::readSampleAirport(s);
        ASSERT_TRUE(loaded.ok()) << loaded.code << " at line " << loaded.line;
        // As on opening: start positions given by latitude and longitude
        // get their map position.
        PlaceStartPositions(s);
        ResetSettings(set);
        v.setClientSize(kWidth, kHeight);
        v.GraphInit(s, set);
    }

    QImage render(const Scenery& model, RedrawStats* stats = nullptr) const {
        MapRenderer r(model, v, set);
        r.setCanvasSize(kWidth, kHeight);
        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        QPainter p(&img);
        r.GraphDraw(p);
        if (stats) *stats = r.stats();
        return img;
    }

    // The places of a kind's objects: their positions, or every point of
    // polygons and roads.
    std::vector<QPoint> places(Kind k) const {
        std::vector<QPoint> out;
        for (int n = 1; n <= s.count(k); ++n) {
            const Object& o = s.object(k, n);
            if (k == Kind::Polygone || k == Kind::Route) {
                const int maxRow = k == Kind::Polygone ? rows::polygone::Max : rows::route::Max;
                for (int i = 1; i <= static_cast<int>(o.value(maxRow).toNumber()); ++i)
                    out.push_back({v.toPixelX(o.point(i).x), v.toPixelY(o.point(i).y)});
            } else {
                out.push_back({v.toPixelX(o.value(rows::PosX).toNumber()),
                               v.toPixelY(o.value(rows::PosY).toNumber())});
            }
        }
        return out;
    }

    // Pixels within `reach` of one of the places that show one of the
    // colours and change when the kind is taken out.
    int shownNear(const QImage& full, const QImage& without, const std::vector<QPoint>& at,
                  const std::vector<QColor>& colours, int reach) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (full.pixel(x, y) == without.pixel(x, y)) continue;
                bool colour = false;
                for (const QColor& c : colours) colour = colour || full.pixel(x, y) == c.rgb();
                if (!colour) continue;
                for (const QPoint& p : at)
                    if (std::abs(p.x() - x) <= reach && std::abs(p.y() - y) <= reach) {
                        ++n;
                        break;
                    }
            }
        return n;
    }

    // Every kind with an object on the canvas shows there. At the fitted
    // scale the airport is a few pixels across and only the far-out kinds
    // (stations and runways) are looked for, each of which must be on the
    // canvas.
    void expectEveryKindShown(const char* step, bool fitted) {
        const QImage full = render(s);
        const MapColours c;
        struct Look {
            Kind kind;
            std::vector<QColor> colours;
            int reach;
        } looks[] = {
            {Kind::Piste, {c.runway}, 40},
            {Kind::Polygone, {c.polygonEdge, c.taxiLine}, 3},
            {Kind::Route, {c.road, c.river, c.line, c.line3d}, 3},
            {Kind::Batiment, {c.building}, 20},
            {Kind::Poly3d, {c.object3d}, 20},
            {Kind::Dyn, {c.dynamic}, 10},
            {Kind::Position, {c.startPosition}, 12},
            {Kind::Atis, {c.atis}, 30},
            {Kind::Vor, {c.vor}, 16},
            {Kind::Ndb, {c.ndb}, 14},
        };
        const QRect canvas(0, 0, kWidth, kHeight);
        int looked = 0;
        for (const Look& l : looks) {
            ASSERT_GT(s.count(l.kind), 0) << step;
            const bool farOut = l.kind == Kind::Piste || l.kind == Kind::Atis || l.kind == Kind::Vor || l.kind == Kind::Ndb;
            if (fitted && !farOut) continue;
            const std::vector<QPoint> at = places(l.kind);
            if (std::none_of(at.begin(), at.end(), [&](const QPoint& p) { return canvas.contains(p); })) {
                EXPECT_FALSE(fitted) << step << ": kind " << static_cast<int>(l.kind) << " off the canvas";
                continue;
            }
            ++looked;
            Scenery without = s;
            without.setTable(l.kind, {});
            const int shown = shownNear(full, render(without), at, l.colours, l.reach);
            EXPECT_GT(shown, 3) << step << ": kind " << static_cast<int>(l.kind);
        }
        EXPECT_GE(looked, fitted ? 4 : 6) << step;
        ASSERT_TRUE(s.exists(Record::Fuel));
        if (fitted) return;
        Scenery noFuel = s;
        noFuel.setExists(Record::Fuel, false);
        const Object& f = s.record(Record::Fuel);
        const QPoint fuel(v.toPixelX(f.value(rows::PosX).toNumber()), v.toPixelY(f.value(rows::PosY).toNumber()));
        const int half = static_cast<int>(s.scale * f.value(rows::fuel::Largeur).toNumber() / v.viewScale() / 2) + 2;
        EXPECT_GT(shownNear(full, render(noFuel), {fuel}, {c.fuel}, half), 3) << step;
    }

    Scenery s;
    Settings set;
    ViewTransform v;
};

TEST_F(SampleAirport, EveryKindShowsAtItsPlaceWhileZooming) {
    // The fit takes in the approach aids, which reach far beyond the
    // airport: every kind is on the canvas.
    EXPECT_GT(v.viewScale(), 2.0f);
    expectEveryKindShown("fitted", true);

    // Then with the airport filling the canvas.
    v.setViewScale(2.0f);
    RedrawStats stats;
    const QImage fitted = render(s, &stats);
    EXPECT_GT(stats.segments, 50);
    expectEveryKindShown("view scale 2", false);

    ASSERT_TRUE(v.zoomIn());
    EXPECT_FLOAT_EQ(v.viewScale(), 2.0f / 1.5f);
    const QImage zoomedIn = render(s);
    EXPECT_NE(zoomedIn, fitted);
    expectEveryKindShown("zoomed in", false);

    ASSERT_TRUE(v.zoomOut());
    ASSERT_TRUE(v.zoomOut());
    EXPECT_FLOAT_EQ(v.viewScale(), 2.0f * 1.5f);
    EXPECT_NE(render(s), fitted);
    expectEveryKindShown("zoomed out", false);

    // Back to scale 2 about the same centre: the same picture again.
    ASSERT_TRUE(v.zoomIn());
    EXPECT_EQ(render(s), fitted);

    const QString dump = qEnvironmentVariable("MAP_TEST_DUMP");
    if (!dump.isEmpty()) fitted.save(dump + QStringLiteral("/sample.png"));
}

}  // namespace
}  // namespace brv
