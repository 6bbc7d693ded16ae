// The automaton module's script bindings: what zt_automat_ginstall publishes, null automata
// reported, every field setter and getter wired to its own field, the rows that do more than a
// field (families, channel, sleep, flags, weapons, groups, the throw, life), and a compiled script
// that creates and configures an automaton.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/zt_str.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/level/zt_weapon.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// The published names after "zt_automat_", in order: those answering an int, a float, a pointer.
const char kInts[] =
    "ginstall setparentclass insertfamily freefamily getfamilyflag setfamilyflag free getstate setstate "
    "getmessageid setmessageid setptractor isenabled enable disable sleep unsleep issleeping getang setang "
    "looktarget dontlooktarget islookingtarget getdeltaanglook getcrawl setcrawl setuserpointer transformvector2d "
    "transformvector3d interpolang getflagagressive setflagagressive resetflagagressive setfirstlife setlife "
    "getfamily setfamily settarget setheadheight setheadstandardheight setheadcrawlheight setvisibilityradius "
    "setspeedwalk setspeedwalkdown setspeedwalkleft setspeedwalkright setspeedrun setspeedrundown setspeedrunleft "
    "setspeedrunright setspeedcrawl setspeedcrawldown setspeedcrawlleft setspeedcrawlright setspeedswim setspeedfly "
    "setrunlimit setpower setcolcylinder setcolsphere setcolposition getperpendicularangx setperpendicularangx "
    "getperpendicularangz setperpendicularangz insertweapon deleteweapon freeweapon getnbweapon getweaponindex "
    "getcurrentweapon setcurrentweapon setpathfind setspeedrot setjumpsize setgravity resetlastjumplevel "
    "setdistancetargetfight setdistancetargetdetectmin setdistancetargetdetectmax getvisionanglemax "
    "setvisionanglemax setdistancetargetlost getfireanglemax setfireanglemax getsoundpitch setsoundpitch "
    "getsoundvolume setsoundvolume setsounddistance setsoundsurprise setsoundfight setsoundfire setsoundtalk "
    "setsoundruntalk setsoundhappy setsoundhit setsounddead killlife getnextgroupanim setnextgroupanim "
    "getcurrentgroupanim updategroupanim getgroupanim setgroupanim project resetinertiapos resetjump";
// The float list also drives the field test, which looks up a setter in kInts for each getter
// here. getlastjumplevel has none, so 33 of these 34 names are checked as plain set and get pairs.
const char kFloats[] =
    "getfirstlife getlife getheadheight getheadstandardheight getheadcrawlheight getvisibilityradius getspeedwalk "
    "getspeedwalkdown getspeedwalkleft getspeedwalkright getspeedrun getspeedrundown getspeedrunleft "
    "getspeedrunright getspeedcrawl getspeedcrawldown getspeedcrawlleft getspeedcrawlright getspeedswim getspeedfly "
    "getrunlimit getpower getcolcylinder getcolsphere getcolposition getspeedrot getjumpsize getgravity "
    "getlastjumplevel getdistancetargetfight getdistancetargetdetectmin getdistancetargetdetectmax "
    "getdistancetargetlost getsounddistance";
// Unlike "new", getptrplayer is not in kModule, so the null test calls it with a null automaton
// and expects a report from it as well.
const char kPointers[] =
    "getparentclass new getptrplayer getptractor getuserpointer gettarget getindexedweapon getnamedweapon getpathfind";
// The family matrix, the channel and creation take no automaton.
const char kModule[] = "insertfamily freefamily getfamilyflag setfamilyflag getmessageid setmessageid new";
// Bindings that write zeros into their out-arguments for a null automaton.
const char kZeros[] = "getang transformvector2d transformvector3d";

// The result is a temporary, so a c_str() taken from it is good only until the end of the full
// expression, which is enough for a direct run call but not for a stored name.
std::string full(const std::string& verb) { return "zt_automat_" + verb; }

