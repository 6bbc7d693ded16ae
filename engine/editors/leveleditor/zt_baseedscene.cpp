// The level editor's own world and scene: built, loaded, saved (with a backup), converted,
// merged and closed, each remembered under the name of its file; their free-flight test runs;
// the scene tools menu.
#include "engine/editors/leveleditor/zt_baseed.hpp"

#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/editors/leveleditor/zt_baseedscenework.hpp"

#include <cstring>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/converters/zt_converter3d.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_eng3doption.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/scene3d/zt_scn3dcol3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {

// Backs the editor's world and scene commands: each command works on the object it is given, and
// the script bindings at the end reach the same commands through act and replace, which fetch
// argument 0 and stop on null. Commands that can put another object in place of the given one hand
// the new pointer back, while the conversion stores it in the editor itself. The names world3dname
// and scn3dname in ptr_tbaseed link loading to saving: loading and save-as fill them, closing
// clears them, and a plain save writes to them. Both test flights move the camera held in
// ptr_tbaseed, so its position outlives the flight.
constexpr const char kFile[] = "zt_baseed";
constexpr int32_t kHardware = 32;
// Each extension offered here has its own branch in readscene and in writescene; adding one to
// this list alone would let the user pick a file that is then neither read nor written.
constexpr const char kSceneFilter[] = "scn,anm,tmv,obj";
constexpr const char kTextFilter[] = "tmv,obj";
constexpr const char kWorldFilter[] = "wld";
// Radius of the sphere that stands for the camera when a flight tests collision, in the same units
// as camerapos.
constexpr float kFlightRadius = 50.0f;
constexpr uint32_t kFlightCollision = 1;

// The extension is given without its dot and compared without case, so "ROOM.SCN" counts as "scn".
bool hasextension(const char* name, const char* extension)
{
    char found[ZT_STR_SIZE];
    zt_str_getfileextension(found, name);
    return zt_str_cmpcase(found, extension) == 0;
}

// A scene file read by its kind; null for another kind or a file that does not read.
zt_tscn3d* readscene(const char* name)
{
    if (hasextension(name, "scn") || hasextension(name, "anm"))
        return zt_scn3d_load(name);
    if (hasextension(name, "tmv"))
        return zt_converter3d_importtmv(name);
    if (hasextension(name, "obj"))
        return zt_converter3d_importobj(name);
    // An unknown extension gives null, which callers cannot tell from a file that failed to load.
    return nullptr;
}

// A text scene: OBJ by its extension, else TMV.
zt_tscn3d* importtext(const char* name)
{
    return hasextension(name, "obj") ? zt_converter3d_importobj(name) : zt_converter3d_importtmv(name);
}

// The extension alone decides what is written: "scn" saves the scene, while "anm" exports its
// animation. An extension without a branch writes nothing and answers -1, the same value the save
// commands use for refusal.
int writescene(zt_tscn3d* scene, const char* name)
{
    if (hasextension(name, "scn"))
        return zt_scn3d_save(scene, name);
    if (hasextension(name, "anm"))
        return zt_scn3d_exportanim(scene, name);
    if (hasextension(name, "tmv"))
        return zt_converter3d_exporttmv(scene, name);
    if (hasextension(name, "obj"))
        return zt_converter3d_exportobj(scene, name);
    return -1;
}

