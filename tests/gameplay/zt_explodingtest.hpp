// Fixture of the exploding and tracing note tests: the note fixture with the sprites and sounds
// of those notes, the remote untouched and the emitters the particle manager was given.
#pragma once
#include <cmath>

#include "game/framework/HNParticle2dManager.hpp"
#include "tests/framework/zt_inputtest.hpp"
#include "tests/gameplay/zt_notetest.hpp"

// The emitters handed to the particle manager, read from outside it.
struct EmitterProbe : HNParticle2dManager
{
    static const std::vector<HNParticle2dEmitter*>& all()
    {
        return HNParticle2dManager::getinstance()->*(&EmitterProbe::mEmitters);
    }
};

class ZtExplodingTest : public ZtNoteTest
{
protected:
    void SetUp() override
    {
        ZtNoteTest::SetUp();
        zt_testremote::reset();
        HFInput::getinstance();
        zt_singleton<HNParticle2dManager>::release();
        for (const char* name : {"YellowNote", "YellowNoteDisable", "YellowNoteFocus", "ExplodingParticleFocus",
                                 "explosion1", "explosion2", "explosion3", "explosion4", "confetti1", "confetti2",
                                 "confetti3"})
            addsprite(name, 256.0f, 0.0f, 0.0f, 32.0f, 32.0f);
        addsprite("ExclamationDot", 256.0f, 0.0f, 0.0f, 8.0f, 8.0f);
        addsprite("ExplodingParticle", 256.0f, 0.0f, 0.0f, 40.0f, 30.0f);
        addsprite("TracingDot", 256.0f, 0.0f, 0.0f, 10.0f, 10.0f);
        for (const char* name : {"mec_note_nervous", "mec_note_nervous_perfect", "mec_nervous_particles",
                                 "mec_nervous_particles_wipe"})
            declaresound(name);
        output().clear();
    }
    void TearDown() override
    {
        zt_singleton<HNParticle2dManager>::release();
        zt_testremote::reset();
        ZtNoteTest::TearDown();
    }

    // The direction of a vector in engine angle units (8192 a turn, y down).
    static float angleof(zt_vector2d v) { return std::atan2(v.y, v.x) * 8192.0f / (2.0f * 3.14159265f); }
};
