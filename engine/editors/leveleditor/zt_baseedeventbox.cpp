// The level editor's event box commands: insert, copy, delete, load and save boxes, and the event
// box property dialog with its drags on the position, the extent and the angles.
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/editors/leveleditor/zt_baseedplacework.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/script/zt_vekbind.hpp"

using namespace zt_baseedbind;
using namespace zt_baseedplacework;

namespace {

// Public commands take a base and mostly an index, let resolvebox settle which box is meant, and
// act on it; insert and copy then go on to the property dialog. That dialog works on a tboxview
// whose fields the window's inputs are bound to. On each pass testcontrols carries pressed inputs
// over to the box and refresh reads the box back, so the box holds the truth and the view is a
// copy. The functions at the end offer the same commands to scripts.
constexpr int kNameSize = 512;
constexpr int kPosMin = -2147483647;
constexpr int kPosMax = 2147483646;
constexpr int kSizeMax = 32767;
// The guide drawing counts 1024 units to 45 degrees, so 8192 is a full turn and the angle inputs
// span one turn either way.
constexpr int kAngleLimit = 8192;
// These strings name the inputs in boxwindow and are asked for again by anypressed, so both uses
// must keep sharing the tables.
const char* const kPos[3] = {"Posx", "Posy", "Posz"};
const char* const kSize[3] = {"Sizex", "Sizey", "Sizez"};
const char* const kAng[3] = {"Angx", "Angy", "Angz"};

zt_teventbox* boxat(zt_tbase* base, int index) { return zt_base_getindexedeventbox(base, index); }

// Callers treat a negative result as no box and stop there. The lambda supplies the box name for
// an index.
int resolvebox(zt_tbase* base, int index)
{
    return resolve(index, "Select eventbox", zt_base_getnbeventbox(base),
                   [base](int i) { return zt_eventbox_getname(boxat(base, i)); });
}

// The last box of the base goes to the placement point and opens in the dialog.
void placelast(zt_tbase* base)
{
    // Relies on the caller having just inserted a box at the end: with five boxes the new one has
    // index 4. On an empty base this would be -1.
    const int last = zt_base_getnbeventbox(base) - 1;
    float p[3];
    placementpoint(base, p);
    zt_eventbox_setfirstpos(boxat(base, last), p[0], p[1], p[2]);
    // The position is set before this call, so the dialog's first refresh already shows it.
    zt_baseed_eventboxproperty(base, last);
}

// The window's inputs keep pointers into this struct, so it has to stay in place until the window
// is killed.
struct tboxview
{
    char name[kNameSize];
    int32_t pos[3];
    int32_t size[3];
    int32_t ang[3];
    int32_t type;
    // The axes ticked for dragging belong to the dialog, not to the box; refresh leaves them
    // alone, so the choice survives every pass.
    int32_t mask = kAllAxes;
};

// Position and size become whole numbers in the view. Since testvalues writes three values
// together, changing Posx also stores the whole-number forms of y and z.
void refresh(zt_teventbox* box, tboxview& v)
{
    zt_str_copy(v.name, zt_eventbox_getname(box));
    float p[3];
    float s[3];
    zt_eventbox_getfirstpos(box, &p[0], &p[1], &p[2]);
    zt_eventbox_getsize(box, &s[0], &s[1], &s[2]);
    for (int a = 0; a < 3; a++) {
        v.pos[a] = zt_str_floattoint(p[a]);
        v.size[a] = zt_str_floattoint(s[a]);
    }
    zt_eventbox_getang(box, &v.ang[0], &v.ang[1], &v.ang[2]);
    v.type = zt_eventbox_gettype(box);
}

// Returns null if the dialog could not be made. The control names given here are the keys the test
// functions ask for.
zt_twbwindow* boxwindow(tboxview& v)
{
    zt_twbwindow* w = dialog("Eventbox property", 305, 67);
    if (w == nullptr)
        return nullptr;
    textinput(w, "Name", 2, 2, 64, v.name);
    for (int a = 0; a < 3; a++) {
        // The rows for x, y and z lie at 19, 31 and 43, the same start and spacing that axisboxes
        // gets below.
        const int y = 19 + 12 * a;
        intinput(w, kPos[a], 2, y, 10, kPosMin, kPosMax, &v.pos[a]);
        intinput(w, kSize[a], 79, y, 5, 0, kSizeMax, &v.size[a]);
        intinput(w, kAng[a], 130, y, 5, -kAngleLimit, kAngleLimit, &v.ang[a]);
    }
    // Both checkboxes are bound to the same v.type, each with its own constant, so the view holds
    // one shape at a time.
    zt_winbox_windowcreatecheckboxressource(w, "Cube", "Cube", 259, 19, 0, ZT_EVENTBOX_TYPEBOX, &v.type, 0);
    zt_winbox_windowcreatecheckboxressource(w, "Sphere", "Sphere", 259, 29, 0, ZT_EVENTBOX_TYPESPHERE, &v.type, 0);
    button(w, "Id", "Id", 244, 42);
    button(w, "Move", "Move", 2, 55);
    button(w, "Size", "Size", 25, 55);
    button(w, "Rotate", "Rotate", 48, 55);
    button(w, "Goto camera", "Goto camera", 79, 55);
    button(w, "Find floor", "Find floor", 130, 55);
    button(w, "Cursor cast", "Cursor cast", 177, 55);
    button(w, "Locate", "Locate", 228, 55);
    button(w, "Copy field", "Copy field", 259, 55);
    button(w, "Edit field", "Edit field", 259, 42);
    axisboxes(w, 197, 19, 12, &v.mask);
    zt_winbox_windowcreatelineressource(w, "Line", "", 2, 14, 304, 0);
    return w;
}

bool anypressed(zt_twbwindow* w, const char* const (&names)[3])
{
    // All three names are asked for even after a hit, because |= does not stop early as || would.
    bool any = false;
    for (const char* name : names)
        any |= pressed(w, name);
    return any;
}

// Each group of inputs writes its three shown values at once.
bool testvalues(zt_twbwindow* w, zt_teventbox* box, const tboxview& v)
{
    bool changed = false;
    if (pressed(w, "Name")) {
        zt_eventbox_setname(box, v.name);
        changed = true;
    }
    if (anypressed(w, kPos)) {
        zt_eventbox_setfirstpos(box, float(v.pos[0]), float(v.pos[1]), float(v.pos[2]));
        changed = true;
    }
    if (anypressed(w, kSize)) {
        zt_eventbox_setsize(box, float(v.size[0]), float(v.size[1]), float(v.size[2]));
        changed = true;
    }
    if (anypressed(w, kAng)) {
        zt_eventbox_setang(box, v.ang[0], v.ang[1], v.ang[2]);
        changed = true;
    }
    // Cube is read beforehand so that both checkboxes are asked on every pass; v.type already
    // holds the chosen shape.
    const bool cube = pressed(w, "Cube");
    if (pressed(w, "Sphere") || cube) {
        zt_eventbox_settype(box, v.type);
        changed = true;
    }
    if (pressed(w, "Id")) {
        // The id dialog works on an unsigned copy with the same bits: -1 goes in as 4294967295
        // and, left unchanged, is stored as -1 again.
        uint32_t id = static_cast<uint32_t>(zt_eventbox_getcollisionid(box));
        zt_winbox_idmodify("Collision id", &id, -1, -1);
        zt_eventbox_setcollisionid(box, static_cast<int32_t>(id));
        changed = true;
    }
    return changed;
}

void dragpos(zt_teventbox* box, int axis, int delta)
{
    // A negative axis means no axis is selected, and it must not reach the array index below.
    if (axis < 0)
        return;
    float p[3];
    zt_eventbox_getfirstpos(box, &p[0], &p[1], &p[2]);
    // The step is added to the box's own float position, not to the rounded view, so fractions
    // survive: 10.5 dragged by 3 gives 13.5.
    p[axis] += static_cast<float>(delta);
    zt_eventbox_setfirstpos(box, p[0], p[1], p[2]);
}

// A box grows along the current axis; a sphere's radius grows whatever the axis.
void dragsize(zt_teventbox* box, int axis, int delta)
{
    // Spheres are handled ahead of the axis test; otherwise a drag without an axis would leave the
    // radius unchanged.
    if (zt_eventbox_gettype(box) == ZT_EVENTBOX_TYPESPHERE) {
        zt_eventbox_setradius(box, zt_eventbox_getradius(box) + static_cast<float>(delta));
        return;
    }
    if (axis < 0)
        return;
    float s[3];
    zt_eventbox_getsize(box, &s[0], &s[1], &s[2]);
    s[axis] += static_cast<float>(delta);
    zt_eventbox_setsize(box, s[0], s[1], s[2]);
}

void dragang(zt_teventbox* box, int axis, int delta)
{
    if (axis < 0)
        return;
    int32_t a[3];
    zt_eventbox_getang(box, &a[0], &a[1], &a[2]);
    a[axis] += delta;
    zt_eventbox_setang(box, a[0], a[1], a[2]);
}

bool testdrags(zt_twbwindow* w, zt_tbase* base, int index, const tboxview& v)
{
    using tdrag = void (*)(zt_teventbox*, int, int);
    static const struct
    {
        const char* name;
        tdrag apply;
    } kDrags[] = {{"Move", dragpos}, {"Size", dragsize}, {"Rotate", dragang}};
    for (const auto& d : kDrags) {
        if (pressed(w, d.name)) {
            const tdrag apply = d.apply;
            // The callback keeps the index and looks the box up at each step, doing nothing if
            // there is none, instead of holding a box pointer through the drag.
            drag(base, w, v.mask, true, [base, index, apply](int axis, int delta) {
                if (zt_teventbox* box = boxat(base, index))
                    apply(box, axis, delta);
            });
            return true;
        }
    }
    return false;
}

bool testplacing(zt_twbwindow* w, zt_tbase* base, zt_teventbox* box)
{
    float p[3];
    zt_eventbox_getfirstpos(box, &p[0], &p[1], &p[2]);
    if (pressed(w, "Goto camera")) {
        // The camera position is read into the editor's shared camerapos, so this button updates
        // that too, and the box then takes the same values.
        float* c = ptr_tbaseed.camerapos;
        zt_base_getcamerapos(base, &c[0], &c[1], &c[2]);
        zt_eventbox_setfirstpos(box, c[0], c[1], c[2]);
        return true;
    }
    if (pressed(w, "Find floor")) {
        // Only the height changes: a box at (10, 50, 20) over a floor at -5 moves to (10, -5, 20).
        // Without a floor it stays put, yet the window is still redrawn.
        float y = 0.0f;
        if (findfloor(base, p, &y))
            zt_eventbox_setfirstpos(box, p[0], y, p[2]);
        return true;
    }
    if (pressed(w, "Cursor cast")) {
        if (cursorcast(base, p))
            zt_eventbox_setfirstpos(box, p[0], p[1], p[2]);
        return true;
    }
    if (pressed(w, "Locate")) {
        locate(base, p);
        return true;
    }
    return false;
}

bool testfield(zt_twbwindow* w, zt_tbase* base, zt_teventbox* box)
{
    if (pressed(w, "Copy field")) {
        const int chosen = resolvebox(base, kAsk);
        if (chosen >= 0) {
            zt_tfield* field = zt_eventbox_getfield(box);
            // The field pointer is passed by address and may be changed by the call, so it has to
            // be stored in the box again afterwards.
            replacefield(&field, zt_eventbox_getfield(boxat(base, chosen)));
            zt_eventbox_setfield(box, field);
        }
        return true;
    }
    if (pressed(w, "Edit field")) {
        zt_eventbox_setfield(box, editfield(zt_eventbox_getfield(box), "Eventbox field", true));
        return true;
    }
    return false;
}

bool testcontrols(zt_twbwindow* w, zt_tbase* base, int index, const tboxview& v)
{
    zt_teventbox* box = boxat(base, index);
    // Typed values are applied first, so drags and placing start from them. The |= below makes
    // every group run, whatever the earlier ones returned.
    bool changed = testvalues(w, box, v);
    changed |= testdrags(w, base, index, v);
    changed |= testplacing(w, base, box);
    changed |= testfield(w, base, box);
    return changed;
}

} // namespace

