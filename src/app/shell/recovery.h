#pragma once
// The recovery copy of the open project. While the project has unsaved
// changes, a copy of it is written into the user's recovery folder: once
// the user has paused for a while, and at least every few minutes while
// the editing goes on. The model is copied on the GUI thread (a copy of the
// tables is fast); turning it into the file's text and writing it happen on
// a worker thread, so that typing and dragging never wait for the disk.
// The copy goes when the changes are saved or dropped; a crash leaves it
// for the next start, which offers to restore it.
//
// Each copy is guarded by a lock file beside it, held by the designer that
// writes it: the start-up of another designer leaves a copy alone while its
// writer is alive, and takes over the copies of a designer that died.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>

class QLockFile;

namespace brv {

class ProjectDocument;
struct RecoveryCopy;

class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // A copy after this long without a change, and at least this often while
    // changes go on.
    static constexpr int kIdleMs = 30 * 1000;
    static constexpr int kMaxMs = 2 * 60 * 1000;
    static constexpr const char* kSuffix = ".rec";

    RecoveryKeeper(ProjectDocument& document, QObject* parent = nullptr);
    ~RecoveryKeeper() override;

    // The folder of the copies: "<home>/.brenvik/recovery" unless set.
    static QString defaultFolder();
    QString folder() const { return folder_; }
    void setFolder(const QString& folder) { folder_ = folder; }
    void setIntervals(int idleMs, int maxMs);
    // Off: no copy is written (the window gallery).
    void setEnabled(bool on);

    // The copy file of a project path (by a hash of its absolute path).
    QString fileFor(const QString& projectPath, const QString& projectFolder) const;
    // The file written last, or empty.
    QString currentFile() const { return current_; }

    // Starts a copy of the model now (written on the worker thread).
    void writeNow();
    // Waits for the copies under way.
    void waitForWrites();
    // Waits for the copies under way and removes the current copy.
    void discard();
    // The start-up restored `file` (whose lock it holds): it becomes the
    // current copy.
    void adopt(const QString& file, std::unique_ptr<QLockFile> lock);

    // Copies written since the start (for tests and the benchmark).
    int writesDone() const { return done_.load(); }
    // The time the GUI thread spent on the last copy, in microseconds.
    qint64 lastGuiMicroseconds() const { return lastGuiUs_; }

    // ---- the copies left by earlier runs ----
    struct Found {
        QString file;
        QDateTime modified;
        std::unique_ptr<QLockFile> lock;  // held: no live designer writes it
    };
    // The copies in the folder that no live designer holds, newest first.
    std::vector<Found> leftOver() const;
    // Removes a copy and its lock.
    static void remove(const QString& file, std::unique_ptr<QLockFile> lock);
    // Keeps a damaged copy aside as "<file>.bad"; returns that name.
    static QString keepAside(const QString& file, std::unique_ptr<QLockFile> lock);
    // Locks the lock file of a copy (a stale or unreadable lock is taken over).
    static std::unique_ptr<QLockFile> lockFor(const QString& file);

signals:
    // A copy was written (queued from the worker thread).
    void written(const QString& file);

private:
    void onChanged();
    void onModifiedChanged(bool modified);
    void due();

    ProjectDocument& document_;
    QString folder_;
    QTimer idle_;
    QTimer max_;
    QThreadPool pool_;
    QString current_;
    std::unique_ptr<QLockFile> lock_;
    bool enabled_ = true;
    std::atomic<int> done_{0};
    qint64 lastGuiUs_ = 0;
};

}  // namespace brv
