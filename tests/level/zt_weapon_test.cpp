// Weapons: the labels of the script class that implements them (looked up at install, run with
// their arguments in push order and with the cloned variables of the weapon's actor), the
// disabled bit with the labels of its changes, and the cases in which nothing runs.
#include <gtest/gtest.h>

#include <string>

#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_weapon.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekclone.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_testenv.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// The weapon's labels count their runs and keep what they received.
const char kGun[] = R"(class gun
dim weapon,void
dim installs,int
dim fires,int
dim enables,int
dim disables,int
dim uninstalls,int
dim fx,float
dim fy,float
dim fz,float
dim fa,int
dim fb,int
dim fc,int
label weapon_install
  zt_vek_popvoid(weapon)
  installs += 1
  return(0)
label weapon_fire
  zt_vek_popint(fc)
  zt_vek_popint(fb)
  zt_vek_popint(fa)
  zt_vek_popfloat(fz)
  zt_vek_popfloat(fy)
  zt_vek_popfloat(fx)
  fires += 1
  return(0)
label weapon_enable
  enables += 1
  return(0)
label weapon_disable
  disables += 1
  return(0)
label weapon_uninstall
  uninstalls += 1
  return(0)
)";

// A class without any weapon label.
const char kStick[] = R"(class stick
dim runs,int
label main
  runs += 1
  return(0)
)";

class Weapon : public ZtVekCompileTest
{
protected:
    void SetUp() override
    {
        ZtVekCompileTest::SetUp();
        gun = load("gun.vek", kGun);
        ASSERT_NE(gun, nullptr);
        for (zt_tactor* actor : {&first, &second}) {
            actor->vekclass = gun;
            zt_actor_clonevar(actor);
        }
        armfirst.actor = &first;
        armsecond.actor = &second;
    }
    void TearDown() override
    {
        for (zt_tactor* actor : {&first, &second})
            zt_actor_freeclonedvar(actor);
        ZtVekCompileTest::TearDown();
    }

    zt_tvek* load(const char* name, const char* source)
    {
        disc.write(name, source);
        zt_vektools_setflag(0);
        zt_tvek* vekclass = zt_vektools_loadvek(name);
        for (const std::string& line : printed())
            ADD_FAILURE() << line;
        return vekclass;
    }

    // A variable of the gun class as the actor's cloned copy holds it.
    int intof(zt_tactor& actor, const char* name) { return zt_vek_getclonedvarint(gun, actor.clonedvar, slot(name)); }
    float floatof(zt_tactor& actor, const char* name)
    {
        return zt_vek_getclonedvarfloat(gun, actor.clonedvar, slot(name));
    }
    int slot(const char* name) { return zt_vek_getnamedclonedvar(gun, name); }

    // True when nothing was left on the data stack (a pop finds it empty).
    static bool stackempty()
    {
        int value = 0;
        return zt_vek_popint(&value) == -1;
    }

    zt_testfolder disc;
    zt_tvek* gun = nullptr;
    zt_tactor first = {};
    zt_tactor second = {};
    zt_tweapon armfirst = {};
    zt_tweapon armsecond = {};
};

// Install looks the three labels up and runs "weapon_install" with the weapon pushed, in the
// actor's own copy of the variables.
TEST_F(Weapon, InstallFindsTheLabelsAndRunsWithTheWeapon)
{
    zt_weapon_install(&armfirst);
    EXPECT_EQ(armfirst.labelfire, zt_vek_getlabeladress(gun, "weapon_fire"));
    EXPECT_EQ(armfirst.labelenable, zt_vek_getlabeladress(gun, "weapon_enable"));
    EXPECT_EQ(armfirst.labeldisable, zt_vek_getlabeladress(gun, "weapon_disable"));
    EXPECT_GT(armfirst.labelfire, 0);
    EXPECT_EQ(intof(first, "installs"), 1);
    EXPECT_EQ(zt_vek_getclonedvarlong(gun, first.clonedvar, slot("weapon")), reinterpret_cast<int64_t>(&armfirst));
    EXPECT_EQ(intof(second, "installs"), 0) << "the other actor's copy is untouched";
    EXPECT_TRUE(stackempty());

    zt_weapon_uninstall(&armfirst);
    EXPECT_EQ(intof(first, "uninstalls"), 1);
}

// The fire label pops c, b, a, then z, y, x: x, y, z were pushed first. Each actor counts its
// own shots.
TEST_F(Weapon, FireHandsPositionAndAnglesInPushOrder)
{
    zt_weapon_install(&armfirst);
    zt_weapon_install(&armsecond);
    zt_weapon_fire(&armfirst, 100, 200, 300, 1.5f, 2.5f, 3.5f);
    zt_weapon_fire(&armfirst, 100, 200, 300, 1.5f, 2.5f, 3.5f);
    zt_weapon_fire(&armsecond, 7, 8, 9, -1.0f, -2.0f, -3.0f);
    EXPECT_EQ(intof(first, "fires"), 2);
    EXPECT_EQ(intof(second, "fires"), 1);
    EXPECT_EQ(floatof(first, "fx"), 1.5f);
    EXPECT_EQ(floatof(first, "fy"), 2.5f);
    EXPECT_EQ(floatof(first, "fz"), 3.5f);
    EXPECT_EQ(intof(first, "fa"), 100);
    EXPECT_EQ(intof(first, "fb"), 200);
    EXPECT_EQ(intof(first, "fc"), 300);
    EXPECT_EQ(intof(second, "fa"), 7);
    EXPECT_EQ(floatof(second, "fz"), -3.0f);
    EXPECT_TRUE(stackempty());
}

