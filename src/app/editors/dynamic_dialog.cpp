/*
 * Edits one dynamic object: its type, up to five colour codes, a heading, a detail density and a
 * comment. The type combo lists kTypes in order, and the colour boxes and labels each type shows
 * come from its row of captions. load maps the stored keywords to a combo index and a radio
 * button. A type the table does not list is appended as a sixth combo entry and kept in
 * otherType_. check validates the comment and the heading and caches the heading in heading_.
 * store writes the keyword, heading_, colours, detail and comment, so it must follow a successful
 * check.
 */
#include "editors/dynamic_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/rows.h"
#include "kit/colour_chooser.h"
#include "text/numbers.h"
#include "kit/free_text.h"

namespace brv {

using namespace facility;

namespace {

constexpr int kDynamicTopic = 770;

struct Caption {
    const char* en;
    const char* fr;
};

// The types of the box, in its order, with the colour labels of each (the
// boxes that have no label stay hidden).
struct TypeEntry {
    const char* keyword;
    Caption name;
    Caption colours[frmDyn::kColourBoxes];
};

// The order is the combo order. Captions left out of an entry, as for MILJET and TRUCK, or
// LEARJET's fifth, are null pointers by aggregate initialisation, and showTypeColours hides the
// boxes for them.
const TypeEntry kTypes[] = {
    {"CESSNA",
     {"Cessna", "Cessna"},
     {{"Nose", "Nez"},
      {"Upper body", "Haut du fuselage"},
      {"Down body", "Bas du fuselage"},
      {"Tail", "Queue"},
      {"Wings", "Ailes"}}},
    {"MILJET", {"Military jet (f18)", "Jet militaire (f18)"}, {}},
    {"LEARJET",
     {"Learjet", "Learjet"},
     {{"Body", "fuselage"}, {"Wings", "Ailes"}, {"Tail", "Queue"}, {"Engines", "R\xc3\xa9" "acteurs"}, {}}},
    {"BIGJET",
     {"Airliner", "Bir\xc3\xa9" "acteur commercial"},
     {{"Nose", "Nez"}, {"Body", "Fuselage"}, {"Wings", "Ailes"}, {"Tail", "Queue"}, {"Engines", "R\xc3\xa9" "acteurs"}}},
    {"TRUCK", {"Yellow truck", "Camion jaune"}, {}},
};
// Must match the number of kTypes entries. load and store use it to tell a listed type from the
// appended entry, which sits at exactly this index.
constexpr int kTypeCount = 5;

struct DetailEntry {
    const char* keyword;
    Caption name;
};
// The order is the radio buttons' order and their button-group ids, so a checked index maps
// straight to a keyword.
const DetailEntry kDetails[5] = {
    {"VERYSPARSE", {"Very sparse", "Tr\xc3\xa8s clairsem\xc3\xa9"}},
    {"SPARSE", {"Sparse", "Clairsem\xc3\xa9"}},
    {"NORMAL", {"Normal", "Normal"}},
    {"DENSE", {"Dense", "Dense"}},
    {"VERYDENSE", {"Very dense", "Tr\xc3\xa8s dense"}},
};

// Trims and upper-cases, so a stored " cessna " matches the keyword CESSNA.
QString upperText(const Cell& c)
{
    return QString::fromStdString(c.toText()).trimmed().toUpper();
}

}  // namespace

// ---------------------------------------------------------------------------

frmDyn::frmDyn(Scenery& scenery, int number, Language language, Prompter& prompter, HelpService* help,
               QWidget* parent)
    : FacilityDialog(language, prompter, help, kDynamicTopic, parent), scenery_(scenery), number_(number), help_(help)
{
    setObjectName(QStringLiteral("frmDyn"));
    setWindowTitle(text("Dynamic object ", "Objet dynamique ") + QString::fromStdString(num::strDouble(number)));
    // The default picker opens the colour chooser with this dialog's language and help.
    // setColourPicker can replace it.
    picker_ = [this](const QString& code) { return ChooseColour(this, this->language(), help_, code); };

    ComboType = new QComboBox(this);
    ComboType->setObjectName(QStringLiteral("ComboType"));
    for (const TypeEntry& t : kTypes) {
        ComboType->addItem(text(t.name.en, t.name.fr));
    }
    ComboType->setAccessibleName(text("Type", "Type"));

    auto* colours = new QGridLayout;
    // Each box starts with code "00" and has its label as buddy. The lambda captures i, so a click
    // reaches pickColour with that box's index.
    for (int i = 0; i < kColourBoxes; ++i) {
        PicCouleur[i] = new ColourBox(QStringLiteral("00"), this);
        PicCouleur[i]->setObjectName(QStringLiteral("PicCouleur%1").arg(i));
        LabelCouleur[i] = new QLabel(this);
        LabelCouleur[i]->setObjectName(QStringLiteral("LabelCouleur%1").arg(i));
        LabelCouleur[i]->setBuddy(PicCouleur[i]);
        colours->addWidget(LabelCouleur[i], i, 0);
        colours->addWidget(PicCouleur[i], i, 1);
        connect(PicCouleur[i], &QAbstractButton::clicked, this, [this, i] { pickColour(i); });
    }
    colours->setColumnStretch(2, 1);

    TextOrientation = makeTextField(this, QStringLiteral("TextOrientation"), 3);
    TextOrientation->setFixedWidth(TextOrientation->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 14);

    auto* detail = new QGroupBox(text("Detail level", "Niveau de d\xc3\xa9tail"), this);
    detail->setObjectName(QStringLiteral("FrameDetail"));
    auto* detailLayout = new QVBoxLayout(detail);
    auto* detailGroup = new QButtonGroup(this);
    // Button ids 0..4 follow kDetails. The group is exclusive, so at most one density is checked
    // at a time.
    for (int i = 0; i < 5; ++i) {
        OptionDetail[i] = new QRadioButton(text(kDetails[i].name.en, kDetails[i].name.fr), detail);
        OptionDetail[i]->setObjectName(QStringLiteral("OptionDetail%1").arg(i));
        detailGroup->addButton(OptionDetail[i], i);
        detailLayout->addWidget(OptionDetail[i]);
    }

    TextComment = makeTextField(this, QStringLiteral("TextComment"), 80);
    TextComment->setMinimumWidth(TextComment->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('x'))));

    auto* left = new QVBoxLayout;
    left->addWidget(ComboType);
    left->addLayout(colours);
    auto* heading = new QHBoxLayout;
    heading->addWidget(captionFor(TextOrientation, text("Heading", "Orientation"), this));
    heading->addWidget(TextOrientation);
    heading->addWidget(new QLabel(QStringLiteral("deg."), this));
    heading->addStretch(1);
    left->addLayout(heading);
    left->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(detail, 0, Qt::AlignTop);

    auto* comment = new QHBoxLayout;
    comment->addWidget(captionFor(TextComment, text("Comment :", "Commentaire :"), this));
    comment->addWidget(TextComment, 1);

    auto* top = new QVBoxLayout(this);
    top->addLayout(columns);
    top->addLayout(comment);
    top->addLayout(buttonRow());
    // With a fixed-size constraint the dialog takes its layout's size hint, so hiding or showing
    // colour boxes resizes the window.
    top->setSizeConstraint(QLayout::SetFixedSize);

    connect(ComboType, &QComboBox::currentIndexChanged, this, [this] { showTypeColours(); });
    load();
}

