#pragma once
// A way of working on the map with the mouse and the keys. The canvas hands
// every mouse event and every key it does not use for the view to its
// tools, in order, until one of them takes it.

class QKeyEvent;
class QMouseEvent;

namespace brv {

class MapTool {
public:
    virtual ~MapTool() = default;
    // Each returns true when the tool used the event.
    virtual bool mousePress(QMouseEvent& event) { return false; }
    virtual bool mouseMove(QMouseEvent& event) { return false; }
    virtual bool mouseRelease(QMouseEvent& event) { return false; }
    virtual bool mouseDoubleClick(QMouseEvent& event) { return false; }
    virtual bool keyPress(QKeyEvent& event) { return false; }
};

}  // namespace brv
