#include "engine/render3d/zt_eng3d.hpp"

#include "engine/script/zt_vekbind.hpp"

namespace {
constexpr const char kFile[] = "zt_eng3d.cpp";

int zt_geng3d_ginstall() { return zt_vek_ginstallbinding(zt_eng3d_ginstall, kFile, __LINE__); }
} // namespace

zt_teng3d ptr_teng3d = {};

void zt_eng3d_setargumentfloats(int first, std::initializer_list<float> values)
{
    for (float value : values)
        zt_vek_setargumentfloat(first++, value);
}

void zt_eng3d_setargumentints(int first, std::initializer_list<int32_t> values)
{
    for (int32_t value : values)
        zt_vek_setargumentint(first++, value);
}

int zt_eng3d_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_eng3d_ginstall", zt_geng3d_ginstall},
    };
    zt_vek_registerbindings(vekclass, bindings);
    // The math library, in the order of its parts.
    zt_eng3dangle_ginstall(vekclass);
    zt_eng3dmatrix_ginstall(vekclass);
    zt_eng3dquatern_ginstall(vekclass);
    zt_eng3dmatrix4_ginstall(vekclass);
    zt_eng3dvector_ginstall(vekclass);
    zt_eng3dtransform_ginstall(vekclass);
    zt_eng3dvisibility_ginstall(vekclass);
    zt_eng3ddistance_ginstall(vekclass);
    return 0;
}
