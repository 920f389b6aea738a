/*
 * Builds the gallery entries that put the main window into a chosen state for a picture and then
 * put it back. Each entry has a name, a setup function returning the widget to capture, a restore
 * function or none, and a final flag. The drag entry sends mouse events through the canvas, so its
 * tools handle them as real input. It keeps the view and the drag start in file-level variables
 * that its own restore reads, so that restore must follow that setup. The menu entry paints the
 * open menu onto a grab of the window and returns the result as a new label.
 */
#include "map/map_gallery.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "map/create_tool.h"
#include "map/map_canvas.h"
#include "map/map_edits.h"
#include "map/map_editor.h"
#include "map/select_tool.h"
#include "shell/main_window.h"

namespace brv {

namespace {

// Builds the event at a canvas-local point, with its global position taken from the canvas.
// `QApplication::sendEvent` delivers it at once, so the canvas tools have handled it before this
// returns. No keyboard modifier is ever set.
void sendMouse(MapCanvas& canvas, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), canvas.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &e);
}

// Converts map coordinates through the canvas's current view, so the same map point gives another
// pixel after each zoom.
QPoint pixel(const MapCanvas& canvas, double x, double y)
{
    const PixelPoint p = canvas.view().toPixel(x, y);
    return {p.x, p.y};
}

// The first polygon point well inside the canvas, or nothing.
std::optional<QPoint> visiblePolygonPoint(Form1& w)
{
    const Scenery& s = w.scenery();
    // With this 80-pixel margin, any point found here plus kDragEnd (70, 45) still lies inside the
    // canvas.
    const QRect inside = w.canvas()->rect().adjusted(80, 80, -80, -80);
    // Polygons and their points are numbered from 1. The first match in polygon order, then point
    // order, is returned.
    for (int n = 1; n <= s.count(Kind::Polygone); ++n) {
        const Object& o = s.object(Kind::Polygone, n);
        for (int i = 1; i <= pointCount(o, Kind::Polygone); ++i) {
            const QPoint p = pixel(*w.canvas(), o.point(i).x, o.point(i).y);
            if (inside.contains(p)) {
                return p;
            }
        }
    }
    // Also reached when there are no polygons or no points at all.
    return std::nullopt;
}

// Zooms in about the first polygon until it spans a good part of the
// canvas, so that the dragged point and its rubber lines can be seen.
void zoomToFirstPolygon(Form1& w)
{
    const Scenery& s = w.scenery();
    if (s.count(Kind::Polygone) < 1) {
        return;
    }
    MapCanvas& c = *w.canvas();
    const Object& o = s.object(Kind::Polygone, 1);
    const int n = pointCount(o, Kind::Polygone);
    // At most 12 zoom steps. A first polygon with no points skips the loop entirely.
    for (int step = 0; step < 12 && n > 0; ++step) {
        // The rectangle starts null, so uniting the one-pixel rectangles gives the bounding box of
        // the polygon's pixels.
        QRect box;
        for (int i = 1; i <= n; ++i) {
            box |= QRect(pixel(c, o.point(i).x, o.point(i).y), QSize(1, 1));
        }
        // Stops once the box is wider or taller than a quarter of the canvas. On an 800 x 600
        // canvas, a box 201 pixels wide ends the loop.
        if (box.width() > c.width() / 4 || box.height() > c.height() / 4) {
            return;
        }
        // Zooms in about the box centre, and stops as soon as the canvas reports it did not zoom.
        if (!c.zoomAt(true, box.center().x(), box.center().y())) {
            return;
        }
    }
}

// Where the gallery's drag began, and the view before it.
QPoint dragStart;
// The last offset of the drag from its start point. The restore releases the button at dragStart +
// kDragEnd, where the last move left the pointer.
const QPoint kDragEnd(70, 45);
// The view scale and origin from before the drag entry zoomed. The restore puts them back.
float dragScale = 1.0f;
QPoint dragOrigin;

}  // namespace

