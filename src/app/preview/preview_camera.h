#pragma once
// The camera of the 3D preview: an orbit round a target point on the
// ground (yaw, pitch, distance), panned across the ground and zoomed along
// its line of sight; or, straight from above, an orthographic view. Pure
// arithmetic: the renderers take its matrices.
//
// Scene axes: x east, y north, z up, in metres.

#include <QMatrix4x4>
#include <QVector3D>

namespace bgl {
struct Scene;
}

namespace brv {

class PreviewCamera {
public:
    // Target, yaw (degrees clockwise from north of the direction the eye
    // looks), pitch (degrees down from the horizon), distance (metres).
    QVector3D target;
    float yaw = 30.0f;
    float pitch = 35.0f;
    float distance = 2000.0f;
    // Straight down, orthographic: `metresPerPixel` at any window size.
    bool orthographic = false;
    float metresPerPixel = 1.0f;

    // The view of the whole scene from the south-west, as first shown.
    void reset(const bgl::Scene& scene);
    // Standing at a start position, eye 2 m above it, looking along its
    // heading a little down.
    void fromStartPosition(const bgl::Scene& scene, int index);

    void orbit(float dYaw, float dPitch);
    // Moves the target by a number of pixels of a view `height` pixels high.
    void pan(float dxPixels, float dyPixels, int height);
    // Factor above 1 brings the eye closer.
    void zoom(float factor);

    QVector3D eye() const;
    QMatrix4x4 view() const;
    QMatrix4x4 projection(int width, int height) const;
    QMatrix4x4 viewProjection(int width, int height) const { return projection(width, height) * view(); }

    static constexpr float kFovDegrees = 45.0f;
};

}  // namespace brv
