/*
 * Exercises the key/value field record of the engine: its keys, the normalising of values under
 * their controls, ownership, chunk storage and text form. The fixture gives each test a new field
 * and a folder for files, and frees the field afterwards. Storage tests either build chunk bytes
 * by hand and pass them through a file to the loader, or save a field and compare the file's
 * bytes. Ownership tests watch the count of used heap blocks, so what a test attaches to a field
 * must not be freed again by the test.
 */
#include "engine/files/zt_field.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_mem.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_testenv.hpp"
#include "tests/support/zt_unplugged.hpp"

#include <string>
#include <vector>

namespace {

// Formats an expected float with the engine's own converter, so the expectations hold however many
// decimals it writes.
std::string fdec(float value)
{
    char text[ZT_STR_SIZE];
    zt_str_floattodec(text, value);
    return text;
}

// Getters return null for absent keys, and a std::string must not be built from null, so null
// becomes a visible marker that simply fails the comparison.
std::string text(const char* value) { return value != nullptr ? value : "<null>"; }

// A fixed-size text buffer as it lies in a chunk: the text, then zeros.
std::string buffer(const std::string& content, size_t size)
{
    // The content must not be longer than size, because the unsigned subtraction would wrap to a
    // huge count. buffer("on", 64) gives 2 characters and 62 zeros.
    return content + std::string(size - content.size(), '\0');
}

// Builds the content of a NAME chunk: the unpacked size with its terminator and the packed size,
// each as two little-endian bytes, then the packed bytes. The high byte of the first size is fixed
// at zero, so the content may have at most 254 characters. For "ab" the first two bytes are 3 and
// 0.
std::string packedstring(const std::string& content)
{
    std::vector<unsigned char> packed(zt_crunch_getsize(static_cast<int>(content.size()) + 1));
    // Goes into the packer as the number of input bytes, terminator included, and comes back as
    // the packed length, which the header and the final copy below use.
    int stored = static_cast<int>(content.size()) + 1;
    zt_crunch_pack(content.c_str(), nullptr, packed.data(), 0, &stored, 3);
    std::string bytes;
    bytes.push_back(static_cast<char>(content.size() + 1));
    bytes.push_back(0);
    bytes.push_back(static_cast<char>(stored));
    bytes.push_back(static_cast<char>(stored >> 8));
    return bytes + std::string(packed.begin(), packed.begin() + stored);
}

std::string intchunck(const char* tag, int value) { return zt_testchunck(tag, zt_testle32(value)); }

// The children of one key in the current layout, with an empty sub-field.
std::string keychuncks(const std::string& name, const std::string& value, const std::string& control, int id, int color)
{
    // Order and widths matter, since the layout test compares whole files: name and control take
    // 64 bytes, the value 128. The empty FIEL at the end stands for a key without a sub-field.
    return zt_testchunck("KEY_", buffer(name, 64)) + zt_testchunck("VALU", buffer(value, 128)) +
           zt_testchunck("CTRL", buffer(control, 64)) + intchunck("IDEN", id) + intchunck("COLO", color) +
           zt_testchunck("FIEL", "");
}

// Global because the delete callback receives nothing but a pointer. Its address also serves as a
// recognisable parent pointer, so a test that counts must first reset it.
int countdeleted = 0;
void countdelete(void*) { countdeleted++; }

// Owns one empty field per test and the helpers that move fields to and from files. Every loader
// test that goes through loadbytes also gets its leak and open-chunk checks.
class FieldTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        // The base is set up before the field is created and torn down after the field is freed,
        // so the field lives entirely inside the test environment.
        ZtEngineTest::SetUp();
        field = zt_field_new();
    }
    void TearDown() override
    {
        zt_field_free(field);
        ZtEngineTest::TearDown();
    }

    // The lines keep the order given, which the import tests rely on when they match key i with
    // line i. The caller must free the document unless it hands it to a field with
    // zt_field_settexteditor, which then owns it.
    zt_ttexteditor* document(const std::vector<std::string>& lines)
    {
        zt_ttexteditor* doc = zt_winbox_texteditornew();
        for (const std::string& line : lines)
            zt_winbox_texteditorinsertline(doc, line.c_str(), -1, -1, -1);
        return doc;
    }

    // Saves the field into a file and returns the file's bytes.
    std::string saved(zt_tfield* source, const char* name = "saved.fld")
    {
        zt_field_save(source, name);
        return folder.read(name);
    }

    // Loads bytes as a field file; checks that the load gives back every block it took when it
    // fails and leaves no chunk open.
    zt_tfield* loadbytes(const std::string& bytes)
    {
        folder.write("input.fld", bytes);
        // Counted before the file is opened and compared after it is closed, so whatever the open
        // file itself holds does not enter the difference.
        int before = zt_lowmem_getnbusedblock();
        int handle = -1;
        zt_file_open("input.fld", &handle, 1);
        zt_tfield* loaded = zt_field_loadchunck(handle, static_cast<int>(bytes.size()), 0);
        // Must be asked while the handle is still open. An end of 0 means that no chunk is
        // current, so the loader has closed each chunk it entered, on failure too.
        EXPECT_EQ(zt_filechunck_getcurrentend(handle), 0) << "a chunk stayed open";
        zt_file_close(handle);
        // A successful load rightly keeps blocks, since the caller now owns the field and must
        // free it, so the counts are compared for a null result alone.
        if (loaded == nullptr) {
            EXPECT_EQ(zt_lowmem_getnbusedblock(), before) << "a failed load leaked";
        }
        return loaded;
    }

    // Freed by TearDown together with the keys, sub-fields and editors attached to it.
    zt_tfield* field = nullptr;
    zt_testfolder folder;
};

// --- Keys --------------------------------------------------------------------------------------

