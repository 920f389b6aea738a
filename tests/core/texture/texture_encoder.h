#pragma once
// A packer for simulator textures, the counterpart of the designer's
// unpacker: run lengths, then the dictionary coder with its 9-bit codes.
// Tests build packed streams with it, and it made the sample texture of
// samples/.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brv::test {

// Packs codes as 9-bit values, most significant bit first; ends with the
// code 511 unless told not to, and pads the last byte with zero bits.
inline std::string packCodes(const std::vector<int>& codes, bool endCode = true)
{
    std::vector<int> all = codes;
    if (endCode) {
        all.push_back(511);
    }
    std::string out((all.size() * 9 + 7) / 8, '\0');
    std::size_t bit = 0;
    for (int code : all) {
        for (int b = 8; b >= 0; --b, ++bit) {
            if ((code >> b) & 1) {
                out[bit / 8] = static_cast<char>(static_cast<unsigned char>(out[bit / 8]) | (0x80U >> (bit % 8)));
            }
        }
    }
    return out;
}

// Run lengths: repeats of three bytes or more as (count, byte), everything
// else as (128 + count, bytes...), counts of at most 127.
inline std::string encodeRuns(std::string_view raw)
{
    std::string out;
    std::size_t i = 0;
    std::string literal;
    auto flush = [&] {
        std::size_t at = 0;
        while (at < literal.size()) {
            const std::size_t n = std::min<std::size_t>(127, literal.size() - at);
            out += static_cast<char>(128 + n);
            out.append(literal, at, n);
            at += n;
        }
        literal.clear();
    };
    while (i < raw.size()) {
        std::size_t run = 1;
        while (i + run < raw.size() && raw[i + run] == raw[i] && run < 127) {
            ++run;
        }
        if (run >= 3) {
            flush();
            out += static_cast<char>(run);
            out += raw[i];
            i += run;
        } else {
            literal.append(raw.substr(i, run));
            i += run;
        }
    }
    flush();
    return out;
}

// The dictionary coder: at each step the longest dictionary string found at
// the current place (two bytes or more) or the byte itself, then the next
// byte; the dictionary is kept exactly as the unpacker keeps it.
inline std::vector<int> encodeDictionary(std::string_view bytes)
{
    std::vector<int> codes;
    std::array<std::string, 256> dictionary;
    int slot = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        int first = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 1;
        // Slot 255 cannot be named: its code would be 511, the end of the stream.
        for (int s = 0; s < 255; ++s) {
            const std::string& d = dictionary[static_cast<std::size_t>(s)];
            // The pair needs a byte after the string.
            if (d.size() > length && i + d.size() < bytes.size() && bytes.substr(i, d.size()) == d) {
                first = 256 + s;
                length = d.size();
            }
        }
        codes.push_back(first);
        std::string entry(bytes.substr(i, length));
        i += length;
        if (i >= bytes.size()) {
            break;
        }
        codes.push_back(static_cast<unsigned char>(bytes[i]));
        entry += bytes[i];
        ++i;
        const bool wasLast = slot == 255;
        if (entry.size() < 7) {
            dictionary[static_cast<std::size_t>(slot)] = entry;
            ++slot;
        } else {
            dictionary[static_cast<std::size_t>(slot)].clear();
        }
        if (wasLast) {
            slot = 0;
        }
    }
    return codes;
}

// A raw texture packed.
inline std::string packTexture(std::string_view raw)
{
    return packCodes(encodeDictionary(encodeRuns(raw)));
}

}  // namespace brv::test
