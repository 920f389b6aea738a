// morva SOURCE [BGL] -l [switches]: assembles SOURCE into BGL and writes
// mrverror.log in the program's own folder, or in the current folder when
// the user may not write into the program's folder (an installation shared
// by every user).

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "morva.h"

namespace {

std::string programDir(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.parent_path().string();
    fs::path p = fs::absolute(argv0 ? argv0 : ".", ec);
    if (!ec) return p.parent_path().string();
    return ".";
}

// The folder that receives the log.
std::string logDir(const std::string& programDir) {
#if defined(_WIN32)
    if (_access(programDir.c_str(), 2) == 0) return programDir;
#else
    if (::access(programDir.c_str(), W_OK | X_OK) == 0) return programDir;
#endif
    return ".";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "morva (Brenvik) " BRENVIK_VERSION "\n";
        return 0;
    }
    return morva::runMorva(args, logDir(programDir(argc > 0 ? argv[0] : nullptr)),
                           [](const std::string& text) { std::cout << text << std::flush; });
}