// Joins the three lists, ints first, then floats, then pointers, and tags each verb with the type
// it answers. The install test compares against this order, so moving a name within or between the
// lists changes what it expects.
std::vector<std::pair<std::string, int>> published()
{
    std::vector<std::pair<std::string, int>> verbs;
    for (const auto& [list, kind] : {std::pair{kInts, ZT_VEK_TYPEINT}, std::pair{kFloats, ZT_VEK_TYPEFLOAT},
                                     std::pair{kPointers, ZT_VEK_TYPEPOINTER}})
        for (const std::string& verb : zt_bindwords(list))
            verbs.emplace_back(verb, kind);
    return verbs;
}

// The bindings over one automaton bound to an actor of a model.
class AutomatBind : public ZtBindTest
{
protected:
    // The base is set up before the module is installed into it. The actor has its model before
    // the automaton is bound to it, so each test starts with the whole chain from automaton to
    // actor to model.
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_automat_ginstall(nullptr);
        actor.model = &model;
        automat = zt_automat_new();
        zt_automat_setptractor(automat, &actor);
    }
    // The automaton goes first, while the actor and model members still exist. A test that has
    // freed it already must leave null in the member. The message id belongs to the module and not
    // to the automaton, so it is put back to 0 by hand or it would reach the next test.
    void TearDown() override
    {
        zt_automat_free(automat);
        ptr_tglobalautomat->messageid = 0;
        ZtBindTest::TearDown();
    }
    // Pointers go to args as const void*, which is why record and none return that type and other
    // addresses are cast to it. record reads the member at each call, so it follows a change of
    // automat.
    const void* record() const { return automat; }
    static const void* none() { return nullptr; }
    // Slot 0 holds the automaton, so the first out-argument of a binding is slot 1. outfloat and
    // outint read the same slots, only as different types.
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    static int outint(int slot) { return zt_plugin_callbackgetintparameter(slot); }
    // Fills count slots from first on with -7, a value no test here expects as a result, so that a
    // slot left alone differs from one set to zero. It must come after args, which would otherwise
    // overwrite the marks.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetfloatparameter(slot, -7.0f);
    }

    zt_tmodel model = {};
    zt_tactor actor = {};
    zt_tautomat* automat = nullptr;
};

TEST_F(AutomatBind, InstallPublishesEveryFunctionInOrder)
{
    const std::vector<std::pair<std::string, int>> verbs = published();
    std::vector<std::string> texts;
    for (const auto& [verb, kind] : verbs)
        texts.push_back(full(verb));
    std::vector<zt_bindname> names;
    // The names point into texts, so they are taken only once it is full: a push_back that
    // reallocates moves the strings, and a pointer into a short one would dangle.
    for (size_t k = 0; k < texts.size(); k++)
        names.push_back({texts[k].c_str(), verbs[k].second});
    // SetUp has already run the install once, so the callbacks are freed before checkinstall is
    // given the same function to run against the expected names.
    zt_plugin_callbackfree();
    checkinstall(zt_automat_ginstall, names);
}

// Every function of an automaton reports a null one with the module's source, answers 0 (0.0,
// null) and writes no out-value but the zeros of the getters that promise them.
TEST_F(AutomatBind, NullAutomataAreReported)
{
    for (const auto& [verb, kind] : published()) {
        if (zt_bindlisted(kModule, verb))
            continue;
        const std::string name = full(verb);
        args(none(), 1.0f, 2.0f, 3.0f);
        // Covers slots 1 to 8, including the three that args has just filled, so a binding that
        // writes to any of them shows up below.
        mark(1, 8);
        if (kind == ZT_VEK_TYPEPOINTER)
            EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
        else if (kind == ZT_VEK_TYPEFLOAT)
            EXPECT_EQ(runfloat(name.c_str()), 0.0f) << name;
        else
            EXPECT_EQ(runint(name.c_str()), 0) << name;
        EXPECT_TRUE(reported("zt_automat")) << name;
        // The number of leading out-slots that must be zero: 2 for transformvector2d, 3 for getang
        // and transformvector3d, 0 for every other verb. For transformvector2d, slots 1 and 2 must
        // be zero and slots 3 to 8 must still hold -7.
        const int written = zt_bindlisted(kZeros, verb) ? (verb == "transformvector2d" ? 2 : 3) : 0;
        for (int slot = 1; slot < 9; slot++) {
            if (slot > written)
                EXPECT_EQ(outfloat(slot), -7.0f) << name << " wrote " << slot;
            else
                EXPECT_EQ(outint(slot), 0) << name << " left " << slot;
        }
    }
}

