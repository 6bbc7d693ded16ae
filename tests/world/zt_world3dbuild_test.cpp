// World construction: sectors, portals and occluders from the names of a scene's objects, the
// conversion back, sector editing, sector octrees and their callbacks, installation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/world/zt_skin.hpp"
#include "tests/world/zt_world3dtest.hpp"

namespace {

// The scene made in SetUp has no clean-up of its own: a test either hands it to zt_world3d_build,
// which consumes it, or frees it. A world is left in the member world and isn't freed by the
// tests.
class ZtWorld3dBuildTest : public ZtWorld3dTest
{
protected:
    void SetUp() override
    {
        ZtWorld3dTest::SetUp();
        scene = zt_scn3d_new();
        addmaterial(scene, "wall");
    }

    // Sorted, so that a test doesn't depend on the order in which the build moves objects between
    // scenes. Expected lists must be in sorted order as well.
    static std::vector<std::string> names(const zt_tscn3d* s)
    {
        std::vector<std::string> found;
        for (int32_t i = 0; i < s->nbobj3d; i++)
            found.push_back(s->obj3d[i].name);
        std::sort(found.begin(), found.end());
        return found;
    }

    // Index of the sector a portal leads to. Nothing is range checked, so callers assert nbportal
    // first.
    static int32_t target(const zt_tworld3d* w, int32_t sector, int32_t portal)
    {
        return w->sector[sector].portal[portal].sector;
    }

    // Two rooms of half size 10 at x = 0 and x = 30, with a doorway on each side of the gap.
    void tworooms()
    {
        // The hall covers x from -10 to 10 and the stage from 20 to 40. The doorways cover 8 to 10
        // and 20 to 22, so each lies inside its own room, at the edge facing the gap.
        addbox(scene, "sector_hall", 0, 0, 0, 10);
        addbox(scene, "sector_stage", 30, 0, 0, 10);
        addbox(scene, "portal_hallside", 9, 0, 0, 1);
        addbox(scene, "portal_stageside", 21, 0, 0, 1);
    }

