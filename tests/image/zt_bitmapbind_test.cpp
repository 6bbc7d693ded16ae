// The picture module's script bindings: what it publishes, in which order and with which result
// kinds, and how bindings report a null picture.
#include "tests/support/zt_bindtest.hpp"

#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapdct.hpp"
#include "engine/image/zt_bitmapvq.hpp"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
// Runs the picture module's functions the way a script does, by name and through numbered argument
// slots, instead of calling them directly. A test fills the slots with args, runs a binding with
// runint or runvoid, and then looks at the answer, at slots the binding has overwritten, or at
// whether a given source file reported an error. Slots keep their contents between runs, and some
// tests use that to run two bindings on one set of arguments. Pictures are created and freed
// directly, outside the bindings.
class BitmapBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and the bindings are installed on top of it, so every
        // test here can run a zt_bitmap_ name straight away.
        ZtBindTest::SetUp();
        zt_bitmap_ginstall(nullptr);
    }
};

TEST_F(BitmapBind, PublishesItsBindingsInOrder)
{
    // The position in this list is part of what is checked. A new binding has to be entered at the
    // same place as in the install function, without the zt_bitmap_ prefix, which is added below.
    const std::vector<std::string> verbs = {"install",
                                            "ginstall",
                                            "getparentclass",
                                            "setparentclass",
                                            "getglobalflag",
                                            "setglobalflag",
                                            "load",
                                            "loadchunck",
                                            "loadall",
                                            "loadpkr",
                                            "loadtxc",
                                            "loadiff",
                                            "loadpcx",
                                            "loadgif",
                                            "loadtga",
                                            "loadbmp",
                                            "loaddds",
                                            "save",
                                            "savechunck",
                                            "saveall",
                                            "savepkr",
                                            "savetxc",
                                            "savegif",
                                            "savetga",
                                            "insertloadextension",
                                            "insertsaveextension",
                                            "deleteloadextension",
                                            "deletesaveextension",
                                            "free",
                                            "create",
                                            "copy",
                                            "merge",
                                            "getquantization",
                                            "setquantization",
                                            "crunch",
                                            "getcrunch",
                                            "getname",
                                            "setname",
                                            "getsizex",
                                            "getsizey",
                                            "getsize",
                                            "setsize",
                                            "changesize",
                                            "getrawpixel",
                                            "setrawpixel",
                                            "getpixel",
                                            "drawpixel",
                                            "drawline",
                                            "drawbox",
                                            "drawbitmap",
                                            "drawbitmapblock",
                                            "drawbitmapzoom",
                                            "drawbitmapline",
                                            "drawtext",
                                            "smooth",
                                            "smoothmore",
                                            "heighttonormalmap",
                                            "normaltoheightmap",
                                            "shift",
                                            "hflip",
                                            "vflip",
                                            "rotateleft",
                                            "rotateright",
                                            "getpicture",
                                            "getptrpalette",
                                            "getpalette",
                                            "updatepalette",
                                            "setpalette",
                                            "setallpalette",
                                            "changepalette",
                                            "changeallpalette",
                                            "isalphapresent",
                                            "isalphapresentfast",
                                            "getbitpixel",
                                            "convert",
                                            "limitcolor",
                                            "dither",
                                            "getnbcolor",
                                            "pixelconvert24to8",
                                            "pixelconvert8to24",
                                            "pixelconvert24to16",
                                            "pixelconvert16to24",
                                            "pixelconvert24to15",
                                            "pixelconvert15to24",
                                            "pixelconvert16to15",
                                            "pixelconvert15to16",
                                            "pixelconvert32to16",
                                            "pixelconvert16to32",
                                            "pixelconvert32to15",
                                            "pixelconvert15to32",
                                            "pixelconvertrgbtoyuv",
                                            "pixelconvertyuvtorgb",
                                            "pixelconvertyuv24to8",
                                            "pixelconvertyuv8to24",
                                            "pixelconvertyuv24to16",
                                            "pixelconvertyuv16to24",
                                            "pixelconvert24to16cpu",
                                            "pixelconvert16to24cpu",
                                            "pixelconvert24to15cpu",
                                            "pixelconvert15to24cpu",
                                            "pixelconvert32to16cpu",
                                            "pixelconvert16to32cpu",
                                            "pixelconvert32to15cpu",
                                            "pixelconvert15to32cpu",
                                            "pixelconvertyuv24to16cpu",
                                            "pixelconvertyuv16to24cpu",
                                            "converttoargb16",
                                            "convertfromargb16",
                                            "converttoargb15",
                                            "convertfromargb15",
                                            "getzttcsize",
                                            "converttozttc",
                                            "convertfromzttc",
                                            "readdctblock",
                                            "writedctblock",
                                            "getdctbuffer",
                                            "blockconverttodct",
                                            "blockconvertfromdct",
                                            "getdctsize",
                                            "converttodct",
                                            "convertfromdct",
                                            "getvqsize",
                                            "converttovq",
                                            "convertfromvq",
                                            "newvqtable",
                                            "freevqtable",
                                            "addvqblock",
                                            "getvqnbblock",
                                            "getvqcolor",
                                            "setvqcolor",
                                            "getvqindex",
                                            "generatevq",
                                            "getloadfailure"};
    // Verbs whose binding answers with a pointer; a verb not found here is expected to answer with
    // an int. A new binding that returns a pointer therefore needs an entry in both lists. The
    // order is free here, since the set is only searched.
    const std::set<std::string> pointers = {
        "getparentclass", "load",       "loadchunck",    "loadall",      "loadpkr",    "loadtxc",       "loadiff",
        "loadpcx",        "loadgif",    "loadtga",       "loadbmp",      "loaddds",    "create",        "copy",
        "getname",        "getpicture", "getptrpalette", "getdctbuffer", "newvqtable", "getloadfailure"};
    // Owns the full names, and is filled completely before the first c_str() is taken. Were both
    // vectors filled in one loop, a growing names could move its strings and leave earlier
    // pointers dangling.
    std::vector<std::string> names;
    std::vector<zt_bindname> expected;
    for (const std::string& verb : verbs)
        names.push_back("zt_bitmap_" + verb);
    // Pairs each name with its result kind: load is in the set, so zt_bitmap_load is expected as a
    // pointer, while save is not, so zt_bitmap_save is expected as an int.
    for (size_t i = 0; i < verbs.size(); i++)
        expected.push_back({names[i].c_str(), pointers.count(verbs[i]) ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT});
    // SetUp has already installed the bindings once, so they are dropped before checkinstall is
    // handed the install function.
    zt_plugin_callbackfree();
    checkinstall(zt_bitmap_ginstall, expected);
}

