/*
 * Edits one 3D object in one of three modes. Adjustable is a built-in shape from catalogue rows
 * below kShapeRows, sized by length, width and heights. Api is a catalogue macro from the rows
 * after those, sized by a scale. UserApi is a macro file named with a leading "@". load resolves
 * the object's type through the catalogue and calls chooseMode. chooseMode sets mode_ and row_,
 * switches which widgets are enabled or shown, fills them from the rows, and then goes through
 * chooseBuiltIn or chooseApi to set up heights, parameter captions and the picture. refreshSize
 * recomputes the real-size label whenever a size field changes. OK runs check, whose tests depend
 * on mode_, and then store, which also updates the footprint or re-reads a user macro's outline.
 */
#include "editors/object3d_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "catalogue/macro_file.h"
#include "catalogue/object_rows.h"
#include "model/rows.h"
#include "project/paths.h"
#include "kit/colour_chooser.h"
#include "shell/main_window.h"
#include "text/numbers.h"
#include "units/units.h"
#include "kit/free_text.h"

namespace brv {

namespace row = rows::poly3d;

namespace {

// The working name of a user macro before a file is chosen.
const char* const kNoUserFile = "@xxxxxxxx.xxx";

// The width is the font's advance of chars + 1 zeros plus 12 pixels.
void fieldWidth(QLineEdit* field, int chars)
{
    const int w = field->fontMetrics().horizontalAdvance(QString(chars + 1, QLatin1Char('0')));
    field->setFixedWidth(w + 12);
}

// A label text shown as it is (a "&" stays a "&").
QString literal(QString text)
{
    // QLabel treats a single "&" as a mnemonic marker, so "A&B" is doubled to "A&&B" and displays
    // as "A&B".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

long long floorOf(double v)
{
    return static_cast<long long>(num::wholePart(v));
}

bool isShortName(const QString& path)
{
    return !HasLongPathPart(path.toStdString());
}

}  // namespace

// Example: French, 12, 8, 5 gives "L=12m, l=8m, H=5m". Only the width letter depends on the
// language.
QString sizeLabelText(Language language, long long length, long long width, long long height)
{
    return QStringLiteral("L=%1m, %2=%3m, H=%4m")
        .arg(length)
        .arg(language == Language::French ? QStringLiteral("l") : QStringLiteral("W"))
        .arg(width)
        .arg(height);
}

// cat_ refers to the window's catalogue for the dialog's lifetime. Controls are built before load,
// because load and chooseMode fill them.
frmP3d::frmP3d(Form1& window, int n, QWidget* parent)
    : DesignerDialog(window.language(), window.prompter(), &window.help(), kHelpTopic, parent),
      window_(window),
      cat_(window.catalogue()),
      n_(n)
{
    setObjectName(QStringLiteral("frmP3d"));
    setWindowTitle(text("3D object ", "Objet 3D ") + QString::fromStdString(num::strDouble(n)));
    buildControls();
    load();
}

void frmP3d::buildControls()
{
    // A chars of 0 leaves the field's width to the layout. A user edit makes OK the default
    // button, while setText does not.
    auto line = [this](const char* name, int chars) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (chars > 0) {
            fieldWidth(e, chars);
        }
        selectOnFocus(e);
        connect(e, &QLineEdit::textEdited, this, &frmP3d::makeOkDefault);
        return e;
    };
    auto label = [this](const char* name, const QString& caption, QWidget* buddy) {
        auto* l = buddy != nullptr ? captionFor(buddy, caption, this) : new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    // The three modes with their lists and the file of a user macro.
    auto* types = new QGroupBox(this);
    types->setObjectName(QStringLiteral("FrameType"));
    OptionP3d1 = new QRadioButton(text("Adjustable :", "Réglable :"), types);
    OptionP3d1->setObjectName(QStringLiteral("OptionP3d1"));
    OptionP3d2 = new QRadioButton(text("API :", "API"), types);
    OptionP3d2->setObjectName(QStringLiteral("OptionP3d2"));
    OptionP3d3 = new QRadioButton(text("User API", "API util"), types);
    OptionP3d3->setObjectName(QStringLiteral("OptionP3d3"));
    auto* group = new QButtonGroup(this);
    group->addButton(OptionP3d1);
    group->addButton(OptionP3d2);
    group->addButton(OptionP3d3);
    // The mode follows the option's state, however it was chosen: mouse,
    // arrow keys or an accessibility action. chooseMode checks the option
    // itself after setting the mode, so its own signal changes nothing.
    const std::pair<QRadioButton*, Mode> modes[] = {
        {OptionP3d1, Mode::Adjustable}, {OptionP3d2, Mode::Api}, {OptionP3d3, Mode::UserApi}};
    for (const auto& [option, mode] : modes) {
        // The init-capture copies mode because structured bindings cannot be captured directly
        // before C++20. toggled also fires when an option is unchecked, hence the test on on.
        connect(option, &QRadioButton::toggled, this, [this, mode = mode](bool on) {
            if (on && mode_ != mode) {
                chooseMode(mode);
            }
        });
    }

    ComboP3d1Type = new QComboBox(types);
    ComboP3d1Type->setObjectName(QStringLiteral("ComboP3d1Type"));
    ComboP3d1Type->setAccessibleName(text("Adjustable :", "Réglable :"));
    ComboP3d2Type = new QComboBox(types);
    ComboP3d2Type->setObjectName(QStringLiteral("ComboP3d2Type"));
    ComboP3d2Type->setAccessibleName(text("API :", "API"));
    ComboP3d2Type->setMaxVisibleItems(20);
    // Shape rows go into the first combo and all later rows into the second, so position p of the
    // second combo is row kShapeRows + p. Without a catalogue both combos stay empty.
    if (cat_.built()) {
        for (int r = 0; r < Catalogue::kShapeRows; ++r) {
            ComboP3d1Type->addItem(QString::fromStdString(cat_.row(r).name(language())));
        }
        for (int r = Catalogue::kShapeRows; r < cat_.rowCount(); ++r) {
            ComboP3d2Type->addItem(QString::fromStdString(cat_.row(r).name(language())));
        }
    }
    // activated is emitted only for user choices, so the setCurrentIndex calls in chooseBuiltIn
    // and chooseApi do not re-enter them.
    connect(ComboP3d1Type, &QComboBox::activated, this, [this](int i) { chooseBuiltIn(i); });
    connect(ComboP3d2Type, &QComboBox::activated, this, [this](int i) { chooseApi(i); });

    TextFichier = new QLineEdit(types);
    TextFichier->setObjectName(QStringLiteral("TextFichier"));
    // Read-only: its text comes only from chooseMode, selectFile or the "@" that check adds.
    TextFichier->setReadOnly(true);
    TextFichier->setAccessibleName(text("User API", "API util"));
    CommandEdit = new QPushButton(text("&Edit", "&Editer"), types);
    CommandEdit->setObjectName(QStringLiteral("CommandEdit"));
    CommandEdit->setAutoDefault(false);
    CommandSelect = new QPushButton(text("&Select", "&Sélection"), types);
    CommandSelect->setObjectName(QStringLiteral("CommandSelect"));
    CommandSelect->setAutoDefault(false);
    connect(CommandEdit, &QPushButton::clicked, this, [this] { editFile(); });
    connect(CommandSelect, &QPushButton::clicked, this, [this] { selectFile(); });

    PictureP3d = new PictureBox(types);
    PictureP3d->setObjectName(QStringLiteral("PictureP3d"));
    PictureP3d->setFixedSize(160, 120);

    auto* t = new QGridLayout(types);
    t->addWidget(OptionP3d1, 0, 0);
    t->addWidget(ComboP3d1Type, 0, 1);
    t->addWidget(OptionP3d2, 1, 0);
    t->addWidget(ComboP3d2Type, 1, 1);
    t->addWidget(OptionP3d3, 2, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(TextFichier, 1);
    fileRow->addWidget(CommandEdit);
    fileRow->addWidget(CommandSelect);
    t->addLayout(fileRow, 3, 0, 1, 2);
    t->addWidget(PictureP3d, 0, 2, 4, 1);
    t->setColumnStretch(1, 1);
    TextFichier->setMinimumWidth(TextFichier->fontMetrics().horizontalAdvance(QString(34, QLatin1Char('x'))));

    // Parameters: the sizes of a shape, the scale of a macro, the four
    // parameter fields.
    auto* params = new QGroupBox(text("Parameters", "Paramètres"), this);
    params->setObjectName(QStringLiteral("FrameParametres"));
    TextLongueur = line("TextLongueur", 4);
    TextLargeur = line("TextLargeur", 4);
    TextHauteur1 = line("TextHauteur1", 4);
    TextHauteur2 = line("TextHauteur2", 4);
    TextTaille = line("TextTaille", 5);
    LabelLongueur = label("LabelLongueur", text("Length", "Longueur"), TextLongueur);
    LabelLargeur = label("LabelLargeur", text("Width", "Largeur"), TextLargeur);
    LabelHauteur1 = label("LabelHauteur1", text("Floor 1 height", "Hauteur étage 1"), TextHauteur1);
    LabelHauteur2 = label("LabelHauteur2", text("Total height", "Hauteur totale"), TextHauteur2);
    LabelMetre1 = label("LabelMetre1", QStringLiteral("m."), nullptr);
    LabelMetre2 = label("LabelMetre2", QStringLiteral("m."), nullptr);
    LabelTaille = label("LabelTaille", text("Scale :", "Echelle :"), TextTaille);
    LabelTailleReelle2 = label("LabelTailleReelle2", QString(), nullptr);
    LabelTailleReelle2->setMinimumWidth(LabelTailleReelle2->fontMetrics().horizontalAdvance(
        QStringLiteral("L=99999m, W=99999m, H=99999m")));
    // textChanged also fires on setText, so the size label follows what chooseMode loads as well
    // as what the user types.
    for (QLineEdit* e : {TextLongueur, TextLargeur, TextHauteur1, TextHauteur2, TextTaille}) {
        connect(e, &QLineEdit::textChanged, this, [this] { refreshSize(); });
    }
    auto* p = new QGridLayout(params);
    p->addWidget(LabelLongueur, 0, 0);
    p->addWidget(TextLongueur, 0, 1);
    p->addWidget(LabelLargeur, 0, 3);
    p->addWidget(TextLargeur, 0, 4);
    p->addWidget(LabelHauteur1, 1, 0);
    p->addWidget(TextHauteur1, 1, 1);
    p->addWidget(LabelMetre1, 1, 2);
    p->addWidget(LabelHauteur2, 1, 3);
    p->addWidget(TextHauteur2, 1, 4);
    p->addWidget(LabelMetre2, 1, 5);
    p->addWidget(LabelTaille, 2, 0);
    p->addWidget(TextTaille, 2, 1);
    p->addWidget(LabelTailleReelle2, 2, 3, 1, 3);
    // Four parameter fields, each showing either text or a colour. A colour click opens the
    // chooser for index k, and the row of fields starts at grid row 3.
    for (int k = 0; k < 4; ++k) {
        auto* field = new ParameterField(params);
        field->setObjectName(QStringLiteral("TextCouleur(%1)").arg(k));
        connect(field, &QLineEdit::textEdited, this, &frmP3d::makeOkDefault);
        connect(field, &QLineEdit::textChanged, this, [this] { refreshSize(); });
        connect(field, &ParameterField::colourClicked, this, [this, k] { chooseColour(k); });
        auto* caption = new QLabel(params);
        caption->setObjectName(QStringLiteral("LabelCouleur(%1)").arg(k));
        caption->setBuddy(field);
        TextCouleur[static_cast<std::size_t>(k)] = field;
        LabelCouleur[static_cast<std::size_t>(k)] = caption;
        p->addWidget(caption, 3 + k, 0, 1, 2);
        p->addWidget(field, 3 + k, 2, 1, 4, Qt::AlignLeft);
        field->setMinimumHeight(field->sizeHint().height());
    }
    p->setColumnStretch(5, 1);

    // Heading, range and altitude.
    TextOrientation = line("TextOrientation", 3);
    TextRange = line("TextRange", 4);
    TextAltitude = line("TextAltitude", 4);
    ComboRange = makeUnitList(language(), this);
    ComboRange->setObjectName(QStringLiteral("ComboRange"));
    ComboRange->setAccessibleName(text("Visual range unit", "Unité de portée visuelle"));
    ComboAltitude = makeUnitList(language(), this);
    ComboAltitude->setObjectName(QStringLiteral("ComboAltitude"));
    ComboAltitude->setAccessibleName(text("Altitude unit", "Unité d'altitude"));
    auto* place = new QGridLayout;
    place->addWidget(captionFor(TextOrientation, text("Heading :", "Orientation :"), this), 0, 0);
    auto* heading = new QHBoxLayout;
    heading->addWidget(TextOrientation);
    heading->addWidget(new QLabel(QStringLiteral("deg."), this));
    heading->addStretch(1);
    place->addLayout(heading, 0, 1, 1, 2);
    place->addWidget(captionFor(TextRange, text("Visual range :", "Portée visuelle :"), this), 1, 0);
    place->addWidget(TextRange, 1, 1);
    place->addWidget(ComboRange, 1, 2);
    place->addWidget(captionFor(TextAltitude, QStringLiteral("Altitude (AGL) :"), this), 2, 0);
    place->addWidget(TextAltitude, 2, 1);
    place->addWidget(ComboAltitude, 2, 2);
    place->setColumnStretch(3, 1);

    Detail = new DetailOptions(language(), this);
    auto* comment = new QGroupBox(text("Comment", "Description"), this);
    comment->setObjectName(QStringLiteral("FrameComment"));
    TextComment = new QLineEdit(comment);
    TextComment->setObjectName(QStringLiteral("TextComment"));
    TextComment->setMaxLength(80);
    TextComment->setAccessibleName(text("Comment", "Description"));
    selectOnFocus(TextComment);
    connect(TextComment, &QLineEdit::textEdited, this, &frmP3d::makeOkDefault);
    auto* c = new QVBoxLayout(comment);
    c->addWidget(TextComment);
    c->addStretch(1);

    const ButtonRow buttons = makeButtonRow(ButtonRowOptions().withAccessKeys().withoutAutoDefault());
    OKButton = buttons.ok;
    CancelButton = buttons.cancel;
    HelpButton = buttons.help;
    connect(OKButton, &QPushButton::clicked, this, [this] { confirm(); });

    auto* lower = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(place);
    left->addWidget(comment);
    lower->addLayout(left, 1);
    lower->addWidget(Detail);

    auto* all = new QVBoxLayout(this);
    all->addWidget(types);
    all->addWidget(params);
    all->addLayout(lower);
    all->addLayout(buttons.layout);
    setLayout(all);

    // With these options disabled, chooseMode also forces UserApi whatever mode it is asked for.
    if (!cat_.built()) {
        // Without a catalogue only a macro file of the user's can be named.
        OptionP3d1->setEnabled(false);
        OptionP3d2->setEnabled(false);
    }
}

void frmP3d::load()
{
    Scenery& s = window_.scenery();
    // Without a catalogue the object always opens as a user macro and row_ keeps its previous
    // value.
    ObjectKind kind = ObjectKind::UserMacro;
    if (cat_.built()) {
        ObjectType t = ResolveObjectType(cat_, s, n_, language());
        if (!t.warning.empty()) {
            prompter().message(MsgIcon::Warning, QString::fromStdString(t.warning));
        }
        kind = t.kind;
        // A user macro has no catalogue row, so row_ is set to 0 and the Api branch of chooseMode
        // then moves it to a macro row.
        row_ = t.kind == ObjectKind::UserMacro ? 0 : t.row;
    }
    const Object& o = s.object(Kind::Poly3d, n_);
    // Kept so store can tell whether a user macro now names another file.
    typeAtOpening_ = cellString(o.cell(row::Type, cols::objectType::Name));
    // Any kind other than a shape or a catalogue macro opens in UserApi mode.
    switch (kind) {
    case ObjectKind::Shape:
        chooseMode(Mode::Adjustable);
        break;
    case ObjectKind::CatalogueMacro:
        chooseMode(Mode::Api);
        break;
    default:
        chooseMode(Mode::UserApi);
        break;
    }
    TextOrientation->setText(cellText(o.value(row::Orientation)));
    TextRange->setText(cellText(o.value(row::Range)));
    ComboRange->setCurrentIndex(unitPosition(o.distance(row::Range).unit));
    TextAltitude->setText(cellText(o.value(row::Altitude)));
    ComboAltitude->setCurrentIndex(unitPosition(o.distance(row::Altitude).unit));
    Detail->load(o.value(row::Detail));
    TextComment->setText(cellString(o.value(row::Comment)));
}

const CatalogueRow* frmP3d::catalogueRow() const
{
    if (!cat_.built() || row_ < 0 || row_ >= cat_.rowCount()) {
        return nullptr;
    }
    return &cat_.row(row_);
}

bool frmP3d::singleHeightShape() const
{
    const CatalogueRow* r = catalogueRow();
    return r != nullptr && r->kind == 1 && (r->key == "HANGAR1" || r->key == "HANGAR3");
}

void frmP3d::setSizeFieldsEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{LabelLongueur, TextLongueur, LabelLargeur, TextLargeur,
                                                       LabelHauteur1, TextHauteur1, LabelMetre1, LabelHauteur2,
                                                       TextHauteur2, LabelMetre2}) {
        w->setEnabled(on);
    }
}

void frmP3d::chooseMode(Mode mode)
{
    const Object& o = window_.scenery().object(Kind::Poly3d, n_);
    if (!cat_.built()) {
        mode = Mode::UserApi;
    }
    mode_ = mode;
    // A stored size factor of 0 marks a built-in shape; as a macro's scale
    // the field starts at 1.
    auto storedScale = [&o] {
        const Cell& c = o.value(row::Taille);
        // Example: a stored size factor of 0 or "" shows 1, while a stored 2.5 shows as it stands.
        return c.equals("") || c.equalsNumber(0) ? QStringLiteral("1") : cellText(c);
    };
    switch (mode) {
    case Mode::Adjustable: {
        OptionP3d1->setChecked(true);
        // A row outside the shape range moves to HANGAR1. If findKey returns a negative, max gives
        // row 0.
        if (row_ < 0 || row_ >= Catalogue::kShapeRows) {
            row_ = std::max(0, cat_.findKey("HANGAR1"));
        }
        CommandEdit->setEnabled(false);
        CommandSelect->setEnabled(false);
        ComboP3d1Type->setEnabled(true);
        ComboP3d2Type->setEnabled(false);
        ComboP3d2Type->setCurrentIndex(-1);
        TextFichier->clear();
        setSizeFieldsEnabled(true);
        TextLongueur->setText(cellText(o.value(row::Longueur)));
        TextLargeur->setText(cellText(o.value(row::Largeur)));
        // The first height always comes from the rows. The second height, or its hiding, is
        // decided by setupHeights inside chooseBuiltIn.
        TextHauteur1->setText(cellText(o.distance(row::Hauteur, cols::heights::First).value));
        LabelTaille->hide();
        TextTaille->hide();
        TextTaille->clear();
        LabelTailleReelle2->show();
        LabelTailleReelle2->clear();
        chooseBuiltIn(row_);
        break;
    }
    case Mode::Api: {
        OptionP3d2->setChecked(true);
        // A row below the macro range moves to &HANGAR1. If that key is not found (or is below
        // kShapeRows), the first macro row kShapeRows is used.
        if (row_ < Catalogue::kShapeRows) {
            row_ = cat_.findKey("&HANGAR1");
            if (row_ < Catalogue::kShapeRows) {
                row_ = Catalogue::kShapeRows;
            }
        }
        CommandEdit->setEnabled(false);
        CommandSelect->setEnabled(false);
        ComboP3d1Type->setEnabled(false);
        ComboP3d1Type->setCurrentIndex(-1);
        ComboP3d2Type->setEnabled(true);
        TextFichier->clear();
        for (QLineEdit* e : {TextLongueur, TextLargeur, TextHauteur1, TextHauteur2}) {
            e->clear();
        }
        setSizeFieldsEnabled(false);
        LabelHauteur1->setText(text("Floor 1 height", "Hauteur étage 1"));
        LabelHauteur2->setText(text("Total height", "Hauteur totale"));
        TextHauteur2->show();
        LabelMetre2->show();
        LabelTaille->show();
        LabelTailleReelle2->show();
        TextTaille->show();
        TextTaille->setText(storedScale());
        // Converts the row back to its position in the second combo.
        chooseApi(row_ - Catalogue::kShapeRows);
        break;
    }
    case Mode::UserApi: {
        OptionP3d3->setChecked(true);
        const QString stored = cellString(o.cell(row::Type, cols::objectType::Name));
        // A stored type without "@" is not a file name, so the placeholder is shown instead.
        // mid(1) strips the "@" before the path is resolved.
        const QString name = stored.startsWith(QLatin1Char('@')) ? stored : QString::fromLatin1(kNoUserFile);
        CommandEdit->setEnabled(true);
        CommandSelect->setEnabled(true);
        ComboP3d1Type->setEnabled(false);
        ComboP3d1Type->setCurrentIndex(-1);
        ComboP3d2Type->setEnabled(false);
        ComboP3d2Type->setCurrentIndex(-1);
        for (QLineEdit* e : {TextLongueur, TextLargeur, TextHauteur1, TextHauteur2}) {
            e->clear();
        }
        setSizeFieldsEnabled(false);
        LabelHauteur1->setText(text("Floor 1 height", "Hauteur étage 1"));
        LabelHauteur2->setText(text("Total height", "Hauteur totale"));
        TextHauteur2->show();
        LabelMetre2->show();
        LabelTaille->show();
        TextTaille->show();
        TextTaille->setText(storedScale());
        LabelTailleReelle2->hide();
        LabelTailleReelle2->clear();
        TextFichier->setText(resolvedUserPath(name.mid(1)));
        // With mode_ already UserApi, setupParameters gives the generic "Parameter k" captions
        // with plain text fields.
        setupParameters();
        // A user macro's picture comes only with a file chosen here.
        PictureP3d->clearPicture();
        break;
    }
    }
    refreshSize();
}

QString frmP3d::resolvedUserPath(const QString& name) const
{
    // A drive letter such as "C:x.api", or a leading "\" or "/", counts as absolute and is
    // returned unchanged. Any other name, such as "MACRO.API", is joined to the project folder.
    const bool absolute = (name.size() >= 2 && name.at(1) == QLatin1Char(':')) || name.startsWith(QLatin1Char('\\')) ||
                          name.startsWith(QLatin1Char('/'));
    if (absolute) {
        return name;
    }
    return QString::fromStdString(JoinPath(window_.projectFolder().toStdString(), name.toStdString()));
}

void frmP3d::chooseBuiltIn(int position)
{
    // Guards against -1 from a combo with no item and against use without a catalogue.
    if (position < 0 || position >= Catalogue::kShapeRows || !cat_.built()) {
        return;
    }
    row_ = position;
    if (ComboP3d1Type->currentIndex() != position) {
        ComboP3d1Type->setCurrentIndex(position);
    }
    // Heights come before the parameters and the picture, and the size label is refreshed last,
    // after the height fields have their final text.
    setupHeights();
    setupParameters();
    showTypePicture();
    refreshSize();
}

void frmP3d::chooseApi(int position)
{
    // Rows past the end of the catalogue are refused, as is a negative position.
    const int r = Catalogue::kShapeRows + position;
    if (position < 0 || !cat_.built() || r >= cat_.rowCount()) {
        return;
    }
    row_ = r;
    if (ComboP3d2Type->currentIndex() != position) {
        ComboP3d2Type->setCurrentIndex(position);
    }
    setupParameters();
    refreshSize();
    showTypePicture();
}

void frmP3d::setupHeights()
{
    const Object& o = window_.scenery().object(Kind::Poly3d, n_);
    // For these two shapes the second field is cleared and hidden, and the first field is
    // captioned as the total height.
    if (singleHeightShape()) {
        // HANGAR1 and HANGAR3 have one height.
        TextHauteur2->setEnabled(false);
        TextHauteur2->hide();
        TextHauteur2->clear();
        LabelHauteur1->setText(text("Total height", "Hauteur totale"));
        LabelHauteur2->clear();
        LabelMetre2->hide();
    } else {
        TextHauteur2->setEnabled(true);
        TextHauteur2->show();
        TextHauteur2->setText(cellText(o.distance(row::Hauteur, cols::heights::Second).value));
        LabelHauteur1->setText(text("Floor 1 height", "Hauteur étage 1"));
        LabelHauteur2->setText(text("Total height", "Hauteur totale"));
        LabelMetre2->show();
    }
}

void frmP3d::setupParameters()
{
    const Object& o = window_.scenery().object(Kind::Poly3d, n_);
    // In UserApi mode the catalogue row is ignored even when row_ is valid, so every parameter
    // gets a generic text field.
    const CatalogueRow* r = mode_ == Mode::UserApi ? nullptr : catalogueRow();
    for (int k = 0; k < 4; ++k) {
        QLabel* caption = LabelCouleur[static_cast<std::size_t>(k)];
        ParameterField* field = TextCouleur[static_cast<std::size_t>(k)];
        const QString stored = cellString(o.cell(row::Couleur, cols::partColours::First + k));
        if (r == nullptr) {
            caption->setEnabled(true);
            caption->setText(text("Parameter ", "Paramètre ") + QString::number(k));
            field->setAccessibleName(caption->text());
            field->showText(stored);
            continue;
        }
        // An empty label hides the field. A leading "&" makes a colour field, with the rest as its
        // caption. Any other label makes a text field. Example: "&Roof" is shown as "Roof" with a
        // colour field.
        const QString label = QString::fromStdString(r->label(language(), k));
        if (label.isEmpty()) {
            caption->setEnabled(false);
            caption->clear();
            field->hideField();
        } else if (label.startsWith(QLatin1Char('&'))) {
            caption->setEnabled(true);
            caption->setText(literal(label.mid(1)));
            field->setAccessibleName(label.mid(1));
            field->showColour(stored);
        } else {
            caption->setEnabled(true);
            caption->setText(literal(label));
            field->setAccessibleName(label.trimmed());
            field->showText(stored);
        }
    }
}

void frmP3d::refreshSize()
{
    // textChanged can reach this while buildControls has not yet created the size label or the
    // last parameter field.
    if (LabelTailleReelle2 == nullptr || TextCouleur[3] == nullptr) {
        return;  // still being built
    }
    const Language lang = language();
    if (mode_ == Mode::Adjustable) {
        // Length and width are divided by the scenery's scale and floored, while heights are not.
        // Example: length 120 with scale 10 gives L=12m. When the total height reads as 0, the
        // floor 1 height is shown instead.
        const double scale = window_.scenery().scale;
        const long long w = floorOf(numericValue(TextLargeur->text(), language()) / scale);
        const long long l = floorOf(numericValue(TextLongueur->text(), language()) / scale);
        const double total = numericValue(TextHauteur2->text(), language());
        const long long h = floorOf(total != 0 ? total : numericValue(TextHauteur1->text(), language()));
        LabelTailleReelle2->setText(sizeLabelText(lang, l, w, h));
        return;
    }
    const CatalogueRow* r = catalogueRow();
    const std::optional<double> typed = readUserNumber(TextTaille, TextTaille->text());
    // The label is empty in UserApi mode, without a catalogue row, or while the scale cannot be
    // read.
    if (mode_ != Mode::Api || r == nullptr || !typed) {
        LabelTailleReelle2->clear();
        return;
    }
    // The arithmetic is done in float and each result floored. Example: scale 1.5 on a row 20 long
    // gives L=30m.
    const float s = static_cast<float>(*typed);
    auto param = [this](int k) {
        return static_cast<float>(numericValue(TextCouleur[static_cast<std::size_t>(k)]->text(), language()));
    };
    long long w = static_cast<long long>(std::floor(s * static_cast<float>(r->width)));
    long long l = static_cast<long long>(std::floor(s * static_cast<float>(r->length)));
    long long h = static_cast<long long>(std::floor(s * static_cast<float>(r->height)));
    const std::string key = upperAscii(r->key);
    // Bridges take their width from twice parameter 2, so scale 1.5 and parameter 10 give W=30m.
    // Keys starting with "&LIS" take length and width from twice parameters 0 and 1. &EGLISE3
    // takes its height from parameter 3, each times the scale.
    if (key == "&BRIDGE0" || key == "&BRIDGE1" || key == "&BRIDGE2" || key == "&BRIDGE3") {
        w = static_cast<long long>(std::floor(param(2) * 2.0f * s));
    } else if (startsWith(key, "&LIS")) {
        l = static_cast<long long>(std::floor(param(0) * 2.0f * s));
        w = static_cast<long long>(std::floor(param(1) * 2.0f * s));
    } else if (key == "&EGLISE3") {
        h = static_cast<long long>(std::floor(param(3) * s));
    }
    LabelTailleReelle2->setText(sizeLabelText(lang, l, w, h));
}

void frmP3d::showTypePicture()
{
    const CatalogueRow* r = catalogueRow();
    if (r == nullptr) {
        PictureP3d->clearPicture();
        return;
    }
    QString name;
    // A shape's picture is "_" plus the last seven characters of its key, so HANGAR1 gives
    // "_HANGAR1.bmp". A macro's picture is its file name with the last four characters, the
    // extension, replaced by ".bmp".
    if (r->kind == 1) {
        const QString key = QString::fromStdString(r->key);
        name = QStringLiteral("_") + key.right(7) + QStringLiteral(".bmp");
    } else {
        const QString file = QString::fromStdString(r->file);
        // max keeps names shorter than four characters from giving a negative length.
        name = file.left(std::max<qsizetype>(0, file.size() - 4)) + QStringLiteral(".bmp");
    }
    PictureP3d->showFile(pictureFile(window_.programFolder(), name));
}

void frmP3d::makeOkDefault()
{
    OKButton->setDefault(true);
}

void frmP3d::chooseColour(int k)
{
    ParameterField* field = TextCouleur[static_cast<std::size_t>(k)];
    // Only fields currently in colour mode open the chooser. Whatever code it returns is shown in
    // the field.
    if (field->mode() != ParameterField::Mode::Colour) {
        return;
    }
    const QString code = ChooseColour(this, language(), &window_.help(), field->text());
    field->showColour(code);
}

void frmP3d::selectFile()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.filter = text("API files (*.api)|*.api|All files (*.*)|*.*",
                          "Fichiers API (*.api)|*.api|Tous les fichiers (*.*)|*.*");
    // The filter uses "|" between description and pattern, giving two pairs, and index 0 selects
    // the API files.
    request.selectedFilter = 0;
    const QString current = TextFichier->text();
    // The dialog starts in the folder and file of the current path, if there is one.
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        request.folder = info.path();
        request.fileName = info.fileName();
    }
    // Asks again after each refused long name, and leaves without a change when the dialog is
    // cancelled.
    for (;;) {
        const std::optional<QString> chosen = prompter().fileDialog(request);
        if (!chosen) {
            return;
        }
        if (!isShortName(*chosen)) {
            prompter().message(MsgIcon::Error,
                               text("Brenvik cannot handle the Win95 long names. Please provide a pure DOS file "
                                    "name, shorter than 8+3 characters max.",
                                    "Brenvik ne peut pas gérer les noms longs de Win95. Veuillez entrer un nom de "
                                    "fichier au format DOS, 8+3 caractères maxi."));
            continue;
        }
        const QString path = QDir::toNativeSeparators(*chosen);
        TextFichier->setText(path);
        // The picture of a macro file is named after the file's base name.
        QString file = path;
        // Backslashes become "/" so QFileInfo splits off the file name on every platform. The base
        // name stops at the first dot, so "C:\API\TOWER.API" gives TOWER.bmp.
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString base = QFileInfo(file).fileName().section(QLatin1Char('.'), 0, 0);
        PictureP3d->showFile(pictureFile(window_.programFolder(), base + QStringLiteral(".bmp")));
        OKButton->setDefault(true);
        return;
    }
}

