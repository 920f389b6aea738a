#pragma once
// The main window: menus, the map canvas, the project that is open and the
// settings of the program. It owns the one scenery model of the program.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/hooks.h"
#include "catalogue/macro_file.h"
#include "map/view_transform.h"
#include "model/defaults.h"
#include "model/scenery.h"
#include "platform/help.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "project/project.h"
#include "settings/settings.h"
#include "shell/menus.h"
#include "document/project_document.h"
#include "shell/splash.h"

class QLockFile;

namespace brv {

class MapCanvas;
class MapToolbar;
class MapStatusBar;
class BuildController;
class PreviewFeature;
class RecoveryKeeper;
class ProjectGuard;
struct RecoveryCopy;


// Caption of the main window and last part of every project caption.
inline const char* const kCaption = "Brenvik v2.10";

struct StartupOptions {
    QString commandLineProject;     // opened after the splash; empty for none
    int splashMilliseconds = 2000;  // 0: no wait (the start-up completes at once)
};

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1(Prompter& prompter, Launcher& launcher, const QString& programFolder, QWidget* parent = nullptr);
    ~Form1() override;

    // ---- start-up and shut-down (shell/startup.cpp) ----
    // Runs the start-up up to the splash wait; false when a resource or the
    // program folder is unusable and the program must end (the message was
    // shown). The splash closes and the command-line project opens when the
    // wait is over (at once with splashMilliseconds 0).
    bool startUp(const StartupOptions& options);
    // True once the splash wait is over and the command-line project handled.
    bool startUpComplete() const { return startUpComplete_; }
    SplashWindow* splash() const { return splash_; }
    // Deletes "tempbmp.$$$", "tempbm2.$$$" and "runfs.bat" from the work folder.
    void deleteTemporaryFiles();

    // ---- language and menus (shell/main_window.cpp) ----
    Language language() const { return languageFromFlag(settings_.language); }
    // The English or the French text, chosen by the language flag now.
    QString text(const char* en, const char* fr) const;
    void SetLanguage(int index);
    void MajMenuFichier();
    MainMenus& menus() { return menus_; }
    QString helpFile() const { return helpFile_; }

    // ---- settings ----
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    // Writes brenvik.ini into the work folder; false when it cannot.
    bool MajFichierConfig();
    // The window gallery shows the windows without touching the settings
    // file: with this set, MajFichierConfig writes nothing.
    // It writes no recovery copy either.
    void setSettingsReadOnly(bool on);
    QString programFolder() const { return programFolder_; }
    // The folder written into: the settings file, the temporary files and the
    // assembler's log. The program folder when it can be written, else the
    // user's own folder (WorkFolderOf).
    QString workFolder() const { return workFolder_; }
    QString settingsPath() const;
    // The first 1078 bytes of resource/r8bmp.dat, read at start-up.
    const std::string& textureHeader() const { return textureHeader_; }

    // ---- project and File menu (shell/file_commands.cpp) ----
    ProjectDocument& document() { return document_; }
    const ProjectDocument& document() const { return document_; }
    Scenery& scenery() { return document_.scenery(); }
    const Scenery& scenery() const { return document_.scenery(); }
    QString projectPath() const { return document_.path(); }
    QString projectTitle() const { return document_.title(); }
    QString projectFolder() const { return document_.folder(); }
    bool projectOpen() const { return projectOpen_; }
    bool isUntitled() const;

    void FileNew();
    void FileOpen();
    void FileOpenDirect(const QString& argument);
    // True when the project was written (the modified flag is then clear).
    bool FileSave();
    bool EnregistrerSous();
    Answer AskSave();
    void FileClose();
    // Recent-file entry k (1..4).
    void openRecent(int k);
    bool ChargerFichierBrv();
    bool LectureFichierBrv();
    // What a read of a project into the model needs (the project's folder,
    // the catalogue's hooks); forgets the outlines and messages of the last read.
    ProjectContext freshLoadContext();
    bool WriteProjectFile();
    // The lock file and the watch on the project's file (shell/project_lock.h).
    ProjectGuard& guard() { return *guard_; }
    // Opened read-only because another designer had it open: Save asks for
    // a new name.
    bool readOnly() const { return readOnly_; }
    // The recovery copy of the unsaved changes (shell/recovery.h).
    RecoveryKeeper& recovery() { return *recovery_; }
    // Opens the project a recovery copy holds, with the copy's changes
    // unsaved; false when its project text cannot be read (nothing is open).
    bool restoreRecovery(const RecoveryCopy& copy);
    // Writes the project to path; on failure says why and returns false.
    bool writeProjectTo(const QString& path);
    // Opens the project at path. On success: onOpened, then the map. On
    // failure the project open before stays open as it was (still modified
    // when changesDiscarded: the user had chosen not to save the changes it
    // holds); with none open, no project is open.
    bool openProject(const QString& path, bool changesDiscarded, const std::function<void()>& onOpened);
    // No project open: empty model, project entries disabled, map hidden.
    void showNoProject();
    // Opens the map of the project: shows the canvas, fits the view to the
    // window and draws it.
    void GraphMain();
    // Resets the view (new fit), shows the map parts by the display options
    // and clears the selection (map/map_window.cpp).
    void GraphInit();
    // Shows or hides the scroll bars, the toolbar and the status bar by
    // display options 1 to 3 (while a project is open).
    void applyDisplayOptions();
    // Writes the two coordinate labels of the status bar for a map position.
    void ShowPositionStatus(const MapPoint& p);
    // Redraws the whole map when a project is open.
    void redrawMap();
    // Puts path in front of the recent-file list unless it is in it already.
    void addRecentFile(const QString& path);

