/*
 * Checks the mesh object's point, face, corner, flag and octree calls on small meshes, reading
 * results back through the getters or straight from the arrays. Faces own consecutive runs of one
 * shared corner array, and firstpointface marks where a run starts, so several tests depend on
 * corner positions across faces. Setters are probed just inside and just outside their ranges, and
 * outputs often start with nonzero values so that a getter that writes nothing is told apart from
 * one that writes zeros. The last tests cover zt_obj3d_makepointer, which has to run again after
 * the mesh changes before the derived blocks match it.
 */
#include <cstring>
#include <string>

#include "tests/scene3d/zt_scene3dtest.hpp"

namespace {

class ZtObj3dTest : public ZtScene3dTest
{
protected:
    // A quad (0, 1, 2, 3) and a triangle (1, 4, 2) over five points.
    zt_tobj3d* quadandtriangle()
    {
        // Points 1 and 2 belong to both faces, so five points serve seven corners: the quad takes
        // corner slots 0 to 3 and the triangle slots 4 to 6. Tests below rely on these positions
        // and on point 4 being the triangle's corner 1.
        zt_tobj3d* obj = addobj3d({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {4, 1, 0}});
        addface(obj, {0, 1, 2, 3});
        addface(obj, {1, 4, 2});
        return obj;
    }
};

TEST_F(ZtObj3dTest, NewFaceHasTheDocumentedDefaults)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    zt_obj3d_insertface(obj, 0, 1, 2);
    ASSERT_EQ(zt_obj3d_getnbface(obj), 1);
    EXPECT_EQ(zt_obj3d_getnbpointface(obj, 0), 3);
    EXPECT_EQ(zt_obj3d_getfacenbchannel(obj, 0), 1);
    EXPECT_EQ(obj->face[0].effectchannel, 3);
    EXPECT_EQ(obj->face[0].smoothinggroup, 1);
    EXPECT_EQ(zt_obj3d_getfaceflag(obj, 0), 0u);
    for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
        EXPECT_EQ(zt_obj3d_getfacerender(obj, 0, c), 2) << c;
        EXPECT_EQ(zt_obj3d_getfacematerial(obj, 0, c), 0) << c;
        int32_t argb[4] = {};
        zt_obj3d_getfacecolor(obj, 0, c, &argb[0], &argb[1], &argb[2], &argb[3]);
        for (int32_t v : argb)
            EXPECT_EQ(v, 255) << c;
    }
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(zt_obj3d_getpointfaceindex(obj, 0, k), k);
    // Offset 0 here and 3 for the next face show that corners are appended in face order, with no
    // gap between the runs.
    EXPECT_EQ(obj->face[0].firstpointface, 0u);

    // The next face starts after the first one's corners; one naming a missing point is ignored.
    zt_obj3d_insertface(obj, 2, 1, 0);
    EXPECT_EQ(obj->face[1].firstpointface, 3u);
    // With three points the valid indices are 0 to 2, so 3 is just past the end and -1 just before
    // the start. A refused face must leave no corners behind either, hence six corners for two
    // faces.
    zt_obj3d_insertface(obj, 0, 1, 3);
    zt_obj3d_insertface(obj, -1, 1, 2);
    EXPECT_EQ(zt_obj3d_getnbface(obj), 2);
    EXPECT_EQ(obj->nbpointface, 6);
}

TEST_F(ZtObj3dTest, ChannelZeroRenderModeDrivesTheSortedBit)
{
    // A face's sorted bit is derived from the render mode of channel 0: mode 3 sets it and mode 2
    // clears it again. Channel 1 stores its mode without touching the bit.
    zt_tobj3d* obj = quadandtriangle();
    zt_obj3d_setfacerender(obj, 0, 0, 3);
    EXPECT_EQ(zt_obj3d_getfaceflag(obj, 0), ZT_OBJ3D_FACESORTED);
    zt_obj3d_setfacerender(obj, 0, 0, 2);
    EXPECT_EQ(zt_obj3d_getfaceflag(obj, 0), 0u);
    zt_obj3d_setfacerender(obj, 0, 1, 3);
    EXPECT_EQ(zt_obj3d_getfaceflag(obj, 0), 0u);
    EXPECT_EQ(zt_obj3d_getfacerender(obj, 0, 1), 3);
    // Other face flag bits stay.
    zt_obj3d_setfaceflag(obj, 0, 0x41);
    // Mode 13 also counts as sorted. The bit is merged into the flags already there, so 0x41
    // becomes 0x43.
    zt_obj3d_setfacerender(obj, 0, 0, 13);
    EXPECT_EQ(zt_obj3d_getfaceflag(obj, 0), 0x43u);
    // Modes outside 0..25, channels outside 0..3 and bad faces change nothing.
    zt_obj3d_setfacerender(obj, 0, 0, 26);
    zt_obj3d_setfacerender(obj, 0, 4, 5);
    zt_obj3d_setfacerender(obj, 2, 0, 5);
    // Mode 13 is left from the earlier call, since 26 was refused rather than clamped to 25.
    // Channel 4 does not exist and reads as 0.
    EXPECT_EQ(zt_obj3d_getfacerender(obj, 0, 0), 13);
    EXPECT_EQ(zt_obj3d_getfacerender(obj, 0, 4), 0);
}

