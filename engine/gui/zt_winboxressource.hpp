// Controls of the toolkit's windows ("ressources"): each creation appends one record to the
// window's control array, binds it to values the caller owns and paints its static look into the
// client picture once; the display repaints what changes and the event loop edits the bound
// values. Positions and sizes given to the creations are layout units of two pixels; the records
// and the queries are in pixels. Queries find the first control of that name, case ignored.
#pragma once
#include <cstdint>

struct zt_tbitmap;
struct zt_twbwindow;

// A push button on the button skin, with a caption in font 1 or a picture of sizex x sizey units;
// created when the text pointer is given or a picture is.
void zt_winbox_windowcreatebuttonressource(zt_twbwindow* window, const char* name, const char* text, zt_tbitmap* bitmap,
                                           int x, int y, int sizex, int sizey, int shortcut);
// A separator line of 2 length pixels; created for a length above 0.
void zt_winbox_windowcreatelineressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                         int length, int shortcut);
// A sunken white field of 2 sizex + 4 by 2 sizey + 4 pixels.
void zt_winbox_windowcreatewhiteboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                             int sizex, int sizey, int shortcut);
// Scrollers over [*ptrmin, *ptrmax - 1]: clicks and drags move *ptrinertia (by 1 on the arrows,
// by comp on the pages) and *ptrlong follows it. A null bound pointer creates nothing, since the
// display reads all four.
void zt_winbox_windowcreatehscrollerressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                              int32_t* ptrmin, int32_t* ptrmax, int comp, int32_t* ptrlong,
                                              int32_t* ptrinertia, int shortcut);
void zt_winbox_windowcreatevscrollerressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                              int32_t* ptrmin, int32_t* ptrmax, int comp, int32_t* ptrlong,
                                              int32_t* ptrinertia, int shortcut);

// Position in the client and on the screen, size; 0 for a null window or an unknown name.
int zt_winbox_windowgetposxressource(zt_twbwindow* window, const char* name);
int zt_winbox_windowgetposyressource(zt_twbwindow* window, const char* name);
int zt_winbox_windowgetsizexressource(zt_twbwindow* window, const char* name);
int zt_winbox_windowgetsizeyressource(zt_twbwindow* window, const char* name);
int zt_winbox_windowgetrealposxressource(zt_twbwindow* window, const char* name);
int zt_winbox_windowgetrealposyressource(zt_twbwindow* window, const char* name);
// The control's event flag, then cleared: 1 once per click.
int zt_winbox_windowtestressource(zt_twbwindow* window, const char* name);
