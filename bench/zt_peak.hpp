// The peak memory of one piece of work, measured in a process of its own: the benchmark starts
// its own program again with "--peak" and the arguments that name the work, and that process
// prints how far its resident memory rose above where it stood before the work, in bytes, on the
// standard output. The high-water mark is reset first, so that building the work's input does not
// count. A process of its own, since the memory an earlier run gave back stays with the process,
// and the next run would grow into it unseen.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/zt_spawn.hpp"

// The resident memory of this process in bytes, as /proc/self/status gives it under that key
// (VmRSS: now; VmHWM: the most it has held).
inline double zt_resident(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    double kilobytes = -1;
    while (status >> word)
        if (word == key)
            status >> kilobytes;
    return kilobytes * 1024.0;
}

// In the measuring process: does the work and prints how far the resident memory rose.
template <typename Work>
void zt_peakprint(Work work)
{
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = zt_resident("VmRSS:");
    work();
    std::printf("%.0f\n", zt_resident("VmHWM:") - before);
}

// In the benchmark: the peak of the work the arguments name, or a negative number when the
// measuring process did not run.
inline double zt_peakof(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {"/proc/self/exe", "--peak"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const zt_spawnrun run = zt_spawn(command, nullptr, true);
    return run.ok ? std::atof(run.output.c_str()) : -1;
}
