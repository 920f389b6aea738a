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
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                         const std::optional<std::string>& environment);
