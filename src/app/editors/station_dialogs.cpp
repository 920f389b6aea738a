/*
 * Builds the VOR, NDB and ATIS editors on StationDialog, which owns the frequency, range, range
 * unit, visibility and comment widgets and the helpers that read, check and write them.
 * NavaidDialog lays out one form for both VOR and NDB. It adds the DME and VORTAC boxes only for a
 * VOR, and it picks its kind's row numbers on each load and store. frmATI adds four runway fields
 * and a message box. In each dialog, check() validates in a fixed order and leaves the parsed
 * frequency, range and runways in members. store() then writes those members, so it depends on a
 * successful check() just before it.
 */
#include "editors/station_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/station_common.h"
#include "model/rows.h"
#include "project/project.h"
#include "text/numbers.h"
#include "kit/free_text.h"

namespace brv {

using namespace facility;

namespace {

// Help topics that each dialog passes to its base.
constexpr int kVorTopic = 800;
constexpr int kNdbTopic = 810;
constexpr int kAtisTopic = 790;

// A field wide enough for `chars` digits.
void fitChars(QLineEdit* field, int chars)
{
    // The width is chars + 1 zeros measured in the field's own font, plus 14 pixels of extra room.
    const int digits = field->fontMetrics().horizontalAdvance(QString(chars + 1, QLatin1Char('0')));
    field->setFixedWidth(digits + 14);
}

// A check box whose caption stands in front of the box ("Dme : [x]").
QCheckBox* captionFirstBox(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(objectName);
    // The right-to-left direction draws the caption before the box.
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

QLabel* unitLabel(QWidget* parent, const char* text)
{
    return new QLabel(QString::fromLatin1(text), parent);
}

// Texts of the range check, shared by the three stations.
constexpr const char* kRangeEn = "Range must be numeric, greater or equal than 1 km and less than 255 km.";
// The literal is split after "\xc3\xa9" because a following "e" is a hex digit and would otherwise
// join the escape.
constexpr const char* kRangeFr = "La port\xc3\xa9" "e doit \xc3\xaatre num\xc3\xa9rique et comprise entre 1 km et 255 km.";

}  // namespace

// ---------------------------------------------------------------------------
// StationDialog

StationDialog::StationDialog(Scenery& scenery, Kind kind, int number, Language language, Prompter& prompter,
                             HelpService* help, int helpTopic, QWidget* parent)
    : FacilityDialog(language, prompter, help, helpTopic, parent), scenery_(scenery), kind_(kind), number_(number)
{
    // The shared fields are only created here; each subclass places them in its own layout.
    TextFrequence = makeTextField(this, QStringLiteral("TextFrequence"), 6);
    fitChars(TextFrequence, 6);
    TextPortee = makeTextField(this, QStringLiteral("TextPortee"), 4);
    fitChars(TextPortee, 4);
    ComboPortee = makeDistanceUnitBox(*this, QStringLiteral("ComboPortee"));
    ComboPortee->setAccessibleName(text("Range unit", "Unit\xc3\xa9 de port\xc3\xa9" "e"));
    CheckVisible = captionFirstBox(this, QStringLiteral("CheckVisible"), QStringLiteral("Visible :"));
    TextComment = makeTextField(this, QStringLiteral("TextComment"), 80);
    // The comment field is made wide enough for about 44 "x" characters.
    TextComment->setMinimumWidth(TextComment->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('x'))));
}

bool StationDialog::checkFrequency(double lo, double hi, const char* en, const char* fr, double& value)
{
    // On a failure, value is left untouched.
    const std::optional<double> v = numberWithin(TextFrequence, lo, hi);
    if (!v) {
        return fail(TextFrequence, en, fr);
    }
    value = *v;
    return true;
}

bool StationDialog::checkRange(double& whole)
{
    const std::optional<double> v = readUserNumber(TextPortee, TextPortee->text());
    // The range must lie from 1 km to 255 km in metres, both as typed and after its fraction is
    // dropped. For example, 100 FT (about 30 m) is refused.
    if (!v || !distanceWithin(*v, distanceUnitCode(ComboPortee), 1000, 255000)) {
        return fail(TextPortee, kRangeEn, kRangeFr);
    }
    // The field is rewritten to its whole part only after the test passes; "12.8" becomes "12",
    // and that whole number is what store() writes.
    whole = showWholePart(TextPortee, *v);
    return true;
}

