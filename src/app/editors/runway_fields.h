#pragma once
// Small pieces shared by the runway dialogs: what they need to know about
// the designer, the runway-end labels, and the fields that show and take
// the runway's cells.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "kit/designer_dialog.h"
#include "model/cell.h"
#include "model/scenery.h"
#include "text/language.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace brv {

class Prompter;
class HelpService;

// What every runway dialog works with: the runway r of the model, the
// language, the message boxes and the help.
struct RunwayContext {
    Language language = Language::English;
    Prompter* prompter = nullptr;
    HelpService* help = nullptr;
    Scenery* scenery = nullptr;
    int runway = 1;
    // Picks a colour code, preset to `code` (the colour chooser; tests put
    // their own answer here).
    std::function<QString(QWidget* parent, const QString& code)> chooseColour;

    Object& object() const { return scenery->object(Kind::Piste, runway); }
};

// The two end numbers shown in the sub-dialogs for a runway number: the
// number itself and the opposite end (number + 18, minus 36 above 36),
// both as two digits ("09" and "27").
struct RunwayEnds {
    QString start;
    QString far;
};
RunwayEnds runwayEnds(double number);

// "Rwy 09 :" / "Piste 09 :".
QString endLabel(Language language, const QString& number);

// The fields of the runway dialogs.
namespace runwayui {

// A cell as its field shows it: numbers with the system's decimal
// separator, other texts as stored, nothing for an empty cell.
QString cellText(const Cell& cell);

// Puts the whole part of a number into the field.
void showWhole(QLineEdit* field, double value);

// Puts a text into a field; a stored text longer than the field's usual
// width is shown whole rather than cut (the field then takes it).
void setFieldText(QLineEdit* field, const QString& text);

// A text field of the given length that selects its text on focus, and a
// list box with its entries.
QLineEdit* makeField(QWidget* parent, const char* name, int length);
// A field for a number: as wide as `length` characters, but it takes a
// few more (a decimal separator and decimals), so that a value such as
// "359.6" in a three-character field reaches the check whole instead of
// being cut to "359" and accepted.
QLineEdit* makeNumberField(QWidget* parent, const char* name, int length);
// How many characters a number field takes beyond its width.
constexpr int kNumberFieldSlack = 3;
QComboBox* makeCombo(QWidget* parent, const char* name, const QStringList& entries);

// Sets a cell, keeping it as it is when the new value writes the same text
// (so that an unchanged field leaves no change behind).
void assign(Cell& cell, const Cell& value);
// The cell of a number the user typed: whole numbers stay whole.
Cell numberCell(double value);
// The text typed in a field as it goes into a text cell (empty: empty cell).
Cell textCell(const QString& text);

// The object name of an end's control: the stem + "Debut" for the start
// end (0), + "Fin" for the far end (1).
QByteArray endControlName(const char* stem, int end);

// True when the text is empty or holds only blanks.
bool isBlank(const QString& text);

}  // namespace runwayui
}  // namespace brv
