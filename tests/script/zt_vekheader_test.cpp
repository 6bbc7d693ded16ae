/*
 * Checks that what a script declares can be saved as a precompiled header and loaded back to serve
 * a later compilation. Saves go through make(), which compiles source, writes the file and ends
 * that compilation; a load then fills the compiler's global tables, which tables() counts. The end
 * of a compilation empties those tables, so a test counts right after loading. Other tests build
 * files from nested chunks or overwrite one number in a good file, to see which are taken and
 * which refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekheader.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_filesizelimit.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

using Lines = std::vector<std::string>;

// DamagedFilesAreRefusedWhole computes offsets from the lengths of LIMIT, handle, speed and hero
// and from their coming first in their chunks, so renaming or reordering entries here moves its
// targets.
const char kVocabulary[] = "define LIMIT,3\n"
                           "template twice,x\nadd x,x\nendtemplate\n"
                           "const speed,float\n"
                           "typedef handle\n"
                           "type point,nothing\ndim px,int\ndim py,float\nendtype\n"
                           "type point3,point\ndim pz,handle\nendtype\n"
                           "classtype sprite,handle\n"
                           "useclass hero,sprite\n"
                           "declareexternfunction int,sprite_getx,handle,s\n"
                           "declarefunction int,f,int,a\n"
                           "declarevekexternfunction nothing,run,pint,p\n";

// Sizes of the compiler's tables, to see what a load added.
struct zt_tvektables
{
    // Both tables() and the expected values fill these by position, so the order here must match
    // theirs.
    int defines, templates, consts, declarations, types, fields, classtypes, classuses;
    bool operator==(const zt_tvektables&) const = default;
};

zt_tvektables tables()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    return {zt_stringarray_getnbstring(vek.definename),
            vek.nbtemplate,
            zt_stringarray_getnbstring(vek.constname),
            vek.nbdeclaration,
            zt_xarray_getnbcell(vek.type),
            zt_stringarray_getnbstring(vek.fieldname),
            zt_stringarray_getnbstring(vek.classtypename),
            zt_stringarray_getnbstring(vek.classuse)};
}

// The stored length includes the closing zero: "N" gives the number 2, the letter and the zero,
// six bytes in all.
std::string text(const std::string& s) { return zt_testle32(static_cast<int32_t>(s.size() + 1)) + s + '\0'; }
std::string count(int n) { return zt_testle32(n); }

class VekHeader : public ZtVekCompileTest
{
protected:
    // Compiles source, saves what it declared as name, ends the compilation; the save's result.
    static int make(const std::string& source, const char* name)
    {
        precompile(source);
        // The save has to come before the compilation is finished, because finishing empties the
        // tables it writes out.
        const int saved = zt_vek_saveprecompiledheader(name);
        zt_vek_free(zt_vek_finishprecompilation());
        return saved;
    }

    zt_testfolder disc;
};

TEST_F(VekHeader, SmallHeadersAreByteExact)
{
    ASSERT_EQ(make("", "empty.vph"), 1);
    // The 104 bytes are 8 for the outer chunk's head, 12 for the version and 12 for each of seven
    // tables, a head of 8 and a count of zero.
    EXPECT_EQ(disc.read("empty.vph").size(), 104u);
    ASSERT_EQ(make("define N,10", "n.vph"), 1);
    const std::string bytes = disc.read("n.vph");
    // One define adds 13 bytes, 6 for N and 7 for 10; the count was already there in the empty
    // file.
    ASSERT_EQ(bytes.size(), 117u);
    // The finder returns where a chunk's contents start, so 8 is taken off to include its head.
    // Taking the tail from the file itself checks DEFI alone, and that TMPL comes straight after
    // it.
    EXPECT_EQ(bytes.substr(zt_testfindchunck(bytes, "DEFI") - 8),
              zt_testchunck("DEFI", count(1) + text("N") + text("10")) +
                  bytes.substr(zt_testfindchunck(bytes, "TMPL") - 8));
    EXPECT_EQ(zt_testreadle32(bytes, zt_testfindchunck(bytes, "VERS")), 6400);

    EXPECT_EQ(zt_vek_loadprecompiledheader("empty.vph"), 1);
    EXPECT_EQ(tables(), zt_tvektables{});
    EXPECT_EQ(zt_vek_loadprecompiledheader("n.vph"), 1);
    // Loading appends without looking for duplicates, so the same header read twice leaves N in
    // the table twice.
    EXPECT_EQ(zt_vek_loadprecompiledheader("n.vph"), 1);
    EXPECT_EQ(tables().defines, 2);
    EXPECT_EQ(zt_vek_loadprecompiledheader("missing.vph"), 0);
    EXPECT_TRUE(printed().empty());
}

TEST_F(VekHeader, LoadedVocabularyServesTheNextCompilation)
{
    ASSERT_EQ(make(kVocabulary, "all.vph"), 1);
    EXPECT_EQ(tables(), zt_tvektables{});
    ASSERT_EQ(zt_vek_loadprecompiledheader("all.vph"), 1);
    EXPECT_EQ(tables(), (zt_tvektables{5, 1, 1, 3, 3, 4, 1, 1}));
    // The line twice r expands through the loaded template to add r,r. hero->getx() finds class
    // sprite through the loaded useclass line, becomes a call of sprite_getx with hero as
    // argument, and takes its result from $d0.
    zt_tvek* vekclass = compile("dim p,point3\ndim r,int\ndim h,handle\ndim hero,handle\nr = LIMIT\ntwice r\n"
                                "mov $f1,p.py\nmov $a1,p.pz\nmov $d2,sizeof::point3\nmov $d3,point3_@parent\n"
                                "r = hero->getx()\nsprite_getx h\nrun $a2\nmov $f2,speed\n");
    ASSERT_NE(vekclass, nullptr);
    EXPECT_EQ(listing(vekclass), (Lines{"mov r,3", "add r,r", "mov $f1,p", "mov $a1,p", "mov $d2,16", "mov $d3,0",
                                        "callcfunction sprite_getx,hero", "mov r,$d0", "callcfunction sprite_getx,h",
                                        "callcfunction run,$a2", "mov $f2,speed"}));
    // py follows the 4 bytes of px, and pz starts at 8; with the 8 bytes of a handle that makes
    // the 16 seen for sizeof::point3.
    EXPECT_EQ(vekclass->instruction[2].operand[1].fieldtype, ZT_VEK_FIELDFLOAT);
    EXPECT_EQ(vekclass->instruction[2].operand[1].fieldoffset, 4);
    EXPECT_EQ(vekclass->instruction[3].operand[1].fieldtype, ZT_VEK_FIELDVOID);
    EXPECT_EQ(vekclass->instruction[3].operand[1].fieldoffset, 8);
    // The tables went with the compilation; a header made on top of another holds only its own.
    EXPECT_EQ(tables(), zt_tvektables{});
    ASSERT_EQ(zt_vek_loadprecompiledheader("all.vph"), 1);
    ASSERT_EQ(make("define B,2\ntype more,point\nendtype", "more.vph"), 1);
    ASSERT_EQ(zt_vek_loadprecompiledheader("all.vph"), 1);
    ASSERT_EQ(zt_vek_loadprecompiledheader("more.vph"), 1);
    // more.vph adds two defines, one type and one field; had it also saved the entries loaded
    // before it, the counts of all.vph would appear twice.
    EXPECT_EQ(tables(), (zt_tvektables{7, 1, 1, 3, 4, 5, 1, 1}));
}

// A header file of the given version holding the chunks.
std::string header(int version, const std::string& chunks)
{
    return zt_testchunck("VPCH", zt_testchunck("VERS", zt_testle32(version)) + chunks);
}

TEST_F(VekHeader, OlderLayoutsAndRefusedVersions)
{
    const std::string field = text("f") + count(1) + count(4) + count(0);
    disc.write("v5972.vph",
               header(5972, zt_testchunck("TYPE", count(1) + text("t") + count(4) + count(99) + count(1) + field)));
    EXPECT_EQ(zt_vek_loadprecompiledheader("v5972.vph"), 1);
    // This older layout has one more text after the field's name, which the load must step over to
    // reach the numbers, and a CLST chunk that adds nothing to the tables.
    disc.write("v5969.vph",
               header(5969, zt_testchunck("TYPE", count(1) + text("u") + count(4) + count(99) + count(1) + text("g") +
                                                      text("skipped") + count(1) + count(4) + count(0)) +
                                zt_testchunck("CLST", count(1) + text("a") + text("b"))));
    EXPECT_EQ(zt_vek_loadprecompiledheader("v5969.vph"), 1);
    EXPECT_EQ(tables(), (zt_tvektables{0, 0, 0, 0, 2, 2, 0, 0}));
    EXPECT_EQ(zt_vek_compiletyperecord(1)->size, 4);
    EXPECT_TRUE(printed().empty());

    disc.write("old.vph", header(5714, ""));
    // A file with no VERS chunk gets the same refusal as one whose version is too old, while a
    // different outer tag, tried below, returns 0 without a message.
    disc.write("noversion.vph", zt_testchunck("VPCH", zt_testchunck("DEFI", count(0))));
    for (const char* name : {"old.vph", "noversion.vph"}) {
        EXPECT_EQ(zt_vek_loadprecompiledheader(name), 0) << name;
        EXPECT_EQ(printed(),
                  (Lines{"Internal error", "Line:0", "zt_vek_loadprecompiledheader() error: wrong version found"}));
    }
    disc.write("other.vph", zt_testchunck("VEKX", ""));
    EXPECT_EQ(zt_vek_loadprecompiledheader("other.vph"), 0);
    EXPECT_TRUE(printed().empty());
}

TEST_F(VekHeader, DamagedFilesAreRefusedWhole)
{
    ASSERT_EQ(make(kVocabulary, "all.vph"), 1);
    const std::string good = disc.read("all.vph");
    auto at = [&](const char* tag) { return zt_testfindchunck(good, tag); };
    // Positions just after the texts that precede the damaged values.
    auto after = [&](const std::string& piece, const char* tag) {
        // Searching with the closing zero included matches only the end of a text, and the result
        // points at the first number after it.
        return good.find(piece + '\0', zt_testfindchunck(good, tag)) + piece.size() + 1;
    };
    const size_t firstfield = after("px", "TYPE");
    const size_t templateparams = after("template twice,x", "TMPL");
    const size_t declarationparams = after("declareexternfunction int,sprite_getx,handle,s", "FUNC");
    const struct
    {
        const char* what;
        // Each offset steps over what precedes the value, such as a count of 4 bytes and then a
        // text. For the const that is 4 + 10, speed taking 4 + 5 + 1, and for the type size 4 +
        // 11, as handle is one letter longer.
        size_t offset;
        int32_t value;
    } cases[] = {
        {"define count past its chunk", at("DEFI"), 0x7FFFFFFF},
        {"negative define count", at("DEFI"), -1},
        {"empty define name", at("DEFI") + 4, 1},
        {"define name longer than 512", at("DEFI") + 4, 600},
        {"define name past its chunk", at("DEFI") + 4, 400},
        {"negative template parameters", templateparams, -1},
        {"template lines past its chunk", templateparams + 4, 1000},
        {"const of a type never loaded", at("CONS") + 4 + 10, 99},
        {"declaration kind 7", at("FUNC") + 4, 7},
        {"declaration parameters past its chunk", declarationparams, 1000},
        {"parameter type 9", declarationparams + 4, 9},
        {"parameter of a type never loaded", declarationparams + 8, 99},
        {"negative type size", at("TYPE") + 4 + 11, -4},
        {"field code of a type never loaded", firstfield, 99},
        {"field past its record", firstfield + 8, 100},
        {"class type use of a class type never loaded", at("CLSL") + 4 + 9, 5},
    };
    // A first round settles the blocks that the file layer keeps between loads.
    ASSERT_EQ(zt_vek_loadprecompiledheader("all.vph"), 1);
    // Compiling nothing is how the test drops what a load put into the tables.
    zt_vek_free(compile(""));
    for (const auto& c : cases) {
        std::string bad = good;
        ASSERT_LE(c.offset + 4, bad.size()) << c.what;
        zt_testwritele32(bad, c.offset, c.value);
        disc.write("bad.vph", bad);
        printed();
        const int blocks = zt_lowmem_getnbusedblock();
        EXPECT_EQ(zt_vek_loadprecompiledheader("bad.vph"), 0) << c.what;
        EXPECT_EQ(tables(), zt_tvektables{}) << c.what;
        EXPECT_EQ(printed(), (Lines{"Internal error", "Line:0", "zt_vek_loadprecompiledheader() error: damaged file"}))
            << c.what;
        zt_vek_free(compile(""));
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << c.what << " leaked";
    }
    std::string unterminated = good;
    // Past the count, the length and the five letters of LIMIT stands its closing zero; without it
    // the text is refused even though its length fits.
    unterminated[at("DEFI") + 4 + 4 + 5] = 'x';
    disc.write("bad.vph", unterminated);
    EXPECT_EQ(zt_vek_loadprecompiledheader("bad.vph"), 0);
}

TEST_F(VekHeader, FailedSaveKeepsTheOldFile)
{
    disc.write("a.vph", "old");
    // A full disc: the new file cannot be written whole.
    zt_filesizelimit full(0);
    EXPECT_EQ(make("define N,1", "a.vph"), 0);
    // The old contents survive only if the save leaves the target alone until the new file is
    // complete.
    EXPECT_EQ(disc.read("a.vph"), "old");
}

} // namespace
