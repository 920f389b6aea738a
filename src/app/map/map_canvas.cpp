#include "map/map_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <cstring>

#include "map/map_picture.h"
#include "map/map_tool.h"

namespace brv {

namespace {

constexpr int kScrollThickness = 17;

// Pixels around the extent of the drag feedback that its pens may still
// touch: Qt's extent of a recording counts half the pen's width, the
// rasteriser can add a pixel at either end of a line.
constexpr int kFeedbackMargin = 4;

// Where the drag feedback will draw: the feedback is recorded first, and
// the recording's extent widened by the margin and by the widest pen it
// used. Empty when it draws nothing.
QRect feedbackExtent(const std::function<void(QPainter&)>& draw)
{
    QPicture recording;
    {
        QPainter painter(&recording);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        draw(painter);
    }
    const QRect extent = recording.boundingRect();
    if (!extent.isValid() || extent.isEmpty()) {
        return {};
    }
    return extent.adjusted(-kFeedbackMargin, -kFeedbackMargin, kFeedbackMargin, kFeedbackMargin);
}

// Copies the rectangle `r` of `from` into `to` (same size and format).
void copyRect(const QImage& from, QImage& to, const QRect& r)
{
    const int bytesPerPixel = from.depth() / 8;
    const auto offset = static_cast<std::size_t>(r.x()) * static_cast<std::size_t>(bytesPerPixel);
    const auto length = static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(bytesPerPixel);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        std::memcpy(to.scanLine(y) + offset, from.constScanLine(y) + offset, length);
    }
}

}  // namespace

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Pic"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    picture_ = QImage(QSize(1, 1), kMapPictureFormat);
    picture_.fill(Qt::black);
    base_ = picture_;

    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    hScroll_->setObjectName(QStringLiteral("HScroll"));
    vScroll_ = new QScrollBar(Qt::Vertical, this);
    vScroll_->setObjectName(QStringLiteral("VScroll"));
    for (QScrollBar* bar : {hScroll_, vScroll_}) {
        bar->setRange(0, ViewTransform::kScrollMax);
        bar->setSingleStep(1);
        bar->setPageStep(ViewTransform::kScrollLargeChange);
        bar->setValue(ViewTransform::kScrollMax / 2);
        bar->setCursor(Qt::ArrowCursor);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
    }
    connect(hScroll_, &QScrollBar::valueChanged, this, [this](int value) {
        if (view_.setHScroll(value, scrollBarsOn())) {
            redraw();
            emit viewChanged();
        }
    });
    connect(vScroll_, &QScrollBar::valueChanged, this, [this](int value) {
        if (view_.setVScroll(value, scrollBarsOn())) {
            redraw();
            emit viewChanged();
        }
    });
}

MapCanvas::~MapCanvas() = default;

void MapCanvas::attach(const Scenery& model, const Settings& settings, const Selection* selection)
{
    model_ = &model;
    settings_ = &settings;
    renderer_ = std::make_unique<MapRenderer>(model, view_, settings);
    renderer_->setOutlines(outlines_);
    renderer_->setHooks(hooks_);
    renderer_->setSelection(selection);
}

void MapCanvas::setOutlines(OutlineLookup lookup)
{
    outlines_ = std::move(lookup);
    if (renderer_) {
        renderer_->setOutlines(outlines_);
    }
}

void MapCanvas::setHooks(const RedrawHooks& hooks)
{
    if (hooks.drawBackground) {
        hooks_.drawBackground = hooks.drawBackground;
    }
    if (hooks.refreshSelectionLabel) {
        hooks_.refreshSelectionLabel = hooks.refreshSelectionLabel;
    }
    if (hooks.refreshSectionsMenu) {
        hooks_.refreshSectionsMenu = hooks.refreshSectionsMenu;
    }
    if (hooks.selectionDrawn) {
        hooks_.selectionDrawn = hooks.selectionDrawn;
    }
    if (renderer_) {
        renderer_->setHooks(hooks_);
    }
}

void MapCanvas::clear()
{
    dragShown_ = false;
    picture_.fill(Qt::black);
    base_ = picture_.copy();
    update();
}

bool MapCanvas::scrollBarsOn() const
{
    return settings_ != nullptr && displayOption(*settings_, DisplayOption::ScrollBars);
}

void MapCanvas::openMap()
{
    if (!renderer_) {
        return;
    }
    const ScrollLayout layout = openMapView(view_, *model_, *settings_, size(), outlines_);
    placeScrollBars(layout);
    mapOpen_ = true;
}

void MapCanvas::closeMap()
{
    mapOpen_ = false;
    dragShown_ = false;
    redrawPending_ = false;
    emit mapClosed();
}

