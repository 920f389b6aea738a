#pragma once
// Pieces the scene section dialogs share: numbers of the model shown in a
// field and read back, the distance unit lists, caption rows.

#include <QString>
#include <optional>
#include <vector>

#include "model/cell.h"
#include "text/language.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace brv::sections {

// A cell as a field shows it: a number with the system's decimal
// separator, a text as stored, nothing for an empty cell.
QString fieldTextOf(const Cell& cell);

// A number typed by the user (read as readUserNumber reads it in the
// language given), with an empty field counting as 0; nothing when the
// text is not a number.
std::optional<double> readNumberOrZero(const QString& text, Language language);

// A numeric cell: whole values as whole numbers, others as reals.
Cell numberCell(double value);

// The whole part (toward minus infinity) as a numeric cell.
Cell wholeCell(double value);

// Writes a value into a cell unless the cell already holds it (a text
// equal to it, a number of the same value), so that a dialog's OK without
// a change leaves the model as it was.
void setCellText(Cell& cell, const std::string& text);
void setCellText(Cell& cell, const QString& text);
void setCellNumber(Cell& cell, double value);
// The whole part (toward minus infinity).
void setCellWhole(Cell& cell, double value);

// A distance unit of the unit lists: its texts and its code in the model.
struct UnitEntry {
    const char* en;
    const char* fr;
    const char* code;  // "M", "FT", "KM", "NM"
};
inline constexpr UnitEntry kMeters{"Meters", "M\xc3\xa8tres", "M"};
inline constexpr UnitEntry kFeet{"Feet", "Pieds", "FT"};
inline constexpr UnitEntry kKilometers{"Kilometers", "Kilom\xc3\xa8tres", "KM"};
inline constexpr UnitEntry kNauticalMiles{"Nautical miles", "Miles nautiques", "NM"};

// Fills a unit list with the entries' texts of the language (the codes go
// into the item data).
void fillUnitList(QComboBox* list, const std::vector<UnitEntry>& units, Language language);
// Selects the entry of the stored unit (by its length in metres, so that
// "km", "Km" and "Kilometers" all select Kilometers); the first entry when
// the unit is none of them.
void selectUnit(QComboBox* list, const Cell& unit);
// The code of the chosen entry ("KM").
QString unitCode(const QComboBox* list);

// A line edit with its name, its caption label (as its buddy) in column
// `column` of `row` and the field in the next column; selects its text on
// focus. maxLength 0: no limit.
QLineEdit* addField(QGridLayout* grid, int row, int column, const QString& objectName, const QString& caption,
                    int maxLength = 0, QWidget* parent = nullptr);

}  // namespace brv::sections
