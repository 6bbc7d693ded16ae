// builtinpictures: makes the project's own pictures. The built-in archive of the engine shell
// ("quindral_filebuffer.dsk": the splash picture and the window toolkit's skins, fonts and
// mouse cursor, taken from a folder that winboxskins wrote) goes to engine/platform/, where the
// build embeds it; placeholders of the strap reminder pictures, one pair per system language,
// go to the sample disc (samples/disc/wii/), and the pictures sample's pictures and font to
// samples/pictures/. Run once from the repository's top folder after winboxskins
// (winboxskins <skins>; builtinpictures <repository> <skins>); its output is checked in.
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_filevirtualbuilder.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapgif.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/image/zt_bitmappkr.hpp"
#include "engine/image/zt_bitmaptga.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tools/common/toolargs.hpp"
#include "tools/common/toolsave.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace fs = std::filesystem;

const ttool kTool = {"builtinpictures",
                     "usage: builtinpictures <repository folder> <winboxskins folder>",
                     "Makes the project's own pictures: the engine shell's built-in archive\n"
                     "(engine/shell/quindral_filebuffer.dsk, with the skins that winboxskins wrote into its\n"
                     "folder), the strap reminders of the sample disc (samples/disc/wii/) and the pictures\n"
                     "sample's pictures and font (samples/pictures/). Run from the repository's top folder.",
                     "",
                     2,
                     2};
constexpr unsigned int kHeap = 4 * 1048576;
// The outputs in the repository: the archive, and the folders that take the staging folder's
// sub-folders' pictures.
constexpr const char* kArchive = "engine/shell/quindral_filebuffer.dsk";
constexpr std::pair<const char*, const char*> kPlaces[] = {{"wii", "samples/disc/wii"},
                                                           {"pictures", "samples/pictures"}};
// Pictures are small and scaled up to the screen where they are shown.
constexpr int kWidth = 160;
constexpr int kHeight = 132;

struct colour
{
    int r, g, b;
};

void pixel(zt_tbitmap* b, int x, int y, colour c, int alpha = 255)
{
    zt_bitmap_drawpixel(b, x, y, alpha, c.r, c.g, c.b, 0, 255, 255, 255, 255);
}

void box(zt_tbitmap* b, int x, int y, int w, int h, colour c)
{
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            pixel(b, i, j, c);
}

// Letters of five by seven cells, enough for the pictures' words.
const char* glyph(char letter)
{
    switch (letter) {
    case 'A': return " ### #   ##   #######   ##   ##   #";
    case 'B': return "#### #   ##   ##### #   ##   ##### ";
    case 'C': return " #####    #    #    #    #     ####";
    case 'D': return "#### #   ##   ##   ##   ##   ##### ";
    case 'E': return "######    #    #### #    #    #####";
    case 'F': return "######    #    #### #    #    #    ";
    case 'G': return " #####    #    #  ###   ##   # ####";
    case 'H': return "#   ##   ##   #######   ##   ##   #";
    case 'I': return " ###   #    #    #    #    #   ### ";
    case 'J': return "  ###   #    #    #    ##   # ###  ";
    case 'K': return "#   ##  # # #  ##   # #  #  # #   #";
    case 'L': return "#    #    #    #    #    #    #####";
    case 'M': return "#   ### ### # ##   ##   ##   ##   #";
    case 'N': return "#   ###  ## # ##  ###   ##   ##   #";
    case 'O': return " ### #   ##   ##   ##   ##   # ### ";
    case 'P': return "#### #   ##   ##### #    #    #    ";
    case 'Q': return " ### #   ##   ##   ## # ##  #  ## #";
    case 'R': return "#### #   ##   ##### # #  #  # #   #";
    case 'S': return " ####     #     ###     #    ##### ";
    case 'T': return "#####  #    #    #    #    #    #  ";
    case 'U': return "#   ##   ##   ##   ##   ##   # ### ";
    case 'V': return "#   ##   ##   ##   ##   # # #   #  ";
    case 'W': return "#   ##   ##   ## # ## # ### ###   #";
    case 'X': return "#   ##   # # #   #   # # #   ##   #";
    case 'Y': return "#   ##   # # #   #    #    #    #  ";
    case 'Z': return "#####    #   #   #   #   #    #####";
    default: return "                                   ";
    }
}

