// The paint tool's palette tools: the 256 entries of the picture's palette are the tool's colour
// swatches at every depth and the real palette of 8-bit pictures. Entries are written by the
// "Change palette" box: ticked, an 8-bit picture's pixels that used a changed entry move to the
// nearest colour first, so the picture keeps its look; unticked, the pixels keep their indexes
// and show the new colours. The operands are the current, last and old palette indexes of the
// palette strip. Scan and Reduce work on the picture's colours instead.
#pragma once

// Every operation but Scan records an undo step first.
void zt_skeno_colorsimport();
void zt_skeno_colorsdefault();
void zt_skeno_colorscopy();
void zt_skeno_colorsgradient();
void zt_skeno_colorsscan();
void zt_skeno_colorsmonochrome();
void zt_skeno_colorsadjust();
void zt_skeno_colorscopyblock();
void zt_skeno_colorsreduce();
void zt_skeno_colorsorganize();

// Entry i of the default swatches: a 16 x 4 x 4 grid of YCbCr (luminance in the high four bits
// of i, Cb in bits 3..2, Cr in bits 1..0) turned into opaque RGB.
void zt_skeno_defaultcolor(int i, int* alpha, int* red, int* green, int* blue);
