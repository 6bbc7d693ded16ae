// The world map: its ten pages and the places laid out over the map, the window's scrolling,
// warps and the zoom onto a chosen place, the map states from choosing a place to its page and
// back, where each page leads, cutscenes that end at a place, the unlock messages, the pause menu
// and the ending of the story.
#include "game/frontend/HSWorldMap.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/level/zt_base.hpp"
#include "game/career/HSCutsceneManager.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/frontend/HSUnlockMessage.hpp"
#include "game/frontend/HSWorldMapLocation.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"
#include "tests/framework/zt_fonttest.hpp"
#include "tests/framework/zt_inputtest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

namespace {

// The map's texture is 1024 pixels across; the 640 x 528 screen shows 160 x 132 of its 1/256.
constexpr float kWindowWidth = 160.0f;
constexpr float kWindowHeight = 132.0f;
constexpr float kXMax = 255.0f - kWindowWidth;
constexpr float kYMax = 255.0f - kWindowHeight;
constexpr float kStartX = 48.0f; // the sprite set's x: 192 pixels

// The map, its places, bands, arrows and hints, all cut from one texture of 1024 pixels.
void loadmapsprites(const zt_testfolder& disc)
{
    const std::vector<std::pair<std::string, std::string>> sprites = {
        {"WorldMapView4:3", "192,0,640,528"}, {"circle", "0,900,32,32"},     {"circleOver", "0,900,32,32"},
        {"circleEvent", "40,900,48,48"},      {"whiteBack", "100,900,16,16"}, {"topZone", "120,900,640,40"},
        {"Arrow", "0,960,32,16"},             {"PauseMenu", "40,960,64,64"},  {"AButton", "120,960,16,16"},
        {"BButton", "140,960,16,16"},         {"BottomZone", "0,800,256,60"}};
    zt_loadspriteset(disc, "map.cfg", sprites, 1024);
}

bool warned(const std::string& text)
{
    for (const std::string& box : zt_testcapture().messagebox)
        if (box == text)
            return true;
    return false;
}

class HSWorldMapTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        zt_testremote::reset();
        zt_startgameapp(app, disc);
        zt_singleton<HSWalkthroughManager>::release();
        HFFont::create()->InsertFont("MenuFont");
        loadmapsprites(disc);
        // Frames of 100 ms: six steps of a 60-a-second movement.
        zt_sys_forcetimer(100.0f);
        for (int place = 0; place < HSWorldMap::kPlaceCount; place++)
            player()->mPlaceEnabled[place] = 1;
    }
    void TearDown() override
    {
        zt_endminigame(map);
        zt_singleton<HSWalkthroughManager>::release();
        zt_endgameapp();
        zt_testremote::reset();
        ZtFontTest::TearDown();
    }
    // The map made and its pages built, as the application does after install.
    void makemap()
    {
        map = new HSWorldMap(HFMiniGame::PLAYERCONF_SINGLE);
        map->mBase = zt_base::newbase();
        map->CreateGUIScreen();
    }
    static HSProfile* player() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }
    static HSTanzeline* application() { return HSTanzeline::getinstance(); }
    static HSCutsceneManager* cutscenes() { return zt_singleton<HSCutsceneManager>::getinstance(); }
    static void pause(unsigned char soft) { application()->mIsSoftPaused = soft; }
    HFSprite* window() const { return map->mMapPicture.GetSprite(); }
    zt_vector2d windowat() const { return {window()->GetX(), window()->GetY()}; }
    HSWorldMapLocation* location(int place) const { return map->mLocations[place]; }
    static HFScreen* page(const char* name) { return HFScreenManager::getinstance()->GetScreen(name); }
    static void click(int button, HFInput::eButtonState state)
    {
        HNInputDevice* mouse = HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE);
        mouse->TriggerEvent(HNMouseInterface::MouseButtonEvent(*mouse, 0, 0, button, state));
    }
    // The map made at the end of the story, on the park's page, the park's cutscene over: the
    // final cutscene starts.
    void startfinalcutscene()
    {
        makemap();
        CutsceneStruct last;
        last.mId = HSWorldMap::kFinalCutscene;
        last.mDialogs.resize(1);
        cutscenes()->mCutscenes.push_back(last);
        map->mEndOfGame = true;
        map->mCurrentPage = LOCATION_PARK;
        map->mMapState = HSWorldMap::MAPSTATE_PAGE;
        cutscenes()->mFinished = true;
        map->CheckIfACutSceneIsFinishedAndRedirectToLocation();
    }
    // A place page shown with its text box waiting, as after the zoom.
    void showpage(int place)
    {
        map->mSelectedLocation = location(place);
        map->mCurrentPage = place;
        map->mMapState = HSWorldMap::MAPSTATE_PAGE;
        map->mMenuState = MENUSTATE_LOOP;
        map->mPageTexts[place]->mState = BOTTOMZONE_SHOWN;
    }
    std::string savefile() const { return disc.read("nand/QURN.sav"); }
    bool leaving() const { return map->mMenuState == MENUSTATE_EXIT && map->mNextScreen == HSMenuBase::kLeaveMenu; }

    HSWorldMap* map = nullptr;
};

// ---- Pages and layout ----

TEST_F(HSWorldMapTest, TheTenPagesCarryTheirHintsAndTextBoxes)
{
    makemap();
    for (int p = 0; p < HSWorldMap::PAGE_COUNT; p++)
        EXPECT_EQ(page(HSWorldMap::WORLDMAPPAGENAME[p]), map->mPages[p]) << p;
    EXPECT_EQ(HFScreenManager::getinstance()->mCurrentScreen, map->mPages[HSWorldMap::PAGE_MAIN]);
    EXPECT_EQ(map->mMenuState, MENUSTATE_ENTER);
    // Boys' school, park and bridge lead nowhere: no A hint there.
    const bool hinted[HSWorldMap::kPlaceCount] = {true, false, true, true, false, false, true, true, true};
    for (int place = 0; place < HSWorldMap::kPlaceCount; place++) {
        HFScreen* screen = map->mPages[place + 1];
        HFWidget* a = screen->GetWidgetByName(zt_string("AButton"));
        HFWidget* aLabel = screen->GetWidgetByName(zt_string("buttonALabel"));
        EXPECT_EQ(a != nullptr, hinted[place]) << place;
        EXPECT_EQ(aLabel != nullptr, hinted[place]) << place;
        if (aLabel != nullptr) {
            EXPECT_EQ(aLabel->IsVisible(), 0) << place;
            EXPECT_FLOAT_EQ(aLabel->GetY(), 233.0f);
        }
        HFWidget* b = screen->GetWidgetByName(zt_string("BButton"));
        HFWidget* bLabel = screen->GetWidgetByName(zt_string("buttonBLabel"));
        ASSERT_NE(b, nullptr) << place;
        ASSERT_NE(bLabel, nullptr) << place;
        EXPECT_FLOAT_EQ(bLabel->GetX(), 13.0f + 9.5f + 2.0f);
        EXPECT_NE(screen->GetWidgetByName(zt_string("Title")), nullptr) << place;
        EXPECT_EQ(map->mPageTexts[place]->mState, BOTTOMZONE_HIDDEN);
    }
    ASSERT_EQ(map->mPageTexts.size(), size_t(HSWorldMap::kPlaceCount));
    EXPECT_FALSE(map->mPauseBackground.mVisible);
}