void StationDialog::loadCommon(int frequenceRow, int porteeRow)
{
    const Object& o = object();
    TextFrequence->setText(numberForField(o.value(frequenceRow)));
    TextPortee->setText(numberForField(o.value(porteeRow)));
    // The unit comes from the distance entry of the range row, separate from the row's value.
    selectDistanceUnit(ComboPortee, o.distance(porteeRow).unit);
}

void StationDialog::storeCommon(int frequenceRow, double frequency, int porteeRow, double range, int angleRow,
                                int distanceRow)
{
    Object& o = object();
    // The values of the angle and distance rows are emptied on every store.
    o.distance(angleRow).value.clear();
    o.distance(distanceRow).value.clear();
    o.value(frequenceRow) = Cell(frequency);
    // The range is kept as the text of its whole number, while the frequency is kept as a number.
    o.value(porteeRow) = wholeTextCell(range);
    o.distance(porteeRow).unit = Cell(distanceUnitCode(ComboPortee));
}

// ---------------------------------------------------------------------------
// frmVOR and frmNDB

NavaidDialog::NavaidDialog(Scenery& scenery, Kind kind, int number, Language language, Prompter& prompter,
                           HelpService* help, QWidget* parent)
    : StationDialog(scenery, kind, number, language, prompter, help, kind == Kind::Vor ? kVorTopic : kNdbTopic,
                    parent)
{
    // The title names the kind and the station's number, for example "VOR 2".
    setWindowTitle(QString::fromLatin1(vor() ? "VOR " : "NDB ") + QString::fromStdString(num::strDouble(number)));

    TextId = makeTextField(this, QStringLiteral("TextId"), 5);
    fitChars(TextId, 6);
    TextNom = makeTextField(this, QStringLiteral("TextNom"), 24);
    TextNom->setMinimumWidth(TextNom->fontMetrics().horizontalAdvance(QString(26, QLatin1Char('x'))));

    auto* grid = new QGridLayout;
    int r = 0;
    grid->addWidget(captionFor(TextFrequence, text("Frequency :", "Fr\xc3\xa9quence :"), this), r, 0);
    auto* freq = new QHBoxLayout;
    freq->addWidget(TextFrequence);
    // A VOR is labelled in MHz and an NDB in kHz, matching the limits in check().
    freq->addWidget(unitLabel(this, vor() ? "Mhz" : "Khz"));
    freq->addStretch(1);
    grid->addLayout(freq, r++, 1);

    grid->addWidget(captionFor(TextPortee, text("Range :", "Port\xc3\xa9" "e :"), this), r, 0);
    auto* range = new QHBoxLayout;
    range->addWidget(TextPortee);
    range->addWidget(ComboPortee);
    range->addStretch(1);
    grid->addLayout(range, r++, 1);

    // "&&" shows one "&" in the caption.
    QLabel* idCaption = captionFor(TextId, text("ID && name :", "Indicatif && nom :"), this);
    // One caption serves both fields, so each field gets its own accessible name.
    TextId->setAccessibleName(text("ID", "Indicatif"));
    TextNom->setAccessibleName(text("Name", "Nom"));
    grid->addWidget(idCaption, r, 0);
    auto* names = new QHBoxLayout;
    names->addWidget(TextId);
    names->addWidget(TextNom, 1);
    grid->addLayout(names, r++, 1);

    auto* boxes = new QHBoxLayout;
    if (vor()) {
        // CheckDme and CheckTacan are created only for a VOR, and every use of them is guarded by
        // vor().
        CheckDme = captionFirstBox(this, QStringLiteral("CheckDme"), QStringLiteral("Dme :"));
        boxes->addWidget(CheckDme);
        boxes->addSpacing(16);
    }
    boxes->addWidget(CheckVisible);
    if (vor()) {
        CheckTacan = captionFirstBox(this, QStringLiteral("CheckTacan"), QStringLiteral("VorTac :"));
        boxes->addSpacing(16);
        boxes->addWidget(CheckTacan);
    }
    boxes->addStretch(1);
    grid->addLayout(boxes, r++, 1);

    grid->addWidget(captionFor(TextComment, text("Comment :", "Commentaire :"), this), r, 0);
    grid->addWidget(TextComment, r++, 1);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttonRow());
    // With a fixed size constraint, the dialog takes its layout's size and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);
}

