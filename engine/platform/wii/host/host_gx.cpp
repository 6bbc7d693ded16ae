/*
 * Keeps the graphics processor's state on the host: setters store their values in one global
 * record and append a text line to a journal, and both can be read back. No primitive is
 * rasterised; pixels enter the embedded frame buffer through the pokes and the clear, and leave
 * through the peek and the display copy. Vertex calls go into the display list being recorded or
 * straight to the send functions, and replaying a finished list ends in those same functions.
 * host_gx_init resets everything, after which host_gx_setdispcopysrc must give a visible size
 * before a poke has any effect. The globals have no locking, so the calls belong on one thread.
 */
#include "engine/platform/wii/host/host_gx.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {
// The render modes differ in size and scan only; their samples sit at the pixel centres and the
// vertical filter passes one line unchanged (this host shows what the buffer holds).
constexpr host_gx_rendermode mode(int tvmode, int height)
{
    host_gx_rendermode m{};
    m.tvmode = tvmode;
    m.fbwidth = 640;
    m.efbheight = height;
    m.xfbheight = height;
    m.vixorigin = 40;
    m.viyorigin = 0;
    m.viwidth = 640;
    m.viheight = height;
    for (auto& sample : m.samplepattern)
        sample[0] = sample[1] = 6;
    // The middle tap carries the whole weight; the others stay 0 from the value initialisation
    // above.
    m.verticalfilter[3] = 64;
    return m;
}

// The row stride of both pixel arrays, whatever the visible width: pixel (x, y) is at y *
// kMaxWidth + x. The visible size is clamped to these two limits, which keeps that index inside
// the arrays.
constexpr int kMaxWidth = 640;
constexpr int kMaxHeight = 576;

host_gx_state g_state;
// The display list being recorded: the caller's buffer, its size and the bytes written.
struct displaylist
{
    unsigned char* buffer;
    uint32_t size;
    // Never exceeds size, so size - used in record cannot wrap round.
    uint32_t used;
    // Stays set until the list is ended or a new one begun, so no later, shorter command is
    // written behind a missing one.
    bool overflow;
} g_list;

std::vector<std::string> g_journal;
uint32_t g_efb[kMaxWidth * kMaxHeight];
// How a row holds its visible pixels. Visible rows written whole from RGB565 pixels (the 2D
// flip's) are kept as they came; a copy of such a row is those pixels again, as their channels'
// low bits are 0. Rows the display copy cleared are only marked, as the 2D flip writes them whole
// again before the next copy; they all hold the colour of that clear. A row is turned into 8-bit
// channels when a pixel of it is poked alone or the visible size changes, so a row of another
// form holds the visible width.
enum class rowform : unsigned char
{
    argb,
    rgb565,
    cleared
};
// Pixels of the rows marked rgb565. For a row of another form the contents here are stale and must
// not be read.
uint16_t g_efb565[kMaxWidth * kMaxHeight];
rowform g_rowform[kMaxHeight];
// One colour serves all cleared rows. That holds because a clear marks every visible row at once,
// and rows are unpacked before the visible size changes, so no hidden row keeps an older clear.
uint32_t g_clearcolor = 0;
// True while every pixel of the embedded frame buffer is 0 (as at program start): clearing it
// to 0 and copying it out then need not touch its pages, which a process may never draw in.
bool g_efbzero = true;

// Builds "name(v1,v2)", or "name()" without values. %g keeps six significant digits, so a clear
// colour of 0xFF000000 appears as 4.27819e+09; the exact value has to be read from the state.
void journal(const char* name, std::initializer_list<double> values)
{
    std::string line = name;
    line += '(';
    char number[32];
    bool first = true;
    for (double v : values) {
        std::snprintf(number, sizeof(number), first ? "%g" : ",%g", v);
        line += number;
        first = false;
    }
    line += ')';
    g_journal.push_back(line);
}

// The embedded frame buffer's visible part: the display copy's source size within the buffer.
// Kept when the source is set, as every poke asks for it.
struct visiblesize
{
    int width = 0;
    int height = 0;
} g_visible;
int efbwidth() { return g_visible.width; }
int efbheight() { return g_visible.height; }

// Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha: 0xFF8040C0 gives 0x8000 |
// 0x0200 | 0x0018 = 0x8218, which argbof turns back into 0xFF8040C0.
uint16_t rgb565(uint32_t argb)
{
    return static_cast<uint16_t>(((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F));
}

// An RGB565 pixel as an opaque one of 8-bit channels, the low bits of each channel 0.
uint32_t argbof(uint16_t pixel)
{
    const uint32_t v = pixel;
    return 0xFF000000u | ((v >> 8) & 0xF8) << 16 | ((v >> 3) & 0xFC) << 8 | ((v << 3) & 0xF8);
}

// Runs step(i) for i from 0 to count, blocks of a fixed length first: the compiler makes
// vector code of a loop whose length it knows.
constexpr int kBlock = 16;
// A count of 40 runs two blocks of 16, then 8 single steps; a count of 0 or less runs nothing.
// Steps must not depend on each other if the blocks are to become vector code.
template <class Step>
void blockwise(int count, Step step)
{
    int i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (int k = 0; k < kBlock; k++)
            step(i + k);
    for (; i < count; i++)
        step(i);
}

// Turns a row kept as RGB565 or marked cleared into 8-bit channels.
void unpackrow(int y)
{
    // The caller guarantees 0 <= y < kMaxHeight. Pixels beyond the visible width are not
    // converted, so this has to run while the old visible width still applies. A row that is argb
    // already is left untouched.
    const uint16_t* from = g_efb565 + y * kMaxWidth;
    uint32_t* to = g_efb + y * kMaxWidth;
    if (g_rowform[y] == rowform::rgb565)
        blockwise(efbwidth(), [&](int i) { to[i] = argbof(from[i]); });
    else if (g_rowform[y] == rowform::cleared)
        blockwise(efbwidth(), [&](int i) { to[i] = g_clearcolor; });
    g_rowform[y] = rowform::argb;
}
} // namespace

const host_gx_rendermode host_gx_ntsc480progsoft = mode(0, 480);
const host_gx_rendermode host_gx_ntsc480intdf = mode(0, 480);
const host_gx_rendermode host_gx_pal528intdf = mode(1, 528);
const host_gx_rendermode host_gx_mpal480progsoft = mode(2, 480);
const host_gx_rendermode host_gx_mpal480intdf = mode(2, 480);

void host_gx_init(void* fifo, uint32_t size)
{
    g_state = host_gx_state{};
    // The visible size becomes 0 x 0, so pokes are dropped and peeks answer 0 until a copy source
    // is set.
    g_visible = visiblesize{};
    g_state.initialised = true;
    // -1 stands for a viewport set without a field, as host_gx_setviewport stores it.
    g_state.viewportfield = -1;
    g_list = displaylist{};
    g_journal.clear();
    // While g_efbzero is true every row is in argb form and holds zeros, because each call that
    // marks a row otherwise also clears the flag. Skipping the fill is therefore exact and leaves
    // the pages untouched.
    if (!g_efbzero) {
        std::memset(g_efb, 0, sizeof(g_efb));
        std::fill(std::begin(g_rowform), std::end(g_rowform), rowform::argb);
    }
    g_efbzero = true;
    // Written after the journal was cleared, so it is the first line of a new run's journal.
    journal("init", {fifo != nullptr ? 1.0 : 0.0, static_cast<double>(size)});
}

const host_gx_state& host_gx_getstate() { return g_state; }
// A reference to the live journal: later calls append to it, so a caller that compares two moments
// needs its own copy.
const std::vector<std::string>& host_gx_getjournal() { return g_journal; }
void host_gx_clearjournal() { g_journal.clear(); }

void host_gx_pokeargb(int x, int y, uint32_t argb)
{
    if (x >= 0 && y >= 0 && x < efbwidth() && y < efbheight()) {
        // The rest of the row must be in 8-bit form before one pixel changes, or its other pixels
        // would be lost when the form becomes argb.
        unpackrow(y);
        g_efb[y * kMaxWidth + x] = argb;
        // Once false, the flag stays false until host_gx_init, even if the pixel is poked back to
        // 0.
        g_efbzero &= argb == 0;
    }
}

void host_gx_pokerow565(int x, int y, const uint16_t* pixels, int count)
{
    if (y < 0 || y >= efbheight())
        return;
    const int first = std::max(x, 0);
    // The sum is taken in 64 bits so that a large count cannot overflow before it is cut to the
    // visible width.
    const int last = static_cast<int>(std::min<int64_t>(int64_t{x} + count, efbwidth()));
    if (first >= last)
        return;
    // Skips the source pixels left of the buffer: x = -4 with count = 10 gives first = 0, last = 6
    // and starts at pixels + 4.
    const uint16_t* from = pixels + (first - x);
    // A full row replaces all visible pixels, so its old form can be dropped without unpacking. A
    // partial row keeps the form it finds if that is rgb565, and is otherwise merged in 8-bit
    // channels.
    if (first == 0 && last == efbwidth())
        g_rowform[y] = rowform::rgb565;
    if (g_rowform[y] == rowform::rgb565)
        std::copy(from, from + (last - first), g_efb565 + y * kMaxWidth + first);
    else {
        unpackrow(y);
        uint32_t* to = g_efb + y * kMaxWidth + first;
        blockwise(last - first, [&](int i) { to[i] = argbof(from[i]); });
    }
    // Even black pixels end the all-zero state, since argbof makes them opaque: 0x0000 reads back
    // as 0xFF000000.
    g_efbzero = false;
}

