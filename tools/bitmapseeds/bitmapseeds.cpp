// Writes the seed corpora of the picture loader fuzz targets into the corpus folder given
// (fuzz/corpus): pictures written by the engine's own writers at several depths and crunch
// levels, a hand-built IFF picture, and the pictures of another program kept with the picture
// tests (the fixture folder given). Run once; its output is checked in.
//
//     build/tools/bitmapseeds fuzz/corpus tests/image/fixtures
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tools/common/toolargs.hpp"
#include "tools/common/toolsave.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

const ttool kTool = {"bitmapseeds",
                     "usage: bitmapseeds <corpus folder> <fixture folder>",
                     "Writes the seed corpora of the picture loader fuzz targets into the corpus folder\n"
                     "(fuzz/corpus): pictures written by the engine's own writers, a hand-built IFF picture and\n"
                     "copies of the picture test fixtures (tests/image/fixtures).",
                     "",
                     2,
                     2};

// The fixtures copied into the corpus: target and file name.
constexpr const char* kCopies[][2] = {{"zt_bitmap_gif_fuzz", "interlaced.gif"}, {"zt_bitmap_tga_fuzz", "tc24rle.tga"},
                                      {"zt_bitmap_tga_fuzz", "cm8.tga"},        {"zt_bitmap_bmp_fuzz", "cm8.bmp"},
                                      {"zt_bitmap_bmp_fuzz", "tc24.bmp"},       {"zt_bitmap_pcx_fuzz", "pal8.pcx"},
                                      {"zt_bitmap_dds_fuzz", "dxt1.dds"},       {"zt_bitmap_dds_fuzz", "dxt5.dds"}};

void quiet(int, const char*) {}

// A picture with bytes that change from pixel to pixel and a palette of distinct colours.
zt_tbitmap* sample(int sizex, int sizey, int bits)
{
    zt_tbitmap* b = zt_bitmap_create("seed", sizex, sizey, bits);
    auto* p = static_cast<unsigned char*>(zt_bitmap_getpicture(b));
    for (int i = 0; i < zt_bitmap_getsize(b); i++)
        p[i] = static_cast<unsigned char>((i / 3) * 29);
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
        zt_bitmap_setpalette(b, i, 255, i, 255 - i, i * 3);
    return b;
}

// Writes with the writer under name in the target's folder, then frees the picture.
void written(const fs::path& folder, const char* name, zt_tbitmap* b, int (*writer)(zt_tbitmap*, const char*))
{
    host_disc_setroot(tools_outputfolder(folder).c_str());
    tools_save(name, [b, writer](const char* file) { return writer(b, file); });
    zt_bitmap_free(b);
}

zt_tbitmap* crunched(zt_tbitmap* b, int level)
{
    zt_bitmap_crunch(b, level);
    return b;
}

std::string be32(int v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A 3 x 2 PBM picture, its rows packed with ByteRun1.
std::string iff()
{
    const std::string header =
        std::string("\x00\x03\x00\x02", 4) + std::string(4, '\0') + "\x08\x00\x01" + std::string(13, '\0');
    const std::string cmap = "\x10\x20\x30\x40\x50\x60";
    const std::string body = std::string("\x03\x01\x02\x03\x00\xFD\x07", 7);
    const std::string chunks = "BMHD" + be32(20) + header + "CMAP" + be32(6) + cmap + "BODY" + be32(7) + body + '\0';
    return "FORM" + be32(static_cast<int>(chunks.size()) + 4) + "PBM " + chunks;
}

int run(const std::vector<std::string>& args)
{
    const fs::path fixtures = tools_inputfolder(args[1]);
    for (const auto& c : kCopies)
        tools_apart(args[0], (fixtures / c[1]).string());
    const fs::path corpus = fs::absolute(tools_outputfolder(args[0]));
    for (const auto& c : kCopies)
        tools_inputfile((fixtures / c[1]).string());
    host_os_setsink(quiet);
    zt_quindral_connect();
    zt_lowmem_init(1048576);
    zt_sys_install();
    zt_bitmap_install();
    const fs::path pkd = corpus / "zt_bitmap_pkd_fuzz";
    written(pkd, "palette.pkd", sample(5, 3, 8), zt_bitmap_save);
    written(pkd, "level3.pkd", crunched(sample(6, 4, 24), 3), zt_bitmap_save);
    written(pkd, "level5.pkd", crunched(sample(4, 4, 16), 5), zt_bitmap_save);
    written(pkd, "level1.pkd", crunched(sample(3, 3, 32), 1), zt_bitmap_save);
    // The lossy levels, whose decrunching runs the codecs and picture methods.
    written(pkd, "level6.pkd", crunched(sample(9, 5, 32), 6), zt_bitmap_save);
    written(pkd, "level7.pkd", crunched(sample(9, 9, 24), 7), zt_bitmap_save);
    written(pkd, "level8.pkd", crunched(sample(6, 5, 24), 8), zt_bitmap_save);
    written(pkd, "level9.pkd", crunched(sample(17, 9, 16), 9), zt_bitmap_save);
    written(pkd, "level10.pkd", crunched(sample(16, 8, 16), 10), zt_bitmap_save);
    written(corpus / "zt_bitmap_pkr_fuzz", "plain.pkr", sample(6, 2, 8), zt_bitmap_savepkr);
    written(corpus / "zt_bitmap_gif_fuzz", "engine.gif", sample(9, 5, 8), zt_bitmap_savegif);
    written(corpus / "zt_bitmap_tga_fuzz", "engine.tga", sample(4, 3, 32), zt_bitmap_savetga);
    const std::string packed = iff();
    tools_writefile(tools_outputfolder(corpus / "zt_bitmap_iff_fuzz") / "packed.iff", packed.data(), packed.size());
    for (const auto& c : kCopies)
        tools_copyfile(fixtures / c[1], tools_outputfolder(corpus / c[0]) / c[1]);
    return 0;
}
} // namespace

int main(int argc, char** argv) { return tools_main(kTool, argc, argv, run); }
