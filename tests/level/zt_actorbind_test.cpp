// The actor module's script bindings: what zt_actor_ginstall publishes, null actors (and bases)
// reported, arguments read in the script's order, out-results written back, the flag bits that
// only scripts reach, and a compiled script that places, turns and animates an actor.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/script/zt_vekclone.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// The published names after "zt_actor_", in order: the pointer getters, the float ones, the long
// one, the rest answering an int.
const char kPointers[] = "getparentclass getname getmodelname getclass getclassname getmodel getskin getfield "
                         "createautomat getphysic getptrautomat createplayer getuserpointer getcustommatrix "
                         "getclonedvar pushmessage getnextmessage readmessagevoid";
// The literals join into one string, so each piece but the last ends in a space; without it the
// last verb of one piece and the first of the next would fuse into a single unknown name.
const char kInts[] = "ginstall setparentclass setname getmodelindex setmodelindex setmodelname setclass setclassname "
                     "setfield setuserpointer insertcustommatrix deletecustommatrix getcurrentsector getdisplaystate "
                     "setdisplayon setdisplayoff link unlink getnbanim getcurrentanim getanimcount setanimcount "
                     "resetanimcount randomanimcount setnextanim pauseanim resumeanim isanimpaused getlastcount "
                     "getblendanimcount getblendanimnumber getanimevent resetanimevent enableblendanim "
                     "disableblendanim isblendanim enableshadow disableshadow isshadowenabled getfirstpos setfirstpos "
                     "getpos setpos resetpos move getfirstang setfirstang getang setang addang interpolang getheadang "
                     "setheadang setcameratarget setcamerafollow getcolcylinder setcolcylinder getcolcylinderid "
                     "setcolcylinderid forcecollision enablecollision2d disablecollision2d iscollision2d "
                     "enablecollision3d disablecollision3d iscollision3d enablecollisionactor "
                     "disablecollisionactor iscollisionactor testcol2d testcol3d getcol3dnorm getlastcollision "
                     "getcolpos setcolpos getcolnorm setcolnorm recalecol2dactor testcol2dactor testevent "
                     "testeventbox getvector3d transformvector2d transformvector3d getactorangdelta "
                     "computevisibility isvisible clonevar freeclonedvar getnbmessage "
                     "readmessageint writemessageint writemessagefloat writemessagelong writemessagevoid popmessage "
                     "freemessage playsound updatesound stopsound getsoundstate";
// The last one, readmessagefloat, takes a message where the others take an actor, but it answers
// 0.0 for null like them.
const char kFloats[] = "getblendanimfactor getcameradistance getactordistance2d getactordistance3d checkactorvisible "
                       "readmessagefloat";
// A single word and not a list: it is added whole in published() and compared with == in the null
// test.
const char kLong[] = "readmessagelong";
// Bindings whose C function takes the base first.
const char kBaseFirst[] = "getmodelname setmodelindex setmodelname playsound testevent computevisibility";
// Bindings that answer -1 for a null actor.
const char kMinusOne[] = "getnbmessage popmessage freemessage stopsound getsoundstate";

std::string full(const std::string& verb) { return "zt_actor_" + verb; }

// Every published verb with its result kind, in publication order.
std::vector<std::pair<std::string, int>> published()
{
    std::vector<std::pair<std::string, int>> verbs;
    for (const std::string& verb : zt_bindwords(kPointers))
        verbs.emplace_back(verb, ZT_VEK_TYPEPOINTER);
    for (const std::string& verb : zt_bindwords(kFloats))
        verbs.emplace_back(verb, ZT_VEK_TYPEFLOAT);
    // The long result is published under the pointer type, so the kind alone cannot tell this verb
    // from a pointer getter. A caller that needs the difference has to compare the name with
    // kLong.
    verbs.emplace_back(kLong, ZT_VEK_TYPEPOINTER);
    for (const std::string& verb : zt_bindwords(kInts))
        verbs.emplace_back(verb, ZT_VEK_TYPEINT);
    return verbs;
}

