#pragma once
// Message boxes and file dialogs go through this interface: the program backs
// it with QMessageBox and QFileDialog, tests with a script that records what
// was shown and answers as told.

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace brv {

// Title of every message box of the designer.
inline const char* const kMessageTitle = "Brenvik";

enum class MsgIcon { Error, Warning, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    // Filter in the designer's own form: "Brenvik (*.brv)|*.brv|All files (*.*)|*.*".
    QString filter;
    int selectedFilter = 0;  // index of the filter pair shown first
    QString title;           // empty: the platform's default caption
    QString folder;          // folder shown first (empty: current folder)
    QString fileName;        // name proposed in the save dialog
    QString defaultSuffix;   // appended to a typed name without extension
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // A box titled "Brenvik" with the icon and buttons; returns the button pressed.
    virtual Answer message(MsgIcon icon, const QString& text, MsgButtons buttons = MsgButtons::Ok) = 0;
    // The chosen path, or nothing when the dialog was cancelled. Open requires
    // the file and its folder to exist; Save asks before overwriting.
    virtual std::optional<QString> fileDialog(const FileDialogRequest& request) = 0;
    // A box titled "Brenvik" with buttons of the given texts, left to right;
    // returns the index of the button pressed (escapeIndex when the box is
    // closed without one).
    virtual int choose(MsgIcon icon, const QString& text, const QStringList& buttons, int escapeIndex) = 0;
};

// Converts the designer's "text|pattern|text|pattern" filter into Qt's
// "text (patterns);;..." list. Qt reads the patterns from the parenthesised
// part of each text, so "*.*" there becomes "*" (every file, dotted or not).
QStringList qtFilters(const QString& filter);

// The program's own prompter: QMessageBox and QFileDialog over the parent window.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    Answer message(MsgIcon icon, const QString& text, MsgButtons buttons = MsgButtons::Ok) override;
    std::optional<QString> fileDialog(const FileDialogRequest& request) override;
    int choose(MsgIcon icon, const QString& text, const QStringList& buttons, int escapeIndex) override;

private:
    QWidget* parent_;
};

}  // namespace brv