TEST_F(FieldTest, LookupsTakeTheFirstKeyOfANameWithoutRegardToCase)
{
    // Insertion returns the index of the new key. A name already in use is appended as a second
    // key and does not replace the first, which is why the lookup of "width" still gives 640.
    EXPECT_EQ(zt_field_insertkey(field, "Width", "640", ""), 0);
    EXPECT_EQ(zt_field_insertkey(field, "Width", "800", ""), 1);
    EXPECT_EQ(zt_field_getnbkey(field), 2);
    EXPECT_EQ(text(zt_field_getnamedkeyvalue(field, "width")), "640");
    EXPECT_EQ(zt_field_getkeyindex(field, "WIDTH"), 0);
    EXPECT_EQ(zt_field_getkeyindex(field, "height"), -1);

    // Setting a name that does not exist adds no key. Reading it then gives null as text and 0 as
    // a number.
    zt_field_setnamedkeyvalue(field, "height", "480");
    EXPECT_EQ(zt_field_getnbkey(field), 2);
    EXPECT_EQ(zt_field_getnamedkeyvalue(field, "height"), nullptr);
    EXPECT_EQ(zt_field_getnamedkeyint(field, "height", -1), 0);
    EXPECT_EQ(zt_field_getnamedkeyfloat(field, "height", -1), 0.0f);
}

TEST_F(FieldTest, IntegerReadsPickAComponentOrTheWholeValue)
{
    zt_field_insertkey(field, "size", "10,20,30", "");
    zt_field_insertkey(field, "ratio", "1.5,2.25", "");
    // Components count from 0, so 1 picks 20 out of "10,20,30". Index 5 lies past the three
    // components and reads the whole value, as -1 does, which gives the leading 10.
    EXPECT_EQ(zt_field_getnamedkeyint(field, "size", 1), 20);
    EXPECT_EQ(zt_field_getnamedkeyint(field, "size", 5), 10);
    EXPECT_EQ(zt_field_getnamedkeyint(field, "size", -1), 10);
    EXPECT_EQ(zt_field_getnamedkeyfloat(field, "ratio", 1), 2.25f);
    EXPECT_EQ(zt_field_getnamedkeyfloat(field, "ratio", -1), 1.5f);
}

TEST_F(FieldTest, NullFieldsAndInvalidIndexesDoNothing)
{
    // A null field is accepted by these calls: insertion and index lookup answer -1, the count is
    // 0 and the name is null.
    EXPECT_EQ(zt_field_insertkey(nullptr, "a", "b", ""), -1);
    EXPECT_EQ(zt_field_getkeyindex(nullptr, "a"), -1);
    EXPECT_EQ(zt_field_getnbkey(nullptr), 0);
    EXPECT_EQ(zt_field_getname(nullptr), nullptr);
    zt_field_insertkey(field, "a", "1", "");
    EXPECT_EQ(zt_field_getindexedkeyvalue(field, 1), nullptr);
    EXPECT_EQ(zt_field_getindexedkeyint(field, -1, -1), 0);
    // With one key the valid insert positions are 0 and 1, the latter appending, so position 2 is
    // refused. The two accepted inserts below then give the order c, a, b.
    zt_field_insertindexedkey(field, 2, "x", "", "");
    zt_field_deletekey(field, 5);
    zt_field_setindexedkeyvalue(field, 1, "2");
    EXPECT_EQ(zt_field_getnbkey(field), 1);
    zt_field_insertindexedkey(field, 1, "b", "", "");
    zt_field_insertindexedkey(field, 0, "c", "", "");
    EXPECT_EQ(text(zt_field_getindexedkeyname(field, 0)), "c");
    EXPECT_EQ(text(zt_field_getindexedkeyname(field, 2)), "b");
}

TEST_F(FieldTest, TextsAreCutToTheirBuffers)
{
    // Longer than each of the buffers, so every text is cut to its buffer size less the
    // terminator: 63 of 64, 127 of 128 and 511 of 512 characters.
    std::string longtext(600, 'x');
    int index = zt_field_insertkey(field, longtext.c_str(), longtext.c_str(), longtext.c_str());
    EXPECT_EQ(text(zt_field_getindexedkeyname(field, index)).size(), 63u);
    EXPECT_EQ(text(zt_field_getindexedkeyvalue(field, index)).size(), 127u);
    EXPECT_EQ(text(zt_field_getindexedkeycontrol(field, index)).size(), 63u);
    zt_field_setname(field, longtext.c_str());
    EXPECT_EQ(text(zt_field_getname(field)).size(), 511u);
}

struct ControlCase
{
    // One row gives a control, the value written under it and the text that must be stored. The
    // expected text is a std::string because the float rows are computed at run time.
    const char* control;
    const char* value;
    std::string expected;
};

TEST_F(FieldTest, WritesNormaliseTheValueUnderItsControl)
{
    // Components that are absent become 0, so "7" under int3 gives "7,0,0". Limits come as a
    // minimum and maximum for each component: "12,-3" within 0 to 10 gives "10,0". The lower limit
    // is applied before the upper, so 1 under the reversed pair (10,5) rises to 10 and then falls
    // to 5. A list matches without regard to case, keeps the spelling given and falls back to its
    // first entry. A colour has four components clamped to 0 to 255. The string and file controls
    // leave the text alone.
    const std::vector<ControlCase> cases = {
        {"bool", "yes", "0"},
        {"bool", "1", "1"},
        {"int1", "12abc", "12"},
        {"int3", "7", "7,0,0"},
        {"int1limit(0,5)", "9", "5"},
        {"int1limit(0,5)", "abc", "0"},
        {"int1limit", "9", "0"},
        {"int1limit(10,5)", "1", "5"},
        {"int2limit(0,10,0,10)", "12,-3", "10,0"},
        {"float1limit(0.5,2)", "3", fdec(2.0f)},
        {"float2", "1.5", fdec(1.5f) + "," + fdec(0.0f)},
        {"list(zbuffer,wireframe)", "WIREFRAME", "WIREFRAME"},
        {"list(zbuffer,wireframe)", "flat", "zbuffer"},
        {"list,low,medium,high", "MEDIUM", "MEDIUM"},
        {"list,low,medium,high", "extreme", "low"},
        {"list", "anything", ""},
        {"color", "300,-5,7", "255,0,7,0"},
        {"COLOR", "1,2,3,4", "1,2,3,4"},
        {"id", "255", "0x000000ff"},
        {"string", "12 monkeys", "12 monkeys"},
        {"file", "a,b c", "a,b c"},
    };
    for (const ControlCase& c : cases) {
        // All cases insert a key with the same name, so the value has to be read by the returned
        // index; a lookup by name would find the first case each time.
        int index = zt_field_insertkey(field, "key", c.value, c.control);
        EXPECT_EQ(text(zt_field_getindexedkeyvalue(field, index)), c.expected) << c.control << " / " << c.value;
    }
}

