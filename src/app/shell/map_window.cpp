// The map parts of the main window: the canvas, the toolbar strip above it
// and the status bar below it, opening the map of a project and the
// commands of the toolbar.

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLocale>

#include "build/build_controller.h"
#include "map/map_canvas.h"
#include "map/map_editor.h"
#include "map/map_picture.h"
#include "map/map_status_bar.h"
#include "map/map_toolbar.h"
#include "map/status_text.h"
#include "platform/pointer.h"
#include "shell/main_window.h"

namespace brv {

void Form1::buildMapArea(QWidget* central)
{
    // The canvas takes the whole client area; the toolbar strip and the
    // status bar lie over its top and bottom edges.
    Pic = new MapCanvas(central);
    Pic->attach(scenery(), settings_, &document_.selection());
    // Every change of the model is drawn at once; a change of selection
    // only draws the selection again over the map.
    connect(&document_, &ProjectDocument::changed, this, [this] { redrawMap(); });
    connect(&document_, &ProjectDocument::selectionChanged, this, [this] {
        if (projectOpen_) {
            Pic->refreshSelection();
        }
    });
    Pic->setOutlines([this](int s) { return static_cast<const MacroOutlines&>(macroOutlines_).slot(s); });
    PicHaut = new MapToolbar(programFolder_, central);
    PicBas = new MapStatusBar(central);
    // Nothing of the map shows until a project is open.
    Pic->hide();
    PicHaut->hide();
    PicBas->hide();
    central->installEventFilter(this);
    connect(Pic, &MapCanvas::pointerMoved, this, [this](int x, int y) { showPointerStatus(x, y); });
    connect(this, &Form1::languageChanged, this, [this](Language language) {
        PicHaut->setLanguage(language);
        if (projectOpen_ && mapEditor_ != nullptr) {
            mapEditor_->Toolbar3Maj();
        }
        // The position labels change language at once, not at the next
        // move of the pointer.
        if (projectOpen_ && statusPoint_) {
            ShowPositionStatus(*statusPoint_);
        }
    });
}

void Form1::layoutMapArea()
{
    QWidget* central = centralWidget();
    if (central == nullptr || Pic == nullptr) {
        return;
    }
    const QRect area = central->rect();
    Pic->setGeometry(area);
    PicHaut->setGeometry(0, 0, area.width(), MapToolbar::kHeight);
    PicBas->setGeometry(0, area.height() - MapStatusBar::kHeight, area.width(), MapStatusBar::kHeight);
    PicHaut->raise();
    PicBas->raise();
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        layoutMapArea();
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::connectToolbar()
{
    auto on = [this](const char* name, auto action) {
        connect(PicHaut->image(QString::fromLatin1(name)), &ToolbarImage::clicked, this, action);
    };
    on("ImageOpen", [this] { FileOpen(); });
    on("ImageSave", [this] {
        if (projectOpen_) {
            FileSave();
        }
    });
    on("ImageFs", [this] {
        if (projectOpen_) {
            builder_->imageFs();
        }
    });
    on("ImageBgl", [this] {
        if (projectOpen_) {
            builder_->imageBgl();
        }
    });
    on("ImageCenter", [this] { Pic->centreView(); });
    on("ImageZoomP", [this] { Pic->zoomIn(); });
    on("ImageZoomM", [this] { Pic->zoomOut(); });
    // The edit buttons, shown by the selection.
    on("ImageRotPlus", [this] { mapEditor_->rotate(+1); });
    on("ImageRotMoins", [this] { mapEditor_->rotate(-1); });
    on("ImageSup", [this] { mapEditor_->DeleteSelection(); });
    on("ImageTwy", [this] { mapEditor_->toggleTaxiLine(); });
    on("ImageIns", [this] { mapEditor_->insertPoint(); });
    on("ImagePtNext", [this] { mapEditor_->nextPoint(); });
    on("ImagePtPrev", [this] { mapEditor_->previousPoint(); });
}

void Form1::GraphMain()
{
    // A project opens with nothing selected and nothing to paste.
    mapEditor_->DeselectAll();
    Pic->hide();
    projectOpen_ = true;
    GraphInit();
    // A background picture whose file has gone is forgotten.
    if (!settings_.bitmapFile.empty() && !QFileInfo::exists(QString::fromStdString(settings_.bitmapFile))) {
        settings_.bitmapFile.clear();
        MajFichierConfig();
    }
    Pic->redraw();
    NormalPointer();
}

void Form1::GraphInit()
{
    // The fit needs the real client area, also before the window was shown.
    if (QLayout* l = layout()) {
        l->activate();
    }
    layoutMapArea();
    Pic->setEnabled(true);
    PicHaut->showEditButtons(false);
    Pic->show();
    Pic->openMap();
    applyDisplayOptions();
    document_.clearSelection();
    document_.setNewObject(false);
    Pic->setFocus(Qt::OtherFocusReason);
}

void Form1::applyDisplayOptions()
{
    const bool open = projectOpen_;
    Pic->showScrollBars(open && displayOption(settings_, DisplayOption::ScrollBars));
    PicHaut->setVisible(open && displayOption(settings_, DisplayOption::ToolBar));
    PicBas->setVisible(open && displayOption(settings_, DisplayOption::StatusBar));
}

void Form1::redrawMap()
{
    if (Pic != nullptr && projectOpen_ && Pic->mapOpen()) {
        Pic->redraw();
    }
}

void Form1::showPointerStatus(int x, int y)
{
    ShowPositionStatus(Pic->view().toMap(x, y));
}

void Form1::ShowPositionStatus(const MapPoint& p)
{
    statusPoint_ = p;
    const QLocale locale;
    PicBas->mapLabel()->setText(mapPositionLabel(p, language(), locale));
    PicBas->realLabel()->setText(
        realPositionLabel(scenery(), p, displayOption(settings_, DisplayOption::ShowLatLon), language(), locale));
}

}  // namespace brv
