#include <cstring>
#include <string>
#include <vector>

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/render3d/zt_octree.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_scn3dfile.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"

namespace {

using tbytes = std::vector<uint8_t>;

tbytes cat(std::initializer_list<tbytes> parts)
{
    tbytes out;
    for (const tbytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

tbytes le(std::initializer_list<uint32_t> values, int width = 4)
{
    tbytes out;
    for (uint32_t v : values)
        for (int i = 0; i < width; i++)
            out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

tbytes fl(std::initializer_list<float> values)
{
    tbytes out;
    for (float f : values) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        out = cat({out, le({bits})});
    }
    return out;
}

tbytes chunk(const char* tag, const tbytes& content)
{
    tbytes out(tag, tag + 4);
    return cat({out, le({uint32_t(content.size() + 8)}), content});
}

// A name as files before packed names hold it: a 512-byte field.
tbytes plainname(const char* name)
{
    tbytes out(512, 0);
    std::memcpy(out.data(), name, std::strlen(name));
    return chunk("NAME", out);
}

// What an engine writer puts into a memory file.
template <typename Write>
tbytes written(Write write)
{
    zt_filememory_directcreate("piece");
    int handle = -1;
    zt_file_open("piece", &handle, 0);
    write(handle);
    zt_file_close(handle);
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer("piece", &data, &size);
    tbytes out(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    zt_filememory_uninstall("piece");
    return out;
}

tbytes packedname(const char* name)
{
    return written([&](int handle) { zt_filechunck_writepackedstringchunck(handle, "NAME", name); });
}

// An array chunk with a count and a plain data block.
tbytes array(const char* tag, uint32_t count, const tbytes& records) { return chunk(tag, cat({le({count}), records})); }

// A scene chunk of a version with the given children after VERS, NAME and PACK 0; packed names
// from version 6227 on.
tbytes scen(int version, std::initializer_list<tbytes> children, bool pack = true)
{
    tbytes content = cat({chunk("VERS", le({uint32_t(version)})), version < 6227 ? plainname("old") : packedname("new")});
    if (pack)
        content = cat({content, chunk("PACK", le({0}))});
    for (const tbytes& c : children)
        content = cat({content, c});
    return chunk("SCEN", content);
}

tbytes obje(std::initializer_list<tbytes> modls)
{
    tbytes content = le({uint32_t(modls.size())});
    for (const tbytes& m : modls)
        content = cat({content, m});
    return chunk("OBJE", content);
}

// A current-layout mesh: one triangle over three points; more chunks may follow.
tbytes face(uint16_t corners, uint8_t channels, uint32_t first, uint8_t mode = 12)
{
    tbytes f(52, 0);
    f[4] = uint8_t(corners);
    f[6] = channels;
    f[10] = mode;
    std::memcpy(&f[32], le({first}).data(), 4);
    return f;
}

tbytes corner(uint32_t point) { return cat({le({point}), tbytes(40, 0)}); }

tbytes modl(const tbytes& hier, const tbytes& faces, const tbytes& corners, std::initializer_list<tbytes> more = {})
{
    tbytes content = cat({packedname("mesh"), chunk("FLAG", le({0})), hier, chunk("COLL", le({5})),
                          chunk("BARI", fl({1, 2, 3})), chunk("CENT", fl({0, 0, 0})), chunk("SPHE", fl({4, 1, 2, 3})),
                          array("VERT", 3, fl({0, 0, 0, 1, 0, 0, 0, 1, 0})), faces, corners});
    for (const tbytes& m : more)
        content = cat({content, m});
    return chunk("MODL", content);
}

tbytes triangle(const tbytes& hier = chunk("HIER", le({uint32_t(-1), 0})), std::initializer_list<tbytes> more = {})
{
    return modl(hier, array("FACE", 1, face(3, 1, 0)), array("PFCS", 3, cat({corner(0), corner(1), corner(2)})), more);
}

tbytes hier(std::initializer_list<uint32_t> roots)
{
    return chunk("HIER", cat({le({uint32_t(roots.size())}), le(roots)}));
}

class ZtScn3dFileTest : public ZtScene3dTest
{
protected:
    void SetUp() override
    {
        ZtScene3dTest::SetUp();
        output().clear();
    }

    void TearDown() override
    {
        zt_scn3d_free(mLoaded);
        ZtScene3dTest::TearDown();
    }

    // The scene read from the bytes, freed by the fixture.
    zt_tscn3d* load(const tbytes& bytes)
    {
        zt_filememory_directinstall("scene", bytes.data(), int(bytes.size()));
        int handle = -1;
        zt_file_open("scene", &handle, 1);
        zt_scn3d_free(mLoaded);
        mLoaded = zt_scn3d_loadchunck(handle, int(bytes.size()), 0);
        zt_file_close(handle);
        zt_filememory_uninstall("scene");
        return mLoaded;
    }

    static tbytes save(zt_tscn3d* s)
    {
        return written([&](int handle) { zt_scn3d_savechunck(s, handle); });
    }

    // Speeds, a name and two materials, the second a texture animation with its settings.
    void fill()
    {
        zt_str_copy(scene->name, "full");
        scene->nbmaxanim = 40;
        scene->cameraspeed = 0x10000;
        scene->quaternspeed = 0x8000;
        scene->morphspeed = 0x20000;
        addmaterial("stone");
        zt_tmaterial3d* water = &scene->material[addmaterial("water", ZT_MATERIAL3D_TEXTURE)];
        zt_material3d_setanimationspeed(water, 300);
        zt_material3d_setanimationsize(water, 2, 3);
        water->flag = ZT_MATERIAL3D_NOMIPMAP;
    }

private:
    zt_tscn3d* mLoaded = nullptr;
};

TEST_F(ZtScn3dFileTest, SavedSceneLoadsTheSameAndSavesTheSameBytes)
{
    fill();
    zt_tobj3d* parent = addobj3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    addface(parent, {0, 1, 2, 3});
    zt_obj3d_setname(parent, "parent");
    parent->flag = ZT_OBJ3D_ENVLIGHT | ZT_OBJ3D_SMOOTHLIGHT; // lit by the environment: keeps its normals
    parent->collisionid = 9;
    parent->zlimit = 100;
    parent->face[0].nbchannel = 2;
    parent->face[0].material[1] = 1;
    parent->face[0].color[1][2] = 77;
    parent->pointface[3].u[1] = 255.0f;
    parent->pointface[2].colordst[0] = 12;
    zt_array_create(&parent->nbnormal, &parent->normalsrc, 4, "test", __LINE__);
    parent->normalsrc[3].z = 1.0f;
    zt_array_create(&parent->nbquaternanim, &parent->quaternanim, 2, "test", __LINE__);
    parent->quaternanim[1].rw = 1.0f;
    zt_array_create(&parent->nbmorphpoint, &parent->morphpoint, 8, "test", __LINE__);
    zt_array_create(&parent->nbmorphnormal, &parent->morphnormal, 8, "test", __LINE__);
    parent->nbmorphanim = 2;
    parent->morphpoint[7].y = -3.0f;
    parent->morphnormal[6].x = 0.5f;
    parent->field = zt_field_new();
    zt_tobj3d* child = addobj3d({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}});
    addface(child, {0, 1, 2});
    // The octree of a mesh without animation: the repair drops the parent's.
    child->octree.nblevel = 1;
    zt_array_create(&child->octree.nbnode, &child->octree.node, 1, "test", __LINE__);
    child->octree.node[0].sizex = 4.0f;
    zt_array_create(&child->octree.node[0].nbinclude, &child->octree.node[0].include, 1, "test", __LINE__);
    child->parent = 0;
    scene->nbroot = 1;
    *zt_array_insertcell(&scene->obj3d[0].nbchild, &scene->obj3d[0].child, 0, "test", __LINE__) = 1;
    zt_array_create(&scene->nbcameraanim, &scene->cameraanim, 3, "test", __LINE__);
    scene->cameraanim[2].x = 42.0f;
    for (int i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_makepointer(&scene->obj3d[i], scene);

    const tbytes first = save(scene);
    ASSERT_GE(first.size(), 20u);
    EXPECT_EQ(std::string(first.begin() + 8, first.begin() + 12), "VERS");
    EXPECT_EQ(first[16] | first[17] << 8, zt_quindral_getversion());
    EXPECT_EQ(zt_quindral_getversion(), 6400);
    zt_tscn3d* s = load(first);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(save(s), first);
    EXPECT_STREQ(s->name, "full");
    EXPECT_EQ(s->cameraspeed, 0x10000u);
    EXPECT_EQ(s->morphspeed, 0x20000u);
    ASSERT_EQ(s->nbmaterial, 2);
    EXPECT_STREQ(s->material[1].bitmap->name, "water");
    EXPECT_EQ(s->material[1].animationtype, ZT_MATERIAL3D_TEXTURE);
    EXPECT_EQ(s->material[1].animationspeed, 300);
    EXPECT_EQ(s->material[1].blocksizey, 3);
    EXPECT_EQ(s->material[1].flag, ZT_MATERIAL3D_NOMIPMAP);
    ASSERT_EQ(s->nbobj3d, 2);
    const zt_tobj3d& p = s->obj3d[0];
    EXPECT_STREQ(p.name, "parent");
    EXPECT_EQ(p.flag, ZT_OBJ3D_ENVLIGHT | ZT_OBJ3D_SMOOTHLIGHT);
    EXPECT_EQ(p.collisionid, 9);
    EXPECT_EQ(p.zlimit, 100);
    EXPECT_EQ(p.size[0], scene->obj3d[0].size[0]);
    EXPECT_EQ(p.face[0].nbpointface, 4);
    EXPECT_EQ(p.face[0].material[1], 1u);
    EXPECT_EQ(p.face[0].color[1][2], 77);
    EXPECT_EQ(p.pointface[3].u[1], 255.0f);
    EXPECT_EQ(p.pointface[2].colordst[0], 12);
    EXPECT_EQ(p.nbnormal, 4);
    EXPECT_EQ(p.normalsrc[3].z, 1.0f);
    EXPECT_EQ(p.quaternanim[1].rw, 1.0f);
    EXPECT_EQ(p.nbmorphanim, 2);
    EXPECT_EQ(p.morphpoint[7].y, -3.0f);
    EXPECT_EQ(p.morphnormal[6].x, 0.5f);
    EXPECT_NE(p.field, nullptr);
    EXPECT_EQ(p.nbchild, 1);
    const zt_tobj3d& c = s->obj3d[1];
    EXPECT_EQ(c.parent, 0);
    EXPECT_EQ(c.field, nullptr) << "an empty FIEL is no record";
    ASSERT_EQ(c.octree.nbnode, 1);
    EXPECT_EQ(c.octree.node[0].sizex, 4.0f);
    EXPECT_EQ(c.octree.node[0].include[0].item, &c.face[0]) << "items point at the loaded faces";
    EXPECT_EQ(s->nbroot, 1);
    EXPECT_EQ(s->cameraanim[2].x, 42.0f);
    EXPECT_FALSE(output().printed("warning"));
}

// Data blocks crunched with the system's pack method read back; the PACK chunk decides, not the
// reader's own setting.
TEST_F(ZtScn3dFileTest, PackedSceneRoundTrips)
{
    zt_tfield* previous = zt_sys_getfield();
    zt_tfield* settings = zt_field_new();
    zt_field_insertkey(settings, "quindral_pack", "0", "");
    zt_sys_setfield(settings);
    zt_sys_setpack(5);
    ASSERT_EQ(zt_sys_getpack(), 5);
    fill();
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    addface(obj, {0, 1, 2});
    const tbytes packed = save(scene);
    zt_sys_setpack(0);
    EXPECT_NE(save(scene), packed);
    zt_tscn3d* s = load(packed);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->obj3d[0].pointsrc3d[1].x, 1.0f);
    EXPECT_EQ(s->obj3d[0].face[0].nbpointface, 3);
    zt_sys_setpack(5);
    EXPECT_EQ(save(s), packed);
    zt_sys_setfield(previous);
    zt_field_free(settings);
}

// The scene's render geometry is saved in GEOM and read back unbound; a GEOM that does not read
// leaves the scene without geometry.
TEST_F(ZtScn3dFileTest, RenderGeometryRoundTrips)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    addface(obj, {0, 1, 2, 3});
    obj->flag = ZT_OBJ3D_STATICGEOM;
    zt_obj3d_makepointer(obj, scene);
    scene->geom = zt_geom_new(scene, ZT_GEOM_FAN);
    ASSERT_NE(scene->geom, nullptr);
    const tbytes first = save(scene);
    zt_tscn3d* s = load(first);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(zt_geom_getnbmesh(s->geom), 1);
    EXPECT_EQ(s->geom->mesh[0].facelist[0].nbfan, 4);
    EXPECT_EQ(s->geom->mesh[0].obj3d, nullptr);
    EXPECT_EQ(save(s), first);

    const std::string text(first.begin(), first.end());
    const size_t mesh = text.find("MESH", text.rfind("GEOM"));
    ASSERT_NE(mesh, std::string::npos);
    tbytes bad = first;
    for (int i = 0; i < 4; i++)
        bad[mesh + 8 + i] = 0xFF;
    s = load(bad);
    ASSERT_NE(s, nullptr) << "a negative mesh count costs the geometry only";
    EXPECT_EQ(s->geom, nullptr);

    zt_geom_free(scene->geom);
    scene->geom = nullptr;
    s = load(save(scene));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->geom, nullptr);
    EXPECT_FALSE(output().printed("error"));
}

TEST_F(ZtScn3dFileTest, NullSceneIsAnEmptyChunkAndLoadsAsNothing)
{
    const tbytes empty = save(nullptr);
    EXPECT_EQ(empty, chunk("SCEN", {}));
    EXPECT_EQ(load(empty), nullptr);
    EXPECT_FALSE(output().printed("error"));
    EXPECT_EQ(load(chunk("LEVL", {})), nullptr);
    EXPECT_TRUE(output().printed("zt_scn3d_loadchunck() error: [SCEN] not found!"));
}

// The saver repairs the scene first: a scene without materials gets the default one, so that every
// saved file has MATE; meshes without faces and materials no face uses go, from the scene too.
TEST_F(ZtScn3dFileTest, SavingRepairsTheSceneFirst)
{
    addface(addobj3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), {0, 1, 2});
    addobj3d({{0, 0, 0}});
    const tbytes bare = save(scene);
    EXPECT_NE(std::string(bare.begin(), bare.end()).find("MATE"), std::string::npos);
    EXPECT_EQ(scene->nbobj3d, 1);
    zt_tscn3d* s = load(bare);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nbobj3d, 1);
    ASSERT_EQ(s->nbmaterial, 1);
    EXPECT_STREQ(s->material[0].bitmap->name, "Nullpicture");

    addmaterial("spare");
    const int used = addmaterial("used");
    for (uint32_t& m : scene->obj3d[0].face[0].material)
        m = uint32_t(used);
    s = load(save(scene));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->nbmaterial, 1);
    EXPECT_STREQ(s->material[0].bitmap->name, "used");
    EXPECT_EQ(s->obj3d[0].face[0].material[0], 0u);
}

