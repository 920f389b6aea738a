#pragma once
// Drawing the background picture under the map (GraphBitmap): the picture
// file is read at every redraw and stretched into its place on the canvas,
// replacing what is under it. A picture file that has gone or cannot be
// read draws nothing; the map around it is drawn as always.

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QString>
#include <optional>

#include "background/bmp_info.h"
#include "map/view_transform.h"
#include "settings/settings.h"

namespace brv {

// The picture of the last redraw, read again when the file changed (its
// size or time of change) and forgotten when it cannot be read.
class BackgroundPictureFile {
public:
    // The picture of the file, read from disk unless this very file was
    // read last time; a null image when it cannot be read.
    const QImage& load(const QString& path);
    void forget() { *this = BackgroundPictureFile(); }

private:
    QString path_;
    qint64 size_ = -1;
    QDateTime modified_;
    QImage image_;
};

// What a redraw needs to place the picture.
struct BackgroundLayer {
    QString path;         // the picture file
    bmp::BmpInfo header;  // its size, read from the header
    double pixelsPer100m = 0;
    int offsetX = 0;
    int offsetY = 0;
};

// The picture's resolution from the BitmapScale setting (as the user typed
// it, the system's decimal separator or "."); nothing unless it is a number
// above 0.
std::optional<double> backgroundScale(const Settings& settings);

// The layer of the settings' picture file: its header, the BitmapScale and
// the offsets. Nothing when BitmapFile is empty, the file's header cannot be
// read or the scale is no number above 0.
std::optional<BackgroundLayer> backgroundLayerOf(const Settings& settings);

// Where the picture lands on a canvas of this view and project scale.
std::optional<bmp::CanvasRect> backgroundRect(const BackgroundLayer& layer, const ViewTransform& view,
                                              double unitsPerMetre);

// GraphBitmap: reads the picture (through the cache when one is given) and
// copies it stretched into its rectangle, clipped to the painter's device.
// False when nothing was drawn (no picture, nothing of it on the canvas).
bool GraphBitmap(QPainter& painter, const BackgroundLayer& layer, const ViewTransform& view, double unitsPerMetre,
                 BackgroundPictureFile* cache = nullptr);

}  // namespace brv
