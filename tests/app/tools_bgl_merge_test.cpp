// The BGL merge dialog: the result name rules, the checks and their
// messages, the linker's argument vector (switches first, then the output,
// then the selected files in list order), what the dialog says after the
// run and the refreshed file list.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "build/bgl_merge.h"
#include "test_folder.h"

namespace brv::test {
namespace {

// Each row gives the typed text, the fault expected and, only when there is no fault, the name
// expected. The base is cut at the first dot and ".bgl" is added: "a.b.c" keeps "a" and gives
// "a.bgl". The 8-character base "abcdefgh" passes, while the 9-character "abcdefghi" is TooLong
// even with ".bgl" already typed. An empty base, a path separator or a drive colon is Invalid.
TEST(MergeResultName, BaseUpToTheFirstDotThenBgl)
{
    using F = MergeResultName::Fault;
    struct Case {
        const char* typed;
        F fault;
        const char* name;
    };
    const Case cases[] = {
        {"merged", F::None, "merged.bgl"},
        {"merged.bgl", F::None, "merged.bgl"},
        {"a.b.c", F::None, "a.bgl"},
        {"abcdefgh.txt", F::None, "abcdefgh.bgl"},
        {"abcdefghi", F::TooLong, ""},
        {"abcdefghi.bgl", F::TooLong, ""},
        {".bgl", F::Invalid, ""},
        {"", F::Invalid, ""},
        {"sub/x", F::Invalid, ""},
        {"..\\x", F::Invalid, ""},
        {"c:x", F::Invalid, ""},
    };
    for (const Case& c : cases) {
        // The typed text labels any failing expectation, so a failure points to its row of the
        // table.
        SCOPED_TRACE(c.typed);
        const MergeResultName r = mergeResultName(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.fault, c.fault);
        EXPECT_EQ(r.name, QString::fromLatin1(c.name));
    }
}

// A launcher that records the run and writes the output file, as the
// linker does, with the exit code asked for.
class WritingLauncher : public RecordingLauncher {
public:
    // The base records the command and returns the exit code. The output is then created at the
    // first argument that does not start with '-'. The dialog passes its switches first, so that
    // argument is the output path, and the refreshed file list can show it. A negative code stands
    // for a linker that could not start, so nothing is written then.
    int runAndWait(const Command& command) override
    {
        const int code = RecordingLauncher::runAndWait(command);
        if (code >= 0 && writeOutput) {
            for (const QString& a : command.args) {
                if (!a.startsWith(QLatin1Char('-'))) {
                    QFile f(a);
                    // Opening for writing creates an empty file, which is enough for the listing.
                    // The file is closed when f goes out of scope at the break.
                    f.open(QIODevice::WriteOnly);
                    break;
                }
            }
        }
        return code;
    }
    bool writeOutput = true;
};

// Each test gets a new folder holding three .bgl files and one .txt file, plus its own prompter,
// help recorder and launcher, which the dialog uses.
struct MergeFixture : ::testing::Test {
    TestFolder folder;
    ScriptedPrompter prompter;
    RecordingHelp help;
    WritingLauncher launcher;
    QString bgls;
    // The middle entry is empty and the last holds two switches separated by two spaces. The
    // linker test expects "-s+", "-m1", "-o", so empty entries and repeated spaces produce no
    // arguments.
    std::array<std::string, 3> switches{"-s+", "", "-m1  -o"};

    void SetUp() override
    {
        // The cleaned path is the form that d->folder() is compared with.
        bgls = QDir::cleanPath(folder.file(QStringLiteral("bgls")));
        // notes.txt is there so the list can be shown to hold only the .bgl files.
        for (const char* name : {"alpha.bgl", "beta.bgl", "gamma.bgl", "notes.txt"}) {
            folder.write(QStringLiteral("bgls/") + QString::fromLatin1(name), QByteArray("x"));
        }
    }
    std::unique_ptr<frmOutBg> dialog(Language language = Language::English)
    {
        // The linker is expected at "zelkor" under the folder given here (see the program check in
        // the run test), not in the bgls folder.
        auto d = std::make_unique<frmOutBg>(language, prompter, &help, launcher, folder.path(), switches);
        d->load(bgls);
        return d;
    }
};

TEST_F(MergeFixture, ListsTheBglFilesOfTheChosenFolder)
{
    auto d = dialog();
    EXPECT_EQ(d->folder(), bgls);
    EXPECT_EQ(d->listedFiles(),
              (QStringList{QStringLiteral("alpha.bgl"), QStringLiteral("beta.bgl"), QStringLiteral("gamma.bgl")}));
    EXPECT_TRUE(d->resultName().isEmpty());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("BGL files link (Zelkor)"));
    // Close is the default button until the result name is edited.
    auto* close = d->findChild<QPushButton*>(QStringLiteral("CommandClose"));
    auto* link = d->findChild<QPushButton*>(QStringLiteral("CommandLink"));
    EXPECT_TRUE(close->isDefault());
    // Typing a single character into the result box is enough to make Link the default button.
    QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("TextResult")), Qt::Key_M);
    EXPECT_TRUE(link->isDefault());
    EXPECT_FALSE(close->isDefault());
}

