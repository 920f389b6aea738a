/*
 * Maps keys to the editor's point commands. Every key it handles returns true, so the canvas stops
 * passing that key on. Ctrl, Alt or Meta make any key refused. Shift is accepted for 0, 9 and T
 * but refused for Insert, F11 and F12, which must be pressed plain.
 */
#include "map/point_tool.h"

#include <QKeyEvent>

#include "map/map_editor.h"

namespace brv {

bool PointTool::keyPress(QKeyEvent& event)
{
    // The keypad flag is dropped, so keypad 0, 9 and Insert act like the main keys.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    // The characters may need Shift on some keyboards; Ctrl, Alt and Meta
    // make other commands.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    const bool plain = mods == Qt::NoModifier;
    switch (event.key()) {
    case Qt::Key_Insert:
        if (!plain) {
            return false;
        }
        editor_.insertPoint();
        return true;
    case Qt::Key_0:
        editor_.nextPoint();
        return true;
    case Qt::Key_F11:
        if (!plain) {
            return false;
        }
        editor_.nextPoint();
        return true;
    case Qt::Key_9:
        editor_.previousPoint();
        return true;
    case Qt::Key_F12:
        if (!plain) {
            return false;
        }
        editor_.previousPoint();
        return true;
    case Qt::Key_T:
        editor_.toggleTaxiLine();
        return true;
    default:
        return false;
    }
}

}  // namespace brv
