// The Edit menu's Cut, Copy and Paste, the Sections menu's "Selected object"
// and the creation menu over the map, all run by the map editor; and the
// main window's names for the editor's public procedures.

#include <QAction>

#include "map/create_tool.h"
#include "map/map_canvas.h"
#include "map/map_editor.h"
#include "map/point_tool.h"
#include "map/select_tool.h"
#include "shell/main_window.h"

namespace brv {

MapEditor& Form1::mapEditor()
{
    return *mapEditor_;
}

void Form1::AccessObject(bool forced)
{
    mapEditor_->AccessObject(forced);
}

void Form1::DeselectAll()
{
    mapEditor_->DeselectAll();
}

void Form1::MajMenuSections()
{
    mapEditor_->MajMenuSections();
}

void Form1::Toolbar3Maj()
{
    mapEditor_->Toolbar3Maj();
}

void Form1::connectEditMenu()
{
    mapEditor_ = new MapEditor(*this);
    MapEditor* editor = mapEditor_;
    Pic->addTool(&editor->selectTool());
    Pic->addTool(&editor->pointTool());
    Pic->addTool(&editor->createTool());

    auto& e = menus_.editionChoix;
    connect(e[edition::Cut], &QAction::triggered, editor, [editor] { editor->cut(); });
    connect(e[edition::Copy], &QAction::triggered, editor, [editor] { editor->copy(); });
    connect(e[edition::Paste], &QAction::triggered, editor, [editor] { editor->PasteObject(); });
    markHandled({e[edition::Cut], e[edition::Copy], e[edition::Paste]});

    QAction* selected = menus_.sectionsChoix[4];
    connect(selected, &QAction::triggered, editor, [editor] { editor->AccessObject(true); });
    markHandled({selected});

    auto& c = menus_.creationChoix;
    connect(c[0], &QAction::triggered, editor, [editor] { editor->AccessObject(true); });
    for (int item = 2; item < static_cast<int>(c.size()); ++item) {
        connect(c[static_cast<std::size_t>(item)], &QAction::triggered, editor,
                [editor, item] { editor->createTool().create(item); });
    }
    for (QAction* a : c) {
        markHandled({a});
    }

    // What follows the selection is brought up to date whenever it is drawn;
    // the other hooks of the redraw stay as they are.
    RedrawHooks hooks;
    hooks.refreshSelectionLabel = [editor] { editor->Toolbar3Maj(); };
    hooks.refreshSectionsMenu = [editor] { editor->selectionShown(); };
    Pic->setHooks(hooks);
    // A closed project leaves nothing to paste.
    connect(Pic, &MapCanvas::mapClosed, editor, [editor] { editor->DeselectAll(); });
}

}  // namespace brv
