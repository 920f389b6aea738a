#pragma once
// The base of every change of the open project's model: one undo step. A
// command knows the selection before and after it and hands both back on
// undo and redo, so that undoing a change shows what it changed.

#include <QUndoCommand>

#include "model/selection.h"

namespace brv {

class ProjectDocument;

class DocumentCommand : public QUndoCommand {
public:
    // The selection after the change defaults to the one before it.
    DocumentCommand(ProjectDocument& doc, const QString& text, QUndoCommand* parent = nullptr);

    void setSelectionAfter(const Selection& s) { selectionAfter_ = s; }
    // The first redo, which QUndoStack::push runs, does nothing when the
    // change is already in the model (a dialog wrote it before the command
    // was made).
    void setAlreadyDone() { alreadyDone_ = true; }

    void undo() final;
    void redo() final;

protected:
    virtual void applyUndo() = 0;
    virtual void applyRedo() = 0;
    ProjectDocument& document() { return doc_; }

private:
    ProjectDocument& doc_;
    Selection selectionBefore_;
    Selection selectionAfter_;
    bool alreadyDone_ = false;
};

}  // namespace brv
