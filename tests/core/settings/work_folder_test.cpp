#include "settings/work_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "project/paths.h"
#include "support/temp_folder.h"

namespace {

using brv::ChooseWorkFolder;
using brv::test::TempFolder;

TEST(WorkFolder, ProgramFolderWhenWritableElseTheUsersOwn) {
    struct Case {
        const char* program;
        bool writable;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/opt/brenvik", true, "/home/ann", "/opt/brenvik"},
        {"/opt/brenvik", false, "/home/ann", "/home/ann/.brenvik"},
        {"/opt/brenvik", false, "/home/ann/", "/home/ann/.brenvik"},
        {"/opt/brenvik", false, "/", "/.brenvik"},
        // No home folder: nothing better than the program folder.
        {"/opt/brenvik", false, "", "/opt/brenvik"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseWorkFolder(c.program, c.writable, c.home), c.expected)
            << c.program << " " << c.writable << " " << c.home;
    }
    // The user's own folder adds no name longer than the 8.3 rule allows.
    EXPECT_FALSE(brv::HasLongPathPart(ChooseWorkFolder("/opt/brenvik", false, "/home/ann")));
}

// Runs `body` as a user who owns neither `program` nor anything else of the
// test: as root, in a child process switched to the user "nobody" (root may
// write everywhere); otherwise in this process with `program` made
// read-only. Returns what `body` returned, or "" when the child failed.
std::string asUserWithReadOnlyProgramFolder(const std::string& program, const std::function<std::string()>& body) {
    chmod(program.c_str(), 0555);
    if (geteuid() != 0) {
        std::string r = body();
        chmod(program.c_str(), 0755);
        return r;
    }
    int fds[2];
    if (pipe(fds) != 0) return "";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const std::string r = body();
        const bool written = write(fds[1], r.data(), r.size()) == static_cast<ssize_t>(r.size());
        _exit(written ? 0 : 3);
    }
    close(fds[1]);
    std::string r;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    chmod(program.c_str(), 0755);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? r : std::string();
}

TEST(WorkFolder, AReadOnlyProgramFolderSendsTheWritesToTheHomeFolder) {
    TempFolder t;
    chmod(t.path().c_str(), 0755);
    const std::string program = t.path() + "/prog";
    const std::string home = t.path() + "/home";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(home);
    // The home folder belongs to the user the body runs as.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
    }
    setenv("HOME", home.c_str(), 1);

    EXPECT_TRUE(brv::FolderIsWritable(program));
    EXPECT_EQ(brv::WorkFolderOf(program), program);
    EXPECT_FALSE(std::filesystem::exists(home + "/.brenvik"));

    const std::string chosen = asUserWithReadOnlyProgramFolder(program, [&] {
        const bool writable = brv::FolderIsWritable(program);
        const std::string folder = brv::WorkFolderOf(program);
        struct stat st {};
        const bool madeForTheUserOnly = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                                        (st.st_mode & 0777) == 0700 && st.st_uid == geteuid();
        return std::string(writable ? "writable " : "") + (madeForTheUserOnly ? "" : "not made ") + folder;
    });
    EXPECT_EQ(chosen, home + "/.brenvik");
    // A second start finds the folder made by the first.
    EXPECT_EQ(asUserWithReadOnlyProgramFolder(program, [&] { return brv::WorkFolderOf(program); }),
              home + "/.brenvik");
    EXPECT_FALSE(brv::FolderIsWritable(t.path() + "/missing"));
}

}  // namespace
