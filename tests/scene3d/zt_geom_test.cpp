/*
 * Checks how scene objects become back-end geometry: vertex arrays of triangles, fans and strips,
 * grouped in face lists by render key. The tests build a scene through the fixture and inspect the
 * meshes, or pass the geometry through an in-memory file to check saving, loading and the refusal
 * of damaged chunks. Strip building is also compared with tstripreference, a slow search over one
 * flat array that is fed the builder's own triangles. The fixture owns one geometry at a time, so
 * pointers into it last until the next build.
 */
#include "engine/scene3d/zt_geom.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"
#include "tests/support/zt_chunckbytes.hpp"

namespace {
constexpr const char kFile[] = "zt_geom_test.cpp";

// Scenes of meshes drawn from back-end geometry, with a welding size of 1/256 so that equal
// corners are recognised, and the pipeline's flag word cleared.
class ZtGeomTest : public ZtScene3dTest
{
protected:
    void SetUp() override
    {
        ZtScene3dTest::SetUp();
        // Emptied so that later checks of the printed text see this test's messages alone.
        output().clear();
        mFlag = ptr_teng3d.flag;
        ptr_teng3d.flag = 0;
        mSettings = zt_field_new();
        zt_field_insertkey(mSettings, "importer_weldingsize", "1", "int1");
        // The settings stay installed for the whole test, because the welding size is asked for
        // again when the reference strips are made.
        zt_sys_setfield(mSettings);
    }

    void TearDown() override
    {
        zt_geom_free(geom);
        // The engine's settings are detached before the field they point to is freed.
        zt_sys_setfield(nullptr);
        zt_field_free(mSettings);
        ptr_teng3d.flag = mFlag;
        ZtScene3dTest::TearDown();
    }

    // A mesh of static geometry over the unit square's corners and (2, 0.5, 0).
    zt_tobj3d* mesh()
    {
        // Points 0 to 3 go round the square. Point 4 lies to its right, so the order 0, 1, 4, 2, 3
        // gives a convex pentagon for the fan tests.
        zt_tobj3d* obj = addobj3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0.5f, 0}});
        obj->flag |= ZT_OBJ3D_STATICGEOM;
        return obj;
    }

    zt_tgeom* build(int mode)
    {
        for (int i = 0; i < scene->nbobj3d; i++)
            zt_obj3d_makepointer(&scene->obj3d[i], scene);
        // Building replaces the earlier geometry, so a list or vertex pointer taken before a
        // second build must be fetched again or its data copied.
        zt_geom_free(geom);
        geom = zt_geom_new(scene, mode);
        return geom;
    }

    zt_tgeomfacelist* list(int meshindex, int index)
    {
        return zt_geom_meshgetindexedfacelist(zt_geom_getindexedmesh(geom, meshindex), index);
    }

    // The GEOM bytes of a geometry.
    static std::string save(const zt_tgeom* g)
    {
        // The geometry is written to a file in memory, so the test leaves nothing on disk.
        zt_filememory_directcreate("geom");
        int handle = -1;
        zt_file_open("geom", &handle, 0);
        zt_geom_savechunck(g, handle);
        zt_file_close(handle);
        void* data = nullptr;
        int size = 0;
        zt_filememory_getbuffer("geom", &data, &size);
        // The bytes are copied into the string before the file that holds them is uninstalled.
        std::string bytes(static_cast<const char*>(data), size_t(size));
        zt_filememory_uninstall("geom");
        return bytes;
    }

    static zt_tgeom* load(const std::string& bytes)
    {
        zt_filememory_directinstall("geom", bytes.data(), int(bytes.size()));
        int handle = -1;
        zt_file_open("geom", &handle, 1);
        // Gives null when the chunk is refused. Otherwise the caller owns the result and frees it
        // itself, as the fixture frees only geom.
        zt_tgeom* g = zt_geom_loadchunck(handle, int(bytes.size()), 0);
        zt_file_close(handle);
        zt_filememory_uninstall("geom");
        return g;
    }

    zt_tgeom* geom = nullptr;

private:
    uint32_t mFlag = 0;
    zt_tfield* mSettings = nullptr;
};

// Corner numbers and flags of a vertex array.
std::vector<int> corners(const zt_tgeomvertex* v, int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; i++)
        out.push_back(v[i].pointface);
    return out;
}

std::vector<int> flags(const zt_tgeomvertex* v, int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; i++)
        out.push_back(v[i].flag);
    return out;
}

