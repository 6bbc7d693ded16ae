#include "engine/editors/zt_baseed.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {

constexpr const char kFile[] = "zt_baseed.cpp";

zt_tbaseed ptr_tbaseed{};

template <typename T>
T indexed(T* cells, int32_t count, int32_t index)
{
    return cells != nullptr && index >= 0 && index < count ? cells[index] : nullptr;
}

constexpr int32_t kRenders = 26;

// By render mode; the numbers are stored in files and passed between modules.
constexpr const char* kNames[kRenders] = {
    "null",       "wire",       "flat",       "flattrans",     "flatadd",     "flatsub", "flatmul",
    "gour",       "gourtrans",  "gouradd",    "goursub",       "gourmul",     "map",     "maptrans",
    "mapadd",     "mapsub",     "mapmul",     "mapbinary",     "mapalpha",    "gourmap", "gourmaptrans",
    "gourmapadd", "gourmapsub", "gourmapmul", "gourmapbinary", "gourmapalpha"};
constexpr const char* kShortNames[kRenders] = {"nl", "wr", "f",   "ft",  "fa",  "fs",  "fu",  "g",  "gt",
                                               "ga", "gs", "gu",  "m",   "mt",  "ma",  "ms",  "mu", "mb",
                                               "mh", "gm", "gmt", "gma", "gms", "gmu", "gmb", "gmh"};

void nameof(const char* const (&names)[kRenders], int32_t render, char* out)
{
    zt_str_copy(out, render >= 0 && render < kRenders ? names[render] : "");
}

int32_t indexof(const char* const (&names)[kRenders], const char* name)
{
    if (name == nullptr || name[0] == 0)
        return -1;
    for (int32_t render = 0; render < kRenders; render++)
        if (zt_str_cmpcase(names[render], name) == 0)
            return render;
    return -1;
}

// The toolkit answers the chosen line, which is the render mode, or -1 on cancel.
int32_t pick(const char* const (&names)[kRenders])
{
    for (const char* name : names)
        zt_winbox_addselect(0, name, 0);
    const int32_t chosen = zt_winbox_select("Select shader", nullptr, nullptr, -1, -1, 0);
    return chosen < 0 ? 0 : chosen;
}

int zt_gbaseed_ginstall() { return zt_vek_ginstallbinding(zt_baseed_ginstall, kFile, __LINE__); }

int zt_gbaseed_geteditmode() { return zt_baseed_geteditmode(); }

// The open scene, world and base: plain references, read and set as they are.
void* zt_gbaseed_getptrscn3d() { return zt_baseed_getptrscn3d(); }

int zt_gbaseed_setptrscn3d()
{
    zt_baseed_setptrscn3d(static_cast<zt_tscn3d*>(zt_vek_argumentvoid(0)));
    return 0;
}

void* zt_gbaseed_getptrworld3d() { return zt_baseed_getptrworld3d(); }

int zt_gbaseed_setptrworld3d()
{
    zt_baseed_setptrworld3d(static_cast<zt_tworld3d*>(zt_vek_argumentvoid(0)));
    return 0;
}

void* zt_gbaseed_getptrbase() { return zt_baseed_getptrbase(); }

int zt_gbaseed_setptrbase()
{
    zt_baseed_setptrbase(static_cast<zt_tbase*>(zt_vek_argumentvoid(0)));
    return 0;
}

int zt_gbaseed_getrendershortnameindex() { return zt_baseed_getrendershortnameindex(zt_tvekstringargument(0).text); }

int zt_gbaseed_getrendernameindex() { return zt_baseed_getrendernameindex(zt_tvekstringargument(0).text); }

// The name goes into the string variable passed as argument 1.
template <void (*get)(int32_t, char*)>
int getname()
{
    if (char* out = zt_vek_argumentpointer<char>(1))
        get(zt_vek_argumentint(0), out);
    return 0;
}

int zt_gbaseed_selectshortnamedrender() { return zt_baseed_selectshortnamedrender(); }

int zt_gbaseed_selectnamedrender() { return zt_baseed_selectnamedrender(); }

} // namespace

int32_t zt_baseed_geteditmode() { return ptr_tbaseed.editmode; }

zt_tscn3d* zt_baseed_getptrscn3d() { return ptr_tbaseed.scn3d; }

void zt_baseed_setptrscn3d(zt_tscn3d* scn3d)
{
    ptr_tbaseed.scn3d = scn3d;
    ptr_tbaseed.currentobj3d = 0;
}

zt_tworld3d* zt_baseed_getptrworld3d() { return ptr_tbaseed.world3d; }

void zt_baseed_setptrworld3d(zt_tworld3d* world3d) { ptr_tbaseed.world3d = world3d; }

zt_tbase* zt_baseed_getptrbase() { return ptr_tbaseed.base; }

void zt_baseed_setptrbase(zt_tbase* base) { ptr_tbaseed.base = base; }

int32_t zt_baseed_getnbbasic() { return ptr_tbaseed.nbbasic; }

const char* zt_baseed_getindexedbasic(int32_t index) { return indexed(ptr_tbaseed.basics, ptr_tbaseed.nbbasic, index); }

int32_t zt_baseed_getnbfield() { return ptr_tbaseed.nbfield; }

zt_tfield* zt_baseed_getindexedfield(int32_t index) { return indexed(ptr_tbaseed.fields, ptr_tbaseed.nbfield, index); }

int32_t zt_baseed_getnbgrapheditor() { return ptr_tbaseed.nbgrapheditor; }

zt_tgrapheditor* zt_baseed_getindexedgrapheditor(int32_t index)
{
    return indexed(ptr_tbaseed.grapheditors, ptr_tbaseed.nbgrapheditor, index);
}

void zt_baseed_getindexedrendername(int32_t render, char* out) { nameof(kNames, render, out); }

void zt_baseed_getindexedrendershortname(int32_t render, char* out) { nameof(kShortNames, render, out); }

int32_t zt_baseed_getrendernameindex(const char* name) { return indexof(kNames, name); }

int32_t zt_baseed_getrendershortnameindex(const char* name) { return indexof(kShortNames, name); }

int32_t zt_baseed_selectshortnamedrender() { return pick(kShortNames); }

int32_t zt_baseed_selectnamedrender() { return pick(kNames); }

int zt_baseed_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_baseed_ginstall", zt_gbaseed_ginstall},
        {"zt_baseed_geteditmode", zt_gbaseed_geteditmode},
        {"zt_baseed_getptrscn3d", zt_gbaseed_getptrscn3d},
        {"zt_baseed_setptrscn3d", zt_gbaseed_setptrscn3d},
        {"zt_baseed_getptrworld3d", zt_gbaseed_getptrworld3d},
        {"zt_baseed_setptrworld3d", zt_gbaseed_setptrworld3d},
        {"zt_baseed_getptrbase", zt_gbaseed_getptrbase},
        {"zt_baseed_setptrbase", zt_gbaseed_setptrbase},
        {"zt_baseed_getrendershortnameindex", zt_gbaseed_getrendershortnameindex},
        {"zt_baseed_getindexedrendershortname", getname<zt_baseed_getindexedrendershortname>},
        {"zt_baseed_selectshortnamedrender", zt_gbaseed_selectshortnamedrender},
        {"zt_baseed_getrendernameindex", zt_gbaseed_getrendernameindex},
        {"zt_baseed_getindexedrendername", getname<zt_baseed_getindexedrendername>},
        {"zt_baseed_selectnamedrender", zt_gbaseed_selectnamedrender},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
