// What the level editor's template, texture, asset and project commands share: pick lists whose
// answer is held to the lines shown, and red console lines for errors.
#pragma once
#include <cstdint>

#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/image/zt_bitmapconvert.hpp"

// Shows the pending pick list under title, centred, in the order the lines were added: the
// chosen line when it is one of the count lines added, else -1 (a cancel).
inline int32_t zt_baseedasset_select(const char* title, int32_t count)
{
    const int32_t chosen = zt_winbox_select(title, nullptr, nullptr, -1, -1, 0);
    return chosen >= 0 && chosen < count ? chosen : -1;
}

// A console line in the editor's error colour.
inline void zt_baseedasset_printerror(const char* text)
{
    zt_winbox_printcolorconsol(text, static_cast<int>(zt_bitmap_pixelconvert24to16(255, 0, 0)));
}
