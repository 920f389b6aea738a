#include "storage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#if defined(_WIN32)
#define ZELKOR_POSIX 0
#else
#define ZELKOR_POSIX 1
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zelkor {

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- memory

class MemoryInput : public Input {
public:
    explicit MemoryInput(Bytes bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t pos, void* dst, std::size_t count) override
    {
        if (pos > bytes_.size() || count > bytes_.size() - pos) return false;
        if (count) std::memcpy(dst, bytes_.data() + pos, count);
        return true;
    }
    const std::uint8_t* view(std::uint64_t pos, std::size_t count) override
    {
        if (pos > bytes_.size() || count > bytes_.size() - pos) return nullptr;
        return bytes_.data() + pos;
    }
    std::size_t shown(std::uint64_t pos) const override
    {
        return pos < bytes_.size() ? static_cast<std::size_t>(bytes_.size() - pos) : 0;
    }

private:
    Bytes bytes_;
};

class MemoryOutput : public Output {
public:
    MemoryOutput(MemoryStorage& storage, std::string path) : storage_(storage), path_(std::move(path)) {}
    void write(const void* src, std::size_t count) override
    {
        const auto* p = static_cast<const std::uint8_t*>(src);
        bytes_.insert(bytes_.end(), p, p + count);
    }
    void patch(std::uint64_t pos, const void* src, std::size_t count) override
    {
        if (pos > bytes_.size() || count > bytes_.size() - pos) return;
        std::memcpy(bytes_.data() + pos, src, count);
    }
    void dropLast() override
    {
        if (!bytes_.empty()) bytes_.pop_back();
    }
    std::uint64_t size() const override { return bytes_.size(); }
    bool commit() override
    {
        storage_.files[path_] = std::move(bytes_);
        bytes_.clear();
        return true;
    }
    void discard() override { bytes_.clear(); }

private:
    MemoryStorage& storage_;
    std::string path_;
    Bytes bytes_;
};

class MemoryStream : public Stream {
public:
    explicit MemoryStream(const Bytes& bytes) : bytes_(bytes) {}
    std::size_t read(char* dst, std::size_t count) override
    {
        const std::size_t n = std::min(count, bytes_.size() - pos_);
        if (n) std::memcpy(dst, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    bool failed() const override { return false; }

private:
    Bytes bytes_;
    std::size_t pos_ = 0;
};

// ---------------------------------------------------------------- files
//
// The few operations the linker needs of a file, on POSIX systems through
// the system calls (positioned reads and writes, exclusive creation, locks,
// folder sync), elsewhere through the C library.

#if ZELKOR_POSIX

class File {
public:
    File() = default;
    explicit File(int fd) : fd_(fd) {}
    File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    File& operator=(File&& other) noexcept
    {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~File() { close(); }

    static File openRead(const std::string& path)
    {
        int fd;
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        struct stat st;
        if (fd >= 0 && (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
            ::close(fd);
            fd = -1;
        }
        return File(fd);
    }

    bool good() const { return fd_ >= 0; }
    std::uint64_t size() const
    {
        struct stat st;
        return ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    }
    bool readAt(std::uint64_t pos, void* dst, std::size_t count)
    {
        auto* p = static_cast<char*>(dst);
        while (count > 0) {
            const ssize_t n = ::pread(fd_, p, count, static_cast<off_t>(pos));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n;
            pos += static_cast<std::uint64_t>(n);
            count -= static_cast<std::size_t>(n);
        }
        return true;
    }
    bool writeAt(std::uint64_t pos, const void* src, std::size_t count)
    {
        const auto* p = static_cast<const char*>(src);
        while (count > 0) {
            const ssize_t n = ::pwrite(fd_, p, count, static_cast<off_t>(pos));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n;
            pos += static_cast<std::uint64_t>(n);
            count -= static_cast<std::size_t>(n);
        }
        return true;
    }
    bool truncate(std::uint64_t size) { return ::ftruncate(fd_, static_cast<off_t>(size)) == 0; }
    // Lets the disk start on bytes just written while the merge goes on,
    // so that the sync at the end has little left to wait for. Only a
    // hint: the sync in commit() is what makes the bytes durable.
    void startWriteback(std::uint64_t pos, std::size_t count)
    {
#if defined(__linux__)
        ::sync_file_range(fd_, static_cast<off_t>(pos), static_cast<off_t>(count), SYNC_FILE_RANGE_WRITE);
#else
        (void)pos;
        (void)count;
#endif
    }
    // Puts the written bytes on the disk before the file takes its name.
    bool sync()
    {
        int rc;
        do {
            rc = ::fsync(fd_);
        } while (rc != 0 && errno == EINTR);
        return rc == 0;
    }
    bool close()
    {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_ = -1;
};

// A temporary file of a killed run still carries the name but no longer
// its owner's lock: it is removed. A file that cannot be opened, is not a
// regular file or belongs to someone else is left alone.
void removeLeftover(int dirFd, const char* name)
{
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(dirFd, name, 0);
    ::close(fd);
}

template <typename Match>
void removeLeftovers(const fs::path& dir, const Match& isTemporary)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d))
        if (isTemporary(std::string_view(e->d_name))) removeLeftover(::dirfd(d), e->d_name);
    ::closedir(d);
}

// Creates `path` exclusively (never through a link, never over a file),
// locked for as long as it stays open, with the target's permissions when
// the target exists and the usual ones for a new file otherwise.
File createExclusive(const fs::path& path, const fs::path& target, bool& exists)
{
    exists = false;
    struct stat targetStat;
    const bool hasTarget = ::stat(target.c_str(), &targetStat) == 0 && S_ISREG(targetStat.st_mode);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        exists = errno == EEXIST;
        return File();
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (hasTarget) ::fchmod(fd, targetStat.st_mode & 0777);
    return File(fd);
}

// Makes a rename in `dir` last through a crash of the system.
void syncFolder(const fs::path& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

#else  // not POSIX: the C library

class File {
public:
    File() = default;
    explicit File(std::FILE* f) : f_(f) {}
    File(File&& other) noexcept : f_(std::exchange(other.f_, nullptr)) {}
    File& operator=(File&& other) noexcept
    {
        if (this != &other) {
            close();
            f_ = std::exchange(other.f_, nullptr);
        }
        return *this;
    }
    ~File() { close(); }

    static File openRead(const std::string& path)
    {
        std::error_code ec;
        if (fs::is_directory(path, ec)) return File();
        return File(std::fopen(path.c_str(), "rb"));
    }

    bool good() const { return f_ != nullptr; }
    std::uint64_t size() const
    {
        if (_fseeki64(f_, 0, SEEK_END) != 0) return 0;
        const auto end = _ftelli64(f_);
        return end < 0 ? 0 : static_cast<std::uint64_t>(end);
    }
    bool readAt(std::uint64_t pos, void* dst, std::size_t count)
    {
        return _fseeki64(f_, static_cast<long long>(pos), SEEK_SET) == 0 && std::fread(dst, 1, count, f_) == count;
    }
    bool writeAt(std::uint64_t pos, const void* src, std::size_t count)
    {
        return _fseeki64(f_, static_cast<long long>(pos), SEEK_SET) == 0 && std::fwrite(src, 1, count, f_) == count;
    }
    bool truncate(std::uint64_t) { return true; }  // see FileOutput::commit
    void startWriteback(std::uint64_t, std::size_t) {}
    bool sync() { return std::fflush(f_) == 0; }
    bool close()
    {
        if (!f_) return true;
        const bool ok = std::fclose(f_) == 0;
        f_ = nullptr;
        return ok;
    }

private:
    std::FILE* f_ = nullptr;
};

// A file still open by its writer cannot be removed here; one of a killed
// run can.
template <typename Match>
void removeLeftovers(const fs::path& dir, const Match& isTemporary)
{
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code removeError;
        if (isTemporary(std::string_view(name)) && it->is_regular_file(removeError)) fs::remove(it->path(), removeError);
    }
}

File createExclusive(const fs::path& path, const fs::path&, bool& exists)
{
    std::error_code ec;
    exists = fs::exists(path, ec);
    if (exists) return File();
    return File(std::fopen(path.string().c_str(), "w+bx"));
}

void syncFolder(const fs::path&) {}

#endif

// ---------------------------------------------------------------- disk

// Reads through two windows so that the many small reads of index entries
// and records cost one system call per window. The merge goes back and
// forth between an index (or the frequency table) and the data it points
// to: each gets a window of its own, the one used longest ago is refilled.
class FileInput : public Input {
public:
    explicit FileInput(File file) : file_(std::move(file)), size_(file_.size()) {}
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t pos, void* dst, std::size_t count) override
    {
        if (pos > size_ || count > size_ - pos) return false;
        auto* out = static_cast<std::uint8_t*>(dst);
        while (count > 0) {
            if (Window* w = holding(pos)) {
                const std::size_t off = static_cast<std::size_t>(pos - w->start);
                const std::size_t n = std::min(count, w->size - off);
                std::memcpy(out, w->bytes.get() + off, n);
                out += n;
                pos += n;
                count -= n;
                continue;
            }
            // A large piece goes straight to its destination.
            if (count >= kWindow) return file_.readAt(pos, out, count);
            if (!fill(pos, count)) return false;
        }
        return true;
    }
    const std::uint8_t* view(std::uint64_t pos, std::size_t count) override
    {
        if (pos > size_ || count > size_ - pos || count > kWindow) return nullptr;
        Window* w = holding(pos);
        if (!w || pos + count > w->start + w->size) {
            w = fill(pos, count);
            if (!w) return nullptr;
        }
        return w->bytes.get() + (pos - w->start);
    }
    // What the window used last shows from `pos`: view() looks there first.
    std::size_t shown(std::uint64_t pos) const override
    {
        const Window& w = windows_[last_];
        return pos >= w.start && pos - w.start < w.size ? w.size - static_cast<std::size_t>(pos - w.start) : 0;
    }

private:
    // Two windows of 32 kB hold as much as one of 64 kB did: each new page
    // of a window costs a page fault, for each of up to 200 inputs.
    static constexpr std::size_t kWindow = 32 * 1024;
    static constexpr std::uint64_t kBlock = 4096;

    struct Window {
        std::unique_ptr<std::uint8_t[]> bytes;  // filled as read, never cleared first
        std::uint64_t start = 0;
        std::size_t size = 0;
        std::uint64_t used = 0;
    };

    // The window used last is looked at first.
    Window* holding(std::uint64_t pos)
    {
        for (const std::size_t i : {last_, 1 - last_}) {
            Window& w = windows_[i];
            if (pos >= w.start && pos - w.start < w.size) {
                w.used = ++clock_;
                last_ = i;
                return &w;
            }
        }
        return nullptr;
    }

    // Refills the window used longest ago so that it holds [pos, pos+count):
    // from the start of the block holding `pos` when that still takes in
    // the whole piece (a list is often read again from a little before
    // where the last read began), else from `pos`.
    Window* fill(std::uint64_t pos, std::size_t count)
    {
        last_ = windows_[0].used <= windows_[1].used ? 0 : 1;
        Window& w = windows_[last_];
        if (!w.bytes) w.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(kWindow);
        std::uint64_t start = pos - pos % kBlock;
        if (pos + count > start + kWindow) start = pos;
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, size_ - start));
        w.start = start;
        w.size = 0;
        if (!file_.readAt(start, w.bytes.get(), n)) return nullptr;
        w.size = n;
        w.used = ++clock_;
        return &w;
    }

    File file_;
    std::uint64_t size_;
    Window windows_[2];
    std::size_t last_ = 0;
    std::uint64_t clock_ = 0;
};

