// The level editor's event box commands with their requests answered by stand-ins: inserting,
// copying, deleting, saving and loading boxes; the event box dialog driven by scripted input;
// the bindings.
#include "engine/level/zt_eventbox.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/editors/zt_baseedplacetest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

using BaseedEventbox = ZtBaseedCommandTest;
using BaseedEventboxDialog = ZtBaseedDialogTest;

std::string boxsize(zt_teventbox* box)
{
    float s[3];
    zt_eventbox_getsize(box, &s[0], &s[1], &s[2]);
    return std::to_string(int(s[0])) + "," + std::to_string(int(s[1])) + "," + std::to_string(int(s[2]));
}

// Each new box is a No_name box of 100 x 100 x 100 at the placement point.
TEST_F(BaseedEventbox, InsertedBoxesStandAtThePlacementPoint)
{
    scenery() = {0.0f, 1e9f};
    zt_base_setcamerapos(base, 0, -1000, 2000);
    zt_baseed_eventboxinsert(base);
    zt_baseed_eventboxinsert(base);
    ASSERT_EQ(zt_base_getnbeventbox(base), 2);
    for (int i = 0; i < 2; i++) {
        zt_teventbox* box = zt_base_getindexedeventbox(base, i);
        EXPECT_STREQ(zt_eventbox_getname(box), "No_name");
        EXPECT_EQ(boxsize(box), "100,100,100");
        EXPECT_EQ(at(box), "0,0,2000");
    }
    zt_baseed_eventboxinsert(nullptr);
}

// A copy keeps the name, size, angles, type and collision id, with a field of its own.
TEST_F(BaseedEventbox, CopiesKeepEverythingButThePlace)
{
    zt_teventbox* door = zt_eventbox_new();
    zt_eventbox_setname(door, "door");
    zt_eventbox_setsize(door, 10, 20, 30);
    zt_eventbox_setang(door, 1, 2, 3);
    zt_eventbox_setcollisionid(door, 6);
    zt_eventbox_setfield(door, zt_field_new());
    zt_field_insertkey(zt_eventbox_getfield(door), "k", "v", "");
    zt_base_inserteventbox(base, door);
    ptr_tbaseed.cursormode = 1;
    ptr_tbaseed.cursorpos[0] = 50;
    asked().answers = {0};
    zt_baseed_eventboxcopy(base, -1);
    EXPECT_EQ(asked().titles, (std::vector<std::string>{"Select eventbox"}));
    ASSERT_EQ(zt_base_getnbeventbox(base), 2);
    zt_teventbox* copy = zt_base_getindexedeventbox(base, 1);
    EXPECT_STREQ(zt_eventbox_getname(copy), "door");
    EXPECT_EQ(boxsize(copy), "10,20,30");
    EXPECT_EQ(copy->ang[2], 3);
    EXPECT_EQ(zt_eventbox_getcollisionid(copy), 6);
    EXPECT_EQ(at(copy), "50,0,0");
    ASSERT_NE(zt_eventbox_getfield(copy), nullptr);
    EXPECT_NE(zt_eventbox_getfield(copy), zt_eventbox_getfield(door));
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_eventbox_getfield(copy), "k"), "v");
}

// A saved box loads back as a new box; the selectors ask for "evb" files; nothing chosen, or a
// file that does not load, adds nothing.
TEST_F(BaseedEventbox, SavedBoxesLoadBack)
{
    zt_testfolder disc;
    zt_teventbox* gate = zt_eventbox_new();
    zt_eventbox_setname(gate, "gate");
    zt_eventbox_settype(gate, ZT_EVENTBOX_TYPESPHERE);
    zt_base_inserteventbox(base, gate);
    asked().file = "gate.evb";
    zt_baseed_eventboxsave(base, 0, "");
    EXPECT_EQ(asked().titles, (std::vector<std::string>{"Save eventbox"}));
    EXPECT_EQ(asked().filter, "evb");
    asked().file = "";
    zt_baseed_eventboxload(base, "");
    zt_baseed_eventboxload(base, "missing.evb");
    EXPECT_EQ(zt_base_getnbeventbox(base), 1);
    EXPECT_EQ(asked().titles.back(), "Load eventbox");
    zt_baseed_eventboxload(base, "gate.evb");
    ASSERT_EQ(zt_base_getnbeventbox(base), 2);
    EXPECT_STREQ(zt_eventbox_getname(zt_base_getindexedeventbox(base, 1)), "gate");
    EXPECT_EQ(zt_eventbox_gettype(zt_base_getindexedeventbox(base, 1)), ZT_EVENTBOX_TYPESPHERE);
}

