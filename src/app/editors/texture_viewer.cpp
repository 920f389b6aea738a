/*
 * A dialog that browses drives and folders, lists the files matching a pattern, and shows the
 * chosen file as a texture picture. It works in one of two modes. Viewer is modeless, with Close
 * in place of OK and Cancel; in Chooser, OK records the selected file name when it is a valid
 * texture. The current folder lives in folder_, and setFolder is the only place it is set: it
 * rebuilds the drive choice, the folder list and the file list, in that order. Choosing a file
 * goes through showFile, which loads it with loadTextureFile into the main window's work folder
 * and sets valid_. Create BMP then copies the temporary BMP that this load left there.
 */
#include "editors/texture_viewer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/process_runner.h"
#include "platform/pointer.h"
#include "platform/program_folder.h"
#include "project/paths.h"
#include "shell/main_window.h"

namespace brv {

namespace {

// Textures are shown scaled to a square of this many pixels a side.
constexpr int kPictureSide = 256;

QString withSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

// The folder of a folder setting on this host.
QString settingFolder(const std::string& setting)
{
    // Unlike the texture lookup, the result here is not joined to the program folder.
    return QString::fromStdString(hostFolderOf(setting, simulatorDriveRoot().toStdString()));
}

}  // namespace

frmPolTx::frmPolTx(Form1& window, Mode mode, QWidget* parent)
    : DesignerDialog(window.language(), window.prompter(), &window.help(), kHelpTopic, parent),
      window_(window),
      mode_(mode)
{
    setObjectName(QStringLiteral("frmPolTx"));
    setWindowTitle(text("Texture file viewer", "Visualisation des fichiers texture"));
    // A Viewer stays open beside the main window without blocking it.
    if (mode_ == Mode::Viewer) {
        setModal(false);
    }
    // buildUi must run first, because refreshDrives fills the drive_ combo that it creates.
    buildUi();
    refreshDrives();
}

void frmPolTx::buildUi()
{
    auto* grid = new QGridLayout(this);

    // Drives and folders.
    drive_ = new QComboBox(this);
    drive_->setObjectName(QStringLiteral("Drive1"));
    drive_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    drive_->setMinimumContentsLength(18);
    dirs_ = new QListWidget(this);
    dirs_->setObjectName(QStringLiteral("Dir1"));
    dirs_->setMinimumWidth(220);
    path_ = new QLabel(this);
    path_->setObjectName(QStringLiteral("LabelPath"));
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    path_->setWordWrap(true);
    path_->setMaximumWidth(260);
    auto* folders = new QVBoxLayout;
    folders->addWidget(captionFor(drive_, text("D&rive :", "&Lecteur :"), this));
    folders->addWidget(drive_);
    folders->addWidget(captionFor(dirs_, text("Fo&lders :", "&Dossiers :"), this));
    folders->addWidget(dirs_, 1);
    folders->addWidget(path_);
    grid->addLayout(folders, 0, 0);

    // Pattern and files.
    patternField_ = new QLineEdit(pattern_, this);
    patternField_->setObjectName(QStringLiteral("TextPattern"));
    selectOnFocus(patternField_);
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("File1"));
    files_->setMinimumWidth(160);
    auto* fileColumn = new QVBoxLayout;
    auto* patternRow = new QHBoxLayout;
    patternRow->addWidget(captionFor(patternField_, text("Pattern :", "Sélection :"), this));
    patternRow->addWidget(patternField_, 1);
    fileColumn->addLayout(patternRow);
    fileColumn->addWidget(captionFor(files_, text("F&iles :", "Fic&hiers :"), this));
    fileColumn->addWidget(files_, 1);
    grid->addLayout(fileColumn, 0, 1);

