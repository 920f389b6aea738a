/*
 * Draws the preview scene with QPainter alone: polygons, lines and lights are projected through
 * the camera's view-projection matrix and painted back to front, with no depth buffer. The sky
 * fills the window first, then a ground square, then flat triangles in file order, then everything
 * else sorted by depth, and finally navaid symbols with their idents on top. Polygons are culled
 * when all corners lie beyond one side of the view and are cut at a near plane in clip space, so
 * points behind the eye never reach the screen. Colours come from previewShade's fixed sun, dimmed
 * by the night flag.
 */
#include "preview/preview_painter.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <QVector4D>
#include <algorithm>
#include <cmath>
#include <vector>

#include "preview/preview_camera.h"

namespace brv {

namespace {

// With an orthographic projection w stays 1, so nothing is cut there.
constexpr float kNearW = 0.05f;  // points closer to the eye plane are cut off

// screen() divides by w and maps x from -1..1 to 0..width and y from 1..-1 to 0..height, since
// screen y grows downwards; e.g. clip x = 0, y = 0 lands at the window's centre.
struct Projector {
    QMatrix4x4 m;
    float w = 1, h = 1;
    QVector4D clip(const bgl::Vec3& v) const { return m * QVector4D(v.x, v.y, v.z, 1.0f); }
    QPointF screen(const QVector4D& c) const
    {
        return {(c.x() / c.w() + 1.0f) * 0.5f * w, (1.0f - c.y() / c.w()) * 0.5f * h};
    }
};

// A polygon of at most 8 corners cut at the near plane (w = kNearW), in
// clip coordinates; returns the corners left (at most n + 1).
int clipNear(const QVector4D* in, int n, QVector4D* out)
{
    // Walks each edge a→b, the last one wrapping back to the first, keeping a when it lies in
    // front and adding the crossing point when the edge changes side; t is where w reaches kNearW,
    // e.g. a.w = -1 and b.w = 2 give t = 1.05 / 3 = 0.35.
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const QVector4D& a = in[i];
        const QVector4D& b = in[(i + 1) % n];
        const bool ain = a.w() > kNearW;
        const bool bin = b.w() > kNearW;
        if (ain) {
            out[k++] = a;
        }
        if (ain != bin) {
            const float t = (kNearW - a.w()) / (b.w() - a.w());
            out[k++] = a + (b - a) * t;
        }
    }
    return k;
}

QColor argb(bgl::Argb c) { return QColor::fromRgba(c); }

// One raised triangle, line or light waiting for the back-to-front sort; index points into the
// matching scene vector.
struct Item {
    float depth = 0;  // clip w of the centre: larger is farther
    int kind = 0;     // 0 polygon, 1 line, 2 light
    std::size_t index = 0;
};

}  // namespace

QColor previewSky(const PreviewLook& look) { return look.night ? QColor(12, 16, 38) : QColor(150, 190, 235); }

QColor previewGround(const PreviewLook& look) { return look.night ? QColor(14, 22, 14) : QColor(96, 128, 76); }

// A triangle counts as flat when its corners' heights differ by less than 0.5 m.
bool previewIsFlat(const bgl::Triangle& t)
{
    const float lo = std::min({t.v[0].z, t.v[1].z, t.v[2].z});
    const float hi = std::max({t.v[0].z, t.v[1].z, t.v[2].z});
    return hi - lo < 0.5f;
}

QColor previewShade(bgl::Argb colour, const bgl::Vec3 (&v)[3], const PreviewLook& look)
{
    // Lambert's law with the sun high in the south-west, and some light all
    // round: walls facing away stay readable.
    const float ux = v[1].x - v[0].x, uy = v[1].y - v[0].y, uz = v[1].z - v[0].z;
    const float wx = v[2].x - v[0].x, wy = v[2].y - v[0].y, wz = v[2].z - v[0].z;
    // The cross product of two edges gives the face normal; a degenerate triangle has length 0 and
    // keeps full light.
    float nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    float lit = 1.0f;
    if (len > 0) {
        nx /= len, ny /= len, nz /= len;
        // A level face gives d = 0.82 and lit ≈ 0.92; a face edge-on to the sun gets the floor of
        // 0.55.
        const float d = std::fabs(nx * -0.35f + ny * -0.45f + nz * 0.82f);  // both faces are drawn
        lit = 0.55f + 0.45f * d;
    }
    if (look.night) {
        lit *= 0.3f;
    }
    QColor c = argb(colour);
    // The colour's alpha is dropped, so shaded faces are always opaque.
    return QColor(static_cast<int>(c.red() * lit), static_cast<int>(c.green() * lit), static_cast<int>(c.blue() * lit));
}

