#pragma once
// The recovery copy of a project with unsaved changes: the project file's
// bytes as they would be saved, with the path the project belongs to and
// the time the copy was made. A checksum tells a whole copy from a damaged
// one (a disk that failed, a file cut short by hand).
//
//   BRENVIK RECOVERY 1\n
//   path <n>\n<n bytes>\n
//   folder <n>\n<n bytes>\n
//   time <n>\n<n bytes>\n
//   project <n> <crc32 in 8 hex digits>\n<n bytes>\n

#include <cstdint>
#include <string>

namespace brv {

struct RecoveryCopy {
    std::string projectPath;    // UTF-8, as the document holds it
    std::string projectFolder;  // UTF-8; the folder of an untitled project
    std::string savedAt;        // ISO 8601 in UTC ("2026-12-13T17:05:00Z")
    std::string projectBytes;   // the project file text
};

// A recovery copy is never larger than a project plus its header.
inline constexpr std::size_t kMaxRecoveryBytes = (64u << 20) + 64 * 1024;

std::string recoveryFileText(const RecoveryCopy& copy);

enum class RecoveryRead { Ok, Damaged };
// Reads a recovery copy; Damaged for anything but a whole copy (bad header,
// lengths beyond the end, a wrong checksum, bytes after the end). A damaged
// copy still gives the path, folder and time its header held whole (empty
// where it did not); its projectBytes are empty.
RecoveryRead readRecoveryFile(const std::string& bytes, RecoveryCopy& out);

// CRC-32 (the polynomial of zip and PNG).
std::uint32_t Crc32(const std::string& bytes);

}  // namespace brv
