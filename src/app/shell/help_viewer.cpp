/*
 * Reads a folder of HTML help pages for one language and shows them in a window with a contents
 * tree, a keyword index and a browser pane. The contents come from the h2 headings and links of
 * the contents page. The index comes from each page's title and keywords meta list, sorted with a
 * case-insensitive collator, and falls back to a full-text search when no keyword matches.
 * HelpViewer keeps the folder, the language and a missing-page flag, which openPage, linkClicked
 * and reportMissing set and from which retext rebuilds every caption and the window title.
 * HelpViewerService makes one viewer lazily, gives it the current folder and language on each
 * request, ties it to the active modal dialog or the owner window, and places it on a screen
 * whenever it is not visible.
 */
#include "shell/help_viewer.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "kit/designer_dialog.h"
#include "kit/texts.h"

namespace brv {

namespace {

// The viewer's page size, and the frame a window system usually draws
// around it (before the first showing tells the real one).
constexpr int kViewerWidth = 980;
constexpr int kViewerHeight = 640;
// These frame sizes are used only until the window system has drawn a frame; after that, open
// measures the real margins.
constexpr int kFrameBorder = 4;
constexpr int kTitleBarHeight = 30;

}  // namespace

// A function-local static, built on the first call and shared by reference from then on.
const std::vector<HelpTopic>& helpTopics()
{
    static const std::vector<HelpTopic> topics = {
        {10, "main window and menus"},
        {20, "building, copying and starting the simulator"},
        {100, "frmSecGeneral"},
        {101, "frmSecPaysage"},
        {110, "frmSecIn"},
        {120, "frmSecEx"},
        {130, "frmSecDi"},
        {140, "frmPath"},
        {150, "frmMap"},
        {350, "frmSelOb"},
        {501, "frmPolTx"},
        {502, "frmOutSy"},
        {503, "frmOutBg"},
        {504, "frmOsmImport, frmOsmReport"},
        {710, "FrmPol"},
        {720, "FrmRte"},
        {730, "frmBat"},
        {740, "frmPis"},
        {741, "FrmPisSe"},
        {742, "FrmPisIl"},
        {743, "frmPisVa, frmPisPa, frmPisTv"},
        {744, "frmPisSi"},
        {745, "frmPisMa"},
        {746, "frmPisDy"},
        {750, "frmP3d"},
        {760, "frmFue"},
        {770, "frmDyn"},
        {780, "frmPos"},
        {790, "frmATI"},
        {800, "frmVOR"},
        {810, "frmNDB"},
        {830, "frmColor"},
        {840, "tutorial"},
        {850, "troubleshooting"},
        {860, "hot keys"},
        {870, "frm3DView"},
    };
    return topics;
}

QString helpPageName(int topic)
{
    // Pads to three digits: topic 10 gives t010.htm and topic 350 gives t350.htm; a topic above
    // 999 simply gets more digits.
    return QStringLiteral("t%1.htm").arg(topic, 3, 10, QLatin1Char('0'));
}

QString helpFolder(const QString& programFolder, Language language)
{
    // Any language other than French takes the English folder.
    return QDir(programFolder).filePath(language == Language::French ? QStringLiteral("help/fr") : QStringLiteral("help/en"));
}

namespace {

QString readPage(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // An unreadable file gives an empty string, which callers treat as a page with no title,
        // no contents and no text.
        return {};
    }
    // Our pages are UTF-8; a page that says otherwise is read as it says.
    const QByteArray bytes = f.readAll();
    // decoderForHtml goes by a byte order mark or a charset declared in the bytes; when that gives
    // no valid decoder, UTF-8 is used.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid()) {
        decoder = QStringDecoder(QStringDecoder::Utf8);
    }
    return decoder(bytes);
}