// Files that must be refused: each fails with nothing left allocated (the fixture checks).
TEST_F(ZtScn3dFileTest, UnsoundFilesAreRefused)
{
    const tbytes corners3 = array("PFCS", 3, cat({corner(0), corner(1), corner(2)}));
    const tbytes hier0 = chunk("HIER", le({uint32_t(-1), 0}));
    const struct
    {
        const char* what;
        tbytes file;
        const char* message;
    } cases[] = {
        {"obsolete version", scen(4095, {obje({triangle()})}), "zt_scn3d_loadchunck() error: obsolete version found!"},
        {"no name", chunk("SCEN", chunk("VERS", le({6400}))), "zt_scn3d_loadchunck() error: obsolete version found!"},
        {"missing mesh", scen(6400, {chunk("OBJE", cat({le({2}), triangle()}))}),
         "zt_scn3d_loadchunck() error: [MODL] not found in [OBJE]!"},
        {"missing faces", scen(6400, {obje({modl(hier0, {}, corners3)})}), "zt_scn3d_loadchunck() error: [FACE] not found!"},
        {"missing sphere", scen(6400, {obje({chunk("MODL", cat({packedname("m"), chunk("FLAG", le({0}))}))})}),
         "zt_scn3d_loadchunck() error: [BARI] not found!"},
        {"corners past the array", scen(6400, {obje({modl(hier0, array("FACE", 1, face(3, 1, 1)), corners3)})}), ""},
        {"corners past 32 bits",
         scen(6400, {obje({modl(hier0, array("FACE", 1, face(3, 1, 0xFFFFFFFF)), corners3)})}), ""},
        {"corner on a missing point",
         scen(6400, {obje({modl(hier0, array("FACE", 1, face(3, 1, 0)),
                                array("PFCS", 3, cat({corner(0), corner(1), corner(3)})))})}),
         ""},
        {"no channel", scen(6400, {obje({modl(hier0, array("FACE", 1, face(3, 0, 0)), corners3)})}), ""},
        {"five channels", scen(6400, {obje({modl(hier0, array("FACE", 1, face(3, 5, 0)), corners3)})}), ""},
        {"negative face count", scen(6400, {obje({modl(hier0, array("FACE", uint32_t(-1), {}), corners3)})}), ""},
        {"more faces than the chunk holds",
         scen(6400, {obje({modl(hier0, array("FACE", 2, face(3, 1, 0)), corners3)})}), ""},
        {"count past 32 bits", scen(6400, {obje({modl(hier0, array("FACE", 0x7FFFFFFF, face(3, 1, 0)), corners3)})}),
         ""},
        {"more children than the chunk holds", scen(6400, {obje({triangle(chunk("HIER", le({uint32_t(-1), 2, 0})))})}),
         ""},
        {"negative mesh count", scen(6400, {chunk("OBJE", le({uint32_t(-1)}))}), ""},
        {"more meshes than the chunk holds", scen(6400, {chunk("OBJE", le({1000}))}), ""},
        {"more materials than the chunk holds", scen(6400, {chunk("MATE", le({1000}))}), ""},
        {"material without picture", scen(6400, {chunk("MATE", cat({le({1}), chunk("PMAT", le({0, 0, 0, 0, 0}))}))}),
         "zt_scn3d_loadchunck() error: [PKRD] not found in [MATE]!"},
        {"negative key count", scen(6400, {obje({triangle()}), array("CANI", uint32_t(-2), {})}), ""},
    };
    for (const auto& c : cases) {
        output().clear();
        EXPECT_EQ(load(c.file), nullptr) << c.what;
        EXPECT_TRUE(output().printed(c.message)) << c.what;
    }
}