    // Picture and status.
    pictureLabel_ = new QLabel(this);
    pictureLabel_->setObjectName(QStringLiteral("PictureTexture"));
    // The two extra pixels leave room for the box frame around the 256-pixel picture.
    pictureLabel_->setFixedSize(kPictureSide + 2, kPictureSide + 2);
    pictureLabel_->setFrameShape(QFrame::Box);
    pictureLabel_->setAlignment(Qt::AlignCenter);
    pictureLabel_->setAccessibleName(text("Texture", "Texture"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LabelStatus"));
    status_->setWordWrap(true);
    // The status line is given two lines of height, so a wrapped message doesn't resize the
    // dialog.
    status_->setMinimumHeight(status_->fontMetrics().height() * 2);
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(pictureLabel_);
    pictureColumn->addWidget(status_);
    pictureColumn->addStretch(1);
    grid->addLayout(pictureColumn, 0, 2);

    // Buttons.
    bmpButton_ = new QPushButton(text("&Create BMP file", "&Créer fichier BMP"), this);
    bmpButton_->setObjectName(QStringLiteral("CommandBmp"));
    // Not auto-default, so Enter never triggers Create BMP by accident.
    bmpButton_->setAutoDefault(false);
    // The button stays disabled until showFile has put a picture up.
    bmpButton_->setEnabled(false);
    ButtonRowOptions row = ButtonRowOptions().withAccessKeys().okAsDefault().withBefore({bmpButton_});
    if (mode_ == Mode::Viewer) {
        // In Viewer mode the OK button becomes Close and there is no Cancel, which is why cancel
        // may be null below.
        row.withOkText(text("&Close", "&Fermer")).withoutCancel();
    }
    const ButtonRow buttons = makeButtonRow(row);
    okButton_ = buttons.ok;
    if (buttons.cancel != nullptr) {
        buttons.cancel->setAutoDefault(false);
    }
    grid->addLayout(buttons.layout, 1, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    connect(drive_, qOverload<int>(&QComboBox::activated), this, &frmPolTx::driveChosen);
    connect(dirs_, &QListWidget::itemActivated, this, &frmPolTx::folderActivated);
    // Enter on a folder opens it; it must not reach the default button.
    dirs_->installEventFilter(this);
    connect(files_, &QListWidget::currentRowChanged, this, &frmPolTx::fileChosen);
    // Every keystroke in the pattern field lists the files again.
    connect(patternField_, &QLineEdit::textChanged, this, [this](const QString& p) { setPattern(p); });
    connect(bmpButton_, &QPushButton::clicked, this, &frmPolTx::createBmp);
    connect(okButton_, &QPushButton::clicked, this, &frmPolTx::okClicked);
}

QStringList frmPolTx::drives() const
{
    QStringList list;
    for (int i = 0; i < drive_->count(); ++i) {
        // The item data holds the root path ending in '/', not the text shown, so this returns
        // roots.
        list << drive_->itemData(i).toString();
    }
    return list;
}

void frmPolTx::refreshDrives()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir()) {
            // Roots from the mounted volumes and from QDir::drives are put in one form, cleaned
            // and ending in '/', so the same root found both ways becomes a duplicate and is
            // removed below.
            roots << withSeparator(QDir::cleanPath(volume.rootPath()));
        }
    }
    for (const QFileInfo& root : QDir::drives()) {
        roots << withSeparator(QDir::cleanPath(root.absoluteFilePath()));
    }
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    drive_->clear();
    // Drive "c:" of the settings, as this host has it.
    const QString c = withSeparator(QDir::cleanPath(settingFolder("c:\\")));
    // The settings' "c:" drive is added first, with its host path, but only when it is a folder
    // that is not already one of the roots.
    if (QFileInfo(c).isDir() && !roots.contains(c)) {
        drive_->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), QStringLiteral("c:  ") + QDir::toNativeSeparators(c), c);
    }
    for (const QString& r : roots) {
        drive_->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), QDir::toNativeSeparators(r), r);
    }
}

void frmPolTx::openFromSettings()
{
    const QString textures = withSeparator(QDir::cleanPath(settingFolder(window_.settings().fsSceneryPath) +
                                                           QStringLiteral("texture")));
    // An empty scenery setting is refused before its folder is even tried.
    if (window_.settings().fsSceneryPath.empty() || !setFolder(textures)) {
        prompter().message(MsgIcon::Information,
                           text("Invalid FS path in the Options/Preferences menu. Please reset this path.",
                                "Le chemin FS déclaré dans le menu Options/Préférences est invalide. Veuillez le "
                                "corriger."));
        // The fallbacks are tried in order: first the settings' "c:" drive, then the home folder.
        if (!setFolder(settingFolder("c:\\"))) {
            setFolder(QDir::homePath());
        }
    }
}

bool frmPolTx::setFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // A folder that can't be listed leaves folder_ and all the lists unchanged, and the call
    // returns false.
    if (!info.isDir() || !info.isReadable()) {
        return false;
    }
    folder_ = withSeparator(QDir::cleanPath(info.absoluteFilePath()));
    path_->setText(QDir::toNativeSeparators(folder_));
    // The drive of the folder: the longest root it lies under.
    int best = -1;
    int bestLength = -1;
    for (int i = 0; i < drive_->count(); ++i) {
        const QString root = drive_->itemData(i).toString();
        if (folder_.startsWith(root) && root.size() > bestLength) {
            best = i;
            bestLength = static_cast<int>(root.size());
        }
    }
    drive_->setCurrentIndex(best);
    refreshFolders();
    refreshFiles();
    return true;
}

