#pragma once
// Row numbers of the scenery objects that the catalogue and the object
// emitters read (the row order of the project file), and small text helpers
// they share.

#include <cctype>
#include <string>
#include <string_view>

namespace brv {

namespace polyrow {  // POLYGONE
constexpr int Couleur = 1, Texture = 2, Range = 3, Cltaxi = 4, Altitude = 5, Layer = 6,
              Detail = 7, Comment = 8, Max = 9;
}
namespace routerow {  // ROUTE
constexpr int Couleur = 1, Largeur = 2, Type = 3, Poly3d = 4, Distance = 5, Espacement = 6,
              Range = 7, Vrange = 8, Layer = 9, Detail = 10, Comment = 11, Max = 12;
}
namespace batrow {  // BATIMENT
constexpr int PosX = 1, PosY = 2, Longueur = 3, Largeur = 4, Hauteur = 5, Type = 6,
              Orientation = 7, Altitude = 8, Detail = 9, Comment = 10;
}
namespace p3drow {  // POLY3D
constexpr int PosX = 1, PosY = 2, Type = 3, Longueur = 4, Largeur = 5, Hauteur = 6, Taille = 7,
              Orientation = 8, Couleur = 9, Range = 10, Altitude = 11, Detail = 12, Comment = 13;
}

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