void frmDyn::load()
{
    const Object& o = object();
    namespace d = rows::dyn;
    const QString type = upperText(o.value(d::Type));
    // The loop has no break, but the keywords are distinct, so at most one entry matches.
    int index = -1;
    for (int i = 0; i < kTypeCount; ++i) {
        if (type == QLatin1String(kTypes[i].keyword)) {
            index = i;
        }
    }
    // Drops an extra entry left by an earlier load, so repeated loads never stack unknown types in
    // the combo.
    if (ComboType->count() > kTypeCount) {
        ComboType->removeItem(kTypeCount);
    }
    otherType_.clear();
    // Example: a stored "helico" becomes otherType_ "HELICO" at combo index 5. An empty type adds
    // nothing and selects index 0, the first type.
    if (index < 0 && !type.isEmpty()) {
        // Kept as it stands in the project (a helicopter or a boat, say).
        otherType_ = type;
        ComboType->addItem(type);
        index = kTypeCount;
    }
    for (int i = 0; i < kColourBoxes; ++i) {
        // The five codes come from consecutive columns starting at colours::First, and each is
        // padded by setBoxCode.
        setBoxCode(i, QString::fromStdString(o.cell(d::Couleur, cols::colours::First + i).toText()).trimmed());
    }
    ComboType->setCurrentIndex(index < 0 ? 0 : index);
    // Called directly because setCurrentIndex emits no signal when the index is already the one
    // chosen.
    showTypeColours();
    TextOrientation->setText(numberForField(o.value(d::Orientation)));
    const QString density = upperText(o.value(d::Detail));
    // An empty or unknown density falls back to index 0, the first keyword.
    int detail = 0;
    for (int i = 0; i < 5; ++i) {
        if (density == QLatin1String(kDetails[i].keyword)) {
            detail = i;
        }
    }
    OptionDetail[detail]->setChecked(true);
    TextComment->setText(textForField(o.value(d::Comment)));
}