void frmPolTx::refreshFolders()
{
    dirs_->clear();
    // When no drive is selected, "/" serves as the root.
    const QString root = drive_->currentIndex() >= 0 ? drive_->currentData().toString() : QStringLiteral("/");
    // The folders from the drive's root down to this one, then its sub folders.
    QStringList chain;
    QString f = folder_;
    // The loop walks up from the folder, adding each level at the front. It stops at the root, at
    // a path no longer than the root, or when ".." no longer changes the path. For example
    // "/mnt/data/tex/" under root "/mnt/data/" gives ["/mnt/data/", "/mnt/data/tex/"].
    while (true) {
        chain.prepend(f);
        if (f == root || f.size() <= root.size()) {
            break;
        }
        const QString parent = withSeparator(QDir::cleanPath(f + QStringLiteral("..")));
        if (parent == f) {
            break;
        }
        f = parent;
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    int depth = 0;
    for (const QString& c : chain) {
        // The top of the chain shows its full native path and each deeper level shows only its
        // name, indented two more spaces per level.
        const QString name = c == chain.front() ? QDir::toNativeSeparators(c) : QDir(c).dirName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, dirs_);
        item->setData(Qt::UserRole, c);
        ++depth;
    }
    // The current folder is the last item of the chain, and it is selected before its sub folders
    // are added under it.
    dirs_->setCurrentRow(dirs_->count() - 1);
    const QStringList subs =
        QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& s : subs) {
        // Sub folders are indented one level deeper than the current folder, and each keeps its
        // full path, ending in '/', in the item data.
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + s, dirs_);
        item->setData(Qt::UserRole, withSeparator(folder_ + s));
    }
}

void frmPolTx::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    // The field is written only when it differs, so a call made from the field's own textChanged
    // doesn't write it back.
    if (patternField_->text() != pattern) {
        patternField_->setText(pattern);
    }
    refreshFiles();
}

QStringList frmPolTx::files() const
{
    QStringList list;
    for (int i = 0; i < files_->count(); ++i) {
        list << files_->item(i)->text();
    }
    return list;
}

void frmPolTx::refreshFiles()
{
    // Clearing and filling the list emit currentRowChanged, and refreshing_ keeps fileChosen from
    // loading a file during that.
    refreshing_ = true;
    files_->clear();
    // Filters are split on ';' and whitespace: "*.bmp; *.r8" gives two filters, and an empty
    // pattern lists every file.
    QStringList filters = pattern_.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
    if (filters.isEmpty()) {
        filters << QStringLiteral("*");
    }
    if (!folder_.isEmpty()) {
        QDir dir(folder_);
        dir.setNameFilters(filters);
        files_->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    }
    // After a new listing nothing is selected, nothing is shown and Create BMP is disabled.
    files_->setCurrentRow(-1);
    refreshing_ = false;
    selected_.clear();
    valid_ = false;
    clearPicture();
    status_->clear();
}

void frmPolTx::driveChosen(int index)
{
    // activated can report -1, and that value is ignored.
    if (index < 0) {
        return;
    }
    // When the drive's root can't be opened, the previous folder stays listed but its picture is
    // cleared.
    if (!setFolder(drive_->itemData(index).toString())) {
        clearPicture();
    }
}

bool frmPolTx::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dirs_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return or Enter counts only with no modifier, or with the keypad one alone; Shift+Enter
        // and the like go on to the dialog.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            folderActivated(dirs_->currentItem());
            return true;
        }
    }
    return DesignerDialog::eventFilter(watched, event);
}

void frmPolTx::folderActivated(QListWidgetItem* item)
{
    if (item != nullptr) {
        setFolder(item->data(Qt::UserRole).toString());
    }
}

void frmPolTx::fileChosen(int row)
{
    if (refreshing_ || row < 0) {
        return;
    }
    showFile(files_->item(row)->text());
}

