/*
 * Two dialogs for the general section of the scenery. frmSecGeneral edits the general record
 * (author, comment, scale, range, European compatibility), the reference point's latitude and
 * longitude, and the scene record's name, altitude, magnetic correction and synthetic scenery
 * blocks. frmSecPaysage is the texture chooser it opens through chooser_. load fills the widgets;
 * check validates the fields in a fixed order, stops at the first bad one and keeps the parsed
 * values in checked_; store writes checked_ and the widget texts back, so it relies on a
 * successful check. The synthetic texture travels as its display label in TextType and becomes a
 * code again through syntheticTypeCode.
 */
#include "shell/section_general.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "model/rows.h"
#include "shell/section_fields.h"
#include "kit/texts.h"
#include "text/numbers.h"
#include "units/units.h"
#include "kit/free_text.h"

namespace brv {

using namespace sections;

namespace {

// Each label begins with its code, which syntheticTypeCode relies on to cut the code back out.
struct SyntheticType {
    const char* code;
    const char* label;
    QRgb colour;
    int pattern;  // 0 plain, 1 trees, 2 fields, 3 houses, 4 transparent, 5 patchwork
};

// The synthetic scenery textures, in the order the chooser shows them.
const SyntheticType kTypes[] = {
    {"0000", "0000 - transparent", 0xffffffff, 4},
    {"00", "00 - water.r8", 0xff2d5fa8, 0},
    {"01", "01 - broad.r8", 0xff3f7f2f, 1},
    {"02", "02 - needle.r8", 0xff24502a, 1},
    {"03", "03- trop.r8", 0xff3fa03a, 1},
    {"04", "04 - crops.r8", 0xffa9b650, 2},
    {"05", "05 - prairie.r8", 0xff86b85a, 0},
    {"06", "06 - arid.r8", 0xffb79b68, 0},
    {"07", "07 - desert.r8", 0xffe2cc8f, 0},
    {"08", "08 - tundra.r8", 0xff8c9a7c, 0},
    {"09", "09 - ice.r8", 0xffe8f2fa, 0},
    {"0A", "0A - swamp.r8", 0xff5e6b3a, 1},
    {"0B", "0B - paris.r8", 0xff9a9a94, 3},
    {"80", "80 - farm.r8", 0xff8fae4f, 5},
    {"81", "81 - city.r8", 0xff8a8a8a, 3},
    {"82", "82 - medcity.r8", 0xffa0a098, 3},
    {"83", "83 - burb.r8", 0xff92a878, 3},
    {"84", "84 - lake.r8", 0xff3a70b8, 0},
    {"85", "85 - burb2.r8", 0xff9aaf7e, 3},
    {"86", "86 - burb3.r8", 0xffa4b488, 3},
    {"87", "87 - farm.r8", 0xff9bb45a, 5},
};

// A case-insensitive linear search of kTypes; it returns null for any code not in the table.
const SyntheticType* typeOf(const QString& code)
{
    for (const SyntheticType& t : kTypes) {
        if (code.compare(QLatin1String(t.code), Qt::CaseInsensitive) == 0) {
            return &t;
        }
    }
    return nullptr;
}

// A small picture of the texture's look for the chooser.
QPixmap swatch(const SyntheticType& t)
{
    // 48 by 32 matches the icon size that frmSecPaysage sets on its buttons.
    QPixmap p(48, 32);
    p.fill(QColor::fromRgb(t.colour));
    QPainter g(&p);
    const QColor base = QColor::fromRgb(t.colour);
    switch (t.pattern) {
    case 1:
        g.setPen(Qt::NoPen);
        g.setBrush(base.darker(140));
        for (int y = 3; y < 32; y += 7) {
            // Alternate rows shift by 4 px: y = 3 starts at x = 2, y = 10 starts at x = 6, which
            // staggers the dots.
            for (int x = (y / 7) % 2 * 4 + 2; x < 48; x += 8) {
                g.drawEllipse(QPoint(x, y), 2, 2);
            }
        }
        break;
    case 2:
        g.setPen(QPen(base.darker(125), 2));
        // Starting at x = -32 lets the diagonals from (x, 32) to (x + 32, 0) also cover the left
        // corner.
        for (int x = -32; x < 48; x += 6) {
            g.drawLine(x, 32, x + 32, 0);
        }
        break;
    case 3:
        g.setPen(Qt::NoPen);
        for (int y = 2; y < 32; y += 8) {
            for (int x = 2; x < 48; x += 8) {
                // One square in three is lighter: at x = 2, y = 2, (4 / 8) % 3 is 0, giving
                // lighter; at x = 10, y = 2, the value is 1, giving darker.
                g.setBrush(((x + y) / 8) % 3 == 0 ? base.lighter(125) : base.darker(130));
                g.drawRect(x, y, 5, 5);
            }
        }
        break;
    case 4:
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0xcc, 0xcc, 0xcc));
        for (int y = 0; y < 32; y += 8) {
            // A checkerboard of 8 px grey squares over the white fill; each next row shifts by 8
            // px.
            for (int x = (y / 8) % 2 * 8; x < 48; x += 16) {
                g.drawRect(x, y, 8, 8);
            }
        }
        break;
    case 5: {
        const QColor parts[] = {base, base.darker(120), base.lighter(115), QColor(0xb8, 0xa8, 0x60)};
        g.setPen(Qt::NoPen);
        for (int y = 0; y < 32; y += 11) {
            for (int x = 0; x < 48; x += 12) {
                // Picks one of four colours by (column + row * 3) % 4: at x = 12, y = 11, (1 + 3)
                // % 4 is 0, which is the base colour.
                g.setBrush(parts[(x / 12 + y / 11 * 3) % 4]);
                g.drawRect(x, y, 12, 11);
            }
        }
        break;
    }
    default:
        break;
    }
    g.setPen(QColor(0x40, 0x40, 0x40));
    g.setBrush(Qt::NoBrush);
    // The outline goes to 47 and 31 so that the 1 px border stays inside the 48 by 32 pixmap.
    g.drawRect(0, 0, 47, 31);
    return p;
}

