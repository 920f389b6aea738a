#pragma once
// Helpers of the generation tests: the options of a reproducible generation
// and line searches in the output. Their models come from
// support/project_fixture.h (projectOf reads one from project lines).

#include <string>
#include <vector>

#include "gen/context.h"
#include "gen/generate.h"
#include "model/scenery.h"
#include "support/project_fixture.h"

namespace brv::test {

inline GenerateOptions fixedOptions(Language language = Language::English, bool oavi = false) {
    GenerateOptions o;
    o.projectPath = "/work/proj/demo.brv";
    o.appDir = "/opt/brenvik";
    o.fsSceneryPath = "/fs98/scenery/";
    o.oaviMode = oavi ? "1" : "0";
    o.language = language;
    o.sep = '/';
    o.date = language == Language::French ? SourceDateTexts{"samedi 12 décembre 2026", "12/12/2026", "22:04:05"}
                           : SourceDateTexts{"Saturday, December 12, 2026", "12/12/2026", "10:04:05 PM"};
    return o;
}

inline GenContext contextOf(const Scenery& s, Language language = Language::English, bool oavi = false) {
    return makeGenContext(s, fixedOptions(language, oavi));
}

// Lines that start with a prefix.
inline std::vector<std::string> linesStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> r;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) r.push_back(l);
    return r;
}

// Index of the first line equal to text at or after `from`; -1 when none.
inline int indexOf(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i] == text) return i;
    return -1;
}

}  // namespace brv::test

namespace brv::test {

// The whole source of a model as UTF-8 lines; fails the calling test when
// the generation does not succeed.
inline std::vector<std::string> sourceLines(Scenery& s, const GenerateOptions& o, GenerateResult* result = nullptr) {
    SourceWriter w;
    GenerateResult r = GenerateSourceText(s, o, w);
    if (result) *result = r;
    return w.linesUtf8();
}

}  // namespace brv::test
