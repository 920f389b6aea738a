/*
 * Builds the preferences dialog frmPath and the FolderChooser widget it places twice, once for the
 * simulator folder and once for the BGL folder. A FolderChooser lists host roots in a combo box
 * and the folders of the chosen root in a tree backed by a QFileSystemModel, and keeps the chosen
 * folder in folder_ as a host path with '/' separators. frmPath::load fills every field from
 * Settings, check validates the grid spacing and the editor command and computes grid_, and store
 * writes the fields back. store takes the grid from grid_, so check must run before store. The
 * display check boxes are built from kDisplayChecks, whose order matches the CheckOption array
 * index for index.
 */
#include "shell/preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTreeView>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/process_runner.h"
#include "kit/texts.h"
#include "text/numbers.h"

namespace brv {

namespace {

// Mount points that hold no user folders.
bool systemMount(const QString& root)
{
    // Matches a prefix itself or anything below it: "/run/user/1000" counts as a system mount, but
    // "/running" does not, because the prefix must be followed by '/'.
    for (const char* p : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot"}) {
        const QString prefix = QString::fromLatin1(p);
        if (root == prefix || root.startsWith(prefix + QLatin1Char('/'))) {
            return true;
        }
    }
    return false;
}

QString withoutFinalSeparator(const QString& folder)
{
    // cleanPath also collapses "//" and "." parts; the chop below keeps a root such as "/" or
    // "c:/" intact, since dropping its slash would leave a drive-relative or empty path.
    QString f = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (f.size() > 1 && f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1String(":/"))) {
        f.chop(1);
    }
    return f;
}

// The separator test keeps "/data2" from counting as inside "/data", while "/data" and "/data/x"
// both count; the root "/" is handled apart because appending '/' to it would give "//".
bool inside(const QString& folder, const QString& root)
{
    if (root == QLatin1String("/")) {
        return folder.startsWith(QLatin1Char('/'));
    }
    return folder == root || folder.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

// One row of the display section: the option it edits, the check box object name, and the English
// and French captions picked by language.
struct DisplayCheck {
    DisplayOption option;
    const char* name;
    const char* en;
    const char* fr;
};

const DisplayCheck kDisplayChecks[] = {
    {DisplayOption::ScrollBars, "CheckAirScrollBars", "S&croll bars", "Barres de d\xc3\xa9" "fi&lement"},
    {DisplayOption::ToolBar, "CheckAirToolBar", "&Tool bar", "Barre d'&outils"},
    {DisplayOption::StatusBar, "CheckAirStatusBar", "Status &bar", "Barre d'\xc3\xa9t&" "at"},
    {DisplayOption::ShowStations, "CheckAirShowNav", "Show &radio-nav beacons", "Afficher les balises &radio"},
    {DisplayOption::ShowPolygons, "CheckAirPol", "Show &polygons", "Afficher les &polygones"},
    {DisplayOption::ShowPolygonPoints, "CheckAirPolPoint", "Show polygon p&oints", "Afficher les poi&nts des polygones"},
    {DisplayOption::ShowRoads, "CheckAirRoad", "Show roads and &lines", "Afficher les routes et li&gnes"},
    {DisplayOption::CheckTextures, "CheckTexture", "Check that te&xture files exist",
     "&V\xc3\xa9rifier l'existence des fichiers texture"},
    {DisplayOption::ShowLatLon, "CheckLat", "Show latitude/lon&gitude", "Afficher latitude/lon&gitude"},
    {DisplayOption::ShowGrid, "CheckGrille", "Show gr&id", "Afficher la gr&ille"},
    {DisplayOption::SaveBeforeGenerate, "CheckSauvegarde", "Sa&ve the project before each BGL generation",
     "Sau&vegarder le projet avant chaque g\xc3\xa9n\xc3\xa9ration BGL"},
};
// Index into kDisplayChecks and CheckOption of the ShowGrid row (the tenth entry); that row gets
// the spacing field beside it and drives gridToggled.
constexpr int kGridCheck = 9;

}  // namespace

// ---- FolderChooser ----

FolderChooser::FolderChooser(const QString& name, const QString& caption, Language language, QWidget* parent)
    : QWidget(parent)
{
    // name.mid(3) drops the first three characters, so "DirFs" gives the child names "DriveFs",
    // "TreeFs" and "PathFs".
    setObjectName(name);
    drives_ = new QComboBox(this);
    drives_->setObjectName(QStringLiteral("Drive") + name.mid(3));
    drives_->setAccessibleName(caption + QStringLiteral(" - ") + pick(language, "drive", "lecteur"));
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("Tree") + name.mid(3));
    tree_->setAccessibleName(caption + QStringLiteral(" - ") + pick(language, "folder", "dossier"));
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("Path") + name.mid(3));
    path_->setReadOnly(true);
    path_->setAccessibleName(caption + QStringLiteral(" - ") + pick(language, "chosen folder", "dossier choisi"));

    model_ = new QFileSystemModel(this);
    // Only folders and drive roots are listed; "." and ".." are left out so the tree cannot loop
    // back on itself.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());
    tree_->setModel(model_);
    // Only the name column stays visible; size, type and date columns are hidden.
    for (int c = 1; c < model_->columnCount(); ++c) {
        tree_->hideColumn(c);
    }

    // The simulator's drive, then the host's volumes and the home folder.
    QStringList roots;
    // Each root is stored once, in '/' form without a final separator, as the item data; the label
    // shows native separators unless one is given. Roots that are empty, already listed or not
    // folders are skipped, so the simulator drive wins if it coincides with a host root.
    auto add = [&](const QString& root, const QString& label) {
        const QString r = withoutFinalSeparator(root);
        if (r.isEmpty() || roots.contains(r) || !QFileInfo(r).isDir()) {
            return;
        }
        roots << r;
        drives_->addItem(label.isEmpty() ? QDir::toNativeSeparators(r) : label, r);
    };
    // Added first, so the simulator's drive is item 0 of the combo box.
    const QString c = simulatorDriveRoot();
    add(c, QStringLiteral("c:  ") + QDir::toNativeSeparators(withoutFinalSeparator(c)));
    add(QDir::rootPath(), {});
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (v.isValid() && v.isReady() && !systemMount(v.rootPath())) {
            add(v.rootPath(), {});
        }
    }
    add(QDir::homePath(), {});

    // activated fires only on a user choice, not on setCurrentIndex, so showFolder setting the
    // combo box does not recurse.
    connect(drives_, &QComboBox::activated, this, [this](int i) { driveChosen(i); });
    // A click in the tree makes its folder the chosen one; invalid indexes (selection cleared)
    // leave folder_ as it was.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid()) {
            folder_ = model_->filePath(current);
            path_->setText(QDir::toNativeSeparators(folder_));
        }
    });

    // The model reads folders in the background, and rows read later push
    // the chosen folder down: it is brought into view again whenever a
    // folder on its way has been read.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        // Only reacts when the loaded folder is a strict ancestor of the chosen folder, e.g.
        // chosen "/home/u/fs98" and loaded "/home/u"; loading the chosen folder itself or
        // unrelated folders does nothing.
        const QString dir = withoutFinalSeparator(loaded);
        if (!folder_.isEmpty() && dir != folder_ && inside(folder_, dir)) {
            // The rows of the folder just read are sorted in shortly after.
            QTimer::singleShot(50, this, [this] { scrollToChosen(); });
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(drives_);
    layout->addWidget(tree_, 1);
    layout->addWidget(path_);
    // Keeps a few rows visible even when the group box is squeezed by the dialog layout.
    tree_->setMinimumHeight(110);
}

