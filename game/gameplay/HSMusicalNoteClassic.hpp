// The plain tap note: a coloured note that flies to its cell, shows a halo that shrinks from
// twice its size to its own size between the opening of its hit window and the perfect time,
// and is hit by pressing A while the pointer is on it. A hit note turns green, shows its text
// feedback, bursts into confetti and fades out upward; a missed note turns red and fades out
// downward.
#pragma once
#include "game/gameplay/HSMusicalNoteBase.hpp"

class HSMusicalNoteClassic : public HSMusicalNoteBase
{
public:
    enum Process
    {
        CP_MovePhase = 0,
        CP_InstallInGrid = 1,
        CP_Scaling = 2,
        CP_LateHit = 3,
        CP_Winning = 4,
        CP_Failing = 5,
        CP_Finished = 6,
    };
    // Slots of the sprite table.
    enum SpriteSlot
    {
        Sprite_Normal = 0,
        Sprite_Disabled = 1,
        Sprite_Focused = 2,
        Sprite_Halo = 3,
        Sprite_Lost = 4,
        Sprite_Won = 5,
        Sprite_Count = 6,
    };

    HSMusicalNoteClassic();

    void Init(HSMusicalNoteClassicDesc& desc);
    void OnEvent(PictureEvent event, float time) override;
    void LoadSprites(MusicalNoteDuration duration) override;
    void Update(float time) override;
    void Render() override;
    void ChangeToProcess(int process, float time) override;

    int mCurrentProcess = CP_MovePhase;
    HFSprite* mSprites[Sprite_Count] = {};
    HNPicture mOutlinePicture;
    bool mOutlineVisible = false;
    float mWinTime = -1.0f;

private:
    void PrepareCPInstallInGrid();
    void PrepareCPScaling();
    void PrepareCPWinning(float time);
    void PrepareCPFailing();
    void ProcessInstallInGrid(float time);
    void ProcessOutlineScaling(float time);
    void ProcessWinning(float time);
    void ProcessFailing(float time);
    // Shows a sprite of the table on the body.
    void ShowSprite(SpriteSlot slot) { SetSprite(mSprites[slot]); }
};
