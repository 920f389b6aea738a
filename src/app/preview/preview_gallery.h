#pragma once
// The preview's pictures in the window gallery.

#include <vector>

#include "shell/gallery.h"

namespace brv {

// The 3D preview of the project built into a scratch folder: from the
// default camera (frm3DView) and from start position 1
// (frm3DView_start1).
std::vector<GalleryEntry> previewGallery();

}  // namespace brv
