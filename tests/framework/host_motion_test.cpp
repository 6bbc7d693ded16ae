// The remote's motion curves as the game reads them: each played through the event file, the
// driver and the remote device into the game's gesture and circle recognisers, with the gesture
// models written from the same curves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/wii/host/host_motion.hpp"
#include "game/framework/HNCircleInterpreter.hpp"
#include "game/framework/HNMotionInterpreter.hpp"
#include "tests/framework/zt_inputtest.hpp"
#include "tools/common/motionset.hpp"

namespace {

class HostMotionGameTest : public ZtInputTest
{
protected:
    void SetUp() override
    {
        ZtInputTest::SetUp();
        HNCircleInterpreter::ResetDetector();
        auto* wiimote =
            dynamic_cast<HNWiimote*>(HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTE));
        ASSERT_NE(wiimote, nullptr);
        motion = new HNMotionInterpreter;
        motion->BindController(*wiimote);
        motion->AddListener(heard);
        circle = new HNCircleInterpreter;
        circle->BindController(*wiimote);
        circle->AddListener(heard);
        disc.write("motion.mset", tools_motionset());
        ASSERT_TRUE(motion->LoadModelFile("motion.mset"));
    }

    void TearDown() override
    {
        delete circle;
        delete motion;
        HNCircleInterpreter::ResetDetector();
        ZtInputTest::TearDown();
    }

    // Plays a curve through an event file, frame by frame until the file is over: what the
    // recognisers raised, in order, as one line.
    std::string Play(const std::string& curve)
    {
        const std::string lines = "0 remote0 motion " + curve + "\n";
        std::string error;
        EXPECT_TRUE(host_events_parse(lines.data(), lines.size(), &error)) << error;
        std::string seen;
        for (uint32_t f = 0; !host_events_finished(f); f++) {
            host_events_apply(f);
            frame();
            for (const std::string& name : heard.take())
                seen += (seen.empty() ? "" : " ") + name;
        }
        return seen;
    }

    HNMotionInterpreter* motion = nullptr;
    HNCircleInterpreter* circle = nullptr;
    zt_testlistener heard{[](const HNInputDevice::InputEvent& event) {
        if (const auto* m = dynamic_cast<const HNMotionInterpreter::MotionEvent*>(&event))
            return m->mName;
        return dynamic_cast<const HNCircleInterpreter::CircleEvent*>(&event) ? std::string("turn") : std::string();
    }};
};

TEST_F(HostMotionGameTest, TheModelSetHoldsEveryCurveAndIsTheSameEveryTime)
{
    EXPECT_EQ(motion->GetModelCount(), static_cast<size_t>(host_motion_count()));
    for (int curve = 0; curve < host_motion_count(); curve++) {
        const HNGestureModel* model = motion->GetModel(host_motion_getname(curve));
        ASSERT_NE(model, nullptr) << host_motion_getname(curve);
        EXPECT_EQ(model->GetExamples().size(), static_cast<size_t>(TOOLS_MOTIONEXAMPLES));
    }
    EXPECT_EQ(tools_motionset(), tools_motionset());
}

// Every curve is recognised as its own gesture, and no other; a circle also counts one turn.
// The circle counter keeps its state from one circle to the next, as in the game: a swing up,
// down or to the left after a turn leaves it waiting for a new start, so the next circle counts
// no turn (a swing to the right ends the turn's sideways swing and leaves it ready).
TEST_F(HostMotionGameTest, EachCurveIsRecognisedAsItsOwnGestureAndACircleCountsOneTurn)
{
    struct play
    {
        const char* curve;
        const char* heard;
    };
    const std::vector<play> sequences[] = {
        {{"swingup", "swingup"}},
        {{"swingdown", "swingdown"}},
        {{"swingleft", "swingleft"}},
        {{"swingright", "swingright"}},
        {{"circle", "circle turn"}},
        {{"circle", "circle turn"}, {"circle", "circle turn"}, {"circle", "circle turn"}},
        {{"swingup", "swingup"},
         {"swingdown", "swingdown"},
         {"swingleft", "swingleft"},
         {"swingright", "swingright"},
         {"circle", "circle turn"},
         {"swingright", "swingright"},
         {"circle", "circle turn"},
         {"swingleft", "swingleft"},
         {"swingup", "swingup"},
         {"swingdown", "swingdown"}},
        {{"circle", "circle turn"}, {"swingup", "swingup"}, {"circle", "circle"}, {"circle", "circle turn"}},
    };
    for (const std::vector<play>& sequence : sequences) {
        if (&sequence != sequences) {
            TearDown();
            SetUp();
        }
        std::string played;
        for (const play& p : sequence) {
            played += std::string(" ") + p.curve;
            EXPECT_EQ(Play(p.curve), p.heard) << "after" << played;
        }
    }
}
} // namespace
