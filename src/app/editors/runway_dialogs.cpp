// The runway sub-dialogs' common part, the thresholds and the ILS.

#include "editors/runway_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/rows.h"
#include "units/units.h"
#include "model/upper.h"
#include "kit/free_text.h"

namespace brv {

using namespace runwayui;

namespace piste = rows::piste;

namespace {

// Converts a length given with a unit keyword ("M", "FT", "KM" or "NM", as the callers pass them)
// through ConverDistanceM. The range checks therefore compare one measure whatever unit the combo
// shows.
double metres(double value, const char* unit)
{
    return ConverDistanceM(Cell(value), Cell(unit)).toNumber();
}

}  // namespace

// ---- common part ----

RunwaySubDialog::RunwaySubDialog(const RunwayContext& context, const RunwayEnds& ends, int helpTopic,
                                 QWidget* parent)
    : DesignerDialog(context.language, *context.prompter, context.help, helpTopic, parent),
      context_(context),
      ends_(ends)
{
}

// End 0 is labelled from ends_.start. Any other value is labelled from ends_.far, so callers pass
// only 0 or 1.
QString RunwaySubDialog::endText(int end) const
{
    return endLabel(language(), end == 0 ? ends_.start : ends_.far);
}

// Builds the dialog's top layout around body and adds the shared button row with OK as the
// default. It routes OK to ok() rather than a plain accept, so no sub-dialog closes on OK before
// its checks pass. Subclasses call it at the end of their constructor, before load(). The fixed
// size constraint holds the dialog at the size of its contents.
void RunwaySubDialog::finish(QLayout* body)
{
    auto* main = new QVBoxLayout(this);
    main->addLayout(body);
    main->addSpacing(6);
    ok_ = addButtonRow(main, ButtonRowOptions().okAsDefault()).ok;
    connect(ok_, &QPushButton::clicked, this, &RunwaySubDialog::ok);
    main->setSizeConstraint(QLayout::SetFixedSize);
}

// When check() fails, it has already shown its message. The dialog then stays open and store() is
// not reached, so the model is written only after every check has passed.
void RunwaySubDialog::ok()
{
    if (check()) {
        store();
        accept();
    }
}

// ---- FrmPisSe: thresholds ----

namespace {
// The model row of each end's threshold, indexed like sides_: 0 is the start end and 1 the far
// end.
constexpr std::array<int, 2> kSeuilRows = {piste::SeuilDebut, piste::SeuilFin};
}  // namespace

// Builds one identical column of controls per end, each column switched by its end check box and
// named per end through endControlName. load() runs last, after finish(), so every field exists
// and every toggled signal is connected when the model is read.
FrmPisSe::FrmPisSe(const RunwayContext& context, const RunwayEnds& ends, QWidget* parent)
    : RunwaySubDialog(context, ends, 741, parent)
{
    setObjectName(QStringLiteral("FrmPisSe"));
    setWindowTitle(text("Runway threshold", "Seuil de piste"));
    const QStringList units = {text("Meters", "Mètres"), text("Feet", "Pieds")};
    auto* body = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        End& e = sides_[static_cast<std::size_t>(i)];
        e.check = new QCheckBox(endText(i), this);
        e.check->setObjectName(QString::fromLatin1(endControlName("CheckSeuil", i)));
        e.displaced = makeNumberField(this, endControlName("TextDecale", i).constData(), 4);
        e.displacedUnit = makeCombo(this, endControlName("ComboDecale", i).constData(), units);
        e.stopway = makeNumberField(this, endControlName("TextInterdit", i).constData(), 4);
        e.stopwayUnit = makeCombo(this, endControlName("ComboInterdit", i).constData(), units);
        auto* grid = new QGridLayout;
        grid->addWidget(e.check, 0, 0, 1, 3);
        grid->addWidget(captionFor(e.displaced, text("Displaced threshold :", "Seuil décalé :"), this), 1, 0);
        grid->addWidget(e.displaced, 1, 1);
        grid->addWidget(e.displacedUnit, 1, 2);
        grid->addWidget(captionFor(e.stopway, text("Stopway :", "Seuil interdit :"), this), 2, 0);
        grid->addWidget(e.stopway, 2, 1);
        grid->addWidget(e.stopwayUnit, 2, 2);
        grid->setColumnMinimumWidth(0, 20);
        // Screen readers tell the two ends apart.
        e.displaced->setAccessibleName(endText(i) + QLatin1Char(' ') + e.displaced->accessibleName());
        e.stopway->setAccessibleName(endText(i) + QLatin1Char(' ') + e.stopway->accessibleName());
        // The unit combo's name is built from the field's name after the end prefix was added
        // above. Done in this order, the unit's name carries the end too.
        e.displacedUnit->setAccessibleName(e.displaced->accessibleName() + text(" unit", " unité"));
        e.stopwayUnit->setAccessibleName(e.stopway->accessibleName() + text(" unit", " unité"));
        // A user toggle reloads that end from the model through tick(), so unticking and ticking
        // again drops any values typed meanwhile.
        connect(e.check, &QCheckBox::toggled, this, [this, i](bool on) { tick(i, on); });
        if (i == 1) {
            body->addSpacing(16);
        }
        body->addLayout(grid);
    }
    finish(body);
    load();
}

