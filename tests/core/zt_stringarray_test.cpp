/*
 * Tests a string table whose entries point into a shared text pool. Entries with the same text
 * form a duplicate chain, and hash buckets selected by a case-insensitive CRC lead a lookup to the
 * first entry of a chain. The tests insert, delete and replace strings, then inspect the raw links
 * and pool bytes. Random sequences compare lookups with a plain bucket walk or list search. The
 * rest save tables to chunk files and load them back, including older layouts and damaged data,
 * which must be refused with no memory block left behind.
 */
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_stringarrayfile.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_testenv.hpp"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {
class StringArrayTest : public ZtEngineTest
{
protected:
    // The base environment is set up first and torn down last, so the table lives entirely inside
    // it.
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        table = zt_stringarray_new();
    }
    void TearDown() override
    {
        zt_stringarray_free(table);
        ZtEngineTest::TearDown();
    }

    // Gives the raw record, so a test can check links and offsets that the public calls do not
    // return.
    const zt_tstringarrayentry& entry(int index)
    {
        return *static_cast<zt_tstringarrayentry*>(zt_xarray_getcell(table->entries, index, 0));
    }
    // Returns the pool with its zero bytes. Expected values therefore need an explicit length:
    // "Abc" with its terminator is 4 bytes.
    std::string pool()
    {
        const char* bytes = static_cast<const char*>(zt_xarray_getptrcell(table->pool));
        return std::string(bytes, bytes + zt_xarray_getnbcell(table->pool));
    }
    // Follows the duplicate links from the given entry until -1. It expects a chain with an end; a
    // ring would keep it looping.
    std::vector<int> chain(int first)
    {
        std::vector<int> order;
        for (int i = first; i != -1; i = zt_stringarray_getnextstringindex(table, i))
            order.push_back(i);
        return order;
    }

    std::string save(zt_tstringarray* source)
    {
        // The old file is removed first, so nothing of an earlier, longer save can remain in the
        // result.
        zt_file_kill("table.bin");
        int handle = -1;
        zt_file_open("table.bin", &handle, 0);
        zt_stringarray_savechunck(source, handle);
        // Close before reading back, so that the whole chunk has reached the file.
        zt_file_close(handle);
        return folder.read("table.bin");
    }
    // Writes the bytes to a file and loads a table from it. The result is null when the data is
    // refused; otherwise the caller must free it.
    zt_tstringarray* load(const std::string& bytes)
    {
        folder.write("in.bin", bytes);
        int handle = -1;
        zt_file_open("in.bin", &handle, 1);
        zt_tstringarray* loaded = zt_stringarray_loadchunck(handle, static_cast<int>(bytes.size()), 0);
        zt_file_close(handle);
        return loaded;
    }

    zt_testfolder folder;
    zt_tstringarray* table = nullptr;
};

TEST_F(StringArrayTest, RefusedCallsChangeNothing)
{
    EXPECT_EQ(zt_stringarray_insertstring(nullptr, "a"), -1);
    EXPECT_EQ(zt_stringarray_insertstring(table, nullptr), -1);
    EXPECT_EQ(zt_stringarray_insertstring(table, ""), -1);
    EXPECT_EQ(zt_stringarray_getnbstring(table), 0);
    EXPECT_EQ(zt_xarray_getnbcell(table->pool), 0);
    EXPECT_EQ(zt_stringarray_getstringindex(nullptr, "a"), -1);
    EXPECT_EQ(zt_stringarray_getstring(table, 0), nullptr);
    EXPECT_EQ(zt_stringarray_getnextstringindex(table, 0), -1);
    // The table is empty, so index 0 is already out of range: the setters must do nothing and the
    // getters return their defaults.
    zt_stringarray_setuservalue(table, 0, 5);
    zt_stringarray_replacestring(table, 0, "x");
    zt_stringarray_deletestring(table, -1);
    EXPECT_EQ(zt_stringarray_getuservalue(table, 0), 0u);
    EXPECT_EQ(zt_stringarray_getnbstring(nullptr), 0);
    EXPECT_EQ(zt_stringarray_getnbstring(table), 0);
}

