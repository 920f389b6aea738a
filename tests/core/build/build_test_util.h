#pragma once
// Helpers of the build tests: a temporary folder, file access, a runner that
// records what it is asked to start and can play the assembler, and a runner
// that really starts processes (fork and exec of an argument vector).

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "build/build.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace brv::test {

namespace fs = std::filesystem;


inline bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Records every start. When `assembler` is set, a waited run calls it (the
// stand-in writes what the real assembler would).
class FakeRunner : public ProcessRunner {
public:
    ProcessRun runAndWait(const ProgramCall& proc) override {
        waited.push_back(proc);
        if (!startable) return ProcessRun{false, -1, "no such program"};
        int code = assembler ? assembler(proc) : 0;
        if (crashes) return ProcessRun{true, -1, {}, true};
        return ProcessRun{true, code, {}};
    }
    bool startDetached(const ProgramCall& proc, std::string* error) override {
        detached.push_back(proc);
        if (!startable && error) *error = "no such program";
        return startable;
    }
    std::vector<ProgramCall> waited;
    std::vector<ProgramCall> detached;
    bool startable = true;
    bool crashes = false;  // the program ends by a signal after `assembler` has run
    std::function<int(const ProgramCall&)> assembler;
};

// The assembler's log: the errors, then the status line whose text from its
// 27th character on is the status.
inline std::string assemblerLog(const std::string& status, const std::vector<std::string>& errors = {}) {
    std::string log;
    for (const std::string& e : errors) log += e + "\r\n";
    return log + "Morva compilation status: " + status + "\r\n";
}

// Plays the assembler for FakeRunner: writes the BGL file (second argument),
// the exclusion file that the source's GenExcl line names, and the log
// beside the program.
inline std::function<int(const ProgramCall&)> assemblerStandIn(const std::string& status) {
    return [status](const ProgramCall& proc) {
        const std::string folder = fs::path(proc.program).parent_path().string();
        const bool ok = status == "OK";
        if (ok && proc.args.size() >= 2) {
            writeFileBytes(proc.args[1], "BGL of " + proc.args[0]);
            std::istringstream src(readFileBytes(proc.args[0]));
            std::string line;
            while (std::getline(src, line)) {
                if (line.rfind("GenExcl(", 0) != 0) continue;
                // "GenExcl(  PATH  FLAGS": the path ends at the two blanks.
                std::string rest = line.substr(8);
                rest.erase(0, rest.find_first_not_of(' '));
                writeFileBytes(rest.substr(0, rest.find("  ")), "exclusion");
            }
        }
        writeFileBytes(folder + "/mrverror.log", assemblerLog(status, ok ? std::vector<std::string>{}
                                                                    : std::vector<std::string>{"x.mrv(3): error: bad"}));
        return ok ? 0 : 1;
    };
}

// Starts real processes from an argument vector; a detached start is waited
// for too, so that a test can look at what the program did.
class SpawnRunner : public ProcessRunner {
public:
    ProcessRun runAndWait(const ProgramCall& proc) override {
        ProcessRun r;
        pid_t pid = 0;
        if (!spawn(proc, pid, r.error)) return r;
        r.started = true;
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    bool startDetached(const ProgramCall& proc, std::string* error) override {
        const ProcessRun r = runAndWait(proc);
        if (!r.started && error) *error = r.error;
        return r.started;
    }

private:
    static bool spawn(const ProgramCall& proc, pid_t& pid, std::string& error) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(proc.program.c_str()));
        for (const std::string& a : proc.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The child moves into the working folder, then becomes the program.
        pid = fork();
        if (pid < 0) {
            error = "fork failed";
            return false;
        }
        if (pid == 0) {
            if (!proc.workingDir.empty() && chdir(proc.workingDir.c_str()) != 0) _exit(126);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        return true;
    }
};

}  // namespace brv::test
