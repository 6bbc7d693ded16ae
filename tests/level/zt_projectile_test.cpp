// Projectiles: cells of the installed base's projectile list set up from a model, a class and a
// placement, their install label run with the projectile and their own cloned variables, the
// cases that make none, and deletion.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/zt_xarray.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/level/zt_weapon.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekclone.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_testenv.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// Install pops one pointer into me, so a test can tell which projectile was handed to the script.
// The two counters show how often install and uninstall ran, and in whose copy of the variables.
const char kRocket[] = R"(class rocket
dim me,zt_tactor
dim installs,int
dim uninstalls,int
label install
  zt_vek_popvoid(me)
  installs += 1
  return(0)
label uninstall
  uninstalls += 1
  return(0)
label manage
  return(0)
)";

// An installed base by hand: two models and the projectile lists, as the base's start makes them.
class Projectile : public ZtVekCompileTest
{
protected:
    void SetUp() override
    {
        ZtVekCompileTest::SetUp();
        disc.write("rocket.vek", kRocket);
        zt_vektools_setflag(0);
        rocket = zt_vektools_loadvek("rocket.vek");
        // Anything printed while loading becomes a failure of its own ahead of the null check, so
        // a script that does not load shows its messages too.
        for (const std::string& line : printed())
            ADD_FAILURE() << line;
        ASSERT_NE(rocket, nullptr);
        // Only model 1 gets a collision cylinder; model 0 stays all zero. A projectile made from
        // index 1 must therefore show 12 and 3.
        models[1].colcylinderheight = 12.0f;
        models[1].colcylinderradius = 3.0f;
        base.nbmodel = 2;
        base.model = models;
        base.projectile = zt_xarray_newfreelistdebug(sizeof(zt_tactor), "test", __LINE__);
        // A cell holds one full set of the class's variables, so the class must be loaded before
        // this list can be sized.
        base.projectilevar = zt_xarray_newfreelistdebug(zt_vek_getsizeclonedvar(rocket), "test", __LINE__);
        main_tbase = &base;
    }
    void TearDown() override
    {
        // The global points into this fixture, so it is cleared before the lists go and the
        // fixture is destroyed.
        main_tbase = nullptr;
        zt_xarray_freedebug(base.projectile, "test", __LINE__);
        zt_xarray_freedebug(base.projectilevar, "test", __LINE__);
        ZtVekCompileTest::TearDown();
    }

    zt_tactor* create(int32_t model, zt_tvek* vekclass)
    {
        // Angles come before the position. All six values differ, so a swapped pair would show in
        // the checks.
        return zt_projectile_create(model, vekclass, label("install"), label("uninstall"), label("manage"), 10, 20, 30,
                                    1.0f, 2.0f, 3.0f);
    }
    // Labels are looked up in rocket even when create is given a null class.
    int32_t label(const char* name) { return zt_vek_getlabeladress(rocket, name); }
    // Reads the projectile's own copy, while variable(rocket, ...) reads the class's. The two tell
    // where a label's changes were saved.
    int intof(zt_tactor* projectile, const char* name)
    {
        return zt_vek_getclonedvarint(rocket, projectile->clonedvar, zt_vek_getnamedclonedvar(rocket, name));
    }

    zt_testfolder disc;
    zt_tvek* rocket = nullptr;
    zt_tmodel models[2] = {};
    zt_tbase base = {};
};

