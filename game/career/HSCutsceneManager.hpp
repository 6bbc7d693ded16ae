// The dialog cutscenes: loads the coming cutscenes of the player's story from the chapter files
// (with the sprite sets and sounds they need) and plays one of them over the running mini-game:
// a still background, characters that walk in from either side, talk in the bottom text box
// under a name tab, change sides and walk out, the player turning the pages with A. At its end
// the profile's waiting cutscene is cleared and the walkthrough rules run again. The application
// updates and draws it every frame; it lives for one mini-game.
#pragma once
#include <string>
#include <vector>

#include "engine/core/zt_singleton.hpp"
#include "engine/core/zt_string.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/career/CutsceneStruct.hpp"
#include "game/framework/HNInputDevice.hpp"
#include "game/framework/HNMouseInterface.hpp"
#include "game/framework/HNPicture.hpp"

class HFImage;
class HFLabel;
class HFMiniGame;
class HFScreen;
class HSBottomZoneText;

// A character on stage: its picture, who it is, where it walks from and to (top-left corners)
// and its side.
struct ActorInCutscene
{
    HNPicture mPicture;
    DialogActor mActor = DIALOGACTOR_NONE;
    zt_vector2d mStartPosition{0.0f, 0.0f};
    zt_vector2d mEndPosition{0.0f, 0.0f};
    bool mOnLeft = false;
};

class HSCutsceneManager : public zt_singleton<HSCutsceneManager>
{
public:
    // Seconds of the fade of the background at the start and the end, of a walk, of a fade of
    // one actor.
    static constexpr float kSceneFadeTime = 2.0f;
    static constexpr float kMoveTime = 0.5f;
    static constexpr float kActorFadeTime = 0.5f;

    // Listens to the remote-mouse device for A.
    HSCutsceneManager();
    ~HSCutsceneManager() override;
    HSCutsceneManager(const HSCutsceneManager&) = delete;
    HSCutsceneManager& operator=(const HSCutsceneManager&) = delete;

    // ---- Loading ----
    // The interface sprite sets, the coming cutscenes with their backgrounds and actors, and the
    // cutscene sounds, for a mini-game that may show a cutscene.
    void LoadCutsceneData(HFMiniGame* game);
    // The walkthrough's next cutscenes, each looked for from the player's chapter file on.
    void LoadThreeNextCutScene();
    // Appends the cutscene that the file gives under id k; 1 when one was appended.
    int LoadCutsceneInFile(int k, zt_tfield* field);
    int LoadBackgroundNameInFile(CutsceneStruct& cutscene, zt_tfield* field, int c);
    // Reads lines 1, 2, ... of cutscene c; 1 when at least one line was read.
    int LoadActorDialogStructInFile(CutsceneStruct& cutscene, zt_tfield* field, int c);
    void LoadCutsceneBackgroundData(HFMiniGame* game);
    void LoadCutsceneActorData(HFMiniGame* game);
    // Appends to path the emotion group of a one-outfit actor; 0, with a message, when the actor
    // has no group for that emotion.
    int GetSpecialCaseSpriteSet(DialogActor actor, DialogActorEmotion emotion, zt_string& path);
    int GetPemraSpriteSet(DialogActorEmotion emotion, zt_string& path);
    int GetRuvescoSpriteSet(DialogActorEmotion emotion, zt_string& path);
    int GetVatrelSpriteSet(DialogActorEmotion emotion, zt_string& path);
    int GetTolvanSpriteSet(DialogActorEmotion emotion, zt_string& path);

    // ---- Names ----
    // Set the line's field from its configuration name (case ignored); 1 on success.
    int TranslateActorStringToEnum(zt_string name, ActorDialogStruct& line);
    int TranslateActionStringToEnum(zt_string name, ActorDialogStruct& line);
    int TranslateEmotionStringToEnum(zt_string name, ActorDialogStruct& line);
    // An unknown outfit name gives civil clothes and 0.
    int TranslateOutfitStringToEnum(zt_string name, ActorDialogStruct& line);
    // The actor's configuration name (configName) or shown name; they differ for the dancer only.
    int TranslateActorEnumToString(DialogActor actor, zt_string& name, bool configName);
    int TranslateEmotionEnumToString(DialogActorEmotion emotion, zt_string& name);
    int TranslateOutfitEnumToString(DialogActorOutfit outfit, zt_string& name);

