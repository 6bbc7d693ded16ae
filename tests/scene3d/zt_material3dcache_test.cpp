// The texture cache: generated texture types, the .txc files (their layout, older files, broken
// files, textures that disagree with their BTCH), the lookup through the masks, the memory cache
// and the picture module's .txc kind.
#include "tests/scene3d/zt_material3dtest.hpp"

#include "engine/files/zt_file.hpp"
#include "engine/image/zt_bitmapzttc.hpp"
#include "engine/render3d/zt_rendertexture.hpp"

#include <cstring>
#include <utility>

namespace {

// A chunk met while walking a file: its tag and where its content lies.
struct tchunk
{
    std::string tag;
    size_t content;
    size_t size;
};

// The chunks that follow each other from from to to.
std::vector<tchunk> children(const std::string& bytes, size_t from, size_t to)
{
    // The size field counts the chunk's own 8 header bytes (tag and size), so the content is size
    // - 8 bytes long and the next chunk begins size bytes after this one. A VERS chunk holding one
    // 32-bit value thus has size 12 and content size 4.
    std::vector<tchunk> found;
    while (from + 8 <= to) {
        const size_t size = static_cast<size_t>(zt_testreadle32(bytes, from + 4));
        found.push_back({bytes.substr(from, 4), from + 8, size - 8});
        from += size;
    }
    return found;
}

// Walks the chunks inside a container chunk, such as those in a TXCH or a BTCH.
std::vector<tchunk> children(const std::string& bytes, const tchunk& parent)
{
    return children(bytes, parent.content, parent.content + parent.size);
}

// The 32-bit value of the first chunk with this tag. A missing chunk answers INT32_MIN, which
// differs from the values the tests expect, so an absent chunk fails the comparison.
int32_t intof(const std::string& bytes, const std::vector<tchunk>& chunks, const char* tag)
{
    for (const tchunk& c : chunks)
        if (c.tag == tag)
            return zt_testreadle32(bytes, c.content);
    return INT32_MIN;
}

// The TYPE and SIZE of every BTCH of a .txc file, in file order.
std::vector<std::pair<int, int>> btchs(const std::string& bytes)
{
    std::vector<std::pair<int, int>> found;
    // Only the first top-level chunk is entered, and a file with no chunk gives an empty list.
    // TYPE and SIZE are looked up inside each BTCH, so their order in it does not matter.
    const std::vector<tchunk> root = children(bytes, 0, bytes.size());
    if (root.empty())
        return found;
    for (const tchunk& c : children(bytes, root[0]))
        if (c.tag == "BTCH") {
            const std::vector<tchunk> inside = children(bytes, c);
            found.emplace_back(intof(bytes, inside, "TYPE"), intof(bytes, inside, "SIZE"));
        }
    return found;
}

// Moves the four bytes of every 32-bit pixel one place up, the last one coming round to the front:
// 10 20 30 40 becomes 40 10 20 30. The picture must have 4 bytes per pixel. Four calls give the
// starting picture again, so three calls rotate one place the other way.
void rotateback(zt_tbitmap* t)
{
    for (int64_t i = 0; i < static_cast<int64_t>(t->sizex) * t->sizey; i++) {
        unsigned char* p = t->picture + i * 4;
        // Kept before the move, which overwrites p[3]. The two ranges overlap, hence memmove.
        const unsigned char last = p[3];
        std::memmove(p + 1, p, 3);
        p[0] = last;
    }
}

// Swaps the two bytes of each 16-bit texel across the picture's size in bytes. A second call
// undoes the first, so it serves in both directions.
void swap16(zt_tbitmap* t)
{
    for (int i = 0; i + 1 < t->size; i += 2)
        std::swap(t->picture[i], t->picture[i + 1]);
}

// The colour of a texture's first pixel, whatever its type's layout.
zt_argb colourof(const zt_tbitmap* texture, int type)
{
    // The layout is undone on a copy, so the caller's texture stays as it was. The steps run in a
    // fixed order: swap the bytes, widen the texels to 32 bits, then rotate. Type 12 needs all
    // three: swapping gives type 8, widening gives rotated 32-bit pixels, and rotating puts the
    // channels back in place.
    zt_tbitmap* t = zt_bitmap_copy(texture);
    if (type >= 10)
        swap16(t);
    // Widening must follow the swap, since it reads whole 16-bit texels, and must precede the
    // rotation, which works on four bytes per pixel.
    if (type == 4 || type == 8 || type == 11 || type == 12)
        zt_bitmap_convertfromargb16(t);
    if (type == 5)
        zt_bitmap_convertfromargb15(t);
    if (type == 8 || type == 9 || type == 12)
        rotateback(t);
    zt_argb c = zt_testpixel(t, 0, 0);
    zt_bitmap_free(t);
    // ARGB1555's one alpha bit widens to 128.
    if (type == 5 && c.a == 128)
        c.a = 255;
    return c;
}

// Channels may differ by up to 15: 200 matches 215 but not 216. The slack is needed because 16-bit
// texels and zttc blocks cannot hold 8 bits for each channel, so a colour that went through them
// comes back slightly changed.
bool near(zt_argb a, zt_argb b)
{
    return std::abs(a.a - b.a) < 16 && std::abs(a.r - b.r) < 16 && std::abs(a.g - b.g) < 16 && std::abs(a.b - b.b) < 16;
}

using TextureCache = MaterialTest;

// ---------------------------------------------------------------------------------------------
// Generation

TEST_F(TextureCache, GeneratedTypesHaveTheirLayouts)
{
    // The source is neither square nor of the requested size, so each texture has to be rescaled
    // to 16 x 16. The crunch value is set to show that it stays on the source and is not passed on
    // to the textures.
    zt_tbitmap* source = picture(40, 24, 32, true);
    zt_bitmap_crunch(source, 5);
    const std::string stored = bytes(source);
    struct layout
    {
        int type, bits, sizex, sizey;
    };
    // Types 1 and 2 are single rows of block bytes and not pictures: 16 x 16 texels are 256,
    // stored in 128 bytes (half a byte per texel) for type 1 and in 256 bytes (one per texel) for
    // type 2.
    const layout layouts[] = {{0, 8, 16, 16},   {1, 8, 128, 1},   {2, 8, 256, 1},  {3, 16, 16, 16}, {4, 16, 16, 16},
                              {5, 16, 16, 16},  {6, 24, 16, 16},  {7, 32, 16, 16}, {8, 16, 16, 16}, {9, 32, 16, 16},
                              {10, 16, 16, 16}, {11, 16, 16, 16}, {12, 16, 16, 16}};
    // Indexed by type, so that the derived types can be compared with the ones they come from once
    // the loop has filled all the slots.
    zt_tbitmap* t[ZT_MATERIAL3D_TEXTURETYPES] = {};
    for (const layout& l : layouts) {
        t[l.type] = zt_material3d_generatetexture(nullptr, source, l.type, 16);
        ASSERT_NE(t[l.type], nullptr) << l.type;
        EXPECT_EQ(t[l.type]->bitpixel, l.bits) << l.type;
        EXPECT_EQ(t[l.type]->sizex, l.sizex) << l.type;
        EXPECT_EQ(t[l.type]->sizey, l.sizey) << l.type;
        EXPECT_EQ(t[l.type]->crunch, 0) << l.type;
    }
    EXPECT_EQ(source->crunch, 5) << "the source is not changed";
    EXPECT_EQ(bytes(source), stored);

    // The derived types are the stored ones with their bytes rotated or swapped.
    zt_tbitmap* rotated = zt_bitmap_copy(t[7]);
    // Type 9 is turned back in place into type 7. t[7] itself must stay unchanged, because the
    // type 2 check further down encodes it again.
    rotateback(t[9]);
    EXPECT_TRUE(samepixels(t[9], t[7]));
    // Three turns back equal one turn forward, which gives the type 9 layout: 10 20 30 40 becomes
    // 20 30 40 10. The rotation comes before the conversion because type 8 has 16 bits per pixel
    // and can no longer be rotated by whole bytes.
    rotateback(rotated);
    rotateback(rotated);
    rotateback(rotated);
    zt_bitmap_converttoargb16(rotated);
    EXPECT_TRUE(samepixels(t[8], rotated));
    swap16(t[10]);
    EXPECT_TRUE(samepixels(t[10], t[3]));
    swap16(t[11]);
    EXPECT_TRUE(samepixels(t[11], t[4]));
    // t[8] was only compared above and not altered, so it can still serve as the reference for
    // type 12.
    swap16(t[12]);
    EXPECT_TRUE(samepixels(t[12], t[8]));
    zt_bitmap_free(rotated);

    // The zttc types hold the blocks of the rescaled 24-bit and 32-bit pictures.
    std::string blocks(128, '\0');
    // The last argument selects the block format: 0 goes with the 128 bytes of type 1, 2 with the
    // 256 bytes of type 2. The buffer has exactly the texture's length because the two are
    // compared whole.
    zt_bitmap_converttozttc(t[6], blocks.data(), 0);
    EXPECT_EQ(bytes(t[1]), blocks);
    blocks.assign(256, '\0');
    zt_bitmap_converttozttc(t[7], blocks.data(), 2);
    EXPECT_EQ(bytes(t[2]), blocks);
    for (zt_tbitmap* texture : t)
        zt_bitmap_free(texture);
    zt_bitmap_free(source);
}

TEST_F(TextureCache, GenerationNeedsAPictureATypeAndASize)
{
    zt_tmaterial3d* m = material(solid(8, {255, 255, 0, 0}));
    zt_tbitmap* other = solid(8, {255, 0, 0, 255});
    struct request
    {
        const zt_tmaterial3d* material;
        const zt_tbitmap* picture;
        int type, size;
    };
    zt_tmaterial3d* bare = zt_material3d_new();
    // In order: a type below the range, a type above it, a size of zero, a negative size, a size
    // that is too large, no material and no picture, and a material without a picture. Each one
    // must answer null.
    for (const request& r :
         {request{m, nullptr, -1, 8}, request{m, nullptr, 13, 8}, request{m, nullptr, 3, 0}, request{m, nullptr, 3, -8},
          request{m, nullptr, 3, 1 << 20}, request{nullptr, nullptr, 3, 8}, request{bare, nullptr, 3, 8}})
        EXPECT_EQ(zt_material3d_generatetexture(r.material, r.picture, r.type, r.size), nullptr)
            << r.type << " " << r.size;
    zt_tbitmap* own = zt_material3d_generatetexture(m, nullptr, 7, 2);
    // The generator only reads the picture it is given. The test still owns it and frees it below,
    // as it does both returned textures.
    zt_tbitmap* given = zt_material3d_generatetexture(m, other, 7, 2);
    EXPECT_TRUE(near(zt_testpixel(own, 1, 1), {255, 255, 0, 0}));
    EXPECT_TRUE(near(zt_testpixel(given, 1, 1), {255, 0, 0, 255})) << "a given picture comes first";
    zt_bitmap_free(own);
    zt_bitmap_free(given);
    zt_bitmap_free(other);
    zt_material3d_free(bare);
    zt_material3d_free(m);
}

// ---------------------------------------------------------------------------------------------
// .txc files

// With the game's masks, an opaque 256 x 256 picture is stored as types 1, 3 and 5 at every
// size from 256 down to 1: 27 BTCH chunks; one with alpha as types 4, 5 and 7.
TEST_F(TextureCache, GameMasksStoreTwentySevenTextures)
{
    zt_testgamemasks();
    struct stored
    {
        bool alpha;
        int types[3];
    };
    for (const stored& s : {stored{false, {1, 3, 5}}, stored{true, {4, 5, 7}}}) {
        zt_tbitmap* source = picture(256, 256, 32, s.alpha);
        zt_material3d_generatetxc(source, "t.txc");
        const std::string file = disc.read("t.txc");
        // The file lists all the sizes of one type, largest first, before it goes on to the next
        // type. The loops build the same order, since the comparison depends on it.
        std::vector<std::pair<int, int>> expected;
        for (int type : s.types)
            for (int size = 256; size > 0; size /= 2)
                expected.emplace_back(type, size);
        EXPECT_EQ(btchs(file), expected);
        const std::vector<tchunk> root = children(file, 0, file.size());
        ASSERT_EQ(root.size(), 1u);
        EXPECT_EQ(root[0].tag, "TXCH");
        const std::vector<tchunk> header = children(file, root[0]);
        EXPECT_EQ(intof(file, header, "VERS"), 6400);
        EXPECT_EQ(intof(file, header, "ALPH"), s.alpha ? 1 : 0);
        // Starting from -1 makes it visible if the call leaves a value unset. The size reported is
        // that of the largest stored texture.
        int alpha = -1, size = -1;
        EXPECT_EQ(zt_material3d_getinfotxc("t.txc", &alpha, &size), 1);
        EXPECT_EQ(alpha, s.alpha ? 1 : 0);
        EXPECT_EQ(size, 256);
        // Each stored texture reads back as it was made.
        for (int type : s.types) {
            // 32 is one of the smaller stored sizes, so this also shows that a level is made
            // straight from the 256 x 256 source, just as a direct request for that size is.
            zt_tbitmap* loaded = zt_material3d_loadtxc("t.txc", type, 32);
            zt_tbitmap* made = zt_material3d_generatetexture(nullptr, source, type, 32);
            EXPECT_TRUE(samepixels(loaded, made)) << type;
            zt_bitmap_free(loaded);
            zt_bitmap_free(made);
        }
        zt_bitmap_free(source);
    }
    // Without mipmaps each type is stored once, at the picture's own size, so three types give
    // three BTCH chunks.
    zt_material3d_setcachedtexturedirectorymipmap(0);
    zt_tbitmap* source = picture(64, 64, 24);
    zt_material3d_generatetxc(source, "full.txc");
    EXPECT_EQ(btchs(disc.read("full.txc")), (std::vector<std::pair<int, int>>{{1, 64}, {3, 64}, {5, 64}}));
    zt_bitmap_free(source);
}

// A picture saved as .txc by the picture module, loaded and saved again, gives the same file.
TEST_F(TextureCache, TxcRoundTripsByteForByte)
{
    // The pack level has to be a lossless one here, as the loaded picture is compared with the
    // source pixel by pixel.
    configure("quindral_pack", "5");
    for (bool alpha : {false, true}) {
        // Saving leaves the masks of all types on, so the second pass must start from reset
        // settings to show that it switches them on itself.
        zt_testcachereset();
        zt_tbitmap* source = picture(32, 32, alpha ? 32 : 24, alpha);
        zt_bitmap_saveall(source, "a.txc");
        EXPECT_EQ(zt_material3d_getcachedtexturedirectorymask(0), 1) << "saving switches every type on";
        zt_tbitmap* back = zt_bitmap_loadall("a.txc");
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(samepixels(back, source)) << "the file's best type is the picture itself";
        zt_bitmap_saveall(back, "b.txc");
        // Equal bytes need more than equal pixels: the second save must also choose the same
        // types, sizes and packing for the picture that was read back.
        EXPECT_EQ(disc.read("b.txc"), disc.read("a.txc")) << alpha;
        // 32, 16, 8, 4, 2 and 1 are the six sizes, so five types give 5 * 6 = 30 chunks.
        EXPECT_EQ(btchs(disc.read("a.txc")).size(), 30u) << "five types at six sizes";
        zt_bitmap_free(back);
        zt_bitmap_free(source);
    }
}

// The picture module takes the best type the file holds: 24 bits before zttc blocks, and
// widens 16-bit texels and zttc blocks to 32 or 24 bits.
TEST_F(TextureCache, PictureModuleReadsTheBestStoredType)
{
    const zt_argb opaque = {255, 200, 100, 50}, translucent = {128, 200, 100, 50};
    struct kind
    {
        // The types switched on before saving, and so the ones the file can hold.
        std::vector<int> masks;
        zt_argb colour;
        // The depth expected after loading: 24 bits where only types 1 and 6 are stored, 32 bits
        // for types 2, 4 and 5, which carry alpha.
        int bits;
        // The colour expected after loading. It differs from the saved one only for type 5, where
        // an alpha of 255 comes back as 128.
        zt_argb read;
    };
    // ARGB1555's one alpha bit widens to 128.
    for (const kind& k :
         {kind{{1, 6}, opaque, 24, opaque}, kind{{1}, opaque, 24, opaque}, kind{{2}, translucent, 32, translucent},
          kind{{5}, opaque, 32, translucent}, kind{{4}, translucent, 32, translucent}}) {
        // The masks of the previous case must be cleared, or its types would be stored as well and
        // one of them could be read in place of the type under test.
        zt_testcachereset();
        for (int type : k.masks)
            zt_material3d_setcachedtexturedirectorymask(type, 1);
        zt_tbitmap* saved = solid(16, k.colour);
        zt_bitmap_savetxc(saved, "k.txc");
        zt_tbitmap* back = zt_bitmap_loadtxc("k.txc");
        ASSERT_NE(back, nullptr) << k.masks.back();
        EXPECT_EQ(back->bitpixel, k.bits) << k.masks.back();
        EXPECT_EQ(back->sizex, 16) << k.masks.back();
        const zt_argb c = zt_testpixel(back, 5, 5);
        EXPECT_TRUE(near(c, k.read)) << k.masks.back() << ": " << c.a << " " << c.r << " " << c.g << " " << c.b;
        zt_bitmap_free(back);
        zt_bitmap_free(saved);
    }
    EXPECT_EQ(zt_bitmap_loadtxc("missing.txc"), nullptr);
}

// The bytes of a .txc file made by hand: VERS, ALPH and the given BTCH chunks.
std::string txcfile(int version, const std::string& btch)
{
    // The BTCH bytes are appended as they are, so the caller may pass one chunk, several or none,
    // and may make them wrong on purpose.
    return zt_testchunck("TXCH",
                         zt_testchunck("VERS", zt_testle32(version)) + zt_testchunck("ALPH", zt_testle32(0)) + btch);
}

// Builds BTCH chunks by hand, so that the type and size a chunk declares can differ from the
// texture it really holds.
class TxcFile : public MaterialTest
{
protected:
    // A BTCH holding the texture's PKRD.
    std::string btch(int type, int size, zt_tbitmap* texture)
    {
        int handle = -1;
        zt_file_open("pkrd.bin", &handle, 0);
        zt_bitmap_savechunck(texture, handle);
        zt_file_close(handle);
        zt_bitmap_free(texture);
        return zt_testchunck("BTCH", zt_testchunck("TYPE", zt_testle32(type)) +
                                         zt_testchunck("SIZE", zt_testle32(size)) + disc.read("pkrd.bin"));
    }
    // size is what the BTCH declares, side is the real width and height of the picture in it. The
    // caller chooses them separately to make the two agree or disagree.
    std::string btch(int type, int size, int bits, int side)
    {
        return btch(type, size, zt_bitmap_create("texture", side, side, bits));
    }
};

// Files written before type 5 existed number the later types one lower.
TEST_F(TxcFile, OlderFilesNumberTypesWithoutFive)
{
    // In a version 6000 file the number 5 means today's type 6, so the 24-bit texture stored as 5
    // is found by a request for 6.
    disc.write("old.txc", txcfile(6000, btch(5, 8, 24, 8)));
    zt_tbitmap* t = zt_material3d_loadtxc("old.txc", 6, 8);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->bitpixel, 24);
    zt_bitmap_free(t);
    // No number in an older file stands for type 5, so the request answers null although a BTCH
    // numbered 5 is there.
    EXPECT_EQ(zt_material3d_loadtxc("old.txc", 5, 8), nullptr);
    // At version 6224 the numbers are already today's, and the same number 5 now means the 16-bit
    // type.
    disc.write("new.txc", txcfile(6224, btch(5, 8, 16, 8)));
    t = zt_material3d_loadtxc("new.txc", 5, 8);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->bitpixel, 16);
    zt_bitmap_free(t);
    // A type that the file does not hold is an ordinary miss: null is returned and nothing is
    // printed.
    EXPECT_TRUE(output().console.empty());
}

