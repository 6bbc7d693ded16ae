// The model module's script bindings: what zt_model_ginstall publishes, null records reported
// with the answers the module gives them, the second arguments some functions also require,
// out-results written back, the functions only scripts have, and model files saved and loaded by
// scripts.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// The published names after "zt_model_", in order.
const char kNames[] =
    "ginstall getparentclass setparentclass load loadchunck save savechunck getfield setfield getname setname "
    "getskin insertskin insertskinlod deleteskin getcustomskin setcustomskin insertanim cloneanim uncloneanim "
    "replaceanim deleteanim insertweld deleteweld getdynamiclighttype setdynamiclighttype "
    "setflagmirrorcolcylinder unsetflagmirrorcolcylinder getflagmirrorcolcylinder setflagdynamiccollision "
    "unsetflagdynamiccollision getflagdynamiccollision getflagnostaticgeom setflagnostaticgeom "
    "getflagdynamicgeom setflagdynamicgeom getmass setmass autocol3dcylinder getcolcylinder setcolcylinder "
    "insertgroupanim deletegroupanim freegroupanim getnbgroupanim getindexedgroupanim getnamedgroupanim "
    "getgroupanimindex getgroupanimname getgroupanimnbanim getgroupanimindexanim getrandomgroupanim "
    "checkgroupanim";

// The functions whose answer is a pointer. Whatever is not listed here is taken as an int by
// kindof, so a new function that returns a pointer has to be added here as well as to kNames.
const char kPointers[] =
    "getparentclass load loadchunck getfield getcustomskin getname getskin getindexedgroupanim getgroupanimname";

std::string full(const std::string& verb) { return "zt_model_" + verb; }

// The kind decides two things: what the install test expects to be published, and whether the null
// test calls through runvoid or runint.
int kindof(const std::string& verb) { return zt_bindlisted(kPointers, verb) ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT; }

// Gives bases, models and scenes one common pointer type, so that argument lists and tables can
// mix them.
const void* v(const void* pointer) { return pointer; }

// The bindings over a base of two models; the first has a skin of two touching boxes (not
// welded) with three animations.
class ModelBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_model_ginstall(nullptr);
        // Counted after the bindings are installed but before the field, the world and the models
        // exist. Whatever is allocated from here on must be gone again when TearDown compares.
        blocks = zt_lowmem_getnbusedblock();
        zt_sys_setfield(zt_field_new());
        zt_eng3d_setweldingsize(1.0f);
        base.world3d = world = zt_world3d_new("world");
        model = addmodel("dancer");
        zt_tscn3d* scene = zt_scn3d_new();
        zt_scn3d_createbox(scene, "body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
        // Placed 2 units along x from the body, which puts the two boxes side by side. They are
        // the single pair that the weld test later counts.
        zt_scn3d_createbox(scene, "arm", 0, 7, 255, 200, 200, 200, 2, 0, 0, 1, 1, 1);
        model->skin = zt_skin_new();
        zt_skin_setscn3d(world, model->skin, scene);
        // Each turn appends at the current end and uses the returned cell at once, because the
        // next insertion may move the array. With size 1 and start k the animations cover frames
        // 0, 1 and 2, one each.
        for (int k = 0; k < 3; k++) {
            zt_tskinanim* anim =
                zt_array_insertcell(&model->skin->nbanim, &model->skin->anim, model->skin->nbanim, "test", __LINE__);
            *anim = {};
            anim->blendanim = -1;
            anim->size = 1;
            anim->start = k;
        }
        other = addmodel("pupil");
        // Adding the second model may have moved the array, so the first pointer is fetched again.
        // A test that adds further models has to refresh both model and other in the same way.
        model = &base.model[0];
    }

    // The contents of the models go first, while the world that zt_skin_free needs still exists,
    // then the model array, the world and the system field. The block count is compared last,
    // before the parent fixture closes down.
    void TearDown() override
    {
        for (int32_t i = 0; i < base.nbmodel; i++) {
            zt_tmodel& m = base.model[i];
            // The parent class belongs to whoever set it, so it is released through the function
            // stored beside it, and skipped when there is none.
            if (m.parentclassfree != nullptr)
                m.parentclassfree(m.parentclass);
            zt_model_freegroupanim(&m);
            // The second model has no skin in most tests, so this call also runs with a null skin.
            zt_skin_free(world, m.skin);
            zt_field_free(m.field);
        }
        zt_array_free(&base.nbmodel, &base.model, "test", __LINE__);
        zt_world3d_free(world);
        zt_field_free(zt_sys_getfield());
        // The system pointer is cleared because the field behind it has just been freed.
        zt_sys_setfield(nullptr);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtBindTest::TearDown();
    }

    // Appends a named model at the end of the base. Model pointers obtained earlier may be stale
    // afterwards.
    zt_tmodel* addmodel(const char* name)
    {
        zt_tmodel* cell = zt_array_insertcell(&base.nbmodel, &base.model, base.nbmodel, "test", __LINE__);
        zt_str_copy(cell->name, name);
        return cell;
    }

    // A null with a pointer type, so that it is passed as a null record and not as a number.
    static const void* none() { return nullptr; }
    // Out-results come back in the same parameter slots that carried the arguments, so a result is
    // read by its argument position.
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    // Fills count slots from first on with -7, a value no test here expects as a result, so a slot
    // that was not written can be recognised.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetfloatparameter(slot, -7.0f);
    }

    // Held by value and zero-filled, so the base itself adds nothing to the block count; what
    // hangs from it does.
    zt_tbase base{};
    zt_tworld3d* world = nullptr;
    zt_tmodel* model = nullptr;
    zt_tmodel* other = nullptr;

