// The level editor's commands on a base's pictures and key-framed paths: pictures added from
// files, deleted and edited in the material dialog; paths made at the placement point, imported
// from a scene's camera, loaded, saved, copied, deleted, refined and edited whole or key by key in
// their property dialogs.
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/editors/leveleditor/zt_baseedpathwork.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_world3d.hpp"

using namespace zt_baseedbind;
using namespace zt_baseedpathwork;

// ------------------------------------------------------------------ pictures

namespace {

const char* bitmapname(zt_tbase* base, int i) { return zt_bitmap_getname(zt_base_getindexedbitmap(base, i)); }

// Gives the chosen picture's index in the base, or a negative number when nothing was chosen;
// callers test for that before they use it.
int choosebitmap(zt_tbase* base, const char* title)
{
    return choose(title, zt_base_getnbbitmap(base), [base](int i) { return bitmapname(base, i); });
}
} // namespace

void zt_baseed_insertbitmap(zt_tbase* base)
{
    if (base == nullptr)
        return;
    // Asks again after each picture, so one command can add several; the loop ends when the loader
    // returns no picture.
    while (zt_tbitmap* picture = zt_skeno_load())
        zt_base_insertbitmap(base, picture);
}

void zt_baseed_deletebitmap(zt_tbase* base)
{
    if (base == nullptr)
        return;
    // The list is built afresh from the base after each deletion, so the chosen number fits the
    // pictures that are left. A negative choice ends the command.
    for (int chosen = choosebitmap(base, "Select bitmap to delete"); chosen >= 0;
         chosen = choosebitmap(base, "Select bitmap to delete"))
        zt_base_deletebitmap(base, chosen);
}

void zt_baseed_editbitmap(zt_tbase* base, int32_t index)
{
    if (base == nullptr)
        return;
    if (index == kAsk)
        index = choosebitmap(base, "Select bitmap");
    // One test covers both sources of the index: a list left without a choice gives a negative
    // number, and a script may pass a number past the last picture. With 3 pictures only 0, 1 and
    // 2 open the material dialog.
    if (index >= 0 && index < zt_base_getnbbitmap(base))
        zt_material3d_edit(zt_base_getindexedbitmapmaterial3d(base, index));
}

// ------------------------------------------------------------------ paths

