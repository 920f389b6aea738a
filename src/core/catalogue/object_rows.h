#pragma once
// Short names of the rows of the scenery objects that the catalogue and the
// object emitters read (model/rows.h holds the numbers), and small text
// helpers they share.

#include <cctype>
#include <string>
#include <string_view>

#include "model/rows.h"

namespace brv {

namespace polyrow = rows::polygone;
namespace routerow = rows::route;
namespace batrow = rows::batiment;
namespace p3drow = rows::poly3d;

// Upper case of the ASCII letters (keys, colour codes and keywords are ASCII;
// other bytes pass unchanged).
inline std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return out;
}

inline bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace brv
