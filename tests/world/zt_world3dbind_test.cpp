// The world module's script bindings: what zt_world3d_ginstall publishes, null worlds reported,
// the script-only functions over flags, portals and occluders, out-results written back, and a
// compiled script that builds and saves a world.
#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_skin.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"
#include "tests/world/zt_world3dtest.hpp"

namespace {

// The published names after "zt_world3d_", in order.
const char kNames[] =
    "ginstall setparentclass save savechunck free insertoctree deleteoctree generategeom updatescn3d freescn3d "
    "insertsector deletesector getnbsector getsectorindex linksector unlinksector testsector getcurrentsector "
    "issectorrendered issectorlinked issphereboxvisible issphereboxsectorvisible issphereboxoccludervisible check "
    "getflagstaticgeom setflagstaticgeom getflagdynamicgeom setflagdynamicgeom install uninstall sortmaterial3d "
    "installmaterial3d uninstallmaterial3d ismaterial3dinstalled isinstalled installskin uninstallskin startdisplay "
    "enddisplay addambient "
    "addomni printstatus testcol3dcylinder testcol3dsphere setuserptr getuserdata setuserdata freeuserdata setname "
    "getcamera setcamera insertmaterial3d getnbmaterial3d getmaterial3dindex "
    "getsectorlastportalparam getnbportal getnamedportal getportallink lockportal unlockportal isportallocked "
    "getnboccluder getoccludertype getoccluderpos getoccludersize "
    "getparentclass new load loadchunck createemptyworld3d getindexedsector getnamedsector getsectorscn3d build "
    "converttoscn3d getuserptr getname getmatrix getindexedmaterial3d getnamedmaterial3d getportalname "
    "getoccluderradius";

// Verbs whose result is a pointer. A new verb in kNames that returns one belongs here too, or
// kindof calls it an int and NullWorldsAreReported runs it through runint.
const char kPointers[] = "getparentclass new load loadchunck createemptyworld3d getindexedsector getnamedsector "
                         "getsectorscn3d build converttoscn3d getuserptr getname getmatrix getindexedmaterial3d "
                         "getnamedmaterial3d getportalname";

std::string full(const std::string& verb) { return "zt_world3d_" + verb; }

// The one float is picked out first, a verb in kPointers is a pointer, and the rest count as ints:
// "build" gives the pointer type, "getnbsector" the int type.
int kindof(const std::string& verb)
{
    if (verb == "getoccluderradius")
        return ZT_VEK_TYPEFLOAT;
    return zt_bindlisted(kPointers, verb) ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT;
}

// The bindings over a world of two rooms linked both ways, with a box occluder in the hall.
class WorldBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_world3d_ginstall(nullptr);
        // Counted after the base set-up and the registration, so blocks held by those don't
        // matter; what a test allocates from here on must be gone when TearDown compares.
        blocks = zt_lowmem_getnbusedblock();
        world = zt_world3d_new("house");
        zt_world3d_insertsector(world, ZtWorld3dTest::boxscene("sector_hall", "wall"));
        zt_world3d_insertsector(world, ZtWorld3dTest::boxscene("sector_stage", "wall"));
        // Goes into the hall's scene before the link is made, because the last number given to
        // zt_world3d_linksector is the index of the portal's object in that scene.
        // PortalsByIndexAndName reads this name back from portal 0.
        ZtWorld3dTest::addbox(world->sector[0].scn3d, "portal_stage", 4, 0, 0, 0.5f);
        zt_world3d_linksector(&world->sector[0], 1, 1);
        zt_world3d_linksector(&world->sector[1], 0, 0);
        // The array belongs to the sector from here on: no test frees it, so that is left to
        // zt_world3d_free.
        world->sector[0].occluder = zt_xarray_newarraydebug(sizeof(zt_tworld3doccluder), "test", __LINE__);
        // The radius is the length of the size vector: sizes 1, 1.5 and 3 give sqrt(1 + 2.25 + 9)
        // = 3.5.
        auto* o = static_cast<zt_tworld3doccluder*>(zt_xarray_insertcellenddebug(world->sector[0].occluder, "test", 0));
        *o = {ZT_WORLD3D_OCCLUDERBOX, {1, 2, 3}, 3.5f, {1, 1.5f, 3}, 0, {}, {}};
    }
    // The world goes before the count is compared, so whatever it owns has to be released with it.
    // A test that makes a second world or a skin frees that itself.
    void TearDown() override
    {
        zt_world3d_free(world);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtBindTest::TearDown();
    }
    const void* record() const { return world; }
    // A null that still has a pointer type; a plain 0 would be an int argument.
    static const void* none() { return nullptr; }
    // Slots are argument positions counted from 0, so with the world in slot 0 the first script
    // argument after it is slot 1.
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    static int outint(int slot) { return zt_plugin_callbackgetintparameter(slot); }
    static void* outvoid(int slot) { return zt_plugin_callbackgetvoidparameter(slot); }
    // Fills slots with -7, which none of the tests expects as a result, so a slot left alone can
    // be told from one that was written with 0.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetfloatparameter(slot, -7.0f);
    }

    zt_tworld3d* world = nullptr;

