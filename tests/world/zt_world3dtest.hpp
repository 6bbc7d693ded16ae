// Fixture of the world tests: the world each test builds is freed again, with a check that the
// test leaves no engine block behind; builders of small sector scenes and memory files.
#pragma once
#include <string>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/support/zt_testenv.hpp"

class ZtWorld3dTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        // The console window a damaged file opens closes at once.
        zt_plugin_install();
        consolwindows() = 0;
        zt_plugin_callbackinsert("zt_winbox_consolcb", consolwindow);
        mBlocks = zt_lowmem_getnbusedblock();
        // The engine's options; the welding size lives there.
        zt_sys_setfield(zt_field_new());
        zt_eng3d_setweldingsize(1.0f);
    }

    void TearDown() override
    {
        zt_world3d_free(world);
        while (zt_filememory_find(kMemoryFile, false) >= 0)
            zt_filememory_uninstall(kMemoryFile);
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), mBlocks) << "blocks left allocated";
        zt_plugin_uninstall();
        zt_plugin_install();
        ZtEngineTest::TearDown();
    }

public:
    static int& consolwindows()
    {
        static int count = 0;
        return count;
    }
    static int consolwindow(zt_tvekcontainer*, zt_tplugin*)
    {
        consolwindows()++;
        return 0;
    }

    // Octree cells no smaller than size, as the engine's options give them.
    static void setoctreedepth(const char* size)
    {
        zt_field_insertkey(zt_sys_getfield(), "quindral_octreedepth", size, "int1");
    }

    // A material of a 8 x 8 picture of that name, filled with value, appended to the scene.
    static int32_t addmaterial(zt_tscn3d* scene, const char* picture, int value = 0)
    {
        zt_tmaterial3d* m = zt_array_insertcell(&scene->nbmaterial, &scene->material, scene->nbmaterial,
                                                "zt_world3dtest.hpp", __LINE__);
        m->bitmap = zt_bitmap_create(picture, 8, 8, 8);
        fillpicture(m->bitmap, value);
        return scene->nbmaterial - 1;
    }

    static void fillpicture(zt_tbitmap* picture, int value)
    {
        unsigned char* pixels = picture->picture;
        for (int i = 0; i < picture->sizex * picture->sizey; i++)
            pixels[i] = static_cast<uint8_t>(value);
    }

    static int pixel(const zt_tbitmap* picture) { return picture->picture[0]; }

    // A box object of half size half at (x, y, z) on material 0 of the scene.
    static void addbox(zt_tscn3d* scene, const char* name, float x, float y, float z, float half = 1.0f)
    {
        zt_scn3d_createbox(scene, name, 0, 12, 255, 255, 255, 255, x, y, z, half, half, half);
    }

    // A scene named name with one box object of that name, on a material of the picture.
    static zt_tscn3d* boxscene(const char* name, const char* picture, int value = 0)
    {
        zt_tscn3d* scene = zt_scn3d_new();
        zt_scn3d_setname(scene, name);
        addmaterial(scene, picture, value);
        addbox(scene, name, 0.0f, 0.0f, 0.0f);
        return scene;
    }

    // The bytes in the memory file after write(handle) into it.
    template <typename Write>
    static std::string written(Write write)
    {
        zt_filememory_directcreate(kMemoryFile);
        int handle = -1;
        zt_file_open(kMemoryFile, &handle, 0);
        write(handle);
        zt_file_close(handle);
        void* data = nullptr;
        int size = 0;
        zt_filememory_getbuffer(kMemoryFile, &data, &size);
        std::string bytes(static_cast<char*>(data), static_cast<size_t>(size));
        zt_filememory_uninstall(kMemoryFile);
        return bytes;
    }

    static std::string savedworld(zt_tworld3d* w, zt_tworld3dwriter writer = nullptr)
    {
        return written([&](int handle) { zt_world3d_savechunck(w, handle, writer); });
    }

    // The world of the bytes, read as a memory file.
    static zt_tworld3d* loadbytes(const std::string& bytes, zt_tworld3dreader reader = nullptr)
    {
        zt_filememory_directinstall(kMemoryFile, bytes.data(), static_cast<int>(bytes.size()));
        zt_tworld3d* loaded = zt_world3d_load(kMemoryFile, reader);
        zt_filememory_uninstall(kMemoryFile);
        return loaded;
    }

    static constexpr const char* kMemoryFile = "world.wld";

protected:
    zt_tworld3d* world = nullptr;

private:
    int mBlocks = 0;
};
