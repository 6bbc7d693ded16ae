// Script bindings of actors: each reads the actor from argument 0 (after the base, where the C
// function takes a base first) and reports a null one, reads its further arguments by position,
// writes out-results back into the script's variables and answers an int, a float or a pointer.
// Flag bits, the class, the user pointer, the counters and the sound settings are read and
// written directly. Message functions take the message as argument 0 and report a null one.
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_player.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
// Handed over together with a line number whenever a required argument is fetched, so that a
// report can be traced to the binding code that asked for it.
constexpr const char kFile[] = "zt_actor";

using zt_vekbindtemplates::f;
using zt_vekbindtemplates::i;
// Reads a pointer argument with no file and line to report, unlike actorargument. A null that
// comes through here goes on to the callee or into a field, so a binding that cannot accept one
// must test it itself, as zt_gactor_getactorangdelta does.
template <typename T>
T* p(int index)
{
    return zt_vek_argumentpointer<T>(index);
}

// The line is a parameter because __LINE__ written here would be the same for each caller. The
// caller still has to test the result: the report does not stop the binding.
zt_tactor* actorargument(int line) { return zt_vek_requiredargument<zt_tactor>(0, kFile, line); }

// (actor) → the getter's answer, 0 (null) for a null actor.
template <auto get>
int answer()
{
    // Inside a template __LINE__ is the template's own line, so the bindings built from answer all
    // report the same line for a null actor. The same goes for the other templates below.
    zt_tactor* actor = actorargument(__LINE__);
    // The cast brings getters of different result types to the one int signature the table needs.
    // A script cannot tell the 0 of a null actor from a real 0.
    return actor != nullptr ? static_cast<int>(get(actor)) : 0;
}

// Like answer, for getters that return a pointer. The getter must return a pointer to non-const,
// because static_cast to void* does not remove const and the instantiation would not compile.
template <auto get>
void* pointer()
{
    zt_tactor* actor = actorargument(__LINE__);
    return actor != nullptr ? static_cast<void*>(get(actor)) : nullptr;
}

// (actor [, int]) → 0, the operation done.
template <auto operation>
int act()
{
    // Only argument 0 is read, and whatever the operation returns is dropped. The script gets 0
    // whether the operation ran or the actor was null.
    if (zt_tactor* actor = actorargument(__LINE__))
        operation(actor);
    return 0;
}

// (actor, int) → 0. For setters with a single integer value.
template <auto set>
int store()
{
    // Argument 1 is read only once the actor is known to exist, so a null actor leads to neither a
    // read nor a call.
    if (zt_tactor* actor = actorargument(__LINE__))
        set(actor, i(1));
    return 0;
}

// (actor, x, y, z) → 0.
template <auto set>
int storefloats()
{
    // C++ does not fix the order in which f(1), f(2) and f(3) are evaluated. That does no harm
    // here because each names its argument by index instead of taking the next one.
    if (zt_tactor* actor = actorargument(__LINE__))
        set(actor, f(1), f(2), f(3));
    return 0;
}

// (actor, x, y, z) → 0 with integers. The table uses it for the angle setters, while positions and
// normals go through storefloats.
template <auto set>
int storeints()
{
    if (zt_tactor* actor = actorargument(__LINE__))
        set(actor, i(1), i(2), i(3));
    return 0;
}

// (actor, &x, &y, &z) → 0, the three values written back.
template <auto get>
int writefloats()
{
    zt_tactor* actor = actorargument(__LINE__);
    // Leaving here keeps the script's three variables as they were. The 0 is the same answer as on
    // success, so the script has to know by itself that its actor is valid.
    if (actor == nullptr)
        return 0;
    // The values start out unset and are written back without a test, so a getter used with this
    // template must fill all three on every path.
    float x, y, z;
    get(actor, &x, &y, &z);
    // The 1 is the index of the first argument to write: x goes to argument 1, y to 2 and z to 3,
    // just after the actor.
    zt_vek_setargumentfloats(1, {x, y, z});
    return 0;
}

// The integer twin of writefloats, used for angles. The getter must take int32_t pointers and,
// again, fill all three values.
template <auto get>
int writeints()
{
    zt_tactor* actor = actorargument(__LINE__);
    if (actor == nullptr)
        return 0;
    int32_t x, y, z;
    get(actor, &x, &y, &z);
    zt_vek_setargumentints(1, {x, y, z});
    return 0;
}

