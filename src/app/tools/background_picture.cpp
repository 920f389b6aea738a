/*
 * Turns the background settings into a placed, painted picture. backgroundScale and
 * backgroundLayerOf build a BackgroundLayer from the settings. backgroundRect gives
 * bmp::placeBackground the view's scale and origin plus the layer's resolution, offsets and header
 * size, and gets back a canvas rectangle. GraphBitmap clips that rectangle to the painter's
 * device, gets the pixels through BackgroundPictureFile and copies them over what is below. The
 * cache holds one decoded image keyed by path, file size and modification time.
 */
#include "tools/background_picture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kit/designer_dialog.h"

namespace brv {

const QImage& BackgroundPictureFile::load(const QString& path)
{
    const QFileInfo info(path);
    // A missing file empties the cache, so the returned image is null.
    if (!info.isFile()) {
        forget();
        return image_;
    }
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    // The held image is reused only when path, size and time all match and an image is held.
    if (path == path_ && size == size_ && modified == modified_ && !image_.isNull()) {
        return image_;
    }
    QImageReader reader(path);
    // Orientation metadata is ignored; the pixels are used as stored.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) {
        // A file that no longer decodes drops the old picture rather than showing it.
        forget();
        return image_;
    }
    // The key fields are set only after a successful read.
    path_ = path;
    size_ = size;
    modified_ = modified;
    // Copied as it is stored, without blending: the picture is opaque.
    image_ = image.convertToFormat(QImage::Format_RGB32);
    return image_;
}

std::optional<double> backgroundScale(const Settings& settings)
{
    // Parsed with the English setting, whatever the designer's language.
    const std::optional<double> v = readUserNumber(QString::fromStdString(settings.bitmapScale), Language::English);
    // The "greater than" test also turns away NaN, and isfinite turns away infinity: "0" and "-3"
    // both give nothing.
    if (!v || !(*v > 0) || !std::isfinite(*v)) {
        return std::nullopt;
    }
    return v;
}

std::optional<BackgroundLayer> backgroundLayerOf(const Settings& settings)
{
    if (settings.bitmapFile.empty()) {
        return std::nullopt;
    }
    // The header is read from the setting's text as it stands.
    const std::optional<bmp::BmpInfo> header = bmp::readBmpInfoFile(settings.bitmapFile);
    const std::optional<double> scale = backgroundScale(settings);
    if (!header || !scale) {
        return std::nullopt;
    }
    BackgroundLayer layer;
    layer.path = QString::fromStdString(settings.bitmapFile);
    layer.header = *header;
    layer.pixelsPer100m = *scale;
    layer.offsetX = bmp::offsetValue(settings.offsetX);
    layer.offsetY = bmp::offsetValue(settings.offsetY);
    return layer;
}

std::optional<bmp::CanvasRect> backgroundRect(const BackgroundLayer& layer, const ViewTransform& view,
                                              double unitsPerMetre)
{
    bmp::BackgroundView v;
    v.viewScale = view.viewScale();
    v.originX = view.originX();
    v.originY = view.originY();
    v.unitsPerMetre = unitsPerMetre;
    bmp::BackgroundPicture pic;
    pic.pixelsPer100m = layer.pixelsPer100m;
    pic.offsetX = layer.offsetX;
    pic.offsetY = layer.offsetY;
    pic.width = layer.header.width;
    pic.height = layer.header.height;
    return bmp::placeBackground(v, pic);
}

