/*
 * Runs the world map: a scrolling, zooming picture with a clickable circle per place, plus one
 * page for each place. CreateGUIScreen builds the pages, and SetMainPage sets up the map window
 * and the place objects. The map texture stays put on screen while a window moves inside it, so
 * each scroll or zoom must also move the places by the matching amount. MoveMap scrolls for the
 * pointer, the direction pad and warps, while ScaleALL and MoveMapAndObjectTo zoom and drift
 * towards a chosen place. ReInit restores the window position saved by InitLocation, and Render
 * draws what the map state calls for.
 */
#include "game/frontend/HSWorldMap.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_base.hpp"
#include "game/career/HSCutsceneManager.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/framework/HNWiimoteMouse.hpp"
#include "game/frontend/HSUnlockMessage.hpp"
#include "game/frontend/HSWorldMapLocation.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/progress/HSProfileManager.hpp"

// The page tables share one index: 0 is the map itself and place p has page p + 1.
const char* const HSWorldMap::WORLDMAPPAGENAME[PAGE_COUNT] = {
    "WorldMapMain", "BroadwayTheater", "BoysSchool", "MunicipalTheater", "CommunityCenter",
    "Park",         "Bridge",          "Home",       "DanceSchool",      "VorlenShop"};
const char* const HSWorldMap::WORLDMAPLOCATIONID[PAGE_COUNT] = {"WORLDMAP", "BROATHEA", "BOYSCHOO", "MUNITHEA",
                                                                "COMMCENT", "PARK____", "BRIDGE__", "HOME____",
                                                                "DANCSCHO", "VORLANE_"};
// The main page has no entry here or in PAGETEXTID, because it shows the map picture; SetPlacePage
// reads both tables from page 1 on.
const char* const HSWorldMap::PAGEBACKGROUND[PAGE_COUNT] = {
    nullptr,  "bgbroadwaytheater", "bgboysschool", "bgmunicipaltheater", "bgcommunitycenter",
    "bgpark", "bgbridge",          "bghome",       "bgdanceschoolout",   "bgvorlane"};
const char* const HSWorldMap::PAGETEXTID[PAGE_COUNT] = {nullptr,    "LOC_OPER", "LOC_BOSC", "LOC_THEA", "LOC_COCE",
                                                        "LOC_PARK", "LOC_BRID", "LOC_HOME", "LOC_DASC", "LOC_VORL"};

// These tables are indexed by place, one less than the page. Positions are in pixels of the whole
// map and become screen positions through GetLqdSizeFromRealSize minus WindowOffset.
const zt_vector2d HSWorldMap::locationCirclePos[kPlaceCount] = {{222, 229}, {538, 446}, {746, 339},
                                                                {765, 571}, {433, 718}, {204, 508},
                                                                {538, 831}, {610, 748}, {171, 730}};
// Centres of the hit areas, kept apart from the circles, which sit beside the drawings.
const zt_vector2d HSWorldMap::locationPos[kPlaceCount] = {{243.5f, 182.5f}, {571, 396},      {794.5f, 298.5f},
                                                          {800, 525.5f},    {441.5f, 650},   {195, 491},
                                                          {461, 850.5f},    {673, 724},      {222, 686.5f}};
const zt_vector2d HSWorldMap::locationSize[kPlaceCount] = {{165, 137}, {126, 112}, {151, 99},
                                                           {136, 101}, {145, 146}, {118, 78},
                                                           {158, 113}, {120, 112}, {149, 113}};
// Pointer positions far off the screen, not map positions. WarpToLocation feeds them to MoveMap as
// one big scroll step, so {3000, -6000} moves the window (3000 - 196) / 60 = 46.7 units right and
// (60 + 6000) / 60 = 101 units up.
const zt_vector2d HSWorldMap::locationWarp[kPlaceCount] = {{-2800, -7200}, {1000, -5000}, {3000, -6000},
                                                           {3000, -2800},  {-500, -500},  {-2800, -3500},
                                                           {0, 800},       {0, 0},        {-2600, 0}};

