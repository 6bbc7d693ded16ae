// The dance-wear shop, mini-game of the shop's game state. Three pages, each with its screen, its
// title band and its camera place: the welcome page (with the help box on the first visit), the
// outfit page where the eight outfits on sale stand on a turning carousel with the player's
// points, the front outfit's costs and status and the action button, and the try page where the
// dancer wears the front outfit. An offered outfit is bought when both point totals reach its
// costs (the points are compared, not spent). B goes back one page and leaves for the world map
// from the first; the profiles are saved when the shop is uninstalled. The carousel and the
// camera flights between the pages are in HSVorlaneShopCarousel.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/zt_string.hpp"
#include "game/framework/HFWidget.hpp"
#include "game/framework/HNInputDevice.hpp"
#include "game/framework/HNMouseInterface.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/minigame/HSGameState.hpp"
#include "game/minigame/HSMenuBase.hpp"
#include "game/minigame/HSTopZoneText.hpp"
#include "game/progress/BalletOutfits.hpp"

class HFButton;
class HFImage;
class HFLabel;
class HFScreen;
class HNEntity;
class HSBottomZoneText;
class HSProfile;

// The shop's step; the page states 0 to 2 are the pages' numbers.
enum ShopState : int
{
    SHOPSTATE_MAIN = 0,
    SHOPSTATE_OUTFIT = 1,
    SHOPSTATE_TRY = 2,
    SHOPSTATE_PAGE_ENTERING = 3, // the title band moves in
    SHOPSTATE_PAGE_LEAVING = 4,  // the title band moves out
    SHOPSTATE_CAMERA_MOVE = 5,   // the camera flies to the next page's place
    SHOPSTATE_TURNING = 6        // the carousel turns
};

// What the shop asks of an outfit, by shop slot: discipline cost, finesse cost, the outfit.
inline constexpr int CostElement[kOutfitShopSlotCount][3] = {
    {20, 20, TrainingDress}, {0, 50, Mermaid}, {0, 70, Fairy},  {0, 90, Bee},
    {50, 0, Fluffy},         {70, 0, Classic}, {90, 0, Flower}, {100, 100, Gothic},
};

// One outfit of the shop as the shop was made: its costs, its status then and its slot.
struct OutfitShopInfo
{
    int mDisciplineCost = 0;
    int mFinesseCost = 0;
    int mStatus = OUTFIT_LOCKED;
    int mSlot = 0;
};

class HSVorlaneShop : public HSGameState, public HSMenuBase
{
public:
    enum Page
    {
        PAGE_MAIN = 0,
        PAGE_OUTFIT = 1,
        PAGE_TRY = 2,
        PAGE_COUNT = 3,
        PAGE_NONE = 4 // no page left yet
    };

    // Listens to the default remote-mouse device; the outfits' costs and statuses are read from
    // the current profile.
    explicit HSVorlaneShop(HFMiniGame::ePlayerConf conf);
    // Releases the models, stops the shop's music and gives the world map's back.
    ~HSVorlaneShop() override;

    // The framework's loading, then the eight stand outfits, the eight dancers and the stand.
    void Load() override;
    // The camera at the entrance, the models placed, the arrows, the action button, the music.
    void Start() override;
    // The pause screen, the three pages with their title bands and B prompts, Main shown.
    void CreateGUIScreen() override;
    void Update() override;
    // The title bands and the arrows while they are shown.
    void Render() override;
    // The profiles are saved before the level goes.
    void Uninstall() override;
    void DisplayPause(bool) override {}
    int GetPausableMinigame() override { return 0; }
    void CreatePauseMenu() override {}
    void SetObjectMenuVisible(bool) override {}
    // Back to the world map: names the state and quits the level.
    void ExitToMiniGame() override;
    virtual void SwitchSoftPause() {}
    virtual void SwitchHardPause() {}

