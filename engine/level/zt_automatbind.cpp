// Script bindings of automata: each reads the automaton from argument 0 (a null one is reported
// with the module's source and the binding answers 0, 0.0 or null), its further arguments by
// position, and writes out-results back into the script's variables. Most of them read or write
// one field of the record; the family matrix and the automaton channel belong to the module and
// are reached without an automaton.
#include <type_traits>

#include "engine/core/zt_str.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/level/zt_weapon.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
using namespace zt_vekbindtemplates;

// Reports name the module's source.
constexpr const char kFile[] = "zt_automat";

// __LINE__ expands here, so a report about a null automaton carries this one line whichever
// binding asked. The shared templates act, intfield, pointerfield and their like take this
// function as a parameter and so fetch the automaton in the same way.
zt_tautomat* automat() { return zt_vek_requiredargument<zt_tautomat>(0, kFile, __LINE__); }

// Float fields and flag bits that scripts read and write directly.
template <auto field>
float floatfield()
{
    const zt_tautomat* a = automat();
    // A script cannot tell a null automaton from a field that holds 0.0; only the report makes the
    // difference.
    return a != nullptr ? a->*field : 0.0f;
}

// The field is a template parameter, a pointer to member, so each row of the binding table gets a
// function of its own and no field is looked up by name at run time. The value goes in as the
// script gives it, without a range check, and argument 1 is read only when there is an automaton
// to receive it.
template <auto field>
int setfloatfield()
{
    if (zt_tautomat* a = automat())
        a->*field = f(1);
    return 0;
}

// Only the named bit changes: with flag 5 and bit 2 the result is 7, and a second call leaves it
// at 7.
template <uint32_t bit>
int setflag()
{
    if (zt_tautomat* a = automat())
        a->flag |= bit;
    return 0;
}

// The inverse of setflag: the mask keeps the other bits, so flag 7 with bit 2 becomes 5. Clearing
// a bit that is not set changes nothing.
template <uint32_t bit>
int clearflag()
{
    if (zt_tautomat* a = automat())
        a->flag &= ~bit;
    return 0;
}

// (automaton, on): the bit set when on is not 0, cleared when it is.
template <uint32_t bit>
int switchflag()
{
    // The conditional binds tighter than the assignment, so one of the two complete flag words is
    // stored. A negative switch value counts as on, because the test is against 0 and not for 1.
    if (zt_tautomat* a = automat())
        a->flag = i(1) != 0 ? a->flag | bit : a->flag & ~bit;
    return 0;
}

// 1 when the bit is set.
template <uint32_t bit>
int hasflag()
{
    const zt_tautomat* a = automat();
    // The masked bit is turned into exactly 1, whatever its position in the word, so scripts may
    // compare the answer with 1. A null automaton answers as a cleared bit does.
    return a != nullptr && (a->flag & bit) != 0 ? 1 : 0;
}

// (automaton, pointer): a pointer field of the record's own type.
template <auto field>
int setpointer()
{
    // decltype of a->*field is a reference type, and the reference has to be stripped before it
    // can be the target of a cast from void*. The cast converts without looking at the object, so
    // the script must pass a pointer of the type the field declares; a null pointer empties the
    // field.
    if (zt_tautomat* a = automat())
        a->*field = static_cast<std::remove_reference_t<decltype(a->*field)>>(p<void>(1));
    return 0;
}

// (automaton, name): the sound's name copied.
template <auto field>
int setsound()
{
    // The string argument is a temporary that lives until the end of the whole statement, so its
    // text is still there while it is copied. Keeping the text pointer beyond this statement would
    // leave it dangling.
    if (zt_tautomat* a = automat())
        zt_str_copy(a->*field, zt_tvekstringargument(1).text);
    return 0;
}

// The registration function at the end of this module is handed over as a value, not called here.
int zt_gautomat_ginstall() { return zt_vek_ginstallbinding(zt_automat_ginstall, kFile, __LINE__); }

