#pragma once
// The openers and gallery pictures of the station, fuel area, start
// position and dynamic object dialogs.

#include <vector>

#include "editors/object_editors.h"
#include "shell/gallery.h"

namespace brv {

// Registers the dialogs of the VOR, NDB and ATIS stations, the start
// positions, the dynamic objects and the fuel area.
void registerStationEditors(ObjectEditors& editors);

// The six dialogs, each loaded from the first object of its kind.
std::vector<GalleryEntry> stationsGallery();

// OK in a VOR, NDB or ATIS dialog turns the map's radio beacons on, and the
// settings file keeps it.
void showRadioBeacons(Form1& window);

}  // namespace brv
