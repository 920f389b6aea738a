/*
 * Builds the polygon dialog, fills it from one polygon's rows, keeps its surface, extended-colour
 * and mountain fields consistent as the user switches them, previews the chosen texture, and
 * writes the fields back after checking them. Every handler reads the polygon afresh from the
 * scenery by number_, so the dialog holds no copy of the model. The loading_ flag is raised while
 * load(), chooseTexture() and chooseColours() set check states themselves, so the toggle handlers
 * connected in buildUi() stay silent during those changes. OK runs check() and then store().
 * runPolygonEditor() calls load() before opening the dialog as one history step, and then redraws
 * the map.
 */
#include "editors/polygon_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "build/progress_window.h"
#include "editors/object_editors.h"
#include "editors/road_editor.h"
#include "editors/texture_viewer.h"
#include "model/kinds.h"
#include "model/rows.h"
#include "platform/pointer.h"
#include "settings/settings.h"
#include "kit/colour_chooser.h"
#include "shell/main_window.h"
#include "text/numbers.h"
#include "kit/dialog_step.h"
#include "kit/free_text.h"

namespace brv {

using namespace polyroad;

namespace row = rows::polygone;

namespace {

// The unpacking of a texture is quick; its progress window shows only when
// it takes longer than this.
constexpr qint64 kProgressDelayMs = 400;
// The preview is scaled to this square side. The label and its slot are two pixels larger so the
// box frame fits around it.
constexpr int kPreviewSide = 128;

// Each handler looks the polygon up through this call, so number_ is the only link the dialog
// keeps to the model.
Object& polygon(Form1& w, int n)
{
    return w.scenery().object(Kind::Polygone, n);
}

}  // namespace

// search_ is taken from the window once, here; setTextureSearch() can replace it later.
FrmPol::FrmPol(Form1& window, int number, QWidget* parent)
    : DesignerDialog(window.language(), window.prompter(), &window.help(), kHelpTopic, parent),
      window_(window),
      number_(number),
      search_(textureSearch(window))
{
    setObjectName(QStringLiteral("FrmPol"));
    setWindowTitle(text("Polygon ", "Polygone") + QString::fromStdString(num::strDouble(number)));
    // The chooser is set after buildUi() because setColourChooser() walks the colour fields, and
    // buildUi() creates them.
    buildUi();
    // Each colour field calls this with its own parent and current code; the lambda adds the
    // language and the window's help.
    setColourChooser([this](QWidget* parent, const QString& code) {
        return ChooseColour(parent, language(), &window_.help(), code);
    });
}

FrmPol::~FrmPol() = default;

void FrmPol::buildUi()
{
    auto* layout = new QVBoxLayout(this);

    // Surface: colours or texture.
    auto* surface = new QGroupBox(text("Surface", "Surface"), this);
    surface->setObjectName(QStringLiteral("FrameSurface"));
    auto* sg = new QGridLayout(surface);
    optionCouleurs_ = new QRadioButton(text("&Colours", "&Couleurs"), surface);
    optionCouleurs_->setObjectName(QStringLiteral("OptionCouleurs"));
    optionTexture_ = new QRadioButton(text("&Texture", "&Texture"), surface);
    optionTexture_->setObjectName(QStringLiteral("OptionTexture"));
    // These captions are indexed like couleur_: 0 is day, 1 is dusk and 2 is night.
    const char* en[] = {"Day :", "Dusk :", "Night:"};
    const char* fr[] = {"Jour :", "Crépuscule :", "Nuit :"};
    for (int i = 0; i < 3; ++i) {
        couleur_[i] = new ColourField(surface);
        couleur_[i]->setObjectName(QStringLiteral("PicCouleur%1").arg(i + 1));
    }
    etendu_ = new QCheckBox(text("&Extended", "&Étendu"), surface);
    etendu_->setObjectName(QStringLiteral("CheckEtendu"));
    auto* colours = new QHBoxLayout;
    // The day colour comes first and is followed by the Extended box. Dusk and night come after
    // it, because that box enables or disables only those two.
    colours->addWidget(captionFor(couleur_[0], text(en[0], fr[0]), surface));
    colours->addWidget(couleur_[0]);
    colours->addSpacing(12);
    colours->addWidget(etendu_);
    for (int i = 1; i < 3; ++i) {
        colours->addSpacing(8);
        colours->addWidget(captionFor(couleur_[i], text(en[i], fr[i]), surface));
        colours->addWidget(couleur_[i]);
    }
    colours->addStretch(1);
    sg->addWidget(optionCouleurs_, 0, 0);
    sg->addLayout(colours, 0, 1);

    texture_ = new QLineEdit(surface);
    texture_->setObjectName(QStringLiteral("TextTexture"));
    texture_->setMaxLength(12);
    // The width fits twelve wide characters, the same as the field's maximum length.
    texture_->setMinimumWidth(texture_->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM.MMM")));
    resolution_ = new QLineEdit(surface);
    resolution_->setObjectName(QStringLiteral("TextResolution"));
    setNumberLength(resolution_, 3);
    resolution_->setFixedWidth(resolution_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    viewer_ = new QPushButton(text("Te&xture viewer", "Visualisation te&xture"), surface);
    viewer_->setObjectName(QStringLiteral("CommandTexture"));
    viewer_->setAutoDefault(false);
    auto* textureRow = new QGridLayout;
    textureRow->addWidget(captionFor(texture_, text("Texture &file :", "&Fichier texture :"), surface), 0, 0);
    textureRow->addWidget(texture_, 0, 1);
    textureRow->addWidget(captionFor(resolution_, text("&Resolution :", "&Résolution :"), surface), 1, 0);
    auto* resolutionRow = new QHBoxLayout;
    resolutionRow->addWidget(resolution_);
    resolutionRow->addWidget(new QLabel(QStringLiteral("m/pixel"), surface));
    resolutionRow->addStretch(1);
    textureRow->addLayout(resolutionRow, 1, 1);
    textureRow->addWidget(viewer_, 2, 1, Qt::AlignLeft);
    textureRow->setRowStretch(3, 1);
    sg->addWidget(optionTexture_, 1, 0, Qt::AlignTop);
    sg->addLayout(textureRow, 1, 1);

    picture_ = new QLabel(surface);
    picture_->setObjectName(QStringLiteral("PictureTexture"));
    // picture_ sits inside a fixed-size slot widget rather than in the grid itself. This way
    // hidePreview() can hide it while the grid cell keeps its size.
    picture_->setFixedSize(kPreviewSide + 2, kPreviewSide + 2);
    picture_->setFrameShape(QFrame::Box);
    picture_->setAccessibleName(text("Texture", "Texture"));
    auto* pictureSlot = new QWidget(surface);
    pictureSlot->setFixedSize(kPreviewSide + 2, kPreviewSide + 2);
    picture_->setParent(pictureSlot);
    sg->addWidget(pictureSlot, 0, 2, 2, 1, Qt::AlignRight | Qt::AlignTop);
    sg->setColumnStretch(1, 1);
    layout->addWidget(surface);

    // Taxiway lines, density, visibility.
    auto* middle = new QHBoxLayout;
    auto* taxi = new QGroupBox(text("Taxiway lines", "Lignes de taxiway"), this);
    taxi->setObjectName(QStringLiteral("FrameTaxi"));
    auto* tg = new QGridLayout(taxi);
    const char* taxiEn[] = {"Day :", "Night :"};
    const char* taxiFr[] = {"Jour :", "Nuit :"};
    for (int i = 0; i < 2; ++i) {
        taxi_[i] = new ColourField(taxi);
        taxi_[i]->setObjectName(QStringLiteral("PicTaxi%1").arg(i + 1));
        tg->addWidget(captionFor(taxi_[i], text(taxiEn[i], taxiFr[i]), taxi), i, 0);
        tg->addWidget(taxi_[i], i, 1, Qt::AlignLeft);
    }
    tg->setRowStretch(2, 1);
    middle->addWidget(taxi);

    detail_ = new DetailOptions(language(), this);
    middle->addWidget(detail_);

    auto* visibility = new QGroupBox(text("Visibility", "Visibilité"), this);
    visibility->setObjectName(QStringLiteral("FrameVisibilite"));
    auto* vg = new QGridLayout(visibility);
    range_ = new QLineEdit(visibility);
    range_->setObjectName(QStringLiteral("TextRange"));
    setNumberLength(range_, 5);
    range_->setFixedWidth(range_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    rangeUnit_ = makeUnitList(visibility, language(), UnitSet::Four, QStringLiteral("ComboRange"));
    rangeUnit_->setAccessibleName(text("Range unit", "Unité de portée"));
    layer_ = new QLineEdit(visibility);
    layer_->setObjectName(QStringLiteral("TextLayer"));
    setNumberLength(layer_, 2);
    layer_->setFixedWidth(layer_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    vg->addWidget(captionFor(range_, text("Ra&nge :", "&Portée :"), visibility), 0, 0);
    vg->addWidget(range_, 0, 1);
    vg->addWidget(rangeUnit_, 0, 2);
    vg->addWidget(captionFor(layer_, text("&Layer :", "Co&uche :"), visibility), 1, 0);
    vg->addWidget(layer_, 1, 1);
    vg->setRowStretch(2, 1);
    middle->addWidget(visibility, 1);
    layout->addLayout(middle);

    // Mountain upper face.
    auto* mountain = new QGroupBox(text("Mountain upper face", "Face supérieure de montagne"), this);
    mountain->setObjectName(QStringLiteral("FrameMontagne"));
    auto* mg = new QHBoxLayout(mountain);
    altitudeCheck_ = new QCheckBox(text("Altitude (AGL) :", "Altitude (sol) :"), mountain);
    altitudeCheck_->setObjectName(QStringLiteral("CheckAltitude"));
    altitude_ = new QLineEdit(mountain);
    altitude_->setObjectName(QStringLiteral("TextAltitude"));
    setNumberLength(altitude_, 5);
    // This copies range_'s width, so it depends on range_ having been given its fixed width a few
    // lines above.
    altitude_->setFixedWidth(range_->width());
    altitude_->setAccessibleName(text("Altitude (AGL)", "Altitude (sol)"));
    altitudeUnit_ = makeUnitList(mountain, language(), UnitSet::MetresFeet, QStringLiteral("ComboAltitude"));
    altitudeUnit_->setAccessibleName(text("Altitude unit", "Unité d'altitude"));
    base_ = new QLineEdit(mountain);
    base_->setObjectName(QStringLiteral("TextBase"));
    setNumberLength(base_, 3);
    base_->setFixedWidth(base_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    mg->addWidget(altitudeCheck_);
    mg->addWidget(altitude_);
    mg->addWidget(altitudeUnit_);
    mg->addSpacing(16);
    mg->addWidget(captionFor(base_, text("Base pol&ygone :", "Pol&ygone de base :"), mountain));
    mg->addWidget(base_);
    mg->addStretch(1);
    layout->addWidget(mountain);

    // Comment.
    comment_ = new QLineEdit(this);
    comment_->setObjectName(QStringLiteral("TextComment"));
    comment_->setMaxLength(80);
    auto* commentRow = new QHBoxLayout;
    commentRow->addWidget(captionFor(comment_, text("Co&mment :", "Co&mmentaire :"), this));
    commentRow->addWidget(comment_, 1);
    layout->addLayout(commentRow);

    // Only the OK button of the row is kept. It is used as the focus target of failed checks and
    // as the default button after a viewer choice.
    ok_ = addButtonRow(layout).ok;

    for (QLineEdit* f : {texture_, resolution_, range_, layer_, altitude_, base_, comment_}) {
        prepareTextField(f, ok_);
    }

    connect(ok_, &QPushButton::clicked, this, &FrmPol::okClicked);
    // toggled fires for both radio buttons of a switch, once off and once on. Acting only on the
    // one that turns on runs exactly one handler per switch.
    connect(optionTexture_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !loading_) {
            chooseTexture();
        }
    });
    connect(optionCouleurs_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !loading_) {
            chooseColours();
        }
    });
    connect(etendu_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) {
            extendedToggled(on);
        }
    });
    connect(altitudeCheck_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) {
            altitudeToggled(on);
        }
    });
    // The preview follows every keystroke and is refreshed again when editing ends.
    connect(texture_, &QLineEdit::textChanged, this, [this] {
        if (!loading_) {
            previewTexture();
        }
    });
    connect(texture_, &QLineEdit::editingFinished, this, [this] {
        if (!loading_) {
            previewTexture();
        }
    });
    connect(viewer_, &QPushButton::clicked, this, &FrmPol::runTextureViewer);
}