// Every field getter reads the field its setter writes: all of them are set to distinct values
// first, so that two crossed fields show.
TEST_F(AutomatBind, FieldsKeepTheirOwnValues)
{
    std::vector<std::string> floats, ints;
    // Cutting the first three letters turns "getgravity" into "gravity", and the field is kept if
    // "setgravity" is in kInts. Setters answer an int, so that is the list to search.
    for (const std::string& verb : zt_bindwords(kFloats))
        if (zt_bindlisted(kInts, "set" + verb.substr(3)))
            floats.push_back(verb.substr(3));
    for (const char* field :
         {"state", "family", "visionanglemax", "fireanglemax", "soundpitch", "soundvolume", "nextgroupanim"})
        ints.emplace_back(field);
    // Stops the test if an edit to the name lists drops or adds a pair, which the loops below
    // would otherwise pass over in silence.
    ASSERT_EQ(floats.size(), 33u) << "all float fields but the last fall";

    // Values run from 10.5 to 42.5, all exact in a float, so they can be compared for equality.
    // The order matters for one pair: setfirstlife also writes the life, so firstlife has to come
    // before life in kFloats or life would read back the wrong value.
    for (size_t k = 0; k < floats.size(); k++) {
        args(record(), 10.5f + float(k));
        runint(full("set" + floats[k]).c_str());
    }
    // Values run from 300 to 306, which do not fit in a byte, so a field narrowed to one could not
    // give them back.
    for (size_t k = 0; k < ints.size(); k++) {
        args(record(), 300 + int(k));
        runint(full("set" + ints[k]).c_str());
    }
    // Reading starts only after every field has been written. One args call serves all the
    // getters, as they take nothing but the automaton.
    args(record());
    for (size_t k = 0; k < floats.size(); k++)
        EXPECT_EQ(runfloat(full("get" + floats[k]).c_str()), 10.5f + float(k)) << floats[k];
    for (size_t k = 0; k < ints.size(); k++)
        EXPECT_EQ(runint(full("get" + ints[k]).c_str()), 300 + int(k)) << ints[k];
    // A getter and a setter wired to the same wrong field would still agree with each other, so
    // two fields are also read straight from the structure.
    EXPECT_EQ(automat->speedwalk, runfloat("zt_automat_getspeedwalk"));
    EXPECT_EQ(automat->sounddistance, runfloat("zt_automat_getsounddistance"));

    // The first life is the life too; the last fall is cleared.
    args(record(), 90.0f);
    runint("zt_automat_setfirstlife");
    EXPECT_EQ(automat->life, 90.0f);
    args(record(), 40.0f);
    runint("zt_automat_setlife");
    EXPECT_EQ(runfloat("zt_automat_getfirstlife"), 90.0f);
    EXPECT_EQ(runfloat("zt_automat_getlife"), 40.0f);
    // No setter exists for this field, so the test plants a value directly to give the reset
    // something to clear.
    automat->lastjumplevel = 12.0f;
    runint("zt_automat_resetlastjumplevel");
    EXPECT_EQ(runfloat("zt_automat_getlastjumplevel"), 0.0f);

    // Only the addresses matter. Three different ones show whether the target, the path graph and
    // the user pointer are kept apart.
    int target = 0, graph = 0, user = 0;
    for (const auto& [field, value] :
         {std::pair{"target", &target}, std::pair{"pathfind", &graph}, std::pair{"userpointer", &user}}) {
        args(record(), static_cast<const void*>(value));
        runint(full(std::string("set") + field).c_str());
    }
    args(record());
    EXPECT_EQ(runvoid("zt_automat_gettarget"), &target);
    EXPECT_EQ(runvoid("zt_automat_getpathfind"), &graph);
    EXPECT_EQ(runvoid("zt_automat_getuserpointer"), &user);
    EXPECT_EQ(runvoid("zt_automat_getptractor"), &actor);

    args(record(), "Roar");
    runint("zt_automat_setsoundsurprise");
    args(record(), "Clang");
    runint("zt_automat_setsoundtalk");
    EXPECT_STREQ(automat->soundsurprise, "Roar");
    EXPECT_STREQ(automat->soundtalk, "Clang");
    // A sound that was never set reads as an empty string and not as null, which EXPECT_STREQ
    // would tell apart.
    EXPECT_STREQ(automat->soundfight, "");
}

