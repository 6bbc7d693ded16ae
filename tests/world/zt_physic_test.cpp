// Actor physics records: their defaults, the link between a record and its actor in both
// directions, and what freeing leaves behind.
#include <gtest/gtest.h>

#include "engine/core/zt_lowmem.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/world/zt_physic.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

class Physic : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        freed = 0;
        blocks = zt_lowmem_getnbusedblock();
    }
    void TearDown() override
    {
        ptr_tglobalphysic = nullptr;
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtEngineTest::TearDown();
    }
    static inline int freed = 0;
    static void freehandle(void*) { freed++; }

private:
    int blocks = 0;
};

TEST_F(Physic, NewRecordsAreEnabledWithTheirDefaults)
{
    zt_tphysic* physic = zt_physic_new();
    EXPECT_EQ(physic->flag, ZT_PHYSIC_FLAGENABLED);
    EXPECT_EQ(physic->colcylinder, 10.0f);
    EXPECT_EQ(physic->colsphere, 40.0f);
    EXPECT_EQ(physic->colposition, -80.0f);
    EXPECT_EQ(zt_physic_getgravity(physic), 0.002f);
    EXPECT_EQ(zt_physic_getactor(physic), nullptr);
    EXPECT_EQ(physic->velocityx, 0.0f);
    EXPECT_EQ(physic->inertiaz, 0.0f);
    EXPECT_EQ(physic->jumpclock, 0);
    zt_physic_free(physic);
}

// Attaching moves the actor's back link: the previous actor loses it, the new one gets it.
TEST_F(Physic, AttachingMovesTheActorsLink)
{
    zt_tactor first{};
    zt_tactor second{};
    zt_tphysic* physic = zt_physic_new();
    zt_physic_setactor(physic, &first);
    EXPECT_EQ(first.physic, physic);
    zt_physic_setactor(physic, &second);
    EXPECT_EQ(first.physic, nullptr);
    EXPECT_EQ(second.physic, physic);
    EXPECT_EQ(zt_physic_getactor(physic), &second);
    zt_physic_setactor(physic, nullptr);
    EXPECT_EQ(second.physic, nullptr);
    EXPECT_EQ(zt_physic_getactor(physic), nullptr);

    // An actor that a second record took over keeps that record when the first one lets go.
    zt_tphysic* other = zt_physic_new();
    zt_physic_setactor(physic, &first);
    zt_physic_setactor(other, &first);
    zt_physic_free(physic);
    EXPECT_EQ(first.physic, other);
    zt_physic_free(other);
    EXPECT_EQ(first.physic, nullptr);
}

TEST_F(Physic, FreeingDetachesTheActorAndDeletesTheHandle)
{
    zt_tactor actor{};
    zt_tphysic* physic = zt_physic_new();
    zt_physic_setactor(physic, &actor);
    int handle = 0;
    zt_physic_setparentclass(physic, &handle, freehandle);
    EXPECT_EQ(zt_physic_getparentclass(physic), &handle);
    zt_physic_free(physic);
    EXPECT_EQ(actor.physic, nullptr);
    EXPECT_EQ(freed, 1);
    zt_physic_free(nullptr);
}

TEST_F(Physic, NullRecordsAnswerZero)
{
    zt_physic_setactor(nullptr, nullptr);
    zt_physic_settype(nullptr, 3);
    zt_physic_setgravity(nullptr, 1.0f);
    zt_physic_setparentclass(nullptr, nullptr, nullptr);
    EXPECT_EQ(zt_physic_gettype(nullptr), 0);
    EXPECT_EQ(zt_physic_getgravity(nullptr), 0.0f);
    EXPECT_EQ(zt_physic_getactor(nullptr), nullptr);
    EXPECT_EQ(zt_physic_getparentclass(nullptr), nullptr);
}

} // namespace