namespace {

const zt_vector2d kCentre{128.0f, 128.0f};
// A pointer beyond these lines scrolls the map; its speed grows over the next 60 units.
constexpr float kScrollLeft = 60.0f;
// MoveMap uses the same two lines for height: beyond 196 it scrolls down, before 60 it scrolls up.
constexpr float kScrollRight = 196.0f;
constexpr float kScrollRamp = 60.0f;
// The left and top limit of the window, in 1/256 of the texture.
constexpr float kScrollMin = 1.0f;
constexpr float kArrowAlpha = 170.0f;
// Alpha change per 60th of a second: a full fade from 170 to 0 takes 17 such steps, a little over
// a quarter of a second.
constexpr float kArrowFadeRate = 10.0f;
// A hit area moves with the zoom only by at least this much.
constexpr float kLeastZoomMove = 0.05333f;
// The zoom drift of a map clamped at an edge.
constexpr float kEdgeDrift = 0.3f;
constexpr int kQuarterTurn = 2048;

float nearlimit() { return zt_driver::getznearlimit(); }
// Callers use the result without a null test, so a current profile must exist while the map is
// built and started.
HSProfile* profile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }
float screenwidth() { return float(zt_screen::getsizex()); }
float screenheight() { return float(zt_screen::getsizey()); }

// Time steps of the map's movement: frames of 60 or 120 a second, none while the game is paused.
float framestep(float perSecond)
{
    // Movement is scaled by the time passed, so its speed does not depend on the frame rate. A
    // frame of 50 ms counts as 3 steps at 60 a second.
    return g_pApp->IsPaused() ? 0.0f : zt_driver::getftimer() * perSecond / 1000.0f;
}
float t60() { return framestep(60.0f); }
float t120() { return framestep(120.0f); }

} // namespace

// ---- Life ----

HSWorldMap::HSWorldMap(HFMiniGame::ePlayerConf conf) : HSMiniGameBase(conf)
{
    gStartMem = int(zt_lowmem::getused());
    HNInputDevice* mouse = HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE);
    // The cast also gives null for a missing device, so this one test covers both an absent mouse
    // and one of another type.
    if (dynamic_cast<HNWiimoteMouse*>(mouse) != nullptr)
        mouse->AddListener(mButtonListener);
}

HSWorldMap::~HSWorldMap()
{
    // The map owns these three groups of objects. The lists are cleared afterwards so that they
    // hold no freed pointers during the rest of the teardown.
    for (HSWorldMapLocation* location : mLocations)
        delete location;
    for (HSBottomZoneText* text : mPageTexts)
        delete text;
    for (HSUnlockMessage* message : mUnlockMessages)
        delete message;
    mLocations.clear();
    mPageTexts.clear();
    mUnlockMessages.clear();
    // The pause buttons belong to the mini-game: the screen that shows them would delete them.
    if (mPauseScreen != nullptr)
        for (HFButton& button : mPauseButtons)
            mPauseScreen->RemoveWidget(&button);
    HNInputManager* input = HNInputManager::getinstance();
    HNInputDevice* mouse = input->FindDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE);
    if (mouse != nullptr && input->FindDefaultDevice(HNInputDevice::Device::WIIMOTE) != nullptr &&
        input->FindDefaultDevice(HNInputDevice::Device::MOUSE) != nullptr)
        mouse->RemoveListener(mButtonListener);
    mMovedWithDPad = false;
    zt_singleton<HFSoundManager>::getinstance()->StopAllMusics();
    HFUtils::LogMemUsage(gStartMem, "Worldmap");
}

void HSWorldMap::Load()
{
    HFMiniGame::Load();
    zt_singleton<HSCutsceneManager>::getinstance()->LoadCutsceneData(this);
}

