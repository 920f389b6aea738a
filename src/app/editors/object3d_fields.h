#pragma once
// The pieces that the building and 3D object dialogs share: the unit lists,
// the five detail options, the type picture, the parameter fields that are
// either colour boxes or free text, and the small conversions between the
// model's cells and the texts of the fields.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <array>
#include <optional>
#include <string>

#include "model/cell.h"
#include "text/language.h"

class QComboBox;
class QRadioButton;

namespace brv {

class HelpService;

// ---- numbers and cells ----

// The numeric value of a field: the number it holds (read as
// readUserNumber reads it in the language given), else the number its text
// begins with, else 0.
double numericValue(const QString& text, Language language);
// The whole part of a value (toward minus infinity) as a field text.
QString wholeText(double value);
// A cell as a field shows it: a number with the system's separator, a text
// as it is, nothing for an empty cell.
QString cellText(const Cell& cell);
// A cell as UTF-8 text for a QString.
QString cellString(const Cell& cell);

// Writes a value into a cell without changing a cell that already holds it,
// so that an OK that changes nothing leaves nothing to undo.
void storeNumber(Cell& cell, double value);
void storeText(Cell& cell, const QString& text);
// A field's number, or an empty cell when the field is empty.
void storeField(Cell& cell, const QString& text, Language language);

// ---- unit lists ----

// "Meters", "Feet", "Kilometers", "Nautical miles" (French names in French).
QComboBox* makeUnitList(Language language, QWidget* parent);
// The list position of a stored unit: "FT" 1, "KM" 2, "NM" 3 (any case),
// anything else 0 (metres).
int unitPosition(const Cell& unit);
// The unit text of a list position: "M", "FT", "KM" or "NM".
const char* unitOfPosition(int position);

// ---- detail options ----

// The frame "Detail level" with its five options OptionDetail(0..4).
class DetailOptions : public QGroupBox {
    Q_OBJECT
public:
    DetailOptions(Language language, QWidget* parent);
    // Chooses the option whose keyword equals the text (any case); none when
    // nothing matches.
    void load(const Cell& detail);
    // The keyword of the chosen option; nothing when none is chosen.
    std::optional<std::string> keyword() const;
    QRadioButton* option(int i) const { return options_[static_cast<std::size_t>(i)]; }

private:
    std::array<QRadioButton*, 5> options_{};
};

// The density keywords of the five options, in order.
const std::array<const char*, 5>& detailKeywords();

// ---- pictures ----

// The file of the program's resource folder that shows `name` (such as
// "bat3.bmp"): the name itself, or a file whose name differs only in case;
// when there is none, the no-picture file "no_pic.bmp".
QString pictureFile(const QString& programFolder, const QString& name);

// A picture stretched over the whole control, as the dialogs show the
// pictures of their types.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    // Shows the picture file (nothing when it cannot be read).
    void showFile(const QString& path);
    void clearPicture();
    // The file shown; empty when none.
    QString file() const { return file_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString file_;
    QPixmap pixmap_;
};

// ---- parameter fields ----

// The two hexadecimal digits a colour field shows for a stored code: a
// one-character code gets a "0" in front, an empty code is "00", a code
// above 254 (or no hexadecimal number) shows "00".
QString shownColourCode(const QString& code);
// Black text on the boxes of the light colours 03, 04, 06, 09, 10, 14, 15
// and 16, white text on every other.
bool colourBoxTextBlack(int code);

// A parameter field of the 3D object dialog: hidden, a colour box (narrow,
// locked, skipped by the Tab key, a click opens the colour chooser) or a
// wide white text field.
class ParameterField : public QLineEdit {
    Q_OBJECT
public:
    enum class Mode { Hidden, Colour, Text };
    explicit ParameterField(QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // Shows the stored code as a colour box.
    void showColour(const QString& code);
    // A free text field with the text.
    void showText(const QString& text);
    // Hidden and empty.
    void hideField();

signals:
    // A click on the field in its colour mode.
    void colourClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Mode mode_ = Mode::Text;
};

}  // namespace brv
