// The window designer: the user places resources on a live preview of the designed window with
// the mouse (each resource has an 8 x 8 handle at its control's screen position), sets their
// properties in dialogs, tries the window out and saves it as a resource file. The preview is
// built again from the description on every pass and every step of a drag, its controls bound
// to preview values that each rebuild resets. The editor runs its own modal loop on the toolkit
// and returns when the user quits; the description is not saved on the way out.
#pragma once
#include <cstdint>

struct zt_twbeditorressource;
struct zt_twbwindow;

void zt_winbox_windoweditor();

// Kills *preview, clears the screen, builds the preview window (centred; an empty menu bar when
// menuname is not empty) with one control per resource bound to the preview values, which it
// resets first, draws it and draws the handles. Nothing is shown: the caller presents the frame.
void zt_winbox_windoweditordisplay(int nbressource, zt_twbeditorressource* ressource, zt_twbwindow** preview,
                                   const char* windowname, int sizex, int sizey, const char* menuname, int flag,
                                   char* text, int32_t* value, int32_t* alpha, int32_t* red, int32_t* green,
                                   int32_t* blue, int32_t* min, int32_t* max, int32_t* scroll, int32_t* inertia);

int zt_gwinbox_windoweditor();