// Fields and flag bits that scripts alone read and write.
template <auto field>
int readfield()
{
    zt_tactor* actor = actorargument(__LINE__);
    // The field is a pointer to member fixed at compile time, so each instantiation reads one
    // field directly. The cast to int means that an unsigned 32-bit value above 2147483647 reaches
    // the script as a negative number.
    return actor != nullptr ? static_cast<int>(actor->*field) : 0;
}

// Answers null both for a null actor and for a field that holds null.
template <auto field>
void* readpointer()
{
    zt_tactor* actor = actorargument(__LINE__);
    return actor != nullptr ? static_cast<void*>(actor->*field) : nullptr;
}

// T is the type pointed to and has to be named in the table, since the script's argument does not
// carry one that could be deduced. It must convert to the type of the field.
template <auto field, typename T>
int writepointer()
{
    // Only the address is stored. The pointer held before is overwritten without being released,
    // and a null argument is not refused, so it clears the field.
    if (zt_tactor* actor = actorargument(__LINE__))
        actor->*field = p<T>(1);
    return 0;
}

// Sets one bit and keeps the others; setting it twice changes nothing more. With flag 0101 and bit
// 0010 the result is 0111.
template <uint32_t bit>
int setflag()
{
    if (zt_tactor* actor = actorargument(__LINE__))
        actor->flag |= bit;
    return 0;
}

// The reverse of setflag: the inverted mask keeps all bits but this one. With flag 0111 and bit
// 0010 the result is 0101.
template <uint32_t bit>
int clearflag()
{
    if (zt_tactor* actor = actorargument(__LINE__))
        actor->flag &= ~bit;
    return 0;
}

// Answers exactly 1 or 0, not the masked value, so scripts may compare with 1 whichever bit is
// tested. A null actor answers 0.
template <uint32_t bit>
int hasflag()
{
    zt_tactor* actor = actorargument(__LINE__);
    return actor != nullptr && (actor->flag & bit) != 0 ? 1 : 0;
}

// Passes the installer on instead of calling it, because zt_actor_ginstall needs the script class
// to install into and this binding does not have it.
int zt_gactor_ginstall() { return zt_vek_ginstallbinding(zt_actor_ginstall, kFile, __LINE__); }

int zt_gactor_setparentclass()
{
    // The callback arrives as a plain pointer and is turned into a function pointer unchecked. It
    // must be the address of a function with exactly this signature, void taking void*, or calling
    // it is undefined.
    if (zt_tactor* actor = actorargument(__LINE__))
        zt_actor_setparentclass(actor, p<void>(1), reinterpret_cast<void (*)(void*)>(p<void>(2)));
    return 0;
}

int zt_gactor_setname()
{
    // The string argument object is a temporary that lives until the end of this whole statement,
    // so its text can be used throughout the call. Storing text in a variable first and calling
    // afterwards would leave a pointer taken from an object already destroyed.
    if (zt_tactor* actor = actorargument(__LINE__))
        zt_actor_setname(actor, zt_tvekstringargument(1).text);
    return 0;
}

int zt_gactor_setclassname()
{
    if (zt_tactor* actor = actorargument(__LINE__))
        zt_actor_setclassname(actor, zt_tvekstringargument(1).text);
    return 0;
}

// (base, actor, ...): both are needed.
struct baseandactor
{
    zt_tbase* base;
    zt_tactor* actor;
    // Explicit still permits if (const baseandactor b = ...) and b ? x : y, but keeps the pair
    // from turning silently into a number elsewhere.
    explicit operator bool() const { return base != nullptr && actor != nullptr; }
};

// Fetches both arguments even when the base is null, so one call can report both. The base is
// fetched in its own statement first, which fixes the order of the reports.
baseandactor baseactorarguments(int line)
{
    zt_tbase* base = zt_vek_requiredargument<zt_tbase>(0, kFile, line);
    return {base, zt_vek_requiredargument<zt_tactor>(1, kFile, line)};
}

int zt_gactor_setmodelindex()
{
    // With base and actor in places 0 and 1, the binding's own arguments start at 2, not at 1 as
    // in the bindings that take the actor alone.
    if (const baseandactor b = baseactorarguments(__LINE__))
        zt_actor_setmodelindex(b.base, b.actor, i(2));
    return 0;
}

