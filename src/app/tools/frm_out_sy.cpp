/*
 * Computes which synthetic scenery tile holds a latitude and longitude, and draws it. load() fills
 * the boxes from the project's reference record, or from fixed defaults, and resets the resolution
 * without computing. Two things call compute(): the Compute button and selecting a resolution
 * option. compute() runs check(), which passes each angle through checkAngle() to get signed
 * decimal degrees, then asks tiles::locateTile for the position and keeps it in result_.
 * showResult() then places the dot on the TileGrid and fills the row, column and size labels.
 * TileGrid draws the screen and picture() through one shared paint(), so the exported image
 * matches what is shown.
 */
#include "tools/frm_out_sy.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <vector>

#include "model/rows.h"
#include "text/numbers.h"

namespace brv {

namespace {

// Cell borders of the 3 x 3 block: lines at 10, 70, 130 and 190 pixels.
constexpr int kLines[] = {10, 70, 130, 190};
// Distance between two neighbouring lines of kLines, so each cell is 60 pixels wide and high
// between its borders.
constexpr int kCell = 60;

// A reference cell as a box shows it: a number with the system's decimal
// separator, any other text as it is.
QString boxText(const Cell& c)
{
    // Numbers are turned back into text through showUserNumber, so a stored 12.5 appears with the
    // user's decimal separator rather than as the raw cell text.
    if (c.isNumber()) {
        return showUserNumber(c.toNumber());
    }
    return QString::fromStdString(c.toText()).trimmed();
}

// True for 12.5 (floor is 12) and false for 12 or -3. Callers only pass finite values, because
// boxNumber rejects the rest.
bool hasFraction(double v)
{
    return v != std::floor(v);
}

// A box's number: nothing unless the text is a finite number.
std::optional<double> boxNumber(const QLineEdit* box)
{
    const std::optional<double> v = readUserNumber(box, box->text());
    // Non-finite values must be dropped here: a NaN fails every later comparison, so the range
    // checks in checkAngle would let it through.
    if (!v || !std::isfinite(*v)) {
        return std::nullopt;
    }
    return v;
}

}  // namespace

// ---- grid picture ----

TileGrid::TileGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Grid"));
    setFixedSize(kSide, kSide);
    // paint() fills the whole widget with white first, so Qt need not clear the background before
    // each paint event.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TileGrid::setDot(std::optional<QPointF> dot)
{
    dot_ = dot;
    // Only schedules a repaint. Reading dot() straight after this already returns the new value.
    update();
}

void TileGrid::paint(QPainter& p) const
{
    // The lines run only from 0 to 200, so the last two pixels of the 202-pixel side stay white.
    p.fillRect(0, 0, kSide, kSide, Qt::white);
    if (dot_) {
        // The computed tile: the centre cell.
        p.fillRect(kLines[1] + 1, kLines[1] + 1, kCell - 1, kCell - 1, QColor(255, 248, 200));
    }
    p.setPen(QPen(Qt::black, 1));
    // Each of the four positions gives one vertical and one horizontal line, which makes the 3 x 3
    // block of cells.
    for (int at : kLines) {
        p.drawLine(at, 0, at, 200);
        p.drawLine(0, at, 200, at);
    }
    if (dot_) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(255, 0, 0), 1));
        p.setBrush(QColor(255, 0, 0));
        // A red disc of radius 4 centred on the point, drawn last so the grid lines do not cross
        // it.
        p.drawEllipse(*dot_, 4.0, 4.0);
    }
}

void TileGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p);
}

QImage TileGrid::picture() const
{
    // Renders the same paint() into an off-screen RGB32 image, so the picture does not depend on
    // the widget being visible.
    QImage image(kSide, kSide, QImage::Format_RGB32);
    QPainter p(&image);
    paint(p);
    return image;
}

// ---- dialog ----

frmOutSy::frmOutSy(Language language, Prompter& prompter, HelpService* help, QWidget* parent)
    : DesignerDialog(language, prompter, help, kHelpTopic, parent)
{
    setObjectName(QStringLiteral("frmOutSy"));
    build();
    applyTexts();
}

