// Fixtures of the 3D math library's tests: the pipeline state as before the first install, and a
// view set as the pipeline's install and clipping set it.
#pragma once
#include <gtest/gtest.h>

#include "engine/render3d/zt_eng3d.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_testenv.hpp"

// A clipping rectangle with inclusive edges, a far depth, and a projection centre and scale.
inline void zt_testview(int xmin, int xmax, int ymin, int ymax, int zmax, float centerx, float centery, float scale)
{
    ptr_teng3d.xmin = xmin;
    ptr_teng3d.fxmin = static_cast<float>(xmin);
    ptr_teng3d.xmax = xmax;
    ptr_teng3d.fxmax = static_cast<float>(xmax) + 1.0f;
    ptr_teng3d.ymin = ymin;
    ptr_teng3d.fymin = static_cast<float>(ymin);
    ptr_teng3d.ymax = ymax;
    ptr_teng3d.fymax = static_cast<float>(ymax) + 1.0f;
    ptr_teng3d.zmax = zmax;
    ptr_teng3d.fzmax = static_cast<float>(zmax);
    ptr_teng3d.centerx = centerx;
    ptr_teng3d.centery = centery;
    ptr_teng3d.projectionscale = scale;
}

class Eng3dTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        ptr_teng3d = {};
    }
    void TearDown() override
    {
        ptr_teng3d = {};
        ZtEngineTest::TearDown();
    }
};

// The bindings, run from the plug-in registry with their arguments in its parameter slots once
// zt_eng3d_ginstall(nullptr) has published them.
class Eng3dBindTest : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        ptr_teng3d = {};
    }
    void TearDown() override
    {
        ptr_teng3d = {};
        ZtBindTest::TearDown();
    }
    static float floatat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    static int intat(int slot) { return zt_plugin_callbackgetintparameter(slot); }
};
