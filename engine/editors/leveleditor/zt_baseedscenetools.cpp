// The level editor's tools on its scene: name, camera animation (inserted, deleted, recorded by
// free flight), frames, scale, welding, faces, octrees, baked light, polygons, render geometry,
// rendering the animation to numbered pictures, the object selection and hierarchy, objects'
// render modes, visibility, mappings and collision ids, box and sphere primitives, textures.
// The object tools act on the selected objects, or on the current object when none is selected.
#include "engine/editors/leveleditor/zt_baseed.hpp"

#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/editors/leveleditor/zt_baseedscenework.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxselectcolor.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapcrunch.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_eng3doption.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

// Holds the editing tools that the scene menu and the script bindings run on one scene; many ask
// for a value in a dialog, change the scene and finish with zt_scn3d_check. Object tools share two
// pieces of editor state, the selection array of object indices and currentobj3d, and targets()
// turns them into the list to work on. Since they are indices, a tool that deletes objects has to
// renew both. Recording and rendering both fly the editor camera with steer between installing and
// uninstalling the 3D engine, one storing camera keys and the other saving pictures.
constexpr const char kFile[] = "zt_baseed";
constexpr const char kSource[] = "zt_baseedscenetools.cpp";
// Asks zt_winbox_select for a sorted list. Hierarchy lists pass 0 instead, because sorting would
// tear children away from their parents.
constexpr int kSorted = 1;
constexpr int kClosed = -1;
constexpr int32_t kHardware = 32;
constexpr int32_t kSoftware = 0;
// Largest number that still fits the four digits rendername writes; rendering stops after it.
constexpr int32_t kLastNumber = 9999;
constexpr int32_t kMapRender = 12;
constexpr int kNameChars = 64;
// Enough digits for the largest size the dialogs accept, 65535; the three below do the same for
// 256 segments.
constexpr int kSizeChars = 5;
constexpr int kSegmentChars = 3;

// ---------------------------------------------------------------------------------------------
// Selection.

std::vector<int32_t> selection()
{
    // Returns a copy, so callers can change the list freely while looping; nothing takes effect
    // until setselection writes it back.
    std::vector<int32_t> cells;
    for (int c = 0; c < zt_xarray_getnbcell(ptr_tbaseed.selection); c++)
        cells.push_back(*static_cast<int32_t*>(zt_xarray_getcell(ptr_tbaseed.selection, c, 0)));
    return cells;
}

void setselection(const std::vector<int32_t>& cells)
{
    // The stored array is emptied and filled again in the given order. That order matters, as
    // currentrule takes the first entry.
    zt_xarray_deletealldebug(ptr_tbaseed.selection, kSource, __LINE__);
    for (int32_t index : cells)
        *static_cast<int32_t*>(zt_xarray_insertcellenddebug(ptr_tbaseed.selection, kSource, __LINE__)) = index;
}

bool selected(const std::vector<int32_t>& cells, int32_t index)
{
    return std::find(cells.begin(), cells.end(), index) != cells.end();
}

// A selection that no longer holds the current object makes its first object current.
void currentrule()
{
    const std::vector<int32_t> cells = selection();
    // With a selection of 3 and 5, a current object of 4 becomes 3, while 5 stays. An empty
    // selection leaves the current object alone. Call it after setselection, since it reads the
    // stored array.
    if (!cells.empty() && !selected(cells, ptr_tbaseed.currentobj3d))
        ptr_tbaseed.currentobj3d = cells.front();
}

// The selected objects, or the current one without a selection.
std::vector<int32_t> targets()
{
    // The answer holds at least one index, because the current object fills in for an empty
    // selection. The index itself is not checked here.
    std::vector<int32_t> cells = selection();
    if (cells.empty())
        cells.push_back(ptr_tbaseed.currentobj3d);
    return cells;
}

template <typename Action>
void ontargets(zt_tscn3d* scene, Action action)
{
    // The list is a copy taken once before the loop, and an index that no longer names an object
    // is skipped. The action must not delete objects, since the remaining indices would then point
    // at the wrong ones.
    for (int32_t index : targets())
        if (zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, index))
            action(obj);
}

// ---------------------------------------------------------------------------------------------
// Lists. Each line carries its object's (material's) index as its id, which is the answer, -1 on
// cancel.

int32_t choose(const char* title, int flags)
{
    // Shows the lines queued beforehand with zt_winbox_addselect. The list's own answer only tells
    // whether it was cancelled; the chosen line's id comes back through the pointer.
    int id = 0;
    return zt_winbox_select(title, &id, nullptr, -1, -1, flags) < 0 ? -1 : id;
}

// The objects the filter keeps, by name, sorted.
template <typename Keep>
int32_t chooseobject(zt_tscn3d* scene, const char* title, Keep keep)
{
    bool any = false;
    for (int32_t o = 0; o < zt_scn3d_getnbobj3d(scene); o++)
        if (keep(o)) {
            zt_winbox_addselect(o, zt_obj3d_getname(zt_scn3d_getindexedobj3d(scene, o)), 0);
            any = true;
        }
    // When the filter keeps nothing, no empty list is opened and the answer is the same -1 as for
    // a cancel. This is what ends the select loop once every object is selected.
    return any ? choose(title, kSorted) : -1;
}

int32_t choosematerial(zt_tscn3d* scene, const char* title)
{
    // A material is shown under the name of its bitmap, with its index as id. The list opens even
    // when the scene has no materials, so the loops that delete and replace textures check the
    // count first.
    for (int32_t m = 0; m < zt_scn3d_getnbmaterial3d(scene); m++)
        zt_winbox_addselect(m, zt_bitmap_getname(zt_material3d_getbitmap(zt_scn3d_getindexedmaterial3d(scene, m))), 0);
    return choose(title, kSorted);
}