// A word of block letters, each cell scale pixels wide, centred on (cx, y).
void word(zt_tbitmap* b, const std::string& text, int cx, int y, int scale, colour c)
{
    int width = static_cast<int>(text.size()) * 6 * scale - scale;
    int x = cx - width / 2;
    for (char letter : text) {
        const char* cells = glyph(letter);
        for (int i = 0; i < 35; i++)
            if (cells[i] == '#')
                box(b, x + i % 5 * scale, y + i / 5 * scale, scale, scale, c);
        x += 6 * scale;
    }
}

// A vertical blend from top to bottom.
void gradient(zt_tbitmap* b, colour top, colour bottom)
{
    for (int y = 0; y < kHeight; y++) {
        colour c{top.r + (bottom.r - top.r) * y / (kHeight - 1), top.g + (bottom.g - top.g) * y / (kHeight - 1),
                 top.b + (bottom.b - top.b) * y / (kHeight - 1)};
        box(b, 0, y, kWidth, 1, c);
    }
}

void save(zt_tbitmap* b, const std::string& name)
{
    zt_bitmap_crunch(b, 5);
    tools_save(name.c_str(), [b](const char* file) { return zt_bitmap_save(b, file); });
    zt_bitmap_free(b);
}

void splash()
{
    zt_tbitmap* b = zt_bitmap_create("splashscreen", kWidth, kHeight, 16);
    gradient(b, {16, 24, 72}, {88, 32, 112});
    box(b, 20, 96, 120, 2, {232, 200, 96});
    word(b, "QZ", kWidth / 2, 30, 6, {248, 248, 248});
    save(b, "splashscreen.pkd");
}

// The mouse cursor: an arrow with a black outline and a white inside, transparent around it;
// its point is the picture's top-left pixel.
// A strap reminder placeholder: the picture's letter, the language's code and a loop standing
// for the strap, on a colour of the language.
void strap(char letter, const char* language, const char* code, colour tint)
{
    zt_tbitmap* b = zt_bitmap_create("strap", kWidth, kHeight, 16);
    gradient(b, tint, {tint.r / 3, tint.g / 3, tint.b / 3});
    for (int t = 0; t < 360; t++) {
        // The loop: an ellipse drawn point by point, three pixels thick.
        double a = t * 3.14159265358979 / 180.0;
        int x = 40 + static_cast<int>(22 * std::cos(a));
        int y = 74 + static_cast<int>(34 * std::sin(a));
        box(b, x - 1, y - 1, 3, 3, {240, 240, 240});
    }
    word(b, std::string(1, letter), 40, 60, 4, {255, 255, 255});
    word(b, code, 112, 56, 3, {255, 255, 255});
    save(b, std::string("wii/strap") + static_cast<char>(letter - 'A' + 'a') + "_" + language + ".pkd");
}

void straps()
{
    struct language
    {
        const char* name;
        const char* code;
        colour tint;
    };
    const language languages[] = {
        {"japanese", "JA", {200, 48, 48}}, {"english", "EN", {48, 96, 200}}, {"german", "DE", {200, 160, 32}},
        {"french", "FR", {64, 64, 216}},   {"spanish", "ES", {216, 96, 32}}, {"italian", "IT", {32, 160, 72}},
        {"dutch", "NL", {232, 120, 24}},   {"chinese", "ZH", {184, 24, 40}}, {"korean", "KO", {40, 120, 168}},
    };
    for (const language& l : languages)
        for (char letter : {'A', 'B'})
            strap(letter, l.name, l.code, l.tint);
}

// The pictures sample (samples/pictures/): small pictures in three file kinds and a font.
// An 8-bit picture whose palette index is chosen per pixel, on a ramp of the tint.
zt_tbitmap* palettepicture(int size, colour tint, int (*index)(int x, int y))
{
    zt_tbitmap* b = zt_bitmap_create("sample", size, size, 8);
    for (int i = 0; i < 256; i++)
        zt_bitmap_setpalette(b, i, 255, tint.r * i / 255, tint.g * i / 255, tint.b * i / 255);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            zt_bitmap_setrawpixel(b, x, y, index(x, y));
    return b;
}