// The user's object and the function that frees it are replaced as a pair, so that the function
// matches the object it will receive. What the fields held before is overwritten without being
// freed here.
int zt_gautomat_setparentclass()
{
    if (zt_tautomat* a = automat()) {
        a->parentclass = p<void>(1);
        // Scripts pass a function's address as a plain pointer, and only reinterpret_cast turns an
        // object pointer into a function pointer. Argument 2 has to be a function that takes one
        // void* and returns nothing.
        a->parentclassfree = reinterpret_cast<void (*)(void*)>(p<void>(2));
    }
    return 0;
}

// The family matrix and the channel: no automaton.
int zt_gautomat_insertfamily() { return zt_automat_insertfamily(); }

int zt_gautomat_freefamily()
{
    zt_automat_freefamily();
    return 0;
}

// Without an automaton in front, the arguments count from 0: the two indices of the matrix cell,
// which go on unchecked from here. The flag word is returned as int, so a word with its highest
// bit set reads as negative in the script.
int zt_gautomat_getfamilyflag() { return static_cast<int>(zt_automat_getfamilyflag(i(0), i(1))); }

int zt_gautomat_setfamilyflag()
{
    zt_automat_setfamilyflag(i(0), i(1), u(2));
    return 0;
}

// One number serves the whole module. zt_automat_managemessage compares the channel of a queued
// message with it, and handled messages are popped from the queue by it.
int zt_gautomat_getmessageid() { return ptr_tglobalautomat->messageid; }

int zt_gautomat_setmessageid()
{
    // The change reaches all automata at once: messages already queued under the old number then
    // count as another reader's, and an automaton whose oldest message is one of them waits for it
    // to go.
    ptr_tglobalautomat->messageid = i(0);
    return 0;
}

// The script receives the bare record pointer, which it then passes as argument 0 to the other
// bindings.
void* zt_gautomat_new() { return zt_automat_new(); }

int zt_gautomat_setptractor()
{
    zt_tautomat* a = automat();
    // Leaving here keeps a null automaton to a single report, since the actor is not fetched any
    // more.
    if (a == nullptr)
        return 0;
    // The actor is required as well: a null one is reported and the link stays as it was, so this
    // binding cannot detach an actor.
    if (auto* actor = zt_vek_requiredargument<zt_tactor>(1, kFile, __LINE__))
        zt_automat_setptractor(a, actor);
    return 0;
}

// Sleep and wake: only a living automaton; falling asleep forgets the target.
int zt_gautomat_sleep()
{
    zt_tautomat* a = automat();
    // The test for the sleeping state matters for the target: one given to an automaton already
    // asleep survives a further call, because the body is skipped. The sleep message follows the
    // same rules in zt_automat_managemessagesleep.
    if (a != nullptr && zt_automat_isalive(a) != 0 && a->state != ZT_AUTOMAT_STATESLEEP) {
        a->state = ZT_AUTOMAT_STATESLEEP;
        a->target = nullptr;
    }
    return 0;
}

int zt_gautomat_unsleep()
{
    zt_tautomat* a = automat();
    // Waking leads to the waiting state, not to the state held before the sleep, which is not
    // recorded. The target dropped on falling asleep is not restored either.
    if (a != nullptr && zt_automat_isalive(a) != 0 && a->state == ZT_AUTOMAT_STATESLEEP)
        a->state = ZT_AUTOMAT_STATEWAIT;
    return 0;
}

int zt_gautomat_issleeping()
{
    const zt_tautomat* a = automat();
    // A dead automaton answers 0 even if its state field says sleep, which can happen because
    // zt_automat_setstate writes that field directly.
    return a != nullptr && zt_automat_isalive(a) != 0 && a->state == ZT_AUTOMAT_STATESLEEP ? 1 : 0;
}

