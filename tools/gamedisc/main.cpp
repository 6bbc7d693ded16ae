// gamedisc: makes the game's own data through the engine's writers, the same bytes every run.
//
//   gamedisc builtins <source.cpp> <font.ttf>
//
// writes the files built into the game as the source of the table g_BuiltinFiles: the error
// font "GUI_Font_2D" (a .pkd picture of the characters 32 to 255 in cells of 16 x 16 pixels,
// 16 to a row, white on transparent, rasterised from the given TrueType font) with its
// description, and the eight frames "SpinningCD0" .. "SpinningCD7" of the disc-access icon.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapcrunch.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/platform/wii/host/host_disc.hpp"

namespace {
namespace fs = std::filesystem;

constexpr unsigned int kHeap = 8 * 1048576;
constexpr int kFirstChar = 32;
constexpr int kChars = 224;
constexpr int kCell = 16;
constexpr int kPerRow = 16;
constexpr int kFontSize = 256; // 16 cells a row; 14 rows used
constexpr float kPixelHeight = 15.0f;
constexpr int kIcon = 32;
constexpr int kIconFrames = 8;

// The description of the error font, in the engine's field text.
constexpr const char kFontDescription[] =
    "\"StartChar\", \"32\", \"\"\n\"NbChar\", \"224\", \"\"\n\"CharSizeX\", \"16\", \"\"\n"
    "\"CharSizeY\", \"16\", \"\"\n\"ScreenSizeX\", \"8\", \"\"\n\"ScreenSizeY\", \"10\", \"\"\n"
    "\"NbCharX\", \"16\", \"\"\n\"Proportional\", \"1\", \"\"\n";

struct tbuiltin
{
    std::string name;
    std::string bytes;
};

std::string readfile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void white(zt_tbitmap* picture, int x, int y, int alpha)
{
    zt_bitmap_drawpixel(picture, x, y, alpha, 255, 255, 255, 0, 255, 255, 255, 255);
}

// Packs the picture at crunch level 5 and saves it as a .pkd file of the staging disc.
std::string savepicture(zt_tbitmap* picture, const fs::path& staging, const std::string& name)
{
    zt_bitmap_crunch(picture, 5);
    zt_bitmap_save(picture, name.c_str());
    zt_bitmap_free(picture);
    return readfile(staging / name);
}

// Each character on the baseline of its cell, centred, its coverage as alpha.
bool fontpicture(const std::string& ttf, const fs::path& staging, std::string& bytes)
{
    stbtt_fontinfo font;
    const auto* data = reinterpret_cast<const unsigned char*>(ttf.data());
    if (ttf.empty() || stbtt_InitFont(&font, data, stbtt_GetFontOffsetForIndex(data, 0)) == 0)
        return false;
    const float scale = stbtt_ScaleForPixelHeight(&font, kPixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    const int baseline = int(std::lround(float(ascent) * scale)) + (kCell - int(kPixelHeight)) / 2;
    zt_tbitmap* picture = zt_bitmap_create("GUI_Font_2D", kFontSize, kFontSize, 32);
    for (int y = 0; y < kFontSize; y++)
        for (int x = 0; x < kFontSize; x++)
            zt_bitmap_drawpixel(picture, x, y, 0, 0, 0, 0, 0, 255, 255, 255, 255);
    std::vector<unsigned char> glyph(kCell * kCell);
    for (int c = 0; c < kChars; c++) {
        const int code = kFirstChar + c;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0, bearing = 0;
        stbtt_GetCodepointBitmapBox(&font, code, scale, scale, &x0, &y0, &x1, &y1);
        stbtt_GetCodepointHMetrics(&font, code, &advance, &bearing);
        const int left = (kCell - int(std::lround(float(advance) * scale))) / 2 + x0;
        std::fill(glyph.begin(), glyph.end(), 0);
        stbtt_MakeCodepointBitmap(&font, glyph.data(), kCell, kCell, kCell, scale, scale, code);
        for (int j = 0; j < kCell; j++)
            for (int i = 0; i < kCell; i++) {
                const int px = left + i, py = baseline + y0 + j;
                if (glyph[j * kCell + i] != 0 && px >= 0 && px < kCell && py >= 0 && py < kCell)
                    white(picture, c % kPerRow * kCell + px, c / kPerRow * kCell + py, glyph[j * kCell + i]);
            }
    }
    bytes = savepicture(picture, staging, "GUI_Font_2D.pkd");
    return true;
}

// A disc seen from above, grey with a white sector that turns an eighth of a turn a frame.
std::string iconframe(int frame, const fs::path& staging)
{
    const std::string name = "SpinningCD" + std::to_string(frame);
    zt_tbitmap* picture = zt_bitmap_create(name.c_str(), kIcon, kIcon, 32);
    const float centre = (kIcon - 1) / 2.0f;
    const float turn = float(frame) * float(M_PI) / 4.0f;
    for (int y = 0; y < kIcon; y++)
        for (int x = 0; x < kIcon; x++) {
            const float dx = float(x) - centre, dy = float(y) - centre;
            const float r = std::sqrt(dx * dx + dy * dy);
            float a = std::atan2(dy, dx) - turn;
            a = std::fmod(a + 4.0f * float(M_PI), 2.0f * float(M_PI));
            const bool disc = r <= centre && r >= 4.0f;
            const int shade = a < float(M_PI) / 4.0f ? 255 : 150;
            zt_bitmap_drawpixel(picture, x, y, disc ? 255 : 0, shade, shade, shade, 0, 255, 255, 255, 255);
        }
    return savepicture(picture, staging, name + ".pkd");
}

void writesource(const std::vector<tbuiltin>& files, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "// Made by tools/gamedisc.\n#include \"game/framework/HFBuiltins.hpp\"\n\nnamespace {\n";
    for (size_t f = 0; f < files.size(); f++) {
        out << "const unsigned char k" << f << "[] = {";
        for (size_t b = 0; b < files[f].bytes.size(); b++)
            out << (b % 24 == 0 ? "\n" : "") << int(static_cast<unsigned char>(files[f].bytes[b])) << ",";
        out << "};\n";
    }
    out << "} // namespace\n\nconst HFBuiltinFile g_BuiltinFiles[] = {\n";
    for (size_t f = 0; f < files.size(); f++)
        out << "    {\"" << files[f].name << "\", k" << f << ", " << files[f].bytes.size() << "},\n";
    out << "};\nconst int g_BuiltinFileCount = " << files.size() << ";\n";
}

int builtins(const std::string& source, const std::string& ttf)
{
    const fs::path staging = source + ".staging";
    fs::remove_all(staging);
    fs::create_directories(staging);
    host_disc_setroot(staging.c_str());
    std::vector<tbuiltin> files;
    std::string font;
    if (!fontpicture(readfile(ttf), staging, font)) {
        std::fprintf(stderr, "gamedisc: %s is not a TrueType font\n", ttf.c_str());
        fs::remove_all(staging);
        return 1;
    }
    files.push_back({"GUI_Font_2D", font});
    files.push_back({"config/Font/GUI_Font_2D.cfg", kFontDescription});
    for (int frame = 0; frame < kIconFrames; frame++)
        files.push_back({"SpinningCD" + std::to_string(frame), iconframe(frame, staging)});
    writesource(files, source);
    fs::remove_all(staging);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || std::string(argv[1]) != "builtins") {
        std::fputs("usage: gamedisc builtins <source.cpp> <font.ttf>\n", stderr);
        return 2;
    }
    zt_plugin_install();
    zt_lowmem_init(kHeap);
    zt_sys_install();
    zt_bitmap_install();
    return builtins(argv[2], argv[3]);
}
