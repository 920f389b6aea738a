// The help: every topic the designer asks for has its page in both
// languages and the contents reach every page; the viewer shows topics,
// the contents, the keyword search and its own help, reports a page that is
// not there, and stays usable beside a modal dialog; the Help menu, F1 and
// the About windows.

#include <QDir>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <set>

#include "shell/about.h"
#include "kit/designer_dialog.h"
#include "shell/gallery.h"
#include "shell/help_viewer.h"
#include "shell/section_exclusion.h"
#include "shell_test_support.h"

namespace brv::test {
namespace {

// The English and French pages live in subfolders of this folder, help/en and help/fr, as the F1
// test shows.
const QString kHelp = QStringLiteral(BRENVIK_PROGRAM_DIR "/help");

// helpFolder maps the program folder and a language to that language's page folder.
QString folderOf(Language l)
{
    return helpFolder(QStringLiteral(BRENVIK_PROGRAM_DIR), l);
}

const Language kLanguages[] = {Language::English, Language::French};

TEST(HelpPages, EveryTopicHasItsPageInBothLanguagesAndTheContentsReachEveryPage)
{
    for (Language l : kLanguages) {
        const QDir folder(folderOf(l));
        ASSERT_TRUE(folder.exists()) << folder.path().toStdString();
        for (const HelpTopic& t : helpTopics()) {
            // Each topic number names one page file, which must exist and have a title.
            const QString page = folder.filePath(helpPageName(t.number));
            EXPECT_TRUE(QFileInfo(page).isFile()) << page.toStdString() << " (" << t.about << ")";
            EXPECT_FALSE(pageTitle(page).isEmpty()) << page.toStdString();
        }
        // Every page of the folder is linked from the contents, and every
        // link of the contents leads to a page.
        std::set<QString> linked;
        // Each contents entry must point at an existing page and sit under a named section.
        for (const ContentsEntry& e : readContents(folder.path())) {
            EXPECT_TRUE(folder.exists(e.page)) << e.page.toStdString();
            EXPECT_FALSE(e.section.isEmpty()) << e.page.toStdString();
            linked.insert(e.page);
        }
        for (const QString& page : folder.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
            // The contents page itself is the only page that need not be linked from the contents.
            if (page != QLatin1String(kContentsPage)) {
                EXPECT_TRUE(linked.count(page) == 1) << page.toStdString() << " is not in the contents";
            }
            // Names keep the 8.3 rule of the program folder.
            EXPECT_LE(QFileInfo(page).completeBaseName().size(), 8) << page.toStdString();
        }
        // Links between pages and pictures lead somewhere, and pages carry keywords.
        static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#]+)"));
        for (const QString& page : folder.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
            QFile f(folder.filePath(page));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(f.readAll());
            for (auto it = link.globalMatch(html); it.hasNext();) {
                const QString target = it.next().captured(1);
                EXPECT_TRUE(folder.exists(target)) << page.toStdString() << " -> " << target.toStdString();
            }
            // Every page but the contents carries a keywords meta tag.
            if (page != QLatin1String(kContentsPage)) {
                EXPECT_TRUE(html.contains(QLatin1String("name=\"keywords\""))) << page.toStdString();
            }
        }
    }
}

// The sample project is opened so that dialogs that need a project can open.
TEST(HelpPages, EveryDialogOfTheGalleryHasATopicWithPages)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;
    w.FileOpenDirect(QStringLiteral(BRENVIK_PROGRAM_DIR "/samples/demo.brv"));
    ASSERT_TRUE(w.projectOpen());
    std::set<int> known;
    for (const HelpTopic& t : helpTopics()) {
        known.insert(t.number);
    }
    int dialogs = 0;
    for (const GalleryEntry& e : galleryEntries()) {
        QWidget* win = e.open(w);
        ASSERT_NE(win, nullptr) << e.name.toStdString();
        // A gallery window may be a dialog itself or hold dialogs, and each one found is counted
        // and checked.
        QList<DesignerDialog*> found = win->findChildren<DesignerDialog*>();
        if (auto* self = qobject_cast<DesignerDialog*>(win)) {
            found.prepend(self);
        }
        for (DesignerDialog* dlg : found) {
            ++dialogs;
            EXPECT_TRUE(known.count(dlg->helpTopic()) == 1)
                << e.name.toStdString() << " asks for topic " << dlg->helpTopic() << ", which has no page";
        }
        // Windows the entry marks as owned are deleted here; `close` handles whatever the entry
        // left open in the main window.
        if (e.owned) {
            delete win;
        }
        if (e.close) {
            e.close(w);
        }
    }
    EXPECT_GE(dialogs, 6);
    // The document is marked saved, so the designer ends with no unsaved changes.
    w.document().markSaved();
}

TEST(HelpViewer, ShowsTopicsContentsSearchAndItsOwnHelp)
{
    HelpViewer v;
    v.setFolder(folderOf(Language::English), Language::English);
    // Topic 140 maps to page t140.htm.
    v.showTopic(140);
    EXPECT_FALSE(v.reportingMissing());
    EXPECT_EQ(QFileInfo(v.currentPage().toLocalFile()).fileName(), QStringLiteral("t140.htm"));
    EXPECT_TRUE(v.windowTitle().startsWith(QLatin1String("Brenvik Help - ")));
    EXPECT_TRUE(v.shownText().contains(QLatin1String("Grid"))) << v.shownText().left(200).toStdString();
    // The contents follow the page.
    ASSERT_NE(v.contentsTree()->currentItem(), nullptr);
    // Each contents item keeps its page's file name in Qt::UserRole, which the current item must
    // match.
    EXPECT_EQ(v.contentsTree()->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("t140.htm"));

    v.showContents();
    EXPECT_EQ(QFileInfo(v.currentPage().toLocalFile()).fileName(), QStringLiteral("contents.htm"));
    // The contents page names the help once.
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Brenvik Help - Contents"));
    // Tab 0 holds the contents and tab 1 the keyword search.
    EXPECT_EQ(v.tabs()->currentIndex(), 0);
    EXPECT_GT(v.contentsTree()->topLevelItemCount(), 2);

    // Keyword search: an empty keyword lists every keyword.
    v.showSearch();
    EXPECT_EQ(v.tabs()->currentIndex(), 1);
    EXPECT_TRUE(v.keywordField()->text().isEmpty());
    const int all = v.indexList()->count();
    EXPECT_GT(all, 40);
    // Typing filters the full keyword list down to the keywords that start with the typed text,
    // ignoring case.
    QTest::keyClicks(v.keywordField(), QStringLiteral("exclu"));
    ASSERT_GT(v.indexList()->count(), 0);
    EXPECT_LT(v.indexList()->count(), all);
    for (int i = 0; i < v.indexList()->count(); ++i) {
        EXPECT_TRUE(v.indexList()->item(i)->text().startsWith(QLatin1String("exclu"), Qt::CaseInsensitive))
            << v.indexList()->item(i)->text().toStdString();
    }
    v.openIndexLine(0);
    EXPECT_FALSE(v.currentPage().isEmpty());
    // Words no keyword starts with: the pages that hold them.
    v.keywordField()->clear();
    // When no keyword starts with the words, the search lists pages holding them by title; these
    // two words lead to one page.
    QTest::keyClicks(v.keywordField(), QStringLiteral("overrun beyond"));
    ASSERT_EQ(v.indexList()->count(), 1);
    EXPECT_EQ(v.indexList()->item(0)->text(), QStringLiteral("Runway thresholds"));

    v.showHelpOnHelp();
    EXPECT_EQ(QFileInfo(v.currentPage().toLocalFile()).fileName(), QStringLiteral("helphelp.htm"));

    // Back and forward through the pages seen.
    v.browser()->backward();
    EXPECT_NE(QFileInfo(v.currentPage().toLocalFile()).fileName(), QStringLiteral("helphelp.htm"));
}

TEST(HelpViewer, ReportsMissingTopicsAndFoldersAndOpensOnlyItsPages)
{
    HelpViewer v;
    v.setFolder(folderOf(Language::French), Language::French);
    // An unknown topic shows a report in the viewer's language and leaves no current page.
    v.showTopic(999);
    EXPECT_TRUE(v.reportingMissing());
    EXPECT_TRUE(v.currentPage().isEmpty());
    EXPECT_TRUE(v.shownText().contains(QLatin1String("La rubrique d'aide 999 n'existe pas"))) << v.shownText().toStdString();
    v.showTopic(100);
    EXPECT_FALSE(v.reportingMissing());
    EXPECT_EQ(QFileInfo(v.currentPage().toLocalFile()).fileName(), QStringLiteral("t100.htm"));
    EXPECT_EQ(v.windowTitle().left(15), QStringLiteral("Aide de Brenvik"));
    v.showContents();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Aide de Brenvik - Sommaire"));
    v.showTopic(100);

    // A link that leaves the help folder opens nothing.
    const QUrl before = v.currentPage();
    // A relative path out of the folder, a web address and an absolute local file all leave the
    // current page as it was.
    emit v.browser()->anchorClicked(QUrl(QStringLiteral("../../resource/objects.dat")));
    emit v.browser()->anchorClicked(QUrl(QStringLiteral("https://example.com/")));
    emit v.browser()->anchorClicked(QUrl::fromLocalFile(QStringLiteral("/etc/passwd")));
    EXPECT_EQ(v.currentPage(), before);
    // A relative link to a page inside the help folder does open.
    emit v.browser()->anchorClicked(QUrl(QStringLiteral("t140.htm")));
    EXPECT_EQ(QFileInfo(v.currentPage().toLocalFile()).fileName(), QStringLiteral("t140.htm"));

    TestFolder empty;
    // This folder is never created, so even the contents page is reported as missing.
    v.setFolder(empty.file(QStringLiteral("help/en")), Language::English);
    v.showContents();
    EXPECT_TRUE(v.reportingMissing());
    EXPECT_TRUE(v.shownText().contains(QLatin1String("The help file"))) << v.shownText().toStdString();
}

TEST(HelpMenu, EntriesAndF1AskForTheirHelp)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;
    // The window takes ownership of the recorder; the raw pointer stays usable because the window
    // outlives the checks.
    auto recording = std::make_unique<RecordingHelp>();
    RecordingHelp* help = recording.get();
    w.setHelp(std::move(recording));
    // Of the six entries triggered, the first asks for the contents, the next three for topics
    // 840, 850 and 860 in that order, then search and help on help.
    for (int i : {0, 1, 2, 3, 5, 6}) {
        QAction* a = w.menus().aideChoix[static_cast<std::size_t>(i)];
        EXPECT_TRUE(a->isEnabled()) << i;
        a->trigger();
    }
    using R = RecordingHelp::Request;
    ASSERT_EQ(help->asked.size(), 6u);
    EXPECT_EQ(help->asked[0].request, R::Contents);
    EXPECT_EQ(help->topics(), (std::vector<int>{840, 850, 860}));
    EXPECT_EQ(help->asked[4].request, R::Search);
    EXPECT_EQ(help->asked[5].request, R::HelpOnHelp);

