// The base module's script bindings: what zt_base_ginstall publishes, null bases and objects
// reported (or ignored where scripts may pass none), arguments read in the script's order,
// out-values written back, the look-ups that only scripts have, and a compiled script that fills
// a base and places its camera.
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_testenv.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// The published names after "zt_base_", in order: those answering an int, a float, a pointer.
const char kInts[] =
    "ginstall loadchunck save savechunck free check merge setparentclass install uninstall restart manage "
    "startmanage endmanage flush forcemanageautomat isinstalled ismanaging loadsequence savesequence "
    "startdisplay enddisplay forcedisplay "
    "insertworld3d getvez setvez importtexture optimizeanim optimizetexture generategeom "
    "insertmodel deletemodel getnbmodel getmodelindex insertactor deleteactor copyactor getnbactor getactorindex "
    "insertlight deletelight freelight getnblight getlightindex optimizelight scalelight launchimmediatelight "
    "insertbitmap deletebitmap freebitmap getnbbitmap getbitmapindex getbitmapmaterial3dindex "
    "insertpath deletepath copypath freepath getnbpath getpathindex "
    "insertpathfind deletepathfind freepathfind getnbpathfind getpathfindindex "
    "inserteventbox deleteeventbox freeeventbox getnbeventbox geteventboxindex "
    "setname setfield setflagquit lock unlock getlock lockdisplay unlockdisplay getlockdisplay "
    "getcamerapos setcamerapos getcameraang setcameraang getcamerasector movecamera setcameratarget setcamerafollow "
    "insertshadow deleteshadow freeshadow getnbshadow getshadowname setshadowname getshadowindex "
    "setshadowmaterialname getshadowrender setshadowrender getshadowpos setshadowpos getshadowang setshadowang "
    "getshadowcolor setshadowcolor setshadowdistancelod1 setshadowdistancelod2 setdistancelod1 setdistancelod2 "
    "getglobalshadowplanecolor setglobalshadowplanecolor getglobalshadowplanerender setglobalshadowplanerender "
    "getglobalshadowplanematerial setglobalshadowplanematerial getglobalshadowcolor setglobalshadowcolor "
    "getglobalshadowcollisionid setglobalshadowcollisionid setglobalshadowprecision setglobalshadowdistancelod1 "
    "setglobalshadowdistancelod2 testcol3dcylinder testcol3dsphere printstatus";
// Adjacent literals join without a separator, so each piece but the last ends in a space; a
// missing one would fuse two names into a word that is not published.
const char kFloats[] = "getshadowdistancelod1 getshadowdistancelod2 getdistancelod1 getdistancelod2 "
                       "getglobalshadowprecision getglobalshadowdistancelod1 getglobalshadowdistancelod2";
const char kPointers[] =
    "new load getparentclass getinstalledbase getindexedmodel getnamedmodel getindexedactor getnamedactor "
    "getprojectilexarray getindexedlight getnamedlight getimmediatelightxarray getindexedbitmap getnamedbitmap "
    "getindexedbitmapmaterial3d getnamedbitmapmaterial3d getindexedpath getnamedpath getindexedpathfind "
    "getnamedpathfind getindexedeventbox getnamedeventbox getname getworld3d getfield getshadowmaterialname";
// Functions that take no base.
const char kNoBase[] = "new load getinstalledbase";

std::string full(const std::string& verb) { return "zt_base_" + verb; }

// Every published verb with its result kind, in publication order.
std::vector<std::pair<std::string, int>> published()
{
    // The ints are published first, then the floats, then the pointers. The install test compares
    // in this order, so a new binding has to be added to its list at the place where it is
    // published.
    std::vector<std::pair<std::string, int>> verbs;
    for (const std::string& verb : zt_bindwords(kInts))
        verbs.emplace_back(verb, ZT_VEK_TYPEINT);
    for (const std::string& verb : zt_bindwords(kFloats))
        verbs.emplace_back(verb, ZT_VEK_TYPEFLOAT);
    for (const std::string& verb : zt_bindwords(kPointers))
        verbs.emplace_back(verb, ZT_VEK_TYPEPOINTER);
    return verbs;
}

