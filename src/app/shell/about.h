#pragma once
// The About windows of the Help menu: the designer's (frmAbout: its name,
// version and the programs it ships) and the assembler's (frmAboutMorva).

#include <QDialog>
#include <QImage>
#include <QString>

#include "text/language.h"

namespace brv {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // picture: the splash picture shown at the top (may be null).
    frmAbout(Language language, const QImage& picture, const QString& morvaVersion, QWidget* parent = nullptr);
    // The texts shown, for tests.
    QString textShown() const;
};

class frmAboutMorva : public QDialog {
    Q_OBJECT
public:
    frmAboutMorva(Language language, const QString& morvaVersion, QWidget* parent = nullptr);
    QString textShown() const;
};

}  // namespace brv