TEST_F(ZtGeomTest, QuadInStripModeBecomesOneStripOfFour)
{
    zt_tobj3d* obj = mesh();
    addface(obj, {0, 1, 2, 3});
    ASSERT_NE(build(ZT_GEOM_STRIP), nullptr);
    ASSERT_EQ(zt_geom_getnbmesh(geom), 1);
    zt_tgeommesh* m = zt_geom_getindexedmesh(geom, 0);
    EXPECT_EQ(zt_geom_meshgetobj3d(m), obj);
    EXPECT_EQ(zt_geom_meshgetnbtriangle(m), 2);
    EXPECT_EQ(zt_geom_meshgetnbface(m), 1) << "one primitive";
    ASSERT_EQ(zt_geom_meshgetnbfacelist(m), 1);
    zt_tgeomfacelist* f = list(0, 0);
    EXPECT_EQ(zt_geom_facelistgetnbtriangle(f), 0);
    EXPECT_EQ(zt_geom_facelistgetnbfan(f), 0);
    EXPECT_EQ(f->triangle, nullptr);
    ASSERT_EQ(zt_geom_facelistgetnbstrip(f), 4);
    // The quad is cut into 0 1 2 and 0 2 3. They share the edge between 0 and 2, run in opposite
    // directions, so the second triangle is turned to 3 0 2 and the first one's remaining corner,
    // 1, is put at the end.
    EXPECT_EQ(corners(f->strip, 4), (std::vector<int>{3, 0, 2, 1}));
    // Flag 0 marks the first vertex of a primitive and 1 the vertices that continue it, so strips
    // can lie one after another in a single array.
    EXPECT_EQ(flags(f->strip, 4), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(f->strip[0].point, 3);
    // The count is the length of the primitive that starts at the given index. Index 1 is inside
    // the strip and index 4 is past the array, so both give 0.
    EXPECT_EQ(zt_geom_facelistgetstripprimitivecount(f, 0), 4);
    EXPECT_EQ(zt_geom_facelistgetstripprimitivecount(f, 1), 0) << "flag 1 starts nothing";
    EXPECT_EQ(zt_geom_facelistgetstripprimitivecount(f, 4), 0);
}

// A lone triangle goes to the triangle list when its face list is closed by a change of key,
// and stays a strip in the object's last face list.
TEST_F(ZtGeomTest, LoneStripMovesToTheTriangleListOnAKeyChange)
{
    zt_tobj3d* obj = mesh();
    addface(obj, {0, 1, 2});
    addface(obj, {0, 2, 3});
    // Another material number changes the key between the two triangles. They share an edge and
    // would otherwise pair into one strip of four.
    obj->face[1].material[0] = 1;
    build(ZT_GEOM_STRIP);
    ASSERT_EQ(zt_geom_meshgetnbfacelist(zt_geom_getindexedmesh(geom, 0)), 2);
    EXPECT_EQ(zt_geom_facelistgetnbtriangle(list(0, 0)), 3);
    EXPECT_EQ(list(0, 0)->strip, nullptr);
    EXPECT_EQ(zt_geom_facelistgetnbstrip(list(0, 1)), 3);
    EXPECT_EQ(list(0, 1)->nummaterial3d, 1);
    EXPECT_EQ(list(0, 1)->material3d, nullptr) << "no such material";
    // The lone triangle and the remaining strip count as one primitive each.
    EXPECT_EQ(zt_geom_meshgetnbface(zt_geom_getindexedmesh(geom, 0)), 2);
}

// Strips grow by triangles that share their last edge and join when one ends where another
// starts: a strip of squares in a row is one strip.
TEST_F(ZtGeomTest, RowOfSquaresBecomesOneStrip)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}, {3, 1, 0}});
    obj->flag |= ZT_OBJ3D_DYNAMICGEOM;
    // Points are numbered column by column, so the six triangles use 0 1 2, then 1 2 3, up to 5 6
    // 7. The second triangle of each square lists its first two points in swapped order to keep
    // the winding.
    for (int i = 0; i < 3; i++) {
        addface(obj, {2 * i, 2 * i + 1, 2 * i + 2});
        addface(obj, {2 * i + 2, 2 * i + 1, 2 * i + 3});
    }
    build(ZT_GEOM_STRIP);
    zt_tgeomfacelist* f = list(0, 0);
    ASSERT_EQ(zt_geom_meshgetnbface(zt_geom_getindexedmesh(geom, 0)), 1);
    // Six triangles need 6 + 2 vertices in one strip. Each square pairs into four, and joining
    // drops the two shared vertices: 4 + 4 - 2 = 6, then 6 + 4 - 2 = 8.
    ASSERT_EQ(zt_geom_facelistgetnbstrip(f), 8);
    EXPECT_EQ(zt_geom_facelistgetstripprimitivecount(f, 0), 8);
    // Every three consecutive strip vertices are one of the six triangles' point sets.
    for (int i = 0; i + 2 < 8; i++) {
        int points[3] = {f->strip[i].point, f->strip[i + 1].point, f->strip[i + 2].point};
        std::sort(points, points + 3);
        // Sorted points that span exactly 2 are three neighbouring numbers, which is what each
        // source triangle has.
        EXPECT_EQ(points[2] - points[0], 2) << "triangle " << i;
    }
}

