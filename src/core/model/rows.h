#pragma once
// Row numbers of every object kind and single record, in the order the
// project file writes them (model/kinds.cpp holds the key texts in the same
// order). Code names a row by its key, never by its number:
//   runway.cell(rows::piste::Longueur, 1)

namespace brv::rows {

namespace position {  // POSITION
inline constexpr int PosX = 1, PosY = 2, Nom = 3, Latitude = 4, Longitude = 5, Cap = 6, Com = 7,
                     Nav1 = 8, Obi1 = 9, Nav2 = 10, Obi2 = 11, Comment = 12;
}

namespace atis {  // ATIS
inline constexpr int PosX = 1, PosY = 2, Angle = 3, Distance = 4, Frequence = 5, Portee = 6,
                     Pistes = 7, Texte = 8, Visible = 9, Comment = 10;
}

namespace ndb {  // NDB
inline constexpr int PosX = 1, PosY = 2, Angle = 3, Distance = 4, Frequence = 5, Portee = 6,
                     Nom = 7, Visible = 8, Comment = 9;
}

namespace vor {  // VOR
inline constexpr int PosX = 1, PosY = 2, Angle = 3, Distance = 4, Frequence = 5, Dme = 6,
                     Portee = 7, Nom = 8, Visible = 9, Tacan = 10, Comment = 11;
}

namespace piste {  // PISTE
inline constexpr int PosX = 1, PosY = 2, Longueur = 3, Largeur = 4, Cap = 5, Id = 6, Type = 7,
                     Surface = 8, SeuilDebut = 9, SeuilFin = 10, SignalDebut = 11,
                     SignalFin = 12, VasiDebut = 13, VasiFin = 14, IlsDebut = 15, IlsFin = 16,
                     IlsDebutRange = 17, IlsFinRange = 18, VorDebut = 19, VorDebut2 = 20,
                     VorDebut3 = 21, VorFin = 22, VorFin2 = 23, VorFin3 = 24, NdbDebut = 25,
                     NdbDebut2 = 26, NdbDebut3 = 27, NdbFin = 28, NdbFin2 = 29, NdbFin3 = 30,
                     ImDebut = 31, MmDebut = 32, OmDebut = 33, ImFin = 34, MmFin = 35, OmFin = 36,
                     Comment = 37, PapiDebut = 38, PapiFin = 39, TvasiDebut = 40, TvasiFin = 41;
}

namespace polygone {  // POLYGONE
inline constexpr int Couleur = 1, Texture = 2, Range = 3, Cltaxi = 4, Altitude = 5, Layer = 6,
                     Detail = 7, Comment = 8, Max = 9;
}

namespace route {  // ROUTE
inline constexpr int Couleur = 1, Largeur = 2, Type = 3, Poly3d = 4, Distance = 5, Espacement = 6,
                     Range = 7, Vrange = 8, Layer = 9, Detail = 10, Comment = 11, Max = 12;
}

namespace batiment {  // BATIMENT
inline constexpr int PosX = 1, PosY = 2, Longueur = 3, Largeur = 4, Hauteur = 5, Type = 6,
                     Orientation = 7, Altitude = 8, Detail = 9, Comment = 10;
}

namespace poly3d {  // POLY3D
inline constexpr int PosX = 1, PosY = 2, Type = 3, Longueur = 4, Largeur = 5, Hauteur = 6,
                     Taille = 7, Orientation = 8, Couleur = 9, Range = 10, Altitude = 11,
                     Detail = 12, Comment = 13;
}

namespace dyn {  // DYN
inline constexpr int PosX = 1, PosY = 2, Type = 3, Orientation = 4, Couleur = 5, Detail = 6,
                     Comment = 7;
}

namespace general {  // GENERAL
inline constexpr int Echelle = 1, Auteur = 2, Compatible = 3, Range = 4, Comment1 = 5;
}

namespace reference {  // REFERENCE
inline constexpr int Latitude = 1, Longitude = 2, Comment = 3;
}

namespace scene {  // SCENE
inline constexpr int Nom = 1, Altitude = 2, Cormag = 3, Paysage = 4, Comment = 5, Exclusion = 6;
}

namespace fuel {  // FUEL
inline constexpr int PosX = 1, PosY = 2, Largeur = 3, Comment = 4;
}

namespace dyn2 {  // DYN2
inline constexpr int Type = 1, Couleur = 2, Detail = 3, Comment = 4;
}

namespace inclure {  // INCLURE
inline constexpr int Oavi = 1, Comment = 2, Max = 3;
}

// Rows that every kind with a single position shares.
inline constexpr int PosX = 1, PosY = 2;

}  // namespace brv::rows
