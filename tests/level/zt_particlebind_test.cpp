// The particle module's script bindings: what zt_particle_ginstall publishes, null bases and
// particles reported, the setters' argument orders (the sector last in setpos), the defaults,
// out-results written back, the list functions, and a compiled script that launches particles.
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_particle.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// The published names after "zt_particle_", in order: ints, pointers, then floats.
const char kNames[] = "ginstall install uninstall setdefaultparam setflag setinstance setpos setang setemitersize "
                      "setvector setrotation setglobalcolor setstartcolor setcolor setscale setgravity launch "
                      "delete deleteall display getflag getmaterial getrender getcoordmap getpos getang "
                      "getglobalcolor getcolor getscale getvector getrotation getlifecount getgravity getcount "
                      "changepos changeang changescale setuserpointer getxarray getmodel getuserpointer "
                      "getground getmaxspeed getstarty";
// These two lists and kNames must agree: a name found in neither list is taken to return an int,
// so a new pointer or float function has to be entered here as well as in kNames.
const char kPointers[] = "getxarray getmodel getuserpointer";
const char kFloats[] = "getground getmaxspeed getstarty";

std::string full(const std::string& verb) { return "zt_particle_" + verb; }

// Floats are looked up first, then pointers, and the rest falls through to int: "getground" gives
// float, "getmodel" pointer, "launch" int.
int kindof(const std::string& verb)
{
    if (zt_bindlisted(kFloats, verb))
        return ZT_VEK_TYPEFLOAT;
    return zt_bindlisted(kPointers, verb) ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT;
}

// The setters share this one global block, so it is zeroed before and after a test to keep values
// from leaking into the next.
void clearblock() { std::memset(&ptr_tparticleparam, 0, sizeof(ptr_tparticleparam)); }

// The bindings over a base with a particle list.
class ParticleBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_particle_ginstall(nullptr);
        clearblock();
        // Counted after the install and before the base exists, so the balance in TearDown covers
        // the base, its list and the particles a test launches, but not what the install
        // allocated.
        blocks = zt_lowmem_getnbusedblock();
        base = zt_base_new();
        zt_base_newparticlelist(base);
    }
    void TearDown() override
    {
        // The list goes before the base that points to it. Tests may leave particles in it, since
        // the block count below expects them to be gone too.
        zt_base_freeparticlelist(base);
        zt_base_free(base);
        clearblock();
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtBindTest::TearDown();
    }
    // A null already typed as const void*, the type in which the tests pass records to args.
    static const void* none() { return nullptr; }
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    static int outint(int slot) { return zt_plugin_callbackgetintparameter(slot); }
    // Fills slots first to first + count - 1 with -7.0, a value that no getter here is expected to
    // return, so a slot that was not written can be told from one that was.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetfloatparameter(slot, -7.0f);
    }
    // Script errors reported since the last call.
    int reports()
    {
        // Only lines carrying this module's error prefix count. Clearing the output afterwards is
        // what makes the next call start from zero.
        int n = 0;
        for (const std::string& line : output().console)
            n += line.find("  Error C file:\"zt_particle\"") != std::string::npos ? 1 : 0;
        output().clear();
        return n;
    }
    // The particle returned belongs to the base's list and is freed with it, so callers must not
    // free it.
    zt_tparticle* launch()
    {
        EXPECT_EQ(zt_particle_launch(base, 1), 0);
        return static_cast<zt_tparticle*>(zt_xarray_getcellfirst(base->particle, 0));
    }

    zt_tbase* base = nullptr;

private:
    int blocks = 0;
};

TEST_F(ParticleBind, InstallPublishesEveryFunctionInOrder)
{
    const std::vector<std::string> verbs = zt_bindwords(kNames);
    std::vector<std::string> texts;
    std::vector<zt_bindname> names;
    for (const std::string& verb : verbs)
        texts.push_back(full(verb));
    // A second loop is needed: while texts still grows, its strings can move and the pointers from
    // c_str() would dangle. Here its size is final.
    for (size_t k = 0; k < verbs.size(); k++)
        names.push_back({texts[k].c_str(), kindof(verbs[k])});
    // The literals of kNames are joined without a separator, so a space lost at a line end would
    // fuse two names; the count catches that.
    ASSERT_EQ(names.size(), 44u);
    // SetUp has already installed the module, so its callbacks are dropped first and the check
    // sees what this install publishes.
    zt_plugin_callbackfree();
    checkinstall(zt_particle_ginstall, names);
}

