// The level editor's picture and path commands answered through the request stand-ins: new
// paths and keys at the placement point, the key lists, tessellation, loading over a path of the
// same name, copies, scenes without camera, and the picture delete list.
#include <string>
#include <vector>

#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_path.hpp"
#include "tests/editors/zt_baseedpathtest.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

using strings = std::vector<std::string>;

struct tkey
{
    float x, y, z;
    int32_t ax, ay, az;
};

class BaseedPath : public ZtBaseedPathTest
{
protected:
    // A path of that name in the base with a key per entry.
    zt_tpath* addpath(const char* name, std::initializer_list<tkey> keys)
    {
        zt_tpath* path = zt_path_new();
        zt_path_setname(path, name);
        for (const tkey& k : keys) {
            const int32_t i = zt_path_getnbkey(path);
            zt_path_insertkey(path, i);
            zt_path_setkey(path, i, k.x, k.y, k.z, k.ax, k.ay, k.az);
        }
        zt_base_insertpath(&base, path);
        return path;
    }
    const char* bitmapname(int32_t i) { return zt_bitmap_getname(zt_base_getindexedbitmap(&base, i)); }
    static tkey keyof(zt_tpath* path, int32_t i)
    {
        tkey k{};
        zt_path_getkey(path, i, &k.x, &k.y, &k.z, &k.ax, &k.ay, &k.az);
        return k;
    }
};

// Two keys 100 apart: "Distance max" 50 inserts one midpoint key with the mean angles, 51 none,
// and 50 again on the halves none.
TEST_F(BaseedPath, TessellationSplitsLongSegmentsOnce)
{
    const struct
    {
        std::vector<int> distances;
        int keys;
    } cases[] = {{{50}, 3}, {{51}, 2}, {{50, 50}, 3}};
    for (const auto& c : cases) {
        zt_tpath* path = addpath("walk", {{0, 0, 0, 0, 100, 0}, {100, 0, 0, 10, 300, 0}});
        asked() = {};
        asked().numbers = c.distances;
        for (size_t k = 0; k < c.distances.size(); k++)
            zt_baseed_pathtessellate(&base, 0);
        EXPECT_EQ(asked().titles, strings(c.distances.size(), "Distance max"));
        ASSERT_EQ(zt_path_getnbkey(path), c.keys) << c.distances[0];
        if (c.keys == 3) {
            const tkey mid = keyof(path, 1);
            EXPECT_FLOAT_EQ(mid.x, 50.0f);
            EXPECT_EQ(mid.ax, 5);
            EXPECT_EQ(mid.ay, 200);
        }
        zt_base_deletepath(&base, 0);
    }
}

// New paths are all named "New path", speed 256, with one key at the placement point looking as
// the editor camera does: the 3D cursor in cursor mode 1, the camera itself over an empty world.
TEST_F(BaseedPath, NewPathsStartAtThePlacementPoint)
{
    twithoutdialogs quiet;
    ptr_tbaseed.cameraang[0] = 100;
    ptr_tbaseed.cameraang[1] = 8000;
    ptr_tbaseed.cameraang[2] = 7;
    ptr_tbaseed.cursormode = 1;
    ptr_tbaseed.cursorpos[0] = 5.5f;
    ptr_tbaseed.cursorpos[1] = 6.0f;
    ptr_tbaseed.cursorpos[2] = -7.0f;
    zt_baseed_pathinsert(&base);
    ptr_tbaseed.cursormode = 0;
    zt_baseed_pathinsert(&base);
    ASSERT_EQ(zt_base_getnbpath(&base), 2);
    for (int32_t i = 0; i < 2; i++) {
        zt_tpath* path = zt_base_getindexedpath(&base, i);
        EXPECT_STREQ(zt_path_getname(path), "New path");
        EXPECT_EQ(zt_path_getanimationspeed(path), 256u);
        ASSERT_EQ(zt_path_getnbkey(path), 1);
        const tkey k = keyof(path, 0);
        EXPECT_EQ(k.ax, 100);
        EXPECT_EQ(k.ay, 8000);
        EXPECT_EQ(k.az, 0);
    }
    const tkey cursor = keyof(zt_base_getindexedpath(&base, 0), 0);
    EXPECT_FLOAT_EQ(cursor.x, 5.5f);
    EXPECT_FLOAT_EQ(cursor.z, -7.0f);
    const tkey camera = keyof(zt_base_getindexedpath(&base, 1), 0);
    EXPECT_FLOAT_EQ(camera.y, -1000.0f);
    EXPECT_FLOAT_EQ(camera.z, 2000.0f);
}

// "Key last" on three keys appends key 3; Key 0 puts the new key first and moves the others up.
TEST_F(BaseedPath, KeysAreInsertedWhereChosen)
{
    twithoutdialogs quiet;
    ptr_tbaseed.cursormode = 1;
    ptr_tbaseed.cursorpos[0] = 9.0f;
    zt_tpath* path = addpath("walk", {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}});
    asked().choices = {3, 0};
    zt_baseed_pathinsertkey(&base, 0);
    EXPECT_EQ(asked().shown[0], (strings{"Key 0", "Key 1", "Key 2", "Key last"}));
    ASSERT_EQ(zt_path_getnbkey(path), 4);
    EXPECT_FLOAT_EQ(keyof(path, 3).x, 9.0f);
    zt_baseed_pathinsertkey(&base, 0);
    ASSERT_EQ(zt_path_getnbkey(path), 5);
    EXPECT_FLOAT_EQ(keyof(path, 0).x, 9.0f);
    EXPECT_FLOAT_EQ(keyof(path, 1).x, 1.0f);
    zt_baseed_pathinsertkey(&base, 0);
    EXPECT_EQ(zt_path_getnbkey(path), 5) << "a cancelled list inserts nothing";
}

