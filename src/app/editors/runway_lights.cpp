// The runway sub-dialogs of the visual and radio approach aids: VASI, PAPI
// and T-VASI, approach lights and marker beacons.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "editors/runway_dialogs.h"
#include "model/rows.h"
#include "text/numbers.h"
#include "units/units.h"
#include "model/upper.h"

namespace brv {

using namespace runwayui;

namespace piste = rows::piste;

namespace {

// What sets the three slope-indicator dialogs apart.
struct SlopeAid {
    const char* objectName;
    const char* caption;
    // The runway rows of this aid, start end first, far end second.
    std::array<int, 2> rows;
    // Stored kind of the list's entries 0, 1, 2.
    std::array<int, 3> kinds;
    // The number of list entries. For VASI it is 2, so kinds[2] is never used.
    int entryCount;
    const char* messageEn;
    const char* messageFr;
};

// Each aid's data lives in a function-local static, built once. The return after the switch covers
// a value outside the enum.
const SlopeAid& slopeAid(RunwaySlopeDialog::Aid aid)
{
    static const SlopeAid vasi{"frmPisVa", "VASI", {piste::VasiDebut, piste::VasiFin}, {2, 3, 0}, 2,
                               "VASI angle must be numeric, from 1 to 10 degrees.",
                               "L'angle du VASI doit être numérique et compris entre 1 et 10 degrès."};
    static const SlopeAid papi{"frmPisPa", "PAPI", {piste::PapiDebut, piste::PapiFin}, {0, 1, 2}, 3,
                               "PAPI angle must be numeric, from 1 to 10 degrees.",
                               "L'angle du PAPI doit être numérique et compris entre 1 et 10 degrès."};
    static const SlopeAid tvasi{"frmPisTv", "T-VASI", {piste::TvasiDebut, piste::TvasiFin}, {1, 2, 3}, 3,
                                "T-VASI angle must be numeric, from 1 to 10 degrees.",
                                "L'angle du T-VASI doit être numérique et compris entre 1 et 10 degrès."};
    switch (aid) {
        case RunwaySlopeDialog::Aid::Vasi: return vasi;
        case RunwaySlopeDialog::Aid::Papi: return papi;
        case RunwaySlopeDialog::Aid::Tvasi: return tvasi;
    }
    return vasi;
}

// The kind list of an aid at one end, in the language.
QStringList slopeEntries(RunwaySlopeDialog::Aid aid, Language language, int end)
{
    const bool fr = language == Language::French;
    switch (aid) {
        case RunwaySlopeDialog::Aid::Vasi:
            return fr ? QStringList{QStringLiteral("2 barres"), QStringLiteral("3 barres")}
                      : QStringList{QStringLiteral("2 bars"), QStringLiteral("3 bars")};
        case RunwaySlopeDialog::Aid::Papi:
            if (!fr) {
                return {QStringLiteral("APAPI (two wing bars)"), QStringLiteral("PAPI with 20' (normal one)"),
                        QStringLiteral("PAPI with 30' (extended)")};
            }
            // The French PAPI labels differ between the start end (0) and the far end (1).
            if (end == 0) {
                return {QStringLiteral("APAPI (2 barres)"), QStringLiteral("PAPI 20' (4 barres)"),
                        QStringLiteral("PAPI 30' (4 barres, étendu)")};
            }
            return {QStringLiteral("APAPI (2 barres)"), QStringLiteral("PAPI with 20' (4 barres)"),
                    QStringLiteral("PAPI with 30' (4 barres, étendu)")};
        case RunwaySlopeDialog::Aid::Tvasi:
            return fr ? QStringList{QStringLiteral("AT-VASIS, côté droit"), QStringLiteral("AT-VASIS, côté gauche"),
                                    QStringLiteral("T-VASIS, deux côtés")}
                      : QStringList{QStringLiteral("AT-VASIS, right side"), QStringLiteral("AT-VASIS, left side"),
                                    QStringLiteral("T-VASIS, both sides")};
    }
    return {};
}

}  // namespace

// ---- frmPisVa, frmPisPa, frmPisTv ----

RunwaySlopeDialog::RunwaySlopeDialog(Aid aid, const RunwayContext& context, const RunwayEnds& ends, QWidget* parent)
    : RunwaySubDialog(context, ends, 743, parent), aid_(aid)
{
    const SlopeAid& a = slopeAid(aid);
    setObjectName(QString::fromLatin1(a.objectName));
    setWindowTitle(QString::fromLatin1(a.caption));
    // One grid row per end holds the check box, kind list, caption, angle field and "deg." label.
    // load() runs last, when every widget exists.
    auto* grid = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        End& e = sides_[static_cast<std::size_t>(i)];
        e.check = new QCheckBox(endText(i), this);
        e.check->setObjectName(QString::fromLatin1(endControlName("Check", i)));
        e.kind = makeCombo(this, endControlName("ComboType", i).constData(), slopeEntries(aid, language(), i));
        e.kind->setAccessibleName(endText(i) + QLatin1Char(' ') + text("kind", "type"));
        // A three-character angle field that takes kNumberFieldSlack more characters, so "3.25"
        // reaches check() whole.
        e.angle = makeNumberField(this, endControlName("TextAngle", i).constData(), 3);
        grid->addWidget(e.check, i, 0);
        grid->addWidget(e.kind, i, 1);
        grid->addWidget(captionFor(e.angle, QStringLiteral("Angle"), this), i, 2);
        e.angle->setAccessibleName(endText(i) + QStringLiteral(" Angle"));
        grid->addWidget(e.angle, i, 3);
        grid->addWidget(new QLabel(QStringLiteral("deg."), this), i, 4);
        connect(e.check, &QCheckBox::toggled, this, [this, i](bool on) { tick(i, on); });
    }
    grid->setColumnMinimumWidth(2, 40);
    finish(grid);
    load();
}

