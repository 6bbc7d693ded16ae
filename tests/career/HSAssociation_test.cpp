// The association and the place game under it: level and layout checks (a layout short of valid
// positions plays the poses that fit), the deal of distinct poses with their names, the drawer
// and its slide, carrying with the remote's roll, right and wrong drops with their sounds, the
// flight back, the time running out while a piece is carried, the win and the restart.
#include "game/career/HSAssociation.hpp"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/career/zt_placetest.hpp"

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

struct Level
{
    std::string poses = "3";
    std::string duration = "30";
    std::string layout = "Layout.cfg";
    std::string angleFile = "Angles.cfg";
    std::string angleLevel = "1";
    std::string angle = "0";
};

class HSAssociationTest : public ZtPlaceTest
{
protected:
    static zt_vector2d targetat(int i) { return {30.0f + 35.0f * static_cast<float>(i % 4), 150.0f + 35.0f * static_cast<float>(i / 4)}; }
    static zt_vector2d menuat(int i) { return {130.0f + 30.0f * static_cast<float>(i % 4), 30.0f + 25.0f * static_cast<float>(i / 4)}; }
    // A layout declaring that many positions, with these written (a negative one where asked).
    void writelayout(int declared, int written, int negative = -1)
    {
        Keys keys = {{"NbPositions", std::to_string(declared)}};
        for (int i = 0; i < written; i++) {
            const std::string n = std::to_string(i);
            keys.push_back({"Target" + n + "_X", std::to_string(targetat(i).x)});
            keys.push_back({"Target" + n + "_Y", std::to_string(i == negative ? -5.0f : targetat(i).y)});
            keys.push_back({"Menu" + n + "_X", std::to_string(menuat(i).x)});
            keys.push_back({"Menu" + n + "_Y", std::to_string(menuat(i).y)});
        }
        writefield("exam/Association/Layout.cfg", keys);
    }
    HSAssociation* make(const Level& level, TimerType timer = TIMERTYPE_NONE)
    {
        writefield("exam/Association/Level.cfg", {{"Level1_bg_name", "ExamBG_01"},
                                                  {"Level1_duration", level.duration},
                                                  {"Level1_nbPoses", level.poses},
                                                  {"Level1_layout", level.layout},
                                                  {"Level1_angle_level", level.angleLevel},
                                                  {"AngleLevelsFile", level.angleFile}});
        writeangles("exam/Association/", level.angle);
        auto* association = new HSAssociation(1, "exam");
        game.reset(association);
        association->Init(timer);
        return association;
    }
    // Three poses on a full layout, started.
    HSAssociation* started(const std::string& angle = "0", TimerType timer = TIMERTYPE_NONE)
    {
        Level level;
        level.angle = angle;
        writelayout(3, 3);
        HSAssociation* association = make(level, timer);
        association->InitCountdown(-1.0f);
        association->Start(-1.0f);
        return association;
    }
    HSAssociation* association() { return static_cast<HSAssociation*>(game.get()); }
    GraphicItem& item(int i) { return association()->mItems[i]; }
    zt_vector2d centre(int i) { return item(i).mMainPicture.GetCenterPosition(); }
};

struct LevelCase
{
    const char* name;
    Level level;
};

TEST_F(HSAssociationTest, InvalidLevelsMakeNoItems)
{
    writelayout(17, 17);
    Level base;
    Level noTime = base, noPose = base, tooMany = base, noLayout = base, noAngles = base, noAngleLevel = base;
    noTime.duration = "0";
    noPose.poses = "0";
    tooMany.poses = "17";
    noLayout.layout = "";
    noAngles.angleFile = "";
    noAngleLevel.angleLevel = "0";
    const LevelCase cases[] = {{"no time", noTime},       {"no pose", noPose},       {"17 poses", tooMany},
                               {"no layout", noLayout}, {"no angle file", noAngles}, {"angle level 0", noAngleLevel}};
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        output().clear();
        make(c.level)->Start(-1.0f);
        EXPECT_TRUE(messaged("ERROR! Exam PlaceGame::Load invalid field"));
        EXPECT_TRUE(association()->mItems.empty());
        EXPECT_FALSE(association()->HasSucceeded());
    }
}

