// Automata: the record, its binding to an actor with the group-animation slots, the family
// matrix, the weapon list, angles and vectors, the loss of life and the group animation.
#include "engine/level/zt_automat.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/level/zt_physic.hpp"
#include "engine/level/zt_player.hpp"
#include "engine/level/zt_weapon.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"

namespace {
// Passed with __LINE__ to every allocation and array call here, so that each block can be traced
// to the place that made or released it.
constexpr const char kFile[] = "zt_automat";

// The one instance of the module's state, reached through ptr_tglobalautomat. It starts zeroed: no
// families, and null handler tables until the first zt_automat_new fills them.
zt_tglobalautomat globalautomat{};

constexpr float kLife = 255.0f;
constexpr float kDistanceTarget = 1000.0f;
// Negative because y grows downwards: the eyes and the gun sit 180 units above the actor's
// position. The standard and crawl heights below are plain positive heights.
constexpr float kHeadHeight = -180.0f;
constexpr float kHeadStandardHeight = 180.0f;
constexpr float kHeadCrawlHeight = 40.0f;
constexpr float kVisibilityRadius = 1.0f;
constexpr float kRunLimit = 32768.0f;
constexpr float kPower = 10.0f;
constexpr float kColSphere = 40.0f;
constexpr float kColCylinder = 10.0f;
constexpr float kColPosition = -80.0f;
constexpr float kDistanceTargetFight = 200.0f;
constexpr float kDistanceTargetDetectMin = 200.0f;
constexpr float kDistanceTargetDetectMax = 2000.0f;
// In units of 8192 per turn, so 1536 is 67.5 degrees.
constexpr int32_t kVisionAngleMax = 1536;
constexpr float kDistanceTargetLost = 5000.0f;
constexpr int32_t kFireAngleMax = 1536;
constexpr int32_t kSoundVolume = 255;
constexpr int32_t kSoundPitch = 256;
constexpr float kSoundDistance = 2000.0f;

// Indexed by state number, so the rows must keep the order of the state enum. The array size
// rejects an extra entry, but a missing one would leave a null at the end and two swapped ones
// would go unnoticed.
constexpr zt_automat_statehandler kStateHandler[ZT_AUTOMAT_NBSTATE] = {
    zt_automat_managesleep,      zt_automat_managewait,           zt_automat_managewalk,
    zt_automat_manageturnwalk,   zt_automat_managejump,           zt_automat_managerun,
    zt_automat_manageturnrun,    zt_automat_managerunpathfind,    zt_automat_manageturnrunpathfind,
    zt_automat_managefight,      zt_automat_manageprotect,        zt_automat_managehit,
    zt_automat_managedeath,      zt_automat_managedead,           zt_automat_manageswim,
};

// Indexed by message type, under the same ordering rule as the state table.
constexpr zt_automat_messagehandler kMessageHandler[ZT_AUTOMAT_NBMESSAGE] = {
    zt_automat_managemessagedisable,     zt_automat_managemessagesleep,
    zt_automat_managemessagewait,        zt_automat_managemessageanim,
    zt_automat_managemessagekilllife,    zt_automat_managemessagesettarget,
    zt_automat_managemessagemovetoactor, zt_automat_managemessagemovetopos,
    zt_automat_managemessagefollowpath,  zt_automat_managemessageturntoang,
    zt_automat_managemessageturntoactor, zt_automat_managemessagefire,
};

// The group-animation slots: the model group name looked up, and the slot whose value stands in
// when the model has no group of that name (-1: none).
struct tgroupname
{
    const char* name;
    // A slot number of this same table, not a model group index.
    int32_t fallback;
};
// Row i describes slot i, so the order must match the slot enum. A fallback must also be resolved
// before the row that names it, because its value is copied, not followed later. Chains work that
// way: "walkdownleftweapon" falls back on "walkdownweapon", then "walkweapon", "walk" and finally
// "wait".
constexpr tgroupname kGroupName[ZT_AUTOMAT_NBGROUP] = {
    {"wait", -1},
    {"waitweapon", ZT_AUTOMAT_GROUPWAIT},
    {"walk", ZT_AUTOMAT_GROUPWAIT},
    {"walkdown", ZT_AUTOMAT_GROUPWALK},
    {"walkleft", ZT_AUTOMAT_GROUPWALK},
    {"walkright", ZT_AUTOMAT_GROUPWALK},
    {"walkupleft", ZT_AUTOMAT_GROUPWALK},
    {"walkdownleft", ZT_AUTOMAT_GROUPWALKDOWN},
    {"walkupright", ZT_AUTOMAT_GROUPWALK},
    {"walkdownright", ZT_AUTOMAT_GROUPWALKDOWN},
    {"walkweapon", ZT_AUTOMAT_GROUPWALK},
    {"walkdownweapon", ZT_AUTOMAT_GROUPWALKWEAPON},
    {"walkleftweapon", ZT_AUTOMAT_GROUPWALKWEAPON},
    {"walkrightweapon", ZT_AUTOMAT_GROUPWALKWEAPON},
    {"walkupleftweapon", ZT_AUTOMAT_GROUPWALKWEAPON},
    {"walkdownleftweapon", ZT_AUTOMAT_GROUPWALKDOWNWEAPON},
    {"walkuprightweapon", ZT_AUTOMAT_GROUPWALKWEAPON},
    {"walkdownrightweapon", ZT_AUTOMAT_GROUPWALKDOWNWEAPON},
    {"jumpstart", ZT_AUTOMAT_GROUPJUMP},
    {"jump", ZT_AUTOMAT_GROUPWAIT},
    {"jumpend", ZT_AUTOMAT_GROUPJUMP},
    {"run", ZT_AUTOMAT_GROUPWALK},
    {"rundown", ZT_AUTOMAT_GROUPRUN},
    {"runleft", ZT_AUTOMAT_GROUPRUN},
    {"runright", ZT_AUTOMAT_GROUPRUN},
    {"runupleft", ZT_AUTOMAT_GROUPRUN},
    {"rundownleft", ZT_AUTOMAT_GROUPRUNDOWN},
    {"runupright", ZT_AUTOMAT_GROUPRUN},
    {"rundownright", ZT_AUTOMAT_GROUPRUNDOWN},
    {"runweapon", ZT_AUTOMAT_GROUPRUN},
    {"rundownweapon", ZT_AUTOMAT_GROUPRUNWEAPON},
    {"runleftweapon", ZT_AUTOMAT_GROUPRUNWEAPON},
    {"runrightweapon", ZT_AUTOMAT_GROUPRUNWEAPON},
    {"runupleftweapon", ZT_AUTOMAT_GROUPRUNWEAPON},
    {"rundownleftweapon", ZT_AUTOMAT_GROUPRUNDOWNWEAPON},
    {"runuprightweapon", ZT_AUTOMAT_GROUPRUNWEAPON},
    {"rundownrightweapon", ZT_AUTOMAT_GROUPRUNDOWNWEAPON},
    {"turnleft", ZT_AUTOMAT_GROUPWALK},
    {"turnright", ZT_AUTOMAT_GROUPWALK},
    {"turnleftweapon", ZT_AUTOMAT_GROUPWALKWEAPON},
    {"turnrightweapon", ZT_AUTOMAT_GROUPWALKWEAPON},
    {"fight", ZT_AUTOMAT_GROUPWAIT},
    {"protect", ZT_AUTOMAT_GROUPWAIT},
    {"hit", ZT_AUTOMAT_GROUPWAIT},
    {"crawl", ZT_AUTOMAT_GROUPWAIT},
    {"crawldown", ZT_AUTOMAT_GROUPCRAWL},
    {"crawlleft", ZT_AUTOMAT_GROUPCRAWL},
    {"crawlright", ZT_AUTOMAT_GROUPCRAWL},
    {"crawlupleft", ZT_AUTOMAT_GROUPCRAWL},
    {"crawldownleft", ZT_AUTOMAT_GROUPCRAWLDOWN},
    {"crawlupright", ZT_AUTOMAT_GROUPCRAWL},
    {"crawldownright", ZT_AUTOMAT_GROUPCRAWLDOWN},
    {"crawlwait", ZT_AUTOMAT_GROUPWAIT},
    {"crawlweapon", ZT_AUTOMAT_GROUPCRAWL},
    {"crawldownweapon", ZT_AUTOMAT_GROUPCRAWLDOWN},
    {"crawlleftweapon", ZT_AUTOMAT_GROUPCRAWLLEFT},
    {"crawlrightweapon", ZT_AUTOMAT_GROUPCRAWLRIGHT},
    {"crawlupleftweapon", ZT_AUTOMAT_GROUPCRAWLUPLEFT},
    {"crawldownleftweapon", ZT_AUTOMAT_GROUPCRAWLDOWNLEFT},
    {"crawluprightweapon", ZT_AUTOMAT_GROUPCRAWLUPRIGHT},
    {"crawldownrightweapon", ZT_AUTOMAT_GROUPCRAWLDOWNRIGHT},
    {"crawlwaitweapon", ZT_AUTOMAT_GROUPCRAWLWAIT},
    {"swim", ZT_AUTOMAT_GROUPWAIT},
    {"death", ZT_AUTOMAT_GROUPWAIT},
    {"dead", ZT_AUTOMAT_GROUPWAIT},
};

// Slots are looked up in order, except that "jump" comes before "jumpstart", which falls back
// on it.
int32_t lookuporder(int32_t i)
{
    // The two neighbouring slots trade places, so the walk over all indices still visits each slot
    // exactly once.
    if (i == ZT_AUTOMAT_GROUPJUMPSTART)
        return ZT_AUTOMAT_GROUPJUMP;
    if (i == ZT_AUTOMAT_GROUPJUMP)
        return ZT_AUTOMAT_GROUPJUMPSTART;
    return i;
}

void fillgroupanim(zt_tautomat* a, zt_tmodel* model)
{
    for (int32_t i = 0; i < ZT_AUTOMAT_NBGROUP; i++) {
        const int32_t slot = lookuporder(i);
        const tgroupname& g = kGroupName[slot];
        const int32_t group = zt_model_getnamedgroupanim(model, g.name);
        // A group that was found is stored as it is, and so is -1 when there is no fallback.
        // Otherwise the value already stored in the fallback slot is copied. With "wait" found as
        // group 3 and neither "walk" nor "run" in the model, walk takes 3 from wait and run then
        // takes 3 from walk.
        a->groupanim[slot] = group != -1 || g.fallback < 0 ? group : a->groupanim[g.fallback];
    }
}

void setdefaults(zt_tautomat* a)
{
    // Only the fields with a nonzero default matter here; flags, speeds, target, family and weapon
    // index keep the zeros of the fresh record.
    a->state = ZT_AUTOMAT_STATESLEEP;
    // Both start equal, but damage lowers life alone, so firstlife keeps the starting amount.
    a->firstlife = a->life = kLife;
    a->distancetarget2d = a->distancetarget3d = kDistanceTarget;
    a->headheight = kHeadHeight;
    a->headstandardheight = kHeadStandardHeight;
    a->headcrawlheight = kHeadCrawlHeight;
    a->visibilityradius = kVisibilityRadius;
    a->runlimit = kRunLimit;
    a->power = kPower;
    a->colsphere = kColSphere;
    a->colcylinder = kColCylinder;
    a->colposition = kColPosition;
    a->distancetargetfight = kDistanceTargetFight;
    a->distancetargetdetectmin = kDistanceTargetDetectMin;
    a->distancetargetdetectmax = kDistanceTargetDetectMax;
    a->visionanglemax = kVisionAngleMax;
    a->distancetargetlost = kDistanceTargetLost;
    a->fireanglemax = kFireAngleMax;
    a->soundvolume = kSoundVolume;
    a->soundpitch = kSoundPitch;
    a->sounddistance = kSoundDistance;
}

// The weapon cells are about to move: their handle objects go.
void deleteweaponhandles(zt_tautomat* a)
{
    for (int32_t i = 0; i < a->nbweapon; i++) {
        zt_tweapon& w = a->weapon[i];
        if (w.parentclass == nullptr)
            continue;
        // A handle without a free function is just detached from the cell.
        if (w.parentclassfree != nullptr)
            w.parentclassfree(w.parentclass);
        // Clearing both fields lets this run again on the same cells without freeing a handle
        // twice.
        w.parentclass = nullptr;
        w.parentclassfree = nullptr;
    }
}

// The automata of the running level that hunt a freed automaton lose their target, so that no
// one follows a stale pointer, nor a new automaton made at the same address.
void forgetastarget(const zt_tautomat* a)
{
    // With no level running there is nothing to visit. Automata are reached through the level's
    // actors, so one that is not bound to an actor there is not seen.
    for (int32_t i = 0; main_tbase != nullptr && i < main_tbase->nbactor; i++) {
        zt_tautomat* other = main_tbase->actor[i].automat;
        if (other != nullptr && other->target == a)
            other->target = nullptr;
    }
}

bool isfamily(int32_t family)
{
    // Guards both indices of the matrix. Once the families are freed the count is 0 and every
    // index is refused.
    return family >= 0 && family < ptr_tglobalautomat->nbfamily;
}
} // namespace

