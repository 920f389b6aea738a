/*
 * Connects the main window's background-map entry, its two tool dialogs and the OpenStreetMap
 * import to their menu actions, and builds the gallery pictures of these windows.
 * makeTileCalculator and makeBglMerge create a dialog parented to the window, load it from the
 * window's state and place it at a fixed offset from the window's corner. The open functions run
 * that dialog modally, delete it and then redraw the map. Each gallery entry pairs a builder with
 * an optional cleanup, and shared pointers captured by both lambdas carry state from building to
 * cleanup: a temporary folder, and the saved background settings and zoom count.
 */
#include "tools/tools_commands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "build/bgl_merge.h"
#include "map/map_canvas.h"
#include "platform/program_folder.h"
#include "shell/main_window.h"
#include "tools/background_map.h"
#include "tools/frm_map.h"
#include "tools/frm_out_sy.h"
#include "tools/osm_import.h"

namespace brv {

namespace {

// The tool dialogs open a little right of and below the window's corner.
constexpr QPoint kToolDialogPlace(183, 43);

// The sample airport's background picture: beside the open project when it
// is the sample, else in the program folder's samples.
QString samplePicture(Form1& window)
{
    // The copy beside the project is used only while a project is open and the file exists there.
    // Otherwise the program folder's sample path is returned without checking that it exists.
    const QString name = QStringLiteral("demobg.bmp");
    if (window.projectOpen()) {
        const QString beside = QDir(window.projectFolder()).filePath(name);
        if (QFileInfo(beside).isFile()) {
            return beside;
        }
    }
    return programFile(window.programFolder(), QStringLiteral("samples/") + name);
}

}  // namespace

// The dialog is parented to the window, so the caller may delete it (as openTileCalculator does)
// or leave it to the window. Without a project it is loaded with a null scenery.
frmOutSy* makeTileCalculator(Form1& window)
{
    auto* dialog = new frmOutSy(window.language(), window.prompter(), &window.help(), &window);
    dialog->load(window.projectOpen() ? &window.scenery() : nullptr);
    // The offset is relative to the window's top-left corner: a window at (100, 50) puts the
    // dialog at (283, 93).
    dialog->move(window.pos() + kToolDialogPlace);
    return dialog;
}

frmOutBg* makeBglMerge(Form1& window)
{
    auto* dialog = new frmOutBg(window.language(), window.prompter(), &window.help(), window.launcher(),
                                window.programFolder(), window.settings().zelkorSwitch, &window);
    // Without a project the dialog starts on the program folder.
    dialog->load(window.projectOpen() ? window.projectFolder() : window.programFolder());
    dialog->move(window.pos() + kToolDialogPlace);
    return dialog;
}

void openTileCalculator(Form1& window)
{
    // exec blocks until the dialog closes. The dialog is deleted here, not at scope end, so it is
    // gone before the map is redrawn.
    std::unique_ptr<frmOutSy> dialog(makeTileCalculator(window));
    dialog->exec();
    dialog.reset();
    window.redrawMap();
}

void openBglMerge(Form1& window)
{
    std::unique_ptr<frmOutBg> dialog(makeBglMerge(window));
    dialog->exec();
    dialog.reset();
    window.redrawMap();
}

// The background drawing hook is installed only when the window has a canvas, and it captures the
// raw BackgroundMap pointer. The menu entries are connected either way. Each connection has a
// context object, so Qt drops it when that object is destroyed.
void connectTools(Form1& window)
{
    auto* background = new BackgroundMap(window);
    if (MapCanvas* canvas = window.canvas()) {
        RedrawHooks hooks;
        hooks.drawBackground = [background](QPainter& p) { background->draw(p); };
        canvas->setHooks(std::move(hooks));
    }
    MainMenus& menus = window.menus();
    QAction* entry6 = menus.fichierChoix[fichier::BackgroundMap];
    QObject::connect(entry6, &QAction::triggered, background, [background] { background->fileEntry(); });
    // Tools entries are taken by index: 1 is the tile calculator and 2 is the BGL merge.
    QAction* tiles = menus.outilChoix[1];
    QObject::connect(tiles, &QAction::triggered, &window, [&window] { openTileCalculator(window); });
    QAction* merge = menus.outilChoix[2];
    QObject::connect(merge, &QAction::triggered, &window, [&window] { openBglMerge(window); });
    QAction* importOsm = menus.importOsm;
    QObject::connect(importOsm, &QAction::triggered, &window, [&window] { openOsmImport(window); });
    Form1::markHandled({entry6, tiles, merge, importOsm});
    // Importing needs no open project: it can start a new one.
    window.setEntryEnabled(importOsm, true);
}

// ---- gallery ----

std::vector<GalleryEntry> toolsGallery()
{
    std::vector<GalleryEntry> g;

    g.push_back({QStringLiteral("frmMap"),
                 [](Form1& w) -> QWidget* {
                     auto* dialog = new frmMap(w.language(), w.prompter(), &w.help(), &w);
                     dialog->load(w.programFolder(), QStringLiteral("10"));
                     dialog->openFolder(QFileInfo(samplePicture(w)).absolutePath());
                     dialog->chooseFile(QStringLiteral("demobg.bmp"));
                     return dialog;
                 },
                 {}, true});

    // A folder of BGL files to merge, removed again afterwards.
    auto bglFolder = std::make_shared<std::unique_ptr<QTemporaryDir>>();
    // Each build replaces the held QTemporaryDir, and destroying the old one removes its folder.
    // The cleanup resets the pointer, which removes the current folder and the files created in
    // it.
    g.push_back({QStringLiteral("frmOutBg"),
                 [bglFolder](Form1& w) -> QWidget* {
                     *bglFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/bgXXXXXX"));
                     const QString folder = (*bglFolder)->path();
                     // Opening each file for writing creates it empty, which is enough for the
                     // dialog to list it.
                     for (const char* name : {"demo.bgl", "demo_exc.bgl", "second.bgl"}) {
                         QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
                         f.open(QIODevice::WriteOnly);
                     }
                     frmOutBg* dialog = makeBglMerge(w);
                     dialog->load(folder);
                     dialog->selectFile(QStringLiteral("demo.bgl"));
                     dialog->selectFile(QStringLiteral("second.bgl"));
                     dialog->setResultName(QStringLiteral("merged"));
                     return dialog;
                 },
                 [bglFolder](Form1&) { bglFolder->reset(); }, true});

    g.push_back({QStringLiteral("frmOutSy"),
                 [](Form1& w) -> QWidget* {
                     frmOutSy* dialog = makeTileCalculator(w);
                     dialog->chooseResolution(3);
                     return dialog;
                 },
                 {}, true});

    // The main window with the sample's background picture under the map.
    struct Kept {
        std::string file, scale, offsetX, offsetY;
        int zooms = 0;
    };
    auto kept = std::make_shared<Kept>();
    // The four background settings are saved before anything changes. When there is no background
    // map or the picture's header cannot be read, the builder returns null and leaves the window
    // as it was.
    g.push_back({QStringLiteral("Form1_background"),
                 [kept](Form1& w) -> QWidget* {
                     Settings& s = w.settings();
                     *kept = {s.bitmapFile, s.bitmapScale, s.offsetX, s.offsetY, 0};
                     BackgroundMap* background = BackgroundMap::of(w);
                     const QString picture = samplePicture(w);
                     const std::optional<bmp::BmpInfo> header =
                         bmp::readBmpInfoFile(QFile::encodeName(picture).toStdString());
                     if (background == nullptr || !header) {
                         return nullptr;
                     }
                     s.offsetX = "0";
                     s.offsetY = "0";
                     background->take(picture, QStringLiteral("10"), *header);
                     // Close enough to the airport that the picture fills the view.
                     kept->zooms = 0;
                     if (MapCanvas* canvas = w.canvas()) {
                         // The loop stops at five zooms or at the first refused zoom, and it
                         // counts only the zooms that succeeded. If the third zoomIn is refused,
                         // zooms is 2 and the cleanup zooms out twice.
                         for (int i = 0; i < 5 && canvas->zoomIn(); ++i) {
                             ++kept->zooms;
                         }
                     }
                     // The picture is the main window itself, so the cleanup must undo every
                     // change made here.
                     return &w;
                 },
                 [kept](Form1& w) {
                     if (BackgroundMap* background = BackgroundMap::of(w)) {
                         background->hide();
                     }
                     if (MapCanvas* canvas = w.canvas()) {
                         for (int i = 0; i < kept->zooms; ++i) {
                             canvas->zoomOut();
                         }
                     }
                     // After an early null return the saved values are the unchanged ones, so
                     // restoring them writes the same settings back.
                     Settings& s = w.settings();
                     s.bitmapFile = kept->file;
                     s.bitmapScale = kept->scale;
                     s.offsetX = kept->offsetX;
                     s.offsetY = kept->offsetY;
                     w.redrawMap();
                 },
                 false});
    // The OpenStreetMap dialogs' entries follow the tool windows in the list.
    for (GalleryEntry& e : osmImportGallery()) {
        g.push_back(std::move(e));
    }
    return g;
}

}  // namespace brv
