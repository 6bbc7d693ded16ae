// The toolkit's standard dialogs: an Ok/Cancel request, a progress window, the system window
// with the engine's memory figures, the screen-mode selector and small editors of an integer, a
// float, a text, a password and a 32-bit bit field. Each is a window with controls that runs its
// own event loop until answered and kills its window before returning (the progress window lives
// from its install to its uninstall). A host replaces each dialog through its plug-in hook, the
// dialog's name with "cb" appended, which then runs in its place with the dialog's arguments as
// its parameters (ints, floats and pointers, in order).
#pragma once
#include <cstdint>

#include "engine/core/zt_plugin.hpp"

struct zt_twbwindow;

// A dialog's window: a client of sizex by sizey layout units on the standard colours, no menu,
// flags 0, at (x, y) (-1, -1 centres it). Null when the toolkit is not installed.
zt_twbwindow* zt_winbox_dialogcreate(const char* title, int sizex, int sizey, int x, int y);

// 0 for Ok, -1 for Cancel; the text shows through the console, whose last lines the request's
// window shows. In console mode, or without the toolkit, it answers Ok at once.
int zt_winbox_request(const char* text, int x, int y);
// The progress window, not yet displayed; null when the toolkit is not installed.
zt_twbwindow* zt_winbox_installprogress(int x, int y);
// Shows the text, the value as a bar (0 to 256, 256 = 100 per cent) and the last console lines,
// and presents the screen; in console mode it prints the percentage and the text. flag reaches
// only the host's hook.
void zt_winbox_progress(zt_twbwindow* window, const char* text, int flag, int value);
int zt_winbox_uninstallprogress(zt_twbwindow* window);
// The system window: engine name and version, machine, screen mode and memory figures, with
// buttons to change the screen mode and to open the console window.
int zt_winbox_system();
// Lists the registered screen modes sorted by text; the chosen mode's number, or -1.
int zt_winbox_screenselect(int x, int y);
// Editors of a value in place. Ok and closing the window keep the edit; Cancel keeps the old
// value (the text editors' Cancel restores the old text and stays open). Without the toolkit
// the value stays as it was. modify answers the hook's value, else 0.
int zt_winbox_modify(const char* title, int32_t* value, int min, int max, int x, int y);
void zt_winbox_floatmodify(const char* title, float* value, int x, int y, float min, float max);
// text: a 512-byte buffer; the editor's field takes at most 62 characters.
void zt_winbox_stringmodify(const char* title, char* text, int x, int y);
void zt_winbox_passwordmodify(const char* title, char* text, int x, int y);
void zt_winbox_idmodify(const char* title, uint32_t* value, int x, int y);

int zt_gwinbox_request();
void* zt_gwinbox_installprogress();
int zt_gwinbox_progress();
int zt_gwinbox_uninstallprogress();
int zt_gwinbox_system();
int zt_gwinbox_screenselect();
int zt_gwinbox_modify();
int zt_gwinbox_stringmodify();
int zt_gwinbox_idmodify();
int zt_gwinbox_passwordmodify();
