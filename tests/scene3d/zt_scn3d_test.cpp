#include <cmath>
#include <string>
#include <vector>

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"

namespace {

// What the back end was asked, through the platform's hooks.
struct tbackend
{
    void* statichandle = nullptr;
    void* dynamichandle = nullptr;
    std::vector<std::string> calls;
};
tbackend g_backend;

void* loadstatic(zt_tvekcontainer*, zt_tplugin*)
{
    g_backend.calls.push_back("loadstatic");
    return g_backend.statichandle;
}

void* loaddynamic(zt_tvekcontainer*, zt_tplugin*)
{
    g_backend.calls.push_back("loaddynamic");
    return g_backend.dynamichandle;
}

int unloadstatic(zt_tvekcontainer*, zt_tplugin*)
{
    g_backend.calls.push_back(zt_plugin_callbackgetvoidparameter(0) == g_backend.statichandle ? "unloadstatic" : "?");
    return 0;
}

int unloaddynamic(zt_tvekcontainer*, zt_tplugin*)
{
    g_backend.calls.push_back(zt_plugin_callbackgetvoidparameter(0) == g_backend.dynamichandle ? "unloaddynamic" : "?");
    return 0;
}

int loadmaterial(zt_tvekcontainer*, zt_tplugin*)
{
    g_backend.calls.push_back("loadmaterial" + std::to_string(zt_plugin_callbackgetintparameter(0)));
    return 0;
}

int unloadmaterial(zt_tvekcontainer*, zt_tplugin*)
{
    g_backend.calls.push_back("unloadmaterial");
    return 0;
}

constexpr uint32_t kGeomFlags = ZT_OBJ3D_STATICGEOM | ZT_OBJ3D_DYNAMICGEOM | ZT_OBJ3D_FASTGEOM;

// A scene installed on the hardware back end, whose render operations are hooks that record the
// calls; the pipeline's flag word is the test's.
class ZtScn3dTest : public ZtScene3dTest
{
protected:
    void SetUp() override
    {
        ZtScene3dTest::SetUp();
        g_backend = {};
        g_backend.statichandle = &g_backend.statichandle;
        g_backend.dynamichandle = &g_backend.dynamichandle;
        ptr_teng3d = {};
        ptr_teng3d.flag = ZT_ENG3D_HARDWARE;
        zt_plugin_install();
        zt_plugin_callbackinsert("zt_driver_render3dloadstaticgeomcb", loadstatic);
        zt_plugin_callbackinsert("zt_driver_render3dloaddynamicgeomcb", loaddynamic);
        zt_plugin_callbackinsert("zt_driver_render3dunloadstaticgeomcb", unloadstatic);
        zt_plugin_callbackinsert("zt_driver_render3dunloaddynamicgeomcb", unloaddynamic);
        zt_plugin_callbackinsert("zt_driver_render3dloadmaterialcb", loadmaterial);
        zt_plugin_callbackinsert("zt_driver_render3dunloadmaterialcb", unloadmaterial);
    }

    void TearDown() override
    {
        zt_plugin_uninstall();
        ptr_teng3d = {};
        ZtScene3dTest::TearDown();
    }

    // A triangle over three points, in a new object.
    zt_tobj3d* triangle()
    {
        zt_tobj3d* obj = addobj3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        addface(obj, {0, 1, 2});
        return obj;
    }

