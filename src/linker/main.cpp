// zelkor: merges BGL scenery files into one.
#include <cstdlib>
#include <string>
#include <vector>

#include "program.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    zelkor::DiskStorage storage;
    zelkor::StdoutConsole console;
    return zelkor::run(args, std::getenv(zelkor::kEnvironmentVariable), storage, console);
}
