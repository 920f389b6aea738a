#include "map/map_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include "map/map_picture.h"

namespace brv {

namespace {

constexpr int kScrollThickness = 17;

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
    renderer_->setSelection(selection);
}

void MapCanvas::setOutlines(OutlineLookup lookup)
{
    outlines_ = std::move(lookup);
    if (renderer_) {
        renderer_->setOutlines(outlines_);
    }
}

void MapCanvas::setHooks(RedrawHooks hooks)
{
    if (renderer_) {
        renderer_->setHooks(std::move(hooks));
    }
}

void MapCanvas::clear()
{
    picture_.fill(Qt::black);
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
}

void MapCanvas::redraw()
{
    if (!renderer_) {
        return;
    }
    if (picture_.size() != size().expandedTo(QSize(1, 1))) {
        picture_ = QImage(size().expandedTo(QSize(1, 1)), kMapPictureFormat);
    }
    drawMapPicture(picture_, *renderer_);
    update();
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
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(QPoint(0, 0), picture_);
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
        // The view scale stays; the origin goes back to the new centre.
        placeScrollBars(view_.resizeWindow(size.width(), size.height()));
        redraw();
        emit viewChanged();
    }
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    view_.setLastMouse(at.x(), at.y());
    const PixelPoint p = view_.lastMouse();
    emit pointerMoved(p.x, p.y);
    QWidget::mouseMoveEvent(event);
}

void MapCanvas::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPointF at = event->position();
    view_.setLastMouse(at.x(), at.y());
    if (event->button() == Qt::MiddleButton || (event->modifiers() & Qt::ShiftModifier)) {
        const PixelPoint p = view_.lastMouse();
        recentre(p.x, p.y);
    }
    QWidget::mousePressEvent(event);
}

void MapCanvas::keyPressEvent(QKeyEvent* event)
{
    if (!mapOpen_) {
        QWidget::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Plus:
        zoomIn();
        return;
    case Qt::Key_Minus:
        zoomOut();
        return;
    case Qt::Key_C:
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            centreView();
            return;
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
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace brv
