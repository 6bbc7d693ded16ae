// The motion interpreter: reading model-set files, and recognising gestures in the acceleration
// events of a wiimote.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/files/zt_filememory.hpp"
#include "game/framework/HNMotionInterpreter.hpp"
#include "tests/framework/zt_inputtest.hpp"

namespace {

typedef HNGestureModel::Trace Trace;

// Ramps along x over flat y = 0 and z = 1, 16 to 23 samples long: rising, or falling.
std::vector<Trace> Ramps(float direction)
{
    std::vector<Trace> examples;
    for (int n = 16; n < 24; n++) {
        Trace trace;
        for (int i = 0; i < n; i++)
            trace.emplace_back(direction * static_cast<float>(i), 0.0f, 1.0f);
        examples.push_back(trace);
    }
    return examples;
}

std::string Bytes(const std::vector<HNGestureModel::Recording>& set)
{
    const std::vector<uint8_t> bytes = HNGestureModel::WriteModelSet(set);
    return std::string(bytes.begin(), bytes.end());
}

class HNMotionInterpreterTest : public ZtInputTest
{
protected:
    void SetUp() override
    {
        ZtInputTest::SetUp();
        wiimote =
            dynamic_cast<HNWiimote*>(HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTE));
        ASSERT_NE(wiimote, nullptr);
        motion = new HNMotionInterpreter;
        motion->BindController(*wiimote);
        motion->AddListener(heard);
    }

    void TearDown() override
    {
        delete motion;
        ZtInputTest::TearDown();
    }

    // Loads the set from a disc file; answers whether it was read whole.
    bool Load(const std::string& bytes)
    {
        disc.write("gestures.mset", bytes);
        return motion->LoadModelFile("gestures.mset");
    }

    void Feed(const zt_vector3d& accel, HNWiimote* from = nullptr)
    {
        HNWiimote* source = from ? from : wiimote;
        source->TriggerEvent(HNWiimote::AccelEvent(*source, accel, true));
    }

    // The wiimote at rest long enough for the smoothing and the counter to settle.
    void Rest(int samples = 30)
    {
        for (int i = 0; i < samples; i++)
            Feed({0.0f, 0.0f, 1.0f});
    }

    // A rising swing along x from rest: the sample numbers (from 1) at which gestures were
    // recognised, with their names.
    std::vector<std::string> Swing(int samples)
    {
        std::vector<std::string> seen;
        for (int i = 1; i <= samples; i++) {
            Feed({2.0f + 0.5f * static_cast<float>(i), 0.0f, 1.0f});
            for (const std::string& name : heard.take())
                seen.push_back(std::to_string(i) + " " + name);
        }
        return seen;
    }

    HNWiimote* wiimote = nullptr;
    HNMotionInterpreter* motion = nullptr;
    zt_testlistener heard{[](const HNInputDevice::InputEvent& event) {
        const auto* motionEvent = dynamic_cast<const HNMotionInterpreter::MotionEvent*>(&event);
        return motionEvent ? motionEvent->mName : std::string();
    }};
};

TEST_F(HNMotionInterpreterTest, LoadsTheModelsOfASetActive)
{
    EXPECT_TRUE(Load(Bytes({{"Rise", Ramps(1.0f)}, {"Fall", Ramps(-1.0f)}})));
    EXPECT_EQ(motion->GetModelCount(), 2u);
    ASSERT_NE(motion->GetModel("Rise"), nullptr);
    EXPECT_TRUE(motion->GetModel("Rise")->IsActive());
    EXPECT_EQ(motion->GetModel("Fall")->GetExamples().size(), 8u);
    // The disc file was made a memory file for the read only.
    EXPECT_LT(zt_filememory_find("gestures.mset", false), 0);

    motion->DeactivateAllModels();
    EXPECT_FALSE(motion->GetModel("Rise")->IsActive());
    motion->ActivateModel("Fall");
    motion->ActivateModel("Absent");
    EXPECT_TRUE(motion->GetModel("Fall")->IsActive());
    EXPECT_FALSE(motion->GetModel("Rise")->IsActive());
    EXPECT_EQ(motion->GetModel("Absent"), nullptr);
}

