/*
 * Captures and restores one single record as its rows and its exists flag, plus the include list
 * for the INCLURE record only. SetRecordCommand applies the before state on undo and the after
 * state on redo.
 */
#include "document/set_record_command.h"

#include "document/project_document.h"

namespace brv {

RecordState RecordState::of(const Scenery& s, Record r)
{
    RecordState st;
    st.rows = s.record(r);
    st.exists = s.exists(r);
    // Other records leave includes empty, so their states compare on rows and exists alone.
    if (r == Record::Inclure) {
        st.includes = s.includes();
    }
    return st;
}

void RecordState::applyTo(Scenery& s, Record r) const
{
    s.record(r) = rows;
    // Rows are written even when exists is false, so a record hidden by undo keeps its values for
    // redo.
    s.setExists(r, exists);
    if (r == Record::Inclure) {
        s.includes() = includes;
    }
}

bool RecordState::operator==(const RecordState& o) const
{
    return exists == o.exists && rows == o.rows && includes == o.includes;
}

SetRecordCommand::SetRecordCommand(ProjectDocument& doc, Record record, RecordState before, RecordState after,
                                   const QString& text, QUndoCommand* parent)
    : DocumentCommand(doc, text, parent), record_(record), before_(std::move(before)), after_(std::move(after))
{
}

void SetRecordCommand::applyUndo()
{
    before_.applyTo(document().scenery(), record_);
}

void SetRecordCommand::applyRedo()
{
    after_.applyTo(document().scenery(), record_);
}

}  // namespace brv
