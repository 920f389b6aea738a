#pragma once
// Guards the open project's file against other programs: a lock file beside
// it tells a second designer that the project is open already, and a
// fingerprint of the file as last read or written (with a watcher on it)
// tells this designer that another program changed it since.

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <memory>

class QLockFile;

namespace brv {

class ProjectGuard : public QObject {
    Q_OBJECT
public:
    explicit ProjectGuard(QObject* parent = nullptr);
    ~ProjectGuard() override;

    // ---- the lock file "<project>.lock" ----
    enum class LockState {
        Locked,       // this designer holds it now
        HeldByOther,  // a live designer holds it
        NoLock,       // none can be made (a read-only folder): nothing to warn of
    };
    struct Holder {
        qint64 pid = 0;
        QString host;
    };
    static QString lockPathOf(const QString& projectPath);
    // Locks the project's lock file (a lock of a dead designer, or one that
    // cannot be read, is taken over). A path this guard holds already counts
    // as Locked and gives no new lock.
    LockState tryLock(const QString& projectPath, std::unique_ptr<QLockFile>& lock, Holder* holder) const;
    // The project at path is open now, with this lock (nullptr: none). The
    // file is watched from here on.
    void open(const QString& path, std::unique_ptr<QLockFile> lock);
    // No project: the lock goes and the watch ends.
    void close();
    QString path() const { return path_; }
    bool locked() const { return lock_ != nullptr; }

    // ---- changes by other programs ----
    // Takes the file's fingerprint again (after this designer wrote it).
    void refresh();
    // True when the file differs from what this designer last read or wrote
    // (a file removed since counts as unchanged: nothing of it is lost).
    bool changedOnDisk() const;
    // Compares the file with the fingerprint now (the watcher does it on
    // every change it sees); emits changedOutside once per new content.
    void checkNow();

signals:
    // The watched file changed on disk and differs from the fingerprint.
    void changedOutside();

private:
    struct Fingerprint {
        bool exists = false;
        qint64 size = 0;
        QByteArray hash;
        bool operator==(const Fingerprint&) const = default;
    };
    static Fingerprint fingerprintOf(const QString& path);
    void rewatch();

    QString path_;
    std::unique_ptr<QLockFile> lock_;
    Fingerprint print_;
    Fingerprint seen_;  // the outside content told of last
    QFileSystemWatcher watcher_;
};

}  // namespace brv