    zt_tscn3d* scene = nullptr; // consumed by the build
};

TEST_F(ZtWorld3dBuildTest, SceneWithoutSectorsBecomesOneHiddenSector)
{
    addbox(scene, "crate", 5, 0, 0);
    addbox(scene, "table", -5, 0, 0);
    addbox(scene, "LIGHT_lamp", 0, 8, 0);
    // Drops earlier output, so the lines looked for at the end can only come from this build.
    output().clear();
    world = zt_world3d_build("level", scene);
    ASSERT_NE(world, nullptr);
    EXPECT_STREQ(world->name, "level");
    ASSERT_EQ(world->nbsector, 1);
    zt_tscn3d* sector = world->sector[0].scn3d;
    EXPECT_STREQ(sector->name, "sector_null");
    // The lamp is missing: objects named as lights are dropped, whatever the case of the prefix
    // (LIGHT_ here, Light_ in the next test). The added cube carries the sector's name.
    EXPECT_EQ(names(sector), (std::vector<std::string>{"crate", "sector_null", "table"}));
    zt_tobj3d* cube = zt_scn3d_getnamedobj3d(sector, "sector_null");
    EXPECT_TRUE(zt_obj3d_ishided(cube));
    float box[6];
    zt_obj3d_calculatebox(cube, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    // Crate and table stand at x = 5 and -5, so the cube has to reach past both centres. Its x and
    // y extents are equal although the objects spread along x only.
    EXPECT_LT(box[0], -5.0f);
    EXPECT_GT(box[1], 5.0f);
    EXPECT_FLOAT_EQ(box[1] - box[0], box[3] - box[2]);
    EXPECT_EQ(world->sector[0].nbportal, 0);
    for (const char* line :
         {"Building level", "--------------", "Building sectors...", "Sector found: sector_null",
          "Building occluders sector: 0", "Building portals sector: 0",
          "zt_world3d_build() warning: no portal found in sector: 0", "Building octree...", "Checking world..."})
        EXPECT_TRUE(output().printed(line)) << line;
}

TEST_F(ZtWorld3dBuildTest, DoorwaysLinkTheirSectorsBothWays)
{
    tworooms();
    addbox(scene, "portal_second", 8, 2, 0, 1); // the hall's second doorway to the stage
    addbox(scene, "crate", 100, 0, 0);          // in no room: the nearest one takes it
    addbox(scene, "Light_sun", 50, 0, 0);
    world = zt_world3d_build("house", scene);
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->nbsector, 2);
    zt_tworld3dsector* hall = zt_world3d_getnamedsector(world, "sector_hall");
    zt_tworld3dsector* stage = zt_world3d_getnamedsector(world, "sector_stage");
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(names(hall->scn3d), (std::vector<std::string>{"portal_hallside", "portal_second", "sector_hall"}));
    // At x = 100 the crate is 70 from the stage's centre and 100 from the hall's, so the stage
    // gets it. Light_sun appears in neither list.
    EXPECT_EQ(names(stage->scn3d), (std::vector<std::string>{"crate", "portal_stageside", "sector_stage"}));
    // Indices are looked up by name, so the test doesn't rely on the order in which the build
    // creates the sectors.
    const int32_t h = zt_world3d_getsectorindex(world, hall);
    const int32_t s = zt_world3d_getsectorindex(world, stage);
    // Two doorways lead to the stage, yet there is one portal per target sector. It keeps
    // portal_hallside, while portal_second stays in the scene as a plain object.
    ASSERT_EQ(hall->nbportal, 1);
    EXPECT_EQ(target(world, h, 0), s);
    EXPECT_STREQ(zt_world3d_getportalname(world, h, 0)->name, "portal_hallside");
    ASSERT_EQ(stage->nbportal, 1);
    EXPECT_EQ(target(world, s, 0), h);
    EXPECT_STREQ(zt_world3d_getportalname(world, s, 0)->name, "portal_stageside");
}

TEST_F(ZtWorld3dBuildTest, OccluderObjectsBecomeOccluders)
{
    tworooms();
    // Position 2, 3, 4 is inside the hall, and the three sizes differ, so axes that got swapped
    // would show. The pillar below stands in the stage.
    zt_scn3d_createbox(scene, "antiportal_wall", 0, 12, 255, 255, 255, 255, 2, 3, 4, 1.0f, 1.5f, 3.0f);
    addbox(scene, "occluder_pillar", 30, 2, 0, 2);
    world = zt_world3d_build("house", scene);
    ASSERT_NE(world, nullptr);
    const int32_t h = zt_world3d_getsectorindex(world, zt_world3d_getnamedsector(world, "sector_hall"));
    const int32_t s = zt_world3d_getsectorindex(world, zt_world3d_getnamedsector(world, "sector_stage"));
    ASSERT_EQ(zt_world3d_getnboccluder(world, h), 1);
    const zt_tworld3doccluder* wall = zt_world3d_getoccluder(world, h, 0);
    EXPECT_EQ(wall->type, ZT_WORLD3D_OCCLUDERBOX);
    EXPECT_FLOAT_EQ(wall->pos[0], 2.0f);
    EXPECT_FLOAT_EQ(wall->pos[1], 3.0f);
    EXPECT_FLOAT_EQ(wall->pos[2], 4.0f);
    EXPECT_FLOAT_EQ(wall->size[0], 1.0f);
    EXPECT_FLOAT_EQ(wall->size[1], 1.5f);
    EXPECT_FLOAT_EQ(wall->size[2], 3.0f);
    // Length of the size vector: sqrt(1 + 2.25 + 9) = 3.5.
    EXPECT_FLOAT_EQ(wall->radius, 3.5f);
    ASSERT_EQ(zt_world3d_getnboccluder(world, s), 1);
    const zt_tworld3doccluder* pillar = zt_world3d_getoccluder(world, s, 0);
    EXPECT_EQ(pillar->type, ZT_WORLD3D_OCCLUDERSPHERE);
    EXPECT_EQ(pillar->pos[0], 30.0f);
    // The sphere has to reach past the box's half size of 2, towards its corners. The next lines
    // require a sphere to carry its radius as the size too.
    EXPECT_GT(pillar->radius, 2.0f);
    EXPECT_EQ(pillar->size[0], pillar->radius);
    EXPECT_EQ(pillar->size[2], pillar->radius);
    // The objects are gone from the sector scenes.
    EXPECT_EQ(zt_scn3d_getnamedobj3d(world->sector[h].scn3d, "antiportal_wall"), nullptr);
    // An occluder object is taken out of its scene once it has been converted; from then on the
    // sector's occluder entry is all that describes it.
    EXPECT_EQ(zt_scn3d_getnamedobj3d(world->sector[s].scn3d, "occluder_pillar"), nullptr);
}

TEST_F(ZtWorld3dBuildTest, BuildOfNothing)
{
    EXPECT_EQ(zt_world3d_build("x", nullptr), nullptr);
    // The failed build was given no scene, so this one is still the test's to free.
    zt_scn3d_free(scene);
}

TEST_F(ZtWorld3dBuildTest, DeletingASectorRemovesEveryPortalUniqueInItsSector)
{
    // This world is put together by hand, so the fixture's scene is never consumed.
    zt_scn3d_free(scene);
    world = zt_world3d_new("chain");
    for (const char* name : {"sector_a", "sector_b", "sector_c"})
        zt_world3d_insertsector(world, boxscene(name, "wall"));
    // Each call makes a one-way portal, so four are needed for the chain a - b - c: b gets two, a
    // and c one each. Object 0 of each scene serves as the doorway.
    zt_world3d_linksector(&world->sector[0], 1, 0);
    zt_world3d_linksector(&world->sector[1], 0, 0);
    zt_world3d_linksector(&world->sector[1], 2, 0);
    zt_world3d_linksector(&world->sector[2], 1, 0);
    // Indices past either end are ignored: valid ones are 0 to 2, and the count must still be 3.
    zt_world3d_deletesector(world, 3);
    zt_world3d_deletesector(world, -1);
    EXPECT_EQ(world->nbsector, 3);
    zt_world3d_deletesector(world, 2);
    ASSERT_EQ(world->nbsector, 2);
    EXPECT_STREQ(world->sector[1].scn3d->name, "sector_b");
    EXPECT_EQ(world->sector[0].nbportal, 0) << "the link between a and b goes too";
    EXPECT_EQ(world->sector[1].nbportal, 0);
    // The three scenes brought the same "wall", which the world holds once. Deleting a sector
    // doesn't take it away, since the others still use it.
    EXPECT_EQ(world->nbmaterial3d, 1) << "the pictures stay the world's";
}

TEST_F(ZtWorld3dBuildTest, ConversionMergesTheSectorScenes)
{
    tworooms();
    world = zt_world3d_build("house", scene);
    zt_tscn3d* whole = zt_world3d_converttoscn3d(world);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(names(whole),
              (std::vector<std::string>{"portal_hallside", "portal_stageside", "sector_hall", "sector_stage"}));
    // Because the pictures are copied, the merged scene can be freed on its own while the world
    // lives on.
    EXPECT_NE(whole->material[0].bitmap, world->material3d[0].bitmap) << "the scene owns copies";
    zt_scn3d_free(whole);

    // With one sector left, the result must match that sector's scene; with none left, there is
    // nothing to merge and the answer is null.
    zt_world3d_deletesector(world, 1);
    whole = zt_world3d_converttoscn3d(world);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(names(whole), names(world->sector[0].scn3d));
    zt_scn3d_free(whole);
    zt_world3d_deletesector(world, 0);
    EXPECT_EQ(zt_world3d_converttoscn3d(world), nullptr);
    EXPECT_EQ(zt_world3d_converttoscn3d(nullptr), nullptr);
}

TEST_F(ZtWorld3dBuildTest, SectorOctreesHoldTheSceneObjects)
{
    tworooms();
    addbox(scene, "crate", 5, 5, 0);
    // Has to be set before the build, which makes the octrees; without the key they stay empty, as
    // the next test shows.
    setoctreedepth("1");
    world = zt_world3d_build("house", scene);
    for (int32_t s = 0; s < world->nbsector; s++) {
        SCOPED_TRACE(s);
        const zt_tworld3dsector& sector = world->sector[s];
        ASSERT_GT(sector.octree.nbnode, 0);
        // Counts for each object how many octree entries refer to it. An object may be in several
        // nodes, so the check below asks for at least one, not exactly one.
        std::vector<int> held(size_t(sector.scn3d->nbobj3d), 0);
        for (int32_t n = 0; n < sector.octree.nbnode; n++)
            for (int32_t k = 0; k < sector.octree.node[n].nbinclude; k++) {
                const zt_toctreeitem& item = sector.octree.node[n].include[k];
                // An entry holds both a pointer and an index, and they must agree. The pointer
                // goes straight into the scene's object array, so the octree is valid only while
                // that array stays where it is.
                EXPECT_EQ(item.item, &sector.scn3d->obj3d[item.index]);
                held[size_t(item.index)]++;
            }
        // Objects in the exclude list sit in no node but still belong to the tree, so they count
        // as held.
        for (int32_t e = 0; e < sector.octree.nbexclude; e++)
            held[size_t(sector.octree.exclude[e].index)]++;
        for (int count : held)
            EXPECT_GE(count, 1) << "every object is in the tree";
    }
    zt_world3d_deleteoctree(world);
    EXPECT_EQ(world->sector[0].octree.nbnode, 0);
}

TEST_F(ZtWorld3dBuildTest, WithoutTheDepthKeyNoOctreeIsBuilt)
{
    tworooms();
    world = zt_world3d_build("house", scene);
    ASSERT_EQ(world->nbsector, 2);
    EXPECT_EQ(world->sector[0].octree.nbnode, 0);
    EXPECT_EQ(world->sector[1].octree.nbnode, 0);
}

TEST_F(ZtWorld3dBuildTest, OctreeCallbacksAnswerNullOutsideTheObjects)
{
    addbox(scene, "a", 0, 0, 0, 1);
    addbox(scene, "b", 10, 0, 0, 2);
    // Taken after both boxes are in, so it points into the finished array: a is object 0 and b is
    // object 1.
    zt_tobj3d* b = &scene->obj3d[1];
    float x = 0, y = 0, z = 0, radius = 0;
    int32_t index = 1;
    // Position and size of an object.
    EXPECT_EQ(zt_world3d_insertoctreecallback(&x, &y, &z, &radius, &index, scene, ZT_OCTREE_POSITION, 0, 0, 0), b);
    // The centre is that of the bounding sphere, which is the object's position plus its sphere
    // offset, not the position alone.
    EXPECT_FLOAT_EQ(x, b->pos[0] + b->spherepos[0]);
    EXPECT_EQ(zt_world3d_insertoctreecallback(&x, &y, &z, &radius, &index, scene, ZT_OCTREE_SIZE, 0, 0, 0), b);
    EXPECT_EQ(x, b->size[0]);
    // Reach from the centre of a cube to its corner: for a half size of 2, about 3.46.
    EXPECT_FLOAT_EQ(radius, std::sqrt(3.0f) * b->size[0]);
    // The search from index 0 in a box around b only finds b, and gives its reach.
    index = 0;
    // For a search these three go in as the half extents of the box and come out as the size of
    // the object found. Centred at x = 10, the box covers 5 to 15: b at 8 to 12 is in it, a at -1
    // to 1 is not.
    x = y = z = 5;
    EXPECT_EQ(zt_world3d_insertoctreecallback(&x, &y, &z, &radius, &index, scene, ZT_OCTREE_SEARCH, 10, 0, 0), b);
    EXPECT_EQ(index, 1);
    EXPECT_FLOAT_EQ(x, b->size[0]);
    // One condition fails at a time: an index past the end or before the start, a search that
    // begins behind the last object, a null radius and an unknown mode.
    const struct
    {
        int32_t index;
        int32_t mode;
        bool radius;
    } nothing[] = {{2, ZT_OCTREE_POSITION, true},
                   {-1, ZT_OCTREE_SIZE, true},
                   {2, ZT_OCTREE_SEARCH, true},
                   {0, ZT_OCTREE_POSITION, false},
                   {0, 7, true}};
    for (const auto& c : nothing) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.mode);
        index = c.index;
        // Reset for each case, as the callback writes to them. A reach of 100 would take in both
        // objects, so the search finds nothing because of its start index alone.
        x = y = z = 100;
        EXPECT_EQ(
            zt_world3d_insertoctreecallback(&x, &y, &z, c.radius ? &radius : nullptr, &index, scene, c.mode, 0, 0, 0),
            nullptr);
    }
    EXPECT_EQ(zt_world3d_updateoctreecallback(1, scene), b);
    EXPECT_EQ(zt_world3d_updateoctreecallback(2, scene), nullptr);
    EXPECT_EQ(zt_world3d_updateoctreecallback(-1, scene), nullptr);
    zt_scn3d_free(scene);
}

