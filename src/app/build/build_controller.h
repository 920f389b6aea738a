#pragma once
// The designer's build commands: "&Generate BGL" (source generation, then the
// assembler run and its result), "Copy &BGL to FS", "Execute &FS", and the
// tool-bar buttons that run them in a row. The controller owns the compiled
// and follow-on flags and the file names of the last generation; it tells
// the main window through signals when the copy and start entries change.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "build/build.h"
#include "build/error_objects.h"
#include "build/progress_window.h"
#include "text/language.h"

class QWidget;

namespace brv {

class Catalogue;
class CompileResultWindow;
class Launcher;
class Prompter;
class Scenery;
struct Settings;

class BuildController : public QObject {
    Q_OBJECT
public:
    // window: the main window (parent of the progress and compile-result
    // windows), may be null.
    BuildController(Scenery& scenery, Settings& settings, const QString& programFolder, Prompter& prompter,
                    Launcher& launcher, QWidget* window = nullptr);
    ~BuildController() override;

    // The open project: its path (as the main window keeps it) and the folder
    // that a path without folder ("New.brv") lies in.
    void setProject(std::function<QString()> path, std::function<QString()> folder = {});
    // File Save of the main window, run before a generation when the
    // "Save before each BGL generation" option is on.
    void setSaveProject(std::function<bool()> save) { saveProject_ = std::move(save); }
    // Gives a project that has no name yet ("New.brv") its name and folder
    // before anything is generated (the main window's Save As); false when
    // the user cancels, and nothing is generated then.
    void setNameProject(std::function<bool()> name) { nameProject_ = std::move(name); }
    // The 3D object catalogue the generator reads (may be null).
    void setCatalogue(const Catalogue* catalogue) { catalogue_ = catalogue; }
    // Redraws the map (after the compile-result window closes).
    void setRedrawMap(std::function<void()> redraw) { redrawMap_ = std::move(redraw); }
    // Asks for the scenery folder when the setting is still the one of a
    // first start ("c:\"): Copy BGL then runs only when this returns true.
    // Without it the default folder is used as it is.
    void setChooseSceneryFolder(std::function<bool()> choose) { chooseSceneryFolder_ = std::move(choose); }
    // Shows the compile-result window; by default modal (exec). Tests look at
    // the window and press its buttons instead.
    void setCompileResultPresenter(std::function<void(CompileResultWindow&)> present)
    {
        presentCompileResult_ = std::move(present);
    }
    // Shows an object of the source on the map when an entry of the
    // compile-result window is chosen; by default on the map of the main
    // window (when the window given is the main window).
    void setShowObject(std::function<bool(const SourceObject&)> show) { showObject_ = std::move(show); }

    // "&Generate BGL" with the follow-on flag given (false from the File
    // menu): generates the source file and runs the assembler. True when the
    // assembler's status was OK.
    bool generate(bool followOn);
    // "Copy &BGL to FS": clears the follow-on flag and copies.
    void copyBgl();
    // "Execute &FS": clears the follow-on flag and starts the simulator.
    void runFs();
    // Tool-bar BGL button: generate and copy, follow-on flag set.
    void imageBgl();
    // Tool-bar simulator button: generate, copy and start, follow-on flag set.
    void imageFs();

    // Forgets the last build (compiled flag and file names), for a main
    // window that starts over with another project.
    void reset();

    bool compiled() const { return compiled_; }
    bool followOn() const { return followOn_; }
    // The file names of the last generation.
    const BuildFiles& files() const { return files_; }
    ProgressWindow& progressWindow();

signals:
    // File entry 9 "Copy &BGL to FS".
    void copyEntryEnabled(bool enabled);
    // File entry 10 "Execute &FS".
    void runEntryEnabled(bool enabled);
    void compiledChanged(bool compiled);

private:
    bool generateSource();
    bool runAssembler();
    bool bglCopy();
    bool bglRun();
    void setCompiled(bool compiled);
    Language language() const;
    QString text(const char* en, const char* fr) const;
    QString projectPath() const;
    std::string sceneryFolder() const;

    Scenery& scenery_;
    Settings& settings_;
    QString programFolder_;
    Prompter& prompter_;
    Launcher& launcher_;
    QPointer<QWidget> window_;
    std::function<QString()> projectPath_;
    std::function<QString()> projectFolder_;
    std::function<bool()> saveProject_;
    std::function<bool()> nameProject_;
    std::function<void()> redrawMap_;
    std::function<bool()> chooseSceneryFolder_;
    std::function<void(CompileResultWindow&)> presentCompileResult_;
    std::function<bool(const SourceObject&)> showObject_;
    const Catalogue* catalogue_ = nullptr;
    QPointer<ProgressWindow> progress_;

    bool compiled_ = false;
    bool followOn_ = false;
    BuildFiles files_;
};

}  // namespace brv