void HSWorldMap::Start()
{
    SetCursorVisible(true);
    HFCursor::getinstance()->SetVisible(1);
    HFMiniGame::Start();
    SetLastUnlockedLocationInMap();
    zt_singleton<HFSoundManager>::getinstance()->PlaySound("music_worldmap", 1, 1, 1.0f, 1, nullptr, 0.0f);
    HSProfile* player = profile();
    // The same condition under which SetMainPage marks the place, so the map opens at the marker
    // that the player has to find.
    if (player->IsCutSceneWaiting() && player->mCutscenePriority == 0)
        WarpToLocation(player->mCutsceneLocation);
}

void HSWorldMap::ExitToMiniGame()
{
    // A next state beyond GAMESTATE_CREDITS leaves both the session and the level as they are.
    if (mNextGameState > GAMESTATE_CREDITS)
        return;
    HSTanzeline::getinstance()->SetMiniGame(mNextGameState, SESSIONTYPE_NONE, -1);
    // A map that was never loaded has no level to quit.
    if (mBase != nullptr)
        mBase->setflagquit(0);
}

void HSWorldMap::ButtonEventListener::OnEvent(const HNInputDevice::InputEvent& event)
{
    // Events of other types give null here and are ignored.
    if (auto* button = dynamic_cast<const HNMouseInterface::MouseButtonEvent*>(&event))
        mOwner->OnButtonEvent(*button);
}

// ---- Pages ----

void HSWorldMap::CreateGUIScreen()
{
    // The order matters: SetSameElementInAllPage and the title zone's Init work on the entries of
    // mPages, so both must follow the calls that create the pages.
    HSMiniGameBase::CreateGUIScreen();
    SetMainPage();
    for (int page = 1; page < PAGE_COUNT; page++)
        SetPlacePage(page);
    SetSameElementInAllPage();
    mTitleZone.Init(mPages, PAGE_COUNT);
    SetStartingScreen(zt_string(WORLDMAPPAGENAME[PAGE_MAIN]));
    InitBackGroundPicture();
}

void HSWorldMap::SetMainPage()
{
    mPages[PAGE_MAIN] = HNUtils::NewScreen(WORLDMAPPAGENAME[PAGE_MAIN]);

    mBackdrop.SetSprite("whiteBack");
    mBackdrop.SetPosition(kCentre);
    // Depths are counted from the near limit, and smaller ones lie in front: backdrop 21, map 19,
    // arrows 12, title band 11, pause menu 2.
    mBackdrop.SetZOrder(nearlimit() + 21.0f);
    mBackdrop.SetScale(100000.0f);

    mMapPicture.SetSprite("WorldMapView4:3");
    mMapPicture.SetZOrder(nearlimit() + 19.0f);
    mMapPicture.InitFade(true, 1.0f, -1, -1);
    // The window shows one screen of map pixels at scale 1, and starts near the map's bottom.
    if (HFSprite* sprite = mMapPicture.GetSprite()) {
        // The window is measured in 1/256 of the texture. A screen of 640 by 480 on a texture of
        // 1024 gives a window of 160 by 120, starting at y = 240 - 120 = 120, where YMax gives
        // 135.
        const float texture = sprite->GetTextureSize();
        sprite->SetWidth(256.0f * screenwidth() / texture);
        sprite->SetHeight(256.0f * screenheight() / texture);
        mMapPicture.SetSprite(sprite);
        sprite->SetY(240.0f - 256.0f * screenheight() / texture);
        mMapPicture.SetCenterPosition(kCentre);
    }
    // Must follow the window setup: the places are laid out relative to the window, and its
    // position is saved here for ReInit. The cutscene marker below in turn needs the places to
    // exist.
    InitLocation();

    HSProfile* player = profile();
    if (player->IsCutSceneWaiting() && player->mCutscenePriority == 0)
        if (HSWorldMapLocation* location = LocationOf(player->mCutsceneLocation, "SetMainPage"))
            location->SetEvent(HSWorldMapLocation::EVENT_CUTSCENE);

    mTitleZone.SetSpriteAcrossScreen("topZone");
    const float bandHeight = mTitleZone.GetHeight();
    // The band starts just above the screen, at its out position, and its in position is 2 units
    // below the top edge.
    mTitleZone.SetPosition({0.0f, -bandHeight});
    mTitleZone.mOutPosition = {0.0f, -bandHeight};
    mTitleZone.mInPosition = {0.0f, 2.0f};
    mTitleZone.SetZOrder(nearlimit() + 11.0f);
    SetArrows();
}