TEST_F(ZtWorld3dBuildTest, InstallationSetsTheSceneFlags)
{
    tworooms();
    world = zt_world3d_build("house", scene);
    // Set before the installation, which passes the world's geometry choice on to the sector
    // scenes as scene flags.
    world->flag |= ZT_WORLD3D_NOSTATICGEOM;
    zt_world3d_install(world);
    EXPECT_NE(world->flag & ZT_WORLD3D_INSTALLED, 0u);
    EXPECT_NE(world->skinlist, nullptr);
    // Each scene gets NOMATERIAL whatever the geometry choice, because the world holds the
    // materials for its sectors.
    for (int32_t s = 0; s < world->nbsector; s++)
        EXPECT_EQ(zt_scn3d_getflag(world->sector[s].scn3d), ZT_SCN3D_NOMATERIAL | ZT_SCN3D_NOSTATICGEOM);
    zt_world3d_uninstall(world);
    EXPECT_EQ(world->flag & ZT_WORLD3D_INSTALLED, 0u);
    EXPECT_EQ(world->skinlist, nullptr);
    EXPECT_EQ(zt_scn3d_getflag(world->sector[0].scn3d), 0u);

    // A plain assignment, so the earlier static bit is gone and the second installation must pass
    // on the dynamic one alone.
    world->flag = ZT_WORLD3D_NODYNAMICGEOM;
    zt_world3d_install(world);
    EXPECT_EQ(zt_scn3d_getflag(world->sector[1].scn3d), ZT_SCN3D_NOMATERIAL | ZT_SCN3D_NODYNAMICGEOM);
    zt_world3d_uninstall(world);
}