namespace {
constexpr uint32_t kNewPathSpeed = 256;
// Size of the name buffer with its closing zero, so a name holds at most 39 characters.
constexpr int kPathNameChars = 40;
constexpr int kSpeedMax = 65535;
constexpr int kPositionMin = -2147483647;
constexpr int kPositionMax = 2147483646;
// The last angle before a full turn: a quarter turn is 2048 units, so a whole one is 8192 and the
// field covers 0 to 8191.
constexpr int kAngleMax = 8191;
constexpr int kTessellateDistance = 50;
constexpr int kTessellateMax = 65536;

zt_tpath* pathat(zt_tbase* base, int32_t index) { return zt_base_getindexedpath(base, index); }

// Callers must go on with the index returned here and not the one they passed, since the choice
// may replace it. They don't test the number itself; the null test on the path looked up with it
// stops a command that has no path.
int32_t pickpath(zt_tbase* base, int32_t index, const char* title)
{
    return pick(index, title, zt_base_getnbpath(base), [base](int i) { return zt_path_getname(pathat(base, i)); });
}

// A list of the path's keys, "Key 0", "Key 1", ..., and "Key last" after them when asked, in key
// order.
int choosekey(zt_tpath* path, const char* title, bool last)
{
    const int32_t count = zt_path_getnbkey(path);
    char name[32];
    // The result is used directly as a key number. On a path with 3 keys and last set, the entries
    // are 0 to 3, and "Key last" gives 3, the position just behind the existing keys, which makes
    // an insertion there an append.
    return choose(
        title, count + (last ? 1 : 0),
        [&](int i) {
            if (i == count)
                return "Key last";
            // All the entries share this one buffer, so a returned text lasts only until the next
            // entry is asked for.
            zt_str_copy(name, "Key ");
            zt_str_appenddec(name, i);
            // The cast makes both returns of the lambda const char*; without it the deduced return
            // types would differ and the code would not compile.
            return static_cast<const char*>(name);
        },
        kUnsorted);
}

// Sets key to the placement point, looking as the editor camera does (without roll).
void placekey(zt_tbase* base, zt_tpath* path, int32_t key)
{
    float p[3];
    placementpoint(base, p);
    zt_path_setkey(path, key, p[0], p[1], p[2], ptr_tbaseed.cameraang[0], ptr_tbaseed.cameraang[1], 0);
}

// Gives a path the base just took its new name and speed.
void namenewpath(zt_tpath* path)
{
    zt_path_setname(path, "New path");
    zt_path_setanimationspeed(path, kNewPathSpeed);
}

// Reads key 0, which stands for the position of the whole path in the dialog. The path must
// therefore have at least one key, a rule that the key deletion command keeps too.
float keyposition(zt_tpath* path, int axis)
{
    float p[3] = {};
    int32_t a[3] = {};
    zt_path_getkey(path, 0, &p[0], &p[1], &p[2], &a[0], &a[1], &a[2]);
    return p[axis];
}

// Moves the whole path so that its key 0 lies at point.
void movepathto(zt_tpath* path, const float point[3])
{
    // The three differences are worked out before the call, so they all refer to the old position.
    // With key 0 at (10, 0, 5) and the point at (30, 0, 0) the path shifts by (20, 0, -5), and its
    // shape stays the same.
    zt_path_move(path, point[0] - keyposition(path, 0), point[1] - keyposition(path, 1),
                 point[2] - keyposition(path, 2));
}

// Callback for dragmode: object must be the zt_tpath handed over with it. Only the dragged axis
// gets a shift, and as the move is relative, the keys keep the fractions of their coordinates.
void dragpath(void* object, int axis, int delta)
{
    float d[3] = {};
    d[axis] = static_cast<float>(delta);
    zt_path_move(static_cast<zt_tpath*>(object), d[0], d[1], d[2]);
}

// The buttons of the path dialog that change the path or the camera; true when one did.
bool pathbuttons(zt_twbwindow* w, zt_tbase* base, zt_tpath* path, int32_t axes)
{
    float point[3];
    if (pressed(w, "Move")) {
        dragmode(base, w, axes, dragpath, path);
        return true;
    }
    if (pressed(w, "Goto camera")) {
        movepathto(path, ptr_tbaseed.camerapos);
        return true;
    }
    if (pressed(w, "Find floor")) {
        zt_path_recaletofloor(path, zt_base_getworld3d(base), 0);
        return true;
    }
    if (pressed(w, "Cursor cast")) {
        // The point is used only when the cast succeeded. The button counts as handled either way,
        // so the dialog redraws after a miss as well.
        if (cursorcast(base, point))
            movepathto(path, point);
        return true;
    }
    if (pressed(w, "Locate")) {
        zt_base_setcamerapos(base, keyposition(path, 0), keyposition(path, 1), keyposition(path, 2));
        return true;
    }
    return false;
}

// The values behind the path dialog's controls. The controls are given the addresses of these
// fields, so the object has to stay in place until the window is killed.
struct tpathvalues
{
    char name[kPathNameChars];
    int32_t speed;
    int32_t axes;
};

void pathcontrols(zt_twbwindow* w, tpathvalues& v)
{
    text(w, "Name", 2, 2, kPathNameChars, v.name);
    number(w, "Animation speed", 2, 14, 5, 0, kSpeedMax, &v.speed);
    axisboxes(w, {2, 61, 114}, {27, 27, 27}, &v.axes);
    button(w, "Move", 2, 37);
    button(w, "Goto camera", 24, 37);
    button(w, "Find floor", 75, 37);
    button(w, "Cursor cast", 122, 37);
    button(w, "Locate", 173, 37);
}

// One pass of the path dialog's controls; true when the path or the camera changed.
bool pathpass(zt_twbwindow* w, zt_tbase* base, zt_tpath* path, tpathvalues& v)
{
    bool changed = false;
    if (pressed(w, "Name")) {
        zt_path_setname(path, v.name);
        changed = true;
    }
    if (pressed(w, "Animation speed")) {
        zt_path_setanimationspeed(path, static_cast<uint32_t>(v.speed));
        changed = true;
    }
    // The buttons stand on the left of the || so that they are polled even when a field has
    // already changed in this pass.
    return pathbuttons(w, base, path, v.axes) || changed;
}

void pathdialog(zt_tbase* base, int32_t index)
{
    zt_tpath* path = pathat(base, index);
    zt_twbwindow* w = dialog("Path property", 202, 49);
    if (w == nullptr)
        return;
    tpathvalues v{};
    // One less than the buffer size, which leaves room for the closing zero.
    copytext(v.name, zt_path_getname(path), kPathNameChars - 1);
    v.speed = static_cast<int32_t>(zt_path_getanimationspeed(path));
    v.axes = kAllAxes;
    pathcontrols(w, v);
    do {
        zt_keyboard_inkey();
        zt_winbox_windowdisplay(w);
        if (pathpass(w, base, path, v)) {
            redraw(w);
            // The path is looked up again by its index after each change, so the rest of the loop
            // doesn't depend on the old pointer. The index must go on naming the same path while
            // the dialog is open.
            path = pathat(base, index);
        }
    } while (step(w));
    zt_winbox_windowkill(w);
}

// ------------------------------------------------------------------ path key dialog

// The key as the dialog shows it: whole coordinates and angles, written back all at once.
struct tkeyvalues
{
    zt_tpath* path;
    int32_t key;
    char index[48];
    int32_t pos[3];
    int32_t ang[3];
    int32_t axes;
};

void readkey(tkeyvalues& v)
{
    float p[3];
    zt_path_getkey(v.path, v.key, &p[0], &p[1], &p[2], &v.ang[0], &v.ang[1], &v.ang[2]);
    for (int k = 0; k < 3; k++)
        v.pos[k] = zt_str_floattoint(p[k]);
    // The text is emptied first because the number is appended. This runs on each pass of the
    // dialog, and without it key 3 would show as "3", then "33", then "333". It also undoes
    // whatever is typed into the index field, which is for display only.
    zt_str_copy(v.index, "");
    zt_str_appenddec(v.index, v.key);
}

void writekey(const tkeyvalues& v, float x, float y, float z)
{
    zt_path_setkey(v.path, v.key, x, y, z, v.ang[0], v.ang[1], v.ang[2]);
}

// Takes all six values from the fields, so they must hold the key's current state: readkey has to
// run after any change that goes past them, or this would put the old values back.
void writeshown(const tkeyvalues& v)
{
    writekey(v, static_cast<float>(v.pos[0]), static_cast<float>(v.pos[1]), static_cast<float>(v.pos[2]));
}

void dragkeyposition(void* object, int axis, int delta)
{
    // The object must be the tkeyvalues of the open dialog, not the path. The shift adds up in the
    // shown value, which is then written to the key: at 100, a delta of 5 and another of 5 give
    // 105 and 110.
    auto& v = *static_cast<tkeyvalues*>(object);
    v.pos[axis] += delta;
    writeshown(v);
}

void dragkeyangle(void* object, int axis, int delta)
{
    auto& v = *static_cast<tkeyvalues*>(object);
    v.ang[axis] += delta;
    writeshown(v);
}

void keycontrols(zt_twbwindow* w, tkeyvalues& v)
{
    text(w, "Index", 2, 2, 48, v.index);
    zt_winbox_windowcreatelineressource(w, "Line", "Line", 2, 14, 233, 0);
    const char* pos[3] = {"Posx", "Posy", "Posz"};
    const char* ang[3] = {"Angx", "Angy", "Angz"};
    for (int k = 0; k < 3; k++) {
        // The rows lie at 19, 31 and 43, the same heights as the axis boxes below, so each box
        // stands beside the position and angle of its axis.
        number(w, pos[k], 2, 19 + 12 * k, 10, kPositionMin, kPositionMax, &v.pos[k]);
        number(w, ang[k], 108, 19 + 12 * k, 5, 0, kAngleMax, &v.ang[k]);
    }
    axisboxes(w, {195, 195, 195}, {19, 31, 43}, &v.axes);
    button(w, "Move", 2, 55);
    button(w, "Rotate", 25, 55);
    button(w, "Goto camera", 56, 55);
    button(w, "Find floor", 107, 55);
    button(w, "Cursor cast", 154, 55);
    button(w, "Locate", 205, 55);
}

// "Goto camera": the editor camera takes the base's; the key takes the camera.
void keytocamera(zt_tbase* base, tkeyvalues& v)
{
    // Must come first, or the key would get the position the editor camera had before the base's
    // camera moved. The key then takes the full float position and all three angles, roll
    // included, where placekey sets the roll to 0.
    zt_baseed_aquirecamera(base);
    const float* p = ptr_tbaseed.camerapos;
    const int32_t* a = ptr_tbaseed.cameraang;
    zt_path_setkey(v.path, v.key, p[0], p[1], p[2], a[0], a[1], a[2]);
}

bool keybuttons(zt_twbwindow* w, zt_tbase* base, tkeyvalues& v)
{
    float point[3];
    if (pressed(w, "Move"))
        dragmode(base, w, v.axes, dragkeyposition, &v);
    else if (pressed(w, "Rotate"))
        dragmode(base, w, v.axes, dragkeyangle, &v);
    else if (pressed(w, "Goto camera"))
        keytocamera(base, v);
    else if (pressed(w, "Find floor")) {
        const float from[3] = {float(v.pos[0]), float(v.pos[1]), float(v.pos[2])};
        // Only the height comes from the search; x and z are the shown whole values. Without a
        // floor the key stays as it is. The new height goes straight to the key, and the fields
        // catch up when the dialog reads it back.
        if (findfloor(base, from, &point[1]))
            writekey(v, float(v.pos[0]), point[1], float(v.pos[2]));
    } else if (pressed(w, "Cursor cast")) {
        if (cursorcast(base, point))
            writekey(v, point[0], point[1], point[2]);
    } else if (pressed(w, "Locate")) {
        // Both cameras get the position, so the editor camera and the base's agree afterwards. The
        // angles of both are left alone.
        for (int k = 0; k < 3; k++)
            ptr_tbaseed.camerapos[k] = float(v.pos[k]);
        zt_base_setcamerapos(base, float(v.pos[0]), float(v.pos[1]), float(v.pos[2]));
    } else
        return false;
    return true;
}

bool keypass(zt_twbwindow* w, zt_tbase* base, tkeyvalues& v)
{
    bool edited = false;
    // The call to pressed stands before the || so that each of the six fields is polled, even
    // after one has reported an edit.
    for (const char* name : {"Posx", "Posy", "Posz", "Angx", "Angy", "Angz"})
        edited = pressed(w, name) || edited;
    // Typed values go to the key before the buttons are handled, so a button pressed in the same
    // pass works on a key that already has them.
    if (edited)
        writeshown(v);
    return keybuttons(w, base, v) || edited;
}

void keydialog(zt_tbase* base, int32_t index, int32_t key)
{
    zt_twbwindow* w = dialog("Path key property", 235, 67);
    if (w == nullptr)
        return;
    tkeyvalues v{pathat(base, index), key, "", {}, {}, kAllAxes};
    readkey(v);
    keycontrols(w, v);
    // The edits of the last step are written before the shown values are read back.
    do {
        zt_keyboard_inkey();
        if (keypass(w, base, v)) {
            redraw(w);
            v.path = pathat(base, index);
        }
        // Runs on each pass, changed or not, and before the window is displayed, so the fields
        // show what floor search, cursor cast or camera wrote to the key.
        readkey(v);
        zt_winbox_windowdisplay(w);
    } while (step(w));
    zt_winbox_windowkill(w);
}

} // namespace