void NavaidDialog::load()
{
    // Both kinds hold the same data, but in differently numbered rows.
    const int frequence = vor() ? rows::vor::Frequence : rows::ndb::Frequence;
    const int portee = vor() ? rows::vor::Portee : rows::ndb::Portee;
    const int nom = vor() ? rows::vor::Nom : rows::ndb::Nom;
    const int visible = vor() ? rows::vor::Visible : rows::ndb::Visible;
    const int comment = vor() ? rows::vor::Comment : rows::ndb::Comment;
    loadCommon(frequence, portee);
    const Object& o = object();
    TextId->setText(textForField(o.cell(nom, cols::stationName::Ident)));
    TextNom->setText(textForField(o.cell(nom, cols::stationName::Name)));
    // A blank visibility flag loads as ticked.
    CheckVisible->setChecked(flagTicked(o.value(visible)));
    if (vor()) {
        CheckDme->setChecked(flagTicked(o.value(rows::vor::Dme)));
        CheckTacan->setChecked(flagTicked(o.value(rows::vor::Tacan)));
    }
    TextComment->setText(textForField(o.value(comment)));
}

bool NavaidDialog::check()
{
    // Names and comments first: the project file must give them back as typed.
    if (!checkFreeTexts(*this, {TextNom, TextComment})) {
        return false;
    }
    if (vor()) {
        // Example: for a VOR, 117.95 passes and 118 is refused; for an NDB, 1699.9 passes and 1700
        // is refused.
        if (!checkFrequency(108, 117.95, "Frequency must be numeric, from 108.00 to 117.95 Mhz.",
                            "La Frequence doit \xc3\xaatre num\xc3\xa9rique et comprise entre 108,00 et 117,95 Mhz.",
                            frequency_)) {
            return false;
        }
    } else if (!checkFrequency(200, 1699.9, "Frequency must be numeric, from 200 to 1699.9 Khz.",
                               "La Frequence doit \xc3\xaatre num\xc3\xa9rique et comprise entre 200 et 1699,9 Khz.",
                               frequency_)) {
        return false;
    }
    if (!checkRange(range_)) {
        return false;
    }
    // An ID made only of spaces counts as missing.
    if (!hasNonBlank(TextId->text())) {
        return vor() ? fail(TextId, "VOR ID is mandatory.", "L'indicatif du VOR est obligatoire.")
                     : fail(TextId, "Ndb ID is mandatory.", "L'indicatif du Ndb est obligatoire.");
    }
    // The project file and the assembler both take the identifier as one
    // word: a blank inside it would split it from the name.
    if (TextId->text().trimmed().contains(QLatin1Char(' '))) {
        // Outer blanks are trimmed before the test, so " AB " passes and store() keeps "AB"; only
        // an inner blank, as in "A B", is refused.
        return vor() ? fail(TextId, "VOR ID must not contain blanks.",
                            "L'indicatif du VOR ne doit pas contenir d'espace.")
                     : fail(TextId, "Ndb ID must not contain blanks.",
                            "L'indicatif du Ndb ne doit pas contenir d'espace.");
    }
    if (!hasNonBlank(TextNom->text())) {
        return vor() ? fail(TextNom, "VOR name is mandatory.", "Le nom du VOR est obligatoire.")
                     : fail(TextNom, "Ndb name is mandatory.", "Le nom du Ndb est obligatoire.");
    }
    return true;
}

void NavaidDialog::store()
{
    Object& o = object();
    // A ticked box is stored as "O" and an unticked one as "N"; flagTicked reads anything not
    // starting with N as ticked.
    auto flag = [](const QCheckBox* b) { return Cell(b->isChecked() ? "O" : "N"); };
    if (vor()) {
        storeCommon(rows::vor::Frequence, frequency_, rows::vor::Portee, range_, rows::vor::Angle,
                    rows::vor::Distance);
        o.value(rows::vor::Dme) = flag(CheckDme);
        o.value(rows::vor::Tacan) = flag(CheckTacan);
    } else {
        storeCommon(rows::ndb::Frequence, frequency_, rows::ndb::Portee, range_, rows::ndb::Angle,
                    rows::ndb::Distance);
    }
    const int nom = vor() ? rows::vor::Nom : rows::ndb::Nom;
    // The ID is trimmed, matching the blank test in check(), while the name is stored exactly as
    // typed.
    o.cell(nom, cols::stationName::Ident) = textCell(TextId->text().trimmed());
    o.cell(nom, cols::stationName::Name) = textCell(TextNom->text());
    o.cell(vor() ? rows::vor::Visible : rows::ndb::Visible, 1) = flag(CheckVisible);
    o.cell(vor() ? rows::vor::Comment : rows::ndb::Comment, 1) = textCell(TextComment->text());
}

