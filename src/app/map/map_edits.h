#pragma once
// What the map's editing commands do to the model: moving the selected item,
// walking and inserting points, the taxi-line flag, rotation, deletion with
// its renumbering, and the texts that go with them. Plain functions over
// the model and the selection; the editing tools record each call as one
// undo step.

#include <QString>
#include <cstdint>

#include "map/view_transform.h"
#include "model/scenery.h"
#include "model/selection.h"
#include "text/language.h"

namespace brv {

// The toolbar's edit buttons a selection shows.
struct EditButtons {
    bool rotate = false;  // ImageRotPlus, ImageRotMoins
    bool remove = false;  // ImageSup
    bool taxi = false;    // ImageTwy
    bool points = false;  // ImageIns, ImagePtNext, ImagePtPrev
    bool operator==(const EditButtons&) const = default;
};
EditButtons editButtonsFor(const Selection& sel);

// The selected point of a polygon or road: its kind, object and point
// numbers; false when no point is selected (or it lies outside the list).
struct SelectedPoint {
    Kind kind = Kind::Polygone;
    int object = 0;
    int point = 0;
    int count = 0;  // points of the object (-MAX)
};
bool selectedPoint(const Scenery& model, const Selection& sel, SelectedPoint& out);

// The selected whole object (not a point, not the fuel area): its kind and
// number; false when there is none.
bool selectedObject(const Scenery& model, const Selection& sel, Kind& kind, int& number);

// Number of points of a polygon or road (-MAX, within 0..200).
int pointCount(const Object& o, Kind k);

// The map position of the selected item (a point, or -POSX/-POSY).
bool selectionPosition(const Scenery& model, const Selection& sel, MapPoint& out);

// Adds (dx, dy) map units to the selected point, or to -POSX and -POSY of
// the selected object (the fuel area included). False when nothing is
// selected.
bool moveSelectionBy(Scenery& model, const Selection& sel, std::int64_t dx, std::int64_t dy);

// Puts the selected point or object at `at`. The fuel area follows only
// when `fuelToo` (a drag moves it, an Alt press does not).
bool placeSelectionAt(Scenery& model, const Selection& sel, const MapPoint& at, bool fuelToo);

// The next (+1) or previous (-1) point of the selected polygon or road,
// wrapping round; the selection unchanged when no point is selected.
Selection stepPoint(const Scenery& model, const Selection& sel, int direction);

// Inserts a point after the selected one (as point 1, between the last and
// the first point, when the last one is selected), halfway between its two
// neighbours; for polygons its taxi-line flag is 1 only when both
// neighbours' flags are. `sel` then selects the new point. False (and
// nothing changed) when no point is selected or the list holds 200 points
// already.
bool insertPoint(Scenery& model, Selection& sel);

// Turns the taxi-line flag of the point after the selected polygon point
// (point 1 after the last one). False when no polygon point is selected.
bool toggleTaxiLine(Scenery& model, const Selection& sel);

// The heading row that rotation turns (-ORIENTATION, or -CAP of a start
// position); 0 for kinds that do not rotate.
int rotationRow(Kind k);
// Adds `step` (+1 or -1) degrees to the heading of the selected building,
// 3D object, dynamic object or start position; +1 only below 359, -1 only
// above 0. False when nothing turned.
bool rotateSelection(Scenery& model, const Selection& sel, int step);

// What a deletion of the selection removes.
enum class Deletion {
    None,          // nothing selected
    Point,         // one point of a polygon (more than 3) or road (more than 2), without asking
    WholeObject,   // the object, after confirmation
    FuelArea,      // the fuel area, after confirmation
};
Deletion deletionOf(const Scenery& model, const Selection& sel);

// The confirmation question for deleting the selection (AskDel).
QString askDelText(const Scenery& model, const Selection& sel, Language language);

// Deletes the selection as deletionOf says, and returns the selection after
// it: the previous point after a point deletion (the new last point when
// point 1 went), nothing otherwise. Removing a polygon empties the base
// polygon references to it and moves the later ones down; removing runway
// 1 clears DYN2.
Selection deleteSelection(Scenery& model, const Selection& sel);

// Writes a number into a cell, keeping a whole-number cell whole when the
// value is whole.
void setNumber(Cell& cell, double value);

}  // namespace brv