// The plain text of an HTML piece (tags out, entities decoded).
QString plain(const QString& html)
{
    // simplified also folds runs of spaces and line breaks into single spaces, so a title written
    // over several lines becomes one line.
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QString titleOf(const QString& html)
{
    // Non-greedy with dot matching newlines, so a title split over lines is found and only the
    // first title element counts.
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(html);
    return m.hasMatch() ? plain(m.captured(1)) : QString();
}

// Only files of the help folder are opened: a link elsewhere is ignored.
bool insideFolder(const QString& folder, const QUrl& url)
{
    // URLs with any other scheme, such as http or mailto, are refused outright.
    if (!url.isLocalFile() && !url.isRelative()) {
        return false;
    }
    // A relative URL is taken against the help folder, an absolute file URL as it stands.
    const QString file = QFileInfo(url.isRelative() ? QDir(folder).filePath(url.path()) : url.toLocalFile())
                             .absoluteFilePath();
    // The trailing slash stops a sibling folder with the same prefix, such as help/en2 beside
    // help/en, from passing.
    const QString root = QFileInfo(folder).absoluteFilePath() + QLatin1Char('/');
    return file.startsWith(root);
}

}  // namespace

QString pageTitle(const QString& path)
{
    return titleOf(readPage(path));
}

std::vector<ContentsEntry> readContents(const QString& folder)
{
    std::vector<ContentsEntry> out;
    const QString html = readPage(QDir(folder).filePath(QString::fromLatin1(kContentsPage)));
    if (html.isEmpty()) {
        return out;
    }
    // Sections are h2 headings; every link after one belongs to it.
    static const QRegularExpression pieces(
        QStringLiteral("<h2[^>]*>(.*?)</h2>|<a\\s+href=\"([^\"#]+)(?:#[^\"]*)?\"[^>]*>(.*?)</a>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString section;
    // Matches come in document order, so section always holds the last heading seen, and links
    // before any heading get an empty section.
    for (auto it = pieces.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            section = plain(m.captured(1));
        } else {
            out.push_back({section, plain(m.captured(3)), m.captured(2)});
        }
    }
    return out;
}

std::vector<IndexEntry> readIndex(const QString& folder)
{
    std::vector<IndexEntry> out;
    static const QRegularExpression keywords(
        QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    // Pages come in file-name order, which decides the order of entries that the sort below finds
    // equal.
    const QStringList pages = QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    for (const QString& page : pages) {
        const QString html = readPage(QDir(folder).filePath(page));
        const QString title = titleOf(html);
        if (!title.isEmpty()) {
            // Each titled page is indexed under its own title with keyword equal to title;
            // fillIndex shows such a line as the title alone.
            out.push_back({title, page, title});
        }
        const QRegularExpressionMatch m = keywords.match(html);
        if (m.hasMatch()) {
            // Keywords are separated by semicolons: content="runway; lights;" gives runway and
            // lights, and the empty piece is skipped.
            for (const QString& k : plain(m.captured(1)).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QString word = k.trimmed();
                if (!word.isEmpty()) {
                    out.push_back({word, page, title});
                }
            }
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorts by keyword, then by title, both case-insensitive and locale-aware; stable_sort keeps
    // page-name order for full ties.
    std::stable_sort(out.begin(), out.end(), [&collator](const IndexEntry& a, const IndexEntry& b) {
        const int c = collator.compare(a.keyword, b.keyword);
        return c != 0 ? c < 0 : collator.compare(a.title, b.title) < 0;
    });
    return out;
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // The base class looks names up in the search paths set by setFolder.
    const QVariant v = QTextBrowser::loadResource(type, name);
    if (type == QTextDocument::ImageResource && !v.isValid()) {
        // A picture that is not there takes no room.
        QImage none(1, 1, QImage::Format_ARGB32);
        none.fill(Qt::transparent);
        return none;
    }
    if (type == QTextDocument::ImageResource) {
        // Pictures of wide windows are shown narrower, so that a page reads
        // without scrolling sideways.
        constexpr int kWidest = 600;
        QImage picture;
        // The base result may be an image or the file's raw bytes; bytes are decoded here so that
        // the width can be checked.
        if (v.canConvert<QImage>() && v.typeId() != QMetaType::QByteArray) {
            picture = v.value<QImage>();
        } else if (v.typeId() == QMetaType::QByteArray) {
            picture.loadFromData(v.toByteArray());
        }
        if (!picture.isNull() && picture.width() > kWidest) {
            // A 1000x700 picture becomes 600x420, keeping its proportions.
            return picture.scaledToWidth(kWidest, Qt::SmoothTransformation);
        }
    }
    return v;
}

// ---- HelpViewer ----

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    // With delete-on-close off, closing only hides the viewer, so the service keeps reusing the
    // same one.
    setAttribute(Qt::WA_DeleteOnClose, false);
    keepReadingTabOrder(this);

    // Buttons are made without text; retext gives every caption.
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    contentsButton_ = button("CommandSommaire");
    indexButton_ = button("CommandIndex");
    backButton_ = button("CommandPrecedent");
    forwardButton_ = button("CommandSuivant");
    helpButton_ = button("CommandAideAide");
    auto* bar = new QHBoxLayout;
    // The help-on-help button stands apart at the right, after the stretch.
    for (QPushButton* b : {contentsButton_, indexButton_, backButton_, forwardButton_}) {
        bar->addWidget(b);
    }
    bar->addStretch(1);
    bar->addWidget(helpButton_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabAide"));
    tree_ = new QTreeWidget(tabs_);
    tree_->setObjectName(QStringLiteral("TreeSommaire"));
    tree_->setHeaderHidden(true);
    // Tab 0 is the contents tree and tab 1 the index page; showContents, showSearch and retext
    // rely on these positions.
    tabs_->addTab(tree_, QString());

    auto* index = new QWidget(tabs_);
    auto* il = new QVBoxLayout(index);
    keyword_ = new QLineEdit(index);
    keyword_->setObjectName(QStringLiteral("TextMotCle"));
    keyword_->setClearButtonEnabled(true);
    keywordLabel_ = new QLabel(index);
    keywordLabel_->setBuddy(keyword_);
    keywordLabel_->setWordWrap(true);
    list_ = new QListWidget(index);
    list_->setObjectName(QStringLiteral("ListIndex"));
    listLabel_ = new QLabel(index);
    listLabel_->setBuddy(list_);
    displayButton_ = new QPushButton(index);
    displayButton_->setObjectName(QStringLiteral("CommandAfficher"));
    il->addWidget(keywordLabel_);
    il->addWidget(keyword_);
    il->addWidget(listLabel_);
    il->addWidget(list_, 1);
    il->addWidget(displayButton_, 0, Qt::AlignRight);
    tabs_->addTab(index, QString());

    browser_ = new HelpBrowser(this);
    browser_->setObjectName(QStringLiteral("BrowserPage"));
    // The browser follows no link by itself: anchorClicked goes to linkClicked, which checks the
    // folder first.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 680});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);
    resize(kViewerWidth, kViewerHeight);

    connect(contentsButton_, &QPushButton::clicked, this, [this] { showContents(); });
    connect(indexButton_, &QPushButton::clicked, this, [this] { showSearch(keyword_->text()); });
    connect(backButton_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forwardButton_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(helpButton_, &QPushButton::clicked, this, [this] { showHelpOnHelp(); });
    // Back and Forward are enabled only while the browser's history has a page in that direction.
    connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forwardButton_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { sourceChanged(url); });
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { linkClicked(url); });
    // Activation and a single click both open the page; section items carry no page and do
    // nothing.
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QString page = item->data(0, Qt::UserRole).toString();
        if (!page.isEmpty()) {
            openPage(page, {}, {});
        }
    });
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString page = item->data(0, Qt::UserRole).toString();
        if (!page.isEmpty()) {
            openPage(page, {}, {});
        }
    });
    // textEdited fires only for typing, not for setText, which is why showSearch refills the list
    // itself.
    connect(keyword_, &QLineEdit::textEdited, this, [this](const QString& t) { fillIndex(t); });
    // Return opens the current row, which fillIndex sets to the first line after every refill.
    connect(keyword_, &QLineEdit::returnPressed, this, [this] { openIndexLine(list_->currentRow()); });
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { openIndexLine(list_->row(item)); });
    connect(displayButton_, &QPushButton::clicked, this, [this] { openIndexLine(list_->currentRow()); });
    backButton_->setEnabled(false);
    forwardButton_->setEnabled(false);
    retext();
}

