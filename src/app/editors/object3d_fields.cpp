/*
 * Provides the controls and conversions shared by the building and 3D object dialogs. These cover
 * field texts to cells and back, unit lists, the five detail options, picture lookup and display,
 * and parameter fields that switch between colour box, text and hidden. The store helpers write a
 * Cell only when the value differs. unitPosition and unitOfPosition share one position order, and
 * DetailOptions and detailKeywords share another, so each pair must change together.
 */
#include "editors/object3d_fields.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "model/colours.h"
#include "kit/designer_dialog.h"
#include "kit/texts.h"
#include "text/numbers.h"

namespace brv {

// ---- numbers and cells ----

double numericValue(const QString& text, Language language)
{
    // readUserNumber is tried first; only text it rejects falls through to the leading-number
    // reading below.
    if (const std::optional<double> v = readUserNumber(text, language)) {
        return *v;
    }
    // A text that begins with a number gives that number ("12 m" is 12).
    QString t = text.trimmed();
    // Both the locale's decimal point and, in French, the comma become '.'; for example "3,5 m"
    // turns into "3.5 m" before num::val reads it.
    const QChar point = QLocale().decimalPoint().front();
    if (point != QLatin1Char('.')) {
        t.replace(point, QLatin1Char('.'));
    }
    if (language == Language::French) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return num::val(t.toStdString());
}

QString wholeText(double value)
{
    return QString::fromStdString(num::plainWhole(static_cast<std::int64_t>(num::wholePart(value))));
}

QString cellString(const Cell& cell)
{
    return QString::fromStdString(cell.toText());
}

QString cellText(const Cell& cell)
{
    if (cell.isNumber()) {
        return showUserNumber(cell.toNumber());
    }
    return cellString(cell);
}

void storeNumber(Cell& cell, double value)
{
    // An equal number already stored counts as unchanged, whether it is held as whole or real.
    if (cell.isNumber() && cell.toNumber() == value) {
        return;
    }
    // Integral values become whole cells while a double still holds them exactly (integers up to
    // 2^53, about 9.007e15), so 3.0 is stored as whole 3 and 3.25 stays real. NaN fails the floor
    // test and infinities fail the size test, so both stay real.
    if (value == std::floor(value) && std::fabs(value) < 9.0e15) {
        cell = Cell::whole(static_cast<std::int64_t>(value));
    } else {
        cell = Cell::real(value);
    }
}

void storeText(Cell& cell, const QString& text)
{
    const std::string s = text.toStdString();
    if (cell.isText() && cell.toText() == s) {
        return;
    }
    // An empty text over an empty cell changes nothing; over a non-empty cell it resets it to
    // Cell() rather than to an empty text cell.
    if (cell.isEmpty() && s.empty()) {
        return;
    }
    cell = s.empty() ? Cell() : Cell::text(s);
}

void storeField(Cell& cell, const QString& text, Language language)
{
    // A blank or all-space field clears the cell instead of storing 0; any other text stores
    // numericValue's result.
    if (text.trimmed().isEmpty()) {
        if (!cell.isEmpty()) {
            cell.clear();
        }
        return;
    }
    storeNumber(cell, numericValue(text, language));
}

// ---- unit lists ----

QComboBox* makeUnitList(Language language, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->addItem(pick(language, "Meters", "Mètres"));
    list->addItem(pick(language, "Feet", "Pieds"));
    list->addItem(pick(language, "Kilometers", "Kilomètres"));
    list->addItem(pick(language, "Nautical miles", "Miles nautiques"));
    return list;
}

int unitPosition(const Cell& unit)
{
    // Matching is trimmed and case-insensitive, so " ft " gives 1; empty or unknown units give 0,
    // which unitOfPosition maps back to "M".
    const QString u = cellString(unit).trimmed().toUpper();
    if (u == QLatin1String("FT")) {
        return 1;
    }
    if (u == QLatin1String("KM")) {
        return 2;
    }
    if (u == QLatin1String("NM")) {
        return 3;
    }
    return 0;
}

const char* unitOfPosition(int position)
{
    switch (position) {
    case 1:
        return "FT";
    case 2:
        return "KM";
    case 3:
        return "NM";
    default:
        // Any position outside 1..3, negative ones included, gives "M".
        return "M";
    }
}

// ---- detail options ----

const std::array<const char*, 5>& detailKeywords()
{
    static const std::array<const char*, 5> keywords = {"VERYSPARSE", "SPARSE", "NORMAL", "DENSE", "VERYDENSE"};
    return keywords;
}

DetailOptions::DetailOptions(Language language, QWidget* parent)
    : QGroupBox(pick(language, "Detail level", "Niveau de détail"), parent)
{
    setObjectName(QStringLiteral("FrameDetail"));
    static const std::array<std::pair<const char*, const char*>, 5> names = {{
        {"Very sparse", "Très clairsemé"},
        {"Sparse", "Clairsemé"},
        {"Normal", "Normal"},
        {"Dense", "Dense"},
        {"Very dense", "Très dense"},
    }};
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* option = new QRadioButton(pick(language, names[i].first, names[i].second), this);
        // Option i is named OptionDetail(i) and stands for detailKeywords()[i].
        option->setObjectName(QStringLiteral("OptionDetail(%1)").arg(i));
        layout->addWidget(option);
        options_[i] = option;
    }
}

