// The engine's picture format: round trips at every lossless level, the older layouts, and a
// table of damaged files that must load as null and leave nothing behind.
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_filetestenv.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/image/zt_bitmap.hpp"

#include <cstring>
#include <string>

namespace {
// Tests either save a real picture or assemble a record chunk by chunk, then read it back through
// the loader. Pictures from patterned, loadbytes and zt_bitmap_load belong to the test, which
// releases them with zt_bitmap_free.
class Pkd : public ZtFileTest
{
protected:
    // A picture whose bytes differ from their neighbours.
    static zt_tbitmap* patterned(int sizex, int sizey, int bits)
    {
        zt_tbitmap* b = zt_bitmap_create("patterned", sizex, sizey, bits);
        // The picture reports its own byte count, so the pattern fills the buffer exactly whatever
        // the depth: 13 x 7 at 24 bits takes 273 bytes.
        const std::string bytes = pattern(zt_bitmap_getsize(b));
        std::memcpy(zt_bitmap_getpicture(b), bytes.data(), bytes.size());
        return b;
    }

    // Each call overwrites p.pkd, so one record replaces the last. The result may be null, which
    // is what the damaged records expect.
    zt_tbitmap* loadbytes(const std::string& bytes)
    {
        disc.write("p.pkd", bytes);
        return zt_bitmap_load("p.pkd");
    }

    // Copies the bytes as they are held at that moment, which for a crunched picture is the packed
    // stream. The explicit length keeps zero bytes, where a plain C string would stop.
    static std::string bytesof(const zt_tbitmap* b)
    {
        return std::string(static_cast<const char*>(zt_bitmap_getpicture(b)),
                           static_cast<size_t>(zt_bitmap_getsize(b)));
    }

    // The size argument goes into SIZE without being compared with any data, so a record can claim
    // 200 bytes while its PICT holds 4. A negative version leaves VERS out.
    static std::string ints(int version, int x, int y, int bits, int level, int size)
    {
        std::string out;
        if (version >= 0)
            out += zt_testchunck("VERS", zt_testle32(version));
        return out + zt_testchunck("SIZX", zt_testle32(x)) + zt_testchunck("SIZY", zt_testle32(y)) +
               zt_testchunck("BITP", zt_testle32(bits)) + zt_testchunck("PACK", zt_testle32(level)) +
               zt_testchunck("SIZE", zt_testle32(size));
    }

