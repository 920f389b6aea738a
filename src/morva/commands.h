#pragma once
// The command table: every command of the language with where it may stand
// and the kinds of its arguments.
//
// Argument kinds, one letter each:
//   I whole number          N number (whole or decimal)
//   D decimal degrees       H hexadecimal number
//   A latitude, colon form  O longitude, colon form
//   T any word              P file name
//   : label reference (":" alone is the end of the block)
//   M polygon mode (A, AU, AD, AI, Z, XY, XZ, YZ, P, T, B, R)
//   & the word "&"
//   K a keyword of the command followed by its value (two words)
// A command's arguments are `head`, then `rep` repeated between repMin and
// repMax times, then `tail`.

#include <string_view>

namespace morva {

enum class Cmd {
    Header, LatRange, Set, Copyright, GenExcl, Include, Menu, MenuEntry, LandMe,
    Ils, Vor, Ndb, Atis, Im, Mm, Om, Synth, Block, Area, Area15, Macro,
    EndA, RefPoint, SurfaceType, LayerCall, PerspectiveCall, ShadowCall, RotatedCall,
    Call, VectorJump, Jump, Return, Perspective, RunwayData, IfVarRange, IfVarAnd,
    SetVar, Bitmap, Smoothing, SurfaceColor, LineColor, ShadedColor, Points, VecPoints,
    ConcavePoly, StartSurface, EndSurface, MoveToPt, DrawToPt, DotLine, Poly, ShadedPoly,
    Monitor3d, MoveTo, DrawTo, RoadMoveTo, RoadLineTo, TaxiMoveTo, TaxiLineTo, Building,
    End15, LatRef, Pattern, Exit, Sleep, SetColor, Setpos, Heading, Hold, AccelerateXY,
    PitchTo, Move3D, Gear, BankTo, Turn, MoveXY, Raw,
};

// Where a command may stand.
enum class Scope {
    Top,    // outside every block
    Area,   // inside Area ... EndA
    Dyn,    // inside Area15 ... End15
    Block,  // inside either kind of block
    Any,    // anywhere but a dynamic block
};

// The shape of one assembler command: its name, where it may stand and the
// operand patterns it takes.
struct CommandShape {
    std::string_view name;
    Cmd id;
    bool parens;
    Scope scope;
    std::string_view head;
    std::string_view rep;
    int repMin;
    int repMax;  // -1: no limit
    std::string_view tail;
};

// The cmd of a command name (compared without regard to case), or null.
const CommandShape* findCommand(std::string_view name);
// The shape of a command by its id, or null.
const CommandShape* findCommand(Cmd id);

// The keywords of a K argument of the command and the kind of each value;
// 0 when the word is not a keyword of the command.
char keywordKind(Cmd cmd, std::string_view word);

}  // namespace morva
