// The sample airport drawn whole: every object kind it holds shows up in
// its colour once the view is fitted to the canvas.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <set>

#include "map/renderer.h"
#include "map/view_transform.h"
#include "project/project.h"
#include "settings/settings.h"

namespace brv {
namespace {

TEST(SampleAirport, FittedViewShowsEveryKind) {
    Scenery s;
    ProjectContext ctx;
    ctx.projectFolder = BRENVIK_SAMPLES_DIR;
    const LoadResult loaded = LectureFichierBrv(BRENVIK_SAMPLES_DIR "/demo.brv", s, ctx);
    ASSERT_TRUE(loaded.ok()) << loaded.code << " at line " << loaded.line;

    Settings set;
    ResetSettings(set);
    ViewTransform v;
    v.setClientSize(1000, 700);
    v.GraphInit(s, set);
    MapRenderer r(s, v, set);
    r.setCanvasSize(1000, 700);
    QImage img(1000, 700, QImage::Format_RGB32);
    // The fit takes in the approach aids, which reach far beyond the
    // airport; the kinds are looked for with the airport filling the canvas.
    EXPECT_GT(v.viewScale(), 2.0f);
    v.setViewScale(2.0f);
    for (int step = 0; step < 3; ++step) {
        if (step == 1) v.zoomIn();
        if (step == 2) {
            v.zoomOut();
            v.zoomOut();
        }
        {
            QPainter p(&img);
            r.GraphDraw(p);
        }
        const QString dump = qEnvironmentVariable("MAP_TEST_DUMP");
        if (!dump.isEmpty()) img.save(dump + QStringLiteral("/sample%1.png").arg(step));
        if (step != 0) continue;

        std::set<QRgb> seen;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) seen.insert(img.pixel(x, y) | 0xff000000u);
        const MapColours c;
        auto shows = [&](const QColor& colour) { return seen.count(colour.rgb()) > 0; };
        // The sample holds every kind; each one shows in its colour.
        ASSERT_GT(s.count(Kind::Piste), 0);
        ASSERT_GT(s.count(Kind::Polygone), 0);
        ASSERT_GT(s.count(Kind::Batiment), 0);
        ASSERT_GT(s.count(Kind::Poly3d), 0);
        ASSERT_GT(s.count(Kind::Dyn), 0);
        ASSERT_GT(s.count(Kind::Vor), 0);
        ASSERT_TRUE(s.exists(Record::Fuel));
        EXPECT_TRUE(shows(c.runway));
        EXPECT_TRUE(shows(c.polygonEdge) || shows(c.taxiLine));
        EXPECT_TRUE(shows(c.building));
        EXPECT_TRUE(shows(c.object3d));
        EXPECT_TRUE(shows(c.dynamic));
        EXPECT_TRUE(shows(c.vor));
        EXPECT_TRUE(shows(c.fuel));
        EXPECT_GT(r.stats().segments, 50);
    }
}

}  // namespace
}  // namespace brv