zt_tglobalautomat* ptr_tglobalautomat = &globalautomat;

// ---------------------------------------------------------------------------------------------
// Record, binding and freeing.

zt_tautomat* zt_automat_new()
{
    // The tables are rewritten for each new automaton, so they are ready before any automaton can
    // be run, and a handler replaced at run time lasts only until the next call.
    for (int i = 0; i < ZT_AUTOMAT_NBSTATE; i++)
        ptr_tglobalautomat->statehandler[i] = kStateHandler[i];
    for (int i = 0; i < ZT_AUTOMAT_NBMESSAGE; i++)
        ptr_tglobalautomat->messagehandler[i] = kMessageHandler[i];
    // The cleared memory gives current weapon 0 with an empty list, which counts as unarmed; the
    // first weapon inserted then becomes the current one without being selected.
    auto* a = static_cast<zt_tautomat*>(zt_mem_clearallocdebug(sizeof(zt_tautomat), kFile, __LINE__));
    setdefaults(a);
    return a;
}

void zt_automat_free(zt_tautomat* a)
{
    if (a == nullptr)
        return;
    // Weapons go first, while the record that owns their array is still intact.
    zt_automat_freeweapon(a);
    if (a->player != nullptr)
        zt_player_free(a->player);
    // An actor that has since been bound to another automaton keeps that one.
    if (a->actor != nullptr && a->actor->automat == a)
        a->actor->automat = nullptr;
    // Must come before the record is released, and after the actor is unbound, so that the search
    // does not visit this automaton through its own actor.
    forgetastarget(a);
    if (a->parentclass != nullptr && a->parentclassfree != nullptr)
        a->parentclassfree(a->parentclass);
    zt_mem_deallocdebug(a, kFile, __LINE__);
    // Family numbers held by the surviving automata are not reset: their relation flags read as 0,
    // so they stop retaliating until families are inserted again.
    zt_automat_freefamily();
}

