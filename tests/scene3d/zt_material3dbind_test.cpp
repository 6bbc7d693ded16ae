// The material module's script bindings: what zt_material3d_ginstall publishes, and runs that
// read records and texts, write out-results back and report null records.
#include "tests/scene3d/zt_material3dtest.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/script/zt_vektools.hpp"

namespace {

// Short names for the result types in the installation table below.
constexpr int I = ZT_VEK_TYPEINT;
constexpr int P = ZT_VEK_TYPEPOINTER;

// The material bindings run here without a script: args lays out the parameters, runint or runvoid
// calls a function by its name, and results are read back from the same parameters.
class MaterialBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_bitmap_install();
        // The cache settings are global, and tests here change the directory, the type mask, the
        // mipmap switch and the memory switch. They are reset before and after each test so that
        // no setting leaks into another.
        zt_testcachereset();
        zt_material3d_ginstall(nullptr);
    }
    void TearDown() override
    {
        zt_testcachereset();
        ZtBindTest::TearDown();
    }
    // Gives args a null of pointer type. A literal 0 would be passed as an int, and the functions
    // expect a pointer in that place.
    static const void* none() { return nullptr; }
    zt_testfolder disc;
};

TEST_F(MaterialBind, InstallPublishesEveryFunction)
{
    // SetUp has already installed the bindings, so they are dropped first; what is found
    // afterwards comes from the call under test.
    zt_plugin_callbackfree();
    // Each pair is a published name and the type of its result. P marks functions that answer a
    // record, a picture or a text, such as zt_material3d_getcachedtexturedirectory; functions
    // called just for their effect are listed as I.
    checkinstall(zt_material3d_ginstall, {{"zt_material3d_ginstall", I},
                                          {"zt_material3d_getparentclass", P},
                                          {"zt_material3d_setparentclass", I},
                                          {"zt_material3d_new", P},
                                          {"zt_material3d_create", P},
                                          {"zt_material3d_load", P},
                                          {"zt_material3d_save", I},
                                          {"zt_material3d_loadchunck", P},
                                          {"zt_material3d_savechunck", I},
                                          {"zt_material3d_free", I},
                                          {"zt_material3d_copy", P},
                                          {"zt_material3d_check", I},
                                          {"zt_material3d_checkbitmap", I},
                                          {"zt_material3d_getbitmap", P},
                                          {"zt_material3d_setbitmap", I},
                                          {"zt_material3d_gethandle3dindex", I},
                                          {"zt_material3d_sethandle3dindex", I},
                                          {"zt_material3d_gethandle3d", P},
                                          {"zt_material3d_sethandle3d", I},
                                          {"zt_material3d_render3dloadmaterial", I},
                                          {"zt_material3d_render3dunloadmaterial", I},
                                          {"zt_material3d_generatetexture", P},
                                          {"zt_material3d_getcachedtextureinfo", I},
                                          {"zt_material3d_getcachedtexture", P},
                                          {"zt_material3d_getcachedtexturedirectory", P},
                                          {"zt_material3d_setcachedtexturedirectory", I},
                                          {"zt_material3d_getcachedtexturedirectorymipmap", I},
                                          {"zt_material3d_setcachedtexturedirectorymipmap", I},
                                          {"zt_material3d_getcachedtexturedirectorymask", I},
                                          {"zt_material3d_setcachedtexturedirectorymask", I},
                                          {"zt_material3d_iscachedtexturememory", I},
                                          {"zt_material3d_setcachedtexturememory", I},
                                          {"zt_material3d_getinfotxc", I},
                                          {"zt_material3d_loadtxc", P},
                                          {"zt_material3d_generatetxc", I},
                                          {"zt_material3d_disableanimation", I},
                                          {"zt_material3d_isanimationenabled", I},
                                          {"zt_material3d_setanimationtypeblock", I},
                                          {"zt_material3d_isanimationtypeblock", I},
                                          {"zt_material3d_setanimationtypescroll", I},
                                          {"zt_material3d_isanimationtypescroll", I},
                                          {"zt_material3d_setanimationtypewave", I},
                                          {"zt_material3d_isanimationtypewave", I},
                                          {"zt_material3d_setanimationtypetexture", I},
                                          {"zt_material3d_isanimationtypetexture", I},
                                          {"zt_material3d_getanimationspeed", I},
                                          {"zt_material3d_setanimationspeed", I},
                                          {"zt_material3d_getanimationsize", I},
                                          {"zt_material3d_setanimationsize", I},
                                          {"zt_material3d_getmipmap", I},
                                          {"zt_material3d_setmipmap", I},
                                          {"zt_material3d_getfiltering", I},
                                          {"zt_material3d_setfiltering", I},
                                          {"zt_material3d_getcompression", I},
                                          {"zt_material3d_setcompression", I},
                                          {"zt_material3d_isdynamic", I},
                                          {"zt_material3d_setdynamic", I},
                                          {"zt_material3d_edit", I},
                                          {"zt_material3d_arraygetbitmap", P},
                                          {"zt_material3d_arraygetmaterial", P},
                                          {"zt_material3d_arraygetmaterialindex", I},
                                          {"zt_material3d_arrayinsert", I},
                                          {"zt_material3d_arrayinsertreference", I},
                                          {"zt_material3d_arrayfree", I},
                                          {"zt_material3d_arrayfreereference", I}});
}

