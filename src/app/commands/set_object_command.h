#pragma once
// Sets every cell (and point) of one object: a dialog's OK, a rotation step.

#include "commands/document_command.h"
#include "model/scenery.h"

namespace brv {

class SetObjectCommand : public DocumentCommand {
public:
    SetObjectCommand(ProjectDocument& doc, Kind kind, int number, Object before, Object after, const QString& text);

protected:
    void applyUndo() override;
    void applyRedo() override;

private:
    Kind kind_;
    int number_;
    Object before_, after_;
};

}  // namespace brv
