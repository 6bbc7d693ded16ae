// The player controller: pushes, speeds and animations of the inputs, inertia, turns and the head
// clamp, jumps and falls, shots and melee, the player's messages, death and resurrection, on an
// actor standing on a solid event box of an installed base.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_player.hpp"
#include "engine/level/zt_weapon.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundfile.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/level/zt_basetest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// Every group-animation name the automaton looks up, so that no slot falls back on another.
const char kGroups[] =
    "wait waitweapon walk walkdown walkleft walkright walkupleft walkdownleft walkupright walkdownright walkweapon "
    "walkdownweapon walkleftweapon walkrightweapon walkupleftweapon walkdownleftweapon walkuprightweapon "
    "walkdownrightweapon jumpstart jump jumpend run rundown runleft runright runupleft rundownleft runupright "
    "rundownright runweapon rundownweapon runleftweapon runrightweapon runupleftweapon rundownleftweapon "
    "runuprightweapon rundownrightweapon turnleft turnright turnleftweapon turnrightweapon fight protect hit crawl "
    "crawldown crawlleft crawlright crawlupleft crawldownleft crawlupright crawldownright crawlwait crawlweapon "
    "crawldownweapon crawlleftweapon crawlrightweapon crawlupleftweapon crawldownleftweapon crawluprightweapon "
    "crawldownrightweapon crawlwaitweapon swim death dead";

constexpr float kTolerance = 1e-4f;

// The player's weapon: its fire label keeps what it received.
const char kGun[] = R"(class gun
dim fires,int
dim fx,float
dim fy,float
dim fz,float
dim fa,int
dim fb,int
dim fc,int
label weapon_fire
  zt_vek_popint(fc)
  zt_vek_popint(fb)
  zt_vek_popint(fa)
  zt_vek_popfloat(fz)
  zt_vek_popfloat(fy)
  zt_vek_popfloat(fx)
  fires += 1
  return(0)
)";

// The script runtime with the gun class loaded before the base's blocks are counted.
class GunTest : public ZtVekCompileTest
{
protected:
    void SetUp() override
    {
        ZtVekCompileTest::SetUp();
        disc.write("gun.vek", kGun);
        zt_vektools_setflag(0);
        gun = zt_vektools_loadvek("gun.vek");
        for (const std::string& line : printed())
            ADD_FAILURE() << line;
        ASSERT_NE(gun, nullptr);
    }

    zt_testfolder disc;
    zt_tvek* gun = nullptr;
};

