/*
 * Keeps a recovery copy of the modified project in a per-user folder while the designer works, so
 * unsaved changes survive a crash. Document changes restart an idle timer and start a
 * maximum-delay timer once; whichever fires first calls due, which writes a copy only while the
 * document is modified and has a path. writeNow copies the scenery on the GUI thread and hands
 * serialization and the atomic file write to a one-thread pool. Each copy is guarded by a
 * QLockFile beside it, so leftOver reports only copies whose owner is gone, and saving or dropping
 * changes calls discard to remove the copy.
 */
#include "shell/recovery.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QTime>
#include <algorithm>

#include "project/paths.h"
#include "project/project.h"
#include "project/recovery_file.h"
#include "settings/work_folder.h"
#include "document/project_document.h"

namespace brv {

RecoveryKeeper::RecoveryKeeper(ProjectDocument& document, QObject* parent)
    : QObject(parent), document_(document), folder_(defaultFolder())
{
    // Single-shot timers: each change restarts idle_, while max_ is started only when not already
    // running, so steady editing still gets a copy at most kMaxMs after the first change.
    idle_.setSingleShot(true);
    max_.setSingleShot(true);
    idle_.setInterval(kIdleMs);
    max_.setInterval(kMaxMs);
    // One writer: the copies are written in the order they were taken.
    pool_.setMaxThreadCount(1);
    connect(&idle_, &QTimer::timeout, this, &RecoveryKeeper::due);
    connect(&max_, &QTimer::timeout, this, &RecoveryKeeper::due);
    // changed schedules a copy; modifiedChanged also catches saves and reverts, which remove the
    // copy.
    connect(&document_, &ProjectDocument::changed, this, &RecoveryKeeper::onChanged);
    connect(&document_, &ProjectDocument::modifiedChanged, this, &RecoveryKeeper::onModifiedChanged);
}

// Waits for a copy being written so the pool does not outlive the document and scenery it reads.
RecoveryKeeper::~RecoveryKeeper()
{
    // A copy left when the window goes without its close handling (the
    // program is ended by the system) is kept for the next start.
    pool_.waitForDone();
}

// An empty home folder gives an empty recovery folder, and then writeNow and leftOver do nothing.
QString RecoveryKeeper::defaultFolder()
{
    const QString home = QString::fromStdString(HomeFolder());
    if (home.isEmpty()) {
        return {};
    }
    return QDir(home).filePath(QString::fromLatin1(kUserFolderName) + QStringLiteral("/recovery"));
}

void RecoveryKeeper::setIntervals(int idleMs, int maxMs)
{
    idle_.setInterval(idleMs);
    max_.setInterval(maxMs);
}

void RecoveryKeeper::setEnabled(bool on)
{
    enabled_ = on;
    if (!on) {
        idle_.stop();
        max_.stop();
    }
}

// The copy's name is the first 16 hex characters of the SHA-1 of the project's absolute, cleaned
// path plus kSuffix, so one project always maps to one file. A relative path is joined to
// projectFolder by file name only.
QString RecoveryKeeper::fileFor(const QString& projectPath, const QString& projectFolder) const
{
    QString absolute = projectPath;
    if (QFileInfo(projectPath).isRelative() && !projectFolder.isEmpty()) {
        absolute = QDir(projectFolder).filePath(QFileInfo(projectPath).fileName());
    }
    absolute = QDir::cleanPath(QFileInfo(absolute).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(folder_).filePath(QString::fromLatin1(hash) + QString::fromLatin1(kSuffix));
}

void RecoveryKeeper::onChanged()
{
    // No copy for an unmodified or never-saved document, since there is no path to name it by.
    if (!enabled_ || !document_.isModified() || document_.path().isEmpty()) {
        return;
    }
    idle_.start();
    if (!max_.isActive()) {
        max_.start();
    }
}

void RecoveryKeeper::onModifiedChanged(bool modified)
{
    if (modified) {
        onChanged();
    } else {
        // Saved, or the changes were dropped: the copy has nothing to keep.
        discard();
    }
}

// Stops both timers whichever fired, so the next change starts a fresh cycle; the state is checked
// again because it may have changed since the timers started.
void RecoveryKeeper::due()
{
    idle_.stop();
    max_.stop();
    if (enabled_ && document_.isModified() && !document_.path().isEmpty()) {
        writeNow();
    }
}

void RecoveryKeeper::writeNow()
{
    if (folder_.isEmpty()) {
        return;
    }
    QElapsedTimer clock;
    clock.start();
    QString file = fileFor(document_.path(), document_.folder());
    // A new file name means a new copy: the old one is removed first and a lock is taken on the
    // new name.
    if (file != current_) {
        // The project is another (or its path changed): the old copy goes.
        discard();
        QDir().mkpath(folder_);
        // The folder is restricted to the owner because copies hold the whole project.
        QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        lock_ = lockFor(file);
        if (!lock_) {
            // Another live designer keeps a copy of the same project (it was
            // opened twice): this one keeps its own beside it.
            file.insert(file.size() - static_cast<qsizetype>(qstrlen(kSuffix)),
                        QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()));
            lock_ = lockFor(file);
            if (!lock_) {
                return;
            }
        }
        current_ = file;
    }
    // The GUI thread's share: a copy of the model and the names.
    auto copy = std::make_shared<Scenery>(document_.scenery());
    const QLocale locale;
    const std::string stamp = (locale.toString(QDate::currentDate(), QLocale::ShortFormat) + QStringLiteral(" - ") +
                               locale.toString(QTime::currentTime(), QLocale::ShortFormat))
                                  .toStdString();
    RecoveryCopy header;
    header.projectPath = document_.path().toStdString();
    header.projectFolder = document_.folder().toStdString();
    header.savedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    const std::string title = document_.title().toStdString();
    const std::string target = file.toStdString();
    // The header and names are captured by value; the worker builds the project text, drops the
    // scenery copy, then writes the file in one atomic step, counting and signalling only
    // successful writes.
    pool_.start([this, copy, header, stamp, title, target, file]() mutable {
        header.projectBytes = projectFileText(*copy, title, stamp);
        copy.reset();
        std::string error;
        if (WriteFileAtomic(target, recoveryFileText(header), &error)) {
            done_.fetch_add(1);
            emit written(file);
        }
    });
    // Measures only the GUI thread's part, in microseconds; the write itself runs in the pool.
    lastGuiUs_ = clock.nsecsElapsed() / 1000;
}

void RecoveryKeeper::waitForWrites()
{
    pool_.waitForDone();
}

// Pending writes are waited for before removing, so a queued write cannot recreate the file
// afterwards.
void RecoveryKeeper::discard()
{
    idle_.stop();
    max_.stop();
    pool_.waitForDone();
    if (!current_.isEmpty()) {
        remove(current_, std::move(lock_));
        current_.clear();
    }
    lock_.reset();
}

// Takes over a copy found by leftOver, with its lock, as this designer's current copy.
void RecoveryKeeper::adopt(const QString& file, std::unique_ptr<QLockFile> lock)
{
    discard();
    current_ = file;
    lock_ = std::move(lock);
}

std::unique_ptr<QLockFile> RecoveryKeeper::lockFor(const QString& file)
{
    // The lock file sits beside the copy as "<copy>.lock".
    auto lock = std::make_unique<QLockFile>(file + QStringLiteral(".lock"));
    // Held as long as the designer lives, however long: only a dead holder
    // makes a lock stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        return lock;
    }
    qint64 pid = 0;
    QString host, app;
    // Only a held but unreadable lock is taken over; a lock with readable owner information, or
    // any other error, gives nullptr.
    if (lock->error() == QLockFile::LockFailedError && !lock->getLockInfo(&pid, &host, &app)) {
        // A lock file nobody can read belongs to no one.
        lock->removeStaleLockFile();
        if (lock->tryLock(0)) {
            return lock;
        }
    }
    return nullptr;
}