// The bindings, published as plug-in callbacks, over one new base.
class BaseBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_base_ginstall(nullptr);
        zt_sys_setfield(zt_field_new());
        zt_eng3d_setweldingsize(1.0f);
        // Counted after the callbacks and the system field are set up and before the base is made,
        // so the later comparison covers what the base and its tests allocate.
        blocks = zt_lowmem_getnbusedblock();
        base = zt_base_new();
    }
    void TearDown() override
    {
        // The base goes first, then the count is compared, and the system field goes last, since
        // it was already there when the blocks were counted.
        zt_base_free(base);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        ZtBindTest::TearDown();
    }
    // Gives the null a pointer type. A bare 0 would be passed as an int argument.
    static const void* none() { return nullptr; }
    // Results that a binding writes back are read from the same slots that carried the arguments,
    // counted from 0 with the base in slot 0.
    static int outint(int slot) { return zt_plugin_callbackgetintparameter(slot); }
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    static void* outvoid(int slot) { return zt_plugin_callbackgetvoidparameter(slot); }
    // Slots first.. set to a marker that no binding writes.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetfloatparameter(slot, -7.0f);
    }
    // Runs the binding of verb by its result kind; its answer as an int (a pointer as 0 or 1).
    int run(const std::string& verb, int kind)
    {
        const std::string name = full(verb);
        // Each result kind has its own runner. Folding the three answers into an int lets one loop
        // hold all verbs against 0, a null pointer counting as 0.
        if (kind == ZT_VEK_TYPEPOINTER)
            return runvoid(name.c_str()) != nullptr ? 1 : 0;
        if (kind == ZT_VEK_TYPEFLOAT)
            return static_cast<int>(runfloat(name.c_str()));
        return runint(name.c_str());
    }

    zt_tbase* base = nullptr;

private:
    int blocks = 0;
};

TEST_F(BaseBind, InstallPublishesEveryFunctionInOrder)
{
    const auto verbs = published();
    std::vector<std::string> texts;
    for (const auto& [verb, kind] : verbs)
        texts.push_back(full(verb));
    // The names are given as pointers into texts, so this loop starts after texts is complete: a
    // growing vector moves its strings, and pointers taken earlier could dangle.
    std::vector<zt_bindname> names;
    for (size_t k = 0; k < verbs.size(); k++)
        names.push_back({texts[k].c_str(), verbs[k].second});
    // SetUp has already installed the bindings once. The list is emptied so that checkinstall sees
    // the names of its own run alone.
    zt_plugin_callbackfree();
    checkinstall(zt_base_ginstall, names);
}

// Every function of a base (of a world, for the chunk functions) reports a null one with the
// module's source, answers 0 (0.0, null) and writes no out-value.
TEST_F(BaseBind, NullBasesAreReported)
{
    for (const auto& [verb, kind] : published()) {
        if (zt_bindlisted(kNoBase, verb))
            continue;
        // Slot 0 is the null base. The marks go in afterwards, into slots 1 to 12, so that setting
        // the arguments cannot overwrite them.
        args(none());
        mark(1, 12);
        EXPECT_EQ(run(verb, kind), 0) << verb;
        EXPECT_TRUE(reported("zt_base")) << verb;
        for (int slot = 1; slot < 13; slot++)
            EXPECT_EQ(outfloat(slot), -7.0f) << verb << " wrote " << slot;
    }
    EXPECT_EQ(zt_base_getnbmodel(base), 0);
}

