/*
 * Replaces a file's contents so readers see either the old bytes or the new ones. The bytes go
 * into a sibling temporary file with a random name, which is then renamed over the target, and the
 * folder is synced. Before writing, writeFileAtomically removes temporaries for the same target
 * whose writers are gone. On POSIX, a live writer is recognised by the flock it holds. On Windows,
 * a live writer's open file resists deletion. Retries happen only when a random name is already
 * taken.
 */
#include "atomic_write.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#if !defined(_WIN32)
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace morva {

namespace {

// A temporary file is named after its target, a mark of the assembler and
// six random letters.
constexpr std::string_view kMark = ".mv$";
// With 62 letters and 6 places there are 62^6, about 56.8 billion, possible names.
constexpr std::size_t kRandom = 6;
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The length is checked first so both substr calls stay in range. For target "a.bgl" (5 chars),
// only 15-char entries (5 + 4 + 6) can match.
bool isTemporaryOf(std::string_view entry, std::string_view target) {
    if (entry.size() != target.size() + kMark.size() + kRandom) return false;
    if (entry.substr(0, target.size()) != target || entry.substr(target.size(), kMark.size()) != kMark) return false;
    const std::string_view tail = entry.substr(target.size() + kMark.size());
    return std::all_of(tail.begin(), tail.end(), [](char c) { return kLetters.find(c) != std::string_view::npos; });
}

// The generator is static, so it is seeded from random_device only once and then shared by every
// call.
std::string freshName(const std::string& target) {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
    std::string name = target + std::string(kMark);
    for (std::size_t i = 0; i < kRandom; ++i) name += kLetters[letter(random)];
    return name;
}

#if !defined(_WIN32)

// A writer holds a lock on its temporary file for as long as it runs; the
// file of a killed run has lost it. Only regular files of our own are
// removed.
void removeLeftovers(const fs::path& dir, const std::string& target) {
    // If the folder cannot be listed, nothing is removed and the write still proceeds.
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        if (!isTemporaryOf(e->d_name, target)) continue;
        // O_NOFOLLOW refuses a link that carries a matching name. O_NONBLOCK keeps a FIFO from
        // blocking the open.
        const int fd = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // A non-blocking exclusive lock succeeds only when no running writer still holds its lock.
        // unlinkat goes through the same directory descriptor, so the entry just checked is the
        // one removed.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(d), e->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

// Loops over short writes and retries when a signal interrupts a write. A zero-byte write counts
// as failure so the loop cannot spin forever.
bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// taken is true only when the temporary name already existed (EEXIST). The caller then retries
// with another name; any other failure is final.
bool writeTemporary(const fs::path& temp, const fs::path& target, const void* data, std::size_t size, bool& taken) {
    taken = false;
    struct stat targetStat;
    // stat follows links, so a linked target passes on the permissions of the file it points to.
    // Only a regular-file target has its mode copied.
    const bool hasTarget = ::stat(target.c_str(), &targetStat) == 0 && S_ISREG(targetStat.st_mode);
    // O_EXCL with O_NOFOLLOW never opens an existing file or a link at the temporary name. A new
    // file gets 0666 reduced by the umask.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        taken = errno == EEXIST;
        return false;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    // Masking with 0777 copies only the permission bits, leaving out setuid, setgid and sticky.
    bool ok = !hasTarget || ::fchmod(fd, targetStat.st_mode & 0777) == 0;
    ok = ok && writeAll(fd, data, size);
    // The rename happens while the lock is still held.
    std::error_code ec;
    if (ok) fs::rename(temp, target, ec);
    ok = ok && !ec;
    // On failure the temporary is unlinked before close, while its lock is still held.
    if (!ok) ::unlink(temp.c_str());
    ::close(fd);
    return ok;
}

// fsync on the folder makes the rename's directory entry durable. If the folder cannot be opened,
// the sync is skipped.
void syncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

#else

// A file still open by its writer cannot be removed here; one of a killed
// run can.
void removeLeftovers(const fs::path& dir, const std::string& target) {
    std::error_code ec;
    // A listing error ends the scan; errors from checking or removing a single entry are ignored.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code removeError;
        if (isTemporaryOf(it->path().filename().string(), target) && it->is_regular_file(removeError))
            fs::remove(it->path(), removeError);
    }
}

bool writeTemporary(const fs::path& temp, const fs::path& target, const void* data, std::size_t size, bool& taken) {
    std::error_code ec;
    taken = fs::exists(temp, ec);
    if (taken) return false;
    // "wbx" opens for exclusive creation, so an existing file is never reused.
    std::FILE* f = std::fopen(temp.string().c_str(), "wbx");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose flushes buffered data, so its result counts as well as fwrite's.
    ok = std::fclose(f) == 0 && ok;
    if (ok) fs::rename(temp, target, ec);
    ok = ok && !ec;
    if (!ok) fs::remove(temp, ec);
    return ok;
}

// Nothing to sync on Windows.
void syncFolder(const fs::path&) {}

#endif

}  // namespace

bool writeFileAtomically(const std::string& target, const void* data, std::size_t size) {
    const fs::path path(target);
    const std::string name = path.filename().string();
    // A path ending in a separator has no file name and fails at once.
    if (name.empty()) return false;
    const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    removeLeftovers(dir, name);
    // At most 100 fresh names are tried. Any failure other than a taken name returns false
    // immediately.
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool taken = false;
        if (writeTemporary(dir / freshName(name), path, data, size, taken)) {
            syncFolder(dir);
            return true;
        }
        if (!taken) return false;
    }
    return false;
}

}  // namespace morva
