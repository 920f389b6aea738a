/*
 * Removes one object by number and puts it back on undo; the constructor copies the object from
 * the model before any redo runs.
 */
#include "commands/remove_object_command.h"

#include "shell/project_document.h"

namespace brv {

RemoveObjectCommand::RemoveObjectCommand(ProjectDocument& doc, Kind kind, int number, const QString& text,
                                         QUndoCommand* parent)
    : DocumentCommand(doc, text, parent), kind_(kind), number_(number), object_(doc.scenery().object(kind, number))
{
    // After the removal nothing stays selected, because the removed number may now name the next
    // object.
    setSelectionAfter(Selection{});
}

void RemoveObjectCommand::applyUndo()
{
    document().scenery().insertInstance(kind_, number_, object_);
}

void RemoveObjectCommand::applyRedo()
{
    document().scenery().removeInstance(kind_, number_);
}

}  // namespace brv