void frmOutSy::build()
{
    // Builds one right-aligned, fixed-width angle box. textEdited fires only on user edits, not on
    // setText, so only typing makes Compute the default button again, and Enter then computes.
    auto box = [this](const char* name, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(width);
        selectOnFocus(e);
        connect(e, &QLineEdit::textEdited, this, [this] { setDefaultCompute(); });
        return e;
    };
    ComboLat = new QComboBox(this);
    ComboLat->setObjectName(QStringLiteral("ComboLat"));
    ComboLon = new QComboBox(this);
    ComboLon->setObjectName(QStringLiteral("ComboLon"));
    TextLat1 = box("TextLat1", 44);
    TextLat2 = box("TextLat2", 56);
    TextLat3 = box("TextLat3", 56);
    TextLon1 = box("TextLon1", 44);
    TextLon2 = box("TextLon2", 56);
    TextLon3 = box("TextLon3", 56);

    // The captions are created with empty text; applyTexts() sets the words, so a change of
    // language only needs applyTexts().
    latCaption_ = captionFor(ComboLat, QString(), this);
    lonCaption_ = captionFor(ComboLon, QString(), this);
    QLineEdit* const fields[6] = {TextLat1, TextLat2, TextLat3, TextLon1, TextLon2, TextLon3};
    for (int i = 0; i < 6; ++i) {
        // unitLabels_ follows the order of fields: the three latitude boxes first, then the three
        // longitude boxes.
        unitLabels_[static_cast<std::size_t>(i)] = captionFor(fields[i], QString(), this);
    }

    auto* angles = new QGridLayout;
    angles->addWidget(latCaption_, 0, 0);
    angles->addWidget(ComboLat, 0, 1);
    angles->addWidget(lonCaption_, 1, 0);
    angles->addWidget(ComboLon, 1, 1);
    // Row 0 holds the latitude and row 1 the longitude. Box k goes in column 2 + 2k with its unit
    // in column 3 + 2k, so for k = 2 that is columns 6 and 7. The stretch in column 8 keeps them
    // packed to the left.
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < 3; ++k) {
            const int i = row * 3 + k;
            angles->addWidget(fields[i], row, 2 + 2 * k);
            angles->addWidget(unitLabels_[static_cast<std::size_t>(i)], row, 3 + 2 * k);
        }
    }
    angles->setColumnStretch(8, 1);

    auto* reso = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        // Options are labelled 1 to 6 and get group ids 0 to 5. The button group keeps exactly one
        // of them checked.
        auto* b = new QRadioButton(QString::number(i + 1), this);
        b->setObjectName(QStringLiteral("OptionReso_%1").arg(i));
        group->addButton(b, i);
        OptionReso[static_cast<std::size_t>(i)] = b;
        // Follows the option's state, however it was chosen (mouse, arrow
        // keys, an accessibility action); resetting the fields blocks it.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                compute();
            }
        });
    }
    // The caption is tied to the first option, so its mnemonic moves focus onto the row of
    // options.
    resoCaption_ = captionFor(OptionReso[0], QString(), this);
    reso->addWidget(resoCaption_);
    for (QRadioButton* b : OptionReso) {
        reso->addWidget(b);
    }
    reso->addStretch(1);

    // The grid with the row numbers beside it and the column numbers under it.
    auto* gridArea = new QWidget(this);
    gridArea->setObjectName(QStringLiteral("GridArea"));
    // The extra 70 pixels on the right hold the row numbers, and the extra 24 below hold the
    // column numbers.
    gridArea->setFixedSize(TileGrid::kSide + 70, TileGrid::kSide + 24);
    Grid = new TileGrid(gridArea);
    Grid->move(0, 0);
    for (int i = 0; i < 3; ++i) {
        auto* r = new QLabel(gridArea);
        r->setObjectName(QStringLiteral("LabelRan_%1").arg(i));
        // Centres label i vertically on cell i: for i = 0 the top is 10 + 30 - 10 = 30, so the
        // 20-pixel label spans 30 to 50 around the cell's middle at 40.
        r->setGeometry(TileGrid::kSide + 6, kLines[i] + kCell / 2 - 10, 64, 20);
        r->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        LabelRan[static_cast<std::size_t>(i)] = r;
        auto* c = new QLabel(gridArea);
        c->setObjectName(QStringLiteral("LabelCol_%1").arg(i));
        // Each column label starts 4 pixels left of its cell and is 68 wide, so centred text sits
        // under the middle of the 60-pixel cell.
        c->setGeometry(kLines[i] - 4, TileGrid::kSide + 2, kCell + 8, 20);
        c->setAlignment(Qt::AlignCenter);
        LabelCol[static_cast<std::size_t>(i)] = c;
    }

    LabelTaille = new QLabel(this);
    LabelTaille->setObjectName(QStringLiteral("LabelTaille"));

    Command4 = new QPushButton(this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setDefault(true);
    Command3 = new QPushButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command4, &QPushButton::clicked, this, [this] { compute(); });
    // Close only rejects. The dialog writes nothing back to the project.
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command2, &QPushButton::clicked, this, &DesignerDialog::showHelp);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command4);
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    buttons->addStretch(1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(gridArea, 0, Qt::AlignTop);
    middle->addStretch(1);
    middle->addLayout(buttons);

    auto* all = new QVBoxLayout(this);
    all->addLayout(angles);
    all->addLayout(reso);
    all->addLayout(middle);
    all->addWidget(LabelTaille);
    // The dialog's size follows the layout's size hint and cannot be resized by the user.
    all->setSizeConstraint(QLayout::SetFixedSize);
}