// Functions of one material report a null one and answer 0 or null.
TEST_F(MaterialBind, NullMaterialsAreReported)
{
    const char* intfunctions[] = {"zt_material3d_free",
                                  "zt_material3d_check",
                                  "zt_material3d_setparentclass",
                                  "zt_material3d_save",
                                  "zt_material3d_savechunck",
                                  "zt_material3d_setbitmap",
                                  "zt_material3d_sethandle3d",
                                  "zt_material3d_getcachedtextureinfo",
                                  "zt_material3d_isanimationtypewave",
                                  "zt_material3d_setanimationtypeblock",
                                  "zt_material3d_getanimationspeed",
                                  "zt_material3d_setanimationspeed",
                                  "zt_material3d_getanimationsize",
                                  "zt_material3d_setanimationsize",
                                  "zt_material3d_setmipmap",
                                  "zt_material3d_edit",
                                  "zt_material3d_checkbitmap",
                                  "zt_material3d_generatetxc"};
    for (const char* name : intfunctions) {
        // One parameter list serves functions with different signatures, and 5 and 6 merely fill
        // the places behind the null. The null must be noticed before those are used:
        // zt_material3d_save and zt_material3d_generatetxc take a file name there and would
        // otherwise treat 5 as a text.
        args(none(), 5, 6);
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_material3d.cpp")) << name;
    }
    for (const char* name : {"zt_material3d_getparentclass", "zt_material3d_copy", "zt_material3d_getbitmap",
                             "zt_material3d_gethandle3d", "zt_material3d_getcachedtexture"}) {
        // The functions that answer a pointer run through runvoid. 3 and 8 are the type and size
        // for the cached texture; the other functions have no use for them.
        args(none(), 3, 8);
        EXPECT_EQ(runvoid(name), nullptr) << name;
        EXPECT_TRUE(reported("zt_material3d.cpp")) << name;
    }
    // This function can start from a material or from a picture, so both places are null here, and
    // type and size move one place along.
    args(none(), none(), 3, 8);
    EXPECT_EQ(runvoid("zt_material3d_generatetexture"), nullptr);
    EXPECT_TRUE(reported("zt_material3d.cpp")) << "neither a material nor a picture";
    // The handle index is read and written without a report.
    args(none(), 4);
    // One parameter list serves both calls: the setter takes the 4 and the getter looks no further
    // than the null material. Both answer 0 quietly, unlike the functions above.
    EXPECT_EQ(runint("zt_material3d_sethandle3dindex"), 0);
    EXPECT_EQ(runint("zt_material3d_gethandle3dindex"), 0);
    EXPECT_FALSE(reported("zt_material3d.cpp"));
}