// The loader of a file whose hierarchy is not one forest (or lacks it) makes every mesh a root
// without children, in mesh order.
TEST_F(ZtScn3dFileTest, HierarchyThatIsNoForestLoadsAsChildlessRoots)
{
    const auto mesh = [](uint32_t parent, std::initializer_list<uint32_t> children) {
        return triangle(chunk("HIER", cat({le({parent, uint32_t(children.size())}), le(children)})));
    };
    const uint32_t none = uint32_t(-1);
    const struct
    {
        const char* what;
        tbytes file;
        int roots;
        bool warned = false;
    } cases[] = {
        {"a forest", scen(6400, {obje({mesh(none, {1}), mesh(0, {}), mesh(none, {})}), hier({2, 0})}), 2},
        {"no root list", scen(6400, {obje({mesh(none, {1}), mesh(0, {}), mesh(none, {})})}), 3, true},
        {"a cycle", scen(6400, {obje({mesh(1, {1}), mesh(0, {0}), mesh(none, {})}), hier({2})}), 3},
        {"a root twice", scen(6400, {obje({mesh(none, {1}), mesh(0, {}), mesh(none, {})}), hier({0, 2, 0})}), 3},
        {"a root past the meshes", scen(6400, {obje({mesh(none, {1}), mesh(0, {}), mesh(none, {})}), hier({0, 2, 3})}),
         3},
        {"a child of another parent", scen(6400, {obje({mesh(none, {1}), mesh(2, {}), mesh(none, {})}), hier({0, 2})}),
         3},
        {"a mesh nobody lists", scen(6400, {obje({mesh(none, {}), mesh(0, {}), mesh(none, {})}), hier({0, 2})}), 3},
        {"a root with a parent", scen(6400, {obje({mesh(none, {}), mesh(0, {}), mesh(none, {})}), hier({0, 1, 2})}),
         3},
    };
    for (const auto& c : cases) {
        output().clear();
        zt_tscn3d* s = load(c.file);
        ASSERT_NE(s, nullptr) << c.what;
        ASSERT_EQ(s->nbroot, c.roots) << c.what;
        EXPECT_EQ(output().printed("zt_scn3d_loadchunck() warning: [HIER] not found!"), c.warned)
            << c.what;
        if (c.roots == 3)
            for (int i = 0; i < 3; i++) {
                EXPECT_EQ(s->root[i], i) << c.what;
                EXPECT_EQ(s->obj3d[i].parent, -1) << c.what;
                EXPECT_EQ(s->obj3d[i].nbchild, 0) << c.what;
            }
    }
}