void zt_baseed_pathinsert(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_tpath* path = zt_path_new();
    zt_base_insertpath(base, path);
    namenewpath(path);
    // The key must exist before placekey can set it, so it is inserted first.
    zt_path_insertkey(path, 0);
    placekey(base, path, 0);
    // Opens the dialog on the last index, which counts on the base adding new paths at the end:
    // with 3 paths before, the new one is number 3 of 4.
    zt_baseed_pathproperty(base, zt_base_getnbpath(base) - 1);
}

void zt_baseed_pathimport(zt_tbase* base)
{
    char name[kNameSize] = "";
    if (base == nullptr || !zt_baseed_askfile("", "Select scene", "scn", name))
        return;
    zt_tscn3d* scene = zt_scn3d_load(name);
    if (scene == nullptr)
        return;
    // Kept in a variable because the answer is needed again after the scene has been freed. A
    // scene without camera animation adds no path and opens no dialog.
    const bool camera = zt_scn3d_getnbcameraanim(scene) > 0;
    if (camera) {
        zt_tpath* path = zt_path_new();
        zt_path_importscn3d(path, scene);
        zt_base_insertpath(base, path);
        namenewpath(path);
    }
    // The scene is freed whether or not it gave a path, and before the dialog opens, so it isn't
    // held in memory while the user edits.
    zt_scn3d_free(scene);
    if (camera)
        zt_baseed_pathproperty(base, zt_base_getnbpath(base) - 1);
}

