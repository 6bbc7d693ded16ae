// The skin module's script bindings: what zt_skin_ginstall publishes, null records reported with
// the results the module gives them, arguments read in the script's order and the counter written
// back, the weld accessors and the skin files of scripts.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// The published names after "zt_skin_", in order.
const char kNames[] =
    "ginstall getparentclass setparentclass new load loadchunck save savechunck free copy check install uninstall "
    "process setscn3d freescn3d getscn3d generatelod freelod makeweld deleteweld getnbweld weldgetsrcobj3d "
    "weldgetdstobj3d weldgetnbvertexlink weldgetsrcvertexlink weldgetdstvertexlink insertanim clonelodanim "
    "cloneanim uncloneanim replaceanim deleteanim optimizeanim initanim updateanim getnbanim getnamedanim "
    "getanimname setanimname getanimstart getanimsize getanimevent setanimevent getanimblend setanimblend "
    "getanimblendanim setanimblendanim initanimblend initanimblendanim";

// A verb listed here is expected to return a pointer. A binding that starts returning one must be
// added here, or the tests below will expect an int from it.
const char kPointers[] = "getparentclass new load loadchunck copy getscn3d getanimname";

std::string full(const std::string& verb) { return "zt_skin_" + verb; }

// Gives the return type a binding is expected to publish. The install test compares it with the
// registration, and the null test uses it to choose which runner reads the result. Verbs that are
// neither initanimblend nor in kPointers count as int, including those whose answer a script would
// ignore.
int kindof(const std::string& verb)
{
    if (verb == "initanimblend")
        return ZT_VEK_TYPEFLOAT;
    return zt_bindlisted(kPointers, verb) ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT;
}

// The bindings over a world and a skin of two touching boxes, the second welded to the first,
// with two animations.
class SkinBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_skin_ginstall(nullptr);
        // The baseline is taken after the module is installed and before the field, world and skin
        // exist, so TearDown can expect the same count once those three are freed.
        blocks = zt_lowmem_getnbusedblock();
        zt_sys_setfield(zt_field_new());
        world = zt_world3d_new("world");
        skin = zt_skin_new();
        zt_tscn3d* scene = zt_scn3d_new();
        zt_scn3d_createbox(scene, "lvod0_body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
        // Two units along x puts the arm face to face with the body. No test here calls makeweld:
        // the weld that the accessors read already exists when zt_skin_setscn3d returns.
        zt_scn3d_createbox(scene, "weld0_arm", 0, 7, 255, 200, 200, 200, 2, 0, 0, 1, 1, 1);
        zt_skin_setscn3d(world, skin, scene);
        skin->scn3d[0]->quaternspeed = 65536;
        for (const char* name : {"walk", "wave"}) {
            // Inserting at the current count appends. The call also raises nbanim through its
            // address, so the start computed below sees 1 for walk and 2 for wave: walk covers
            // frames 0 to 4 and wave 5 to 9.
            zt_tskinanim* anim = zt_array_insertcell(&skin->nbanim, &skin->anim, skin->nbanim, "test", __LINE__);
            *anim = {};
            zt_str_copy(anim->name, name);
            // Zero would be a valid index and name walk, so having no blend animation is stored as
            // -1.
            anim->blendanim = -1;
            anim->size = 5;
            anim->event = 2;
            anim->start = skin->nbanim == 1 ? 0 : 5;
        }
    }

    void TearDown() override
    {
        // The skin goes first because freeing it takes the world. The field is freed through
        // zt_sys_getfield before that pointer is cleared, and the block count is compared after
        // all three are gone.
        zt_skin_free(world, skin);
        zt_world3d_free(world);
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtBindTest::TearDown();
    }

    // Passes a null as const void*, the same type the real records are cast to, so args treats
    // both alike.
    static const void* none() { return nullptr; }
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    static int outint(int slot) { return zt_plugin_callbackgetintparameter(slot); }
    // Fills count slots from first on with -7.0, a value the tests do not expect from a binding,
    // so that a slot written during a call stands out afterwards.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetfloatparameter(slot, -7.0f);
    }

    // The fixture owns both records and frees them in TearDown, so a test that exercises
    // zt_skin_free has to use another skin.
    zt_tworld3d* world = nullptr;
    zt_tskin* skin = nullptr;

private:
    int blocks = 0;
};

