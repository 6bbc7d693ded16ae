// winboxskins: draws the window toolkit's own skin pictures and fonts ("winbox/*.pkd") into a
// folder: the frame pieces with the sizes the window layout relies on (header 48 x 25, side
// borders 6 x 1, bottom 18 x 6, menu strip 1 x 19, client background 512 x 512), the control
// pieces, the icon strip, the logo, the mouse cursor and four fonts of the characters 32 to 127
// in cells of 4 x 6 and 8 x 12, drawn from one table of 3 x 5 glyphs. Run at build time
// (winboxskins <folder>); the tests mount its output as memory files.
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tools/common/toolargs.hpp"
#include "tools/common/toolsave.hpp"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

const ttool kTool = {"winboxskins",
                     "usage: winboxskins <folder>",
                     "Draws the window toolkit's skin pictures and fonts into the folder (winbox/*.pkd).",
                     "",
                     1,
                     1};
constexpr unsigned int kHeap = 8 * 1048576;

struct colour
{
    int r, g, b;
};

constexpr colour kDark{64, 64, 64};
constexpr colour kGrey{128, 128, 128};
constexpr colour kLight{192, 192, 192};
constexpr colour kWhite{255, 255, 255};
constexpr colour kBlack{0, 0, 0};
constexpr colour kBlue{40, 72, 160};

void box(zt_tbitmap* b, int x, int y, int w, int h, colour c, int alpha = 255)
{
    zt_bitmap_drawbox(b, x, y, w, h, alpha, c.r, c.g, c.b, 0, 255, 255, 255, 255);
}

// A raised bevel around the whole picture: light top and left, dark bottom and right.
void bevel(zt_tbitmap* b, int x, int y, int w, int h, colour light, colour shadow)
{
    box(b, x, y, w, 1, light);
    box(b, x, y, 1, h, light);
    box(b, x, y + h - 1, w, 1, shadow);
    box(b, x + w - 1, y, 1, h, shadow);
}

void save(zt_tbitmap* b, const char* name)
{
    zt_bitmap_crunch(b, 2);
    tools_save((std::string("winbox/") + name + ".pkd").c_str(),
               [b](const char* file) { return zt_bitmap_save(b, file); });
    zt_bitmap_free(b);
}

zt_tbitmap* filled(const char* name, int w, int h, colour c, int bits = 16)
{
    zt_tbitmap* b = zt_bitmap_create(name, w, h, bits);
    box(b, 0, 0, w, h, c);
    return b;
}

// The 96 glyphs of the codes 32 to 127, each five rows of three pixels written as five octal
// digits (bit 4 the left column).
const char* const kGlyphs[96] = {
    "00000", "22202", "55000", "57575", "36736", "51245", "25356", "22000", // space ! " # $ % & '
    "12221", "42224", "05250", "02720", "00024", "00700", "00002", "11244", // ( ) * + , - . /
    "75557", "26227", "71747", "71717", "55711", "74717", "74757", "71111", // 0 1 2 3 4 5 6 7
    "75757", "75717", "02020", "02024", "12421", "07070", "42124", "71202", // 8 9 : ; < = > ?
    "25743", "25755", "65656", "34443", "65556", "74647", "74644", "34553", // @ A B C D E F G
    "55755", "72227", "11152", "55655", "44447", "57755", "75555", "25552", // H I J K L M N O
    "65644", "25561", "65655", "34216", "72222", "55557", "55552", "55775", // P Q R S T U V W
    "55255", "55222", "71247", "32223", "44211", "62226", "25000", "00007", // X Y Z [ \ ] ^ _
    "42000", "03553", "44655", "03443", "11353", "02563", "12722", "03516", // ` a b c d e f g
    "44655", "20222", "10116", "45655", "22221", "07755", "06555", "02552", // h i j k l m n o
    "06564", "03531", "03444", "03636", "27221", "05553", "05552", "05577", // p q r s t u v w
    "05225", "05316", "07247", "32623", "22222", "62326", "03600", "77777", // x y z { | } ~ del
};

bool ink(int code, int column, int row)
{
    const int bits = kGlyphs[code - 32][row] - '0';
    return (bits >> (2 - column)) & 1;
}