void FolderChooser::showEvent(QShowEvent* event)
{
    // Deferred with a zero timer so the scroll runs after the show completes and the tree has its
    // geometry.
    QWidget::showEvent(event);
    // A hidden list cannot scroll: once shown, the chosen folder comes into view.
    QTimer::singleShot(0, this, [this] { scrollToChosen(); });
}

void FolderChooser::scrollToChosen()
{
    // Uses the tree's current index rather than folder_, so nothing scrolls when showFolder
    // cleared the selection (a drive root chosen).
    const QModelIndex index = tree_->currentIndex();
    if (index.isValid() && tree_->isVisible()) {
        tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
}

// Picks the longest listed root that contains the folder: with roots "/" and "/home/u",
// "/home/u/fs" maps to "/home/u". A folder under no listed root falls back to the host root.
QString FolderChooser::driveOf(const QString& folder) const
{
    QString best;
    for (int i = 0; i < drives_->count(); ++i) {
        const QString root = drives_->itemData(i).toString();
        if (inside(folder, root) && root.size() > best.size()) {
            best = root;
        }
    }
    return best.isEmpty() ? QDir::rootPath() : best;
}

void FolderChooser::driveChosen(int index)
{
    // Choosing a drive shows the drive itself, which clears the tree selection but makes the drive
    // the chosen folder.
    showFolder(drives_->itemData(index).toString());
}

void FolderChooser::showFolder(const QString& folder)
{
    // The drive is recomputed from the folder, so a folder typed under another root still switches
    // the combo box to the right entry.
    const QString drive = driveOf(folder);
    const int i = drives_->findData(drive);
    if (i >= 0) {
        drives_->setCurrentIndex(i);
    }
    // The tree shows only the contents of the drive, so its root row is the drive and not the
    // whole file system.
    tree_->setRootIndex(model_->index(drive));
    const QModelIndex index = model_->index(folder);
    folder_ = folder;
    path_->setText(QDir::toNativeSeparators(folder));
    // The drive itself is not a row of the tree whose root it is, so choosing it leaves no current
    // row.
    if (index.isValid() && folder != drive) {
        tree_->setCurrentIndex(index);
        tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    } else {
        tree_->setCurrentIndex(QModelIndex());
    }
    // Set again after setCurrentIndex because the currentChanged handler overwrites folder_ and
    // the path field with the model's path for the row; this keeps the folder exactly as given.
    folder_ = folder;
    path_->setText(QDir::toNativeSeparators(folder));
}

void FolderChooser::setFolder(const QString& folder)
{
    // An empty folder falls back to the home folder; otherwise the path is walked upwards until a
    // folder exists.
    QString f = withoutFinalSeparator(folder);
    if (f.isEmpty()) {
        f = QDir::homePath();
    }
    // The nearest folder that exists.
    while (!QFileInfo(f).isDir()) {
        // QFileInfo::path drops the last component: "/a/b/missing" gives "/a/b". A root returns
        // itself, which ends the walk at the host root.
        const QString up = QFileInfo(f).path();
        if (up == f || up.isEmpty()) {
            f = QDir::rootPath();
            break;
        }
        f = up;
    }
    // absoluteFilePath turns a relative setting into a full host path before it is shown.
    showFolder(withoutFinalSeparator(QFileInfo(f).absoluteFilePath()));
}

// ---- frmPath ----

frmPath::frmPath(Language language, Prompter& prompter, HelpService* help, QWidget* parent)
    : DesignerDialog(language, prompter, help, kHelpTopic, parent)
{
    setObjectName(QStringLiteral("frmPath"));
    setWindowTitle(text("Preferences", "Pr\xc3\xa9" "f\xc3\xa9rences"));

    LabelNote = new QLabel(this);
    LabelNote->setObjectName(QStringLiteral("LabelNote"));
    LabelNote->setWordWrap(true);
    LabelNote->setStyleSheet(QStringLiteral("QLabel { background: #fff4c2; border: 1px solid #c8a800; padding: 6px; }"));
    // Hidden until askForSceneryFolder fills it, so a normal opening shows no note.
    LabelNote->hide();

    // ---- the simulator ----
    auto* version = new QGroupBox(text("Flight Simulator version", "Version de Flight Simulator"), this);
    auto* v = new QHBoxLayout(version);
    const char* const versions[] = {"FS &5.1", "FS&95", "FS9&8"};
    for (int i = 0; i < 3; ++i) {
        // Radio button i stands for the versions in order: 0 for "5", 1 for "6", 2 for "8", as
        // load and store map them.
        OptionFs[static_cast<std::size_t>(i)] = new QRadioButton(QString::fromLatin1(versions[i]), version);
        OptionFs[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("OptionFs_%1").arg(i));
        v->addWidget(OptionFs[static_cast<std::size_t>(i)]);
    }
    v->addStretch(1);

    auto* fsBox = new QGroupBox(text("Flight Simulator folder", "Dossier de Flight Simulator"), this);
    auto* fsLayout = new QVBoxLayout(fsBox);
    DirFs = new FolderChooser(QStringLiteral("DirFs"), fsBox->title(), language, fsBox);
    fsLayout->addWidget(DirFs);
    auto* bglBox = new QGroupBox(text("BGL folder (the simulator's scenery folder)",
                                      "Dossier BGL (dossier des sc\xc3\xa8nes du simulateur)"),
                                 this);
    auto* bglLayout = new QVBoxLayout(bglBox);
    DirBgl = new FolderChooser(QStringLiteral("DirBgl"), bglBox->title(), language, bglBox);
    bglLayout->addWidget(DirBgl);

    // ---- display ----
    auto* display = new QGroupBox(text("Display", "Affichage"), this);
    auto* d = new QGridLayout(display);
    int row = 0;
    // One row per display option; the grid row splits into the check box and the spacing field,
    // the others span both columns.
    for (std::size_t i = 0; i < CheckOption.size(); ++i) {
        const DisplayCheck& c = kDisplayChecks[i];
        CheckOption[i] = new QCheckBox(text(c.en, c.fr), display);
        CheckOption[i]->setObjectName(QString::fromLatin1(c.name));
        if (static_cast<int>(i) == kGridCheck) {
            d->addWidget(CheckOption[i], row, 0);
            auto* spacing = new QHBoxLayout;
            TextGrille = new QLineEdit(display);
            TextGrille->setObjectName(QStringLiteral("TextGrille"));
            TextGrille->setMaximumWidth(80);
            selectOnFocus(TextGrille);
            spacing->addWidget(captionFor(TextGrille, text("spa&cing :", "&espacement :"), display));
            spacing->addWidget(TextGrille);
            spacing->addWidget(new QLabel(text("meters", "m\xc3\xa8tres"), display));
            spacing->addStretch(1);
            d->addLayout(spacing, row, 1);
        } else {
            d->addWidget(CheckOption[i], row, 0, 1, 2);
        }
        ++row;
    }
    // Toggling the grid check box enables or disables the spacing field right away.
    connect(CheckOption[kGridCheck], &QCheckBox::toggled, this, [this](bool on) { gridToggled(on); });

    // ---- background map ----
    auto* offsets = new QGroupBox(text("Background map offset", "D\xc3\xa9" "calage du fond de carte"), this);
    auto* o = new QGridLayout(offsets);
    // Accepts an optional minus sign followed by digits, including an empty field; the offsets are
    // stored as typed text.
    auto* whole = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this);
    // Caption in column `column`, field in the next one, both on row 0; X uses columns 0-1 and Y
    // columns 2-3, and column 4 stretches.
    auto offsetField = [&](QLineEdit*& field, const char* name, const QString& caption, int column) {
        field = new QLineEdit(offsets);
        field->setObjectName(QString::fromLatin1(name));
        field->setValidator(whole);
        field->setMaximumWidth(90);
        selectOnFocus(field);
        o->addWidget(captionFor(field, caption, offsets), 0, column);
        o->addWidget(field, 0, column + 1);
    };
    offsetField(TextOffsetX, "TextOffsetX", QStringLiteral("&X :"), 0);
    offsetField(TextOffsetY, "TextOffsetY", QStringLiteral("&Y :"), 2);
    o->setColumnStretch(4, 1);

    // ---- programs ----
    auto* programs = new QGroupBox(text("Programs", "Programmes"), this);
    auto* p = new QGridLayout(programs);
    // Builds three fields named "<name>_1" to "<name>_3" on grid row r; only the first gets a
    // caption, and the second and third take the first field's accessible name with their number
    // added.
    auto switches = [&](std::array<QLineEdit*, 3>& fields, const char* name, const QString& caption, int r) {
        for (int i = 0; i < 3; ++i) {
            auto* f = new QLineEdit(programs);
            f->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i + 1));
            f->setMaximumWidth(110);
            selectOnFocus(f);
            fields[static_cast<std::size_t>(i)] = f;
            if (i == 0) {
                p->addWidget(captionFor(f, caption, programs), r, 0);
            } else {
                f->setAccessibleName(fields[0]->accessibleName() + QStringLiteral(" %1").arg(i + 1));
            }
            p->addWidget(f, r, i + 1);
        }
    };
    switches(TextMorva, "TextMorva", text("&Morva switches :", "Options &Morva :"), 0);
    switches(TextZelkor, "TextZelkor", text("&Zelkor switches :", "Options &Zelkor :"), 1);
    TextEditeur = new QLineEdit(programs);
    TextEditeur->setObjectName(QStringLiteral("TextEditeur"));
    selectOnFocus(TextEditeur);
    p->addWidget(captionFor(TextEditeur, text("Text &editor :", "&Editeur de texte :"), programs), 2, 0);
    p->addWidget(TextEditeur, 2, 1, 1, 3);

    const ButtonRow buttons = makeButtonRow(ButtonRowOptions().okAsDefault());
    // The dialog closes with OK only when check passes; a failing check leaves the dialog open on
    // the field it rejects.
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        if (check()) {
            accept();
        }
    });

    auto* left = new QVBoxLayout;
    left->addWidget(version);
    left->addWidget(fsBox, 1);
    left->addWidget(bglBox, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(display);
    right->addWidget(offsets);
    right->addWidget(programs);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelNote);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons.layout);
    resize(860, 600);
}