const char* const kNoneEn = "none";
const char* const kNoneFr = "aucun";
// Shown for a code that is not in kTypes. store compares TextType with this text to keep the code
// that was loaded.
const char* const kUnknown = " ? ";

QString lineBreaksForEditing(const std::string& text)
{
    QString t = QString::fromStdString(text);
    // CRLF is replaced first and lone CR second, so "\r\n" becomes one newline, not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

std::string lineBreaksForModel(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Existing CRLF pairs become LF first, so the second step cannot turn them into "\r\r\n".
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toStdString();
}

bool hasFraction(double v)
{
    // Any non-whole value counts, negatives too: -1.5 floors to -2, so it has a fraction.
    return v != std::floor(v);
}

}  // namespace

QString syntheticTypeLabel(const QString& code, Language language)
{
    // "NO" stands for no synthetic scenery and is shown as none or aucun.
    if (code.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0) {
        return pick(language, kNoneEn, kNoneFr);
    }
    if (const SyntheticType* t = typeOf(code)) {
        return QString::fromLatin1(t->label);
    }
    return QString::fromLatin1(kUnknown);
}

QString syntheticTypeCode(const QString& label)
{
    // "0000 - transparent" gives "0000"; every other label gives its first two characters: "80 -
    // farm.r8" gives "80".
    if (label.startsWith(QLatin1String("0000"))) {
        return label.left(4);
    }
    return label.left(2);
}

const std::vector<QString>& syntheticTypeCodes()
{
    // Built once, on the first call, in kTypes order, so index i is also button id i in
    // frmSecPaysage.
    static const std::vector<QString> codes = [] {
        std::vector<QString> c;
        for (const SyntheticType& t : kTypes) {
            c.push_back(QString::fromLatin1(t.code));
        }
        return c;
    }();
    return codes;
}

// ---- frmSecPaysage ----

frmSecPaysage::frmSecPaysage(Language language, Prompter& prompter, HelpService* help, QWidget* parent)
    : DesignerDialog(language, prompter, help, kHelpTopic, parent)
{
    setObjectName(QStringLiteral("frmSecPaysage"));
    setWindowTitle(text("Synthetic scenery type", "Type de sc\xc3\xa8ne synth\xc3\xa9tique"));

    auto* box = new QGroupBox(text("Textures", "Textures"), this);
    auto* grid = new QGridLayout(box);
    group_ = new QButtonGroup(this);
    // Button i goes to row i / 3, column i % 3: entry 13 ("80") lands in row 4, column 1.
    constexpr int kColumns = 3;
    int i = 0;
    for (const SyntheticType& t : kTypes) {
        auto* option = new QRadioButton(QString::fromLatin1(t.label), box);
        option->setObjectName(QStringLiteral("OptionType_%1").arg(QLatin1String(t.code)));
        option->setIcon(QIcon(swatch(t)));
        option->setIconSize(QSize(48, 32));
        // The id is the index into kTypes, which choose and chosenLabel both rely on.
        group_->addButton(option, i);
        grid->addWidget(option, i / kColumns, i % kColumns);
        ++i;
    }

    const ButtonRow buttons = makeButtonRow(ButtonRowOptions().okAsDefault());
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        // OK with nothing chosen rejects, so the caller sees it as a cancel.
        if (group_->checkedId() >= 0) {
            accept();
        } else {
            reject();
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons.layout);
}