void frmOutSy::applyTexts()
{
    setWindowTitle(text("Synthetic tile calculation", "Calcul position tuile synth\xc3\xa9tique"));
    // Clearing first keeps repeated calls from adding the items twice. Index 0 must stay North or
    // East: load() sets it from the stored letter and checkAngle() treats index 1 as negative.
    ComboLat->clear();
    ComboLat->addItems({text("North", "Nord"), text("South", "Sud")});
    ComboLon->clear();
    ComboLon->addItems({text("East", "Est"), text("West", "Ouest")});
    latCaption_->setText(QStringLiteral("&Latitude :"));
    lonCaption_->setText(QStringLiteral("Lon&gitude :"));
    resoCaption_->setText(QString::fromUtf8("&R\xc3\xa9solution :"));
    const char* const units[3] = {"deg.", "min.", "sec."};
    for (int i = 0; i < 6; ++i) {
        // i % 3 repeats the three units for the latitude row and again for the longitude row.
        unitLabels_[static_cast<std::size_t>(i)]->setText(QString::fromLatin1(units[i % 3]));
    }
    // Screen readers name each box by its angle and unit.
    ComboLat->setAccessibleName(text("Latitude hemisphere", "H\xc3\xa9misph\xc3\xa8re de la latitude"));
    ComboLon->setAccessibleName(text("Longitude hemisphere", "H\xc3\xa9misph\xc3\xa8re de la longitude"));
    TextLat1->setAccessibleName(text("Latitude degrees", "Latitude degr\xc3\xa9s"));
    TextLat2->setAccessibleName(text("Latitude minutes", "Latitude minutes"));
    TextLat3->setAccessibleName(text("Latitude seconds", "Latitude secondes"));
    TextLon1->setAccessibleName(text("Longitude degrees", "Longitude degr\xc3\xa9s"));
    TextLon2->setAccessibleName(text("Longitude minutes", "Longitude minutes"));
    TextLon3->setAccessibleName(text("Longitude seconds", "Longitude secondes"));
    Grid->setAccessibleName(text("Tile block", "Bloc de tuiles"));
    Command4->setText(text("Compute", "Calcul"));
    Command3->setText(text("&Close", "&Fermer"));
    Command2->setText(text("&Help", "A&ide"));
}

