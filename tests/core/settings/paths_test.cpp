/*
 * Checks the path helpers in project/paths.h in two ways: against fixed tables, and against real
 * files in a scratch folder. The table tests cover long-name detection, splitting a path into
 * title and folder, stripping an extension and joining. They need no disk. The TempFolder fixture
 * gives each file test a fresh folder and can count its entries, so a test can prove that a
 * finished or failed atomic write left no stray file. Tests that depend on umask, flock, FIFOs or
 * /dev/null are built only where _WIN32 is not defined.
 */
#include "project/paths.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The cases expect a part to count as long when its name exceeds eight characters or its extension
// exceeds three, counted in characters rather than bytes. Slash and backslash both end a part, and
// neither "a:b:c" nor an empty path counts as long.
TEST(Paths, HasLongPathPart) {
    const std::pair<const char*, bool> cases[] = {
        {"c:\\brenvik\\brenvik.ini", false},
        {"c:\\Program Files\\brenvik", true},
        {"/home/user/brenvik", false},
        {"/home/user/brenvik2k", true},
        {"c:\\scenery\\airport1.brv", false},
        {"c:\\scenery\\airport12.brv", true},  // the last part counts
        {"12345678.123", false},
        {"abc.defghijkl", true},               // so does an extension
        {"a:b:c", false},
        {"", false},
        {"c:\\12345678\\12345678", false},
        {"c:\\g\xC3\xA9n\xC3\xA9rale\\a.brv", false},  // 8 characters, 10 bytes
        {"c:\\g\xC3\xA9n\xC3\xA9rales\\a.brv", true},
    };
    // Each failure message carries the path, so a failing row can be told apart from the others
    // checked in the same loop.
    for (const auto& [path, expected] : cases) EXPECT_EQ(brv::HasLongPathPart(path), expected) << path;
}

// The title is what follows the last slash or backslash. A bare name like "file.brv" gets an empty
// title and an empty folder, and a trailing separator gives an empty title with the folder
// stripped of that separator.
TEST(Paths, NameParts) {
    struct Case {
        const char* path;
        const char* title;
        const char* folder;
    };
    const Case cases[] = {
        {"c:\\dir\\file.brv", "file.brv", "c:\\dir"},
        {"/tmp/x/b.c", "b.c", "/tmp/x"},
        {"file.brv", "", ""},
        {"dir\\", "", "dir"},
        {"c:\\a/b\\c.d", "c.d", "c:\\a/b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(brv::FileTitleOf(c.path), c.title) << c.path;
        EXPECT_EQ(brv::FolderOf(c.path), c.folder) << c.path;
    }
    // StripExtension drops only the text from the last dot onward, so "a.b.c" keeps "a.b", and
    // ".brv" leaves nothing.
    const std::pair<const char*, const char*> strip[] = {
        {"file.brv", "file"}, {"file", "file"}, {"a.b.c", "a.b"}, {".brv", ""}};
    for (const auto& [name, expected] : strip) EXPECT_EQ(brv::StripExtension(name), expected) << name;
}

// JoinPath adds the platform's preferred separator only when the folder does not already end in a
// slash or backslash. An empty folder yields the name alone.
TEST(Paths, JoinPath) {
    const std::string sep(1, fs::path::preferred_separator);
    EXPECT_EQ(brv::JoinPath("/tmp", "a.ini"), "/tmp" + sep + "a.ini");
    EXPECT_EQ(brv::JoinPath("/tmp/", "a.ini"), "/tmp/a.ini");
    EXPECT_EQ(brv::JoinPath("c:\\", "a.ini"), "c:\\a.ini");
    EXPECT_EQ(brv::JoinPath("", "a.ini"), "a.ini");
}

// Members are built in declaration order, so dir reads its path from temp only because temp is
// declared first.
class TempFolder : public ::testing::Test {
protected:
    brv::test::TempFolder temp{"pth"};
    fs::path dir = temp.path();
    // Counts every entry in dir, files and folders alike, so a test can check that no temporary
    // file was left beside the target.
    int entries() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
        return n;
    }
};