bool frmPath::showable(const Settings& s)
{
    // Only the three version codes the radio buttons map to are accepted; anything else marks the
    // settings as damaged.
    if (s.fsVersion != "5" && s.fsVersion != "6" && s.fsVersion != "8") {
        return false;
    }
    // The first 11 characters must each be '0' or '1'; extra characters beyond them are not
    // checked.
    if (s.brenvik.size() < 11) {
        return false;
    }
    for (std::size_t i = 0; i < 11; ++i) {
        if (s.brenvik[i] != '0' && s.brenvik[i] != '1') {
            return false;
        }
    }
    // An empty grid is allowed; load shows it as a blank field.
    return s.grid.empty() || num::isNumeric(s.grid);
}

QString frmPath::invalidSettingsMessage(Language language)
{
    return pick(language,
                "The configuration file (brenvik.ini) is invalid or has been corrupted. It will be reinitialized.",
                "Le fichier de configuration (brenvik.ini) est invalide ou a \xc3\xa9t\xc3\xa9 alt\xc3\xa9r\xc3\xa9. Il va "
                "\xc3\xaatre r\xc3\xa9initialis\xc3\xa9.");
}

void frmPath::load(const Settings& s)
{
    // "5" selects button 0 and "8" button 2; any other value, normally "6", selects button 1.
    const int version = s.fsVersion == "5" ? 0 : s.fsVersion == "8" ? 2 : 1;
    OptionFs[static_cast<std::size_t>(version)]->setChecked(true);

    // hostFolderOf turns the stored setting into a host folder using the simulator drive root; the
    // setting text itself is kept apart for store.
    const std::string drive = simulatorDriveRoot().toStdString();
    loadedFsPath_ = QString::fromStdString(s.fsPath);
    loadedSceneryPath_ = QString::fromStdString(s.fsSceneryPath);
    DirFs->setFolder(QString::fromStdString(hostFolderOf(s.fsPath, drive)));
    DirBgl->setFolder(QString::fromStdString(hostFolderOf(s.fsSceneryPath, drive)));
    // Records the folders as the choosers resolved them (after the walk up to an existing folder),
    // so store can tell whether the user changed them.
    loadedFsFolder_ = DirFs->folder();
    loadedSceneryFolder_ = DirBgl->folder();

    for (std::size_t i = 0; i < CheckOption.size(); ++i) {
        CheckOption[i]->setChecked(displayOption(s, kDisplayChecks[i].option));
    }
    const QString grid = QString::fromStdString(s.grid).trimmed();
    // A blank or zero spacing shows an empty field instead of "0".
    TextGrille->setText(grid.isEmpty() || num::val(s.grid) == 0 ? QString() : grid);
    // Called directly because setChecked emits toggled only when the state changes, and the
    // field's enabled state must match even when it does not.
    gridToggled(CheckOption[kGridCheck]->isChecked());
    TextOffsetX->setText(QString::fromStdString(s.offsetX));
    TextOffsetY->setText(QString::fromStdString(s.offsetY));
    for (std::size_t i = 0; i < 3; ++i) {
        TextMorva[i]->setText(QString::fromStdString(s.morvaSwitch[i]));
        TextZelkor[i]->setText(QString::fromStdString(s.zelkorSwitch[i]));
    }
    TextEditeur->setText(QString::fromStdString(s.textEditor));
}

