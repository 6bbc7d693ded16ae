/*
 * Starts programs with posix_spawnp and collects their exit statuses. A start that waits blocks
 * until its own child ends; one that does not wait adds the pid to a list that the next start
 * polls first, so a child that has ended stays a zombie until then. The list has no lock, so
 * starts must not run in two threads at once.
 */
#include "engine/platform/wii/host/host_process.hpp"

#include <cerrno>
#include <cstdio>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {
// Programs started without waiting, reaped once they have ended.
std::vector<pid_t> g_started;

void reapended()
{
    for (size_t i = 0; i < g_started.size();) {
        int status = 0;
        // Zero means still running, so the entry stays; a reaped child or an error drops it. After
        // an erase the index stands still, because the next entry has moved into its place.
        if (waitpid(g_started[i], &status, WNOHANG) == 0)
            i++;
        else
            g_started.erase(g_started.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

int waitfor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

std::vector<std::string> host_process_split(const char* text)
{
    std::vector<std::string> words;
    std::string word;
    bool inword = false;
    bool quoted = false;
    for (const char* c = text != nullptr ? text : ""; *c != 0; c++) {
        if (*c == '"') {
            // A quote begins a word even with nothing inside, and does not end one: a"b c"d gives
            // the single word ab cd.
            quoted = !quoted;
            inword = true;
        } else if ((*c == ' ' || *c == '\t') && !quoted) {
            if (inword)
                words.push_back(word);
            word.clear();
            inword = false;
        } else {
            word += *c;
            inword = true;
        }
    }
    if (inword)
        words.push_back(word);
    return words;
}

int host_process_start(const char* program, const char* arguments, bool wait)
{
    reapended();
    if (program == nullptr || program[0] == 0)
        return -1;
    std::vector<std::string> words = host_process_split(arguments);
    words.insert(words.begin(), program);
    // These pointers reach into the strings of words, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // What the host program printed comes before what the new program prints.
    std::fflush(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    if (wait)
        return waitfor(pid);
    g_started.push_back(pid);
    return 0;
}
