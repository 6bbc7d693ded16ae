// The console's hardware 3D column: frame set-up, the render state of each render mode, the
// materials' textures uploaded into the graphics library's tiled layouts, dynamic textures,
// screen copies, immediate polygons and scenes' static and dynamic geometry as display lists.
// The engine picks this column with pipeline flag 32 while extension id 1 answers 1; on this host
// it answers 0 by default, so that the software renderer draws the pixels. The console has no
// network.
#include "engine/platform/wii/lqd2_wii.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

namespace {
constexpr const char kFile[] = "lqd2_wiirender.cpp";
constexpr int kAlign = 32;
constexpr int kTextureLimit = 1024;
constexpr int kProgressReports = 10;
constexpr float kNearPlane = 16.0f;
constexpr float kCoordinateUnit = 0.00390625f; // texture coordinates come in 1/256 texels
constexpr int kMaxVertices = 0xFFFF;           // a begin announces at most this many vertices

bool wireframe() { return (zt_eng3d_getflag() & ZT_ENG3D_WIREFRAME) != 0; }

void forgetrenderstate()
{
    ptr_tlowdriverglobal.render3dmode = -1;
    ptr_tlowdriverglobal.render3dmaterial = nullptr;
}

// --- Render state per mode.

struct blend
{
    int type;
    int source;
    int destination;
};

constexpr blend kOpaque{0, 1, 0};
constexpr blend kAlpha{1, 4, 5};
constexpr blend kAdd{1, 1, 1};
constexpr blend kSubtract{3, 1, 1};
constexpr blend kMultiply{1, 2, 2};

struct modestate
{
    blend colour;
    bool textured;
    bool binary; // alpha test at 128, depth after texturing
};

// The state of each render mode.
constexpr modestate kModes[ZT_ENG3D_RENDERMODES] = {
    {kOpaque, false, false},   // 0 null (never set)
    {kOpaque, false, false},   // 1 wire
    {kOpaque, false, false},   // 2 flat
    {kAlpha, false, false},    // 3 flattrans
    {kAdd, false, false},      // 4 flatadd
    {kSubtract, false, false}, // 5 flatsub
    {kMultiply, false, false}, // 6 flatmul
    {kOpaque, false, false},   // 7 gour
    {kAlpha, false, false},    // 8 gourtrans
    {kAdd, false, false},      // 9 gouradd
    {kSubtract, false, false}, // 10 goursub
    {kMultiply, false, false}, // 11 gourmul
    {kOpaque, true, false},    // 12 map
    {kAlpha, true, false},     // 13 maptrans
    {kAdd, true, false},       // 14 mapadd
    {kSubtract, true, false},  // 15 mapsub
    {kMultiply, true, false},  // 16 mapmul
    {kOpaque, true, true},     // 17 mapbinary
    {kAlpha, true, false},     // 18 mapalpha
    {kOpaque, true, false},    // 19 gourmap
    {kAlpha, true, false},     // 20 gourmaptrans
    {kAdd, true, false},       // 21 gourmapadd
    {kSubtract, true, false},  // 22 gourmapsub
    {kMultiply, true, false},  // 23 gourmapmul
    {kOpaque, true, true},     // 24 gourmapbinary
    {kAlpha, true, false},     // 25 gourmapalpha
};

void setmode(int mode)
{
    const modestate& m = kModes[mode];
    // Depth is written by the modes that blend nothing (blend type 0).
    host_gx_setzmode(1, 3, m.colour.type == kOpaque.type ? 1 : 0);
    host_gx_setzcomploc(m.binary ? 0 : 1);
    host_gx_setblendmode(m.colour.type, m.colour.source, m.colour.destination, 15);
    if (m.binary)
        host_gx_setalphacompare(6, 128, 0, 7, 0);
    else
        host_gx_setalphacompare(7, 0, 0, 7, 0);
    if (m.textured) {
        host_gx_settevorder(0, 0, 0, 4);
        host_gx_settevop(0, 0);
    } else {
        host_gx_settevorder(0, 255, 255, 4);
        host_gx_settevop(0, 4);
    }
}

// --- Frame set-up.

void setprojection()
{
    const int width = zt_screen_getsizex();
    const int height = zt_screen_getsizey();
    const float aspect = width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const float farz = std::max(static_cast<float>(zt_eng3d_getclippingzmax()), kNearPlane + 1.0f);
    float projection[4][4];
    host_mtx_perspective(projection, zt_eng3d_angtodeg(zt_eng3d_getfov()), aspect, kNearPlane, farz);
    host_gx_setprojection(projection, 0);
}

// Viewport and scissor from the pipeline's clipping rectangle; the scissor is in embedded
// frame-buffer lines, which the screen's lines scale to.
void setviewport()
{
    const auto& mode = ptr_tlowdriverglobal.rendermode;
    const int xmin = zt_eng3d_getclippingxmin();
    const int xmax = zt_eng3d_getclippingxmax();
    const int ymin = zt_eng3d_getclippingymin();
    const int ymax = zt_eng3d_getclippingymax();
    const int width = xmax - xmin + 1;
    const int height = ymax - ymin + 1;
    const auto x = static_cast<float>(xmin);
    const auto y = static_cast<float>(ymin);
    if (mode.fieldrendering)
        host_gx_setviewportjitter(x, y, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f,
                                  host_vi_getnextfield());
    else
        host_gx_setviewport(x, y, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f);
    const int screenwidth = zt_screen_getsizex();
    const int screenheight = zt_screen_getsizey();
    const bool whole = xmin == 0 && ymin == 0 && xmax == screenwidth - 1 && ymax == screenheight - 1;
    if (whole || screenheight <= 0) {
        host_gx_setscissor(0, 0, mode.fbwidth, mode.efbheight);
        return;
    }
    const int64_t lines = mode.efbheight;
    host_gx_setscissor(xmin, static_cast<int>(lines * ymin / screenheight), width,
                       static_cast<int>(lines * height / screenheight));
}

// Camera space to the graphics library's: y and z turned round.
void flipmatrix(float matrix[3][4])
{
    host_mtx_identity(matrix);
    matrix[1][1] = -1.0f;
    matrix[2][2] = -1.0f;
}

void setcameramatrix()
{
    float flip[3][4];
    flipmatrix(flip);
    host_gx_loadposmtximm(flip, 0);
    host_gx_loadnrmmtximm(flip, 0);
}

// How vertices carry position, colour and texture coordinate: directly or as 16-bit indices.
void setvertexdescriptor(int type)
{
    host_gx_setvtxdesc(HOST_GX_VA_POS, type);
    host_gx_setvtxdesc(HOST_GX_VA_CLR0, type);
    host_gx_setvtxdesc(HOST_GX_VA_TEX0, type);
}

void setvertexformat()
{
    host_gx_clearvtxdesc();
    setvertexdescriptor(HOST_GX_DIRECT);
    host_gx_setvtxattrfmt(0, HOST_GX_VA_POS, HOST_GX_POS_XYZ, HOST_GX_F32, 0);
    host_gx_setvtxattrfmt(0, HOST_GX_VA_CLR0, HOST_GX_CLR_RGBA, HOST_GX_RGBA8, 0);
    host_gx_setvtxattrfmt(0, HOST_GX_VA_TEX0, HOST_GX_TEX_ST, HOST_GX_F32, 0);
}

// --- Material tables.

zt_tlowdrivermaterialtable* tableof(const void* materials)
{
    for (zt_tlowdrivermaterialtable* t = ptr_tlowdriverglobal.materialtables; t != nullptr; t = t->next)
        if (t->materials == materials)
            return t;
    return nullptr;
}

// The entry of a handle when it is one of an uploaded table's: a handle that another back end
// left in the material is no entry.
zt_tlowdrivertexture* entryof(const void* material)
{
    auto* handle =
        static_cast<zt_tlowdrivertexture*>(zt_material3d_gethandle3d(static_cast<const zt_tmaterial3d*>(material)));
    if (handle == nullptr)
        return nullptr;
    const std::less<const zt_tlowdrivertexture*> before;
    for (const zt_tlowdrivermaterialtable* t = ptr_tlowdriverglobal.materialtables; t != nullptr; t = t->next)
        if (!before(handle, t->entries) && before(handle, t->entries + t->count))
            return handle;
    return nullptr;
}

// Frees a table's texel data and the table, and clears the handles that pointed into it.
void freetable(zt_tlowdrivermaterialtable* table)
{
    auto& d = ptr_tlowdriverglobal;
    for (zt_tlowdrivermaterialtable** link = &d.materialtables; *link != nullptr; link = &(*link)->next)
        if (*link == table) {
            *link = table->next;
            break;
        }
    for (int32_t i = 0; i < table->count; i++) {
        if (table->entries[i].data != nullptr)
            zt_lowmem_deallocaligndebug(table->entries[i].data, kFile, __LINE__);
        if (table->materials[i].handle3d == &table->entries[i])
            table->materials[i].handle3d = nullptr;
    }
    zt_mem_deallocdebug(table->entries, kFile, __LINE__);
    zt_mem_deallocdebug(table, kFile, __LINE__);
    // The texture map may hold a freed texture: the next shader call loads its material anew.
    d.render3dmaterial = nullptr;
}

// A table of count cleared entries for the array, in place of the one it had.
zt_tlowdrivermaterialtable* newtable(zt_tmaterial3d* materials, int32_t count)
{
    if (zt_tlowdrivermaterialtable* old = tableof(materials))
        freetable(old);
    if (static_cast<uint64_t>(count) * sizeof(zt_tlowdrivertexture) > UINT_MAX)
        return nullptr;
    auto* table = static_cast<zt_tlowdrivermaterialtable*>(
        zt_mem_clearallocdebug(sizeof(zt_tlowdrivermaterialtable), kFile, __LINE__));
    if (table == nullptr)
        return nullptr;
    table->entries = static_cast<zt_tlowdrivertexture*>(
        zt_mem_clearallocdebug(static_cast<unsigned int>(count * sizeof(zt_tlowdrivertexture)), kFile, __LINE__));
    if (table->entries == nullptr) {
        zt_mem_deallocdebug(table, kFile, __LINE__);
        return nullptr;
    }
    table->materials = materials;
    table->count = count;
    table->next = ptr_tlowdriverglobal.materialtables;
    ptr_tlowdriverglobal.materialtables = table;
    return table;
}

// --- Texel layouts. Tiles run in rows; texels inside a tile in rows.

int tilecount(int size, int side) { return (size + side - 1) / side; }

// ARGB4444 to RGB5A3 with its top bit clear: the three top alpha bits move down one place.
uint16_t rgb5a3(uint16_t argb4444) { return static_cast<uint16_t>(((argb4444 & 0xE000) >> 1) | (argb4444 & 0x0FFF)); }

void putbig16(unsigned char* out, uint16_t value)
{
    out[0] = static_cast<unsigned char>(value >> 8);
    out[1] = static_cast<unsigned char>(value);
}

// Calls texel(x, y, out) for every texel of the 4 x 4 tiles of a size x size texture, out being
// the texel's place in a layout of bytes bytes per texel; texels outside the texture stay 0.
template <typename F>
void eachtexel(int size, int bytes, unsigned char* texels, F texel)
{
    const int tiles = tilecount(size, 4);
    unsigned char* out = texels;
    for (int ty = 0; ty < tiles; ty++)
        for (int tx = 0; tx < tiles; tx++)
            for (int r = 0; r < 4; r++)
                for (int c = 0; c < 4; c++, out += bytes) {
                    const int x = 4 * tx + c;
                    const int y = 4 * ty + r;
                    if (x < size && y < size)
                        texel(x, y, out);
                }
}

void tile16(const unsigned char* pixels, int size, bool alpha, unsigned char* texels)
{
    eachtexel(size, 2, texels, [&](int x, int y, unsigned char* out) {
        const unsigned char* p = pixels + (static_cast<int64_t>(y) * size + x) * 2;
        const auto value = static_cast<uint16_t>(p[0] << 8 | p[1]);
        putbig16(out, alpha ? rgb5a3(value) : value);
    });
}

// A 64-byte tile: the alpha and red pairs of its 16 texels, then their green and blue pairs.
void tilergba8(const unsigned char* pixels, int size, unsigned char* texels)
{
    const int tiles = tilecount(size, 4);
    for (int ty = 0; ty < tiles; ty++)
        for (int tx = 0; tx < tiles; tx++) {
            unsigned char* tile = texels + (static_cast<int64_t>(ty) * tiles + tx) * 64;
            for (int i = 0; i < 16; i++) {
                const int x = 4 * tx + i % 4;
                const int y = 4 * ty + i / 4;
                if (x >= size || y >= size)
                    continue;
                const unsigned char* p = pixels + (static_cast<int64_t>(y) * size + x) * 4;
                tile[2 * i] = p[0];
                tile[2 * i + 1] = p[1];
                tile[32 + 2 * i] = p[2];
                tile[32 + 2 * i + 1] = p[3];
            }
        }
}

// One 4 x 4 block: both colours in the console's byte order, the 2-bit indices of each row
// with the first texel in the top bits.
void cmprblock(const unsigned char* in, unsigned char* out)
{
    out[0] = in[1];
    out[1] = in[0];
    out[2] = in[3];
    out[3] = in[2];
    for (int row = 0; row < 4; row++) {
        const unsigned v = in[4 + row];
        out[4 + row] = static_cast<unsigned char>((v & 3) << 6 | (v >> 2 & 3) << 4 | (v >> 4 & 3) << 2 | v >> 6);
    }
}

// 8 x 8 tiles of 32 bytes, each the blocks top-left, top-right, bottom-left, bottom-right.
void tilecmpr(const unsigned char* blocks, int size, unsigned char* texels)
{
    const int perrow = tilecount(size, 4);
    const int tiles = tilecount(size, 8);
    unsigned char* out = texels;
    for (int ty = 0; ty < tiles; ty++)
        for (int tx = 0; tx < tiles; tx++)
            for (int b = 0; b < 4; b++, out += 8) {
                const int bx = 2 * tx + b % 2;
                const int by = 2 * ty + b / 2;
                if (bx < perrow && by < perrow)
                    cmprblock(blocks + (static_cast<int64_t>(by) * perrow + bx) * 8, out);
            }
}

// Byte counts of an entry type at a size: its texel data in whole tiles, and the picture bytes
// the conversion reads.
int64_t texturebytes(int type, int size)
{
    const int64_t tiles4 = tilecount(size, 4);
    const int64_t tiles8 = tilecount(size, 8);
    switch (type) {
    case ZT_LOWDRIVER_TEXTURECMPR: return tiles8 * tiles8 * 32;
    case ZT_LOWDRIVER_TEXTURERGBA8: return tiles4 * tiles4 * 64;
    case ZT_LOWDRIVER_TEXTURERGB565:
    case ZT_LOWDRIVER_TEXTURERGB5A3: return tiles4 * tiles4 * 32;
    default: return 0;
    }
}

int64_t picturebytes(int type, int size)
{
    const int64_t texels = static_cast<int64_t>(size) * size;
    const int64_t blocks = tilecount(size, 4);
    switch (type) {
    case ZT_LOWDRIVER_TEXTURECMPR: return blocks * blocks * 8;
    case ZT_LOWDRIVER_TEXTURERGBA8: return texels * 4;
    case ZT_LOWDRIVER_TEXTURERGB565:
    case ZT_LOWDRIVER_TEXTURERGB5A3: return texels * 2;
    default: return 0;
    }
}

// The texture type asked of the material for an entry type, and the graphics format of it.
int requestedtype(int type) { return type == ZT_LOWDRIVER_TEXTURERGBA8 ? 7 : type; }

int graphicsformat(int type)
{
    switch (type) {
    case ZT_LOWDRIVER_TEXTURECMPR: return HOST_GX_TF_CMPR;
    case ZT_LOWDRIVER_TEXTURERGBA8: return HOST_GX_TF_RGBA8;
    case ZT_LOWDRIVER_TEXTURERGB5A3: return HOST_GX_TF_RGB5A3;
    default: return HOST_GX_TF_RGB565;
    }
}

// --- Texture upload.

// The system's "render_texturelimit" when below 1024 (a missing key reads 0), else 1024.
int texturelimit()
{
    const int key = zt_field_getnamedkeyint(zt_sys_getfield(), "render_texturelimit", -1);
    return key < kTextureLimit ? key : kTextureLimit;
}

int entrytype(const zt_tmaterial3d* material, int alpha)
{
    const bool compressed = zt_material3d_getcompression(material) != 0;
    if (alpha == 0)
        return compressed ? ZT_LOWDRIVER_TEXTURECMPR : ZT_LOWDRIVER_TEXTURERGB565;
    return compressed || zt_material3d_isdynamic(material) != 0 ? ZT_LOWDRIVER_TEXTURERGB5A3
                                                                : ZT_LOWDRIVER_TEXTURERGBA8;
}

// The entry's texels from the material's texture at the entry's size, with the texture object
// over them. A texture that cannot be had, or holds too few bytes, leaves the entry without
// texture (size 0).
void uploadtexture(zt_tmaterial3d* material, zt_tlowdrivertexture* entry)
{
    zt_tbitmap* picture = zt_material3d_getcachedtexture(material, requestedtype(entry->type), entry->size);
    unsigned char* texels = nullptr;
    if (picture != nullptr && picture->crunch == 0) {
        const int64_t bytes = texturebytes(entry->type, entry->size);
        const int64_t available = zt_bitmap_rawsize(picture->sizex, picture->sizey, picture->bitpixel);
        texels = static_cast<unsigned char*>(
            zt_lowmem_allocaligndebug(static_cast<unsigned int>(bytes), kAlign, kFile, __LINE__));
        if (texels != nullptr &&
            !zt_lowdriver::render3dtiletexture(entry->type, picture->picture, available, entry->size, texels)) {
            zt_lowmem_deallocaligndebug(texels, kFile, __LINE__);
            texels = nullptr;
        }
    }
    zt_bitmap_free(picture);
    if (texels == nullptr) {
        entry->size = 0;
        return;
    }
    entry->data = texels;
    std::memset(&entry->object, 0, sizeof(entry->object));
    host_gx_inittexobj(&entry->object, texels, entry->size, entry->size, graphicsformat(entry->type), 1, 1, 0);
}

void uploadmaterial(zt_tmaterial3d* material, zt_tlowdrivertexture* entry, int limit)
{
    int alpha = 0;
    int size = 0;
    zt_material3d_getcachedtextureinfo(material, &alpha, &size);
    entry->type = entrytype(material, alpha);
    entry->size = std::clamp(size, 0, limit);
    if (entry->size > 0)
        uploadtexture(material, entry);
    zt_material3d_sethandle3d(material, entry);
    if ((zt_eng3d_getflag() & ZT_ENG3D_FREEPICTURE) != 0 && zt_material3d_getbitmap(material) != nullptr)
        zt_bitmap_setsize(zt_material3d_getbitmap(material), 8, 8);
}

void uploadtable(zt_tlowdrivermaterialtable* table, int limit)
{
    char progress[] = "Uploading textures...";
    int reports = 0;
    for (int32_t i = 0; i < table->count; i++) {
        if (static_cast<int64_t>(kProgressReports) * i / table->count >= reports && reports < kProgressReports) {
            zt_sys_launchprogressbar(progress);
            reports++;
        }
        uploadmaterial(zt_material3d_arraygetmaterial(table->count, table->materials, i), &table->entries[i], limit);
    }
}

// Every handle of the array is cleared (the setter keeps a handle when given null), and the
// array gets a table of its own. The keyboard is installed during the upload, so that the
// remote's buttons stay away from the pointer.
void upload(int32_t count, zt_tmaterial3d* array)
{
    const bool keyboard = zt_keyboard_isinstalled() == 0;
    if (keyboard)
        zt_keyboard_install();
    const int limit = texturelimit();
    zt_tlowdrivermaterialtable* table = newtable(array, count);
    for (int32_t i = 0; i < count; i++)
        array[i].handle3d = nullptr;
    if (table != nullptr && limit >= 2)
        uploadtable(table, limit);
    if (keyboard)
        zt_keyboard_uninstall();
}

// The entry of a dynamic material that has a texture.
zt_tlowdrivertexture* dynamicentry(const void* material)
{
    if (zt_material3d_isdynamic(static_cast<const zt_tmaterial3d*>(material)) == 0)
        return nullptr;
    zt_tlowdrivertexture* entry = entryof(material);
    return entry != nullptr && entry->data != nullptr && entry->size > 0 ? entry : nullptr;
}

// --- Immediate polygons.

int colourbyte(float value) { return zt_str_floattoint(value) & 0xFF; }

void sendvertex(float x, float y, float z, float red, float green, float blue, float s, float t, int alpha)
{
    host_gx_position3f32(x, y, z);
    host_gx_color4u8(colourbyte(red), colourbyte(green), colourbyte(blue), alpha & 0xFF);
    host_gx_texcoord2f32(s, t);
}

// --- Render geometry.

constexpr const char kAssertFile[] = "lqd2_wii";
constexpr int kProfileFaces = 3;     // "Nb facefan"
constexpr int kProfileTriangles = 4; // "Nb triangle"

// A block the graphics processor reads: 32-byte aligned, cleared.
void* gxblock(uint64_t bytes)
{
    if (bytes == 0 || bytes > UINT_MAX)
        return nullptr;
    void* block = zt_lowmem_allocaligndebug(static_cast<unsigned int>(bytes), kAlign, kFile, __LINE__);
    if (block != nullptr)
        std::memset(block, 0, static_cast<size_t>(bytes));
    return block;
}

template <typename T>
T* sourcecells(int vertices, int pervertex)
{
    return static_cast<T*>(zt_mem_clearallocdebug(
        static_cast<unsigned int>(static_cast<uint64_t>(vertices) * pervertex * sizeof(T)), kFile, __LINE__));
}

bool allocatearrays(zt_tlowdrivergeomhandle* h)
{
    const uint64_t n = static_cast<uint64_t>(h->vertices);
    h->positions = static_cast<float*>(gxblock(n * 3 * sizeof(float)));
    h->colours = static_cast<unsigned char*>(gxblock(n * 4));
    h->coordinates = static_cast<float*>(gxblock(n * 2 * sizeof(float)));
    h->positionsources = sourcecells<const float*>(h->vertices, 1);
    h->coloursources = sourcecells<const unsigned char*>(h->vertices, 2);
    h->coordinatesources = sourcecells<const float*>(h->vertices, 1);
    return h->positions != nullptr && h->colours != nullptr && h->coordinates != nullptr &&
           h->positionsources != nullptr && h->coloursources != nullptr && h->coordinatesources != nullptr;
}

// A dynamic vertex's cells: its values as loaded and where they are refreshed from.
void fillcells(zt_tlowdrivergeomhandle* h, int n, const zt_tlowdrivergeomvertex& v, int alpha)
{
    std::memcpy(h->positions + 3 * n, v.position, sizeof(v.position));
    unsigned char* colour = h->colours + 4 * n;
    for (int c = 0; c < 3; c++)
        colour[c] = static_cast<unsigned char>(colourbyte(v.colour[c]));
    colour[3] = static_cast<unsigned char>(alpha);
    h->coordinates[2 * n] = v.coordinates[0] * kCoordinateUnit;
    h->coordinates[2 * n + 1] = v.coordinates[1] * kCoordinateUnit;
    h->positionsources[n] = v.positionsource;
    h->coloursources[2 * n] = v.facecolour;
    h->coloursources[2 * n + 1] = v.cornercolour;
    h->coordinatesources[n] = v.coordinatesource;
}

void refreshpositions(const zt_tlowdrivergeomhandle* h)
{
    for (int n = 0; n < h->vertices; n++)
        if (h->positionsources[n] != nullptr)
            std::memcpy(h->positions + 3 * n, h->positionsources[n], 3 * sizeof(float));
}

// The light the object received (corner colour) under the face's colour; alpha stays.
void relight(const zt_tlowdrivergeomhandle* h)
{
    for (int n = 0; n < h->vertices; n++) {
        const unsigned char* face = h->coloursources[2 * n];
        const unsigned char* corner = h->coloursources[2 * n + 1];
        if (face == nullptr || corner == nullptr)
            continue;
        for (int c = 0; c < 3; c++)
            h->colours[4 * n + c] = static_cast<unsigned char>(corner[1 + c] * face[1 + c] >> 8);
    }
}

void refreshcoordinates(const zt_tlowdrivergeomhandle* h)
{
    for (int n = 0; n < h->vertices; n++)
        if (const float* uv = h->coordinatesources[n]) {
            h->coordinates[2 * n] = uv[0] * kCoordinateUnit;
            h->coordinates[2 * n + 1] = uv[4] * kCoordinateUnit;
        }
}

bool gouraud(int mode) { return (mode >= 7 && mode <= 11) || (mode >= 19 && mode <= 25); }

// The recorded list in a block of the MEM2 custom heap, 32 bytes longer than the list.
void* keepdisplaylist(const void* scratch, uint32_t size)
{
    zt_tlowmemheap* previous = zt_lowmem_getprimaryheap();
    if (ptr_tlowdriverglobal.mem2customheap != nullptr)
        zt_lowmem_setprimaryheap(ptr_tlowdriverglobal.mem2customheap);
    void* list = gxblock(static_cast<uint64_t>(size) + kAlign);
    zt_lowmem_setprimaryheap(previous);
    if (list != nullptr)
        std::memcpy(list, scratch, size);
    return list;
}

// A geometry vertex as the recording takes it; dynamic vertices also name their live sources,
// the texture coordinates those of the vertex's channel.
zt_tlowdrivergeomvertex recordedvertex(const zt_tgeommesh* mesh, const zt_tgeomvertex* vertex, bool dynamic)
{
    zt_tlowdrivergeomvertex v{};
    zt_geom_vertexgetpos(vertex, &v.position[0], &v.position[1], &v.position[2]);
    zt_geom_vertexgetcolor(vertex, &v.colour[0], &v.colour[1], &v.colour[2]);
    zt_geom_vertexgetcoordmap(vertex, &v.coordinates[0], &v.coordinates[1]);
    if (!dynamic)
        return v;
    v.positionsource = zt_geom_vertexgetpospointer(mesh, vertex);
    v.facecolour = zt_geom_vertexgetfacecolorpointer(mesh, vertex);
    v.cornercolour = zt_geom_vertexgetcolorpointer(mesh, vertex);
    const int channel = zt_geom_vertexgetchannel(vertex);
    const float* coordinates = zt_geom_vertexgetcoordmappointer(mesh, vertex);
    if (coordinates != nullptr && channel >= 0 && channel < ZT_OBJ3D_CHANNELS)
        v.coordinatesource = coordinates + channel;
    return v;
}

using tgetvertex = zt_tgeomvertex* (*)(zt_tgeomfacelist*, int32_t);
using tgetcount = int32_t (*)(const zt_tgeomfacelist*, int32_t);

// One primitive per flag-0 vertex of a fan or strip array; a vertex that starts none is passed
// over, keeping its number.
void recordprimitives(const zt_tgeommesh* mesh, zt_tgeomfacelist* list, zt_tlowdrivergeomhandle* handle, int& number,
                      int primitive, int32_t count, tgetvertex vertexat, tgetcount primitiveat)
{
    const bool dynamic = handle->dynamic != 0;
    const float alpha = zt_geom_facelistgetalpha(list);
    for (int32_t i = 0; i < count;) {
        const int32_t n = primitiveat(list, i);
        if (n == 0) {
            i++;
            number++;
            continue;
        }
        zt_lowdriver::render3dgeomprimitive(primitive, n);
        for (int32_t k = 0; k < n; k++, i++)
            zt_lowdriver::render3dgeomvertex(handle, number++, recordedvertex(mesh, vertexat(list, i), dynamic), alpha);
    }
}

// The face list's handle and display list: its triangle list as one primitive, then each fan
// and each strip. A list that cannot be recorded keeps a handle without display list.
void recordfacelist(const zt_tgeommesh* mesh, zt_tgeomfacelist* list, void* scratch, bool dynamic)
{
    const int32_t triangles = zt_geom_facelistgetnbtriangle(list);
    const int64_t vertices = int64_t(triangles) + zt_geom_facelistgetnbfan(list) + zt_geom_facelistgetnbstrip(list);
    zt_tlowdrivergeomhandle* handle =
        zt_lowdriver::render3dnewgeomhandle(vertices > INT_MAX ? INT_MAX : int(vertices), dynamic);
    zt_geom_facelistsettrianglepointer(list, handle);
    if (handle == nullptr)
        return;
    zt_lowdriver::render3dbeginfacelist(scratch);
    int number = 0;
    zt_lowdriver::render3dgeomprimitive(HOST_GX_TRIANGLES, triangles);
    const float alpha = zt_geom_facelistgetalpha(list);
    for (int32_t i = 0; i < triangles; i++)
        zt_lowdriver::render3dgeomvertex(
            handle, number++, recordedvertex(mesh, zt_geom_facelistgetindexedtriangle(list, i), dynamic), alpha);
    recordprimitives(mesh, list, handle, number, HOST_GX_TRIANGLEFAN, zt_geom_facelistgetnbfan(list),
                     zt_geom_facelistgetindexedfan, zt_geom_facelistgetfanprimitivecount);
    recordprimitives(mesh, list, handle, number, HOST_GX_TRIANGLESTRIP, zt_geom_facelistgetnbstrip(list),
                     zt_geom_facelistgetindexedstrip, zt_geom_facelistgetstripprimitivecount);
    zt_lowdriver::render3dendfacelist(handle, scratch);
}

bool takesmesh(const zt_tobj3d* obj, bool dynamic)
{
    return obj != nullptr && (dynamic ? zt_obj3d_isdynamicgeom(obj) : zt_obj3d_isstaticgeom(obj)) != 0;
}

// The scene's geometry, or one of fans built for it, with display lists for the face lists of
// the meshes of that kind, whose vertex arrays are then freed. Everything lives in the MEM2
// custom heap, except the dynamic vertex arrays and handles, in the MEM1 one. The scene keeps
// no geometry afterwards: the answer is the caller's.
zt_tgeom* loadgeom(zt_tscn3d* scene, bool dynamic)
{
    if (scene == nullptr)
        return nullptr;
    auto& d = ptr_tlowdriverglobal;
    zt_tlowmemheap* previous = zt_lowmem_getprimaryheap();
    if (d.mem2customheap != nullptr)
        zt_lowmem_setprimaryheap(d.mem2customheap);
    void* scratch = gxblock(uint64_t(ZT_LOWDRIVER_DISPLAYLISTLIMIT) + kAlign);
    if (dynamic && d.mem1customheap != nullptr)
        zt_lowmem_setprimaryheap(d.mem1customheap);
    zt_tgeom* geom = zt_scn3d_getgeom(scene);
    if (geom != nullptr)
        zt_geom_updatescn3d(geom, scene);
    else if (scratch != nullptr)
        geom = zt_geom_new(scene, ZT_GEOM_FAN);
    for (int32_t m = 0; scratch != nullptr && m < zt_geom_getnbmesh(geom); m++) {
        zt_tgeommesh* mesh = zt_geom_getindexedmesh(geom, m);
        if (!takesmesh(zt_geom_meshgetobj3d(mesh), dynamic))
            continue;
        for (int32_t f = 0; f < zt_geom_meshgetnbfacelist(mesh); f++)
            recordfacelist(mesh, zt_geom_meshgetindexedfacelist(mesh, f), scratch, dynamic);
        zt_geom_meshfreevertex(mesh);
    }
    zt_lowmem_deallocaligndebug(scratch, kFile, __LINE__);
    zt_lowmem_setprimaryheap(previous);
    if (scratch == nullptr)
        return nullptr;
    zt_scn3d_setgeom(scene, nullptr);
    return geom;
}

// Every handle goes, whatever its object has become since the load.
void unloadgeom(zt_tgeom* geom)
{
    for (int32_t m = 0; m < zt_geom_getnbmesh(geom); m++) {
        zt_tgeommesh* mesh = zt_geom_getindexedmesh(geom, m);
        for (int32_t f = 0; f < zt_geom_meshgetnbfacelist(mesh); f++) {
            zt_tgeomfacelist* list = zt_geom_meshgetindexedfacelist(mesh, f);
            zt_lowdriver::render3dfreegeomhandle(
                static_cast<zt_tlowdrivergeomhandle*>(zt_geom_facelistgettrianglepointer(list)));
            zt_geom_facelistsettrianglepointer(list, nullptr);
        }
    }
    zt_geom_free(geom);
}

// Static meshes lit this frame are drawn face by face by the pipeline instead.
bool drawsmesh(zt_tobj3d* obj, bool dynamic)
{
    return takesmesh(obj, dynamic) && zt_obj3d_ishided(obj) == 0 && zt_obj3d_isdisplay(obj) != 0 &&
           (dynamic || zt_obj3d_isdynamiclightset(obj) == 0);
}

void drawgeom(zt_tgeom* geom, bool dynamic)
{
    if (geom == nullptr)
        return;
    zt_lowdriver::render3dbegingeomdraw(dynamic);
    for (int32_t m = 0; m < zt_geom_getnbmesh(geom); m++) {
        zt_tgeommesh* mesh = zt_geom_getindexedmesh(geom, m);
        zt_tobj3d* obj = zt_geom_meshgetobj3d(mesh);
        if (!drawsmesh(obj, dynamic))
            continue;
        zt_profile_addelementcount(kProfileFaces, zt_geom_meshgetnbface(mesh));
        zt_profile_addelementcount(kProfileTriangles, zt_geom_meshgetnbtriangle(mesh));
        if (!dynamic) {
            float position[3];
            zt_obj3d_getposdst(obj, &position[0], &position[1], &position[2]);
            zt_lowdriver::render3dloadobjectmatrix(zt_obj3d_getmatrix(obj), position);
        }
        const bool lit = zt_obj3d_isdynamiclightset(obj) != 0 || zt_obj3d_isresetdynamiclightset(obj) != 0;
        const bool newcoordinates = zt_obj3d_isdynamicuvset(obj) != 0;
        for (int32_t f = 0; f < zt_geom_meshgetnbfacelist(mesh); f++) {
            zt_tgeomfacelist* list = zt_geom_meshgetindexedfacelist(mesh, f);
            zt_geom_facelistshader(list);
            zt_lowdriver::render3ddrawfacelist(
                static_cast<const zt_tlowdrivergeomhandle*>(zt_geom_facelistgettrianglepointer(list)),
                zt_geom_facelistgetrender(list), lit, newcoordinates);
        }
    }
    zt_lowdriver::render3dendgeomdraw(dynamic);
}
} // namespace

