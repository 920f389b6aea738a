// The BGL scene reader behind the 3D preview: any bytes give a scene and a
// list of problems, never a crash or a hang, at every time of day, and
// every point it gives is a finite number.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bgl/scene.h"

namespace {

bool finite(const bgl::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    for (bgl::TimeOfDay t : {bgl::TimeOfDay::Day, bgl::TimeOfDay::Night}) {
        bgl::SceneOptions o;
        o.time = t;
        o.maxSteps = 200000;  // the bound the fuzzer checks is the same code path
        const bgl::Scene s = bgl::readScene(bytes, o);
        if (size < 128 && s.problems.empty()) std::abort();
        for (const bgl::Triangle& tr : s.triangles)
            for (const bgl::Vec3& v : tr.v)
                if (!finite(v)) std::abort();
        for (const bgl::Line& l : s.lines)
            if (!finite(l.a) || !finite(l.b)) std::abort();
        for (const bgl::LightPoint& l : s.lights)
            if (!finite(l.p)) std::abort();
    }
    return 0;
}