void frmSecPaysage::load(const QString& label)
{
    // An unknown label yields a code that matches no entry, which leaves every button unchecked.
    choose(syntheticTypeCode(label));
}

void frmSecPaysage::choose(const QString& code)
{
    const std::vector<QString>& codes = syntheticTypeCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i].compare(code, Qt::CaseInsensitive) == 0) {
            // The chosen button also takes the focus, so the arrow keys start from it.
            group_->button(static_cast<int>(i))->setChecked(true);
            group_->button(static_cast<int>(i))->setFocus();
            return;
        }
    }
}

QString frmSecPaysage::chosenLabel() const
{
    const int id = group_->checkedId();
    if (id < 0) {
        return {};
    }
    // The id indexes kTypes directly, because ids were given in table order.
    return QString::fromLatin1(kTypes[id].label);
}

// ---- frmSecGeneral ----

frmSecGeneral::frmSecGeneral(Language language, Prompter& prompter, HelpService* help, QWidget* parent)
    : DesignerDialog(language, prompter, help, kHelpTopic, parent), helpService_(help)
{
    setObjectName(QStringLiteral("frmSecGeneral"));
    setWindowTitle(text("General", "G\xc3\xa9n\xc3\xa9ral"));
    build();
    // Set after build. It runs a modal frmSecPaysage on the current label and returns nothing when
    // the chooser is not accepted.
    chooser_ = [this](const QString& label) -> std::optional<QString> {
        frmSecPaysage chooser(this->language(), this->prompter(), helpService_, this);
        chooser.load(label);
        if (chooser.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return chooser.chosenLabel();
    };
}

void frmSecGeneral::build()
{
    // ---- the scenery file ----
    auto* general = new QGroupBox(text("Scenery", "Sc\xc3\xa8ne"), this);
    auto* g = new QGridLayout(general);
    TextAuteur = addField(g, 0, 0, QStringLiteral("TextAuteur"), text("&Author :", "&Auteur :"), 80, general);
    TextComment = new QPlainTextEdit(general);
    TextComment->setObjectName(QStringLiteral("TextComment"));
    TextComment->setTabChangesFocus(true);
    // Three text lines plus 12 px for the frame and the margins.
    TextComment->setFixedHeight(TextComment->fontMetrics().lineSpacing() * 3 + 12);
    g->addWidget(captionFor(TextComment, text("Co&mment :", "Co&mmentaire :"), general), 1, 0, Qt::AlignTop);
    g->addWidget(TextComment, 1, 1, 1, 3);
    g->addWidget(TextAuteur, 0, 1, 1, 3);

    TextEchelle = addField(g, 2, 0, QStringLiteral("TextEchelle"), text("&Scale :", "&Echelle :"), 0, general);
    TextEchelle->setMaximumWidth(80);
    g->addWidget(new QLabel(text("centimeters / 100 meters", "centim\xc3\xa8tres / 100 m\xc3\xa8tres"), general), 2, 2,
                 1, 2);

    TextRange = addField(g, 3, 0, QStringLiteral("TextRange"), text("&Range :", "&Port\xc3\xa9" "e :"), 0, general);
    TextRange->setMaximumWidth(80);
    ComboRange = new QComboBox(general);
    ComboRange->setObjectName(QStringLiteral("ComboRange"));
    ComboRange->setAccessibleName(text("Range unit", "Unit\xc3\xa9 de port\xc3\xa9" "e"));
    fillUnitList(ComboRange, {kKilometers, kNauticalMiles}, language());
    g->addWidget(ComboRange, 3, 2, 1, 2, Qt::AlignLeft);

    CheckCompatible = new QCheckBox(text("Compatible with &European scenery", "Compatible avec les sc\xc3\xa8nes &europ\xc3\xa9" "ennes"),
                                    general);
    CheckCompatible->setObjectName(QStringLiteral("CheckCompatible"));
    g->addWidget(CheckCompatible, 4, 1, 1, 3);
    g->setColumnStretch(3, 1);

    // ---- the reference point ----
    auto* reference = new QGroupBox(text("Reference point", "Point de r\xc3\xa9" "f\xc3\xa9rence"), this);
    auto* r = new QGridLayout(reference);
    // Builds one hemisphere list and the degree, minute and second fields in columns 2, 4 and 6,
    // with their unit marks in columns 3, 5 and 7; column 8 takes the stretch.
    auto angleRow = [&](int row, const QString& caption, const char* prefix, QComboBox*& hemisphere,
                        const char* en1, const char* fr1, const char* en2, const char* fr2, QLineEdit*& deg,
                        QLineEdit*& min, QLineEdit*& sec) {
        hemisphere = new QComboBox(reference);
        hemisphere->setObjectName(QStringLiteral("Combo%1").arg(QLatin1String(prefix)));
        hemisphere->addItem(text(en1, fr1));
        hemisphere->addItem(text(en2, fr2));
        r->addWidget(captionFor(hemisphere, caption, reference), row, 0);
        r->addWidget(hemisphere, row, 1);
        // "Latitude" gives "Lat" and "Longitude" gives "Lon", which makes object names such as
        // TextLatDeg.
        const QString shortName = QLatin1String(prefix).left(3);
        auto part = [&](QLineEdit*& field, const char* suffix, const QString& unit, const char* enName,
                        const char* frName, int column) {
            field = new QLineEdit(reference);
            field->setObjectName(QStringLiteral("Text%1%2").arg(shortName, QLatin1String(suffix)));
            field->setMaximumWidth(70);
            field->setAccessibleName(QString::fromLatin1(prefix) == QLatin1String("Latitude")
                                         ? text("Latitude", "Latitude") + QLatin1Char(' ') + text(enName, frName)
                                         : text("Longitude", "Longitude") + QLatin1Char(' ') + text(enName, frName));
            selectOnFocus(field);
            r->addWidget(field, row, column);
            r->addWidget(new QLabel(unit, reference), row, column + 1);
        };
        part(deg, "Deg", QStringLiteral("\u00b0"), "degrees", "degr\xc3\xa9s", 2);
        part(min, "Min", QStringLiteral("'"), "minutes", "minutes", 4);
        part(sec, "Sec", QStringLiteral("\""), "seconds", "secondes", 6);
    };
    angleRow(0, text("La&titude :", "La&titude :"), "Latitude", ComboLatitude, "North", "Nord", "South", "Sud",
             TextLatDeg, TextLatMin, TextLatSec);
    angleRow(1, text("Lo&ngitude :", "Lo&ngitude :"), "Longitude", ComboLongitude, "East", "Est", "West", "Ouest",
             TextLonDeg, TextLonMin, TextLonSec);
    r->setColumnStretch(8, 1);

    // ---- the scene ----
    auto* scene = new QGroupBox(text("Scene", "Sc\xc3\xa8ne a\xc3\xa9roport"), this);
    auto* s = new QGridLayout(scene);
    TextNom = addField(s, 0, 0, QStringLiteral("TextNom"), text("Scene &name :", "&Nom de la sc\xc3\xa8ne :"), 20, scene);
    s->addWidget(TextNom, 0, 1, 1, 2);
    TextAltitude = addField(s, 1, 0, QStringLiteral("TextAltitude"), text("A&ltitude (MSL) :", "A&ltitude (niveau mer) :"), 0,
                            scene);
    TextAltitude->setMaximumWidth(80);
    ComboAltitude = new QComboBox(scene);
    ComboAltitude->setObjectName(QStringLiteral("ComboAltitude"));
    ComboAltitude->setAccessibleName(text("Altitude unit", "Unit\xc3\xa9 d'altitude"));
    fillUnitList(ComboAltitude, {kMeters, kFeet}, language());
    s->addWidget(ComboAltitude, 1, 2, Qt::AlignLeft);
    TextCormag = addField(s, 2, 0, QStringLiteral("TextCormag"),
                          text("Ma&gnetic correction :", "Correction ma&gn\xc3\xa9tique :"), 0, scene);
    TextCormag->setMaximumWidth(80);
    s->addWidget(new QLabel(text("degrees", "degr\xc3\xa9s"), scene), 2, 2);
    s->setColumnStretch(3, 1);

    // ---- synthetic scenery ----
    auto* synthetic = new QGroupBox(text("Synthetic scenery blocks", "Blocs de sc\xc3\xa8ne synth\xc3\xa9tique"), this);
    auto* y = new QGridLayout(synthetic);
    OptionPaysage = new QButtonGroup(this);
    auto* options = new QHBoxLayout;
    // Ids 0 to 3 stand for none, 1, 3x3 and 5x5; store maps them to the sizes "", "1", "3" and
    // "5".
    const char* const names[] = {"Non", "1", "3x3", "5x5"};
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(names[i]), synthetic);
        o->setObjectName(QStringLiteral("OptionPaysage_%1").arg(i));
        OptionPaysage->addButton(o, i);
        options->addWidget(o);
    }
    options->addStretch(1);
    y->addLayout(options, 0, 0, 1, 4);
    TextType = new QLineEdit(synthetic);
    TextType->setObjectName(QStringLiteral("TextType"));
    TextType->setReadOnly(true);
    // Wide enough for the longest label plus 16 px.
    TextType->setMinimumWidth(TextType->fontMetrics().horizontalAdvance(QStringLiteral("0000 - transparent")) + 16);
    y->addWidget(captionFor(TextType, text("Type :", "Type :"), synthetic), 1, 0);
    y->addWidget(TextType, 1, 1);
    CommandChoisir = new QPushButton(QStringLiteral("C&hoisir"), synthetic);
    CommandChoisir->setObjectName(QStringLiteral("CommandChoisir"));
    // Without auto-default, Enter in the dialog goes to the default OK button instead of opening
    // the chooser.
    CommandChoisir->setAutoDefault(false);
    y->addWidget(CommandChoisir, 1, 2, Qt::AlignLeft);
    TextCouverture = addField(y, 2, 0, QStringLiteral("TextCouverture"),
                              text("Latitude &coverage :", "&Couverture en latitude :"), 0, synthetic);
    TextCouverture->setMaximumWidth(80);
    y->addWidget(new QLabel(text("degrees", "degr\xc3\xa9s"), synthetic), 2, 2);
    y->setColumnStretch(3, 1);
    // Follows the option's state, however it was chosen (mouse, arrow keys,
    // an accessibility action).
    connect(OptionPaysage, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // Both buttons emit on a switch; only the newly checked one acts.
        if (on) {
            blocksChosen(id);
        }
    });
    connect(CommandChoisir, &QPushButton::clicked, this, [this] { chooseType(); });

    // ---- buttons ----
    const ButtonRow buttons = makeButtonRow(ButtonRowOptions().okAsDefault());
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        if (check()) {
            accept();
        }
    });

    // Two columns: the scenery file and reference point on the left, the scene and synthetic
    // blocks on the right.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(general);
    left->addWidget(reference);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(scene);
    right->addWidget(synthetic);
    right->addStretch(1);
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons.layout);
}