bool zt_lowdriver::render3dtiletexture(int type, const unsigned char* pixels, int64_t bytes, int size,
                                       unsigned char* texels)
{
    const int64_t needed = picturebytes(type, size);
    if (pixels == nullptr || size < 1 || needed == 0 || bytes < needed)
        return false;
    std::memset(texels, 0, static_cast<size_t>(texturebytes(type, size)));
    switch (type) {
    case ZT_LOWDRIVER_TEXTURECMPR: tilecmpr(pixels, size, texels); break;
    case ZT_LOWDRIVER_TEXTURERGBA8: tilergba8(pixels, size, texels); break;
    default: tile16(pixels, size, type == ZT_LOWDRIVER_TEXTURERGB5A3, texels); break;
    }
    return true;
}

int zt_lowdriver_render3dinstall() { return 1; }
void zt_lowdriver_render3duninstall() {}
int zt_lowdriver_render3dstart() { return zt_lowdriver::render3dstart(); }

int zt_lowdriver::render3dstart()
{
    forgetrenderstate();
    ptr_tlowdriverglobal.polygonkind = 0;
    setprojection();
    setviewport();
    host_gx_setzscaleoffset(1.0f, 0.0f);
    host_gx_setcurrentmtx(0);
    setcameramatrix();
    host_gx_invalidatevtxcache();
    host_gx_invalidatetexall();
    host_gx_setzmode(1, 3, 1);
    host_gx_setzcomploc(1);
    host_gx_setclipmode(0);
    host_gx_setcullmode(0);
    setvertexformat();
    host_gx_setnumtexgens(1);
    host_gx_settexcoordgen2(0, 1, 4, 60, 0, 125);
    host_gx_setnumtevstages(1);
    host_gx_setnumchans(1);
    host_gx_setchanctrl(0, 0, 0, 1, 1, 0, 2);
    return 0;
}