void DetailOptions::load(const Cell& detail)
{
    const std::string kw = cellString(detail).trimmed().toUpper().toStdString();
    // Auto-exclusive buttons cannot all be unchecked while exclusive.
    for (QRadioButton* o : options_) {
        o->setAutoExclusive(false);
        o->setChecked(false);
    }
    // At most one keyword can equal kw, so at most one option ends up checked; a cell with no
    // known keyword leaves all five unchecked, and keyword() then returns nullopt.
    for (std::size_t i = 0; i < options_.size(); ++i) {
        if (kw == detailKeywords()[i]) {
            options_[i]->setChecked(true);
        }
    }
    // Exclusivity is restored after loading, so clicks again keep a single option checked.
    for (QRadioButton* o : options_) {
        o->setAutoExclusive(true);
    }
}

std::optional<std::string> DetailOptions::keyword() const
{
    for (std::size_t i = 0; i < options_.size(); ++i) {
        if (options_[i]->isChecked()) {
            return std::string(detailKeywords()[i]);
        }
    }
    return std::nullopt;
}

// ---- pictures ----

QString pictureFile(const QString& programFolder, const QString& name)
{
    const QDir resource(QDir(programFolder).filePath(QStringLiteral("resource")));
    // Only a bare file name is looked up; an empty name or one containing '/' or '\\' goes
    // straight to no_pic.bmp.
    if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))) {
        const QString exact = resource.filePath(name);
        if (QFileInfo(exact).isFile()) {
            return exact;
        }
        // The simulators' world knows no case in file names.
        for (const QString& entry : resource.entryList(QDir::Files)) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                return resource.filePath(entry);
            }
        }
    }
    // This path is returned whether or not no_pic.bmp itself exists.
    return resource.filePath(QStringLiteral("no_pic.bmp"));
}

PictureBox::PictureBox(QWidget* parent) : QLabel(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(128, 96);
}

void PictureBox::showFile(const QString& path)
{
    file_ = path;
    // The pixmap is cleared before loading and again on failure, so an unreadable file shows
    // nothing while file() still reports its path.
    pixmap_ = QPixmap();
    if (!pixmap_.load(path)) {
        pixmap_ = QPixmap();
    }
    update();
}

void PictureBox::clearPicture()
{
    file_.clear();
    pixmap_ = QPixmap();
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    // The base class paints the frame first; the picture is then scaled to contentsRect without
    // keeping its aspect ratio.
    QLabel::paintEvent(event);
    if (pixmap_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(contentsRect(), pixmap_);
}

// ---- parameter fields ----

QString shownColourCode(const QString& code)
{
    const QString t = code.trimmed();
    if (t.isEmpty()) {
        return QStringLiteral("00");
    }
    bool ok = false;
    // The code is read as hexadecimal: "FE" is 254 and kept, "ff" is 255 and shown as "00", and
    // "a" becomes "0A".
    const int value = t.toInt(&ok, 16);
    if (!ok || value < 0 || value > 254) {
        return QStringLiteral("00");
    }
    return t.size() == 1 ? QStringLiteral("0") + t.toUpper() : t.toUpper();
}

bool colourBoxTextBlack(int code)
{
    switch (code) {
    case 0x03:
    case 0x04:
    case 0x06:
    case 0x09:
    case 0x10:
    case 0x14:
    case 0x15:
    case 0x16:
        return true;
    default:
        return false;
    }
}

ParameterField::ParameterField(QWidget* parent) : QLineEdit(parent)
{
    // A new field starts in text mode, empty and editable.
    selectOnFocus(this);
    showText(QString());
}

void ParameterField::showColour(const QString& code)
{
    mode_ = Mode::Colour;
    const QString shown = shownColourCode(code);
    // The colour comes from the shown code, not the stored one, so an invalid code paints as
    // colour 00.
    const int value = shown.toInt(nullptr, 16);
    const Rgb rgb = ScreenColour(value);
    // Read-only with no focus, the box cannot be typed into or reached with Tab; mousePressEvent
    // turns clicks into colourClicked.
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignCenter);
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00")) + 16);
    setStyleSheet(QStringLiteral("QLineEdit { background: rgb(%1, %2, %3); color: %4; }")
                      .arg(rgb.r)
                      .arg(rgb.g)
                      .arg(rgb.b)
                      .arg(colourBoxTextBlack(value) ? QStringLiteral("black") : QStringLiteral("white")));
    setCursor(Qt::PointingHandCursor);
    setText(shown);
    show();
}

void ParameterField::showText(const QString& text)
{
    mode_ = Mode::Text;
    setReadOnly(false);
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // showText undoes each setting showColour made, so a field can switch between the two modes
    // repeatedly.
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
    unsetCursor();
    setText(text);
    show();
}

void ParameterField::hideField()
{
    mode_ = Mode::Hidden;
    setText(QString());
    hide();
}

void ParameterField::mousePressEvent(QMouseEvent* event)
{
    // Only a left click in colour mode is consumed; every other click keeps the normal QLineEdit
    // behaviour.
    if (mode_ == Mode::Colour && event->button() == Qt::LeftButton) {
        event->accept();
        emit colourClicked();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

}  // namespace brv
