// The outfit shop: its models and music, the help box of the first visit, the page flow with the
// camera's flights, buying (points compared, not spent, and saved), the outfit page's texts and
// colours by status, the points' rounding, and the carousel's turns.
#include "game/career/HSVorlaneShop.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "game/career/HSVorlaneShopCarousel.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HNEntity.hpp"
#include "tests/career/zt_shoptest.hpp"

namespace {

class HSVorlaneShopTest : public ZtShopTest
{};

// The front of the carousel, where the outfit of the current slot stands.
const zt_vector3d kFront{80.0f, -40.0f, -50.0f};

float distance(zt_vector3d a, zt_vector3d b) { return (a - b).Length(); }

TEST_F(HSVorlaneShopTest, TheModelsComeFromTheirFilesAndStandInPlace)
{
    open();
    const char* const models[] = {"dress", "mermaid", "fairy", "bee", "froufrou", "classic", "flower", "gothic"};
    const char* const dancers[] = {"tanzelleHome_dress",  "tanzellehome_mermaid",  "tanzellehome_fairy",
                                   "tanzellehome_bee",    "tanzellehome_froufrou", "tanzellehome_classic",
                                   "tanzellehome_flower", "tanzellehome_gothic"};
    for (int slot = 0; slot < kOutfitShopSlotCount; slot++) {
        SCOPED_TRACE(slot);
        HNEntity* model = shop->mStandOutfits[slot];
        HNEntity* dancer = shop->mDancers[slot];
        ASSERT_NE(model, nullptr);
        ASSERT_NE(dancer, nullptr);
        EXPECT_EQ(std::string(model->mConfigurationPath.getstrbuffer()),
                  std::string("./config/Vorlane/modelconfig/") + models[slot] + ".cfg");
        EXPECT_EQ(std::string(dancer->mConfigurationPath.getstrbuffer()),
                  std::string("./config/HomeModels/") + dancers[slot] + ".cfg");
        // Rotation 4 puts slot 0 at the front, the angle pi of the circle.
        const float a = 2.0f * float(M_PI) * float((slot + 4) % 8) / 8.0f;
        EXPECT_LT(distance(model->mPosition, {180.0f + 100.0f * std::cos(a), -40.0f, -50.0f + 100.0f * std::sin(a)}),
                  1e-3f);
        EXPECT_EQ(model->mAngles[1], -2048);
        EXPECT_EQ(dancer->mPosition, zt_vector3d(130.0f, 0.0f, 250.0f));
        EXPECT_EQ(dancer->mAngles[1], -1024);
    }
    EXPECT_LT(distance(shop->mStandOutfits[0]->mPosition, kFront), 1e-3f);
    EXPECT_EQ(std::string(shop->mStand->mConfigurationPath.getstrbuffer()), "./config/Vorlane/modelconfig/stand.cfg");
    EXPECT_EQ(shop->mStand->mPosition, zt_vector3d(180.0f, 0.0f, -50.0f));
    EXPECT_EQ(shop->mStand->mAngles[1], 4096);
    EXPECT_EQ(shop->mCamera->mPosition, kCameraEntrance.mPosition);
    EXPECT_EQ(shop->mCamera->mMode, HFCamera::MODE_FIXED);
    EXPECT_EQ(shop->mCamera->mLookAt, 0);
    EXPECT_GT(sound("music_home_vorlane")->mCurrentFile.getsize(), 0);
    EXPECT_EQ(HFSoundManager::getinstance()->IsSoundPaused("music_worldmap"), 1);
}

// The first visit reads the three help texts with A, the pointer hidden; the second shows the
// pointer at once and no box.
TEST_F(HSVorlaneShopTest, TheHelpBoxShowsOnTheFirstVisitOnly)
{
    open();
    EXPECT_EQ(profile()->mHelpSeen[BOTTOMZONEBAR_SHOP], 1);
    EXPECT_EQ(HFCursor::getinstance()->IsVisible(), 0);
    for (int text = 0; text < 3; text++) {
        ASSERT_TRUE(frames([&] { return shop->mBottomBox->mState == BOTTOMZONE_SHOWN; })) << text;
        EXPECT_EQ(shop->mShopState, SHOPSTATE_PAGE_ENTERING) << "the page waits for the box";
        release(HFInput::WPAD_A);
    }
    HFWidget* b = shop->mPageScreens[0]->GetWidgetByName(zt_string("BButton"));
    EXPECT_EQ(b->IsVisible(), 0) << "no B prompt while the box is up";
    EXPECT_EQ(shop->mBottomBox->mState, BOTTOMZONE_LEAVING);
    ASSERT_TRUE(settle(SHOPSTATE_MAIN));
    shop->Update();
    EXPECT_EQ(b->IsVisible(), 1);
    HFLabel* label = dynamic_cast<HFLabel*>(shop->mPageScreens[0]->GetWidgetByName(zt_string("buttonALabel")));
    EXPECT_EQ(narrow(label->GetText()), textof("BUTTONA_"));
    EXPECT_EQ(label->IsVisible(), 0);
    zt_endminigame(shop);

    open();
    EXPECT_EQ(shop->mBottomBox->mState, BOTTOMZONE_HIDDEN);
    EXPECT_TRUE(shop->mCursorVisible);
    shop->Update();
    EXPECT_EQ(HFCursor::getinstance()->IsVisible(), 1);
    EXPECT_TRUE(settle(SHOPSTATE_MAIN));
}

// Main, outfit, try and back: each change moves the title band out, flies the camera (to the
// exact carousel position, or onto the dancer's angles) and moves the next band in; B on the
// first page leaves for the world map.
TEST_F(HSVorlaneShopTest, PagesFollowEachOtherWithTheCamera)
{
    toOutfitPage();
    const char* const titles[] = {"VORLANE_", "VORCHOSE", "TRY_OUT_"};
    for (int page = 0; page < 3; page++) {
        HFLabel* title = dynamic_cast<HFLabel*>(shop->mPageScreens[page]->GetWidgetByName(zt_string("Title")));
        ASSERT_NE(title, nullptr) << page;
        EXPECT_EQ(narrow(title->GetText()), textof(titles[page])) << page;
    }
    EXPECT_NEAR(shop->mTitleBands[1].GetPosition().y, 0.0f, 1.0f) << "the outfit page's band is in";
    for (const HSTopZoneText& band : shop->mTitleBands) {
        EXPECT_NEAR(band.GetTLCorner().x, 0.0f, 0.01f) << "every band spans the screen";
        EXPECT_NEAR(band.GetBRCorner().x, 256.0f, 0.01f);
    }
    EXPECT_NEAR(shop->mTitleBands[0].GetPosition().y, -shop->mTitleBands[0].GetHeight(), 1.0f)
        << "the first band is out";
    EXPECT_EQ(shop->mCurrentPage, HSVorlaneShop::PAGE_OUTFIT);
    EXPECT_EQ(shop->mCamera->mPosition, kCameraCarousel.mPosition);
    EXPECT_EQ(HFScreenManager::getinstance()->mCurrentScreen, shop->mPageScreens[1]);
    EXPECT_TRUE(shop->mArrowsShown);
    EXPECT_EQ(HFCursor::getinstance()->IsVisible(), 1);
    EXPECT_EQ(shop->mActionButton->IsEnabled(), 1);
    HFLabel* back = dynamic_cast<HFLabel*>(shop->mPageScreens[1]->GetWidgetByName(zt_string("buttonBLabel")));
    EXPECT_EQ(narrow(back->GetText()), textof("BUTTONB_"));

    // A locked outfit is tried on: its dancer appears while the camera flies to her.
    profile()->mOutfitStatus[TrainingDress] = OUTFIT_LOCKED;
    HSVorlaneShop::OnButtonCallBack(shop->mActionButton, HFEVENT_PRESSED, HFInput::WPAD_A, shop);
    EXPECT_EQ(shop->mShopState, SHOPSTATE_PAGE_LEAVING);
    ASSERT_TRUE(settle(SHOPSTATE_CAMERA_MOVE));
    EXPECT_FALSE(shop->mArrowsShown);
    EXPECT_EQ(shop->mCamera->mMode, HFCamera::MODE_FOLLOW_PROGRESSIVE);
    EXPECT_EQ(shop->mCamera->mFollowDamping, 0.9f);
    ASSERT_TRUE(settle(SHOPSTATE_TRY));
    EXPECT_LT(std::abs(shop->mCameraAngles[0] - kCameraDancer.mAngleX), 50);
    EXPECT_LT(std::abs(shop->mCameraAngles[1] - kCameraDancer.mAngleY), 50);
    EXPECT_EQ(HFScreenManager::getinstance()->mCurrentScreen, shop->mPageScreens[2]);

    release(HFInput::WPAD_B);
    ASSERT_TRUE(settle(SHOPSTATE_OUTFIT));
    EXPECT_TRUE(shop->mReturning);
    EXPECT_TRUE(shop->mArrowsShown);
    EXPECT_EQ(shop->mActionButton->IsEnabled(), 1);

    release(HFInput::WPAD_B);
    EXPECT_EQ(HFCursor::getinstance()->IsVisible(), 0);
    ASSERT_TRUE(settle(SHOPSTATE_MAIN));
    EXPECT_EQ(shop->mCamera->mPosition, kCameraEntrance.mPosition);
    back = dynamic_cast<HFLabel*>(shop->mPageScreens[0]->GetWidgetByName(zt_string("buttonBLabel")));
    EXPECT_EQ(narrow(back->GetText()), textof("RTN_GAME"));
    EXPECT_FALSE(shop->mArrowsShown);

    release(HFInput::WPAD_B);
    EXPECT_EQ(HSTanzeline::getinstance()->mGameState, GAMESTATE_WORLD_MAP);
    EXPECT_EQ(HSTanzeline::getinstance()->mSessionType, SESSIONTYPE_NONE);
    EXPECT_NE(shop->mBase->getbaseclass()->flag & ZT_BASE_FLAGQUIT, 0u);
}

// With 60 discipline and 40 finesse points the offered outfits whose costs they reach are bought
// and stay bought once saved; the points stay as they were.
TEST_F(HSVorlaneShopTest, BuyingComparesThePointsAndSavesTheOutfit)
{
    profile()->SetName("Anna"); // a named slot is loaded from the save
    profile()->mDisciplinePoints = 60.0f;
    profile()->mFinessePoints = 40.0f;
    for (int slot = 0; slot < kOutfitShopSlotCount; slot++)
        profile()->mOutfitStatus[CostElement[slot][2]] = OUTFIT_IN_SHOP;
    toOutfitPage();
    struct buycase
    {
        int slot;
        int status;
    };
    const buycase cases[] = {{0, OUTFIT_OWNED}, {4, OUTFIT_OWNED}, {1, OUTFIT_IN_SHOP}, {7, OUTFIT_IN_SHOP}};
    for (const buycase& c : cases) {
        SCOPED_TRACE(c.slot);
        shop->mCurrentOutfit = c.slot;
        HSVorlaneShop::OnButtonCallBack(shop->mActionButton, HFEVENT_PRESSED, HFInput::WPAD_A, shop);
        EXPECT_EQ(profile()->mOutfitStatus[CostElement[c.slot][2]], c.status);
        EXPECT_EQ(shop->mShopState, SHOPSTATE_OUTFIT) << "buying stays on the page";
    }
    EXPECT_EQ(profile()->mDisciplinePoints, 60.0f);
    EXPECT_EQ(profile()->mFinessePoints, 40.0f);
    EXPECT_EQ(shop->mShopInfos[4].mStatus, OUTFIT_IN_SHOP) << "the infos keep the status the shop was made with";

    // Only A or the pointer code, pressed, and not while the carousel turns.
    shop->mCurrentOutfit = 5;
    profile()->mDisciplinePoints = 70.0f;
    HSVorlaneShop::OnButtonCallBack(shop->mActionButton, HFEVENT_RELEASED, HFInput::WPAD_A, shop);
    HSVorlaneShop::OnButtonCallBack(shop->mActionButton, HFEVENT_PRESSED, HFInput::WPAD_B, shop);
    shop->mShopState = SHOPSTATE_TURNING;
    HSVorlaneShop::OnButtonCallBack(shop->mActionButton, HFEVENT_PRESSED, HFInput::WPAD_A, shop);
    EXPECT_EQ(profile()->mOutfitStatus[Classic], OUTFIT_IN_SHOP);
    shop->mShopState = SHOPSTATE_OUTFIT;
    HSVorlaneShop::OnButtonCallBack(shop->mActionButton, HFEVENT_PRESSED, HFInput::eButtons(95), shop);
    EXPECT_EQ(profile()->mOutfitStatus[Classic], OUTFIT_OWNED);

    zt_endminigame(shop);
    HSProfileManager::release();
    HSProfileManager::getinstance()->LoadAllProfiles();
    for (BalletOutfits outfit : {TrainingDress, Fluffy, Classic})
        EXPECT_EQ(profile()->mOutfitStatus[outfit], OUTFIT_OWNED) << outfit;
    EXPECT_EQ(profile()->mOutfitStatus[Gothic], OUTFIT_IN_SHOP);
}

// The action reads UNLOCK__ for an offered outfit only; the status text and colour follow the
// status, a value outside the three reading as locked. The numbers stand centred under their
// icons, the name and the status under the star.
TEST_F(HSVorlaneShopTest, TheOutfitPageShowsTheFrontOutfit)
{
    toOutfitPage();
    struct statuscase
    {
        int status;
        const char* action;
        const char* text;
        Color color;
    };
    const statuscase cases[] = {
        {OUTFIT_LOCKED, "TRY_IT__", "OUT_LOCK", Color(210, 209, 209, 255)},
        {OUTFIT_IN_SHOP, "UNLOCK__", "OUT_UNLO", Color(255, 255, 255, 255)},
        {OUTFIT_OWNED, "TRY_IT__", "OUT_WARD", Color(137, 249, 132, 255)},
        {7, "TRY_IT__", "OUT_LOCK", Color(210, 209, 209, 255)},
    };
    shop->mCurrentOutfit = 3;
    for (const statuscase& c : cases) {
        SCOPED_TRACE(c.status);
        profile()->mOutfitStatus[Bee] = c.status;
        shop->UpdateSelectionPageOnChangeOutfit();
        EXPECT_EQ(narrow(shop->mActionButton->GetText()), textof(c.action));
        EXPECT_EQ(narrow(shop->mStatusLabel->GetText()), textof(c.text));
        const Color color = shop->mStatusLabel->GetColor();
        EXPECT_EQ(color.red, c.color.red);
        EXPECT_EQ(color.green, c.color.green);
        EXPECT_EQ(color.blue, c.color.blue);
    }
    HFImage* star = shop->mIcons[3];
    EXPECT_EQ(narrow(shop->mNameLabel->GetText()), textof("SHP_BEE_"));
    EXPECT_FLOAT_EQ(shop->mNameLabel->GetX() + 75.0f / 2.0f, star->GetX() + star->GetWidth() / 2.0f);
    EXPECT_FLOAT_EQ(shop->mNameLabel->GetY(), star->GetY() + star->GetHeight() + 5.0f);
    EXPECT_FLOAT_EQ(shop->mStatusLabel->GetX() + 40.0f, star->GetX() + star->GetWidth() / 2.0f);
    EXPECT_FLOAT_EQ(shop->mStatusLabel->GetY(), shop->mNameLabel->GetY() + shop->mNameLabel->GetHeight() + 4.0f);

    // Bee costs 0 discipline and 90 finesse; the player's points are shown above.
    profile()->mDisciplinePoints = 7.0f;
    profile()->mFinessePoints = 100.0f;
    shop->UpdateSelectionPageOnChangeOutfit();
    const char* const texts[] = {"7", "100", "0", "90"};
    for (int price = 0; price < 4; price++) {
        SCOPED_TRACE(price);
        HFLabel* label = shop->mPriceLabels[price];
        HFImage* icon = shop->mIcons[price % 2];
        EXPECT_EQ(narrow(label->GetText()), texts[price]);
        HFFont::getinstance()->SetFontSize(zt_string("MenuFont"), 10.0f, 12.0f);
        const float width = HFFont::getinstance()->GetUnicodeTextPixelSize(zt_string("MenuFont"), label->GetText());
        EXPECT_FLOAT_EQ(label->GetX() + width / 2.0f, icon->GetX() + icon->GetWidth() / 2.0f);
    }
    EXPECT_EQ(shop->mPriceTexts.size(), 4u) << "the texts of the last refresh only";

    // A refresh leaves the font at 14 x 16.
    shop->UpdateSelectionPageOnChangeOutfit();
    const unsigned short probe[] = {'1', '0', 0};
    const float left = HFFont::getinstance()->GetUnicodeTextPixelSize(zt_string("MenuFont"), probe);
    HFFont::getinstance()->SetFontSize(zt_string("MenuFont"), 14.0f, 16.0f);
    EXPECT_EQ(left, HFFont::getinstance()->GetUnicodeTextPixelSize(zt_string("MenuFont"), probe));
}

TEST_F(HSVorlaneShopTest, PointsShowAsWholeNumbersRoundedHalfUp)
{
    toOutfitPage();
    struct pointcase
    {
        float points;
        const char* text;
    };
    const pointcase cases[] = {{0.5f, "1"},    {0.49f, "0"},    {12.345f, "12"},
                               {99.5f, "100"}, {100.0f, "100"}, {250.0f, "100"},
                               {-3.0f, "0"},   {0.0f, "0"},     {std::numeric_limits<float>::quiet_NaN(), "0"}};
    for (const pointcase& c : cases) {
        SCOPED_TRACE(c.points);
        profile()->mDisciplinePoints = c.points;
        profile()->mFinessePoints = c.points;
        EXPECT_EQ(narrow(shop->ChangeProfilScoreValueIntoString(ABILITY_DISCIPLINE).get()), c.text);
        EXPECT_EQ(narrow(shop->ChangeProfilScoreValueIntoString(ABILITY_FINESSE).get()), c.text);
        EXPECT_EQ(narrow(shop->ChangeProfilScoreValueIntoString(Ability(2)).get()), "0");
    }
}

// Eight turns to the next outfit bring slot 0 back to the front, the target passing from 0 to 7
// with the rotation at 8 so that the circle keeps turning the same way; a turn to the previous
// outfit from slot 0 shows slot 7.
TEST_F(HSVorlaneShopTest, TheCarouselTurnsOneSlotAtATime)
{
    toOutfitPage();
    for (int turn = 1; turn <= 8; turn++) {
        SCOPED_TRACE(turn);
        shop->ProcessRightRotation();
        EXPECT_EQ(shop->mShopState, SHOPSTATE_TURNING);
        EXPECT_EQ(shop->mCurrentOutfit, turn % 8);
        if (turn == 5) {
            EXPECT_EQ(shop->mTargetRotation, 7.0f);
            EXPECT_EQ(shop->mCurrentRotation, 8.0f);
        }
        ASSERT_TRUE(settle(SHOPSTATE_OUTFIT));
        EXPECT_EQ(int(shop->mCurrentOutfit + shop->mTargetRotation) % 8, 4);
        // Each outfit stopped within the last frame's eight steps of its place.
        EXPECT_LT(distance(shop->mStandOutfits[shop->mCurrentOutfit]->mPosition, kFront), 5.0f);
    }
    EXPECT_EQ(shop->mCurrentOutfit, 0);
    const int standAngle = shop->mStand->mAngles[1];
    EXPECT_NEAR(standAngle, int(shop->mCurrentRotation * 1024.0f), 1);

    shop->ProcessLeftRotation();
    EXPECT_EQ(shop->mCurrentOutfit, 7);
    EXPECT_EQ(narrow(shop->mNameLabel->GetText()), textof("SHP_GOTH")) << "the page follows at once";
    ASSERT_TRUE(settle(SHOPSTATE_OUTFIT));
    EXPECT_LT(distance(shop->mStandOutfits[7]->mPosition, kFront), 5.0f);

    // Paused, the circle stands still and the turn does not end.
    shop->ProcessLeftRotation();
    const float rotation = shop->mCurrentRotation;
    HSTanzeline::getinstance()->mIsSoftPaused = 1;
    for (int i = 0; i < 50; i++)
        shop->Update();
    EXPECT_EQ(shop->mCurrentRotation, rotation);
    EXPECT_EQ(shop->mShopState, SHOPSTATE_TURNING);
    HSTanzeline::getinstance()->mIsSoftPaused = 0;
    EXPECT_TRUE(settle(SHOPSTATE_OUTFIT));
}

// The D-pad and A on an arrow turn the carousel on the outfit page; a turn each way set up in one
// frame ends where it began. On the first page A over a hidden arrow does nothing.
TEST_F(HSVorlaneShopTest, ArrowsAndDPadTurnTheCarousel)
{
    toOutfitPage();
    const zt_vector2d left = shop->mArrows[0].GetCenterPosition();
    const zt_vector2d right = shop->mArrows[1].GetCenterPosition();
    point(right);
    release(HFInput::WPAD_A);
    EXPECT_EQ(shop->mCurrentOutfit, 1);
    EXPECT_TRUE(shop->mArrowHighlighted);
    release(HFInput::WPAD_A);
    EXPECT_EQ(shop->mCurrentOutfit, 1) << "a turn is not stopped by another";
    ASSERT_TRUE(settle(SHOPSTATE_OUTFIT));
    point(left);
    release(HFInput::WPAD_A);
    EXPECT_EQ(shop->mCurrentOutfit, 0);
    ASSERT_TRUE(settle(SHOPSTATE_OUTFIT));

    // The D-pad turns the carousel in the frame it is pressed.
    point({128.0f, 20.0f});
    zt_testremote::apply({"remote0 press right"});
    for (int i = 0; i < 3 && HFInput::getinstance()->GetButtonState(HFInput::WPAD_RIGHT) != HFInput::PRESSED; i++)
        zt_testremote::frame();
    ASSERT_EQ(HFInput::getinstance()->GetButtonState(HFInput::WPAD_RIGHT), HFInput::PRESSED);
    shop->Update();
    EXPECT_EQ(shop->mCurrentOutfit, 1);
    EXPECT_EQ(shop->mShopState, SHOPSTATE_TURNING);
    // The next poll reads the button held, then let go.
    zt_testremote::frame();
    zt_testremote::apply({"remote0 release right"});
    ASSERT_NE(HFInput::getinstance()->GetButtonState(HFInput::WPAD_RIGHT), HFInput::PRESSED);
    ASSERT_TRUE(settle(SHOPSTATE_OUTFIT));
    EXPECT_EQ(shop->mCurrentOutfit, 1);

    // Both turns of one frame are set up at once and cancel out.
    shop->ProcessLeftRotation();
    shop->ProcessRightRotation();
    EXPECT_EQ(shop->mCurrentOutfit, 1);
    EXPECT_EQ(shop->mTurnDirection, 1);
    ASSERT_TRUE(settle(SHOPSTATE_OUTFIT));
    EXPECT_LT(distance(shop->mStandOutfits[1]->mPosition, kFront), 5.0f);

    release(HFInput::WPAD_B);
    ASSERT_TRUE(settle(SHOPSTATE_MAIN));
    point(left);
    release(HFInput::WPAD_A);
    EXPECT_EQ(shop->mShopState, SHOPSTATE_MAIN);
    EXPECT_EQ(shop->mCurrentOutfit, 1);
}

TEST_F(HSVorlaneShopTest, AnUnknownPageIsReportedWhenGoingBack)
{
    profile()->mHelpSeen[BOTTOMZONEBAR_SHOP] = 1;
    open();
    shop->mCurrentPage = 5;
    shop->GoToPreviousPage();
    EXPECT_EQ(zt_testcapture().messagebox.back(), "mCurrentPage not recognize in vorlane shop ");
    EXPECT_EQ(shop->mShopState, SHOPSTATE_PAGE_ENTERING);
    EXPECT_EQ(HSTanzeline::getinstance()->mGameState, GAMESTATE_MAIN_MENU);
}

} // namespace