void frmSecGeneral::load(const Scenery& scenery)
{
    namespace g = rows::general;
    namespace rf = rows::reference;
    namespace sc = rows::scene;
    const Object& gen = scenery.record(Record::General);
    const Object& ref = scenery.record(Record::Reference);
    const Object& scn = scenery.record(Record::Scene);

    TextAuteur->setText(QString::fromStdString(gen.value(g::Auteur).toText()));
    TextComment->setPlainText(lineBreaksForEditing(gen.value(g::Comment1).toText()));
    TextEchelle->setText(fieldTextOf(gen.value(g::Echelle)));
    // Any non-blank text ticks the box; store writes "europe1" back.
    CheckCompatible->setChecked(!QString::fromStdString(gen.value(g::Compatible).toText()).trimmed().isEmpty());
    TextRange->setText(fieldTextOf(gen.value(g::Range)));
    selectUnit(ComboRange, gen.distance(g::Range).unit);

    auto angle = [](const Object& o, int row, QComboBox* hemisphere, const char* second, QLineEdit* deg,
                    QLineEdit* min, QLineEdit* sec) {
        const QString h = QString::fromStdString(o.cell(row, cols::latlon::Hemisphere).toText()).trimmed();
        // Index 1 only for exactly "S" or "W" in any case; anything else, empty included, selects
        // North or East.
        hemisphere->setCurrentIndex(h.compare(QLatin1String(second), Qt::CaseInsensitive) == 0 ? 1 : 0);
        deg->setText(fieldTextOf(o.cell(row, cols::latlon::Degrees)));
        min->setText(fieldTextOf(o.cell(row, cols::latlon::Minutes)));
        sec->setText(fieldTextOf(o.cell(row, cols::latlon::Seconds)));
    };
    angle(ref, rf::Latitude, ComboLatitude, "S", TextLatDeg, TextLatMin, TextLatSec);
    angle(ref, rf::Longitude, ComboLongitude, "W", TextLonDeg, TextLonMin, TextLonSec);

    TextNom->setText(QString::fromStdString(scn.value(sc::Nom).toText()));
    TextAltitude->setText(fieldTextOf(scn.value(sc::Altitude)));
    selectUnit(ComboAltitude, scn.distance(sc::Altitude).unit);
    TextCormag->setText(fieldTextOf(scn.value(sc::Cormag)));

    // Kept so that store can write back a code the table does not know.
    loadedCode_ = QString::fromStdString(scn.cell(sc::Paysage, cols::synthetic::Texture).toText()).trimmed();
    const QString size = QString::fromStdString(scn.cell(sc::Paysage, cols::synthetic::Blocks).toText()).trimmed();
    int option = 0;
    if (loadedCode_.compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0) {
        // For any code but NO, the option comes from the blocks text: "1" gives 1, "3" gives 2,
        // and anything else, empty or "5" included, gives 3.
        option = size == QLatin1String("1") ? 1 : size == QLatin1String("3") ? 2 : 3;
    }
    // For example, texture "80" with blocks "3" gives option 2 and "80 - farm.r8"; texture "NO"
    // gives option 0 and the none text.
    TextType->setText(syntheticTypeLabel(option == 0 ? QStringLiteral("NO") : loadedCode_, language()));
    // The text is set first because checking the button fires idToggled, and blocksChosen then
    // inspects TextType.
    setBlocks(option);
    TextCouverture->setText(fieldTextOf(scn.cell(sc::Paysage, cols::synthetic::Coverage)));
}