// An installed base with a solid floor whose top lies at y = 0 and two actors of one model that
// has every group: the player's actor at the origin and a rival 150 away along x.
class Player : public ZtBaseTestOn<GunTest>
{
protected:
    void SetUp() override
    {
        ZtBaseTestOn<GunTest>::SetUp();
        main_tbase = base;
        for (int k = 0; k < 9; k += 4)
            base->world3d->matrix[k] = 1.0f;
        base->message = zt_xarray_newfreelistdebug(sizeof(zt_tactormessage), "test", __LINE__);
        zt_base_insertmodel(base, "dancer");
        // Groups without animations: the model has no skin to hold any.
        zt_tmodel* model = &base->model[0];
        std::istringstream names(kGroups);
        for (std::string name; names >> name;)
            zt_str_copy(
                zt_array_insertcell(&model->nbgroupanim, &model->groupanim, model->nbgroupanim, "test", __LINE__)->name,
                name.c_str());
        zt_base_insertactor(base, "odette", 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
        zt_base_insertactor(base, "rival", 0, 150.0f, 0.0f, 0.0f, 0, 0, 0);
        zt_base_relinkactors(base);
        actor = &base->actor[0];
        rival = &base->actor[1];
        zt_actor_setfirstpos(rival, 150.0f, 0.0f, 0.0f);
        for (zt_tactor* a : {actor, rival}) {
            zt_actor_setcolcylinder(a, 100.0f, 10.0f);
            a->blendanimfactor = 1.0f;
        }
        actor->colcylinderid = 1;
        zt_teventbox* floor = zt_eventbox_new();
        zt_eventbox_setfirstpos(floor, 0.0f, 1000.0f, 0.0f);
        zt_eventbox_setsize(floor, 10000.0f, 1000.0f, 10000.0f);
        zt_eventbox_enable(floor);
        zt_eventbox_setcollisionid(floor, 1);
        zt_base_inserteventbox(base, floor);

        automat = zt_automat_new();
        zt_automat_setptractor(automat, actor);
        player = zt_player_new();
        zt_player_setactor(player, actor);
        zt_sys_forcetimer(16.0f);
        frame();
    }
    void TearDown() override
    {
        zt_automat_free(automat);
        zt_automat_free(rival->automat);
        for (zt_tactor* a : {actor, rival})
            zt_actor_freemessage(a, -1);
        zt_xarray_freedebug(base->message, "test", __LINE__);
        base->message = nullptr;
        main_tbase = nullptr;
        zt_sys_forcetimer(0.0f);
        ZtBaseTestOn<GunTest>::TearDown();
    }

    // One frame of the base's automaton pass for the player's actor.
    void frame()
    {
        for (zt_tactor* a : {actor, rival})
            std::copy(a->pos, a->pos + 3, a->lastpos);
        zt_automat_manage(automat);
        zt_player_manage(player);
    }

    int32_t group(const char* name) { return zt_model_getnamedgroupanim(&base->model[0], name); }

    // The message's slots are filled by the caller.
    zt_tactormessage* send(int32_t type, int32_t flag = 0, int32_t channel = 0)
    {
        return zt_actor_pushmessage(actor, type, flag, channel);
    }
    void sendkilllife(float damage, int32_t react)
    {
        zt_tactormessage* message = send(ZT_AUTOMAT_MESSAGEKILLLIFE);
        zt_actor_writemessagefloat(message, 1, damage);
        zt_actor_writemessageint(message, 2, react);
    }

    // Speeds that tell every field apart: walk 1 to 4, run 5 to 8, crawl 9 to 12 (forwards,
    // backwards, left, right).
    void distinctspeeds()
    {
        float* speeds[] = {&automat->speedwalk,      &automat->speedwalkdown,  &automat->speedwalkleft,
                           &automat->speedwalkright, &automat->speedrun,       &automat->speedrundown,
                           &automat->speedrunleft,   &automat->speedrunright,  &automat->speedcrawl,
                           &automat->speedcrawldown, &automat->speedcrawlleft, &automat->speedcrawlright};
        float value = 1.0f;
        for (float* speed : speeds)
            *speed = value++;
    }

    zt_tweapon* arm(int32_t projectiles)
    {
        zt_tweapon* weapon = zt_automat_insertweapon(automat, "gun");
        weapon->nbproj = projectiles;
        return weapon;
    }

    zt_tactor* actor = nullptr;
    zt_tactor* rival = nullptr;
    zt_tautomat* automat = nullptr;
    zt_tplayer* player = nullptr;
};

TEST_F(Player, NewPlayersFillTheHandlerTableAndAttachToAnAutomaton)
{
    EXPECT_EQ(ptr_tglobalplayer->statehandler[ZT_PLAYER_STATEJUMP], zt_player_managejump);
    EXPECT_EQ(ptr_tglobalplayer->statehandler[ZT_PLAYER_STATEDEAD], zt_player_managedead);
    EXPECT_EQ(ptr_tglobalplayer->messagehandler[ZT_AUTOMAT_MESSAGEDISABLE], zt_player_managemessagedisable);
    EXPECT_EQ(ptr_tglobalplayer->messagehandler[ZT_AUTOMAT_MESSAGEKILLLIFE], zt_player_managemessagekilllife);
    EXPECT_EQ(ptr_tglobalplayer->messagehandler[ZT_AUTOMAT_MESSAGEFOLLOWPATH], zt_automat_managemessagefollowpath);
    EXPECT_EQ(ptr_tglobalplayer->messagehandler[ZT_AUTOMAT_MESSAGEFIRE], zt_automat_managemessagefire);
    EXPECT_EQ(player->actor, actor);
    EXPECT_EQ(automat->player, player);
    EXPECT_EQ(automat->groupanim[ZT_AUTOMAT_GROUPDEAD], group("dead"));
    EXPECT_GT(group("dead"), 0);
    EXPECT_EQ(zt_player_isenabled(player), 1);

    // Only an actor with an automaton takes a player.
    zt_tplayer* loose = zt_player_new();
    zt_player_setactor(loose, rival);
    EXPECT_EQ(loose->actor, nullptr);
    // A freed player is forgotten by its automaton and deletes its handle.
    zt_player_setactor(loose, actor);
    EXPECT_EQ(automat->player, loose);
    givehandle(*loose);
    zt_player_free(loose);
    EXPECT_EQ(automat->player, nullptr);
    EXPECT_EQ(handlesfreed(), 1);
    zt_player_free(player);
    player = nullptr;
    frame();
}

// One frame from rest with the actor facing heading 0, which turns a push (x, z) into (-x, -z):
// the push and the animation of each combination of inputs, with the flag bits of the frame.
TEST_F(Player, InputsChooseSpeedAndAnimation)
{
    const struct
    {
        int up, down, left, right, run, crawl;
        bool armed;
        const char* animation;
        float x, z; // the push before the heading turns it
    } cases[] = {
        {1, 0, 1, 0, 0, 0, false, "walkupleft", -3.0f, 1.0f},
        {1, 0, 0, 1, 1, 0, true, "runuprightweapon", 8.0f, 5.0f},
        {1, 0, 0, 0, 1, 1, false, "crawl", 0.0f, 9.0f},
        {0, 1, 1, 0, 0, 1, true, "crawldownleftweapon", -11.0f, -10.0f},
        {0, 1, 0, 1, 0, 0, false, "walkdownright", 4.0f, -2.0f},
        {0, 1, 0, 0, 1, 0, false, "rundown", 0.0f, -6.0f},
        {0, 0, 1, 1, 0, 0, false, "walkleft", 1.0f, 0.0f},
        {1, 1, 0, 0, 0, 0, false, "walk", 0.0f, -1.0f},
        {0, 0, 0, 1, 0, 1, true, "crawlrightweapon", 12.0f, 0.0f},
        {0, 0, 0, 0, 1, 0, false, "wait", 0.0f, 0.0f},
        {0, 0, 0, 0, 0, 0, true, "waitweapon", 0.0f, 0.0f},
        {0, 0, 0, 0, 0, 1, false, "crawlwait", 0.0f, 0.0f},
        {0, 0, 0, 0, 0, 1, true, "crawlwaitweapon", 0.0f, 0.0f},
    };
    distinctspeeds();
    zt_tweapon* weapon = arm(0);
    for (const auto& c : cases) {
        const std::string name = c.animation;
        weapon->nbproj = c.armed ? 1 : 0;
        player->keyup = c.up;
        player->keydown = c.down;
        player->keyleft = c.left;
        player->keyright = c.right;
        player->keyrun = c.run;
        player->keycrawl = c.crawl;
        automat->inertia[0] = automat->inertia[1] = 0.0f;
        frame();
        EXPECT_EQ(automat->currentgroupanim, group(c.animation)) << name;
        EXPECT_NEAR(automat->push[0], -c.x, kTolerance) << name;
        EXPECT_NEAR(automat->push[1], -c.z, kTolerance) << name;
        EXPECT_EQ((player->flag & ZT_PLAYER_FLAGMOVING) != 0, c.up + c.down + c.left + c.right != 0) << name;
        EXPECT_EQ((player->flag & ZT_PLAYER_FLAGRUN) != 0, c.run != 0) << name;
        EXPECT_EQ((player->flag & ZT_PLAYER_FLAGCRAWL) != 0, c.crawl != 0) << name;
        EXPECT_EQ(automat->headheight, c.crawl != 0 ? 40.0f : 180.0f) << name;
        EXPECT_EQ(player->state, ZT_PLAYER_STATESTANDARD) << name;
    }
}

// A push of 0.5 from rest: after one 16 ms frame the inertia is 0.5 (1 - 0.99^16) and the actor
// moved by the sum of the sixteen intermediate inertias; without push an inertia below 0.001
// stops.
TEST_F(Player, InertiaFollowsThePushMillisecondByMillisecond)
{
    automat->speedwalk = 0.5f;
    player->keyup = 1;
    frame();
    double inertia = 0.5 * (1.0 - std::pow(0.99, 16));
    double moved = 0.0;
    for (int k = 1; k <= 16; k++)
        moved += 0.5 * (1.0 - std::pow(0.99, k));
    EXPECT_NEAR(automat->inertia[1], -inertia, 1e-5);
    EXPECT_NEAR(actor->pos[2], -moved, 1e-4);
    EXPECT_EQ(actor->pos[0], 0.0f);

    player->keyup = 0;
    automat->inertia[1] = 0.0011f;
    frame();
    EXPECT_EQ(automat->inertia[1], 0.0f) << "0.0011 x 0.99^16 is below 0.001";
}

// Head angles x after a frame with limits 7500 and 700 (given a turn away): a raised head stays
// at or above 7500, a lowered one at or below 700.
TEST_F(Player, HeadAngleIsClampedToItsLimits)
{
    zt_player_setheadangxlimit(player, 7500 + 8192, 700 - 8192);
    EXPECT_EQ(player->headangxmin, 7500);
    EXPECT_EQ(player->headangxmax, 700);
    const struct
    {
        int32_t head, turn, expected;
    } cases[] = {
        {8000, 0, 8000}, {7000, 0, 7500}, {600, 0, 600},    {1000, 0, 700},          {100, -292, 8000},
        {4096, 0, 700},  {4097, 0, 7500}, {600, 8192, 600}, {8000, INT32_MAX, 7999},
    };
    for (const auto& c : cases) {
        actor->headang[0] = c.head;
        player->keyturnx = c.turn;
        frame();
        EXPECT_EQ(actor->headang[0], c.expected) << c.head << " turned by " << c.turn;
    }
}

// Turning in place plays the turn animation, which the idle animation replaces only at its event
// frame or end; the heading reaches the actor.
TEST_F(Player, TurningInPlace)
{
    player->keyturny = -64;
    frame();
    EXPECT_EQ(automat->ang[1], -64);
    EXPECT_EQ(actor->ang[1], -64);
    EXPECT_EQ(automat->currentgroupanim, group("turnleft"));
    player->keyturny = 0;
    frame();
    EXPECT_EQ(automat->currentgroupanim, group("turnleft")) << "not before its event or end";
    actor->animevent = ZT_ACTOR_ANIMEVENTFRAME;
    frame();
    EXPECT_EQ(automat->currentgroupanim, group("wait"));

    const struct
    {
        int32_t turn;
        int crawl;
        bool armed;
        const char* animation;
    } cases[] = {
        {64, 0, false, "turnright"}, {-64, 0, true, "turnleftweapon"}, {64, 0, true, "turnrightweapon"},
        {64, 1, false, "crawl"},     {-64, 1, true, "crawlweapon"},
    };
    zt_tweapon* weapon = arm(0);
    for (const auto& c : cases) {
        weapon->nbproj = c.armed ? 1 : 0;
        player->keyturny = c.turn;
        player->keycrawl = c.crawl;
        actor->animevent = ZT_ACTOR_ANIMEVENTEND;
        frame();
        EXPECT_EQ(automat->currentgroupanim, group(c.animation)) << c.animation;
    }

    // While the actor still drifts the turn has no animation of its own.
    weapon->nbproj = 0;
    player->keycrawl = 0;
    player->keyturny = 64;
    automat->inertia[0] = 0.5f;
    actor->animevent = ZT_ACTOR_ANIMEVENTEND;
    frame();
    EXPECT_EQ(automat->currentgroupanim, group("wait"));
}

// Without the perpendicular bits the floor gives no tilt: pitch and roll become 0 and the
// heading stays.
TEST_F(Player, WithoutTiltBitsTheActorStandsUpright)
{
    automat->flag &= ~(ZT_AUTOMAT_FLAGPERPENDICULARX | ZT_AUTOMAT_FLAGPERPENDICULARZ);
    automat->ang[0] = 100;
    automat->ang[1] = 200;
    automat->ang[2] = 300;
    frame();
    EXPECT_EQ(std::vector<int32_t>(automat->ang, automat->ang + 3), std::vector<int32_t>({0, 200, 0}));
    EXPECT_EQ(std::vector<int32_t>(actor->ang, actor->ang + 3), std::vector<int32_t>({0, 200, 0}));
}

// A jump of speed 1.0 under gravity 0.01 in 16 ms frames: it starts 10 above the floor and
// follows y = -10 + c (0.01 c - 1) for the clock c before each frame; it lands when that
// reaches the floor.
TEST_F(Player, JumpRisesFallsAndLands)
{
    automat->jumpsize = 1.0f;
    automat->gravity = 0.01f;
    ASSERT_EQ(actor->colpos[1], 0.0f) << "the floor's top";
    player->keyjump = 1;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATEJUMPSTART);
    EXPECT_NE(player->flag & ZT_PLAYER_FLAGJUMPING, 0u);
    EXPECT_EQ(automat->currentgroupanim, group("jumpstart"));
    EXPECT_EQ(automat->jumplevel, -10.0f);
    EXPECT_EQ(automat->jumpspeed, 1.0f);
    EXPECT_EQ(automat->jumpclock, 16);
    EXPECT_EQ(actor->pos[1], 0.0f);

