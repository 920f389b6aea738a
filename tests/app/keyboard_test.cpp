// The keyboard and the screen reader: options chosen by any means run their
// set-up, every window's Tab chain follows reading order, and the focus
// and Enter reach what the user sees (the map after a menu, a folder of the
// texture viewer, the object list's line, the help window).

#include <QAbstractSpinBox>
#include <algorithm>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidgetItemIterator>
#include <QTest>
#include <gtest/gtest.h>

#include "editors/object3d_dialog.h"
#include "editors/object_list.h"
#include "editors/texture_viewer.h"
#include "map/map_canvas.h"
#include "map_test_support.h"
#include "model/defaults.h"
#include "kit/designer_dialog.h"
#include "shell/gallery.h"
#include "shell/help_viewer.h"
#include "shell/section_general.h"
#include "shell_test_support.h"
#include "kit/folder_lists.h"
#include "tools/frm_map.h"
#include "tools/frm_out_sy.h"
#include "support/project_fixture.h"

namespace brv::test {
namespace {

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

// Chooses an option the way a screen reader or voice control does: the
// button's accessible toggle action (no click).
void chooseByAccessibility(QAbstractButton* option)
{
    ASSERT_NE(option, nullptr);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(option);
    ASSERT_NE(a, nullptr);
    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    settle();
    ASSERT_TRUE(option->isChecked());
}

// A designer with a new project, a 3D object of each mode in it.
struct Objects3d {
    Objects3d()
    {
        d = std::make_unique<Designer>(folder.path());
        EXPECT_TRUE(d->start());
        w().resize(1000, 720);
        w().show();
        w().FileNew();
        settle();
        shape = add("hangar2", 0);
        macro = add("&hangar1", 1);
        user = add("@/tmp/none/tower.api", 1);
    }
    Form1& w() { return d->window; }
    int add(const char* type, double taille)
    {
        const int n = CreateObject(w().scenery(), Kind::Poly3d, 0, 0);
        w().scenery().object(Kind::Poly3d, n).cell(rows::poly3d::Type, cols::objectType::Name) = type;
        w().scenery().object(Kind::Poly3d, n).value(rows::poly3d::Taille) = Cell::real(taille);
        w().document().resetHistory();
        return n;
    }
    TestFolder folder;
    std::unique_ptr<Designer> d;
    int shape = 0, macro = 0, user = 0;
};

struct Object3dOptionCase {
    const char* opened;  // the object's type when the dialog opens
    const char* option;
    frmP3d::Mode mode;
};

class Object3dOptions : public ::testing::TestWithParam<Object3dOptionCase> {};

TEST_P(Object3dOptions, AccessibleChoiceSetsUpTheModeAndOkStoresIt)
{
    const Object3dOptionCase& c = GetParam();
    Objects3d o;
    const int n = std::string(c.opened) == "hangar2" ? o.shape : std::string(c.opened) == "&hangar1" ? o.macro : o.user;
    frmP3d d(o.w(), n);
    d.show();
    settle();
    chooseByAccessibility(d.findChild<QRadioButton*>(QString::fromLatin1(c.option)));
    EXPECT_EQ(d.mode(), c.mode);
    const bool adjustable = c.mode == frmP3d::Mode::Adjustable;
    const bool api = c.mode == frmP3d::Mode::Api;
    EXPECT_EQ(d.ComboP3d1Type->isEnabled(), adjustable);
    EXPECT_EQ(d.ComboP3d2Type->isEnabled(), api);
    EXPECT_EQ(d.CommandSelect->isEnabled(), c.mode == frmP3d::Mode::UserApi);
    EXPECT_EQ(d.TextTaille->isVisible(), !adjustable);
    if (adjustable) {
        EXPECT_GT(d.ComboP3d1Type->count(), 0);
        EXPECT_GE(d.ComboP3d1Type->currentIndex(), 0);
    }
    if (api) {
        EXPECT_GE(d.ComboP3d2Type->currentIndex(), 0);
    }
    if (c.mode == frmP3d::Mode::UserApi) {
        return;  // OK would want a macro file first
    }
    ASSERT_TRUE(d.check()) << o.d->prompter.messages().size();
    d.store();
    const std::string type = o.w().scenery().object(Kind::Poly3d, n).cell(rows::poly3d::Type, cols::objectType::Name).toText();
    EXPECT_EQ(type.rfind('&', 0) == 0, api) << type;
    EXPECT_EQ(type.rfind('@', 0) == 0, false) << type;
}

const Object3dOptionCase kObject3dOptions[] = {
    {"&hangar1", "OptionP3d1", frmP3d::Mode::Adjustable},
    {"@/tmp/none/tower.api", "OptionP3d1", frmP3d::Mode::Adjustable},
    {"hangar2", "OptionP3d2", frmP3d::Mode::Api},
    {"hangar2", "OptionP3d3", frmP3d::Mode::UserApi},
};
INSTANTIATE_TEST_SUITE_P(Modes, Object3dOptions, ::testing::ValuesIn(kObject3dOptions));

struct BlocksCase {
    int option;
    bool typeEnabled;
    const char* label;
};

class GeneralBlockOptions : public ::testing::TestWithParam<BlocksCase> {};

TEST_P(GeneralBlockOptions, AccessibleChoiceEnablesTheTypeAndTheChooser)
{
    const BlocksCase& c = GetParam();
    ScriptedPrompter prompter;
    frmSecGeneral d(Language::English, prompter, nullptr);
    Scenery s = newProject();
    d.load(s);
    d.show();
    settle();
    // From "Non" for the block options, from 5x5 for "Non".
    if (c.option != 0) {
        chooseByAccessibility(d.findChild<QRadioButton*>(QStringLiteral("OptionPaysage_0")));
        ASSERT_EQ(d.typeLabel(), QStringLiteral("none"));
    }
    chooseByAccessibility(d.findChild<QRadioButton*>(QStringLiteral("OptionPaysage_%1").arg(c.option)));
    EXPECT_EQ(d.blocks(), c.option);
    EXPECT_EQ(d.typeLabel(), QString::fromLatin1(c.label));
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("TextType"))->isEnabled(), c.typeEnabled);
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("CommandChoisir"))->isEnabled(), c.typeEnabled);
}