private:
    int blocks = 0;
};

TEST_F(ModelBind, InstallPublishesEveryFunctionInOrder)
{
    const std::vector<std::string> verbs = zt_bindwords(kNames);
    std::vector<std::string> texts;
    std::vector<zt_bindname> names;
    for (const std::string& verb : verbs)
        texts.push_back(full(verb));
    // Starts once texts is complete: every entry keeps a pointer into one of its strings, and a
    // further push_back could move them.
    for (size_t k = 0; k < verbs.size(); k++)
        names.push_back({texts[k].c_str(), kindof(verbs[k])});
    // Catches a word lost or joined to its neighbour in the list above, for instance through a
    // missing space between two string pieces.
    ASSERT_EQ(names.size(), 53u);
    // SetUp has already run the install, so its table is freed before checkinstall runs it again.
    zt_plugin_callbackfree();
    checkinstall(zt_model_ginstall, names);
}

// Every function reports a null first argument and answers 0 (null), getnamedgroupanim -1,
// without writing into the other arguments.
TEST_F(ModelBind, NullRecordsAreReported)
{
    for (const std::string& verb : zt_bindwords(kNames)) {
        const std::string name = full(verb);
        args(none());
        // Slot 0 holds the null record; slots 1 to 15 are marked and the same fifteen are checked
        // after the call.
        mark(1, 15);
        if (kindof(verb) == ZT_VEK_TYPEPOINTER)
            EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
        else
            EXPECT_EQ(runint(name.c_str()), verb == "getnamedgroupanim" ? -1 : 0) << name;
        EXPECT_TRUE(reported("zt_model")) << name;
        for (int slot = 1; slot < 16; slot++)
            EXPECT_EQ(outfloat(slot), -7.0f) << name << " wrote " << slot;
    }
}

// The functions that need a second record report it as well and then leave everything alone;
// the scene stays the script's.
TEST_F(ModelBind, SecondRecordsAreRequiredToo)
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createbox(scene, "body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 4, 4, 4);
    const struct
    {
        const char* verb;
        std::vector<const void*> arguments;
    } cases[] = {
        {"insertskin", {v(&base), none(), v(scene)}}, {"insertskin", {v(&base), v(model), none()}},
        {"deleteskin", {v(&base), none()}},           {"insertanim", {v(model), none()}},
        {"replaceanim", {v(model), none()}},
    };
    zt_tskin* skin = model->skin;
    for (const auto& c : cases) {
        // The rows differ in length, so the slots are filled one by one. The cast is there because
        // the setter takes a non-const pointer.
        for (int slot = 0; slot < int(c.arguments.size()); slot++)
            zt_plugin_callbacksetvoidparameter(slot, const_cast<void*>(c.arguments[slot]));
        EXPECT_EQ(runint(full(c.verb).c_str()), 0) << c.verb;
        EXPECT_TRUE(reported("zt_model")) << c.verb;
        EXPECT_EQ(model->skin, skin) << c.verb;
    }
    // The same scene is used after two refused insertions, which also shows that those did not
    // take it over. From here on it belongs to the model's skin and the test must not free it.
    args(v(&base), v(model), v(scene));
    runint("zt_model_insertskin");
    EXPECT_FALSE(reported("zt_model"));
    ASSERT_NE(model->skin, nullptr);
    EXPECT_EQ(model->skin->scn3d[0], scene) << "taken by the model";
    // No cylinder function is called here, so the radius must have been worked out by the
    // insertion itself.
    EXPECT_FLOAT_EQ(model->colcylinderradius, 4.5f);
    args(v(&base), v(model));
    runint("zt_model_deleteskin");
    EXPECT_EQ(model->skin, nullptr);
}