int RunwaySlopeDialog::row(int end) const
{
    // end is 0 for the start row and 1 for the far row.
    return slopeAid(aid_).rows[static_cast<std::size_t>(end)];
}

void RunwaySlopeDialog::tick(int i, bool on)
{
    End& e = sides_[static_cast<std::size_t>(i)];
    e.kind->setEnabled(on);
    e.angle->setEnabled(on);
    // Unticking clears the angle, so a later tick reloads it from the model instead of keeping
    // typed text.
    if (!on) {
        e.angle->clear();
        return;
    }
    const SlopeAid& a = slopeAid(aid_);
    const Object& o = runway();
    const double stored = o.cell(row(i), 1).toNumber();
    int entry = 0;
    // Maps the stored kind back to its list position, the last match winning. Example: PAPI stored
    // 2 gives entry 2, and a kind matching no entry gives entry 0.
    for (int k = 0; k < a.entryCount; ++k) {
        if (stored == a.kinds[static_cast<std::size_t>(k)]) {
            entry = k;
        }
    }
    e.kind->setCurrentIndex(entry);
    // For VASI the angle sits in column 3 because column 2 holds the bars mark. The other aids
    // keep the angle in column 2.
    const Cell& angle = o.cell(row(i), aid_ == Aid::Vasi ? 3 : 2);
    const std::string t = angle.toText();
    // An empty or "0" angle shows 3 as the starting value.
    setFieldText(e.angle, t.empty() || t == "0" ? QStringLiteral("3") : cellText(angle));
}

void RunwaySlopeDialog::load()
{
    for (int i = 0; i < 2; ++i) {
        End& e = sides_[static_cast<std::size_t>(i)];
        const Object& o = runway();
        const std::string c1 = o.cell(row(i), 1).toText();
        // PAPI counts as present when column 1 is set and its angle column is not "0". VASI and
        // T-VASI only look at column 1 being neither empty nor "0".
        const bool on = aid_ == Aid::Papi ? !c1.empty() && o.cell(row(i), 2).toText() != "0"
                                          : !c1.empty() && c1 != "0";
        // Blocking toggled keeps setChecked from calling tick; the explicit call below then runs
        // tick exactly once per end, even when the box is already unchecked.
        const QSignalBlocker block(e.check);
        e.check->setChecked(on);
        tick(i, on);
    }
}

bool RunwaySlopeDialog::check()
{
    const SlopeAid& a = slopeAid(aid_);
    for (int i = 0; i < 2; ++i) {
        End& e = sides_[static_cast<std::size_t>(i)];
        if (!e.check->isChecked()) {
            continue;
        }
        const std::optional<double> v = fieldNumber(e.angle);
        // An unticked end is skipped. For a ticked one, 0.5, 11 or non-numeric text fails, and 1
        // to 10 inclusive passes.
        if (!v || *v < 1 || *v > 10) {
            return fail(e.angle, a.messageEn, a.messageFr);
        }
    }
    return true;
}

