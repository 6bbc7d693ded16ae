// The base of the exam games: the game's folder and level, its duration and pie countdown, its
// screen with background and help bar, its items, the pointer look, the confetti burst that
// rewards a right move, the end of a game (feedback picture, countdown fading out, a pause, the
// success sound) and the weighted random pools read from level files. The exam manager creates
// the games, initialises each once, starts, updates and draws them, and deletes them.
#pragma once
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/zt_string.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/career/GraphicItem.hpp"
#include "game/career/HSExamDefines.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/framework/ParticleDesc.hpp"
#include "game/gameplay/HSCountDown.hpp"
#include "game/minigame/HSBottomZoneText.hpp"

class HSExam
{
public:
    // Entries of a level pool.
    static constexpr int kPoolSize = 100;
    // The pause between the end of a game and the success sound.
    static constexpr int kEndDelay = 1500; // milliseconds

    HSExam(DifficultyLevel difficulty, zt_string folder);
    // Deletes the countdown and the help bar; the screen belongs to the screen manager.
    virtual ~HSExam();
    HSExam(const HSExam&) = delete;
    HSExam& operator=(const HSExam&) = delete;

    // Subclasses load their configuration and make their items first, then call this.
    virtual void Init(TimerType timerType);
    virtual void Start(float sharedTime);
    virtual void Restart();
    virtual void Update();
    virtual void Render();
    virtual bool HasSucceeded() = 0;
    // Text IDs of the help bar; the first names the kind of game.
    virtual std::vector<const char*> GetLocale() = 0;
    virtual void CreateItems() = 0;
    // Deals the items for a new run.
    virtual void ShuffleItems() = 0;
    virtual void CreateGUIScreen();
    virtual void UpdateInput() = 0;
    virtual void UpdateItems();
    virtual void UpdateGameDone();
    virtual void UpdateQuitGame();
    virtual bool ValidateAction() = 0;
    virtual void LoadPositions(zt_string layout) = 0;
    virtual bool IsTimeUp();
    virtual void DisplayDoneFeedback() {}
    virtual void PauseAndHideTimer();
    virtual void PlayInvalidActionSound();

    // The countdown of the game's own duration (one countdown per game) or of the shared time.
    void InitCountdown(float sharedTime);
    // The countdown's time left; 0 without countdown.
    float GetRemainingTime() const;
    void PlayValidActionSound();
    // Plays a sound once, at full volume.
    static void PlaySoundOnce(const char* name);
    // Reads the background's sprite name from the game's "Level.cfg" and keeps it.
    zt_string GetBGNameFromFile();
    static void GetElementValueFromFile(int& value, zt_tfield* field, const char* key);
    static void GetElementValueFromFile(float& value, zt_tfield* field, const char* key);
    // Picks count different values below range into out[0 .. count - 1]; out holds range
    // entries. Asking more than there are leaves out as it was.
    static void FillRandArray(int* out, int count, int range);
    // The 100 entries of a level of a pool file: each element's value as many times as its
    // percentage, element 1 filling what is left. An invalid level leaves the pool as it was.
    template <class T>
    static void CreatePoolArrayFromFile(T* pool, zt_string file, int level);
    // Draws one entry of a pool.
    template <class T>
    static T DrawFromPool(const T* pool);

    void EnterBottomBar();
    // Turns the help's page on A, and closes it after the last one; true once the help bar is
    // hidden, the games act on A only then.
    bool ExitBottomBar();
    void InitCursor();
    void HideCursor(BottomZoneBarLocation location);

    static int mExamIDCounter;

    zt_string mFolder;
    HFScreen* mScreen = nullptr; // owned by the screen manager
    TimerType mTimerType = TIMERTYPE_NONE;
    int mItemCount = -1;
    std::vector<GraphicItem> mItems;
    DifficultyLevel mDifficulty;
    float mDuration = std::numeric_limits<float>::lowest(); // seconds
    HSCountDown* mCountDown = nullptr;                    // owned
    HNPicture mFeedbackPicture;
    bool mDone = false;
    bool mFinished = false;
    int mEndDelay = -2147483647; // milliseconds
    zt_string mBGName{"ExamBG_01"};
    HSBottomZoneText* mBottomZoneText = nullptr; // owned
    ParticleEmitterDesc mExplosionDesc;
    HFImage* mHelpAIcon = nullptr; // on the screen

protected:
    // "<folder>Level.cfg".
    zt_string LevelFile() const;
    // "Level<difficulty>_<name>".
    zt_string LevelKey(const char* name) const;
    // "<folder><name>".
    zt_string FolderFile(const char* name) const;
    bool IsHelpBarHidden() const;
    // A confetti burst there, handed to the 2D particle manager.
    void LaunchExplosionAt(zt_vector2d position);
    // The label that names what the player found at the end: "MenuFont", white, centred text,
    // transparent until it fades in.
    static std::unique_ptr<HFLabel> NewNameLabel(const char* name, const char* textId);
    // One frame of that label fading in while the timer (ms, counting down from the fade's
    // length) is 1 or more.
    static void UpdateLabelFade(HFLabel* label, int& timer, int fade);

private:
    void CreateCountdown();
    void InitExplosionParticleEffect();
    void AddBackground();
    void AddHelpBar();
    void AddHelpAIcon();
    // The kind of game by its first help text; -1 for none of the four.
    int GetBarLocation();
    bool IsHelpSeen(int location) const;
    static void ReadPoolPercentages(zt_tfield* field, int level, int count, std::vector<int>& percentages);
};