uint32_t host_gx_peekargb(int x, int y)
{
    if (x < 0 || y < 0 || x >= efbwidth() || y >= efbheight())
        return 0;
    // The pixel is converted for the answer alone; the row keeps its form, so peeking does not
    // slow down a later copy.
    if (g_rowform[y] == rowform::rgb565)
        return argbof(g_efb565[y * kMaxWidth + x]);
    return g_rowform[y] == rowform::cleared ? g_clearcolor : g_efb[y * kMaxWidth + x];
}

namespace {
// Copies row y of the embedded frame buffer into an external one.
void copyrow(int y, uint16_t* to, int width)
{
    const uint32_t* from = g_efb + y * kMaxWidth;
    // Tested before the row form so that g_efb is not read at all; 0 is also what rgb565 gives for
    // a zero pixel.
    if (g_efbzero)
        blockwise(width, [&](int i) { to[i] = 0; });
    else if (g_rowform[y] == rowform::rgb565)
        std::copy_n(g_efb565 + y * kMaxWidth, width, to);
    else if (g_rowform[y] == rowform::cleared)
        blockwise(width, [&](int i) { to[i] = rgb565(g_clearcolor); });
    else
        blockwise(width, [&](int i) { to[i] = rgb565(from[i]); });
}

// Fills the embedded frame buffer's visible part with one colour: its rows are marked cleared.
void fillefb(uint32_t argb)
{
    // Leaving early keeps the flag true, and the pages untouched, for a program that only clears
    // to 0 and copies.
    if (g_efbzero && argb == 0)
        return;
    std::fill_n(g_rowform, efbheight(), rowform::cleared);
    g_clearcolor = argb;
    // Also for a clear to 0: the arrays still hold the old pixels behind the marks, so the buffer
    // may not be treated as untouched.
    g_efbzero = false;
}
} // namespace

// The copy keeps the source lines as they are: the driver's modes copy one embedded line to
// one external line.
void host_gx_copydisp(void* destination, bool clear)
{
    journal("copydisp", {clear ? 1.0 : 0.0});
    auto* out = static_cast<uint16_t*>(destination);
    // External rows start at multiples of 16 pixels: a width of 640 stays 640, while 650 gives a
    // stride of 656. The destination must have room for stride times height pixels, although the
    // padding is not written.
    int stride = (g_state.copydestination[0] + 15) / 16 * 16;
    int width = std::min(efbwidth(), g_state.copydestination[0]);
    int height = std::min(efbheight(), g_state.copydestination[1]);
    // A null destination copies nothing, but the call is still journalled and the clear below
    // still happens.
    for (int y = 0; out != nullptr && y < height; y++)
        copyrow(y, out + y * stride, width);
    // The clear follows the copy, so the external buffer receives the frame as it was before it.
    if (clear)
        fillefb(g_state.copyclearcolor);
}

namespace {
// Shared by both viewport calls; they differ in the field they store and in the journal name,
// which their callers write.
void setviewport(float x, float y, float width, float height, float nearz, float farz, int field)
{
    float v[6] = {x, y, width, height, nearz, farz};
    std::memcpy(g_state.viewport, v, sizeof(v));
    g_state.viewportfield = field;
}
} // namespace

void host_gx_setviewport(float x, float y, float width, float height, float nearz, float farz)
{
    setviewport(x, y, width, height, nearz, farz, -1);
    journal("setviewport", {x, y, width, height, nearz, farz});
}

void host_gx_setviewportjitter(float x, float y, float width, float height, float nearz, float farz, int field)
{
    setviewport(x, y, width, height, nearz, farz, field);
    journal("setviewportjitter", {x, y, width, height, nearz, farz, double(field)});
}

void host_gx_setscissor(int x, int y, int width, int height)
{
    int s[4] = {x, y, width, height};
    std::memcpy(g_state.scissor, s, sizeof(s));
    journal("setscissor", {double(x), double(y), double(width), double(height)});
}

// A pure calculation that neither changes the state nor adds to the journal: 480 embedded lines
// shown on 528 give 1.1. An embedded height of 0 or less gives 1 instead of a division by zero.
float host_gx_getyscalefactor(int efbheight, int xfbheight)
{
    return efbheight > 0 ? static_cast<float>(xfbheight) / static_cast<float>(efbheight) : 1.0f;
}