void zt_lowdriver_render3dstop()
{
    host_gx_setzmode(1, 3, 1);
    host_gx_setzcomploc(1);
    host_gx_setcolorupdate(1);
}

void zt_lowdriver_render3dshader(void* material, int alpha, int mode, int extra)
{
    zt_lowdriver::render3dshader(material, alpha, mode, extra);
}

// State changes only when the mode or the material differs from the last call's; a mode above
// 25 changes nothing, and the wireframe bit draws every face as an untextured outline.
void zt_lowdriver::render3dshader(void* material, int alpha, int mode, int)
{
    auto& d = ptr_tlowdriverglobal;
    d.render3dalpha = alpha;
    const bool wire = wireframe();
    if (wire)
        mode = 1;
    if (mode != d.render3dmode && mode >= 0 && mode < ZT_ENG3D_RENDERMODES) {
        if (mode != 0)
            setmode(mode);
        d.render3dmode = mode;
    }
    if (material == d.render3dmaterial || wire)
        return;
    d.render3dmaterial = material;
    const zt_tlowdrivertexture* entry = entryof(material);
    if (entry != nullptr && entry->data != nullptr)
        host_gx_loadtexobj(&entry->object, 0);
}

// Mode 0 and no mode since the frame set-up draw nothing; a wire polygon is an outline closed
// on its first vertex, any other a triangle fan. Vertices beyond the announced count are dropped.
void zt_lowdriver_render3dbegin(int count)
{
    auto& d = ptr_tlowdriverglobal;
    d.polygonkind = 0;
    d.polygonsent = 0;
    const bool wire = d.render3dmode == 1;
    if (d.render3dmode <= 0 || count < 1 || count > (wire ? kMaxVertices - 1 : kMaxVertices))
        return;
    d.polygonkind = wire ? 1 : 2;
    d.polygonvertices = count;
    host_gx_begin(wire ? HOST_GX_LINESTRIP : HOST_GX_TRIANGLEFAN, 0, wire ? count + 1 : count);
}

