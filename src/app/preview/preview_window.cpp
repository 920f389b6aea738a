/*
 * Builds the preview window around a drawing surface. PreviewView holds the camera and the look,
 * turns mouse drags, wheel notches and keys into orbit, pan and zoom moves, and paints the scene
 * it borrows through paintScene, or fills the sky colour when it has none. PreviewWindow owns the
 * file's bytes and the Scene read from them, and hands the view a pointer to that Scene, so each
 * reread replaces the scene in place and the view draws the new one. open() decides whether to
 * build first, loadFile() reads the file into bytes_, loadBytes() parses it and refreshes the
 * combo boxes and status line, and setTimeOfDay() rereads the same bytes. The modified time of the
 * loaded file lets open() and buildFinished() avoid reading the same build twice.
 */
#include "preview/preview_window.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/prompter.h"

namespace brv {

namespace {

// The largest BGL the preview reads: far above what the assembler writes.
constexpr qint64 kMaxBglBytes = 256LL * 1024 * 1024;

}  // namespace

// ---- the drawing surface ----

PreviewView::PreviewView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picPreview"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 200);
    // Qt skips erasing the background before each paint, so paintEvent is left to cover every
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Paints off screen through the same two paths as paintEvent, at any size, into a 32-bit image;
// without a scene the image is the look's sky colour alone.
QImage PreviewView::render(const QSize& size) const
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    if (scene_ != nullptr) {
        paintScene(p, size, *scene_, camera_, look_);
    } else {
        p.fillRect(image.rect(), previewSky(look_));
    }
    return image;
}

void PreviewView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (scene_ != nullptr) {
        paintScene(p, size(), *scene_, camera_, look_);
    } else {
        p.fillRect(rect(), previewSky(look_));
    }
}

void PreviewView::mousePressEvent(QMouseEvent* event)
{
    // Keeps the start point and the button so that mouseMoveEvent measures each step from the last
    // point; the press also takes the keyboard focus for the arrow keys.
    last_ = event->position().toPoint();
    dragging_ = event->button();
    setFocus(Qt::MouseFocusReason);
}

void PreviewView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QPoint d = at - last_;
    last_ = at;
    // A left drag orbits by 0.4 per pixel across and 0.3 per pixel down, so a 50-pixel drag to the
    // right orbits by 20. Shift with the left button, any other button, or the orthographic view
    // from above pans instead. A move with no button held returns before the redraw and the
    // signal.
    if (dragging_ == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) && !camera_.orthographic) {
        camera_.orbit(d.x() * 0.4f, d.y() * 0.3f);
    } else if (dragging_ != Qt::NoButton) {
        camera_.pan(static_cast<float>(d.x()), static_cast<float>(d.y()), height());
    } else {
        return;
    }
    update();
    emit cameraMoved();
}

void PreviewView::mouseReleaseEvent(QMouseEvent*) { dragging_ = Qt::NoButton; }

void PreviewView::wheelEvent(QWheelEvent* event)
{
    // angleDelta is in eighths of a degree and a usual wheel notch gives 120, so steps counts
    // whole notches; smaller deltas, as from a touchpad, divide to zero and are dropped, not added
    // up. Each notch scales the zoom by 1.2: two notches give 1.44, one notch back gives 1/1.2.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        return;
    }
    camera_.zoom(std::pow(1.2f, static_cast<float>(steps)));
    update();
    emit cameraMoved();
}

void PreviewView::keyPressEvent(QKeyEvent* event)
{
    // In the orthographic view every arrow pans, as Shift does in the orbit view. Left and Up pass
    // +kKeyPan, Right and Down pass -kKeyPan; Right and Up orbit by +kKeyOrbit.
    const bool pan = (event->modifiers() & Qt::ShiftModifier) || camera_.orthographic;
    switch (event->key()) {
    case Qt::Key_Left:
        pan ? camera_.pan(kKeyPan, 0, height()) : camera_.orbit(-kKeyOrbit, 0);
        break;
    case Qt::Key_Right:
        pan ? camera_.pan(-kKeyPan, 0, height()) : camera_.orbit(kKeyOrbit, 0);
        break;
    case Qt::Key_Up:
        pan ? camera_.pan(0, kKeyPan, height()) : camera_.orbit(0, kKeyOrbit);
        break;
    case Qt::Key_Down:
        pan ? camera_.pan(0, -kKeyPan, height()) : camera_.orbit(0, -kKeyOrbit);
        break;
    // Plus, Equal and PageUp zoom by 1.25, Minus and PageDown by 0.8, which is 1/1.25, so one
    // press each way returns to the same zoom.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_PageUp:
        camera_.zoom(1.25f);
        break;
    case Qt::Key_Minus:
    case Qt::Key_PageDown:
        camera_.zoom(0.8f);
        break;
    default:
        // Other keys go on to QWidget, and the return skips the redraw and the signal.
        QWidget::keyPressEvent(event);
        return;
    }
    update();
    emit cameraMoved();
}

