#pragma once
// View > 3D preview: the menu entry (Ctrl+3), its button on the map's
// toolbar strip and the preview window, wired to the project document and
// the build pipeline. The main window creates one and tells it the
// language; nothing here reaches back into the main window.

#include <QObject>
#include <QPointer>
#include <functional>

#include "text/language.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace brv {

class BuildController;
class Prompter;
class ProjectDocument;
class PreviewWindow;
class ToolbarImage;

struct PreviewFeatureServices {
    std::function<Language()> language;
    std::function<bool()> projectOpen;
    std::function<void(int)> help;
};

class PreviewFeature : public QObject {
    Q_OBJECT
public:
    // Adds the View menu to `bar` before `before` (at the end when null)
    // and the button to `toolbar` (none when null).
    PreviewFeature(QMenuBar* bar, QMenu* before, QWidget* toolbar, const QString& programFolder, ProjectDocument& document,
                   BuildController& builder, Prompter& prompter, PreviewFeatureServices services, QWidget* owner);
    ~PreviewFeature() override;

    // View > 3D preview (and the button): nothing without an open project.
    void openPreview();
    void setLanguage(Language language);

    QMenu* menu() const { return menu_; }
    QAction* action() const { return action_; }
    // The window, created at its first opening (null before).
    PreviewWindow* window() const;
    // The window, created when it does not exist yet (the gallery, tests).
    PreviewWindow& ensureWindow();
    // The BGL file of the open project.
    QString bglPath() const;
    bool changedSinceBuild() const;

    static constexpr const char* kShortcut = "Ctrl+3";

private:
    ProjectDocument& document_;
    BuildController& builder_;
    Prompter& prompter_;
    PreviewFeatureServices s_;
    QPointer<QWidget> owner_;
    QMenu* menu_ = nullptr;
    QAction* action_ = nullptr;
    ToolbarImage* button_ = nullptr;
    QPointer<PreviewWindow> window_;
    bool builtThisSession_ = false;
    bool changedSinceBuild_ = false;
};

}  // namespace brv
