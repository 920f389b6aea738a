/*
 * Builds the modal colour chooser: one ColourBox per colour code is placed in a grid, and a click
 * stores that box's code and accepts the dialog. Each ColourBox paints itself from its code's
 * number: the fill is the screen colour, and the frame and ink depend on whether it is current,
 * pressed, hovered or focused. codeNumber turns the hexadecimal text into that number.
 * ChooseColour runs the dialog and falls back to the preset code on cancel.
 */
#include "kit/colour_chooser.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

#include "model/colours.h"
#include "platform/help.h"
#include "kit/designer_dialog.h"
#include "kit/texts.h"

namespace brv {

namespace {

// The number of a code text ("0F", "7e", " 5"), or -1 when it is not a code
// of the table.
int codeNumber(const QString& code)
{
    // The text is read as hexadecimal after trimming, so " 5" gives 5. Text that is not
    // hexadecimal, or a number outside 0 to kColourCodeCount - 1, gives -1.
    bool ok = false;
    const int n = code.trimmed().toInt(&ok, 16);
    return ok && n >= 0 && n < kColourCodeCount ? n : -1;
}

// These constants give the grid shape: codes 0x0F to 0x16 (eight codes) share row 1 with the night
// label.
constexpr int kBoxesPerRow = 15;
constexpr int kFirstNightCode = 0x0F;
constexpr int kLastNightCode = 0x16;

}  // namespace

// ---- ColourBox ----

ColourBox::ColourBox(const QString& code, QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setCode(code);
}

void ColourBox::setCode(const QString& code)
{
    code_ = code;
    setText(code);
    setAccessibleName(code);
    update();
}

void ColourBox::setCurrent(bool on)
{
    current_ = on;
    update();
}

QSize ColourBox::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(QStringLiteral("WW")) + 14, fm.height() + 10};
}

void ColourBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int n = codeNumber(code_);
    // An unknown code passes -1 rather than its out-of-range number.
    const Rgb c = ScreenColour(n < 0 ? -1 : n);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, QColor(c.r, c.g, c.b));
    p.setPen(QColor(64, 64, 64));
    p.drawRect(r);
    // Only a known code whose text is meant to be black gets black ink; every unknown code gets
    // white ink.
    const QColor ink = n >= 0 && colourTextIsBlack(n) ? Qt::black : Qt::white;
    // A current or pressed box gets a 2-pixel inner frame; a hovered, enabled box gets a thinner
    // one.
    if (current_ || isDown()) {
        p.setPen(QPen(ink, 2));
        p.drawRect(r.adjusted(2, 2, -1, -1));
    } else if (underMouse() && isEnabled()) {
        p.setPen(QPen(ink, 1));
        p.drawRect(r.adjusted(2, 2, -2, -2));
    }
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, code_);
    if (hasFocus()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        // The focus rectangle is inset further, inside either inner frame.
        o.rect = r.adjusted(3, 3, -3, -3);
        o.backgroundColor = QColor(c.r, c.g, c.b);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

// ---- frmColor ----

frmColor::frmColor(Language language, HelpService* help, const QString& code, QWidget* parent)
    : QDialog(parent), help_(help), chosen_(code)
{
    setObjectName(QStringLiteral("frmColor"));
    setModal(true);
    // A fixed-size box without minimise, maximise or close buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(pick(language, "Flight Simulator color palette", "Palette de couleurs Flight Simulator"));
    keepReadingTabOrder(this);

    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    // If the preset is not a known code, this gives -1 and no box is marked current.
    const int preset = codeNumber(code);
    for (int n = 0; n < kColourCodeCount; ++n) {
        auto* b = new ColourBox(QString::fromStdString(colourCodeText(n)), this);
        b->setObjectName(QStringLiteral("Colour") + b->code());
        b->setCurrent(n == preset);
        // chosen_ is set before accept(), so ChooseColour reads the clicked code once exec()
        // returns.
        connect(b, &QAbstractButton::clicked, this, [this, b] {
            chosen_ = b->code();
            accept();
        });
        boxes_[static_cast<std::size_t>(n)] = b;
        // Row 0: 00..0E; row 1: the night label over the first seven
        // columns, then 0F..16; from row 2 on: 17..7F, fifteen a row.
        int row = 0;
        int col = 0;
        if (n < kFirstNightCode) {
            col = n;
        } else if (n <= kLastNightCode) {
            row = 1;
            // 15 - 8 = 7, so 0x0F lands in column 7 and 0x16 in column 14.
            col = kBoxesPerRow - (kLastNightCode - kFirstNightCode + 1) + (n - kFirstNightCode);
        } else {
            // For example, 0x17 goes to row 2, column 0, and 0x7F (104 past 0x17) goes to row 8,
            // column 14.
            row = 2 + (n - kLastNightCode - 1) / kBoxesPerRow;
            col = (n - kLastNightCode - 1) % kBoxesPerRow;
        }
        grid->addWidget(b, row, col);
    }
    auto* night = new QLabel(pick(language, "Night illuminated colors :", "Couleurs éclairées la nuit :"), this);
    night->setObjectName(QStringLiteral("LabelNight"));
    night->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label spans columns 0 to 6, directly left of the night boxes.
    grid->addWidget(night, 1, 0, 1, kBoxesPerRow - (kLastNightCode - kFirstNightCode + 1));

    auto* cancel = new QPushButton(pick(language, "&Cancel", "&Annuler"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* helpButton = new QPushButton(pick(language, "&Help", "A&ide"), this);
    helpButton->setObjectName(QStringLiteral("HelpButton"));
    // Help, not Cancel, is the default button.
    helpButton->setDefault(true);
    connect(helpButton, &QPushButton::clicked, this, &frmColor::showHelp);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(helpButton);

    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addSpacing(6);
    main->addLayout(buttons);
    // The dialog stays at the size its layout asks for.
    main->setSizeConstraint(QLayout::SetFixedSize);
}

void frmColor::showHelp()
{
    if (help_ != nullptr) {
        help_->showTopic(kHelpTopic);
    }
}

void frmColor::keyPressEvent(QKeyEvent* event)
{
    // F1 with no modifier opens help; all other keys go to QDialog, where Escape rejects.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        showHelp();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString ChooseColour(QWidget* parent, Language language, HelpService* help, const QString& code)
{
    frmColor dialog(language, help, code, parent);
    if (dialog.exec() == QDialog::Accepted) {
        return dialog.chosen();
    }
    // On cancel the preset code comes back unchanged, even if it is not a known code.
    return code;
}

}  // namespace brv