TEST_F(FieldTest, EverySetterOfValueOrControlNormalises)
{
    zt_field_insertkey(field, "pack", "3", "int1limit(0,5)");
    // Both the named and the indexed setter apply the limits already stored with the key: 9 falls
    // to 5 here, and -2 rises to 0 below.
    zt_field_setnamedkeyvalue(field, "pack", "9");
    EXPECT_EQ(text(zt_field_getnamedkeyvalue(field, "pack")), "5");
    zt_field_setindexedkeyvalue(field, 0, "-2");
    EXPECT_EQ(text(zt_field_getnamedkeyvalue(field, "pack")), "0");
    zt_field_setindexedkeycontrol(field, 0, "bool");
    zt_field_setindexedkeyvalue(field, 0, "4");
    EXPECT_EQ(text(zt_field_getnamedkeyvalue(field, "pack")), "0");
    // Renaming replaces name, value and control together, and the value is normalised under the
    // new control: 7 is cut to the maximum 3, where the former bool would have given 0.
    zt_field_renamekey(field, 0, "level", "7", "int1limit(1,3)");
    EXPECT_EQ(text(zt_field_getindexedkeyname(field, 0)), "level");
    EXPECT_EQ(text(zt_field_getindexedkeyvalue(field, 0)), "3");
}

// --- Order, ids, colours -----------------------------------------------------------------------

class FieldOrderTest : public FieldTest
{
protected:
    // Gives the keys a to d the ids 100 to 103. An id found beside its name after a move shows
    // that the whole key travelled and not just its text.
    void SetUp() override
    {
        FieldTest::SetUp();
        for (const char* name : {"a", "b", "c", "d"}) {
            int index = zt_field_insertkey(field, name, name, "");
            zt_field_setindexedkeyid(field, index, index + 100);
        }
    }
    // Joins the names in index order, so that a whole arrangement compares as one short string.
    std::string order()
    {
        std::string names;
        for (int i = 0; i < zt_field_getnbkey(field); i++)
            names += text(zt_field_getindexedkeyname(field, i));
        return names;
    }
};

TEST_F(FieldOrderTest, MovesCarryWholeKeys)
{
    // Target positions are clamped: 99 becomes the last index and puts a at the end, and -7 below
    // becomes 0 and brings it back to the front.
    zt_field_moveindexedkeytopos(field, 0, 99);
    EXPECT_EQ(order(), "bcda");
    EXPECT_EQ(zt_field_getindexedkeyid(field, 3), 100);
    zt_field_moveindexedkeytopos(field, 3, -7);
    EXPECT_EQ(order(), "abcd");
    zt_field_movenamedkeytopos(field, "B", 2);
    EXPECT_EQ(order(), "acbd");
    // Moving the first key up or the last key down has no neighbour to swap with and leaves the
    // order as it is.
    zt_field_moveindexedkeyup(field, 0);
    zt_field_moveindexedkeydown(field, 3);
    EXPECT_EQ(order(), "acbd");
    // From acbd, moving index 2 up gives abcd, and moving index 0 down then gives bacd. Id 101 at
    // the front confirms that it is the key b with its own data.
    zt_field_moveindexedkeyup(field, 2);
    zt_field_moveindexedkeydown(field, 0);
    EXPECT_EQ(order(), "bacd");
    EXPECT_EQ(zt_field_getindexedkeyid(field, 0), 101);
    zt_field_deletekey(field, 1);
    EXPECT_EQ(order(), "bcd");
}

