/*
 * Runs the subclass's step, restores the matching selection, then calls modelChanged so that
 * derived values, the selection and listeners follow the model.
 */
#include "document/document_command.h"

#include "document/project_document.h"

namespace brv {

DocumentCommand::DocumentCommand(ProjectDocument& doc, const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent), doc_(doc), selectionBefore_(doc.selection()), selectionAfter_(doc.selection())
{
}

void DocumentCommand::undo()
{
    applyUndo();
    doc_.setSelection(selectionBefore_);
    doc_.modelChanged();
}

void DocumentCommand::redo()
{
    // Only the first redo, the one push runs, is skipped; later redos apply the change normally.
    if (alreadyDone_) {
        alreadyDone_ = false;
    } else {
        applyRedo();
    }
    doc_.setSelection(selectionAfter_);
    doc_.modelChanged();
}

}  // namespace brv
