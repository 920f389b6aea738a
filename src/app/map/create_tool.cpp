/*
 * Handles object creation from the map's right-click menu. A right-button release opens the
 * creation menu and remembers the pixel it was opened at; the chosen item then turns that pixel
 * into map coordinates and starts a new object, or the fuel area, in the document, opens its
 * dialog and records the creation when it is still pending.
 */
#include "map/create_tool.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

#include "editors/object_editors.h"
#include "map/map_canvas.h"
#include "map/map_editor.h"
#include "model/kinds.h"
#include "shell/main_window.h"

namespace brv {

std::optional<Kind> CreateTool::kindOfItem(int item)
{
    // Item numbers without a kind, such as 7, give nothing and create() then does nothing.
    switch (item) {
    case 2: return Kind::Polygone;
    case 3: return Kind::Route;
    case 4: return Kind::Batiment;
    case 5: return Kind::Poly3d;
    case 6: return Kind::Piste;
    case 8: return Kind::Dyn;
    case 9: return Kind::Position;
    case 10: return Kind::Atis;
    case 11: return Kind::Vor;
    case 12: return Kind::Ndb;
    default: return std::nullopt;
    }
}

bool CreateTool::mouseRelease(QMouseEvent& event)
{
    if (event.button() != Qt::RightButton) {
        return false;
    }
    // Any right-button release is taken, whichever map point it lands on.
    openMenu(editor_.window().canvas()->view().lastMouse());
    return true;
}

void CreateTool::openMenu(const PixelPoint& at)
{
    Form1& w = editor_.window();
    at_ = at;
    MainMenus& m = w.menus();
    // The first creation entry is enabled only while something is selected.
    m.creationChoix[0]->setEnabled(!w.document().selection().empty());
    m.creation->popup(w.canvas()->mapToGlobal(QPoint(at.x, at.y)));
}

void CreateTool::create(int item)
{
    if (item == kFuelItem) {
        createFuel();
    } else if (const std::optional<Kind> k = kindOfItem(item)) {
        createObject(*k);
    }
}

bool CreateTool::createObject(Kind k)
{
    Form1& w = editor_.window();
    ProjectDocument& doc = w.document();
    const ViewTransform& view = w.canvas()->view();
    const double s = view.viewScale();
    const double mapX = (static_cast<double>(at_.x) - view.originX()) * s;
    // Pixel y grows downward and map y upward, hence the flip: origin (100, 100), scale 2, pixel
    // (150, 80) gives map (100, 40).
    const double mapY = (static_cast<double>(view.originY()) - at_.y) * s;
    const int n = beginNewObject(w, k, mapX, mapY, s);
    // Zero means no object was begun, so no dialog opens.
    if (n == 0) {
        return false;
    }
    // The dialog keeps the object on OK and removes it on Cancel; a kind
    // without a dialog keeps it as created.
    editor_.openDialog(Selection::ofNew(k, n));
    // The creation is committed here only when it is still pending after the dialog.
    if (doc.newObject()) {
        doc.commitCreate(editor_.text("Create", "Cr\xc3\xa9" "er"));
    }
    return true;
}

bool CreateTool::createFuel()
{
    Form1& w = editor_.window();
    ProjectDocument& doc = w.document();
    const ViewTransform& view = w.canvas()->view();
    const double s = view.viewScale();
    const double x = std::floor((static_cast<double>(at_.x) - view.originX()) * s);
    const double y = std::floor((static_cast<double>(view.originY()) - at_.y) * s);
    auto whole = [](double v) {
        // The floored value is clamped into int range before conversion: -3e9 becomes INT32_MIN
        // instead of overflowing.
        return v < -2147483648.0 ? INT32_MIN : v > 2147483647.0 ? INT32_MAX : static_cast<int>(v);
    };
    // A refusal reports the fuel-area message and leaves the model untouched.
    if (!doc.beginCreateFuel(whole(x), whole(y))) {
        w.prompter().message(MsgIcon::Error, QString::fromUtf8(fuelExistsMessage(w.language())));
        return false;
    }
    editor_.openDialog(Selection::fuelArea());
    if (doc.newObject()) {
        doc.commitCreate(editor_.text("Create", "Cr\xc3\xa9" "er"));
    }
    return true;
}

}  // namespace brv
