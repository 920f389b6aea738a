/*
 * Supplies FacilityDialog's OK handling and the facility helpers that move values between model
 * cells and widgets. A distance unit travels as an index into one table. makeDistanceUnitBox fills
 * the box in table order, selectDistanceUnit turns a stored code into an index, and
 * distanceUnitCode turns the index back into a code. Numbers are read and shown in the user's
 * locale. distanceWithin converts to metres before it tests the limits.
 */
#include "editors/station_common.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "kit/designer_dialog.h"
#include "text/numbers.h"
#include "units/units.h"

namespace brv {

void FacilityDialog::accept()
{
    // check() runs before store(), so store() can rely on the values check() left in members. On a
    // failure the dialog stays open.
    if (check()) {
        store();
        QDialog::accept();
    }
}

QLayout* FacilityDialog::buttonRow()
{
    const ButtonRow row = makeButtonRow(ButtonRowOptions().okAsDefault());
    // OK goes through QDialog::accept, which this class overrides, so it always runs the check
    // first.
    connect(row.ok, &QPushButton::clicked, this, &QDialog::accept);
    return row.layout;
}

namespace facility {

namespace {

struct UnitEntry {
    const char* code;
    const char* en;
    const char* fr;
};

constexpr UnitEntry kDistanceUnits[] = {
    {"M", "Meters", "M\xc3\xa8tres"},
    {"FT", "Feet", "Pieds"},
    {"KM", "Kilometers", "Kilom\xc3\xa8tres"},
    {"NM", "Nautical miles", "Miles nautiques"},
};

}  // namespace

QComboBox* makeDistanceUnitBox(DesignerDialog& dialog, const QString& objectName)
{
    auto* box = new QComboBox(&dialog);
    box->setObjectName(objectName);
    for (const UnitEntry& u : kDistanceUnits) {
        box->addItem(dialog.text(u.en, u.fr));
    }
    return box;
}

void selectDistanceUnit(QComboBox* box, const Cell& unit)
{
    int index = 0;
    // The loop starts at 1 because entry 0 ("M") is also the fallback and needs no test. If codes
    // repeated, the last match would win.
    for (int i = 1; i < 4; ++i) {
        if (unit.equals(kDistanceUnits[i].code)) {
            index = i;
        }
    }
    box->setCurrentIndex(index);
}

std::string distanceUnitCode(const QComboBox* box)
{
    const int i = box->currentIndex();
    // An index outside 0 to 3, such as -1 for an empty box, falls back to "M".
    return kDistanceUnits[i >= 0 && i < 4 ? i : 0].code;
}

QLineEdit* makeTextField(QWidget* parent, const QString& objectName, int maxLength)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setMaxLength(maxLength);
    selectOnFocus(field);
    return field;
}

QString numberForField(const Cell& cell)
{
    if (cell.isEmpty()) {
        return {};
    }
    if (cell.isNumber() || num::isNumeric(cell.toText())) {
        return showUserNumber(cell.toNumber());
    }
    return textForField(cell);
}

QString textForField(const Cell& cell)
{
    return QString::fromStdString(cell.toText());
}

std::optional<double> numberWithin(const QLineEdit* field, double lo, double hi)
{
    const std::optional<double> v = readUserNumber(field, field->text());
    // The negated range test also refuses a NaN, which fails both comparisons.
    if (!v || !(*v >= lo && *v <= hi)) {
        return std::nullopt;
    }
    return v;
}

double showWholePart(QLineEdit* field, double value)
{
    const double whole = num::wholePart(value);
    field->setText(showUserNumber(whole));
    return whole;
}

bool distanceWithin(double value, const std::string& unit, double lo, double hi)
{
    // Infinity and NaN are refused before any conversion.
    if (!std::isfinite(value)) {
        return false;
    }
    auto metres = [&unit](double v) { return ConverDistanceM(Cell(v), Cell(unit)); };
    // Example with lo 1000: 0.6 NM is about 1111 m as typed, but its whole part, 0 NM, is 0 m, so
    // the distance is refused. A conversion that gives no number is refused too.
    for (const Cell& m : {metres(value), metres(num::wholePart(value))}) {
        if (!m.isNumber() || !(m.toNumber() >= lo && m.toNumber() <= hi)) {
            return false;
        }
    }
    return true;
}

bool hasNonBlank(const QString& text)
{
    for (const QChar c : text) {
        // Only the space counts as blank, so a tab or a line break makes the text non-blank.
        if (c != QLatin1Char(' ')) {
            return true;
        }
    }
    return false;
}

Cell textCell(const QString& text)
{
    // An empty text gives an empty cell rather than a cell holding "".
    return text.isEmpty() ? Cell() : Cell(text.toStdString());
}

Cell wholeTextCell(double whole)
{
    return Cell(num::plainDouble(whole));
}

bool flagTicked(const Cell& flag)
{
    const std::string t = flag.toText();
    // An empty flag counts as ticked, and so does any first letter other than N or n, such as "O".
    return t.empty() || (t[0] != 'N' && t[0] != 'n');
}

}  // namespace facility
}  // namespace brv