TEST_F(ZtWorld3dBuildTest, InstalledMaterialsReachTheSectorScenes)
{
    tworooms();
    world = zt_world3d_build("house", scene);
    zt_world3d_install(world);
    zt_world3d_installmaterial3d(world);
    EXPECT_NE(world->flag & ZT_WORLD3D_MATERIALINSTALLED, 0u);
    for (int32_t s = 0; s < world->nbsector; s++) {
        const zt_tmaterial3d& m = world->sector[s].scn3d->material[0];
        // The scene's material and the world's are paired by the name of their picture, not by
        // index; the handles must then be the same, so both draw with one texture.
        const zt_tmaterial3d* held = zt_world3d_getnamedmaterial3d(world, m.bitmap->name);
        EXPECT_EQ(m.handle3d, held->handle3d);
        EXPECT_EQ(m.handle3dindex, held->handle3dindex);
    }
    // Undone in reverse order: first the materials, then the world.
    zt_world3d_uninstallmaterial3d(world);
    EXPECT_EQ(world->flag & ZT_WORLD3D_MATERIALINSTALLED, 0u);
    zt_world3d_uninstall(world);
}

// An installed skin's scenes draw with the world's textures: they load none of their own, so
// that uninstalling the skin frees none of the world's.
TEST_F(ZtWorld3dBuildTest, SkinScenesUseTheWorldsTexturesAndLeaveThemToIt)
{
    tworooms();
    world = zt_world3d_build("house", scene);
    zt_tscn3d* body = zt_scn3d_new();
    // The same picture name as the rooms use; it is how the skin's material finds the world's.
    addmaterial(body, "wall");
    addbox(body, "body", 0, 0, 0);
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, body);
    // The world goes first, because the skin joins the list that this call creates.
    zt_world3d_install(world);
    zt_skin_install(world, skin);
    zt_tscn3d* level = zt_skin_getscn3d(skin, 0);
    ASSERT_EQ(level->nbmaterial, 1);
    // The world's materials aren't installed yet, so there is nothing to share and the handle must
    // still be null.
    EXPECT_EQ(level->material[0].handle3d, nullptr) << "a texture of its own";
    zt_world3d_installmaterial3d(world);
    const zt_tmaterial3d* held = zt_world3d_getnamedmaterial3d(world, "wall");
    ASSERT_NE(held->handle3d, nullptr);
    // The skin was installed earlier, so installing the materials has to reach the scenes in the
    // skin list as well as the sectors.
    EXPECT_EQ(level->material[0].handle3d, held->handle3d);
    // The skin leaves while the world's textures are still loaded. Only the next call releases
    // them, which is why the world's handle is checked for null after that one.
    zt_skin_uninstall(world, skin);
    EXPECT_EQ(zt_scn3d_getflag(level), 0u);
    zt_world3d_uninstallmaterial3d(world);
    EXPECT_EQ(held->handle3d, nullptr);
    zt_world3d_uninstall(world);
    zt_skin_free(world, skin);
}

