// Fixture of the importer tests: the engine configuration with the importer keys at the values
// the engine options install, an importer freed again after each test, and a check that the
// test leaves no engine block behind.
#pragma once
#include <string>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "engine/files/zt_field.hpp"
#include "tests/support/zt_testenv.hpp"

// Gives each importer test a configured engine, an importer and a leak check. SetUp installs the
// plugin layer and the hooks, hands the engine a configuration filled from kKeys, counts the
// engine blocks in use and only then creates the importer, so TearDown can expect the same count
// once the importer is freed. Tests read the importer's arrays through the typed accessors and
// change single keys with setconfig. Console windows are counted by a hook instead of being shown.
class ZtImporter3dTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        zt_plugin_install();
        // The counter is a static shared by the tests of one process, so it must start at zero
        // here, or a test would also see the windows of the one before it.
        consolwindows() = 0;
        // The unary plus turns the lambda into a plain function pointer. It can therefore capture
        // nothing, which is why the count lives in a static function and not in a member.
        zt_plugin_callbackinsert(
            "zt_winbox_consolcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                consolwindows()++;
                return 0;
            });
        installhooks();
        mConfig = zt_field_new();
        for (const auto& key : kKeys)
            zt_field_insertkey(mConfig, key.name, key.value, key.control);
        zt_sys_setfield(mConfig);
        // Counted after the hooks and the configuration are in place and before the importer
        // exists. Blocks taken earlier belong to the baseline; whatever is taken from here on has
        // to be gone again in TearDown.
        mBlocks = zt_lowmem_getnbusedblock();
        importer = zt_importer3d_new();
    }

    void TearDown() override
    {
        zt_importer3d_free(importer);
        // The configuration must still be allocated at this point because it is part of the
        // baseline. Freeing it before the comparison would upset the count.
        EXPECT_EQ(zt_lowmem_getnbusedblock(), mBlocks) << "blocks left allocated";
        // The engine lets go of the configuration before it is freed, so the setting does not
        // outlive the object it names.
        zt_sys_setfield(nullptr);
        zt_field_free(mConfig);
        zt_plugin_uninstall();
        zt_plugin_install();
        ZtEngineTest::TearDown();
    }

    // Further toolkit hooks of a fixture, installed before the blocks are counted.
    virtual void installhooks() {}

    // Console windows opened, each closed at once.
    static int& consolwindows()
    {
        static int opened = 0;
        return opened;
    }

    // Takes effect on a configuration the engine already holds, but after SetUp has created the
    // importer: a key read during that creation has been read with its kKeys value.
    void setconfig(const char* key, const char* value) { zt_field_setnamedkeyvalue(mConfig, key, value); }

    // The cast is unchecked, so T must be the type the array really stores. Elements lie one per
    // cell along the first index, hence the constant 0 for the second.
    template <typename T>
    static T* at(zt_txarray* array, int index)
    {
        return static_cast<T*>(zt_xarray_getcell(array, index, 0));
    }
    zt_timporter3dmaterial* material(int index) { return at<zt_timporter3dmaterial>(importer->material, index); }
    zt_timporter3dobject* obj(int index) { return at<zt_timporter3dobject>(importer->obj, index); }
    static zt_timporter3dface* face(zt_timporter3dobject* o, int index)
    {
        return at<zt_timporter3dface>(o->face, index);
    }
    static zt_timporter3dvertex* vertex(zt_timporter3dobject* o, int index)
    {
        return at<zt_timporter3dvertex>(o->vertex, index);
    }
    // A null array counts as empty, so tests can ask for the size of a list the importer did not
    // create.
    static int count(zt_txarray* array) { return array != nullptr ? zt_xarray_getnbcell(array) : 0; }

    zt_timporter3d* importer = nullptr;

private:
    struct key
    {
        const char* name;
        const char* value;
        const char* control;
    };
    static constexpr key kKeys[] = {
        {"quindral_pack", "5", "int1limit(0,5)"},
        {"importer_optimizationlevel", "2", "int1limit,0,2"},
        {"importer_welding", "1", "bool"},
        {"importer_weldingsize", "32", "int1limit,1,16777216"},
        {"importer_ngonify", "2", "int1limit(0,2)"},
        {"importer_octree", "1", "bool"},
        {"importer_center", "xyz", "list(no,xyz,y,pivot)"},
        {"importer_scale", "256", "int1limit(1,99999)"},
        {"importer_texturecompression", "rgb", "list(rgb,paletted,zttc,dct,vq)"},
        {"importer_lightraytracing", "1", "bool"},
        {"importer_lightradiosity", "0", "bool"},
        {"importer_fastradiosity", "1", "bool"},
        {"importer_radiosityiteration", "1", "int1limit(1,99)"},
        {"importer_radiosityradius", "4", "int1limit(1,99999)"},
        {"importer_radiosityattenuation", "32", "int1limit(1,256)"},
        {"importer_cameraspeed", "256", "int1limit(0,65536)"},
        {"importer_quaternionspeed", "256", "int1limit(0,65536)"},
        {"importer_morphspeed", "256", "int1limit(0,65536)"},
        {"importer_ambientlight", "255,0,0,0", "color"},
        {"importer_releaselight", "1", "bool"},
        {"importer_smoothlight", "1", "bool"},
        {"importer_forcenormal", "0", "bool"},
        {"importer_releasefirstframe", "0", "bool"},
    };
    zt_tfield* mConfig = nullptr;
    int mBlocks = 0;
};