// Missing optional chunks take their defaults with a warning; morph frames of a mesh without
// points are none; PMAT values are held to the setters' ranges.
TEST_F(ZtScn3dFileTest, MissingChunksTakeDefaults)
{
    const tbytes picture = written([](int handle) {
        zt_tbitmap* b = zt_bitmap_create("lava", 4, 4, 16);
        zt_bitmap_savechunck(b, handle);
        zt_bitmap_free(b);
    });
    const tbytes nocoll =
        chunk("MODL", cat({packedname("bare"), chunk("FLAG", le({0})), chunk("BARI", fl({0, 0, 0})),
                           chunk("CENT", fl({0, 0, 0})), chunk("SPHE", fl({1, 1, 1, 1})), array("FACE", 0, {}),
                           array("PFCS", 0, {}), array("MRPH", 3, {})}));
    zt_tscn3d* s = load(scen(6400, {chunk("MATE", cat({le({2}), picture, chunk("PMAT", le({4, 0, 70000, 9, uint32_t(-1)})),
                                                       picture})),
                                    obje({nocoll}), hier({0})}));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->material[0].animationspeed, 65535);
    EXPECT_EQ(s->material[0].blocksizex, 7);
    EXPECT_EQ(s->material[0].blocksizey, 0);
    EXPECT_EQ(s->material[1].animationtype, 0);
    EXPECT_STREQ(s->material[1].bitmap->name, "lava");
    EXPECT_TRUE(output().printed("zt_scn3d_loadchunck() warning: [PMAT] not found in [MATE]!"));
    EXPECT_EQ(s->obj3d[0].collisionid, 0);
    EXPECT_TRUE(output().printed("zt_scn3d_loadchunck() warning: [COLL] not found!"));
    EXPECT_TRUE(output().printed("zt_scn3d_loadchunck() warning: [NANI] not found!"));
    EXPECT_TRUE(output().printed("zt_scn3d_loadchunck() warning: [MPHS] not found!"));
    EXPECT_EQ(s->obj3d[0].nbmorphanim, 0);
    EXPECT_EQ(s->obj3d[0].nbmorphpoint, 0);
    EXPECT_FALSE(output().printed("[PACK]"));
}