// A skin installed after the world's materials draws with their textures at once.
TEST_F(ZtWorld3dBuildTest, SkinInstalledAfterTheWorldsMaterialsTakesTheirTextures)
{
    tworooms();
    world = zt_world3d_build("house", scene);
    zt_tscn3d* body = zt_scn3d_new();
    addmaterial(body, "wall");
    addbox(body, "body", 0, 0, 0);
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, body);
    zt_world3d_install(world);
    // The reverse of the order in the test above: the textures exist already, so it is the skin's
    // own installation that must hand them over.
    zt_world3d_installmaterial3d(world);
    zt_skin_install(world, skin);
    const zt_tmaterial3d* held = zt_world3d_getnamedmaterial3d(world, "wall");
    ASSERT_NE(held->handle3d, nullptr);
    EXPECT_EQ(zt_skin_getscn3d(skin, 0)->material[0].handle3d, held->handle3d);
    EXPECT_EQ(zt_skin_getscn3d(skin, 0)->material[0].handle3dindex, held->handle3dindex);
    zt_skin_uninstall(world, skin);
    zt_world3d_uninstallmaterial3d(world);
    zt_world3d_uninstall(world);
    zt_skin_free(world, skin);
}

TEST_F(ZtWorld3dBuildTest, GeometryIsMadeForEverySector)
{
    tworooms();
    world = zt_world3d_build("house", scene);
    zt_world3d_generategeom(world, ZT_GEOM_TRIANGLE);
    for (int32_t s = 0; s < world->nbsector; s++)
        EXPECT_NE(zt_scn3d_getgeom(world->sector[s].scn3d), nullptr);
    // The old geometry is freed (the fixture counts the blocks); mode 0 makes none.
    zt_world3d_generategeom(world, ZT_GEOM_NONE);
    for (int32_t s = 0; s < world->nbsector; s++)
        EXPECT_EQ(zt_scn3d_getgeom(world->sector[s].scn3d), nullptr);
}

} // namespace