TEST_F(SkinBind, InstallPublishesEveryFunctionInOrder)
{
    const std::vector<std::string> verbs = zt_bindwords(kNames);
    std::vector<std::string> texts;
    std::vector<zt_bindname> names;
    for (const std::string& verb : verbs)
        texts.push_back(full(verb));
    // This needs a loop of its own, after texts is complete: growing the vector may move its
    // strings, and a c_str taken earlier would then dangle. texts must also outlive names for the
    // same reason.
    for (size_t k = 0; k < verbs.size(); k++)
        names.push_back({texts[k].c_str(), kindof(verbs[k])});
    ASSERT_EQ(names.size(), 50u);
    zt_plugin_callbackfree();
    checkinstall(zt_skin_ginstall, names);
}

// Every function of a record reports a null one and answers 0 (null), but initanimblend, which
// answers 1.0; the writers take a null skin as an empty one.
TEST_F(SkinBind, NullRecordsAreReported)
{
    // ginstall and new take no skin or world to check, and the two writers accept a null skin, so
    // none of the four would give the report expected below.
    const std::set<std::string> unchecked = {"ginstall", "new", "save", "savechunck"};
    for (const std::string& verb : zt_bindwords(kNames)) {
        if (unchecked.count(verb) != 0)
            continue;
        const std::string name = full(verb);
        args(none());
        // Slot 0 holds the null record and slots 1 to 15 the marker. A binding that wrote an
        // output before checking its record would change one of them, which the loop at the end
        // detects.
        mark(1, 15);
        if (kindof(verb) == ZT_VEK_TYPEPOINTER)
            EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
        else if (kindof(verb) == ZT_VEK_TYPEFLOAT)
            EXPECT_EQ(runfloat(name.c_str()), 1.0f) << name;
        else
            EXPECT_EQ(runint(name.c_str()), 0) << name;
        EXPECT_TRUE(reported("zt_skin")) << name;
        for (int slot = 1; slot < 16; slot++)
            EXPECT_EQ(outfloat(slot), -7.0f) << name << " wrote " << slot;
    }
}

// The world comes first where a function needs one; the skin (and the scene) after it are
// reported as well.
TEST_F(SkinBind, WorldFirstFunctionsReportTheSkinToo)
{
    for (const char* verb : {"free", "install", "uninstall", "setscn3d", "freescn3d", "freelod"}) {
        // The world is valid here, so a report can come only from the null after it.
        args(static_cast<const void*>(world), none(), 0);
        EXPECT_EQ(runint(full(verb).c_str()), 0);
        EXPECT_TRUE(reported("zt_skin")) << verb;
    }
    args(static_cast<const void*>(world), static_cast<const void*>(skin), none());
    runint("zt_skin_setscn3d");
    EXPECT_TRUE(reported("zt_skin")) << "no scene";

    // A copy is freed because TearDown still needs the original. With two valid records the call
    // must stay silent.
    zt_tskin* other = zt_skin_copy(skin);
    args(static_cast<const void*>(world), static_cast<const void*>(other));
    runint("zt_skin_free");
    EXPECT_FALSE(reported("zt_skin"));
}

TEST_F(SkinBind, UpdateanimWritesTheCounterBack)
{
    // Slot 3 is both input and output. The counter goes in as 6, past walk's last frame 4, and
    // comes back as 2, walk's event frame. The 6 that the call answers is a separate value, the
    // one the script further down keeps as flags.
    args(static_cast<const void*>(skin), 0, 3, 6);
    EXPECT_EQ(runint("zt_skin_updateanim"), 6);
    EXPECT_EQ(outint(3), 2);
    args(static_cast<const void*>(skin), 1);
    EXPECT_EQ(runint("zt_skin_initanim"), 5);
    // The animation was stored as "wave", so finding it by "WAVE" shows that the lookup ignores
    // case.
    args(static_cast<const void*>(skin), "WAVE");
    EXPECT_EQ(runint("zt_skin_getnamedanim"), 1);
    EXPECT_STREQ(static_cast<const char*>((args(static_cast<const void*>(skin), 1), runvoid("zt_skin_getanimname"))),
                 "wave");
    zt_skin_setanimblend(skin, 1, 2);
    args(static_cast<const void*>(skin), 0, 1);
    EXPECT_EQ(runfloat("zt_skin_initanimblend"), 0.75f);
    // Index 7 is past the two animations and answers -1, the same value SetUp stores for no blend
    // animation.
    args(static_cast<const void*>(skin), 7);
    EXPECT_EQ(runint("zt_skin_getanimblendanim"), -1);
}

