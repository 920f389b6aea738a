#pragma once
// Pieces shared by the dialogs of the stations, the fuel area, the start
// positions and the dynamic objects: the distance unit box, numbers shown
// and read in the user's locale, and the small checks they all make.

#include <QString>
#include <optional>
#include <string>

#include "model/cell.h"
#include "kit/designer_dialog.h"

class QComboBox;
class QLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace brv {

// The ground of the six dialogs: load() fills the fields from the object's
// rows, check() tests them in their fixed order (the first failure shows its
// message and takes the focus), store() writes the rows. Tests call the
// three directly; OK runs check() and store() and closes, and the dialog
// stays open on a failure. The caller makes OK one step of the project's
// history.
class FacilityDialog : public DesignerDialog {
    Q_OBJECT
public:
    using DesignerDialog::DesignerDialog;
    virtual void load() = 0;
    virtual bool check() = 0;
    virtual void store() = 0;
    void accept() override;

protected:
    // OK, Cancel and Help in a row, OK the default button.
    QLayout* buttonRow();
};

namespace facility {

// The unit box of a distance: "Meters", "Feet", "Kilometers", "Nautical
// miles" in the dialog's language, stored as "M", "FT", "KM", "NM".
QComboBox* makeDistanceUnitBox(DesignerDialog& dialog, const QString& objectName);
// Selects the entry of a stored unit; "M" or anything unknown selects Meters.
void selectDistanceUnit(QComboBox* box, const Cell& unit);
// The stored unit of the selected entry.
std::string distanceUnitCode(const QComboBox* box);

// A text field of at most maxLength characters that selects its text on
// focus.
QLineEdit* makeTextField(QWidget* parent, const QString& objectName, int maxLength);

// A cell shown in a field: a number (or a text that is a number) with the
// locale's decimal separator, any other text as it is, nothing when empty.
QString numberForField(const Cell& cell);
// A text cell shown in a field (line breaks as the editor expects them).
QString textForField(const Cell& cell);

// The number in the field when it lies from lo to hi; nothing when the field
// is not a number or lies outside.
std::optional<double> numberWithin(const QLineEdit* field, double lo, double hi);
// Replaces the field's text by the whole part of value and returns it.
double showWholePart(QLineEdit* field, double value);

// A distance typed with its unit lies from lo to hi whole metres, both as
// typed and once the field keeps only its whole part (so that 0.6 NM, which
// would be kept as 0 NM, is refused).
bool distanceWithin(double value, const std::string& unit, double lo, double hi);

// True when the text holds a character other than a blank.
bool hasNonBlank(const QString& text);

// The text of a field as a model cell (empty text: empty cell).
Cell textCell(const QString& text);
// A whole number kept as the text a project file reads back ("9", "270").
Cell wholeTextCell(double whole);

// True unless the flag cell begins with "N" (either case).
bool flagTicked(const Cell& flag);

}  // namespace facility
}  // namespace brv