void RunwaySlopeDialog::store()
{
    const SlopeAid& a = slopeAid(aid_);
    Object& o = runway();
    // VASI rows have more columns than PAPI and T-VASI rows, so the write loop stops at the aid's
    // own last column.
    const int columns = aid_ == Aid::Vasi ? cols::vasi::Last : cols::glideLights::Last;
    for (int i = 0; i < 2; ++i) {
        const End& e = sides_[static_cast<std::size_t>(i)];
        // Every cell starts empty, so an unticked end writes empty cells over its whole row,
        // clearing what was stored.
        std::array<Cell, cols::vasi::Last + 1> cells{};  // by column (index 0 unused)
        if (e.check->isChecked()) {
            // The list index is clamped into the aid's entries before it is mapped to the stored
            // kind. Example: VASI entry 1 stores 3.
            const int kind = a.kinds[static_cast<std::size_t>(std::clamp(e.kind->currentIndex(), 0, a.entryCount - 1))];
            const Cell angle = numberCell(fieldNumber(e.angle).value_or(0));
            if (aid_ == Aid::Vasi) {
                cells[cols::vasi::Bars] = numberCell(kind);
                // VASI pairs each value with a mark cell: "B" after the bar count and "D" after
                // the angle.
                cells[cols::vasi::BarsMark] = Cell("B");
                cells[cols::vasi::Angle] = angle;
                cells[cols::vasi::AngleMark] = Cell("D");
            } else {
                cells[cols::glideLights::Kind] = numberCell(kind);
                cells[cols::glideLights::Angle] = angle;
            }
        }
        // assign leaves cells whose text is unchanged, so re-storing an untouched end adds no
        // change.
        for (int c = cols::Value; c <= columns; ++c) {
            assign(o.cell(row(i), c), cells[static_cast<std::size_t>(c)]);
        }
    }
}

// ---- frmPisSi: approach lights ----

namespace {
constexpr std::array<int, 2> kSignalRows = {piste::SignalDebut, piste::SignalFin};
// Index k matches entry k of the systems list built in the constructor, so the list index doubles
// as the keyword index.
const std::array<const char*, 9> kApproachKeywords = {"NON",    "FLASH",  "MALSR",     "MALSF",    "ALSF-1",
                                                      "ALSF-2", "STROBES", "ICAOIII-1", "ICAOIII-2"};
}  // namespace

frmPisSi::frmPisSi(const RunwayContext& context, const RunwayEnds& ends, QWidget* parent)
    : RunwaySubDialog(context, ends, 744, parent)
{
    setObjectName(QStringLiteral("frmPisSi"));
    setWindowTitle(text("Approach lights", "Rampe d'approche"));
    const QStringList systems = {text("none", "Aucune"), QStringLiteral("Flash"),     QStringLiteral("MALSR"),
                                 QStringLiteral("MALSF"), QStringLiteral("ALSF-1"),   QStringLiteral("ALSF-2"),
                                 QStringLiteral("Strobes"), QStringLiteral("ICAOIII-1"), QStringLiteral("ICAOIII-2")};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        End& e = sides_[static_cast<std::size_t>(i)];
        auto* endName = new QLabel(endText(i), this);
        endName->setObjectName(QString::fromLatin1(endControlName("LabelPiste", i)));
        e.flash = new QCheckBox(text("Threshold flash lights", "Eclairage flash seuil"), this);
        e.flash->setObjectName(QString::fromLatin1(endControlName("CheckFlash", i)));
        e.flash->setAccessibleName(endText(i) + QLatin1Char(' ') + e.flash->text());
        e.lights = makeCombo(this, endControlName("ComboRampe", i).constData(), systems);
        // Takes one character, a single digit for the strobe count checked below.
        e.strobes = makeField(this, endControlName("TextStrobes", i).constData(), 1);
        grid->addWidget(endName, i, 0);
        grid->addWidget(e.flash, i, 1);
        grid->addWidget(captionFor(e.lights, text("App. lights", "Rampe"), this), i, 2);
        grid->addWidget(e.lights, i, 3);
        grid->addWidget(captionFor(e.strobes, QStringLiteral("Strobes"), this), i, 4);
        grid->addWidget(e.strobes, i, 5);
        e.lights->setAccessibleName(endText(i) + QLatin1Char(' ') + e.lights->accessibleName());
        e.strobes->setAccessibleName(endText(i) + QLatin1Char(' ') + e.strobes->accessibleName());
    }
    grid->setColumnMinimumWidth(1, 0);
    grid->setHorizontalSpacing(10);
    finish(grid);
    load();
}