// A null base or particle is reported with the module's source; the binding answers 0 (0.0,
// null) and writes no out-value. Setters take no record and report nothing.
TEST_F(ParticleBind, NullRecordsAreReported)
{
    const std::vector<std::string> verbs = zt_bindwords(kNames);
    bool record = false;
    for (const std::string& verb : verbs) {
        // Relies on the order of kNames: the names before "launch" take no record, those from
        // "launch" on take a base or a particle. A setter added after "launch" would wrongly be
        // expected to report.
        record = record || verb == "launch";
        if (verb == "ginstall")
            continue;
        const std::string name = full(verb);
        args(none(), none());
        // Slots 0 and 1 hold the two nulls, so the marks cover slots 2 to 8, the same range that
        // is checked after the call.
        mark(2, 7);
        if (kindof(verb) == ZT_VEK_TYPEPOINTER) {
            EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
        } else if (kindof(verb) == ZT_VEK_TYPEFLOAT) {
            EXPECT_EQ(runfloat(name.c_str()), 0.0f) << name;
        } else {
            EXPECT_EQ(runint(name.c_str()), 0) << name;
        }
        // "delete" takes both a base and a particle and both are null here, hence two reports
        // where the other record functions give one.
        EXPECT_EQ(reports(), !record ? 0 : verb == "delete" ? 2 : 1) << name;
        for (int slot = 2; slot < 9; slot++)
            EXPECT_EQ(outfloat(slot), -7.0f) << name << " wrote " << slot;
    }
    // The setters in the loop ran too and stored nulls and marks in the shared block.
    clearblock();
}

// Setters read their arguments in the script's order; setpos takes the sector last.
TEST_F(ParticleBind, SettersKeepTheScriptsOrder)
{
    // The block's own address serves as a non-null model pointer. It is only compared, so nothing
    // may be launched while it is set.
    zt_tmodel* model = reinterpret_cast<zt_tmodel*>(&ptr_tparticleparam);
    // The life count of 1500 must be set before setcolor and setscale, which divide by it to get
    // their steps.
    args(7, 1500, 0.25f);
    runint("zt_particle_setflag");
    args(static_cast<const void*>(model), 2, 19, 1.0f, 2.0f, 3.0f, 4.0f);
    runint("zt_particle_setinstance");
    args(10.0f, 20.0f, 30.0f, 5);
    runint("zt_particle_setpos");
    args(0.0f, 0.0f, 2.0f);
    runint("zt_particle_setvector");
    args(9, 8, 7);
    runint("zt_particle_setglobalcolor");
    args(250, 0);
    runint("zt_particle_setstartcolor");
    // The first four values are the starting colour, the last four the colour reached at the end
    // of the life.
    args(255.0f, 0.0f, 0.0f, 0.0f, 0.0f, 150.0f, 0.0f, 0.0f);
    runint("zt_particle_setcolor");
    args(100.0f, 250.0f);
    runint("zt_particle_setscale");
    args(1.5f, 0.5f, 80.0f);
    runint("zt_particle_setgravity");

    const zt_tparticleparam& b = ptr_tparticleparam;
    EXPECT_EQ(b.flag, 7u);
    EXPECT_EQ(b.lifecount, 1500);
    EXPECT_EQ(b.maxspeed, 0.25f);
    EXPECT_EQ(b.model, model);
    EXPECT_EQ(b.material, 2);
    EXPECT_EQ(b.render, 19);
    EXPECT_EQ(b.coordmapu, 1.0f);
    EXPECT_EQ(b.size, 4.0f);
    EXPECT_EQ(b.sector, 5);
    EXPECT_EQ(b.pos[0], 10.0f);
    EXPECT_EQ(b.pos[2], 30.0f);
    // The direction is normalised: (0, 0, 2) has length 2, so z becomes 2 / 2 = 1.
    EXPECT_EQ(b.vector[2], 1.0f);
    EXPECT_EQ(b.globalcolor[0], 9);
    EXPECT_FLOAT_EQ(b.alphafadestep, 1.0f / 250.0f);
    // Step = (end - start) / life count: (0 - 255) / 1500 = -0.17 for channel 0 and (150 - 0) /
    // 1500 = 0.1 for channel 1. The scale step below works alike: (250 - 100) / 1500 = 0.1.
    EXPECT_FLOAT_EQ(b.colorstep[0], -0.17f);
    EXPECT_FLOAT_EQ(b.colorstep[1], 0.1f);
    EXPECT_FLOAT_EQ(b.scalestep, 0.1f);
    EXPECT_EQ(b.gravityfactor, 0.5f);
    EXPECT_EQ(b.ground, 80.0f);
    EXPECT_EQ(reports(), 0);
}