int zt_lowdriver_render3dvertex(float x, float y, float z, float r, float g, float b, float u, float v)
{
    auto& d = ptr_tlowdriverglobal;
    if (d.polygonkind == 0 || d.polygonsent >= d.polygonvertices)
        return 0;
    if (d.polygonkind == 1 && d.polygonsent == 0) {
        const float first[6] = {x, y, z, r, g, b};
        std::memcpy(d.polygonfirst, first, sizeof(first));
    }
    d.polygonsent++;
    sendvertex(x, y, z, r, g, b, u * kCoordinateUnit, v * kCoordinateUnit, d.render3dalpha);
    return 0;
}

int zt_lowdriver_render3dend()
{
    auto& d = ptr_tlowdriverglobal;
    if (d.polygonkind == 1 && d.polygonsent > 0) {
        const float* f = d.polygonfirst;
        sendvertex(f[0], f[1], f[2], f[3], f[4], f[5], 0.0f, 0.0f, d.render3dalpha);
    }
    if (d.polygonkind != 0)
        host_gx_end();
    d.polygonkind = 0;
    return 0;
}

void zt_lowdriver_render3dclearscreen() {}

int zt_lowdriver_render3dsetstaticcamera(int ax, int ay, int az, float x, float y, float z)
{
    auto& d = ptr_tlowdriverglobal;
    const int angles[3] = {ax, ay, az};
    const float position[3] = {x, y, z};
    std::memcpy(d.staticcameraangle, angles, sizeof(angles));
    std::memcpy(d.staticcameraposition, position, sizeof(position));
    return 0;
}

