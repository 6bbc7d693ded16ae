// The paint tool's filters: smoothing, monochrome, adding the brush colour, replacing one colour
// by the brush colour, grey level into alpha and alpha into grey. Each is interactive: after one
// undo step it filters rectangle after rectangle chosen by two presses (two presses on the same
// pixel choose the whole picture) until a right-button press, writing only the ticked channels
// with the render mode.
#pragma once

void zt_skeno_filtersmooth();
void zt_skeno_filtermonochrome();
void zt_skeno_filteraddcolor();
void zt_skeno_filterreplacecolor();
void zt_skeno_filterrgbtoalpha();
void zt_skeno_filteralphatorgb();

enum zt_tskenofilter
{
    ZT_SKENO_FILTERSMOOTH,
    ZT_SKENO_FILTERMONOCHROME,
    ZT_SKENO_FILTERADDCOLOR,
    ZT_SKENO_FILTERREPLACECOLOR,
    ZT_SKENO_FILTERRGBTOALPHA,
    ZT_SKENO_FILTERALPHATORGB,
};

// Filters the block of the tool's picture from (x0, y0) to (x1, y1), corners included, row by
// row, with the brush colour and the render mode; reference is the red, green, blue that Replace
// color replaces. A block of one pixel stands for the whole picture.
void zt_skeno_filterblock(zt_tskenofilter filter, int x0, int y0, int x1, int y1, const int* reference);