// The family matrix and the channel belong to the module: three families are 0, 1, 2 with no
// relations; indices outside them read 0 and write nothing; freeing any automaton ends them.
TEST_F(AutomatBind, FamiliesAndChannel)
{
    for (int expected = 0; expected < 3; expected++)
        EXPECT_EQ(runint("zt_automat_insertfamily"), expected);
    // Sets the relation from family 0 to family 2 only. The next call names family 3, one past the
    // last, and must change nothing.
    args(0, 2, ZT_AUTOMAT_FAMILYHUNT);
    runint("zt_automat_setfamilyflag");
    args(3, 0, 1);
    runint("zt_automat_setfamilyflag");
    const struct
    {
        // A relation has a direction: after the flag is set from 0 to 2, the pair 2 to 0 still
        // reads 0. The last two rows step outside the matrix, above it and below it.
        int family, other, flags;
    } cases[] = {{0, 2, ZT_AUTOMAT_FAMILYHUNT}, {2, 0, 0}, {1, 1, 0}, {3, 0, 0}, {0, -1, 0}};
    for (const auto& c : cases) {
        args(c.family, c.other);
        EXPECT_EQ(runint("zt_automat_getfamilyflag"), c.flags) << c.family << " to " << c.other;
    }
    EXPECT_FALSE(reported("zt_automat")) << "no automaton, nothing to report";

    args(9);
    runint("zt_automat_setmessageid");
    EXPECT_EQ(runint("zt_automat_getmessageid"), 9);
    EXPECT_EQ(ptr_tglobalautomat->messageid, 9);

    args(record());
    runint("zt_automat_free");
    // The binding has freed the automaton, so the member is cleared to keep TearDown from freeing
    // it a second time.
    automat = nullptr;
    args(0, 2);
    EXPECT_EQ(runint("zt_automat_getfamilyflag"), 0);
    // Numbering starts again at 0 because the free emptied the matrix; had the three families
    // survived, this would answer 3.
    EXPECT_EQ(runint("zt_automat_insertfamily"), 0);
    runint("zt_automat_freefamily");
    EXPECT_EQ(ptr_tglobalautomat->nbfamily, 0);
}