TEST_F(StringArrayTest, CaseInsensitiveDuplicatesShareTheFirstSpelling)
{
    // Each insert gets its own index, but the second adds no text. The pool stays at 4 bytes, and
    // entry 1 reads back as "Abc", not as the "ABC" it was given.
    EXPECT_EQ(zt_stringarray_insertstring(table, "Abc"), 0);
    EXPECT_EQ(zt_stringarray_insertstring(table, "ABC"), 1);
    EXPECT_EQ(pool(), std::string("Abc", 4));
    EXPECT_STREQ(zt_stringarray_getstring(table, 1), "Abc");
    EXPECT_EQ(zt_stringarray_getstringindex(table, "abc"), 0);
    EXPECT_EQ(chain(0), (std::vector<int>{0, 1}));
    EXPECT_EQ(zt_stringarray_getstringindex(table, "abd"), -1);
}

// An exact insert joins only a chain spelled alike; a case-insensitive insert or lookup still
// finds the first chain of the text, and the table saves and loads as it is.
TEST_F(StringArrayTest, ExactInsertKeepsEachSpelling)
{
    EXPECT_EQ(zt_stringarray_insertexactstring(table, "abc"), 0);
    EXPECT_EQ(zt_stringarray_insertexactstring(table, "ABC"), 1);
    EXPECT_EQ(zt_stringarray_insertexactstring(table, "abc"), 2);
    EXPECT_EQ(zt_stringarray_insertexactstring(table, "ABC"), 3);
    EXPECT_EQ(zt_stringarray_insertexactstring(nullptr, "a"), -1);
    EXPECT_EQ(zt_stringarray_insertexactstring(table, ""), -1);
    // Two spellings, each stored once with its terminator: 4 + 4 = 8 bytes for four entries.
    EXPECT_EQ(pool(), std::string("abc\0ABC", 8));
    for (int i = 0; i < 4; i++)
        EXPECT_STREQ(zt_stringarray_getstring(table, i), i % 2 == 0 ? "abc" : "ABC") << i;
    EXPECT_EQ(chain(0), (std::vector<int>{0, 2}));
    EXPECT_EQ(chain(1), (std::vector<int>{1, 3}));
    // Both spellings have the same case-insensitive CRC and so share a bucket. Which chain is met
    // first is left open, but the insert below must join the one that the lookup found.
    const int found = zt_stringarray_getstringindex(table, "Abc");
    EXPECT_TRUE(found == 0 || found == 1) << found;
    EXPECT_STREQ(zt_stringarray_getstring(table, zt_stringarray_insertstring(table, "aBC")),
                 zt_stringarray_getstring(table, found));

    const std::string saved = save(table);
    zt_tstringarray* loaded = load(saved);
    ASSERT_NE(loaded, nullptr);
    for (int i = 0; i < zt_stringarray_getnbstring(table); i++)
        EXPECT_STREQ(zt_stringarray_getstring(loaded, i), zt_stringarray_getstring(table, i)) << i;
    // Saving the loaded table again must give the same bytes, so loading neither reorders nor
    // merges the two spellings.
    EXPECT_EQ(save(loaded), saved);
    zt_stringarray_free(loaded);
}