void HelpViewer::retext()
{
    // A page whose own title already names the help (the contents page) is
    // not named twice.
    const QString name = pick(language_, "Brenvik Help", "Aide de Brenvik");
    const QString page = currentTitle();
    // A page titled Runways gives "Brenvik Help - Runways", a page titled "Brenvik Help contents"
    // keeps its own title, and no page gives the help's name alone.
    setWindowTitle(page.isEmpty() ? name : page.startsWith(name) ? page : name + QStringLiteral(" - ") + page);
    contentsButton_->setText(pick(language_, "&Contents", "&Sommaire"));
    indexButton_->setText(pick(language_, "&Index", "&Index"));
    backButton_->setText(pick(language_, "&Back", "&Pr\xc3\xa9" "c\xc3\xa9" "dent"));
    forwardButton_->setText(pick(language_, "&Forward", "S&uivant"));
    helpButton_->setText(pick(language_, "&How to use help", "&Comment utiliser l'aide"));
    tabs_->setTabText(0, pick(language_, "Contents", "Sommaire"));
    tabs_->setTabText(1, pick(language_, "Index", "Index"));
    keywordLabel_->setText(pick(language_, "&Type the first letters of the word you are looking for:",
                                "&Tapez les premi\xc3\xa8res lettres du mot recherch\xc3\xa9 :"));
    displayButton_->setText(pick(language_, "&Display", "&Afficher"));
    browser_->setAccessibleName(pick(language_, "Help page", "Page d'aide"));
    tree_->setAccessibleName(pick(language_, "Contents", "Sommaire"));
    keyword_->setAccessibleName(pick(language_, "Keyword", "Mot cl\xc3\xa9"));
}