class FileStream : public Stream {
public:
    explicit FileStream(std::FILE* f) : f_(f) {}
    ~FileStream() override { std::fclose(f_); }
    std::size_t read(char* dst, std::size_t count) override
    {
        const std::size_t n = std::fread(dst, 1, count, f_);
        if (n == 0 && std::ferror(f_)) failed_ = true;
        return n;
    }
    bool failed() const override { return failed_; }

private:
    std::FILE* f_;
    bool failed_ = false;
};

// The name of a temporary output: the target's name, a mark of the linker
// and six random letters, beside the target so that the rename stays on one
// file system and an old file survives any failure of this run.
constexpr std::string_view kTempMark = ".zl$";
constexpr std::size_t kTempRandom = 6;
constexpr std::string_view kTempLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool isTemporaryOf(std::string_view name, std::string_view target)
{
    if (name.size() != target.size() + kTempMark.size() + kTempRandom) return false;
    if (name.substr(0, target.size()) != target || name.substr(target.size(), kTempMark.size()) != kTempMark)
        return false;
    const std::string_view tail = name.substr(target.size() + kTempMark.size());
    return std::all_of(tail.begin(), tail.end(), [](char c) { return kTempLetters.find(c) != std::string_view::npos; });
}

// Keeps the tail of the output in memory: the index placeholders and the
// list ends that are patched or taken back are nearly always still there.
class FileOutput : public Output {
public:
    FileOutput(File file, fs::path temp, fs::path target)
        : file_(std::move(file)), temp_(std::move(temp)), target_(std::move(target))
    {
        tail_.reserve(kFlushAt + kKeep);
    }
    ~FileOutput() override { discard(); }

