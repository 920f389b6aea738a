// morva SOURCE [BGL] -l [switches]: assembles SOURCE into BGL and writes
// mrverror.log in the program's own folder.

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return morva::runMorva(args, programDir(argc > 0 ? argv[0] : nullptr),
                           [](const std::string& text) { std::cout << text << std::flush; });
}
