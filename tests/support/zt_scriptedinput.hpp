// Scripted input for the toolkit's tests: each input reading of the platform (a wait's poll or
// a screen flush) takes the next reading of the script, setting the pointer, the three buttons
// (down after up reads 1, down after down 2, up 0) and the wheel, and queueing its keys for the
// key reads. Every flush also records a hash of the back buffer. When the script has run out, a
// reading throws zt_testinputend, so a modal loop that waits for more ends the run.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

struct zt_tplugincallback;

struct zt_testreading
{
    int x = 0, y = 0;
    bool left = false, middle = false, right = false;
    int wheel = 0;
    std::vector<int> keys;
};

// Readings of one event each: a key, a left press held at a point, the pointer at a point with
// every button up.
zt_testreading zt_testkey(int key);
zt_testreading zt_testpress(int x, int y);
zt_testreading zt_testmove(int x, int y);

struct zt_testinputend : std::exception
{
    const char* what() const noexcept override { return "scripted input ran out"; }
};

class zt_scriptedinput
{
public:
    explicit zt_scriptedinput(std::vector<zt_testreading> readings = {});
    ~zt_scriptedinput();
    zt_scriptedinput(const zt_scriptedinput&) = delete;
    zt_scriptedinput& operator=(const zt_scriptedinput&) = delete;

    // Hashes of the back buffer at each flush, in order.
    const std::vector<uint64_t>& frames() const { return mFrames; }
    // Readings still unread.
    int remaining() const { return static_cast<int>(mReadings.size() - mNext); }
    // Runs at each flush, given the frame's number from 0, before the flush's reading: a test
    // looks at the back buffer as a modal loop presents it.
    void onflush(std::function<void(int)> observer) { mObserver = std::move(observer); }

private:
    friend struct zt_scriptedinputhooks;
    void read();
    std::vector<zt_testreading> mReadings;
    size_t mNext = 0;
    std::vector<int> mKeys;
    std::vector<uint64_t> mFrames;
    std::function<void(int)> mObserver;
    std::vector<zt_tplugincallback*> mHooks;
};

// FNV-1a hash of the back buffer.
uint64_t zt_testscreenhash();