void host_gx_setdispcopyyscale(float scale)
{
    g_state.dispcopyyscale = scale;
    journal("setdispcopyyscale", {scale});
}

void host_gx_setdispcopysrc(int x, int y, int width, int height)
{
    int s[4] = {x, y, width, height};
    std::memcpy(g_state.copysource, s, sizeof(s));
    // Every row is unpacked under the old width before the size changes. Otherwise a row kept as
    // RGB565 or as cleared would claim pixels beyond the width it was written for, and cleared
    // rows that become hidden could later take on the colour of another clear.
    for (int row = 0; row < kMaxHeight; row++)
        unpackrow(row);
    // The clamped size bounds all pixel access; g_state.copysource keeps the values as they were
    // passed.
    g_visible = visiblesize{std::clamp(width, 0, kMaxWidth), std::clamp(height, 0, kMaxHeight)};
    journal("setdispcopysrc", {double(x), double(y), double(width), double(height)});
}

void host_gx_setdispcopydst(int width, int height)
{
    // host_gx_copydisp reads both at the time of the copy: they cap what is copied, and the width
    // also sets the row stride.
    g_state.copydestination[0] = width;
    g_state.copydestination[1] = height;
    journal("setdispcopydst", {double(width), double(height)});
}

// The sample pattern and filter weights are not kept, and the vertical filter flag appears in the
// journal alone.
void host_gx_setcopyfilter(bool antialias, const uint8_t[12][2], bool verticalfilter, const uint8_t[7])
{
    g_state.copyfilterantialias = antialias ? 1 : 0;
    journal("setcopyfilter", {antialias ? 1.0 : 0.0, verticalfilter ? 1.0 : 0.0});
}

void host_gx_setdispcopygamma(int gamma)
{
    g_state.dispcopygamma = gamma;
    journal("setdispcopygamma", {double(gamma)});
}

void host_gx_setpixelfmt(int format, int zformat)
{
    g_state.pixelformat[0] = format;
    g_state.pixelformat[1] = zformat;
    journal("setpixelfmt", {double(format), double(zformat)});
}

void host_gx_setzmode(int enable, int function, int update)
{
    g_state.zmode[0] = enable;
    g_state.zmode[1] = function;
    g_state.zmode[2] = update;
    journal("setzmode", {double(enable), double(function), double(update)});
}

void host_gx_setzcomploc(int beforetexture)
{
    g_state.zcomploc = beforetexture;
    journal("setzcomploc", {double(beforetexture)});
}

void host_gx_setcolorupdate(int enable)
{
    g_state.colorupdate = enable;
    journal("setcolorupdate", {double(enable)});
}

void host_gx_setcopyclear(uint32_t argb, uint32_t depth)
{
    // Takes effect at the next host_gx_copydisp that asks for a clear; nothing in the buffer
    // changes here.
    g_state.copyclearcolor = argb;
    g_state.copycleardepth = depth;
    journal("setcopyclear", {double(argb), double(depth)});
}

void host_gx_drawdone()
{
    g_state.drawdone++;
    journal("drawdone", {});
}

void host_gx_invalidatevtxcache() { journal("invalidatevtxcache", {}); }
void host_gx_invalidatetexall() { journal("invalidatetexall", {}); }

void host_gx_setcullmode(int mode)
{
    g_state.cullmode = mode;
    journal("setcullmode", {double(mode)});
}

void host_gx_setblendmode(int type, int source, int destination, int op)
{
    int b[4] = {type, source, destination, op};
    std::memcpy(g_state.blendmode, b, sizeof(b));
    journal("setblendmode", {double(type), double(source), double(destination), double(op)});
}

void host_gx_setprojection(const float matrix[4][4], int type)
{
    std::memcpy(g_state.projection, matrix, sizeof(g_state.projection));
    g_state.projectiontype = type;
    // The journal names just the type; the sixteen values have to be read from the state.
    journal("setprojection", {double(type)});
}

void host_gx_loadposmtximm(const float matrix[3][4], int slot)
{
    // The slot is a plain index from 0 to 9. Any other changes no matrix but still shows in the
    // journal.
    if (slot >= 0 && slot < 10)
        std::memcpy(g_state.positionmatrix[slot], matrix, sizeof(g_state.positionmatrix[slot]));
    journal("loadposmtximm", {double(slot)});
}

void host_gx_setcurrentmtx(int slot)
{
    g_state.currentmatrix = slot;
    journal("setcurrentmtx", {double(slot)});
}

void host_gx_setvtxfmt(int format)
{
    g_state.vertexformat = format;
    journal("setvtxfmt", {double(format)});
}