TEST_F(ZtGeomTest, FanAndFanStripModesByCornerCount)
{
    zt_tobj3d* obj = mesh();
    addface(obj, {0, 1, 2});
    addface(obj, {0, 1, 4, 2, 3});
    addface(obj, {0, 1, 2, 3});
    build(ZT_GEOM_FAN);
    zt_tgeomfacelist* f = list(0, 0);
    EXPECT_EQ(zt_geom_facelistgetnbtriangle(f), 3);
    // Fans keep one vertex per corner, so the pentagon and the quad give 5 + 4. The triangle goes
    // to the triangle array instead.
    EXPECT_EQ(zt_geom_facelistgetnbfan(f), 9);
    EXPECT_EQ(zt_geom_facelistgetfanprimitivecount(f, 0), 5);
    // The second fan starts at index 5, right after the five vertices of the pentagon.
    EXPECT_EQ(zt_geom_facelistgetfanprimitivecount(f, 5), 4);
    EXPECT_EQ(corners(f->fan, 5), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(zt_geom_meshgetnbface(zt_geom_getindexedmesh(geom, 0)), 3);

    build(ZT_GEOM_FANSTRIP);
    f = list(0, 0);
    EXPECT_EQ(zt_geom_facelistgetnbfan(f), 5) << "only the pentagon is a fan";
    EXPECT_EQ(zt_geom_facelistgetnbtriangle(f), 0);
    // The lone triangle and the quad's first half have the same corners and winding, so they
    // cannot pair and start as two strips. The quad's second half then pairs with the earlier of
    // them, the lone triangle, which gives a strip of four followed by one of three.
    EXPECT_EQ(zt_geom_facelistgetnbstrip(f), 4 + 3) << "the quad pairs with the triangle";

    build(ZT_GEOM_TRIANGLE);
    // A face of n corners is cut into n - 2 triangles: 1 for the triangle, 3 for the pentagon and
    // 2 for the quad, or 18 vertices.
    EXPECT_EQ(zt_geom_facelistgetnbtriangle(list(0, 0)), 3 * (1 + 3 + 2));
    EXPECT_EQ(flags(list(0, 0)->triangle, 6), (std::vector<int>{0, 1, 1, 0, 1, 1}));
    EXPECT_EQ(zt_geom_meshgetnbtriangle(zt_geom_getindexedmesh(geom, 0)), 6);
}

TEST_F(ZtGeomTest, ModeZeroBuildsNothingAndOtherModesOnlyWire)
{
    zt_tobj3d* obj = mesh();
    addface(obj, {0, 1, 2});
    addface(obj, {0, 2, 3});
    // Render mode 1 is wire. It differs from the first face's mode, so the two faces get separate
    // lists.
    obj->face[1].render[0] = 1;
    EXPECT_EQ(build(ZT_GEOM_NONE), nullptr);
    EXPECT_EQ(zt_geom_new(nullptr, ZT_GEOM_FAN), nullptr);
    // In mode 5 the filled face still gets a face list, but all three of its arrays stay null.
    build(5);
    ASSERT_EQ(zt_geom_meshgetnbfacelist(zt_geom_getindexedmesh(geom, 0)), 2);
    EXPECT_EQ(list(0, 0)->triangle, nullptr);
    EXPECT_EQ(list(0, 0)->fan, nullptr);
    EXPECT_EQ(list(0, 0)->strip, nullptr);
    EXPECT_EQ(zt_geom_facelistgetnbtriangle(list(0, 1)), 3) << "a wire face";
}

// Objects outside back-end geometry and faces that cannot be read take no part.
TEST_F(ZtGeomTest, OnlyGeometryObjectsAndReadableFaces)
{
    // This object has no geometry flag, so the scene's second object becomes mesh 0 and keeps the
    // object number 1.
    addobj3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    addface(&scene->obj3d[0], {0, 1, 2});
    zt_tobj3d* obj = mesh();
    addface(obj, {0, 1, 2});
    addface(obj, {0, 2, 3});
    addface(obj, {1, 2, 3});
    // Two corners make no triangle, and point 99 is outside the object's five points. Both faces
    // are dropped whole, which leaves face 0.
    obj->face[1].nbpointface = 2;
    obj->pointface[obj->face[2].firstpointface + 1].point = 99;
    build(ZT_GEOM_TRIANGLE);
    ASSERT_EQ(zt_geom_getnbmesh(geom), 1);
    EXPECT_EQ(zt_geom_getindexedmesh(geom, 0)->numobj3d, 1);
    EXPECT_EQ(zt_geom_meshgetnbtriangle(zt_geom_getindexedmesh(geom, 0)), 1);
    EXPECT_EQ(zt_geom_facelistgetnbtriangle(list(0, 0)), 3);
}

// Channel 1 comes after every face's channel 0 and counts its triangles again; Gouraud modes
// take the corner's light under the face colour, wire faces the plain face colour.
TEST_F(ZtGeomTest, ChannelsAndColours)
{
    zt_tobj3d* obj = mesh();
    addface(obj, {0, 1, 2});
    addface(obj, {0, 2, 3});
    // The first face has two channels and the second has one. The lists therefore come out as face
    // 0 channel 0, face 1 channel 0 and face 0 channel 1, with a triangle counted for each.
    zt_tobj3dface& two = obj->face[0];
    two.nbchannel = 2;
    two.render[0] = 7;
    two.render[1] = 12;
    two.color[0][1] = 200;
    // Component 0 of a face colour is its alpha and component 1 its red, so this gives channel 1
    // an alpha of 128.
    two.color[1][0] = 128;
    obj->pointface[1].color[1] = 64;
    obj->pointface[1].u[1] = 30.0f;
    obj->pointface[1].v[1] = 40.0f;
    build(ZT_GEOM_TRIANGLE);
    zt_tgeommesh* m = zt_geom_getindexedmesh(geom, 0);
    EXPECT_EQ(zt_geom_meshgetnbtriangle(m), 3);
    ASSERT_EQ(zt_geom_meshgetnbfacelist(m), 3);
    EXPECT_EQ(list(0, 0)->render, 7);
    zt_tgeomvertex* v = zt_geom_facelistgetindexedtriangle(list(0, 0), 1);
    float r = 0, g = 0, b = 0;
    zt_geom_vertexgetcolor(v, &r, &g, &b);
    // The corner's light scales the face colour, with 256 as full light: 200 * 64 / 256 = 50.
    EXPECT_EQ(r, 200.0f * 64.0f / 256.0f);
    EXPECT_EQ(g, 0.0f) << "baked corner colours start black";
    EXPECT_EQ(list(0, 1)->render, 2);
    EXPECT_EQ(list(0, 2)->render, 12);
    EXPECT_EQ(zt_geom_facelistgetalpha(list(0, 2)), 128.0f);
    v = zt_geom_facelistgetindexedtriangle(list(0, 2), 1);
    EXPECT_EQ(zt_geom_vertexgetchannel(v), 1);
    float u = 0, vv = 0;
    zt_geom_vertexgetcoordmap(v, &u, &vv);
    EXPECT_EQ(u, 30.0f);
    EXPECT_EQ(vv, 40.0f);
    float x = 0, y = 0, z = 0;
    zt_geom_vertexgetpos(v, &x, &y, &z);
    EXPECT_EQ(x, 1.0f);
    // A null vertex still writes its outputs, so x goes from 1 back to 0.
    zt_geom_vertexgetpos(nullptr, &x, &y, &z);
    EXPECT_EQ(x, 0.0f);
}

// With the wireframe flag every face whose stored mode is not 1 opens a list of its own.
TEST_F(ZtGeomTest, WireframeFlagGivesWireListsPerFace)
{
    zt_tobj3d* obj = mesh();
    addface(obj, {0, 1, 2, 3});
    addface(obj, {0, 2, 3});
    obj->pointface[2].u[0] = 50.0f;
    ptr_teng3d.flag = ZT_ENG3D_WIREFRAME;
    build(ZT_GEOM_STRIP);
    // Both faces share the same stored key and would fill one list without the flag.
    ASSERT_EQ(zt_geom_meshgetnbfacelist(zt_geom_getindexedmesh(geom, 0)), 2);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(zt_geom_facelistgetrender(list(0, i)), 1);
        EXPECT_EQ(list(0, i)->strip, nullptr);
    }
    EXPECT_EQ(zt_geom_facelistgetnbtriangle(list(0, 0)), 6);
    EXPECT_EQ(list(0, 0)->triangle[1].u, 0.0f) << "wire vertices have no coordinates";
}

