#pragma once
// The map view: the mapping between map units and canvas pixels, the fit of
// the view scale to the objects, zoom, centre, panning, the scroll-bar rules,
// the layout arithmetic of the canvas and the grid line positions.
//
// Pure arithmetic over the scenery model; the canvas widget owns one
// ViewTransform and calls the renderer with it.

#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <optional>
#include <vector>

#include "map/macro_outline.h"
#include "model/scenery.h"
#include "settings/settings.h"

namespace brv {

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct MapPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const MapPoint&) const = default;
};

// Geometry of the scroll bars inside the canvas (GraphResize).
struct ScrollLayout {
    int canvasHeight = 0;
    int hScrollTop = 0;
    std::optional<int> hScrollWidth;   // unset when the canvas is too narrow
    int vScrollLeft = 0;
    int vScrollTop = 0;
    std::optional<int> vScrollHeight;  // unset when the canvas is too low
};

// Positions of the grid lines for one redraw (GraphGrid).
struct GridLines {
    int step = 0;                 // pixels between lines; 0 when no lines
    std::vector<int> vertical;    // x of every dotted vertical line
    std::vector<int> horizontal;  // y of every dotted horizontal line
    bool overflow = false;        // a position left the 16-bit range
};

// The extents the fit measures (largest |X| and |Y| in whole map units).
struct FitExtents {
    std::int32_t ex = 0;
    std::int32_t ey = 0;
};

class ViewTransform {
public:
    static constexpr int kScrollMax = 100;
    static constexpr int kScrollLargeChange = 5;
    static constexpr int kScrollPixels = 20;  // pixels per scroll step
    static constexpr int kPanPixels = 20;     // pixels per arrow key
    static constexpr int kToolbarHeight = 35;
    static constexpr int kStatusBarHeight = 20;

    // --- state -------------------------------------------------------
    float viewScale() const { return viewScale_; }
    void setViewScale(float s) { viewScale_ = s; }
    int originX() const { return ox_; }
    int originY() const { return oy_; }
    void setOrigin(int x, int y) { ox_ = x; oy_ = y; }
    int centreX() const { return cx_; }
    int centreY() const { return cy_; }
    int clientWidth() const { return clientW_; }
    int clientHeight() const { return clientH_; }
    int hScrollValue() const { return hValue_; }
    int vScrollValue() const { return vValue_; }
    bool scrollRedraw() const { return scrollRedraw_; }
    // Last pointer position over the canvas (16-bit, clamped), for the
    // creation position and the double-click test.
    PixelPoint lastMouse() const { return {lastMouseX_, lastMouseY_}; }
    void setLastMouse(double x, double y) {
        lastMouseX_ = clamp16(nearestPixel(x));
        lastMouseY_ = clamp16(nearestPixel(y));
    }

    // Client area of the main window; recomputes the window centre
    // cx = nearest(w / 2 - 10), cy = nearest(h / 2 - 10). The origin stays.
    void setClientSize(int width, int height);

    // --- transforms --------------------------------------------------
    // Map to pixel: nearest(ox + X / s), nearest(oy - Y / s).
    PixelPoint toPixel(double x, double y) const { return {toPixelX(x), toPixelY(y)}; }
    int toPixelX(double x) const { return nearestPixel(ox_ + x / viewScale_); }
    int toPixelY(double y) const { return nearestPixel(oy_ - y / viewScale_); }
    // Nearest whole pixel, halves to even (what the default rounding mode
    // does), clamped to the int range for views zoomed far off the map.
    static int nearestPixel(double v) {
        if (!(v > -2147483648.0)) return std::numeric_limits<int>::min();
        if (!(v < 2147483647.0)) return std::numeric_limits<int>::max();
        return static_cast<int>(std::nearbyint(v));
    }
    // Pixel to map: floor((px - ox) * s), floor((oy - py) * s).
    MapPoint toMap(int px, int py) const;
    // A length in map units as pixels (not rounded).
    double toPixels(double mapUnits) const { return mapUnits / viewScale_; }

    // --- view operations ---------------------------------------------
    // GraphInit's view part: view scale 1, origin at the window centre, the
    // fit, then the layout rule of GraphResize (scroll values 50).
    void GraphInit(const Scenery& model, const Settings& settings,
                   const OutlineLookup& outlines = {});
    // The fit over the current client size; changes only the view scale.
    void GraphCalcEchelle(const Scenery& model, bool withStations,
                          const OutlineLookup& outlines = {});
    // What the fit measures (exposed for tests and for the canvas).
    static FitExtents fitExtents(const Scenery& model, bool withStations,
                                 const OutlineLookup& outlines = {});

    // Zoom by 1.5 keeping the map point under the window centre; false
    // (and nothing changes) beyond the limits 0.1 and 1000.
    bool zoomIn();
    bool zoomOut();
    // The same about canvas pixel (px, py) instead of the window centre:
    // the map point under that pixel stays put (the mouse wheel).
    bool zoomInAt(int px, int py);
    bool zoomOutAt(int px, int py);
    // Origin back to the window centre; the view scale stays.
    void centre();

    enum class Arrow { Left, Right, Up, Down };
    // Arrow key without modifier: moves the origin by 20 pixels.
    void pan(Arrow a);

    // Middle button (or Shift) press at canvas pixel (x, y): the pressed
    // point moves to the window centre, then each scroll bar is set to the
    // value that matches the new origin when it lies within 0..Max (its
    // change rule then applies). Returns true: the map is redrawn once.
    bool recentre(int x, int y);

    // Scroll-bar change rules. Return whether the map must be redrawn
    // (scroll bars on and the scroll-redraw flag set).
    bool setHScroll(int value, bool scrollBarsOn);
    bool setVScroll(int value, bool scrollBarsOn);

    // GraphResize: the scroll-bar geometry for a canvas of the given width
    // and the main window's client height; both scroll values become
    // nearest(Max / 2), which puts the origin at the window centre.
    ScrollLayout GraphResize(int canvasWidth, int clientHeight);

    // Window resize with a project open: new window centre, origin at the
    // centre, GraphResize. The view scale stays.
    ScrollLayout resizeWindow(int clientWidth, int clientHeight);

    // --- grid --------------------------------------------------------
    // Grid step p = G * scale / s (halves away from zero), G the grid
    // setting in whole metres; the line positions for a canvas of the given
    // size. A step of 0 or less gives no lines.
    GridLines gridLines(int canvasWidth, int canvasHeight, double gridMetres,
                        float scale) const;

private:
    float viewScale_ = 1.0f;
    int ox_ = 0, oy_ = 0;
    int cx_ = 0, cy_ = 0;
    int clientW_ = 0, clientH_ = 0;
    int hValue_ = kScrollMax / 2;
    int vValue_ = kScrollMax / 2;
    bool scrollRedraw_ = true;
    std::int16_t lastMouseX_ = 0, lastMouseY_ = 0;

    static std::int16_t clamp16(int v) {
        return static_cast<std::int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
    }
};

}  // namespace brv