TEST_F(StringArrayTest, LaterDuplicatesFollowTheFirstNewestFirst)
{
    // A new duplicate is linked directly behind the first entry. Entry 1 gives 0, 1; entry 2 then
    // goes in between and gives 0, 2, 1.
    for (int i = 0; i < 3; i++)
        zt_stringarray_insertstring(table, "x");
    EXPECT_EQ(chain(0), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(entry(2).dupprev, 0);
    EXPECT_EQ(entry(1).dupprev, 2);
}

TEST_F(StringArrayTest, UserValueAndIdBelongToTheEntry)
{
    zt_stringarray_insertstring(table, "a");
    zt_stringarray_insertstring(table, "b");
    zt_stringarray_setuservalue(table, 1, 0xDEADBEEF);
    zt_stringarray_setuserid(table, 1, 7);
    EXPECT_EQ(zt_stringarray_getuservalue(table, 1), 0xDEADBEEFu);
    EXPECT_EQ(zt_stringarray_getuserid(table, 1), 7u);
    EXPECT_EQ(zt_stringarray_getuservalue(table, 0), 0u);
    // Deleting entry 0 moves entry 1 down to index 0, and its user value has to move with it.
    // Index 2 is out of range afterwards and reads as 0.
    zt_stringarray_deletestring(table, 0);
    EXPECT_EQ(zt_stringarray_getuservalue(table, 0), 0xDEADBEEFu);
    EXPECT_EQ(zt_stringarray_getuserid(table, 2), 0u);
}

TEST_F(StringArrayTest, DeletingTheFirstOfAChainKeepsTheText)
{
    zt_stringarray_insertstring(table, "x");
    zt_stringarray_insertstring(table, "x");
    // One holder remains, so the text stays in the pool. That holder becomes entry 0 and the head
    // of its chain, with both links back at -1.
    zt_stringarray_deletestring(table, 0);
    EXPECT_EQ(pool(), std::string("x", 2));
    EXPECT_EQ(zt_stringarray_getnbstring(table), 1);
    EXPECT_EQ(entry(0).dupprev, -1);
    EXPECT_EQ(entry(0).dupnext, -1);
    EXPECT_EQ(zt_stringarray_getstringindex(table, "X"), 0);
}

TEST_F(StringArrayTest, DeletingTheLastHolderRemovesTheTextAndRenumbers)
{
    zt_stringarray_insertstring(table, "ab");
    zt_stringarray_insertstring(table, "cd");
    zt_stringarray_insertstring(table, "cd");
    // "ab" had a single holder, so its 3 bytes leave the pool. The offset of "cd" drops from 3 to
    // 0, and the links between entries 1 and 2 must now name 0 and 1.
    zt_stringarray_deletestring(table, 0);
    EXPECT_EQ(pool(), std::string("cd", 3));
    EXPECT_EQ(entry(0).textoffset, 0);
    EXPECT_EQ(chain(zt_stringarray_getstringindex(table, "cd")), (std::vector<int>{0, 1}));
    EXPECT_EQ(zt_stringarray_getstringindex(table, "ab"), -1);
    EXPECT_STREQ(zt_stringarray_getstring(table, 1), "cd");
}

TEST_F(StringArrayTest, ReplaceResetsUserFieldsAndJoinsTheFirstHolder)
{
    zt_stringarray_insertstring(table, "one");
    zt_stringarray_insertstring(table, "two");
    zt_stringarray_insertstring(table, "two");
    zt_stringarray_insertstring(table, "three");
    zt_stringarray_setuservalue(table, 3, 9);
    zt_stringarray_setuserid(table, 3, 9);
    // "three" loses its last holder and leaves the pool. Entry 3 keeps its index, takes the stored
    // spelling "two" and is linked behind the first holder, giving 1, 3, 2.
    zt_stringarray_replacestring(table, 3, "TWO");
    EXPECT_EQ(zt_stringarray_getuservalue(table, 3), 0u);
    EXPECT_EQ(zt_stringarray_getuserid(table, 3), 0u);
    EXPECT_EQ(pool(), std::string("one\0two", 8));
    EXPECT_EQ(chain(1), (std::vector<int>{1, 3, 2}));
    // Entry 0 keeps its index while its text changes place: "one" is removed, "two" moves to
    // offset 0, and "four" is added at the end, 4 + 5 = 9 bytes.
    zt_stringarray_replacestring(table, 0, "four");
    EXPECT_EQ(pool(), std::string("two\0four", 9));
    EXPECT_EQ(zt_stringarray_getstringindex(table, "four"), 0);
    EXPECT_EQ(zt_stringarray_getstringindex(table, "one"), -1);
    EXPECT_STREQ(zt_stringarray_getstring(table, 2), "two");
}

TEST_F(StringArrayTest, TextsSharingABucketAreBothFound)
{
    // Find two texts whose case-insensitive CRCs share their low 10 bits.
    std::vector<std::string> seen(ZT_STRINGARRAY_NBHEAD);
    std::string first, second;
    // Each slot remembers the first text seen for its bucket, and the loop ends when another text
    // hits a filled slot. The texts are distinct, so this happens at the latest with one text more
    // than there are buckets.
    for (int i = 0; second.empty(); i++) {
        std::string text = "k" + std::to_string(i);
        std::string& slot = seen[zt_str_getcrccase(text.c_str()) & (ZT_STRINGARRAY_NBHEAD - 1)];
        if (slot.empty())
            slot = text;
        else
            first = slot, second = text;
    }
    EXPECT_EQ(zt_stringarray_insertstring(table, first.c_str()), 0);
    EXPECT_EQ(zt_stringarray_insertstring(table, second.c_str()), 1);
    EXPECT_EQ(zt_stringarray_getstringindex(table, first.c_str()), 0);
    EXPECT_EQ(zt_stringarray_getstringindex(table, second.c_str()), 1);
    // Removing one text must unlink it from the shared bucket without cutting off the other, which
    // is now entry 0.
    zt_stringarray_deletestring(table, 0);
    EXPECT_EQ(zt_stringarray_getstringindex(table, second.c_str()), 0);
}

// Lookups go through an index of the chains; they must find what a walk of the text's bucket
// finds (the first entry of the chain of the bucket's first holder), through inserts of both
// kinds in mixed case, deletes, replaces and loads, past the index's growth.
TEST_F(StringArrayTest, LookupsFindTheChainTheBucketWalkFinds)
{
    // The reference answer, found without the index. The CRC is compared before the text because
    // different CRCs can share a bucket. The holder that is met may stand anywhere in its chain,
    // so the inner loop climbs to the first entry.
    auto bucketfirst = [&](const std::string& text) {
        const uint32_t crc = zt_str_getcrccase(text.c_str());
        for (int i = table->heads[crc & (ZT_STRINGARRAY_NBHEAD - 1)]; i != -1; i = entry(i).bucketnext)
            if (entry(i).crc == crc && zt_str_cmpcase(text.c_str(), zt_stringarray_getstring(table, i)) == 0) {
                while (entry(i).dupprev != -1)
                    i = entry(i).dupprev;
                return i;
            }
        return -1;
    };
    // The fixed seed makes a failing step repeatable.
    std::mt19937 random(20261216);
    // 400 numbers, with about a third of the words starting with 'W', give plenty of duplicates
    // that differ in case.
    auto word = [&] {
        std::string text = "w" + std::to_string(random() % 400);
        if (random() % 3 == 0)
            text[0] = 'W';
        return text;
    };
    for (int step = 0; step < 4000; step++) {
        const int count = zt_stringarray_getnbstring(table);
        // Of 20 values, 12 insert, 3 insert exactly, 2 delete, 2 replace and 1 saves and reloads.
        // Inserts far outnumber deletes, so the table keeps growing over the 4000 steps. On an
        // empty table a delete or replace is skipped, which also avoids a modulo by zero.
        const unsigned op = random() % 20;
        if (op < 12)
            zt_stringarray_insertstring(table, word().c_str());
        else if (op < 15)
            zt_stringarray_insertexactstring(table, word().c_str());
        else if (op < 17 && count > 0)
            zt_stringarray_deletestring(table, static_cast<int>(random() % count));
        else if (op < 19 && count > 0)
            zt_stringarray_replacestring(table, static_cast<int>(random() % count), word().c_str());
        else if (op == 19) {
            // The old table is freed only after the load has succeeded. The new one takes its
            // place in the fixture, so TearDown() frees it.
            zt_tstringarray* loaded = load(save(table));
            ASSERT_NE(loaded, nullptr);
            zt_stringarray_free(table);
            table = loaded;
        }
        // Probing after each step, with words that may or may not be present, ties a failure to
        // the operation that caused it.
        for (int probe = 0; probe < 4; probe++) {
            const std::string text = word();
            ASSERT_EQ(zt_stringarray_getstringindex(table, text.c_str()), bucketfirst(text)) << step << " " << text;
        }
    }
}

// Many tables looked up in turn, freed and made again (often at the same address): each lookup
// answers from its own table's entries, whichever table was looked up before.
TEST_F(StringArrayTest, LookupsAcrossManyTablesAnswerFromTheirOwnTable)
{
    std::mt19937 random(20261217);
    std::vector<zt_tstringarray*> tables(40);
    // texts[k] lists what was inserted into tables[k], in order. Nothing is deleted singly, so
    // positions in the list equal entry indexes.
    std::vector<std::vector<std::string>> texts(tables.size());
    for (zt_tstringarray*& t : tables)
        t = zt_stringarray_new();
    for (int step = 0; step < 6000; step++) {
        const size_t k = random() % tables.size();
        const std::string text = "w" + std::to_string(random() % 60);
        // Values 0 to 3 insert, 4 replaces the table with an empty one, and 5 to 9 change nothing
        // and go straight to the lookup.
        const unsigned op = random() % 10;
        if (op < 4) {
            zt_stringarray_insertstring(tables[k], text.c_str());
            texts[k].push_back(text);
        } else if (op == 4) {
            zt_stringarray_free(tables[k]);
            tables[k] = zt_stringarray_new();
            texts[k].clear();
        }
        // std::find returns the earliest copy, which is also the first entry of the duplicate
        // chain.
        const auto held = std::find(texts[k].begin(), texts[k].end(), text);
        const int expected = held == texts[k].end() ? -1 : static_cast<int>(held - texts[k].begin());
        ASSERT_EQ(zt_stringarray_getstringindex(tables[k], text.c_str()), expected) << step;
    }
    for (zt_tstringarray* t : tables)
        zt_stringarray_free(t);
}

TEST_F(StringArrayTest, SaveAndLoadRoundTripByteForByte)
{
    zt_str_copy(table->name, "directory");
    for (const char* text : {"Alpha", "beta", "ALPHA", "gamma", "alpha", "delta"})
        zt_stringarray_insertstring(table, text);
    // Removing "gamma" moves "alpha" and "delta" down to 3 and 4, so the saved table contains
    // renumbered links. The user value set next has its top bit set, which must survive the file.
    zt_stringarray_deletestring(table, 3);
    zt_stringarray_setuservalue(table, 2, 0x80000001u);
    zt_stringarray_setuserid(table, 4, 44);
    std::string saved = save(table);

    // Counted before the load, so that equality after the free shows the loaded table left no
    // block behind.
    int before = zt_lowmem_getnbusedblock();
    zt_tstringarray* loaded = load(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->name, "directory");
    ASSERT_EQ(zt_stringarray_getnbstring(loaded), zt_stringarray_getnbstring(table));
    for (int i = 0; i < zt_stringarray_getnbstring(table); i++) {
        auto* a = static_cast<zt_tstringarrayentry*>(zt_xarray_getcell(loaded->entries, i, 0));
        const zt_tstringarrayentry& b = entry(i);
        // The eight record fields are compared as 64-bit values, which hold both the signed links
        // and the unsigned CRC and user fields without loss.
        EXPECT_EQ(std::vector<int64_t>({a->textoffset, a->dupprev, a->dupnext, a->crc, a->bucketprev, a->bucketnext,
                                        a->uservalue, a->userid}),
                  std::vector<int64_t>(
                      {b.textoffset, b.dupprev, b.dupnext, b.crc, b.bucketprev, b.bucketnext, b.uservalue, b.userid}));
    }
    EXPECT_EQ(zt_stringarray_getstringindex(loaded, "ALPHA"), 0);
    EXPECT_EQ(save(loaded), saved);
    zt_stringarray_free(loaded);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), before);
}

