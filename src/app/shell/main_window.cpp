/*
 * The designer's main window: the constructor builds the map area and menus, then the build
 * controller, which reads the project, saving, naming, catalogue and map redraw through callbacks
 * into this window, then recovery, the project guard and the preview feature. Menu entries are
 * enabled through a "brvHandled" property: each entry given a command is marked, and
 * disableUnhandledEntries() switches off the rest. Settings writes, the language switch, the
 * recent-file entries and the catalogue messages met while the model is filled all go through this
 * window. Closing asks to save and removes temporary files before it accepts.
 */
#include "shell/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QUndoStack>

#include "build/build_controller.h"
#include "editors/object_list.h"
#include "editors/texture_viewer.h"
#include "map/map_canvas.h"
#include "map/map_toolbar.h"
#include "platform/pointer.h"
#include "platform/program_folder.h"
#include "preview/preview_feature.h"
#include "settings/work_folder.h"
#include "shell/project_lock.h"
#include "shell/recovery.h"
#include "shell/shell_commands.h"
#include "shell/splash.h"
#include "kit/texts.h"
#include "shell/translations.h"
#include "tools/tools_commands.h"

namespace brv {

Form1::Form1(Prompter& prompter, Launcher& launcher, const QString& programFolder, QWidget* parent)
    : QMainWindow(parent),
      prompter_(prompter),
      launcher_(launcher),
      programFolder_(programFolder),
      workFolder_(QString::fromStdString(WorkFolderOf(programFolder.toStdString())))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kCaption));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Centre"));
    buildMapArea(central);
    setCentralWidget(central);

    menus_ = buildMainMenus(menuBar(), this);
    builder_ = new BuildController(scenery(), settings_, programFolder_, prompter_, launcher_, this);
    // Path and folder are passed as callbacks, so the builder reads the document as it is at each
    // build, not as it was at construction.
    builder_->setProject([this] { return document_.path(); }, [this] { return document_.folder(); });
    builder_->setSaveProject([this] { return FileSave(); });
    // Short-circuit: a named project returns true at once, and only an untitled one goes through
    // Save As, whose answer decides whether the build goes on.
    builder_->setNameProject([this] { return !isUntitled() || EnregistrerSous(); });
    builder_->setCatalogue(&catalogue_);
    builder_->setRedrawMap([this] { redrawMap(); });
    connect(builder_, &BuildController::copyEntryEnabled, this,
            [this](bool on) { menus_.fichierChoix[fichier::CopyBgl]->setEnabled(on); });
    connect(builder_, &BuildController::runEntryEnabled, this,
            [this](bool on) { menus_.fichierChoix[fichier::ExecuteFs]->setEnabled(on); });
    // compiled and followOn are copied from the builder each time its compiled state changes, so
    // the window's flags follow the last build.
    connect(builder_, &BuildController::compiledChanged, this, [this](bool on) {
        compiled = on;
        followOn = builder_->followOn();
    });
    recovery_ = new RecoveryKeeper(document_, this);
    guard_ = new ProjectGuard(this);
    connect(guard_, &ProjectGuard::changedOutside, this, [this] { projectChangedOutside(); });
    connectMenus();
    connectToolbar();
    PreviewFeatureServices preview;
    preview.language = [this] { return language(); };
    preview.projectOpen = [this] { return projectOpen_; };
    preview.help = [this](int topic) { help().showTopic(topic); };
    preview_ = new PreviewFeature(menuBar(), menus_.options, PicHaut, programFolder_, document_, *builder_, prompter_,
                                  std::move(preview), this);
    markHandled({preview_->action()});

    // The default size is shrunk to nine tenths of the screen's available area per dimension: on a
    // 1280x720 area that limit is 1152x648, so the window becomes 1000x648.
    QSize size(1000, 720);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    }
    resize(size);
}

Form1::~Form1()
{
    // The build controller has no parent: the window owns it and lets it go
    // first, while the settings and the model it refers to still exist.
    delete builder_;
    builder_ = nullptr;
    // The copy under way is finished before the window goes.
    delete recovery_;
    recovery_ = nullptr;
    // Deleted only while the pointer still holds an object.
    if (splash_) {
        delete splash_.data();
    }
}

// Picks the English or French string by the language in force.
QString Form1::text(const char* en, const char* fr) const
{
    return pick(language(), en, fr);
}

// The settings file lives in the work folder, not the program folder.
QString Form1::settingsPath() const
{
    return programFile(workFolder_, QStringLiteral("brenvik.ini"));
}

// Read-only settings also stop the recovery copies, and MajFichierConfig then writes nothing.
void Form1::setSettingsReadOnly(bool on)
{
    settingsReadOnly_ = on;
    recovery_->setEnabled(!on);
}