// One picture serves all four directions: up is used as drawn, down is mirrored with a negative
// height scale, and left and right are turned a quarter in opposite directions.
void HSWorldMap::SetArrows()
{
    for (HNPicture& arrow : mArrows) {
        arrow.SetSprite("Arrow");
        arrow.SetZOrder(nearlimit() + 12.0f);
    }
    HNPicture& up = mArrows[ARROW_UP];
    up.SetCenterPosition({128.0f, up.GetHeight() - 5.0f});
    up.SetAlpha(int(kArrowAlpha));
    HNPicture& down = mArrows[ARROW_DOWN];
    down.SetCenterPosition({128.0f, 256.0f - down.GetHeight()});
    down.SetScaleY(-1.0f);
    // Starts transparent, unlike the other three; RenderArrows fades it in as long as the window
    // can still move down.
    down.SetAlpha(0);
    HNPicture& left = mArrows[ARROW_LEFT];
    left.SetAngle(kQuarterTurn);
    left.SetCenterPosition({left.GetWidth() * 0.5f, 128.0f});
    left.SetAlpha(int(kArrowAlpha));
    HNPicture& right = mArrows[ARROW_RIGHT];
    right.SetAngle(-kQuarterTurn);
    right.SetCenterPosition({255.0f - right.GetWidth() * 0.5f, 128.0f});
    right.SetAlpha(int(kArrowAlpha));
}

// The window's top left corner, converted from map pixels to screen units. Subtracting it from a
// converted map position gives the position on screen.
zt_vector2d HSWorldMap::WindowOffset()
{
    return {HNUtils::GetLqdSizeFromRealWidth(float(mMapPicture.GetMapXInPixel())),
            HNUtils::GetLqdSizeFromRealHeight(float(mMapPicture.GetMapYInPixel()))};
}

void HSWorldMap::InitLocation()
{
    const zt_vector2d offset = WindowOffset();
    if (HFSprite* sprite = mMapPicture.GetSprite())
        mSavedMapPosition = {sprite->GetX(), sprite->GetY()};
    HSProfile* player = profile();
    for (int place = 0; place < kPlaceCount; place++) {
        auto* location = new HSWorldMapLocation;
        location->SetSprite("circle");
        location->SetCenterPosition({0.0f, 0.0f});
        location->SetPosition(HNUtils::GetLqdSizeFromRealSize(locationCirclePos[place]) - offset);
        location->SetLocationImage(HNUtils::GetLqdSizeFromRealSize(locationPos[place]) - offset,
                                   HNUtils::GetLqdSizeFromRealSize(locationSize[place]));
        location->SetEnable(player->mPlaceEnabled[place] != 0);
        // PlaceLocations uses this index to find the table rows of the place again.
        location->mIndex = place;
        mLocations.push_back(location);
    }
}

void HSWorldMap::SetPlacePage(int page)
{
    mPages[page] = HNUtils::NewScreen(WORLDMAPPAGENAME[page]);
    SetBackground(mPages[page], PAGEBACKGROUND[page]);
    // Page 0 is the map, so page 4, the community centre, is place 3.
    const int place = page - 1;
    const bool waitsForA = place == LOCATION_THEATRE || place == LOCATION_MUNICIPAL_THEATRE ||
                           place == LOCATION_COMMUNITY_CENTRE || place == LOCATION_HOME ||
                           place == LOCATION_DANCE_SCHOOL || place == LOCATION_OUTFIT_SHOP;
    if (waitsForA)
        AddAButtonHint(mPages[page]);
    auto* text = new HSBottomZoneText;
    HSTextIdList* ids = HSPageGenerator::NewTextIdList();
    HSPageGenerator::AddTextId(ids, PAGETEXTID[page]);
    text->Init(mPages[page], ids, false);
    text->SetZorderOfLabelDisplayed(nearlimit() + 3.0f);
    // Kept so that the destructor can delete it.
    mPageTexts.push_back(text);
}

