/*
 * Dialog for one route object, edited as a coloured line, a road with a width, or a line of 3D
 * objects. Each mode has a stacked page, and the range, vertical range, layer, density and comment
 * below them are shared by all modes. load picks the mode from the stored object; chooseMode
 * empties every mode control and refills the chosen page from the model through fillMode, so
 * switching modes drops edits made on the previous page. loading_ is raised around programmatic
 * changes so the toggle handlers do not call back into chooseMode or relabelParameters. OK runs
 * check, then store, which writes each cell through put, then accept.
 */
#include "editors/road_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

#include "catalogue/catalogue.h"
#include "editors/object_editors.h"
#include "model/kinds.h"
#include "model/rows.h"
#include "kit/colour_chooser.h"
#include "shell/main_window.h"
#include "text/numbers.h"
#include "units/units.h"
#include "kit/dialog_step.h"
#include "kit/free_text.h"

namespace brv {

using namespace polyroad;

namespace row = rows::route;

namespace {

// The catalogue macros offered for a line of objects, and the row chosen
// for an object whose name is none of them.
constexpr int kFirstMacroRow = Catalogue::kShapeRows;
// chooseApi also selects this row when the API option is chosen while the list shows nothing.
constexpr int kDefaultMacroRow = 9;
// Shown in the file name field while no macro file is named.
const char* const kNoUserMacro = "@xxxxxxxx.xxx";
// Values of the Type row, in the order of the texture list's entries: the list's second entry,
// Night road, stores ROUTENUIT.
const char* const kRoadTypes[] = {"ROUTE", "ROUTENUIT", "FLEUVE"};

// The object is looked up by number on each call rather than held.
Object& road(Form1& w, int n)
{
    return w.scenery().object(Kind::Route, n);
}

// Unless wide, the width fits characters + 1 zeros plus 12 pixels.
QLineEdit* makeField(QWidget* parent, const QString& name, int characters, bool wide = false)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setMaxLength(characters);
    if (!wide) {
        f->setFixedWidth(f->fontMetrics().horizontalAdvance(QString(characters + 1, QLatin1Char('0'))) + 12);
    }
    return f;
}

QLineEdit* makeNumberField(QWidget* parent, const QString& name, int characters)
{
    // makeField sizes the field for `characters`; setNumberLength then raises the maximum length
    // to characters + 3, so a 3-character field is sized for 4 digits but takes 6 characters.
    QLineEdit* f = makeField(parent, name, characters);
    setNumberLength(f, characters);
    return f;
}

Cell codeCell(const ColourField* box)
{
    // An empty box gives a default Cell, not an empty text.
    return box->code().isEmpty() ? Cell() : Cell(box->code().toStdString());
}

// A file of the folder whose name matches without regard to case (macro
// files come from a system that ignores case).
bool fileInFolder(const QString& folder, const QString& name)
{
    // An empty folder name means the current directory. The exact name is tried first, then every
    // file is compared without regard to case.
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    if (QFileInfo(dir.filePath(name)).isFile()) {
        return true;
    }
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

FrmRte::FrmRte(Form1& window, int number, QWidget* parent)
    : DesignerDialog(window.language(), window.prompter(), &window.help(), kHelpTopic, parent),
      window_(window),
      catalogue_(window.catalogue()),
      number_(number)
{
    setObjectName(QStringLiteral("FrmRte"));
    // The UI must exist before setColourChooser, which reaches the boxes through findChildren.
    // load is not called here: runRoadEditor and the gallery call it after construction.
    buildUi();
    setColourChooser([this](QWidget* parent, const QString& code) {
        return ChooseColour(parent, language(), &window_.help(), code);
    });
}

void FrmRte::buildUi()
{
    auto* layout = new QVBoxLayout(this);

    auto* modes = new QHBoxLayout;
    const char* modeEn[] = {"&Line", "&Road", "&3D objects line"};
    const char* modeFr[] = {"&Ligne", "&Route", "Ligne d'objets &3D"};
    const char* modeNames[] = {"OptionLigne", "OptionRoute", "OptionObjets"};
    // Index i is also the Mode value and the page index, so the radio buttons, the Mode enum and
    // the order of pages_ must stay aligned.
    for (int i = 0; i < 3; ++i) {
        modeOption_[i] = new QRadioButton(text(modeEn[i], modeFr[i]), this);
        modeOption_[i]->setObjectName(QString::fromLatin1(modeNames[i]));
        modes->addWidget(modeOption_[i]);
        // toggled fires for the button turned off as well; only the one turned on acts, and not
        // while loading_.
        connect(modeOption_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !loading_) {
                chooseMode(static_cast<Mode>(i));
            }
        });
    }
    modes->addStretch(1);
    layout->addLayout(modes);

    pages_ = new QStackedWidget(this);
    // Pages are added in Mode order: Line, Road, Objects.
    pages_->addWidget(buildLinePage());
    pages_->addWidget(buildRoadPage());
    pages_->addWidget(buildObjectsPage());
    layout->addWidget(pages_);