TEST_F(MergeFixture, RunsTheLinkerWithSwitchesOutputAndFilesInListOrder)
{
    auto d = dialog();
    // Chosen in another order than the list's: passed in list order.
    ASSERT_TRUE(d->selectFile(QStringLiteral("gamma.bgl")));
    ASSERT_TRUE(d->selectFile(QStringLiteral("alpha.bgl")));
    d->setResultName(QStringLiteral("merged"));
    // link() returns true once the linker has run; the checks that stop it return false.
    ASSERT_TRUE(d->link());

    ASSERT_EQ(launcher.waited.size(), 1u);
    const Command& c = launcher.waited[0];
    // The program path is given with native separators, like every path argument.
    EXPECT_EQ(c.program, QDir::toNativeSeparators(folder.file(QStringLiteral("zelkor"))));
    // Every path argument is the bgls folder in native form, a separator and the file name.
    const QString f = QDir::toNativeSeparators(bgls) + QDir::separator();
    EXPECT_EQ(c.args, (QStringList{QStringLiteral("-s+"), QStringLiteral("-m1"), QStringLiteral("-o"),
                                   f + QStringLiteral("merged.bgl"), f + QStringLiteral("alpha.bgl"),
                                   f + QStringLiteral("gamma.bgl")}));
    // After the run, the result box shows the completed name with ".bgl", not the "merged" that
    // was typed.
    EXPECT_EQ(d->resultName(), QStringLiteral("merged.bgl"));
    EXPECT_EQ(prompter.messages(), std::vector<QString>{QStringLiteral("merged.bgl generation OK.")});
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Information);
    // The new file is listed; the chosen files stay chosen.
    EXPECT_TRUE(d->listedFiles().contains(QStringLiteral("merged.bgl")));
    EXPECT_EQ(d->selectedFiles(), (QStringList{QStringLiteral("alpha.bgl"), QStringLiteral("gamma.bgl")}));
}

