/*
 * Widgets and helpers shared by the polygon and road dialogs: a button that shows and picks a
 * two-digit colour code, unit lists whose positions map to unit codes, a five-option density
 * group, conversions between model cells and field text, and the range and layer checks. Values go
 * from cells into fields through showDistance and fieldText. checkRange and checkLayer validate
 * them and report through the dialog's fail. Values go back through numberCell, textCell and put.
 * put overwrites a cell only when its text differs, so a dialog confirmed without changes leaves
 * the model as it was.
 */
#include "editors/polygon_fields.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <cmath>

#include "model/colours.h"
#include "kit/designer_dialog.h"
#include "kit/texts.h"
#include "text/numbers.h"
#include "units/units.h"

namespace brv::polyroad {

// ---- colour box ----

ColourField::ColourField(QWidget* parent) : QAbstractButton(parent)
{
    // Strong focus lets Tab reach the box, and the button then clicks on Space, which reaches
    // choose through the connection below.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &ColourField::choose);
}

// Codes longer than one character are only trimmed and upper-cased: " 7 " gives "07", "abc" gives
// "ABC".
QString ColourField::normalisedCode(const QString& code)
{
    QString c = code.trimmed().toUpper();
    if (c.size() == 1) {
        c.prepend(QLatin1Char('0'));
    }
    return c;
}

void ColourField::setCode(const QString& code)
{
    const QString c = normalisedCode(code);
    // The normalised text is compared, so setting "a" over "0A" neither repaints nor emits
    // codeChanged.
    if (c == code_) {
        return;
    }
    code_ = c;
    setText(code_);
    update();
    emit codeChanged(code_);
}

void ColourField::setCode(const Cell& cell, const char* fallback)
{
    // An empty cell text takes the fallback, which then goes through the same normalisation as any
    // code.
    const std::string t = cell.toText();
    setCode(QString::fromStdString(t.empty() ? std::string(fallback) : t));
}

void ColourField::choose()
{
    if (!isEnabled() || !chooser_) {
        return;
    }
    // An empty box opens the chooser at "00"; whatever comes back is shown, so cancelling on an
    // empty box still leaves it showing "00".
    const QString preset = code_.isEmpty() ? QStringLiteral("00") : code_;
    setCode(chooser_(this, preset));
}

QSize ColourField::sizeHint() const
{
    const QFontMetrics fm(font());
    // Room for two wide letters, plus 14 pixels across and 8 down for the frame and the focus
    // rectangle.
    return {fm.horizontalAdvance(QStringLiteral("MM")) + 14, fm.height() + 8};
}

void ColourField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Shrinking by one pixel on the right and bottom keeps the outline that drawRect draws inside
    // the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    QColor fill = Qt::white;
    QColor ink = Qt::black;
    if (!code_.isEmpty()) {
        const Rgb rgb = ScreenColour(code_.toStdString());
        fill = QColor(rgb.r, rgb.g, rgb.b);
        bool ok = false;
        // The code is read as hexadecimal to choose the digit colour; a code that does not parse
        // gets white digits.
        const int value = code_.toInt(&ok, 16);
        ink = ok && colourTextIsBlack(value) ? Qt::black : Qt::white;
    }
    p.fillRect(r, fill);
    // The outline takes the palette's mid colour from the disabled group when the box is disabled,
    // so an empty disabled box still shows its edge.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Mid));
    p.drawRect(r);
    if (!code_.isEmpty()) {
        p.setPen(ink);
        p.drawText(r, Qt::AlignCenter, code_);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        // The focus frame sits 2 pixels inside the outline, over the fill colour.
        o.rect = r.adjusted(2, 2, -2, -2);
        o.backgroundColor = fill;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

// ---- unit lists ----

namespace {

// Indexed by list position: both kinds of list start with Meters and Feet, so positions 0 and 1
// mean the same unit in either.
const char* const kUnitCodes[] = {"M", "FT", "KM", "NM"};

}  // namespace

QComboBox* makeUnitList(QWidget* parent, Language language, UnitSet units, const QString& objectName)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(objectName);
    list->addItem(pick(language, "Meters", "Mètres"));
    list->addItem(pick(language, "Feet", "Pieds"));
    // Entry order must match kUnitCodes, since unitCode and unitIndex translate by position only.
    if (units == UnitSet::Four) {
        list->addItem(pick(language, "Kilometers", "Kilomètres"));
        list->addItem(pick(language, "Nautical miles", "Miles nautiques"));
    }
    return list;
}

std::string unitCode(const QComboBox* list)
{
    const int i = list->currentIndex();
    // Positions outside 0 to 3 give an empty code, including the -1 left by setCurrentIndex(-1).
    return i >= 0 && i < 4 ? std::string(kUnitCodes[i]) : std::string();
}

int unitIndex(const std::string& unit)
{
    // Blanks and case are ignored: " ft " gives 1.
    const QString u = QString::fromStdString(unit).trimmed().toUpper();
    for (int i = 0; i < 4; ++i) {
        if (u == QLatin1String(kUnitCodes[i])) {
            return i;
        }
    }
    return -1;
}

void showDistance(QLineEdit* field, QComboBox* units, ConstDistanceCells distance)
{
    const Cell& value = distance.value;
    const Cell& unit = distance.unit;
    const int i = unitIndex(unit.toText());
    // unitIndex gives 2 or 3 for KM or NM, which a two-entry list (count 2) cannot select; an
    // empty value skips this branch and is shown below as it is.
    if (i >= units->count() && !value.equals("")) {
        // Kilometres or nautical miles in a list of metres and feet.
        double perUnit = 1;
        // perUnit starts at 1 and unitFactor sets it for the stored unit; the product is shown
        // with the first entry, Meters, selected.
        unitFactor(unit.toText(), perUnit);
        field->setText(showUserNumber(value.toNumber() * perUnit));
        units->setCurrentIndex(0);
        return;
    }
    field->setText(fieldText(value));
    // An empty or unknown unit selects Meters and leaves the value as stored.
    units->setCurrentIndex(i >= 0 && i < units->count() ? i : 0);
}

QString fieldText(const Cell& cell)
{
    // Numbers and numeric texts both go through showUserNumber, so a stored "12.5" appears with
    // the user's decimal separator.
    if (cell.isNumber()) {
        return showUserNumber(cell.toNumber());
    }
    const std::string t = cell.toText();
    if (!t.empty() && num::isNumeric(t)) {
        return showUserNumber(num::val(t));
    }
    return QString::fromStdString(t);
}

Cell numberCell(double value)
{
    // Whole values below 9.0e15 in size become integer cells. That bound is under 2^53 (about
    // 9.007e15), where every whole double is exact, so the cast keeps the value. 20.0 gives a
    // whole 20, while 2.5, infinities and NaN stay real.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.0e15) {
        return Cell::whole(static_cast<std::int64_t>(value));
    }
    return Cell::real(value);
}

