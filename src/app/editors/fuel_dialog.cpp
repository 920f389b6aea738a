/*
 * Edits the single FUEL record of the scenery: the refuelling zone's width with its unit, and a
 * comment. The constructor builds the fields and runs load. check validates the comment and then
 * the width against 10 and 10000 through distanceWithin in the chosen unit, and caches the width's
 * whole part in width_. store writes width_, the unit code and the comment, so it relies on a
 * successful check before it.
 */
#include "editors/fuel_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "model/rows.h"
#include "kit/free_text.h"

namespace brv {

using namespace facility;

namespace {
constexpr int kFuelTopic = 760;
}

frmFue::frmFue(Scenery& scenery, Language language, Prompter& prompter, HelpService* help, QWidget* parent)
    : FacilityDialog(language, prompter, help, kFuelTopic, parent), scenery_(scenery)
{
    setObjectName(QStringLiteral("frmFue"));
    setWindowTitle(text("Fuel Area", "Aire carburant"));

    TextLargeur = makeTextField(this, QStringLiteral("TextLargeur"), 4);
    TextLargeur->setFixedWidth(TextLargeur->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14);
    ComboLargeur = makeDistanceUnitBox(*this, QStringLiteral("ComboLargeur"));
    ComboLargeur->setAccessibleName(text("Width unit", "Unit\xc3\xa9 de largeur"));
    TextComment = makeTextField(this, QStringLiteral("TextComment"), 80);
    TextComment->setMinimumWidth(TextComment->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('x'))));

    auto* grid = new QGridLayout;
    grid->addWidget(captionFor(TextLargeur, text("Width :", "Largeur :"), this), 0, 0);
    auto* width = new QHBoxLayout;
    width->addWidget(TextLargeur);
    width->addWidget(ComboLargeur);
    width->addStretch(1);
    grid->addLayout(width, 0, 1);
    grid->addWidget(captionFor(TextComment, text("Comment :", "Commentaire :"), this), 1, 0);
    grid->addWidget(TextComment, 1, 1);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttonRow());
    top->setSizeConstraint(QLayout::SetFixedSize);
    load();
}

void frmFue::load()
{
    const Object& o = scenery_.record(Record::Fuel);
    TextLargeur->setText(numberForField(o.value(rows::fuel::Largeur)));
    selectDistanceUnit(ComboLargeur, o.distance(rows::fuel::Largeur).unit);
    TextComment->setText(textForField(o.value(rows::fuel::Comment)));
}

bool frmFue::check()
{
    // Names and comments first: the project file must give them back as typed.
    if (!checkFreeTexts(*this, {TextComment})) {
        return false;
    }
    // An empty field is turned into "0" so the number reader gets a value. The field then shows
    // that 0 when the width range check refuses it.
    if (TextLargeur->text().isEmpty()) {
        TextLargeur->setText(QStringLiteral("0"));
    }
    const std::optional<double> v = readUserNumber(TextLargeur, TextLargeur->text());
    if (!v || !distanceWithin(*v, distanceUnitCode(ComboLargeur), 10, 10000)) {
        return fail(TextLargeur, "Width value must be numeric,  greater or equal than 10 m and less than 10 km.",
                    "La largeur doit \xc3\xaatre num\xc3\xa9rique et comprise entre 10 m et 10 km");
    }
    // Caches the value showWholePart puts back in the field, which store then writes.
    width_ = showWholePart(TextLargeur, *v);
    return true;
}

void frmFue::store()
{
    Object& o = scenery_.record(Record::Fuel);
    // A whole number, as the project file reads it back.
    o.value(rows::fuel::Largeur) = Cell(width_);
    // The unit is re-read from the combo here, so it matches the unit check tested against.
    o.distance(rows::fuel::Largeur).unit = Cell(distanceUnitCode(ComboLargeur));
    o.value(rows::fuel::Comment) = textCell(TextComment->text());
}

}  // namespace brv
