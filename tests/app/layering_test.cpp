// The designer's folders form layers, and an include may only reach down:
//
//   platform                 the host: processes, message boxes, help, paths
//   document                 the model, its undo commands, the file, the selection
//   kit                      what every dialog is built from
//   map editors tools build preview   the features, side by side
//   shell                    the main window: composes the features, owns the menus
//   main.cpp
//
// The test reads the #include lines of every file under src/app and fails
// on an include that reaches sideways or up. The arrows listed in
// kNotYetUntangled still run against the order: each is a debt, and the
// test also fails once one of them is gone, so that the list only shrinks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace brv::test {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, int>& layers()
{
    static const std::map<std::string, int> kLayers = {
        {"platform", 0}, {"document", 1}, {"kit", 2}, {"map", 3},   {"editors", 3},
        {"tools", 3},    {"build", 3},    {"preview", 3}, {"shell", 4}, {"main.cpp", 5},
    };
    return kLayers;
}

// "editors/road_editor.cpp -> shell/main_window.h"
using Arrow = std::string;

// Arrows that still run against the layer order. Remove an entry when the
// arrow goes; never add one.
const std::set<Arrow>& notYetUntangled()
{
    static const std::set<Arrow> kArrows = {
#include "layering_debts.inc"
    };
    return kArrows;
}

std::set<Arrow> arrowsAgainstTheOrder(std::set<std::string>& unknownFolders)
{
    const fs::path app = fs::path(BRENVIK_SOURCE_DIR) / "src" / "app";
    const std::regex include(R"re(^\s*#\s*include\s+"(([a-z_]+)/[^"]+)")re");
    std::set<Arrow> against;
    for (const auto& entry : fs::recursive_directory_iterator(app)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const fs::path rel = fs::relative(entry.path(), app);
        const std::string from = rel.has_parent_path() ? rel.begin()->string() : rel.string();
        const auto fromLayer = layers().find(from);
        if (fromLayer == layers().end()) {
            unknownFolders.insert(from);
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string header = m[1].str();
            const std::string to = m[2].str();
            if (to == from) continue;
            const auto toLayer = layers().find(to);
            // A core or library header ("build/build.h" is the core's).
            if (toLayer == layers().end() || !fs::exists(app / header)) continue;
            if (toLayer->second < fromLayer->second) continue;
            against.insert(rel.generic_string() + " -> " + header);
        }
    }
    return against;
}

TEST(Layering, IncludesReachOnlyDown)
{
    std::set<std::string> unknown;
    const std::set<Arrow> against = arrowsAgainstTheOrder(unknown);
    EXPECT_TRUE(unknown.empty()) << "a folder of src/app that has no layer: " << *unknown.begin();
    for (const Arrow& a : against)
        EXPECT_TRUE(notYetUntangled().count(a)) << "an include against the layer order: " << a;
    for (const Arrow& a : notYetUntangled())
        EXPECT_TRUE(against.count(a)) << "untangled, take it off the list: " << a;
}

}  // namespace
}  // namespace brv::test