    void write(const void* src, std::size_t count) override
    {
        const auto* p = static_cast<const std::uint8_t*>(src);
        tail_.insert(tail_.end(), p, p + count);
        if (tail_.size() >= kFlushAt) flushTail(kKeep);
    }
    void patch(std::uint64_t pos, const void* src, std::size_t count) override
    {
        const auto* p = static_cast<const std::uint8_t*>(src);
        if (pos + count > size()) return;
        if (pos < flushed_) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, flushed_ - pos));
            if (!file_.writeAt(pos, p, n)) failed_ = true;
            pos += n;
            p += n;
            count -= n;
        }
        if (count > 0) std::memcpy(tail_.data() + (pos - flushed_), p, count);
    }
    void dropLast() override
    {
        if (!tail_.empty()) {
            tail_.pop_back();
        } else if (flushed_ > 0) {
            // The byte already went to the file: the next write lands on it,
            // and commit() cuts the file to its logical size.
            --flushed_;
            cut_ = true;
        }
    }
    std::uint64_t size() const override { return flushed_ + tail_.size(); }

    bool commit() override
    {
        if (!file_.good() || done_) return false;
        flushTail(0);
        if (cut_ && !file_.truncate(flushed_)) failed_ = true;
        if (!failed_ && !file_.sync()) failed_ = true;
        const bool closed = file_.close();
        done_ = true;
        std::error_code ec;
        if (!failed_ && closed) {
#if !ZELKOR_POSIX
            if (cut_ && fs::file_size(temp_, ec) != flushed_ && !ec) fs::resize_file(temp_, flushed_, ec);
#endif
            if (!ec) fs::rename(temp_, target_, ec);
            if (!ec) {
                syncFolder(target_.parent_path().empty() ? fs::path(".") : target_.parent_path());
                return true;
            }
        }
        fs::remove(temp_, ec);
        return false;
    }
    void discard() override
    {
        if (done_) return;
        done_ = true;
        file_.close();
        std::error_code ec;
        fs::remove(temp_, ec);
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 20;
    static constexpr std::size_t kKeep = 1 << 16;

    void flushTail(std::size_t keep)
    {
        if (tail_.size() <= keep) return;
        const std::size_t n = tail_.size() - keep;
        if (!file_.writeAt(flushed_, tail_.data(), n)) failed_ = true;
        file_.startWriteback(flushed_, n);
        flushed_ += n;
        tail_.erase(tail_.begin(), tail_.begin() + static_cast<std::ptrdiff_t>(n));
    }

    File file_;
    fs::path temp_;
    fs::path target_;
    Bytes tail_;
    std::uint64_t flushed_ = 0;
    bool cut_ = false;
    bool failed_ = false;
    bool done_ = false;
};

}  // namespace