// A null picture is reported, and the bindings of reads and saves answer -1, the others 0.
TEST_F(BitmapBind, NullPicturesAreReported)
{
    struct nullcase
    {
        const char* name;
        // The wanted answer belongs to the single binding and cannot be told from its group:
        // drawpixel answers -1 but drawbox 0, and crunch answers -1 as well. A script that tests
        // for failure has to know which value applies.
        int want;
    } cases[] = {{"zt_bitmap_getsizex", -1},  {"zt_bitmap_getpixel", -1},  {"zt_bitmap_crunch", -1},
                 {"zt_bitmap_savepkr", -1},   {"zt_bitmap_setpalette", 0}, {"zt_bitmap_drawbox", 0},
                 {"zt_bitmap_drawpixel", -1}, {"zt_bitmap_convert", 0},    {"zt_bitmap_limitcolor", 0},
                 {"zt_bitmap_saveall", -1}};
    for (const nullcase& c : cases) {
        // Only the picture is passed, even to bindings that take more arguments, because the null
        // must be noticed whatever the other slots hold. The cast makes the argument a void* and
        // not a nullptr_t.
        args(static_cast<void*>(nullptr));
        EXPECT_EQ(runint(c.name), c.want) << c.name;
        EXPECT_TRUE(reported("zt_bitmap.cpp")) << c.name;
    }
    // Freeing is the exception: a null picture is accepted without a report. The loop above has
    // just caused reports from the same file, so this check also relies on an earlier report not
    // carrying over.
    args(static_cast<void*>(nullptr));
    EXPECT_EQ(runint("zt_bitmap_free"), 0);
    EXPECT_FALSE(reported("zt_bitmap.cpp"));
}

TEST_F(BitmapBind, ResultsComeBackThroughTheArguments)
{
    zt_tbitmap* b = zt_bitmap_create("b", 2, 2, 32);
    zt_bitmap_drawpixel(b, 1, 1, 1, 2, 3, 4, 0, 255, 255, 255, 255);
    // Slot 0 is the picture and slots 1 and 2 are x and y. The four zeros are room for alpha, red,
    // green and blue, which the binding writes over.
    args(static_cast<void*>(b), 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(runint("zt_bitmap_getpixel"), 0);
    // The pixel was drawn as 1, 2, 3, 4 and comes back in slots 3 to 6, so each slot holds its own
    // number less 2.
    for (int slot = 3; slot < 7; slot++)
        EXPECT_EQ(zt_plugin_callbackgetintparameter(slot), slot - 2);
    // An index takes the place of x and y here, so the results begin one slot earlier, at slot 2,
    // with the alpha of entry 5.
    args(static_cast<void*>(b), 5, 0, 0, 0, 0);
    EXPECT_EQ(runint("zt_bitmap_getpalette"), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), 0);
    zt_bitmap_free(b);
}

