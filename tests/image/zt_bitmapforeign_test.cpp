// The foreign picture formats: files written by another program read to the colours they hold,
// the formats' corner cases built by hand, and the GIF and TGA writers.
#include "tests/support/zt_filetestenv.hpp"
#include "tests/support/zt_picturetest.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/image/zt_bitmap.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(ZT_TEST_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string le16(int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string be16(int v) { return std::string{static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)}; }
std::string be32(int v) { return be16(v >> 16) + be16(v); }
std::string le32(int v) { return le16(v) + le16(v >> 16); }

class Foreign : public ZtFileTest
{
protected:
    // The 21 colours of the source fixtures, with their alpha.
    struct rgba
    {
        int r, g, b, a;
    };
    static std::vector<rgba> source()
    {
        std::vector<rgba> px;
        const int alphas[7] = {255, 0, 128, 64, 1, 200, 99};
        for (int i = 0; i < 21; i++)
            px.push_back({(i * 37) % 256, (i * 71 + 13) % 256, (255 - i * 11) % 256, alphas[i % 7]});
        return px;
    }

    // Every pixel holds the source colour (with its alpha when withalpha, else opaque), the rows
    // upside down when flipped, each row repeated (a picture of repeat x 3 rows).
    void expectsource(zt_tbitmap* b, bool withalpha, bool flipped, int repeat, const char* what)
    {
        ASSERT_NE(b, nullptr) << what;
        ASSERT_EQ(zt_bitmap_getsizex(b), 7) << what;
        ASSERT_EQ(zt_bitmap_getsizey(b), 3 * repeat) << what;
        const std::vector<rgba> px = source();
        for (int y = 0; y < 3 * repeat; y++)
            for (int x = 0; x < 7; x++) {
                const rgba& c = px[(flipped ? 2 - y / repeat : y / repeat) * 7 + x];
                EXPECT_EQ(zt_testpixel(b, x, y), (zt_argb{withalpha ? c.a : 255, c.r, c.g, c.b}))
                    << what << " pixel " << x << ", " << y;
            }
    }

    zt_tbitmap* load(const std::string& name, const std::string& bytes)
    {
        disc.write(name, bytes);
        return zt_bitmap_loadall(name.c_str());
    }
};

TEST_F(Foreign, FilesOfAnotherProgramReadToTheirColours)
{
    struct file
    {
        const char* name;
        int bits;
        bool alpha;
    } files[] = {{"tc24.tga", 24, false},   {"tc24rle.tga", 24, false}, {"tc32.tga", 32, true},
                 {"tc32rle.tga", 32, true}, {"cm8.tga", 8, false},      {"tc24.bmp", 24, false},
                 {"cm8.bmp", 8, false},     {"plain.gif", 8, false},    {"interlaced.gif", 8, false},
                 {"pal8.pcx", 8, false}};
    for (const file& f : files) {
        zt_tbitmap* b = load(f.name, fixture(f.name));
        // The TGA files of that program hold their rows upside down for their header.
        const std::string name = f.name;
        expectsource(b, f.alpha, name.find(".tga") != std::string::npos, name == "interlaced.gif" ? 4 : 1, f.name);
        if (b != nullptr) {
            EXPECT_EQ(zt_bitmap_getbitpixel(b), f.bits) << f.name;
        }
        zt_bitmap_free(b);
    }
}

// The fixtures hold two tiles; their pixels, decoded by hand from the blocks, take one of each
// tile's four colours: the two RGB565 ends widened by a shift and the two mixes of two thirds
// and one third, rounded. DXT5 keeps the source alpha but for 99, which its tile's eight levels
// between 200 and 1 give as 3/7 x 200 + 4/7 x 1 = 86.
TEST_F(Foreign, DdsFilesDecodeToTheColoursOfTheirBlocks)
{
    const int colours[2][4][3] = {{{112, 192, 64}, {0, 12, 248}, {75, 132, 125}, {37, 72, 187}},
                                  {{216, 180, 184}, {152, 12, 56}, {195, 124, 141}, {173, 68, 99}}};
    const char* indices[3] = {"1332320", "2320332", "0220132"};
    const std::vector<rgba> px = source();
    for (const char* name : {"dxt1.dds", "dxt5.dds"}) {
        disc.write(name, fixture(name));
        zt_tbitmap* b = zt_bitmap_loaddds(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_STREQ(zt_bitmap_getname(b), "zttc");
        EXPECT_EQ(zt_bitmap_getsizex(b), 7);
        EXPECT_EQ(zt_bitmap_getsizey(b), 3);
        const bool dxt5 = name[3] == '5';
        EXPECT_EQ(zt_bitmap_getbitpixel(b), dxt5 ? 32 : 24);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 7; x++) {
                const int* c = colours[x / 4][indices[y][x] - '0'];
                const int alpha = !dxt5 ? 255 : px[y * 7 + x].a == 99 ? 86 : px[y * 7 + x].a;
                EXPECT_EQ(zt_testpixel(b, x, y), (zt_argb{alpha, c[0], c[1], c[2]}))
                    << name << " pixel " << x << ", " << y;
            }
        zt_bitmap_free(b);
    }
}