void host_gx_setnumchans(int count)
{
    g_state.numchannels = count;
    journal("setnumchans", {double(count)});
}

void host_gx_setnumtexgens(int count)
{
    g_state.numtexgens = count;
    journal("setnumtexgens", {double(count)});
}

void host_gx_setnumtevstages(int count)
{
    g_state.numtevstages = count;
    journal("setnumtevstages", {double(count)});
}

void host_gx_setclipmode(int mode)
{
    g_state.clipmode = mode;
    journal("setclipmode", {double(mode)});
}

void host_gx_setzscaleoffset(float scale, float offset)
{
    g_state.zscaleoffset[0] = scale;
    g_state.zscaleoffset[1] = offset;
    journal("setzscaleoffset", {scale, offset});
}

// The normal matrix is the rotation part of the 3 x 4 matrix.
void host_gx_loadnrmmtximm(const float matrix[3][4], int slot)
{
    if (slot >= 0 && slot < 10)
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                g_state.normalmatrix[slot][r][c] = matrix[r][c];
    journal("loadnrmmtximm", {double(slot)});
}

void host_gx_clearvtxdesc()
{
    // With no attribute sent, vertexbytes answers 0, so a list with primitives stops replaying
    // until host_gx_setvtxdesc is called again.
    std::fill(std::begin(g_state.vtxdesc), std::end(g_state.vtxdesc), HOST_GX_NONE);
    journal("clearvtxdesc", {});
}

void host_gx_setvtxdesc(int attribute, int type)
{
    if (attribute >= 0 && attribute < HOST_GX_VA_COUNT)
        g_state.vtxdesc[attribute] = type;
    journal("setvtxdesc", {double(attribute), double(type)});
}

void host_gx_setvtxattrfmt(int format, int attribute, int components, int type, int fraction)
{
    // These formats are kept for reading back. The vertex size used in a replay comes from
    // directbytes, not from here.
    if (format >= 0 && format < 8 && attribute >= 0 && attribute < HOST_GX_VA_COUNT) {
        int* f = g_state.vtxattrfmt[format][attribute];
        f[0] = components;
        f[1] = type;
        f[2] = fraction;
    }
    journal("setvtxattrfmt", {double(format), double(attribute), double(components), double(type), double(fraction)});
}

void host_gx_setchanctrl(int channel, int enable, int ambient, int material, int lights, int diffuse, int attenuation)
{
    // The state holds one record that includes the channel number, so setting a second channel
    // replaces the first; the journal keeps both. The texture coordinate and TEV setters below
    // work the same way.
    int c[7] = {channel, enable, ambient, material, lights, diffuse, attenuation};
    std::memcpy(g_state.chanctrl, c, sizeof(c));
    journal("setchanctrl", {double(channel), double(enable), double(ambient), double(material), double(lights),
                            double(diffuse), double(attenuation)});
}

void host_gx_settexcoordgen2(int coordinate, int type, int source, int matrix, int normalise, int postmatrix)
{
    int g[6] = {coordinate, type, source, matrix, normalise, postmatrix};
    std::memcpy(g_state.texcoordgen, g, sizeof(g));
    journal("settexcoordgen2",
            {double(coordinate), double(type), double(source), double(matrix), double(normalise), double(postmatrix)});
}

void host_gx_setalphacompare(int comparison0, int reference0, int operation, int comparison1, int reference1)
{
    int a[5] = {comparison0, reference0, operation, comparison1, reference1};
    std::memcpy(g_state.alphacompare, a, sizeof(a));
    journal("setalphacompare",
            {double(comparison0), double(reference0), double(operation), double(comparison1), double(reference1)});
}

void host_gx_settevorder(int stage, int coordinate, int map, int channel)
{
    int o[4] = {stage, coordinate, map, channel};
    std::memcpy(g_state.tevorder, o, sizeof(o));
    journal("settevorder", {double(stage), double(coordinate), double(map), double(channel)});
}

void host_gx_settevop(int stage, int operation)
{
    g_state.tevop[0] = stage;
    g_state.tevop[1] = operation;
    journal("settevop", {double(stage), double(operation)});
}

void host_gx_inittexobj(host_gx_texobj* object, const void* data, int width, int height, int format, int wraps,
                        int wrapt, int mipmap)
{
    *object = host_gx_texobj{data, width, height, format, wraps, wrapt, mipmap};
    // The data address is left out, so the line depends on the size, format, wraps and mipmap
    // setting alone.
    journal("inittexobj",
            {double(width), double(height), double(format), double(wraps), double(wrapt), double(mipmap)});
}

