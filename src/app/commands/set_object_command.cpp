/*
 * Overwrites the object at a fixed number with `after` on redo and `before` on undo; the number is
 * used as it stands, so the table must hold it.
 */
#include "commands/set_object_command.h"

#include "shell/project_document.h"

namespace brv {

SetObjectCommand::SetObjectCommand(ProjectDocument& doc, Kind kind, int number, Object before, Object after,
                                   const QString& text)
    : DocumentCommand(doc, text), kind_(kind), number_(number), before_(std::move(before)), after_(std::move(after))
{
}

void SetObjectCommand::applyUndo()
{
    document().scenery().object(kind_, number_) = before_;
}

void SetObjectCommand::applyRedo()
{
    document().scenery().object(kind_, number_) = after_;
}

}  // namespace brv
