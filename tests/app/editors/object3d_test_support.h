#pragma once
// Shared steps of the building, 3D object and object list tests: a designer
// with a new project open on a shown window, objects put into the model
// outside the history, and a way to answer the dialog that a flow opens.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "support/scripted_dialogs.h"
#include "../test_folder.h"
#include "model/defaults.h"
#include "model/rows.h"
#include "project/project.h"

namespace brv::test {

struct OpenDesigner {
    explicit OpenDesigner(Language language = Language::English)
    {
        d = std::make_unique<Designer>(folder.path());
        EXPECT_TRUE(d->start());
        w().SetLanguage(languageFlag(language));
        w().resize(1000, 720);
        w().show();
        w().FileNew();
        QApplication::processEvents();
    }
    Form1& w() { return d->window; }
    Scenery& s() { return d->window.scenery(); }
    ScriptedPrompter& prompter() { return d->prompter; }

    // Object n + 1 of the kind at (x, y) with its creation defaults, put in
    // as if it had been loaded (no history, not selected).
    int add(Kind k, int x = 0, int y = 0)
    {
        const int n = addObject(s(), k, x, y);
        w().document().resetHistory();
        return n;
    }
    Object& object(Kind k, int n) { return s().object(k, n); }
    std::string fileText() { return fileTextOf(s()); }

    TestFolder folder;
    std::unique_ptr<Designer> d;
};

}  // namespace brv::test