int zt_gactor_setmodelname()
{
    if (const baseandactor b = baseactorarguments(__LINE__))
        zt_actor_setmodelname(b.base, b.actor, zt_tvekstringargument(2).text);
    return 0;
}

void* zt_gactor_getmodelname()
{
    const baseandactor b = baseactorarguments(__LINE__);
    return b ? zt_actor_getmodelname(b.base, b.actor) : nullptr;
}

// (actor): its automaton, made and bound first when it has none.
void* zt_gactor_createautomat()
{
    zt_tactor* actor = actorargument(__LINE__);
    if (actor == nullptr)
        return nullptr;
    // The new automaton is not kept in a local: setting its actor is what must also fill
    // actor->automat. An actor that already has one keeps it, so repeated calls return the same
    // automaton.
    if (actor->automat == nullptr)
        zt_automat_setptractor(zt_automat_new(), actor);
    // Reads the field again after the binding step, so the answer is what the actor really holds.
    return actor->automat;
}

// (actor): its player controller, made with the automaton it needs when it has none.
void* zt_gactor_createplayer()
{
    // Calls the other binding as an ordinary function. It reads argument 0 of the same script
    // call, so the actor is checked there and a null one comes back as a null automaton.
    auto* automat = static_cast<zt_tautomat*>(zt_gactor_createautomat());
    if (automat == nullptr)
        return nullptr;
    // The actor is reached through the automaton, as this function has no actor of its own. The
    // automaton must therefore be bound to its actor before the player is made.
    if (zt_automat_getptrplayer(automat) == nullptr)
        zt_player_setactor(zt_player_new(), automat->actor);
    // Asks the automaton again instead of returning the new player directly, so this relies on
    // zt_player_setactor having attached the player to the actor's automaton.
    return zt_automat_getptrplayer(automat);
}

// (actor, target, object of level 0, of level 1, of level 2).
int zt_gactor_link()
{
    // Only the actor is checked here. The target and the three objects are passed on as they come,
    // null included.
    if (zt_tactor* actor = actorargument(__LINE__))
        zt_actor_link(actor, p<zt_tactor>(1), p<zt_tobj3d>(2), p<zt_tobj3d>(3), p<zt_tobj3d>(4));
    return 0;
}

int zt_gactor_setnextanim()
{
    zt_tactor* actor = actorargument(__LINE__);
    return actor != nullptr ? zt_actor_setnextanim(actor, i(1)) : 0;
}

float zt_gactor_getblendanimfactor()
{
    zt_tactor* actor = actorargument(__LINE__);
    return actor != nullptr ? actor->blendanimfactor : 0.0f;
}

// (actor, target angles x, y, z, step) → 1 once the angles are reached.
int zt_gactor_interpolang()
{
    zt_tactor* actor = actorargument(__LINE__);
    // A null actor answers 0, the same as angles not yet reached. A script that loops until it
    // gets 1 would never finish with a null actor.
    return actor != nullptr ? zt_actor_interpolang(actor, i(1), i(2), i(3), i(4)) : 0;
}

// (actor, x, y, z, target x, y, z, roll).
int zt_gactor_setcameratarget()
{
    // Both points are floats but the roll is an integer, like the other angles in these bindings.
    // Index and kind must both follow the order of the script call.
    if (zt_tactor* actor = actorargument(__LINE__))
        zt_actor_setcameratarget(actor, f(1), f(2), f(3), f(4), f(5), f(6), i(7));
    return 0;
}

// (actor, target x, y, z, angles x, y, z, height, distance).
int zt_gactor_setcamerafollow()
{
    // The kinds alternate: floats in 1 to 3, integer angles in 4 to 6, floats again in 7 and 8.
    if (zt_tactor* actor = actorargument(__LINE__))
        zt_actor_setcamerafollow(actor, f(1), f(2), f(3), i(4), i(5), i(6), f(7), f(8));
    return 0;
}
// Messages: (actor, type, flag, channel) → the new message.
void* zt_gactor_pushmessage()
{
    zt_tactor* actor = actorargument(__LINE__);
    // The message returned is what the script later gives as argument 0 to the read and write
    // message functions.
    return actor != nullptr ? zt_actor_pushmessage(actor, i(1), i(2), i(3)) : nullptr;
}