Cell textCell(const QLineEdit* field)
{
    const QString t = field->text();
    // An empty field gives a default Cell, not a cell holding an empty text.
    return t.isEmpty() ? Cell() : Cell(t.toStdString());
}

void put(Cell& cell, const Cell& value)
{
    // Cells are compared by text, so a stored "20" and a typed whole 20 count as equal and the
    // stored cell keeps its form.
    if (cell.toText() != value.toText()) {
        cell = value;
    }
}

// ---- density ----

namespace {

// Same order as options_, so a keyword's index is its radio button's index.
const char* const kDetailKeywords[] = {"VERYSPARSE", "SPARSE", "NORMAL", "DENSE", "VERYDENSE"};

}  // namespace

DetailOptions::DetailOptions(Language language, QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("FrameDetail"));
    setTitle(pick(language, "Density", "Densité"));
    const char* en[] = {"Very sparse", "Sparse", "Normal", "Dense", "Very dense"};
    const char* fr[] = {"Très clairsemé", "Clairsemé", "Normal", "Dense", "Très dense"};
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    for (int i = 0; i < 5; ++i) {
        options_[i] = new QRadioButton(pick(language, en[i], fr[i]), this);
        options_[i]->setObjectName(QStringLiteral("OptionDetail%1").arg(i));
        layout->addWidget(options_[i]);
    }
    // A fresh group starts on the first option, the same one setKeyword picks for an unknown
    // keyword.
    options_[0]->setChecked(true);
}

