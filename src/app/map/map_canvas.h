#pragma once
// The map canvas: a black drawing surface that keeps its picture in an image
// between repaints. The map drawing itself paints into picture() and asks
// for a repaint.

#include <QImage>
#include <QWidget>

namespace brv {

class MapCanvas : public QWidget {
    Q_OBJECT
public:
    explicit MapCanvas(QWidget* parent = nullptr);

    // The kept picture, the size of the canvas.
    QImage& picture() { return picture_; }
    const QImage& picture() const { return picture_; }
    // Fills the picture with the background colour (black) and repaints.
    void clear();

    QSize sizeHint() const override { return {640, 480}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage picture_;
};

}  // namespace brv
