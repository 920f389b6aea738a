/*
 * A dialog to pick a BMP picture and its resolution for the background map, with a small preview.
 * The constructor builds the widgets and then sets their texts in the dialog's language; the
 * caller runs load before exec to open the program folder and show the stored scale. Choosing a
 * drive sets the folder list, a folder fills the file list, and a file selection refreshes the
 * info label and preview from the picture's header. OK or a double-click runs check, which stores
 * the chosen path and header only when the scale and the file both pass, and only then accepts.
 */
#include "tools/frm_map.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/process_runner.h"
#include "kit/folder_lists.h"

namespace brv {

// ---- preview ----

BmpPreview::BmpPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PictureTexture"));
    setFixedSize(kSide, kSide);
    // Opaque because paintEvent fills the whole widget before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The header's width and height set the preview's proportions, falling back to the image's own
// size when either is not positive; the larger side is scaled to kSide, so a header of 800×400
// gives kSide by kSide / 2.
void BmpPreview::showPicture(const QImage& picture, int w, int h)
{
    // Cleared first so that a null picture, or one too thin to reach one pixel (10000×1 gives
    // height 0), leaves the preview blank.
    drawn_ = QImage();
    if (!picture.isNull()) {
        if (w <= 0 || h <= 0) {
            w = picture.width();
            h = picture.height();
        }
        const int larger = std::max(w, h);
        // A 64-bit product, so a large header size times kSide cannot overflow int.
        const int dw = static_cast<int>(static_cast<qint64>(w) * kSide / larger);
        const int dh = static_cast<int>(static_cast<qint64>(h) * kSide / larger);
        if (dw > 0 && dh > 0) {
            drawn_ = picture.scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    update();
}

void BmpPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The picture sits at the top-left on the base colour, without centring.
    p.fillRect(rect(), palette().color(QPalette::Base));
    if (!drawn_.isNull()) {
        p.drawImage(0, 0, drawn_);
    }
    p.setPen(palette().color(QPalette::Mid));
    // Shrunk by one so the right and bottom border lines fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- dialog ----

frmMap::frmMap(Language language, Prompter& prompter, HelpService* help, QWidget* parent)
    : DesignerDialog(language, prompter, help, kHelpTopic, parent)
{
    setObjectName(QStringLiteral("frmMap"));
    // build must run first: applyTexts sets texts on the widgets it creates.
    build();
    applyTexts();
}

void frmMap::build()
{
    Drive1 = new DriveList(this);
    Dir1 = new FolderList(this);
    Dir1->setMinimumSize(210, 200);
    LabelPattern = new QLabel(this);
    LabelPattern->setObjectName(QStringLiteral("LabelPattern"));
    File1 = new FileList(false, this);
    File1->setMinimumSize(170, 200);
    // Only .bmp names are listed.
    File1->setPatterns({QStringLiteral("*.bmp")});
    PictureTexture = new BmpPreview(this);
    LabelBitmap = new QLabel(this);
    LabelBitmap->setObjectName(QStringLiteral("LabelBitmap"));
    LabelBitmap->setMinimumWidth(BmpPreview::kSide);

    TextGeneralEchelle = new QLineEdit(this);
    TextGeneralEchelle->setObjectName(QStringLiteral("TextGeneralEchelle"));
    TextGeneralEchelle->setAlignment(Qt::AlignRight);
    // The field takes at most six characters.
    TextGeneralEchelle->setMaxLength(6);
    TextGeneralEchelle->setFixedWidth(70);
    selectOnFocus(TextGeneralEchelle);
    LabelGeneralEchelle = captionFor(TextGeneralEchelle, QString(), this);
    LabelGeneralEchelle->setObjectName(QStringLiteral("LabelGeneralEchelle"));
    // The unit label keeps the same text in both languages; applyTexts does not touch it.
    LabelGeneralEchelleUnit = new QLabel(QStringLiteral("pixels/100 m"), this);
    LabelGeneralEchelleUnit->setObjectName(QStringLiteral("LabelGeneralEchelleUnit"));

    // Command3 is OK and the default button; Cancel and Help are not auto-default, so Enter still
    // means OK while either has focus.
    Command3 = new QPushButton(QStringLiteral("&Ok"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setDefault(true);
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);

    auto* lists = new QGridLayout;
    lists->addWidget(Drive1, 0, 0);
    lists->addWidget(LabelPattern, 0, 1);
    lists->addWidget(Dir1, 1, 0);
    lists->addWidget(File1, 1, 1);
    lists->addWidget(PictureTexture, 0, 2, 2, 1, Qt::AlignTop);
    lists->setRowStretch(1, 1);

    auto* scale = new QHBoxLayout;
    scale->addWidget(LabelGeneralEchelle);
    scale->addWidget(TextGeneralEchelle);
    scale->addWidget(LabelGeneralEchelleUnit);
    scale->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command3);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);

    auto* bottom = new QGridLayout;
    bottom->addLayout(scale, 0, 0);
    bottom->addWidget(LabelBitmap, 0, 1);
    bottom->addLayout(buttons, 1, 0, 1, 2);
    bottom->setColumnStretch(0, 1);

    auto* all = new QVBoxLayout(this);
    all->addLayout(lists, 1);
    all->addLayout(bottom);

    // A drive sets the folder list's root and then opens that root.
    connect(Drive1, &DriveList::driveChosen, this, [this](const QString& root) {
        Dir1->setRoot(root);
        openFolder(root);
    });
    connect(Dir1, &FolderList::pathChosen, this, [this](const QString& path) { openFolder(path); });
    connect(File1, &QListWidget::itemSelectionChanged, this, [this] { showChosenFile(); });
    // A double-click goes through the same check as OK.
    connect(File1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { ok(); });
    // Editing the scale makes OK the default button again.
    connect(TextGeneralEchelle, &QLineEdit::textEdited, this, [this] { Command3->setDefault(true); });
    connect(Command3, &QPushButton::clicked, this, [this] { ok(); });
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command2, &QPushButton::clicked, this, &DesignerDialog::showHelp);
}

void frmMap::applyTexts()
{
    // Each text call picks the English or the French string by the dialog's language.
    setWindowTitle(text("Import background map", "Import fond de carte"));
    LabelPattern->setText(text("Pattern : *.bmp", "S\xc3\xa9lection : *.bmp"));
    LabelGeneralEchelle->setText(text("&Scale :", "&Echelle :"));
    TextGeneralEchelle->setAccessibleName(text("Scale", "Echelle"));
    Command1->setText(text("&Cancel", "&Annuler"));
    Command2->setText(text("&Help", "A&ide"));
    Drive1->setAccessibleName(text("Drive", "Lecteur"));
    Dir1->setAccessibleName(text("Folder", "Dossier"));
    File1->setAccessibleName(text("Pictures", "Images"));
    PictureTexture->setAccessibleName(text("Preview", "Aper\xc3\xa7u"));
}

void frmMap::load(const QString& programFolder, const QString& scaleSetting)
{
    // The program folder is opened through openFolder, passed to showFolderOrFallback.
    showFolderOrFallback(Drive1, Dir1, programFolder, [this](const QString& f) { return openFolder(f); });
    LabelBitmap->clear();
    PictureTexture->showPicture(QImage(), 0, 0);
    TextGeneralEchelle->setText(scaleSetting);
    // Cleared so that an earlier choice never outlives a new load.
    chosenPath_.clear();
    header_ = {};
}

bool frmMap::openFolder(const QString& folder)
{
    // A folder that cannot be shown leaves the lists as they were.
    if (!Dir1->setPath(folder)) {
        return false;
    }
    // The drive and file lists follow the folder list's own path, not the argument's text.
    Drive1->setDrive(Dir1->path());
    File1->setFolder(Dir1->path());
    // The file list changed, so the old info and preview go.
    LabelBitmap->clear();
    PictureTexture->showPicture(QImage(), 0, 0);
    return true;
}

bool frmMap::chooseFile(const QString& name)
{
    return File1->selectName(name);
}

QString frmMap::folder() const
{
    return Dir1->path();
}

QString frmMap::infoText() const
{
    return LabelBitmap->text();
}

QString frmMap::scaleText() const
{
    return TextGeneralEchelle->text();
}

void frmMap::showChosenFile()
{
    const QString name = File1->currentName();
    LabelBitmap->clear();
    if (name.isEmpty()) {
        PictureTexture->showPicture(QImage(), 0, 0);
        return;
    }
    const QString path = QDir(File1->folder()).filePath(name);
    // The header is read first; a file without a readable header gets neither info nor preview,
    // even if Qt could decode it.
    const std::optional<bmp::BmpInfo> info = bmp::readBmpInfoFile(QFile::encodeName(path).toStdString());
    if (!info) {
        PictureTexture->showPicture(QImage(), 0, 0);
        return;
    }
    LabelBitmap->setText(QString::fromStdString(bmp::pictureInfoText(*info, language())));
    QImageReader reader(path);
    reader.setAutoTransform(false);
    // The header's size, not the decoded image's, sets the preview's proportions; a failed decode
    // leaves the preview blank.
    PictureTexture->showPicture(reader.read(), info->width, info->height);
}

bool frmMap::check()
{
    // 1. The scale: a number above 0 and at most 500.
    if (TextGeneralEchelle->text().trimmed().isEmpty()) {
        // A blank field becomes "0", so it fails the range test below rather than the number test.
        TextGeneralEchelle->setText(QStringLiteral("0"));
    }
    const char* const rangeEn = "Scale value must be numeric, greater than 0 and less than 500 pixels.";
    const char* const frenchText =
        "La valeur de l'\xc3\xa9" "chelle doit \xc3\xaa" "tre num\xc3\xa9rique et comprise entre 1 et 500 pixels.";
    const std::optional<double> scale = readUserNumber(TextGeneralEchelle, TextGeneralEchelle->text());
    if (!scale) {
        return fail(TextGeneralEchelle, text("Scale value must be numeric, greater than 0 and less than 500 pixels. ",
                                             frenchText));
    }
    // The top bound is inclusive: 0.5 and 500 pass, while 0 and 500.1 fail; written as a "greater
    // than" test, it also fails NaN.
    if (!(*scale > 0) || *scale > 500) {
        return fail(TextGeneralEchelle, text(rangeEn, frenchText));
    }

    // 2. The chosen picture must have a readable header with a size.
    const QString name = File1->currentName();
    std::optional<bmp::BmpInfo> info;
    QString path;
    if (!name.isEmpty()) {
        // The path is stored with native separators, in the form the caller receives.
        path = QDir::toNativeSeparators(QDir(File1->folder()).filePath(name));
        info = bmp::readBmpInfoFile(QFile::encodeName(path).toStdString());
    }
    // A header with a zero size, such as width 0, counts as invalid just like a missing one.
    if (!info || info->width <= 0 || info->height <= 0) {
        return fail(File1, "No file or invalid file selected.",
                    "Aucun fichier ou fichier invalide s\xc3\xa9lectionn\xc3\xa9.");
    }
    // Set only here, after both checks passed.
    chosenPath_ = path;
    header_ = *info;
    return true;
}

void frmMap::ok()
{
    if (check()) {
        // Otherwise the dialog stays open.
        accept();
    }
}

}  // namespace brv