// The window shows one screen of map pixels, starts near the bottom, and every place lies where
// the window shows its drawing.
TEST_F(HSWorldMapTest, ThePlacesLieOverTheirDrawingsInTheFirstWindow)
{
    player()->mPlaceEnabled[LOCATION_BRIDGE] = 0;
    makemap();
    EXPECT_FLOAT_EQ(window()->GetWidth(), kWindowWidth);
    EXPECT_FLOAT_EQ(window()->GetHeight(), kWindowHeight);
    EXPECT_FLOAT_EQ(window()->GetX(), kStartX);
    EXPECT_FLOAT_EQ(window()->GetY(), 240.0f - kWindowHeight);
    EXPECT_NEAR(map->mMapPicture.GetWidth(), 256.0f, 1e-3f);
    EXPECT_EQ(map->mSavedMapPosition.y, 240.0f - kWindowHeight);
    // The window's top-left: 192 and 432 pixels.
    const zt_vector2d offset{256.0f * 192.0f / 640.0f, 256.0f * 432.0f / 528.0f};
    ASSERT_EQ(map->mLocations.size(), size_t(HSWorldMap::kPlaceCount));
    for (int place = 0; place < HSWorldMap::kPlaceCount; place++) {
        HSWorldMapLocation* l = location(place);
        EXPECT_EQ(l->mIndex, place);
        EXPECT_EQ(l->IsEnabled(), place != LOCATION_BRIDGE);
        const zt_vector2d circle = HNUtils::GetLqdSizeFromRealSize(HSWorldMap::locationCirclePos[place]) - offset;
        const zt_vector2d hit = HNUtils::GetLqdSizeFromRealSize(HSWorldMap::locationPos[place]) - offset;
        EXPECT_NEAR(l->GetPosition().x, circle.x, 1e-3f) << place;
        EXPECT_NEAR(l->GetPosition().y, circle.y, 1e-3f) << place;
        EXPECT_NEAR(l->mHitArea.GetCenterPosition().x, hit.x, 1e-3f) << place;
        EXPECT_NEAR(l->mHitArea.GetCenterPosition().y, hit.y, 1e-3f) << place;
        EXPECT_TRUE(l->IsPositionInsidePicture(hit)) << place;
    }
    // The bridge is not enabled: the pointer over it finds nothing.
    EXPECT_EQ(map->GetEnablePictureUnderPosition(location(LOCATION_BRIDGE)->mHitArea.GetCenterPosition()), nullptr);
    EXPECT_EQ(map->GetEnablePictureUnderPosition(location(LOCATION_HOME)->mHitArea.GetCenterPosition()),
              location(LOCATION_HOME));
}

// A cutscene waiting without priority marks its place and brings the window to it; the place of
// the latest news is marked new.
TEST_F(HSWorldMapTest, AWaitingCutsceneMarksItsPlaceAndTheWindowJumpsToIt)
{
    player()->SetCutSceneInfo(4, false, LOCATION_PARK);
    player()->mCurrentLocation = LOCATION_HOME;
    makemap();
    EXPECT_EQ(location(LOCATION_PARK)->GetEvent(), HSWorldMapLocation::EVENT_CUTSCENE);
    map->Start();
    EXPECT_EQ(location(LOCATION_HOME)->GetEvent(), HSWorldMapLocation::EVENT_NEW);
    // The park's jump (-500, -500): 9.33 sixtieths left and up, as far as the limits allow.
    const float k = (60.0f + 500.0f) / 60.0f;
    EXPECT_FLOAT_EQ(window()->GetX(), kStartX - k);
    EXPECT_FLOAT_EQ(window()->GetY(), 240.0f - kWindowHeight - k);
}

// Places the profile or the data name outside 0 to 8 index no table: they mark nothing, move
// nothing and are reported once when the map is made.
TEST_F(HSWorldMapTest, PlacesOutsideTheMapAreNoPlace)
{
    for (int bad : {9, 10, -1, 1000}) {
        player()->SetCutSceneInfo(4, false, UnlockableLocation(bad));
        player()->mCurrentLocation = UnlockableLocation(bad);
        zt_testcapture().clear();
        makemap();
        const std::string report = "HSWorldMap::SetMainPage:\n place " + std::to_string(bad) + " is not on the map";
        EXPECT_TRUE(warned(report)) << bad;
        const zt_vector2d before = windowat();
        map->Start();
        map->Update();
        EXPECT_FLOAT_EQ(window()->GetX(), before.x) << bad;
        for (HSWorldMapLocation* l : map->mLocations)
            EXPECT_EQ(l->GetEvent(), HSWorldMapLocation::EVENT_NONE) << bad;
        zt_endminigame(map);
        HFScreenManager::release();
        loadmapsprites(disc);
    }
    // No place at all says nothing.
    player()->ResetCutSceneInfo();
    player()->mCurrentLocation = LOCATION_NONE;
    zt_testcapture().clear();
    makemap();
    EXPECT_TRUE(zt_testcapture().messagebox.empty());
}

// ---- Scrolling ----

