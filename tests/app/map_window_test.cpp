// The map in the main window: opening a project fits and draws it, the
// toolbar's view images, the keys, the scroll bars, the middle-button
// recentring, resizing, the status bar and the display options.

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "map/map_editor.h"
#include "map/map_picture.h"
#include "map/map_status_bar.h"
#include "map/map_toolbar.h"
#include "map/select_tool.h"
#include "map/status_text.h"
#include "map_test_support.h"

namespace brv::test {
namespace {

const QSize kClient(1000, 700);

OutlineLookup outlinesOf(Form1& w)
{
    return [&w](int s) { return static_cast<const MacroOutlines&>(w.macroOutlines()).slot(s); };
}

// A designer with the sample airport open on a canvas of kClient pixels.
struct OpenSample {
    explicit OpenSample(const Settings* settings = nullptr)
    {
        if (settings != nullptr) {
            folder.writeSettings(*settings);
        }
        d = std::make_unique<Designer>(folder.path());
        EXPECT_TRUE(d->start());
        showWithClientSize(d->window, kClient);
        d->window.FileOpenDirect(folder.copySample());
        QApplication::processEvents();
    }
    Form1& w() { return d->window; }
    MapCanvas& canvas() { return *d->window.canvas(); }
    ToolbarImage* image(const char* name) { return d->window.toolbar()->image(QString::fromLatin1(name)); }

    TestFolder folder;
    std::unique_ptr<Designer> d;
};

void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, mods);
    QApplication::sendEvent(target, &e);
}

TEST(MapWindow, OpeningTheSampleFitsTheViewAndDrawsIt)
{
    OpenSample s;
    ASSERT_TRUE(s.w().projectOpen());
    MapCanvas& c = s.canvas();
    EXPECT_TRUE(c.isVisibleTo(&s.w()));
    ASSERT_EQ(c.size(), kClient);
    EXPECT_EQ(c.picture().size(), kClient);

    // The view is the fit over the client area, the origin at the centre.
    ViewTransform expected;
    openMapView(expected, s.w().scenery(), s.w().settings(), kClient, outlinesOf(s.w()));
    EXPECT_FLOAT_EQ(c.view().viewScale(), expected.viewScale());
    EXPECT_NE(c.view().viewScale(), 1.0f);
    EXPECT_EQ(c.view().originX(), 490);
    EXPECT_EQ(c.view().originY(), 340);
    EXPECT_GT(countNonBlack(c.picture()), 500);

    // Default display options: toolbar and status bar on, scroll bars off;
    // the seven edit images stay hidden.
    EXPECT_TRUE(s.w().toolbar()->isVisibleTo(&s.w()));
    EXPECT_EQ(s.w().toolbar()->geometry(), QRect(0, 0, kClient.width(), 35));
    EXPECT_TRUE(s.w().statusStrip()->isVisibleTo(&s.w()));
    EXPECT_EQ(s.w().statusStrip()->geometry(), QRect(0, kClient.height() - 20, kClient.width(), 20));
    EXPECT_FALSE(c.hScroll()->isVisibleTo(&s.w()));
    for (const MapToolbar::Place& p : MapToolbar::places()) {
        ToolbarImage* i = s.image(p.name);
        ASSERT_NE(i, nullptr) << p.name;
        EXPECT_EQ(i->geometry().left(), p.left) << p.name;
        EXPECT_EQ(i->isVisibleTo(&s.w()), !p.editButton) << p.name;
        EXPECT_FALSE(i->pixmap().isNull()) << p.name;
    }

    // Closing the project hides every part of the map.
    s.w().FileClose();
    EXPECT_FALSE(c.isVisibleTo(&s.w()));
    EXPECT_FALSE(s.w().toolbar()->isVisibleTo(&s.w()));
    EXPECT_FALSE(s.w().statusStrip()->isVisibleTo(&s.w()));
}

TEST(MapWindow, NewProjectOpensAnEmptyMapAtViewScaleOne)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    showWithClientSize(d.window, kClient);
    d.window.FileNew();
    ASSERT_TRUE(d.window.canvas()->mapOpen());
    EXPECT_FLOAT_EQ(d.window.canvas()->view().viewScale(), 1.0f);
}

