// The language switch with a project open: every menu text follows at once,
// the recent files keep theirs, the settings file says so, and Qt's own
// texts (message box buttons, file dialogs, text field menus) follow too.

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "shell/translations.h"
#include "shell_test_support.h"

namespace brv::test {
namespace {

// Builds a throwaway message box so the text comes from whichever Qt translator is installed at
// the moment of the call; the button exists because it was just set as the box's only standard
// button.
QString buttonText(QMessageBox::StandardButton which)
{
    QMessageBox box;
    box.setStandardButtons(which);
    return box.button(which)->text();
}

TEST(Language, FrenchWithAProjectOpenChangesEveryMenuAndQtsOwnTexts)
{
    TestFolder folder;
    Settings s = folder.defaults();
    // Four recent slots, two of them empty, so the test can see how empty slots are shown before
    // and after the language switch.
    s.lastBrv = {"/tmp/a.brv", "", "/tmp/c.brv", ""};
    folder.writeSettings(s);
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;
    w.FileOpenDirect(folder.writeProject(QStringLiteral("p/a.brv"), QStringLiteral("S")));
    ASSERT_TRUE(w.projectOpen());
    // Before the switch, Qt's own button text is its English source text.
    EXPECT_EQ(buttonText(QMessageBox::Yes), QStringLiteral("&Yes"));
    // The enabled state of each Sections entry is recorded first, so the switch can be shown to
    // neither enable nor disable any of them.
    std::vector<bool> enabledBefore;
    for (QAction* a : w.menus().sectionsChoix) {
        enabledBefore.push_back(a->isEnabled());
    }
    // Opening put the project first: (p/a.brv, /tmp/a.brv, "", /tmp/c.brv).
    const QString opened = QDir::cleanPath(folder.path() + QStringLiteral("/p/a.brv"));
    // mid(3) drops the "&1 " number prefix so only the path is compared; cleanPath gives both
    // sides the same separators.
    ASSERT_EQ(QDir::cleanPath(w.menus().fichierChoix[fichier::Recent1]->text().mid(3)), opened);
    QStringList recentBefore;
    std::vector<bool> recentShownBefore;
    for (int i = 0; i < 4; ++i) {
        recentBefore << w.menus().fichierChoix[static_cast<std::size_t>(fichier::Recent1 + i)]->text();
        recentShownBefore.push_back(w.menus().fichierChoix[static_cast<std::size_t>(fichier::Recent1 + i)]->isVisible());
    }
    EXPECT_EQ(recentBefore[1], QStringLiteral("&2 /tmp/a.brv"));
    // The third slot holds the empty name pushed down from second place and is hidden. The empty
    // fourth name fell off the end, so the last slot shows /tmp/c.brv.
    EXPECT_EQ(recentShownBefore, (std::vector<bool>{true, true, false, true}));

    // Index 1 of the language entries is French; triggering the action follows the same path as
    // choosing it from the menu.
    w.findChild<QAction*>(QStringLiteral("MNU_OptionsLangageChoix_1"))->trigger();

    const MainMenus& m = w.menus();
    EXPECT_EQ(m.fichier->title(), QStringLiteral("&Fichier"));
    EXPECT_EQ(m.outil->title(), QStringLiteral("O&utils"));
    EXPECT_EQ(m.fichierChoix[fichier::Generate]->text(), QStringLiteral("&G\u00e9n\u00e9rer BGL"));
    EXPECT_EQ(m.sectionsChoix[0]->text(), QStringLiteral("&G\u00e9n\u00e9ral"));
    EXPECT_EQ(m.sectionsChoix[2]->text(), QStringLiteral("&Exclusion BGL"));
    EXPECT_EQ(m.optionsChoix[1]->text(), QStringLiteral("&Pr\u00e9f\u00e9rences"));
    EXPECT_EQ(m.optionsChoix[2]->text(), QStringLiteral("&Distribution de la sc\u00e8ne"));
    EXPECT_EQ(m.aideChoix[0]->text(), QStringLiteral("&Index"));
    EXPECT_EQ(m.aideChoix[1]->text(), QStringLiteral("&Didacticiel"));
    EXPECT_EQ(m.aideChoix[5]->text(), QStringLiteral("&Rechercher l'aide sur ..."));
    EXPECT_EQ(m.aideChoix[8]->text(), QStringLiteral("A &propos"));
    EXPECT_EQ(m.morvaAbout->text(), QStringLiteral("About M&ORVA"));
    EXPECT_TRUE(m.langageChoix[1]->isChecked());
    EXPECT_FALSE(m.langageChoix[0]->isChecked());
    // The recent files and the enabled entries stay as they were.
    for (int i = 0; i < 4; ++i) {
        QAction* entry = m.fichierChoix[static_cast<std::size_t>(fichier::Recent1 + i)];
        EXPECT_EQ(entry->text(), recentBefore[i]) << i;
        EXPECT_EQ(entry->isVisible(), recentShownBefore[static_cast<std::size_t>(i)]) << i;
    }
    for (std::size_t i = 0; i < enabledBefore.size(); ++i) {
        EXPECT_EQ(m.sectionsChoix[i]->isEnabled(), enabledBefore[i]) << i;
    }
    // The settings file uses CRLF line ends, so the key is searched with them on both sides to
    // match a whole line.
    EXPECT_TRUE(folder.read(QStringLiteral("brenvik.ini")).contains("\r\nLanguage=1\r\n"));
    EXPECT_TRUE(w.projectOpen());

    // Qt's own texts.
    ASSERT_TRUE(qtTranslationsInstalled()) << "Qt's French translations (qt6-translations-l10n) are not installed";
    EXPECT_EQ(buttonText(QMessageBox::Yes), QStringLiteral("&Oui"));
    // Qt's own Cancel button carries no accelerator mark, in either language.
    EXPECT_EQ(buttonText(QMessageBox::Cancel), QStringLiteral("Annuler"));
    // A non-native file dialog is built from Qt widgets, so its labels can be read and carry Qt's
    // own translation.
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (QLabel* l : files.findChildren<QLabel*>()) {
        labels << l->text();
    }
    // The labels are joined so that one search covers all of them, and the joined text is printed
    // if the search fails.
    EXPECT_TRUE(labels.join(QLatin1Char('|')).contains(QStringLiteral("Voir dans"))) << labels.join(QLatin1Char('|')).toStdString();

    // And back.
    w.findChild<QAction*>(QStringLiteral("MNU_OptionsLangageChoix_0"))->trigger();
    // Going back to English removes Qt's translator as well, so its texts fall back to their
    // English source.
    EXPECT_FALSE(qtTranslationsInstalled());
    EXPECT_EQ(buttonText(QMessageBox::Yes), QStringLiteral("&Yes"));
    EXPECT_EQ(m.aideChoix[0]->text(), QStringLiteral("&Contents"));
    EXPECT_TRUE(folder.read(QStringLiteral("brenvik.ini")).contains("\r\nLanguage=0\r\n"));
}

}  // namespace
}  // namespace brv::test