void frmP3d::editFile()
{
    QString path = TextFichier->text();
    if (path.startsWith(QLatin1Char('@'))) {
        path.remove(0, 1);
    }
    // The "@" stored before the path is removed before the existence test and before the path is
    // passed to the editor.
    if (!FileExists(path.toStdString())) {
        prompter().message(MsgIcon::Error, path + text(" : this file does not exist.", " : ce fichier n'existe pas."));
        return;
    }
    // The command is built from the text editor set in the settings. An empty command runs
    // nothing, and the dialog waits until the editor exits.
    const Command command =
        textEditorCommand(QString::fromStdString(window_.settings().textEditor), QStringList{path});
    if (!command.isEmpty()) {
        window_.launcher().runAndWait(command);
    }
}

bool frmP3d::checkRange(QLineEdit* field, double low, double high, const char* en, const char* fr, bool whole)
{
    const std::optional<double> v = readUserNumber(field, field->text());
    if (!v || *v < low || *v > high) {
        return fail(field, en, fr);
    }
    // Only the scale passes false, so its fraction survives. Every other checked field is
    // rewritten as its whole text.
    if (whole) {
        field->setText(wholeText(*v));
    }
    return true;
}

bool frmP3d::check()
{
    // Names and comments first: the project file must give them back as typed.
    if (!checkFreeTexts(*this, {TextComment})) {
        return false;
    }
    if (mode_ == Mode::Adjustable) {
        if (!checkRange(TextLongueur, 1, 9999,
                        "Length must be numeric, greater than zero and less than 1000 tenths of mm.",
                        "La longueur doit être numérique et comprise entre 1 et 1000 dixièmes de mm.")) {
            return false;
        }
        if (!checkRange(TextLargeur, 1, 9999, "Width must be numeric, greater than zero and less than 1000 tenths of mm.",
                        "La largeur doit être numérique et comprise entre 1 et 1000 dixièmes de mm.")) {
            return false;
        }
        if (!checkRange(TextHauteur1, 1, 1000, "Height must be numeric, greater than zero and less than 1000 meters.",
                        "La Hauteur doit être numérique et comprise entre 1 et 1000 mètres.")) {
            return false;
        }
        if (singleHeightShape()) {
            TextHauteur2->clear();
        } else {
            if (!checkRange(TextHauteur2, 1, 1000,
                            "Height must be numeric, greater than zero and less than 1000 meters.",
                            "La hauteur doit être numérique et comprise entre 1 et 1000 mètres.")) {
                return false;
            }
            // Equal heights pass; only a floor 1 height above the total is refused.
            if (numericValue(TextHauteur1->text(), language()) > numericValue(TextHauteur2->text(), language())) {
                return fail(TextHauteur2, "Total height must be greater than stair height.",
                            "La hauteur totale doit être supérieure à la hauteur de l'étage.");
            }
        }
    } else {
        // These are cleared so store writes empty length and width and zero heights for macros.
        for (QLineEdit* e : {TextLongueur, TextLargeur, TextHauteur1, TextHauteur2}) {
            e->clear();
        }
        // The scale keeps its fraction.
        if (!checkRange(TextTaille, 0.01, 99, "Scale must be numeric, greater than zero and less than 99.",
                        "La Taille doit être numérique et comprise entre 0,01 et 99.", false)) {
            return false;
        }
    }
    if (mode_ == Mode::UserApi) {
        // The "@" is added only once, and it stays in the field even when a later check fails, so
        // store writes a type starting with "@".
        if (!TextFichier->text().startsWith(QLatin1Char('@'))) {
            TextFichier->setText(QStringLiteral("@") + TextFichier->text());
        }
        const QString path = TextFichier->text().mid(1);
        if (!FileExists(path.toStdString())) {
            return fail(TextFichier, path + text(" : this file doesn't exist.", " : ce fichier n'existe pas."));
        }
    }
    if (!checkRange(TextOrientation, 0, 359,
                    "Heading must be numeric, greater or equal than zero and less than 360 degrees.",
                    "L'orientation doit être numérique et comprise entre 0 et 359 degrès.")) {
        return false;
    }
    // An empty range becomes "0", which the 100 m minimum then refuses.
    if (TextRange->text().trimmed().isEmpty()) {
        TextRange->setText(QStringLiteral("0"));
    }
    const std::optional<double> range = readUserNumber(TextRange, TextRange->text());
    // The range is converted to metres through its unit before the test. 100 m passes and 50000 m
    // is refused.
    const double metres =
        range ? ConverDistanceM(Cell::real(*range), Cell(unitOfPosition(ComboRange->currentIndex()))).toNumber() : 0;
    if (!range || metres < 100 || metres >= 50000) {
        return fail(TextRange, "Range must be numeric, greater or equal than 100 meters and less than 50 km.",
                    "La portée visuelle doit être numérique et comprise entre 100 mètres et 50 km.");
    }
    TextAltitude->setText(wholeText(numericValue(TextAltitude->text(), language())));
    return true;
}