// A PBM form with a 3-wide picture: rows padded to 4 bytes, ByteRun1 controls 0, 255 and 128.
std::string iff(const std::string& type, int planes, const std::string& cmap, const std::string& body, int packed)
{
    std::string header = be16(3) + be16(2) + std::string(4, '\0') + static_cast<char>(planes) + '\0' +
                         static_cast<char>(packed) + std::string(13, '\0');
    std::string chunks = "BMHD" + be32(static_cast<int>(header.size())) + header + "CMAP" +
                         be32(static_cast<int>(cmap.size())) + cmap + "BODY" + be32(static_cast<int>(body.size())) +
                         body;
    return "FORM" + be32(static_cast<int>(chunks.size() + 4)) + type + chunks;
}

TEST_F(Foreign, IffPbmPicturesWithPaddedRowsAndShortColourMaps)
{
    const std::string cmap = std::string("\x10\x20\x30", 3) + std::string("\x40\x50\x60", 3);
    // Row 0: literal 1, 2, 3 and the pad byte; row 1: 7 repeated 4 times after a no-op.
    const std::string packed = std::string("\x03\x01\x02\x03\x09", 5) + std::string("\x80\xFD\x07", 3);
    zt_tbitmap* b = load("p.iff", iff("PBM ", 8, cmap, packed, 1));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), 1);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 2, 0), 3);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 1), 7);
    EXPECT_EQ(zt_testpixel(b, 5, 5), (zt_argb{255, 0, 0, 0}));
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{255, 0x40, 0x50, 0x60}));
    int a, r, g, bl;
    zt_bitmap_getpalette(b, 2, &a, &r, &g, &bl);
    EXPECT_EQ((zt_argb{a, r, g, bl}), (zt_argb{255, 0, 0, 0}));
    zt_bitmap_free(b);
    EXPECT_EQ(load("i.lbm", iff("ILBM", 8, cmap, packed, 1)), nullptr);
    EXPECT_EQ(load("f.lbm", iff("PBM ", 4, cmap, packed, 1)), nullptr);
    // Raw body, lower-case form type.
    b = load("r.iff", iff("pbm ", 8, cmap, std::string("\x01\x01\x01\x00\x00\x01\x00\x00", 8), 0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 1, 1), 1);
    zt_bitmap_free(b);
}

TEST_F(Foreign, IffWidthFieldIsBigEndian)
{
    std::string file = iff("PBM ", 8, "", std::string(1000, '\0'), 0);
    file[20] = 0x01, file[21] = 0x40;
    zt_tbitmap* b = load("w.iff", file);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zt_bitmap_getsizex(b), 320);
    zt_bitmap_free(b);
}

std::string pcx(int encoding, const std::string& data, char marker)
{
    std::string header(128, '\0');
    header[0] = 10, header[1] = 5, header[2] = static_cast<char>(encoding), header[3] = 8;
    header.replace(8, 4, le16(2) + le16(0));
    header[65] = 1;
    header.replace(66, 2, le16(4));
    std::string palette(768, '\0');
    palette[21] = 9;
    return header + data + marker + palette;
}

TEST_F(Foreign, PcxRunsAndItsPaletteMarker)
{
    // Three-wide rows of 4 bytes: run 193 then 7 is one pixel 7, 192 skips the next byte.
    zt_tbitmap* b = load("p.pcx", pcx(1, std::string("\xC1\x07\xC0\x55\x05\x06\xC1\x00", 8), 12));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zt_bitmap_getsizex(b), 3);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), 7);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 1, 0), 5);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 2, 0), 6);
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{255, 9, 0, 0}));
    zt_bitmap_free(b);
    EXPECT_EQ(load("q.pcx", pcx(1, "xx", 11)), nullptr);
    EXPECT_EQ(load("s.pcx", "short"), nullptr);
}