// (actor, &type, &flag, &channel): the channel is read from argument 3, and the three are
// written back (as they were when no message is found).
void* zt_gactor_getnextmessage()
{
    zt_tactor* actor = actorargument(__LINE__);
    if (actor == nullptr)
        return nullptr;
    // Unlike in writeints, all three need a value before the call: the write-back below is
    // unconditional, and whatever the search leaves alone must return to the script unchanged.
    int32_t type = i(1), flag = i(2), channel = i(3);
    zt_tactormessage* message = zt_actor_getnextmessage(actor, &type, &flag, &channel);
    zt_vek_setargumentints(1, {type, flag, channel});
    return message;
}

// The counterpart of actorargument for the functions whose argument 0 is a message and not an
// actor.
zt_tactormessage* messageargument(int line) { return zt_vek_requiredargument<zt_tactormessage>(0, kFile, line); }

// (message, slot) → the slot's value; (message, slot, value) → 0.
template <auto read, typename R>
R readslot()
{
    zt_tactormessage* message = messageargument(__LINE__);
    // R is given in the table because it fixes the signature of the binding. R{} is the zero of
    // that type: 0, 0.0f or a null pointer, which the script cannot tell from a slot that holds
    // zero.
    return message != nullptr ? read(message, i(1)) : R{};
}

// The argument parameter is the function that reads the value by index, so one template serves
// int, float, long and pointer slots. It must deliver the type that write expects.
template <auto write, auto argument>
int writeslot()
{
    // Argument 1 is the slot and argument 2 the value, which argument(2) reads in the kind chosen
    // by the table.
    if (zt_tactormessage* message = messageargument(__LINE__))
        write(message, i(1), argument(2));
    return 0;
}

// (actor, ...) → -1 for a null actor.
int zt_gactor_getnbmessage()
{
    zt_tactor* actor = actorargument(__LINE__);
    // The -1 keeps a null actor apart from an actor with no messages, which answers 0. A script
    // loop should therefore test for a count above 0, not for a count other than 0.
    return actor != nullptr ? actor->nbmessage : -1;
}

int zt_gactor_popmessage()
{
    zt_tactor* actor = actorargument(__LINE__);
    return actor != nullptr ? zt_actor_popmessage(actor, i(1)) : -1;
}

int zt_gactor_freemessage()
{
    zt_tactor* actor = actorargument(__LINE__);
    if (actor == nullptr)
        return -1;
    // The 0 below only says that the call was made. Any result of the release itself is not passed
    // to the script.
    zt_actor_freemessage(actor, i(1));
    return 0;
}

// Sound: (base, actor, name, volume, pitch, distance, flags).
int zt_gactor_playsound()
{
    // Volume and pitch are integers and the distance between them and the flags is a float. The
    // flags are read as a signed int, and the cast to unsigned keeps their bit pattern.
    if (const baseandactor b = baseactorarguments(__LINE__))
        zt_actor_playsound(b.base, b.actor, zt_tvekstringargument(2).text, i(3), i(4), f(5),
                           static_cast<uint32_t>(i(6)));
    return 0;
}

// (actor, volume, pitch, distance): used from the next frame on.
int zt_gactor_updatesound()
{
    // The three values are stored as given, without a range check and whether or not a sound is
    // playing.
    if (zt_tactor* actor = actorargument(__LINE__)) {
        actor->soundvolume = i(1);
        actor->soundpitch = i(2);
        actor->sounddistance = f(3);
    }
    return 0;
}

int zt_gactor_stopsound()
{
    zt_tactor* actor = actorargument(__LINE__);
    if (actor == nullptr)
        return -1;
    zt_actor_stopsound(actor);
    return 0;
}

int zt_gactor_getsoundstate()
{
    zt_tactor* actor = actorargument(__LINE__);
    // As with the message count, -1 marks a null actor and is kept apart from the stored state.
    return actor != nullptr ? actor->soundstate : -1;
}

// Collisions, events and visibility.
template <uint32_t bit>
int lacksflag()
{
    // Not simply the opposite of hasflag, since a null actor answers 0 in both. It serves flags
    // that mean "no collision": a clear bit is collision on and answers 1, which is why the table
    // pairs enable with clearflag and disable with setflag.
    zt_tactor* actor = actorargument(__LINE__);
    return actor != nullptr && (actor->flag & bit) == 0 ? 1 : 0;
}