// (automaton, &ax, &ay, &az): zeros for a null automaton.
int zt_gautomat_getang()
{
    const zt_tautomat* a = automat();
    // The spare zeros let both cases share one write, so the script's three variables are set even
    // for a null automaton and do not keep older values.
    const int32_t none[3] = {};
    const int32_t* ang = a != nullptr ? a->ang : none;
    zt_vek_setargumentints(1, {ang[0], ang[1], ang[2]});
    return 0;
}

// The heading, the goal and the actor's angles together.
int zt_gautomat_setang()
{
    zt_tautomat* a = automat();
    if (a == nullptr)
        return 0;
    // All three angles are read before anything is written, so the record and the actor receive
    // the same set.
    const int32_t ang[3] = {i(1), i(2), i(3)};
    // The goal has to follow the heading: turns are made towards goalang, so an old goal left
    // there would make the next turn undo the angles set here.
    for (int k = 0; k < 3; k++)
        a->ang[k] = a->goalang[k] = ang[k];
    zt_actor_setang(a->actor, ang[0], ang[1], ang[2]);
    return 0;
}

// The heading minus the actor's, both brought within half a turn of each other in place.
int zt_gautomat_getdeltaanglook()
{
    zt_tautomat* a = automat();
    if (a == nullptr || a->actor == nullptr)
        return 0;
    // Both angles are passed by address and may be changed, so this query also writes to the
    // automaton and to its actor. It is needed because plain subtraction fails where the circle
    // closes: in degrees, for illustration, 350 and 10 differ by 340, but by -20 once brought
    // together.
    zt_eng3d_prepinterpolang(&a->ang[1], &a->actor->ang[1]);
    return a->ang[1] - a->actor->ang[1];
}

// (automaton, &x, &z) and (automaton, &x, &y, &z), turned in place; zeros for a null automaton.
int zt_gautomat_transformvector2d()
{
    zt_tautomat* a = automat();
    float x = 0.0f, z = 0.0f;
    // Arguments 1 and 2 are read only for a real automaton; otherwise the zeros above are what
    // gets written back. Argument 2 is z here, while in the 3d binding it is y.
    if (a != nullptr) {
        x = f(1);
        z = f(2);
        zt_automat_transformvector2d(a, &x, &z);
    }
    zt_vek_setargumentfloats(1, {x, z});
    return 0;
}

int zt_gautomat_transformvector3d()
{
    zt_tautomat* a = automat();
    // The script's variables are copied, turned as locals and written back in one go. A null
    // automaton is passed on as it is, so zt_automat_transformvector3d decides what the script
    // gets then.
    float x = f(1), y = f(2), z = f(3);
    zt_automat_transformvector3d(a, &x, &y, &z);
    zt_vek_setargumentfloats(1, {x, y, z});
    return 0;
}

int zt_gautomat_getflagagressive()
{
    const zt_tautomat* a = automat();
    // Unlike hasflag, this answers the masked bit itself: were the bit 4, the answer would be 4
    // and not 1. Scripts should compare it with 0.
    return a != nullptr ? static_cast<int>(a->flag & ZT_AUTOMAT_FLAGAGRESSIVE) : 0;
}

// The first life is also the life.
int zt_gautomat_setfirstlife()
{
    // Argument 1 is read once and both fields get that value. A script that wants a life different
    // from the first one has to call zt_automat_setlife after this, since the reverse order
    // overwrites it.
    if (zt_tautomat* a = automat())
        a->firstlife = a->life = f(1);
    return 0;
}

int zt_gautomat_insertweapon()
{
    // The binding answers 0 in any case; whether the weapon is in the list can be seen from
    // zt_automat_getnbweapon or zt_automat_getnamedweapon.
    if (zt_tautomat* a = automat())
        zt_automat_insertweapon(a, zt_tvekstringargument(1).text);
    return 0;
}