TEST_F(HNMotionInterpreterTest, EmptyMissingAndHeldFiles)
{
    EXPECT_TRUE(Load(Bytes({})));
    EXPECT_EQ(motion->GetModelCount(), 0u);
    EXPECT_FALSE(motion->LoadModelFile("missing.mset"));
    EXPECT_EQ(motion->GetModelCount(), 0u);

    // A file already held in memory is read where it is and stays there.
    const std::string bytes = Bytes({{"Held", Ramps(1.0f)}});
    zt_filememory_directinstall("held.mset", bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_TRUE(motion->LoadModelFile("held.mset"));
    EXPECT_NE(motion->GetModel("Held"), nullptr);
    ASSERT_GE(zt_filememory_find("held.mset", false), 0);
    zt_filememory_uninstall("held.mset");
    EXPECT_LT(zt_filememory_find("held.mset", false), 0);
}

TEST_F(HNMotionInterpreterTest, AModelOfANameLoadedAgainReplacesTheOldAtOnce)
{
    ASSERT_TRUE(Load(Bytes({{"Rise", {Trace{{1, 2, 3}}}}, {"Fall", Ramps(-1.0f)}})));
    const int blocks = zt_lowmem_getnbusedblock();
    ASSERT_TRUE(Load(Bytes({{"Rise", Ramps(1.0f)}})));
    EXPECT_EQ(motion->GetModelCount(), 2u);
    EXPECT_EQ(motion->GetModel("Rise")->GetExamples().size(), 8u);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    // The same name twice in one file: the later record is kept.
    ASSERT_TRUE(Load(Bytes({{"Twice", Ramps(1.0f)}, {"Twice", {Trace{{1, 2, 3}}}}})));
    EXPECT_EQ(motion->GetModel("Twice")->GetExamples().size(), 1u);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks + 1);
}

TEST_F(HNMotionInterpreterTest, AFileCutAnywhereKeepsTheModelsReadWholeBeforeTheCut)
{
    const std::vector<HNGestureModel::Recording> set = {{"A", {Trace{{0, 1, 2}, {3, 4, 5}}, Trace{{6, 7, 8}}}},
                                                        {"B", {Trace{}, Trace{{1, 2, 3}}}},
                                                        {"C", {Trace{{9, 9, 9}}}}};
    // The end of each record: the size of the set cut after it.
    std::vector<size_t> ends;
    for (size_t k = 1; k <= set.size(); k++)
        ends.push_back(HNGestureModel::WriteModelSet({set.begin(), set.begin() + k}).size());
    const std::string whole = Bytes(set);
    for (size_t size = 0; size <= whole.size(); size++) {
        HNMotionInterpreter cut;
        zt_filememory_directinstall("cut.mset", whole.data(), static_cast<int>(size));
        EXPECT_EQ(cut.LoadModelFile("cut.mset"), size == whole.size()) << "cut at " << size;
        zt_filememory_uninstall("cut.mset");
        size_t kept = 0;
        while (kept < ends.size() && ends[kept] <= size)
            kept++;
        EXPECT_EQ(cut.GetModelCount(), kept) << "cut at " << size;
        EXPECT_EQ(cut.GetModel("C") != nullptr, kept == 3) << "cut at " << size;
    }
}

TEST_F(HNMotionInterpreterTest, ACountBeyondTheFileKeepsWhatIsThere)
{
    std::string bytes = Bytes({{"Rise", Ramps(1.0f)}, {"Fall", Ramps(-1.0f)}});
    bytes[0] = static_cast<char>(0xff);
    bytes[3] = static_cast<char>(0xff);
    EXPECT_FALSE(Load(bytes));
    EXPECT_EQ(motion->GetModelCount(), 2u);
}

TEST_F(HNMotionInterpreterTest, TheDeviceFactoryMakesMotionInterpreters)
{
    HNInputDevice* made = HNInputDevice::CreateDevice(HNInputDevice::Device::MOTION);
    EXPECT_NE(dynamic_cast<HNMotionInterpreter*>(made), nullptr);
    delete made;
}

TEST_F(HNMotionInterpreterTest, ARemoteAtRestNeverStartsRecording)
{
    ASSERT_TRUE(Load(Bytes({{"Rise", Ramps(1.0f)}})));
    for (int i = 0; i < 200; i++) {
        Feed({0.0f, 0.0f, 1.0f});
        ASSERT_FALSE(motion->IsRecording()) << "sample " << i;
    }
    EXPECT_TRUE(heard.take().empty());
}