void frmPisSi::load()
{
    const Object& o = runway();
    for (int i = 0; i < 2; ++i) {
        End& e = sides_[static_cast<std::size_t>(i)];
        const int row = kSignalRows[static_cast<std::size_t>(i)];
        // Any stored text starting with O (case-insensitive, as "OUI") ticks the box. Anything
        // else leaves it unticked.
        e.flash->setChecked(upper(o.cell(row, cols::approach::Flash)).starts_with('O'));
        int entry = 0;
        // A system text matching no keyword falls back to entry 0, "NON".
        for (std::size_t k = 0; k < kApproachKeywords.size(); ++k) {
            if (upper(o.cell(row, cols::approach::System)) == kApproachKeywords[k]) {
                entry = static_cast<int>(k);
            }
        }
        e.lights->setCurrentIndex(entry);
        setFieldText(e.strobes, cellText(o.cell(row, cols::approach::Strobes)));
    }
}

bool frmPisSi::check()
{
    // No check box gates this, so both ends must hold a valid strobe count, even with no approach
    // lights.
    for (End& e : sides_) {
        const std::optional<double> v = fieldNumber(e.strobes);
        if (!v || *v < 0 || *v > 9) {
            return fail(e.strobes, "Strobe value must be set between 0 and 9.",
                        "Le nombre de strobes doit être compris entre 0 et 9.");
        }
        // A zero entered in another form is rewritten as plain "0" in the field.
        if (*v == 0) {
            e.strobes->setText(QStringLiteral("0"));
        }
    }
    return true;
}

void frmPisSi::store()
{
    Object& o = runway();
    for (int i = 0; i < 2; ++i) {
        const End& e = sides_[static_cast<std::size_t>(i)];
        const int row = kSignalRows[static_cast<std::size_t>(i)];
        assign(o.cell(row, cols::approach::Flash), Cell(e.flash->isChecked() ? "OUI" : "NON"));
        // The clamp keeps a list index of -1 (no selection) or past the end from indexing outside
        // the keyword table.
        const int entry = std::clamp(e.lights->currentIndex(), 0, static_cast<int>(kApproachKeywords.size()) - 1);
        assign(o.cell(row, cols::approach::System), Cell(kApproachKeywords[static_cast<std::size_t>(entry)]));
        // The count goes into the assembler's line as written: with "." as
        // the decimal point whatever the system's separator.
        assign(o.cell(row, cols::approach::Strobes), Cell(num::plainDouble(fieldNumber(e.strobes).value_or(0) + 0.0)));
    }
}

// ---- frmPisMa: marker beacons ----

namespace {
// Indexed by j: 0 to 2 are the start end's inner, middle and outer markers, 3 to 5 the far end's.
constexpr std::array<int, 6> kMarkerRows = {piste::ImDebut, piste::MmDebut, piste::OmDebut,
                                            piste::ImFin,   piste::MmFin,   piste::OmFin};
}  // namespace