// The index of the weapon cell in the list, 0 when it is not one of them.
int zt_gautomat_getweaponindex()
{
    const zt_tautomat* a = automat();
    if (a == nullptr)
        return 0;
    const auto* weapon = zt_vek_requiredargument<zt_tweapon>(1, kFile, __LINE__);
    // Cells are compared by address, not by name, so the pointer must be one that
    // zt_automat_getindexedweapon or zt_automat_getnamedweapon gave for this same automaton; a
    // copy of a weapon is not found. A null weapon stops the loop before its first step.
    for (int32_t index = 0; weapon != nullptr && index < a->nbweapon; index++)
        if (&a->weapon[index] == weapon)
            return index;
    // The same answer as for the first weapon, so 0 alone does not prove that the weapon was
    // found.
    return 0;
}

// Only a weapon of the list can become current: a script cannot set -1.
int zt_gautomat_setcurrentweapon()
{
    zt_tautomat* a = automat();
    const int32_t index = i(1);
    // With 3 weapons the indices 0 to 2 are taken; anything else leaves the current weapon as it
    // was, and an empty list accepts none.
    if (a != nullptr && index >= 0 && index < a->nbweapon)
        a->currentweapon = index;
    return 0;
}

void* zt_gautomat_getindexedweapon()
{
    zt_tautomat* a = automat();
    const int32_t index = i(1);
    // The pointer leads into the automaton's own list and is not a copy, so the script changes the
    // weapon in place and must not free it.
    return a != nullptr && index >= 0 && index < a->nbweapon ? &a->weapon[index] : nullptr;
}

void* zt_gautomat_getnamedweapon()
{
    zt_tautomat* a = automat();
    if (a == nullptr)
        return nullptr;
    // Built only after the null test and kept as a named object, because its text is needed
    // through the whole loop.
    const zt_tvekstringargument name(1);
    for (int32_t index = 0; index < a->nbweapon; index++)
        if (zt_str_cmpcase(a->weapon[index].name, name.text) == 0)
            return &a->weapon[index];
    return nullptr;
}

int zt_gautomat_resetlastjumplevel()
{
    // The table offers a getter for this field but no general setter, so 0 is the only value a
    // script can put there by name.
    if (zt_tautomat* a = automat())
        a->lastjumplevel = 0.0f;
    return 0;
}

// (automaton, attacker, damage, react): scripts must name the attacker.
int zt_gautomat_killlife()
{
    zt_tautomat* a = automat();
    if (a == nullptr)
        return 0;
    // A null attacker is reported and no damage is done. The kill-life message differs: its
    // handler passes on the attacker from the slot without this test.
    if (auto* attacker = zt_vek_requiredargument<zt_tautomat>(1, kFile, __LINE__))
        zt_automat_killlife(a, attacker, f(2), i(3));
    return 0;
}

// A slot of the group table: 0 outside it.
int zt_gautomat_getgroupanim()
{
    const zt_tautomat* a = automat();
    // Read as unsigned, a negative slot becomes a huge number (-1 gives 4294967295), so the single
    // comparison below rejects both ends of the range.
    const auto slot = u(1);
    // The 0 for a bad slot can also be a real group number, and a slot set to -1 answers -1.
    return a != nullptr && slot < uint32_t(ZT_AUTOMAT_NBGROUP) ? a->groupanim[slot] : 0;
}

// A slot takes a group of the actor's model, or -1.
int zt_gautomat_setgroupanim()
{
    zt_tautomat* a = automat();
    const auto slot = u(1);
    const int32_t group = i(2);
    if (a == nullptr || slot >= uint32_t(ZT_AUTOMAT_NBGROUP))
        return 0;
    zt_tmodel* model = a->actor != nullptr ? a->actor->model : nullptr;
    // Without an actor or a model the count is 0, which leaves -1 as the only group accepted
    // below. The actor and its model must therefore be in place before groups are assigned.
    const int32_t nbgroup = model != nullptr ? zt_model_getnbgroupanim(model) : 0;
    // A model with 4 groups accepts -1 to 3; any other number leaves the slot unchanged, and the
    // script is not told.
    if (group >= -1 && group < nbgroup)
        a->groupanim[slot] = group;
    return 0;
}