// Returns true when the settings were written or are read-only, false when writing failed.
bool Form1::MajFichierConfig()
{
    if (settingsReadOnly_) {
        return true;
    }
    bool noSpace = false;
    if (brv::MajFichierConfig(workFolder_.toStdString(), settings_, nullptr, &noSpace)) {
        // Cleared on success, so a disk that fills again later is reported again.
        settingsNoSpaceTold_ = false;
        return true;
    }
    // A full disk is told once, not at every change of a setting.
    if (noSpace && !settingsNoSpaceTold_) {
        settingsNoSpaceTold_ = true;
        prompter_.message(MsgIcon::Error,
                          QString::fromStdString(settingsNoSpaceMessage(
                              QDir::toNativeSeparators(settingsPath()).toStdString(), language() == Language::French)));
    }
    return false;
}

// Any index other than 1 gives 0 (English). This only switches the texts, help file and menu
// checks; languageEntry is what saves the choice.
void Form1::SetLanguage(int index)
{
    settings_.language = index == 1 ? 1 : 0;
    helpFile_ = programFile(programFolder_, language() == Language::French ? QStringLiteral("brnvk_f.hlp")
                                                                     : QStringLiteral("brnvk_e.hlp"));
    for (std::size_t i = 0; i < menus_.langageChoix.size(); ++i) {
        // Exactly one language entry stays checked: the one whose position equals the stored
        // index.
        menus_.langageChoix[i]->setChecked(static_cast<int>(i) == settings_.language);
    }
    applyMenuLanguage(menus_, language(), backgroundShown_);
    if (preview_ != nullptr) {
        preview_->setLanguage(language());
    }
    applyQtTranslations(language());
    emit languageChanged(language());
}

// The four recent entries show lastBrv[0..3]. For "C:/A&B.brv" in slot 0 the text is "&1
// C:/A&&B.brv ", shown as "1 C:/A&B.brv" with 1 as the accelerator. Empty slots are hidden.
void Form1::MajMenuFichier()
{
    auto& f = menus_.fichierChoix;
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        const QString path = QString::fromStdString(settings_.lastBrv[static_cast<std::size_t>(i)]);
        QAction* entry = f[static_cast<std::size_t>(fichier::Recent1 + i)];
        // A "&" of the path is shown as itself, not as an accelerator mark.
        entry->setText(QStringLiteral("&%1 ").arg(i + 1) + QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        entry->setVisible(!path.isEmpty());
        any = any || !path.isEmpty();
    }
    // The separator shows only when at least one recent path exists.
    f[fichier::RecentSeparator]->setVisible(any);
}

void Form1::setBackgroundShown(bool shown)
{
    backgroundShown_ = shown;
    menus_.fichierChoix[fichier::BackgroundMap]->setText(backgroundMapText(language(), shown));
}

// Order: switch the language, save it, then re-sort the catalogue and rebuild the hooks, which are
// made with the language, only if the catalogue exists.
void Form1::languageEntry(int index)
{
    BusyPointer();
    SetLanguage(index);
    MajFichierConfig();
    if (catalogue_.built()) {
        catalogue_.SortCatalogue(language());
        rebuildCatalogueHooks();
    }
    NormalPointer();
}

void Form1::rebuildCatalogueHooks()
{
    // Both hooks are bound to the current language and report into catalogueMessages_, so they are
    // remade whenever the language changes.
    catalogueHooks_ = MakeCatalogueHooks(catalogue_, language(), &catalogueMessages_);
    onUserMacro_ = MakeUserMacroHook(macroOutlines_, language(), &catalogueMessages_);
}

// Messages are cleared before the model is refilled, so only what this fill reports is shown at
// the end, after the history is reset.
void Form1::clearModel()
{
    // A build belongs to the project it was made from.
    if (builder_ != nullptr) {
        builder_->reset();
    }
    macroOutlines_.reset();
    catalogueMessages_.clear();
    ClearModel(scenery(), language(), catalogueHooks());
    document_.resetHistory();
    showCatalogueMessages();
}

void Form1::showCatalogueMessages()
{
    // What the catalogue found while the model was filled, in order.
    const std::vector<CatalogueMessage> messages = std::move(catalogueMessages_);
    catalogueMessages_.clear();
    for (const CatalogueMessage& m : messages) {
        prompter_.message(m.severity == CatalogueMessage::Severity::Error ? MsgIcon::Error : MsgIcon::Warning,
                          QString::fromStdString(m.text));
    }
}

void Form1::startTextEditor()
{
    // An empty command means no editor is configured; nothing is started.
    Command c = textEditorCommand(QString::fromStdString(settings_.textEditor));
    if (!c.isEmpty()) {
        launcher_.startDetached(c);
    }
}

void Form1::startCalculator()
{
    Command c = calculatorCommand();
    if (!c.isEmpty()) {
        launcher_.startDetached(c);
    }
}

