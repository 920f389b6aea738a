#pragma once
// Selecting and dragging: a left press picks the nearest item (an Alt press
// first moves the selected item to the pointer); a second press on the
// selected item arms a drag, and moving the pointer with the left button
// held drags it: a point with rubber lines to its neighbours, an object
// drawn where the pointer is. The keys of the selection: Shift, Ctrl and
// Alt with an arrow move it by 1, 5 and 20 map units; F7 and F8 turn it,
// Delete removes it, Enter opens its dialog and Space clears it. A double
// click on the selected item opens its dialog.

#include "map/map_tool.h"
#include "map/view_transform.h"

class QPainter;

namespace brv {

class MapEditor;

class SelectTool : public MapTool {
public:
    explicit SelectTool(MapEditor& editor) : editor_(editor) {}

    bool mousePress(QMouseEvent& event) override;
    bool mouseMove(QMouseEvent& event) override;
    bool mouseRelease(QMouseEvent& event) override;
    bool mouseDoubleClick(QMouseEvent& event) override;
    bool keyPress(QKeyEvent& event) override;

    // Set by a left press on the item already selected, cleared by every
    // other left press.
    bool dragArmed() const { return armed_; }
    // Set while the selected item follows the pointer.
    bool dragging() const { return dragging_; }
    // The pointer pixel of the last drag step ((0, 0) between drags).
    PixelPoint lastDragPixel() const { return lastDrag_; }
    // Ends a drag under way (a keyboard move does).
    void stopDragging();

private:
    void drawFeedback(QPainter& p, const PixelPoint& pointer);

    MapEditor& editor_;
    bool armed_ = false;
    bool dragging_ = false;
    PixelPoint lastDrag_;
    int drag_ = 0;
};

}  // namespace brv
