#pragma once
// The selection of the map editor: at most one object, or one point of a
// polygon or road. It belongs to the open document, not to the scenery data.

#include <array>

#include "model/scenery.h"

namespace brv {

struct Selection {
    std::array<int, kKindCount> object{};  // selected instance of each kind, 0 for none
    bool fuel = false;
    int polygonPoint = 0;  // selected point of the selected polygon, 0 for none
    int routePoint = 0;    // selected point of the selected road, 0 for none

    void clear() { *this = Selection{}; }
    int of(Kind k) const { return object[static_cast<int>(k)]; }
    bool empty() const { return *this == Selection{}; }
    bool operator==(const Selection&) const = default;

    // Object n of kind k alone.
    static Selection only(Kind k, int n) {
        Selection s;
        s.object[static_cast<int>(k)] = n;
        return s;
    }
    // A just-created object: polygons and roads with their point 1 selected.
    static Selection ofNew(Kind k, int n) {
        Selection s = only(k, n);
        if (k == Kind::Polygone) s.polygonPoint = 1;
        if (k == Kind::Route) s.routePoint = 1;
        return s;
    }
    static Selection fuelArea() {
        Selection s;
        s.fuel = true;
        return s;
    }
};

}  // namespace brv
