// The player module's script bindings: what zt_player_ginstall publishes, null players reported,
// the ten inputs and the state read and written, the head limits and the resurrection read in the
// script's order, and the actor's zt_actor_createplayer that makes the controller on demand.
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_player.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

// The published names after "zt_player_", in order: the ints, then the pointers.
const char kInts[] = "ginstall setparentclass free setactor getflag getstate setstate enable disable isenabled "
                     "setheadangxlimit ressurect getkeyup setkeyup getkeydown setkeydown getkeyleft setkeyleft "
                     "getkeyright setkeyright getkeyturnx setkeyturnx getkeyturny setkeyturny getkeyrun setkeyrun "
                     "getkeyjump setkeyjump getkeyfire setkeyfire getkeycrawl setkeycrawl";
const char kPointers[] = "getparentclass new getactor";
const char kKeys[] = "up down left right turnx turny run jump fire crawl";

std::string full(const std::string& verb) { return "zt_player_" + verb; }

class PlayerBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_player_ginstall(nullptr);
        zt_actor_ginstall(nullptr);
        blocks = zt_lowmem_getnbusedblock();
        player = zt_player_new();
    }
    void TearDown() override
    {
        zt_player_free(player);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtBindTest::TearDown();
    }
    const void* record() const { return player; }
    static const void* none() { return nullptr; }

    zt_tplayer* player = nullptr;

private:
    int blocks = 0;
};

using PlayerInstall = ZtBindTest;

TEST_F(PlayerInstall, PublishesEveryFunctionInOrder)
{
    std::vector<std::string> texts;
    std::vector<zt_bindname> names;
    for (const std::string& verb : zt_bindwords(kInts))
        texts.push_back(full(verb));
    for (const std::string& verb : zt_bindwords(kPointers))
        texts.push_back(full(verb));
    for (const std::string& text : texts)
        names.push_back(
            {text.c_str(), zt_bindlisted(kPointers, text.substr(10)) ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT});
    ASSERT_EQ(names.size(), 35u);
    checkinstall(zt_player_ginstall, names);
}

// Every function but new reports a null player with the module's source and answers 0 (null).
TEST_F(PlayerBind, NullPlayersAreReported)
{
    for (const std::string& verb : zt_bindwords(kInts)) {
        if (verb == "ginstall")
            continue;
        args(none(), 1, 2);
        EXPECT_EQ(runint(full(verb).c_str()), 0) << verb;
        EXPECT_TRUE(reported("zt_player")) << verb;
    }
    for (const char* verb : {"getparentclass", "getactor"}) {
        args(none());
        EXPECT_EQ(runvoid(full(verb).c_str()), nullptr) << verb;
        EXPECT_TRUE(reported("zt_player")) << verb;
    }
    zt_tplayer* made = static_cast<zt_tplayer*>(runvoid("zt_player_new"));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(reported("zt_player"));
    args(static_cast<const void*>(made));
    runint("zt_player_free");
}

// Each input is its own field: a setter changes it alone and its getter reads it back.
TEST_F(PlayerBind, InputsAreWrittenAndReadOneByOne)
{
    int value = 10;
    for (const std::string& key : zt_bindwords(kKeys)) {
        args(record(), ++value);
        runint(full("setkey" + key).c_str());
    }
    value = 10;
    for (const std::string& key : zt_bindwords(kKeys)) {
        args(record());
        EXPECT_EQ(runint(full("getkey" + key).c_str()), ++value) << key;
    }
    EXPECT_EQ(player->keyup, 11);
    EXPECT_EQ(player->keycrawl, 20);
}

// State, switches, head limits (minimum first) and resurrection (a float life) from scripts.
TEST_F(PlayerBind, StateLimitsAndResurrection)
{
    args(record(), 5);
    runint("zt_player_setstate");
    args(record(), 9);
    runint("zt_player_setstate");
    args(record());
    EXPECT_EQ(runint("zt_player_getstate"), 5) << "9 is no state";
    runint("zt_player_disable");
    EXPECT_EQ(runint("zt_player_isenabled"), 0);
    EXPECT_EQ(runint("zt_player_getflag"), static_cast<int>(ZT_PLAYER_FLAGDISABLED));
    runint("zt_player_enable");
    EXPECT_EQ(runint("zt_player_isenabled"), 1);

    args(record(), 8000, -100);
    runint("zt_player_setheadangxlimit");
    EXPECT_EQ(player->headangxmin, 8000);
    EXPECT_EQ(player->headangxmax, 8092);

    zt_tactor actor = {};
    args(static_cast<const void*>(&actor));
    zt_tplayer* made = static_cast<zt_tplayer*>(runvoid("zt_actor_createplayer"));
    ASSERT_NE(made, nullptr);
    ASSERT_NE(actor.automat, nullptr);
    EXPECT_EQ(actor.automat->player, made);
    EXPECT_EQ(made->actor, &actor);
    args(static_cast<const void*>(&actor));
    EXPECT_EQ(runvoid("zt_actor_createplayer"), made) << "made once";
    args(static_cast<const void*>(made));
    EXPECT_EQ(runvoid("zt_player_getactor"), &actor);

    made->state = ZT_PLAYER_STATEDEAD;
    actor.automat->life = -1.0f;
    args(static_cast<const void*>(made), 50.0f);
    runint("zt_player_ressurect");
    EXPECT_EQ(actor.automat->life, 50.0f);
    EXPECT_EQ(made->state, ZT_PLAYER_STATESTANDARD);
    zt_automat_free(actor.automat);
    EXPECT_EQ(actor.automat, nullptr);

    args(none());
    EXPECT_EQ(runvoid("zt_actor_createplayer"), nullptr);
    EXPECT_TRUE(reported("zt_actor"));
}

} // namespace