// ---- the window ----

PreviewWindow::PreviewWindow(PreviewServices services, QWidget* parent) : QWidget(parent, Qt::Window), s_(std::move(services))
{
    setObjectName(QStringLiteral("frm3DView"));
    // The controls of the bar come first in the keyboard's order, the view
    // after them (a click gives it the keys at once).
    lblView_ = new QLabel(this);
    cboView_ = new QComboBox(this);
    cboView_->setObjectName(QStringLiteral("cboView"));
    cboView_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // With the buddy set, the & mnemonic in the label text that retranslate sets moves the focus
    // to the combo box.
    lblView_->setBuddy(cboView_);
    cmdReset_ = new QPushButton(this);
    cmdReset_->setObjectName(QStringLiteral("cmdReset"));
    lblTime_ = new QLabel(this);
    cboTime_ = new QComboBox(this);
    cboTime_->setObjectName(QStringLiteral("cboTime"));
    lblTime_->setBuddy(cboTime_);
    cmdBuild_ = new QPushButton(this);
    cmdBuild_->setObjectName(QStringLiteral("cmdBuild"));
    cmdHelp_ = new QPushButton(this);
    cmdHelp_->setObjectName(QStringLiteral("cmdHelp"));
    view_ = new PreviewView(this);
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(lblView_);
    bar->addWidget(cboView_);
    bar->addWidget(cmdReset_);
    bar->addSpacing(12);
    bar->addWidget(lblTime_);
    bar->addWidget(cboTime_);
    bar->addStretch(1);
    bar->addWidget(cmdBuild_);
    bar->addWidget(cmdHelp_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
    layout->addWidget(lblStatus_);
    setTabOrder(cboView_, cmdReset_);
    setTabOrder(cmdReset_, cboTime_);
    setTabOrder(cboTime_, cmdBuild_);
    setTabOrder(cmdBuild_, cmdHelp_);
    setTabOrder(cmdHelp_, view_);

    // activated is emitted only for a choice the user makes, not for setCurrentIndex, so the index
    // changes made in fillViews, resetView and setTimeOfDay do not call back into these handlers.
    connect(cboView_, &QComboBox::activated, this, [this](int i) { chooseView(i); });
    connect(cmdReset_, &QPushButton::clicked, this, [this] { resetView(); });
    // Indexes 0, 1 and 2 are day, dusk and night, in the order retranslate adds the items.
    connect(cboTime_, &QComboBox::activated, this, [this](int i) {
        setTimeOfDay(i == 0 ? bgl::TimeOfDay::Day : i == 1 ? bgl::TimeOfDay::Dusk : bgl::TimeOfDay::Night);
    });
    connect(cmdBuild_, &QPushButton::clicked, this, [this] { buildNow(); });
    connect(cmdHelp_, &QPushButton::clicked, this, [this] {
        if (s_.help) {
            s_.help(kHelpTopic);
        }
    });
    resize(900, 620);
    // retranslate sets every text and fills both combo boxes, so the window has its labels before
    // it is first shown.
    retranslate();
}

QString PreviewWindow::text(const char* en, const char* fr) const
{
    // English is used when no language service is given; the chosen text is read as UTF-8.
    const Language l = s_.language ? s_.language() : Language::English;
    return QString::fromUtf8(choose(l, en, fr));
}

void PreviewWindow::retranslate()
{
    lblView_->setText(text("&View:", "&Vue :"));
    cmdReset_->setText(text("&Reset view", "&R\xc3\xa9initialiser la vue"));
    lblTime_->setText(text("&Time:", "&Heure :"));
    // Clearing the box loses its index, so the index is saved and put back; -1, from the empty box
    // on the first call, becomes 0, day.
    const int time = cboTime_->currentIndex();
    cboTime_->clear();
    cboTime_->addItems({text("Day", "Jour"), text("Dusk", "Cr\xc3\xa9puscule"), text("Night", "Nuit")});
    cboTime_->setCurrentIndex(time < 0 ? 0 : time);
    cmdBuild_->setText(text("&Build again", "&G\xc3\xa9n\xc3\xa9rer \xc3\xa0 nouveau"));
    cmdHelp_->setText(text("Help", "Aide"));
    fillViews();
    showStatus();
}

void PreviewWindow::fillViews()
{
    const int current = cboView_->currentIndex();
    cboView_->clear();
    // The items follow chooseView's index scheme: 0 the default view, 1..N the start positions, N
    // + 1 from above. With 2 start positions the box holds 4 items and From above is index 3.
    cboView_->addItem(text("Default view", "Vue par d\xc3\xa9" "faut"));
    for (std::size_t i = 0; i < scene_.starts.size(); ++i) {
        const QString name = QString::fromStdString(scene_.starts[i].name).trimmed();
        // Numbered from 1, one more than the index into starts.
        QString item = text("Start position %1", "Position de d\xc3\xa9part %1").arg(i + 1);
        if (!name.isEmpty()) {
            item += QStringLiteral(" (%1)").arg(name);
        }
        cboView_->addItem(item);
    }
    cboView_->addItem(text("From above", "Vue de dessus"));
    // The old index is kept while it is still in range; otherwise the box falls back to the
    // default view entry.
    cboView_->setCurrentIndex(current >= 0 && current < cboView_->count() ? current : 0);
}

void PreviewWindow::showStatus()
{
    QString title = text("3D preview", "Aper\xc3\xa7u 3D");
    if (!path_.isEmpty()) {
        title += QStringLiteral(" - ") + QFileInfo(path_).fileName();
    }
    setWindowTitle(title);
    if (!loaded_) {
        lblStatus_->setText(text("No BGL file is shown.", "Aucun fichier BGL n'est affich\xc3\xa9."));
        return;
    }
    // Only the first of the read problems is quoted here; the full list goes into problem_.
    QString status = text("%1 triangles, %2 lines, %3 lights, %4 runways, %5 navaids",
                          "%1 triangles, %2 lignes, %3 feux, %4 pistes, %5 balises")
                         .arg(scene_.triangles.size())
                         .arg(scene_.lines.size())
                         .arg(scene_.lights.size())
                         .arg(scene_.runways.size())
                         .arg(scene_.symbols.size());
    if (!scene_.problems.empty()) {
        status += text(" - read in part: %1", " - lu en partie : %1").arg(QString::fromStdString(scene_.problems.front()));
    }
    if (stale_) {
        status += text(" - the project changed since this BGL was built",
                       " - le projet a chang\xc3\xa9 depuis la g\xc3\xa9n\xc3\xa9ration de ce BGL");
    }
    lblStatus_->setText(status);
}

bool PreviewWindow::buildNow()
{
    // Without a build service the button does nothing; otherwise the result goes through
    // buildFinished like a build started elsewhere.
    if (!s_.build) {
        return false;
    }
    const bool ok = s_.build();
    buildFinished(ok);
    return ok;
}

void PreviewWindow::buildFinished(bool ok)
{
    // A failed build leaves the old file shown and stale_ unchanged.
    if (!ok) {
        return;
    }
    stale_ = false;
    const QString path = s_.bglPath ? s_.bglPath() : QString();
    // With no file path, or a window never shown and nothing loaded, nothing is read now; open()
    // reads the file when the window is opened.
    if (path.isEmpty() || !(isVisible() || loaded_)) {
        return;
    }
    // One build is read once, whoever tells of it first.
    if (loaded_ && path == path_ && QFileInfo(path).lastModified() == loadedStamp_) {
        showStatus();
        return;
    }
    loadFile(path);
}

bool PreviewWindow::open()
{
    const QString path = s_.bglPath ? s_.bglPath() : QString();
    const bool exists = !path.isEmpty() && QFileInfo(path).isFile();
    // stale_ can only be true for an existing file; changedSinceBuild is not asked when there is
    // no file.
    stale_ = exists && s_.changedSinceBuild && s_.changedSinceBuild();
    if (!exists || stale_) {
        const QString question =
            !exists ? text("No BGL file has been built from this project yet. Build it now?",
                           "Aucun fichier BGL n'a encore \xc3\xa9t\xc3\xa9 g\xc3\xa9n\xc3\xa9r\xc3\xa9 pour ce projet. Le g\xc3\xa9n\xc3\xa9rer maintenant ?")
                    : text("The project has changed since its BGL file was built. Build it again first?",
                           "Le projet a chang\xc3\xa9 depuis la g\xc3\xa9n\xc3\xa9ration de son fichier BGL. Le g\xc3\xa9n\xc3\xa9rer \xc3\xa0 nouveau d'abord ?");
        // Without a prompter the answer is No: with no file open() ends there, with a stale file
        // it is shown as it is.
        const Answer a = s_.prompter != nullptr
                             ? s_.prompter->message(MsgIcon::Question, question, exists ? MsgButtons::YesNoCancel : MsgButtons::YesNo)
                             : Answer::No;
        // Cancel always ends open(); No ends it only when there is no file to show, and the
        // question about a missing file offers only Yes and No.
        if (a == Answer::Cancel || (a == Answer::No && !exists)) {
            return false;
        }
        if (a == Answer::Yes) {
            // The build's own progress window and messages tell the rest.
            if (!s_.build || !s_.build()) {
                // The build told why; an older file is still worth showing.
                if (!QFileInfo(path).isFile()) {
                    return false;
                }
            } else {
                stale_ = false;
            }
        } else {
            stale_ = exists;  // shown as it is, and said so
        }
    }
    // Reading is skipped when the loaded bytes already come from this path with this modified
    // time.
    if (!(loaded_ && path == path_ && QFileInfo(path).lastModified() == loadedStamp_)) {
        loadFile(path);
    }
    showStatus();
    // Only the first opening places the window; later openings keep it where the user left it.
    if (!placed_) {
        placeBesideOwner();
    }
    show();
    raise();
    activateWindow();
    return true;
}

void PreviewWindow::placeBesideOwner()
{
    // At its first opening the window stands to the right of the main
    // window when the screen has room, else over its right part.
    placed_ = true;
    QWidget* owner = parentWidget();
    if (owner == nullptr) {
        return;
    }
    const QRect o = owner->frameGeometry();
    QRect room = owner->screen() != nullptr ? owner->screen()->availableGeometry() : QRect();
    if (room.isEmpty()) {
        return;
    }
    // The window goes 8 pixels right of the owner's frame; if it would pass the screen's right
    // edge it is moved left to end there, but not past the left edge. With room from 0 to 1919,
    // the owner's right edge at 1200 and a width of 900, x = 1208 would end at 2108, so x becomes
    // 1919 - 900 = 1019.
    int x = o.right() + 8;
    if (x + width() > room.right()) {
        x = std::max(room.left(), room.right() - width());
    }
    // The top follows the owner's top, clamped so the whole height stays on screen; the inner max
    // keeps the low bound below the high one when the window is taller than the room, as
    // std::clamp needs.
    move(x, std::clamp(o.top(), room.top(), std::max(room.top(), room.bottom() - height())));
}

bool PreviewWindow::loadFile(const QString& path)
{
    QFile f(path);
    // path_ is set before the read, so on failure the title still names the file that could not be
    // read.
    path_ = path;
    // A file larger than kMaxBglBytes is treated as unreadable. The failure clears the scene,
    // loaded_ and the view's pointer, so nothing from an older file stays drawn.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxBglBytes) {
        scene_ = bgl::Scene();
        loaded_ = false;
        view_->setScene(nullptr);
        problem_ = text("The BGL file %1 cannot be read.", "Le fichier BGL %1 ne peut pas \xc3\xaatre lu.").arg(QDir::toNativeSeparators(path));
        if (s_.prompter != nullptr) {
            s_.prompter->message(MsgIcon::Error, problem_);
        }
        showStatus();
        return false;
    }
    const QByteArray data = f.readAll();
    // The stamp is taken together with the read, so later calls can tell a rebuilt file from this
    // one.
    loadedStamp_ = QFileInfo(path).lastModified();
    // bytes_ is filled first and passed by reference; loadBytes sees that it was given its own
    // buffer and does not copy it.
    bytes_.assign(data.begin(), data.end());
    loadBytes(bytes_, path);
    // loadBytes has built problem_ from the read problems; the warning box is raised here, so
    // bytes passed straight to loadBytes raise none.
    if (!scene_.problems.empty() && s_.prompter != nullptr) {
        s_.prompter->message(MsgIcon::Warning, problem_);
    }
    return true;
}

