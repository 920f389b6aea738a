#include "storage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zelkor {

namespace {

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

// ---------------------------------------------------------------- disk

// Reads through a window so that the many small reads of index entries and
// records cost one system call per window.
class FileInput : public Input {
public:
    FileInput(std::FILE* f, std::uint64_t size) : f_(f), size_(size) {}
    ~FileInput() override { std::fclose(f_); }
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t pos, void* dst, std::size_t count) override
    {
        if (pos > size_ || count > size_ - pos) return false;
        auto* out = static_cast<std::uint8_t*>(dst);
        while (count > 0) {
            if (pos >= winStart_ && pos < winStart_ + win_.size()) {
                const std::size_t off = static_cast<std::size_t>(pos - winStart_);
                const std::size_t n = std::min(count, win_.size() - off);
                std::memcpy(out, win_.data() + off, n);
                out += n;
                pos += n;
                count -= n;
                continue;
            }
            if (count >= kWindow) {
                // A large piece goes straight to its destination.
                if (!seekRead(pos, out, count)) return false;
                return true;
            }
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, size_ - pos));
            win_.resize(n);
            winStart_ = pos;
            if (!seekRead(pos, win_.data(), n)) {
                win_.clear();
                return false;
            }
        }
        return true;
    }

private:
    static constexpr std::size_t kWindow = 32768;
    bool seekRead(std::uint64_t pos, void* dst, std::size_t count)
    {
        if (std::fseek(f_, static_cast<long>(pos), SEEK_SET) != 0) return false;
        return std::fread(dst, 1, count, f_) == count;
    }
    std::FILE* f_;
    std::uint64_t size_;
    Bytes win_;
    std::uint64_t winStart_ = 0;
};

// Keeps the tail of the output in memory: the index placeholders and the
// list ends that are patched or taken back are nearly always still there.
class FileOutput : public Output {
public:
    FileOutput(std::FILE* f, std::filesystem::path temp, std::filesystem::path target)
        : f_(f), temp_(std::move(temp)), target_(std::move(target))
    {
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
        while (count > 0 && pos < flushed_) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, flushed_ - pos));
            if (std::fseek(f_, static_cast<long>(pos), SEEK_SET) != 0 || std::fwrite(p, 1, n, f_) != n) failed_ = true;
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
        }
    }
    std::uint64_t size() const override { return flushed_ + tail_.size(); }

    bool commit() override
    {
        if (!f_) return false;
        flushTail(0);
        const std::uint64_t logical = flushed_;
        const bool closed = std::fclose(f_) == 0;
        f_ = nullptr;
        std::error_code ec;
        if (!failed_ && closed) {
            if (std::filesystem::file_size(temp_, ec) != logical && !ec)
                std::filesystem::resize_file(temp_, logical, ec);
            if (!ec) std::filesystem::rename(temp_, target_, ec);
            if (!ec) return true;
        }
        std::filesystem::remove(temp_, ec);
        return false;
    }
    void discard() override
    {
        if (!f_) return;
        std::fclose(f_);
        f_ = nullptr;
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 20;
    static constexpr std::size_t kKeep = 1 << 16;

    void flushTail(std::size_t keep)
    {
        if (tail_.size() <= keep) return;
        const std::size_t n = tail_.size() - keep;
        if (std::fseek(f_, static_cast<long>(flushed_), SEEK_SET) != 0 || std::fwrite(tail_.data(), 1, n, f_) != n)
            failed_ = true;
        flushed_ += n;
        tail_.erase(tail_.begin(), tail_.begin() + static_cast<std::ptrdiff_t>(n));
    }

    std::FILE* f_;
    std::filesystem::path temp_;
    std::filesystem::path target_;
    Bytes tail_;
    std::uint64_t flushed_ = 0;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<Input> DiskStorage::openInput(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return nullptr;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    if (std::fseek(f, 0, SEEK_END) != 0) {
        std::fclose(f);
        return nullptr;
    }
    const long end = std::ftell(f);
    if (end < 0) {
        std::fclose(f);
        return nullptr;
    }
    return std::make_unique<FileInput>(f, static_cast<std::uint64_t>(end));
}

std::unique_ptr<Output> DiskStorage::createOutput(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path target(path);
    if (path.empty() || std::filesystem::is_directory(target, ec)) return nullptr;
    // A fresh temporary name beside the target, so that the rename stays on
    // one file system and an old file survives any failure of this run.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path temp = target;
        temp += attempt == 0 ? std::string(".zl$") : ".zl" + std::to_string(attempt);
        std::FILE* f = std::fopen(temp.string().c_str(), "w+bx");
        if (f) return std::make_unique<FileOutput>(f, temp, target);
        if (!std::filesystem::exists(temp, ec)) return nullptr;
    }
    return nullptr;
}

std::optional<std::string> DiskStorage::readText(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string text;
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return std::nullopt;
    return text;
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

std::optional<std::string> MemoryStorage::readText(const std::string& path)
{
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return std::string(it->second.begin(), it->second.end());
}

}  // namespace zelkor