    player->keyjump = 0;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATEJUMPSTART);
    EXPECT_NEAR(actor->pos[1], -23.44f, kTolerance);
    actor->animevent = ZT_ACTOR_ANIMEVENTEND;
    frame();
    EXPECT_NEAR(actor->pos[1], -31.76f, kTolerance);
    EXPECT_EQ(player->state, ZT_PLAYER_STATEJUMP) << "the start animation ended";
    EXPECT_EQ(automat->currentgroupanim, group("jump"));

    const float heights[] = {-34.96f, -33.04f, -26.0f, -13.84f};
    for (float height : heights) {
        frame();
        EXPECT_EQ(player->state, ZT_PLAYER_STATEJUMP);
        EXPECT_NEAR(actor->pos[1], height, kTolerance);
    }
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATEJUMPEND);
    EXPECT_EQ(actor->pos[1], 0.0f);
    EXPECT_EQ(automat->lastjumplevel, -10.0f);
    EXPECT_EQ(automat->currentgroupanim, group("jumpend"));
    EXPECT_EQ(actor->animevent, 0u);

    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATEJUMPEND);
    actor->animevent = ZT_ACTOR_ANIMEVENTEND;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATESTANDARD);
    frame();
    EXPECT_EQ(player->flag & ZT_PLAYER_FLAGJUMPING, 0u);
    EXPECT_EQ(automat->currentgroupanim, group("wait"));
}

