#pragma once
// Windows-1252 at the file boundary: inside the program every text is UTF-8.

#include <string>
#include <string_view>

namespace brv::cp1252 {

// UTF-8 to Windows-1252 bytes; characters without a code are written as "?".
std::string fromUtf8(std::string_view utf8);
// Windows-1252 bytes to UTF-8 (the five unused codes map to U+FFFD... kept as their C1 code points).
std::string toUtf8(std::string_view bytes);

}  // namespace brv::cp1252