TEST_F(ZtGeomTest, UpdateBindsEveryMeshAndAnswersZeroForMissingOnes)
{
    addmaterial("stone");
    zt_tobj3d* obj = mesh();
    addface(obj, {0, 1, 2});
    addface(obj, {0, 2, 3});
    // The scene has one material, so number 5 resolves to nothing and this face's list will fail
    // to bind.
    obj->face[1].material[0] = 5;
    build(ZT_GEOM_FAN);
    // Object and material addresses are not carried through the file. The loaded copy holds their
    // numbers until zt_geom_updatescn3d() looks them up in a scene.
    zt_tgeom* loaded = load(save(geom));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(zt_geom_meshgetobj3d(&loaded->mesh[0]), nullptr) << "unresolved until bound";
    // A missing material makes the answer 0 but does not stop the binding: the scene, the object
    // and the other list's material are set all the same.
    EXPECT_EQ(zt_geom_updatescn3d(loaded, scene), 0) << "material 5 is missing";
    EXPECT_EQ(loaded->scn3d, scene);
    EXPECT_EQ(loaded->mesh[0].obj3d, &scene->obj3d[0]);
    EXPECT_EQ(loaded->mesh[0].facelist[0].material3d, &scene->material[0]);
    EXPECT_EQ(loaded->mesh[0].facelist[1].material3d, nullptr);
    obj->face[1].material[0] = 0;
    // The loaded geometry has its own copy of the material number, so changing the object's face
    // is not enough.
    loaded->mesh[0].facelist[1].nummaterial3d = 0;
    EXPECT_EQ(zt_geom_updatescn3d(loaded, scene), 1);
    // The scene holds one object, so number 3 is out of range. The address from the successful
    // binding before it must be replaced by null.
    loaded->mesh[0].numobj3d = 3;
    EXPECT_EQ(zt_geom_updatescn3d(loaded, scene), 0);
    EXPECT_EQ(loaded->mesh[0].obj3d, nullptr) << "no address of an earlier binding stays";
    EXPECT_EQ(zt_geom_updatescn3d(nullptr, scene), 0);
    EXPECT_EQ(zt_geom_updatescn3d(loaded, nullptr), 0);
    zt_geom_free(loaded);
}

// The addresses point into the live object; vertices naming faces, corners or points outside
// it answer 0.
TEST_F(ZtGeomTest, PointerGettersStayInsideTheObject)
{
    zt_tobj3d* obj = mesh();
    addface(obj, {0, 1, 2});
    addface(obj, {3, 2, 4});
    build(ZT_GEOM_TRIANGLE);
    zt_tgeommesh* m = zt_geom_getindexedmesh(geom, 0);
    // Vertex 4 is the second one of the second triangle: face 1, corner 1, point 2. That face's
    // corners start at index 3 of the object's corner array, so its corner is number 3 + 1 = 4.
    zt_tgeomvertex v = *zt_geom_facelistgetindexedtriangle(list(0, 0), 4);
    ASSERT_EQ(v.face, 1);
    ASSERT_EQ(v.pointface, 1);
    EXPECT_EQ(zt_geom_vertexgetpospointer(m, &v), &obj->pointdst3d[2].x);
    EXPECT_EQ(zt_geom_vertexgetfacecolorpointer(m, &v), obj->face[1].color[0]);
    EXPECT_EQ(zt_geom_vertexgetcolorpointer(m, &v), obj->pointface[4].colordst);
    EXPECT_EQ(zt_geom_vertexgetcoordmappointer(m, &v), obj->pointface[4].u);
    const struct
    {
        const char* name;
        int face, pointface, point;
    } outside[] = {
        {"face past the faces", 2, 0, 0}, {"negative face", -1, 0, 0},        {"corner past the face", 1, 3, 0},
        {"negative corner", 1, -1, 0},    {"point past the points", 1, 0, 5},
    };
    // A position needs a valid face, corner and point together. Colour and coordinate addresses
    // are not checked for the last row, where the face and corner are valid and just the point is
    // out of range.
    for (const auto& c : outside) {
        zt_tgeomvertex bad = v;
        bad.face = c.face;
        bad.pointface = c.pointface;
        bad.point = c.point;
        EXPECT_EQ(zt_geom_vertexgetpospointer(m, &bad), nullptr) << c.name;
        if (c.point == 0) {
            EXPECT_EQ(zt_geom_vertexgetcolorpointer(m, &bad), nullptr) << c.name;
            EXPECT_EQ(zt_geom_vertexgetfacecolorpointer(m, &bad), nullptr) << c.name;
            EXPECT_EQ(zt_geom_vertexgetcoordmappointer(m, &bad), nullptr) << c.name;
        }
    }
    EXPECT_EQ(zt_geom_vertexgetpospointer(nullptr, &v), nullptr);
    EXPECT_EQ(zt_geom_vertexgetcolorpointer(m, nullptr), nullptr);
    // The range is checked against the object's present count at each call, so a vertex made
    // earlier can stop resolving.
    obj->nbface = 1; // a shrunk object: the face is no longer there
    EXPECT_EQ(zt_geom_vertexgetcolorpointer(m, &v), nullptr);
    obj->nbface = 2;
}

TEST_F(ZtGeomTest, GeomRoundTripsByteForByte)
{
    zt_tobj3d* obj = mesh();
    addface(obj, {0, 1, 2, 3});
    addface(obj, {0, 1, 4, 2, 3});
    // A different render mode puts the pentagon in a second list, so the file holds a strip in one
    // list and a fan in the other.
    obj->face[1].render[0] = 19;
    build(ZT_GEOM_FANSTRIP);
    // Values a fresh geometry would hardly hold, one of them negative, show that the identifiers
    // are stored rather than reset on loading.
    list(0, 0)->triangleid = 7;
    list(0, 1)->stripid = -3;
    const std::string bytes = save(geom);
    EXPECT_EQ(bytes.substr(0, 4), "GEOM");
    EXPECT_EQ(zt_testreadle32(bytes, zt_testfindchunck(bytes, "VERS")), 6400);
    zt_tgeom* loaded = load(bytes);
    ASSERT_NE(loaded, nullptr);
    // Saving the loaded copy compares every stored field at once, without listing them here.
    EXPECT_EQ(save(loaded), bytes);
    EXPECT_EQ(loaded->mesh[0].facelist[0].nbstrip, 4);
    EXPECT_EQ(loaded->mesh[0].facelist[0].triangle, nullptr);
    EXPECT_EQ(loaded->mesh[0].facelist[1].nbfan, 5);
    EXPECT_EQ(loaded->mesh[0].facelist[1].trianglepointer, nullptr);
    zt_geom_free(loaded);
    // A null geometry is written as a GEOM chunk with no content.
    EXPECT_EQ(save(nullptr), zt_testchunck("GEOM", ""));
}