// (actor, other) → the answer for the pair.
template <auto test>
int pair()
{
    // Only the first actor is checked and reported. The second goes to the test unchecked, so how
    // a null one is treated is up to that function.
    zt_tactor* actor = actorargument(__LINE__);
    return actor != nullptr ? test(actor, p<zt_tactor>(1)) : 0;
}

template <auto get>
float pairdistance()
{
    zt_tactor* actor = actorargument(__LINE__);
    // A null actor gives a distance of 0, which a script comparing against a range would take for
    // very close.
    return actor != nullptr ? get(actor, p<zt_tactor>(1)) : 0.0f;
}

float zt_gactor_getcameradistance()
{
    zt_tactor* actor = actorargument(__LINE__);
    return actor != nullptr ? zt_actor_getcameradistance(actor) : 0.0f;
}

// (viewer, target, near, far, half angle, viewer height, target height, ray radius, mask, mode).
float zt_gactor_checkactorvisible()
{
    zt_tactor* actor = actorargument(__LINE__);
    // The half angle, the mask and the mode are integers among floats. A null viewer answers 0.0f.
    return actor != nullptr
               ? zt_actor_checkactorvisible(actor, p<zt_tactor>(1), f(2), f(3), i(4), f(5), f(6), f(7), i(8), i(9))
               : 0.0f;
}

// (actor, &height, &radius).
int zt_gactor_getcolcylinder()
{
    zt_tactor* actor = actorargument(__LINE__);
    if (actor == nullptr)
        return 0;
    float height, radius;
    zt_actor_getcolcylinder(actor, &height, &radius);
    // Two values go back this time: the height to argument 1 and the radius to argument 2.
    zt_vek_setargumentfloats(1, {height, radius});
    return 0;
}

int zt_gactor_setcolcylinder()
{
    if (zt_tactor* actor = actorargument(__LINE__))
        zt_actor_setcolcylinder(actor, f(1), f(2));
    return 0;
}

int zt_gactor_setcolcylinderid()
{
    // The conversion wraps and does not clamp: -1 from a script becomes 4294967295.
    if (zt_tactor* actor = actorargument(__LINE__))
        actor->colcylinderid = uint32_t(i(1));
    return 0;
}

// (actor, id, offset, cylinder radius, sphere radius).
int zt_gactor_testcol2d()
{
    zt_tactor* actor = actorargument(__LINE__);
    return actor != nullptr ? zt_actor_testcol2d(actor, i(1), f(2), f(3), f(4)) : 0;
}

// (actor, id, radius).
int zt_gactor_testcol3d()
{
    zt_tactor* actor = actorargument(__LINE__);
    return actor != nullptr ? zt_actor_testcol3d(actor, i(1), f(2)) : 0;
}

// (base, actor, from x, y, z, to x, y, z, steps, mask).
int zt_gactor_testevent()
{
    const baseandactor b = baseactorarguments(__LINE__);
    return b ? zt_actor_testevent(b.base, b.actor, f(2), f(3), f(4), f(5), f(6), f(7), i(8), i(9)) : 0;
}

// (actor, event box, radius, steps): the radius plays no part in the trigger test.
int zt_gactor_testeventbox()
{
    zt_tactor* actor = actorargument(__LINE__);
    // The steps are read from argument 3 because the unused radius still takes up place 2 in the
    // script call.
    return actor != nullptr ? zt_actor_testeventbox(actor, p<zt_teventbox>(1), i(3)) : 0;
}

// (actor, &x, &z), turned in place.
int zt_gactor_transformvector2d()
{
    zt_tactor* actor = actorargument(__LINE__);
    if (actor == nullptr)
        return 0;
    // Both values are input and output, so they are loaded before the call. The vector lies in the
    // x and z plane, and with no y in the call z is argument 2, not 3.
    float x = f(1), z = f(2);
    zt_actor_transformvector2d(actor, &x, &z);
    zt_vek_setargumentfloats(1, {x, z});
    return 0;
}

// (actor, &x, &y, &z), turned in place.
int zt_gactor_transformvector3d()
{
    zt_tactor* actor = actorargument(__LINE__);
    if (actor == nullptr)
        return 0;
    // With y present z moves to argument 3, so a script cannot swap the 2D and 3D calls without
    // changing its argument list.
    float x = f(1), y = f(2), z = f(3);
    zt_actor_transformvector3d(actor, &x, &y, &z);
    zt_vek_setargumentfloats(1, {x, y, z});
    return 0;
}