    // Common to every mode.
    auto* common = new QHBoxLayout;
    auto* visibility = new QGroupBox(text("Visibility", "Visibilité"), this);
    visibility->setObjectName(QStringLiteral("FrameVisibilite"));
    auto* vg = new QGridLayout(visibility);
    range_ = makeNumberField(visibility, QStringLiteral("TextRange"), 5);
    rangeUnit_ = makeUnitList(visibility, language(), UnitSet::Four, QStringLiteral("ComboRange"));
    rangeUnit_->setAccessibleName(text("Range unit", "Unité de portée"));
    vrange_ = makeNumberField(visibility, QStringLiteral("TextVRange"), 5);
    vrangeUnit_ = makeUnitList(visibility, language(), UnitSet::Four, QStringLiteral("ComboVRange"));
    vrangeUnit_->setAccessibleName(text("Vertical range unit", "Unité de portée verticale"));
    layer_ = makeNumberField(visibility, QStringLiteral("TextLayer"), 2);
    vg->addWidget(captionFor(range_, text("Ra&nge :", "&Portée :"), visibility), 0, 0);
    vg->addWidget(range_, 0, 1);
    vg->addWidget(rangeUnit_, 0, 2);
    vg->addWidget(captionFor(vrange_, text("&Vertical range :", "Portée &verticale :"), visibility), 1, 0);
    vg->addWidget(vrange_, 1, 1);
    vg->addWidget(vrangeUnit_, 1, 2);
    vg->addWidget(captionFor(layer_, text("La&yer :", "Co&uche :"), visibility), 2, 0);
    vg->addWidget(layer_, 2, 1);
    vg->setRowStretch(3, 1);
    vg->setColumnStretch(3, 1);
    common->addWidget(visibility, 1);
    detail_ = new DetailOptions(language(), this);
    common->addWidget(detail_);
    layout->addLayout(common);

    comment_ = makeField(this, QStringLiteral("TextComment"), 80, true);
    auto* commentRow = new QHBoxLayout;
    commentRow->addWidget(captionFor(comment_, text("Co&mment :", "Co&mmentaire :"), this));
    commentRow->addWidget(comment_, 1);
    layout->addLayout(commentRow);

    // Only this OK button's click runs check and store.
    ok_ = addButtonRow(layout).ok;

    // Runs after every page is built, so the parameter and user API fields also select on entry
    // and make OK the default when typed in.
    for (QLineEdit* f : findChildren<QLineEdit*>()) {
        prepareTextField(f, ok_);
    }
    connect(ok_, &QPushButton::clicked, this, &FrmRte::okClicked);
}

QWidget* FrmRte::buildLinePage()
{
    auto* page = new QGroupBox(text("Line", "Ligne"), this);
    page->setObjectName(QStringLiteral("FrameLigne"));
    auto* g = new QGridLayout(page);
    const char* en[] = {"Color :", "Dusk :", "Night:"};
    const char* fr[] = {"Couleur :", "Crépuscule :", "Nuit :"};
    // Box 0 holds the day colour, 1 dusk and 2 night; store writes them to colours::Day + i.
    for (int i = 0; i < 3; ++i) {
        lineColour_[i] = new ColourField(page);
        lineColour_[i]->setObjectName(QStringLiteral("PicCouleur%1").arg(i + 1));
    }
    lineColoursExtended_ = new QCheckBox(text("&Extended", "&Étendu"), page);
    lineColoursExtended_->setObjectName(QStringLiteral("CheckEtendu"));
    auto* colours = new QHBoxLayout;
    colours->addWidget(captionFor(lineColour_[0], text(en[0], fr[0]), page));
    colours->addWidget(lineColour_[0]);
    colours->addSpacing(12);
    colours->addWidget(lineColoursExtended_);
    for (int i = 1; i < 3; ++i) {
        colours->addSpacing(8);
        colours->addWidget(captionFor(lineColour_[i], text(en[i], fr[i]), page));
        colours->addWidget(lineColour_[i]);
    }
    colours->addStretch(1);
    g->addLayout(colours, 0, 0, 1, 6);

    const char* spEn[] = {"&Dot spacing :", "Dusk :", "Night:"};
    const char* spFr[] = {"Espacement &des points :", "Crépuscule :", "Nuit :"};
    for (int i = 0; i < 3; ++i) {
        // Each spacing has its own 3-character field and a metres/feet list; only the first is
        // enabled until Extended is checked.
        spacing_[i] = makeNumberField(page, QStringLiteral("TextEspacement%1").arg(i + 1), 3);
        spacingUnit_[i] = makeUnitList(page, language(), UnitSet::MetresFeet, QStringLiteral("ComboEspacement%1").arg(i + 1));
        spacingUnit_[i]->setAccessibleName(text("Spacing unit", "Unité d'espacement"));
    }
    spacingsExtended_ = new QCheckBox(text("E&xtended", "É&tendu"), page);
    spacingsExtended_->setObjectName(QStringLiteral("CheckEspacement"));
    auto* spacings = new QHBoxLayout;
    spacings->addWidget(captionFor(spacing_[0], text(spEn[0], spFr[0]), page));
    spacings->addWidget(spacing_[0]);
    spacings->addWidget(spacingUnit_[0]);
    spacings->addSpacing(12);
    spacings->addWidget(spacingsExtended_);
    spacings->addStretch(1);
    g->addLayout(spacings, 1, 0, 1, 6);
    auto* more = new QHBoxLayout;
    for (int i = 1; i < 3; ++i) {
        more->addWidget(captionFor(spacing_[i], text(spEn[i], spFr[i]), page));
        more->addWidget(spacing_[i]);
        more->addWidget(spacingUnit_[i]);
        more->addSpacing(12);
    }
    more->addStretch(1);
    g->addLayout(more, 2, 0, 1, 6);
    g->setRowStretch(3, 1);

    // Toggling Extended by hand fills the dusk and night boxes from the model or empties them.
    connect(lineColoursExtended_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) {
            lineColoursToggled(on);
        }
    });
    connect(spacingsExtended_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) {
            lineSpacingsToggled(on);
        }
    });
    return page;
}

