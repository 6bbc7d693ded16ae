// The engine shell's commands that menus below the shell offer: the options editor and the
// script plug-ins' "Load", "Close" and "Launch" of the toolkit's, the sound editor's and the
// tools' menus; the tools also draw the desktop behind what they drag and release the plug-ins
// when they exit. The shell stands above all of them and hands its commands over through
// zt_winbox_setshell in its composition call; without them there are no options to edit, no
// plug-in and no desktop: the console says so once and each command does nothing.
#pragma once

struct zt_twinboxshell
{
    void (*option)();
    void (*pluginload)();
    void (*pluginclose)();
    // Runs label (or "main") of the plug-in the user chooses with the int, float and pointer
    // inputs; 1 when it ran.
    int (*pluginlaunch)(const char* label, int* d, float* f, void** a);
    // Draws the desktop: the tree, and the menu bar and the 3D view when full is not 0.
    int (*display)(int full);
    // Deletes every plug-in, the last first.
    void (*releaseplugins)();
};

void zt_winbox_setshell(const zt_twinboxshell& shell);
const zt_twinboxshell& zt_winbox_getshell();