TEST(MapWindow, ToolbarImagesZoomWithinTheLimitsAndCentre)
{
    OpenSample s;
    MapCanvas& c = s.canvas();
    const QImage before = c.picture().copy();

    // The pressed picture shows while the button is held, the released one
    // after.
    ToolbarImage* zoomIn = s.image("ImageZoomP");
    const QString res = s.folder.path() + QStringLiteral("/resource/");
    QTest::mousePress(zoomIn, Qt::LeftButton);
    EXPECT_EQ(zoomIn->pixmap().toImage(), QPixmap(res + QStringLiteral("misc18_b.ico")).toImage());
    QTest::mouseRelease(zoomIn, Qt::LeftButton);
    EXPECT_EQ(zoomIn->pixmap().toImage(), QPixmap(res + QStringLiteral("misc18_d.ico")).toImage());
    EXPECT_NE(c.picture(), before);

    for (int i = 0; i < 80; ++i) {
        QTest::mouseClick(zoomIn, Qt::LeftButton);
    }
    const float smallest = c.view().viewScale();
    EXPECT_GT(smallest, 0.1f);
    EXPECT_FALSE(smallest / 1.5f > 0.1f);

    for (int i = 0; i < 80; ++i) {
        QTest::mouseClick(s.image("ImageZoomM"), Qt::LeftButton);
    }
    const float largest = c.view().viewScale();
    EXPECT_LT(largest, 1000.0f);
    EXPECT_FALSE(largest * 1.5f < 1000.0f);

    // Keys: "+" zooms in, an arrow pans by 20 pixels, "C" and the centre
    // image put the origin back at the window centre.
    QTest::keyClick(&c, Qt::Key_Plus);
    EXPECT_FLOAT_EQ(c.view().viewScale(), largest / 1.5f);
    const int ox = c.view().originX();
    const int oy = c.view().originY();
    QTest::keyClick(&c, Qt::Key_Left);
    QTest::keyClick(&c, Qt::Key_Down);
    EXPECT_EQ(c.view().originX(), ox + 20);
    EXPECT_EQ(c.view().originY(), oy - 20);
    QTest::keyClick(&c, Qt::Key_C);
    EXPECT_EQ(c.view().originX(), c.view().centreX());
    QTest::keyClick(&c, Qt::Key_Right);
    QTest::mouseClick(s.image("ImageCenter"), Qt::LeftButton);
    EXPECT_EQ(c.view().originX(), c.view().centreX());
    EXPECT_EQ(c.view().originY(), c.view().centreY());
}

