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
#include <memory>
#include <string>
#include <vector>

#include "engine/render3d/zt_vector2d.hpp"
#include "game/gameplay/Score.hpp"

class HSProfileManager;

// The lines a controller sends at a retrace (none: nothing to send).
using zt_runcontroller = std::function<std::vector<std::string>(uint32_t retrace)>;

// A button of remote 0 pressed for a few retraces and then released for as many: the game reads
// its input once a frame, a retrace after the line, and must see the press and the release.
class zt_runbutton
{
public:
    explicit zt_runbutton(const char* name) : mName(name) {}
    // Whether a new press may start now.
    bool idle(uint32_t retrace) const { return mPressed == 0 || retrace >= mPressed + 2 * kHeld; }
    void press(uint32_t retrace, std::vector<std::string>& lines);
    bool pressed() const { return mPressed != 0; }
    // The release of a press, when it is due.
    void step(uint32_t retrace, std::vector<std::string>& lines);

private:
    static constexpr uint32_t kHeld = 10;
    std::string mName;
    uint32_t mPressed = 0;
};

// The pointer's pixel on the centre of a named picture ("balance point": the spin's, "note": the
// next note to hit, "replay button": the failed show's); false when it is not shown.
bool zt_findpicture(const std::string& name, int* x, int* y);

// The pixel of remote 0's pointer that puts the cursor's hot spot on the point of the screen.
void zt_pointerpixel(zt_vector2d point, int* x, int* y);
// The line that puts remote 0's pointer on the pixel (x, y).
std::string zt_pointerline(int x, int y);
// Aims remote 0's pointer at the pixel (x, y): its line is sent unless it was the last one sent
// (*aimed keeps that); true when the pointer was already aimed there.
bool zt_aimpointer(int x, int y, std::string& aimed, std::vector<std::string>& lines);

// A goal of a scripted player, asked at every retrace while it is the current one: it adds the
// lines to send and says whether it is reached.
using zt_rungoal = std::function<bool(uint32_t retrace, std::vector<std::string>& lines)>;
// The goals one after the other: each is asked until it is reached, the next from the following
// retrace on.
zt_runcontroller zt_goals(std::vector<zt_rungoal> goals);
// Whether the page (a page name of the screen manager) shows; a menu's page once it has entered.
bool zt_pageshown(const std::string& page);
// Reached once the page shows (zt_pageshown).
zt_rungoal zt_pagegoal(const std::string& page);
// The strap screen and the two logos skipped with A, as a player does after switching on.
std::vector<zt_rungoal> zt_startupgoals();
// Reached once the condition holds.
zt_rungoal zt_whengoal(std::function<bool()> condition);
// A line sent.
zt_rungoal zt_linegoal(const std::string& line);
// The controller asked at every retrace until the condition holds.
zt_rungoal zt_whilegoal(zt_runcontroller controller, std::function<bool()> condition);
// The lesson sample's input (its event file) played on the lesson the game plays now: its lines
// from the rhythm's start on, moved to the retraces of this run's rhythm start, until the
// ranking shows.
zt_rungoal zt_lessonsamplegoal(const std::string& events);
// A dump line: the next frame shown is hashed (see ZtGameRunTest::dumpsonly).
zt_rungoal zt_dumpgoal();
// Some retraces pass.
zt_rungoal zt_waitgoal(uint32_t retraces);
// A button of remote 0 pressed and released.
zt_rungoal zt_buttongoal(const char* button);
// The named widget of the current page pressed: the pointer aimed at its centre, and A pressed
// once the widget is shown, the menu's page has entered (no enter or exit effects running) and
// the cursor has rested on the widget a few retraces; reached once A is released.
zt_rungoal zt_pressgoal(const std::string& widget);
// The name typed on the main menu's keyboard page, a key pressed for each character (the shift
// key first when the other set has it), then the valid key.
zt_rungoal zt_typegoal(const std::u16string& name);
// The world map's place (an UnlockableLocation) chosen: the pointer on its marker, and A pressed
// once the map has focused it.
zt_rungoal zt_placegoal(int place);

