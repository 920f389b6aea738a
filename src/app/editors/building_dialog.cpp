/*
 * Edits one building: its size in tenths of mm, floors, heading, altitude with its unit, a
 * five-character type code, a detail level and a comment. The constructor builds the widgets and
 * then runs load, which fills them from the building's rows. OK goes through confirm, which runs
 * check, then store, then accept. check tests the fields in a fixed order and rewrites each
 * passing field, so store only ever sees normalised text. readBuildingType and buildingTypeCode
 * convert between the stored code and the three type widgets, and the texture combo's index names
 * the picture file that is shown.
 */
#include "editors/building_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "model/rows.h"
#include "shell/main_window.h"
#include "text/numbers.h"
#include "kit/free_text.h"

namespace brv {

namespace row = rows::batiment;

// Example: "01011" gives straight walls, an inclined roof and texture 0*4 + 1*2 + 1 = 3. A short
// code such as "1" gives inclined walls and texture 0, because every missing position counts as 0.
BuildingType readBuildingType(const QString& code)
{
    BuildingType t;
    t.inclinedWalls = code.size() >= 1 && code.at(0) == QLatin1Char('1');
    t.inclinedRoof = code.size() >= 2 && code.at(1) == QLatin1Char('1');
    // Each of the three texture digits counts by its numeric value, so a
    // damaged code can give a number outside 0..7.
    auto digit = [&code](int i) {
        // A position past the end of the code gives 0 without reading it. Otherwise the single
        // character is converted through num::val and truncated to int.
        return i < code.size() ? static_cast<int>(num::val(QString(code.at(i)).toStdString())) : 0;
    };
    const int n = digit(2) * 4 + digit(3) * 2 + digit(4);
    // Example: the digits "2", "0", "0" give 8, which is out of range, so the texture falls back
    // to 0 instead of indexing past the eight combo entries.
    t.texture = n >= 0 && n <= 7 ? n : 0;
    return t;
}

// Writes the two flags and then the texture as three binary digits, high bit first. Inclined roof
// with texture 6 gives "01110". Only the low three bits of the texture are written, so 9 comes out
// as "001". For textures 0..7 readBuildingType gives the same type back.
QString buildingTypeCode(const BuildingType& type)
{
    QString code;
    code += type.inclinedWalls ? QLatin1Char('1') : QLatin1Char('0');
    code += type.inclinedRoof ? QLatin1Char('1') : QLatin1Char('0');
    code += (type.texture & 4) ? QLatin1Char('1') : QLatin1Char('0');
    code += (type.texture & 2) ? QLatin1Char('1') : QLatin1Char('0');
    code += (type.texture & 1) ? QLatin1Char('1') : QLatin1Char('0');
    return code;
}

namespace {

// A field about `chars` characters wide.
void fieldWidth(QLineEdit* field, int chars)
{
    // The width is the current font's advance of chars + 1 zeros plus 12 pixels, which leaves one
    // digit of slack. A 4-character field is as wide as "00000".
    const int w = field->fontMetrics().horizontalAdvance(QString(chars + 1, QLatin1Char('0')));
    field->setFixedWidth(w + 12);
}

}  // namespace

// Setting n_ before buildControls and load matters: load reads building n_, and it must run after
// buildControls because it writes into the widgets built there.
frmBat::frmBat(Form1& window, int n, QWidget* parent)
    : DesignerDialog(window.language(), window.prompter(), &window.help(), kHelpTopic, parent), window_(window), n_(n)
{
    setObjectName(QStringLiteral("frmBat"));
    setWindowTitle(text("Building ", "Bâtiment ") + QString::fromStdString(num::strDouble(n)));
    buildControls();
    load();
}

void frmBat::buildControls()
{
    // Every such field selects its text on focus. Only a user edit makes OK the default button:
    // textEdited is not emitted by setText, so load does not trigger it.
    auto line = [this](const char* name, int chars) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        fieldWidth(e, chars);
        selectOnFocus(e);
        connect(e, &QLineEdit::textEdited, this, &frmBat::makeOkDefault);
        return e;
    };

