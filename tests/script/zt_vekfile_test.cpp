/*
 * Checks that compiled classes survive saving and loading, and that the loader turns down damaged
 * files without losing memory or changing the runtime. Classes are built in memory, saved to a
 * test folder and taken back as bytes; tests then patch or join those bytes and load them through
 * a memory file. The offset helpers find a field inside the saved chunks, so a test can damage one
 * value at a time. Loaded classes enter a global registry, grouped by the file they came from, so
 * tests free a group or restart the runtime between rounds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_filesizelimit.hpp"
#include "tests/support/zt_vekbuilder.hpp"

namespace {

const char* const kTestFile = "zt_vekfile_test.cpp";

// Returns zeroed memory for count elements. makegame relies on the zeros: the offsets of "table"
// and "bytes" are never written and mean the start of their pools.
template <class T>
T* block(int count)
{
    return static_cast<T*>(zt_mem_clearallocdebug(static_cast<unsigned>(count * sizeof(T)), kTestFile, __LINE__));
}

// A named table with one entry.
zt_tstringarray* names(const char* name)
{
    zt_tstringarray* table = zt_stringarray_new();
    zt_stringarray_insertstring(table, name);
    return table;
}

// The class "Game": a loop over a class variable, a subroutine, reads from a data table, a
// string table, a byte table and a string literal, float arithmetic, and a write back into the
// class variable. Its tables exist before the code so that every operand name is defined.
void makegame(zt_vekbuilder& b)
{
    zt_tvek* c = b.vekclass;
    std::strcpy(c->name, "Game");
    // The value lives in the container's global variable table; the class holds just its index
    // there.
    const int score = zt_vek_addvariable("Game::score", ZT_VEK_TYPEINT);
    ptr_tvekcontainer.variable[score].value.i = 37;
    c->nbvariable = 1;
    c->variable = block<int32_t>(1);
    c->variable[0] = score;
    c->nbdata = 2;
    // Cells are 8 bytes wide, so "table,8" in the code reads the second one, 200.
    c->data = block<int64_t>(2);
    c->data[0] = 100;
    c->data[1] = 200;
    c->nbdatalabel = 1;
    c->datalabel = block<int32_t>(1);
    c->datalabelname = names("table");
    c->stringpoolsize = 10;
    c->stringpool = block<char>(10);
    // "Hi" and "hello" with their zero bytes take 9 bytes, and the literal's own terminator is the
    // tenth. "hello" therefore starts at offset 3, the value given to the label "greeting".
    std::memcpy(c->stringpool, "Hi\0hello\0", 10);
    c->nbstringlabel = 1;
    c->stringlabel = block<int32_t>(1);
    c->stringlabel[0] = 3;
    c->stringlabelname = names("greeting");
    c->bytepoolsize = 4;
    c->bytepool = block<char>(4);
    std::memcpy(c->bytepool, "\1\2\3\4", 4);
    c->nbbytelabel = 1;
    c->bytelabel = block<int32_t>(1);
    c->bytelabelname = names("bytes");

    b.add("mov $d1,0").add("mov $d2,Game::score");
    // $d2 runs through 37, 27, 17 and 7, and the loop leaves at -3 with 88 in $d1.
    b.label("loop").add("add $d1,$d2").add("sub $d2,10").add("ifgreat $d2,0,loop");
    // The subroutine at the end doubles 88 to 176 before the table reads add to it.
    b.add("gosub const::double");
    b.add("peekint32 table,8").add("add $d1,$d0");
    // The three byte reads fetch 'e' from "hello", 3 from the byte table and 'k' from the literal.
    b.add("peekuint8 greeting,1").add("add $d1,$d0");
    b.add("peekuint8 bytes,2").add("add $d1,$d0");
    b.add("peekuint8 string::Vek,2").add("add $d1,$d0");
    b.add("mov $f1,2.5").add("mul $f1,$f1");
    b.add("mov Game::score,$d1").add("end $d1");
    b.label("double").add("add $d1,$d1").add("ret");
    b.build();
    // The builder links names it knows; the table operands are set as resolution sets them.
    *b.operand(6, 0) = {b.operand(6, 0)->name, ZT_VEK_KINDDATALABEL, 0, 0.0f, c->data, 0, 0};
    *b.operand(8, 0) = {b.operand(8, 0)->name, ZT_VEK_KINDSTRINGLABEL, 0, 0.0f, c->stringpool + 3, 0, 0};
    *b.operand(10, 0) = {b.operand(10, 0)->name, ZT_VEK_KINDBYTELABEL, 0, 0.0f, c->bytepool, 0, 0};
}

// 37 + 27 + 17 + 7, doubled, + 200 + 'e' + 3 + 'k'.
constexpr int kGameResult = 587;

// What a run leaves behind that two copies of the class can be compared by; score is -1 if the
// variable does not exist.
struct runresult
{
    int status;
    int d0;
    float f1;
    int score;
};

runresult run(zt_tvek* vekclass)
{
    // Clears what an earlier run left, so that equal results must come from this run.
    for (int n = 0; n < 3; n++)
        zt_vekd(n).i = 0;
    zt_vekf(1).f = 0.0f;
    const int status = zt_vek_execute(vekclass, 0, 0, nullptr, 0.0f);
    // Looked up by name after the run, because the index depends on what else is in the variable
    // table.
    const int score = zt_stringarray_getstringindex(ptr_tvekcontainer.variablename, "Game::score");
    return {status, zt_vekd(0).i, zt_vekf(1).f, score >= 0 ? zt_vekslot(score).i : -1};
}

// A class that only ends with value.
void makesmall(zt_vekbuilder& b, const char* name, int value)
{
    std::strcpy(b.vekclass->name, name);
    b.add(("mov $d1," + std::to_string(value)).c_str()).add("end $d1");
    b.build();
}

// Instructions are 16 bytes plus 28 per operand in "KYWD".
size_t instructionoffset(const std::string& bytes, int index)
{
    // The helper returns the offset of a chunk's content, 8 bytes after its tag. An instruction's
    // operand count sits at 12 in its header, so the records have to be walked one after another.
    size_t at = zt_testfindchunck(bytes, "KYWD");
    for (int i = 0; i < index; i++)
        at += 16 + 28 * static_cast<size_t>(zt_testreadle32(bytes, at + 12));
    return at;
}

// Within the 28 bytes the tests use the name index at 0, the kind at 4, the value at 8, the
// pointer form at 16 and the field type at 20.
size_t operandoffset(const std::string& bytes, int instruction, int operand)
{
    return instructionoffset(bytes, instruction) + 16 + 28 * static_cast<size_t>(operand);
}

class VekFile : public ZtVekTest
{
protected:
    void TearDown() override
    {
        // A test may leave entries on the stacks, as the one that loads during a run does. The
        // positions are cleared before the classes are freed.
        ptr_tvekcontainer.stackpos = 0;
        ptr_tvekcontainer.stackdatapos = 0;
        zt_vek_freeall();
        ZtVekTest::TearDown();
    }

    // An empty runtime, as at engine start: the loader makes the registers and the stacks.
    static void restart()
    {
        // Frees the registered classes and rebuilds the container, so class pointers taken earlier
        // must not be used afterwards. The tests let their builders go out of scope before calling
        // this.
        zt_vek_freeall();
        zt_vek_uninstall();
        zt_vek_install();
    }

    // The bytes of the class saved alone.
    std::string saved(zt_tvek* vekclass)
    {
        // The same file name is used each time, so only the returned bytes remain valid after
        // another call.
        EXPECT_EQ(zt_vek_save(vekclass, "saved.vex"), 0);
        return disc.read("saved.vex");
    }

    // The builder is gone when this returns; only the bytes are kept.
    std::string gamebytes()
    {
        zt_vekbuilder b;
        makegame(b);
        return saved(b.vekclass);
    }

    // Loads bytes from a memory file, quicker than the disc for the many loads of damaged files.
    static zt_tvek* loadbytes(const std::string& bytes)
    {
        zt_filememory_directinstall("load.vex", bytes.data(), static_cast<int>(bytes.size()));
        zt_tvek* vekclass = zt_vek_load("load.vex");
        // Removed before returning, since callers pass temporary strings that end with the call,
        // and so that the name is free for the next load.
        zt_filememory_uninstall("load.vex");
        return vekclass;
    }

    zt_testfolder disc;
};

void expectsameoperand(zt_tvek* a, zt_tvek* b, const zt_tvekoperand& x, const zt_tvekoperand& y)
{
    // Names are compared as text, because each class has its own symbol table and the indexes may
    // differ.
    EXPECT_STREQ(zt_stringarray_getstring(a->symbol, x.name), zt_stringarray_getstring(b->symbol, y.name));
    EXPECT_EQ(x.kind, y.kind);
    EXPECT_EQ(x.fieldtype, y.fieldtype);
    EXPECT_EQ(x.fieldoffset, y.fieldoffset);
    // For these kinds the value is an index or address inside the class and must survive as it is.
    // String literals and "this" are left out: a literal, for one, is bound to memory on loading.
    const bool indexed = x.kind >= ZT_VEK_KINDBYTELABEL || x.kind == ZT_VEK_KINDLABEL;
    if (indexed && x.kind != ZT_VEK_KINDSTRING && x.kind != ZT_VEK_KINDTHIS) {
        EXPECT_EQ(x.ivalue, y.ivalue);
    }
    if (x.kind == ZT_VEK_KINDINT || x.kind == ZT_VEK_KINDFLOAT) {
        EXPECT_EQ(x.fvalue, y.fvalue);
    }
}

void expectsameclass(zt_tvek* a, zt_tvek* b)
{
    EXPECT_STREQ(a->name, b->name);
    // An ASSERT leaves just this function, before a loop could read past the shorter array; the
    // calling test goes on.
    ASSERT_EQ(a->nbinstruction, b->nbinstruction);
    for (int i = 0; i < a->nbinstruction; i++) {
        const zt_tvekinstruction& x = a->instruction[i];
        const zt_tvekinstruction& y = b->instruction[i];
        EXPECT_EQ(x.opcode, y.opcode);
        EXPECT_EQ(x.linenumber, y.linenumber);
        // Both classes live in the same process, so equal opcodes must lead to the same handler
        // address.
        EXPECT_EQ(x.execute, y.execute) << "handler of instruction " << i;
        ASSERT_EQ(x.nboperand, y.nboperand);
        for (int k = 0; k < x.nboperand; k++)
            expectsameoperand(a, b, x.operand[k], y.operand[k]);
    }
    ASSERT_EQ(a->nblabel, b->nblabel);
    for (int i = 0; i < a->nblabel; i++) {
        EXPECT_EQ(a->label[i].address, b->label[i].address);
        EXPECT_STREQ(zt_stringarray_getstring(a->labelname, i), zt_stringarray_getstring(b->labelname, i));
    }
    ASSERT_EQ(a->stringpoolsize, b->stringpoolsize);
    EXPECT_EQ(std::memcmp(a->stringpool, b->stringpool, a->stringpoolsize), 0);
    ASSERT_EQ(a->bytepoolsize, b->bytepoolsize);
    EXPECT_EQ(std::memcmp(a->bytepool, b->bytepool, a->bytepoolsize), 0);
    ASSERT_EQ(a->nbdata, b->nbdata);
    for (int i = 0; i < a->nbdata; i++)
        EXPECT_EQ(a->data[i], b->data[i]);
    // Needs at least one string label in both classes, which the class "Game" provides.
    EXPECT_EQ(a->stringlabel[0], b->stringlabel[0]);
    EXPECT_EQ(b->flags & ZT_VEK_FLAGFINAL, ZT_VEK_FLAGFINAL);
    EXPECT_NE(b->operandstore, nullptr) << "the operands of a loaded class lie in one block";
}

TEST_F(VekFile, SavedClassLoadsAndRunsIdentically)
{
    runresult expected{};
    {
        zt_vekbuilder b;
        makegame(b);
        // Saved before the run, since running writes 587 into Game::score and the file has to
        // carry the starting value 37.
        ASSERT_EQ(zt_vek_save(b.vekclass, "game.vex"), 0);
        expected = run(b.vekclass);
        EXPECT_EQ(expected.status, 0);
        EXPECT_EQ(expected.d0, kGameResult);
        EXPECT_EQ(expected.score, kGameResult);
        EXPECT_FLOAT_EQ(expected.f1, 6.25f);

        // The structure read back matches the class written, once resolution has run.
        zt_tvek* copy = zt_vek_load("game.vex");
        ASSERT_NE(copy, nullptr);
        expectsameclass(b.vekclass, copy);
    }
    // The builder is gone by now, so everything below has to come from the file alone.
    restart();
    zt_tvek* loaded = zt_vek_load("game.vex");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ptr_tvekcontainer.nbvariable, ZT_VEK_NBREGISTERVARIABLE + 1) << "registers, then the class variable";
    // The class variable takes the first slot after the registers and arrives with its saved
    // value.
    EXPECT_EQ(zt_vekslot(ZT_VEK_NBREGISTERVARIABLE).i, 37);
    EXPECT_EQ(ptr_tvekcontainer.stacksize, 256);
    EXPECT_EQ(ptr_tvekcontainer.stackdatasize, 256);
    const runresult actual = run(loaded);
    EXPECT_EQ(actual.status, expected.status);
    EXPECT_EQ(actual.d0, expected.d0);
    EXPECT_EQ(actual.score, expected.score);
    EXPECT_EQ(actual.f1, expected.f1);
    // Eighteen instructions, 0 to 17, come before the label, and labels take no slot.
    EXPECT_EQ(zt_vek_getlabeladress(loaded, "double"), 18);
}

// Addresses are bound anew by the loader and saved as 0; a number keeps its pointer form. So a
// class saves to the same bytes wherever it lies in memory.
TEST_F(VekFile, SavedBytesHoldNoAddress)
{
    const std::string bytes = gamebytes();
    EXPECT_EQ(zt_testreadle32(bytes, operandoffset(bytes, 0, 0) + 16), 0) << "register $d1";
    // Instruction 3 is "sub $d2,10", and operand 1 is its literal.
    EXPECT_EQ(zt_testreadle32(bytes, operandoffset(bytes, 3, 1) + 16), 10) << "number 10";
    // Loading binds the string literal to its text; saving that class writes no trace of it.
    zt_tvek* loaded = loadbytes(bytes);
    ASSERT_NE(loaded, nullptr);
    // Instruction 12 is the peek that reads from "string::Vek".
    ASSERT_EQ(loaded->instruction[12].operand[0].kind, ZT_VEK_KINDSTRING);
    ASSERT_NE(loaded->instruction[12].operand[0].ivalue, 0);
    const std::string again = saved(loaded);
    const size_t literal = operandoffset(again, 12, 0);
    // These 12 bytes run from the value at 8 up to the field type at 20, and so include the
    // pointer form.
    EXPECT_EQ(again.substr(literal + 8, 12), std::string(12, '\0')) << "string literal";
}

TEST_F(VekFile, PackageHoldingAnExecutableLoadsLikeIt)
{
    std::string bytes = gamebytes();
    ASSERT_EQ(zt_packfile_save("game.vez", "game.vex", bytes.data(), 5, static_cast<int>(bytes.size())), 0);
    restart();
    zt_tvek* loaded = zt_vek_load("game.vez");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(run(loaded).d0, kGameResult);
    EXPECT_EQ(ptr_tfileglobal.nbmemory, 0) << "the unpacked memory file is removed again";
}

TEST_F(VekFile, AbsentEmptyOrForeignFilesGiveNoClass)
{
    disc.write("empty.vex", "");
    disc.write("text.vex", "mov $d1,5\nend $d1\n");
    EXPECT_EQ(zt_vek_load("missing.vex"), nullptr);
    // The three failures look the same to the caller: a null result and nothing printed.
    EXPECT_EQ(zt_vek_load("empty.vex"), nullptr);
    EXPECT_EQ(zt_vek_load("text.vex"), nullptr);
    EXPECT_EQ(zt_vek_getnbclass(), 0);
    EXPECT_EQ(ptr_tvekcontainer.nblink, 0) << "an empty link group is removed again";
    EXPECT_TRUE(output().console.empty());
}

TEST_F(VekFile, ClassesOfOneFileFormOneLinkGroup)
{
    zt_vekbuilder a, b;
    makesmall(a, "A", 1);
    makesmall(b, "B", 2);
    // A saved class is one complete "VEKX" chunk, so joining two files gives a valid file with two
    // classes. The loader returns the first of them.
    zt_tvek* first = loadbytes(saved(a.vekclass) + saved(b.vekclass));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->name, "A");
    ASSERT_EQ(zt_vek_getnbclass(), 2);
    ASSERT_EQ(ptr_tvekcontainer.nblink, 1);
    EXPECT_EQ(ptr_tvekcontainer.link[0].nbclass, 2);
    EXPECT_EQ(zt_vek_execute(zt_vek_getnamedclass("B"), 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(0).i, 2);
    // Freeing through the first class releases the group, B included.
    zt_vek_freelink(first);
    EXPECT_EQ(zt_vek_getnbclass(), 0);
}

TEST_F(VekFile, SaveAllWritesEveryRegisteredClass)
{
    {
        zt_vekbuilder a, b;
        makesmall(a, "A", 1);
        makesmall(b, "B", 2);
        // The builders' own classes are not in the registry, so they are loaded once to give
        // zt_vek_saveall something to write.
        ASSERT_NE(loadbytes(saved(a.vekclass) + saved(b.vekclass)), nullptr);
    }
    ASSERT_EQ(zt_vek_saveall("all.vex"), 0);
    restart();
    zt_tvek* first = zt_vek_load("all.vex");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->name, "A");
    ASSERT_EQ(zt_vek_getnbclass(), 2);
    EXPECT_STREQ(zt_vek_getindexedclass(1)->name, "B");
    ASSERT_EQ(ptr_tvekcontainer.nblink, 1);
    EXPECT_EQ(ptr_tvekcontainer.link[0].nbclass, 2);
}

TEST_F(VekFile, LoadingARegisteredClassSharesIt)
{
    disc.write("game.vex", gamebytes());
    zt_tvek* first = zt_vek_load("game.vex");
    // Taken after the first load, to show that the second adds no variables.
    const int variables = ptr_tvekcontainer.nbvariable;
    zt_tvek* second = zt_vek_load("game.vex");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->refcount, 2);
    EXPECT_EQ(zt_vek_getnbclass(), 1);
    // Each load gets its own group, although both refer to the one class.
    EXPECT_EQ(ptr_tvekcontainer.nblink, 2);
    EXPECT_EQ(ptr_tvekcontainer.nbvariable, variables) << "nothing else of the file is read";
    // Gives back one of the two references, so the class has to stay registered.
    zt_vek_freelink(second);
    EXPECT_EQ(zt_vek_getclassindex(first), 0);
    EXPECT_EQ(first->refcount, 1);
}

// Files before version 6227 hold the class name in a 512-byte field.
std::string withversion(const std::string& bytes, int version)
{
    // Drops the outer 8-byte header. The content is wrapped again at the end, which computes a new
    // size after the name field has changed length.
    std::string content = bytes.substr(8);
    zt_testwritele32(content, zt_testfindchunck(content, "VERS"), version);
    if (version < 6227) {
        // Steps back from the content to the chunk's tag; the size stored 4 bytes further is used
        // as the length of the whole chunk, header included.
        const size_t clas = zt_testfindchunck(content, "CLAS") - 8;
        std::string field(512, '\0');
        field[0] = 'A';
        content.replace(clas, static_cast<size_t>(zt_testreadle32(content, clas + 4)), zt_testchunck("CLAS", field));
    }
    return zt_testchunck("VEKX", content);
}

TEST_F(VekFile, WrongVersionSkipsOnlyThatClass)
{
    zt_vekbuilder a, b;
    makesmall(a, "A", 1);
    makesmall(b, "B", 2);
    const std::string first = saved(a.vekclass);
    const std::string next = saved(b.vekclass);
    // 6225 is one below the oldest version accepted, which the end of this test loads, and 6401 is
    // refused as well.
    for (int version : {6225, 6401}) {
        output().clear();
        zt_tvek* loaded = loadbytes(withversion(first, version) + next);
        ASSERT_NE(loaded, nullptr) << version;
        EXPECT_STREQ(loaded->name, "B");
        EXPECT_EQ(zt_vek_getnamedclass("A"), nullptr);
        // The message names the class, so its name has to be read even though the class is
        // refused.
        EXPECT_TRUE(output().printed("zt_vek_loadchunck() error: wrong version found, class: A")) << version;
        // Frees B, so that the next round loads it anew instead of sharing it.
        zt_vek_freelink(loaded);
    }
    // The oldest version read, with its name field.
    zt_tvek* old = loadbytes(withversion(first, 6226));
    ASSERT_NE(old, nullptr);
    EXPECT_STREQ(old->name, "A");
}

// An empty class chunk (a class marked for it, or a null class) no longer ends the file.
TEST_F(VekFile, EmptyClassChunkIsSkipped)
{
    zt_vekbuilder a, b;
    makesmall(a, "A", 1);
    makesmall(b, "B", 2);
    a.vekclass->flags |= ZT_VEK_FLAGEMPTYCHUNK;
    const std::string empty = saved(a.vekclass);
    // Just the header is written, with nothing inside.
    EXPECT_EQ(empty, zt_testchunck("VEKX", ""));
    zt_tvek* loaded = loadbytes(empty + saved(b.vekclass));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->name, "B");
    EXPECT_FALSE(output().printed("[VERS] not found!"));
}

TEST_F(VekFile, MissingChunkRefusesTheClassAndEndsTheFile)
{
    zt_vekbuilder a, b, c;
    makesmall(a, "A", 1);
    makesmall(b, "B", 2);
    makesmall(c, "C", 3);
    const struct
    {
        const char* tag;
        const char* message;
    } cases[] = {
        {"VERS", "zt_vek_loadchunck() error: [VERS] not found!"},
        {"CLAS", "zt_vek_loadchunck() error: [CLAS] not found!"},
        {"NKWD", "zt_vek_loadchunck() error: [NKWD] not found!"},
        {"VARB", "zt_vek_loadchunck() error: [VARB] not found!"},
    };
    for (const auto& m : cases) {
        std::string broken = saved(b.vekclass);
        // Only the tag changes, so sizes and positions stay valid and the chunk simply cannot be
        // found.
        broken.replace(zt_testfindchunck(broken, m.tag) - 8, 4, "XXXX");
        output().clear();
        // A comes before the broken class and C after it, which shows that loading keeps what it
        // has and stops there.
        zt_tvek* loaded = loadbytes(saved(a.vekclass) + broken + saved(c.vekclass));
        ASSERT_NE(loaded, nullptr);
        EXPECT_STREQ(loaded->name, "A");
        EXPECT_EQ(zt_vek_getnbclass(), 1) << m.tag << ": neither B nor the class after it";
        EXPECT_EQ(ptr_tvekcontainer.link[0].nbclass, 1);
        EXPECT_TRUE(output().printed("Internal error"));
        EXPECT_TRUE(output().printed(m.message)) << m.tag;
        zt_vek_freelink(loaded);
    }
}

// Damage to a sound file, field by field: each must refuse the class without a leak and leave
// the runtime as it was.
TEST_F(VekFile, CorruptedClassIsRefusedWithoutLeak)
{
    const std::string good = gamebytes();
    auto at = [&](const char* tag) { return zt_testfindchunck(good, tag); };
    // The tag "NSTK" occurs twice: first the return stack's capacity, then the data stack's, which
    // is found by searching on from this offset.
    const size_t nstk = at("NSTK");
    // A case overwrites four bytes of the sound file. In an instruction, 8 is the opcode and 12
    // the operand count. In the label and variable tables 4 bytes come first, then the name with
    // its zero byte, 9 for "greeting", 6 for "table" and 12 for "Game::score", and then the field
    // to damage. Several values are just over the limit, such as offset 10 in a pool of 10 bytes.
    const struct
    {
        const char* what;
        size_t offset;
        int32_t value;
    } cases[] = {
        {"opcode past the table", instructionoffset(good, 0) + 8, 200},
        {"opcode without handler", instructionoffset(good, 0) + 8, 0},
        {"too few operands for the opcode", instructionoffset(good, 0) + 8, 36},
        {"operand kind -3", operandoffset(good, 0, 0) + 4, -3},
        {"operand kind below -17", operandoffset(good, 0, 0) + 4, -40},
        {"number with a variable kind", operandoffset(good, 0, 1) + 4, 5},
        {"name index past the symbols", operandoffset(good, 0, 0), 9999},
        {"negative name index", operandoffset(good, 0, 0), -1},
        {"field type 14", operandoffset(good, 0, 0) + 20, 14},
        {"label operand past the code", operandoffset(good, 4, 2) + 8, 9999},
        {"data label index past the table", operandoffset(good, 6, 0) + 8, 1},
        {"string label index past the table", operandoffset(good, 8, 0) + 8, -1},
        {"instruction count past its chunk", at("NKWD"), 0x7FFFFFFF},
        {"negative instruction count", at("NKWD"), -1},
        {"operand count past its chunk", instructionoffset(good, 0) + 12, 100000},
        {"label address past the code", at("LABE"), 9999},
        {"name entry longer than 512", at("LABE") + 4, 600},
        {"empty name entry", at("LABE") + 4, 0},
        {"string label offset past the pool", at("TABS") + 4 + 9, 10},
        {"data label past the cells", at("TABL") + 4 + 6, 3},
        {"cell count past its chunk", at("NDAT"), 1000},
        {"pool size past its chunk", at("NDTS"), 11},
        {"negative variable type", at("VARB") + 4 + 12, -5},
        {"return stack beyond the limit", nstk, 1 << 30},
        {"negative data stack", zt_testfindchunck(good, "NSTK", nstk), -1},
    };
    // Checks that the patch stays inside the file before any string is written to.
    for (const auto& c : cases)
        ASSERT_LT(c.offset + 4, good.size()) << c.what;
    // A first round settles the blocks that the file and chunk layers keep between loads.
    loadbytes(good);
    // Freeing the last class also empties the variable table. The registers are made again, so
    // that the first case starts with the same table as the later ones.
    zt_vek_freeall();
    zt_vek_createregisters();
    for (const auto& c : cases) {
        std::string bad = good;
        zt_testwritele32(bad, c.offset, c.value);
        output().clear();
        // Measured right before the load, so that the comparison covers only what this load took
        // and failed to give back.
        const int blocks = zt_lowmem_getnbusedblock();
        const int variables = ptr_tvekcontainer.nbvariable;
        EXPECT_EQ(loadbytes(bad), nullptr) << c.what;
        EXPECT_EQ(zt_vek_getnbclass(), 0) << c.what;
        EXPECT_EQ(ptr_tvekcontainer.nbvariable, variables) << c.what;
        EXPECT_EQ(ptr_tvekcontainer.nblink, 0) << c.what;
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << c.what << " leaked";
        EXPECT_TRUE(output().printed("Internal error")) << c.what;
    }
    // The string pool must end its last text.
    std::string unterminated = good;
    // Byte 9 is the last of the 10-byte pool and held the final zero.
    unterminated[at("DATS") + 9] = 'x';
    EXPECT_EQ(loadbytes(unterminated), nullptr);
    EXPECT_TRUE(output().printed("zt_vek_loadchunck() error: [TABS] not valid!"));
}

// Every single damaged byte of a sound file: no crash, no leak, and whatever loads can be freed.
// A resident class keeps the registry, and with it the variable table, from emptying.
TEST_F(VekFile, EveryDamagedByteIsSurvived)
{
    zt_vekbuilder resident;
    makesmall(resident, "Resident", 1);
    ASSERT_NE(loadbytes(saved(resident.vekclass)), nullptr);
    const std::string good = gamebytes();
    // Loads and frees the sound file once, so that blocks kept between loads are not counted as
    // leaks below.
    zt_vek_freelink(loadbytes(good));
    const int blocks = zt_lowmem_getnbusedblock();
    for (size_t i = 0; i < good.size(); i++) {
        std::string bad = good;
        // XOR with a value other than 0 changes the byte whatever it held. Some changes, in a name
        // for example, may still give a loadable class, so a result that is not null is no
        // failure.
        bad[i] = static_cast<char>(bad[i] ^ 0xA5);
        zt_tvek* loaded = loadbytes(bad);
        if (loaded != nullptr)
            zt_vek_freelink(loaded);
        // Only the resident class may remain. The ASSERT stops at the first bad byte and prints
        // its position.
        ASSERT_EQ(zt_vek_getnbclass(), 1) << "byte " << i;
        ASSERT_EQ(zt_lowmem_getnbusedblock(), blocks) << "byte " << i;
    }
}

// A load during a run (a native function may load a script) must keep what the stacks hold.
TEST_F(VekFile, LoadingKeepsTheStacksContents)
{
    std::string bytes = gamebytes();
    const size_t nstk = zt_testfindchunck(bytes, "NSTK");
    // Raises the saved capacities above the current ones, so that the load has to enlarge both
    // stacks.
    zt_testwritele32(bytes, nstk, 1000);
    zt_testwritele32(bytes, zt_testfindchunck(bytes, "NSTK", nstk), 2000);
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // Imitates a run in progress: the bottom marker, one return address, and three typed data
    // entries holding 40, 41 and 42.
    vek.stack[0] = ZT_VEK_STACKSENTINEL;
    vek.stack[1] = 12;
    vek.stackpos = 2;
    for (int i = 0; i < 3; i++)
        vek.stackdata[i] = {ZT_VEK_TYPEINT, {.i = 40 + i}};
    vek.stackdatapos = 3;
    ASSERT_NE(loadbytes(bytes), nullptr);
    EXPECT_EQ(vek.stacksize, 1000);
    EXPECT_EQ(vek.stackdatasize, 2000);
    ASSERT_EQ(vek.stackpos, 2);
    EXPECT_EQ(vek.stack[1], 12);
    ASSERT_EQ(vek.stackdatapos, 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(vek.stackdata[i].value.i, 40 + i);
    // Smaller capacities leave the stacks as they are.
    zt_vekbuilder b;
    makesmall(b, "Small", 1);
    std::string small = saved(b.vekclass);
    const size_t smallnstk = zt_testfindchunck(small, "NSTK");
    // 16 is below the present capacity, so neither stack may shrink or lose its entries.
    zt_testwritele32(small, smallnstk, 16);
    zt_testwritele32(small, zt_testfindchunck(small, "NSTK", smallnstk), 16);
    ASSERT_NE(loadbytes(small), nullptr);
    EXPECT_EQ(vek.stacksize, 1000);
    EXPECT_EQ(vek.stackdata[2].value.i, 42);
}

TEST_F(VekFile, FailedSaveKeepsTheOldFile)
{
    zt_vekbuilder b;
    makesmall(b, "A", 1);
    disc.write("a.vex", "old");
    // A full disc: the new file cannot be written whole.
    {
        // The limit applies until the end of this block, so the second save below can succeed.
        zt_filesizelimit full(0);
        EXPECT_EQ(zt_vek_save(b.vekclass, "a.vex"), -1);
    }
    EXPECT_EQ(disc.read("a.vex"), "old");
    EXPECT_EQ(zt_vek_save(b.vekclass, "a.vex"), 0);
    EXPECT_EQ(disc.read("a.vex").substr(0, 4), "VEKX");
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(disc.path() + "/a.vex.tmp"));
}

TEST_F(VekFile, ClassWithDebugSourceKeepsIt)
{
    zt_vekbuilder b;
    makesmall(b, "A", 1);
    b.vekclass->sourcetext = zt_winbox_texteditornew();
    zt_winbox_texteditorinsertline(b.vekclass->sourcetext, "mov $d1,1", 0, -1, -1);
    zt_winbox_texteditorinsertline(b.vekclass->sourcetext, "end $d1", 0, -1, -1);
    // The source text travels inside the saved bytes, so the loaded class has an editor copy of
    // its own, equal line for line.
    zt_tvek* loaded = loadbytes(saved(b.vekclass));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->sourcetext, nullptr);
    EXPECT_EQ(zt_winbox_texteditorcmp(loaded->sourcetext, b.vekclass->sourcetext), 0);
}

// A class saved without a debug copy has an empty "GSRC": it loads without a word.
TEST_F(VekFile, ClassWithoutDebugSourceLoadsQuietly)
{
    zt_vekbuilder b;
    makesmall(b, "A", 1);
    const std::string bytes = saved(b.vekclass);
    // Forgets earlier output, so that the last check covers the load alone.
    output().clear();
    zt_tvek* loaded = loadbytes(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->sourcetext, nullptr);
    EXPECT_TRUE(output().console.empty());
}

} // namespace