void frmSecGeneral::setBlocks(int option)
{
    // button returns null for an id outside 0 to 3, so only the enabled state changes then.
    if (QAbstractButton* b = OptionPaysage->button(option)) {
        b->setChecked(true);
    }
    const bool on = option != 0;
    TextType->setEnabled(on);
    CommandChoisir->setEnabled(on);
}

void frmSecGeneral::blocksChosen(int option)
{
    // Choosing none shows the none text. Leaving none shows "80 - farm.r8", so store has a code to
    // write. Switching between sizes keeps the type already chosen.
    if (option == 0) {
        TextType->setText(syntheticTypeLabel(QStringLiteral("NO"), language()));
    } else if (TextType->text() == syntheticTypeLabel(QStringLiteral("NO"), language())) {
        TextType->setText(syntheticTypeLabel(QStringLiteral("80"), language()));
    }
    setBlocks(option);
}

int frmSecGeneral::blocks() const
{
    // -1, meaning no button checked, reads as 0 (no blocks).
    return OptionPaysage->checkedId() < 0 ? 0 : OptionPaysage->checkedId();
}

QString frmSecGeneral::typeLabel() const
{
    return TextType->text();
}

void frmSecGeneral::setTypeLabel(const QString& label)
{
    // An empty label is ignored, so TextType keeps its text.
    if (!label.isEmpty()) {
        TextType->setText(label);
    }
}

