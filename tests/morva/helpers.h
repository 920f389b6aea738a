#pragma once

#include <map>
#include <string>
#include <vector>

#include "morva.h"
#include "support/files.h"
#include "source.h"

namespace morvatest {

// Lines joined with CR LF, as the designer writes them.
using brv::test::joinCrLf;

// The frame every test source starts with: two lines.
inline const std::vector<std::string>& frame() {
    static const std::vector<std::string> f = {
        "Header(       1     45.63   45.38   -4.88   -5.13   )",
        "LatRange(     45.38   45.63   )",
    };
    return f;
}

inline std::string withFrame(const std::vector<std::string>& body) {
    std::vector<std::string> all = frame();
    all.insert(all.end(), body.begin(), body.end());
    return joinCrLf(all);
}

// Files known by name, found without regard to case.
class MapFiles : public morva::FileResolver {
public:
    std::map<std::string, std::string> files;  // path -> content
    std::optional<std::string> resolve(const std::string& name, const std::string& baseDir) override {
        std::string want = name;
        if (!want.empty() && want[0] != '/' && !baseDir.empty()) want = baseDir + "/" + want;
        for (const auto& [path, content] : files)
            if (morva::iequals(path, want)) return path;
        return std::nullopt;
    }
    std::optional<std::string> read(const std::string& path, std::size_t maxBytes) override {
        auto f = files.find(path);
        if (f == files.end() || f->second.size() > maxBytes) return std::nullopt;
        return f->second;
    }
};

inline std::string describe(const morva::Result& r) {
    std::string s;
    for (const morva::Diagnostic& d : r.diagnostics)
        s += d.file + "(" + std::to_string(d.line) + "): " + (d.severity == morva::Severity::Error ? "E " : "W ") + d.text + "\n";
    return s;
}

}  // namespace morvatest