TEST_F(ParticleBind, DefaultParameters)
{
    runint("zt_particle_setdefaultparam");
    // SetUp zeroed the block, so the nonzero values below can only come from this call.
    const zt_tparticleparam& b = ptr_tparticleparam;
    EXPECT_EQ(b.flag, 396u);
    EXPECT_EQ(b.lifecount, 2000);
    EXPECT_EQ(b.maxspeed, 0.01f);
    EXPECT_EQ(b.model, nullptr);
    EXPECT_EQ(b.render, 25);
    EXPECT_EQ(b.coordmapsize, 255.0f);
    EXPECT_EQ(b.size, 100.0f);
    EXPECT_EQ(b.sector, -1);
    EXPECT_EQ(b.emitersize[1], 50.0f);
    EXPECT_EQ(b.globalcolor[2], 255);
    EXPECT_EQ(b.alphafade, 1.0f);
    EXPECT_EQ(b.rgbfadestep, 0.0f);
    const float color[4] = {255.0f, 255.0f, 255.0f, 255.0f};
    // By default channel 0 runs from 255 to 0 over the 2000 of the life count, -0.1275 per unit,
    // while the other three stay constant.
    const float step[4] = {-255.0f / 2000.0f, 0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(b.color[k], color[k]) << k;
        EXPECT_FLOAT_EQ(b.colorstep[k], step[k]) << k;
    }
    EXPECT_EQ(b.scale, 255.0f);
    EXPECT_EQ(b.scalestep, 0.0f);
    EXPECT_EQ(b.gravityfactor, 0.0001f);
}

