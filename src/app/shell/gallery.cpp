/*
 * Collects the gallery entries of every window family into one ordered list. It then starts the
 * designer on a project with a scripted prompter and a recording launcher, and opens each entry in
 * turn to save a picture of it through a save file. A second pass switches the designer to the
 * other language and reopens each entry only to read its title into the same index.json item. Both
 * passes call galleryEntries and walk the index forward only, so they rely on the same entry
 * order. Prompter messages are reported per entry and cleared between entries.
 */
#include "shell/gallery.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    // Each family arrives by value and its entries are moved into all, so families keep their call
    // order and their own inner order.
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
    // grab renders the widget as it is laid out now, which is why callers show and settle it
    // first.
    const QPixmap pixmap = widget->grab();
    // QSaveFile writes to a temporary file and only replaces path on commit, so a failed save
    // leaves no half-written picture under the final name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (!pixmap.save(&file, "PNG")) {
        // Discards the temporary file; an uncommitted save never touches path.
        file.cancelWriting();
        return false;
    }
    // commit can still fail while moving the temporary file into place, and that also counts as an
    // unwritten picture.
    return file.commit();
}

namespace {

// Lets the events of a just-shown window run, so that its layout is done
// and its picture complete.
void settle()
{
    // A fixed five passes of the event loop; nothing here checks that the layout has actually
    // finished.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

}  // namespace

int runGallery(const QString& folder, std::optional<Language> language, const QString& project,
               const QString& programFolder, QTextStream& out, QTextStream& err)
{
    // mkpath also succeeds when the folder already exists, so pictures with the same names from an
    // earlier run are replaced.
    if (!QDir().mkpath(folder)) {
        err << "brenvik: cannot create the folder " << folder << '\n';
        return 1;
    }
    QString path = project;
    if (path.isEmpty()) {
        // With no project given, the sample below the program folder is used: program folder P
        // gives P/samples/demo.brv.
        path = QDir(programFolder).filePath(QStringLiteral("samples/demo.brv"));
    }
    // Made absolute and native once, so the error message and FileOpenDirect both use the same
    // full path.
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
    // No splash delay, so start-up goes straight to the window.
    options.splashMilliseconds = 0;
    // On a failed start-up the prompter's collected messages are the only explanation, so they go
    // to err before returning 1.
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
    // Whether the project opened is read from projectOpen after settling rather than from a return
    // value, and a failure leaves its reasons in the prompter.
    window.FileOpenDirect(path);
    settle();
    if (!window.projectOpen()) {
        for (const QString& m : prompter.messages()) {
            err << m << '\n';
        }
        return 1;
    }
    // Start-up and loading messages are dropped, so each per-entry report names only what that
    // window raised.
    prompter.clear();

    // index.json: each picture with its window's object name and its title
    // in both languages, so that a check can find a window by its name.
    const Language shown = window.language();
    // Only French is singled out: any shown language other than French makes French the other one.
    const Language other = shown == Language::French ? Language::English : Language::French;
    QJsonArray index;
    int written = 0;
    for (const GalleryEntry& entry : galleryEntries()) {
        QWidget* w = entry.open(window);
        // A window that fails to open gets no picture and no index item, but the loop goes on with
        // the next entry.
        if (w == nullptr) {
            err << "brenvik: " << entry.name << " could not be opened\n";
            continue;
        }
        w->show();
        settle();
        // An entry named frmMap in folder D gives D/frmMap.png; the index stores only the file
        // name.
        const QString file = QDir(folder).filePath(entry.name + QStringLiteral(".png"));
        if (saveWidgetPicture(w, file)) {
            out << file << '\n';
            ++written;
            QJsonObject item;
            item[QStringLiteral("picture")] = entry.name + QStringLiteral(".png");
            item[QStringLiteral("objectName")] = w->objectName();
            // Only the shown language's title key is set here; the second pass fills the other
            // key.
            item[shown == Language::French ? QStringLiteral("title_fr") : QStringLiteral("title_en")] = w->windowTitle();
            index.append(item);
        } else {
            err << "brenvik: cannot write " << file << '\n';
        }
        // An owned window is hidden and deleted before close runs, so close works on the designer
        // without it; the main window entry is not owned and stays.
        if (entry.owned) {
            w->hide();
            delete w;
        }
        if (entry.close) {
            entry.close(window);
        }
        // Lets the deletion and the changes made by close take effect before their messages are
        // collected.
        settle();
        for (const QString& m : prompter.messages()) {
            err << entry.name << ": " << m << '\n';
        }
        prompter.clear();
    }
    // The titles in the other language: every window opened once more, not drawn.
    window.SetLanguage(languageFlag(other));
    settle();
    // at only moves forward, so each index item is matched at most once and every search starts
    // just after the last match.
    int at = 0;
    for (const GalleryEntry& entry : galleryEntries()) {
        QWidget* w = entry.open(window);
        if (w == nullptr) {
            continue;
        }
        for (; at < index.size(); ++at) {
            // toObject gives a copy; the edited object is written back to index[at] below.
            QJsonObject item = index[at].toObject();
            if (item[QStringLiteral("picture")].toString() == entry.name + QStringLiteral(".png")) {
                item[other == Language::French ? QStringLiteral("title_fr") : QStringLiteral("title_en")] = w->windowTitle();
                index[at] = item;
                // Advances past the match by hand, because break skips the loop's own increment.
                ++at;
                break;
            }
        }
        if (entry.owned) {
            delete w;
        }
        if (entry.close) {
            entry.close(window);
        }
        // Messages raised in this pass are dropped without being reported.
        prompter.clear();
    }
    // Puts the designer back in the language the pictures were taken in.
    window.SetLanguage(languageFlag(shown));
    QSaveFile indexFile(QDir(folder).filePath(QStringLiteral("index.json")));
    // Each step runs only if the one before succeeded; an uncommitted QSaveFile is discarded, so
    // no partial index replaces an earlier one.
    if (!indexFile.open(QIODevice::WriteOnly) || indexFile.write(QJsonDocument(index).toJson()) < 0 || !indexFile.commit()) {
        err << "brenvik: cannot write " << QDir(folder).filePath(QStringLiteral("index.json")) << '\n';
    }
    // written counts saved pictures only; failed entries and a failed index.json still end with
    // return 0.
    out << written << " pictures written to " << QDir::toNativeSeparators(folder) << '\n';
    out.flush();
    err.flush();
    // The designer closes without asking: the gallery changed nothing.
    window.document().markSaved();
    window.hide();
    return 0;
}

}  // namespace brv
