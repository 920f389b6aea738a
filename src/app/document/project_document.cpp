/*
 * Holds the scenery, the undo stack and the selection. Changes arrive as pushed commands, through
 * edit(), or through a begin/commit/cancel creation, and each ends in modelChanged. modelChanged
 * recomputes derived values, clamps the selection and signals listeners. The modified flag is the
 * stack's clean state, which is also set clean when the project's file text matches the last saved
 * text.
 */
#include "document/project_document.h"

#include "document/add_object_command.h"
#include "document/document_command.h"
#include "document/model_change_command.h"
#include "document/set_record_command.h"
#include "model/defaults.h"
#include "model/rows.h"
#include "project/paths.h"
#include "project/project.h"
#include "units/units.h"

namespace brv {

ProjectDocument::ProjectDocument(QObject* parent) : QObject(parent)
{
    stack_.setUndoLimit(kUndoLimit);
    connect(&stack_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
    // Every index change, undo and redo included, checks whether the model has returned to the
    // saved text.
    connect(&stack_, &QUndoStack::indexChanged, this, [this] { settleClean(); });
}

// The project file's text without its first line's date: two models that
// would be saved as the same file give the same text.
std::string ProjectDocument::fileText() const
{
    return projectFileText(scenery_, "project", "");
}

void ProjectDocument::markSaved()
{
    saved_ = fileText();
    stack_.setClean();
}

void ProjectDocument::markUnsaved()
{
    saved_.reset();
    stack_.resetClean();
}

void ProjectDocument::settleClean()
{
    // This only ever makes the stack clean. After markUnsaved, saved_ is empty, so the stack stays
    // modified until the next save.
    if (saved_ && !stack_.isClean() && fileText() == *saved_) {
        stack_.setClean();
    }
}

void ProjectDocument::setPath(const QString& path)
{
    path_ = path;
    // A path holding either separator is split into title and folder; a bare name becomes the
    // title with no folder.
    if (path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char('/'))) {
        title_ = QString::fromStdString(FileTitleOf(path.toStdString()));
        folder_ = QString::fromStdString(FolderOf(path.toStdString()));
    } else {
        title_ = path;
        folder_.clear();
    }
}

void ProjectDocument::resetHistory()
{
    createdKind_.reset();
    createdFuel_ = false;
    createdNumber_ = 0;
    newObject_ = false;
    stack_.clear();
    // The current text becomes the saved text, so later changes that return to it count as
    // unmodified.
    saved_ = fileText();
    stack_.setClean();
    setSelection(Selection{});
}

void ProjectDocument::setSelection(const Selection& s)
{
    // An equal selection emits nothing; a new one is clamped to the model before the signal.
    if (s == selection_) {
        return;
    }
    selection_ = s;
    fixSelection();
    emit selectionChanged();
}

void ProjectDocument::fixSelection()
{
    for (int k = 0; k < kKindCount; ++k) {
        int& n = selection_.object[static_cast<std::size_t>(k)];
        // Numbers beyond the table's count or below zero become 0, meaning nothing of that kind is
        // selected.
        if (n > scenery_.count(static_cast<Kind>(k)) || n < 0) {
            n = 0;
        }
    }
    if (selection_.fuel && !scenery_.exists(Record::Fuel)) {
        selection_.fuel = false;
    }
    auto pointOk = [this](Kind k, int point) {
        const int n = selection_.of(k);
        if (n == 0) {
            return false;
        }
        // A point stays valid only while its object is selected and it lies within 1..the object's
        // Max row and kMaxPoints; with Max 5, point 6 drops to 0.
        const int max = static_cast<int>(scenery_.object(k, n).value(k == Kind::Polygone ? rows::polygone::Max : rows::route::Max).toNumber());
        return point >= 1 && point <= max && point <= kMaxPoints;
    };
    if (selection_.polygonPoint != 0 && !pointOk(Kind::Polygone, selection_.polygonPoint)) {
        selection_.polygonPoint = 0;
    }
    if (selection_.routePoint != 0 && !pointOk(Kind::Route, selection_.routePoint)) {
        selection_.routePoint = 0;
    }
}

void ProjectDocument::push(QUndoCommand* command)
{
    stack_.push(command);
}

bool ProjectDocument::edit(const QString& text, const std::vector<ModelPart>& parts,
                           const std::function<void()>& change)
{
    ModelSnapshot before = ModelSnapshot::capture(scenery_, parts);
    change();
    ModelSnapshot after = ModelSnapshot::capture(scenery_, parts);
    // Listeners are still told, but no undo step is pushed and false is returned.
    if (after == before) {
        modelChanged();
        return false;
    }
    auto* command = new ModelChangeCommand(*this, std::move(before), std::move(after), text);
    command->setSelectionAfter(selection_);
    // The change already ran, so the redo that push runs only sets the selection and calls
    // modelChanged.
    command->setAlreadyDone();
    stack_.push(command);
    return true;
}

int ProjectDocument::beginCreate(Kind k, double mapX, double mapY, double unitsPerPixel)
{
    // A result of 0 means no object was added, and no creation state is recorded.
    const int n = CreateObjectAt(scenery_, k, mapX, mapY, unitsPerPixel);
    if (n == 0) {
        return 0;
    }
    createdKind_ = k;
    createdNumber_ = n;
    createdFuel_ = false;
    newObject_ = true;
    // The object is in the model but not in the history; commitCreate or cancelCreate has to
    // follow.
    setSelection(Selection::ofNew(k, n));
    modelChanged();
    return n;
}

bool ProjectDocument::beginCreateFuel(int x, int y)
{
    if (!CreateFuel(scenery_, x, y)) {
        return false;
    }
    createdKind_.reset();
    createdNumber_ = 0;
    createdFuel_ = true;
    newObject_ = true;
    setSelection(Selection::fuelArea());
    modelChanged();
    return true;
}

void ProjectDocument::commitCreate(const QString& text)
{
    if (!newObject_) {
        return;
    }
    newObject_ = false;
    if (createdFuel_) {
        RecordState before = RecordState::of(scenery_, Record::Fuel);
        // The before state is the current record marked absent, so undo hides the fuel area while
        // its rows stay as they are.
        before.exists = false;
        auto* command = new SetRecordCommand(*this, Record::Fuel, before, RecordState::of(scenery_, Record::Fuel), text);
        command->setAlreadyDone();
        createdFuel_ = false;
        stack_.push(command);
        return;
    }
    if (createdKind_) {
        const Kind k = *createdKind_;
        const int n = createdNumber_;
        createdKind_.reset();
        // Only a number still inside the table is recorded as a step.
        if (n >= 1 && n <= scenery_.count(k)) {
            auto* command = new AddObjectCommand(*this, k, n, scenery_.object(k, n), text);
            // Passing selection_ as the selection after makes redo reselect the new object.
            command->setSelectionAfter(selection_);
            command->setAlreadyDone();
            stack_.push(command);
        }
    }
}

void ProjectDocument::cancelCreate()
{
    if (!newObject_) {
        return;
    }
    newObject_ = false;
    if (createdFuel_) {
        CancelNewFuel(scenery_);
    } else if (createdKind_) {
        CancelNewObject(scenery_, *createdKind_, createdNumber_);
    }
    createdKind_.reset();
    createdFuel_ = false;
    setSelection(Selection{});
    modelChanged();
}

void ProjectDocument::modelChanged()
{
    // Derived values are recomputed before the selection is clamped; selectionChanged is sent only
    // when clamping altered it, and always before changed.
    UpdateDerivedValues(scenery_);
    const Selection before = selection_;
    fixSelection();
    if (!(before == selection_)) {
        emit selectionChanged();
    }
    emit changed();
}

}  // namespace brv
