// Lights: the LIGH chunk (its layout, round trips, older names, the parts it refuses), light
// files, the switches and positions, merging and copying with their fields, and the handle class.
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/level/zt_light.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

std::string floats(std::initializer_list<float> values)
{
    std::string out;
    for (float value : values) {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        out += zt_testle32(bits);
    }
    return out;
}

std::string ints(std::initializer_list<int32_t> values)
{
    std::string out;
    for (int32_t value : values)
        out += zt_testle32(value);
    return out;
}

// What an engine writer puts into a memory file.
template <typename Write>
std::string written(Write write)
{
    zt_filememory_directcreate("piece");
    int handle = -1;
    zt_file_open("piece", &handle, 0);
    write(handle);
    zt_file_close(handle);
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer("piece", &data, &size);
    std::string out(static_cast<char*>(data), static_cast<size_t>(size));
    zt_filememory_uninstall("piece");
    return out;
}

std::string packedname(const char* name)
{
    return written([&](int handle) { zt_filechunck_writepackedstringchunck(handle, "NAME", name); });
}

// A name as files before packed names hold it: a 512-byte field.
std::string plainname(const char* name)
{
    std::string field(512, '\0');
    field.replace(0, std::strlen(name), name);
    return zt_testchunck("NAME", field);
}

std::string lightchunk(const std::string& content) { return zt_testchunck("LIGH", content); }

// The tags of the chunks side by side in content, in order.
std::vector<std::string> tags(const std::string& content)
{
    std::vector<std::string> found;
    for (size_t at = 0; at + 8 <= content.size(); at += static_cast<size_t>(zt_testreadle32(content, at + 4)))
        found.push_back(content.substr(at, 4));
    return found;
}

class ZtLightTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        mBlocks = zt_lowmem_getnbusedblock();
        light = zt_light_new();
    }

    void TearDown() override
    {
        zt_light_free(light);
        zt_light_free(mLoaded);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), mBlocks) << "blocks left allocated";
        ZtEngineTest::TearDown();
    }

    // The light read from the bytes, freed by the fixture.
    zt_tlight* load(const std::string& bytes)
    {
        zt_filememory_directinstall("light", bytes.data(), int(bytes.size()));
        int handle = -1;
        zt_file_open("light", &handle, 1);
        zt_light_free(mLoaded);
        mLoaded = zt_light_loadchunck(handle, int(bytes.size()), 0);
        zt_file_close(handle);
        zt_filememory_uninstall("light");
        return mLoaded;
    }

    static std::string save(zt_tlight* l)
    {
        return written([&](int handle) { zt_light_savechunck(l, handle); });
    }

    // A light with every saved part set, a field of one key among them.
    void fill(zt_tlight* l)
    {
        zt_light_setname(l, "Lamp");
        l->flag = ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGSHADOW;
        zt_light_setfirstpos(l, 1.5f, -2.0f, 300.25f);
        zt_light_setpos(l, 7.0f, 8.0f, 9.0f);
        zt_light_setradius(l, 640.5f);
        l->color[0] = 77;
        zt_light_setcolor(l, 255, -3, 300);
        l->currentsector = 4;
        zt_tfield* field = zt_field_new();
        zt_field_insertkey(field, "power", "12", "int1");
        zt_light_setfield(l, field);
    }

    zt_tlight* light = nullptr;

private:
    zt_tlight* mLoaded = nullptr;
    int mBlocks = 0;
};

// ---------------------------------------------------------------------------------------------
// The LIGH chunk.