// Shots that run nothing and push nothing.
TEST_F(Weapon, SilentShots)
{
    zt_tactor classless = {};
    zt_tactor stickholder = {};
    stickholder.vekclass = load("stick.vek", kStick);
    ASSERT_NE(stickholder.vekclass, nullptr);
    const struct
    {
        const char* why;
        zt_tactor* actor;
        uint32_t flag;
    } cases[] = {
        {"disabled", &first, ZT_WEAPON_FLAGDISABLED},
        {"no actor", nullptr, 0},
        {"an actor without class", &classless, 0},
        {"a class without weapon_fire", &stickholder, 0},
    };
    for (const auto& c : cases) {
        zt_tweapon weapon = {};
        weapon.actor = c.actor;
        zt_weapon_install(&weapon);
        weapon.flag = c.flag;
        zt_weapon_fire(&weapon, 1, 2, 3, 4.0f, 5.0f, 6.0f);
        EXPECT_EQ(intof(first, "fires"), 0) << c.why;
        EXPECT_TRUE(stackempty()) << c.why;
    }
    zt_tweapon stick = {};
    stick.actor = &stickholder;
    zt_weapon_install(&stick);
    EXPECT_EQ(stick.labelfire, -1);
    EXPECT_EQ(stick.labelenable, -1);
    EXPECT_EQ(run(stickholder.vekclass, "main"), 0);
    EXPECT_EQ(variable(stickholder.vekclass, "runs").i, 1) << "only the run of main above";
    zt_weapon_fire(nullptr, 1, 2, 3, 4.0f, 5.0f, 6.0f);
}

// Each change of the disabled bit runs its label once; a weapon without actor keeps its bit; one
// whose actor has no class changes it silently.
TEST_F(Weapon, EnableAndDisableRunTheirLabelsOnChange)
{
    zt_weapon_install(&armfirst);
    EXPECT_EQ(zt_weapon_isenabled(&armfirst), 1);
    zt_weapon_enable(&armfirst);
    EXPECT_EQ(intof(first, "enables"), 0) << "already enabled";
    zt_weapon_disable(&armfirst);
    zt_weapon_disable(&armfirst);
    EXPECT_EQ(zt_weapon_isenabled(&armfirst), 0);
    EXPECT_EQ(intof(first, "disables"), 1);
    zt_weapon_enable(&armfirst);
    EXPECT_EQ(zt_weapon_isenabled(&armfirst), 1);
    EXPECT_EQ(intof(first, "enables"), 1);

    zt_tweapon loose = {};
    zt_weapon_disable(&loose);
    EXPECT_EQ(zt_weapon_isenabled(&loose), 1) << "no actor: unchanged";
    loose.flag = ZT_WEAPON_FLAGDISABLED;
    zt_weapon_enable(&loose);
    EXPECT_EQ(zt_weapon_isenabled(&loose), 0);

    zt_tactor classless = {};
    loose.actor = &classless;
    zt_weapon_enable(&loose);
    EXPECT_EQ(zt_weapon_isenabled(&loose), 1);
    EXPECT_TRUE(stackempty());

    zt_weapon_enable(nullptr);
    zt_weapon_disable(nullptr);
    zt_weapon_install(nullptr);
    zt_weapon_uninstall(nullptr);
    EXPECT_EQ(zt_weapon_isenabled(nullptr), 0);
}

// A script reaches the weapon functions through the standard header: the counts, the id and a
// shot whose floats come before its ints.
const char kShooter[] = R"(class shooter
dim weapon,zt_tweapon
dim result,int
dim part,int
label main
  zt_weapon_setid(weapon, 5)
  zt_weapon_setnbfirstproj(weapon, 6)
  zt_weapon_setnbproj(weapon, 2)
  zt_weapon_fire(weapon, 1.5, 2.5, 3.5, 7, 8, 9)
  result = zt_weapon_getnbfirstproj(weapon)
  result = result * 10
  part = zt_weapon_getnbproj(weapon)
  result = result + part
  result = result * 10
  part = zt_weapon_getid(weapon)
  result = result + part
  return(result)
)";

TEST_F(Weapon, ScriptsFireThroughTheBindings)
{
    zt_tvek* shooter = load("shooter.vek", kShooter);
    ASSERT_NE(shooter, nullptr);
    zt_weapon_install(&armfirst);
    variable(shooter, "weapon").l = reinterpret_cast<int64_t>(&armfirst);
    EXPECT_EQ(run(shooter, "main"), 625);
    EXPECT_EQ(intof(first, "fires"), 1);
    EXPECT_EQ(floatof(first, "fx"), 1.5f);
    EXPECT_EQ(floatof(first, "fz"), 3.5f);
    EXPECT_EQ(intof(first, "fa"), 7);
    EXPECT_EQ(intof(first, "fc"), 9);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
}

} // namespace