// The hierarchy from each root (in index order) down, depth first; an object at depth d shows
// after d double spaces (plus the extra indent). Lines only for the objects the filter keeps.
template <typename Keep>
void addhierarchy(zt_tscn3d* scene, int32_t parent, int depth, Keep keep)
{
    for (int32_t o = 0; o < zt_scn3d_getnbobj3d(scene); o++) {
        zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, o);
        // Only direct children of parent go on; the second test keeps an object from being taken
        // as its own child. Started from -1, the walk reaches the objects whose chain of parents
        // ends at -1, and no others.
        if (obj->parent != parent || o == parent)
            continue;
        if (keep(o)) {
            char line[ZT_STR_SIZE] = "";
            // The indent stops while two more characters still fit, and the name is then cut to
            // the room that is left, so a very deep object cannot overrun the line.
            for (int d = 0; d < depth && zt_str_getsize(line) < ZT_STR_MAXLENGTH - 2; d++)
                zt_str_append(line, "  ");
            std::strncat(line, zt_obj3d_getname(obj), ZT_STR_MAXLENGTH - zt_str_getsize(line));
            zt_winbox_addselect(o, line, 0);
        }
        // The children are visited even when the object itself was filtered out, and they keep
        // their true depth. A child can thus appear indented with no line for its parent above it.
        addhierarchy(scene, o, depth + 1, keep);
    }
}