// The editor's scene is freed and forgotten.
void dropscene()
{
    // The editor's pointer is cleared right after the free, so nothing that reads ptr_tbaseed
    // later finds the freed scene.
    zt_scn3d_free(ptr_tbaseed.scn3d);
    zt_baseed_setptrscn3d(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Free flights.

void pushout(zt_tworld3d* world)
{
    float* c = ptr_tbaseed.camerapos;
    float nx, ny, nz;
    // The camera position goes in twice: as the centre of the sphere to test, and as the place
    // where the corrected position is written. The camera is therefore moved directly by the test,
    // and the normal it also returns is dropped.
    zt_world3d_testcol3dsphere(world, kFlightCollision, &c[0], &c[1], &c[2], &nx, &ny, &nz, c[0], c[1], c[2],
                               kFlightRadius);
}

// The scene counterpart of the world test: it also receives the object and face that were hit,
// which the flight does not use. Overloading on the pointer type lets both test flights call
// pushout the same way.
void pushout(zt_tscn3d* scene)
{
    float* c = ptr_tbaseed.camerapos;
    float nx, ny, nz;
    int32_t object = -1, face = 0;
    zt_scn3d_testcol3dspheresrc(scene, kFlightCollision, &c[0], &c[1], &c[2], &object, &face, &nx, &ny, &nz, c[0], c[1],
                                c[2], kFlightRadius);
}

// The steering of one frame of a world or scene flight; the key read is answered.
int flightframe(zt_tbaseedflight* flight, int32_t t)
{
    // The key is read once per frame and returned, because the caller needs the same key for its
    // Escape test; a second read there could miss it.
    const int key = zt_keyboard_inkey();
    zt_baseed_flysteer(flight, key, t, zt_driver_getftimer());
    return key;
}

// A flight's pipeline and timer, with the scene or the world it shows installed on them, are
// released however the flight ends: a run stopped while the flight waited for Escape leaves
// through the release too.
struct sceneflight
{
    zt_tscn3d* scene;
    explicit sceneflight(zt_tscn3d* s) : scene(s)
    {
        // The 3D engine has to be up before the scene is installed on it, and the timer starts
        // last so that the time spent installing is not counted in the flight. The destructor
        // undoes the three steps in reverse.
        zt_quindral_installeng3d(kHardware);
        zt_scn3d_install(scene);
        zt_driver_settimer();
    }
    ~sceneflight()
    {
        zt_driver_resettimer();
        zt_scn3d_uninstall(scene);
        zt_eng3d_uninstall();
    }
};

// Same idea as sceneflight, with one more layer: the world's materials are installed after the
// world and removed before it. Keep it a plain local, since a copy would run the release a second
// time.
struct worldflight
{
    zt_tworld3d* world;
    explicit worldflight(zt_tworld3d* w) : world(w)
    {
        zt_quindral_installeng3d(kHardware);
        zt_world3d_install(world);
        zt_world3d_installmaterial3d(world);
        zt_driver_settimer();
    }
    ~worldflight()
    {
        // Strict reverse of the constructor: the world and its materials leave while the engine
        // they were installed on still exists.
        zt_driver_resettimer();
        zt_world3d_uninstallmaterial3d(world);
        zt_world3d_uninstall(world);
        zt_eng3d_uninstall();
    }
};

// ---------------------------------------------------------------------------------------------
// Scene tools menu: entry texts and their tools.

using scenetool = void (*)(zt_tscn3d*);

// Wrapped so that the table entry has the plain void signature of scenetool, whatever the engine
// call itself answers.
void optimizeanim(zt_tscn3d* scene) { zt_scn3d_optimizeanim(scene); }

// One menu line and the function it runs. The text is also the key by which the chosen entry is
// found again, so it must be unique in the table.
struct scenetoolentry
{
    const char* text;
    scenetool tool;
};

// The order here is the order in which entries are handed to the menu. A new tool needs just a
// line in this table, provided it takes the scene and returns nothing; the tool is only reached
// with a scene that is not null.
const scenetoolentry kSceneTools[] = {
    {"Set name", zt_baseed_scn3dsetname},
    {"Insert camera", zt_baseed_scn3dinsertcamera},
    {"Delete camera", zt_baseed_scn3ddeletecamera},
    {"Record camera", zt_baseed_scn3drecordcamera},
    {"Kill frame", zt_baseed_scn3dkillframe},
    {"Optimize anim", optimizeanim},
    {"Scale", zt_baseed_scn3dscale},
    {"Weld", zt_baseed_scn3dweld},
    {"Optimize", zt_baseed_scn3doptimizeface},
    {"Insert octree", zt_baseed_scn3dinsertoctree},
    {"Delete octree", zt_baseed_scn3ddeleteoctree},
    {"Add ambient", zt_baseed_scn3daddambient},
    {"Mul ambient", zt_baseed_scn3dmulambient},
    {"Add omni", zt_baseed_scn3daddomni},
    {"Smooth light", zt_baseed_scn3dsmoothlight},
    {"Clear light", zt_baseed_scn3dclearlight},
    {"Trianglify", zt_baseed_scn3dtrianglify},
    {"Ngonify", zt_baseed_scn3dngonify},
    {"Generate geom", zt_baseed_scn3dgenerategeom},
    {"Render", zt_baseed_scn3drender},
    {"Print status", zt_baseed_scn3dprintstatus},
    {"Obj3d select current", zt_baseed_scn3dobj3dselectcurrent},
    {"Obj3d select", zt_baseed_scn3dobj3dselect},
    {"Obj3d unselect", zt_baseed_scn3dobj3dunselect},
    {"Obj3d select hierarchy", zt_baseed_scn3dobj3dselecthierarchy},
    {"Obj3d unselect hierarchy", zt_baseed_scn3dobj3dunselecthierarchy},
    {"Obj3d select all", zt_baseed_scn3dobj3dselectall},
    {"Obj3d select none", zt_baseed_scn3dobj3dselectnone},
    {"Obj3d select invert", zt_baseed_scn3dobj3dselectinvert},
    {"Obj3d select visible", zt_baseed_scn3dobj3dselectvisible},
    {"Obj3d select hided", zt_baseed_scn3dobj3dselecthided},
    {"Obj3d link", zt_baseed_scn3dobj3dlink},
    {"Obj3d delete", zt_baseed_scn3dobj3ddelete},
    {"Obj3d set shader", zt_baseed_scn3dobj3dsetshader},
    {"Obj3d hide", zt_baseed_scn3dobj3dhide},
    {"Obj3d unhide", zt_baseed_scn3dobj3dunhide},
    {"Obj3d facemap", zt_baseed_scn3dobj3dfacemap},
    {"Obj3d cubemap", zt_baseed_scn3dobj3dcubemap},
    {"Obj3d spheremap", zt_baseed_scn3dobj3dspheremap},
    {"Obj3d set collision id", zt_baseed_scn3dobj3dsetcollisionid},
    {"Obj3d create box", zt_baseed_scn3dobj3dcreatebox},
    {"Obj3d create sphere", zt_baseed_scn3dobj3dcreatesphere},
    {"Texture property", zt_baseed_scn3dtextureproperty},
    {"Texture insert", zt_baseed_scn3dtextureinsert},
    {"Texture delete", zt_baseed_scn3dtexturedelete},
    {"Texture replace", zt_baseed_scn3dtexturereplace},
};

// The line passed for the error report is the one of this helper, so a null world is reported at
// the same place whichever binding asked for it.
zt_tworld3d* worldargument() { return zt_vek_requiredargument<zt_tworld3d>(0, kFile, __LINE__); }

zt_tscn3d* sceneargument() { return zt_vek_requiredargument<zt_tscn3d>(0, kFile, __LINE__); }

// A binding over the world or the scene of argument 0, reported when null.
// The command's answer (0 for a command without one, and for a null object).
template <auto argument, auto command>
int act()
{
    auto* object = argument();
    if (object == nullptr)
        return 0;
    // The choice is made at compile time because a command returning void has no value to hand on;
    // with an ordinary if, the other branch would not compile for it.
    if constexpr (std::is_void_v<decltype(command(object))>) {
        command(object);
        return 0;
    } else {
        return command(object);
    }
}

// For commands that answer a new world or scene. The script must go on with the returned pointer,
// because the object it passed may have been freed by the command. A null argument answers null
// without running the command, so no file is asked for in that case.
template <auto argument, auto command>
void* replace()
{
    auto* object = argument();
    return object != nullptr ? command(object) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Flights.

void zt_baseed_flykeys(zt_tbaseedflight* flight, int key)
{
    // The speed keys are tried first on every key; "c" then switches collision on or off for this
    // flight. A flight starts from a zeroed state, so collision is off until the first press.
    zt_baseed_speedkey(key);
    if (key == 'c')
        flight->collision = !flight->collision;
}

// Moves along the camera's own axes: the offset is rotated by the camera angles before it is added
// to the position, so a move on z follows the view wherever the camera is turned.
void zt_baseed_flymove(float x, float y, float z)
{
    float ox, oy, oz;
    const int32_t* a = ptr_tbaseed.cameraang;
    zt_eng3d_rotatepoint3d(a[0], a[1], a[2], &ox, &oy, &oz, x, y, z);
    ptr_tbaseed.camerapos[0] += ox;
    ptr_tbaseed.camerapos[1] += oy;
    ptr_tbaseed.camerapos[2] += oz;
}

void zt_baseed_flysteer(zt_tbaseedflight* flight, int key, int32_t t, float ft)
{
    // Mouse deltas and buttons are turned into movement here, but the turning speed is only stored
    // in flight->yaw and flight->pitch; the caller adds it to the camera angles in its own way
    // after this returns.
    const float step = ptr_tbaseed.movestep;
    const int dx = zt_mouse_getdeltax();
    const int dy = zt_mouse_getdeltay();
    // With the middle button held the mouse slides the camera sideways and up or down instead of
    // turning it. The factor is 1/64: with a step of 16, a delta of 4 and a frame time of 16, the
    // camera slides 16 * 4 * 16 / 64 = 16 units.
    if (zt_mouse_getmiddlebutton() != 0) {
        if (dx != 0)
            zt_baseed_flymove(step * static_cast<float>(dx) * static_cast<float>(t) * 0.015625f, 0.0f, 0.0f);
        if (dy != 0)
            zt_baseed_flymove(0.0f, -step * static_cast<float>(dy) * static_cast<float>(t) * 0.015625f, 0.0f);
    } else {
        flight->yaw -= dx;
        flight->pitch -= dy;
        // Left and right move in opposite directions along z at step * ft / 16, so a step of 16
        // over a frame time of 16 gives 16 units. The left button wins when both are held.
        if (zt_mouse_getleftbutton() != 0)
            zt_baseed_flymove(0.0f, 0.0f, -step * ft * 0.0625f);
        else if (zt_mouse_getrightbutton() != 0)
            zt_baseed_flymove(0.0f, 0.0f, step * ft * 0.0625f);
    }
    // The wheel works in both mouse modes. Its sign is turned round, so a positive wheel delta
    // moves towards negative z, as the left button does.
    if (const int dz = zt_mouse_getdeltaz(); dz != 0)
        zt_baseed_flymove(0.0f, 0.0f, step * static_cast<float>(-dz) * ft * 0.0625f);
    zt_baseed_flykeys(flight, key);
    // Yaw and pitch are passed through the decay even when the middle button kept the mouse from
    // changing them, and what comes back is where the next frame's deltas are added.
    flight->yaw = zt_baseed_flydecay(flight->yaw);
    flight->pitch = zt_baseed_flydecay(flight->pitch);
}

// ---------------------------------------------------------------------------------------------
// World commands.

zt_tworld3d* zt_baseed_buildworld3d(zt_tworld3d* world)
{
    // The editor's own scene is used first, and the editor lets go of it before it goes to the
    // builder. A file is asked for only when no scene is held.
    zt_tscn3d* scene = ptr_tbaseed.scn3d;
    if (scene != nullptr) {
        zt_baseed_setptrscn3d(nullptr);
    } else {
        char name[ZT_STR_SIZE];
        if (zt_baseed_askfile("", "Load 3d scene", "scn", name))
            scene = zt_scn3d_load(name);
    }
    // Without a scene the current world is returned untouched. It is closed only once a scene is
    // in hand, so a cancelled dialog or a file that does not load costs nothing.
    if (scene == nullptr)
        return world;
    zt_baseed_closeworld3d(world);
    char name[ZT_STR_SIZE];
    // The name is copied into a local buffer, so the builder receives it separately from the scene
    // it is about to work on.
    zt_str_copy(name, zt_scn3d_getname(scene));
    return zt_world3d_build(name, scene);
}

zt_tworld3d* zt_baseed_loadworld3d(zt_tworld3d* world)
{
    // The old world is closed before the dialog opens, so cancelling leaves no world and the
    // answer is null. Calling this with a null world is fine, since closing returns at once.
    zt_baseed_closeworld3d(world);
    char name[ZT_STR_SIZE];
    if (!zt_baseed_askfile("", "Load world3d", kWorldFilter, name))
        return nullptr;
    zt_str_copy(ptr_tbaseed.world3dname, name);
    return zt_world3d_load(name, nullptr);
}

// The old file is kept as name.bak, or the world is not saved; the world's writer replaces the
// file only once it is whole.
int zt_baseed_saveworld3d(zt_tworld3d* world)
{
    if (world == nullptr)
        return -1;
    // A size of zero means there is no earlier file to write over, so the user is asked for a name
    // instead. Only an existing file goes through the backup step below.
    if (zt_file_getsize(ptr_tbaseed.world3dname) == 0)
        return zt_baseed_saveasworld3d(world);
    if (zt_file_backupbeforesave(ptr_tbaseed.world3dname) != 0)
        return -1;
    return zt_world3d_save(world, ptr_tbaseed.world3dname, nullptr);
}

// The chosen name is kept in world3dname, so later plain saves go to this file. Answers -1 for a
// null world or a cancelled dialog, otherwise whatever the writer answers.
int zt_baseed_saveasworld3d(zt_tworld3d* world)
{
    char name[ZT_STR_SIZE];
    if (world == nullptr || !zt_baseed_askfile("", "Save world3d", kWorldFilter, name))
        return -1;
    const int answer = zt_world3d_save(world, name, nullptr);
    zt_str_copy(ptr_tbaseed.world3dname, name);
    return answer;
}

// The world's sectors become the editor's one scene; the world is gone.
void zt_baseed_convertworld3dtoscn3d(zt_tworld3d* world)
{
    if (world == nullptr)
        return;
    // The order matters: the old scene goes first, the new one is made while the world still
    // exists, and the editor forgets the world before it is freed. The new scene is stored last,
    // when nothing in the editor refers to the old pair any more.
    dropscene();
    zt_tscn3d* scene = zt_world3d_converttoscn3d(world);
    zt_baseed_setptrworld3d(nullptr);
    zt_world3d_free(world);
    zt_baseed_setptrscn3d(scene);
}

void zt_baseed_mergeworld3duserdata(zt_tworld3d* world)
{
    char name[ZT_STR_SIZE];
    if (world == nullptr || !zt_baseed_askfile("", "Select world3d", kWorldFilter, name))
        return;
    // The file is opened and closed again just to learn whether it can be opened; the handle stays
    // at -1 otherwise, and the world is left as it was.
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return;
    zt_file_close(handle);
    zt_tworld3d* other = zt_world3d_load(name, nullptr);
    if (other == nullptr)
        return;
    int32_t size = 0;
    void* data = nullptr;
    zt_world3d_getuserdata(other, &size, &data);
    // The data belongs to the second world, which is freed below, so this world gets a copy of its
    // own. With no data, or when the copy cannot be allocated, size and pointer are set to 0 and
    // null together, so they always agree.
    void* copy = size > 0 ? zt_mem_copyallocdebug(data, static_cast<unsigned int>(size), "zt_baseedscene.cpp", __LINE__)
                          : nullptr;
    zt_world3d_setuserdata(world, copy != nullptr ? size : 0, copy);
    zt_world3d_free(other);
}

void zt_baseed_generateworld3dgeom(zt_tworld3d* world)
{
    if (world == nullptr)
        return;
    const int32_t kind = zt_baseed_choosegeom();
    // A negative kind means the choice was cancelled; kind 0, the "None" entry, is a real choice
    // and is passed on.
    if (kind >= 0)
        zt_world3d_generategeom(world, kind);
}

// Flies the editor camera through the world until Escape; the camera stays where the flight ends.
void zt_baseed_testworld3d(zt_tworld3d* world)
{
    if (world == nullptr)
        return;
    // Declared before the loop so that its destructor releases the engine on leaving the function,
    // after the last frame has been drawn.
    const worldflight installed(world);
    zt_tbaseedflight flight{};
    uint32_t time = 0;
    int key = 0;
    do {
        const int32_t t = zt_driver_gettimer();
        key = flightframe(&flight, t);
        // The turning speed is scaled by the frame time and divided by 64: a pitch of 8 over a
        // frame time of 16 adds 128 >> 6 = 2 to the angle.
        ptr_tbaseed.cameraang[0] += (flight.pitch * t) >> 6;
        ptr_tbaseed.cameraang[1] += (flight.yaw * t) >> 6;
        // Collision is solved after the movement and before the camera is handed to the world, so
        // the frame already shows the corrected position.
        if (flight.collision)
            pushout(world);
        // Time since the flight began, summed from the frame times; the world is displayed at this
        // time, and every flight starts again from 0.
        time += static_cast<uint32_t>(t);
        const float* c = ptr_tbaseed.camerapos;
        const int32_t* a = ptr_tbaseed.cameraang;
        zt_world3d_setcamera(world, a[0], a[1], a[2], c[0], c[1], c[2]);
        zt_world3d_startdisplay(world, time);
        zt_world3d_enddisplay(world, 1);
        zt_eng3d_flush();
        zt_eng3d_clearscreen();
    } while (!zt_baseed_escape(key));
}

// Frees the world and clears its file name, so a later save cannot go to the file of a closed
// world. The pointer the caller holds is dead afterwards and must be replaced.
void zt_baseed_closeworld3d(zt_tworld3d* world)
{
    if (world == nullptr)
        return;
    zt_world3d_free(world);
    ptr_tbaseed.world3dname[0] = 0;
}

// ---------------------------------------------------------------------------------------------
// Scene commands.

zt_tscn3d* zt_baseed_loadscn3d(zt_tscn3d* scene)
{
    // As with worlds, closing comes before asking, so a cancelled dialog leaves the caller with
    // null and no open scene.
    zt_baseed_closescn3d(scene);
    char name[ZT_STR_SIZE];
    if (!zt_baseed_askfile("", "Load scn3d", kSceneFilter, name))
        return nullptr;
    zt_str_copy(ptr_tbaseed.scn3dname, name);
    return readscene(name);
}

// The old file is kept as name.bak, or the scene is not saved; the scene's writers replace the
// file only once it is whole.
int zt_baseed_savescn3d(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return -1;
    // With no file of that name, or an empty one, this becomes a save-as. Otherwise the format
    // follows the extension of the remembered name, so a scene loaded from an "obj" file is
    // written back as OBJ.
    if (zt_file_getsize(ptr_tbaseed.scn3dname) == 0)
        return zt_baseed_saveasscn3d(scene);
    if (zt_file_backupbeforesave(ptr_tbaseed.scn3dname) != 0)
        return -1;
    return writescene(scene, ptr_tbaseed.scn3dname);
}

int zt_baseed_saveasscn3d(zt_tscn3d* scene)
{
    char name[ZT_STR_SIZE];
    if (scene == nullptr || !zt_baseed_askfile("", "Save scn3d", kSceneFilter, name))
        return -1;
    // The name is remembered before writing and decides the format of later plain saves as well.
    zt_str_copy(ptr_tbaseed.scn3dname, name);
    return writescene(scene, name);
}

// An "anm" file brings its animation in place of the scene's; another file adds its objects.
void zt_baseed_mergescn3d(zt_tscn3d* scene)
{
    char name[ZT_STR_SIZE];
    if (!zt_baseed_askfile("", "Select scene", kSceneFilter, name))
        return;
    const bool anim = hasextension(name, "anm");
    // The two text formats go through the importers; "scn" and "anm" are both read by the scene
    // loader, and anim decides below which part of the result is used.
    zt_tscn3d* other = hasextension(name, "tmv") || hasextension(name, "obj") ? importtext(name) : zt_scn3d_load(name);
    if (other != nullptr && scene != nullptr) {
        if (anim) {
            // The old animation is removed first, so the frames inserted at 0 are the whole
            // animation and not a prefix to the old one.
            zt_scn3d_freeanim(scene);
            zt_scn3d_insertanim(scene, 0, other);
        } else {
            zt_scn3d_mergescn3d(scene, other);
        }
    }
    // The second scene is freed whether it was merged or not, so it stays this function's to
    // release on both branches.
    zt_scn3d_free(other);
    zt_scn3d_check(scene);
}

zt_tscn3d* zt_baseed_importscn3d(zt_tscn3d* scene)
{
    // The open scene is closed, and its file name with it, before the import is asked for. The
    // name of the imported file is not remembered, so a later plain save does not write to it.
    zt_baseed_closescn3d(scene);
    char name[ZT_STR_SIZE];
    return zt_baseed_askfile("", "Import 3d scene file", kTextFilter, name) ? importtext(name) : nullptr;
}

int zt_baseed_exportscn3d(zt_tscn3d* scene)
{
    char name[ZT_STR_SIZE];
    // Export leaves scn3dname alone, so the scene keeps its own file for plain saves. A name that
    // does not end in "obj" is written as TMV.
    if (scene == nullptr || !zt_baseed_askfile("", "Export 3d scene file", kTextFilter, name))
        return -1;
    if (hasextension(name, "obj"))
        return zt_converter3d_exportobj(scene, name);
    return zt_converter3d_exporttmv(scene, name);
}

// Flies the editor camera through the scene, playing its animation, until Escape.
void zt_baseed_testscn3d(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    const sceneflight installed(scene);
    zt_tbaseedflight flight{};
    int key = 0;
    do {
        const int32_t t = zt_driver_gettimer();
        key = flightframe(&flight, t);
        // Unlike the world flight, the turning speed is added per frame, without the frame time.
        ptr_tbaseed.cameraang[0] += flight.pitch;
        ptr_tbaseed.cameraang[1] += flight.yaw;
        if (flight.collision)
            pushout(scene);
        const float* c = ptr_tbaseed.camerapos;
        const int32_t* a = ptr_tbaseed.cameraang;
        zt_scn3d_setcamera(scene, a[0], a[1], a[2], c[0], c[1], c[2]);
        // The animation runs on from the count the scene already had, not from 0, and moves ahead
        // by the time of each frame.
        zt_scn3d_setcount(scene, zt_scn3d_getcount(scene) + static_cast<uint32_t>(t));
        zt_eng3d_clearscreen();
        zt_eng3d_begin3d();
        zt_scn3d_display(scene);
        zt_eng3d_end3d();
        zt_eng3d_flush();
    } while (!zt_baseed_escape(key));
}

// Runs the scene tool whose entry the user picks (the text compared without case).
void zt_baseed_launchscn3dtools(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    // The entries all carry id 0, so the list's text, not an id, tells which one was chosen; the
    // second loop looks that text up and stops at the first match.
    for (const scenetoolentry& entry : kSceneTools)
        zt_winbox_addselect(0, entry.text, 0);
    char text[ZT_STR_SIZE] = "";
    if (zt_winbox_listselect(nullptr, text, -1, -1, 0) < 0)
        return;
    for (const scenetoolentry& entry : kSceneTools)
        if (zt_str_cmpcase(entry.text, text) == 0) {
            entry.tool(scene);
            return;
        }
}

// Same contract as closing a world: the scene is freed, scn3dname is cleared, null is ignored, and
// the caller's pointer must not be used again.
void zt_baseed_closescn3d(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    zt_scn3d_free(scene);
    ptr_tbaseed.scn3dname[0] = 0;
}

// ---------------------------------------------------------------------------------------------
// Script bindings: each takes the world or the scene as argument 0.

void* zt_gbaseed_buildworld3d() { return replace<worldargument, zt_baseed_buildworld3d>(); }
void* zt_gbaseed_loadworld3d() { return replace<worldargument, zt_baseed_loadworld3d>(); }
// Bindings built on act pass the command's integer through, so a script sees -1 when a save was
// refused or cancelled, but 0 when the argument was null.
int zt_gbaseed_saveworld3d() { return act<worldargument, zt_baseed_saveworld3d>(); }
int zt_gbaseed_saveasworld3d() { return act<worldargument, zt_baseed_saveasworld3d>(); }
// The command returns nothing, so the script gets 0 here in every case. The world passed in is
// gone afterwards, and the new scene is found in the editor, not in the answer.
int zt_gbaseed_convertworld3dtoscn3d() { return act<worldargument, zt_baseed_convertworld3dtoscn3d>(); }
int zt_gbaseed_mergeworld3duserdata() { return act<worldargument, zt_baseed_mergeworld3duserdata>(); }
int zt_gbaseed_generateworld3dgeom() { return act<worldargument, zt_baseed_generateworld3dgeom>(); }
int zt_gbaseed_testworld3d() { return act<worldargument, zt_baseed_testworld3d>(); }
int zt_gbaseed_closeworld3d() { return act<worldargument, zt_baseed_closeworld3d>(); }
void* zt_gbaseed_loadscn3d() { return replace<sceneargument, zt_baseed_loadscn3d>(); }
int zt_gbaseed_savescn3d() { return act<sceneargument, zt_baseed_savescn3d>(); }
int zt_gbaseed_saveasscn3d() { return act<sceneargument, zt_baseed_saveasscn3d>(); }
int zt_gbaseed_mergescn3d() { return act<sceneargument, zt_baseed_mergescn3d>(); }
void* zt_gbaseed_importscn3d() { return replace<sceneargument, zt_baseed_importscn3d>(); }
int zt_gbaseed_exportscn3d() { return act<sceneargument, zt_baseed_exportscn3d>(); }
int zt_gbaseed_testscn3d() { return act<sceneargument, zt_baseed_testscn3d>(); }
int zt_gbaseed_launchscn3dtools() { return act<sceneargument, zt_baseed_launchscn3dtools>(); }
int zt_gbaseed_closescn3d() { return act<sceneargument, zt_baseed_closescn3d>(); }