// (actor, other, &pitch, &pitch delta, &yaw, &yaw delta).
int zt_gactor_getactorangdelta()
{
    zt_tactor* actor = actorargument(__LINE__);
    zt_tactor* other = p<zt_tactor>(1);
    // Both actors are tested before anything is written, so the script's four variables stay as
    // they were if either is null.
    if (actor == nullptr || other == nullptr)
        return 0;
    int32_t pitch, pitchdelta, yaw, yawdelta;
    zt_actor_getactorangdelta(actor, other, &pitch, &pitchdelta, &yaw, &yawdelta);
    // Writing starts at 2 because argument 1 is the other actor: pitch goes to 2, its delta to 3,
    // yaw to 4 and its delta to 5.
    zt_vek_setargumentints(2, {pitch, pitchdelta, yaw, yawdelta});
    return 0;
}

// (base, actor).
int zt_gactor_computevisibility()
{
    const baseandactor b = baseactorarguments(__LINE__);
    return b ? zt_actor_computevisibility(b.base, b.actor) : 0;
}
} // namespace

// Makes the bindings above known to the given script class under the names in the table. A new
// binding can be called from scripts only once it has a row here.
int zt_actor_ginstall(zt_tvek* vekclass)
{
    // Static, so the table is built on the first call only and stays valid after the function
    // returns. The rows are grouped by answer type: pointers, then floats, then the one 64-bit
    // integer, then ints. Each name has to be matched by hand with its function or template
    // arguments; a wrong field or flag of a fitting type would still compile.
    static const zt_tvekbinding bindings[] = {
        {"zt_actor_getparentclass", pointer<zt_actor_getparentclass>},
        {"zt_actor_getname", pointer<zt_actor_getname>},
        {"zt_actor_getmodelname", zt_gactor_getmodelname},
        {"zt_actor_getclass", readpointer<&zt_tactor::vekclass>},
        {"zt_actor_getclassname", pointer<zt_actor_getclassname>},
        {"zt_actor_getmodel", pointer<zt_actor_getmodel>},
        {"zt_actor_getskin", pointer<zt_actor_getskin>},
        {"zt_actor_getfield", pointer<zt_actor_getfield>},
        {"zt_actor_createautomat", zt_gactor_createautomat},
        {"zt_actor_getphysic", readpointer<&zt_tactor::physic>},
        {"zt_actor_getptrautomat", pointer<zt_actor_getptrautomat>},
        {"zt_actor_createplayer", zt_gactor_createplayer},
        {"zt_actor_getuserpointer", readpointer<&zt_tactor::userpointer>},
        {"zt_actor_getcustommatrix", pointer<zt_actor_getcustommatrix>},
        {"zt_actor_getclonedvar", pointer<zt_actor_getclonedvar>},
        {"zt_actor_pushmessage", zt_gactor_pushmessage},
        {"zt_actor_getnextmessage", zt_gactor_getnextmessage},
        {"zt_actor_readmessagevoid", readslot<zt_actor_readmessagevoid, void*>},
        {"zt_actor_getblendanimfactor", zt_gactor_getblendanimfactor},
        {"zt_actor_getcameradistance", zt_gactor_getcameradistance},
        {"zt_actor_getactordistance2d", pairdistance<zt_actor_getactordistance2d>},
        {"zt_actor_getactordistance3d", pairdistance<zt_actor_getactordistance3d>},
        {"zt_actor_checkactorvisible", zt_gactor_checkactorvisible},
        {"zt_actor_readmessagefloat", readslot<zt_actor_readmessagefloat, float>},
        {"zt_actor_readmessagelong", readslot<zt_actor_readmessagelong, int64_t>},
        {"zt_actor_ginstall", zt_gactor_ginstall},
        {"zt_actor_setparentclass", zt_gactor_setparentclass},
        {"zt_actor_setname", zt_gactor_setname},
        {"zt_actor_getmodelindex", answer<zt_actor_getmodelindex>},
        {"zt_actor_setmodelindex", zt_gactor_setmodelindex},
        {"zt_actor_setmodelname", zt_gactor_setmodelname},
        {"zt_actor_setclass", writepointer<&zt_tactor::vekclass, zt_tvek>},
        {"zt_actor_setclassname", zt_gactor_setclassname},
        {"zt_actor_setfield", writepointer<&zt_tactor::field, zt_tfield>},
        {"zt_actor_setuserpointer", writepointer<&zt_tactor::userpointer, void>},
        {"zt_actor_insertcustommatrix", act<zt_actor_insertcustommatrix>},
        {"zt_actor_deletecustommatrix", act<zt_actor_deletecustommatrix>},
        {"zt_actor_getcurrentsector", answer<zt_actor_getcurrentsector>},
        {"zt_actor_getdisplaystate", answer<zt_actor_getdisplaystate>},
        {"zt_actor_setdisplayon", act<zt_actor_setdisplayon>},
        {"zt_actor_setdisplayoff", act<zt_actor_setdisplayoff>},
        {"zt_actor_link", zt_gactor_link},
        {"zt_actor_unlink", act<zt_actor_unlink>},
        {"zt_actor_getnbanim", answer<zt_actor_getnbanim>},
        {"zt_actor_getcurrentanim", answer<zt_actor_getcurrentanim>},
        {"zt_actor_getanimcount", answer<zt_actor_getanimcount>},
        {"zt_actor_setanimcount", store<zt_actor_setanimcount>},
        {"zt_actor_resetanimcount", act<zt_actor_resetanimcount>},
        {"zt_actor_randomanimcount", act<zt_actor_randomanimcount>},
        {"zt_actor_setnextanim", zt_gactor_setnextanim},
        {"zt_actor_pauseanim", setflag<ZT_ACTOR_FLAGANIMPAUSED>},
        {"zt_actor_resumeanim", clearflag<ZT_ACTOR_FLAGANIMPAUSED>},
        {"zt_actor_isanimpaused", hasflag<ZT_ACTOR_FLAGANIMPAUSED>},
        {"zt_actor_getlastcount", readfield<&zt_tactor::lastcount>},
        {"zt_actor_getblendanimcount", readfield<&zt_tactor::blendanimcount>},
        {"zt_actor_getblendanimnumber", readfield<&zt_tactor::blendanimnumber>},
        {"zt_actor_getanimevent", answer<zt_actor_getanimevent>},
        {"zt_actor_resetanimevent", act<zt_actor_resetanimevent>},
        {"zt_actor_enableblendanim", act<zt_actor_enableblendanim>},
        {"zt_actor_disableblendanim", act<zt_actor_disableblendanim>},
        {"zt_actor_isblendanim", hasflag<ZT_ACTOR_FLAGBLENDANIM>},
        {"zt_actor_enableshadow", setflag<ZT_ACTOR_FLAGSHADOW>},
        {"zt_actor_disableshadow", clearflag<ZT_ACTOR_FLAGSHADOW>},
        {"zt_actor_isshadowenabled", hasflag<ZT_ACTOR_FLAGSHADOW>},
        {"zt_actor_getfirstpos", writefloats<zt_actor_getfirstpos>},
        {"zt_actor_setfirstpos", storefloats<zt_actor_setfirstpos>},
        {"zt_actor_getpos", writefloats<zt_actor_getpos>},
        {"zt_actor_setpos", storefloats<zt_actor_setpos>},
        {"zt_actor_resetpos", act<zt_actor_resetpos>},
        {"zt_actor_move", storefloats<zt_actor_move>},
        {"zt_actor_getfirstang", writeints<zt_actor_getfirstang>},
        {"zt_actor_setfirstang", storeints<zt_actor_setfirstang>},
        {"zt_actor_getang", writeints<zt_actor_getang>},
        {"zt_actor_setang", storeints<zt_actor_setang>},
        {"zt_actor_addang", storeints<zt_actor_addang>},
        {"zt_actor_interpolang", zt_gactor_interpolang},
        {"zt_actor_getheadang", writeints<zt_actor_getheadang>},
        {"zt_actor_setheadang", storeints<zt_actor_setheadang>},
        {"zt_actor_setcameratarget", zt_gactor_setcameratarget},
        {"zt_actor_setcamerafollow", zt_gactor_setcamerafollow},
        {"zt_actor_getcolcylinder", zt_gactor_getcolcylinder},
        {"zt_actor_setcolcylinder", zt_gactor_setcolcylinder},
        {"zt_actor_getcolcylinderid", readfield<&zt_tactor::colcylinderid>},
        {"zt_actor_setcolcylinderid", zt_gactor_setcolcylinderid},
        {"zt_actor_forcecollision", setflag<ZT_ACTOR_FLAGFORCECOLLISION>},
        {"zt_actor_enablecollision2d", clearflag<ZT_ACTOR_FLAGNOCOLLISION2D>},
        {"zt_actor_disablecollision2d", setflag<ZT_ACTOR_FLAGNOCOLLISION2D>},
        {"zt_actor_iscollision2d", lacksflag<ZT_ACTOR_FLAGNOCOLLISION2D>},
        {"zt_actor_enablecollision3d", clearflag<ZT_ACTOR_FLAGNOCOLLISION3D>},
        {"zt_actor_disablecollision3d", setflag<ZT_ACTOR_FLAGNOCOLLISION3D>},
        {"zt_actor_iscollision3d", lacksflag<ZT_ACTOR_FLAGNOCOLLISION3D>},
        {"zt_actor_enablecollisionactor", clearflag<ZT_ACTOR_FLAGNOCOLLISIONACTOR>},
        {"zt_actor_disablecollisionactor", setflag<ZT_ACTOR_FLAGNOCOLLISIONACTOR>},
        {"zt_actor_iscollisionactor", lacksflag<ZT_ACTOR_FLAGNOCOLLISIONACTOR>},
        {"zt_actor_testcol2d", zt_gactor_testcol2d},
        {"zt_actor_testcol3d", zt_gactor_testcol3d},
        {"zt_actor_getcol3dnorm", writefloats<zt_actor_getcol3dnorm>},
        {"zt_actor_getlastcollision", answer<zt_actor_getlastcollision>},
        {"zt_actor_getcolpos", writefloats<zt_actor_getcolpos>},
        {"zt_actor_setcolpos", storefloats<zt_actor_setcolpos>},
        {"zt_actor_getcolnorm", writefloats<zt_actor_getcolnorm>},
        {"zt_actor_setcolnorm", storefloats<zt_actor_setcolnorm>},
        {"zt_actor_recalecol2dactor", pair<zt_actor_recalecol2dactor>},
        {"zt_actor_testcol2dactor", pair<zt_actor_testcol2dactor>},
        {"zt_actor_testevent", zt_gactor_testevent},
        {"zt_actor_testeventbox", zt_gactor_testeventbox},
        {"zt_actor_getvector3d", writefloats<zt_actor_getvector3d>},
        {"zt_actor_transformvector2d", zt_gactor_transformvector2d},
        {"zt_actor_transformvector3d", zt_gactor_transformvector3d},
        {"zt_actor_getactorangdelta", zt_gactor_getactorangdelta},
        {"zt_actor_computevisibility", zt_gactor_computevisibility},
        {"zt_actor_isvisible", answer<zt_actor_isvisible>},
        {"zt_actor_clonevar", act<zt_actor_clonevar>},
        {"zt_actor_freeclonedvar", act<zt_actor_freeclonedvar>},
        {"zt_actor_getnbmessage", zt_gactor_getnbmessage},
        {"zt_actor_readmessageint", readslot<zt_actor_readmessageint, int>},
        {"zt_actor_writemessageint", writeslot<zt_actor_writemessageint, zt_vek_argumentint>},
        {"zt_actor_writemessagefloat", writeslot<zt_actor_writemessagefloat, zt_vek_argumentfloat>},
        {"zt_actor_writemessagelong", writeslot<zt_actor_writemessagelong, zt_vek_argumentlong>},
        {"zt_actor_writemessagevoid", writeslot<zt_actor_writemessagevoid, zt_vek_argumentvoid>},
        {"zt_actor_popmessage", zt_gactor_popmessage},
        {"zt_actor_freemessage", zt_gactor_freemessage},
        {"zt_actor_playsound", zt_gactor_playsound},
        {"zt_actor_updatesound", zt_gactor_updatesound},
        {"zt_actor_stopsound", zt_gactor_stopsound},
        {"zt_actor_getsoundstate", zt_gactor_getsoundstate},
    };
    // No count is passed and the table has no end marker, so its length comes from the array
    // itself and rows can be added or removed freely.
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