std::vector<GalleryEntry> mapGallery()
{
    std::vector<GalleryEntry> g;
    // Selects runway 1 when the scenery has any runway, and captures the whole window. The restore
    // deselects everything.
    g.push_back({QStringLiteral("Form1_runway"),
                 [](Form1& w) -> QWidget* {
                     if (w.scenery().count(Kind::Piste) > 0) {
                         w.mapEditor().select(Selection::only(Kind::Piste, 1));
                     }
                     return &w;
                 },
                 [](Form1& w) { w.mapEditor().DeselectAll(); }, false});
    g.push_back({QStringLiteral("Form1_drag"),
                 [](Form1& w) -> QWidget* {
                     MapCanvas& c = *w.canvas();
                     // Saved before zoomToFirstPolygon changes the view.
                     dragScale = c.view().viewScale();
                     dragOrigin = QPoint(c.view().originX(), c.view().originY());
                     zoomToFirstPolygon(w);
                     const std::optional<QPoint> at = visiblePolygonPoint(w);
                     // With no visible point, the window is captured as it is and no drag starts.
                     // The restore then finds no drag to end.
                     if (!at) {
                         return &w;
                     }
                     dragStart = *at;
                     // Select the point, press on it again and drag it away.
                     sendMouse(c, QEvent::MouseButtonPress, *at, Qt::LeftButton, Qt::LeftButton);
                     sendMouse(c, QEvent::MouseButtonRelease, *at, Qt::LeftButton, Qt::NoButton);
                     // From this second press on, the left button stays held; only the restore
                     // releases it.
                     sendMouse(c, QEvent::MouseButtonPress, *at, Qt::LeftButton, Qt::LeftButton);
                     // The first move stays within the point's reach.
                     for (const QPoint step : {QPoint(4, 3), QPoint(20, 14), QPoint(45, 30), kDragEnd}) {
                         // Each move reports no button changing but the left button held, as in a
                         // real drag. The steps end at kDragEnd.
                         sendMouse(c, QEvent::MouseMove, *at + step, Qt::NoButton, Qt::LeftButton);
                     }
                     return &w;
                 },
                 [](Form1& w) {
                     // The drag ends and is undone: the project is as it was.
                     MapCanvas& c = *w.canvas();
                     // When no drag is in progress, nothing is released and the undo stack is left
                     // untouched.
                     if (w.mapEditor().selectTool().dragging()) {
                         sendMouse(c, QEvent::MouseButtonRelease, dragStart + kDragEnd, Qt::LeftButton,
                                   Qt::NoButton);
                         w.document().undoStack().undo();
                     }
                     w.mapEditor().DeselectAll();
                     // The saved scale and origin are set back before the redraw, so the canvas
                     // shows the view from before the zoom.
                     c.view().setViewScale(dragScale);
                     c.view().setOrigin(dragOrigin.x(), dragOrigin.y());
                     c.redraw();
                 },
                 false});
    g.push_back({QStringLiteral("MNU_Creation"),
                 [](Form1& w) -> QWidget* {
                     // The main window with the menu open over the map, as one
                     // picture.
                     MapCanvas& c = *w.canvas();
                     // A point a little up and left of the canvas centre, for example (340, 220)
                     // on an 800 x 600 canvas.
                     const QPoint at(c.width() / 2 - 60, c.height() / 2 - 80);
                     w.mapEditor().createTool().openMenu({at.x(), at.y()});
                     QMenu* menu = w.menus().creation;
                     // Five rounds of event processing let the menu show and paint before it is
                     // grabbed.
                     for (int i = 0; i < 5; ++i) {
                         QApplication::processEvents();
                     }
                     // The menu is its own top-level window and is not part of the window's grab.
                     // Its grab is therefore painted on at its global position mapped into window
                     // coordinates.
                     QPixmap picture = w.grab();
                     {
                         // The painter is scoped so that it has finished with the pixmap before
                         // the label takes the picture.
                         QPainter p(&picture);
                         p.drawPixmap(w.mapFromGlobal(menu->pos()), menu->grab());
                     }
                     menu->hide();
                     // The label is created without a parent and carries the entry's name as its
                     // object name.
                     auto* label = new QLabel;
                     label->setObjectName(QStringLiteral("MNU_Creation"));
                     label->setPixmap(picture);
                     label->resize(picture.size());
                     return label;
                 },
                 {}, true});
    return g;
}

}  // namespace brv
