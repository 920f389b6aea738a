/*
 * Turns runway numbers into end labels, and builds the line edits and combo boxes that the runway
 * dialogs use to show and take cells. On the way in, cellText and showWhole turn a cell into field
 * text, and setFieldText widens the field's limit when needed. On the way out, numberCell and
 * textCell build cells, and assign writes them only when the text differs, so an untouched dialog
 * leaves the model as it was. makeField and makeNumberField size a field from a character count.
 */
#include "editors/runway_fields.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

#include "kit/designer_dialog.h"
#include "kit/texts.h"
#include "text/numbers.h"

namespace brv {

// Example: 9 gives far 27, so "09" and "27". 27 gives 45, then 9. 36 gives 54, then 18. 18 gives
// 36, which is not above 36 and stays 36.
RunwayEnds runwayEnds(double number)
{
    double far = number + 18;
    if (far > 36) {
        far -= 36;
    }
    return {QString::fromStdString(num::format(number, "00")), QString::fromStdString(num::format(far, "00"))};
}

QString endLabel(Language language, const QString& number)
{
    return pick(language, "Rwy ", "Piste ") + number + QStringLiteral(" :");
}

namespace runwayui {

QString cellText(const Cell& cell)
{
    if (cell.isEmpty()) {
        return {};
    }
    if (cell.isNumber()) {
        return showUserNumber(cell.toNumber());
    }
    const std::string t = cell.toText();
    // A text cell holding a number is shown like a number cell, with the user's decimal separator.
    if (num::isNumeric(t)) {
        return showUserNumber(num::val(t));
    }
    return QString::fromStdString(t);
}

void showWhole(QLineEdit* field, double value)
{
    // (+ 0.0 turns a negative zero into zero)
    setFieldText(field, showUserNumber(num::wholePart(value) + 0.0));
}

void setFieldText(QLineEdit* field, const QString& text)
{
    // QLineEdit cuts text to maxLength, so the limit is raised first to keep a long stored text
    // whole.
    if (text.size() > field->maxLength()) {
        field->setMaxLength(static_cast<int>(text.size()));
    }
    field->setText(text);
}

QLineEdit* makeField(QWidget* parent, const char* name, int length)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(length);
    selectOnFocus(e);
    // Wide enough for its characters (at least four), never wider than needed.
    const QFontMetrics fm = e->fontMetrics();
    // A length-1 field is still sized for four zeros, plus 8 pixels of padding, before the style
    // adds its frame.
    const int chars = std::max(length, 4);
    QStyleOptionFrame o;
    o.initFrom(e);
    const QSize content(fm.horizontalAdvance(QLatin1Char('0')) * chars + 8, fm.height());
    const QSize size = e->style()->sizeFromContents(QStyle::CT_LineEdit, &o, content, e);
    // Fields up to 24 characters get an exact width. Longer ones only get a minimum, capped at 40
    // zero widths, so the layout may stretch them.
    if (length <= 24) {
        e->setFixedWidth(size.width());
    } else {
        e->setMinimumWidth(std::min(size.width(), fm.horizontalAdvance(QLatin1Char('0')) * 40));
    }
    return e;
}

QLineEdit* makeNumberField(QWidget* parent, const char* name, int length)
{
    // The width comes from `length`, and only the limit grows afterwards. For length 3, the field
    // looks three characters wide but takes 6.
    QLineEdit* e = makeField(parent, name, length);
    e->setMaxLength(length + kNumberFieldSlack);
    return e;
}

QComboBox* makeCombo(QWidget* parent, const char* name, const QStringList& entries)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(entries);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

void assign(Cell& cell, const Cell& value)
{
    // The emptiness test keeps an empty cell apart from one whose text is also empty. Either
    // difference triggers the write.
    if (cell.toText() == value.toText() && cell.isEmpty() == value.isEmpty()) {
        return;
    }
    cell = value;
}

Cell numberCell(double value)
{
    // Adding 0.0 turns -0.0 into 0.0, so the cell does not keep a negative zero.
    return Cell(value + 0.0);
}

Cell textCell(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    return Cell(text.toStdString());
}

QByteArray endControlName(const char* stem, int end)
{
    // Example: stem "Check" with end 0 gives "CheckDebut", and with end 1 gives "CheckFin".
    return QByteArray(stem) + (end == 0 ? "Debut" : "Fin");
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

}  // namespace runwayui
}  // namespace brv