// The delete binding takes the index from argument 1: 0 deletes the first box, -1 asks.
TEST_F(BaseedEventbox, DeleteBindingTakesTheIndex)
{
    zt_baseed_ginstall(nullptr);
    for (const char* name : {"a", "b", "c"}) {
        zt_teventbox* box = zt_eventbox_new();
        zt_eventbox_setname(box, name);
        zt_base_inserteventbox(base, box);
    }
    args(static_cast<const void*>(base), 0);
    EXPECT_EQ(runint("zt_baseed_eventboxdelete"), 0);
    EXPECT_TRUE(asked().titles.empty());
    asked().answers = {1};
    args(static_cast<const void*>(base), -1);
    EXPECT_EQ(runint("zt_baseed_eventboxdelete"), 0);
    ASSERT_EQ(zt_base_getnbeventbox(base), 1);
    EXPECT_STREQ(zt_eventbox_getname(zt_base_getindexedeventbox(base, 0)), "b");
    EXPECT_EQ(asked().shown[0], (std::vector<std::string>{"b", "c"}));
    args(static_cast<const void*>(nullptr), 0);
    EXPECT_EQ(runint("zt_baseed_eventboxdelete"), 0);
    EXPECT_TRUE(reported("zt_baseed"));
}

// The event box dialog: "Sphere" on a box makes a sphere and on a sphere a box again; with no
// axis enabled a "Size" drag still grows a sphere's radius.
TEST_F(BaseedEventboxDialog, EventBoxDialogTypeAndSphereSize)
{
    zt_base_inserteventbox(base, zt_eventbox_new());
    zt_teventbox* box = zt_base_getindexedeventbox(base, 0);
    const char* title = "Eventbox property";
    dialog(concat({click(title, 305, 67, 259, 29), click(title, 305, 67, -1, 0)}),
           [this] { zt_baseed_eventboxproperty(base, 0); });
    EXPECT_EQ(zt_eventbox_gettype(box), ZT_EVENTBOX_TYPESPHERE);
    const float radius = zt_eventbox_getradius(box);
    dialog(concat({click(title, 305, 67, 197, 19),
                   click(title, 305, 67, 197, 31),
                   click(title, 305, 67, 197, 43),
                   click(title, 305, 67, 25, 55),
                   {keys(0, {}), middle(10), keys(10, {27}), {}},
                   click(title, 305, 67, 259, 29),
                   click(title, 305, 67, -1, 0)}),
           [this] { zt_baseed_eventboxproperty(base, 0); });
    EXPECT_EQ(zt_eventbox_getradius(box), radius + 10.0f);
    EXPECT_EQ(zt_eventbox_gettype(box), ZT_EVENTBOX_TYPEBOX);
}

// A script compiled by the engine's toolchain knows the commands from the standard header: it
// saves a box and a light under the names it gives, loads them back and deletes the first box.
class BaseedScript : public ZtVekCompileTest
{
protected:
    zt_testfolder disc;
};

const char kScript[] = R"(class level
dim base,void
dim n,int
label main
  zt_baseed_eventboxsave(base, 0, string::"gate.evb")
  zt_baseed_eventboxload(base, string::"gate.evb")
  zt_baseed_eventboxdelete(base, 0)
  zt_baseed_savelight(base, 0, string::"lamp.lgh")
  zt_baseed_loadlight(base, string::"lamp.lgh")
  n = 0
  return(n)
)";

TEST_F(BaseedScript, ScriptsSaveLoadAndDelete)
{
    disc.write("level.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("level.vek");
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    zt_sys_setfield(zt_field_new());
    zt_tbase* base = zt_base_new();
    zt_teventbox* first = zt_eventbox_new();
    zt_eventbox_setname(first, "first");
    zt_base_inserteventbox(base, first);
    zt_base_insertlight(base, "lamp");
    variable(vekclass, "base").l = reinterpret_cast<int64_t>(base);
    EXPECT_EQ(run(vekclass, "main"), 0);
    ASSERT_EQ(zt_base_getnbeventbox(base), 1);
    EXPECT_STREQ(zt_eventbox_getname(zt_base_getindexedeventbox(base, 0)), "first") << "the loaded copy stays";
    ASSERT_EQ(zt_base_getnblight(base), 2);
    EXPECT_STREQ(zt_light_getname(zt_base_getindexedlight(base, 1)), "lamp");
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
    zt_base_free(base);
    zt_field_free(zt_sys_getfield());
    zt_sys_setfield(nullptr);
}

} // namespace