TEST_F(ModelBind, CylinderAndFlagsTravelByArgument)
{
    args(v(model), 6.5f, 1.25f);
    runint("zt_model_setcolcylinder");
    // The setter's call left 6.5 and 1.25 in these very slots. Without the marks a getter that
    // writes nothing would still pass.
    mark(1, 2);
    args(v(model));
    runint("zt_model_getcolcylinder");
    EXPECT_EQ(outfloat(1), 6.5f) << "the height first";
    EXPECT_EQ(outfloat(2), 1.25f);

    // A foreign bit is set beforehand, so the comparisons below show that each setter changes its
    // own bit and keeps the others.
    model->flag = ZT_MODEL_FLAGMIRRORCOLCYLINDER;
    const struct
    {
        const char* verb;
        uint32_t bit;
    } bits[] = {{"nostaticgeom", ZT_MODEL_FLAGNOSTATICGEOM}, {"dynamicgeom", ZT_MODEL_FLAGDYNAMICGEOM}};
    for (const auto& b : bits) {
        const std::string set = std::string("zt_model_setflag") + b.verb;
        const std::string get = std::string("zt_model_getflag") + b.verb;
        // Any non-zero value should switch the flag on; the getter then answers 1, neither the 7
        // nor the bit's own value.
        args(v(model), 7);
        runint(set.c_str());
        EXPECT_EQ(model->flag, ZT_MODEL_FLAGMIRRORCOLCYLINDER | b.bit) << b.verb;
        args(v(model));
        EXPECT_EQ(runint(get.c_str()), 1) << b.verb;
        args(v(model), 0);
        runint(set.c_str());
        EXPECT_EQ(model->flag, ZT_MODEL_FLAGMIRRORCOLCYLINDER) << b.verb;
        args(v(model));
        EXPECT_EQ(runint(get.c_str()), 0) << b.verb;
    }

    // The custom skin is an opaque pointer here; the base's address serves as a recognisable value
    // that must come back unchanged.
    args(v(model), v(&base));
    runint("zt_model_setcustomskin");
    args(v(model));
    EXPECT_EQ(runvoid("zt_model_getcustomskin"), &base);
    // The mass is held to 255. Cut to its low byte, 300 would have come back as 44.
    args(v(model), 300);
    runint("zt_model_setmass");
    args(v(model));
    EXPECT_EQ(runint("zt_model_getmass"), 255);
}

// By name, a missing group is -1 from getnamedgroupanim and 0 from getgroupanimindex.
TEST_F(ModelBind, GroupsByNameAndIndex)
{
    // Group 0, "bow", receives animation 2 and then 0. The later answer of 0 at position 1 shows
    // that insertion order is kept; sorted by number, position 1 would hold 2.
    for (int anim : {2, 0}) {
        args(v(model), "bow", anim);
        runint("zt_model_insertgroupanim");
    }
    args(v(model), "spin", 1);
    runint("zt_model_insertgroupanim");
    // The upper-case names show that the lookup ignores case. For "jump", getgroupanimindex
    // answers 0, which is also the index of "bow", so a script that must tell the two apart has to
    // ask getnamedgroupanim.
    const struct
    {
        const char* verb;
        const char* name;
        int answer;
    } cases[] = {
        {"getnamedgroupanim", "SPIN", 1},
        {"getgroupanimindex", "SPIN", 1},
        {"getnamedgroupanim", "jump", -1},
        {"getgroupanimindex", "jump", 0},
    };
    for (const auto& c : cases) {
        args(v(model), c.name);
        EXPECT_EQ(runint(full(c.verb).c_str()), c.answer) << c.verb << " " << c.name;
    }
    args(v(model), 0, 1);
    EXPECT_EQ(runint("zt_model_getgroupanimindexanim"), 0);
    args(v(model), 0);
    EXPECT_EQ(runint("zt_model_getgroupanimnbanim"), 2);
    args(v(model), 1);
    EXPECT_STREQ(static_cast<const char*>(runvoid("zt_model_getgroupanimname")), "spin");
    args(v(model), 1);
    EXPECT_EQ(runvoid("zt_model_getindexedgroupanim"), &model->groupanim[1]);
    // Takes animation 2 out of "bow" but leaves the group, so there are still two groups. With
    // animation 0 alone in it, the random choice below has a single possible answer.
    args(v(model), "bow", 2);
    runint("zt_model_deletegroupanim");
    args(v(model));
    EXPECT_EQ(runint("zt_model_getnbgroupanim"), 2);
    args(v(model), 0);
    EXPECT_EQ(runint("zt_model_getrandomgroupanim"), 0);
}

