// The world map from frame to frame: the map states from the fade-in to a place page and back,
// the pointer's focus on places, choosing a place, where each page leads, the cutscenes that wait
// at places or play at once, and the walkthrough's unlock messages.
#include "game/frontend/HSWorldMap.hpp"

#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/career/HSCutsceneManager.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/frontend/HSUnlockMessage.hpp"
#include "game/frontend/HSWorldMapLocation.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"

namespace {

// The last chapter of the story; above it the ending comes.
constexpr int kLastChapter = 6;

bool paused() { return g_pApp->IsPaused(); }
HSProfile* profile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }
HSCutsceneManager* cutscenes() { return zt_singleton<HSCutsceneManager>::getinstance(); }
// A current ID of -1 stands for no cutscene; focus, messages, pausing and page updates depend on
// this test.
bool cutsceneplays() { return cutscenes()->mCurrentId != -1; }
HFCursor* cursor() { return HFCursor::getinstance(); }

void setpointer(CURSOR_STATE state)
{
    // A clicked pointer keeps its state, so a change of focus in the middle of a click doesn't
    // replace it.
    if (cursor()->GetCurrentState() != CURSOR_CLICKED)
        cursor()->SetCurrentState(state);
}

// Undoes the focus on the place alone. mSelectedLocation is left as it is, so the callers must
// clear or replace it themselves.
void unfocus(HSWorldMapLocation* location)
{
    location->OnEvent(PictureEvent_PointerLeft, -1.0f);
    location->SetSprite("circle");
}

// The place whose stage shows the last unlocked show (41 to 46): the community centre shows 1
// to 3, the municipal theatre 4 and 5, the theatre the sixth; none for another value.
int stageofshow(int show)
{
    if (show >= LEVEL_SHOW_1 && show <= LEVEL_SHOW_1 + 2)
        return LOCATION_COMMUNITY_CENTRE;
    if (show == LEVEL_SHOW_1 + 3 || show == LEVEL_SHOW_1 + 4)
        return LOCATION_MUNICIPAL_THEATRE;
    if (show == LEVEL_SHOW_6)
        return LOCATION_THEATRE;
    // -1 equals no place index. A caller that adds 1 to get a page must rule it out first, or it
    // would land on page 0, the map itself.
    return -1;
}

// The last unlocked show is due when it is the show of the player's chapter.
bool showdue(const HSProfile& player) { return player.mLastShow - LEVEL_NO_SHOW == player.mChapter; }

// The game state a cutscene that ends at a place leads to, by the chapter; GAMESTATE_NONE for
// none.
GameState afterCutscene(int place, const HSProfile& player)
{
    const int chapter = player.mChapter;
    if (place == LOCATION_DANCE_SCHOOL)
        return player.mExamAvailable != 0 ? GAMESTATE_FULL_EXAM : GAMESTATE_TRAINING_MENU;
    const bool community = place == LOCATION_COMMUNITY_CENTRE && chapter >= 1 && chapter <= 3;
    const bool municipal = place == LOCATION_MUNICIPAL_THEATRE && (chapter == 4 || chapter == 5);
    const bool theatre = place == LOCATION_THEATRE && chapter == kLastChapter;
    // Relies on the show states being consecutive: chapter 4 at the municipal theatre gives
    // GAMESTATE_SHOW_1 - 1 + 4, the fourth show. The chapter ranges above keep the sum between the
    // first and the sixth show.
    if (community || municipal || theatre)
        return GameState(GAMESTATE_SHOW_1 - 1 + chapter);
    return GAMESTATE_NONE;
}

} // namespace

// ---- The frame ----

void HSWorldMap::Update()
{
    if (paused())
        ProcessCursorFocusing();
    // While a cutscene without priority waits for the player, this holds in frame after frame, so
    // StartWaitingCutscene must bear being called repeatedly.
    if (profile()->IsCutSceneWaiting() && !cutsceneplays())
        StartWaitingCutscene();
    // Comes before UpdateMap, so that a return requested by the end of a cutscene is already seen
    // by UpdatePage in the same frame.
    CheckIfACutSceneIsFinishedAndRedirectToLocation();
    if (!paused())
        ManageUnlockMessage();
    HSMiniGameBase::Update();
    HSMenuBase::Update();
    // Once the map is being left, its states stand still, while the base classes and the ending
    // are still updated.
    if (!mLeaving) {
        if (!cutsceneplays())
            mTitleZone.MoveInAndOut(mSelectedLocation != nullptr);
        UpdateMap();
    }
    UpdateEndOfGame();
}