std::vector<RecoveryKeeper::Found> RecoveryKeeper::leftOver() const
{
    std::vector<Found> out;
    if (folder_.isEmpty()) {
        return out;
    }
    const QDir dir(folder_);
    // Sorted by modification time, newest first.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*") + QString::fromLatin1(kSuffix)}, QDir::Files, QDir::Time);
    for (const QFileInfo& info : files) {
        const QString file = info.absoluteFilePath();
        if (file == current_) {
            continue;
        }
        // Each returned copy comes with its lock held, so no other designer can take it while the
        // caller decides.
        auto lock = lockFor(file);
        if (!lock || !QFileInfo::exists(file)) {
            continue;  // a live designer's copy, or removed meanwhile
        }
        out.push_back(Found{file, info.lastModified(), std::move(lock)});
    }
    return out;
}

void RecoveryKeeper::remove(const QString& file, std::unique_ptr<QLockFile> lock)
{
    QFile::remove(file);
    if (lock) {
        lock->unlock();
    }
}

// Renames the copy to "<copy>.bad", removing an older ".bad" first since the rename would fail
// onto an existing file; if the rename still fails the copy is deleted, and the ".bad" path is
// returned either way.
QString RecoveryKeeper::keepAside(const QString& file, std::unique_ptr<QLockFile> lock)
{
    const QString bad = file + QStringLiteral(".bad");
    QFile::remove(bad);
    if (!QFile::rename(file, bad)) {
        QFile::remove(file);
    }
    if (lock) {
        lock->unlock();
    }
    return bad;
}

}  // namespace brv