// The welds join every object of the skin's levels to its neighbours, and go again.
TEST_F(ModelBind, WeldsJoinTheSkinsObjects)
{
    // The boxes touch from the start, yet nothing is welded until the function is called.
    ASSERT_EQ(zt_skin_getnbweld(model->skin, 0), 0);
    args(v(model));
    runint("zt_model_insertweld");
    EXPECT_EQ(zt_skin_getnbweld(model->skin, 0), 1);
    args(v(model));
    runint("zt_model_deleteweld");
    EXPECT_EQ(zt_skin_getnbweld(model->skin, 0), 0);
    args(v(other));
    runint("zt_model_insertweld");
    EXPECT_FALSE(reported("zt_model")) << "a model without skin is left alone";
}

// A clone borrows the source's animations and copies its groups; uncloning gives both back.
TEST_F(ModelBind, CloneAndUncloneAnimations)
{
    zt_model_insertgroupanim(model, "bow", 2);
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createbox(scene, "body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
    // The receiving model needs a skin of its own, since the borrowed animations and the clone
    // flag are kept there.
    other->skin = zt_skin_new();
    zt_skin_setscn3d(world, other->skin, scene);
    args(v(model), v(other));
    runint("zt_model_cloneanim");
    EXPECT_EQ(zt_skin_getnbanim(other->skin), 3);
    EXPECT_NE(other->skin->flag & ZT_SKIN_CLONEANIM, 0u);
    EXPECT_EQ(zt_model_getnamedgroupanim(other, "bow"), 0);
    // TearDown frees the source's skin first, so the borrowing is ended here while the source
    // still exists.
    args(v(other));
    runint("zt_model_uncloneanim");
    EXPECT_EQ(other->skin->flag & ZT_SKIN_CLONEANIM, 0u);
    EXPECT_EQ(other->nbgroupanim, 0);
}

// Scripts save a model to a file and load it into a base, where a model of that name is read over.
TEST_F(ModelBind, ScriptsSaveAndLoadModelFiles)
{
    model->mass = 40;
    zt_model_insertgroupanim(model, "bow", 1);
    zt_filememory_directcreate("dancer.mdl");
    args(v(model), "dancer.mdl");
    runint("zt_model_save");
    // Changed after saving, so the 40 found below can only have come from the file.
    model->mass = 3;
    args(v(&base), "dancer.mdl");
    EXPECT_EQ(runvoid("zt_model_load"), &base.model[0]);
    // The model of the same name was read over in place, so no third one appeared. Likewise its
    // animations number 3 and not 6: they were replaced, not appended.
    EXPECT_EQ(base.nbmodel, 2);
    EXPECT_EQ(base.model[0].mass, 40);
    EXPECT_EQ(zt_skin_getnbanim(base.model[0].skin), 3);
    args(v(&base), "missing.mdl");
    EXPECT_EQ(runvoid("zt_model_load"), nullptr);
    // The file in memory was made by this test, so it is removed here and does not outlive it.
    zt_filememory_uninstall("dancer.mdl");
}

// A script compiled by the engine's toolchain knows the model functions from the standard header
// and calls them through the engine's registration.
class ModelScript : public ZtVekCompileTest
{
protected:
    // Holds the source file that the script test writes and then loads by name.
    zt_testfolder disc;
};

// Packs both results into one integer: 6.5 times 2.0 is 13, times 1000 is 13000, plus the mass of
// 255 gives 13255. The factor 1000 keeps the mass, at most 255, from running into the cylinder's
// part.
const char kScript[] = R"(class models
dim model,zt_tmodel
dim height,float
dim radius,float
dim n,int
label main
  zt_model_setcolcylinder(model, 6.5, 2.0)
  zt_model_getcolcylinder(model, height, radius)
  zt_model_setmass(model, 300)
  n = height * radius
  n = n * 1000
  n = n + zt_model_getmass(model)
  return(n)
)";

TEST_F(ModelScript, ScriptsReadTheCylinderBack)
{
    zt_tmodel model{};
    disc.write("models.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("models.vek");
    // Compiler messages are turned into failures before the null check, so that a script that does
    // not compile shows its reason before the test stops.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    // The script declares the variable but does not fill it, so the model has to be handed over
    // before main runs.
    zt_vek_setvariablevoid(zt_vek_getnamedvariable(vekclass, "model"), &model);
    EXPECT_EQ(run(vekclass, "main"), 13255) << "height 6.5 times radius 2.0, then the mass held to 255";
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
}

} // namespace
