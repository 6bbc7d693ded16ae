// Handlers of the Vek instructions that reach memory through raw pointers and convert values:
// typed peeks at base + offset into the result registers, typed pokes, "addressof" and the
// casts. None of them stops a run. A null base peeks 0 and pokes nothing; the 64-bit integer
// peeks and pokes move 32 bits, "long" and "void" the whole pointer.
#pragma once

#include "engine/script/zt_vekrecord.hpp"

int zt_vek_execpeekint8(zt_tvekinstruction* instruction);
int zt_vek_execpeekuint8(zt_tvekinstruction* instruction);
int zt_vek_execpeekint16(zt_tvekinstruction* instruction);
int zt_vek_execpeekuint16(zt_tvekinstruction* instruction);
int zt_vek_execpeekint32(zt_tvekinstruction* instruction);
int zt_vek_execpeekuint32(zt_tvekinstruction* instruction);
int zt_vek_execpeekint64(zt_tvekinstruction* instruction);
int zt_vek_execpeekuint64(zt_tvekinstruction* instruction);
int zt_vek_execpeekfloat32(zt_tvekinstruction* instruction);
int zt_vek_execpeekfloat64(zt_tvekinstruction* instruction);
int zt_vek_execpeekint(zt_tvekinstruction* instruction);
int zt_vek_execpeekfloat(zt_tvekinstruction* instruction);
int zt_vek_execpeeklong(zt_tvekinstruction* instruction);
int zt_vek_execpeekvoid(zt_tvekinstruction* instruction);
int zt_vek_execpokeint8(zt_tvekinstruction* instruction);
int zt_vek_execpokeint16(zt_tvekinstruction* instruction);
int zt_vek_execpokeint32(zt_tvekinstruction* instruction);
int zt_vek_execpokeint64(zt_tvekinstruction* instruction);
int zt_vek_execpokefloat32(zt_tvekinstruction* instruction);
int zt_vek_execpokefloat64(zt_tvekinstruction* instruction);
int zt_vek_execpokeint(zt_tvekinstruction* instruction);
int zt_vek_execpokefloat(zt_tvekinstruction* instruction);
int zt_vek_execpokelong(zt_tvekinstruction* instruction);
int zt_vek_execpokevoid(zt_tvekinstruction* instruction);
int zt_vek_execaddressof(zt_tvekinstruction* instruction);
int zt_vek_execcasttoint(zt_tvekinstruction* instruction);
int zt_vek_execcasttofloat(zt_tvekinstruction* instruction);
int zt_vek_execcasttolong(zt_tvekinstruction* instruction);
int zt_vek_execcasttovoid(zt_tvekinstruction* instruction);
