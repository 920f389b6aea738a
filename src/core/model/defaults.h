#pragma once
// ClearModel, FillDefaults and the creation defaults of every kind.

#include <functional>
#include <string>
#include <vector>

#include "model/scenery.h"
#include "text/language.h"

namespace brv {

// Hooks into the 3D object catalogue: FillDefaults step 10 calls
// resolveObject then deriveShape for each 3D object (by instance number).
// Either may be empty (no catalogue loaded).
struct CatalogueHooks {
    std::function<void(Scenery&, int)> resolveObject;
    std::function<void(Scenery&, int)> deriveShape;
};

// language: 0 English, 1 French (chooses the new-scenery name).
void FillDefaults(Scenery& s, Language language, const CatalogueHooks* hooks = nullptr);
void ClearModel(Scenery& s, Language language, const CatalogueHooks* hooks = nullptr);

// "New scenery" / "Nouvelle scene".
const char* newSceneryName(Language language);

// One value that a creation writes into a new instance.
struct CreationValue {
    int row;
    int col;
    Cell value;
};
// The creation defaults of a kind (positions and points excluded).
const std::vector<CreationValue>& creationDefaults(Kind k);
// The creation defaults of the fuel area (position excluded).
const std::vector<CreationValue>& fuelCreationDefaults();

// A point of a new polygon or road, as an offset in pixels from the
// creation position (x to the right, y upwards).
struct PixelOffset {
    int dx;
    int dy;
};
// The three points of a new polygon, the two of a new road; empty for other kinds.
const std::vector<PixelOffset>& creationPointOffsets(Kind k);

// What a creation writes into a new instance: the key texts of all rows, the
// position (rows -POSX/-POSY where the kind has them) and the creation
// defaults. Returns the new instance number, or 0 when the kind is full
// (the caller shows kindInfo(k).fullMessage*). Selecting the new object and
// the new-object flag are the editor's (see Selection::ofNew).
// Polygon and road points are placed at creationPointOffsets taken as
// map units (one unit per pixel); CreateObjectAt takes the view's scale.
int CreateObject(Scenery& s, Kind k, int x, int y);
// The same from the unrounded map position of the pointer (mapX, mapY) and
// the view's map units per pixel: -POSX/-POSY are the whole parts of the
// position, every polygon or road point is the nearest whole number (halves
// to even) of the position plus its offset times unitsPerPixel.
int CreateObjectAt(Scenery& s, Kind k, double mapX, double mapY, double unitsPerPixel);
// The fuel area: false when one exists already.
bool CreateFuel(Scenery& s, int x, int y);
// Cancel in a just-created object's dialog: removes it again.
void CancelNewObject(Scenery& s, Kind k, int n);
// Cancel in a just-created fuel area's dialog: clears its exists flag.
void CancelNewFuel(Scenery& s);

}  // namespace brv
