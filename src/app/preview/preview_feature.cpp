/*
 * Adds the View menu entry and an optional toolbar button for the 3D preview, and creates the
 * PreviewWindow only when it is first needed. Both the entry and the button call openPreview,
 * which shows a message instead when the project callback reports no open project. Two flags
 * follow the document's changed signal and the builder's compiledChanged signal; changedSinceBuild
 * combines them with file times, so the window can tell whether its BGL is older than the project.
 * The window reaches back through the callbacks set up in ensureWindow.
 */
#include "preview/preview_feature.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "build/build_controller.h"
#include "map/map_toolbar.h"
#include "model/colours.h"
#include "platform/prompter.h"
#include "preview/preview_window.h"
#include "document/project_document.h"

namespace brv {

namespace {

// The button follows the last one of the strip.
constexpr int kButtonLeft = 544;

// Turns a designer colour code into opaque ARGB, with 0xFF in the top byte, then red, green and
// blue; e.g. rgb (255, 128, 0) gives 0xFFFF8000.
bgl::Argb simulatorColour(int code)
{
    const Rgb c = ScreenColour(code);
    return 0xFF000000u | static_cast<bgl::Argb>(c.r) << 16 | static_cast<bgl::Argb>(c.g) << 8 | static_cast<bgl::Argb>(c.b);
}

}  // namespace

PreviewFeature::PreviewFeature(QMenuBar* bar, QMenu* before, QWidget* toolbar, const QString& programFolder,
                               ProjectDocument& document, BuildController& builder, Prompter& prompter,
                               PreviewFeatureServices services, QWidget* owner)
    : QObject(owner), document_(document), builder_(builder), prompter_(prompter), s_(std::move(services)), owner_(owner)
{
    // The menu is parented to the bar, so the bar deletes it; inserting before `before` places
    // View ahead of that menu.
    menu_ = new QMenu(bar);
    menu_->setObjectName(QStringLiteral("MNU_Affichage"));
    if (before != nullptr) {
        bar->insertMenu(before->menuAction(), menu_);
    } else {
        bar->addMenu(menu_);
    }
    action_ = menu_->addAction(QString());
    action_->setObjectName(QStringLiteral("MNU_Apercu3D"));
    action_->setShortcut(QKeySequence(QString::fromLatin1(kShortcut)));
    connect(action_, &QAction::triggered, this, [this] { openPreview(); });
    if (toolbar != nullptr) {
        button_ = new ToolbarImage(QStringLiteral("ImagePreview3D"), QStringLiteral("prev3d"), programFolder, toolbar);
        button_->setGeometry(kButtonLeft, 1, MapToolbar::kImageSize, MapToolbar::kImageSize);
        connect(button_, &ToolbarImage::clicked, this, [this] { openPreview(); });
    }
    // Any document change marks the BGL stale until the next successful build.
    connect(&document_, &ProjectDocument::changed, this, [this] { changedSinceBuild_ = true; });
    connect(&builder_, &BuildController::compiledChanged, this, [this](bool on) {
        // Only a true compiledChanged counts as a finished build; false leaves both flags as they
        // are.
        if (!on) {
            return;
        }
        builtThisSession_ = true;
        changedSinceBuild_ = false;
        if (window_) {
            window_->buildFinished(true);
        }
    });
    // A null language callback falls back to English, here and in openPreview.
    setLanguage(s_.language ? s_.language() : Language::English);
}

PreviewFeature::~PreviewFeature()
{
    if (window_) {
        // The QPointer becomes null if the owner has already deleted the window, so the window is
        // never deleted twice.
        delete window_.data();
    }
}

PreviewWindow* PreviewFeature::window() const { return window_.data(); }

QString PreviewFeature::bglPath() const
{
    // The path the builder reports takes precedence over the name derived from the project.
    if (!builder_.files().bglPath.empty()) {
        return QString::fromStdString(builder_.files().bglPath);
    }
    // The name the generation gives it: the project's name up to its last
    // ".", with ".bgl", beside the project.
    const QString path = document_.path();
    if (path.isEmpty()) {
        return {};
    }
    const QFileInfo info(path);
    // The document's folder, when set, takes precedence over the project file's own folder; e.g.
    // /work/site.v2.brv with no folder gives /work/site.v2.bgl.
    const QString folder = document_.folder().isEmpty() ? info.absolutePath() : document_.folder();
    return QDir(folder).filePath(info.completeBaseName() + QStringLiteral(".bgl"));
}

bool PreviewFeature::changedSinceBuild() const
{
    // After a build in this session the flag alone decides, since each finished build clears it.
    if (builtThisSession_) {
        return changedSinceBuild_;
    }
    // A BGL of an earlier session: older than the project file, or the
    // project has changes not yet saved.
    const QFileInfo bgl(bglPath());
    const QFileInfo project(document_.path());
    // Without a build this session, file times also count; if either the project file or the BGL
    // is missing, that last test is false.
    return document_.isModified() || changedSinceBuild_ ||
           (project.exists() && bgl.exists() && project.lastModified() > bgl.lastModified());
}

PreviewWindow& PreviewFeature::ensureWindow()
{
    if (!window_) {
        PreviewServices s;
        s.language = s_.language;
        // These callbacks capture this; the destructor deletes the window, so they are not called
        // after the feature is gone.
        s.bglPath = [this] { return bglPath(); };
        s.build = [this] { return builder_.generate(false); };
        s.changedSinceBuild = [this] { return changedSinceBuild(); };
        s.palette = simulatorColour;
        s.help = s_.help;
        s.prompter = &prompter_;
        // Created at most once while it lives; later calls return the same window.
        window_ = new PreviewWindow(std::move(s), owner_.data());
    }
    return *window_;
}

void PreviewFeature::openPreview()
{
    const Language l = s_.language ? s_.language() : Language::English;
    // A null projectOpen callback lets the preview open without this check.
    if (s_.projectOpen && !s_.projectOpen()) {
        prompter_.message(MsgIcon::Information, QString::fromUtf8(choose(l, "Open a project first: the preview shows the BGL built from it.",
                                                                        "Ouvrez d'abord un projet : l'aper\xc3\xa7u montre le BGL g\xc3\xa9n\xc3\xa9r\xc3\xa9 \xc3\xa0 partir de lui.")));
        return;
    }
    ensureWindow().open();
}

void PreviewFeature::setLanguage(Language language)
{
    // The & marks the menu accelerator letter in each language.
    menu_->setTitle(QString::fromUtf8(choose(language, "&View", "&Affichage")));
    action_->setText(QString::fromUtf8(choose(language, "&3D preview", "Aper\xc3\xa7u &3D")));
    if (button_ != nullptr) {
        button_->setToolTip(QString::fromUtf8(choose(language, "3D preview (Ctrl+3)", "Aper\xc3\xa7u 3D (Ctrl+3)")));
    }
    // A window that already exists is retranslated as well.
    if (window_) {
        window_->retranslate();
    }
}

}  // namespace brv
