/*
 * Carries out the map's edits on the window's document: selection, absolute moves from drags,
 * relative moves from keys, point edits, deletion, rotation, copy, cut and paste, and opening item
 * dialogs. Each edit changes the model first and then goes onto the document's undo stack. That is
 * done either as a snapshot command built by record() or as a MoveCommand marked already done. The
 * steps of one drag share a drag number: the first pushes a command, later ones only mark drag_
 * pending, and finishDrag pushes one closing command carrying the same number. selectionShown
 * refreshes the status label, the edit buttons and the menus after the selection changes.
 */
#include "map/map_editor.h"

#include <QAction>
#include <QLabel>

#include "document/add_object_command.h"
#include "document/model_change_command.h"
#include "document/move_command.h"
#include "editors/object_editors.h"
#include "map/create_tool.h"
#include "map/hit_test.h"
#include "map/map_canvas.h"
#include "map/map_status_bar.h"
#include "map/map_toolbar.h"
#include "map/point_tool.h"
#include "map/select_tool.h"
#include "map/selection_label.h"
#include "model/kinds.h"
#include "model/rows.h"
#include "shell/main_window.h"
#include "kit/texts.h"

namespace brv {

namespace {

// What a move changes: one object of a kind (a point moves its polygon or
// road) or the fuel area.
struct MoveTarget {
    bool fuel = false;
    Kind kind = Kind::Position;
    int number = 0;
};

// A selected point takes precedence and moves its whole polygon or road object, then a selected
// object. The fuel area comes last, and only when its record exists. Otherwise there is nothing to
// move.
std::optional<MoveTarget> moveTarget(const Scenery& model, const Selection& sel)
{
    SelectedPoint p;
    if (selectedPoint(model, sel, p)) {
        return MoveTarget{false, p.kind, p.object};
    }
    Kind k = Kind::Position;
    int n = 0;
    if (selectedObject(model, sel, k, n)) {
        return MoveTarget{false, k, n};
    }
    if (sel.fuel && model.exists(Record::Fuel)) {
        return MoveTarget{true, Kind::Position, 0};
    }
    return std::nullopt;
}

// Expects t to come from moveTarget on this same model.
const Object& targetObject(const Scenery& model, const MoveTarget& t)
{
    return t.fuel ? model.record(Record::Fuel) : model.object(t.kind, t.number);
}

}  // namespace

// The fuel area is checked first, then the lowest kind index with a nonzero number. Returns false
// when nothing is selected; otherwise returns what the editor it opens reports.
bool openSelectionDialog(Form1& window, const Selection& sel)
{
    if (sel.fuel) {
        return openFuelEditor(window);
    }
    for (int k = 0; k < kKindCount; ++k) {
        const int n = sel.object[static_cast<std::size_t>(k)];
        if (n != 0) {
            return openObjectEditor(window, static_cast<Kind>(k), n);
        }
    }
    return false;
}

// The editor is parented to the window; each tool keeps a reference back to it. Dialogs open
// through openSelectionDialog unless opener_ is replaced.
MapEditor::MapEditor(Form1& window)
    : QObject(&window),
      window_(window),
      select_(std::make_unique<SelectTool>(*this)),
      point_(std::make_unique<PointTool>(*this)),
      create_(std::make_unique<CreateTool>(*this)),
      opener_(openSelectionDialog)
{
    setObjectName(QStringLiteral("MapEditor"));
}

MapEditor::~MapEditor() = default;

QString MapEditor::text(const char* en, const char* fr) const
{
    return pick(window_.language(), en, fr);
}

// Diffs snapshots of the listed parts taken before and after apply. An edit that leaves them equal
// pushes nothing and returns false. The parts must cover whatever apply touches, since the
// comparison and the rollback only look at them.
bool MapEditor::record(const QString& text, const std::vector<ModelPart>& parts,
                       const std::function<Selection(Scenery&)>& apply)
{
    ProjectDocument& doc = window_.document();
    Scenery& model = doc.scenery();
    ModelSnapshot before = ModelSnapshot::capture(model, parts);
    const Selection after = apply(model);
    ModelSnapshot changed = ModelSnapshot::capture(model, parts);
    if (changed == before) {
        return false;
    }
    // The command's first redo puts the change back, with the selection
    // after it; its undo restores the selection before it.
    before.applyTo(model);
    auto* command = new ModelChangeCommand(doc, std::move(before), std::move(changed), text);
    command->setSelectionAfter(after);
    doc.push(command);
    return true;
}

// ---- dialogs ---------------------------------------------------------------

bool MapEditor::openDialog(const Selection& sel)
{
    // An empty opener opens nothing.
    return opener_ ? opener_(window_, sel) : false;
}

// Unless forced, the pointer's last canvas pixel must be within double-click reach of the
// selection, which for an ordinary object means under 29 pixels.
void MapEditor::AccessObject(bool forced)
{
    const Selection sel = window_.document().selection();
    if (sel.empty()) {
        return;
    }
    MapCanvas* canvas = window_.canvas();
    if (!forced &&
        !withinReach(window_.scenery(), canvas->view(), sel, canvas->view().lastMouse(), Reach::DoubleClick)) {
        return;
    }
    openDialog(sel);
}

// ---- selection --------------------------------------------------------------

void MapEditor::select(const Selection& sel)
{
    window_.document().setSelection(sel);
}

void MapEditor::DeselectAll()
{
    // The drag is stopped before the selection goes, so no further drag step applies to it.
    select_->stopDragging();
    window_.document().clearSelection();
    clipboard_ = {};
    // The entries are disabled directly, and the clipboard is emptied along with the selection.
    auto& e = window_.menus().editionChoix;
    for (int i : {edition::Cut, edition::Copy, edition::Paste}) {
        e[static_cast<std::size_t>(i)]->setEnabled(false);
    }
    setEditButtons({});
}

void MapEditor::setEditButtons(const EditButtons& b)
{
    window_.toolbar()->showEditButtons(b);
}

void MapEditor::Toolbar3Maj()
{
    const Catalogue& catalogue = window_.catalogue();
    const Language language = window_.language();
    // Resolves a type key to its catalogue name in the current language. Gives an empty name when
    // the catalogue is not built or the key is not found.
    const ObjectNameLookup lookup = [&catalogue, language](const std::string& type) -> std::string {
        const int row = catalogue.built() ? catalogue.findKey(type) : -1;
        return row >= 0 ? catalogue.row(row).name(language) : std::string();
    };
    window_.statusStrip()->selectionLabel()->setText(selectionLabelText(
        window_.scenery(), window_.document().selection(), window_.settings(), language, lookup));
}

void MapEditor::MajMenuSections()
{
    const Scenery& s = window_.scenery();
    auto& sc = window_.menus().sectionsChoix;
    // Entry 4 needs a selection. Entries 6..10 follow polygons, roads, buildings, 3D objects and
    // runways, entry 11 follows the fuel record, and entries 12..16 follow dynamic objects,
    // positions, ATIS, VOR and NDB. Each is enabled when at least one of its items exists.
    window_.setEntryEnabled(sc[4], !window_.document().selection().empty());
    const Kind kinds[] = {Kind::Polygone, Kind::Route, Kind::Batiment, Kind::Poly3d, Kind::Piste};
    for (int i = 0; i < 5; ++i) {
        window_.setEntryEnabled(sc[static_cast<std::size_t>(6 + i)], s.count(kinds[i]) > 0);
    }
    window_.setEntryEnabled(sc[11], s.exists(Record::Fuel));
    const Kind more[] = {Kind::Dyn, Kind::Position, Kind::Atis, Kind::Vor, Kind::Ndb};
    for (int i = 0; i < 5; ++i) {
        window_.setEntryEnabled(sc[static_cast<std::size_t>(12 + i)], s.count(more[i]) > 0);
    }
}

void MapEditor::selectionShown()
{
    // Nothing to refresh without a project.
    if (!window_.projectOpen()) {
        return;
    }
    const Selection& sel = window_.document().selection();
    Toolbar3Maj();
    setEditButtons(editButtonsFor(sel));
    // Cut and Copy follow the selection: they have nothing to work on
    // while nothing is selected.
    auto& e = window_.menus().editionChoix;
    window_.setEntryEnabled(e[edition::Cut], !sel.empty());
    window_.setEntryEnabled(e[edition::Copy], !sel.empty());
    MajMenuSections();
}

// ---- moves -------------------------------------------------------------------

bool MapEditor::moveSelectionTo(const MapPoint& at, bool fuelToo, int dragNumber)
{
    ProjectDocument& doc = window_.document();
    Scenery& model = doc.scenery();
    const Selection sel = doc.selection();
    const std::optional<MoveTarget> t = moveTarget(model, sel);
    // dragNumber 0 is a single move. The fuel area moves only when fuelToo is set.
    if (!t || (t->fuel && !fuelToo)) {
        return false;
    }
    Object before = targetObject(model, *t);
    if (!placeSelectionAt(model, sel, at, fuelToo)) {
        return false;
    }
    Object after = targetObject(model, *t);
    // A step that leaves the item unchanged pushes nothing and does not touch drag_.
    if (after == before) {
        return false;
    }
    // A later step of the same drag, with the stack untouched since its push, only notifies the
    // change. finishDrag then records where the item ended.
    if (dragNumber != 0 && dragContinues(dragNumber, t->fuel, t->kind, t->number)) {
        drag_.pending = true;
        doc.modelChanged();
        return true;
    }
    const QString name = text("Move", "D\xc3\xa9placer");
    // Kept apart because after is moved into the command; this copy is the state the history
    // holds.
    Object inHistory = after;
    auto* command = t->fuel ? new MoveCommand(doc, std::move(before), std::move(after), name, dragNumber)
                            : new MoveCommand(doc, t->kind, t->number, std::move(before), std::move(after), name,
                                              dragNumber);
    command->setAlreadyDone();
    doc.push(command);
    // Cleared so that an earlier drag can no longer match.
    drag_ = {};
    const QUndoStack& stack = doc.undoStack();
    // For example, a push that takes the index from 3 to 4 records index 4, count 4 and the
    // command at 3. The next step continues only if those three still hold.
    if (dragNumber != 0 && stack.index() > 0) {
        drag_ = {dragNumber, t->fuel, t->kind, t->number, stack.command(stack.index() - 1), stack.index(),
                 stack.count(), std::move(inHistory), false};
    }
    return true;
}

bool MapEditor::dragContinues(int dragNumber, bool fuel, Kind kind, int objectNumber) const
{
    const QUndoStack& stack = window_.document().undoStack();
    // Any undo, redo or other push since the drag's command changes the index, the count or the
    // top command, and so ends the match.
    return drag_.number == dragNumber && drag_.fuel == fuel && drag_.kind == kind &&
           drag_.objectNumber == objectNumber && stack.index() == drag_.index && stack.count() == drag_.count &&
           stack.index() > 0 && stack.command(stack.index() - 1) == drag_.command;
}

void MapEditor::finishDrag()
{
    // drag_ is emptied whatever happens next; it is restored only briefly so that dragContinues
    // can test it.
    DragState d = std::move(drag_);
    drag_ = {};
    if (!d.pending || !window_.projectOpen()) {
        return;
    }
    drag_ = d;
    const bool continues = dragContinues(d.number, d.fuel, d.kind, d.objectNumber);
    drag_ = {};
    if (!continues) {
        return;
    }
    ProjectDocument& doc = window_.document();
    const Object& now = d.fuel ? doc.scenery().record(Record::Fuel) : doc.scenery().object(d.kind, d.objectNumber);
    // If the item is where the history already has it, no closing command is needed.
    if (now == d.inHistory) {
        return;
    }
    // Merged into the drag's step: it now ends where the item is.
    const QString name = text("Move", "D\xc3\xa9placer");
    auto* command = d.fuel ? new MoveCommand(doc, std::move(d.inHistory), now, name, d.number)
                           : new MoveCommand(doc, d.kind, d.objectNumber, std::move(d.inHistory), now, name, d.number);
    command->setAlreadyDone();
    doc.push(command);
}

// A relative move, as from the arrow keys. Unlike moveSelectionTo it also moves the fuel area, and
// it carries no drag number.
void MapEditor::MoveSelection(int dx, int dy)
{
    select_->stopDragging();
    ProjectDocument& doc = window_.document();
    Scenery& model = doc.scenery();
    const Selection sel = doc.selection();
    const std::optional<MoveTarget> t = moveTarget(model, sel);
    if (!t) {
        return;
    }
    Object before = targetObject(model, *t);
    if (!moveSelectionBy(model, sel, dx, dy)) {
        return;
    }
    Object after = targetObject(model, *t);
    if (after != before) {
        const QString name = text("Move", "D\xc3\xa9placer");
        auto* command = t->fuel ? new MoveCommand(doc, std::move(before), std::move(after), name)
                                : new MoveCommand(doc, t->kind, t->number, std::move(before), std::move(after), name);
        command->setAlreadyDone();
        doc.push(command);
    }
    // The status shows the selection's position even when the move changed nothing.
    MapPoint at;
    if (selectionPosition(model, doc.selection(), at)) {
        window_.ShowPositionStatus(at);
    }
}

// ---- points --------------------------------------------------------------------

void MapEditor::nextPoint()
{
    // stepPoint gives the selection moved one point forwards or backwards.
    select(stepPoint(window_.scenery(), window_.document().selection(), +1));
}

void MapEditor::previousPoint()
{
    select(stepPoint(window_.scenery(), window_.document().selection(), -1));
}

void MapEditor::insertPoint()
{
    const Selection sel = window_.document().selection();
    SelectedPoint p;
    if (!selectedPoint(window_.scenery(), sel, p)) {
        return;
    }
    // Only the point's object is snapshotted. The new selection is what insertPoint leaves in its
    // copy of sel.
    record(text("Insert point", "Ins\xc3\xa9rer un point"), {ModelPart::object(p.kind, p.object)},
           [&sel](Scenery& s) {
               Selection after = sel;
               brv::insertPoint(s, after);
               return after;
           });
}

void MapEditor::toggleTaxiLine()
{
    const Selection sel = window_.document().selection();
    SelectedPoint p;
    // Only points of polygons qualify; the selection stays as it was.
    if (!selectedPoint(window_.scenery(), sel, p) || p.kind != Kind::Polygone) {
        return;
    }
    record(text("Taxi line", "Ligne de taxi"), {ModelPart::object(Kind::Polygone, p.object)}, [&sel](Scenery& s) {
        brv::toggleTaxiLine(s, sel);
        return sel;
    });
}

// ---- whole objects ------------------------------------------------------------

void MapEditor::DeleteSelection()
{
    select_->stopDragging();
    Scenery& model = window_.scenery();
    const Selection sel = window_.document().selection();
    const Deletion what = deletionOf(model, sel);
    if (what == Deletion::None) {
        return;
    }
    // Deleting a single point asks nothing; any other deletion needs a Yes.
    if (what != Deletion::Point &&
        window_.prompter().message(MsgIcon::Warning, askDelText(model, sel, window_.language()), MsgButtons::YesNo) !=
            Answer::Yes) {
        return;
    }
    std::vector<ModelPart> parts;
    SelectedPoint p;
    Kind k = Kind::Position;
    int n = 0;
    if (selectedPoint(model, sel, p)) {
        // Deleting a single point changes only its object. Deleting more than that snapshots the
        // whole table of its kind, as does deleting an object.
        parts.push_back(what == Deletion::Point ? ModelPart::object(p.kind, p.object) : ModelPart::table(p.kind));
    } else if (selectedObject(model, sel, k, n)) {
        parts.push_back(ModelPart::table(k));
        // Deleting runway 1 also touches the Dyn2 record, so that record is snapshotted with it.
        if (k == Kind::Piste && n == 1) {
            parts.push_back(ModelPart::single(Record::Dyn2));
        }
    } else {
        parts.push_back(ModelPart::single(Record::Fuel));
    }
    record(text("Delete", "Supprimer"), parts, [&sel](Scenery& s) { return deleteSelection(s, sel); });
}

void MapEditor::rotate(int step)
{
    const Selection sel = window_.document().selection();
    Kind k = Kind::Position;
    int n = 0;
    // Only objects whose kind has a nonzero rotation row can turn.
    if (!selectedObject(window_.scenery(), sel, k, n) || rotationRow(k) == 0) {
        return;
    }
    record(text("Rotate", "Tourner"), {ModelPart::object(k, n)}, [&sel, step](Scenery& s) {
        rotateSelection(s, sel, step);
        return sel;
    });
}

bool MapEditor::remember()
{
    const Scenery& model = window_.scenery();
    Kind k = Kind::Position;
    int n = 0;
    if (!selectedObject(model, window_.document().selection(), k, n)) {
        return false;
    }
    // Keeps the kind, the number and a copy of the object. When nothing is selected, the clipboard
    // stays as it was.
    clipboard_ = {k, n, model.object(k, n)};
    return true;
}

void MapEditor::setClipboardEntries()
{
    window_.setEntryEnabled(window_.menus().editionChoix[edition::Paste], clipboard_.kind.has_value());
}

void MapEditor::copy()
{
    if (remember()) {
        setClipboardEntries();
    }
}

void MapEditor::cut()
{
    if (remember()) {
        setClipboardEntries();
    }
    // The deletion runs whether or not anything was remembered, with its own confirmation.
    DeleteSelection();
}

void MapEditor::PasteObject()
{
    if (!clipboard_.kind) {
        return;
    }
    ProjectDocument& doc = window_.document();
    const Kind k = *clipboard_.kind;
    const KindInfo& info = kindInfo(k);
    // A full kind shows its message and pastes nothing.
    if (doc.scenery().count(k) >= info.capacity) {
        window_.prompter().message(MsgIcon::Error, text(info.fullMessageEn, info.fullMessageFr));
        return;
    }
    Object copy = clipboard_.object;
    // The pasted copy goes to position (0, 0), is appended as number count + 1 and becomes the
    // selection.
    setNumber(copy.value(rows::position::PosX), 0);
    setNumber(copy.value(rows::position::PosY), 0);
    const int n = doc.scenery().count(k) + 1;
    auto* command = new AddObjectCommand(doc, k, n, std::move(copy), text("Paste", "Coller"));
    command->setSelectionAfter(Selection::only(k, n));
    doc.push(command);
}

}  // namespace brv