void frmSecGeneral::chooseType()
{
    if (chooser_) {
        if (const std::optional<QString> label = chooser_(TextType->text())) {
            setTypeLabel(*label);
        }
    }
}

QString frmSecGeneral::sceneName() const
{
    return TextNom->text();
}

bool frmSecGeneral::checkAngle(QLineEdit* deg, QLineEdit* min, QLineEdit* sec, int maxDegrees)
{
    // The result goes to the latitude or the longitude slot of checked_, chosen by which degrees
    // field was passed in. The slot is reset first, so a failure leaves it empty.
    Angle& a = deg == TextLatDeg ? checked_.lat : checked_.lon;
    a = Angle{};
    const std::optional<double> d = readNumberOrZero(deg->text(), language());
    // Empty fields read as 0; degrees must lie in [0, maxDegrees), so 90 latitude or 180 longitude
    // fails.
    if (!d || *d < 0 || *d >= maxDegrees) {
        return maxDegrees == 90
                   ? fail(deg, "Degrees value must be numeric, greater or equal than 0 and less than 90. ",
                          "La valeur des degr\xc3\xa9s doit \xc3\xaatre num\xc3\xa9rique, sup\xc3\xa9rieure ou \xc3\xa9gale "
                          "\xc3\xa0 0 et inf\xc3\xa9rieure \xc3\xa0 90. ")
                   : fail(deg, "Degrees value must be numeric, greater or equal than 0 and less than 180. ",
                          "La valeur des degr\xc3\xa9s doit \xc3\xaatre num\xc3\xa9rique, sup\xc3\xa9rieure ou \xc3\xa9gale "
                          "\xc3\xa0 0 et inf\xc3\xa9rieure \xc3\xa0 180. ");
    }
    // Degrees must be whole; a fraction belongs in the minutes.
    if (hasFraction(*d)) {
        return fail(deg, "Degrees value must be integer. ", "La valeur des degr\xc3\xa9s doit \xc3\xaatre enti\xc3\xa8re. ");
    }
    const std::optional<double> m = readNumberOrZero(min->text(), language());
    if (!m || *m < 0 || *m >= 60) {
        return fail(min, "Minutes value must be numeric, greater or equal than 0 and less than 60. ",
                    "La valeur des minutes doit \xc3\xaatre num\xc3\xa9rique, sup\xc3\xa9rieure ou \xc3\xa9gale \xc3\xa0 0 "
                    "et inf\xc3\xa9rieure \xc3\xa0 60. ");
    }
    const std::optional<double> s = readNumberOrZero(sec->text(), language());
    if (!s || *s < 0 || *s >= 60) {
        return fail(sec, "Seconds value must be numeric, greater or equal than 0 and less than 60. ",
                    "La valeur des secondes doit \xc3\xaatre num\xc3\xa9rique, sup\xc3\xa9rieure ou \xc3\xa9gale \xc3\xa0 0 "
                    "et inf\xc3\xa9rieure \xc3\xa0 60. ");
    }
    a.degrees = *d;
    a.minutes = *m;
    a.seconds = *s;
    // A fraction of a minute stands for the seconds.
    if (hasFraction(a.minutes)) {
        // For example, 45° 30.5' keeps 30.5 minutes, drops the seconds, and marks them empty so
        // that store clears the seconds cell and the field.
        a.seconds = 0;
        a.emptySeconds = true;
    }
    if (a.minutes != 0) {
        a.degrees = num::wholePart(a.degrees);
    }
    if (a.seconds != 0) {
        a.degrees = num::wholePart(a.degrees);
        a.minutes = num::wholePart(a.minutes);
    }
    return true;
}

