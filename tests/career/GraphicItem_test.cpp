// The exam games' item: the card flip in two halves, the straight flight with its spin, tints
// that spare an invisible frame, hit tests, the way back home, and the name label that moves
// with its item.
#include "game/career/GraphicItem.hpp"

#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

#include "tests/career/zt_examtest.hpp"

namespace {

class GraphicItemTest : public ZtExamTest
{
};

static_assert(!std::is_copy_constructible_v<GraphicItem> && std::is_move_constructible_v<GraphicItem>,
              "an item's label has one owner");

void ExpectNear(zt_vector2d actual, zt_vector2d expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// 100 ms frames: the first half shrinks the card to nothing in three frames, the face turns and
// the pose appears exactly then, and the card is ready only when the second half is over.
TEST_F(GraphicItemTest, AFlipTurnsTheFaceWhenTheCardIsEdgeOnAndEndsReady)
{
    GraphicItem card;
    card.InitGraphic("arabesqueShadow", "squareBGFront");
    card.SetVisible(true);
    card.Flip();
    ASSERT_FALSE(card.mMainPicture.mVisible);
    card.mFlipTimer = GraphicItem::kFlipHalf;
    card.mFlipFirstHalf = true;

    struct Frame
    {
        float scaleX;
        bool poseShown;
        bool ready;
    };
    const Frame expected[] = {{2.0f / 3.0f, false, false}, {1.0f / 3.0f, false, false}, {0.0f, true, false},
                              {1.0f / 3.0f, true, false},  {2.0f / 3.0f, true, false},  {1.0f, true, true}};
    for (const Frame& frame : expected) {
        card.Update();
        EXPECT_NEAR(card.mMainPicture.GetScaleX(), frame.scaleX, 1e-4f);
        EXPECT_EQ(card.mMainPicture.mVisible, frame.poseShown);
        EXPECT_EQ(card.mFlag, frame.ready);
    }
    EXPECT_EQ(card.mSecondPicture.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("squareBGFront"));
    card.Update();
    EXPECT_EQ(card.mFlipTimer, 0);
    EXPECT_NEAR(card.mMainPicture.GetScaleX(), 1.0f, 1e-4f);
}

TEST_F(GraphicItemTest, FlipTurnsOnlyCardFaces)
{
    GraphicItem card;
    card.InitGraphic("arabesqueShadow", "squareBGFront");
    card.SetVisible(true);
    card.Flip();
    EXPECT_EQ(card.mSecondPicture.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("squareBGBack"));
    card.Flip();
    EXPECT_EQ(card.mSecondPicture.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("squareBGFront"));
    EXPECT_TRUE(card.mMainPicture.mVisible);

    GraphicItem pose;
    pose.InitGraphic("arabesqueFull");
    pose.SetVisible(true);
    pose.Flip();
    EXPECT_TRUE(pose.mMainPicture.mVisible);
}

// A 2-second flight is half way after 1 s and over after 2 s; the spin turns one turn a period.
TEST_F(GraphicItemTest, AFlightCrossesInAStraightLineAndHidesTheItemAtItsEnd)
{
    GraphicItem item;
    item.InitGraphic("jeteShadow", "squareBGFront");
    item.SetVisible(true);
    item.mHome = {0.0f, 0.0f};
    item.mTarget = {100.0f, 50.0f};
    item.mFlightDuration = 2.0f;
    item.mSpinPeriod = 1.0f;
    item.mFlag = true;
    item.StartMoving();
    for (int i = 0; i < 5; i++)
        item.UpdateDisplacement();
    ExpectNear(item.mMainPicture.GetCenterPosition(), {25.0f, 12.5f});
    EXPECT_NEAR(std::fabs(item.GetAngle()), std::numbers::pi_v<float>, 1e-3f);
    for (int i = 0; i < 5; i++)
        item.UpdateDisplacement();
    ExpectNear(item.mMainPicture.GetCenterPosition(), {50.0f, 25.0f});
    ExpectNear(item.mSecondPicture.GetCenterPosition(), {50.0f, 25.0f});
    EXPECT_TRUE(item.mFlag);
    EXPECT_TRUE(item.mMainPicture.mVisible);
    for (int i = 0; i < 10; i++)
        item.UpdateDisplacement();
    ExpectNear(item.mMainPicture.GetCenterPosition(), {100.0f, 50.0f});
    EXPECT_FALSE(item.mFlag);
    EXPECT_FALSE(item.mMainPicture.mVisible);
    EXPECT_FALSE(item.mSecondPicture.mVisible);
}

TEST_F(GraphicItemTest, TintsSpareAnInvisibleFrameAndHitTestsPreferTheFrame)
{
    GraphicItem item;
    item.InitGraphic("plieShadow", "squareBGFront");
    item.mSecondPicture.SetAlpha(0);
    item.mMainPicture.SetAlpha(0);
    // A tint carries its alpha: a picture it reaches becomes opaque.
    item.SetColors(Color(255, 0, 0, 255));
    EXPECT_EQ(item.mMainPicture.GetAlpha(), 255);
    EXPECT_EQ(item.mSecondPicture.GetAlpha(), 0);
    item.mSecondPicture.SetAlpha(1);
    item.SetColors(Color(0, 0, 255, 255));
    EXPECT_EQ(item.mSecondPicture.GetAlpha(), 255);

    // The frame is twice the pose's size: a point inside the frame and outside the pose hits.
    item.mMainPicture.SetScale(0.5f);
    item.SetPosition({100.0f, 100.0f});
    const float half = item.mSecondPicture.GetWidth() / 2.0f;
    EXPECT_TRUE(item.IsPositionInsidePicture({100.0f + half - 0.1f, 100.0f}));
    EXPECT_FALSE(item.IsPositionInsidePicture({100.0f + half + 0.1f, 100.0f}));
    EXPECT_FALSE(GraphicItem().IsPositionInsidePicture({0.0f, 0.0f}));
}

TEST_F(GraphicItemTest, ResetPutsTheItemBackHomeUprightShownAndStill)
{
    GraphicItem item;
    item.InitGraphic("coupeFull");
    item.mHome = {60.0f, 70.0f};
    item.mInitialAngle = 0.5f;
    item.mFlightDuration = 3.0f;
    item.mSpinPeriod = 1.0f;
    item.mFlag = true;
    item.SetPosition({5.0f, 5.0f});
    item.Reset();
    ExpectNear(item.mMainPicture.GetCenterPosition(), {60.0f, 70.0f});
    EXPECT_NEAR(item.GetAngle(), 0.5f, 1e-3f);
    EXPECT_TRUE(item.mMainPicture.mVisible);
    EXPECT_FALSE(item.mFlag);
    EXPECT_EQ(item.mFlipTimer, -2147483647);
    EXPECT_EQ(item.mFlightDuration, 0.0f);
    EXPECT_EQ(item.mSpinPeriod, 0.0f);
}

// The label sits under the frame, and stays with its item (one owner) however often the games'
// vector of items grows.
TEST_F(GraphicItemTest, TheNameLabelSitsUnderTheFrameAndMovesWithItsItem)
{
    std::vector<GraphicItem> items(1);
    items[0].CreateNameLabel();
    EXPECT_EQ(items[0].GetLabel(), nullptr);

    items[0].InitGraphic("adagioShadow", "squareBGFront");
    items[0].mID = 4;
    items[0].mName = "EXADAGIO";
    items[0].SetPosition({128.0f, 128.0f});
    items[0].CreateNameLabel();
    HFLabel* label = items[0].GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(zt_string(label->GetName()), "item4");
    EXPECT_EQ(label->mTextID, "EXADAGIO");
    EXPECT_FLOAT_EQ(label->GetWidth(), items[0].mSecondPicture.GetWidth());
    EXPECT_FLOAT_EQ(label->GetX(), items[0].mSecondPicture.GetBLCorner().x);
    EXPECT_FLOAT_EQ(label->GetY(), items[0].mSecondPicture.GetBLCorner().y + 5.0f);

    for (int i = 0; i < 40; i++)
        items.emplace_back();
    EXPECT_EQ(items[0].GetLabel(), label);
    GraphicItem moved = std::move(items[0]);
    EXPECT_EQ(moved.GetLabel(), label);
    EXPECT_EQ(items[0].GetLabel(), nullptr);
    // A second label replaces the first.
    moved.CreateNameLabel();
    EXPECT_NE(moved.GetLabel(), nullptr);
}

} // namespace
