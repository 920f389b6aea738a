/*
 * Computes the running CRC over bytes or text, starting from any earlier value, and turns a value
 * into its stored marker form.
 */
#include "checkvalue.h"

namespace zelkor {

std::uint16_t checkValue(std::uint16_t previous, const std::uint8_t* bytes, std::size_t count)
{
    std::uint16_t crc = previous;
    for (std::size_t i = 0; i < count; ++i) {
        // Each byte is folded into the top 8 bits, and each of the eight shifts that pushes out a
        // set top bit XORs in the polynomial.
        crc ^= static_cast<std::uint16_t>(bytes[i]) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

std::uint16_t checkValue(std::uint16_t previous, std::string_view text)
{
    return checkValue(previous, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::uint16_t storedCheck(std::uint16_t value)
{
    // Example: 0x1200 becomes 0x12FF, and 0x0034 becomes 0xFF34.
    if ((value & 0x00FF) == 0) value |= 0x00FF;
    if ((value & 0xFF00) == 0) value |= 0xFF00;
    return value;
}

}  // namespace zelkor
