#pragma once
// Draws a BGL scene through the preview camera into any QPainter: the
// ground layers in the order of the file (as the simulator lays them), then
// walls, roofs, lines and lights from the farthest to the nearest, and a
// symbol at each navaid. The preview window uses it where no OpenGL context
// can be had (a display-less session, the window gallery, tests); the
// OpenGL view draws the same scene the same way.

#include <QColor>
#include <QSize>

#include "bgl/scene.h"

class QPainter;

namespace brv {

class PreviewCamera;

struct PreviewLook {
    bool night = false;  // dusk and night: dark sky and ground, lit lights
    bool symbols = true;
};

// Sky and ground colours of the look.
QColor previewSky(const PreviewLook& look);
QColor previewGround(const PreviewLook& look);
// A surface colour as lit by the sun (day) or the dusk.
QColor previewShade(bgl::Argb colour, const bgl::Vec3 (&v)[3], const PreviewLook& look);
// True when a triangle lies flat on the ground (the file's ground layers).
bool previewIsFlat(const bgl::Triangle& t);

void paintScene(QPainter& painter, const QSize& size, const bgl::Scene& scene, const PreviewCamera& camera,
                const PreviewLook& look);

}  // namespace brv