frmVOR::frmVOR(Scenery& scenery, int number, Language language, Prompter& prompter, HelpService* help,
               QWidget* parent)
    : NavaidDialog(scenery, Kind::Vor, number, language, prompter, help, parent)
{
    setObjectName(QStringLiteral("frmVOR"));
    // load() is called from the most derived constructor, once every widget it fills exists.
    load();
}

frmNDB::frmNDB(Scenery& scenery, int number, Language language, Prompter& prompter, HelpService* help,
               QWidget* parent)
    : NavaidDialog(scenery, Kind::Ndb, number, language, prompter, help, parent)
{
    setObjectName(QStringLiteral("frmNDB"));
    load();
}

// ---------------------------------------------------------------------------
// frmATI

namespace {

struct WindSector {
    const char* en;
    const char* fr;
};
// One caption per runway field in field order: field i covers winds from 90·i to 90·i + 89
// degrees.
constexpr WindSector kWinds[4] = {
    {"(0 to 89 deg. winds)", "(vents de 0 \xc3\xa0 89 deg.)"},
    {"(90 to 179 deg. winds)", "(vents de 90 \xc3\xa0 179 deg.)"},
    {"(180 to 269 deg. winds)", "(vents de 180 \xc3\xa0 269 deg.)"},
    {"(270 to 359 deg. winds)", "(vents de 270 \xc3\xa0 359 deg.)"},
};

// The message field keeps at most `limit` characters, as a line field would.
void limitLength(QPlainTextEdit* field, int limit)
{
    // This runs after every edit, including a paste. setPlainText emits the signal again, but the
    // text then fits, so the truncation does not repeat.
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, limit] {
        const QString t = field->toPlainText();
        if (t.size() > limit) {
            QTextCursor cursor = field->textCursor();
            // Example with limit 10: a paste that makes 12 characters with the cursor at 12 is cut
            // to its first 10, and the cursor is put at 10.
            const int position = std::min(cursor.position(), limit);
            field->setPlainText(t.left(limit));
            // setPlainText moves the cursor, so a fresh cursor is taken and set back to the saved
            // position.
            cursor = field->textCursor();
            cursor.setPosition(position);
            field->setTextCursor(cursor);
        }
    });
}

}  // namespace

frmATI::frmATI(Scenery& scenery, int number, Language language, Prompter& prompter, HelpService* help,
               QWidget* parent)
    : StationDialog(scenery, Kind::Atis, number, language, prompter, help, kAtisTopic, parent)
{
    setObjectName(QStringLiteral("frmATI"));
    setWindowTitle(QStringLiteral("ATIS ") + QString::fromStdString(num::strDouble(number)));

    auto* grid = new QGridLayout;
    int r = 0;
    grid->addWidget(captionFor(TextFrequence, text("Frequency :", "Fr\xc3\xa9quence :"), this), r, 0);
    auto* freq = new QHBoxLayout;
    freq->addWidget(TextFrequence);
    freq->addWidget(unitLabel(this, "Mhz"));
    freq->addStretch(1);
    grid->addLayout(freq, r++, 1);

    grid->addWidget(captionFor(TextPortee, text("Range :", "Port\xc3\xa9" "e :"), this), r, 0);
    auto* range = new QHBoxLayout;
    range->addWidget(TextPortee);
    range->addWidget(ComboPortee);
    range->addStretch(1);
    grid->addLayout(range, r++, 1);

    const QString runwaysCaption = text("Active runways :", "Pistes en service :");
    for (int i = 0; i < 4; ++i) {
        TextPistes[i] = makeTextField(this, QStringLiteral("TextPistes%1").arg(i), 2);
        fitChars(TextPistes[i], 2);
        const QString wind = text(kWinds[i].en, kWinds[i].fr);
        if (i == 0) {
            grid->addWidget(captionFor(TextPistes[i], runwaysCaption, this), r, 0);
        }
        auto* line = new QHBoxLayout;
        line->addWidget(TextPistes[i]);
        auto* windLabel = new QLabel(wind, this);
        windLabel->setBuddy(TextPistes[i]);
        line->addWidget(windLabel);
        line->addStretch(1);
        grid->addLayout(line, r++, 1);
        QString name = runwaysCaption;
        name.remove(QLatin1Char(':'));
        // The accessible name drops the colon, for example "Active runways (0 to 89 deg. winds)".
        TextPistes[i]->setAccessibleName(name.trimmed() + QLatin1Char(' ') + wind);
    }

    TextTexte = new QPlainTextEdit(this);
    TextTexte->setObjectName(QStringLiteral("TextTexte"));
    // Tab moves the focus instead of typing a tab into the message.
    TextTexte->setTabChangesFocus(true);
    // The message box is four text lines tall plus 12 pixels.
    TextTexte->setFixedHeight(TextTexte->fontMetrics().lineSpacing() * 4 + 12);
    limitLength(TextTexte, kMessageLength);
    grid->addWidget(captionFor(TextTexte, QStringLiteral("Message :"), this), r, 0, Qt::AlignTop);
    grid->addWidget(TextTexte, r++, 1);

    grid->addWidget(CheckVisible, r++, 1, Qt::AlignLeft);

    grid->addWidget(captionFor(TextComment, text("Comment :", "Commentaire :"), this), r, 0);
    grid->addWidget(TextComment, r++, 1);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttonRow());
    top->setSizeConstraint(QLayout::SetFixedSize);
    load();
}

