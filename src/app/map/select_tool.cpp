/*
 * Turns mouse and key events into selection edits on the map editor. A left press hit-tests the
 * scenery: a new winner is selected, and pressing the current selection again arms a drag instead.
 * Once armed, a left-button move inside the drag reach starts a numbered drag on the canvas. Each
 * later move sends the selection to the pointer and installs drawFeedback as the canvas's drag
 * painter. A release runs stopDragging, which clears the drag state and has first the editor, then
 * the canvas, finish it. Keys move, turn, delete, open or clear the selection through the editor,
 * and each handler returns true only when it used the event.
 */
#include "map/select_tool.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "map/hit_test.h"
#include "map/map_canvas.h"
#include "map/map_edits.h"
#include "map/map_editor.h"
#include "shell/main_window.h"

namespace brv {

namespace {

// Strips only the keypad flag, so an arrow or Enter from the numeric keypad compares equal to the
// main keyboard's, while Shift, Ctrl and Alt still count.
Qt::KeyboardModifiers plainModifiers(const QInputEvent& e)
{
    return e.modifiers() & ~Qt::KeypadModifier;
}

// True when none of Ctrl, Alt and Meta is held; Shift and the keypad flag are ignored, so
// Shift+Delete still deletes.
bool noCommandModifier(const QKeyEvent& e)
{
    return !(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

void SelectTool::stopDragging()
{
    // A release that ends no drag returns here, so finishDrag and endDrag are called once per
    // drag.
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    // Back to (0, 0), the value lastDragPixel reports between drags.
    lastDrag_ = {};
    editor_.finishDrag();
    editor_.window().canvas()->endDrag();
}

bool SelectTool::mousePress(QMouseEvent& event)
{
    // The right button neither selects nor moves; the middle one pans.
    if (event.button() != Qt::LeftButton) {
        return false;
    }
    Form1& w = editor_.window();
    MapCanvas& canvas = *w.canvas();
    const ViewTransform& view = canvas.view();
    const PixelPoint at = view.lastMouse();
    // Only Alt on its own triggers the jump (Alt+Shift does not); it is not a drag step (false,
    // drag number 0), and the press then hit-tests as usual.
    if (plainModifiers(event) == Qt::AltModifier) {
        // The selected item first jumps to the pressed point.
        editor_.moveSelectionTo(view.toMap(at.x, at.y), false, 0);
    }
    // A press during a drag is consumed without hit-testing, so the selection cannot change
    // mid-drag.
    if (dragging_) {
        return true;
    }
    const Selection winner = hitTest(w.scenery(), w.settings(), pressedMapPoint(view, at.x, at.y));
    editor_.MajMenuSections();
    armed_ = false;
    // An empty hit never arms: a press on bare ground selects the empty selection. A press on the
    // current selection keeps it and arms the drag rather than reselecting.
    if (!winner.empty() && winner == w.document().selection()) {
        armed_ = true;
    } else {
        editor_.select(winner);
    }
    editor_.selectionShown();
    return true;
}

bool SelectTool::mouseMove(QMouseEvent& event)
{
    // buttons() must be exactly the left button: a move with left and right held, or with none, is
    // not handled.
    if (event.buttons() != Qt::LeftButton || !armed_) {
        return false;
    }
    Form1& w = editor_.window();
    MapCanvas& canvas = *w.canvas();
    const ViewTransform& view = canvas.view();
    const Selection& sel = w.document().selection();
    const PixelPoint pointer = view.lastMouse();
    // Until a drag starts, the pointer must come within drag reach of the selection; once
    // dragging, reach is no longer checked.
    if (!dragging_ && !withinReach(w.scenery(), view, sel, pointer, Reach::Drag)) {
        return false;
    }
    if (!dragging_) {
        // A point's marker goes; an object's highlight stays where the drag
        // began, under its moving copy.
        const bool point = sel.polygonPoint != 0 || sel.routePoint != 0;
        canvas.beginDrag(!point);
        dragging_ = true;
        // Every moveSelectionTo of this drag passes this fresh number, unlike the Alt jump's 0.
        drag_ = editor_.nextDragNumber();
    }
    lastDrag_ = pointer;
    editor_.moveSelectionTo(view.toMap(pointer.x, pointer.y), true, drag_);
    // The painter captures this step's pointer by value, so each repaint draws to the position of
    // the latest move.
    canvas.showDrag([this, pointer](QPainter& p) { drawFeedback(p, pointer); });
    return true;
}

void SelectTool::drawFeedback(QPainter& p, const PixelPoint& pointer)
{
    Form1& w = editor_.window();
    MapCanvas& canvas = *w.canvas();
    MapRenderer& r = *canvas.renderer();
    const ViewTransform& view = canvas.view();
    const Scenery& model = w.scenery();
    const Selection& sel = w.document().selection();
    const QColor highlight = r.colours().highlight;

    SelectedPoint sp;
    if (selectedPoint(model, sel, sp)) {
        // Rubber lines from the neighbours to the pointer: a polygon's
        // neighbours wrap round, a road's first and last points have one.
        const Object& o = model.object(sp.kind, sp.object);
        // A polygon of 5 points with point 1 selected gives before 0, wrapped to 5, and after 2. A
        // road's point 1 gives before 0, which rubber skips, so one line is drawn.
        int before = sp.point - 1;
        int after = sp.point + 1;
        if (sp.kind == Kind::Polygone) {
            before = before < 1 ? sp.count : before;
            after = after > sp.count ? 1 : after;
        }
        p.setPen(QPen(highlight, 1, Qt::SolidLine, Qt::FlatCap));
        const QPoint to(pointer.x, pointer.y);
        auto rubber = [&](int n) {
            // Also skips a neighbour equal to the point itself: a one-point polygon wraps both
            // before and after to 1.
            if (n < 1 || n > sp.count || n == sp.point) {
                return;
            }
            const PixelPoint from = view.toPixel(o.point(n).x, o.point(n).y);
            p.drawLine(QPoint(from.x, from.y), to);
        };
        rubber(before);
        // A two-point polygon wraps both neighbours to the same point; this draws that line once.
        if (after != before) {
            rubber(after);
        }
        return;
    }
    // The fuel area is checked before single objects and, like them, is drawn by the renderer in
    // the highlight colour.
    if (sel.fuel) {
        r.GraphDrawFue(p, highlight);
        return;
    }
    Kind k = Kind::Position;
    int n = 0;
    if (!selectedObject(model, sel, k, n)) {
        return;
    }
    switch (k) {
    case Kind::Piste: r.GraphDrawPis(p, n, highlight); break;
    case Kind::Batiment: r.GraphDrawBat(p, n, highlight); break;
    case Kind::Poly3d: r.GraphDrawP3d(p, n, highlight); break;
    case Kind::Dyn: r.GraphDrawDyn(p, n, highlight); break;
    case Kind::Position: r.DrawStartPosition(p, n, highlight); break;
    case Kind::Atis: r.GraphDrawAti(p, n, highlight); break;
    case Kind::Vor: r.GraphDrawVor(p, n, highlight); break;
    case Kind::Ndb: r.GraphDrawNdb(p, n, highlight); break;
    default: break;
    }
}

bool SelectTool::mouseRelease(QMouseEvent& event)
{
    // Read before stopDragging clears the flag; a release that ends no drag is left unhandled.
    const bool wasDragging = dragging_;
    stopDragging();
    // The right button's release opens the creation menu (the next tool).
    return wasDragging && event.button() != Qt::RightButton;
}

bool SelectTool::mouseDoubleClick(QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton) {
        return false;
    }
    // false here, true from Enter; both open the selection's dialog through the editor.
    editor_.AccessObject(false);
    return true;
}

bool SelectTool::keyPress(QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = plainModifiers(event);
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Exactly Shift, Ctrl or Alt; the other combinations belong to the
        // background picture, no modifier to the view.
        int step = 0;
        // Ctrl+Left gives dx -5, dy 0; Up gives a positive dy, matching toMap, where map Y grows
        // upward.
        if (mods == Qt::ShiftModifier) {
            step = 1;
        } else if (mods == Qt::ControlModifier) {
            step = 5;
        } else if (mods == Qt::AltModifier) {
            step = 20;
        } else {
            return false;
        }
        const int dx = event.key() == Qt::Key_Left ? -step : event.key() == Qt::Key_Right ? step : 0;
        const int dy = event.key() == Qt::Key_Up ? step : event.key() == Qt::Key_Down ? -step : 0;
        editor_.MoveSelection(dx, dy);
        return true;
    }
    case Qt::Key_F7:
    case Qt::Key_F8:
        if (mods != Qt::NoModifier) {
            return false;
        }
        // F7 passes +1, F8 -1; any modifier leaves the key to others.
        editor_.rotate(event.key() == Qt::Key_F7 ? +1 : -1);
        return true;
    case Qt::Key_Delete:
        if (!noCommandModifier(event)) {
            return false;
        }
        editor_.DeleteSelection();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!noCommandModifier(event)) {
            return false;
        }
        editor_.AccessObject(true);
        return true;
    case Qt::Key_Space:
        if (!noCommandModifier(event)) {
            return false;
        }
        editor_.DeselectAll();
        // The canvas is redrawn here once the selection is cleared, and the key is consumed.
        editor_.window().canvas()->redraw();
        return true;
    default:
        return false;
    }
}

}  // namespace brv