void HSWorldMap::SetBackground(HFScreen* page, const char* sprite)
{
    HFImage* background =
        HNUtils::AddImage(page, "Background", sprite, {0.0f, 0.0f, nearlimit() + 21.0f}, {256.0f, 256.0f});
    background->SetZIndex(nearlimit() + 19.0f);
}

// The A picture with its text to the left, hidden until the page finds that A leads somewhere.
void HSWorldMap::AddAButtonHint(HFScreen* page)
{
    HFImage* image =
        HNUtils::AddImage(page, "AButton", "AButton", {230.0f, 231.0f, nearlimit() + 2.0f}, {13.3f, 16.15f});
    HFLabelDesc desc = HNUtils::LabelDesc("buttonALabel", "BUTTONA_", "MenuFont", {14.0f, 16.0f}, 2);
    HFLabel* label = HNUtils::AddLabel(page, desc);
    HFFont* fonts = HFFont::getinstance();
    // The size has to be set before the text is measured, because the measured width places the
    // label. With the picture at x = 230 and a text 40 wide, the label starts at 230 - 40 - 2 =
    // 188.
    fonts->SetFontSize(zt_string("MenuFont"), 14.0f, 16.0f);
    const float width = fonts->GetUnicodeTextPixelSize(zt_string("MenuFont"), label->GetText());
    label->MoveTo(image->GetX() - width - 2.0f, image->GetY() + 2.0f);
    label->SetZIndex(nearlimit() + 2.0f);
    label->SetVisible(0);
}

void HSWorldMap::SetSameElementInAllPage()
{
    // Starts at 1 because the hint belongs to the place pages, not to the map.
    for (int page = 1; page < PAGE_COUNT; page++)
        AddBButtonHint(mPages[page], "BUTTONB_");
}

void HSWorldMap::InitBackGroundPicture()
{
    mPauseBackground.SetSprite("PauseMenu");
    mPauseBackground.mVisible = false;
    mPauseBackground.SetCenterPosition(kCentre);
    // More than the 256 units of the screen, so the picture reaches past the edges.
    mPauseBackground.ScaleProportionnallyToLqdSize(290.0f, 290.0f);
    mPauseBackground.SetZOrder(nearlimit() + 2.0f);
    mPauseBackground.SetAlpha(255);
}

// ---- Movement ----

float HSWorldMap::XMax() const
{
    // The furthest window position that still lies inside the texture. For a window 160 wide it is
    // 255 - 160 = 95. Without a sprite the upper limit equals the lower one.
    const HFSprite* sprite = mMapPicture.GetSprite();
    return sprite != nullptr ? 255.0f - 256.0f * screenwidth() / sprite->GetTextureSize() : kScrollMin;
}

float HSWorldMap::YMax() const
{
    const HFSprite* sprite = mMapPicture.GetSprite();
    return sprite != nullptr ? 255.0f - 256.0f * screenheight() / sprite->GetTextureSize() : kScrollMin;
}

// Scrolls by elapsed time, so it suits a call per frame and stands still while the game is paused.
void HSWorldMap::MoveMapAndObject(zt_vector2d point) { MoveMap(point, t60()); }

// Applies the whole scroll at once, whatever the frame time and even during a pause; used for
// warps.
void HSWorldMap::MoveMapAndObjectWithoutDT(zt_vector2d point) { MoveMap(point, 1.0f); }