// A chunk's size field counts its own header: four letters and four size bytes give 8 for an empty
// chunk.
TEST_F(StringArrayTest, NullTableSavesAnEmptyObjeChunk) { EXPECT_EQ(save(nullptr), std::string("OBJE\x08\0\0\0", 8)); }

TEST_F(StringArrayTest, MissingSarrIsReported)
{
    EXPECT_EQ(load(zt_testchunck("OBJE", "")), nullptr);
    EXPECT_TRUE(output().printed("zt_stringarray_loadchunck() error: [SARR] not found!"));
}

TEST_F(StringArrayTest, OlderVersionReadsTheNameFromAFixedField)
{
    // In this version the name takes 512 bytes, padded with zeros. The table has a count of 0 and
    // neither a pool nor a hash chunk.
    std::string name = "old name";
    name.resize(512, '\0');
    std::string bytes = zt_testchunck("SARR", zt_testchunck("VERS", zt_testle32(6226)) + zt_testchunck("NAME", name) +
                                                  zt_testchunck("TEXT", zt_testle32(0)));
    zt_tstringarray* loaded = load(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->name, "old name");
    // Without HCRC the buckets are rebuilt: the table works.
    EXPECT_EQ(zt_stringarray_insertstring(loaded, "x"), 0);
    EXPECT_EQ(zt_stringarray_getstringindex(loaded, "X"), 0);
    zt_stringarray_free(loaded);
}