// Enables or disables one end's four controls. When switched off, both lengths are emptied, so
// check() skips them and store() empties the row. When switched on, lengths and units are read
// back from that end's row in the model.
void FrmPisSe::tick(int i, bool on)
{
    End& e = sides_[static_cast<std::size_t>(i)];
    for (QWidget* w : std::initializer_list<QWidget*>{e.displaced, e.displacedUnit, e.stopway, e.stopwayUnit}) {
        w->setEnabled(on);
    }
    if (!on) {
        e.displaced->clear();
        e.stopway->clear();
        return;
    }
    const Object& o = runway();
    const int row = kSeuilRows[static_cast<std::size_t>(i)];
    const Cell& displaced = o.distance(row, cols::threshold::Displaced).value;
    // A displaced length of 0 is no displaced threshold.
    setFieldText(e.displaced, displaced.toText() == "0" ? QString() : cellText(displaced));
    // Only the unit keyword "FT", compared upper-cased, selects feet; an empty unit or any other
    // keyword shows metres.
    e.displacedUnit->setCurrentIndex(upper(o.distance(row, cols::threshold::Displaced).unit) == "FT" ? 1 : 0);
    setFieldText(e.stopway, cellText(o.distance(row, cols::threshold::Stopway).value));
    e.stopwayUnit->setCurrentIndex(upper(o.distance(row, cols::threshold::Stopway).unit) == "FT" ? 1 : 0);
}

// Called from the constructor. An end counts as present when its row's first cell holds text. The
// blocker keeps setChecked from reaching tick through the toggled connection. tick is then called
// once directly, so an end that starts off also gets its controls disabled, although its box never
// toggled.
void FrmPisSe::load()
{
    for (int i = 0; i < 2; ++i) {
        End& e = sides_[static_cast<std::size_t>(i)];
        const bool on = !runway().cell(kSeuilRows[static_cast<std::size_t>(i)], 1).toText().empty();
        const QSignalBlocker block(e.check);
        e.check->setChecked(on);
        tick(i, on);
    }
}

// Blank lengths pass whether or not the end is ticked. A filled length must parse and lie between
// 5 and 9999 metres after conversion: 4 in metres fails, 12 passes. It stops at the first failing
// field: start end before far end, displaced before stopway.
bool FrmPisSe::check()
{
    for (int i = 0; i < 2; ++i) {
        End& e = sides_[static_cast<std::size_t>(i)];
        for (auto [field, unit] : {std::pair{e.displaced, e.displacedUnit}, std::pair{e.stopway, e.stopwayUnit}}) {
            if (isBlank(field->text())) {
                continue;
            }
            const std::optional<double> v = fieldNumber(field);
            // When parsing fails, m is 0. !v rejects the field anyway, so the 0 only keeps the
            // expression defined.
            const double m = v ? metres(*v, unit->currentIndex() == 1 ? "FT" : "M") : 0;
            if (!v || m < 5 || m > 9999) {
                return fail(field, "Length must be empty or numeric, greater than 5 and less than 10000 meters.",
                            "La longueur doit être vide ou numérique et comprise entre 5 et 10000 mètres.");
            }
            showWhole(field, *v);
        }
    }
    return true;
}

