#pragma once
// A designer with a new project on a 1000 x 700 canvas whose view is set to
// view scale 1 with the reference point at pixel (500, 350), so that map
// position (X, Y) lies at pixel (500 + X, 350 - Y). Objects are put into the
// model before the history starts; mouse and key events go to the canvas as
// a user would make them. The object dialogs are replaced by a recorder.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "map/map_canvas.h"
#include "map/map_editor.h"
#include "map/map_status_bar.h"
#include "map/map_toolbar.h"
#include "map/select_tool.h"
#include "map_test_support.h"
#include "model/defaults.h"
#include "model/kinds.h"
#include "model/rows.h"
#include "project/project.h"

namespace brv::test {

inline Selection pointOf(Kind k, int n, int p)
{
    Selection s = Selection::only(k, n);
    (k == Kind::Polygone ? s.polygonPoint : s.routePoint) = p;
    return s;
}

class EditMap : public ::testing::Test {
protected:
    static constexpr int kOx = 500;
    static constexpr int kOy = 350;

    void SetUp() override
    {
        d = std::make_unique<Designer>(folder.path());
        ASSERT_TRUE(d->start());
        showWithClientSize(d->window, QSize(1000, 700));
        w().FileNew();
        ASSERT_TRUE(w().canvas()->mapOpen());
        w().mapEditor().setDialogOpener([this](Form1&, const Selection& sel) {
            opened.push_back(sel);
            return false;
        });
    }

    Form1& w() { return d->window; }
    Scenery& model() { return w().scenery(); }
    MapCanvas& canvas() { return *w().canvas(); }
    ProjectDocument& doc() { return w().document(); }
    const Selection& selection() { return w().document().selection(); }

    // Ends the set-up of the model: the view as described above, the map
    // drawn, nothing in the history.
    void ready()
    {
        w().document().resetHistory();
        canvas().view().setViewScale(1.0f);
        canvas().view().setOrigin(kOx, kOy);
        w().document().modelChanged();
        before = text();
    }

    // The project file's text now.
    std::string text() { return projectFileText(model(), "edit", "date"); }

    // --- objects, placed with their creation defaults ---
    int add(Kind k, int x, int y)
    {
        const int n = addObject(model(), k, x, y);
        EXPECT_NE(n, 0);
        return n;
    }
    int addPoints(Kind k, std::initializer_list<Point> points)
    {
        const int n = addObject(model(), k, 0, 0);
        Object& o = model().object(k, n);
        int i = 0;
        for (const Point& p : points) {
            o.point(++i) = p;
        }
        for (int j = i + 1; j <= kMaxPoints; ++j) {
            o.point(j) = Point{};
        }
        o.value(k == Kind::Polygone ? rows::polygone::Max : rows::route::Max) = Cell(static_cast<double>(i));
        return n;
    }

    // --- events on the canvas, at pixels ---
    static QPoint px(int x, int y) { return {kOx + x, kOy - y}; }  // map position to pixel
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(at), canvas().mapToGlobal(QPointF(at)), button, held, mods);
        QApplication::sendEvent(&canvas(), &e);
    }
    void press(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, at, b, b, mods);
    }
    void release(QPoint at, Qt::MouseButton b = Qt::LeftButton) { mouse(QEvent::MouseButtonRelease, at, b, Qt::NoButton); }
    void click(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        press(at, mods);
        release(at);
    }
    void moveHeld(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void moveFree(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void doubleClick(QPoint at)
    {
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        release(at);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&canvas(), k, mods); }
    void key(char c) { QTest::keyClick(&canvas(), c); }

    QAction* edit(int entry) { return w().menus().editionChoix[static_cast<std::size_t>(entry)]; }
    QString label() { return w().statusStrip()->selectionLabel()->text(); }
    bool shown(const char* image) { return w().toolbar()->image(QString::fromLatin1(image))->isVisibleTo(&w()); }
    std::vector<QString> messages() { return d->prompter.messages(); }

    // Undoes everything done since ready(): the project is as it was.
    void expectUndoneToStart()
    {
        QUndoStack& stack = doc().undoStack();
        while (stack.canUndo()) {
            stack.undo();
        }
        EXPECT_EQ(text(), before);
        EXPECT_FALSE(doc().isModified());
    }

    TestFolder folder;
    std::unique_ptr<Designer> d;
    std::vector<Selection> opened;
    std::string before;
};

}  // namespace brv::test
