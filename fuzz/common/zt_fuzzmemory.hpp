// Shared set-up of the loader fuzz targets. The platform is started as the engine shell starts
// it, so that a target's allocator has what the program's has: the shell's first heap, the MEM1
// heap and the 64 MB MEM2 arena (an input the program reads does not stop a target on the fatal
// out-of-memory report). The engine foundation is installed once per process with a quiet console (without the console's ring of lines, whose scrolling would cost more
// than most loads for each message a refused input prints); each input reaches its loader as a memory file, which the file layer
// finds before any disc file, so that a run does no file system work and leaves nothing on the
// disc. After each run every memory file is removed again, and the run must have given back
// every block, handle and open chunk it took, so that runs stay independent of each other.
#pragma once
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/shell/zt_quindral.hpp"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

inline void zt_fuzzmemory_quiet(int, const char*) {}

// The first heap the engine shell starts the platform with.
constexpr int ZT_FUZZMEMORY_FIRSTHEAP = 1048576;

// Ends the run as a crash when a property does not hold, naming the check that failed.
inline void zt_fuzzmemory_check(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (condition)
        return;
    std::fprintf(stderr, "check failed at %s:%d\n", file, line);
    std::abort();
}

// Starts the platform, hands the modules the pieces the shell connects (a field reads its graph
// with the graph editor's reader, the screen tells the mouse of a new mode) and installs the
// foundation on the first call. No input can come to a fuzz target: a wait for it (the click that
// a fatal report waits for) throws, and the run ends as a crash whose stack shows the report
// instead of hanging.
inline void zt_fuzzmemory_install()
{
    static bool installed = [] {
        host_os_setsink(zt_fuzzmemory_quiet);
        host_os_setinputcomes(false);
        zt_quindral_connect();
        zt_driver_setexternplugin(
            zt_driver_start(-1, "", ZT_FUZZMEMORY_FIRSTHEAP, nullptr, nullptr, nullptr, nullptr, nullptr));
        zt_sys_install();
        return true;
    }();
    (void)installed;
}

// True when the memory files a and b hold the same bytes.
inline bool zt_fuzzmemory_same(const char* a, const char* b)
{
    void* adata = nullptr;
    void* bdata = nullptr;
    int asize = 0;
    int bsize = 0;
    zt_filememory_getbuffer(a, &adata, &asize);
    zt_filememory_getbuffer(b, &bdata, &bsize);
    return asize == bsize && (asize == 0 || std::memcmp(adata, bdata, static_cast<size_t>(asize)) == 0);
}

// Checks that a run gave back every block (blocks were in use before it), file handle and chunk.
inline void zt_fuzzmemory_checkreturned(int blocks)
{
    zt_fuzzmemory_check(ptr_tfileglobal.nbhandle == 0 && ptr_tfileglobal.nbchunck == 0);
    zt_fuzzmemory_check(zt_lowmem_getnbusedblock() == blocks);
}

// Runs body with the input installed as the memory file name. Inputs too large for a file
// position are skipped.
template <typename Body>
int zt_fuzzmemory_run(const char* name, const uint8_t* data, size_t size, Body body)
{
    zt_fuzzmemory_install();
    if (size > INT_MAX)
        return 0;
    const int blocks = zt_lowmem_getnbusedblock();
    zt_filememory_directinstall(name, data, static_cast<int>(size));
    body(static_cast<int>(size));
    while (ptr_tfileglobal.nbmemory > 0)
        zt_filememory_uninstall(zt_filememory_get(0)->name);
    zt_fuzzmemory_checkreturned(blocks);
    zt_file_error = 0;
    return 0;
}
