// The render geometry's script bindings: what zt_geom_ginstall publishes, null records reported,
// a geometry read through the getters with out-results written back, the face lists' own slots,
// and files written and read by name.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

// The published names after "zt_geom_", in order.
const char kNames[] =
    "ginstall getparentclass setparentclass new load save loadchunck savechunck free updatescn3d freevertex "
    "getscn3d getnbmesh getindexedmesh meshfreevertex meshgetnumobj3d meshgetobj3d meshgetnbface "
    "meshgetnbtriangle meshgetnbfacelist meshgetindexedfacelist getnextfacelist facelistgetrender "
    "facelistgetnummaterial3d facelistgetmaterial3d facelistgetalpha facelistgetnbtriangle "
    "facelistgetindexedtriangle facelistgetnbfan facelistgetindexedfan facelistgetnbstrip facelistgetindexedstrip "
    "facelistgettriangleprimitivecount facelistgetfanprimitivecount facelistgetstripprimitivecount "
    "facelistgettriangleid facelistsettriangleid facelistgetfanid facelistsetfanid facelistgetstripid "
    "facelistsetstripid facelistgettrianglepointer facelistsettrianglepointer facelistgetfanpointer "
    "facelistsetfanpointer facelistgetstrippointer facelistsetstrippointer facelistshader vertexgetflag "
    "vertexgetfaceindex vertexgetpointfaceindex vertexgetpointindex vertexgetchannel vertexgetpos vertexgetcolor "
    "vertexgetcoordmap vertexgetpospointer vertexgetfacecolorpointer vertexgetcolorpointer "
    "vertexgetcoordmappointer";

// Splitting the one list gives both the install test and the null-record test their functions, so
// a name added to kNames is covered by both.
std::vector<std::string> verbs() { return zt_bindwords(kNames); }

// The functions answering a pointer.
const char kPointers[] =
    "getparentclass new load loadchunck getscn3d getindexedmesh meshgetobj3d meshgetindexedfacelist "
    "getnextfacelist facelistgetmaterial3d facelistgetindexedtriangle facelistgetindexedfan "
    "facelistgetindexedstrip facelistgettrianglepointer facelistgetfanpointer facelistgetstrippointer "
    "vertexgetpospointer vertexgetfacecolorpointer vertexgetcolorpointer vertexgetcoordmappointer";

std::string full(const std::string& verb) { return "zt_geom_" + verb; }

// Tells which result type a function is published with, and so which run call reads its answer.
// Integer is the fallback: a new function answering a pointer has to be added to kPointers as
// well, or it is checked as an integer.
int kindof(const std::string& verb)
{
    if (verb == "facelistgetalpha")
        return ZT_VEK_TYPEFLOAT;
    return zt_bindlisted(kPointers, verb) ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT;
}

