#include "preview/preview_gallery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

#include "build/batch_command.h"
#include "preview/preview_feature.h"
#include "preview/preview_window.h"
#include "shell/main_window.h"

namespace brv {

namespace {

// The scratch folder of the gallery's build, kept while the gallery runs.
std::unique_ptr<QTemporaryDir> scratch;
QString builtBgl;

// Builds the open project in a copy of its folder (the project's own folder
// is left as it is): the BGL path, or "" when the build failed.
QString buildCopy(Form1& w)
{
    if (!builtBgl.isEmpty() && QFileInfo(builtBgl).isFile()) {
        return builtBgl;
    }
    scratch = std::make_unique<QTemporaryDir>();
    if (!scratch->isValid()) {
        return {};
    }
    const QFileInfo project(w.projectPath());
    const QDir from(project.absolutePath());
    for (const QFileInfo& f : from.entryInfoList(QDir::Files)) {
        if (f.size() <= 16 * 1024 * 1024) {
            QFile::copy(f.absoluteFilePath(), scratch->filePath(f.fileName()));
        }
    }
    const QString copy = scratch->filePath(project.fileName());
    QString log;
    QTextStream out(&log);
    QTextStream err(&log);
    if (runBatchBuild(copy, false, w.programFolder(), out, err) != 0) {
        return {};
    }
    builtBgl = scratch->filePath(project.completeBaseName() + QStringLiteral(".bgl"));
    return QFileInfo(builtBgl).isFile() ? builtBgl : QString();
}

QWidget* openPreview(Form1& w, int view)
{
    PreviewWindow& win = w.preview().ensureWindow();
    const QString bgl = buildCopy(w);
    if (!bgl.isEmpty()) {
        win.loadFile(bgl);
    }
    win.retranslate();
    win.resize(960, 640);
    win.resetView();
    if (view > 0) {
        win.chooseView(view);
    }
    return &win;
}

}  // namespace

std::vector<GalleryEntry> previewGallery()
{
    std::vector<GalleryEntry> g;
    // The window belongs to the designer: the gallery hides it, never deletes it.
    g.push_back({QStringLiteral("frm3DView"), [](Form1& w) { return openPreview(w, 0); },
                 [](Form1& w) {
                     if (PreviewWindow* p = w.preview().window()) {
                         p->hide();
                     }
                 },
                 false});
    g.push_back({QStringLiteral("frm3DView_start1"), [](Form1& w) { return openPreview(w, 1); },
                 [](Form1& w) {
                     if (PreviewWindow* p = w.preview().window()) {
                         p->hide();
                     }
                 },
                 false});
    return g;
}

}  // namespace brv
