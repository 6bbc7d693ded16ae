/*
 * Exercises the package file bindings by saving a block and loading it back by file name. Load
 * answers through the argument slots: the block pointer lands in slot 2 and its size in slot 3, so
 * the tests preset both and read them after the call. The save has to come first, because the
 * loads that follow open the file it wrote.
 */
#include "engine/files/zt_packfile.hpp"

#include <filesystem>
#include <string>

#include "engine/bind/zt_packfilebind.hpp"
#include "engine/core/zt_mem.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

class PackfileBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_packfile_ginstall(nullptr);
    }
    zt_testfolder folder;
};

TEST_F(PackfileBind, PublishesItsBindings)
{
    // Clears what SetUp registered, so the list is checked against one fresh install.
    zt_plugin_callbackfree();
    checkinstall(zt_packfile_ginstall, {
                                           {"zt_packfile_ginstall", ZT_VEK_TYPEINT},
                                           {"zt_packfile_load", ZT_VEK_TYPEINT},
                                           {"zt_packfile_save", ZT_VEK_TYPEINT},
                                       });
}

TEST_F(PackfileBind, SaveThenLoadHandsBackBlockSizeAndName)
{
    const std::string data(300, 'z');
    args("member.pak", "member.bin", static_cast<const void*>(data.data()), 5, static_cast<int>(data.size()));
    ASSERT_EQ(runint("zt_packfile_save"), 0);

    char name[ZT_PACKFILE_NAMESIZE] = {};
    // Null and -1 are presets that a successful load has to replace.
    args("member.pak", static_cast<const void*>(name), nullptr, -1);
    EXPECT_EQ(runint("zt_packfile_load"), 0);
    auto* block = static_cast<char*>(zt_plugin_callbackgetvoidparameter(2));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(zt_plugin_callbackgetintparameter(3), 300);
    EXPECT_EQ(std::string(block, 300), data);
    EXPECT_STREQ(name, "member.bin");
    // The loaded block belongs to the caller, who releases it through the engine's allocator.
    zt_mem_deallocdebug(block, "test", __LINE__);

    // The name buffer may be left out; a file that is no package gives nothing.
    args("member.pak", nullptr, nullptr, -1);
    EXPECT_EQ(runint("zt_packfile_load"), 0);
    block = static_cast<char*>(zt_plugin_callbackgetvoidparameter(2));
    EXPECT_EQ(zt_plugin_callbackgetintparameter(3), 300);
    zt_mem_deallocdebug(block, "test", __LINE__);
    folder.write("junk.pak", "not a package at all, not at all");
    // The slots start with a real pointer and -1, so null and 0 afterwards prove that the failed
    // load cleared them, even though it returns 0 like a good one.
    args("junk.pak", nullptr, static_cast<const void*>(name), -1);
    EXPECT_EQ(runint("zt_packfile_load"), 0);
    EXPECT_EQ(zt_plugin_callbackgetvoidparameter(2), nullptr);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(3), 0);

    // A method outside 0 to 5 saves nothing.
    args("other.pak", "x", static_cast<const void*>(data.data()), 6, 10);
    EXPECT_EQ(runint("zt_packfile_save"), -1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/other.pak"));
}

TEST_F(PackfileBind, NullDataAndClassAreReported)
{
    const void* none = nullptr;
    args("null.pak", "x", none, 0, 10);
    EXPECT_EQ(runint("zt_packfile_save"), -1);
    EXPECT_TRUE(reported("zt_packfile.cpp"));
    // An empty block needs no data.
    args("empty.pak", "x", none, 0, 0);
    EXPECT_EQ(runint("zt_packfile_save"), 0);
    // Holds only if the report from the null save above no longer counts.
    EXPECT_FALSE(reported("zt_packfile.cpp"));
    args(none);
    EXPECT_EQ(runint("zt_packfile_ginstall"), 0);
    EXPECT_TRUE(reported("zt_packfile.cpp"));
}

} // namespace
