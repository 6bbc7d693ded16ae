// The texture editor: the pictures of a base's world eight at a time with their figures, each
// opened in the material dialog on a click; all of them imported from or exported to picture
// files of one format, memory statistics on the console. And one world picture edited in the
// paint tool.
#include <cstdint>
#include <string>

#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedassetwork.hpp"
#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxshell.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_bitmapcrunch.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/image/zt_bitmapreduce.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/world/zt_world3d.hpp"

using namespace zt_baseedbind;

namespace {

constexpr const char kTitle[] = "Texture editor";
// One screen of the window: four columns by two rows, and also the number of consecutive materials
// that drawing and clicking walk through from the scroller's first.
constexpr int32_t kBoxes = 8;
constexpr int kPreview = 128; // pixels: a box of 64 units
// Characters kept of each text line under a box; "256*128*32*0*argb" fills the 17 exactly, while
// "1024*1024*32*0*argb" is cut to "1024*1024*32*0*ar".
constexpr int kTextLength = 17;
// What the memory figures add per picture: the record with its palette in system memory, the
// palettes of 4- and 8-bit textures in video memory.
constexpr int64_t kSystemExtra = 1536;
constexpr int64_t kPalette4Extra = 1024;
constexpr int64_t kPalette8Extra = 64;

// These names are the keys by which the window finds a box again for its position and its clicks,
// so creation, drawing and click tests must all index this same table.
constexpr const char* kBoxNames[kBoxes] = {"Text0", "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"};
// Units, not pixels. Columns are 69 apart for boxes 64 wide; rows are 87 apart, which at two
// pixels a unit leaves 174 pixels for the 128-pixel preview and the text lines that start 136, 148
// and 160 pixels down.
constexpr int kBoxX[4] = {2, 71, 140, 209};
constexpr int kBoxY[2] = {10, 97};

// A selector line with the extension it stands for; the extension is appended to a bare name as it
// is, so it must carry its own dot.
struct format
{
    const char* line;
    const char* extension;
};
// The order counts: the line chosen in the selector is used directly as the index here.
constexpr format kFormats[] = {
    {"Pkd - Engine picture file format", ".pkd"},
    {"Pkr - Engine old picture file format", ".pkr"},
    {"Tga - Targa file format", ".tga"},
    {"Gif - Compuserve file format", ".gif"},
};
constexpr int32_t kNbFormats = sizeof(kFormats) / sizeof(kFormats[0]);

// The picture still belongs to the material, so callers must not free it. A material may have
// none, hence the null test at each use.
zt_tbitmap* worldpicture(zt_tworld3d* world, int32_t index)
{
    return zt_material3d_getbitmap(zt_world3d_getindexedmaterial3d(world, index));
}

// The picture format, then the directory, which the selector leaves current; the extension, or
// null when either was cancelled.
const char* choosefolder(const char* title)
{
    for (const format& f : kFormats)
        zt_winbox_addselect(0, f.line, 0);
    const int32_t chosen = zt_baseedasset_select(title, kNbFormats);
    if (chosen < 0)
        return nullptr;
    // The selected name itself is not used. Picture files are later opened and saved by bare name,
    // so they resolve against the directory the selector left current.
    char name[ZT_STR_SIZE] = "";
    if (zt_winbox_fileselect("Select directory", "*", name, -1, -1) == 0)
        return nullptr;
    // Points into the static format table, so it stays valid after the return and is not freed.
    return kFormats[chosen].extension;
}

// The file of a material's picture: the file-name part of its name and the extension.
std::string picturefile(zt_tmaterial3d* material, const char* extension)
{
    char name[ZT_STR_SIZE] = "";
    if (zt_tbitmap* picture = zt_material3d_getbitmap(material))
        zt_str_getfilename(name, picture->name);
    return std::string(name) + extension;
}

// The picture file of the material, or null with the warning.
zt_tbitmap* loadpicture(zt_tmaterial3d* material, const char* extension)
{
    // The name comes from the picture the material holds now, so this has to run before that
    // picture is replaced or freed.
    const std::string file = picturefile(material, extension);
    zt_tbitmap* loaded = zt_bitmap_loadall(file.c_str());
    if (loaded == nullptr)
        zt_baseedasset_printerror(("Warning, texture not found: " + file).c_str());
    else
        zt_winbox_printconsol(file.c_str());
    // The caller owns the loaded picture and has to free it or hand it to a material.
    return loaded;
}

// World materials keep their picture record and take the loaded pixels.
void importworld(zt_tmaterial3d* material, const char* extension)
{
    zt_tbitmap* loaded = loadpicture(material, extension);
    if (loaded == nullptr)
        return;
    // Merging into the existing record keeps the material's picture pointer unchanged; the loaded
    // record is then surplus and is freed. A material without a picture takes over the loaded
    // record itself, which therefore must not be freed here.
    if (zt_tbitmap* picture = zt_material3d_getbitmap(material)) {
        zt_bitmap_merge(picture, loaded);
        zt_bitmap_free(loaded);
    } else {
        zt_material3d_setbitmap(material, loaded);
    }
    // Runs after either branch, so the material is checked against its new pixels; a failed load
    // returns earlier and leaves the material as it was.
    zt_material3d_check(material);
}

// Base materials take the loaded picture in place of theirs.
void importbase(zt_tmaterial3d* material, const char* extension)
{
    zt_tbitmap* loaded = loadpicture(material, extension);
    if (loaded == nullptr)
        return;
    // The old picture is freed only once the new one has loaded, so a missing file leaves the
    // material with the picture it had. Here the record itself changes, and a pointer to the old
    // one is no longer valid.
    zt_bitmap_free(zt_material3d_getbitmap(material));
    zt_material3d_setbitmap(material, loaded);
}

// One progress stage over count materials.
template <typename Material>
void stage(zt_twbwindow* progress, const char* text, int32_t count, Material material,
           void (*import)(zt_tmaterial3d*, const char*), const char* extension)
{
    // Progress runs from 0 to 256: with three materials the bar shows 0, 85 and 170 before each
    // import and 256 at the end. The 64-bit product avoids overflow at large indices, and a count
    // of zero skips the loop and with it the division.
    for (int32_t i = 0; i < count; i++) {
        zt_winbox_progress(progress, text, 0, static_cast<int>(int64_t{i} * 256 / count));
        import(material(i), extension);
    }
    zt_winbox_progress(progress, text, 0, 256);
}

// Format and directory are asked once and serve both stages, the world's materials first and then
// the base's own. Cancelling either question returns before the progress window exists, so nothing
// needs undoing.
void importall(zt_tbase* base)
{
    const char* extension = choosefolder("Select picture format to import");
    if (extension == nullptr)
        return;
    zt_tworld3d* world = zt_base_getworld3d(base);
    zt_winbox_printconsol("Importing textures...");
    zt_twbwindow* progress = zt_winbox_installprogress(-1, -1);
    // World and base materials differ in how they are fetched and in how they take the loaded
    // picture, so each stage gets its own accessor and import function.
    stage(
        progress, "Importing world3d textures...", zt_world3d_getnbmaterial3d(world),
        [world](int32_t i) { return zt_world3d_getindexedmaterial3d(world, i); }, importworld, extension);
    stage(
        progress, "Importing base textures...", zt_base_getnbbitmap(base),
        [base](int32_t i) { return zt_base_getindexedbitmapmaterial3d(base, i); }, importbase, extension);
    zt_winbox_uninstallprogress(progress);
}

// Saves the world's pictures only; the base's own materials, which the import does cover, are not
// written. Materials without a picture are skipped, since there is nothing to save.
void exportall(zt_tbase* base)
{
    const char* extension = choosefolder("Select picture format to export");
    if (extension == nullptr)
        return;
    zt_tworld3d* world = zt_base_getworld3d(base);
    for (int32_t i = 0; i < zt_world3d_getnbmaterial3d(world); i++) {
        zt_tmaterial3d* material = zt_world3d_getindexedmaterial3d(world, i);
        if (zt_tbitmap* picture = zt_material3d_getbitmap(material))
            zt_bitmap_saveall(picture, picturefile(material, extension).c_str());
    }
}

void printfigure(const char* text, int64_t value) { zt_winbox_printconsol((text + std::to_string(value)).c_str()); }

// Memory figures of the world's pictures; materials without a picture are not counted.
void statistic(zt_tbase* base)
{
    zt_tworld3d* world = zt_base_getworld3d(base);
    int64_t count = 0, system = 0, bits4 = 0, bits8 = 0, bits16 = 0, s3tc = 0, bits32 = 0;
    for (int32_t i = 0; i < zt_world3d_getnbmaterial3d(world); i++) {
        zt_tbitmap* picture = worldpicture(world, i);
        if (picture == nullptr)
            continue;
        // Widened before multiplying, so that the sizes of large pictures and their sums stay in
        // 64 bits.
        const int64_t pixels = int64_t{picture->sizex} * picture->sizey;
        count++;
        // Uses the size the picture record gives for its data, whereas the video memory figures
        // are worked out from the pixel count whatever format the picture has now.
        system += picture->size + kSystemExtra;
        bits4 += pixels / 2 + kPalette4Extra;
        bits8 += pixels + kPalette8Extra;
        bits16 += pixels * 2;
        // S3TC takes 8 bits a pixel with full alpha and 4 without: a 256 x 256 picture counts
        // 65536 bytes with alpha, 32768 without.
        s3tc += zt_bitmap_isalphapresent(picture) != 0 ? pixels : pixels / 2;
        bits32 += pixels * 4;
    }
    printfigure("Number of textures: ", count);
    printfigure("Texture size in system memory: ", system);
    printfigure("Texture size 4 bits in video memory: ", bits4);
    printfigure("Texture size 8 bits in video memory: ", bits8);
    printfigure("Texture size 16 bits in video memory: ", bits16);
    printfigure("Texture size s3tc in video memory: ", s3tc);
    printfigure("Texture size 32 bits in video memory: ", bits32);
    // The console is opened last, when all the figures have been printed to it.
    zt_winbox_consol(-1, -1);
}

// The titles and entries are matched again by text in runmenu, so a changed string has to change
// in both places. The dashed separator has no branch there, and picking it does nothing.
zt_twinboxmenu* createmenu()
{
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    for (const char* entry : {"Import all", "Export all", "Statistic", "--------------", "Exit"})
        zt_winbox_addmenu(menu, "File", entry);
    for (const char* entry : {"Load", "Close", "Launch"})
        zt_winbox_addmenu(menu, "Plugin", entry);
    return menu;
}

// The window's scroller: first is the first texture shown, in 0 .. count - 1.
struct scroller
{
    int32_t min = 0;
    int32_t count = 0;
    int32_t length = 0;
    int32_t first = 0;
};

// The window is given the addresses of the scroller's fields and moves first through them, so the
// scroller must stay in place until the window is killed. Returns null when the window can't be
// created.
zt_twbwindow* createwindow(zt_twinboxmenu* menu, scroller& scroll)
{
    zt_tbitmap* bitmap = zt_winbox_windowcreatebitmap(kTitle, 289, 174, menu, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate(kTitle, bitmap, menu, 0, -1, -1);
    // Without a window nothing else holds the bitmap, so it is freed here; the menu is left to the
    // caller.
    if (w == nullptr) {
        zt_bitmap_free(bitmap);
        return nullptr;
    }
    // Boxes fill row by row: box 5 has column 5 % 4 = 1 and row 5 / 4 = 1, so it stands at (71,
    // 97).
    for (int32_t k = 0; k < kBoxes; k++)
        zt_winbox_windowcreateboxressource(w, kBoxNames[k], "", kBoxX[k % 4], kBoxY[k / 4], 64, 64, 0);
    zt_winbox_windowcreatevscrollerressource(w, "Name", "", 278, 10, &scroll.min, &scroll.count, 4, &scroll.length,
                                             &scroll.first, 0);
    return w;
}

// Line 2 of a box: width*height*bits*crunch*argb (or *rgb).
std::string pictureformat(zt_tbitmap* picture)
{
    return std::to_string(picture->sizex) + "*" + std::to_string(picture->sizey) + "*" +
           std::to_string(picture->bitpixel) + "*" + std::to_string(picture->crunch) +
           (zt_bitmap_isalphapresent(picture) != 0 ? "*argb" : "*rgb");
}

void printline(zt_twbwindow* w, const std::string& text, int x, int y)
{
    char line[ZT_STR_SIZE];
    zt_str_middle(line, text.c_str(), 0, kTextLength);
    zt_winbox_windowprint(w, line, x, y, 2, zt_winbox_getcolor4());
}

// The picture at 128 x 128 in 16 bits inside box k, with its name and figures below.
void drawbox(zt_twbwindow* w, int32_t k, zt_tbitmap* picture)
{
    const int x = zt_winbox_windowgetposxressource(w, kBoxNames[k]);
    const int y = zt_winbox_windowgetposyressource(w, kBoxNames[k]);
    // The conversions below change pixels and size, so they work on a copy and the world's picture
    // stays untouched; the copy is freed at the end.
    zt_tbitmap* copy = zt_bitmap_copy(picture);
    zt_bitmap_crunch(copy, 0);
    zt_bitmap_convert16(copy);
    zt_bitmap_changesize(copy, kPreview, kPreview);
    zt_winbox_windowdrawbitmap(w, x + 2, y + 2, copy, 0, 255, 255, 255, 255);
    printline(w, picture->name, x, y + 136);
    printline(w, pictureformat(picture), x, y + 148);
    // The colour count is that of the preview, after its reduction to 16 bits and 128 x 128, while
    // the size is that of the picture itself plus the fixed extra per picture.
    printline(w, std::to_string(zt_bitmap_getnbcolor(copy)) + "*" + std::to_string(picture->size + kSystemExtra), x,
              y + 160);
    zt_bitmap_free(copy);
}

void drawboxes(zt_twbwindow* w, zt_tworld3d* world, int32_t first)
{
    for (int32_t k = 0; k < kBoxes; k++)
        if (zt_tbitmap* picture = worldpicture(world, first + k))
            drawbox(w, k, picture);
}

void clickboxes(zt_twbwindow* w, zt_tworld3d* world, int32_t first)
{
    // Near the end of the list some boxes have no material behind them: with 12 materials and
    // first at 10, only boxes 0 and 1 react to a click.
    for (int32_t k = 0; k < kBoxes; k++)
        if (zt_winbox_windowtestressource(w, kBoxNames[k]) != 0 && first + k < zt_world3d_getnbmaterial3d(world))
            zt_material3d_edit(zt_world3d_getindexedmaterial3d(world, first + k));
}

// The menu entry picked; false for File "Exit".
bool runmenu(zt_twinboxmenu* menu, int code, zt_tbase* base)
{
    // Codes are looked up from the menu by title and entry, so no branch depends on the order in
    // which the entries were added.
    const auto is = [menu, code](const char* title, const char* entry) {
        return code == zt_winbox_getmenu(menu, title, entry);
    };
    if (is("File", "Exit"))
        return false;
    if (is("File", "Import all"))
        importall(base);
    else if (is("File", "Export all"))
        exportall(base);
    else if (is("File", "Statistic"))
        statistic(base);
    else if (is("Plugin", "Load"))
        zt_winbox_getshell().pluginload();
    else if (is("Plugin", "Close"))
        zt_winbox_getshell().pluginclose();
    else if (is("Plugin", "Launch"))
        zt_winbox_getshell().pluginlaunch("", nullptr, nullptr, nullptr);
    // Any code that matches no entry also ends here, and the window stays open.
    return true;
}

// Each turn reads the keyboard, handles box clicks, redraws the window, then tests it for a menu
// code. Closing (code -1) and File "Exit" both leave the loop and reach the same windowkill.
void runwindow(zt_tbase* base)
{
    zt_tworld3d* world = zt_base_getworld3d(base);
    zt_twinboxmenu* menu = createmenu();
    scroller scroll;
    zt_twbwindow* w = createwindow(menu, scroll);
    if (w == nullptr) {
        zt_winbox_freemenu(menu);
        return;
    }
    for (int code = 0; code != -1;) {
        zt_keyboard_inkey();
        // Refreshed every turn because the scroller reads its range from this field, which starts
        // at 0.
        scroll.count = zt_world3d_getnbmaterial3d(world);
        clickboxes(w, world, scroll.first);
        zt_winbox_windowdisplay(w);
        // Has to follow the window's display, which would otherwise paint over the previews.
        drawboxes(w, world, scroll.first);
        int x = 0, y = 0;
        code = zt_winbox_windowtest(w, &x, &y);
        if (code != -1 && !runmenu(menu, code, base))
            break;
    }
    zt_winbox_windowkill(w);
}

} // namespace

void zt_baseed_textureeditor(zt_tbase* base)
{
    // A world without materials opens no window, as the scroller's first would have no valid
    // value.
    if (zt_world3d_getnbmaterial3d(zt_base_getworld3d(base)) > 0)
        runwindow(base);
}

// An index of -1 asks for the picture in a list. The paint tool's result reaches the world's
// picture only after the user agrees to save.
void zt_baseed_edittexture(zt_tbase* base, int32_t index)
{
    zt_tworld3d* world = zt_base_getworld3d(base);
    const int32_t count = zt_world3d_getnbmaterial3d(world);
    if (index == -1) {
        // A material without a picture still gets a line, a blank one, so that the chosen line
        // equals the material index.
        for (int32_t i = 0; i < count; i++) {
            zt_tbitmap* picture = worldpicture(world, i);
            zt_winbox_addselect(0, picture != nullptr ? picture->name : "", 0);
        }
        index = zt_baseedasset_select("Select texture", count);
    }
    // The range test covers both a cancelled selection, which gives -1, and an index passed in
    // from outside; a material without a picture ends the edit too.
    zt_tbitmap* picture = index >= 0 && index < count ? worldpicture(world, index) : nullptr;
    if (picture == nullptr)
        return;
    // The paint tool gets a copy, so declining to save only means dropping the edited picture.
    zt_tbitmap* edited = zt_skeno_main(zt_bitmap_copy(picture));
    if (edited == nullptr)
        return;
    // A nonzero answer means the changes are not to be kept.
    if (zt_winbox_request("Do you want to save your modifications?", -1, -1) != 0) {
        zt_bitmap_free(edited);
        return;
    }
    // The name is put aside before the merge and set again after it, so the picture keeps its own
    // name whatever the edited one is called. The merge also keeps the record in place, so the
    // material needs no new pointer.
    char name[ZT_STR_SIZE];
    zt_str_copy(name, picture->name);
    zt_bitmap_merge(picture, edited);
    zt_bitmap_free(edited);
    zt_bitmap_setname(picture, name);
}

int zt_gbaseed_textureeditor() { return onbase<zt_baseed_textureeditor>(__LINE__); }

int zt_gbaseed_edittexture() { return onindex<zt_baseed_edittexture>(__LINE__); }
