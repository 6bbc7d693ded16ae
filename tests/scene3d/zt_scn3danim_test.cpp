// Scene animation: the frame counters over the shared count, deleting and halving key tracks,
// camera keys, inserting another scene's animation, and the camera built from angles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"

namespace {

// Builds tracks whose keys hold their own index, so an expected list such as {0, 3} tells which
// keys survived an edit, and 2.5 tells that keys 2 and 3 were averaged. Comparing x alone is
// enough because key() gives its seven floats one value.
class ZtScn3dAnimTest : public ZtScene3dTest
{
protected:
    // Keys whose every float is the key's number, so averages are easy to read.
    static zt_teng3dquatern key(float v) { return {v, v, v, v, v, v, v}; }

    // Appends by inserting at the current count, so the i-th key of a track that was empty holds
    // i. The array insert also renews nbmaxanim, which is why tests with camera keys alone can do
    // without zt_scn3d_updatenbmaxanim.
    static void addcamerakeys(zt_tscn3d* s, int n)
    {
        for (int i = 0; i < n; i++) {
            const zt_teng3dquatern k = key(float(i));
            zt_scn3d_insertcameraanimarray(s, s->nbcameraanim, 1, &k);
        }
    }
    static void addobjkeys(zt_tobj3d* obj, int n)
    {
        for (int i = 0; i < n; i++) {
            const zt_teng3dquatern k = key(float(i));
            zt_obj3d_insertquaternanim(obj, obj->nbquaternanim, &k);
        }
    }
    static std::vector<float> camerax(const zt_tscn3d* s)
    {
        std::vector<float> xs;
        for (int i = 0; i < s->nbcameraanim; i++)
            xs.push_back(s->cameraanim[i].x);
        return xs;
    }
    static std::vector<float> objx(const zt_tobj3d* obj)
    {
        std::vector<float> xs;
        for (int i = 0; i < obj->nbquaternanim; i++)
            xs.push_back(obj->quaternanim[i].x);
        return xs;
    }
};

// Speeds are 16.16 fixed point: a frame counter is the low 32 bits of count x speed, shifted down
// by 16. Speed 65536 advances one key per count, speed 256 one key per 256 counts.
TEST_F(ZtScn3dAnimTest, FrameCountersAreViewsOfTheOneCount)
{
    zt_scn3d_setcameraspeed(scene, 256);
    zt_scn3d_setquaternspeed(scene, 65536);
    zt_scn3d_setmorphspeed(scene, 0);
    zt_scn3d_setcount(scene, 384);
    EXPECT_EQ(zt_scn3d_getcameracount(scene), 1u);   // 384 x 256 = 1.5 keys
    EXPECT_EQ(zt_scn3d_getquaterncount(scene), 384u);
    EXPECT_EQ(zt_scn3d_getmorphcount(scene), 0u);
    zt_scn3d_setcount(scene, 65536);
    EXPECT_EQ(zt_scn3d_getquaterncount(scene), 0u) << "count x speed wraps at 32 bits";

    // Writing a frame counter solves for the shared count: 3 x 65536 / 256 = 768. The quaternion
    // counter, running at 65536, then reads 768 too.
    zt_scn3d_setcameracount(scene, 3);
    EXPECT_EQ(zt_scn3d_getcount(scene), 768u);
    EXPECT_EQ(zt_scn3d_getquaterncount(scene), 768u) << "setting one frame counter moves them all";
    zt_scn3d_setcount(scene, 99);
    zt_scn3d_setmorphcount(scene, 7);
    EXPECT_EQ(zt_scn3d_getcount(scene), 0u) << "speed 0 writes count 0";
}

// Camera keys are averaged in pairs from key 0, so 10 keys give (0 + 1) / 2 = 0.5 up to (8 + 9) /
// 2 = 8.5. An odd last key is carried over whole, like the 10.0 of 11 keys. With 4 keys the second
// result is key 3 itself and not 2.5, so the tail of a short track is its own case.
TEST_F(ZtScn3dAnimTest, HalvingAveragesNeighbourKeysAndHalvesTheSpeeds)
{
    struct Case
    {
        int keys;
        std::vector<float> camera;
    };
    const Case cases[] = {
        {10, {0.5f, 2.5f, 4.5f, 6.5f, 8.5f}},
        {11, {0.5f, 2.5f, 4.5f, 6.5f, 8.5f, 10.0f}},
        {4, {0.5f, 3.0f}},
        {3, {0.5f, 2.0f}},
    };
    for (const Case& c : cases) {
        zt_tscn3d* s = zt_scn3d_new();
        addcamerakeys(s, c.keys);
        // At 65536 the track moves one key per count. Half the keys at 32768 last as long as
        // before: 10 keys and then 5 keys both span 10 counts.
        s->cameraspeed = s->quaternspeed = s->morphspeed = 65536;
        EXPECT_EQ(zt_scn3d_optimizeanim(s), 1) << c.keys;
        EXPECT_EQ(camerax(s), c.camera) << c.keys << " keys";
        EXPECT_EQ(s->nbmaxanim, int32_t(c.camera.size()));
        EXPECT_EQ(s->cameraspeed, 32768u);
        EXPECT_EQ(s->quaternspeed, 32768u);
        EXPECT_EQ(s->morphspeed, 32768u);
        zt_scn3d_free(s);
    }
}

TEST_F(ZtScn3dAnimTest, HalvingObjectKeysKeepsKeyZeroAndDropsKeyOne)
{
    zt_tobj3d* obj = addobj3d();
    addobjkeys(obj, 10);
    zt_scn3d_updatenbmaxanim(scene);
    EXPECT_EQ(zt_scn3d_optimizeanim(scene), 1);
    EXPECT_EQ(objx(obj), (std::vector<float>{0.0f, 2.5f, 4.5f, 6.5f, 8.5f}));
    EXPECT_EQ(zt_scn3d_getnbmaxanim(scene), 5);
}

// Morph frames follow the object-key rule: frame 0 is kept and frame 1 dropped. The two points
// move along different axes at different rates, so mixed-up points would show: frame 1 of the
// result has x = 2.5 for point 0 and y = 25 for point 1.
TEST_F(ZtScn3dAnimTest, HalvingMorphFramesAveragesEveryPoint)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {0, 0, 0}});
    for (int f = 0; f < 6; f++) {
        zt_obj3d_insertmorphanim(obj, f);
        zt_obj3d_setindexedmorphanim(obj, f, 0, float(f), 0, 0);
        zt_obj3d_setindexedmorphanim(obj, f, 1, 0, float(10 * f), 0);
    }
    zt_scn3d_updatenbmaxanim(scene);
    ASSERT_EQ(scene->nbmaxanim, 6);
    EXPECT_EQ(zt_scn3d_optimizeanim(scene), 1);
    ASSERT_EQ(zt_obj3d_getnbmorphanim(obj), 3);
    const float first[] = {0.0f, 2.5f, 4.5f};
    for (int f = 0; f < 3; f++) {
        float x, y, z;
        zt_obj3d_getindexedmorphanim(obj, f, 0, &x, &y, &z);
        EXPECT_EQ(x, first[f]) << f;
        zt_obj3d_getindexedmorphanim(obj, f, 1, &x, &y, &z);
        EXPECT_EQ(y, 10 * first[f]) << f;
    }
}

