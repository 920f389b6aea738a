#include "map/map_canvas.h"

#include <QPainter>
#include <QResizeEvent>

namespace brv {

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Pic"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    picture_ = QImage(QSize(1, 1), QImage::Format_RGB32);
    picture_.fill(Qt::black);
}

void MapCanvas::clear()
{
    picture_.fill(Qt::black);
    update();
}

void MapCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(QPoint(0, 0), picture_);
}

void MapCanvas::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size().expandedTo(QSize(1, 1));
    if (size != picture_.size()) {
        QImage grown(size, QImage::Format_RGB32);
        grown.fill(Qt::black);
        QPainter painter(&grown);
        painter.drawImage(QPoint(0, 0), picture_);
        painter.end();
        picture_ = grown;
    }
    QWidget::resizeEvent(event);
}

}  // namespace brv