// The writer puts the parts in their order without a version, an empty FIEL for a light without
// field, and only the last three colour components.
TEST_F(ZtLightTest, TheChunkHoldsItsPartsInOrder)
{
    fill(light);
    zt_field_free(light->field);
    light->field = nullptr;
    const std::string bytes = save(light);
    ASSERT_EQ(bytes.substr(0, 4), "LIGH");
    EXPECT_EQ(zt_testreadle32(bytes, 4), int32_t(bytes.size()));
    const std::string content = bytes.substr(8);
    EXPECT_EQ(tags(content), (std::vector<std::string>{"NAME", "FLAG", "POS_", "RADS", "COLO", "FIEL"}));
    EXPECT_EQ(content.substr(zt_testfindchunck(content, "FLAG") - 8, 12), zt_testchunck("FLAG", ints({10})));
    EXPECT_EQ(content.substr(zt_testfindchunck(content, "POS_") - 8, 20),
              zt_testchunck("POS_", floats({1.5f, -2.0f, 300.25f})));
    EXPECT_EQ(content.substr(zt_testfindchunck(content, "RADS") - 8, 12), zt_testchunck("RADS", floats({640.5f})));
    EXPECT_EQ(content.substr(zt_testfindchunck(content, "COLO") - 8, 20), zt_testchunck("COLO", ints({255, -3, 300})));
    EXPECT_EQ(content.substr(content.size() - 8), zt_testchunck("FIEL", ""));
    EXPECT_EQ(content.substr(0, zt_testfindchunck(content, "FLAG") - 8), packedname("Lamp"));

    EXPECT_EQ(save(nullptr), lightchunk("")) << "a null light is an empty chunk";
}

// What is saved comes back; what is not (current position, first colour component, sector,
// handle) starts at zero, and the field is the light's own copy.
TEST_F(ZtLightTest, ALightReadsBackAsSaved)
{
    fill(light);
    int handle = 0;
    zt_light_setparentclass(light, &handle, nullptr);
    const zt_tlight* back = load(save(light));
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->name, "Lamp");
    EXPECT_EQ(back->flag, ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGSHADOW);
    EXPECT_EQ(back->firstpos[0], 1.5f);
    EXPECT_EQ(back->firstpos[1], -2.0f);
    EXPECT_EQ(back->firstpos[2], 300.25f);
    for (int a = 0; a < 3; a++)
        EXPECT_EQ(back->pos[a], 0.0f) << "the current position waits for the base's start";
    EXPECT_EQ(back->radius, 640.5f);
    EXPECT_EQ(back->color[0], 0);
    EXPECT_EQ(back->color[1], 255);
    EXPECT_EQ(back->color[2], -3);
    EXPECT_EQ(back->color[3], 300);
    EXPECT_EQ(back->currentsector, 0);
    EXPECT_EQ(back->parentclass, nullptr);
    ASSERT_NE(back->field, nullptr);
    EXPECT_NE(back->field, light->field);
    EXPECT_EQ(zt_field_getnamedkeyint(back->field, "power", -1), 12);
    zt_light_setparentclass(light, nullptr, nullptr);
}

// Saving puts the current position back on the placed one.
TEST_F(ZtLightTest, SavingPutsTheLightBackOnItsPlace)
{
    zt_light_setfirstpos(light, 1.0f, 2.0f, 3.0f);
    zt_light_setpos(light, -5.0f, -6.0f, -7.0f);
    const std::string bytes = save(light);
    float x, y, z;
    zt_light_getpos(light, &x, &y, &z);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 3.0f);
    EXPECT_NE(bytes.find(zt_testchunck("POS_", floats({1.0f, 2.0f, 3.0f}))), std::string::npos);
}

// Parts are found by tag in any order; a missing part leaves its value zero; names are 512-byte
// fields before version 6227 and packed from then on, or without a version.
TEST_F(ZtLightTest, PartsAreFoundByTagAndNamesByVersion)
{
    const struct
    {
        const char* what;
        std::string content;
        const char* name;
        float radius;
        int32_t blue;
    } cases[] = {
        {"only a name", packedname("Solo"), "Solo", 0.0f, 0},
        {"any order",
         zt_testchunck("COLO", ints({1, 2, 3})) + zt_testchunck("RADS", floats({5.0f})) + packedname("Back"), "Back",
         5.0f, 3},
        {"old name", zt_testchunck("VERS", ints({6226})) + plainname("Old"), "Old", 0.0f, 0},
        {"packed name of 6227", zt_testchunck("VERS", ints({6227})) + packedname("New"), "New", 0.0f, 0},
        {"nothing", "", "", 0.0f, 0},
    };
    for (const auto& c : cases) {
        const zt_tlight* back = load(lightchunk(c.content));
        ASSERT_NE(back, nullptr) << c.what;
        EXPECT_STREQ(back->name, c.name) << c.what;
        EXPECT_EQ(back->flag, 0u) << c.what;
        EXPECT_EQ(back->radius, c.radius) << c.what;
        EXPECT_EQ(back->color[3], c.blue) << c.what;
        EXPECT_EQ(back->color[1] != 0, c.blue != 0) << c.what;
        EXPECT_EQ(back->field, nullptr) << c.what;
        EXPECT_EQ(zt_light_isenabled(const_cast<zt_tlight*>(back)), 1) << c.what;
    }
}