// The pointer near an edge scrolls by (distance past the line / 60) of a window unit each sixtieth
// of a second; the lines themselves do not scroll, nor does a paused game.
TEST_F(HSWorldMapTest, APointerNearAnEdgeScrollsTheWindow)
{
    makemap();
    struct Case
    {
        zt_vector2d pointer;
        float dx, dy;
    } cases[] = {{{128, 128}, 0, 0},   {{196, 128}, 0, 0},  {{60, 128}, 0, 0},  {{128, 60}, 0, 0},
                 {{226, 128}, 3, 0},   {{30, 128}, -3, 0},  {{128, 256}, 0, 6}, {{128, 0}, 0, -6},
                 {{256, 0}, 6, -6}};
    for (const Case& c : cases) {
        window()->SetX(kStartX);
        window()->SetY(50.0f);
        const float placeX = location(0)->GetPosition().x;
        map->MoveMapAndObject(c.pointer);
        EXPECT_FLOAT_EQ(window()->GetX(), kStartX + c.dx) << c.pointer.x << " " << c.pointer.y;
        EXPECT_FLOAT_EQ(window()->GetY(), 50.0f + c.dy) << c.pointer.x << " " << c.pointer.y;
        // The places move the other way: 1/256 of the texture is 4 pixels, 1.6 screen units across.
        EXPECT_NEAR(location(0)->GetPosition().x, placeX - c.dx * 1.6f, 1e-3f);
    }
    pause(1);
    map->MoveMapAndObject({256.0f, 256.0f});
    EXPECT_FLOAT_EQ(window()->GetX(), kStartX + 6.0f);
}

// The limit is tested before the move: the window stops at 1.0 on the left and top (not 0) and
// may pass a limit by one step.
TEST_F(HSWorldMapTest, TheWindowStopsAtItsLimits)
{
    makemap();
    struct Case
    {
        float x, y;
        zt_vector2d pointer;
        float x2, y2;
    } cases[] = {{1.0f, 50, {0, 128}, -5.0f, 50},         {0.99f, 50, {0, 128}, 0.99f, 50},
                 {50, 1.0f, {128, 0}, 50, -5.0f},         {50, 0.5f, {128, 0}, 50, 0.5f},
                 {kXMax, 50, {256, 128}, kXMax + 6, 50},  {kXMax + 0.1f, 50, {256, 128}, kXMax + 0.1f, 50},
                 {50, kYMax, {128, 256}, 50, kYMax + 6},  {50, kYMax + 0.1f, {128, 256}, 50, kYMax + 0.1f}};
    for (const Case& c : cases) {
        window()->SetX(c.x);
        window()->SetY(c.y);
        // Six sixtieths from a pointer at the screen's edge scroll six units.
        map->MoveMapAndObject(c.pointer);
        EXPECT_FLOAT_EQ(window()->GetX(), c.x2) << c.x << " " << c.y;
        EXPECT_FLOAT_EQ(window()->GetY(), c.y2) << c.x << " " << c.y;
    }
}

// A warp is one step of a far pointer: (0, 0) moves the window one unit left and up; no place,
// nothing.
TEST_F(HSWorldMapTest, WarpsJumpOnceTowardsThePlace)
{
    makemap();
    const zt_vector2d start = windowat();
    map->WarpToLocation(LOCATION_DANCE_SCHOOL);
    EXPECT_FLOAT_EQ(window()->GetX(), start.x - 1.0f);
    EXPECT_FLOAT_EQ(window()->GetY(), start.y - 1.0f);
    for (int none : {9, 10, 11, -1}) {
        map->WarpToLocation(UnlockableLocation(none));
        EXPECT_FLOAT_EQ(window()->GetX(), start.x - 1.0f) << none;
    }
    // The bridge (-2800, -3500) from the first window: far past the left and top limits.
    window()->SetX(start.x);
    window()->SetY(start.y);
    map->WarpToLocation(LOCATION_BRIDGE);
    EXPECT_FLOAT_EQ(window()->GetX(), start.x - 2860.0f / 60.0f);
    EXPECT_FLOAT_EQ(window()->GetY(), start.y - 3560.0f / 60.0f);
}

// The d-pad asks for the screen's edge or corner; nothing held asks for the centre, which moves
// nothing.
TEST_F(HSWorldMapTest, TheDPadScrollsTowardsItsEdgeOrCorner)
{
    makemap();
    struct Case
    {
        std::vector<const char*> held;
        float dx, dy;
        bool moved;
    } cases[] = {{{}, 0, 0, false},
                 {{"left"}, -6, 0, true},
                 {{"down"}, 0, 5.9f, true},
                 {{"right", "up"}, 5.9f, -6, true}};
    for (const Case& c : cases) {
        window()->SetX(kStartX);
        window()->SetY(50.0f);
        for (const char* button : c.held)
            zt_testremote::apply({(std::string("remote0 press ") + button).c_str()});
        zt_testremote::frame();
        zt_testremote::frame();
        map->UpdateMoveWithDPad();
        EXPECT_EQ(map->mMovedWithDPad, c.moved);
        // The edge is 60 (or 59) units beyond the line: about a unit a sixtieth.
        EXPECT_FLOAT_EQ(window()->GetX(), kStartX + c.dx);
        EXPECT_FLOAT_EQ(window()->GetY(), 50.0f + c.dy);
        for (const char* button : c.held)
            zt_testremote::apply({(std::string("remote0 release ") + button).c_str()});
        zt_testremote::frame();
        zt_testremote::frame();
    }
}

// A hidden pointer reports no position: on the plain map it neither focuses a place nor
// scrolls (the far-off position it reports would throw the window out of the map).
TEST_F(HSWorldMapTest, AHiddenPointerNeitherFocusesNorScrolls)
{
    makemap();
    map->mMapState = HSWorldMap::MAPSTATE_MAP;
    cutscenes()->mCurrentId = 5; // a cutscene plays: nobody shows the pointer again
    HFCursor* pointer = HFCursor::getinstance();
    pointer->ForcePosition(location(LOCATION_HOME)->mHitArea.GetCenterPosition());
    pointer->SetEnabled(true);
    pointer->SetVisible(0);
    const zt_vector2d start = windowat();
    map->Update();
    EXPECT_EQ(map->mSelectedLocation, nullptr);
    EXPECT_FLOAT_EQ(window()->GetX(), start.x);
    EXPECT_FLOAT_EQ(window()->GetY(), start.y);
    // Shown, the same pointer focuses the place under it.
    pointer->SetVisible(1);
    map->Update();
    EXPECT_EQ(map->mSelectedLocation, location(LOCATION_HOME));
    cutscenes()->mCurrentId = -1;
}

// ---- The zoom ----