void zt_baseed_pathdelete(zt_tbase* base, int32_t index)
{
    if (base == nullptr)
        return;
    index = pickpath(base, index, "Select path to delete");
    if (pathat(base, index) != nullptr)
        zt_base_deletepath(base, index);
}

// Unlike a new or imported path, a loaded one gets neither the name "New path" nor the default
// speed, and no dialog opens.
void zt_baseed_pathload(zt_tbase* base, const char* filename)
{
    char name[kNameSize];
    if (base == nullptr || !zt_baseed_askfile(filename, "Load path", "pth", name))
        return;
    if (zt_tpath* path = zt_path_load(name))
        zt_base_insertpath(base, path);
}

// Returns -1 when there is no base, no path or no file name; otherwise the result of zt_path_save
// is passed on.
int zt_baseed_pathsave(zt_tbase* base, int32_t index, const char* filename)
{
    if (base == nullptr)
        return -1;
    zt_tpath* path = pathat(base, pickpath(base, index, "Select path"));
    char name[kNameSize];
    if (path != nullptr && zt_baseed_askfile(filename, "Save path", "pth", name))
        return zt_path_save(path, name);
    return -1;
}

void zt_baseed_pathcopy(zt_tbase* base, int32_t index)
{
    if (base == nullptr)
        return;
    index = pickpath(base, index, "Select path to copy");
    if (pathat(base, index) != nullptr)
        zt_base_copypath(base, index);
}

