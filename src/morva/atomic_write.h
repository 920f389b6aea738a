#pragma once
// Replacing a file without ever leaving it half written.

#include <cstddef>
#include <string>

namespace morva {

// Writes `size` bytes as the file `target`: into a temporary file created
// beside it under a fresh name (never over an existing file, never through a
// link), with the target's permissions when it exists and those of a new
// file otherwise; then renamed over the target, and the folder synced so
// that the rename lasts. Temporary files that killed runs left for the same
// target are removed first; those of runs still writing are left alone.
// False when any step failed: the target is then as it was.
bool writeFileAtomically(const std::string& target, const void* data, std::size_t size);

}  // namespace morva