TEST_F(HSWorldMapTest, TheZoomGrowsThePlacesAboutTheScreenCentre)
{
    makemap();
    HSWorldMapLocation* home = location(LOCATION_HOME);
    const zt_vector2d hit = home->mHitArea.GetCenterPosition();
    const zt_vector2d besideHit = home->GetCenterPosition() - hit;
    map->ScaleALL(0.005f);
    EXPECT_FLOAT_EQ(map->mMapPicture.GetScale(), 1.03f);
    EXPECT_FLOAT_EQ(map->mPreviousScale, 1.0f);
    EXPECT_FLOAT_EQ(home->GetScale(), 1.03f);
    EXPECT_TRUE(home->mZoomPending);
    const zt_vector2d grown = (hit - zt_vector2d(128.0f, 128.0f)) * 1.03f + zt_vector2d(128.0f, 128.0f);
    EXPECT_NEAR(home->mHitArea.GetCenterPosition().x, grown.x, 1e-3f);
    EXPECT_NEAR(home->mHitArea.GetCenterPosition().y, grown.y, 1e-3f);
    EXPECT_NEAR(home->GetCenterPosition().x, grown.x + besideHit.x * 1.03f, 1e-3f);
    EXPECT_NEAR(home->mEventMarker.GetCenterPosition().y, grown.y + besideHit.y * 1.03f, 1e-3f);
    // Paused: no scale changes.
    pause(1);
    map->ScaleALL(0.005f);
    EXPECT_FLOAT_EQ(map->mMapPicture.GetScale(), 1.03f);
    EXPECT_FLOAT_EQ(home->GetScale(), 1.03f);
}

// The window drifts towards the chosen place until it is within a tenth of its first distance
// from the centre; a place that starts at the centre leaves everything where it is (its
// distance is no divisor).
TEST_F(HSWorldMapTest, TheZoomDriftStopsNearTheCentre)
{
    makemap();
    zt_vector2d start = windowat();
    map->MoveMapAndObjectTo({128.0f, 128.0f});
    EXPECT_EQ(map->mZoomStartDistance, 0.0f);
    EXPECT_FLOAT_EQ(window()->GetX(), start.x);
    EXPECT_FLOAT_EQ(window()->GetY(), start.y);
    EXPECT_TRUE(std::isfinite(location(0)->GetPosition().x));

    // 100 units right of the centre: the window moves right, the places left.
    window()->SetX(50.0f);
    window()->SetY(50.0f);
    const float placeX = location(0)->GetPosition().x;
    map->MoveMapAndObjectTo({228.0f, 128.0f});
    EXPECT_FLOAT_EQ(map->mZoomStartDistance, 100.0f);
    // u = 640 / 256 / 4.9 of a unit each 120th of a second, 12 of them.
    EXPECT_NEAR(window()->GetX(), 50.0f + 12.0f * 2.5f / 4.9f, 1e-4f);
    EXPECT_FLOAT_EQ(window()->GetY(), 50.0f);
    EXPECT_LT(location(0)->GetPosition().x, placeX);
    // Within a tenth of the first distance: no drift.
    start = windowat();
    map->MoveMapAndObjectTo({138.0f, 128.0f});
    EXPECT_FLOAT_EQ(window()->GetX(), start.x);
    // Back at the centre after a zoom: the start distance is kept, nothing moves.
    map->MoveMapAndObjectTo({128.0f, 128.0f});
    EXPECT_FLOAT_EQ(window()->GetX(), start.x);
}

// ---- From a place to its page and back ----

