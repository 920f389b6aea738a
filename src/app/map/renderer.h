#pragma once
// Draws the scenery model into any QPainter: the full redraw in its fixed
// order and the per-object drawing operations. The per-object operations
// take their colour and draw in the painter's current composition mode, so
// that a caller can erase and redraw one object with
// QPainter::RasterOp_SourceXorDestination on the canvas image.
//
// A canvas keeps one ViewTransform and one MapRenderer over the window's
// model and settings; on every change it calls setCanvasSize (after a
// resize) and GraphDraw on a QPainter over its picture, then repaints.

#include <QColor>
#include <QPainter>
#include <QLine>
#include <QPoint>

#include <array>
#include <functional>
#include <vector>

#include "map/macro_outline.h"
#include "map/view_transform.h"
#include "model/scenery.h"
#include "model/selection.h"
#include "settings/settings.h"

namespace brv {

struct MapColours {
    QColor background{0, 0, 0};
    QColor highlight{255, 0, 0};
    QColor runway{240, 240, 240};
    QColor runwayRed{255, 0, 0};
    QColor stopway{255, 255, 0};
    QColor ils{128, 0, 0};
    QColor innerMarker{255, 255, 255};
    QColor middleMarker{255, 255, 0};
    QColor outerMarker{128, 0, 128};
    QColor polygonEdge{185, 185, 255};
    QColor taxiLine{0, 0, 255};
    QColor polygonPoint{255, 255, 255};
    QColor road{200, 100, 200};
    QColor river{0, 0, 200};
    QColor line{255, 255, 0};
    QColor line3d{0, 255, 0};
    QColor building{185, 185, 185};
    QColor object3d{0, 0, 255};
    QColor dynamic{255, 170, 0};
    QColor fuel{0, 255, 255};
    QColor atis{255, 255, 0};
    QColor startPosition{255, 255, 0};
    QColor vor{0, 255, 0};
    QColor ndb{0, 0, 255};
    // Grid and axes.
    QColor axisVertical{245, 245, 245};
    QColor axisHorizontal{200, 200, 200};
    QColor gridVertical{160, 160, 160};
    QColor gridHorizontal{128, 128, 128};
};

// What the redraw tells the window around it.
struct RedrawHooks {
    std::function<void(QPainter&)> drawBackground;  // the background picture, when one is loaded
    std::function<void()> refreshSelectionLabel;    // before the grid and at the end
    std::function<void()> refreshSectionsMenu;      // at the end
    std::function<void()> selectionDrawn;           // a selected object or point was drawn
};

// Line segments, circles and points issued by the last redraw.
struct RedrawStats {
    long segments = 0;
    long circles = 0;
    long points = 0;
};

class MapRenderer {
public:
    MapRenderer(const Scenery& model, const ViewTransform& view, const Settings& settings);
    // The selection drawn highlighted (nullptr: nothing selected).
    void setSelection(const Selection* selection) { selection_ = selection; }

    void setColours(const MapColours& c) { colours_ = c; }
    const MapColours& colours() const { return colours_; }
    void setOutlines(OutlineLookup lookup) { outlines_ = std::move(lookup); }
    void setHooks(RedrawHooks hooks) { hooks_ = std::move(hooks); }
    const RedrawHooks& hooks() const { return hooks_; }
    // Canvas size in pixels (grid extent and clip limits).
    void setCanvasSize(int width, int height);
    const RedrawStats& stats() const { return stats_; }

    // The full redraw: the map (drawBase), then the selection over it
    // (drawSelection).
    void GraphDraw(QPainter& p);
    // The map with nothing highlighted, in order: clear, background, grid
    // and axes, fuel area, polygons, roads and lines, runways, buildings, 3D
    // objects, dynamic objects, stations, start positions. A canvas keeps
    // this picture, so that a change of selection only draws the selection
    // again over a copy of it.
    void drawBase(QPainter& p);
    // The selection over a picture of the map: the selected object drawn
    // again in the highlight colour, a selected polygon or road point ringed
    // by an XOR circle. Calls the selectionDrawn hook when something was
    // drawn, then refreshes the selection label and the Sections menu.
    void drawSelection(QPainter& p);
    // Only the selected item, in the painter's composition mode (the point
    // markers in XOR); true when something was drawn.
    bool drawSelectedItem(QPainter& p);

    void GraphGrid(QPainter& p);

    // Per-object operations (numbers from 1).
    void GraphDrawPol(QPainter& p, int poly);
    // A road or line with its own pen (width and style as in the redraw).
    void GraphDrawRte(QPainter& p, int road, const QColor& colour);
    void GraphDrawPis(QPainter& p, int poly, const QColor& clpis);
    void GraphDrawBat(QPainter& p, int poly, const QColor& clbat2);
    void GraphDrawP3d(QPainter& p, int poly, const QColor& clp3d2);
    void GraphDrawDyn(QPainter& p, int poly, const QColor& cldyn);
    void GraphDrawFue(QPainter& p, const QColor& clfuel);
    void GraphDrawAti(QPainter& p, int poly, const QColor& colour);
    void GraphDrawVor(QPainter& p, int poly, const QColor& colour);
    void GraphDrawNdb(QPainter& p, int poly, const QColor& colour);
    void DrawStartPosition(QPainter& p, int index, const QColor& colour);
    // The circle around a selected polygon or road point.
    void drawPolygonPointMarker(QPainter& p, int poly, int point, const QColor& colour);
    void drawRoadPointMarker(QPainter& p, int road, int point, const QColor& colour);

    // Closed quadrilateral: mode 0 the four sides and both diagonals; mode 1
    // the four sides, a dashed line between the midpoints of sides 1-2 and
    // 3-4, and a circle of `radius` pixels at the centre.
    void sub17(QPainter& p, const QColor& colour, int mode, const std::array<QPoint, 4>& corners,
               int radius = 1);

    // Road pen width in pixels: floor(k * width / s), at least 2.
    int roadPixelWidth(int road) const;
    // Colour of a road or line in the redraw.
    QColor roadColour(int road) const;

private:
    void drawObjects(QPainter& p, bool labelHook);
    bool clipped1000(const QPoint& px) const;
    void line(QPainter& p, const QPoint& a, const QPoint& b);
    void polyline(QPainter& p, const std::vector<QPoint>& points);
    void drawPolygonRuns(QPainter& p, const Object& o, int n);
    void circle(QPainter& p, const QPoint& c, int r);
    void setPen(QPainter& p, const QColor& c, Qt::PenStyle style = Qt::SolidLine, int width = 1);
    void vorSymbol(QPainter& p, const QPoint& c, bool dme);
    void ndbSymbol(QPainter& p, const QPoint& c);
    bool selected(Kind k, int n) const;

    const Scenery& model_;
    const Selection* selection_ = nullptr;
    const ViewTransform& view_;
    const Settings& settings_;
    MapColours colours_;
    OutlineLookup outlines_;
    RedrawHooks hooks_;
    RedrawStats stats_;
    std::vector<QPoint> scratch_;
    std::vector<QLine> lineScratch_;
    std::vector<QLine> taxiScratch_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace brv