frmPisMa::frmPisMa(const RunwayContext& context, const RunwayEnds& ends, QWidget* parent)
    : RunwaySubDialog(context, ends, 745, parent)
{
    setObjectName(QStringLiteral("frmPisMa"));
    setWindowTitle(QStringLiteral("Markers"));
    const QStringList units = {text("Kilometers", "Kilomètres"), text("Nautical miles", "Miles nautiques")};
    const std::array<std::pair<const char*, const char*>, 3> markerTexts = {{
        {"Inner marker (IM)", "Radioborne intérieure (IM)"},
        {"Middle marker (MM)", "Radioborne médiane (MM)"},
        {"Outer marker (OM)", "Radioborne extérieure (OM)"},
    }};
    auto* grid = new QGridLayout;
    auto* distanceHeader = new QLabel(text("Distance", "Distance"), this);
    grid->addWidget(distanceHeader, 0, 2);
    int gridRow = 1;
    // Grid row 0 holds the Distance header. The start end uses rows 1 to 3, a spacer row follows,
    // and the far end uses the next three rows.
    for (int j = 0; j < 6; ++j) {
        Marker& m = markers_[static_cast<std::size_t>(j)];
        // Example: j = 4 gives end 1 (far) and marker 4 % 3 = 1, the middle marker.
        const int end = j / 3;
        if (j % 3 == 0) {
            auto* endName = new QLabel(endText(end), this);
            endName->setObjectName(QString::fromLatin1(endControlName("LabelPiste", end)));
            grid->addWidget(endName, gridRow, 0);
        }
        const auto& t = markerTexts[static_cast<std::size_t>(j % 3)];
        m.check = new QCheckBox(text(t.first, t.second), this);
        m.check->setObjectName(QStringLiteral("CheckMarker(%1)").arg(j));
        m.distance = makeNumberField(this, QStringLiteral("TextMarker(%1)").arg(j).toLatin1().constData(), 4);
        m.unit = makeCombo(this, QStringLiteral("ComboMarker(%1)").arg(j).toLatin1().constData(), units);
        if (j == 0) {
            distanceHeader->setBuddy(m.distance);
        }
        m.distance->setAccessibleName(endText(end) + QLatin1Char(' ') + m.check->text() + QLatin1Char(' ') +
                                      text("distance", "distance"));
        m.unit->setAccessibleName(m.distance->accessibleName() + text(" unit", " unité"));
        grid->addWidget(m.check, gridRow, 1);
        grid->addWidget(m.distance, gridRow, 2);
        grid->addWidget(m.unit, gridRow, 3);
        connect(m.check, &QCheckBox::toggled, this, [this, j](bool on) { tick(j, on); });
        ++gridRow;
        // After the start end's last marker, an empty 8-pixel row separates the two ends.
        if (j == 2) {
            grid->setRowMinimumHeight(gridRow++, 8);
        }
    }
    grid->setHorizontalSpacing(10);
    finish(grid);
    load();
}

void frmPisMa::tick(int j, bool on)
{
    Marker& m = markers_[static_cast<std::size_t>(j)];
    m.distance->setEnabled(on);
    m.unit->setEnabled(on);
    if (!on) {
        m.distance->clear();
        return;
    }
    const Object& o = runway();
    const int row = kMarkerRows[static_cast<std::size_t>(j)];
    setFieldText(m.distance, cellText(o.distance(row).value));
    // Only a stored "NM" unit (any case) selects nautical miles. Any other or empty unit shows
    // kilometres.
    m.unit->setCurrentIndex(upper(o.distance(row).unit) == "NM" ? 1 : 0);
}

void frmPisMa::load()
{
    for (int j = 0; j < 6; ++j) {
        Marker& m = markers_[static_cast<std::size_t>(j)];
        // A marker counts as present when column 1 of its row reads as a non-zero number.
        const bool on = runway().cell(kMarkerRows[static_cast<std::size_t>(j)], 1).toNumber() != 0;
        const QSignalBlocker block(m.check);
        m.check->setChecked(on);
        tick(j, on);
    }
}

bool frmPisMa::check()
{
    for (Marker& m : markers_) {
        if (!m.check->isChecked()) {
            continue;
        }
        const std::optional<double> v = fieldNumber(m.distance);
        // The typed value and the chosen unit go through ConverDistanceM, and the result is tested
        // against the 0 to 20000 range. Non-numeric text fails before any conversion.
        const double metres =
            v ? ConverDistanceM(Cell(*v), Cell(m.unit->currentIndex() == 1 ? "NM" : "KM")).toNumber() : 0;
        if (!v || metres < 0 || metres > 20000) {
            return fail(m.distance, "Distance must be numeric, greater than 0 and less than 20 kilometers.",
                        "La distance doit être numérique et comprise entre 0 et 20 kilomètres.");
        }
    }
    return true;
}

void frmPisMa::store()
{
    Object& o = runway();
    for (int j = 0; j < 6; ++j) {
        const Marker& m = markers_[static_cast<std::size_t>(j)];
        const int row = kMarkerRows[static_cast<std::size_t>(j)];
        if (m.check->isChecked()) {
            assign(o.distance(row).value, numberCell(fieldNumber(m.distance).value_or(0)));
            assign(o.distance(row).unit, Cell(m.unit->currentIndex() == 1 ? "NM" : "KM"));
        } else {
            // An unticked marker writes value 0 and an empty unit.
            assign(o.distance(row).value, numberCell(0));
            assign(o.distance(row).unit, Cell());
        }
    }
}

}  // namespace brv