bool frmPolTx::showFile(const QString& name)
{
    // valid_ and the picture are reset before loading, so a failed load leaves no old picture and
    // no enabled Create BMP.
    selected_ = name;
    valid_ = false;
    clearPicture();
    const QList<QListWidgetItem*> items = files_->findItems(name, Qt::MatchExactly);
    // showFile can also be called with a bare name. Selecting its row while refreshing_ is set
    // keeps fileChosen from loading the file a second time.
    if (!items.isEmpty() && files_->currentItem() != items.front()) {
        refreshing_ = true;
        files_->setCurrentItem(items.front());
        refreshing_ = false;
    }
    UnpackFeedback feedback;
    feedback.begin = [this] {
        status_->setText(text("Unpacking texture file, please wait...",
                              "Décompactage fichier texture, veuillez patienter..."));
        // repaint draws the message at once, before the unpacking that runs within this same call.
        status_->repaint();
        BusyPointer();
    };
    feedback.end = [this] {
        status_->clear();
        NormalPointer();
    };
    const TextureLoadResult r =
        loadTextureFile(folder_ + name, window_.workFolder(), window_.textureHeader(), feedback);
    if (r.status != TextureLoad::Shown) {
        status_->setText(text("This is not a valid FS texture file.", "Ce n'est pas un fichier texture FS valide."));
        return false;
    }
    picture_ = r.picture;
    // The picture is stretched to 256 by 256 whatever its own size.
    pictureLabel_->setPixmap(QPixmap::fromImage(picture_.scaled(kPictureSide, kPictureSide)));
    status_->clear();
    valid_ = true;
    bmpButton_->setEnabled(true);
    return true;
}

QString frmPolTx::statusText() const
{
    return status_->text();
}

void frmPolTx::clearPicture()
{
    picture_ = QImage();
    pictureLabel_->clear();
    bmpButton_->setEnabled(false);
}

void frmPolTx::createBmp()
{
    if (!valid_) {
        return;
    }
    // The picture goes where the designer writes (the program folder when it
    // can be written).
    const QString workFolder = window_.workFolder();
    // The extension starts at the last dot, so "ROAD.R8" gives "ROAD.bmp", and a name with no dot
    // just gets ".bmp" added.
    const int dot = static_cast<int>(selected_.lastIndexOf(QLatin1Char('.')));
    const QString bmpName = (dot >= 0 ? selected_.left(dot) : selected_) + QStringLiteral(".bmp");
    const QString target = programFile(workFolder, bmpName);
    // The source is the temporary BMP written by the last successful load, and valid_ guards that
    // one exists.
    QFile source(programFile(workFolder, QString::fromLatin1(kTextureBmpFile)));
    bool written = false;
    if (source.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = source.readAll();
        // A read error counts as a failure even when some bytes came back.
        written = source.error() == QFileDevice::NoError &&
                  WriteFileAtomic(QFile::encodeName(target).toStdString(), bytes.toStdString());
    }
    if (!written) {
        prompter().message(MsgIcon::Error, text("The file %1 could not be written.",
                                                "Le fichier %1 n'a pas pu être écrit.")
                                               .arg(target));
        return;
    }
    prompter().message(MsgIcon::Information,
                       language() == Language::French
                           ? QStringLiteral("Le fichier %1 a été converti en %2").arg(selected_, target)
                           : QStringLiteral("%1 has been converted to %2").arg(selected_, target));
}

void frmPolTx::okClicked()
{
    // chosen_ changes only in Chooser mode with a valid texture shown; otherwise it keeps its
    // earlier value, yet the dialog still closes as accepted.
    if (mode_ == Mode::Chooser && valid_) {
        chosen_ = selected_;
    }
    accept();
}

void frmPolTx::placeWindow()
{
    adjustSize();
    if (mode_ == Mode::Chooser) {
        // A chooser opens centred over the main window.
        move(window_.frameGeometry().center() - rect().center());
        return;
    }
    // 650 and 2740 twips below and right of the main window's corner.
    const double perInch = logicalDpiX() > 0 ? logicalDpiX() : 96;
    move(window_.pos() + QPoint(static_cast<int>(2740 * perInch / 1440), static_cast<int>(650 * perInch / 1440)));
}

frmPolTx* openTextureViewer(Form1& window)
{
    // An open Viewer child of the window is brought to the front rather than creating another one.
    for (frmPolTx* v : window.findChildren<frmPolTx*>()) {
        if (v->mode() == frmPolTx::Mode::Viewer) {
            v->show();
            v->raise();
            v->activateWindow();
            return v;
        }
    }
    auto* viewer = new frmPolTx(window, frmPolTx::Mode::Viewer, &window);
    // The viewer is deleted when closed, so the next call builds a new one.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    // The folder is filled in before placing, because placeWindow sizes the dialog to its content
    // with adjustSize.
    viewer->openFromSettings();
    viewer->placeWindow();
    viewer->show();
    // The raise is queued on the event loop, so it runs after show has been handled.
    QMetaObject::invokeMethod(viewer, [viewer] { viewer->raise(); }, Qt::QueuedConnection);
    return viewer;
}

void connectTextureViewer(Form1& window)
{
    QAction* entry = window.menus().outilChoix[0];
    // The first outilChoix entry opens the viewer, or brings back the one already open.
    QObject::connect(entry, &QAction::triggered, &window, [&window] { openTextureViewer(window); });
    Form1::markHandled({entry});
}

}  // namespace brv