// The bindings over one actor of a base with two models.
class ActorBind : public ZtBindTest
{
protected:
    // The parent fixture is set up first, then the bindings are installed so that each test can
    // run them by name. The two models get different names, so a test can tell from a name or an
    // address which one the actor uses.
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_actor_ginstall(nullptr);
        zt_str_copy(models[0].name, "Swan");
        zt_str_copy(models[1].name, "Prince");
        base.nbmodel = 2;
        base.model = models;
        // The actor's modelindex is 0 from its initialiser, so index and pointer both stand for
        // "Swan" at the start; tests that change the model rely on the two agreeing.
        actor.model = &models[0];
    }
    // The three helpers return const void*, the type the tests also cast other pointers to, so
    // that args receives every address as the same kind of argument, a null one included.
    const void* record() const { return &actor; }
    const void* baserecord() const { return &base; }
    static const void* none() { return nullptr; }
    // An out-value comes back in the parameter slot that its argument went in by. Slot 0 holds the
    // first argument, usually the actor, so the first out-value is in slot 1.
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    static int outint(int slot) { return zt_plugin_callbackgetintparameter(slot); }
    // Slots first.. set to a marker that no binding writes.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetfloatparameter(slot, -7.0f);
    }

    // The test framework builds a new fixture for each test, so these start zeroed every time and
    // no change to flags, position or model reaches the next test.
    zt_tmodel models[2] = {};
    zt_tbase base = {};
    zt_tactor actor = {};
};

TEST_F(ActorBind, InstallPublishesEveryFunctionInOrder)
{
    std::vector<std::string> texts;
    std::vector<zt_bindname> names;
    for (const auto& [verb, kind] : published())
        texts.push_back(full(verb));
    // The names are taken in a second loop, once texts has stopped growing. Taken while it still
    // grew, a c_str() pointer could dangle, because a reallocation moves the strings and short
    // ones keep their characters inside the object.
    for (size_t k = 0; k < texts.size(); k++)
        names.push_back({texts[k].c_str(), published()[k].second});
    // SetUp has already installed the module, so the callbacks are freed first and checkinstall
    // starts from a clean table.
    zt_plugin_callbackfree();
    checkinstall(zt_actor_ginstall, names);
}

// Every function reports a null actor (base, message) with the module's source, answers 0
// (null, 0.0; -1 for the queue and sound queries) and writes no out-value.
TEST_F(ActorBind, NullActorsAreReported)
{
    for (const auto& [verb, kind] : published()) {
        const std::string name = full(verb);
        // A base-first binding runs twice: pass 0 has a null base with a good actor, pass 1 a good
        // base with a null actor. The others run once, with their single null argument.
        for (int missing = 0; missing < (zt_bindlisted(kBaseFirst, verb) ? 2 : 1); missing++) {
            if (zt_bindlisted(kBaseFirst, verb))
                args(missing == 0 ? none() : baserecord(), missing == 0 ? record() : none());
            else
                args(none());
            // The marks start behind the arguments just set, at slot 2 for base-first bindings,
            // since a mark in slot 1 would overwrite the actor pointer. They reach slot 9 or 8,
            // which covers the slots up to 8 that are checked below.
            mark(zt_bindlisted(kBaseFirst, verb) ? 2 : 1, 8);
            // The name has to be tested before the kind, because the long verb carries the pointer
            // kind and would otherwise be run as a pointer getter.
            if (verb == kLong)
                EXPECT_EQ(runlong(name.c_str()), 0) << name;
            else if (kind == ZT_VEK_TYPEPOINTER)
                EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
            else if (kind == ZT_VEK_TYPEFLOAT)
                EXPECT_EQ(runfloat(name.c_str()), 0.0f) << name;
            else
                EXPECT_EQ(runint(name.c_str()), zt_bindlisted(kMinusOne, verb) ? -1 : 0) << name;
            EXPECT_TRUE(reported("zt_actor")) << name << " missing " << missing;
            for (int slot = zt_bindlisted(kBaseFirst, verb) ? 2 : 1; slot < 9; slot++)
                EXPECT_EQ(outfloat(slot), -7.0f) << name << " wrote " << slot;
        }
    }
    // In the passes with a null base the real actor was handed to setmodelindex and setmodelname,
    // so this shows that they gave up before touching it.
    EXPECT_EQ(actor.modelindex, 0);
    EXPECT_EQ(actor.model, &models[0]);
}