void MapCanvas::fitPictures()
{
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (base_.size() != wanted) {
        base_ = QImage(wanted, kMapPictureFormat);
    }
}

void MapCanvas::composeSelection()
{
    // A fresh copy of the base, into the kept picture's own buffer when it
    // has one of the right size.
    if (picture_.size() == base_.size() && picture_.format() == base_.format()) {
        std::memcpy(picture_.bits(), base_.constBits(), static_cast<std::size_t>(base_.sizeInBytes()));
    } else {
        picture_ = base_.copy();
    }
    QPainter painter(&picture_);
    renderer_->drawSelection(painter);
}

void MapCanvas::redraw()
{
    if (!renderer_) {
        return;
    }
    if (dragShown_) {
        redrawPending_ = true;
        return;
    }
    fitPictures();
    renderer_->setCanvasSize(base_.width(), base_.height());
    {
        QPainter painter(&base_);
        renderer_->drawBase(painter);
    }
    composeSelection();
    update();
}

void MapCanvas::refreshSelection()
{
    if (!renderer_ || !mapOpen_) {
        return;
    }
    if (dragShown_) {
        redrawPending_ = true;
        return;
    }
    if (base_.size() != size().expandedTo(QSize(1, 1))) {
        // The map was never drawn at this size: the redraw that comes with
        // the new size draws the selection too.
        return;
    }
    composeSelection();
    update();
}

void MapCanvas::beginDrag(bool keepSelection)
{
    if (!renderer_) {
        return;
    }
    dragShown_ = true;
    dragKeepsSelection_ = keepSelection;
    underlay_ = keepSelection ? picture_.copy() : base_.copy();
    // The picture may still differ from the underlay anywhere (the
    // selection that goes with the drag).
    dragDirty_ = picture_.rect();
}

void MapCanvas::showDrag(const std::function<void(QPainter&)>& draw)
{
    if (!dragShown_) {
        return;
    }
    // Only what the last feedback drew goes back to the underlay: the rest
    // of the picture is the underlay already.
    QRect restored = dragDirty_ & picture_.rect();
    if (picture_.size() == underlay_.size() && picture_.format() == underlay_.format()) {
        if (!restored.isEmpty()) {
            copyRect(underlay_, picture_, restored);
        }
    } else {
        picture_ = underlay_.copy();
        restored = picture_.rect();
    }
    const QRect drawn = feedbackExtent(draw) & picture_.rect();
    {
        QPainter painter(&picture_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // Nothing lands outside the rectangle that the next step restores.
        painter.setClipRect(drawn);
        draw(painter);
    }
    dragDirty_ = drawn;
    update(restored | drawn);
}

void MapCanvas::endDrag()
{
    if (!dragShown_) {
        return;
    }
    dragShown_ = false;
    redrawPending_ = false;
    underlay_ = QImage();
    redraw();
}

bool MapCanvas::zoomIn()
{
    if (!mapOpen_ || !view_.zoomIn()) {
        return false;
    }
    redraw();
    emit viewChanged();
    return true;
}

bool MapCanvas::zoomOut()
{
    if (!mapOpen_ || !view_.zoomOut()) {
        return false;
    }
    redraw();
    emit viewChanged();
    return true;
}

bool MapCanvas::zoomAt(bool in, int x, int y)
{
    if (!mapOpen_ || !(in ? view_.zoomInAt(x, y) : view_.zoomOutAt(x, y))) {
        return false;
    }
    redraw();
    emit viewChanged();
    return true;
}

void MapCanvas::centreView()
{
    if (!mapOpen_) {
        return;
    }
    view_.centre();
    redraw();
    emit viewChanged();
}

void MapCanvas::pan(ViewTransform::Arrow a)
{
    if (!mapOpen_) {
        return;
    }
    view_.pan(a);
    redraw();
    emit viewChanged();
}

void MapCanvas::recentre(int x, int y)
{
    if (!mapOpen_) {
        return;
    }
    view_.recentre(x, y);
    syncScrollBars();
    redraw();
    emit viewChanged();
}

void MapCanvas::showScrollBars(bool on)
{
    hScroll_->setVisible(on);
    vScroll_->setVisible(on);
}

void MapCanvas::syncScrollBars()
{
    const QSignalBlocker hb(hScroll_);
    const QSignalBlocker vb(vScroll_);
    hScroll_->setValue(view_.hScrollValue());
    vScroll_->setValue(view_.vScrollValue());
}

void MapCanvas::placeScrollBars(const ScrollLayout& layout)
{
    // A bar keeps its length when the canvas is too small to give it one.
    const int hWidth = layout.hScrollWidth.value_or(hScroll_->width());
    hScroll_->setGeometry(0, layout.hScrollTop, std::max(hWidth, 1), kScrollThickness);
    const int vHeight = layout.vScrollHeight.value_or(vScroll_->height());
    vScroll_->setGeometry(layout.vScrollLeft, layout.vScrollTop, kScrollThickness, std::max(vHeight, 1));
    syncScrollBars();
}

void MapCanvas::paintEvent(QPaintEvent* event)
{
    // Only the part asked for: a step of a drag repaints what it changed.
    QPainter painter(this);
    const QRect asked = event->rect();
    const QRect shown = asked & picture_.rect();
    if (shown != asked) {
        painter.fillRect(asked, Qt::black);
    }
    if (!shown.isEmpty()) {
        painter.drawImage(shown.topLeft(), picture_, shown);
    }
}

void MapCanvas::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size().expandedTo(QSize(1, 1));
    if (size != picture_.size()) {
        QImage grown(size, kMapPictureFormat);
        grown.fill(Qt::black);
        QPainter painter(&grown);
        painter.drawImage(QPoint(0, 0), picture_);
        painter.end();
        picture_ = grown;
    }
    QWidget::resizeEvent(event);
    if (mapOpen_ && renderer_) {
        // The view scale stays; the origin goes back to the new centre. A
        // drag under way goes on over the new picture.
        placeScrollBars(view_.resizeWindow(size.width(), size.height()));
        const bool dragging = dragShown_;
        const bool keep = dragKeepsSelection_;
        dragShown_ = false;
        redraw();
        if (dragging) {
            beginDrag(keep);
        }
        emit viewChanged();
    }
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    view_.setLastMouse(at.x(), at.y());
    const PixelPoint p = view_.lastMouse();
    emit pointerMoved(p.x, p.y);
    if (mapOpen_) {
        for (MapTool* tool : tools_) {
            if (tool->mouseMove(*event)) {
                return;
            }
        }
    }
    QWidget::mouseMoveEvent(event);
}

