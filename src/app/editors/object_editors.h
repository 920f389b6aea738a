#pragma once
// The dialogs of the scenery objects, by kind: the map's AccessObject, the
// object list and the creation menu open them through here. Each dialog
// family registers its openers in object_editors.cpp.

#include <QString>
#include <array>
#include <functional>

#include "model/scenery.h"
#include "document/project_document.h"

namespace brv {

class Form1;

// Opens the dialog of object n of its kind (modal) and returns when it
// closed. When the document's new-object flag is set, the object was just
// created.
using ObjectEditor = std::function<void(Form1& window, int n)>;

struct ObjectEditors {
    std::array<ObjectEditor, kKindCount> kind{};
    std::function<void(Form1& window)> fuel;
    void set(Kind k, ObjectEditor e) { kind[static_cast<std::size_t>(k)] = std::move(e); }
};

// Every opener of every family.
const ObjectEditors& objectEditors();

// A new object of kind k at the map position (the view's map units per
// pixel set its size), selected and marked new in the document; when the
// kind is at capacity, its message instead. Returns its number, 0 when none.
int beginNewObject(Form1& window, Kind k, double mapX, double mapY, double unitsPerPixel);

// Opens the dialog of object n of kind k; false when the kind has none.
bool openObjectEditor(Form1& window, Kind k, int n);
bool openFuelEditor(Form1& window);

// Runs an object's dialog as one step of the project's history. `run` shows
// the dialog and returns true on OK, once the dialog stored its fields into
// the model. For a just-created object, OK records the creation with what
// the dialog stored and every other way out removes the object again,
// leaving no trace; for an existing object, whatever the dialog wrote into
// `parts` is recorded as one step (nothing when it wrote nothing).
void runObjectDialog(Form1& window, const QString& undoText, const std::vector<ModelPart>& parts,
                     const std::function<bool()>& run);

// The families register themselves in objectEditors() (object_editors.cpp):
// each declares its function in its own header.


}  // namespace brv