// The window moves in the texture while the picture stays put, and the places move the other way
// on screen. A limit is tested before the move, so the window may pass it by one step.
void HSWorldMap::MoveMap(zt_vector2d point, float step)
{
    HFSprite* sprite = mMapPicture.GetSprite();
    if (sprite == nullptr)
        return;
    const float texture = sprite->GetTextureSize();
    const float scale = mMapPicture.GetScale();
    // k is a distance in 1/256 of the texture. The window moves by k / scale because a zoomed map
    // shows each texture unit larger; on screen the shift is then the same at any zoom, so the
    // places move by k without the division. On a texture of 1024, k = 1 is 4 map pixels.
    auto shiftx = [&](float k) {
        sprite->SetX(sprite->GetX() + step * k / scale);
        for (HSWorldMapLocation* location : mLocations)
            location->MoveAllX(-step * HNUtils::GetLqdSizeFromRealWidth(k / 256.0f * texture));
    };
    auto shifty = [&](float k) {
        sprite->SetY(sprite->GetY() + step * k / scale);
        for (HSWorldMapLocation* location : mLocations)
            location->MoveAllY(-step * HNUtils::GetLqdSizeFromRealHeight(k / 256.0f * texture));
    };
    // Between 60 and 196 nothing moves. At 226 the speed is (226 - 196) / 60 = 0.5 units per step,
    // and a point far off the screen gives a proportionally larger one.
    if (point.x > kScrollRight && sprite->GetX() <= XMax())
        shiftx((point.x - kScrollRight) / kScrollRamp);
    if (point.x < kScrollLeft && sprite->GetX() >= kScrollMin)
        shiftx(-(kScrollLeft - point.x) / kScrollRamp);
    if (point.y > kScrollRight && sprite->GetY() <= YMax())
        shifty((point.y - kScrollRight) / kScrollRamp);
    if (point.y < kScrollLeft && sprite->GetY() >= kScrollMin)
        shifty(-(kScrollLeft - point.y) / kScrollRamp);
}

void HSWorldMap::WarpToLocation(UnlockableLocation place)
{
    // The place indexes locationWarp, so a value outside the table leaves the map where it is.
    if (place < 0 || place >= kPlaceCount)
        return;
    MoveMapAndObjectWithoutDT(locationWarp[place]);
}

// Turns the pad into a pretended pointer at the screen's edge and lets MoveMap do the scrolling,
// so pad and pointer share the same limits and speed.
void HSWorldMap::UpdateMoveWithDPad()
{
    HFInput* input = HFInput::getinstance();
    auto held = [input](HFInput::eButtons button) { return input->GetButtonState(button) == HFInput::HELD; };
    mMovedWithDPad = false;
    // The centre lies in the zone where MoveMap does nothing, so with no button held the call at
    // the end has no effect.
    zt_vector2d target = kCentre;
    bool across = false;
    // Left wins when both left and right are held, and up wins over down below.
    if (held(HFInput::WPAD_LEFT))
        target = {0.0f, 128.0f}, across = true;
    else if (held(HFInput::WPAD_RIGHT))
        target = {255.0f, 128.0f}, across = true;
    if (held(HFInput::WPAD_UP)) {
        // With left held too, {0, 128} becomes the corner {0, 0}, which scrolls diagonally; alone,
        // up aims at the middle of the top edge.
        target = across ? target - zt_vector2d(0.0f, 128.0f) : zt_vector2d(128.0f, 0.0f);
        mMovedWithDPad = true;
    } else if (held(HFInput::WPAD_DOWN)) {
        target = across ? target + zt_vector2d(0.0f, 128.0f) : zt_vector2d(128.0f, 255.0f);
        mMovedWithDPad = true;
    }
    mMovedWithDPad = mMovedWithDPad || across;
    MoveMapAndObject(target);
}

