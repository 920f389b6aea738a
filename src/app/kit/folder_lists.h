#pragma once
// The drive, folder and file lists of the tool dialogs: a drive list of the
// host's roots and mounted volumes, a folder list showing the way from the
// drive's root to the current folder and the folders inside it, and a file
// list of the current folder's files that match a pattern. A folder that
// cannot be read leaves a list where it was; nothing is reported.

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

namespace brv {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    // The roots of the host: the drives on Windows, else "/" and the mounted
    // volumes that hold files.
    static QStringList hostDrives();
    // Rebuilds the list from the host's drives.
    void refresh();
    // The drive (listed root) that holds a path: the longest listed root
    // the path lies under; empty when none does.
    QString driveOf(const QString& path) const;
    // Shows the drive that holds the path; false when no listed drive does.
    bool setDrive(const QString& path);
    QString drive() const;

signals:
    // The user chose another drive.
    void driveChosen(const QString& root);
};

class FolderList : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);
    // The root the way to the folder starts from (a drive).
    void setRoot(const QString& root) { root_ = root; }
    // Shows the folder; false (and nothing changed) when it is no readable
    // folder.
    bool setPath(const QString& path);
    QString path() const { return path_; }
    // The folders shown, in order (the way down, then the folders inside).
    QStringList shownFolders() const;

signals:
    // The user moved to another folder.
    void pathChosen(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void moveTo(QTreeWidgetItem* item);

    QString root_;
    QString path_;
};

class FileList : public QListWidget {
    Q_OBJECT
public:
    // With multiSelect a click adds or removes a file from the selection.
    explicit FileList(bool multiSelect = false, QWidget* parent = nullptr);
    // Patterns such as "*.bmp" (letters of any case match).
    void setPatterns(const QStringList& patterns) { patterns_ = patterns; }
    // Lists the files of the folder; false when it cannot be read (the list
    // is then empty).
    bool setFolder(const QString& folder);
    QString folder() const { return folder_; }
    // Lists the folder again; the files that were selected stay selected.
    void refresh();
    QStringList fileNames() const;
    // Selected file names in list order.
    QStringList selectedNames() const;
    // Selects the file of that name (adding it to the selection with
    // multi-selection); false when it is not listed.
    bool selectName(const QString& name);
    // The name of the current (single-selection) file; empty when none.
    QString currentName() const;

private:
    QString folder_;
    QStringList patterns_;
};

// Shows `folder` in the drive and folder lists through `open` (the dialog's
// own step, which also fills its file list and returns false when the
// folder cannot be shown); failing that the root of the simulator's drive
// on this host, then the home folder.
void showFolderOrFallback(DriveList* drives, FolderList* folders, const QString& folder,
                          const std::function<bool(const QString&)>& open);

}  // namespace brv