// The geometry of a scene holding one mesh of static geometry: the unit square of two
// triangles on one material, built as a triangle list with the pipeline out of wireframe.
class GeomBind : public ZtBindTest
{
protected:
    // The order matters: the bindings are published and the engine flag saved before the block
    // count is taken, and everything allocated after the count must be gone again when TearDown
    // compares.
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_geom_ginstall(nullptr);
        flag = ptr_teng3d.flag;
        // Cleared before zt_geom_new runs, since the geometry has to be built out of wireframe;
        // TearDown puts the saved value back.
        ptr_teng3d.flag = 0;
        blocks = zt_lowmem_getnbusedblock();
        scene = zt_scn3d_new();
        // The fixture keeps no pointer to the bitmap, so freeing the scene has to release it for
        // the block count to match.
        zt_scn3d_insertmaterial3d(scene, zt_bitmap_create("stone", 8, 8, 16), 0);
        zt_scn3d_insertobj3d(scene, "square", 0.0f, 0.0f, 0.0f);
        zt_tobj3d* obj = &scene->obj3d[0];
        // Points are numbered in insertion order, 0 to 3 around the square, so point 3 is (0, 1,
        // 0). The faces below and the expected vertex indices rely on this.
        for (const zt_testpoint& p : {zt_testpoint{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
            zt_obj3d_insertpoint(obj, p.x, p.y, p.z);
        // Both faces share the diagonal from point 0 to point 2 and run the same way round.
        zt_obj3d_insertface(obj, 0, 1, 2);
        zt_obj3d_insertface(obj, 0, 2, 3);
        // Only face 1 gets a colour, with alpha 128. That difference splits the mesh into two face
        // lists although both faces use the same material.
        zt_obj3d_setfacecolor(obj, 1, 0, 128, 10, 20, 30);
        // Face 1, channel 0, corner 2: the corner that lies on point 3.
        zt_obj3d_setpointfacecoordmap(obj, 1, 0, 2, 64.0f, 32.0f);
        obj->flag |= ZT_OBJ3D_STATICGEOM;
        zt_obj3d_makepointer(obj, scene);
        // Built last, once points, faces, colour and coordinates are in place, because the tests
        // read all of them back through the geometry.
        geom = zt_geom_new(scene, ZT_GEOM_TRIANGLE);
        // From here the scene answers for the geometry: TearDown frees the scene alone and still
        // expects no block left over.
        zt_scn3d_setgeom(scene, geom);
    }
    void TearDown() override
    {
        zt_scn3d_free(scene);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ptr_teng3d.flag = flag;
        ZtBindTest::TearDown();
    }
    // A null with the type const void*, so that args receives a pointer argument; a bare nullptr
    // has a type of its own.
    static const void* none() { return nullptr; }
    // Out-results come back in the parameter slots themselves. Slot 0 carries the record, so a
    // getter's first out-value is in slot 1.
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    // Fills count slots from first with -7, a value no test here expects from a getter, so an
    // unwanted write shows. For example, mark(1, 3) covers slots 1, 2 and 3.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetfloatparameter(slot, -7.0f);
    }
    zt_tgeommesh* mesh() const { return &geom->mesh[0]; }

    zt_tscn3d* scene = nullptr;
    zt_tgeom* geom = nullptr;

private:
    int blocks = 0;
    uint32_t flag = 0;
};

TEST_F(GeomBind, InstallPublishesEveryFunctionInOrder)
{
    const std::vector<std::string> words = verbs();
    std::vector<std::string> texts;
    std::vector<zt_bindname> names;
    for (const std::string& verb : words)
        texts.push_back(full(verb));
    // A second loop is needed because c_str() points into the strings of texts. Taken while texts
    // was still growing, a pointer could be left dangling when the vector moved its elements.
    for (size_t k = 0; k < words.size(); k++)
        names.push_back({texts[k].c_str(), kindof(words[k])});
    ASSERT_EQ(names.size(), 60u);
    // SetUp has already published the functions, so they are dropped before checkinstall is given
    // the install function to run.
    zt_plugin_callbackfree();
    checkinstall(zt_geom_ginstall, names);
}

// Every function of a record reports a null one, answers 0 (null, 0.0) and writes no out-value.
TEST_F(GeomBind, NullRecordsAreReported)
{
    // These are left out because a null record is not their case: load, for one, takes a file
    // name.
    const std::set<std::string> recordless = {"ginstall", "load", "loadchunck"};
    for (const std::string& verb : verbs()) {
        if (recordless.count(verb) != 0)
            continue;
        const std::string name = full(verb);
        args(none());
        mark(1, 3);
        if (kindof(verb) == ZT_VEK_TYPEPOINTER)
            EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
        else if (kindof(verb) == ZT_VEK_TYPEFLOAT)
            EXPECT_EQ(runfloat(name.c_str()), 0.0f) << name;
        else
            EXPECT_EQ(runint(name.c_str()), 0) << name;
        EXPECT_TRUE(reported("zt_geom.cpp")) << name;
        for (int slot = 1; slot < 4; slot++)
            EXPECT_EQ(outfloat(slot), -7.0f) << name << " wrote " << slot;
    }
}

// Walks down from geometry to mesh, face list and vertex, each getter's answer becoming the next
// call's record. The pointers are asserted, so a wrong one stops the test before it is used
// further.
TEST_F(GeomBind, TheGeometryIsReadThroughItsGetters)
{
    args(static_cast<const void*>(geom));
    EXPECT_EQ(runint("zt_geom_getnbmesh"), 1);
    EXPECT_EQ(runvoid("zt_geom_getscn3d"), scene);
    args(static_cast<const void*>(geom), 0);
    ASSERT_EQ(runvoid("zt_geom_getindexedmesh"), mesh());
    args(static_cast<const void*>(mesh()));
    EXPECT_EQ(runint("zt_geom_meshgetnumobj3d"), 0);
    EXPECT_EQ(runvoid("zt_geom_meshgetobj3d"), &scene->obj3d[0]);
    EXPECT_EQ(runint("zt_geom_meshgetnbtriangle"), 2);
    EXPECT_EQ(runint("zt_geom_meshgetnbfacelist"), 2) << "the second face has a colour of its own";
    args(static_cast<const void*>(mesh()), 1);
    auto* list = static_cast<zt_tgeomfacelist*>(runvoid("zt_geom_meshgetindexedfacelist"));
    ASSERT_EQ(list, &mesh()->facelist[1]);
    args(static_cast<const void*>(list));
    EXPECT_EQ(runfloat("zt_geom_facelistgetalpha"), 128.0f);
    EXPECT_EQ(runint("zt_geom_facelistgetrender"), 2);
    // A face list counts corners, not triangles: its single triangle gives 3, while the mesh count
    // above gives 2 for two triangles.
    EXPECT_EQ(runint("zt_geom_facelistgetnbtriangle"), 3);
    EXPECT_EQ(runint("zt_geom_facelistgetnbfan"), 0);
    args(static_cast<const void*>(list), 0);
    EXPECT_EQ(runint("zt_geom_facelistgettriangleprimitivecount"), 3);
    args(static_cast<const void*>(list), 2);
    auto* vertex = static_cast<zt_tgeomvertex*>(runvoid("zt_geom_facelistgetindexedtriangle"));
    ASSERT_EQ(vertex, &list->triangle[2]);

    // The third corner of the second face: point 3, coordinates (64, 32) on channel 0.
    args(static_cast<const void*>(vertex));
    EXPECT_EQ(runint("zt_geom_vertexgetfaceindex"), 1);
    EXPECT_EQ(runint("zt_geom_vertexgetpointfaceindex"), 2);
    EXPECT_EQ(runint("zt_geom_vertexgetpointindex"), 3);
    EXPECT_EQ(runint("zt_geom_vertexgetflag"), 1);
    // The three floats provide slots 1 to 3 for the out-values. The vertex stays in slot 0, so the
    // colour and coordinate calls below reuse these arguments and overwrite the slots.
    args(static_cast<const void*>(vertex), 0.0f, 0.0f, 0.0f);
    runint("zt_geom_vertexgetpos");
    EXPECT_EQ(outfloat(1), 0.0f);
    EXPECT_EQ(outfloat(2), 1.0f);
    runint("zt_geom_vertexgetcolor");
    EXPECT_EQ(outfloat(1), 10.0f);
    EXPECT_EQ(outfloat(3), 30.0f);
    runint("zt_geom_vertexgetcoordmap");
    EXPECT_EQ(outfloat(1), 64.0f);
    EXPECT_EQ(outfloat(2), 32.0f);

    // Live addresses take the mesh first.
    args(static_cast<const void*>(mesh()), static_cast<const void*>(vertex));
    // The address lies in the object's own point array, at point 3, not in the vertex record.
    EXPECT_EQ(runvoid("zt_geom_vertexgetpospointer"), &scene->obj3d[0].pointdst3d[3].x);
    EXPECT_EQ(runvoid("zt_geom_vertexgetcolorpointer"), zt_geom_vertexgetcolorpointer(mesh(), vertex));
    EXPECT_NE(runvoid("zt_geom_vertexgetcoordmappointer"), nullptr);
}

// Ids and driver handles are three slots each of the face list, apart from one another.
TEST_F(GeomBind, IdsAndHandlesAreSlotsOfTheirOwn)
{
    const void* list = &mesh()->facelist[0];
    const char* kinds[] = {"triangle", "fan", "strip"};
    // Only the addresses matter: three distinct pointers to serve as handles.
    int handles[3] = {};
    // All six slots are set before any is read, so two functions sharing a slot would show up as a
    // wrong value in the second loop.
    for (int k = 0; k < 3; k++) {
        args(list, 10 + k);
        runint((std::string("zt_geom_facelistset") + kinds[k] + "id").c_str());
        args(list, static_cast<const void*>(&handles[k]));
        runint((std::string("zt_geom_facelistset") + kinds[k] + "pointer").c_str());
    }
    for (int k = 0; k < 3; k++) {
        args(list);
        EXPECT_EQ(runint((std::string("zt_geom_facelistget") + kinds[k] + "id").c_str()), 10 + k) << kinds[k];
        EXPECT_EQ(runvoid((std::string("zt_geom_facelistget") + kinds[k] + "pointer").c_str()), &handles[k])
            << kinds[k];
    }
    EXPECT_EQ(zt_geom_facelistgettrianglepointer(&mesh()->facelist[0]), &handles[0]);
    EXPECT_EQ(mesh()->facelist[0].stripid, 12);
    // The handles point into this function's stack, which is gone by the time TearDown frees the
    // geometry, so they are cleared first.
    for (zt_tgeomfacelist* l = mesh()->facelist; l < mesh()->facelist + mesh()->nbfacelist; l++)
        l->trianglepointer = l->fanpointer = l->strippointer = nullptr;
}

// Files named by the script: the geometry written whole and read back, bound to the scene by
// the script.
TEST_F(GeomBind, FilesAreWrittenAndReadByName)
{
    zt_testfolder disc;
    args(static_cast<const void*>(geom), "square.geo");
    runint("zt_geom_save");
    args("square.geo");
    auto* loaded = static_cast<zt_tgeom*>(runvoid("zt_geom_load"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->nbmesh, 1);
    EXPECT_EQ(loaded->mesh[0].nbfacelist, 2);
    EXPECT_EQ(loaded->mesh[0].obj3d, nullptr) << "not bound yet";
    // A loaded geometry has no object pointers until it is given a scene; the call then points
    // mesh 0 at the scene's object 0.
    args(static_cast<const void*>(loaded), static_cast<const void*>(scene));
    EXPECT_EQ(runint("zt_geom_updatescn3d"), 1);
    EXPECT_EQ(loaded->mesh[0].obj3d, &scene->obj3d[0]);
    EXPECT_EQ(loaded->mesh[0].facelist[1].triangle[2].u, 64.0f);
    // The loaded geometry was never handed to the scene with zt_scn3d_setgeom, so it is freed
    // here; otherwise its blocks would fail the count in TearDown.
    args(static_cast<const void*>(loaded));
    runint("zt_geom_free");

    args("missing.geo");
    EXPECT_EQ(runvoid("zt_geom_load"), nullptr);
}
} // namespace
