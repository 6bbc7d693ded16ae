// The importer's staging record: the settings it starts with, the clamps of its setters, the
// render names its channels keep, the cursor operations on the last material, object and face,
// and what it frees.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tests/editors/zt_importer3dtest.hpp"

namespace {

// Drives the importer's staging record through its C functions and reads the stored fields back
// directly. Content is built by cursor: an insert appends a material, object, vertex or face, and
// later calls without an index act on the last one, so the order of calls decides where a value
// lands. The fixture supplies a new importer and the accessors material(), obj(), face() and
// vertex(), which look elements up by position. Tests of creation settings make further importers
// and free them themselves.
TEST_F(ZtImporter3dTest, StartsWithTheEngineOptions)
{
    EXPECT_EQ(importer->optimizationlevel, 2);
    EXPECT_EQ(importer->welding, 1);
    EXPECT_EQ(importer->ngonify, 2);
    EXPECT_EQ(importer->octree, 1);
    EXPECT_EQ(importer->weldingsize, 32);
    EXPECT_EQ(importer->texturecompression, 0);
    EXPECT_EQ(importer->lightraytracing, 1);
    EXPECT_EQ(importer->lightradiosity, 0);
    EXPECT_EQ(importer->fastradiosity, 1);
    EXPECT_EQ(importer->scale, 256);
    EXPECT_EQ(importer->radiosityiteration, 1);
    EXPECT_EQ(importer->radiosityradius, 4);
    EXPECT_EQ(importer->radiosityattenuation, 32);
    EXPECT_EQ(importer->cameraspeed, 256);
    EXPECT_EQ(importer->quaternspeed, 256);
    EXPECT_EQ(importer->morphspeed, 256);
    EXPECT_EQ(importer->releaselight, 1);
    EXPECT_EQ(importer->smoothlight, 1);
    EXPECT_EQ(importer->forcenormal, 0);
    EXPECT_EQ(importer->releasefirstframe, 0);
    EXPECT_EQ(importer->crunch, 5);
    EXPECT_EQ(importer->usefield, 0);
    EXPECT_EQ(importer->preserveemptyobject, 0);
    EXPECT_EQ(importer->hierarchisedanimation, 0);
    EXPECT_EQ(importer->fieldpath[0], 0);
}

TEST_F(ZtImporter3dTest, CentreTextureCompressionAndAmbientComeFromTheirWords)
{
    // The words match in either case, as Y and PIVOT show. An unknown word such as middle gives
    // the same result as no: all three flags stay 0.
    const struct
    {
        const char* center;
        int xyz, y, pivot;
    } kCentres[] = {{"xyz", 1, 0, 0}, {"Y", 0, 1, 0}, {"PIVOT", 0, 0, 1}, {"no", 0, 0, 0}, {"middle", 0, 0, 0}};
    for (const auto& c : kCentres) {
        setconfig("importer_center", c.center);
        // The word is read when an importer is created, so each case needs a new one after
        // setconfig; the fixture's importer keeps the settings it started with.
        zt_timporter3d* other = zt_importer3d_new();
        EXPECT_EQ(other->xyzcenter, c.xyz) << c.center;
        EXPECT_EQ(other->ycenter, c.y) << c.center;
        EXPECT_EQ(other->pivotcenter, c.pivot) << c.center;
        zt_importer3d_free(other);
    }
    // An unknown word such as jpeg falls back to 0, the value rgb gives, so the stored number
    // alone does not reveal a misspelt setting.
    const struct
    {
        const char* word;
        int compression;
    } kCompressions[] = {{"rgb", 0}, {"Paletted", 1}, {"zttc", 2}, {"DCT", 3}, {"vq", 4}, {"jpeg", 0}};
    for (const auto& c : kCompressions) {
        setconfig("importer_texturecompression", c.word);
        zt_timporter3d* other = zt_importer3d_new();
        EXPECT_EQ(other->texturecompression, c.compression) << c.word;
        zt_importer3d_free(other);
    }
    // Four numbers are given but the colour starts at the second: 255 is passed over, and 10, 20
    // and 30 become red, green and blue.
    setconfig("importer_ambientlight", "255,10,20,30");
    zt_timporter3d* other = zt_importer3d_new();
    EXPECT_EQ(other->ambientr, 10);
    EXPECT_EQ(other->ambientg, 20);
    EXPECT_EQ(other->ambientb, 30);
    zt_importer3d_free(other);
}

TEST_F(ZtImporter3dTest, ClampedSettersAndColours)
{
    // Colour parts are held within 0 to 255, each on its own: -5 becomes 0, 300 becomes 255, and
    // 128 passes through unchanged.
    zt_importer3d_scenesetambientlight(importer, -5, 300, 128);
    EXPECT_EQ(importer->ambientr, 0);
    EXPECT_EQ(importer->ambientg, 255);
    EXPECT_EQ(importer->ambientb, 128);
    // Crunch has its own range, 0 to 5: 9 comes down to 5 and -1 comes up to 0.
    zt_importer3d_scenesetcrunch(importer, 9);
    EXPECT_EQ(importer->crunch, 5);
    zt_importer3d_scenesetcrunch(importer, -1);
    EXPECT_EQ(importer->crunch, 0);
    // Plain setters store their value unchecked.
    zt_importer3d_scenesetscale(importer, 123456);
    EXPECT_EQ(importer->scale, 123456);

    zt_importer3d_materialinsert(importer, "m");
    zt_importer3d_materialinsertchannel(importer, nullptr, "", "f", -1, 256, 7, 1000);
    // The first index of color is the component and the second the channel, so these four lines
    // read the four components of channel 0. The inputs -1, 256, 7 and 1000 are clamped to 0, 255,
    // 7 and 255.
    EXPECT_EQ(material(0)->color[0][0], 0);
    EXPECT_EQ(material(0)->color[1][0], 255);
    EXPECT_EQ(material(0)->color[2][0], 7);
    EXPECT_EQ(material(0)->color[3][0], 255);

    zt_importer3d_lightinsert(importer, "sun", -3, 128, 999, 1, 2, 3, 50);
    zt_importer3d_lightinsert(importer, "none", 1, 1, 1, 0, 0, 0, 0.0f);
    zt_importer3d_lightinsert(importer, "negative", 1, 1, 1, 0, 0, 0, -1.0f);
    // Of the three lights only sun is kept: a radius of zero or below drops the light at
    // insertion, so no empty entry is left behind.
    ASSERT_EQ(count(importer->light), 1);
    auto* light = at<zt_timporter3dlight>(importer->light, 0);
    EXPECT_STREQ(light->name, "sun");
    EXPECT_EQ(light->r, 0);
    EXPECT_EQ(light->g, 128);
    EXPECT_EQ(light->b, 255);
    EXPECT_EQ(light->radius, 50.0f);
}

TEST_F(ZtImporter3dTest, ChannelsKeepTheShortNameTheirRenderArgumentResolvesTo)
{
    // An argument is matched without case, a long name turns into its short one (gourmapadd to
    // gma), and text after an underscore is ignored (gmt_shiny to gmt). If it matches nothing,
    // channel 0 tries the material's name the same way, so gm_wood gives gm and maptrans gives mt.
    // Later channels skip that step and get f, which is also the last resort. A valid argument
    // beats the name: gm_wood with ga stores ga.
    const struct
    {
        const char* material;
        int channel; // the channel the render argument is given to
        const char* render;
        const char* stored;
    } kCases[] = {
        {"m", 0, "gmt", "gmt"},
        {"m", 0, "GMT", "gmt"},
        {"m", 0, "gourmapadd", "gma"},
        {"m", 0, "gmt_shiny", "gmt"},
        {"m", 0, "nl", "nl"},
        {"m", 0, "nothing", "f"},
        {"gm_wood", 0, "nothing", "gm"},
        {"gm_wood", 1, "nothing", "f"},
        {"maptrans", 0, "", "mt"},
        {"gm_wood", 0, "ga", "ga"},
        {"x_y", 0, "", "f"},
    };
    for (const auto& c : kCases) {
        zt_importer3d_materialinsert(importer, c.material);
        // Channels fill in order, so reaching channel 1 means adding a plain f channel first; the
        // argument under test goes to the last one added.
        for (int n = 0; n <= c.channel; n++)
            zt_importer3d_materialinsertchannel(importer, nullptr, "", n == c.channel ? c.render : "f", 0, 0, 0, 0);
        // Repeated names such as m add a new material each time, so the case just built is the
        // last entry, not the first with that name.
        zt_timporter3dmaterial* m = material(count(importer->material) - 1);
        EXPECT_STREQ(m->render[c.channel], c.stored) << c.material << " " << c.render;
    }
    // Objects and faces have no name fallback.
    zt_importer3d_objinsert(importer, "gm_object", 0, 0, 0);
    zt_importer3d_objinsertchannel(importer, "", "unknown", 0, 0, 0, 0);
    // The object is called gm_object, yet the unknown argument gives f; a material of that name
    // would have given gm.
    EXPECT_STREQ(obj(0)->render[0], "f");
    zt_importer3d_faceinsert(importer, "", 0, 0, 0, 1, 0, 0, 0, 1, 0);
    zt_importer3d_faceinsertchannel(importer, 0, 0, 0, 0, "", "gm_x", 0, 0, 0, 0, 0, 0);
    EXPECT_STREQ(face(obj(0), 0)->render[0], "gm");
}

TEST_F(ZtImporter3dTest, AFifthChannelChangesNothing)
{
    zt_importer3d_materialinsert(importer, "m");
    for (int n = 0; n < 5; n++)
        zt_importer3d_materialinsertchannel(importer, nullptr, n == 4 ? "fifth.pkd" : "t.pkd", "g", n, n, n, n);
    // Four channels fit. The fifth call is dropped whole: the count stays 4, no texture reads
    // fifth.pkd, and component 0 of channel 3 keeps its own 3 instead of taking the 4.
    EXPECT_EQ(material(0)->nbchannel, 4);
    for (int n = 0; n < 4; n++)
        EXPECT_STREQ(material(0)->texture[n], "t.pkd");
    EXPECT_EQ(material(0)->color[0][3], 3);

    zt_importer3d_objinsert(importer, "o", 0, 0, 0);
    for (int n = 0; n < 5; n++)
        zt_importer3d_objinsertchannel(importer, n == 4 ? "fifth.pkd" : "", "g", 9, 9, 9, 9);
    EXPECT_EQ(obj(0)->nbchannel, 4);
    zt_importer3d_faceinsert(importer, "", 0, 0, 0, 1, 0, 0, 0, 1, 0);
    for (int n = 0; n < 5; n++)
        zt_importer3d_faceinsertchannel(importer, 1, 2, 3, 4, "maps/fifth.pkd", "g", 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(face(obj(0), 0)->nbchannel, 4);
}

TEST_F(ZtImporter3dTest, MaterialInsertDefaultsAndAnimationSwitches)
{
    zt_importer3d_materialinsert(importer, "m");
    zt_timporter3dmaterial* m = material(0);
    EXPECT_EQ(m->effectchannel, 3);
    EXPECT_EQ(m->smoothinggroup, 1);
    EXPECT_EQ(m->mipmap, 1);
    EXPECT_EQ(m->filtering, 1);
    EXPECT_EQ(m->compression, 1);
    EXPECT_EQ(m->used, 0);
    // Block and wave share the speed and size fields but have separate switches. After both calls
    // both switches are on, while 4, 5 and 6 from the later call have replaced 1, 2 and 3.
    zt_importer3d_materialsetanimblock(importer, 1, 2, 3);
    zt_importer3d_materialsetanimwave(importer, 4, 5, 6);
    EXPECT_EQ(m->animblock, 1);
    EXPECT_EQ(m->animwave, 1);
    EXPECT_EQ(m->animscroll, 0);
    EXPECT_EQ(m->animspeed, 4);
    EXPECT_EQ(m->animsizex, 5);
    EXPECT_EQ(m->animsizey, 6);
}

TEST_F(ZtImporter3dTest, OperationsWithoutTheirElementDoNothing)
{
    // Nothing has been inserted yet, so there is no last material or object to act on. The calls
    // must neither fail nor create the element they lack, which the two zero counts confirm.
    zt_importer3d_materialsethidden(importer, 1);
    zt_importer3d_materialinsertchannel(importer, nullptr, "a.pkd", "g", 1, 1, 1, 1);
    zt_importer3d_objsethidden(importer, 1);
    zt_importer3d_vertexinsert(importer, 1, 2, 3);
    zt_importer3d_faceinsert(importer, "m", 0, 0, 0, 1, 0, 0, 0, 1, 0);
    zt_importer3d_objinsertanimangle(importer, 1, 2, 3, 0, 0, 0);
    EXPECT_EQ(count(importer->material), 0);
    EXPECT_EQ(count(importer->obj), 0);

    zt_importer3d_objinsert(importer, "o", 0, 0, 0);
    // Now an object exists but has no vertex or face. The skin mark must stay 0 because the weight
    // found no vertex to go to.
    zt_importer3d_vertexweight(importer, 100, "bone");
    zt_importer3d_facesetcolor(importer, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    zt_importer3d_faceweight(importer, 1, "a", 1, "b", 1, "c");
    zt_importer3d_facesettwosided(importer, 1);
    EXPECT_EQ(obj(0)->skin, 0);
    EXPECT_EQ(count(obj(0)->face), 0);

    // Every operation takes a null importer.
    zt_importer3d_free(nullptr);
    zt_importer3d_scenesetwelding(nullptr, 0);
    zt_importer3d_materialinsert(nullptr, "m");
    zt_importer3d_faceinsertindexed(nullptr, 0, 0, 0, "m");
    EXPECT_EQ(zt_importer3d_getparentclass(nullptr), nullptr);
}

TEST_F(ZtImporter3dTest, FacesNameTheirMaterialCaseIgnoredAndMarkIt)
{
    zt_importer3d_materialinsert(importer, "stone");
    zt_importer3d_materialinsert(importer, "wood");
    zt_importer3d_objinsert(importer, "o", 10, 20, 30);
    zt_importer3d_faceinsert(importer, "WOOD", 0, 0, 0, 1, 0, 0, 0, 1, 0);
    zt_importer3d_faceinsert(importer, "glass", 0, 0, 0, 1, 0, 0, 0, 1, 0);
    zt_timporter3dobject* o = obj(0);
    EXPECT_EQ(o->x, 10.0f);
    ASSERT_EQ(count(o->face), 2);
    EXPECT_EQ(face(o, 0)->material, 1);
    // An unknown name such as glass also stores index 0, which is stone's index. The difference
    // shows in the used mark: stone stays unmarked, since no face really named it.
    EXPECT_EQ(face(o, 1)->material, 0);
    EXPECT_EQ(material(0)->used, 0);
    EXPECT_EQ(material(1)->used, 1);
    // Each face brings three vertices of its own.
    ASSERT_EQ(count(o->vertex), 6);
    // Vertices are not shared between faces: the first face owns 0 to 2 and the second 3 to 5.
    // Vertex 4 is the second corner of the second face and keeps x as 1, without the object's 10
    // added.
    EXPECT_EQ(face(o, 1)->corner[0].vertex, 3);
    EXPECT_EQ(face(o, 1)->corner[2].vertex, 5);
    EXPECT_EQ(vertex(o, 4)->x, 1.0f);
    EXPECT_EQ(face(o, 0)->smoothinggroup, 1);
    EXPECT_EQ(face(o, 0)->effectchannel, 0);

    // Indexed faces only over existing vertices.
    zt_importer3d_faceinsertindexed(importer, 0, 1, 6, "stone");
    // Six vertices exist, so valid indices run from 0 to 5; 6 and -1 each reject the whole face. A
    // rejected face does not mark its material either, so stone is still unused.
    zt_importer3d_faceinsertindexed(importer, -1, 1, 2, "stone");
    EXPECT_EQ(count(o->face), 2);
    EXPECT_EQ(material(0)->used, 0);
    zt_importer3d_faceinsertindexed(importer, 5, 0, 3, "Stone");
    ASSERT_EQ(count(o->face), 3);
    // The corners keep the order given, 5, 0, 3, and do not bring new vertices as
    // zt_importer3d_faceinsert does.
    EXPECT_EQ(face(o, 2)->corner[0].vertex, 5);
    EXPECT_EQ(face(o, 2)->material, 0);
    EXPECT_EQ(material(0)->used, 1);
}

TEST_F(ZtImporter3dTest, FaceChannelsColoursAndWeights)
{
    zt_importer3d_objinsert(importer, "o", 0, 0, 0);
    zt_importer3d_faceinsert(importer, "", 0, 0, 0, 1, 0, 0, 0, 1, 0);
    zt_importer3d_faceinsertchannel(importer, 10, 20, 30, 40, "maps/wood.pkd", "gm", 0.5f, 1, 2, 3, 4, 5);
    zt_importer3d_faceinsertchannel(importer, 1, 2, 3, 4, "", "mt", 6, 7, 8, 9, 10, 11);
    zt_importer3d_facesetcolor(importer, -1, 2, 300, 4, 5, 6, 7, 8, 9);
    zt_timporter3dface* f = face(obj(0), 0);
    // The folder is cut from a texture path, and an empty path is stored as a null pointer, not as
    // an empty string. Render names past the last channel are null too.
    EXPECT_STREQ(f->texture[0], "wood.pkd");
    EXPECT_EQ(f->texture[1], nullptr);
    EXPECT_STREQ(f->render[1], "mt");
    EXPECT_EQ(f->render[2], nullptr);
    // Coordinates come as u, v pairs, corner by corner: 0.5 is u of corner 0 and 5 is v of corner
    // 2. In the second channel 8 is the third value, so u of corner 1.
    EXPECT_EQ(f->corner[0].u[0], 0.5f);
    EXPECT_EQ(f->corner[2].v[0], 5.0f);
    EXPECT_EQ(f->corner[1].u[1], 8.0f);
    EXPECT_EQ(f->color[3][0], 40);
    // The nine values are red, green and blue for each corner in turn, clamped like the other
    // colours: -1 becomes 0, 300 becomes 255, and the eighth value, 8, is green of corner 2.
    EXPECT_EQ(f->corner[0].r, 0);
    EXPECT_EQ(f->corner[0].b, 255);
    EXPECT_EQ(f->corner[2].g, 8);

    zt_importer3d_faceweight(importer, 200, "a", 100, "b", 50, std::string(80, 'c').c_str());
    EXPECT_EQ(obj(0)->skin, 0) << "face weights do not mark the object";
    // This goes to the last vertex, corner 2 of the face, which already holds the face weight for
    // its bone. That vertex ends with two weights in call order, while vertex 0 keeps one.
    zt_importer3d_vertexweight(importer, 7, std::string(80, 'x').c_str());
    EXPECT_EQ(obj(0)->skin, 1);
    zt_txarray* last = vertex(obj(0), 2)->weight;
    ASSERT_EQ(count(last), 2);
    auto* w = at<zt_timporter3dweight>(last, 0);
    // Bone names are cut to 63 characters, so two longer names that differ only after that point
    // would be stored alike.
    EXPECT_EQ(std::string(w->bone), std::string(63, 'c'));
    EXPECT_EQ(w->boneindex, -1);
    EXPECT_EQ(w->weight, 50);
    EXPECT_EQ(std::string(at<zt_timporter3dweight>(last, 1)->bone), std::string(63, 'x'));
    EXPECT_EQ(count(vertex(obj(0), 0)->weight), 1);
}

TEST_F(ZtImporter3dTest, CameraAndAnimationKeysGoThroughThePipelineConversions)
{
    // The argument order differs between these calls: the angle form takes the position last,
    // while the quaternion form takes it first.
    zt_importer3d_sceneinsertcameraangle(importer, 100, -200, 8191, 1, 2, 3);
    zt_importer3d_sceneinsertcameratarget(importer, 512, 0, 0, 0, 10, 5, -3);
    zt_importer3d_sceneinsertcameraquatern(importer, 4, 5, 6, 0, 0, 0, 1);
    ASSERT_EQ(count(importer->camera), 3);
    auto* key = at<zt_timporter3dcamerakey>(importer->camera, 0);
    EXPECT_EQ(key->a1, 100.0f);
    EXPECT_EQ(key->a2, -200.0f);
    EXPECT_EQ(key->a3, 8191.0f);
    EXPECT_EQ(key->z, 3.0f);
    key = at<zt_timporter3dcamerakey>(importer->camera, 1);
    int32_t ax = 0, ay = 0;
    // The expected angles come from the same engine conversion, looking from 0, 0, 0 to 10, 5, -3.
    // The leading 512 is not part of it and must arrive unchanged in a3.
    zt_eng3d_vectortoangle(&ax, &ay, 0, 0, 0, 10, 5, -3);
    EXPECT_EQ(key->a1, static_cast<float>(ax));
    EXPECT_EQ(key->a2, static_cast<float>(ay));
    EXPECT_EQ(key->a3, 512.0f);
    key = at<zt_timporter3dcamerakey>(importer->camera, 2);
    EXPECT_EQ(key->x, 4.0f);
    EXPECT_EQ(key->a4, 0.0f);

    zt_importer3d_objinsert(importer, "o", 0, 0, 0);
    zt_importer3d_objinsertanimquatern(importer, 1, 2, 3, 0.5f, 0.5f, 0.5f, 0.5f);
    zt_importer3d_objinsertanimmatrix(importer, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0, 1);
    // Angles come first and the position last here, the reverse of the quaternion and matrix
    // calls, so x must read 7 and not 2048.
    zt_importer3d_objinsertanimangle(importer, 2048, 0, 0, 7, 8, 9);
    ASSERT_EQ(count(obj(0)->anim), 3);
    auto* q = at<zt_teng3dquatern>(obj(0)->anim, 0);
    EXPECT_EQ(q->y, 2.0f);
    EXPECT_EQ(q->rw, 0.5f);
    // The same nine numbers the matrix key was given after its position, so the stored rotation
    // can be compared with a direct conversion.
    zt_teng3dmatrix m = {{0, 1, 0, -1, 0, 0, 0, 0, 1}};
    zt_teng3dquatern expected{};
    zt_eng3d_matrixtoquatern(&m, &expected);
    q = at<zt_teng3dquatern>(obj(0)->anim, 1);
    EXPECT_EQ(q->rz, expected.rz);
    EXPECT_EQ(q->rw, expected.rw);
    zt_eng3d_angletoquatern(&expected, 2048, 0, 0);
    q = at<zt_teng3dquatern>(obj(0)->anim, 2);
    EXPECT_EQ(q->x, 7.0f);
    EXPECT_EQ(q->rx, expected.rx);
    EXPECT_EQ(q->rw, expected.rw);
}

TEST_F(ZtImporter3dTest, TheSettingsFileBelongsToTheSourcePath)
{
    // The folder keeps its own separator and gains another slash, hence data//ship.fld. Either
    // slash ends the folder, and the name stops at its first dot, so c.x.tmv becomes c.fld.
    // Without a folder no slash is added.
    const struct
    {
        const char* path;
        const char* file;
    } kNames[] = {{"data/ship.tmv", "data//ship.fld"}, {"ship.tmv", "ship.fld"}, {"a:b\\c.x.tmv", "a:b\\/c.fld"}};
    for (const auto& n : kNames) {
        char file[ZT_STR_SIZE];
        zt_importer3d_getfieldfilename(file, n.path);
        EXPECT_STREQ(file, n.file) << n.path;
    }

    zt_testfolder folder;
    std::filesystem::create_directory(folder.path() + "/data");
    zt_tfield* saved = zt_field_new();
    zt_field_insertkey(saved, "scene", "ship", "");
    // Saved under the doubled slash that the name function produces; the file system treats it as
    // a single one, so the file lands in data.
    zt_field_save(saved, "data//ship.fld");
    zt_field_free(saved);

    zt_importer3d_scenesetname(importer, "ship", "data/ship.tmv");
    EXPECT_STREQ(importer->scenename, "ship");
    EXPECT_EQ(importer->field, nullptr) << "without the settings file in use nothing is loaded";
    zt_importer3d_usefield(importer, 1);
    // Naming the scene is what looks for the file, so the name is given again now that the
    // settings file is in use.
    zt_importer3d_scenesetname(importer, "ship", "data/ship.tmv");
    ASSERT_NE(importer->field, nullptr);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(importer->field, "scene"), "ship");
    EXPECT_STREQ(importer->fieldpath, "data/ship.tmv");
    // Freed and cleared by hand so that the next check can pass only with a newly loaded field,
    // and so that the importer keeps no pointer to freed memory.
    zt_field_free(importer->field);
    importer->field = nullptr;

    // A source without a folder finds the settings file beside it.
    std::filesystem::rename(folder.path() + "/data/ship.fld", folder.path() + "/ship.fld");
    zt_importer3d_scenesetname(importer, "ship", "ship.tmv");
    ASSERT_NE(importer->field, nullptr);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(importer->field, "scene"), "ship");
    zt_field_free(importer->field);
    importer->field = nullptr;
}

// Counts deleter calls. It sits outside the test because the deleter is passed as a plain function
// pointer, and a lambda that captures a local cannot become one.
int gDeleted = 0;

TEST_F(ZtImporter3dTest, FreeReleasesContentMergeScenesSceneFieldAndWrapper)
{
    gDeleted = 0;
    // Only the address matters: the deleter counts the call and frees nothing, so a local variable
    // can stand as the wrapper.
    int wrapper = 0;
    zt_importer3d_setparentclass(importer, &wrapper, [](void* p) { gDeleted += p != nullptr ? 1 : 0; });
    EXPECT_EQ(zt_importer3d_getparentclass(importer), &wrapper);
    // The importer takes the scene over, as the test keeps no pointer to free it with. A null
    // scene is not added, so the count stays 1.
    zt_importer3d_scenemergescene(importer, zt_scn3d_new());
    zt_importer3d_scenemergescene(importer, nullptr);
    EXPECT_EQ(count(importer->mergescene), 1);
    // Two fields in a row: the second takes the place of the first, and the test holds neither
    // pointer, so both must be released by the importer.
    zt_importer3d_scenesetfield(importer, zt_field_new());
    zt_importer3d_scenesetfield(importer, zt_field_new());
    // One of each kind of content, with nested weights, names and keys, so that freeing has to go
    // down through objects to their vertices and faces.
    zt_importer3d_materialinsert(importer, "m");
    zt_importer3d_objinsert(importer, "o", 0, 0, 0);
    zt_importer3d_vertexinsert(importer, 0, 0, 0);
    zt_importer3d_vertexweight(importer, 1, "bone");
    zt_importer3d_faceinsert(importer, "m", 0, 0, 0, 1, 0, 0, 0, 1, 0);
    zt_importer3d_faceinsertchannel(importer, 0, 0, 0, 0, "t.pkd", "g", 0, 0, 0, 0, 0, 0);
    zt_importer3d_faceweight(importer, 1, "a", 2, "b", 3, "c");
    zt_importer3d_objinsertanimangle(importer, 0, 0, 0, 0, 0, 0);
    zt_importer3d_lightinsert(importer, "l", 1, 1, 1, 0, 0, 0, 1);
    zt_importer3d_sceneinsertcameraangle(importer, 0, 0, 0, 0, 0, 0);
    zt_importer3d_free(importer);
    // Cleared because the record is gone; the fixture must not reach it through this pointer
    // afterwards.
    importer = nullptr;
    EXPECT_EQ(gDeleted, 1);
    // The fixture's block count shows the rest.
}

} // namespace
