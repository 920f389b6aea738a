// A disk that fills while the designer writes: the save, the settings, the
// generated source and the BGL copy say so in the user's language, naming
// the file, and the file there before stays whole. A file-size limit makes
// every write past it fail as on a full disk (EFBIG).

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "build/build.h"
#include "gen/context.h"
#include "gen/generate.h"
#include "model/scenery.h"
#include "project/paths.h"
#include "test_folder.h"

namespace brv::test {
namespace {

// Writes past `bytes` fail while it lives.
class FileSizeLimit {
public:
    // Keeps the whole previous limit in old_ and lowers only the soft limit (rlim_cur), so the
    // hard limit stays and the destructor may raise the soft limit back without privilege. SIGXFSZ
    // is ignored before the limit takes effect, so no write made in between can end the process;
    // ok_ records whether setrlimit succeeded, and each test asserts it before relying on the
    // limit.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        // By default SIGXFSZ ends the process when a write goes past the soft limit; with it
        // ignored, the write fails with EFBIG, as on a full disk. The previous handler is kept to
        // be put back.
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    // The limit is lifted before the old handler returns, so no later write can raise SIGXFSZ
    // under the default action.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*handler_)(int) = nullptr;
    bool ok_ = false;
};

// Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
// make the folder checks fail; folders are not listed.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

TEST(FullDisk, SaveSaysSoInTheUsersLanguageAndKeepsTheFile)
{
    // Language 0 is checked against the English text and 1 against the French one (see the
    // startsWith below).
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        TestFolder folder;
        Settings s = folder.defaults();
        s.language = language;
        folder.writeSettings(s);
        const QString project = folder.writeProject(QStringLiteral("p/alpha.brv"), QStringLiteral("Alpha"));
        const QByteArray before = folder.read(QStringLiteral("p/alpha.brv"));
        Designer d(folder.path());
        ASSERT_TRUE(d.start(project));
        touchProject(d.window);
        {
            // The limit lives only in this block, so it is lifted before the checks and the last
            // FileSave.
            FileSizeLimit limit(64);
            ASSERT_TRUE(limit.ok());
            EXPECT_FALSE(d.window.FileSave());
        }
        // Exactly one message: the failure is reported once.
        ASSERT_EQ(d.prompter.messages().size(), 1u);
        const QString m = d.prompter.messages()[0];
        EXPECT_TRUE(m.contains(project)) << m.toStdString();
        EXPECT_TRUE(m.startsWith(language == 0 ? QStringLiteral("There is no space left on the disk for ")
                                               : QStringLiteral("Il n'y a plus de place sur le disque pour ")))
            << m.toStdString();
        // Compared byte for byte with the file read before the save.
        EXPECT_EQ(folder.read(QStringLiteral("p/alpha.brv")), before);
        // A failed save must leave the document marked as modified, so its changes are not taken
        // as saved.
        EXPECT_TRUE(d.window.document().isModified());
        // Nothing but the project and its lock is left in its folder.
        EXPECT_EQ(entries(folder.file(QStringLiteral("p"))),
                  (QStringList{QStringLiteral("alpha.brv"), QStringLiteral("alpha.brv.lock")}));
        // Once there is room again the save goes through.
        EXPECT_TRUE(d.window.FileSave());
    }
}

TEST(FullDisk, SettingsFileIsKeptAndTheFullDiskToldOnce)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    const QByteArray before = folder.read(QStringLiteral("brenvik.ini"));
    ASSERT_FALSE(before.isEmpty());
    {
        // Sixteen bytes is far below the settings file read above, which is not empty, so
        // rewriting it cannot fit.
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.ok());
        d.window.settings().textEditor = "other.exe";
        EXPECT_FALSE(d.window.MajFichierConfig());
        // The second failing call must not add a message: the size check below expects one.
        EXPECT_FALSE(d.window.MajFichierConfig());
    }
    ASSERT_EQ(d.prompter.messages().size(), 1u);
    // The whole text is compared, with the settings path in native separators.
    EXPECT_EQ(d.prompter.messages()[0], QStringLiteral("There is no space left on the disk for ") +
                                            QDir::toNativeSeparators(d.window.settingsPath()) +
                                            QStringLiteral(": the settings were not saved and the previous file is intact."));
    EXPECT_EQ(folder.read(QStringLiteral("brenvik.ini")), before);
    // Once the limit is gone, the same call succeeds and the new value reaches the file.
    EXPECT_TRUE(d.window.MajFichierConfig());
    EXPECT_TRUE(folder.read(QStringLiteral("brenvik.ini")).contains("other.exe"));
}