void host_gx_loadtexobj(const host_gx_texobj* object, int map)
{
    // The object is copied into the state, so changing it later does not affect the loaded map. It
    // must not be null even for a map out of range, as the journal line reads it.
    if (map >= 0 && map < HOST_GX_TEXMAPS)
        g_state.texmap[map] = *object;
    journal("loadtexobj", {double(map), double(object->width), double(object->height), double(object->format)});
}

void host_gx_settexcopysrc(int x, int y, int width, int height)
{
    int s[4] = {x, y, width, height};
    std::memcpy(g_state.texcopysource, s, sizeof(s));
    journal("settexcopysrc", {double(x), double(y), double(width), double(height)});
}

void host_gx_settexcopydst(int width, int height, int format, int mipmap)
{
    int d[4] = {width, height, format, mipmap};
    std::memcpy(g_state.texcopydestination, d, sizeof(d));
    journal("settexcopydst", {double(width), double(height), double(format), double(mipmap)});
}

void host_gx_copytex(void* destination, int clear)
{
    journal("copytex", {destination != nullptr ? 1.0 : 0.0, double(clear)});
}

void host_gx_pixmodesync()
{
    g_state.pixmodesyncs++;
    journal("pixmodesync", {});
}

namespace {
void putbig(unsigned char* out, uint32_t value, int bytes)
{
    // Most significant byte first, whatever the host's order: 0x1234 in 2 bytes becomes 12 34.
    for (int i = 0; i < bytes; i++)
        out[i] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
}

// Writes bytes into the display list being recorded; false when none is. A list that would
// outgrow its buffer keeps what it had and is marked overflowed.
bool record(const unsigned char* bytes, uint32_t count)
{
    // The answer tells the caller whether to send the value on itself. It is true even after an
    // overflow, so that a list being recorded never leaks vertices into the state.
    if (!g_state.recording)
        return false;
    if (g_list.overflow || count > g_list.size - g_list.used)
        g_list.overflow = true;
    else {
        std::memcpy(g_list.buffer + g_list.used, bytes, count);
        g_list.used += count;
    }
    return true;
}

bool recordfloats(std::initializer_list<float> values)
{
    // Room for three floats, the most a caller passes.
    unsigned char bytes[12];
    uint32_t count = 0;
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof(bits));
        putbig(bytes + count, bits, 4);
        count += 4;
    }
    return record(bytes, count);
}

void sendbegin(int primitive, int format, int vertices)
{
    int p[3] = {primitive, format, vertices};
    std::memcpy(g_state.primitive, p, sizeof(p));
    // Starts the vertex count again; sendposition raises it by one per position, so at the end it
    // can be compared with the count announced in primitive[2].
    g_state.primitivesent = 0;
    journal("begin", {double(primitive), double(format), double(vertices)});
}

void sendposition(float x, float y, float z)
{
    g_state.primitivesent++;
    journal("position", {x, y, z});
}

void sendcolor(int red, int green, int blue, int alpha)
{
    journal("color", {double(red), double(green), double(blue), double(alpha)});
}

void sendtexcoord(float s, float t) { journal("texcoord", {s, t}); }

