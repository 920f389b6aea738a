#pragma once
// Moves an object or one of its points. The moves of one drag carry the same
// drag number and merge into one undo step, so that a whole drag is undone
// at once; a keyboard move (drag number 0) is a step of its own.

#include "document/document_command.h"
#include "model/scenery.h"

namespace brv {

class MoveCommand : public DocumentCommand {
public:
    MoveCommand(ProjectDocument& doc, Kind kind, int number, Object before, Object after, const QString& text,
                int dragNumber = 0);
    // The fuel area.
    MoveCommand(ProjectDocument& doc, Object fuelBefore, Object fuelAfter, const QString& text, int dragNumber = 0);

    int id() const override { return dragNumber_ != 0 ? kMergeId : -1; }
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void applyUndo() override;
    void applyRedo() override;

private:
    static constexpr int kMergeId = 0x4d4f5645;  // "MOVE"
    void put(const Object& o);

    bool fuel_ = false;
    Kind kind_ = Kind::Position;
    int number_ = 0;
    Object before_, after_;
    int dragNumber_ = 0;
};

}  // namespace brv