// A GIF89a holding one image whose pixels are all index 1, after extensions.
std::string gif(const std::string& extensions, int sizex, int sizey, int flags)
{
    std::string out = "GIF89a" + le16(20) + le16(20) + "\x80\x00\x00"s + std::string("\x00\x00\x00\xFF\x00\x00", 6);
    out += extensions + ",";
    out += le16(0) + le16(0) + le16(sizex) + le16(sizey) + static_cast<char>(flags);
    // Minimum code size 2; codes of 3 bits: clear 4, then 1 for every pixel, then end 5.
    std::vector<int> codes = {4};
    for (int i = 0; i < sizex * sizey; i++) {
        codes.push_back(1);
        if (codes.size() % 3 == 0)
            codes.push_back(4); // a clear code keeps every code 3 bits long
    }
    codes.push_back(5);
    std::string data;
    uint32_t bits = 0;
    int count = 0;
    for (int c : codes) {
        bits |= static_cast<uint32_t>(c) << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            data += static_cast<char>(bits & 0xFF);
    }
    if (count > 0)
        data += static_cast<char>(bits & 0xFF);
    out += '\x02';
    for (size_t at = 0; at < data.size(); at += 255)
        out += static_cast<char>(std::min<size_t>(255, data.size() - at)) + data.substr(at, 255);
    return out + '\0' + ';';
}

TEST_F(Foreign, GifSkipsExtensionsByLengthAndTakesTheImageSize)
{
    const std::string comment = "\x21\xFE\x05"
                                "a,b,c"
                                "\x00"s;
    zt_tbitmap* b = load("c.gif", gif(comment, 10, 10, 0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zt_bitmap_getsizex(b), 10);
    EXPECT_EQ(zt_bitmap_getsizey(b), 10);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 9, 9), 1);
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{255, 255, 0, 0}));
    int a, r, g, bl;
    zt_bitmap_getpalette(b, 100, &a, &r, &g, &bl);
    EXPECT_EQ((zt_argb{a, r, g, bl}), (zt_argb{255, 0, 0, 0}));
    zt_bitmap_free(b);
    EXPECT_EQ(load("n.gif", "GIF88a" + std::string(30, '\0')), nullptr);
}

TEST_F(Foreign, InterlacedGifRowsGoInFourPasses)
{
    // Pixels are written in order 0, 1, 2...; with a code per row, row i of the file holds
    // index 1 only where its output row received it.
    zt_tbitmap* plain = zt_bitmap_create("p", 1, 10, 8);
    for (int y = 0; y < 10; y++)
        zt_bitmap_setrawpixel(plain, 0, y, y);
    zt_bitmap_savegif(plain, "rows.gif");
    std::string bytes = disc.read("rows.gif");
    // The written image descriptor flags sit 9 bytes after the separator.
    const size_t separator = 13 + 768;
    ASSERT_EQ(bytes[separator], ',');
    bytes[separator + 9] = 0x40;
    zt_tbitmap* b = load("i.gif", bytes);
    ASSERT_NE(b, nullptr);
    const int order[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, order[i]), i);
    zt_bitmap_free(b);
    zt_bitmap_free(plain);
}

std::string tga(int type, int bits, int descriptor, const std::string& pixels, int sizex = 2, int sizey = 1)
{
    std::string header{0, 0, static_cast<char>(type)};
    header += std::string(5, '\0') + le16(0) + le16(0) + le16(sizex) + le16(sizey) + static_cast<char>(bits) +
              static_cast<char>(descriptor);
    return header + pixels;
}