// A null object is reported like a null base where the function needs one, and silently passed
// on where the base ignores it; either way the answer is 0 and the base is unchanged.
TEST_F(BaseBind, NullObjectsAreReportedOrIgnored)
{
    // The flag tells the two groups apart. Where it is true the binding itself stops the call, so
    // even getactorindex answers 0 for a null object and not the -1 it gives for an unknown one.
    const struct
    {
        const char* verb;
        bool reports;
    } cases[] = {
        {"getmodelindex", true},
        {"getactorindex", true},
        {"getlightindex", true},
        {"getbitmapindex", true},
        {"getpathindex", true},
        {"insertbitmap", true},
        {"insertpath", true},
        {"merge", true},
        {"getbitmapmaterial3dindex", false},
        {"getpathfindindex", false},
        {"geteventboxindex", false},
        {"insertpathfind", false},
        {"inserteventbox", false},
    };
    // One model and one actor give the base something to lose, so the counts at the end would show
    // a wrong removal as well as a wrong insertion.
    zt_base_insertmodel(base, "swan");
    zt_base_insertactor(base, "odette", 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
    for (const auto& c : cases) {
        args(static_cast<const void*>(base), none());
        EXPECT_EQ(runint(full(c.verb).c_str()), 0) << c.verb;
        EXPECT_EQ(reported("zt_base"), c.reports) << c.verb;
    }
    EXPECT_EQ(zt_base_getnbmodel(base), 1);
    EXPECT_EQ(zt_base_getnbactor(base), 1);
    EXPECT_EQ(zt_base_getnbbitmap(base), 0);
    EXPECT_EQ(zt_base_getnbpath(base), 0);
    EXPECT_EQ(zt_base_getnbpathfind(base), 0);
    EXPECT_EQ(zt_base_getnbeventbox(base), 0);
}

// The index look-ups find the second of two objects at 1 and answer 0 for a pointer that is none
// of the base's (-1 for actors, as the base itself answers).
TEST_F(BaseBind, IndexLookUpsFindTheBasesObjects)
{
    for (const char* name : {"swan", "prince"})
        zt_base_insertmodel(base, name);
    for (const char* name : {"odette", "siegfried"})
        zt_base_insertactor(base, name, 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
    for (const char* name : {"moon", "torch"})
        zt_base_insertlight(base, name);
    // Pictures and paths get different names because a namesake would replace the first one
    // instead of becoming the second. Graphs and boxes need no names here.
    for (const char* name : {"lake", "castle"}) {
        zt_base_insertbitmap(base, zt_bitmap_create(name, 8, 8, 8));
        zt_tpath* path = zt_path_new();
        zt_path_setname(path, name);
        zt_base_insertpath(base, path);
        zt_base_insertpathfind(base, zt_pathfind_new());
        zt_base_inserteventbox(base, zt_eventbox_new());
    }
    // The second object is looked up because its index 1 cannot be mistaken for the 0 that most
    // look-ups give for an unknown pointer.
    const struct
    {
        const char* verb;
        const void* second;
        int stranger;
    } cases[] = {
        {"getmodelindex", zt_base_getindexedmodel(base, 1), 0},
        {"getactorindex", zt_base_getindexedactor(base, 1), -1},
        {"getlightindex", zt_base_getindexedlight(base, 1), 0},
        {"getbitmapindex", zt_base_getindexedbitmap(base, 1), 0},
        {"getbitmapmaterial3dindex", zt_base_getindexedbitmapmaterial3d(base, 1), 0},
        {"getpathindex", zt_base_getindexedpath(base, 1), 0},
        {"getpathfindindex", zt_base_getindexedpathfind(base, 1), 0},
        {"geteventboxindex", zt_base_getindexedeventbox(base, 1), 0},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.second, nullptr) << c.verb;
        args(static_cast<const void*>(base), c.second);
        EXPECT_EQ(runint(full(c.verb).c_str()), 1) << c.verb;
        // The base's own address serves as the stranger: it is not null, so the binding accepts
        // it, yet it is in none of the collections.
        args(static_cast<const void*>(base), static_cast<const void*>(base));
        EXPECT_EQ(runint(full(c.verb).c_str()), c.stranger) << c.verb;
    }
    EXPECT_FALSE(reported("zt_base"));
}

// The collections' functions take their arguments in the script's order.
TEST_F(BaseBind, CollectionsReadTheirArgumentsInOrder)
{
    for (const char* name : {"swan", "prince"}) {
        args(base, name);
        runint("zt_base_insertmodel");
    }
    // After the name come the model index, the position and the angles. The three coordinates
    // differ, and so do the three angles, so swapped arguments would show.
    args(base, "siegfried", 1, 1.0f, 2.0f, 3.0f, 10, 20, 30);
    runint("zt_base_insertactor");
    args(base, "SIEGFRIED");
    auto* actor = static_cast<zt_tactor*>(runvoid("zt_base_getnamedactor"));
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->modelindex, 1);
    EXPECT_EQ(actor->firstpos[0], 1.0f);
    EXPECT_EQ(actor->firstpos[2], 3.0f);
    EXPECT_EQ(actor->firstang[0], 10);
    EXPECT_EQ(actor->firstang[2], 30);
    args(base, 0);
    runint("zt_base_copyactor");
    EXPECT_EQ(zt_base_getnbactor(base), 2);
    // Both actors, the original and its copy, stand on model 1. Deleting model 0 therefore keeps
    // them and leaves one model.
    args(base, 0);
    runint("zt_base_deletemodel");
    args(base);
    EXPECT_EQ(runint("zt_base_getnbmodel"), 1);
    EXPECT_EQ(runint("zt_base_getnbactor"), 2) << "the actors of the other model stay";

    args(base, "moon");
    runint("zt_base_insertlight");
    args(base, "torch");
    runint("zt_base_insertlight");
    // Inserted lights have radius 1000, so a factor of 0.5 gives 500. The limit of 1 then merges
    // the two, which were inserted alike and have the same flags.
    args(base, 0.5f);
    runint("zt_base_scalelight");
    EXPECT_EQ(base->light[1].radius, 500.0f);
    args(base, 1, 2.0f);
    runint("zt_base_optimizelight");
    EXPECT_EQ(zt_base_getnblight(base), 1);

    // The launch needs this list, as the base drops immediate lights without it. The test made it,
    // so it releases it below and clears the pointer, and TearDown does not meet freed memory.
    base->immediatelight = zt_xarray_newfreelistdebug(sizeof(zt_tlight), "test", __LINE__);
    // A null light makes the separate values count: sector 3, position, colour, radius and flag.
    // With a light given they would be ignored.
    args(base, none(), 3, 1.0f, 2.0f, 3.0f, 10, 20, 30, 50.0f, 4);
    runint("zt_base_launchimmediatelight");
    args(base);
    EXPECT_EQ(runvoid("zt_base_getimmediatelightxarray"), base->immediatelight);
    ASSERT_EQ(zt_xarray_getnbcell(base->immediatelight), 1);
    const auto* light = static_cast<zt_tlight*>(zt_xarray_getcell(base->immediatelight, 0, 0));
    EXPECT_EQ(light->currentsector, 3);
    EXPECT_EQ(light->pos[1], 2.0f);
    EXPECT_EQ(light->color[1], 10);
    EXPECT_EQ(light->color[3], 30);
    EXPECT_EQ(light->radius, 50.0f);
    EXPECT_EQ(light->flag, 4u);
    zt_xarray_freedebug(base->immediatelight, "test", __LINE__);
    base->immediatelight = nullptr;
    EXPECT_FALSE(reported("zt_base"));
}