// The number of selected files is checked before the name: with one or zero selected, a valid name
// still gets the selection message. In every case, exactly one message is shown and focus returns
// to the result box.
TEST_F(MergeFixture, ChecksStopBeforeTheLinkerRuns)
{
    const QString longNames = QStringLiteral(
        "Brenvik cannot handle the Win95 long names. Please provide a pure DOS file name, shorter than 8+3 "
        "characters max.");
    struct Case {
        int selected;
        const char* name;
        Language language;
        QString message;
    };
    const Case cases[] = {
        {1, "merged", Language::English, QStringLiteral("Two BGL files must be selected at least.")},
        {0, "merged", Language::French,
         QStringLiteral("Au moins deux fichiers BGL doivent \u00eatre s\u00e9lectionn\u00e9s.")},
        {2, ".bgl", Language::English, QStringLiteral("Invalid file name")},
        {2, "", Language::French, QStringLiteral("Nom de fichier invalide")},
        {2, "ninechars", Language::English, longNames},
        {2, "ninechars.bgl", Language::French,
         QStringLiteral("Brenvik ne peut pas g\u00e9rer les noms longs de Win95. Veuillez entrer un nom de fichier "
                        "au format DOS, 8+3 caract\u00e8res maxi.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The prompter and launcher belong to the fixture and are shared by all rows, so each row
        // clears them to see only its own messages and runs.
        prompter.clear();
        launcher.waited.clear();
        auto d = dialog(c.language);
        const char* names[] = {"alpha.bgl", "beta.bgl"};
        for (int i = 0; i < c.selected; ++i) {
            d->selectFile(QString::fromLatin1(names[i]));
        }
        d->setResultName(QString::fromLatin1(c.name));
        EXPECT_FALSE(d->link());
        EXPECT_TRUE(launcher.waited.empty());
        EXPECT_EQ(prompter.messages(), std::vector<QString>{c.message});
        ASSERT_NE(d->focusWidget(), nullptr);
        EXPECT_EQ(d->focusWidget()->objectName(), QStringLiteral("TextResult"));
    }
}

// The same dialog is used for three runs: one that cannot start, one whose linker exits with 1,
// and one that succeeds. "out.x.y" becomes out.bgl under the first-dot rule.
TEST_F(MergeFixture, LinkerThatCannotStartOrReportsErrors)
{
    auto d = dialog(Language::French);
    d->selectFile(QStringLiteral("alpha.bgl"));
    d->selectFile(QStringLiteral("beta.bgl"));
    d->setResultName(QStringLiteral("out.x.y"));

    // With -1, WritingLauncher writes nothing, so out.bgl must not appear in the refreshed list.
    launcher.exitCode = -1;
    EXPECT_FALSE(d->link());
    ASSERT_EQ(prompter.messages().size(), 2u);
    // Only the fixed prefix is compared, because the text after it comes from the failed process.
    EXPECT_TRUE(prompter.messages()[0].startsWith(QStringLiteral("Erreur g\u00e9n\u00e9rale d'ex\u00e9cution du processus : ")))
        << prompter.messages()[0].toStdString();
    EXPECT_EQ(prompter.messages()[1],
              QStringLiteral("Erreur g\u00e9n\u00e9rale Zelkor : v\u00e9rifiez que Zelkor v2.0z (32 bits) se trouve "
                             "bien dans le dossier Brenvik/W95"));
    EXPECT_EQ(prompter.shown()[1].icon, MsgIcon::Error);
    EXPECT_FALSE(d->listedFiles().contains(QStringLiteral("out.bgl")));

    // Errors of the linker are not reported as a success.
    // The linker's own error lines follow, without its banner, progress
    // lines and summary.
    prompter.clear();
    launcher.exitCode = 1;
    // The lines end in CRLF and the last one carries a bell character. Only the two error lines
    // appear in the message, joined by "\n" after a blank line.
    launcher.output = "ZELKOR vers. 2.11\r\nerror in header of input file 2\r\nlinking -> VOR\r\n  11.30  ->  2\r\n"
                      "Input file \"beta.bgl\"  misc not supported\r\nmax entry count = 4\r\nLink errors detected\a\r\n";
    // A non-negative, non-zero exit still counts as a run, so link() returns true but shows a
    // Warning instead of the success text.
    EXPECT_TRUE(d->link());
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(prompter.messages()[0],
              QStringLiteral("out.bgl : Zelkor a signal\u00e9 des erreurs de fusion (code de sortie 1). Le fichier "
                             "r\u00e9sultat peut \u00eatre incomplet ou absent.\n\nerror in header of input file 2\n"
                             "Input file \"beta.bgl\"  misc not supported"));
    // The output is cleared so that the successful run below is given no leftover lines.
    launcher.output.clear();

    prompter.clear();
    launcher.exitCode = 0;
    EXPECT_TRUE(d->link());
    EXPECT_EQ(prompter.messages(), std::vector<QString>{QStringLiteral("out.bgl correctement g\u00e9n\u00e9r\u00e9.")});

    // A second, English dialog checks the English form of the second message, because that message
    // is language-dependent.
    auto e = dialog();
    e->selectFile(QStringLiteral("alpha.bgl"));
    e->selectFile(QStringLiteral("beta.bgl"));
    e->setResultName(QStringLiteral("x"));
    prompter.clear();
    launcher.exitCode = -1;
    // The return value is not checked here; only the second message matters.
    e->link();
    EXPECT_EQ(prompter.messages().at(1),
              QStringLiteral("Zelkor general error : check if Zelkor v2.0z (32 bits) is correclty installed in your "
                             "Brenvik/w95 folder."));
}

TEST_F(MergeFixture, HelpTopicAndTexts)
{
    auto d = dialog(Language::French);
    QTest::keyClick(d.get(), Qt::Key_F1);
    EXPECT_EQ(help.topics(), std::vector<int>{503});
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Fusion de fichiers BGL (Zelkor)"));
    EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("CommandLink"))->text(), QStringLiteral("&Fusion"));
    EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("CommandClose"))->text(), QStringLiteral("&Fermer"));
    EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("CommandHelp"))->text(), QStringLiteral("A&ide"));
    // 12 is the 8+3 DOS name plus its dot.
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("TextResult"))->maxLength(), 12);
}

// The designer starts on a new folder. Tool menu entries 1 and 2 must be handled by Form1 and
// enabled, and the BackgroundMap file entry must be handled.
TEST(MergeEntries, ToolsEntriesAreConnected)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    for (int i : {1, 2}) {
        QAction* a = d.window.menus().outilChoix[static_cast<std::size_t>(i)];
        EXPECT_TRUE(Form1::handled(a)) << i;
        EXPECT_TRUE(a->isEnabled()) << i;
    }
    EXPECT_TRUE(Form1::handled(d.window.menus().fichierChoix[fichier::BackgroundMap]));
}

}  // namespace
}  // namespace brv::test