QWidget* FrmRte::buildRoadPage()
{
    auto* page = new QGroupBox(text("Road", "Route"), this);
    page->setObjectName(QStringLiteral("FrameRoute"));
    auto* g = new QGridLayout(page);
    width_ = makeNumberField(page, QStringLiteral("TextLargeur"), 5);
    widthUnit_ = makeUnitList(page, language(), UnitSet::MetresFeet, QStringLiteral("ComboLargeur"));
    widthUnit_->setAccessibleName(text("Width unit", "Unité de largeur"));
    g->addWidget(captionFor(width_, text("&Width :", "Lar&geur :"), page), 0, 0);
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(width_);
    widthRow->addWidget(widthUnit_);
    widthRow->addStretch(1);
    g->addLayout(widthRow, 0, 1);

    roadColourOption_ = new QRadioButton(text("&Color", "&Couleur"), page);
    roadColourOption_->setObjectName(QStringLiteral("OptionCouleur"));
    roadColour_ = new ColourField(page);
    roadColour_->setObjectName(QStringLiteral("PicCouleurRoute"));
    roadColour_->setAccessibleName(text("Color", "Couleur"));
    roadTextureOption_ = new QRadioButton(text("&Texture", "&Texture"), page);
    roadTextureOption_->setObjectName(QStringLiteral("OptionTexture"));
    roadTexture_ = new QComboBox(page);
    roadTexture_->setObjectName(QStringLiteral("ComboTexture"));
    roadTexture_->setAccessibleName(text("Texture", "Texture"));
    // Entry order must match kRoadTypes, which fillMode and store index with the list position.
    roadTexture_->addItem(text("Road", "Route"));
    roadTexture_->addItem(text("Night road", "Route de nuit"));
    roadTexture_->addItem(text("River", "Fleuve"));
    g->addWidget(roadColourOption_, 1, 0);
    g->addWidget(roadColour_, 1, 1, Qt::AlignLeft);
    g->addWidget(roadTextureOption_, 2, 0);
    g->addWidget(roadTexture_, 2, 1, Qt::AlignLeft);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);

    // Both options share the handler; switching fires it once, for the option turned on.
    for (QRadioButton* o : {roadColourOption_, roadTextureOption_}) {
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !loading_) {
                roadKindToggled();
            }
        });
    }
    return page;
}

QWidget* FrmRte::buildObjectsPage()
{
    auto* page = new QGroupBox(text("3D objects line", "Ligne d'objets 3D"), this);
    page->setObjectName(QStringLiteral("FrameObjets"));
    auto* g = new QGridLayout(page);
    apiOption_ = new QRadioButton(text("&API ", "&API "), page);
    apiOption_->setObjectName(QStringLiteral("OptionApi"));
    api_ = new QComboBox(page);
    api_->setObjectName(QStringLiteral("ComboApi"));
    api_->setAccessibleName(text("API", "API"));
    api_->setMaxVisibleItems(20);
    // Only the catalogue rows from kFirstMacroRow on are listed. Each entry carries its catalogue
    // row as item data, so a list index and a row number differ; catalogueRow and setCatalogueRow
    // translate through that data.
    for (int r = kFirstMacroRow; r < catalogue_.rowCount(); ++r) {
        api_->addItem(QString::fromStdString(catalogue_.row(r).name(language())), r);
    }
    userApiOption_ = new QRadioButton(text("&User API", "API &utilisateur"), page);
    userApiOption_->setObjectName(QStringLiteral("OptionUserApi"));
    userApi_ = makeField(page, QStringLiteral("TextUserApi"), 13);
    userApi_->setAccessibleName(text("User API", "API utilisateur"));
    g->addWidget(apiOption_, 0, 0);
    g->addWidget(api_, 0, 1, 1, 3);
    g->addWidget(userApiOption_, 1, 0);
    g->addWidget(userApi_, 1, 1, Qt::AlignLeft);

    scale_ = makeNumberField(page, QStringLiteral("TextTaille"), 5);
    heading_ = makeNumberField(page, QStringLiteral("TextCap"), 3);
    distance_ = makeNumberField(page, QStringLiteral("TextDistance"), 3);
    distanceUnit_ = makeUnitList(page, language(), UnitSet::Four, QStringLiteral("ComboDistance"));
    distanceUnit_->setAccessibleName(text("Spacing unit", "Unité d'espacement"));
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(captionFor(scale_, text("&Scale :", "&Taille :"), page));
    numbers->addWidget(scale_);
    numbers->addSpacing(12);
    numbers->addWidget(captionFor(heading_, text("&Heading :", "&Orientation :"), page));
    numbers->addWidget(heading_);
    numbers->addSpacing(12);
    numbers->addWidget(captionFor(distance_, text("S&pacing :", "&Espacement :"), page));
    numbers->addWidget(distance_);
    numbers->addWidget(distanceUnit_);
    numbers->addStretch(1);
    g->addLayout(numbers, 2, 0, 1, 4);

    auto* params = new QGridLayout;
    for (int k = 0; k < 4; ++k) {
        // Each parameter has both a text field and a colour box; relabelParameters shows at most
        // one of them, or neither, and sets the label's buddy to match.
        paramText_[k] = makeField(page, QStringLiteral("TextParam%1").arg(k), 40, true);
        paramColour_[k] = new ColourField(page);
        paramColour_[k]->setObjectName(QStringLiteral("PicParam%1").arg(k));
        paramLabel_[k] = new QLabel(page);
        paramLabel_[k]->setObjectName(QStringLiteral("LabelParam%1").arg(k));
        paramLabel_[k]->setBuddy(paramText_[k]);
        auto* field = new QHBoxLayout;
        field->addWidget(paramText_[k], 1);
        field->addWidget(paramColour_[k]);
        field->addStretch(0);
        params->addWidget(paramLabel_[k], k, 0);
        params->addLayout(field, k, 1);
    }
    params->setColumnStretch(1, 1);
    g->addLayout(params, 3, 0, 1, 4);
    g->setColumnStretch(3, 1);
    g->setRowStretch(4, 1);

    connect(apiOption_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !loading_) {
            chooseApi(false);
        }
    });
    connect(userApiOption_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !loading_) {
            chooseApi(true);
        }
    });
    // Choosing another macro relabels the parameters and carries typed values over.
    connect(api_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (!loading_) {
            relabelParameters(true);
        }
    });
    return page;
}