void frmP3d::store()
{
    Scenery& s = window_.scenery();
    Object& o = s.object(Kind::Poly3d, n_);
    const CatalogueRow* r = catalogueRow();
    QString type;
    // UserApi stores the "@" path text as the type, the other modes store the catalogue key, and
    // without a catalogue row the type is empty.
    if (mode_ == Mode::UserApi) {
        type = TextFichier->text();
    } else if (r != nullptr) {
        type = QString::fromStdString(r->key);
    }
    storeText(o.cell(row::Type, cols::objectType::Name), type);
    storeField(o.value(row::Longueur), TextLongueur->text(), language());
    storeField(o.value(row::Largeur), TextLargeur->text(), language());
    // Empty text stores 0 instead of going through numericValue, so cleared heights and scale
    // become 0.
    auto orZero = [this](const QString& t) { return t.trimmed().isEmpty() ? 0.0 : numericValue(t, language()); };
    storeNumber(o.distance(row::Hauteur, cols::heights::First).value, orZero(TextHauteur1->text()));
    storeText(o.distance(row::Hauteur, cols::heights::First).unit, QStringLiteral("M"));
    storeNumber(o.distance(row::Hauteur, cols::heights::Second).value, orZero(TextHauteur2->text()));
    storeText(o.distance(row::Hauteur, cols::heights::Second).unit, QStringLiteral("M"));
    // Adjustable stores 0, the value chooseMode reads back as a built-in shape, so macro modes
    // show scale 1.
    storeNumber(o.value(row::Taille), mode_ == Mode::Adjustable ? 0.0 : orZero(TextTaille->text()));
    storeField(o.value(row::Orientation), TextOrientation->text(), language());
    for (int k = 0; k < 4; ++k) {
        storeText(o.cell(row::Couleur, cols::partColours::First + k), TextCouleur[static_cast<std::size_t>(k)]->text());
    }
    storeField(o.value(row::Range), TextRange->text(), language());
    storeText(o.distance(row::Range).unit, QString::fromLatin1(unitOfPosition(ComboRange->currentIndex())));
    storeField(o.value(row::Altitude), TextAltitude->text(), language());
    storeText(o.distance(row::Altitude).unit, QString::fromLatin1(unitOfPosition(ComboAltitude->currentIndex())));
    if (const std::optional<std::string> kw = Detail->keyword()) {
        storeText(o.value(row::Detail), QString::fromStdString(*kw));
    }
    storeText(o.value(row::Comment), TextComment->text());

    // Only catalogue macros get their footprint set here. Shapes get none, and user macros go
    // through the outline parse below.
    if (mode_ == Mode::Api) {
        SetCatalogueFootprint(s, n_);
    }
    // A user macro's outline is read for a new object, and again when the
    // object now names another file (the map would show the old outline).
    if (mode_ == Mode::UserApi && (window_.document().newObject() || type != typeAtOpening_)) {
        const MacroParseResult parsed = ParseMacroFile(s, n_, window_.macroOutlines(), language());
        if (!parsed.opened) {
            prompter().message(MsgIcon::Error, QString::fromStdString(parsed.error));
        }
    }
}

// Returns false and keeps the dialog open on the first failed check. Otherwise the rows are
// written before the dialog closes as Accepted.
bool frmP3d::confirm()
{
    if (!check()) {
        return false;
    }
    store();
    accept();
    return true;
}

}  // namespace brv