TEST(MapWindow, ToolbarFileAndBuildImages)
{
    OpenSample s;
    // Open: the chosen project replaces the map, fitted anew.
    const QString other = s.folder.writeProject(QStringLiteral("other.brv"), QStringLiteral("Other"));
    s.d->prompter.queueFile(other);
    QTest::mouseClick(s.image("ImageOpen"), Qt::LeftButton);
    EXPECT_EQ(QFileInfo(s.w().projectPath()).fileName(), QStringLiteral("other.brv"));
    EXPECT_FLOAT_EQ(s.canvas().view().viewScale(), 1.0f);  // nothing to fit

    // Save writes the project.
    touchProject(s.w());
    QFile::remove(other);
    QTest::mouseClick(s.image("ImageSave"), Qt::LeftButton);
    EXPECT_FALSE(s.w().document().isModified());
    EXPECT_TRUE(QFile::exists(other));

    // BGL: generates the source beside the project before building.
    QTest::mouseClick(s.image("ImageBgl"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(s.folder.file(QStringLiteral("other.mrv"))));
}

TEST(MapWindow, ScrollBarsAndMiddleButtonMoveTheOrigin)
{
    TestFolder probe;
    Settings settings = probe.defaults();
    setDisplayOption(settings, DisplayOption::ScrollBars, true);
    OpenSample s(&settings);
    MapCanvas& c = s.canvas();
    ASSERT_TRUE(c.hScroll()->isVisibleTo(&s.w()));
    EXPECT_EQ(c.hScroll()->value(), 50);
    EXPECT_EQ(c.hScroll()->maximum(), 100);
    EXPECT_EQ(c.hScroll()->pageStep(), 5);
    // Scroll-bar places inside the canvas.
    EXPECT_EQ(c.hScroll()->geometry().top(), kClient.height() - 20 - 18);
    EXPECT_EQ(c.hScroll()->geometry().width(), kClient.width() - 20);
    EXPECT_EQ(c.vScroll()->geometry().left(), kClient.width() - 20);
    EXPECT_EQ(c.vScroll()->geometry().top(), 39);
    EXPECT_EQ(c.vScroll()->geometry().height(), kClient.height() - 35 - 20 - 17);

    const QImage centred = c.picture().copy();
    c.hScroll()->setValue(0);
    EXPECT_EQ(c.view().originX(), c.view().centreX() + 1000);
    EXPECT_NE(c.picture(), centred);
    c.vScroll()->setValue(100);
    EXPECT_EQ(c.view().originY(), c.view().centreY() - 1000);
    c.hScroll()->setValue(50);
    c.vScroll()->setValue(50);
    EXPECT_EQ(c.picture(), centred);

    // The pressed point moves to the window centre; the bars follow.
    const QPoint pressed(c.view().centreX() + 100, c.view().centreY() + 40);
    sendMouse(&c, QEvent::MouseButtonPress, pressed, Qt::MiddleButton);
    sendMouse(&c, QEvent::MouseButtonRelease, pressed, Qt::MiddleButton);
    EXPECT_EQ(c.view().originX(), c.view().centreX() - 100);
    EXPECT_EQ(c.view().originY(), c.view().centreY() - 40);
    EXPECT_EQ(c.hScroll()->value(), 55);
    EXPECT_EQ(c.vScroll()->value(), 52);
    // The same with Shift and the left button, which also selects the
    // nearest item: the map under the selection is the centred one again.
    sendMouse(&c, QEvent::MouseButtonPress, QPoint(c.view().centreX() - 100, c.view().centreY() - 40),
              Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(c.view().originX(), c.view().centreX());
    EXPECT_EQ(c.view().originY(), c.view().centreY());
    EXPECT_FALSE(s.w().document().selection().empty());
    EXPECT_EQ(c.basePicture(), centred);
}

TEST(MapWindow, RedrawHooksAddToEachOther)
{
    // The parts of the window each hand the canvas their own hooks; a later
    // call keeps the hooks it does not carry.
    Scenery model;
    Settings settings;
    ResetSettings(settings);
    MapCanvas c;
    c.resize(200, 150);
    c.attach(model, settings);
    int background = 0, label = 0, menu = 0;
    RedrawHooks picture;
    picture.drawBackground = [&](QPainter&) { ++background; };
    RedrawHooks selection;
    selection.refreshSelectionLabel = [&] { ++label; };
    selection.refreshSectionsMenu = [&] { ++menu; };
    c.setHooks(selection);
    c.setHooks(picture);
    c.redraw();
    EXPECT_EQ(background, 1);
    EXPECT_GE(label, 1);
    EXPECT_EQ(menu, 1);
    // A canvas bound again keeps them.
    c.attach(model, settings);
    c.redraw();
    EXPECT_EQ(background, 2);
    EXPECT_EQ(menu, 2);
}

TEST(MapWindow, ResizeKeepsTheScaleAndRecentres)
{
    OpenSample s;
    MapCanvas& c = s.canvas();
    const float scale = c.view().viewScale();
    QTest::keyClick(&c, Qt::Key_Up);
    showWithClientSize(s.w(), QSize(800, 600));
    ASSERT_EQ(c.size(), QSize(800, 600));
    EXPECT_EQ(c.picture().size(), QSize(800, 600));
    EXPECT_FLOAT_EQ(c.view().viewScale(), scale);
    EXPECT_EQ(c.view().originX(), 390);
    EXPECT_EQ(c.view().originY(), 290);
    EXPECT_EQ(s.w().toolbar()->width(), 800);
    EXPECT_EQ(s.w().statusStrip()->geometry().top(), 580);
}

TEST(MapWindow, PointerMovesWriteTheStatusLabels)
{
    OpenSample s;
    MapCanvas& c = s.canvas();
    QLabel* xy = s.w().statusStrip()->mapLabel();
    QLabel* xym = s.w().statusStrip()->realLabel();
    EXPECT_EQ(xy->objectName(), QStringLiteral("LabelBar2XY"));
    EXPECT_EQ(xym->objectName(), QStringLiteral("LabelBar2XYm"));

    const QPoint origin(c.view().originX(), c.view().originY());
    sendMouse(&c, QEvent::MouseMove, origin, Qt::NoButton);
    EXPECT_EQ(xy->text(), QStringLiteral(" Map scale : X= 0  Y= 0"));
    EXPECT_TRUE(xym->text().startsWith(QStringLiteral(" Real : X= 0 m  Y= 0 m  Dist= 0 m"))) << xym->text().toStdString();
    EXPECT_EQ(c.view().lastMouse(), (PixelPoint{origin.x(), origin.y()}));

    // Another point: the labels follow the pixel-to-map transform.
    const QPoint away = origin + QPoint(-37, 12);
    sendMouse(&c, QEvent::MouseMove, away, Qt::NoButton);
    const MapPoint m = c.view().toMap(away.x(), away.y());
    EXPECT_EQ(xy->text(), mapPositionLabel(m, Language::English, QLocale()));
    EXPECT_EQ(xym->text(), realPositionLabel(s.w().scenery(), m, false, Language::English, QLocale()));

    // French: the labels change at once, for the same point, before the
    // pointer moves again.
    s.w().SetLanguage(1);
    EXPECT_EQ(xy->text(), mapPositionLabel(m, Language::French, QLocale()));
    EXPECT_EQ(xym->text(), realPositionLabel(s.w().scenery(), m, false, Language::French, QLocale()));
    EXPECT_TRUE(xy->text().startsWith(QStringLiteral(" Echelle carte : "))) << xy->text().toStdString();
    sendMouse(&c, QEvent::MouseMove, origin, Qt::NoButton);
    EXPECT_EQ(xy->text(), QStringLiteral(" Echelle carte : X= 0  Y= 0"));
    EXPECT_TRUE(xym->text().startsWith(QStringLiteral(" R\u00e9el : X= 0 m"))) << xym->text().toStdString();
}

struct DisplayCase {
    bool scrollBars, toolBar, statusBar;
};

TEST(MapWindow, DisplayOptionsShowAndHideTheMapParts)
{
    const DisplayCase cases[] = {
        {true, true, true}, {false, false, false}, {true, false, true}, {false, true, false},
    };
    for (const DisplayCase& k : cases) {
        TestFolder probe;
        Settings settings = probe.defaults();
        setDisplayOption(settings, DisplayOption::ScrollBars, k.scrollBars);
        setDisplayOption(settings, DisplayOption::ToolBar, k.toolBar);
        setDisplayOption(settings, DisplayOption::StatusBar, k.statusBar);
        OpenSample s(&settings);
        const std::string what = settings.brenvik;
        EXPECT_EQ(s.canvas().hScroll()->isVisibleTo(&s.w()), k.scrollBars) << what;
        EXPECT_EQ(s.canvas().vScroll()->isVisibleTo(&s.w()), k.scrollBars) << what;
        EXPECT_EQ(s.w().toolbar()->isVisibleTo(&s.w()), k.toolBar) << what;
        EXPECT_EQ(s.w().statusStrip()->isVisibleTo(&s.w()), k.statusBar) << what;
        // Hidden scroll bars still move the view but do not redraw it.
        const QImage drawn = s.canvas().picture().copy();
        s.canvas().hScroll()->setValue(0);
        EXPECT_EQ(s.canvas().view().originX(), s.canvas().view().centreX() + 1000) << what;
        EXPECT_EQ(s.canvas().picture() != drawn, k.scrollBars) << what;
    }
}

// The picture the canvas keeps (the map drawn once, the selection and the
// drag feedback over copies of it) is at every moment what drawing
// everything again gives: after the steps of a drag, its end, an undo and a
// zoom. During the drag it is the picture from before the drag with only
// the last step's feedback on it, however far the steps went.
TEST(MapWindow, TheKeptPictureIsAlwaysWhatAFullRedrawDraws)
{
    OpenSample s;
    Form1& w = s.w();
    MapCanvas& c = s.canvas();
    auto fullRedraw = [&] {
        MapRenderer r(w.scenery(), c.view(), w.settings());
        r.setOutlines(outlinesOf(w));
        r.setSelection(&w.document().selection());
        RedrawHooks hooks;
        hooks.drawBackground = c.hooks().drawBackground;
        r.setHooks(hooks);
        QImage img(c.picture().size(), kMapPictureFormat);
        img.fill(Qt::black);
        drawMapPicture(img, r);
        return img;
    };
    auto mouse = [&c](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), c.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&c, &e);
        QApplication::processEvents();
    };
    EXPECT_TRUE(c.picture() == fullRedraw());

    // The building nearest the middle of the canvas, zoomed in on so that
    // its outline is large.
    const Scenery& model = w.scenery();
    ASSERT_GT(model.count(Kind::Batiment), 0);
    const QPoint middle(kClient.width() / 2, kClient.height() / 2);
    int n = 0;
    QPoint at;
    auto pixelOf = [&c, &model](int i) {
        const Object& o = model.object(Kind::Batiment, i);
        const PixelPoint p = c.view().toPixel(o.value(rows::PosX).toNumber(), o.value(rows::PosY).toNumber());
        return QPoint(p.x, p.y);
    };
    for (int i = 1; i <= model.count(Kind::Batiment); ++i) {
        if (n == 0 || (pixelOf(i) - middle).manhattanLength() < (at - middle).manhattanLength()) {
            n = i;
            at = pixelOf(i);
        }
    }
    c.recentre(at.x(), at.y());
    for (int i = 0; i < 5; ++i) {
        c.zoomIn();
    }
    QApplication::processEvents();
    at = pixelOf(n);
    ASSERT_TRUE(c.rect().contains(at));
    EXPECT_TRUE(c.picture() == fullRedraw());
    const Object start = model.object(Kind::Batiment, n);
    w.document().setSelection(Selection::only(Kind::Batiment, n));
    QApplication::processEvents();
    EXPECT_TRUE(c.picture() == fullRedraw());

    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    ASSERT_TRUE(w.mapEditor().selectTool().dragArmed());
    const QImage underlay = c.picture().copy();
    const QPoint steps[] = {{4, 2}, {40, 25}, {-300, 200}, {300, -250}, {7, -3}};
    for (const QPoint& step : steps) {
        mouse(QEvent::MouseMove, at + step, Qt::LeftButton);
        ASSERT_TRUE(w.mapEditor().selectTool().dragging());
        QImage expected = underlay.copy();
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setBrush(Qt::NoBrush);
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            c.renderer()->GraphDrawBat(p, n, c.renderer()->colours().highlight);
        }
        ASSERT_FALSE(expected == underlay);
        EXPECT_TRUE(c.picture() == expected) << step.x() << "," << step.y();
    }
    mouse(QEvent::MouseButtonRelease, at + steps[4], Qt::NoButton);
    const Object moved = model.object(Kind::Batiment, n);
    EXPECT_FALSE(moved == start);
    EXPECT_TRUE(c.picture() == fullRedraw());
    // The whole drag is one undo step, with the project modified by it.
    EXPECT_EQ(w.document().undoStack().count(), 1);
    EXPECT_TRUE(w.document().isModified());

    w.document().undoStack().undo();
    QApplication::processEvents();
    EXPECT_TRUE(model.object(Kind::Batiment, n) == start);
    EXPECT_FALSE(w.document().isModified());
    EXPECT_TRUE(c.picture() == fullRedraw());

    w.document().undoStack().redo();
    QApplication::processEvents();
    EXPECT_TRUE(model.object(Kind::Batiment, n) == moved);
    EXPECT_TRUE(c.picture() == fullRedraw());

    ASSERT_TRUE(c.zoomIn());
    QApplication::processEvents();
    EXPECT_TRUE(c.picture() == fullRedraw());
    c.pan(ViewTransform::Arrow::Left);
    QApplication::processEvents();
    EXPECT_TRUE(c.picture() == fullRedraw());
}

}  // namespace
}  // namespace brv::test
