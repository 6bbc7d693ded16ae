// Installing a level base and its frame cycle, driven by script classes compiled with the
// engine's toolchain: binding classes by name, the pass protocol of "install" and "manage", the
// lock, cloned variables per actor, the quit code, the blob of packed classes, the assertions
// and the actor animation step.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekclone.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// The base class traces its passes as digits (pass + 1) and asks for passes while its limit is
// not reached; "walker" actors count their runs in a class variable they each keep a copy of.
const char kBaseScript[] = R"(class base
dim pass,int
dim trace,int
dim limit,int
dim installs,int
dim manages,int
dim uninstalls,int
dim me,void
label preinstall
  zt_vek_popvoid(me)
  limit = 2
  return(0)
label install
  zt_vek_popvoid(me)
  zt_vek_popint(pass)
  installs = installs + 1
  return(0)
label manage
  zt_vek_popint(pass)
  manages = manages + 1
  trace = trace * 10
  trace = trace + pass
  trace = trace + 1
  if(pass,<,limit)
    return(1)
  endif
  return(0)
label uninstall
  uninstalls = uninstalls + 1
  return(0)
)";

const char kWalkerScript[] = R"(class walker
dim runs,int
dim pass,int
dim me,void
label install
  zt_vek_popvoid(me)
  zt_vek_popint(pass)
  zt_actor_clonevar(me)
  return(0)
label manage
  zt_vek_popint(pass)
  runs = runs + 1
  return(0)
)";

// "leaver" actors queue a message on themselves as they are uninstalled.
const char kLeaverScript[] = R"(class leaver
dim me,void
dim pass,int
dim message,void
label install
  zt_vek_popvoid(me)
  zt_vek_popint(pass)
  zt_actor_clonevar(me)
  return(0)
label uninstall
  message = zt_actor_pushmessage(me,3,0,0)
  return(0)
)";

