/*
 * Builds the status bar: a fixed-height grey strip holding three sunken plain-text labels in one
 * row. The first two labels have minimum widths, and the third takes all remaining width through
 * its stretch of 1.
 */
#include "map/map_status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

namespace brv {

MapStatusBar::MapStatusBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicBas"));
    setFixedHeight(kHeight);
    setCursor(Qt::ArrowCursor);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    grey.setColor(QPalette::WindowText, Qt::black);
    // The explicit palette gives a grey background with black text, whatever the system style.
    setPalette(grey);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(6);
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        // Plain text stops label contents from ever being read as rich text.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    xy_ = label("LabelBar2XY");
    xym_ = label("LabelBar2XYm");
    sel_ = label("LabelBar2Sel");
    xy_->setMinimumWidth(240);
    xym_->setMinimumWidth(320);
    row->addWidget(xy_, 0);
    row->addWidget(xym_, 0);
    row->addWidget(sel_, 1);
}

}  // namespace brv
