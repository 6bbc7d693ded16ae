// Fixture of the material and texture cache tests: a fresh disc folder, room for textures in the
// engine heap, the picture module, the pipeline as before its first install and the texture
// cache with every setting off (as the engine starts), emptied again afterwards.
#pragma once
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_filetestenv.hpp"
#include "tests/support/zt_picturetest.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_material3d.hpp"

#include <cstdint>
#include <string>
#include <vector>

// The stored types the game keeps: 1, 3, 4, 5 and 7.
inline void zt_testgamemasks()
{
    const int on[ZT_MATERIAL3D_STOREDTYPES] = {0, 1, 0, 1, 1, 1, 0, 1};
    for (int type = 0; type < ZT_MATERIAL3D_STOREDTYPES; type++)
        zt_material3d_setcachedtexturedirectorymask(type, on[type]);
}

class MaterialTest : public ZtFileTest
{
protected:
    void SetUp() override
    {
        ZtFileTest::SetUp();
        zt_plugin_install();
        zt_lowmem_addcustomheap(heap().data(), static_cast<unsigned int>(heap().size()));
        zt_bitmap_install();
        zt_sys_setfield(nullptr);
        ptr_teng3d = {};
        zt_testcachereset();
    }
    void TearDown() override
    {
        zt_testcachereset();
        zt_sys_setfield(nullptr);
        ptr_teng3d = {};
        zt_plugin_callbackfree();
        ZtFileTest::TearDown();
    }

    // Sets a key of the system field, which is made on first use.
    static void configure(const char* name, const char* value)
    {
        if (zt_sys_getfield() == nullptr)
            zt_sys_setfield(zt_field_new());
        zt_tfield* field = zt_sys_getfield();
        if (zt_field_getkeyindex(field, name) < 0)
            zt_field_insertkey(field, name, value, "");
        else
            zt_field_setnamedkeyvalue(field, name, value);
    }

    // A picture of distinct colours: opaque, or with alpha varying over it.
    static zt_tbitmap* picture(int sizex, int sizey, int bits, bool alpha = false)
    {
        return zt_testpicture(sizex, sizey, bits, [=](int x, int y) {
            return zt_argb{alpha ? (x * 16 + y) & 255 : 255, (x * 37) & 255, (y * 53) & 255, (x * y * 7 + 31) & 255};
        });
    }
    static zt_tbitmap* solid(int side, zt_argb colour, const char* name = "solid")
    {
        zt_tbitmap* b = zt_testpicture(side, side, 32, [=](int, int) { return colour; });
        zt_bitmap_setname(b, name);
        return b;
    }
    // A material that owns the picture (not normalised).
    static zt_tmaterial3d* material(zt_tbitmap* bitmap)
    {
        zt_tmaterial3d* m = zt_material3d_new();
        m->bitmap = bitmap;
        return m;
    }

    // The pixel bytes of a raw picture.
    static std::string bytes(const zt_tbitmap* b)
    {
        return std::string(reinterpret_cast<const char*>(b->picture), static_cast<size_t>(b->size));
    }
    static bool samepixels(const zt_tbitmap* a, const zt_tbitmap* b)
    {
        return a != nullptr && b != nullptr && a->sizex == b->sizex && a->sizey == b->sizey &&
               a->bitpixel == b->bitpixel && a->crunch == 0 && b->crunch == 0 && bytes(a) == bytes(b);
    }
    // The number of console lines that contain text.
    int printedcount(const std::string& text)
    {
        int count = 0;
        for (const std::string& line : output().console)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    // Textures up to 2048 x 2048 and their conversions need more than the test heap.
    static std::vector<uint8_t>& heap()
    {
        static std::vector<uint8_t> memory(64u << 20);
        return memory;
    }
};