// Two keys are too few: the call answers 0 and leaves keys and speed alone. A null scene gets the
// same answer.
TEST_F(ZtScn3dAnimTest, HalvingRefusesShortAnimations)
{
    addcamerakeys(scene, 2);
    scene->cameraspeed = 65536;
    EXPECT_EQ(zt_scn3d_optimizeanim(scene), 0);
    EXPECT_EQ(camerax(scene), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(scene->cameraspeed, 65536u);
    EXPECT_EQ(zt_scn3d_optimizeanim(nullptr), 0);
}

// Deleting 2 frames from frame 2 needs keys 2 and 3 in the track. The six-key object loses them,
// the camera's four keys just hold the range, and the three-key object is skipped whole rather
// than cut to two keys.
TEST_F(ZtScn3dAnimTest, DeleteChangesOnlyTracksHoldingTheWholeRange)
{
    addobjkeys(addobj3d(), 6);
    addobjkeys(addobj3d(), 3);
    // Taken only after both objects exist, since adding an object can move the array and leave
    // earlier pointers dangling.
    const zt_tobj3d* longobj = &scene->obj3d[0];
    const zt_tobj3d* shortobj = &scene->obj3d[1];
    addcamerakeys(scene, 4);
    zt_scn3d_deleteanim(scene, 2, 2);
    EXPECT_EQ(objx(longobj), (std::vector<float>{0, 1, 4, 5}));
    EXPECT_EQ(objx(shortobj), (std::vector<float>{0, 1, 2})) << "range runs past the end";
    EXPECT_EQ(camerax(scene), (std::vector<float>{0, 1}));
    EXPECT_EQ(scene->nbmaxanim, 4);

    zt_scn3d_deleteanim(scene, -1, 2);
    zt_scn3d_deleteanim(scene, 0, 0);
    EXPECT_EQ(longobj->nbquaternanim, 4);

    zt_scn3d_freeanim(scene);
    EXPECT_EQ(longobj->nbquaternanim, 0);
    EXPECT_EQ(scene->nbcameraanim, 0);
    EXPECT_EQ(scene->nbmaxanim, 0);
}

// Angles come back as the integers given; -7 and 8000 are not reduced to a turn. The insert takes
// angles before position, whereas the read returns position before angles.
TEST_F(ZtScn3dAnimTest, CameraKeysHoldPositionAndAngles)
{
    zt_scn3d_insertcameraanimangle(scene, 0, 100, -7, 8000, 1.5f, 2.5f, -3.5f);
    zt_scn3d_insertcameraanimangle(scene, 5, 1, 2, 3, 0, 0, 0); // past the end: refused
    ASSERT_EQ(zt_scn3d_getnbcameraanim(scene), 1);
    EXPECT_EQ(scene->nbmaxanim, 0) << "the longest track waits for updatenbmaxanim";
    EXPECT_EQ(scene->cameraanim[0].rw, 0.0f);
    float x, y, z;
    int32_t ax, ay, az;
    zt_scn3d_getcameraanimangle(scene, 0, &x, &y, &z, &ax, &ay, &az);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{1.5f, 2.5f, -3.5f}));
    EXPECT_EQ((std::vector<int32_t>{ax, ay, az}), (std::vector<int32_t>{100, -7, 8000}));
    // Index 1 is past the only key. The out-values still hold the first key's numbers here, so the
    // zeros prove that a failed read overwrites them.
    zt_scn3d_getcameraanimangle(scene, 1, &x, &y, &z, &ax, &ay, &az);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ((std::vector<int32_t>{ax, ay, az}), (std::vector<int32_t>{0, 0, 0}));
}

