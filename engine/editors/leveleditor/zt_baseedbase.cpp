// The level editor's commands on the base as a whole: new, rename, load (with or without its
// scripts), save, save as, merge, close; the base's own field; the sorting of every list the
// desktop tree shows, with the project's texture-cache settings; and the 3D cursor.
#include "engine/editors/leveleditor/zt_baseed.hpp"

#include "engine/editors/leveleditor/zt_baseedbind.hpp"

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/leveleditor/zt_winboxoutline.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxfield.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_material3dcache.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_world3d.hpp"

using namespace zt_baseedbind;

namespace {

// One filter for loading, saving and merging, so the three dialogs offer the same kinds of file.
constexpr const char kBaseFilter[] = "bse,wld";
// Names a field template; the import copies it into the base's field, so the export finds the
// template the field came from.
constexpr const char kTemplateKey[] = "baseed_field";

// ---------------------------------------------------------------------------------------------
// Names.

// 1 when a sorts after b: both lower-cased, compared as unsigned bytes over at most 511 bytes
// (a longer name is cut), equal names keep their order.
int after(const char* a, const char* b)
{
    // Both buffers are zero-filled and at most ZT_STR_MAXLENGTH bytes are copied, which leaves the
    // last byte as the terminator that strncpy does not add to a cut name. A null name counts as
    // empty and sorts first.
    char left[ZT_STR_SIZE] = "";
    char right[ZT_STR_SIZE] = "";
    std::strncpy(left, a != nullptr ? a : "", ZT_STR_MAXLENGTH);
    std::strncpy(right, b != nullptr ? b : "", ZT_STR_MAXLENGTH);
    zt_str_lcase(left);
    zt_str_lcase(right);
    // The answer is 1 or 0, never negative: "Box" against "apple" gives 1, the reverse gives 0,
    // and "Zed" against "zed" gives 0 both ways.
    return std::strcmp(left, right) > 0 ? 1 : 0;
}

// For lists that hold pointers. The sort passes the address of a slot, so one step through it
// gives the object. Lists that hold whole records cast the address directly; mixing up the two
// would read a record as a pointer.
template <typename T>
T* cell(void* address)
{
    return *static_cast<T**>(address);
}

// ---------------------------------------------------------------------------------------------
// Sorting.

template <typename T>
void sortcells(int count, T* data, zt_array_compare compare)
{
    // Scratch space for one element, of the list's own type so that its size matches the one given
    // to the sort. The elements themselves move, so an index or record address kept from before
    // may name another item afterwards.
    T temporary;
    zt_array_sort(count, data, sizeof(T), compare, &temporary, nullptr);
}

// The elements compared are indices into the model list, and user carries the base they belong to.
// The list must stay unmoved while this sort runs, or the indices would point at the wrong names.
int modelordercb(void* a, void* b, void* user)
{
    auto* base = static_cast<zt_tbase*>(user);
    return zt_baseed_updatemodelcb(&base->model[*static_cast<int32_t*>(a)], &base->model[*static_cast<int32_t*>(b)]);
}

// The models are sorted by their old places, so that each actor follows its own model record to
// its new place (several models may bear one name).
void sortmodels(zt_tbase* base)
{
    const int32_t count = base->nbmodel;
    std::vector<int32_t> order(static_cast<size_t>(count));
    // Starts as 0, 1, 2 and so on, and is then sorted by name, so that order[new place] is the old
    // place. The models have not moved yet.
    std::iota(order.begin(), order.end(), 0);
    int32_t temporary = 0;
    zt_array_sort(count, order.data(), sizeof(int32_t), modelordercb, &temporary, base);
    // Called before the records move, since a handle to a model's old place would then mean a
    // different model.
    zt_base_dropmodelhandles(base);
    // A copy of the old list is needed because the loop overwrites base->model from the front
    // while still reading old places.
    std::vector<zt_tmodel> models(base->model, base->model + count);
    std::vector<int32_t> place(static_cast<size_t>(count));
    for (int32_t m = 0; m < count; m++) {
        base->model[m] = models[static_cast<size_t>(order[static_cast<size_t>(m)])];
        // The inverse of order: place[old] is the new place. With models C, A, B the order is 1,
        // 2, 0, so place becomes 2, 0, 1, and an actor that used model 0 (C) now uses 2.
        place[static_cast<size_t>(order[static_cast<size_t>(m)])] = m;
    }
    for (int32_t a = 0; a < base->nbactor; a++) {
        zt_tactor& actor = base->actor[a];
        // An index outside the list names no model, so it is kept as it is and never used to read
        // place.
        if (actor.modelindex >= 0 && actor.modelindex < count)
            actor.modelindex = place[static_cast<size_t>(actor.modelindex)];
    }
    // Comes last, once the models are in their new places and the actors hold the new indices.
    zt_base_relinkactors(base);
}

// The models go first, and the actors' indices are mended there. The actors can then be sorted
// freely, because each carries its model index inside its own record.
void sortbase(zt_tbase* base)
{
    sortmodels(base);
    // Actors and lights are stored as whole records, so as with the models their handles are
    // dropped before the records change places.
    zt_base_dropactorhandles(base);
    sortcells(base->nbactor, base->actor, [](void* a, void* b, void*) { return zt_baseed_updateactorcb(a, b); });
    zt_base_droplighthandles(base);
    sortcells(base->nblight, base->light, [](void* a, void* b, void*) { return zt_baseed_updatelightcb(a, b); });
    sortcells(base->nbshadow, base->shadow, [](void* a, void* b, void*) { return zt_baseed_updatebaseshadowcb(a, b); });
    sortcells(base->nbbitmap, base->bitmap, [](void* a, void* b, void*) { return zt_baseed_updatebitmapcb(a, b); });
    sortcells(base->nbpath, base->path, [](void* a, void* b, void*) { return zt_baseed_updatepathcb(a, b); });
    sortcells(base->nbpathfind, base->pathfind,
              [](void* a, void* b, void*) { return zt_baseed_updatepathfindcb(a, b); });
    // Event boxes live in a different kind of array, which may not exist yet, and have their own
    // sort call. Its elements are pointers, so the scratch element is one too.
    if (base->eventbox != nullptr) {
        zt_teventbox* temporary = nullptr;
        zt_xarray_sort(
            base->eventbox, [](void* a, void* b, void*) { return zt_baseed_updateeventboxcb(a, b); }, &temporary,
            nullptr);
    }
}

// The position in this table is the kind number handed to the material cache. Moving an entry
// would give one texture format the mask of another.
constexpr const char* kMasks[] = {"cachedtexturepalettedmask", "cachedtextures3t1mask",  "cachedtextures3t5mask",
                                  "cachedtexture16bitmask",    "cachedtexture12bitmask", "cachedtexture15bitmask",
                                  "cachedtexture24bitmask",    "cachedtexture32bitmask"};

void applytexturecache(zt_tfield* field)
{
    // Only an explicit 0 switches the memory cache off; a missing key reads as -1 and counts as
    // on.
    if (zt_field_getnamedkeyint(field, "cachedtexturememory", -1) == 0)
        zt_material3d_setcachedtexturememory(0);
    else if (zt_material3d_iscachedtexturememory() == 0)
        zt_material3d_setcachedtexturememory(1);
    // A project that names no cache directory leaves the directory and all the masks as they were.
    if (zt_field_getkeyindex(field, "cachedtexturedir") < 0)
        return;
    zt_material3d_setcachedtexturedirectory(zt_field_getnamedkeyvalue(field, "cachedtexturedir"));
    // A mask the project does not give is set to -1, which has every bit set.
    for (int kind = 0; kind < static_cast<int>(std::size(kMasks)); kind++)
        zt_material3d_setcachedtexturedirectorymask(kind, zt_field_getnamedkeyint(field, kMasks[kind], -1));
}

// ---------------------------------------------------------------------------------------------
// Fields.

void copykeys(zt_tfield* from, zt_tfield* to)
{
    // Keys are added to whatever the target already holds, so the callers pass a new or emptied
    // field. Name, value and control are carried over; an attached graph or text is not.
    for (int k = 0; k < zt_field_getnbkey(from); k++)
        zt_field_insertkey(to, zt_field_getindexedkeyname(from, k), zt_field_getindexedkeyvalue(from, k),
                           zt_field_getindexedkeycontrol(from, k));
}

// A field without keys may still carry a graph or a text, so all three must be absent before it
// may be thrown away.
bool isempty(zt_tfield* field)
{
    return zt_field_getnbkey(field) == 0 && zt_field_getgrapheditor(field) == nullptr &&
           zt_field_gettexteditor(field) == nullptr;
}

// The 3D cursor's point under the pointer at a view depth, in world space.
void pointerpoint(float depth, float* x, float* y, float* z)
{
    *x = static_cast<float>(zt_mouse_getposx());
    *y = static_cast<float>(zt_mouse_getposy());
    *z = depth;
    // The point is turned from screen to world in place: x, y and z go in as pointer position and
    // depth and come out as world coordinates, using the editor camera's angles and position.
    const float* c = ptr_tbaseed.camerapos;
    const int32_t* a = ptr_tbaseed.cameraang;
    zt_eng3d_invertcamera2d(a[0], a[1], a[2], x, y, z, c[0], c[1], c[2]);
}

// For the commands that can do without a base, such as new, load, close and update. Argument 0 is
// handed on even when it is null, and each of them handles that case.
zt_tbase* optionalbase() { return static_cast<zt_tbase*>(zt_vek_argumentvoid(0)); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Base files.

zt_tbase* zt_baseed_newbase(zt_tbase* old)
{
    // The old base is freed first, so the caller must replace its pointer with the result.
    zt_baseed_closebase(old);
    zt_tbase* base = zt_base_new();
    // A new base starts with an empty world rather than with none, so it has one to show and to
    // test against at once.
    zt_base_insertworld3d(base, zt_world3d_createemptyworld3d());
    return base;
}

void zt_baseed_setbasename(zt_tbase* base)
{
    if (base == nullptr)
        return;
    // The name is edited in a local copy and handed back through the setter.
    char name[ZT_STR_SIZE];
    zt_str_copy(name, zt_base_getname(base));
    zt_winbox_stringmodify("Base name", name, -1, -1);
    zt_base_setname(base, name);
}

zt_tbase* zt_baseed_loadbase(zt_tbase* old, const char* filename)
{
    // The old base is closed before the user is asked. A cancel or a failed load returns null with
    // nothing open, and the caller's old pointer is dead in each case.
    zt_baseed_closebase(old);
    char name[ZT_STR_SIZE];
    zt_baseed_askfile(filename, "Load base", kBaseFilter, name);
    if (name[0] == 0)
        return nullptr;
    zt_tbase* base = zt_base_load(name);
    zt_str_copy(ptr_tbaseed.basename, name);
    if (base == nullptr)
        return nullptr;
    // The base and its world are checked before the caller sees them, and the view is reset only
    // after a successful load.
    zt_base_check(base);
    zt_world3d_check(zt_base_getworld3d(base));
    zt_baseed_resetview();
    return base;
}

// A base opened without its compiled scripts shows its content and runs nothing.
zt_tbase* zt_baseed_safeloadbase(zt_tbase* old, const char* filename)
{
    zt_tbase* base = zt_baseed_loadbase(old, filename);
    if (base == nullptr)
        return nullptr;
    // The scripts are removed after an ordinary load, so everything else in the base is the same
    // as in a normal opening.
    int32_t size = 0;
    void* data = nullptr;
    zt_base_getvez(base, &size, &data);
    if (size != 0)
        zt_mem_deallocdebug(data, "zt_baseedbase.cpp", __LINE__);
    // Cleared after the block is freed, so the base does not keep a pointer to released memory.
    // With no scripts present this changes nothing that matters.
    zt_base_setvez(base, 0, nullptr);
    return base;
}

// The old file is kept as name.bak, or the base is not saved; the base's writer replaces the
// file only once it is whole.
int zt_baseed_savebase(zt_tbase* base)
{
    if (base == nullptr)
        return -1;
    // A size of 0 covers a base that has no file name yet as well as one whose file is missing or
    // empty. There is nothing to back up then, so the user is asked for a name.
    if (zt_file_getsize(ptr_tbaseed.basename) == 0)
        return zt_baseed_saveasbase(base, "");
    if (zt_file_backupbeforesave(ptr_tbaseed.basename) != 0)
        return -1;
    // The check runs just before writing, so what it puts right is also in the file.
    zt_base_check(base);
    return zt_base_save(base, ptr_tbaseed.basename);
}

int zt_baseed_saveasbase(zt_tbase* base, const char* filename)
{
    if (base == nullptr)
        return -1;
    char name[ZT_STR_SIZE];
    // The dialog starts from filename and leaves its answer in name; an empty answer is the
    // cancel, and nothing is written.
    zt_baseed_askfile(filename, "Save base", kBaseFilter, name);
    if (name[0] == 0)
        return -1;
    zt_base_check(base);
    const int answer = zt_base_save(base, name);
    // The chosen file becomes the current one, so a later plain save goes there.
    zt_str_copy(ptr_tbaseed.basename, name);
    return answer;
}

void zt_baseed_mergebase(zt_tbase* base, const char* filename)
{
    if (base == nullptr)
        return;
    char name[ZT_STR_SIZE];
    zt_baseed_askfile(filename, "Select base", kBaseFilter, name);
    if (name[0] == 0)
        return;
    zt_tbase* other = zt_base_load(name);
    if (other == nullptr)
        return;
    // The second base is only a source and is freed straight after the merge. The remembered file
    // name stays that of the open base, so the next save does not go to the merged file.
    zt_base_merge(base, other);
    zt_base_free(other);
}

// Frees the base and forgets its file name, which would otherwise send the next save to the closed
// base's file. The caller's pointer is dead afterwards. With a null base nothing happens, and the
// name stays.
void zt_baseed_closebase(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_free(base);
    ptr_tbaseed.basename[0] = 0;
}

// ---------------------------------------------------------------------------------------------
// Sorting for the tree.

void zt_baseed_update(zt_tbase* base)
{
    // The editor's own lists exist without an open base, so they are sorted in each case. Their
    // indices change here, so an index kept from before the call must be looked up again.
    sortcells(ptr_tbaseed.nbbasic, ptr_tbaseed.basics,
              [](void* a, void* b, void*) { return zt_baseed_updatebasiccb(a, b); });
    sortcells(ptr_tbaseed.nbfield, ptr_tbaseed.fields,
              [](void* a, void* b, void*) { return zt_baseed_updatefieldcb(a, b); });
    sortcells(ptr_tbaseed.nbgrapheditor, ptr_tbaseed.grapheditors,
              [](void* a, void* b, void*) { return zt_baseed_updategrapheditorcb(a, b); });
    // Applied on each update, so an edit of the project field takes effect the next time the tree
    // is refreshed.
    applytexturecache(ptr_tbaseed.projectfield);
    if (base != nullptr)
        sortbase(base);
}

// A script module is named by its source document.
int zt_baseed_updatebasiccb(void* a, void* b)
{
    // The modules are stored as whole records, so the address is cast directly; the name belongs
    // to the source document inside.
    return after(zt_winbox_texteditorgetname(static_cast<zt_tbaseedbasic*>(a)->source),
                 zt_winbox_texteditorgetname(static_cast<zt_tbaseedbasic*>(b)->source));
}

// Templates without a name key all compare as "No name", so they stand together among the named
// ones, for example after "Monster" and before "Path".
int zt_baseed_updatefieldcb(void* a, void* b)
{
    auto name = [](void* c) {
        zt_tfield* field = cell<zt_tfield>(c);
        return zt_field_getkeyindex(field, "baseed_field") >= 0 ? zt_field_getnamedkeyvalue(field, "baseed_field")
                                                                : "No name";
    };
    return after(name(a), name(b));
}

// The list holds pointers to graph editors, so each address is read through once before the name
// is asked for.
int zt_baseed_updategrapheditorcb(void* a, void* b)
{
    return after(zt_grapheditor_getname(cell<zt_tgrapheditor>(a)), zt_grapheditor_getname(cell<zt_tgrapheditor>(b)));
}

// Works on two model records. The model sort calls it with addresses it finds through its index
// list, not with the addresses that the sort itself passes.
int zt_baseed_updatemodelcb(void* a, void* b)
{
    return after(zt_model_getname(static_cast<zt_tmodel*>(a)), zt_model_getname(static_cast<zt_tmodel*>(b)));
}

// Takes actor records directly, as they lie in the base's list.
int zt_baseed_updateactorcb(void* a, void* b)
{
    return after(zt_actor_getname(static_cast<zt_tactor*>(a)), zt_actor_getname(static_cast<zt_tactor*>(b)));
}

int zt_baseed_updatelightcb(void* a, void* b)
{
    return after(zt_light_getname(static_cast<zt_tlight*>(a)), zt_light_getname(static_cast<zt_tlight*>(b)));
}

// A shadow record is named by its sector and its object: "sector:object".
int zt_baseed_updatebaseshadowcb(void* a, void* b)
{
    auto name = [](void* c) {
        // The name arrays are read up to ZT_BASE_NAMESIZE bytes at most, so a name that fills its
        // array without a closing zero is still read within bounds.
        const auto* shadow = static_cast<const zt_tbaseshadow*>(c);
        return std::string(shadow->sectorname, strnlen(shadow->sectorname, ZT_BASE_NAMESIZE)) + ":" +
               std::string(shadow->objname, strnlen(shadow->objname, ZT_BASE_NAMESIZE));
    };
    // The two joined strings live until the whole call is done, so their text may be passed on
    // here. Shadows are grouped by sector first: "hall:box" comes before "hall:lamp".
    return after(name(a).c_str(), name(b).c_str());
}

int zt_baseed_updatebitmapcb(void* a, void* b)
{
    // The list holds materials, and each is named by its bitmap.
    auto name = [](void* c) { return zt_bitmap_getname(zt_material3d_getbitmap(cell<zt_tmaterial3d>(c))); };
    return after(name(a), name(b));
}

int zt_baseed_updatepathcb(void* a, void* b)
{
    return after(zt_path_getname(cell<zt_tpath>(a)), zt_path_getname(cell<zt_tpath>(b)));
}

int zt_baseed_updatepathfindcb(void* a, void* b)
{
    return after(zt_pathfind_getname(cell<zt_tpathfind>(a)), zt_pathfind_getname(cell<zt_tpathfind>(b)));
}

// The event box array also passes the address of a slot, so the pointer is read the same way as in
// the plain lists.
int zt_baseed_updateeventboxcb(void* a, void* b)
{
    return after(zt_eventbox_getname(cell<zt_teventbox>(a)), zt_eventbox_getname(cell<zt_teventbox>(b)));
}

// ---------------------------------------------------------------------------------------------
// The 3D cursor: where the pointer's ray first meets the world, else just before the camera.

int32_t zt_baseed_updatecursorpos(zt_tbase* base)
{
    float* cursor = ptr_tbaseed.cursorpos;
    // Without a base there is no world to point at, so the cursor goes back to the origin and 0
    // reports that it was not placed.
    if (base == nullptr) {
        cursor[0] = cursor[1] = cursor[2] = 0.0f;
        return 0;
    }
    // Outside cursor mode 1, or with the pointer left of or above the view, the cursor keeps its
    // last position.
    if (ptr_tbaseed.cursormode != 1 || zt_mouse_getposx() < ptr_tbaseed.viewleft ||
        zt_mouse_getposy() < ptr_tbaseed.viewtop)
        return 0;
    float x, y, z, nx, ny, nz;
    // The far end of the ray: the point under the pointer at depth 32768. The test then runs
    // between it and the camera position with a radius of 1.
    pointerpoint(32768.0f, &x, &y, &z);
    const float* c = ptr_tbaseed.camerapos;
    // The point is passed by address, so a hit leaves the meeting point in x, y and z. The normal
    // is delivered as well but not used. On a miss the point is computed afresh at depth 1, just
    // in front of the camera.
    if (zt_world3d_testcol3dcylinder(zt_base_getworld3d(base), 0, &x, &y, &z, &nx, &ny, &nz, c[0], c[1], c[2], 1.0f) ==
        0)
        pointerpoint(1.0f, &x, &y, &z);
    cursor[0] = x, cursor[1] = y, cursor[2] = z;
    // A hit and a miss both give 1, so the result tells that the cursor was placed, not that the
    // world was met.
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The base's own field.

void zt_baseed_editbasefield(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_tfield* field = zt_base_getfield(base);
    if (field == nullptr)
        field = zt_field_new();
    zt_twinboxtree* tree = zt_winbox_texteditorcreatetreeselect(nullptr);
    // The dialog's result replaces the pointer, and the code below uses only that one. The tree
    // serves the dialog alone and is closed right after it.
    field = zt_winbox_field(field, "Base field", tree, -1, -1);
    zt_winbox_closetreeselect(tree);
    // An empty field is freed and stored as null, so opening and leaving the editor on a base
    // without a field adds nothing to it.
    if (isempty(field)) {
        zt_field_free(field);
        field = nullptr;
    }
    zt_base_setfield(base, field);
}

// The base's field becomes a copy of the keys of the chosen template.
void zt_baseed_importbasefield(zt_tbase* base)
{
    if (base == nullptr)
        return;
    // Each line carries its template's index, so the answer can be used directly as a place in the
    // list.
    for (int32_t t = 0; t < ptr_tbaseed.nbfield; t++)
        zt_winbox_addselect(t, zt_field_getnamedkeyvalue(ptr_tbaseed.fields[t], "Baseed_field"), 0);
    const int chosen = zt_winbox_select("Select field", nullptr, nullptr, -1, -1, 0);
    // Nothing has been changed up to here, so a cancel keeps the base's present field.
    if (chosen < 0 || chosen >= ptr_tbaseed.nbfield)
        return;
    zt_field_free(zt_base_getfield(base));
    zt_tfield* field = zt_field_new();
    // Copied key by key, so later changes to the template do not reach the base, nor the reverse.
    // The template's name key comes along and lets an export find its way back.
    copykeys(ptr_tbaseed.fields[chosen], field);
    zt_base_setfield(base, field);
}

// The base's field becomes a new template, in place of the first one that bears the same name;
// a field without a name replaces none.
void zt_baseed_exportbasefield(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_tfield* field = zt_base_getfield(base);
    if (zt_field_getkeyindex(field, kTemplateKey) >= 0) {
        // This text belongs to the base's field and not to a template, so it stays valid when a
        // template is deleted in the loop.
        const char* name = zt_field_getnamedkeyvalue(field, kTemplateKey);
        for (int32_t t = 0; t < ptr_tbaseed.nbfield; t++) {
            zt_tfield* other = ptr_tbaseed.fields[t];
            if (zt_field_getkeyindex(other, kTemplateKey) >= 0 &&
                zt_str_cmpcase(zt_field_getnamedkeyvalue(other, kTemplateKey), name) == 0) {
                zt_baseed_deleteindexedfield(t);
                // The loop must stop here, since the deletion changes the list and its count.
                // Further templates of the same name are left alone.
                break;
            }
        }
    }
    zt_baseed_insertfield();
    // The new template is taken from the end of the list. This is read after the insertion,
    // because both the array and the count may have changed.
    zt_tfield* copy = ptr_tbaseed.fields[ptr_tbaseed.nbfield - 1];
    // The new field is emptied first, so the template ends up with the base field's keys and no
    // others.
    zt_field_deleteall(copy);
    copykeys(field, copy);
}

// ---------------------------------------------------------------------------------------------
// Script bindings.

void* zt_gbaseed_newbase() { return zt_baseed_newbase(optionalbase()); }

int zt_gbaseed_setbasename() { return onbase<zt_baseed_setbasename>(__LINE__); }

// The string argument is a temporary that lives until the end of the whole call, so its text may
// be passed on here but not stored for later.
void* zt_gbaseed_loadbase() { return zt_baseed_loadbase(optionalbase(), zt_tvekstringargument(1).text); }

void* zt_gbaseed_safeloadbase() { return zt_baseed_safeloadbase(optionalbase(), zt_tvekstringargument(1).text); }

int zt_gbaseed_savebase()
{
    zt_tbase* base = basearg(__LINE__);
    return base != nullptr ? zt_baseed_savebase(base) : 0;
}

int zt_gbaseed_saveasbase()
{
    zt_tbase* base = basearg(__LINE__);
    return base != nullptr ? zt_baseed_saveasbase(base, zt_tvekstringargument(1).text) : 0;
}

int zt_gbaseed_mergebase() { return onfile<zt_baseed_mergebase>(__LINE__); }

int zt_gbaseed_closebase()
{
    zt_baseed_closebase(optionalbase());
    return 0;
}

int zt_gbaseed_update()
{
    zt_baseed_update(optionalbase());
    return 0;
}

// The cursor's coordinates, cut toward zero, into the three argument variables.
int zt_gbaseed_getcursorpos()
{
    // Fractions are lost on the way to the script: 12.9 arrives as 12 and -2.7 as -2. Reading the
    // cursor and setting it back can therefore move it by almost one unit per axis.
    for (int axis = 0; axis < 3; axis++)
        zt_vek_setargumentint(axis, zt_str_floattoint(ptr_tbaseed.cursorpos[axis]));
    return 0;
}

int zt_gbaseed_setcursorpos()
{
    // A script can set whole units only. The values are stored as given, without a test against
    // the world, and stay until the next cursor update that places the point itself.
    for (int axis = 0; axis < 3; axis++)
        ptr_tbaseed.cursorpos[axis] = static_cast<float>(zt_vek_argumentint(axis));
    return 0;
}

// The script receives 1 when the cursor was placed and 0 when it was left alone or reset for want
// of a base.
int zt_gbaseed_updatecursorpos() { return zt_baseed_updatecursorpos(optionalbase()); }

int zt_gbaseed_editbasefield() { return onbase<zt_baseed_editbasefield>(__LINE__); }

int zt_gbaseed_importbasefield() { return onbase<zt_baseed_importbasefield>(__LINE__); }

int zt_gbaseed_exportbasefield() { return onbase<zt_baseed_exportbasefield>(__LINE__); }