// (automaton, speed, upward speed, heading): throws the actor unless it flies already.
int zt_gautomat_project()
{
    zt_tautomat* a = automat();
    // The state doubles as the guard: the first call sets it to jump, so further calls do nothing
    // until something else changes the state, and a throw in progress keeps its speed and
    // direction.
    if (a == nullptr || a->actor == nullptr || a->state == ZT_AUTOMAT_STATEJUMP)
        return 0;
    const float speed = f(1);
    const int32_t angle = i(3);
    a->state = ZT_AUTOMAT_STATEJUMP;
    // The speed is split along the heading by sine and negated cosine: at heading 0 with speed 5
    // the two parts are 0 and -5.
    a->inertia[0] = speed * zt_eng3d_getfsin(angle);
    a->inertia[1] = -speed * zt_eng3d_getfcos(angle);
    // Level, speed and clock describe one flight and are set together; a clock left from an
    // earlier jump would not belong to the new start level. The level here includes colposition,
    // while zt_gautomat_resetjump takes the actor's height alone.
    a->jumplevel = a->actor->pos[1] + a->colposition;
    a->jumpspeed = f(2);
    a->jumpclock = 0;
    return 0;
}

int zt_gautomat_resetinertiapos()
{
    // Only the two inertia parts are cleared; the state and the jump's level, speed and clock stay
    // as they are.
    if (zt_tautomat* a = automat())
        a->inertia[0] = a->inertia[1] = 0.0f;
    return 0;
}

// A fall starts anew from where the actor stands; the state is unchanged.
int zt_gautomat_resetjump()
{
    zt_tautomat* a = automat();
    if (a == nullptr || a->actor == nullptr)
        return 0;
    // The same three values that zt_gautomat_project sets, now with no upward speed. The inertia
    // is left alone, so a throw keeps its sideways part.
    a->jumplevel = a->actor->pos[1];
    a->jumpspeed = 0.0f;
    a->jumpclock = 0;
    return 0;
}

int zt_gautomat_updategroupanim()
{
    if (zt_tautomat* a = automat())
        zt_automat_updategroupanim(a);
    return 0;
}
} // namespace