// Flag bits: each query answers its value, and the setters touch nothing else.
TEST_F(AutomatBind, FlagsOfScripts)
{
    const struct
    {
        // Where set and clear name the same binding, it takes a value: 5 must turn the bit on and
        // 0 must turn it off. The paired bindings are given the same second argument, and the
        // result must not depend on it.
        const char* set;
        const char* clear;
        const char* query;
        uint32_t bit;
        // What the query returns while the bit is set. It is not always 1: getflagagressive
        // answers 2.
        int answer;
    } cases[] = {
        {"zt_automat_enable", "zt_automat_disable", "zt_automat_isenabled", ZT_AUTOMAT_FLAGENABLED, 1},
        {"zt_automat_setflagagressive", "zt_automat_resetflagagressive", "zt_automat_getflagagressive",
         ZT_AUTOMAT_FLAGAGRESSIVE, 2},
        {"zt_automat_looktarget", "zt_automat_dontlooktarget", "zt_automat_islookingtarget", ZT_AUTOMAT_FLAGLOOKTARGET,
         1},
        {"zt_automat_setcrawl", "zt_automat_setcrawl", "zt_automat_getcrawl", ZT_AUTOMAT_FLAGCRAWL, 1},
        {"zt_automat_setperpendicularangx", "zt_automat_setperpendicularangx", "zt_automat_getperpendicularangx",
         ZT_AUTOMAT_FLAGPERPENDICULARX, 1},
        {"zt_automat_setperpendicularangz", "zt_automat_setperpendicularangz", "zt_automat_getperpendicularangz",
         ZT_AUTOMAT_FLAGPERPENDICULARZ, 1},
    };
    // Bits outside every row, set beforehand so that a setter which assigns the whole word instead
    // of changing its own bit is caught.
    const uint32_t others = ZT_AUTOMAT_FLAGENTRYNODE | 128;
    for (const auto& c : cases) {
        automat->flag = others;
        args(record(), 5);
        runint(c.set);
        EXPECT_EQ(automat->flag, others | c.bit) << c.set;
        EXPECT_EQ(runint(c.query), c.answer) << c.query;
        args(record(), 0);
        runint(c.clear);
        EXPECT_EQ(automat->flag, others) << c.clear;
        EXPECT_EQ(runint(c.query), 0) << c.query;
    }
}

// Sleep and wake change a living automaton only; falling asleep forgets the target.
TEST_F(AutomatBind, SleepAndWake)
{
    zt_tautomat other = {};
    const struct
    {
        // Each row gives the call, the state and life before it, the state after it, and whether
        // the target survives. Only a sleep that really changes the state drops the target: a dead
        // automaton and one already asleep both keep theirs.
        const char* call;
        int32_t state;
        float life;
        int32_t after;
        bool keepstarget;
    } cases[] = {
        {"zt_automat_sleep", ZT_AUTOMAT_STATERUN, 255.0f, ZT_AUTOMAT_STATESLEEP, false},
        {"zt_automat_sleep", ZT_AUTOMAT_STATERUN, 0.0f, ZT_AUTOMAT_STATERUN, true},
        {"zt_automat_sleep", ZT_AUTOMAT_STATESLEEP, 255.0f, ZT_AUTOMAT_STATESLEEP, true},
        {"zt_automat_unsleep", ZT_AUTOMAT_STATESLEEP, 255.0f, ZT_AUTOMAT_STATEWAIT, true},
        {"zt_automat_unsleep", ZT_AUTOMAT_STATESLEEP, -1.0f, ZT_AUTOMAT_STATESLEEP, true},
        {"zt_automat_unsleep", ZT_AUTOMAT_STATEFIGHT, 255.0f, ZT_AUTOMAT_STATEFIGHT, true},
    };
    for (const auto& c : cases) {
        automat->state = c.state;
        automat->life = c.life;
        automat->target = &other;
        args(record());
        // Asked before the call, since the call may change the state. Life counts as well as
        // state: the row asleep with life -1 must answer 0.
        EXPECT_EQ(runint("zt_automat_issleeping"), c.life > 0.0f && c.state == 0 ? 1 : 0);
        runint(c.call);
        EXPECT_EQ(automat->state, c.after) << c.call << " from " << c.state << " life " << c.life;
        EXPECT_EQ(automat->target == &other, c.keepstarget) << c.call;
    }
}