    // A name field of 512 bytes, as versions before 6225 store it.
    static std::string namefield(const std::string& name)
    {
        // The replaced span is as long as the name, so the field stays 512 bytes with zeros after
        // the name. A name shorter than 512 characters therefore keeps its terminator.
        std::string field(512, '\0');
        field.replace(0, name.size(), name);
        return field;
    }
};

TEST_F(Pkd, EveryLosslessLevelRoundTripsByteForByte)
{
    for (int level = 0; level <= 5; level++) {
        zt_tbitmap* b = patterned(13, 7, 24);
        zt_bitmap_setname(b, "level");
        zt_bitmap_crunch(b, level);
        zt_bitmap_save(b, "p.pkd");
        zt_tbitmap* back = zt_bitmap_load("p.pkd");
        // The assertion ends the test on null, since the lines below read from the picture; the
        // streamed level tells which pass failed.
        ASSERT_NE(back, nullptr) << level;
        EXPECT_STREQ(zt_bitmap_getname(back), "level");
        EXPECT_EQ(zt_bitmap_getcrunch(back), level);
        EXPECT_EQ(zt_bitmap_getsize(back), zt_bitmap_getsize(b));
        // Both pictures are still packed here, so this compares the stored streams. Once both are
        // crunched to level 0, the same comparison covers the unpacked bytes.
        EXPECT_EQ(bytesof(back), bytesof(b));
        zt_bitmap_crunch(b, 0);
        zt_bitmap_crunch(back, 0);
        EXPECT_EQ(bytesof(back), bytesof(b));
        zt_bitmap_free(b);
        zt_bitmap_free(back);
    }
}

TEST_F(Pkd, PaletteIsStoredAsPackedEntriesOnlyForEightBits)
{
    zt_tbitmap* b = patterned(5, 5, 8);
    // The channels follow different formulas, so swapped channels or shifted entries would show:
    // entry 10 holds 10, 245, 5 and 7.
    for (int i = 0; i < 256; i++)
        zt_bitmap_setpalette(b, i, i, 255 - i, i / 2, 7);
    zt_bitmap_save(b, "p.pkd");
    zt_tbitmap* back = zt_bitmap_load("p.pkd");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(0, std::memcmp(zt_bitmap_getptrpalette(back), zt_bitmap_getptrpalette(b), ZT_BITMAP_PALETTEBLOCK));
    zt_tbitmap* b24 = patterned(2, 2, 24);
    zt_bitmap_save(b24, "q.pkd");
    EXPECT_EQ(zt_testfindchunck(disc.read("q.pkd"), "PALE"), std::string::npos);
    zt_tbitmap* back24 = zt_bitmap_load("q.pkd");
    const std::string zeros(ZT_BITMAP_PALETTEBLOCK, '\0');
    // With no PALE chunk to read, the loaded palette still has to be all zeros rather than
    // whatever the memory held.
    EXPECT_EQ(0, std::memcmp(zt_bitmap_getptrpalette(back24), zeros.data(), zeros.size()));
    for (zt_tbitmap* p : {b, back, b24, back24})
        zt_bitmap_free(p);
}

TEST_F(Pkd, EmptyNameLoadsAsNullPictureAndNullPictureWritesAnEmptyChunk)
{
    zt_tbitmap* b = patterned(1, 1, 16);
    zt_bitmap_setname(b, "");
    zt_bitmap_save(b, "p.pkd");
    zt_tbitmap* back = zt_bitmap_load("p.pkd");
    EXPECT_STREQ(zt_bitmap_getname(back), "Null_picture");
    zt_bitmap_free(b);
    zt_bitmap_free(back);
    int handle = open("n.pkd", 0);
    // Eight bytes are the chunk header alone. The file size is checked too, so the returned count
    // must agree with what reached the disc, and loading that file gives null again.
    EXPECT_EQ(zt_bitmap_savechunck(nullptr, handle), 8);
    zt_file_close(handle);
    EXPECT_EQ(disc.read("n.pkd").size(), 8u);
    EXPECT_EQ(zt_bitmap_load("n.pkd"), nullptr);
}

TEST_F(Pkd, OldLayoutsLoad)
{
    // Without VERS: version 1280, a HEAD chunk whose 16-byte name keeps 15 characters.
    std::string head = "ABCDEFGHIJKLMNOP" + zt_testle32(0) + zt_testle32(2) + zt_testle32(1) + zt_testle32(8) +
                       zt_testle32(0) + zt_testle32(2);
    // 768 bytes are 256 entries of three, entry n starting at byte 3n. Bytes 3 to 5 are thus
    // colour 1, which the first PICT byte selects, so pixel (0, 0) reads 10, 20, 30. The triples
    // carry no alpha, hence the 0.
    std::string rgb(768, '\0');
    rgb[3] = 10, rgb[4] = 20, rgb[5] = 30;
    zt_tbitmap* b = loadbytes(zt_testchunck("PKRD", zt_testchunck("HEAD", head) + zt_testchunck("PALE", rgb) +
                                                        zt_testchunck("PICT", std::string("\x01\x00", 2))));
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(zt_bitmap_getname(b), "ABCDEFGHIJKLMNO");
    int a, r, g, bl;
    zt_bitmap_getpixel(b, 0, 0, &a, &r, &g, &bl);
    EXPECT_EQ(std::vector<int>({a, r, g, bl}), std::vector<int>({0, 10, 20, 30}));
    zt_bitmap_free(b);

    // Version 1285: a 512-byte name field, colours without alpha.
    b = loadbytes(zt_testchunck("PKRD", zt_testchunck("NAME", namefield("old")) + ints(1285, 1, 1, 8, 0, 1) +
                                            zt_testchunck("PALE", rgb) +
                                            zt_testchunck("PICT", std::string(1, '\x01'))));
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(zt_bitmap_getname(b), "old");
    for (int i = 0; i < 256; i++) {
        zt_bitmap_getpalette(b, i, &a, &r, &g, &bl);
        EXPECT_EQ(a, 0);
    }
    zt_bitmap_free(b);

    // Version 6226: the name as a length and bytes.
    b = loadbytes(zt_testchunck("PKRD", zt_testchunck("NAME", zt_testle32(4) + "tree") + ints(6226, 1, 1, 16, 0, 2) +
                                            zt_testchunck("PICT", std::string("\x34\x12", 2))));
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(zt_bitmap_getname(b), "tree");
    // Sixteen-bit pixels lie low byte first: 0x34 followed by 0x12 reads as 0x1234.
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), 0x1234);
    zt_bitmap_free(b);
}

