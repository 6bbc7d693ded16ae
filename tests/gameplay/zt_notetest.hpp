// Fixture of the note and rhythm game tests: the gameplay fixture with the notes' sprites loaded
// (each 32 x 32 texels) and a fresh session manager, released after every test.
#pragma once
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/gameplay/HSMusicalNoteClassic.hpp"
#include "tests/gameplay/zt_gameplaytest.hpp"

class ZtNoteTest : public ZtGameplayTest
{
protected:
    void SetUp() override
    {
        ZtGameplayTest::SetUp();
        zt_singleton<HSGamePlayManager>::release();
        for (const char* name : {"PurpleNote", "PurpleNoteDisable", "PurpleNoteFocus", "NoteHalo", "RedNote",
                                 "GreenNote", "GrayNote"})
            addsprite(name, 256.0f, 0.0f, 0.0f, 32.0f, 32.0f);
    }
    void TearDown() override
    {
        zt_singleton<HSGamePlayManager>::release();
        ZtGameplayTest::TearDown();
    }

    static HSGamePlayManager* session() { return zt_singleton<HSGamePlayManager>::getinstance(); }
    static HFSprite* sprite(const char* name) { return HFSpriteSetManager::getinstance()->GetSprite(name); }

    // A quarter note of a rhythm node, of that kind, for cell (x, 2), fading in there, hit 5 s
    // after its spawn.
    static HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc nodenote(int kind, float spawn, int x)
    {
        HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc desc{};
        desc.mFinalSection = SECTION_CELL;
        desc.mFinalGridX = x;
        desc.mFinalGridY = 2;
        desc.mTrajectory = TRAJECTORY_FADEIN;
        desc.mNoteType = kind;
        desc.mDuration = DURATION_NOIRE;
        desc.mSpawnTime = spawn;
        desc.mPerfectHitTime = spawn + 5.0f;
        return desc;
    }

    // A quarter note (hit window 3 s) spawned at 0 s to be hit at 10 s: its flight ends at 6 s
    // and its window opens at 7 s.
    static HSMusicalNoteBaseDesc quarter(int pattern = Trajectory_Straight)
    {
        HSMusicalNoteBaseDesc desc;
        desc.mStartPosition = {0.0f, 0.0f};
        desc.mFinalPosition = {100.0f, 100.0f};
        desc.mGridCell = {3.0f, 2.0f};
        desc.mTrajectoryPattern = pattern;
        desc.mNoteType = NOTE_CLASSIC;
        desc.mDuration = DURATION_NOIRE;
        desc.mSpawnTime = 0.0f;
        desc.mHitTime = 10.0f;
        return desc;
    }
};
