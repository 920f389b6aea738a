#pragma once
// The colour codes of the simulator ("00" to "7F") and their screen colours.

#include <string>

namespace brv {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr int kColourCodeCount = 128;

// The screen colour of a code 0..127; black for any other number.
Rgb ScreenColour(int code);
// The same for a code text read as a hexadecimal number ("0F", "7f");
// blanks around it are allowed. A text that is not such a number, or a
// number above 127, gives black.
Rgb ScreenColour(const std::string& code);

// The code as two upper-case hexadecimal digits ("0F", "7E").
std::string colourCodeText(int code);

// True when the chooser writes the code in black on its box (light colours),
// false when in white.
bool colourTextIsBlack(int code);

}  // namespace brv
