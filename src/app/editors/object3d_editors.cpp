/*
 * Registers the building and 3D object dialogs as object editors, opens them for an existing
 * object, creates a new object at a map position, and supplies their gallery entries. Each opener
 * runs its modal dialog inside a DialogStep over that one object, and the lambda's result tells
 * the step whether the dialog ended with OK. Afterwards the toolbar's edit buttons are refreshed
 * from the current selection, and the map is redrawn. Creation first calls beginNewObject, which
 * selects the new object, and then opens the same dialog.
 */
#include "editors/object3d_editors.h"

#include "editors/building_dialog.h"
#include "editors/object3d_dialog.h"
#include "editors/object_list.h"
#include "kit/dialog_step.h"
#include "map/map_canvas.h"
#include "model/kinds.h"
#include "model/rows.h"
#include "shell/main_window.h"
#include "kit/texts.h"

namespace brv {

void addBuildingEditors(ObjectEditors& editors)
{
    // Both openers already match the ObjectEditor signature, so the plain functions are stored
    // directly; objectEditors() calls this once while it builds its table.
    editors.set(Kind::Batiment, openBuildingDialog);
    editors.set(Kind::Poly3d, openObject3dDialog);
}

void openBuildingDialog(Form1& window, int n)
{
    // The dialog is built inside the step: loading may settle the object's
    // rows.
    DialogStep(window.document(), window.text("Edit building", "Modification du bâtiment"),
               {ModelPart::object(Kind::Batiment, n)})
        .run([&window, n] {
            frmBat dialog(window, n, &window);
            return dialog.exec() == QDialog::Accepted;
        });
    // This runs after the step finishes, so the buttons match whatever selection the dialog or the
    // step left behind.
    showEditButtonsFor(window, window.document().selection());
    window.redrawMap();
}

void openObject3dDialog(Form1& window, int n)
{
    DialogStep(window.document(), window.text("Edit 3D object", "Modification de l'objet 3D"),
               {ModelPart::object(Kind::Poly3d, n)})
        .run([&window, n] {
            frmP3d dialog(window, n, &window);
            return dialog.exec() == QDialog::Accepted;
        });
    showEditButtonsFor(window, window.document().selection());
    window.redrawMap();
}

namespace {

bool createAndOpen(Form1& window, Kind kind, double mapX, double mapY, void (*open)(Form1&, int))
{
    // When the window has no canvas, the scale falls back to 1.0 map unit per pixel.
    const double unitsPerPixel = window.canvas() != nullptr ? window.canvas()->view().viewScale() : 1.0;
    const int n = beginNewObject(window, kind, mapX, mapY, unitsPerPixel);
    // A 0 means no object was made, and beginNewObject has already shown the kind's full-table
    // message.
    if (n == 0) {
        return false;
    }
    // The buttons are set for the new selection before the modal dialog opens.
    showEditButtonsFor(window, window.document().selection());
    open(window, n);
    return true;
}

}  // namespace

bool CreateBat(Form1& window, double mapX, double mapY)
{
    return createAndOpen(window, Kind::Batiment, mapX, mapY, openBuildingDialog);
}

bool CreateP3d(Form1& window, double mapX, double mapY)
{
    return createAndOpen(window, Kind::Poly3d, mapX, mapY, openObject3dDialog);
}

namespace {

// The first 3D object drawn in the mode, else object 1 switched to it.
QWidget* openObject3dIn(Form1& window, frmP3d::Mode mode)
{
    const int count = window.scenery().count(Kind::Poly3d);
    // With no 3D objects this gallery entry gets null.
    if (count == 0) {
        return nullptr;
    }
    for (int p = 1; p <= count; ++p) {
        const QString type = QString::fromStdString(window.scenery().object(Kind::Poly3d, p).cell(rows::poly3d::Type, cols::objectType::Name).toText());
        const int row = window.catalogue().built() ? window.catalogue().findKey(type.toStdString()) : -1;
        // A type starting with '@' is UserApi, and a catalogue row below kShapeRows is Adjustable;
        // anything else is Api, including a key that is not found or a catalogue that is not built
        // (row -1).
        const frmP3d::Mode found = type.startsWith(QLatin1Char('@')) ? frmP3d::Mode::UserApi
                                   : row >= 0 && row < Catalogue::kShapeRows ? frmP3d::Mode::Adjustable
                                                                             : frmP3d::Mode::Api;
        if (found == mode) {
            return new frmP3d(window, p, &window);
        }
    }
    // No object matched the mode, so object 1 is forced into it; count is at least 1 here, so
    // object 1 exists.
    auto* dialog = new frmP3d(window, 1, &window);
    dialog->chooseMode(mode);
    return dialog;
}

}  // namespace

std::vector<GalleryEntry> objects3dGallery()
{
    std::vector<GalleryEntry> entries;
    entries.push_back({QStringLiteral("frmBat"),
                       [](Form1& w) -> QWidget* {
                           // The building entry opens object 1, so it gives null when there are no
                           // buildings.
                           return w.scenery().count(Kind::Batiment) > 0 ? new frmBat(w, 1, &w) : nullptr;
                       },
                       {}, true});
    entries.push_back({QStringLiteral("frmP3d"),
                       [](Form1& w) { return openObject3dIn(w, frmP3d::Mode::Adjustable); }, {}, true});
    entries.push_back({QStringLiteral("frmP3d_api"),
                       [](Form1& w) { return openObject3dIn(w, frmP3d::Mode::Api); }, {}, true});
    entries.push_back({QStringLiteral("frmP3d_user"),
                       [](Form1& w) { return openObject3dIn(w, frmP3d::Mode::UserApi); }, {}, true});
    for (const ObjectListKind& kind : objectListKinds()) {
        // The lambda captures the kind by reference, which stays valid because objectListKinds()
        // returns a static vector.
        entries.push_back({QStringLiteral("frmSelOb_") + QString::fromLatin1(kind.code),
                           [&kind](Form1& w) -> QWidget* { return new frmSelOb(w, kind, &w); }, {}, true});
    }
    return entries;
}

}  // namespace brv
