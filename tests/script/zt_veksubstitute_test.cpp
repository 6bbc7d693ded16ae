/*
 * Checks how the script compiler replaces names in operands and which kinds it gives them. Each
 * test precompiles a short source text, then puts single names through the substitution, reference
 * or type queries and compares the answers with expected values. The queries work on the class
 * that precompile hands back, so a test stops if the source does not compile. Locals sit in a
 * table of the global container, which openbody fills by hand because the sources hold no function
 * body.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_veksubstitute.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

using VekSubstitute = ZtVekCompileTest;

// The fields of vec take 4, 4, 8 and 1 bytes without padding, so y lies at offset 4 and
// sizeof::vec is 17. The define a leads to b and from there to 7, while self names itself, which
// shows that a chain is followed and that a loop ends.
const char kVocabulary[] = "define max,100\n"
                           "define a,b\n"
                           "define b,7\n"
                           "define self,self\n"
                           "define n,2.5\n"
                           "define real,float\n"
                           "type vec,nothing\n"
                           "dim x,int\n"
                           "dim y,int\n"
                           "dim z,float64\n"
                           "dim w,int8\n"
                           "endtype\n"
                           "classtype sprite,spr\n"
                           "class hero\n";

struct zt_tveksubstitution
{
    // Both full and define are expected texts, one for each substitution function; fullchanged is
    // the result of the full one. The result of zt_vek_compilecheckdefine is not compared in the
    // table.
    const char* name;
    const char* full;
    int fullchanged;
    const char* define;
};

TEST_F(VekSubstitute, FullAndDefineSubstitution)
{
    zt_tvek* c = nullptr;
    ASSERT_EQ(precompile(kVocabulary, &c), 1);
    const zt_tveksubstitution cases[] = {
        {"max", "100", 1, "100"},
        {"nothingknown", "nothingknown", 0, "nothingknown"},
        {"a", "7", 1, "7"},
        {"self", "self", 1, "self"},
        {"sizeof::vec", "17", 1, "sizeof::vec"},
        {"y", "4", 1, "y"},
        {"p.y", "p.y", 0, "p.y"},
        {"vec", "void", 1, "vec"},
        {"sizeof::int64", "8", 1, "8"},
        {"sizeof::string", "512", 1, "512"},
        {"sizeof::long", "8", 1, "sizeof::long"},
        {"pstring", "void", 1, "void"},
        {"rstring", "string", 1, "string"},
        {"classname", "hero", 1, "classname"},
        {"string::a.b", "string::a.b", 0, "string::a.b"},
        {"sprite::draw", "sprite_draw", 1, "sprite_draw"},
        {"const::label@3", "const::label@3", 0, "const::label@3"},
        {"class::other", "class::other", 0, "class::other"},
        {"max.max", "100.100", 1, "100.100"},
        {"1.5", "1.5", 0, "1.5"},
    };
    // Both functions rewrite their buffer in place, so each gets its own copy of the name. The
    // flag tells that a substitution matched, not that the text differs: self gives 1 and stays
    // self.
    for (const zt_tveksubstitution& s : cases) {
        char full[ZT_STR_SIZE];
        char define[ZT_STR_SIZE];
        zt_str_copy(full, s.name);
        zt_str_copy(define, s.name);
        EXPECT_EQ(zt_vek_compilecheckalldefine(c, full), s.fullchanged) << s.name;
        EXPECT_STREQ(full, s.full) << s.name;
        zt_vek_compilecheckdefine(c, define);
        EXPECT_STREQ(define, s.define) << s.name;
    }
}

// The local table of an open body: a placeholder, then k in $f64 and p in $d64.
void openbody()
{
    // The reference makes the new array the container's own table. Tests fetch cells by position,
    // k at 1 and p at 2, so the order of the cells matters.
    zt_txarray*& table = ptr_tvekcontainer.localtable;
    table = zt_xarray_newarraydebug(sizeof(zt_tveklocal), "zt_veksubstitute_test.cpp", __LINE__);
    const zt_tveklocal cells[] = {{"0", "0", "int", 0}, {"k", "$f64", "float", 0}, {"p", "$d64", "int", 0}};
    for (const zt_tveklocal& cell : cells)
        *static_cast<zt_tveklocal*>(zt_xarray_insertcellenddebug(table, "zt_veksubstitute_test.cpp", __LINE__)) = cell;
}

TEST_F(VekSubstitute, LocalsBecomeTheirRegistersAndCountTheirUses)
{
    zt_tvek* c = nullptr;
    ASSERT_EQ(precompile("", &c), 1);
    openbody();
    char name[ZT_STR_SIZE] = "k";
    EXPECT_EQ(zt_vek_compilechecklocal(c, name), 1);
    EXPECT_STREQ(name, "$f64");
    zt_str_copy(name, "p.x");
    EXPECT_EQ(zt_vek_compilecheckalldefine(c, name), 1);
    EXPECT_STREQ(name, "$d64.x");
    // The define substitution does not look at locals: p keeps its name here, although the full
    // substitution has just turned p.x into $d64.x.
    zt_str_copy(name, "p");
    EXPECT_EQ(zt_vek_compilecheckdefine(c, name), 0);
    zt_str_copy(name, "0");
    EXPECT_EQ(zt_vek_compilechecklocal(c, name), 0);
    EXPECT_EQ(zt_vek_gettype(c, "k"), ZT_VEK_TYPEFLOAT);
    EXPECT_EQ(zt_vek_gettype(c, "p"), ZT_VEK_TYPEINT);
    const auto* k = static_cast<const zt_tveklocal*>(zt_xarray_getcell(ptr_tvekcontainer.localtable, 1, 0));
    // The lookup through zt_vek_compilechecklocal and the later zt_vek_gettype each count as one
    // use of k.
    EXPECT_EQ(k->usecount, 2);
}

TEST_F(VekSubstitute, ReferencesOfDeclaredNamesAndLocals)
{
    zt_tvek* c = nullptr;
    ASSERT_EQ(precompile("typedef handle\ndeclareexternfunction int,native,int,a\ndeclarefunction int,own,int,a\n"
                         "const speed,float\ndim h,handle\n",
                         &c),
              1);
    openbody();
    const int handle = zt_vek_compilegettype("handle");
    // The local p trades its int for the typedef, so its reference becomes 4 plus the type's
    // index, the same as for the global h.
    zt_tveklocal* p = static_cast<zt_tveklocal*>(zt_xarray_getcell(ptr_tvekcontainer.localtable, 2, 0));
    zt_str_copy(p->type, "handle");
    const struct
    {
        const char* name;
        int reference;
    } cases[] = {
        {"native", 3}, {"own", -1},           {"k", 2},      {"p", 4 + handle}, {"h", 4 + handle},
        {"speed", 2},  {"sizeof::handle", 1}, {"handle", 3}, {"0", 1},          {"-1.5", 0},
    };
    for (const auto& r : cases)
        EXPECT_EQ(zt_vek_compilecheckreference(c, r.name, 1), r.reference) << r.name;
    // The last argument decides whether a const is accepted: speed gives 2 with 1 and -1 with 0.
    EXPECT_EQ(zt_vek_compilecheckreference(c, "speed", 0), -1);
}

struct zt_tvektypecase
{
    const char* name;
    // 0 stands for an integer, 1 for a float, 2 for a pointer and -1 for a name without a type.
    int type;
};

TEST_F(VekSubstitute, TypeQueries)
{
    zt_tvek* c = nullptr;
    // The result type of length is real, which the vocabulary defines as float, so its kind 1 also
    // shows that defines reach declarations. No p is declared: p.w, p.z and p.link take their
    // kinds from the field.
    const std::string source = std::string(kVocabulary) + "type node,nothing\ndim link,vec\nendtype\n" +
                               "dim count,int\nlabel here\nlabeldata table\nconst speed,float\n" +
                               "declareexternfunction real,length,vec,v\ndeclarefunction nothing,reset,nothing\n" +
                               "declarefunction int,pick,rint,i,pfloat,f\n";
    ASSERT_EQ(precompile(source, &c), 1);
    const zt_tvektypecase cases[] = {
        {"3", 0},
        {"3.0", 1},
        {"-2.5", 1},
        {"-x", -1},
        {"n", 1},
        {"$f7", 1},
        {"$a0", 2},
        {"count", 0},
        {"speed", 1},
        {"p.w", 0},
        {"p.z", 1},
        {"p.link", 2},
        {"here", 0},
        {"table", 2},
        {"string::hello", 2},
        {"this", 2},
        {"class::player", 2},
        {"const::label@3", 0},
        {"peekfloat", 1},
        {"mov", -1},
        {"length", 1},
        {"reset", -1},
        {"", -1},
    };
    for (const zt_tvektypecase& t : cases)
        EXPECT_EQ(zt_vek_gettype(c, t.name), t.type) << t.name;
    EXPECT_EQ(zt_vek_getfunctiontype(c, "peekfloat"), 1);
    EXPECT_EQ(zt_vek_getfunctiontype(c, "mov"), -1);
    EXPECT_EQ(zt_vek_getfunctiontype(c, "reset"), -1);
    EXPECT_EQ(zt_vek_getfunctiontype(c, "length"), 1);
    EXPECT_EQ(zt_vek_getfunctionparamtype(c, "pick", 0), 0);
    EXPECT_EQ(zt_vek_getfunctionparamtype(c, "pick", 1), 2);
    // The last parameter of pick has index 1, so index 2 gives -1, as does an undeclared function.
    // A parameter list of nothing still answers 0 at index 0.
    EXPECT_EQ(zt_vek_getfunctionparamtype(c, "pick", 2), -1);
    EXPECT_EQ(zt_vek_getfunctionparamtype(c, "reset", 0), 0);
    EXPECT_EQ(zt_vek_getfunctionparamtype(c, "length", 0), 2);
    EXPECT_EQ(zt_vek_getfunctionparamtype(c, "ghost", 0), -1);
}

} // namespace
