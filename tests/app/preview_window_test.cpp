// The 3D preview: View > 3D preview offers to build, builds through the
// designer's pipeline and the real assembler, shows the file's scene and
// closes; it asks again once the project changed; its texts in both
// languages; and, seen from straight above, every runway of the sample
// airport lies where the map draws it.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "bgl/layout.h"
#include "bgl/scene.h"
#include "build/build_controller.h"
#include "model/rows.h"
#include "map/view_transform.h"
#include "platform/launcher.h"
#include "platform/scripted_prompter.h"
#include "preview/preview_feature.h"
#include "preview/preview_painter.h"
#include "preview/preview_window.h"
#include "shell/main_window.h"
#include "test_folder.h"
#include "units/units.h"

namespace brv::test {
namespace {

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files)) {
        QFile::copy(f.absoluteFilePath(), to + QLatin1Char('/') + f.fileName());
    }
}

// A designer over a program folder that holds the real assembler, with the
// sample airport open from a folder of its own.
struct PreviewDesigner {
    PreviewDesigner() : window(prompter, launcher, prepare(folder))
    {
        StartupOptions o;
        o.splashMilliseconds = 0;
        o.commandLineProject = folder.file(QStringLiteral("prj/demo.brv"));
        EXPECT_TRUE(window.startUp(o));
        window.resize(1000, 720);
        window.show();
        QApplication::processEvents();
    }
    ~PreviewDesigner() { window.document().markSaved(); }