const BlocksCase kBlocks[] = {
    {0, false, "none"},
    {1, true, "80 - farm.r8"},
    {2, true, "80 - farm.r8"},
    {3, true, "80 - farm.r8"},
};
INSTANTIATE_TEST_SUITE_P(Blocks, GeneralBlockOptions, ::testing::ValuesIn(kBlocks));

TEST(TileCalculatorOptions, AccessibleResolutionComputesAndResettingDoesNot)
{
    ScriptedPrompter prompter;
    frmOutSy d(Language::English, prompter, nullptr);
    d.load(nullptr);
    d.findChild<QLineEdit*>(QStringLiteral("TextLat2"))->setText(QStringLiteral("30"));
    d.show();
    settle();
    chooseByAccessibility(d.findChild<QRadioButton*>(QStringLiteral("OptionReso_5")));
    EXPECT_EQ(d.resolution(), 6);
    ASSERT_TRUE(d.result().has_value());
    EXPECT_EQ(d.result()->columns, 8192);
    // Loading again puts the first resolution back without computing (and
    // without a message about the fields).
    d.load(nullptr);
    EXPECT_EQ(d.resolution(), 1);
    EXPECT_FALSE(d.result().has_value());
    EXPECT_TRUE(prompter.messages().empty());
}

// ---- the Tab chain of every window of the gallery ----

// A widget the Tab key stops at, as the user meets it.
bool reachable(const QWidget* w, const QWidget* window)
{
    if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isVisible() || !w->isEnabled() ||
        w->focusProxy() != nullptr || w->window() != window) {
        return false;
    }
    // The parts of a field (a list's viewport, a spin box's text) are not
    // stops of their own.
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
        if ((p->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && p->focusProxy() == nullptr &&
            qobject_cast<const QGroupBox*>(p) == nullptr) {
            return false;
        }
    }
    return true;
}

std::vector<QWidget*> walkTabChain(QWidget* window)
{
    std::vector<QWidget*> stops;
    int guard = 0;
    for (QWidget* w = window->nextInFocusChain(); w != nullptr && w != window && guard < 100000;
         w = w->nextInFocusChain(), ++guard) {
        if (reachable(w, window)) {
            stops.push_back(w);
        }
    }
    return stops;
}

// The path from the window down to the widget.
std::vector<const QWidget*> pathOf(const QWidget* w, const QWidget* window)
{
    std::vector<const QWidget*> path;
    for (; w != nullptr && w != window; w = w->parentWidget()) {
        path.insert(path.begin(), w);
    }
    return path;
}

