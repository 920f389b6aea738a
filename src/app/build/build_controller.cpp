/*
 * Drives a project build for the main window: source generation, assembly into a BGL, copying into
 * the simulator's scenery folder and starting the simulator. compiled_ records a successful
 * assembly and gates copy and run, while the copyEntryEnabled and runEntryEnabled signals tell the
 * window which steps to offer. followOn_ marks a chained action (imageBgl, imageFs) so that the
 * intermediate success messages are left out; the single actions clear it. The callbacks for
 * naming, saving, choosing a scenery folder and redrawing are used only when they are set.
 */
#include "build/build_controller.h"

#include <QDir>
#include <QStringList>

#include "build/compile_result.h"
#include "platform/process_runner.h"
#include "gen/generate.h"
#include "model/scenery.h"
#include "platform/launcher.h"
#include "platform/pointer.h"
#include "platform/prompter.h"
#include "project/paths.h"
#include "settings/settings.h"
#include "settings/work_folder.h"
#include "shell/main_window.h"
#include "kit/texts.h"

namespace brv {

BuildController::BuildController(Scenery& scenery, Settings& settings, const QString& programFolder,
                                 Prompter& prompter, Launcher& launcher, QWidget* window)
    : scenery_(scenery),
      settings_(settings),
      programFolder_(programFolder),
      prompter_(prompter),
      launcher_(launcher),
      window_(window)
{
    // By default the compile result is shown modally; the member can be replaced to present it
    // some other way.
    presentCompileResult_ = [](CompileResultWindow& w) { w.exec(); };
    showObject_ = [this](const SourceObject& object) {
        // Gives false when there is no window or it is not a Form1, so the result window cannot
        // jump to the map.
        auto* form = qobject_cast<Form1*>(window_.data());
        return form != nullptr && showSourceObjectOnMap(*form, object);
    };
}

BuildController::~BuildController()
{
    // Without a main window the progress window has no parent to delete it.
    if (!progress_.isNull() && progress_->parent() == nullptr) {
        delete progress_.data();
    }
}

void BuildController::setProject(std::function<QString()> path, std::function<QString()> folder)
{
    projectPath_ = std::move(path);
    projectFolder_ = std::move(folder);
}

ProgressWindow& BuildController::progressWindow()
{
    // Created on first use and reused; it is created again if its parent has deleted it.
    if (progress_.isNull()) {
        progress_ = new ProgressWindow(window_.data());
    }
    return *progress_;
}

Language BuildController::language() const
{
    return languageFromFlag(settings_.language);
}

QString BuildController::text(const char* en, const char* fr) const
{
    return pick(language(), en, fr);
}

QString BuildController::projectPath() const
{
    QString path = projectPath_ ? projectPath_() : QString();
    if (path.isEmpty()) {
        return path;
    }
    // An untitled project ("New.brv") lies in its folder, the program folder
    // unless the main window says otherwise.
    if (!path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\'))) {
        const QString folder = projectFolder_ ? projectFolder_() : QString();
        path = QDir(folder.isEmpty() ? programFolder_ : folder).filePath(path);
    }
    return QDir::toNativeSeparators(path);
}

std::string BuildController::sceneryFolder() const
{
    return hostFolderOf(settings_.fsSceneryPath, simulatorDriveRoot().toStdString());
}

void BuildController::setCompiled(bool compiled)
{
    // Emits only on a real change, so listeners see each transition once.
    if (compiled_ != compiled) {
        compiled_ = compiled;
        emit compiledChanged(compiled);
    }
}

void BuildController::reset()
{
    setCompiled(false);
    followOn_ = false;
    // Dropping files_ keeps a later copy from using the BGL of an earlier build.
    files_ = BuildFiles();
}

bool BuildController::generate(bool followOn)
{
    followOn_ = followOn;
    // The assembler runs only when the source was generated.
    return generateSource() && runAssembler();
}

void BuildController::copyBgl()
{
    // A single action clears followOn_ so its own success message is shown.
    followOn_ = false;
    bglCopy();
}

void BuildController::runFs()
{
    followOn_ = false;
    bglRun();
}

void BuildController::imageBgl()
{
    if (generate(true)) {
        bglCopy();
    }
}

void BuildController::imageFs()
{
    // The simulator starts only after a build and a copy that both worked.
    if (generate(true) && bglCopy()) {
        bglRun();
    }
}

bool BuildController::generateSource()
{
    BusyPointer();
    // Copy and run are turned off before any step, so a failure at any point leaves them off.
    setCompiled(false);
    emit copyEntryEnabled(false);
    emit runEntryEnabled(false);

    // The source and the BGL are named after the project and written beside
    // it: a project without a name gets one first.
    if (nameProject_) {
        // The pointer is normal while the user is asked for a name; declining stops the build.
        NormalPointer();
        if (!nameProject_()) {
            return false;
        }
        BusyPointer();
    }
    if (displayOption(settings_, DisplayOption::SaveBeforeGenerate) && saveProject_) {
        saveProject_();
        BusyPointer();
    }

    std::string mountainMessage;
    // Checked before anything is written; the message explains which polygons fail.
    if (!CheckMountainPolygons(scenery_, language(), &mountainMessage)) {
        NormalPointer();
        prompter_.message(MsgIcon::Error, QString::fromStdString(mountainMessage));
        return false;
    }
    emit copyEntryEnabled(false);
    emit runEntryEnabled(false);

    const QString path = projectPath();
    if (path.isEmpty()) {
        NormalPointer();
        return false;
    }
    // Used only as the label of the progress window: the project's file title with the .mrv
    // extension.
    const std::string srcName = StripExtension(FileTitleOf(path.toStdString())) + ".mrv";
    ProgressWindow& progress = progressWindow();
    progress.start(ProgressWindow::Mode::Gen, QString::fromStdString(srcName), language());

    GenerateOptions opt;
    opt.projectPath = path.toStdString();
    opt.appDir = programFolder_.toStdString();
    opt.fsSceneryPath = sceneryFolder();
    opt.oaviMode = settings_.oaviMode;
    opt.language = language();
    opt.date = currentSourceDateTexts(language());
    opt.catalogue = catalogue_;
    // Only the fraction is used; the first argument of the callback is ignored.
    opt.progress = [&progress](int, double fraction) { progress.setFraction(fraction); };
    const GenerateResult res = GenerateSource(scenery_, opt);
    progress.finish();

    if (!res.ok()) {
        NormalPointer();
        prompter_.message(MsgIcon::Error, QString::fromStdString(res.message));
        return false;
    }
    // The files found here are the ones that the assembly, the copy and the run use.
    files_ = buildFilesOf(res.context);
    // Warnings are shown but do not stop the build: the method still returns true.
    if (!res.warnings.empty()) {
        QStringList lines;
        for (const std::string& w : res.warnings) {
            lines << QString::fromStdString(w);
        }
        NormalPointer();
        prompter_.message(MsgIcon::Warning, lines.join(QLatin1Char('\n')));
    }
    return true;
}

bool BuildController::runAssembler()
{
    ProgressWindow& progress = progressWindow();
    progress.start(ProgressWindow::Mode::Comp, QString::fromStdString(files_.bglName), language());
    setCompiled(false);
    BusyPointer();

    LauncherRunner runner(launcher_, prompter_, language());
    // RunAndWait's own message comes first when the assembler cannot start.
    const AssembleResult r = RunAssembler(runner, programFolder_.toStdString(), files_, settings_.morvaSwitch, language());
    NormalPointer();
    progress.finish();

    const QString bglName = QString::fromStdString(files_.bglName);
    // The first two outcomes get the general message; the next three get a message built from the
    // result.
    switch (r.outcome) {
    case AssembleOutcome::NotStarted:
    case AssembleOutcome::LogUnreadable:
        prompter_.message(MsgIcon::Error, QString::fromStdString(generalCompileErrorMessage(language())));
        emit copyEntryEnabled(false);
        setCompiled(false);
        return false;
    case AssembleOutcome::OldLogKept:
    case AssembleOutcome::Crashed:
    case AssembleOutcome::ExitError:
        prompter_.message(MsgIcon::Error,
                          QString::fromStdString(assembleFailureMessage(r, files_.bglName, language())));
        emit copyEntryEnabled(false);
        setCompiled(false);
        return false;
    case AssembleOutcome::NoField:
        prompter_.message(MsgIcon::Error, QString::fromStdString(severeErrorMessage(files_.bglName, language())));
        // The copy entry is enabled here even though compiled_ was set false above.
        emit copyEntryEnabled(true);
        return false;
    case AssembleOutcome::Failed: {
        CompileResultWindow w(bglName, QString::fromStdString(r.status), QString::fromStdString(r.logPath),
                              QString::fromStdString(files_.srcPath), QString::fromStdString(settings_.textEditor),
                              launcher_, language(), window_.data());
        // The log's errors with the objects of the project their lines belong to.
        std::string log;
        // The log is read up to kMaxLogBytes; when it cannot be read the window opens without
        // entries.
        if (ReadRegularFile(r.logPath, log, kMaxLogBytes) == ReadStatus::Ok) {
            w.setEntries(locateLogEntries(log, files_.srcPath, &scenery_));
        }
        w.setShowObject([this](const SourceObject& object) { return showObject_ && showObject_(object); });
        presentCompileResult_(w);
        if (redrawMap_) {
            redrawMap_();
        }
        return false;
    }
    case AssembleOutcome::Ok:
        break;
    }
    // A chained action skips the "completed" message and goes straight on to the copy.
    if (!followOn_) {
        prompter_.message(MsgIcon::Information, QString::fromStdString(completedMessage(files_.bglName, language())));
    }
    emit copyEntryEnabled(true);
    setCompiled(true);
    return true;
}

bool BuildController::bglCopy()
{
    // Only a BGL from a successful assembly is copied.
    if (!compiled_) {
        return false;
    }
    // A scenery folder never chosen stands for no folder of the simulator:
    // the user picks it first (or nothing is copied).
    if (chooseSceneryFolder_) {
        // A path still equal to the one ResetSettings gives counts as never chosen; cancelling the
        // chooser stops the copy.
        Settings defaults;
        ResetSettings(defaults);
        if (settings_.fsSceneryPath == defaults.fsSceneryPath && !chooseSceneryFolder_()) {
            return false;
        }
    }
    BusyPointer();
    const CopyResult r = BglCopy(true, files_, sceneryFolder(), language());
    NormalPointer();
    if (r.outcome == CopyOutcome::Failed) {
        // The scenery folder keeps what it had; the simulator would show the
        // old scenery, so it is not offered as if the copy had worked.
        prompter_.message(MsgIcon::Error, QString::fromStdString(r.message));
        return false;
    }
    // The copy's message is shown only for a single copy, as with the assembler's message.
    if (!followOn_) {
        prompter_.message(MsgIcon::Information, QString::fromStdString(r.message));
    }
    emit runEntryEnabled(true);
    return true;
}

bool BuildController::bglRun()
{
    if (!compiled_) {
        return false;
    }
    LauncherRunner runner(launcher_, prompter_, language());
    const std::string fsPath = hostFolderOf(settings_.fsPath, simulatorDriveRoot().toStdString());
    const RunFsResult r = BglRun(true, runner, settings_.fsVersion, fsPath, WorkFolderOf(programFolder_.toStdString()),
                                 wineProgram().toStdString(), language());
    // Only Started counts as success; a message is shown only for CannotRun and Failed, and any
    // other outcome returns false without one.
    switch (r.outcome) {
    case RunFsOutcome::CannotRun:
    case RunFsOutcome::Failed:
        prompter_.message(MsgIcon::Error, QString::fromStdString(r.message));
        return false;
    case RunFsOutcome::Started:
        return true;
    default:
        return false;
    }
}

}  // namespace brv
