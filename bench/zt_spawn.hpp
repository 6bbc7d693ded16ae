// A program run as a whole process by a benchmark or a test: started from an argument vector
// (looked up along the program path when it names no folder), never through a shell, its standard
// input on /dev/null or a file, its standard output kept or thrown away and its standard error
// thrown away or kept with it, in the caller's folder or another.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// What a run gave: whether it started and ended with status 0, and its exit status (-1 when it did
// not start or a signal ended it); the CPU time of its process, user and system, as its wait
// reports it (the machine may be shared: waiting for a processor is not the run's); its standard
// output when kept.
struct zt_spawnrun
{
    bool ok = false;
    int status = -1;
    double cpuseconds = 0;
    std::string output;
};

// Runs the command to its end, in folder when one is given, keeping its standard output with
// keepoutput, and its standard error in the same text with keeperrors as well; its standard input
// is the file input when one is given.
inline zt_spawnrun zt_spawn(const std::vector<std::string>& command, const char* folder = nullptr,
                            bool keepoutput = false, bool keeperrors = false, const char* input = nullptr)
{
    zt_spawnrun run;
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2] = {-1, -1};
    if (keepoutput && pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input != nullptr ? input : "/dev/null", O_RDONLY, 0);
    if (keepoutput) {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    if (keepoutput && keeperrors)
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (folder != nullptr)
        posix_spawn_file_actions_addchdir_np(&actions, folder);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (keepoutput) {
        close(out[1]);
        char buffer[4096];
        for (ssize_t n; error == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
            run.output.append(buffer, size_t(n));
        close(out[0]);
    }
    int status = 0;
    rusage usage{};
    if (error != 0 || wait4(child, &status, 0, &usage) != child)
        return run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.ok = run.status == 0;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    run.cpuseconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return run;
}
