// The paint tool's picture files (load, save, save as, with the plug-ins' extensions), the
// canvas operations (new picture, set size, change size) and the two scrolls (shift view,
// shift picture).
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_bitmapcrunch.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"

#include <cstdint>

namespace {
constexpr char kLoadHook[] = "zt_bitmap_extensionload";
constexpr char kSaveHook[] = "zt_bitmap_extensionsave";

// Appends "," and the extensions of every callback of the hook, asked as the picture module
// asks them: a load hook with (null, buffer), a save hook with (null, null, buffer).
void appendextensions(char* list, const char* hook, int slot)
{
    for (zt_tplugincallback* h = zt_plugin_extensionnext(nullptr, hook); h != nullptr;
         h = zt_plugin_extensionnext(h, hook)) {
        char handled[ZT_STR_SIZE] = "";
        for (int i = 0; i < slot; i++)
            zt_plugin_callbacksetvoidparameter(i, nullptr);
        zt_plugin_callbacksetvoidparameter(slot, handled);
        if (slot == 1)
            zt_plugin_callbackrunvoidfunction(h);
        else
            zt_plugin_callbackrunintfunction(h);
        handled[ZT_STR_MAXLENGTH] = 0;
        if (zt_str_getsize(list) + 1 + zt_str_getsize(handled) > ZT_STR_MAXLENGTH)
            return;
        zt_str_append(list, ",");
        zt_str_append(list, handled);
    }
}

bool ispkd(const char* name)
{
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, name);
    return zt_str_cmpcase(extension, "pkd") == 0;
}

// The level from the list, or the engine's pack level when none was chosen.
int chooselevel()
{
    char line[ZT_STR_SIZE];
    for (int level = 0; level <= 10; level++) {
        zt_str_copy(line, "Crunch level ");
        zt_str_appenddec(line, level);
        if (level == 5)
            zt_str_append(line, " (default)");
        zt_winbox_addselect(level, line, 0);
    }
    int id = 0;
    char text[ZT_STR_SIZE] = "";
    const int chosen = zt_winbox_listselect(&id, text, -1, -1, 0);
    return chosen >= 0 && chosen <= 10 ? chosen : zt_sys_getpack();
}

// A .pkd is written from a copy packed at the chosen level, so the edited picture stays raw;
// other kinds by extension. The writer's answer.
int write(zt_tbitmap* bitmap, const char* name)
{
    if (!ispkd(name))
        return zt_bitmap_saveall(bitmap, name);
    zt_tbitmap* copy = zt_bitmap_copy(bitmap);
    zt_bitmap_crunch(copy, chooselevel());
    const int answer = zt_bitmap_saveall(copy, name);
    zt_bitmap_free(copy);
    return answer;
}

// The three number dialogs of the canvas operations; Cancel keeps the start value.
void asksize(int32_t* sizex, int32_t* sizey, int32_t* bits)
{
    zt_winbox_modify("Bitmap size x", sizex, 1, 8192, -1, -1);
    zt_winbox_modify("Bitmap size y", sizey, 1, 8192, -1, -1);
    zt_winbox_modify("Bitmap bit per pixel", bits, 8, 32, -1, -1);
}

bool validdepth(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Set size (keep, clear the new area) or change size (rescale), then the depth.
void resize(void (*sizer)(zt_tbitmap*, int, int))
{
    zt_tskeno* s = ptr_tskeno;
    if (s->bitmap == nullptr)
        return;
    zt_skeno_recordundo();
    int32_t sizex = zt_bitmap_getsizex(s->bitmap), sizey = zt_bitmap_getsizey(s->bitmap);
    int32_t bits = zt_bitmap_getbitpixel(s->bitmap);
    asksize(&sizex, &sizey, &bits);
    sizer(s->bitmap, sizex, sizey);
    if (validdepth(bits))
        zt_bitmap_convert(s->bitmap, bits);
}

// A frame of the scrolls: the view and the pointer.
void frame()
{
    zt_skeno_display();
    zt_mouse_displaydynamic();
}

// One cyclic shift of the picture by dx columns (rows when vertical) through the work copy.
void shift(zt_tbitmap* work, int d, bool vertical)
{
    zt_tbitmap* p = ptr_tskeno->bitmap;
    const int w = zt_bitmap_getsizex(p), h = zt_bitmap_getsizey(p);
    const int n = vertical ? h : w;
    const int keep = d < 0 ? n + d : n - d, wrap = d < 0 ? -d : d;
    const int from1 = d < 0 ? -d : 0, to1 = d < 0 ? 0 : d;
    const int from2 = d < 0 ? 0 : n - d, to2 = d < 0 ? n + d : 0;
    if (vertical) {
        zt_bitmap_drawbitmapblock(work, 0, to1, 0, from1, w, keep, p, 0, 255, 255, 255, 255);
        zt_bitmap_drawbitmapblock(work, 0, to2, 0, from2, w, wrap, p, 0, 255, 255, 255, 255);
    } else {
        zt_bitmap_drawbitmapblock(work, to1, 0, from1, 0, keep, h, p, 0, 255, 255, 255, 255);
        zt_bitmap_drawbitmapblock(work, to2, 0, from2, 0, wrap, h, p, 0, 255, 255, 255, 255);
    }
    zt_bitmap_drawbitmap(p, 0, 0, work, 0, 255, 255, 255, 255);
}

// A movement of a whole side or more would copy blocks of negative size.
int limit(int d, int n)
{
    if (d <= -n)
        return 1 - n;
    return d >= n ? n - 1 : d;
}
} // namespace

