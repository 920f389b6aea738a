// Start-up and shut-down of the main window.

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLocale>
#include <QLockFile>
#include <QTimer>

#include "map/map_canvas.h"
#include "platform/program_folder.h"
#include "project/paths.h"
#include "project/recovery_file.h"
#include "shell/recovery.h"
#include "shell/main_window.h"
#include "shell/splash.h"

namespace brv {

namespace {

// The number of bytes read from the header file; the stored header always has this length.
constexpr qint64 kTextureHeaderSize = 1078;
// Error codes shown when the splash picture cannot be used.
constexpr int kFileNotFound = 53;
constexpr int kInvalidPicture = 481;

}  // namespace

bool Form1::startUp(const StartupOptions& options)
{
    // The options are kept because finishStartUp, which may run later from a timer, needs the
    // command-line project.
    startupOptions_ = options;
    // Stays false until finishStartUp runs, so each early return below leaves start-up marked
    // unfinished.
    startUpComplete_ = false;

    // 1. A fresh model, no project, the bare caption.
    ClearModel(scenery(), Language::English, nullptr);
    document_.resetHistory();
    setWindowTitle(QString::fromLatin1(kCaption));

    // 2. Every relative name below is a file of the program folder.
    QDir::setCurrent(programFolder_);

    // 3.-5. The settings (in the work folder); a missing or empty file is
    // replaced by the defaults.
    const std::string ini = settingsPath().toStdString();
    Settings read;
    // An unreadable file makes settings_ take the defaults before MajFichierConfig; those defaults
    // are then read back, so what stays in memory matches the file when it could be written.
    if (!readSettingsFile(ini, read)) {
        ResetSettings(read);
        settings_ = read;
        MajFichierConfig();
        Settings again;
        if (readSettingsFile(ini, again)) {
            read = again;
        }
        // When the folder cannot be written, the defaults stay in memory.
    }
    settings_ = read;

    // 6. An empty text editor setting.
    if (settings_.textEditor.empty()) {
        // An empty editor name becomes notepad.exe and is written back at once.
        settings_.textEditor = "notepad.exe";
        MajFichierConfig();
    }

    // 7. The splash window.
    const QString splashFile = programFile(programFolder_, QStringLiteral("resource/start1.bmp"));
    QImage picture;
    int pictureError = 0;
    // A missing file gets the not-found code before any reader is tried; a reader failure gets the
    // same code only when the reader reports a missing file, and any other failure gets the
    // invalid-picture code.
    if (!QFile::exists(splashFile)) {
        pictureError = kFileNotFound;
    } else {
        QImageReader reader(splashFile);
        picture = reader.read();
        if (picture.isNull()) {
            pictureError = reader.error() == QImageReader::FileNotFoundError ? kFileNotFound : kInvalidPicture;
        }
    }
    if (pictureError != 0) {
        prompter_.message(MsgIcon::Error,
                          QStringLiteral("The file resource\\start1.bmp is missing in your Brenvik folder (%1). "
                                         "Please reinstall Brenvik.\n\n"
                                         "Le fichier resource\\start1.bmp est absent de votre dossier Brenvik (%1). "
                                         "Veuillez r\u00e9installer Brenvik.")
                              .arg(pictureError));
        // The message is in both languages because the settings' language is applied only in step
        // 8.
        return false;
    }
    // The splash is built and centred even with no display time, since finishStartUp closes and
    // deletes it in either case.
    splash_ = new SplashWindow(picture, language());
    splash_->centreOnScreen();
    if (options.splashMilliseconds > 0) {
        splash_->show();
        // repaint paints at once, so the picture shows although the event loop does not run during
        // the loading below.
        splash_->repaint();
    }

    // 8. Language of every menu and the recent files.
    SetLanguage(settings_.language);
    MajMenuFichier();

    // 9. The texture bitmap header and the program folder's name.
    const QString headerFile = programFile(programFolder_, QStringLiteral("resource/r8bmp.dat"));
    QFile header(headerFile);
    if (!header.open(QIODevice::ReadOnly)) {
        // Each later failure closes the stay-on-top splash before its message, so the splash does
        // not cover the box.
        splash_->close();
        prompter_.message(MsgIcon::Error,
                          QStringLiteral("The file resource\\r8bmp.dat is missing in your Brenvik folder. "
                                         "Please reinstall Brenvik.\n\n"
                                         "Le fichier resource\\r8bmp.dat est absent de votre dossier Brenvik. "
                                         "Veuillez r\u00e9installer Brenvik."));
        return false;
    }
    const QByteArray bytes = header.read(kTextureHeaderSize);
    // A short file leaves the rest of the header zero.
    textureHeader_.assign(static_cast<std::size_t>(kTextureHeaderSize), '\0');
    std::copy(bytes.begin(), bytes.end(), textureHeader_.begin());

    // The program folder must pass isShortFolderName; the message asks for at most 8 characters
    // per subfolder name.
    if (!isShortFolderName(programFolder_)) {
        splash_->close();
        prompter_.message(
            MsgIcon::Error,
            text("Brenvik cannot handle the Win95 long names. Please reinstall Brenvik into a pure DOS name folder, "
                 "i.e. not more than 8 characters in each sub folder name.",
                 "Brenvik ne peut pas g\xc3\xa9rer les noms longs de Win95. Veuillez r\xc3\xa9installer Brenvik dans un "
                 "dossier dont chaque nom de sous-dossier ne d\xc3\xa9passe pas 8 caract\xc3\xa8res"));
        return false;
    }

    // 10. The 3D object catalogue, sorted for the language.
    const QString catalogueFile = programFile(programFolder_, QStringLiteral("resource/") +
                                                                  QString::fromLatin1(Catalogue::kDataFileName));
    std::string why;
    // why receives the catalogue's reason, which the message shows in both languages.
    if (!catalogue_.BuildCatalogueFromFile(catalogueFile.toStdString(), language(), &why)) {
        splash_->close();
        const QString reason = QString::fromStdString(why);
        prompter_.message(MsgIcon::Error,
                          QStringLiteral("The file resource\\%1 is missing or damaged in your Brenvik folder (%2). "
                                         "Please reinstall Brenvik.\n\n"
                                         "Le fichier resource\\%1 est absent ou endommag\u00e9 dans votre dossier "
                                         "Brenvik (%2). Veuillez r\u00e9installer Brenvik.")
                              .arg(QString::fromLatin1(Catalogue::kDataFileName), reason));
        return false;
    }
    // The hooks are rebuilt from the catalogue just loaded, and clearModel then resets the model
    // again, now with language and catalogue in place.
    rebuildCatalogueHooks();
    clearModel();

    // 11. The splash stays for its time while the interface keeps running.
    if (options.splashMilliseconds > 0) {
        // The timer is bound to this window, so it is dropped if the window goes first; the rest
        // of start-up then runs from the event loop while the splash shows.
        QTimer::singleShot(options.splashMilliseconds, this, [this] { finishStartUp(); });
    } else {
        finishStartUp();
    }
    return true;
}

void Form1::finishStartUp()
{
    // close hides the splash and deleteLater frees it once control returns to the event loop,
    // since it has no parent.
    if (splash_) {
        splash_->close();
        splash_->deleteLater();
    }
    // 12. Metres per arc second until a project's reference point is known.
    scenery().reference.metresPerSecondLat = 30.87f;
    scenery().reference.metresPerSecondLon = 30.87f;
    startUpComplete_ = true;
    // The unsaved changes of a designer that did not end normally (of the
    // command-line project only, when one is given: the user asked for it).
    if (offerRecovery(startupOptions_.commandLineProject)) {
        return;
    }
    // 13. The project of the command line.
    if (!startupOptions_.commandLineProject.isEmpty()) {
        FileOpenDirect(startupOptions_.commandLineProject);
    }
}

bool Form1::offerRecovery(const QString& onlyFor)
{
    std::vector<RecoveryKeeper::Found> found = recovery_->leftOver();
    // wanted is the recovery file name of the command-line project; with none, every left-over
    // copy is offered.
    const QString wanted = onlyFor.isEmpty() ? QString() : recovery_->fileFor(onlyFor, QString());
    for (RecoveryKeeper::Found& f : found) {
        std::string bytes;
        RecoveryCopy copy;
        // whole is true only when the file reads within kMaxRecoveryBytes and parses; otherwise
        // copy may be partly filled, and its paths only serve the filter and the messages.
        const bool whole = ReadRegularFile(f.file.toStdString(), bytes, kMaxRecoveryBytes) == ReadStatus::Ok &&
                           readRecoveryFile(bytes, copy) == RecoveryRead::Ok;
        const QString projectPath = QString::fromStdString(copy.projectPath);
        const QString projectFolder = QString::fromStdString(copy.projectFolder);
        // With a wanted project, copies of other projects and copies without a path are skipped
        // and stay for a later start.
        if (!wanted.isEmpty() &&
            (projectPath.isEmpty() || recovery_->fileFor(projectPath, projectFolder) != wanted)) {
            continue;
        }
        const QString shown = QDir::toNativeSeparators(projectPath);
        // Untitled projects have no saved file, so they get neither the open-saved button nor a
        // reopen.
        const bool untitled = projectPath == QLatin1String("New.brv") || projectPath == QLatin1String("Nouveau.brv");
        // Moves the copy aside, warns, and reopens the saved project when it exists; it returns
        // true only when that reopen left a project open.
        auto damaged = [&] {
            const QString bad = QDir::toNativeSeparators(RecoveryKeeper::keepAside(f.file, std::move(f.lock)));
            const bool reopen = !projectPath.isEmpty() && !untitled && QFileInfo::exists(projectPath);
            QString message =
                projectPath.isEmpty()
                    ? text("A recovery copy of unsaved changes is damaged. It was kept aside as %1.",
                           "Une copie de r\xc3\xa9" "cup\xc3\xa9ration de modifications non enregistr\xc3\xa9"
                           "es est endommag\xc3\xa9" "e. Elle a \xc3\xa9t\xc3\xa9 mise de c\xc3\xb4t\xc3\xa9 sous le nom %1.")
                          .arg(bad)
                    : text("The recovery copy of the unsaved changes of %1 is damaged. It was kept aside as %2.",
                           "La copie de r\xc3\xa9" "cup\xc3\xa9ration des modifications non enregistr\xc3\xa9"
                           "es de %1 est endommag\xc3\xa9" "e. Elle a \xc3\xa9t\xc3\xa9 mise de c\xc3\xb4t\xc3\xa9 sous le nom %2.")
                          .arg(shown, bad);
            if (reopen) {
                message += QLatin1Char(' ') + text("The saved project is opened.", "Le projet enregistr\xc3\xa9 est ouvert.");
            }
            prompter_.message(MsgIcon::Warning, message);
            if (reopen) {
                FileOpenDirect(projectPath);
                return projectOpen_;
            }
            return false;
        };
        // A damaged copy that reopened a project ends the search; otherwise the next copy is
        // tried.
        if (!whole) {
            if (damaged()) {
                return true;
            }
            continue;
        }
        // The time stored in the copy is preferred; an invalid one falls back to the file's
        // modification time.
        QDateTime when = QDateTime::fromString(QString::fromStdString(copy.savedAt), Qt::ISODate);
        if (!when.isValid()) {
            when = f.modified;
        }
        const QString time = QLocale().toString(when.toLocalTime(), QLocale::ShortFormat);
        QStringList buttons{text("Restore", "Restaurer")};
        // Indices follow the list: Restore is 0, Open the saved file 1 and Discard 2; for an
        // untitled project Discard is 1 and openSaved keeps -1.
        int openSaved = -1;
        if (!untitled) {
            openSaved = static_cast<int>(buttons.size());
            buttons << text("Open the saved file", "Ouvrir le fichier enregistr\xc3\xa9");
        }
        const int discardIndex = static_cast<int>(buttons.size());
        buttons << text("Discard", "Abandonner");
        const int answer = prompter_.choose(
            MsgIcon::Question,
            text("Restore the unsaved changes of %1 from %2?",
                 "Restaurer les modifications non enregistr\xc3\xa9"
                 "es de %1 du %2 ?")
                .arg(shown, time),
            buttons, -1);
        if (answer == 0) {
            // After a successful restore the keeper adopts the file and its lock as the live
            // recovery copy; a failed restore is treated as a damaged copy.
            if (restoreRecovery(copy)) {
                recovery_->adopt(f.file, std::move(f.lock));
                return true;
            }
            if (damaged()) {
                return true;
            }
            continue;
        }
        if (answer == openSaved) {
            // Opening the saved file and discarding both delete the copy before anything else.
            RecoveryKeeper::remove(f.file, std::move(f.lock));
            FileOpenDirect(projectPath);
            return projectOpen_;
        }
        if (answer == discardIndex) {
            RecoveryKeeper::remove(f.file, std::move(f.lock));
            continue;
        }
        // The box was closed: the copy stays for the next start.
        return false;
    }
    // No copy was restored and no project was opened from one.
    return false;
}

void Form1::deleteTemporaryFiles()
{
    // Returns to the program folder and removes the temporary files from the work folder; the
    // results of the removals are ignored, so missing files do no harm.
    QDir::setCurrent(programFolder_);
    for (const char* name : {"tempbmp.$$$", "tempbm2.$$$", "runfs.bat"}) {
        QFile::remove(programFile(workFolder_, QString::fromLatin1(name)));
    }
}

}  // namespace brv
