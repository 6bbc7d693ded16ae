// The world builder's window: a block editor showing 32 x 32 blocks of the grid (painted by
// dragging in copy mode), the texture previews, the selected block's properties and a menu of
// the commands. The grid's row 0 is at the bottom of the block editor.
#include "engine/editors/worldbuilder/zt_wbuilderwork.hpp"

#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxshell.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

using namespace zt_wbuilderwork;

namespace {
// Runs the editor's window as one loop that keeps control until the window closes or Exit is
// chosen. Each pass runs the menu command returned by the last window test, moves the selection to
// the pressed block, writes the changed controls into that block, reads the block back into the
// working copies and draws. The grid, view, selection and mode flags live in the shared
// ptr_twbuilder, while teditor holds what lasts only as long as the window. Controls are bound by
// pointer to one or the other and found again by their names, so a name used at creation must
// match the one tested later. The changes must be written before the working copies are read back,
// or the read would overwrite them.
constexpr const char kTitle[] = "World builder";
constexpr const char kSeparator[] = "--------------";
constexpr int kClosed = -1;
constexpr int kWindowBlocks = 32; // the block editor's columns and rows
constexpr int kCell = 8;          // pixels of one block in the block editor
constexpr int kBorder = 4;        // pixels between the block editor's edge and its first block
constexpr int kPreviews = 8;
constexpr int kPreview = 64;
constexpr int kTexturex[kPreviews] = {2, 39, 76, 113, 150, 187, 224, 261};
const char* const kTextures[kPreviews] = {"Texture0", "Texture1", "Texture2", "Texture3",
                                          "Texture4", "Texture5", "Texture6", "Texture7"};
// Masks for mode(), which is true when at least one of the given bits is on: either mode of the
// pair is enough.
constexpr int32_t kCeilingModes = ZT_WBUILDER_CEILING | ZT_WBUILDER_CEILINGWALL;
constexpr int32_t kFloorModes = ZT_WBUILDER_FLOOR | ZT_WBUILDER_FLOORWALL;

// The working copy of the selected block that the controls edit, and the scrollers' ranges.
struct teditor
{
    zt_tbase* base;
    zt_twbwindow* window;
    // Copies of the selected block's fields, except index, which is the user's choice of slot and
    // survives a change of selection. The one prim field serves both the ceiling and the floor.
    int32_t flags, floor, ceiling, sector, portal, portalsize, prim, index;
    int32_t slot[6]; // dx, dy, dz, ax, ay, az of slot index
    int32_t size;
    int32_t scroll;                   // the first texture shown
    // Stays 0 from the value initialisation in zt_wbuilder_launch; the scrollers take a pointer
    // for each bound, so even a constant bound needs a variable.
    int32_t zero;                     // the scrollers' lower end
    int32_t gridx1, gridy1, nbbitmap; // their upper ends, one past the last value
    int32_t inertiax, inertiay, inertiatexture;
    bool exit;
};

// ---------------------------------------------------------------------------------------------
// The selected block.

bool ingrid(int32_t column, int32_t row)
{
    // The null test comes first, so no position is valid while there are no blocks, whatever gridx
    // and gridy say. The row is the grid's own, counted from the bottom, not the block editor's.
    return ptr_twbuilder.blocks != nullptr && column >= 0 && column < ptr_twbuilder.gridx && row >= 0 &&
           row < ptr_twbuilder.gridy;
}

// The block at a block editor position, or null outside the grid.
zt_twbuilderblock* blockat(int32_t c, int32_t r)
{
    const int32_t column = c + ptr_twbuilder.viewx;
    // Turns the downward row of the block editor into the grid's upward one. With gridy 100, viewy
    // 10 and r 5, the row is 100 - 1 - 15 = 84; scrolled past the last row it goes negative and
    // ingrid refuses it.
    const int32_t row = ptr_twbuilder.gridy - 1 - (r + ptr_twbuilder.viewy);
    // Blocks are stored row after row. The product is taken in 64 bits, so a large grid cannot
    // overflow a 32-bit index.
    return ingrid(column, row) ? &ptr_twbuilder.blocks[column + int64_t(ptr_twbuilder.gridx) * row] : nullptr;
}

// selx and sely count from the view's corner, not from the grid's, so scrolling selects another
// block without touching them. The result is null when that place lies outside the grid, and
// callers must test for it.
zt_twbuilderblock* selected() { return blockat(ptr_twbuilder.selx, ptr_twbuilder.sely); }

bool mode(int32_t bits) { return (ptr_twbuilder.flags & bits) != 0; }

// ---------------------------------------------------------------------------------------------
// Copy mode: the chosen properties of the old selected block painted onto the new one.

void copyflags(zt_twbuilderblock& to, const zt_twbuilderblock& from, int32_t bits)
{
    // Bits outside the mask keep the target's values. With to 0101, from 0010 and mask 0011 the
    // result is 0100 | 0010 = 0110.
    to.flags = (to.flags & ~bits) | (from.flags & bits);
}

// Copies every slot, not just the one chosen by "Index".
void copyslots(zt_twbuilderblock& to, const zt_twbuilderblock& from)
{
    for (int k = 0; k < ZT_WBUILDER_NBSLOT; k++) {
        to.slotmodel[k] = from.slotmodel[k];
        to.slotdx[k] = from.slotdx[k], to.slotdy[k] = from.slotdy[k], to.slotdz[k] = from.slotdz[k];
        to.slotax[k] = from.slotax[k], to.slotay[k] = from.slotay[k], to.slotaz[k] = from.slotaz[k];
    }
}

// Two groups of modes combine here: the surface modes say where to copy, the COPY modes say what.
// With no ceiling mode on, nothing is copied, even if all the COPY modes are on.
void copyceiling(zt_twbuilderblock& to, const zt_twbuilderblock& from)
{
    // The ceiling and its wall share these two bits, so copying the texture of either one also
    // carries the hidden and two-sided state of both.
    const int32_t texturebits = ZT_WBUILDERBLOCK_CEILINGHIDDEN | ZT_WBUILDERBLOCK_CEILINGTWOSIDED;
    if (mode(ZT_WBUILDER_CEILING)) {
        if (mode(ZT_WBUILDER_COPYLEVEL))
            copyflags(to, from, ZT_WBUILDERBLOCK_CEILINGSHOWN), to.ceilinglevel = from.ceilinglevel;
        if (mode(ZT_WBUILDER_COPYTEXTURE))
            copyflags(to, from, texturebits), to.ceilingtexture = from.ceilingtexture,
                                              to.ceilingmaterial = from.ceilingmaterial;
        if (mode(ZT_WBUILDER_COPYPRIM))
            to.ceilingprim = from.ceilingprim;
    }
    // A wall has no level of its own: the level mode copies the flag that shows walls instead.
    if (mode(ZT_WBUILDER_CEILINGWALL)) {
        if (mode(ZT_WBUILDER_COPYLEVEL))
            copyflags(to, from, ZT_WBUILDERBLOCK_WALLS);
        if (mode(ZT_WBUILDER_COPYTEXTURE))
            copyflags(to, from, texturebits), to.ceilingwalltexture = from.ceilingwalltexture,
                                              to.ceilingwallmaterial = from.ceilingwallmaterial;
    }
}

void copyfloor(zt_twbuilderblock& to, const zt_twbuilderblock& from)
{
    const int32_t texturebits = ZT_WBUILDERBLOCK_FLOORHIDDEN | ZT_WBUILDERBLOCK_FLOORTWOSIDED;
    if (mode(ZT_WBUILDER_FLOOR)) {
        if (mode(ZT_WBUILDER_COPYLEVEL))
            copyflags(to, from, ZT_WBUILDERBLOCK_FLOORSHOWN), to.floorlevel = from.floorlevel;
        if (mode(ZT_WBUILDER_COPYTEXTURE))
            copyflags(to, from, texturebits), to.floortexture = from.floortexture,
                                              to.floormaterial = from.floormaterial;
        if (mode(ZT_WBUILDER_COPYPRIM))
            to.floorprim = from.floorprim;
    }
    // The walls flag belongs to the ceiling wall mode in copyceiling, so the texture is all there
    // is to copy for a floor wall.
    if (mode(ZT_WBUILDER_FLOORWALL) && mode(ZT_WBUILDER_COPYTEXTURE))
        copyflags(to, from, texturebits), to.floorwalltexture = from.floorwalltexture,
                                          to.floorwallmaterial = from.floorwallmaterial;
}

void copyblock(zt_twbuilderblock& to, const zt_twbuilderblock& from)
{
    // Models, collision and sector depend on their own mode alone; the surface modes matter only
    // to the two calls at the end.
    if (mode(ZT_WBUILDER_COPYMODEL))
        copyslots(to, from);
    if (mode(ZT_WBUILDER_COPYCOLLISION))
        to.collisionid = from.collisionid;
    if (mode(ZT_WBUILDER_COPYSECTOR))
        to.sector = from.sector, to.portal = from.portal, to.portalsize = from.portalsize;
    copyceiling(to, from);
    copyfloor(to, from);
}

bool inblockeditor(zt_twbwindow* w)
{
    const int bx = zt_winbox_windowgetrealposxressource(w, "Blockeditor");
    const int by = zt_winbox_windowgetrealposyressource(w, "Blockeditor");
    const int px = zt_mouse_getposx(), py = zt_mouse_getposy();
    // Both edges count as inside, so the pointer may lie exactly one box size past the corner;
    // cellof brings such a position back to the last cell.
    return px >= bx && px <= bx + zt_winbox_windowgetsizexressource(w, "Blockeditor") && py >= by &&
           py <= by + zt_winbox_windowgetsizeyressource(w, "Blockeditor");
}

int cellof(int pointer, int box)
{
    // With the box at 100, a pointer at 300 gives (300 - 100 - 4) / 8 = 24. In the border the
    // difference is -4 to -1, which integer division turns into 0, so the border belongs to the
    // first cell. This needs a pointer not left of or above the box, which pick checks beforehand.
    const int cell = (pointer - box - kBorder) / kCell;
    return cell < kWindowBlocks - 1 ? cell : kWindowBlocks - 1;
}

// The pressed block becomes the selection; in copy mode the old selection is painted onto it.
void pick(zt_twbwindow* w)
{
    // Tests the button's state, not a click, so the selection follows the pointer on each pass
    // while the button is held. That is what makes dragging paint.
    if (zt_mouse_getleftbutton() == 0 || !inblockeditor(w))
        return;
    // Must be read before selx and sely change, since selected() works from them.
    zt_twbuilderblock* old = selected();
    const int32_t oldx = ptr_twbuilder.selx, oldy = ptr_twbuilder.sely;
    ptr_twbuilder.selx = cellof(zt_mouse_getposx(), zt_winbox_windowgetrealposxressource(w, "Blockeditor"));
    ptr_twbuilder.sely = cellof(zt_mouse_getposy(), zt_winbox_windowgetrealposyressource(w, "Blockeditor"));
    zt_twbuilderblock* now = selected();
    const bool moved = oldx != ptr_twbuilder.selx || oldy != ptr_twbuilder.sely;
    // Each painted block is the source for the next one, so the chosen properties travel along the
    // drag. Only the block under the pointer at each pass is painted, and a fast drag can skip
    // blocks. Either end may be outside the grid, which then changes the selection without
    // copying.
    if (mode(ZT_WBUILDER_COPY) && moved && old != nullptr && now != nullptr)
        copyblock(*now, *old);
}

// ---------------------------------------------------------------------------------------------
// The menu.

struct tcommand
{
    const char* title;
    const char* entry;
    // Null for a separator. A plain function pointer holds no state, so a command reaches the
    // window and the base through e.
    void (*run)(teditor& e);
};

void filenew(teditor&)
{
    zt_wbuilder_new();
    // With an empty name the next "Save" goes through "Save as" and asks for a file.
    ptr_twbuilder.filename[0] = 0;
}

// The order of the rows is the order in which the menu is filled. A command is recognised by its
// title and entry together, so "Insert" can appear under several titles, but a pair with a
// function must not occur twice.
const tcommand kCommands[] = {
    {"File", "New", filenew},
    {"File", "Load", [](teditor&) { zt_wbuilder_editorload(); }},
    {"File", "Save", [](teditor&) { zt_wbuilder_editorsave(); }},
    {"File", "Save as", [](teditor&) { zt_wbuilder_editorsaveas(); }},
    {"File", "Import bitmap", [](teditor&) { zt_wbuilder_importbitmap(nullptr); }},
    {"File", "Generate",
     [](teditor& e) {
         zt_wbuilder_generate(e.base);
         // "Enabled" is bound to this same bit, so the checkbox follows the command; "Ungenerate"
         // sets the bit again.
         ptr_twbuilder.flags &= ~ZT_WBUILDER_EDITION;
     }},
    {"File", "Ungenerate",
     [](teditor& e) {
         zt_wbuilder_ungenerate(e.base);
         ptr_twbuilder.flags |= ZT_WBUILDER_EDITION;
     }},
    {"File", "Close", [](teditor&) { zt_wbuilder_free(); }},
    {"File", kSeparator, nullptr},
    {"File", "Import model", [](teditor&) { zt_wbuilder_importmodeldialog(); }},
    {"File", "Import texture", [](teditor&) { zt_wbuilder_importtexturedialog(); }},
    {"File", kSeparator, nullptr},
    {"File", "Options", [](teditor&) { zt_winbox_getshell().option(); }},
    {"File", "View", [](teditor& e) { zt_baseed_move(e.base); }},
    {"File", kSeparator, nullptr},
    {"File", "Exit", [](teditor& e) { e.exit = true; }},
    {"Bitmap", "Insert", [](teditor&) { zt_wbuilder_bitmapinsert(); }},
    {"Bitmap", "Delete", [](teditor&) { zt_wbuilder_bitmapdelete(); }},
    {"Bitmap", "Edit", [](teditor&) { zt_wbuilder_bitmapedit(); }},
    {"Model", "Insert", [](teditor&) { zt_wbuilder_modelinsert(); }},
    {"Model", "Delete", [](teditor&) { zt_wbuilder_modeldelete(); }},
    {"Model", "Replace", [](teditor&) { zt_wbuilder_modelreplace(); }},
    {"Instanc", "Insert", [](teditor& e) { zt_wbuilder_instanceinsert(e.base); }},
    {"Instanc", "Delete", [](teditor&) { zt_wbuilder_instancedelete(); }},
    {"Instanc", "Property", [](teditor& e) { zt_wbuilder_instanceproperty(e.base); }},
    {"Light", "Insert", [](teditor& e) { zt_wbuilder_lightinsert(e.base); }},
    {"Light", "Delete", [](teditor&) { zt_wbuilder_lightdelete(); }},
    {"Light", "Property", [](teditor& e) { zt_wbuilder_lightproperty(e.base); }},
    {"Light", "Export", [](teditor& e) { zt_wbuilder_lightexport(e.base); }},
    {"Plugin", "Load", [](teditor&) { zt_winbox_getshell().pluginload(); }},
    {"Plugin", "Close", [](teditor&) { zt_winbox_getshell().pluginclose(); }},
    {"Plugin", "Launch", [](teditor&) { zt_winbox_getshell().pluginlaunch("", nullptr, nullptr, nullptr); }},
};

zt_twinboxmenu* createmenu()
{
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    for (const tcommand& command : kCommands)
        zt_winbox_addmenu(menu, command.title, command.entry);
    return menu;
}

void runcommand(teditor& e, int code)
{
    // Zero means that no command was chosen, as on the first pass of the loop.
    if (code <= 0)
        return;
    // The code of each entry is asked from the menu by name, so adding a row to the table needs no
    // number of its own. Separators are passed over before the lookup.
    for (const tcommand& command : kCommands)
        if (command.run != nullptr && code == zt_winbox_getmenu(e.window->menu, command.title, command.entry))
            command.run(e);
}

// ---------------------------------------------------------------------------------------------
// The controls.

void createchecks(zt_twbwindow* w, teditor& e)
{
    // Checkboxes bound to this word change the editor's modes at once. Those bound to e.flags
    // change only the working copy, and blockevents must carry the change to the block.
    int32_t* flags = &ptr_twbuilder.flags;
    struct tcheck
    {
        const char* name;
        int x, y;
        int32_t bit;
        int32_t* word;
    } const checks[] = {
        {"Disp floor", 150, 43, ZT_WBUILDERBLOCK_FLOORSHOWN, &e.flags},
        {"Disp ceil", 150, 53, ZT_WBUILDERBLOCK_CEILINGSHOWN, &e.flags},
        {"Disp wall", 150, 63, ZT_WBUILDERBLOCK_WALLS, &e.flags},
        {"Hide", 210, 80, ZT_WBUILDERBLOCK_FLOORHIDDEN, &e.flags},
        {"Two sided", 269, 80, ZT_WBUILDERBLOCK_FLOORTWOSIDED, &e.flags},
        {"Enabled", 87, 204, ZT_WBUILDER_EDITION, flags},
        {"Copy mode", 150, 106, ZT_WBUILDER_COPY, flags},
        {"Ceiling mod", 203, 107, ZT_WBUILDER_CEILING, flags},
        {"Cwall mode", 203, 117, ZT_WBUILDER_CEILINGWALL, flags},
        {"Floor mode", 262, 107, ZT_WBUILDER_FLOOR, flags},
        {"Fwall mode", 262, 117, ZT_WBUILDER_FLOORWALL, flags},
        {"Disp sect", 150, 116, ZT_WBUILDER_SECTORCOLOR, flags},
        {"Level mod", 150, 127, ZT_WBUILDER_COPYLEVEL, flags},
        {"Shad mode", 203, 127, ZT_WBUILDER_COPYTEXTURE, flags},
        {"Collis mod", 262, 127, ZT_WBUILDER_COPYCOLLISION, flags},
        {"Sect mod", 150, 137, ZT_WBUILDER_COPYSECTOR, flags},
        {"Prim mod", 203, 137, ZT_WBUILDER_COPYPRIM, flags},
        {"Model mod", 262, 137, ZT_WBUILDER_COPYMODEL, flags},
    };
    // The name serves as both the resource's name and its label, so rewording a label here also
    // means changing the name tested in blockevents.
    for (const tcheck& c : checks)
        zt_winbox_windowcreatecheckboxressource(w, c.name, c.name, c.x, c.y, uint32_t(c.bit), 0, c.word, 0);
}

struct tinput
{
    const char* name;
    int x, y, width, min, max;
    int32_t* value;
};

void createinputs(zt_twbwindow* w, teditor& e)
{
    // The lowest int is written as -kMax - 1 because 2147483648 does not fit an int before the
    // minus sign is applied.
    constexpr int kMax = 2147483647;
    // The three positions write straight into ptr_twbuilder; the others edit working copies.
    // "Index" has no handler in events: refresh simply loads the newly chosen slot. Its range of 0
    // to 3 matters, because e.index subscripts the block's slot arrays with no further check.
    const tinput inputs[] = {
        {"Floor", 150, 19, 5, 0, 255, &e.floor},
        {"Ceiling", 150, 31, 5, 0, 255, &e.ceiling},
        {"Posx", 130, 204, 5, -65535, 65535, &ptr_twbuilder.pos[0]},
        {"Posy", 177, 204, 5, -65535, 65535, &ptr_twbuilder.pos[1]},
        {"Posz", 225, 204, 5, -65535, 65535, &ptr_twbuilder.pos[2]},
        {"Size", 272, 204, 5, -65535, 65535, &e.size},
        {"Sector", 210, 52, 5, 0, 255, &e.sector},
        {"Portal", 210, 64, 5, 0, 4, &e.portal},
        {"Psiz", 269, 64, 5, 0, 255, &e.portalsize},
        {"Prim", 269, 52, 5, 0, 4, &e.prim},
        {"Index", 265, 14, 5, 0, 3, &e.index},
        {"Mpx", 210, 26, 3, -kMax - 1, kMax, &e.slot[0]},
        {"Mpy", 245, 26, 3, -kMax - 1, kMax, &e.slot[1]},
        {"Mpz", 280, 26, 3, -kMax - 1, kMax, &e.slot[2]},
        {"Max", 210, 38, 3, 0, 8191, &e.slot[3]},
        {"May", 245, 38, 3, 0, 8191, &e.slot[4]},
        {"Maz", 280, 38, 3, 0, 8191, &e.slot[5]},
    };
    for (const tinput& i : inputs)
        zt_winbox_windowcreateintinputressource(w, i.name, i.name, i.x, i.y, i.width, i.min, i.max, i.value, 0);
}

zt_twbwindow* create(teditor& e)
{
    zt_twinboxmenu* menu = createmenu();
    zt_tbitmap* bitmap = zt_winbox_windowcreatebitmap(kTitle, 317, 207, menu, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate(kTitle, bitmap, menu, 0, -1, -1);
    // When no window is made, the menu is freed here and the caller gets null.
    if (w == nullptr) {
        zt_winbox_freemenu(menu);
        return nullptr;
    }
    zt_winbox_windowcreategroupboxressource(w, "Grid", "Grid", 147, 97, 166, 48, 0);
    zt_winbox_windowcreategroupboxressource(w, "Block", "Block", 147, 10, 166, 83, 0);
    zt_winbox_windowcreateboxressource(w, "Blockeditor", "", 2, 10, 128, 128, 0);
    for (int k = 0; k < kPreviews; k++)
        zt_winbox_windowcreateblackboxressource(w, kTextures[k], "", kTexturex[k], 167, 32, 32, 0);
    // The scrollers keep pointers to their ranges, and refresh updates these on each pass, so they
    // follow a grid or texture list that changes while the window is open.
    zt_winbox_windowcreatehscrollerressource(w, "Pointertext", "", 2, 204, &e.zero, &e.nbbitmap, 1, &e.scroll,
                                             &e.inertiatexture, 0);
    zt_winbox_windowcreatehscrollerressource(w, "Hscroller", "", 2, 142, &e.zero, &e.gridx1, 1, &ptr_twbuilder.viewx,
                                             &e.inertiax, 0);
    zt_winbox_windowcreatevscrollerressource(w, "Vscroller", "", 134, 10, &e.zero, &e.gridy1, 1, &ptr_twbuilder.viewy,
                                             &e.inertiay, 0);
    createinputs(w, e);
    createchecks(w, e);
    zt_winbox_windowcreatebuttonressource(w, "Update view", "Update view", nullptr, 148, 149, 0, 0, 0);
    // The spaces belong to the label only; events tests the name without them.
    zt_winbox_windowcreatebuttonressource(w, "Move view", " Move view ", nullptr, 203, 149, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Collision", "Collision", nullptr, 150, 80, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Select model", "Select model", nullptr, 210, 13, 0, 0, 0);
    zt_winbox_windowcreatelineressource(w, "Line", "", 2, 163, 315, 0);
    zt_winbox_windowcreatelineressource(w, "Line2", "", 148, 75, 166, 0);
    return w;
}

bool changed(teditor& e, const char* name) { return zt_winbox_windowtestressource(e.window, name) != 0; }

// Texture k of the previews goes to the block for every texture mode that is on.
void settexture(teditor& e, zt_twbuilderblock& b, int k)
{
    // The box pressed may lie past the last texture: with 12 textures, scroll 10 and box 7 give
    // 17, which becomes 11.
    int32_t t = e.scroll + k;
    if (t > ptr_twbuilder.nbbitmap - 1)
        t = ptr_twbuilder.nbbitmap - 1;
    // With no textures at all the limit above gives -1, and the block keeps what it has.
    if (t < 0)
        return;
    if (mode(ZT_WBUILDER_CEILING))
        b.ceilingtexture = t;
    if (mode(ZT_WBUILDER_CEILINGWALL))
        b.ceilingwalltexture = t;
    if (mode(ZT_WBUILDER_FLOOR))
        b.floortexture = t;
    if (mode(ZT_WBUILDER_FLOORWALL))
        b.floorwalltexture = t;
}

// "Hide" and "Two sided" toggle the ceiling's bit for the ceiling modes, the floor's for the
// floor modes.
void toggle(zt_twbuilderblock& b, int32_t ceilingbit, int32_t floorbit)
{
    // Each bit is flipped on its own, not set to a common value. With modes of both groups on, a
    // hidden ceiling over a visible floor becomes a visible ceiling over a hidden floor.
    if (mode(kCeilingModes))
        b.flags ^= ceilingbit;
    if (mode(kFloorModes))
        b.flags ^= floorbit;
}

void selectmodel(zt_twbuilderblock& b, int32_t index)
{
    const int32_t model = b.slotmodel[index];
    // The slot's number is tested before it is used as a subscript: it can be negative for no
    // model, lie past the end of the bank, or point at an empty entry.
    const bool held = model >= 0 && model < ptr_twbuilder.nbmodel && ptr_twbuilder.models[model] != nullptr;
    const std::string question =
        held ? std::string("Currently the model '") + zt_scn3d_getname(ptr_twbuilder.models[model]) +
                   "' in present in current bank, do you want to change it?"
             : std::string("Currently no model are present in current bank, do you want to select one?");
    // An answer of zero leaves the slot as it was.
    if (zt_winbox_request(question.c_str(), -1, -1) != 0)
        b.slotmodel[index] = choosemodel("Select model");
}

void slotevents(teditor& e, zt_twbuilderblock& b)
{
    const int32_t k = e.index;
    // The order of these pointers must match names below, e.slot and the values in refresh; the
    // four are linked by position alone.
    int32_t* fields[6] = {&b.slotdx[k], &b.slotdy[k], &b.slotdz[k], &b.slotax[k], &b.slotay[k], &b.slotaz[k]};
    const char* const names[6] = {"Mpx", "Mpy", "Mpz", "Max", "May", "Maz"};
    // Only fields reported as changed are written. When "Index" changes, e.slot still holds the
    // previous slot's numbers until refresh, and writing all six would put them into the new slot.
    for (int i = 0; i < 6; i++)
        if (changed(e, names[i]))
            *fields[i] = e.slot[i];
    if (changed(e, "Select model"))
        selectmodel(b, k);
}

void blockevents(teditor& e, zt_twbuilderblock& b)
{
    for (int k = 0; k < kPreviews; k++)
        if (changed(e, kTextures[k]))
            settexture(e, b, k);
    if (changed(e, "Floor"))
        b.floorlevel = e.floor;
    if (changed(e, "Ceiling"))
        b.ceilinglevel = e.ceiling;
    // The whole word can be written because e.flags is the copy of the block's flags made by
    // refresh, with the checkbox's bit changed in it.
    for (const char* name : {"Disp floor", "Disp ceil", "Disp wall"})
        if (changed(e, name))
            b.flags = e.flags;
    if (changed(e, "Sector"))
        b.sector = e.sector;
    if (changed(e, "Portal"))
        b.portal = e.portal;
    if (changed(e, "Psiz"))
        b.portalsize = e.portalsize;
    // One value goes to the ceiling, the floor or both, by the modes that are on; with neither on,
    // no block is changed.
    if (changed(e, "Prim")) {
        if (mode(ZT_WBUILDER_CEILING))
            b.ceilingprim = e.prim;
        if (mode(ZT_WBUILDER_FLOOR))
            b.floorprim = e.prim;
    }
    // The dialog is given the block's own field, so there is no working copy to write back. The
    // cast only changes the signedness, which the language's aliasing rules allow.
    if (changed(e, "Collision"))
        zt_winbox_idmodify("Collision id", reinterpret_cast<uint32_t*>(&b.collisionid), -1, -1);
    // The changed e.flags is not used here, since the checkbox stands for the floor's bit alone
    // while the modes may ask for the ceiling's.
    if (changed(e, "Hide"))
        toggle(b, ZT_WBUILDERBLOCK_CEILINGHIDDEN, ZT_WBUILDERBLOCK_FLOORHIDDEN);
    if (changed(e, "Two sided"))
        toggle(b, ZT_WBUILDERBLOCK_CEILINGTWOSIDED, ZT_WBUILDERBLOCK_FLOORTWOSIDED);
    slotevents(e, b);
}

void events(teditor& e)
{
    // The block size belongs to the whole grid, so it is applied even when no block is selected.
    if (changed(e, "Size"))
        ptr_twbuilder.blocksize = float(e.size);
    if (zt_twbuilderblock* b = selected())
        blockevents(e, *b);
    if (changed(e, "Update view"))
        updateview(e.base);
    if (changed(e, "Move view"))
        zt_baseed_move(e.base);
}

// The working copies read back from the selected block, and the scrollers' ranges.
void refresh(teditor& e)
{
    // Without a selected block the working copies keep their last values; the sizes and ranges
    // below are updated all the same.
    if (const zt_twbuilderblock* b = selected()) {
        e.flags = b->flags, e.floor = b->floorlevel, e.ceiling = b->ceilinglevel;
        e.sector = b->sector, e.portal = b->portal, e.portalsize = b->portalsize;
        if (mode(ZT_WBUILDER_CEILING))
            e.prim = b->ceilingprim;
        // Comes after the ceiling's test, so the floor's value is the one shown when both modes
        // are on.
        if (mode(ZT_WBUILDER_FLOOR))
            e.prim = b->floorprim;
        const int32_t k = e.index;
        const int32_t values[6] = {b->slotdx[k], b->slotdy[k], b->slotdz[k], b->slotax[k], b->slotay[k], b->slotaz[k]};
        for (int i = 0; i < 6; i++)
            e.slot[i] = values[i];
    }
    e.size = zt_str_floattoint(ptr_twbuilder.blocksize);
    e.gridx1 = ptr_twbuilder.gridx + 1;
    e.gridy1 = ptr_twbuilder.gridy + 1;
    e.nbbitmap = ptr_twbuilder.nbbitmap > 1 ? ptr_twbuilder.nbbitmap : 1; // never an empty range
    // Rewritten on each pass from the positions in force, so the scrollers' inertia values hold
    // nothing over from earlier passes.
    e.inertiax = ptr_twbuilder.viewx;
    e.inertiay = ptr_twbuilder.viewy;
    e.inertiatexture = e.scroll;
}

// ---------------------------------------------------------------------------------------------
// Drawing.

bool shown(const zt_twbuilderblock* b)
{
    // A block whose floor is not shown still appears when it has a level, and one with neither is
    // left as background.
    return b != nullptr &&
           ((b->flags & ZT_WBUILDERBLOCK_FLOORSHOWN) != 0 || b->floorlevel != 0 || b->ceilinglevel != 0);
}

// An edge where the neighbour differs in level, has no floor shown or lies outside the grid.
bool edge(const zt_twbuilderblock& b, const zt_twbuilderblock* n)
{
    return n == nullptr || n->floorlevel != b.floorlevel || n->ceilinglevel != b.ceilinglevel ||
           (n->flags & ZT_WBUILDERBLOCK_FLOORSHOWN) == 0;
}

void white(int x1, int y1, int x2, int y2)
{
    zt_screen_drawline(float(x1), float(y1), float(x2), float(y2), 255, 255, 255, 255, 0, 255, 255, 255, 255);
}

void drawprim(int x, int y, int32_t prim)
{
    // Both loops include kCell, so 9 x 9 pixels are tested and the shape reaches the line shared
    // with the next cell. With y running down, 1 fills the upper right half, 2 the lower right, 3
    // the upper left and 4 the lower left, each with its diagonal.
    for (int j = 0; j <= kCell; j++)
        for (int i = 0; i <= kCell; i++) {
            const bool on = (prim == 1 && i >= j) || (prim == 2 && i + j >= kCell) || (prim == 3 && i + j <= kCell) ||
                            (prim == 4 && j >= i);
            if (on)
                zt_screen_drawpixel(x + i, y + j, 255, 128, 128, 128, 0, 255, 255, 255, 255);
        }
}

// A level or sector as a colour component: sixteen steps per unit, wrapping at 256 (levels read
// from a file may lie outside 0..255).
int shade(int32_t value) { return int((uint32_t(value) * 16u) % 256u); }

void drawblock(int x, int y, int32_t c, int32_t r, const zt_twbuilderblock& b, int32_t index)
{
    // The colours repeat every sixteen values: 17 gives 272 % 256 = 16, the same shade as 1.
    // Sectors and floor levels use different colour components, so the two displays can be told
    // apart.
    if (mode(ZT_WBUILDER_SECTORCOLOR))
        zt_screen_drawbox(x, y, kCell, kCell, 255, 0, shade(b.sector), 0, 0, 255, 255, 255, 255);
    else
        zt_screen_drawbox(x, y, kCell, kCell, 255, 0, 0, shade(b.floorlevel), 0, 255, 255, 255, 255);
    if (b.floorprim >= 1 && b.floorprim <= 4)
        drawprim(x, y, b.floorprim);
    // The dot tells whether the slot chosen by "Index" holds a model, so changing the index
    // changes the dots over the whole view.
    if (b.slotmodel[index] != -1)
        zt_screen_drawpixel(x + 4, y + 4, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    const zt_twbuilderblock* below = blockat(c, r + 1);
    const zt_twbuilderblock* right = blockat(c + 1, r);
    // The first row and column get no line on their outer side. Further in, a neighbour outside
    // the grid counts as an edge and is outlined.
    if (r >= 1 && edge(b, blockat(c, r - 1)))
        white(x, y, x + kCell, y);
    if (c >= 1 && edge(b, blockat(c - 1, r)))
        white(x, y, x, y + kCell);
    // Here a missing neighbour draws nothing, unlike above. In the last visible row or column the
    // neighbour may be out of view but still in the grid, and it is compared as usual.
    if (below != nullptr && edge(b, below))
        white(x, y + kCell, x + kCell, y + kCell);
    if (right != nullptr && edge(b, right))
        white(x + kCell, y, x + kCell, y + kCell);
}

void drawpreviews(teditor& e)
{
    // The order of the two limits matters: with 20 textures the scroll stops at 12, but with 3 the
    // first limit gives -5 and the second must raise it to 0.
    if (e.scroll > ptr_twbuilder.nbbitmap - kPreviews)
        e.scroll = ptr_twbuilder.nbbitmap - kPreviews;
    if (e.scroll < 0)
        e.scroll = 0;
    for (int k = 0; k < kPreviews && e.scroll + k < ptr_twbuilder.nbbitmap; k++) {
        const zt_tbitmap* picture = ptr_twbuilder.bitmaps[e.scroll + k];
        if (picture == nullptr)
            continue;
        // Conversion and resizing work on a copy, which leaves the texture itself at its own size
        // and depth. The copy is made and freed for each preview on each pass.
        zt_tbitmap* copy = zt_bitmap_copy(picture);
        zt_bitmap_convert16(copy);
        zt_bitmap_changesize(copy, kPreview, kPreview);
        zt_screen_drawbitmap(zt_winbox_windowgetrealposxressource(e.window, kTextures[k]) + 4,
                             zt_winbox_windowgetrealposyressource(e.window, kTextures[k]) + 4, copy, 0, 255, 255, 255,
                             255);
        zt_bitmap_free(copy);
    }
}

void draw(teditor& e)
{
    zt_winbox_windowdisplay(e.window);
    const int bx = zt_winbox_windowgetrealposxressource(e.window, "Blockeditor") + kBorder;
    const int by = zt_winbox_windowgetrealposyressource(e.window, "Blockeditor") + kBorder;
    for (int32_t r = 0; r < kWindowBlocks; r++)
        for (int32_t c = 0; c < kWindowBlocks; c++) {
            const zt_twbuilderblock* b = blockat(c, r);
            if (shown(b))
                drawblock(bx + kCell * c, by + kCell * r, c, r, *b, e.index);
        }
    // The frame goes on after all the blocks, or their boxes would cover parts of it. It is drawn
    // even where the selection lies outside the grid.
    const int sx = bx + kCell * ptr_twbuilder.selx, sy = by + kCell * ptr_twbuilder.sely;
    white(sx, sy, sx + kCell, sy);
    white(sx, sy + kCell, sx + kCell, sy + kCell);
    white(sx, sy, sx, sy + kCell);
    white(sx + kCell, sy, sx + kCell, sy + kCell);
    drawpreviews(e);
}

int step(teditor& e)
{
    int x = 0, y = 0;
    // A drag inside the block editor uses the window's dynamic test, anything else the ordinary
    // one. Either way the result is the next pass's code; x and y are only there to be filled.
    if (zt_mouse_getleftbutton() != 0 && inblockeditor(e.window)) {
        zt_mouse_displaydynamic();
        return zt_winbox_windowtestdynamic(e.window, &x, &y);
    }
    return zt_winbox_windowtest(e.window, &x, &y);
}
} // namespace

void zt_wbuilder_launch(zt_tbase* base)
{
    // Without a base that has a 3D world the editor does not open, and no message is given here.
    if (base == nullptr || zt_base_getworld3d(base) == nullptr)
        return;
    // ptr_twbuilder outlives the window, so copy mode is switched off on opening; otherwise the
    // first press could paint. The file name is cleared too, which makes the first "Save" ask for
    // one.
    ptr_twbuilder.flags &= ~ZT_WBUILDER_COPY;
    ptr_twbuilder.filename[0] = 0;
    teditor e{};
    e.base = base;
    // Fills the values and ranges before create binds the controls to them.
    refresh(e);
    e.window = create(e);
    if (e.window == nullptr)
        return;
    // Starting from 0 gives a first pass with no command, which draws the window before any input
    // is tested.
    for (int code = 0; code != kClosed && !e.exit; code = step(e)) {
        runcommand(e, code);
        // Leaves at once after "Exit", so a button still held down cannot select or paint a block
        // on the way out.
        if (e.exit)
            break;
        // Runs before events so that a changed control acts on the block just selected.
        pick(e.window);
        events(e);
        refresh(e);
        draw(e);
    }
    // The window's controls point into e, so it is closed while e still exists. Nothing is saved
    // here: the grid stays in ptr_twbuilder.
    zt_winbox_windowkill(e.window);
}
