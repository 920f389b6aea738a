/*
 * Each helper is inline so that every object test file can include it. The context pins the
 * project path and the /app folder, which is where the expected /app/API macro paths come from,
 * and the searches compare whole lines exactly, indentation included.
 */
#pragma once
// The generation context and output line searches of the object emitter
// tests; their models come from support/project_fixture.h.

#include <string>
#include <vector>

#include "gen/context.h"
#include "gen/generate.h"
#include "model/defaults.h"
#include "model/scenery.h"
#include "support/project_fixture.h"

namespace brv::test {

inline GenContext contextFor(const Scenery& s, Language language = Language::English) {
    GenerateOptions opt;
    opt.projectPath = std::string("/prj/test.brv");
    opt.appDir = "/app";
    opt.language = language;
    return makeGenContext(s, opt);
}

inline std::vector<std::string> linesOf(const SourceWriter& out) { return out.linesUtf8(); }

inline bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

inline int countOf(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (const auto& l : lines)
        if (l == line) ++n;
    return n;
}

// Returns the index of the first exact match or -1, so callers assert a non-negative result before
// using it as an offset.
inline int indexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k] == line) return static_cast<int>(k);
    return -1;
}

}  // namespace brv::test