// With the default collision position -80 an actor 100 above the floor falls from where it is;
// one 50 above stands on it.
TEST_F(Player, FloorDroppingAwayStartsAFall)
{
    actor->pos[1] = -50.0f;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATESTANDARD);
    EXPECT_EQ(actor->pos[1], 0.0f);
    actor->pos[1] = -100.0f;
    automat->jumpclock = 99;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATEJUMP);
    EXPECT_EQ(automat->jumplevel, -100.0f);
    EXPECT_EQ(automat->jumpspeed, 0.0f);
    EXPECT_EQ(automat->jumpclock, 16) << "from 0, advanced by the frame";
}

// Fire with projectiles left shoots from the actor with its head angle and heading; with none
// left (or a current weapon that is not in the list) and no direction, the player fights.
TEST_F(Player, FireShootsWhenArmedAndFightsWhenNot)
{
    actor->vekclass = gun;
    zt_player_setheadangxlimit(player, 7000, 1000);
    actor->pos[0] = 5.0f;
    zt_tweapon* weapon = arm(1);
    weapon->actor = actor;
    zt_weapon_install(weapon);
    actor->headang[0] = 100;
    automat->ang[1] = 200;
    automat->ang[2] = 300;
    player->keyfire = 1;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATESTANDARD);
    EXPECT_EQ(variable(actor->vekclass, "fires").i, 1);
    EXPECT_EQ(variable(actor->vekclass, "fa").i, 100);
    EXPECT_EQ(variable(actor->vekclass, "fb").i, 200);
    EXPECT_EQ(variable(actor->vekclass, "fc").i, 300);
    EXPECT_EQ(variable(actor->vekclass, "fx").f, 5.0f);
    EXPECT_EQ(variable(actor->vekclass, "fy").f, 0.0f);

    automat->currentweapon = 1;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATEFIGHT) << "a current weapon past the list is none";
    player->state = ZT_PLAYER_STATESTANDARD;
    automat->currentweapon = 0;
    weapon->nbproj = 0;
    player->keyup = 1;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATESTANDARD) << "moving: no fight";
    player->keyup = 0;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATEFIGHT);
    EXPECT_EQ(automat->currentgroupanim, group("fight"));
    EXPECT_EQ(variable(actor->vekclass, "fires").i, 1);
}

