#pragma once
// The pieces the polygon and road dialogs share: the colour box, the unit
// lists, the five density options, the way a cell is shown in a field, and
// the range and layer checks.

#include <QAbstractButton>
#include <QGroupBox>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "kit/designer_dialog.h"
#include "model/cell.h"
#include "model/scenery.h"
#include "text/language.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace brv {
class DesignerDialog;
}

// The names of these shared pieces are common words; they live in a
// namespace of their own.
namespace brv::polyroad {

// A colour code shown as two hexadecimal digits on a box of its screen
// colour (black digits on the light colours, white on the others). A box
// that is not in use is empty and white. Clicking it (or Space) opens the
// colour chooser preset to its code and shows the chosen code.
class ColourField : public QAbstractButton {
    Q_OBJECT
public:
    // Asks the user for a code, preset to `code`; returns the chosen code
    // (the preset one when the user cancels).
    using Chooser = std::function<QString(QWidget* parent, const QString& code)>;

    explicit ColourField(QWidget* parent = nullptr);

    // The code shown, "" when the box is empty.
    QString code() const { return code_; }
    // Shows a code: blanks around it are dropped, letters put in upper case
    // and a one-character code gets a "0" in front ("A" shows "0A").
    void setCode(const QString& code);
    void clearCode() { setCode(QString()); }
    // The code of a cell, or `fallback` when the cell is empty.
    void setCode(const Cell& cell, const char* fallback);

    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    // Opens the chooser as a click does.
    void choose();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The code as shown: two upper-case digits for one or two characters.
    static QString normalisedCode(const QString& code);

signals:
    void codeChanged(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString code_;
    Chooser chooser_;
};

// The unit lists of the dialogs: Meters, Feet, Kilometers, Nautical miles,
// or only the first two.
enum class UnitSet { Four, MetresFeet };
QComboBox* makeUnitList(QWidget* parent, Language language, UnitSet units, const QString& objectName);
// The unit a list entry stands for: "M", "FT", "KM", "NM"; "" when none is chosen.
std::string unitCode(const QComboBox* list);
// The list position of a stored unit text (any case); -1 when unknown.
int unitIndex(const std::string& unit);

// Shows a distance (value and unit cells) in a field and its unit list. A
// unit the list does not hold (kilometres in a list of metres and feet) is
// shown converted to metres, so that the distance stays what it was; an
// empty or unknown unit selects the first entry.
void showDistance(QLineEdit* field, QComboBox* units, ConstDistanceCells distance);

// The text of a cell in a field: numbers with the system's decimal
// separator, other texts as they are.
QString fieldText(const Cell& cell);
// A number the user typed, as a cell (a whole number when it is one).
Cell numberCell(double value);
// The text of a field as a cell: empty, or the text.
Cell textCell(const QLineEdit* field);
// Stores a value into a cell unless the cell already holds it as the
// project file writes it ("20" read from a file and 20 typed are the same
// value): a dialog's OK that changes nothing leaves the model as it was.
void put(Cell& cell, const Cell& value);

// The five density options (VERYSPARSE .. VERYDENSE), named OptionDetail0..4.
class DetailOptions : public QGroupBox {
    Q_OBJECT
public:
    DetailOptions(Language language, QWidget* parent = nullptr);
    // Selects the option of a keyword (any case); VERYSPARSE for any other.
    void setKeyword(const std::string& keyword);
    std::string keyword() const;
    QRadioButton* option(int i) const { return options_[i]; }

private:
    QRadioButton* options_[5] = {};
};

// The checks both dialogs make, each showing its message through the
// dialog and putting the focus on the field when it fails.
//
// Range: an empty field counts as "0"; the distance in whole metres must be
// from 100 m to below 50 km. The field then holds the whole part of its
// value (in kilometres and nautical miles the typed value is kept, since
// the whole part would change the distance).
bool checkRange(DesignerDialog& dialog, QLineEdit* field, QComboBox* units);
// Layer: 0 empties the field; an empty field passes; anything else must be
// a whole number from 1 to 80.
bool checkLayer(DesignerDialog& dialog, QLineEdit* field);

// A number field takes a few characters beyond its width (a decimal
// separator and decimals), so that a value such as "359.7" in a
// three-character field reaches the check whole rather than being cut to
// "359" and accepted.
void setNumberLength(QLineEdit* field, int characters);

// Sets the field to the whole part of its number.
void setWholePart(QLineEdit* field);

// Text fields select their text on entry, and typing in any of them makes
// `ok` the default button.
void prepareTextField(QLineEdit* field, QAbstractButton* ok);

}  // namespace brv::polyroad