// The camera functions read their arguments in order and write their results back: the
// position and angles into arguments 1 to 3, the aimed angles into 7 and 8, the followed
// camera's position over the target.
TEST_F(BaseBind, CameraResultsAreWrittenBack)
{
    args(base, 4.0f, 5.0f, 6.0f);
    runint("zt_base_setcamerapos");
    args(base, 1, 2, 3);
    runint("zt_base_setcameraang");
    // The slots are overwritten with zeros first; otherwise the values just set could still be in
    // them and the check would pass without a write-back.
    args(base, 0.0f, 0.0f, 0.0f);
    runint("zt_base_getcamerapos");
    EXPECT_EQ(outfloat(1), 4.0f);
    EXPECT_EQ(outfloat(3), 6.0f);
    args(base, 0, 0, 0);
    runint("zt_base_getcameraang");
    EXPECT_EQ(outint(1), 1);
    EXPECT_EQ(outint(3), 3);

    // With all angles at 0 the move follows the axes and is subtracted, so x goes from 4 to 3.
    args(base, 0, 0, 0);
    runint("zt_base_setcameraang");
    args(base, 1.0f, 0.0f, 0.0f);
    runint("zt_base_movecamera");
    EXPECT_EQ(base->camerapos[0], 3.0f);

    // Slots 1 to 3 hold the camera, 4 to 6 the target, 7 and 8 the angles to be filled in, and 9
    // the third angle. The 99s have to be overwritten.
    args(base, 1.0f, 2.0f, 3.0f, 11.0f, -8.0f, 30.0f, 99, 99, 17);
    runint("zt_base_setcameratarget");
    int32_t ax = 0, ay = 0;
    zt_eng3d_vectortoangle(&ax, &ay, 1, 2, 3, 11, -8, 30);
    EXPECT_EQ(outint(7), ax);
    EXPECT_EQ(outint(8), ay);
    EXPECT_EQ(base->cameraang[2], 17);
    EXPECT_EQ(base->camerapos[1], 2.0f);

    // The target (5, 0, 0) goes in and the camera comes back in the same slots: height 10 raises y
    // and distance 100 moves z, giving (5, 10, 100).
    args(base, 5.0f, 0.0f, 0.0f, 0, 0, 0, 10.0f, 100.0f);
    runint("zt_base_setcamerafollow");
    EXPECT_EQ(outfloat(1), 5.0f);
    EXPECT_EQ(outfloat(2), 10.0f);
    EXPECT_EQ(outfloat(3), 100.0f);
    EXPECT_EQ(base->camerapos[2], 100.0f);
    args(base);
    EXPECT_EQ(runint("zt_base_getcamerasector"), base->camerasector);
    EXPECT_FALSE(reported("zt_base"));
}