void FrmRte::setColourChooser(const ColourField::Chooser& chooser)
{
    // Reaches every colour box: the line, road and parameter boxes alike.
    for (ColourField* b : findChildren<ColourField*>()) {
        b->setChooser(chooser);
    }
}

// ---- load and modes ----

void FrmRte::load()
{
    const Object& r = road(window_, number_);
    // The title says Road or Line from the width alone, so a line of objects, which is stored with
    // width 0, is titled Line.
    const bool isRoad = r.value(row::Largeur).toNumber() != 0;
    setWindowTitle((isRoad ? text("Road", "Route") : text("Line", "Ligne")) +
                   QString::fromStdString(num::strDouble(number_)));
    Mode m = Mode::Line;
    // A Poly3d name takes precedence over a width, as the gallery's predicates assume.
    if (!r.cell(row::Poly3d, cols::lineObject::Name).equals("")) {
        m = Mode::Objects;
    } else if (isRoad) {
        m = Mode::Road;
    }
    // loading_ stops the toggle handler from running chooseMode here; chooseMode is then called
    // once, directly.
    loading_ = true;
    modeOption_[static_cast<int>(m)]->setChecked(true);
    loading_ = false;
    chooseMode(m);

    // The shared controls are filled after the mode page; chooseMode does not touch them.
    showDistance(range_, rangeUnit_, r.distance(row::Range));
    showDistance(vrange_, vrangeUnit_, r.distance(row::Vrange));
    layer_->setText(fieldText(r.value(row::Layer)));
    detail_->setKeyword(r.value(row::Detail).toText());
    comment_->setText(QString::fromStdString(r.value(row::Comment).toText()));
}

void FrmRte::chooseMode(Mode mode)
{
    // A switch made by the user also ends up here, so the new page is filled from the stored
    // object, not from what was typed on the old page.
    loading_ = true;
    mode_ = mode;
    modeOption_[static_cast<int>(mode)]->setChecked(true);
    pages_->setCurrentIndex(static_cast<int>(mode));
    clearModeControls();
    loading_ = false;
    fillMode(mode);
}

void FrmRte::clearModeControls()
{
    for (ColourField* b : lineColour_) {
        b->clearCode();
        // Every line colour box starts disabled; fillMode enables the day box, and
        // lineColoursToggled the others.
        b->setEnabled(false);
    }
    lineColoursExtended_->setChecked(false);
    for (int i = 0; i < 3; ++i) {
        spacing_[i]->clear();
        spacingUnit_[i]->setCurrentIndex(-1);
        // Only the day spacing is left enabled, matching an unchecked Extended box.
        spacing_[i]->setEnabled(i == 0);
        spacingUnit_[i]->setEnabled(i == 0);
    }
    spacingsExtended_->setChecked(false);
    width_->clear();
    widthUnit_->setCurrentIndex(-1);
    roadColour_->clearCode();
    // An exclusive radio button cannot be unchecked while it is the checked one, so exclusivity is
    // lifted to leave neither option checked, then restored.
    roadColourOption_->setAutoExclusive(false);
    roadTextureOption_->setAutoExclusive(false);
    roadColourOption_->setChecked(false);
    roadTextureOption_->setChecked(false);
    roadColourOption_->setAutoExclusive(true);
    roadTextureOption_->setAutoExclusive(true);
    roadTexture_->setCurrentIndex(-1);
    // Same for the two API options, so a page that is not yet filled shows neither.
    apiOption_->setAutoExclusive(false);
    userApiOption_->setAutoExclusive(false);
    apiOption_->setChecked(false);
    userApiOption_->setChecked(false);
    apiOption_->setAutoExclusive(true);
    userApiOption_->setAutoExclusive(true);
    api_->setCurrentIndex(-1);
    userApi_->clear();
    scale_->clear();
    heading_->clear();
    distance_->clear();
    distanceUnit_->setCurrentIndex(-1);
    for (int k = 0; k < 4; ++k) {
        // paramValue_ is emptied with the boxes, so nothing typed for one mode reaches the next.
        paramValue_[k].clear();
        paramText_[k]->clear();
        paramColour_[k]->clearCode();
        paramLabel_[k]->clear();
        paramLabel_[k]->hide();
        paramText_[k]->hide();
        paramColour_[k]->hide();
    }
}