// The same chooser goes to all five colour fields: three surface colours and two taxiway colours.
void FrmPol::setColourChooser(const ColourField::Chooser& chooser)
{
    for (ColourField* b : couleur_) {
        b->setChooser(chooser);
    }
    for (ColourField* b : taxi_) {
        b->setChooser(chooser);
    }
}

// ---- load ----

void FrmPol::load()
{
    // Raised so that the setChecked calls below don't run chooseTexture(), chooseColours(),
    // extendedToggled() or altitudeToggled(). Those handlers would re-read the model and reset the
    // fields being filled.
    loading_ = true;
    const Object& p = polygon(window_, number_);
    // A polygon counts as textured when its texture file cell is non-empty; the colour fields are
    // then left empty even if colour cells exist.
    const bool textured = !p.cell(row::Texture, cols::texture::File).equals("");
    if (textured) {
        optionTexture_->setChecked(true);
        texture_->setText(QString::fromStdString(p.cell(row::Texture, cols::texture::File).toText()));
        resolution_->setText(fieldText(p.cell(row::Texture, cols::texture::Resolution)));
        setTextureFields(true);
        setColourFields(false);
        etendu_->setChecked(false);
        for (ColourField* b : couleur_) {
            b->clearCode();
        }
    } else {
        optionCouleurs_->setChecked(true);
        texture_->clear();
        resolution_->clear();
        setTextureFields(false);
        setColourFields(true);
        couleur_[0]->setCode(p.cell(row::Couleur, cols::colours::Day), "");
        // The extended colours are judged by the dusk cell alone. Here i = 1 and 2 are the dusk
        // and night fields.
        const bool extended = !p.cell(row::Couleur, cols::colours::Dusk).equals("");
        etendu_->setChecked(extended);
        for (int i = 1; i < 3; ++i) {
            couleur_[i]->setEnabled(extended);
            if (extended) {
                couleur_[i]->setCode(p.cell(row::Couleur, cols::colours::First + i), "");
            } else {
                couleur_[i]->clearCode();
            }
        }
    }
    taxi_[0]->setCode(p.cell(row::Cltaxi, cols::taxiColours::Day), "");
    taxi_[1]->setCode(p.cell(row::Cltaxi, cols::taxiColours::Night), "");
    detail_->setKeyword(p.value(row::Detail).toText());
    showDistance(range_, rangeUnit_, p.distance(row::Range));
    layer_->setText(fieldText(p.value(row::Layer)));

    // A non-zero altitude means a mountain upper face. With 0 the box is unchecked, the three
    // fields are disabled and cleared, and the unit list shows nothing (index -1).
    const double altitude = p.value(row::Altitude).toNumber();
    const bool mountain = altitude != 0;
    altitudeCheck_->setChecked(mountain);
    for (QWidget* w : std::initializer_list<QWidget*>{altitude_, altitudeUnit_, base_}) {
        w->setEnabled(mountain);
    }
    if (mountain) {
        showDistance(altitude_, altitudeUnit_, p.distance(row::Altitude));
        base_->setText(fieldText(p.cell(row::Altitude, cols::mountain::Base)));
    } else {
        altitude_->clear();
        altitudeUnit_->setCurrentIndex(-1);
        base_->clear();
    }
    comment_->setText(QString::fromStdString(p.value(row::Comment).toText()));
    loading_ = false;

    // The preview runs only after loading_ is cleared and the fields are filled, because it reads
    // optionTexture_ and texture_.
    if (textured) {
        previewTexture();
    } else {
        hidePreview();
    }
}