TEST_F(HNMotionInterpreterTest, ASwingIsRecognisedOnItsSixteenthRecordedSampleAndAgainOnlyAfterTheCounterClimbs)
{
    ASSERT_TRUE(Load(Bytes({{"Rise", Ramps(1.0f)}, {"Fall", Ramps(-1.0f)}})));
    Rest();
    // Recording starts with the 7th moving sample; the 16th sample of the trace is the 22nd.
    // After a recognition the counter starts again from 0: 7 more samples to record, 15 more
    // to fill the trace.
    EXPECT_EQ(Swing(50), (std::vector<std::string>{"22 Rise", "44 Rise"}));
}

TEST_F(HNMotionInterpreterTest, AMovementOfTooFewDistinctSamplesIsNeverRecognised)
{
    ASSERT_TRUE(Load(Bytes({{"Rise", Ramps(1.0f)}})));
    Rest();
    // Held tilted, the remote counts as moving, but once the smoothing has caught up its samples
    // stay within the dead band: the trace never holds 16.
    for (int i = 0; i < 100; i++)
        Feed({3.0f, 0.0f, 1.0f});
    EXPECT_TRUE(motion->IsRecording());
    // At rest the counter falls below 4: the trace is dropped and recording stops.
    Rest();
    EXPECT_FALSE(motion->IsRecording());
    EXPECT_TRUE(heard.take().empty());
}

TEST_F(HNMotionInterpreterTest, OnlyActiveModelsCloseEnoughAreRecognised)
{
    ASSERT_TRUE(Load(Bytes({{"Rise", Ramps(1.0f)}, {"Fall", Ramps(-1.0f)}, {"Few", {Ramps(1.0f)[0]}}})));
    motion->DeactivateAllModels();
    motion->ActivateModel("Fall");
    motion->ActivateModel("Few");
    Rest();
    EXPECT_TRUE(Swing(30).empty());
    Rest();
    EXPECT_TRUE(heard.take().empty());
    ASSERT_FALSE(motion->IsRecording());
    motion->ActivateModel("Rise");
    EXPECT_EQ(Swing(30), (std::vector<std::string>{"22 Rise"}));
}

TEST_F(HNMotionInterpreterTest, OfEqualScoresTheNameThatSortsFirstWins)
{
    ASSERT_TRUE(Load(Bytes({{"b", Ramps(1.0f)}, {"a", Ramps(1.0f)}, {"c", Ramps(1.0f)}})));
    Rest();
    EXPECT_EQ(Swing(22), (std::vector<std::string>{"22 a"}));
}

TEST_F(HNMotionInterpreterTest, AnalyzeAnswersTheBestScoreAndTheLargestFloatForShortTraces)
{
    ASSERT_TRUE(Load(Bytes({{"Rise", Ramps(1.0f)}, {"Fall", Ramps(-1.0f)}})));
    Trace trace = Ramps(1.0f)[4];
    HNGestureModel::StretchGraph(trace);
    EXPECT_EQ(motion->Analyze(trace), motion->GetModel("Rise")->Matches(trace));
    EXPECT_EQ(heard.take(), std::vector<std::string>{"Rise"});
    trace.resize(15);
    EXPECT_EQ(motion->Analyze(trace), std::numeric_limits<float>::max());
    EXPECT_TRUE(heard.take().empty());
}

TEST_F(HNMotionInterpreterTest, FollowsOnlyTheRemoteItIsBoundTo)
{
    ASSERT_TRUE(Load(Bytes({{"Rise", Ramps(1.0f)}})));
    auto* other = new HNWiimote;
    motion->BindController(*other);
    for (int i = 0; i < 30; i++)
        Feed({0.0f, 0.0f, 1.0f}, other);
    // The default wiimote's samples no longer reach the interpreter.
    EXPECT_TRUE(Swing(30).empty());
    for (int i = 1; i <= 22; i++)
        Feed({2.0f + 0.5f * static_cast<float>(i), 0.0f, 1.0f}, other);
    EXPECT_EQ(heard.take(), std::vector<std::string>{"Rise"});
    // Deleted, the interpreter is no longer among the wiimote's listeners.
    delete motion;
    motion = nullptr;
    Feed({3.0f, 0.0f, 1.0f}, other);
    delete other;
}

TEST_F(HNMotionInterpreterTest, ARemoteDeletedFirstIsLeftAlone)
{
    delete wiimote;
    EXPECT_EQ(HNInputManager::getinstance()->FindDefaultDevice(HNInputDevice::Device::WIIMOTE), nullptr);
    delete motion;
    motion = nullptr;
}

} // namespace
