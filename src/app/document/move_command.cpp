/*
 * Writes a before or after copy of one object, or of the fuel record, and folds the later moves of
 * one drag into the first command.
 */
#include "document/move_command.h"

#include "document/project_document.h"

namespace brv {

MoveCommand::MoveCommand(ProjectDocument& doc, Kind kind, int number, Object before, Object after,
                         const QString& text, int dragNumber)
    : DocumentCommand(doc, text),
      kind_(kind),
      number_(number),
      before_(std::move(before)),
      after_(std::move(after)),
      dragNumber_(dragNumber)
{
}

MoveCommand::MoveCommand(ProjectDocument& doc, Object fuelBefore, Object fuelAfter, const QString& text,
                         int dragNumber)
    : DocumentCommand(doc, text),
      fuel_(true),
      before_(std::move(fuelBefore)),
      after_(std::move(fuelAfter)),
      dragNumber_(dragNumber)
{
}

bool MoveCommand::mergeWith(const QUndoCommand* other)
{
    // id() is the same for every drag, so merging also needs the same nonzero drag number, the
    // same fuel flag and the same kind and number.
    const auto* o = dynamic_cast<const MoveCommand*>(other);
    if (o == nullptr || o->dragNumber_ != dragNumber_ || dragNumber_ == 0 || o->fuel_ != fuel_ ||
        o->kind_ != kind_ || o->number_ != number_) {
        return false;
    }
    // The merged step keeps its first before_ and takes the newest after_, so one undo returns to
    // where the drag began.
    after_ = o->after_;
    setSelectionAfter(document().selection());
    return true;
}

void MoveCommand::put(const Object& o)
{
    if (fuel_) {
        document().scenery().record(Record::Fuel) = o;
    } else {
        document().scenery().object(kind_, number_) = o;
    }
}

void MoveCommand::applyUndo()
{
    put(before_);
}

void MoveCommand::applyRedo()
{
    put(after_);
}

}  // namespace brv