// The getters of three values write them into arguments 1 to 3 and answer 0.
TEST_F(ActorBind, TriplesAreWrittenBack)
{
    // The fifteen values all differ, so a getter that reads a neighbouring field or swaps two axes
    // fails. Within each triple they rise by one, which lets the table keep just the first.
    zt_actor_setfirstpos(&actor, 1.0f, 2.0f, 3.0f);
    zt_actor_setpos(&actor, 4.0f, 5.0f, 6.0f);
    zt_actor_setfirstang(&actor, 7, 8, 9);
    zt_actor_setang(&actor, 10, 11, 12);
    zt_actor_setheadang(&actor, 13, 14, 15);
    struct triple
    {
        const char* name;
        bool floats;
        float first;
    };
    const triple cases[] = {
        {"zt_actor_getfirstpos", true, 1}, {"zt_actor_getpos", true, 4},       {"zt_actor_getfirstang", false, 7},
        {"zt_actor_getang", false, 10},    {"zt_actor_getheadang", false, 13},
    };
    for (const triple& c : cases) {
        // The zeros merely give the call its three parameters; the marker then replaces them, so a
        // slot that the getter leaves alone does not read as a likely value.
        args(record(), 0.0f, 0.0f, 0.0f);
        mark(1, 3);
        EXPECT_EQ(runint(c.name), 0) << c.name;
        for (int k = 0; k < 3; k++) {
            if (c.floats)
                EXPECT_EQ(outfloat(1 + k), c.first + float(k)) << c.name;
            else
                EXPECT_EQ(outint(1 + k), int(c.first) + k) << c.name;
        }
    }
}