// Melee: at the strike's event frame the first other automaton within the fight distance whose
// family the player's retaliates against loses the player's power; holding fire keeps fighting.
TEST_F(Player, FightStrikesOnlyRetaliatedFamilies)
{
    zt_tautomat* victim = zt_automat_new();
    zt_automat_setptractor(victim, rival);
    const int32_t own = zt_automat_insertfamily();
    victim->family = zt_automat_insertfamily();
    automat->family = own;
    player->keyfire = 1;
    frame();
    ASSERT_EQ(player->state, ZT_PLAYER_STATEFIGHT);

    actor->animevent = ZT_ACTOR_ANIMEVENTFRAME;
    frame();
    EXPECT_EQ(victim->life, 255.0f) << "no relation";
    zt_automat_setfamilyflag(own, victim->family, ZT_AUTOMAT_FAMILYRETALIATE);
    frame();
    EXPECT_EQ(victim->life, 245.0f);
    automat->distancetargetfight = 150.0f;
    frame();
    EXPECT_EQ(victim->life, 245.0f) << "150 away is not nearer than 150";

    actor->animevent = ZT_ACTOR_ANIMEVENTEND;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATEFIGHT) << "fire held";
    player->keyfire = 0;
    actor->animevent = 0;
    player->keyleft = 1;
    automat->speedwalkleft = 2.0f;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATESTANDARD) << "a direction ends the fight";
    EXPECT_NEAR(automat->push[0], 2.0f, kTolerance) << "the fight pushes like the standard state";
    player->keyleft = 0;
    player->keyfire = 1;
    frame();
    player->keyfire = 0;
    actor->animevent = ZT_ACTOR_ANIMEVENTEND;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATESTANDARD) << "the animation ended";
}

