/*
 * Builds the shared table of object dialog openers once and routes create and open requests
 * through it. Before any opener runs, the code checks capacity, object numbers, or whether the
 * fuel record exists.
 */
#include "editors/object_editors.h"
#include "editors/object3d_editors.h"
#include "editors/polygon_editor.h"
#include "editors/runway_editor.h"
#include "editors/station_editors.h"

#include "model/kinds.h"
#include "shell/main_window.h"

namespace brv {

const ObjectEditors& objectEditors()
{
    // The lambda runs on first use only, so each family registers once, and later calls return the
    // same const table.
    static const ObjectEditors editors = [] {
        ObjectEditors e;
        // One line per dialog family.
        addBuildingEditors(e);
        registerRunwayEditors(e);
        registerStationEditors(e);
        addPolygonRoadEditors(e);
        return e;
    }();
    return editors;
}

int beginNewObject(Form1& window, Kind k, double mapX, double mapY, double unitsPerPixel)
{
    const KindInfo& info = kindInfo(k);
    ProjectDocument& doc = window.document();
    // A full table gives 0 without calling beginCreate, and a 0 returned by beginCreate is treated
    // the same way; both show the kind's message.
    const int n = doc.scenery().count(k) >= info.capacity ? 0 : doc.beginCreate(k, mapX, mapY, unitsPerPixel);
    if (n == 0) {
        window.prompter().message(MsgIcon::Error, window.text(info.fullMessageEn, info.fullMessageFr));
    }
    return n;
}

bool openObjectEditor(Form1& window, Kind k, int n)
{
    const ObjectEditor& e = objectEditors().kind[static_cast<std::size_t>(k)];
    // An empty slot, or n outside 1..count, returns false and opens nothing.
    if (!e || n < 1 || n > window.scenery().count(k)) {
        return false;
    }
    e(window, n);
    return true;
}

bool openFuelEditor(Form1& window)
{
    const auto& e = objectEditors().fuel;
    if (!e || !window.scenery().exists(Record::Fuel)) {
        return false;
    }
    e(window);
    return true;
}

}  // namespace brv