TEST_F(MaterialBind, OutResultsGoBackIntoTheArguments)
{
    zt_tmaterial3d* m = zt_material3d_new();
    // Block sizes are held to 0..7, so 9 is stored as 7 and -2 as 0.
    args(static_cast<const void*>(m), 9, -2);
    runint("zt_material3d_setanimationsize");
    args(static_cast<const void*>(m), 0, 0);
    runint("zt_material3d_getanimationsize");
    // A script passes variables in these places, so the getter has to write its results over
    // parameters 1 and 2. The 7 replaces the 0 that was passed in.
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 7);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), 0);

    args(static_cast<const void*>(m), 12);
    runint("zt_material3d_sethandle3dindex");
    EXPECT_EQ(m->handle3dindex, 12);
    // -1 marks both places as untouched, so the check after the call can tell a skipped write from
    // a written 0.
    args(static_cast<const void*>(m), -1, -1);
    runint("zt_material3d_getcachedtextureinfo");
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), -1) << "nothing written without a picture";
    // Setting the picture normalises it from 12 x 12 to 8 x 8, which is the size reported below.
    // The parameters are not laid out again, so the second run has to overwrite the two -1 values
    // still standing there.
    zt_material3d_setbitmap(m, zt_bitmap_create("t", 12, 12, 24));
    runint("zt_material3d_getcachedtextureinfo");
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), 8);

    // The type mask is still as the reset left it, so the file is made without any texture type
    // and the query answers 0.
    zt_material3d_generatetxc(m->bitmap, "t.txc");
    args("t.txc", -1, -1);
    EXPECT_EQ(runint("zt_material3d_getinfotxc"), 0) << "no type stored yet";
    // With type 3 switched on, the file is generated again under the same name. The mask is read
    // while generating, so changing it does nothing for a file that already exists.
    zt_material3d_setcachedtexturedirectorymask(3, 1);
    zt_material3d_generatetxc(m->bitmap, "t.txc");
    args("t.txc", -1, -1);
    EXPECT_EQ(runint("zt_material3d_getinfotxc"), 1);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), 8);
    // Asks for type 3, the one the mask enabled, at size 4. The base is 8 x 8, so this is the next
    // smaller level stored in the file.
    args("t.txc", 3, 4);
    auto* texture = static_cast<zt_tbitmap*>(runvoid("zt_material3d_loadtxc"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->sizex, 4);
    // The loaded texture is a picture of its own and is not freed with the material.
    zt_bitmap_free(texture);
    zt_material3d_free(m);
}