int zt_lowdriver_render3daddstaticlight(int, int, int, float, float, float, float) { return 0; }
void* zt_lowdriver_render3dloadstaticgeom(void* scene) { return zt_lowdriver::render3dloadstaticgeom(scene); }
int zt_lowdriver_render3dunloadstaticgeom(void* geom) { return zt_lowdriver::render3dunloadstaticgeom(geom); }
int zt_lowdriver_render3ddrawstaticgeom(void* geom) { return zt_lowdriver::render3ddrawstaticgeom(geom); }
void* zt_lowdriver_render3dloaddynamicgeom(void* scene) { return zt_lowdriver::render3dloaddynamicgeom(scene); }
int zt_lowdriver_render3dunloaddynamicgeom(void* geom) { return zt_lowdriver::render3dunloaddynamicgeom(geom); }
int zt_lowdriver_render3ddrawdynamicgeom(void* geom) { return zt_lowdriver::render3ddrawdynamicgeom(geom); }

void* zt_lowdriver::render3dloadstaticgeom(void* scene) { return loadgeom(static_cast<zt_tscn3d*>(scene), false); }

void* zt_lowdriver::render3dloaddynamicgeom(void* scene) { return loadgeom(static_cast<zt_tscn3d*>(scene), true); }

int zt_lowdriver::render3dunloadstaticgeom(void* geom)
{
    unloadgeom(static_cast<zt_tgeom*>(geom));
    return 0;
}

