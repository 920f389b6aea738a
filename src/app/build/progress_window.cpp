/*
 * Implements a modeless progress dialog for long steps: loading, source generation, compilation
 * and texture unpacking. start takes the texts and the visible parts from textsFor, centres the
 * window on its parent and paints it at once. setFraction moves the bar, and finish hides the
 * window so that it can be started again. The work runs on the GUI thread, so each update repaints
 * and processes pending non-input events itself.
 */
#include "build/progress_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/prompter.h"

namespace brv {

ProgressWindow::Texts ProgressWindow::textsFor(Mode mode, const QString& name, Language language)
{
    const bool fr = language == Language::French;
    Texts t;
    // Load and Gen show the bar with no lower line; Comp and Unpack show an "in progress" line and
    // no bar.
    switch (mode) {
    case Mode::Load:
        t.upper = (fr ? QStringLiteral("Chargement BRV : ") : QStringLiteral("Loading BRV : ")) + name;
        t.barVisible = true;
        break;
    case Mode::Gen:
        t.upper = (fr ? QStringLiteral("G\u00e9n\u00e9ration Morva : ") : QStringLiteral("Generating Morva : ")) + name;
        t.barVisible = true;
        break;
    case Mode::Comp:
        t.upper = (fr ? QStringLiteral("Compilation Morva : ") : QStringLiteral("Morva compilation : ")) + name;
        t.lower = fr ? QStringLiteral("en cours...") : QStringLiteral("in progress...");
        t.lowerVisible = true;
        break;
    case Mode::Unpack:
        t.upper = fr ? QStringLiteral("D\u00e9compactage du fichier texture") : QStringLiteral("Unpacking texture file.");
        t.lower = fr ? QStringLiteral("en cours...") : QStringLiteral("in progress...");
        t.lowerVisible = true;
        break;
    }
    return t;
}

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QString::fromLatin1(kMessageTitle));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Without a close button the window goes away only through finish.
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    upper_ = new QLabel(this);
    upper_->setObjectName(QStringLiteral("LabelUpper"));
    lower_ = new QLabel(this);
    lower_->setObjectName(QStringLiteral("LabelLower"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    // A 0..100 range lets setFraction's percentage be stored as it is.
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    layout->addWidget(upper_);
    layout->addWidget(lower_);
    layout->addWidget(bar_);
    setMinimumWidth(360);
}

void ProgressWindow::start(Mode mode, const QString& name, Language language)
{
    mode_ = mode;
    const Texts t = textsFor(mode, name, language);
    upper_->setText(t.upper);
    lower_->setText(t.lower);
    lower_->setVisible(t.lowerVisible);
    bar_->setVisible(t.barVisible);
    // Every start begins the bar at 0, whatever the last run left.
    bar_->setValue(0);
    adjustSize();
    if (QWidget* p = parentWidget()) {
        const QRect area = p->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    paintNow();
}

void ProgressWindow::setFraction(double fraction)
{
    // Out-of-range and non-finite fractions are folded in. For example, 0.456 gives 46, 1.7 gives
    // 100 and NaN gives 0.
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    bar_->setValue(static_cast<int>(std::lround(f * 100.0)));
    paintNow();
}

void ProgressWindow::finish()
{
    hide();
}

void ProgressWindow::paintNow()
{
    // A hidden window, for example after finish, is neither painted nor does it process events;
    // setFraction then only stores the value.
    if (!isVisible()) {
        return;
    }
    repaint();
    // Lets the window system map and draw the window; no user input is taken
    // while the work goes on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString ProgressWindow::upperText() const { return upper_->text(); }
QString ProgressWindow::lowerText() const { return lower_->text(); }
// isHidden reports the explicit hide state, so the part counts as visible even before the dialog
// itself is shown.
bool ProgressWindow::lowerVisible() const { return !lower_->isHidden(); }
bool ProgressWindow::barVisible() const { return !bar_->isHidden(); }
int ProgressWindow::percent() const { return bar_->value(); }

}  // namespace brv