bool frmSecGeneral::check()
{
    // Names and comments first: the project file must give them back as typed.
    if (!checkFreeTexts(*this, {TextAuteur, TextComment, TextNom})) {
        return false;
    }
    Checked c;
    // Scale
    const std::optional<double> scale = readUserNumber(TextEchelle, TextEchelle->text());
    // !(*scale > 0) also rejects NaN; the accepted range is above 0 up to and including 20.
    if (!scale || !(*scale > 0) || *scale > 20) {
        return fail(TextEchelle, "Scale value must be numeric, greater than 0 and less than 20 cm. ",
                    "La valeur de l'\xc3\xa9" "chelle doit \xc3\xaatre num\xc3\xa9rique et comprise entre 0,01 et 20 cm.");
    }
    c.scale = *scale;
    // Range
    const std::optional<double> range = readNumberOrZero(TextRange->text(), language());
    // Converted to metres only for the test; -1 for unreadable input makes the same test fail.
    const double rangeMetres =
        range ? ConverDistanceM(Cell::real(*range), Cell(unitCode(ComboRange).toStdString())).toNumber() : -1;
    if (!range || rangeMetres < 0 || rangeMetres > 200000) {
        return fail(TextRange, "Range value must be numeric,  greater or equal than 0 and less than 200 km.",
                    "La valeur de range doit \xc3\xaatre num\xc3\xa9rique et comprise entre 0 et 200 km");
    }
    // Kept in the user's unit; store writes only its whole part.
    c.range = *range;
    // Latitude coverage
    const std::optional<double> coverage = readNumberOrZero(TextCouverture->text(), language());
    if (!coverage || *coverage < 0 || *coverage > 10) {
        return fail(TextCouverture,
                    "Latitude coverage value must be numeric,  greater than 0 and less than 10 latitude degrees.",
                    "La couverture en latitude doit \xc3\xaatre num\xc3\xa9rique et comprise entre 0 et 10 degr\xc3\xa9s "
                    "de latitude.");
    }
    c.coverage = *coverage;
    // Latitude and longitude
    if (!checkAngle(TextLatDeg, TextLatMin, TextLatSec, 90) || !checkAngle(TextLonDeg, TextLonMin, TextLonSec, 180)) {
        return false;
    }
    c.lat = checked_.lat;
    c.lon = checked_.lon;
    // Scene name
    if (TextNom->text().count(QLatin1Char(' ')) == TextNom->text().size()) {
        return fail(TextNom, "Name is mandatory.", "Le nom de la sc\xc3\xa8ne est obligatoire.");
    }
    // Altitude
    const std::optional<double> altitude = readNumberOrZero(TextAltitude->text(), language());
    const double altitudeMetres =
        altitude ? ConverDistanceM(Cell::real(*altitude), Cell(unitCode(ComboAltitude).toStdString())).toNumber() : -1;
    if (!altitude || altitudeMetres < 0 || altitudeMetres > 20000) {
        return fail(TextAltitude,
                    "Altitude value must be numeric,  greater or equal than 0 and less than 20000 meters.",
                    "La valeur de l'altitude doit \xc3\xaatre num\xc3\xa9rique et comprise entre 0 et 20000 m\xc3\xa8tres.");
    }
    c.altitude = *altitude;
    // Magnetic correction
    const std::optional<double> cormag = readNumberOrZero(TextCormag->text(), language());
    // Both ends pass: -90 and 90 are accepted.
    if (!cormag || *cormag < -90 || *cormag > 90) {
        return fail(TextCormag, "Magnetic variation value must be numeric,  greater than -90 and less than 90 degrees.",
                    "La d\xc3\xa9" "clinaison magn\xc3\xa9tique doit \xc3\xaatre num\xc3\xa9rique et comprise entre -90 et "
                    "90 degr\xc3\xa9s.");
    }
    c.cormag = *cormag;
    // checked_ is replaced only when every field passed, so store always sees one consistent set.
    checked_ = c;
    return true;
}