// Arguments arrive in the script's order: the base before the actor, the camera's target before
// its angles, the link's target before its objects.
TEST_F(ActorBind, ArgumentsKeepTheScriptsOrder)
{
    // Index 1 is the model that the actor does not have yet, so the pointer has to move from
    // models[0] to models[1].
    args(baserecord(), record(), 1);
    runint("zt_actor_setmodelindex");
    EXPECT_EQ(actor.model, &models[1]);
    args(baserecord(), record());
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_actor_getmodelname")), "Prince");
    // The lower-case "swan" finds the model named "Swan", so the lookup ignores case. The index
    // goes from 1 back to 0.
    args(baserecord(), record(), "swan");
    runint("zt_actor_setmodelname");
    EXPECT_EQ(actor.modelindex, 0);

    // The target is (10, 20, 30), the angles 0, 2048 and 5, the height 4 and the distance 100. Yaw
    // 2048 is a quarter turn and faces +x, so the camera stands 100 behind the target at x = 10 -
    // 100 = -90, and y is 20 + 4 = 24.
    args(record(), 10.0f, 20.0f, 30.0f, 0, 2048, 5, 4.0f, 100.0f);
    runint("zt_actor_setcamerafollow");
    EXPECT_NEAR(actor.pos[0], -90.0f, 1e-3f);
    EXPECT_NEAR(actor.pos[1], 24.0f, 1e-3f);
    EXPECT_NEAR(actor.pos[2], 30.0f, 1e-3f);
    EXPECT_EQ(actor.ang[2], 5);
    // Here the camera's own place comes first and the point it looks at second. The two differ in
    // z alone, 3 against 13, so the pitch is 0; swapped points would put the actor at z = 13.
    args(record(), 1.0f, 2.0f, 3.0f, 1.0f, 2.0f, 13.0f, 77);
    runint("zt_actor_setcameratarget");
    EXPECT_EQ(std::vector<float>(actor.pos, actor.pos + 3), std::vector<float>({1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(actor.ang[0], 0) << "a level view";
    EXPECT_EQ(actor.ang[2], 77);

    // Linking is recorded on both sides: the actor keeps its target and the object pointers, and
    // the target's nextlinked leads back to the actor.
    zt_tactor target = {};
    int objects[3] = {};
    args(record(), static_cast<const void*>(&target), static_cast<const void*>(&objects[0]),
         static_cast<const void*>(&objects[1]), static_cast<const void*>(&objects[2]));
    runint("zt_actor_link");
    EXPECT_EQ(actor.linkactor, &target);
    EXPECT_EQ(target.nextlinked, &actor);
    EXPECT_EQ(static_cast<void*>(actor.linkvalue[2]), &objects[2]);

    // The camera calls left angles behind, so they are cleared to give the interpolation a known
    // start. The 50 units to go are less than the 100 passed last, so one call arrives and answers
    // 1.
    zt_actor_setang(&actor, 0, 0, 0);
    args(record(), 50, 0, 0, 100);
    EXPECT_EQ(runint("zt_actor_interpolang"), 1);
    EXPECT_EQ(actor.ang[0], 50);
    args(record(), 9);
    EXPECT_EQ(runint("zt_actor_setnextanim"), 0) << "the count: a model without skin has none";
    args(record(), "Walker");
    runint("zt_actor_setclassname");
    args(record());
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_actor_getclassname")), "Walker");
}

// Flag bits reached by scripts alone: each query answers its bit without changing it, and the
// setters touch nothing else.
TEST_F(ActorBind, FlagsOfScripts)
{
    struct flagcase
    {
        const char* set;
        const char* clear;
        const char* query;
        uint32_t bit;
    };
    const flagcase cases[] = {
        {"zt_actor_pauseanim", "zt_actor_resumeanim", "zt_actor_isanimpaused", ZT_ACTOR_FLAGANIMPAUSED},
        {"zt_actor_enableshadow", "zt_actor_disableshadow", "zt_actor_isshadowenabled", ZT_ACTOR_FLAGSHADOW},
        {"zt_actor_enableblendanim", "zt_actor_disableblendanim", "zt_actor_isblendanim", ZT_ACTOR_FLAGBLENDANIM},
        {"zt_actor_setdisplayon", "zt_actor_setdisplayoff", "zt_actor_getdisplaystate", ZT_ACTOR_FLAGDISPLAY},
    };
    // These two bits belong to none of the cases and are set beforehand, so a setter that assigns
    // the whole flag word, or clears too much, is caught.
    const uint32_t others = ZT_ACTOR_FLAGDELETED | ZT_ACTOR_FLAGVISIBLE;
    for (const flagcase& c : cases) {
        actor.flag = others;
        // One args call serves the five runs that follow: the actor stays in slot 0 until the
        // parameters are set again.
        args(record());
        runint(c.set);
        EXPECT_EQ(actor.flag, others | c.bit) << c.set;
        EXPECT_EQ(runint(c.query), 1) << c.query;
        // The second run would answer 0 if the query consumed the bit it reads.
        EXPECT_EQ(runint(c.query), 1) << c.query << " again";
        runint(c.clear);
        EXPECT_EQ(actor.flag, others) << c.clear;
        EXPECT_EQ(runint(c.query), 0) << c.query;
    }
}

// Collision switches: disabling sets the bit, the query answers 1 while the bit is clear.
TEST_F(ActorBind, CollisionSwitches)
{
    const struct
    {
        const char* enable;
        const char* disable;
        const char* query;
        uint32_t bit;
    } cases[] = {
        {"zt_actor_enablecollision2d", "zt_actor_disablecollision2d", "zt_actor_iscollision2d",
         ZT_ACTOR_FLAGNOCOLLISION2D},
        {"zt_actor_enablecollision3d", "zt_actor_disablecollision3d", "zt_actor_iscollision3d",
         ZT_ACTOR_FLAGNOCOLLISION3D},
        {"zt_actor_enablecollisionactor", "zt_actor_disablecollisionactor", "zt_actor_iscollisionactor",
         ZT_ACTOR_FLAGNOCOLLISIONACTOR},
    };
    const uint32_t others = ZT_ACTOR_FLAGDISPLAY | ZT_ACTOR_FLAGVISIBLE;
    for (const auto& c : cases) {
        actor.flag = others;
        args(record());
        // The bits forbid collisions, so an actor with none of them set answers 1 before any
        // switch has been used.
        EXPECT_EQ(runint(c.query), 1) << c.query;
        runint(c.disable);
        EXPECT_EQ(actor.flag, others | c.bit) << c.disable;
        EXPECT_EQ(runint(c.query), 0) << c.query;
        runint(c.enable);
        EXPECT_EQ(actor.flag, others) << c.enable;
    }
    actor.flag = 0;
    args(record());
    runint("zt_actor_forcecollision");
    EXPECT_EQ(actor.flag, ZT_ACTOR_FLAGFORCECOLLISION);
    // The actor set for forcecollision is still in slot 0. Each of the two queries reads one of
    // these bits, so both answer 1.
    actor.flag = ZT_ACTOR_FLAGCOLLIDED | ZT_ACTOR_FLAGVISIBLE;
    EXPECT_EQ(runint("zt_actor_getlastcollision"), 1);
    EXPECT_EQ(runint("zt_actor_isvisible"), 1);
}

// Collision fields and directions travel in the script's order and come back in place.
TEST_F(ActorBind, CollisionValuesAndDirections)
{
    // The height comes first and the radius second, in the setter as in the getter.
    args(record(), 120.0f, 15.0f);
    runint("zt_actor_setcolcylinder");
    args(record(), 0.0f, 0.0f);
    mark(1, 2);
    runint("zt_actor_getcolcylinder");
    EXPECT_EQ(outfloat(1), 120.0f);
    EXPECT_EQ(outfloat(2), 15.0f);
    args(record(), 6);
    runint("zt_actor_setcolcylinderid");
    EXPECT_EQ(runint("zt_actor_getcolcylinderid"), 6);
    // Each string holds a setter and its getter, split into names[0] and names[1], so one body
    // tests both pairs.
    for (const char* pair : {"zt_actor_setcolpos zt_actor_getcolpos", "zt_actor_setcolnorm zt_actor_getcolnorm"}) {
        const std::vector<std::string> names = zt_bindwords(pair);
        args(record(), 1.0f, 2.0f, 3.0f);
        runint(names[0].c_str());
        args(record(), 0.0f, 0.0f, 0.0f);
        mark(1, 3);
        runint(names[1].c_str());
        EXPECT_EQ(std::vector<float>({outfloat(1), outfloat(2), outfloat(3)}), std::vector<float>({1, 2, 3}))
            << names[1];
    }
    // No binding sets this normal, so the field is written directly. Element 1 arrives in slot 2,
    // because slot 0 is the actor.
    actor.col3dnorm[1] = -1.0f;
    args(record(), 0.0f, 0.0f, 0.0f);
    runint("zt_actor_getcol3dnorm");
    EXPECT_EQ(outfloat(2), -1.0f);

    // Heading a quarter turn: the actor's forward (0, 1) in its own x, z becomes world +x.
    zt_actor_setang(&actor, 0, 2048, 0);
    args(record(), 0.0f, 1.0f);
    runint("zt_actor_transformvector2d");
    EXPECT_NEAR(outfloat(1), 1.0f, 1e-5f);
    EXPECT_NEAR(outfloat(2), 0.0f, 1e-5f);
    // The pitch is 0, so the turn mixes x and z alone and the height of 5 comes through unchanged.
    args(record(), 0.0f, 5.0f, 1.0f);
    runint("zt_actor_transformvector3d");
    EXPECT_NEAR(outfloat(1), 1.0f, 1e-5f);
    EXPECT_NEAR(outfloat(2), 5.0f, 1e-5f);
    args(record(), 0.0f, 0.0f, 0.0f);
    runint("zt_actor_getvector3d");
    EXPECT_NEAR(outfloat(1), 1.0f, 1e-5f) << "looking along its forward";

    // The actor is still at the origin. The 3D distance is the root of 9 + 1 + 16 = 26. The 2D one
    // is not purely flat: 41 is 9 + 16 plus another 16 for a height difference of 1, so height
    // weighs more there.
    zt_tactor other = {};
    other.pos[0] = 3.0f;
    other.pos[1] = 1.0f;
    other.pos[2] = 4.0f;
    args(record(), static_cast<const void*>(&other));
    EXPECT_NEAR(runfloat("zt_actor_getactordistance2d"), std::sqrt(41.0f), 1e-4f);
    EXPECT_NEAR(runfloat("zt_actor_getactordistance3d"), std::sqrt(26.0f), 1e-4f);
    actor.cameradistance = 42.0f;
    args(record());
    EXPECT_EQ(runfloat("zt_actor_getcameradistance"), 42.0f);

    other.pos[1] = 0.0f;
    other.pos[2] = 0.0f; // straight along +x: yaw 2048, as the actor's
    // The out-values are pitch, pitch difference, yaw and yaw difference in slots 2 to 5. The yaw
    // toward the other actor is 2048, which the actor already has, so its difference is 0.
    args(record(), static_cast<const void*>(&other), 0, 0, 0, 0);
    mark(2, 4);
    runint("zt_actor_getactorangdelta");
    EXPECT_EQ(outint(4), 2048);
    EXPECT_EQ(outint(5), 0);
    // The other actor is 3 away, beyond the near limit of 1 and within the far limit of 10, so the
    // view test decides and 0 means seen. With a far limit of 2 below, the same 3 comes back as
    // the answer.
    args(record(), static_cast<const void*>(&other), 1.0f, 10.0f, 1000, 0.0f, 0.0f, 1.0f, 1, 1);
    EXPECT_EQ(runfloat("zt_actor_checkactorvisible"), 0.0f) << "ahead, in the cone";
    args(record(), static_cast<const void*>(&other), 1.0f, 2.0f, 1000, 0.0f, 0.0f, 1.0f, 1, 1);
    EXPECT_EQ(runfloat("zt_actor_checkactorvisible"), 3.0f) << "farther than 2: the distance";
}

// Pointer fields that scripts read and write directly.
TEST_F(ActorBind, PointerFieldsOfScripts)
{
    // Just the addresses of these three matter; they differ, so two bindings that shared a field
    // would be noticed.
    int a = 0, b = 0, c = 0;
    struct fieldcase
    {
        const char* set;
        const char* get;
        const void* value;
    };
    for (const fieldcase& f : {fieldcase{"zt_actor_setclass", "zt_actor_getclass", &a},
                               fieldcase{"zt_actor_setuserpointer", "zt_actor_getuserpointer", &b},
                               fieldcase{"zt_actor_setfield", "zt_actor_getfield", &c}}) {
        args(record(), f.value);
        runint(f.set);
        args(record());
        EXPECT_EQ(runvoid(f.get), f.value) << f.get;
    }
    // Scripts have getters but no setters for these four, so the fields are filled by hand, each
    // with a value of its own.
    actor.lastcount = -5;
    actor.blendanimcount = 6;
    actor.blendanimnumber = 7;
    actor.blendanimfactor = 0.25f;
    args(record());
    EXPECT_EQ(runint("zt_actor_getlastcount"), -5);
    EXPECT_EQ(runint("zt_actor_getblendanimcount"), 6);
    EXPECT_EQ(runint("zt_actor_getblendanimnumber"), 7);
    EXPECT_EQ(runfloat("zt_actor_getblendanimfactor"), 0.25f);
    // The count of used blocks is taken before the matrix is made, so the last check shows that
    // deleting it also gave its memory back, which a null pointer alone would not prove.
    const int blocks = zt_lowmem_getnbusedblock();
    runint("zt_actor_insertcustommatrix");
    EXPECT_EQ(runvoid("zt_actor_getcustommatrix"), actor.custommatrix);
    // This check is needed beside the one above, which would also hold if both pointers were null.
    EXPECT_NE(actor.custommatrix, nullptr);
    runint("zt_actor_deletecustommatrix");
    EXPECT_EQ(actor.custommatrix, nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

// An actor gets its automaton once: bound both ways, and the same one on later calls.
TEST_F(ActorBind, CreateAutomatMakesOneBoundAutomaton)
{
    // The angle is set before the automaton exists, to show that a new one starts from the actor's
    // angles.
    actor.ang[1] = 77;
    args(record());
    auto* automat = static_cast<zt_tautomat*>(runvoid("zt_actor_createautomat"));
    ASSERT_NE(automat, nullptr);
    EXPECT_EQ(actor.automat, automat);
    EXPECT_EQ(automat->actor, &actor);
    EXPECT_EQ(automat->ang[1], 77);
    args(record());
    EXPECT_EQ(runvoid("zt_actor_createautomat"), automat);
    // Freeing the automaton also clears the actor's pointer to it, so the actor is not left with a
    // dangling one.
    zt_automat_free(automat);
    EXPECT_EQ(actor.automat, nullptr);
}

// Messages through the bindings: arguments in the script's order, the channel read from and the
// type, flag and channel written back into arguments 1 to 3, each slot kind through its own
// accessor; the queue and sound queries and their -1 answers.
TEST_F(ActorBind, MessagesAndSoundsOfScripts)
{
    // Messages are cells of the base's pool. The message bindings take no base, so the pool and
    // the global main_tbase must both be in place before the first push.
    base.message = zt_xarray_newfreelistdebug(sizeof(zt_tactormessage), "test", __LINE__);
    main_tbase = &base;
    // The arguments after the actor are type, flag and channel: this message has type 8, flag 3
    // and channel 5.
    args(record(), 8, 3, 5);
    void* first = runvoid("zt_actor_pushmessage");
    // The flag of -1 does not come back as it went in: it is read below as 0x7FFFFFFF, every bit
    // but the sign.
    args(record(), 9, -1, 6);
    void* second = runvoid("zt_actor_pushmessage");
    ASSERT_NE(second, nullptr);
    args(record());
    EXPECT_EQ(runint("zt_actor_getnbmessage"), 2);

    int anything = 0;
    // Each value goes to a slot of its own, 0 to 3, so the four can be read back after all the
    // writes.
    args(second, 0, -4);
    runint("zt_actor_writemessageint");
    args(second, 1, 2.5f);
    runint("zt_actor_writemessagefloat");
    // The number needs more than 32 bits, so a path that cut it to an int would change it.
    args(second, 2, INT64_C(-0x123456789));
    runint("zt_actor_writemessagelong");
    args(second, 3, static_cast<const void*>(&anything));
    runint("zt_actor_writemessagevoid");
    args(second, 0);
    EXPECT_EQ(runint("zt_actor_readmessageint"), -4);
    args(second, 1);
    EXPECT_EQ(runfloat("zt_actor_readmessagefloat"), 2.5f);
    args(second, 2);
    EXPECT_EQ(runlong("zt_actor_readmessagelong"), INT64_C(-0x123456789));
    args(second, 3);
    EXPECT_EQ(runvoid("zt_actor_readmessagevoid"), &anything);

    // The third value is the channel to look in. Channel 6 yields the second message although the
    // first was queued earlier.
    args(record(), 0, 0, 6);
    EXPECT_EQ(runvoid("zt_actor_getnextmessage"), second);
    EXPECT_EQ(outint(1), 9);
    EXPECT_EQ(outint(2), 0x7FFFFFFF);
    EXPECT_EQ(outint(3), 6);
    // Channel -1 accepts any channel and yields the message pushed first. Slot 3 then holds its
    // real channel, 5. Reading removes nothing, as both messages are still there to be popped or
    // freed below.
    args(record(), 0, 0, -1);
    EXPECT_EQ(runvoid("zt_actor_getnextmessage"), first);
    EXPECT_EQ(outint(1), 8);
    EXPECT_EQ(outint(2), 3);
    EXPECT_EQ(outint(3), 5);
    args(record(), 1, 2, 4);
    EXPECT_EQ(runvoid("zt_actor_getnextmessage"), nullptr);
    EXPECT_EQ(outint(1), 1) << "left as it was";
    EXPECT_EQ(outint(3), 4);

    args(record(), 6);
    // The first call removes the one message of channel 6. The second answers -1, although a
    // message is still queued on channel 5.
    EXPECT_EQ(runint("zt_actor_popmessage"), 0);
    EXPECT_EQ(runint("zt_actor_popmessage"), -1);
    args(record(), 4);
    // Freeing by 4 leaves the message of flag 3 in place and still answers 0, so the answer does
    // not tell whether anything was freed; the count does. Passing -1 afterwards takes what is
    // left.
    EXPECT_EQ(runint("zt_actor_freemessage"), 0);
    EXPECT_EQ(actor.nbmessage, 1) << "flag 3 stays";
    args(record(), -1);
    EXPECT_EQ(runint("zt_actor_freemessage"), 0);
    EXPECT_EQ(actor.nbmessage, 0);
    // The cells must be back in the pool as well as off the actor's queue, and this is checked
    // while the pool still exists.
    EXPECT_EQ(zt_xarray_getnbcell(base.message), 0);
    zt_xarray_freedebug(base.message, "test", __LINE__);
    base.message = nullptr;
    // The global would otherwise keep pointing into this fixture after the test has destroyed it.
    main_tbase = nullptr;

    // The order is volume, pitch, distance. With no sound playing the call still stores the three
    // values and answers 0.
    args(record(), 90, 300, 250.0f);
    EXPECT_EQ(runint("zt_actor_updatesound"), 0);
    EXPECT_EQ(actor.soundvolume, 90);
    EXPECT_EQ(actor.soundpitch, 300);
    EXPECT_EQ(actor.sounddistance, 250.0f);
    // The state is written by hand so that the query and the stop can be tested without playing a
    // sound.
    actor.soundstate = ZT_ACTOR_SOUNDWAITING;
    args(record());
    EXPECT_EQ(runint("zt_actor_getsoundstate"), ZT_ACTOR_SOUNDWAITING);
    EXPECT_EQ(runint("zt_actor_stopsound"), 0);
    EXPECT_EQ(runint("zt_actor_getsoundstate"), ZT_ACTOR_SOUNDNONE);
}

// A script compiled by the engine's toolchain knows the actor functions from the standard header.
class ActorScript : public ZtVekCompileTest
{
protected:
    zt_testfolder disc;
};

// The script packs three results into one int: paused, the number of turns and the final yaw. With
// 1, 5 and 8000, done goes 1, 10, 15, 150000, 158000. This stays readable while turns is below 10
// and the yaw below 10000. The variable done first ends the loop and is then reused for the sum.
const char kScript[] = R"(class dancer
dim actor,zt_tactor
dim x,float
dim y,float
dim z,float
dim ax,int
dim ay,int
dim az,int
dim turns,int
dim done,int
label main
  zt_actor_setfirstpos(actor, 1.0, 2.0, 3.0)
  zt_actor_move(actor, 1.0, 1.0, 1.0)
  zt_actor_getpos(actor, x, y, z)
  zt_actor_setang(actor, 0, 100, 0)
  done = 0
  turns = 0
  while(done,==,0)
    done = zt_actor_interpolang(actor, 0, 8000, 0, 50)
    turns += 1
  wend
  zt_actor_getang(actor, ax, ay, az)
  zt_actor_pauseanim(actor)
  done = zt_actor_isanimpaused(actor)
  done = done * 10
  done = done + turns
  done = done * 10000
  done = done + ay
  return(done)
)";

TEST_F(ActorScript, ScriptsPlaceAndTurnActors)
{
    zt_tactor actor = {};
    disc.write("dancer.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("dancer.vek");
    // Each line the compiler printed becomes a failure of its own, so the reason for a failed load
    // is shown before the assertion below stops the test.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    // The script's actor variable is a 64-bit slot that holds the address, so it has to be filled
    // before main runs, and the actor must outlive the run.
    variable(vekclass, "actor").l = reinterpret_cast<int64_t>(&actor);
    // From yaw 100 to 8000 the short way is 292 units down through zero, as a full turn is 8192;
    // the other way is 7900. The result counts 5 turns, and the yaw reads 8000 and not a negative
    // angle.
    EXPECT_EQ(run(vekclass, "main"), 100000 + 5 * 10000 + 8000);
    // The move adds 1 to the current height, giving 2 + 1 = 3, while the first position keeps its
    // 2.
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "y")), 3.0f);
    EXPECT_EQ(actor.firstpos[1], 2.0f);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
}

// The script's channel variable says where to look and is overwritten with the channel found, so
// it is set before each read. The first read puts 6 into type. After the pop, the second read puts
// 4 into done, and value becomes 0.5. The sum is 4 * 100 + 6 * 10 + 1 message left = 461.
const char kHerald[] = R"(class herald
dim actor,zt_tactor
dim message,void
dim type,int
dim flag,int
dim channel,int
dim value,float
dim done,int
label main
  zt_actor_clonevar(actor)
  message = zt_actor_pushmessage(actor, 4, 1, 2)
  zt_actor_writemessagefloat(message, 5, 0.5)
  message = zt_actor_pushmessage(actor, 6, 1, 3)
  channel = 3
  message = zt_actor_getnextmessage(actor, type, flag, channel)
  zt_actor_popmessage(actor, 3)
  channel = -1
  message = zt_actor_getnextmessage(actor, done, flag, channel)
  value = zt_actor_readmessagefloat(message, 5)
  done = done * 100
  type = type * 10
  done = done + type
  flag = zt_actor_getnbmessage(actor)
  done = done + flag
  return(done)
)";

// A script queues, reads and removes messages and clones its variables for its actor: the
// actor's copy is a zero-filled block of the class's size, a second clone leaves the first block
// allocated, and freeing needs the class.
TEST_F(ActorScript, ScriptsQueueMessagesAndCloneVariables)
{
    zt_tbase base = {};
    base.message = zt_xarray_newfreelistdebug(sizeof(zt_tactormessage), "test", __LINE__);
    main_tbase = &base;
    zt_tactor actor = {};
    disc.write("herald.vek", kHerald);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("herald.vek");
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    // The script's first statement clones the variables, and that takes the size from the actor's
    // class, so the class is set before the run.
    actor.vekclass = vekclass;
    variable(vekclass, "actor").l = reinterpret_cast<int64_t>(&actor);
    EXPECT_EQ(run(vekclass, "main"), 400 + 60 + 1) << "the message of channel 3 read and removed, the other left";
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "value")), 0.5f);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
    // The script leaves the message of channel 2 queued. It is freed while the pool and main_tbase
    // are still valid.
    zt_actor_freemessage(&actor, -1);
    zt_xarray_freedebug(base.message, "test", __LINE__);
    main_tbase = nullptr;

    const int size = zt_vek_getsizeclonedvar(vekclass);
    ASSERT_GT(size, 0);
    // This is the block that the script's own clonevar call made. Its address is kept, because the
    // second clone below replaces the actor's pointer.
    void* first = zt_actor_getclonedvar(&actor);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::vector<char>(static_cast<char*>(first), static_cast<char*>(first) + size),
              std::vector<char>(static_cast<size_t>(size), 0));
    const int blocks = zt_lowmem_getnbusedblock();
    zt_actor_clonevar(&actor);
    EXPECT_NE(zt_actor_getclonedvar(&actor), first);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks + 1) << "the first block is not freed";
    // This releases the second block, the one the actor holds now, and clears the pointer; the
    // first block is still allocated.
    zt_actor_freeclonedvar(&actor);
    EXPECT_EQ(zt_actor_getclonedvar(&actor), nullptr);
    // The first block is handed back to the actor and the class taken away, so that both the free
    // and the clone that follow have to leave pointer and block count alone.
    actor.clonedvar = first;
    actor.vekclass = nullptr;
    zt_actor_freeclonedvar(&actor);
    zt_actor_clonevar(&actor);
    EXPECT_EQ(zt_actor_getclonedvar(&actor), first) << "without a class nothing changes";
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    // Freeing works again once the class is back, and this last call releases the first block.
    actor.vekclass = vekclass;
    zt_actor_freeclonedvar(&actor);
}

} // namespace
