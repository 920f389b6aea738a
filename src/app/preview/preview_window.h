#pragma once
// The 3D preview window: the scene of the last BGL built from the open
// project, drawn from the file itself, with an orbit camera, the start
// positions of the file's airport menu, a view from above, and day, dusk
// or night. It depends on narrow services only: the project document (to
// know when the project changed), the build pipeline (to build first), the
// prompter and the help.

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "bgl/scene.h"
#include "preview/preview_camera.h"
#include "preview/preview_painter.h"
#include "text/language.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace brv {

class Prompter;

// What the window asks of the rest of the designer.
struct PreviewServices {
    std::function<Language()> language;
    // The BGL file of the open project ("" when no project is open).
    std::function<QString()> bglPath;
    // Runs the designer's build (generation and assembler, with its
    // progress window); true when the BGL was written.
    std::function<bool()> build;
    // True when the project changed since its BGL file was built.
    std::function<bool()> changedSinceBuild;
    // The colour of a simulator colour code.
    std::function<bgl::Argb(int)> palette;
    // Help topic of the window.
    std::function<void(int)> help;
    Prompter* prompter = nullptr;
};

// The drawing surface: keeps the camera and the scene, and turns mouse and
// keys into camera moves.
class PreviewView : public QWidget {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);
    void setScene(const bgl::Scene* scene) { scene_ = scene; update(); }
    PreviewCamera& camera() { return camera_; }
    PreviewLook& look() { return look_; }
    QImage render(const QSize& size) const;

    // Orbit step of a key press, in degrees; pan step in pixels.
    static constexpr float kKeyOrbit = 5.0f;
    static constexpr float kKeyPan = 40.0f;

signals:
    void cameraMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const bgl::Scene* scene_ = nullptr;
    PreviewCamera camera_;
    PreviewLook look_;
    QPoint last_;
    Qt::MouseButton dragging_ = Qt::NoButton;
};

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 870;

    explicit PreviewWindow(PreviewServices services, QWidget* parent = nullptr);

    // View > 3D preview: offers a build first when there is no BGL or the
    // project changed since it was built, then shows the window. False when
    // the user declined and nothing is shown.
    bool open();
    // Reads and draws a BGL file; a file that cannot be followed whole is
    // drawn as far as it could be read, with a message naming the offsets.
    bool loadFile(const QString& path);
    // The same for bytes already read (the window title names `name`).
    void loadBytes(const std::vector<std::uint8_t>& bytes, const QString& name);

    // A build ended: the window redraws from the new file.
    void buildFinished(bool ok);

    void retranslate();
    void resetView();
    // Index 0: the default view; 1..N: start position N; N + 1: from above.
    void chooseView(int index);
    void setTimeOfDay(bgl::TimeOfDay time);

    const bgl::Scene& scene() const { return scene_; }
    PreviewView& view() { return *view_; }
    QString fileName() const { return path_; }
    // The last message shown about the file (empty when it read whole).
    QString lastProblem() const { return problem_; }

private:
    QString text(const char* en, const char* fr) const;
    void reread();
    void fillViews();
    void showStatus();
    bool buildNow();
    void placeBesideOwner();

    PreviewServices s_;
    PreviewView* view_ = nullptr;
    QLabel* lblView_ = nullptr;
    QComboBox* cboView_ = nullptr;
    QPushButton* cmdReset_ = nullptr;
    QLabel* lblTime_ = nullptr;
    QComboBox* cboTime_ = nullptr;
    QPushButton* cmdBuild_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QLabel* lblStatus_ = nullptr;

    bgl::Scene scene_;
    std::vector<std::uint8_t> bytes_;
    QString path_;
    QString problem_;
    bgl::TimeOfDay time_ = bgl::TimeOfDay::Day;
    bool stale_ = false;
    bool loaded_ = false;
    bool placed_ = false;
    QDateTime loadedStamp_;
};

}  // namespace brv
