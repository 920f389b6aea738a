#pragma once
// Runs a program with an argument vector in a given folder and collects
// what it prints and its exit code.

#include <optional>
#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    long maxResidentKb = 0;  // the child's peak memory
};

// `environment` sets ZELKOR for the child; without it the variable is unset.
// A `fileSizeLimit` above 0 makes every write of the child past that many
// bytes fail as on a full disk (EFBIG; SIGXFSZ is ignored).
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                         const std::optional<std::string>& environment, long fileSizeLimit = 0);