// Kill-life messages: a reacting hit plays the hit state (not out of a fight); damage beyond the
// life kills: the next frame dies, the end of "death" lies dead with the messages freed, and a
// resurrection stands up again.
TEST_F(Player, KillLifeHurtsAndKills)
{
    sendkilllife(10.0f, 1);
    frame();
    EXPECT_EQ(automat->life, 245.0f);
    EXPECT_EQ(player->state, ZT_PLAYER_STATEHIT);
    EXPECT_EQ(automat->nextgroupanim, group("hit"));
    EXPECT_EQ(actor->nbmessage, 0);
    actor->animevent = ZT_ACTOR_ANIMEVENTEND;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATESTANDARD);

    sendkilllife(5.0f, 0);
    frame();
    EXPECT_EQ(automat->life, 240.0f);
    EXPECT_EQ(player->state, ZT_PLAYER_STATESTANDARD) << "no reaction";
    player->state = ZT_PLAYER_STATEFIGHT;
    player->keyfire = 1;
    sendkilllife(40.0f, 1);
    frame();
    EXPECT_EQ(automat->life, 200.0f);
    EXPECT_EQ(player->state, ZT_PLAYER_STATEFIGHT) << "a fight is not interrupted";
    player->keyfire = 0;
    player->state = ZT_PLAYER_STATESTANDARD;

    automat->life = 5.0f;
    sendkilllife(10.0f, 1);
    actor->animevent = 0;
    frame();
    EXPECT_EQ(automat->life, -1.0f);
    EXPECT_EQ(player->state, ZT_PLAYER_STATESTANDARD);
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATEDEATH);
    EXPECT_EQ(automat->currentgroupanim, group("death"));
    send(ZT_AUTOMAT_MESSAGEWAIT, 0, 3);
    actor->animevent = ZT_ACTOR_ANIMEVENTEND;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATEDEAD);
    EXPECT_EQ(automat->currentgroupanim, group("dead"));
    EXPECT_EQ(actor->nbmessage, 0);
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATEDEAD);
    EXPECT_EQ(automat->life, -1.0f);

    zt_player_ressurect(player, 100.0f);
    EXPECT_EQ(automat->life, 100.0f);
    EXPECT_EQ(player->state, ZT_PLAYER_STATESTANDARD);
    player->state = ZT_PLAYER_STATEDEAD;
    frame();
    EXPECT_EQ(player->state, ZT_PLAYER_STATESTANDARD) << "alive again";
}