void DetailOptions::setKeyword(const std::string& keyword)
{
    const QString k = QString::fromStdString(keyword).trimmed().toUpper();
    // Unknown or empty keywords leave chosen at 0, VERYSPARSE.
    int chosen = 0;
    for (int i = 0; i < 5; ++i) {
        if (k == QLatin1String(kDetailKeywords[i])) {
            chosen = i;
        }
    }
    options_[chosen]->setChecked(true);
}

std::string DetailOptions::keyword() const
{
    // The five buttons share one parent and are exclusive, so at most one is checked; the fallback
    // covers none checked.
    for (int i = 0; i < 5; ++i) {
        if (options_[i]->isChecked()) {
            return kDetailKeywords[i];
        }
    }
    return kDetailKeywords[0];
}

// ---- checks ----

void setNumberLength(QLineEdit* field, int characters)
{
    // A field declared with 3 characters accepts 6.
    field->setMaxLength(characters + 3);
}

void setWholePart(QLineEdit* field)
{
    // A field without a number is left unchanged.
    if (const auto v = fieldNumber(field)) {
        field->setText(showUserNumber(num::wholePart(*v)));
    }
}

bool checkRange(DesignerDialog& dialog, QLineEdit* field, QComboBox* units)
{
    // An empty field becomes "0", which then fails the 100 m minimum, so the range can never be
    // left blank.
    if (field->text().trimmed().isEmpty()) {
        field->setText(QStringLiteral("0"));
    }
    const auto value = fieldNumber(field);
    // When the field holds no number the conversion is skipped, and the test below fails on
    // !value.
    const Cell metres = value ? ConverDistanceM(Cell(*value), Cell(unitCode(units))) : Cell("x");
    // The upper bound is exclusive: 50000 m fails and 49999 m passes.
    if (!value || !metres.isNumber() || metres.toNumber() < 100 || metres.toNumber() >= 50000) {
        return dialog.fail(field, "Range must be numeric, greater or equal than 100 meters and less than 50 km.",
                           "La portée visuelle doit être numérique et comprise entre 100 "
                           "mètres et 50 km.");
    }
    const std::string unit = unitCode(units);
    if (unit == "M" || unit == "FT") {
        setWholePart(field);
    }
    return true;
}

bool checkLayer(DesignerDialog& dialog, QLineEdit* field)
{
    const auto value = fieldNumber(field);
    // Only an exact 0 empties the field; the test below then sees an empty text and passes.
    if (value && *value == 0) {
        field->clear();
    }
    if (field->text().trimmed().isEmpty()) {
        field->clear();
        return true;
    }
    // Fractions fail as well: 2.5 lies between 1 and 80 but is not whole.
    if (!value || *value < 1 || *value > 80 || *value != std::floor(*value)) {
        return dialog.fail(field, "Layer level must be left blank, or set between 1 and 80.",
                           "Le niveau de couche doit être laissé à blanc ou compris entre 1 et 80.");
    }
    return true;
}

void prepareTextField(QLineEdit* field, QAbstractButton* ok)
{
    selectOnFocus(field);
    // Only a QPushButton can be made default; for any other button the field only gets the focus
    // selection.
    if (auto* button = qobject_cast<QPushButton*>(ok)) {
        // textEdited fires only when the user types, not on setText, so loading a dialog leaves
        // the default button alone.
        QObject::connect(field, &QLineEdit::textEdited, button, [button] { button->setDefault(true); });
    }
}

}  // namespace brv::polyroad