// The working block of the DCT is reached by (x, y) within 0..7 only.
TEST_F(BitmapBind, DctBlockElements)
{
    args(2, 3, 77);
    EXPECT_EQ(runint("zt_bitmap_writedctblock"), 0);
    args(2, 3);
    EXPECT_EQ(runint("zt_bitmap_readdctblock"), 77);
    // The element lies at x + 8 * y, here 2 + 24 = 26. Reading the buffer directly shows that the
    // binding writes to the same block the C++ side uses.
    EXPECT_EQ(zt_bitmap_getdctbuffer()[2 + 8 * 3], 77);
    // Each pair is just outside one edge. By the x + 8 * y rule (8, 0) would land on element 8,
    // which is really (0, 1), (-1, 0) before the block, and (0, 8) on element 64, one past the
    // end. The written-out std::pair fixes the type for the bare braces after it.
    for (auto [x, y] : {std::pair{8, 0}, {-1, 0}, {0, 8}}) {
        args(x, y, 5);
        EXPECT_EQ(runint("zt_bitmap_writedctblock"), 0);
        // Runs on the arguments of the write just refused: x and y are still in slots 0 and 1. A
        // read outside the block answers 0 and not the 5.
        EXPECT_EQ(runint("zt_bitmap_readdctblock"), 0);
    }
    EXPECT_EQ(runvoid("zt_bitmap_getdctbuffer"), zt_bitmap_getdctbuffer());
    // The element written first still holds its 77, so the refused writes did not touch it.
    EXPECT_EQ(zt_bitmap_getdctbuffer()[2 + 8 * 3], 77);
}

// Null pictures and tables are reported; getvqcolor writes its four results back.
TEST_F(BitmapBind, CodecBindingsCheckTheirObjects)
{
    const void* none = nullptr;
    // Each codec reports under its own source file, so the file is listed next to the binding.
    // Unlike the reads and saves of plain pictures, these five all answer 0 for a null object.
    for (auto [name, file] : {std::pair{"zt_bitmap_getzttcsize", "zt_bitmapzttc.cpp"},
                              {"zt_bitmap_converttodct", "zt_bitmapdct.cpp"},
                              {"zt_bitmap_getvqsize", "zt_bitmapvq.cpp"},
                              {"zt_bitmap_getvqnbblock", "zt_bitmapvq.cpp"},
                              {"zt_bitmap_generatevq", "zt_bitmapvq.cpp"}}) {
        // The same null stands in for a picture or for a table, depending on the binding; the
        // other two slots are filled alike for all five.
        args(none, 2, none);
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported(file)) << name;
    }
    zt_tbitmap* p = zt_bitmap_create("P", 5, 5, 24);
    args(static_cast<const void*>(p), 0);
    // The plain pixels would take 5 * 5 * 3 = 75 bytes.
    EXPECT_EQ(runint("zt_bitmap_getzttcsize"), 32);
    // The picture is valid this time and the null sits in the last slot, so the report shows that
    // this argument is checked as well.
    args(static_cast<const void*>(p), 0, none);
    EXPECT_EQ(runint("zt_bitmap_converttozttc"), 0);
    EXPECT_TRUE(reported("zt_bitmapzttc.cpp"));
    args(4);
    auto* t = static_cast<zt_tvqtable*>(runvoid("zt_bitmap_newvqtable"));
    ASSERT_NE(t, nullptr);
    // Asks for three blocks, which the count read at the end confirms. They have to exist before a
    // colour is set, since the next call addresses block 2, the last of them counting from 0.
    args(static_cast<const void*>(t), 3);
    runint("zt_bitmap_addvqblock");
    args(static_cast<const void*>(t), 2, 3, 3, 9, 8, 7, 6);
    runint("zt_bitmap_setvqcolor");
    // Same block and position as the write. The zeros cannot pass for the stored colour, so the
    // values found afterwards must come from the table.
    args(static_cast<const void*>(t), 2, 3, 3, 0, 0, 0, 0);
    EXPECT_EQ(runint("zt_bitmap_getvqcolor"), 0);
    // The table, the block and the position fill slots 0 to 3, so the results start at slot 4 and
    // run 9, 8, 7, 6.
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(zt_plugin_callbackgetintparameter(4 + k), 9 - k);
    args(static_cast<const void*>(t));
    EXPECT_EQ(runint("zt_bitmap_getvqnbblock"), 3);
    // The table is still in slot 0 from the count above, so no new args call is needed. After this
    // t is no longer valid.
    runint("zt_bitmap_freevqtable");
    zt_bitmap_free(p);
}
} // namespace