// The event frame is set only inside its animation.
TEST_F(SkinBind, EventFrameStaysInsideItsAnimation)
{
    // Event frames count from the animation's own start. Wave begins at 5 in the scene, yet with a
    // size of 5 it takes 0 to 4, so 4 is kept while 5 and -1 read back as 0. The rows run in order
    // on the same skin.
    const struct
    {
        int frame;
        int event;
    } cases[] = {{4, 4}, {0, 0}, {5, 0}, {-1, 0}, {3, 3}};
    for (const auto& c : cases) {
        args(static_cast<const void*>(skin), 1, c.frame);
        runint("zt_skin_setanimevent");
        args(static_cast<const void*>(skin), 1);
        EXPECT_EQ(runint("zt_skin_getanimevent"), c.event) << c.frame;
    }
    // Index 2 is the first one past walk and wave.
    args(static_cast<const void*>(skin), 2);
    EXPECT_EQ(runint("zt_skin_getanimevent"), 0);
}

// The weld accessors read the weld and its links, 0 for any index out of range.
TEST_F(SkinBind, WeldAccessorsReadTheLinks)
{
    // An assert rather than an expect, because the next lines index the first weld and read its
    // first link.
    ASSERT_EQ(zt_skin_getnbweld(skin, 0), 1);
    const zt_tskinweld& weld = skin->weld[0][0];
    const auto* first = static_cast<const zt_tskinvertexlink*>(zt_xarray_getcell(weld.vertexlink, 0, 0));
    // Rows give level, weld and link, and verbs that need fewer arguments are passed the rest
    // anyway. The body is object 0 and the arm object 1. Bad levels and welds are tried mainly on
    // weldgetdstobj3d because its valid answer is 1, so a 0 there means the index was refused.
    const struct
    {
        const char* verb;
        int lod;
        int weld;
        int link;
        int answer;
    } cases[] = {
        {"weldgetsrcobj3d", 0, 0, 0, 0},
        {"weldgetdstobj3d", 0, 0, 0, 1},
        {"weldgetnbvertexlink", 0, 0, 0, zt_xarray_getnbcell(weld.vertexlink)},
        {"weldgetsrcvertexlink", 0, 0, 0, first->src},
        {"weldgetdstvertexlink", 0, 0, 0, first->dst},
        {"weldgetdstobj3d", 0, 1, 0, 0},
        {"weldgetdstobj3d", 1, 0, 0, 0},
        {"weldgetdstobj3d", -1, 0, 0, 0},
        {"weldgetnbvertexlink", 0, -1, 0, 0},
        {"weldgetsrcvertexlink", 0, 0, 9999, 0},
        {"weldgetdstvertexlink", 0, 0, -1, 0},
    };
    EXPECT_NE(first->dst, 0) << "a link whose answer is not 0 by chance";
    for (const auto& c : cases) {
        args(static_cast<const void*>(skin), c.lod, c.weld, c.link);
        EXPECT_EQ(runint(full(c.verb).c_str()), c.answer) << c.verb << " " << c.lod << " " << c.weld << " " << c.link;
    }
}

// Process takes its arguments in the engine function's order (the registry's sixteen slots stop
// before the mode, which reads as mode 0).
TEST_F(SkinBind, ProcessTakesTheEngineOrder)
{
    // The arguments fill slots 0 to 15: skin, world, level, position, three angles, parent matrix,
    // the attached skin with its level and object, then counter, blend counter and blend factor.
    // Mostly distinct values make a swapped slot visible.
    args(static_cast<const void*>(skin), static_cast<const void*>(world), 0, 1.0f, 2.0f, 3.0f, 0, 2048, 0, none(),
         none(), 0, none(), 7u, 0u, 1.0f);
    runint("zt_skin_process");
    const zt_tscn3d* scene = skin->scn3d[0];
    // Counter 7 arrives from slot 13. In mode 0 the camera is the negated position, so 1 and 3
    // give -1 and -3. An angle of 2048 is a quarter of the 8192-step circle, which puts minus its
    // sine, -1, in cell 2.
    EXPECT_EQ(scene->count, 7u);
    EXPECT_EQ(scene->camerapos[0], -1.0f);
    EXPECT_EQ(scene->camerapos[2], -3.0f);
    EXPECT_NEAR(scene->worldmatrix.m[2], -1.0f, 1e-6f);
}