// A stored texture whose size or depth is not what its BTCH says is refused, and the cache
// makes the texture from the picture instead, leaving the file as it is.
TEST_F(TxcFile, TextureThatDisagreesWithItsBtchIsGenerated)
{
    zt_file_createdirectory("textures");
    struct wrong
    {
        const char* what;
        int type;
        std::string btch;
    };
    // At size 16, type 3 must be 16 x 16 with 16 bits, type 0 must have 8 bits and type 1 must be
    // one row of 128 bytes. Each case breaks one of these rules while the chunks themselves stay
    // well formed.
    const wrong cases[] = {
        {"smaller", 3, btch(3, 16, 16, 8)},
        {"deeper", 3, btch(3, 16, 24, 16)},
        {"not paletted", 0, btch(0, 16, 32, 16)},
        {"blocks of another size", 1, btch(1, 16, zt_bitmap_create("blocks", 64, 1, 8))},
        {"blocks in two rows", 1, btch(1, 16, zt_bitmap_create("blocks", 128, 2, 8))},
    };
    zt_material3d_setcachedtexturedirectory("textures");
    // The cache only consults the file for types whose mask is on. With the mask off, the request
    // would be served from the picture and the bad chunk would not be met.
    zt_material3d_setcachedtexturedirectorymask(1, 1);
    zt_tmaterial3d* m = material(picture(16, 16, 24));
    // The picture's name decides the file the cache looks for: the directory, then wall, then
    // .txc.
    zt_bitmap_setname(m->bitmap, "wall");
    for (const wrong& c : cases) {
        output().clear();
        disc.write("textures/wall.txc", txcfile(6400, c.btch));
        EXPECT_EQ(zt_material3d_loadtxc("textures/wall.txc", c.type, 16), nullptr) << c.what;
        EXPECT_TRUE(output().printed("zt_material3d_loadtxc() error: [PKRD] not loaded in [BTCH]!")) << c.what;
        zt_tbitmap* got = zt_material3d_getcachedtexture(m, c.type, 16);
        zt_tbitmap* made = zt_material3d_generatetexture(m, nullptr, c.type, 16);
        EXPECT_TRUE(samepixels(got, made)) << c.what;
        // The file's header still reads, so the file counts as present. Only a missing file or one
        // with an unreadable header is written.
        EXPECT_EQ(disc.read("textures/wall.txc"), txcfile(6400, c.btch)) << c.what << ": not rewritten";
        EXPECT_FALSE(output().printed("Saving TXC:")) << c.what;
        zt_bitmap_free(got);
        zt_bitmap_free(made);
    }
    zt_material3d_free(m);
}

