// Event boxes: the record and its setters, the trigger test of a movement, the solid tests that
// stop a moving cylinder and push a sphere out (plain, rotated and round boxes), and the EVTB
// chunk (its layout, round trips, older layouts and the files it refuses).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/render3d/zt_eng3dcol3d.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

constexpr float kX = 1000.0f, kY = 50.0f, kZ = -200.0f; // centre of the test boxes
constexpr float kTolerance = 2e-3f;

struct tpoint
{
    float x, y, z;
};

tpoint offset(float dx, float dy, float dz) { return {kX + dx, kY + dy, kZ + dz}; }

class ZtEventboxTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        blocks = zt_lowmem_getnbusedblock();
        zt_sys_setfield(zt_field_new());
        ptr_teng3dcol3dinfo = {};
        box = zt_eventbox_new();
        zt_eventbox_setfirstpos(box, kX, kY, kZ);
        zt_eventbox_enable(box);
        box->currentsector = 7;
    }

    void TearDown() override
    {
        zt_eventbox_free(box);
        while (zt_filememory_find("box.evtb", false) >= 0)
            zt_filememory_uninstall("box.evtb");
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        EXPECT_EQ(ptr_tfileglobal.nbchunck, 0) << "chunks left open";
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtEngineTest::TearDown();
    }

    // The trigger test of the movement from a to b.
    int enters(tpoint a, tpoint b, int steps) const { return zt_eventbox_test(box, a.x, a.y, a.z, b.x, b.y, b.z, steps); }

    // A cylinder of radius r moving from a to b: its result, the corrected end and the normal.
    int cylinder(tpoint a, tpoint b, float r, tpoint* end, tpoint* normal, int mask = 1) const
    {
        *end = b;
        return zt_eventbox_testcol3dcylinder(box, mask, &end->x, &end->y, &end->z, &normal->x, &normal->y, &normal->z,
                                             a.x, a.y, a.z, r);
    }

    int sphere(tpoint c, float r, tpoint* out, tpoint* normal, int mask = 1) const
    {
        return zt_eventbox_testcol3dsphere(box, mask, &out->x, &out->y, &out->z, &normal->x, &normal->y, &normal->z,
                                           c.x, c.y, c.z, r);
    }

    // The point as the box's own axes see it (rotated by the negated angles about the centre),
    // relative to the centre.
    tpoint inboxaxes(tpoint p) const
    {
        tpoint out;
        zt_eng3d_rotatepoint3d(-box->ang[0], -box->ang[1], -box->ang[2], &out.x, &out.y, &out.z, p.x - kX, p.y - kY,
                               p.z - kZ);
        return out;
    }

    // The world point that the box's axes see at local (relative to the centre): the turn is a
    // rotation, so its inverse is its transpose.
    tpoint fromboxaxes(tpoint local) const
    {
        const tpoint ex = inboxaxes(offset(1, 0, 0)), ey = inboxaxes(offset(0, 1, 0)), ez = inboxaxes(offset(0, 0, 1));
        const auto dot = [&](tpoint a) { return a.x * local.x + a.y * local.y + a.z * local.z; };
        return offset(dot(ex), dot(ey), dot(ez));
    }

    zt_teventbox* box = nullptr;

private:
    int blocks = 0;
};

#define EXPECT_POINT(p, ex, ey, ez)                                                                                    \
    do {                                                                                                               \
        EXPECT_NEAR((p).x, ex, kTolerance);                                                                            \
        EXPECT_NEAR((p).y, ey, kTolerance);                                                                            \
        EXPECT_NEAR((p).z, ez, kTolerance);                                                                            \
    } while (0)

// ---------------------------------------------------------------------------------------------
// The record.

TEST_F(ZtEventboxTest, NewBoxIsANamedDisabledCubeOutsideEverySector)
{
    zt_teventbox* fresh = zt_eventbox_new();
    EXPECT_STREQ(zt_eventbox_getname(fresh), "No_name");
    EXPECT_EQ(zt_eventbox_getname(fresh), fresh->name);
    float x, y, z;
    zt_eventbox_getsize(fresh, &x, &y, &z);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(z, 100.0f);
    EXPECT_NEAR(zt_eventbox_getradius(fresh), 173.2051f, kTolerance);
    EXPECT_EQ(fresh->currentsector, -1);
    EXPECT_EQ(zt_eventbox_isenabled(fresh), 0);
    EXPECT_EQ(zt_eventbox_gettype(fresh), ZT_EVENTBOX_TYPEBOX);
    EXPECT_EQ(zt_eventbox_getcollisionid(fresh), 0);
    EXPECT_EQ(zt_eventbox_getfield(fresh), nullptr);
    zt_eventbox_free(fresh);
}