// Whether rectangle x is read before y among `set` (which holds both), as
// a reader goes over a page: cut the set where no rectangle crosses (more
// than the tolerance), first across into bands, top band first, else down
// into columns, left column first; go on inside the part that holds both.
// What no cut separates reads by its top, then its left.
bool readFirst(const std::vector<QRect>& set, const QRect& x, const QRect& y)
{
    for (bool columns : {false, true}) {
        auto lo = [columns](const QRect& r) { return columns ? r.left() : r.top(); };
        auto hi = [columns](const QRect& r) { return columns ? r.left() + r.width() : r.top() + r.height(); };
        std::vector<QRect> sorted = set;
        std::stable_sort(sorted.begin(), sorted.end(), [&lo](const QRect& a, const QRect& b) { return lo(a) < lo(b); });
        // The cut lines: a rectangle that starts past the reach of all
        // before it opens a new part.
        std::vector<int> cuts;
        int reach = hi(sorted.front());
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            if (lo(sorted[i]) > reach - kReadingOverlapTolerance) {
                cuts.push_back(lo(sorted[i]));
            }
            reach = std::max(reach, hi(sorted[i]));
        }
        if (cuts.empty()) {
            continue;
        }
        auto part = [&cuts, &lo](const QRect& r) {
            return static_cast<int>(std::upper_bound(cuts.begin(), cuts.end(), lo(r)) - cuts.begin());
        };
        if (part(x) != part(y)) {
            return part(x) < part(y);
        }
        std::vector<QRect> inner;
        for (const QRect& r : set) {
            if (part(r) == part(x)) {
                inner.push_back(r);
            }
        }
        return readFirst(inner, x, y);
    }
    return x.top() != y.top() ? x.top() < y.top() : x.left() < y.left();
}

// True when `b` reads before `a`: among the children of the widget where
// their branches part (the ones not hidden), b's block is read first. A
// group box reads before what it holds.
bool readsBefore(const QWidget* b, const QWidget* a, const QWidget* window)
{
    const std::vector<const QWidget*> pa = pathOf(a, window);
    const std::vector<const QWidget*> pb = pathOf(b, window);
    std::size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) {
        ++i;
    }
    if (i == pb.size()) {
        return i < pa.size();  // b holds a
    }
    if (i == pa.size()) {
        return false;  // a holds b
    }
    const QWidget* parent = pa[i]->parentWidget();
    std::vector<QRect> set;
    for (const QObject* o : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w != nullptr && !w->isWindow() && !w->isHidden()) {
            set.push_back(w->geometry());
        }
    }
    return readFirst(set, pb[i]->geometry(), pa[i]->geometry());
}

QString describe(const QWidget* w)
{
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->accessibleName());
}

class GalleryTabOrder : public ::testing::TestWithParam<Language> {};

TEST_P(GalleryTabOrder, EveryWindowTabsInReadingOrder)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    d.window.SetLanguage(languageFlag(GetParam()));
    d.window.resize(1000, 720);
    d.window.show();
    // The sample with its background picture and its macro files.
    d.window.FileOpenDirect(folder.copySample(QStringLiteral("demo.brv"), SampleFiles::WithIncluded));
    settle();
    ASSERT_TRUE(d.window.projectOpen());
    d.prompter.clear();

    int checked = 0;
    for (const GalleryEntry& entry : galleryEntries()) {
        QWidget* w = entry.open(d.window);
        if (w == nullptr) {
            ADD_FAILURE() << entry.name.toStdString() << " could not be opened";
            continue;
        }
        w->show();
        settle();
        const std::vector<QWidget*> stops = walkTabChain(w);
        for (std::size_t k = 1; k < stops.size(); ++k) {
            EXPECT_FALSE(readsBefore(stops[k], stops[k - 1], w))
                << entry.name.toStdString() << ": " << describe(stops[k - 1]).toStdString() << " then "
                << describe(stops[k]).toStdString();
        }
        // The first stop is the first field in reading order.
        if (!stops.empty()) {
            for (QWidget* other : stops) {
                if (readsBefore(other, stops.front(), w)) {
                    ADD_FAILURE() << entry.name.toStdString() << ": the chain starts at "
                                  << describe(stops.front()).toStdString() << " before "
                                  << describe(other).toStdString();
                    break;
                }
            }
        }
        ++checked;
        if (entry.owned) {
            w->hide();
            delete w;
        }
        if (entry.close) {
            entry.close(d.window);
        }
        settle();
        d.prompter.clear();
    }
    EXPECT_EQ(checked, static_cast<int>(galleryEntries().size()));
    d.window.document().markSaved();
}

