// Rhythm lesson 1 on the lesson sample disc, whose developer configuration forces the game into
// it, headless on the game's 640 x 528 screen, the lesson made, loaded, installed and started as
// the application's launch does it. The lesson is played up to a busy moment: its classic notes
// come every 1.05 s instead of every bar, and a player hits each one just before its perfect
// time, so that six notes are on screen, the first of them just hit and bursting into confetti,
// the five after it flying in or waiting on the grid. The notes' clock is then held at that
// moment and the game runs in slow motion (a frame advances it by 1 ms instead of 20 ms), so that
// every timed frame draws the same scene while the confetti, the dancer and the camera go on.
//
// - One frame of the lesson as the application's frame loop runs it (HFApp::RunFrame): the
//   lesson's update with the session's, the application's update with the timers and the
//   confetti, the level's management, the drawing of the studio, the dancer, the notes, the
//   confetti and the pages, and the flush that shows the frame; a fixed count of frames, as the
//   confetti live 2000 slow-motion frames and the lesson's tune ends some 1800 frames after the
//   moment. Counter: the share of the console's 16.7 ms frame that one frame takes here, at
//   most 0.15.
// - The session logic alone: the dance-session manager's update (HSGamePlayManager::Update) at
//   that moment, without the application's update or any drawing; the session's clocks, which
//   the application advances, stand still.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/zt_gamebench.hpp"
#include "bench/zt_ratio.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/gameplay/HSGamePlayRhythm.hpp"
#include "game/gameplay/HSTrainingInGame.hpp"