// Broken files answer 0 or null, print what the table says (and the path) and keep nothing.
TEST_F(TxcFile, BrokenFilesFailCleanly)
{
    const std::string vers = zt_testchunck("VERS", zt_testle32(6400));
    const std::string alph = zt_testchunck("ALPH", zt_testle32(1));
    const std::string type = zt_testchunck("TYPE", zt_testle32(3));
    const std::string size = zt_testchunck("SIZE", zt_testle32(8));
    // A correct BTCH, so that cases which include it fail only because of what is wrong around it.
    const std::string good = btch(3, 8, 16, 8);
    struct broken
    {
        const char* what;
        std::string bytes;
        // The result expected from zt_material3d_getinfotxc(). It can be 1 for a file whose
        // textures do not load, since it needs only the header and the SIZE of the BTCH, not its
        // TYPE or PKRD.
        int info;
        // Null here, as in loadprinted, means that nothing at all may be printed.
        const char* infoprinted;
        const char* loadprinted;
    };
    // In the last case 60 bytes end just before the value of SIZE: 8 for the TXCH header, 12 each
    // for VERS and ALPH, 8 for the BTCH header, 12 for TYPE and 8 for the SIZE header. The TXCH
    // then claims more bytes than the file has and is reported as not found, although its tag is
    // there.
    const broken cases[] = {
        {"empty", "", 0, nullptr, nullptr},
        {"no TXCH", zt_testchunck("HCXT", vers + alph + good), 0,
         "zt_material3d_isalphatxc() error: [TXCH] not found:", "zt_material3d_loadtxc() error: [TXCH] not found:"},
        {"no VERS", zt_testchunck("TXCH", alph + good), 0,
         "zt_material3d_isalphatxc() error: [VERS] not found in [TXCH]:",
         "zt_material3d_loadtxc() error: [VERS] not found in [TXCH]:"},
        {"negative version", zt_testchunck("TXCH", zt_testchunck("VERS", zt_testle32(-1)) + alph + good), 0,
         "zt_material3d_isalphatxc() error: obsolete version found:",
         "zt_material3d_loadtxc() error: obsolete version found:"},
        {"no ALPH", zt_testchunck("TXCH", vers + good), 0, nullptr,
         "zt_material3d_loadtxc() error: [ALPH] not found in [TXCH]:"},
        {"no BTCH", zt_testchunck("TXCH", vers + alph), 0, nullptr, nullptr},
        {"BTCH without SIZE", zt_testchunck("TXCH", vers + alph + zt_testchunck("BTCH", type)), 0,
         "zt_material3d_getsizetxc() error: [SIZE] not found in [BTCH]:",
         "zt_material3d_loadtxc() error: [SIZE] not found in [BTCH]:"},
        {"BTCH without TYPE", zt_testchunck("TXCH", vers + alph + zt_testchunck("BTCH", size)), 1, nullptr,
         "zt_material3d_loadtxc() error: [TYPE] not found in [BTCH]:"},
        {"BTCH without PKRD", zt_testchunck("TXCH", vers + alph + zt_testchunck("BTCH", type + size)), 1, nullptr,
         "zt_material3d_loadtxc() error: [PKRD] not found in [BTCH]!"},
        {"PKRD that does not read",
         zt_testchunck("TXCH", vers + alph + zt_testchunck("BTCH", type + size + zt_testchunck("PKRD", "junk"))), 1,
         nullptr, "zt_material3d_loadtxc() error: [PKRD] not loaded in [BTCH]!"},
        {"TXCH cut short", zt_testchunck("TXCH", vers + alph + good).substr(0, 60), 0,
         "zt_material3d_isalphatxc() error: [TXCH] not found:", "zt_material3d_loadtxc() error: [TXCH] not found:"},
    };
    const auto expectprinted = [&](const char* printed, const char* what) {
        if (printed == nullptr) {
            EXPECT_TRUE(output().console.empty()) << what;
            return;
        }
        // An error prints exactly two console entries, the message and then the path. The check
        // has to stop the lambda when the count is wrong, because both entries are indexed below.
        ASSERT_EQ(output().console.size(), 2u) << what;
        EXPECT_NE(output().console[0].find(printed), std::string::npos) << what;
        EXPECT_NE(output().console[1].find("bad.txc"), std::string::npos) << what << ": the path follows";
    };
    for (const broken& c : cases) {
        disc.write("bad.txc", c.bytes);
        // Counted after the file is written and before it is read, so the comparison below shows
        // only what the two calls kept.
        const int blocks = zt_lowmem_getnbusedblock();
        output().clear();
        int alpha = -1, found = -1;
        EXPECT_EQ(zt_material3d_getinfotxc("bad.txc", &alpha, &found), c.info) << c.what;
        // On failure both values are set to 0. Values left untouched would add up to -2.
        if (c.info == 0) {
            EXPECT_EQ(alpha + found, 0) << c.what;
        }
        expectprinted(c.infoprinted, c.what);
        // The information call and the loader print different messages for the same file, so each
        // is checked against an empty console.
        output().clear();
        EXPECT_EQ(zt_material3d_loadtxc("bad.txc", 3, 8), nullptr) << c.what;
        expectprinted(c.loadprinted, c.what);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << c.what;
        // Each failing path must close the chunks it opened and the file itself, or these counts
        // would stay above zero.
        EXPECT_EQ(ptr_tfileglobal.nbhandle, 0) << c.what;
        EXPECT_EQ(ptr_tfileglobal.nbchunck, 0) << c.what;
    }
    // A missing file is not an error: the answers are the same as for a broken one, but nothing is
    // printed.
    output().clear();
    int alpha = -1, found = -1;
    EXPECT_EQ(zt_material3d_getinfotxc("missing.txc", &alpha, &found), 0);
    EXPECT_EQ(alpha + found, 0);
    EXPECT_EQ(zt_material3d_loadtxc("missing.txc", 3, 8), nullptr);
    EXPECT_TRUE(output().console.empty());
}