// Builds the bytes of a GEOM chunk with one mesh of one face list.
struct tgeombytes
{
    // The counts are written as given, but the data behind them stays one mesh, one face list and
    // three vertices. Changing a count alone makes the chunk disagree with its content.
    bool pack = true;
    int meshes = 1;
    int lists = 1;
    int triangles = 3;
    int fans = 0;

    // A stored vertex is 13 fields of four bytes, or 52 bytes: the flag and twelve others. Zero
    // bits serve for the whole numbers and the floats alike.
    static std::string vertex(int flag)
    {
        std::string v = zt_testle32(flag);
        for (int i = 0; i < 12; i++)
            v += zt_testle32(0);
        return v;
    }

    std::string bytes() const
    {
        std::string list = zt_testle32(12) + zt_testle32(0) + zt_testle32(0) + zt_testle32(triangles);
        for (int i = 0; i < 3; i++)
            list += vertex(i == 0 ? 0 : 1);
        // The fan and strip counts come first, with no vertices after them, then three distinct
        // identifiers. The strip identifier is the last one, which the sound case checks as 3.
        list += zt_testle32(fans) + zt_testle32(0) + zt_testle32(1) + zt_testle32(2) + zt_testle32(3);
        const std::string mesh = zt_testle32(0) + zt_testle32(1) + zt_testle32(1) + zt_testle32(lists) + list;
        return zt_testchunck("GEOM", zt_testchunck("VERS", zt_testle32(6400)) +
                                         (pack ? zt_testchunck("PACK", zt_testle32(0)) : "") +
                                         zt_testchunck("MESH", zt_testle32(meshes) + mesh));
    }
};

TEST_F(ZtGeomTest, CorruptGeomIsRefused)
{
    // The unchanged bytes must load first, otherwise the refusals below could come from a mistake
    // in the builder of the bytes.
    zt_tgeom* sound = load(tgeombytes{}.bytes());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->mesh[0].facelist[0].nbtriangle, 3);
    EXPECT_EQ(sound->mesh[0].facelist[0].stripid, 3);
    zt_geom_free(sound);
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"missing PACK",
         [] {
             tgeombytes t;
             t.pack = false;
             return t.bytes();
         }()},
        {"negative mesh count",
         [] {
             tgeombytes t;
             t.meshes = -1;
             return t.bytes();
         }()},
        {"mesh count beyond the chunk",
         [] {
             tgeombytes t;
             t.meshes = 2;
             return t.bytes();
         }()},
        {"huge mesh count",
         [] {
             tgeombytes t;
             t.meshes = 0x7FFFFFFF;
             return t.bytes();
         }()},
        {"negative face-list count",
         [] {
             tgeombytes t;
             t.lists = -1;
             return t.bytes();
         }()},
        {"face-list count beyond the chunk",
         [] {
             tgeombytes t;
             t.lists = 2;
             return t.bytes();
         }()},
        {"negative vertex count",
         [] {
             tgeombytes t;
             t.triangles = -3;
             return t.bytes();
         }()},
        {"vertex count beyond the chunk",
         [] {
             tgeombytes t;
             // After three vertices 20 bytes of the list are left, while a fourth vertex needs 52.
             t.triangles = 4;
             return t.bytes();
         }()},
        {"huge vertex count",
         [] {
             tgeombytes t;
             // At 52 bytes a vertex this count asks for 13 * 2^32 bytes, which wraps to 0 in 32
             // bits. A size check done with a 32-bit product would let it through.
             t.fans = 0x40000000;
             return t.bytes();
         }()},
    };
    // Counted once the sound geometry is freed, so a refused load that keeps a partly built mesh
    // or list shows up as an extra block.
    const int blocks = zt_lowmem_getnbusedblock();
    for (const auto& c : cases) {
        EXPECT_EQ(load(c.bytes), nullptr) << c.name;
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << c.name;
    }
    zt_tgeom* empty = load(zt_testchunck("GEOM", zt_testchunck("PACK", zt_testle32(0))));
    ASSERT_NE(empty, nullptr) << "no MESH: an empty geometry";
    EXPECT_EQ(zt_geom_getnbmesh(empty), 0);
    zt_geom_free(empty);
    // Must come before the load of the wrong chunk below, which prints this very text. The damaged
    // chunks above are refused without it.
    EXPECT_FALSE(output().printed("not found"));
    EXPECT_EQ(load(zt_testchunck("OTRE", "")), nullptr);
    EXPECT_TRUE(output().printed("zt_geom_loadchunck() error: [GEOM] not found!"));
}

TEST_F(ZtGeomTest, GettersOfNothing)
{
    EXPECT_EQ(zt_geom_getnbmesh(nullptr), 0);
    EXPECT_EQ(zt_geom_getindexedmesh(nullptr, 0), nullptr);
    EXPECT_EQ(zt_geom_meshgetnbfacelist(nullptr), 0);
    EXPECT_EQ(zt_geom_meshgetindexedfacelist(nullptr, 0), nullptr);
    EXPECT_EQ(zt_geom_facelistgetalpha(nullptr), 0.0f);
    EXPECT_EQ(zt_geom_facelistgetindexedfan(nullptr, 0), nullptr);
    EXPECT_EQ(zt_geom_facelistgetfanprimitivecount(nullptr, 0), 0);
    zt_tobj3d* obj = mesh();
    addface(obj, {0, 1, 2});
    build(ZT_GEOM_TRIANGLE);
    EXPECT_EQ(zt_geom_getindexedmesh(geom, 1), nullptr);
    EXPECT_EQ(zt_geom_getindexedmesh(geom, -1), nullptr);
    EXPECT_EQ(zt_geom_facelistgetindexedtriangle(list(0, 0), 3), nullptr);
    // The next list is found by stepping the address, with no check of the count. Here there is
    // one list, so the result points just past the array and must not be read.
    EXPECT_EQ(zt_geom_getnextfacelist(list(0, 0)), list(0, 0) + 1);
    // Drops the vertex arrays and zeroes their counts but leaves the mesh and its face lists in
    // place.
    zt_geom_freevertex(geom);
    EXPECT_EQ(list(0, 0)->triangle, nullptr);
    EXPECT_EQ(zt_geom_facelistgetnbtriangle(list(0, 0)), 0);
    EXPECT_EQ(zt_geom_facelistgetrender(list(0, 0)), 2) << "the key stays";
}