    // A and B released (the help box, the arrows, the pages).
    void OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event);
    // The action button (data: the shop): buys an offered outfit, else goes to the try page.
    static int OnButtonCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);

    // The front outfit becomes owned when both totals reach its costs.
    void UnlockOutfit();
    bool IsCurrentOutfitInVorlaneShop() const;
    void GoToNextPage();
    // Leaves for the world map from the first page.
    void GoToPreviousPage();
    // Points, costs, name, status and action text of the front outfit.
    void UpdateSelectionPageOnChangeOutfit();
    void SetTextDependOnOutfitStatus();
    // The profile's points of the ability (0 for another ability), clamped to 0 to 100 and
    // rounded half up, as a new text.
    std::unique_ptr<unsigned short[]> ChangeProfilScoreValueIntoString(Ability ability);
    // The status of the front outfit in the current profile.
    int GetCurrentOutfitStatus() const;

    // ---- The carousel and the camera (HSVorlaneShopCarousel.cpp) ----
    void PlaceModelInShop();
    // One frame of a turn: up to eight steps, one before each outfit's placement; the turn ends
    // once the rotation passes its target.
    void RotateToNextOutfit();
    void RotateStand();
    void IncrementRotationValue();
    void DecreaseRotationValue();
    void IncrementCurrentOutfit();
    void DecreaseCurrentOutfit();
    // The previous outfit comes to the front.
    void ProcessLeftRotation();
    // The next outfit comes to the front.
    void ProcessRightRotation();
    void PlaceInitialCamera();
    // The flight from the page being left to the next one.
    void PrepareCam();
    bool IsCameraArrived() const;

    // Forwards the remote-mouse's button events to the shop.
    class ButtonEventListener : public HNInputDevice::InputEventListener
    {
    public:
        explicit ButtonEventListener(HSVorlaneShop& owner) : mOwner(&owner) {}
        void OnEvent(const HNInputDevice::InputEvent& event) override;

    private:
        HSVorlaneShop* mOwner;
    };

    HSTopZoneText mTitleBands[PAGE_COUNT];
    ButtonEventListener mListener{*this};
    HFScreen* mPageScreens[PAGE_COUNT] = {}; // owned by the screen manager
    HFLabel* mNameLabel = nullptr;           // on the outfit page, like the labels below
    HFLabel* mPriceLabels[4] = {};           // discipline points, finesse points, their costs
    HFLabel* mStatusLabel = nullptr;
    HFImage* mIcons[4] = {}; // discipline, finesse, face, star
    HNPicture mArrows[2];    // left, right
    HFButton* mActionButton = nullptr;
    int mCurrentOutfit = 0; // shop slot at the carousel's front
    float mTargetRotation = 0.0f;
    float mCurrentRotation = 0.0f; // in slots: 1.0 is an eighth of a turn
    bool mReturning = false;
    HNEntity* mStandOutfits[kOutfitShopSlotCount] = {};
    HNEntity* mDancers[kOutfitShopSlotCount] = {};
    HNEntity* mStand = nullptr;
    std::vector<OutfitShopInfo> mShopInfos;
    std::vector<std::unique_ptr<unsigned short[]>> mPriceTexts; // shown by the price labels
    int mTurnDirection = 3;                                     // 0 the rotation grows, else it shrinks
    ShopState mShopState = SHOPSTATE_PAGE_ENTERING;
    int mPreviousPage = PAGE_NONE;
    int mCurrentPage = PAGE_MAIN;
    int mNextPage = PAGE_MAIN;
    HSBottomZoneText* mBottomBox = nullptr; // owned
    bool mArrowsShown = false;
    bool mArrowHighlighted = false;

private:
    static HSProfile* Profile();
    void InitializeCostElementList();
    void ChangeShopState(ShopState state);
    void OnEnterShopState(ShopState state);
    void OnExitShopState(ShopState state);
    void UpdateEnteringPage();
    void UpdateLeavingPage();
    bool IsBottomBoxActive() const;
    // Arrows and D-pad of the outfit page.
    void ProcessPlayerAction();
    void HighlightArrow(int arrow);
    bool IsPointerOverArrow(int arrow);
    void ShowPointer(bool visible);
    void ShowCurrentPage();

    void CreateMainPage();
    void CreateTryPage();
    void CreateSelectionPage();
    void CreateTopZoneList();
    void CreateBButton();
    void CreateActionButton();
    void InitArrows();
    void ReAlignAButtonLabel();
    void SetBButtonVisible(bool visible);
    void ChangeBButtonText(const char* textId);

    void UpdateAndReplaceDisciplineCostLabel();
    void UpdateAndReplaceFinessesCostLabel();
    void UpdateAndReplaceDisciplineRemainingLabel();
    void UpdateAndReplaceFinesseRemainingLabel();
    // The text joins the price texts; the label shows it, centred under the icon.
    void ReplacePriceLabel(HFLabel* label, HFImage* icon, std::unique_ptr<unsigned short[]> text);
    static float GetTextInPixelFromTextPrice(const unsigned short* text);

    unsigned mMemoryAtStart = 0;
};