std::unique_ptr<Input> DiskStorage::openInput(const std::string& path)
{
    File f = File::openRead(path);
    if (!f.good()) return nullptr;
    return std::make_unique<FileInput>(std::move(f));
}

std::unique_ptr<Output> DiskStorage::createOutput(const std::string& path)
{
    std::error_code ec;
    const fs::path target(path);
    if (path.empty() || fs::is_directory(target, ec)) return nullptr;
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string name = target.filename().string();

    // What killed runs left behind for this target goes first.
    removeLeftovers(dir, [&name](std::string_view entry) { return isTemporaryOf(entry, name); });

    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> letter(0, kTempLetters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tempName = name + std::string(kTempMark);
        for (std::size_t i = 0; i < kTempRandom; ++i) tempName += kTempLetters[letter(random)];
        fs::path temp = dir / tempName;
        bool exists = false;
        File f = createExclusive(temp, target, exists);
        if (f.good()) return std::make_unique<FileOutput>(std::move(f), std::move(temp), target);
        if (!exists) return nullptr;
    }
    return nullptr;
}

std::unique_ptr<Stream> DiskStorage::openStream(const std::string& path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) return nullptr;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    return std::make_unique<FileStream>(f);
}

bool DiskStorage::sameFile(const std::string& a, const std::string& b)
{
#if ZELKOR_POSIX
    // The usual case answered by two status calls: two existing files are
    // one when they share device and inode; an existing file and a name
    // that leads to nothing are never one. Any other pair (a name that
    // leads to nothing, or one that cannot be looked at) takes the long way.
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) == 0) {
        if (::stat(b.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
        if (errno == ENOENT) return false;
    }
#endif
    std::error_code ea, eb;
    // Two names of one existing file (links, "./" and the like).
    if (fs::exists(a, ea) && fs::exists(b, eb)) {
        std::error_code ec;
        if (fs::equivalent(a, b, ec)) return true;
    }
    // A file yet to be created: the same path once resolved.
    std::error_code ec;
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
    if (ec) return false;
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && pa == pb;
}

std::unique_ptr<Input> MemoryStorage::openInput(const std::string& path)
{
    auto it = files.find(path);
    if (it == files.end()) return nullptr;
    return std::make_unique<MemoryInput>(it->second);
}

std::unique_ptr<Output> MemoryStorage::createOutput(const std::string& path)
{
    if (path.empty()) return nullptr;
    return std::make_unique<MemoryOutput>(*this, path);
}

std::unique_ptr<Stream> MemoryStorage::openStream(const std::string& path)
{
    auto it = files.find(path);
    if (it == files.end()) return nullptr;
    return std::make_unique<MemoryStream>(it->second);
}

}  // namespace zelkor