// A cutscene with priority plays at once over the map; one without waits at its place.
void HSWorldMap::StartWaitingCutscene()
{
    HSProfile* player = profile();
    if (player->mCutscenePriority != 0) {
        cutscenes()->Init(mPages[PAGE_MAIN]);
        cutscenes()->StartCutscene(unsigned(player->mCutsceneId), false);
        // ManageUnlockMessage, which otherwise sets the pointer's visibility in each unpaused
        // frame, returns early during a cutscene, so the pointer stays hidden until the cutscene
        // is over.
        SetCursorVisible(false);
        cursor()->SetVisible(0);
        return;
    }
    HSWorldMapLocation* location = LocationOf(player->mCutsceneLocation, nullptr);
    // The mark is set only when it differs, since this runs again in each frame in which the
    // cutscene waits.
    if (location != nullptr && location->GetEvent() != HSWorldMapLocation::EVENT_CUTSCENE)
        location->SetEvent(HSWorldMapLocation::EVENT_CUTSCENE);
}

// The usual round is FADE_IN, MAP, CHOSEN, ZOOM, PAGE, then FADE_IN again with mReturnRequested
// set, RETURN and MAP. One state runs per frame: a state set by a handler takes effect in the next
// frame.
void HSWorldMap::UpdateMap()
{
    switch (mMapState) {
    case MAPSTATE_FADE_IN: UpdateFadeIn(); break;
    case MAPSTATE_MAP: UpdatePlainMap(); break;
    case MAPSTATE_CHOSEN: UpdateChosen(); break;
    case MAPSTATE_ZOOM: UpdateZoom(); break;
    case MAPSTATE_RETURN: UpdateReturn(); break;
    case MAPSTATE_PAGE: UpdatePage(); break;
    default: break;
    }
}

void HSWorldMap::UpdateFadeIn()
{
    // A finished fade with alpha 0 is a finished fade-out, so the map doesn't count as visible
    // yet. Until it does, the places are told to fade in with it.
    if (!mMapPicture.IsFadeFinished() || mMapPicture.GetAlpha() == 0) {
        for (HSWorldMapLocation* location : mLocations)
            location->Fade(true, 0.2f, 0.01f);
        return;
    }
    // The start and the way back from a page share this state; the flag tells them apart. At the
    // start the map is usable at once, while a return still has to undo the zoom in
    // MAPSTATE_RETURN.
    if (!mReturnRequested) {
        mMapState = MAPSTATE_MAP;
        return;
    }
    mMapPicture.InitFade(true, 1.0f, -1, -1);
    // Cleared here and not in UpdatePage, because the test above still needs it. Resetting
    // mCurrentPage also lets ManageUnlockMessage show the pointer again.
    mReturnRequested = false;
    mCurrentPage = kNoPage;
    mMapState = MAPSTATE_RETURN;
}

// The pointer (its centre, stretched so that the whole hand reaches the screen's edges) focuses
// places and scrolls the map, unless the d-pad moved it this frame. A hidden pointer has no
// position: it neither focuses nor scrolls.
void HSWorldMap::UpdatePlainMap()
{
    HFCursor* pointer = cursor();
    // A disabled pointer stops the d-pad scrolling as well; a merely hidden one skips only the
    // block below.
    if (!pointer->IsEnabled())
        return;
    if (pointer->IsVisible() == 1) {
        const zt_vector2d c = pointer->GetCenterPosition();
        const zt_vector2d h = pointer->GetDimension() * 0.5f;
        const zt_vector2d q{HFUtils::Scale(h.x, 256.0f, 0.0f, 256.0f, c.x),
                            HFUtils::Scale(h.y, 256.0f, 0.0f, 256.0f, c.y)};
        // The focus is settled first, so that an A press in this frame goes to the place now under
        // the pointer.
        UpdateFocus(GetEnablePictureUnderPosition(q));
        ProcessPlayerAction();
        if (!mMovedWithDPad)
            MoveMapAndObject(q);
    }
    UpdateMoveWithDPad();
}

