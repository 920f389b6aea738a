#pragma once
// The gallery's pictures of map editing: the main window with a selected
// runway, with a polygon point being dragged, and with the creation menu
// open over the map.

#include <vector>

#include "shell/gallery.h"

namespace brv {

std::vector<GalleryEntry> mapGallery();

}  // namespace brv
