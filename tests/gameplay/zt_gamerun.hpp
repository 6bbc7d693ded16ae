// Fixture of the whole-game runs: the game from its own entry, in this process, on a copy of the
// lesson disc whose configuration forces a game state and lesson, driven retrace by retrace as
// the engine shell drives it from an event file. The input is scripted in steps (a line at a
// retrace, the pointer aimed at a named picture, a controller asked each retrace), and every
// line the run sends is recorded as the text of an event file, so that the shell can replay the
// run. Chosen frames are written as PNG files the way the shell's --dump-every writes them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>


// The lines a controller sends at a retrace (none: nothing to send).
using zt_runcontroller = std::function<std::vector<std::string>(uint32_t retrace)>;

class ZtGameRunTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The lesson disc, copied with its configuration forcing the state and lesson.
    void forcestate(int state, int lesson);
    // The line (an event file's line without its retrace) acts at the retrace, or at the first
    // one the run sees after it (the game's first retraces pass before its first frame).
    void send(uint32_t retrace, const std::string& line);
    // At the retrace the pointer of remote 0 goes to the centre of the named picture as it is
    // shown then; a picture that is not shown sends nothing.
    void aim(uint32_t retrace, const std::string& picture);
    // From the retrace on, the controller is asked at every retrace.
    void control(uint32_t retrace, zt_runcontroller controller);
    // Runs the game until the retrace (the run's "end" line), writing the first frame shown in
    // each span of every retraces.
    void run(uint32_t end, uint32_t every);

    // The centre of a named picture in screen pixels; false when it is not shown.
    static bool findpicture(const std::string& name, int* x, int* y);

    // The run's folder (kept when ZT_GAMERUN_KEEP names a folder): disc/, nand/, frames/ and the
    // recorded events.txt, and every (the span of the frames written).
    std::string folder;
    std::string events;
    std::string savefile() const;

private:
    struct step
    {
        uint32_t retrace;
        zt_runcontroller lines;
        bool done = false;
    };
    void retrace(uint32_t count);
    void frame(uint32_t count);
    void record(uint32_t retrace, const std::string& line);
    static void onretrace(uint32_t count);
    static void onframe(uint32_t count);

    std::vector<step> mSteps;
    std::vector<zt_runcontroller> mControllers;
    uint32_t mEnd = 0;
    uint32_t mEvery = 1;
    uint32_t mLastWritten = 0;
    bool mWritten = false;
    bool mTemporary = true;
};
