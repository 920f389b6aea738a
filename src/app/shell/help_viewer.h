#pragma once
// The designer's help: HTML pages in the program folder's help/en and
// help/fr, one page per topic number ("t740.htm"), a contents page
// (contents.htm) and the viewer's own help (helphelp.htm). The viewer shows
// the contents and index, a topic by number, a keyword search and its own
// help, in a window of its own that stays usable beside the dialogs.

#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/help.h"
#include "text/language.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace brv {

// A topic the designer's windows and menus ask for.
struct HelpTopic {
    int number;
    const char* about;  // what the page explains (the window's name)
};
// Every topic number the designer uses, each with a page in both languages.
const std::vector<HelpTopic>& helpTopics();
// The page of a topic: "t740.htm", "t150.htm".
QString helpPageName(int topic);
// The pages of a language: the program folder's help/en or help/fr.
QString helpFolder(const QString& programFolder, Language language);
inline const char* const kContentsPage = "contents.htm";
inline const char* const kHelpOnHelpPage = "helphelp.htm";

// One line of the contents: the section it belongs to, the page's title as
// the contents page links it, and the page's file name.
struct ContentsEntry {
    QString section;
    QString title;
    QString page;
};
// The sections and links of contents.htm, in order; empty when the page
// cannot be read.
std::vector<ContentsEntry> readContents(const QString& folder);

// One line of the keyword index.
struct IndexEntry {
    QString keyword;
    QString page;
    QString title;
};
// Every page's keywords (its "keywords" meta line) and its title, sorted.
std::vector<IndexEntry> readIndex(const QString& folder);
// The title of a page ("" when it has none or cannot be read).
QString pageTitle(const QString& path);

// The page view: opens our own pages only and shows nothing for a picture
// that is not there yet.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
};

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // The folder of the pages and the language of the viewer's own texts.
    void setFolder(const QString& folder, Language language);
    QString folder() const { return folder_; }

    void showContents();
    void showTopic(int topic);
    // The index tab with the keyword typed in (empty: every keyword).
    void showSearch(const QString& keyword = {});
    void showHelpOnHelp();

    // The page shown (empty while a missing page is reported).
    QUrl currentPage() const;
    QString currentTitle() const;
    // True while the view reports a page or help folder that is not there.
    bool reportingMissing() const { return missing_; }
    QString shownText() const;

    QTextBrowser* browser() const { return browser_; }
    QTreeWidget* contentsTree() const { return tree_; }
    QListWidget* indexList() const { return list_; }
    QLineEdit* keywordField() const { return keyword_; }
    QTabWidget* tabs() const { return tabs_; }
    // Opens the page of index line `row`.
    void openIndexLine(int row);

protected:
    // Escape closes the viewer.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void retext();
    bool openPage(const QString& page, const QString& missingEn, const QString& missingFr);
    void reportMissing(const QString& message);
    void fillContents();
    void fillIndex(const QString& typed);
    void sourceChanged(const QUrl& url);
    void linkClicked(const QUrl& url);

    QString folder_;
    Language language_ = Language::English;
    bool missing_ = false;
    std::vector<IndexEntry> index_;
    bool indexRead_ = false;
    QString indexFolder_;

    QPushButton* contentsButton_ = nullptr;
    QPushButton* indexButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* forwardButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QLabel* keywordLabel_ = nullptr;
    QLineEdit* keyword_ = nullptr;
    QLabel* listLabel_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* displayButton_ = nullptr;
    HelpBrowser* browser_ = nullptr;
};

// Where a window of the given frame goes: centred over `over` (or over
// `available` without one), smaller than `available` when it does not fit,
// and moved into it.
QRect placeWithin(QSize frame, const QRect& over, const QRect& available);

// The designer's help service: opens the viewer (one window, made on the
// first request) on the pages of the language in force. Over a modal
// dialog the viewer is that dialog's companion window, so that it can be
// read and used while the dialog stays open.
class HelpViewerService : public HelpService {
public:
    HelpViewerService(QWidget* owner, std::function<QString()> folder, std::function<Language()> language);
    ~HelpViewerService() override;
    void showContents() override;
    void showTopic(int topic) override;
    void showSearch() override;
    void showHelpOnHelp() override;
    // The viewer; null until help was first asked for.
    HelpViewer* viewer() const { return viewer_; }

private:
    HelpViewer* open();

    QPointer<QWidget> owner_;
    std::function<QString()> folder_;
    std::function<Language()> language_;
    QPointer<HelpViewer> viewer_;
};

}  // namespace brv
