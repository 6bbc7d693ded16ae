// What the level editor's model, path and path-finding commands share: the pick lists, the file
// question, the dialog windows with their controls, the point where a new object goes and the
// modal loop that drags an object along one axis in the 3D view. Objects are passed by index,
// because the base's arrays move when they grow.
#pragma once
#include <cstdint>
#include <cstdio>

#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

struct zt_tbase;

namespace zt_baseedpathwork {
constexpr int kUnsorted = 0;
constexpr int kSorted = 1;
constexpr int kCentred = -1;
constexpr int kAsk = -1;
constexpr int kNameSize = 512;

// Copies at most size - 1 characters of text (none for null) into a buffer of size bytes.
inline void copytext(char* buffer, const char* text, int size)
{
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text != nullptr ? text : "");
}

// A list of count entries (name(i) for each, in order), shown with flags; the chosen entry's
// position in that order, or -1 when cancelled or empty.
template <typename Name>
int choose(const char* title, int count, Name name, int flags = kSorted)
{
    for (int i = 0; i < count; i++)
        zt_winbox_addselect(0, name(i), 0);
    return zt_winbox_select(title, nullptr, nullptr, kCentred, kCentred, flags);
}

// The index the command works on: index itself, or with kAsk the one chosen from the list.
template <typename Name>
int pick(int index, const char* title, int count, Name name, int flags = kSorted)
{
    return index == kAsk ? choose(title, count, name, flags) : index;
}

// The file a command works on: name as given, or, when it is empty, the one chosen with the file
// selector (into name, kNameSize bytes). False when there is none.
inline bool askfile(const char* title, const char* filter, char* name)
{
    if (name[0] == 0)
        zt_winbox_fileselect(title, filter, name, kCentred, kCentred);
    return name[0] != 0;
}

// A dialog window of the editor: its client bitmap on the toolkit's colours, centred; null
// without the toolkit.
inline zt_twbwindow* dialog(const char* title, int sizex, int sizey)
{
    zt_tbitmap* client = zt_winbox_windowcreatebitmap(title, sizex, sizey, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* window = zt_winbox_windowcreate(title, client, nullptr, 0, kCentred, kCentred);
    if (window == nullptr && client != nullptr)
        zt_bitmap_free(client);
    return window;
}

inline void button(zt_twbwindow* window, const char* name, int x, int y)
{
    zt_winbox_windowcreatebuttonressource(window, name, name, nullptr, x, y, 0, 0, 0);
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
    zt_winbox_windowcreateintinputressource(window, name, name, x, y, chars, min, max, value, 0);
}

// A text input of chars characters on a buffer of at least chars - 1 bytes.
inline void text(zt_twbwindow* window, const char* name, int x, int y, int chars, char* buffer)
{
    zt_winbox_windowcreatecharinputressource(window, name, name, x, y, chars, buffer, 0);
}

inline bool pressed(zt_twbwindow* window, const char* name) { return zt_winbox_windowtestressource(window, name) != 0; }

// One step of the window's events: false once the window was closed.
inline bool step(zt_twbwindow* window)
{
    int x = 0;
    int y = 0;
    return zt_winbox_windowtest(window, &x, &y) != -1;
}

// Bindings of commands on the base (argument 0; a null one is reported with file and line) and
// an index (argument 1).
template <void (*command)(zt_tbase*)>
int basebinding(const char* file, int line)
{
    if (auto* base = zt_vek_requiredargument<zt_tbase>(0, file, line))
        command(base);
    return 0;
}

template <void (*command)(zt_tbase*, int32_t)>
int indexbinding(const char* file, int line)
{
    if (auto* base = zt_vek_requiredargument<zt_tbase>(0, file, line))
        command(base, zt_vek_argumentint(1));
    return 0;
}

// The axes a property dialog lets the drag loop move along: bit 0 x, bit 1 y, bit 2 z.
constexpr int32_t kAllAxes = 7;
constexpr int kNoAxis = -1;

// Where the editor camera looks at the base's world: the end of a cylinder of radius 1 swept from
// the camera 32767 units along its view; false when it meets nothing.
bool cast(zt_tbase* base, float point[3]);
// The floor under (x, y, z): the height where a cylinder of radius 1 swept from there 32768 units
// down stops; false when it meets nothing.
bool floor(zt_tbase* base, float x, float y, float z, float* floory);
// Where a new object goes: the 3D cursor in cursor mode 1; else what the camera looks at, else
// the floor under the camera, else the camera itself.
void placementpoint(zt_tbase* base, float point[3]);
// "Cursor cast" of the property dialogs: the 3D cursor in cursor mode 1, else what the camera
// looks at; false when the cast meets nothing.
bool cursorcast(zt_tbase* base, float point[3]);

// True once the user asked a modal 3D loop to end: Escape read as the last key, or held.
bool escaped();

// The modal drag loop of the property dialogs' "Move" and "Rotate" buttons, on the base in the
// editor view until Escape: the middle button drags the object along the current axis (the
// pointer's x movement goes to drag(axis, delta)), "x", "y" and "z" choose the axis among those
// of axes, the other buttons and the wheel fly the editor camera and the pointer turns it.
// Afterwards the desktop is redrawn and the dialog window refreshed.
void dragmode(zt_tbase* base, zt_twbwindow* window, int32_t axes, void (*drag)(void* object, int axis, int delta),
              void* object);
} // namespace zt_baseedpathwork