// A base without scripts gives size 0 and a null blob; a blob set is given back as it is.
TEST_F(BaseBind, TheScriptBlobTravelsThroughTheArguments)
{
    // The slots start with 7 and a real address, so 0 and null can be there afterwards only if the
    // binding has written them.
    int marker = 0;
    args(base, 7, static_cast<const void*>(&marker));
    EXPECT_EQ(runint("zt_base_getvez"), 0);
    EXPECT_EQ(outint(1), 0);
    EXPECT_EQ(outvoid(2), nullptr);

    void* blob = zt_mem_allocdebug(32, "test", __LINE__);
    args(base, 32, static_cast<const void*>(blob));
    runint("zt_base_setvez");
    args(base, 0, none());
    runint("zt_base_getvez");
    EXPECT_EQ(outint(1), 32);
    EXPECT_EQ(outvoid(2), blob);
}

// Flags, locks, the quit request and the pointers that scripts read.
TEST_F(BaseBind, StateOfScripts)
{
    const struct
    {
        const char* set;
        const char* clear;
        const char* get;
        uint32_t bit;
    } locks[] = {
        {"lock", "unlock", "getlock", ZT_BASE_FLAGLOCK},
        {"lockdisplay", "unlockdisplay", "getlockdisplay", ZT_BASE_FLAGLOCKDISPLAY},
    };
    for (const auto& l : locks) {
        args(base);
        runint(full(l.set).c_str());
        EXPECT_EQ(base->flag & l.bit, l.bit) << l.set;
        EXPECT_EQ(runint(full(l.get).c_str()), 1) << l.get;
        runint(full(l.clear).c_str());
        EXPECT_EQ(runint(full(l.get).c_str()), 0) << l.get;
    }
    args(base, 7);
    runint("zt_base_setflagquit");
    EXPECT_EQ(base->quitcode, 7);
    EXPECT_NE(base->flag & ZT_BASE_FLAGQUIT, 0u);

    int handle = 0;
    args(base, static_cast<const void*>(&handle), none());
    runint("zt_base_setparentclass");
    args(base);
    EXPECT_EQ(runvoid("zt_base_getparentclass"), &handle);
    // The handle is a local variable and not an object the base could delete, so the pointer has
    // to be cleared before TearDown frees the base.
    base->parentclass = nullptr;
    EXPECT_EQ(runvoid("zt_base_getworld3d"), base->world3d);
    EXPECT_EQ(runvoid("zt_base_getname"), base->name);
    EXPECT_EQ(runvoid("zt_base_getprojectilexarray"), nullptr);

    EXPECT_EQ(runvoid("zt_base_getinstalledbase"), nullptr);
    // The look-up takes no base and answers the global main_tbase. The test sets that by hand and
    // resets it, so that no later test finds a base that has been freed.
    main_tbase = base;
    EXPECT_EQ(runvoid("zt_base_getinstalledbase"), base);
    main_tbase = nullptr;
    EXPECT_FALSE(reported("zt_base"));
}