TEST(FullDisk, GeneratedSourceAndBglCopyKeepTheOldFiles)
{
    TestFolder folder;
    QDir().mkpath(folder.file(QStringLiteral("scenery")));
    folder.write(QStringLiteral("alpha.mrv"), "old source");
    // 4096 bytes is well past the 256-byte limit, so the copy into the scenery folder cannot
    // finish.
    folder.write(QStringLiteral("alpha.bgl"), QByteArray(4096, 'N'));
    folder.write(QStringLiteral("scenery/ALPHA.BGL"), "old bgl");

    SourceWriter out;
    // 100 lines of 26 characters each make at least 2600 bytes, far past the 256-byte limit.
    for (int i = 0; i < 100; ++i) {
        out.line("; a line of the new source");
    }
    BuildFiles files;
    files.base = "alpha";
    files.bglName = "ALPHA.BGL";
    files.bglPath = folder.file(QStringLiteral("alpha.bgl")).toStdString();
    std::string reason;
    CopyResult en, fr;
    {
        FileSizeLimit limit(256);
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(out.writeFile(folder.file(QStringLiteral("alpha.mrv")).toStdString(), &reason));
        const std::string scenery = folder.file(QStringLiteral("scenery/")).toStdString();
        // The same copy is tried in both languages, each of which must fail with its own message.
        en = BglCopy(true, files, scenery, Language::English);
        fr = BglCopy(true, files, scenery, Language::French);
    }
    EXPECT_EQ(reason, "no space left on the disk, the previous file is intact");
    EXPECT_EQ(folder.read(QStringLiteral("alpha.mrv")), "old source");

    const std::string where = folder.file(QStringLiteral("scenery")).toStdString();
    EXPECT_EQ(en.outcome, CopyOutcome::Failed);
    EXPECT_EQ(en.message, "There is no space left on the disk to copy ALPHA.BGL to " + where +
                              ": the file was not copied and the one already there is intact.");
    EXPECT_EQ(fr.outcome, CopyOutcome::Failed);
    EXPECT_EQ(fr.message, "Il n'y a plus de place sur le disque pour copier ALPHA.BGL dans " + where +
                              " : le fichier n'a pas \xC3\xA9t\xC3\xA9 copi\xC3\xA9 et celui qui s'y trouvait est intact.");
    // No part of the new BGL in the scenery folder, no temporary file.
    EXPECT_EQ(folder.read(QStringLiteral("scenery/ALPHA.BGL")), "old bgl");
    // The scenery folder still holds only the old BGL, and no temporary file is left.
    EXPECT_EQ(entries(folder.file(QStringLiteral("scenery"))), QStringList{QStringLiteral("ALPHA.BGL")});
}

// Generation names the source file and says in the user's language that
// the disk is full; the source written before stays whole.
TEST(FullDisk, GenerationSaysSoInTheUsersLanguage)
{
    TestFolder folder;
    folder.write(QStringLiteral("alpha.mrv"), "old source");
    const std::string src = folder.file(QStringLiteral("alpha.mrv")).toStdString();
    // Each language is paired with the exact message expected for the source file next to the
    // project.
    const struct {
        Language language;
        std::string message;
    } cases[] = {
        {Language::English, "The source file " + src + " cannot be written: no space left on the disk, the previous file is intact."},
        {Language::French, "Le fichier source " + src +
                               " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : il n'y a plus de place sur le disque, le fichier pr\xC3\xA9" "c\xC3\xA9" "dent est intact."},
    };
    for (const auto& c : cases) {
        Scenery s;
        GenerateOptions o;
        // The source file named in the messages is alpha.mrv, in the same folder as this project
        // path.
        o.projectPath = folder.file(QStringLiteral("alpha.brv")).toStdString();
        o.appDir = folder.path().toStdString();
        o.language = c.language;
        GenerateResult r;
        {
            FileSizeLimit limit(256);
            ASSERT_TRUE(limit.ok());
            // An empty Scenery is enough for the write to go past 256 bytes and fail.
            r = GenerateSource(s, o);
        }
        EXPECT_EQ(r.status, GenerateStatus::WriteFailed);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(folder.read(QStringLiteral("alpha.mrv")), "old source");
    }
    // Of the names containing "alpha", only the old source is left; no temporary file remains from
    // either language.
    EXPECT_EQ(entries(folder.path()).filter(QStringLiteral("alpha")), QStringList{QStringLiteral("alpha.mrv")});
}

}  // namespace
}  // namespace brv::test