TEST_F(FieldTest, ColoursAreClampedBytes)
{
    zt_field_insertkey(field, "tint", "", "");
    // Each component is clamped to a byte, so 300 is stored as 255 and -1 as 0.
    zt_field_setnamedkeycolor(field, "tint", 300, -1, 128, 7);
    int c[4] = {9, 9, 9, 9};
    zt_field_getnamedkeycolor(field, "tint", &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ(std::vector<int>(c, c + 4), (std::vector<int>{255, 0, 128, 7}));
    // The first component lies in the highest byte: 255, 0, 128 and 7 pack into FF, 00, 80 and 07.
    // The key array is reached by a cast because the record holds it behind a general pointer.
    EXPECT_EQ(field->key != nullptr ? static_cast<zt_tfieldkey*>(field->key)->color : 0u, 0xFF008007u);
    // For an absent key the four outputs are written as zeros, so the values of the earlier read
    // do not stay in them.
    zt_field_getnamedkeycolor(field, "absent", &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ(std::vector<int>(c, c + 4), (std::vector<int>{0, 0, 0, 0}));
}

// --- Ownership ---------------------------------------------------------------------------------

TEST_F(FieldTest, CopyIsDeepAndHasNoNameNorWrapper)
{
    zt_field_setname(field, "cfg");
    zt_field_setparentclass(field, &countdeleted, countdelete);
    zt_field_insertkey(field, "sub", "1", "");
    zt_field_setindexedkeyid(field, 0, 42);
    zt_field_setindexedkeycolor(field, 0, 1, 2, 3, 4);
    zt_tfield* sub = zt_field_new();
    zt_field_insertkey(sub, "inner", "x", "");
    // The field takes over the sub-field, and with the next call the document too. That is why the
    // test frees neither of them itself.
    zt_field_setindexedkeyfield(field, 0, sub);
    zt_field_settexteditor(field, document({"line"}));

    zt_tfield* copy = zt_field_copy(field);
    EXPECT_EQ(text(zt_field_getname(copy)), "");
    EXPECT_EQ(zt_field_getparentclass(copy), nullptr);
    EXPECT_EQ(zt_field_getindexedkeyid(copy, 0), 42);
    int c[4];
    zt_field_getindexedkeycolor(copy, 0, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ(c[3], 4);
    zt_tfield* subcopy = zt_field_getindexedkeyfield(copy, 0);
    ASSERT_NE(subcopy, nullptr);
    EXPECT_NE(subcopy, sub);
    EXPECT_EQ(text(zt_field_getnamedkeyvalue(subcopy, "inner")), "x");
    ASSERT_NE(zt_field_gettexteditor(copy), nullptr);
    EXPECT_NE(zt_field_gettexteditor(copy), zt_field_gettexteditor(field));
    // The copy is freed while the original is still in use. If the two shared a sub-field or
    // document, the later deletion from the original would free it a second time.
    zt_field_free(copy);
    EXPECT_EQ(zt_field_copy(nullptr), nullptr);

    // Empties the field of its keys and document but leaves its identity, so the name and the
    // parent remain.
    zt_field_deleteall(field);
    EXPECT_EQ(zt_field_getnbkey(field), 0);
    EXPECT_EQ(zt_field_gettexteditor(field), nullptr);
    EXPECT_EQ(text(zt_field_getname(field)), "cfg");
    EXPECT_EQ(zt_field_getparentclass(field), &countdeleted);
    // Unregistered so that the free in TearDown does not call countdelete.
    zt_field_setparentclass(field, nullptr, nullptr);
}

TEST_F(FieldTest, FreeingTheRecordDeletesItsWrapperOnce)
{
    countdeleted = 0;
    zt_tfield* other = zt_field_new();
    zt_field_setparentclass(other, &countdeleted, countdelete);
    zt_field_free(other);
    EXPECT_EQ(countdeleted, 1);

    // The wrapper class: freed with its record, and a wrapper deleted first unregisters itself
    // (the record's later free must not delete it again).
    zt_tfield* owned = zt_field_new();
    zt_field_insertkey(owned, "quindral_pack", "4", "");
    // The constructor registers the wrapper as the parent of the record, and its methods read from
    // that record. Freeing the record then deletes the wrapper, so the test must not delete it.
    auto* wrapper = new zt_field(owned);
    EXPECT_EQ(zt_field_getparentclass(owned), wrapper);
    EXPECT_EQ(wrapper->getnamedkeyint("QUINDRAL_PACK", -1), 4);
    zt_field_free(owned);

    zt_tfield* kept = zt_field_new();
    // Here the wrapper goes first. Its destructor must clear the parent while leaving the record
    // alive, or the free below would delete the wrapper again.
    delete new zt_field(kept);
    EXPECT_EQ(zt_field_getparentclass(kept), nullptr);
    zt_field_free(kept);
}

// --- Chunk storage -----------------------------------------------------------------------------

TEST_F(FieldTest, SavedChunkMatchesTheLayoutByteForByte)
{
    zt_field_setname(field, "ab");
    zt_field_insertkey(field, "on", "1", "bool");
    zt_field_setindexedkeyid(field, 0, 7);
    zt_field_setindexedkeycolor(field, 0, 1, 2, 3, 4);
    // A NODE chunk starts with the number of keys, followed by the chunks of each key. The colour
    // 1, 2, 3, 4 appears as one integer, 0x01020304.
    std::string node = zt_testle32(1) + keychuncks("on", "1", "bool", 7, 0x01020304);
    std::string expected = zt_testchunck(
        "FIEL", intchunck("VERS", 6400) + intchunck("PACK", 0) + zt_testchunck("NAME", packedstring("ab")) +
                    zt_testchunck("NODE", node) + zt_testchunck("ETXT", "") + zt_testchunck("GRPH", ""));
    EXPECT_EQ(saved(field), expected);

    int handle = -1;
    zt_file_open("null.fld", &handle, 0);
    // Even a null field writes a chunk, made of the header alone. Its size is 8 because the size
    // counts the four tag bytes and the four size bytes. The same form marks an absent sub-field
    // inside a key.
    EXPECT_EQ(zt_field_savechunck(nullptr, handle), 8);
    zt_file_close(handle);
    // The length is passed explicitly because the literal contains zero bytes, at the first of
    // which the string would otherwise end.
    EXPECT_EQ(folder.read("null.fld"), std::string("FIEL\x08\0\0\0", 8));
}

TEST_F(FieldTest, SaveLoadSaveIsIdenticalAndKeepsEverything)
{
    zt_field_setname(field, "options");
    // Inserted without a control so that "flat" is kept. Under the list control the insert itself
    // would have stored "zbuffer".
    zt_field_insertkey(field, "mode", "flat", "");
    // A value that would not pass its control is loaded as saved: loading does not normalise.
    zt_str_copy(zt_field_getindexedkeycontrol(field, 0), "list(zbuffer,wireframe)");
    zt_field_setindexedkeyid(field, 0, -5);
    zt_field_setindexedkeycolor(field, 0, 255, 0, 255, 1);
    zt_field_insertkey(field, "nested", "", "");
    zt_tfield* sub = zt_field_new();
    zt_field_insertkey(sub, "depth", "2", "int1");
    zt_tfield* subsub = zt_field_new();
    zt_field_insertkey(subsub, "leaf", "yes", "");
    // Each field is handed to the key above it, giving a chain of three levels: nested, depth,
    // leaf. After this, freeing the outer field releases all of them.
    zt_field_setindexedkeyfield(sub, 0, subsub);
    zt_field_setindexedkeyfield(field, 1, sub);
    zt_field_settexteditor(field, document({"first line", "second line"}));

    std::string first = saved(field, "first.fld");
    zt_tfield* loaded = zt_field_load("first.fld");
    ASSERT_NE(loaded, nullptr);
    // Comparing whole files also covers data that the getters below do not read. Those getters are
    // still needed, because a part lost by the first save would be absent from both files.
    EXPECT_EQ(saved(loaded, "second.fld"), first);

    EXPECT_EQ(text(zt_field_getname(loaded)), "options");
    EXPECT_EQ(text(zt_field_getnamedkeyvalue(loaded, "mode")), "flat");
    EXPECT_EQ(text(zt_field_getindexedkeycontrol(loaded, 0)), "list(zbuffer,wireframe)");
    EXPECT_EQ(zt_field_getindexedkeyid(loaded, 0), -5);
    int c[4];
    zt_field_getindexedkeycolor(loaded, 0, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ(std::vector<int>(c, c + 4), (std::vector<int>{255, 0, 255, 1}));
    // The empty FIEL and GRPH chunks written for absent parts come back as null, not as empty
    // objects.
    EXPECT_EQ(zt_field_getindexedkeyfield(loaded, 0), nullptr);
    zt_tfield* loadedsub = zt_field_getnamedkeyfield(loaded, "nested");
    EXPECT_EQ(text(zt_field_getnamedkeyvalue(zt_field_getnamedkeyfield(loadedsub, "depth"), "leaf")), "yes");
    EXPECT_EQ(zt_winbox_texteditorcmp(zt_field_gettexteditor(loaded), zt_field_gettexteditor(field)), 0);
    EXPECT_EQ(zt_field_getgrapheditor(loaded), nullptr);
    zt_field_free(loaded);
}

TEST_F(FieldTest, LoadFindsTheFieldAfterOtherChunksAndSkipsUnknownChildren)
{
    // An unknown chunk stands at each level: before the field, among its children and inside the
    // node. The field also has no NAME or ETXT, which shows that both are optional.
    std::string node = zt_testle32(1) + zt_testchunck("XTRA", "zz") + keychuncks("k", "v", "", 3, 0);
    std::string bytes =
        zt_testchunck("JUNK", "1234") +
        zt_testchunck("FIEL", intchunck("VERS", 6400) + zt_testchunck("MORE", "") + intchunck("PACK", 0) +
                                  zt_testchunck("NODE", node) + zt_testchunck("GRPH", intchunck("VERS", 6400)));
    zt_tfield* loaded = loadbytes(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(text(zt_field_getnamedkeyvalue(loaded, "k")), "v");
    EXPECT_EQ(zt_field_getindexedkeyid(loaded, 0), 3);
    // A graph chunk with a version holds a graph, here an empty one.
    ASSERT_NE(zt_field_getgrapheditor(loaded), nullptr);
    EXPECT_EQ(zt_grapheditor_getnbnode(zt_field_getgrapheditor(loaded)), 0);
    zt_field_free(loaded);
}

TEST_F(FieldTest, OldLayoutReadsPackedNameAndValueTables)
{
    // The second name fills its 64-byte cell completely, so the loader has to cut it to 63
    // characters to make room for the terminator.
    std::string names = buffer("first", 64) + std::string(64, 'n'); // the second lacks a terminator
    std::string values = buffer("1", 128) + buffer("2", 128) + buffer("extra", 128);
    // The old layout has no NODE. KEY_ and VALU each hold a count and then cells of 64 or 128
    // bytes, paired by index. The key count decides, so the third value is ignored, and the
    // controls, which this layout lacks here, stay empty.
    std::string content = intchunck("VERS", 2066) + intchunck("PACK", 0) +
                          zt_testchunck("KEY_", zt_testle32(2) + names) +
                          zt_testchunck("VALU", zt_testle32(3) + values);
    zt_tfield* loaded = loadbytes(zt_testchunck("FIEL", content));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(zt_field_getnbkey(loaded), 2);
    EXPECT_EQ(text(zt_field_getindexedkeyname(loaded, 0)), "first");
    EXPECT_EQ(text(zt_field_getindexedkeyname(loaded, 1)), std::string(63, 'n'));
    EXPECT_EQ(text(zt_field_getindexedkeyvalue(loaded, 1)), "2");
    EXPECT_EQ(text(zt_field_getindexedkeycontrol(loaded, 1)), "");
    zt_field_free(loaded);

    // A KINF chunk of version 300 whose name is the fixed 512-byte field of its time, with a
    // method-3 packed name table.
    std::string cell = buffer("speed", 64);
    std::vector<unsigned char> packed(zt_crunch_getsize(64));
    int stored = 64;
    zt_crunch_pack(cell.data(), nullptr, packed.data(), 0, &stored, 3);
    // PACK 3 applies to the cells of the tables and not to the count before them, which stays
    // plain. The value table has no entries, so the single key gets an empty value.
    std::string kinf = intchunck("VERS", 300) + intchunck("PACK", 3) + zt_testchunck("NAME", buffer("old", 512)) +
                       zt_testchunck("KEY_", zt_testle32(1) + std::string(packed.begin(), packed.begin() + stored)) +
                       zt_testchunck("VALU", zt_testle32(0));
    loaded = loadbytes(zt_testchunck("KINF", kinf));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(text(zt_field_getname(loaded)), "old");
    EXPECT_EQ(text(zt_field_getindexedkeyname(loaded, 0)), "speed");
    EXPECT_EQ(text(zt_field_getindexedkeyvalue(loaded, 0)), "");
    zt_field_free(loaded);
}

TEST_F(FieldTest, ShortKeyChunksAreNotReadPastTheirEnd)
{
    // The texts have 2 bytes where a full buffer has 64 or 128, and IDEN has one byte instead of
    // four. Short texts are taken as far as they go, while the incomplete id reads as 0 and not as
    // 1.
    std::string key = zt_testchunck("KEY_", "ab") + zt_testchunck("VALU", "cd") + zt_testchunck("CTRL", "") +
                      zt_testchunck("IDEN", "\x01") + intchunck("COLO", 9) + zt_testchunck("FIEL", "");
    std::string bytes = zt_testchunck("FIEL", intchunck("VERS", 6400) + intchunck("PACK", 0) +
                                                  zt_testchunck("NODE", zt_testle32(1) + key));
    zt_tfield* loaded = loadbytes(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(text(zt_field_getindexedkeyname(loaded, 0)), "ab");
    EXPECT_EQ(text(zt_field_getindexedkeyvalue(loaded, 0)), "cd");
    EXPECT_EQ(zt_field_getindexedkeyid(loaded, 0), 0);
    zt_field_free(loaded);
}

TEST_F(FieldTest, BrokenChunksFailCleanly)
{
    std::string vers = intchunck("VERS", 6400);
    std::string pack = intchunck("PACK", 0);
    std::string node = zt_testchunck("NODE", zt_testle32(1) + keychuncks("k", "v", "", 0, 0));
    // The node cases cover a negative key count, a huge one and one whose keys are not there: 3
    // keys announced over 16 bytes. The old layout needs both tables and enough cells, so 2 names
    // would take 128 bytes where "abc" gives 3. In the last case 0x40000000 cells of 64 bytes make
    // 2 to the power 36, which would wrap to 0 in 32 bits, so the count must be bounded before it
    // is multiplied.
    const std::vector<std::string> broken = {
        zt_testchunck("FIEL", pack + node),                             // no VERS
        zt_testchunck("FIEL", intchunck("VERS", 255) + pack + node),    // too old
        zt_testchunck("FIEL", vers + node),                             // no PACK
        zt_testchunck("FIEL", zt_testchunck("VERS", "") + pack + node), // VERS without its int
        zt_testchunck("FIEL", vers + pack),                             // no NODE
        zt_testchunck("FIEL", vers + pack + zt_testchunck("NODE", zt_testle32(-1))),
        zt_testchunck("FIEL", vers + pack + zt_testchunck("NODE", zt_testle32(0x7fffffff))),
        zt_testchunck("FIEL", vers + pack + zt_testchunck("NODE", zt_testle32(3) + std::string(16, 'x'))),
        zt_testchunck("FIEL", intchunck("VERS", 2000) + pack + zt_testchunck("VALU", zt_testle32(0))),
        zt_testchunck("FIEL", intchunck("VERS", 2000) + pack + zt_testchunck("KEY_", zt_testle32(0))),
        zt_testchunck("FIEL", intchunck("VERS", 2000) + pack + zt_testchunck("KEY_", zt_testle32(2) + "abc") +
                                  zt_testchunck("VALU", zt_testle32(0))),
        zt_testchunck("FIEL", intchunck("VERS", 2000) + intchunck("PACK", 3) +
                                  zt_testchunck("KEY_", zt_testle32(0x40000000) + "abc") +
                                  zt_testchunck("VALU", zt_testle32(0))),
    };
    for (size_t i = 0; i < broken.size(); i++) {
        EXPECT_EQ(loadbytes(broken[i]), nullptr) << "case " << i;
        // A field chunk that is found but broken fails without a message; the console report
        // belongs to the case where no FIEL is found at all.
        EXPECT_TRUE(output().console.empty()) << "case " << i;
    }
    // The whole file cut short: the chunk no longer fits and is not found.
    std::string whole = zt_testchunck("FIEL", vers + pack + node);
    // With one byte gone, the size in the chunk's header runs past the end of the file.
    EXPECT_EQ(loadbytes(whole.substr(0, whole.size() - 1)), nullptr);
}

// An old key table whose cells the heaps cannot hold beside its packed bytes fails cleanly,
// before the allocation that would end in the fatal report.
TEST_F(FieldTest, OldKeyTablesTheHeapsCannotHoldFailCleanly)
{
    // 8000 names of 64 bytes need 512000 bytes once unpacked, though the chunk brings only 1000,
    // so the size of the chunk alone does not reveal the demand.
    const std::string bytes = zt_testchunck(
        "FIEL", intchunck("VERS", 2000) + intchunck("PACK", 3) +
                    zt_testchunck("KEY_", zt_testle32(8000) + std::string(1000, 'x')) + zt_testchunck("VALU", ""));
    zt_testfullheaps full(32768, 16384);
    EXPECT_EQ(loadbytes(bytes), nullptr);
}

TEST_F(FieldTest, SubFieldsNestedTooDeepAreSkipped)
{
    // Built from the inside out: each pass wraps the previous field as the sub-field of a new one,
    // so the last pass makes the outermost.
    std::string nested = zt_testchunck("FIEL", "");
    for (int level = 0; level < 300; level++) {
        std::string key = zt_testchunck("KEY_", buffer("sub", 64)) + nested;
        nested = zt_testchunck("FIEL", intchunck("VERS", 6400) + intchunck("PACK", 0) +
                                           zt_testchunck("NODE", zt_testle32(1) + key));
    }
    zt_tfield* loaded = loadbytes(nested);
    int depth = 0;
    for (zt_tfield* at = loaded; at != nullptr; at = zt_field_getnamedkeyfield(at, "sub"))
        depth++;
    // The outermost field and 256 nested below it are loaded. The remaining 43 of the 300 are
    // skipped without failing the load.
    EXPECT_EQ(depth, 257);
    zt_field_free(loaded);
}

TEST_F(FieldTest, MissingFieldChunkOrFileIsReported)
{
    EXPECT_EQ(loadbytes(zt_testchunck("ETXT", "")), nullptr);
    EXPECT_TRUE(output().printed("zt_field_loadchunck() error: [FIEL] not found!"));
    // Cleared so that the last check sees the two loads below alone: a file that is absent or
    // empty gives null without a message.
    output().clear();
    EXPECT_EQ(zt_field_load("absent.fld"), nullptr);
    folder.write("empty.fld", "");
    EXPECT_EQ(zt_field_load("empty.fld"), nullptr);
    EXPECT_TRUE(output().console.empty());
}

// --- Without the graph module ------------------------------------------------------------------

// A field holding a graph (nodes, a link, a picture of its own) and a document with a picture
// that a line shows, saved while the graph module and the pictures are plugged in, loaded and
// saved where neither is: the same bytes come back, from the field and from its copy, and the
// console says once that each module is missing. Nothing read or kept outlives the fields.
TEST_F(FieldTest, WithoutTheGraphModuleAndPicturesAFieldSavesTheBytesItLoaded)
{
    zt_tgrapheditor* graph = zt_grapheditor_new();
    zt_grapheditor_setname(graph, "plan");
    zt_grapheditor_insertnode(graph);
    zt_grapheditor_insertnode(graph);
    zt_grapheditor_nodesetname(zt_grapheditor_getindexednode(graph, 1), "end");
    zt_grapheditor_nodeinsertlink(graph, zt_grapheditor_getindexednode(graph, 0), 1);
    zt_grapheditor_insertbitmap(graph, zt_bitmap_create("mark", 2, 2, 8));
    zt_field_setgrapheditor(field, graph);
    zt_ttexteditor* doc = document({"caption", "text"});
    zt_winbox_texteditorinsertbitmap(doc, zt_bitmap_create("photo", 4, 4, 32));
    zt_winbox_texteditorsetline(doc, "caption", 7, 0, 0);
    zt_field_settexteditor(field, doc);
    zt_field_setname(field, "options");
    zt_field_insertkey(field, "k", "v", "");
    const std::string bytes = saved(field, "plugged.fld");
    ASSERT_NE(bytes.find("PKRD"), std::string::npos);
    // With the modules, freeing a loaded field frees its graph and pictures.
    const int plugged = zt_lowmem_getnbusedblock();
    zt_tfield* read = zt_field_load("plugged.fld");
    ASSERT_NE(zt_field_getgrapheditor(read), nullptr);
    zt_field_free(read);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), plugged);

    // Stays in force for the rest of the test body and ends before TearDown frees the original
    // field, which still holds a real graph.
    zt_testunplugged unplugged;
    output().clear();
    // A complete load and free comes before the count, so that anything kept from a first run
    // would not be mistaken for a leak at the end. It also makes the load below the second one,
    // which must not repeat the console messages.
    zt_field_free(zt_field_load("plugged.fld"));
    const int blocks = zt_lowmem_getnbusedblock();
    zt_tfield* loaded = zt_field_load("plugged.fld");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(zt_field_getgrapheditor(loaded), nullptr);
    zt_ttexteditor* loadeddoc = zt_field_gettexteditor(loaded);
    // The picture still counts as one entry although its pointer is null, so the index held by the
    // line remains valid.
    ASSERT_EQ(zt_winbox_texteditorgetnbbitmap(loadeddoc), 1);
    EXPECT_EQ(zt_winbox_texteditorgetptrbitmap(loadeddoc, 0), nullptr);
    int colour = 0;
    int picture = -1;
    zt_winbox_texteditorgetline(loadeddoc, nullptr, &colour, &picture, 0);
    EXPECT_EQ(picture, 0);
    EXPECT_EQ(saved(loaded, "unplugged.fld"), bytes);

    zt_tfield* copy = zt_field_copy(loaded);
    // A copy starts with an empty name, so the name has to be set again before the saved bytes can
    // match.
    zt_field_setname(copy, zt_field_getname(loaded));
    EXPECT_EQ(saved(copy, "copy.fld"), bytes);
    // A graph set takes the place of the one kept unread.
    zt_field_setgrapheditor(copy, nullptr);
    const std::string replaced = saved(copy, "replaced.fld");
    EXPECT_EQ(replaced.substr(replaced.size() - 8), std::string("GRPH\x08\0\0\0", 8));
    zt_field_free(copy);
    zt_field_free(loaded);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    EXPECT_EQ(output().times("zt_field_setgraphmodule"), 1);
    EXPECT_EQ(output().times("zt_winbox_texteditorsetpictures"), 1);
}

// A graph chunk whose size runs past its field is not found: the field loads without it and
// keeps nothing.
TEST_F(FieldTest, WithoutTheGraphModuleAGraphChunkPastItsFieldIsNotKept)
{
    std::string graph = zt_testchunck("GRPH", intchunck("VERS", 6400));
    // The size follows the 4 tag bytes. The chunk really has 20 bytes, 8 of header and 12 of VERS,
    // and now claims 64, while the size of the enclosing field stays correct.
    zt_testwritele32(graph, 4, 64);
    const std::string bytes = zt_testchunck("FIEL", intchunck("VERS", 6400) + intchunck("PACK", 0) +
                                                        zt_testchunck("NODE", zt_testle32(0)) + graph);
    zt_testunplugged unplugged;
    // Counted here because loadbytes compares blocks for failed loads only, and this load
    // succeeds.
    const int blocks = zt_lowmem_getnbusedblock();
    zt_tfield* loaded = loadbytes(bytes);
    ASSERT_NE(loaded, nullptr);
    const std::string resaved = saved(loaded);
    EXPECT_EQ(resaved.substr(resaved.size() - 8), std::string("GRPH\x08\0\0\0", 8));
    zt_field_free(loaded);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

// A graph chunk that the heaps cannot hold (the platform gives no more memory) is lost: the
// console says so, and the field loads and saves without it.
TEST_F(FieldTest, WithoutTheGraphModuleAGraphChunkTooLargeToKeepIsSaidLost)
{
    const std::string bytes =
        zt_testchunck("FIEL", intchunck("VERS", 6400) + intchunck("PACK", 0) + zt_testchunck("NODE", zt_testle32(0)) +
                                  zt_testchunck("GRPH", std::string(4 << 20, 'g')));
    zt_testunplugged unplugged;
    output().clear();
    // The limit is set after the 4 MiB of test data has been built and is reset before the field
    // is saved, so it acts on the load alone.
    host_mem_setlimit(65536);
    zt_tfield* loaded = loadbytes(bytes);
    host_mem_setlimit(0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(output().times("zt_field_loadchunck() error: [GRPH] not kept!"), 1);
    const std::string resaved = saved(loaded);
    EXPECT_EQ(resaved.substr(resaved.size() - 8), std::string("GRPH\x08\0\0\0", 8));
    zt_field_free(loaded);
}

// --- Text form ---------------------------------------------------------------------------------

struct LineCase
{
    // The source line comes first, then the name, value and control that the import must make of
    // it.
    const char* line;
    const char* name;
    const char* value;
    const char* control;
};

TEST_F(FieldTest, ImportReadsOneKeyPerLine)
{
    // A quoted part may contain commas, and a doubled quote inside it stands for one. Values are
    // normalised on import too, so "9" under int1limit(0,5) becomes 5. Spaces inside an unquoted
    // value are dropped, which turns "1 2" into 12. A quoted control is taken only when the line
    // ends with its quote and parenthesis; otherwise it stays empty. An empty first part is passed
    // over, so in the hole line int1 becomes the value.
    const std::vector<LineCase> cases = {
        {"quindral_pack(\"9\",\"int1limit(0,5)\")", "quindral_pack", "5", "int1limit(0,5)"},
        {"title(\"a, b\",\"\")", "title", "a, b", ""},
        {"quote(\"say \"\"hi\"\"\",\"\")", "quote", "say \"hi\"", ""},
        {"res(640,480)", "res", "640", "480"},
        {"mode,\"zbuffer\",\"list(zbuffer,wireframe)\"", "mode", "zbuffer", "list(zbuffer,wireframe)"},
        {"spaced (12,int1)", "spaced", "12", "int1)"},
        {"remark(12,int1) # note", "remark", "12", "int1)"},
        {"open(\"12\",\"int1\"", "open", "12", ""},
        {"after(\"12\",\"int1\") x", "after", "12", ""},
        {"hole(,\"int1\")", "hole", "int1", ""},
        {"word", "word", "", ""},
        {"digits(1 2)", "digits", "12", ""},
    };
    // None of these lines yields a key: they are comments, blank, or start with a comma and so
    // have no name. Key i therefore matches case i although six lines come first.
    std::vector<std::string> lines = {"# comment", "", "   ", "; also", "// too", ",lead"};
    for (const LineCase& c : cases)
        lines.push_back(c.line);
    zt_ttexteditor* doc = document(lines);
    zt_field_setname(field, "kept");
    // The old key and the attached document must both be gone after the import, while the name set
    // above stays.
    zt_field_insertkey(field, "gone", "", "");
    zt_field_settexteditor(field, document({"attached"}));

    zt_field_importfromtexteditor(field, doc);
    EXPECT_EQ(text(zt_field_getname(field)), "kept");
    EXPECT_EQ(zt_field_gettexteditor(field), nullptr);
    ASSERT_EQ(zt_field_getnbkey(field), static_cast<int>(cases.size()));
    for (int i = 0; i < static_cast<int>(cases.size()); i++) {
        EXPECT_EQ(text(zt_field_getindexedkeyname(field, i)), cases[i].name) << cases[i].line;
        EXPECT_EQ(text(zt_field_getindexedkeyvalue(field, i)), cases[i].value) << cases[i].line;
        EXPECT_EQ(text(zt_field_getindexedkeycontrol(field, i)), cases[i].control) << cases[i].line;
    }
    // This document was never attached to the field, so the import leaves it to the test to free.
    zt_winbox_texteditorfree(doc);
}

TEST_F(FieldTest, ExportWritesCallFormLinesThatImportBack)
{
    zt_field_insertkey(field, "pack", "5", "int1limit(0,5)");
    zt_field_insertkey(field, "title", "a, b", "");
    zt_field_insertkey(field, "quote", "say \"hi\"", "");
    // The export makes a new document that belongs to the caller, with one line per key in index
    // order.
    zt_ttexteditor* doc = zt_field_exporttotexteditor(field);
    ASSERT_EQ(zt_winbox_texteditorgetnbline(doc), 3);
    char* line = nullptr;
    // Set to 0 beforehand so that the -1 expected for both shows that the line really carries no
    // colour and no picture.
    int colour = 0;
    int picture = 0;
    zt_winbox_texteditorgetline(doc, &line, &colour, &picture, 0);
    EXPECT_EQ(text(line), "pack(\"5\",\"int1limit(0,5)\")");
    EXPECT_EQ(colour, -1);
    EXPECT_EQ(picture, -1);

    zt_tfield* back = zt_field_new();
    zt_field_importfromtexteditor(back, doc);
    EXPECT_EQ(text(zt_field_getnamedkeyvalue(back, "pack")), "5");
    EXPECT_EQ(text(zt_field_getindexedkeycontrol(back, 0)), "int1limit(0,5)");
    EXPECT_EQ(text(zt_field_getnamedkeyvalue(back, "title")), "a, b");
    // Quotes are not doubled on export, so such a value does not come back.
    EXPECT_NE(text(zt_field_getnamedkeyvalue(back, "quote")), "say \"hi\"");
    zt_field_free(back);
    zt_winbox_texteditorfree(doc);
    EXPECT_EQ(zt_field_exporttotexteditor(nullptr), nullptr);
}

TEST_F(FieldTest, TextGluedToAClosingQuoteOfTheValueBecomesTheControl)
{
    zt_field_insertkey(field, "title", "hello, \"world\"", "string");
    zt_ttexteditor* doc = zt_field_exporttotexteditor(field);
    char* line = nullptr;
    int colour = 0;
    int picture = 0;
    zt_winbox_texteditorgetline(doc, &line, &colour, &picture, 0);
    EXPECT_EQ(text(line), "title(\"hello, \"world\"\",\"string\")");

    zt_tfield* back = zt_field_new();
    zt_field_importfromtexteditor(back, doc);
    // The quotes inside the value are not doubled on export, so the one before world closes the
    // quoted part. The text glued to it still joins the value, which loses its quotes, and also
    // takes the place of the control, so "string" does not come back.
    EXPECT_EQ(text(zt_field_getindexedkeyvalue(back, 0)), "hello, world");
    EXPECT_EQ(text(zt_field_getindexedkeycontrol(back, 0)), "world");
    zt_field_free(back);
    zt_winbox_texteditorfree(doc);
}

TEST_F(FieldTest, ImportingTheFieldsOwnDocumentKeepsIt)
{
    zt_ttexteditor* own = document({"speed(\"3\",\"int1\")", "name(\"car\",\"\")"});
    zt_field_settexteditor(field, own);
    zt_field_insertkey(field, "old", "", "");
    // An import normally drops the document attached to the field, but here that document is the
    // source being read. It has to stay alive and attached while the old keys are replaced, and
    // TearDown frees it with the field.
    zt_field_importfromtexteditor(field, own);
    EXPECT_EQ(zt_field_gettexteditor(field), own);
    EXPECT_EQ(zt_field_getnbkey(field), 2);
    EXPECT_EQ(zt_field_getnamedkeyint(field, "speed", -1), 3);
    EXPECT_EQ(zt_field_getkeyindex(field, "old"), -1);
}

} // namespace