void HSWorldMap::UpdateChosen()
{
    // Saved before UpdateZoom starts to drift and scale the map. This state first runs in the
    // frame after the choice, so the last scroll of the plain map is included.
    if (HFSprite* sprite = mMapPicture.GetSprite())
        mSavedMapPosition = {sprite->GetX(), sprite->GetY()};
    mMapPicture.InitFade(false, 0.5f, -1, -1);
    // The chosen place has been drawn once since it was chosen.
    if (mSelectedLocation != nullptr && !mSelectedLocation->mZoomPending)
        mMapState = MAPSTATE_ZOOM;
}

void HSWorldMap::UpdateZoom()
{
    if (mSelectedLocation == nullptr)
        return;
    // At scale 1.2 the page takes over. mPageEntryPending makes UpdatePage do the entry steps
    // once, and not in each frame of the page.
    if (mMapPicture.GetScale() >= 1.2f && !paused()) {
        mPageEntryPending = true;
        mMapState = MAPSTATE_PAGE;
        // Holds a place index, not a Page value: place 0 belongs to page 1, so screen names and
        // titles are looked up with an added 1, but mPageTexts without it.
        mCurrentPage = mSelectedLocation->mIndex;
    } else {
        ScaleALL(0.005f);
    }
    // The centre is read anew in each frame, because the place itself moves and grows with the
    // map.
    MoveMapAndObjectTo(mSelectedLocation->mHitArea.GetCenterPosition());
}

void HSWorldMap::UpdateReturn()
{
    if (mMapPicture.IsFadeFinished() && mMapPicture.GetAlpha() != 0) {
        mMapState = MAPSTATE_MAP;
        for (HSWorldMapLocation* location : mLocations)
            location->mZoomPending = false;
        return;
    }
    // Repeated until the fade-in is over, so the map has its old position and scale before the
    // player can scroll or choose again.
    ReInit();
    for (HSWorldMapLocation* location : mLocations)
        location->Fade(true, 0.2f, 0.01f);
}

void HSWorldMap::UpdatePage()
{
    // The entry below waits while a cutscene plays. If the cutscene then leads back to the map,
    // ReturnToWorlMap drops the pending entry and the text box is never shown.
    if (cutsceneplays()) {
        mTitleZone.MoveInAndOut(false);
        return;
    }
    HSBottomZoneText* text = mPageTexts[mCurrentPage];
    if (text->mState != BOTTOMZONE_HIDDEN)
        text->Update();
    if (mPageEntryPending && !paused()) {
        text->Enter();
        // mPageName was set when the place was chosen; the A hint is adjusted for the same page.
        SetNextScreenAfterExitingEffect(mPageName);
        UpdateButtonForThisLocation(mPageName);
        mPageEntryPending = false;
    }
    if (!mReturnRequested)
        return;
    // Leaving takes several frames: a shown box is told to exit, and only when it is hidden does
    // the map come back. A box that is still moving is left to finish. One that never entered is
    // already hidden, so the return starts at once.
    if (text->mState == BOTTOMZONE_SHOWN)
        text->Exit();
    if (text->mState == BOTTOMZONE_HIDDEN) {
        zt_singleton<HFSoundManager>::getinstance()->PlaySound("mec_location_to_worldmap", 0, 1, 1.0f, 0, nullptr,
                                                               0.0f);
        SetNextScreenAfterExitingEffect(zt_string(WORLDMAPPAGENAME[PAGE_MAIN]));
        // mReturnRequested stays set on purpose; UpdateFadeIn needs it to recognise the return.
        mMapState = MAPSTATE_FADE_IN;
    }
}

int HSWorldMap::GetPausableMinigame()
{
    if (cutsceneplays())
        return 0;
    return mMapState == MAPSTATE_MAP || mMapState == MAPSTATE_PAGE ? 1 : 0;
}

HSWorldMapLocation* HSWorldMap::LocationOf(int place, const char* caller)
{
    if (place >= 0 && place < int(mLocations.size()))
        return mLocations[place];
    if (caller != nullptr && place != LOCATION_NONE) {
        const std::string text =
            std::string("HSWorldMap::") + caller + ":\n place " + std::to_string(place) + " is not on the map";
        zt_driver::messagebox(const_cast<char*>(text.c_str()));
    }
    return nullptr;
}

