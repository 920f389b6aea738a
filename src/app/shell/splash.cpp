/*
 * Builds the splash window as a fixed-size frameless top-level widget. It paints the splash
 * picture stretched over its whole area, or a plain blue fill when the picture is null, with the
 * title and version labels centred and stacked at its top in white. The texts come from the static
 * title and version, so callers can have them without building a window.
 */
#include "shell/splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace brv {

QString SplashWindow::title(Language language)
{
    return language == Language::French ? QStringLiteral("Brenvik pour Windows 95/98") : QStringLiteral("Brenvik for Windows 95/98");
}

QString SplashWindow::version(Language language)
{
    return language == Language::French ? QStringLiteral("v2.10 - 30 June 1998") : QStringLiteral("v2.10 - June 30, 1998");
}

SplashWindow::SplashWindow(const QImage& picture, Language language, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), picture_(picture)
{
    setObjectName(QStringLiteral("frmSplash"));
    // The window is not deleted on close; the start-up deletes it with deleteLater after closing
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Opaque painting is sound because paintEvent covers every pixel, with either the image or the
    // fill.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The size follows the picture but never drops below 320 by 200; a null picture uses 480 by
    // 300, and a 300 by 400 picture gives 320 by 400.
    QSize size = picture_.isNull() ? QSize(480, 300) : picture_.size();
    size = size.expandedTo(QSize(320, 200));
    setFixedSize(size);

    title_ = new QLabel(title(language), this);
    title_->setObjectName(QStringLiteral("LabelTitre"));
    version_ = new QLabel(version(language), this);
    version_->setObjectName(QStringLiteral("LabelVersion"));

    QFont big = font();
    big.setPointSize(20);
    big.setBold(true);
    title_->setFont(big);
    QFont small = font();
    small.setPointSize(11);
    version_->setFont(small);
    // The transparent background lets the picture show behind the labels.
    const QString style = QStringLiteral("color: white; background: transparent;");
    title_->setStyleSheet(style);
    version_->setStyleSheet(style);
    title_->setAlignment(Qt::AlignHCenter);
    version_->setAlignment(Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 24, 16, 16);
    layout->addWidget(title_);
    layout->addWidget(version_);
    // The stretch keeps both labels at the top of the window.
    layout->addStretch(1);
}

QString SplashWindow::titleText() const
{
    return title_->text();
}

QString SplashWindow::versionText() const
{
    return version_->text();
}

void SplashWindow::centreOnScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // Moves the window so its centre falls on the centre of the primary screen's available area;
    // with no primary screen it stays where it is.
    move(area.center() - rect().center());
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.fillRect(rect(), QColor(40, 70, 130));
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture_);
    }
}

}  // namespace brv