void FrmPol::setTextureFields(bool on)
{
    texture_->setEnabled(on);
    resolution_->setEnabled(on);
    viewer_->setEnabled(on);
}

// Dusk and night need both conditions, so etendu_ must already hold its final state when this is
// called.
void FrmPol::setColourFields(bool on)
{
    couleur_[0]->setEnabled(on);
    etendu_->setEnabled(on);
    couleur_[1]->setEnabled(on && etendu_->isChecked());
    couleur_[2]->setEnabled(on && etendu_->isChecked());
}

// Clears and hides the picture; its slot keeps the space in the grid.
void FrmPol::hidePreview()
{
    picture_->clear();
    picture_->hide();
}

// ---- events ----

void FrmPol::chooseTexture()
{
    // The fields are refilled from the model, not from what was typed before. A polygon stored
    // with colours gets an empty file name and a resolution of "1".
    const Object& p = polygon(window_, number_);
    loading_ = true;
    optionTexture_->setChecked(true);
    texture_->setText(QString::fromStdString(p.cell(row::Texture, cols::texture::File).toText()));
    const QString resolution = fieldText(p.cell(row::Texture, cols::texture::Resolution));
    resolution_->setText(resolution.isEmpty() ? QStringLiteral("1") : resolution);
    setTextureFields(true);
    // Unchecking etendu_ happens under loading_, so extendedToggled() doesn't run and reload the
    // dusk and night colours.
    etendu_->setChecked(false);
    for (ColourField* b : couleur_) {
        b->clearCode();
    }
    setColourFields(false);
    loading_ = false;
    previewTexture();
}

