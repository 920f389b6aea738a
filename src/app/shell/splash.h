#pragma once
// The splash window of the start-up: borderless, centred, without a task-bar
// entry, the splash picture stretched over it with the title and the version
// line written on top.

#include <QImage>
#include <QWidget>
#include "text/language.h"

class QLabel;

namespace brv {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow(const QImage& picture, Language language, QWidget* parent = nullptr);

    QString titleText() const;
    QString versionText() const;
    // Centres the window on the screen it will show on.
    void centreOnScreen();

    static QString title(Language language);
    static QString version(Language language);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QLabel* title_;
    QLabel* version_;
};

}  // namespace brv
