// What the level editor's object commands share: the pick lists over a base's objects, the
// placement point where a new object goes, the floor and cursor look-ups of the property dialogs,
// the editor camera handed between the editor and the base, the user field editor, the dialog
// window and its controls, and the drag mode that moves an object in the 3D view while a property
// dialog waits.
#pragma once
#include <cstdint>
#include <functional>

struct zt_tbase;
struct zt_tfield;
struct zt_twbwindow;

namespace zt_baseedplacework {

constexpr int kAsk = -1; // an index that makes a command ask with a list
constexpr int kAllAxes = 7;

constexpr int kSorted = 1; // the pick list's flag that sorts its lines

// The pick list of count entries named name(i), shown centred (sorted, or as flags say): the
// chosen entry's index, or -1.
int choose(const char* title, int count, const std::function<const char*(int)>& name, int flags = kSorted);
// index itself when it names one of count objects; with kAsk the list's answer; else -1.
int resolve(int index, const char* title, int count, const std::function<const char*(int)>& name);
int resolveactor(zt_tbase* base, int index, const char* title);

// Where a new object goes: the 3D cursor in cursor mode, else where the camera ray meets the
// world, else the floor under the camera, else the camera itself.
void placementpoint(zt_tbase* base, float* point);
// The same without the cursor mode's answer: the camera ray's contact, else the floor under the
// camera, else the camera position.
void camerapoint(zt_tbase* base, float* point);
// The 3D cursor, or the camera ray's contact; false (point untouched) when the ray meets nothing.
bool cursorcast(zt_tbase* base, float* point);
// The floor below from: true with its height in *y when a downward sweep meets the world.
bool findfloor(zt_tbase* base, const float* from, float* y);

// The editor camera position (and the base's) moves to pos; the angles stay.
void locate(zt_tbase* base, const float* pos);
void showactors(zt_tbase* base);

// Runs the field editor on field (a new empty one when null) with the editor's tree of names; the
// field the caller keeps. With dropempty, a field left without key, graph and text is freed and
// null comes back.
zt_tfield* editfield(zt_tfield* field, const char* title, bool dropempty);
// The caller's field replaced by a copy of from; the old one is freed.
void replacefield(zt_tfield** field, zt_tfield* from);
// A text picked in the tree of the editor's names into text; false on cancel.
bool browse(char* text);

// A centred dialog window, null without the toolkit.
zt_twbwindow* dialog(const char* title, int sizex, int sizey);
void button(zt_twbwindow* window, const char* name, const char* label, int x, int y);
void intinput(zt_twbwindow* window, const char* name, int x, int y, int chars, int min, int max, int32_t* value);
void textinput(zt_twbwindow* window, const char* name, int x, int y, int chars, char* text);
// "Move x", "Move y" and "Move z" at x, y, y + dy, y + 2 dy on the axis mask.
void axisboxes(zt_twbwindow* window, int x, int y, int dy, int32_t* mask);
// The same three at (x[a], y[a]) each.
void axisboxes(zt_twbwindow* window, const int (&x)[3], const int (&y)[3], int32_t* mask);
bool pressed(zt_twbwindow* window, const char* name);
// One step of the window: false once it was closed.
bool step(zt_twbwindow* window);
// The desktop drawn again and the window over it.
void redraw(zt_twbwindow* window);

// The drag mode: the base drawn in the 3D view, the camera flown with the mouse, until Escape.
// While the middle button is down, apply gets the current axis (0 x, 1 y, 2 z, -1 none) and the
// pointer's x movement. readkey: step one reads and drops a key (the caller's pass did not).
void drag(zt_tbase* base, zt_twbwindow* window, int32_t mask, bool readkey,
          const std::function<void(int axis, int delta)>& apply);
// The axis the drag mode starts on (the first enabled), and the one after axis in the cycle x, y,
// z, x; -1 when none is enabled.
int firstaxis(int32_t mask);
int nextaxis(int32_t mask, int axis);

} // namespace zt_baseedplacework
