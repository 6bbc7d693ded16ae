// The records of the level are plain data: the base copies cells byte for byte, grows them in
// place and makes them zero-filled.
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"

namespace
{

template <typename T>
constexpr bool isplainrecord = std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> &&
                               std::is_trivially_default_constructible_v<T>;

static_assert(isplainrecord<zt_tbase> && isplainrecord<zt_tbaseshadow>);
static_assert(isplainrecord<zt_tmodel> && isplainrecord<zt_tgroupanim>);
static_assert(isplainrecord<zt_tlight> && isplainrecord<zt_teventbox> && isplainrecord<zt_tactor>);

// The records that begin with their name answer it as the record itself.
static_assert(offsetof(zt_tbase, name) == 0 && offsetof(zt_tmodel, name) == 0 && offsetof(zt_tlight, name) == 0);
static_assert(offsetof(zt_teventbox, name) == 0 && offsetof(zt_tactor, name) == 0);

TEST(zt_levelheaders, ZeroFilledRecordsAreEmpty)
{
    const zt_tbase base{};
    const zt_tactor actor{};
    const zt_tmodel model{};
    EXPECT_EQ(base.name[0], 0);
    EXPECT_EQ(base.world3d, nullptr);
    EXPECT_EQ(base.nbmodel, 0);
    EXPECT_EQ(base.eventbox, nullptr);
    EXPECT_EQ(actor.model, nullptr);
    EXPECT_EQ(actor.messagelist, nullptr);
    EXPECT_EQ(model.skin, nullptr);
    EXPECT_EQ(model.nbgroupanim, 0);
}

} // namespace
