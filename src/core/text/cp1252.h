#pragma once
// Windows-1252 at the file boundary: inside the program every text is UTF-8.

#include <string>
#include <string_view>

namespace brv::cp1252 {

// UTF-8 to Windows-1252 bytes; characters without a code, and bytes that are
// not valid UTF-8, are written as "?".
std::string fromUtf8(std::string_view utf8);
// Windows-1252 bytes to UTF-8. The five unused codes (81, 8D, 8F, 90, 9D)
// become their C1 code points, so every byte text survives toUtf8 followed
// by fromUtf8 unchanged.
std::string toUtf8(std::string_view bytes);
// True when every byte is below 0x80: the text is the same in both encodings.
bool isAscii(std::string_view text);

}  // namespace brv::cp1252
