// pictureseeds: writes the seed corpus of the .pkd loader's fuzz target into the folder given
// (fuzz/corpus/zt_bitmap_load_fuzz): small pictures of every depth at every crunch level, with
// a palette for the 8-bit ones. Run once; its output is checked in.
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_disc.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: pictureseeds <corpus folder>\n", stderr);
        return 2;
    }
    zt_plugin_install();
    zt_lowmem_init(1048576);
    zt_sys_install();
    host_disc_setroot(argv[1]);
    zt_bitmap_install();
    for (int bits : {8, 16, 24, 32})
        for (int level = 0; level <= 5; level++) {
            zt_tbitmap* b = zt_bitmap_create("seed", 7, 5, bits);
            for (int i = 0; i < 16 && bits == 8; i++)
                zt_bitmap_setpalette(b, i, 255, i * 16, 255 - i * 16, i * 8);
            for (int y = 0; y < 5; y++)
                for (int x = 0; x < 7; x++)
                    zt_bitmap_drawpixel(b, x, y, x * 36, x * 36, y * 60, (x ^ y) * 30, 0, 255, 255, 255, 255);
            zt_bitmap_crunch(b, level);
            std::string name = "bits" + std::to_string(bits) + "-level" + std::to_string(level) + ".pkd";
            zt_bitmap_save(b, name.c_str());
            zt_bitmap_free(b);
        }
    return 0;
}
