/*
 * Implements the toolbar images and the strip that places them. Each ToolbarImage reloads its
 * released or pressed picture from the program folder on every press and release. It emits clicked
 * only for a left release inside it that follows a press on it. MapToolbar builds one image per
 * entry of the static places table, in table order, so images_[i] belongs to places()[i].
 * setLanguage and the bool overload of showEditButtons rely on that index match, while the
 * EditButtons overload looks images up by object name.
 */
#include "map/map_toolbar.h"

#include <QMouseEvent>
#include <QPixmap>

#include "platform/program_folder.h"

namespace brv {

ToolbarImage::ToolbarImage(const QString& objectName, const QString& pictureBase, const QString& programFolder,
                           QWidget* parent)
    : QLabel(parent), base_(pictureBase), folder_(programFolder)
{
    setObjectName(objectName);
    setFixedSize(MapToolbar::kImageSize, MapToolbar::kImageSize);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::ArrowCursor);
    showPicture(false);
}

void ToolbarImage::showPicture(bool pressedPicture)
{
    // For base "disk04", the pressed picture is "resource/disk04_b.ico" and the released one is
    // "resource/disk04_d.ico" under the program folder.
    const QString file = programFile(folder_, QStringLiteral("resource/") + base_ +
                                                  (pressedPicture ? QStringLiteral("_b.ico") : QStringLiteral("_d.ico")));
    // A missing or unreadable picture leaves the image blank; the button
    // still works.
    QPixmap picture(file);
    // Only a loaded picture of another size is scaled, and its aspect ratio is kept. A 64 x 48
    // picture becomes 32 x 24 and is centred by the alignment.
    if (!picture.isNull() && picture.size() != QSize(MapToolbar::kImageSize, MapToolbar::kImageSize)) {
        picture = picture.scaled(MapToolbar::kImageSize, MapToolbar::kImageSize, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    }
    setPixmap(picture);
}

void ToolbarImage::mousePressEvent(QMouseEvent* event)
{
    // Any mouse button shows the pressed picture.
    pressed_ = true;
    showPicture(true);
    event->accept();
}

void ToolbarImage::mouseReleaseEvent(QMouseEvent* event)
{
    // Remembers the press state so that clicked fires only for a release that follows a press on
    // this image.
    const bool wasPressed = pressed_;
    pressed_ = false;
    showPicture(false);
    event->accept();
    // A release outside the image, or with another button, restores the released picture without a
    // click. The position is in the label's own coordinates.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

const std::vector<MapToolbar::Place>& MapToolbar::places()
{
    // Built once on the first call and shared afterwards. Images in one group sit 36 pixels apart
    // (a 32-pixel image plus a 4-pixel gap), as in 8, 44, 80, 116. A larger step, such as 116 to
    // 160, starts the next group. Entries marked true are the edit buttons.
    static const std::vector<Place> table = {
        {"ImageOpen", 8, "note04", false, "Open a project (Ctrl+O)", "Ouvrir un projet (Ctrl+O)"},
        {"ImageSave", 44, "disk04", false, "Save the project (Ctrl+S)", "Enregistrer le projet (Ctrl+S)"},
        {"ImageFs", 80, "plane", false, "Build the BGL, copy it to FS and start FS",
         "G\xc3\xa9n\xc3\xa9rer le BGL, le copier vers FS et lancer FS"},
        {"ImageBgl", 116, "bgl", false, "Build the BGL and copy it to FS",
         "G\xc3\xa9n\xc3\xa9rer le BGL et le copier vers FS"},
        {"ImageCenter", 160, "center", false, "Centre the view (C)", "Centrer la vue (C)"},
        {"ImageZoomP", 196, "misc18", false, "Zoom in (+)", "Zoom avant (+)"},
        {"ImageZoomM", 232, "misc19", false, "Zoom out (-)", "Zoom arri\xc3\xa8re (-)"},
        {"ImageRotPlus", 276, "rotplu", true, "Turn by +1 degree (F7)", "Tourner de +1 degr\xc3\xa9 (F7)"},
        {"ImageRotMoins", 312, "rotmoi", true, "Turn by -1 degree (F8)", "Tourner de -1 degr\xc3\xa9 (F8)"},
        {"ImageSup", 348, "trash0", true, "Delete the selection (Del)", "Supprimer la s\xc3\xa9lection (Suppr)"},
        {"ImageTwy", 392, "twy", true, "Taxi line on the edge to the next point (T)",
         "Ligne de taxi sur le c\xc3\xb4t\xc3\xa9 vers le point suivant (T)"},
        {"ImageIns", 428, "ins", true, "Insert a point after this one (Ins)",
         "Ins\xc3\xa9rer un point apr\xc3\xa8s celui-ci (Inser)"},
        {"ImagePtNext", 464, "ptnext", true, "Next point (0)", "Point suivant (0)"},
        {"ImagePtPrev", 500, "ptprev", true, "Previous point (9)", "Point pr\xc3\xa9" "c\xc3\xa9" "dent (9)"},
    };
    return table;
}

MapToolbar::MapToolbar(const QString& programFolder, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicHaut"));
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);
    setFixedHeight(kHeight);
    // (35 - 32) / 2 = 1, which centres the 32-pixel images vertically in the 35-pixel strip.
    const int top = (kHeight - kImageSize) / 2;
    for (const Place& p : places()) {
        auto* image = new ToolbarImage(QString::fromLatin1(p.name), QString::fromLatin1(p.picture), programFolder, this);
        image->move(p.left, top);
        // Edit buttons start hidden until a selection shows them.
        if (p.editButton) {
            image->hide();
        }
        images_.push_back(image);
    }
    // Tooltips start in English until setLanguage is called with another language.
    setLanguage(Language::English);
}

void MapToolbar::setLanguage(Language language)
{
    const auto& table = places();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The tooltip texts are UTF-8 literals, so they are converted with fromUtf8 rather than
        // fromLatin1.
        images_[i]->setToolTip(QString::fromUtf8(choose(language, table[i].tipEn, table[i].tipFr)));
    }
}

void MapToolbar::showEditButtons(const EditButtons& b)
{
    // A name with no image is ignored.
    auto show = [this](const char* name, bool on) {
        if (ToolbarImage* i = image(QString::fromLatin1(name))) {
            i->setVisible(on);
        }
    };
    // Both rotate buttons follow one flag, and the three point buttons follow another.
    show("ImageRotPlus", b.rotate);
    show("ImageRotMoins", b.rotate);
    show("ImageSup", b.remove);
    show("ImageTwy", b.taxi);
    show("ImageIns", b.points);
    show("ImagePtNext", b.points);
    show("ImagePtPrev", b.points);
}

// A linear search by object name over all fourteen images. Returns nullptr when no image has that
// name.
ToolbarImage* MapToolbar::image(const QString& name) const
{
    for (ToolbarImage* i : images_) {
        if (i->objectName() == name) {
            return i;
        }
    }
    return nullptr;
}

// Unlike the EditButtons overload, this one gives every edit button the same visibility.
void MapToolbar::showEditButtons(bool on)
{
    const auto& table = places();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].editButton) {
            images_[i]->setVisible(on);
        }
    }
}

}  // namespace brv
