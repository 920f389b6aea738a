#pragma once
// Shared steps of the map tests: a shown main window whose canvas has a
// chosen size, and pixel helpers. (The sample airport comes into a test
// folder with TestFolder::copySample.)

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QString>

#include "map/map_canvas.h"
#include "test_folder.h"

namespace brv::test {

// Shows the window and sizes it so that its client area (the canvas) is
// `client` pixels.
inline void showWithClientSize(QMainWindow& w, QSize client)
{
    w.show();
    w.resize(client);
    QApplication::processEvents();
    for (int i = 0; i < 3 && w.centralWidget()->size() != client; ++i) {
        const QSize extra = w.size() - w.centralWidget()->size();
        w.resize(client + extra);
        QApplication::processEvents();
    }
}

inline int countNonBlack(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            n += (img.pixel(x, y) & 0xffffff) != 0;
        }
    }
    return n;
}

// True when a pixel of colour c lies within `reach` pixels of p.
inline bool colourNear(const QImage& img, QPoint p, QColor c, int reach = 1)
{
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (img.rect().contains(q) && (img.pixel(q) & 0xffffff) == (c.rgb() & 0xffffff)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace brv::test