// Damaged or impossible records: each loads as null and leaves no block behind.
TEST_F(Pkd, UnsoundFilesLoadAsNull)
{
    // A sound name of length 1 and four bytes of data, enough for one pixel of 32 bits, are shared
    // by the cases, so a refusal comes from the damage each one names.
    const std::string name = zt_testchunck("NAME", zt_testle32(1) + "x");
    const std::string pict4 = zt_testchunck("PICT", std::string(4, '\x07'));
    // Several cases turn on arithmetic. Two pixels of 32 bits need 8 bytes but get 4; 8000 x 8000
    // claims 256,000,000 raw bytes, and 16384 x 16384 a full 2^30. The square of 2147483647 leaves
    // 1 in 32 bits, so a wrapped size would be 4 bytes and match PICT, which is why the sides need
    // checking before they are multiplied.
    struct damaged
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no PICT", zt_testchunck("PKRD", name + ints(6226, 1, 1, 16, 0, 2))},
        {"no SIZY", zt_testchunck("PKRD", name + zt_testchunck("VERS", zt_testle32(6226)) +
                                              zt_testchunck("SIZX", zt_testle32(1)) + pict4)},
        {"zero width", zt_testchunck("PKRD", name + ints(6226, 0, 1, 32, 0, 0) + pict4)},
        {"negative height", zt_testchunck("PKRD", name + ints(6226, 1, -1, 32, 0, 4) + pict4)},
        {"12 bits", zt_testchunck("PKRD", name + ints(6226, 1, 1, 12, 0, 4) + pict4)},
        {"level 11", zt_testchunck("PKRD", name + ints(6226, 1, 1, 32, 11, 4) + pict4)},
        {"level 7 at 16 bits", zt_testchunck("PKRD", name + ints(6226, 1, 1, 16, 7, 4) + pict4)},
        {"level 9 at 32 bits", zt_testchunck("PKRD", name + ints(6226, 1, 1, 32, 9, 4) + pict4)},
        {"short raw data", zt_testchunck("PKRD", name + ints(6226, 2, 1, 32, 0, 4) + pict4)},
        {"SIZE past PICT", zt_testchunck("PKRD", name + ints(6226, 8, 8, 32, 5, 200) + pict4)},
        {"huge raw from few bytes", zt_testchunck("PKRD", name + ints(6226, 8000, 8000, 32, 5, 4) + pict4)},
        {"too large to exist", zt_testchunck("PKRD", name + ints(6226, 16384, 16384, 32, 5, 4) + pict4)},
        {"sides whose product wraps",
         zt_testchunck("PKRD", name + ints(6226, 2147483647, 2147483647, 32, 5, 4) + pict4)},
        {"name longer than its chunk",
         zt_testchunck("PKRD", zt_testchunck("NAME", zt_testle32(400)) + ints(6226, 1, 1, 32, 0, 4))},
        {"8 bits without PALE", zt_testchunck("PKRD", name + ints(6226, 2, 2, 8, 0, 4) + pict4)},
    };
    for (const damaged& c : cases) {
        // The count is taken anew for each case, so blocks held before the load do not matter and
        // a leak is charged to the record that caused it. The checks do not stop the loop, so the
        // remaining cases still run.
        const int blocks = zt_lowmem_getnbusedblock();
        EXPECT_EQ(loadbytes(c.bytes), nullptr) << c.what;
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << c.what;
        // The chunk table is shared by all files, so a refused load must also empty it, or the
        // next load would start with stale entries.
        EXPECT_EQ(ptr_tfileglobal.nbchunck, 0) << c.what;
    }
}

TEST_F(Pkd, ChunkIsFoundInsideAnotherFile)
{
    zt_tbitmap* b = patterned(3, 2, 32);
    int handle = open("level.dat", 0);
    // Seven bytes come first, so the record begins at offset 7, the value passed to the loader
    // along with the size of the whole file.
    zt_file_write(handle, "padding", 7);
    zt_bitmap_savechunck(b, handle);
    zt_file_close(handle);
    handle = open("level.dat", 1);
    zt_tbitmap* back = zt_bitmap_loadchunck(handle, zt_file_getsize("level.dat"), 7);
    zt_file_close(handle);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(bytesof(back), bytesof(b));
    zt_bitmap_free(b);
    zt_bitmap_free(back);
}

// A save that cannot complete leaves the old file as it was.
TEST_F(Pkd, SaveReplacesTheFileOnlyWhenComplete)
{
    disc.write("keep.pkd", "old");
    zt_bitmap_save(nullptr, "keep.pkd");
    EXPECT_EQ(disc.read("keep.pkd"), "old");
    zt_tbitmap* b = patterned(2, 2, 8);
    zt_bitmap_save(b, "keep.pkd");
    // The leading tag shows that the complete save did replace the old text.
    EXPECT_EQ(disc.read("keep.pkd").substr(0, 4), "PKRD");
    zt_bitmap_free(b);
}
} // namespace