void FrmRte::fillMode(Mode mode)
{
    const Object& r = road(window_, number_);
    // loading_ covers the setChecked calls below; each case lowers it before calling its handler
    // directly, so that handler runs exactly once.
    loading_ = true;
    switch (mode) {
    case Mode::Line: {
        lineColour_[0]->setEnabled(true);
        lineColour_[0]->setCode(r.cell(row::Couleur, cols::colours::Day), "00");
        // The extended colours are shown when a dusk colour is stored.
        const bool colours = !r.cell(row::Couleur, cols::colours::Dusk).equals("");
        lineColoursExtended_->setChecked(colours);
        showDistance(spacing_[0], spacingUnit_[0], r.distance(row::Espacement));
        // Extended spacings are shown when the dusk or night spacing is non-zero.
        const bool spacings =
            r.cell(row::Espacement, cols::spacing::Dusk).toNumber() != 0 || r.cell(row::Espacement, cols::spacing::Night).toNumber() != 0;
        spacingsExtended_->setChecked(spacings);
        loading_ = false;
        lineColoursToggled(colours);
        lineSpacingsToggled(spacings);
        return;
    }
    case Mode::Road: {
        const Cell& w = r.value(row::Largeur);
        // A stored width of 0 means the object was a line or a line of objects: the road starts at
        // 10 in the stored unit, clamped into the two-entry list, so an unknown or empty unit
        // gives Meters and "FT" gives Feet.
        if (w.toNumber() == 0) {
            width_->setText(QStringLiteral("10"));
            widthUnit_->setCurrentIndex(std::max(0, std::min(1, unitIndex(r.distance(row::Largeur).unit.toText()))));
        } else {
            showDistance(width_, widthUnit_, r.distance(row::Largeur));
        }
        // A stored day colour selects the colour option; otherwise the texture option is selected,
        // with the stored Type matched against kRoadTypes and anything unknown giving Road.
        if (!r.cell(row::Couleur, cols::colours::Day).equals("")) {
            roadColourOption_->setChecked(true);
            roadColour_->setCode(r.cell(row::Couleur, cols::colours::Day), "00");
        } else {
            roadTextureOption_->setChecked(true);
            const QString type = QString::fromStdString(r.value(row::Type).toText()).trimmed().toUpper();
            int index = 0;
            for (int i = 0; i < 3; ++i) {
                if (type == QLatin1String(kRoadTypes[i])) {
                    index = i;
                }
            }
            roadTexture_->setCurrentIndex(index);
        }
        loading_ = false;
        roadKindToggled();
        return;
    }
    case Mode::Objects: {
        const std::string name = r.cell(row::Poly3d, cols::lineObject::Name).toText();
        // A name starting with '@' names a user macro file; any other name is looked up in the
        // catalogue.
        const bool user = !name.empty() && name[0] == '@';
        int catalogueRow = user ? -1 : catalogue_.findKey(name);
        // A name found outside the listed macro rows, or not found below kFirstMacroRow, falls
        // back to kDefaultMacroRow.
        if (!user && (catalogueRow < kFirstMacroRow || catalogueRow >= catalogue_.rowCount())) {
            catalogueRow = kDefaultMacroRow;
        }
        if (user) {
            userApiOption_->setChecked(true);
            userApi_->setText(QString::fromStdString(name));
        } else {
            apiOption_->setChecked(true);
            // The placeholder is put in the disabled user field so it shows kNoUserMacro until the
            // user switches to it.
            userApi_->setText(QString::fromLatin1(kNoUserMacro));
            setCatalogueRow(catalogueRow);
        }
        api_->setEnabled(!user);
        userApi_->setEnabled(user);
        scale_->setText(fieldText(r.cell(row::Poly3d, cols::lineObject::Scale)));
        heading_->setText(fieldText(r.cell(row::Poly3d, cols::lineObject::Heading)));
        showDistance(distance_, distanceUnit_, r.distance(row::Distance));
        for (int k = 0; k < 4; ++k) {
            // The four stored parameters wait in paramValue_; relabelParameters(false) places each
            // in the text field or colour box its label calls for.
            paramValue_[k] = QString::fromStdString(r.cell(row::Poly3d, cols::lineObject::FirstParameter + k).toText());
        }
        loading_ = false;
        relabelParameters(false);
        return;
    }
    }
    // Reached only for a mode outside the three cases.
    loading_ = false;
}

void FrmRte::lineColoursToggled(bool on)
{
    const Object& r = road(window_, number_);
    for (int i = 1; i < 3; ++i) {
        lineColour_[i]->setEnabled(on);
        if (on) {
            // Boxes 1 and 2 read colours::First + 1 and + 2 and show "00" for an empty cell.
            // Unchecking empties them, so store writes empty dusk and night colours.
            lineColour_[i]->setCode(r.cell(row::Couleur, cols::colours::First + i), "00");
        } else {
            lineColour_[i]->clearCode();
        }
    }
}

void FrmRte::lineSpacingsToggled(bool on)
{
    const Object& r = road(window_, number_);
    for (int i = 1; i < 3; ++i) {
        spacing_[i]->setEnabled(on);
        spacingUnit_[i]->setEnabled(on);
        if (on) {
            // cols::spacing::Each[i] picks the dusk or night spacing column of the Espacement row.
            showDistance(spacing_[i], spacingUnit_[i], r.distance(row::Espacement, cols::spacing::Each[i]));
        } else {
            spacing_[i]->clear();
            // -1 leaves no unit selected; unitCode then gives "", and store falls back to "M".
            spacingUnit_[i]->setCurrentIndex(-1);
        }
    }
}

