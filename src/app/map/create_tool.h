#pragma once
// Creating at the pointer: releasing the right button over the map opens the
// creation menu there; each of its kinds creates a new object at the pixel
// where the menu opened, selects it and opens its dialog, whose OK keeps it
// and whose Cancel removes it again.

#include <optional>

#include "map/map_tool.h"
#include "map/view_transform.h"
#include "model/scenery.h"

namespace brv {

class MapEditor;

class CreateTool : public MapTool {
public:
    // Creation menu items 2 to 12 and what they create (the fuel area, item
    // 7, has no kind).
    static std::optional<Kind> kindOfItem(int item);
    static constexpr int kFuelItem = 7;

    explicit CreateTool(MapEditor& editor) : editor_(editor) {}

    bool mouseRelease(QMouseEvent& event) override;

    // Opens the creation menu at canvas pixel `at`: "Selected object" is
    // enabled only while something is selected.
    void openMenu(const PixelPoint& at);
    // The pixel where the menu last opened: where new objects go.
    PixelPoint menuPixel() const { return at_; }
    void setMenuPixel(const PixelPoint& at) { at_ = at; }

    // Creation menu item 2..12.
    void create(int item);
    // CreatePol ... CreateNdb: false when the kind is full (its message was
    // shown).
    bool createObject(Kind k);
    // CreateFue: false when a fuel area exists (the message was shown).
    bool createFuel();

private:
    MapEditor& editor_;
    PixelPoint at_;
};

}  // namespace brv
