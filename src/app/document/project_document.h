#pragma once
// The open project: the scenery model, its path, the history of changes
// (one undo step per user change), the selection and the new-object flag.
// Windows never change the model behind the document's back: they either
// push a command, or run their change through edit(), which records it.
// The canvas, the menus and the caption listen to its signals.

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <optional>
#include <vector>

#include "model/scenery.h"
#include "model/selection.h"

namespace brv {

// A part of the model that a change touches: one object, a whole kind
// table, or one single record (with its exists flag; INCLURE with its
// include list).
struct ModelPart {
    enum class Type { Object, Table, Record };
    Type type = Type::Object;
    Kind kind = Kind::Position;
    int number = 0;  // Object: the instance
    Record record = Record::General;

    static ModelPart object(Kind k, int n) { return {Type::Object, k, n, Record::General}; }
    static ModelPart table(Kind k) { return {Type::Table, k, 0, Record::General}; }
    static ModelPart single(Record r) { return {Type::Record, Kind::Position, 0, r}; }
};

class ProjectDocument : public QObject {
    Q_OBJECT
public:
    // At least this many changes can be undone.
    static constexpr int kUndoLimit = 200;

    explicit ProjectDocument(QObject* parent = nullptr);

    Scenery& scenery() { return scenery_; }
    const Scenery& scenery() const { return scenery_; }
    QUndoStack& undoStack() { return stack_; }

    // ---- path ----
    QString path() const { return path_; }
    QString title() const { return title_; }    // the file name without folder
    QString folder() const { return folder_; }  // the path without the title
    // Sets the path and derives title and folder (a path without separator
    // is its own title and has no folder).
    void setPath(const QString& path);
    void setFolder(const QString& folder) { folder_ = folder; }

    // ---- modified flag: the history's clean state ----
    // True exactly when the model differs from the project as last saved
    // or read: changes that bring it back (by undo or by hand) clear it.
    bool isModified() const { return !stack_.isClean(); }
    // The project was saved, or the user chose to drop the changes.
    void markSaved();
    // The model holds changes that are not in the file (restored after a
    // crash, or kept when the user cancelled closing them): modified until
    // the next save, whatever the history does.
    void markUnsaved();
    // A project was opened, created or closed: no history, not modified,
    // nothing selected, no new object.
    void resetHistory();

    // ---- selection and new-object flag ----
    const Selection& selection() const { return selection_; }
    void setSelection(const Selection& s);
    void clearSelection() { setSelection(Selection{}); }
    bool newObject() const { return newObject_; }
    void setNewObject(bool on) { newObject_ = on; }

    // ---- changes ----
    // Pushes a command (it is applied at once). Commands of this document
    // derive from DocumentCommand.
    void push(QUndoCommand* command);
    // Runs `change`, which writes the given parts of the model directly, and
    // records what it did as one undo step named `text`. Nothing is recorded
    // when the parts came out unchanged. Returns true when something changed.
    bool edit(const QString& text, const std::vector<ModelPart>& parts, const std::function<void()>& change);

    // Creation: the new object enters the model outside the history, selected
    // and with the new-object flag set, while its dialog is open. Commit
    // records it as one step (with whatever the dialog stored); cancel takes
    // it out again and leaves no trace. Returns the new number, or 0 when
    // the kind is full.
    int beginCreate(Kind k, double mapX, double mapY, double unitsPerPixel);
    bool beginCreateFuel(int x, int y);
    void commitCreate(const QString& text);
    void cancelCreate();

    // Called by the commands after they changed the model: recomputes the
    // values derived from the records, keeps the selection inside the
    // tables and tells the listeners.
    void modelChanged();

signals:
    // The model changed (a command was done, undone or redone, or a
    // creation began or was cancelled).
    void changed();
    void selectionChanged();
    void modifiedChanged(bool modified);

private:
    void fixSelection();

    // The file's text of the model as last saved or read, while it is
    // known; a change that comes back to it makes the history clean there.
    void settleClean();
    std::string fileText() const;

    Scenery scenery_;
    std::optional<std::string> saved_;
    QUndoStack stack_;
    QString path_, title_, folder_;
    Selection selection_;
    bool newObject_ = false;
    // The object of an open creation.
    std::optional<Kind> createdKind_;
    int createdNumber_ = 0;
    bool createdFuel_ = false;
};

}  // namespace brv