    static QString prepare(TestFolder& f)
    {
        QFile::copy(QStringLiteral(BRENVIK_PROGRAM_DIR "/morva"), f.file(QStringLiteral("morva")));
        QFile(f.file(QStringLiteral("morva")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        copyFolder(QStringLiteral(BRENVIK_PROGRAM_DIR "/api"), f.file(QStringLiteral("api")));
        copyFolder(QStringLiteral(BRENVIK_SAMPLES_DIR), f.file(QStringLiteral("prj")));
        return f.path();
    }

    QAction* action() { return window.findChild<QAction*>(QStringLiteral("MNU_Apercu3D")); }

    TestFolder folder;
    ScriptedPrompter prompter;
    ProcessLauncher launcher;
    Form1 window;
};

TEST(Preview, OffersToBuildShowsTheFileAndAsksAgainAfterAChange)
{
    PreviewDesigner d;
    Form1& w = d.window;
    QAction* entry = d.action();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("&3D preview"));
    EXPECT_EQ(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+3")));
    auto* view = w.findChild<QMenu*>(QStringLiteral("MNU_Affichage"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title(), QStringLiteral("&View"));
    EXPECT_NE(w.findChild<QWidget*>(QStringLiteral("ImagePreview3D")), nullptr);

    // No BGL yet: declining shows nothing.
    d.prompter.queueAnswer(Answer::No);
    entry->trigger();
    ASSERT_EQ(d.prompter.messages().size(), 1u);
    EXPECT_EQ(d.prompter.messages()[0], QStringLiteral("No BGL file has been built from this project yet. Build it now?"));
    EXPECT_TRUE(w.preview().window() == nullptr || !w.preview().window()->isVisible());

    // Yes: the build runs (its "completed" message), then the window shows the file.
    d.prompter.clear();
    d.prompter.queueAnswer(Answer::Yes);
    entry->trigger();
    PreviewWindow* p = w.preview().window();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(w.builder().compiled());
    EXPECT_EQ(p->windowTitle(), QStringLiteral("3D preview - demo.bgl"));
    EXPECT_EQ(p->scene().runways.size(), 2u);
    EXPECT_GT(p->scene().triangles.size(), 100u);
    EXPECT_EQ(p->scene().symbols.size(), 5u);
    EXPECT_FALSE(p->scene().starts.empty());
    for (const std::string& problem : p->scene().problems) {
        ADD_FAILURE() << problem;
    }
    EXPECT_TRUE(p->lastProblem().isEmpty());

    // Opened again without a change: no question.
    d.prompter.clear();
    entry->trigger();
    EXPECT_TRUE(d.prompter.messages().empty());

    // A change: the question comes back; No shows the older file and says so.
    touchProject(w);
    d.prompter.clear();
    d.prompter.queueAnswer(Answer::No);
    entry->trigger();
    ASSERT_EQ(d.prompter.messages().size(), 1u);
    EXPECT_EQ(d.prompter.messages()[0],
              QStringLiteral("The project has changed since its BGL file was built. Build it again first?"));
    auto* status = p->findChild<QLabel*>(QStringLiteral("lblStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().contains(QStringLiteral("the project changed since this BGL was built"))) << status->text().toStdString();

    // Build again from the window: redrawn from the new file, and the
    // status no longer says the project changed.
    d.prompter.clear();
    p->findChild<QPushButton*>(QStringLiteral("cmdBuild"))->click();
    EXPECT_FALSE(status->text().contains(QStringLiteral("changed"))) << status->text().toStdString();
    EXPECT_EQ(p->scene().runways.size(), 2u);

    // The choices of the window.
    auto* views = p->findChild<QComboBox*>(QStringLiteral("cboView"));
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->count(), static_cast<int>(p->scene().starts.size()) + 2);
    p->chooseView(1);
    EXPECT_FALSE(p->view().camera().orthographic);
    p->chooseView(views->count() - 1);
    EXPECT_TRUE(p->view().camera().orthographic);
    p->resetView();
    EXPECT_FALSE(p->view().camera().orthographic);
    const std::size_t dayLights = p->scene().lights.size();
    p->setTimeOfDay(bgl::TimeOfDay::Night);
    EXPECT_GT(p->scene().lights.size(), dayLights);  // the runway lights are lit

    p->close();
    QApplication::processEvents();
    EXPECT_FALSE(p->isVisible());
}

TEST(Preview, TextsFollowTheLanguage)
{
    PreviewDesigner d;
    Form1& w = d.window;
    PreviewWindow& p = w.preview().ensureWindow();
    w.SetLanguage(1);
    EXPECT_EQ(d.action()->text(), QStringLiteral("Aper\u00e7u &3D"));
    EXPECT_EQ(w.findChild<QMenu*>(QStringLiteral("MNU_Affichage"))->title(), QStringLiteral("&Affichage"));
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Aper\u00e7u 3D"));
    EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("cmdReset"))->text(), QStringLiteral("&R\u00e9initialiser la vue"));
    auto* time = p.findChild<QComboBox*>(QStringLiteral("cboTime"));
    ASSERT_EQ(time->count(), 3);
    EXPECT_EQ(time->itemText(1), QStringLiteral("Cr\u00e9puscule"));
    d.prompter.queueAnswer(Answer::No);
    d.action()->trigger();
    ASSERT_EQ(d.prompter.messages().size(), 1u);
    EXPECT_EQ(d.prompter.messages()[0],
              QStringLiteral("Aucun fichier BGL n'a encore \u00e9t\u00e9 g\u00e9n\u00e9r\u00e9 pour ce projet. Le g\u00e9n\u00e9rer maintenant ?"));
    w.SetLanguage(0);
    EXPECT_EQ(p.windowTitle(), QStringLiteral("3D preview"));
}

TEST(Preview, AFileItCannotFollowIsShownInPartWithTheOffset)
{
    PreviewDesigner d;
    PreviewWindow& p = d.window.preview().ensureWindow();
    ASSERT_TRUE(d.window.builder().generate(false));
    QFile f(d.folder.file(QStringLiteral("prj/demo.bgl")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<std::uint8_t> bytes;
    const QByteArray all = f.readAll();
    bytes.assign(all.begin(), all.end());
    // Cut in the middle of the static scenery.
    bytes.resize(bytes.size() / 2);
    const QString cut = d.folder.file(QStringLiteral("prj/cut.bgl"));
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    out.close();
    d.prompter.clear();
    EXPECT_TRUE(p.loadFile(cut));
    ASSERT_EQ(d.prompter.messages().size(), 1u);
    const QString m = d.prompter.messages()[0];
    EXPECT_TRUE(m.startsWith(QStringLiteral("The BGL file ") + QDir::toNativeSeparators(cut) + QStringLiteral(" could not be read whole:\nat ")))
        << m.toStdString();
    EXPECT_TRUE(m.endsWith(QStringLiteral("\nThe preview shows what could be read."))) << m.toStdString();
    EXPECT_FALSE(p.scene().triangles.empty());  // what came before the cut

    d.prompter.clear();
    EXPECT_FALSE(p.loadFile(d.folder.file(QStringLiteral("prj/none.bgl"))));
    ASSERT_EQ(d.prompter.messages().size(), 1u);
    EXPECT_EQ(d.prompter.messages()[0],
              QStringLiteral("The BGL file %1 cannot be read.").arg(QDir::toNativeSeparators(d.folder.file(QStringLiteral("prj/none.bgl")))));
}

// Seen from straight above with an orthographic camera at the map's scale,
// each runway's centre and ends fall within 2 pixels of where the map puts
// them: a wrong position, heading or axis anywhere between the generator,
// the assembler and the reader shows here.
TEST(Preview, RunwaysFromAboveLieWhereTheMapDrawsThem)
{
    PreviewDesigner d;
    Form1& w = d.window;
    ASSERT_TRUE(w.builder().generate(false));
    const Scenery& s = w.scenery();
    const ReferenceValues& r = s.reference;
    bgl::SceneOptions o;
    o.originLat = (r.latDegrees + r.latMinutes / 60.0 + r.latSeconds / 3600.0) * (r.latHemisphere == "S" ? -1 : 1);
    o.originLon = (r.lonDegrees + r.lonMinutes / 60.0 + r.lonSeconds / 3600.0) * (r.lonHemisphere == "W" ? -1 : 1);
    QFile f(QString::fromStdString(w.builder().files().bglPath));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    const bgl::Scene scene = bgl::readScene(std::vector<std::uint8_t>(all.begin(), all.end()), o);
    ASSERT_EQ(static_cast<int>(scene.runways.size()), s.count(Kind::Piste));

    ViewTransform view;
    view.setClientSize(1280, 800);
    view.GraphInit(s, w.settings());
    // The fit takes in the far radio aids; closer in, a runway is some
    // pixels wide and a pixel off shows.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(view.zoomIn());
    }
    // Scene metres to map units: the project's 30.87 m per arc second.
    const double unitsPerMetre = s.scale * 30.87 / (bgl::kMetresPerDegree / 3600.0);
    auto scenePixel = [&](const bgl::Vec3& v) { return view.toPixel(v.x * unitsPerMetre, v.y * unitsPerMetre); };

    // The picture of the preview from above, at the same scale and centre.
    PreviewCamera camera;
    camera.orthographic = true;
    camera.metresPerPixel = static_cast<float>(view.viewScale() / unitsPerMetre);
    const int width = 1280, height = 800;
    // The map pixel (ox, oy) is map point (0, 0); the picture's centre pixel is the target.
    camera.target = QVector3D(static_cast<float>((width / 2.0 - view.originX()) * view.viewScale() / unitsPerMetre),
                              static_cast<float>((view.originY() - height / 2.0) * view.viewScale() / unitsPerMetre), 0);
    QImage picture(width, height, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        PreviewLook look;
        look.symbols = false;
        paintScene(painter, picture.size(), scene, camera, look);
    }
    const QRgb ground = previewGround(PreviewLook{}).rgb();
    if (qEnvironmentVariableIsSet("PREVIEW_TEST_PICTURE")) {
        picture.save(qEnvironmentVariable("PREVIEW_TEST_PICTURE"));
    }

    for (int i = 1; i <= s.count(Kind::Piste); ++i) {
        const Object& rw = s.object(Kind::Piste, i);
        const double px = rw.value(rows::PosX).toNumber();
        const double py = rw.value(rows::PosY).toNumber();
        const double heading = (rw.value(rows::piste::Cap).toNumber() - s.magVar) * kDegToRad;
        const double half = s.scale * ConverDistanceM(rw.distance(rows::piste::Longueur)).toNumber() / 2;
        const PixelPoint mapCentre = view.toPixel(px, py);
        const PixelPoint mapNear = view.toPixel(px - half * std::sin(heading), py - half * std::cos(heading));
        const PixelPoint mapFar = view.toPixel(px + half * std::sin(heading), py + half * std::cos(heading));
        const bgl::Runway& b = scene.runways[static_cast<std::size_t>(i - 1)];
        const struct {
            const char* what;
            PixelPoint map, preview;
        } points[] = {{"centre", mapCentre, scenePixel(b.centre)}, {"near end", mapNear, scenePixel(b.nearEnd)}, {"far end", mapFar, scenePixel(b.farEnd)}};
        for (const auto& pt : points) {
            EXPECT_LE(std::abs(pt.map.x - pt.preview.x), 2) << "runway " << i << " " << pt.what;
            EXPECT_LE(std::abs(pt.map.y - pt.preview.y), 2) << "runway " << i << " " << pt.what;
        }
        // The picture has runway, not grass, under the map's centre pixel.
        ASSERT_TRUE(picture.rect().contains(mapCentre.x, mapCentre.y));
        EXPECT_NE(picture.pixel(mapCentre.x, mapCentre.y), ground) << "runway " << i << " at " << mapCentre.x << "," << mapCentre.y;
        EXPECT_NE(picture.pixel(mapCentre.x, mapCentre.y), previewSky(PreviewLook{}).rgb());
    }
}

}  // namespace
}  // namespace brv::test

namespace brv::test {
namespace {

// The camera from the keyboard and the mouse: arrows turn, Shift and the
// arrows or a right-button drag move across the ground, the wheel and +/-
// come closer; from above, the arrows move instead of turning.
TEST(PreviewCamera, KeysAndMouseMoveTheCamera)
{
    PreviewView v;
    v.resize(800, 500);
    v.show();
    PreviewCamera& c = v.camera();
    const PreviewCamera start = c;
    struct KeyCase {
        int key;
        Qt::KeyboardModifiers mods;
        float dYaw, dPitch;
        bool moves, nearer, farther;
    } cases[] = {
        {Qt::Key_Right, Qt::NoModifier, PreviewView::kKeyOrbit, 0, false, false, false},
        {Qt::Key_Left, Qt::NoModifier, -PreviewView::kKeyOrbit, 0, false, false, false},
        {Qt::Key_Up, Qt::NoModifier, 0, PreviewView::kKeyOrbit, false, false, false},
        {Qt::Key_Right, Qt::ShiftModifier, 0, 0, true, false, false},
        {Qt::Key_Plus, Qt::NoModifier, 0, 0, false, true, false},
        {Qt::Key_Minus, Qt::NoModifier, 0, 0, false, false, true},
    };
    for (const KeyCase& k : cases) {
        c = start;
        QTest::keyClick(&v, static_cast<Qt::Key>(k.key), k.mods);
        EXPECT_NEAR(std::fmod(c.yaw - start.yaw + 360.0f, 360.0f), std::fmod(k.dYaw + 360.0f, 360.0f), 1e-3) << k.key;
        EXPECT_NEAR(c.pitch - start.pitch, k.dPitch, 1e-3) << k.key;
        EXPECT_EQ(c.target != start.target, k.moves) << k.key;
        EXPECT_EQ(c.distance < start.distance, k.nearer) << k.key;
        EXPECT_EQ(c.distance > start.distance, k.farther) << k.key;
    }
    // A drag with the right button moves the ground with the pointer.
    c = start;
    QTest::mousePress(&v, Qt::RightButton, Qt::NoModifier, QPoint(400, 250));
    QMouseEvent move(QEvent::MouseMove, QPointF(440, 250), QPointF(440, 250), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&v, &move);
    QTest::mouseRelease(&v, Qt::RightButton, Qt::NoModifier, QPoint(440, 250));
    EXPECT_NE(c.target, start.target);
    EXPECT_EQ(c.yaw, start.yaw);
    // From above the arrows move and never turn.
    c = start;
    c.orthographic = true;
    QTest::keyClick(&v, Qt::Key_Right);
    EXPECT_EQ(c.yaw, start.yaw);
    EXPECT_NE(c.target, start.target);
}

}  // namespace
}  // namespace brv::test