void zt_baseed_pathproperty(zt_tbase* base, int32_t index)
{
    if (base == nullptr)
        return;
    index = pickpath(base, index, "Select path");
    if (pathat(base, index) != nullptr)
        pathdialog(base, index);
}

void zt_baseed_pathinsertkey(zt_tbase* base, int32_t index)
{
    if (base == nullptr)
        return;
    index = pickpath(base, index, "Select path");
    zt_tpath* path = pathat(base, index);
    if (path == nullptr)
        return;
    // The position may equal the number of keys, by way of "Key last", which appends. Keys from
    // the chosen one on move up by one, and the new key is set to the placement point before its
    // dialog opens.
    const int key = choosekey(path, "Select path key to insert", true);
    if (key < 0)
        return;
    zt_path_insertkey(path, key);
    placekey(base, path, key);
    keydialog(base, index, key);
}

void zt_baseed_pathdeletekey(zt_tbase* base, int32_t index)
{
    if (base == nullptr)
        return;
    zt_tpath* path = pathat(base, pickpath(base, index, "Select path"));
    // A path keeps at least one key: from 3 keys at most two can go, and with one left no list is
    // shown. The count is read again for each round.
    while (zt_path_getnbkey(path) > 1) {
        const int key = choosekey(path, "Select path key to delete", false);
        if (key < 0)
            return;
        zt_path_deletekey(path, key);
    }
}

