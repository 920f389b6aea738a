#pragma once
// The openers of the building and 3D object dialogs, their create
// operations and their pictures in the window gallery.

#include <vector>

#include "editors/object_editors.h"
#include "shell/gallery.h"

namespace brv {

class Form1;

// Registers the building and 3D object dialogs in the registry.
void addBuildingEditors(ObjectEditors& editors);

// Opens frmBat / frmP3d for object n as one step of the project's history
// (a just-created object is removed again by every way out but OK).
void openBuildingDialog(Form1& window, int n);
void openObject3dDialog(Form1& window, int n);

// CreateBat and CreateP3d at a map position (the view's map units per
// pixel place nothing here but are passed on): a full table refuses with
// its message; otherwise the new object is selected and its dialog opens.
// False when the table was full.
bool CreateBat(Form1& window, double mapX, double mapY);
bool CreateP3d(Form1& window, double mapX, double mapY);

// The gallery pictures of frmBat, frmP3d in its three modes and the object
// list of every kind.
std::vector<GalleryEntry> objects3dGallery();

}  // namespace brv