void zt_automat_setptractor(zt_tautomat* a, zt_tactor* actor)
{
    if (a == nullptr || actor == nullptr)
        return;
    a->actor = actor;
    actor->automat = a;
    // Goal and current angles start equal, so the automaton has no turn to make until something
    // sets a new goal.
    for (int c = 0; c < 3; c++)
        a->ang[c] = a->goalang[c] = actor->ang[c];
    // Has to precede the choice of the idle group below, which is taken from these slots.
    fillgroupanim(a, actor->model);
    a->state = ZT_AUTOMAT_STATESLEEP;
    a->nextgroupanim = zt_automat_getidlegroupanim(a);
}

zt_tplayer* zt_automat_getptrplayer(zt_tautomat* a) { return a != nullptr ? a->player : nullptr; }

void zt_automat_enable(zt_tautomat* a)
{
    if (a != nullptr)
        a->flag |= ZT_AUTOMAT_FLAGENABLED;
}

void zt_automat_disable(zt_tautomat* a)
{
    if (a != nullptr)
        a->flag &= ~ZT_AUTOMAT_FLAGENABLED;
}

int zt_automat_isalive(const zt_tautomat* a) { return a != nullptr && a->life > 0.0f ? 1 : 0; }

// A current weapon index left beyond the list by a deletion counts as no weapon.
zt_tweapon* zt_automat_getcurrentweapon(zt_tautomat* a)
{
    // With an empty list the default index 0 fails the upper bound, so a new automaton answers
    // null here.
    if (a == nullptr || a->currentweapon < 0 || a->currentweapon >= a->nbweapon)
        return nullptr;
    return &a->weapon[a->currentweapon];
}