    w.show();
    w.activateWindow();
    // F1 reaches the window only once it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(help->asked.size(), 7u);
    EXPECT_EQ(help->asked.back().request, R::Contents);

    // Sections and Options entries of this family are connected; those that
    // need a project wait for one.
    EXPECT_FALSE(w.menus().sectionsChoix[0]->isEnabled());
    EXPECT_TRUE(w.menus().optionsChoix[1]->isEnabled());
    w.FileNew();
    for (int i : {0, 1, 2}) {
        EXPECT_TRUE(w.menus().sectionsChoix[static_cast<std::size_t>(i)]->isEnabled()) << i;
    }
    EXPECT_TRUE(w.menus().optionsChoix[2]->isEnabled());
    EXPECT_TRUE(w.menus().aideChoix[8]->isEnabled());
    EXPECT_TRUE(w.menus().morvaAbout->isEnabled());
}

TEST(HelpMenu, F1InAModalDialogOpensAViewerThatCanBeUsed)
{
    TestFolder folder;
    // The program folder's pages.
    const QDir from(kHelp);
    // The pages of both languages are copied into the test folder the designer starts on.
    for (const char* lang : {"en", "fr"}) {
        QDir().mkpath(folder.file(QStringLiteral("help/%1").arg(QLatin1String(lang))));
        const QDir src(from.filePath(QLatin1String(lang)));
        for (const QString& f : src.entryList(QDir::Files)) {
            QFile::copy(src.filePath(f), folder.file(QStringLiteral("help/%1/%2").arg(QLatin1String(lang), f)));
        }
    }
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;
    w.show();
    w.FileNew();
    auto* service = dynamic_cast<HelpViewerService*>(&w.help());
    ASSERT_NE(service, nullptr);

    bool checked = false;
    // With a zero delay this runs once the modal dialog's own event loop is turning, because
    // openExclusionDialog does not return until the dialog closes.
    QTimer::singleShot(0, &w, [&] {
        auto* dialog = qobject_cast<frmSecEx*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog";
            return;
        }
        QTest::keyClick(dialog, Qt::Key_F1);
        HelpViewer* v = service->viewer();
        if (v == nullptr) {
            ADD_FAILURE() << "no viewer";
            dialog->reject();
            return;
        }
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(QFileInfo(v->currentPage().toLocalFile()).fileName(), helpPageName(frmSecEx::kHelpTopic));
        // The viewer is made transient for the dialog, so it opens above it.
        EXPECT_EQ(v->windowHandle()->transientParent(), dialog->windowHandle());
        // The dialog's modality does not block the viewer: a click reaches it.
        QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("CommandIndex")), Qt::LeftButton);
        EXPECT_EQ(v->tabs()->currentIndex(), 1);
        checked = true;
        // Rejecting ends the dialog's loop so openExclusionDialog can return and `checked` can be
        // tested.
        dialog->reject();
    });
    openExclusionDialog(w);
    EXPECT_TRUE(checked);
    // Without a dialog the viewer belongs to the main window again.
    w.help().showTopic(860);
    EXPECT_EQ(service->viewer()->windowHandle()->transientParent(), w.windowHandle());
    EXPECT_TRUE(service->viewer()->currentPage().toLocalFile().endsWith(QLatin1String("help/en/t860.htm")));
    // The pages follow the language.
    w.SetLanguage(1);
    w.help().showTopic(860);
    EXPECT_TRUE(service->viewer()->currentPage().toLocalFile().endsWith(QLatin1String("help/fr/t860.htm")));
    w.SetLanguage(0);
}