void HelpViewer::setFolder(const QString& folder, Language language)
{
    // Only a real change resets the history, the search paths and both lists; the same folder and
    // language keep the page shown and only recaption.
    const bool changed = folder != folder_ || language != language_;
    folder_ = folder;
    language_ = language;
    if (changed) {
        browser_->clearHistory();
        browser_->setSearchPaths({folder_});
        // Makes fillIndex read the pages again, since the cached index belongs to the old folder.
        indexRead_ = false;
        fillContents();
        fillIndex(keyword_->text());
    }
    retext();
}

void HelpViewer::fillContents()
{
    tree_->clear();
    QTreeWidgetItem* section = nullptr;
    QString sectionName;
    for (const ContentsEntry& e : readContents(folder_)) {
        // A new top-level item starts whenever the section name changes, so entries of one section
        // must be adjacent or the section appears twice.
        if (section == nullptr || e.section != sectionName) {
            sectionName = e.section;
            // Links that come before any heading go under a section named like the contents tab.
            section = new QTreeWidgetItem(tree_, {e.section.isEmpty() ? pick(language_, "Contents", "Sommaire") : e.section});
            QFont bold = section->font(0);
            bold.setBold(true);
            section->setFont(0, bold);
            section->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(section, {e.title});
        item->setData(0, Qt::UserRole, e.page);
    }
    tree_->expandAll();
}

void HelpViewer::fillIndex(const QString& typed)
{
    // The index is read once per folder and cached; typing only filters it.
    if (!indexRead_ || indexFolder_ != folder_) {
        index_ = readIndex(folder_);
        indexRead_ = true;
        indexFolder_ = folder_;
    }
    list_->clear();
    const QString t = typed.trimmed();
    std::vector<const IndexEntry*> shown;
    for (const IndexEntry& e : index_) {
        // A case-insensitive prefix match: typing run matches Runway but not "Approach runway".
        if (t.isEmpty() || e.keyword.startsWith(t, Qt::CaseInsensitive)) {
            shown.push_back(&e);
        }
    }
    bool byText = false;
    if (shown.empty() && !t.isEmpty()) {
        // No keyword starts so: the pages whose text holds every word typed.
        byText = true;
        // Every word typed must appear in the page text, in any order and case.
        const QStringList words = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList seen;
        for (const IndexEntry& e : index_) {
            // Each page is tested once, under its first entry in sorted order, and each keystroke
            // that finds no keyword reads those pages again.
            if (seen.contains(e.page)) {
                continue;
            }
            seen << e.page;
            const QString text = plain(readPage(QDir(folder_).filePath(e.page)));
            if (std::all_of(words.begin(), words.end(),
                            [&text](const QString& w) { return text.contains(w, Qt::CaseInsensitive); })) {
                shown.push_back(&e);
            }
        }
    }
    for (const IndexEntry* e : shown) {
        // Keyword lights on a page titled Runways shows "lights  –  Runways"; lines found by text
        // show the title only.
        const QString line = byText || e->keyword == e->title ? e->title : e->keyword + QStringLiteral("  \u2013  ") + e->title;
        auto* item = new QListWidgetItem(line, list_);
        item->setData(Qt::UserRole, e->page);
    }
    listLabel_->setText(byText ? pick(language_, "&Pages that contain the words:", "&Pages qui contiennent les mots :")
                               : pick(language_, "&Keywords:", "&Mots cl\xc3\xa9s :"));
    // Selecting row 0 lets Return and Display open the first line without a click.
    if (list_->count() > 0) {
        list_->setCurrentRow(0);
    }
}

void HelpViewer::openIndexLine(int row)
{
    // currentRow gives -1 when nothing is selected, which ends here and does nothing.
    if (row < 0 || row >= list_->count()) {
        return;
    }
    openPage(list_->item(row)->data(Qt::UserRole).toString(), {}, {});
}

void HelpViewer::reportMissing(const QString& message)
{
    // While set, currentPage and currentTitle report nothing, so the window title falls back to
    // the help's name.
    missing_ = true;
    browser_->setHtml(QStringLiteral("<h2>%1</h2><p>%2</p>")
                          .arg(pick(language_, "Brenvik Help", "Aide de Brenvik"), message.toHtmlEscaped()));
    retext();
}

bool HelpViewer::openPage(const QString& page, const QString& missingEn, const QString& missingFr)
{
    // A missing folder is reported before any page, naming the folder.
    if (!QFileInfo(folder_).isDir()) {
        reportMissing(pick(language_, "The help file %1 cannot be found. Please reinstall Brenvik.",
                           "Le fichier d'aide %1 est introuvable. Veuillez r\xc3\xa9installer Brenvik.")
                          .arg(QDir::toNativeSeparators(folder_)));
        return false;
    }
    const QString path = QDir(folder_).filePath(page);
    if (!QFileInfo(path).isFile()) {
        // A caller may pass its own messages; with missingEn empty a generic message naming the
        // path is used, and missingFr is taken only in French.
        reportMissing(missingEn.isEmpty()
                          ? pick(language_, "The help page %1 does not exist.", "La page d'aide %1 n'existe pas.")
                                .arg(QDir::toNativeSeparators(path))
                          : (language_ == Language::French ? missingFr : missingEn));
        return false;
    }
    missing_ = false;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // When the page is already the source it is reloaded in place, which replaces any error text
    // shown over it.
    if (browser_->source() == url) {
        browser_->reload();
    } else {
        browser_->setSource(url);
    }
    retext();
    return true;
}

void HelpViewer::sourceChanged(const QUrl& url)
{
    // Every page change, back and forward included, clears the missing state.
    missing_ = false;
    retext();
    // The contents follow the page shown.
    const QString page = QFileInfo(url.toLocalFile()).fileName();
    // Items are matched by file name only, and the first tree item for that page is selected.
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == page) {
            tree_->setCurrentItem(*it);
            break;
        }
    }
}