void frmSecGeneral::store(Scenery& scenery)
{
    namespace g = rows::general;
    namespace rf = rows::reference;
    namespace sc = rows::scene;
    Object& gen = scenery.record(Record::General);
    Object& ref = scenery.record(Record::Reference);
    Object& scn = scenery.record(Record::Scene);
    // The values are those of the last check that passed.
    const Checked& c = checked_;

    setCellText(gen.value(g::Auteur), TextAuteur->text());
    setCellText(gen.value(g::Comment1), lineBreaksForModel(TextComment->toPlainText()));
    setCellNumber(gen.value(g::Echelle), c.scale);
    setCellText(gen.value(g::Compatible), CheckCompatible->isChecked() ? std::string("europe1") : std::string());
    // Only the whole part is stored: 12.7 km becomes 12.
    setCellWhole(gen.value(g::Range), c.range);
    setCellText(gen.distance(g::Range).unit, unitCode(ComboRange));
    setCellNumber(scn.cell(sc::Paysage, cols::synthetic::Coverage), c.coverage);

    auto angle = [this](Object& o, int row, QComboBox* hemisphere, const char* first, const char* second,
                        const Angle& a, QLineEdit* deg, QLineEdit* min, QLineEdit* sec) {
        // Index 1 writes the second letter (S or W); any other index writes N or E.
        setCellText(o.cell(row, cols::latlon::Hemisphere), std::string(hemisphere->currentIndex() == 1 ? second : first));
        setCellNumber(o.cell(row, cols::latlon::Degrees), a.degrees);
        // The mark cells always get the constant letters D, M and S.
        setCellText(o.cell(row, cols::latlon::DegreesMark), std::string("D"));
        setCellNumber(o.cell(row, cols::latlon::Minutes), a.minutes);
        setCellText(o.cell(row, cols::latlon::MinutesMark), std::string("M"));
        if (a.emptySeconds) {
            // Assigned an empty Cell directly, so any stored seconds are erased outright.
            o.cell(row, cols::latlon::Seconds) = Cell();
        } else {
            setCellNumber(o.cell(row, cols::latlon::Seconds), a.seconds);
        }
        setCellText(o.cell(row, cols::latlon::SecondsMark), std::string("S"));
        // The fields show what was kept.
        if (deg->text().trimmed().isEmpty() == false) {
            deg->setText(showUserNumber(a.degrees));
        }
        if (!min->text().trimmed().isEmpty()) {
            min->setText(showUserNumber(a.minutes));
        }
        if (a.emptySeconds) {
            sec->clear();
        } else if (!sec->text().trimmed().isEmpty()) {
            sec->setText(showUserNumber(a.seconds));
        }
    };
    angle(ref, rf::Latitude, ComboLatitude, "N", "S", c.lat, TextLatDeg, TextLatMin, TextLatSec);
    angle(ref, rf::Longitude, ComboLongitude, "E", "W", c.lon, TextLonDeg, TextLonMin, TextLonSec);

    setCellText(scn.value(sc::Nom), TextNom->text());
    setCellWhole(scn.value(sc::Altitude), c.altitude);
    setCellText(scn.distance(sc::Altitude).unit, unitCode(ComboAltitude));
    setCellNumber(scn.value(sc::Cormag), c.cormag);

    const int option = blocks();
    if (option == 0) {
        setCellText(scn.cell(sc::Paysage, cols::synthetic::Texture), std::string("NO"));
        setCellText(scn.cell(sc::Paysage, cols::synthetic::Blocks), std::string());
    } else {
        // Indexed by the option: option 2 writes "3", which load reads back as option 2.
        static const char* const sizes[] = {"", "1", "3", "5"};
        setCellText(scn.cell(sc::Paysage, cols::synthetic::Blocks), std::string(sizes[option]));
        // An unknown code read from the project stays as it was.
        const QString label = TextType->text();
        // The unknown-code label cannot be cut into a code, so the code loaded from the project is
        // written back unchanged.
        const QString code = label == QLatin1String(kUnknown) ? loadedCode_ : syntheticTypeCode(label);
        setCellText(scn.cell(sc::Paysage, cols::synthetic::Texture), code);
    }
}

}  // namespace brv
