// The gallery's pictures of the polygon and road dialogs in each of their
// modes and of the texture viewer, both showing the sample lawn texture of
// the program folder's samples.

#include <QDir>

#include "editors/polygon_editor.h"
#include "editors/road_editor.h"
#include "editors/texture_viewer.h"
#include "model/rows.h"
#include "platform/program_folder.h"
#include "shell/gallery.h"
#include "shell/main_window.h"

namespace brv {

namespace {

constexpr const char* kSampleTexture = "gazon.r8";

// The folder ends in a slash, ready for a file name to be appended.
QString samplesFolder(const Form1& w)
{
    return QDir::cleanPath(programFile(w.programFolder(), QStringLiteral("samples"))) + QLatin1Char('/');
}

// The first object of a kind that fits, or 0.
int firstObject(const Form1& w, Kind k, const std::function<bool(const Object&)>& fits)
{
    // Objects are numbered from 1 to count, which leaves 0 free to mean that none fits.
    for (int n = 1; n <= w.scenery().count(k); ++n) {
        if (fits(w.scenery().object(k, n))) {
            return n;
        }
    }
    return 0;
}

// The entry's factory opens the polygon dialog on the first polygon that fits and returns no
// widget when none does. Its cleanup calls deleteTemporaryFiles. With samples set, the texture
// search lists the samples folder first, followed by the work folder.
GalleryEntry polygonEntry(const char* name, std::function<bool(const Object&)> fits, bool samples)
{
    return {QString::fromLatin1(name),
            [fits, samples](Form1& w) -> QWidget* {
                const int n = firstObject(w, Kind::Polygone, fits);
                if (n == 0) {
                    return nullptr;
                }
                auto* d = new FrmPol(w, n, &w);
                if (samples) {
                    d->setTextureSearch({{samplesFolder(w)}, w.workFolder(), w.textureHeader()});
                }
                // The texture search is set before load, so load uses the samples folder.
                d->load();
                return d;
            },
            [](Form1& w) { w.deleteTemporaryFiles(); }, true};
}

GalleryEntry roadEntry(const char* name, std::function<bool(const Object&)> fits)
{
    // Road entries have no cleanup, unlike the polygon and viewer entries.
    return {QString::fromLatin1(name),
            [fits](Form1& w) -> QWidget* {
                const int n = firstObject(w, Kind::Route, fits);
                if (n == 0) {
                    return nullptr;
                }
                auto* d = new FrmRte(w, n, &w);
                d->load();
                return d;
            },
            {}, true};
}

GalleryEntry viewerEntry(const char* name, frmPolTx::Mode mode)
{
    return {QString::fromLatin1(name),
            [mode](Form1& w) -> QWidget* {
                auto* v = new frmPolTx(w, mode, &w);
                // The folder is set before showFile, so the bare sample name is looked up in the
                // samples folder.
                v->setFolder(samplesFolder(w));
                v->showFile(QString::fromLatin1(kSampleTexture));
                return v;
            },
            [](Form1& w) { w.deleteTemporaryFiles(); }, true};
}

}  // namespace

std::vector<GalleryEntry> polygonRoadGallery()
{
    namespace pol = rows::polygone;
    namespace rte = rows::route;
    std::vector<GalleryEntry> g;
    // The three polygon pictures take a polygon without a texture file but with a dusk colour at
    // altitude 0, a textured polygon shown with the samples search, and a polygon with a non-zero
    // altitude.
    g.push_back(polygonEntry("FrmPol",
                             [](const Object& o) {
                                 return o.cell(pol::Texture, cols::texture::File).equals("") && !o.cell(pol::Couleur, cols::colours::Dusk).equals("") &&
                                        o.value(pol::Altitude).toNumber() == 0;
                             },
                             false));
    g.push_back(polygonEntry("FrmPol_texture", [](const Object& o) { return !o.cell(pol::Texture, cols::texture::File).equals(""); },
                             true));
    g.push_back(polygonEntry("FrmPol_mountain", [](const Object& o) { return o.value(pol::Altitude).toNumber() != 0; },
                             false));
    // These predicates follow FrmRte::load's choice of mode: a Poly3d name means the objects mode,
    // otherwise a non-zero Largeur means a road and a zero Largeur a line. The two road entries
    // split on whether a day colour is set.
    g.push_back(roadEntry("FrmRte", [](const Object& o) {
        return o.cell(rte::Poly3d, cols::lineObject::Name).equals("") && o.value(rte::Largeur).toNumber() == 0;
    }));
    g.push_back(roadEntry("FrmRte_road", [](const Object& o) {
        return o.cell(rte::Poly3d, cols::lineObject::Name).equals("") && o.value(rte::Largeur).toNumber() != 0 &&
               !o.cell(rte::Couleur, cols::colours::Day).equals("");
    }));
    g.push_back(roadEntry("FrmRte_texture", [](const Object& o) {
        return o.cell(rte::Poly3d, cols::lineObject::Name).equals("") && o.value(rte::Largeur).toNumber() != 0 &&
               o.cell(rte::Couleur, cols::colours::Day).equals("");
    }));
    g.push_back(roadEntry("FrmRte_objects", [](const Object& o) { return !o.cell(rte::Poly3d, cols::lineObject::Name).equals(""); }));
    // Both viewer pictures show kSampleTexture, one in each frmPolTx mode.
    g.push_back(viewerEntry("frmPolTx", frmPolTx::Mode::Chooser));
    g.push_back(viewerEntry("frmPolTx_viewer", frmPolTx::Mode::Viewer));
    return g;
}

}  // namespace brv
