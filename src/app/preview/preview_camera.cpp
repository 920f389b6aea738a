/*
 * Places and moves the preview's orbit camera and turns its fields into Qt view and projection
 * matrices. reset and fromStartPosition set target, yaw, pitch and distance; orbit, pan and zoom
 * change them from pointer input. eye, view and projection are computed from the current fields on
 * each call, so they reflect any change at once. The orthographic mode ignores yaw and pitch and
 * looks straight down from 10 km above the target.
 */
#include "preview/preview_camera.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

#include "bgl/scene.h"

namespace brv {

namespace {

// The box round everything drawn.
bool bounds(const bgl::Scene& s, QVector3D& lo, QVector3D& hi)
{
    // Collects triangle corners, line ends and light positions; when the scene has none, it
    // returns false and leaves lo and hi untouched.
    bool any = false;
    auto take = [&](const bgl::Vec3& v) {
        const QVector3D p(v.x, v.y, v.z);
        if (!any) {
            lo = hi = p;
            any = true;
            return;
        }
        lo = QVector3D(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z()));
        hi = QVector3D(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()), std::max(hi.z(), p.z()));
    };
    for (const auto& t : s.triangles) {
        for (const auto& v : t.v) {
            take(v);
        }
    }
    for (const auto& l : s.lines) {
        take(l.a);
        take(l.b);
    }
    for (const auto& l : s.lights) {
        take(l.p);
    }
    return any;
}

}  // namespace

void PreviewCamera::reset(const bgl::Scene& scene)
{
    orthographic = false;
    yaw = 30.0f;
    pitch = 35.0f;
    QVector3D lo, hi;
    bool any = false;
    // The airport is what its runways span; without runways, everything.
    for (const bgl::Runway& r : scene.runways) {
        // Only the two runway ends count, so a runway's width does not widen the box.
        for (const bgl::Vec3& v : {r.nearEnd, r.farEnd}) {
            const QVector3D p(v.x, v.y, v.z);
            lo = any ? QVector3D(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z())) : p;
            hi = any ? QVector3D(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()), std::max(hi.z(), p.z())) : p;
            any = true;
        }
    }
    if (any || bounds(scene, lo, hi)) {
        // The target is the box's centre in x and y but its lowest z, so the orbit pivots at
        // ground level.
        target = QVector3D((lo.x() + hi.x()) / 2, (lo.y() + hi.y()) / 2, lo.z());
        // The 200 m floor keeps a point or a short runway from bringing the eye too close; e.g.
        // runway ends 3000 m apart east-west give span 3000 and distance 3000 × 0.9 = 2700.
        const float span = std::max({hi.x() - lo.x(), hi.y() - lo.y(), 200.0f});
        // A runway box is framed tighter (0.9) than the box of everything drawn (1.1).
        distance = std::clamp(span * (any ? 0.9f : 1.1f), 200.0f, 200000.0f);
    } else {
        target = QVector3D();
        // An empty scene is viewed from 2 km around the origin.
        distance = 2000.0f;
    }
}

void PreviewCamera::fromStartPosition(const bgl::Scene& scene, int index)
{
    if (index < 0 || index >= static_cast<int>(scene.starts.size())) {
        return;
    }
    const bgl::StartPosition& st = scene.starts[static_cast<std::size_t>(index)];
    orthographic = false;
    yaw = static_cast<float>(st.headingDeg);
    pitch = 4.0f;
    distance = 400.0f;
    // The eye stands at the position, 2 m up: the target lies ahead of it.
    const float a = qDegreesToRadians(yaw);
    const float p = qDegreesToRadians(pitch);
    const QVector3D eyeAt(st.p.x, st.p.y, st.p.z + 2.0f);
    // This is the same forward vector as in eye(), so eye() later returns eyeAt: the target lies
    // 400 m ahead of it along this line.
    const QVector3D forward(std::sin(a) * std::cos(p), std::cos(a) * std::cos(p), -std::sin(p));
    target = eyeAt + forward * distance;
}

void PreviewCamera::orbit(float dYaw, float dPitch)
{
    // Adding 360 before fmod keeps yaw in [0, 360) for steps down to -360; e.g. 10 - 30 gives 340.
    yaw = std::fmod(yaw + dYaw + 360.0f, 360.0f);
    // Pitch stops at 89.5 so the line of sight never becomes parallel to the up vector (0, 0, 1)
    // that view() hands to lookAt.
    pitch = std::clamp(pitch + dPitch, -5.0f, 89.5f);
}

void PreviewCamera::pan(float dxPixels, float dyPixels, int height)
{
    // In perspective, this is the metres one pixel covers at the target's distance, where the view
    // is 2 · distance · tan(22.5°) high; e.g. 2000 m in an 800 px view gives about 2.07 m per
    // pixel.
    const float perPixel = orthographic ? metresPerPixel
                                        : 2.0f * distance * std::tan(qDegreesToRadians(kFovDegrees / 2)) / std::max(1, height);
    // The orthographic view is north-up, so panning there uses yaw 0.
    const float a = qDegreesToRadians(orthographic ? 0.0f : yaw);
    const QVector3D right(std::cos(a), -std::sin(a), 0);
    const QVector3D ahead(std::sin(a), std::cos(a), 0);
    // Dragging moves the ground with the pointer.
    target += (-dxPixels * right + dyPixels * ahead) * perPixel;
}

void PreviewCamera::zoom(float factor)
{
    // Also rejects NaN, since every comparison with NaN is false.
    if (!(factor > 0)) {
        return;
    }
    if (orthographic) {
        metresPerPixel = std::clamp(metresPerPixel / factor, 0.01f, 1000.0f);
    } else {
        distance = std::clamp(distance / factor, 5.0f, 500000.0f);
    }
}

QVector3D PreviewCamera::eye() const
{
    if (orthographic) {
        return target + QVector3D(0, 0, 10000.0f);
    }
    const float a = qDegreesToRadians(yaw);
    const float p = qDegreesToRadians(pitch);
    const QVector3D forward(std::sin(a) * std::cos(p), std::cos(a) * std::cos(p), -std::sin(p));
    return target - forward * distance;
}

QMatrix4x4 PreviewCamera::view() const
{
    QMatrix4x4 m;
    if (orthographic) {
        // North up the screen, east to the right.
        m.lookAt(eye(), target, QVector3D(0, 1, 0));
    } else {
        m.lookAt(eye(), target, QVector3D(0, 0, 1));
    }
    return m;
}

QMatrix4x4 PreviewCamera::projection(int width, int height) const
{
    QMatrix4x4 m;
    const float w = static_cast<float>(std::max(1, width));
    const float h = static_cast<float>(std::max(1, height));
    if (orthographic) {
        // Each side extends half the window size times metresPerPixel, so one pixel covers
        // metresPerPixel whatever the window size; the eye 10 km up stays well within the 1 to 40
        // km depth range.
        m.ortho(-w / 2 * metresPerPixel, w / 2 * metresPerPixel, -h / 2 * metresPerPixel, h / 2 * metresPerPixel, 1.0f, 40000.0f);
    } else {
        // The near plane grows with distance (1/1000 of it, at least 0.5 m); the far plane reaches
        // 20 distances, and at least 60 km.
        const float nearPlane = std::max(0.5f, distance / 1000.0f);
        m.perspective(kFovDegrees, w / h, nearPlane, std::max(distance * 20.0f, 60000.0f));
    }
    return m;
}

}  // namespace brv