void HelpViewer::linkClicked(const QUrl& url)
{
    // A link with a scheme other than file is dropped; relative links have no scheme and go on.
    if (!url.scheme().isEmpty() && !url.isLocalFile()) {
        return;  // the help opens nothing outside its pages
    }
    // Resolved against the page shown: t150.htm#a on help/en/t010.htm gives help/en/t150.htm#a.
    const QUrl target = browser_->source().resolved(url);
    if (!insideFolder(folder_, target)) {
        return;
    }
    // An anchor on the page already shown only scrolls, with no reload.
    if (target.path() == browser_->source().path() && target.hasFragment()) {
        browser_->scrollToAnchor(target.fragment());
        return;
    }
    if (!QFileInfo(target.toLocalFile()).isFile()) {
        reportMissing(pick(language_, "The help page %1 does not exist.", "La page d'aide %1 n'existe pas.")
                          .arg(QDir::toNativeSeparators(target.toLocalFile())));
        return;
    }
    missing_ = false;
    browser_->setSource(target);
}

void HelpViewer::showContents()
{
    tabs_->setCurrentIndex(0);
    openPage(QString::fromLatin1(kContentsPage), {}, {});
}

void HelpViewer::showTopic(int topic)
{
    const QString page = helpPageName(topic);
    openPage(page,
             QStringLiteral("Help topic %1 does not exist in the help file (%2).")
                 .arg(topic)
                 .arg(QDir::toNativeSeparators(QDir(folder_).filePath(page))),
             QStringLiteral("La rubrique d'aide %1 n'existe pas dans le fichier d'aide (%2).")
                 .arg(topic)
                 .arg(QDir::toNativeSeparators(QDir(folder_).filePath(page))));
}