// Rebuilds every column of both threshold rows. cells starts all empty and only the columns in use
// get filled, so the final loop also empties columns that held data before. An unticked end, or a
// ticked end with both lengths blank or 0, leaves its row empty, and load() reads an empty row as
// no threshold.
void FrmPisSe::store()
{
    Object& o = runway();
    for (int i = 0; i < 2; ++i) {
        const End& e = sides_[static_cast<std::size_t>(i)];
        const int row = kSeuilRows[static_cast<std::size_t>(i)];
        namespace th = cols::threshold;
        std::array<Cell, th::Last + 1> cells{};  // by column (index 0 unused)
        if (e.check->isChecked()) {
            const double displaced = isBlank(e.displaced->text()) ? 0 : fieldNumber(e.displaced).value_or(0);
            const double stopway = isBlank(e.stopway->text()) ? 0 : fieldNumber(e.stopway).value_or(0);
            // The kind code adds flags: 1 for a displaced threshold, 2 for a stopway. Example:
            // displaced 150 with a blank stopway gives 1, and both filled gives 3.
            const int kind = (displaced != 0 ? 1 : 0) + (stopway != 0 ? 2 : 0);
            if (kind != 0) {
                cells[th::Kind] = Cell(std::to_string(kind));
                // The displaced length and its unit are written even when the length is 0 (kind 2,
                // stopway only). tick() then shows that stored 0 as an empty field.
                cells[th::Displaced] = numberCell(displaced);
                cells[th::Displaced + 1] = Cell(e.displacedUnit->currentIndex() == 1 ? "FT" : "M");
                if (stopway != 0) {
                    cells[th::Stopway] = numberCell(stopway);
                    cells[th::Stopway + 1] = Cell(e.stopwayUnit->currentIndex() == 1 ? "FT" : "M");
                }
            }
        }
        // Columns from cols::Value up to th::Last are assigned, so index 0 of cells never reaches
        // the model.
        for (int c = cols::Value; c <= th::Last; ++c) {
            assign(o.cell(row, c), cells[static_cast<std::size_t>(c)]);
        }
    }
}

// ---- FrmPisIl: ILS ----

namespace {
// The ILS row of each end, indexed like sides_. The range is kept in a separate row, listed below
// in the same order.
constexpr std::array<int, 2> kIlsRows = {piste::IlsDebut, piste::IlsFin};
constexpr std::array<int, 2> kIlsRangeRows = {piste::IlsDebutRange, piste::IlsFinRange};
// Option keywords in the order of End::options and of optionTexts in the constructor. Entry k of
// each list refers to the same option.
const std::array<const char*, 4> kIlsOptions = {"NODME", "NOLOC", "NOGLIDE", "DMELOC"};
}  // namespace

// Built like the threshold dialog: two columns of per-end controls, each with its four option
// boxes, then finish() and load().
FrmPisIl::FrmPisIl(const RunwayContext& context, const RunwayEnds& ends, QWidget* parent)
    : RunwaySubDialog(context, ends, 742, parent)
{
    setObjectName(QStringLiteral("FrmPisIl"));
    setWindowTitle(QStringLiteral("ILS"));
    const QStringList units = {text("Kilometers", "Kilomètres"), text("Nautical miles", "Miles nautiques")};
    const std::array<std::pair<const char*, const char*>, 4> optionTexts = {{
        {"Without DME", "Sans DME"},
        {"Without Loc", "Sans Loc"},
        {"Without Glide", "Sans Glide"},
        {"DME at Loc", "DME sur Loc"},
    }};
    const std::array<const char*, 4> optionNames = {"CheckSansDme", "CheckSansLoc", "CheckSansGlide", "CheckDmeLoc"};
    auto* body = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        End& e = sides_[static_cast<std::size_t>(i)];
        e.check = new QCheckBox(endText(i), this);
        e.check->setObjectName(QString::fromLatin1(endControlName("CheckIls", i)));
        e.frequency = makeNumberField(this, endControlName("TextFreq", i).constData(), 6);
        e.glide = makeNumberField(this, endControlName("TextGlide", i).constData(), i == 0 ? 5 : 3);
        e.range = makeNumberField(this, endControlName("TextPortee", i).constData(), 4);
        e.rangeUnit = makeCombo(this, endControlName("ComboPortee", i).constData(), units);
        e.id = makeField(this, endControlName("TextId", i).constData(), 5);
        e.name = makeField(this, endControlName("TextNom", i).constData(), 24);
        auto* grid = new QGridLayout;
        grid->addWidget(e.check, 0, 0, 1, 3);
        grid->addWidget(captionFor(e.frequency, text("Frequency", "Fréquence"), this), 1, 0);
        grid->addWidget(e.frequency, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Mhz"), this), 1, 2);
        grid->addWidget(captionFor(e.glide, text("Glide ang.", "Angle glide"), this), 2, 0);
        grid->addWidget(e.glide, 2, 1);
        grid->addWidget(captionFor(e.range, text("Range", "Portée"), this), 3, 0);
        grid->addWidget(e.range, 3, 1);
        grid->addWidget(e.rangeUnit, 3, 2);
        grid->addWidget(captionFor(e.id, text("ID and name", "Indicatif et nom"), this), 4, 0);
        grid->addWidget(e.id, 4, 1);
        grid->addWidget(e.name, 5, 1, 1, 2);
        // The name field's accessible name is set here so that the loop below prefixes it with the
        // end text, like the other fields.
        e.name->setAccessibleName(text("Name", "Nom"));
        auto* options = new QGridLayout;
        for (std::size_t k = 0; k < e.options.size(); ++k) {
            auto* c = new QCheckBox(text(optionTexts[k].first, optionTexts[k].second), this);
            c->setObjectName(QString::fromLatin1(endControlName(optionNames[k], i)));
            // k / 2 and k % 2 place the options two by two. Example: k = 2 goes to row 1, column
            // 0, and k = 3 to row 1, column 1.
            options->addWidget(c, static_cast<int>(k / 2), static_cast<int>(k % 2));
            e.options[k] = c;
        }
        grid->addLayout(options, 6, 0, 1, 3);
        grid->setColumnStretch(2, 1);
        for (QWidget* w : std::initializer_list<QWidget*>{e.frequency, e.glide, e.range, e.id, e.name}) {
            w->setAccessibleName(endText(i) + QLatin1Char(' ') + w->accessibleName());
        }
        // Built after the prefix loop, so the range unit's name also carries the end.
        e.rangeUnit->setAccessibleName(e.range->accessibleName() + text(" unit", " unité"));
        connect(e.check, &QCheckBox::toggled, this, [this, i](bool on) { tick(i, on); });
        if (i == 1) {
            body->addSpacing(16);
        }
        body->addLayout(grid);
    }
    finish(body);
    load();
}