void FrmRte::roadKindToggled()
{
    const bool colour = roadColourOption_->isChecked();
    roadColour_->setEnabled(colour);
    roadTexture_->setEnabled(!colour);
    if (colour) {
        // A box already showing a code keeps it; an empty one takes the stored day colour, or
        // "00".
        if (roadColour_->code().isEmpty()) {
            roadColour_->setCode(road(window_, number_).cell(row::Couleur, cols::colours::Day), "00");
        }
        roadTexture_->setCurrentIndex(-1);
    } else {
        roadColour_->clearCode();
        // Choosing texture with nothing selected starts on the first entry, Road.
        if (roadTexture_->currentIndex() < 0) {
            roadTexture_->setCurrentIndex(0);
        }
    }
}

void FrmRte::chooseApi(bool userMacro)
{
    // loading_ keeps the other option's toggled handler from calling back in while this option is
    // checked.
    loading_ = true;
    (userMacro ? userApiOption_ : apiOption_)->setChecked(true);
    api_->setEnabled(!userMacro);
    userApi_->setEnabled(userMacro);
    if (!userMacro && api_->currentIndex() < 0) {
        setCatalogueRow(kDefaultMacroRow);
    }
    // An empty user field takes the placeholder, which checkObjects rejects unless a file of that
    // name exists.
    if (userMacro && userApi_->text().isEmpty()) {
        userApi_->setText(QString::fromLatin1(kNoUserMacro));
    }
    loading_ = false;
    // Typed parameter values follow the switch, since the visible boxes are read before
    // relabelling.
    relabelParameters(true);
}

int FrmRte::catalogueRow() const
{
    // -1 when no entry is selected; otherwise the catalogue row stored as the entry's data.
    return api_->currentIndex() >= 0 ? api_->currentData().toInt() : -1;
}

void FrmRte::setCatalogueRow(int row)
{
    // A row that is not listed gives -1 from findData and clears the selection.
    const int index = api_->findData(row);
    api_->setCurrentIndex(index);
}

void FrmRte::relabelParameters(bool keepTyped)
{
    // A user macro gets generic labels "Parameter 0" to "Parameter 3"; a catalogue macro gets its
    // row's labels; with nothing selected every label is empty and the parameter is hidden.
    const bool user = userApiOption_->isChecked();
    const int r = catalogueRow();
    for (int k = 0; k < 4; ++k) {
        // What the user typed follows the field from one kind of box to the other.
        if (keepTyped) {
            // isVisibleTo(this) reads the visibility relative to the dialog, which holds even
            // before the dialog is shown.
            if (paramColour_[k]->isVisibleTo(this)) {
                paramValue_[k] = paramColour_[k]->code();
            } else if (paramText_[k]->isVisibleTo(this)) {
                paramValue_[k] = paramText_[k]->text();
            }
        }
        QString label;
        if (user) {
            label = text("Parameter ", "Paramètre ") + QString::number(k);
        } else if (r >= 0) {
            label = QString::fromStdString(catalogue_.row(r).label(language(), k));
        }
        // A label starting with '&' asks for a colour code: "&Colour" shows a colour box captioned
        // "Colour".
        const bool colour = label.startsWith(QLatin1Char('&'));
        if (colour) {
            label.remove(0, 1);
        }
        paramLabel_[k]->setText(label);
        paramLabel_[k]->setVisible(!label.isEmpty());
        paramText_[k]->setVisible(!label.isEmpty() && !colour);
        paramColour_[k]->setVisible(!label.isEmpty() && colour);
        paramLabel_[k]->setBuddy(colour ? static_cast<QWidget*>(paramColour_[k]) : paramText_[k]);
        paramText_[k]->setAccessibleName(label);
        paramColour_[k]->setAccessibleName(label);
        // The hidden box is emptied, so store, which reads only the visible box, never picks up a
        // value that has moved.
        paramText_[k]->setText(colour ? QString() : paramValue_[k]);
        paramColour_[k]->setCode(colour ? paramValue_[k] : QString());
    }
}

// ---- checks ----

bool FrmRte::checkSpacing(QLineEdit* field, QComboBox* units)
{
    const auto v = fieldNumber(field);
    // No selected unit is treated as metres. The accepted range is 0 up to, but not including,
    // 1000 m.
    const Cell metres = v ? ConverDistanceM(Cell(*v), Cell(unitCode(units).empty() ? std::string("M") : unitCode(units)))
                          : Cell("x");
    if (!v || !metres.isNumber() || metres.toNumber() < 0 || metres.toNumber() >= 1000) {
        return fail(field, "Spacing dot value must be numeric, greater or equal than 0 meter and less than 1 km.",
                    "L'espacement des points doit être numérique et compris entre 0 mètre et 1 km.");
    }
    // Unlike checkRange, the whole part is kept in every unit.
    setWholePart(field);
    return true;
}