// Before version 5974 a record is five ints and the pool is packed with method 5; the crc
// values and buckets are rebuilt from the texts.
std::string oldtable(const std::string& pool, int poolsize)
{
    std::vector<unsigned char> packed(zt_crunch_getsize(static_cast<int>(pool.size())));
    // Goes in as the raw pool size and comes back as the packed size, which sets how many bytes
    // are written below.
    int stored = static_cast<int>(pool.size());
    zt_crunch_pack(pool.data(), nullptr, packed.data(), 0, &stored, 5);
    std::string records = zt_testle32(3);
    // Each record is text offset, previous and next duplicate, user value and user id. Entries 0
    // and 1 share the text at offset 0 and link to each other; entry 2 uses the text at offset 2.
    const int32_t words[3][5] = {{0, -1, 1, 7, 70}, {0, 0, -1, 8, 80}, {2, -1, -1, 9, 90}};
    for (const auto& record : words)
        for (int32_t word : record)
            records += zt_testle32(word);
    std::string name = "old";
    name.resize(512, '\0');
    // The claimed pool size stands before the packed bytes and comes from the caller, so a test
    // can claim a size that differs from the real one.
    return zt_testchunck(
        "SARR",
        zt_testchunck("VERS", zt_testle32(5973)) + zt_testchunck("NAME", name) + zt_testchunck("TEXT", records) +
            zt_testchunck("TBUF", zt_testle32(poolsize) + std::string(packed.begin(), packed.begin() + stored)));
}

