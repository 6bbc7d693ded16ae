// The importer's conversion: materials and textures, skinning, objects with their channels and
// parameters, then lights, morphs, scale, polygons, the scene field and the saved files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/editors/zt_importer3dtest.hpp"

namespace {

// Fixture that owns the converted scene next to the base's importer. The helpers build the
// smallest input a conversion needs and look up the results by index or by name.
class ZtImporter3dConvertTest : public ZtImporter3dTest
{
protected:
    void TearDown() override
    {
        // Frees the last scene only. A test that converts more than once has to free the earlier
        // scenes itself.
        zt_scn3d_free(scene);
        ZtImporter3dTest::TearDown();
    }

    // A small picture file on the test disc, named after its file.
    void picture(const std::string& path)
    {
        // The file is checked and created under the test folder, while the save below uses the
        // short path, the same one the tests give to the importer.
        const std::filesystem::path file(mFolder.path() + "/" + path);
        std::filesystem::create_directories(file.parent_path());
        // The bitmap is named after the stem, so "data/wall.pkd" holds a picture called "wall".
        // The lookup by picture name in the texture test depends on this.
        zt_tbitmap* bitmap = zt_bitmap_create(file.stem().c_str(), 8, 8, 16);
        zt_bitmap_saveall(bitmap, path.c_str());
        zt_bitmap_free(bitmap);
    }

    // Overwrites scene without freeing it, so a second conversion in one test must be preceded by
    // zt_scn3d_free.
    void convert() { scene = zt_importer3d_convert(importer); }

    // One object "o" at (x, y, z) with one triangle on material.
    void triangle(const char* material, float x = 0, float y = 0, float z = 0)
    {
        // The new object becomes the current one: faces inserted after this helper returns join
        // "o" as well. The triangle has legs of 4 along x and y and lies in the object's z = 0
        // plane.
        zt_importer3d_objinsert(importer, "o", x, y, z);
        zt_importer3d_faceinsert(importer, material, 0, 0, 0, 4, 0, 0, 0, 4, 0);
    }

    zt_tobj3d* sceneobj(int i) { return zt_scn3d_getindexedobj3d(scene, i); }
    zt_tobj3d* named(const char* name) { return zt_scn3d_getnamedobj3d(scene, name); }
    bool printed(const std::string& text) { return output().printed(text); }