TEST_F(ZtObj3dTest, StoredValuesAreHeldToTheirRanges)
{
    zt_tobj3d* obj = quadandtriangle();
    struct
    {
        int32_t given;
        int32_t stored;
    } zlimits[] = {{16, 0}, {17, 17}, {-5, 0}, {100000, 100000}};
    // The smallest limit kept here is 17; 16 and -5 are both stored as 0.
    for (const auto& c : zlimits) {
        zt_obj3d_setzlimit(obj, c.given);
        EXPECT_EQ(zt_obj3d_getzlimit(obj), c.stored) << c.given;
    }
    struct
    {
        int32_t given;
        int stored;
    } effects[] = {{7, 3}, {-1, 3}, {0, 0}, {2, 2}}, groups[] = {{65536, 1}, {65535, 65535}, {-1, 1}, {6, 6}};
    // A bad effect channel or smoothing group is not clamped to the nearest bound but replaced by
    // the new-face default: 7 and -1 both give channel 3, while 65536 and -1 both give group 1.
    for (const auto& c : effects) {
        zt_obj3d_setfaceeffectchannel(obj, 0, c.given);
        EXPECT_EQ(obj->face[0].effectchannel, c.stored) << c.given;
    }
    for (const auto& c : groups) {
        zt_obj3d_setfacesmoothinggroup(obj, 0, c.given);
        EXPECT_EQ(obj->face[0].smoothinggroup, c.stored) << c.given;
    }
    // Map coordinates are clamped instead, so 70000 becomes 65535 and -70000 becomes -65535. The
    // arguments after the object are face, channel and corner, in that order.
    zt_obj3d_setpointfacecoordmap(obj, 0, 2, 1, 70000.0f, -70000.0f);
    float u = 0;
    float v = 0;
    zt_obj3d_getpointfacecoordmap(obj, 0, 2, 1, &u, &v);
    EXPECT_EQ(u, 65535.0f);
    EXPECT_EQ(v, -65535.0f);
    zt_obj3d_setpointfacecoordmap(obj, 0, 1, 1, 12.5f, -3.0f);
    zt_obj3d_getpointfacecoordmap(obj, 0, 1, 1, &u, &v);
    EXPECT_EQ(u, 12.5f);
    EXPECT_EQ(v, -3.0f);

    // An overlong name is cut to its first 63 characters, not refused.
    const std::string longname(100, 'n');
    zt_obj3d_setname(obj, longname.c_str());
    EXPECT_EQ(std::string(zt_obj3d_getname(obj)), longname.substr(0, 63));
}

TEST_F(ZtObj3dTest, TrianglesCountCornersMinusTwo)
{
    zt_tobj3d* obj = quadandtriangle();
    // The quad gives 4 - 2 = 2 triangles and the triangle 3 - 2 = 1, three together.
    EXPECT_EQ(zt_obj3d_getnbtriangle(obj), 3);
    EXPECT_EQ(zt_obj3d_getnbtriangle(nullptr), 0);
    // A face left with fewer than 3 corners holds no triangle.
    obj->face[1].nbpointface = 2;
    EXPECT_EQ(zt_obj3d_getnbtriangle(obj), 2);
}