// Two meshes, the first with two face lists holding each kind of vertex array, the second with
// none: freeing returns every block.
TEST_F(ZtGeomTest, FreeReleasesEveryArrayAndTheRecord)
{
    const int blocks = zt_lowmem_getnbusedblock();
    auto* g = static_cast<zt_tgeom*>(zt_mem_clearallocdebug(sizeof(zt_tgeom), kFile, __LINE__));
    zt_array_create(&g->nbmesh, &g->mesh, 2, kFile, __LINE__);
    zt_tgeommesh* m = &g->mesh[0];
    zt_array_create(&m->nbfacelist, &m->facelist, 2, kFile, __LINE__);
    for (int i = 0; i < 2; i++) {
        zt_tgeomfacelist* f = &m->facelist[i];
        zt_array_create(&f->nbtriangle, &f->triangle, 3, kFile, __LINE__);
        zt_array_create(&f->nbfan, &f->fan, 5, kFile, __LINE__);
        zt_array_create(&f->nbstrip, &f->strip, 4, kFile, __LINE__);
    }
    // Shows that the allocations above are counted at all; without this the equality after freeing
    // would prove nothing.
    ASSERT_GT(zt_lowmem_getnbusedblock(), blocks);
    zt_geom_free(g);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    zt_geom_free(nullptr);
}
// The strip building written out plainly over one flat vertex array, rescanning every strip for
// each triangle: the reference the builder's strips must match vertex for vertex.
class tstripreference
{
public:
    explicit tstripreference(float weld) : mWeld(weld) {}

    // Tries the cheapest growth first: pair with a lone triangle, then extend a strip, and start a
    // new strip if neither works. Any of these can make two strips meet, so joining repeats until
    // nothing changes. Each join leaves one strip fewer, so the loop ends.
    void add(zt_tgeomvertex a, zt_tgeomvertex b, zt_tgeomvertex c)
    {
        std::array<zt_tgeomvertex, 3> t = {a, b, c};
        t[0].flag = 0;
        t[1].flag = 1;
        t[2].flag = 1;
        if (!pair(t) && !append(t))
            strips.insert(strips.end(), t.begin(), t.end());
        while (join()) {}
    }

    std::vector<zt_tgeomvertex> strips;

private:
    // Compares position, colour and texture coordinates one by one; face, corner and channel
    // numbers do not count. A difference must be strictly below the welding size, and the negated
    // test makes a NaN unequal. Equality does not carry over: a may match b and b match c while a
    // and c differ, so the order of the searches affects the result.
    bool equal(const zt_tgeomvertex& a, const zt_tgeomvertex& b) const
    {
        const float x[8] = {a.x, a.y, a.z, a.r, a.g, a.b, a.u, a.v};
        const float y[8] = {b.x, b.y, b.z, b.r, b.g, b.b, b.u, b.v};
        for (int i = 0; i < 8; i++)
            if (!(std::fabs(x[i] - y[i]) < mWeld))
                return false;
        return true;
    }

    // Index of each vertex with flag 0, followed by the array's size as an end mark. Strip i
    // covers s[i] up to s[i + 1], and the number of strips is the size of the result less one.
    std::vector<size_t> starts() const
    {
        std::vector<size_t> out;
        for (size_t i = 0; i < strips.size(); i++)
            if (strips[i].flag == 0)
                out.push_back(i);
        out.push_back(strips.size());
        return out;
    }

    // Turning a triangle keeps its winding: r = 1 makes b c a out of a b c.
    static std::array<zt_tgeomvertex, 3> rotated(const std::array<zt_tgeomvertex, 3>& t, int r)
    {
        return {t[size_t(r)], t[size_t(r + 1) % 3], t[size_t(r + 2) % 3]};
    }

    // Makes a strip of four from the new triangle and the first three-vertex strip that shares an
    // edge with it. The edge must run the opposite way in the two triangles, as it does for
    // neighbours of the same winding. For old 0 1 2 and new 0 2 3, the turns 2 0 1 and 3 0 2 match
    // and give 3 0 2 1. When several matches exist, the lowest strip wins, then the lowest turn of
    // the old triangle, then of the new.
    bool pair(const std::array<zt_tgeomvertex, 3>& t)
    {
        const std::vector<size_t> s = starts();
        for (size_t i = 0; i + 1 < s.size(); i++) {
            if (s[i + 1] - s[i] != 3)
                continue;
            const std::array<zt_tgeomvertex, 3> old = {strips[s[i]], strips[s[i] + 1], strips[s[i] + 2]};
            for (int ro = 0; ro < 3; ro++)
                for (int rt = 0; rt < 3; rt++) {
                    const auto o = rotated(old, ro);
                    auto n = rotated(t, rt);
                    if (!equal(n[1], o[1]) || !equal(n[2], o[0]))
                        continue;
                    n[0].flag = 0;
                    n[1].flag = 1;
                    n[2].flag = 1;
                    zt_tgeomvertex last = o[2];
                    last.flag = 1;
                    // The channel of the fourth vertex becomes 0 whatever it was. describe()
                    // prints the channel, so the builder is held to this as well.
                    last.channel = 0;
                    const zt_tgeomvertex four[4] = {n[0], n[1], n[2], last};
                    // Inserting makes room for the fourth vertex and moves later strips up by one;
                    // the copy then overwrites the old three in place.
                    strips.insert(strips.begin() + long(s[i]) + 3, last);
                    std::copy(four, four + 4, strips.begin() + long(s[i]));
                    return true;
                }
        }
        return false;
    }

