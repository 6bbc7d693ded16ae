// Actors: identity, model and class, links between actors, display, the selection of the
// animation and its counters, position and angles, the actor used as a camera, its custom
// matrix, and the handle class.
#include "engine/level/zt_actor.hpp"

#include <cstdint>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"

namespace {
// Both handle operators pass this tag, along with the line number, to the debug allocator.
constexpr const char kHandleFile[] = "zt_actor_hpp";
constexpr float kFloorNormalY = -1.0f; // "no floor": the normal points up

// The host's skin hook that serves the animations of a model whose customskin is set; null for
// other models and while the host registered none.
zt_tplugincallback* customhook(const zt_tmodel* model, int word)
{
    // A null result sends the caller to the plain skin functions, so a model with customskin set
    // still falls back to its skin while no hook is registered.
    return model != nullptr && model->customskin != nullptr ? zt_plugin_gethook(word) : nullptr;
}

// The actor itself must not be null here; only a missing model is covered, and it gives a null
// skin.
zt_tskin* skinof(const zt_tactor* actor) { return actor->model != nullptr ? actor->model->skin : nullptr; }

// The counter of frame start + frame at that speed (frames per counter unit in 16.16).
int32_t framecount(int32_t frame, uint32_t speed) { return static_cast<int32_t>((uint32_t(frame) << 16) / speed); }

// The last actor of the chain of links that starts at actor.
zt_tactor* chainend(zt_tactor* actor)
{
    // The loop ends only because links never form a circle, a rule zt_actor_link keeps by refusing
    // such links. An actor with nobody behind it is its own end.
    while (actor->nextlinked != nullptr)
        actor = actor->nextlinked;
    return actor;
}

// The values arrive by copy, so a caller can pass elements of v itself or sums made from them, as
// zt_actor_move does with pos.
void put(float* v, float x, float y, float z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

void put(int32_t* v, int32_t x, int32_t y, int32_t z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

// Copies the three values out, or zeroes for a null actor.
template <typename T>
void get(const zt_tactor* actor, const T (zt_tactor::*field)[3], T* x, T* y, T* z)
{
    *x = actor != nullptr ? (actor->*field)[0] : T(0);
    *y = actor != nullptr ? (actor->*field)[1] : T(0);
    *z = actor != nullptr ? (actor->*field)[2] : T(0);
}

// Brings the angle one step nearer the target, the shorter way round; the distance left.
int32_t turn(int32_t* angle, int32_t target, int32_t step)
{
    // The helper takes its angles by pointer, so it works on a copy and the caller's target stays
    // as given.
    int32_t goal = target;
    zt_eng3d_prepinterpolang(&goal, angle);
    // The sign of the difference picks the direction, and unsigned arithmetic lets the sum wrap
    // instead of overflowing. A zero difference still adds a step: angle 100, target 100, step 16
    // gives 116 with 16 left, which zt_actor_interpolangarray then sets back to 100.
    const uint32_t turned = goal - *angle >= 0 ? uint32_t(*angle) + uint32_t(step) : uint32_t(*angle) - uint32_t(step);
    *angle = static_cast<int32_t>(turned);
    // The step has moved the angle, so the pair is prepared again before the distance between them
    // is measured.
    zt_eng3d_prepinterpolang(angle, &goal);
    // The distance has no sign, so passing the goal counts the same as falling short: from 100
    // toward 110 by 16 gives 116 and 6 left.
    return zt_eng3d_iabsolute(*angle - goal);
}
} // namespace

// The actor must not be null, and the index is handed on unchecked to the hook or the skin.
int32_t zt_actor_initanim(const zt_tactor* actor, int32_t index)
{
    if (zt_tplugincallback* hook = customhook(actor->model, ZT_PLUGIN_SKIN_INITANIMCB)) {
        zt_plugin_callbacksetvoidparameter(0, actor->model);
        zt_plugin_callbacksetintparameter(1, index);
        return zt_plugin_callbackrunintfunction(hook);
    }
    return static_cast<int32_t>(zt_skin_initanim(skinof(actor), index));
}

uint32_t zt_actor_updateanim(zt_tactor* actor)
{
    if (zt_tplugincallback* hook = customhook(actor->model, ZT_PLUGIN_SKIN_UPDATEANIMCB)) {
        // This hook receives the actor, where the start-counter and animation-count hooks receive
        // the model, because the update concerns one actor's running state.
        zt_plugin_callbacksetvoidparameter(0, actor);
        zt_plugin_callbacksetintparameter(1, actor->playinganim);
        zt_plugin_callbacksetintparameter(2, actor->lastcount);
        // The hook gets the address of the counter and can write the new value straight into the
        // actor, while lastcount goes by value and stays the frame-start reference.
        zt_plugin_callbacksetvoidparameter(3, &actor->animcount);
        return static_cast<uint32_t>(zt_plugin_callbackrunintfunction(hook));
    }
    // The skin counts in unsigned units, so the counter passes through a local of that type and is
    // written back after the call.
    uint32_t counter = static_cast<uint32_t>(actor->animcount);
    const int events =
        zt_skin_updateanim(skinof(actor), actor->playinganim, static_cast<uint32_t>(actor->lastcount), &counter);
    actor->animcount = static_cast<int32_t>(counter);
    // The events are only returned; animevent is not changed here, so storing them is up to the
    // caller.
    return static_cast<uint32_t>(events);
}

// ---------------------------------------------------------------------------------------------
// Identity, model and class.

void* zt_actor_getparentclass(zt_tactor* actor) { return actor != nullptr ? actor->parentclass : nullptr; }

// A handle already registered is replaced without its free callback being run. Passing null for
// both detaches the record, as the handle's destructor does.
void zt_actor_setparentclass(zt_tactor* actor, void* handle, void (*free)(void* handle))
{
    if (actor == nullptr)
        return;
    actor->parentclass = handle;
    actor->parentclassfree = free;
}

char* zt_actor_getname(zt_tactor* actor) { return actor != nullptr ? actor->name : nullptr; }

void zt_actor_setname(zt_tactor* actor, const char* name)
{
    if (actor != nullptr)
        zt_str_copy(actor->name, name);
}

int32_t zt_actor_getmodelindex(zt_tactor* actor) { return actor != nullptr ? actor->modelindex : 0; }

void zt_actor_setmodelindex(zt_tbase* base, zt_tactor* actor, int32_t index)
{
    if (base == nullptr || actor == nullptr || index < 0 || index >= base->nbmodel)
        return;
    actor->modelindex = index;
    // The pointer leads into the base's model array and is set together with the index, so the two
    // agree. If that array moves, the actor has to be bound again.
    actor->model = &base->model[index];
}

// Null also for an index that names no model of the base.
char* zt_actor_getmodelname(zt_tbase* base, zt_tactor* actor)
{
    if (base == nullptr || actor == nullptr || actor->modelindex < 0 || actor->modelindex >= base->nbmodel)
        return nullptr;
    // The name is found through the index, not through the model pointer, and the result is the
    // base's own storage rather than a copy.
    return base->model[actor->modelindex].name;
}

void zt_actor_setmodelname(zt_tbase* base, zt_tactor* actor, const char* name)
{
    if (base == nullptr || actor == nullptr || name == nullptr)
        return;
    for (int32_t index = 0; index < base->nbmodel; index++)
        if (zt_str_cmpcase(base->model[index].name, name) == 0) {
            // Going through the index setter keeps index and pointer in step. When no name
            // matches, the loop runs out and the old binding stays.
            zt_actor_setmodelindex(base, actor, index);
            return;
        }
}

zt_tmodel* zt_actor_getmodel(zt_tactor* actor) { return actor != nullptr ? actor->model : nullptr; }

zt_tskin* zt_actor_getskin(zt_tactor* actor) { return actor != nullptr ? skinof(actor) : nullptr; }

char* zt_actor_getclassname(zt_tactor* actor) { return actor != nullptr ? actor->classname : nullptr; }

void zt_actor_setclassname(zt_tactor* actor, const char* name)
{
    if (actor != nullptr)
        zt_str_copy(actor->classname, name);
}

zt_tfield* zt_actor_getfield(zt_tactor* actor) { return actor != nullptr ? actor->field : nullptr; }

void zt_actor_setfield(zt_tactor* actor, zt_tfield* field)
{
    if (actor != nullptr)
        actor->field = field;
}

zt_tautomat* zt_actor_getptrautomat(zt_tactor* actor) { return actor != nullptr ? actor->automat : nullptr; }

// A null actor answers 0, which cannot be told from sector 0; an actor whose sector was not found
// answers -1.
int32_t zt_actor_getcurrentsector(zt_tactor* actor) { return actor != nullptr ? actor->currentsector : 0; }

void zt_actor_insertcustommatrix(zt_tactor* actor)
{
    // A matrix already there keeps its contents; it is not reset to identity.
    if (actor != nullptr && actor->custommatrix == nullptr)
        actor->custommatrix = zt_eng3d_matrixsetidentity(zt_eng3d_newmatrix());
}

zt_teng3dmatrix* zt_actor_getcustommatrix(zt_tactor* actor) { return actor != nullptr ? actor->custommatrix : nullptr; }

void zt_actor_deletecustommatrix(zt_tactor* actor)
{
    if (actor == nullptr)
        return;
    zt_eng3d_freematrix(actor->custommatrix);
    // Clearing the pointer keeps the getter from handing out freed memory and lets
    // zt_actor_insertcustommatrix make a new matrix.
    actor->custommatrix = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Links. A target's nextlinked starts the chain of the actors linked to it; the actor joins at
// its end. A link whose chain would lead back to the actor is refused: every later walk of the
// chain would then run for ever.

void zt_actor_link(zt_tactor* actor, zt_tactor* target, zt_tobj3d* value0, zt_tobj3d* value1, zt_tobj3d* value2)
{
    // Only the first attach object is required, the other two may be null. An actor linked already
    // has to be unlinked before it can take a new target.
    if (actor == nullptr || target == nullptr || value0 == nullptr || actor->linkactor != nullptr)
        return;
    zt_tactor* last = chainend(target);
    // Each actor has one nextlinked, so two chains with the same end are joined already. With B
    // linked to A, linking A to B finds B as the end of both and is refused; so is linking an
    // actor to itself.
    if (chainend(actor) == last)
        return;
    // Actors already chained behind this one come along: with A, B and C, D as the two chains,
    // linking C to A gives A, B, C, D.
    last->nextlinked = actor;
    // This holds the target that was asked for, not the neighbour in the chain, which is why
    // zt_actor_unlink has to search for the actor before it.
    actor->linkactor = target;
    actor->linkvalue[0] = value0;
    actor->linkvalue[1] = value1;
    actor->linkvalue[2] = value2;
}

void zt_actor_unlink(zt_tactor* actor)
{
    if (actor == nullptr || actor->linkactor == nullptr)
        return;
    for (zt_tactor* before = actor->linkactor; before->nextlinked != nullptr; before = before->nextlinked)
        if (before->nextlinked == actor) {
            // The neighbours are joined around the actor: with B and C both linked to A, taking B
            // out of A, B, C leaves A, C.
            before->nextlinked = actor->nextlinked;
            break;
        }
    // Out of the chain, the actor's own pointer would still lead into it, and a later link could
    // close a circle through it.
    actor->nextlinked = nullptr;
    // A null linkactor is what lets zt_actor_link accept this actor again.
    actor->linkactor = nullptr;
    for (zt_tobj3d*& value : actor->linkvalue)
        value = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Display.

int zt_actor_getdisplaystate(zt_tactor* actor) { return actor != nullptr && (actor->flag & ZT_ACTOR_FLAGDISPLAY) != 0; }

void zt_actor_setdisplayon(zt_tactor* actor)
{
    if (actor != nullptr)
        actor->flag |= ZT_ACTOR_FLAGDISPLAY;
}

void zt_actor_setdisplayoff(zt_tactor* actor)
{
    if (actor != nullptr)
        actor->flag &= ~ZT_ACTOR_FLAGDISPLAY;
}

// ---------------------------------------------------------------------------------------------
// Animation.

int32_t zt_actor_getnbanim(zt_tactor* actor)
{
    if (actor == nullptr)
        return 0;
    if (zt_tplugincallback* hook = customhook(actor->model, ZT_PLUGIN_SKIN_GETNBANIMCB)) {
        zt_plugin_callbacksetvoidparameter(0, actor->model);
        return zt_plugin_callbackrunintfunction(hook);
    }
    return zt_skin_getnbanim(skinof(actor));
}

int32_t zt_actor_getcurrentanim(zt_tactor* actor) { return actor != nullptr ? actor->currentanim : 0; }

int32_t zt_actor_getanimcount(zt_tactor* actor) { return actor != nullptr ? actor->animcount : 0; }

void zt_actor_setanimcount(zt_tactor* actor, int32_t count)
{
    // Only the running counter moves; lastcount, which zt_actor_updateanim passes on as the
    // frame-start counter, keeps its value.
    if (actor != nullptr)
        actor->animcount = count;
}

void zt_actor_resetanimcount(zt_tactor* actor)
{
    if (actor == nullptr)
        return;
    // The selection has to become the playing animation first, because the start counter on the
    // next line is looked up for it.
    actor->playinganim = actor->currentanim;
    actor->lastcount = zt_actor_initanim(actor, actor->playinganim);
    // With both counters equal, the next update starts from the first frame with no time elapsed.
    actor->animcount = actor->lastcount;
    actor->blendanimfactor = 1.0f;
}

// Places the counter on a random frame of the playing animation.
void zt_actor_randomanimcount(zt_tactor* actor)
{
    if (actor == nullptr)
        return;
    const zt_tskin* skin = skinof(actor);
    const zt_tscn3d* scene = zt_skin_getscn3d(skin, 0);
    // The limits come from the skin itself, not from the host's hook, because the frame data read
    // below is the skin's too.
    if (scene == nullptr || actor->playinganim < 0 || actor->playinganim >= zt_skin_getnbanim(skin))
        return;
    const int32_t frame = zt_sys_getsegmentrandom(0, zt_skin_getanimsize(skin, actor->playinganim) - 1);
    const int32_t start = zt_skin_getanimstart(skin, actor->playinganim);
    const uint32_t quaternspeed = zt_scn3d_getquaternspeed(scene);
    const uint32_t morphspeed = zt_scn3d_getmorphspeed(scene);
    // A zero speed must not reach the division in framecount. With start 10, frame 5 and speed
    // 32768 (half a frame per unit) the counter is (15 << 16) / 32768 = 30. Frame numbers above
    // 65535 would lose their top bits in the shift.
    if (quaternspeed != 0)
        actor->lastcount = framecount(start + frame, quaternspeed);
    else if (morphspeed != 0)
        actor->lastcount = framecount(start + frame, morphspeed);
    // If both speeds are 0, lastcount was left alone and the running counter simply returns to it.
    actor->animcount = actor->lastcount;
    actor->blendanimfactor = 1.0f;
}

int32_t zt_actor_setnextanim(zt_tactor* actor, int32_t index)
{
    if (actor == nullptr)
        return 0;
    const int32_t count = zt_actor_getnbanim(actor);
    // The upper limit is applied before the lower one so that an empty set works: with count 0,
    // index 3 becomes -1 here and then 0 below. With count 4, index 9 becomes 3.
    if (index >= count)
        index = count - 1;
    actor->currentanim = index < 0 ? 0 : index;
    return count;
}

uint32_t zt_actor_getanimevent(zt_tactor* actor) { return actor != nullptr ? actor->animevent : 0; }

void zt_actor_resetanimevent(zt_tactor* actor)
{
    if (actor != nullptr)
        actor->animevent = 0;
}

void zt_actor_enableblendanim(zt_tactor* actor)
{
    if (actor != nullptr)
        actor->flag |= ZT_ACTOR_FLAGBLENDANIM;
}

void zt_actor_disableblendanim(zt_tactor* actor)
{
    if (actor != nullptr)
        actor->flag &= ~ZT_ACTOR_FLAGBLENDANIM;
}

// ---------------------------------------------------------------------------------------------
// Position and angles.

void zt_actor_getfirstpos(zt_tactor* actor, float* x, float* y, float* z) { get(actor, &zt_tactor::firstpos, x, y, z); }

void zt_actor_setfirstpos(zt_tactor* actor, float x, float y, float z)
{
    if (actor == nullptr)
        return;
    put(actor->firstpos, x, y, z);
    put(actor->pos, x, y, z);
}

void zt_actor_getpos(zt_tactor* actor, float* x, float* y, float* z) { get(actor, &zt_tactor::pos, x, y, z); }

void zt_actor_setpos(zt_tactor* actor, float x, float y, float z)
{
    // lastpos is left behind, so the next collision step sees the change as movement from there.
    // After a jump to another place, zt_actor_resetpos makes that movement zero.
    if (actor != nullptr)
        put(actor->pos, x, y, z);
}

// The collision state starts again from the current position.
void zt_actor_resetpos(zt_tactor* actor)
{
    if (actor == nullptr)
        return;
    // With lastpos equal to pos, the next collision step has no path to sweep.
    put(actor->lastpos, actor->pos[0], actor->pos[1], actor->pos[2]);
    put(actor->colpos, actor->pos[0], actor->pos[1], actor->pos[2]);
    put(actor->colnorm, 0.0f, kFloorNormalY, 0.0f);
    // A forced collision still pending would make the next step report a hit that belongs to the
    // old position.
    actor->flag &= ~ZT_ACTOR_FLAGFORCECOLLISION;
}

void zt_actor_move(zt_tactor* actor, float dx, float dy, float dz)
{
    if (actor != nullptr)
        put(actor->pos, actor->pos[0] + dx, actor->pos[1] + dy, actor->pos[2] + dz);
}

void zt_actor_getfirstang(zt_tactor* actor, int32_t* ax, int32_t* ay, int32_t* az)
{
    get(actor, &zt_tactor::firstang, ax, ay, az);
}

void zt_actor_setfirstang(zt_tactor* actor, int32_t ax, int32_t ay, int32_t az)
{
    if (actor == nullptr)
        return;
    put(actor->firstang, ax, ay, az);
    put(actor->ang, ax, ay, az);
}

void zt_actor_getang(zt_tactor* actor, int32_t* ax, int32_t* ay, int32_t* az)
{
    get(actor, &zt_tactor::ang, ax, ay, az);
}

void zt_actor_setang(zt_tactor* actor, int32_t ax, int32_t ay, int32_t az)
{
    if (actor != nullptr)
        put(actor->ang, ax, ay, az);
}

// Angles wrap: the sums are taken modulo 2^32 like the console's.
void zt_actor_addang(zt_tactor* actor, int32_t dx, int32_t dy, int32_t dz)
{
    if (actor == nullptr)
        return;
    const int32_t delta[3] = {dx, dy, dz};
    // The sum is not reduced to one turn: 8000 + 400 is stored as 8400, the same direction as 208.
    // Code that indexes a table by angle has to mask it first.
    for (int c = 0; c < 3; c++)
        actor->ang[c] = static_cast<int32_t>(uint32_t(actor->ang[c]) + uint32_t(delta[c]));
}

// Each axis that ends within step of its target lands on it exactly, as the caller gave it.
int zt_actor_interpolangarray(int32_t ang[3], int32_t ax, int32_t ay, int32_t az, int32_t step)
{
    const int32_t target[3] = {ax, ay, az};
    int32_t left[3];
    for (int c = 0; c < 3; c++)
        left[c] = turn(&ang[c], target[c], step);
    int reached = 1;
    for (int c = 0; c < 3; c++) {
        // The test comes after the step, so one call can cover up to two steps. From 0 toward 40
        // by 16, the first call gives 16 with 24 left, the second reaches 32 with 8 left and lands
        // on 40. A negative step would never count as reached.
        if (left[c] <= step)
            ang[c] = target[c];
        else
            reached = 0;
    }
    return reached;
}

int zt_actor_interpolang(zt_tactor* actor, int32_t ax, int32_t ay, int32_t az, int32_t step)
{
    // A null actor counts as arrived, so a caller that repeats the turn until it answers 1 does
    // not wait for ever.
    return actor != nullptr ? zt_actor_interpolangarray(actor->ang, ax, ay, az, step) : 1;
}

void zt_actor_getheadang(zt_tactor* actor, int32_t* ax, int32_t* ay, int32_t* az)
{
    get(actor, &zt_tactor::headang, ax, ay, az);
}

void zt_actor_setheadang(zt_tactor* actor, int32_t ax, int32_t ay, int32_t az)
{
    if (actor != nullptr)
        put(actor->headang, ax, ay, az);
}

// ---------------------------------------------------------------------------------------------
// The actor as a camera.

void zt_actor_setcameratarget(zt_tactor* actor, float x, float y, float z, float tx, float ty, float tz, int32_t roll)
{
    if (actor == nullptr)
        return;
    put(actor->pos, x, y, z);
    // The direction to the target point fixes pitch and heading only; roll cannot be derived from
    // it and is stored separately.
    zt_eng3d_vectortoangle(&actor->ang[0], &actor->ang[1], x, y, z, tx, ty, tz);
    actor->ang[2] = roll;
}

// The camera looks along its angles at the target from distance away, raised by height.
void zt_actor_setcamerafollow(zt_tactor* actor, float tx, float ty, float tz, int32_t ax, int32_t ay, int32_t az,
                              float height, float distance)
{
    if (actor == nullptr)
        return;
    put(actor->ang, ax, ay, az);
    // The angles are stored as given, and only the table index is masked, which also brings
    // negative angles and those beyond one turn into range.
    const float sinx = zt_eng3d_fsin[ax & ZT_ENG3D_ANGLEMASK];
    const float cosx = zt_eng3d_fcos[ax & ZT_ENG3D_ANGLEMASK];
    const float siny = zt_eng3d_fsin[ay & ZT_ENG3D_ANGLEMASK];
    const float cosy = zt_eng3d_fcos[ay & ZT_ENG3D_ANGLEMASK];
    // This steps back from the target against the view direction. With pitch and heading 0 the
    // camera is at (tx, ty + height, tz - distance), looking along positive z; heading 2048, a
    // quarter turn, puts it at tx - distance instead. A positive pitch lowers the camera, since y
    // points down.
    put(actor->pos, tx - distance * siny * cosx, ty + height + distance * sinx, tz - distance * cosy * cosx);
}

// ---------------------------------------------------------------------------------------------
// Handle class.

zt_actor::zt_actor(zt_tactor* actor) : record(actor) { zt_actor_setparentclass(actor, this, &zt_actor::deleteclass); }

// A handle deleted by its user no longer answers for the record, which would otherwise delete
// it a second time when it is freed.
zt_actor::~zt_actor()
{
    // The record is read here, so it must still exist when its handle is deleted. If another
    // handle has taken its place meanwhile, that one stays registered.
    if (zt_actor_getparentclass(record) == this)
        zt_actor_setparentclass(record, nullptr, nullptr);
}

// Being noexcept, a null result makes the new expression answer null without running the
// constructor, so callers have to test the handle.
void* zt_actor::operator new(size_t size) noexcept
{
    return zt_mem_clearallocdebug(static_cast<unsigned int>(size), kHandleFile, __LINE__);
}

// Handle memory goes back to the same debug allocator that operator new took it from.
void zt_actor::operator delete(void* handle)
{
    if (handle != nullptr)
        zt_mem_deallocdebug(handle, kHandleFile, __LINE__);
}

// The cast is unchecked, so the pointer must be a zt_actor. Its destructor detaches it from the
// record before the memory is released.
void zt_actor::deleteclass(void* handle) { delete static_cast<zt_actor*>(handle); }

zt_skin* zt_actor::getskin() const
{
    zt_tskin* skin = zt_actor_getskin(record);
    if (skin == nullptr)
        return nullptr;
    // The skin belongs to the model, so actors showing the same model reach the same skin; a
    // handle it already has is reused instead of making a second one.
    if (void* handle = zt_skin_getparentclass(skin))
        return static_cast<zt_skin*>(handle);
    return new zt_skin(skin);
}