// Key 0 cannot be deleted this way, and a range must fit completely: 2 keys from key 3 would need
// a key 4 in a track that ends at 3. Both calls are refused whole.
TEST_F(ZtScn3dAnimTest, CameraKeyDeletionSparesKeyZeroAndChecksTheRange)
{
    addcamerakeys(scene, 4);
    zt_scn3d_deletecameraanim(scene, 0, 2);
    zt_scn3d_deletecameraanim(scene, 3, 2);
    EXPECT_EQ(camerax(scene), (std::vector<float>{0, 1, 2, 3}));
    zt_scn3d_deletecameraanim(scene, 1, 2);
    EXPECT_EQ(camerax(scene), (std::vector<float>{0, 3}));
    EXPECT_EQ(scene->nbmaxanim, 2);

    const zt_teng3dquatern keys[] = {key(7), key(8)};
    zt_scn3d_insertcameraanimarray(scene, 1, 2, keys);
    zt_scn3d_insertcameraanimarray(scene, 9, 2, keys);
    zt_scn3d_insertcameraanimarray(scene, 0, 2, nullptr);
    EXPECT_EQ(camerax(scene), (std::vector<float>{0, 7, 8, 3}));
    EXPECT_EQ(scene->nbmaxanim, 4);
    zt_scn3d_freecameraanim(scene);
    EXPECT_EQ(scene->nbcameraanim, 0);
    EXPECT_EQ(scene->nbmaxanim, 4) << "freeing the camera keys leaves the longest track";
}

