// The old paint format and loading and saving by extension, with the hooks and the fallback
// list.
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_filetestenv.hpp"
#include "tests/support/zt_picturetest.hpp"

#include "engine/core/zt_plugin.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/script/zt_vek.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace {
class PictureFiles : public ZtFileTest
{
protected:
    void SetUp() override
    {
        ZtFileTest::SetUp();
        zt_plugin_install();
        zt_testcachereset();
        g_hookcalls = 0;
    }
    void TearDown() override
    {
        zt_testcachereset();
        zt_plugin_callbackfree();
        ZtFileTest::TearDown();
    }

    static zt_tbitmap* sample(int sizex, int sizey, int bits)
    {
        zt_tbitmap* b = zt_bitmap_create("sample", sizex, sizey, bits);
        auto* p = static_cast<unsigned char*>(zt_bitmap_getpicture(b));
        for (int i = 0; i < zt_bitmap_getsize(b); i++)
            p[i] = static_cast<unsigned char>(i * 13);
        return b;
    }

public:
    static int g_hookcalls;
};
int PictureFiles::g_hookcalls = 0;

TEST_F(PictureFiles, PkrHeaderAndPixels)
{
    zt_tbitmap* b = sample(320, 200, 8);
    zt_bitmap_savepkr(b, "p.pkr");
    const std::string bytes = disc.read("p.pkr");
    ASSERT_EQ(bytes.size(), 818u + 64000 + 14);
    EXPECT_EQ(bytes.substr(0, 50), "SKENO 013f*00c7 00FF NC 00000000" + std::string(17, ' ') + '\x1A');
    EXPECT_EQ(bytes.substr(bytes.size() - 14), "Q_Voskerin_Lux");
    zt_tbitmap* back = zt_bitmap_loadpkr("dir/p.pkr");
    EXPECT_EQ(back, nullptr);
    back = zt_bitmap_loadpkr("p.pkr");
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(zt_bitmap_getname(back), "p");
    EXPECT_EQ(zt_bitmap_getsizex(back), 320);
    EXPECT_EQ(zt_bitmap_getsizey(back), 200);
    EXPECT_EQ(zt_bitmap_getsize(back), 64000);
    EXPECT_EQ(0, std::memcmp(zt_bitmap_getpicture(back), zt_bitmap_getpicture(b), 64000));
    zt_bitmap_free(b);
    zt_bitmap_free(back);
}

TEST_F(PictureFiles, PkrVariants)
{
    std::string header = "skeno 0001*0000 00ff NC 00000000" + std::string(17, ' ') + '\x1A';
    std::string palette(768, '\x05');
    disc.write("a.pkr", header + palette + "\x01\x02");
    zt_tbitmap* b = zt_bitmap_loadpkr("a.pkr");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 1, 0), 2);
    zt_bitmap_free(b);
    // Raw pixels shorter than the picture, or a file shorter than its palette, are refused.
    disc.write("s.pkr", header + palette + "\x01");
    EXPECT_EQ(zt_bitmap_loadpkr("s.pkr"), nullptr);
    disc.write("t.pkr", header.substr(0, 40));
    EXPECT_EQ(zt_bitmap_loadpkr("t.pkr"), nullptr);
    // "FC" keeps the pixels at crunch level 1 until they are used.
    header.replace(21, 2, "FC");
    disc.write("f.pkr", header + palette + std::string("\x01\x07\x09", 3));
    b = zt_bitmap_loadpkr("f.pkr");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(zt_bitmap_getcrunch(b), 1);
    zt_bitmap_free(b);
    // A 24-bit picture is written through an 8-bit copy and stays as it was.
    zt_tbitmap* c = sample(4, 4, 24);
    zt_bitmap_savepkr(c, "c.pkr");
    EXPECT_EQ(zt_bitmap_getbitpixel(c), 24);
    EXPECT_EQ(zt_file_getsize("c.pkr"), 818 + 16 + 14);
    zt_bitmap_free(c);
}

TEST_F(PictureFiles, ExtensionsChooseTheReaderWhateverTheirCase)
{
    zt_tbitmap* b = sample(5, 4, 32);
    zt_bitmap_saveall(b, "a.Tga");
    zt_tbitmap* back = zt_bitmap_loadall("a.Tga");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(zt_bitmap_getbitpixel(back), 32);
    zt_bitmap_free(back);
    // Extensions without a writer are written as .pkd files under the name.
    zt_bitmap_saveall(b, "a.bmp");
    EXPECT_EQ(disc.read("a.bmp").substr(0, 4), "PKRD");
    zt_bitmap_free(b);
}

TEST_F(PictureFiles, MissingFilesAreLookedForUnderTheOtherExtensions)
{
    zt_tbitmap* b = sample(3, 3, 16);
    zt_bitmap_save(b, "dir_tree.pkd");
    zt_tbitmap* back = zt_bitmap_loadall("dir_tree.jpg");
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(zt_bitmap_getname(back), "dir_tree");
    zt_bitmap_free(back);
    zt_bitmap_savepkr(b, "house.pkr");
    back = zt_bitmap_loadall("house.tga");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(zt_bitmap_getbitpixel(back), 8);
    zt_bitmap_free(back);
    EXPECT_EQ(zt_bitmap_loadall("nothing"), nullptr);
    zt_bitmap_free(b);
}