    // ---- Playback ----
    // Keeps the screen the cutscene is shown on and makes a new text box; nothing for null.
    void Init(HFScreen* screen);
    // Plays the first loaded cutscene with that id, fading in or shown at once.
    void StartCutscene(unsigned int id, bool fade);
    void Update();
    void Render();
    // Takes the cutscene off the screen; the loaded cutscenes stay.
    void Reset();
    // A released turns the page of a Talk line, or ends the line after its last page.
    void OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event);

    // Forwards the remote-mouse's button events to the manager.
    class ButtonEventListener : public HNInputDevice::InputEventListener
    {
    public:
        explicit ButtonEventListener(HSCutsceneManager& owner) : mOwner(&owner) {}
        void OnEvent(const HNInputDevice::InputEvent& event) override;

    private:
        HSCutsceneManager* mOwner;
    };

    CutsceneState mState = CUTSCENESTATE_NONE;
    int mCurrentId = -1; // -1: no cutscene runs
    int mCurrentIndex = 0;
    int mCurrentLineIndex = 0;
    ActorDialogStruct* mCurrentLine = nullptr;
    bool mAdvance = false;  // the current step is over; the next Update moves on
    bool mFinished = false; // a cutscene has ended, until the next intro or Reset
    bool mFadeIn = false;
    bool mSideSwitched = false;
    HSBottomZoneText* mTextBox = nullptr; // owned
    HFScreen* mScreen = nullptr;
    HFImage* mBackgroundImage = nullptr; // owned, on the screen
    HFImage* mAImage = nullptr;          // owned, on the screen
    HFLabel* mALabel = nullptr;          // owned, on the screen
    HFLabel* mNameLabel = nullptr;       // owned, drawn by Render
    HFImage* mNameBackground = nullptr;  // owned, drawn by Render
    std::u16string mNameText;            // the name label's text
    std::vector<CutsceneStruct> mCutscenes;
    std::vector<ActorInCutscene> mActors; // on stage, in order of entrance
    unsigned mLeftCount = 0;
    unsigned mRightCount = 0;
    float mMoveTime = 0.0f;
    float mFadeTime = 0.0f;
    ButtonEventListener mListener{*this};

private:
    // Loading steps.
    void LoadInterfaceSpriteSets(HFMiniGame* game);
    bool ReadDialogLine(CutsceneStruct& cutscene, zt_tfield* field, int c, int l, bool& readOn);
    void ReadTextIds(ActorDialogStruct& line, zt_tfield* field, int c, int l);
    int AppendEmotionGroup(DialogActor actor, DialogActorEmotion emotion, zt_string& path);
    // The one waiting cutscene, when the data lacks it, is dropped from the profile.
    void ForgetMissingCutscene(unsigned int id);

    // States.
    void EnterGameState(CutsceneState state);
    void EnterActorLoop();
    void EnterOutro();
    void LeaveGameState();
    void EndCutscene();
    CutsceneState LoadNextDialog();
    void NextStep();
    void UpdateIntro();
    void UpdateActorLoop();
    void UpdateOutro();
    void UpdateSwitchSide();
    void SetSceneAlpha(int alpha);

    // Widgets.
    void CreateImage();
    void CreateAButton();
    void UpdateActorLabel(DialogActor actor, bool onLeft);
    void CreateNameWidgets();
    void HideActorLabel();

    // Actors.
    void CreateDialogActor();
    bool SetPicturesForActor(ActorInCutscene& actor, const ActorDialogStruct& line);
    void SetPositions(ActorInCutscene& actor, bool atEnd);
    void UpdateActorZorder(ActorInCutscene& actor, unsigned sideCount);
    ActorInCutscene* FindActorOnStage(DialogActor actor);
    bool MoveActor();
    bool FadeActor(bool in);
    void SwitchActorSide();
    void LowerCount(unsigned& count);
};