// True when object o lies below ancestor (or is it).
bool below(zt_tscn3d* scene, int32_t o, int32_t ancestor)
{
    // Climbs from the object to its parents until the ancestor or a negative index is met. The
    // step count bounds the climb by the number of objects, so a loop in the parent links ends
    // with false instead of running for ever.
    for (int32_t steps = 0; o >= 0 && steps <= zt_scn3d_getnbobj3d(scene); steps++) {
        if (o == ancestor)
            return true;
        o = zt_scn3d_getindexedobj3d(scene, o)->parent;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Requests.

int32_t asknumber(const char* title, int32_t value, int min, int max)
{
    // The dialog edits the value in place and its answer is not looked at, so callers get a number
    // either way and cannot tell a cancel from a confirmation.
    zt_winbox_modify(title, &value, min, max, -1, -1);
    return value;
}

struct colour
{
    int32_t alpha, red, green, blue;
};

colour askcolour(int32_t start)
{
    // All four channels start at the same value. The callers use red, green and blue; the alpha
    // picked in the dialog has no effect on the light tools.
    colour c{start, start, start, start};
    zt_winbox_selectcolor(&c.alpha, &c.red, &c.green, &c.blue);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Camera flights of the recording and the rendering: the mouse turns the camera, the left
// (right) button flies along the view (back), step being the frame's time.

void steer(zt_tbaseedflight* flight, int key, int32_t step)
{
    // Mouse movement adds to a speed kept in flight, not to the angles directly, so turning
    // carries over from frame to frame through flydecay.
    flight->yaw -= zt_mouse_getdeltax();
    flight->pitch -= zt_mouse_getdeltay();
    const int32_t* a = ptr_tbaseed.cameraang;
    // Distance for this frame: with a movestep of 16 and a step of 20 it is 16 * 20 / 16 = 20
    // units. Only the right button held alone turns it negative, so both buttons together fly
    // forward.
    float s = ptr_tbaseed.movestep * static_cast<float>(step) * 0.0625f;
    if (zt_mouse_getrightbutton() != 0 && zt_mouse_getleftbutton() == 0)
        s = -s;
    if (zt_mouse_getleftbutton() != 0 || zt_mouse_getrightbutton() != 0) {
        // Direction of view from the two angles: with both at 0 the move is entirely along +z, and
        // a positive pitch lowers y. The angles used are those of the previous frame, as this
        // frame's turn is added at the end.
        ptr_tbaseed.camerapos[0] += s * zt_eng3d_getfsin(a[1]) * zt_eng3d_getfcos(a[0]);
        ptr_tbaseed.camerapos[1] -= s * zt_eng3d_getfsin(a[0]);
        ptr_tbaseed.camerapos[2] += s * zt_eng3d_getfcos(a[1]) * zt_eng3d_getfcos(a[0]);
    }
    zt_baseed_flykeys(flight, key);
    flight->yaw = zt_baseed_flydecay(flight->yaw);
    flight->pitch = zt_baseed_flydecay(flight->pitch);
    // A pitch speed of 8 over a step of 20 turns the camera by 160 >> 4 = 10 angle units.
    ptr_tbaseed.cameraang[0] += (flight->pitch * step) >> 4;
    ptr_tbaseed.cameraang[1] += (flight->yaw * step) >> 4;
}

// Draws one frame from the editor camera but neither flushes nor clears. Callers rely on this:
// recording prints its text on top of the picture first, and rendering copies the screen first.
void drawscene(zt_tscn3d* scene)
{
    const float* c = ptr_tbaseed.camerapos;
    const int32_t* a = ptr_tbaseed.cameraang;
    zt_scn3d_setcamera(scene, a[0], a[1], a[2], c[0], c[1], c[2]);
    zt_eng3d_begin3d();
    zt_scn3d_display(scene);
    zt_eng3d_end3d();
}

void fpsline(char* line, int32_t t)
{
    zt_str_copy(line, "Fps: ");
    char number[ZT_STR_SIZE];
    // Frame times are in milliseconds, so 20 gives 50 frames per second. A time of 0 shows 0
    // instead of dividing by it.
    zt_str_floattodec(number, t > 0 ? 1000.0f / static_cast<float>(t) : 0.0f);
    zt_str_append(line, number);
}

// Keys of a recorded flight: time in units of 8 ms, position and angles.
struct flightkeys
{
    std::vector<int32_t> time;
    std::vector<float> x, y, z;
    std::vector<int32_t> ax, ay, az;
};

int32_t flightrecord(zt_tscn3d* scene, flightkeys* keys)
{
    // Engine first, then the scene, then the timer; the release after the loop goes the other way
    // round.
    zt_quindral_installeng3d(kHardware);
    zt_scn3d_install(scene);
    zt_driver_settimer();
    zt_tbaseedflight flight{};
    int32_t total = 0;
    int32_t t = 0;
    char line[ZT_STR_SIZE];
    int key = 0;
    do {
        t = zt_driver_gettimer();
        key = zt_keyboard_inkey();
        steer(&flight, key, t);
        drawscene(scene);
        // The total stays in milliseconds and is divided by 8 only when stored, so remainders are
        // not lost. Frames of 20 ms each end at 20, 40 and 60 and are stored as times 2, 5 and 7.
        total += t;
        const float* c = ptr_tbaseed.camerapos;
        const int32_t* a = ptr_tbaseed.cameraang;
        keys->time.push_back(total >> 3);
        keys->x.push_back(c[0]), keys->y.push_back(c[1]), keys->z.push_back(c[2]);
        keys->ax.push_back(a[0]), keys->ay.push_back(a[1]), keys->az.push_back(a[2]);
        fpsline(line, t);
        zt_winbox_printfont(line, 2, 2, 0, zt_winbox_getcolor4());
        zt_eng3d_flush();
        zt_eng3d_clearscreen();
    } while (!zt_baseed_escape(key));
    zt_driver_resettimer();
    zt_scn3d_uninstall(scene);
    zt_eng3d_uninstall();
    fpsline(line, t);
    zt_winbox_printconsol(line);
    // The length of the flight in 8 ms units, which is the number of animation frames buildcamera
    // will make. It equals the time of the last key.
    return total >> 3;
}

// The angle of one axis at frame f between key k and key k + 1, the shorter way round.
int32_t between(const std::vector<int32_t>& angle, const std::vector<int32_t>& time, size_t k, int32_t f)
{
    int32_t a = angle[k];
    int32_t b = angle[k + 1];
    // Adjusts the pair so that a plain linear mix goes the shorter way round the circle; mixing
    // the raw angles could swing the camera almost a full turn.
    zt_eng3d_prepinterpolang(&a, &b);
    const int32_t span = time[k + 1] - time[k];
    // The weight is 0 at the first key and 1 at the second: between times 2 and 5, frame 3 gets
    // 1/3, so angles 30 and 60 give 40. Two keys with the same time would divide by zero, so the
    // later one is taken.
    const float w = span > 0 ? static_cast<float>(f - time[k]) / static_cast<float>(span) : 1.0f;
    return zt_str_floattoint(static_cast<float>(a) * (1.0f - w) + static_cast<float>(b) * w);
}

// The camera animation of frames 0 .. frames - 1: positions on a spline through the keys,
// angles between the keys around each frame.
void buildcamera(zt_tscn3d* scene, const flightkeys& keys, int32_t frames)
{
    const auto n = static_cast<int32_t>(keys.time.size());
    // An empty flight, or one shorter than 8 ms, inserts nothing; the scene is then left without a
    // camera animation, because the recorder removed the old one first.
    if (n == 0 || frames <= 0)
        return;
    std::vector<float> x(static_cast<size_t>(frames)), y(x.size()), z(x.size());
    // Each coordinate is resampled by itself from the uneven key times to one value per frame.
    zt_eng3d_getspline(n, keys.time.data(), keys.x.data(), frames, x.data());
    zt_eng3d_getspline(n, keys.time.data(), keys.y.data(), frames, y.data());
    zt_eng3d_getspline(n, keys.time.data(), keys.z.data(), frames, z.data());
    size_t k = 0;
    for (int32_t f = 0; f < frames; f++) {
        // Frames before the first key, and those once the last key is reached, simply keep that
        // key's angles.
        int32_t ax = keys.ax[k], ay = keys.ay[k], az = keys.az[k];
        // With keys at 2, 5 and 7, frames 0 and 1 hold key 0, frames 2 to 5 blend key 0 into key
        // 1, and frame 5, having arrived there, moves k on, so frame 6 lies halfway between keys 1
        // and 2.
        if (f >= keys.time[k] && k + 1 < keys.time.size()) {
            ax = between(keys.ax, keys.time, k, f);
            ay = between(keys.ay, keys.time, k, f);
            az = between(keys.az, keys.time, k, f);
            if (f >= keys.time[k + 1])
                k++;
        }
        const auto at = static_cast<size_t>(f);
        zt_scn3d_insertcameraanimangle(scene, f, ax, ay, az, x[at], y[at], z[at]);
    }
}

// ---------------------------------------------------------------------------------------------
// Rendering to pictures.

// The chosen name without ".pkd" and without up to four digits before it: "shot0000.pkd" gives
// "shot", a name too short for either keeps what it has.
void renderbase(const char* chosen, char* base)
{
    zt_str_copy(base, chosen);
    int length = zt_str_getsize(base);
    if (length >= 4 && zt_str_cmpcase(base + length - 4, ".pkd") == 0)
        length -= 4;
    // At most four digits are dropped, the number rendername will put back. "take20001.pkd"
    // therefore gives "take2", and a digit that belongs to the name survives.
    for (int digits = 0; digits < 4 && length > 0 && base[length - 1] >= '0' && base[length - 1] <= '9'; digits++)
        length--;
    base[length] = 0;
}

void rendername(const char* base, int32_t number, char* name)
{
    zt_str_copy(name, base);
    // One zero is added for each limit the number stays below: 7 gets three and becomes "0007", 42
    // gets two and becomes "0042", and 1234 gets none. Equal width keeps the pictures in order
    // when sorted by name.
    for (int32_t limit : {10, 100, 1000})
        if (number < limit)
            zt_str_append(name, "0");
    zt_str_appenddec(name, number);
    zt_str_append(name, ".pkd");
}

// The screen's pixels into the picture, as many bytes as both hold.
void capture(zt_tbitmap* picture)
{
    // The pixels are written straight into the picture's buffer, between the two crunch calls; the
    // copy has to stay between them.
    zt_bitmap_crunch(picture, 0);
    // The smaller of the two sizes is copied, so neither the screen buffer is read nor the picture
    // written past its end when they differ.
    const int bytes = std::min(picture->size, zt_screen_getsize());
    if (picture->picture != nullptr && bytes > 0)
        std::memcpy(picture->picture, zt_screen_getbuffer(), static_cast<size_t>(bytes));
    zt_bitmap_crunch(picture, 1);
}

void renderframes(zt_tscn3d* scene, const char* base, int32_t number, int32_t fps)
{
    zt_tbitmap* picture = zt_bitmap_create(base, zt_screen_getsizex(), zt_screen_getsizey(), 16);
    // Uses the software mode, unlike the recording flight, because capture reads the finished
    // image out of the screen buffer.
    zt_quindral_installeng3d(kSoftware);
    zt_scn3d_install(scene);
    zt_driver_settimer();
    zt_eng3d_clearscreen();
    zt_tbaseedflight flight{};
    char name[ZT_STR_SIZE];
    int32_t image = 0;
    int key = 0;
    do {
        key = zt_keyboard_inkey();
        steer(&flight, key, fps);
        // The animation position comes from the picture's index and not from a clock, so slow
        // drawing or saving does not make the motion uneven. The index starts at 0 even when the
        // file numbers start higher.
        zt_scn3d_setcount(scene, static_cast<uint32_t>(image) * static_cast<uint32_t>(fps));
        drawscene(scene);
        // The capture must come before the flush and the clear below, while the drawn frame is
        // still in the screen buffer. If the picture could not be created, the flight still runs
        // but saves nothing.
        if (picture != nullptr) {
            capture(picture);
            rendername(base, number, name);
            zt_bitmap_save(picture, name);
        }
        zt_eng3d_flush();
        zt_eng3d_clearscreen();
        image++;
        // Tested only after a picture is done, so one is made in every case and number 9999 is
        // still written.
        number++;
    } while (number <= kLastNumber && !zt_baseed_escape(key));
    zt_driver_resettimer();
    zt_scn3d_uninstall(scene);
    zt_eng3d_uninstall();
    zt_bitmap_free(picture);
}

// ---------------------------------------------------------------------------------------------
// Deleting objects: each deletion moves the later objects down one place, so the indices still
// to delete follow.

void deleteselected(zt_tscn3d* scene)
{
    // With 2, 5 and 3 selected, deleting 2 turns the rest into 4 and 2; deleting 4 leaves 2 as it
    // is, and the last deletion takes that. Without the correction, the wrong objects would go.
    std::vector<int32_t> cells = selection();
    while (!cells.empty()) {
        const int32_t first = cells.front();
        cells.erase(cells.begin());
        for (int32_t& index : cells)
            if (index > first)
                index--;
        zt_scn3d_deleteobj3d(scene, first);
    }
    // The list is empty by now, so this clears the stored selection, whose indices no longer mean
    // anything.
    setselection(cells);
}

// ---------------------------------------------------------------------------------------------
// Primitive dialogs: the shape is made when the window closes.

struct primitive
{
    char name[kNameChars];
    int32_t size[3] = {256, 256, 256};
    int32_t segments = 8;
    int32_t color[4] = {255, 255, 255, 255};
    int32_t material = 0;
    int32_t render = kMapRender;
};

zt_twbwindow* primitivewindow(const char* title)
{
    zt_tbitmap* client = zt_winbox_windowcreatebitmap(title, 294, 38, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    return zt_winbox_windowcreate(title, client, nullptr, 0, -1, -1);
}

// Runs the dialog until it is closed and then destroys the window. The results are left in shape
// for the caller; with no window, shape keeps its defaults and the caller still builds from them.
void runprimitive(zt_tscn3d* scene, zt_twbwindow* window, primitive* shape)
{
    if (window == nullptr)
        return;
    for (int x = 0, y = 0;;) {
        zt_winbox_windowdisplay(window);
        if (zt_winbox_windowtestressource(window, "Material") != 0) {
            const int32_t chosen = choosematerial(scene, "Select material");
            // A cancelled list leaves the material chosen earlier in place.
            if (chosen >= 0)
                shape->material = chosen;
        }
        if (zt_winbox_windowtestressource(window, "Render") != 0)
            shape->render = zt_baseed_selectnamedrender();
        if (zt_winbox_windowtest(window, &x, &y) == kClosed)
            break;
    }
    zt_winbox_windowkill(window);
}

void primitivecontrols(zt_twbwindow* window, primitive* shape, int renderx)
{
    if (window == nullptr)
        return;
    // Lays out what the box and sphere dialogs have in common, leaving the left part of the middle
    // row, at height 14, for the caller's size fields. The names "Material" and "Render" must
    // match those runprimitive tests, or the buttons would do nothing.
    zt_winbox_windowcreatecharinputressource(window, "Name", "Name", 2, 2, kNameChars, shape->name, 0);
    zt_winbox_windowcreatecolorressource(window, "Color", "Color", 246, 14, &shape->color[0], &shape->color[1],
                                         &shape->color[2], &shape->color[3], 0);
    zt_winbox_windowcreatebuttonressource(window, "Material", "Material", nullptr, 2, 26, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(window, "Render", "Render", nullptr, renderx, 26, 0, 0, 0);
}

zt_tscn3d* sceneargument() { return zt_vek_requiredargument<zt_tscn3d>(0, kFile, __LINE__); }

template <void (*tool)(zt_tscn3d*)>
int bind()
{
    // The tool is a template parameter, so each binding becomes its own small function. A null
    // scene is caught here, which matters for the tools that pass the scene straight on without a
    // test of their own. The answer is 0 either way.
    if (zt_tscn3d* scene = sceneargument())
        tool(scene);
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared with the world commands.

constexpr const char* kGeomKinds[] = {"None", "Triangle list", "Triangle fan", "Triangle strip",
                                      "Triangle fan and strip"};

int32_t zt_baseed_choosegeom()
{
    // The entries all carry id 0, so the answer is the chosen place in the list and is used
    // directly as the geometry kind. The order of kGeomKinds is therefore fixed by the kinds that
    // zt_geom_new and zt_world3d_generategeom expect. Callers treat a negative answer as a cancel.
    for (const char* kind : kGeomKinds)
        zt_winbox_addselect(0, kind, 0);
    return zt_winbox_listselect(nullptr, nullptr, -1, -1, 0);
}

// ---------------------------------------------------------------------------------------------
// Scene tools.

void zt_baseed_scn3dsetname(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    char name[ZT_STR_SIZE];
    // The dialog edits a copy in a local buffer, and the scene gets it back through its own
    // setter.
    zt_str_copy(name, zt_scn3d_getname(scene));
    zt_winbox_stringmodify("Scn3d name", name, -1, -1);
    zt_scn3d_setname(scene, name);
}

void zt_baseed_scn3dinsertcamera(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    char name[ZT_STR_SIZE] = "";
    zt_winbox_fileselect("Select scene", "scn", name, -1, -1);
    if (zt_tscn3d* other = name[0] != 0 ? zt_scn3d_load(name) : nullptr) {
        zt_scn3d_check(other);
        // Inserting at the current number of camera frames appends the other scene's camera
        // animation after the existing one. The other scene is only a source and is freed straight
        // after.
        zt_scn3d_insertcameraanim(scene, zt_scn3d_getnbcameraanim(scene), other);
        zt_scn3d_free(other);
    }
    zt_scn3d_check(scene);
}

void zt_baseed_scn3ddeletecamera(zt_tscn3d* scene) { zt_scn3d_freecameraanim(scene); }

// Records the editor camera's free flight through the scene, until Escape, as the scene's camera
// animation.
void zt_baseed_scn3drecordcamera(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    // The old camera animation is dropped first, since the new one is written from frame 0.
    zt_scn3d_freecameraanim(scene);
    flightkeys keys;
    // The flight runs while the arguments are being prepared and fills keys, which buildcamera
    // receives by reference, so the keys are complete when it begins.
    buildcamera(scene, keys, flightrecord(scene, &keys));
    zt_scn3d_check(scene);
}

void zt_baseed_scn3dkillframe(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    // The frame count is brought up to date before it is read, because it sets the limits of both
    // questions. A scene without frames is left before anything is asked.
    zt_scn3d_updatenbmaxanim(scene);
    const int32_t last = zt_scn3d_getnbmaxanim(scene) - 1;
    if (last < 0)
        return;
    const int32_t first = asknumber("First frame", 0, 0, last);
    const int32_t end = asknumber("Last frame", last, 0, last);
    // Both ends are included: first 2 and last 4 delete three frames starting at 2. An end before
    // the start deletes nothing, while accepting both offered values deletes every frame.
    if (end >= first)
        zt_scn3d_deleteanim(scene, first, end - first + 1);
}

void zt_baseed_scn3dscale(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    const int32_t percent = asknumber("Scale factor", 100, 0, 400);
    // The percentage becomes a factor, so 250 scales by 2.5; 100 would change nothing and is
    // skipped.
    if (percent != 100)
        zt_scn3d_scale(scene, static_cast<float>(percent) / 100.0f);
}

void zt_baseed_scn3dweld(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    zt_scn3d_weld(scene);
    // Welding changes the vertices the normals were computed from, so the normals are rebuilt
    // before the check. The two polygon tools keep the same order.
    zt_scn3d_rebuildnormal(scene);
    zt_scn3d_check(scene);
}

void zt_baseed_scn3doptimizeface(zt_tscn3d* scene)
{
    if (scene != nullptr)
        zt_scn3d_optimizeface(scene, asknumber("Number of faces", 1000, 1, INT_MAX));
}

void zt_baseed_scn3dinsertoctree(zt_tscn3d* scene) { zt_scn3d_insertoctree(scene); }

void zt_baseed_scn3ddeleteoctree(zt_tscn3d* scene) { zt_scn3d_deleteoctree(scene); }

void zt_baseed_scn3daddambient(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    const colour c = askcolour(256);
    zt_scn3d_addambient(scene, c.red, c.green, c.blue);
    zt_scn3d_check(scene);
}

void zt_baseed_scn3dmulambient(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    const colour c = askcolour(256);
    // The colour is turned into factors, with 255 leaving a channel unchanged and 128 roughly
    // halving it.
    zt_scn3d_mulambient(scene, static_cast<float>(c.red) / 255.0f, static_cast<float>(c.green) / 255.0f,
                        static_cast<float>(c.blue) / 255.0f);
    zt_scn3d_check(scene);
}

// The omni light stands where the scene camera stood; the camera is left at the origin.
void zt_baseed_scn3daddomni(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    const float range = static_cast<float>(asknumber("Light range", 4096, 1, 655350));
    const colour c = askcolour(255);
    // Puts the camera, rotation and morph animation at their start, so that the camera position
    // read next and the geometry being lit both belong to frame 0.
    zt_scn3d_setcameracount(scene, 0);
    zt_scn3d_setquaterncount(scene, 0);
    zt_scn3d_setmorphcount(scene, 0);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // The light's position has to be read before the next call overwrites the scene camera with
    // the origin; transform3d then works from that neutral camera.
    zt_scn3d_getcamera(scene, &x, &y, &z);
    zt_scn3d_setcamera(scene, 0, 0, 0, 0.0f, 0.0f, 0.0f);
    zt_scn3d_transform3d(scene);
    // The setting defaults to -1, so ray tracing is used unless the key is present and set to 0.
    // Only the ray-traced light is smoothed afterwards.
    if (zt_field_getnamedkeyint(zt_sys_getfield(), "importer_lightraytracing", -1) != 0) {
        zt_scn3d_addomniraytrace(scene, c.red, c.green, c.blue, x, y, z, range);
        zt_scn3d_smoothlight(scene);
    } else {
        zt_scn3d_addomni(scene, c.red, c.green, c.blue, x, y, z, range);
    }
    zt_scn3d_check(scene);
}

void zt_baseed_scn3dsmoothlight(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    zt_scn3d_smoothlight(scene);
    zt_scn3d_check(scene);
}

void zt_baseed_scn3dclearlight(zt_tscn3d* scene) { zt_scn3d_clearlight(scene); }

void zt_baseed_scn3dtrianglify(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    zt_scn3d_trianglify(scene);
    zt_scn3d_rebuildnormal(scene);
    zt_scn3d_check(scene);
}

void zt_baseed_scn3dngonify(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    zt_scn3d_ngonify(scene, 2);
    zt_scn3d_rebuildnormal(scene);
    zt_scn3d_check(scene);
}

void zt_baseed_scn3dgenerategeom(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    const int32_t kind = zt_baseed_choosegeom();
    if (kind < 0)
        return;
    // The kind is asked first, so a cancel keeps the old geometry. The scene's pointer is cleared
    // right after the free, because the calls that follow work on the scene and must not find the
    // freed geometry there.
    zt_geom_free(zt_scn3d_getgeom(scene));
    zt_scn3d_setgeom(scene, nullptr);
    zt_scn3d_checkgeom(scene);
    zt_scn3d_setgeom(scene, zt_geom_new(scene, kind));
}

// Renders the scene's animation, flown through with the mouse, to numbered pictures until
// Escape or number 9999.
void zt_baseed_scn3drender(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    char chosen[ZT_STR_SIZE] = "";
    zt_winbox_fileselect("Select target render", "pkd", chosen, -1, -1);
    // An empty name means no file was picked, and nothing is rendered.
    if (chosen[0] == 0)
        return;
    const int32_t start = asknumber("Start frame", 0, 1, kLastNumber);
    const int32_t fps = asknumber("Frames per second", 10, 1, 100);
    char base[ZT_STR_SIZE];
    // Picking an existing picture such as "shot0012.pkd" continues that series: its number is cut
    // off and the asked start number is put in its place.
    renderbase(chosen, base);
    renderframes(scene, base, start, fps);
}

void zt_baseed_scn3dprintstatus(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    // The status goes to the console, which is then opened so that the user can read it.
    zt_scn3d_printstatus(scene);
    zt_winbox_consol(-1, -1);
}

void zt_baseed_scn3dobj3dselectcurrent(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    const int32_t chosen = chooseobject(scene, "Select object", [](int32_t) { return true; });
    // Only the current object changes. While a selection exists the object tools keep acting on
    // that, not on the object chosen here.
    if (chosen >= 0)
        ptr_tbaseed.currentobj3d = chosen;
}

void zt_baseed_scn3dobj3dselect(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    for (;;) {
        // Read again on each pass, so the list offers only what is still unselected. The loop ends
        // on cancel or when nothing is left to offer.
        std::vector<int32_t> cells = selection();
        const int32_t chosen = chooseobject(scene, "Select object", [&](int32_t o) { return !selected(cells, o); });
        if (chosen < 0)
            break;
        cells.push_back(chosen);
        setselection(cells);
    }
    currentrule();
}

void zt_baseed_scn3dobj3dunselect(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    for (;;) {
        std::vector<int32_t> cells = selection();
        const int32_t chosen = chooseobject(scene, "Unselect object", [&](int32_t o) { return selected(cells, o); });
        if (chosen < 0)
            break;
        // The object is certain to be found, because the list was filtered to those in cells.
        cells.erase(std::find(cells.begin(), cells.end(), chosen));
        setselection(cells);
    }
    currentrule();
}

void zt_baseed_scn3dobj3dselecthierarchy(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    for (;;) {
        std::vector<int32_t> cells = selection();
        addhierarchy(scene, -1, 0, [&](int32_t o) { return !selected(cells, o); });
        const int32_t chosen = choose("Select object", 0);
        if (chosen < 0)
            break;
        // The chosen object is added first and then everything below it. Objects already selected
        // are passed over, so no index enters the selection twice.
        cells.push_back(chosen);
        for (int32_t o = 0; o < zt_scn3d_getnbobj3d(scene); o++)
            if (o != chosen && !selected(cells, o) && below(scene, o, chosen))
                cells.push_back(o);
        setselection(cells);
    }
    currentrule();
}

void zt_baseed_scn3dobj3dunselecthierarchy(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    for (;;) {
        std::vector<int32_t> cells = selection();
        addhierarchy(scene, -1, 0, [&](int32_t o) { return selected(cells, o); });
        const int32_t chosen = choose("Unselect object", 0);
        if (chosen < 0)
            break;
        // The object itself counts as below itself, so it is removed together with its
        // descendants.
        std::erase_if(cells, [&](int32_t o) { return below(scene, o, chosen); });
        setselection(cells);
    }
    currentrule();
}

void zt_baseed_scn3dobj3dselectall(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    std::vector<int32_t> cells;
    // There is no call to currentrule here: with every object selected, the current one is already
    // among them.
    for (int32_t o = 0; o < zt_scn3d_getnbobj3d(scene); o++)
        cells.push_back(o);
    setselection(cells);
}

void zt_baseed_scn3dobj3dselectnone(zt_tscn3d* scene)
{
    if (scene != nullptr)
        setselection({});
}

// The selection becomes the objects the filter keeps, in index order.
template <typename Keep>
void selectwhere(zt_tscn3d* scene, Keep keep)
{
    if (scene == nullptr)
        return;
    std::vector<int32_t> cells;
    for (int32_t o = 0; o < zt_scn3d_getnbobj3d(scene); o++)
        if (keep(o))
            cells.push_back(o);
    setselection(cells);
    // Must follow setselection, as it looks at the stored selection and not at the local list.
    currentrule();
}

void zt_baseed_scn3dobj3dselectinvert(zt_tscn3d* scene)
{
    // The old selection is copied before the new one is written, so the filter keeps testing
    // against the old one. An empty selection inverts to all objects.
    const std::vector<int32_t> cells = selection();
    selectwhere(scene, [&](int32_t o) { return !selected(cells, o); });
}

void zt_baseed_scn3dobj3dselectvisible(zt_tscn3d* scene)
{
    selectwhere(scene, [&](int32_t o) { return zt_obj3d_ishided(zt_scn3d_getindexedobj3d(scene, o)) == 0; });
}

void zt_baseed_scn3dobj3dselecthided(zt_tscn3d* scene)
{
    selectwhere(scene, [&](int32_t o) { return zt_obj3d_ishided(zt_scn3d_getindexedobj3d(scene, o)) != 0; });
}

// Links an object under a parent, again and again; the scene's own name stands for no parent.
void zt_baseed_scn3dobj3dlink(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    for (;;) {
        addhierarchy(scene, -1, 0, [](int32_t) { return true; });
        const int32_t child = choose("Select object to link", 0);
        if (child < 0)
            return;
        // The scene's line carries -1 as its id, the value that marks a root object in the parent
        // field, and the objects are indented one level deeper to stand under it.
        zt_winbox_addselect(-1, zt_scn3d_getname(scene), 0);
        addhierarchy(scene, -1, 1, [](int32_t) { return true; });
        int id = 0;
        // Calls the list directly because choose answers -1 for a cancel, and here -1 is also a
        // valid pick. Only the list's own answer can tell the two apart.
        if (zt_winbox_select("Select parent object to link", &id, nullptr, -1, -1, 0) < 0)
            return;
        zt_scn3d_linkobj3d(scene, child, id);
    }
}

void zt_baseed_scn3dobj3ddelete(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    if (zt_xarray_getnbcell(ptr_tbaseed.selection) > 0)
        deleteselected(scene);
    else
        zt_scn3d_deleteobj3d(scene, ptr_tbaseed.currentobj3d);
    zt_scn3d_check(scene);
    // Deleting moves later objects down, so the old index could now name another object or none;
    // it goes back to the first.
    ptr_tbaseed.currentobj3d = 0;
}

// The chosen mode goes on the last channel of every face of the target objects.
void zt_baseed_scn3dobj3dsetshader(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    // The mode is asked once and then applied to all the target objects.
    const int32_t render = zt_baseed_selectnamedrender();
    ontargets(scene, [&](zt_tobj3d* obj) {
        // Channels are counted from 0, so a face with two channels gets the mode on channel 1.
        // Lower channels keep theirs.
        for (int32_t f = 0; f < zt_obj3d_getnbface(obj); f++)
            zt_obj3d_setfacerender(obj, f, zt_obj3d_getfacenbchannel(obj, f) - 1, render);
    });
    zt_scn3d_check(scene);
}

void zt_baseed_scn3dobj3dhide(zt_tscn3d* scene) { ontargets(scene, zt_obj3d_hide); }

void zt_baseed_scn3dobj3dunhide(zt_tscn3d* scene) { ontargets(scene, zt_obj3d_unhide); }

void zt_baseed_scn3dobj3dfacemap(zt_tscn3d* scene)
{
    ontargets(scene, [](zt_tobj3d* obj) { zt_obj3d_facemap(obj, -1); });
}

void zt_baseed_scn3dobj3dcubemap(zt_tscn3d* scene)
{
    ontargets(scene, [](zt_tobj3d* obj) { zt_obj3d_cubemap(obj, -1); });
}

void zt_baseed_scn3dobj3dspheremap(zt_tscn3d* scene)
{
    ontargets(scene, [](zt_tobj3d* obj) { zt_obj3d_spheremap(obj, -1); });
}

void zt_baseed_scn3dobj3dsetcollisionid(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    // The question starts from the current object's id, even if a selection exists and the answer
    // goes to other objects.
    const int32_t id =
        asknumber("Collision id", zt_obj3d_getcollisionid(zt_scn3d_getindexedobj3d(scene, ptr_tbaseed.currentobj3d)),
                  INT_MIN, INT_MAX);
    ontargets(scene, [&](zt_tobj3d* obj) { zt_obj3d_setcollisionid(obj, id); });
}

void zt_baseed_scn3dobj3dcreatebox(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    primitive box{};
    zt_str_copy(box.name, "Box");
    zt_twbwindow* window = primitivewindow("Create box");
    primitivecontrols(window, &box, 82);
    const char* sizes[3] = {"Size x", "Size y", "Size z"};
    const int places[3] = {2, 83, 168};
    // The three fields write straight into box.size and accept 1 to 65535, so no edge can be set
    // to zero. The loop does nothing when the window could not be made.
    for (int axis = 0; window != nullptr && axis < 3; axis++)
        zt_winbox_windowcreateintinputressource(window, sizes[axis], sizes[axis], places[axis], 14, kSizeChars, 1,
                                                65535, &box.size[axis], 0);
    runprimitive(scene, window, &box);
    // The box is made at the editor camera's position, with the values left in the struct when the
    // dialog closed.
    const float* c = ptr_tbaseed.camerapos;
    zt_scn3d_createbox(scene, box.name, box.material, box.render, box.color[0], box.color[1], box.color[2],
                       box.color[3], c[0], c[1], c[2], static_cast<float>(box.size[0]), static_cast<float>(box.size[1]),
                       static_cast<float>(box.size[2]));
    zt_scn3d_check(scene);
}

void zt_baseed_scn3dobj3dcreatesphere(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    primitive sphere{};
    zt_str_copy(sphere.name, "Sphere");
    zt_twbwindow* window = primitivewindow("Create sphere");
    primitivecontrols(window, &sphere, 83);
    if (window != nullptr) {
        zt_winbox_windowcreateintinputressource(window, "Size", "Size", 2, 14, kSizeChars, 1, 65535, &sphere.size[0],
                                                0);
        // At least 3 segments are required, the fewest that enclose an area, and 256 is the upper
        // limit.
        zt_winbox_windowcreateintinputressource(window, "segment", "segment", 83, 14, kSegmentChars, 3, 256,
                                                &sphere.segments, 0);
    }
    runprimitive(scene, window, &sphere);
    const float* c = ptr_tbaseed.camerapos;
    zt_scn3d_createsphere(scene, sphere.name, sphere.segments, sphere.material, sphere.render, sphere.color[0],
                          sphere.color[1], sphere.color[2], sphere.color[3], c[0], c[1], c[2],
                          static_cast<float>(sphere.size[0]));
    zt_scn3d_check(scene);
}

void zt_baseed_scn3dtextureproperty(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    const int32_t chosen = choosematerial(scene, "Select material");
    if (chosen >= 0)
        zt_material3d_edit(zt_scn3d_getindexedmaterial3d(scene, chosen));
}

void zt_baseed_scn3dtextureinsert(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    // Loads pictures one after another until the loader returns null. Each is uncrunched before it
    // goes to the scene and is not freed here, since the scene keeps it.
    while (zt_tbitmap* picture = zt_skeno_load()) {
        zt_bitmap_crunch(picture, 0);
        zt_scn3d_insertmaterial3d(scene, picture, 1);
    }
}

void zt_baseed_scn3dtexturedelete(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    // The list is built anew after each deletion, so the ids shown always fit the materials that
    // remain. The loop ends on cancel or when no material is left.
    while (zt_scn3d_getnbmaterial3d(scene) > 0) {
        const int32_t chosen = choosematerial(scene, "Select texture to delete");
        if (chosen < 0)
            break;
        zt_scn3d_deletematerial3d(scene, chosen);
    }
    // One check after the loop covers all deletions made in it.
    zt_scn3d_check(scene);
}

// A picture whose replacement is cancelled is freed before the next one is asked.
void zt_baseed_scn3dtexturereplace(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    while (zt_tbitmap* picture = zt_skeno_load()) {
        // With no material to replace, the loaded picture would have nowhere to go, so it is freed
        // and the tool ends.
        if (zt_scn3d_getnbmaterial3d(scene) == 0) {
            zt_bitmap_free(picture);
            return;
        }
        const int32_t chosen = choosematerial(scene, "Select texture to replace");
        if (chosen < 0)
            zt_bitmap_free(picture);
        else
            zt_scn3d_replacematerial3d(scene, picture, chosen);
    }
}

// ---------------------------------------------------------------------------------------------
// Script bindings: each takes the scene as argument 0.

int zt_gbaseed_scn3dsetname() { return bind<zt_baseed_scn3dsetname>(); }
// Scripts get 0 from all of these bindings, so they cannot learn from the answer whether the user
// cancelled or the scene was null.
int zt_gbaseed_scn3dinsertcamera() { return bind<zt_baseed_scn3dinsertcamera>(); }
int zt_gbaseed_scn3ddeletecamera() { return bind<zt_baseed_scn3ddeletecamera>(); }
int zt_gbaseed_scn3drecordcamera() { return bind<zt_baseed_scn3drecordcamera>(); }
int zt_gbaseed_scn3dkillframe() { return bind<zt_baseed_scn3dkillframe>(); }
int zt_gbaseed_scn3dscale() { return bind<zt_baseed_scn3dscale>(); }
int zt_gbaseed_scn3dweld() { return bind<zt_baseed_scn3dweld>(); }
int zt_gbaseed_scn3doptimizeface() { return bind<zt_baseed_scn3doptimizeface>(); }
int zt_gbaseed_scn3dinsertoctree() { return bind<zt_baseed_scn3dinsertoctree>(); }
int zt_gbaseed_scn3ddeleteoctree() { return bind<zt_baseed_scn3ddeleteoctree>(); }
int zt_gbaseed_scn3daddambient() { return bind<zt_baseed_scn3daddambient>(); }
int zt_gbaseed_scn3dmulambient() { return bind<zt_baseed_scn3dmulambient>(); }
int zt_gbaseed_scn3daddomni() { return bind<zt_baseed_scn3daddomni>(); }
int zt_gbaseed_scn3dsmoothlight() { return bind<zt_baseed_scn3dsmoothlight>(); }
int zt_gbaseed_scn3dclearlight() { return bind<zt_baseed_scn3dclearlight>(); }
int zt_gbaseed_scn3dtrianglify() { return bind<zt_baseed_scn3dtrianglify>(); }
int zt_gbaseed_scn3dngonify() { return bind<zt_baseed_scn3dngonify>(); }
int zt_gbaseed_scn3dgenerategeom() { return bind<zt_baseed_scn3dgenerategeom>(); }
int zt_gbaseed_scn3drender() { return bind<zt_baseed_scn3drender>(); }
int zt_gbaseed_scn3dobj3dselectcurrent() { return bind<zt_baseed_scn3dobj3dselectcurrent>(); }
int zt_gbaseed_scn3dobj3dselect() { return bind<zt_baseed_scn3dobj3dselect>(); }
int zt_gbaseed_scn3dobj3dunselect() { return bind<zt_baseed_scn3dobj3dunselect>(); }
int zt_gbaseed_scn3dobj3dselecthierarchy() { return bind<zt_baseed_scn3dobj3dselecthierarchy>(); }
int zt_gbaseed_scn3dobj3dunselecthierarchy() { return bind<zt_baseed_scn3dobj3dunselecthierarchy>(); }
int zt_gbaseed_scn3dobj3dselectall() { return bind<zt_baseed_scn3dobj3dselectall>(); }
int zt_gbaseed_scn3dobj3dselectnone() { return bind<zt_baseed_scn3dobj3dselectnone>(); }
int zt_gbaseed_scn3dobj3dselectinvert() { return bind<zt_baseed_scn3dobj3dselectinvert>(); }
int zt_gbaseed_scn3dobj3dselectvisible() { return bind<zt_baseed_scn3dobj3dselectvisible>(); }
int zt_gbaseed_scn3dobj3dselecthided() { return bind<zt_baseed_scn3dobj3dselecthided>(); }
int zt_gbaseed_scn3dobj3dlink() { return bind<zt_baseed_scn3dobj3dlink>(); }
int zt_gbaseed_scn3dobj3ddelete() { return bind<zt_baseed_scn3dobj3ddelete>(); }
int zt_gbaseed_scn3dobj3dsetshader() { return bind<zt_baseed_scn3dobj3dsetshader>(); }
int zt_gbaseed_scn3dobj3dhide() { return bind<zt_baseed_scn3dobj3dhide>(); }
int zt_gbaseed_scn3dobj3dunhide() { return bind<zt_baseed_scn3dobj3dunhide>(); }
int zt_gbaseed_scn3dobj3dfacemap() { return bind<zt_baseed_scn3dobj3dfacemap>(); }
int zt_gbaseed_scn3dobj3dcubemap() { return bind<zt_baseed_scn3dobj3dcubemap>(); }
int zt_gbaseed_scn3dobj3dspheremap() { return bind<zt_baseed_scn3dobj3dspheremap>(); }
int zt_gbaseed_scn3dobj3dsetcollisionid() { return bind<zt_baseed_scn3dobj3dsetcollisionid>(); }
int zt_gbaseed_scn3dobj3dcreatebox() { return bind<zt_baseed_scn3dobj3dcreatebox>(); }
int zt_gbaseed_scn3dobj3dcreatesphere() { return bind<zt_baseed_scn3dobj3dcreatesphere>(); }
int zt_gbaseed_scn3dtextureproperty() { return bind<zt_baseed_scn3dtextureproperty>(); }
int zt_gbaseed_scn3dtextureinsert() { return bind<zt_baseed_scn3dtextureinsert>(); }
int zt_gbaseed_scn3dtexturedelete() { return bind<zt_baseed_scn3dtexturedelete>(); }
int zt_gbaseed_scn3dtexturereplace() { return bind<zt_baseed_scn3dtexturereplace>(); }
int zt_gbaseed_scn3dprintstatus() { return bind<zt_baseed_scn3dprintstatus>(); }
