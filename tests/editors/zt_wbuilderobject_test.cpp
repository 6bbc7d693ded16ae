// Deleting the world builder's instances and lights through their pick lists, in edition mode
// only.
#include "engine/core/zt_array.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "tests/editors/zt_wbuildertest.hpp"

namespace {

class ZtWbuilderObject : public ZtWbuilderTest
{
protected:
    static void objects()
    {
        ptr_twbuilder.instances = zt_xarray_newarraydebug(sizeof(zt_twbuilderinstance), "test", 1);
        for (const char* name : {"statue", "tree", "bench"})
            zt_str_copy(
                static_cast<zt_twbuilderinstance*>(zt_xarray_insertcellenddebug(ptr_twbuilder.instances, "t", 1))->name,
                name);
        zt_array_create(&ptr_twbuilder.nblight, &ptr_twbuilder.lights, 3, "test", 1);
        for (int i = 0; i < 3; i++)
            zt_str_copy(ptr_twbuilder.lights[i].name, ("light" + std::to_string(i)).c_str());
    }
    static std::vector<std::string> instances()
    {
        std::vector<std::string> names;
        for (int i = 0; i < zt_wbuilder_getnbinstance(); i++)
            names.push_back(zt_wbuilder_getindexedinstance(i)->name);
        return names;
    }
    static std::vector<std::string> lights()
    {
        std::vector<std::string> names;
        for (int i = 0; i < ptr_twbuilder.nblight; i++)
            names.push_back(ptr_twbuilder.lights[i].name);
        return names;
    }
};

TEST_F(ZtWbuilderObject, OutsideEditionModeTheCommandsOnlySaySo)
{
    objects();
    dialogs().answers = {0, 0};
    zt_wbuilder_instancedelete();
    zt_wbuilder_lightdelete();
    EXPECT_EQ(dialogs().requests, std::vector<std::string>(2, "World builder must be in edition mode!"));
    EXPECT_TRUE(dialogs().titles.empty());
    EXPECT_EQ(instances().size(), 3u);
    EXPECT_EQ(lights().size(), 3u);
}

TEST_F(ZtWbuilderObject, InstanceDeleteTakesOneChoice)
{
    objects();
    ptr_twbuilder.flags = ZT_WBUILDER_EDITION;
    dialogs().answers = {1, 0};
    zt_wbuilder_instancedelete();
    EXPECT_EQ(dialogs().titles, std::vector<std::string>{"Select instance to delete"});
    EXPECT_EQ(dialogs().shown[0], (std::vector<std::string>{"statue", "tree", "bench"}));
    EXPECT_EQ(instances(), (std::vector<std::string>{"statue", "bench"}));
    dialogs().answers.clear();
    zt_wbuilder_instancedelete();
    EXPECT_EQ(instances().size(), 2u) << "a cancel deletes nothing";
}

int g_released = 0;

TEST_F(ZtWbuilderObject, LightDeleteRepeatsUntilCancelledAndReleasesWrappers)
{
    objects();
    ptr_twbuilder.flags = ZT_WBUILDER_EDITION;
    g_released = 0;
    static int wrapper = 0;
    for (int i = 0; i < 3; i++) {
        ptr_twbuilder.lights[i].parentclass = &wrapper;
        ptr_twbuilder.lights[i].parentclassfree = [](void*) { g_released++; };
    }
    dialogs().answers = {0, 1};
    zt_wbuilder_lightdelete();
    EXPECT_EQ(dialogs().titles, std::vector<std::string>(3, "Select light to delete"));
    EXPECT_EQ(lights(), std::vector<std::string>{"light1"});
    EXPECT_EQ(g_released, 3) << "every wrapper goes before the first deletion, none is left for the second";
    EXPECT_EQ(ptr_twbuilder.lights[0].parentclass, nullptr);
}

} // namespace