// Three keys: two can be deleted, then the list is no longer shown; one key shows no list.
TEST_F(BaseedPath, TheLastKeyIsNeverDeleted)
{
    zt_tpath* path = addpath("walk", {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}});
    asked().choices = {1, 0, 0};
    zt_baseed_pathdeletekey(&base, 0);
    EXPECT_EQ(asked().titles, strings(2, "Select path key to delete"));
    ASSERT_EQ(zt_path_getnbkey(path), 1);
    EXPECT_FLOAT_EQ(keyof(path, 0).x, 3.0f);
    zt_baseed_pathdeletekey(&base, 0);
    EXPECT_EQ(asked().titles.size(), 2u);
}

// A loaded path replaces the base's path of the same name in its slot; a copy keeps the name; a
// scene without camera animation adds nothing; a deleted path is asked once.
TEST_F(BaseedPath, LoadCopyImportAndDelete)
{
    zt_testfolder disc;
    zt_tpath* saved = zt_path_new();
    zt_path_setname(saved, "Walk");
    zt_path_insertkey(saved, 0);
    zt_path_save(saved, "walk.pth");
    zt_path_free(saved);
    zt_tscn3d* scene = boxes({"a"});
    zt_scn3d_save(scene, "still.scn");
    zt_scn3d_free(scene);

    addpath("walk", {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}});
    addpath("run", {});
    asked().files = {"walk.pth", "still.scn"};
    zt_baseed_pathload(&base, "");
    ASSERT_EQ(zt_base_getnbpath(&base), 2);
    EXPECT_STREQ(zt_path_getname(zt_base_getindexedpath(&base, 0)), "Walk");
    EXPECT_EQ(zt_path_getnbkey(zt_base_getindexedpath(&base, 0)), 1);
    zt_baseed_pathimport(&base);
    EXPECT_EQ(zt_base_getnbpath(&base), 2);
    EXPECT_EQ(asked().titles, (strings{"Load path pth", "Select scene scn"}));

    asked().choices = {1};
    zt_baseed_pathcopy(&base, -1);
    ASSERT_EQ(zt_base_getnbpath(&base), 3);
    EXPECT_EQ(asked().shown.back(), (strings{"Walk", "run"}));
    EXPECT_STREQ(zt_path_getname(zt_base_getindexedpath(&base, 2)), "run");
    asked().choices = {0, 0};
    zt_baseed_pathdelete(&base, -1);
    EXPECT_EQ(zt_base_getnbpath(&base), 2);
    EXPECT_EQ(asked().choices.size(), 1u) << "asked once";
}

// Pictures are deleted from the list until it is cancelled.
TEST_F(BaseedPath, PicturesAreDeletedFromTheList)
{
    for (const char* name : {"sky", "grass", "rock"})
        zt_base_insertbitmap(&base, zt_bitmap_create(name, 2, 2, 16));
    asked().choices = {1, 0};
    zt_baseed_deletebitmap(&base);
    EXPECT_EQ(asked().shown, (std::vector<strings>{{"sky", "grass", "rock"}, {"sky", "rock"}, {"rock"}}));
    ASSERT_EQ(zt_base_getnbbitmap(&base), 1);
    EXPECT_STREQ(bitmapname(0), "rock");
}

// Pictures are loaded until the loader gives none; a picture named like one of the base's
// replaces it.
TEST_F(BaseedPath, PicturesAreLoadedUntilNoneComes)
{
    zt_testfolder disc;
    for (const char* name : {"sky.pkd", "grass.pkd"}) {
        zt_tbitmap* picture = zt_bitmap_create(name, 4, 3, 16);
        zt_bitmap_save(picture, name);
        zt_bitmap_free(picture);
    }
    asked().files = {"sky.pkd", "grass.pkd", "sky.pkd"};
    zt_baseed_insertbitmap(&base);
    EXPECT_EQ(asked().titles.size(), 4u);
    ASSERT_EQ(zt_base_getnbbitmap(&base), 2);
    EXPECT_STREQ(bitmapname(0), "sky");
    EXPECT_STREQ(bitmapname(1), "grass");
}

class BaseedPathBind : public ZtBindTest
{};

TEST_F(BaseedPathBind, NullBaseIsReported)
{
    zt_baseed_ginstall(nullptr);
    for (const char* name : {"zt_baseed_insertbitmap", "zt_baseed_pathinsert", "zt_baseed_pathload",
                             "zt_baseed_pathsave", "zt_baseed_pathkeyproperty", "zt_baseed_pathtessellate"}) {
        args(0, 0);
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported("zt_baseed")) << name;
    }
}

} // namespace