    // An object with two channels on its face, and one whose face uses a material index past the
    // materials: the first may be static, dynamic but not fast, the second all three.
    void meshes()
    {
        addmaterial("stone");
        zt_tobj3d* two = triangle();
        two->face[0].nbchannel = 2;
        zt_tobj3d* missing = triangle();
        missing->face[0].material[0] = 7;
    }
};

TEST_F(ZtScn3dTest, EmptySceneInstallsAndFrees)
{
    ptr_teng3d.flag |= ZT_ENG3D_STATICGEOM | ZT_ENG3D_DYNAMICGEOM;
    zt_scn3d_install(scene);
    EXPECT_EQ(scene->envlightcolor[1], 255.0f);
    zt_scn3d_uninstall(scene);
    zt_scn3d_install(nullptr);
    zt_scn3d_uninstall(nullptr);
    zt_scn3d_free(nullptr);
    zt_scn3d_setenvlightcolor(nullptr, 1, 2, 3);
    EXPECT_EQ(g_backend.calls, (std::vector<std::string>{"loadstatic", "loaddynamic", "loadmaterial0", "unloadmaterial",
                                                          "unloadstatic", "unloaddynamic"}));
}

// Which back-end geometry an install asks for, and which object flags it leaves, by pipeline and
// scene flags and the handles the back end gives.
TEST_F(ZtScn3dTest, InstallLoadsTheGeometryThePipelineAndSceneAllow)
{
    meshes();
    const uint32_t both = ZT_ENG3D_STATICGEOM | ZT_ENG3D_DYNAMICGEOM | ZT_ENG3D_BACKENDCLIP;
    struct
    {
        const char* what;
        uint32_t pipeline;
        uint32_t sceneflag;
        bool handles;
        std::vector<std::string> calls;
        uint32_t flags0;
        uint32_t flags1;
    } cases[] = {
        {"both loaded", both, 0, true, {"loadstatic", "loaddynamic"}, ZT_OBJ3D_STATICGEOM,
         ZT_OBJ3D_STATICGEOM | ZT_OBJ3D_FASTGEOM},
        {"nothing given", both, 0, false, {"loadstatic", "loaddynamic"}, 0, ZT_OBJ3D_FASTGEOM},
        {"wireframe", both | ZT_ENG3D_WIREFRAME, 0, true, {}, 0, ZT_OBJ3D_FASTGEOM},
        {"scene without static geometry", both, ZT_SCN3D_NOSTATICGEOM, true, {"loaddynamic"}, ZT_OBJ3D_DYNAMICGEOM,
         ZT_OBJ3D_DYNAMICGEOM | ZT_OBJ3D_FASTGEOM},
        {"scene without dynamic geometry", both, ZT_SCN3D_NODYNAMICGEOM, true, {"loadstatic"}, ZT_OBJ3D_STATICGEOM,
         ZT_OBJ3D_STATICGEOM | ZT_OBJ3D_FASTGEOM},
        {"pipeline without either", ZT_ENG3D_BACKENDCLIP, 0, true, {}, 0, ZT_OBJ3D_FASTGEOM},
        {"back end that does not clip", ZT_ENG3D_STATICGEOM, 0, true, {"loadstatic"}, ZT_OBJ3D_STATICGEOM,
         ZT_OBJ3D_STATICGEOM},
    };
    for (const auto& c : cases) {
        ptr_teng3d.flag = ZT_ENG3D_HARDWARE | c.pipeline;
        scene->flag = c.sceneflag | ZT_SCN3D_NOMATERIAL;
        g_backend.calls.clear();
        void* handle = c.handles ? &g_backend : nullptr;
        g_backend.statichandle = handle;
        g_backend.dynamichandle = handle;
        zt_scn3d_install(scene);
        EXPECT_EQ(g_backend.calls, c.calls) << c.what;
        EXPECT_EQ(scene->obj3d[0].flag & kGeomFlags, c.flags0) << c.what;
        EXPECT_EQ(scene->obj3d[1].flag & kGeomFlags, c.flags1) << c.what;
        zt_scn3d_uninstall(scene);
    }
}

TEST_F(ZtScn3dTest, UninstallUnloadsWhatInstallLoaded)
{
    meshes();
    ptr_teng3d.flag |= ZT_ENG3D_STATICGEOM | ZT_ENG3D_DYNAMICGEOM | ZT_ENG3D_BACKENDCLIP;
    scene->flag = ZT_SCN3D_NOSTATICGEOM;
    zt_scn3d_install(scene);
    EXPECT_EQ(scene->staticgeom, nullptr);
    EXPECT_EQ(scene->dynamicgeom, g_backend.dynamichandle);
    g_backend.calls.clear();
    zt_scn3d_uninstall(scene);
    EXPECT_EQ(g_backend.calls, (std::vector<std::string>{"unloadmaterial", "unloaddynamic"}));
    EXPECT_EQ(scene->dynamicgeom, nullptr);
    for (int i = 0; i < scene->nbobj3d; i++)
        EXPECT_EQ(scene->obj3d[i].flag & kGeomFlags, 0u) << i;
}

// Faces drawn from back-end geometry: one-sided, not depth-sorted, each channel in a drawn mode
// with a material that does not animate (a material index past the array names none).
TEST_F(ZtScn3dTest, CheckgeomClassesObjectsByTheirFaces)
{
    addmaterial("plain");
    addmaterial("waves", ZT_MATERIAL3D_WAVE);
    struct
    {
        const char* what;
        void (*edit)(zt_tobj3d*);
        uint32_t flags;
    } cases[] = {
        {"plain", [](zt_tobj3d*) {}, kGeomFlags},
        {"two-sided", [](zt_tobj3d* o) { o->face[0].flag |= ZT_OBJ3D_FACETWOSIDED; }, ZT_OBJ3D_FASTGEOM},
        {"depth-sorted", [](zt_tobj3d* o) { zt_obj3d_setfacerender(o, 0, 0, 3); }, 0},
        {"wire, not sorted", [](zt_tobj3d* o) { o->face[0].render[0] = 1; }, ZT_OBJ3D_FASTGEOM},
        {"animated material", [](zt_tobj3d* o) { o->face[0].material[0] = 1; }, 0},
        {"animated second channel",
         [](zt_tobj3d* o) {
             o->face[0].nbchannel = 2;
             o->face[0].material[1] = 1;
         },
         0},
        {"no material", [](zt_tobj3d* o) { o->face[0].material[0] = 99; }, kGeomFlags},
        {"morph frames", [](zt_tobj3d* o) { o->nbmorphanim = 2; }, ZT_OBJ3D_DYNAMICGEOM | ZT_OBJ3D_FASTGEOM},
        {"sprite", zt_obj3d_setsprite, ZT_OBJ3D_DYNAMICGEOM | ZT_OBJ3D_FASTGEOM},
        {"environment map", zt_obj3d_setenvmap, ZT_OBJ3D_DYNAMICGEOM | ZT_OBJ3D_FASTGEOM},
        {"two channels", [](zt_tobj3d* o) { o->face[0].nbchannel = 2; },
         ZT_OBJ3D_STATICGEOM | ZT_OBJ3D_DYNAMICGEOM},
    };
    for (const auto& c : cases) {
        zt_tobj3d* obj = triangle();
        c.edit(obj);
    }
    scene->flag = 0;
    zt_scn3d_checkgeom(scene);
    for (int i = 0; i < scene->nbobj3d; i++) {
        uint32_t expected = cases[i].flags;
        if ((expected & ZT_OBJ3D_STATICGEOM) != 0)
            expected &= ~ZT_OBJ3D_DYNAMICGEOM; // a static object is not also dynamic
        EXPECT_EQ(scene->obj3d[i].flag & kGeomFlags, expected) << cases[i].what;
    }
    scene->flag = ZT_SCN3D_NOSTATICGEOM | ZT_SCN3D_NODYNAMICGEOM;
    zt_scn3d_checkgeom(scene);
    EXPECT_EQ(scene->obj3d[0].flag & kGeomFlags, ZT_OBJ3D_FASTGEOM);
}

// Pictures named after a type-4 material's picture with 0, 1, 2 ... appended are its frames,
// chained into a ring that closes on the first.
TEST_F(ZtScn3dTest, AnimatedMaterialsChainIntoRings)
{
    struct
    {
        const char* what;
        std::vector<const char*> pictures;
        std::vector<int32_t> types;
        std::vector<int32_t> next;
    } cases[] = {
        {"no frames", {"fire"}, {4}, {-1}},
        {"one frame", {"fire", "fire0"}, {4, 0}, {1, 0}},
        {"three frames", {"water1", "water", "WATER0", "water2"}, {0, 4, 0, 0}, {3, 2, 0, 1}},
        {"frames not numbered from 0", {"lava", "lava1"}, {4, 0}, {-1, -1}},
        {"not a texture animation", {"sand", "sand0"}, {3, 0}, {-1, -1}},
    };
    scene->flag = ZT_SCN3D_NOMATERIAL;
    for (const auto& c : cases) {
        zt_scn3d_free(scene);
        scene = zt_scn3d_new();
        scene->flag = ZT_SCN3D_NOMATERIAL;
        for (size_t i = 0; i < c.pictures.size(); i++)
            addmaterial(c.pictures[i], c.types[i]);
        zt_scn3d_install(scene);
        for (int32_t i = 0; i < scene->nbmaterial; i++) {
            EXPECT_EQ(scene->material[i].nextmaterialindex, c.next[size_t(i)]) << c.what << " " << i;
            EXPECT_EQ(scene->material[i].handle3dindex, i);
        }
    }
}

// A picture name too long to take a frame number has no frames: the cut name would find the
// material itself (or its twin) again and again.
TEST_F(ZtScn3dTest, LongestPictureNameHasNoFrames)
{
    scene->flag = ZT_SCN3D_NOMATERIAL;
    const std::string longest(ZT_STR_MAXLENGTH, 'f');
    addmaterial(longest.c_str(), ZT_MATERIAL3D_TEXTURE);
    addmaterial(longest.c_str(), ZT_MATERIAL3D_TEXTURE);
    addmaterial(std::string(ZT_STR_MAXLENGTH - 1, 'g').c_str(), ZT_MATERIAL3D_TEXTURE);
    addmaterial((std::string(ZT_STR_MAXLENGTH - 1, 'g') + "0").c_str());
    zt_scn3d_install(scene);
    EXPECT_EQ(scene->material[0].nextmaterialindex, -1);
    EXPECT_EQ(scene->material[1].nextmaterialindex, -1);
    EXPECT_EQ(scene->material[2].nextmaterialindex, 3) << "a name with room for one digit still chains";
    EXPECT_EQ(scene->material[3].nextmaterialindex, 2);
}

// The flipping flag follows the chains the install builds, not indices an earlier state left.
TEST_F(ZtScn3dTest, FlippingFlagFollowsTheRebuiltChains)
{
    scene->flag = ZT_SCN3D_NOMATERIAL;
    addmaterial("fire", ZT_MATERIAL3D_TEXTURE);
    zt_tobj3d* obj = triangle();
    scene->material[0].nextmaterialindex = 0; // stale: there is no frame
    obj->flag |= ZT_OBJ3D_ANIMMATERIAL;
    zt_scn3d_install(scene);
    EXPECT_EQ(scene->obj3d[0].flag & ZT_OBJ3D_ANIMMATERIAL, 0u);

    addmaterial("fire0");
    scene->material[0].nextmaterialindex = -1; // stale: a frame was added
    zt_scn3d_install(scene);
    EXPECT_EQ(scene->material[0].nextmaterialindex, 1);
    EXPECT_EQ(scene->obj3d[0].flag & ZT_OBJ3D_ANIMMATERIAL, ZT_OBJ3D_ANIMMATERIAL);
}

TEST_F(ZtScn3dTest, EnvironmentColourIsClampedAndMarksObjectsOnChange)
{
    triangle();
    triangle();
    zt_scn3d_setenvlightcolor(scene, 300.0f, -5.0f, 128.0f);
    EXPECT_EQ(scene->envlightcolor[0], 255.0f);
    EXPECT_EQ(scene->envlightcolor[1], 0.0f);
    EXPECT_EQ(scene->envlightcolor[2], 128.0f);
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(zt_obj3d_isdynamiclightset(&scene->obj3d[i]), 1);
    for (int i = 0; i < 2; i++)
        scene->obj3d[i].flag = 0;
    zt_scn3d_setenvlightcolor(scene, 255.0f, 0.0f, 128.0f);
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(scene->obj3d[i].flag, 0u);
    zt_scn3d_setenvlightcolor(scene, NAN, 0.0f, 128.0f);
    EXPECT_EQ(scene->envlightcolor[0], 0.0f);
}

// The reset after a draw gives lit objects their baked colours scaled by the environment colour,
// and marks them; the next reset without light clears the mark. Unlit objects are left alone.
TEST_F(ZtScn3dTest, ResetRestoresBakedColoursOfLitObjects)
{
    scene->flag = ZT_SCN3D_NOMATERIAL;
    zt_tobj3d* obj = triangle();
    for (int k = 0; k < 3; k++) {
        zt_obj3d_setpointfacecolor(obj, 0, k, 9, 200, 100, 255);
        obj->pointface[k].colordst[0] = 77;
    }
    zt_scn3d_install(scene);
    obj = &scene->obj3d[0];
    EXPECT_EQ(obj->flag & (ZT_OBJ3D_DYNAMICLIGHT | ZT_OBJ3D_RESETDYNAMICLIGHT), ZT_OBJ3D_RESETDYNAMICLIGHT);
    EXPECT_EQ(obj->pointface[2].colordst[1], 200);
    EXPECT_EQ(obj->pointface[2].colordst[3], 255);
    EXPECT_EQ(obj->pointface[2].colordst[0], 77) << "alpha is not the reset's";

    zt_scn3d_setenvlightcolor(scene, 128.0f, 255.0f, 0.0f);
    obj->flag |= ZT_OBJ3D_DYNAMICUV;
    zt_scn3d_resetlightuv(scene);
    EXPECT_EQ(obj->pointface[0].colordst[1], (200 * 128) >> 8); // factor 256 x 128 / 255 = 128
    EXPECT_EQ(obj->pointface[0].colordst[2], 100);
    EXPECT_EQ(obj->pointface[0].colordst[3], 0);
    EXPECT_EQ(obj->flag & ZT_OBJ3D_DYNAMICUV, 0u);

    obj->pointface[0].colordst[1] = 1;
    zt_scn3d_resetlightuv(scene);
    EXPECT_EQ(obj->flag & ZT_OBJ3D_RESETDYNAMICLIGHT, 0u);
    EXPECT_EQ(obj->pointface[0].colordst[1], 1) << "not lit: untouched";
}

TEST_F(ZtScn3dTest, InstallPreparesEveryObject)
{
    scene->flag = ZT_SCN3D_NOMATERIAL;
    zt_tobj3d* obj = triangle();
    zt_array_create(&obj->octree.nbnode, &obj->octree.node, 2, "zt_scn3d_test.cpp", __LINE__);
    obj->octree.node[1].flag = ZT_OCTREE_NODESKIP | 4;
    obj->flag |= kGeomFlags;
    zt_scn3d_install(scene);
    EXPECT_EQ(scene->obj3d[0].scn3d, scene);
    EXPECT_EQ(scene->obj3d[0].octree.node[1].flag, 4u);
    EXPECT_EQ(scene->obj3d[0].flag & kGeomFlags, 0u) << "no back end loaded, no clipping back end";
}

// A wrapper pair that counts its deletions.
int g_deleted;
void deleted(void*) { g_deleted++; }

// Freeing a scene deletes the wrappers of the scene, its materials, its objects and their
// octrees, each once, and leaves no block behind (the fixture checks).
TEST_F(ZtScn3dTest, FreeDeletesEveryWrapper)
{
    g_deleted = 0;
    addmaterial("a");
    addmaterial("b");
    scene->material[1].wrapper = &g_deleted;
    scene->material[1].deletecallback = deleted;
    zt_tobj3d* obj = triangle();
    zt_obj3d_setparentclass(obj, &g_deleted, deleted);
    obj->octree.parentclass = &g_deleted;
    obj->octree.parentclassdelete = deleted;
    zt_array_create(&obj->octree.nbnode, &obj->octree.node, 3, "zt_scn3d_test.cpp", __LINE__);
    zt_array_create(&obj->octree.node[2].nbinclude, &obj->octree.node[2].include, 4, "zt_scn3d_test.cpp", __LINE__);
    zt_obj3d_makepointer(obj, scene);
    scene->field = zt_field_new();
    zt_scn3d_setparentclass(scene, &g_deleted, deleted);
    EXPECT_EQ(zt_scn3d_getparentclass(scene), &g_deleted);
    zt_scn3d_free(scene);
    scene = nullptr;
    EXPECT_EQ(g_deleted, 4);
}
} // namespace
