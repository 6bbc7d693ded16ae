// Blob shadows and the ground decal they are drawn with: the decal's corners, texture rectangle
// and shading as the immediate renderer receives them, the shadow's fade and size by projection,
// and the entity's shadow.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_render.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "tests/framework/zt_entitytest.hpp"

namespace {

// The immediate polygon is kept where the renderer received it: the frame step that would
// queue it is switched off for the call.
class HFShadowManagerTest : public ZtEntityTest
{
protected:
    void SetUp() override
    {
        ZtEntityTest::SetUp();
        mFlag = ptr_teng3d.flag;
        ptr_teng3d.flag &= ~ZT_ENG3D_CLIPPING;
        ptr_trenderdirect.kind = kNothingDrawn;
        disc.write("shadow.cfg", Line("SpriteCount", "1") + Line("TextureSize", "256") + Line("TextureName", "blob") +
                                     Line("SpriteName0", "ShadowSprite") + Line("Sprite0", "16,32,64,48"));
        HFSpriteSetManager::getinstance()->LoadSpriteSet("shadow.cfg", nullptr);
    }

    void TearDown() override
    {
        HFSpriteSetManager::release();
        ptr_teng3d.flag = mFlag;
        ZtEntityTest::TearDown();
    }

    static zt_vector3d Corner(int i)
    {
        const zt_teng3dpoint& p = ptr_teng3d.clipb[i];
        return zt_vector3d(p.x, p.y, p.z);
    }

    // Centre of the drawn square and the length of its side.
    static zt_vector3d Centre() { return (Corner(0) + Corner(2)) * 0.5f; }
    static float Side() { return (Corner(1) - Corner(0)).Length(); }

    static constexpr int kNothingDrawn = -7;

private:
    uint32_t mFlag = 0;
};

TEST_F(HFShadowManagerTest, TheDecalIsASquareInTheGroundPlaneWithTheTextureRectangle)
{
    game->mBase->setcamerapos(1.0f, 2.0f, 3.0f);
    HFUtils::RenderPlanarGroundDecal(game->mBase, zt_vector3d(10.0f, 20.0f, 30.0f), 40.0f, 5, zt_vector2d(16.0f, 32.0f),
                                     zt_vector2d(64.0f, 48.0f), 200, 10, 20, 30, 0, 0, 0);
    ASSERT_EQ(ptr_teng3d.nbfreevertex, 4);
    const zt_vector3d corners[4] = {
        {-10.0f, 20.0f, 10.0f}, {30.0f, 20.0f, 10.0f}, {30.0f, 20.0f, 50.0f}, {-10.0f, 20.0f, 50.0f}};
    const float uv[4][2] = {{80.0f, 32.0f}, {16.0f, 32.0f}, {16.0f, 80.0f}, {80.0f, 80.0f}};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Corner(i), corners[i]);
        EXPECT_EQ(ptr_teng3d.clipb[i].u[0], uv[i][0]);
        EXPECT_EQ(ptr_teng3d.clipb[i].v[0], uv[i][1]);
        EXPECT_EQ(ptr_teng3d.clipb[i].red, 255.0f);
    }
    const zt_trenderdirect& d = ptr_trenderdirect;
    EXPECT_EQ(d.kind, zt_renderkind_twosided);
    EXPECT_EQ(d.camerax, 1.0f);
    EXPECT_EQ(d.cameraz, 3.0f);
    const zt_trendershader& s = d.shader[0];
    EXPECT_EQ(s.material, 5);
    EXPECT_EQ(s.alpha, 200);
    EXPECT_EQ(s.red, 10);
    EXPECT_EQ(s.blue, 30);
    EXPECT_EQ(s.mode, 18);
}

TEST_F(HFShadowManagerTest, TheDecalTurnsAboutItsCentre)
{
    const zt_vector3d centre(10.0f, 20.0f, 30.0f);
    struct Case
    {
        int ax, ay, az;
        int flatAxis; // the coordinate the turned square keeps: 1 y, 2 z
    } cases[] = {{0, 2048, 0, 1}, {2048, 0, 0, 2}, {0, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ax * 10 + c.ay);
        HFUtils::RenderPlanarGroundDecal(game->mBase, centre, 40.0f, 0, zt_vector2d(0.0f, 0.0f),
                                         zt_vector2d(1.0f, 1.0f), 255, 255, 255, 255, c.ax, c.ay, c.az);
        for (int i = 0; i < 4; i++) {
            const zt_vector3d offset = Corner(i) - centre;
            const float flat = c.flatAxis == 1 ? offset.y : offset.z;
            EXPECT_NEAR(flat, 0.0f, 1e-3f);
            EXPECT_NEAR(offset.Length(), 20.0f * std::sqrt(2.0f), 1e-3f);
        }
    }
}