// Covers creating, replacing and emptying one file. The first content holds a NUL and a CR LF and
// is built with an explicit length of 9, to show that the bytes pass through unaltered.
TEST_F(TempFolder, WriteFileAtomicCreatesAndReplaces) {
    const std::string path = (dir / "a.brv").string();
    const std::string first("one\0two\r\n", 9);
    ASSERT_TRUE(brv::WriteFileAtomic(path, first));
    std::string bytes;
    ASSERT_TRUE(brv::ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, first);

    // Giving the file a non-default mode before the second write checks that the replaced file
    // keeps those permissions.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(brv::WriteFileAtomic(path, "second"));
    ASSERT_TRUE(brv::ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "second");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(brv::WriteFileAtomic(path, ""));
    ASSERT_TRUE(brv::ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(entries(), 1);  // no temporary file left behind
}

// Both failures must fill the optional error text. The first target lies under a missing folder;
// the second is a folder that still has contents, which must survive untouched while dir holds
// nothing else.
TEST_F(TempFolder, WriteFileAtomicFailureKeepsWhatWasThere) {
    std::string error;
    EXPECT_FALSE(brv::WriteFileAtomic((dir / "no" / "a.brv").string(), "x", &error));
    EXPECT_FALSE(error.empty());

    fs::create_directory(dir / "b.brv");
    fs::create_directory(dir / "b.brv" / "inside");
    error.clear();
    EXPECT_FALSE(brv::WriteFileAtomic((dir / "b.brv").string(), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir / "b.brv" / "inside"));
    EXPECT_EQ(entries(), 1);

    // An empty path fails too; its error text is not checked here.
    EXPECT_FALSE(brv::WriteFileAtomic("", "x", &error));
}

// Writing through a symbolic link must change the file it points to and leave the link itself a
// link.
TEST_F(TempFolder, WriteFileAtomicThroughALinkReplacesItsTarget) {
    const fs::path target = dir / "real.ini";
    ASSERT_TRUE(brv::WriteFileAtomic(target.string(), "old"));
    std::error_code ec;
    fs::create_symlink(target, dir / "link.ini", ec);
    // The temporary folder may lie on a file system without symbolic links
    // (FAT, some network and container mounts).
    if (ec) GTEST_SKIP() << "no symbolic links here";
    ASSERT_TRUE(brv::WriteFileAtomic((dir / "link.ini").string(), "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
    std::string bytes;
    ASSERT_TRUE(brv::ReadFileBytes(target.string(), bytes));
    EXPECT_EQ(bytes, "new");
}

#if !defined(_WIN32)
// umask 027 clears group write and every bit for others from a new file, so the expected mode is
// owner read-write plus group read.
TEST_F(TempFolder, WriteFileAtomicNewFilesGetWhatTheUmaskLeaves) {
    const mode_t old = ::umask(027);
    ASSERT_TRUE(brv::WriteFileAtomic((dir / "new.ini").string(), "x"));
    ::umask(old);
    EXPECT_EQ(fs::status(dir / "new.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // The old file's mode is kept even where the umask would take bits.
    fs::permissions(dir / "new.ini", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    // umask 077 would clear the others bits, yet the replaced file keeps others_read, so the old
    // mode wins over the umask.
    const mode_t strict = ::umask(077);
    ASSERT_TRUE(brv::WriteFileAtomic((dir / "new.ini").string(), "y"));
    ::umask(strict);
    EXPECT_EQ(fs::status(dir / "new.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

// Only names made of the target name, ".bv$" and eight more characters are removed as leftovers.
// The "short" and ".tmp" names, another target's leftover, a link to an outside file and a file
// whose writer holds an exclusive flock must all survive.
TEST_F(TempFolder, WriteFileAtomicRemovesTheLeftoversOfKilledRuns) {
    const std::string path = (dir / "demo.brv").string();
    // What killed writes of the same file left, and files that only look
    // alike or belong to another target.
    for (const char* name : {"demo.brv.bv$AbCdEf01", "demo.brv.bv$zzzzzzzz", "other.brv.bv$AbCdEf01",
                             "demo.brv.bv$short", "demo.brv.tmp"})
        std::ofstream(dir / name) << "left";
    // A link named like a leftover is neither followed nor removed through.
    std::ofstream(dir / "outside.txt") << "keep me";
    std::error_code ec;
    // The error code is kept so that the expected listing includes the link only when the file
    // system could create it.
    fs::create_symlink(dir / "outside.txt", dir / "demo.brv.bv$LinkLink", ec);
    // A writer that is still running holds a lock on its file.
    std::ofstream(dir / "demo.brv.bv$Running1") << "busy";
    const int busy = ::open((dir / "demo.brv.bv$Running1").c_str(), O_RDONLY);
    ASSERT_GE(busy, 0);
    // The exclusive lock held on this descriptor stands for a writer still at work; it is released
    // only after all three writes.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    // Three rounds run the cleanup again over a folder it has already cleaned; only the content of
    // the last round, "round 2", must remain.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(brv::WriteFileAtomic(path, "round " + std::to_string(i)));
    ::close(busy);

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"demo.brv", "demo.brv.bv$Running1", "demo.brv.bv$short", "demo.brv.tmp",
                                         "other.brv.bv$AbCdEf01", "outside.txt"};
    if (!ec) expected.push_back("demo.brv.bv$LinkLink");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    std::string bytes;
    ASSERT_TRUE(brv::ReadFileBytes((dir / "outside.txt").string(), bytes));
    EXPECT_EQ(bytes, "keep me");
    ASSERT_TRUE(brv::ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "round 2");
}

// ReadRegularFile reports why it returned no data and clears the output when it fails. A FIFO and
// /dev/null give NotAFile, a folder gives Folder, and both a missing file and a file under a
// missing folder give Missing.
TEST_F(TempFolder, ReadRegularFileRefusesPipesDevicesAndLargeFiles) {
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(brv::WriteFileAtomic((dir / "ten").string(), "0123456789"));
    std::string bytes = "stale";
    EXPECT_EQ(brv::ReadRegularFile(fifo, bytes), brv::ReadStatus::NotAFile);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(brv::ReadRegularFile("/dev/null", bytes), brv::ReadStatus::NotAFile);
    EXPECT_EQ(brv::ReadRegularFile(dir.string(), bytes), brv::ReadStatus::Folder);
    EXPECT_EQ(brv::ReadRegularFile((dir / "none").string(), bytes), brv::ReadStatus::Missing);
    EXPECT_EQ(brv::ReadRegularFile((dir / "none" / "x").string(), bytes), brv::ReadStatus::Missing);
    // The third argument is a byte limit the file may reach but not pass: the ten-byte file fails
    // at 9 and reads at 10.
    EXPECT_EQ(brv::ReadRegularFile((dir / "ten").string(), bytes, 9), brv::ReadStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(brv::ReadRegularFile((dir / "ten").string(), bytes, 10), brv::ReadStatus::Ok);
    EXPECT_EQ(bytes, "0123456789");
}
#endif

// FileExists is true only for an existing file, never for a folder or an empty path. ReadFileBytes
// fails on a missing file or a folder, and for the missing file the stale text must be cleared.
TEST_F(TempFolder, ReadingAndExistence) {
    const std::string file = (dir / "f.txt").string();
    ASSERT_TRUE(brv::WriteFileAtomic(file, "abc"));
    std::string bytes = "stale";
    EXPECT_TRUE(brv::FileExists(file));
    EXPECT_FALSE(brv::FileExists((dir / "g.txt").string()));
    EXPECT_FALSE(brv::FileExists(dir.string()));  // a folder is not a file
    EXPECT_FALSE(brv::FileExists(""));
    EXPECT_FALSE(brv::ReadFileBytes((dir / "g.txt").string(), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(brv::ReadFileBytes(dir.string(), bytes));
}

}  // namespace