void zt_baseed_eventboxinsert(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_inserteventbox(base, zt_eventbox_new());
    placelast(base);
}

void zt_baseed_eventboxcopy(zt_tbase* base, int index)
{
    if (base == nullptr)
        return;
    index = resolvebox(base, index);
    if (index < 0)
        return;
    // The copy goes to the placement point, not to the position of its source.
    zt_base_inserteventbox(base, zt_eventbox_copy(boxat(base, index)));
    placelast(base);
}

void zt_baseed_eventboxdelete(zt_tbase* base, int index)
{
    if (base == nullptr)
        return;
    index = resolvebox(base, index);
    if (index >= 0)
        zt_base_deleteeventbox(base, index);
}

void zt_baseed_eventboxload(zt_tbase* base, const char* file)
{
    char name[kNameSize];
    // The base is tested first, so no file is asked for without one; name is used only after
    // askfile succeeds.
    if (base == nullptr || !zt_baseed_askfile(file, "Load eventbox", "evb", name))
        return;
    // A failed load inserts nothing. Unlike insert and copy, this neither moves the box to the
    // placement point nor opens the dialog.
    if (zt_teventbox* box = zt_eventbox_load(name))
        zt_base_inserteventbox(base, box);
}

int zt_baseed_eventboxsave(zt_tbase* base, int index, const char* file)
{
    if (base == nullptr)
        return -1;
    // Without a base, a box or a file name the result is -1; otherwise it is whatever the save
    // returns.
    index = resolvebox(base, index);
    char name[kNameSize];
    if (index >= 0 && zt_baseed_askfile(file, "Save eventbox", "evb", name))
        return zt_eventbox_save(boxat(base, index), name);
    return -1;
}

