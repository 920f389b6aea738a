#pragma once
// The progress window shown while a project loads, while the source file is
// generated, while the assembler runs and while a texture file is unpacked:
// a small window centred on the main window with two text lines and a bar.

#include <QDialog>
#include <QString>
#include "text/language.h"

class QLabel;
class QProgressBar;

namespace brv {

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Load, Gen, Comp, Unpack };

    // What the window shows in a mode: the upper line, the lower line, and
    // whether the lower line (Comp, Unpack) or the bar (Load, Gen) is shown.
    struct Texts {
        QString upper;
        QString lower;
        bool lowerVisible = false;
        bool barVisible = false;
    };
    // `name` is the project title (Load), the source file name (Gen) or the
    // BGL name (Comp); Unpack takes none.
    static Texts textsFor(Mode mode, const QString& name, Language language);

    explicit ProgressWindow(QWidget* parent = nullptr);

    // Sets the texts of the mode, empties the bar, centres the window on its
    // parent, shows it and paints it at once (the caller then works without
    // returning to the event loop).
    void start(Mode mode, const QString& name, Language language);
    // Moves the bar to a fraction of its length (clamped to 0..1) and paints.
    void setFraction(double fraction);
    // Hides the window.
    void finish();

    Mode mode() const { return mode_; }
    QString upperText() const;
    QString lowerText() const;
    bool lowerVisible() const;
    bool barVisible() const;
    int percent() const;

private:
    void paintNow();

    Mode mode_ = Mode::Load;
    QLabel* upper_ = nullptr;
    QLabel* lower_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

}  // namespace brv
