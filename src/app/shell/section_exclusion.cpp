/*
 * Edits the exclusion row of the scene record. A check box turns the exclusion on, two distance
 * fields with unit lists give its length and width, and four check boxes make up the mask of
 * excluded objects. load fills the widgets from the model and enables them to match the check box.
 * check validates the fields and keeps the typed length and width in length_ and width_. store
 * writes those kept values, so it needs a check that returned true first. With the exclusion off,
 * store empties the whole row, and an empty length cell is what load and distributionList read as
 * "no exclusion".
 */
#include "shell/section_exclusion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdint>

#include "model/rows.h"
#include "shell/section_fields.h"
#include "units/units.h"

namespace brv {

using namespace sections;

namespace {

// The units offered in both lists, in this order. selectUnit falls back to the first entry,
// metres, when the stored unit matches none of them.
const std::vector<UnitEntry> kUnits{kMeters, kFeet, kKilometers, kNauticalMiles};

// The mask bits of the excluded objects.
constexpr int kVisual = 1, kVorIls = 2, kNdb = 4, kAtis = 8;

}  // namespace

frmSecEx::frmSecEx(Language language, Prompter& prompter, HelpService* help, QWidget* parent)
    : DesignerDialog(language, prompter, help, kHelpTopic, parent)
{
    setObjectName(QStringLiteral("frmSecEx"));
    setWindowTitle(text("BGL exclusion", "Exclusion BGL"));

    CheckExclusion = new QCheckBox(QStringLiteral("E&xclusion"), this);
    CheckExclusion->setObjectName(QStringLiteral("CheckExclusion"));

    // The literal is split after "\xc3\xa9" so that the "f" that follows is not read as part of
    // the hex escape.
    auto* area = new QGroupBox(text("Excluded area around the reference point", "Zone exclue autour du point de r\xc3\xa9" "f\xc3\xa9rence"),
                               this);
    auto* g = new QGridLayout(area);
    TextLongueur = addField(g, 0, 0, QStringLiteral("TextLongueur"), text("&Length :", "&Longueur :"), 0, area);
    ComboLongueur = new QComboBox(area);
    ComboLongueur->setObjectName(QStringLiteral("ComboLongueur"));
    ComboLongueur->setAccessibleName(text("Length unit", "Unit\xc3\xa9 de longueur"));
    fillUnitList(ComboLongueur, kUnits, language);
    g->addWidget(ComboLongueur, 0, 2);
    TextLargeur = addField(g, 1, 0, QStringLiteral("TextLargeur"), text("&Width :", "La&rgeur :"), 0, area);
    ComboLargeur = new QComboBox(area);
    ComboLargeur->setObjectName(QStringLiteral("ComboLargeur"));
    ComboLargeur->setAccessibleName(text("Width unit", "Unit\xc3\xa9 de largeur"));
    fillUnitList(ComboLargeur, kUnits, language);
    g->addWidget(ComboLargeur, 1, 2);
    TextLongueur->setMaximumWidth(100);
    TextLargeur->setMaximumWidth(100);

    auto* what = new QGroupBox(text("Excluded objects", "Objets exclus"), area);
    auto* w = new QVBoxLayout(what);
    // Creates one object check box inside the group, gives it an object name so it can be found by
    // name, and stacks it in the vertical layout.
    auto box = [&](QCheckBox*& b, const char* name, const char* en, const char* fr) {
        b = new QCheckBox(text(en, fr), what);
        b->setObjectName(QString::fromLatin1(name));
        w->addWidget(b);
    };
    box(CheckVisuel, "CheckVisuel", "&Visual scenery", "Sc\xc3\xa8ne &visuelle");
    box(CheckVorIls, "CheckVorIls", "V&OR and ILS", "V&OR et ILS");
    box(CheckNdb, "CheckNdb", "&NDB", "&NDB");
    box(CheckAtis, "CheckAtis", "&ATIS", "&ATIS");
    g->addWidget(what, 2, 0, 1, 3);
    g->setColumnStretch(3, 1);

    // Ticking or clearing the exclusion enables or disables every field under it.
    connect(CheckExclusion, &QCheckBox::toggled, this, [this](bool on) { exclusionToggled(on); });

    const ButtonRow buttons = makeButtonRow(ButtonRowOptions().okAsDefault());
    // OK closes the dialog only when check passes; otherwise the dialog stays open on the field
    // that failed.
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        if (check()) {
            accept();
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CheckExclusion);
    layout->addWidget(area);
    layout->addLayout(buttons.layout);
    // The fields start disabled to match the unticked check box until load sets the real state.
    exclusionToggled(false);
}

void frmSecEx::exclusionToggled(bool on)
{
    // CheckExclusion itself is not in the list, so it always stays usable to turn the fields back
    // on.
    for (QWidget* w : std::initializer_list<QWidget*>{TextLongueur, ComboLongueur, TextLargeur, ComboLargeur, CheckVisuel,
                                                      CheckVorIls, CheckNdb, CheckAtis}) {
        w->setEnabled(on);
    }
}

void frmSecEx::load(const Scenery& scenery)
{
    const Object& scene = scenery.record(Record::Scene);
    const int row = rows::scene::Exclusion;
    // The exclusion counts as on exactly when the length cell holds text.
    const bool on = !scene.cell(row, cols::exclusion::Length).toText().empty();
    CheckExclusion->setChecked(on);
    // Values and units are filled in even when the exclusion is off, so ticking it later shows
    // whatever the row still holds.
    TextLongueur->setText(fieldTextOf(scene.distance(row, cols::exclusion::Length).value));
    selectUnit(ComboLongueur, scene.distance(row, cols::exclusion::Length).unit);
    TextLargeur->setText(fieldTextOf(scene.distance(row, cols::exclusion::Width).value));
    selectUnit(ComboLargeur, scene.distance(row, cols::exclusion::Width).unit);
    // The mask cell is read as a number and cast to an integer for the bit tests: a mask of 10
    // ticks VOR/ILS (2) and ATIS (8).
    const auto mask = static_cast<std::int64_t>(scene.cell(row, cols::exclusion::Mask).toNumber());
    CheckVisuel->setChecked((mask & kVisual) != 0);
    CheckVorIls->setChecked((mask & kVorIls) != 0);
    CheckNdb->setChecked((mask & kNdb) != 0);
    CheckAtis->setChecked((mask & kAtis) != 0);
    // Called explicitly because setChecked emits toggled only when the state changes, and the
    // enabled state must match even when it does not.
    exclusionToggled(on);
}

bool frmSecEx::check()
{
    // With the exclusion off there is nothing to validate; store will clear the row.
    if (!CheckExclusion->isChecked()) {
        return true;
    }
    // Reads the field, converts it to metres with the chosen unit only for the range test, and
    // keeps the number as typed in `value`. For example, 2 KM converts to 2000 m, which passes,
    // and 2 is kept.
    auto inRange = [](QLineEdit* field, QComboBox* unit, double& value) {
        const std::optional<double> v = readUserNumber(field, field->text());
        if (!v) {
            return false;
        }
        const double metres = ConverDistance(Cell::real(*v), Cell(unitCode(unit).toStdString())).toNumber();
        value = *v;
        // Both ends pass: 100 m and exactly 255000 m are accepted.
        return metres >= 100 && metres <= 255000;
    };
    // Length is tested before width, so only the first bad field is reported, and the result of
    // fail is returned as the result of check.
    if (!inRange(TextLongueur, ComboLongueur, length_)) {
        return fail(TextLongueur, "Length must be numeric, greater or equal than 100 m and less than 255 km.",
                    "La longueur doit \xc3\xaatre num\xc3\xa9rique et comprise entre 100 m et 255 km.");
    }
    if (!inRange(TextLargeur, ComboLargeur, width_)) {
        return fail(TextLargeur, "Width must be numeric, greater or equal than 100 m and less than 255 km.",
                    "La largeur doit \xc3\xaatre num\xc3\xa9rique et comprise entre 100 m et 255 km.");
    }
    return true;
}

void frmSecEx::store(Scenery& scenery) const
{
    Object& scene = scenery.record(Record::Scene);
    const int row = rows::scene::Exclusion;
    if (!CheckExclusion->isChecked()) {
        // Empties every column from Length through Last, units and mask included, so no value of
        // the row survives.
        for (int c = cols::exclusion::Length; c <= cols::exclusion::Last; ++c) {
            setCellText(scene.cell(row, c), std::string());
        }
        return;
    }
    // Writes the values kept by check, not the field texts. Because setCellNumber skips cells that
    // already hold the value, an OK without edits leaves the row untouched.
    setCellNumber(scene.distance(row, cols::exclusion::Length).value, length_);
    setCellText(scene.distance(row, cols::exclusion::Length).unit, unitCode(ComboLongueur));
    setCellNumber(scene.distance(row, cols::exclusion::Width).value, width_);
    setCellText(scene.distance(row, cols::exclusion::Width).unit, unitCode(ComboLargeur));
    // Sums the bits of the ticked boxes: all four ticked give 1 + 2 + 4 + 8 = 15.
    const int mask = (CheckVisuel->isChecked() ? kVisual : 0) + (CheckVorIls->isChecked() ? kVorIls : 0) +
                     (CheckNdb->isChecked() ? kNdb : 0) + (CheckAtis->isChecked() ? kAtis : 0);
    setCellNumber(scene.cell(row, cols::exclusion::Mask), mask);
}

}  // namespace brv