struct LayoutCase
{
    const char* name;
    int declared;
    int written;
    int negative;
    int posesPlayed;
    const char* message;
};

// Three poses asked: a layout with fewer valid positions plays only the poses that fit.
TEST_F(HSAssociationTest, ALayoutShortOfPositionsPlaysThePosesThatFit)
{
    const LayoutCase cases[] = {
        {"enough", 3, 3, -1, 3, nullptr},
        {"more", 5, 5, -1, 3,
         "WARNING Exam PlaceGame LoadPosition: more positions than poses, exceeding positions will not be loaded"},
        {"two declared", 2, 3, -1, 2, "ERROR! Exam PlaceGame LoadPosition: not enough positions"},
        {"a negative one", 3, 3, 1, 2, "Exam PlaceGame LoadPosition: invalid position for Position1"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        writelayout(c.declared, c.written, c.negative);
        output().clear();
        make(Level{})->Start(-1.0f);
        if (c.message != nullptr) {
            EXPECT_TRUE(messaged(c.message));
        }
        EXPECT_FALSE(messaged("ERROR FillRandArray : more items needed than available"));
        EXPECT_EQ(association()->mPoseCount, c.posesPlayed);
        EXPECT_EQ(association()->mLeftToPlace, c.posesPlayed);
        ASSERT_EQ(association()->mItems.size(), static_cast<size_t>(2 * c.posesPlayed));
        EXPECT_EQ(association()->mDropZones.size(), static_cast<size_t>(c.posesPlayed));
        for (const GraphicItem& each : association()->mItems)
            EXPECT_TRUE(each.mHome.x >= 0.0f && each.mHome.y >= 0.0f);
    }
}

// No pose twice; each piece shows its target's pose in full; the targets carry the pose's name;
// the pieces wait in the closed drawer at their start angle.
TEST_F(HSAssociationTest, TheDealGivesEachTargetItsOwnPoseAndName)
{
    Level level;
    level.poses = "12";
    level.angle = "0.5";
    writelayout(12, 12);
    HSAssociation* game = make(level);
    for (int run = 0; run < 3; run++) {
        game->Start(-1.0f);
        std::set<int> poses;
        std::set<std::pair<float, float>> targets;
        for (int i = 0; i < 12; i++) {
            GraphicItem& target = item(i);
            const GraphicItem& piece = item(12 + i);
            poses.insert(target.mKey);
            targets.insert({target.mHome.x, target.mHome.y});
            EXPECT_EQ(piece.mKey, target.mKey);
            EXPECT_EQ(piece.mMainPicture.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite(
                                                          (std::string(PoseNames[target.mKey].mPrefix) + "Full").c_str()));
            EXPECT_STREQ(target.mName.getstrbuffer(), PoseNames[target.mKey].mTextID);
            ASSERT_NE(target.GetLabel(), nullptr);
            EXPECT_TRUE(piece.mFlag);
            EXPECT_EQ(centre(12 + i).x, piece.mHome.x + 152.0f);
            EXPECT_NEAR(piece.GetAngle(), 0.5f, 0.001f);
            EXPECT_EQ(piece.mSecondPicture.GetAlpha(), 0);
        }
        EXPECT_EQ(poses.size(), 12u);
        EXPECT_EQ(targets.size(), 12u);
        game->Restart();
    }
}

// The button opens the drawer over 300 ms; picking a piece closes it; the button works again
// only once the slide is over.
TEST_F(HSAssociationTest, TheDrawerSlidesOpenAndClosesOnAPick)
{
    started();
    click(association()->mDrawerButton.GetCenterPosition());
    step();
    EXPECT_EQ(association()->mDrawerState, HSPlaceGame::DRAWER_OPENING);
    const float halfway = association()->mDrawer.GetCenterPosition().x;
    EXPECT_GT(halfway, 190.0f);
    EXPECT_LT(halfway, 342.0f);
    EXPECT_GT(centre(3).x, item(3).mHome.x);
    ASSERT_TRUE(frames([&] { return association()->mDrawerState == HSPlaceGame::DRAWER_OPEN; }, 5));
    EXPECT_EQ(association()->mDrawer.GetCenterPosition().x, 190.0f);
    EXPECT_EQ(centre(3).x, item(3).mHome.x);

    press(3);
    EXPECT_EQ(association()->mDragged, 3);
    EXPECT_EQ(HFCursor::getinstance()->GetAlpha(), 0);
    EXPECT_EQ(association()->mDrawerState, HSPlaceGame::DRAWER_CLOSING);
    letgo();
    EXPECT_EQ(HFCursor::getinstance()->GetAlpha(), 255);
    click(association()->mDrawerButton.GetCenterPosition()); // still closing
    EXPECT_NE(association()->mRequestedDrawerState, HSPlaceGame::DRAWER_OPENING);
    ASSERT_TRUE(frames([&] { return association()->mDrawerState == HSPlaceGame::DRAWER_CLOSED; }, 5));
    EXPECT_EQ(association()->mDrawer.GetCenterPosition().x, 342.0f);
    EXPECT_TRUE(opendrawer());
}

struct DropCase
{
    const char* name;
    const char* angle; // start angle, radians
    bool onOwnTarget;  // else on another pose's target
    bool stays;
    const char* sound;
};

// Upright within 15 degrees on its own target the picture stays, upright, its silhouette hidden
// and its name still shown; otherwise it plays its sound and flies back to the closed drawer in
// 300 ms, taking back its start angle.
TEST_F(HSAssociationTest, OnlyANearlyUprightPictureOnItsOwnSilhouetteStays)
{
    const DropCase cases[] = {
        {"14 degrees, own", "0.2443", true, true, "mg_valid_action"},
        {"-14 degrees, own", "-0.2443", true, true, "mg_valid_action"},
        {"20 degrees, own", "0.3491", true, false, "mg_invalid_action"},
        {"upright, another", "0", false, false, "mg_invalid_action"},
        {"a full turn, own", "6.2832", true, true, "mg_valid_action"},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        started(c.angle);
        ASSERT_TRUE(opendrawer());
        forgetexamsounds();
        const int target = c.onOwnTarget ? 0 : 1;
        dropat(3, item(target).mHome);
        EXPECT_TRUE(played(c.sound));
        EXPECT_EQ(association()->mDragged, -1);
        if (c.stays) {
            EXPECT_EQ(association()->mLeftToPlace, 2);
            EXPECT_FALSE(item(0).mMainPicture.mVisible);
            EXPECT_TRUE(item(0).mSecondPicture.mVisible);
            ASSERT_NE(item(0).GetLabel(), nullptr);
            EXPECT_EQ(centre(3).x, centre(0).x);
            EXPECT_EQ(centre(3).y, centre(0).y);
            EXPECT_EQ(item(3).GetAngle(), 0.0f);
            EXPECT_FALSE(item(3).mFlag);
            continue;
        }
        EXPECT_EQ(association()->mLeftToPlace, 3);
        EXPECT_TRUE(item(target).mMainPicture.mVisible);
        EXPECT_TRUE(item(3).mFlag);
        EXPECT_EQ(association()->mReturning, 3);
        ASSERT_TRUE(frames([&] { return association()->mReturning == -1; }, 4));
        EXPECT_EQ(centre(3).x, item(3).mHome.x + 152.0f);
        EXPECT_EQ(centre(3).y, item(3).mHome.y);
        EXPECT_NEAR(item(3).GetAngle(), std::stof(c.angle), 0.001f);
    }
}

TEST_F(HSAssociationTest, APictureLetGoAwayFromEverySilhouetteFliesBackWithTheTextBoxSound)
{
    started();
    ASSERT_TRUE(opendrawer());
    forgetexamsounds();
    dropat(4, {128.0f, 110.0f});
    EXPECT_TRUE(played("menu_txt_box"));
    EXPECT_FALSE(played("mg_invalid_action"));
    const zt_vector2d start = association()->mReturnStart;
    const zt_vector2d end = item(4).mHome + zt_vector2d(152.0f, 0.0f);
    step();
    EXPECT_NEAR(centre(4).x, start.x + (end.x - start.x) * 2.0f / 3.0f, 0.01f);
    ASSERT_TRUE(frames([&] { return association()->mReturning == -1; }, 3));
    EXPECT_EQ(centre(4).x, end.x);
}

// Rolling the remote 10 degrees turns the carried picture 20 degrees the other way, smoothly;
// a wanted angle more than a radian away is taken at once.
TEST_F(HSAssociationTest, RollingTheRemoteTurnsTheCarriedPictureTwiceAsFarTheOtherWay)
{
    started();
    ASSERT_TRUE(opendrawer());
    zt_testremote::apply({"remote0 accel 0 1 0"});
    zt_testremote::frame();
    press(3);
    const float tilt = 10.0f * 3.14159265f / 180.0f;
    const std::string accel = "remote0 accel " + std::to_string(std::sin(tilt)) + " " + std::to_string(std::cos(tilt)) + " 0";
    zt_testremote::apply({accel.c_str()});
    zt_testremote::frame();
    carry({100.0f, 100.0f});
    EXPECT_NEAR(degrees(HSPlaceGame::NormalizeAngle(association()->mRollNow - association()->mRollAtPick)), 10.0f, 0.01f);
    EXPECT_NEAR(degrees(item(3).GetAngle()), -5.0f, 0.1f);
    for (int i = 0; i < 30; i++)
        carry({100.0f, 100.0f});
    EXPECT_NEAR(degrees(item(3).GetAngle()), -20.0f, 0.2f);
    EXPECT_EQ(centre(3).x, 100.0f);

    zt_testremote::apply({"remote0 accel 0.6428 0.7660 0"}); // 40 degrees: 80 wanted
    zt_testremote::frame();
    carry({100.0f, 100.0f});
    EXPECT_NEAR(degrees(item(3).GetAngle()), -80.0f, 0.2f);
    zt_testremote::apply({"remote0 accel 0 1 0"});
    zt_testremote::frame();
    letgo();
    EXPECT_EQ(association()->mRollNow, 0.0f);
}

// The time runs out while a picture is carried: it flies back, the pointer shows again and the
// drawer stays shut.
TEST_F(HSAssociationTest, WhenTheTimeRunsOutTheCarriedPictureFliesBack)
{
    Level level;
    level.duration = "1";
    writelayout(3, 3);
    HSAssociation* game = make(level, TIMERTYPE_PER_GAME);
    game->InitCountdown(-1.0f);
    game->Start(-1.0f);
    ASSERT_TRUE(opendrawer());
    press(4);
    ASSERT_TRUE(frames([&] { return game->mDone; }, 20));
    EXPECT_EQ(game->mDragged, -1);
    EXPECT_EQ(game->mReturning, 4);
    EXPECT_TRUE(item(4).mFlag);
    EXPECT_EQ(HFCursor::getinstance()->GetAlpha(), 255);
    EXPECT_EQ(game->mFeedbackPicture.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("frowney"));
    ASSERT_TRUE(frames([&] { return game->mReturning == -1; }, 4));
    EXPECT_EQ(game->mDrawerState, HSPlaceGame::DRAWER_CLOSED);
    EXPECT_EQ(centre(4).x, item(4).mHome.x + 152.0f);
    ASSERT_TRUE(finish());
}

// Every picture on its silhouette wins; a restart puts them all back in the closed drawer.
TEST_F(HSAssociationTest, PlacingEveryPictureWinsAndARestartPutsThemBack)
{
    started();
    for (int m = 0; m < 3; m++) {
        ASSERT_TRUE(opendrawer());
        dropat(3 + m, item(m).mHome);
        ASSERT_EQ(association()->mLeftToPlace, 2 - m);
    }
    step();
    EXPECT_TRUE(association()->mDone);
    EXPECT_EQ(association()->mFeedbackPicture.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("smiley"));
    association()->Restart();
    EXPECT_EQ(association()->mLeftToPlace, 3);
    EXPECT_FALSE(association()->mDone);
    EXPECT_TRUE(association()->mDropZones.empty());
    EXPECT_EQ(association()->mDrawerState, HSPlaceGame::DRAWER_CLOSED);
    association()->Start(-1.0f);
    for (int i = 0; i < 6; i++) {
        EXPECT_TRUE(item(i).mFlag);
        EXPECT_TRUE(item(i).mMainPicture.mVisible);
    }
    for (int m = 3; m < 6; m++)
        EXPECT_EQ(centre(m).x, item(m).mHome.x + 152.0f);
    EXPECT_EQ(association()->mDropZones.size(), 3u);
}

} // namespace
