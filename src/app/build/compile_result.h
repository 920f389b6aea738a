#pragma once
// The compile-result window: shown when the assembler's status is not OK.
// It states the status and lets the user read the assembler's log or the
// source file in the text editor of the settings.

#include <QDialog>
#include <QString>
#include "text/language.h"

class QLabel;
class QPushButton;

namespace brv {

class Launcher;

class CompileResultWindow : public QDialog {
    Q_OBJECT
public:
    // textEditor is the Text_Editor setting; the viewers are started through
    // the launcher without waiting.
    CompileResultWindow(const QString& bglName, const QString& status, const QString& logPath,
                        const QString& sourcePath, const QString& textEditor, Launcher& launcher, Language language,
                        QWidget* parent = nullptr);

    QString text() const;
    // "&View errors": the log in the text editor.
    void viewErrors();
    // "View &source": the source file in the text editor.
    void viewSource();

    QPushButton* viewErrorsButton() const { return viewErrors_; }
    QPushButton* viewSourceButton() const { return viewSource_; }
    QPushButton* okButton() const { return ok_; }

private:
    void view(const QString& path);

    QString logPath_;
    QString sourcePath_;
    QString textEditor_;
    Launcher& launcher_;
    QLabel* label_ = nullptr;
    QPushButton* viewErrors_ = nullptr;
    QPushButton* viewSource_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace brv
