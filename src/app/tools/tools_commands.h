#pragma once
// The tools of the main window: File entry 6 (the background map, with its
// drawing under the map and its keys), File > Import OpenStreetMap (after
// entry 6) and Tools entries 1 (the synthetic tile calculator) and 2 (the
// BGL merge dialog).

#include <vector>

#include "shell/gallery.h"

namespace brv {

class Form1;
class frmOutSy;
class frmOutBg;

// Connects the entries, installs the background map's drawing and keys, and
// marks the entries handled.
void connectTools(Form1& window);

// Tools entry 1: the tile calculator, loaded from the open project, placed
// over the window; the map is redrawn when it closes.
void openTileCalculator(Form1& window);
// Tools entry 2: the BGL merge dialog on the project's folder (the program
// folder without a project); the map is redrawn when it closes.
void openBglMerge(Form1& window);
// The dialogs as the entries open them, loaded and placed but not run.
frmOutSy* makeTileCalculator(Form1& window);
frmOutBg* makeBglMerge(Form1& window);

// The gallery's pictures of the tool windows.
std::vector<GalleryEntry> toolsGallery();

}  // namespace brv
