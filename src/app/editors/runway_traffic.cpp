// frmPisDy: the aircraft that flies the traffic circuit of runway 1 (the
// DYN2 record): its type, its colours, how often it flies and a comment.

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editors/runway_dialogs.h"
#include "model/rows.h"
#include "kit/colour_chooser.h"
#include "model/upper.h"
#include "kit/free_text.h"

namespace brv {

using namespace runwayui;

namespace dyn2 = rows::dyn2;

namespace {

// Type keywords of the type list's entries 1 to 4 (entry 0: no aircraft).
const std::array<const char*, 5> kTypes = {"", "CESSNA", "MILJET", "LEARJET", "BIGJET"};
// Density keywords, in the same order as the five radio buttons. load() maps an unknown or missing
// keyword to entry 0 (very sparse), and store() writes the keyword of the checked button.
const std::array<const char*, 5> kDensities = {"VERYSPARSE", "SPARSE", "NORMAL", "DENSE", "VERYDENSE"};

using TextPair = std::pair<const char*, const char*>;
// The colour labels of each type (the boxes beyond them are hidden).
const std::vector<TextPair>& colourLabels(int entry)
{
    // Entry 0 (no aircraft), entry 2 (military jet) and any other index get this empty list, so
    // showType() hides all five colour boxes for them.
    static const std::vector<TextPair> none;
    static const std::vector<TextPair> cessna = {{"Nose", "Nez"},
                                                 {"Upper body", "Haut du fuselage"},
                                                 {"Down body", "Bas du fuselage"},
                                                 {"Tail", "Queue"},
                                                 {"Wings", "Ailes"}};
    static const std::vector<TextPair> learjet = {
        {"Body", "fuselage"}, {"Wings", "Ailes"}, {"Tail", "Queue"}, {"Engines", "Réacteurs"}};
    static const std::vector<TextPair> airliner = {
        {"Nose", "Nez"}, {"Body", "Fuselage"}, {"Wings", "Ailes"}, {"Tail", "Queue"}, {"Engines", "Réacteurs"}};
    // The list's size decides how many boxes showType() shows, counting from box 0. The Cessna and
    // the airliner show all five, and the Learjet shows the first four.
    switch (entry) {
        case 1: return cessna;
        case 3: return learjet;
        case 4: return airliner;
        default: return none;
    }
}

// A stored colour code as its box shows it: two digits, a "0" in front of
// a single one.
QString colourCode(const Cell& c)
{
    // Example: a stored "7" comes back as "07" and a blank cell as "00". A text of two or more
    // characters is kept as it is after trimming.
    QString t = QString::fromStdString(c.toText()).trimmed();
    while (t.size() < 2) {
        t.prepend(QLatin1Char('0'));
    }
    return t;
}

}  // namespace

frmPisDy::frmPisDy(const RunwayContext& context, const RunwayEnds& ends, QWidget* parent)
    : RunwaySubDialog(context, ends, 746, parent)
{
    setObjectName(QStringLiteral("frmPisDy"));
    setWindowTitle(text("Plane in operation", "Avion en opérations"));

    // The entries must stay in kTypes order, because the combo's index is also the index of the
    // type keyword that is read and written.
    type_ = makeCombo(this, "ComboType",
                      {text("None", "Aucun"), QStringLiteral("Cessna"),
                       text("Military jet (f18)", "Jet militaire (f18)"), QStringLiteral("Learjet"),
                       text("Airliner", "Biréacteur commercial")});
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(captionFor(type_, text("&Type :", "&Type :"), this));
    typeRow->addWidget(type_);
    typeRow->addStretch();

    auto* colourGroup = new QGroupBox(text("Colors", "Couleurs"), this);
    colourGroup->setObjectName(QStringLiteral("FrameCouleur"));
    auto* colourGrid = new QGridLayout(colourGroup);
    // All five boxes are built once for every type. showType() only hides, shows and relabels
    // them, so box i always stays tied to colour column First + i.
    for (int i = 0; i < 5; ++i) {
        auto* box = new ColourBox(QStringLiteral("00"), colourGroup);
        box->setObjectName(QStringLiteral("PicCouleur(%1)").arg(i));
        box->setFocusPolicy(Qt::StrongFocus);
        auto* label = new QLabel(colourGroup);
        label->setObjectName(QStringLiteral("LabelCouleur(%1)").arg(i));
        label->setBuddy(box);
        colourGrid->addWidget(label, i, 0);
        colourGrid->addWidget(box, i, 1);
        // Capturing i lets each box open the chooser for its own column.
        connect(box, &QAbstractButton::clicked, this, [this, i] { pickColour(i); });
        colours_[static_cast<std::size_t>(i)] = box;
        colourLabels_[static_cast<std::size_t>(i)] = label;
    }
    colourGrid->setColumnStretch(2, 1);
    // Room for the five boxes of the types that have them, whichever is shown.
    colourGroup->setMinimumHeight(colourGroup->sizeHint().height());

    densityGroup_ = new QGroupBox(text("Density", "Densité"), this);
    densityGroup_->setObjectName(QStringLiteral("FrameDetail"));
    auto* densityLayout = new QVBoxLayout(densityGroup_);
    const std::array<TextPair, 5> densityTexts = {{{"Very sparse", "Très clairsemé"},
                                                   {"Sparse", "Clairsemé"},
                                                   {"Normal", "Normal"},
                                                   {"Dense", "Dense"},
                                                   {"Very dense", "Très dense"}}};
    for (std::size_t k = 0; k < density_.size(); ++k) {
        auto* b = new QRadioButton(text(densityTexts[k].first, densityTexts[k].second), densityGroup_);
        b->setObjectName(QStringLiteral("OptionDetail(%1)").arg(k));
        densityLayout->addWidget(b);
        density_[k] = b;
    }

    // The comment field takes at most 80 characters.
    comment_ = makeField(this, "TextComment", 80);
    auto* commentRow = new QHBoxLayout;
    commentRow->addWidget(captionFor(comment_, text("&Comment :", "&Commentaire :"), this));
    commentRow->addWidget(comment_, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(colourGroup, 1);
    middle->addWidget(densityGroup_);

    auto* body = new QVBoxLayout;
    body->addLayout(typeRow);
    body->addLayout(middle);
    body->addLayout(commentRow);

    // load() blocks this signal while it sets the index and then calls showType() itself, so the
    // boxes are laid out once per load.
    connect(type_, &QComboBox::currentIndexChanged, this, &frmPisDy::showType);
    finish(body);
    // load() runs last, once every box, button and field it fills exists.
    load();
}

void frmPisDy::showType(int entry)
{
    // Each shown box's accessible name joins its label and its code, for example "Nose 07". Hidden
    // boxes keep their codes, and store() still writes all five.
    const std::vector<TextPair>& labels = colourLabels(entry);
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        const bool shown = i < labels.size();
        colours_[i]->setVisible(shown);
        colourLabels_[i]->setVisible(shown);
        if (shown) {
            colourLabels_[i]->setText(text(labels[i].first, labels[i].second));
            colours_[i]->setAccessibleName(colourLabels_[i]->text() + QLatin1Char(' ') + colours_[i]->code());
        }
    }
    // With no aircraft, the density and comment are disabled and the comment is emptied, so
    // nothing typed there survives a switch to "None".
    const bool aircraft = entry > 0;
    densityGroup_->setEnabled(aircraft);
    comment_->setEnabled(aircraft);
    if (!aircraft) {
        comment_->clear();
    }
}

void frmPisDy::load()
{
    const Scenery& s = *context_.scenery;
    const Object& r = s.record(Record::Dyn2);
    int entry = 0;
    // When the record is absent, the type stays at entry 0, but colours, density and comment are
    // still read from the record's cells.
    if (s.exists(Record::Dyn2)) {
        // Keywords are compared in upper case, so "cessna" selects entry 1. An unknown keyword
        // leaves entry 0.
        for (std::size_t k = 1; k < kTypes.size(); ++k) {
            if (upper(r.value(dyn2::Type)) == kTypes[k]) {
                entry = static_cast<int>(k);
            }
        }
    }
    for (int i = 0; i < 5; ++i) {
        colours_[static_cast<std::size_t>(i)]->setCode(colourCode(r.cell(dyn2::Couleur, cols::colours::First + i)));
    }
    int density = 0;
    for (std::size_t k = 0; k < kDensities.size(); ++k) {
        if (upper(r.value(dyn2::Detail)) == kDensities[k]) {
            density = static_cast<int>(k);
        }
    }
    // Exactly one density button is checked after loading; it is the first button when the keyword
    // matched none.
    density_[static_cast<std::size_t>(density)]->setChecked(true);
    setFieldText(comment_, QString::fromStdString(r.value(dyn2::Comment).toText()));
    {
        const QSignalBlocker block(type_);
        type_->setCurrentIndex(entry);
    }
    showType(entry);
}

void frmPisDy::pickColour(int i)
{
    ColourBox* box = colours_[static_cast<std::size_t>(i)];
    // Without a colour chooser in the context, clicking a box does nothing.
    if (!context_.chooseColour) {
        return;
    }
    const QString code = context_.chooseColour(this, box->code());
    box->setCode(code);
    // The accessible name is refreshed only for a box that the current type shows, the same rule
    // showType() uses.
    if (i < static_cast<int>(colourLabels(type_->currentIndex()).size())) {
        box->setAccessibleName(colourLabels_[static_cast<std::size_t>(i)]->text() + QLatin1Char(' ') + code);
    }
}

// Only the comment is tested. A failure leaves the dialog open with nothing stored.
bool frmPisDy::check()
{
    // Names and comments first: the project file must give them back as typed.
    if (!checkFreeTexts(*this, {comment_})) {
        return false;
    }
    return true;
}

void frmPisDy::store()
{
    Scenery& s = *context_.scenery;
    const int entry = type_->currentIndex();
    // Choosing "None" only marks the record as absent; its cells are left as they are here.
    if (entry <= 0) {
        s.setExists(Record::Dyn2, false);
        return;
    }
    s.setExists(Record::Dyn2, true);
    Object& r = s.record(Record::Dyn2);
    assign(r.value(dyn2::Type), Cell(kTypes[static_cast<std::size_t>(entry)]));
    for (int i = 0; i < 5; ++i) {
        assign(r.cell(dyn2::Couleur, cols::colours::First + i), textCell(colours_[static_cast<std::size_t>(i)]->code()));
    }
    // If no button were checked, entry 0 would be written.
    int density = 0;
    for (std::size_t k = 0; k < density_.size(); ++k) {
        if (density_[k]->isChecked()) {
            density = static_cast<int>(k);
        }
    }
    assign(r.value(dyn2::Detail), Cell(kDensities[static_cast<std::size_t>(density)]));
    assign(r.value(dyn2::Comment), textCell(comment_->text()));
}

}  // namespace brv
