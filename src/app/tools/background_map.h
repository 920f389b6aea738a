#pragma once
// The background map of the main window: a BMP picture laid under the map's
// objects, chosen in the import dialog, drawn stretched on every redraw,
// hidden again by the same File entry, and moved with the keyboard. The
// picture's file, resolution and offset are settings of the program, not of
// the project: while a picture file is set, every map that opens shows it.

#include <QObject>
#include <QString>
#include <Qt>

#include "background/bmp_info.h"
#include "tools/background_picture.h"

class QPainter;

namespace brv {

class Form1;
class frmMap;

class BackgroundMap : public QObject {
    Q_OBJECT
public:
    // Lives as long as the window (a child of it); watches the keys of the
    // window and of its canvas.
    explicit BackgroundMap(Form1& window);
    // The window's background map (nullptr before the tools are connected).
    static BackgroundMap* of(Form1& window);

    // The picture file in use; empty when no picture is shown.
    QString pathInUse() const { return inUse_; }
    bmp::BmpInfo header() const { return header_; }

    // File entry 6: the import dialog while no picture is shown, else hide.
    void fileEntry();
    // Opens the import dialog; on OK takes its picture.
    void import();
    // Places the dialog, loads it from the settings and the program folder.
    void prepare(frmMap& dialog) const;
    // What OK stores once its checks passed: the picture in use, the
    // BitmapFile and BitmapScale settings written, the hide text on the
    // File entry, the map redrawn.
    void take(const QString& path, const QString& scaleText, const bmp::BmpInfo& header);
    // Hides the picture: no picture in use, BitmapFile emptied (the scale
    // and the offsets stay), the settings written, the import text on the
    // File entry, the map redrawn.
    void hide();
    // Opening a map: the picture of BitmapFile becomes the picture in use
    // when its file exists; a file that has gone is forgotten.
    void takeStored();

    // Moves the picture for an arrow key with Shift+Ctrl (50 map units),
    // Ctrl+Alt (10) or Shift+Alt (500), while the map is shown: the offset
    // setting changes, the settings file is written and the map redrawn.
    // True when the key was such a move.
    bool nudge(int key, Qt::KeyboardModifiers modifiers);

    // The redraw's background step (GraphBitmap). A picture file that has
    // gone or cannot be read draws nothing and stays in use; the next map
    // that opens forgets a file that has gone.
    void draw(QPainter& painter);
    // True when the last redraw drew the picture.
    bool drawnLastTime() const { return drawn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncWithWindow();

    Form1& window_;
    QString inUse_;
    bmp::BmpInfo header_;
    BackgroundPictureFile picture_;
    bool drawn_ = false;
};

}  // namespace brv
