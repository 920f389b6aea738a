// The 3D object catalogue as the main window uses it: built at start-up,
// its findings shown after a load, sorted again by a language switch.

#include <QAction>
#include <gtest/gtest.h>

#include "model/kinds.h"
#include "test_folder.h"

namespace brv::test {
namespace {

// Each test starts a Designer over a TestFolder. Without objects.dat, start() fails with one
// message in two languages. A project with an unknown object type and a missing macro file still
// opens, with a warning and an error shown. Triggering the language action must leave the
// catalogue rows sorted by the French names.
TEST(Catalogue, MissingDataFileEndsTheStartUp)
{
    TestFolder folder;
    QFile::remove(folder.file(QStringLiteral("resource/objects.dat")));
    Designer d(folder.path());
    EXPECT_FALSE(d.start());
    ASSERT_EQ(d.prompter.messages().size(), 1u);
    // The message names the file with a backslash and gives the English text first, then the
    // French after a blank line.
    EXPECT_TRUE(d.prompter.messages()[0].startsWith(
        QStringLiteral("The file resource\\objects.dat is missing or damaged in your Brenvik folder (")));
    EXPECT_TRUE(d.prompter.messages()[0].contains(QStringLiteral("\n\nLe fichier resource\\objects.dat est absent")));
}

TEST(Catalogue, FindingsOfALoadAreShownAndTheProjectStaysOpen)
{
    TestFolder folder;
    folder.write(QStringLiteral("p/obj.brv"),
                 "GENERAL\r\n-ECHELLE = 1 \r\n\r\nSCENE\r\n-NOM = Objects \r\n\r\n"
                 "POLY3D 1\r\n-TYPE = NOSUCHOBJ \r\n-POSX = 10 \r\n-POSY = 20 \r\n\r\n"
                 "POLY3D 2\r\n-TYPE = @nomacro.api \r\n-POSX = 30 \r\n-POSY = 40 \r\n\r\nFIN\r\n");
    Designer d(folder.path());
    ASSERT_TRUE(d.start(folder.file(QStringLiteral("p/obj.brv"))));
    EXPECT_TRUE(d.window.projectOpen());
    EXPECT_EQ(d.window.scenery().count(Kind::Poly3d), 2);
    // One finding per object: the unknown key becomes a user macro, the
    // missing macro file is reported.
    ASSERT_GE(d.prompter.messages().size(), 2u);
    // Every shown prompt is scanned, so the test needs one warning and one error but not their
    // order.
    bool warning = false;
    bool error = false;
    for (const auto& p : d.prompter.shown()) {
        warning = warning || p.icon == MsgIcon::Warning;
        error = error || p.icon == MsgIcon::Error;
    }
    EXPECT_TRUE(warning);
    EXPECT_TRUE(error);
    const int typeRow = rowOfKey(Kind::Poly3d, "-TYPE");
    // The second object's name cell must begin with "@", as its -TYPE was written.
    EXPECT_EQ(d.window.scenery().object(Kind::Poly3d, 1).cell(typeRow, cols::objectType::Name).toText().substr(0, 1), "@");
}

TEST(Catalogue, LanguageSwitchSortsByTheNewNames)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    const Catalogue& cat = d.window.catalogue();
    ASSERT_TRUE(cat.built());
    auto sortedBy = [&](Language language) {
        // The loop starts at kShapeRows + 1 and compares each row with the one before, so the
        // first kShapeRows rows are left out of the order check.
        for (int r = Catalogue::kShapeRows + 1; r < cat.rowCount(); ++r) {
            if (cat.row(r - 1).name(language) > cat.row(r).name(language)) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(sortedBy(Language::English));
    // After this action the same rows must be in order by their French names.
    d.window.findChild<QAction*>(QStringLiteral("MNU_OptionsLangageChoix_1"))->trigger();
    EXPECT_TRUE(sortedBy(Language::French));
}

}  // namespace
}  // namespace brv::test
