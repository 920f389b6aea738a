#pragma once
// Adds an object as the last of its kind: a creation confirmed by its
// dialog, a paste. Undo takes it away again; no other number changes.

#include "document/document_command.h"
#include "model/scenery.h"

namespace brv {

class AddObjectCommand : public DocumentCommand {
public:
    // `number` is the place the object takes: count + 1 when it is added.
    AddObjectCommand(ProjectDocument& doc, Kind kind, int number, Object object, const QString& text);

protected:
    void applyUndo() override;
    void applyRedo() override;

private:
    Kind kind_;
    int number_;
    Object object_;
};

}  // namespace brv