TEST_F(Foreign, TgaCornerCases)
{
    EXPECT_EQ(load("g.tga", tga(3, 8, 0, "ab")), nullptr);
    EXPECT_EQ(load("f.tga", tga(2, 15, 0, "abcd")), nullptr);
    zt_tbitmap* b = load("s.tga", tga(2, 16, 0x20, std::string("\x00\x7C\x1F\x00", 4)));
    ASSERT_NE(b, nullptr);
    const unsigned char* p = static_cast<unsigned char*>(zt_bitmap_getpicture(b));
    EXPECT_EQ(p[0], 0x00);
    EXPECT_EQ(p[1], 0xF8);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 1, 0), 0x1F);
    zt_bitmap_free(b);
    b = load("r.tga", tga(10, 32, 0x20, std::string("\x81\x01\x02\x03\x04", 5)));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zt_testpixel(b, 1, 0), (zt_argb{4, 3, 2, 1}));
    zt_bitmap_free(b);
    // Bottom-up 24-bit rows come out top-down, red first.
    b = load("u.tga", tga(2, 24, 0, std::string("\x01\x02\x03\x04\x05\x06", 6), 1, 2));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{255, 6, 5, 4}));
    zt_bitmap_free(b);
    // A colour map larger than the table of 512 entries is read past safely.
    std::string mapped{0, 1, 1};
    mapped += le16(0) + le16(600) + '\x18' + std::string(4, '\0') + le16(1) + le16(1) + '\x08' + '\x20';
    mapped += std::string(600 * 3, '\x11') + '\x05';
    b = load("m.tga", mapped);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{255, 0x11, 0x11, 0x11}));
    zt_bitmap_free(b);
}

// A TGA that does not give what its header says is refused, nothing kept, with the reason
// zt_bitmap_loadall leaves for the message that names the file.
TEST_F(Foreign, TgaFilesThatCannotBeReadAreRefusedWithTheirReason)
{
    const struct refusedcase
    {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"30 bytes of a 16 x 16 picture", tga(2, 24, 0, std::string(12, 'a'), 16, 16),
         "a TGA file cut short: its pixels take 768 bytes, more than the file holds"},
        {"one byte short", tga(2, 8, 0, "abc", 2, 2), "a TGA file cut short: its pixels take 4 bytes"},
        {"runs that end early", tga(10, 24, 0, "\x83\x01\x02\x03", 16, 16),
         "a TGA file cut short: its packed pixels end before the 768 bytes of the picture"},
        {"8-bit grey", tga(3, 8, 0, std::string(256, 'a'), 16, 16), "grey ones are types 3 and 11): type 3"},
        {"grey runs", tga(11, 8, 0, "\xFF\x01", 16, 16), "type 11"},
        {"15 bits", tga(2, 15, 0, "abcd"), "(8, 16, 24 or 32 bits per pixel): 15 bits"},
        {"0 x 0", tga(2, 24, 0, "", 0, 0), "a TGA file of sides no picture may have"},
        {"65535 x 65535", tga(2, 32, 0, "abcd", 65535, 65535), "a TGA file of sides no picture may have"},
        {"a header cut short", tga(2, 24, 0, "").substr(0, 10), "a TGA file cut short: it holds less than the 18"},
        {"an empty file", "", "an empty or missing file"},
    };
    for (const refusedcase& c : cases) {
        const int blocks = zt_lowmem_getnbusedblock();
        EXPECT_EQ(load("h.tga", c.bytes), nullptr) << c.what;
        EXPECT_NE(std::string(zt_bitmap_getloadfailure()).find(c.reason), std::string::npos)
            << c.what << ": " << zt_bitmap_getloadfailure();
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << c.what;
    }
    // A file of another kind that no reader takes is named by its kind; a picture that loads
    // leaves no reason.
    EXPECT_EQ(load("h.gif", "not a picture"), nullptr);
    EXPECT_STREQ(zt_bitmap_getloadfailure(), "no picture the engine reads as a .gif file");
    EXPECT_EQ(load("h.xyz", "not a picture"), nullptr);
    EXPECT_STREQ(zt_bitmap_getloadfailure(), "no reader takes files named .xyz");
    zt_tbitmap* b = load("h.tga", tga(2, 8, 0, "abcd", 2, 2));
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(zt_bitmap_getloadfailure(), "");
    zt_bitmap_free(b);
}

std::string bmp(int bits, int compression, int height, const std::string& table, const std::string& rows)
{
    const int offset = 54 + static_cast<int>(table.size());
    std::string info = le32(40) + le32(2) + le32(height) + le16(1) + le16(bits) + le32(compression) +
                       std::string(12, '\0') + le32(static_cast<int>(table.size() / 4)) + le32(0);
    return "BM" + le32(offset + static_cast<int>(rows.size())) + le32(0) + le32(offset) + info + table + rows;
}

