#pragma once
// File and path helpers shared by every Part. Paths use the host separator;
// "\" is accepted as a separator as well.

#include <cstddef>
#include <string>

namespace brv {

// True when a part between the separators "\", "/", ":" and "." is longer
// than 8 characters (the last part included). Characters are counted, not
// bytes, so an accented letter counts once.
bool HasLongPathPart(const std::string& path);
// The text after the last separator (empty when there is none).
std::string FileTitleOf(const std::string& path);
// The text before the last "." (the whole name when there is none).
std::string StripExtension(const std::string& name);
// True when the file can be opened for reading.
bool FileExists(const std::string& path);
// The folder part of a path: the text before its last separator ("" when none).
std::string FolderOf(const std::string& path);
// Joins folder and name with the host separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// Writes bytes to path through a temporary file beside it, renamed over the
// old file: a failed write leaves the old file untouched. The temporary file
// is created exclusively under a fresh name, never through a link, with the
// old file's permissions (0666 less the umask for a new file) from the
// start; the folder is synced after the rename. Temporary files that a
// killed run left beside the same target are removed. A path that is a link
// replaces the file the link points to and keeps the link.
// Why a write failed, as far as the system says: the folder cannot be
// written into (no right, read-only), the disk or the user's quota is full,
// or anything else.
enum class WriteFailure { None, Folder, NoSpace, Other };
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr,
                     WriteFailure* why = nullptr);

// How reading a whole file ended.
enum class ReadStatus {
    Ok,
    Missing,     // no such file (or a folder of the path is missing)
    Folder,      // the path names a folder
    NotAFile,    // a device, a pipe, a socket: never read
    TooLarge,    // longer than the caller's limit
    Unreadable,  // it exists but cannot be opened or read (permissions, I/O error)
};
// Reads a whole regular file of at most maxBytes bytes. Opening never
// blocks (a pipe or a device is refused before anything is read). On any
// status but Ok, bytes is empty.
ReadStatus ReadRegularFile(const std::string& path, std::string& bytes,
                           std::size_t maxBytes = static_cast<std::size_t>(-1));
// ReadRegularFile without a limit; false on any status but Ok.
bool ReadFileBytes(const std::string& path, std::string& bytes);

}  // namespace brv