void frmOutSy::load(const Scenery* project)
{
    if (project != nullptr) {
        // Each angle is read from the Reference record, as a row with hemisphere, degrees, minutes
        // and seconds columns.
        const Object& ref = project->record(Record::Reference);
        auto fill = [&ref](int row, QComboBox* hemisphere, const char* first, QLineEdit* d, QLineEdit* m,
                           QLineEdit* s) {
            const std::string h = ref.cell(row, cols::latlon::Hemisphere).toText();
            // Only the first character is compared, either as given or shifted to lower case ('a'
            // - 'A'): "N", "n" or "North" choose index 0. An empty cell or any other letter
            // chooses index 1, South or West.
            const bool firstOne = !h.empty() && (h[0] == first[0] || h[0] == first[0] + ('a' - 'A'));
            hemisphere->setCurrentIndex(firstOne ? 0 : 1);
            d->setText(boxText(ref.cell(row, cols::latlon::Degrees)));
            m->setText(boxText(ref.cell(row, cols::latlon::Minutes)));
            s->setText(boxText(ref.cell(row, cols::latlon::Seconds)));
        };
        fill(rows::reference::Latitude, ComboLat, "N", TextLat1, TextLat2, TextLat3);
        fill(rows::reference::Longitude, ComboLon, "E", TextLon1, TextLon2, TextLon3);
    } else {
        // No project: North 45 0 0 and East 0 0 0.
        ComboLat->setCurrentIndex(0);
        TextLat1->setText(QStringLiteral("45"));
        TextLat2->setText(QStringLiteral("0"));
        TextLat3->setText(QStringLiteral("0"));
        ComboLon->setCurrentIndex(0);
        TextLon1->setText(QStringLiteral("0"));
        TextLon2->setText(QStringLiteral("0"));
        TextLon3->setText(QStringLiteral("0"));
    }
    {
        // Back to the first resolution without computing anything.
        std::vector<std::unique_ptr<QSignalBlocker>> quiet;
        for (QRadioButton* b : OptionReso) {
            quiet.push_back(std::make_unique<QSignalBlocker>(b));
        }
        OptionReso[0]->setChecked(true);
    }
    // The labels stay hidden until a computation fills them.
    for (QLabel* l : LabelRan) {
        l->clear();
        l->hide();
    }
    for (QLabel* l : LabelCol) {
        l->clear();
        l->hide();
    }
    LabelTaille->clear();
    Grid->setDot(std::nullopt);
    // result() reports nothing again until the next compute().
    result_.reset();
}

void frmOutSy::setDefaultCompute()
{
    Command4->setDefault(true);
}

int frmOutSy::resolution() const
{
    // The first checked option gives the resolution (option index + 1). If none is checked the
    // answer is 1.
    for (int i = 0; i < 6; ++i) {
        if (OptionReso[static_cast<std::size_t>(i)]->isChecked()) {
            return i + 1;
        }
    }
    return 1;
}

void frmOutSy::chooseResolution(int r)
{
    // Values outside 1 to 6 are ignored, with no computation.
    if (r < 1 || r > 6) {
        return;
    }
    QRadioButton* option = OptionReso[static_cast<std::size_t>(r - 1)];
    // setChecked(true) on an option that is already checked emits no toggled signal, so compute()
    // is called directly. Either way each valid call computes once.
    if (option->isChecked()) {
        compute();
    } else {
        option->setChecked(true);  // its toggled signal computes
    }
}

bool frmOutSy::checkAngle(const AngleBoxes& b, double& value)
{
    // Degrees: a whole number from 0 to below the limit.
    if (b.degrees->text().trimmed().isEmpty()) {
        // An empty box counts as zero and is shown as "0", so the user sees the value that was
        // used.
        b.degrees->setText(QStringLiteral("0"));
    }
    const std::optional<double> d = boxNumber(b.degrees);
    // Latitude accepts 0 up to but not including 90, and longitude 0 up to but not including 180.
    // The limit in AngleBoxes selects the range and, below, the message.
    if (!d || *d < 0 || *d >= b.degreesLimit) {
        return b.degreesLimit == 90
                   ? fail(b.degrees, "Degrees value must be numeric, greater or equal than 0 and less than 90. ",
                          "La valeur en degr\xc3\xa8s doit \xc3\xaatre num\xc3\xa9rique et comprise entre 0 et 90.")
                   : fail(b.degrees, "Degrees value must be numeric, greater or equal than 0 and less than 180. ",
                          "La valeur en degr\xc3\xa8s doit \xc3\xaatre num\xc3\xa9rique et comprise entre 0 et 180.");
    }
    // Only minutes may carry a fraction; degrees must be whole.
    if (hasFraction(*d)) {
        return fail(b.degrees, "Degrees value must be integer. ",
                    "La valeur en degr\xc3\xa8s ne doit \xc3\xaatre d\xc3\xa9" "cimale.");
    }

    // Minutes: from 0 to below 60; a fraction stands for the seconds.
    if (b.minutes->text().trimmed().isEmpty()) {
        b.minutes->setText(QStringLiteral("0"));
    }
    const std::optional<double> m = boxNumber(b.minutes);
    if (!m || *m < 0 || *m >= 60) {
        return fail(b.minutes, "Minutes value must be numeric, greater or equal than 0 and less than 60. ",
                    "La valeur en minutes doit \xc3\xaatre num\xc3\xa9rique et comprise entre 0 et 60.");
    }
    const bool fractionalMinutes = hasFraction(*m);
    if (fractionalMinutes) {
        // Clearing the seconds makes the empty-box rule below set them to "0", so the box shows
        // that its value is replaced by the fraction of the minutes.
        b.seconds->clear();
    }

    // Seconds: from 0 to below 60.
    if (b.seconds->text().trimmed().isEmpty()) {
        b.seconds->setText(QStringLiteral("0"));
    }
    const std::optional<double> s = boxNumber(b.seconds);
    if (!s || *s < 0 || *s >= 60) {
        return fail(b.seconds, "Seconds value must be numeric, greater or equal than 0 and less than 60. ",
                    "La valeur en secondes doit \xc3\xaatre num\xc3\xa9rique et comprise entre 0 et 60.");
    }
    // At this point the degrees are whole, and fractional minutes have already left the seconds at
    // 0. This rewrites both boxes in the user's number format.
    if (*s != 0) {
        b.degrees->setText(showUserNumber(std::floor(*d)));
        b.minutes->setText(showUserNumber(std::floor(*m)));
    }

    // Fractional minutes: the whole minutes and 60 times the fraction as
    // seconds (the seconds box is not used then).
    const double wholeMinutes = std::floor(*m);
    // Example: 45 degrees and 30.5 minutes give 30 whole minutes and 30 seconds, so the value is
    // 45 + 30/60 + 30/3600 = 45.508333.
    const double seconds = fractionalMinutes ? 60.0 * (*m - wholeMinutes) : *s;
    const double minutes = fractionalMinutes ? wholeMinutes : *m;
    value = *d + minutes / 60.0 + seconds / 3600.0;
    // Index 1 is South for latitude and West for longitude: South 45 30 0 gives -45.5.
    if (b.hemisphere->currentIndex() == 1) {
        value = -value;
    }
    return true;
}

