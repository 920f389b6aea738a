#pragma once
// Removes one object; the later objects of its kind move down one number.
// Undo puts it back at its number.

#include "commands/document_command.h"
#include "model/scenery.h"

namespace brv {

class RemoveObjectCommand : public DocumentCommand {
public:
    RemoveObjectCommand(ProjectDocument& doc, Kind kind, int number, const QString& text,
                        QUndoCommand* parent = nullptr);

protected:
    void applyUndo() override;
    void applyRedo() override;

private:
    Kind kind_;
    int number_;
    Object object_;
};

}  // namespace brv