TEST_F(ZtObj3dTest, CornersArePlacedByThePosition)
{
    zt_tobj3d* obj = quadandtriangle();
    obj->pos[0] = 10.0f;
    obj->pos[1] = 20.0f;
    obj->pos[2] = 30.0f;
    float x = 0;
    float y = 0;
    float z = 0;
    // Corner 1 of the triangle is point 4 at (4, 1, 0), and adding the position (10, 20, 30) gives
    // (14, 21, 30).
    zt_obj3d_getpointface(obj, 1, 1, &x, &y, &z);
    EXPECT_EQ(x, 14.0f);
    EXPECT_EQ(y, 21.0f);
    EXPECT_EQ(z, 30.0f);
    // The quad's corners average to (1, 1, 0), so its placed centre is (11, 21, 30).
    zt_obj3d_getfacecenter(obj, 0, &x, &y, &z);
    EXPECT_EQ(x, 11.0f);
    EXPECT_EQ(y, 21.0f);
    EXPECT_EQ(z, 30.0f);
    // The source point is read without the position, so point 4 still gives x = 4 and y = 1.
    zt_obj3d_getpointsrc3d(obj, 4, &x, &y, &z);
    EXPECT_EQ(x, 4.0f);
    EXPECT_EQ(y, 1.0f);
}

// Every reader answers zeros and every writer leaves the mesh alone for a face, corner or channel
// that does not exist, a corner past the corner array or one naming no point.
TEST_F(ZtObj3dTest, BadIndicesReadZerosAndWriteNothing)
{
    zt_tobj3d* obj = quadandtriangle();
    obj->pointface[5].point = 99;  // corner 1 of the triangle names no point
    obj->face[1].nbpointface = 4; // and its corner 3 lies past the corner array
    // The copies are taken after the damage above, so the comparison at the end sees only what the
    // calls in between wrote. Seven corners are the quad's four plus the triangle's three.
    const std::string faces(reinterpret_cast<const char*>(obj->face), sizeof(zt_tobj3dface) * 2);
    const std::string corners(reinterpret_cast<const char*>(obj->pointface), sizeof(zt_tobj3dpointface) * 7);
    struct
    {
        int32_t face;
        int32_t corner;
    } badcorners[] = {{-1, 0}, {2, 0}, {0, 4}, {0, -1}, {1, 3}};
    // Each pair fails a different check. Face 0 with corner 4 matters because slot 4 exists but
    // belongs to the triangle, so the corner must be held to the face's own count. Face 1 with
    // corner 3 passes that count, now 4, but lands on slot 4 + 3 = 7, past the array.
    for (const auto& c : badcorners) {
        // Starting at 7 makes an untouched output fail the test, because the sum would then be 21
        // and not 0.
        float x = 7;
        float y = 7;
        float z = 7;
        zt_obj3d_getpointface(obj, c.face, c.corner, &x, &y, &z);
        EXPECT_EQ(x + y + z, 0.0f) << c.face << "," << c.corner;
        zt_obj3d_getpointfacecoordmap(obj, c.face, 0, c.corner, &x, &y);
        EXPECT_EQ(x + y, 0.0f) << c.face << "," << c.corner;
        EXPECT_EQ(zt_obj3d_getpointfaceindex(obj, c.face, c.corner), 0);
        int32_t argb[4] = {-1, -1, -1, -1};
        zt_obj3d_getpointfacecolor(obj, c.face, c.corner, &argb[0], &argb[1], &argb[2], &argb[3]);
        EXPECT_EQ(argb[0] + argb[1] + argb[2] + argb[3], 0);
        zt_obj3d_setpointfacecoordmap(obj, c.face, 0, c.corner, 5.0f, 5.0f);
        zt_obj3d_setpointfacecolor(obj, c.face, c.corner, 1, 2, 3, 4);
    }
    float x = 7;
    float y = 7;
    float z = 7;
    // The corner itself is valid here, but it names point 99 of a five-point mesh, so the point
    // index needs its own check.
    zt_obj3d_getpointface(obj, 1, 1, &x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0f) << "a corner naming no point";
    zt_obj3d_getpointsrc3d(obj, 5, &x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0f);

    for (int32_t channel : {-1, 4}) {
        EXPECT_EQ(zt_obj3d_getfacerender(obj, 0, channel), 0);
        EXPECT_EQ(zt_obj3d_getfacematerial(obj, 0, channel), 0);
        int32_t argb[4] = {-1, -1, -1, -1};
        // The face colour getter differs from the corner colour getter: for a bad channel or face
        // it leaves the outputs as they were. A caller has to set them beforehand.
        zt_obj3d_getfacecolor(obj, 0, channel, &argb[0], &argb[1], &argb[2], &argb[3]);
        EXPECT_EQ(argb[0], -1) << "left untouched";
        zt_obj3d_setfacecolor(obj, 0, channel, 1, 2, 3, 4);
        zt_obj3d_setfacematerial(obj, 0, channel, 9);
        zt_obj3d_setpointfacecoordmap(obj, 0, channel, 0, 5.0f, 5.0f);
        zt_obj3d_getpointfacecoordmap(obj, 0, channel, 0, &x, &y);
        EXPECT_EQ(x + y, 0.0f);
    }
    // Face 2 equals the face count, so it is the first index past the end.
    for (int32_t face : {-1, 2}) {
        int32_t argb[4] = {-1, -1, -1, -1};
        zt_obj3d_getfacecolor(obj, face, 0, &argb[0], &argb[1], &argb[2], &argb[3]);
        EXPECT_EQ(argb[0], -1) << "left untouched";
        zt_obj3d_setfacecolor(obj, face, 0, 1, 2, 3, 4);
        zt_obj3d_setfaceflag(obj, face, 5);
        zt_obj3d_setfaceeffectchannel(obj, face, 1);
        EXPECT_EQ(zt_obj3d_getfaceflag(obj, face), 0u);
        EXPECT_EQ(zt_obj3d_getnbpointface(obj, face), 0);
        EXPECT_EQ(zt_obj3d_getfacenbchannel(obj, face), 0);
    }
    // Comparing raw bytes catches a stray write to any field of the two faces or seven corners,
    // including fields that no getter above reads.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(obj->face), faces.size()), faces);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(obj->pointface), corners.size()), corners);
}

