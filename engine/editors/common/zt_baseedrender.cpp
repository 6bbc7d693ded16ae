// The render modes' long and short names, and the pick lists that choose one.
#include "engine/editors/common/zt_baseedrender.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winboxselect.hpp"

namespace {

// Sizes both name tables and bounds every lookup. A new mode needs an entry at the same index in
// each table, because a shorter initializer list still compiles and leaves null pointers at the
// end.
constexpr int32_t kRenders = 26;

// By render mode; the numbers are stored in files and passed between modules.
constexpr const char* kNames[kRenders] = {
    "null",       "wire",       "flat",       "flattrans",     "flatadd",     "flatsub", "flatmul",
    "gour",       "gourtrans",  "gouradd",    "goursub",       "gourmul",     "map",     "maptrans",
    "mapadd",     "mapsub",     "mapmul",     "mapbinary",     "mapalpha",    "gourmap", "gourmaptrans",
    "gourmapadd", "gourmapsub", "gourmapmul", "gourmapbinary", "gourmapalpha"};
// Runs parallel to kNames: index 18 is "mapalpha" there and "mh" here.
constexpr const char* kShortNames[kRenders] = {"nl", "wr", "f",   "ft",  "fa",  "fs",  "fu",  "g",  "gt",
                                               "ga", "gs", "gu",  "m",   "mt",  "ma",  "ms",  "mu", "mb",
                                               "mh", "gm", "gmt", "gma", "gms", "gmu", "gmb", "gmh"};

// The array reference carries the table's length in its type, so a table of another size does not
// compile.
void nameof(const char* const (&names)[kRenders], int32_t render, char* out)
{
    zt_str_copy(out, render >= 0 && render < kRenders ? names[render] : "");
}

int32_t indexof(const char* const (&names)[kRenders], const char* name)
{
    // The null test must come first, since name[0] reads through the pointer.
    if (name == nullptr || name[0] == 0)
        return -1;
    // With the short table, "GM" matches "gm" and gives 19.
    for (int32_t render = 0; render < kRenders; render++)
        if (zt_str_cmpcase(names[render], name) == 0)
            return render;
    return -1;
}

// The toolkit answers the chosen line, which is the render mode, or -1 on cancel.
int32_t pick(const char* const (&names)[kRenders])
{
    // Lines go in by table order, so skipping or sorting names here would make the chosen line
    // differ from the mode.
    for (const char* name : names)
        zt_winbox_addselect(0, name, 0);
    const int32_t chosen = zt_winbox_select("Select shader", nullptr, nullptr, -1, -1, 0);
    // Cancel thus gives the same result as choosing the first line, mode 0.
    return chosen < 0 ? 0 : chosen;
}

} // namespace

void zt_baseed_getindexedrendername(int32_t render, char* out) { nameof(kNames, render, out); }

void zt_baseed_getindexedrendershortname(int32_t render, char* out) { nameof(kShortNames, render, out); }

// Searches long names only, so "gm" gives -1 here.
int32_t zt_baseed_getrendernameindex(const char* name) { return indexof(kNames, name); }

int32_t zt_baseed_getrendershortnameindex(const char* name) { return indexof(kShortNames, name); }

int32_t zt_baseed_selectshortnamedrender() { return pick(kShortNames); }

int32_t zt_baseed_selectnamedrender() { return pick(kNames); }