    // Background map in use (drives the text of File entry 6).
    bool backgroundShown() const { return backgroundShown_; }
    void setBackgroundShown(bool shown);

    // Follow-on flag of the build pipeline and compiled flag (kept in step
    // with the build controller, which owns them).
    bool followOn = false;
    bool compiled = false;
    // File entries 8 to 10 and the tool-bar build buttons.
    BuildController& builder() { return *builder_; }
    // View > 3D preview and its window.
    PreviewFeature& preview() { return *preview_; }

    // The 3D object catalogue, built at start-up and sorted for the language,
    // and the outlines of the user macros of the open project.
    const Catalogue& catalogue() const { return catalogue_; }
    MacroOutlines& macroOutlines() { return macroOutlines_; }
    // The catalogue's hooks into the model, used by ClearModel, FillDefaults
    // and the project reader (nullptr until the catalogue is built).
    const CatalogueHooks* catalogueHooks() const { return catalogue_.built() ? &catalogueHooks_ : nullptr; }
    // ClearModel with the catalogue's hooks; empties the macro outlines.
    void clearModel();

    MapCanvas* canvas() const { return Pic; }
    MapToolbar* toolbar() const { return PicHaut; }
    MapStatusBar* statusStrip() const { return PicBas; }
    Prompter& prompter() { return prompter_; }
    Launcher& launcher() { return launcher_; }
    // Help on the designer (contents, topics, search).
    HelpService& help() { return *help_; }
    void setHelp(std::unique_ptr<HelpService> help) { help_ = std::move(help); }

    // Menu entries whose command exists; the others are never enabled.
    // Whoever connects an entry marks it handled.
    static void markHandled(std::initializer_list<QAction*> actions);
    static bool handled(const QAction* a);
    // Enables an entry when its command exists (else keeps it disabled).
    void setEntryEnabled(QAction* a, bool on);

    // ---- map editing (map/map_editor.h, shell/edit_commands.cpp) ----
    // Selection, dragging, point editing, creation, deletion, rotation and
    // the object clipboard of the map, with the Edit menu's Cut, Copy and
    // Paste, the Sections menu's "Selected object" and the creation menu.
    class MapEditor& mapEditor();
    void AccessObject(bool forced);
    void DeselectAll();
    void MajMenuSections();
    void Toolbar3Maj();
    // Creates the map editor and connects its menu entries (while the menus
    // are connected).
    void connectEditMenu();

private:
    class MapEditor* mapEditor_ = nullptr;

signals:
    void languageChanged(Language language);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finishStartUp();
    // Offers the recovery copies that a designer which ended without saving
    // left behind (only the one of `onlyFor` when given); true when a
    // project was opened.
    bool offerRecovery(const QString& onlyFor);
    // Locks the project at path before it opens; when another designer has
    // it open, asks whether to open it read-only, anyway or not at all.
    // False when the user cancelled.
    bool lockProject(const QString& path, std::unique_ptr<QLockFile>& lock, bool& readOnly);
    // The project's file changed on disk while open.
    void projectChangedOutside();
    // Before the project's own file is overwritten: when another program
    // changed it, asks whether to overwrite it, reload it or cancel. True
    // when the save may go on.
    bool mayOverwriteProject();
    void connectMenus();
    void disableUnhandledEntries();
    void setProjectEntries(bool open);
    QString sceneName() const;
    void languageEntry(int index);
    void startTextEditor();
    void startCalculator();
    void rebuildCatalogueHooks();
    void showCatalogueMessages();
    void buildMapArea(QWidget* central);
    void layoutMapArea();
    void connectToolbar();
    void showPointerStatus(int x, int y);

    Prompter& prompter_;
    Launcher& launcher_;
    QString programFolder_;
    QString workFolder_;
    Settings settings_;
    ProjectDocument document_;
    MainMenus menus_;
    MapCanvas* Pic = nullptr;
    MapToolbar* PicHaut = nullptr;
    MapStatusBar* PicBas = nullptr;
    BuildController* builder_ = nullptr;
    PreviewFeature* preview_ = nullptr;
    RecoveryKeeper* recovery_ = nullptr;
    ProjectGuard* guard_ = nullptr;
    bool readOnly_ = false;
    bool askingOutside_ = false;
    bool settingsNoSpaceTold_ = false;
    QPointer<SplashWindow> splash_;
    StartupOptions startupOptions_;
    bool startUpComplete_ = false;
    std::string textureHeader_;
    QString helpFile_;
    Catalogue catalogue_;
    MacroOutlines macroOutlines_;
    std::vector<CatalogueMessage> catalogueMessages_;
    CatalogueHooks catalogueHooks_;
    std::function<void(Scenery&, int)> onUserMacro_;

    bool projectOpen_ = false;
    // The map position the status bar shows, written again in a new language.
    std::optional<MapPoint> statusPoint_;
    bool backgroundShown_ = false;
    bool settingsReadOnly_ = false;
    std::unique_ptr<HelpService> help_ = std::make_unique<RecordingHelp>();
};

}  // namespace brv
