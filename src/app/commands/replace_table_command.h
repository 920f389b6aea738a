#pragma once
// Replaces the whole table of a kind: deletions that renumber references
// held by other objects of the kind (a polygon's base polygon), point
// deletions that remove the polygon or road itself.

#include <vector>

#include "commands/document_command.h"
#include "model/scenery.h"

namespace brv {

class ReplaceTableCommand : public DocumentCommand {
public:
    ReplaceTableCommand(ProjectDocument& doc, Kind kind, std::vector<Object> before, std::vector<Object> after,
                        const QString& text, QUndoCommand* parent = nullptr);

protected:
    void applyUndo() override;
    void applyRedo() override;

private:
    Kind kind_;
    std::vector<Object> before_, after_;
};

}  // namespace brv
