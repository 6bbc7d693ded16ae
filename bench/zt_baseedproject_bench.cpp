// The level editor's project files: a level text written from a base of 300 objects and read
// back onto it, and a project of 40 modules (200 lines each, with objects), 20 templates, 4 graphs
// and a 64 KB precompiled header loaded and saved; each beside reading the same file's bytes into
// a buffer, the least any reader of the file must do. The files are memory files. Printed beside:
// each operation's time over the read of its bytes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/zt_ratio.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "engine/world/zt_path.hpp"

namespace {
constexpr const char kFile[] = "zt_baseedproject_bench.cpp";
constexpr int kModels = 20;
constexpr int kActors = 200;
constexpr int kLights = 40;
constexpr int kPaths = 40;
constexpr int kKeys = 10;
constexpr int kModules = 40;
constexpr int kLines = 200;
constexpr int kTemplates = 20;
constexpr int kGraphs = 4;
constexpr int kHeader = 65536;

std::string named(const char* stem, int n) { return stem + std::to_string(n); }

zt_tfield* keys(int count)
{
    zt_tfield* field = zt_field_new();
    zt_field_setname(field, "properties");
    for (int k = 0; k < count; k++)
        zt_field_insertkey(field, named("key", k).c_str(), "12.5,3", "float2");
    return field;
}

zt_tbase* level()
{
    zt_tbase* base = zt_base_new();
    zt_base_setname(base, "level");
    for (int m = 0; m < kModels; m++) {
        zt_base_insertmodel(base, named("model", m).c_str());
        zt_model_setfield(zt_base_getindexedmodel(base, m), keys(4));
    }
    for (int a = 0; a < kActors; a++) {
        zt_base_insertactor(base, named("actor", a).c_str(), a % kModels, float(a), 2.5f, -float(a), 0, a * 8, 0);
        zt_actor_setfield(zt_base_getindexedactor(base, a), keys(6));
    }
    for (int l = 0; l < kLights; l++) {
        zt_base_insertlight(base, named("light", l).c_str());
        zt_light_setradius(zt_base_getindexedlight(base, l), 300.0f + float(l));
    }
    for (int p = 0; p < kPaths; p++) {
        zt_tpath* path = zt_path_new();
        zt_path_setname(path, named("path", p).c_str());
        for (int k = 0; k < kKeys; k++)
            zt_path_insertkey(path, k);
        zt_base_insertpath(base, path);
    }
    return base;
}

void project()
{
    zt_tbaseed& e = ptr_tbaseed;
    e.projectfield = keys(12);
    e.pchsize = kHeader;
    e.pchdata = zt_mem_clearallocdebug(kHeader, kFile, __LINE__);
    std::string text;
    for (int l = 0; l < kLines; l++)
        text += "    x = zt_vek_getfield(line, text, " + std::to_string(l) + ") ; a statement of the module\n";
    for (int m = 0; m < kModules; m++) {
        zt_baseed_insertbasic();
        zt_ttexteditor* source = zt_winbox_texteditorcreatefrombuffer(text.data(), int(text.size()));
        zt_winbox_texteditorsetname(source, named("basic/module", m).c_str());
        zt_winbox_texteditorfree(zt_baseed_getindexedbasic(m));
        zt_baseed_setindexedbasic(m, source);
        zt_baseed_basicsetobject(m, 4096, zt_mem_clearallocdebug(4096, kFile, __LINE__));
    }
    for (int t = 0; t < kTemplates; t++) {
        zt_tfield* field = keys(10);
        zt_field_insertkey(field, "baseed_field", named("template", t).c_str(), "");
        zt_array_insertcell(&e.nbfield, &e.fields, t, kFile, __LINE__)[0] = field;
    }
    for (int g = 0; g < kGraphs; g++) {
        zt_tgrapheditor* graph = zt_grapheditor_new();
        zt_grapheditor_setname(graph, named("graph", g).c_str());
        zt_array_insertcell(&e.nbgrapheditor, &e.grapheditors, g, kFile, __LINE__)[0] = graph;
    }
}

// The whole file's bytes into a buffer.
void readbytes(benchmark::State& state, const char* name)
{
    const int size = zt_file_getsize(name);
    std::vector<char> buffer(size_t(size > 0 ? size : 1));
    for (auto _ : state) {
        int handle = -1;
        zt_file_open(name, &handle, 1);
        zt_file_read(handle, buffer.data(), size);
        zt_file_close(handle);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// The editor with the level's base open and its text written once.
void startlevel()
{
    zt_scn3dbench_start();
    // The project reaches the world builder's file and the fields' graphs as in a program.
    zt_quindral_connect();
    zt_wbuilder_install();
    ptr_tbaseed.base = level();
    zt_filememory_directcreate("level.cfg");
    zt_baseed_exportlevel();
}

void stoplevel()
{
    zt_baseed_freeproject();
    zt_filememory_uninstall("level.cfg");
    zt_wbuilder_uninstall();
}

void levelexport(benchmark::State& state)
{
    startlevel();
    for (auto _ : state)
        zt_baseed_exportlevel();
    stoplevel();
}

void levelimport(benchmark::State& state)
{
    startlevel();
    for (auto _ : state)
        zt_baseed_importlevel();
    stoplevel();
}

void levelread(benchmark::State& state)
{
    startlevel();
    readbytes(state, "level.cfg");
    stoplevel();
}

void startproject()
{
    zt_scn3dbench_start();
    // The project reaches the world builder's file and the fields' graphs as in a program.
    zt_quindral_connect();
    zt_wbuilder_install();
    project();
    zt_filememory_directcreate("project.prj");
    zt_baseed_saveproject("project.prj");
}

void stopproject()
{
    zt_baseed_freeproject();
    zt_filememory_uninstall("project.prj");
    zt_wbuilder_uninstall();
}

// Each load frees the project it replaces.
void projectload(benchmark::State& state)
{
    startproject();
    for (auto _ : state) {
        zt_baseed_freeproject();
        benchmark::DoNotOptimize(zt_baseed_loadproject(nullptr, "project.prj"));
    }
    stopproject();
}

void projectsave(benchmark::State& state)
{
    startproject();
    for (auto _ : state)
        zt_baseed_saveproject("project.prj");
    stopproject();
}

void projectread(benchmark::State& state)
{
    startproject();
    readbytes(state, "project.prj");
    stopproject();
}

} // namespace

BENCHMARK(levelexport)->Unit(benchmark::kMillisecond);
BENCHMARK(levelimport)->Unit(benchmark::kMillisecond);
BENCHMARK(levelread)->Unit(benchmark::kMillisecond);
BENCHMARK(projectload)->Unit(benchmark::kMillisecond);
BENCHMARK(projectsave)->Unit(benchmark::kMillisecond);
BENCHMARK(projectread)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.figure("levelexport", "levelread");
        r.figure("levelimport", "levelread");
        r.figure("projectload", "projectread");
        r.figure("projectsave", "projectread");
    });
}