int zt_automat_isarmed(const zt_tautomat* a)
{
    // The cast only fits the non-const signature; the lookup changes nothing, and it also covers a
    // null automaton.
    const zt_tweapon* w = zt_automat_getcurrentweapon(const_cast<zt_tautomat*>(a));
    return w != nullptr && w->nbproj != 0 ? 1 : 0;
}

float zt_automat_getcolsphere(zt_tautomat* a) { return a != nullptr ? a->colsphere : 0.0f; }
float zt_automat_getcolposition(zt_tautomat* a) { return a != nullptr ? a->colposition : 0.0f; }
float zt_automat_getsounddistance(zt_tautomat* a) { return a != nullptr ? a->sounddistance : 0.0f; }

// ---------------------------------------------------------------------------------------------
// Families. Every row has one word per family; a new family adds a row and a column of zeros.

int32_t zt_automat_insertfamily()
{
    zt_tglobalautomat* g = ptr_tglobalautomat;
    const int32_t n = g->nbfamily;
    for (int32_t i = 0; i < n; i++) {
        // The array calls update the count they are given, and the rows store no length of their
        // own. A fresh local copy for each row keeps the shared family count unchanged while the
        // rows widen.
        int count = n;
        zt_array_insertcell(&count, &g->familyflag[i], n, kFile, __LINE__);
    }
    // The new row is created one cell wider than the old family count. Going from 2 families to 3,
    // the two existing rows each gain a cell at index 2, then a row of 3 cells is added at index
    // 2. For the very first family the loop is skipped and the matrix becomes a single cell.
    int count = 0;
    uint32_t* row = nullptr;
    zt_array_create(&count, &row, n + 1, kFile, __LINE__);
    count = n;
    *zt_array_insertcell(&count, &g->familyflag, n, kFile, __LINE__) = row;
    // Raised only once rows and row table have both grown, since the steps above need the old
    // size.
    g->nbfamily = n + 1;
    return n;
}