TEST_F(StringArrayTest, OldestLayoutUnpacksThePoolAndRebuildsTheBuckets)
{
    // "a" and "bc" with their terminators take 2 + 3 = 5 bytes, which puts "bc" at offset 2.
    const std::string pool("a\0bc\0", 5);
    zt_tstringarray* loaded = load(oldtable(pool, 5));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->name, "old");
    EXPECT_EQ(zt_stringarray_getstringindex(loaded, "A"), 0);
    EXPECT_EQ(zt_stringarray_getnextstringindex(loaded, 0), 1);
    EXPECT_EQ(zt_stringarray_getstringindex(loaded, "BC"), 2);
    EXPECT_EQ(zt_stringarray_getuservalue(loaded, 1), 8u);
    EXPECT_EQ(zt_stringarray_getuserid(loaded, 2), 90u);
    zt_stringarray_free(loaded);

    // A pool size the packed stream does not deliver is refused without a leak.
    int used = zt_lowmem_getnbusedblock();
    // The stream unpacks to 5 bytes but 6 are claimed.
    EXPECT_EQ(load(oldtable(pool, 6)), nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), used);
}

// An old pool whose claimed size the heaps cannot hold beside its packed stream is refused
// before the allocation that would end in the fatal report.
TEST_F(StringArrayTest, OldPoolsTheHeapsCannotHoldAreRefused)
{
    std::string pool;
    // Pseudo-random letters pack poorly, so the packed stream itself stays large. The claimed size
    // is 1 << 20 bytes for a pool of 8000.
    for (uint32_t i = 0, x = 1; i < 8000; i++, x = x * 1103515245u + 12345u)
        pool += static_cast<char>('a' + (x >> 16) % 26);
    const std::string bytes = oldtable(pool, 1 << 20);
    // Made after the test data is built and before the blocks are counted, so the comparison
    // covers the load alone.
    zt_testfullheaps full(32768, 16384);
    const int used = zt_lowmem_getnbusedblock();
    EXPECT_EQ(load(bytes), nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), used);
}