// Source keys go into the object of the same name at the given frame: 9, 9 at frame 1 of 0, 1
// gives 0, 9, 9, 1. An object without a namesake in the source, here Leg, causes warnings but does
// not stop the rest.
TEST_F(ZtScn3dAnimTest, InsertAnimMatchesObjectsByNameWithoutCase)
{
    zt_tobj3d* obj = addobj3d();
    zt_str_copy(obj->name, "Arm");
    addobjkeys(obj, 2);
    addobj3d();
    zt_str_copy(scene->obj3d[1].name, "Leg");
    zt_tscn3d* source = zt_scn3d_new();
    // The fixture's addobj3d works on the fixture's scene, so the source's object is made by hand.
    // Its parent is set to -1 because 0 is a valid index and would make the object its own parent.
    zt_tobj3d* from = zt_array_insertcell(&source->nbobj3d, &source->obj3d, 0, "test", __LINE__);
    from->parent = -1;
    zt_str_copy(from->name, "ARM");
    const zt_teng3dquatern k = key(9);
    zt_obj3d_insertquaternanim(from, 0, &k);
    zt_obj3d_insertquaternanim(from, 1, &k);
    addcamerakeys(source, 2);
    zt_scn3d_updatenbmaxanim(source);
    output().clear();

    zt_scn3d_insertanim(scene, 1, source);
    EXPECT_EQ(objx(scene->obj3d), (std::vector<float>{0, 9, 9, 1}));
    EXPECT_EQ(scene->obj3d[1].nbquaternanim, 0);
    EXPECT_TRUE(output().printed("zt_scn3d_insertanim() warning, animation object not found:"));
    EXPECT_TRUE(output().printed("Leg"));
    EXPECT_TRUE(output().printed("zt_scn3d_insertanim() warning, object animation missing."));
    EXPECT_EQ(scene->nbcameraanim, 0) << "frame 1 lies past the scene's camera keys";
    EXPECT_EQ(scene->nbmaxanim, 4);

    zt_scn3d_insertanim(scene, 0, source);
    EXPECT_EQ(camerax(scene), (std::vector<float>{0, 1}));
    zt_scn3d_free(source);
}

// A source without tracks is refused, and so is one whose camera track is shorter than its longest
// track. To reach the second case nbmaxanim is set to 5 by hand against 3 camera keys.
TEST_F(ZtScn3dAnimTest, InsertAnimRefusesSourcesWithoutMatchingAnimation)
{
    zt_tobj3d* obj = addobj3d();
    zt_str_copy(obj->name, "a");
    zt_tscn3d* source = zt_scn3d_new();
    output().clear();
    zt_scn3d_insertanim(scene, 0, source);
    EXPECT_TRUE(output().printed("zt_scn3d_insertanim() error, no animation found!"));

    addcamerakeys(source, 3);
    source->nbmaxanim = 5;
    zt_scn3d_insertanim(scene, 0, source);
    EXPECT_TRUE(output().printed("zt_scn3d_insertanim() error, camera animation differ nbmaxanim!"));
    EXPECT_EQ(scene->nbcameraanim, 0);
    zt_scn3d_insertanim(scene, 0, nullptr);
    zt_scn3d_free(source);
}

// The exported file keeps names, positions, parents and keys but swaps the meshes for one small
// tetrahedron per object. The body has three points and a morph frame, so the 4 points and 0 morph
// frames read back prove the swap.
TEST_F(ZtScn3dAnimTest, ExportedAnimationLoadsAsTetrahedraWithTheKeys)
{
    zt_testfolder folder;
    addmaterial("stone");
    zt_tobj3d* body = addobj3d({{0, 0, 0}, {5, 0, 0}, {0, 5, 0}});
    addface(body, {0, 1, 2});
    zt_str_copy(body->name, "body");
    body->pos[0] = 7.0f;
    addobjkeys(body, 3);
    zt_obj3d_insertmorphanim(body, 0);
    zt_tobj3d* arm = addobj3d({{1, 1, 1}, {2, 1, 1}, {1, 2, 1}});
    addface(arm, {0, 1, 2});
    zt_str_copy(arm->name, "arm");
    zt_scn3d_linkobj3d(scene, 1, 0);
    addcamerakeys(scene, 3);
    zt_scn3d_updatenbmaxanim(scene);

    zt_scn3d_exportanim(scene, "anim.scn");
    zt_tscn3d* s = zt_scn3d_load("anim.scn");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->nbmaterial, 1) << "the saver's repair gives the copy without materials the default one";
    EXPECT_STREQ(s->material[0].bitmap->name, "Nullpicture");
    ASSERT_EQ(s->nbobj3d, 2);
    const float tetra[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5f, 1, 0.5f}};
    for (int i = 0; i < 2; i++) {
        const zt_tobj3d& obj = s->obj3d[i];
        ASSERT_EQ(obj.nbpoint, 4) << i;
        for (int p = 0; p < 4; p++)
            EXPECT_EQ((std::vector<float>{obj.pointsrc3d[p].x, obj.pointsrc3d[p].y, obj.pointsrc3d[p].z}),
                      (std::vector<float>(tetra[p], tetra[p] + 3)))
                << i << " point " << p;
        EXPECT_EQ(obj.nbface, 4) << i;
        EXPECT_EQ(obj.nbmorphanim, 0) << i;
    }
    EXPECT_STREQ(s->obj3d[0].name, "body");
    EXPECT_EQ(s->obj3d[0].pos[0], 7.0f);
    EXPECT_EQ(objx(&s->obj3d[0]), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(s->obj3d[1].parent, 0);
    EXPECT_EQ(camerax(s), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(scene->obj3d[0].nbpoint, 3) << "the scene itself is left as it was";
    EXPECT_EQ(scene->nbmaterial, 1);
    zt_scn3d_free(s);
    zt_scn3d_exportanim(nullptr, "none.scn");
}

// A turn is 8192 units, so 2048 is a quarter turn. Angles of zero give -1, 1, -1 on the diagonal
// and not the identity: the camera matrix includes a half turn about y.
TEST_F(ZtScn3dAnimTest, SetCameraReducesAnglesToOneTurn)
{
    zt_scn3d_setcamera(scene, 0, 0, 0, 1, 2, 3);
    EXPECT_EQ(std::vector<float>(scene->cameramatrix.m, scene->cameramatrix.m + 9),
              (std::vector<float>{-1, 0, -0.0f, 0, 1, 0, 0, -0.0f, -1}));
    float x, y, z;
    zt_scn3d_getcamera(scene, &x, &y, &z);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{1, 2, 3}));

    zt_scn3d_setcamera(scene, 300, 1000, 2048, 0, 0, 0);
    // Copied because the next setcamera overwrites the matrix. 8492, -7192 and 26624 reduce to
    // 300, 1000 and 2048, and since equal integers go in, the nine elements can be compared
    // exactly.
    const zt_teng3dmatrix reduced = scene->cameramatrix;
    EXPECT_EQ(reduced.m[1], zt_eng3d_getfsin(2048));
    EXPECT_EQ(reduced.m[4], zt_eng3d_getfcos(2048) * zt_eng3d_getfcos(300));
    zt_scn3d_setcamera(scene, 300 + 8192, 1000 - 8192, 2048 + 3 * 8192, 0, 0, 0);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(scene->cameramatrix.m[i], reduced.m[i]) << i;
}