void MapCanvas::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPointF at = event->position();
    view_.setLastMouse(at.x(), at.y());
    if (mapOpen_) {
        // The tools see the press where the user made it, before a
        // recentring moves the map under the pointer.
        for (MapTool* tool : tools_) {
            if (tool->mousePress(*event)) {
                break;
            }
        }
    }
    if (event->button() == Qt::MiddleButton || (event->modifiers() & Qt::ShiftModifier)) {
        const PixelPoint p = view_.lastMouse();
        recentre(p.x, p.y);
    }
    event->accept();
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (mapOpen_) {
        for (MapTool* tool : tools_) {
            if (tool->mouseRelease(*event)) {
                return;
            }
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void MapCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (mapOpen_) {
        for (MapTool* tool : tools_) {
            if (tool->mouseDoubleClick(*event)) {
                return;
            }
        }
    }
    event->accept();
}

void MapCanvas::wheelEvent(QWheelEvent* event)
{
    if (!mapOpen_) {
        QWidget::wheelEvent(event);
        return;
    }
    // One zoom step per notch (120 eighths of a degree); the small steps of
    // a touchpad add up to one.
    wheelAngle_ += event->angleDelta().y();
    const QPointF at = event->position();
    const int x = ViewTransform::nearestPixel(at.x());
    const int y = ViewTransform::nearestPixel(at.y());
    while (wheelAngle_ >= 120) {
        wheelAngle_ -= 120;
        zoomAt(true, x, y);
    }
    while (wheelAngle_ <= -120) {
        wheelAngle_ += 120;
        zoomAt(false, x, y);
    }
    event->accept();
}

void MapCanvas::keyPressEvent(QKeyEvent* event)
{
    if (!mapOpen_) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (viewKey(event)) {
        return;
    }
    for (MapTool* tool : tools_) {
        if (tool->keyPress(*event)) {
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool MapCanvas::viewKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Plus:
        zoomIn();
        return true;
    case Qt::Key_Minus:
        zoomOut();
        return true;
    case Qt::Key_C:
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            centreView();
            return true;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With a modifier the arrows move the selection or the background.
        if (mods == Qt::NoModifier) {
            const ViewTransform::Arrow a = event->key() == Qt::Key_Left    ? ViewTransform::Arrow::Left
                                           : event->key() == Qt::Key_Right ? ViewTransform::Arrow::Right
                                           : event->key() == Qt::Key_Up    ? ViewTransform::Arrow::Up
                                                                           : ViewTransform::Arrow::Down;
            pan(a);
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

}  // namespace brv