// Without PACK every data block is read with method 2.
TEST_F(ZtScn3dFileTest, FileWithoutPackReadsMethodTwo)
{
    const tbytes points = fl({0, 0, 0, 1, 0, 0, 0, 7, 0});
    const tbytes vert = written([&](int handle) {
        zt_filechunck_openwrite(handle, "VERT");
        zt_filechunck_writeint(handle, 3);
        zt_filechunck_writedata(handle, int(points.size()), points.data(), 2);
        zt_filechunck_close(handle);
    });
    const tbytes mesh = chunk("MODL", cat({packedname("m"), chunk("FLAG", le({0})), chunk("BARI", fl({0, 0, 0})),
                                           chunk("CENT", fl({0, 0, 0})), chunk("SPHE", fl({1, 1, 1, 1})), vert,
                                           array("FACE", 0, {}), array("PFCS", 0, {})}));
    zt_tscn3d* s = load(scen(6400, {obje({mesh}), hier({0})}, false));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->obj3d[0].pointsrc3d[2].y, 7.0f);
    int warnings = 0;
    for (const std::string& line : output().console)
        warnings += line.find("zt_scn3d_loadchunck() warning: [PACK] not found!") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// Packed points may unpack far larger than their chunk: a mesh whose points fit in the heaps but
// whose run-time blocks (transformed and screen points) then do not is refused, never an
// allocator failure.
TEST_F(ZtScn3dFileTest, MeshWhoseRunTimeBlocksDoNotFitIsRefused)
{
    const tbytes points = fl({0, 0, 0, 1, 0, 0, 0, 7, 0});
    const tbytes vert = written([&](int handle) {
        zt_filechunck_openwrite(handle, "VERT");
        zt_filechunck_writeint(handle, 4000);
        zt_filechunck_writedata(handle, int(points.size()), points.data(), 2);
        zt_filechunck_close(handle);
    });
    const tbytes mesh = chunk("MODL", cat({packedname("m"), chunk("FLAG", le({0})), chunk("BARI", fl({0, 0, 0})),
                                           chunk("CENT", fl({0, 0, 0})), chunk("SPHE", fl({1, 1, 1, 1})), vert,
                                           array("FACE", 0, {}), array("PFCS", 0, {})}));
    const tbytes file = scen(6400, {chunk("PACK", le({2})), obje({mesh}), hier({0})}, false);
    zt_testfullheaps full(131072, 16384);
    EXPECT_EQ(load(file), nullptr);
}

// The oldest layout: 16-byte points, 44-byte faces with two channels, 28-byte corners in 16.16
// fixed point, 32-byte keys, children listed only through the parents, render modes of table C and
// white face colours; the repair then gives the scene its default material.
TEST_F(ZtScn3dFileTest, Version4096LoadsConverted)
{
    tbytes f(44, 0);
    f[0] = 1;
    f[10] = 2;  // channel count: bits 16-23 of the word at 8
    f[15] = 3;  // channel 0 mode, top byte of the word at 12: 3 becomes 7
    f[19] = 17; // channel 1: 17 becomes 19
    for (int i = 20; i < 28; i++)
        f[i] = uint8_t(i);
    f[30] = 3; // corner count: high half of the word at 28
    std::memcpy(&f[36], le({5, 6}).data(), 8);
    tbytes corners;
    for (uint32_t k = 0; k < 3; k++)
        corners = cat({corners, le({k, 0x01020304, 0, 2 * 65536, 65536 / 2, uint32_t(-65536), 65536 * 4})});
    const auto mesh = [&](uint32_t parent, uint32_t flag) {
        return chunk("MODL", cat({plainname("m"), chunk("FLAG", le({flag})), chunk("HIER", le({parent, 0})),
                                  chunk("BARI", fl({0, 0, 0})), chunk("CENT", fl({0, 0, 0})), chunk("SPHE", fl({2.5f})),
                                  array("VERT", 3, fl({0, 0, 0, 9, 1, 0, 0, 9, 0, 1, 0, 9})), array("FACE", 1, f),
                                  array("PFCS", 3, corners), array("QUAT", 1, fl({1, 2, 3, 99, 4, 5, 6, 7}))}));
    };
    zt_tscn3d* s = load(scen(4096, {obje({mesh(uint32_t(-1), 0x4 | 0x8 | 0x40 | 0x80 | 0x200), mesh(0, 0)}), hier({0}),
                                    array("CANI", 1, fl({1, 2, 3, 99, 4, 5, 6, 7}))}));
    ASSERT_NE(s, nullptr);
    const zt_tobj3d& o = s->obj3d[0];
    EXPECT_EQ(o.flag, ZT_OBJ3D_ENVLIGHT | ZT_OBJ3D_SMOOTHLIGHT);
    EXPECT_EQ(o.pointsrc3d[1].x, 1.0f);
    EXPECT_EQ(o.pointsrc3d[2].y, 1.0f);
    const zt_tobj3dface& face = o.face[0];
    EXPECT_EQ(face.flag, 1u);
    EXPECT_EQ(face.nbpointface, 3);
    EXPECT_EQ(face.nbchannel, 2);
    EXPECT_EQ(face.effectchannel, 4);
    EXPECT_EQ(face.smoothinggroup, 1);
    EXPECT_EQ(face.render[0], 7);
    EXPECT_EQ(face.render[1], 19);
    EXPECT_EQ(face.render[2], 2) << "a zero of table C";
    EXPECT_EQ(face.color[0][0], 20);
    EXPECT_EQ(face.color[1][0], 24);
    EXPECT_EQ(face.color[1][3], 255);
    EXPECT_EQ(face.material[1], 0u) << "held to the one material, the default";
    EXPECT_EQ(o.pointface[2].point, 2u);
    EXPECT_EQ(o.pointface[2].color[0], 4);
    EXPECT_EQ(o.pointface[2].u[0], 2.0f);
    EXPECT_EQ(o.pointface[2].u[1], 0.5f);
    EXPECT_EQ(o.pointface[2].v[0], -1.0f);
    EXPECT_EQ(o.pointface[2].v[1], 4.0f);
    EXPECT_EQ(o.quaternanim[0].rx, 4.0f);
    EXPECT_EQ(o.quaternanim[0].rw, 7.0f);
    EXPECT_EQ(s->cameraanim[0].rz, 6.0f);
    ASSERT_EQ(o.nbchild, 1) << "children rebuilt from the parents";
    EXPECT_EQ(o.child[0], 1);
    EXPECT_EQ(s->nbroot, 1);
}

