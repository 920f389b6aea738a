#pragma once
// Changes one single record (GENERAL, REFERENCE, SCENE, FUEL, DYN2 or
// INCLURE): its rows, its exists flag and, for INCLURE, the include list.

#include <vector>

#include "document/document_command.h"
#include "model/scenery.h"

namespace brv {

struct RecordState {
    Object rows;
    bool exists = false;
    std::vector<IncludeEntry> includes;  // INCLURE only

    static RecordState of(const Scenery& s, Record r);
    void applyTo(Scenery& s, Record r) const;
    bool operator==(const RecordState& o) const;
};

class SetRecordCommand : public DocumentCommand {
public:
    SetRecordCommand(ProjectDocument& doc, Record record, RecordState before, RecordState after, const QString& text,
                     QUndoCommand* parent = nullptr);

protected:
    void applyUndo() override;
    void applyRedo() override;

private:
    Record record_;
    RecordState before_, after_;
};

}  // namespace brv