// A font picture: 16 cells per row, 6 rows, white glyphs on transparent. Each glyph pixel is a
// square of scale pixels, one pixel in from the cell's left and top; bold glyphs are drawn a
// second time one pixel to the right.
void font(const char* name, int cellx, int celly, int scale, bool bold)
{
    zt_tbitmap* b = zt_bitmap_create(name, cellx * 16, celly * 6, 32);
    box(b, 0, 0, cellx * 16, celly * 6, kBlack, 0);
    for (int code = 32; code < 128; code++) {
        const int ox = (code - 32) % 16 * cellx, oy = (code - 32) / 16 * celly;
        for (int row = 0; row < 5; row++)
            for (int column = 0; column < 3; column++)
                if (ink(code, column, row))
                    for (int copy = 0; copy <= (bold ? 1 : 0); copy++)
                        box(b, ox + column * scale + copy, oy + row * scale + (scale > 1 ? 1 : 0), scale, scale,
                            kWhite);
    }
    save(b, name);
}

void frame()
{
    zt_tbitmap* header = filled("winbutton", 48, 25, kBlue);
    for (int half = 0; half < 2; half++) {
        bevel(header, half * 24 + 4, 5, 16, 15, kLight, kDark);
        box(header, half * 24 + 8, half == 0 ? 9 : 13, 8, half == 0 ? 7 : 2, kWhite);
    }
    save(header, "winbutton");
    zt_tbitmap* left = filled("winborderleft", 6, 1, kBlue);
    box(left, 0, 0, 1, 1, kLight);
    save(left, "winborderleft");
    zt_tbitmap* right = filled("winborderright", 6, 1, kBlue);
    box(right, 5, 0, 1, 1, kDark);
    save(right, "winborderright");
    zt_tbitmap* bottom = filled("winborderbottom", 18, 6, kBlue);
    box(bottom, 0, 5, 18, 1, kDark);
    save(bottom, "winborderbottom");
    zt_tbitmap* strip = filled("mainmenu", 1, 19, kGrey);
    box(strip, 0, 0, 1, 1, kLight);
    box(strip, 0, 18, 1, 1, kDark);
    save(strip, "mainmenu");
    save(filled("submenuselect", 1, 12, kBlue), "submenuselect");
    // The client background: light grey with a faint diagonal weave.
    zt_tbitmap* back = filled("winbackground", 512, 512, kLight);
    for (int y = 0; y < 512; y++)
        for (int x = (y & 3); x < 512; x += 8)
            box(back, x, y, 1, 1, {184, 184, 184});
    save(back, "winbackground");
}

// A scroller track, 168 long and 20 across, with arrow buttons at both ends, and its thumb,
// 12 long and 16 across; a vertical one is the horizontal one turned.
void scroller(const char* track, const char* thumb, bool horizontal)
{
    auto picture = [horizontal](const char* name, int along, int across, colour c) {
        return horizontal ? filled(name, along, across, c) : filled(name, across, along, c);
    };
    auto raised = [horizontal](zt_tbitmap* b, int along, int across, int l, int a, colour light, colour shadow) {
        if (horizontal)
            bevel(b, along, across, l, a, light, shadow);
        else
            bevel(b, across, along, a, l, light, shadow);
    };
    zt_tbitmap* t = picture(track, 168, 20, kGrey);
    raised(t, 0, 0, 24, 20, kLight, kDark);
    raised(t, 144, 0, 24, 20, kLight, kDark);
    raised(t, 24, 2, 120, 16, kDark, kLight);
    save(t, track);
    zt_tbitmap* k = picture(thumb, 12, 16, kLight);
    raised(k, 0, 0, 12, 16, kWhite, kDark);
    save(k, thumb);
}