void FrmPol::chooseColours()
{
    const Object& p = polygon(window_, number_);
    loading_ = true;
    optionCouleurs_->setChecked(true);
    texture_->clear();
    resolution_->clear();
    setTextureFields(false);
    hidePreview();
    // Reset because no texture is shown once colours are chosen.
    previewOk_ = false;
    couleur_[0]->setCode(p.cell(row::Couleur, cols::colours::Day), "00");
    etendu_->setChecked(!p.cell(row::Couleur, cols::colours::Dusk).equals(""));
    loading_ = false;
    // Called by hand because the etendu_ change above happened under loading_ and its handler was
    // skipped. setColourFields() comes after it and settles which colour fields are enabled.
    extendedToggled(etendu_->isChecked());
    setColourFields(true);
}

// Turning it on reloads dusk and night from the polygon's rows. Unchecking and then rechecking
// therefore brings back the stored colours, not the ones picked meanwhile.
void FrmPol::extendedToggled(bool on)
{
    const Object& p = polygon(window_, number_);
    for (int i = 1; i < 3; ++i) {
        couleur_[i]->setEnabled(on);
        if (on) {
            couleur_[i]->setCode(p.cell(row::Couleur, cols::colours::First + i), "00");
        } else {
            couleur_[i]->clearCode();
        }
    }
}