void zt_automat_freefamily()
{
    zt_tglobalautomat* g = ptr_tglobalautomat;
    for (int32_t i = 0; i < g->nbfamily; i++) {
        // A local copy, so that the array call cannot alter the loop bound. The rows must be
        // released before the table that holds their pointers.
        int count = g->nbfamily;
        zt_array_free(&count, &g->familyflag[i], kFile, __LINE__);
    }
    int count = g->nbfamily;
    zt_array_free(&count, &g->familyflag, kFile, __LINE__);
    g->nbfamily = 0;
}

uint32_t zt_automat_getfamilyflag(int32_t family, int32_t other)
{
    // The matrix is directional: the row is the family that feels, the column the one it is felt
    // towards. Setting (0, 1) says nothing about (1, 0).
    return isfamily(family) && isfamily(other) ? ptr_tglobalautomat->familyflag[family][other] : 0;
}

void zt_automat_setfamilyflag(int32_t family, int32_t other, uint32_t flags)
{
    // Replaces the whole word, so flags that should stay must be passed again.
    if (isfamily(family) && isfamily(other))
        ptr_tglobalautomat->familyflag[family][other] = flags;
}

// ---------------------------------------------------------------------------------------------
// Angles and vectors.

int zt_automat_interpolang(zt_tautomat* a, int32_t ax, int32_t ay, int32_t az, int32_t step)
{
    return a != nullptr ? zt_actor_interpolangarray(a->ang, ax, ay, az, step) : 0;
}

