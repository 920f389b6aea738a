/*
 * Helpers that the scene section dialogs share to move values between model cells and their
 * widgets. fieldTextOf and readNumberOrZero carry values into and out of fields. setCellText and
 * setCellNumber write back only when the cell's value differs, so an OK without edits keeps the
 * model as it was. The unit lists keep each entry's model code in the item data: unitCode reads
 * the code back, and selectUnit matches a stored unit by its length factor.
 */
#include "shell/section_fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <cstdint>

#include "kit/designer_dialog.h"
#include "kit/texts.h"
#include "text/numbers.h"
#include "units/units.h"

namespace brv::sections {

QString fieldTextOf(const Cell& cell)
{
    if (cell.isEmpty()) {
        return {};
    }
    if (cell.isNumber()) {
        return showUserNumber(cell.toNumber());
    }
    const std::string t = cell.toText();
    // A text cell that reads as a number is shown as a number too, in the user's format.
    if (num::isNumeric(t)) {
        return showUserNumber(num::val(t));
    }
    return QString::fromStdString(t);
}

std::optional<double> readNumberOrZero(const QString& text, Language language)
{
    if (text.trimmed().isEmpty()) {
        return 0.0;
    }
    return readUserNumber(text, language);
}

Cell numberCell(double value)
{
    // 9e15 is below 2^53, so a whole double under the limit converts to int64 exactly: 3.0 becomes
    // whole 3, while 2.5 stays real.
    constexpr double kLimit = 9.0e15;
    if (value == std::floor(value) && std::fabs(value) < kLimit) {
        return Cell::whole(static_cast<std::int64_t>(value));
    }
    return Cell::real(value);
}

Cell wholeCell(double value)
{
    return numberCell(num::wholePart(value));
}

void setCellText(Cell& cell, const std::string& text)
{
    // Compares text forms. Empty text resets the cell to an empty Cell rather than a cell that
    // holds "".
    if (cell.toText() != text) {
        cell = text.empty() ? Cell() : Cell(text);
    }
}

void setCellText(Cell& cell, const QString& text)
{
    setCellText(cell, text.toStdString());
}

void setCellNumber(Cell& cell, double value)
{
    // A cell counts as equal only if it reads as a number. For example, "12" with value 12 is left
    // alone, but a text like "abc" is always replaced.
    const bool numeric = cell.isNumber() || cell.toText().empty() || num::isNumeric(cell.toText());
    if (numeric && cell.toNumber() == value) {
        return;
    }
    cell = numberCell(value);
}

void setCellWhole(Cell& cell, double value)
{
    setCellNumber(cell, num::wholePart(value));
}

void fillUnitList(QComboBox* list, const std::vector<UnitEntry>& units, Language language)
{
    list->clear();
    for (const UnitEntry& u : units) {
        list->addItem(pick(language, u.en, u.fr), QString::fromLatin1(u.code));
    }
}

void selectUnit(QComboBox* list, const Cell& unit)
{
    double wanted = 0;
    int index = 0;
    // A stored unit without a factor leaves index 0, the first entry.
    if (unitFactor(unit.toText(), wanted)) {
        for (int i = 0; i < list->count(); ++i) {
            double f = 0;
            // The first entry with the same factor wins, whatever spelling the stored code uses.
            if (unitFactor(list->itemData(i).toString().toStdString(), f) && f == wanted) {
                index = i;
                break;
            }
        }
    }
    list->setCurrentIndex(index);
}

QString unitCode(const QComboBox* list)
{
    return list->currentData().toString();
}

QLineEdit* addField(QGridLayout* grid, int row, int column, const QString& objectName, const QString& caption,
                    int maxLength, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    // A maxLength of 0 or less leaves the line edit's own default limit.
    if (maxLength > 0) {
        field->setMaxLength(maxLength);
    }
    selectOnFocus(field);
    grid->addWidget(captionFor(field, caption, parent), row, column);
    grid->addWidget(field, row, column + 1);
    return field;
}

}  // namespace brv::sections
