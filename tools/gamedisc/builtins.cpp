/*
 * Draws a font and the frames of a spinning disc pixel by pixel, packs each picture into file
 * bytes and writes everything out as C++ source. gamedisc_builtins gathers pairs of name and bytes
 * in one list; each picture is created, drawn and handed to savepicture, which frees it.
 * writesource walks that list twice, so a file's position ties its byte array to its row in the
 * table.
 */
#include "tools/gamedisc/builtins.hpp"

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapcrunch.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "tools/common/toolargs.hpp"
#include "tools/common/toolsave.hpp"
#include "tools/gamedisc/glyphs.hpp"

namespace {
// The first character, the count, the characters per row and the cell size stand again as text in
// kFontDescription, so a change here needs the same change there.
constexpr int kFirstChar = 32;
constexpr int kChars = 224;
constexpr int kPerRow = 16;
constexpr int kCell = 16;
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

void white(zt_tbitmap* picture, int x, int y, int alpha)
{
    zt_bitmap_drawpixel(picture, x, y, alpha, 255, 255, 255, 0, 255, 255, 255, 255);
}

// The bytes of the picture packed at crunch level 5 as a .pkd file of that name.
std::string savepicture(zt_tbitmap* picture, const std::string& name)
{
    // Takes over the picture: it is freed below once its bytes are captured, so the caller must
    // not use it afterwards.
    zt_bitmap_crunch(picture, 5);
    const std::string bytes =
        tools_capture(name.c_str(), [picture](const char* file) { return zt_bitmap_save(picture, file); });
    zt_bitmap_free(picture);
    return bytes;
}

// A disc seen from above, grey with a white sector that turns an eighth of a turn a frame.
std::string iconframe(int frame)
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
            // atan2 gives at least -pi and the turn reaches 7/4 pi, so the angle can fall to -2.75
            // pi. fmod keeps the sign of its argument; adding two full turns first brings the
            // result between 0 and 2 pi.
            a = std::fmod(a + 4.0f * float(M_PI), 2.0f * float(M_PI));
            // Radii under 4 are the hole and the corners lie beyond 15.5; both get alpha 0.
            const bool disc = r <= centre && r >= 4.0f;
            const int shade = a < float(M_PI) / 4.0f ? 255 : 150;
            zt_bitmap_drawpixel(picture, x, y, disc ? 255 : 0, shade, shade, shade, 0, 255, 255, 255, 255);
        }
    return savepicture(picture, name + ".pkd");
}

// Arrays are named by index (k0, k1), since a file name with slashes and dots is no valid
// identifier.
void writesource(const std::vector<tbuiltin>& files, const std::string& path)
{
    std::ostringstream out;
    out << "// Made by tools/gamedisc.\n#include \"game/framework/HFBuiltins.hpp\"\n\nnamespace {\n";
    for (size_t f = 0; f < files.size(); f++) {
        out << "const unsigned char k" << f << "[] = {";
        // The cast keeps bytes from 128 up positive where char is signed: 200 would print as -56,
        // which cannot initialise an unsigned char in braces.
        for (size_t b = 0; b < files[f].bytes.size(); b++)
            out << (b % 24 == 0 ? "\n" : "") << int(static_cast<unsigned char>(files[f].bytes[b])) << ",";
        out << "};\n";
    }
    out << "} // namespace\n\nconst HFBuiltinFile g_BuiltinFiles[] = {\n";
    for (size_t f = 0; f < files.size(); f++)
        out << "    {\"" << files[f].name << "\", k" << f << ", " << files[f].bytes.size() << "},\n";
    out << "};\nconst int g_BuiltinFileCount = " << files.size() << ";\n";
    const std::string source = out.str();
    tools_writefile(path, source.data(), source.size());
}
} // namespace

zt_tbitmap* gamedisc_fontpicture(const char* name, const tglyphs& glyphs, int cell, float pixelheight, bool centred)
{
    const int size = cell * kPerRow;
    zt_tbitmap* picture = zt_bitmap_create(name, size, size, 32);
    // Clears every pixel first, because the loop below writes only where a glyph has coverage.
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            zt_bitmap_drawpixel(picture, x, y, 0, 0, 0, 0, 0, 255, 255, 255, 255);
    // Character 65 has c = 33, so column 1 and row 2: with cells of 16 pixels its corner is at 16,
    // 32. The 224 characters take 14 rows and the last two stay transparent.
    for (int c = 0; c < kChars; c++) {
        const std::vector<unsigned char> glyph = glyphs.cell(kFirstChar + c, cell, pixelheight, centred);
        for (int j = 0; j < cell; j++)
            for (int i = 0; i < cell; i++)
                if (glyph[size_t(j) * cell + i] != 0)
                    white(picture, c % kPerRow * cell + i, c / kPerRow * cell + j, glyph[size_t(j) * cell + i]);
    }
    return picture;
}

void gamedisc_builtins(const std::string& source, const tglyphs& glyphs)
{
    std::vector<tbuiltin> files;
    files.push_back({"GUI_Font_2D", savepicture(gamedisc_fontpicture("GUI_Font_2D", glyphs, kCell, kPixelHeight, true),
                                                "GUI_Font_2D.pkd")});
    files.push_back({"config/Font/GUI_Font_2D.cfg", kFontDescription});
    for (int frame = 0; frame < kIconFrames; frame++)
        files.push_back({"SpinningCD" + std::to_string(frame), iconframe(frame)});
    writesource(files, source);
}
