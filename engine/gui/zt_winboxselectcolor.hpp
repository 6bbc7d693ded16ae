// The colour picker: four scrollers and four number inputs edit an alpha, red, green and blue
// value over a colour chart, and a click anywhere on the screen outside the controls picks the
// red, green and blue of the pixel under the pointer. The colour swatch control opens it.
#pragma once
#include <cstdint>

// Edits the four components (0 to 255) in place. The picker edits copies, and the bound values
// follow them through the scrollers' inertia, one step per display, keeping what they reached
// when the window closes. A host's hook (slots 0 to 3, the four pointers) runs in its place.
// Nothing happens without the toolkit or its colour chart skin.
int zt_winbox_selectcolor(int32_t* alpha, int32_t* red, int32_t* green, int32_t* blue);

// Script form: four ints, edited and written back into the same arguments.
int zt_gwinbox_selectcolor();
