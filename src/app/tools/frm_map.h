#pragma once
// The import dialog of the background map: a BMP picture chosen from the
// drive, folder and file lists, shown in a preview with its size and colour
// count, and the picture's resolution in pixels per 100 metres.

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

#include "background/bmp_info.h"
#include "kit/designer_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace brv {

class DriveList;
class FolderList;
class FileList;

// The 256 x 256 preview: the picture in its top left corner, its larger
// side stretched to 256 pixels.
class BmpPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 256;
    explicit BmpPreview(QWidget* parent = nullptr);
    // Clears the preview and shows the picture (null: only cleared); w and h
    // are the picture's size from its header.
    void showPicture(const QImage& picture, int w, int h);
    // Size of the picture as drawn (0 x 0 when cleared).
    QSize drawnSize() const { return drawn_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage drawn_;
};

class frmMap : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 150;

    frmMap(Language language, Prompter& prompter, HelpService* help, QWidget* parent = nullptr);

    // Load: the program folder's drive and folder (the default drive's root
    // when they cannot be shown), the pattern "*.bmp", no information text,
    // the scale box from the BitmapScale setting.
    void load(const QString& programFolder, const QString& scaleSetting);
    // Moves the folder and file lists to a folder; false when it cannot be
    // shown (the lists stay where they were).
    bool openFolder(const QString& folder);
    // Selects a file of the list, as a click does; false when it is not listed.
    bool chooseFile(const QString& name);

    // Check: the scale (0 < value <= 500), then the chosen file's header. The
    // first failure shows its message, focuses its field and returns false.
    bool check();
    // OK: the checks, then the dialog closes accepted.
    void ok();

    // What OK accepted (valid after check() returned true).
    QString chosenPath() const { return chosenPath_; }
    QString scaleText() const;
    bmp::BmpInfo pictureHeader() const { return header_; }

    QString folder() const;
    QString infoText() const;

private:
    void build();
    void applyTexts();
    void showChosenFile();

    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    QLabel* LabelPattern = nullptr;
    FileList* File1 = nullptr;
    BmpPreview* PictureTexture = nullptr;
    QLabel* LabelBitmap = nullptr;
    QLabel* LabelGeneralEchelle = nullptr;
    QLineEdit* TextGeneralEchelle = nullptr;
    QLabel* LabelGeneralEchelleUnit = nullptr;
    QPushButton* Command3 = nullptr;  // OK
    QPushButton* Command1 = nullptr;  // Cancel
    QPushButton* Command2 = nullptr;  // Help

    QString chosenPath_;
    bmp::BmpInfo header_;
};

}  // namespace brv