void PreviewWindow::loadBytes(const std::vector<std::uint8_t>& bytes, const QString& name)
{
    if (&bytes != &bytes_) {
        bytes_ = bytes;
    }
    path_ = name;
    // first is taken before loaded_ is set: only the first scene resets the camera, and a rebuilt
    // file keeps the current viewpoint.
    const bool first = !loaded_;
    reread();
    loaded_ = true;
    fillViews();
    if (first) {
        resetView();
    }
    problem_.clear();
    if (!scene_.problems.empty()) {
        QStringList lines;
        // At most 10 problems go into the message, one per line.
        for (std::size_t i = 0; i < scene_.problems.size() && i < 10; ++i) {
            lines << QString::fromStdString(scene_.problems[i]);
        }
        problem_ = text("The BGL file %1 could not be read whole:\n%2\nThe preview shows what could be read.",
                        "Le fichier BGL %1 n'a pas pu \xc3\xaatre lu en entier :\n%2\nL'aper\xc3\xa7u montre ce qui a pu \xc3\xaatre lu.")
                       .arg(QDir::toNativeSeparators(name), lines.join(QLatin1Char('\n')));
    }
    showStatus();
}

void PreviewWindow::reread()
{
    bgl::SceneOptions o;
    o.time = time_;
    if (s_.palette) {
        o.palette = s_.palette;
    }
    // Each read parses the whole of bytes_ again, with the current time of day and, when the
    // service is given, its palette.
    scene_ = bgl::readScene(bytes_, o);
    // Dusk and night both give the night look.
    view_->look().night = time_ != bgl::TimeOfDay::Day;
    // scene_ is assigned in place, so the pointer the view keeps stays valid across rereads.
    view_->setScene(&scene_);
}

