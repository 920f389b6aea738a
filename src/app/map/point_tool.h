#pragma once
// Walking through the points of the selected polygon or road and inserting
// points: "0" or F11 selects the next point, "9" or F12 the previous one,
// Insert adds a point after the selected one and "T" turns the taxi line of
// the edge to the next point on or off.

#include "map/map_tool.h"

namespace brv {

class MapEditor;

class PointTool : public MapTool {
public:
    explicit PointTool(MapEditor& editor) : editor_(editor) {}

    bool keyPress(QKeyEvent& event) override;

private:
    MapEditor& editor_;
};

}  // namespace brv