// Array functions write the count and the array back into the script's variables.
TEST_F(MaterialBind, ArraysAreWrittenBack)
{
    int32_t count = 0;
    zt_tmaterial3d* array = nullptr;
    zt_tbitmap* pictures[2] = {zt_bitmap_create("a", 8, 8, 24), zt_bitmap_create("b", 8, 8, 24)};
    for (zt_tbitmap* b : pictures) {
        // Count and array go in by value, so the local variables do not change during the call.
        // The new values stand in parameters 0 and 1 and must be fetched before the next args call
        // replaces them; otherwise the second insert would work on an outdated array.
        args(count, static_cast<const void*>(array), static_cast<const void*>(b));
        runint("zt_material3d_arrayinsert");
        count = zt_plugin_callbackgetintparameter(0);
        array = static_cast<zt_tmaterial3d*>(zt_plugin_callbackgetvoidparameter(1));
    }
    ASSERT_EQ(count, 2);
    // The same parameters serve both lookups, as each takes count, array and index. Index 1 is the
    // last valid one, while 2 equals the count and gives null below.
    args(count, static_cast<const void*>(array), 1);
    EXPECT_EQ(runvoid("zt_material3d_arraygetbitmap"), pictures[1]);
    EXPECT_EQ(runvoid("zt_material3d_arraygetmaterial"), &array[1]);
    args(count, static_cast<const void*>(array), 2);
    EXPECT_EQ(runvoid("zt_material3d_arraygetbitmap"), nullptr);
    EXPECT_EQ(runvoid("zt_material3d_arraygetmaterial"), nullptr);
    args(count, static_cast<const void*>(array), static_cast<const void*>(&array[1]));
    EXPECT_EQ(runint("zt_material3d_arraygetmaterialindex"), 1);
    args(count, static_cast<const void*>(array));
    runint("zt_material3d_arrayfree");
    // Freeing writes back 0 and null, so a script's variables do not keep pointing at released
    // records.
    EXPECT_EQ(zt_plugin_callbackgetintparameter(0), 0);
    EXPECT_EQ(zt_plugin_callbackgetvoidparameter(1), nullptr);
    // The array held the pictures without owning them, so they are freed here. This also has to
    // happen before the next block count is taken.
    for (zt_tbitmap* b : pictures)
        zt_bitmap_free(b);

    // Reference pictures are freed with their array; the pixels stay the caller's.
    const int blocks = zt_lowmem_getnbusedblock();
    // A reference picture is 256 x 256 with one byte per pixel, so the caller must supply 65536
    // bytes.
    std::vector<uint8_t> pixels(65536, 3);
    // The order is count, array, name, palette, pixels. The insert starts from an empty array and
    // accepts a null palette.
    args(0, none(), "ref", none(), static_cast<const void*>(pixels.data()));
    runint("zt_material3d_arrayinsertreference");
    EXPECT_EQ(zt_plugin_callbackgetintparameter(0), 1);
    array = static_cast<zt_tmaterial3d*>(zt_plugin_callbackgetvoidparameter(1));
    EXPECT_EQ(array[0].bitmap->picture, pixels.data());
    args(1, static_cast<const void*>(array));
    // The plain zt_material3d_arrayfree would leave the picture record behind; this variant
    // releases it together with the array, which brings the block count back to where it started.
    runint("zt_material3d_arrayfreereference");
    EXPECT_EQ(zt_plugin_callbackgetvoidparameter(1), nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

TEST_F(MaterialBind, CacheSettingsFromScripts)
{
    args("textures");
    runint("zt_material3d_setcachedtexturedirectory");
    // The getter answers a text pointer, so it runs through runvoid and the result is cast before
    // it is compared.
    EXPECT_STREQ(static_cast<const char*>(runvoid("zt_material3d_getcachedtexturedirectory")), "textures");
    // The mask is set per texture type: the first parameter is the type, the second the switch.
    // Its getter takes the type alone, which is why the parameters are laid out again before it
    // runs.
    args(7, 1);
    runint("zt_material3d_setcachedtexturedirectorymask");
    args(7);
    EXPECT_EQ(runint("zt_material3d_getcachedtexturedirectorymask"), 1);
    args(0);
    runint("zt_material3d_setcachedtexturedirectorymipmap");
    // The getter takes no parameter of its own and simply ignores the 0 still left over from the
    // setter.
    EXPECT_EQ(runint("zt_material3d_getcachedtexturedirectorymipmap"), 0);
    args(1);
    runint("zt_material3d_setcachedtexturememory");
    EXPECT_EQ(runint("zt_material3d_iscachedtexturememory"), 1);
}

// A script compiled by the engine's toolchain knows the material functions from the standard
// header and calls them through the engine's registration.
class MaterialScript : public ZtVekCompileTest
{
protected:
    zt_testfolder disc;
};

// The speed 70000 is stored as 65535, and the sizes 9 and -2 as 7 and 0. The getter writes into
// the script variables x and y, so x is 7 when the speed is added and becomes 65542. Multiplying
// by 10 before adding y lets one result carry both, since y is a single digit.
const char kScript[] = R"(class materials
dim m,zt_tmaterial3d
dim x,int
dim y,int
label main
  m = zt_material3d_new()
  zt_material3d_setanimationspeed(m, 70000)
  zt_material3d_setanimationsize(m, 9, -2)
  zt_material3d_getanimationsize(m, x, y)
  x = zt_material3d_getanimationspeed(m) + x
  zt_material3d_free(m)
  return(x * 10 + y)
)";

TEST_F(MaterialScript, ScriptsCallMaterialFunctions)
{
    // The compiler reads the script by file name, so the text has to be on disc before it is
    // loaded.
    disc.write("materials.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("materials.vek");
    // Each line the compiler printed becomes a failure with its text. This comes before the null
    // check, so a script that does not compile shows the reason and not just a null class.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    // The expected result is 655420. It would differ if a clamp were missing or if the size getter
    // failed to write back into x.
    EXPECT_EQ(run(vekclass, "main"), (65535 + 7) * 10 + 0) << "speed and size clamped, size written back";
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
}
} // namespace