TEST(AboutWindows, NameVersionAndComponentsInBothLanguages)
{
    const QImage picture(QStringLiteral(BRENVIK_PROGRAM_DIR "/resource/start1.bmp"));
    // The last argument is the Morva version, shown as "Morva 2.0" in the English text and "MORVA
    // 2.0" in the Morva window.
    frmAbout en(Language::English, picture, QStringLiteral("2.0"));
    EXPECT_EQ(en.windowTitle(), QStringLiteral("About Brenvik"));
    for (const char* t : {"Brenvik v2.10", "Morva 2.0", "Zelkor 2.11", "scenery assembler", "BGL linker"}) {
        EXPECT_TRUE(en.textShown().contains(QLatin1String(t))) << t;
    }
    frmAbout fr(Language::French, picture, QStringLiteral("2.0"));
    EXPECT_EQ(fr.windowTitle(), QStringLiteral("A propos de Brenvik"));
    EXPECT_TRUE(fr.textShown().contains(QStringLiteral("Programmes livr\u00e9s avec le concepteur")));
    EXPECT_TRUE(fr.textShown().contains(QLatin1String("Zelkor 2.11")));

    frmAboutMorva m(Language::French, QStringLiteral("2.0"));
    EXPECT_EQ(m.windowTitle(), QStringLiteral("A propos de MORVA"));
    EXPECT_TRUE(m.textShown().contains(QLatin1String("MORVA 2.0")));
    EXPECT_TRUE(m.textShown().contains(QStringLiteral("Assembleur de sc\u00e8nes")));
}

}  // namespace
}  // namespace brv::test
