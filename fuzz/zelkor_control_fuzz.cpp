// Feeds arbitrary bytes to the linker as its control file; two small BGL
// inputs exist under the names a.bgl and b.bgl.
#include <cstdint>
#include <string>
#include <vector>

#include "../tests/linker/bgl_writer.h"
#include "program.h"
#include "zelkor_fuzz_common.h"

namespace {

zelkor::Bytes sample(std::uint8_t n)
{
    bgltest::Bgl b;
    b.text = "sample\n";
    b.vor = true;
    b.freqLow = 0;
    b.freqHigh = 3;
    b.freqs[n] = {bgltest::Entry{1, 2, {bgltest::vorRec(4, n), bgltest::vorRec(20, n)}, {}}};
    b.sections[9] = {bgltest::Entry{1, 2, {bgltest::staticRec(5, 50, 12, n)}, {}}};
    b.sections[11] = {bgltest::Entry{0, 0, {bgltest::menuRec(7, n)}, {'x'}}};
    b.sections[13] = {bgltest::Entry{1, 2, {bgltest::atisRec(16, n)}, {}}};
    b.sections[14] = {bgltest::Entry{1, 2, {bgltest::ndbRec(n)}, {}}};
    b.sections[19] = {bgltest::Entry{0, 0, {bgltest::s19Rec(n)}, {}}};
    return b.build();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const zelkor::Bytes a = sample(1);
    static const zelkor::Bytes b = sample(2);
    zelkorfuzz::FuzzStorage storage;
    storage.files["ctl"] = zelkor::Bytes(data, data + size);
    storage.files["a.bgl"] = a;
    storage.files["b.bgl"] = b;
    zelkorfuzz::NullConsole console;
    zelkor::run({"ctl"}, nullptr, storage, console);
    return 0;
}