// When switched off, all five text fields are cleared and all options unticked. When switched on,
// everything is reloaded from the model. The range comes through distance() of its own row; "NM"
// in any case selects nautical miles and any other unit kilometres.
void FrmPisIl::tick(int i, bool on)
{
    End& e = sides_[static_cast<std::size_t>(i)];
    for (QWidget* w : std::initializer_list<QWidget*>{e.frequency, e.glide, e.range, e.rangeUnit, e.id, e.name}) {
        w->setEnabled(on);
    }
    for (QCheckBox* c : e.options) {
        c->setEnabled(on);
    }
    if (!on) {
        for (QLineEdit* f : {e.frequency, e.glide, e.range, e.id, e.name}) {
            f->clear();
        }
        for (QCheckBox* c : e.options) {
            c->setChecked(false);
        }
        return;
    }
    const Object& o = runway();
    const int row = kIlsRows[static_cast<std::size_t>(i)];
    const int rangeRow = kIlsRangeRows[static_cast<std::size_t>(i)];
    setFieldText(e.frequency, cellText(o.cell(row, cols::ils::Frequency)));
    setFieldText(e.glide, cellText(o.cell(row, cols::ils::Glide)));
    setFieldText(e.id, QString::fromStdString(o.cell(row, cols::ils::Ident).toText()));
    setFieldText(e.name, QString::fromStdString(o.cell(row, cols::ils::Name).toText()));
    setFieldText(e.range, cellText(o.distance(rangeRow).value));
    e.rangeUnit->setCurrentIndex(upper(o.distance(rangeRow).unit) == "NM" ? 1 : 0);
    // An option box is ticked when its keyword, upper-cased, appears in any column from
    // FirstOption to Last. On load the column an option sits in does not matter, although store()
    // writes option k to column FirstOption + k.
    for (std::size_t k = 0; k < e.options.size(); ++k) {
        bool set = false;
        for (int c = cols::ils::FirstOption; c <= cols::ils::Last; ++c) {
            set = set || upper(o.cell(row, c)) == kIlsOptions[k];
        }
        e.options[k]->setChecked(set);
    }
}

// Works like FrmPisSe::load. An end is on when its ILS row's first cell holds text, and tick runs
// directly while the box's signals are blocked.
void FrmPisIl::load()
{
    for (int i = 0; i < 2; ++i) {
        End& e = sides_[static_cast<std::size_t>(i)];
        const bool on = !runway().cell(kIlsRows[static_cast<std::size_t>(i)], 1).toText().empty();
        const QSignalBlocker block(e.check);
        e.check->setChecked(on);
        tick(i, on);
    }
}