TEST_F(ZtObj3dTest, NullObjectsReadZeros)
{
    float x = 7;
    float y = 7;
    float z = 7;
    zt_obj3d_getpos(nullptr, &x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0f);
    zt_obj3d_getabspos(nullptr, &x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0f);
    // The pointer getters answer null for a null object, while the position getters above write
    // zeros.
    EXPECT_EQ(zt_obj3d_getname(nullptr), nullptr);
    EXPECT_EQ(zt_obj3d_getmatrix(nullptr), nullptr);
    EXPECT_EQ(zt_obj3d_getnbface(nullptr), 0);
    EXPECT_EQ(zt_obj3d_ishided(nullptr), 0);
    // These calls return nothing to compare; the test passes if they come back without touching
    // the null object.
    zt_obj3d_hide(nullptr);
    zt_obj3d_insertpoint(nullptr, 1, 2, 3);
    zt_obj3d_insertface(nullptr, 0, 1, 2);
}

TEST_F(ZtObj3dTest, FlagAccessorsSetAndClearTheirBit)
{
    zt_tobj3d* obj = addobj3d();
    // Each row pairs a setter, a clearer and a getter with the one bit they share, so a new flag
    // needs just one more row.
    struct
    {
        void (*set)(zt_tobj3d*);
        void (*clear)(zt_tobj3d*);
        int (*get)(const zt_tobj3d*);
        uint32_t bit;
    } flags[] = {
        {zt_obj3d_hide, zt_obj3d_unhide, zt_obj3d_ishided, ZT_OBJ3D_HIDE},
        {zt_obj3d_setsprite, zt_obj3d_resetsprite, zt_obj3d_issprite, ZT_OBJ3D_SPRITE},
        {zt_obj3d_setenvlight, zt_obj3d_unsetenvlight, zt_obj3d_getenvlight, ZT_OBJ3D_ENVLIGHT},
        {zt_obj3d_setenvmap, zt_obj3d_unsetenvmap, zt_obj3d_getenvmap, ZT_OBJ3D_ENVMAP},
        {zt_obj3d_setrefmap, zt_obj3d_unsetrefmap, zt_obj3d_getrefmap, ZT_OBJ3D_REFMAP},
        {zt_obj3d_setabsmap, zt_obj3d_unsetabsmap, zt_obj3d_getabsmap, ZT_OBJ3D_ABSMAP},
        {zt_obj3d_setsmoothlight, zt_obj3d_unsetsmoothlight, zt_obj3d_getsmoothlight, ZT_OBJ3D_SMOOTHLIGHT},
        {zt_obj3d_setsimplelight, zt_obj3d_unsetsimplelight, zt_obj3d_getsimplelight, ZT_OBJ3D_SIMPLELIGHT},
        {zt_obj3d_setmarker, zt_obj3d_resetmarker, zt_obj3d_ismarker, ZT_OBJ3D_MARKER},
        {zt_obj3d_setstaticgeom, zt_obj3d_unsetstaticgeom, zt_obj3d_isstaticgeom, ZT_OBJ3D_STATICGEOM},
        {zt_obj3d_setdynamicgeom, zt_obj3d_unsetdynamicgeom, zt_obj3d_isdynamicgeom, ZT_OBJ3D_DYNAMICGEOM},
        {zt_obj3d_setfastgeom, zt_obj3d_unsetfastgeom, zt_obj3d_isfastgeom, ZT_OBJ3D_FASTGEOM},
    };
    // The display bit is set beforehand so that an accessor that overwrites the whole flag word,
    // instead of its own bit, is caught.
    obj->flag = ZT_OBJ3D_DISPLAY;
    for (const auto& f : flags) {
        f.set(obj);
        EXPECT_EQ(obj->flag, ZT_OBJ3D_DISPLAY | f.bit) << std::hex << f.bit;
        EXPECT_EQ(f.get(obj), 1) << std::hex << f.bit;
        f.clear(obj);
        EXPECT_EQ(obj->flag, ZT_OBJ3D_DISPLAY) << std::hex << f.bit;
        EXPECT_EQ(f.get(obj), 0) << std::hex << f.bit;
    }
    zt_obj3d_setforcenormal(obj, 0);
    EXPECT_EQ(zt_obj3d_getforcenormal(obj), 1);
    // The level of detail is an on/off setting: 5 reads back as 1.
    zt_obj3d_setlod(obj, 5);
    EXPECT_EQ(zt_obj3d_getlod(obj), 1);
    zt_obj3d_setlod(obj, 0);
    EXPECT_EQ(zt_obj3d_getlod(obj), 0);
    EXPECT_EQ(zt_obj3d_isdisplay(obj), 1);
}

