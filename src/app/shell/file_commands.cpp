// The File menu: new, open, save, save as, close, the recent files and the
// save prompt.

#include <QAction>
#include <QDate>
#include <QDir>
#include <QLocale>
#include <QLockFile>
#include <QTime>
#include <algorithm>
#include <optional>

#include "map/map_canvas.h"
#include "model/kinds.h"
#include "platform/pointer.h"
#include "project/paths.h"
#include "project/project.h"
#include "project/recovery_file.h"
#include "units/units.h"
#include "shell/main_window.h"
#include "shell/project_lock.h"
#include "shell/recovery.h"

namespace brv {

namespace {

// Each filter is a description and a pattern joined by "|", and the pairs themselves are joined
// the same way; Open and Save As pass the one matching the current language.
const char* const kFilterEn = "Brenvik (*.brv)|*.brv|All files (*.*)|*.*";
const char* const kFilterFr = "Brenvik (*.brv)|*.brv|Tous les fichiers (*.*)|*.*";
// Open and Save As refuse a chosen path with a part longer than 8 characters.
const char* const kLongNameEn =
    "Brenvik cannot handle the Win95 long names. Please provide a pure DOS file name, shorter than 8+3 characters "
    "max.";
const char* const kLongNameFr =
    "Brenvik ne peut pas g\xc3\xa9rer les noms longs de Win95. Veuillez entrer un nom de fichier au format DOS, "
    "8+3 caract\xc3\xa8res maxi.";

}  // namespace

// A project counts as untitled only when its whole path is one of the bare default names that
// FileNew sets. An opened file named New.brv has a full path here and is not untitled.
bool Form1::isUntitled() const
{
    return document_.path() == QLatin1String("New.brv") || document_.path() == QLatin1String("Nouveau.brv");
}

// A row of 0 or less means the scene record has no name entry, which gives an empty name and
// leaves an empty part in the window titles.
QString Form1::sceneName() const
{
    const int row = rowOfKey(Record::Scene, "-NOM");
    if (row <= 0) {
        return {};
    }
    return QString::fromStdString(scenery().record(Record::Scene).value(row).toText());
}

// A path already in the list leaves the order as it is. Otherwise each entry moves down one place,
// the last one drops out and the new path goes first: [A,B,C,D] plus E gives [E,A,B,C]. The File
// menu and the settings file are then brought up to date.
void Form1::addRecentFile(const QString& path)
{
    const std::string p = path.toStdString();
    auto& list = settings_.lastBrv;
    if (std::find(list.begin(), list.end(), p) != list.end()) {
        return;
    }
    for (std::size_t i = list.size() - 1; i > 0; --i) {
        list[i] = list[i - 1];
    }
    list[0] = p;
    MajMenuFichier();
    MajFichierConfig();
}

// AskSave must run first: a Cancel, or a save that failed, keeps the current project.
void Form1::FileNew()
{
    if (AskSave() == Answer::Cancel) {
        return;
    }
    BusyPointer();
    // Releases the previous project's lock, since an untitled project has no file to guard.
    guard_->close();
    readOnly_ = false;
    const QString name = text("New.brv", "Nouveau.brv");
    document_.setPath(name);
    // A new project lies where the designer may write.
    document_.setFolder(workFolder_);
    setBackgroundShown(false);
    setWindowTitle(document_.path() + QStringLiteral(" - ") + QString::fromLatin1(kCaption));
    clearModel();
    setProjectEntries(true);
    // Copy BGL and Execute stay disabled for an untitled project, as restoreRecovery also does.
    menus_.fichierChoix[fichier::CopyBgl]->setEnabled(false);
    menus_.fichierChoix[fichier::ExecuteFs]->setEnabled(false);
    GraphMain();
}

// Only Yes (saved) and No (changes dropped) let the project close; Cancel, including a failed
// save, keeps it open.
void Form1::FileClose()
{
    const Answer a = AskSave();
    if (a != Answer::Yes && a != Answer::No) {
        return;
    }
    showNoProject();
}

// An unmodified project gives No without asking. Answering No marks the document saved so that the
// caller can replace it without asking again. FileOpen and openRecent undo this when nothing
// replaces it.
Answer Form1::AskSave()
{
    if (!document_.isModified()) {
        return Answer::No;
    }
    const Answer a = prompter_.message(
        MsgIcon::Warning, document_.title() + text(" has been modified. Save ?", " a \xc3\xa9t\xc3\xa9 modifi\xc3\xa9. Sauvegarder ?"),
        MsgButtons::YesNoCancel);
    switch (a) {
    case Answer::Yes:
        // A save that did not happen (dialog cancelled, write failed) must not
        // let the caller throw the changes away.
        return FileSave() ? Answer::Yes : Answer::Cancel;
    case Answer::No:
        document_.markSaved();
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

// The modified flag must be read before AskSave, because a No there clears it, and a failed or
// cancelled open must be able to restore it.
void Form1::FileOpen()
{
    const bool wasModified = document_.isModified();
    const Answer asked = AskSave();
    if (asked == Answer::Cancel) {
        return;
    }
    QString chosen;
    // The dialog comes back until the chosen path has no part longer than 8 characters, or until
    // the user cancels.
    for (;;) {
        FileDialogRequest request;
        request.mode = FileDialogRequest::Mode::Open;
        request.filter = text(kFilterEn, kFilterFr);
        request.selectedFilter = 0;
        // With no project folder, as after showNoProject, the dialog opens in the process's
        // current folder.
        request.folder = document_.folder().isEmpty() ? QDir::currentPath() : document_.folder();
        const auto result = prompter_.fileDialog(request);
        if (!result) {
            if (wasModified && asked == Answer::No) {
                // Nothing else was opened: the changes the user chose not to
                // save are still there and still unsaved.
                document_.markUnsaved();
            }
            if (projectOpen_) {
                redrawMap();
            }
            return;
        }
        chosen = QDir::toNativeSeparators(*result);
        if (!HasLongPathPart(chosen.toStdString())) {
            break;
        }
        prompter_.message(MsgIcon::Error, text(kLongNameEn, kLongNameFr));
    }
    // The second argument is true only when the user had changes and chose not to save them, so
    // openProject can mark them unsaved again if the file fails to open.
    openProject(chosen, wasModified && asked == Answer::No, [this] { addRecentFile(document_.path()); });
}

void Form1::FileOpenDirect(const QString& argument)
{
    openProject(argument, false, [this] { addRecentFile(document_.path()); });
}

// k counts from 1, and entries 1 to 4 map to list indices 0 to 3. An empty slot does nothing,
// before any save question is asked.
void Form1::openRecent(int k)
{
    if (k < 1 || k > 4) {
        return;
    }
    auto& list = settings_.lastBrv;
    const std::size_t i = static_cast<std::size_t>(k - 1);
    if (list[i].empty()) {
        return;
    }
    const bool wasModified = document_.isModified();
    const Answer asked = AskSave();
    if (asked == Answer::Cancel) {
        return;
    }
    const QString path = QString::fromStdString(list[i]);
    openProject(path, wasModified && asked == Answer::No, [this, k, path] {
        // The list moves only when the file did open; the entry is found by
        // its path, since the list is the same unless a save changed it.
        auto& recent = settings_.lastBrv;
        const auto at = std::find(recent.begin(), recent.end(), path.toStdString());
        // Moves the opened entry to the front and shifts those before it down one place: [A,B,C,D]
        // with C opened gives [C,A,B,D]. An entry already first is left alone.
        if (k > 1 && at != recent.end() && at != recent.begin()) {
            std::rotate(recent.begin(), at, at + 1);
            MajMenuFichier();
            MajFichierConfig();
        }
    });
}

// The lock is taken first, so a refused or cancelled lock changes nothing about the open project.
bool Form1::openProject(const QString& path, bool changesDiscarded, const std::function<void()>& onOpened)
{
    // What is open now stays open when the file cannot be read: a path that
    // failed to open must never become the path that Save writes to.
    struct Previous {
        Scenery scenery;
        MacroOutlines outlines;
        QString path, folder;
    };
    std::unique_ptr<QLockFile> lock;
    bool readOnly = false;
    if (!lockProject(path, lock, readOnly)) {
        if (changesDiscarded) {
            document_.markUnsaved();
        }
        if (projectOpen_) {
            redrawMap();
        }
        return false;
    }
    // The current project is copied before loading, because the load fills scenery() in place and
    // freshLoadContext clears the outlines.
    std::optional<Previous> previous;
    if (projectOpen_) {
        previous = Previous{scenery(), macroOutlines_, document_.path(), document_.folder()};
    }
    // The path is set before loading because LectureFichierBrv reads the file named by
    // document_.path().
    document_.setPath(path);
    if (ChargerFichierBrv()) {
        // The guard takes the lock only on success. On failure, the lock is released when this
        // function returns, and the guard keeps whatever it held before.
        guard_->open(path, std::move(lock));
        readOnly_ = readOnly;
        if (readOnly_) {
            // Appended after ChargerFichierBrv, which has just rebuilt the title.
            setWindowTitle(windowTitle() + text(" [read-only]", " [lecture seule]"));
        }
        menus_.fichierChoix[fichier::CopyBgl]->setEnabled(true);
        menus_.fichierChoix[fichier::ExecuteFs]->setEnabled(true);
        // Runs before GraphMain, so the recent list is already updated when the map is drawn.
        if (onOpened) {
            onOpened();
        }
        GraphMain();
        return true;
    }
    // Restores the snapshot, marks the model changed and rebuilds the title and the map. Without a
    // previous project, the window falls back to the empty state.
    if (previous) {
        scenery() = std::move(previous->scenery);
        macroOutlines_ = std::move(previous->outlines);
        document_.setPath(previous->path);
        document_.setFolder(previous->folder);
        if (changesDiscarded) {
            document_.markUnsaved();
        }
        document_.modelChanged();
        setWindowTitle(document_.path() + QStringLiteral(" - ") + sceneName() + QStringLiteral(" - ") +
                       QString::fromLatin1(kCaption));
        redrawMap();
    } else {
        showNoProject();
    }
    return false;
}

// Only a lock held by another process leads to a question; every other state from tryLock counts
// as success with readOnly false.
bool Form1::lockProject(const QString& path, std::unique_ptr<QLockFile>& lock, bool& readOnly)
{
    readOnly = false;
    ProjectGuard::Holder holder;
    if (guard_->tryLock(path, lock, &holder) != ProjectGuard::LockState::HeldByOther) {
        return true;
    }
    // The process number is shown only when the holder gave a positive one.
    const QString who = holder.pid > 0 ? text(" (process %1)", " (processus %1)").arg(holder.pid) : QString();
    const int answer = prompter_.choose(
        MsgIcon::Warning,
        text("%1 is already open in another Brenvik%2. Changes saved there and here would overwrite each other.",
             "%1 est d\xc3\xa9j\xc3\xa0 ouvert dans un autre Brenvik%2. Les modifications enregistr\xc3\xa9"
             "es l\xc3\xa0-bas et ici s'\xc3\xa9" "craseraient.")
            .arg(QDir::toNativeSeparators(path), who),
        {text("Open read-only", "Ouvrir en lecture seule"), text("Open anyway", "Ouvrir quand m\xc3\xaame"),
         text("Cancel", "Annuler")},
        2);
    // Choice 0 opens the file read-only, choice 1 opens it anyway, and choice 2 or any other
    // answer cancels.
    if (answer == 0) {
        readOnly = true;
        return true;
    }
    return answer == 1;
}

// Asks only when the guard reports that the file changed on disk. Only "Overwrite it" lets the
// write go on; reloading and cancelling both return false, so the caller writes nothing.
bool Form1::mayOverwriteProject()
{
    if (!guard_->changedOnDisk()) {
        return true;
    }
    const int answer = prompter_.choose(
        MsgIcon::Warning,
        text("%1 was changed by another program.", "%1 a \xc3\xa9t\xc3\xa9 modifi\xc3\xa9 par un autre programme.")
            .arg(QDir::toNativeSeparators(document_.path())),
        {text("Overwrite it", "L'\xc3\xa9" "craser"), text("Reload it", "Le recharger"), text("Cancel", "Annuler")}, 2);
    if (answer == 0) {
        return true;
    }
    if (answer == 1) {
        // The user chose the file on disk over the changes made here.
        document_.markSaved();
        openProject(document_.path(), false, {});
    }
    return false;
}

// askingOutside_ stops a second question while this one is open, for instance when another change
// notice arrives during the modal prompt.
void Form1::projectChangedOutside()
{
    if (askingOutside_ || !projectOpen_ || isUntitled() || !guard_->changedOnDisk()) {
        return;
    }
    if (document_.isModified()) {
        // The changes made here stay; Save asks before overwriting.
        return;
    }
    askingOutside_ = true;
    const Answer a = prompter_.message(
        MsgIcon::Question,
        text("%1 was changed by another program. Reload it?",
             "%1 a \xc3\xa9t\xc3\xa9 modifi\xc3\xa9 par un autre programme. Le recharger ?")
            .arg(QDir::toNativeSeparators(document_.path())),
        MsgButtons::YesNo);
    if (a == Answer::Yes) {
        openProject(document_.path(), false, {});
    }
    // Kept as it is: Save still asks before overwriting the file.
    askingOutside_ = false;
}

// Clears the path and folder, releases the lock, disables every Edit and Sections entry, and hides
// the canvas. projectOpen_ goes false before the display options are applied.
void Form1::showNoProject()
{
    guard_->close();
    readOnly_ = false;
    document_.setPath(QString());
    document_.setFolder(QString());
    setWindowTitle(QString::fromLatin1(kCaption));
    clearModel();
    setProjectEntries(false);
    menus_.fichierChoix[fichier::CopyBgl]->setEnabled(false);
    menus_.fichierChoix[fichier::ExecuteFs]->setEnabled(false);
    for (QAction* e : menus_.editionChoix) {
        e->setEnabled(false);
    }
    for (QAction* e : menus_.sectionsChoix) {
        e->setEnabled(false);
    }
    Pic->closeMap();
    Pic->clear();
    projectOpen_ = false;
    applyDisplayOptions();
    Pic->hide();
    NormalPointer();
    setBackgroundShown(false);
}

// LectureFichierBrv already restores the pointer and reports any error, so a failure only needs
// the pointer reset here.
bool Form1::ChargerFichierBrv()
{
    BusyPointer();
    if (!LectureFichierBrv()) {
        NormalPointer();
        return false;
    }
    // Called here again, after LectureFichierBrv, so the new project starts with a clean history,
    // and the title can now include the scene name just read.
    document_.resetHistory();
    setWindowTitle(document_.path() + QStringLiteral(" - ") + sceneName() + QStringLiteral(" - ") +
                   QString::fromLatin1(kCaption));
    setProjectEntries(true);
    setBackgroundShown(false);
    NormalPointer();
    return true;
}

// Calling this also clears the outlines and catalogue messages of the project read before. Callers
// must copy anything they keep first, as openProject does. The user-macro hook goes in only once
// the catalogue is built.
ProjectContext Form1::freshLoadContext()
{
    ProjectContext ctx;
    ctx.language = language();
    ctx.projectFolder = document_.folder().toStdString();
    ctx.hooks = catalogueHooks();
    if (catalogue_.built()) {
        ctx.onUserMacro = onUserMacro_;
    }
    // The outlines and messages of the project read before go with it.
    macroOutlines_.reset();
    catalogueMessages_.clear();
    return ctx;
}

// The recovery copy is read from its stored bytes, not from the project file. The folder is
// replaced only when the copy recorded one.
bool Form1::restoreRecovery(const RecoveryCopy& copy)
{
    BusyPointer();
    document_.setPath(QString::fromStdString(copy.projectPath));
    if (!copy.projectFolder.empty()) {
        document_.setFolder(QString::fromStdString(copy.projectFolder));
    }
    const ProjectContext ctx = freshLoadContext();
    const LoadResult r = readProject(copy.projectBytes, scenery(), ctx);
    NormalPointer();
    showCatalogueMessages();
    if (!r.ok()) {
        showNoProject();
        return false;
    }
    PlaceStartPositions(scenery());
    document_.resetHistory();
    setWindowTitle(document_.path() + QStringLiteral(" - ") + sceneName() + QStringLiteral(" - ") +
                   QString::fromLatin1(kCaption));
    setProjectEntries(true);
    setBackgroundShown(false);
    const bool untitled = isUntitled();
    // An untitled recovered project has no file behind it, so Copy BGL and Execute stay disabled
    // and no lock is taken.
    menus_.fichierChoix[fichier::CopyBgl]->setEnabled(!untitled);
    menus_.fichierChoix[fichier::ExecuteFs]->setEnabled(!untitled);
    if (!isUntitled()) {
        std::unique_ptr<QLockFile> lock;
        guard_->tryLock(document_.path(), lock, nullptr);
        guard_->open(document_.path(), std::move(lock));
    }
    // The restored changes are not in the project file: they count as
    // unsaved until the user saves or drops them.
    document_.markUnsaved();
    GraphMain();
    return true;
}

// The free function of the same name does the reading. This member adds the start positions and
// the history reset on success, and the error message on failure.
bool Form1::LectureFichierBrv()
{
    const ProjectContext ctx = freshLoadContext();
    const LoadResult r = brv::LectureFichierBrv(document_.path().toStdString(), scenery(), ctx);
    NormalPointer();
    showCatalogueMessages();
    if (r.ok()) {
        // Start positions given by latitude and longitude get their map
        // position once, when the project opens in the designer.
        PlaceStartPositions(scenery());
        document_.resetHistory();
        return true;
    }
    document_.modelChanged();
    prompter_.message(MsgIcon::Error,
                      QString::fromStdString(loadFailureMessage(r, document_.path().toStdString(), language())));
    return false;
}

bool Form1::WriteProjectFile()
{
    return writeProjectTo(document_.path());
}

// ownFile is true only when writing over the current project that the guard watches, so Save As to
// another path skips the changed-on-disk question.
bool Form1::writeProjectTo(const QString& path)
{
    const bool ownFile = path == document_.path() && guard_->path() == path;
    if (ownFile && !mayOverwriteProject()) {
        return false;
    }
    BusyPointer();
    const QLocale locale;
    // The stamp uses the system locale's short date and time, joined by " - ", and is handed to
    // the writer with the model.
    const QString stamp = locale.toString(QDate::currentDate(), QLocale::ShortFormat) + QStringLiteral(" - ") +
                          locale.toString(QTime::currentTime(), QLocale::ShortFormat);
    const WriteResult r = brv::WriteProjectFile(path.toStdString(), scenery(), stamp.toStdString());
    NormalPointer();
    if (r.ok()) {
        if (ownFile) {
            // Updates the guard after the project's own write, so that the guard's later
            // changed-on-disk checks compare against the file just written.
            guard_->refresh();
        }
        document_.markSaved();
        return true;
    }
    // The modified flag stays as it was: nothing of the project was saved.
    prompter_.message(MsgIcon::Error, QString::fromStdString(writeFailureMessage(r, path.toStdString(), language())));
    return false;
}

// An untitled project has no path to write to, so it goes through Save As.
bool Form1::FileSave()
{
    // A project opened read-only is saved under another name.
    if (isUntitled() || readOnly_) {
        return EnregistrerSous();
    }
    return WriteProjectFile();
}

// The dialog offers the current title as the file name and adds .brv when no suffix is typed; it
// keeps coming back while the path has a part longer than 8 characters.
bool Form1::EnregistrerSous()
{
    QString chosen;
    for (;;) {
        FileDialogRequest request;
        request.mode = FileDialogRequest::Mode::Save;
        request.filter = text(kFilterEn, kFilterFr);
        request.selectedFilter = 0;
        request.folder = document_.folder().isEmpty() ? QDir::currentPath() : document_.folder();
        request.fileName = document_.title();
        request.defaultSuffix = QStringLiteral("brv");
        const auto result = prompter_.fileDialog(request);
        if (!result) {
            return false;
        }
        chosen = QDir::toNativeSeparators(*result);
        if (!HasLongPathPart(chosen.toStdString())) {
            break;
        }
        prompter_.message(MsgIcon::Error, text(kLongNameEn, kLongNameFr));
    }
    // The project takes the new name only once it is written there: a save
    // that failed leaves the title, the path and the recent files as they were.
    if (!writeProjectTo(chosen)) {
        return false;
    }
    // After the write succeeds, the project takes the new path, its lock is tried without asking
    // and it becomes writable again. The title is rebuilt without the scene name.
    document_.setPath(chosen);
    std::unique_ptr<QLockFile> lock;
    guard_->tryLock(chosen, lock, nullptr);
    guard_->open(chosen, std::move(lock));
    readOnly_ = false;
    setWindowTitle(document_.path() + QStringLiteral(" - ") + QString::fromLatin1(kCaption));
    addRecentFile(document_.path());
    return true;
}

}  // namespace brv