float readfloat(const unsigned char* p, bool bigendian)
{
    // The bits are assembled first and then copied, so p needs no alignment: 3F 80 00 00 read as
    // big-endian gives 1.0.
    uint32_t bits;
    if (bigendian)
        bits = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
               static_cast<uint32_t>(p[2]) << 8 | p[3];
    else
        std::memcpy(&bits, p, sizeof(bits));
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Sends one attribute's value from its bytes: big-endian as a display list holds them, in the
// host's order as the caller's arrays do.
void sendvalue(int attribute, const unsigned char* p, bool bigendian)
{
    if (attribute == HOST_GX_VA_POS)
        sendposition(readfloat(p, bigendian), readfloat(p + 4, bigendian), readfloat(p + 8, bigendian));
    else if (attribute == HOST_GX_VA_CLR0)
        sendcolor(p[0], p[1], p[2], p[3]);
    else
        sendtexcoord(readfloat(p, bigendian), readfloat(p + 4, bigendian));
}

void sendindex(int attribute, uint16_t index)
{
    unsigned char bytes[2];
    putbig(bytes, index, 2);
    // While a list is recorded just the two index bytes are stored. The array is looked up when
    // the list is replayed, so the array set at that time is the one that counts.
    if (record(bytes, sizeof(bytes)))
        return;
    const auto* data = static_cast<const unsigned char*>(g_state.arraydata[attribute]);
    if (data == nullptr) {
        journal("noarray", {double(attribute)});
        return;
    }
    // The stride is in bytes: index 3 with a stride of 12 reads from byte 36. The index is not
    // checked against the array's length, which is unknown here.
    sendvalue(attribute, data + static_cast<ptrdiff_t>(index) * g_state.arraystride[attribute], false);
}

// The attributes a vertex carries, in the order it carries them.
constexpr int kAttributes[] = {HOST_GX_VA_POS, HOST_GX_VA_CLR0, HOST_GX_VA_TEX0};

// Three floats for a position, four bytes for a colour, two floats for a texture coordinate; this
// must agree with what sendvalue reads.
uint32_t directbytes(int attribute) { return attribute == HOST_GX_VA_POS ? 12 : attribute == HOST_GX_VA_CLR0 ? 4 : 8; }

// The bytes of one vertex of a display list under the current vertex descriptor; 0 when no
// attribute is sent or one is sent in a way the stand-in does not read.
uint32_t vertexbytes()
{
    // A direct position with an indexed colour and no texture coordinate makes 12 + 2 = 14 bytes.
    // The descriptor in force at the replay decides, so it must match the one used while
    // recording.
    uint32_t bytes = 0;
    for (int a : kAttributes)
        switch (g_state.vtxdesc[a]) {
        case HOST_GX_NONE: break;
        case HOST_GX_DIRECT: bytes += directbytes(a); break;
        case HOST_GX_INDEX16: bytes += 2; break;
        default: return 0;
        }
    return bytes;
}

uint32_t replayvertex(const unsigned char* list, uint32_t at)
{
    // Does no bounds check: replay has already made sure that the whole primitive fits. The answer
    // is the offset of the next vertex.
    for (int a : kAttributes)
        if (g_state.vtxdesc[a] == HOST_GX_DIRECT) {
            sendvalue(a, list + at, true);
            at += directbytes(a);
        } else if (g_state.vtxdesc[a] == HOST_GX_INDEX16) {
            sendindex(a, static_cast<uint16_t>(list[at] << 8 | list[at + 1]));
            at += 2;
        }
    return at;
}

// The upper five bits are the primitive and the lower three the vertex format, so 0x88 to 0x8F is
// one excluded group with all its formats.
bool isprimitive(unsigned command) { return command >= 0x80 && (command & 0xF8) != 0x88; }

// Reads a display list as the graphics processor does: no-operation bytes are skipped, each
// primitive is sent vertex by vertex. Answers where the reading stopped, size when it read all.
uint32_t replay(const unsigned char* list, uint32_t size)
{
    uint32_t at = 0;
    while (at < size) {
        const unsigned command = list[at];
        if (command == 0) {
            at++;
            continue;
        }
        const uint32_t bytes = vertexbytes();
        // A header is three bytes: the command, then the vertex count in two bytes, high byte
        // first.
        if (!isprimitive(command) || bytes == 0 || size - at < 3)
            return at;
        const uint32_t count = static_cast<uint32_t>(list[at + 1]) << 8 | list[at + 2];
        // Checked before anything of the primitive is sent, so a cut-off one leaves no partial
        // trace. Four vertices of 14 bytes need 56 bytes behind the header.
        if (static_cast<uint64_t>(count) * bytes > size - at - 3)
            return at;
        sendbegin(static_cast<int>(command & 0xF8), static_cast<int>(command & 7), static_cast<int>(count));
        at += 3;
        for (uint32_t v = 0; v < count; v++)
            at = replayvertex(list, at);
        journal("end", {});
    }
    return at;
}
} // namespace

void host_gx_begin(int primitive, int format, int vertices)
{
    // Primitive 0x80 with format 0 and four vertices is recorded as 80 00 04, the form replay
    // takes apart again. The count in a list has 16 bits.
    unsigned char command[3] = {static_cast<unsigned char>((primitive & 0xF8) | (format & 7))};
    putbig(command + 1, static_cast<uint32_t>(vertices) & 0xFFFF, 2);
    if (!record(command, sizeof(command)))
        sendbegin(primitive, format, vertices);
}

void host_gx_position3f32(float x, float y, float z)
{
    if (!recordfloats({x, y, z}))
        sendposition(x, y, z);
}

void host_gx_color4u8(int red, int green, int blue, int alpha)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                                    static_cast<unsigned char>(blue), static_cast<unsigned char>(alpha)};
    if (!record(bytes, sizeof(bytes)))
        sendcolor(red, green, blue, alpha);
}

void host_gx_texcoord2f32(float s, float t)
{
    if (!recordfloats({s, t}))
        sendtexcoord(s, t);
}

void host_gx_end()
{
    // A list needs no end mark, as the header's count tells where the primitive stops; replay
    // writes the "end" line itself.
    if (!g_state.recording)
        journal("end", {});
}

