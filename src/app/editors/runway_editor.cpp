/*
 * Edits one runway. frmPis shows its length, width, heading, number and letter, surface, lights,
 * markings and comment, and writes them into the runway object on OK. It also opens eight
 * equipment sub-dialogs, which get its RunwayContext and the end numbers it derives from the
 * runway number being typed. load() fills the form once from the model, in the constructor; ok()
 * runs check() and only then store(). openRunwayEditor runs the dialog as one undo step over the
 * runway and the DYN2 aircraft record, and registerRunwayEditors installs it for runway objects.
 */
#include "editors/runway_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "editors/runway_dialogs.h"
#include "model/rows.h"
#include "kit/colour_chooser.h"
#include "shell/main_window.h"
#include "kit/texts.h"
#include "text/numbers.h"
#include "units/units.h"
#include "model/upper.h"
#include "kit/dialog_step.h"
#include "kit/free_text.h"

namespace brv {

using namespace runwayui;

namespace piste = rows::piste;

namespace {

// Surface keywords, in the order of the surface list.
const std::array<const char*, 4> kSurfaces = {"BETON", "HERBE", "GOUDRON", "TERRE"};
// Runway letters, in the order of the letter list (entry 0: none).
const std::array<const char*, 4> kLetters = {"", "R", "L", "C"};
// Light codes of the light list's entries.
const std::array<int, 6> kLightCodes = {0, 1, 2, 4, 5, 7};

// The entry of the light list for a stored light code.
int lightEntry(double code)
{
    // Maps a stored light code to its list entry, the reverse of kLightCodes. Code 3 also shows as
    // entry 2, which store() writes back as 2. Any other unknown code shows as entry 0, "None".
    // Example: code 5 gives entry 4, and kLightCodes[4] stores 5 again.
    if (code == 1) return 1;
    if (code == 2 || code == 3) return 2;
    if (code == 4) return 3;
    if (code == 5) return 4;
    if (code == 7) return 5;
    return 0;
}

// Marking options: index of the 150 m and of the 300 m distance markers.
constexpr int k150 = 0;
// These indexes serve both CheckType1 and the characters of the markings code, and they follow the
// order of markingTexts in the constructor.
constexpr int k300 = 3;

}  // namespace

// Builds the fields grid, markings group, equipment buttons, comment line and button row. It then
// wires the text fields to the default-button switch and the runway number to updateEnds. load()
// comes last, once every widget and connection exists.
frmPis::frmPis(const RunwayContext& context, QWidget* parent)
    : DesignerDialog(context.language, *context.prompter, context.help, kHelpTopic, parent), context_(context)
{
    setObjectName(QStringLiteral("frmPis"));
    setWindowTitle(text("Runway ", "Piste ") + QString::fromStdString(num::strDouble(context.runway)));

    const QStringList units = {text("Meters", "Mètres"), text("Feet", "Pieds")};
    TextLongueur = makeNumberField(this, "TextLongueur", 5);
    ComboLongueur = makeCombo(this, "ComboLongueur", units);
    TextLargeur = makeNumberField(this, "TextLargeur", 4);
    ComboLargeur = makeCombo(this, "ComboLargeur", units);
    TextOrientation = makeNumberField(this, "TextOrientation", 3);
    TextId1 = makeNumberField(this, "TextId1", 2);
    ComboId2 = makeCombo(this, "ComboId2",
                         {QString(), text("Right", "Droite"), text("Left", "Gauche"), text("Center", "Centre")});
    ComboSurface = makeCombo(this, "ComboSurface",
                             {text("Concrete", "Béton"), text("Grass", "Herbe"), text("Asphalt", "Goudron"),
                              text("Mud", "Terre")});
    ComboType2 = makeCombo(this, "ComboType2",
                           {text("None", "Aucun"), text("Border line, med intensity", "Côtés, basse intensité"),
                            text("Border line, high intensity", "Côtés, haute intensité"),
                            text("Centerline", "Ligne centrale"),
                            text("Centerline & Border line, med int", "Ligne centrale et côtés, basse int"),
                            text("Centerline & Border line, high int", "Ligne centrale et côtés, haute int")});
    TextComment = makeField(this, "TextComment", 80);

    auto* fields = new QGridLayout;
    fields->addWidget(captionFor(TextLongueur, text("&Length :", "&Longueur :"), this), 0, 0);
    fields->addWidget(TextLongueur, 0, 1);
    fields->addWidget(ComboLongueur, 0, 2);
    ComboLongueur->setAccessibleName(text("Length unit", "Unité de longueur"));
    fields->addWidget(captionFor(TextLargeur, text("&Width :", "La&rgeur :"), this), 1, 0);
    fields->addWidget(TextLargeur, 1, 1);
    fields->addWidget(ComboLargeur, 1, 2);
    ComboLargeur->setAccessibleName(text("Width unit", "Unité de largeur"));
    fields->addWidget(captionFor(TextOrientation, text("Hea&ding :", "&Orientation :"), this), 2, 0);
    fields->addWidget(TextOrientation, 2, 1);
    fields->addWidget(new QLabel(text("degrees", "degrés"), this), 2, 2);
    fields->addWidget(captionFor(TextId1, text("Runway &number :", "&Numéro de piste :"), this), 3, 0);
    fields->addWidget(TextId1, 3, 1);
    fields->addWidget(ComboId2, 3, 2);
    ComboId2->setAccessibleName(text("Runway letter", "Lettre de piste"));
    fields->addWidget(captionFor(ComboSurface, text("S&urface :", "Surfa&ce :"), this), 4, 0);
    fields->addWidget(ComboSurface, 4, 1, 1, 2);
    fields->addWidget(captionFor(ComboType2, text("Li&ghts :", "&Balisage :"), this), 5, 0);
    fields->addWidget(ComboType2, 5, 1, 1, 2);
    fields->setColumnStretch(3, 1);

    auto* markings = new QGroupBox(text("Markings", "Marquages"), this);
    markings->setObjectName(QStringLiteral("FrameMarquage"));
    auto* markingsLayout = new QVBoxLayout(markings);
    const std::array<std::pair<const char*, const char*>, 7> markingTexts = {{
        {"Distance markers each 150 meters", "Marques de distance tous les 150 m."},
        {"Id numbers", "Numéros de piste"},
        {"Centerline", "Ligne centrale"},
        {"Distance markers each 300 meters", "Marques de distance tous les 300 m."},
        {"Touchdown markers", "Marques de toucher des roues"},
        {"Threshold markers", "Marques de seuil de piste"},
        {"Border lines", "Bordures"},
    }};
    // Box i stands for character i of the markings code, and its object name carries the same
    // index, from "CheckType1(0)" to "CheckType1(6)".
    for (std::size_t i = 0; i < CheckType1.size(); ++i) {
        auto* c = new QCheckBox(text(markingTexts[i].first, markingTexts[i].second), markings);
        c->setObjectName(QStringLiteral("CheckType1(%1)").arg(i));
        markingsLayout->addWidget(c);
        CheckType1[i] = c;
    }
    // The two distance-marker options exclude each other.
    connect(CheckType1[k150], &QCheckBox::toggled, this, [this](bool on) {
        if (on) CheckType1[k300]->setChecked(false);
    });
    connect(CheckType1[k300], &QCheckBox::toggled, this, [this](bool on) {
        if (on) CheckType1[k150]->setChecked(false);
    });

    auto* equipment = new QGroupBox(text("Equipment", "Équipements"), this);
    equipment->setObjectName(QStringLiteral("FrameEquipement"));
    auto* equipmentLayout = new QVBoxLayout(equipment);
    const std::array<std::pair<const char*, const char*>, kSubCount> subTexts = {{
        {"&Threshold", "&Seuil"},
        {"&Approach", "&Approche"},
        {"IL&S", "&ILS"},
        {"&Om/Mm/Im", "O&m/Mm/Im"},
        {"&VASI", "&VASI"},
        {"&PAPI", "&PAPI"},
        {"&T-VASI", "&T-VASI"},
        {"&Plane", "&Avion"},
    }};
    const std::array<const char*, kSubCount> subNames = {"CommandSeuil", "CommandSignal", "CommandIls",
                                                         "CommandMarker", "CommandVasi", "CommandPapi",
                                                         "CommandTvasi", "CommandAvion"};
    // static_cast<Sub>(i) picks the dialog button i opens, so subTexts and subNames must follow
    // the order of the Sub enumeration. setAutoDefault(false) keeps a focused equipment button
    // from becoming the button that Enter presses.
    for (int i = 0; i < kSubCount; ++i) {
        auto* b = new QPushButton(text(subTexts[static_cast<std::size_t>(i)].first,
                                       subTexts[static_cast<std::size_t>(i)].second),
                                  equipment);
        b->setObjectName(QString::fromLatin1(subNames[static_cast<std::size_t>(i)]));
        b->setAutoDefault(false);
        const Sub which = static_cast<Sub>(i);
        connect(b, &QPushButton::clicked, this, [this, which] { openSubDialog(which); });
        equipmentLayout->addWidget(b);
        subButtons_[static_cast<std::size_t>(i)] = b;
    }
    equipmentLayout->addStretch();
    // The traffic aircraft belongs to runway 1 only.
    subButton(Sub::Plane)->setVisible(context.runway == 1);

    auto* upper = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(markings);
    upper->addLayout(left, 1);
    upper->addWidget(equipment);

    auto* comment = new QHBoxLayout;
    comment->addWidget(captionFor(TextComment, text("&Comment :", "Comm&entaire :"), this));
    comment->addWidget(TextComment, 1);

    auto* main = new QVBoxLayout(this);
    main->addLayout(upper);
    main->addLayout(comment);
    const ButtonRow buttons = addButtonRow(main);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    connect(ok_, &QPushButton::clicked, this, &frmPis::ok);

    // Typing in any of these text fields moves the default from Cancel to OK through textEdited;
    // changes to the combos and check boxes do not.
    for (QLineEdit* e : {TextLongueur, TextLargeur, TextOrientation, TextId1, TextComment}) {
        connect(e, &QLineEdit::textChanged, this, &frmPis::textEdited);
    }
    // ends_ follows the number as typed, so a sub-dialog opened before OK already labels its ends
    // with the new number.
    connect(TextId1, &QLineEdit::textChanged, this, &frmPis::updateEnds);

    load();
}

// loading_ stays set during the whole fill, so the textChanged signals that setFieldText raises do
// not switch the default to OK.
void frmPis::load()
{
    loading_ = true;
    const Object& o = context_.object();
    setFieldText(TextLongueur, cellText(o.value(piste::Longueur)));
    ComboLongueur->setCurrentIndex(upper(o.distance(piste::Longueur).unit) == "FT" ? 1 : 0);
    setFieldText(TextLargeur, cellText(o.value(piste::Largeur)));
    ComboLargeur->setCurrentIndex(upper(o.distance(piste::Largeur).unit) == "FT" ? 1 : 0);
    setFieldText(TextOrientation, cellText(o.value(piste::Cap)));
    setFieldText(TextId1, QString::fromStdString(num::format(o.cell(piste::Id, cols::runwayId::Number).toNumber(), "00")));
    int letter = 0;
    // Letters are compared upper-cased from entry 1 on. With no match, an empty cell included,
    // entry 0 (no letter) remains. Surfaces work the same way, and an unknown keyword shows as
    // entry 0, Concrete.
    for (std::size_t i = 1; i < kLetters.size(); ++i) {
        if (upper(o.cell(piste::Id, cols::runwayId::Letter)) == kLetters[i]) letter = static_cast<int>(i);
    }
    ComboId2->setCurrentIndex(letter);
    int surface = 0;
    for (std::size_t i = 0; i < kSurfaces.size(); ++i) {
        if (upper(o.value(piste::Surface)) == kSurfaces[i]) surface = static_cast<int>(i);
    }
    ComboSurface->setCurrentIndex(surface);
    ComboType2->setCurrentIndex(lightEntry(o.cell(piste::Type, cols::runwayType::Lights).toNumber()));
    // The markings code is read one character per box. Only '1' ticks a box, and a short or
    // missing code leaves the remaining boxes off. Example: "1001" ticks boxes 0 and 3, and the
    // rule below then clears box 3.
    const std::string marks = o.cell(piste::Type, cols::runwayType::Markings).toText();
    std::array<bool, 7> marked{};
    for (std::size_t i = 0; i < marked.size(); ++i) {
        marked[i] = i < marks.size() && marks[i] == '1';
    }
    // A stored code with both distance-marker options keeps the 150 m one.
    if (marked[k150]) {
        marked[k300] = false;
    }
    for (std::size_t i = 0; i < CheckType1.size(); ++i) {
        // (without the signals: the two distance markers would clear each
        // other in the order the boxes are set)
        const QSignalBlocker block(CheckType1[i]);
        CheckType1[i]->setChecked(marked[i]);
    }
    setFieldText(TextComment, QString::fromStdString(o.value(piste::Comment).toText()));
    updateEnds();
    // Cancel is the default button until a text field changes.
    ok_->setDefault(false);
    cancel_->setDefault(true);
    loading_ = false;
}

void frmPis::textEdited()
{
    // Changes made by load() itself are ignored here.
    if (loading_) {
        return;
    }
    cancel_->setDefault(false);
    ok_->setDefault(true);
}

void frmPis::updateEnds()
{
    // A number that cannot be read is passed to runwayEnds as 0.
    ends_ = runwayEnds(readUserNumber(TextId1, TextId1->text()).value_or(0.0));
}

// Checks fields in form order and stops at the first failure, which fail() reports on that field.
// Length and width are converted with the unit chosen beside them, then held to 5–7620 and 5–175
// metres. Heading (0–359) and runway number (1–36) are compared as typed.
bool frmPis::check()
{
    // Names and comments first: the project file must give them back as typed.
    if (!checkFreeTexts(*this, {TextComment})) {
        return false;
    }
    const auto metres = [](double value, int unitEntry) {
        return ConverDistanceM(Cell(value), Cell(unitEntry == 1 ? "FT" : "M")).toNumber();
    };
    const std::optional<double> length = fieldNumber(TextLongueur);
    if (!length || metres(*length, ComboLongueur->currentIndex()) < 5 ||
        metres(*length, ComboLongueur->currentIndex()) > 7620) {
        return fail(TextLongueur, "Length must be numeric, greater than 5 and less than 7620 meters (FS limits).",
                    "La longueur doit être numérique et comprise entre 5 et 7620 mètres (limites FS).");
    }
    showWhole(TextLongueur, *length);
    const std::optional<double> width = fieldNumber(TextLargeur);
    if (!width || metres(*width, ComboLargeur->currentIndex()) < 5 ||
        metres(*width, ComboLargeur->currentIndex()) > 175) {
        return fail(TextLargeur, "Width must be numeric, greater than 5 and less than 175 meters (FS limits).",
                    "La largeur doit être numérique et comprise entre 5 et 175 mètres (limites FS).");
    }
    showWhole(TextLargeur, *width);
    const std::optional<double> heading = fieldNumber(TextOrientation);
    if (!heading || *heading < 0 || *heading > 359) {
        return fail(TextOrientation,
                    "Heading must be numeric, greater or equal than zero and less than 360 degrees.",
                    "L'orientation doit être numérique et comprise entre 0 et 359 degrès.");
    }
    showWhole(TextOrientation, *heading);
    const std::optional<double> id = fieldNumber(TextId1);
    if (!id || *id < 1 || *id > 36) {
        return fail(TextId1, "Runway ID must be numeric, greater or equal than 01 and less or equal than 36.",
                    "Le numéro de piste doit être numérique et compris entre 01 et 36.");
    }
    showWhole(TextId1, *id);
    return true;
}

// Reached from ok() only after check() has passed, so the value_or(0.0) defaults are not used on
// that path. The runway number is stored as trimmed text, not as a number. std::max(0, …) maps a
// combo with no selection (index -1) to entry 0.
void frmPis::store()
{
    Object& o = context_.object();
    const auto unit = [](const QComboBox* c) { return Cell(c->currentIndex() == 1 ? "FT" : "M"); };
    assign(o.value(piste::Longueur), numberCell(fieldNumber(TextLongueur).value_or(0.0)));
    assign(o.distance(piste::Longueur).unit, unit(ComboLongueur));
    assign(o.value(piste::Largeur), numberCell(fieldNumber(TextLargeur).value_or(0.0)));
    assign(o.distance(piste::Largeur).unit, unit(ComboLargeur));
    assign(o.value(piste::Cap), numberCell(fieldNumber(TextOrientation).value_or(0.0)));
    assign(o.cell(piste::Id, cols::runwayId::Number), textCell(TextId1->text().trimmed()));
    assign(o.cell(piste::Id, cols::runwayId::Letter), textCell(QString::fromLatin1(kLetters[static_cast<std::size_t>(
                                     std::max(0, ComboId2->currentIndex()))])));
    assign(o.value(piste::Surface),
           Cell(kSurfaces[static_cast<std::size_t>(std::max(0, ComboSurface->currentIndex()))]));
    assign(o.cell(piste::Type, cols::runwayType::Lights),
           numberCell(kLightCodes[static_cast<std::size_t>(std::max(0, ComboType2->currentIndex()))]));
    // The markings become a 7-character string of '0' and '1' in box order. Example: only
    // Centerline and Border lines ticked gives "0010001".
    std::string marks;
    for (const QCheckBox* c : CheckType1) {
        marks += c->isChecked() ? '1' : '0';
    }
    assign(o.cell(piste::Type, cols::runwayType::Markings), Cell(marks));
    assign(o.value(piste::Comment), textCell(TextComment->text()));
}

void frmPis::ok()
{
    if (check()) {
        store();
        accept();
    }
}

// Each sub-dialog keeps its own copy of the context and of ends_ as they stand when it is opened,
// with this dialog as its parent.
RunwaySubDialog* frmPis::makeSubDialog(Sub which)
{
    switch (which) {
        case Sub::Threshold: return new FrmPisSe(context_, ends_, this);
        case Sub::Approach: return new frmPisSi(context_, ends_, this);
        case Sub::Ils: return new FrmPisIl(context_, ends_, this);
        case Sub::Markers: return new frmPisMa(context_, ends_, this);
        case Sub::Vasi: return new frmPisVa(context_, ends_, this);
        case Sub::Papi: return new frmPisPa(context_, ends_, this);
        case Sub::Tvasi: return new frmPisTv(context_, ends_, this);
        case Sub::Plane: return new frmPisDy(context_, ends_, this);
    }
    return nullptr;
}

void frmPis::openSubDialog(Sub which)
{
    // The Plane button is hidden for every runway but runway 1, and this guard refuses Sub::Plane
    // for them even when called directly.
    if (which == Sub::Plane && context_.runway != 1) {
        return;
    }
    // The sub-dialog runs modally and is deleted when exec() returns. Any model rows it writes
    // come from its own OK, before that return.
    std::unique_ptr<RunwaySubDialog> dialog(makeSubDialog(which));
    dialog->exec();
}

// ---- opening a runway as one step of the history ----

RunwayContext runwayContext(Form1& window, int n)
{
    // The context refers into window: prompter, help and scenery are addresses, and chooseColour
    // captures window by reference, so the context must not outlive the window. The colour chooser
    // reads the language when it is called, not when the context is built.
    RunwayContext c;
    c.language = window.language();
    c.prompter = &window.prompter();
    c.help = &window.help();
    c.scenery = &window.scenery();
    c.runway = n;
    c.chooseColour = [&window](QWidget* parent, const QString& code) {
        return ChooseColour(parent, window.language(), &window.help(), code);
    };
    return c;
}

void openRunwayEditor(Form1& window, int n)
{
    ProjectDocument& doc = window.document();
    Scenery& s = window.scenery();
    // created is true when newObject() reports a new runway, and the undo text follows it.
    const bool created = doc.newObject();
    const QString undoText = created ? window.text("New runway", "Nouvelle piste")
                                     : window.text("Edit runway", "Modification de la piste");
    // The traffic aircraft (DYN2) of runway 1 is edited from its dialog too.
    const Object dyn2Before = s.record(Record::Dyn2);
    const bool dyn2ExistedBefore = s.exists(Record::Dyn2);
    Object dyn2After;
    bool dyn2ExistsAfter = false;
    bool macro = false;

    frmPis dialog(runwayContext(window, n), &window);
    // The step covers runway object n and the DYN2 record, and the lambda's result tells run()
    // whether the dialog was accepted.
    DialogStep(doc, undoText, {ModelPart::object(Kind::Piste, n), ModelPart::single(Record::Dyn2)}).run([&] {
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // This path is taken only for a new runway whose DYN2 changed, in content or in existence.
        // For an existing runway the DYN2 changes stay in the scenery, within the parts named to
        // DialogStep.
        if (created && (!(s.record(Record::Dyn2) == dyn2Before) || s.exists(Record::Dyn2) != dyn2ExistedBefore)) {
            // For a new runway the aircraft is part of the creation: it is
            // recorded in the same step, or goes with a cancelled creation.
            dyn2After = s.record(Record::Dyn2);
            dyn2ExistsAfter = s.exists(Record::Dyn2);
            // The scenery goes back to its state from before the dialog, so DYN2's new state
            // reaches the model here only through the doc.edit below, after an accept.
            s.record(Record::Dyn2) = dyn2Before;
            s.setExists(Record::Dyn2, dyn2ExistedBefore);
            if (accepted) {
                doc.undoStack().beginMacro(undoText);
                macro = true;
            }
        }
        return accepted;
    });
    // The macro opened inside the lambda closes only after the aircraft edit. Everything the undo
    // stack receives in between, that edit included, undoes as one entry named undoText.
    if (macro) {
        doc.edit(undoText, {ModelPart::single(Record::Dyn2)}, [&] {
            s.record(Record::Dyn2) = dyn2After;
            s.setExists(Record::Dyn2, dyn2ExistsAfter);
        });
        doc.undoStack().endMacro();
    }
}

void registerRunwayEditors(ObjectEditors& editors)
{
    // Installs openRunwayEditor as the editor for Kind::Piste objects.
    editors.set(Kind::Piste, &openRunwayEditor);
}

}  // namespace brv
