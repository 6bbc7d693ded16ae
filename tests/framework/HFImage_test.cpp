// The image widget: its sprite from the loaded sets, the quad it draws over its rectangle (upright,
// turned a quarter, or rotated about its centre), the white fallback of an image whose sprite is
// gone, and its configuration key.
#include <gtest/gtest.h>

#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "tests/framework/zt_spritetest.hpp"

namespace {

class HFImageTest : public ZtSpriteTest
{
protected:
    void SetUp() override
    {
        ZtSpriteTest::SetUp();
        // Sprites of 256-pixel textures: the rectangle in 1/256 is the rectangle in pixels.
        addsprite("Star", 256.0f, 16.0f, 32.0f, 64.0f, 128.0f);
        addsprite("WhiteBackground", 256.0f, 0.0f, 0.0f, 8.0f, 8.0f);
        // The running level's world holds the textures' material after another one.
        level = zt_base_new();
        zt_tworld3d* world = zt_base_getworld3d(level);
        // "floor" goes in first so that the index expected for "tex" is not simply 0, which an
        // unset material could match by chance.
        for (const char* name : {"floor", "tex"}) {
            zt_tmaterial3d* material = zt_material3d_new();
            material->bitmap = zt_bitmap_create(name, 8, 8, 8);
            zt_world3d_insertmaterial3d(world, material);
        }
        texture = zt_world3d_getmaterial3dindex(world, zt_world3d_getnamedmaterial3d(world, "tex"));
        // The level becomes the running one only when its world is complete, as the images take
        // their material from it.
        main_tbase = level;
    }
    void TearDown() override
    {
        // The global pointer is cleared before the level is freed, so nothing can reach it
        // afterwards. The base fixture is taken down last, in the reverse order of SetUp.
        main_tbase = nullptr;
        zt_base_free(level);
        ZtSpriteTest::TearDown();
    }
    // An image of the sprite at (10, 20), 40 x 30, depth 15.
    static HFImageDesc desc(const char* sprite, int turned = 0, int spinning = 0)
    {
        HFImageDesc d;
        d.mName = "image";
        d.mSpriteName = sprite;
        d.mPosition = {10.0f, 20.0f, 15.0f};
        d.mSize = {40.0f, 30.0f};
        d.mColor = Color(1, 2, 3, 4);
        d.mTurned = turned;
        d.mSpinning = spinning;
        return d;
    }
    static void expectquad(const zt_drawnquad& q, const float (*expected)[4])
    {
        // The loop reads four vertices, so a wrong count has to stop here. The assertion leaves
        // this helper only; the calling test goes on.
        ASSERT_EQ(q.vertices.size(), 4u);
        for (int k = 0; k < 4; k++) {
            EXPECT_NEAR(q.vertices[k].x, expected[k][0], 1e-4f) << k;
            EXPECT_NEAR(q.vertices[k].y, expected[k][1], 1e-4f) << k;
            EXPECT_EQ(q.vertices[k].z, 15.0f) << k;
            EXPECT_EQ(q.vertices[k].u, expected[k][2]) << k;
            EXPECT_EQ(q.vertices[k].v, expected[k][3]) << k;
        }
    }

