// Source text of the scenery assembler: any bytes must be checked without a
// crash, whatever assembles must read back as a well-formed BGL file, and
// the inspector's source of it must assemble to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../tests/morva/bgl_walk.h"
#include "dump.h"
#include "morva.h"

namespace {

// Two files to reach the Macro and Include paths: an include that names
// itself, and a macro.
class FuzzFiles : public morva::FileResolver {
public:
    std::optional<std::string> resolve(const std::string& name, const std::string&) override {
        if (name.size() >= 7 && name.compare(name.size() - 7, 7, "inc.mrv") == 0) return std::string("/f/inc.mrv");
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".api") == 0) return std::string("/f/m.api");
        return std::nullopt;
    }
    std::optional<std::string> read(const std::string& path, std::size_t) override {
        if (path == "/f/inc.mrv") return std::string("Om( 45:30:00.0000 -005:05:00.0000 30 )\r\nInclude( inc.mrv )\r\n");
        return std::string("; macro %9\r\nArea( 5 %1 %2 %3 )\r\n    SurfaceColor( %4 F0 )\r\nEndA\r\n");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzFiles files;
    morva::Result r = morva::assemble(text, files, {});
    const std::string log = morva::formatLog(r.diagnostics, r.ok());
    if (log.find('"') != std::string::npos) std::abort();
    if (r.ok()) {
        if (!bglwalk::walk(r.bgl).fault.empty()) std::abort();
        // What the inspector reads without a problem, it writes back as
        // source that assembles to the same bytes.
        const morva::DumpResult src = morva::dumpBgl(r.bgl, morva::DumpFormat::Source);
        if (src.unknown != 0) std::abort();
        if (src.problems.empty()) {
            morva::NoFiles none;
            const morva::Result again = morva::assemble(src.text, none, {});
            if (!again.ok() || again.bgl != r.bgl) std::abort();
        }
        for (const morva::ExtraFile& x : r.extraFiles)
            if (!bglwalk::walk(x.bytes).fault.empty()) std::abort();
    } else if (!r.bgl.empty()) {
        std::abort();
    }
    return 0;
}
