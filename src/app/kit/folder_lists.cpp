/*
 * Fills the three file-picking widgets from the host's file system. DriveList lists the sorted
 * roots, keeping the clean root as item data and showing it with native separators; FolderList
 * rebuilds its tree as the chain from its root down to one folder plus that folder's subfolders,
 * each item carrying its full path; FileList lists a folder's files matching its patterns.
 * showFolderOrFallback ties the drive and folder lists together: the drive is chosen first, its
 * root becomes the folder list's root, then the caller's `open` step shows the folder.
 */
#include "kit/folder_lists.h"

#include "platform/host.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSet>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidgetItemIterator>
#include <algorithm>

namespace brv {

namespace {

// File systems that hold no user files (kernel and container plumbing).
bool isSystemFileSystem(const QByteArray& type)
{
    // Built once; a type counts only on an exact match of its name.
    static const QSet<QByteArray> kSystem = {
        "proc",      "sysfs",   "devpts",      "cgroup",     "cgroup2", "securityfs", "pstore",
        "debugfs",   "tracefs", "mqueue",      "hugetlbfs",  "configfs", "fusectl",   "bpf",
        "binfmt_misc", "autofs", "devtmpfs",   "efivarfs",   "rpc_pipefs", "nsfs",    "ramfs",
    };
    return kSystem.contains(type);
}

// Places of the host's own plumbing; volumes mounted there are no drives
// (removable media under /run/media are).
bool isSystemPlace(const QString& root)
{
    // Tested before the loop, since "/run" below would otherwise claim removable media.
    if (root.startsWith(QLatin1String("/run/media/"))) {
        return false;
    }
    for (const char* place : {"/dev", "/proc", "/sys", "/run", "/snap", "/boot", "/etc"}) {
        const QString p = QString::fromLatin1(place);
        // The added slash keeps "/devices" from matching "/dev" while "/sys/fs" still matches
        // "/sys".
        if (root == p || root.startsWith(p + QLatin1Char('/'))) {
            return true;
        }
    }
    return false;
}

QString cleanFolder(const QString& path)
{
    // Relative paths are resolved against the current folder before "." and ".." are folded away.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// True when `path` is `root` or lies below it.
bool isUnder(const QString& path, const QString& root)
{
    // Where the separator is a backslash (Windows), paths are compared without regard to case.
    const Qt::CaseSensitivity cs = QDir::separator() == QLatin1Char('\\') ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (path.compare(root, cs) == 0) {
        return true;
    }
    // The trailing slash keeps "/mnt/data2" from counting as under "/mnt/data"; a root already
    // ending in "/" such as "/" is used as is.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix, cs);
}

}  // namespace

// ---- drives ----

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("Drive1"));
    refresh();
    // `activated` comes from the user's choice, not from setCurrentIndex, so setDrive never emits
    // driveChosen.
    connect(this, &QComboBox::activated, this, [this](int) { emit driveChosen(drive()); });
}

QStringList DriveList::hostDrives()
{
    QStringList roots;
#if defined(Q_OS_WIN)
    for (const QFileInfo& d : QDir::drives()) {
        roots << QDir::cleanPath(d.absoluteFilePath());
    }
#else
    // "/" is always listed, whatever the mounted volumes report.
    roots << QStringLiteral("/");
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || isSystemFileSystem(v.fileSystemType())) {
            continue;
        }
        const QString root = QDir::cleanPath(v.rootPath());
        // Files mounted on their own (a container's hosts file) are no drive.
        if (QFileInfo(root).isDir() && !isSystemPlace(root) && !roots.contains(root)) {
            roots << root;
        }
    }
#endif
    std::sort(roots.begin(), roots.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return roots;
}

void DriveList::refresh()
{
    // The current drive is remembered across the rebuild; at construction it is empty and the
    // first listed drive stays current.
    const QString was = drive();
    clear();
    for (const QString& root : hostDrives()) {
        addItem(QDir::toNativeSeparators(root), root);
    }
    if (!was.isEmpty()) {
        setDrive(was);
    }
}

QString DriveList::driveOf(const QString& path) const
{
    // The longest matching root wins: "/mnt/data/x" lies under both "/" and "/mnt/data", and
    // "/mnt/data" is returned.
    const QString p = cleanFolder(path);
    QString best;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        if (isUnder(p, root) && root.size() > best.size()) {
            best = root;
        }
    }
    return best;
}

bool DriveList::setDrive(const QString& path)
{
    const QString root = driveOf(path);
    const int i = findData(root);
    // With no holding drive the current entry is left as it was.
    if (root.isEmpty() || i < 0) {
        return false;
    }
    setCurrentIndex(i);
    return true;
}

QString DriveList::drive() const
{
    return currentData().toString();
}

// ---- folders ----

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("Dir1"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(12);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { moveTo(item); });
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) { moveTo(item); });
}