// Between 5456 and 5975: 48-byte faces, 28-byte corners of 16-bit coordinates, render modes of
// table A (values not in it become 12), settings of materials not kept.
TEST_F(ZtScn3dFileTest, Version5500LoadsConverted)
{
    tbytes f(48, 0);
    f[4] = 3;  // channels
    f[6] = 3;  // corners
    f[8] = 22; // 22 becomes 25
    f[9] = 11; // not in table A
    f[10] = 40;
    f[11] = 16;
    f[13] = 99; // colours kept
    tbytes corners;
    for (uint32_t k = 0; k < 3; k++)
        corners = cat({corners, le({k, 0}), tbytes(4, 0), le({uint16_t(-7), 300}, 2), tbytes(4, 0), le({5, 6}, 2),
                        tbytes(4, 0)});
    const tbytes picture = written([](int handle) {
        zt_tbitmap* b = zt_bitmap_create("sand", 4, 4, 16);
        zt_bitmap_savechunck(b, handle);
        zt_bitmap_free(b);
    });
    zt_tscn3d* s =
        load(scen(5500, {chunk("MATE", cat({le({1}), picture, chunk("PMAT", le({3, 1, 500, 2, 2}))})),
                         obje({chunk("MODL", cat({plainname("m"), chunk("FLAG", le({0})), chunk("BARI", fl({0, 0, 0})),
                                                  chunk("CENT", fl({0, 0, 0})), chunk("SPHE", fl({1})),
                                                  array("VERT", 3, fl({0, 0, 0, 1, 0, 0, 0, 1, 0})),
                                                  array("FACE", 1, f), array("PFCS", 3, corners)}))}),
                         hier({0})}));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->material[0].animationtype, 3);
    EXPECT_EQ(s->material[0].animationspeed, 0);
    EXPECT_EQ(s->material[0].flag, 0u);
    const zt_tobj3d& o = s->obj3d[0];
    EXPECT_EQ(o.face[0].nbchannel, 3);
    EXPECT_EQ((std::vector<int>{o.face[0].render[0], o.face[0].render[1], o.face[0].render[2], o.face[0].render[3]}),
              (std::vector<int>{25, 12, 12, 18}));
    EXPECT_EQ(o.face[0].color[0][1], 99);
    EXPECT_EQ(o.pointface[1].u[0], -7.0f);
    EXPECT_EQ(o.pointface[1].u[1], 300.0f);
    EXPECT_EQ(o.pointface[1].v[1], 6.0f);
}

// Keys are eight floats up to 6245 and seven from 6246.
TEST_F(ZtScn3dFileTest, KeyLayoutFollowsTheVersion)
{
    const tbytes old = fl({1, 2, 3, 99, 4, 5, 6, 7, 11, 12, 13, 99, 14, 15, 16, 17, 21, 22, 23, 99, 24, 25, 26, 27});
    zt_tscn3d* s = load(scen(6245, {obje({}), hier({}), array("CANI", 3, old)}));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->nbcameraanim, 3);
    EXPECT_EQ(s->cameraanim[2].x, 21.0f);
    EXPECT_EQ(s->cameraanim[2].rw, 27.0f);
    const tbytes now = fl({1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27});
    s = load(scen(6246, {obje({}), hier({}), array("CANI", 3, now)}));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cameraanim[2].x, 21.0f);
    EXPECT_EQ(s->cameraanim[1].rx, 14.0f);
    EXPECT_EQ(load(scen(6245, {obje({}), hier({}), array("CANI", 3, now)})), nullptr) << "short for eight floats";
}

// A triangle face in the layout of a version, two channels in the given modes, three corners
// from corner 0.
tbytes versionface(int version, uint8_t mode0, uint8_t mode1)
{
    if (version >= 6146) {
        tbytes f = face(3, 2, 0, mode0);
        f[11] = mode1;
        return f;
    }
    tbytes f(version >= 4948 ? 48 : version >= 4097 ? 68 : 44, 0);
    if (version >= 4948) {
        f[4] = 2;
        f[6] = 3;
        f[8] = mode0;
        f[9] = mode1;
        return f;
    }
    f[10] = 2;
    f[15] = mode0;
    f[19] = mode1;
    f[version >= 4097 ? 46 : 30] = 3;
    return f;
}

tbytes versionmesh(int version)
{
    const int pointbytes = version <= 4944 ? 16 : 12;
    const int cornerbytes = version >= 5977 || (version >= 4097 && version < 4948) ? 44 : 28;
    tbytes corners;
    for (uint32_t k = 0; k < 3; k++)
        corners = cat({corners, le({k}), tbytes(size_t(cornerbytes - 4), 0)});
    return chunk("MODL", cat({version < 6227 ? plainname("m") : packedname("m"), chunk("FLAG", le({0})),
                              chunk("BARI", fl({0, 0, 0})), chunk("CENT", fl({0, 0, 0})),
                              version < 6231 ? chunk("SPHE", fl({1})) : chunk("SPHE", fl({1, 1, 1, 1})),
                              array("VERT", 3, tbytes(size_t(3 * pointbytes), 0)),
                              array("FACE", 1, versionface(version, 16, 30)), array("PFCS", 3, corners)}));
}

// Render modes are renumbered by table C below 4615, B up to 5455, A up to 5975 (values past a
// table become 12) and kept from 5976, whatever the face layout.
TEST_F(ZtScn3dFileTest, RenderModesAreRenumberedByVersion)
{
    const struct
    {
        int version;
        int mode16;
        int mode30;
    } cases[] = {{4096, 23, 12}, {4097, 23, 12}, {4614, 23, 12}, {4615, 19, 12}, {4947, 19, 12}, {4948, 19, 12},
                 {5455, 19, 12}, {5456, 18, 20}, {5975, 18, 20}, {5976, 16, 30}, {6145, 16, 30}, {6146, 16, 30},
                 {6400, 16, 30}};
    for (const auto& c : cases) {
        zt_tscn3d* s = load(scen(c.version, {obje({versionmesh(c.version)}), hier({0})}));
        ASSERT_NE(s, nullptr) << c.version;
        const zt_tobj3dface& f = s->obj3d[0].face[0];
        EXPECT_EQ(f.nbchannel, 2) << c.version;
        EXPECT_EQ(f.nbpointface, 3) << c.version;
        EXPECT_EQ(f.render[0], c.mode16) << c.version;
        EXPECT_EQ(f.render[1], c.mode30) << c.version;
    }
}