TEST_F(Projectile, CreationPlacesTheProjectileAndRunsItsInstallLabel)
{
    zt_tactor* projectile = create(1, rocket);
    ASSERT_NE(projectile, nullptr);
    EXPECT_EQ(zt_xarray_getnbcell(base.projectile), 1);
    EXPECT_EQ(projectile->flag, ZT_ACTOR_FLAGDISPLAY | ZT_ACTOR_FLAGBLENDANIM);
    EXPECT_EQ(projectile->vekclass, rocket);
    EXPECT_EQ(projectile->labelinstall, label("install"));
    EXPECT_EQ(projectile->labeluninstall, label("uninstall"));
    EXPECT_EQ(projectile->labelmanage, label("manage"));
    EXPECT_EQ(projectile->labeldisplay2d, 0);
    EXPECT_EQ(projectile->model, &models[1]);
    EXPECT_EQ(projectile->colcylinderheight, 12.0f);
    EXPECT_EQ(projectile->colcylinderradius, 3.0f);
    for (const float* point : {projectile->firstpos, projectile->lastpos, projectile->pos, projectile->colpos}) {
        EXPECT_EQ(point[0], 1.0f);
        EXPECT_EQ(point[1], 2.0f);
        EXPECT_EQ(point[2], 3.0f);
    }
    for (const int32_t* angles : {projectile->firstang, projectile->ang}) {
        EXPECT_EQ(angles[0], 10);
        EXPECT_EQ(angles[1], 20);
        EXPECT_EQ(angles[2], 30);
    }
    EXPECT_EQ(projectile->currentsector, -1);
    EXPECT_EQ(projectile->blendanimfactor, 1.0f);
    EXPECT_EQ(projectile->automat, nullptr);
    EXPECT_EQ(projectile->nbmessage, 0);

    ASSERT_NE(projectile->clonedvar, nullptr);
    EXPECT_EQ(zt_xarray_getnbcell(base.projectilevar), 1);
    EXPECT_EQ(intof(projectile, "installs"), 1) << "run once, saved into its own copy";
    // The script keeps the pointer in me as a 64-bit value, so it is compared as an integer.
    EXPECT_EQ(zt_vek_getclonedvarlong(rocket, projectile->clonedvar, zt_vek_getnamedclonedvar(rocket, "me")),
              reinterpret_cast<int64_t>(projectile))
        << "the projectile was pushed";

    // With shared variables this second install would bring the count to 2. Both copies must read
    // 1.
    zt_tactor* second = create(0, rocket);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(intof(second, "installs"), 1) << "each projectile has its own variables";
    EXPECT_EQ(intof(projectile, "installs"), 1);
}

// Without a class nothing runs and no variable cell is taken; without a variable list a class
// runs with the class's own variables.
TEST_F(Projectile, ClassAndVariableListAreOptional)
{
    zt_tactor* plain = create(0, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->clonedvar, nullptr);
    EXPECT_EQ(zt_xarray_getnbcell(base.projectilevar), 0);
    // Also the baseline for the shared case below, where the same variable must go from 0 to 1.
    EXPECT_EQ(variable(rocket, "installs").i, 0);

    zt_xarray_freedebug(base.projectilevar, "test", __LINE__);
    // Cleared so that neither create nor TearDown uses the freed list.
    base.projectilevar = nullptr;
    zt_tactor* shared = create(0, rocket);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->clonedvar, nullptr);
    EXPECT_EQ(variable(rocket, "installs").i, 1);
}

// No projectile and no cell taken: no installed base, a base before its projectile list, a model
// index outside the models.
TEST_F(Projectile, NoProjectileWithoutBaseListOrModel)
{
    // With two models the valid indexes are 0 and 1, so -1 and 2 are the nearest ones outside. The
    // first two cases use the valid index 0, leaving the base or the list as the only cause.
    const struct
    {
        const char* why;
        zt_tbase* installed;
        bool list;
        int32_t model;
    } cases[] = {
        {"no base", nullptr, true, 0},
        {"no projectile list", &base, false, 0},
        {"model -1", &base, true, -1},
        {"model count", &base, true, 2},
    };
    // Kept aside because one case sets base.projectile to null, and the cells must still be
    // counted then.
    zt_txarray* list = base.projectile;
    for (const auto& c : cases) {
        main_tbase = c.installed;
        base.projectile = c.list ? list : nullptr;
        EXPECT_EQ(create(c.model, rocket), nullptr) << c.why;
        EXPECT_EQ(zt_xarray_getnbcell(list), 0) << c.why;
        EXPECT_EQ(zt_xarray_getnbcell(base.projectilevar), 0) << c.why;
        EXPECT_EQ(variable(rocket, "installs").i, 0) << c.why;
    }
    // Put back so that TearDown frees the list.
    base.projectile = list;
}

// Deletion runs the uninstall label once and marks the projectile for the base to free.
TEST_F(Projectile, DeletionUninstallsOnceAndMarksTheProjectile)
{
    zt_tactor* projectile = create(1, rocket);
    ASSERT_NE(projectile, nullptr);
    zt_projectile_delete(projectile);
    EXPECT_NE(projectile->flag & ZT_ACTOR_FLAGDELETED, 0u);
    // The variables can still be read after deletion, because the cell stays in place.
    EXPECT_EQ(intof(projectile, "uninstalls"), 1);
    zt_projectile_delete(projectile);
    EXPECT_EQ(intof(projectile, "uninstalls"), 1) << "a deleted projectile is not uninstalled again";
    EXPECT_EQ(zt_xarray_getnbcell(base.projectile), 1) << "the base frees it";
    // A null projectile must be accepted; the test passes if the call returns.
    zt_projectile_delete(nullptr);
}

} // namespace
