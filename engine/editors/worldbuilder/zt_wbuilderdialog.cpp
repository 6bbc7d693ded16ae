// The property dialogs of the world builder's instances and lights: their inputs write into the
// object at once, "Move" and "Rotate" place it by hand in the 3D view (the fly-and-drag loop),
// "Goto camera" and "Locate" exchange its position with the editor camera's.
#include "engine/editors/worldbuilder/zt_wbuilderwork.hpp"

#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"

using namespace zt_wbuilderwork;

namespace {
// The code of zt_winbox_windowtest that ends both dialog loops.
constexpr int kClosed = -1;
// Bits 1, 2 and 4 for x, y and z, the same bits createaxes gives to the three "Move" checkboxes.
constexpr int kAllAxes = 7;
constexpr int kPosMin = -2147483647;
constexpr int kPosMax = 2147483646;
// Angles count 8192 to a turn, so 8191 is the last step before a full turn and 2048 is a quarter.
constexpr int kAngleMax = 8191;
constexpr float kFloorReach = 32768.0f; // how far below an instance "Find floor" looks
const char* const kPos[3] = {"Posx", "Posy", "Posz"};
const char* const kAng[3] = {"Angx", "Angy", "Angz"};
const char* const kMove[3] = {"Move x", "Move y", "Move z"};

zt_twbwindow* open(const char* title, int sizex, int sizey)
{
    // A window that cannot be made comes back as null; both create functions pass that on and
    // their dialog ends without a loop.
    zt_tbitmap* bitmap = zt_winbox_windowcreatebitmap(title, sizex, sizey, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    return zt_winbox_windowcreate(title, bitmap, nullptr, 0, -1, -1);
}

// The modal 3D view drew over the screen: the window takes its centred place again.
void recentre(zt_twbwindow* w)
{
    // Half of the free space goes on each side, and the title bar counts in the height. A 300 x 92
    // window with a 12 high head on an 800 x 600 screen goes to x = 250 and y = 248.
    zt_winbox_windowsetpos(w, (zt_screen_getsizex() - w->sizex) >> 1,
                           (zt_screen_getsizey() - w->sizey - w->headsizey) >> 1);
}

// A dialog's working copies: the axis mask and the integers its inputs show.
struct tcopies
{
    // The refresh functions leave the mask alone, so the axes ticked by the user hold for as long
    // as the dialog is open.
    int32_t mask = kAllAxes;
    int32_t pos[3] = {};
    int32_t ang[3] = {};
    int32_t radius = 0;
    char model[ZT_STR_SIZE] = "";
};

// The window is given the addresses of the copies, so they must stay where they are until it is
// killed. Rows are 12 apart: y is 44, 56 and 68 for the three axes.
void createaxes(zt_twbwindow* w, tcopies& c, int inputx, int checkx)
{
    for (int a = 0; a < 3; a++) {
        zt_winbox_windowcreateintinputressource(w, kPos[a], kPos[a], inputx, 44 + 12 * a, 10, kPosMin, kPosMax,
                                                &c.pos[a], 0);
        // Three checkboxes share one mask, each with its own bit; clearing "Move y" turns 7 into
        // 5, and fly receives that mask.
        zt_winbox_windowcreatecheckboxressource(w, kMove[a], kMove[a], checkx, 44 + 12 * a, 1u << a, 0, &c.mask, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Instances.

struct tinstance
{
    zt_tbase* base;
    zt_twbuilderinstance* instance;
    tcopies copies;
};

// Positions and angles go through the integer copies and reach the instance in instanceevents; the
// name input works on the instance's own buffer.
zt_twbwindow* createinstance(tinstance& d)
{
    zt_twbwindow* w = open("Instance property", 300, 92);
    if (w == nullptr)
        return nullptr;
    zt_winbox_windowcreatecharinputressource(w, "Name", "Name", 2, 2, 64, d.instance->name, 0);
    // This input is bound to a copy of the model's name, so typing in it does not rename the
    // model. refreshinstance writes the real name back on the next pass; the model is changed with
    // the "Model" button.
    zt_winbox_windowcreatecharinputressource(w, "Model", "Model", 2, 14, 64, d.copies.model, 0);
    zt_winbox_windowcreatebuttonressource(w, "Update view", "Update view", nullptr, 2, 26, 0, 0, 0);
    zt_winbox_windowcreatelineressource(w, "Line", "", 2, 39, 298, 0);
    createaxes(w, d.copies, 2, 145);
    for (int a = 0; a < 3; a++)
        zt_winbox_windowcreateintinputressource(w, kAng[a], kAng[a], 74, 44 + 12 * a, 5, 0, kAngleMax, &d.copies.ang[a],
                                                0);
    zt_winbox_windowcreatebuttonressource(w, "Move", "Move", nullptr, 2, 80, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Rotate", "Rotate", nullptr, 25, 80, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Goto camera", "Goto camera", nullptr, 56, 80, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Find floor", "Find floor", nullptr, 107, 80, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Locate", "Locate", nullptr, 154, 80, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Modelselect", "Model", nullptr, 185, 80, 0, 0, 0);
    return w;
}

// Runs before the window is made and again after each round of events, so that positions changed
// by a drag, the floor search or the camera show in the inputs.
void refreshinstance(tinstance& d)
{
    const zt_twbuilderinstance& i = *d.instance;
    for (int a = 0; a < 3; a++) {
        d.copies.pos[a] = zt_str_floattoint(i.pos[a]);
        d.copies.ang[a] = i.ang[a];
    }
    // The index may be -1 or outside the bank, and a bank entry may be null, so all three are
    // tested before the name is read; otherwise the name shows empty.
    const bool inbank = i.model >= 0 && i.model < ptr_twbuilder.nbmodel && ptr_twbuilder.models[i.model] != nullptr;
    zt_str_copy(d.copies.model, inbank ? zt_scn3d_getname(ptr_twbuilder.models[i.model]) : "");
}

// The instance's actor in the base, when the view made one.
zt_tactor* instanceactor(tinstance& d)
{
    // The actor number has a meaning only while the view is installed, so it is checked against
    // the base's actors on each use. Without an actor the drags still move the instance itself.
    return d.instance->actor >= 0 && d.instance->actor < zt_base_getnbactor(d.base)
               ? zt_base_getindexedactor(d.base, d.instance->actor)
               : nullptr;
}

// Called by fly with the dialog state as target. The instance is the master and is changed first;
// the actor then takes its values so that the view follows the drag.
void dragposition(void* target, int axis, int delta)
{
    tinstance& d = *static_cast<tinstance*>(target);
    float* p = d.instance->pos;
    p[axis] += float(delta);
    if (zt_tactor* actor = instanceactor(d)) {
        // Both of the actor's positions are set, so its first position and its current one do not
        // drift apart.
        zt_actor_setfirstpos(actor, p[0], p[1], p[2]);
        zt_actor_setpos(actor, p[0], p[1], p[2]);
    }
}

// Works as dragposition does, with the delta in angle steps: 1024 turns the instance by an eighth.
void dragangle(void* target, int axis, int delta)
{
    tinstance& d = *static_cast<tinstance*>(target);
    int32_t* a = d.instance->ang;
    a[axis] += delta;
    if (zt_tactor* actor = instanceactor(d)) {
        zt_actor_setfirstang(actor, a[0], a[1], a[2]);
        zt_actor_setang(actor, a[0], a[1], a[2]);
    }
}

// "Move" and "Rotate": the editor view shows the instance as an actor while it is dragged.
void flyinstance(zt_twbwindow* w, tinstance& d, tedit edit)
{
    zt_keyboard_inkey();
    openview();
    // The display is installed before fly starts, since the drag callbacks look for the actor it
    // makes. Uninstall and closeview then undo the two steps in reverse order.
    zt_baseed_installdisplay(d.base);
    fly(d.base, d.copies.mask, edit, &d);
    zt_baseed_uninstalldisplay(d.base);
    closeview();
    recentre(w);
}

void findfloor(tinstance& d)
{
    float* p = d.instance->pos;
    // Y grows downwards, so the end point lies at y + 32768. The test gets that point by address
    // and leaves the contact in it: from y = 100 it looks down to 32868, and a floor at 300 sets
    // the instance's y to 300.
    float ex = p[0], ey = p[1] + kFloorReach, ez = p[2], nx = 0, ny = 0, nz = 0;
    zt_tworld3d* world = zt_base_getworld3d(d.base);
    // Without a world, or without a hit, the instance stays where it is. Only y is taken over, so
    // x and z never change here.
    if (world != nullptr &&
        zt_world3d_testcol3dcylinder(world, 0, &ex, &ey, &ez, &nx, &ny, &nz, p[0], p[1], p[2], 0.0f) != 0)
        p[1] = ey;
}

// Draws a single frame of the level and takes the display down again; nothing is dragged and no
// input is read.
void editorview(zt_tbase* base)
{
    openview();
    zt_baseed_installdisplay(base);
    zt_eng3d_clearscreen();
    zt_baseed_display(base);
    zt_baseed_uninstalldisplay(base);
    closeview();
}

void instanceevents(zt_twbwindow* w, tinstance& d)
{
    zt_twbuilderinstance& i = *d.instance;
    // The result is not needed, because the input edits the instance's name in place.
    zt_winbox_windowtestressource(w, "Name");
    // Only an axis whose input reports a change is copied back. An x of 10.5 is shown as an
    // integer but keeps its fraction while the user edits y.
    for (int a = 0; a < 3; a++)
        if (zt_winbox_windowtestressource(w, kPos[a]) != 0)
            i.pos[a] = float(d.copies.pos[a]);
    for (int a = 0; a < 3; a++)
        if (zt_winbox_windowtestressource(w, kAng[a]) != 0)
            i.ang[a] = d.copies.ang[a];
    if (zt_winbox_windowtestressource(w, "Modelselect") != 0) {
        const int model = choosemodel("Select model");
        // A cancelled list gives a negative index, and the instance then keeps its model.
        if (model >= 0)
            i.model = model;
    }
    if (zt_winbox_windowtestressource(w, "Move") != 0)
        flyinstance(w, d, dragposition);
    if (zt_winbox_windowtestressource(w, "Rotate") != 0)
        flyinstance(w, d, dragangle);
    if (zt_winbox_windowtestressource(w, "Goto camera") != 0) {
        // The camera is fetched into ptr_tbaseed first; the loop below would otherwise copy an
        // older position.
        zt_baseed_aquirecamera(d.base);
        for (int a = 0; a < 3; a++)
            i.pos[a] = ptr_tbaseed.camerapos[a];
    }
    if (zt_winbox_windowtestressource(w, "Find floor") != 0)
        findfloor(d);
    // The reverse of "Goto camera": the camera goes to the instance. The position is written both
    // to the editor's record and to the base, so that the two agree.
    if (zt_winbox_windowtestressource(w, "Locate") != 0) {
        for (int a = 0; a < 3; a++)
            ptr_tbaseed.camerapos[a] = i.pos[a];
        zt_base_setcamerapos(d.base, i.pos[0], i.pos[1], i.pos[2]);
    }
    if (zt_winbox_windowtestressource(w, "Update view") != 0)
        editorview(d.base);
}

// ---------------------------------------------------------------------------------------------
// Lights.

struct tlight
{
    zt_tbase* base;
    int32_t index; // in the world builder's light array, which does not change while it runs
    tcopies copies;
};

// The light is looked up by index on each use, so the dialog state holds no pointer into the
// array.
zt_tlight& lightof(const tlight& d) { return ptr_twbuilder.lights[d.index]; }

zt_twbwindow* createlight(tlight& d)
{
    zt_twbwindow* w = open("light property", 300, 84);
    if (w == nullptr)
        return nullptr;
    zt_tlight& l = lightof(d);
    // The checkboxes take a pointer to int32_t, so the flag word is viewed as one. The four of
    // them share it, each changing its own bit directly in the light.
    auto* flags = reinterpret_cast<int32_t*>(&l.flag);
    zt_winbox_windowcreatecharinputressource(w, "Name", "Name", 2, 2, 64, l.name, 0);
    zt_winbox_windowcreatebuttonressource(w, "Update view", "Update view", nullptr, 2, 14, 0, 0, 0);
    zt_winbox_windowcreatelineressource(w, "Line", "", 2, 27, 298, 0);
    zt_winbox_windowcreateintinputressource(w, "Radius", "Radius", 2, 32, 5, 0, 32767, &d.copies.radius, 0);
    // The colour is edited in the light itself, unlike position and radius, which are floats there
    // and need integer copies.
    zt_winbox_windowcreatecolorressource(w, "Color", "Color", 74, 32, &l.color[0], &l.color[1], &l.color[2],
                                         &l.color[3], 0);
    createaxes(w, d.copies, 2, 74);
    zt_winbox_windowcreatecheckboxressource(w, "Disabled", "Disabled", 196, 32, ZT_LIGHT_FLAGDISABLED, 0, flags, 0);
    zt_winbox_windowcreatecheckboxressource(w, "Project to world", "Project to world", 196, 42, ZT_LIGHT_FLAGWORLD, 0,
                                            flags, 0);
    zt_winbox_windowcreatecheckboxressource(w, "Project to actor", "Project to actor", 196, 52, ZT_LIGHT_FLAGACTOR, 0,
                                            flags, 0);
    zt_winbox_windowcreatecheckboxressource(w, "Project shadow", "Project shadow", 196, 62, ZT_LIGHT_FLAGSHADOW, 0,
                                            flags, 0);
    zt_winbox_windowcreatebuttonressource(w, "Move", "Move", nullptr, 196, 72, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Goto camera", "Goto camera", nullptr, 219, 72, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Locate", "Locate", nullptr, 270, 72, 0, 0, 0);
    return w;
}

// A light has a first and a current position; both are set together, because the dialog shows and
// drags the first one.
void setlightpos(zt_tlight& l, float x, float y, float z)
{
    zt_light_setfirstpos(&l, x, y, z);
    zt_light_setpos(&l, x, y, z);
}

// Starts from the first position, moves one axis by the delta and writes the result to both
// positions, so successive deltas add up: 5 and then 3 move the light by 8.
void draglight(void* target, int axis, int delta)
{
    zt_tlight& l = lightof(*static_cast<tlight*>(target));
    float p[3] = {};
    zt_light_getfirstpos(&l, &p[0], &p[1], &p[2]);
    p[axis] += float(delta);
    setlightpos(l, p[0], p[1], p[2]);
}

// "Move": the level with the world builder's content is shown while the light is dragged.
void flylight(tlight& d)
{
    openview();
    // lendcontent and takecontent form a pair around the drag, inside the open view. The camera is
    // read back before the content is taken, so the place the user flew to is kept in the editor's
    // record.
    lendcontent(d.base);
    fly(d.base, d.copies.mask, draglight, &d);
    zt_baseed_aquirecamera(d.base);
    takecontent(d.base);
    closeview();
}

void lightevents(zt_twbwindow* w, tlight& d)
{
    zt_tlight& l = lightof(d);
    // As for instances, an untouched axis keeps its fraction. Both positions get the new value;
    // with pos alone, refreshlight would put the old number back, since it reads firstpos.
    for (int a = 0; a < 3; a++)
        if (zt_winbox_windowtestressource(w, kPos[a]) != 0) {
            l.firstpos[a] = float(d.copies.pos[a]);
            l.pos[a] = float(d.copies.pos[a]);
        }
    if (zt_winbox_windowtestressource(w, "Radius") != 0)
        l.radius = float(d.copies.radius);
    if (zt_winbox_windowtestressource(w, "Move") != 0)
        flylight(d);
    if (zt_winbox_windowtestressource(w, "Goto camera") != 0) {
        zt_baseed_aquirecamera(d.base);
        const float* c = ptr_tbaseed.camerapos;
        setlightpos(l, c[0], c[1], c[2]);
    }
    // The camera goes to the light's first position, the one shown in the inputs.
    if (zt_winbox_windowtestressource(w, "Locate") != 0) {
        for (int a = 0; a < 3; a++)
            ptr_tbaseed.camerapos[a] = l.firstpos[a];
        zt_base_setcamerapos(d.base, l.firstpos[0], l.firstpos[1], l.firstpos[2]);
    }
    if (zt_winbox_windowtestressource(w, "Update view") != 0)
        updateview(d.base);
}

// Brings the inputs in line with the light after each round of events; the colour and the flags
// need no refresh, as their inputs work on the light directly.
void refreshlight(tlight& d)
{
    const zt_tlight& l = lightof(d);
    for (int a = 0; a < 3; a++)
        d.copies.pos[a] = zt_str_floattoint(l.firstpos[a]);
    d.copies.radius = zt_str_floattoint(l.radius);
}
} // namespace

void zt_wbuilderwork::instancedialog(zt_tbase* base, zt_twbuilderinstance* instance)
{
    // The state lives on this stack frame and the window's inputs point into it, so the window is
    // killed before the function returns. The refresh precedes createinstance so that the inputs
    // start with the instance's values.
    tinstance d{base, instance, {}};
    refreshinstance(d);
    zt_twbwindow* w = createinstance(d);
    if (w == nullptr)
        return;
    zt_winbox_windowdisplay(w);
    int x = 0, y = 0;
    // The window is tested first and its resources are read afterwards, so a close ends the loop
    // without another round of events.
    while (zt_winbox_windowtest(w, &x, &y) != kClosed) {
        instanceevents(w, d);
        refreshinstance(d);
        zt_winbox_windowdisplay(w);
    }
    zt_winbox_windowkill(w);
    zt_baseed_updatecamera(base);
}

void zt_wbuilderwork::lightdialog(zt_tbase* base, int32_t index)
{
    tlight d{base, index, {}};
    refreshlight(d);
    zt_twbwindow* w = createlight(d);
    if (w == nullptr)
        return;
    int x = 0, y = 0;
    // Here the events are handled before the window test, so the body runs at least once. That
    // first pass also draws the window, which is not displayed before the loop.
    for (int code = 0; code != kClosed;) {
        zt_keyboard_inkey();
        lightevents(w, d);
        refreshlight(d);
        zt_winbox_windowdisplay(w);
        code = zt_winbox_windowtest(w, &x, &y);
    }
    zt_winbox_windowkill(w);
    // Display is switched on for every actor of the base when the dialog closes, including one
    // that was hidden before it opened.
    for (int32_t i = 0; i < zt_base_getnbactor(base); i++)
        zt_actor_setdisplayon(zt_base_getindexedactor(base, i));
    zt_baseed_updatecamera(base);
}
