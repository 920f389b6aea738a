#pragma once
// The 16-bit check value that guards the text area behind a BGL header.
// It is a CRC-16 with the CCITT polynomial 0x1021, shifted most significant
// bit first from the initial value 0xFFFF. The routine continues from any
// previous value, so a text written in pieces gets the same value as the
// whole text; the writer and the checker both use it.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zelkor {

inline constexpr std::uint16_t kCheckInit = 0xFFFF;

std::uint16_t checkValue(std::uint16_t previous, const std::uint8_t* bytes, std::size_t count);
std::uint16_t checkValue(std::uint16_t previous, std::string_view text);

// The form stored in a marker block: a zero byte of the value is stored as
// 0xFF (so 0 becomes 0xFFFF). A marker then holds no 0 byte at all, and a
// reader scanning back from its end stops only where the marker begins.
std::uint16_t storedCheck(std::uint16_t value);

}  // namespace zelkor
