#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekheader.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/script/zt_veksource.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

using Lines = std::vector<std::string>;

// Notices handed to the printer.
std::vector<std::string>& notices()
{
    static std::vector<std::string> lines;
    return lines;
}

void collect(const char* text) { notices().push_back(text); }

class VekSource : public ZtVekCompileTest
{
protected:
    void SetUp() override
    {
        ZtVekCompileTest::SetUp();
        notices().clear();
    }

    // The text read from name, with the notices collected.
    static std::string read(const char* name)
    {
        int size = -1;
        char* text = nullptr;
        EXPECT_EQ(zt_vek_readsource(name, &size, &text, collect), text);
        const std::string result = text != nullptr ? std::string(text, static_cast<size_t>(size)) : "(none)";
        zt_mem_deallocdebug(text, "zt_veksource_test.cpp", __LINE__);
        return result;
    }

    zt_testfolder disc;
};

TEST_F(VekSource, IncludesAreReadInAfterTheirLine)
{
    disc.write("main.vek", "a\r\ninclude \"part.vek\"\nb\ninclude \"none.vek\"\ninclude \"decl.vph\"\nc");
    disc.write("part.vek", "p1\ninclude \"deeper.vek\"\np2\n");
    disc.write("deeper.vek", "d");
    precompile("define N,1");
    ASSERT_EQ(zt_vek_saveprecompiledheader("decl.vph"), 1);
    zt_vek_finishprecompilation();
    EXPECT_EQ(read("main.vek"), "a\ninclude \"part.vek\"\np1\ninclude \"deeper.vek\"\nd\np2\nb\n"
                                "include \"none.vek\"\ninclude \"decl.vph\"\nc\n");
    EXPECT_EQ(notices(), (Lines{"Including:\"part.vek\"...", "Including:\"deeper.vek\"...", "Including:\"none.vek\"...",
                                "Including:\"decl.vph\"..."}));
    EXPECT_EQ(printed(), (Lines{"Warning, include file not found!"}));
    EXPECT_EQ(zt_vek_compilefind(ptr_tvekcontainer.definename, "N"), 0);
    EXPECT_EQ(read("absent.vek"), "(none)");
}

TEST_F(VekSource, CyclesAndDeepChainsAreNotFollowed)
{
    disc.write("self.vek", "x\ninclude \"SELF.vek\"\ny");
    EXPECT_EQ(read("self.vek"), "x\ninclude \"SELF.vek\"\ny\n");
    EXPECT_EQ(printed(), (Lines{"Warning, include file not followed!"}));
    for (int i = 0; i < 40; i++)
        disc.write("c" + std::to_string(i) + ".vek",
                   std::to_string(i) + "\ninclude \"c" + std::to_string(i + 1) + ".vek\"");
    const std::string text = read("c0.vek");
    EXPECT_NE(text.find("\n31\n"), std::string::npos);
    EXPECT_EQ(text.find("\n32\n"), std::string::npos);
    EXPECT_EQ(printed(), (Lines{"Warning, include file not followed!"}));
}

TEST_F(VekSource, LongLinesComeInPiecesAndFilesStayInsideTheDisc)
{
    disc.write("long.vek", std::string(1200, 'z'));
    EXPECT_EQ(read("long.vek"),
              std::string(511, 'z') + "\n" + std::string(511, 'z') + "\n" + std::string(178, 'z') + "\n");
    disc.write("escape.vek", "include \"../escape.vek\"");
    EXPECT_EQ(read("escape.vek"), "include \"../escape.vek\"\n");
    EXPECT_EQ(printed(), (Lines{"Warning, include file not found!"}));
    const char memory[] = "m";
    zt_filememory_directinstall("inmemory.vek", memory, 1);
    disc.write("withmemory.vek", "include \"inmemory.vek\"");
    EXPECT_EQ(read("withmemory.vek"), "include \"inmemory.vek\"\nm\n");
    zt_filememory_uninstall("inmemory.vek");
}

} // namespace
