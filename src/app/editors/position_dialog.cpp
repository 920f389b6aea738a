/*
 * Dialog for one start position: a name, a heading, a Com frequency, two Nav frequencies each with
 * an OBI angle, and a comment. The constructor lays out the fields and calls load, which fills
 * them from the scenery's position object. check validates the fields in a fixed order, stops at
 * the first failure and leaves the parsed numbers in members. store writes those members, so it
 * must follow a successful check.
 */
#include "editors/position_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "model/rows.h"
#include "text/numbers.h"
#include "kit/free_text.h"

namespace brv {

using namespace facility;

namespace {

// Handed to FacilityDialog with the help service as the dialog's topic.
constexpr int kPositionTopic = 780;

QLineEdit* shortField(QWidget* parent, const char* name, int chars)
{
    QLineEdit* f = makeTextField(parent, QString::fromLatin1(name), chars);
    // The width fits chars + 1 zeros plus 14 pixels, so a 6-character frequency field is sized for
    // 7 digits.
    f->setFixedWidth(f->fontMetrics().horizontalAdvance(QString(chars + 1, QLatin1Char('0'))) + 14);
    return f;
}

// A field followed by its unit text.
QHBoxLayout* withUnit(QWidget* parent, QLineEdit* field, const char* unit)
{
    auto* line = new QHBoxLayout;
    line->addWidget(field);
    line->addWidget(new QLabel(QString::fromLatin1(unit), parent));
    return line;
}

// Both Nav fields share these messages because they share the 108 to 117.95 range.
constexpr const char* kNavEn = "Frequency must be numeric, from 108.00 to 117.95 Mhz.";
constexpr const char* kNavFr = "La Frequence doit \xc3\xaatre num\xc3\xa9rique et comprise entre 108,00 et 117,95 Mhz.";

}  // namespace

frmPos::frmPos(Scenery& scenery, int number, Language language, Prompter& prompter, HelpService* help,
               QWidget* parent)
    : FacilityDialog(language, prompter, help, kPositionTopic, parent), scenery_(scenery), number_(number)
{
    setObjectName(QStringLiteral("frmPos"));
    // The title ends in the position number as formatted by strDouble.
    setWindowTitle(text("Initial location ", "Position de d\xc3\xa9part ") + QString::fromStdString(num::strDouble(number)));

    TextNom = makeTextField(this, QStringLiteral("TextNom"), 40);
    // The name field is at least 36 'x' wide and accepts up to 40 characters.
    TextNom->setMinimumWidth(TextNom->fontMetrics().horizontalAdvance(QString(36, QLatin1Char('x'))));
    TextCap = shortField(this, "TextCap", 3);
    TextCom = shortField(this, "TextCom", 6);
    TextNav1 = shortField(this, "TextNav1", 6);
    TextObi1 = shortField(this, "TextObi1", 3);
    TextNav2 = shortField(this, "TextNav2", 6);
    TextObi2 = shortField(this, "TextObi2", 3);
    TextComment = makeTextField(this, QStringLiteral("TextComment"), 80);

    auto* grid = new QGridLayout;
    int r = 0;
    grid->addWidget(captionFor(TextNom, text("Name", "Nom"), this), r, 0);
    grid->addWidget(TextNom, r++, 1, 1, 3);

    grid->addWidget(captionFor(TextCap, text("Heading", "Orientation"), this), r, 0);
    auto* heading = withUnit(this, TextCap, "deg.");
    heading->addStretch(1);
    grid->addLayout(heading, r++, 1);

    grid->addWidget(captionFor(TextCom, text("Com setting", "R\xc3\xa9glage Com"), this), r, 0);
    auto* com = withUnit(this, TextCom, "Mhz");
    com->addStretch(1);
    grid->addLayout(com, r++, 1);

    // One grid row per radio: the frequency goes in column 1, and the OBI caption and field go in
    // columns 2 and 3.
    const struct {
        QLineEdit* nav;
        QLineEdit* obi;
        const char* en;
        const char* fr;
    } navs[] = {{TextNav1, TextObi1, "Nav1 settings", "R\xc3\xa8glages Nav1"},
                {TextNav2, TextObi2, "Nav2 settings", "R\xc3\xa8glages Nav2"}};
    for (const auto& n : navs) {
        const QString caption = text(n.en, n.fr);
        grid->addWidget(captionFor(n.nav, caption, this), r, 0);
        grid->addLayout(withUnit(this, n.nav, "Mhz"), r, 1);
        grid->addWidget(captionFor(n.obi, QStringLiteral("OBI :"), this), r, 2, Qt::AlignRight);
        auto* obi = withUnit(this, n.obi, "deg.");
        obi->addStretch(1);
        grid->addLayout(obi, r++, 3);
        // Both OBI fields have the same caption: their names say which radio.
        n.obi->setAccessibleName(caption + QStringLiteral(" OBI"));
    }

    grid->addWidget(captionFor(TextComment, text("Comment :", "Commentaire :"), this), r, 0);
    grid->addWidget(TextComment, r++, 1, 1, 3);
    // Column 3 takes any extra width, so the name and comment fields, which span to it, stretch.
    grid->setColumnStretch(3, 1);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttonRow());
    // The dialog takes exactly the size of its layout and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);
    // Filled at construction, so the dialog shows the stored values before it is opened.
    load();
}