// ---------------------------------------------------------------------------------------------
// Getting textures

class CachedTexture : public MaterialTest
{
protected:
    // The directory is created on disk but not yet given to the cache, so each test chooses
    // whether .txc files are used. The base fixture is set up first, as creating the directory and
    // the material relies on it.
    void SetUp() override
    {
        MaterialTest::SetUp();
        zt_file_createdirectory("textures");
        wall = material(picture(16, 16, 24));
        zt_bitmap_setname(wall->bitmap, "wall");
    }
    void TearDown() override
    {
        // The material goes before the base fixture ends, while the engine it was made with is
        // still set up.
        zt_material3d_free(wall);
        MaterialTest::TearDown();
    }
    // Repaints the material's picture, keeping its name, so that a texture shows where it
    // came from.
    void repaint(zt_argb colour)
    {
        // The material owns its picture, so the old one is freed before it is replaced. The new
        // picture is 32 bits deep, whereas the one from SetUp has 24.
        zt_bitmap_free(wall->bitmap);
        wall->bitmap = solid(16, colour, "wall");
    }
    // The texture the cache gives, compared with the one made from the picture now.
    bool generated(int type, int size)
    {
        // After a repaint this tells the sources apart: a texture read from an older file or kept
        // in memory shows the old colour and compares unequal. Both textures belong to the caller
        // and are freed here.
        zt_tbitmap* got = zt_material3d_getcachedtexture(wall, type, size);
        zt_tbitmap* made = zt_material3d_generatetexture(wall, nullptr, type, size);
        const bool same = samepixels(got, made);
        zt_bitmap_free(got);
        zt_bitmap_free(made);
        return same;
    }
    zt_tmaterial3d* wall = nullptr;
};