// A chunk whose part does not hold its values, or whose field does not read, gives no light and
// leaves nothing allocated; a missing chunk is reported.
TEST_F(ZtLightTest, BrokenChunksGiveNoLight)
{
    std::string badname = packedname("Lamp");
    badname[10] = '\xFF'; // the stored length reaches past the chunk
    badname[11] = '\x7F';
    const struct
    {
        const char* what;
        std::string content;
    } cases[] = {
        {"short version", zt_testchunck("VERS", "\1\2")},
        {"short flags", zt_testchunck("FLAG", "\1\2")},
        {"short position", zt_testchunck("POS_", floats({1.0f, 2.0f}))},
        {"no radius", zt_testchunck("RADS", "")},
        {"short colour", zt_testchunck("COLO", ints({1, 2}))},
        {"short old name", zt_testchunck("VERS", ints({6000})) + zt_testchunck("NAME", "Lamp")},
        {"short packed name", zt_testchunck("NAME", "\4")},
        {"packed name past its chunk", badname},
        {"unreadable field", packedname("Lamp") + zt_testchunck("FIEL", zt_testchunck("JUNK", ints({1})))},
    };
    for (const auto& c : cases) {
        // The parts that follow are whole: only the broken one refuses the light.
        const std::string tail = zt_testchunck("RADS", floats({2.0f}));
        EXPECT_EQ(load(lightchunk(c.content + tail)), nullptr) << c.what;
    }

    output().clear();
    EXPECT_EQ(load(zt_testchunck("LIGT", packedname("Lamp"))), nullptr);
    EXPECT_TRUE(output().printed("zt_light_loadchunck() error: [LIGH] not found!"));
}

// An empty field chunk is a light without field; a field in its older chunk reads too.
TEST_F(ZtLightTest, FieldsReadFromEitherChunk)
{
    EXPECT_EQ(load(lightchunk(packedname("A") + zt_testchunck("FIEL", "")))->field, nullptr);

    zt_tfield* field = zt_field_new();
    zt_field_insertkey(field, "mode", "3", "int1");
    std::string stored = written([&](int handle) { zt_field_savechunck(field, handle); });
    zt_field_free(field);
    stored.replace(0, 4, "KINF");
    const zt_tlight* back = load(lightchunk(packedname("A") + stored));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(zt_field_getnamedkeyint(back->field, "mode", -1), 3);
}

// Light files: written whole, read back with their name; a missing file gives no light and a
// null light writes no file.
TEST_F(ZtLightTest, LightFilesRoundTrip)
{
    zt_testfolder disc;
    fill(light);
    zt_light_save(light, "lamp.lig");
    zt_tlight* back = zt_light_load("lamp.lig");
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(zt_light_getname(back), "Lamp");
    EXPECT_EQ(zt_light_getradius(back), 640.5f);
    EXPECT_EQ(zt_field_getnamedkeyint(back->field, "power", -1), 12);
    zt_light_free(back);

    EXPECT_EQ(zt_light_load("none.lig"), nullptr);
    zt_light_save(nullptr, "null.lig");
    EXPECT_EQ(zt_file_getsize("null.lig"), 0);
}

// ---------------------------------------------------------------------------------------------
// Accessors.

// Each switch sets, clears and tests its own bit and no other.
TEST_F(ZtLightTest, SwitchesKeepToTheirBits)
{
    const struct
    {
        void (*set)(zt_tlight*);
        void (*unset)(zt_tlight*);
        int (*is)(zt_tlight*);
        uint32_t bit;
    } switches[] = {
        {zt_light_setworld, zt_light_unsetworld, zt_light_isworld, ZT_LIGHT_FLAGWORLD},
        {zt_light_setactor, zt_light_unsetactor, zt_light_isactor, ZT_LIGHT_FLAGACTOR},
        {zt_light_setshadow, zt_light_unsetshadow, zt_light_isshadow, ZT_LIGHT_FLAGSHADOW},
    };
    for (const auto& s : switches) {
        for (uint32_t others : {0u, 0x1Fu}) {
            light->flag = others & ~s.bit;
            s.set(light);
            EXPECT_EQ(light->flag, others | s.bit);
            EXPECT_EQ(s.is(light), 1);
            s.unset(light);
            EXPECT_EQ(light->flag, others & ~s.bit);
            EXPECT_EQ(s.is(light), 0);
        }
    }
    light->flag = 0;
    zt_light_disable(light);
    EXPECT_EQ(light->flag, ZT_LIGHT_FLAGDISABLED);
    EXPECT_EQ(zt_light_isenabled(light), 0);
    zt_light_setambient(light);
    zt_light_enable(light);
    EXPECT_EQ(light->flag, ZT_LIGHT_FLAGAMBIENT);
    EXPECT_EQ(zt_light_isenabled(light), 1);
}