// The display functions forward to the base's frame: a forced frame is marked drawn, so the
// frame's own end reports the missing start, and the next start clears the mark.
TEST_F(BaseBind, DisplayFunctionsDriveTheFrame)
{
    constexpr const char* kReport = "Error, zt_base::startdisplay() was not called!";
    // The base is made to look installed through its flag alone, without running an install; the
    // flag is taken off again before TearDown.
    base->flag |= ZT_BASE_FLAGINSTALLED;
    base->immediatelight = zt_xarray_newfreelistdebug(sizeof(zt_tlight), "test", __LINE__);
    zt_testcapture().clear();
    args(base);
    EXPECT_EQ(runint("zt_base_forcedisplay"), 0);
    EXPECT_NE(base->flag & ZT_BASE_FLAGFORCEDISPLAY, 0u);
    EXPECT_FALSE(zt_testcapture().printed(kReport));
    runint("zt_base_enddisplay");
    EXPECT_TRUE(zt_testcapture().printed(kReport));
    runint("zt_base_startdisplay");
    EXPECT_EQ(base->flag & ZT_BASE_FLAGFORCEDISPLAY, 0u);
    // The capture still holds the earlier report, which would make the next check fail even though
    // this frame has its start.
    zt_testcapture().clear();
    runint("zt_base_enddisplay");
    EXPECT_FALSE(zt_testcapture().printed(kReport));
    zt_xarray_freedebug(base->immediatelight, "test", __LINE__);
    base->immediatelight = nullptr;
    base->flag &= ~ZT_BASE_FLAGINSTALLED;
    EXPECT_FALSE(reported("zt_base"));
}

// The collision tests take the start and radius before the end point and the flags, and give
// the corrected end point and the normal back in arguments 6 to 11, as the base's own tests
// find them.
TEST_F(BaseBind, CollisionTestsWriteTheEndAndNormalBack)
{
    zt_base_insertmodel(base, "pillar");
    base->model[0].flag = ZT_MODEL_FLAGCOLCYLINDER;
    zt_base_insertactor(base, "pillar", 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
    zt_tactor* actor = &base->actor[0];
    zt_actor_setfirstpos(actor, 0.0f, 0.0f, 0.0f);
    actor->colcylinderheight = 100.0f;
    actor->colcylinderradius = 10.0f;
    actor->colcylinderid = 1;
    zt_teventbox* box = zt_eventbox_new();
    zt_eventbox_setfirstpos(box, 0.0f, 300.0f, 0.0f);
    zt_eventbox_enable(box);
    zt_eventbox_setcollisionid(box, 1);
    zt_base_inserteventbox(base, box);

    // The pillar cases run along x from -100 to 100 and would cross the pillar's axis at 0; the
    // box cases run along y towards the box at 300, with z at 50.
    const struct
    {
        const char* what;
        const char* verb;
        float sx, sy, sz, radius, ex, ey, ez;
        int flags;
    } cases[] = {
        {"cylinder past the pillar", "testcol3dcylinder", -100, -50, 0, 10, 100, -50, 0, 2},
        {"sphere past the pillar", "testcol3dsphere", -100, -50, 0, 10, 100, -50, 0, 2},
        {"cylinder into the box", "testcol3dcylinder", 0, 100, 50, 5, 0, 250, 50, 0},
        {"sphere into the box", "testcol3dsphere", 0, 150, 50, 5, 0, 250, 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        float e[3] = {c.ex, c.ey, c.ez}, n[3] = {};
        auto* test = std::string(c.verb) == "testcol3dcylinder" ? zt_base_testcol3dcylinder : zt_base_testcol3dsphere;
        // The base's own function gives the expected result. After the id it takes pointers to the
        // end and the normal, then the flags, the start and the radius, whereas the script passes
        // start and radius first.
        const int want = test(base, 1, &e[0], &e[1], &e[2], &n[0], &n[1], &n[2], c.flags, c.sx, c.sy, c.sz, c.radius);
        // Guards the case itself: if the end point came back unchanged, nothing was hit and the
        // comparison below would prove little.
        EXPECT_NE(e[0] != c.ex || e[1] != c.ey || e[2] != c.ez, false) << "the case meets something";
        // Slots 2 to 5 hold start and radius, 6 to 8 the end and 9 the flags. The normal comes
        // back in 9 to 11, so slot 9 goes in as the int flags and comes out as the float x of the
        // normal.
        args(base, 1, c.sx, c.sy, c.sz, c.radius, c.ex, c.ey, c.ez, c.flags, 0.0f, 0.0f);
        EXPECT_EQ(runint(full(c.verb).c_str()), want);
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(outfloat(6 + k), e[k]) << k;
            EXPECT_EQ(outfloat(9 + k), n[k]) << k;
        }
    }
    EXPECT_FALSE(reported("zt_base"));
}

// A script compiled by the engine's toolchain knows the base functions from the standard header.
class BaseScript : public ZtVekCompileTest
{
protected:
    zt_testfolder disc;
};

// The result packs two answers into one int: the index of the actor plus ten times the number of
// actors. The camera variables, size and data are passed to functions that write to them, so the
// test can read those results out of the script afterwards.
const char kScript[] = R"(class level
dim base,zt_tbase
dim actor,zt_tactor
dim size,int
dim data,void
dim x,float
dim y,float
dim z,float
dim n,int
dim found,int
label main
  zt_base_insertmodel(base, string::"swan")
  zt_base_insertmodel(base, string::"prince")
  zt_base_insertactor(base, string::"odette", 0, 1.0, 2.0, 3.0, 0, 0, 0)
  zt_base_insertactor(base, string::"siegfried", 1, 4.0, 5.0, 6.0, 0, 0, 0)
  actor = zt_base_getnamedactor(base, string::"Siegfried")
  found = zt_base_getactorindex(base, actor)
  n = zt_base_getnbactor(base)
  n = n * 10
  found = found + n
  size = 7
  zt_base_getvez(base, size, data)
  x = 5.0
  y = 0.0
  z = 0.0
  zt_base_setcamerafollow(base, x, y, z, 0, 0, 0, 10.0, 100.0)
  return(found)
)";