void* jpgreader(zt_tvekcontainer*, zt_tplugin*)
{
    PictureFiles::g_hookcalls++;
    auto* buffer = static_cast<char*>(zt_plugin_callbackgetvoidparameter(1));
    if (buffer != nullptr) {
        std::strcpy(buffer, "jpg");
        return nullptr;
    }
    return nullptr;
}

int jpgwriter(zt_tvekcontainer*, zt_tplugin*)
{
    PictureFiles::g_hookcalls++;
    auto* buffer = static_cast<char*>(zt_plugin_callbackgetvoidparameter(2));
    if (buffer != nullptr)
        std::strcpy(buffer, "JPG");
    return 0;
}

TEST_F(PictureFiles, HooksAreAskedForTheirExtension)
{
    zt_plugin_callbackinsert("zt_bitmap_extensionload", jpgreader);
    zt_plugin_callbackinsert("zt_bitmap_extensionsave", jpgwriter);
    zt_tbitmap* b = sample(2, 2, 8);
    zt_bitmap_save(b, "pic.pkd");
    // The reader handles jpg but gives nothing: the fallback list still finds the .pkd file.
    zt_tbitmap* back = zt_bitmap_loadall("pic.JPG");
    EXPECT_EQ(g_hookcalls, 2);
    ASSERT_NE(back, nullptr);
    zt_bitmap_free(back);
    zt_bitmap_saveall(b, "out.jpg");
    EXPECT_EQ(g_hookcalls, 4);
    EXPECT_EQ(zt_file_getsize("out.jpg"), 0);
    zt_bitmap_free(b);
}

// A texture cache file read as a picture: the first stored type of the reader's order for the
// file's alpha flag, widened back to a picture of the module.
struct ttxccase
{
    const char* what;
    bool alpha;
    std::vector<int> masks;
    int bits;       // of the picture read back
    int maxerror;   // largest channel difference from the source picture
    bool samealpha; // false: the alpha bit of ARGB1555 widens to 128, not 255
};

TEST_F(PictureFiles, TextureCacheFilesAreReadAndWrittenByExtension)
{
    const ttxccase cases[] = {
        {"opaque, every type: the 24-bit one", false, {0, 1, 2, 3, 4, 5, 6, 7}, 24, 0, true},
        {"opaque, types 1 and 6: 6 as it is", false, {1, 6}, 24, 0, true},
        {"opaque, zttc blocks decoded", false, {1}, 24, 24, true},
        {"opaque, 16 bits", false, {3}, 16, 8, true},
        {"opaque, 8 bits", false, {0}, 8, 16, true},
        {"alpha, every type: the 32-bit one", true, {0, 1, 2, 3, 4, 5, 6, 7}, 32, 0, true},
        {"alpha, ARGB1555 widened", true, {5}, 32, 8, false},
        {"alpha, ARGB4444 widened", true, {4}, 32, 17, true},
        {"alpha, zttc blocks with alpha decoded", true, {2}, 32, 24, true},
    };
    for (const ttxccase& c : cases) {
        zt_testcachereset();
        for (int type : c.masks)
            zt_material3d_setcachedtexturedirectorymask(type, 1);
        // Smooth colours the block codecs keep closely; alpha either opaque or clear, which
        // every stored type keeps apart.
        zt_tbitmap* b = zt_testpicture(16, 16, c.alpha ? 32 : 24, [&](int x, int y) {
            return zt_argb{c.alpha && x >= 8 ? 0 : 255, 64 + 8 * x, 200 - 4 * y, 100 + 2 * (x + y)};
        });
        zt_bitmap_saveall(b, "pic.TXC");
        EXPECT_EQ(disc.read("pic.TXC").substr(0, 4), "TXCH") << c.what;
        for (const char* name : {"pic.TXC", "pic.gif"}) {
            zt_tbitmap* back = zt_bitmap_loadall(name);
            ASSERT_NE(back, nullptr) << c.what << " " << name;
            EXPECT_EQ(zt_bitmap_getsizex(back), 16) << c.what;
            EXPECT_EQ(zt_bitmap_getsizey(back), 16) << c.what;
            EXPECT_EQ(zt_bitmap_getbitpixel(back), c.bits) << c.what;
            EXPECT_LE(zt_testmaxerror(back, b, c.alpha && c.samealpha), c.maxerror) << c.what;
            if (c.alpha) {
                EXPECT_EQ(zt_testpixel(back, 8, 0).a, 0) << c.what << ": clear stays clear";
            }
            zt_bitmap_free(back);
        }
        zt_bitmap_free(b);
    }
}

TEST_F(PictureFiles, TextureCacheSavingEnablesEveryType)
{
    for (int type = 0; type < 8; type++)
        zt_material3d_setcachedtexturedirectorymask(type, 0);
    zt_tbitmap* b = sample(4, 4, 32);
    zt_bitmap_savetxc(b, "t.txc");
    for (int type = 0; type < 8; type++)
        EXPECT_EQ(zt_material3d_getcachedtexturedirectorymask(type), 1);
    EXPECT_EQ(zt_material3d_getcachedtexturedirectorymipmap(), 1);
    EXPECT_EQ(zt_bitmap_loadtxc("missing.txc"), nullptr);
    zt_bitmap_free(b);
}
} // namespace
