// The placement point, the camera and field hand-overs, the dialog helpers and the drag mode that
// the level editor's object commands share.
#include "engine/editors/leveleditor/zt_baseedplacework.hpp"

#include "engine/editors/leveleditor/zt_baseed.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_winboxoutline.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfield.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxshell.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_eng3doption.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/world/zt_world3d.hpp"

namespace zt_baseedplacework {
namespace {

// The answer of zt_winbox_windowtest that step() turns into false, which ends a dialog's loop.
constexpr int kClosed = -1;
constexpr float kRayLength = 32767.0f;
constexpr float kFloorDepth = 32768.0f; // y grows downward
constexpr float kSweepRadius = 1.0f;

// A cylinder of radius 1 swept from s towards e; on contact e holds the corrected end point.
bool sweep(zt_tbase* base, const float* s, float* e)
{
    // Without a 3D world there is nothing to hit: the answer is false and e stays as it was, so
    // callers go on to their next fallback.
    zt_tworld3d* world = zt_base_getworld3d(base);
    if (world == nullptr)
        return false;
    // The call wants a place for three more contact values; the callers need just the end point,
    // so these are dropped.
    float n[3];
    return zt_world3d_testcol3dcylinder(world, 0, &e[0], &e[1], &e[2], &n[0], &n[1], &n[2], s[0], s[1], s[2],
                                        kSweepRadius) != 0;
}

// Where the editor camera's line of sight first meets the world.
bool cameraray(zt_tbase* base, float* point)
{
    const float* p = ptr_tbaseed.camerapos;
    const int32_t ax = ptr_tbaseed.cameraang[0];
    const int32_t ay = ptr_tbaseed.cameraang[1];
    // Angle 0 tilts the ray and angle 1 turns it. With both at 0 the end point is p + (0, 0,
    // -32767), so the camera looks along negative z; the y term is subtracted because y grows
    // downward.
    float e[3] = {p[0] + kRayLength * zt_eng3d_getfsin(ay) * zt_eng3d_getfcos(ax),
                  p[1] - kRayLength * zt_eng3d_getfsin(ax),
                  p[2] - kRayLength * zt_eng3d_getfcos(ay) * zt_eng3d_getfcos(ax)};
    // The sweep changes the local e, and point is written after a contact only. That is what lets
    // cursorcast() promise an untouched point on a miss.
    if (!sweep(base, p, e))
        return false;
    for (int a = 0; a < 3; a++)
        point[a] = e[a];
    return true;
}

// The editor camera moved by distance along its line of sight (negative: forward).
void flycamera(float distance)
{
    const int32_t* a = ptr_tbaseed.cameraang;
    float d[3];
    // Turns the vector (0, 0, distance) by the camera's angles into a world offset. The line of
    // sight runs along negative z, hence the negative distance for forward.
    zt_eng3d_rotatepoint3d(a[0], a[1], a[2], &d[0], &d[1], &d[2], 0.0f, 0.0f, distance);
    for (int k = 0; k < 3; k++)
        ptr_tbaseed.camerapos[k] += d[k];
}

// The axis keys x, y and z choose an enabled axis.
int keyaxis(int key, int32_t mask, int axis)
{
    // Bit a of mask enables axis a. With mask 5 (x and z) the key y matches no enabled axis, so
    // the current one stays.
    for (int a = 0; a < 3; a++)
        if ((key == 'x' + a || key == 'X' + a) && (mask & (1 << a)) != 0)
            return a;
    return axis;
}

// What must survive from one frame to the next: the current axis, whether a middle-button drag is
// under way, and the camera's turning speeds.
struct tdragstate
{
    int axis;
    bool dragging = false;
    int32_t vx = 0;
    int32_t vy = 0;
};

// One frame of the drag mode's input.
void dragframe(int32_t mask, tdragstate& s, const std::function<void(int, int)>& apply)
{
    s.axis = keyaxis(zt_keyboard_inkey(), mask, s.axis);
    const float t = zt_driver_getftimer();
    // Scales the movement with the timer's value: a value of 16 gives exactly movestep, 32 gives
    // twice that.
    const float step = ptr_tbaseed.movestep * t / 16.0f;
    if (zt_mouse_getmiddlebutton() != 0) {
        s.dragging = true;
        // Called in each frame the button is down, even with a movement of 0, and with axis -1
        // when mask enables none; apply has to cope with both.
        apply(s.axis, zt_mouse_getdeltax());
    } else {
        // Pointer movement turns the camera only outside a drag. It adds to the speeds rather than
        // setting the angles, so a turn can carry on into later frames.
        s.vx += zt_mouse_getdeltax();
        s.vy += zt_mouse_getdeltay();
        const bool left = zt_mouse_getleftbutton() != 0;
        const bool right = zt_mouse_getrightbutton() != 0;
        if (left)
            flycamera(-step);
        if (right)
            flycamera(step);
        // The first frame with all three buttons up ends the drag and moves on to the next enabled
        // axis, once per drag: with mask 5, axis 0 becomes 2. While left or right is held, the
        // change waits.
        if (!left && !right && s.dragging) {
            s.dragging = false;
            s.axis = nextaxis(mask, s.axis);
        }
    }
    if (const int d = zt_mouse_getdeltaz(); d != 0)
        flycamera(-static_cast<float>(d) * step);
    zt_baseed_speedkey(zt_keyboard_getlastkey());
    // Runs during a drag too, so speed left from before still passes through the decay and reaches
    // the angles below.
    s.vx = zt_baseed_flydecay(s.vx);
    s.vy = zt_baseed_flydecay(s.vy);
    ptr_tbaseed.cameraang[0] -= s.vy;
    ptr_tbaseed.cameraang[1] -= s.vx;
}

} // namespace

int choose(const char* title, int count, const std::function<const char*(int)>& name, int flags)
{
    for (int i = 0; i < count; i++) {
        // A null name still adds a line, because the chosen line number is used as the object's
        // index.
        const char* text = name(i);
        zt_winbox_addselect(0, text != nullptr ? text : "", 0);
    }
    const int chosen = zt_winbox_select(title, nullptr, nullptr, -1, -1, flags);
    // Without a window (no toolkit) the lines would wait for the next list.
    zt_winbox_freeselect();
    return chosen >= 0 && chosen < count ? chosen : -1;
}

int resolve(int index, const char* title, int count, const std::function<const char*(int)>& name)
{
    // kAsk is -1, so that one negative index opens the list. With count 3, index 2 comes back as
    // it is, while 3 and -2 give -1.
    if (index == kAsk)
        return choose(title, count, name);
    return index >= 0 && index < count ? index : -1;
}

int resolveactor(zt_tbase* base, int index, const char* title)
{
    return resolve(index, title, zt_base_getnbactor(base),
                   [base](int i) { return zt_actor_getname(zt_base_getindexedactor(base, i)); });
}

void placementpoint(zt_tbase* base, float* point)
{
    if (ptr_tbaseed.cursormode == 1) {
        for (int a = 0; a < 3; a++)
            point[a] = ptr_tbaseed.cursorpos[a];
        return;
    }
    camerapoint(base, point);
}

void camerapoint(zt_tbase* base, float* point)
{
    if (cameraray(base, point))
        return;
    // The camera position is the last resort and is written first; a floor then replaces y alone,
    // so the point stays straight below the camera.
    const float* p = ptr_tbaseed.camerapos;
    point[0] = p[0];
    point[1] = p[1];
    point[2] = p[2];
    float y = 0.0f;
    if (findfloor(base, p, &y))
        point[1] = y;
}

bool cursorcast(zt_tbase* base, float* point)
{
    if (ptr_tbaseed.cursormode == 1) {
        for (int a = 0; a < 3; a++)
            point[a] = ptr_tbaseed.cursorpos[a];
        return true;
    }
    return cameraray(base, point);
}

bool findfloor(zt_tbase* base, const float* from, float* y)
{
    // Adding to y goes down. On contact the sweep corrects e, and e[1] is the floor's height.
    float e[3] = {from[0], from[1] + kFloorDepth, from[2]};
    if (!sweep(base, from, e))
        return false;
    *y = e[1];
    return true;
}

void locate(zt_tbase* base, const float* pos)
{
    // Both copies of the position are set, so that the editor's camera and the base's agree.
    for (int a = 0; a < 3; a++)
        ptr_tbaseed.camerapos[a] = pos[a];
    zt_base_setcamerapos(base, pos[0], pos[1], pos[2]);
}

void showactors(zt_tbase* base)
{
    for (int i = 0; i < zt_base_getnbactor(base); i++)
        zt_actor_setdisplayon(zt_base_getindexedactor(base, i));
}

zt_tfield* editfield(zt_tfield* field, const char* title, bool dropempty)
{
    if (field == nullptr)
        field = zt_field_new();
    zt_twinboxtree* tree = zt_winbox_texteditorcreatetreeselect(nullptr);
    // The editor's answer replaces the pointer and may be null, hence the test below. Callers must
    // store what editfield() returns, since with dropempty their old field may have been freed.
    field = zt_winbox_field(field, title, tree, -1, -1);
    zt_winbox_closetreeselect(tree);
    if (dropempty && field != nullptr && zt_field_getnbkey(field) == 0 && zt_field_getgrapheditor(field) == nullptr &&
        zt_field_gettexteditor(field) == nullptr) {
        zt_field_free(field);
        field = nullptr;
    }
    return field;
}

// The copy is made before the old field goes, so a field copied onto itself keeps its content.
void replacefield(zt_tfield** field, zt_tfield* from)
{
    zt_tfield* copy = zt_field_copy(from);
    zt_field_free(*field);
    *field = copy;
}

bool browse(char* text)
{
    zt_twinboxtree* tree = zt_winbox_texteditorcreatetreeselect(nullptr);
    // The pick lands in a local buffer first, so a cancel leaves text alone. The caller's buffer
    // must have room for a string of up to 511 characters and its end mark.
    char chosen[512] = "";
    int id = 0;
    const int node = zt_winbox_treeselect(tree, "Tree selection", &id, chosen, -1, -1);
    zt_winbox_closetreeselect(tree);
    if (node < 0)
        return false;
    zt_str_copy(text, chosen);
    return true;
}

zt_twbwindow* dialog(const char* title, int sizex, int sizey)
{
    zt_tbitmap* client = zt_winbox_windowcreatebitmap(title, sizex, sizey, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* window = zt_winbox_windowcreate(title, client, nullptr, 0, -1, -1);
    // Without the toolkit no window takes the picture.
    if (window == nullptr)
        zt_bitmap_free(client);
    return window;
}

void button(zt_twbwindow* window, const char* name, const char* label, int x, int y)
{
    zt_winbox_windowcreatebuttonressource(window, name, label, nullptr, x, y, 0, 0, 0);
}

void intinput(zt_twbwindow* window, const char* name, int x, int y, int chars, int min, int max, int32_t* value)
{
    zt_winbox_windowcreateintinputressource(window, name, name, x, y, chars, min, max, value, 0);
}

void textinput(zt_twbwindow* window, const char* name, int x, int y, int chars, char* text)
{
    zt_winbox_windowcreatecharinputressource(window, name, name, x, y, chars, text, 0);
}

void axisboxes(zt_twbwindow* window, int x, int y, int dy, int32_t* mask)
{
    // With y 10 and dy 20 the boxes stand at 10, 30 and 50.
    axisboxes(window, {x, x, x}, {y, y + dy, y + 2 * dy}, mask);
}

void axisboxes(zt_twbwindow* window, const int (&x)[3], const int (&y)[3], int32_t* mask)
{
    static const char* const kNames[3] = {"Move x", "Move y", "Move z"};
    // Box a toggles bit a, the same layout nextaxis() tests: x is 1, y is 2, z is 4.
    for (int a = 0; a < 3; a++)
        zt_winbox_windowcreatecheckboxressource(window, kNames[a], kNames[a], x[a], y[a], 1u << a, 0, mask, 0);
}

bool pressed(zt_twbwindow* window, const char* name) { return zt_winbox_windowtestressource(window, name) != 0; }

bool step(zt_twbwindow* window)
{
    int x = 0;
    int y = 0;
    return zt_winbox_windowtest(window, &x, &y) != kClosed;
}

void redraw(zt_twbwindow* window)
{
    // The desktop comes first, as drawing it later would cover the window.
    zt_winbox_getshell().display(1);
    zt_winbox_windowrefresh(window);
}

void drag(zt_tbase* base, zt_twbwindow* window, int32_t mask, bool readkey,
          const std::function<void(int axis, int delta)>& apply)
{
    zt_winbox_getshell().display(1);
    if (readkey)
        zt_keyboard_inkey();
    // The 3D view, the sound and the base's display are set up in this order and taken down in
    // reverse after the loop.
    zt_quindral_installeng3d(0);
    zt_sound_init();
    zt_baseed_installdisplay(base);
    tdragstate s{firstaxis(mask)};
    // Tested before the first frame as well: if the last key already counts as escape, nothing is
    // drawn, but the teardown still runs.
    while (!zt_baseed_escape(zt_keyboard_getlastkey())) {
        // Input comes before the camera update and the drawing, so each frame shows the movement
        // just read.
        dragframe(mask, s, apply);
        zt_baseed_updatecamera(base);
        zt_baseed_display(base);
        zt_eng3d_flush();
        zt_eng3d_clearscreen();
    }
    zt_baseed_uninstalldisplay(base);
    zt_sound_reset();
    zt_eng3d_uninstall();
    redraw(window);
}

int firstaxis(int32_t mask) { return nextaxis(mask, -1); }

int nextaxis(int32_t mask, int axis)
{
    // Tries the two other axes, then axis itself at k = 3, so a lone enabled axis follows itself.
    // With mask 5 and axis 0, k = 1 gives 1 (off) and k = 2 gives 2. The + 3 keeps the sum from
    // going negative, and axis -1 starts the search at 0.
    for (int k = 1; k <= 3; k++) {
        const int a = (axis + k + 3) % 3;
        if ((mask & (1 << a)) != 0)
            return a;
    }
    return -1;
}

} // namespace zt_baseedplacework
