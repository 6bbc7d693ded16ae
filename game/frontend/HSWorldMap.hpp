// The world map, mini-game of the world-map game state: a town map larger than the screen, seen
// through a window that the player scrolls with the pointer or the d-pad, with nine places on it.
// Choosing a place zooms the map onto it and opens the place's page (a full-screen picture with a
// text box and button hints); from a page the player goes on to the training menu or an exam,
// home, the outfit shop or a show, or back to the map. Dialog cutscenes wait at places or play at
// once, the walkthrough's unlock messages are shown one after the other, a pause menu offers to
// resume or to leave for the main menu, and once the story is over the map plays the ending.
//
// The class is split by concern: HSWorldMap.cpp builds the pages and moves the map,
// HSWorldMapFlow.cpp runs the frames (map states, focus, places, cutscenes, unlock messages),
// HSWorldMapPause.cpp holds the pause menu and the ending.
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HFWidget.hpp"
#include "game/framework/HNInputDevice.hpp"
#include "game/framework/HNMouseInterface.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "game/minigame/HSMenuBase.hpp"
#include "game/minigame/HSMiniGameBase.hpp"
#include "game/minigame/HSTopZoneText.hpp"
#include "game/progress/HSProfile.hpp"

class HFScreen;
class HSBottomZoneText;
class HSUnlockMessage;
class HSWorldMapLocation;

class HSWorldMap : public HSMenuBase, public HSMiniGameBase
{
public:
    enum Page
    {
        PAGE_MAIN = 0, // the map; page p >= 1 shows place p - 1
        PAGE_BROADWAY_THEATER = 1,
        PAGE_BOYS_SCHOOL = 2,
        PAGE_MUNICIPAL_THEATER = 3,
        PAGE_COMMUNITY_CENTER = 4,
        PAGE_PARK = 5,
        PAGE_BRIDGE = 6,
        PAGE_HOME = 7,
        PAGE_DANCE_SCHOOL = 8,
        PAGE_SHOP = 9,
        PAGE_COUNT = 10
    };
    // Map states.
    enum MapState
    {
        MAPSTATE_MAP = 0,      // pointer focus, scrolling, choosing
        MAPSTATE_FADE_IN = 1,  // at the start, and back from a page
        MAPSTATE_CHOSEN = 2,   // a place was chosen
        MAPSTATE_ZOOM = 3,     // zooming onto the chosen place
        MAPSTATE_RETURN = 4,   // the map coming back after a page
        MAPSTATE_PAGE = 6      // the place page is shown
    };
    enum Arrow
    {
        ARROW_UP = 0,
        ARROW_DOWN = 1,
        ARROW_LEFT = 2,
        ARROW_RIGHT = 3,
        ARROW_COUNT = 4
    };
    // The indexes of mEdgeHit.
    enum Edge
    {
        EDGE_LEFT = 0,
        EDGE_RIGHT = 1,
        EDGE_TOP = 2,
        EDGE_BOTTOM = 3,
        EDGE_COUNT = 4
    };
    static constexpr int kPlaceCount = LOCATION_PLACE_COUNT;
    static constexpr int kNoPage = 10; // mCurrentPage while no place page is shown
    static constexpr int kResumeButton = 0;
    static constexpr int kMainMenuButton = 1;
    static constexpr int kFinalCutscene = 30;

    // Screen names, title text IDs, background sprites and text box IDs of the pages; the last
    // two start at page 1.
    static const char* const WORLDMAPPAGENAME[PAGE_COUNT];
    static const char* const WORLDMAPLOCATIONID[PAGE_COUNT];
    static const char* const PAGEBACKGROUND[PAGE_COUNT];
    static const char* const PAGETEXTID[PAGE_COUNT];
    // Places in pixels of the map picture: the circle's top-left corner, the centre and size of
    // the hit area over the place's drawing, and the jump that brings the place into view from
    // the first window.
    static const zt_vector2d locationCirclePos[kPlaceCount];
    static const zt_vector2d locationPos[kPlaceCount];
    static const zt_vector2d locationSize[kPlaceCount];
    static const zt_vector2d locationWarp[kPlaceCount];

    // The engine's low-memory use when the map was made.
    static inline int gStartMem = 0;

    // Listens to the default remote-mouse device for its buttons.
    explicit HSWorldMap(HFMiniGame::ePlayerConf conf);
    // The locations, text boxes and unlock boxes, the listener, the music; then the bases.
    ~HSWorldMap() override;

    // The framework's loading of "config/WorldMap/Config.cfg", then the cutscenes.
    void Load() override;
    // The pointer, the place of the latest news marked, the music, and the window moved to a
    // cutscene that waits without priority.
    void Start() override;
    // The pause screen, the ten pages, the title band, the main page shown, the pause picture.
    void CreateGUIScreen() override;
    void Update() override;
    void Render() override;
    // Only outside cutscenes, on the plain map or a place page.
    int GetPausableMinigame() override;
    void CreatePauseMenu() override;
    void SetObjectMenuVisible(bool visible) override;
    // Names the chosen game state and quits the level.
    void ExitToMiniGame() override;

