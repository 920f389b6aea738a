#pragma once
// One run of the linker as a console program: banner, usage, the items of
// the environment variable and of the command line or control file, the
// merge, the summary and the exit code.

#include <string>
#include <vector>

#include "console.h"
#include "storage.h"

namespace zelkor {

inline constexpr const char* kEnvironmentVariable = "ZELKOR";

// args are the program's arguments without its own name; environment is the
// value of ZELKOR, or null when it is not set. Returns the exit code.
int run(const std::vector<std::string>& args, const char* environment, Storage& storage, Console& console);

}  // namespace zelkor