void frmPos::load()
{
    const Object& o = object();
    namespace p = rows::position;
    TextNom->setText(textForField(o.value(p::Nom)));
    TextCap->setText(numberForField(o.value(p::Cap)));
    TextCom->setText(numberForField(o.value(p::Com)));
    TextNav1->setText(numberForField(o.value(p::Nav1)));
    TextObi1->setText(numberForField(o.value(p::Obi1)));
    TextNav2->setText(numberForField(o.value(p::Nav2)));
    TextObi2->setText(numberForField(o.value(p::Obi2)));
    TextComment->setText(textForField(o.value(p::Comment)));
}

bool frmPos::check()
{
    // Names and comments first: the project file must give them back as typed.
    if (!checkFreeTexts(*this, {TextNom, TextComment})) {
        return false;
    }
    // A name made only of blanks fails here.
    if (!hasNonBlank(TextNom->text())) {
        return fail(TextNom, "Location name is mandatory.", "Le nom de la position de d\xc3\xa9part est obligatoire.");
    }
    // An angle from 0 to 359 degrees, kept as its whole part.
    auto angle = [this](QLineEdit* field, double& value, const char* en, const char* fr) {
        // No value comes back when the text is not a number within 0 and 359; the lambda then
        // reports through fail, which puts the focus on the field.
        const std::optional<double> v = numberWithin(field, 0, 359);
        if (!v) {
            return fail(field, en, fr);
        }
        value = showWholePart(field, *v);
        return true;
    };
    auto frequency = [this](QLineEdit* field, double lo, double hi, double& value, const char* en, const char* fr) {
        const std::optional<double> v = numberWithin(field, lo, hi);
        if (!v) {
            return fail(field, en, fr);
        }
        value = *v;
        return true;
    };
    // && stops at the first failing field, leaving later members as they were. OBI1 is checked
    // before Nav1 and OBI2 before Nav2, so when both of a radio's fields are wrong the OBI message
    // comes first.
    return angle(TextCap, heading_, "Heading must be numeric, greater or equal than zero and less than 360 degrees.",
                 "L'orientation doit \xc3\xaatre num\xc3\xa9rique et comprise entre 0 et 359 degr\xc3\xa8s.") &&
           frequency(TextCom, 118, 135.95, com_, "Frequency must be numeric, from 118.00 to 135.95 Mhz.",
                     "La Frequence doit \xc3\xaatre num\xc3\xa9rique et comprise entre 118,00 et 135,95 Mhz.") &&
           angle(TextObi1, obi1_, "OBI1 must be numeric, greater or equal than zero and less than 360 degrees.",
                 "OBI1 doit \xc3\xaatre num\xc3\xa9rique et compris entre 0 et 359 degr\xc3\xa8s.") &&
           frequency(TextNav1, 108, 117.95, nav1_, kNavEn, kNavFr) &&
           angle(TextObi2, obi2_, "Obi2 must be numeric, greater or equal than zero and less than 360 degrees.",
                 "Obi2 doit \xc3\xaatre num\xc3\xa9rique et compris entre 0 et 359 degr\xc3\xa8s.") &&
           frequency(TextNav2, 108, 117.95, nav2_, kNavEn, kNavFr);
}

void frmPos::store()
{
    Object& o = object();
    namespace p = rows::position;
    // Each store empties these columns, Hemisphere to Last, of both coordinate rows, whatever they
    // held.
    for (int c = cols::latlon::Hemisphere; c <= cols::latlon::Last; ++c) {
        o.cell(p::Latitude, c).clear();
        o.cell(p::Longitude, c).clear();
    }
    o.value(p::Nom) = textCell(TextNom->text());
    // Angles are written through wholeTextCell and frequencies as plain number cells, all from the
    // members that check filled.
    o.value(p::Cap) = wholeTextCell(heading_);
    o.value(p::Com) = Cell(com_);
    o.value(p::Nav1) = Cell(nav1_);
    o.value(p::Obi1) = wholeTextCell(obi1_);
    o.value(p::Nav2) = Cell(nav2_);
    o.value(p::Obi2) = wholeTextCell(obi2_);
    o.value(p::Comment) = textCell(TextComment->text());
}

}  // namespace brv
