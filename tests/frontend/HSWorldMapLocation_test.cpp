// A world-map place: its event and the marker's pulse, its hit test over the hit area and the
// marker but not the circle, and the pictures scaled and moved together.
#include "game/frontend/HSWorldMapLocation.hpp"

#include "game/framework/HFSpriteSetManager.hpp"
#include "tests/framework/zt_gametest.hpp"

#include <string>
#include <vector>

namespace {

using Event = HSWorldMapLocation::CutsceneEvent;

class HSWorldMapLocationTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        auto line = [](const std::string& key, const std::string& value) {
            return "\"" + key + "\", \"" + value + "\", \"\"\n";
        };
        disc.write("map.cfg", line("SpriteCount", "3") + line("TextureSize", "256") + line("TextureName", "tex") +
                                  line("SpriteName0", "circle") + line("Sprite0", "0,0,16,16") +
                                  line("SpriteName1", "circleEvent") + line("Sprite1", "16,0,32,32") +
                                  line("SpriteName2", "whiteBack") + line("Sprite2", "48,0,8,8"));
        HFSpriteSetManager::getinstance()->LoadSpriteSet("map.cfg", nullptr);
        zt_sys_forcetimer(100.0f); // 10 hundredths of a second a frame
        location.SetSprite("circle");
        location.SetCenterPosition(zt_vector2d(100.0f, 100.0f));
        location.SetLocationImage(zt_vector2d(140.0f, 100.0f), zt_vector2d(30.0f, 20.0f));
    }
    void TearDown() override
    {
        app->mIsSoftPaused = 0;
        zt_singleton<HFSpriteSetManager>::release();
        ZtGameTest::TearDown();
    }
    int marker() const { return location.mEventMarker.GetAlpha(); }

    HSWorldMapLocation location;
};

// Nothing or a cutscene replaces any event; "new" replaces only nothing and its clearing clears
// only "new". A change restarts the marker from transparent; a refused one leaves it as it is.
TEST_F(HSWorldMapLocationTest, EventsFollowTheirTransitions)
{
    struct eventcase
    {
        Event from, asked, to;
        bool restarted;
    };
    const eventcase cases[] = {
        {Event::EVENT_NONE, Event::EVENT_CUTSCENE, Event::EVENT_CUTSCENE, true},
        {Event::EVENT_NONE, Event::EVENT_NEW, Event::EVENT_NEW, true},
        {Event::EVENT_NONE, Event::EVENT_CLEAR_NEW, Event::EVENT_NONE, false},
        {Event::EVENT_NEW, Event::EVENT_CUTSCENE, Event::EVENT_CUTSCENE, true},
        {Event::EVENT_NEW, Event::EVENT_CLEAR_NEW, Event::EVENT_NONE, true},
        {Event::EVENT_NEW, Event::EVENT_NONE, Event::EVENT_NONE, true},
        {Event::EVENT_NEW, Event::EVENT_NEW, Event::EVENT_NEW, false},
        {Event::EVENT_CUTSCENE, Event::EVENT_NEW, Event::EVENT_CUTSCENE, false},
        {Event::EVENT_CUTSCENE, Event::EVENT_CLEAR_NEW, Event::EVENT_CUTSCENE, false},
        {Event::EVENT_CUTSCENE, Event::EVENT_NONE, Event::EVENT_NONE, true},
        {Event::EVENT_CUTSCENE, Event::EVENT_CUTSCENE, Event::EVENT_CUTSCENE, true},
    };
    for (const eventcase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.asked));
        location.mCutsceneEvent = c.from;
        location.mEventMarker.SetAlpha(77);
        location.SetEvent(c.asked);
        EXPECT_EQ(location.mCutsceneEvent, c.to);
        EXPECT_EQ(marker(), c.restarted ? 0 : 77);
    }
}