void HSWorldMap::SetLastUnlockedLocationInMap()
{
    HSProfile* player = profile();
    if (player->mChapter > kLastChapter || player->mCurrentLocation == LOCATION_NONE)
        return;
    if (HSWorldMapLocation* location = LocationOf(player->mCurrentLocation, nullptr))
        location->SetEvent(HSWorldMapLocation::EVENT_NEW);
}

// ---- Focus and choice ----

void HSWorldMap::UpdateFocus(HSWorldMapLocation* location)
{
    if (paused())
        return;
    // No place under the pointer: the old focus is undone once, and further frames over empty map
    // stop at the next test.
    if (location == nullptr) {
        if (mSelectedLocation == nullptr)
            return;
        setpointer(CURSOR_NORMAL);
        unfocus(mSelectedLocation);
        mSelectedLocation = nullptr;
        mTitleZone.UpdateText(zt_string(WORLDMAPLOCATIONID[PAGE_MAIN]));
        return;
    }
    const bool first = mSelectedLocation == nullptr;
    // The old place must lose its focus before mSelectedLocation is overwritten below.
    if (!first && location != mSelectedLocation)
        unfocus(mSelectedLocation);
    location->OnEvent(PictureEvent_PointerEntered, -1.0f);
    mSelectedLocation = location;
    location->SetSprite("circleOver");
    // Title 0 is that of the map itself, so the place's title is one further on.
    mTitleZone.UpdateText(zt_string(WORLDMAPLOCATIONID[location->mIndex + 1]));
    // Moving straight from one place to another leaves the pointer's state alone, as it already
    // shows a focus.
    if (first)
        setpointer(CURSOR_FOCUS);
}

HSWorldMapLocation* HSWorldMap::GetEnablePictureUnderPosition(zt_vector2d point)
{
    // Where hit areas overlap, the enabled place with the lowest index wins.
    for (HSWorldMapLocation* location : mLocations)
        if (location->IsEnabled() && location->IsPositionInsidePicture(point))
            return location;
    return nullptr;
}

void HSWorldMap::ProcessPlayerAction()
{
    if (paused() || mSelectedLocation == nullptr)
        return;
    switch (HFInput::getinstance()->GetButtonState(HFInput::WPAD_A)) {
    case HFInput::RELEASED: mSelectedLocation->OnEvent(PictureEvent_AReleased, -1.0f); break;
    case HFInput::HELD: mSelectedLocation->OnEvent(PictureEvent_AHeld, -1.0f); break;
    case HFInput::PRESSED:
        ChooseLocation(mSelectedLocation);
        zt_singleton<HFSoundManager>::getinstance()->PlaySound("mec_worldmap_to_location", 0, 1, 1.0f, 0, nullptr,
                                                               0.0f);
        break;
    default: break;
    }
}

void HSWorldMap::ChooseLocation(HSWorldMapLocation* location)
{
    location->OnEvent(PictureEvent_APressed, -1.0f);
    // Takes the pointer's focus off the place, but mSelectedLocation keeps pointing to it: the
    // zoom, the page and its buttons still need it.
    location->OnEvent(PictureEvent_PointerLeft, -1.0f);
    HSProfile* player = profile();
    const int place = location->mIndex;
    player->mLastChosenPlace = UnlockableLocation(place);
    mPageName = WORLDMAPPAGENAME[place + 1];
    // Holds UpdateChosen back until the place has been drawn, which clears the flag.
    location->mZoomPending = true;
    if (player->IsCutSceneWaiting() && player->mCutsceneLocation == place) {
        location->SetEvent(HSWorldMapLocation::EVENT_NONE);
        cutscenes()->Init(mPages[PAGE_MAIN]);
        // The ID must be read before the profile's cutscene data is reset in the next line. The
        // zoom goes on under the cutscene, and the page waits for its end.
        cutscenes()->StartCutscene(unsigned(player->mCutsceneId), true);
        player->ResetCutSceneInfo();
        zt_singleton<HSWalkthroughManager>::getinstance()->UpdateAccessibleLevels(player);
    }
    mMapState = MAPSTATE_CHOSEN;
}

// ---- The place pages ----

