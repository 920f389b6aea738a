#pragma once
// The opcode table lives in the shared BGL library; the assembler and its
// inspector use it under their own namespace.

#include "bgl/opcodes.h"

namespace morva {
using bgl::fieldSize;
using bgl::findOpcode;
using bgl::kRunwaySize;
using bgl::opcodeSize;
using bgl::OpcodeInfo;
namespace op = bgl::op;
}  // namespace morva
