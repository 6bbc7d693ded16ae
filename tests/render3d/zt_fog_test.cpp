#include "engine/render3d/zt_fog.hpp"
#include "tests/render3d/zt_rendertest.hpp"

namespace {

using Fog = RenderTest;

TEST_F(Fog, ScreenLayersStopAtFullAlpha)
{
    screen(64, 48);
    install();
    zt_recordframe([] { zt_fog_display(3, 100, 100, 10, 10, 50, 60, 70); });
    const auto& faces = zt_recordedfaces();
    ASSERT_EQ(faces.size(), 2u);
    // Far to near: the layer at depth 20 first.
    EXPECT_EQ(faces[0].alpha, 255);
    EXPECT_FLOAT_EQ(faces[0].vertices[0].w, 1.0f / 20.0f);
    EXPECT_EQ(faces[1].alpha, 200);
    EXPECT_FLOAT_EQ(faces[1].vertices[0].w, 1.0f / 10.0f);
    EXPECT_EQ(faces[1].mode, 3);
    EXPECT_EQ(faces[1].vertices.size(), 4u);
}

TEST_F(Fog, NothingWithoutLayersOrAlpha)
{
    screen(64, 48);
    install();
    zt_recordframe([] {
        zt_fog_display(0, 100, 10, 10, 10, 0, 0, 0);
        zt_fog_display(3, 0, 10, 10, 10, 0, 0, 0);
        zt_fog_displayboxz(&kIdentity, 0, 100, 0, 0, 0, 0, 0, -100, 10, 10, 10);
        zt_fog_displayboxz(nullptr, 4, 100, 0, 0, 0, 0, 0, -100, 10, 10, 10);
        zt_fog_displaysphere(&kIdentity, 3, 100, 0, 0, 0, 0, 0, 0, -100, 10);
        zt_fog_displaysphere(&kIdentity, 3, 100, -2, 0, 0, 0, 0, 0, -100, 10);
        zt_fog_displaysphere(&kIdentity, 3, 100, 8, 0, 0, 0, 0, 0, -100, 0.5f);
    });
    EXPECT_TRUE(zt_recordedfaces().empty());
}

TEST_F(Fog, BoxSlicesStopOneStepShortOfTheFarFace)
{
    screen(64, 48);
    install();
    // The camera 100 units in front of the box centre looks along +z at slices of z.
    for (int count : {1, 4}) {
        zt_recordframe([&] { zt_fog_displayboxz(&kIdentity, count, 80, 1, 2, 3, 0, 0, -100, 10, 10, 10); });
        const auto& faces = zt_recordedfaces();
        ASSERT_EQ(faces.size(), static_cast<size_t>(count));
        // The nearest slice lies at -half size, that is depth 90.
        EXPECT_FLOAT_EQ(faces.back().vertices[0].w, 1.0f / 90.0f);
        EXPECT_FLOAT_EQ(faces.front().vertices[0].w, 1.0f / (90.0f + 20.0f * (count - 1) / count));
    }
    // Slices along x and y seen edge-on from the same camera still make one face each.
    zt_recordframe([] {
        zt_fog_displayboxx(&kIdentity, 2, 80, 1, 2, 3, 0, 0, -100, 10, 10, 10);
        zt_fog_displayboxy(&kIdentity, 2, 80, 1, 2, 3, 0, 0, -100, 10, 10, 10);
    });
    EXPECT_EQ(zt_recordedfaces().size(), 4u);
}

TEST_F(Fog, SphereShellsShrinkUntilTheRadiusReachesOne)
{
    screen(64, 48);
    install(0, 8192);
    // Four segments make 4 x 4 polygons a shell; radius 10 in 20 shells leaves 18 above 1.0.
    zt_recordframe([] { zt_fog_displaysphere(&kIdentity, 20, 100, 4, 9, 9, 9, 0, 0, -100, 10); });
    EXPECT_EQ(zt_recordedfaces().size(), 18u * 16u);
}

} // namespace
