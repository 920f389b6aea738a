/*
 * Swaps a kind's whole table between two copies handed to the constructor: redo writes `after`,
 * undo writes `before`; the command never reads the table itself.
 */
#include "commands/replace_table_command.h"

#include "shell/project_document.h"

namespace brv {

ReplaceTableCommand::ReplaceTableCommand(ProjectDocument& doc, Kind kind, std::vector<Object> before,
                                         std::vector<Object> after, const QString& text, QUndoCommand* parent)
    : DocumentCommand(doc, text, parent), kind_(kind), before_(std::move(before)), after_(std::move(after))
{
}

void ReplaceTableCommand::applyUndo()
{
    document().scenery().setTable(kind_, before_);
}

void ReplaceTableCommand::applyRedo()
{
    document().scenery().setTable(kind_, after_);
}

}  // namespace brv
