// The citation page: a still page with a quotation and its author centred on the screen. It ends
// when the player releases A or after 15 seconds of unpaused time, and the world map follows.
// It has no pause menu and cannot be paused.
#pragma once
#include "game/framework/HNInputDevice.hpp"
#include "game/framework/HNMouseInterface.hpp"
#include "game/minigame/HSGameSwitch.hpp"
#include "game/minigame/HSMenuBase.hpp"
#include "game/minigame/HSMiniGameBase.hpp"

class HFLabel;
class HFScreen;

class HSCitation : public HSMenuBase, public HSMiniGameBase
{
public:
    // Seconds of unpaused time the page stays.
    static constexpr float kDuration = 15.0f;

    // Listens to the default remote-mouse device for A.
    explicit HSCitation(HFMiniGame::ePlayerConf conf);
    ~HSCitation() override;

    void Load() override;
    // The menu keeps the pointer hidden.
    void Start() override;
    // The pause screen, the page, and the page shown.
    void CreateGUIScreen() override;
    // The menu flow and the page's clock, which ends the page once it passes kDuration.
    void Update() override;
    void Render() override {}
    void DisplayPause(bool) override {}
    void CreatePauseMenu() override {}
    void SetObjectMenuVisible(bool) override {}
    int GetPausableMinigame() override { return 0; }
    // Names the next game state and quits the level.
    void ExitToMiniGame() override;
    // A released ends the page at once, unless the game is paused.
    void OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event);

    // Forwards the remote-mouse's button events to the page.
    class ButtonEventListener : public HNInputDevice::InputEventListener
    {
    public:
        explicit ButtonEventListener(HSCitation& owner) : mOwner(&owner) {}
        void OnEvent(const HNInputDevice::InputEvent& event) override;

    private:
        HSCitation* mOwner;
    };

    HFScreen* mScreen = nullptr; // "CitationMain", owned by the screen manager
    GameState mNextGameState = GAMESTATE_WORLD_MAP;
    HFLabel* mCitationLabel = nullptr; // on the screen
    HFLabel* mAuthorLabel = nullptr;   // on the screen
    ButtonEventListener mListener{*this};
    float mElapsed = 0.0f; // seconds the page has been shown, paused time excluded

private:
    // The quotation, its author and the A hint on the page "CitationMain".
    void SetMainPage();
    void AddCitation();
    void AddAuthor();
    void AddAButtonHint();
};
