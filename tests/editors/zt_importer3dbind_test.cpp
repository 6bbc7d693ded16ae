// The importer's script bindings: the names published in order with their result kinds, a null
// importer reported with the module's name, the script's argument orders, and an importer made
// by a script like one made natively.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "engine/files/zt_field.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

// Every verb of the module, in publication order.
constexpr const char kVerbs[] =
    "ginstall getparentclass setparentclass new free convert usefield insertfield updatefield editfield "
    "getfield scenesetname scenesettargetfile scenesettargetworld3dfile scenesetfield "
    "scenesetoptimizationlevel scenesetwelding scenesetngonify scenesetoctree scenesetweldingsize "
    "scenesetxyzcenter scenesetycenter scenesetpivotcenter scenesettexturecompression "
    "scenesetlightraytracing scenesetlightradiosity scenesetfastradiosity scenesetscale "
    "scenesetradiosityiteration scenesetradiosityradius scenesetradiosityattenuation scenesetcameraspeed "
    "scenesetquaternspeed scenesetmorphspeed scenesetambientlight scenesetreleaselight "
    "scenesetsmoothlight scenesetforcenormal scenesetpreserveemptyobject scenesetreleasefirstframe "
    "scenesetcrunch scenesethierarchisedanimation scenemergescene sceneinsertcameraangle "
    "sceneinsertcameratarget sceneinsertcameraquatern materialinsert materialinsertchannel "
    "materialsetparent materialsetcollisionid materialsethidden materialsetlod materialsetzlimit "
    "materialsettwosided materialseteffectchannel materialsetsmoothinggroup materialsetsmoothlight "
    "materialsetsimplelight materialsetsprite materialsetfacemap materialsetcubemap materialsetspheremap "
    "materialsetforcenormal materialsetenvlight materialsetenvmap materialsetrefmap materialsetabsmap "
    "materialsetmipmap materialsetfiltering materialsetcompression materialsetdynamic "
    "materialsetanimblock materialsetanimscroll materialsetanimwave materialsetanimtexture objinsert "
    "objinsertchannel objsetparent objsetcollisionid objsetempty objsethidden objsetlod objsetzlimit "
    "objsetexplode objsettwosided objseteffectchannel objsetsmoothlight objsetsimplelight objsetsprite "
    "objsetfacemap objsetcubemap objsetspheremap objsetforcenormal objsetenvlight objsetenvmap "
    "objsetrefmap objsetabsmap objinsertanimquatern objinsertanimmatrix objinsertanimangle vertexinsert "
    "vertexweight faceinsert faceinsertindexed faceweight facesetcolor faceinsertchannel facesettwosided "
    "faceseteffectchannel facesetsmoothinggroup lightinsert ";

// Fixture that installs a settings field for each test, so that zt_importer3d_new starts from
// known values whether a script or native code calls it. Only three keys are set; the other
// settings keep what a new importer gives them.
class Importer3dBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        mConfig = zt_field_new();
        zt_field_insertkey(mConfig, "importer_weldingsize", "48", "");
        zt_field_insertkey(mConfig, "importer_center", "pivot", "");
        zt_field_insertkey(mConfig, "importer_ambientlight", "255,4,5,6", "");
        // The field is installed with its keys already in it, and an importer has to be made after
        // this call to pick them up: the last test expects weldingsize 48 from it.
        zt_sys_setfield(mConfig);
    }
    void TearDown() override
    {
        // The engine lets go of the field before it is freed; the other order would leave a moment
        // in which zt_sys_getfield could hand out released memory.
        zt_sys_setfield(nullptr);
        zt_field_free(mConfig);
        ZtBindTest::TearDown();
    }

private:
    zt_tfield* mConfig = nullptr;
};

TEST_F(Importer3dBind, PublishesEveryOperationInOrder)
{
    std::vector<zt_bindname> names;
    std::vector<std::string> full;
    // The pieces of kVerbs each end in a space, so the last word of one and the first word of the
    // next stay apart once they are joined. A new piece has to end the same way.
    for (const std::string& verb : zt_bindwords(kVerbs))
        full.push_back("zt_importer3d_" + verb);
    // The names are wrapped in a second loop because each entry borrows a c_str from full. Taken
    // while full was still growing, those pointers could dangle after a reallocation.
    for (const std::string& name : full) {
        // A verb not listed here is expected to answer with an int, so a new binding that returns
        // a pointer belongs in this condition as well as in kVerbs.
        const bool pointer = name == "zt_importer3d_getparentclass" || name == "zt_importer3d_new" ||
                             name == "zt_importer3d_convert" || name == "zt_importer3d_getfield";
        names.push_back({name.c_str(), pointer ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT});
    }
    // Fixes the size of the list itself, so a word lost or joined by an edit of kVerbs shows up
    // here and not as a puzzling mismatch in checkinstall.
    ASSERT_EQ(names.size(), 111u);
    checkinstall(zt_importer3d_ginstall, names);
}

