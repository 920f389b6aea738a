#pragma once
// The one way the map becomes a picture. The canvas of the main window and
// the picture export both open the view and draw through these functions, so
// a picture exported at a given size and the canvas of that size hold the
// same pixels.

#include <QImage>
#include <QSize>

#include "map/macro_outline.h"
#include "map/renderer.h"
#include "map/view_transform.h"
#include "model/scenery.h"
#include "settings/settings.h"

namespace brv {

// Pixel format of every map picture.
inline constexpr QImage::Format kMapPictureFormat = QImage::Format_RGB32;

// The view part of opening the map on a client area of the given size: the
// window centre from the size, view scale 1 and the origin at the centre,
// the fit, and the scroll-bar layout that puts the origin back at the centre.
ScrollLayout openMapView(ViewTransform& view, const Scenery& model, const Settings& settings, QSize client,
                         const OutlineLookup& outlines);

// The full redraw into `picture` (the canvas size is the picture's size).
void drawMapPicture(QImage& picture, MapRenderer& renderer);

// A fresh picture of the given size showing the map as it looks right after
// it was opened on a client area of that size, nothing selected.
QImage renderMapPicture(const Scenery& model, const Settings& settings, QSize size, const OutlineLookup& outlines);

}  // namespace brv
