#pragma once
// The colour chooser frmColor: the 128 colour codes of the simulator as
// boxes of their screen colours; a click picks a code. The object dialogs
// show their colours in the same boxes.

#include <QAbstractButton>
#include <QDialog>
#include <QString>
#include <array>

#include "text/language.h"

class QWidget;

namespace brv {

class HelpService;

// Shows frmColor modally, preset to `code` (two hexadecimal digits);
// returns the code of the clicked box, or `code` when the user cancels.
QString ChooseColour(QWidget* parent, Language language, HelpService* help, const QString& code);

// A box filled with the screen colour of a colour code, the code written on
// it in black on the light colours and in white on the others. A code that
// is not one of "00" to "7F" shows black.
class ColourBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColourBox(const QString& code, QWidget* parent = nullptr);
    QString code() const { return code_; }
    void setCode(const QString& code);
    // Drawn with a double frame: the code the chooser was opened with.
    void setCurrent(bool on);
    bool isCurrent() const { return current_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString code_;
    bool current_ = false;
};

// The chooser itself, for ChooseColour and the window gallery.
class frmColor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 830;
    frmColor(Language language, HelpService* help, const QString& code, QWidget* parent = nullptr);
    // The code of the clicked box; the preset code until a box is clicked.
    QString chosen() const { return chosen_; }
    ColourBox* box(int code) const { return boxes_.at(static_cast<std::size_t>(code)); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showHelp();

    HelpService* help_;
    QString chosen_;
    std::array<ColourBox*, 128> boxes_{};
};

}  // namespace brv