void zt_automat_getfloortilt(const zt_tautomat* a, int32_t* x, int32_t* z)
{
    int32_t tx = 0;
    int32_t tz = 0;
    const zt_tactor* actor = a->actor;
    // One conversion yields both angles, and it is skipped when neither bit is set. The automaton
    // must not be null, and an actor must be bound once either bit is set.
    if ((a->flag & (ZT_AUTOMAT_FLAGPERPENDICULARX | ZT_AUTOMAT_FLAGPERPENDICULARZ)) != 0)
        zt_eng3d_normaltoangle(&tx, a->ang[1], &tz, actor->colnorm[0], actor->colnorm[1], actor->colnorm[2]);
    *x = (a->flag & ZT_AUTOMAT_FLAGPERPENDICULARX) != 0 ? tx : 0;
    *z = (a->flag & ZT_AUTOMAT_FLAGPERPENDICULARZ) != 0 ? tz : 0;
}

zt_tphysicmotion zt_automat_getmotion(zt_tautomat* a)
{
    // The inertia goes out by address, so changes made through the motion stay in the record for
    // the next frame, while the rest are copies. The result must not outlive the automaton, which
    // must not be null.
    return {.inertiax = &a->inertia[0],
            .inertiaz = &a->inertia[1],
            .pushx = a->push[0],
            .pushz = a->push[1],
            .velocityx = a->velocity[0],
            .velocityz = a->velocity[1],
            .colposition = a->colposition,
            .colcylinder = a->colcylinder,
            .colsphere = a->colsphere};
}

void zt_automat_transformvector2d(zt_tautomat* a, float* x, float* z)
{
    if (a == nullptr) {
        *x = *z = 0.0f;
        return;
    }
    // At heading 0 a forward (0, 10) becomes (0, -10); at a quarter turn, 2048, it becomes (10,
    // 0).
    const float s = zt_eng3d_getfsin(a->ang[1]);
    const float c = zt_eng3d_getfcos(a->ang[1]);
    // Both inputs are saved because x is overwritten before z is worked out from it.
    const float x0 = *x;
    const float z0 = *z;
    *x = z0 * s - x0 * c;
    *z = -(z0 * c + x0 * s);
}

void zt_automat_transformvector3d(zt_tautomat* a, float* x, float* y, float* z)
{
    if (a == nullptr) {
        *x = *y = *z = 0.0f;
        return;
    }
    // With pitch and roll at 0 the x and z results equal those of the 2D version, and y simply
    // changes sign. With all three angles at 0 the whole vector is negated.
    const float sx = zt_eng3d_getfsin(a->ang[0]), cx = zt_eng3d_getfcos(a->ang[0]);
    const float sy = zt_eng3d_getfsin(a->ang[1]), cy = zt_eng3d_getfcos(a->ang[1]);
    const float sz = zt_eng3d_getfsin(a->ang[2]), cz = zt_eng3d_getfcos(a->ang[2]);
    const float x0 = *x, y0 = *y, z0 = *z;
    *x = -(x0 * cy * cz + y0 * (sx * sy * cz + cx * sz) + z0 * (sx * sz - cx * sy * cz));
    *y = -(-x0 * cy * sz + y0 * (cx * cz - sx * sy * sz) + z0 * (sx * cz + cx * sy * sz));
    *z = -(x0 * sy - y0 * sx * cy + z0 * cx * cy);
}

// ---------------------------------------------------------------------------------------------
// Weapons.

zt_tweapon* zt_automat_insertweapon(zt_tautomat* a, const char* name)
{
    if (a == nullptr)
        return nullptr;
    // Done before the insertion, while the cells are still at their old addresses. If the
    // insertion then fails, the handles are gone all the same.
    deleteweaponhandles(a);
    // Inserting at index nbweapon appends. The cell returned stays valid only until the list next
    // changes.
    zt_tweapon* w = zt_array_insertcell(&a->nbweapon, &a->weapon, a->nbweapon, kFile, __LINE__);
    if (w == nullptr)
        return nullptr;
    zt_str_copy(w->name, name);
    w->automat = a;
    return w;
}

