/*
 * Checks the outline tree that zt_winbox_texteditorcreatetreeselect builds for a text document.
 * lines() fills the document, build() makes the tree and flattens it through nodes() into
 * "level:text" strings, and whole lists are compared, so order and depth count as well as names.
 * The document's groups come first, then the project's, then those of the base given to
 * zt_baseed_setptrbase.
 */
#include "engine/core/zt_array.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_winboxoutline.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "tests/level/zt_basetest.hpp"
#include "tests/support/zt_guitest.hpp"

#include <string>
#include <vector>

namespace {
// A node as "level:text", ids being checked to run from 0 in order.
std::vector<std::string> nodes(zt_twinboxtree* tree)
{
    std::vector<std::string> all;
    for (int i = 0; i < tree->nbnode; i++) {
        EXPECT_EQ(tree->node[i].id, i);
        all.push_back(std::to_string(tree->node[i].level) + ":" + tree->node[i].text);
    }
    return all;
}

const std::vector<std::string> kProject = {"0:Project basic", "0:Project field", "0:Project grapheditor"};

// The first list is taken by value, so kProject can stand there and stay unchanged.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class OutlineTest : public ZtBaseTestOn<ZtGuiTest>
{
protected:
    void TearDown() override
    {
        // Tree or document may still be null here, since some tests make only one of them or
        // neither. The editor's base pointer is cleared before the parent's teardown, so that it
        // does not outlast the fixture.
        zt_winbox_closetreeselect(tree);
        zt_winbox_texteditorfree(document);
        zt_baseed_setptrbase(nullptr);
        ZtBaseTestOn<ZtGuiTest>::TearDown();
    }
    std::vector<std::string> build()
    {
        zt_winbox_closetreeselect(tree);
        tree = zt_winbox_texteditorcreatetreeselect(document);
        // A missing tree reads as an empty list, so the comparison fails instead of nodes()
        // following null.
        return tree != nullptr ? nodes(tree) : std::vector<std::string>{};
    }
    void lines(std::initializer_list<const char*> texts)
    {
        // This overwrites the pointer that TearDown frees, so call lines() once per test.
        document = zt_winbox_texteditornew();
        for (const char* t : texts)
            zt_winbox_texteditorinsertline(document, t, -1, -1, -1);
    }
    zt_ttexteditor* document = nullptr;
    zt_twinboxtree* tree = nullptr;
};

TEST_F(OutlineTest, DocumentDeclarationsComeFirst)
{
    // Keywords count in either case; the commented line and the declarations without a name give
    // no entry. Parameters are pairs of type and name after the function's own pair:
    // int,add,int,a,int,b becomes add(a,b).
    lines({"const MAXLIFE,100", "// dim commented,0", "DIM score,int", "declarefunction int,add,int,a,int,b",
           "declareexternfunction void,stop", "declarevekfunction int", "enum first", "define", "Const LIMIT,2",
           "mov $d0,1", "declarevekfunction int,run,int,speed"});
    EXPECT_EQ(build(), join({"0:Document const", "1:MAXLIFE", "1:first", "1:LIMIT", "0:Document variable", "1:score",
                             "0:Document function", "1:add(a,b)", "1:stop()", "1:run(speed)"},
                            kProject));
}

TEST_F(OutlineTest, WithoutDocumentOrBaseOnlyTheProjectGroups)
{
    // No project is open: its groups are there, empty.
    EXPECT_EQ(build(), kProject);
}

TEST_F(OutlineTest, BaseGroupsInTheirOrderWithPathfindTwice)
{
    zt_base_insertmodel(base, "dancer");
    zt_base_insertmodel(base, "prop");
    // Two group animations, without the skin that would give them animations.
    zt_tmodel* dancer = zt_base_getindexedmodel(base, 0);
    for (const char* name : {"walk", "spin"}) {
        // Inserting at index nbgroupanim appends, which keeps walk before spin.
        zt_tgroupanim* group =
            zt_array_insertcell(&dancer->nbgroupanim, &dancer->groupanim, dancer->nbgroupanim, "test", __LINE__);
        zt_str_copy(group->name, name);
    }
    zt_base_insertactor(base, "hero", 0, 0, 0, 0, 0, 0, 0);
    zt_base_insertlight(base, "sun");
    zt_baseed_setptrbase(base);
    EXPECT_EQ(build(), join(kProject, {"0:Base actor", "1:hero", "0:Base model", "1:dancer", "1:Base groupanim",
                                       "2:walk", "2:spin", "1:prop", "1:Base groupanim", "0:Base light", "1:sun",
                                       "0:Base shadow", "0:Base pathfind", "0:Base bitmap", "0:Base eventbox",
                                       "0:Base path", "0:Base pathfind", "0:Base material",
                                       // The new base's world: one material, one sector and its object.
                                       "1:Nullpicture", "0:Base world", "1:sector_null", "2:sector_null"}));
}

TEST_F(OutlineTest, WithoutToolkitNoTree)
{
    zt_winbox_uninstall();
    lines({"const MAXLIFE,100"});
    // Called directly, because build() would turn the null into an empty list.
    EXPECT_EQ(zt_winbox_texteditorcreatetreeselect(document), nullptr);
    // The toolkit is put back for the teardown that follows.
    ASSERT_EQ(zt_testwinbox_install(true), 0);
}
} // namespace