// The placed position moves both positions, the current one only itself; colours are the last
// three components.
TEST_F(ZtLightTest, PositionsAndColour)
{
    zt_light_setfirstpos(light, 1.0f, 2.0f, 3.0f);
    zt_light_setpos(light, 4.0f, 5.0f, 6.0f);
    float x, y, z;
    zt_light_getfirstpos(light, &x, &y, &z);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(z, 3.0f);
    zt_light_getpos(light, &x, &y, &z);
    EXPECT_EQ(x, 4.0f);
    EXPECT_EQ(y, 5.0f);
    zt_light_setfirstpos(light, -1.0f, -2.0f, -3.0f);
    zt_light_getpos(light, &x, &y, &z);
    EXPECT_EQ(y, -2.0f);

    light->color[0] = 9;
    zt_light_setcolor(light, 10, 20, 30);
    int32_t r, g, b;
    zt_light_getcolor(light, &r, &g, &b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(light->color[0], 9);
}

// A null light answers zeroes everywhere and its setters do nothing.
TEST_F(ZtLightTest, NullLightsAnswerZero)
{
    float x = 1.0f, y = 1.0f, z = 1.0f;
    zt_light_getfirstpos(nullptr, &x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0f);
    x = y = z = 1.0f;
    zt_light_getpos(nullptr, &x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0f);
    int32_t r = 1, g = 1, b = 1;
    zt_light_getcolor(nullptr, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0);
    EXPECT_EQ(zt_light_getname(nullptr), nullptr);
    EXPECT_EQ(zt_light_getfield(nullptr), nullptr);
    EXPECT_EQ(zt_light_getparentclass(nullptr), nullptr);
    EXPECT_EQ(zt_light_getradius(nullptr), 0.0f);
    for (int (*is)(zt_tlight*) : {zt_light_isenabled, zt_light_isworld, zt_light_isactor, zt_light_isshadow})
        EXPECT_EQ(is(nullptr), 0);
    zt_light_setname(nullptr, "x");
    zt_light_setfield(nullptr, nullptr);
    zt_light_setradius(nullptr, 1.0f);
    zt_light_setfirstpos(nullptr, 1.0f, 1.0f, 1.0f);
    zt_light_setcolor(nullptr, 1, 1, 1);
    zt_light_setparentclass(nullptr, nullptr, nullptr);
    zt_light_merge(nullptr, light);
    zt_light_merge(light, nullptr);
    EXPECT_EQ(zt_light_copy(nullptr), nullptr);
    zt_light_free(nullptr);
}

// Names are cut at 511 characters; a null field keeps the one the light has, and a new one
// does not free it (its holder does).
TEST_F(ZtLightTest, NamesAndFields)
{
    const std::string longname(600, 'n');
    zt_light_setname(light, longname.c_str());
    EXPECT_EQ(std::strlen(zt_light_getname(light)), 511u);
    zt_light_setname(light, zt_light_getname(light));
    EXPECT_EQ(std::strlen(zt_light_getname(light)), 511u);

    zt_tfield* first = zt_field_new();
    zt_light_setfield(light, first);
    zt_light_setfield(light, nullptr);
    EXPECT_EQ(zt_light_getfield(light), first);
    zt_tfield* second = zt_field_new();
    zt_light_setfield(light, second);
    EXPECT_EQ(zt_light_getfield(light), second);
    zt_field_free(first);
}

// ---------------------------------------------------------------------------------------------
// Merging, copying, freeing.

// A merge takes everything but the handle; the field becomes a copy of the source's and the
// light's former field is freed (the fixture counts the blocks).
TEST_F(ZtLightTest, MergeTakesAllButTheHandle)
{
    zt_tlight* source = zt_light_new();
    fill(source);
    zt_tfield* old = zt_field_new();
    zt_light_setfield(light, old);
    zt_light* handle = zt_light::getlight(light);

    zt_light_merge(light, source);
    EXPECT_EQ(zt_light_getparentclass(light), handle);
    EXPECT_EQ(light->parentclassfree, &zt_light::deleteclass);
    EXPECT_STREQ(light->name, "Lamp");
    EXPECT_EQ(light->flag, source->flag);
    EXPECT_EQ(std::memcmp(light->firstpos, source->firstpos, sizeof light->firstpos), 0);
    EXPECT_EQ(std::memcmp(light->pos, source->pos, sizeof light->pos), 0);
    EXPECT_EQ(light->radius, 640.5f);
    EXPECT_EQ(std::memcmp(light->color, source->color, sizeof light->color), 0);
    EXPECT_EQ(light->currentsector, 4);
    ASSERT_NE(light->field, nullptr);
    EXPECT_NE(light->field, source->field);
    zt_light_free(source);
    EXPECT_EQ(zt_field_getnamedkeyint(light->field, "power", -1), 12) << "the copy outlives its source";
}

// A light merged into itself, or with a field shared with the source, keeps a field that lives.
TEST_F(ZtLightTest, MergeIntoItselfChangesNothing)
{
    fill(light);
    zt_tfield* field = light->field;
    zt_light_merge(light, light);
    EXPECT_EQ(light->field, field);
    EXPECT_EQ(zt_field_getnamedkeyint(light->field, "power", -1), 12);
    EXPECT_STREQ(light->name, "Lamp");

    zt_tlight* twin = zt_light_new();
    *twin = *light; // shares the field, as a frame's copy of a light does
    zt_light_merge(twin, light);
    EXPECT_NE(twin->field, field);
    EXPECT_EQ(zt_field_getnamedkeyint(field, "power", -1), 12);
    zt_light_free(twin);
}

// A copy is a whole record with its own field and no handle.
TEST_F(ZtLightTest, CopiesOwnTheirField)
{
    fill(light);
    zt_light::getlight(light);
    zt_tlight* copy = zt_light_copy(light);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parentclass, nullptr);
    EXPECT_EQ(copy->parentclassfree, nullptr);
    EXPECT_EQ(copy->color[0], 77);
    EXPECT_EQ(copy->pos[0], 7.0f);
    EXPECT_EQ(copy->currentsector, 4);
    EXPECT_NE(copy->field, light->field);
    EXPECT_EQ(zt_field_getnamedkeyint(copy->field, "power", -1), 12);
    zt_light_free(copy);
}