// The fields are always cleared first. When turned on, the unit list starts at index 0, and the
// stored height and base replace the blanks only if the polygon already has a non-zero altitude.
void FrmPol::altitudeToggled(bool on)
{
    const Object& p = polygon(window_, number_);
    for (QWidget* w : std::initializer_list<QWidget*>{altitude_, altitudeUnit_, base_}) {
        w->setEnabled(on);
    }
    altitude_->clear();
    base_->clear();
    altitudeUnit_->setCurrentIndex(on ? 0 : -1);
    if (on && p.value(row::Altitude).toNumber() != 0) {
        showDistance(altitude_, altitudeUnit_, p.distance(row::Altitude));
        base_->setText(fieldText(p.cell(row::Altitude, cols::mountain::Base)));
    }
}

// This returns false without touching previewOk_ when the colour option is chosen.
bool FrmPol::previewTexture()
{
    if (!optionTexture_->isChecked()) {
        return false;
    }
    // Shared by begin and progress, which are separate lambdas, so both see the same start time.
    auto timer = std::make_shared<QElapsedTimer>();
    UnpackFeedback feedback;
    feedback.begin = [timer] {
        timer->start();
        BusyPointer();
    };
    // The progress window is created at the first progress report arriving at least 400 ms after
    // begin. An unpacking that finishes in 300 ms therefore never shows it.
    feedback.progress = [this, timer](double fraction) {
        if (timer->elapsed() < kProgressDelayMs) {
            return;
        }
        if (unpacking_ == nullptr) {
            unpacking_ = new ProgressWindow(this);
            unpacking_->start(ProgressWindow::Mode::Unpack, QString(), language());
        }
        unpacking_->setFraction(fraction);
    };
    // The window is released with deleteLater and the pointer is reset, so the next preview
    // creates a fresh one. The busy pointer set in begin is undone here as well.
    feedback.end = [this] {
        if (unpacking_ != nullptr) {
            unpacking_->finish();
            unpacking_->deleteLater();
            unpacking_ = nullptr;
        }
        NormalPointer();
    };
    const TexturePreview shown = ShowTexturePreview(search_, texture_->text(), feedback);
    // check() uses this result, when texture checking is on, to reject a texture that couldn't be
    // shown.
    previewOk_ = shown.ok;
    if (!shown.ok) {
        hidePreview();
        return false;
    }
    // The aspect ratio is ignored, so a non-square texture is stretched to fill the square.
    picture_->setPixmap(QPixmap::fromImage(
        shown.picture.scaled(kPreviewSide, kPreviewSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    picture_->show();
    return true;
}

void FrmPol::runTextureViewer()
{
    frmPolTx viewer(window_, frmPolTx::Mode::Chooser, this);
    viewer.openFromSettings();
    viewer.placeWindow();
    // viewerRunner_ replaces exec when it is set. An empty runner falls back to a modal exec.
    const bool accepted = viewerRunner_ ? viewerRunner_(viewer) : viewer.exec() == QDialog::Accepted;
    if (accepted && !viewer.chosenName().isEmpty()) {
        // Setting the text fires textChanged, which refreshes the preview. OK then becomes the
        // default so Enter confirms.
        texture_->setText(viewer.chosenName());
        ok_->setDefault(true);
    }
}

// ---- check and store ----

QString FrmPol::missingTextureMessage() const
{
    // Each folder name is a settings path followed directly by "texture"; no separator is added
    // here.
    const QString scenery = QString::fromStdString(window_.settings().fsSceneryPath);
    const QString fs = QString::fromStdString(window_.settings().fsPath);
    if (language() == Language::French) {
        return QStringLiteral("Fichier texture inexistant dans les dossiers  ") + scenery + QStringLiteral("texture") +
               QStringLiteral(" et ") + fs + QStringLiteral("texture");
    }
    return QStringLiteral("Texture file missing in ") + scenery + QStringLiteral("texture") + QStringLiteral(" and ") +
           fs + QStringLiteral("texture") + QStringLiteral(" folders.");
}

// The checks run in a fixed order and stop at the first failure. fail() is given the offending
// field and its message and returns false.
bool FrmPol::check()
{
    // Names and comments first: the project file must give them back as typed.
    if (!checkFreeTexts(*this, {comment_})) {
        return false;
    }
    const bool textured = optionTexture_->isChecked();
    // 1. The texture file.
    if (textured && !previewOk_ && displayOption(window_.settings(), DisplayOption::CheckTextures)) {
        return fail(texture_, missingTextureMessage());
    }
    // 2. Its resolution.
    if (textured) {
        // A blank resolution becomes 1 in the field itself before parsing. The bounds are
        // inclusive: 0.1 and 255 pass, while 0.05 and 256 fail.
        if (resolution_->text().trimmed().isEmpty()) {
            resolution_->setText(QStringLiteral("1"));
        }
        const auto r = fieldNumber(resolution_);
        if (!r || *r < 0.1 || *r > 255) {
            return fail(resolution_,
                        "Texture resolution value must be numeric,  greater than 0,1 and less than 255 meters.",
                        "La résolution de la texture doit être numérique et comprise entre 0,1 et 255 mètres.");
        }
    }
    // 3. Range, 4. layer.
    if (!checkRange(*this, range_, rangeUnit_) || !checkLayer(*this, layer_)) {
        return false;
    }
    // 5. The mountain upper face: its height, then its base polygon.
    if (altitudeCheck_->isChecked()) {
        const auto a = fieldNumber(altitude_);
        // Only the whole part is compared: 0.5 fails, and 1.9 passes with whole part 1, which
        // store() then writes.
        if (!a || num::wholePart(*a) < 1) {
            return fail(altitude_, "Altitude must be numeric and at least 1.",
                        "L'altitude doit être numérique et au moins égale à 1.");
        }
        // A blank base becomes 1, so for polygon 1 a blank base fails the test below.
        if (base_->text().trimmed().isEmpty()) {
            base_->setText(QStringLiteral("1"));
        }
        const auto b = fieldNumber(base_);
        const int count = window_.scenery().count(Kind::Polygone);
        // With 5 polygons and number_ 3, bases of 3, 2.5 and 6 fail, while 2 passes.
        if (!b || *b != std::floor(*b) || *b < 1 || *b > count || static_cast<int>(*b) == number_) {
            return fail(base_, "Base polygone must be one of the other scenery polygones.",
                        "Le polygone de base doit être l'un des autres polygones de la scène.");
        }
    }
    return true;
}

// This expects check() to have passed; the value_or fallbacks only cover fields that fail to
// parse.
void FrmPol::store()
{
    Object& p = polygon(window_, number_);
    // Exactly one surface is kept. Choosing a texture empties all colour cells from day to night,
    // and choosing colours empties both texture cells.
    if (optionTexture_->isChecked()) {
        put(p.cell(row::Texture, cols::texture::File), textCell(texture_));
        put(p.cell(row::Texture, cols::texture::Resolution), numberCell(fieldNumber(resolution_).value_or(1)));
        for (int c = cols::colours::Day; c <= cols::colours::Night; ++c) {
            put(p.cell(row::Couleur, c), Cell());
        }
    } else {
        put(p.cell(row::Texture, cols::texture::File), Cell());
        put(p.cell(row::Texture, cols::texture::Resolution), Cell());
        for (int i = 0; i < 3; ++i) {
            const QString code = couleur_[i]->code();
            put(p.cell(row::Couleur, cols::colours::Day + i), code.isEmpty() ? Cell() : Cell(code.toStdString()));
        }
    }
    for (int i = 0; i < 2; ++i) {
        const QString code = taxi_[i]->code();
        put(p.cell(row::Cltaxi, cols::taxiColours::Day + i), code.isEmpty() ? Cell() : Cell(code.toStdString()));
    }
    put(p.value(row::Detail), Cell(detail_->keyword()));
    const auto layer = fieldNumber(layer_);
    // An empty layer is stored as an empty cell, whereas an empty range is stored as 0.
    put(p.value(row::Layer), layer ? numberCell(*layer) : Cell());
    put(p.value(row::Range), numberCell(fieldNumber(range_).value_or(0)));
    put(p.distance(row::Range).unit, Cell(unitCode(rangeUnit_)));
    if (altitudeCheck_->isChecked()) {
        put(p.value(row::Altitude), numberCell(num::wholePart(fieldNumber(altitude_).value_or(0))));
        // Index 1 of the unit list is written as feet; any other index is written as metres.
        put(p.distance(row::Altitude).unit, Cell(altitudeUnit_->currentIndex() == 1 ? "FT" : "M"));
        put(p.cell(row::Altitude, cols::mountain::Base), numberCell(fieldNumber(base_).value_or(0)));
    } else {
        // A polygon on the ground, as a new one is.
        put(p.value(row::Altitude), Cell::whole(0));
        put(p.distance(row::Altitude).unit, Cell("KM"));
        put(p.cell(row::Altitude, cols::mountain::Base), Cell());
    }
    put(p.value(row::Comment), textCell(comment_));
}

void FrmPol::okClicked()
{
    // When a check fails, nothing is stored and the dialog stays open for correction.
    if (check()) {
        store();
        accept();
    }
}

// ---- openers ----

void runPolygonEditor(Form1& window, int n, const std::function<bool(FrmPol&)>& drive)
{
    // Loaded before the history step is built, so the dialog opens, or is driven, already filled.
    FrmPol dialog(window, n, &window);
    dialog.load();
    // The step covers only this polygon's part of the model and is named after the dialog title.
    DialogStep step(window.document(), dialog.windowTitle(), {ModelPart::object(Kind::Polygone, n)});
    if (drive) {
        // drive receives the dialog itself; the QDialog passed by the step is ignored.
        step.runWith([&drive, &dialog](QDialog&) { return drive(dialog); });
    }
    step.open(dialog);
    // The map is redrawn whether the dialog ended with OK or Cancel.
    window.redrawMap();
}

void openPolygonEditor(Form1& window, int n)
{
    runPolygonEditor(window, n, {});
}

int CreatePol(Form1& window, double mapX, double mapY, double unitsPerPixel)
{
    // A result of 0 means no polygon was created, and no dialog is opened.
    const int n = beginNewObject(window, Kind::Polygone, mapX, mapY, unitsPerPixel);
    if (n == 0) {
        return 0;
    }
    // Redrawn first so the new polygon shows on the map while its dialog is open.
    window.redrawMap();
    // This goes through the registered openers, which addPolygonRoadEditors() maps to
    // openPolygonEditor for polygons.
    openObjectEditor(window, Kind::Polygone, n);
    return n;
}

void addPolygonRoadEditors(ObjectEditors& editors)
{
    editors.set(Kind::Polygone, openPolygonEditor);
    editors.set(Kind::Route, openRoadEditor);
}

}  // namespace brv