TEST_F(CachedTexture, WithoutDirectoryTexturesAreMadeFromThePicture)
{
    zt_testgamemasks();
    EXPECT_TRUE(generated(3, 8));
    // A size of zero or less means that there is no such file: without a directory nothing is
    // written.
    EXPECT_LE(zt_file_getsize("wall.txc"), 0);
    EXPECT_EQ(zt_material3d_getcachedtexture(nullptr, 3, 8), nullptr);
    zt_tmaterial3d* bare = zt_material3d_new();
    EXPECT_EQ(zt_material3d_getcachedtexture(bare, 3, 8), nullptr);
    zt_material3d_free(bare);
}

// The first request writes the file (saying so on the console), later ones read it.
TEST_F(CachedTexture, FirstRequestWritesTheFileLaterOnesReadIt)
{
    // The directory may be given with or without a closing slash. Both must lead to the same file.
    for (const char* directory : {"textures", "textures/"}) {
        // Removes the file left by the first pass, so that the second pass has a first request
        // too.
        zt_file_kill("textures/wall.txc");
        zt_material3d_setcachedtexturedirectory(directory);
        zt_testgamemasks();
        // The previous pass left the picture blue, so the first colour is set again before the
        // file is written.
        repaint({255, 200, 100, 50});
        output().clear();
        EXPECT_TRUE(generated(3, 16));
        EXPECT_EQ(printedcount("Saving TXC:"), 1) << directory;
        EXPECT_TRUE(output().printed("textures/wall.txc")) << directory;
        EXPECT_EQ(btchs(disc.read("textures/wall.txc")).size(), 15u) << "types 1, 3, 5 at 16, 8, 4, 2, 1";

        // Made from the picture while it still has the colour that went into the file. It is the
        // reference for everything read back after the repaint.
        zt_tbitmap* first = zt_material3d_generatetexture(wall, nullptr, 3, 16);
        repaint({255, 0, 0, 255});
        zt_tbitmap* second = zt_material3d_getcachedtexture(wall, 3, 16);
        EXPECT_TRUE(samepixels(second, first)) << "read from the file";
        zt_bitmap_free(second);
        // Type 10 is the stored type 3 with its bytes swapped.
        zt_tbitmap* swapped = zt_material3d_getcachedtexture(wall, 10, 16);
        // Swapping the bytes back turns type 10 into type 3. The repainted picture is blue, so a
        // match proves that the derived type came from the file as well.
        swap16(swapped);
        EXPECT_TRUE(samepixels(swapped, first));
        zt_bitmap_free(swapped);
        zt_bitmap_free(first);
        EXPECT_EQ(printedcount("Saving TXC:"), 1) << directory;
    }
}