// The getters that fill variables: the colour as drawn with its fades, scale and rotation with
// their zero slots, the gravity curve with its time as an int.
TEST_F(ParticleBind, OutValuesAreWrittenBack)
{
    zt_tparticle* p = launch();
    ASSERT_NE(p, nullptr);
    const float color[4] = {200.0f, 100.0f, 50.0f, 10.0f};
    const float step[4] = {-2.0f, 0.5f, 0.25f, 0.125f};
    // The fields are written directly, so the getters are checked independently of the setters and
    // of what the launch computed.
    for (int k = 0; k < 4; k++) {
        p->color[k] = color[k];
        p->colorstep[k] = step[k];
    }
    p->rgbfade = 0.5f;
    p->alphafade = 0.25f;
    // Four colours, then four steps. The rgbfade of 0.5 halves colours 1 to 3 (100 becomes 50),
    // and the alphafade of 0.25 scales step 0 (-2.0 becomes -0.5); colour 0 and steps 1 to 3 come
    // back unchanged.
    const float expected[8] = {200.0f, 50.0f, 25.0f, 5.0f, -0.5f, 0.5f, 0.25f, 0.125f};
    // The particle stays in slot 0 for the scale, rotation and gravity getters too, as results are
    // written from slot 1 on.
    args(static_cast<const void*>(p));
    mark(1, 8);
    EXPECT_EQ(runint("zt_particle_getcolor"), 0);
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(outfloat(1 + k), expected[k]) << k;

    p->scale = 77.0f;
    p->scalestep = 0.5f;
    mark(1, 3);
    runint("zt_particle_getscale");
    EXPECT_EQ(outfloat(1), 77.0f);
    // Slot 2 was marked, so 0.0 here proves that the getter wrote it; the step comes after it, in
    // slot 3.
    EXPECT_EQ(outfloat(2), 0.0f);
    EXPECT_EQ(outfloat(3), 0.5f);

    p->rotation[0] = 1.0f;
    p->rotation[1] = -2.0f;
    p->rotation[2] = 3.0f;
    mark(1, 6);
    runint("zt_particle_getrotation");
    const float rotation[6] = {1.0f, -2.0f, 3.0f, 0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(outfloat(1 + k), rotation[k]) << k;

    p->gravityspeed = 4.0f;
    p->gravityfactor = 0.5f;
    p->gravitytime = 120;
    runint("zt_particle_getgravity");
    EXPECT_EQ(outfloat(1), 4.0f);
    EXPECT_EQ(outfloat(2), 0.5f);
    EXPECT_EQ(outint(3), 120);

    const struct
    {
        const char* change;
        const char* get;
    } triples[] = {{"zt_particle_changepos", "zt_particle_getpos"}, {"zt_particle_changeang", "zt_particle_getang"}};
    for (const auto& t : triples) {
        args(static_cast<const void*>(p), 4.5f, 5.5f, 6.5f);
        runint(t.change);
        // Zeros replace the arguments of the change call. Without them 4.5, 5.5 and 6.5 would
        // still lie in the slots, and a getter that wrote nothing would pass.
        args(static_cast<const void*>(p), 0.0f, 0.0f, 0.0f);
        runint(t.get);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(outfloat(1 + k), 4.5f + static_cast<float>(k)) << t.get;
    }
    EXPECT_EQ(reports(), 0);
}

// Launching, walking, deleting one and all through the bindings; the user pointer.
TEST_F(ParticleBind, ListFunctions)
{
    // A negative count is refused with -1 and adds nothing: the list holds exactly 3 after the
    // launch of 3 that follows.
    args(static_cast<const void*>(base), -1);
    EXPECT_EQ(runint("zt_particle_launch"), -1);
    args(static_cast<const void*>(base), 3);
    EXPECT_EQ(runint("zt_particle_launch"), 0);
    args(static_cast<const void*>(base));
    auto* list = static_cast<zt_txarray*>(runvoid("zt_particle_getxarray"));
    // The script gets the base's own list, not a copy, so the counts read through it below follow
    // the deletions.
    ASSERT_EQ(list, base->particle);
    ASSERT_EQ(zt_xarray_getnbcell(list), 3);

    auto* p = static_cast<zt_tparticle*>(zt_xarray_getcell(list, 1, 0));
    int user = 0;
    args(static_cast<const void*>(p), static_cast<const void*>(&user));
    runint("zt_particle_setuserpointer");
    args(static_cast<const void*>(p));
    EXPECT_EQ(runvoid("zt_particle_getuserpointer"), &user);

    // After this call p points to a deleted particle and must not be used again.
    args(static_cast<const void*>(base), static_cast<const void*>(p));
    runint("zt_particle_delete");
    EXPECT_EQ(zt_xarray_getnbcell(list), 2);
    args(static_cast<const void*>(base));
    // Empties the list but keeps it allocated; TearDown frees it.
    runint("zt_particle_deleteall");
    EXPECT_EQ(zt_xarray_getnbcell(list), 0);
    EXPECT_EQ(reports(), 0);
}

// A script compiled by the engine's toolchain knows the particle functions from the standard
// header: it sets the emitter up, launches particles into a base and reads one back.
class ParticleScript : public ZtVekCompileTest
{
protected:
    // The script fills the same global block as the bindings. The base is made and freed by the
    // test itself.
    void TearDown() override
    {
        clearblock();
        ZtVekCompileTest::TearDown();
    }
    zt_testfolder disc;
};

// The defaults come first because they would overwrite the emitter size and the sector. A zero
// emitter size puts particles exactly at the given position, so z reads back as 3.0. The result
// combines both readings: 5 particles * 10 + a life count of 2000 = 2050.
const char kScript[] = R"(class sparks
dim base,void
dim list,void
dim particle,zt_tparticle
dim x,float
dim y,float
dim z,float
dim n,int
dim life,int
label main
  zt_particle_setdefaultparam()
  zt_particle_setemitersize(0.0, 0.0, 0.0)
  zt_particle_setpos(1.0, 2.0, 3.0, 4)
  n = zt_particle_launch(base, 5)
  list = zt_particle_getxarray(base)
  particle = zt_xarray_getptrcell(list)
  zt_particle_getpos(particle, x, y, z)
  n = zt_xarray_getnbcell(list)
  n = n * 10
  life = zt_particle_getlifecount(particle)
  n = n + life
  return(n)
)";

TEST_F(ParticleScript, ScriptsLaunchParticles)
{
    zt_tbase* base = zt_base_new();
    zt_base_newparticlelist(base);
    disc.write("sparks.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("sparks.vek");
    // Compiler messages are reported before the null check, so a script that fails to load still
    // shows why.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    // The script's base variable is filled from outside; pointers travel in the variable's 64-bit
    // integer member.
    variable(vekclass, "base").l = reinterpret_cast<int64_t>(base);
    EXPECT_EQ(run(vekclass, "main"), 2050);
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "z")), 3.0f);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
    // The fourth argument of the script's setpos replaced the default sector of -1 and reached the
    // launched particle.
    EXPECT_EQ(static_cast<zt_tparticle*>(zt_xarray_getcellfirst(base->particle, 0))->sector, 4);
    zt_base_freeparticlelist(base);
    zt_base_free(base);
}

} // namespace