// A render mode as the file of a version numbers it: the one its table renumbers to mode (12 or 13).
uint8_t oldmode(int version, int mode)
{
    const int shift = version < 4615 ? 6 : version < 5456 ? 2 : version < 5976 ? 1 : 0;
    return uint8_t(mode - shift);
}

// A triangle face over corners first .. first + 2 in the layout of a version: its flag word,
// channel count, render mode of channel 0 and materials of channels 0 and 1.
tbytes oldlayoutface(int version, uint32_t flag, uint8_t channels, int mode, uint32_t first,
                     std::initializer_list<uint32_t> materials)
{
    const uint8_t file = oldmode(version, mode);
    tbytes f;
    if (version >= 6146) {
        f = face(3, channels, first, file);
        std::memcpy(&f[36], le(materials).data(), 8);
    } else if (version >= 4948) {
        f.assign(48, 0);
        f[4] = channels;
        f[6] = 3;
        f[8] = file;
        std::memcpy(&f[28], le({first}).data(), 4);
        std::memcpy(&f[32], le(materials).data(), 8);
    } else {
        const bool oldest = version == 4096;
        f.assign(oldest ? 44 : 68, 0);
        f[10] = channels;
        f[15] = file;
        f[oldest ? 30 : 46] = 3;
        std::memcpy(&f[oldest ? 32 : 48], le({first}).data(), 4);
        std::memcpy(&f[oldest ? 36 : 52], le(materials).data(), 8);
    }
    std::memcpy(&f[0], le({flag}).data(), 4);
    return f;
}

// A mesh in the layout of a version over the points (0, 0, 0), (1, 0, 0), (0, 1, 0) with the
// faces (none: no points either), a stored bounding sphere of radius 9 and more chunks.
tbytes oldlayoutmesh(int version, const char* name, uint32_t flag, const std::vector<tbytes>& faces,
                     std::initializer_list<tbytes> more = {})
{
    const bool wide = version <= 4944;
    const int cornerbytes = version >= 5977 || (version >= 4097 && version < 4948) ? 44 : 28;
    tbytes points, corners, records;
    if (!faces.empty())
        for (float p : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) {
            points = cat({points, fl({p})});
            if (wide && points.size() % 16 == 12)
                points = cat({points, fl({0})});
        }
    for (const tbytes& f : faces) {
        records = cat({records, f});
        for (uint32_t k = 0; k < 3; k++)
            corners = cat({corners, le({k}), tbytes(size_t(cornerbytes - 4), 0)});
    }
    const uint32_t nbpoint = faces.empty() ? 0 : 3;
    tbytes content =
        cat({version < 6227 ? plainname(name) : packedname(name), chunk("FLAG", le({flag})),
             chunk("HIER", le({uint32_t(-1), 0})), chunk("BARI", fl({0, 0, 0})), chunk("CENT", fl({0, 0, 0})),
             version < 6231 ? chunk("SPHE", fl({9})) : chunk("SPHE", fl({9, 9, 9, 9})), array("VERT", nbpoint, points),
             array("FACE", uint32_t(faces.size()), records), array("PFCS", uint32_t(3 * faces.size()), corners)});
    for (const tbytes& m : more)
        content = cat({content, m});
    return chunk("MODL", content);
}

// A scene file of a version that the repair of old files changes at every step: three pictures,
// the second unused; a mesh without faces; a mesh that needs normals and has none, with keys and
// an octree, whose faces have channel counts 0 and 7, material indices past both ends and sorted
// bits that disagree with their render modes; a mesh with normals it does not need; a stored
// animation length of 999. Channel counts are 1 and 4 where valid says so.
tbytes unrepairedscene(int version, bool valid = false)
{
    const tbytes picture = written([](int handle) {
        for (const char* name : {"m0", "m1", "m2"}) {
            zt_tbitmap* b = zt_bitmap_create(name, 4, 4, 16);
            zt_bitmap_savechunck(b, handle);
            zt_filechunck_openwrite(handle, "PMAT");
            for (int i = 0; i < 6; i++)
                zt_filechunck_writeint(handle, 0);
            zt_filechunck_close(handle);
            zt_bitmap_free(b);
        }
    });
    const tbytes octree = written([](int handle) {
        zt_toctree tree = {};
        tree.nblevel = 1;
        zt_array_create(&tree.nbnode, &tree.node, 1, "test", __LINE__);
        zt_array_create(&tree.node[0].nbinclude, &tree.node[0].include, 1, "test", __LINE__);
        zt_octree_savechunck(&tree, handle);
        zt_octree_deleteall(&tree);
    });
    const tbytes keys = version < 6246 ? tbytes(4 * 32, 0) : tbytes(4 * 28, 0);
    const std::vector<tbytes> litfaces = {oldlayoutface(version, ZT_OBJ3D_FACESORTED, valid ? 1 : 0, 12, 0, {0, 2}),
                                          oldlayoutface(version, 0, valid ? 4 : 7, 13, 3, {7, uint32_t(-4)})};
    const tbytes lit = oldlayoutmesh(version, "lit", ZT_OBJ3D_ENVMAP, litfaces, {array("QUAT", 4, keys), octree});
    const int normalbytes = version <= 4944 ? 16 : 12;
    const tbytes flat = oldlayoutmesh(version, "flat", 0, {oldlayoutface(version, 0, 1, 12, 0, {0, 2})},
                                      {array("NPTS", 3, tbytes(size_t(3 * normalbytes), 0))});
    return scen(version, {chunk("NANI", le({999})), chunk("MATE", cat({le({3}), picture})),
                          obje({oldlayoutmesh(version, "bare", 0, {}), lit, flat}), hier({0, 1, 2})});
}

