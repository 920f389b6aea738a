/*
 * Opens the dialogs of the VOR, NDB and ATIS stations, the start positions, the dynamic objects
 * and the fuel area, and builds gallery entries for them. Each opener builds its dialog on the
 * main window's scenery, runs it through runDialog as one history step, then redraws the map. The
 * station openers also turn the radio beacons on, but only after OK. Gallery entries instead
 * create the dialog on object number 1 of its kind, or no widget when the scenery has none.
 */
#include "editors/station_editors.h"

#include "editors/dynamic_dialog.h"
#include "editors/fuel_dialog.h"
#include "editors/position_dialog.h"
#include "editors/station_dialogs.h"
#include "kit/dialog_step.h"
#include "shell/main_window.h"

namespace brv {

namespace {

// Runs an object's dialog as one step of the history; true on OK.
bool runDialog(Form1& window, FacilityDialog& dialog, const ModelPart& part)
{
    // The step covers only the given model part, and the dialog's window title is handed to it
    // with that part, so the dialog must already be built when this runs.
    return DialogStep(window.document(), dialog.windowTitle(), {part}).open(dialog);
}

template <typename Dialog>
void editStation(Form1& window, Kind kind, int n)
{
    Dialog dialog(window.scenery(), n, window.language(), window.prompter(), &window.help(), &window);
    // A cancelled station dialog leaves the display setting as it was; only OK reaches
    // showRadioBeacons.
    if (runDialog(window, dialog, ModelPart::object(kind, n))) {
        showRadioBeacons(window);
    }
    // The map is redrawn whether the dialog was accepted or not.
    window.redrawMap();
}

template <typename Dialog>
void editObject(Form1& window, Kind kind, int n)
{
    Dialog dialog(window.scenery(), n, window.language(), window.prompter(), &window.help(), &window);
    runDialog(window, dialog, ModelPart::object(kind, n));
    window.redrawMap();
}

void editFuel(Form1& window)
{
    frmFue dialog(window.scenery(), window.language(), window.prompter(), &window.help(), &window);
    runDialog(window, dialog, ModelPart::single(Record::Fuel));
    window.redrawMap();
}

}  // namespace

void showRadioBeacons(Form1& window)
{
    // The settings file is rewritten only when the option actually changes, so OK with the beacons
    // already shown writes nothing.
    if (!displayOption(window.settings(), DisplayOption::ShowStations)) {
        setDisplayOption(window.settings(), DisplayOption::ShowStations, true);
        window.MajFichierConfig();
    }
}

void registerStationEditors(ObjectEditors& editors)
{
    editors.set(Kind::Vor, [](Form1& w, int n) { editStation<frmVOR>(w, Kind::Vor, n); });
    editors.set(Kind::Ndb, [](Form1& w, int n) { editStation<frmNDB>(w, Kind::Ndb, n); });
    editors.set(Kind::Atis, [](Form1& w, int n) { editStation<frmATI>(w, Kind::Atis, n); });
    editors.set(Kind::Position, [](Form1& w, int n) { editObject<frmPos>(w, Kind::Position, n); });
    editors.set(Kind::Dyn, [](Form1& w, int n) { editObject<frmDyn>(w, Kind::Dyn, n); });
    // The fuel area is a single record, so its opener takes no object number.
    editors.fuel = [](Form1& w) { editFuel(w); };
}

namespace {

template <typename Dialog>
GalleryEntry objectEntry(const char* name, Kind kind)
{
    return {QString::fromLatin1(name),
            [kind](Form1& w) -> QWidget* {
                // Objects are numbered from 1: with a count of 0 there is nothing to show, and
                // otherwise the dialog opens on object 1.
                if (w.scenery().count(kind) < 1) {
                    return nullptr;
                }
                return new Dialog(w.scenery(), 1, w.language(), w.prompter(), &w.help(), &w);
            },
            {}, true};
}

}  // namespace

std::vector<GalleryEntry> stationsGallery()
{
    std::vector<GalleryEntry> g;
    g.push_back(objectEntry<frmVOR>("frmVOR", Kind::Vor));
    g.push_back(objectEntry<frmNDB>("frmNDB", Kind::Ndb));
    g.push_back(objectEntry<frmATI>("frmATI", Kind::Atis));
    g.push_back({QStringLiteral("frmFue"),
                 [](Form1& w) -> QWidget* {
                     // The fuel dialog has no number to check, only whether the record exists.
                     if (!w.scenery().exists(Record::Fuel)) {
                         return nullptr;
                     }
                     return new frmFue(w.scenery(), w.language(), w.prompter(), &w.help(), &w);
                 },
                 {}, true});
    g.push_back(objectEntry<frmPos>("frmPos", Kind::Position));
    g.push_back(objectEntry<frmDyn>("frmDyn", Kind::Dyn));
    return g;
}

}  // namespace brv