TEST_F(BaseScript, ScriptsFillBasesAndPlaceTheCamera)
{
    disc.write("level.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("level.vek");
    // Messages of the compiler are turned into failures before the null check, so that a failed
    // load shows its reason.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    // The test sets up the field and the welding size itself, as BaseBind does in its SetUp, and
    // again ahead of the block count.
    zt_sys_setfield(zt_field_new());
    zt_eng3d_setweldingsize(1.0f);
    const int blocks = zt_lowmem_getnbusedblock();
    zt_tbase* base = zt_base_new();
    // Pointers enter the script through the 64-bit member of its variables. The variable data
    // starts at 1, so the null found later must have been written by the script's call.
    variable(vekclass, "base").l = reinterpret_cast<int64_t>(base);
    variable(vekclass, "data").l = 1;
    // The actor siegfried is found at index 1 although the script asks for Siegfried, and there
    // are two actors: 2 * 10 + 1 = 21.
    EXPECT_EQ(run(vekclass, "main"), 2 * 10 + 1);
    EXPECT_EQ(zt_vek_getvariableint(zt_vek_getnamedvariable(vekclass, "size")), 0) << "a base without scripts";
    EXPECT_EQ(zt_vek_getvariablevoid(zt_vek_getnamedvariable(vekclass, "data")), nullptr);
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "y")), 10.0f);
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "z")), 100.0f);
    EXPECT_EQ(base->actor[1].firstpos[2], 6.0f);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
    zt_base_free(base);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    zt_field_free(zt_sys_getfield());
    zt_sys_setfield(nullptr);
}

// A script drives a level's frame cycle; the keeper class stands for the base class and keeps
// what the sequence labels receive.
const char kDriver[] = R"(class driver
dim level,zt_tbase
dim sequence,void
dim installed,int
dim managing,int
dim code,int
dim again,int
label open
  zt_base_install(level)
  installed = zt_base_isinstalled(level)
  zt_base_startmanage(level)
  zt_base_forcemanageautomat(level)
  managing = zt_base_ismanaging(level)
  return(0)
