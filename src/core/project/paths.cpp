/*
 * Provides path-string helpers and whole-file reading and writing, with one POSIX branch and one
 * Windows branch for the file I/O. The string helpers accept both "\" and "/" as separators and
 * join with the host's one. WriteFileAtomic first removes leftover temporaries of the same target,
 * which isTemporaryOf recognizes. It then creates a temporary with a name from temporaryNameOf,
 * writes and syncs it, and renames it over the target. failureOf and fail turn errors into a
 * WriteFailure and a message. ReadRegularFile refuses folders and non-regular files and enforces
 * maxBytes while reading; ReadFileBytes calls it with no limit.
 */
#include "project/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brv {

namespace fs = std::filesystem;

namespace {

bool isFolderSeparator(char c) { return c == '\\' || c == '/'; }

#if defined(_WIN32)
constexpr char kHostSeparator = '\\';
#else
constexpr char kHostSeparator = '/';
#endif

std::size_t lastFolderSeparator(const std::string& path) {
    // The test decrements after comparing, so an empty path skips the loop, and a path of size 3
    // checks indexes 2, 1 and 0.
    for (std::size_t i = path.size(); i-- > 0;) {
        if (isFolderSeparator(path[i])) return i;
    }
    return std::string::npos;
}

// A temporary file is named after its target, the designer's mark and eight
// random letters: "demo.brv.bv$Xy3kQ0aZ".
constexpr std::string_view kTempMark = ".bv$";
constexpr std::size_t kTempRandom = 8;
constexpr std::string_view kTempLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Length is checked first: for the target "demo.brv" (8 characters) the entry must have 8 + 4 + 8
// = 20 characters. That rules out the target itself and temporaries of longer names such as
// "demo.brv2".
bool isTemporaryOf(std::string_view entry, std::string_view target) {
    if (entry.size() != target.size() + kTempMark.size() + kTempRandom) return false;
    if (entry.substr(0, target.size()) != target || entry.substr(target.size(), kTempMark.size()) != kTempMark)
        return false;
    const std::string_view tail = entry.substr(target.size() + kTempMark.size());
    return std::all_of(tail.begin(), tail.end(),
                       [](char c) { return kTempLetters.find(c) != std::string_view::npos; });
}

std::string temporaryNameOf(const std::string& targetName) {
    // Each thread seeds its own generator once from random_device, so concurrent writers do not
    // share state. 62 letters over 8 positions make name collisions rare; the exclusive open still
    // catches them.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, kTempLetters.size() - 1);
    std::string name = targetName + std::string(kTempMark);
    for (std::size_t i = 0; i < kTempRandom; ++i) name += kTempLetters[letter(random)];
    return name;
}

// Returns false so that callers can report and leave in one statement; a null error pointer only
// drops the message.
bool fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// Maps errno to the WriteFailure groups. EDQUOT is guarded because not every platform defines it.
WriteFailure failureOf(int e) {
    switch (e) {
        case EACCES:
        case EPERM:
        case EROFS: return WriteFailure::Folder;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
        case EFBIG: return WriteFailure::NoSpace;
        default: return WriteFailure::Other;
    }
}

}  // namespace

// Example: in "résumés" the é is 0xC3 0xA9, and only 0xA9 matches 10xxxxxx and is skipped, so the
// run is 7. In "longfilename" the ninth character 'n' makes it true.
bool HasLongPathPart(const std::string& path) {
    // Characters, not bytes: a UTF-8 continuation byte adds nothing.
    std::size_t run = 0;
    for (char c : path) {
        if (c == '\\' || c == '/' || c == ':' || c == '.') {
            run = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) {
            continue;
        } else if (++run > 8) {
            return true;
        }
    }
    return false;
}

std::string FileTitleOf(const std::string& path) {
    const std::size_t i = lastFolderSeparator(path);
    // Unlike FolderOf's caller expectations for a bare name, "b.txt" with no separator gives "",
    // while "a/b.txt" gives "b.txt".
    return i == std::string::npos ? std::string() : path.substr(i + 1);
}