private:
    int blocks = 0;
};

TEST_F(WorldBind, InstallPublishesEveryFunctionInOrder)
{
    const std::vector<std::string> verbs = zt_bindwords(kNames);
    std::vector<std::string> texts;
    std::vector<zt_bindname> names;
    for (const std::string& verb : verbs)
        texts.push_back(full(verb));
    // A second loop, because names keeps pointers into the strings of texts: if texts still grew,
    // its strings could move and leave those pointers dangling.
    for (size_t k = 0; k < verbs.size(); k++)
        names.push_back({texts[k].c_str(), kindof(verbs[k])});
    // SetUp has registered the functions already; the list is emptied so that checkinstall starts
    // without them.
    zt_plugin_callbackfree();
    checkinstall(zt_world3d_ginstall, names);
}

TEST_F(WorldBind, NullWorldsAreReported)
{
    // Left out because they don't start with a world, or, like setname, accept a null one
    // silently. linksector and unlinksector stay in: they start with a sector, and a null sector
    // must be reported too.
    const std::set<std::string> worldless = {"ginstall",           "new",     "load", "loadchunck",
                                             "createemptyworld3d", "setname", "build"};
    for (const std::string& verb : zt_bindwords(kNames)) {
        if (worldless.count(verb) != 0)
            continue;
        const std::string name = full(verb);
        args(none());
        mark(1, 11);
        // The call has to match the published type. Failure is 0 or null, except for
        // getnamedportal and getportallink: they answer with an index, where 0 is a real portal or
        // sector, so they use -1.
        if (kindof(verb) == ZT_VEK_TYPEPOINTER)
            EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
        else if (kindof(verb) == ZT_VEK_TYPEFLOAT)
            EXPECT_EQ(runfloat(name.c_str()), 0.0f) << name;
        else
            EXPECT_EQ(runint(name.c_str()), verb == "getnamedportal" || verb == "getportallink" ? -1 : 0) << name;
        EXPECT_TRUE(reported("zt_world3d.cpp")) << name;
        // Out-results of a missing occluder are zeros; nothing else is written.
        const bool zeros = verb == "getoccluderpos" || verb == "getoccludersize";
        // Slots 3 to 5 are x, y and z, behind the world, the sector and the occluder index. For
        // the two occluder verbs these read 0, while 1, 2 and 6 to 11 must still hold -7.
        for (int slot = 1; slot < 12; slot++)
            EXPECT_EQ(outfloat(slot), zeros && slot >= 3 && slot <= 5 ? 0.0f : -7.0f) << name << " " << slot;
    }
    // Naming no world is no error.
    args(none(), "x");
    EXPECT_EQ(runint("zt_world3d_setname"), 0);
    EXPECT_FALSE(reported("zt_world3d.cpp"));
}