// The console driver's static geometry keeps its own camera: setcamera hands it over only while
// the pipeline draws static geometry.
TEST_F(ZtScn3dAnimTest, SetCameraHandsTheStaticGeometryItsCamera)
{
    // The pipeline flags are global, so they are put back at the end. The checks between are
    // EXPECTs, which let a failing test run on to the restore.
    const uint32_t flag = ptr_teng3d.flag;
    auto& driver = ptr_tlowdriverglobal;
    const auto camera = [&] {
        return std::vector<float>{float(driver.staticcameraangle[0]), float(driver.staticcameraangle[1]),
                                  float(driver.staticcameraangle[2]), driver.staticcameraposition[0],
                                  driver.staticcameraposition[1], driver.staticcameraposition[2]};
    };
    zt_lowdriver_render3dsetstaticcamera(0, 0, 0, 0, 0, 0);
    ptr_teng3d.flag = ZT_ENG3D_HARDWARE;
    zt_scn3d_setcamera(scene, 10, 20, 30, 1, 2, 3);
    EXPECT_EQ(camera(), (std::vector<float>{0, 0, 0, 0, 0, 0})) << "no static geometry: nothing handed over";
    ptr_teng3d.flag = ZT_ENG3D_HARDWARE | ZT_ENG3D_STATICGEOM;
    zt_scn3d_setcamera(scene, 10, 20, 30, 1, 2, 3);
    EXPECT_EQ(camera(), (std::vector<float>{10, 20, 30, 1, 2, 3}));
    ptr_teng3d.flag = flag;
}

// The text shows positions cut toward zero, 1.9 as 1 and -2.7 as -2, and angles after reduction to
// one turn: 8197 becomes 5 and -1 becomes 8191.
TEST_F(ZtScn3dAnimTest, SetCameraShowsPositionAndReducedAnglesInTheProfile)
{
    zt_profile_install();
    zt_profile_enable();
    zt_scn3d_setcamera(scene, 8192 + 5, -1, 7, 1.9f, -2.7f, 300.0f);
    const auto text = [](int index) {
        return std::string(
            static_cast<zt_tprofileelement*>(zt_xarray_getcell(ptr_tprofile.elements, index, 0))->text);
    };
    EXPECT_EQ(text(ZT_PROFILE_CAMPOS), "px=1 py=-2 pz=300");
    EXPECT_EQ(text(ZT_PROFILE_CAMANG), "ax=5 ay=8191 az=7");
    zt_profile_uninstall();
}

} // namespace