// Angles: set together on the automaton, its goal and its actor; the look delta brings both
// headings within half a turn of each other; vectors turn by the heading.
TEST_F(AutomatBind, AnglesAndVectors)
{
    args(record(), 10, 2048, 30);
    runint("zt_automat_setang");
    EXPECT_EQ(std::vector<int32_t>(automat->goalang, automat->goalang + 3), std::vector<int32_t>({10, 2048, 30}));
    EXPECT_EQ(std::vector<int32_t>(actor.ang, actor.ang + 3), std::vector<int32_t>({10, 2048, 30}));
    args(record(), 0, 0, 0);
    // The zeros from args are replaced by marks, so the three angles read back can only have been
    // written by getang.
    mark(1, 3);
    runint("zt_automat_getang");
    EXPECT_EQ(std::vector<int>({outint(1), outint(2), outint(3)}), std::vector<int>({10, 2048, 30}));

    // The vector goes in through slots 1 and 2 and the result comes back in the same slots. The
    // heading is still the 2048 set above, a quarter of the 8192 units in a turn.
    args(record(), 0.0f, 1.0f);
    runint("zt_automat_transformvector2d");
    EXPECT_NEAR(outfloat(1), 1.0f, 1e-5f) << "forward at a quarter turn is +x";
    EXPECT_NEAR(outfloat(2), 0.0f, 1e-5f);

    // The headings are 7900 apart, more than the half turn of 4096, so 100 is raised by a full
    // turn of 8192 to 8292. The delta is then 8292 - 8000 = 292, the automaton's heading less the
    // actor's.
    automat->ang[1] = 100;
    actor.ang[1] = 8000;
    args(record());
    EXPECT_EQ(runint("zt_automat_getdeltaanglook"), 292);
    EXPECT_EQ(automat->ang[1], 8292) << "left as brought together";

    automat->ang[1] = 8000;
    // The goal heading is 100 and the step 50. The short way from 8000 runs up through the full
    // turn, where 100 counts as 8292, so one step gives 8050; the long way would have given 7950.
    // The answer is 0 with the goal still ahead.
    args(record(), 0, 100, 0, 50);
    EXPECT_EQ(runint("zt_automat_interpolang"), 0);
    EXPECT_EQ(automat->ang[1], 8050);
}

// Weapons: inserted by name, found by name without regard to case and by cell; only a weapon of
// the list can become current; an index past the list finds nothing without an error.
TEST_F(AutomatBind, WeaponsOfScripts)
{
    for (const char* name : {"Bow", "Sling"}) {
        args(record(), name);
        // Both inserts answer 0, so the result is not the index of the new weapon.
        EXPECT_EQ(runint("zt_automat_insertweapon"), 0);
    }
    args(record());
    EXPECT_EQ(runint("zt_automat_getnbweapon"), 2);
    args(record(), "SLING");
    auto* sling = static_cast<zt_tweapon*>(runvoid("zt_automat_getnamedweapon"));
    ASSERT_EQ(sling, &automat->weapon[1]);
    args(record(), "Spear");
    EXPECT_EQ(runvoid("zt_automat_getnamedweapon"), nullptr);
    // Two weapons fill cells 0 and 1, so 2 is the first index past the list.
    args(record(), 2);
    EXPECT_EQ(runvoid("zt_automat_getindexedweapon"), nullptr);
    EXPECT_FALSE(reported("zt_automat"));
    args(record(), 1);
    EXPECT_EQ(runvoid("zt_automat_getindexedweapon"), sling);
    args(record(), static_cast<const void*>(sling));
    EXPECT_EQ(runint("zt_automat_getweaponindex"), 1);
    // The answer 0 is also the index of the first weapon, so only the report tells a null weapon
    // from a valid one.
    args(record(), none());
    EXPECT_EQ(runint("zt_automat_getweaponindex"), 0);
    EXPECT_TRUE(reported("zt_automat")) << "a null weapon";

    // The rows build on each other: 1 is accepted, -1 and 2 are refused and leave 1 in place, then
    // 0 is accepted. Reordering them would change the expected values.
    for (const auto& [index, current] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{2, 1}, std::pair{0, 0}}) {
        args(record(), index);
        runint("zt_automat_setcurrentweapon");
        EXPECT_EQ(runint("zt_automat_getcurrentweapon"), current) << index;
    }
    // Deleting cell 0 moves the later weapon down, so Sling is now in cell 0 and the sling pointer
    // taken earlier, to cell 1, no longer stands for it.
    args(record(), 0);
    runint("zt_automat_deleteweapon");
    args(record());
    EXPECT_EQ(runint("zt_automat_getnbweapon"), 1);
    EXPECT_STREQ(automat->weapon[0].name, "Sling");
    runint("zt_automat_freeweapon");
    EXPECT_EQ(runint("zt_automat_getnbweapon"), 0);
}