TEST_F(Foreign, BmpRowsPaddingAndOrder)
{
    std::string table(8, '\0');
    table[0] = 9, table[4] = 1, table[5] = 2, table[6] = 3;
    // Two rows of two indices, each padded to 4 bytes: the last file row is row 0.
    zt_tbitmap* b = load("b.bmp", bmp(8, 0, 2, table, std::string("\x00\x00\xEE\xEE\x01\x00\xEE\xEE", 8)));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), 1);
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{255, 3, 2, 1}));
    EXPECT_EQ(zt_testpixel(b, 1, 1), (zt_argb{255, 0, 0, 9}));
    zt_bitmap_free(b);
    b = load("t.bmp", bmp(8, 0, -2, table, std::string("\x00\x00\xEE\xEE\x01\x00\xEE\xEE", 8)));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 1), 1);
    zt_bitmap_free(b);
    EXPECT_EQ(load("c.bmp", bmp(8, 1, 2, table, std::string(8, '\0'))), nullptr);
    EXPECT_EQ(load("m.bmp", bmp(8, 0, -2147483647 - 1, table, std::string(8, '\0'))), nullptr);
}

TEST_F(Foreign, DdsDxt1OfSixtyFourByThirtyTwo)
{
    std::string header = "DDS " + le32(124) + le32(0) + le32(32) + le32(64) + std::string(4 * 14, '\0') + le32(32) +
                         le32(4) + "DXT1" + std::string(40, '\0');
    zt_tbitmap* b = load("d.dds", header + std::string(1024, '\0'));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zt_bitmap_getsizex(b), 64);
    EXPECT_EQ(zt_bitmap_getsizey(b), 32);
    EXPECT_EQ(zt_bitmap_getbitpixel(b), 24);
    zt_bitmap_free(b);
    header.replace(84, 4, "DXT2");
    EXPECT_EQ(load("e.dds", header + std::string(1024, '\0')), nullptr);
}

TEST_F(Foreign, GifAndTgaWritersRoundTrip)
{
    zt_tbitmap* b = zt_bitmap_create("p", 37, 29, 8);
    for (int i = 0; i < 256; i++)
        zt_bitmap_setpalette(b, i, 255, i, 255 - i, i / 3);
    for (int y = 0; y < 29; y++)
        for (int x = 0; x < 37; x++)
            zt_bitmap_setrawpixel(b, x, y, (x * 7 + y * 13 + (x * y) % 5) & 0xFF);
    zt_bitmap_savegif(b, "w.gif");
    const std::string bytes = disc.read("w.gif");
    EXPECT_EQ(bytes.substr(0, 6), "GIF87a");
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 0xF7);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\0;", 2));
    zt_tbitmap* back = zt_bitmap_loadgif("w.gif");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(0, std::memcmp(zt_bitmap_getpicture(back), zt_bitmap_getpicture(b), 37 * 29));
    zt_bitmap_savetga(b, "w.tga");
    zt_tbitmap* tgaback = zt_bitmap_loadtga("w.tga");
    ASSERT_NE(tgaback, nullptr);
    EXPECT_EQ(zt_bitmap_getbitpixel(tgaback), 32);
    EXPECT_EQ(zt_bitmap_getbitpixel(b), 8);
    for (int y = 0; y < 29; y += 7)
        for (int x = 0; x < 37; x += 5)
            EXPECT_EQ(zt_testpixel(tgaback, x, y), zt_testpixel(b, x, y));
    for (zt_tbitmap* p : {b, back, tgaback})
        zt_bitmap_free(p);
}

// A picture whose LZW stream passes 4096 codes several times, with clear codes between.
TEST_F(Foreign, GifWriterClearsItsTableOnLargePictures)
{
    zt_tbitmap* b = zt_bitmap_create("p", 300, 200, 8);
    uint32_t seed = 7;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 300; x++) {
            seed = seed * 1103515245u + 12345u;
            zt_bitmap_setrawpixel(b, x, y, static_cast<int>((seed >> 16) & 0x3F));
        }
    zt_bitmap_savegif(b, "big.gif");
    zt_tbitmap* back = zt_bitmap_loadgif("big.gif");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(0, std::memcmp(zt_bitmap_getpicture(back), zt_bitmap_getpicture(b), 300 * 200));
    zt_bitmap_free(b);
    zt_bitmap_free(back);
}

TEST_F(Foreign, WritersRefuseSidesTheirFieldsCannotHold)
{
    zt_tbitmap* wide = zt_bitmap_create("w", 70000, 1, 8);
    zt_bitmap_savegif(wide, "w.gif");
    zt_bitmap_savetga(wide, "w.tga");
    zt_bitmap_savepkr(wide, "w.pkr");
    EXPECT_EQ(zt_file_getsize("w.gif"), 0);
    EXPECT_EQ(zt_file_getsize("w.tga"), 0);
    EXPECT_EQ(zt_file_getsize("w.pkr"), 0);
    zt_bitmap_free(wide);
}

