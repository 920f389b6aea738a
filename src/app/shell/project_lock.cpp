#include "shell/project_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace brv {

ProjectGuard::ProjectGuard(QObject* parent) : QObject(parent)
{
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this](const QString&) { checkNow(); });
    // The folder tells of a file replaced by a rename or created again.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString&) { checkNow(); });
}

ProjectGuard::~ProjectGuard() = default;

QString ProjectGuard::lockPathOf(const QString& projectPath)
{
    return projectPath + QStringLiteral(".lock");
}

ProjectGuard::LockState ProjectGuard::tryLock(const QString& projectPath, std::unique_ptr<QLockFile>& lock,
                                              Holder* holder) const
{
    lock.reset();
    if (lock_ && QFileInfo(projectPath).absoluteFilePath() == QFileInfo(path_).absoluteFilePath()) {
        return LockState::Locked;
    }
    auto l = std::make_unique<QLockFile>(lockPathOf(projectPath));
    // A designer may keep a project open for days: only a dead holder makes
    // a lock stale.
    l->setStaleLockTime(0);
    if (l->tryLock(0)) {
        lock = std::move(l);
        return LockState::Locked;
    }
    if (l->error() != QLockFile::LockFailedError) {
        return LockState::NoLock;
    }
    qint64 pid = 0;
    QString host, app;
    if (!l->getLockInfo(&pid, &host, &app)) {
        // A lock file nobody can read belongs to no one.
        l->removeStaleLockFile();
        if (l->tryLock(0)) {
            lock = std::move(l);
            return LockState::Locked;
        }
        return l->error() == QLockFile::LockFailedError ? LockState::HeldByOther : LockState::NoLock;
    }
    if (holder != nullptr) {
        holder->pid = pid;
        holder->host = host;
    }
    return LockState::HeldByOther;
}

void ProjectGuard::open(const QString& path, std::unique_ptr<QLockFile> lock)
{
    const bool same = !path_.isEmpty() && QFileInfo(path).absoluteFilePath() == QFileInfo(path_).absoluteFilePath();
    if (!same) {
        close();
    }
    // Opening the same project again keeps the lock this designer holds.
    if (lock) {
        lock_ = std::move(lock);
    }
    path_ = path;
    print_ = fingerprintOf(path_);
    seen_ = {};
    rewatch();
}

void ProjectGuard::close()
{
    if (!watcher_.files().isEmpty()) {
        watcher_.removePaths(watcher_.files());
    }
    if (!watcher_.directories().isEmpty()) {
        watcher_.removePaths(watcher_.directories());
    }
    lock_.reset();
    path_.clear();
    print_ = {};
    seen_ = {};
}

void ProjectGuard::checkNow()
{
    if (path_.isEmpty()) {
        return;
    }
    // A file replaced by a rename is no longer watched: watch it again.
    rewatch();
    const Fingerprint now = fingerprintOf(path_);
    if (!print_.exists || !now.exists || now == print_ || now == seen_) {
        return;
    }
    // Each change by another program is told once.
    seen_ = now;
    emit changedOutside();
}

void ProjectGuard::refresh()
{
    print_ = fingerprintOf(path_);
    rewatch();
}

bool ProjectGuard::changedOnDisk() const
{
    if (path_.isEmpty() || !print_.exists) {
        return false;
    }
    // A file removed meanwhile has nothing to lose: the save writes it again.
    const Fingerprint now = fingerprintOf(path_);
    return now.exists && !(now == print_);
}

ProjectGuard::Fingerprint ProjectGuard::fingerprintOf(const QString& path)
{
    Fingerprint f;
    QFile file(path);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !file.open(QIODevice::ReadOnly)) {
        return f;
    }
    f.exists = true;
    f.size = file.size();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    f.hash = hash.result();
    return f;
}

void ProjectGuard::rewatch()
{
    if (path_.isEmpty()) {
        return;
    }
    if (QFileInfo(path_).isFile() && !watcher_.files().contains(path_)) {
        watcher_.addPath(path_);
    }
    const QString folder = QFileInfo(path_).absolutePath();
    if (!watcher_.directories().contains(folder)) {
        watcher_.addPath(folder);
    }
}

}  // namespace brv