void frmPath::gridToggled(bool on)
{
    TextGrille->setEnabled(on);
}

void frmPath::askForSceneryFolder()
{
    LabelNote->setText(text("Choose the scenery folder of Flight Simulator that receives the BGL files, then press OK.",
                            "Choisissez le dossier des sc\xc3\xa8nes de Flight Simulator qui re\xc3\xa7oit les fichiers BGL, "
                            "puis appuyez sur OK."));
    LabelNote->show();
    // Focus goes to the BGL chooser's folder tree so the user can pick the folder without clicking
    // first.
    DirBgl->folders()->setFocus(Qt::OtherFocusReason);
}

bool frmPath::check()
{
    // The spacing is checked only while the grid is shown; otherwise grid_ becomes "0" whatever
    // the field holds.
    if (CheckOption[kGridCheck]->isChecked()) {
        // A decimal comma is taken as a point.
        const std::string typed = num::pointDecimal(TextGrille->text().trimmed().toStdString());
        // The range includes both ends: 100 and 10000 pass, 99.5 and 10000.5 fail. Typing "250,5"
        // becomes "250.5" and is accepted as 250.5.
        const double spacing = num::val(typed);
        if (!num::isNumeric(typed) || spacing < 100 || spacing > 10000) {
            return fail(TextGrille, "Grid distance value must be numeric, greater or equal than 100 and less than 10000 meters.",
                        "L'espacement de la grille doit \xc3\xaatre num\xc3\xa9rique et compris entre 100 et 10000 "
                        "m\xc3\xa8tres.");
        }
        // grid_ holds the spacing as num::plainDouble prints it, not as typed.
        grid_ = QString::fromStdString(num::plainDouble(spacing));
    } else {
        grid_ = QStringLiteral("0");
    }

    // An empty editor field is filled in the dialog itself, so store writes "notepad.exe" too.
    if (TextEditeur->text().trimmed().isEmpty()) {
        TextEditeur->setText(QStringLiteral("notepad.exe"));
    }
    const QString editor = TextEditeur->text().trimmed();
    // Both spellings of notepad, in any case, pass without a lookup.
    const bool notepad = editor.compare(QLatin1String("notepad.exe"), Qt::CaseInsensitive) == 0 ||
                         editor.compare(QLatin1String("notepad"), Qt::CaseInsensitive) == 0;
    // A program named without a folder is also found on the program path.
    if (!notepad && !QFileInfo(editor).isFile() && QStandardPaths::findExecutable(editor).isEmpty()) {
        return fail(TextEditeur, TextEditeur->text() + text(" : this file doesn't exist.", " : ce fichier est inexistant."));
    }
    return true;
}