INSTANTIATE_TEST_SUITE_P(Languages, GalleryTabOrder, ::testing::Values(Language::English, Language::French));

// Fields that appear after the dialog was shown take their place in the
// chain too.
TEST(TabOrder, FieldsShownLaterJoinTheChainInPlace)
{
    Objects3d o;
    frmP3d d(o.w(), o.shape);
    d.show();
    settle();
    ASSERT_FALSE(d.TextTaille->isVisible());
    d.OptionP3d2->setChecked(true);
    settle();
    ASSERT_TRUE(d.TextTaille->isVisible());
    const std::vector<QWidget*> stops = walkTabChain(&d);
    ASSERT_FALSE(stops.empty());
    for (std::size_t k = 1; k < stops.size(); ++k) {
        EXPECT_FALSE(readsBefore(stops[k], stops[k - 1], &d))
            << describe(stops[k - 1]).toStdString() << " then " << describe(stops[k]).toStdString();
    }
}

// ---- focus and Enter ----

// The sample airport open on a shown, active main window.
struct ActiveSample {
    ActiveSample()
    {
        d = std::make_unique<Designer>(folder.path());
        EXPECT_TRUE(d->start());
        showWithClientSize(d->window, QSize(900, 600));
        d->window.FileOpenDirect(folder.copySample());
        d->window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d->window));
        settle();
    }
    Form1& w() { return d->window; }
    TestFolder folder;
    std::unique_ptr<Designer> d;
};

// A key to whatever has the keyboard.
void keyToFocus(Qt::Key key)
{
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr) {
        target = QApplication::focusWidget();
    }
    if (target == nullptr) {
        target = QApplication::activeWindow();
    }
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key);
}

TEST(MapFocus, MenuClosedWithEscapeGivesTheKeysBackToTheMap)
{
    ActiveSample a;
    MapCanvas* canvas = a.w().canvas();
    ASSERT_NE(canvas, nullptr);
    canvas->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), canvas);

    // The File menu opened with the mouse, closed with Escape.
    QMenuBar* bar = a.w().menuBar();
    QAction* file = a.w().menus().fichier->menuAction();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(file).center());
    settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    keyToFocus(Qt::Key_Escape);
    settle();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), canvas);

    // "+" zooms in at once.
    const float before = canvas->view().viewScale();
    keyToFocus(Qt::Key_Plus);
    settle();
    EXPECT_NE(canvas->view().viewScale(), before);

    // The same after the creation menu.
    a.w().menus().creation->popup(canvas->mapToGlobal(QPoint(100, 100)));
    settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    keyToFocus(Qt::Key_Escape);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), canvas);
}

TEST(TextureViewerKeys, EnterOnAFolderOpensItAndTheViewerStays)
{
    ActiveSample a;
    const QString top = a.folder.file(QStringLiteral("tex/"));
    QDir().mkpath(top + QStringLiteral("sub"));
    frmPolTx v(a.w(), frmPolTx::Mode::Viewer, &a.w());
    v.show();
    ASSERT_TRUE(v.setFolder(top));
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    auto* dirs = v.findChild<QListWidget*>(QStringLiteral("Dir1"));
    ASSERT_NE(dirs, nullptr);
    int sub = -1;
    for (int i = 0; i < dirs->count(); ++i) {
        if (dirs->item(i)->data(Qt::UserRole).toString() == top + QStringLiteral("sub/")) {
            sub = i;
        }
    }
    ASSERT_GE(sub, 0);
    dirs->setFocus(Qt::TabFocusReason);
    dirs->setCurrentRow(sub);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(dirs, key);
        settle();
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(v.folder(), top + QStringLiteral("sub/"));
        ASSERT_TRUE(v.setFolder(top));
        dirs->setCurrentRow(sub);
    }
}

