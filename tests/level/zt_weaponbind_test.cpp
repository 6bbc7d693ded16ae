// The weapon and projectile modules' script bindings: what zt_weapon_ginstall and
// zt_projectile_ginstall publish, null weapons (and projectiles) reported, the fields that scripts
// alone read and write, and the arguments of projectile creation in the script's order.
#include <string>
#include <vector>

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/level/zt_weapon.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

// The published names after "zt_weapon_", in order: the ints, then the pointers.
const char kInts[] = "ginstall setparentclass setname getid setid setuserpointer setptractor setptrautomat "
                     "setactorlink getnbfirstproj setnbfirstproj getnbproj setnbproj install uninstall fire enable "
                     "disable isenabled";
const char kPointers[] = "getparentclass getname getuserpointer getptractor getptrautomat getactorlink";

std::vector<std::string> texts(const char* prefix, const char* verbs)
{
    std::vector<std::string> names;
    for (const std::string& verb : zt_bindwords(verbs))
        names.push_back(prefix + verb);
    return names;
}

class WeaponBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_weapon_ginstall(nullptr);
        zt_projectile_ginstall(nullptr);
    }
    const void* record() const { return &weapon; }
    static const void* none() { return nullptr; }

    zt_tweapon weapon = {};
};

TEST_F(WeaponBind, InstallPublishesEveryFunctionInOrder)
{
    const std::vector<std::string> ints = texts("zt_weapon_", kInts);
    const std::vector<std::string> pointers = texts("zt_weapon_", kPointers);
    std::vector<zt_bindname> names;
    for (const std::string& name : ints)
        names.push_back({name.c_str(), ZT_VEK_TYPEINT});
    for (const std::string& name : pointers)
        names.push_back({name.c_str(), ZT_VEK_TYPEPOINTER});
    ASSERT_EQ(names.size(), 25u);
    zt_plugin_callbackfree();
    checkinstall(zt_weapon_ginstall, names);
    zt_plugin_callbackfree();
    checkinstall(zt_projectile_ginstall, {{"zt_projectile_ginstall", ZT_VEK_TYPEINT},
                                          {"zt_projectile_delete", ZT_VEK_TYPEINT},
                                          {"zt_projectile_create", ZT_VEK_TYPEPOINTER}});
}

// Every weapon function reports a null weapon with the module's source and answers 0 (null); so
// does the deletion of a null projectile.
TEST_F(WeaponBind, NullWeaponsAreReported)
{
    for (const std::string& name : texts("zt_weapon_", kInts)) {
        if (name == "zt_weapon_ginstall")
            continue;
        args(none(), 1, 2, 3);
        EXPECT_EQ(runint(name.c_str()), 0) << name;
        EXPECT_TRUE(reported("zt_weapon")) << name;
    }
    for (const std::string& name : texts("zt_weapon_", kPointers)) {
        args(none());
        EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
        EXPECT_TRUE(reported("zt_weapon")) << name;
    }
    args(none());
    EXPECT_EQ(runint("zt_projectile_delete"), 0);
    EXPECT_TRUE(reported("zt_projectile"));
}

// The fields that the engine keeps for scripts go in and come back unchanged; the first count
// sets the count left too, and the name is the record.
TEST_F(WeaponBind, ScriptFieldsRoundTrip)
{
    zt_tactor actor = {};
    int automat = 0, link = 0, user = 0, handle = 0;
    args(record(), "Bow");
    runint("zt_weapon_setname");
    args(record());
    EXPECT_EQ(runvoid("zt_weapon_getname"), &weapon);
    EXPECT_STREQ(weapon.name, "Bow");

    const struct
    {
        const char* set;
        const char* get;
        const void* value;
    } pointers[] = {
        {"zt_weapon_setptractor", "zt_weapon_getptractor", &actor},
        {"zt_weapon_setptrautomat", "zt_weapon_getptrautomat", &automat},
        {"zt_weapon_setactorlink", "zt_weapon_getactorlink", &link},
        {"zt_weapon_setuserpointer", "zt_weapon_getuserpointer", &user},
        {"zt_weapon_setparentclass", "zt_weapon_getparentclass", &handle},
    };
    for (const auto& p : pointers) {
        args(record(), p.value, none());
        EXPECT_EQ(runint(p.set), 0) << p.set;
        args(record());
        EXPECT_EQ(runvoid(p.get), p.value) << p.get;
    }
    EXPECT_EQ(weapon.actor, &actor);

    args(record(), 42);
    runint("zt_weapon_setid");
    args(record(), 6);
    runint("zt_weapon_setnbfirstproj");
    args(record());
    EXPECT_EQ(runint("zt_weapon_getid"), 42);
    EXPECT_EQ(runint("zt_weapon_getnbproj"), 6);
    args(record(), 0);
    runint("zt_weapon_setnbproj");
    args(record());
    EXPECT_EQ(runint("zt_weapon_getnbfirstproj"), 6);
    EXPECT_EQ(runint("zt_weapon_getnbproj"), 0);

    args(record());
    runint("zt_weapon_disable");
    EXPECT_EQ(runint("zt_weapon_isenabled"), 0);
    runint("zt_weapon_enable");
    EXPECT_EQ(runint("zt_weapon_isenabled"), 1);
}

// Creation reads the model index, class and labels, then the position before the angles; it
// checks no argument itself.
TEST_F(WeaponBind, ProjectilesAreCreatedFromTheScriptsArguments)
{
    zt_tmodel models[2] = {};
    zt_tbase base = {};
    base.nbmodel = 2;
    base.model = models;
    base.projectile = zt_xarray_newfreelistdebug(sizeof(zt_tactor), "test", __LINE__);
    main_tbase = &base;
    args(1, none(), 11, 12, 13, 1.5f, 2.5f, 3.5f, 100, 200, 300);
    auto* projectile = static_cast<zt_tactor*>(runvoid("zt_projectile_create"));
    ASSERT_NE(projectile, nullptr);
    EXPECT_EQ(projectile->model, &models[1]);
    EXPECT_EQ(projectile->labelinstall, 11);
    EXPECT_EQ(projectile->labeluninstall, 12);
    EXPECT_EQ(projectile->labelmanage, 13);
    EXPECT_EQ(projectile->pos[0], 1.5f);
    EXPECT_EQ(projectile->pos[2], 3.5f);
    EXPECT_EQ(projectile->ang[0], 100);
    EXPECT_EQ(projectile->ang[2], 300);
    args(static_cast<const void*>(projectile));
    EXPECT_EQ(runint("zt_projectile_delete"), 0);
    EXPECT_NE(projectile->flag & ZT_ACTOR_FLAGDELETED, 0u);

    args(2, none(), 0, 0, 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
    EXPECT_EQ(runvoid("zt_projectile_create"), nullptr);
    EXPECT_FALSE(reported("zt_projectile"));
    main_tbase = nullptr;
    zt_xarray_freedebug(base.projectile, "test", __LINE__);
}

} // namespace
