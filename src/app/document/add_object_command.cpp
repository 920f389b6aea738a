/*
 * Redo inserts the stored copy at `number` and undo removes the instance at that number, so the
 * pair restores the table's earlier count.
 */
#include "document/add_object_command.h"

#include "document/project_document.h"

namespace brv {

AddObjectCommand::AddObjectCommand(ProjectDocument& doc, Kind kind, int number, Object object, const QString& text)
    : DocumentCommand(doc, text), kind_(kind), number_(number), object_(std::move(object))
{
}

void AddObjectCommand::applyUndo()
{
    document().scenery().removeInstance(kind_, number_);
}

void AddObjectCommand::applyRedo()
{
    document().scenery().insertInstance(kind_, number_, object_);
}

}  // namespace brv