void HSWorldMap::OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event)
{
    if (paused())
        return;
    const bool released = event.mState == HFInput::RELEASED;
    // While a message is up it takes all button events, so A can't also act on the page behind it.
    // Exit only starts the closing; UpdateUnlockMessage deletes the box once it is finished.
    if (mUnlockMessageShown) {
        if (!mUnlockMessages.empty() && mUnlockMessages.front()->mWaitingForPlayer && released &&
            event.mButton == HFInput::WPAD_A)
            mUnlockMessages.front()->Exit();
        return;
    }
    // Acting on the release, and only with the text box fully shown, keeps the press that chose
    // the place from also triggering the page.
    if (cutsceneplays() || mSelectedLocation == nullptr ||
        mPageTexts[mSelectedLocation->mIndex]->mState != BOTTOMZONE_SHOWN || !released)
        return;
    if (event.mButton == HFInput::WPAD_B) {
        mReturnRequested = true;
        return;
    }
    if (event.mButton != HFInput::WPAD_A)
        return;
    if (mMapState == MAPSTATE_PAGE) {
        const int place = mSelectedLocation->mIndex;
        if (place == LOCATION_DANCE_SCHOOL)
            mNextGameState = profile()->mExamAvailable != 0 ? GAMESTATE_FULL_EXAM : GAMESTATE_TRAINING_MENU;
        else if (place == LOCATION_HOME)
            mNextGameState = GAMESTATE_HOME;
        else if (place == LOCATION_OUTFIT_SHOP)
            mNextGameState = GAMESTATE_SHOP;
        if (place == LOCATION_DANCE_SCHOOL || place == LOCATION_HOME || place == LOCATION_OUTFIT_SHOP)
            LeaveForMiniGame();
    }
    // Does nothing for the dance school, home and the shop, because stageofshow names only the
    // three stages.
    LaunchShowIfUnlocked();
}

// A stage leads to its show when that show is the last unlocked one and the player's chapter's.
void HSWorldMap::LaunchShowIfUnlocked()
{
    if (mMapState != MAPSTATE_PAGE || mSelectedLocation == nullptr)
        return;
    const HSProfile* player = profile();
    if (!showdue(*player) || stageofshow(player->mLastShow) != mSelectedLocation->mIndex)
        return;
    // The fourth show, LEVEL_SHOW_1 + 3, gives GAMESTATE_SHOW_1 + 3, the same state that
    // afterCutscene gives for chapter 4.
    mNextGameState = GameState(GAMESTATE_SHOW_1 + player->mLastShow - LEVEL_SHOW_1);
    LeaveForMiniGame();
}

// The A hint of a stage shows only while its show is due; the dance school, home and the shop
// always keep theirs.
void HSWorldMap::UpdateButtonForThisLocation(zt_string pageName)
{
    for (int page : {PAGE_DANCE_SCHOOL, PAGE_HOME, PAGE_SHOP})
        if (pageName == WORLDMAPPAGENAME[page])
            return;
    HFScreen* screen = HFScreenManager::getinstance()->GetScreen(pageName);
    if (screen == nullptr)
        return;
    HFWidget* image = screen->GetWidgetByName(zt_string("AButton"));
    HFWidget* label = screen->GetWidgetByName(zt_string("buttonALabel"));
    if (image == nullptr || label == nullptr)
        return;
    const HSProfile* player = profile();
    const int stage = stageofshow(player->mLastShow);
    // The test for stage >= 0 must come before the lookup: with -1 the index would be 0, the map's
    // own page name.
    const bool shown = showdue(*player) && stage >= 0 && pageName == WORLDMAPPAGENAME[stage + 1];
    image->SetVisible(shown ? 1 : 0);
    label->SetVisible(shown ? 1 : 0);
}

// ---- Cutscenes ----