void samplepictures()
{
    // Tiles: a 32-bit checker whose light squares fade from left to right and whose dark
    // squares are half transparent.
    zt_tbitmap* tiles = zt_bitmap_create("tiles", 48, 48, 32);
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 48; x++) {
            bool light = (x / 8 + y / 8) % 2 == 0;
            pixel(tiles, x, y, light ? colour{255 - x * 3, 160, 64 + x * 3} : colour{24, 48, 96}, light ? 255 : 128);
        }
    tools_save("pictures/tiles.tga", [tiles](const char* name) { return zt_bitmap_savetga(tiles, name); });
    zt_bitmap_free(tiles);
    // Rings around the centre, in a palette of greens.
    zt_tbitmap* rings = palettepicture(48, {96, 255, 128}, [](int x, int y) {
        int d = (x - 24) * (x - 24) + (y - 24) * (y - 24);
        return d / 24 % 2 == 0 ? 255 - d / 8 : 40;
    });
    tools_save("pictures/rings.gif", [rings](const char* name) { return zt_bitmap_savegif(rings, name); });
    zt_bitmap_free(rings);
    // Diagonal stripes in a palette of reds.
    zt_tbitmap* stripes = palettepicture(48, {255, 96, 64}, [](int x, int y) { return (x + y) % 12 < 6 ? 255 : 64; });
    tools_save("pictures/stripes.pkr", [stripes](const char* name) { return zt_bitmap_savepkr(stripes, name); });
    zt_bitmap_free(stripes);
    // The font: characters 32 to 95 in cells of 6 x 8, 16 to a row, white on transparent.
    zt_tbitmap* font = zt_bitmap_create("font", 96, 32, 32);
    for (int c = 0; c < 64; c++) {
        const char* cells = glyph(static_cast<char>(32 + c));
        for (int i = 0; i < 35; i++)
            if (cells[i] == '#')
                pixel(font, c % 16 * 6 + i % 5, c / 16 * 8 + i / 5, {255, 255, 255});
    }
    save(font, "pictures/font.pkd");
}

int run(const std::vector<std::string>& args)
{
    const fs::path repository = tools_inputfolder(args[0]);
    tools_inputfolder((repository / "engine/platform").string());
    const fs::path skinfolder = tools_inputfolder((fs::path(args[1]) / "winbox").string());
    tools_apart((repository / kArchive).string(), skinfolder.string());
    for (const auto& [folder, place] : kPlaces)
        tools_apart((repository / place).string(), skinfolder.string());
    const fs::path staging = tools_tempfolder(fs::temp_directory_path() / "builtinpictures");
    fs::create_directories(staging / "wii");
    fs::create_directories(staging / "pictures");
    zt_plugin_install();
    zt_quindral_connect();
    zt_lowmem_init(kHeap);
    zt_sys_install();
    host_disc_setroot(staging.c_str());
    zt_bitmap_install();
    splash();
    // Each skin is an input of its own, so that an output that is a hard link of one is refused.
    for (const fs::directory_entry& e : fs::directory_iterator(skinfolder))
        tools_inputfile(e.path().string());
    fs::copy(skinfolder, staging / "winbox", fs::copy_options::recursive);
    straps();
    samplepictures();
    // Sorted, so that the archive's bytes do not depend on the folder's listing order.
    std::vector<std::string> skins;
    for (const fs::directory_entry& e : fs::directory_iterator(staging / "winbox"))
        skins.push_back("winbox/" + e.path().filename().string());
    std::sort(skins.begin(), skins.end());
    const std::string archive = tools_capture("quindral_filebuffer.dsk", [&](const char* name) {
        zt_filevirtual_createopen(name);
        int failed = zt_filevirtual_createaddfile("splashscreen.pkd", "splashscreen.pkd");
        for (const std::string& skin : skins)
            failed |= zt_filevirtual_createaddfile(skin.c_str(), skin.c_str());
        return zt_filevirtual_createclose() | failed;
    });
    tools_writefile(repository / kArchive, archive.data(), archive.size());
    for (const auto& [folder, place] : kPlaces) {
        const fs::path target = tools_outputfolder(repository / place);
        for (const fs::directory_entry& e : fs::directory_iterator(staging / folder))
            tools_copyfile(e.path(), target / e.path().filename());
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) { return tools_main(kTool, argc, argv, run); }