// The radius follows the half extents and the half extents follow the radius; values below 0
// (and values that are no numbers) count as 0.
TEST_F(ZtEventboxTest, SizeAndRadiusStayConsistent)
{
    const struct
    {
        float x, y, z;
        float size[3];
        float radius;
    } sizes[] = {
        {3, 4, 12, {3, 4, 12}, 13},
        {-1, 4, 3, {0, 4, 3}, 5},
        {NAN, 0, 0, {0, 0, 0}, 0},
    };
    for (const auto& c : sizes) {
        zt_eventbox_setsize(box, c.x, c.y, c.z);
        for (int a = 0; a < 3; a++)
            EXPECT_EQ(box->size[a], c.size[a]) << c.x << " axis " << a;
        EXPECT_EQ(zt_eventbox_getradius(box), c.radius) << c.x;
    }
    const struct
    {
        float radius;
        float kept;
        float half;
    } radii[] = {{-5, 0, 0}, {30, 30, 17.320508f}, {NAN, 0, 0}};
    for (const auto& c : radii) {
        zt_eventbox_setradius(box, c.radius);
        EXPECT_EQ(zt_eventbox_getradius(box), c.kept) << c.radius;
        float x, y, z;
        zt_eventbox_getsize(box, &x, &y, &z);
        EXPECT_NEAR(x, c.half, kTolerance) << c.radius;
        EXPECT_NEAR(y, c.half, kTolerance) << c.radius;
        EXPECT_NEAR(z, c.half, kTolerance) << c.radius;
    }
}

TEST_F(ZtEventboxTest, AccessorsKeepWhatTheyAreGiven)
{
    box->flag = 0x80;
    zt_eventbox_enable(box);
    EXPECT_EQ(box->flag, 0x81u);
    EXPECT_EQ(zt_eventbox_isenabled(box), 1);
    zt_eventbox_disable(box);
    EXPECT_EQ(box->flag, 0x80u) << "the other bits stay";
    EXPECT_EQ(zt_eventbox_isenabled(box), 0);

    zt_eventbox_setfirstpos(box, 1, 2, 3);
    float x, y, z;
    zt_eventbox_getfirstpos(box, &x, &y, &z);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(box->pos[0], 1.0f) << "the current centre moves too";
    EXPECT_EQ(box->pos[2], 3.0f);

    zt_eventbox_setang(box, -1, 8192, 300);
    int32_t ax, ay, az;
    zt_eventbox_getang(box, &ax, &ay, &az);
    EXPECT_EQ(ax, -1);
    EXPECT_EQ(ay, 8192);
    EXPECT_EQ(az, 300);
    zt_eventbox_setcollisionid(box, -2);
    EXPECT_EQ(zt_eventbox_getcollisionid(box), -2);
    EXPECT_EQ(box->collisionid, 0xFFFFFFFEu);
    zt_eventbox_settype(box, 1);
    EXPECT_EQ(zt_eventbox_gettype(box), 1);

    const std::string longname(600, 'n');
    zt_eventbox_setname(box, longname.c_str());
    EXPECT_EQ(std::string(zt_eventbox_getname(box)), longname.substr(0, 511));
    zt_eventbox_setname(box, zt_eventbox_getname(box));
    EXPECT_EQ(std::string(zt_eventbox_getname(box)), longname.substr(0, 511)) << "its own name keeps it";

    zt_tfield* field = zt_field_new();
    zt_eventbox_setfield(box, field);
    zt_eventbox_setfield(box, field);
    EXPECT_EQ(zt_eventbox_getfield(box), field) << "owned once, freed with the box";
}

// A null box answers zeros, takes nothing and reports nothing to any test.
TEST_F(ZtEventboxTest, NullBoxesDoNothing)
{
    float x = 5, y = 5, z = 5;
    zt_eventbox_getsize(nullptr, &x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0f);
    x = y = z = 5;
    zt_eventbox_getfirstpos(nullptr, &x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0f);
    int32_t ax = 5, ay = 5, az = 5;
    zt_eventbox_getang(nullptr, &ax, &ay, &az);
    EXPECT_EQ(ax + ay + az, 0);
    EXPECT_EQ(zt_eventbox_getname(nullptr), nullptr);
    EXPECT_EQ(zt_eventbox_getradius(nullptr), 0.0f);
    EXPECT_EQ(zt_eventbox_copy(nullptr), nullptr);
    zt_eventbox_setsize(nullptr, 1, 1, 1);
    zt_eventbox_setradius(nullptr, 1);
    zt_eventbox_setname(nullptr, "none");
    zt_eventbox_enable(nullptr);
    zt_eventbox_free(nullptr);
    EXPECT_EQ(zt_eventbox_test(nullptr, 0, 0, 0, 1, 1, 1, 0), 0);
    tpoint end = {1, 2, 3}, normal = {};
    EXPECT_EQ(zt_eventbox_testcol3dcylinder(nullptr, -1, &end.x, &end.y, &end.z, &normal.x, &normal.y, &normal.z, 0,
                                            0, 0, 10),
              0);
    EXPECT_POINT(end, 1, 2, 3);
    EXPECT_POINT(normal, 0, -1, 0);
    zt_eventbox_save(nullptr, "box.evtb");
    EXPECT_EQ(zt_file_getsize("box.evtb"), 0);
}