TEST(FolderListKeys, EnterOpensTheFolderAndPressesNoButton)
{
    TestFolder folder;
    const QString top = folder.file(QStringLiteral("maps"));
    QDir().mkpath(top + QStringLiteral("/sub"));
    ScriptedPrompter prompter;
    frmMap d(Language::English, prompter, nullptr);
    d.load(top, QStringLiteral("1"));
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto* dirs = d.findChild<FolderList*>(QStringLiteral("Dir1"));
    ASSERT_NE(dirs, nullptr);
    QTreeWidgetItem* sub = nullptr;
    for (QTreeWidgetItemIterator it(dirs); *it != nullptr; ++it) {
        if (QFileInfo((*it)->data(0, Qt::UserRole).toString()) == QFileInfo(top + QStringLiteral("/sub"))) {
            sub = *it;
        }
    }
    ASSERT_NE(sub, nullptr);
    dirs->setFocus(Qt::TabFocusReason);
    dirs->setCurrentItem(sub);
    QTest::keyClick(dirs, Qt::Key_Return);
    settle();
    EXPECT_EQ(QFileInfo(dirs->path()), QFileInfo(top + QStringLiteral("/sub")));
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);
    // OK was not pressed: it would have asked for a picture.
    EXPECT_TRUE(prompter.messages().empty());
}

TEST(ObjectListKeys, EnterChoosesTheLineWithTheFocusFrame)
{
    ActiveSample a;
    const ObjectListKind* kind = findObjectListKind(QStringLiteral("bat"));
    ASSERT_NE(kind, nullptr);
    ASSERT_GT(objectListCount(a.w().scenery(), *kind), 0);
    frmSelOb list(a.w(), *kind, &a.w());
    list.show();
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    // Tab to the list: its first line shows the focus frame.
    list.ListObjets->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(list.ListObjets->currentRow(), 0);
    QTest::keyClick(list.ListObjets, Qt::Key_Return);
    settle();
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(a.w().document().selection(), Selection::only(Kind::Batiment, 1));
}

// ---- the help window ----

struct PlaceCase {
    QSize frame;
    QRect over;
    QRect available;
    QRect expected;
};

TEST(HelpWindow, PlacedWholeOnTheScreen)
{
    const PlaceCase cases[] = {
        // The reported case: 980 x 640 over a dialog low on a 1000-pixel screen.
        {{980, 640}, {0, 600, 400, 400}, {0, 0, 1280, 1000}, {0, 360, 980, 640}},
        // Centred over the window when it fits.
        {{600, 400}, {100, 100, 800, 600}, {0, 0, 1280, 1000}, {200, 200, 600, 400}},
        // Near the left and top edges.
        {{600, 400}, {-200, -100, 200, 100}, {0, 0, 1280, 1000}, {0, 0, 600, 400}},
        // A screen smaller than the window: as large as the free area.
        {{980, 640}, {0, 0, 100, 100}, {0, 30, 800, 570}, {0, 30, 800, 570}},
        // A second screen to the right, with a task bar on top.
        {{980, 640}, {2400, 900, 200, 100}, {1280, 40, 1920, 1040}, {2010, 440, 980, 640}},
        // No window to centre on: the screen's centre.
        {{400, 200}, {}, {0, 0, 1000, 800}, {300, 300, 400, 200}},
    };
    for (const PlaceCase& c : cases) {
        const QRect r = placeWithin(c.frame, c.over, c.available);
        EXPECT_EQ(r, c.expected) << c.expected.x() << "," << c.expected.y();
        EXPECT_TRUE(c.available.contains(r)) << r.x() << "," << r.y();
    }
}

TEST(HelpWindow, OpensWithinTheScreenAndEscapeClosesIt)
{
    ActiveSample a;
    HelpViewerService help(&a.w(), [&a] { return a.folder.file(QStringLiteral("help/en")); },
                           [] { return Language::English; });
    // The main window low on its screen.
    const QRect screen = a.w().screen()->availableGeometry();
    a.w().move(screen.left(), screen.bottom() - 300);
    settle();
    help.showContents();
    settle();
    HelpViewer* v = help.viewer();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->isVisible());
    EXPECT_TRUE(screen.contains(v->frameGeometry())) << v->frameGeometry().y() << " " << v->frameGeometry().height();

    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    QTest::keyClick(v, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(v->isVisible());

    // Escape from a field of the viewer closes it too.
    help.showContents();
    settle();
    ASSERT_TRUE(v->isVisible());
    QTest::keyClick(v->keywordField(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(v->isVisible());
}

}  // namespace
}  // namespace brv::test