int zt_lowdriver::render3dunloaddynamicgeom(void* geom)
{
    unloadgeom(static_cast<zt_tgeom*>(geom));
    return 0;
}

int zt_lowdriver::render3ddrawstaticgeom(void* geom)
{
    drawgeom(static_cast<zt_tgeom*>(geom), false);
    return 0;
}

int zt_lowdriver::render3ddrawdynamicgeom(void* geom)
{
    drawgeom(static_cast<zt_tgeom*>(geom), true);
    return 0;
}

zt_tlowdrivergeomhandle* zt_lowdriver::render3dnewgeomhandle(int vertices, bool dynamic)
{
    if (vertices < 0)
        return nullptr;
    if (dynamic && vertices > ZT_LOWDRIVER_DYNAMICVERTICES) {
        zt_sys_assert("zt_lowdriver_render3dloaddynamicgeom() error, too mutch vertex in dynamic geom.", kAssertFile,
                      __LINE__);
        return nullptr;
    }
    auto* handle =
        static_cast<zt_tlowdrivergeomhandle*>(zt_mem_clearallocdebug(sizeof(zt_tlowdrivergeomhandle), kFile, __LINE__));
    if (handle == nullptr || !dynamic)
        return handle;
    handle->dynamic = 1;
    handle->vertices = vertices;
    if (vertices > 0 && !allocatearrays(handle)) {
        render3dfreegeomhandle(handle);
        return nullptr;
    }
    return handle;
}