// The dispatch: messages of another channel are left to their reader, a dead player removes the
// flagged ones unhandled, types without handler are removed, the automaton's handlers serve the
// other types, and the disable message hands the actor back to the automaton.
TEST_F(Player, MessagesGoToThePlayersOrTheAutomatonsHandlers)
{
    automat->speedwalk = 1.0f;
    player->keyup = 1;
    send(ZT_AUTOMAT_MESSAGEDISABLE, 0, 5);
    frame();
    EXPECT_EQ(actor->nbmessage, 1) << "another reader's message stays";
    EXPECT_EQ(zt_player_isenabled(player), 1);
    EXPECT_NEAR(automat->push[1], -1.0f, kTolerance) << "and the state handler runs";
    zt_actor_freemessage(actor, -1);

    send(12);
    send(99);
    send(ZT_AUTOMAT_MESSAGEFOLLOWPATH);
    automat->state = ZT_AUTOMAT_STATESLEEP;
    frame();
    EXPECT_EQ(actor->nbmessage, 0);
    EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEWAIT) << "the automaton's handler ended the path without path";

    automat->life = 0.0f;
    player->state = ZT_PLAYER_STATEDEAD;
    send(ZT_AUTOMAT_MESSAGEDISABLE, 1);
    frame();
    EXPECT_EQ(actor->nbmessage, 0);
    EXPECT_EQ(zt_player_isenabled(player), 1) << "removed unhandled by the dead";
    automat->life = 10.0f;
    player->state = ZT_PLAYER_STATESTANDARD;

    zt_automat_enable(automat);
    send(ZT_AUTOMAT_MESSAGEDISABLE);
    frame();
    EXPECT_EQ(zt_player_isenabled(player), 0);
    EXPECT_EQ(automat->flag & ZT_AUTOMAT_FLAGENABLED, 0u);
    EXPECT_EQ(automat->push[1], 0.0f) << "the standard state stops at once";

    const float z = actor->pos[2];
    automat->inertia[1] = -1.0f;
    frame();
    EXPECT_EQ(actor->pos[2], z) << "a disabled player does nothing";
    zt_player_enable(player);
    frame();
    EXPECT_LT(actor->pos[2], z);
}

// Script writes reach only the states; limits and inputs are kept as given.
TEST_F(Player, StatesOutsideTheTableAreRefused)
{
    zt_player_setstate(player, ZT_PLAYER_STATEDEAD);
    EXPECT_EQ(player->state, ZT_PLAYER_STATEDEAD);
    zt_player_setstate(player, 8);
    zt_player_setstate(player, -1);
    EXPECT_EQ(player->state, ZT_PLAYER_STATEDEAD);
    zt_player_setstate(nullptr, 1);
    zt_player_manage(nullptr);
    EXPECT_EQ(zt_player_getflag(nullptr), 0u);
    EXPECT_EQ(zt_player_isenabled(nullptr), 0);
}

// A script drives the player through the standard header: it writes the inputs and the head
// limits, reads them back, and finds no projectile without the base's list.
const char kPilot[] = R"(class pilot
dim player,zt_tplayer
dim rocket,zt_tactor
dim result,int
dim part,int
label main
  zt_player_setkeyup(player, 1)
  zt_player_setkeyrun(player, 1)
  zt_player_setheadangxlimit(player, 7000, 1000)
  zt_player_setstate(player, 9)
  rocket = zt_projectile_create(0, 0, 0, 0, 0, 1.0, 2.0, 3.0, 4, 5, 6)
  result = zt_player_getkeyup(player)
  result = result * 10
  part = zt_player_getkeyrun(player)
  result = result + part
  result = result * 10
  part = zt_player_getstate(player)
  result = result + part
  return(result)
)";

