// Feeds arbitrary bytes to the editor project's PRJT reader. What it reads must save, load and
// save again to the same bytes, hold no more modules, templates or graphs than its lists, and
// free without a trace.
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "fuzz/zt_fuzzoptions.hpp"

namespace {

void load(const char* name)
{
    zt_baseed_freeproject();
    zt_baseed_loadproject(nullptr, name);
    const zt_tbaseed& e = ptr_tbaseed;
    zt_fuzzmemory_check(e.nbbasic >= 0 && (e.basics != nullptr) == (e.nbbasic > 0));
    zt_fuzzmemory_check(e.nbfield >= 0 && (e.fields != nullptr) == (e.nbfield > 0));
    zt_fuzzmemory_check(e.nbgrapheditor >= 0 && (e.grapheditors != nullptr) == (e.nbgrapheditor > 0));
    zt_fuzzmemory_check(e.pchsize >= 0 && (e.pchdata != nullptr) == (e.pchsize > 0));
}

void save(const char* name)
{
    zt_filememory_directcreate(name);
    zt_fuzzmemory_check(zt_baseed_saveproject(name) == 0);
}

void run(int)
{
    zt_wbuilder_install();
    load("project.prj");
    save("first.prj");
    load("first.prj");
    save("second.prj");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.prj", "second.prj"));
    zt_baseed_freeproject();
    zt_wbuilder_uninstall();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzoptions_run("project.prj", data, size, run);
}