int& freedhandles()
{
    static int count = 0;
    return count;
}

void freehandle(void*) { freedhandles()++; }

// A copy has its own field and no handle; freeing a box deletes its handle, once.
TEST_F(ZtEventboxTest, CopiesOwnTheirFieldAndNoHandle)
{
    freedhandles() = 0;
    int handle = 0;
    zt_eventbox_setparentclass(box, &handle, freehandle);
    zt_tfield* field = zt_field_new();
    zt_field_insertkey(field, "door", "3", "");
    zt_eventbox_setfield(box, field);
    zt_eventbox_setname(box, "gate");
    zt_eventbox_setsize(box, 1, 2, 3);

    zt_teventbox* copy = zt_eventbox_copy(box);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "gate");
    EXPECT_EQ(copy->size[2], 3.0f);
    EXPECT_EQ(copy->pos[0], kX);
    EXPECT_EQ(zt_eventbox_getparentclass(copy), nullptr);
    ASSERT_NE(copy->field, nullptr);
    EXPECT_NE(copy->field, field);
    EXPECT_EQ(zt_field_getnamedkeyint(copy->field, "door", -1), 3);
    zt_eventbox_free(copy);
    EXPECT_EQ(freedhandles(), 0);
    EXPECT_EQ(zt_field_getnamedkeyint(field, "door", -1), 3);

    zt_eventbox_free(box);
    box = nullptr;
    EXPECT_EQ(freedhandles(), 1);
}

// ---------------------------------------------------------------------------------------------
// The trigger test.

