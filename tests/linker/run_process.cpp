/*
 * Forks a child whose standard output and error share one pipe, runs the program there in the
 * given folder with a filtered copy of the parent's environment, reads the pipe to its end, then
 * reaps the child for its exit code and peak resident memory. Failures in the child before the
 * program starts show as exit codes 126 (folder not entered), 125 (limit not set) and 127 (program
 * not started).
 */
#include "run_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                         const std::optional<std::string>& environment, long fileSizeLimit)
{
    // Every inherited ZELKOR entry is dropped, so the child sees only the one passed here, or
    // none.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ZELKOR=", 7) != 0) env.emplace_back(*e);
    if (environment) env.push_back("ZELKOR=" + *environment);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int fds[2];
    ProcessResult result;
    // Without a pipe the default result comes back: exit code -1 and no output.
    if (pipe(fds) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (fileSizeLimit > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit small {};
            // Starting from the current limits keeps the hard limit as it was; only the soft limit
            // is lowered.
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
            if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(125);
        }
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(fds[1]);
    char buf[65536];
    // The pipe is drained before waiting, so a child that writes more than the pipe holds is not
    // left blocked; EINTR retries the read, any other error ends it.
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) {
            result.out.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // A child ended by a signal reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.maxResidentKb = usage.ru_maxrss;
    return result;
}
