#pragma once
// File and path helpers shared by every Part. Paths use the host separator;
// "\" is accepted as a separator as well.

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

// Writes bytes to path through a temporary file in the same folder renamed
// over the old file: a failed write leaves the old file untouched.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr);
// Reads a whole file; false when it cannot be opened.
bool ReadFileBytes(const std::string& path, std::string& bytes);

}  // namespace brv