namespace {

// The baked lights of a frame reach only the sectors drawn in it, seen from the world's camera.
TEST_F(ZtWorld3dBuildTest, FrameLightsReachTheDrawnSectorsOnly)
{
    zt_scn3d_free(scene);
    // The view is global state, so it is copied here and put back at the end. The checks between
    // are all EXPECT: an ASSERT could leave the test early and pass the changed view on to later
    // tests.
    const zt_teng3d view = ptr_teng3d;
    // A view of 640 by 528: the integer limits are the last pixel, 639 and 527, the float ones the
    // full size, and the centre is half of that, 320 and 264.
    ptr_teng3d.xmax = 639;
    ptr_teng3d.fxmax = 640.0f;
    ptr_teng3d.ymax = 527;
    ptr_teng3d.fymax = 528.0f;
    ptr_teng3d.zmax = 32767;
    ptr_teng3d.fzmax = 32767.0f;
    ptr_teng3d.centerx = 320.0f;
    ptr_teng3d.centery = 264.0f;
    ptr_teng3d.projectionscale = 0.004f;
    world = zt_world3d_new("lit");
    zt_world3d_insertsector(world, boxscene("sector_a", "wall"));
    zt_world3d_insertsector(world, boxscene("sector_b", "wall"));
    // Sets the diagonal of the 3 by 3 matrix to 1, so the camera isn't turned. From z = -10 it has
    // the boxes at the origin straight ahead.
    for (float* m : {&world->matrix[0], &world->matrix[4], &world->matrix[8]})
        *m = 1.0f;
    world->camerapos[2] = -10.0f;
    world->sector[1].flag = ZT_WORLD3D_SECTORREACHED | ZT_WORLD3D_SECTORDRAWN;
    // Reached but not drawn: the difference between the two sectors is the drawn bit alone, so
    // that bit must decide who is lit.
    world->sector[0].flag = ZT_WORLD3D_SECTORREACHED;
    for (int32_t s = 0; s < 2; s++) {
        zt_tobj3d& obj = world->sector[s].scn3d->obj3d[0];
        // The channel read below starts at 0, which leaves room for both lights to raise it.
        for (int32_t k = 0; k < obj.nbpointface; k++)
            obj.pointface[k].colordst[1] = 0;
    }
    const auto colour = [&](int32_t s) { return world->sector[s].scn3d->obj3d[0].pointface[0].colordst[1]; };
    const int before[2] = {colour(0), colour(1)};
    zt_world3d_addambient(world, 40, 40, 40, 0.0f, 0.0f, 0.0f, 50.0f);
    EXPECT_EQ(colour(0), before[0]);
    EXPECT_NE(colour(1), before[1]);
    const int ambient = colour(1);
    // Placed between the camera and the box and added on top of the ambient light, so the drawn
    // sector must get brighter again while the other keeps its first value.
    zt_world3d_addomni(world, 40, 40, 40, 0.0f, 0.0f, -3.0f, 50.0f);
    EXPECT_EQ(colour(0), before[0]);
    EXPECT_GT(colour(1), ambient);
    ptr_teng3d = view;
}

} // namespace