// A pressed on a focused place chooses it: the map zooms, then its page is entered; B leads back
// to the map, which fades in with its places where they were.
TEST_F(HSWorldMapTest, ChoosingAPlaceZoomsOntoItsPageAndBBringsTheMapBack)
{
    makemap();
    map->Start();
    map->mMapState = HSWorldMap::MAPSTATE_MAP;
    map->mMapPicture.InitFade(true, 0.0f, -1, -1);
    HSWorldMapLocation* home = location(LOCATION_HOME);
    HFCursor::getinstance()->ForcePosition(home->mHitArea.GetCenterPosition());
    map->Update();
    EXPECT_EQ(map->mSelectedLocation, home);
    EXPECT_TRUE(home->mHovered);
    EXPECT_EQ(HFCursor::getinstance()->GetCurrentState(), CURSOR_FOCUS);

    zt_testremote::abutton("press");
    map->Update();
    EXPECT_EQ(map->mMapState, HSWorldMap::MAPSTATE_CHOSEN);
    const zt_vector2d firstWindow = windowat();
    EXPECT_EQ(player()->mLastChosenPlace, LOCATION_HOME);
    EXPECT_EQ(map->mPageName, "Home");
    EXPECT_FALSE(home->mHovered);
    // The place is drawn once before the zoom starts.
    map->Update();
    EXPECT_EQ(map->mMapState, HSWorldMap::MAPSTATE_CHOSEN);
    map->Render();
    map->Update();
    EXPECT_EQ(map->mMapState, HSWorldMap::MAPSTATE_ZOOM);
    int frames = 0;
    for (; map->mMapState == HSWorldMap::MAPSTATE_ZOOM && frames < 100; frames++)
        map->Update();
    // 0.03 a frame from 1.0 to 1.2.
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 8);
    EXPECT_EQ(map->mMapState, HSWorldMap::MAPSTATE_PAGE);
    EXPECT_EQ(map->mCurrentPage, LOCATION_HOME);
    map->Update();
    EXPECT_FALSE(map->mPageEntryPending);
    EXPECT_NE(map->mPageTexts[LOCATION_HOME]->mState, BOTTOMZONE_HIDDEN);
    EXPECT_EQ(map->mNextScreen, "Home");
    for (int i = 0; i < 100 && map->mPageTexts[LOCATION_HOME]->mState != BOTTOMZONE_SHOWN; i++)
        map->Update();
    ASSERT_EQ(map->mPageTexts[LOCATION_HOME]->mState, BOTTOMZONE_SHOWN);
    EXPECT_EQ(map->mCurrentScreen, "Home");

    click(HFInput::WPAD_B, HFInput::RELEASED);
    EXPECT_TRUE(map->mReturnRequested);
    for (int i = 0; i < 200 && map->mMapState != HSWorldMap::MAPSTATE_MAP; i++) {
        map->Update();
        map->Render();
    }
    EXPECT_EQ(map->mMapState, HSWorldMap::MAPSTATE_MAP);
    EXPECT_EQ(map->mCurrentPage, HSWorldMap::kNoPage);
    EXPECT_FALSE(map->mReturnRequested);
    EXPECT_EQ(map->mCurrentScreen, "WorldMapMain");
    EXPECT_FLOAT_EQ(map->mMapPicture.GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(home->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(window()->GetX(), firstWindow.x);
    EXPECT_FLOAT_EQ(window()->GetY(), firstWindow.y);
}

// A released on a page: the dance school leads to the exam or the training menu, home and the
// shop to theirs, a stage to its show only when that show is the last unlocked one and the
// chapter's; the other pages lead nowhere.
TEST_F(HSWorldMapTest, AOnAPageLeadsWhereThePlaceLeads)
{
    struct Case
    {
        int place;
        int lastShow, chapter, exam;
        int next; // -1: stays
    } cases[] = {
        {LOCATION_DANCE_SCHOOL, 40, 1, 0, GAMESTATE_TRAINING_MENU},
        {LOCATION_DANCE_SCHOOL, 40, 1, 1, GAMESTATE_FULL_EXAM},
        {LOCATION_HOME, 40, 1, 0, GAMESTATE_HOME},
        {LOCATION_OUTFIT_SHOP, 40, 1, 0, GAMESTATE_SHOP},
        {LOCATION_COMMUNITY_CENTRE, 41, 1, 0, GAMESTATE_SHOW_1},
        {LOCATION_COMMUNITY_CENTRE, 43, 3, 0, GAMESTATE_SHOW_3},
        {LOCATION_COMMUNITY_CENTRE, 42, 3, 0, -1},
        {LOCATION_COMMUNITY_CENTRE, 44, 4, 0, -1},
        {LOCATION_MUNICIPAL_THEATRE, 44, 4, 0, GAMESTATE_SHOW_4},
        {LOCATION_MUNICIPAL_THEATRE, 45, 5, 0, GAMESTATE_SHOW_5},
        {LOCATION_MUNICIPAL_THEATRE, 41, 1, 0, -1},
        {LOCATION_THEATRE, 46, 6, 0, GAMESTATE_SHOW_6},
        {LOCATION_THEATRE, 46, 5, 0, -1},
        {LOCATION_BOYS_SCHOOL, 41, 1, 0, -1},
        {LOCATION_PARK, 41, 1, 0, -1},
        {LOCATION_BRIDGE, 41, 1, 0, -1},
    };
    makemap();
    for (const Case& c : cases) {
        player()->mLastShow = c.lastShow;
        player()->mChapter = c.chapter;
        player()->mExamAvailable = uint8_t(c.exam);
        map->mNextGameState = GAMESTATE_WORLD_MAP;
        showpage(c.place);
        click(HFInput::WPAD_A, HFInput::RELEASED);
        EXPECT_EQ(leaving(), c.next != -1) << c.place << " " << c.lastShow << " " << c.chapter;
        EXPECT_EQ(int(map->mNextGameState), c.next == -1 ? int(GAMESTATE_WORLD_MAP) : c.next) << c.place;
        EXPECT_FALSE(map->mReturnRequested);
        // Before the box has arrived nothing answers; B then returns.
        map->mMenuState = MENUSTATE_LOOP;
        map->mPageTexts[c.place]->mState = BOTTOMZONE_ENTERING;
        click(HFInput::WPAD_B, HFInput::RELEASED);
        EXPECT_FALSE(map->mReturnRequested);
        map->mPageTexts[c.place]->mState = BOTTOMZONE_SHOWN;
        click(HFInput::WPAD_B, HFInput::RELEASED);
        EXPECT_TRUE(map->mReturnRequested);
        map->mReturnRequested = false;
        map->mPageTexts[c.place]->mState = BOTTOMZONE_HIDDEN;
    }
}

// A stage's A hint shows only while its show is due; the dance school, home and shop keep theirs.
TEST_F(HSWorldMapTest, AStageShowsItsAHintOnlyWhileItsShowIsDue)
{
    makemap();
    struct Case
    {
        const char* page;
        int lastShow, chapter;
        bool shown;
    } cases[] = {{"CommunityCenter", 41, 1, true},  {"CommunityCenter", 41, 2, false},
                 {"CommunityCenter", 44, 4, false}, {"MunicipalTheater", 45, 5, true},
                 {"BroadwayTheater", 46, 6, true},  {"BroadwayTheater", 40, 0, false}};
    for (const Case& c : cases) {
        player()->mLastShow = c.lastShow;
        player()->mChapter = c.chapter;
        map->UpdateButtonForThisLocation(zt_string(c.page));
        EXPECT_EQ(page(c.page)->GetWidgetByName(zt_string("AButton"))->IsVisible(), c.shown ? 1 : 0) << c.page;
        EXPECT_EQ(page(c.page)->GetWidgetByName(zt_string("buttonALabel"))->IsVisible(), c.shown ? 1 : 0);
    }
    page("Home")->GetWidgetByName(zt_string("buttonALabel"))->SetVisible(0);
    map->UpdateButtonForThisLocation(zt_string("Home"));
    EXPECT_EQ(page("Home")->GetWidgetByName(zt_string("AButton"))->IsVisible(), 1);
    EXPECT_EQ(page("Home")->GetWidgetByName(zt_string("buttonALabel"))->IsVisible(), 0);
    map->UpdateButtonForThisLocation(zt_string("Park")); // no hint there: nothing to do
}

// ---- Cutscenes ----

// A cutscene that ends at a place: a stage with its chapter leads to the show, the dance school
// to its lesson or exam, any other place back to the map; one that ends before the page has
// been reached changes nothing.
TEST_F(HSWorldMapTest, ACutsceneEndingAtAPlaceLeadsOn)
{
    struct Case
    {
        int page, chapter, exam;
        int next; // -1: back to the map
    } cases[] = {{LOCATION_DANCE_SCHOOL, 2, 0, GAMESTATE_TRAINING_MENU},
                 {LOCATION_DANCE_SCHOOL, 2, 1, GAMESTATE_FULL_EXAM},
                 {LOCATION_COMMUNITY_CENTRE, 2, 0, GAMESTATE_SHOW_2},
                 {LOCATION_COMMUNITY_CENTRE, 4, 0, -1},
                 {LOCATION_MUNICIPAL_THEATRE, 5, 0, GAMESTATE_SHOW_5},
                 {LOCATION_THEATRE, 6, 0, GAMESTATE_SHOW_6},
                 {LOCATION_PARK, 6, 0, -1},
                 {HSWorldMap::kNoPage, 6, 0, -2}};
    makemap();
    for (const Case& c : cases) {
        player()->mChapter = c.chapter;
        player()->mExamAvailable = uint8_t(c.exam);
        map->mMenuState = MENUSTATE_LOOP;
        map->mNextGameState = GAMESTATE_WORLD_MAP;
        map->mReturnRequested = false;
        map->mCurrentPage = c.page;
        map->mSelectedLocation = c.page == HSWorldMap::kNoPage ? nullptr : location(c.page);
        map->mPageEntryPending = true;
        cutscenes()->mFinished = true;
        map->CheckIfACutSceneIsFinishedAndRedirectToLocation();
        EXPECT_FALSE(cutscenes()->mFinished);
        EXPECT_EQ(leaving(), c.next >= 0) << c.page << " " << c.chapter;
        if (c.next >= 0) {
            EXPECT_EQ(int(map->mNextGameState), c.next);
        }
        EXPECT_EQ(map->mReturnRequested, c.next == -1) << c.page;
        EXPECT_EQ(map->mPageEntryPending, c.next != -1);
        if (c.next == -1) {
            EXPECT_EQ(map->mSelectedLocation, nullptr);
        }
    }
}

// A cutscene waiting at the chosen place starts at once, fading in, and is forgotten by the
// profile; one with priority plays at once over the map, the pointer hidden.
TEST_F(HSWorldMapTest, CutscenesStartAtTheirPlaceOrAtOnce)
{
    makemap();
    player()->SetCutSceneInfo(7, false, LOCATION_PARK);
    HSCutsceneManager* manager = cutscenes();
    CutsceneStruct cutscene;
    cutscene.mId = 7;
    cutscene.mDialogs.resize(1);
    manager->mCutscenes.push_back(cutscene);
    map->Update();
    EXPECT_EQ(location(LOCATION_PARK)->GetEvent(), HSWorldMapLocation::EVENT_CUTSCENE);
    EXPECT_EQ(manager->mCurrentId, -1);
    map->mSelectedLocation = location(LOCATION_PARK);
    zt_testremote::abutton("press");
    map->mMapState = HSWorldMap::MAPSTATE_MAP;
    map->ProcessPlayerAction();
    EXPECT_EQ(manager->mCurrentId, 7);
    EXPECT_EQ(manager->mScreen, map->mPages[HSWorldMap::PAGE_MAIN]);
    EXPECT_FALSE(player()->IsCutSceneWaiting());
    EXPECT_EQ(location(LOCATION_PARK)->GetEvent(), HSWorldMapLocation::EVENT_NONE);
    EXPECT_EQ(map->GetPausableMinigame(), 0);
    manager->Reset();

    player()->SetCutSceneInfo(7, true, LOCATION_BRIDGE);
    HFCursor::getinstance()->SetVisible(1);
    map->Update();
    EXPECT_EQ(manager->mCurrentId, 7);
    EXPECT_EQ(HFCursor::getinstance()->IsVisible(), 0);
    EXPECT_EQ(location(LOCATION_BRIDGE)->GetEvent(), HSWorldMapLocation::EVENT_NONE);
}

TEST_F(HSWorldMapTest, TheMapPausesOnlyOnTheMapOrAPageOutsideCutscenes)
{
    makemap();
    for (int state : {0, 1, 2, 3, 4, 6}) {
        map->mMapState = state;
        EXPECT_EQ(map->GetPausableMinigame(), state == 0 || state == 6 ? 1 : 0) << state;
    }
}

// ---- Unlock messages ----

// Queued messages become boxes shown one after the other; A closes the first only while it
// waits; the pointer hides as boxes arrive.
TEST_F(HSWorldMapTest, UnlockMessagesAreShownOneAfterTheOther)
{
    makemap();
    map->mMapState = HSWorldMap::MAPSTATE_MAP;
    HSWalkthroughManager* walkthrough = zt_singleton<HSWalkthroughManager>::getinstance();
    walkthrough->mMessages = {{MESSAGE_SHOW, LOCATION_NONE, 0}, {MESSAGE_EXAM, LOCATION_NONE, 0}};
    map->ManageUnlockMessage();
    ASSERT_EQ(map->mUnlockMessages.size(), 2u);
    EXPECT_TRUE(walkthrough->IsUnlockMessageEmpty());
    EXPECT_TRUE(map->mUnlockMessageShown);
    EXPECT_EQ(map->mUnlockMessages[0]->mState, UNLOCKMESSAGE_SLIDING_IN);
    EXPECT_EQ(map->mUnlockMessages[1]->mState, UNLOCKMESSAGE_IDLE);
    EXPECT_EQ(HFCursor::getinstance()->IsVisible(), 0);

    HSUnlockMessage* first = map->mUnlockMessages[0];
    click(HFInput::WPAD_A, HFInput::RELEASED);
    EXPECT_FALSE(first->mAdvance);
    for (int i = 0; i < 50 && !first->mWaitingForPlayer; i++) {
        HFScreenManager::getinstance()->Update();
        map->ManageUnlockMessage();
    }
    ASSERT_TRUE(first->mWaitingForPlayer);
    // Only A answers; pages and places do not.
    click(HFInput::WPAD_B, HFInput::RELEASED);
    EXPECT_FALSE(first->mAdvance);
    click(HFInput::WPAD_A, HFInput::RELEASED);
    EXPECT_TRUE(first->mAdvance);
    for (int i = 0; i < 50 && map->mUnlockMessages.size() == 2; i++) {
        HFScreenManager::getinstance()->Update();
        map->ManageUnlockMessage();
    }
    ASSERT_EQ(map->mUnlockMessages.size(), 1u);
    EXPECT_EQ(map->mUnlockMessages[0]->mState, UNLOCKMESSAGE_SLIDING_IN);
    // On the plain map the pointer shows again, disabled while the box is there.
    EXPECT_EQ(HFCursor::getinstance()->IsVisible(), 1);
    EXPECT_FALSE(HFCursor::getinstance()->IsEnabled());

    map->mUnlockMessages[0]->mFinished = true;
    map->mUnlockMessages[0]->mState = UNLOCKMESSAGE_IDLE;
    map->ManageUnlockMessage();
    EXPECT_TRUE(map->mUnlockMessages.empty());
    EXPECT_FALSE(map->mUnlockMessageShown);
    // The pointer comes back on the plain map only.
    map->ManageUnlockMessage();
    EXPECT_EQ(HFCursor::getinstance()->IsVisible(), 1);
    map->mMapState = HSWorldMap::MAPSTATE_PAGE;
    map->ManageUnlockMessage();
    EXPECT_EQ(HFCursor::getinstance()->IsVisible(), 0);
}

// News that arrives while a box waits for A joins the queue; the waiting box is not started
// again (it would put a second A prompt on the page).
TEST_F(HSWorldMapTest, NewsWhileABoxWaitsJoinsTheQueue)
{
    makemap();
    HSWalkthroughManager* walkthrough = zt_singleton<HSWalkthroughManager>::getinstance();
    walkthrough->mMessages = {{MESSAGE_SHOW, LOCATION_NONE, 0}};
    map->ManageUnlockMessage();
    HSUnlockMessage* first = map->mUnlockMessages[0];
    for (int i = 0; i < 50 && !first->mWaitingForPlayer; i++) {
        HFScreenManager::getinstance()->Update();
        map->ManageUnlockMessage();
    }
    ASSERT_EQ(first->mState, UNLOCKMESSAGE_WAITING);
    walkthrough->mMessages = {{MESSAGE_EXAM, LOCATION_NONE, 0}};
    EXPECT_TRUE(map->CheckForAUnlockMessage());
    ASSERT_EQ(map->mUnlockMessages.size(), 2u);
    EXPECT_EQ(first->mState, UNLOCKMESSAGE_WAITING);
    EXPECT_TRUE(first->mWaitingForPlayer);
    EXPECT_EQ(map->mUnlockMessages[1]->mState, UNLOCKMESSAGE_IDLE);
}

// ---- Pause ----

TEST_F(HSWorldMapTest, ThePauseMenuOffersTheMainMenuOnlyOutsideCutscenes)
{
    makemap();
    HFButton& resume = map->mPauseButtons[HSWorldMap::kResumeButton];
    HFButton& mainMenu = map->mPauseButtons[HSWorldMap::kMainMenuButton];
    EXPECT_EQ(resume.mName, "Resume");
    EXPECT_FLOAT_EQ(resume.GetX() + resume.GetWidth() * 0.5f, 128.0f);
    EXPECT_FLOAT_EQ(resume.GetY() + resume.GetHeight(), 100.0f);
    EXPECT_FLOAT_EQ(mainMenu.GetX() + mainMenu.GetWidth() * 0.5f, 128.0f);
    EXPECT_FLOAT_EQ(mainMenu.GetY(), 125.0f);

    HFScreen* shown = HFScreenManager::getinstance()->mCurrentScreen;
    map->SetObjectMenuVisible(true);
    EXPECT_TRUE(map->mPauseBackground.mVisible);
    EXPECT_EQ(shown->GetWidgetByName(zt_string("Resume")), &resume);
    EXPECT_EQ(shown->GetWidgetByName(zt_string("MainMenu")), &mainMenu);
    map->SetObjectMenuVisible(false);
    EXPECT_EQ(shown->GetWidgetByName(zt_string("Resume")), nullptr);
    EXPECT_EQ(shown->GetWidgetByName(zt_string("MainMenu")), nullptr);

    cutscenes()->mCurrentId = 3;
    map->SetObjectMenuVisible(true);
    EXPECT_NE(shown->GetWidgetByName(zt_string("Resume")), nullptr);
    EXPECT_EQ(shown->GetWidgetByName(zt_string("MainMenu")), nullptr);
    map->SetObjectMenuVisible(false);
    cutscenes()->mCurrentId = -1;
    // Made while paused, the map leaves no button on the screen, which would delete it.
    map->SetObjectMenuVisible(true);
}

// Closing the pause gives the pointer back exactly as it was before, hidden or disabled.
TEST_F(HSWorldMapTest, UnpausingRestoresThePointer)
{
    makemap();
    HFCursor* pointer = HFCursor::getinstance();
    for (auto [visible, enabled] : {std::pair{0, false}, std::pair{1, false}, std::pair{0, true}, std::pair{1, true}}) {
        pointer->SetVisible(visible);
        pointer->SetEnabled(enabled);
        map->DisplayPause(true);
        EXPECT_EQ(pointer->IsVisible(), 1);
        EXPECT_TRUE(pointer->IsEnabled());
        map->DisplayPause(false);
        EXPECT_EQ(pointer->IsVisible(), visible);
        EXPECT_EQ(pointer->IsEnabled(), enabled);
    }
}

TEST_F(HSWorldMapTest, ThePauseButtonsResumeOrLeaveForTheMainMenu)
{
    makemap();
    map->mMenuState = MENUSTATE_LOOP;
    map->mMapState = HSWorldMap::MAPSTATE_MAP;
    HFButton& resume = map->mPauseButtons[HSWorldMap::kResumeButton];
    HFButton& mainMenu = map->mPauseButtons[HSWorldMap::kMainMenuButton];
    auto fire = [](HFButton& button, HFEventType event, int code) {
        return button.mCallBack(&button, event, HFInput::eButtons(code), button.mCallBackData);
    };
    EXPECT_EQ(fire(resume, HFEVENT_ENTER, 95), 1);
    EXPECT_EQ(resume.GetLabelWidget()->GetCurrentCharSize().x, 13.0f);
    fire(resume, HFEVENT_LEAVE, HFInput::WPAD_A);
    EXPECT_EQ(resume.GetLabelWidget()->GetCurrentCharSize().x, 12.0f);
    // Other buttons mean nothing.
    pause(1);
    fire(resume, HFEVENT_PRESSED, HFInput::WPAD_B);
    EXPECT_EQ(application()->mIsSoftPaused, 1);
    fire(resume, HFEVENT_PRESSED, HFInput::WPAD_A);
    EXPECT_EQ(application()->mIsSoftPaused, 0);
    EXPECT_FALSE(leaving());

    pause(1);
    EXPECT_EQ(fire(mainMenu, HFEVENT_PRESSED, HFInput::WPAD_A), 1);
    EXPECT_EQ(application()->mIsSoftPaused, 0);
    EXPECT_TRUE(map->mLeaving);
    EXPECT_EQ(map->mNextGameState, GAMESTATE_MAIN_MENU);
    EXPECT_TRUE(leaving());
    EXPECT_FALSE(savefile().empty());
}

// ---- The ending ----

// Above the last chapter the single message left gives way to the ending: the box goes unshown
// and the map zooms onto the park.
TEST_F(HSWorldMapTest, TheLastMessageOfTheStoryStartsTheEnding)
{
    makemap();
    EXPECT_EQ(map->mCitationTimer, -3.40282e38f);
    map->mMapState = HSWorldMap::MAPSTATE_MAP;
    player()->mChapter = 7;
    // Without a message the ending does not start.
    map->ManageUnlockMessage();
    EXPECT_FALSE(map->mEndOfGame);
    zt_singleton<HSWalkthroughManager>::getinstance()->mMessages = {{MESSAGE_SHOW, LOCATION_NONE, 0}};
    map->ManageUnlockMessage();
    EXPECT_TRUE(map->mEndOfGame);
    EXPECT_TRUE(map->mUnlockMessages.empty());
    EXPECT_FALSE(map->mUnlockMessageShown);
    EXPECT_EQ(map->mSelectedLocation, location(LOCATION_PARK));
    EXPECT_EQ(map->mMapState, HSWorldMap::MAPSTATE_CHOSEN);
    EXPECT_EQ(map->mPageName, "Park");
    EXPECT_EQ(player()->mLastChosenPlace, LOCATION_PARK);
    EXPECT_TRUE(location(LOCATION_PARK)->mZoomPending);
    // No more message boxes once the ending has begun.
    zt_singleton<HSWalkthroughManager>::getinstance()->mMessages = {{MESSAGE_EXAM, LOCATION_NONE, 0}};
    EXPECT_FALSE(map->CheckForAUnlockMessage());
}

// After the park's cutscene the final one plays over a backdrop turning black; after it the
// citation shows, takes A only after two seconds, and leads to the credits.
TEST_F(HSWorldMapTest, TheEndingPlaysTheFinalCutsceneThenTheCitationThenTheCredits)
{
    startfinalcutscene();
    EXPECT_TRUE(map->mEndingStarted);
    EXPECT_EQ(cutscenes()->mCurrentId, HSWorldMap::kFinalCutscene);
    for (int i = 0; i < 40; i++) {
        map->Render();
        map->UpdateEndOfGame();
    }
    EXPECT_EQ(map->mBackdrop.GetAlpha(), 255);
    EXPECT_TRUE(map->mBackdrop.IsFadeFinished());

    cutscenes()->Reset();
    cutscenes()->mFinished = true;
    map->CheckIfACutSceneIsFinishedAndRedirectToLocation();
    EXPECT_FLOAT_EQ(map->mCitationTimer, 2.0f);
    EXPECT_FALSE(HFCursor::getinstance()->IsEnabled());
    HFScreen* main = map->mPages[HSWorldMap::PAGE_MAIN];
    auto* citation = dynamic_cast<HFLabel*>(main->GetWidgetByName(zt_string("CitationLabel")));
    auto* author = dynamic_cast<HFLabel*>(main->GetWidgetByName(zt_string("CitationAuthorLabel")));
    ASSERT_NE(citation, nullptr);
    ASSERT_NE(author, nullptr);
    EXPECT_FLOAT_EQ(citation->GetWidth(), 250.0f);
    EXPECT_FLOAT_EQ(citation->GetX(), 3.0f);
    EXPECT_FLOAT_EQ(citation->GetY() + citation->GetHeight() * 0.5f, 118.0f);
    EXPECT_FLOAT_EQ(author->GetY(), citation->GetY() + citation->GetHeight() + 5.0f);

    // A within the first two seconds is ignored.
    zt_testremote::abutton("press");
    zt_testremote::abutton("release");
    map->UpdateEndOfGame();
    EXPECT_FALSE(map->mCitationDone);
    EXPECT_NE(application()->mGameState, GAMESTATE_CREDITS);
    for (int i = 0; i < 20; i++)
        map->UpdateEndOfGame();
    EXPECT_TRUE(map->mCitationDone);
    EXPECT_EQ(player()->mCurrentLocation, LOCATION_NONE);
    zt_testremote::abutton("press");
    zt_testremote::abutton("release");
    map->UpdateEndOfGame();
    EXPECT_EQ(application()->mGameState, GAMESTATE_CREDITS);
    EXPECT_NE(map->mBase->getbaseclass()->flag & ZT_BASE_FLAGQUIT, 0);
}

// From the final cutscene on the map shows nothing of its own but the backdrop: the park stays
// chosen, so the title band comes back down once the cutscene is over, but the main page's title
// (a widget of the page, which the page draws whatever the map draws) stays hidden over the
// citation.
TEST_F(HSWorldMapTest, TheCitationShowsNoTitleOverIt)
{
    startfinalcutscene();
    map->mSelectedLocation = location(LOCATION_PARK);
    ASSERT_EQ(cutscenes()->mCurrentId, HSWorldMap::kFinalCutscene);
    cutscenes()->Reset();
    cutscenes()->mFinished = true;
    for (int i = 0; i < 40; i++) {
        map->Update();
        map->Render();
    }
    HFScreen* main = map->mPages[HSWorldMap::PAGE_MAIN];
    ASSERT_NE(main->GetWidgetByName(zt_string("CitationLabel")), nullptr);
    EXPECT_TRUE(map->mTitleZone.mArrived);
    EXPECT_NEAR(map->mTitleZone.GetPosition().y, 2.0f, 1.0f) << "the band is in";
    auto* title = dynamic_cast<HFLabel*>(main->GetWidgetByName(zt_string("Title")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetColor().alpha, 0);
}

// Data without the final cutscene still ends the story: the citation follows at once.
TEST_F(HSWorldMapTest, WithoutTheFinalCutsceneTheCitationFollowsAtOnce)
{
    makemap();
    map->mEndOfGame = true;
    map->mCurrentPage = LOCATION_PARK;
    cutscenes()->mFinished = true;
    map->CheckIfACutSceneIsFinishedAndRedirectToLocation();
    EXPECT_TRUE(map->mEndingStarted);
    EXPECT_FLOAT_EQ(map->mCitationTimer, 2.0f);
    EXPECT_NE(map->mPages[HSWorldMap::PAGE_MAIN]->GetWidgetByName(zt_string("CitationLabel")), nullptr);
}

} // namespace
