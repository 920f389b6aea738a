/*
 * Tests the recovery-file format: recoveryFileText writes a RecoveryCopy and readRecoveryFile
 * parses it back as Ok or Damaged. The round trip must keep every field byte for byte, even for an
 * all-empty copy. Damaged input must leave projectBytes empty, and must keep projectPath only when
 * the damage lies past the header.
 */
#include <gtest/gtest.h>

#include <string>

#include "project/recovery_file.h"

namespace brv {
namespace {

RecoveryCopy sample()
{
    // The text holds an embedded NUL, a lone newline and CRLF pairs. sizeof text - 1 drops only
    // the terminating NUL, so the explicit-length string keeps everything else.
    static const char text[] = "; Brenvik\r\n\r\nSCENE\r\n-NOM = Alpha\nwith\0nul \r\n\r\nFIN\r\n";
    return {"/home/u/p/alpha.brv", "/home/u/p", "2026-12-13T17:05:00Z", std::string(text, sizeof text - 1)};
}

TEST(RecoveryFile, RoundTripKeepsEveryByte)
{
    const RecoveryCopy c = sample();
    RecoveryCopy back;
    ASSERT_EQ(readRecoveryFile(recoveryFileText(c), back), RecoveryRead::Ok);
    EXPECT_EQ(back.projectPath, c.projectPath);
    EXPECT_EQ(back.projectFolder, c.projectFolder);
    EXPECT_EQ(back.savedAt, c.savedAt);
    EXPECT_EQ(back.projectBytes, c.projectBytes);

    RecoveryCopy empty;
    ASSERT_EQ(readRecoveryFile(recoveryFileText(empty), back), RecoveryRead::Ok);
    EXPECT_TRUE(back.projectPath.empty() && back.projectBytes.empty());
}

TEST(RecoveryFile, CheckValue)
{
    // 0xCBF43926 is the standard CRC-32 check value for these nine digits, and empty input must
    // give 0.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
}

TEST(RecoveryFile, EveryDamageIsSeen)
{
    const std::string whole = recoveryFileText(sample());
    struct Case {
        const char* what;
        std::string bytes;
        bool pathKept;
    } cases[] = {
        {"empty", "", false},
        {"another file", "; Brenvik project\r\nFIN\r\n", false},
        {"cut in the header", whole.substr(0, 30), false},
        {"cut in the project", whole.substr(0, whole.size() - 5), true},
        {"last newline lost", whole.substr(0, whole.size() - 1), true},
        {"bytes after the end", whole + "x", true},
        {"one byte changed", [&] { std::string b = whole; b[b.size() - 8] ^= 0x20; return b; }(), true},
        {"length beyond the end", [&] {
             std::string b = whole;
             const auto at = b.find("path ");
             // Overwrites seven bytes from the path field with a far larger number, so the length
             // it gives runs past the end of the text.
             b.replace(at, 7, "path 99999999999");
             return b;
         }(), false},
        {"no checksum", [&] {
             std::string b = whole;
             const auto at = b.find("project ");
             const auto end = b.find('\n', at);
             // Erases from the last space before the project line's newline up to that newline,
             // which drops the line's final field.
             const auto space = b.rfind(' ', end);
             b.erase(space, end - space);
             return b;
         }(), true},
        {"checksum not hex", [&] {
             std::string b = whole;
             // Targets the byte just before the project line's newline.
             const auto at = b.find('\n', b.find("project ")) - 1;
             b[at] = 'G';
             return b;
         }(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecoveryCopy back;
        EXPECT_EQ(readRecoveryFile(c.bytes, back), RecoveryRead::Damaged);
        EXPECT_TRUE(back.projectBytes.empty());
        EXPECT_EQ(back.projectPath, c.pathKept ? sample().projectPath : std::string());
    }
    // Every cut of the file is damaged.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        RecoveryCopy back;
        ASSERT_EQ(readRecoveryFile(whole.substr(0, n), back), RecoveryRead::Damaged) << n;
    }
}

}  // namespace
}  // namespace brv