// Only ticked ends are checked, and the first failing field ends the check. The start end accepts
// 108 to 111.95 MHz and the far end 108 to 117.95 MHz. The range is compared after conversion from
// KM or NM and must lie between 1000 and 255000.
bool FrmPisIl::check()
{
    // Names and comments first: the project file must give them back as typed.
    if (!checkFreeTexts(*this, {sides_[0].name, sides_[1].name})) {
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        End& e = sides_[static_cast<std::size_t>(i)];
        if (!e.check->isChecked()) {
            continue;
        }
        const std::optional<double> f = fieldNumber(e.frequency);
        if (i == 0 && (!f || *f < 108 || *f > 111.95)) {
            return fail(e.frequency, "Frequency must be numeric, from 108.00 to 111.95 Mhz.",
                        "La FreqDebut doit être numérique et comprise entre 108,00 et 111,95 Mhz.");
        }
        if (i == 1 && (!f || *f < 108 || *f > 117.95)) {
            return fail(e.frequency, "Frequency must be numeric, from 108.00 to 117.95 Mhz.",
                        "La FreqFin doit être numérique et comprise entre 108,00 et 117,95 Mhz.");
        }
        // An empty glide field is filled with "0", which the 1 to 10 degree check below then
        // rejects. A blank angle is thus reported like an out-of-range one.
        if (e.glide->text().isEmpty()) {
            e.glide->setText(QStringLiteral("0"));
        }
        const std::optional<double> g = fieldNumber(e.glide);
        if (!g || *g < 1 || *g > 10) {
            return fail(e.glide, "Glide angle must be numeric, from 1 to 10 degrees.",
                        "L'angle du glide doit être numérique et compris entre 1 et 10 degrès.");
        }
        const std::optional<double> r = fieldNumber(e.range);
        const double m = r ? metres(*r, e.rangeUnit->currentIndex() == 1 ? "NM" : "KM") : 0;
        if (!r || m < 1000 || m > 255000) {
            return fail(e.range, "Range must be numeric, greater or equal than 1 km and less than 255 km.",
                        "La portée doit être numérique et comprise entre 1 km et 255 km.");
        }
        showWhole(e.range, *r);
        if (isBlank(e.id->text())) {
            return fail(e.id, "ILS ID is mandatory.", "L'indicatif de l'ILS est obligatoire.");
        }
        // The identifier is one word of the project file and of the
        // assembler's line: a blank inside would split it.
        if (e.id->text().trimmed().contains(QLatin1Char(' '))) {
            return fail(e.id, "ILS ID must not contain blanks.", "L'indicatif de l'ILS ne doit pas contenir d'espace.");
        }
        if (isBlank(e.name->text())) {
            return fail(e.name, "ILS name is mandatory.", "Le nom de l'ILS est obligatoire.");
        }
    }
    return true;
}

// As in FrmPisSe::store, every column of both ILS rows is rewritten from an empty array, and the
// range value and unit are rewritten in the range row. An unticked end therefore empties all of
// them. Frequency and glide get the fixed marks "MHZ" and "D", the ident is stored trimmed, and
// the name is kept as typed.
void FrmPisIl::store()
{
    Object& o = runway();
    for (int i = 0; i < 2; ++i) {
        const End& e = sides_[static_cast<std::size_t>(i)];
        const int row = kIlsRows[static_cast<std::size_t>(i)];
        const int rangeRow = kIlsRangeRows[static_cast<std::size_t>(i)];
        namespace il = cols::ils;
        std::array<Cell, il::Last + 1> ils{};  // by column (index 0 unused)
        Cell range, rangeUnit;
        if (e.check->isChecked()) {
            ils[il::Frequency] = numberCell(fieldNumber(e.frequency).value_or(0));
            ils[il::FrequencyMark] = Cell("MHZ");
            ils[il::Glide] = numberCell(fieldNumber(e.glide).value_or(0));
            ils[il::GlideMark] = Cell("D");
            ils[il::Ident] = textCell(e.id->text().trimmed());
            ils[il::Name] = textCell(e.name->text());
            for (std::size_t k = 0; k < e.options.size(); ++k) {
                if (e.options[k]->isChecked()) {
                    // Unticked options leave their column empty, so the stored options can have
                    // gaps: "NOGLIDE" alone lands at FirstOption + 2.
                    ils[il::FirstOption + k] = Cell(kIlsOptions[k]);
                }
            }
            range = numberCell(fieldNumber(e.range).value_or(0));
            rangeUnit = Cell(e.rangeUnit->currentIndex() == 1 ? "NM" : "KM");
        }
        for (int c = cols::Value; c <= il::Last; ++c) {
            assign(o.cell(row, c), ils[static_cast<std::size_t>(c)]);
        }
        assign(o.distance(rangeRow).value, range);
        assign(o.distance(rangeRow).unit, rangeUnit);
    }
}

}  // namespace brv