class BaseInstall : public ZtVekCompileTest
{
protected:
    void SetUp() override
    {
        ZtVekCompileTest::SetUp();
        zt_sys_setfield(zt_field_new());
        zt_vektools_setflag(0);
        base = zt_base_new();
        zt_base_insertmodel(base, "body");
        zt_base_insertactor(base, "first", 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
        zt_base_insertactor(base, "second", 0, 100.0f, 0.0f, 0.0f, 0, 0, 0);
        for (int32_t a = 0; a < base->nbactor; a++)
            zt_str_copy(base->actor[a].classname, "walker");
    }

    void TearDown() override
    {
        if (zt_base_isinstalled(base))
            zt_base_uninstall(base);
        zt_base_free(base);
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        ZtVekCompileTest::TearDown();
    }

    zt_tvek* load(const char* name, const char* source)
    {
        disc.write(name, source);
        zt_tvek* vekclass = zt_vektools_loadvek(name);
        for (const std::string& line : printed())
            ADD_FAILURE() << line;
        return vekclass;
    }

    void loadboth()
    {
        baseclass = load("base.vek", kBaseScript);
        walker = load("walker.vek", kWalkerScript);
        ASSERT_NE(baseclass, nullptr);
        ASSERT_NE(walker, nullptr);
    }

    int32_t intvar(zt_tvek* vekclass, const char* name) { return variable(vekclass, name).i; }

    int32_t runsof(const zt_tactor& actor)
    {
        return zt_vek_getclonedvarint(walker, actor.clonedvar, zt_vek_getnamedclonedvar(walker, "runs"));
    }

    zt_testfolder disc;
    zt_tbase* base = nullptr;
    zt_tvek* baseclass = nullptr;
    zt_tvek* walker = nullptr;
};

TEST_F(BaseInstall, ClassesAreBoundByNameAndInstallRunsTheirLabels)
{
    loadboth();
    zt_base_install(base);
    EXPECT_EQ(main_tbase, base);
    EXPECT_EQ(zt_base_isinstalled(base), 1);
    EXPECT_EQ(base->baseclass, baseclass);
    EXPECT_EQ(variable(baseclass, "me").l, reinterpret_cast<int64_t>(base)) << "preinstall and install get the base";
    EXPECT_EQ(intvar(baseclass, "installs"), 1);
    for (int32_t a = 0; a < base->nbactor; a++) {
        EXPECT_EQ(base->actor[a].vekclass, walker);
        EXPECT_NE(base->actor[a].clonedvar, nullptr) << "the install label got its actor";
        EXPECT_EQ(base->actor[a].flag, ZT_ACTOR_FLAGDISPLAY | ZT_ACTOR_FLAGBLENDANIM);
        EXPECT_EQ(base->actor[a].currentsector, -1);
    }
    EXPECT_NE(base->message, nullptr);
    EXPECT_NE(base->projectile, nullptr);
    EXPECT_NE(base->immediatelight, nullptr);

    zt_base_uninstall(base);
    EXPECT_EQ(main_tbase, nullptr);
    EXPECT_EQ(zt_base_isinstalled(base), 0);
    EXPECT_EQ(intvar(baseclass, "uninstalls"), 1);
    EXPECT_EQ(base->actor[0].vekclass, nullptr);
    EXPECT_EQ(base->actor[0].clonedvar, nullptr);
    EXPECT_EQ(base->message, nullptr);
    EXPECT_EQ(base->projectile, nullptr);
}

// The message list goes with the run: what the "uninstall" labels queue leaves no actor holding
// cells of it.
TEST_F(BaseInstall, MessagesQueuedByUninstallLabelsGoWithTheRun)
{
    ASSERT_NE(load("leaver.vek", kLeaverScript), nullptr);
    for (int32_t a = 0; a < base->nbactor; a++)
        zt_str_copy(base->actor[a].classname, "leaver");
    zt_base_install(base);
    zt_base_uninstall(base);
    for (int32_t a = 0; a < base->nbactor; a++) {
        zt_tactor* actor = &base->actor[a];
        EXPECT_EQ(actor->nbmessage, 0);
        EXPECT_EQ(actor->messagelist, nullptr);
        EXPECT_EQ(actor->currentmessage, nullptr);
        EXPECT_EQ(zt_actor_popmessage(actor, -1), -1) << "nothing left to take";
    }
}

// A base material whose picture could not be read gives the world nothing to take: install and
// uninstall leave no block behind, cycle after cycle.
TEST_F(BaseInstall, AMaterialWithoutPictureCostsNothingPerInstall)
{
    *zt_array_insertcell(&base->nbbitmap, &base->bitmap, base->nbbitmap, "test", __LINE__) = zt_material3d_new();
    zt_base_install(base);
    zt_base_uninstall(base);
    const int blocks = zt_lowmem_getnbusedblock();
    for (int cycle = 0; cycle < 3; cycle++) {
        zt_base_install(base);
        zt_base_uninstall(base);
    }
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

// The base class asks for passes 1 and 2; the walkers answered 0 at pass 0 and run once; each
// walker keeps its own count through its cloned variables.
TEST_F(BaseInstall, ManagePassesRepeatOnlyWhatAnsweredNonZero)
{
    loadboth();
    zt_base_install(base);
    for (int frame = 0; frame < 3; frame++)
        EXPECT_EQ(zt_base_manage(base), -1);
    EXPECT_EQ(intvar(baseclass, "trace"), 123123123);
    EXPECT_EQ(runsof(base->actor[0]), 3);
    EXPECT_EQ(runsof(base->actor[1]), 3);
    EXPECT_EQ(output().printed("Vek execution error detected:"), 0);
}

TEST_F(BaseInstall, ALabelThatNeverAnswersZeroRuns257PassesAndIsReported)
{
    loadboth();
    zt_base_install(base);
    variable(baseclass, "limit").i = 1000;
    variable(baseclass, "trace").i = 0;
    zt_base_manage(base);
    EXPECT_EQ(intvar(baseclass, "manages"), 257);
    EXPECT_EQ(output().printed("Vek execution error detected:"), 1);
    EXPECT_EQ(runsof(base->actor[0]), 1);
}

TEST_F(BaseInstall, ALockedBaseRunsOnlyItsOwnClass)
{
    loadboth();
    zt_base_install(base);
    zt_base_lock(base);
    const int32_t count = base->actor[0].animcount;
    zt_base_manage(base);
    EXPECT_EQ(intvar(baseclass, "trace"), 123);
    EXPECT_EQ(runsof(base->actor[0]), 0);
    EXPECT_EQ(base->actor[0].animcount, count);
    zt_base_unlock(base);
    zt_base_manage(base);
    EXPECT_EQ(runsof(base->actor[0]), 1);
}

TEST_F(BaseInstall, FlushAnswersTheQuitCodeOnce)
{
    zt_base_install(base);
    EXPECT_EQ(zt_base_manage(base), -1);
    zt_base_setflagquit(base, 7);
    EXPECT_EQ(zt_base_manage(base), 7);
    EXPECT_EQ(zt_base_manage(base), -1);
}

TEST_F(BaseInstall, MisusedFrameCallsAreReported)
{
    zt_base_startmanage(base);
    EXPECT_EQ(output().printed("Error, base is not installed!"), 1);
    zt_base_install(base);
    zt_base_startmanage(base);
    EXPECT_EQ(zt_base_ismanaging(base), 1);
    zt_base_startmanage(base);
    EXPECT_EQ(output().printed("Error, base is allready managing!"), 1);
    zt_base_endmanage(base);
    EXPECT_EQ(zt_base_ismanaging(base), 0);
    zt_base_endmanage(base);
    EXPECT_EQ(output().printed("Error, base is not managing!"), 1);

    // A second base installed over the first is reported and becomes the running one.
    zt_tbase* other = zt_base_new();
    zt_base_install(other);
    EXPECT_EQ(output().printed("Error, base is allready installed!"), 1);
    EXPECT_EQ(main_tbase, other);
    zt_base_uninstall(other);
    zt_base_free(other);
}

TEST_F(BaseInstall, FreeingAnInstalledBaseUninstallsItFirst)
{
    loadboth();
    zt_base_install(base);
    zt_base_free(base);
    base = nullptr;
    EXPECT_EQ(main_tbase, nullptr);
    EXPECT_EQ(intvar(baseclass, "uninstalls"), 1);
    EXPECT_EQ(output().printed("Error, base is allready installed!"), 0);
}

TEST_F(BaseInstall, RestartRunsTheScriptsAgainAndStaysInstalled)
{
    loadboth();
    zt_base_install(base);
    zt_base_manage(base);
    zt_base_restart(base);
    EXPECT_EQ(zt_base_isinstalled(base), 1);
    EXPECT_EQ(intvar(baseclass, "uninstalls"), 1);
    EXPECT_EQ(intvar(baseclass, "installs"), 2);
    EXPECT_EQ(zt_base_manage(base), -1);
}

// The blob is a package of one member holding the class file; install loads and binds it and
// uninstall frees those classes again.
TEST_F(BaseInstall, InstallLoadsTheClassesOfTheBlob)
{
    zt_tvek* vekclass = load("base.vek", kBaseScript);
    ASSERT_NE(vekclass, nullptr);
    ASSERT_EQ(zt_vek_save(vekclass, "base.vex"), 0);
    zt_vek_freeall();
    const std::string bytes = disc.read("base.vex");
    ASSERT_EQ(zt_packfile_save("base.vez", "base.vex", bytes.data(), 3, static_cast<int>(bytes.size())), 0);
    const std::string packed = disc.read("base.vez");
    void* blob = zt_mem_allocdebug(static_cast<unsigned int>(packed.size()), "test", __LINE__);
    std::copy(packed.begin(), packed.end(), static_cast<char*>(blob));
    zt_base_setvez(base, static_cast<int32_t>(packed.size()), blob);

    zt_base_install(base);
    ASSERT_NE(base->baseclass, nullptr);
    EXPECT_EQ(zt_vek_getnbclass(), 1);
    EXPECT_EQ(variable(base->baseclass, "installs").i, 1);
    EXPECT_EQ(variable(base->baseclass, "limit").i, 2) << "preinstall ran";
    zt_base_uninstall(base);
    EXPECT_EQ(zt_vek_getnbclass(), 0);
}

} // namespace