bool FrmRte::checkObjects()
{
    if (userApiOption_->isChecked()) {
        // Blanks are trimmed and an '@' is added when missing, and the result is written back, so
        // "@posts" and "posts" both check the file "posts" in the project folder.
        QString name = userApi_->text().trimmed();
        if (!name.startsWith(QLatin1Char('@'))) {
            name.prepend(QLatin1Char('@'));
        }
        userApi_->setText(name);
        const QString file = name.mid(1);
        const QString folder = window_.projectFolder();
        // An empty name or one with a path separator fails before the folder is searched.
        if (file.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) ||
            !fileInFolder(folder, file)) {
            const QString shown = QDir::toNativeSeparators(folder);
            return fail(userApi_, language() == Language::French
                                      ? file + QStringLiteral(" : ce fichier est inexistant dans le dossier ") + shown +
                                            QStringLiteral(" .")
                                      : file + QStringLiteral(" : this file is missing in the ") + shown +
                                            QStringLiteral(" folder."));
        }
    }
    // An empty heading counts as 0 and passes; an empty scale becomes 0 below and fails the 0.01
    // minimum.
    if (heading_->text().trimmed().isEmpty()) {
        heading_->setText(QStringLiteral("0"));
    }
    const auto h = fieldNumber(heading_);
    if (!h || *h < 0 || *h > 359) {
        return fail(heading_, "Heading value must be numeric,  greater or equal than 0 and less than 360 degrees.",
                    "L'orienation doit être numérique et comprise entre 0 et 359 degrès.");
    }
    setWholePart(heading_);
    if (scale_->text().trimmed().isEmpty()) {
        scale_->setText(QStringLiteral("0"));
    }
    const auto s = fieldNumber(scale_);
    if (!s || *s < 0.01 || *s > 99) {
        return fail(scale_, "Scale must be numeric, greater than zero and less than 99.",
                    "La taille doit être numérique et comprise entre 0,01 et 99.");
    }
    // The objects stand one spacing apart along the line: without a spacing
    // there would be no end to them.
    const auto d = fieldNumber(distance_);
    const Cell metres = d ? ConverDistanceM(Cell(*d), Cell(unitCode(distanceUnit_))) : Cell("x");
    // An empty spacing field fails on !d.
    if (!d || !metres.isNumber() || metres.toNumber() < 1) {
        return fail(distance_, "Object spacing must be numeric and at least 1 meter.",
                    "L'espacement des objets doit être numérique et d'au moins 1 mètre.");
    }
    return true;
}

bool FrmRte::check()
{
    // Names and comments first: the project file must give them back as typed.
    if (!checkFreeTexts(*this, {comment_})) {
        return false;
    }
    switch (mode_) {
    case Mode::Line:
        // An empty spacing passes and store writes it as 0; the dusk and night spacings are
        // checked only while Extended is checked.
        if (!spacing_[0]->text().trimmed().isEmpty() && !checkSpacing(spacing_[0], spacingUnit_[0])) {
            return false;
        }
        if (spacingsExtended_->isChecked()) {
            for (int i = 1; i < 3; ++i) {
                if (!spacing_[i]->text().trimmed().isEmpty() && !checkSpacing(spacing_[i], spacingUnit_[i])) {
                    return false;
                }
            }
        }
        break;
    case Mode::Road: {
        // A road without width would be written as a line.
        const auto w = fieldNumber(width_);
        // Only the number is tested: any positive width passes in either unit.
        if (!w || *w <= 0) {
            return fail(width_, "Road width must be numeric and greater than zero.",
                        "La largeur de la route doit être numérique et supérieure à zéro.");
        }
        break;
    }
    case Mode::Objects:
        if (!checkObjects()) {
            return false;
        }
        break;
    }
    // The shared range is always checked, and an empty field fails there.
    if (!checkRange(*this, range_, rangeUnit_)) {
        return false;
    }
    // The vertical range is optional. When given, it must be at least 5 m and below 10000 m, and
    // in metres or feet it is cut to its whole part.
    if (!vrange_->text().trimmed().isEmpty()) {
        const auto v = fieldNumber(vrange_);
        const Cell metres = v ? ConverDistanceM(Cell(*v), Cell(unitCode(vrangeUnit_))) : Cell("x");
        if (!v || !metres.isNumber() || metres.toNumber() < 5 || metres.toNumber() >= 10000) {
            return fail(vrange_, "Vertical range must be numeric, greater or equal than 5 meters and less than 10 km.",
                        "La portée visuelle verticale doit être numérique et comprise entre 5 mètres et 10 km.");
        }
        const std::string unit = unitCode(vrangeUnit_);
        if (unit == "M" || unit == "FT") {
            setWholePart(vrange_);
        }
    }
    return checkLayer(*this, layer_);
}

// ---- store ----

