// peak_rss PROGRAM [ARGS...]: runs the program with its arguments (no
// shell), lets its output through and prints, once it has ended, its peak
// resident memory and exit status as "peak_rss_kb=N exit=N" on standard
// error.
#include <cstdio>

#if defined(_WIN32)
int main()
{
    std::fprintf(stderr, "peak_rss: not available on this system\n");
    return 2;
}
#else
#include <cerrno>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: peak_rss PROGRAM [ARGS...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) return 2;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::fprintf(stderr, "peak_rss_kb=%ld exit=%d\n", usage.ru_maxrss, code);
    return 0;
}
#endif