TEST_F(WorldBind, OtherRecordsAreReported)
{
    // These take a second record behind the world; the world is valid here and the second record
    // is the null one.
    const struct
    {
        const char* name;
    } cases[] = {{"zt_world3d_getsectorindex"},
                 {"zt_world3d_insertmaterial3d"},
                 {"zt_world3d_getmaterial3dindex"},
                 {"zt_world3d_installskin"},
                 {"zt_world3d_uninstallskin"}};
    for (const auto& c : cases) {
        args(record(), none());
        EXPECT_EQ(runint(c.name), 0) << c.name;
        EXPECT_TRUE(reported("zt_world3d.cpp")) << c.name;
    }
    args("built", none());
    EXPECT_EQ(runvoid("zt_world3d_build"), nullptr);
    EXPECT_TRUE(reported("zt_world3d.cpp")) << "no scene";
    args(none(), 1, 0);
    runint("zt_world3d_linksector");
    EXPECT_TRUE(reported("zt_world3d.cpp")) << "no sector";
    args(static_cast<const void*>(&world->sector[1]));
    EXPECT_EQ(runint("zt_world3d_getsectorindex"), 0) << "the sector is argument 1";
    // Sector 1 is used because its index differs from the 0 that a failed lookup returns.
    args(record(), static_cast<const void*>(&world->sector[1]));
    EXPECT_EQ(runint("zt_world3d_getsectorindex"), 1);
}

TEST_F(WorldBind, GeometryFlagsAreOnWhileTheirBitsAreClear)
{
    // The bits mean "no geometry", so the getters answer the reverse of the bit: a new world has
    // both clear and reads as on.
    args(record());
    EXPECT_EQ(runint("zt_world3d_getflagstaticgeom"), 1);
    args(record(), 0);
    runint("zt_world3d_setflagstaticgeom");
    EXPECT_EQ(world->flag, ZT_WORLD3D_NOSTATICGEOM);
    args(record());
    EXPECT_EQ(runint("zt_world3d_getflagstaticgeom"), 0);
    args(record(), 0);
    runint("zt_world3d_setflagdynamicgeom");
    EXPECT_EQ(world->flag, ZT_WORLD3D_NOSTATICGEOM | ZT_WORLD3D_NODYNAMICGEOM);
    // A value other than 0 counts as on, not just 1. It clears the static bit alone; the dynamic
    // bit set before must survive.
    args(record(), 5);
    runint("zt_world3d_setflagstaticgeom");
    EXPECT_EQ(world->flag, ZT_WORLD3D_NODYNAMICGEOM);
    args(record());
    EXPECT_EQ(runint("zt_world3d_getflagdynamicgeom"), 0);

    EXPECT_EQ(runint("zt_world3d_isinstalled"), 0);
    world->flag |= ZT_WORLD3D_INSTALLED;
    EXPECT_EQ(runint("zt_world3d_isinstalled"), 1);
    EXPECT_EQ(runint("zt_world3d_ismaterial3dinstalled"), 0);
    // The installed bit was set by hand, without an installation behind it, so it is taken back
    // before TearDown hands the world to zt_world3d_free.
    world->flag = 0;
}

