#pragma once
// The map canvas: a black drawing surface that keeps its picture in an image
// between repaints. Once bound to a model it owns the view of the map and the
// renderer, the two scroll bars inside its bottom and right edges, and the
// view keys and mouse recentring; every change of view redraws the whole map
// into the kept picture.

#include <QImage>
#include <QWidget>
#include <memory>

#include "map/macro_outline.h"
#include "map/renderer.h"
#include "map/view_transform.h"

class QScrollBar;

namespace brv {

class MapCanvas : public QWidget {
    Q_OBJECT
public:
    explicit MapCanvas(QWidget* parent = nullptr);
    ~MapCanvas() override;

    // The kept picture, the size of the canvas.
    QImage& picture() { return picture_; }
    const QImage& picture() const { return picture_; }
    // Fills the picture with the background colour (black) and repaints.
    void clear();

    QSize sizeHint() const override { return {640, 480}; }

    // Binds the canvas to the model it draws, the settings whose display
    // options it follows and the selection it highlights; all outlive the
    // canvas.
    void attach(const Scenery& model, const Settings& settings, const Selection* selection = nullptr);
    void setOutlines(OutlineLookup lookup);
    void setHooks(RedrawHooks hooks);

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
    // Redraws the whole map into the picture and repaints.
    void redraw();

    // View operations; each redraws when it changed the view.
    bool zoomIn();
    bool zoomOut();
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeScrollBars(const ScrollLayout& layout);
    void syncScrollBars();
    bool scrollBarsOn() const;

    QImage picture_;
    ViewTransform view_;
    std::unique_ptr<MapRenderer> renderer_;
    const Scenery* model_ = nullptr;
    const Settings* settings_ = nullptr;
    OutlineLookup outlines_;
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    bool mapOpen_ = false;
};

}  // namespace brv