// The hit area is the rectangle given, the marker lies on the circle's top-left corner; a point
// of the circle outside both is not the location's.
TEST_F(HSWorldMapLocationTest, TheHitAreaAndTheMarkerMakeTheLocation)
{
    EXPECT_EQ(location.mHitArea.GetAlpha(), 0);
    EXPECT_FLOAT_EQ(location.mHitArea.GetWidth(), 30.0f);
    EXPECT_FLOAT_EQ(location.mHitArea.GetHeight(), 20.0f);
    EXPECT_EQ(marker(), 0);
    EXPECT_EQ(location.mEventMarker.GetPosition().x, location.GetPosition().x);
    EXPECT_EQ(location.mEventMarker.GetPosition().y, location.GetPosition().y);

    const zt_vector2d markerCorner = location.mEventMarker.GetBRCorner();
    const zt_vector2d circleCorner = location.GetBRCorner();
    // The marker is the larger picture: its far corner lies outside the circle.
    ASSERT_GT(markerCorner.x, circleCorner.x);
    const zt_vector2d outsideMarker(markerCorner.x + 1.0f, markerCorner.y - 1.0f);
    ASSERT_LT(outsideMarker.x, 125.0f); // left of the hit area
    ASSERT_FALSE(location.mEventMarker.IsPositionInsidePicture(outsideMarker));
    struct hitcase
    {
        const char* name;
        zt_vector2d point;
        bool inside;
    };
    const hitcase cases[] = {
        {"hit area", zt_vector2d(150.0f, 105.0f), true},
        {"hit area's edge", zt_vector2d(155.0f, 110.0f), true},
        {"beside the hit area", zt_vector2d(156.0f, 100.0f), false},
        {"marker beyond the circle", zt_vector2d(markerCorner.x - 1.0f, markerCorner.y - 1.0f), true},
        {"nowhere", zt_vector2d(10.0f, 10.0f), false},
    };
    for (const hitcase& c : cases)
        EXPECT_EQ(location.IsPositionInsidePicture(c.point), c.inside ? 1 : 0) << c.name;

    // Without its marker the circle alone does not answer.
    location.mEventMarker.SetScale(0.0f);
    EXPECT_EQ(location.IsPositionInsidePicture(location.GetCenterPosition()), 0);
}

// At 10 hundredths a frame the marker moves 50 alpha a frame: up until it passes 206, down until
// it falls below 51. A paused game keeps it still; without a waiting event it stays transparent.
TEST_F(HSWorldMapLocationTest, TheMarkerPulsesWhileAnEventWaits)
{
    location.RenderAll();
    EXPECT_EQ(marker(), 0);

    location.SetEvent(Event::EVENT_CUTSCENE);
    std::vector<int> alphas;
    for (int frame = 0; frame < 12; frame++) {
        location.RenderAll();
        alphas.push_back(marker());
    }
    EXPECT_EQ(alphas, (std::vector<int>{50, 100, 150, 200, 250, 200, 150, 100, 50, 100, 150, 200}));

    app->mIsSoftPaused = 1;
    location.RenderAll();
    EXPECT_EQ(marker(), 200);
    app->mIsSoftPaused = 0;
    location.RenderAll();
    EXPECT_EQ(marker(), 250);

    // A long frame clamps at opaque.
    zt_sys_forcetimer(1000.0f);
    location.mMarkerFadingOut = false;
    location.RenderAll();
    EXPECT_EQ(marker(), 255);
    EXPECT_TRUE(location.mMarkerFadingOut);
}

// The three pictures scale together; a growing scale marks the zoom pending until the next draw.
TEST_F(HSWorldMapLocationTest, ScalingMarksAZoomUntilTheNextDraw)
{
    struct scalecase
    {
        float delta;
        bool pending;
    };
    HNPicture* pictures[] = {&location, &location.mHitArea, &location.mEventMarker};
    float scales[3];
    for (int p = 0; p < 3; p++)
        scales[p] = pictures[p]->GetScale();
    for (const scalecase& c : {scalecase{0.5f, true}, scalecase{0.0f, false}, scalecase{-0.25f, false}}) {
        location.mZoomPending = !c.pending;
        location.ScaleAll(c.delta);
        EXPECT_EQ(location.mZoomPending, c.pending) << c.delta;
        for (int p = 0; p < 3; p++) {
            scales[p] += c.delta;
            EXPECT_FLOAT_EQ(pictures[p]->GetScale(), scales[p]) << c.delta << " picture " << p;
        }
    }

    location.ScaleAll(0.5f);
    location.RenderAll();
    EXPECT_FALSE(location.mZoomPending);

    const zt_vector2d circle = location.GetCenterPosition();
    const zt_vector2d area = location.mHitArea.GetCenterPosition();
    const zt_vector2d mark = location.mEventMarker.GetCenterPosition();
    location.MoveAllX(3.0f);
    location.MoveAllY(-2.0f);
    EXPECT_FLOAT_EQ(location.GetCenterPosition().x, circle.x + 3.0f);
    EXPECT_FLOAT_EQ(location.mHitArea.GetCenterPosition().y, area.y - 2.0f);
    EXPECT_FLOAT_EQ(location.mEventMarker.GetCenterPosition().x, mark.x + 3.0f);
    EXPECT_FLOAT_EQ(location.mEventMarker.GetCenterPosition().y, mark.y - 2.0f);
}

// The pointer entering sets the hover, leaving clears it; a click changes nothing.
TEST_F(HSWorldMapLocationTest, HoverFollowsThePointer)
{
    location.OnEvent(PictureEvent_PointerEntered, 0.0f);
    EXPECT_TRUE(location.mHovered);
    location.OnEvent(PictureEvent_AReleased, 1.0f);
    EXPECT_TRUE(location.mHovered);
    location.OnEvent(PictureEvent_PointerLeft, 0.0f);
    EXPECT_FALSE(location.mHovered);
}

} // namespace
