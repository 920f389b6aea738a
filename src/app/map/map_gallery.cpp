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

void sendMouse(MapCanvas& canvas, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), canvas.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &e);
}

QPoint pixel(const MapCanvas& canvas, double x, double y)
{
    const PixelPoint p = canvas.view().toPixel(x, y);
    return {p.x, p.y};
}

// The first polygon point well inside the canvas, or nothing.
std::optional<QPoint> visiblePolygonPoint(Form1& w)
{
    const Scenery& s = w.scenery();
    const QRect inside = w.canvas()->rect().adjusted(80, 80, -80, -80);
    for (int n = 1; n <= s.count(Kind::Polygone); ++n) {
        const Object& o = s.object(Kind::Polygone, n);
        for (int i = 1; i <= pointCount(o, Kind::Polygone); ++i) {
            const QPoint p = pixel(*w.canvas(), o.point(i).x, o.point(i).y);
            if (inside.contains(p)) {
                return p;
            }
        }
    }
    return std::nullopt;
}

// Where the gallery's drag began.
QPoint dragStart;

}  // namespace

std::vector<GalleryEntry> mapGallery()
{
    std::vector<GalleryEntry> g;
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
                     const std::optional<QPoint> at = visiblePolygonPoint(w);
                     if (!at) {
                         return &w;
                     }
                     dragStart = *at;
                     // Select the point, press on it again and drag it away.
                     sendMouse(c, QEvent::MouseButtonPress, *at, Qt::LeftButton, Qt::LeftButton);
                     sendMouse(c, QEvent::MouseButtonRelease, *at, Qt::LeftButton, Qt::NoButton);
                     sendMouse(c, QEvent::MouseButtonPress, *at, Qt::LeftButton, Qt::LeftButton);
                     for (int step = 1; step <= 6; ++step) {
                         sendMouse(c, QEvent::MouseMove, *at + QPoint(9 * step, 6 * step), Qt::NoButton,
                                   Qt::LeftButton);
                     }
                     return &w;
                 },
                 [](Form1& w) {
                     // The drag ends and is undone: the project is as it was.
                     MapCanvas& c = *w.canvas();
                     if (w.mapEditor().selectTool().dragging()) {
                         sendMouse(c, QEvent::MouseButtonRelease, dragStart + QPoint(54, 36), Qt::LeftButton,
                                   Qt::NoButton);
                         w.document().undoStack().undo();
                     }
                     w.mapEditor().DeselectAll();
                 },
                 false});
    g.push_back({QStringLiteral("MNU_Creation"),
                 [](Form1& w) -> QWidget* {
                     // The main window with the menu open over the map, as one
                     // picture.
                     MapCanvas& c = *w.canvas();
                     const QPoint at(c.width() / 2 - 60, c.height() / 2 - 80);
                     w.mapEditor().createTool().openMenu({at.x(), at.y()});
                     QMenu* menu = w.menus().creation;
                     for (int i = 0; i < 5; ++i) {
                         QApplication::processEvents();
                     }
                     QPixmap picture = w.grab();
                     {
                         QPainter p(&picture);
                         p.drawPixmap(w.mapFromGlobal(menu->pos()), menu->grab());
                     }
                     menu->hide();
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
