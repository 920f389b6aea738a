#pragma once
// The shape of every object kind and single record: its rows, numbered in
// the order the project file writes them (model/kinds.cpp holds the key
// texts in the same order), and what each column of a row holds (namespace
// cols below). Code names a row by its key and a cell by its meaning, never
// by a number:
//   runway.distance(rows::piste::Longueur)            length and unit
//   runway.value(rows::piste::Cap)                    the heading
//   runway.cell(rows::piste::Id, cols::runwayId::Letter)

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

// Rows that ATIS, NDB and VOR stations share: older projects placed them by
// bearing and distance from the reference point.
namespace station {
inline constexpr int Angle = 3, Distance = 4;
}

}  // namespace brv::rows

// What the columns of a row hold. Column 0 is the row's key text; most rows
// hold one value in column 1 (Object::value). A distance is a value and, in
// the next column, its unit text "M", "FT", "KM" or "NM" (Object::distance,
// converted by units/units.h). Rows of several cells name them here, by the
// shape they share.
namespace brv::cols {

inline constexpr int Key = 0;
inline constexpr int Value = 1;  // the one value of a row, or the value of its distance
inline constexpr int Unit = 2;   // the unit text after a row's first distance

// REFERENCE -LATITUDE / -LONGITUDE, POSITION -LATITUDE / -LONGITUDE:
// "N 46 D 12 M 30.5 S" (the marks are the letters "D", "M" and "S").
namespace latlon {
inline constexpr int Hemisphere = 1, Degrees = 2, DegreesMark = 3, Minutes = 4, MinutesMark = 5,
                     Seconds = 6, SecondsMark = 7, Last = 7;
}

// ATIS -PISTES: four runway numbers announced, from column First.
namespace atisRunways {
inline constexpr int First = 1, Count = 4;
}

// NDB and VOR -NOM: identifier and name.
namespace stationName {
inline constexpr int Ident = 1, Name = 2;
}

// PISTE -ID: runway number and letter ("", "R", "L", "C").
namespace runwayId {
inline constexpr int Number = 1, Letter = 2;
}

// PISTE -TYPE: seven "0"/"1" marking options and the lights code.
namespace runwayType {
inline constexpr int Markings = 1, Lights = 2;
}

// PISTE -SEUILDEBUT / -SEUILFIN: the kind ("1" displaced threshold,
// "2" stopway, "3" both), then two distances.
namespace threshold {
inline constexpr int Kind = 1, Displaced = 2, Stopway = 4, Last = 5;
}

// PISTE -SIGNALDEBUT / -SIGNALFIN: threshold flash lights "OUI"/"NON",
// approach light system keyword, strobes count.
namespace approach {
inline constexpr int Flash = 1, System = 2, Strobes = 3, Last = 3;
}

// PISTE -VASIDEBUT / -VASIFIN: bars (2 or 3, empty when none), "B",
// glide angle, "D".
namespace vasi {
inline constexpr int Bars = 1, BarsMark = 2, Angle = 3, AngleMark = 4, Last = 4;
}

// PISTE -PAPIDEBUT / -PAPIFIN / -TVASIDEBUT / -TVASIFIN: kind and glide angle.
namespace glideLights {
inline constexpr int Kind = 1, Angle = 2, Last = 2;
}

// PISTE -ILSDEBUT / -ILSFIN: frequency (empty when none), "MHZ", glide
// slope angle, "D", identifier, name, then four option words ("NODME",
// "NOLOC", "NOGLIDE", "DMELOC" or "").
namespace ils {
inline constexpr int Frequency = 1, FrequencyMark = 2, Glide = 3, GlideMark = 4, Ident = 5, Name = 6,
                     FirstOption = 7, Last = 10;
}

// POLYGONE -COULEUR and ROUTE -COULEUR: day, dusk and night colour codes.
// DYN -COULEUR and DYN2 -COULEUR: the five colour codes of the vehicles,
// from column First.
namespace colours {
inline constexpr int First = 1, Day = 1, Dusk = 2, Night = 3, Count = 5;
}

// POLY3D -COULEUR: the codes of the object's parts. Some catalogue objects
// keep a number there instead: the runway sign "&T" its runway number in
// Second, the bridges their span in Third.
namespace partColours {
inline constexpr int First = 1, Second = 2, Third = 3, Fourth = 4;
}

// POLYGONE -TEXTURE: file name (empty: none), resolution in metres per pixel.
namespace texture {
inline constexpr int File = 1, Resolution = 2;
}

// POLYGONE -CLTAXI: day and night colour of the taxi lines.
namespace taxiColours {
inline constexpr int Day = 1, Night = 2;
}

// POLYGONE -ALTITUDE: a distance, then the number of the mountain's base polygon.
namespace mountain {
inline constexpr int Base = 3;
}

// ROUTE -POLY3D: object name (empty: none), scale, heading, four parameters.
namespace lineObject {
inline constexpr int Name = 1, Scale = 2, Heading = 3, FirstParameter = 4, ParameterCount = 4, Last = 7;
}

// ROUTE -ESPACEMENT: day, dusk and night dot spacing, three distances.
namespace spacing {
inline constexpr int Day = 1, Dusk = 3, Night = 5, Last = 6;
inline constexpr int Each[] = {Day, Dusk, Night};
}

// POLY3D -TYPE: object name, catalogue slot, and what the macro scan found.
namespace objectType {
inline constexpr int Name = 1, Slot = 2, Points = 3, Polygons = 4;
}

// POLY3D -HAUTEUR: two heights, each a distance.
namespace heights {
inline constexpr int First = 1, Second = 3;
}

// SCENE -PAYSAGE: synthetic tile texture code, block size, coverage in
// degrees of latitude.
namespace synthetic {
inline constexpr int Texture = 1, Blocks = 2, Coverage = 3;
}

// SCENE -EXCLUSION: length and width (distances), mask of what is excluded.
namespace exclusion {
inline constexpr int Length = 1, Width = 3, Mask = 5, Last = 5;
}

// INCLURE include list entries: file name and parameter text.
namespace include {
inline constexpr int File = 1, Parameters = 2;
}

}  // namespace brv::cols
