// Project reader on arbitrary bytes: a load either succeeds or fails with an
// error and its message, never crashes; a successful load writes a file that
// loads again, and saving and reloading reaches a text that no longer
// changes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "project/project.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    brv::Scenery s;
    brv::ProjectContext ctx;
    ctx.projectFolder = "/proj";
    const brv::LoadResult r = brv::readProject(bytes, s, ctx);
    if (!r.ok()) {
        // Every failure but a file that is no project names its line.
        if (r.line <= 0 && r.error != brv::LoadError::NotAProject) std::abort();
        if (brv::loadFailureMessage(r, "f.brv", brv::Language::French).empty()) std::abort();
        return 0;
    }
    // Saving and reloading settles within a few rounds (tokens of a row whose
    // middle cells are empty move left once per round) and then stays put.
    std::string previous = brv::projectFileText(s, "f.brv", "d - t");
    for (int round = 0; round < 40; ++round) {
        brv::Scenery again;
        if (!brv::readProject(previous, again, ctx).ok()) std::abort();
        std::string text = brv::projectFileText(again, "f.brv", "d - t");
        if (text == previous) return 0;
        previous = std::move(text);
    }
    std::abort();
    return 0;
}