TEST_F(ZtEventboxTest, TriggerTestTellsWhetherAMovementEntersTheBox)
{
    const struct
    {
        const char* what;
        tpoint from, to;
        int steps;
        int entered;
    } cases[] = {
        {"ends inside", offset(-300, 0, 0), offset(-50, 0, 0), -1, 1},
        {"starts inside, only the end counts", offset(0, 0, 0), offset(300, 0, 0), -1, 0},
        {"starts inside", offset(0, 0, 0), offset(300, 0, 0), 0, 1},
        {"ends exactly on a face", offset(-300, 0, 0), offset(-100, 0, 0), -1, 1},
        {"ends just outside", offset(-300, 0, 0), offset(-100.5f, 0, 0), 0, 0},
        {"passes through, ends not sampled", offset(-300, 0, 0), offset(300, 0, 0), 0, 0},
        {"passes through, its middle inside", offset(-300, 0, 0), offset(300, 0, 0), 1, 1},
        {"passes through, samples outside", offset(-300, 0, 0), offset(300, 0, 0), 5, 0},
        {"passes above", offset(-300, -150, 0), offset(300, -150, 0), 1, 0},
        {"far away", offset(-3000, 0, 0), offset(-2000, 0, 0), 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(enters(c.from, c.to, c.steps), c.entered) << c.what;
}

TEST_F(ZtEventboxTest, OnlyEnabledTriggersOfKnownShapesAreEntered)
{
    const tpoint out = offset(-300, 0, 0), in = offset(0, 0, 0);
    EXPECT_EQ(enters(out, in, 0), 1);
    zt_eventbox_setcollisionid(box, 1);
    EXPECT_EQ(enters(out, in, 0), 0) << "a solid box";
    zt_eventbox_setcollisionid(box, 0);
    zt_eventbox_disable(box);
    EXPECT_EQ(enters(out, in, 0), 0) << "disabled";
    zt_eventbox_enable(box);
    zt_eventbox_settype(box, 2);
    EXPECT_EQ(enters(out, in, 0), 0) << "an unknown shape";

    // A sphere is entered by every movement that comes within its radius.
    zt_eventbox_settype(box, ZT_EVENTBOX_TYPESPHERE);
    zt_eventbox_setradius(box, 50);
    EXPECT_EQ(enters(offset(-300, 49, 0), offset(300, 49, 0), -1), 1);
    EXPECT_EQ(enters(offset(-300, 0, 50), offset(300, 0, 50), -1), 1);
    EXPECT_EQ(enters(offset(-300, 51, 0), offset(300, 51, 0), 0), 0);
}

// A turned box is tested in its own axes: a slab long along its x lies along z once turned a
// quarter turn about y.
TEST_F(ZtEventboxTest, TriggerTestFollowsTheBoxTurn)
{
    zt_eventbox_setsize(box, 100, 100, 10);
    const tpoint alongx = offset(80, 0, 0), alongz = offset(0, 0, 80), start = offset(0, -500, 0);
    EXPECT_EQ(enters(start, alongx, -1), 1);
    EXPECT_EQ(enters(start, alongz, -1), 0);
    zt_eventbox_setang(box, 0, 2048, 0);
    EXPECT_EQ(enters(start, alongx, -1), 0);
    EXPECT_EQ(enters(start, alongz, -1), 1);
}

// ---------------------------------------------------------------------------------------------
// The moving cylinder.

// A cylinder moving through the box stops its radius before the first face it crosses, whichever
// way it comes; the collision result names the box's sector, the face point and its normal.
TEST_F(ZtEventboxTest, CylinderStopsAtTheFirstFaceOnItsWay)
{
    zt_eventbox_setcollisionid(box, 6);
    const struct
    {
        tpoint direction;
    } ways[] = {{{1, 0, 0}}, {{-1, 0, 0}}, {{0, 1, 0}}, {{0, -1, 0}}, {{0, 0, 1}}, {{0, 0, -1}}};
    for (const auto& w : ways) {
        const tpoint d = w.direction;
        tpoint end, normal;
        ptr_teng3dcol3dinfo = {};
        ASSERT_EQ(cylinder(offset(-300 * d.x, -300 * d.y, -300 * d.z), offset(300 * d.x, 300 * d.y, 300 * d.z), 10,
                           &end, &normal, 2),
                  1)
            << d.x << d.y << d.z;
        EXPECT_POINT(end, kX - 110 * d.x, kY - 110 * d.y, kZ - 110 * d.z);
        EXPECT_POINT(normal, -d.x, -d.y, -d.z);
        EXPECT_EQ(ptr_teng3dcol3dinfo.type, 2);
        EXPECT_EQ(ptr_teng3dcol3dinfo.sector, 7);
        const tpoint hit = {ptr_teng3dcol3dinfo.posx, ptr_teng3dcol3dinfo.posy, ptr_teng3dcol3dinfo.posz};
        const tpoint n = {ptr_teng3dcol3dinfo.normx, ptr_teng3dcol3dinfo.normy, ptr_teng3dcol3dinfo.normz};
        EXPECT_POINT(hit, kX - 100 * d.x, kY - 100 * d.y, kZ - 100 * d.z);
        EXPECT_POINT(n, -d.x, -d.y, -d.z);
    }
}

// Triggers, disabled boxes and boxes sharing no bit with the mask let every cylinder pass.
TEST_F(ZtEventboxTest, CylinderPassesWhatIsNotSolidForIt)
{
    const struct
    {
        const char* what;
        int32_t collisionid;
        bool enabled;
        int mask;
    } cases[] = {
        {"a trigger", 0, true, -1},
        {"no shared bit", 4, true, 3},
        {"disabled", 1, false, 1},
    };
    for (const auto& c : cases) {
        zt_eventbox_setcollisionid(box, c.collisionid);
        c.enabled ? zt_eventbox_enable(box) : zt_eventbox_disable(box);
        tpoint end, normal, out;
        EXPECT_EQ(cylinder(offset(-300, 0, 0), offset(300, 0, 0), 10, &end, &normal, c.mask), 0) << c.what;
        EXPECT_POINT(end, kX + 300, kY, kZ);
        EXPECT_POINT(normal, 0, -1, 0);
        EXPECT_EQ(sphere(offset(-105, 0, 0), 10, &out, &normal, c.mask), 0) << c.what;
        EXPECT_POINT(out, kX - 105, kY, kZ);
        EXPECT_POINT(normal, 0, -1, 0);
    }
    EXPECT_EQ(ptr_teng3dcol3dinfo.type, 0);
}

// A crossing exactly on the rim of a face does not count, and a movement far from the box is
// left alone.
TEST_F(ZtEventboxTest, CylinderMissesOnTheRimAndFarAway)
{
    zt_eventbox_setcollisionid(box, 1);
    tpoint end, normal;
    EXPECT_EQ(cylinder(offset(-300, 100, 0), offset(300, 100, 0), 1, &end, &normal), 0);
    EXPECT_POINT(end, kX + 300, kY + 100, kZ);
    EXPECT_EQ(cylinder(offset(-300, 0, 500), offset(300, 0, 500), 10, &end, &normal), 0);
    EXPECT_POINT(end, kX + 300, kY, kZ + 500);
    EXPECT_POINT(normal, 0, -1, 0);
}

// A cylinder resting against a face (its move ending inside its radius without crossing) is
// held at its radius from the face and told so.
TEST_F(ZtEventboxTest, CylinderRestingAgainstAFaceIsHeldThere)
{
    zt_eventbox_setcollisionid(box, 1);
    tpoint end, normal;
    EXPECT_EQ(cylinder(offset(-110, 0, 0), offset(-105, 0, 0), 10, &end, &normal), 1);
    EXPECT_POINT(end, kX - 110, kY, kZ);
    EXPECT_POINT(normal, -1, 0, 0);
    EXPECT_EQ(ptr_teng3dcol3dinfo.type, 2);
}

// Turned about two axes, a box stops a cylinder on its own surface, as its own axes see it.
TEST_F(ZtEventboxTest, CylinderStopsOnTheSurfaceOfATurnedBox)
{
    zt_eventbox_setcollisionid(box, 1);
    zt_eventbox_setang(box, 1024, 700, 0);
    tpoint end, normal;
    ASSERT_EQ(cylinder(fromboxaxes({-400, 30, 20}), fromboxaxes({400, 30, 20}), 10, &end, &normal), 1);
    const tpoint stop = fromboxaxes({-110, 30, 20}), facing = fromboxaxes({-1, 0, 0});
    EXPECT_POINT(end, stop.x, stop.y, stop.z);
    EXPECT_POINT(normal, facing.x - kX, facing.y - kY, facing.z - kZ);
    const tpoint hit = fromboxaxes({-100, 30, 20});
    EXPECT_POINT(tpoint({ptr_teng3dcol3dinfo.posx, ptr_teng3dcol3dinfo.posy, ptr_teng3dcol3dinfo.posz}), hit.x, hit.y,
                 hit.z);
}

// A round box stops a cylinder at the touching distance along the way from its centre to the
// nearest point of the movement; a movement straight through the centre is sent back the way it
// came.
TEST_F(ZtEventboxTest, RoundBoxStopsCylindersAtTouchingDistance)
{
    zt_eventbox_setcollisionid(box, 1);
    zt_eventbox_settype(box, ZT_EVENTBOX_TYPESPHERE);
    zt_eventbox_setradius(box, 50);
    tpoint end, normal;
    EXPECT_EQ(cylinder(offset(-300, 30, 0), offset(300, 30, 0), 10, &end, &normal), 1);
    EXPECT_POINT(end, kX, kY + 60, kZ);
    EXPECT_POINT(normal, 0, 1, 0);
    const tpoint hit = {ptr_teng3dcol3dinfo.posx, ptr_teng3dcol3dinfo.posy, ptr_teng3dcol3dinfo.posz};
    EXPECT_POINT(hit, kX, kY + 50, kZ);

    EXPECT_EQ(cylinder(offset(-300, 0, 0), offset(300, 0, 0), 10, &end, &normal), 1);
    EXPECT_POINT(end, kX - 60, kY, kZ);
    EXPECT_POINT(normal, -1, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// The sphere.

TEST_F(ZtEventboxTest, SphereIsPushedOutOfFacesAndEdges)
{
    zt_eventbox_setcollisionid(box, 1);
    tpoint out, normal;
    EXPECT_EQ(sphere(offset(-105, 0, 0), 10, &out, &normal), 1);
    EXPECT_POINT(out, kX - 110, kY, kZ);
    EXPECT_POINT(normal, -1, 0, 0);
    const tpoint hit = {ptr_teng3dcol3dinfo.posx, ptr_teng3dcol3dinfo.posy, ptr_teng3dcol3dinfo.posz};
    EXPECT_POINT(hit, kX - 100, kY, kZ);
    EXPECT_EQ(ptr_teng3dcol3dinfo.sector, 7);

    // Beside the edge (-x, -y) the sphere goes out along the diagonal.
    const float h = 10.0f / std::sqrt(2.0f);
    EXPECT_EQ(sphere(offset(-105, -105, 0), 10, &out, &normal), 1);
    EXPECT_POINT(out, kX - 100 - h, kY - 100 - h, kZ);
    EXPECT_POINT(normal, -0.70710678f, -0.70710678f, 0);

    // Away from the box, and deep inside it, nothing is touched.
    EXPECT_EQ(sphere(offset(-111, 0, 0), 10, &out, &normal), 0);
    EXPECT_POINT(out, kX - 111, kY, kZ);
    EXPECT_POINT(normal, 0, -1, 0);
    EXPECT_EQ(sphere(offset(0, 0, 0), 10, &out, &normal), 0);
}

// Turned about three axes, a box pushes a sphere out of the face it sees it near.
TEST_F(ZtEventboxTest, SphereLeavesATurnedBoxAtItsRadius)
{
    zt_eventbox_setcollisionid(box, 1);
    zt_eventbox_setang(box, 1024, 1024, 300);
    tpoint out, normal;
    ASSERT_EQ(sphere(fromboxaxes({20, 105, -10}), 20, &out, &normal), 1);
    const tpoint pushed = fromboxaxes({20, 120, -10}), facing = fromboxaxes({0, 1, 0});
    EXPECT_POINT(out, pushed.x, pushed.y, pushed.z);
    EXPECT_POINT(normal, facing.x - kX, facing.y - kY, facing.z - kZ);
    const tpoint hit = fromboxaxes({20, 100, -10});
    EXPECT_POINT(tpoint({ptr_teng3dcol3dinfo.posx, ptr_teng3dcol3dinfo.posy, ptr_teng3dcol3dinfo.posz}), hit.x, hit.y,
                 hit.z);
}

TEST_F(ZtEventboxTest, RoundBoxPushesSpheresToTouchingDistance)
{
    zt_eventbox_setcollisionid(box, 1);
    zt_eventbox_settype(box, ZT_EVENTBOX_TYPESPHERE);
    zt_eventbox_setradius(box, 50);
    tpoint out, normal;
    EXPECT_EQ(sphere(offset(30, 40, 0), 10, &out, &normal), 1);
    EXPECT_POINT(out, kX + 36, kY + 48, kZ);
    EXPECT_POINT(normal, 0.6f, 0.8f, 0);
    const tpoint hit = {ptr_teng3dcol3dinfo.posx, ptr_teng3dcol3dinfo.posy, ptr_teng3dcol3dinfo.posz};
    EXPECT_POINT(hit, kX + 30, kY + 40, kZ);
    EXPECT_EQ(sphere(offset(0, 0, 0), 10, &out, &normal), 1);
    EXPECT_POINT(out, kX + 60, kY, kZ);
    EXPECT_POINT(normal, 1, 0, 0);
    EXPECT_EQ(sphere(offset(60, 0, 0), 10, &out, &normal), 0) << "touching only";
}

// The tests feed the collision counters and close every timing they open.
TEST_F(ZtEventboxTest, TestsFeedTheCollisionCounters)
{
    zt_profile_install();
    zt_profile_enable();
    const auto element = [](int index) {
        return static_cast<const zt_tprofileelement*>(zt_xarray_getcell(ptr_tprofile.elements, index, 0));
    };
    tpoint out, normal;
    for (int round = 0; round < 2; round++) {
        enters(offset(-300, 0, 0), offset(0, 0, 0), 0);
        zt_eventbox_setcollisionid(box, 1);
        sphere(offset(-105, 0, 0), 10, &out, &normal);
        cylinder(offset(-300, 0, 0), offset(300, 0, 0), 10, &out, &normal);
        zt_eventbox_settype(box, ZT_EVENTBOX_TYPESPHERE);
        sphere(offset(0, 0, 0), 10, &out, &normal);
        zt_eventbox_settype(box, ZT_EVENTBOX_TYPEBOX);
        zt_eventbox_setcollisionid(box, 0);
    }
    EXPECT_EQ(element(ZT_PROFILE_NBCOLLISION)->value, 2);
    // A box counts 6 for its faces, 6 more when it pushes out; a round box counts 1.
    EXPECT_EQ(element(ZT_PROFILE_NBCOLPRIMITIVE)->value, 2 * (6 + 6 + 6 + 1));
    EXPECT_EQ(element(ZT_PROFILE_COLLISION)->flags & ZT_PROFILE_RUNNING, 0u) << "a timing left running";
    zt_profile_uninstall();
    ptr_tprofile = {};
}

// ---------------------------------------------------------------------------------------------
// The EVTB chunk.

// What an engine writer puts into a memory file.
template <typename Write>
std::string written(Write write)
{
    zt_filememory_directcreate("written");
    int handle = -1;
    zt_file_open("written", &handle, 0);
    write(handle);
    zt_file_close(handle);
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer("written", &data, &size);
    std::string out(static_cast<char*>(data), static_cast<size_t>(size));
    zt_filememory_uninstall("written");
    return out;
}

std::string packedname(const char* name)
{
    return written([&](int handle) { zt_filechunck_writepackedstringchunck(handle, "NAME", name); });
}

std::string ints(std::initializer_list<int32_t> values)
{
    std::string out;
    for (int32_t v : values)
        out += zt_testle32(v);
    return out;
}

std::string floats(std::initializer_list<float> values)
{
    std::string out;
    for (float f : values) {
        int32_t bits;
        std::memcpy(&bits, &f, 4);
        out += zt_testle32(bits);
    }
    return out;
}

// The box read from bytes installed as a memory file, from start.
zt_teventbox* readbytes(const std::string& bytes, int start = 0)
{
    zt_filememory_directinstall("box.evtb", bytes.data(), static_cast<int>(bytes.size()));
    int handle = -1;
    zt_file_open("box.evtb", &handle, 1);
    zt_teventbox* read = zt_eventbox_loadchunck(handle, static_cast<int>(bytes.size()), start);
    zt_file_close(handle);
    zt_filememory_uninstall("box.evtb");
    return read;
}

std::string savedbytes(zt_teventbox* b)
{
    return written([&](int handle) { zt_eventbox_savechunck(b, handle); });
}

// The chunk of a box: VERS, NAME, FLAG, POS_, TYPE, CLID, SIZE, RADS, ANGL and FIEL in that
// order; the current centre and sector are not saved.
TEST_F(ZtEventboxTest, ChunkHoldsEveryFieldInOrder)
{
    zt_eventbox_setname(box, "gate");
    box->flag = 0x81;
    zt_eventbox_settype(box, 1);
    zt_eventbox_setcollisionid(box, 12);
    zt_eventbox_setsize(box, 3, 4, 12);
    zt_eventbox_setang(box, 10, -20, 30);
    box->pos[0] = 99;
    const std::string bytes = savedbytes(box);
    const std::string expected = zt_testchunck(
        "EVTB", zt_testchunck("VERS", ints({zt_quindral_getversion()})) + packedname("gate") +
                    zt_testchunck("FLAG", ints({0x81})) + zt_testchunck("POS_", floats({kX, kY, kZ})) +
                    zt_testchunck("TYPE", ints({1})) + zt_testchunck("CLID", ints({12})) +
                    zt_testchunck("SIZE", floats({3, 4, 12})) + zt_testchunck("RADS", floats({13})) +
                    zt_testchunck("ANGL", ints({10, -20, 30})) + zt_testchunck("FIEL", ""));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(savedbytes(nullptr), zt_testchunck("EVTB", "")) << "a null box";
}

TEST_F(ZtEventboxTest, ChunkRoundTripKeepsTheBoxAndItsField)
{
    zt_eventbox_setname(box, "gate");
    zt_eventbox_setcollisionid(box, 3);
    zt_eventbox_setsize(box, 5, 6, 7);
    zt_eventbox_setang(box, 1, 2, 3);
    zt_tfield* field = zt_field_new();
    zt_field_insertkey(field, "door", "42", "");
    zt_eventbox_setfield(box, field);
    const std::string bytes = savedbytes(box);
    zt_teventbox* read = readbytes(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->name, "gate");
    EXPECT_EQ(read->flag, 1u);
    EXPECT_EQ(read->firstpos[2], kZ);
    EXPECT_EQ(read->pos[0], 0.0f) << "placed at base start";
    EXPECT_EQ(read->currentsector, -1);
    EXPECT_EQ(read->collisionid, 3u);
    EXPECT_EQ(read->size[1], 6.0f);
    EXPECT_EQ(read->radius, box->radius);
    EXPECT_EQ(read->ang[2], 3);
    ASSERT_NE(read->field, nullptr);
    EXPECT_EQ(zt_field_getnamedkeyint(read->field, "door", -1), 42);
    EXPECT_EQ(savedbytes(read), bytes);
    zt_eventbox_free(read);
}

// Children are found wherever they stand in the chunk, and the field is searched inside the
// box's own chunk, whatever the start that found the box.
TEST_F(ZtEventboxTest, ChildrenAreFoundFromTheBoxsOwnStart)
{
    zt_tfield* field = zt_field_new();
    zt_field_insertkey(field, "door", "5", "");
    const std::string fiel = written([&](int handle) { zt_field_savechunck(field, handle); });
    zt_field_free(field);
    const std::string evtb =
        zt_testchunck("EVTB", fiel + zt_testchunck("SIZE", floats({1, 2, 3})) + zt_testchunck("ANGL", ints({4, 5, 6})) +
                                  packedname("late") + zt_testchunck("VERS", ints({6400})));
    const std::string before = zt_testchunck("JUNK", std::string(300, 'j'));
    zt_teventbox* read = readbytes(before + evtb, static_cast<int>(before.size()));
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->name, "late");
    EXPECT_EQ(read->size[2], 3.0f);
    EXPECT_EQ(read->ang[0], 4);
    EXPECT_EQ(read->radius, 0.0f) << "not read, not derived";
    ASSERT_NE(read->field, nullptr);
    EXPECT_EQ(zt_field_getnamedkeyint(read->field, "door", -1), 5);
    zt_eventbox_free(read);
}

// Boxes before packed names hold a 512-byte name; boxes before angles keep angles 0.
TEST_F(ZtEventboxTest, OlderLayoutsAreRead)
{
    std::string plain(512, '\0');
    plain.replace(0, 3, "old");
    const struct
    {
        int version;
        std::string name;
        const char* expected;
        int32_t angle;
    } layouts[] = {
        {5713, zt_testchunck("NAME", plain), "old", 0},
        {6226, zt_testchunck("NAME", plain), "old", 7},
        {6227, packedname("new"), "new", 7},
    };
    for (const auto& l : layouts) {
        const std::string bytes = zt_testchunck("EVTB", zt_testchunck("VERS", ints({l.version})) + l.name +
                                                            zt_testchunck("ANGL", ints({7, 7, 7})));
        zt_teventbox* read = readbytes(bytes);
        ASSERT_NE(read, nullptr) << l.version;
        EXPECT_STREQ(read->name, l.expected) << l.version;
        EXPECT_EQ(read->ang[1], l.angle) << l.version;
        zt_eventbox_free(read);
    }
}

// A missing box is reported; an empty chunk (a null box saved) and damaged boxes give null and
// leave nothing behind.
TEST_F(ZtEventboxTest, MissingEmptyAndDamagedChunksGiveNull)
{
    output().clear();
    EXPECT_EQ(readbytes(zt_testchunck("JUNK", "abcd")), nullptr);
    EXPECT_TRUE(output().printed("zt_eventbox_loadchunck() error: [EVTB] not found!"));

    EXPECT_EQ(readbytes(savedbytes(nullptr)), nullptr) << "a null box";

    const std::string vers = zt_testchunck("VERS", ints({6400}));
    const std::string old = zt_testchunck("VERS", ints({6000}));
    // A packed name of 5 bytes whose 256 stored bytes reach past its chunk.
    const std::string pastname = zt_testchunck("NAME", std::string("\x05\x00\x00\x01" "ab", 6));
    const struct
    {
        const char* what;
        std::string content;
    } damaged[] = {
        {"no version", ""},
        {"short version", zt_testchunck("VERS", "ab")},
        {"short flag", vers + zt_testchunck("FLAG", "ab")},
        {"short position", vers + zt_testchunck("POS_", floats({1, 2}))},
        {"short type", vers + zt_testchunck("TYPE", "")},
        {"short collision id", vers + zt_testchunck("CLID", "x")},
        {"short size", vers + zt_testchunck("SIZE", floats({1}))},
        {"short radius", vers + zt_testchunck("RADS", "xy")},
        {"short angles", vers + zt_testchunck("ANGL", ints({1, 2}))},
        {"short packed name", vers + zt_testchunck("NAME", "ab")},
        {"packed name past its chunk", vers + pastname},
        {"short old name", old + zt_testchunck("NAME", std::string(100, 'a'))},
        {"unreadable field", vers + zt_testchunck("FIEL", std::string(40, 'f'))},
    };
    for (const auto& d : damaged) {
        // Children that are not last in the box, as a writer leaves them.
        const std::string bytes =
            zt_testchunck("EVTB", d.content + zt_testchunck("TAIL", ints({0}))) + zt_testchunck("NEXT", ints({1, 2, 3}));
        EXPECT_EQ(readbytes(bytes), nullptr) << d.what;
    }
    // A chunk claiming more than the file holds is not found.
    std::string cut = savedbytes(box);
    cut.resize(cut.size() - 4);
    EXPECT_EQ(readbytes(cut), nullptr);
}

// Boxes of their own file: saved whole, read back, and nothing for a missing or empty file.
TEST_F(ZtEventboxTest, BoxesSaveToAndLoadFromTheirOwnFile)
{
    zt_testfolder disc;
    zt_eventbox_setname(box, "alone");
    zt_eventbox_save(box, "alone.evtb");
    zt_teventbox* read = zt_eventbox_load("alone.evtb");
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->name, "alone");
    EXPECT_EQ(read->size[0], 100.0f);
    zt_eventbox_free(read);
    EXPECT_EQ(zt_eventbox_load("missing.evtb"), nullptr);
    disc.write("empty.evtb", "");
    EXPECT_EQ(zt_eventbox_load("empty.evtb"), nullptr);
}

} // namespace