// Native separators with exactly one final separator added: "/home/u/fs98" becomes "/home/u/fs98/"
// on Unix, and "C:/fs98" becomes "C:\fs98\" on Windows.
QString frmPath::folderSetting(const QString& hostFolder)
{
    QString f = QDir::toNativeSeparators(hostFolder);
    if (!f.endsWith(QDir::separator())) {
        f += QDir::separator();
    }
    return f;
}

void frmPath::store(Settings& s, bool chosenSceneryFolder) const
{
    const QString fs = DirFs->folder();
    const QString scenery = DirBgl->folder();
    // An unchanged folder keeps its loaded setting text so a setting in the simulator's drive form
    // survives a round trip; a changed one is written in host form.
    s.fsPath = (fs == loadedFsFolder_ ? loadedFsPath_ : folderSetting(fs)).toStdString();
    s.fsSceneryPath = (!chosenSceneryFolder && scenery == loadedSceneryFolder_ ? loadedSceneryPath_ : folderSetting(scenery))
                          .toStdString();
    // Writes the version codes that showable and load accept: button 0 gives '5', button 2 gives
    // '8', anything else '6'.
    s.fsVersion.assign(1, OptionFs[0]->isChecked() ? '5' : OptionFs[2]->isChecked() ? '8' : '6');
    // A string shorter than 16 characters is padded with '0' before the display options are
    // written into the settings.
    if (s.brenvik.size() < 16) {
        s.brenvik.resize(16, '0');
    }
    for (std::size_t i = 0; i < CheckOption.size(); ++i) {
        setDisplayOption(s, kDisplayChecks[i].option, CheckOption[i]->isChecked());
    }
    // Uses the value computed by the last check, or "0" if check never ran.
    s.grid = grid_.toStdString();
    s.offsetX = TextOffsetX->text().toStdString();
    s.offsetY = TextOffsetY->text().toStdString();
    for (std::size_t i = 0; i < 3; ++i) {
        s.morvaSwitch[i] = TextMorva[i]->text().toStdString();
        s.zelkorSwitch[i] = TextZelkor[i]->text().toStdString();
    }
    s.textEditor = TextEditeur->text().trimmed().toStdString();
}

}  // namespace brv