void HelpViewer::showSearch(const QString& keyword)
{
    tabs_->setCurrentIndex(1);
    keyword_->setText(keyword);
    fillIndex(keyword);
    keyword_->setFocus(Qt::OtherFocusReason);
    // When no page has been shown and no error is up, the contents page fills the browser; the
    // index tab and focus are restored because showContents selects tab 0.
    if (browser_->source().isEmpty() && !missing_) {
        showContents();
        tabs_->setCurrentIndex(1);
        keyword_->setFocus(Qt::OtherFocusReason);
    }
}

void HelpViewer::showHelpOnHelp()
{
    openPage(QString::fromLatin1(kHelpOnHelpPage), {}, {});
}

QUrl HelpViewer::currentPage() const
{
    return missing_ ? QUrl() : browser_->source();
}

QString HelpViewer::currentTitle() const
{
    if (missing_ || browser_->source().isEmpty()) {
        return {};
    }
    return browser_->documentTitle();
}

QString HelpViewer::shownText() const
{
    return browser_->toPlainText();
}

void HelpViewer::keyPressEvent(QKeyEvent* event)
{
    // Only Escape without modifiers closes, and since delete-on-close is off this only hides the
    // viewer.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QRect placeWithin(QSize frame, const QRect& over, const QRect& available)
{
    // Without screen geometry the frame keeps its size and sits at the top left of over, or at the
    // origin.
    if (available.isEmpty()) {
        return QRect(over.isEmpty() ? QPoint(0, 0) : over.topLeft(), frame);
    }
    // The frame is first shrunk to the free area, so the clamping below can always fit it: a
    // 1000x720 frame on a 1280x680 area becomes 1000x680.
    const QSize size = frame.boundedTo(available.size());
    const QPoint centre = over.isEmpty() ? available.center() : over.center();
    QRect r(QPoint(0, 0), size);
    r.moveCenter(centre);
    // Into the screen: the right and bottom edges first, so that the top
    // left corner (the title bar) wins when both cannot hold.
    r.moveRight(std::min(r.right(), available.right()));
    r.moveBottom(std::min(r.bottom(), available.bottom()));
    // With the area spanning x 0 to 1919 and a 988-wide frame centred at 1800, the right edge 2293
    // is pulled to 1919, which puts the left edge at 932.
    r.moveLeft(std::max(r.left(), available.left()));
    r.moveTop(std::max(r.top(), available.top()));
    return r;
}

// ---- HelpViewerService ----

HelpViewerService::HelpViewerService(QWidget* owner, std::function<QString()> folder, std::function<Language()> language)
    : owner_(owner), folder_(std::move(folder)), language_(std::move(language))
{
}

HelpViewerService::~HelpViewerService()
{
    // QPointer gives null once the viewer has been destroyed with its parent, and deleting null
    // does nothing.
    delete viewer_.data();
}

HelpViewer* HelpViewerService::open()
{
    if (viewer_.isNull()) {
        // Made lazily as a child of owner_; if it is destroyed, the QPointer turns null and the
        // next open makes a new one.
        viewer_ = new HelpViewer(owner_.data());
    }
    HelpViewer* v = viewer_.data();
    // Folder and language are read on every request, so a language change in the designer reaches
    // the viewer the next time help is asked for.
    v->setFolder(folder_ ? folder_() : QString(), language_ ? language_() : Language::English);
    // Beside a modal dialog the viewer belongs to it, so that the dialog's
    // modality does not block it; otherwise it belongs to the main window.
    v->winId();
    if (QWindow* w = v->windowHandle()) {
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* over = modal != nullptr && modal != v ? modal : (owner_ ? owner_->window() : nullptr);
        if (over != nullptr) {
            over->winId();
        }
        w->setTransientParent(over != nullptr ? over->windowHandle() : nullptr);
    }
    // Only a hidden viewer is placed; a visible one keeps where it is.
    if (!v->isVisible()) {
        // On the screen of the window it helps with, whole: centred over
        // that window and moved into the screen's free area.
        QWidget* beside = QApplication::activeModalWidget();
        if (beside == nullptr || beside == v) {
            beside = owner_ ? owner_->window() : nullptr;
        }
        QScreen* screen = beside != nullptr ? beside->screen() : v->screen();
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        if (screen != nullptr) {
            // The frame around the page (title bar and borders) as the
            // window system last drew it, or a usual one before the
            // first showing.
            QSize margins = v->frameGeometry().size() - v->geometry().size();
            if (margins.isEmpty()) {
                margins = QSize(2 * kFrameBorder, kTitleBarHeight + kFrameBorder);
            }
            const QSize wanted = QSize(kViewerWidth, kViewerHeight) + margins;
            // Centred over the helped window when it is visible, otherwise over the screen's free
            // area.
            const QRect frame = placeWithin(wanted, beside != nullptr && beside->isVisible() ? beside->frameGeometry() : QRect(),
                                            screen->availableGeometry());
            // The page gets the placed frame minus the margins, so a frame shrunk to a small
            // screen gives a smaller page.
            v->resize(frame.size() - margins);
            v->move(frame.topLeft());
        }
    }
    // Every request shows, raises and activates the viewer, even one that was already visible.
    v->show();
    v->raise();
    v->activateWindow();
    return v;
}

void HelpViewerService::showContents()
{
    open()->showContents();
}

void HelpViewerService::showTopic(int topic)
{
    open()->showTopic(topic);
}

void HelpViewerService::showSearch()
{
    open()->showSearch(QString());
}

void HelpViewerService::showHelpOnHelp()
{
    open()->showHelpOnHelp();
}

}  // namespace brv