namespace {

// The notes on screen at the timed moment.
constexpr int kNotesOnScreen = 6;
// The classic notes' new spacing, in seconds: a note is spawned 6 s before its perfect time, so
// when one is hit the fifth after it has come in 0.65 s before, the sixth is 0.4 s away, and the
// one before it has faded out (a hit note fades for 1 s).
constexpr float kSpacing = 1.05f;
// The note hit at the timed moment (the third), and how early the player hits each note.
constexpr int kHitNote = 2;
constexpr float kHitLead = 0.1f;
// The game speeds of the way there (80 ms of lesson a frame) and of the timed frames.
constexpr float kFastForward = 4.0f;
constexpr float kSlowMotion = 0.05f;
// The most of the console's frame that one frame of the lesson may take here.
constexpr double kFrameShare = 0.15;
// Frames the intro's camera flight and the way to the timed moment take at most.
constexpr int kMaxFrames = 2000;
// The timed frames, well within the confetti's and the tune's life.
constexpr int kTimedFrames = 600;

HSGamePlayManager* session() { return zt_singleton<HSGamePlayManager>::getinstance(); }

// The lesson's classic notes only, in their order, their perfect times kSpacing apart from the
// first's.
void tightennotes(HSGamePlayRhythm& rhythm)
{
    std::vector<HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc>& notes = rhythm.mNoteDescs;
    notes.erase(std::remove_if(notes.begin(), notes.end(), [](const auto& n) { return n.mNoteType != NOTE_CLASSIC; }),
                notes.end());
    for (size_t i = 0; i < notes.size(); i++) {
        const float lead = notes[i].mPerfectHitTime - notes[i].mSpawnTime;
        notes[i].mPerfectHitTime = notes[0].mPerfectHitTime + kSpacing * float(i);
        notes[i].mSpawnTime = notes[i].mPerfectHitTime - lead;
    }
}

// The player presses A on every note whose hit window is open, kHitLead before its perfect
// time; true once the note of the timed moment is hit.
bool playnotes(HSGamePlayRhythm& rhythm)
{
    const float time = rhythm.GetTime();
    for (HSMusicalNoteBase* note : rhythm.mNotes)
        if (note->IsEnable() && !note->mIsHit && time >= note->mHitTime - kHitLead)
            note->OnEvent(PictureEvent_APressed, time);
    const float hitTime = rhythm.mNoteDescs[kHitNote].mPerfectHitTime;
    return time >= hitTime - kHitLead;
}

// Reads the emitters the particle manager holds besides the pointer's trail: the bursts.
struct tbursts : HNParticle2dManager
{
    static const std::vector<HNParticle2dEmitter*>& of(HNParticle2dManager& manager)
    {
        return manager.*(&tbursts::mEmitters);
    }
};

// The confetti on screen.
int confetti()
{
    int count = 0;
    for (const HNParticle2dEmitter* emitter : tbursts::of(*zt_singleton<HNParticle2dManager>::getinstance()))
        count += emitter->GetParticleCount();
    return count;
}

// Frames until the test holds; false when the lesson ends or kMaxFrames pass first.
template <class Test>
bool rununtil(HSTanzeline* app, Test test)
{
    for (int frame = 0; frame < kMaxFrames; frame++) {
        if (test())
            return true;
        if (app->RunFrame(-1) != -1)
            return false;
    }
    return false;
}

// The lesson made for its forced state, started and played to the timed moment in slow motion;
// null, with the error given to the benchmark, when the moment is not reached.
HSTrainingInGame* lessonmoment(benchmark::State& state, HSTanzeline* app)
{
    HFMiniGame* made = app->CreateMiniGame();
    auto* lesson = dynamic_cast<HSTrainingInGame*>(made);
    if (lesson == nullptr) {
        delete made;
        app->mMiniGame = nullptr;
        state.SkipWithError("the disc does not force a training lesson");
        return nullptr;
    }
    zt_gamebench_install(app, lesson);
    lesson->Start();
    if (HFScreen* screen = HFScreenManager::getinstance()->mCurrentScreen)
        screen->Display();
    HSGamePlayRhythm* rhythm = session()->mMainRhythm;
    if (rhythm != nullptr)
        tightennotes(*rhythm);
    if (rhythm == nullptr || int(rhythm->mNoteDescs.size()) < kHitNote + kNotesOnScreen) {
        state.SkipWithError("the lesson has too few classic notes");
        return lesson;
    }
    app->ChangeSpeed(kFastForward);
    bool reached = rununtil(app, [] { return session()->mState == GAMEPLAY_STATE_MAIN_RHYTHM; }) &&
                   rununtil(app, [rhythm] { return playnotes(*rhythm); });
    app->ChangeSpeed(kSlowMotion);
    reached =
        reached && rununtil(app, [rhythm] { return confetti() > 0 && int(rhythm->mNotes.size()) == kNotesOnScreen; });
    if (!reached)
        state.SkipWithError("the lesson does not reach six notes on screen with confetti");
    return lesson;
}

HSTanzeline* application() { return zt_gamebench_start(ZT_LESSONDISC, "HSTrainingInGame_bench_nand"); }

// The lesson taken down, at normal speed again.
void endlesson(HSTanzeline* app, HSTrainingInGame* lesson)
{
    app->ChangeSpeed(1.0f);
    if (lesson != nullptr)
        zt_gamebench_uninstall(app, lesson);
}

// The scene must still be the timed one after the last frame.
void checkscene(benchmark::State& state)
{
    const HSGamePlayRhythm* rhythm = session()->mMainRhythm;
    if (session()->mState != GAMEPLAY_STATE_MAIN_RHYTHM || int(rhythm->mNotes.size()) != kNotesOnScreen ||
        confetti() == 0)
        state.SkipWithError("the timed frames left the moment of six notes and confetti");
}

void lesson_frame(benchmark::State& state)
{
    HSTanzeline* app = application();
    HSTrainingInGame* lesson = lessonmoment(state, app);
    HSGamePlayRhythm* rhythm = session()->mMainRhythm;
    const float moment = rhythm != nullptr ? rhythm->GetTime() : 0.0f;
    for (auto _ : state) {
        app->RunFrame(-1);
        rhythm->mRhythmTimer.SetTime(moment);
    }
    if (!state.error_occurred()) {
        checkscene(state);
        // A screen left black (an error screen's end) showed nothing of the lesson.
        if (host_vi_getshownframe() == nullptr)
            state.SkipWithError("the frames show nothing");
    }
    endlesson(app, lesson);
    state.counters["of 16.7 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * kConsoleFrame,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void lesson_sessionlogic(benchmark::State& state)
{
    HSTanzeline* app = application();
    HSTrainingInGame* lesson = lessonmoment(state, app);
    HSGamePlayManager* manager = session();
    for (auto _ : state)
        manager->Update();
    if (!state.error_occurred())
        checkscene(state);
    endlesson(app, lesson);
}

} // namespace

BENCHMARK(lesson_frame)->Unit(benchmark::kMillisecond)->Iterations(kTimedFrames);
BENCHMARK(lesson_sessionlogic)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    const int status = zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.within("lesson_frame/iterations:" + std::to_string(kTimedFrames), kFrameShare * kConsoleFrame);
    });
    zt_gamebench_release();
    return status;
}
