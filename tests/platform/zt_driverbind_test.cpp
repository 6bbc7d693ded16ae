/*
 * Runs each point transform binding by its script name, once with a filled job and once with a
 * null one, and tells the two outcomes apart by the error report.
 */
#include "engine/platform/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {
using DriverBind = ZtBindTest;

TEST_F(DriverBind, PointTransformBindingsRunTheJobAndRefuseNone)
{
    const char* const names[] = {
        "zt_driver_rotatepts2d",      "zt_driver_rotateblendpts2d",
        "zt_driver_rotatepts2dfix",   "zt_driver_rotateblendpts2dfix",
        "zt_driver_rotatepts3d",      "zt_driver_rotatepts3dfix",
        "zt_driver_rotateblendpts3d", "zt_driver_rotateblendpts3dfix",
        "zt_driver_rotatenorm3d",     "zt_driver_rotateblendnorm3d",
        "zt_driver_morph3d",
    };
    zt_teng3dmatrix identity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    ptr_teng3d.projectionscale = 0.004f;
    zt_driver_ginstall(nullptr);
    for (const char* name : names) {
        // The arrays are set afresh for each name because a transform may write any of them, and
        // the check below relies on source[0] starting at 4 and d3[0] at 1.
        float source[3] = {4, 8, 0};
        float d3[3] = {1, 1, 1};
        float d2[3] = {1, 1, 1};
        zt_tdrivertransform job{source, d3, d2, &identity, 1, 0, 0, 10, 320, 264, 1, 0.5f, 1};
        args(static_cast<const void*>(&job));
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_FALSE(reported("zt_driver.cpp")) << name;
        // Every kind writes some array: the morph the source, the others destination 3D.
        EXPECT_TRUE(source[0] != 4 || d3[0] != 1) << name;

        args(static_cast<const void*>(nullptr));
        // A null job also gives 0, the same as a job that ran, so only the report shows the
        // refusal.
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_driver.cpp")) << name;
    }
}
} // namespace
