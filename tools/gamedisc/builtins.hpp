// The files built into the game, written as the source of the table g_BuiltinFiles: the error
// font "GUI_Font_2D" (a .pkd picture of the characters 32 to 255 in cells of 16 x 16 pixels, 16
// to a row, white on transparent) with its description, and the eight frames "SpinningCD0" ..
// "SpinningCD7" of the disc-access icon.
#pragma once
#include <string>

class tglyphs;
struct zt_tbitmap;

void gamedisc_builtins(const std::string& source, const tglyphs& glyphs);

// The picture of 224 characters from 32, 16 to a row in square cells of cell pixels, white with
// their coverage as alpha on transparent: centred in their cells for the error font, at their
// left bearing for a proportional font measured by the engine. A new picture, 16 cells square.
zt_tbitmap* gamedisc_fontpicture(const char* name, const tglyphs& glyphs, int cell, float pixelheight, bool centred);