TEST_F(WorldBind, PortalsByIndexAndName)
{
    // Names match without regard to case: the object is called portal_stage. The answer is the
    // portal's index within the sector, not the object's index in the scene.
    args(record(), 0, "PORTAL_STAGE");
    EXPECT_EQ(runint("zt_world3d_getnamedportal"), 0);
    args(record(), 0, "portal_cellar");
    EXPECT_EQ(runint("zt_world3d_getnamedportal"), -1);
    args(record(), 7, "portal_stage");
    EXPECT_EQ(runint("zt_world3d_getnamedportal"), -1);
    args(record(), 0, 0);
    EXPECT_EQ(runint("zt_world3d_getportallink"), 1);
    EXPECT_STREQ(static_cast<zt_tobj3d*>(runvoid("zt_world3d_getportalname"))->name, "portal_stage");
    // Each room has one portal and the world has sectors 0 and 1, so these step just past both
    // ends of both ranges.
    const struct
    {
        int sector;
        int portal;
    } outside[] = {{0, 1}, {0, -1}, {2, 0}, {-1, 0}};
    for (const auto& c : outside) {
        SCOPED_TRACE(testing::Message() << c.sector << " " << c.portal);
        // Arguments stay in place between calls, so this one list serves the four calls below.
        // Locking a portal that doesn't exist must change nothing.
        args(record(), c.sector, c.portal);
        EXPECT_EQ(runint("zt_world3d_getportallink"), -1);
        runint("zt_world3d_lockportal");
        EXPECT_EQ(runint("zt_world3d_isportallocked"), 0);
        EXPECT_EQ(runvoid("zt_world3d_getportalname"), nullptr);
    }
    // A lock belongs to one side of a doorway: the stage's portal is locked while the hall's
    // portal to the stage keeps flag 0.
    args(record(), 1, 0);
    runint("zt_world3d_lockportal");
    EXPECT_EQ(world->sector[1].portal[0].flag, ZT_WORLD3D_PORTALLOCKED);
    EXPECT_EQ(runint("zt_world3d_isportallocked"), 1);
    EXPECT_EQ(world->sector[0].portal[0].flag, 0u);
    runint("zt_world3d_unlockportal");
    EXPECT_EQ(runint("zt_world3d_isportallocked"), 0);

    args(record(), 5);
    EXPECT_EQ(runint("zt_world3d_getnbportal"), 0);
    args(static_cast<const void*>(&world->sector[1]), 0);
    runint("zt_world3d_unlinksector");
    EXPECT_EQ(world->sector[1].nbportal, 0);
    // Linking twice to the same sector must not add a second portal, so the count stays at 1.
    args(static_cast<const void*>(&world->sector[1]), 0, 0);
    runint("zt_world3d_linksector");
    runint("zt_world3d_linksector");
    EXPECT_EQ(world->sector[1].nbportal, 1);
}

TEST_F(WorldBind, OccludersAndOutResultsGoBackIntoTheArguments)
{
    // The three floats reserve slots 3 to 5 for the results. The size query below reuses the list
    // and overwrites the position there.
    args(record(), 0, 0, 0.0f, 0.0f, 0.0f);
    runint("zt_world3d_getoccluderpos");
    EXPECT_EQ(outfloat(3), 1.0f);
    EXPECT_EQ(outfloat(5), 3.0f);
    runint("zt_world3d_getoccludersize");
    EXPECT_EQ(outfloat(4), 1.5f);
    EXPECT_EQ(runfloat("zt_world3d_getoccluderradius"), 3.5f);
    EXPECT_EQ(runint("zt_world3d_getoccludertype"), ZT_WORLD3D_OCCLUDERBOX);
    args(record(), 0, 1);
    EXPECT_EQ(runfloat("zt_world3d_getoccluderradius"), 0.0f);
    args(record(), 0);
    EXPECT_EQ(runint("zt_world3d_getnboccluder"), 1);

    world->camerapos[0] = 1.5f;
    world->camerapos[2] = -2.5f;
    world->cameraang[1] = 4096;
    // Position comes back in slots 1 to 3 and the angles in 4 to 6, so cameraang[1] is read from
    // slot 5.
    args(record(), 0.0f, 0.0f, 0.0f, 0, 0, 0);
    runint("zt_world3d_getcamera");
    EXPECT_EQ(outfloat(1), 1.5f);
    EXPECT_EQ(outfloat(3), -2.5f);
    EXPECT_EQ(outint(5), 4096);

    world->sector[1].portalpos[1] = 8.0f;
    world->sector[1].portalradius = 2.0f;
    mark(2, 4);
    // The position lands in slots 2 to 4 and the radius in 5, which puts portalpos[1] in slot 3.
    args(record(), 1, 0.0f, 0.0f, 0.0f, 0.0f);
    runint("zt_world3d_getsectorlastportalparam");
    EXPECT_EQ(outfloat(3), 8.0f);
    EXPECT_EQ(outfloat(5), 2.0f);
    args(record(), 2, -7.0f, -7.0f, -7.0f, -7.0f);
    runint("zt_world3d_getsectorlastportalparam");
    EXPECT_EQ(outfloat(5), -7.0f) << "a sector outside writes nothing";

    // The world takes this block over with zt_world3d_setuserdata; the test doesn't free it, so
    // freeing the world has to.
    void* data = zt_mem_clearallocdebug(6, "test", __LINE__);
    args(record(), 6, static_cast<const void*>(data));
    runint("zt_world3d_setuserdata");
    args(record(), 0, none());
    runint("zt_world3d_getuserdata");
    EXPECT_EQ(outint(1), 6);
    EXPECT_EQ(outvoid(2), data);
    args(record(), "renamed");
    runint("zt_world3d_setname");
    EXPECT_STREQ(world->name, "renamed");
}

