// Automaton records: defaults, the binding to an actor with the group-animation slots and their
// fallbacks, the idle group, the family matrix, the weapon list and what counts as armed, the
// loss of life with hit, death and retaliation, turning, vector transforms and the group
// animation handed to the actor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/level/zt_weapon.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "tests/level/zt_automattest.hpp"

namespace {

// Adds nothing to its base. It only gives the tests below their own suite name, and each test gets
// a fresh fixture object.
class Automat : public ZtAutomatTest
{
};

// Other tests lean on these defaults: the first life of 255 makes 255 points of damage exactly
// fatal in the loss-of-life cases, and the sleeping state is why those cases set another state
// first.
TEST_F(Automat, NewAutomataAreDisabledAsleepAndUnarmed)
{
    zt_tautomat* a = zt_automat_new();
    EXPECT_EQ(a->flag, 0u);
    EXPECT_EQ(a->state, ZT_AUTOMAT_STATESLEEP);
    EXPECT_EQ(a->life, 255.0f);
    EXPECT_EQ(a->firstlife, 255.0f);
    EXPECT_EQ(a->currentweapon, 0);
    EXPECT_EQ(a->nbweapon, 0);
    // The current index 0 does not mean a weapon is held: with an empty list it points at nothing,
    // so the automaton is unarmed.
    EXPECT_EQ(zt_automat_isarmed(a), 0);
    EXPECT_EQ(a->distancetarget2d, 1000.0f);
    EXPECT_EQ(a->distancetarget3d, 1000.0f);
    EXPECT_EQ(a->headheight, -180.0f);
    EXPECT_EQ(a->headstandardheight, 180.0f);
    EXPECT_EQ(a->headcrawlheight, 40.0f);
    EXPECT_EQ(a->visibilityradius, 1.0f);
    EXPECT_EQ(a->speedwalk, 0.0f);
    EXPECT_EQ(a->speedrun, 0.0f);
    EXPECT_EQ(a->runlimit, 32768.0f);
    EXPECT_EQ(a->power, 10.0f);
    EXPECT_EQ(zt_automat_getcolsphere(a), 40.0f);
    EXPECT_EQ(a->colcylinder, 10.0f);
    EXPECT_EQ(zt_automat_getcolposition(a), -80.0f);
    EXPECT_EQ(a->distancetargetfight, 200.0f);
    EXPECT_EQ(a->distancetargetdetectmin, 200.0f);
    EXPECT_EQ(a->distancetargetdetectmax, 2000.0f);
    EXPECT_EQ(a->visionanglemax, 1536);
    EXPECT_EQ(a->distancetargetlost, 5000.0f);
    EXPECT_EQ(a->fireanglemax, 1536);
    EXPECT_EQ(a->soundvolume, 255);
    EXPECT_EQ(a->soundpitch, 256);
    EXPECT_EQ(zt_automat_getsounddistance(a), 2000.0f);
    EXPECT_EQ(a->target, nullptr);
    EXPECT_EQ(ptr_tglobalautomat->statehandler[ZT_AUTOMAT_STATEFIGHT], zt_automat_managefight);
    EXPECT_EQ(ptr_tglobalautomat->messagehandler[ZT_AUTOMAT_MESSAGEFIRE], zt_automat_managemessagefire);
    zt_automat_free(a);

    // Null automata: getters answer 0, setters do nothing.
    EXPECT_EQ(zt_automat_getcolsphere(nullptr), 0.0f);
    EXPECT_EQ(zt_automat_getptrplayer(nullptr), nullptr);
    // Inserting into a null automaton gives back null, so a caller may write through the result
    // only when it knows the automaton exists.
    EXPECT_EQ(zt_automat_insertweapon(nullptr, "gun"), nullptr);
    zt_automat_killlife(nullptr, nullptr, 10.0f, 1);
    zt_automat_free(nullptr);
}

// Every slot holds its own group when the model has it, else its fallback's value as found.
TEST_F(Automat, GroupSlotsFallBackAlongTheirChains)
{
    // A set of slots that must all end up with the same group. The group is its position in the
    // case's list of names, or -1 when neither the slot's own group nor a fallback is in the
    // model.
    struct expect
    {
        std::vector<int32_t> slots;
        int32_t group;
    };
    // Both ends are included: range(18, 20) gives 18, 19 and 20.
    auto range = [](int32_t from, int32_t to) {
        std::vector<int32_t> v;
        for (int32_t s = from; s <= to; s++)
            v.push_back(s);
        return v;
    };
    // In the first case wait is group 0, walk 1 and run 2, and the ranges together cover slots 0
    // to 64 once each; the mixed capitals show that names match whatever their case. With turnleft
    // but no turnright, slot 37 holds group 2 while slot 38 falls back to walk, group 1. With jump
    // alone, slots 0, 1, 2 and 41 have nothing to fall back on and hold -1.
    const struct
    {
        const char* what;
        std::initializer_list<const char*> groups;
        std::vector<expect> expects;
    } cases[] = {
        {"wait, walk and run only",
         {"wait", "WALK", "Run"},
         {{range(0, 1), 0}, {range(18, 20), 0}, {range(41, 64), 0}, {range(2, 17), 1}, {range(37, 40), 1},
          {range(21, 36), 2}}},
        {"turnleft without turnright", {"wait", "walk", "turnleft"}, {{{37}, 2}, {{38}, 1}}},
        {"jumpstart and jumpend fall back on jump", {"jump"}, {{{18, 19, 20}, 0}, {{0, 1, 2, 41}, -1}}},
        {"no groups at all", {}, {{range(0, 64), -1}}},
        {"crawl chains", {"crawl", "crawlleft", "crawlwait"},
         {{{44, 45, 47, 53}, 0}, {{46, 55}, 1}, {{52, 61}, 2}, {{49, 58}, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zt_tactor* actor = addactor(addmodel(c.groups), 0, 0, 0, 300);
        zt_tautomat* a = zt_automat_new();
        // Set to another state beforehand, so that the sleeping state checked below can only come
        // from the binding.
        a->state = ZT_AUTOMAT_STATEFIGHT;
        zt_automat_setptractor(a, actor);
        EXPECT_EQ(a->actor, actor);
        EXPECT_EQ(actor->automat, a);
        // The heading 300 given to the actor becomes both the current and the goal angle, so a
        // newly bound automaton has no turn left to make.
        EXPECT_EQ(a->ang[1], 300);
        EXPECT_EQ(a->goalang[1], 300);
        EXPECT_EQ(a->state, ZT_AUTOMAT_STATESLEEP);
        EXPECT_EQ(a->nextgroupanim, a->groupanim[ZT_AUTOMAT_GROUPWAIT]);
        for (const expect& e : c.expects)
            for (int32_t slot : e.slots)
                EXPECT_EQ(a->groupanim[slot], e.group) << "slot " << slot;
        zt_automat_free(a);
        // The link goes both ways, so freeing the automaton must clear the actor's side too, or
        // the actor would keep a dangling pointer.
        EXPECT_EQ(actor->automat, nullptr);
    }
}

// The idle and walk groups follow the crawl flag and whether the automaton is armed; a current
// weapon index left beyond the list after a deletion counts as no weapon.
TEST_F(Automat, IdleAndWalkGroupsFollowPostureAndWeapon)
{
    zt_tactor* actor = addactor(addmodel({"wait", "waitweapon", "crawlwait", "crawlwaitweapon", "walk", "walkweapon",
                                          "crawl", "crawlweapon"}),
                                0, 0, 0);
    zt_tautomat* a = automate(actor);
    // Compares groups by name, so the expectations do not depend on the order in which the model
    // lists them.
    auto name = [&](int32_t group) { return std::string(zt_model_getgroupanimname(actor->model, group)); };
    // Being armed takes an index inside the list and at least one projectile. The list holds one
    // weapon at most, so with 3 projectiles the indices -1 and 1 both miss it and give the unarmed
    // groups, as does index 0 with 0 projectiles.
    const struct
    {
        bool crawl;
        int32_t nbproj; // of the current weapon; -1: no weapon
        int32_t current;
        const char* idle;
        const char* walk;
    } cases[] = {
        {false, -1, 0, "wait", "walk"},
        {false, 3, 0, "waitweapon", "walkweapon"},
        {false, 0, 0, "wait", "walk"},
        {false, 3, -1, "wait", "walk"},
        {false, 3, 1, "wait", "walk"},
        {true, -1, 0, "crawlwait", "crawl"},
        {true, 3, 0, "crawlwaitweapon", "crawlweapon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.crawl << " " << c.nbproj << " " << c.current);
        // Empties the list left by the previous case. The current index is then set by hand,
        // because changing the list does not reset it.
        zt_automat_freeweapon(a);
        if (c.nbproj >= 0)
            zt_automat_insertweapon(a, "gun")->nbproj = c.nbproj;
        a->currentweapon = c.current;
        a->flag = c.crawl ? ZT_AUTOMAT_FLAGCRAWL : 0;
        EXPECT_EQ(name(zt_automat_getidlegroupanim(a)), c.idle);
        EXPECT_EQ(name(zt_automat_getwalkgroupanim(a)), c.walk);
    }
}

// The flag at (i, j) is what family i feels towards family j, and it says nothing about j towards
// i. Inserting returns the new family's index, and the words already set must survive the growth
// of both rows and columns.
TEST_F(Automat, FamiliesFormASquareMatrixThatAnyFreeEmpties)
{
    EXPECT_EQ(zt_automat_insertfamily(), 0);
    EXPECT_EQ(zt_automat_insertfamily(), 1);
    zt_automat_setfamilyflag(1, 0, ZT_AUTOMAT_FAMILYHUNT);
    EXPECT_EQ(zt_automat_insertfamily(), 2);
    EXPECT_EQ(ptr_tglobalautomat->nbfamily, 3);
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++)
            EXPECT_EQ(zt_automat_getfamilyflag(i, j), i == 1 && j == 0 ? ZT_AUTOMAT_FAMILYHUNT : 0u) << i << j;
    // Out of range: ignored, read as 0.
    for (auto [i, j] : {std::pair{3, 0}, {0, 3}, {-1, 0}, {0, -1}}) {
        zt_automat_setfamilyflag(i, j, 7);
        EXPECT_EQ(zt_automat_getfamilyflag(i, j), 0u);
    }
    // Many families: the rows grow past their first capacity and keep their words.
    for (int k = 3; k < 40; k++)
        EXPECT_EQ(zt_automat_insertfamily(), k);
    zt_automat_setfamilyflag(39, 38, 5);
    EXPECT_EQ(zt_automat_getfamilyflag(1, 0), ZT_AUTOMAT_FAMILYHUNT);
    EXPECT_EQ(zt_automat_getfamilyflag(39, 38), 5u);
    // The mirrored cell stays 0: setting (39, 38) does not touch (38, 39).
    EXPECT_EQ(zt_automat_getfamilyflag(38, 39), 0u);

    // The families are shared by all automata, yet freeing a single one, even one that never used
    // them, drops the whole matrix. Numbering then starts again at 0, so families have to be set
    // up after the last free.
    zt_automat_free(zt_automat_new());
    EXPECT_EQ(ptr_tglobalautomat->nbfamily, 0);
    EXPECT_EQ(zt_automat_getfamilyflag(0, 0), 0u);
    EXPECT_EQ(zt_automat_insertfamily(), 0);
}

TEST_F(Automat, WeaponListDropsHandlesWheneverItChanges)
{
    zt_tautomat* a = zt_automat_new();
    zt_tweapon* gun = zt_automat_insertweapon(a, "gun");
    EXPECT_STREQ(gun->name, "gun");
    EXPECT_EQ(gun->automat, a);
    EXPECT_EQ(a->currentweapon, 0);
    EXPECT_EQ(zt_automat_isarmed(a), 0) << "no projectiles yet";
    gun->nbproj = 2;
    EXPECT_EQ(zt_automat_isarmed(a), 1);
    EXPECT_EQ(zt_automat_getcurrentweapon(a), gun);

    // The rows run in order on one list, each starting from what the previous one left: gun, bow;
    // then gun, bow, knife; unchanged by index 3, since the last is 2; then bow, knife; then
    // nothing. The handles freed are 2, 0, 3 and 2.
    const struct
    {
        const char* what;
        void (*change)(zt_tautomat*);
        int32_t nbweapon;
        const char* first; // name of the first cell afterwards
    } changes[] = {
        {"insert", [](zt_tautomat* w) { zt_automat_insertweapon(w, "knife"); }, 3, "gun"},
        {"delete out of range", [](zt_tautomat* w) { zt_automat_deleteweapon(w, 3); }, 3, "gun"},
        {"delete", [](zt_tautomat* w) { zt_automat_deleteweapon(w, 0); }, 2, "bow"},
        {"free", [](zt_tautomat* w) { zt_automat_freeweapon(w); }, 0, nullptr},
    };
    zt_automat_insertweapon(a, "bow");
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // Taken from the row's label, so renaming that row would change what is expected of it.
        const bool changes = std::string(c.what) != "delete out of range";
        handlesfreed() = 0;
        for (int32_t k = 0; k < a->nbweapon; k++)
            givehandle(a->weapon[k]);
        // Read before the change, because the handles of all the old cells are freed, including
        // that of a cell being deleted.
        const int32_t before = a->nbweapon;
        c.change(a);
        EXPECT_EQ(a->nbweapon, c.nbweapon);
        if (c.first != nullptr) {
            EXPECT_STREQ(a->weapon[0].name, c.first);
        }
        EXPECT_EQ(handlesfreed(), changes ? before : 0);
        for (int32_t k = 0; k < a->nbweapon; k++)
            EXPECT_EQ(a->weapon[k].parentclass == nullptr, changes);
    }
    EXPECT_EQ(a->weapon, nullptr);
    EXPECT_EQ(a->currentweapon, 0) << "no change of the list moves the current index";
    zt_automat_free(a);
}

// After deleting the first of two weapons the current index 1 lies beyond the list: no weapon.
TEST_F(Automat, AStaleCurrentWeaponIsNone)
{
    zt_tautomat* a = zt_automat_new();
    zt_automat_insertweapon(a, "gun")->nbproj = 1;
    zt_automat_insertweapon(a, "bow")->nbproj = 1;
    a->currentweapon = 1;
    EXPECT_EQ(zt_automat_isarmed(a), 1);
    zt_automat_deleteweapon(a, 0);
    // The index is not pulled back into range, so code that reads the current weapon must check it
    // against the count. The bow still has its projectile, but it now sits at index 0.
    EXPECT_EQ(a->currentweapon, 1);
    EXPECT_EQ(zt_automat_isarmed(a), 0);
    EXPECT_EQ(zt_automat_getcurrentweapon(a), nullptr);
    zt_automat_free(a);
}

// A fatal loss sets life to -1 whatever the excess: 255 - 300 does not leave -45, and 255 - 255
// does not leave 0. The dying do not retaliate. Retaliation needs its own flag, as hunting alone
// is not enough, but it needs no damage: a hit of 0 still sets the target and starts a run. The
// hit state needs both damage and a requested reaction.
TEST_F(Automat, LosingLifeHurtsKillsAndRetaliates)
{
    const struct
    {
        const char* what;
        float damage;
        int react;
        uint32_t relation; // of a's family towards b's
        float life;
        int32_t state;
        bool targetsb;
    } cases[] = {
        {"killed", 300.0f, 1, ZT_AUTOMAT_FAMILYRETALIATE, -1.0f, ZT_AUTOMAT_STATEDEATH, false},
        {"exactly killed", 255.0f, 0, 0, -1.0f, ZT_AUTOMAT_STATEDEATH, false},
        {"hurt and retaliates", 10.0f, 1, ZT_AUTOMAT_FAMILYRETALIATE, 245.0f, ZT_AUTOMAT_STATEHIT, true},
        {"hurt, no relation", 10.0f, 1, 0, 245.0f, ZT_AUTOMAT_STATEHIT, false},
        {"hurt by a family it also hunts", 10.0f, 1, ZT_AUTOMAT_FAMILYRETALIATE | ZT_AUTOMAT_FAMILYHUNT, 245.0f,
         ZT_AUTOMAT_STATEHIT, true},
        {"hurt, hunted family only", 10.0f, 1, ZT_AUTOMAT_FAMILYHUNT, 245.0f, ZT_AUTOMAT_STATEHIT, false},
        {"hurt without reaction", 10.0f, 0, 0, 245.0f, ZT_AUTOMAT_STATEWAIT, false},
        {"provoked without damage", 0.0f, 0, ZT_AUTOMAT_FAMILYRETALIATE, 255.0f, ZT_AUTOMAT_STATERUN, true},
        {"no damage, reaction asked", 0.0f, 1, 0, 255.0f, ZT_AUTOMAT_STATEWAIT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zt_tautomat* a = zt_automat_new();
        zt_tautomat* b = zt_automat_new();
        // Freeing the automata at the end of each pass empties the matrix, so these two calls give
        // 0 and 1 every time. The first automaton keeps its default family 0.
        zt_automat_insertfamily();
        b->family = zt_automat_insertfamily();
        zt_automat_setfamilyflag(0, 1, c.relation);
        // Set in every case so that the rows without a relation prove that only the victim's view
        // of the attacker counts, not the reverse.
        zt_automat_setfamilyflag(1, 0, ZT_AUTOMAT_FAMILYRETALIATE);
        a->state = ZT_AUTOMAT_STATEWAIT;
        zt_automat_killlife(a, b, c.damage, c.react);
        EXPECT_EQ(a->life, c.life);
        EXPECT_EQ(a->state, c.state);
        EXPECT_EQ(a->target, c.targetsb ? b : nullptr);
        // A dead automaton takes no more damage.
        if (a->life <= 0.0f) {
            // Moved on from dying to dead, so that a second death would show as a change of state.
            a->state = ZT_AUTOMAT_STATEDEAD;
            zt_automat_killlife(a, b, 1.0f, 1);
            EXPECT_EQ(a->life, -1.0f);
            EXPECT_EQ(a->state, ZT_AUTOMAT_STATEDEAD);
        }
        zt_automat_free(a);
        zt_automat_free(b);
    }
}

// An automaton freed while others hunt it is no one's target any more, so that a new automaton
// made at the same address does not become theirs.
TEST_F(Automat, FreeingAnAutomatonClearsTheTargetsOnIt)
{
    const int32_t model = addmodel({"wait"});
    for (float x : {0.0f, 100.0f, 200.0f})
        addactor(model, x, 0.0f, 0.0f);
    // The cells' addresses are taken only once all three actors have been added.
    zt_tautomat* hunter = automate(&base->actor[0]);
    zt_tautomat* hunted = automate(&base->actor[1]);
    zt_tautomat* bystander = automate(&base->actor[2]);
    // Has no actor, which shows that targets on an automaton are cleared even when it was never
    // bound.
    zt_tautomat* unbound = zt_automat_new();
    hunter->target = hunted;
    bystander->target = unbound;
    zt_automat_free(hunted);
    EXPECT_EQ(hunter->target, nullptr);
    EXPECT_EQ(bystander->target, unbound) << "other targets stay";
    zt_automat_free(unbound);
    EXPECT_EQ(bystander->target, nullptr);
}

// An automaton that already hunts someone switches to the attacker at about one hit in two.
TEST_F(Automat, RetaliationSometimesSwitchesTarget)
{
    zt_automat_insertfamily();
    zt_automat_setfamilyflag(0, 0, ZT_AUTOMAT_FAMILYRETALIATE);
    zt_tautomat* a = zt_automat_new();
    zt_tautomat* first = zt_automat_new();
    zt_tautomat* attacker = zt_automat_new();
    // Large enough that 200 hits cannot kill. Floats near 1e9 are 64 apart, so taking away 1 even
    // leaves the value as it was.
    a->life = 1e9f;
    int switched = 0;
    for (int k = 0; k < 200; k++) {
        // Put back before each hit, so that every pass is a fresh choice between keeping the old
        // target and switching.
        a->target = first;
        zt_automat_killlife(a, attacker, 1.0f, 1);
        switched += a->target == attacker ? 1 : 0;
    }
    // At one in two, about 100 switches are expected with a standard deviation near 7, so the
    // bounds lie more than five deviations away and chance alone will hardly ever fail the test.
    EXPECT_GT(switched, 60);
    EXPECT_LT(switched, 140);
    for (zt_tautomat* f : {a, first, attacker})
        zt_automat_free(f);
}

// A full turn is 8192. From 8000 to 100 the short way is 292 upwards, so a step of 50 gives 8050;
// from 8180 to 10 only 22 remain, so the angle snaps to the goal. From 100 to 8000 the way is 292
// downwards, and the result is 8242, that is 50 plus a turn: results are not reduced to one turn.
// The answer is 1 only when all three axes have arrived.
TEST_F(Automat, TurningMovesEachAxisTheShortWayAndSnapsWithinAStep)
{
    const struct
    {
        int32_t from[3];
        int32_t goal[3];
        int32_t step;
        int32_t to[3];
        int turned;
    } cases[] = {
        {{0, 8000, 0}, {0, 100, 0}, 50, {0, 8050, 0}, 0},
        {{0, 8180, 0}, {0, 10, 0}, 50, {0, 10, 0}, 1},
        {{0, 100, 0}, {0, 8000, 0}, 50, {0, 8242, 0}, 0},
        {{0, 10, 8190}, {0, 8200, 8}, 20, {0, 8200, 8}, 1},
        {{100, 0, 0}, {0, 0, 0}, 30, {70, 0, 0}, 0},
        {{5, 5, 5}, {5, 5, 5}, 0, {5, 5, 5}, 1},
        {{5, 5, 6}, {5, 5, 5}, 0, {5, 5, 6}, 0},
    };
    zt_tautomat* a = zt_automat_new();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from[1] << " -> " << c.goal[1]);
        std::copy(c.from, c.from + 3, a->ang);
        EXPECT_EQ(zt_automat_interpolang(a, c.goal[0], c.goal[1], c.goal[2], c.step), c.turned);
        EXPECT_EQ(std::vector<int32_t>(a->ang, a->ang + 3), std::vector<int32_t>(c.to, c.to + 3));
    }
    zt_automat_free(a);
}

// The expected values amount to x' = z sin - x cos and z' = -x sin - z cos. At angle 0 that
// reverses both; at 2048, a quarter turn, sin is 1 and cos is 0, so x = 1 and z = 3 become 3 and
// -1.
TEST_F(Automat, VectorsTurnByTheAngles)
{
    zt_tautomat* a = zt_automat_new();
    const float s = zt_eng3d_getfsin(1000), c = zt_eng3d_getfcos(1000);
    a->ang[1] = 1000;
    float x = 0.0f, z = 3.0f;
    zt_automat_transformvector2d(a, &x, &z);
    EXPECT_FLOAT_EQ(x, 3.0f * s);
    EXPECT_FLOAT_EQ(z, -3.0f * c);
    x = 2.0f;
    z = 0.0f;
    zt_automat_transformvector2d(a, &x, &z);
    EXPECT_FLOAT_EQ(x, -2.0f * c);
    EXPECT_FLOAT_EQ(z, -2.0f * s);

    // No angles: the vector is reversed; a quarter turn of heading also swaps x and z.
    float v[3] = {1.0f, 2.0f, 3.0f};
    a->ang[1] = 0;
    zt_automat_transformvector3d(a, &v[0], &v[1], &v[2]);
    EXPECT_EQ(std::vector<float>(v, v + 3), (std::vector<float>{-1.0f, -2.0f, -3.0f}));
    a->ang[1] = 2048;
    float w[3] = {1.0f, 2.0f, 3.0f};
    zt_automat_transformvector3d(a, &w[0], &w[1], &w[2]);
    EXPECT_NEAR(w[0], 3.0f, 1e-5f);
    EXPECT_NEAR(w[1], -2.0f, 1e-5f);
    EXPECT_NEAR(w[2], -1.0f, 1e-5f);
    zt_automat_free(a);

    // The vector still holds the previous result, so the zeros show that a null automaton clears
    // it rather than leaving it alone.
    zt_automat_transformvector3d(nullptr, &w[0], &w[1], &w[2]);
    EXPECT_EQ(std::vector<float>(w, w + 3), (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

// A new group reaches the actor at once as one of its members; the same group picks another
// member only at an end of animation, about one time in four.
TEST_F(Automat, GroupAnimationReachesTheActor)
{
    zt_tactor* actor = addactor(addmodel({"wait", "walk"}), 0, 0, 0);
    zt_tautomat* a = automate(actor);
    // Setting the next group only records the wish; the actor changes at the update that follows.
    zt_automat_setnextgroupanim(a, 1);
    zt_automat_updategroupanim(a);
    EXPECT_EQ(a->currentgroupanim, 1);
    EXPECT_TRUE(actor->currentanim == 2 || actor->currentanim == 3) << actor->currentanim;

    int picks = 0;
    actor->animevent = 0;
    for (int k = 0; k < 100; k++) {
        // A marker no pick would give, so that choosing the same member again is counted too.
        actor->currentanim = -5;
        zt_automat_updategroupanim(a);
        picks += actor->currentanim != -5 ? 1 : 0;
    }
    EXPECT_EQ(picks, 0) << "no end of animation, no new pick";
    actor->animevent = ZT_ACTOR_ANIMEVENTEND;
    for (int k = 0; k < 400; k++) {
        actor->currentanim = -5;
        zt_automat_updategroupanim(a);
        picks += actor->currentanim != -5 ? 1 : 0;
    }
    // One in four of 400 updates is about 100 picks, with a standard deviation near 9. The count
    // carries on from the loop above, which must have left it at 0.
    EXPECT_GT(picks, 60);
    EXPECT_LT(picks, 140);

    // A slot without a group hands the actor animation 0.
    zt_automat_setnextgroupanim(a, -1);
    // A slot holds -1 when its chain of fallbacks finds no group, so this value can reach the
    // update in normal use and must not be taken as an index.
    zt_automat_updategroupanim(a);
    EXPECT_EQ(actor->currentanim, 0);
}

} // namespace