TEST_F(Importer3dBind, ANullImporterIsReportedAndAnswersZero)
{
    zt_importer3d_ginstall(nullptr);
    // The cast makes the argument a const void*; a bare nullptr would have a type of its own.
    args(static_cast<const void*>(nullptr), 1);
    EXPECT_EQ(runint("zt_importer3d_objsethidden"), 0);
    EXPECT_TRUE(reported("zt_importer3d"));
    args(static_cast<const void*>(nullptr));
    EXPECT_EQ(runvoid("zt_importer3d_convert"), nullptr);
    EXPECT_TRUE(reported("zt_importer3d"));
}

TEST_F(Importer3dBind, ScriptsMakeImportersLikeNativeOnesAndPassArgumentsInTheirOrder)
{
    zt_importer3d_ginstall(nullptr);
    auto* scripted = static_cast<zt_timporter3d*>(runvoid("zt_importer3d_new"));
    zt_timporter3d* native = zt_importer3d_new();
    ASSERT_NE(scripted, nullptr);
    EXPECT_EQ(scripted->weldingsize, 48);
    EXPECT_EQ(scripted->pivotcenter, native->pivotcenter);
    EXPECT_EQ(scripted->ambientb, 6);
    // Compares the settings as one block of int32_t, from optimizationlevel up to and including
    // hierarchisedanimation, hence the + 1. This relies on the members between them being int32_t
    // without gaps; one added there is compared too.
    EXPECT_EQ(std::vector<int32_t>(&scripted->optimizationlevel, &scripted->hierarchisedanimation + 1),
              std::vector<int32_t>(&native->optimizationlevel, &native->hierarchisedanimation + 1));
    zt_importer3d_free(native);

    args(static_cast<const void*>(scripted), static_cast<const void*>("wood"));
    runint("zt_importer3d_materialinsert");
    args(static_cast<const void*>(scripted), static_cast<const void*>("hull"), 1.0f, 2.0f, 3.0f);
    runint("zt_importer3d_objinsert");
    // Three corners of x, y, z come first and the material's name last. The name differs in case
    // from the inserted "wood", yet it has to find that material.
    args(static_cast<const void*>(scripted), 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
         static_cast<const void*>("WOOD"));
    runint("zt_importer3d_faceinsert");
    // Scripts pass the three u, v pairs first, then the colour as a, r, g, b, then texture and
    // render mode; the native call takes colour, texture and mode before the coordinates. The
    // sixth number, 5, is therefore v of corner 2, and 40 is blue.
    args(static_cast<const void*>(scripted), 0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 10, 20, 30, 40,
         static_cast<const void*>("maps/oak.pkd"), static_cast<const void*>("gmt"));
    runint("zt_importer3d_faceinsertchannel");
    // Position and radius come before the colour here, while the native call takes the colour
    // straight after the name. Red is 300 on purpose, to be limited to 255.
    args(static_cast<const void*>(scripted), static_cast<const void*>("lamp"), 1.0f, 2.0f, 3.0f, 9.0f, 300, 20, 30);
    runint("zt_importer3d_lightinsert");
    args(static_cast<const void*>(scripted), 1.0f, 2.0f, 3.0f, 100, 200, 300);
    runint("zt_importer3d_sceneinsertcameraangle");

    auto* obj = static_cast<zt_timporter3dobject*>(zt_xarray_getcell(scripted->obj, 0, 0));
    EXPECT_STREQ(obj->name, "hull");
    EXPECT_EQ(obj->z, 3.0f);
    auto* face = static_cast<zt_timporter3dface*>(zt_xarray_getcell(obj->face, 0, 0));
    // No conversion has run, so the material was already marked as used when the face was
    // inserted.
    EXPECT_EQ(static_cast<zt_timporter3dmaterial*>(zt_xarray_getcell(scripted->material, 0, 0))->used, 1);
    // The face keeps the picture's file name without its folder.
    EXPECT_STREQ(face->texture[0], "oak.pkd");
    EXPECT_STREQ(face->render[0], "gmt");
    EXPECT_EQ(face->color[3][0], 40);
    EXPECT_EQ(face->corner[2].v[0], 5.0f);
    auto* light = static_cast<zt_timporter3dlight*>(zt_xarray_getcell(scripted->light, 0, 0));
    EXPECT_STREQ(light->name, "lamp");
    EXPECT_EQ(light->radius, 9.0f);
    EXPECT_EQ(light->r, 255);
    auto* key = static_cast<zt_timporter3dcamerakey*>(zt_xarray_getcell(scripted->camera, 0, 0));
    EXPECT_EQ(key->a3, 300.0f);
    EXPECT_EQ(key->x, 1.0f);

    args(static_cast<const void*>(scripted));
    EXPECT_EQ(runint("zt_importer3d_free"), 0);
    EXPECT_FALSE(reported("zt_importer3d"));
}

} // namespace
