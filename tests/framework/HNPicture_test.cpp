/*
 * Checks how a picture turns its sprite, position, angle, scale and alpha into the quad it draws,
 * and what it reports when the sprite is absent or has no area. A test sets a sprite first, since
 * size and centre depend on it, then changes the picture and reads its corners or the quad
 * captured by drawn(). Pictures with the same sprite name share one sprite object, so cutting or
 * scrolling it through one picture shows in the others. Drawing also moves a fade on by one frame,
 * so the fade tests count draws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HNPicture.hpp"
#include "tests/framework/zt_spritetest.hpp"

namespace {
constexpr float kNear = 1e-3f;

// Pictures of a 64 x 32 pixel sprite ("Wide") on a 512-pixel texture, on a 640 x 528 screen:
// 25.6 x 15.5151... screen units.
class HNPictureTest : public ZtSpriteTest
{
protected:
    void SetUp() override
    {
        ZtSpriteTest::SetUp();
        // Place and size are in pixels of the 512-pixel texture. The sprite keeps them in 1/256 of
        // the texture, here half the pixel values: 64, 32, 32 and 16.
        addsprite("Wide", 512.0f, 128.0f, 64.0f, 64.0f, 32.0f);
        // Drops whatever was reported during the set-up, so that tests can compare the whole list
        // of messages.
        output().clear();
    }
    // Returns the manager's own sprite, the one the pictures point to, so a test can see changes
    // made through a picture.
    HFSprite* wide() { return HFSpriteSetManager::getinstance()->GetSprite("Wide"); }
};

void ExpectPoint(zt_vector2d actual, float x, float y, float near = kNear)
{
    EXPECT_NEAR(actual.x, x, near);
    EXPECT_NEAR(actual.y, y, near);
}

TEST_F(HNPictureTest, ANewPictureHasNoSizeAndLiesOffScreen)
{
    HNPicture picture;
    EXPECT_EQ(picture.GetSprite(), nullptr);
    EXPECT_EQ(picture.GetWidth(), 0.0f);
    EXPECT_EQ(picture.GetHeight(), 0.0f);
    // The screen measures 256 units each way, so 300 lies beyond its right and bottom edges.
    ExpectPoint(picture.GetPosition(), 300.0f, 300.0f);
    EXPECT_EQ(picture.GetAlpha(), 255);
    EXPECT_TRUE(picture.IsFadeFinished());
    EXPECT_TRUE(drawn(picture).vertices.empty());
}

TEST_F(HNPictureTest, ASpriteGivesTheSizeInScreenUnitsAndAnUprightQuad)
{
    HNPicture picture;
    // The lower-case name finds "Wide": the lookup ignores case.
    picture.SetSprite("wide");
    ASSERT_EQ(picture.GetSprite(), wide());
    EXPECT_FLOAT_EQ(picture.GetWidth(), 25.6f);
    // Screen units come from pixels times 256 over the screen's size, 528 down and 640 across, so
    // the same pixel count gives different lengths on the two axes.
    EXPECT_FLOAT_EQ(picture.GetHeight(), 256.0f * 32.0f / 528.0f);
    picture.SetPosition(zt_vector2d(10.0f, 20.0f));
    // The position is the top-left corner of the upright picture; the centre lies half a width,
    // 12.8, and half a height further on.
    ExpectPoint(picture.GetCenterPosition(), 22.8f, 20.0f + 128.0f * 32.0f / 528.0f);
    const float bottom = 20.0f + 256.0f * 32.0f / 528.0f;
    ExpectPoint(picture.GetTLCorner(), 10.0f, 20.0f);
    ExpectPoint(picture.GetBLCorner(), 10.0f, bottom);
    ExpectPoint(picture.GetBRCorner(), 35.6f, bottom);

    picture.SetColors(Color(10, 20, 30, 40));
    const zt_drawnquad quad = drawn(picture);
    EXPECT_EQ(quad.kind, 0);
    EXPECT_EQ(quad.alpha, 40);
    EXPECT_EQ(quad.red, 10);
    EXPECT_EQ(quad.green, 20);
    EXPECT_EQ(quad.blue, 30);
    EXPECT_EQ(quad.flags, 18);
    // Corners top-left, bottom-left, bottom-right, top-right, with the rectangle's corners in
    // 1/256 of the texture: x 64, y 32, width 32, height 16.
    const zt_drawnvertex expected[] = {
        {10.0f, 20.0f, 0, 64.0f, 32.0f},
        {10.0f, bottom, 0, 64.0f, 48.0f},
        {35.6f, bottom, 0, 96.0f, 48.0f},
        {35.6f, 20.0f, 0, 96.0f, 32.0f},
    };
    // The loop below indexes four vertices, so a wrong count has to stop the test here.
    ASSERT_EQ(quad.vertices.size(), 4u);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(quad.vertices[i].x, expected[i].x, kNear);
        EXPECT_NEAR(quad.vertices[i].y, expected[i].y, kNear);
        EXPECT_FLOAT_EQ(quad.vertices[i].z, zt_driver::getznearlimit() + 13.0f);
        EXPECT_FLOAT_EQ(quad.vertices[i].u, expected[i].u);
        EXPECT_FLOAT_EQ(quad.vertices[i].v, expected[i].v);
    }
}

TEST_F(HNPictureTest, AQuarterTurnStandsThePictureUprightAboutItsCentre)
{
    for (bool radians : {false, true}) {
        SCOPED_TRACE(radians);
        HNPicture picture;
        picture.SetSprite(wide());
        picture.SetCenterPosition(zt_vector2d(100.0f, 100.0f));
        // SetAngle takes radians as a float and engine units as an int, 8192 to the turn. The cast
        // picks the radian form, and both calls must end at the same stored angle.
        if (radians)
            picture.SetAngle(static_cast<float>(M_PI / 2.0));
        else
            picture.SetAngle(2048);
        EXPECT_EQ(picture.GetAngle(), 2048);
        // The turn is made in screen pixels: the 64 x 32 pixel picture stands 32 pixels wide and
        // 64 high, that is 12.8 x 31.03 screen units on the 640 x 528 screen.
        const float across = 16.0f * 256.0f / 640.0f;
        // Half the long side, 32 pixels, now runs down the screen and is converted with the
        // screen's height; converting before the turn would distort the picture.
        const float down = 32.0f * 256.0f / 528.0f;
        // The corner that started at the top-left is now at the bottom-left. The diagonal's angle
        // is kept in whole engine units, which moves the corners by up to 0.02 units.
        const float near = 0.02f;
        ExpectPoint(picture.GetTLCorner(), 100.0f - across, 100.0f + down, near);
        ExpectPoint(picture.GetBLCorner(), 100.0f + across, 100.0f + down, near);
        ExpectPoint(picture.GetBRCorner(), 100.0f + across, 100.0f - down, near);
        ExpectPoint(picture.GetCenterPosition(), 100.0f, 100.0f);
    }
}

TEST_F(HNPictureTest, TheHitTestIgnoresRotationAndTakesTheBorder)
{
    HNPicture picture;
    picture.SetSprite(wide());
    picture.SetPosition(zt_vector2d(0.0f, 0.0f));
    // The turned picture covers x from 6.4 to 19.2 and y from about -7.8 to 23.3, but the test
    // still uses the upright 25.6 x 15.5 rectangle. So (w - 1, 1) counts as inside although the
    // turned picture does not reach it, and (w / 2, -0.01) as outside although it does.
    picture.SetAngle(2048);
    const float w = picture.GetWidth();
    const float h = picture.GetHeight();
    const struct
    {
        float x, y;
        int inside;
    } cases[] = {
        {0.0f, 0.0f, 1},          {w, h, 1},
        {w / 2.0f, h / 2.0f, 1},  {w - 1.0f, 1.0f, 1},
        {w + 0.01f, h / 2.0f, 0}, {w / 2.0f, -0.01f, 0},
        {w / 2.0f, h + 0.01f, 0}, {-0.01f, 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(picture.IsPositionInsidePicture(zt_vector2d(c.x, c.y)), c.inside);
    }
}

TEST_F(HNPictureTest, ScalingToABoxKeepsTheTopLeftCornerOrTheCentre)
{
    for (bool centred : {false, true}) {
        SCOPED_TRACE(centred);
        HNPicture picture;
        picture.SetSprite(wide());
        picture.SetPosition(zt_vector2d(40.0f, 50.0f));
        const zt_vector2d corner = picture.GetTLCorner();
        const zt_vector2d center = picture.GetCenterPosition();
        // Width and height are scaled separately, by 2 and by about 0.64. Centred, the middle
        // stays at x 52.8 and the left edge moves from 40 to 27.2; otherwise the left edge stays
        // and the right one moves out to 91.2.
        picture.ScaleToLqdSize(51.2f, 10.0f, centred);
        EXPECT_FLOAT_EQ(picture.GetWidth(), 51.2f);
        EXPECT_FLOAT_EQ(picture.GetHeight(), 10.0f);
        if (centred) {
            ExpectPoint(picture.GetCenterPosition(), center.x, center.y);
        } else {
            ExpectPoint(picture.GetTLCorner(), corner.x, corner.y);
        }
    }
}

TEST_F(HNPictureTest, ProportionalScalingFitsTheBox)
{
    // The smaller of the two ratios wins: 12.8 / 25.6 = 0.5 against about 6.4 in the first row,
    // about 3.9 against 2 in the second, and 2 on both sides in the third.
    const struct
    {
        float width, height, scale;
    } cases[] = {
        {12.8f, 100.0f, 0.5f},
        {100.0f, 256.0f * 64.0f / 528.0f, 2.0f},
        {51.2f, 256.0f * 64.0f / 528.0f, 2.0f},
    };
    for (const auto& c : cases) {
        HNPicture picture;
        picture.SetSprite(wide());
        // A stretch left from before must not enter the fit. With the width still tripled to 76.8,
        // the first row would give a sixth instead of a half.
        picture.SetScaleX(3.0f);
        picture.ScaleProportionnallyToLqdSize(c.width, c.height);
        EXPECT_FLOAT_EQ(picture.GetScale(), c.scale);
        EXPECT_EQ(picture.GetScaleX(), 1.0f);
        EXPECT_EQ(picture.GetScaleY(), 1.0f);
    }
}

TEST_F(HNPictureTest, APartWidthCutsTheSharedSpriteFromTheLeftEdge)
{
    // Fractions are held between 0 and 1, so 1.5 keeps the whole width and -1 nothing.
    const struct
    {
        float fraction, kept;
    } cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        HNPicture gauge;
        gauge.SetSprite(wide());
        gauge.SetPosition(zt_vector2d(20.0f, 20.0f));
        HNPicture other;
        other.SetSprite(wide());
        gauge.DrawPartSpriteWidthFromTLCorner(c.fraction);
        EXPECT_FLOAT_EQ(wide()->GetWidth(), 32.0f * c.kept);
        EXPECT_FLOAT_EQ(gauge.GetWidth(), 25.6f * c.kept);
        ExpectPoint(gauge.GetTLCorner(), 20.0f, 20.0f);
        const zt_drawnquad quad = drawn(other);
        ASSERT_EQ(quad.vertices.size(), 4u);
        // The second picture was never cut itself, yet its right edge follows the sprite: at one
        // half, 64 + 16 = 80 instead of 96.
        EXPECT_FLOAT_EQ(quad.vertices[2].u, 64.0f + 32.0f * c.kept);
        // Gives the shared sprite its full width back for the next pass. This works even after a
        // cut to 0, because the fraction refers to the full width and not to what is left of it.
        gauge.DrawPartSpriteWidthFromTLCorner(1.0f);
    }
}

TEST_F(HNPictureTest, ScrollingSlidesTheSharedTexture)
{
    HNPicture picture;
    picture.SetSprite(wide());
    EXPECT_EQ(picture.GetMapXInPixel(), 128);
    EXPECT_EQ(picture.GetMapYInPixel(), 64);
    // The offsets are in 1/256 of the texture, two pixels each here: 8 moves the map by 16 pixels
    // to 144, and -0.5 by one pixel back to 63.
    picture.Scroll(8.0f, -0.5f);
    EXPECT_EQ(picture.GetMapXInPixel(), 144);
    EXPECT_EQ(picture.GetMapYInPixel(), 63);
    EXPECT_FLOAT_EQ(wide()->GetX(), 72.0f);
}

TEST_F(HNPictureTest, WithoutASpriteTheSpriteOperationsDoNothing)
{
    HNPicture picture;
    // The lookup finds no sprite of this name, so the picture stays without one and the calls
    // below meet a null sprite.
    picture.SetSprite("Pointer");
    EXPECT_EQ(picture.GetSprite(), nullptr);
    picture.SetCenterPosition(zt_vector2d(1.0f, 2.0f));
    picture.SetCenterPositionX(1.0f);
    picture.SetCenterPositionY(2.0f);
    picture.Scroll(1.0f, 1.0f);
    picture.DrawPartSpriteWidthFromTLCorner(0.5f);
    picture.ScaleToLqdSize(10.0f, 10.0f, false);
    picture.ScaleProportionnallyToLqdSize(10.0f, 10.0f);
    EXPECT_EQ(picture.GetMapXInPixel(), -1);
    EXPECT_EQ(picture.GetMapYInPixel(), -1);
    ExpectPoint(picture.GetPosition(), 300.0f, 300.0f);
    EXPECT_EQ(picture.GetScale(), 1.0f);
    EXPECT_EQ(picture.GetScaleX(), 1.0f);
    // The whole list is compared in order. The three centre setters and the two map getters report
    // the null sprite, while scrolling, cutting and scaling return silently.
    const std::vector<std::string> expected = {
        "HNPicture::SetCenterPosition():\n mSprite = NULL, can not set center pos.",
        "HNPicture::SetCenterPositionX():\n mSprite = NULL, can not set center pos.",
        "HNPicture::SetCenterPositionY():\n mSprite = NULL, can not set center pos.",
        "HNPicture::GetMapXInPixel:\n mSprite = NULL",
        "HNPicture::GetMapYInPixel:\n mSprite = NULL",
    };
    EXPECT_EQ(output().messagebox, expected);
}

TEST_F(HNPictureTest, AFlatSpriteIsReportedAndDividesNothing)
{
    // One sprite has no height and the other no width, so the angle of the diagonal is 0 for one
    // and a right angle for the other, the two values the display data cannot be divided by.
    addsprite("Flat", 512.0f, 0.0f, 0.0f, 64.0f, 0.0f);
    addsprite("Thin", 512.0f, 0.0f, 0.0f, 0.0f, 64.0f);
    for (const char* name : {"Flat", "Thin"}) {
        SCOPED_TRACE(name);
        HNPicture picture;
        picture.SetSprite(wide());
        // The good sprite is set first and its output dropped, so the single message expected
        // below comes from the degenerate sprite.
        output().clear();
        picture.SetSprite(name);
        ASSERT_EQ(output().messagebox.size(), 1u);
        EXPECT_EQ(output().messagebox[0], "HNPicture::UpdateDisplayData():\n mTetaZero = 0 [PI/2], div by zero!");
        EXPECT_FLOAT_EQ(picture.GetWidth() * picture.GetHeight(), 0.0f);
        for (zt_vector2d corner : {picture.GetTLCorner(), picture.GetBLCorner(), picture.GetBRCorner()}) {
            EXPECT_TRUE(std::isfinite(corner.x));
            EXPECT_TRUE(std::isfinite(corner.y));
        }
    }
}

// The alpha drawn by each of frames of 100 ms.
std::vector<int> DrawnAlphas(HNPicture& picture, int frames)
{
    std::vector<int> alphas;
    for (int i = 0; i < frames; i++) {
        const zt_drawnquad quad = ZtSpriteTest::drawn(picture);
        // Nothing drawn is recorded as -1, which no alpha can equal, so a hidden picture stays
        // distinct from one drawn with alpha 0.
        alphas.push_back(quad.vertices.empty() ? -1 : quad.alpha);
    }
    return alphas;
}

TEST_F(HNPictureTest, FadesRunBetweenZeroAndTheAlpha)
{
    HNPicture picture;
    picture.SetSprite(wide());
    picture.SetAlpha(200);
    // The two -1 stand for alphas not given: the fade then runs between 0 and the picture's own
    // alpha, 200. Over 1 s that is 20 a frame, and the first draw already shows 20.
    picture.InitFade(true, 1.0f, -1, -1);
    std::vector<int> in = DrawnAlphas(picture, 12);
    for (int i = 0; i < 9; i++) {
        EXPECT_NEAR(in[i], 20 * (i + 1), 1) << i;
        EXPECT_LT(in[i], in[i + 1]);
    }
    EXPECT_EQ(in[11], 200);
    EXPECT_TRUE(picture.IsFadeFinished());

    picture.InitFade(false, 1.0f, -1, -1);
    // Twelve draws go two past the fade's ten frames, so the last entry shows the state after its
    // end.
    std::vector<int> out = DrawnAlphas(picture, 12);
    EXPECT_NEAR(out[0], 180, 1);
    EXPECT_NEAR(out[8], 20, 1);
    // The end of a fade-out to 0 hides the picture and keeps its alpha for the next fade-in.
    EXPECT_EQ(out[11], -1);
    EXPECT_FALSE(picture.mVisible);
    EXPECT_EQ(picture.GetAlpha(), 200);
    // Starting a fade-in makes the hidden picture visible again and climbs towards the kept 200,
    // hence 20 in the first frame.
    picture.InitFade(true, 1.0f, -1, -1);
    EXPECT_NEAR(DrawnAlphas(picture, 1)[0], 20, 1);
    EXPECT_TRUE(picture.mVisible);
}

TEST_F(HNPictureTest, AFadeBetweenGivenAlphasEndsOnTheSecond)
{
    HNPicture picture;
    picture.SetSprite(wide());
    picture.InitFade(false, 0.5f, 255, 100);
    // The second alpha becomes the picture's own as soon as the fade is set up, before anything is
    // drawn.
    EXPECT_EQ(picture.GetAlpha(), 100);
    std::vector<int> alphas = DrawnAlphas(picture, 7);
    // 155 levels in five frames are 31 a frame: 255 - 31 = 224 after the first and 131 after the
    // fourth.
    EXPECT_NEAR(alphas[0], 224, 1);
    EXPECT_NEAR(alphas[3], 131, 1);
    EXPECT_EQ(alphas[6], 100);
    // Though run as a fade-out, it ends above 0, so the picture is not hidden.
    EXPECT_TRUE(picture.mVisible);
}

TEST_F(HNPictureTest, APauseHoldsTheFade)
{
    HNPicture picture;
    picture.SetSprite(wide());
    picture.InitFade(true, 1.0f, -1, -1);
    const int first = DrawnAlphas(picture, 1)[0];
    pause(true);
    // Draws during a pause repeat the alpha last reached, and the fade then goes on from there
    // instead of starting again or skipping ahead.
    EXPECT_EQ(DrawnAlphas(picture, 5), std::vector<int>(5, first));
    pause(false);
    EXPECT_GT(DrawnAlphas(picture, 1)[0], first);
}

TEST_F(HNPictureTest, ACopyDrawsTheSameQuad)
{
    HNPicture picture;
    picture.SetSprite(wide());
    picture.SetPosition(zt_vector2d(5.0f, 6.0f));
    picture.SetScale(1.5f);
    // Scale and rotation move the corners away from the plain upright rectangle, so a copy that
    // missed either would draw a different quad.
    picture.Rotate(100);
    HNPicture copy(picture);
    HNPicture assigned;
    assigned = picture;
    const zt_drawnquad original = drawn(picture);
    for (HNPicture* other : {&copy, &assigned}) {
        const zt_drawnquad quad = drawn(*other);
        ASSERT_EQ(quad.vertices.size(), 4u);
        for (int i = 0; i < 4; i++) {
            // Compared exactly and not within a tolerance: both the constructed and the assigned
            // copy must yield the very same coordinates.
            EXPECT_EQ(quad.vertices[i].x, original.vertices[i].x);
            EXPECT_EQ(quad.vertices[i].y, original.vertices[i].y);
        }
    }
}
} // namespace