TEST_F(Player, ScriptsWriteTheInputs)
{
    disc.write("pilot.vek", kPilot);
    zt_tvek* pilot = zt_vektools_loadvek("pilot.vek");
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(pilot, nullptr);
    variable(pilot, "player").l = reinterpret_cast<int64_t>(player);
    EXPECT_EQ(run(pilot, "main"), 110);
    EXPECT_EQ(variable(pilot, "rocket").l, 0);
    EXPECT_EQ(player->headangxmin, 7000);
    EXPECT_EQ(player->headangxmax, 1000);
    automat->speedrun = 2.0f;
    frame();
    EXPECT_NEAR(automat->push[1], -2.0f, kTolerance);
    EXPECT_EQ(automat->currentgroupanim, group("run"));
    zt_vek_free(pilot);
}

// What the platform played: each sound's name and pitch.
struct playlog
{
    std::vector<std::string> names;
    std::vector<int> pitches;
};
playlog g_plays;

int soundenabled(zt_tvekcontainer*, zt_tplugin*) { return 1; }
int noasync(zt_tvekcontainer*, zt_tplugin*) { return -1; }
int soundplay(zt_tvekcontainer*, zt_tplugin*)
{
    g_plays.names.push_back(static_cast<zt_tsound*>(zt_plugin_callbackgetvoidparameter(0))->name);
    g_plays.pitches.push_back(zt_plugin_callbackgetintparameter(2));
    return 1;
}

// The platform's sound device and the automaton's hit, dead and fight sounds on the disc.
class PlayerSound : public Player
{
protected:
    void SetUp() override
    {
        Player::SetUp();
        g_plays = playlog{};
        hooks[0] = zt_plugin_callbackinsert("zt_driver_issoundenabledcb", soundenabled);
        hooks[1] = zt_plugin_callbackinsert("zt_driver_soundplaycb", soundplay);
        hooks[2] = zt_plugin_callbackinsert("zt_driver_fileisasyncreadycb", noasync);
        zt_sound_init();
        for (const char* name : {"hit.snd", "dead.snd", "fight.snd"}) {
            zt_tsound* sound = zt_sound_create(name, 22050, 0, 16);
            zt_sound_save(sound, name);
            zt_sound_free(sound);
        }
        zt_str_copy(automat->soundhit, "hit.snd");
        zt_str_copy(automat->sounddead, "dead.snd");
        zt_str_copy(automat->soundfight, "fight.snd");
    }
    void TearDown() override
    {
        zt_sound_reset();
        for (zt_tplugincallback* hook : hooks)
            zt_plugin_callbackdelete(hook);
        Player::TearDown();
    }

    zt_tplugincallback* hooks[3] = {};
};

// A reacting hit plays the hit sound, a fatal one the dead sound, the strike's event frame the
// fight sound; a hit without reaction plays nothing. Each plays once at the recorded rate.
TEST_F(PlayerSound, HitsDeathsAndStrikesAreHeard)
{
    sendkilllife(1.0f, 0);
    frame();
    EXPECT_TRUE(g_plays.names.empty());
    sendkilllife(1.0f, 1);
    frame();
    player->keyfire = 1;
    player->state = ZT_PLAYER_STATESTANDARD;
    frame();
    ASSERT_EQ(player->state, ZT_PLAYER_STATEFIGHT);
    actor->animevent = ZT_ACTOR_ANIMEVENTFRAME;
    frame();
    actor->animevent = 0;
    sendkilllife(1000.0f, 1);
    frame();
    EXPECT_EQ(g_plays.names, (std::vector<std::string>{"hit.snd", "fight.snd", "dead.snd"}));
    EXPECT_EQ(g_plays.pitches, (std::vector<int>{256, 256, 256}));
}

} // namespace