    // Size and heading.
    auto* size = new QGroupBox(text("Size and heading", "Dimensions et position"), this);
    size->setObjectName(QStringLiteral("FrameDimensions"));
    TextLongueur = line("TextLongueur", 4);
    TextLargeur = line("TextLargeur", 4);
    TextHauteur = line("TextHauteur", 2);
    TextOrientation = line("TextOrientation", 3);
    TextAltitude = line("TextAltitude", 4);
    ComboAltitude = makeUnitList(language(), size);
    ComboAltitude->setObjectName(QStringLiteral("ComboAltitude"));
    ComboAltitude->setAccessibleName(text("Altitude unit", "Unité d'altitude"));
    auto* g = new QGridLayout(size);
    int r = 0;
    // Each call puts the caption in column 0, the field in column 1 and an optional unit widget in
    // column 2, then moves r to the next row.
    auto addRow = [&](QLineEdit* field, const QString& caption, QWidget* after) {
        g->addWidget(captionFor(field, caption, size), r, 0);
        g->addWidget(field, r, 1);
        if (after != nullptr) {
            g->addWidget(after, r, 2);
        }
        ++r;
    };
    addRow(TextLongueur, text("Length :", "Longueur :"), nullptr);
    addRow(TextLargeur, text("Width :", "Largeur :"), nullptr);
    addRow(TextHauteur, text("Height :", "Hauteur :"), new QLabel(text("floors", "étages"), size));
    addRow(TextOrientation, text("Heading :", "Orientation :"), new QLabel(QStringLiteral("deg."), size));
    addRow(TextAltitude, QStringLiteral("Altitude (AGL) :"), ComboAltitude);
    // The empty stretching column 3 keeps the first three columns at their natural width when the
    // dialog grows.
    g->setColumnStretch(3, 1);

    // Aspect.
    auto* aspect = new QGroupBox(QStringLiteral("Aspect"), this);
    aspect->setObjectName(QStringLiteral("FrameAspect"));
    ComboTexture = new QComboBox(aspect);
    ComboTexture->setObjectName(QStringLiteral("ComboTexture"));
    // Eight entries, "00" to "07", so the combo index equals the texture number used by the type
    // code and by the bat<n>.bmp picture.
    for (int i = 0; i <= 7; ++i) {
        ComboTexture->addItem(QStringLiteral("0%1").arg(i));
    }
    CheckMurIncl = new QCheckBox(text("Inclined walls", "Murs inclinés"), aspect);
    CheckMurIncl->setObjectName(QStringLiteral("CheckMurIncl"));
    CheckToitIncl = new QCheckBox(text("Inclined roof", "Toît incliné"), aspect);
    CheckToitIncl->setObjectName(QStringLiteral("CheckToitIncl"));
    PictureBat = new PictureBox(aspect);
    PictureBat->setObjectName(QStringLiteral("PictureBat"));
    PictureBat->setFixedSize(160, 120);
    // The picture follows every index change, whether it comes from the user or from load's
    // setCurrentIndex.
    connect(ComboTexture, &QComboBox::currentIndexChanged, this, [this] { showTexturePicture(); });
    auto* a = new QGridLayout(aspect);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(captionFor(ComboTexture, QStringLiteral("Type :"), aspect));
    typeRow->addWidget(ComboTexture);
    typeRow->addStretch(1);
    a->addLayout(typeRow, 0, 0);
    a->addWidget(CheckMurIncl, 1, 0);
    a->addWidget(CheckToitIncl, 2, 0);
    a->setRowStretch(3, 1);
    // The picture spans all four rows of the aspect grid, to the right of the combo and the two
    // check boxes.
    a->addWidget(PictureBat, 0, 1, 4, 1);

    Detail = new DetailOptions(language(), this);

