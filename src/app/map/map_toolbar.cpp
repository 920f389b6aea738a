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
    const QString file = programFile(folder_, QStringLiteral("resource/") + base_ +
                                                  (pressedPicture ? QStringLiteral("_b.ico") : QStringLiteral("_d.ico")));
    // A missing or unreadable picture leaves the image blank; the button
    // still works.
    QPixmap picture(file);
    if (!picture.isNull() && picture.size() != QSize(MapToolbar::kImageSize, MapToolbar::kImageSize)) {
        picture = picture.scaled(MapToolbar::kImageSize, MapToolbar::kImageSize, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    }
    setPixmap(picture);
}

void ToolbarImage::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    showPicture(true);
    event->accept();
}

void ToolbarImage::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = pressed_;
    pressed_ = false;
    showPicture(false);
    event->accept();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

const std::vector<MapToolbar::Place>& MapToolbar::places()
{
    static const std::vector<Place> table = {
        {"ImageOpen", 8, "note04", false},     {"ImageSave", 44, "disk04", false},
        {"ImageFs", 80, "plane", false},       {"ImageBgl", 116, "bgl", false},
        {"ImageCenter", 160, "center", false}, {"ImageZoomP", 196, "misc18", false},
        {"ImageZoomM", 232, "misc19", false},  {"ImageRotPlus", 276, "rotplu", true},
        {"ImageRotMoins", 312, "rotmoi", true}, {"ImageSup", 348, "trash0", true},
        {"ImageTwy", 392, "twy", true},        {"ImageIns", 428, "ins", true},
        {"ImagePtNext", 464, "ptnext", true},  {"ImagePtPrev", 500, "ptprev", true},
    };
    return table;
}

MapToolbar::MapToolbar(const QString& programFolder, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicHaut"));
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);
    setFixedHeight(kHeight);
    const int top = (kHeight - kImageSize) / 2;
    for (const Place& p : places()) {
        auto* image = new ToolbarImage(QString::fromLatin1(p.name), QString::fromLatin1(p.picture), programFolder, this);
        image->move(p.left, top);
        if (p.editButton) {
            image->hide();
        }
        images_.push_back(image);
    }
}

ToolbarImage* MapToolbar::image(const QString& name) const
{
    for (ToolbarImage* i : images_) {
        if (i->objectName() == name) {
            return i;
        }
    }
    return nullptr;
}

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
