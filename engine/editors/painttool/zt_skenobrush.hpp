// The paint tool's brushes and colour pickers. A brush is an optional picture that the drawing
// tools stamp instead of single pixels; the brushes made here are 32-bit pictures whose undrawn
// pixels stay transparent black. The pickers set the brush colour from the picture, the colour
// dialog or the palette.
#pragma once

struct zt_tbitmap;

// Colour pickers: Get point (interactive, drops the brush) and the colour dialog.
void zt_skeno_brushgetpoint();
void zt_skeno_brushgetcolor();
// A solid disc and a disc whose alpha falls off towards its rim, of a radius asked (1 to 1024).
void zt_skeno_brushcreate();
void zt_skeno_brushcreatesmooth();
// Interactive grabs of a rectangle of the picture: Move places each grab once and asks the next
// rectangle, Copy stamps its one grab while the left button is down. Both record an undo step
// and write only the ticked channels.
void zt_skeno_brushmove();
void zt_skeno_brushcopy();
// Mirror and quarter turn (clockwise on screen) with the render mode; nothing without a brush.
void zt_skeno_brushmirrorh();
void zt_skeno_brushmirrorv();
void zt_skeno_brushrotate();
// Size and depth asked; the canvas resized, or the picture rescaled; nothing without a brush.
void zt_skeno_brushsetsize();
void zt_skeno_brushchangesize();
// A text asked, drawn into a new brush with toolkit font 0 (small, after an undo step of the
// picture) or font 1.
void zt_skeno_brushsetsmalltext();
void zt_skeno_brushsettext();

// The discs of radius r in the brush colour, 2r x 2r pixels.
zt_tbitmap* zt_skeno_brushdisc(int r);
zt_tbitmap* zt_skeno_brushsmoothdisc(int r);