void zt_baseed_pathkeyproperty(zt_tbase* base, int32_t index, int32_t key)
{
    if (base == nullptr)
        return;
    index = pickpath(base, index, "Select path");
    zt_tpath* path = pathat(base, index);
    if (path == nullptr)
        return;
    if (key == kAsk)
        key = choosekey(path, "Select path key to edit", false);
    // Also turns away a list left without a choice, which gives a negative number. For a path with
    // 5 keys only 0 to 4 open the dialog.
    if (key >= 0 && key < zt_path_getnbkey(path))
        keydialog(base, index, key);
}

void zt_baseed_pathtessellate(zt_tbase* base, int32_t index)
{
    if (base == nullptr)
        return;
    zt_tpath* path = pathat(base, pickpath(base, index, "Select path"));
    if (path == nullptr)
        return;
    // The starting value in the dialog, which is given the range 1 to 65536, so a distance of zero
    // isn't offered.
    int32_t distance = kTessellateDistance;
    zt_winbox_modify("Distance max", &distance, 1, kTessellateMax, kCentred, kCentred);
    zt_path_tessellate(path, static_cast<float>(distance));
}

// Script bindings: the base, then the indices and the file name in the commands' order.

int zt_gbaseed_insertbitmap() { return onbase<zt_baseed_insertbitmap>(__LINE__); }
int zt_gbaseed_deletebitmap() { return onbase<zt_baseed_deletebitmap>(__LINE__); }
int zt_gbaseed_editbitmap() { return onindex<zt_baseed_editbitmap>(__LINE__); }
int zt_gbaseed_pathinsert() { return onbase<zt_baseed_pathinsert>(__LINE__); }
int zt_gbaseed_pathimport() { return onbase<zt_baseed_pathimport>(__LINE__); }
int zt_gbaseed_pathdelete() { return onindex<zt_baseed_pathdelete>(__LINE__); }
int zt_gbaseed_pathcopy() { return onindex<zt_baseed_pathcopy>(__LINE__); }
int zt_gbaseed_pathproperty() { return onindex<zt_baseed_pathproperty>(__LINE__); }
int zt_gbaseed_pathinsertkey() { return onindex<zt_baseed_pathinsertkey>(__LINE__); }
int zt_gbaseed_pathdeletekey() { return onindex<zt_baseed_pathdeletekey>(__LINE__); }
int zt_gbaseed_pathtessellate() { return onindex<zt_baseed_pathtessellate>(__LINE__); }

int zt_gbaseed_pathload() { return onfile<zt_baseed_pathload>(__LINE__); }

int zt_gbaseed_pathsave() { return onindexfile<zt_baseed_pathsave>(__LINE__); }

// Argument 1 is the path index and argument 2 the key number, where kAsk brings up the list of
// keys. Without a base neither is read, and the script gets 0 in each case.
int zt_gbaseed_pathkeyproperty()
{
    if (zt_tbase* base = basearg(__LINE__))
        zt_baseed_pathkeyproperty(base, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}
