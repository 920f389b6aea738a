#pragma once
// What a press on the map picks, and how near the pointer must be to an
// item to drag it or to open its dialog. Pure arithmetic over the model,
// the settings and the view; the selection tool calls it on every left
// press.

#include <optional>

#include "map/view_transform.h"
#include "model/scenery.h"
#include "model/selection.h"
#include "settings/settings.h"

namespace brv {

// The pressed map position: nearest((x - ox) * s), nearest((oy - y) * s),
// halves to even (the hit test rounds where the other transforms floor).
MapPoint pressedMapPoint(const ViewTransform& view, int x, int y);

// The item nearest to `at`, scored by |dX| + |dY| in map units, scanned in
// this order: the points of every polygon (display option 5), the points of
// every road and line (option 7), every building, 3D object, dynamic
// object, start position, runway (its centre), ATIS, VOR and NDB (option 4)
// and the fuel area. A candidate replaces the best so far only when its
// score is strictly smaller, the first best score being 1 000 000: equal
// scores keep the one scanned first. An empty selection when nothing
// scores below that.
Selection hitTest(const Scenery& model, const Settings& settings, const MapPoint& at);

// The canvas pixel of the selected item: the selected point of a polygon
// or road, else the position of the selected object; nothing when nothing
// (or a polygon or road without its point) is selected.
std::optional<PixelPoint> selectionPixel(const Scenery& model, const ViewTransform& view, const Selection& sel);

// Distance between two pixels, to the nearest whole pixel (halves to even).
int pixelDistance(const PixelPoint& a, const PixelPoint& b);

// Reach of the pointer for dragging the selection (and for a double click
// on it):
//  - a polygon or road point: less than 9 pixels;
//  - a runway: at most half its drawn width, floor(k * W / s / 2) pixels;
//  - any other object: at most 29 pixels for a drag, less than 29 for a
//    double click.
enum class Reach { Drag, DoubleClick };
bool withinReach(const Scenery& model, const ViewTransform& view, const Selection& sel, const PixelPoint& pointer,
                 Reach reach);

// Half the drawn width of runway n in whole pixels: floor(k * W / s / 2).
int runwayHalfWidthPixels(const Scenery& model, const ViewTransform& view, int n);

}  // namespace brv
