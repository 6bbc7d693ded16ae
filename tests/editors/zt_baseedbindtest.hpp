// The fixture of the base editor's binding tests: the editor installed and its bindings
// published, before each test; uninstalled after it.
#pragma once
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "tests/support/zt_bindtest.hpp"

class ZtBaseedBindTest : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_baseed_install();
        zt_baseed_ginstall(nullptr);
    }
    void TearDown() override
    {
        zt_baseed_uninstall();
        ZtBindTest::TearDown();
    }
};
