// Controls of a window (the toolkit calls them ressources): labels, checkboxes, buttons, inputs,
// lines, frames, colour swatches and scrollers. A creation function appends one record to the
// window's control array, binds it to values the caller owns (and keeps alive at the same
// address for the window's life) and paints the control's static look into the client bitmap
// once; the window display repaints the changing parts and the event loop edits the bound values
// and raises a control's event flag, which the caller reads by name. Positions and sizes given to
// the creators are layout units of two pixels; records and query results are in pixels.
#pragma once
#include <cstdint>

#include "engine/gui/zt_winboxwindow.hpp"

struct zt_tbitmap;

void zt_winbox_windowcreatetextressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                         int shortcut);
// Checked when mask is not 0 and *ptrlong AND mask is not 0, or with mask 0 when *ptrlong equals
// comp; the inverted checkbox shows its mark when that is false.
void zt_winbox_windowcreatecheckboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                             uint32_t mask, int comp, int32_t* ptrlong, int shortcut);
void zt_winbox_windowcreateinvcheckboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                                uint32_t mask, int comp, int32_t* ptrlong, int shortcut);
// sizex, sizey: the picture's size in layout units, read only when a picture is given. A button
// needs a text pointer or a picture; an invisible button a non-empty text or a picture.
void zt_winbox_windowcreatebuttonressource(zt_twbwindow* window, const char* name, const char* text, zt_tbitmap* bitmap,
                                           int x, int y, int sizex, int sizey, int shortcut);
void zt_winbox_windowcreateinvisiblebuttonressource(zt_twbwindow* window, const char* name, const char* text,
                                                    zt_tbitmap* bitmap, int x, int y, int sizex, int sizey,
                                                    int shortcut);
// A field of nbchar characters (above 0) editing *ptrlong as decimal text, kept in [min, max].
void zt_winbox_windowcreateintinputressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                             int nbchar, int min, int max, int32_t* ptrlong, int shortcut);
// A field of nbchar characters (above 2) editing the text at ptrchar, which holds nbchar - 1
// bytes: at most nbchar - 2 characters are stored back.
void zt_winbox_windowcreatecharinputressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                              int nbchar, char* ptrchar, int shortcut);
void zt_winbox_windowcreatelineressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                         int length, int shortcut);
// Components 0 to 255; a click runs the colour picker on them. All four pointers are needed.
void zt_winbox_windowcreatecolorressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                          int32_t* ptralpha, int32_t* ptrred, int32_t* ptrgreen, int32_t* ptrblue,
                                          int shortcut);
void zt_winbox_windowcreateboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                        int sizex, int sizey, int shortcut);
void zt_winbox_windowcreateblackboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                             int sizex, int sizey, int shortcut);
void zt_winbox_windowcreatewhiteboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                             int sizex, int sizey, int shortcut);
void zt_winbox_windowcreategroupboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                             int sizex, int sizey, int shortcut);
// Clicks and drags move *ptrinertia within [*ptrmin, *ptrmax - 1] (comp is the page step);
// *ptrlong follows it. All four pointers are needed.
void zt_winbox_windowcreatehscrollerressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                              int32_t* ptrmin, int32_t* ptrmax, int comp, int32_t* ptrlong,
                                              int32_t* ptrinertia, int shortcut);
void zt_winbox_windowcreatevscrollerressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                              int32_t* ptrmin, int32_t* ptrmax, int comp, int32_t* ptrlong,
                                              int32_t* ptrinertia, int shortcut);
void zt_winbox_windowcreatesimplebuttonressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                                 int sizex, int sizey, int shortcut);
void zt_winbox_windowcreatecharpasswordinputressource(zt_twbwindow* window, const char* name, const char* text, int x,
                                                      int y, int nbchar, char* ptrchar, int shortcut);

// Queries of the first control with that name (case ignored); 0 for a null window or an unknown
// name. Positions in client pixels; the real positions are on the screen.
int zt_winbox_windowgetposxressource(zt_twbwindow* window, const char* name);
int zt_winbox_windowgetposyressource(zt_twbwindow* window, const char* name);
int zt_winbox_windowgetsizexressource(zt_twbwindow* window, const char* name);
int zt_winbox_windowgetsizeyressource(zt_twbwindow* window, const char* name);
int zt_winbox_windowgetrealposxressource(zt_twbwindow* window, const char* name);
int zt_winbox_windowgetrealposyressource(zt_twbwindow* window, const char* name);
// The control's event flag, which is then cleared: non-zero once per click.
int zt_winbox_windowtestressource(zt_twbwindow* window, const char* name);

int zt_gwinbox_windowcreatetextressource();
int zt_gwinbox_windowcreatecheckboxressource();
int zt_gwinbox_windowcreateinvcheckboxressource();
int zt_gwinbox_windowcreatebuttonressource();
int zt_gwinbox_windowcreateinvisiblebuttonressource();
int zt_gwinbox_windowcreateintinputressource();
int zt_gwinbox_windowcreatecharinputressource();
int zt_gwinbox_windowcreatelineressource();
int zt_gwinbox_windowcreatecolorressource();
int zt_gwinbox_windowcreateboxressource();
int zt_gwinbox_windowcreateblackboxressource();
int zt_gwinbox_windowcreatewhiteboxressource();
int zt_gwinbox_windowcreategroupboxressource();
int zt_gwinbox_windowcreatehscrollerressource();
int zt_gwinbox_windowcreatevscrollerressource();
int zt_gwinbox_windowcreatesimplebuttonressource();
int zt_gwinbox_windowcreatecharpasswordinputressource();
int zt_gwinbox_windowgetposxressource();
int zt_gwinbox_windowgetposyressource();
int zt_gwinbox_windowgetsizexressource();
int zt_gwinbox_windowgetsizeyressource();
int zt_gwinbox_windowgetrealposxressource();
int zt_gwinbox_windowgetrealposyressource();
int zt_gwinbox_windowtestressource();