// A request for a type whose mask is off still writes a missing file, with the types whose
// masks are on; once the file exists such requests are made from the picture.
TEST_F(CachedTexture, MaskedOffTypeWritesAMissingFileOnly)
{
    zt_material3d_setcachedtexturedirectory("textures");
    zt_testgamemasks();
    // Type 0 is not among the types the game masks store, so the result comes from the picture,
    // yet the missing file is still written with types 1, 3 and 5.
    EXPECT_TRUE(generated(0, 16));
    EXPECT_EQ(printedcount("Saving TXC:"), 1);
    const std::string file = disc.read("textures/wall.txc");
    EXPECT_EQ(btchs(file).front(), std::make_pair(1, 16));
    repaint({255, 0, 255, 0});
    EXPECT_TRUE(generated(0, 16));
    // The file holds sizes from 16 down, so 64 has to be made from the repainted picture. The file
    // is not extended with the new size.
    EXPECT_TRUE(generated(3, 4 * 16)) << "a size the file lacks";
    EXPECT_EQ(printedcount("Saving TXC:"), 1);
    EXPECT_EQ(disc.read("textures/wall.txc"), file);
    // A file whose header does not read is written again.
    disc.write("textures/wall.txc", "junk");
    EXPECT_TRUE(generated(3, 16));
    EXPECT_EQ(printedcount("Saving TXC:"), 2);
    EXPECT_EQ(btchs(disc.read("textures/wall.txc")).size(), 15u);
}