void zt_automat_deleteweapon(zt_tautomat* a, int32_t index)
{
    // Checked before the handles are dropped, so a bad index leaves them all alive.
    if (a == nullptr || index < 0 || index >= a->nbweapon)
        return;
    deleteweaponhandles(a);
    zt_array_deletecell(&a->nbweapon, &a->weapon, index, kFile, __LINE__);
}

void zt_automat_freeweapon(zt_tautomat* a)
{
    if (a == nullptr)
        return;
    deleteweaponhandles(a);
    zt_array_free(&a->nbweapon, &a->weapon, kFile, __LINE__);
    // With the count at 0 any current weapon index counts as none, and the list can be filled
    // again.
    a->nbweapon = 0;
}

// ---------------------------------------------------------------------------------------------
// Life, sounds and animation.

void zt_automat_killlife(zt_tautomat* a, zt_tautomat* attacker, float damage, int react)
{
    // The dead take no more damage, so the death sound and the change to the death state happen
    // once.
    if (a == nullptr || a->life <= 0.0f)
        return;
    a->life -= damage;
    if (a->life <= 0.0f) {
        // Any fatal blow ends at the same value: from 255, damage of 255 or of 1000 both leave -1.
        // Death returns at once, without a hit reaction or retaliation.
        a->life = -1.0f;
        zt_automat_playsound(a, a->sounddead);
        a->state = ZT_AUTOMAT_STATEDEATH;
        return;
    }
    // With react at 0 the life is still lost, but neither state nor sound shows it. Retaliation
    // below does not depend on react.
    if (damage != 0.0f && react != 0) {
        a->state = ZT_AUTOMAT_STATEHIT;
        if (a->player != nullptr)
            zt_player_setstate(a->player, ZT_PLAYER_STATEHIT);
        zt_automat_playsound(a, a->soundhit);
    }
    // What counts is the victim's relation towards the attacker's family, not the reverse.
    if (attacker == nullptr || (zt_automat_getfamilyflag(a->family, attacker->family) & ZT_AUTOMAT_FAMILYRETALIATE) == 0)
        return;
    // A victim without a target always takes the attacker; one already hunting switches on about
    // half of the calls.
    if (a->target == nullptr || (zt_sys_getrandom() & 1) == 0)
        a->target = attacker;
    // A call with no damage acts as a provocation: there was no hit state to play out, so the
    // victim sets off running at once.
    if (damage == 0.0f)
        a->state = ZT_AUTOMAT_STATERUN;
}

void zt_automat_playsound(zt_tautomat* a, const char* name)
{
    if (a != nullptr)
        zt_actor_playsound(main_tbase, a->actor, name, a->soundvolume, a->soundpitch, a->sounddistance, 0);
}

void zt_automat_setnextgroupanim(zt_tautomat* a, int32_t group)
{
    // Only records the wish, so the last call before zt_automat_updategroupanim wins.
    if (a != nullptr)
        a->nextgroupanim = group;
}

void zt_automat_updategroupanim(zt_tautomat* a)
{
    if (a == nullptr || a->actor == nullptr)
        return;
    zt_tactor* actor = a->actor;
    // A changed group takes effect at once, without waiting for the running animation to end. An
    // unchanged one goes on only when the end event is raised and two random bits are both 0.
    if (a->currentgroupanim != a->nextgroupanim)
        a->currentgroupanim = a->nextgroupanim;
    else if ((actor->animevent & ZT_ACTOR_ANIMEVENTEND) == 0 || (zt_sys_getrandom() & 3) != 0)
        return;
    // Reached for a new group and for a redraw alike; the random pick varies the animation among
    // the members of the group.
    zt_actor_setnextanim(actor, zt_model_getrandomgroupanim(actor->model, a->currentgroupanim));
}