// Closing the window leaves the actors and the base's camera as they are.
void zt_baseed_eventboxproperty(zt_tbase* base, int index)
{
    if (base == nullptr)
        return;
    index = resolvebox(base, index);
    if (index < 0)
        return;
    zt_baseed_aquirecamera(base);
    tboxview v;
    // The view is filled before the window is built on it, so the inputs start with the box's
    // values.
    refresh(boxat(base, index), v);
    zt_twbwindow* w = boxwindow(v);
    if (w == nullptr)
        return;
    do {
        zt_keyboard_inkey();
        if (testcontrols(w, base, index, v))
            redraw(w);
        // Must follow testcontrols: refreshing earlier would overwrite what the inputs have just
        // written before it reached the box.
        refresh(boxat(base, index), v);
        zt_winbox_windowdisplay(w);
    } while (step(w));
    zt_winbox_windowkill(w);
}

// The helper has to match the command's parameters: onbase for a base alone, onindex with an
// index, onfile with a file, onindexfile with both.
int zt_gbaseed_eventboxinsert() { return onbase<zt_baseed_eventboxinsert>(__LINE__); }

int zt_gbaseed_eventboxdelete() { return onindex<zt_baseed_eventboxdelete>(__LINE__); }

int zt_gbaseed_eventboxload() { return onfile<zt_baseed_eventboxload>(__LINE__); }

int zt_gbaseed_eventboxsave() { return onindexfile<zt_baseed_eventboxsave>(__LINE__); }

int zt_gbaseed_eventboxproperty() { return onindex<zt_baseed_eventboxproperty>(__LINE__); }
int zt_gbaseed_eventboxcopy() { return onindex<zt_baseed_eventboxcopy>(__LINE__); }