void paintScene(QPainter& painter, const QSize& size, const bgl::Scene& scene, const PreviewCamera& camera,
                const PreviewLook& look)
{
    const int width = std::max(1, size.width());
    const int height = std::max(1, size.height());
    Projector pr{camera.viewProjection(width, height), static_cast<float>(width), static_cast<float>(height)};
    // save and restore give the caller back its pen, brush, font and render hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, width, height), previewSky(look));

    // Corners of the polygon being drawn, kept between polygons.
    QVector4D corners[8];
    // Sized for clipNear's result from eight corners.
    QVector4D cut[9];
    QPointF points[9];
    painter.setPen(Qt::NoPen);
    auto polygon = [&](const bgl::Vec3* v, int n, const QColor& colour) {
        bool allNear = true;
        // Outside one side of the view altogether: nothing to draw.
        int left = 0, right = 0, below = 0, above = 0;
        for (int i = 0; i < n; ++i) {
            const QVector4D& c = corners[i] = pr.clip(v[i]);
            allNear = allNear && c.w() > kNearW;
            // Each counter gains 1 for a corner beyond that side of the clip volume (x or y past
            // ±w); a bool adds as 0 or 1.
            left += c.x() < -c.w();
            right += c.x() > c.w();
            below += c.y() < -c.w();
            above += c.y() > c.w();
        }
        // The one-side test holds only when every corner is in front of the eye; a polygon
        // crossing the near plane is clipped and drawn instead.
        if (allNear && (left == n || right == n || below == n || above == n)) {
            return;
        }
        int k = n;
        const QVector4D* from = corners;
        if (!allNear) {
            k = clipNear(corners, n, cut);
            from = cut;
        }
        // Clipping can leave fewer than three corners, e.g. when every corner lies behind the eye.
        if (k < 3) {
            return;
        }
        for (int i = 0; i < k; ++i) {
            points[i] = pr.screen(from[i]);
        }
        painter.setBrush(colour);
        painter.drawPolygon(points, k);
    };

    // The ground: a plane of 40 km round the target, below everything.
    const float gz = -0.2f;
    // The square follows the target, so panning never reaches its edge, which lies 20 km from the
    // target.
    const float cx = camera.target.x(), cy = camera.target.y();
    const bgl::Vec3 ground[4] = {{cx - 20000, cy - 20000, gz}, {cx + 20000, cy - 20000, gz}, {cx + 20000, cy + 20000, gz},
                                 {cx - 20000, cy + 20000, gz}};
    polygon(ground, 4, previewGround(look));

    // Ground layers in the order of the file.
    std::vector<Item> items;
    // Flat triangles are drawn at once in file order, so later layers cover earlier ones; only
    // raised triangles join the depth sort.
    for (std::size_t i = 0; i < scene.triangles.size(); ++i) {
        const bgl::Triangle& t = scene.triangles[i];
        if (previewIsFlat(t)) {
            polygon(t.v, 3, previewShade(t.colour, t.v, look));
        } else {
            const bgl::Vec3 c{(t.v[0].x + t.v[1].x + t.v[2].x) / 3, (t.v[0].y + t.v[1].y + t.v[2].y) / 3,
                              (t.v[0].z + t.v[1].z + t.v[2].z) / 3};
            items.push_back({pr.clip(c).w(), 0, i});
        }
    }
    for (std::size_t i = 0; i < scene.lines.size(); ++i) {
        const bgl::Line& l = scene.lines[i];
        const bgl::Vec3 c{(l.a.x + l.b.x) / 2, (l.a.y + l.b.y) / 2, (l.a.z + l.b.z) / 2};
        // Lines and lights get 0.5 less depth than their centre, so they are painted after a
        // triangle at about the same depth and stay visible on it.
        items.push_back({pr.clip(c).w() - 0.5f, 1, i});
    }
    for (std::size_t i = 0; i < scene.lights.size(); ++i) {
        items.push_back({pr.clip(scene.lights[i].p).w() - 0.5f, 2, i});
    }
    // Farthest first, and stable_sort keeps file order among equal depths; e.g. an item at w 300
    // is painted before one at w 120.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

    const float lightRadius = look.night ? 1.5f : 1.0f;
    QPen linePen(Qt::black, 1.2);
    for (const Item& it : items) {
        // Adding back the 0.5 tests a line's or light's true centre; those whose centre is not in
        // front of the near plane are skipped, while triangles go to polygon(), which clips them
        // itself.
        if (it.depth + 0.5f <= kNearW && it.kind != 0) {
            continue;
        }
        if (it.kind == 0) {
            const bgl::Triangle& t = scene.triangles[it.index];
            polygon(t.v, 3, previewShade(t.colour, t.v, look));
        } else if (it.kind == 1) {
            const bgl::Line& l = scene.lines[it.index];
            QVector4D c[2] = {pr.clip(l.a), pr.clip(l.b)};
            // When both ends are behind, nothing is drawn; an end behind is moved along the line
            // to where w equals kNearW, as clipNear does.
            if (c[0].w() <= kNearW && c[1].w() <= kNearW) {
                continue;
            }
            for (int k = 0; k < 2; ++k) {
                QVector4D& p = c[k];
                const QVector4D& o = c[1 - k];
                if (p.w() <= kNearW) {
                    p = p + (o - p) * ((kNearW - p.w()) / (o.w() - p.w()));
                }
            }
            linePen.setColor(argb(l.colour));
            painter.setPen(linePen);
            painter.drawLine(pr.screen(c[0]), pr.screen(c[1]));
            // The pen goes back to none so the next polygon is filled without an outline.
            painter.setPen(Qt::NoPen);
        } else {
            const bgl::LightPoint& l = scene.lights[it.index];
            const QVector4D c = pr.clip(l.p);
            if (c.w() <= kNearW) {
                continue;
            }
            const QPointF p = pr.screen(c);
            // Lights more than 4 px outside the window are skipped; the margin covers the night
            // halo, which reaches 3 px from the centre.
            if (p.x() < -4 || p.y() < -4 || p.x() > width + 4 || p.y() > height + 4) {
                continue;
            }
            // A light is a few pixels: squares fill much faster than
            // ellipses and look the same at that size.
            const QColor core = argb(l.colour);
            if (look.night) {
                QColor halo = core;
                halo.setAlpha(70);
                // The halo is twice the light's size with alpha 70 of 255, drawn first so the core
                // covers its centre.
                painter.fillRect(QRectF(p.x() - 2 * lightRadius, p.y() - 2 * lightRadius, 4 * lightRadius, 4 * lightRadius), halo);
            }
            painter.fillRect(QRectF(p.x() - lightRadius, p.y() - lightRadius, 2 * lightRadius, 2 * lightRadius), core);
        }
    }

    // Symbols are drawn after everything else, so buildings never hide them.
    if (look.symbols) {
        QFont f = painter.font();
        f.setPixelSize(11);
        painter.setFont(f);
        for (const bgl::Symbol& s : scene.symbols) {
            const QVector4D c = pr.clip(s.p);
            if (c.w() <= kNearW) {
                continue;
            }
            const QPointF p = pr.screen(c);
            // NDBs are purple and every other kind blue; a kind other than Ndb or Ils is drawn as
            // a hexagon.
            const QColor ink = s.kind == bgl::Symbol::Kind::Ndb ? QColor(170, 60, 170) : QColor(20, 90, 190);
            painter.setPen(QPen(ink, 2));
            painter.setBrush(Qt::NoBrush);
            if (s.kind == bgl::Symbol::Kind::Ndb) {
                painter.drawEllipse(p, 7, 7);
                painter.drawEllipse(p, 2, 2);
            } else if (s.kind == bgl::Symbol::Kind::Ils) {
                painter.drawPolygon(QPolygonF({p + QPointF(0, -8), p + QPointF(7, 6), p + QPointF(-7, 6)}));
            } else {
                QPolygonF hex;
                for (int k = 0; k < 6; ++k) {
                    // Six corners 60° apart, 8 px from the centre.
                    const double a = k * M_PI / 3;
                    hex << p + QPointF(8 * std::cos(a), 8 * std::sin(a));
                }
                painter.drawPolygon(hex);
                painter.drawPoint(p);
            }
            painter.setPen(look.night ? QColor(230, 230, 230) : QColor(20, 20, 20));
            // The ident sits 10 px right of and 6 px above the symbol's centre.
            painter.drawText(p + QPointF(10, -6), QString::fromStdString(s.ident));
        }
    }
    painter.restore();
}

}  // namespace brv
