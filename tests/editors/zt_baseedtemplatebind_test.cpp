// The template and graph functions from a script compiled by the engine's toolchain, which knows
// them from the standard header: it adds, copies and names templates and graphs, and stores a
// list cell without freeing what it held.
#include <string>

#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_testenv.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

class BaseedTemplateScript : public ZtVekCompileTest
{
protected:
    void SetUp() override
    {
        ZtVekCompileTest::SetUp();
        ptr_tbaseed = zt_tbaseed{};
    }
    void TearDown() override
    {
        while (zt_baseed_getnbfield() > 0)
            zt_baseed_deleteindexedfield(0);
        while (zt_baseed_getnbgrapheditor() > 0)
            zt_baseed_deleteindexedgrapheditor(0);
        ptr_tbaseed = zt_tbaseed{};
        ZtVekCompileTest::TearDown();
    }
    zt_testfolder disc;
};

const char kScript[] = R"(class project
dim first,void
dim second,void
dim graph,void
dim result,int
label main
  zt_baseed_insertfield()
  zt_baseed_copyfield(0)
  first = zt_baseed_getindexedfield(0)
  zt_field_setnamedkeyvalue(first, string::"baseed_field", string::"guard")
  zt_baseed_insertgrapheditor()
  zt_baseed_copygrapheditor(0)
  graph = zt_baseed_getindexedgrapheditor(1)
  second = zt_baseed_getindexedfield(1)
  zt_baseed_setindexedfield(1, first)
  result = zt_baseed_getnbfield()
  result = result * 10
  result = result + zt_baseed_getnbgrapheditor()
  return(result)
)";

TEST_F(BaseedTemplateScript, ScriptsKeepTheProjectsTemplatesAndGraphs)
{
    disc.write("project.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("project.vek");
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    EXPECT_EQ(run(vekclass, "main"), 22);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
    zt_tfield* first = zt_baseed_getindexedfield(0);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(first, "baseed_field"), "guard");
    EXPECT_EQ(zt_baseed_getindexedfield(1), first) << "the cell took the handle";
    EXPECT_EQ(reinterpret_cast<zt_tgrapheditor*>(variable(vekclass, "graph").l), zt_baseed_getindexedgrapheditor(1));
    EXPECT_STREQ(zt_grapheditor_getname(zt_baseed_getindexedgrapheditor(1)), "No name");
    // The copy the script's cell dropped is the test's to free, as it would be the script's.
    zt_tfield* second = reinterpret_cast<zt_tfield*>(variable(vekclass, "second").l);
    EXPECT_NE(second, first);
    zt_field_free(second);
    ptr_tbaseed.fields[1] = nullptr;
}

} // namespace