TEST_F(WorldBind, BuildAndLightsTakeTheirArgumentsInOrder)
{
    zt_tscn3d* scene = zt_scn3d_new();
    ZtWorld3dTest::addmaterial(scene, "wall");
    ZtWorld3dTest::addbox(scene, "sector_a", 0, 0, 0, 5);
    // The build consumes the scene, so only the built world is freed below.
    args("built", static_cast<const void*>(scene));
    auto* built = static_cast<zt_tworld3d*>(runvoid("zt_world3d_build"));
    ASSERT_NE(built, nullptr);
    EXPECT_STREQ(built->name, "built");
    EXPECT_EQ(built->nbsector, 1);
    zt_world3d_free(built);

    // No sector is drawn: the lights reach nothing, and read their arguments without harm.
    args(record(), 255, 255, 255, 0.0f, 0.0f, 0.0f, 100.0f);
    // Colour, position and radius fill slots 1 to 7 for both lights. A radius of 100 around the
    // origin takes in both rooms, so it isn't distance that keeps the result at 0.
    EXPECT_EQ(runint("zt_world3d_addomni"), 0);
    EXPECT_EQ(runint("zt_world3d_addambient"), 0);
}

// The camera, display and query functions read their arguments in script order and write the
// collision's end point and normal back.
TEST_F(WorldBind, CameraDisplayAndQueriesTakeTheirArgumentsInOrder)
{
    // The angles come before the position here, the reverse of zt_world3d_getcamera. Angles wrap
    // at 8192: 2048 + 8192 is stored as 2048.
    args(record(), 0, 2048 + 8192, 0, 1.0f, 2.0f, 3.0f);
    runint("zt_world3d_setcamera");
    EXPECT_EQ(world->cameraang[1], 2048);
    EXPECT_EQ(world->camerapos[2], 3.0f);
    // Both rooms surround the origin: the hint first, else the last.
    args(record(), 0, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(runint("zt_world3d_testsector"), 0);
    args(record(), -1, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(runint("zt_world3d_testsector"), 1);

    world->sector[1].flag = ZT_WORLD3D_SECTORDRAWN;
    args(record(), 1);
    // A drawn sector answers 2, so a script should test for non-zero instead of comparing with 1.
    EXPECT_EQ(runint("zt_world3d_issectorrendered"), 2);
    args(record(), 0);
    EXPECT_EQ(runint("zt_world3d_issectorrendered"), 0);
    // Unlinking removes only this sector's own portal; the hall's portal to the stage stays, as
    // the two queries below show.
    args(static_cast<const void*>(&world->sector[1]), 0);
    runint("zt_world3d_unlinksector");
    args(record(), 1, 0);
    EXPECT_EQ(runint("zt_world3d_issectorlinked"), 0);
    args(record(), 0, 1);
    EXPECT_EQ(runint("zt_world3d_issectorlinked"), 1);
    // Sector 0 was not drawn: hidden by its window and its occluders; no sector hides nothing.
    for (const char* name : {"zt_world3d_issphereboxsectorvisible", "zt_world3d_issphereboxoccludervisible"}) {
        args(record(), 0, 0.0f, 0.0f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(runint(name), 0) << name;
        args(record(), -1, 0.0f, 0.0f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(runint(name), 2) << name;
    }

    // A cylinder from z -10 towards z 10 meets the rooms' face at z -1.
    args(record(), 0, 0.0f, 0.0f, -10.0f, 0.5f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f);
    // Slots 2 to 4 are the start, 5 the radius, 6 to 8 the end point and 9 to 11 the normal; the
    // last six are overwritten by the collision.
    EXPECT_NE(runint("zt_world3d_testcol3dcylinder"), 0);
    EXPECT_LT(outfloat(8), -1.4f) << "stopped half a unit (the radius) before the face, or more";
    EXPECT_GT(outfloat(8), -2.1f);
    EXPECT_EQ(outfloat(6), 0.0f);
    // Only the axis is checked, not the sign: the face lies across z, so the normal's z is 1 or
    // -1.
    EXPECT_NEAR(std::abs(outfloat(11)), 1.0f, 1e-4f);
    // A sphere at the start overlapping that face is pushed out of it into the end point.
    args(record(), 0, 0.0f, 0.0f, -1.5f, 1.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NE(runint("zt_world3d_testcol3dsphere"), 0);
    // The face is at -1 and the radius is 1, so the centre must end at -2; from -1.5 that is a
    // push of 0.5.
    EXPECT_NEAR(outfloat(8), -2.0f, 1e-3f);

    args(record());
    output().clear();
    runint("zt_world3d_printstatus");
    EXPECT_TRUE(output().printed("World3d name:house"));
    args(record(), 77);
    runint("zt_world3d_startdisplay");
    EXPECT_EQ(world->displaytime, 77u);
    EXPECT_EQ(world->displaycount, 1);
    // Takes back the count that startdisplay raised, so the two calls have to come in pairs.
    args(record(), 0);
    runint("zt_world3d_enddisplay");
    EXPECT_EQ(world->displaycount, 0);
}

// A skin's level scene joins the installed world's skin list and leaves the back end again.
TEST_F(WorldBind, SkinsTakeTheirLevelOfDetail)
{
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, ZtWorld3dTest::boxscene("dancer", "skin"));
    zt_tscn3d* level = zt_skin_getscn3d(skin, 0);
    ASSERT_NE(level, nullptr);
    // Must come before the skin is installed, since the installation creates the skin list.
    zt_world3d_install(world);
    // The world serves the materials of the scenes in its skin list.
    zt_scn3d_setflag(level, ZT_SCN3D_NOMATERIAL);
    args(record(), static_cast<const void*>(skin), 3);
    runint("zt_world3d_installskin");
    EXPECT_EQ(zt_xarray_getnbcell(world->skinlist), 0) << "no third level";
    args(record(), static_cast<const void*>(skin), 0);
    runint("zt_world3d_installskin");
    ASSERT_EQ(zt_xarray_getnbcell(world->skinlist), 1);
    // The list holds the level's own scene, not a copy, so the skin has to leave the list before
    // it is freed.
    EXPECT_EQ(zt_xarray_getcellvoid(world->skinlist, 0, 0), level);
    EXPECT_EQ(zt_scn3d_getflag(level), ZT_SCN3D_NOMATERIAL);
    runint("zt_world3d_uninstallskin");
    EXPECT_EQ(zt_scn3d_getflag(level), 0u);
    zt_world3d_uninstall(world);
    zt_skin_free(world, skin);
}

// A script compiled by the engine's toolchain knows the world functions from the standard header
// and calls them through the engine's registration.
class WorldScript : public ZtVekCompileTest
{
protected:
    zt_testfolder disc;
};

// The first world is freed before the load, so the counts come from the file. They are packed into
// one number: 1 sector times 10 plus 0 portals returns 10.
const char kScript[] = R"(class worlds
dim world,zt_tworld3d
dim copy,zt_tworld3d
dim x,float
dim y,float
dim z,float
dim n,int
label main
  world = zt_world3d_createemptyworld3d()
  zt_world3d_setname(world, string::"hall")
  zt_world3d_save(world, string::"hall.wld", 0)
  zt_world3d_free(world)
  copy = zt_world3d_load(string::"hall.wld", 0)
  zt_world3d_getoccluderpos(copy, 0, 0, x, y, z)
  n = zt_world3d_getnbsector(copy) * 10 + zt_world3d_getnbportal(copy, 0)
  zt_world3d_free(copy)
  return(n)
)";

TEST_F(WorldScript, ScriptsSaveAndLoadWorlds)
{
    disc.write("worlds.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("worlds.vek");
    // What the compiler printed is turned into failures before the assertion below can end the
    // test, so its messages aren't lost.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    EXPECT_EQ(run(vekclass, "main"), 10);
    // The empty world has no occluder, so the zeros for a missing one are written into the
    // script's own variable.
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "x")), 0.0f);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
}
} // namespace