// Files before 6231 are repaired once read, each step as the scene check takes it, in every older
// face, corner and point layout; files from 6231 on keep what they store.
TEST_F(ZtScn3dFileTest, OldFilesAreRepairedOnceRead)
{
    for (int version : {4096, 4097, 4948, 5977, 6146, 6230}) {
        SCOPED_TRACE(version);
        zt_tscn3d* s = load(unrepairedscene(version));
        ASSERT_NE(s, nullptr) << "channel counts outside 1 to 4 are clamped, not refused";
        // 1. The mesh without faces is deleted.
        ASSERT_EQ(s->nbobj3d, 2);
        EXPECT_STREQ(s->obj3d[0].name, "lit");
        EXPECT_EQ(s->nbroot, 2);
        // 2. The picture no face uses goes.
        ASSERT_EQ(s->nbmaterial, 2);
        EXPECT_STREQ(s->material[1].bitmap->name, "m2");
        // 4. Channel counts into 1 .. 4, material indices into the materials, the sorted bit from
        // channel 0's render mode.
        const zt_tobj3d& lit = s->obj3d[0];
        ASSERT_EQ(lit.nbface, 2);
        const zt_tobj3dface& a = lit.face[0];
        const zt_tobj3dface& b = lit.face[1];
        EXPECT_EQ(a.nbchannel, 1);
        EXPECT_EQ(b.nbchannel, 4);
        EXPECT_EQ((std::vector<uint32_t>{a.material[0], a.material[1], b.material[0], b.material[1]}),
                  (std::vector<uint32_t>{0, 1, 1, 0}));
        EXPECT_EQ((std::vector<int>{a.render[0], b.render[0]}), (std::vector<int>{12, 13}));
        EXPECT_EQ(a.flag & ZT_OBJ3D_FACESORTED, 0u) << "mode 12 is drawn at once";
        EXPECT_EQ(b.flag & ZT_OBJ3D_FACESORTED, ZT_OBJ3D_FACESORTED) << "mode 13 is sorted";
        // 5. Normals made where the flags need them, deleted where they do not.
        EXPECT_EQ(lit.nbnormal, 3);
        EXPECT_EQ(s->obj3d[1].nbnormal, 0);
        // 6. Bounding volumes from the points; no octree on a mesh with keys.
        EXPECT_EQ((std::vector<float>{lit.spherepos[0], lit.spherepos[1], lit.spherepos[2]}),
                  (std::vector<float>{0.5f, 0.5f, 0.0f}));
        EXPECT_EQ((std::vector<float>{lit.size[0], lit.size[1], lit.size[2]}), (std::vector<float>{1.0f, 1.0f, 0.5f}));
        EXPECT_EQ(lit.octree.nbnode, 0);
        // 7. The animation length of the longest track.
        EXPECT_EQ(s->nbmaxanim, 4);
    }

    zt_tscn3d* s = load(unrepairedscene(6231, true));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nbobj3d, 3);
    EXPECT_EQ(s->nbmaterial, 3);
    EXPECT_EQ(s->nbmaxanim, 999);
    const zt_tobj3d& lit = s->obj3d[1];
    EXPECT_EQ(lit.face[1].material[0], 7u);
    EXPECT_EQ(lit.face[0].flag, ZT_OBJ3D_FACESORTED);
    EXPECT_EQ(lit.nbnormal, 0);
    EXPECT_EQ(lit.size[2], 9.0f);
    EXPECT_EQ(lit.octree.nbnode, 1);
    EXPECT_EQ(s->obj3d[2].nbnormal, 3);
    EXPECT_EQ(load(unrepairedscene(6231)), nullptr) << "channel counts outside 1 to 4 from 6231 on";
}

// A file before 6231 without materials loads with the default one.
TEST_F(ZtScn3dFileTest, OldFileWithoutMaterialsGetsTheDefaultOne)
{
    const tbytes mesh = oldlayoutmesh(6230, "m", 0, {oldlayoutface(6230, 0, 1, 12, 0, {3, 0})});
    zt_tscn3d* s = load(scen(6230, {obje({mesh}), hier({0})}));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->nbmaterial, 1);
    EXPECT_STREQ(s->material[0].bitmap->name, "Nullpicture");
    EXPECT_EQ(s->obj3d[0].face[0].material[0], 0u);
    const tbytes stored = oldlayoutmesh(6231, "m", 0, {oldlayoutface(6231, 0, 1, 12, 0, {3, 0})});
    s = load(scen(6231, {obje({stored}), hier({0})}));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nbmaterial, 0) << "a file from 6231 on keeps what it stores";
}

std::vector<std::string> g_progress;
void progress(char* text) { g_progress.emplace_back(text); }

// Long lists report their progress at most eight times.
TEST_F(ZtScn3dFileTest, LoadingReportsProgressAtMostEightTimes)
{
    g_progress.clear();
    for (int i = 0; i < 20; i++)
        addmaterial("m", ZT_MATERIAL3D_TEXTURE); // kept by the saver's repair though no face uses them
    for (int i = 0; i < 3; i++)
        addface(addobj3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), {0, 1, 2});
    const tbytes file = save(scene);
    zt_sys_setprogressbar(nullptr, 0, progress);
    ASSERT_NE(load(file), nullptr);
    zt_sys_setprogressbar(nullptr, 0, nullptr);
    std::vector<std::string> expected(8, "Loading material3d...");
    expected.insert(expected.end(), 3, "Loading obj3d...");
    expected.emplace_back("Loading geom...");
    EXPECT_EQ(g_progress, expected);
}

// A scene file whose scene has no name is named after the file.
TEST_F(ZtScn3dFileTest, SceneFilesNameUnnamedScenes)
{
    zt_testfolder folder;
    zt_filememory_directcreate("rock.scn");
    zt_scn3d_save(scene, "rock.scn");
    zt_tscn3d* s = zt_scn3d_load("rock.scn");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name, "rock");
    zt_scn3d_free(s);
    zt_filememory_uninstall("rock.scn");
    EXPECT_EQ(zt_scn3d_load("missing.scn"), nullptr);
    EXPECT_FALSE(output().printed("error"));
}
} // namespace