// The table ties the names that scripts use to the functions above and to instances of the shared
// templates.
int zt_automat_ginstall(zt_tvek* vekclass)
{
    using a = zt_tautomat;
    // Static storage keeps the rows alive after this function returns. They run by kind of answer:
    // integers first, then the float getters, then the pointers. Rows made with setintfield or
    // setfloatfield store without any check, so zt_automat_setstate, for one, skips the living
    // test that sleep and unsleep make; where a value must be checked, a function of its own
    // stands in the row.
    static const zt_tvekbinding bindings[] = {
        {"zt_automat_ginstall", zt_gautomat_ginstall},
        {"zt_automat_setparentclass", zt_gautomat_setparentclass},
        {"zt_automat_insertfamily", zt_gautomat_insertfamily},
        {"zt_automat_freefamily", zt_gautomat_freefamily},
        {"zt_automat_getfamilyflag", zt_gautomat_getfamilyflag},
        {"zt_automat_setfamilyflag", zt_gautomat_setfamilyflag},
        {"zt_automat_free", act<automat, zt_automat_free>},
        {"zt_automat_getstate", intfield<automat, &a::state>},
        {"zt_automat_setstate", setintfield<automat, &a::state>},
        {"zt_automat_getmessageid", zt_gautomat_getmessageid},
        {"zt_automat_setmessageid", zt_gautomat_setmessageid},
        {"zt_automat_setptractor", zt_gautomat_setptractor},
        {"zt_automat_isenabled", hasflag<ZT_AUTOMAT_FLAGENABLED>},
        {"zt_automat_enable", act<automat, zt_automat_enable>},
        {"zt_automat_disable", act<automat, zt_automat_disable>},
        {"zt_automat_sleep", zt_gautomat_sleep},
        {"zt_automat_unsleep", zt_gautomat_unsleep},
        {"zt_automat_issleeping", zt_gautomat_issleeping},
        {"zt_automat_getang", zt_gautomat_getang},
        {"zt_automat_setang", zt_gautomat_setang},
        {"zt_automat_looktarget", setflag<ZT_AUTOMAT_FLAGLOOKTARGET>},
        {"zt_automat_dontlooktarget", clearflag<ZT_AUTOMAT_FLAGLOOKTARGET>},
        {"zt_automat_islookingtarget", hasflag<ZT_AUTOMAT_FLAGLOOKTARGET>},
        {"zt_automat_getdeltaanglook", zt_gautomat_getdeltaanglook},
        {"zt_automat_getcrawl", hasflag<ZT_AUTOMAT_FLAGCRAWL>},
        {"zt_automat_setcrawl", switchflag<ZT_AUTOMAT_FLAGCRAWL>},
        {"zt_automat_setuserpointer", setpointer<&a::userpointer>},
        {"zt_automat_transformvector2d", zt_gautomat_transformvector2d},
        {"zt_automat_transformvector3d", zt_gautomat_transformvector3d},
        {"zt_automat_interpolang", answer<automat, zt_automat_interpolang, i, i, i, i>},
        {"zt_automat_getflagagressive", zt_gautomat_getflagagressive},
        {"zt_automat_setflagagressive", setflag<ZT_AUTOMAT_FLAGAGRESSIVE>},
        {"zt_automat_resetflagagressive", clearflag<ZT_AUTOMAT_FLAGAGRESSIVE>},
        {"zt_automat_setfirstlife", zt_gautomat_setfirstlife},
        {"zt_automat_setlife", setfloatfield<&a::life>},
        {"zt_automat_getfamily", intfield<automat, &a::family>},
        {"zt_automat_setfamily", setintfield<automat, &a::family>},
        {"zt_automat_settarget", setpointer<&a::target>},
        {"zt_automat_setheadheight", setfloatfield<&a::headheight>},
        {"zt_automat_setheadstandardheight", setfloatfield<&a::headstandardheight>},
        {"zt_automat_setheadcrawlheight", setfloatfield<&a::headcrawlheight>},
        {"zt_automat_setvisibilityradius", setfloatfield<&a::visibilityradius>},
        {"zt_automat_setspeedwalk", setfloatfield<&a::speedwalk>},
        {"zt_automat_setspeedwalkdown", setfloatfield<&a::speedwalkdown>},
        {"zt_automat_setspeedwalkleft", setfloatfield<&a::speedwalkleft>},
        {"zt_automat_setspeedwalkright", setfloatfield<&a::speedwalkright>},
        {"zt_automat_setspeedrun", setfloatfield<&a::speedrun>},
        {"zt_automat_setspeedrundown", setfloatfield<&a::speedrundown>},
        {"zt_automat_setspeedrunleft", setfloatfield<&a::speedrunleft>},
        {"zt_automat_setspeedrunright", setfloatfield<&a::speedrunright>},
        {"zt_automat_setspeedcrawl", setfloatfield<&a::speedcrawl>},
        {"zt_automat_setspeedcrawldown", setfloatfield<&a::speedcrawldown>},
        {"zt_automat_setspeedcrawlleft", setfloatfield<&a::speedcrawlleft>},
        {"zt_automat_setspeedcrawlright", setfloatfield<&a::speedcrawlright>},
        {"zt_automat_setspeedswim", setfloatfield<&a::speedswim>},
        {"zt_automat_setspeedfly", setfloatfield<&a::speedfly>},
        {"zt_automat_setrunlimit", setfloatfield<&a::runlimit>},
        {"zt_automat_setpower", setfloatfield<&a::power>},
        {"zt_automat_setcolcylinder", setfloatfield<&a::colcylinder>},
        {"zt_automat_setcolsphere", setfloatfield<&a::colsphere>},
        {"zt_automat_setcolposition", setfloatfield<&a::colposition>},
        {"zt_automat_getperpendicularangx", hasflag<ZT_AUTOMAT_FLAGPERPENDICULARX>},
        {"zt_automat_setperpendicularangx", switchflag<ZT_AUTOMAT_FLAGPERPENDICULARX>},
        {"zt_automat_getperpendicularangz", hasflag<ZT_AUTOMAT_FLAGPERPENDICULARZ>},
        {"zt_automat_setperpendicularangz", switchflag<ZT_AUTOMAT_FLAGPERPENDICULARZ>},
        {"zt_automat_insertweapon", zt_gautomat_insertweapon},
        {"zt_automat_deleteweapon", act<automat, zt_automat_deleteweapon, i>},
        {"zt_automat_freeweapon", act<automat, zt_automat_freeweapon>},
        {"zt_automat_getnbweapon", intfield<automat, &a::nbweapon>},
        {"zt_automat_getweaponindex", zt_gautomat_getweaponindex},
        {"zt_automat_getcurrentweapon", intfield<automat, &a::currentweapon>},
        {"zt_automat_setcurrentweapon", zt_gautomat_setcurrentweapon},
        {"zt_automat_setpathfind", setpointer<&a::pathfind>},
        {"zt_automat_setspeedrot", setfloatfield<&a::speedrot>},
        {"zt_automat_setjumpsize", setfloatfield<&a::jumpsize>},
        {"zt_automat_setgravity", setfloatfield<&a::gravity>},
        {"zt_automat_resetlastjumplevel", zt_gautomat_resetlastjumplevel},
        {"zt_automat_setdistancetargetfight", setfloatfield<&a::distancetargetfight>},
        {"zt_automat_setdistancetargetdetectmin", setfloatfield<&a::distancetargetdetectmin>},
        {"zt_automat_setdistancetargetdetectmax", setfloatfield<&a::distancetargetdetectmax>},
        {"zt_automat_getvisionanglemax", intfield<automat, &a::visionanglemax>},
        {"zt_automat_setvisionanglemax", setintfield<automat, &a::visionanglemax>},
        {"zt_automat_setdistancetargetlost", setfloatfield<&a::distancetargetlost>},
        {"zt_automat_getfireanglemax", intfield<automat, &a::fireanglemax>},
        {"zt_automat_setfireanglemax", setintfield<automat, &a::fireanglemax>},
        {"zt_automat_getsoundpitch", intfield<automat, &a::soundpitch>},
        {"zt_automat_setsoundpitch", setintfield<automat, &a::soundpitch>},
        {"zt_automat_getsoundvolume", intfield<automat, &a::soundvolume>},
        {"zt_automat_setsoundvolume", setintfield<automat, &a::soundvolume>},
        {"zt_automat_setsounddistance", setfloatfield<&a::sounddistance>},
        {"zt_automat_setsoundsurprise", setsound<&a::soundsurprise>},
        {"zt_automat_setsoundfight", setsound<&a::soundfight>},
        {"zt_automat_setsoundfire", setsound<&a::soundfire>},
        {"zt_automat_setsoundtalk", setsound<&a::soundtalk>},
        {"zt_automat_setsoundruntalk", setsound<&a::soundruntalk>},
        {"zt_automat_setsoundhappy", setsound<&a::soundhappy>},
        {"zt_automat_setsoundhit", setsound<&a::soundhit>},
        {"zt_automat_setsounddead", setsound<&a::sounddead>},
        {"zt_automat_killlife", zt_gautomat_killlife},
        {"zt_automat_getnextgroupanim", intfield<automat, &a::nextgroupanim>},
        {"zt_automat_setnextgroupanim", act<automat, zt_automat_setnextgroupanim, i>},
        {"zt_automat_getcurrentgroupanim", intfield<automat, &a::currentgroupanim>},
        {"zt_automat_updategroupanim", zt_gautomat_updategroupanim},
        {"zt_automat_getgroupanim", zt_gautomat_getgroupanim},
        {"zt_automat_setgroupanim", zt_gautomat_setgroupanim},
        {"zt_automat_project", zt_gautomat_project},
        {"zt_automat_resetinertiapos", zt_gautomat_resetinertiapos},
        {"zt_automat_resetjump", zt_gautomat_resetjump},
        {"zt_automat_getfirstlife", floatfield<&a::firstlife>},
        {"zt_automat_getlife", floatfield<&a::life>},
        {"zt_automat_getheadheight", floatfield<&a::headheight>},
        {"zt_automat_getheadstandardheight", floatfield<&a::headstandardheight>},
        {"zt_automat_getheadcrawlheight", floatfield<&a::headcrawlheight>},
        {"zt_automat_getvisibilityradius", floatfield<&a::visibilityradius>},
        {"zt_automat_getspeedwalk", floatfield<&a::speedwalk>},
        {"zt_automat_getspeedwalkdown", floatfield<&a::speedwalkdown>},
        {"zt_automat_getspeedwalkleft", floatfield<&a::speedwalkleft>},
        {"zt_automat_getspeedwalkright", floatfield<&a::speedwalkright>},
        {"zt_automat_getspeedrun", floatfield<&a::speedrun>},
        {"zt_automat_getspeedrundown", floatfield<&a::speedrundown>},
        {"zt_automat_getspeedrunleft", floatfield<&a::speedrunleft>},
        {"zt_automat_getspeedrunright", floatfield<&a::speedrunright>},
        {"zt_automat_getspeedcrawl", floatfield<&a::speedcrawl>},
        {"zt_automat_getspeedcrawldown", floatfield<&a::speedcrawldown>},
        {"zt_automat_getspeedcrawlleft", floatfield<&a::speedcrawlleft>},
        {"zt_automat_getspeedcrawlright", floatfield<&a::speedcrawlright>},
        {"zt_automat_getspeedswim", floatfield<&a::speedswim>},
        {"zt_automat_getspeedfly", floatfield<&a::speedfly>},
        {"zt_automat_getrunlimit", floatfield<&a::runlimit>},
        {"zt_automat_getpower", floatfield<&a::power>},
        {"zt_automat_getcolcylinder", floatfield<&a::colcylinder>},
        {"zt_automat_getcolsphere", floatfield<&a::colsphere>},
        {"zt_automat_getcolposition", floatfield<&a::colposition>},
        {"zt_automat_getspeedrot", floatfield<&a::speedrot>},
        {"zt_automat_getjumpsize", floatfield<&a::jumpsize>},
        {"zt_automat_getgravity", floatfield<&a::gravity>},
        {"zt_automat_getlastjumplevel", floatfield<&a::lastjumplevel>},
        {"zt_automat_getdistancetargetfight", floatfield<&a::distancetargetfight>},
        {"zt_automat_getdistancetargetdetectmin", floatfield<&a::distancetargetdetectmin>},
        {"zt_automat_getdistancetargetdetectmax", floatfield<&a::distancetargetdetectmax>},
        {"zt_automat_getdistancetargetlost", floatfield<&a::distancetargetlost>},
        {"zt_automat_getsounddistance", floatfield<&a::sounddistance>},
        {"zt_automat_getparentclass", pointerfield<automat, &a::parentclass>},
        {"zt_automat_new", zt_gautomat_new},
        {"zt_automat_getptrplayer", pointer<automat, zt_automat_getptrplayer>},
        {"zt_automat_getptractor", pointerfield<automat, &a::actor>},
        {"zt_automat_getuserpointer", pointerfield<automat, &a::userpointer>},
        {"zt_automat_gettarget", pointerfield<automat, &a::target>},
        {"zt_automat_getindexedweapon", zt_gautomat_getindexedweapon},
        {"zt_automat_getnamedweapon", zt_gautomat_getnamedweapon},
        {"zt_automat_getpathfind", pointerfield<automat, &a::pathfind>},
    };
    // No count is passed and the table has no closing row, so the length has to come from the
    // array's type. Adding a binding takes just a new row, but the table must stay a true array
    // and not become a pointer.
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