void controls()
{
    zt_tbitmap* button = filled("button", 9, 20, kGrey);
    bevel(button, 0, 0, 9, 20, kLight, kDark);
    save(button, "button");
    zt_tbitmap* check = filled("checkbox", 14, 14, kWhite);
    bevel(check, 0, 0, 14, 14, kDark, kLight);
    save(check, "checkbox");
    scroller("hscroller", "hcursor", true);
    scroller("vscroller", "vcursor", false);
    zt_tbitmap* bar = zt_bitmap_create("progressbar", 200, 16, 16);
    for (int x = 0; x < 200; x++)
        box(bar, x, 0, 1, 16, {40, 80 + x * 160 / 200, 40});
    save(bar, "progressbar");
    // The colour picker, drawn at twice its size: a chart of hue across and brightness down on
    // the left, and grey room for the scrollers and inputs from x 200 on.
    zt_tbitmap* picker = filled("colorpck", 350, 210, kGrey);
    for (int y = 0; y < 180; y++)
        for (int x = 0; x < 180; x++) {
            const int h = x * 6 / 180, f = x * 6 % 180 * 255 / 179, v = 255 - y * 255 / 179;
            const int rise = f * v / 255, fall = (255 - f) * v / 255;
            const colour hues[6] = {{v, rise, 0}, {fall, v, 0}, {0, v, rise}, {0, fall, v}, {rise, 0, v}, {v, 0, fall}};
            box(picker, x + 2, y + 2, 1, 1, hues[h]);
        }
    save(picker, "colorpck");
}

// The icons of 24 x 24, 20 per row, as many as the paint tool shows (0 to 58): each a bevelled
// tile of its own colour with its number's glyph in the middle.
constexpr int kNbIcon = 59;

void icons()
{
    zt_tbitmap* strip = zt_bitmap_create("icons", 480, (kNbIcon + 19) / 20 * 24, 16);
    for (int n = 0; n < kNbIcon; n++) {
        const int ox = n % 20 * 24, oy = n / 20 * 24;
        const int k = n % 40; // the third row's tiles run through colours of their own
        box(strip, ox, oy, 24, 24,
            n < 40 ? colour{k * 6, 255 - k * 6, 128 + k * 3} : colour{k * 12, 128, 255 - k * 12});
        bevel(strip, ox, oy, 24, 24, kWhite, kDark);
        const int code = '0' + n % 10;
        for (int row = 0; row < 5; row++)
            for (int column = 0; column < 3; column++)
                if (ink(code, column, row))
                    box(strip, ox + 9 + column * 2, oy + 7 + row * 2, 2, 2, kBlack);
    }
    save(strip, "icons");
}

void logo()
{
    zt_tbitmap* b = filled("logoquindral", 64, 64, kBlue);
    bevel(b, 0, 0, 64, 64, kLight, kDark);
    for (int row = 0; row < 5; row++)
        for (int column = 0; column < 3; column++) {
            if (ink('Q', column, row))
                box(b, 8 + column * 7, 14 + row * 7, 7, 7, kWhite);
            if (ink('Z', column, row))
                box(b, 36 + column * 7, 14 + row * 7, 7, 7, kWhite);
        }
    save(b, "logoquindral");
}

// The arrow cursor, its point at the top-left pixel, black outline, white inside.
void cursor()
{
    const char* const rows[] = {"X       ", "XX      ", "X.X     ", "X..X    ", "X...X   ", "X....X  ",
                                "X.....X ", "X..XXXXX", "X.X     ", "XX      ", "X       ", "        "};
    zt_tbitmap* b = zt_bitmap_create("cursor", 8, 12, 32);
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 8; x++) {
            const char cell = rows[y][x];
            box(b, x, y, 1, 1, cell == '.' ? kWhite : kBlack, cell == ' ' ? 0 : 255);
        }
    save(b, "cursor");
}

int run(const std::vector<std::string>& args)
{
    tools_outputfolder(tools_outputfolder(args[0]) / "winbox");
    zt_plugin_install();
    zt_quindral_connect();
    zt_lowmem_init(kHeap);
    zt_sys_install();
    host_disc_setroot(args[0].c_str());
    zt_bitmap_install();
    frame();
    controls();
    icons();
    logo();
    cursor();
    font("font_quindrallow", 4, 6, 1, false);
    font("font_quindralmonospaced", 8, 12, 2, false);
    font("font_quindralproportional", 8, 12, 2, false);
    font("font_quindralbold", 8, 12, 2, true);
    return 0;
}
} // namespace

int main(int argc, char** argv) { return tools_main(kTool, argc, argv, run); }
