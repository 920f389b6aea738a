#pragma once
// ClearModel, FillDefaults and the creation defaults of every kind.

#include <functional>
#include <string>

#include "model/scenery.h"

namespace brv {

// Hooks into the 3D object catalogue: FillDefaults step 10 calls
// resolveObject then deriveShape for each 3D object (by instance number).
// Either may be empty (no catalogue loaded).
struct CatalogueHooks {
    std::function<void(Scenery&, int)> resolveObject;
    std::function<void(Scenery&, int)> deriveShape;
};

// language: 0 English, 1 French (chooses the new-scenery name).
void FillDefaults(Scenery& s, int language, const CatalogueHooks* hooks = nullptr);
void ClearModel(Scenery& s, int language, const CatalogueHooks* hooks = nullptr);

// What a creation writes into a new instance: the key texts of all rows, the
// position (rows -POSX/-POSY where the kind has them) and the creation
// defaults. Returns the new instance number, or 0 when the kind is full
// (the caller shows kindInfo(k).fullMessage*). Makes the new object the
// selected one and sets the new-object flag.
int CreateObject(Scenery& s, Kind k, int x, int y);
// The fuel area: false when one exists already.
bool CreateFuel(Scenery& s, int x, int y);
// Cancel in a just-created object's dialog: removes it again.
void CancelNewObject(Scenery& s, Kind k, int n);

}  // namespace brv