void zt_lowdriver::render3dfreegeomhandle(zt_tlowdrivergeomhandle* handle)
{
    if (handle == nullptr)
        return;
    zt_lowmem_deallocaligndebug(handle->displaylist, kFile, __LINE__);
    zt_lowmem_deallocaligndebug(handle->positions, kFile, __LINE__);
    zt_lowmem_deallocaligndebug(handle->colours, kFile, __LINE__);
    zt_lowmem_deallocaligndebug(handle->coordinates, kFile, __LINE__);
    zt_mem_deallocdebug(handle->positionsources, kFile, __LINE__);
    zt_mem_deallocdebug(handle->coloursources, kFile, __LINE__);
    zt_mem_deallocdebug(handle->coordinatesources, kFile, __LINE__);
    zt_mem_deallocdebug(handle, kFile, __LINE__);
}

void zt_lowdriver::render3dbeginfacelist(void* scratch)
{
    ptr_tlowdriverglobal.geomfailed = 0;
    host_gx_begindisplaylist(scratch, ZT_LOWDRIVER_DISPLAYLISTLIMIT);
}

void zt_lowdriver::render3dgeomprimitive(int primitive, int vertices)
{
    if (vertices > kMaxVertices)
        ptr_tlowdriverglobal.geomfailed = 1;
    else if (vertices > 0)
        host_gx_begin(primitive, 0, vertices);
}

void zt_lowdriver::render3dgeomvertex(zt_tlowdrivergeomhandle* handle, int number, const zt_tlowdrivergeomvertex& v,
                                      float alpha)
{
    const int a = zt_str_floattoint(alpha) & 0xFF;
    if (handle->dynamic == 0) {
        sendvertex(v.position[0], v.position[1], v.position[2], v.colour[0], v.colour[1], v.colour[2],
                   v.coordinates[0] * kCoordinateUnit, v.coordinates[1] * kCoordinateUnit, a);
        return;
    }
    if (number < 0 || number >= handle->vertices) {
        ptr_tlowdriverglobal.geomfailed = 1;
        return;
    }
    fillcells(handle, number, v, a);
    const auto index = static_cast<uint16_t>(number);
    host_gx_position1x16(index);
    host_gx_color1x16(index);
    host_gx_texcoord1x16(index);
}

// The scratch buffer is left cleared for the next face list: the recorded bytes, or the whole
// recording size after an overflow, whose extent the graphics library does not give.
bool zt_lowdriver::render3dendfacelist(zt_tlowdrivergeomhandle* handle, void* scratch)
{
    const uint32_t size = host_gx_enddisplaylist();
    void* list = size > 0 && ptr_tlowdriverglobal.geomfailed == 0 ? keepdisplaylist(scratch, size) : nullptr;
    std::memset(scratch, 0, size > 0 ? size : ZT_LOWDRIVER_DISPLAYLISTLIMIT);
    if (list == nullptr) {
        zt_sys_assert(handle->dynamic != 0 ? "zt_lowdriver_render3dloaddynamicgeom() error, face list too big."
                                           : "zt_lowdriver_render3dloadstaticgeom() error, face list too big.",
                      kAssertFile, __LINE__);
        return false;
    }
    handle->displaylist = list;
    handle->displaylistsize = static_cast<int32_t>(size);
    return true;
}

// Dynamic geometry waits for the graphics processor, which may still read the arrays the draw
// rewrites, and sends indices; both kinds cull the faces the graphics library counts as front.
void zt_lowdriver::render3dbegingeomdraw(bool dynamic)
{
    if (dynamic) {
        host_gx_drawdone();
        host_gx_invalidatevtxcache();
    }
    host_gx_setcullmode(1);
    if (dynamic)
        setvertexdescriptor(HOST_GX_INDEX16);
}

