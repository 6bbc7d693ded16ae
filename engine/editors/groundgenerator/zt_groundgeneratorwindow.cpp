// The "World builder" window: chooses the four pictures (from files or drawn in the paint tool),
// the options, generates the level editor's scene and loads and saves the state.
#include "engine/core/zt_str.hpp"
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {

constexpr const char kTitle[] = "World builder";
constexpr const char kPictureFilter[] = "pkd,pkr,tga,iff,bmp,gif,pcx,*";
constexpr int kPreview = 64;

// One of the four pictures: its button, its preview box, its selector title and its setter.
struct slot
{
    const char* button;
    const char* box;
    const char* title;
    zt_tbitmap* zt_tgroundgenerator::*picture;
    void (*set)(zt_tbitmap*);
};
constexpr slot kSlots[] = {
    {"Height bitmap", "Heightbox", "Select height bitmap", &zt_tgroundgenerator::height,
     zt_groundgenerator_setbitmapheight},
    {"Ground bitmap", "Groundbox", "Select ground bitmap", &zt_tgroundgenerator::ground,
     zt_groundgenerator_setbitmapground},
    {"Height ceiling", "Heightceilingbox", "Select height ceiling bitmap", &zt_tgroundgenerator::heightceiling,
     zt_groundgenerator_setbitmapheightceiling},
    {"Ground ceiling", "Groundceilingbox", "Select ground ceiling bitmap", &zt_tgroundgenerator::groundceiling,
     zt_groundgenerator_setbitmapgroundceiling},
};

// Stores the picture in the slot through its setter; a picture the setter refuses is freed, so
// that nothing is lost.
void store(const slot& s, zt_tbitmap* bitmap)
{
    ptr_tgroundgenerator->*s.picture = nullptr;
    s.set(bitmap);
    if (ptr_tgroundgenerator->*s.picture != bitmap)
        zt_bitmap_free(bitmap);
}

// The slot's picture from a file: a name of no file (or a cancelled selector) clears the slot, a
// file that does not load leaves it.
void choose(const slot& s)
{
    char name[ZT_STR_SIZE] = "";
    zt_winbox_fileselect(s.title, kPictureFilter, name, -1, -1);
    zt_tbitmap* bitmap = nullptr;
    if (name[0] != 0 && zt_file_getsize(name) > 0) {
        bitmap = zt_bitmap_loadall(name);
        if (bitmap == nullptr)
            return;
    }
    zt_bitmap_free(ptr_tgroundgenerator->*s.picture);
    store(s, bitmap);
}

// The paint tool on the slot's picture; it may free the picture and answer another.
void paint(const slot& s) { store(s, zt_skeno_main(ptr_tgroundgenerator->*s.picture)); }

void generate()
{
    if (ptr_tgroundgenerator->height == nullptr)
        return;
    zt_scn3d_free(zt_baseed_getptrscn3d());
    zt_baseed_setptrscn3d(zt_groundgenerator_generatescn3d());
}

void loadfile()
{
    char name[ZT_STR_SIZE] = "";
    if (zt_winbox_fileselect("Load ground generator", "gnd", name, -1, -1) != 0 && zt_file_getsize(name) > 0)
        zt_groundgenerator_load(name);
}

void savefile()
{
    char name[ZT_STR_SIZE] = "";
    if (zt_winbox_fileselect("Save ground generator", "gnd", name, -1, -1) != 0 && name[0] != 0)
        zt_groundgenerator_save(name);
}

zt_twbwindow* create()
{
    zt_tbitmap* bitmap = zt_winbox_windowcreatebitmap(kTitle, 156, 104, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate(kTitle, bitmap, nullptr, zt_wbwindow_flagnone, -1, -1);
    if (w == nullptr)
        return nullptr;
    auto* flags = reinterpret_cast<int32_t*>(&ptr_tgroundgenerator->flags);
    zt_winbox_windowcreatebuttonressource(w, "Height bitmap", "Height bitmap ", nullptr, 4, 42, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Ground bitmap", "Ground bitmap ", nullptr, 4, 55, 0, 0, 0);
    zt_winbox_windowcreateblackboxressource(w, "Heightbox", "", 4, 5, 32, 32, 0);
    zt_winbox_windowcreateblackboxressource(w, "Groundbox", "", 41, 5, 32, 32, 0);
    zt_winbox_windowcreategroupboxressource(w, "Name", "", 1, 2, 151, 64, 0);
    zt_winbox_windowcreatebuttonressource(w, "Generate", "Generate", nullptr, 1, 91, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Load", "Load", nullptr, 110, 91, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Save", "Save", nullptr, 134, 91, 0, 0, 0);
    zt_winbox_windowcreatelineressource(w, "Line2", "", 1, 86, 155, 0);
    zt_winbox_windowcreatelineressource(w, "Line1", "", 1, 71, 155, 0);
    zt_winbox_windowcreateblackboxressource(w, "Heightceilingbox", "", 79, 5, 32, 32, 0);
    zt_winbox_windowcreateblackboxressource(w, "Groundceilingbox", "", 117, 5, 32, 32, 0);
    zt_winbox_windowcreatebuttonressource(w, "Height ceiling", "Height ceiling", nullptr, 91, 42, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Ground ceiling", "Ground ceiling", nullptr, 91, 55, 0, 0, 0);
    zt_winbox_windowcreatecheckboxressource(w, "Lightning", "Lightning", 112, 74, ZT_GROUNDGENERATOR_LIGHTNING, 0,
                                            flags, 0);
    zt_winbox_windowcreatecheckboxressource(w, "World", "World", 2, 75, ZT_GROUNDGENERATOR_WORLD, 0, flags, 0);
    return w;
}

void events(zt_twbwindow* w)
{
    for (const slot& s : kSlots)
        if (zt_winbox_windowtestressource(w, s.button) != 0)
            choose(s);
    for (const slot& s : kSlots)
        if (zt_winbox_windowtestressource(w, s.box) != 0)
            paint(s);
    if (zt_winbox_windowtestressource(w, "Generate") != 0)
        generate();
    if (zt_winbox_windowtestressource(w, "Load") != 0)
        loadfile();
    if (zt_winbox_windowtestressource(w, "Save") != 0)
        savefile();
}

// Each present picture at 64 x 64 in 16 bits inside its box.
void previews(zt_twbwindow* w)
{
    for (const slot& s : kSlots) {
        const zt_tbitmap* picture = ptr_tgroundgenerator->*s.picture;
        if (picture == nullptr)
            continue;
        zt_tbitmap* copy = zt_bitmap_copy(picture);
        zt_bitmap_convert16(copy);
        zt_bitmap_changesize(copy, kPreview, kPreview);
        zt_winbox_windowdrawbitmap(w, zt_winbox_windowgetposxressource(w, s.box) + 2,
                                   zt_winbox_windowgetposyressource(w, s.box) + 2, copy, 0, 255, 255, 255, 255);
        zt_bitmap_free(copy);
    }
}

// The window and the four pictures, which do not outlive it, go however the window ends: a run
// stopped while the window waited for input that cannot come leaves through here too.
struct windowrun
{
    zt_twbwindow* window;
    ~windowrun()
    {
        zt_winbox_windowkill(window);
        zt_groundgenerator_free();
    }
};

} // namespace

void zt_groundgenerator_launch()
{
    const windowrun run{create()};
    if (run.window == nullptr)
        return;
    for (int code = 0; code != -1;) {
        zt_keyboard_inkey();
        events(run.window);
        zt_winbox_windowdisplay(run.window);
        previews(run.window);
        int x = 0, y = 0;
        code = zt_winbox_windowtest(run.window, &x, &y);
    }
}