void FrmRte::store()
{
    Object& r = road(window_, number_);
    // Empty cells are written through put, so cells that are already empty stay untouched.
    auto clear = [&r](int rowNumber, int first, int last) {
        for (int c = first; c <= last; ++c) {
            put(r.cell(rowNumber, c), Cell());
        }
    };
    // An unselected list stores the fallback unit instead of an empty unit.
    auto unitOr = [](const QComboBox* list, const char* fallback) {
        const std::string u = unitCode(list);
        return Cell(u.empty() ? std::string(fallback) : u);
    };
    switch (mode_) {
    case Mode::Line:
        for (int i = 0; i < 3; ++i) {
            // Disabled dusk and night boxes are empty here, so an unextended line stores empty
            // dusk and night colours.
            put(r.cell(row::Couleur, cols::colours::Day + i), codeCell(lineColour_[i]));
        }
        // Width 0 is what load reads as a line.
        put(r.value(row::Largeur), Cell::whole(0));
        put(r.distance(row::Largeur).unit, Cell("M"));
        clear(row::Type, cols::Value, cols::Value);
        clear(row::Poly3d, cols::lineObject::Name, cols::lineObject::Last);
        clear(row::Distance, cols::Value, cols::Unit);
        for (int i = 0; i < 3; ++i) {
            const DistanceCells spacing = r.distance(row::Espacement, cols::spacing::Each[i]);
            // All three spacings are written even when not extended; empty fields become 0.
            put(spacing.value, numberCell(fieldNumber(spacing_[i]).value_or(0)));
            put(spacing.unit, unitOr(spacingUnit_[i], "M"));
        }
        break;
    case Mode::Road:
        // The texture option stores an empty day colour, which is what load reads as a textured
        // road.
        put(r.cell(row::Couleur, cols::colours::Day), roadColourOption_->isChecked() ? codeCell(roadColour_) : Cell());
        clear(row::Couleur, cols::colours::Dusk, cols::colours::Night);
        put(r.value(row::Largeur), numberCell(fieldNumber(width_).value_or(0)));
        put(r.distance(row::Largeur).unit, unitOr(widthUnit_, "M"));
        if (roadTextureOption_->isChecked()) {
            // max guards against -1 if nothing is selected, storing ROUTE.
            put(r.value(row::Type), Cell(kRoadTypes[std::max(0, roadTexture_->currentIndex())]));
        } else {
            clear(row::Type, cols::Value, cols::Value);
        }
        clear(row::Poly3d, cols::lineObject::Name, cols::lineObject::Last);
        clear(row::Distance, cols::Value, cols::Unit);
        clear(row::Espacement, cols::spacing::Day, cols::spacing::Last);
        break;
    case Mode::Objects: {
        clear(row::Couleur, cols::colours::Day, cols::colours::Night);
        // The width is set to 0 and its unit cleared, so only the Poly3d name marks this object as
        // a line of objects.
        put(r.value(row::Largeur), Cell::whole(0));
        clear(row::Largeur, cols::Unit, cols::Unit);
        clear(row::Type, cols::Value, cols::Value);
        if (userApiOption_->isChecked()) {
            put(r.cell(row::Poly3d, cols::lineObject::Name), Cell(userApi_->text().trimmed().toStdString()));
        } else {
            const int cr = catalogueRow();
            // With no catalogue entry selected, the name is emptied, and the object loads as a
            // line next time.
            put(r.cell(row::Poly3d, cols::lineObject::Name), cr >= 0 ? Cell(catalogue_.row(cr).key) : Cell());
        }
        put(r.cell(row::Poly3d, cols::lineObject::Scale), numberCell(fieldNumber(scale_).value_or(0)));
        put(r.cell(row::Poly3d, cols::lineObject::Heading), numberCell(fieldNumber(heading_).value_or(0)));
        for (int k = 0; k < cols::lineObject::ParameterCount; ++k) {
            QString value;
            // Only the visible box counts; hidden parameters are stored as empty cells.
            if (paramColour_[k]->isVisibleTo(this)) {
                value = paramColour_[k]->code();
            } else if (paramText_[k]->isVisibleTo(this)) {
                value = paramText_[k]->text();
            }
            put(r.cell(row::Poly3d, cols::lineObject::FirstParameter + k), value.isEmpty() ? Cell() : Cell(value.toStdString()));
        }
        put(r.value(row::Distance), numberCell(fieldNumber(distance_).value_or(0)));
        put(r.distance(row::Distance).unit, unitOr(distanceUnit_, "M"));
        clear(row::Espacement, cols::spacing::Day, cols::spacing::Last);
        break;
    }
    }
    // check has made sure the range holds a number, so value_or(0) is not reached after a
    // successful check.
    put(r.value(row::Range), numberCell(fieldNumber(range_).value_or(0)));
    put(r.distance(row::Range).unit, Cell(unitCode(rangeUnit_)));
    // An empty vertical range clears both its value and its unit.
    if (const auto v = fieldNumber(vrange_)) {
        put(r.value(row::Vrange), numberCell(*v));
        put(r.distance(row::Vrange).unit, Cell(unitCode(vrangeUnit_)));
    } else {
        clear(row::Vrange, cols::Value, cols::Unit);
    }
    const auto layer = fieldNumber(layer_);
    // An empty layer field, including one emptied from 0 by checkLayer, stores an empty cell.
    put(r.value(row::Layer), layer ? numberCell(*layer) : Cell());
    put(r.value(row::Detail), Cell(detail_->keyword()));
    put(r.value(row::Comment), textCell(comment_));
}

void FrmRte::okClicked()
{
    // A failing check leaves the dialog open with the focus on the faulty field; nothing is
    // stored.
    if (check()) {
        store();
        accept();
    }
}

// ---- openers ----

void runRoadEditor(Form1& window, int n, const std::function<bool(FrmRte&)>& drive)
{
    FrmRte dialog(window, n, &window);
    // load runs first because it sets the window title, which names the step.
    dialog.load();
    DialogStep step(window.document(), dialog.windowTitle(), {ModelPart::object(Kind::Route, n)});
    // A drive callback, when given, runs against the dialog through the step.
    if (drive) {
        step.runWith([&drive, &dialog](QDialog&) { return drive(dialog); });
    }
    step.open(dialog);
    // The map is redrawn whether the dialog was accepted or not.
    window.redrawMap();
}

void openRoadEditor(Form1& window, int n)
{
    runRoadEditor(window, n, {});
}

int CreateRte(Form1& window, double mapX, double mapY, double unitsPerPixel)
{
    const int n = beginNewObject(window, Kind::Route, mapX, mapY, unitsPerPixel);
    // beginNewObject returns 0 when no object was made; nothing is opened then.
    if (n == 0) {
        return 0;
    }
    // Redrawn before the editor opens, so the new object shows on the map behind the dialog.
    window.redrawMap();
    openObjectEditor(window, Kind::Route, n);
    return n;
}

}  // namespace brv
