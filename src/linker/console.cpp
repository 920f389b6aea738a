/*
 * Formats a printf-style message into text and hands it to the derived class's write;
 * StdoutConsole passes that text to stdout unchanged.
 */
#include "console.h"

#include <cstdarg>
#include <vector>

namespace zelkor {

void Console::say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // A va_list can be consumed only once, so this copy is kept for a second formatting pass when
    // the message does not fit in 256 bytes.
    va_copy(again, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<std::size_t>(n) < sizeof small) {
        va_end(again);
        write(std::string_view(small, static_cast<std::size_t>(n)));
        return;
    }
    // n does not count the terminating zero, hence the +1; only the n message bytes are written.
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, again);
    va_end(again);
    write(std::string_view(big.data(), static_cast<std::size_t>(n)));
}

void StdoutConsole::write(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace zelkor