// A skin saved by a script loads back; a missing file or a null world gives no skin.
TEST_F(SkinBind, ScriptsSaveAndLoadSkinFiles)
{
    zt_filememory_directcreate("dancer.skn");
    args(static_cast<const void*>(skin), "dancer.skn");
    runint("zt_skin_save");
    args(static_cast<const void*>(world), "dancer.skn");
    auto* back = static_cast<zt_tskin*>(runvoid("zt_skin_load"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->nbanim, 2);
    EXPECT_EQ(back->nbweld[0], 1);
    // The loaded skin belongs to the caller, and leaving it would upset the block count in
    // TearDown.
    zt_skin_free(world, back);
    // A missing file is an ordinary failure: the script gets null and nothing is reported, unlike
    // a null record.
    args(static_cast<const void*>(world), "missing.skn");
    EXPECT_EQ(runvoid("zt_skin_load"), nullptr);
    EXPECT_FALSE(reported("zt_skin"));

    // Saving a null skin replaces the contents of the file that loaded correctly above, so the
    // same load now answers null.
    args(none(), "dancer.skn");
    runint("zt_skin_save");
    args(static_cast<const void*>(world), "dancer.skn");
    EXPECT_EQ(runvoid("zt_skin_load"), nullptr) << "a null skin is an empty chunk";
    zt_filememory_uninstall("dancer.skn");
}

// A script compiled by the engine's toolchain knows the skin functions from the standard header
// and calls them through the engine's registration.
class SkinScript : public ZtVekCompileTest
{
protected:
    zt_testfolder disc;
};

// The result packs four single-digit values into one int. With flags 6, counter 2, two animations
// and one weld, n goes 6, 60, 62, 620, 622, 6220, 6221. The counter is read after
// zt_skin_updateanim to show that the change reached the script's own variable.
const char kScript[] = R"(class skins
dim world,void
dim skin,zt_tskin
dim counter,int
dim flags,int
dim n,int
label main
  skin = zt_skin_load(world, string::"dancer.skn")
  counter = 6
  flags = zt_skin_updateanim(skin, 0, 3, counter)
  n = flags * 10
  n = n + counter
  n = n * 10
  n = n + zt_skin_getnbanim(skin)
  n = n * 10
  n = n + zt_skin_getnbweld(skin, 0)
  zt_skin_free(world, skin)
  return(n)
)";

TEST_F(SkinScript, ScriptsLoadAndAnimateSkins)
{
    zt_sys_setfield(zt_field_new());
    zt_tworld3d* world = zt_world3d_new("world");
    zt_tskin* skin = zt_skin_new();
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createbox(scene, "lvod0_body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
    zt_scn3d_createbox(scene, "weld0_arm", 0, 7, 255, 200, 200, 200, 2, 0, 0, 1, 1, 1);
    zt_skin_setscn3d(world, skin, scene);
    skin->scn3d[0]->quaternspeed = 65536;
    // k equals the current count, so this appends. Names stay empty because the script refers to
    // animations by index.
    for (int k = 0; k < 2; k++) {
        zt_tskinanim* anim = zt_array_insertcell(&skin->nbanim, &skin->anim, k, "test", __LINE__);
        *anim = {};
        anim->blendanim = -1;
        anim->size = 5;
        anim->event = 2;
    }
    int handle = -1;
    zt_file_open("dancer.skn", &handle, 0);
    // This writer works on a handle the caller opened, and the file is closed before the script
    // reads it.
    zt_skin_savechunck(skin, handle);
    zt_file_close(handle);
    // Freed before the script runs, so the skin it animates can only come from the file.
    zt_skin_free(world, skin);

    disc.write("skins.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("skins.vek");
    // Compiler messages become failures ahead of the assert, so they are still shown when no class
    // comes back.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    // The script never sets world itself. It has to be filled in by name before main runs, since
    // loading and freeing the skin both use it.
    zt_vek_setvariablevoid(zt_vek_getnamedvariable(vekclass, "world"), world);
    EXPECT_EQ(run(vekclass, "main"), 6221) << "wrapped onto the event frame, two animations, one weld";
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
    zt_world3d_free(world);
    zt_field_free(zt_sys_getfield());
    zt_sys_setfield(nullptr);
}

} // namespace