// The reader of the cutscenes: A once each page of a Talk line is shown whole.
zt_runcontroller zt_cutscenereader();
// A once each unlock box the world map or the training menu shows waits for the player.
zt_runcontroller zt_unlockboxcloser();
// Reached once an unlock box waits for the player.
zt_rungoal zt_unlockboxgoal();
// Every unlock box the world map or the training menu shows closed with A, one after the other.
zt_rungoal zt_unlockboxesgoal();
// The button pressed and released once in each span of that many retraces until the condition
// holds (checked between presses).
zt_rungoal zt_pressuntilgoal(const char* button, std::function<bool()> condition, uint32_t every);
// A cutscene read to its end: reached once a cutscene has played and none plays any more.
zt_rungoal zt_cutscenegoal();

// The training menu reaches the phase (a TrainingMenuPhase).
zt_rungoal zt_trainingphasegoal(int phase);
// The training menu's first-visit help read: A once a page shows, until the help has left;
// *pages counts the pages turned. The pointer rests away from the column, over nothing that A
// would press.
zt_rungoal zt_traininghelpgoal(std::shared_ptr<int> pages);

// A console started on a run's folder (its disc and save memory) only for the profile
// manager, with three new profiles, given to use; everything is taken down after.
void zt_withprofiles(const std::string& folder, const std::function<void(HSProfileManager&)>& use);

// The players of the runs, each a controller that reads what the game shows and answers as a
// player would.
// On the board as its messages ask: switched on when it asks for it (the game lets go of a board
// connected before it asks), off the board and A pressed when it asks to step off, on it when it
// asks to step on, then leaning toward the balance zone's line.
zt_runcontroller zt_boardplayer();
// The notes: the pointer on the next note to hit and A pressed just before its hit time, late
// enough in its hit window for a perfect rating; nothing while the game is paused.
zt_runcontroller zt_noteplayer();
// The spin: the balance point grabbed with A held, and circles of the remote one after the
// other while the dancer spins, until the dancer has won that many turns.
zt_runcontroller zt_spinplayer(int turns);
// The finesse pose: each gesture the pose asks for, in turn, with the remote at rest between two;
// nothing while the game is paused.
zt_runcontroller zt_gestureplayer();

// What a dance session showed last in a run: its page, its score and its final score.
struct zt_runresult
{
    std::string page;
    Score score;
    float finalscore = 0.0f;
};

class ZtGameRunTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // The run's disc: a copy of the one in that folder (the lesson disc unless this is called).
    void usedisc(const std::string& path);
    // The disc's configuration forces the state, the lesson (or exam game) and the exam's level.
    void forcestate(int state, int lesson, int level = -1);
    // The line (an event file's line without its retrace) acts at the retrace, or at the first
    // one the run sees after it (the game's first retraces pass before its first frame).
    void send(uint32_t retrace, const std::string& line);
    // At the retrace the pointer of remote 0 goes to the centre of the named picture as it is
    // shown then; a picture that is not shown sends nothing.
    void aim(uint32_t retrace, const std::string& picture);
    // From the retrace on, the named widget of the current page is pressed (zt_pressgoal).
    void press(uint32_t retrace, const std::string& widget);
    // From the retrace on, the controller is asked at every retrace.
    void control(uint32_t retrace, zt_runcontroller controller);
    // The run ends a few retraces after the page (a page name of the screen manager) shows.
    void stopon(const std::string& page);
    // The goal that ends the run a few retraces after it is reached (the last of a player's).
    zt_rungoal endgoal();
    // Only the frames the run's dump lines pick are hashed, as the shell's --dump does for an
    // event file with dump lines (the every of run() is then unused).
    void dumpsonly() { mDumpsOnly = true; }
    // Runs the game until the retrace (the run's "end" line), or until the page stopon names has
    // shown, hashing the first frame shown in each span of every retraces as the shell's --hash
    // does.
    void run(uint32_t end, uint32_t every);

    // The run's folder (kept when ZT_GAMERUN_KEEP names a folder): disc/, nand/, the recorded
    // events.txt, frames.sha256 (the hashes of the frames) and every (the span of the frames).
    std::string folder;
    std::string events;
    std::string frames;
    zt_runresult result;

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
    std::string mStopPage;
    uint32_t mEvery = 1;
    uint32_t mLastWritten = 0;
    bool mWritten = false;
    bool mDumpsOnly = false;
    bool mTemporary = true;
};