zt_tbitmap* zt_skeno_load()
{
    char list[ZT_STR_SIZE] = "pkd,pkr,tga,bmp,dds,gif,iff,lbm,pcx,txc";
    appendextensions(list, kLoadHook, 1);
    char name[ZT_STR_SIZE] = "";
    zt_winbox_fileselect("Load picture", list, name, -1, -1);
    if (name[0] == 0)
        return nullptr;
    zt_str_copy(ptr_tskeno->filename, name);
    return zt_bitmap_loadall(name);
}

int zt_skeno_save(zt_tbitmap* bitmap)
{
    if (bitmap == nullptr)
        return -1;
    const char* name = ptr_tskeno->filename;
    if (name[0] == 0 || zt_file_getsize(name) == 0)
        return zt_skeno_saveas(bitmap);
    if (zt_file_backupbeforesave(name) != 0)
        return -1;
    return write(bitmap, name);
}

int zt_skeno_saveas(zt_tbitmap* bitmap)
{
    if (bitmap == nullptr)
        return -1;
    char list[ZT_STR_SIZE] = "pkd,pkr,txc,tga,gif";
    appendextensions(list, kSaveHook, 2);
    char name[ZT_STR_SIZE] = "";
    zt_winbox_fileselect("Save picture", list, name, -1, -1);
    if (name[0] == 0)
        return -1;
    zt_str_copy(ptr_tskeno->filename, name);
    return write(bitmap, name);
}

void zt_skeno_newpicture()
{
    zt_tskeno* s = ptr_tskeno;
    zt_skeno_recordundo();
    zt_str_clear(s->filename);
    zt_bitmap_free(s->bitmap);
    s->bitmap = zt_bitmap_create("Skeno", zt_screen_getsizex(), zt_screen_getsizey(), 24);
    int32_t sizex = zt_bitmap_getsizex(s->bitmap), sizey = zt_bitmap_getsizey(s->bitmap), bits = 24;
    asksize(&sizex, &sizey, &bits);
    zt_bitmap_setsize(s->bitmap, sizex, sizey);
    if (validdepth(bits))
        zt_bitmap_convert(s->bitmap, bits);
}

void zt_skeno_setsize() { resize(zt_bitmap_setsize); }

void zt_skeno_changesize() { resize(zt_bitmap_changesize); }

void zt_skeno_shiftview()
{
    zt_skeno_waitbuttonup();
    for (;;) {
        frame();
        if (zt_mouse_getrightbutton() == 1)
            return;
        if (zt_mouse_getleftbutton() != 0) {
            ptr_tskeno->viewx -= zt_mouse_getdeltax();
            ptr_tskeno->viewy -= zt_mouse_getdeltay();
        }
    }
}

void zt_skeno_shiftpicture()
{
    if (ptr_tskeno->bitmap == nullptr)
        return;
    zt_skeno_recordundo();
    zt_skeno_waitbuttonup();
    zt_tbitmap* p = ptr_tskeno->bitmap;
    zt_tbitmap* work = zt_bitmap_copy(p);
    for (;;) {
        frame();
        if (zt_mouse_getrightbutton() == 1)
            break;
        if (zt_mouse_getleftbutton() == 0)
            continue;
        zt_mouse_setdeltax(limit(zt_mouse_getdeltax(), zt_bitmap_getsizex(p)));
        zt_mouse_setdeltay(limit(zt_mouse_getdeltay(), zt_bitmap_getsizey(p)));
        if (zt_mouse_getdeltax() != 0)
            shift(work, zt_mouse_getdeltax(), false);
        if (zt_mouse_getdeltay() != 0)
            shift(work, zt_mouse_getdeltay(), true);
    }
    zt_bitmap_free(work);
}