TEST_F(HFShadowManagerTest, LoadTakesTheSpriteRectangle)
{
    HFShadowManager shadows;
    EXPECT_EQ(shadows.Load(nullptr), 0);
    EXPECT_EQ(shadows.mSprite, nullptr);
    EXPECT_EQ(shadows.Load(""), 1);
    EXPECT_TRUE(shadows.mSpriteName == "ShadowSprite");
    ASSERT_NE(shadows.mSprite, nullptr);
    EXPECT_EQ(shadows.mRectanglePosition.x, 16.0f);
    EXPECT_EQ(shadows.mRectanglePosition.y, 32.0f);
    EXPECT_EQ(shadows.mRectangleSize.x, 64.0f);
    EXPECT_EQ(shadows.mRectangleSize.y, 48.0f);
    HFShadowManager missing;
    EXPECT_EQ(missing.Load("Moon"), 1);
    EXPECT_EQ(missing.mSprite, nullptr);
    missing.RenderShadow(*game->mBase, zt_vector3d(), 130.0f, HFShadowManager::PROJECTION_POSITION, 0.0f, 1000.0f);
    EXPECT_EQ(ptr_trenderdirect.kind, kNothingDrawn) << "without sprite no shadow";
}

// A character 150 units above the ground casts a shadow twice its size at half opacity; from 300
// units up it is three times as large and invisible.
TEST_F(HFShadowManagerTest, TheShadowFadesAndGrowsWithTheHeightAboveTheGround)
{
    struct Case
    {
        HFShadowManager::_eProjectionMode mode;
        float height; // y of the character; the ground is at 0 and up is -y
        float y;      // where the decal lies
        float side;
        int alpha;
    } cases[] = {
        {HFShadowManager::PROJECTION_POSITION, -150.0f, -151.0f, 130.0f, 255},
        {HFShadowManager::PROJECTION_GROUND, 0.0f, -1.0f, 130.0f, 255},
        {HFShadowManager::PROJECTION_GROUND, -150.0f, -1.0f, 260.0f, 127},
        {HFShadowManager::PROJECTION_GROUND, -300.0f, -1.0f, 390.0f, 0},
        {HFShadowManager::PROJECTION_GROUND, -900.0f, -1.0f, 390.0f, 0},
    };
    HFShadowManager& shadows = game->mShadowManager;
    shadows.Load("ShadowSprite");
    shadows.mColor[1] = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode) * 10000 + int(c.height));
        shadows.RenderShadow(*game->mBase, zt_vector3d(5.0f, c.height, 7.0f), 130.0f, c.mode, 0.0f, 1000.0f);
        EXPECT_NEAR(Centre().x, 5.0f, 1e-3f);
        EXPECT_NEAR(Centre().y, c.y, 1e-3f);
        EXPECT_NEAR(Centre().z, 7.0f, 1e-3f);
        EXPECT_NEAR(Side(), c.side, 1e-3f);
        EXPECT_EQ(ptr_trenderdirect.shader[0].alpha, c.alpha);
        EXPECT_EQ(ptr_trenderdirect.shader[0].green, 100);
        EXPECT_EQ(ptr_teng3d.clipb[1].u[0], 16.0f);
    }
}

// Without ground under it the sweep ends at the probe point, 1000 units down: out of sight.
TEST_F(HFShadowManagerTest, ASweepWithoutGroundEndsAtTheProbe)
{
    HFShadowManager& shadows = game->mShadowManager;
    shadows.Load("ShadowSprite");
    shadows.RenderShadow(*game->mBase, zt_vector3d(5.0f, -50.0f, 7.0f), 100.0f, HFShadowManager::PROJECTION_SWEEP, 0.0f,
                         1000.0f);
    EXPECT_NEAR(Centre().y, 949.0f, 1e-3f);
    EXPECT_NEAR(Side(), 300.0f, 1e-2f);
    EXPECT_EQ(ptr_trenderdirect.shader[0].alpha, 0);
}

TEST_F(HFShadowManagerTest, AnEntityDrawsItsShadowWhileItsActorIsShown)
{
    game->mShadowManager.Load("ShadowSprite");
    HNEntity* entity = Dancer();
    entity->Init(zt_vector3d(3.0f, -150.0f, 4.0f), 0, 0, 0);
    ptr_trenderdirect.kind = kNothingDrawn;
    entity->Render();
    EXPECT_EQ(ptr_trenderdirect.kind, kNothingDrawn) << "shadow off";
    entity->SetShadowProperties(1, 50.0f, HFShadowManager::PROJECTION_GROUND, 0.0f, 1000.0f);
    entity->Render();
    EXPECT_NEAR(Centre().x, 3.0f, 1e-3f);
    EXPECT_NEAR(Centre().y, -1.0f, 1e-3f);
    EXPECT_NEAR(Side(), 100.0f, 1e-3f);
    ptr_trenderdirect.kind = kNothingDrawn;
    entity->SetVisible(false);
    entity->Render();
    EXPECT_EQ(ptr_trenderdirect.kind, kNothingDrawn) << "hidden actor";
    HNEntity::Release(entity);
}

} // namespace