// Group slots: read inside the table only (the slot taken unsigned); written with a group of the
// actor's model (here two) or -1.
TEST_F(AutomatBind, GroupSlots)
{
    const struct
    {
        // The table has 65 slots, 0 to 64, and with two groups in the model the valid groups are
        // 0, 1 and -1. The rows test both sides of each limit.
        int slot, group;
        bool taken;
    } cases[] = {{3, 1, true},  {3, -1, true},  {3, 2, false}, {3, -2, false},
                 {64, 0, true}, {65, 0, false}, {-1, 0, false}};
    model.nbgroupanim = 2; // the count alone: the groups are not read
    for (const auto& c : cases) {
        // 77 is planted in both valid slots under test so that a refused write shows. Slot 3 with
        // group 2 must still read 77, while slot 65 is outside the table and reads 0 whatever was
        // asked.
        automat->groupanim[3] = automat->groupanim[64] = 77;
        args(record(), c.slot, c.group);
        runint("zt_automat_setgroupanim");
        args(record(), c.slot);
        EXPECT_EQ(runint("zt_automat_getgroupanim"), c.slot >= 0 && c.slot < 65 ? (c.taken ? c.group : 77) : 0)
            << c.slot << " " << c.group;
    }
    // The model now has no groups, yet 1 is stored as the next group: unlike setgroupanim, this
    // setter does not check its value against the model's count.
    model.nbgroupanim = 0;
    args(record(), 1);
    runint("zt_automat_setnextgroupanim");
    EXPECT_EQ(automat->nextgroupanim, 1);
}

// The throw: a flying automaton is not thrown again; the jump reset keeps the state.
TEST_F(AutomatBind, ThrowAndJump)
{
    actor.pos[1] = 500.0f;
    automat->state = ZT_AUTOMAT_STATEWAIT;
    // Speed 2 along heading 2048, a quarter turn, puts everything on x: inertia becomes 2 and 0.
    // The 1.5 is the jump speed.
    args(record(), 2.0f, 1.5f, 2048);
    runint("zt_automat_project");
    EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEJUMP);
    EXPECT_NEAR(automat->inertia[0], 2.0f, 1e-5f);
    EXPECT_NEAR(automat->inertia[1], 0.0f, 1e-5f);
    // The level is the actor's 500 with the offset of a new automaton applied, which takes off 80.
    EXPECT_EQ(automat->jumplevel, 420.0f) << "the actor's y and the collision offset";
    EXPECT_EQ(automat->jumpspeed, 1.5f);
    EXPECT_EQ(automat->jumpclock, 0);
    // Planted so that a second throw would be noticed: if accepted, it would set the clock back to
    // 0 and turn the inertia to heading 0, leaving no x part.
    automat->jumpclock = 40;
    args(record(), 9.0f, 9.0f, 0);
    runint("zt_automat_project");
    EXPECT_NEAR(automat->inertia[0], 2.0f, 1e-5f);
    EXPECT_EQ(automat->jumpclock, 40);

    args(record());
    runint("zt_automat_resetjump");
    // The reset takes the actor's y alone, without the collision offset that the throw applies,
    // hence 500 and not 420.
    EXPECT_EQ(automat->jumplevel, 500.0f);
    EXPECT_EQ(automat->jumpspeed, 0.0f);
    EXPECT_EQ(automat->jumpclock, 0);
    EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEJUMP);
    runint("zt_automat_resetinertiapos");
    EXPECT_EQ(automat->inertia[0], 0.0f);
}