void PreviewWindow::resetView()
{
    view_->camera().reset(scene_);
    // The combo box goes back to the default view so that it matches the reset camera.
    cboView_->setCurrentIndex(0);
    view_->update();
}

void PreviewWindow::chooseView(int index)
{
    const int starts = static_cast<int>(scene_.starts.size());
    // Index 0, or any negative index, is the default view.
    if (index <= 0) {
        resetView();
        return;
    }
    if (index <= starts) {
        view_->camera().fromStartPosition(scene_, index - 1);
    } else {
        PreviewCamera& c = view_->camera();
        c.reset(scene_);
        c.orthographic = true;
        // From above, the reset camera turns orthographic and spreads its distance over the view's
        // height, with at least 0.05 metres per pixel; max(1, height) keeps the division off zero.
        // A distance of 600 and a view 400 pixels high give 1.5; a distance of 10 gives 0.025,
        // raised to 0.05.
        c.metresPerPixel = std::max(0.05f, c.distance / std::max(1, view_->height()));
    }
    // Any index past the end still gives the view from above, and the box is set to its last item,
    // which is that entry.
    cboView_->setCurrentIndex(std::min(index, cboView_->count() - 1));
    view_->update();
}

void PreviewWindow::setTimeOfDay(bgl::TimeOfDay time)
{
    time_ = time;
    // The combo box is moved here so that calls from code keep it in step with time_.
    cboTime_->setCurrentIndex(time == bgl::TimeOfDay::Day ? 0 : time == bgl::TimeOfDay::Dusk ? 1 : 2);
    // With no bytes yet nothing is reread; time_ is kept and used by the next read.
    if (!bytes_.empty()) {
        reread();
        showStatus();
    }
    view_->update();
}

}  // namespace brv
