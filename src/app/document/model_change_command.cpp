/*
 * Snapshots chosen parts of the model: capture copies each listed object, table or record, and
 * applyTo writes them back. ModelChangeCommand holds one snapshot from before a change and one
 * from after, and applies them on undo and redo.
 */
#include "document/model_change_command.h"

namespace brv {

ModelSnapshot ModelSnapshot::capture(const Scenery& s, const std::vector<ModelPart>& parts)
{
    ModelSnapshot snap;
    for (const ModelPart& p : parts) {
        switch (p.type) {
        case ModelPart::Type::Object: {
            // A number outside 1..count is stored as absent (for example count + 1 before a
            // creation), so restoring that snapshot removes the object.
            const bool present = p.number >= 1 && p.number <= s.count(p.kind);
            snap.objects_.push_back({p.kind, p.number, present, present ? s.object(p.kind, p.number) : Object{}});
            break;
        }
        case ModelPart::Type::Table:
            snap.tables_.push_back({p.kind, s.table(p.kind)});
            break;
        case ModelPart::Type::Record:
            snap.records_.push_back({p.record, RecordState::of(s, p.record)});
            break;
        }
    }
    return snap;
}

void ModelSnapshot::applyTo(Scenery& s) const
{
    // Tables are restored first, so object states are then checked against the restored counts.
    for (const TableState& t : tables_) {
        s.setTable(t.kind, t.table);
    }
    for (const ObjectState& o : objects_) {
        const bool there = o.number >= 1 && o.number <= s.count(o.kind);
        // Present in both: overwrite. Only in the snapshot: reinsert at its number. Only in the
        // model: remove. Absent in both: nothing happens.
        if (o.present && there) {
            s.object(o.kind, o.number) = o.object;
        } else if (o.present) {
            s.insertInstance(o.kind, o.number, o.object);
        } else if (there) {
            s.removeInstance(o.kind, o.number);
        }
    }
    for (const SingleState& r : records_) {
        r.state.applyTo(s, r.record);
    }
}

ModelChangeCommand::ModelChangeCommand(ProjectDocument& doc, ModelSnapshot before, ModelSnapshot after,
                                       const QString& text)
    : DocumentCommand(doc, text), before_(std::move(before)), after_(std::move(after))
{
}

void ModelChangeCommand::applyUndo()
{
    before_.applyTo(document().scenery());
}

void ModelChangeCommand::applyRedo()
{
    after_.applyTo(document().scenery());
}

}  // namespace brv