bool frmOutSy::check()
{
    double lat = 0;
    double lon = 0;
    // The latitude is checked first, so its failure is the one shown. latitude_ and longitude_
    // change only once both angles pass.
    if (!checkAngle({ComboLat, TextLat1, TextLat2, TextLat3, 90}, lat)) {
        return false;
    }
    if (!checkAngle({ComboLon, TextLon1, TextLon2, TextLon3, 180}, lon)) {
        return false;
    }
    latitude_ = lat;
    longitude_ = lon;
    return true;
}

bool frmOutSy::compute()
{
    if (!check()) {
        return false;
    }
    // The resolution is the checked option, 1 to 6, turned into the sub-band count that
    // tiles::locateTile uses.
    const tiles::TilePosition t = tiles::locateTile(latitude_, longitude_, tiles::resolutionSubBands(resolution()));
    result_ = t;
    showResult(t);
    return true;
}

void frmOutSy::showResult(const tiles::TilePosition& t)
{
    // The dot: eastwards from the tile's west border; away from the equator,
    // which is up in the north and down in the south.
    const double x = kLines[1] + t.lonPercent / 2.0;
    // x grows eastwards from the centre cell's left border at 70: lonPercent 50 gives 95. In the
    // north y goes up from the bottom border at 130, so latPercent 40 gives 110. In the south y
    // goes down from 70, so the same value gives 90.
    const double y = latitude_ < 0 ? kLines[1] + t.latPercent / 2.0 : kLines[2] - t.latPercent / 2.0;
    Grid->setDot(QPointF(x, y));

    // The top label shows row + 1 and the bottom one row - 1, so rows count upwards on the screen.
    const std::int64_t rows[3] = {t.row + 1, t.row, t.row - 1};
    // The neighbours of the first and last column lie across the date line.
    const std::int64_t cols[3] = {tiles::wrapColumn(t.column - 1, t.columns), t.column,
                                  tiles::wrapColumn(t.column + 1, t.columns)};
    for (int i = 0; i < 3; ++i) {
        LabelRan[static_cast<std::size_t>(i)]->setText(QString::number(rows[i]));
        LabelRan[static_cast<std::size_t>(i)]->show();
        LabelCol[static_cast<std::size_t>(i)]->setText(QString::number(cols[i]));
        LabelCol[static_cast<std::size_t>(i)]->show();
    }
    // The "." written by the format is swapped for the locale's decimal point, to match the angle
    // boxes.
    QString size = QString::fromStdString(num::format(t.sizeKm, "###.###"));
    size.replace(QLatin1Char('.'), QLocale().decimalPoint());
    LabelTaille->setText(text("Block size : ", "Taille bloc : ") + size + QStringLiteral(" km."));
}

}  // namespace brv