// Which stored texture serves a request: each stored type of the file has its own colour, the
// picture another one.
TEST_F(CachedTexture, StoredTypeFollowsTheMasks)
{
    // Types 1 and 2 have no colour because no block textures are put in this file. The loop below
    // leaves out the same two types.
    const zt_argb kColour[ZT_MATERIAL3D_STOREDTYPES] = {
        {255, 255, 0, 0},  {}, {}, {255, 0, 255, 0}, {255, 0, 0, 255}, {255, 255, 255, 0}, {255, 0, 255, 255},
        {255, 255, 0, 255}};
    // Black differs from each stored colour by far more than near() allows, so a texture made from
    // the picture cannot pass for a stored one.
    const zt_argb kPicture = {255, 0, 0, 0};
    int handle = -1;
    zt_file_open("textures/wall.txc", &handle, 0);
    zt_filechunck_openwrite(handle, "TXCH");
    zt_filechunck_writeintchunck(handle, "VERS", 6400);
    zt_filechunck_writeintchunck(handle, "ALPH", 0);
    for (int type : {0, 3, 4, 5, 6, 7}) {
        zt_tbitmap* colour = solid(8, kColour[type]);
        zt_tbitmap* texture = zt_material3d_generatetexture(nullptr, colour, type, 8);
        // Chunks nest: the BTCH is opened inside the TXCH and receives TYPE, SIZE and the PKRD
        // written by the picture module. The inner chunk is closed before the next one begins, and
        // the TXCH is closed last.
        zt_filechunck_openwrite(handle, "BTCH");
        zt_filechunck_writeintchunck(handle, "TYPE", type);
        zt_filechunck_writeintchunck(handle, "SIZE", 8);
        zt_bitmap_savechunck(texture, handle);
        zt_filechunck_close(handle);
        zt_bitmap_free(texture);
        zt_bitmap_free(colour);
    }
    zt_filechunck_close(handle);
    zt_file_close(handle);
    repaint(kPicture);

    // Masks off, the request, and the stored type that serves it (-1: the picture).
    struct lookup
    {
        std::vector<int> off;
        int requested, stored;
    };
    // Derived types go to their stored type first: 8, 11 and 12 to 4, 9 to 7, 10 to 3. If that
    // mask is off a substitute is tried: 3 and 6 replace each other, as do 4 and 7, and 5 tries 7
    // and then 6. Type 0 has none. A request for 12 with mask 4 off is thus served by 7, and with
    // 4 and 7 off by the picture.
    const lookup cases[] = {
        {{}, 0, 0},         {{}, 3, 3},  {{}, 4, 4},      {{}, 5, 5},   {{}, 6, 6},       {{}, 7, 7},   {{}, 8, 4},
        {{}, 9, 7},         {{}, 10, 3}, {{}, 11, 4},     {{}, 12, 4},  {{3}, 3, 6},      {{3}, 10, 6}, {{3, 6}, 3, -1},
        {{4}, 4, 7},        {{4}, 8, 7}, {{4}, 11, 7},    {{4}, 12, 7}, {{4, 7}, 12, -1}, {{5}, 5, 7},  {{5, 7}, 5, 6},
        {{5, 6, 7}, 5, -1}, {{6}, 6, 3}, {{6, 3}, 6, -1}, {{7}, 7, 4},  {{7}, 9, 4},      {{0}, 0, -1},
    };
    zt_material3d_setcachedtexturedirectory("textures");
    for (const lookup& c : cases) {
        // All masks are switched on first, because the previous case left some of them off.
        for (int type = 0; type < ZT_MATERIAL3D_STOREDTYPES; type++)
            zt_material3d_setcachedtexturedirectorymask(type, 1);
        for (int type : c.off)
            zt_material3d_setcachedtexturedirectorymask(type, 0);
        zt_tbitmap* got = zt_material3d_getcachedtexture(wall, c.requested, 8);
        ASSERT_NE(got, nullptr) << c.requested;
        const zt_argb expected = c.stored < 0 ? kPicture : kColour[c.stored];
        // The texture has the layout of the requested type, whichever stored type served it, so it
        // is decoded by the requested type.
        const zt_argb colour = colourof(got, c.requested);
        EXPECT_TRUE(near(colour, expected))
            << "request " << c.requested << " with " << c.off.size() << " masks off: " << colour.a << " " << colour.r
            << " " << colour.g << " " << colour.b;
        zt_bitmap_free(got);
    }
    EXPECT_FALSE(output().printed("Saving TXC:"));
}

// The memory cache keeps one copy per name, type and size; names match without regard to case.
TEST_F(CachedTexture, MemoryCacheSharesTexturesByName)
{
    // Taken before the cache is used. The last check compares against it, once the second material
    // and all kept textures are gone.
    const int blocks = zt_lowmem_getnbusedblock();
    zt_material3d_setcachedtexturememory(1);
    EXPECT_EQ(zt_material3d_iscachedtexturememory(), 1);
    repaint({255, 255, 0, 0});
    // Same name in another case but a different colour, so the colour of a returned texture tells
    // which of the two pictures it was made from.
    zt_tmaterial3d* other = material(solid(16, {255, 0, 255, 0}, "WALL"));
    zt_tbitmap* first = zt_material3d_getcachedtexture(wall, 3, 8);
    zt_tbitmap* shared = zt_material3d_getcachedtexture(other, 3, 8);
    EXPECT_TRUE(samepixels(shared, first)) << "the same name shares the entry";
    // The cache hands out textures that belong to the caller. Freeing them leaves the kept entry
    // intact.
    zt_bitmap_free(first);
    zt_bitmap_free(shared);
    zt_tbitmap* own = zt_material3d_getcachedtexture(other, 3, 4);
    EXPECT_TRUE(near(colourof(own, 3), {255, 0, 255, 0})) << "a size not kept yet";
    zt_bitmap_free(own);
    // Asks for more than the 16 x 16 picture has, which raises the size reported below from 8 to
    // 32.
    zt_tbitmap* larger = zt_material3d_getcachedtexture(other, 4, 32);
    zt_bitmap_free(larger);
    int alpha = -1, size = -1;
    zt_material3d_getcachedtextureinfo(other, &alpha, &size);
    EXPECT_EQ(alpha, 1) << "the quick alpha test of the first picture (32 bits)";
    EXPECT_EQ(size, 32) << "the largest size asked for";

    // Switching off, or on again, empties the cache.
    for (int on : {0, 1}) {
        zt_material3d_setcachedtexturememory(on);
        // Before the switch this request was answered in red from the shared entry. Green shows
        // that the entry is gone and the texture was made from the second material's own picture.
        zt_tbitmap* again = zt_material3d_getcachedtexture(other, 3, 8);
        EXPECT_TRUE(near(colourof(again, 3), {255, 0, 255, 0})) << on;
        zt_bitmap_free(again);
    }
    zt_material3d_free(other);
    zt_material3d_setcachedtexturememory(0);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "switching off frees every kept texture";
}

