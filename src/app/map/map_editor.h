#pragma once
// The map's edit controller: what the canvas, the toolbar's edit buttons,
// the Edit and Sections menus and the creation menu do to the open project.
// It owns the three tools the canvas hands its events to (selecting and
// dragging, walking and inserting points, creating at the pointer) and the
// object clipboard, and records every change of the model as one undo step
// of the project's history.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "map/map_edits.h"
#include "model/scenery.h"
#include "model/selection.h"
#include "document/project_document.h"

namespace brv {

class Form1;
class SelectTool;
class PointTool;
class CreateTool;

class MapEditor : public QObject {
    Q_OBJECT
public:
    explicit MapEditor(Form1& window);
    ~MapEditor() override;

    SelectTool& selectTool() { return *select_; }
    PointTool& pointTool() { return *point_; }
    CreateTool& createTool() { return *create_; }

    // ---- the selected object's dialog ----
    // Opens the dialog of the selected item. Forced (Enter, the Sections
    // menu, the creation menu) it always opens; from a double click only
    // when the last mouse pixel lies within the item's reach.
    void AccessObject(bool forced);
    // Opens the dialog of a selection; false when its kind has no dialog.
    // Tests put their own opener here.
    using DialogOpener = std::function<bool(Form1& window, const Selection& sel)>;
    void setDialogOpener(DialogOpener opener) { opener_ = std::move(opener); }
    bool openDialog(const Selection& sel);

    // ---- selection ----
    // Clears the selection and the clipboard; Cut, Copy and Paste are
    // disabled and the edit buttons hidden.
    void DeselectAll();
    // Selects `sel` (not an undo step: the selection is no part of the
    // project).
    void select(const Selection& sel);

    // ---- moves and points ----
    // MoveSelection: (dx, dy) map units, one undo step.
    void MoveSelection(int dx, int dy);
    // One move of the selected item to a map position (an Alt press, a step
    // of a drag); the steps of one drag (same drag number, not 0) make one
    // undo step. `fuelToo`: the fuel area follows too.
    bool moveSelectionTo(const MapPoint& at, bool fuelToo, int dragNumber);
    // A new number for the moves of the next drag.
    int nextDragNumber() { return ++dragNumbers_; }
    // The end of a drag: the steps not yet in the undo history join its
    // step there.
    void finishDrag();
    void nextPoint();
    void previousPoint();
    void insertPoint();
    void toggleTaxiLine();

    // ---- whole objects ----
    void DeleteSelection();
    // +1 or -1 degree.
    void rotate(int step);
    void cut();
    void copy();
    void PasteObject();

    // ---- menus, toolbar and labels ----
    // Enables Sections entry 4 by the selection and entries 6 to 16 by the
    // counts of their kinds.
    void MajMenuSections();
    // The selection label of the status bar.
    void Toolbar3Maj();
    // Everything that follows the selection: label, edit buttons, Cut and
    // Copy, the Sections menu. Runs whenever the selection was drawn.
    void selectionShown();

    // ---- the clipboard: the object Cut or Copy remembered ----
    struct Clipboard {
        std::optional<Kind> kind;
        int number = 0;  // its number when it was remembered
        Object object;   // its rows at that moment
    };
    const Clipboard& clipboard() const { return clipboard_; }

    // ---- recording ----
    // Runs `apply` on the model and records what it changed in `parts` as
    // one undo step named `text`, with `apply`'s result as the selection
    // after it. Nothing is recorded when nothing changed.
    bool record(const QString& text, const std::vector<ModelPart>& parts,
                const std::function<Selection(Scenery&)>& apply);

    Form1& window() { return window_; }
    // The English or the French text, by the language now.
    QString text(const char* en, const char* fr) const;

private:
    void setEditButtons(const EditButtons& b);
    void setClipboardEntries();
    bool remember();

    Form1& window_;
    std::unique_ptr<SelectTool> select_;
    std::unique_ptr<PointTool> point_;
    std::unique_ptr<CreateTool> create_;
    DialogOpener opener_;
    Clipboard clipboard_;
    int dragNumbers_ = 0;

    // The drag under way. Its first move is an undo step of its own (the
    // project shows as modified at once); the moves after it change the
    // model directly and join that step when the drag ends, so that a move
    // costs no work of the undo history. `command` is that step, at
    // `index` of the history; a history that moved meanwhile (an undo
    // during the drag) makes the next move a step of its own again.
    struct DragState {
        int number = 0;
        bool fuel = false;
        Kind kind = Kind::Position;
        int objectNumber = 0;
        const QUndoCommand* command = nullptr;
        int index = -1;
        int count = -1;
        Object inHistory;     // the moved item as the undo step holds it
        bool pending = false; // moves since then
    };
    bool dragContinues(int dragNumber, bool fuel, Kind kind, int objectNumber) const;
    DragState drag_;
};

// Opens the dialog of the selected object through the dialog registry.
bool openSelectionDialog(Form1& window, const Selection& sel);

}  // namespace brv