void zt_lowdriver::render3dendgeomdraw(bool dynamic)
{
    if (dynamic)
        setvertexdescriptor(HOST_GX_DIRECT);
    else {
        float flip[3][4];
        flipmatrix(flip);
        host_gx_loadposmtximm(flip, 0);
    }
    host_gx_setcullmode(0);
}

// The object's rotation (row-major) and position, y and z turned round as the camera's.
void zt_lowdriver::render3dloadobjectmatrix(const float m[9], const float p[3])
{
    const float matrix[3][4] = {
        {m[0], m[1], m[2], p[0]},
        {-m[3], -m[4], -m[5], -p[1]},
        {-m[6], -m[7], -m[8], -p[2]},
    };
    host_gx_loadposmtximm(matrix, 0);
}

void zt_lowdriver::render3ddrawfacelist(const zt_tlowdrivergeomhandle* handle, int mode, bool lit, bool newcoordinates)
{
    if (handle == nullptr || handle->displaylist == nullptr)
        return;
    if (handle->dynamic != 0 && handle->vertices > 0) {
        refreshpositions(handle);
        if (lit && gouraud(mode))
            relight(handle);
        if (newcoordinates)
            refreshcoordinates(handle);
        host_gx_setarray(HOST_GX_VA_POS, handle->positions, 3 * sizeof(float));
        host_gx_setarray(HOST_GX_VA_CLR0, handle->colours, 4);
        host_gx_setarray(HOST_GX_VA_TEX0, handle->coordinates, 2 * sizeof(float));
    }
    host_gx_calldisplaylist(handle->displaylist, static_cast<uint32_t>(handle->displaylistsize));
}

int zt_lowdriver_render3dloadmaterial(int count, void* materials)
{
    return zt_lowdriver::render3dloadmaterial(count, materials);
}

// The textures and tables live in the MEM2 custom heap; the render state is forgotten.
int zt_lowdriver::render3dloadmaterial(int count, void* materials)
{
    auto& d = ptr_tlowdriverglobal;
    zt_tlowmemheap* previous = zt_lowmem_getprimaryheap();
    if (d.mem2customheap != nullptr)
        zt_lowmem_setprimaryheap(d.mem2customheap);
    forgetrenderstate();
    if (!wireframe() && materials != nullptr && count > 0)
        upload(count, static_cast<zt_tmaterial3d*>(materials));
    zt_lowmem_setprimaryheap(previous);
    return 0;
}

// Frees the table the array was uploaded with, whatever count is given now: each upload keeps
// its own, so unloading one array leaves the others' textures in place.
int zt_lowdriver_render3dunloadmaterial(int, void* materials)
{
    if (zt_tlowdrivermaterialtable* table = tableof(materials))
        freetable(table);
    return 0;
}

int zt_lowdriver_render3dgettexturesize(void* material)
{
    const zt_tlowdrivertexture* entry = dynamicentry(material);
    return entry != nullptr ? entry->size : 0;
}

int zt_lowdriver_render3dscreencapture(void* target, int width, int height)
{
    return zt_lowdriver::render3dscreencapture(target, width, height);
}

// Every output pixel reads the frame-buffer pixel its 16.16 step lands on.
int zt_lowdriver::render3dscreencapture(void* target, int width, int height)
{
    host_gx_drawdone();
    if (target == nullptr || width < 1 || height < 1)
        return 0;
    const int64_t sx = (static_cast<int64_t>(zt_screen_getsizex()) << 16) / width;
    const int64_t sy = (static_cast<int64_t>(zt_screen_getsizey()) << 16) / height;
    auto* out = static_cast<unsigned char*>(target);
    for (int64_t j = 0; j < height; j++)
        for (int64_t i = 0; i < width; i++, out += 2) {
            const uint32_t argb = host_gx_peekargb(static_cast<int>(i * sx >> 16), static_cast<int>(j * sy >> 16));
            const auto rgb565 =
                static_cast<uint16_t>(((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F));
            out[0] = static_cast<unsigned char>(rgb565);
            out[1] = static_cast<unsigned char>(rgb565 >> 8);
        }
    return 0;
}

int zt_lowdriver_render3dupdatematerial(void* material, void* pixels, int width, int height)
{
    return zt_lowdriver::render3dupdatematerial(material, pixels, width, height);
}

// The source (width x height 16-bit pixels, the engine's order) is sampled in 16.16 steps onto
// the texture; only 16-bit entries take it.
int zt_lowdriver::render3dupdatematerial(void* material, void* pixels, int width, int height)
{
    zt_tlowdrivertexture* entry = dynamicentry(material);
    if (entry == nullptr || pixels == nullptr || width < 1 || height < 1)
        return 0;
    if (entry->type != ZT_LOWDRIVER_TEXTURERGB565 && entry->type != ZT_LOWDRIVER_TEXTURERGB5A3)
        return 0;
    const int64_t s = (static_cast<int64_t>(width) << 16) / entry->size;
    const int64_t t = (static_cast<int64_t>(height) << 16) / entry->size;
    const auto* source = static_cast<const unsigned char*>(pixels);
    const bool alpha = entry->type == ZT_LOWDRIVER_TEXTURERGB5A3;
    eachtexel(entry->size, 2, entry->data, [&](int x, int y, unsigned char* out) {
        const int64_t row = y * t >> 16;
        const int64_t column = ((x & ~3) * s >> 16) + ((x & 3) * s >> 16);
        const unsigned char* p = source + (row * width + column) * 2;
        const auto value = static_cast<uint16_t>(p[0] | p[1] << 8);
        putbig16(out, alpha ? rgb5a3(value) : value);
    });
    ptr_tlowdriverglobal.render3dmaterial = nullptr;
    return 0;
}

void zt_lowdriver_render3dscreentomaterial(void* material)
{
    zt_tlowdrivertexture* entry = dynamicentry(material);
    if (entry == nullptr)
        return;
    host_gx_drawdone();
    host_gx_settexcopysrc(0, 0, zt_screen_getsizex(), zt_screen_getsizey());
    host_gx_settexcopydst(entry->size, entry->size, HOST_GX_TF_RGB565, 0);
    host_gx_copytex(entry->data, 0);
    std::memset(&entry->object, 0, sizeof(entry->object));
    host_gx_inittexobj(&entry->object, entry->data, entry->size, entry->size, HOST_GX_TF_RGB565, 1, 1, 0);
    host_gx_pixmodesync();
}

void zt_lowdriver_networkinstall() {}
void zt_lowdriver_networkuninstall() {}
int zt_lowdriver_networkisenabled() { return 0; }
void* zt_lowdriver_networkclientconnect(const char*) { return nullptr; }
void zt_lowdriver_networkdisconnect(void*) {}
int zt_lowdriver_networkread(void*, void*, int) { return 0; }
int zt_lowdriver_networkwrite(void*, void*, int) { return 0; }
int zt_lowdriver_networkgetstatus(void*) { return 0; }
