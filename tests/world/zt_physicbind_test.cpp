// The physics module's script bindings: what zt_physic_ginstall publishes, null records reported,
// and a record made, attached, set and freed through them.
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_physic.hpp"
#include "engine/script/zt_vekrecord.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

// Keep this list in the order of installation, since the install test compares against it in
// sequence. The kind beside each name is its return type, and the null record test uses it to pick
// the matching run helper.
const std::vector<zt_bindname> kNames = {
    {"zt_physic_ginstall", ZT_VEK_TYPEINT},
    {"zt_physic_setparentclass", ZT_VEK_TYPEINT},
    {"zt_physic_install", ZT_VEK_TYPEINT},
    {"zt_physic_uninstall", ZT_VEK_TYPEINT},
    {"zt_physic_free", ZT_VEK_TYPEINT},
    {"zt_physic_setactor", ZT_VEK_TYPEINT},
    {"zt_physic_gettype", ZT_VEK_TYPEINT},
    {"zt_physic_settype", ZT_VEK_TYPEINT},
    {"zt_physic_setgravity", ZT_VEK_TYPEINT},
    {"zt_physic_getgravity", ZT_VEK_TYPEFLOAT},
    {"zt_physic_getparentclass", ZT_VEK_TYPEPOINTER},
    {"zt_physic_new", ZT_VEK_TYPEPOINTER},
    {"zt_physic_getactor", ZT_VEK_TYPEPOINTER},
};

// Counts allocated blocks around each test, so a record that is made but not freed fails in
// TearDown.
class PhysicBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_physic_ginstall(nullptr);
        // Taken after the install, so blocks that the bindings themselves hold belong to the
        // baseline.
        blocks = zt_lowmem_getnbusedblock();
    }
    void TearDown() override
    {
        // The install binding can leave this pointing at a test's local variable, which is gone by
        // now.
        ptr_tglobalphysic = nullptr;
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtBindTest::TearDown();
    }
    // Gives the null the type const void*, which a bare nullptr lacks.
    static const void* none() { return nullptr; }

private:
    int blocks = 0;
};

TEST_F(PhysicBind, InstallPublishesEveryFunctionInOrder)
{
    // SetUp has already installed the bindings once, so they are dropped before the checked
    // install.
    zt_plugin_callbackfree();
    checkinstall(zt_physic_ginstall, kNames);
}

// Every function that takes a record (or, for install, a base) reports a null one and answers 0.
TEST_F(PhysicBind, NullRecordsAreReported)
{
    for (const zt_bindname& b : kNames) {
        const std::string name = b.name;
        // The first makes a record instead of taking one, and the second accepts the call
        // silently, as checked after the loop.
        if (name == "zt_physic_new" || name == "zt_physic_uninstall")
            continue;
        args(none());
        if (b.kind == ZT_VEK_TYPEPOINTER)
            EXPECT_EQ(runvoid(b.name), nullptr) << name;
        else if (b.kind == ZT_VEK_TYPEFLOAT)
            EXPECT_EQ(runfloat(b.name), 0.0f) << name;
        else
            EXPECT_EQ(runint(b.name), 0) << name;
        EXPECT_TRUE(reported("zt_physic")) << name;
    }
    EXPECT_EQ(runint("zt_physic_uninstall"), 0);
    EXPECT_FALSE(reported("zt_physic"));
}

TEST_F(PhysicBind, RecordsThroughTheirBindings)
{
    auto* physic = static_cast<zt_tphysic*>(runvoid("zt_physic_new"));
    ASSERT_NE(physic, nullptr);
    // Must outlive the record, because freeing the record clears this actor's physic link.
    zt_tactor actor{};
    args(physic, &actor);
    runint("zt_physic_setactor");
    EXPECT_EQ(actor.physic, physic);
    args(physic);
    EXPECT_EQ(runvoid("zt_physic_getactor"), &actor);
    args(physic, 7);
    runint("zt_physic_settype");
    args(physic, 0.5f);
    runint("zt_physic_setgravity");
    // One argument list serves both getters below.
    args(physic);
    EXPECT_EQ(runint("zt_physic_gettype"), 7);
    EXPECT_EQ(runfloat("zt_physic_getgravity"), 0.5f);
    int handle = 0;
    args(physic, &handle, none());
    runint("zt_physic_setparentclass");
    args(physic);
    EXPECT_EQ(runvoid("zt_physic_getparentclass"), &handle);
    int base = 0;
    args(&base);
    runint("zt_physic_install");
    // Only the address matters here; the int is never used as a physics base.
    EXPECT_EQ(static_cast<void*>(ptr_tglobalphysic), &base);
    args(physic);
    runint("zt_physic_free");
    EXPECT_EQ(actor.physic, nullptr);
    EXPECT_FALSE(reported("zt_physic"));
}

} // namespace
