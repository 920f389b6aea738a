#pragma once
// The map canvas: a black drawing surface that keeps its picture in an image
// between repaints. Once bound to a model it owns the view of the map and the
// renderer, the two scroll bars inside its bottom and right edges, and the
// view keys, the mouse wheel and mouse recentring; every change of view
// redraws the whole map into the kept picture.
//
// The picture is kept in layers: the map with nothing highlighted (the
// base), and over a copy of it the selection and, while an item is dragged,
// the drag's feedback. A change of selection or a step of a drag only draws
// those over the base again. Mouse events and the keys the view does not
// use go to the editing tools.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "map/macro_outline.h"
#include "map/renderer.h"
#include "map/view_transform.h"

class QScrollBar;

namespace brv {

class MapTool;

class MapCanvas : public QWidget {
    Q_OBJECT
public:
    explicit MapCanvas(QWidget* parent = nullptr);
    ~MapCanvas() override;

    // The kept picture, the size of the canvas: what the canvas shows.
    QImage& picture() { return picture_; }
    const QImage& picture() const { return picture_; }
    // The map without the selection and the drag feedback.
    const QImage& basePicture() const { return base_; }
    // Fills the picture with the background colour (black) and repaints.
    void clear();

    QSize sizeHint() const override { return {640, 480}; }

    // Binds the canvas to the model it draws, the settings whose display
    // options it follows and the selection it highlights; all outlive the
    // canvas.
    void attach(const Scenery& model, const Settings& settings, const Selection* selection = nullptr);
    void setOutlines(OutlineLookup lookup);
    // Sets the redraw hooks that `hooks` carries; the ones it leaves empty
    // keep what was set before, so that the parts of the window (the
    // background picture, the selection label and menus) each add their
    // own without knowing about the others.
    void setHooks(const RedrawHooks& hooks);
    const RedrawHooks& hooks() const { return hooks_; }

    ViewTransform& view() { return view_; }
    const ViewTransform& view() const { return view_; }
    MapRenderer* renderer() { return renderer_.get(); }
    QScrollBar* hScroll() const { return hScroll_; }
    QScrollBar* vScroll() const { return vScroll_; }

    // Opens the map on the canvas's size (the client area): the fit and the
    // scroll-bar layout; the caller redraws. From then on resizes recentre.
    void openMap();
    // Forgets the open map (resizes no longer recentre).
    void closeMap();
    bool mapOpen() const { return mapOpen_; }
    // Redraws the whole map into the picture and repaints. While a drag
    // shows its feedback the redraw waits for the end of the drag.
    void redraw();
    // Draws the selection again over the base picture and repaints.
    void refreshSelection();

    // Drag feedback. beginDrag keeps the picture under the feedback: the
    // base alone, or the base with the selection as it is drawn now.
    // showDrag draws the feedback over a fresh copy of that picture with a
    // painter in XOR mode; endDrag forgets it and redraws the whole map.
    void beginDrag(bool keepSelection);
    void showDrag(const std::function<void(QPainter&)>& draw);
    void endDrag();
    bool dragShown() const { return dragShown_; }

    // The editing tools, asked in the order they were added.
    void addTool(MapTool* tool) { tools_.push_back(tool); }

    // View operations; each redraws when it changed the view.
    bool zoomIn();
    bool zoomOut();
    // One zoom step about a canvas pixel (the mouse wheel).
    bool zoomAt(bool in, int x, int y);
    void centreView();
    void pan(ViewTransform::Arrow a);
    void recentre(int x, int y);

    // Display option 1: the scroll bars shown and active.
    void showScrollBars(bool on);

signals:
    // The pointer moved over the canvas (pixel of the canvas).
    void pointerMoved(int x, int y);
    // The view changed and the map was redrawn.
    void viewChanged();
    // The map was closed (its project is no longer open).
    void mapClosed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool viewKey(QKeyEvent* event);
    void composeSelection();
    void fitPictures();
    void placeScrollBars(const ScrollLayout& layout);
    void syncScrollBars();
    bool scrollBarsOn() const;

    QImage picture_;
    QImage base_;
    QImage underlay_;  // the picture under the drag feedback
    QRect dragDirty_;  // where the picture may differ from the underlay
    bool dragShown_ = false;
    bool dragKeepsSelection_ = false;
    bool redrawPending_ = false;
    int wheelAngle_ = 0;
    std::vector<MapTool*> tools_;
    ViewTransform view_;
    std::unique_ptr<MapRenderer> renderer_;
    const Scenery* model_ = nullptr;
    const Settings* settings_ = nullptr;
    OutlineLookup outlines_;
    RedrawHooks hooks_;
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    bool mapOpen_ = false;
};

}  // namespace brv
