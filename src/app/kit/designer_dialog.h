#pragma once
// The common ground of the designer's dialogs: modal, texts in the language
// in force, F1 and the Help button open the dialog's help topic, and a
// failed check shows its message in an error box titled "Brenvik" and puts
// the focus on the field. Each dialog adds its three steps (load the fields
// from the model, check them, store them) that tests call without exec().

#include <QDialog>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "platform/help.h"
#include "platform/prompter.h"
#include "text/language.h"

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QLabel;

namespace brv {

// What a dialog's row of buttons holds: after a stretch, the extra buttons
// in their order, then OK, Cancel and Help. An empty OK text keeps the
// buttons' own ("OK", "Cancel", "&Help" in the dialog's language). The setters
// chain: ButtonRowOptions().okAsDefault().withoutCancel().
struct ButtonRowOptions {
    QString okText;
    bool cancel = true;
    bool help = true;
    // OK is the dialog's default button (Enter anywhere presses it).
    bool okDefault = false;
    // False: none of the three becomes the default button by taking the
    // focus (the dialog decides which one Enter presses).
    bool autoDefault = true;
    // The texts with an access key on each: "&Ok", "&Cancel", "&Help"
    // ("&Ok", "&Annuler", "A&ide"); an OK text given above wins.
    bool accessKeys = false;
    // Buttons of the dialog's own, placed before OK.
    std::vector<QPushButton*> before;

    ButtonRowOptions& withOkText(const QString& text) { okText = text; return *this; }
    ButtonRowOptions& okAsDefault() { okDefault = true; return *this; }
    ButtonRowOptions& withoutCancel() { cancel = false; return *this; }
    ButtonRowOptions& withoutHelp() { help = false; return *this; }
    ButtonRowOptions& withoutAutoDefault() { autoDefault = false; return *this; }
    ButtonRowOptions& withAccessKeys() { accessKeys = true; return *this; }
    ButtonRowOptions& withBefore(std::vector<QPushButton*> buttons) { before = std::move(buttons); return *this; }
};

// The row and its buttons (Cancel or Help null when the row has none).
struct ButtonRow {
    QHBoxLayout* layout = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
};

class DesignerDialog : public QDialog {
    Q_OBJECT
public:
    DesignerDialog(Language language, Prompter& prompter, HelpService* help, int helpTopic,
                   QWidget* parent = nullptr);

    Language language() const { return language_; }
    Prompter& prompter() { return prompter_; }
    int helpTopic() const { return helpTopic_; }
    // The English or the French text.
    QString text(const char* en, const char* fr) const;
    // Opens the dialog's help topic (nothing without a help service).
    void showHelp();

    // A failed check: the error box with the text, the focus (and the
    // selection of its text) on the field. Always false.
    bool fail(QWidget* field, const QString& message);
    bool fail(QWidget* field, const char* en, const char* fr) { return fail(field, text(en, fr)); }

    // The three buttons most dialogs have, named as the designer names them
    // ("OKButton", "CancelButton", "HelpButton"); Help opens the topic.
    QPushButton* makeOkButton();
    QPushButton* makeCancelButton();
    QPushButton* makeHelpButton();

    // The row of buttons at the foot of the dialog, not yet placed.
    ButtonRow makeButtonRow(const ButtonRowOptions& options = {});
    // The same row, added at the end of `layout`.
    ButtonRow addButtonRow(QBoxLayout* layout, const ButtonRowOptions& options = {});

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Language language_;
    Prompter& prompter_;
    HelpService* help_;
    int helpTopic_;
};

// A caption label that gives its "&" letter and its name to a field: the
// letter reaches the field from the keyboard, screen readers name the field
// by the label's text.
QLabel* captionFor(QWidget* field, const QString& caption, QWidget* parent = nullptr);

// The Tab chain in reading order: the fields of a window taken as a
// reader takes the blocks of a page. The window's parts are cut into bands
// that no part crosses, read top to bottom; a band into columns that no
// part crosses, read left to right; a column into bands again, and so on.
// A group box or panel is one part, its own fields read the same way
// inside it. Parts that overlap by no more than kReadingOverlapTolerance
// pixels do not cross.
constexpr int kReadingOverlapTolerance = 4;
// The window's tab stops in reading order, taken from their laid-out
// geometry (hidden ones at their last place).
std::vector<QWidget*> readingOrder(QWidget* window);
// Sets the window's Tab chain to reading order now.
void setReadingTabOrder(QWidget* window);
// Sets it when the window is shown and again whenever its layout changes
// (fields shown or hidden). Every designer dialog does this itself.
void keepReadingTabOrder(QWidget* window);

// Text fields select their whole text when they get the focus.
void selectOnFocus(QLineEdit* field);

// A number typed by the user, read with the system locale's decimal
// separator (a "." is taken too, as everywhere in the designer's files);
// in the French interface a "," is a decimal separator as well, whatever
// the system's locale. Nothing when the text is not a number. Blanks
// around it are ignored.
std::optional<double> readUserNumber(const QString& text, Language language);
// The same for the text of a field, in the language of the dialog that
// holds it (English outside a designer dialog).
std::optional<double> readUserNumber(const QWidget* field, const QString& text);
// The number typed in a field (readUserNumber in the field's language).
std::optional<double> fieldNumber(const QLineEdit* field);
// The language of the designer dialog that holds a widget.
Language languageOf(const QWidget* widget);
// A number shown in a field, with the system locale's separator.
QString showUserNumber(double value);

}  // namespace brv