void FolderList::keyPressEvent(QKeyEvent* event)
{
    // Enter opens the folder with the focus and goes no further: in a
    // dialog it would press the default button as well.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        moveTo(currentItem());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void FolderList::moveTo(QTreeWidgetItem* item)
{
    if (item == nullptr) {
        return;
    }
    const QString target = item->data(0, Qt::UserRole).toString();
    // Moving to the folder already shown emits nothing.
    if (target == path_) {
        return;
    }
    if (setPath(target)) {
        emit pathChosen(path_);
    }
}

bool FolderList::setPath(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    // Checked before clear(), so a missing or unreadable folder leaves the tree as it was.
    if (!info.isDir() || !info.isReadable()) {
        return false;
    }
    const QString folder = cleanFolder(path);
    QString root = root_.isEmpty() ? QString() : QDir::cleanPath(root_);
    if (root.isEmpty() || !isUnder(folder, root)) {
        // Without a root, or when the folder lies outside it, the chain starts at the folder's own
        // file-system root.
        root = QDir(folder).rootPath();
    }

    // The way down from the root to the folder.
    QStringList chain;
    // Walks upward through parent folders, prepending each, and stops at the root or at a
    // file-system root: folder "/mnt/data/a/b" with root "/mnt/data" gives "/mnt/data",
    // "/mnt/data/a", "/mnt/data/a/b".
    for (QString p = folder; !p.isEmpty(); p = QFileInfo(p).absolutePath()) {
        chain.prepend(p);
        if (p.compare(root, Qt::CaseInsensitive) == 0 || QDir(p).isRoot()) {
            break;
        }
    }

    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    QTreeWidgetItem* parentItem = nullptr;
    QTreeWidgetItem* current = nullptr;
    for (const QString& p : chain) {
        // Only the top item shows the whole path in native form; each later item, nested under the
        // one before, shows just its own name.
        const QString name = parentItem == nullptr ? QDir::toNativeSeparators(p) : QFileInfo(p).fileName();
        auto* item = parentItem == nullptr ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parentItem);
        item->setText(0, name);
        item->setIcon(0, open);
        item->setData(0, Qt::UserRole, p);
        item->setExpanded(true);
        parentItem = item;
        current = item;
    }
    // The subfolders are sorted by name regardless of case and hang under the current folder with
    // the closed icon.
    const QStringList inside =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : inside) {
        auto* item = new QTreeWidgetItem(current);
        item->setText(0, name);
        item->setIcon(0, closed);
        item->setData(0, Qt::UserRole, QDir(folder).filePath(name));
    }
    expandAll();
    setCurrentItem(current);
    path_ = folder;
    return true;
}

QStringList FolderList::shownFolders() const
{
    QStringList all;
    // The iterator needs a non-const tree; it walks depth first, so the chain comes before the
    // folders inside.
    for (QTreeWidgetItemIterator it(const_cast<FolderList*>(this)); *it != nullptr; ++it) {
        all << (*it)->data(0, Qt::UserRole).toString();
    }
    return all;
}

// ---- files ----

FileList::FileList(bool multiSelect, QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("File1"));
    setSelectionMode(multiSelect ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

bool FileList::setFolder(const QString& folder)
{
    // The folder is kept even when it cannot be read, so refresh() tries it again.
    folder_ = folder;
    clear();
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable()) {
        return false;
    }
    const QStringList names =
        QDir(folder).entryList(patterns_, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    addItems(names);
    return true;
}

void FileList::refresh()
{
    // Selection is remembered by name; names no longer listed after the rebuild are dropped.
    const QStringList selected = selectedNames();
    const QString current = currentName();
    setFolder(folder_);
    for (const QString& name : selected) {
        selectName(name);
    }
    // With single selection the current name is selected last so it ends as the current row.
    if (selectionMode() == QAbstractItemView::SingleSelection && !current.isEmpty()) {
        selectName(current);
    }
}

QStringList FileList::fileNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i) {
        names << item(i)->text();
    }
    return names;
}

QStringList FileList::selectedNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->isSelected()) {
            names << item(i)->text();
        }
    }
    return names;
}

bool FileList::selectName(const QString& name)
{
    for (int i = 0; i < count(); ++i) {
        // Only the first item with that text is selected.
        if (item(i)->text() == name) {
            item(i)->setSelected(true);
            if (selectionMode() == QAbstractItemView::SingleSelection) {
                setCurrentRow(i);
            }
            return true;
        }
    }
    return false;
}

QString FileList::currentName() const
{
    const QList<QListWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? QString() : sel.first()->text();
}

void showFolderOrFallback(DriveList* drives, FolderList* folders, const QString& folder,
                          const std::function<bool(const QString&)>& open)
{
    // The drives are rebuilt first so newly mounted media can hold the folder.
    drives->refresh();
    bool shown = drives->setDrive(folder);
    if (shown) {
        folders->setRoot(drives->drive());
        shown = open(folder);
    }
    if (!shown) {
        // The fallback's drive is chosen even when its folder later fails; the home folder is the
        // last try and its result is not checked.
        const QString fallback = simulatorDriveRoot();
        drives->setDrive(fallback);
        folders->setRoot(drives->drive());
        if (!open(fallback)) {
            open(QDir::homePath());
        }
    }
}

}  // namespace brv