// ---------------------------------------------------------------------------------------------
// Handle class.

int g_freed = 0;
void* g_freedhandle = nullptr;
void countfree(void* handle)
{
    g_freed++;
    g_freedhandle = handle;
}

// Freeing a light calls its free callback with its handle, once.
TEST_F(ZtLightTest, FreeingALightFreesItsHandle)
{
    g_freed = 0;
    g_freedhandle = nullptr;
    zt_tlight* other = zt_light_new();
    int handle = 0;
    zt_light_setparentclass(other, &handle, countfree);
    EXPECT_EQ(zt_light_getparentclass(other), &handle);
    zt_light_free(other);
    EXPECT_EQ(g_freed, 1);
    EXPECT_EQ(g_freedhandle, &handle);
}

// A handle is made once and kept; deleting it leaves the record without handle, and freeing the
// record deletes the handle it has (the fixture counts the blocks).
TEST_F(ZtLightTest, HandlesAreMadeOnFirstUse)
{
    EXPECT_EQ(zt_light::getlight(nullptr), nullptr);
    zt_light* handle = zt_light::getlight(light);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(zt_light::getlight(light), handle);
    EXPECT_EQ(handle->getbaseclass(), light);
    handle->setactor();
    EXPECT_EQ(zt_light_isactor(light), 1);

    delete handle;
    EXPECT_EQ(zt_light_getparentclass(light), nullptr);
    EXPECT_EQ(light->parentclassfree, nullptr);
    EXPECT_STREQ(light->name, "");

    zt_tlight* other = zt_light_new();
    zt_light::getlight(other);
    zt_light_free(other);
}

} // namespace
