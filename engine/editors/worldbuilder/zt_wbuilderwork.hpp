// Helpers shared by the world builder's command files: the edition-mode guard, the pick lists,
// the lights' wrappers, the 3D frame around a view and the fly-and-drag loop of the dialogs.
#pragma once
#include <cstdint>

#include "engine/core/zt_str.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/gui/zt_winboxselect.hpp"

struct zt_tbase;

namespace zt_wbuilderwork {

// True in edition mode; otherwise the user is told so.
bool editing();

// The list of the n names, sorted by text: the chosen index in array order, -1 on cancel.
template <typename Name>
int choose(const char* title, int n, Name name)
{
    for (int i = 0; i < n; i++)
        zt_winbox_addselect(0, name(i), 0);
    int id = 0;
    char text[ZT_STR_SIZE] = "";
    return zt_winbox_select(title, &id, text, -1, -1, 1);
}
int choosemodel(const char* title);
int chooselight(const char* title);

// Lets every light's wrapper go before the light array changes under it.
void releasewrappers();

// Draws the level once with the world builder's content lent to the base, then takes it back.
void updateview(zt_tbase* base);
// The 3D pipeline and the sound for a modal view, and their end.
void openview();
void closeview();
// The world builder's content lent to the installed base, shown from the editor camera; and
// its end (the camera comes back from the base).
void lendcontent(zt_tbase* base);
void takecontent(zt_tbase* base);

// Flies the editor camera through the view until Escape; with both buttons down the pointer's x
// movement drags one axis of the mask (bits 0, 1, 2: x, y, z), given to edit with the axis.
using tedit = void (*)(void* target, int axis, int delta);
void fly(zt_tbase* base, int32_t mask, tedit edit, void* target);

// The property dialogs of an instance and of the light at an index; the base gets the editor
// camera when they close.
void instancedialog(zt_tbase* base, zt_twbuilderinstance* instance);
void lightdialog(zt_tbase* base, int32_t index);

} // namespace zt_wbuilderwork
