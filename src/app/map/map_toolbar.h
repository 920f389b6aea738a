#pragma once
// The toolbar strip above the map: fourteen 32 x 32 images at fixed places.
// Each image shows its released picture (resource/<name>_d.ico of the
// program folder) and, while a mouse button is held on it, its pressed
// picture (<name>_b.ico); the picture file is read anew at every press and
// release.

#include <QLabel>
#include <QString>
#include <QWidget>
#include <vector>

#include "map/map_edits.h"
#include "text/language.h"

namespace brv {

class ToolbarImage : public QLabel {
    Q_OBJECT
public:
    ToolbarImage(const QString& objectName, const QString& pictureBase, const QString& programFolder,
                 QWidget* parent = nullptr);

    QString pictureBase() const { return base_; }
    // True while a mouse button is held on the image.
    bool pressed() const { return pressed_; }

signals:
    // A left click: pressed and released on the image.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showPicture(bool pressedPicture);

    QString base_;
    QString folder_;
    bool pressed_ = false;
};

class MapToolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 35;
    static constexpr int kImageSize = 32;

    struct Place {
        const char* name;     // object name of the image
        int left;             // left edge in pixels
        const char* picture;  // picture base name
        bool editButton;      // shown by the selection only
        const char* tipEn;    // tooltip, English and French
        const char* tipFr;
    };
    static const std::vector<Place>& places();

    explicit MapToolbar(const QString& programFolder, QWidget* parent = nullptr);

    ToolbarImage* image(const QString& name) const;
    // Shows or hides the seven edit buttons together.
    void showEditButtons(bool on);
    // Shows the edit buttons a selection asks for, hides the others.
    void showEditButtons(const EditButtons& b);
    // The tooltips in the language.
    void setLanguage(Language language);

private:
    std::vector<ToolbarImage*> images_;
};

}  // namespace brv