TEST_F(StringArrayTest, MissingHashChunkRebuildsTheBuckets)
{
    zt_stringarray_insertstring(table, "a");
    zt_stringarray_insertstring(table, "B");
    zt_stringarray_insertstring(table, "b");
    std::string saved = save(table);
    size_t hcrc = saved.find("HCRC");
    // Cuts from the hash chunk to the end of the data. The outer chunk's size, stored at byte 4,
    // must shrink to match, or the load would meet a wrong size instead of a missing chunk.
    saved.erase(hcrc);
    zt_testwritele32(saved, 4, static_cast<int32_t>(saved.size()));
    zt_tstringarray* loaded = load(saved);
    ASSERT_NE(loaded, nullptr);
    // "B" and "b" are entries 1 and 2 of one chain, so the rebuilt buckets must lead to 1.
    EXPECT_EQ(zt_stringarray_getstringindex(loaded, "b"), 1);
    EXPECT_EQ(zt_stringarray_getstringindex(loaded, "A"), 0);
    zt_stringarray_free(loaded);
}

// Damage done to a sound saved table: each must be refused without a leak.
struct Corruption
{
    const char* what;
    // Changes the bytes in place, usually a single field, so that a refusal points to one check.
    void (*damage)(std::string& bytes);
};

// Offset of word w of entry e in the TEXT chunk (after the count).
size_t word(const std::string& bytes, int e, int w) { return zt_testfindchunck(bytes, "TEXT") + 4 + e * 32 + w * 4; }

