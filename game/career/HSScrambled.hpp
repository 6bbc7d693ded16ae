// The reflex game of the exams. A faint goal silhouette, a random pose in a random colour, stands
// in the middle of the screen; waves of one to three pose pictures cross the screen in straight
// lines while spinning. Pointing at a picture of the goal's pose in the goal's colour and pressing
// A bursts confetti in that colour and makes the goal more opaque; any click ends the wave. Some
// waves mislead: the goal's colour on another pose. After the required right clicks the goal's
// full picture and the pose's name fade in. Wave sizes, delays, speeds and spins come from the
// level pool files of the game's folder.
#pragma once
#include <memory>
#include <vector>

#include "game/career/HSExam.hpp"
#include "game/framework/HFLabel.hpp"

class HSScrambled : public HSExam
{
public:
    // Where a wave item enters, just outside the screen: the sides, then the corners.
    enum EntryPoint : int
    {
        ENTRY_LEFT = 0,
        ENTRY_TOP = 1,
        ENTRY_RIGHT = 2,
        ENTRY_BOTTOM = 3,
        ENTRY_TOP_LEFT = 4,
        ENTRY_TOP_RIGHT = 5,
        ENTRY_BOTTOM_RIGHT = 6,
        ENTRY_BOTTOM_LEFT = 7,
        ENTRY_COUNT = 8
    };

    // The goal starts this faint and grows opaque by the right clicks.
    static constexpr int kGoalAlpha = 60;
    static constexpr int kNameFade = 1600; // milliseconds

    // The game's folder is "<folder>/Scrambled/".
    HSScrambled(DifficultyLevel difficulty, zt_string folder);

    void Init(TimerType timerType) override;
    void Restart() override;
    void Update() override;
    void Render() override;
    bool HasSucceeded() override { return mLeftToCollect == 0; }
    std::vector<const char*> GetLocale() override { return {"BZBMG4_1", "BZBMG4_2"}; }
    void CreateItems() override;
    // A new goal pose and colour.
    void ShuffleItems() override;
    void UpdateInput() override;
    void UpdateGameDone() override;
    bool ValidateAction() override;
    // The eight entry points; no file is read.
    void LoadPositions(zt_string layout) override;

    bool AreItemsInPlay() const;
    void SpawnItems();
    void SpawnCollectable(int count);
    void SpawnMisleading(int count);
    void SpawnNormal(int count);
    void SpawnBasicItem(PoseList pose, PoseColor color);
    // One entry per wave item; no two share a side or a corner.
    void CreateRandomEntryPointArray(std::vector<EntryPoint>& entries);
    zt_vector2d AddNoiseToPos(EntryPoint entry);
    // Destroys the wave, which must be out of play.
    void ClearInactiveItems();
    static EntryPoint Opposite(EntryPoint entry);
    // The chance that a wave of that size misleads; 0 for a size the level file does not give.
    int GetMisleadingPercentage(int waveSize) const;
    HFLabel* GetPoseName() const { return mPoseName.get(); }

    int mCollectCount = -1;
    int mLeftToCollect = -1;
    int mGoodSpawnPercentage = 0;
    int mDiagonalPercentage = 0;
    float mSpawnDelay; // seconds before the wave moves
    int mClickedItem = -1;
    int mOpacityStep = 0;
    std::vector<zt_vector2d> mEntryPoints;
    float mDelayPool[kPoolSize] = {};
    float mFlightPool[kPoolSize] = {};
    float mSpinPool[kPoolSize] = {};
    int mMultispawnPool[kPoolSize] = {};
    std::vector<int> mMisleadingPercentages;
    HNPicture mFinalPicture;
    int mNameFadeTimer = -2147483647; // milliseconds

private:
    void LoadConfigFile();
    // The level of a pool: its own key, or the game's difficulty when that is 0 or missing.
    int PoolLevel(zt_tfield* field, const char* name) const;
    void CreateMisleadingArray(zt_string file, int level);
    void UpdateSpawning();
    // Every wave item starts its flight.
    void StartWave();
    void UpdateItemPos();
    void ProcessValidMatch();
    void ProcessInvalidMatch();
    void LaunchEmitter();
    // The wave stops and fades out; the next comes when it is gone.
    void FadeWave(float seconds);
    void ShowFinalPicture();
    void DisplayPoseName();
    void UpdateTextFade();
    GraphicItem& Goal() { return mItems[0]; }
    const GraphicItem& Goal() const { return mItems[0]; }

    std::unique_ptr<HFLabel> mPoseName;
};
