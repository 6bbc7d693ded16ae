/*
 * Checks the layer through which scripts call the 3D math library by name. Registration publishes
 * the names with their result types; a test then puts arguments in numbered positions with args,
 * runs a binding by its name, and reads its outputs from the same numbered positions with intat
 * and floatat. Outputs often replace inputs, so the position numbers used here are part of what
 * scripts rely on. The tests cover the list of names, the reporting of null pointers, the
 * write-back positions and, finally, the registration done for the whole engine.
 */
#include <string>
#include <vector>

#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/render3d/zt_eng3dtest.hpp"

namespace {

using Eng3dBind = Eng3dBindTest;

// One-letter names for the result types keep the table below readable. They match how the bindings
// are run later: runint for I, runfloat for F, runvoid for P.
constexpr int I = ZT_VEK_TYPEINT;
constexpr int F = ZT_VEK_TYPEFLOAT;
constexpr int P = ZT_VEK_TYPEPOINTER;

TEST_F(Eng3dBind, InstallPublishesTheMathLibrary)
{
    checkinstall(zt_eng3d_ginstall, {
                                        {"zt_eng3d_ginstall", I},
                                        {"zt_eng3d_install", I},
                                        {"zt_eng3d_uninstall", I},
                                        {"zt_eng3d_switchtowireframe", I},
                                        {"zt_eng3d_switchtozbuffer", I},
                                        {"zt_eng3d_getflag", I},
                                        {"zt_eng3d_begin3d", I},
                                        {"zt_eng3d_update3d", I},
                                        {"zt_eng3d_end3d", I},
                                        {"zt_eng3d_flush", I},
                                        {"zt_eng3d_screencapture", I},
                                        {"zt_eng3d_updatematerial", I},
                                        {"zt_eng3d_screentomaterial", I},
                                        {"zt_eng3d_isinstalled", I},
                                        {"zt_eng3d_isdisplaying", I},
                                        {"zt_eng3d_getbackgroundcolor", I},
                                        {"zt_eng3d_setbackgroundcolor", I},
                                        {"zt_eng3d_clearscreen", I},
                                        {"zt_eng3d_setclipping", I},
                                        {"zt_eng3d_getclippingxmin", I},
                                        {"zt_eng3d_getclippingxmax", I},
                                        {"zt_eng3d_getclippingymin", I},
                                        {"zt_eng3d_getclippingymax", I},
                                        {"zt_eng3d_getclippingzmax", I},
                                        {"zt_eng3d_convertscreentorenderx", F},
                                        {"zt_eng3d_convertscreentorendery", F},
                                        {"zt_eng3d_convertrendertoscreenx", F},
                                        {"zt_eng3d_convertrendertoscreeny", F},
                                        {"zt_eng3d_getweldingsize", F},
                                        {"zt_eng3d_setweldingsize", I},
                                        {"zt_eng3d_getfov", I},
                                        {"zt_eng3d_setfov", I},
                                        {"zt_eng3d_getgenericfov", F},
                                        {"zt_eng3d_getarctan", I},
                                        {"zt_eng3d_getfcos", F},
                                        {"zt_eng3d_getfsin", F},
                                        {"zt_eng3d_getftan", F},
                                        {"zt_eng3d_getarccos", I},
                                        {"zt_eng3d_getarcsin", I},
                                        {"zt_eng3d_fastmodulo", F},
                                        {"zt_eng3d_sqrt", F},
                                        {"zt_eng3d_fastsqrt", F},
                                        {"zt_eng3d_fabsolute", F},
                                        {"zt_eng3d_iabsolute", I},
                                        {"zt_eng3d_angtodeg", F},
                                        {"zt_eng3d_degtoang", I},
                                        {"zt_eng3d_angtorad", F},
                                        {"zt_eng3d_radtoang", I},
                                        {"zt_eng3d_degtorad", F},
                                        {"zt_eng3d_radtodeg", F},
                                        {"zt_eng3d_convertanimationtofps", I},
                                        {"zt_eng3d_convertfpstoanimation", I},
                                        {"zt_eng3d_getargument", I},
                                        {"zt_eng3d_newmatrix", P},
                                        {"zt_eng3d_matrixsetidentity", I},
                                        {"zt_eng3d_freematrix", I},
                                        {"zt_eng3d_matrixgetcell", F},
                                        {"zt_eng3d_matrixsetcell", I},
                                        {"zt_eng3d_matrixcopy", I},
                                        {"zt_eng3d_rotatexmatrix", I},
                                        {"zt_eng3d_rotateymatrix", I},
                                        {"zt_eng3d_rotatezmatrix", I},
                                        {"zt_eng3d_angletomatrixxzy", I},
                                        {"zt_eng3d_angletomatrixyzx", I},
                                        {"zt_eng3d_angletomatrixzxy", I},
                                        {"zt_eng3d_matrixtoanglexzy", I},
                                        {"zt_eng3d_matrixtoangleyzx", I},
                                        {"zt_eng3d_matrixtoanglezxy", I},
                                        {"zt_eng3d_setmatrixscale", I},
                                        {"zt_eng3d_transform2d", I},
                                        {"zt_eng3d_transform3d", I},
                                        {"zt_eng3d_convert3dtoscreen2d", I},
                                        {"zt_eng3d_convert2d", I},
                                        {"zt_eng3d_invertconvert2d", I},
                                        {"zt_eng3d_invertcamera2d", I},
                                        {"zt_eng3d_fitpos", I},
                                        {"zt_eng3d_mulmatrix", I},
                                        {"zt_eng3d_transposmatrix", I},
                                        {"zt_eng3d_invertmatrix", I},
                                        {"zt_eng3d_quaternnew", P},
                                        {"zt_eng3d_quaternfree", I},
                                        {"zt_eng3d_quaterngetpos", I},
                                        {"zt_eng3d_quaternsetpos", I},
                                        {"zt_eng3d_quaterngetang", I},
                                        {"zt_eng3d_quaternsetang", I},
                                        {"zt_eng3d_mulquatern", I},
                                        {"zt_eng3d_interpolquatern", I},
                                        {"zt_eng3d_interpolquaternposang", I},
                                        {"zt_eng3d_quaterntomatrix", I},
                                        {"zt_eng3d_matrixtoquatern", I},
                                        {"zt_eng3d_angletoquatern", I},
                                        {"zt_eng3d_prepinterpolang", I},
                                        {"zt_eng3d_newmatrix4", P},
                                        {"zt_eng3d_matrix4setidentity", I},
                                        {"zt_eng3d_freematrix4", I},
                                        {"zt_eng3d_matrix4getcell", F},
                                        {"zt_eng3d_matrix4setcell", I},
                                        {"zt_eng3d_matrix4copy", I},
                                        {"zt_eng3d_rotatexmatrix4", I},
                                        {"zt_eng3d_rotateymatrix4", I},
                                        {"zt_eng3d_rotatezmatrix4", I},
                                        {"zt_eng3d_translatematrix4", I},
                                        {"zt_eng3d_setmatrix4pos", I},
                                        {"zt_eng3d_getmatrix4pos", I},
                                        {"zt_eng3d_angletomatrix4xzy", I},
                                        {"zt_eng3d_angletomatrix4yzx", I},
                                        {"zt_eng3d_angletomatrix4zxy", I},
                                        {"zt_eng3d_matrix4toanglexzy", I},
                                        {"zt_eng3d_matrix4toangleyzx", I},
                                        {"zt_eng3d_matrix4toanglezxy", I},
                                        {"zt_eng3d_setmatrix4scale", I},
                                        {"zt_eng3d_matrix4transform2d", I},
                                        {"zt_eng3d_matrix4transform3d", I},
                                        {"zt_eng3d_mulmatrix4", I},
                                        {"zt_eng3d_transposmatrix4", I},
                                        {"zt_eng3d_invertmatrix4", I},
                                        {"zt_eng3d_quaterntomatrix4", I},
                                        {"zt_eng3d_matrix4toquatern", I},
                                        {"zt_eng3d_matrix4tomatrix", I},
                                        {"zt_eng3d_matrixtomatrix4", I},
                                        {"zt_eng3d_getangdelta", I},
                                        {"zt_eng3d_vectortoangle", I},
                                        {"zt_eng3d_normaltoangle", I},
                                        {"zt_eng3d_getangletovector", I},
                                        {"zt_eng3d_normalizevector", I},
                                        {"zt_eng3d_rotatepoint3d", I},
                                        {"zt_eng3d_getspline", I},
                                        {"zt_eng3d_getgravity", F},
                                        {"zt_eng3d_rotatepts2d", I},
                                        {"zt_eng3d_rotateblendpts2d", I},
                                        {"zt_eng3d_rotatepts2dfix", I},
                                        {"zt_eng3d_rotateblendpts2dfix", I},
                                        {"zt_eng3d_rotatepts3d", I},
                                        {"zt_eng3d_rotatepts3dfix", I},
                                        {"zt_eng3d_rotateblendpts3d", I},
                                        {"zt_eng3d_rotateblendpts3dfix", I},
                                        {"zt_eng3d_rotatenorm3d", I},
                                        {"zt_eng3d_rotateblendnorm3d", I},
                                        {"zt_eng3d_morph3d", I},
                                        {"zt_eng3d_getspherevisibilitymin", I},
                                        {"zt_eng3d_getspherevisibilitymax", I},
                                        {"zt_eng3d_checkspherevisibility", I},
                                        {"zt_eng3d_getboxvisibilitymax", I},
                                        {"zt_eng3d_getboxvisibilitymin", I},
                                        {"zt_eng3d_checkboxvisibility", I},
                                        {"zt_eng3d_checkspheretosphereintersection", I},
                                        {"zt_eng3d_checkspheretoboxintersection", I},
                                        {"zt_eng3d_checkboxtoboxintersection", I},
                                        {"zt_eng3d_getrebound", I},
                                        {"zt_eng3d_getdistpoint", F},
                                        {"zt_eng3d_getdistpointline", F},
                                        {"zt_eng3d_getdistpointsegment", F},
                                        {"zt_eng3d_getdistline", F},
                                        {"zt_eng3d_getdistsegment", F},
                                        {"zt_eng3d_projectpointtocamera3d", I},
                                        {"zt_eng3d_projectpointtocamera2d", I},
                                        {"zt_eng3d_projectpointtosegment", F},
                                        {"zt_eng3d_projectpointtoplane", I},
                                        {"zt_eng3d_projectlinetoline", I},
                                        {"zt_eng3d_projectsegmenttosegment", I},
                                        {"zt_eng3d_projectlinetoplane", F},
                                        {"zt_eng3d_projectlinetoface", I},
                                        {"zt_eng3d_getcrossproduct", I},
                                        {"zt_eng3d_getscalarproduct", F},
                                        {"zt_eng3d_resetrenderface", I},
                                        {"zt_eng3d_insertrenderface2d", I},
                                        {"zt_eng3d_insertrenderface3d", I},
                                        {"zt_eng3d_renderface2d", I},
                                        {"zt_eng3d_renderface3d", I},
                                        {"zt_eng3d_insertrendersimpleface2d", I},
                                        {"zt_eng3d_insertrendersimpleface3d", I},
                                        {"zt_eng3d_rendersimpleface2d", I},
                                        {"zt_eng3d_rendersimpleface3d", I},
                                        {"zt_eng3d_rendersprite", I},
                                        {"zt_eng3d_getcol3dtype", I},
                                        {"zt_eng3d_setcol3dtype", I},
                                        {"zt_eng3d_getcol3dactor", I},
                                        {"zt_eng3d_setcol3dactor", I},
                                        {"zt_eng3d_getcol3deventbox", I},
                                        {"zt_eng3d_setcol3deventbox", I},
                                        {"zt_eng3d_getcol3dsector", I},
                                        {"zt_eng3d_setcol3dsector", I},
                                        {"zt_eng3d_getcol3dobj3d", I},
                                        {"zt_eng3d_setcol3dobj3d", I},
                                        {"zt_eng3d_getcol3dface", I},
                                        {"zt_eng3d_setcol3dface", I},
                                        {"zt_eng3d_getcol3dpos", I},
                                        {"zt_eng3d_setcol3dpos", I},
                                        {"zt_eng3d_getcol3dnorm", I},
                                        {"zt_eng3d_setcol3dnorm", I},
                                    });
}

// Every pointer a binding needs is reported when null, the first null one in argument order, and
// the binding does nothing else.
TEST_F(Eng3dBind, NullPointersAreReported)
{
    // The bindings are looked up by name, so they have to be registered before any of them can be
    // run.
    zt_eng3d_ginstall(nullptr);
    zt_teng3dmatrix matrix = {};
    zt_teng3dmatrix4 matrix4 = {};
    zt_teng3dquatern key = {};
    const void* m = &matrix;
    const void* m4 = &matrix4;
    const void* k = &key;
    // A typed null, so that it goes through args as a pointer and not as the integer 0.
    const void* none = nullptr;
    // Each row gives a binding, the source file its report must name, and its leading arguments.
    // Valid pointers before a null one make sure that the later argument is the one tested: {m, m,
    // none} reaches the third matrix of the product.
    const struct
    {
        const char* name;
        const char* file;
        std::vector<const void*> pointers; // at positions 0, 1, 2... unless placed below
    } cases[] = {
        {"zt_eng3d_ginstall", "zt_eng3d.cpp", {none}},
        {"zt_eng3d_matrixsetidentity", "zt_eng3dmatrix.cpp", {none}},
        {"zt_eng3d_freematrix", "zt_eng3dmatrix.cpp", {none}},
        {"zt_eng3d_matrixgetcell", "zt_eng3dmatrix.cpp", {none}},
        {"zt_eng3d_matrixcopy", "zt_eng3dmatrix.cpp", {m, none}},
        {"zt_eng3d_rotateymatrix", "zt_eng3dmatrix.cpp", {m, none}},
        {"zt_eng3d_angletomatrixzxy", "zt_eng3dmatrix.cpp", {none}},
        {"zt_eng3d_matrixtoangleyzx", "zt_eng3dmatrix.cpp", {none}},
        {"zt_eng3d_setmatrixscale", "zt_eng3dmatrix.cpp", {none}},
        {"zt_eng3d_transform2d", "zt_eng3dmatrix.cpp", {none}},
        {"zt_eng3d_mulmatrix", "zt_eng3dmatrix.cpp", {m, m, none}},
        {"zt_eng3d_transposmatrix", "zt_eng3dmatrix.cpp", {none}},
        {"zt_eng3d_invertmatrix", "zt_eng3dmatrix.cpp", {none}},
        {"zt_eng3d_quaterngetpos", "zt_eng3dquatern.cpp", {none}},
        {"zt_eng3d_quaternsetang", "zt_eng3dquatern.cpp", {none}},
        {"zt_eng3d_mulquatern", "zt_eng3dquatern.cpp", {k, none, k}},
        {"zt_eng3d_interpolquaternposang", "zt_eng3dquatern.cpp", {k, k, none}},
        {"zt_eng3d_quaterntomatrix", "zt_eng3dquatern.cpp", {k, none}},
        {"zt_eng3d_matrixtoquatern", "zt_eng3dquatern.cpp", {none, k}},
        {"zt_eng3d_angletoquatern", "zt_eng3dquatern.cpp", {none}},
        {"zt_eng3d_freematrix4", "zt_eng3dmatrix4.cpp", {none}},
        {"zt_eng3d_matrix4copy", "zt_eng3dmatrix4.cpp", {m4, none}},
        {"zt_eng3d_translatematrix4", "zt_eng3dmatrix4.cpp", {m4, none}},
        {"zt_eng3d_mulmatrix4", "zt_eng3dmatrix4.cpp", {m4, none, m4}},
        {"zt_eng3d_matrix4transform3d", "zt_eng3dmatrix4.cpp", {none}},
        {"zt_eng3d_quaterntomatrix4", "zt_eng3dmatrix4.cpp", {k, none}},
        {"zt_eng3d_matrix4toquatern", "zt_eng3dmatrix4.cpp", {m4, none}},
        {"zt_eng3d_matrix4tomatrix", "zt_eng3dmatrix4.cpp", {m4, none, none, none, none}},
        {"zt_eng3d_matrixtomatrix4", "zt_eng3dmatrix4.cpp", {none, none, none, m, none}},
        {"zt_eng3d_getspline", "zt_eng3dvector.cpp", {none, m, none}},
        {"zt_eng3d_rotatepts2d", "zt_eng3dtransform.cpp", {none}},
        {"zt_eng3d_morph3d", "zt_eng3dtransform.cpp", {none}},
        {"zt_eng3d_projectpointtocamera3d", "zt_eng3ddistance.cpp", {none, none, none, none}},
        {"zt_eng3d_projectpointtocamera2d", "zt_eng3ddistance.cpp", {none, none, none, none}},
        {"zt_eng3d_projectlinetoface", "zt_eng3ddistance.cpp", {}},
    };
    for (const auto& c : cases) {
        // Refilled for each case with known values, so that a write by one binding cannot hide or
        // cause a failure in another.
        matrix = {{1, 2, 3, 4, 5, 6, 7, 8, 9}};
        matrix4 = {};
        key = {1, 2, 3, 4, 5, 6, 7};
        // Fills every position, with null beyond the row's own list. This lets a short row test a
        // late argument: zt_eng3d_projectlinetoface takes its object at position 9, so an empty
        // list is enough.
        for (int slot = 0; slot < ZT_PLUGIN_NBPARAMETER; slot++)
            zt_plugin_callbacksetvoidparameter(
                slot, slot < static_cast<int>(c.pointers.size()) ? const_cast<void*>(c.pointers[slot]) : nullptr);
        // Stops the test at an unknown name, since the result checked next would say nothing about
        // a binding that was not found.
        ASSERT_NE(zt_plugin_callbackgetnamedfunction(c.name), nullptr) << c.name;
        // The cell getter is the one row with a float result and must be run as such; the others
        // return an int. A call that reports a null pointer answers 0 in both cases.
        EXPECT_EQ(std::string(c.name) == "zt_eng3d_matrixgetcell" ? static_cast<int>(runfloat(c.name)) : runint(c.name),
                  0)
            << c.name;
        EXPECT_TRUE(reported(c.file)) << c.name;
        // Values from the refill above must still be there: a binding that received one good and
        // one null pointer may not have written through the good one.
        EXPECT_EQ(matrix.m[0], 1.0f) << c.name;
        EXPECT_EQ(matrix4.m[0], 0.0f) << c.name;
        EXPECT_EQ(key.rw, 7.0f) << c.name;
    }
    // The visibility tests take a null matrix as a camera without rotation.
    args(0.0f, 0.0f, -100.0f, none, 0.0f, 0.0f, 0.0f, 1.0f);
    runint("zt_eng3d_checkspherevisibility");
    EXPECT_FALSE(reported("zt_eng3dvisibility.cpp"));
}

TEST_F(Eng3dBind, ResultsAreWrittenBackAtTheirPositions)
{
    zt_eng3d_ginstall(nullptr);
    // A rectangle of 0..639 by 0..527 whose projection centre is (320, 264). Half the rectangle is
    // (319.5, 263.5), so the results below show which of the two a binding adds.
    zt_testview(0, 639, 0, 527, 32767, 320.0f, 264.0f, 0.004f);
    zt_teng3dmatrix m;
    // The matrix is built by a direct call and taken apart through the binding, so the three
    // angles must come back as they went in.
    zt_eng3d_angletomatrixyzx(&m, 100, 200, 300);
    const void* matrix = &m;

    // Zeros hold the places of the outputs. Angles are passed as ints and coordinates as floats,
    // which is also how intat and floatat read them back.
    args(matrix, 0, 0, 0);
    runint("zt_eng3d_matrixtoangleyzx");
    EXPECT_EQ(std::vector<int>({intat(1), intat(2), intat(3)}), std::vector<int>({100, 200, 300}));

    zt_eng3d_matrixsetidentity(&m);
    args(matrix, 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f);
    runint("zt_eng3d_transform3d");
    // The input point keeps positions 1 to 3 and the result goes to 4 to 6.
    EXPECT_EQ(std::vector<float>({floatat(4), floatat(5), floatat(6)}), std::vector<float>({1, 2, 3}));
    args(matrix, 1.0f, 2.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
    runint("zt_eng3d_transform2d");
    EXPECT_EQ(floatat(6), 0.5f);
    // Depth 0.5 is written back as it is, but the scale at position 7 is that of depth 1: 0.004,
    // not 0.5 * 0.004 = 0.002.
    EXPECT_EQ(floatat(7), 0.004f);

    // Relative to the camera, projected, then moved by half the rectangle when at depth 1 or more.
    args(0.0f, 0.0f, 0.0f, matrix, 1.0f, 2.0f, 10.0f);
    runint("zt_eng3d_convert3dtoscreen2d");
    // At depth 10 the divisor is 10 * 0.004 = 0.04, so x is 25 + 319.5 = 344.5 and y is 50 + 263.5
    // = 313.5.
    EXPECT_FLOAT_EQ(floatat(4), 1.0f / 0.04f + 319.5f);
    EXPECT_FLOAT_EQ(floatat(5), 2.0f / 0.04f + 263.5f);
    EXPECT_EQ(floatat(6), 10.0f);
    // With no matrix the point is not turned, and at depth 0.5, nearer than 1, it is neither
    // projected nor moved, so it comes back unchanged.
    args(0.0f, 0.0f, 0.0f, static_cast<const void*>(nullptr), 1.0f, 2.0f, 0.5f);
    runint("zt_eng3d_convert3dtoscreen2d");
    EXPECT_EQ(std::vector<float>({floatat(4), floatat(5), floatat(6)}), std::vector<float>({1, 2, 0.5f}));
    args(1.0f, 2.0f, 0.5f);
    runint("zt_eng3d_convert2d");
    // Depth 0.5 counts as 1 here, giving 1 / 0.004 = 250, and no centre is added.
    EXPECT_FLOAT_EQ(floatat(0), 250.0f);
    EXPECT_EQ(floatat(2), 0.5f);
    args(1.0f, 2.0f, 0.5f);
    runint("zt_eng3d_invertconvert2d");
    // The way back uses the depth as given, 0.5, so it does not undo zt_eng3d_convert2d for points
    // nearer than 1.
    EXPECT_EQ(floatat(0), 1.0f * 0.5f * 0.004f);

    // The screen point is the middle of the rectangle, so x and y stay those of the camera; with
    // zero angles a depth of 10 leads from z = 3 to z = -7.
    args(1.0f, 2.0f, 3.0f, 0, 0, 0, 319.5f, 263.5f, 10.0f);
    runint("zt_eng3d_invertcamera2d");
    EXPECT_EQ(std::vector<float>({floatat(6), floatat(7), floatat(8)}), std::vector<float>({1, 2, -7}));
    // With a second angle of 2048, a quarter turn, the facing direction is +x. The position is
    // moved 10 units against it, from x = 1 to x = -9.
    args(1.0f, 2.0f, 3.0f, 0, 2048, 0, 10.0f, 0.0f, 0.0f, 0.0f);
    runint("zt_eng3d_fitpos");
    EXPECT_EQ(std::vector<float>({floatat(7), floatat(8), floatat(9)}), std::vector<float>({-9, 2, 3}));

    // From 100 to 8000 is 7900 units, more than half a turn. Adding a turn to the first angle
    // gives 8292, only 292 away, so interpolation takes the short way round.
    args(100, 8000);
    runint("zt_eng3d_prepinterpolang");
    EXPECT_EQ(intat(0), 8292);
    EXPECT_EQ(intat(1), 8000);

    // The two conversions are not exact inverses: 25 becomes 1638, but 1638 comes back as 24.
    args(25);
    EXPECT_EQ(runint("zt_eng3d_convertfpstoanimation"), 1638);
    args(1638);
    EXPECT_EQ(runint("zt_eng3d_convertanimationtofps"), 24);
    args(180.0f);
    EXPECT_FLOAT_EQ(runfloat("zt_eng3d_degtorad"), 3.1415927f);
    args(3.1415927f);
    EXPECT_FLOAT_EQ(runfloat("zt_eng3d_radtodeg"), 180.0f);
}

TEST_F(Eng3dBind, KeysAndFourByFourMatrices)
{
    zt_eng3d_ginstall(nullptr);
    auto* key = static_cast<zt_teng3dquatern*>(runvoid("zt_eng3d_quaternnew"));
    ASSERT_NE(key, nullptr);
    args(static_cast<const void*>(key), 1.0f, 2.0f, 3.0f);
    runint("zt_eng3d_quaternsetpos");
    // The zeros are overwritten by the binding, so the 1, 2, 3 read afterwards can only come from
    // the key.
    args(static_cast<const void*>(key), 0.0f, 0.0f, 0.0f);
    runint("zt_eng3d_quaterngetpos");
    EXPECT_EQ(std::vector<float>({floatat(1), floatat(2), floatat(3)}), std::vector<float>({1, 2, 3}));
    // Zero angles give the rotation that turns nothing, whose fourth component, read from position
    // 4, is 1. The position set before is kept, as the matrix made from the key shows.
    args(static_cast<const void*>(key), 0, 0, 0);
    runint("zt_eng3d_angletoquatern");
    args(static_cast<const void*>(key), 0.0f, 0.0f, 0.0f, 0.0f);
    runint("zt_eng3d_quaterngetang");
    EXPECT_EQ(floatat(4), 1.0f);

    auto* m4 = static_cast<zt_teng3dmatrix4*>(runvoid("zt_eng3d_newmatrix4"));
    ASSERT_NE(m4, nullptr);
    args(static_cast<const void*>(key), static_cast<const void*>(m4));
    runint("zt_eng3d_quaterntomatrix4");
    args(static_cast<const void*>(m4), 0.0f, 0.0f, 0.0f);
    runint("zt_eng3d_getmatrix4pos");
    EXPECT_EQ(std::vector<float>({floatat(1), floatat(2), floatat(3)}), std::vector<float>({1, 2, 3}));
    // The origin is transformed, so the result is the matrix's translation alone, which came from
    // the key's position.
    args(static_cast<const void*>(m4), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    runint("zt_eng3d_matrix4transform3d");
    EXPECT_EQ(std::vector<float>({floatat(4), floatat(5), floatat(6)}), std::vector<float>({1, 2, 3}));
    // A matrix has 16 cells: index 15 is the last one and holds 1, while 16 lies just past the end
    // and reads as 0.
    args(static_cast<const void*>(m4), 16u);
    EXPECT_EQ(runfloat("zt_eng3d_matrix4getcell"), 0.0f);
    args(static_cast<const void*>(m4), 15u);
    EXPECT_EQ(runfloat("zt_eng3d_matrix4getcell"), 1.0f);

    zt_teng3dmatrix three = {};
    // The split puts the translation at positions 1 to 3 and the rotation in the matrix passed at
    // position 4.
    args(static_cast<const void*>(m4), 0.0f, 0.0f, 0.0f, static_cast<const void*>(&three));
    runint("zt_eng3d_matrix4tomatrix");
    EXPECT_EQ(floatat(3), 3.0f);
    EXPECT_EQ(three.m[8], 1.0f);
    // Joining takes the opposite order, translation first and the target last; the z translation
    // lands in cell 14.
    args(4.0f, 5.0f, 6.0f, static_cast<const void*>(&three), static_cast<const void*>(m4));
    runint("zt_eng3d_matrixtomatrix4");
    EXPECT_EQ(m4->m[14], 6.0f);
    args(static_cast<const void*>(m4), 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    runint("zt_eng3d_matrix4transform2d");
    // Depth 2 plus the new z translation of 6 gives 8.
    EXPECT_EQ(floatat(6), 8.0f);

    // Both objects were made by bindings and are released by the matching ones, which leaves the
    // two local pointers dangling.
    args(static_cast<const void*>(m4));
    runint("zt_eng3d_freematrix4");
    args(static_cast<const void*>(key));
    runint("zt_eng3d_quaternfree");
    // The calls above passed valid pointers, so no report may name the matrix file.
    EXPECT_FALSE(reported("zt_eng3dmatrix4.cpp"));
}

TEST_F(Eng3dBind, VectorsVisibilityAndDistances)
{
    zt_eng3d_ginstall(nullptr);
    zt_testview(0, 639, 0, 527, 32767, 320.0f, 264.0f, 0.004f);
    // From the origin straight up. The two angles are written to positions 6 and 7, after the two
    // points.
    args(0.0f, 0.0f, 0.0f, 0.0f, 5.0f, 0.0f, 0, 0);
    runint("zt_eng3d_vectortoangle");
    EXPECT_EQ(intat(6), 2048);
    EXPECT_EQ(intat(7), 4096);
    // The second way: a vertical direction gives -2048 up, -6144 down and -2048 for no direction.
    for (const auto& c : {std::pair{5.0f, -2048}, std::pair{-5.0f, -6144}, std::pair{0.0f, -2048}}) {
        // The same two points as above with only the height changing, so one position tells the
        // three cases apart.
        args(0.0f, 0.0f, 0.0f, 0.0f, c.first, 0.0f, 0, 0);
        runint("zt_eng3d_getangdelta");
        EXPECT_EQ(intat(6), c.second) << c.first;
    }
    // Steeply down: the same direction as zt_eng3d_vectortoangle's 1024, a turn lower.
    args(0.0f, 3.0f, -3.0f, 0.0f, 0.0f, 0.0f, 0, 0);
    runint("zt_eng3d_getangdelta");
    // The result is -7168, which is a full turn below 1024; callers comparing the two functions'
    // angles have to allow for whole turns.
    EXPECT_EQ(intat(6), 1024 - 8192);
    args(0, 2048, 0.0f, 0.0f, 0.0f);
    runint("zt_eng3d_getangletovector");
    EXPECT_EQ(std::vector<float>({floatat(2), floatat(3), floatat(4)}), std::vector<float>({1, 0, 0}));
    // A normal pointing straight up does not fix a heading, and the second angle passed in, 700,
    // comes back unchanged.
    args(0.0f, 1.0f, 0.0f, 0, 700, 0);
    runint("zt_eng3d_normaltoangle");
    EXPECT_EQ(intat(3), 4096);
    EXPECT_EQ(intat(4), 700);
    EXPECT_EQ(intat(5), 4096);
    // The length is 5, so z becomes 4 / 5 = 0.8; the vector is normalised in its own positions.
    args(3.0f, 0.0f, 4.0f);
    runint("zt_eng3d_normalizevector");
    EXPECT_FLOAT_EQ(floatat(2), 0.8f);
    // The point goes from +x to +z under a quarter turn of the second angle, and the result is
    // written after the angles, leaving the input in place.
    args(1.0f, 0.0f, 0.0f, 0, 2048, 0, 0.0f, 0.0f, 0.0f);
    runint("zt_eng3d_rotatepoint3d");
    EXPECT_EQ(std::vector<float>({floatat(6), floatat(7), floatat(8)}), std::vector<float>({0, 0, 1}));
    args(10.0f, 4.0f, 2, 1.0f, 1);
    EXPECT_EQ(runfloat("zt_eng3d_getgravity"), 6.0f);
    // Position 2 is both input and output: it goes in as 2 and comes back as 3.
    EXPECT_EQ(intat(2), 3);
    // Keys at times 0 and 10 with 11 outputs give one output per unit of time, so out[5] lies
    // midway. The curve passes there at about 0.512, not at the 0.5 of a straight line.
    int32_t keys[2] = {0, 10};
    float values[2] = {0, 1}, out[11] = {};
    args(2, static_cast<const void*>(keys), static_cast<const void*>(values), 11, static_cast<const void*>(out));
    runint("zt_eng3d_getspline");
    EXPECT_NEAR(out[5], 0.512f, 5e-4f);

    zt_teng3dmatrix m;
    zt_eng3d_matrixsetidentity(&m);
    // A sphere of radius 1 at depth 10 appears with radius 1 / (10 * 0.004) = 25, written over the
    // radius at position 7.
    args(0.0f, 0.0f, 0.0f, static_cast<const void*>(&m), 0.0f, 0.0f, 10.0f, 1.0f);
    runint("zt_eng3d_getspherevisibilitymin");
    EXPECT_FLOAT_EQ(floatat(7), 25.0f);
    // The box reaches 20 either way from depth 100, so its nearest and farthest depths are 80 and
    // 120. They are written at positions 14 and 15, beyond the ten arguments passed.
    args(0.0f, 0.0f, 0.0f, static_cast<const void*>(&m), 0.0f, 0.0f, 100.0f, 4.0f, 2.0f, 20.0f);
    EXPECT_EQ(runint("zt_eng3d_getboxvisibilitymin"), 0);
    EXPECT_EQ(floatat(14), 80.0f);
    EXPECT_EQ(floatat(15), 120.0f);
    // Both spheres share a centre, so the one of radius 1 lies wholly inside the one of radius 5;
    // the answer for this is 2.
    args(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 5.0f);
    EXPECT_EQ(runint("zt_eng3d_checkspheretosphereintersection"), 2);

    // The vector falls onto a floor whose normal is +y: only the y part is reversed, and the
    // result replaces the incoming vector.
    args(1.0f, -1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    runint("zt_eng3d_getrebound");
    EXPECT_EQ(std::vector<float>({floatat(0), floatat(1), floatat(2)}), std::vector<float>({1, 1, 0}));
    // The two points of the line coincide, so there is no direction and the distance to that point
    // is returned: 5 for the offset (3, 4).
    args(3.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(runfloat("zt_eng3d_getdistpointline"), 5.0f);
    args(0.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(runfloat("zt_eng3d_getdistpointline"), 4.0f);
    // The point lies beyond the second end at x = 1. The line goes on without end, so the distance
    // is still 4; to the segment it would be about 8.94.
    args(9.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(runfloat("zt_eng3d_getdistpointline"), 4.0f);
    // The line runs from z = 0 to z = 4 and meets the plane at z = 2. The result, 0.5, is the
    // fraction of the way along, and the crossing replaces the line's second point, at positions 3
    // to 5.
    args(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(runfloat("zt_eng3d_projectlinetoplane"), 0.5f);
    EXPECT_EQ(floatat(5), 2.0f);
    // The segments cross at (1, 0, 0). Each one's nearest point is written over its own second
    // end, at positions 3 to 5 and 9 to 11.
    args(0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    runint("zt_eng3d_projectsegmenttosegment");
    EXPECT_EQ(std::vector<float>({floatat(3), floatat(9), floatat(10)}), std::vector<float>({1, 1, 0}));
    // A triangle facing +z; the crossing is written back on a hit, the point kept on a miss.
    zt_tobj3d obj = {};
    // The points get the indices 0, 1 and 2 in the order they are inserted, and the face refers to
    // them by these numbers.
    zt_obj3d_insertpoint(&obj, 0.0f, 0.0f, 0.0f);
    zt_obj3d_insertpoint(&obj, 4.0f, 0.0f, 0.0f);
    zt_obj3d_insertpoint(&obj, 0.0f, 4.0f, 0.0f);
    zt_obj3d_insertface(&obj, 0, 1, 2);
    const void* mesh = &obj;
    // Going down through the triangle meets the side it faces and gives 2. The three nines stand
    // where the crossing is written, so a binding that writes nothing is noticed.
    args(1.0f, 1.0f, 5.0f, 1.0f, 1.0f, -5.0f, 9.0f, 9.0f, 9.0f, mesh, 0);
    EXPECT_EQ(runint("zt_eng3d_projectlinetoface"), 2);
    EXPECT_EQ(std::vector<float>({floatat(6), floatat(7), floatat(8)}), std::vector<float>({1, 1, 0}));
    // The same line in the other direction meets the back of the face, which still counts as a hit
    // but answers 1.
    args(1.0f, 1.0f, -5.0f, 1.0f, 1.0f, 5.0f, 9.0f, 9.0f, 9.0f, mesh, 0);
    EXPECT_EQ(runint("zt_eng3d_projectlinetoface"), 1);
    // The triangle ends at x + y = 4, so a line through (5, 5) misses it.
    args(5.0f, 5.0f, 5.0f, 5.0f, 5.0f, -5.0f, 9.0f, 9.0f, 9.0f, mesh, 0);
    EXPECT_EQ(runint("zt_eng3d_projectlinetoface"), 0);
    EXPECT_EQ(std::vector<float>({floatat(6), floatat(7), floatat(8)}), std::vector<float>({9, 9, 9}));
    // Releases what the inserts allocated, as the object itself is a plain local variable; mesh
    // may not be used as a filled object after this.
    zt_obj3d_deleteall(&obj);
    // Three points in the plane z = 0, turning from +x towards +y, give a product along +z, read
    // from the last position.
    args(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    runint("zt_eng3d_getcrossproduct");
    EXPECT_EQ(floatat(11), 1.0f);
    args(0.0f, 0.0f, 5.0f, static_cast<const void*>(&m), 2.0f, -1.0f, 15.0f);
    runint("zt_eng3d_projectpointtocamera2d");
    // The camera stands at z = 5, so the depth is 15 - 5 = 10 and the scale 25: 2 * 25 + 320 =
    // 370. The projection centre is added here, not half the rectangle.
    EXPECT_FLOAT_EQ(floatat(4), 370.0f);
    EXPECT_EQ(floatat(6), 10.0f);
}

// The master registration publishes the pipeline's names with the rest of the engine.
TEST_F(Eng3dBind, MasterRegistrationIncludesThePipeline)
{
    // An address that is not null but belongs to no object: the registration must pass it along
    // without reading through it.
    zt_vektools_ginstall(reinterpret_cast<zt_tvek*>(1));
    EXPECT_NE(zt_plugin_callbackgetnamedfunction("zt_eng3d_getfsin"), nullptr);
    // One name from the angle functions and one from the vector functions stand for the whole
    // list, which the first test checks row by row.
    EXPECT_NE(zt_plugin_callbackgetnamedfunction("zt_eng3d_getscalarproduct"), nullptr);
}

} // namespace
