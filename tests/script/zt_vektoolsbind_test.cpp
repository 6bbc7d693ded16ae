#include "engine/gui/zt_winbox.hpp"
#include "engine/script/zt_vektools.hpp"

#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_list.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_memarray.hpp"
#include "engine/core/zt_memsecure.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_treenode.hpp"
#include "engine/core/zt_unicode.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_crypt.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/files/zt_localizer.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_font.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_network.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vekhash.hpp"
#include "engine/script/zt_vekhelp.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using VekToolsBind = ZtBindTest;

std::vector<std::string> publishednames()
{
    std::vector<std::string> names;
    char name[ZT_STR_SIZE];
    void* function = nullptr;
    for (int i = 0; zt_plugin_callbackgetindexedfunction(i, name, &function) != nullptr; i++)
        names.push_back(name);
    return names;
}

// What one module's registration publishes on its own.
std::vector<std::string> namesof(int (*ginstall)(zt_tvek*))
{
    zt_plugin_callbackfree();
    ginstall(nullptr);
    std::vector<std::string> names = publishednames();
    zt_plugin_callbackfree();
    return names;
}

// The modules of this build in the engine's registration order.
using ginstallfunction = int (*)(zt_tvek*);
const ginstallfunction kOrder[] = {
    zt_array_ginstall,      zt_bitmap_ginstall,      zt_crunch_ginstall,   zt_crypt_ginstall,
    zt_dsp_ginstall,        zt_eng3d_ginstall,       zt_file_ginstall,     zt_filechunck_ginstall,
    zt_filememory_ginstall, zt_filevirtual_ginstall, zt_network_ginstall,  zt_localizer_ginstall,
    zt_vek_ginstall,        zt_help_ginstall,        zt_field_ginstall,    zt_list_ginstall,
    zt_lowmem_ginstall,     zt_mem_ginstall,         zt_memarray_ginstall, zt_memsecure_ginstall,
    zt_packfile_ginstall,   zt_screen_ginstall,      zt_str_ginstall,      zt_unicode_ginstall,
    zt_sys_ginstall,        zt_profile_ginstall,     zt_font_ginstall,     zt_winbox_ginstall,
    zt_xarray_ginstall,     zt_hashtable_ginstall,   zt_treenode_ginstall, zt_plugin_ginstall,
};

// Argument 1 publishes every module's names, module by module in the engine's order, then the
// toolchain's own; argument 0 publishes nothing.
TEST_F(VekToolsBind, PublishesEveryModuleInOrder)
{
    std::vector<std::string> expected;
    for (ginstallfunction ginstall : kOrder) {
        std::vector<std::string> module = namesof(ginstall);
        EXPECT_FALSE(module.empty());
        expected.insert(expected.end(), module.begin(), module.end());
    }
    expected.insert(expected.end(),
                    {"zt_vektools_ginstall", "zt_vektools_registerplugincallback", "zt_vektools_debugger"});

    zt_vektools_ginstall(nullptr);
    EXPECT_EQ(zt_plugin_callbackgetnbfunction(), 0);
    zt_vektools_registerplugincallback();
    const std::vector<std::string> published = publishednames();
    ASSERT_EQ(published.size(), expected.size());
    EXPECT_EQ(published.front(), "zt_array_ginstall");
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(published[i], expected[i]) << i;
}

// Into a class, the names its code calls are bound with their kinds.
TEST_F(VekToolsBind, BindsTheCallsOfAClass)
{
    zt_vekbuilder b;
    b.add("callcfunction const::zt_vektools_debugger")
        .add("callcfunction const::zt_filechunck_getsize,0")
        .add("callcfunction const::zt_plugin_install")
        .build();
    zt_vektools_ginstall(b.vekclass);
    EXPECT_EQ(zt_plugin_callbackgetnbfunction(), 0);
    EXPECT_EQ(b.operand(0, 0)->pvalue, reinterpret_cast<void*>(zt_gvektools_debugger));
    EXPECT_EQ(b.operand(0, 0)->ivalue, ZT_VEK_TYPEPOINTER);
    EXPECT_EQ(b.operand(1, 0)->pvalue, reinterpret_cast<void*>(zt_gfilechunck_getsize));
    EXPECT_EQ(b.operand(1, 0)->ivalue, ZT_VEK_TYPEINT);
    EXPECT_NE(b.operand(2, 0)->pvalue, nullptr);

    zt_vektools_registerplugincallback();
    EXPECT_EQ(runvoid("zt_vektools_debugger"), reinterpret_cast<void*>(zt_vektools_debugger));
    args(nullptr);
    EXPECT_EQ(runint("zt_vektools_ginstall"), 0);
    EXPECT_TRUE(reported("zt_vektools.cpp"));
}

// A script runs a label of a class through "zt_vek_execute": class, address, d, f, a.
TEST_F(VekToolsBind, ScriptsRunLabelsThroughTheExecuteBinding)
{
    int target = 0;
    zt_veka(5).l = reinterpret_cast<int64_t>(&target);
    zt_vekbuilder b;
    b.add("callcfunction const::zt_vek_execute,this,sub,7,2.5,$a5").add("end $d0");
    b.label("sub").add("mov $d2,$d0").add("mov $f2,$f0").add("mov $a2,$a0").add("end 0");
    b.build();
    zt_vek_ginstall(b.vekclass);
    EXPECT_EQ(execute(b.vekclass), 0);
    EXPECT_EQ(zt_vekd(2).i, 7);
    EXPECT_EQ(zt_vekf(2).f, 2.5f);
    EXPECT_EQ(zt_veka(2).l, reinterpret_cast<int64_t>(&target));
    EXPECT_EQ(zt_vekd(0).i, 0);

    zt_vek_ginstall(nullptr);
    args(nullptr);
    EXPECT_EQ(runint("zt_vek_execute"), 0);
    EXPECT_TRUE(reported("zt_vek.cpp"));
}

} // namespace
