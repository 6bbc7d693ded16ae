// The level editor's world and scene files: what the loads free first, which scene a world is
// built from, saves by kind with their backups, merges, the scene tools menu by entry text, the
// free flights' turn speeds and speed keys, a flight that Escape ends after one frame, and one
// that no key can end.
#include "tests/editors/zt_baseedscenetest.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/editors/leveleditor/zt_baseedscenework.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {

class BaseedSceneTest : public ZtBaseedSceneTest
{};

TEST_F(BaseedSceneTest, LoadsFreeTheOldObjectEvenWhenCancelled)
{
    const int blocks = zt_lowmem_getnbusedblock();
    zt_str_copy(ptr_tbaseed.world3dname, "old.wld");
    EXPECT_EQ(zt_baseed_loadworld3d(zt_world3d_createemptyworld3d()), nullptr);
    EXPECT_STREQ(ptr_tbaseed.world3dname, "");
    zt_str_copy(ptr_tbaseed.scn3dname, "old.scn");
    EXPECT_EQ(zt_baseed_loadscn3d(boxes(2)), nullptr);
    EXPECT_STREQ(ptr_tbaseed.scn3dname, "");
    EXPECT_EQ(zt_baseed_importscn3d(boxes(1)), nullptr);
    EXPECT_EQ(zt_baseedasked().titles,
              (std::vector<std::string>{"Load world3d", "Load scn3d", "Import 3d scene file"}));
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

TEST_F(BaseedSceneTest, BuildTakesTheOpenSceneOrKeepsTheWorldOnCancel)
{
    zt_tworld3d* old = zt_world3d_createemptyworld3d();
    EXPECT_EQ(zt_baseed_buildworld3d(old), old) << "no scene and nothing chosen";
    EXPECT_EQ(zt_baseedasked().titles, std::vector<std::string>{"Load 3d scene"});

    zt_baseed_setptrscn3d(boxes(3));
    select({1});
    zt_tworld3d* built = zt_baseed_buildworld3d(old);
    ASSERT_NE(built, nullptr);
    EXPECT_NE(built, old);
    EXPECT_EQ(zt_baseed_getptrscn3d(), nullptr) << "the world consumed the scene";
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(zt_baseedasked().titles.size(), 1u) << "the open scene is used without asking";
    EXPECT_STREQ(zt_world3d_getname(built), "boxes");
    zt_baseed_closeworld3d(built);
}

TEST_F(BaseedSceneTest, SavesWriteByKindKeepABackupAndTextImportsHaveNoName)
{
    zt_tscn3d* scene = boxes(2);
    zt_baseedasked().files = {"shape.anm"};
    zt_baseed_savescn3d(scene);
    EXPECT_EQ(zt_baseedasked().titles, std::vector<std::string>{"Save scn3d"});
    EXPECT_STREQ(ptr_tbaseed.scn3dname, "shape.anm");
    const std::string first = disc.read("shape.anm");
    ASSERT_FALSE(first.empty());
    zt_scn3d_createbox(scene, "o2", 0, 2, 255, 255, 255, 255, 0, 0, 0, 5, 5, 5);
    EXPECT_EQ(zt_baseed_savescn3d(scene), 0);
    EXPECT_EQ(disc.read("shape.anm.bak"), first);
    EXPECT_NE(disc.read("shape.anm"), first);
    // No backup, no save: the file stays as the last save left it, and the console says why.
    const std::string second = disc.read("shape.anm");
    ASSERT_TRUE(disc.blockbackup("shape.anm"));
    zt_scn3d_createbox(scene, "o3", 0, 2, 255, 255, 255, 255, 0, 0, 0, 5, 5, 5);
    EXPECT_EQ(zt_baseed_savescn3d(scene), -1);
    EXPECT_EQ(disc.read("shape.anm"), second);
    EXPECT_TRUE(output().printed("zt_file_backup() error: not saved, no backup of \"shape.anm\""));
    zt_tworld3d* world = zt_world3d_createemptyworld3d();
    zt_baseedasked().files = {"w.wld"};
    EXPECT_EQ(zt_baseed_saveworld3d(world), 0);
    disc.write("w.wld", "the last saved world");
    ASSERT_TRUE(disc.blockbackup("w.wld"));
    EXPECT_EQ(zt_baseed_saveworld3d(world), -1);
    EXPECT_EQ(disc.read("w.wld"), "the last saved world");
    zt_world3d_free(world);

    zt_baseedasked().files = {"shape.obj"};
    zt_baseed_exportscn3d(scene);
    ASSERT_FALSE(disc.read("shape.obj").empty());
    EXPECT_STREQ(ptr_tbaseed.scn3dname, "shape.anm") << "exports are not remembered";

    zt_baseedasked().files = {"shape.obj"};
    zt_tscn3d* imported = zt_baseed_importscn3d(scene);
    ASSERT_NE(imported, nullptr);
    EXPECT_STREQ(ptr_tbaseed.scn3dname, "");
    zt_baseedasked().titles.clear();
    zt_baseed_savescn3d(imported);
    EXPECT_EQ(zt_baseedasked().titles, std::vector<std::string>{"Save scn3d"}) << "no name: save asks";
    zt_baseed_closescn3d(imported);
}

TEST_F(BaseedSceneTest, MergeAddsObjectsAndWithoutASceneDropsTheFile)
{
    zt_tscn3d* other = boxes(2);
    zt_scn3d_save(other, "two.scn");
    zt_scn3d_free(other);
    const int blocks = zt_lowmem_getnbusedblock();
    zt_baseedasked().files = {"two.scn"};
    zt_baseed_mergescn3d(nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);

    zt_tscn3d* scene = boxes(1);
    zt_baseedasked().files = {"two.scn"};
    zt_baseed_mergescn3d(scene);
    EXPECT_EQ(zt_scn3d_getnbobj3d(scene), 3);
    zt_scn3d_free(scene);
}

TEST_F(BaseedSceneTest, ToolsMenuRunsTheEntryNamedWhateverItsCase)
{
    zt_tscn3d* scene = boxes(3);
    zt_baseed_setptrscn3d(scene);
    zt_baseedasked().picks = {"OBJ3D SELECT ALL"};
    zt_baseed_launchscn3dtools(scene);
    ASSERT_EQ(zt_baseedasked().shown.size(), 1u);
    EXPECT_EQ(zt_baseedasked().shown[0].size(), 46u);
    EXPECT_EQ(zt_baseedasked().shown[0][19], "Render");
    EXPECT_EQ(selection(), (std::vector<int32_t>{0, 1, 2}));
    zt_baseed_launchscn3dtools(scene);
    EXPECT_EQ(selection().size(), 3u) << "a cancel runs nothing";
    zt_baseed_setptrscn3d(nullptr);
    zt_scn3d_free(scene);
}

// Turn speeds fade by an eighth after a step toward 0; the speed keys double plus one and halve.
TEST_F(BaseedSceneTest, TurnSpeedsFadeAndSpeedKeysScale)
{
    std::vector<int32_t> fade{10};
    while (fade.back() != 0)
        fade.push_back(zt_baseed_flydecay(fade.back()));
    EXPECT_EQ(fade, (std::vector<int32_t>{10, 8, 7, 6, 5, 4, 3, 2, 0}));
    EXPECT_EQ(zt_baseed_flydecay(1), 0);
    EXPECT_EQ(zt_baseed_flydecay(-1), 0);
    EXPECT_EQ(zt_baseed_flydecay(-10), -7);
    zt_tbaseedflight flight{};
    zt_baseed_flykeys(&flight, '+');
    EXPECT_EQ(ptr_tbaseed.movestep, 33.0f);
    zt_baseed_flykeys(&flight, '-');
    zt_baseed_flykeys(&flight, '-');
    EXPECT_EQ(ptr_tbaseed.movestep, 8.25f);
    zt_baseed_flykeys(&flight, 'c');
    EXPECT_TRUE(flight.collision);
}

TEST_F(BaseedSceneTest, FlightsEndOnEscapeReadOrHeld)
{
    zt_tscn3d* scene = boxes(1);
    const size_t frames = zt_testframes().size();
    zt_keyboard_outkey(27);
    zt_baseed_testscn3d(scene);
    EXPECT_EQ(zt_testframes().size(), frames + 1) << "one frame, then Escape";
    zt_tworld3d* world = zt_world3d_build("boxes", scene);
    const size_t built = zt_testframes().size();
    ptr_tkeyboard.table[27] = 1;
    zt_baseed_testworld3d(world);
    EXPECT_EQ(zt_testframes().size(), built + 1);
    EXPECT_EQ(ptr_tbaseed.camerapos[2], 2000.0f) << "no mouse: the camera stays";
    zt_world3d_free(world);
}

// Without a host that hooks the key read no key can come, so no Escape: a flight then waits for
// input at its first pass, which ends where none can come (compil), as any wait does, and the
// pipeline and the install of what it showed are released on the way out.
TEST_F(BaseedSceneTest, FlightsThatNoKeyCanEndStopAsWaitsForInput)
{
    struct flewon
    {};
    const uint32_t start = host_vi_getretracecount();
    zt_testonretrace() = [start](uint32_t count) {
        if (count - start > 50)
            throw flewon{};
    };
    zt_tscn3d* scene = boxes(1);
    int blocks = zt_lowmem_getnbusedblock();
    EXPECT_THROW(zt_baseed_testscn3d(scene), host_noinput);
    EXPECT_FALSE(zt_eng3d_isinstalled());
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    zt_tworld3d* world = zt_world3d_build("boxes", scene);
    blocks = zt_lowmem_getnbusedblock();
    EXPECT_THROW(zt_baseed_testworld3d(world), host_noinput);
    EXPECT_FALSE(zt_eng3d_isinstalled());
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    zt_testonretrace() = nullptr;
    zt_world3d_free(world);
}

} // namespace
