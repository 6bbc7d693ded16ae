// A disc that fills up, for tests of writers in the test's own process: a limit on the size of
// the files the process writes, past which a write fails (EFBIG) as it would on a full disc. The
// signal such a write raises is ignored, so that the process goes on and sees the failure. (The
// programs run by tests meet the same limit through tests/limited.)
#pragma once
#include <sys/resource.h>

#include <csignal>

// The limit for the life of the object; the earlier limit and signal handling come back after.
class zt_filesizelimit
{
public:
    explicit zt_filesizelimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mLimit);
        mHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mLimit;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~zt_filesizelimit()
    {
        setrlimit(RLIMIT_FSIZE, &mLimit);
        std::signal(SIGXFSZ, mHandler);
    }
    zt_filesizelimit(const zt_filesizelimit&) = delete;
    zt_filesizelimit& operator=(const zt_filesizelimit&) = delete;

private:
    rlimit mLimit{};
    void (*mHandler)(int) = nullptr;
};