// The places scale about the screen centre with the map and keep their circle beside their
// drawing.
void HSWorldMap::ScaleALL(float rate)
{
    // The rate is added to the scale rather than multiplied, so the zoom advances evenly: a rate
    // of 0.01 adds 0.01 per 60th of a second.
    const float delta = rate * t60();
    // The old scale is kept because the places move by the ratio between the new scale and this
    // one.
    mPreviousScale = mMapPicture.GetScale();
    const float scale = mPreviousScale + delta;
    mMapPicture.SetScale(scale);
    for (HSWorldMapLocation* location : mLocations) {
        location->ScaleAll(delta);
        const zt_vector2d hit = location->mHitArea.GetCenterPosition();
        const zt_vector2d c = hit - kCentre;
        // The move that keeps the hit area over its drawing. For an area 40 units right of the
        // centre and a zoom from 1 to 1.05 it is 40 * 1.05 - 40 = 2 units. An area 1 unit away
        // would move 0.05, less than kLeastZoomMove, and stays.
        const zt_vector2d m = c / mPreviousScale * scale - c;
        // The gap between hit area and circle, grown by the same ratio. It has to be taken before
        // the hit area moves.
        const zt_vector2d d = (location->GetCenterPosition() - hit) * scale / mPreviousScale;
        if (m.Length() >= kLeastZoomMove)
            location->mHitArea.Move(m);
        // Read again after the move, so the circle follows where the hit area really is, even when
        // the move was too small to be made.
        const zt_vector2d circle = location->mHitArea.GetCenterPosition() + d;
        location->mEventMarker.SetCenterPosition(circle);
        location->SetCenterPosition(circle);
    }
}

// Drifts the map towards a point during the zoom, one time step per call. The first call stores
// the starting distance, and the drift ends once the remaining distance is about a tenth of it.
void HSWorldMap::MoveMapAndObjectTo(zt_vector2d point)
{
    HFSprite* sprite = mMapPicture.GetSprite();
    if (sprite == nullptr)
        return;
    const float t = t120();
    zt_vector2d d = point - kCentre;
    const float len = d.Length();
    // Zero means that no drift has begun; ReInit sets it back to zero for the next zoom.
    if (mZoomStartDistance == 0.0f)
        mZoomStartDistance = len;
    // A place that starts at the centre has nowhere to drift to (and no distance to divide by).
    if (mZoomStartDistance == 0.0f)
        return;
    // Starts at 3.9 + 1 = 4.9 and falls as the point nears the centre. From a start of 50 units it
    // reaches 4.0, the stop, at a distance of 5. Since it also divides the step below, the drift
    // speeds up slightly on the way.
    const float div = 3.9f + len / mZoomStartDistance;
    if (div <= 4.0f)
        return;
    // Only the direction is kept; the speed comes from the time step and div.
    if (len != 0.0f)
        d = d / len;

    const float w = screenwidth();
    const float h = screenheight();
    const float s = mMapPicture.GetScale();
    // The number 1024 stands where MoveMap uses the texture size, so the conversions in this
    // method hold for a map texture of 1024 pixels.
    const float left = mMapPicture.GetTLCorner().x * w / 1024.0f / s;
    const float top = mMapPicture.GetTLCorner().y * h / 1024.0f / s;
    const float right = 256.0f - mMapPicture.GetBRCorner().x * w / 1024.0f / s;
    const float bottom = 256.0f - mMapPicture.GetBLCorner().y * h / 1024.0f / s;
    mEdgeHit[EDGE_LEFT] = mEdgeHit[EDGE_LEFT] || sprite->GetX() < left;
    mEdgeHit[EDGE_TOP] = mEdgeHit[EDGE_TOP] || sprite->GetY() < top;
    mEdgeHit[EDGE_BOTTOM] = mEdgeHit[EDGE_BOTTOM] || sprite->GetY() > bottom;
    mEdgeHit[EDGE_RIGHT] = mEdgeHit[EDGE_RIGHT] || sprite->GetX() > right;
    // An edge once hit keeps the drift away from it for the rest of the zoom.
    if (mEdgeHit[EDGE_LEFT])
        d.x = -kEdgeDrift;
    if (mEdgeHit[EDGE_TOP])
        d.y = -kEdgeDrift;
    if (mEdgeHit[EDGE_RIGHT])
        d.x = kEdgeDrift;
    if (mEdgeHit[EDGE_BOTTOM])
        d.y = kEdgeDrift;

    const zt_vector2d u{d.x * w / 256.0f / div, d.y * h / 256.0f / div};
    mMapPicture.Scroll(t * u.x, t * u.y);
    for (HSWorldMapLocation* location : mLocations) {
        // The places move against the window, as in MoveMap. Here the window's step is not divided
        // by the scale, so the places' step is multiplied by it instead.
        location->MoveAllX(-t * s * HNUtils::GetLqdSizeFromRealWidth(1024.0f * u.x / 256.0f));
        location->MoveAllY(-t * s * HNUtils::GetLqdSizeFromRealHeight(1024.0f * u.y / 256.0f));
    }
}

