#pragma once
// Row numbers of the model rows the map reads, by kind.

namespace brv::maprow {

// Rows shared by every kind with a single position.
constexpr int kPosX = 1;
constexpr int kPosY = 2;

namespace piste {
constexpr int kLongueur = 3, kLargeur = 4, kCap = 5;
constexpr int kSeuilDebut = 9, kSeuilFin = 10;
constexpr int kSignalDebut = 11, kSignalFin = 12;
constexpr int kVasiDebut = 13, kVasiFin = 14;
constexpr int kIlsDebut = 15, kIlsFin = 16;
constexpr int kIlsDebutRange = 17, kIlsFinRange = 18;
constexpr int kVorDebut = 19;   // 19..21 start end, 22..24 opposite end
constexpr int kNdbDebut = 25;   // 25..27 start end, 28..30 opposite end
constexpr int kImDebut = 31;    // 31..33 IM, MM, OM of the start end; 34..36 opposite
constexpr int kPapiDebut = 38, kPapiFin = 39;
constexpr int kTvasiDebut = 40, kTvasiFin = 41;
}  // namespace piste

namespace polygone {
constexpr int kMax = 9;
}

namespace route {
constexpr int kLargeur = 2, kType = 3, kPoly3d = 4, kMax = 12;
}

namespace batiment {
constexpr int kLongueur = 3, kLargeur = 4, kOrientation = 7;
}

namespace poly3d {
constexpr int kType = 3, kLongueur = 4, kLargeur = 5, kTaille = 7, kOrientation = 8;
}

namespace dyn {
constexpr int kType = 3, kOrientation = 4;
}

namespace position {
constexpr int kCap = 6;
}

namespace station {
constexpr int kAngle = 3, kDistance = 4;
}

namespace vor {
constexpr int kDme = 6;
}

namespace fuel {
constexpr int kLargeur = 3;
}

}  // namespace brv::maprow
