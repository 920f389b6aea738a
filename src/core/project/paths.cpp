#include "project/paths.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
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
    for (std::size_t i = path.size(); i-- > 0;) {
        if (isFolderSeparator(path[i])) return i;
    }
    return std::string::npos;
}

// A name for the temporary file beside the target that no other writer uses.
std::string temporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    const auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%08x%04x.tmp",
                  static_cast<unsigned>(rd() ^ static_cast<unsigned>(stamp)),
                  counter.fetch_add(1) & 0xFFFFu);
    return path + suffix;
}

bool fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

}  // namespace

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
    return i == std::string::npos ? std::string() : path.substr(i + 1);
}

std::string StripExtension(const std::string& name) {
    const std::size_t i = name.rfind('.');
    return i == std::string::npos ? name : name.substr(0, i);
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(path), ec)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t i = lastFolderSeparator(path);
    return i == std::string::npos ? std::string() : path.substr(0, i);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (isFolderSeparator(folder.back())) return folder + name;
    return folder + kHostSeparator + name;
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error) {
    if (path.empty()) return fail(error, "no file name");
    std::error_code ec;
    // Writing through a link replaces the file it points to, not the link.
    std::string target = path;
    if (fs::is_symlink(fs::path(path), ec)) {
        const fs::path resolved = fs::weakly_canonical(fs::path(path), ec);
        if (!ec) target = resolved.string();
    }

    std::string tmp;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 16 && !f; ++attempt) {
        tmp = temporaryNameFor(target);
        f = std::fopen(tmp.c_str(), "wbx");  // never reuse an existing file
        if (!f && errno != EEXIST) break;
    }
    if (!f) return fail(error, "cannot create a temporary file beside " + target);

    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = ok && std::fflush(f) == 0;
#if defined(_WIN32)
    ok = ok && _commit(_fileno(f)) == 0;
#else
    // A file system that cannot sync (EINVAL, ENOTSUP) still gets the file.
    if (ok && ::fsync(fileno(f)) != 0 && errno != EINVAL && errno != ENOTSUP) ok = false;
#endif
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        fs::remove(fs::path(tmp), ec);
        return fail(error, "cannot write " + target);
    }

    // Keep the permissions of the file being replaced.
    const fs::file_status old = fs::status(fs::path(target), ec);
    if (!ec && fs::exists(old)) fs::permissions(fs::path(tmp), old.permissions(), ec);

    fs::rename(fs::path(tmp), fs::path(target), ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(fs::path(tmp), ignored);
        return fail(error, "cannot replace " + target + ": " + ec.message());
    }
    return true;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    if (path.empty()) return false;
    std::error_code ec;
    if (fs::is_directory(fs::path(path), ec)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) bytes.clear();
    return ok;
}

}  // namespace brv