void HSWorldMap::CheckIfACutSceneIsFinishedAndRedirectToLocation()
{
    if (!cutscenes()->mFinished)
        return;
    zt_singleton<HSProfileManager>::getinstance()->SaveAllProfiles();
    cutscenes()->Reset();
    // Without a page, the cutscene played over the map or ended before the zoom did. Then nothing
    // is redirected, and a zoom under way ends on its page as usual.
    const GameState next = mCurrentPage == kNoPage ? GAMESTATE_NONE : afterCutscene(mCurrentPage, *profile());
    if (next != GAMESTATE_NONE) {
        mNextGameState = next;
        LeaveForMiniGame();
        mTitleZone.SetVisible(mPages[PAGE_MAIN], false);
    } else if (mCurrentPage != kNoPage) {
        // A cutscene at a place that leads nowhere, such as home, ends on the map and not on the
        // place's page.
        ReturnToWorlMap();
    }
}

void HSWorldMap::ReturnToWorlMap()
{
    mReturnRequested = true;
    // Otherwise UpdatePage would bring in the text box of a page that is being left.
    mPageEntryPending = false;
    if (mEndOfGame) {
        ReturnToWorldMapEndGame();
        return;
    }
    if (mSelectedLocation != nullptr) {
        unfocus(mSelectedLocation);
        mSelectedLocation = nullptr;
    }
}

// ---- Unlock messages ----

void HSWorldMap::ManageUnlockMessage()
{
    if (cutsceneplays())
        return;
    bool pointer = false;
    // The pointer shows only on the plain map with no page, and not in a frame that takes in new
    // messages.
    if (!CheckForAUnlockMessage())
        pointer = mCurrentPage == kNoPage && mMapState == MAPSTATE_MAP;
    SetCursorVisible(pointer);
    cursor()->SetVisible(pointer ? 1 : 0);
    UpdateUnlockMessage();
}

// Every queued message becomes a box. The first box enters when the list was empty; one already
// on screen goes on as it is.
bool HSWorldMap::CheckForAUnlockMessage()
{
    if (mEndOfGame)
        return false;
    HSWalkthroughManager* walkthrough = zt_singleton<HSWalkthroughManager>::getinstance();
    // Must be read before the loop fills the list; otherwise a box already on screen couldn't be
    // told from a new first one and would enter a second time.
    const bool wasEmpty = mUnlockMessages.empty();
    bool added = false;
    while (!walkthrough->IsUnlockMessageEmpty()) {
        const UnlockMessageInformation information = walkthrough->GetNextUnlockMessage();
        auto* box = new HSUnlockMessage;
        box->Init(mPages[PAGE_MAIN], HSUnlockMessage::GetTextDependOnMessageInfo(information));
        box->SetZorderOfLabelDisplayed(zt_driver::getznearlimit() + 3.0f);
        // Boxes wait hidden in the queue until ShowNextUnlockMessage brings each to the front. The
        // list owns them.
        box->SetVisible(false);
        box->SetImageDependOnType(box->GetImageType(information.mType));
        mUnlockMessages.push_back(box);
        added = true;
    }
    if (!added)
        return false;
    if (wasEmpty)
        ShowNextUnlockMessage();
    mUnlockMessageShown = true;
    return true;
}

void HSWorldMap::UpdateUnlockMessage()
{
    if (mUnlockMessages.empty())
        return;
    // After the story the last box isn't run to its end but starts the ending. With two boxes
    // queued, the first is shown and deleted as usual, and the next frame finds one left and calls
    // InitEndOfGame.
    if (profile()->mChapter > kLastChapter && mUnlockMessages.size() == 1) {
        InitEndOfGame();
        return;
    }
    HSUnlockMessage* box = mUnlockMessages.front();
    box->Update();
    if (!box->mFinished)
        return;
    // Deleting comes first, because ShowNextUnlockMessage works on the front of the list, which
    // must be the next box by then.
    DeleteFirstUnlockMessage();
    if (!mUnlockMessages.empty())
        ShowNextUnlockMessage();
    else
        mUnlockMessageShown = false;
}

void HSWorldMap::ShowNextUnlockMessage()
{
    // The list must not be empty, as front() has no defined result then; both callers make sure of
    // it.
    mUnlockMessages.front()->Enter(mPages[PAGE_MAIN]);
    mUnlockMessages.front()->SetVisible(true);
}

void HSWorldMap::DeleteFirstUnlockMessage()
{
    if (mUnlockMessages.empty())
        return;
    // The list holds plain pointers, so erasing an entry frees nothing; the box is deleted while
    // the list can still reach it.
    delete mUnlockMessages.front();
    mUnlockMessages.erase(mUnlockMessages.begin());
}