std::string StripExtension(const std::string& name) {
    // Searches the whole string, so "archive.tar.gz" gives "archive.tar".
    const std::size_t i = name.rfind('.');
    return i == std::string::npos ? name : name.substr(0, i);
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code overload keeps a missing path or a folder from throwing; both give false
    // before fopen checks that the file can be read.
    if (!fs::is_regular_file(fs::path(path), ec)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t i = lastFolderSeparator(path);
    // A separator at index 0 gives "": "/x" has folder "", and "a/b/c" has "a/b".
    return i == std::string::npos ? std::string() : path.substr(0, i);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    // A folder already ending in either separator gets none added, so "dir\" + "f" gives "dir\f".
    if (isFolderSeparator(folder.back())) return folder + name;
    return folder + kHostSeparator + name;
}

#if !defined(_WIN32)

namespace {

// A writer holds a lock on its temporary file until the rename; the file of
// a killed run has lost its lock. Only regular files of this user that
// carry the mark of the same target are removed.
void removeLeftovers(const std::string& folder, const std::string& targetName) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        if (!isTemporaryOf(e->d_name, targetName)) continue;
        // O_NOFOLLOW keeps a link carrying the mark from being opened, and O_NONBLOCK keeps a FIFO
        // with that name from blocking the open.
        const int fd = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // The non-blocking exclusive lock succeeds only when no live writer holds its temporary;
        // the unlink happens while this lock is held.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(d), e->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

// Loops over short writes and retries EINTR; a zero return counts as failure so the loop cannot
// spin.
bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Syncing the folder makes the rename durable; errors are ignored because the new file is already
// in place.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error, WriteFailure* why) {
    // Every early return reports Other unless a later step sets a more specific failure.
    if (why) *why = WriteFailure::Other;
    if (path.empty()) return fail(error, "no file name");
    std::error_code ec;
    // Writing through a link replaces the file it points to, not the link.
    std::string target = path;
    if (fs::is_symlink(fs::path(path), ec)) {
        // If resolving fails, target stays the link path, and the rename replaces the link itself.
        const fs::path resolved = fs::weakly_canonical(fs::path(path), ec);
        if (!ec) target = resolved.string();
    }
    const fs::path targetPath(target);
    const std::string name = targetPath.filename().string();
    if (name.empty()) return fail(error, "no file name");
    // A bare name such as "demo.brv" uses "." as its folder.
    const std::string folder = targetPath.parent_path().empty() ? std::string(".") : targetPath.parent_path().string();

    // The new file gets the old one's permissions; a new file those that
    // the umask leaves of 0666.
    struct stat old;
    const bool hasOld = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // The 07777 mask keeps the setuid, setgid and sticky bits along with the permission bits.
    const mode_t mode = hasOld ? (old.st_mode & 07777) : 0666;

    removeLeftovers(folder, name);

    std::string tmp;
    int fd = -1;
    // EEXIST means the random name collided, so another is tried, up to 100 times; any other error
    // ends the attempts at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = (fs::path(folder) / temporaryNameOf(name)).string();
        // The special bits are left out at creation and applied by the fchmod below.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, hasOld ? (mode & 0777) : mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        if (why) *why = failureOf(errno);
        return fail(error, "cannot create a temporary file beside " + target);
    }
    ::flock(fd, LOCK_EX | LOCK_NB);

    // The umask may have taken bits of the old file's mode at creation.
    bool ok = !hasOld || ::fchmod(fd, mode) == 0 || errno == EPERM;
    ok = ok && writeAll(fd, bytes);
    // A file system that cannot sync (EINVAL, ENOTSUP) still gets the file.
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) ok = false;
    if (!ok) {
        // errno still holds the code of whichever call failed last.
        if (why) *why = failureOf(errno);
        ::unlink(tmp.c_str());
        ::close(fd);
        return fail(error, "cannot write " + target);
    }
    // The rename happens while the lock is still held.
    fs::rename(fs::path(tmp), targetPath, ec);
    if (ec) {
        // The rename error comes from the error_code, not errno.
        if (why) *why = failureOf(ec.value());
        ::unlink(tmp.c_str());
        ::close(fd);
        return fail(error, "cannot replace " + target + ": " + ec.message());
    }
    ::close(fd);
    syncFolder(folder);
    if (why) *why = WriteFailure::None;
    return true;
}

