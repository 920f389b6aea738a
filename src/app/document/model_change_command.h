#pragma once
// A change of several parts of the model at once (objects, whole kind
// tables, single records), recorded as the parts before and after it: what
// a dialog stores, a deletion that also clears a record.

#include <vector>

#include "document/document_command.h"
#include "document/set_record_command.h"
#include "document/project_document.h"

namespace brv {

// The state of some parts of the model.
class ModelSnapshot {
public:
    static ModelSnapshot capture(const Scenery& s, const std::vector<ModelPart>& parts);
    void applyTo(Scenery& s) const;
    bool operator==(const ModelSnapshot&) const = default;

private:
    struct ObjectState {
        Kind kind;
        int number;
        bool present;  // the object existed (a creation has none before)
        Object object;
        bool operator==(const ObjectState&) const = default;
    };
    struct TableState {
        Kind kind;
        std::vector<Object> table;
        bool operator==(const TableState&) const = default;
    };
    struct SingleState {
        Record record;
        RecordState state;
        bool operator==(const SingleState&) const = default;
    };
    std::vector<ObjectState> objects_;
    std::vector<TableState> tables_;
    std::vector<SingleState> records_;
};

class ModelChangeCommand : public DocumentCommand {
public:
    ModelChangeCommand(ProjectDocument& doc, ModelSnapshot before, ModelSnapshot after, const QString& text);

protected:
    void applyUndo() override;
    void applyRedo() override;

private:
    ModelSnapshot before_, after_;
};

}  // namespace brv
