#pragma once
// The designer's own read-only view of a text file (the assembler's log, a
// generated source), used when the host has no desktop text editor that
// shows Windows text files as they are. The file is read as Windows-1252;
// CR LF and lone CR end lines like LF.

#include <QDialog>
#include <QString>

#include "text/language.h"

class QPlainTextEdit;
class QPushButton;

namespace brv {

class TextFileView : public QDialog {
    Q_OBJECT
public:
    TextFileView(const QString& path, Language language, QWidget* parent = nullptr);

    QPlainTextEdit* textField() const { return text_; }
    // The text as shown: the file's lines joined by LF, or the reason it
    // could not be read.
    QString shownText() const;

    // The file's bytes (Windows-1252, any line ends) as the text shown.
    static QString textOf(const QByteArray& bytes);

private:
    QPlainTextEdit* text_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace brv