// Life lost through a script needs an attacker; the binding of an actor needs the actor.
TEST_F(AutomatBind, ArgumentsThatScriptsMustGive)
{
    zt_tautomat* attacker = zt_automat_new();
    args(record(), none(), 10.0f, 1);
    runint("zt_automat_killlife");
    EXPECT_TRUE(reported("zt_automat"));
    // 255 is the life of a new automaton, so the refused call took nothing. The accepted one below
    // takes 10 and leaves 245.
    EXPECT_EQ(automat->life, 255.0f);
    args(record(), static_cast<const void*>(attacker), 10.0f, 0);
    runint("zt_automat_killlife");
    EXPECT_EQ(automat->life, 245.0f);
    EXPECT_FALSE(reported("zt_automat"));

    args(record(), none());
    runint("zt_automat_setptractor");
    EXPECT_TRUE(reported("zt_automat"));
    // The refused call keeps the earlier binding instead of clearing it.
    EXPECT_EQ(automat->actor, &actor);

    int handle = 0;
    args(record(), static_cast<const void*>(&handle), static_cast<const void*>(&handle));
    runint("zt_automat_setparentclass");
    EXPECT_EQ(automat->parentclass, &handle);
    args(record());
    EXPECT_EQ(runvoid("zt_automat_getparentclass"), &handle);
    // Both links hold the address of a local int that ends with this test, while TearDown frees
    // the automaton afterwards, so they are cleared before the address goes stale.
    automat->parentclass = nullptr;
    automat->parentclassfree = nullptr;
    // The fixture frees only its own automaton, so the attacker has to be freed here.
    zt_automat_free(attacker);
}

// A script compiled by the engine's toolchain knows the automaton functions from the standard
// header: it creates an automaton for an actor, sets its speed, families and heading and turns a
// vector by it.
class AutomatScript : public ZtVekCompileTest
{
protected:
    // Holds the script file, which the test writes here and then loads by its bare name.
    zt_testfolder disc;
};

// The script never sets actor; the test must fill it in before running main. Two inserts leave
// family at 1, and the flag 2 is stored from family 1 to family 0. The result packs both into one
// number, 2 * 10 + 1 = 21. transformvector2d writes back into x and z, which the test can read
// afterwards as class variables.
const char kScript[] = R"(class guard
dim automat,zt_tautomat
dim actor,zt_tactor
dim x,float
dim z,float
dim speed,float
dim family,int
dim result,int
label main
  automat = zt_automat_new()
  zt_automat_setptractor(automat, actor)
  zt_automat_setspeedwalk(automat, 2.5)
  speed = zt_automat_getspeedwalk(automat)
  family = zt_automat_insertfamily()
  family = zt_automat_insertfamily()
  zt_automat_setfamilyflag(family, 0, 2)
  zt_automat_setang(automat, 0, 2048, 0)
  x = 0.0
  z = 1.0
  zt_automat_transformvector2d(automat, x, z)
  result = zt_automat_getfamilyflag(1, 0)
  result = result * 10
  result = result + family
  return(result)
)";

TEST_F(AutomatScript, ScriptsCreateAndConfigureAutomata)
{
    zt_tactor actor = {};
    disc.write("guard.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("guard.vek");
    // Each line the toolchain printed becomes a failure of its own. This comes before the null
    // check, which ends the test, so that the messages of a failed compilation are still shown.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    // A script pointer is kept as a 64-bit integer in the variable, so the actor's address is
    // converted on the way in and the automaton's on the way out.
    variable(vekclass, "actor").l = reinterpret_cast<int64_t>(&actor);
    EXPECT_EQ(run(vekclass, "main"), 2 * 10 + 1);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
    auto* automat = reinterpret_cast<zt_tautomat*>(variable(vekclass, "automat").l);
    ASSERT_NE(automat, nullptr);
    // Binding links both sides: the automaton was given the actor, and the actor now points back
    // to it.
    EXPECT_EQ(actor.automat, automat);
    EXPECT_EQ(automat->speedwalk, 2.5f);
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "speed")), 2.5f);
    // The script turned only the automaton, but setang passes the heading on to the bound actor.
    EXPECT_EQ(actor.ang[1], 2048);
    EXPECT_NEAR(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "x")), 1.0f, 1e-5f);
    // The script does not free what it creates, so the test does. The free must also clear the
    // actor's link back and end the two families, or either would be left over from this test.
    zt_automat_free(automat);
    EXPECT_EQ(actor.automat, nullptr);
    EXPECT_EQ(ptr_tglobalautomat->nbfamily, 0);
}

} // namespace
