// The gallery's pictures of the runway dialogs, loaded from runway 1 of the
// project, and of the colour chooser.

#include "editors/runway_dialogs.h"
#include "editors/runway_editor.h"
#include "model/rows.h"
#include "kit/colour_chooser.h"
#include "shell/main_window.h"

namespace brv {

// One entry for the runway dialog, then one per sub-dialog, then one for the colour chooser. Each
// builds its widget from the open project when the gallery asks for it.
std::vector<GalleryEntry> runwayGallery()
{
    std::vector<GalleryEntry> g;
    g.push_back({QStringLiteral("frmPis"),
                 [](Form1& w) -> QWidget* {
                     // With no runway in the project, the factory returns no widget instead of
                     // opening runway 1.
                     if (w.scenery().count(Kind::Piste) < 1) return nullptr;
                     return new frmPis(runwayContext(w, 1), &w);
                 },
                 {}, true});
    // Pairs each gallery name with the sub-dialog it builds. The order here differs from the Sub
    // enum's button order.
    const struct {
        const char* name;
        frmPis::Sub sub;
    } subs[] = {{"FrmPisSe", frmPis::Sub::Threshold}, {"FrmPisIl", frmPis::Sub::Ils},
                {"frmPisVa", frmPis::Sub::Vasi},      {"frmPisPa", frmPis::Sub::Papi},
                {"frmPisTv", frmPis::Sub::Tvasi},     {"frmPisSi", frmPis::Sub::Approach},
                {"frmPisMa", frmPis::Sub::Markers},   {"frmPisDy", frmPis::Sub::Plane}};
    for (const auto& s : subs) {
        const frmPis::Sub sub = s.sub;
        g.push_back({QString::fromLatin1(s.name),
                     [sub](Form1& w) -> QWidget* {
                         if (w.scenery().count(Kind::Piste) < 1) return nullptr;
                         // The sub-dialog belongs to the main window here: its
                         // runway dialog is not shown.
                         frmPis runway(runwayContext(w, 1));
                         // Only this local runway dialog can build the sub-dialog, and the local
                         // is destroyed when the lambda returns.
                         RunwaySubDialog* d = runway.makeSubDialog(sub);
                         // Reparenting moves the sub-dialog under the main window, so it outlives
                         // the local frmPis. Passing its own windowFlags keeps it a separate
                         // dialog window instead of a child widget.
                         d->setParent(&w, d->windowFlags());
                         return d;
                     },
                     {}, true});
    }
    g.push_back({QStringLiteral("frmColor"),
                 [](Form1& w) -> QWidget* {
                     QString code = QString::fromStdString(
                         w.scenery().record(Record::Dyn2).cell(rows::dyn2::Couleur, cols::colours::First).toText());
                     // An empty colour cell presets the chooser to "05".
                     if (code.isEmpty()) code = QStringLiteral("05");
                     return new frmColor(w.language(), &w.help(), code, &w);
                 },
                 {}, true});
    return g;
}

}  // namespace brv
