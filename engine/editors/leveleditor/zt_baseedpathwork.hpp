// What the level editor's model, path and path-finding commands share: the pick lists, the dialog
// windows with their controls, and the object editors' placement point and drag mode. Objects are
// passed by index, because the base's arrays move when they grow.
#pragma once
#include <cstdint>
#include <cstdio>

#include "engine/editors/leveleditor/zt_baseedplacework.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

struct zt_tbase;

namespace zt_baseedpathwork {
constexpr int kUnsorted = 0;
using zt_baseedplacework::kAsk;
using zt_baseedplacework::kSorted;
constexpr int kCentred = -1;
constexpr int kNameSize = 512;

// Copies at most size - 1 characters of text (none for null) into a buffer of size bytes.
inline void copytext(char* buffer, const char* text, int size)
{
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text != nullptr ? text : "");
}

using zt_baseedplacework::choose;

// The index the command works on: index itself, or with kAsk the one chosen from the list.
template <typename Name>
int pick(int index, const char* title, int count, Name name, int flags = kSorted)
{
    return index == kAsk ? choose(title, count, name, flags) : index;
}

// A button labelled with its name.
inline void button(zt_twbwindow* window, const char* name, int x, int y)
{
    zt_baseedplacework::button(window, name, name, x, y);
}

// A checkbox toggling bit of *word, and a choice setting *word to value.
inline void flagbox(zt_twbwindow* window, const char* name, int x, int y, uint32_t bit, int32_t* word)
{
    zt_winbox_windowcreatecheckboxressource(window, name, name, x, y, bit, 0, word, 0);
}

inline void choice(zt_twbwindow* window, const char* name, int x, int y, int value, int32_t* word)
{
    zt_winbox_windowcreatecheckboxressource(window, name, name, x, y, 0, value, word, 0);
}

inline void number(zt_twbwindow* window, const char* name, int x, int y, int chars, int min, int max, int32_t* value)
{
    zt_baseedplacework::intinput(window, name, x, y, chars, min, max, value);
}

// A text input of chars characters on a buffer of at least chars - 1 bytes.
inline void text(zt_twbwindow* window, const char* name, int x, int y, int chars, char* buffer)
{
    zt_baseedplacework::textinput(window, name, x, y, chars, buffer);
}

// The dialog windows, the placement point, the cursor cast, the floor look-up, the camera's move
// and the drag mode are the object editors' own.
using zt_baseedplacework::axisboxes;
using zt_baseedplacework::cursorcast;
using zt_baseedplacework::dialog;
using zt_baseedplacework::findfloor;
using zt_baseedplacework::kAllAxes;
using zt_baseedplacework::locate;
using zt_baseedplacework::placementpoint;
using zt_baseedplacework::pressed;
using zt_baseedplacework::redraw;
using zt_baseedplacework::step;

// The drag mode of the property dialogs' "Move" and "Rotate" buttons, without a key read before
// the loop: the middle button drags object along the current axis (the pointer's x movement goes
// to move(object, axis, delta)).
inline void dragmode(zt_tbase* base, zt_twbwindow* window, int32_t axes,
                     void (*move)(void* object, int axis, int delta), void* object)
{
    zt_baseedplacework::drag(base, window, axes, false, [=](int axis, int delta) {
        if (axis >= 0)
            move(object, axis, delta);
    });
}
} // namespace zt_baseedpathwork
