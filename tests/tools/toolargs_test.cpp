// The generators' shared command line where the engine meets a fatal report: a tool has no
// window, so nobody sees the report nor clicks it; the tool ends at once with the report's lines
// on its error output and status 70.
#include "tools/common/toolargs.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/platform/wii/host/host_mem.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "tests/support/zt_testenv.hpp"

#include <gtest/gtest.h>

namespace {
const ttool kProbe = {"probe", "usage: probe", "Runs the engine out of memory.", "", 0, 0};

// As in a tool, input could come (nothing said otherwise): only the report's own wait ends.
int runout(const std::vector<std::string>&)
{
    host_os_setinputcomes(true);
    host_mem_setlimit(65536);
    zt_mem_allocdebug(16u << 20, "probe.cpp", 1);
    return 0;
}

using ToolMainTest = ZtEngineTest;

TEST_F(ToolMainTest, AFatalReportEndsTheToolAtOnceWithItsLines)
{
    char name[] = "probe";
    char* argv[] = {name, nullptr};
    EXPECT_EXIT(tools_main(kProbe, 1, argv, runout), testing::ExitedWithCode(HOST_EXIT_PANIC),
                "Quindral Zt memory manager error:\nNot enough memory, file:.*\nCrash address:.*\nMemory status:\n"
                "Heap: .*\nClick to quit program...\nprobe: the engine stopped on a fatal report \\(its lines are "
                "above\\)\n$");
}
} // namespace