    auto* comment = new QGroupBox(text("Comment", "Description"), this);
    comment->setObjectName(QStringLiteral("FrameComment"));
    TextComment = new QLineEdit(comment);
    TextComment->setObjectName(QStringLiteral("TextComment"));
    TextComment->setMaxLength(80);
    TextComment->setAccessibleName(text("Comment", "Description"));
    TextComment->setMinimumWidth(TextComment->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('x'))));
    selectOnFocus(TextComment);
    connect(TextComment, &QLineEdit::textEdited, this, &frmBat::makeOkDefault);
    auto* c = new QVBoxLayout(comment);
    c->addWidget(TextComment);
    c->addStretch(1);

    // OK runs confirm instead of accepting at once, so the dialog stays open while any check
    // fails.
    const ButtonRow buttons = makeButtonRow(ButtonRowOptions().withAccessKeys().withoutAutoDefault());
    OKButton = buttons.ok;
    CancelButton = buttons.cancel;
    HelpButton = buttons.help;
    connect(OKButton, &QPushButton::clicked, this, [this] { confirm(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(size, 0, 0);
    grid->addWidget(aspect, 0, 1);
    grid->addWidget(Detail, 1, 0);
    grid->addWidget(comment, 1, 1);
    grid->addLayout(buttons.layout, 2, 0, 1, 2);
    setLayout(grid);
}

// The building must exist as object n_ of kind Batiment. The unit combo is placed from the
// altitude's unit cell through unitPosition.
void frmBat::load()
{
    const Object& o = window_.scenery().object(Kind::Batiment, n_);
    TextLongueur->setText(cellText(o.value(row::Longueur)));
    TextLargeur->setText(cellText(o.value(row::Largeur)));
    TextHauteur->setText(cellText(o.value(row::Hauteur)));
    TextOrientation->setText(cellText(o.value(row::Orientation)));
    TextAltitude->setText(cellText(o.value(row::Altitude)));
    ComboAltitude->setCurrentIndex(unitPosition(o.distance(row::Altitude).unit));
    const BuildingType type = readBuildingType(cellString(o.value(row::Type)));
    CheckMurIncl->setChecked(type.inclinedWalls);
    CheckToitIncl->setChecked(type.inclinedRoof);
    ComboTexture->setCurrentIndex(type.texture);
    // This call is needed: currentIndexChanged is only emitted when the index actually changes, so
    // a texture equal to the combo's current index would otherwise show no picture.
    showTexturePicture();
    Detail->load(o.value(row::Detail));
    TextComment->setText(cellString(o.value(row::Comment)));
}

void frmBat::showTexturePicture()
{
    // max guards the -1 index of a combo with no current item, so the file asked for is bat0.bmp
    // at worst.
    const int n = std::max(0, ComboTexture->currentIndex());
    PictureBat->showFile(pictureFile(window_.programFolder(), QStringLiteral("bat%1.bmp").arg(n)));
}

void frmBat::makeOkDefault()
{
    OKButton->setDefault(true);
}

// An unreadable value, or one outside [low, high], goes to fail. A passing value is written back
// as its whole text. For a length range of 1..9999, "1.5" passes and becomes its whole part, while
// "0.5" is refused.
bool frmBat::checkRange(QLineEdit* field, double low, double high, const char* en, const char* fr)
{
    const std::optional<double> v = readUserNumber(field, field->text());
    if (!v || *v < low || *v > high) {
        return fail(field, en, fr);
    }
    field->setText(wholeText(*v));
    return true;
}

bool frmBat::check()
{
    // Names and comments first: the project file must give them back as typed.
    if (!checkFreeTexts(*this, {TextComment})) {
        return false;
    }
    // Both bounds are inclusive: 9999 passes and 10000 is refused. The same holds for width,
    // floors and heading below.
    if (!checkRange(TextLongueur, 1, 9999, "Length must be numeric, greater than zero and less than 1000 tenths of mm.",
                    "La longueur doit être numérique et comprise entre 1 et 1000 dixièmes de mm.")) {
        return false;
    }
    if (!checkRange(TextLargeur, 1, 9999, "Width must be numeric, greater than zero and less than 1000 tenths of mm.",
                    "La largeur doit être numérique et comprise entre 1 et 1000 dixièmes de mm.")) {
        return false;
    }
    if (!checkRange(TextHauteur, 1, 99, "Height must be numeric, greater than zero and less than 99 floors.",
                    "La hauteur doit être numérique et comprise entre 1 et 99 étages.")) {
        return false;
    }
    if (!checkRange(TextOrientation, 0, 359,
                    "Heading must be numeric, greater or equal than zero and less than 360 degrees.",
                    "L'orientation doit être numérique et comprise entre 0 et 359 degrès.")) {
        return false;
    }
    // Altitude is never refused. Its text is only replaced by the whole text of whatever
    // numericValue reads from it.
    TextAltitude->setText(wholeText(numericValue(TextAltitude->text(), language())));
    return true;
}

// Assumes check has passed, as in confirm. The type code is rebuilt from the two check boxes and
// the texture combo, and the altitude unit is taken from the combo's position.
void frmBat::store()
{
    Object& o = window_.scenery().object(Kind::Batiment, n_);
    storeField(o.value(row::Longueur), TextLongueur->text(), language());
    storeField(o.value(row::Largeur), TextLargeur->text(), language());
    storeField(o.value(row::Hauteur), TextHauteur->text(), language());
    BuildingType type;
    type.inclinedWalls = CheckMurIncl->isChecked();
    type.inclinedRoof = CheckToitIncl->isChecked();
    type.texture = std::max(0, ComboTexture->currentIndex());
    storeText(o.value(row::Type), buildingTypeCode(type));
    storeField(o.value(row::Orientation), TextOrientation->text(), language());
    storeField(o.value(row::Altitude), TextAltitude->text(), language());
    storeText(o.distance(row::Altitude).unit, QString::fromLatin1(unitOfPosition(ComboAltitude->currentIndex())));
    // When the detail options give no keyword, the detail row keeps its previous value.
    if (const std::optional<std::string> kw = Detail->keyword()) {
        storeText(o.value(row::Detail), QString::fromStdString(*kw));
    }
    storeText(o.value(row::Comment), TextComment->text());
}

// Returns false and leaves the dialog open on the first failed check. Nothing is written to the
// rows until every check has passed.
bool frmBat::confirm()
{
    if (!check()) {
        return false;
    }
    store();
    accept();
    return true;
}

}  // namespace brv