// Any index outside the table, the appended entry or -1, hides every box and label. The accessible
// name copies the label text, so hidden boxes get an empty name.
void frmDyn::showTypeColours()
{
    const int t = ComboType->currentIndex();
    for (int i = 0; i < kColourBoxes; ++i) {
        const Caption* c = (t >= 0 && t < kTypeCount) ? &kTypes[t].colours[i] : nullptr;
        const bool shown = c != nullptr && c->en != nullptr;
        LabelCouleur[i]->setText(shown ? text(c->en, c->fr) : QString());
        PicCouleur[i]->setAccessibleName(LabelCouleur[i]->text());
        LabelCouleur[i]->setVisible(shown);
        PicCouleur[i]->setVisible(shown);
    }
}

void frmDyn::pickColour(int box)
{
    // Clicks on hidden boxes are ignored. An empty picker result leaves the box unchanged.
    if (PicCouleur[box]->isHidden() || !picker_) {
        return;
    }
    const QString chosen = picker_(PicCouleur[box]->code());
    if (!chosen.isEmpty()) {
        setBoxCode(box, chosen);
    }
}

void frmDyn::setBoxCode(int box, const QString& code)
{
    QString c = code;
    // "5" becomes "05" and "" becomes "00". A code already two or more characters long is kept as
    // it is.
    while (c.size() < 2) {
        c.prepend(QLatin1Char('0'));
    }
    PicCouleur[box]->setCode(c);
    // The box is named by its caption, not by its code.
    PicCouleur[box]->setAccessibleName(LabelCouleur[box]->text());
}

bool frmDyn::check()
{
    // Names and comments first: the project file must give them back as typed.
    if (!checkFreeTexts(*this, {TextComment})) {
        return false;
    }
    // Both bounds are inclusive: 0 and 359 pass, and 360 is refused with the message below.
    const std::optional<double> v = numberWithin(TextOrientation, 0, 359);
    if (!v) {
        return fail(TextOrientation, "Heading must be numeric, greater or equal than zero and less than 360 degrees.",
                    "L'orientation doit \xc3\xaatre num\xc3\xa9rique et comprise entre 0 et 359 degr\xc3\xa8s.");
    }
    // heading_ holds the value shown by showWholePart, and store writes that value, not the
    // field's text.
    heading_ = showWholePart(TextOrientation, *v);
    return true;
}

void frmDyn::store()
{
    Object& o = object();
    namespace d = rows::dyn;
    const int t = ComboType->currentIndex();
    // The appended entry writes otherType_, already trimmed and upper-cased by load, so an unknown
    // type comes back unchanged apart from case and spaces.
    const std::string type = (t >= 0 && t < kTypeCount) ? kTypes[t].keyword : otherType_.toStdString();
    o.value(d::Type) = Cell(type);
    // Uses the heading cached by check. Without a check first it would be 0 or the value from an
    // earlier check.
    o.value(d::Orientation) = wholeTextCell(heading_);
    for (int i = 0; i < kColourBoxes; ++i) {
        o.cell(d::Couleur, cols::colours::First + i) = Cell(PicCouleur[i]->code().toStdString());
    }
    // load always checks one button and the group is exclusive, so exactly one keyword is written.
    for (int i = 0; i < 5; ++i) {
        if (OptionDetail[i]->isChecked()) {
            o.value(d::Detail) = Cell(kDetails[i].keyword);
        }
    }
    o.value(d::Comment) = textCell(TextComment->text());
}

}  // namespace brv