// The values fit the table saved in the test below. It has entries 0 to 2, so a link of 3 is the
// first one out of range. Its pool is "first" and "second" with terminators, 13 bytes: offset 1 is
// inside "first", byte 7 is the 'e' of "second" and byte 12 the last terminator. Adding 1 to a CRC
// changes its bucket, while adding 1024 keeps the low ten bits. After a tag is found, + 4 reaches
// its size and + 8 its data.
const Corruption kCorruptions[] = {
    {"current table read as the older layout",
     [](std::string& b) { zt_testwritele32(b, zt_testfindchunck(b, "VERS"), 5973); }},
    {"count beyond the chunk", [](std::string& b) { zt_testwritele32(b, zt_testfindchunck(b, "TEXT"), 4); }},
    {"negative count", [](std::string& b) { zt_testwritele32(b, zt_testfindchunck(b, "TEXT"), -1); }},
    {"text offset past the pool", [](std::string& b) { zt_testwritele32(b, word(b, 1, 0), 100); }},
    {"text offset inside a text", [](std::string& b) { zt_testwritele32(b, word(b, 1, 0), 1); }},
    {"negative text offset", [](std::string& b) { zt_testwritele32(b, word(b, 0, 0), -4); }},
    {"duplicate link out of range", [](std::string& b) { zt_testwritele32(b, word(b, 0, 2), 3); }},
    {"duplicate links disagree", [](std::string& b) { zt_testwritele32(b, word(b, 2, 1), -1); }},
    {"duplicate ring",
     [](std::string& b) {
         // Entry 0 gets 2 as its previous link and entry 2 gets 0 as its next. The links agree
         // with each other in pairs, so only a check for a chain without a beginning can notice
         // the ring.
         zt_testwritele32(b, word(b, 0, 1), 2);
         zt_testwritele32(b, word(b, 2, 2), 0);
     }},
    {"two chains share a text", [](std::string& b) { zt_testwritele32(b, word(b, 1, 0), 0); }},
    {"bucket link out of range", [](std::string& b) { zt_testwritele32(b, word(b, 1, 5), 9); }},
    {"crc of another bucket",
     [](std::string& b) { zt_testwritele32(b, word(b, 1, 3), zt_testreadle32(b, word(b, 1, 3)) + 1); }},
    {"crc of another text in the same bucket",
     [](std::string& b) { zt_testwritele32(b, word(b, 1, 3), zt_testreadle32(b, word(b, 1, 3)) + 1024); }},
    {"text that does not give its crc", [](std::string& b) { b[b.find("TBUF") + 8 + 7] = 'x'; }},
    {"head out of range",
     [](std::string& b) {
         // Fills the empty buckets with entry 7, which does not exist; the used heads stay right.
         size_t heads = zt_testfindchunck(b, "HCRC");
         for (int i = 0; i < ZT_STRINGARRAY_NBHEAD; i++)
             if (zt_testreadle32(b, heads + 4 * i) == -1)
                 zt_testwritele32(b, heads + 4 * i, 7);
     }},
    {"head lost",
     [](std::string& b) {
         // Clears the head that names entry 1. Its record is still sound, but no bucket leads to
         // it any more.
         size_t heads = zt_testfindchunck(b, "HCRC");
         for (int i = 0; i < ZT_STRINGARRAY_NBHEAD; i++)
             if (zt_testreadle32(b, heads + 4 * i) == 1)
                 zt_testwritele32(b, heads + 4 * i, -1);
     }},
    {"pool without terminator", [](std::string& b) { b[b.find("TBUF") + 8 + 12] = 'x'; }},
    {"short hash chunk", [](std::string& b) { zt_testwritele32(b, b.find("HCRC") + 4, 16); }},
    {"child larger than its parent", [](std::string& b) { zt_testwritele32(b, b.find("TBUF") + 4, 1 << 20); }},
};

TEST_F(StringArrayTest, CorruptTablesAreRefused)
{
    // Entries 0 and 2 share "first"; entry 1 holds "second".
    zt_stringarray_insertstring(table, "first");
    zt_stringarray_insertstring(table, "second");
    zt_stringarray_insertstring(table, "FIRST");
    const std::string saved = save(table);
    // The undamaged bytes must load first; otherwise the refusals below would prove nothing.
    zt_tstringarray* sound = load(saved);
    ASSERT_NE(sound, nullptr);
    zt_stringarray_free(sound);
    for (const Corruption& c : kCorruptions) {
        // Each case damages a fresh copy, so the changes do not add up.
        std::string bytes = saved;
        c.damage(bytes);
        // A refused load must also free whatever it had allocated before it found the damage.
        int before = zt_lowmem_getnbusedblock();
        EXPECT_EQ(load(bytes), nullptr) << c.what;
        EXPECT_EQ(zt_lowmem_getnbusedblock(), before) << c.what;
    }
}
} // namespace