void frmATI::load()
{
    loadCommon(rows::atis::Frequence, rows::atis::Portee);
    const Object& o = object();
    for (int i = 0; i < 4; ++i) {
        TextPistes[i]->setText(textForField(o.cell(rows::atis::Pistes, cols::atisRunways::First + i)));
    }
    // Line breaks are kept as CR in the model.
    QString message = textForField(o.value(rows::atis::Texte));
    // store() turns these line feeds back into CR.
    message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    TextTexte->setPlainText(message);
    CheckVisible->setChecked(flagTicked(o.value(rows::atis::Visible)));
    TextComment->setText(textForField(o.value(rows::atis::Comment)));
}

bool frmATI::check()
{
    // Names and comments first: the project file must give them back as typed.
    if (!checkFreeTexts(*this, {TextTexte, TextComment})) {
        return false;
    }
    if (!checkFrequency(118, 135.95, "Frequency must be numeric, from 118.00 to 135.95 Mhz.",
                        "La Frequence doit \xc3\xaatre num\xc3\xa9rique et comprise entre 118,00 et 135,95 Mhz.",
                        frequency_)) {
        return false;
    }
    if (!checkRange(range_)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        // Each runway field accepts 0 to 35, and its whole part is shown and kept, so "9.5"
        // becomes "9".
        const std::optional<double> v = numberWithin(TextPistes[i], 0, 35);
        if (!v) {
            return fail(TextPistes[i], "Runway ID must be numeric, from 00 to 35.",
                        "La valeur doit \xc3\xaatre num\xc3\xa9rique et comprise entre 00 et 35.");
        }
        // runways_ is filled from field 0 upward, so a failure leaves the later entries as they
        // were.
        runways_[i] = showWholePart(TextPistes[i], *v);
    }
    if (!hasNonBlank(TextTexte->toPlainText())) {
        // A message made only of spaces counts as missing, but a line break counts as non-blank.
        return fail(TextTexte, "Atis message is mandatory.", "Le message Atis  est obligatoire.");
    }
    return true;
}

void frmATI::store()
{
    Object& o = object();
    storeCommon(rows::atis::Frequence, frequency_, rows::atis::Portee, range_, rows::atis::Angle,
                rows::atis::Distance);
    for (int i = 0; i < 4; ++i) {
        o.cell(rows::atis::Pistes, cols::atisRunways::First + i) = wholeTextCell(runways_[i]);
    }
    QString message = TextTexte->toPlainText();
    message.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    // The message goes through FoldAccents before it is stored.
    o.value(rows::atis::Texte) = textCell(QString::fromStdString(FoldAccents(message.toStdString())));
    o.value(rows::atis::Visible) = Cell(CheckVisible->isChecked() ? "O" : "N");
    o.value(rows::atis::Comment) = textCell(TextComment->text());
}

}  // namespace brv
