// Menus: titles, each with its entries, built by text. A menu code is title index x 256 +
// entry number (from 1); title index x 256 alone names a title; -1 means nothing.
#pragma once
#include <cstdint>

constexpr int ZT_WINBOX_MENUTITLEMAX = 14;

struct zt_twinboxmenutitle
{
    char name[512]; // cut to 14 characters
    int32_t nbentry;
    char** entry; // texts allocated to their length + 1
};

struct zt_twinboxmenu
{
    int32_t nbtitle;
    zt_twinboxmenutitle* title;
};

zt_twinboxmenu* zt_winbox_createmenu();
void zt_winbox_freemenu(zt_twinboxmenu* menu);
// Frees the menus still made, newest first: the toolkit's uninstall does, after killing the
// windows (which free their own menus), so that a run stopped while an editor waited for input
// that cannot come leaves none of the editor's menus behind.
void zt_winbox_freeallmenu();
// Forgets the menus made without touching them: the toolkit's install starts with none (the
// memory of those of an earlier install may be gone).
void zt_winbox_forgetallmenu();
// Adds an entry under a title (made when missing); an entry already there is ignored, the
// separator "--------------" excepted.
void zt_winbox_addmenu(zt_twinboxmenu* menu, const char* title, const char* entry);
// The code of the entry under the title, or of the title for an empty entry; -1 when absent.
int zt_winbox_getmenu(zt_twinboxmenu* menu, const char* title, const char* entry);

// The bar across the top of the screen, paged menunbperpage titles at a time.
void zt_winbox_drawmenu(zt_twinboxmenu* menu);
void zt_winbox_drawsubmenu(const zt_twinboxmenutitle* title, int x, int y);
// Shows the drop-down until a button is pressed: the entry number clicked (from 1), else 0.
int zt_winbox_rollsubmenu(const zt_twinboxmenutitle* title, int x, int y);
int zt_winbox_rollmenu(zt_twinboxmenu* menu, int code, int x, int y);
int zt_winbox_rollchildmenu(zt_twinboxmenu* menu, int code, zt_twinboxmenu* childmenu, int childcode);
// One frame of the bar: the code chosen, else -1.
int zt_winbox_menudynamic(zt_twinboxmenu* menu);
int zt_winbox_menu(zt_twinboxmenu* menu);
// Width of a title slot's text room, 7 cells of font 2 (0 without that font).
int zt_winbox_menutitlewidth();

void* zt_gwinbox_createmenu();
int zt_gwinbox_freemenu();
int zt_gwinbox_addmenu();
int zt_gwinbox_getmenu();
int zt_gwinbox_drawmenu();
int zt_gwinbox_rollchildmenu();
int zt_gwinbox_rollmenu();
int zt_gwinbox_menu();
int zt_gwinbox_menudynamic();
