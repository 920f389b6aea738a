// Feeds arbitrary bytes to the linker as its input BGL file, twice, so that
// every section is merged from two inputs. The first byte picks options.
#include <cstdint>
#include <string>
#include <vector>

#include "program.h"
#include "zelkor_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::uint8_t pick = data[0];
    zelkorfuzz::FuzzStorage storage;
    storage.files["a.bgl"] = zelkor::Bytes(data + 1, data + size);
    std::vector<std::string> args{"out.bgl", "a.bgl", "a.bgl"};
    if (pick & 0x01) args.push_back("-o");
    if (pick & 0x02) args.push_back("-e");
    if (pick & 0x04) args.push_back("-s");
    if (pick & 0x08) args.push_back("-s+");
    if (pick & 0x10) args.push_back("-R510");
    if (pick & 0x20) args.push_back("-A4001");
    if (pick & 0x40) args.push_back("-A8000");
    if (pick & 0x80) args.push_back("-Cfuzz");
    zelkorfuzz::NullConsole console;
    zelkor::run(args, nullptr, storage, console);
    return 0;
}