void host_gx_setarray(int attribute, const void* data, int stride)
{
    if (attribute >= 0 && attribute < HOST_GX_VA_COUNT) {
        // The address is kept, not the contents: the array must stay valid as long as indexed
        // vertices are sent or lists that use it are replayed.
        g_state.arraydata[attribute] = data;
        g_state.arraystride[attribute] = stride;
    }
    journal("setarray", {double(attribute), double(stride)});
}

void host_gx_position1x16(uint16_t index) { sendindex(HOST_GX_VA_POS, index); }
void host_gx_color1x16(uint16_t index) { sendindex(HOST_GX_VA_CLR0, index); }
void host_gx_texcoord1x16(uint16_t index) { sendindex(HOST_GX_VA_TEX0, index); }

void host_gx_begindisplaylist(void* buffer, uint32_t size)
{
    // A null buffer gets size 0, so the first vertex command marks an overflow instead of writing
    // through it. State setters are not recorded; they still act at once while a list is open.
    g_list = displaylist{static_cast<unsigned char*>(buffer), buffer != nullptr ? size : 0, 0, false};
    g_state.recording = true;
    journal("begindisplaylist", {double(size)});
}

uint32_t host_gx_enddisplaylist()
{
    static const unsigned char nops[32] = {};
    // Pads with no-operation bytes to a whole 32-byte block: 59 bytes used get 5 more, 64 get
    // none. It must come before recording is switched off, or record would refuse the bytes.
    if (g_state.recording)
        record(nops, (32 - g_list.used % 32) % 32);
    // 0 tells the caller that the list did not fit, padding included; the part already written to
    // the buffer is then not to be called.
    const uint32_t size = g_list.overflow ? 0 : g_list.used;
    g_state.recording = false;
    g_list = displaylist{};
    journal("enddisplaylist", {double(size)});
    return size;
}

// The graphics processor reads lists of whole 32-byte blocks from 32-byte aligned addresses.
void host_gx_calldisplaylist(const void* list, uint32_t size)
{
    g_state.displaylistcalls++;
    journal("calldisplaylist", {double(size)});
    const auto* bytes = static_cast<const unsigned char*>(list);
    const bool aligned = bytes != nullptr && reinterpret_cast<uintptr_t>(bytes) % 32 == 0 && size % 32 == 0;
    // A misaligned list is not read at all and counts as stopped at byte 0. Otherwise stop is the
    // offset of the command that could not be read, and the primitives before it have already been
    // sent.
    const uint32_t stop = aligned ? replay(bytes, size) : 0;
    if (stop < size)
        journal("listerror", {double(stop)});
}

void host_mtx_identity(float matrix[3][4])
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++)
            matrix[r][c] = r == c ? 1.0f : 0.0f;
}

void host_mtx_ortho(float matrix[4][4], float top, float bottom, float left, float right, float nearz, float farz)
{
    // The parameter is really a pointer to rows, so sizeof(matrix) would give a pointer's size;
    // hence the sixteen floats spelled out.
    std::memset(matrix, 0, sizeof(float) * 16);
    float w = right - left;
    float h = top - bottom;
    float d = farz - nearz;
    // For top 0, bottom 480, left 0 and right 640, x runs from -1 to 1 and y = 0 lands on 1, y =
    // 480 on -1. Each pair of bounds must differ, or a division by zero follows.
    matrix[0][0] = 2.0f / w;
    matrix[0][3] = -(right + left) / w;
    matrix[1][1] = 2.0f / h;
    matrix[1][3] = -(top + bottom) / h;
    // Depth goes from -1 at the near plane (z = -nearz) to 0 at the far plane, not from -1 to 1.
    matrix[2][2] = -1.0f / d;
    matrix[2][3] = -farz / d;
    matrix[3][3] = 1.0f;
}

void host_mtx_perspective(float matrix[4][4], float fovy, float aspect, float nearz, float farz)
{
    std::memset(matrix, 0, sizeof(float) * 16);
    // fovy is the full vertical angle in degrees: 90 gives tan 45 degrees and a cotangent of about
    // 1. An angle of 0 has no finite result.
    const float cotangent = 1.0f / std::tan(fovy * 0.5f * 3.14159265f / 180.0f);
    const float range = 1.0f / (farz - nearz);
    matrix[0][0] = cotangent / aspect;
    matrix[1][1] = cotangent;
    matrix[2][2] = -nearz * range;
    matrix[2][3] = -(farz * nearz) * range;
    // Makes w equal to -z, so the later division by w shrinks distant points. With it, depth again
    // runs from -1 at nearz to 0 at farz, as in host_mtx_ortho.
    matrix[3][2] = -1.0f;
}
