#include "shell/gallery.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>

#include "editors/object3d_editors.h"
#include "editors/polygon_editor.h"
#include "editors/runway_editor.h"
#include "editors/station_editors.h"
#include "map/map_gallery.h"
#include "platform/launcher.h"
#include "platform/scripted_prompter.h"
#include "preview/preview_gallery.h"
#include "shell/main_window.h"
#include "shell/shell_commands.h"
#include "tools/tools_commands.h"

namespace brv {

std::vector<GalleryEntry> galleryEntries()
{
    std::vector<GalleryEntry> all;
    auto add = [&all](std::vector<GalleryEntry> family) {
        for (GalleryEntry& e : family) {
            all.push_back(std::move(e));
        }
    };
    // One line per window family.
    add(shellGallery());
    add(mapGallery());
    add(objects3dGallery());
    add(shellDialogsGallery());
    add(runwayGallery());
    add(stationsGallery());
    add(toolsGallery());
    add(polygonRoadGallery());
    add(previewGallery());
    return all;
}

bool saveWidgetPicture(QWidget* widget, const QString& path)
{
    const QPixmap pixmap = widget->grab();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (!pixmap.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

namespace {

// Lets the events of a just-shown window run, so that its layout is done
// and its picture complete.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

}  // namespace

int runGallery(const QString& folder, std::optional<Language> language, const QString& project,
               const QString& programFolder, QTextStream& out, QTextStream& err)
{
    if (!QDir().mkpath(folder)) {
        err << "brenvik: cannot create the folder " << folder << '\n';
        return 1;
    }
    QString path = project;
    if (path.isEmpty()) {
        path = QDir(programFolder).filePath(QStringLiteral("samples/demo.brv"));
    }
    path = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo(path).isFile()) {
        err << "brenvik: no project to show: " << path << '\n';
        return 1;
    }

    // Messages are answered Cancel (or Ok) and reported; nothing is started.
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    Form1 window(prompter, launcher, programFolder);
    window.setSettingsReadOnly(true);
    StartupOptions options;
    options.splashMilliseconds = 0;
    if (!window.startUp(options)) {
        for (const QString& m : prompter.messages()) {
            err << m << '\n';
        }
        return 1;
    }
    if (language) {
        window.SetLanguage(languageFlag(*language));
    }
    window.resize(1000, 720);
    window.show();
    window.FileOpenDirect(path);
    settle();
    if (!window.projectOpen()) {
        for (const QString& m : prompter.messages()) {
            err << m << '\n';
        }
        return 1;
    }
    prompter.clear();

    int written = 0;
    for (const GalleryEntry& entry : galleryEntries()) {
        QWidget* w = entry.open(window);
        if (w == nullptr) {
            err << "brenvik: " << entry.name << " could not be opened\n";
            continue;
        }
        w->show();
        settle();
        const QString file = QDir(folder).filePath(entry.name + QStringLiteral(".png"));
        if (saveWidgetPicture(w, file)) {
            out << file << '\n';
            ++written;
        } else {
            err << "brenvik: cannot write " << file << '\n';
        }
        if (entry.owned) {
            w->hide();
            delete w;
        }
        if (entry.close) {
            entry.close(window);
        }
        settle();
        for (const QString& m : prompter.messages()) {
            err << entry.name << ": " << m << '\n';
        }
        prompter.clear();
    }
    out << written << " pictures written to " << QDir::toNativeSeparators(folder) << '\n';
    out.flush();
    err.flush();
    // The designer closes without asking: the gallery changed nothing.
    window.document().markSaved();
    window.hide();
    return 0;
}

}  // namespace brv