void Form1::connectMenus()
{
    auto& f = menus_.fichierChoix;
    connect(f[fichier::New], &QAction::triggered, this, [this] { FileNew(); });
    connect(f[fichier::Open], &QAction::triggered, this, [this] { FileOpen(); });
    connect(f[fichier::Save], &QAction::triggered, this, [this] { FileSave(); });
    connect(f[fichier::SaveAs], &QAction::triggered, this, [this] { EnregistrerSous(); });
    connect(f[fichier::Close], &QAction::triggered, this, [this] { FileClose(); });
    connect(f[fichier::Generate], &QAction::triggered, this, [this] { builder_->generate(false); });
    connect(f[fichier::CopyBgl], &QAction::triggered, this, [this] { builder_->copyBgl(); });
    connect(f[fichier::ExecuteFs], &QAction::triggered, this, [this] { builder_->runFs(); });
    // Exit asks to save through the window's close handling, which also
    // removes the temporary files.
    connect(f[fichier::Exit], &QAction::triggered, this, [this] { close(); });
    // Recent entries are one-based for openRecent: k = 1 is slot Recent1, k = 4 is Recent1 + 3.
    for (int k = 1; k <= 4; ++k) {
        connect(f[static_cast<std::size_t>(fichier::Recent1 + k - 1)], &QAction::triggered, this,
                [this, k] { openRecent(k); });
    }
    for (int i = 0; i < 2; ++i) {
        connect(menus_.langageChoix[static_cast<std::size_t>(i)], &QAction::triggered, this,
                [this, i] { languageEntry(i); });
    }
    connect(menus_.outilChoix[3], &QAction::triggered, this, [this] { startTextEditor(); });
    connect(menus_.outilChoix[4], &QAction::triggered, this, [this] { startCalculator(); });

    // Undo and Redo follow the project's history.
    QUndoStack& stack = document_.undoStack();
    QAction* undo = menus_.editionChoix[edition::Undo];
    QAction* redo = menus_.editionChoix[edition::Redo];
    // Both entries enable and disable themselves from the stack's canUndo and canRedo signals.
    connect(undo, &QAction::triggered, &stack, &QUndoStack::undo);
    connect(redo, &QAction::triggered, &stack, &QUndoStack::redo);
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    markHandled({undo, redo});

    // The menu entries of the window families, each connected in its own
    // files (one line per family).
    connectObjectList(*this);
    connectEditMenu();
    connectShellDialogs(*this);
    connectTools(*this);
    connectTextureViewer(*this);

    // Every entry listed here has its command; the others stay disabled.
    for (int i : {fichier::New, fichier::Open, fichier::Save, fichier::SaveAs, fichier::Close, fichier::Generate,
                  fichier::CopyBgl, fichier::ExecuteFs, fichier::Exit, fichier::Recent1, fichier::Recent1 + 1,
                  fichier::Recent1 + 2, fichier::Recent1 + 3}) {
        markHandled({menus_.fichierChoix[static_cast<std::size_t>(i)]});
    }
    markHandled({menus_.optionsChoix[0], menus_.langageChoix[0], menus_.langageChoix[1], menus_.outilChoix[3],
                 menus_.outilChoix[4]});
    disableUnhandledEntries();
}

// The mark is a dynamic property on the action, read back by handled().
void Form1::markHandled(std::initializer_list<QAction*> actions)
{
    for (QAction* a : actions) {
        a->setProperty("brvHandled", true);
    }
}

// Separators count as handled so they are never disabled.
bool Form1::handled(const QAction* a)
{
    return a->isSeparator() || a->property("brvHandled").toBool();
}

// An entry without a command stays disabled even when asked to enable it.
void Form1::setEntryEnabled(QAction* a, bool on)
{
    a->setEnabled(on && handled(a));
}

void Form1::disableUnhandledEntries()
{
    for (auto* list : {&menus_.fichierChoix, &menus_.editionChoix, &menus_.sectionsChoix, &menus_.optionsChoix,
                       &menus_.outilChoix, &menus_.aideChoix}) {
        for (QAction* a : *list) {
            if (!handled(a)) {
                a->setEnabled(false);
            }
        }
    }
    if (!handled(menus_.morvaAbout)) {
        menus_.morvaAbout->setEnabled(false);
    }
}

// Save, Save As, Close, Background map, Generate, the first three section entries and the third
// options entry depend on an open project.
void Form1::setProjectEntries(bool open)
{
    auto& f = menus_.fichierChoix;
    for (int i : {fichier::Save, fichier::SaveAs, fichier::Close, fichier::BackgroundMap, fichier::Generate}) {
        setEntryEnabled(f[static_cast<std::size_t>(i)], open);
    }
    for (int i = 0; i <= 2; ++i) {
        setEntryEnabled(menus_.sectionsChoix[static_cast<std::size_t>(i)], open);
    }
    setEntryEnabled(menus_.optionsChoix[2], open);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Cancel keeps the window open and leaves the temporary files in place.
    if (AskSave() == Answer::Cancel) {
        event->ignore();
        return;
    }
    deleteTemporaryFiles();
    if (splash_) {
        splash_->close();
    }
    event->accept();
}

}  // namespace brv