// A GIF of 13 KB whose image claims 20877 x 1408 pixels, within what its LZW data could
// unpack to but more than the heaps hold: refused as a bad file, with no fatal report (which
// would end the test in host_noinput) and every block given back.
TEST_F(Foreign, GifOfMorePixelsThanTheHeapsHoldIsRefused)
{
    const int blocks = zt_lowmem_getnbusedblock();
    EXPECT_EQ(load("claims29mpixels.gif", fixture("claims29mpixels.gif")), nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    EXPECT_FALSE(output().printed("Not enough memory"));
}

// Every reader refuses a picture the heaps cannot hold before asking for it, and reads the same
// file once they can. The files claim 64 KB to 200 KB of pixels in a few hundred bytes (the data
// running short, which the readers but TGA's take; the TGA's runs fill it in 2 KB); the heaps are
// filled but for 32 KB, with no platform heap above 16 KB to come.
TEST_F(Foreign, PicturesTheHeapsCannotHoldAreRefused)
{
    std::string bigif = gif("", 1, 1, 0);
    bigif.replace(24, 4, le16(256) + le16(256));
    std::string bigpcx = pcx(0, "", 12);
    bigpcx.replace(10, 2, le16(20000));
    std::string bigiff = iff("PBM ", 8, std::string(6, '\0'), std::string(8, '\0'), 0);
    // A TGA must give every pixel: 512 runs of 128 grey pixels fill its 256 x 256.
    std::string runs;
    for (int i = 0; i < 512; i++)
        runs += "\xFF\x40\x40\x40";
    bigiff.replace(22, 2, be16(30000));
    const std::string bigdds = "DDS " + le32(124) + le32(0) + le32(256) + le32(256) + std::string(4 * 14, '\0') +
                               le32(32) + le32(4) + "DXT1" + std::string(40, '\0') + std::string(64, '\0');
    zt_tbitmap* raw = zt_bitmap_create("p", 256, 256, 8);
    zt_bitmap_save(raw, "p.pkd");
    zt_bitmap_free(raw);
    struct file
    {
        const char* name;
        std::string bytes;
        zt_tbitmap* (*loader)(const char*);
    } files[] = {{"g.gif", bigif, zt_bitmap_loadgif},
                 {"t.tga", tga(10, 24, 0, runs, 256, 256), zt_bitmap_loadtga},
                 {"b.bmp", bmp(8, 0, 32768, std::string(8, '\0'), ""), zt_bitmap_loadbmp},
                 {"p.pcx", bigpcx, zt_bitmap_loadpcx},
                 {"i.iff", bigiff, zt_bitmap_loadiff},
                 {"d.dds", bigdds, zt_bitmap_loaddds},
                 {"p.pkd", "", zt_bitmap_load}};
    for (const file& f : files)
        if (!f.bytes.empty())
            disc.write(f.name, f.bytes);
    auto loads = [&](bool room) {
        for (const file& f : files) {
            const int blocks = zt_lowmem_getnbusedblock();
            zt_tbitmap* b = nullptr;
            EXPECT_NO_THROW(b = f.loader(f.name)) << f.name;
            EXPECT_EQ(b != nullptr, room) << f.name;
            zt_bitmap_free(b);
            EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << f.name;
        }
    };
    {
        zt_testfullheaps full(32768, 16384);
        loads(false);
    }
    loads(true);
    EXPECT_FALSE(output().printed("Not enough memory"));
}

TEST_F(Foreign, TruncatedFilesLoadWithoutReadingPastTheirData)
{
    const char* names[] = {"tc24.tga",  "tc32rle.tga",    "cm8.tga",  "tc24.bmp", "cm8.bmp",
                           "plain.gif", "interlaced.gif", "pal8.pcx", "dxt1.dds", "dxt5.dds"};
    for (const char* name : names) {
        const std::string whole = fixture(name);
        for (size_t keep = 0; keep < whole.size(); keep += 7) {
            const int blocks = zt_lowmem_getnbusedblock();
            zt_bitmap_free(load(name, whole.substr(0, keep)));
            EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << name << " " << keep;
        }
    }
}
} // namespace
