// Fixture of the display and transform tests: the scene fixture with a 320 x 240 view of far
// depth 1000 set in the pipeline (the pipeline's record restored afterwards), and helpers that
// build keys and compute where a point should land.
#pragma once
#include <cmath>
#include <memory>

#include "engine/render3d/zt_eng3d.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"

class ZtScn3dViewTest : public ZtScene3dTest
{
protected:
    void SetUp() override
    {
        ZtScene3dTest::SetUp();
        mSaved = std::make_unique<zt_teng3d>(ptr_teng3d);
        ptr_teng3d.flag = ZT_ENG3D_CLIPPING;
        ptr_teng3d.projectionscale = 1.0f / 160.0f;
        ptr_teng3d.centerx = 160;
        ptr_teng3d.centery = 120;
        ptr_teng3d.xmin = 0;
        ptr_teng3d.xmax = 319;
        ptr_teng3d.ymin = 0;
        ptr_teng3d.ymax = 239;
        ptr_teng3d.fxmin = 0;
        ptr_teng3d.fxmax = 320;
        ptr_teng3d.fymin = 0;
        ptr_teng3d.fymax = 240;
        ptr_teng3d.zmax = 1000;
        ptr_teng3d.fzmax = 1000;
        zt_eng3d_matrixsetidentity(&scene->cameramatrix);
        zt_eng3d_matrixsetidentity(&scene->worldmatrix);
        scene->quaternspeed = 0x10000;
        scene->cameraspeed = 0x10000;
        scene->morphspeed = 0x10000;
    }

    void TearDown() override
    {
        ptr_teng3d = *mSaved;
        ZtScene3dTest::TearDown();
    }

    // A key at a position turning by angle (8192 a turn) about the axis (ax, ay, az), a unit vector.
    static zt_teng3dquatern key(float x, float y, float z, float ax, float ay, float az, int angle)
    {
        const double half = double(angle) * M_PI / 8192.0;
        const auto s = float(std::sin(half)), c = float(std::cos(half));
        return {x, y, z, ax * s, ay * s, az * s, c};
    }

    static void addkey(zt_tobj3d* obj, const zt_teng3dquatern& k)
    {
        zt_obj3d_insertquaternanim(obj, obj->nbquaternanim, &k);
    }

    // m v.
    static zt_testpoint apply(const zt_teng3dmatrix& m, zt_testpoint v)
    {
        float x = 0, y = 0, z = 0;
        zt_eng3d_transform3d(&m, &x, &y, &z, v.x, v.y, v.z);
        return {x, y, z};
    }

    static void expectnear(zt_testpoint a, zt_testpoint b, const char* what, float tolerance = 1e-3f)
    {
        EXPECT_NEAR(a.x, b.x, tolerance) << what;
        EXPECT_NEAR(a.y, b.y, tolerance) << what;
        EXPECT_NEAR(a.z, b.z, tolerance) << what;
    }

    static zt_testpoint point(const zt_tobj3dpoint* p, int i) { return {p[i].x, p[i].y, p[i].z}; }

private:
    std::unique_ptr<zt_teng3d> mSaved;
};