    zt_tbase* level = nullptr;
    int texture = 0;
};

// Corners top-left, bottom-left, bottom-right, top-right with the sprite's corners.
const float kUpright[4][4] = {{10, 20, 16, 32}, {10, 50, 16, 160}, {50, 50, 80, 160}, {50, 20, 80, 32}};
// The screen corners are the same as upright, but each takes the texture corner of the next one
// round: top-left gets (80, 32), the sprite's top-right. The values come from the sprite's
// rectangle: u from 16 to 16 + 64 = 80, v from 32 to 32 + 128 = 160.
const float kTurned[4][4] = {{10, 20, 80, 32}, {10, 50, 16, 32}, {50, 50, 16, 160}, {50, 20, 80, 160}};

TEST_F(HFImageTest, DrawsItsSpriteOverItsRectangle)
{
    const struct
    {
        int turned, spinning;
        const float (*quad)[4];
    } cases[] = {{0, 0, kUpright}, {1, 0, kTurned}, {0, 1, kUpright}, {1, 1, kUpright}};
    // Spinning wins over the quarter turn: with both set the quad is upright. No spin speed is set
    // here, so the spinning images have not moved at their first draw.
    for (const auto& c : cases) {
        HFImage image;
        HFImageDesc d = desc("star", c.turned, c.spinning);
        ASSERT_EQ(image.Create(&d), 1);
        zt_drawnquad q = drawn(image);
        EXPECT_EQ(q.material, texture);
        EXPECT_EQ(q.alpha, 4);
        EXPECT_EQ(q.red, 1);
        EXPECT_EQ(q.blue, 3);
        EXPECT_EQ(q.flags, 18);
        EXPECT_EQ(q.kind, 0);
        SCOPED_TRACE(testing::Message() << "turned " << c.turned << " spinning " << c.spinning);
        expectquad(q, c.quad);
    }
}

TEST_F(HFImageTest, ASpinningImageTurnsAboutItsCentreAtEveryDraw)
{
    HFImage image;
    HFImageDesc d = desc("Star", 0, 1);
    image.Create(&d);
    image.mSpinSpeed = 90.0f;
    // The angle grows before the quad is built: this draw is at 90 degrees and the next at 180.
    // About the centre (30, 35) the corner (10, 20) then lands on (50, 50), while the texture
    // corners stay with their vertices. Two more draws complete the circle.
    drawn(image);
    const float halfturn[4][4] = {{50, 50, 16, 32}, {50, 20, 16, 160}, {10, 20, 80, 160}, {10, 50, 80, 32}};
    expectquad(drawn(image), halfturn);
    EXPECT_EQ(image.mAngle, 180.0f);
    drawn(image);
    expectquad(drawn(image), kUpright);
}

TEST_F(HFImageTest, CreateFindsTheSpriteAndTheMiddleLine)
{
    HFImage image;
    HFImageDesc d = desc("STAR");
    EXPECT_EQ(image.Create(&d), 1);
    EXPECT_EQ(image.GetSprite()->GetName(), "Star");
    EXPECT_EQ(image.mAxisStart.x, 10.0f);
    // The middle line runs along the image: upright it lies at y 20 + 30 / 2 = 35, from x 10 to
    // 50. For a turned image it stands at x 10 + 40 / 2 = 30 and runs upwards, from y 50 to 20.
    EXPECT_EQ(image.mAxisStart.y, 35.0f);
    EXPECT_EQ(image.mAxisEnd.x, 50.0f);
    HFImage turned;
    d = desc("Star", 1);
    turned.Create(&d);
    EXPECT_EQ(turned.mAxisStart.x, 30.0f);
    EXPECT_EQ(turned.mAxisStart.y, 50.0f);
    EXPECT_EQ(turned.mAxisEnd.y, 20.0f);

    HFImage missing;
    d = desc("Moon");
    EXPECT_EQ(missing.Create(&d), 0);
    EXPECT_EQ(missing.GetSprite(), nullptr);
}

TEST_F(HFImageTest, AnUnknownSpriteFallsBackToTheWhiteBackgroundAtTheNextDraw)
{
    HFImage image;
    HFImageDesc d = desc("Star");
    image.Create(&d);
    HFSprite* star = image.GetSprite();
    image.SetSprite(zt_string("sTaR")); // the same name: nothing changes
    EXPECT_EQ(image.GetSprite(), star);
    // An unknown name drops the sprite at once, but the fallback is not looked up until the next
    // draw. In between the image has no sprite, and in that state a valid name is refused too.
    image.SetSprite("Moon");
    EXPECT_EQ(image.GetSprite(), nullptr);
    image.SetSprite("Star"); // an image without sprite is not changed
    EXPECT_EQ(image.GetSprite(), nullptr);
    zt_drawnquad q = drawn(image);
    ASSERT_NE(image.GetSprite(), nullptr);
    EXPECT_EQ(image.GetSprite()->GetName(), "WhiteBackground");
    ASSERT_EQ(q.vertices.size(), 4u);
    // Vertex 2 is the bottom-right corner, so its u is the right edge of WhiteBackground, 0 + 8.
    EXPECT_EQ(q.vertices[2].u, 8.0f);
    EXPECT_EQ(q.alpha, 4); // tinted with its colour

    // A hidden image draws nothing but takes its fallback all the same.
    HFImage hidden;
    hidden.Create(&d);
    hidden.SetSprite(zt_string("Moon"));
    hidden.SetVisible(0);
    // Render answers 1 although nothing is drawn, so its result does not tell whether the image
    // was visible.
    EXPECT_EQ(hidden.Render(), 1);
    EXPECT_TRUE(drawn(hidden).vertices.empty());
    ASSERT_NE(hidden.GetSprite(), nullptr);
    EXPECT_EQ(hidden.GetSprite()->GetName(), "WhiteBackground");
}

TEST_F(HFImageTest, NoSpriteAtAllDrawsNothing)
{
    // Releasing the sets takes WhiteBackground away as well, so the fallback finds nothing and the
    // draw has to manage without a sprite.
    HFSpriteSetManager::getinstance()->ReleaseSpriteSets();
    HFImage image;
    HFImageDesc d = desc("Star");
    image.Create(&d);
    EXPECT_EQ(image.Render(), 1);
    EXPECT_TRUE(drawn(image).vertices.empty());
}

TEST_F(HFImageTest, ConfigurationKeysFillTheDescription)
{
    disc.write("menu.cfg", zt_fieldline("SpriteName_3", "Star") + zt_fieldline("Name_3", "Logo") +
                               zt_fieldline("Position_3", "1,2,3") + zt_fieldline("Dimension_3", "4,5"));
    zt_tfield* field = HFUtils::CreateFieldFromFile("menu.cfg");
    HFImage image;
    HFImageDesc d;
    // The number 3 selects the keys that end in _3, which lets one file describe several widgets.
    image.FillWidgetDescFromField(field, &d, 3);
    // The field is freed before the description is read, so the names checked below must not
    // depend on its memory.
    zt_field_free(field);
    EXPECT_STREQ(d.mSpriteName.getstrbuffer(), "Star");
    EXPECT_STREQ(d.mName.getstrbuffer(), "Logo");
    EXPECT_EQ(d.mPosition.z, 3.0f);
    EXPECT_EQ(d.mSize.y, 5.0f);
    EXPECT_EQ(image.Create(&d), 1);
}

} // namespace