bool GraphBitmap(QPainter& painter, const BackgroundLayer& layer, const ViewTransform& view, double unitsPerMetre,
                 BackgroundPictureFile* cache)
{
    // Checked before the file is touched; written as a "greater than" test, it rejects NaN too.
    if (layer.path.isEmpty() || !(layer.pixelsPer100m > 0)) {
        return false;
    }
    const std::optional<bmp::CanvasRect> placed = backgroundRect(layer, view, unitsPerMetre);
    if (!placed || placed->width <= 0 || placed->height <= 0) {
        return false;
    }
    const QPaintDevice* device = painter.device();
    if (device == nullptr) {
        return false;
    }
    const bmp::CanvasRect r = *placed;
    // Sums and clipping are done in 64 bits, so r.left + r.width cannot overflow int.
    const std::int64_t canvasW = device->width();
    const std::int64_t canvasH = device->height();
    // Only what reaches the canvas is copied.
    const std::int64_t left = std::max<std::int64_t>(r.left, 0);
    const std::int64_t top = std::max<std::int64_t>(r.top, 0);
    const std::int64_t right = std::min<std::int64_t>(r.left + r.width, canvasW);
    const std::int64_t bottom = std::min<std::int64_t>(r.top + r.height, canvasH);
    // A rectangle wholly off the canvas draws nothing and never loads the file: left -300 and
    // width 200 give right -100, below left 0.
    if (left >= right || top >= bottom) {
        return false;
    }

    BackgroundPictureFile local;
    // Without a cache, the local one decodes the file on every call.
    const QImage& image = (cache != nullptr ? *cache : local).load(layer.path);
    if (image.isNull()) {
        return false;
    }

    // The painter's mode and hint are saved here and restored before returning true, so the
    // caller's painter is left as it was.
    const QPainter::CompositionMode mode = painter.compositionMode();
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    // Source replaces the pixels below instead of blending, and with smoothing off the stretch
    // takes the nearest pixels.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // When all four values stay below 1 << 20 (1,048,576), the rectangle fits QRect's int fields
    // and the painter stretches the whole image itself.
    constexpr std::int64_t kDirect = 1 << 20;
    if (std::llabs(r.left) < kDirect && std::llabs(r.top) < kDirect && r.width < kDirect && r.height < kDirect) {
        painter.drawImage(QRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width),
                                static_cast<int>(r.height)),
                          image);
    } else {
        // A picture stretched far beyond the canvas: each canvas pixel that
        // the picture covers takes the picture pixel under its centre. A
        // painter's fractional source rectangle would be narrower than one
        // picture pixel here and lose the borders between them.
        const QImage source = image.convertToFormat(QImage::Format_RGB32);
        // Picture pixels per canvas pixel: a 100-pixel-wide picture stretched to 3,000,000 gives
        // fx = 1/30000.
        const double fx = static_cast<double>(source.width()) / static_cast<double>(r.width);
        const double fy = static_cast<double>(source.height()) / static_cast<double>(r.height);
        // Maps a canvas pixel's centre back to a picture pixel. With r.left = -1,500,000, a width
        // of 3,000,000 and 100 pixels, canvas x = 0 gives (1,500,000 + 0.5) / 30000 = 50.00002,
        // floored to 50; the clamp keeps rounding at the edges inside the picture.
        auto pictureIndex = [](std::int64_t at, std::int64_t start, double factor, int size) {
            const double v = std::floor((static_cast<double>(at - start) + 0.5) * factor);
            return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(size - 1)));
        };
        // Only the clipped part is built, so its size is bounded by the canvas and fits int.
        const int partW = static_cast<int>(right - left);
        const int partH = static_cast<int>(bottom - top);
        // Column indices are the same on every row, so they are computed once.
        std::vector<int> columns(static_cast<std::size_t>(partW));
        for (int x = 0; x < partW; ++x) {
            columns[static_cast<std::size_t>(x)] = pictureIndex(left + x, r.left, fx, source.width());
        }
        QImage part(partW, partH, QImage::Format_RGB32);
        for (int y = 0; y < partH; ++y) {
            // One picture row per output row; both images are RGB32, so rows are read as QRgb
            // words.
            const auto* in =
                reinterpret_cast<const QRgb*>(source.constScanLine(pictureIndex(top + y, r.top, fy, source.height())));
            auto* out = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < partW; ++x) {
                out[x] = in[columns[static_cast<std::size_t>(x)]];
            }
        }
        // The part is already at canvas size, so it is drawn unscaled at the clipped corner.
        painter.drawImage(QPoint(static_cast<int>(left), static_cast<int>(top)), part);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.setCompositionMode(mode);
    return true;
}

}  // namespace brv
