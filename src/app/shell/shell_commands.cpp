/*
 * Turns the shell's menu entries into dialog commands. Each section dialog is loaded from the
 * scenery and shown through sectionStep, so that its OK stores the fields inside one step of the
 * project's history; the map is then redrawn. Dialogs outside the history (distribution, About) go
 * through present, which uses the shared presenter when one is set and a modal exec otherwise.
 * openPreferences writes the settings instead, then drops selections of hidden polygons and roads.
 * connectShellDialogs wires every menu action, F1, the caption follow-up on document changes and
 * the builder's scenery-folder query, and shellDialogsGallery builds each dialog unshown.
 */
#include "shell/shell_commands.h"

#include <QAction>
#include <QImageReader>
#include <QKeySequence>
#include <QShortcut>

#include "build/build_controller.h"
#include "model/rows.h"
#include "platform/program_folder.h"
#include "shell/about.h"
#include "shell/help_viewer.h"
#include "shell/main_window.h"
#include "shell/preferences.h"
#include "shell/section_distribution.h"
#include "shell/section_exclusion.h"
#include "shell/section_general.h"
#include "shell/section_includes.h"

namespace brv {

namespace {

// A function-local static, so every command and setDialogPresenter share one presenter, created on
// first use; while it is empty, dialogs run with exec.
DialogPresenter& presenter()
{
    static DialogPresenter p;
    return p;
}

// A section dialog of the project as one step of its history: on OK the
// dialog's fields are stored inside the step.
DialogStep sectionStep(Form1& w, const QString& undoText, std::vector<ModelPart> parts)
{
    // runWith hands the step the same shared presenter, so a test presenter answers the section
    // dialogs as well as the plain ones.
    DialogStep step(w.document(), undoText, std::move(parts));
    step.runWith(presenter());
    return step;
}

bool present(QDialog& d)
{
    // A set presenter decides acceptance; otherwise the dialog runs modally and only
    // QDialog::Accepted counts as true.
    if (presenter()) {
        return presenter()(d);
    }
    return d.exec() == QDialog::Accepted;
}

QString sceneNameOf(const Scenery& s)
{
    // Reads the Nom row of the Scene record as text; it feeds both the caption and the check for a
    // changed scene name.
    return QString::fromStdString(s.record(Record::Scene).value(rows::scene::Nom).toText());
}

// The caption keeps showing the scene name when an undo or redo changes it.
void followSceneName(Form1& w)
{
    // Only a title already in the project form "path - name - program" is rewritten; a closed
    // project or the bare caption is left alone.
    const QString prefix = w.projectPath() + QStringLiteral(" - ");
    const QString suffix = QStringLiteral(" - ") + QString::fromLatin1(kCaption);
    const QString title = w.windowTitle();
    // The size test keeps prefix and suffix from overlapping; a title that is exactly prefix plus
    // suffix, i.e. an empty scene name, still passes.
    if (!w.projectOpen() || !title.startsWith(prefix) || !title.endsWith(suffix) ||
        title.size() < prefix.size() + suffix.size()) {
        return;
    }
    const QString wanted = projectCaption(w);
    // The title is set only when it differs, so changes that leave the scene name alone do not
    // touch the caption.
    if (title != wanted) {
        w.setWindowTitle(wanted);
    }
}

QString projectFolderOf(const Form1& w)
{
    // An empty project folder falls back to the program folder, so the includes dialog still has a
    // folder to check names against and open files from.
    return w.projectFolder().isEmpty() ? w.programFolder() : w.projectFolder();
}

// Scenery folder setting of a first start: the BGL files would land in
// whatever "c:\" stands for on this host.
bool sceneryFolderIsDefault(const Settings& s)
{
    // Compares with a freshly reset Settings rather than a literal, so the test follows whatever
    // ResetSettings puts in the scenery path.
    Settings defaults;
    ResetSettings(defaults);
    return s.fsSceneryPath == defaults.fsSceneryPath;
}

}  // namespace

void setDialogPresenter(DialogPresenter p)
{
    // Replaces the shared presenter; an empty one brings back modal exec for all later dialogs.
    presenter() = std::move(p);
}

QString projectCaption(const Form1& w)
{
    // Built from the scene name stored in the model, the same way followSceneName builds the
    // caption it compares with after an undo or redo.
    return w.projectPath() + QStringLiteral(" - ") + sceneNameOf(w.scenery()) + QStringLiteral(" - ") +
           QString::fromLatin1(kCaption);
}

bool openGeneralDialog(Form1& w)
{
    frmSecGeneral d(w.language(), w.prompter(), &w.help(), &w);
    d.load(w.scenery());
    // The step spans the General, Reference and Scene records; the lambda stores the fields only
    // on OK, and a cancel returns false with caption and map untouched.
    if (!sectionStep(w, w.text("General", "G\xc3\xa9n\xc3\xa9ral"),
                     {ModelPart::single(Record::General), ModelPart::single(Record::Reference),
                      ModelPart::single(Record::Scene)})
             .open(d, [&] { d.store(w.scenery()); })) {
        return false;
    }
    // The scene name may have changed with the stored fields, so the caption is rebuilt before the
    // redraw.
    w.setWindowTitle(projectCaption(w));
    w.redrawMap();
    return true;
}

bool openIncludesDialog(Form1& w)
{
    // The dialog gets the launcher for its Edit buttons and the folder whose files its names must
    // be.
    frmSecIn d(w.language(), w.prompter(), &w.help(), w.launcher(), projectFolderOf(w), &w);
    d.load(w.scenery());
    // This step spans the Inclure record alone.
    if (!sectionStep(w, w.text("Morva includes", "Inclusions Morva"), {ModelPart::single(Record::Inclure)})
             .open(d, [&] { d.store(w.scenery()); })) {
        return false;
    }
    w.redrawMap();
    return true;
}

bool openExclusionDialog(Form1& w)
{
    frmSecEx d(w.language(), w.prompter(), &w.help(), &w);
    d.load(w.scenery());
    // This step spans the Scene record alone.
    if (!sectionStep(w, w.text("BGL exclusion", "Exclusion BGL"), {ModelPart::single(Record::Scene)})
             .open(d, [&] { d.store(w.scenery()); })) {
        return false;
    }
    w.redrawMap();
    return true;
}

void openDistributionDialog(Form1& w)
{
    frmSecDi d(w.language(), w.prompter(), &w.help(), &w);
    // The catalogue is passed only once it was built; before that the dialog gets null.
    d.load(w.scenery(), w.catalogue().built() ? &w.catalogue() : nullptr, w.projectTitle());
    // Not a history step, and the answer is ignored: the map is redrawn whether the dialog was
    // accepted or not.
    present(d);
    w.redrawMap();
}

bool openPreferences(Form1& w, bool askSceneryFolder)
{
    Settings& s = w.settings();
    // Settings the dialog cannot show are reported, reset to the defaults and written out; then
    // language, file menu, display options and map are refreshed before the dialog opens on those
    // defaults.
    if (!frmPath::showable(s)) {
        w.prompter().message(MsgIcon::Error, frmPath::invalidSettingsMessage(w.language()));
        ResetSettings(s);
        w.MajFichierConfig();
        w.SetLanguage(s.language);
        w.MajMenuFichier();
        w.applyDisplayOptions();
        w.redrawMap();
    }
    frmPath d(w.language(), w.prompter(), &w.help(), &w);
    d.load(s);
    if (askSceneryFolder) {
        d.askForSceneryFolder();
    }
    if (!present(d)) {
        return false;
    }
    // The stations option is read before store, because a change of it needs GraphInit and not
    // just a redraw.
    const bool stationsBefore = displayOption(s, DisplayOption::ShowStations);
    d.store(s, askSceneryFolder);
    w.MajFichierConfig();

    // Hidden polygons and roads cannot stay selected.
    Selection sel = w.document().selection();
    if (!displayOption(s, DisplayOption::ShowPolygons)) {
        // Zero clears the selected object of that kind, and the matching point selection is
        // cleared with it.
        sel.object[static_cast<std::size_t>(Kind::Polygone)] = 0;
        sel.polygonPoint = 0;
    }
    if (!displayOption(s, DisplayOption::ShowRoads)) {
        sel.object[static_cast<std::size_t>(Kind::Route)] = 0;
        sel.routePoint = 0;
    }
    // The selection is written back once, after both checks.
    w.document().setSelection(sel);

    w.applyDisplayOptions();
    // GraphInit runs only with an open project and only when the stations option flipped; other
    // option changes are covered by applyDisplayOptions and the redraw.
    if (w.projectOpen() && displayOption(s, DisplayOption::ShowStations) != stationsBefore) {
        w.GraphInit();
    }
    w.redrawMap();
    return true;
}

void openAbout(Form1& w)
{
    // The About picture is the splash bitmap of the program folder; when it cannot be read, read()
    // gives a null image that is passed on as it is.
    QImageReader reader(programFile(w.programFolder(), QStringLiteral("resource/start1.bmp")));
    frmAbout d(w.language(), reader.read(), QString::fromStdString(w.settings().morvaVersion), &w);
    present(d);
}

void openAboutMorva(Form1& w)
{
    frmAboutMorva d(w.language(), QString::fromStdString(w.settings().morvaVersion), &w);
    present(d);
}

void connectShellDialogs(Form1& w)
{
    // The help viewer on the pages of the language in force.
    Form1* window = &w;
    // The lambdas capture the window pointer, so the help folder and language are looked up at
    // each use and follow a later language change.
    w.setHelp(std::make_unique<HelpViewerService>(
        window, [window] { return helpFolder(window->programFolder(), window->language()); },
        [window] { return window->language(); }));
    // The shortcut is parented to the main window and limited to it, so F1 shows the contents only
    // while that window is active.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window, [window] { window->help().showContents(); });
    f1->setContext(Qt::WindowShortcut);

    MainMenus& m = w.menus();
    // Each action is connected with the window as context, so the connection ends with the window,
    // and is marked handled.
    auto on = [window](QAction* a, std::function<void()> run) {
        QObject::connect(a, &QAction::triggered, window, [run = std::move(run)] { run(); });
        Form1::markHandled({a});
    };
    // The menu indices are fixed: Sections 0 to 2 and Options 1 and 2, while Help entries 4 and 7
    // get no handler here.
    on(m.sectionsChoix[0], [window] { openGeneralDialog(*window); });
    on(m.sectionsChoix[1], [window] { openIncludesDialog(*window); });
    on(m.sectionsChoix[2], [window] { openExclusionDialog(*window); });
    on(m.optionsChoix[1], [window] { openPreferences(*window); });
    on(m.optionsChoix[2], [window] { openDistributionDialog(*window); });
    on(m.aideChoix[0], [window] { window->help().showContents(); });
    on(m.aideChoix[1], [window] { window->help().showTopic(840); });
    on(m.aideChoix[2], [window] { window->help().showTopic(850); });
    on(m.aideChoix[3], [window] { window->help().showTopic(860); });
    on(m.aideChoix[5], [window] { window->help().showSearch(); });
    on(m.aideChoix[6], [window] { window->help().showHelpOnHelp(); });
    on(m.aideChoix[8], [window] { openAbout(*window); });
    on(m.morvaAbout, [window] { openAboutMorva(*window); });

    // Every document change reruns followSceneName, which touches the title only when the scene
    // name shown differs.
    QObject::connect(&w.document(), &ProjectDocument::changed, window, [window] { followSceneName(*window); });

    // Copy BGL asks for the scenery folder until one was chosen.
    w.builder().setChooseSceneryFolder([window] {
        // A scenery folder already chosen answers true at once; otherwise the preferences open in
        // ask mode.
        if (!sceneryFolderIsDefault(window->settings())) {
            return true;
        }
        // True only when the preferences were accepted and the folder no longer equals the
        // default, so a cancel or a kept default gives the builder false.
        return openPreferences(*window, true) && !sceneryFolderIsDefault(window->settings());
    });
}

std::vector<GalleryEntry> shellDialogsGallery()
{
    std::vector<GalleryEntry> g;
    auto dialog = [&g](const char* name, std::function<QWidget*(Form1&)> open) {
        g.push_back({QString::fromLatin1(name), std::move(open), {}, true});
    };
    dialog("frmSecGeneral", [](Form1& w) -> QWidget* {
        auto* d = new frmSecGeneral(w.language(), w.prompter(), &w.help(), &w);
        d->load(w.scenery());
        return d;
    });
    dialog("frmSecPaysage", [](Form1& w) -> QWidget* {
        auto* d = new frmSecPaysage(w.language(), w.prompter(), &w.help(), &w);
        // The landscape dialog is preselected with the Texture cell of the Paysage row of the
        // Scene record.
        d->choose(QString::fromStdString(w.scenery().record(Record::Scene).cell(rows::scene::Paysage, cols::synthetic::Texture).toText()));
        return d;
    });
    dialog("frmSecIn", [](Form1& w) -> QWidget* {
        auto* d = new frmSecIn(w.language(), w.prompter(), &w.help(), w.launcher(), projectFolderOf(w), &w);
        d->load(w.scenery());
        return d;
    });
    dialog("frmSecEx", [](Form1& w) -> QWidget* {
        auto* d = new frmSecEx(w.language(), w.prompter(), &w.help(), &w);
        d->load(w.scenery());
        return d;
    });
    dialog("frmSecDi", [](Form1& w) -> QWidget* {
        auto* d = new frmSecDi(w.language(), w.prompter(), &w.help(), &w);
        d->load(w.scenery(), w.catalogue().built() ? &w.catalogue() : nullptr, w.projectTitle());
        return d;
    });
    dialog("frmPath", [](Form1& w) -> QWidget* {
        auto* d = new frmPath(w.language(), w.prompter(), &w.help(), &w);
        d->load(w.settings());
        // A first-start home folder may hold no folders at all: the picture
        // shows the program folder and its samples instead of empty lists.
        d->simulatorFolder()->setFolder(w.programFolder());
        // The samples folder is a subfolder of the program folder.
        d->sceneryFolder()->setFolder(programFile(w.programFolder(), QStringLiteral("samples")));
        return d;
    });
    dialog("frmAbout", [](Form1& w) -> QWidget* {
        QImageReader reader(programFile(w.programFolder(), QStringLiteral("resource/start1.bmp")));
        return new frmAbout(w.language(), reader.read(), QString::fromStdString(w.settings().morvaVersion), &w);
    });
    dialog("frmAboutMorva", [](Form1& w) -> QWidget* {
        return new frmAboutMorva(w.language(), QString::fromStdString(w.settings().morvaVersion), &w);
    });
    // The help viewer on the page of the general dialog.
    dialog("HelpViewer", [](Form1& w) -> QWidget* {
        auto* v = new HelpViewer(&w);
        v->setFolder(helpFolder(w.programFolder(), w.language()), w.language());
        // Opened on the general dialog's help topic, from the help folder of the current language.
        v->showTopic(frmSecGeneral::kHelpTopic);
        return v;
    });
    return g;
}

}  // namespace brv