    // ---- Movement of the map (HSWorldMap.cpp) ----
    // Scrolls the window towards a pointer near an edge, by the frame's time step.
    void MoveMapAndObject(zt_vector2d point);
    // The same with a step of exactly 1.
    void MoveMapAndObjectWithoutDT(zt_vector2d point);
    // One jump that brings the place into view from the first window; nothing for no place.
    void WarpToLocation(UnlockableLocation place);
    // Scrolls with the held d-pad.
    void UpdateMoveWithDPad();
    // Grows the map and the places about the screen centre.
    void ScaleALL(float rate);
    // Drifts the map so that the point (the chosen place) comes to the screen centre.
    void MoveMapAndObjectTo(zt_vector2d point);
    // The map and the places as they were before the zoom, at scale 1.
    void ReInit();

    // ---- Flow (HSWorldMapFlow.cpp) ----
    void OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event);
    // Marks the place of the latest news as new, until the story is over.
    void SetLastUnlockedLocationInMap();
    void UpdateFocus(HSWorldMapLocation* location);
    HSWorldMapLocation* GetEnablePictureUnderPosition(zt_vector2d point);
    void ProcessPlayerAction();
    void LaunchShowIfUnlocked();
    void UpdateButtonForThisLocation(zt_string pageName);
    void CheckIfACutSceneIsFinishedAndRedirectToLocation();
    void ManageUnlockMessage();
    bool CheckForAUnlockMessage();
    void UpdateUnlockMessage();
    // The location of a place; null, with a developer message, for a value that names no place
    // (LOCATION_NONE is no place and says nothing).
    HSWorldMapLocation* LocationOf(int place, const char* caller);

    // ---- Pause and ending (HSWorldMapPause.cpp) ----
    static int OnButtonPauseEvent(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* map);
    static int OnButtonMainMenuEvent(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* map);
    void ProcessCursorFocusing();
    void InitEndOfGame();
    void ReturnToWorldMapEndGame();
    void DisplayCitation();
    void UpdateEndOfGame();

    // Forwards the remote-mouse's button events to the map.
    class ButtonEventListener : public HNInputDevice::InputEventListener
    {
    public:
        explicit ButtonEventListener(HSWorldMap& owner) : mOwner(&owner) {}
        void OnEvent(const HNInputDevice::InputEvent& event) override;

    private:
        HSWorldMap* mOwner;
    };

    HFScreen* mPages[PAGE_COUNT] = {}; // owned by the screen manager
    GameState mNextGameState = GAMESTATE_MAIN_MENU;
    HNPicture mMapPicture; // "WorldMapView4:3", scrolled inside its texture
    HNPicture mBackdrop;   // white behind the map; the black screen of the ending
    // The screen the pause buttons were added to (not the mini-game's own pause screen).
    HFScreen* mPauseScreen = nullptr;
    HNPicture mArrows[ARROW_COUNT];
    std::vector<HSUnlockMessage*> mUnlockMessages;  // owned; the first one is shown
    std::vector<HSWorldMapLocation*> mLocations;    // owned; index = place
    std::vector<HSBottomZoneText*> mPageTexts;      // owned; index = place
    HSWorldMapLocation* mSelectedLocation = nullptr; // focused or chosen
    int mCurrentPage = kNoPage;                      // place of the page shown
    bool mUnlockMessageShown = false;
    bool mPageEntryPending = false; // the zoom is over and the page must be entered
    bool mReturnRequested = false;  // back from a page to the map
    float mPreviousScale = 0.0f;
    float mZoomStartDistance = 0.0f; // from the chosen place to the screen centre
    bool mEdgeHit[EDGE_COUNT] = {};
    zt_string mPageName;
    int mMapState = MAPSTATE_FADE_IN;
    zt_vector2d mSavedMapPosition{0.0f, 0.0f}; // the map sprite's x and y before a zoom
    HSTopZoneText mTitleZone;
    ButtonEventListener mButtonListener{*this};
    bool mMovedWithDPad = false;
    bool mCursorWasVisible = false;
    bool mCursorWasEnabled = false;
    bool mLeaving = false;
    bool mEndOfGame = false;
    bool mEndingStarted = false;
    float mCitationTimer = -3.40282e38f; // seconds before the citation takes A
    bool mCitationDone = false;

private:
    // ---- Pages (HSWorldMap.cpp) ----
    void SetMainPage();
    void InitLocation();
    void SetArrows();
    void SetPlacePage(int page);
    void SetBackground(HFScreen* page, const char* sprite);
    void AddAButtonHint(HFScreen* page);
    void SetSameElementInAllPage();
    void InitBackGroundPicture();
    // The window's top-left in screen units.
    zt_vector2d WindowOffset();
    // Puts the places where the window shows them, at scale 1.
    void PlaceLocations();
    void MoveMap(zt_vector2d point, float step);
    void FadeArrows(Arrow arrow, bool out, float t60);
    void RenderArrows();
    float XMax() const;
    float YMax() const;

    // ---- Flow (HSWorldMapFlow.cpp) ----
    void UpdateMap();
    void UpdateFadeIn();
    void UpdatePlainMap();
    void UpdateChosen();
    void UpdateZoom();
    void UpdateReturn();
    void UpdatePage();
    void StartWaitingCutscene();
    // Chooses the place as the player does: it becomes the last chosen one, its page is named,
    // it zooms, and a cutscene waiting there starts at once.
    void ChooseLocation(HSWorldMapLocation* location);
    void ReturnToWorlMap();
    void ShowNextUnlockMessage();
    void DeleteFirstUnlockMessage();

    // ---- Pause (HSWorldMapPause.cpp) ----
    void CreatePauseButton(int index, const char* name, const char* textId, zt_vector2d position,
                           HFWidgetCallBack callback);
    HFLabel* AddCitationLabel(const char* name, const char* textId);
};