// Undoes a zoom and its drift. Scale and window position must be restored before PlaceLocations,
// which computes the places' screen positions from the window.
void HSWorldMap::ReInit()
{
    SetLastUnlockedLocationInMap();
    mMapPicture.SetScale(1.0f);
    if (HFSprite* sprite = mMapPicture.GetSprite()) {
        sprite->SetX(mSavedMapPosition.x);
        sprite->SetY(mSavedMapPosition.y);
    }
    PlaceLocations();
    // The edge flags are only ever set during a drift, so without this the next zoom would start
    // with the old edges still counted as hit.
    for (bool& hit : mEdgeHit)
        hit = false;
    mZoomStartDistance = 0.0f;
}

// Repeats the layout of InitLocation on the existing objects, so their enabled state and events
// are not rebuilt. The marker takes its position last, from the circle already placed.
void HSWorldMap::PlaceLocations()
{
    const zt_vector2d offset = WindowOffset();
    for (HSWorldMapLocation* location : mLocations) {
        const int place = location->mIndex;
        location->SetPosition(HNUtils::GetLqdSizeFromRealSize(locationCirclePos[place]) - offset);
        location->mHitArea.SetCenterPosition(HNUtils::GetLqdSizeFromRealSize(locationPos[place]) - offset);
        location->SetScale(1.0f);
        location->mHitArea.SetScale(1.0f);
        location->mEventMarker.SetScale(1.0f);
        location->mEventMarker.SetPosition(location->GetPosition());
    }
}

// ---- Drawing ----

void HSWorldMap::Render()
{
    // Only the oldest message is drawn; the others wait behind it in the list.
    if (!mUnlockMessages.empty())
        mUnlockMessages.front()->Render();
    mBackdrop.Render();
    // Once the ending has started, just the message and the backdrop remain on screen.
    if (mEndingStarted)
        return;
    mTitleZone.Render();
    mMapPicture.Render();
    mPauseBackground.Render();
    // A chosen place keeps the circles on screen during its zoom, but the arrows are drawn only
    // while the map can be scrolled.
    if (mMapState == MAPSTATE_MAP || mMapState == MAPSTATE_CHOSEN)
        for (HSWorldMapLocation* location : mLocations)
            location->RenderAll();
    if (mMapState == MAPSTATE_MAP)
        RenderArrows();
}

void HSWorldMap::RenderArrows()
{
    const HFSprite* sprite = mMapPicture.GetSprite();
    if (sprite == nullptr)
        return;
    const float t = t60();
    // An arrow fades out when the window has reached the limit on its side and returns when it can
    // move that way again. The fade advances only when the arrows are drawn, so in other map
    // states the alphas keep their values.
    FadeArrows(ARROW_UP, !(sprite->GetY() > kScrollMin), t);
    FadeArrows(ARROW_DOWN, !(sprite->GetY() <= YMax()), t);
    FadeArrows(ARROW_LEFT, !(sprite->GetX() > kScrollMin), t);
    FadeArrows(ARROW_RIGHT, !(sprite->GetX() < XMax()), t);
    for (HNPicture& arrow : mArrows)
        arrow.Render();
}

void HSWorldMap::FadeArrows(Arrow arrow, bool out, float t60)
{
    HNPicture& picture = mArrows[arrow];
    // At 60 frames a second an arrow at 170 goes to 160, then 150, and so on. The clamp keeps a
    // long frame from overshooting 0 or 170, and a pause gives a step of zero, which leaves the
    // alpha unchanged.
    float alpha = float(picture.GetAlpha()) + (out ? -kArrowFadeRate : kArrowFadeRate) * t60;
    HFUtils::Clamp(alpha, 0.0f, kArrowAlpha);
    picture.SetAlpha(int(alpha));
}