TEST_F(CachedTexture, InfoComesFromTheCacheTheFileOrThePicture)
{
    int alpha = -1, size = -1;
    // With no memory cache and no directory in use, the answer comes from the picture: 24 bits, so
    // no alpha, and its own size of 16.
    zt_material3d_getcachedtextureinfo(wall, &alpha, &size);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(size, 16);
    // The colour is fully opaque, yet alpha is reported as 1: for a picture only the depth is
    // looked at, not the pixels.
    repaint({255, 1, 2, 3});
    zt_material3d_getcachedtextureinfo(wall, &alpha, &size);
    EXPECT_EQ(alpha, 1) << "32-bit pictures count as having alpha";

    // The file of a larger opaque picture of the same name.
    zt_testgamemasks();
    // Also 32 bits deep, but the file records the result of testing its pixels. The answer
    // changing from 1 to 0 and from 16 to 64 shows that the file takes precedence over the
    // picture.
    zt_tbitmap* large = picture(64, 64, 32);
    zt_material3d_generatetxc(large, "textures/wall.txc");
    zt_bitmap_free(large);
    zt_material3d_setcachedtexturedirectory("textures");
    zt_material3d_getcachedtextureinfo(wall, &alpha, &size);
    EXPECT_EQ(alpha, 0) << "the file's full alpha test";
    EXPECT_EQ(size, 64);

    // A start value that no answer would give: both must still be -7, hence the sum of -14.
    alpha = size = -7;
    zt_material3d_getcachedtextureinfo(nullptr, &alpha, &size);
    zt_tmaterial3d* bare = zt_material3d_new();
    zt_material3d_getcachedtextureinfo(bare, &alpha, &size);
    zt_material3d_free(bare);
    EXPECT_EQ(alpha + size, -14) << "nothing written without a picture";
}

TEST_F(CachedTexture, DirectoryAndMaskSettings)
{
    zt_material3d_setcachedtexturedirectory("textures");
    EXPECT_STREQ(zt_material3d_getcachedtexturedirectory(), "textures");
    // With the directory just set, types 0 to 4 are on and 5 to 7 are off.
    for (int type = 0; type < ZT_MATERIAL3D_STOREDTYPES; type++)
        EXPECT_EQ(zt_material3d_getcachedtexturedirectorymask(type), type <= 4 ? 1 : 0) << type;
    EXPECT_EQ(zt_material3d_getcachedtexturedirectorymask(8), 0);
    EXPECT_EQ(zt_material3d_getcachedtexturedirectorymask(-1), 0);
    // Types outside the stored range are ignored when set and read as 0, and setting them must not
    // disturb a neighbour such as type 7.
    zt_material3d_setcachedtexturedirectorymask(9, 1);
    zt_material3d_setcachedtexturedirectorymask(-1, 1);
    EXPECT_EQ(zt_material3d_getcachedtexturedirectorymask(7), 0);
    EXPECT_EQ(zt_material3d_getcachedtexturedirectorymipmap(), 1);
    zt_material3d_setcachedtexturedirectorymipmap(0);
    EXPECT_EQ(zt_material3d_getcachedtexturedirectorymipmap(), 0);
    const std::string longpath(600, 'd');
    zt_material3d_setcachedtexturedirectory(longpath.c_str());
    // The 600 characters are cut to 511 and not refused.
    EXPECT_EQ(std::strlen(zt_material3d_getcachedtexturedirectory()), 511u);
    // No .txc path fits: textures are made from the picture.
    EXPECT_TRUE(generated(3, 8));
    EXPECT_FALSE(output().printed("Saving TXC:"));
}

// Stored textures are packed with the configuration's lossless pack level; a lossy level would
// code texel data as colours and is not used.
TEST_F(CachedTexture, StoredTexturesTakeTheLosslessPackLevel)
{
    zt_testgamemasks();
    for (const char* level : {"3", "8"}) {
        configure("quindral_pack", level);
        zt_material3d_generatetxc(wall->bitmap, "p.txc");
        const std::string file = disc.read("p.txc");
        size_t at = 0;
        int packs = 0;
        // The search returns the position of the chunk's content, which is where the pack level is
        // read. Starting the next search from there moves past this chunk's tag, so each PACK is
        // counted once.
        while ((at = zt_testfindchunck(file, "PACK", at)) != std::string::npos) {
            // Level 3 is lossless and is stored as it is. Level 8 is lossy and is replaced by 0.
            EXPECT_EQ(zt_testreadle32(file, at), level[0] == '3' ? 3 : 0) << level;
            packs++;
        }
        // One PACK per stored texture: three types at the five sizes 16, 8, 4, 2 and 1.
        EXPECT_EQ(packs, 15) << level;
        zt_tbitmap* loaded = zt_material3d_loadtxc("p.txc", 3, 16);
        zt_tbitmap* made = zt_material3d_generatetexture(wall, nullptr, 3, 16);
        // The texels must come back exactly at both levels, which a lossy level could not promise.
        EXPECT_TRUE(samepixels(loaded, made)) << level;
        zt_bitmap_free(loaded);
        zt_bitmap_free(made);
    }
}

// The software renderer takes its textures through the cache: the first load of a material
// array writes the .txc file, the next one finds it.
TEST_F(CachedTexture, SoftwareRendererLoadsThroughTheCache)
{
    zt_material3d_setcachedtexturedirectory("textures");
    zt_testgamemasks();
    // The renderer uses 8-bit textures, type 0, which the game masks leave out. Switching the mask
    // on puts that type in the file, so the second load can be served from it.
    zt_material3d_setcachedtexturedirectorymask(0, 1);
    for (int load = 0; load < 2; load++) {
        EXPECT_EQ(zt_material3d_render3dloadmaterial(1, wall), 0);
        const zt_trendertexture* texture = zt_render_gettexture(wall);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->kind, ZT_RENDER_TEXTURE8);
        // Unloading between the passes makes the second load ask the cache again.
        zt_material3d_render3dunloadmaterial(1, wall);
    }
    EXPECT_EQ(printedcount("Saving TXC:"), 1);
    // Types are written in rising order, so type 0 at the picture's full size comes first.
    EXPECT_EQ(btchs(disc.read("textures/wall.txc")).front(), std::make_pair(0, 16));
}
} // namespace