    // Adds the triangle's free corner to the first strip whose last two vertices form one of its
    // edges. The loop leaves out the last strip: with a single strip, starts() has two entries and
    // the body does not run.
    bool append(const std::array<zt_tgeomvertex, 3>& t)
    {
        const std::vector<size_t> s = starts();
        for (size_t i = 0; i + 2 < s.size(); i++) {
            const size_t end = s[i + 1];
            const zt_tgeomvertex& p = strips[end - 2];
            const zt_tgeomvertex& q = strips[end - 1];
            for (int r = 0; r < 3; r++) {
                const auto n = rotated(t, r);
                // Winding alternates along a strip. After a b c the next triangle runs c b x, so
                // an odd length needs the last two vertices in reverse, while an even length takes
                // them in order.
                const bool odd = (end - s[i]) % 2 == 1;
                if (odd ? equal(n[0], q) && equal(n[1], p) : equal(n[0], p) && equal(n[1], q)) {
                    zt_tgeomvertex c = n[2];
                    c.flag = 1;
                    strips.insert(strips.begin() + long(end), c);
                    return true;
                }
            }
        }
        return false;
    }

    // Looks for a strip b whose first two vertices equal the last two of another strip a, and
    // merges them. In the row of squares, 5 4 3 2 and 3 2 1 0 give 5 4 3 2 1 0. It does one merge
    // and returns, because the start indices are out of date afterwards.
    bool join()
    {
        const std::vector<size_t> s = starts();
        for (size_t a = 0; a + 1 < s.size(); a++)
            for (size_t b = 0; b + 1 < s.size(); b++) {
                const size_t ae = s[a + 1];
                if (a == b || !equal(strips[s[b]], strips[ae - 2]) || !equal(strips[s[b] + 1], strips[ae - 1]))
                    continue;
                std::vector<zt_tgeomvertex> joined(strips.begin() + long(s[a]), strips.begin() + long(ae));
                // The shared two vertices are kept once. They are equal within the welding size
                // but can name other faces and corners, so the choice shows in the comparison: an
                // even length of a takes those of b, an odd length keeps its own.
                if (joined.size() % 2 == 0)
                    std::copy(strips.begin() + long(s[b]), strips.begin() + long(s[b]) + 2, joined.end() - 2);
                joined.insert(joined.end(), strips.begin() + long(s[b]) + 2, strips.begin() + long(s[b + 1]));
                for (size_t k = 0; k < joined.size(); k++)
                    joined[k].flag = k == 0 ? 0 : 1;
                std::vector<zt_tgeomvertex> out;
                for (size_t k = 0; k + 1 < s.size(); k++) {
                    // The merged strip takes the place of b, and a disappears from its own. The
                    // order matters, since later searches take the first match.
                    if (k == b)
                        out.insert(out.end(), joined.begin(), joined.end());
                    else if (k != a)
                        out.insert(out.end(), strips.begin() + long(s[k]), strips.begin() + long(s[k + 1]));
                }
                strips = std::move(out);
                return true;
            }
        return false;
    }

    float mWeld;
};

// One line of text per vertex, so a failed comparison shows readable values. Floats are printed
// with the stream's default six significant digits, and smaller differences do not count.
std::string describe(const zt_tgeomvertex& v)
{
    std::ostringstream out;
    out << v.flag << ' ' << v.face << ' ' << v.pointface << ' ' << v.point << ' ' << v.channel << ' ' << v.x << ' '
        << v.y << ' ' << v.z << ' ' << v.r << ' ' << v.g << ' ' << v.b << ' ' << v.u << ' ' << v.v;
    return out.str();
}

// An empty list may have a null array; with n at 0 it is not read.
std::vector<std::string> describe(const zt_tgeomvertex* v, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; i++)
        out.push_back(describe(v[i]));
    return out;
}

// Random patches of a grid: triangles and quads in row order with neighbours swapped now and
// then, or shuffled, in one winding or either; points doubled a little apart (within the welding
// size or not, around cell-size boundaries) and a few corners of other texture coordinates, so
// that pairing, appending and joining all meet ties and near misses. The strips equal those of
// the reference fed with the same triangles.
TEST_F(ZtGeomTest, StripsMatchThePlainAlgorithmOnRandomMeshes)
{
    for (unsigned seed = 1; seed <= 24; seed++) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // The grid is 4 to 12 squares wide, depending on the seed.
        const int side = 4 + int(seed % 9);
        // With a limit of about 0.0039, copies 0 and 1 weld (0.002 apart). Copy 2 is 0.006 from
        // the first and 0.004 from the second, so it welds with neither, the latter by a narrow
        // margin.
        const float drift[3] = {0.0f, 0.002f, 0.006f}; // the welding size is 1/256
        zt_tobj3d* obj = addobj3d();
        obj->flag |= ZT_OBJ3D_STATICGEOM;
        for (int copy = 0; copy < 3; copy++)
            for (int r = 0; r <= side; r++)
                for (int c = 0; c <= side; c++)
                    zt_obj3d_insertpoint(obj, float(c) * 1.0037f + drift[copy], float(r) * 0.5013f + drift[copy],
                                         float((c * r) % 3));
        const int grid = (side + 1) * (side + 1);
        // Four times in five this is the plain grid point, otherwise the same place in one of the
        // two drifted copies. With side 4 a copy has 25 points, so column 1 of row 2 is 11, 36 or
        // 61.
        const auto point = [&](int c, int r) {
            return c + r * (side + 1) + grid * int(random() % 5 == 0 ? 1 + random() % 2 : 0);
        };
        std::vector<std::vector<int>> faces;
        for (int r = 0; r < side; r++)
            for (int c = 0; c < side; c++) {
                std::vector<int> quad = {point(c, r), point(c, r + 1), point(c + 1, r + 1), point(c + 1, r)};
                // In every third seed about half the squares are reversed, so that neighbours may
                // run their shared edge the same way and fail to match.
                if (seed % 3 == 0 && random() % 2 != 0)
                    std::reverse(quad.begin(), quad.end());
                // Starting at a random corner changes which diagonal cuts the square and which
                // turn of a triangle matches first.
                std::rotate(quad.begin(), quad.begin() + random() % 4, quad.end());
                if (random() % 3 == 0)
                    faces.push_back(quad);
                else {
                    faces.push_back({quad[0], quad[1], quad[2]});
                    faces.push_back({quad[0], quad[2], quad[3]});
                }
            }
        // Even seeds lose the row order entirely, so many short strips are open at once. Odd seeds
        // nearly keep it and mostly grow long strips.
        if (seed % 2 == 0)
            std::shuffle(faces.begin(), faces.end(), random);
        else
            for (size_t i = 0; i + 1 < faces.size(); i++)
                if (random() % 4 == 0)
                    std::swap(faces[i], faces[i + 1]);
        for (const std::vector<int>& face : faces)
            if (face.size() == 3)
                addface(obj, {face[0], face[1], face[2]});
            else
                addface(obj, {face[0], face[1], face[2], face[3]});
        // About one corner in seven gets a coordinate 0.5 away, far beyond the welding size, so
        // corners at the same place do not match there.
        for (int32_t k = 0; k < obj->nbpointface; k++)
            obj->pointface[k].u[0] = random() % 7 == 0 ? 0.5f : 0.0f;

        // The reference is fed the builder's own triangle vertices, so face and corner numbers can
        // be compared too. It copies them before the strip build below frees this geometry.
        build(ZT_GEOM_TRIANGLE);
        const zt_tgeomfacelist* triangles = list(0, 0);
        ASSERT_EQ(zt_geom_meshgetnbfacelist(zt_geom_getindexedmesh(geom, 0)), 1);
        tstripreference reference(zt_eng3d_getweldingsize());
        for (int i = 0; i + 2 < triangles->nbtriangle; i += 3)
            reference.add(triangles->triangle[i], triangles->triangle[i + 1], triangles->triangle[i + 2]);

        build(ZT_GEOM_STRIP);
        const zt_tgeomfacelist* strips = list(0, 0);
        // The single list is also the object's last, so lone triangles stay in the strip array and
        // the reference's strips compare without being split.
        EXPECT_EQ(describe(strips->strip, strips->nbstrip),
                  describe(reference.strips.data(), int(reference.strips.size())));
        obj->flag &= ~uint32_t(ZT_OBJ3D_STATICGEOM); // the next seed's object alone is built
    }
}

} // namespace

