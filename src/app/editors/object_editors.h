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

// Each family opens its dialogs as one step of the project's history
// through the kit's DialogStep (kit/dialog_step.h).

// The families register themselves in objectEditors() (object_editors.cpp):
// each declares its function in its own header.


}  // namespace brv
