/*
 * Keeps the window's background picture in step with the program settings and paints it on each
 * redraw. The import dialog feeds take, hide undoes it, and fileEntry chooses between the two from
 * the window's background flag. Every redraw calls draw, which first runs syncWithWindow. While
 * the flag is off, syncWithWindow drops the picture in use and, with a project open, takes the
 * stored BitmapFile again. The path in use, its header and the cached pixels in picture_ change
 * together, and key presses reach nudge through the event filter.
 */
#include "tools/background_map.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>

#include "map/map_canvas.h"
#include "shell/main_window.h"
#include "tools/frm_map.h"

namespace brv {

// A child of the window, so it is deleted with it; the filter goes on both the window and its
// canvas so key presses sent to either reach nudge.
BackgroundMap::BackgroundMap(Form1& window) : QObject(&window), window_(window)
{
    setObjectName(QStringLiteral("BackgroundMap"));
    window.installEventFilter(this);
    if (MapCanvas* canvas = window.canvas()) {
        canvas->installEventFilter(this);
    }
}

BackgroundMap* BackgroundMap::of(Form1& window)
{
    // Found by the object name set in the constructor, so the two must stay equal.
    return window.findChild<BackgroundMap*>(QStringLiteral("BackgroundMap"), Qt::FindDirectChildrenOnly);
}

void BackgroundMap::fileEntry()
{
    if (window_.backgroundShown()) {
        hide();
    } else {
        import();
    }
}

void BackgroundMap::prepare(frmMap& dialog) const
{
    dialog.load(window_.programFolder(), QString::fromStdString(window_.settings().bitmapScale));
    dialog.move(window_.pos() + QPoint(43, 43));
}

void BackgroundMap::import()
{
    frmMap dialog(window_.language(), window_.prompter(), &window_.help(), &window_);
    prepare(dialog);
    if (dialog.exec() == QDialog::Accepted) {
        take(dialog.chosenPath(), dialog.scaleText(), dialog.pictureHeader());
    }
}

// The flag is set before the redraw so that draw's syncWithWindow keeps the new path instead of
// clearing it; forgetting picture_ makes the next draw decode the new file.
void BackgroundMap::take(const QString& path, const QString& scaleText, const bmp::BmpInfo& header)
{
    Settings& s = window_.settings();
    s.bitmapFile = path.toStdString();
    s.bitmapScale = scaleText.toStdString();
    window_.MajFichierConfig();
    inUse_ = path;
    header_ = header;
    picture_.forget();
    window_.setBackgroundShown(true);
    window_.redrawMap();
}

void BackgroundMap::hide()
{
    inUse_.clear();
    header_ = {};
    picture_.forget();
    window_.settings().bitmapFile.clear();
    window_.MajFichierConfig();
    // With the flag off, the redraw's syncWithWindow clears the path again and takeStored finds
    // BitmapFile empty, so nothing comes back.
    window_.setBackgroundShown(false);
    window_.redrawMap();
}

void BackgroundMap::takeStored()
{
    Settings& s = window_.settings();
    if (s.bitmapFile.empty()) {
        return;
    }
    const QString path = QString::fromStdString(s.bitmapFile);
    if (!QFileInfo(path).isFile()) {
        s.bitmapFile.clear();
        window_.MajFichierConfig();
        return;
    }
    inUse_ = path;
    // A header that cannot be read leaves a default one; the picture stays in use and draw reads
    // the header again. No redraw is asked for here.
    header_ = bmp::readBmpInfoFile(s.bitmapFile).value_or(bmp::BmpInfo{});
    picture_.forget();
    window_.setBackgroundShown(true);
}

void BackgroundMap::syncWithWindow()
{
    // New, Open and Close drop the picture in use; the map that opens next
    // takes the stored one again.
    if (window_.backgroundShown()) {
        return;
    }
    inUse_.clear();
    if (window_.projectOpen()) {
        takeStored();
    }
}

void BackgroundMap::draw(QPainter& painter)
{
    // Cleared first so every early return reports nothing drawn.
    drawn_ = false;
    syncWithWindow();
    if (inUse_.isEmpty()) {
        return;
    }
    // The picture is read from its file at every redraw, its size included,
    // so that a picture changed on disk shows as it is now.
    const std::optional<bmp::BmpInfo> header = bmp::readBmpInfoFile(QFile::encodeName(inUse_).toStdString());
    const std::optional<double> scale = backgroundScale(window_.settings());
    // The path stays in use, so the next redraw tries the file again.
    if (!header || !scale) {
        picture_.forget();
        return;
    }
    header_ = *header;
    BackgroundLayer layer;
    layer.path = inUse_;
    layer.header = *header;
    layer.pixelsPer100m = *scale;
    layer.offsetX = bmp::offsetValue(window_.settings().offsetX);
    layer.offsetY = bmp::offsetValue(window_.settings().offsetY);
    // picture_ is passed as the cache, so an unchanged file is decoded only once.
    drawn_ = GraphBitmap(painter, layer, window_.canvas()->view(), window_.scenery().scale, &picture_);
}

bool BackgroundMap::nudge(int key, Qt::KeyboardModifiers modifiers)
{
    MapCanvas* canvas = window_.canvas();
    if (!window_.projectOpen() || canvas == nullptr || !canvas->isVisible() || !canvas->mapOpen()) {
        return false;
    }
    // Other modifier bits, such as the keypad flag an arrow key may carry, are masked off so they
    // do not spoil the match.
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                                    Qt::MetaModifier);
    int step = 0;
    // Only these exact pairs count: Shift+Ctrl+Alt together matches none, and the key goes on to
    // its usual handling.
    if (mods == (Qt::ShiftModifier | Qt::ControlModifier)) {
        step = 50;
    } else if (mods == (Qt::ControlModifier | Qt::AltModifier)) {
        step = 10;
    } else if (mods == (Qt::ShiftModifier | Qt::AltModifier)) {
        step = 500;
    } else {
        return false;
    }
    Settings& s = window_.settings();
    std::string* setting = nullptr;
    switch (key) {
    case Qt::Key_Left:
        setting = &s.offsetX;
        step = -step;
        break;
    case Qt::Key_Right:
        setting = &s.offsetX;
        break;
    case Qt::Key_Up:
        // The offset grows to the south: up is a smaller offset.
        setting = &s.offsetY;
        step = -step;
        break;
    case Qt::Key_Down:
        setting = &s.offsetY;
        break;
    default:
        return false;
    }
    *setting = std::to_string(bmp::movedOffset(bmp::offsetValue(*setting), step));
    window_.MajFichierConfig();
    window_.redrawMap();
    return true;
}

bool BackgroundMap::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The event is consumed only when it was a move; any other key is handled as usual.
        if (nudge(key->key(), key->modifiers())) {
            key->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brv