namespace {
// The strips of the reference split as a closed face list keeps them: lone three-vertex strips
// go to its triangles when asked, the others stay strips.
std::pair<std::vector<std::string>, std::vector<std::string>> split(const std::vector<zt_tgeomvertex>& strips,
                                                                    bool lonestrips)
{
    // The first part collects the vertices for the triangle array, the second those for the strip
    // array; both keep the order of the strips.
    std::pair<std::vector<std::string>, std::vector<std::string>> out;
    for (size_t start = 0; start < strips.size();) {
        // A strip runs from its start to the next vertex with flag 0, or to the end of the array.
        size_t end = start + 1;
        while (end < strips.size() && strips[end].flag != 0)
            end++;
        std::vector<std::string>& to = lonestrips && end - start == 3 ? out.first : out.second;
        for (size_t k = start; k < end; k++)
            to.push_back(describe(strips[k]));
        start = end;
    }
    return out;
}

// Two objects of squares whose faces change material in runs: every face list of both, built one
// after another with the builder's storage reused, holds the strips of the reference fed with the
// list's triangles.
TEST_F(ZtGeomTest, StripsMatchThePlainAlgorithmInEveryListOfEveryObject)
{
    for (int o = 0; o < 2; o++) {
        const int side = 5 + 3 * o;
        zt_tobj3d* obj = addobj3d();
        obj->flag |= ZT_OBJ3D_STATICGEOM;
        for (int r = 0; r <= side; r++)
            for (int c = 0; c <= side; c++)
                zt_obj3d_insertpoint(obj, float(c), float(r), float(o));
        const auto at = [side](int c, int r) { return c + r * (side + 1); };
        for (int r = 0; r < side; r++)
            for (int c = 0; c < side; c++) {
                addface(obj, {at(c, r), at(c, r + 1), at(c + 1, r + 1)});
                addface(obj, {at(c, r), at(c + 1, r + 1), at(c + 1, r)});
            }
        // The material alternates every 7 faces in the first object and every 8 in the second. A
        // run of 7 ends in the middle of a square, so its two triangles fall in different lists.
        for (int32_t f = 0; f < obj->nbface; f++)
            obj->face[f].material[0] = (f / (7 + o)) % 2;
    }
    build(ZT_GEOM_TRIANGLE);
    // Copies, because the strip build frees the lists they come from. They are stored by mesh and
    // then by list, the order in which index walks them below.
    std::vector<std::vector<zt_tgeomvertex>> triangles;
    for (int m = 0; m < 2; m++)
        for (int k = 0; k < zt_geom_meshgetnbfacelist(zt_geom_getindexedmesh(geom, m)); k++)
            triangles.emplace_back(list(m, k)->triangle, list(m, k)->triangle + list(m, k)->nbtriangle);
    build(ZT_GEOM_STRIP);
    size_t index = 0;
    for (int m = 0; m < 2; m++) {
        const int lists = zt_geom_meshgetnbfacelist(zt_geom_getindexedmesh(geom, m));
        // There are just two materials, so more than two lists means that a returning key opens a
        // new list instead of adding to the earlier one.
        ASSERT_GT(lists, 2);
        for (int k = 0; k < lists; k++, index++) {
            SCOPED_TRACE(testing::Message() << "object " << m << ", list " << k);
            // A fresh reference for each list: strips do not continue across a change of key, and
            // nothing left from the previous list may show in this one.
            tstripreference reference(zt_eng3d_getweldingsize());
            const std::vector<zt_tgeomvertex>& t = triangles[index];
            for (size_t i = 0; i + 2 < t.size(); i += 3)
                reference.add(t[i], t[i + 1], t[i + 2]);
            // Each list but the object's last was closed by a change of key, so its lone strips
            // are expected among the triangles.
            const auto expected = split(reference.strips, k + 1 < lists);
            const zt_tgeomfacelist* f = list(m, k);
            EXPECT_EQ(describe(f->triangle, f->nbtriangle), expected.first);
            EXPECT_EQ(describe(f->strip, f->nbstrip), expected.second);
        }
    }
}
} // namespace