ReadStatus ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    if (path.empty()) return ReadStatus::Missing;
    // Non-blocking, so that opening a pipe with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // errno is saved because the stat below may overwrite it.
        const int e = errno;
        struct stat st;
        // The path exists but could not be opened, so its kind decides the status.
        if (::stat(path.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) return ReadStatus::Folder;
            if (!S_ISREG(st.st_mode)) return ReadStatus::NotAFile;
            return ReadStatus::Unreadable;
        }
        // ENOTDIR covers a path whose folder part is a file, which is reported as Missing.
        return (e == ENOENT || e == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
    }
    struct stat st;
    ReadStatus status = ReadStatus::Ok;
    // fstat on the open descriptor checks the file actually being read, not whatever the path
    // names later.
    if (::fstat(fd, &st) != 0) status = ReadStatus::Unreadable;
    else if (S_ISDIR(st.st_mode)) status = ReadStatus::Folder;
    else if (!S_ISREG(st.st_mode)) status = ReadStatus::NotAFile;
    else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) status = ReadStatus::TooLarge;
    if (status != ReadStatus::Ok) {
        ::close(fd);
        return status;
    }
    // The size may change while reading: never read past the limit.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            status = ReadStatus::Unreadable;
            break;
        }
        if (n == 0) break;
        // Checked before appending. With maxBytes 100, 90 bytes held and a 20-byte chunk, the
        // result is TooLarge and nothing more is appended.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            status = ReadStatus::TooLarge;
            break;
        }
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // A partial read never reaches the caller.
    if (status != ReadStatus::Ok) bytes.clear();
    return status;
}

#else  // Windows: a file open by its writer cannot be removed, one of a killed run can.

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error, WriteFailure* why) {
    if (why) *why = WriteFailure::Other;
    if (path.empty()) return fail(error, "no file name");
    std::error_code ec;
    const fs::path targetPath(path);
    const std::string name = targetPath.filename().string();
    if (name.empty()) return fail(error, "no file name");
    const fs::path folder = targetPath.parent_path().empty() ? fs::path(".") : targetPath.parent_path();
    // The error_code forms of the constructor and increment end the loop on an error instead of
    // throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code removeError;
        if (isTemporaryOf(it->path().filename().string(), name) && it->is_regular_file(removeError))
            fs::remove(it->path(), removeError);
    }
    std::string tmp;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 100 && !f; ++attempt) {
        tmp = (folder / temporaryNameOf(name)).string();
        // The "x" flag creates the file exclusively and fails if the name already exists.
        f = std::fopen(tmp.c_str(), "wbx");
        if (!f && errno != EEXIST) break;
    }
    if (!f) {
        if (why) *why = failureOf(errno);
        return fail(error, "cannot create a temporary file beside " + path);
    }
    // An empty payload skips fwrite and still yields an empty file.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fflush moves the stdio buffer to the OS, and _commit forces it to disk.
    ok = ok && std::fflush(f) == 0 && _commit(_fileno(f)) == 0;
    // fclose runs even after a failed write, so the handle is always released before any remove.
    ok = (std::fclose(f) == 0) && ok;
    if (ok) {
        const fs::file_status old = fs::status(targetPath, ec);
        // Only an existing target's permissions are copied; a new file keeps its defaults.
        if (!ec && fs::exists(old)) fs::permissions(fs::path(tmp), old.permissions(), ec);
        fs::rename(fs::path(tmp), targetPath, ec);
        ok = !ec;
    }
    // For write and rename failures, why stays Other.
    if (!ok) {
        std::error_code ignored;
        fs::remove(fs::path(tmp), ignored);
        return fail(error, "cannot write " + path);
    }
    if (why) *why = WriteFailure::None;
    return true;
}

ReadStatus ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    if (path.empty()) return ReadStatus::Missing;
    std::error_code ec;
    const fs::file_status st = fs::status(fs::path(path), ec);
    // A status error is reported as Missing, like an absent path.
    if (ec || !fs::exists(st)) return ReadStatus::Missing;
    if (fs::is_directory(st)) return ReadStatus::Folder;
    if (!fs::is_regular_file(st)) return ReadStatus::NotAFile;
    // The kind is checked before opening, so a device or pipe is never opened.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return ReadStatus::Unreadable;
    ReadStatus status = ReadStatus::Ok;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (bytes.size() + n > maxBytes) {
            status = ReadStatus::TooLarge;
            break;
        }
        bytes.append(buf, n);
    }
    // fread returns 0 both at end of file and on error; ferror tells them apart.
    if (status == ReadStatus::Ok && std::ferror(f)) status = ReadStatus::Unreadable;
    std::fclose(f);
    if (status != ReadStatus::Ok) bytes.clear();
    return status;
}

#endif

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    // The default maxBytes is the largest size_t, so only a read error or a wrong kind fails.
    return ReadRegularFile(path, bytes) == ReadStatus::Ok;
}

}  // namespace brv