// The transformed-data blocks are made for the counts of their time; readers stay inside them.
TEST_F(ZtObj3dTest, MakepointerSizesTheTransformedBlocks)
{
    zt_tobj3d* obj = quadandtriangle();
    zt_obj3d_makepointer(obj, scene);
    EXPECT_EQ(obj->scn3d, scene);
    EXPECT_EQ(obj->nbpointdst, 5);
    ASSERT_NE(obj->pointdst2d, nullptr);
    ASSERT_NE(obj->pointdst3d, nullptr);
    // The mesh has no normals yet, so no block is made for them.
    EXPECT_EQ(obj->normaldst, nullptr);
    obj->pointdst2d[4] = {1.0f, 2.0f, 3.0f};
    float x = 0;
    float y = 0;
    float z = 0;
    zt_obj3d_getpointdst2d(obj, 4, &x, &y, &z);
    EXPECT_EQ(y, 2.0f);
    // A point added since has no projected point until the blocks are made again.
    zt_obj3d_insertpoint(obj, 9, 9, 9);
    // The mesh now has six points, but the block still holds five. Index 5 must be checked against
    // nbpointdst and not nbpoint, or the read would run past the block.
    zt_obj3d_getpointdst2d(obj, 5, &x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0f);
    zt_obj3d_makepointer(obj, scene);
    EXPECT_EQ(obj->nbpointdst, 6);
}

// The octree's items are the object's faces: makepointer points them at the faces as they stand,
// and an index outside the faces meets nothing.
TEST_F(ZtObj3dTest, MakepointerRefreshesTheOctreeItems)
{
    zt_tobj3d* obj = quadandtriangle();
    zt_array_create(&obj->octree.nbnode, &obj->octree.node, 2, "zt_obj3d_test.cpp", __LINE__);
    zt_toctreenode& root = obj->octree.node[0];
    zt_array_create(&root.nbinclude, &root.include, 2, "zt_obj3d_test.cpp", __LINE__);
    // Face 1 is the triangle, while 2 equals the face count and so must resolve to a null item.
    root.include[0].index = 1;
    root.include[1].index = 2;
    zt_array_create(&root.nbchild, &root.child, 1, "zt_obj3d_test.cpp", __LINE__);
    // Children are stored as node indices too, and makepointer turns index 1 into the address of
    // the second node.
    root.child[0].index = 1;
    zt_obj3d_makepointer(obj, scene);
    EXPECT_EQ(obj->octree.node[0].include[0].item, &obj->face[1]);
    EXPECT_EQ(obj->octree.node[0].include[1].item, nullptr);
    EXPECT_EQ(obj->octree.node[0].child[0].node, &obj->octree.node[1]);
}
} // namespace