label close
  zt_base_endmanage(level)
  zt_base_setflagquit(level, 7)
  code = zt_base_flush(level)
  again = zt_base_manage(level)
  managing = zt_base_ismanaging(level)
  return(0)
label keep
  zt_base_loadsequence(level, sequence)
  zt_base_savesequence(level, sequence)
  return(0)
label restart
  zt_base_restart(level)
  installed = zt_base_isinstalled(level)
  return(0)
label stop
  zt_base_uninstall(level)
  installed = zt_base_isinstalled(level)
  return(0)
)";

// Each label takes the sequence pointer from the script stack and counts its calls, so the test
// sees both that the right label ran and what it was given.
const char kKeeper[] = R"(class keeper
dim kept,void
dim loads,int
dim saves,int
label memorycardload
  zt_vek_popvoid(kept)
  loads += 1
  return(0)
label memorycardsave
  zt_vek_popvoid(kept)
  saves += 1
  return(0)
)";

TEST_F(BaseScript, ScriptsDriveTheFrameCycle)
{
    zt_tvek* driver = nullptr;
    zt_tvek* keeper = nullptr;
    for (auto [name, source, vekclass] :
         {std::tuple{"driver.vek", kDriver, &driver}, {"keeper.vek", kKeeper, &keeper}}) {
        disc.write(name, source);
        zt_vektools_setflag(0);
        *vekclass = zt_vektools_loadvek(name);
        for (const std::string& line : printed())
            ADD_FAILURE() << line;
        ASSERT_NE(*vekclass, nullptr) << name;
    }
    zt_sys_setfield(zt_field_new());
    zt_tbase* base = zt_base_new();
    int sequence = 0;
    variable(driver, "level").l = reinterpret_cast<int64_t>(base);
    // Just the address of this int matters: it travels from the driver through the base to the
    // keeper and is compared there.
    variable(driver, "sequence").l = reinterpret_cast<int64_t>(&sequence);
    auto value = [&](zt_tvek* vekclass, const char* name) { return variable(vekclass, name).i; };

    // The labels run in the order of a level's life, and the base keeps its state between them.
    // The first leaves the base installed and inside a managed frame, which close then ends.
    run(driver, "open");
    EXPECT_EQ(main_tbase, base);
    EXPECT_EQ(value(driver, "installed"), 1);
    EXPECT_EQ(value(driver, "managing"), 1);
    EXPECT_NE(base->flag & ZT_BASE_FLAGAUTOMATDONE, 0u);

    // The quit request carries 7, which flush answers. A manage after it answers -1, and the base
    // is no longer managing.
    run(driver, "close");
    EXPECT_EQ(value(driver, "code"), 7);
    EXPECT_EQ(value(driver, "again"), -1);
    EXPECT_EQ(value(driver, "managing"), 0);

    // The keeper becomes the base class, without the labels of install and uninstall.
    base->baseclass = keeper;
    // These indices refer to labels of the base class; -1 says that the keeper has no such label,
    // so the restart below does not try to run one.
    base->labelinstall = base->labeluninstall = -1;
    run(driver, "keep");
    EXPECT_EQ(value(keeper, "loads"), 1);
    EXPECT_EQ(value(keeper, "saves"), 1);
    EXPECT_EQ(variable(keeper, "kept").l, reinterpret_cast<int64_t>(&sequence));

    run(driver, "restart");
    EXPECT_EQ(value(driver, "installed"), 1);
    EXPECT_EQ(base->baseclass, nullptr) << "the classes come again from the blob, which has none";

    // Uninstalling has to clear main_tbase too, before the base is freed, or the global would
    // point at freed memory.
    run(driver, "stop");
    EXPECT_EQ(value(driver, "installed"), 0);
    EXPECT_EQ(main_tbase, nullptr);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
    // Catches what was printed while the labels ran; the earlier check covered loading.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    zt_base_free(base);
    zt_field_free(zt_sys_getfield());
    zt_sys_setfield(nullptr);
}

} // namespace
