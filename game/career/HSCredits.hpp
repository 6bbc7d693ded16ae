// The credits: one element at a time over a still background, an element being a localized title
// over the names of the people it credits. Each element fades in for 1.5 s, stays 2 s and fades
// out for 1.5 s; A shortens the element shown, B leaves at once, and after the last element the
// main menu follows. The elements come from "Credits.cfg" in the mini-game's directory. The page
// cannot be paused.
#pragma once
#include <string>
#include <vector>

#include "game/minigame/HSGameSwitch.hpp"
#include "game/minigame/HSMenuBase.hpp"
#include "game/minigame/HSMiniGameBase.hpp"

class HFImage;
class HFLabel;
class HFScreen;

class HSCredits : public HSMenuBase, public HSMiniGameBase
{
public:
    static constexpr int kFadeTime = 1500; // ms of a fade in or out
    static constexpr int kHoldTime = 2000; // ms an element stays opaque
    static constexpr int kNotHolding = -2147483647;

    // A title (text ID) and the names under it, in file order.
    struct CreditElement
    {
        std::string title;
        std::vector<std::string> names;
    };

    explicit HSCredits(HFMiniGame::ePlayerConf conf);
    // Takes the two credit labels off the page and deletes them, stops the music.
    ~HSCredits() override;

    // The mini-game's data, then the elements of its credits file.
    void Load() override;
    // The pointer hidden, the menu music looped.
    void Start() override;
    // The pause screen, the page "Credits" with its background, labels and hints, shown.
    void CreateGUIScreen() override;
    // The menu flow, the next element or the fades of the shown one, then A and B.
    void Update() override;
    void Render() override {}
    void CreatePauseMenu() override {}
    void SetObjectMenuVisible(bool) override {}
    int GetPausableMinigame() override { return 0; }
    // Names the next game state and quits the level.
    void ExitToMiniGame() override;
    // The elements of "Credits.cfg" in the mini-game's directory, appended to mElements; an
    // element without title is dropped, and so is an empty name.
    void LoadCreditsFromFile();

    GameState mNextGameState = GAMESTATE_WORLD_MAP;
    HFScreen* mScreen = nullptr;  // "Credits", owned by the screen manager
    HFImage* mAImage = nullptr;   // on the screen
    HFImage* mBImage = nullptr;   // on the screen
    HFLabel* mALabel = nullptr;   // on the screen, hidden
    bool mShowing = false;        // the element shown is fading in or holding
    int mFadeTimer = kNotHolding; // ms left of the running fade; 0 when none runs
    int mHoldTimer = kNotHolding; // ms left of the hold; kNotHolding when not holding
    std::vector<CreditElement> mElements;
    size_t mCurrentElement = 0; // the next element to show
    // The names texts built so far: the names label shows the last one.
    std::vector<std::vector<unsigned short>> mTexts;

private:
    void SetMainPage();
    void CreateLabels();
    void CreateImages();
    // Starts the element's fade-in with its title and names on the labels, transparent.
    void DisplayElement(const CreditElement& element);
    // The hold, then the fade of the element shown.
    void UpdateText();
    void SetCreditsAlpha(int alpha);
    HFLabel* CreditLabel(const char* name);

    unsigned mMemoryAtStart = 0;
};
