#include "game/framework/HFApp.hpp"

HFApp* g_pApp = nullptr;

namespace {
constexpr const char kFile[] = "HFApp.cpp";
}

HFApp::HFApp()
{
    g_pApp = this;
    mTimers = zt_xarray_newarraydebug(sizeof(void*), kFile, __LINE__);
}

HFApp::~HFApp()
{
    zt_xarray_freedebug(mTimers, kFile, __LINE__);
    if (g_pApp == this)
        g_pApp = nullptr;
}
