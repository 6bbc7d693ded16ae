// The level editor's light and shadow commands: insert, delete, load and save lights, reduce and
// scale them, the light property dialog; insert and delete shadow records and their property
// dialog.
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/editors/leveleditor/zt_baseedplacework.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <climits>
#include <string>

using namespace zt_baseedbind;
using namespace zt_baseedplacework;

namespace {

// Size of every name, path and list text buffer in this file. No length is passed along with the
// buffers handed to the base's name getter, so this has to stay larger than the longest name
// stored there.
constexpr int kNameSize = 512;
// Both limits stop one short of the int32 ends. Positions are stored as floats, so above 16777216
// not every whole number survives: 16777217 typed into an input is stored as 16777216.
constexpr int kPosMin = -2147483647;
constexpr int kPosMax = 2147483646;
// The highest angle that can be typed. It limits the input only: dragshadowang passes its sums on
// without comparing them to it.
constexpr int kAngleMax = 8191;
// Captions that double as the control names pressed looks up, indexed by axis with 0 for x.
// Creation and testing both take them from here, so they can't drift apart.
const char* const kPos[3] = {"Posx", "Posy", "Posz"};
const char* const kAng[3] = {"Angx", "Angy", "Angz"};

zt_tlight* lightat(zt_tbase* base, int index) { return zt_base_getindexedlight(base, index); }

// Turns an index or kAsk into a light's index through the shared resolve, which gets the current
// number of lights and a way to name each. A negative result means no light, and callers test for
// it before they use the index.
int resolvelight(zt_tbase* base, int index, const char* title)
{
    return resolve(index, title, zt_base_getnblight(base),
                   [base](int i) { return zt_light_getname(lightat(base, i)); });
}

// Shadows are listed as sector name "::" object name.
int resolveshadow(zt_tbase* base, int index, const char* title)
{
    // Kept outside the lambda because the returned c_str() must still be valid after the lambda
    // has ended. Each call overwrites the text of the one before.
    std::string text;
    return resolve(index, title, zt_base_getnbshadow(base), [base, &text](int i) {
        // Sector "hall" and object "lamp" give the entry "hall::lamp". Both buffers start as empty
        // texts, so the joined text is terminated whatever the getter writes.
        char sector[kNameSize] = "";
        char object[kNameSize] = "";
        zt_base_getshadowname(base, i, sector, object);
        text = std::string(sector) + "::" + object;
        return text.c_str();
    });
}

// ---------------------------------------------------------------- the light dialog

struct tlightview
{
    // The controls work directly on these fields through the addresses lightwindow hands out, so a
    // view has to live until its window is killed.
    char name[kNameSize];
    int32_t pos[3];
    int32_t radius;
    int32_t color[4];
    // One word shared by the five flag checkboxes, each of which stands for one bit of it.
    int32_t flags;
    // Not a value of the light: the axes that Move may change. It is the only field set here; the
    // others are filled by zt_baseed_lightproperty before the window is built.
    int32_t mask = kAllAxes;
};

// Reads back only what the buttons can change behind the controls' backs. Name, color and flags
// change through their own controls alone, so loading them once is enough.
void refreshlight(zt_tlight* light, tlightview& v)
{
    float p[3];
    zt_light_getfirstpos(light, &p[0], &p[1], &p[2]);
    for (int a = 0; a < 3; a++)
        v.pos[a] = zt_str_floattoint(p[a]);
    v.radius = zt_str_floattoint(zt_light_getradius(light));
}

// Builds the window on the view, or returns null when no dialog can be made. The names given to
// the controls are the keys that testlightvalues and testlightbuttons look up, so a renamed
// control has to be renamed there too.
zt_twbwindow* lightwindow(tlightview& v)
{
    zt_twbwindow* w = dialog("Light property", 300, 71);
    if (w == nullptr)
        return nullptr;
    textinput(w, "Name", 2, 2, 64, v.name);
    // The rows stand at 31, 43 and 55. The axis boxes below get the same 31 and 12, which keeps
    // each box beside its position input.
    for (int a = 0; a < 3; a++)
        intinput(w, kPos[a], 2, 31 + 12 * a, 10, kPosMin, kPosMax, &v.pos[a]);
    intinput(w, "Radius", 2, 19, 5, 0, INT_MAX, &v.radius);
    zt_winbox_windowcreatecolorressource(w, "Color", "Color", 74, 19, &v.color[0], &v.color[1], &v.color[2],
                                         &v.color[3], 0);
    struct tflagbox
    {
        const char* name;
        int x, y;
        uint32_t bit;
    };
    // A new flag needs a row here and its name in the list of testlightvalues; without the second
    // its box would show but never reach the light.
    static const tflagbox kFlags[] = {{"Disabled", 149, 19, ZT_LIGHT_FLAGDISABLED},
                                      {"Ambient", 149, 29, ZT_LIGHT_FLAGAMBIENT},
                                      {"Project to world", 223, 19, ZT_LIGHT_FLAGWORLD},
                                      {"Project to actor", 223, 29, ZT_LIGHT_FLAGACTOR},
                                      {"Project shadow", 223, 39, ZT_LIGHT_FLAGSHADOW}};
    for (const tflagbox& f : kFlags)
        zt_winbox_windowcreatecheckboxressource(w, f.name, f.name, f.x, f.y, f.bit, 0, &v.flags, 0);
    button(w, "Edit field", "Edit field", 254, 59);
    button(w, "Move", "Move", 149, 59);
    button(w, "Goto camera", "Goto camera", 172, 59);
    button(w, "Locate", "Locate", 223, 59);
    axisboxes(w, 74, 31, 12, &v.mask);
    zt_winbox_windowcreatelineressource(w, "Line", "", 1, 14, 298, 0);
    return w;
}

// Called back by the drag mode for each movement. It adds to the stored float, not to the rounded
// number in the view, so fractions survive: 10.5 moved by 3 becomes 13.5.
void draglight(zt_tbase* base, int index, int axis, int delta)
{
    zt_tlight* light = lightat(base, index);
    // A negative axis means there is nothing to move. It has to be caught before it is used as an
    // index into p.
    if (axis < 0 || light == nullptr)
        return;
    float p[3];
    zt_light_getfirstpos(light, &p[0], &p[1], &p[2]);
    p[axis] += static_cast<float>(delta);
    zt_light_setfirstpos(light, p[0], p[1], p[2]);
}

// Writes the values of the controls used in this pass into the light and tells whether a redraw is
// due. It must run before refreshlight, which would replace a typed position with the old one.
bool testlightvalues(zt_twbwindow* w, zt_tlight* light, const tlightview& v)
{
    bool changed = false;
    if (pressed(w, "Name")) {
        zt_light_setname(light, v.name);
        changed = true;
    }
    for (int a = 0; a < 3; a++) {
        if (pressed(w, kPos[a])) {
            // The current position is read again so that just one axis is replaced. A light at
            // (1.5, 2.25, 3) with 7 typed for Posy goes to (1.5, 7, 3) and keeps its fraction on
            // x.
            float p[3];
            zt_light_getfirstpos(light, &p[0], &p[1], &p[2]);
            p[a] = static_cast<float>(v.pos[a]);
            zt_light_setfirstpos(light, p[0], p[1], p[2]);
            changed = true;
        }
    }
    if (pressed(w, "Radius")) {
        zt_light_setradius(light, static_cast<float>(v.radius));
        changed = true;
    }
    if (pressed(w, "Color")) {
        for (int c = 0; c < 4; c++)
            light->color[c] = v.color[c];
        changed = true;
    }
    // Whichever box was used, the whole word is written. The view took the complete flag word from
    // the light, so bits that have no box here are carried through.
    for (const char* name : {"Disabled", "Ambient", "Project to world", "Project to actor", "Project shadow"}) {
        if (pressed(w, name)) {
            light->flag = static_cast<uint32_t>(v.flags);
            changed = true;
        }
    }
    return changed;
}

// Runs at most one button a pass and returns true for it, which makes the caller redraw. The light
// isn't tested for null: the index must be one that resolvelight accepted.
bool testlightbuttons(zt_twbwindow* w, zt_tbase* base, int index, const tlightview& v)
{
    zt_tlight* light = lightat(base, index);
    if (pressed(w, "Edit field")) {
        zt_light_setfield(light, editfield(zt_light_getfield(light), "Light field", false));
        return true;
    }
    if (pressed(w, "Move")) {
        // The callback captures the index and not the light, so draglight looks the light up again
        // for each movement.
        drag(base, w, v.mask, false, [base, index](int axis, int d) { draglight(base, index, axis, d); });
        return true;
    }
    if (pressed(w, "Goto camera")) {
        // The editor's own copy of the camera is brought up to date first; without this the light
        // would go to wherever that copy was last set.
        zt_baseed_aquirecamera(base);
        const float* c = ptr_tbaseed.camerapos;
        zt_light_setfirstpos(light, c[0], c[1], c[2]);
        return true;
    }
    if (pressed(w, "Locate")) {
        float p[3];
        zt_light_getfirstpos(light, &p[0], &p[1], &p[2]);
        locate(base, p);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the shadow dialog

struct tshadowview
{
    char sector[kNameSize];
    char object[kNameSize];
    char material[kNameSize];
    char render[kNameSize];
    int32_t pos[3];
    int32_t ang[3];
    int32_t color[4];
    int32_t lod1;
    int32_t lod2;
    int32_t mask = kAllAxes;
};

// Reads the whole record, unlike refreshlight, so the view shows what the base really stored after
// each change. It also overwrites whatever was typed, so the test functions have to run before it.
void refreshshadow(zt_tbase* base, int index, tshadowview& v)
{
    zt_base_getshadowname(base, index, v.sector, v.object);
    const char* material = zt_base_getshadowmaterialname(base, index);
    // The material name can be null, which the input shows as an empty text.
    zt_str_copy(v.material, material != nullptr ? material : "");
    float p[3];
    zt_base_getshadowpos(base, index, &p[0], &p[1], &p[2]);
    for (int a = 0; a < 3; a++)
        v.pos[a] = zt_str_floattoint(p[a]);
    zt_base_getshadowang(base, index, &v.ang[0], &v.ang[1], &v.ang[2]);
    zt_base_getshadowcolor(base, index, &v.color[0], &v.color[1], &v.color[2], &v.color[3]);
    // The render mode is held as an index but shown as a short name. The "Render" input goes the
    // other way with zt_baseed_getrendershortnameindex.
    zt_baseed_getindexedrendershortname(zt_base_getshadowrender(base, index), v.render);
    v.lod1 = zt_str_floattoint(zt_base_getshadowdistancelod1(base, index));
    v.lod2 = zt_str_floattoint(zt_base_getshadowdistancelod2(base, index));
}

// The render input holds the three letters of the longest short names ("gmt").
constexpr int kRenderChars = 5;

// Lays out the shadow controls on the view, or returns null when no dialog can be made. The test
// functions below find the controls by the names given here.
zt_twbwindow* shadowwindow(tshadowview& v)
{
    zt_twbwindow* w = dialog("Shadow property", 280, 112);
    if (w == nullptr)
        return nullptr;
    textinput(w, "Sectorname", 2, 2, 48, v.sector);
    textinput(w, "Obj3dname", 2, 15, 48, v.object);
    // The first text is the name to test, the second the caption. Three buttons share the caption
    // "Browse", so only their names tell them apart.
    button(w, "Browsename", "Browse", 250, 2);
    button(w, "Browseobj3d", "Browse", 250, 15);
    textinput(w, "Materialname", 2, 28, 48, v.material);
    button(w, "Browsematerial", "Browse", 250, 28);
    for (int a = 0; a < 3; a++) {
        // One pass places a position input and the angle input of the same axis side by side, at
        // heights 47, 59 and 71.
        intinput(w, kPos[a], 2, 47 + 12 * a, 10, kPosMin, kPosMax, &v.pos[a]);
        intinput(w, kAng[a], 74, 47 + 12 * a, 5, 0, kAngleMax, &v.ang[a]);
    }
    zt_winbox_windowcreatecolorressource(w, "Color", "Color", 203, 47, &v.color[0], &v.color[1], &v.color[2],
                                         &v.color[3], 0);
    textinput(w, "Render", 203, 59, kRenderChars, v.render);
    button(w, "Select render", "Select", 248, 58);
    intinput(w, "DLod1", 203, 71, 5, 0, INT_MAX, &v.lod1);
    intinput(w, "DLod2", 203, 83, 5, 0, INT_MAX, &v.lod2);
    button(w, "Move", "Move", 1, 100);
    button(w, "Rotate", "Rotate", 24, 100);
    button(w, "Goto camera", "Goto camera", 55, 100);
    button(w, "Locate", "Locate", 204, 100);
    button(w, "Find floor", "Find floor", 106, 100);
    button(w, "Cursor cast", "Cursor cast", 153, 100);
    axisboxes(w, 145, 47, 12, &v.mask);
    zt_winbox_windowcreatelineressource(w, "Line", "", 2, 41, 278, 0);
    zt_winbox_windowcreatelineressource(w, "Line2", "", 1, 95, 278, 0);
    return w;
}

// The names, the material and the render mode: they need no redraw.
void testshadownames(zt_twbwindow* w, zt_tbase* base, int index, tshadowview& v)
{
    // Sector and object are set together as one pair, so a change to either sends both. The half
    // that wasn't touched is the one refreshshadow read from the record.
    if (pressed(w, "Sectorname"))
        zt_base_setshadowname(base, index, v.sector, v.object);
    if (pressed(w, "Obj3dname"))
        zt_base_setshadowname(base, index, v.sector, v.object);
    // The order of the two tests matters: browse opens a request, so it may run only after the
    // button was used. When it returns false the record keeps its name.
    if (pressed(w, "Browsename") && browse(v.sector))
        zt_base_setshadowname(base, index, v.sector, v.object);
    if (pressed(w, "Browseobj3d") && browse(v.object))
        zt_base_setshadowname(base, index, v.sector, v.object);
    if (pressed(w, "Materialname"))
        zt_base_setshadowmaterialname(base, index, v.material);
    if (pressed(w, "Browsematerial") && browse(v.material))
        zt_base_setshadowmaterialname(base, index, v.material);
    if (pressed(w, "Render"))
        zt_base_setshadowrender(base, index, zt_baseed_getrendershortnameindex(v.render));
    if (pressed(w, "Select render"))
        zt_base_setshadowrender(base, index, zt_baseed_selectshortnamedrender());
}

// Uses |= rather than ||, so all three controls are asked even after the first hit. The parameter
// type accepts arrays of exactly three names, one for each axis.
bool anypressed(zt_twbwindow* w, const char* const (&names)[3])
{
    bool any = false;
    for (const char* name : names)
        any |= pressed(w, name);
    return any;
}

// The values the view shows and the drawing depends on: true when one changed.
bool testshadowvalues(zt_twbwindow* w, zt_tbase* base, int index, const tshadowview& v)
{
    bool changed = false;
    // All three axes come from the view, which holds whole numbers. A record at (10.25, 4, 8) with
    // 6 typed for Posy is stored as (10, 6, 8).
    if (anypressed(w, kPos)) {
        zt_base_setshadowpos(base, index, float(v.pos[0]), float(v.pos[1]), float(v.pos[2]));
        changed = true;
    }
    // Angles are whole numbers in the base as well, so sending all three back leaves the untouched
    // ones exactly as they were.
    if (anypressed(w, kAng)) {
        zt_base_setshadowang(base, index, v.ang[0], v.ang[1], v.ang[2]);
        changed = true;
    }
    if (pressed(w, "Color")) {
        zt_base_setshadowcolor(base, index, v.color[0], v.color[1], v.color[2], v.color[3]);
        changed = true;
    }
    if (pressed(w, "DLod1")) {
        zt_base_setshadowdistancelod1(base, index, static_cast<float>(v.lod1));
        changed = true;
    }
    if (pressed(w, "DLod2")) {
        zt_base_setshadowdistancelod2(base, index, static_cast<float>(v.lod2));
        changed = true;
    }
    return changed;
}

// The shadow counterpart of draglight: it moves the base's own float position, so fractions the
// view doesn't show are kept while dragging.
void dragshadowpos(zt_tbase* base, int index, int axis, int delta)
{
    if (axis < 0)
        return;
    float p[3];
    zt_base_getshadowpos(base, index, &p[0], &p[1], &p[2]);
    p[axis] += static_cast<float>(delta);
    zt_base_setshadowpos(base, index, p[0], p[1], p[2]);
}

// The base keeps each angle within a turn.
void dragshadowang(zt_tbase* base, int index, int axis, int delta)
{
    if (axis < 0)
        return;
    int32_t a[3];
    zt_base_getshadowang(base, index, &a[0], &a[1], &a[2]);
    // The sum may leave the range the input allows: 8190 turned by 5 is handed over as 8195, and
    // the next refreshshadow shows what the base made of it.
    a[axis] += delta;
    zt_base_setshadowang(base, index, a[0], a[1], a[2]);
}

// Runs the first placing button found pressed and returns true for it, even when its search found
// nothing, so the window is redrawn after each of them.
bool testshadowplacing(zt_twbwindow* w, zt_tbase* base, int index, const tshadowview& v)
{
    if (pressed(w, "Move")) {
        drag(base, w, v.mask, true, [base, index](int axis, int d) { dragshadowpos(base, index, axis, d); });
        return true;
    }
    if (pressed(w, "Rotate")) {
        drag(base, w, v.mask, true, [base, index](int axis, int d) { dragshadowang(base, index, axis, d); });
        return true;
    }
    // Points at the editor's shared camera position, not a copy. "Goto camera" therefore also
    // updates that position, which zt_baseed_insertlight later uses to place a new light.
    float* c = ptr_tbaseed.camerapos;
    if (pressed(w, "Goto camera")) {
        zt_base_getcamerapos(base, &c[0], &c[1], &c[2]);
        zt_base_setshadowpos(base, index, c[0], c[1], c[2]);
        return true;
    }
    float p[3];
    // The stored position with its fractions: Locate goes to it, and Cursor cast passes it on and
    // stores what it holds after a hit.
    zt_base_getshadowpos(base, index, &p[0], &p[1], &p[2]);
    if (pressed(w, "Locate")) {
        locate(base, p);
        return true;
    }
    if (pressed(w, "Find floor")) {
        // The search starts from the position as shown, in whole numbers, and only the height
        // comes from the floor. From (10, 50, 20) over a floor at 12.5 the shadow goes to (10,
        // 12.5, 20).
        const float shown[3] = {float(v.pos[0]), float(v.pos[1]), float(v.pos[2])};
        float y = 0.0f;
        if (findfloor(base, shown, &y))
            zt_base_setshadowpos(base, index, shown[0], y, shown[2]);
        return true;
    }
    if (pressed(w, "Cursor cast")) {
        // The position is written only after a successful cast; otherwise the shadow stays where
        // it was.
        if (cursorcast(base, p))
            zt_base_setshadowpos(base, index, p[0], p[1], p[2]);
        return true;
    }
    return false;
}

} // namespace

// Appends a light, puts it at the editor's camera position as last stored, and opens its dialog.
// The position is set first because the dialog reads it when it opens.
void zt_baseed_insertlight(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_insertlight(base, "No_name");
    // Counted after the insertion, as the new light is the last one: with four lights before, the
    // count is five and the index 4.
    const int last = zt_base_getnblight(base) - 1;
    const float* c = ptr_tbaseed.camerapos;
    zt_light_setfirstpos(lightat(base, last), c[0], c[1], c[2]);
    zt_baseed_lightproperty(base, last);
}

void zt_baseed_deletelight(zt_tbase* base)
{
    if (base == nullptr)
        return;
    // Asks again after every deletion until the answer is negative. The list is built anew each
    // time, because a deletion changes the number of lights and which index names which.
    for (int index; (index = resolvelight(base, kAsk, "Select light to delete")) >= 0;)
        zt_base_deletelight(base, index);
}

// The loaded light is copied into a new light of the base, then freed.
void zt_baseed_loadlight(zt_tbase* base, const char* file)
{
    char name[kNameSize];
    // The base is tested first, so no file request opens when there is nothing to load into.
    if (base == nullptr || !zt_baseed_askfile(file, "Load light", "lgh", name))
        return;
    zt_tlight* loaded = zt_light_load(name);
    if (loaded == nullptr)
        return;
    // The light is inserted only once the file has loaded, so a failed load leaves no empty light
    // behind.
    zt_base_insertlight(base, "");
    zt_light_merge(lightat(base, zt_base_getnblight(base) - 1), loaded);
    zt_light_free(loaded);
}

// Returns the result of the save, or -1 when there is no base, no light was chosen or no file was
// named.
int zt_baseed_savelight(zt_tbase* base, int index, const char* file)
{
    if (base == nullptr)
        return -1;
    index = resolvelight(base, index, "Select light");
    char name[kNameSize];
    if (index >= 0 && zt_baseed_askfile(file, "Save light", "lgh", name))
        return zt_light_save(lightat(base, index), name);
    return -1;
}

// Opens the light dialog and applies changes at once, pass by pass, so closing it has nothing left
// to store and there is no undo here.
void zt_baseed_lightproperty(zt_tbase* base, int index)
{
    if (base == nullptr)
        return;
    index = resolvelight(base, index, "Select light");
    if (index < 0)
        return;
    // Pairs with zt_baseed_updatecamera at the end. That call stands outside the window test, so
    // the camera is given back even when the window could not be made.
    zt_baseed_aquirecamera(base);
    zt_tlight* light = lightat(base, index);
    tlightview v;
    zt_str_copy(v.name, zt_light_getname(light));
    for (int c = 0; c < 4; c++)
        v.color[c] = light->color[c];
    // The complete word is loaded, including bits without a checkbox, because testlightvalues
    // writes the complete word back.
    v.flags = static_cast<int32_t>(light->flag);
    refreshlight(light, v);
    zt_twbwindow* w = lightwindow(v);
    if (w != nullptr) {
        do {
            zt_keyboard_inkey();
            const bool changed = testlightvalues(w, lightat(base, index), v);
            // testlightbuttons stands left of the || so that it runs in every pass. With changed
            // in front, a pass that altered a value would skip the buttons.
            if (testlightbuttons(w, base, index, v) || changed)
                redraw(w);
            // Comes after the changes and before the display, so the inputs show where a drag or
            // "Goto camera" left the light.
            refreshlight(lightat(base, index), v);
            zt_winbox_windowdisplay(w);
        } while (step(w));
        zt_winbox_windowkill(w);
    }
    showactors(base);
    zt_baseed_updatecamera(base);
}

// Asks for the two limits, starting at 10 and 2, then runs with whatever the variables hold
// afterwards; what the requests return isn't looked at.
void zt_baseed_optimizelight(zt_tbase* base)
{
    if (base == nullptr)
        return;
    int32_t most = 10;
    int32_t attenuation = 2;
    zt_winbox_modify("Max lights", &most, 1, 65536, -1, -1);
    zt_winbox_modify("Attenuation", &attenuation, 1, 8, -1, -1);
    zt_base_optimizelight(base, most, static_cast<float>(attenuation));
}

void zt_baseed_scalelight(zt_tbase* base)
{
    if (base == nullptr)
        return;
    // A percentage: 100 leaves the scale at 1, 250 gives 2.5 and the lowest entry, 1, gives 0.01.
    int32_t factor = 100;
    zt_winbox_modify("Scale factor", &factor, 1, 100000, -1, -1);
    // Converted before dividing, as a division of integers would turn 150 into 1 instead of 1.5.
    zt_base_scalelight(base, static_cast<float>(factor) / 100.0f);
}

// A record of the same names already there keeps its place: the last record is the one opened.
void zt_baseed_insertshadow(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_insertshadow(base, "Null_sector", "Null_obj3d");
    const int last = zt_base_getnbshadow(base) - 1;
    float p[3];
    placementpoint(base, p);
    zt_base_setshadowpos(base, last, p[0], p[1], p[2]);
    zt_baseed_shadowproperty(base, last);
}

// Deletes shadows one after another until the list is left without a choice, and keeps the base's
// camera where it was throughout.
void zt_baseed_deleteshadow(zt_tbase* base)
{
    if (base == nullptr)
        return;
    for (int index; (index = resolveshadow(base, kAsk, "Select shadow to delete")) >= 0;) {
        float p[3];
        int32_t a[3];
        // The camera is saved before the deletion and set again after showactors, so the user
        // looks at the same view when the next list opens.
        zt_base_getcamerapos(base, &p[0], &p[1], &p[2]);
        zt_base_getcameraang(base, &a[0], &a[1], &a[2]);
        zt_base_deleteshadow(base, index);
        showactors(base);
        zt_base_setcamerapos(base, p[0], p[1], p[2]);
        zt_base_setcameraang(base, a[0], a[1], a[2]);
    }
}

// The editor camera is neither taken from the base nor given back: the drag mode starts from it
// and leaves the base the camera it last gave.
void zt_baseed_shadowproperty(zt_tbase* base, int index)
{
    if (base == nullptr)
        return;
    index = resolveshadow(base, index, "Select shadow");
    if (index < 0)
        return;
    // Filled before the window is built, so the controls open with the record's values, and kept
    // alive until the window is killed.
    tshadowview v;
    refreshshadow(base, index, v);
    zt_twbwindow* w = shadowwindow(v);
    if (w == nullptr)
        return;
    do {
        testshadownames(w, base, index, v);
        const bool changed = testshadowvalues(w, base, index, v);
        // As in the light dialog, the placing test stands first so that an altered value can't
        // keep it from running.
        if (testshadowplacing(w, base, index, v) || changed)
            redraw(w);
        refreshshadow(base, index, v);
        zt_winbox_windowdisplay(w);
    } while (step(w));
    zt_winbox_windowkill(w);
}

// Each binding names its command as a template argument, and the helper fetches the script
// arguments that command takes. __LINE__ is expanded here and not inside the helper, so the number
// passed identifies the binding.
int zt_gbaseed_insertlight() { return onbase<zt_baseed_insertlight>(__LINE__); }
int zt_gbaseed_deletelight() { return onbase<zt_baseed_deletelight>(__LINE__); }

int zt_gbaseed_loadlight() { return onfile<zt_baseed_loadlight>(__LINE__); }

int zt_gbaseed_savelight() { return onindexfile<zt_baseed_savelight>(__LINE__); }

int zt_gbaseed_lightproperty() { return onindex<zt_baseed_lightproperty>(__LINE__); }
int zt_gbaseed_optimizelight() { return onbase<zt_baseed_optimizelight>(__LINE__); }
int zt_gbaseed_scalelight() { return onbase<zt_baseed_scalelight>(__LINE__); }
int zt_gbaseed_insertshadow() { return onbase<zt_baseed_insertshadow>(__LINE__); }
int zt_gbaseed_deleteshadow() { return onbase<zt_baseed_deleteshadow>(__LINE__); }
int zt_gbaseed_shadowproperty() { return onindex<zt_baseed_shadowproperty>(__LINE__); }