    zt_tscn3d* scene = nullptr;
    // As a member, the folder outlives TearDown and goes away only when the fixture is destroyed.
    zt_testfolder mFolder;
};

TEST_F(ZtImporter3dConvertTest, NullGivesNullAndAnEmptyImporterGainsAnUnusedNullmaterial)
{
    EXPECT_EQ(zt_importer3d_convert(nullptr), nullptr);
    convert();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(count(importer->material), 1);
    EXPECT_STREQ(material(0)->name, "Nullmaterial");
    EXPECT_STREQ(material(0)->render[0], "gm");
    EXPECT_EQ(material(0)->color[1][0], 255);
    // The zero means that no scene material was made for it: no face uses the Nullmaterial, so it
    // exists in the importer alone.
    EXPECT_EQ(material(0)->scenematerial[0], 0);
    EXPECT_FALSE(printed("Nullmaterial"));
    EXPECT_TRUE(printed("Importing materials..."));
    EXPECT_FALSE(printed("Scaling..."));
}

TEST_F(ZtImporter3dConvertTest, TexturesAreFoundByPictureNameLoadedOrReportedMissing)
{
    picture("data/wall.pkd");
    zt_importer3d_scenesetoptimizationlevel(importer, 0);
    zt_importer3d_materialinsert(importer, "first");
    zt_importer3d_materialinsertchannel(importer, nullptr, "data/wall.pkd", "gm", 0, 0, 0, 0);
    zt_importer3d_materialinsert(importer, "again");
    // No such file exists on the test disc. The material can only succeed by finding the picture
    // "wall" that the first material loaded, which is why both end with the same scene material
    // and nbmaterial stays 1.
    zt_importer3d_materialinsertchannel(importer, nullptr, "elsewhere/wall.pkd", "gm", 0, 0, 0, 0);
    zt_importer3d_materialinsert(importer, "unused");
    zt_importer3d_materialinsertchannel(importer, nullptr, "nothere.pkd", "gm", 0, 0, 0, 0);
    triangle("first");
    // A second face on the same object makes "again" a used material; without it the material
    // would be skipped like "unused" and the sharing would not be tested.
    zt_importer3d_faceinsert(importer, "again", 0, 0, 0, 1, 0, 0, 0, 1, 0);
    convert();
    EXPECT_EQ(scene->nbmaterial, 1);
    EXPECT_EQ(material(1)->scenematerial[0], material(0)->scenematerial[0]);
    EXPECT_FALSE(printed("elsewhere/wall.pkd")) << "an existing picture is not loaded again";
    EXPECT_FALSE(printed("Warning, texture not found!")) << "unused materials are skipped";
    EXPECT_FALSE(printed("Errors detected"));

    zt_scn3d_free(scene);
    zt_importer3d_free(importer);
    // Drops the messages of the first conversion, so that the warnings checked below can only come
    // from the second.
    output().clear();
    importer = zt_importer3d_new();
    zt_importer3d_scenesetoptimizationlevel(importer, 0);
    zt_importer3d_materialinsert(importer, "m");
    zt_importer3d_materialinsertchannel(importer, nullptr, "maps/missing.pkd", "gm", 0, 0, 0, 0);
    triangle("m");
    convert();
    ASSERT_NE(scene, nullptr) << "the scene comes back with textures missing";
    EXPECT_TRUE(printed("Warning, texture not found!"));
    EXPECT_TRUE(printed("Errors detected, check message log then press close to continue..."));
    // The missing texture opens a console window, yet the conversion still returns its scene.
    EXPECT_EQ(consolwindows(), 1);
    EXPECT_EQ(material(0)->scenematerial[0], 0);
}

TEST_F(ZtImporter3dConvertTest, TextureAnimationsTakeNumberedFramesAndTheLastSwitchSetDecides)
{
    picture("maps/fire.pkd");
    picture("maps/fire0.pkd");
    picture("maps/fire1.pkd");
    picture("maps/smoke.pkd");
    picture("maps/rock.pkd");
    zt_importer3d_scenesetoptimizationlevel(importer, 0);
    // Frames are looked for beside the texture with a number added: fire0 and fire1 exist and
    // fire2 does not, so this material grows to three scene materials, each animated at speed 3.
    zt_importer3d_materialinsert(importer, "fire");
    zt_importer3d_materialinsertchannel(importer, nullptr, "maps/fire.pkd", "gm", 0, 0, 0, 0);
    zt_importer3d_materialsetanimtexture(importer, 3, 1, 1);
    zt_importer3d_materialinsert(importer, "smoke");
    zt_importer3d_materialinsertchannel(importer, nullptr, "maps/smoke.pkd", "gm", 0, 0, 0, 0);
    // Asks for a texture animation although there is no smoke0 picture. With no numbered frame to
    // show, the scene material ends up with its animation off.
    zt_importer3d_materialsetanimtexture(importer, 3, 1, 1);
    zt_importer3d_materialinsert(importer, "rock");
    zt_importer3d_materialinsertchannel(importer, nullptr, "maps/rock.pkd", "gm", 0, 0, 0, 0);
    // Two kinds of animation are set on one material with different speeds, 7 for the block and 9
    // for the wave, so the speed read at the end tells which of them took effect.
    zt_importer3d_materialsetanimblock(importer, 7, 2, 2);
    zt_importer3d_materialsetanimwave(importer, 9, 2, 2);
    triangle("fire");
    zt_importer3d_faceinsert(importer, "smoke", 0, 0, 0, 1, 0, 0, 0, 1, 0);
    zt_importer3d_faceinsert(importer, "rock", 0, 0, 0, 1, 0, 0, 0, 1, 0);
    convert();
    EXPECT_EQ(scene->nbmaterial, 5); // fire, fire0, fire1, smoke, rock
    zt_tmaterial3d* fire = zt_scn3d_getnamedmaterial3d(scene, "fire");
    EXPECT_TRUE(zt_material3d_isanimationtypetexture(fire));
    EXPECT_TRUE(zt_material3d_isanimationtypetexture(zt_scn3d_getnamedmaterial3d(scene, "fire1")));
    EXPECT_EQ(zt_material3d_getanimationspeed(zt_scn3d_getnamedmaterial3d(scene, "fire0")), 3);
    EXPECT_FALSE(zt_material3d_isanimationenabled(zt_scn3d_getnamedmaterial3d(scene, "smoke")));
    zt_tmaterial3d* rock = zt_scn3d_getnamedmaterial3d(scene, "rock");
    EXPECT_TRUE(zt_material3d_isanimationtypewave(rock));
    EXPECT_EQ(zt_material3d_getanimationspeed(rock), 9);
}

TEST_F(ZtImporter3dConvertTest, SkinnedFacesGoToTheBoneOfTheBestScore)
{
    zt_importer3d_scenesetoptimizationlevel(importer, 0); // welding would drop the emptied objects
    // With the pivot-centre flag on and box centring off, a bone keeps its pivot where it was
    // inserted. A stays at x = 1, which the point check at the end counts on.
    zt_importer3d_scenesetpivotcenter(importer, 1);
    zt_importer3d_scenesetxyzcenter(importer, 0);
    zt_importer3d_objinsert(importer, "A", 1, 0, 0);
    zt_importer3d_vertexinsert(importer, 5, 5, 5); // a bone loses its own geometry
    zt_importer3d_objinsert(importer, "B", 0, 0, 0);
    zt_importer3d_objinsert(importer, "skin", 10, 0, 0);
    zt_importer3d_faceinsert(importer, "", 0, 0, 0, 1, 0, 0, 0, 1, 0);
    // Names of bones match without regard to case, so all three weights go to A: 200 + 200 + 200 =
    // 600, for a score of 600 x 3 x 3 = 5400. B reaches 255 with its single weight.
    zt_importer3d_faceweight(importer, 200, "a", 200, "A", 200, "A");
    zt_importer3d_vertexweight(importer, 255, "B");
    zt_importer3d_vertexweight(importer, 999, "skin"); // its own object: dropped
    zt_importer3d_faceinsert(importer, "", 0, 0, 0, 1, 0, 0, 0, 1, 0);
    // The weights name an object that does not exist, so this face has no bone to go to and does
    // not reach the scene.
    zt_importer3d_faceweight(importer, 9, "nobody", 9, "nobody", 9, "nobody");
    convert();
    // The emptied skinned object and the unused bone leave the scene at its check.
    ASSERT_EQ(zt_scn3d_getnbobj3d(scene), 1);
    zt_tobj3d* a = named("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(count(obj(2)->face), 0) << "skinned objects are emptied";
    ASSERT_EQ(zt_obj3d_getnbface(a), 1) << "600 x 3 x 3 beats 255 x 1 x 1; a face without a bone is dropped";
    // Three points are the three corners of the moved face; the vertex at (5, 5, 5) that A had of
    // its own would have made four.
    ASSERT_EQ(zt_obj3d_getnbpoint(a), 3);
    float x = 0, y = 0, z = 0;
    // Point 1 is the corner at x = 1. In the scene it lies at 1 + 10 = 11, and measured from the
    // bone at x = 1 that gives 10.
    zt_obj3d_getpointsrc3d(a, 1, &x, &y, &z);
    EXPECT_EQ(x, 1 + 10 - 1.0f) << "moved by the skinned object's and the bone's positions";
}

TEST_F(ZtImporter3dConvertTest, PivotsFollowTheCentreFlags)
{
    const struct
    {
        int xyz, y, pivot;
        // The object sits at x = 10 and its triangle spans 0 to 4. No flag puts the pivot at the
        // origin, 0; the pivot flag keeps the inserted position, 10; box centring adds half the
        // span, 10 + 2 = 12.
        float expectx;
    } kCases[] = {{0, 0, 0, 0.0f}, {0, 0, 1, 10.0f}, {1, 0, 0, 12.0f}};
    for (const auto& c : kCases) {
        // Each case needs a fresh importer, since the objects of the case before would otherwise
        // be converted again.
        zt_importer3d_free(importer);
        importer = zt_importer3d_new();
        zt_importer3d_scenesetoptimizationlevel(importer, 0);
        zt_importer3d_scenesetxyzcenter(importer, c.xyz);
        zt_importer3d_scenesetycenter(importer, c.y);
        zt_importer3d_scenesetpivotcenter(importer, c.pivot);
        zt_importer3d_objinsert(importer, "o", 10, 0, 0);
        zt_importer3d_faceinsert(importer, "", 0, 0, 0, 4, 0, 0, 0, 4, 0);
        zt_importer3d_objinsertanimangle(importer, 0, 0, 0, 10, 0, 0);
        convert();
        float x = 0, y = 0, z = 0;
        zt_obj3d_getpos(sceneobj(0), &x, &y, &z);
        EXPECT_NEAR(x, c.expectx, 1e-3) << c.xyz << c.y << c.pivot;
        // The flag serves as the expected count as well: one key was inserted, so 1 means it was
        // kept and 0 that it was left out.
        EXPECT_EQ(zt_obj3d_getnbquaternanim(sceneobj(0)), c.pivot) << "keys only with the pivot-centre flag";
        zt_scn3d_free(scene);
        // TearDown frees scene again, so it must not keep the pointer released here.
        scene = nullptr;
    }
}

TEST_F(ZtImporter3dConvertTest, ChannelsAndParametersApplyMaterialThenObjectThenFace)
{
    zt_importer3d_scenesetoptimizationlevel(importer, 0);
    zt_importer3d_scenesetpreserveemptyobject(importer, 1);
    zt_importer3d_materialinsert(importer, "m");
    // Channel 0 gets its render mode three times, "g" from the material, "ft" from the object and
    // "gt" from the face, and the last wins. Channel 1 is given by the material alone and so
    // passes through unchanged.
    zt_importer3d_materialinsertchannel(importer, nullptr, "", "g", 255, 1, 2, 3);
    zt_importer3d_materialinsertchannel(importer, nullptr, "", "m", 0, 0, 0, 0);
    zt_importer3d_materialsetcollisionid(importer, 7);
    zt_importer3d_materialsettwosided(importer, 1);
    triangle("m");
    // For the collision id the order is the other way round: the material's 7 is applied after
    // this 3 and replaces it.
    zt_importer3d_objsetcollisionid(importer, 3);
    zt_importer3d_objinsertchannel(importer, "", "ft", 0, 0, 0, 0);
    // The four zeros are the colour, and they do not replace the material's 1, 2, 3, as the face
    // colour read below shows. The last six numbers are u, v pairs, (1, 2), (3, 4) and (5, 6), so
    // corner 2 has u = 5.
    zt_importer3d_faceinsertchannel(importer, 0, 0, 0, 0, "", "gt", 1, 2, 3, 4, 5, 6);
    zt_importer3d_facesetcolor(importer, 10, 20, 30, 0, 0, 0, 0, 0, 0);
    zt_importer3d_objinsert(importer, "empty", 0, 0, 0);
    zt_importer3d_vertexinsert(importer, 1, 1, 1);
    // All three indices name the same vertex, so the face has no area. The object survives through
    // its empty flag together with the preserve flag set above, and its one face is replaced by
    // the four of a placeholder.
    zt_importer3d_faceinsertindexed(importer, 0, 0, 0, "m");
    zt_importer3d_objsetempty(importer, 1);
    convert();
    zt_tobj3d* o = named("o");
    EXPECT_EQ(zt_obj3d_getfacerender(o, 0, 0), 8) << "gt: the face's own mode comes last";
    EXPECT_EQ(zt_obj3d_getfacerender(o, 0, 1), 12) << "m on channel 1 from the material";
    EXPECT_EQ(zt_obj3d_getfacenbchannel(o, 0), 2);
    EXPECT_EQ(o->collisionid, 7) << "the material's id after the object's";
    EXPECT_EQ(zt_obj3d_getfaceflag(o, 0) & 1u, 1u);
    int32_t a = 0, r = 0, g = 0, b = 0;
    zt_obj3d_getfacecolor(o, 0, 0, &a, &r, &g, &b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(b, 3);
    zt_obj3d_getpointfacecolor(o, 0, 0, &a, &r, &g, &b);
    // facesetcolor takes three r, g, b triples and no alpha; the corner comes out opaque.
    EXPECT_EQ(a, 255);
    EXPECT_EQ(r, 10);
    float u = 0, v = 0;
    zt_obj3d_getpointfacecoordmap(o, 0, 0, 2, &u, &v);
    EXPECT_EQ(u, 5.0f);
    zt_tobj3d* placeholder = named("empty");
    EXPECT_EQ(zt_obj3d_getnbface(placeholder), 4) << "an empty object kept as a tetrahedron";
    EXPECT_TRUE(zt_obj3d_ishided(placeholder));
}

TEST_F(ZtImporter3dConvertTest, LightsAreHiddenSpheresBakedOnlyWhenLargeEnough)
{
    zt_importer3d_scenesetoptimizationlevel(importer, 1);
    zt_importer3d_scenesetreleaselight(importer, 0);
    triangle("");
    // The marker's bounding sphere (the scene's, about its box) must pass 128 x 0.125.
    zt_importer3d_lightinsert(importer, "small", 255, 0, 0, 1, 1, 3, 8);
    zt_importer3d_lightinsert(importer, "big", 0, 255, 0, 1, 1, 3, 40);
    convert();
    zt_tobj3d* small = named("light_small");
    ASSERT_NE(small, nullptr) << "markers stay without release lights";
    EXPECT_TRUE(zt_obj3d_ishided(small));
    EXPECT_TRUE(printed("Adding omni: light_big"));
    int32_t a = 0, r = 0, g = 0, b = 0;
    zt_obj3d_getpointfacecolor(named("o"), 0, 0, &a, &r, &g, &b);
    // One light is pure red and the other pure green, so each colour component of the baked corner
    // shows whether its own light took part.
    EXPECT_EQ(r, 0) << "too small to be baked";
    EXPECT_GT(g, 0);

    zt_scn3d_free(scene);
    zt_importer3d_free(importer);
    importer = zt_importer3d_new();
    // The new importer keeps its default for releasing lights, so the marker is gone after the
    // conversion and only the triangle's object is left.
    zt_importer3d_lightinsert(importer, "big", 0, 255, 0, 0, 1, 0, 40);
    triangle("");
    convert();
    EXPECT_EQ(named("light_big"), nullptr) << "released";
    EXPECT_EQ(zt_scn3d_getnbobj3d(scene), 1);
}

TEST_F(ZtImporter3dConvertTest, ScaleMorphsPolygonsAndTheSceneField)
{
    // A scale of 256 leaves the size alone, so 512 means a factor of 512 / 256 = 2.
    zt_importer3d_scenesetscale(importer, 512);
    zt_importer3d_scenesetxyzcenter(importer, 0);
    zt_importer3d_sceneinsertcameraangle(importer, 0, 0, 0, 1, 2, 3);
    // The frames are inserted as 1, 0, 2 to show that the number in the name decides and not the
    // order: frame 0 becomes the object that stays, and the other two become its morph keys.
    for (const char* name : {"mrph0_face_1", "mrph0_face_0", "mrph0_face_2"}) {
        zt_importer3d_objinsert(importer, name, 0, 0, 0);
        zt_importer3d_faceinsert(importer, "", 0, 0, 0, 4, 0, 0, 0, 4, 0);
    }
    zt_importer3d_objinsert(importer, "quad", 0, 0, 0);
    // The two triangles share the diagonal from (0, 0) to (4, 4) and lie in one plane, so they can
    // be joined into a single square.
    zt_importer3d_faceinsert(importer, "", 0, 0, 0, 4, 0, 0, 4, 4, 0);
    zt_importer3d_faceinsert(importer, "", 0, 0, 0, 4, 4, 0, 0, 4, 0);
    zt_tfield* field = zt_field_new();
    zt_field_insertkey(field, "kind", "ship", "");
    zt_importer3d_scenesetfield(importer, field);
    convert();
    EXPECT_TRUE(printed("Scaling..."));
    // Three triangles are left, one in the morph object and two in "quad". Joining the quad's pair
    // leaves two polygons, hence 2 / 3.
    EXPECT_TRUE(printed("Total faces: 2 / 3"));
    ASSERT_EQ(zt_scn3d_getnbobj3d(scene), 2);
    zt_tobj3d* morph = named("mrph0_face_0");
    ASSERT_NE(morph, nullptr);
    EXPECT_EQ(zt_obj3d_getnbmorphanim(morph), 2);
    EXPECT_EQ(named("mrph0_face_1"), nullptr);
    float x = 0, y = 0, z = 0, mx = 0;
    zt_obj3d_getpointface(named("quad"), 0, 1, &x, &y, &z);
    // Takes the largest x over the corners of the joined polygon, so the test does not depend on
    // which corner the polygon starts with. The expected 8 is 4 x 2.
    for (int c = 0; c < zt_obj3d_getnbpointface(named("quad"), 0); c++) {
        zt_obj3d_getpointface(named("quad"), 0, c, &x, &y, &z);
        mx = std::max(mx, x);
    }
    EXPECT_EQ(mx, 8.0f) << "scale 512 doubles the scene";
    ASSERT_NE(scene->field, nullptr);
    EXPECT_NE(scene->field, field) << "a copy";
    EXPECT_STREQ(zt_field_getnamedkeyvalue(scene->field, "kind"), "ship");
    char level[ZT_STR_SIZE];
    zt_str_copy(level, zt_field_getnamedkeyvalue(zt_sys_getfield(), "importer_weldingsize"));
    EXPECT_STREQ(level, "32");
}

TEST_F(ZtImporter3dConvertTest, TargetFilesAreWrittenOnlyWhenNamed)
{
    triangle("");
    convert();
    EXPECT_TRUE(std::filesystem::is_empty(mFolder.path()));
    zt_scn3d_free(scene);
    zt_importer3d_free(importer);

    importer = zt_importer3d_new();
    zt_importer3d_scenesetname(importer, "boat", "");
    zt_importer3d_scenesettargetfile(importer, "boat.scn");
    zt_importer3d_scenesettargetworld3dfile(importer, "boat.wld");
    zt_importer3d_scenesetoptimizationlevel(importer, 0);
    zt_importer3d_scenesettexturecompression(importer, 3);
    triangle("");
    convert();
    EXPECT_TRUE(printed("Saving target scene..."));
    // Loading the file back shows that it is complete enough to use, with its name and its object,
    // and not merely present.
    zt_tscn3d* saved = zt_scn3d_load("boat.scn");
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(zt_scn3d_getname(saved), "boat");
    EXPECT_EQ(zt_scn3d_getnbobj3d(saved), 1);
    zt_scn3d_free(saved);
    zt_tworld3d* world = zt_world3d_load("boat.wld", nullptr);
    EXPECT_NE(world, nullptr);
    zt_world3d_free(world);
    // The settings used here are found again in the system field, the compression as a word: 3 is
    // stored as "dct".
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_sys_getfield(), "importer_optimizationlevel"), "0");
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_sys_getfield(), "importer_texturecompression"), "dct");
}

} // namespace
