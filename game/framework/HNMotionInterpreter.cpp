#include "game/framework/HNMotionInterpreter.hpp"

#include "engine/files/zt_filememory.hpp"

#include <cstdint>
#include <limits>
#include <vector>

namespace {
constexpr int kCounterMaximum = 10;
// Recording stops when the counter falls below the first and starts when it passes the second.
constexpr int kStopBelow = 4;
constexpr int kStartAbove = 6;
// A trace is compared once it holds as many samples as a comparison reads.
constexpr size_t kShortestTrace = 16;
// Scores below this recognise the gesture.
constexpr float kRecognised = 144.0f;

// The bytes of the file. A file already held in memory is read where it is and left there; any
// other is made a memory file for the read and released again.
std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    const char* name = path.c_str();
    const bool held = zt_filememory_find(name, false) >= 0;
    if (!held)
        zt_filememory_install(name);
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer(name, &data, &size);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> copy(bytes, bytes + (bytes ? size : 0));
    if (!held)
        zt_filememory_uninstall(name);
    return copy;
}
} // namespace

HNMotionInterpreter::HNMotionInterpreter()
    : mTrace(), mModels(), mIsRecording(false), mMotionCounter(0), mSmoothedAccel()
{}

bool HNMotionInterpreter::LoadModelFile(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    HNGestureModel::Stream stream(bytes.data(), bytes.size());
    uint32_t count = 0;
    if (!stream.ReadU32(count))
        return false;
    // Every model takes bytes, so a count beyond the file ends at the first model cut short.
    for (uint32_t i = 0; i < count; i++) {
        std::unique_ptr<HNGestureModel> model(new HNGestureModel);
        if (!model->Load(stream))
            return false;
        const std::string name = model->GetName();
        mModels[name] = std::move(model);
    }
    return true;
}

void HNMotionInterpreter::DeactivateAllModels()
{
    for (auto& entry : mModels)
        entry.second->SetActive(false);
}

void HNMotionInterpreter::ActivateModel(const std::string& name)
{
    auto found = mModels.find(name);
    if (found != mModels.end())
        found->second->SetActive(true);
}

const HNGestureModel* HNMotionInterpreter::GetModel(const std::string& name) const
{
    auto found = mModels.find(name);
    return found == mModels.end() ? nullptr : found->second.get();
}

void HNMotionInterpreter::OnAccelEvent(const HNWiimote::AccelEvent& event)
{
    mSmoothedAccel = (event.mAccel + 2.0f * mSmoothedAccel) * (1.0f / 3.0f);
    mMotionCounter = CountMotion(mMotionCounter, mSmoothedAccel, kCounterMaximum);
    if (mIsRecording && mMotionCounter < kStopBelow) {
        mTrace.clear();
        mIsRecording = false;
    } else if (!mIsRecording && mMotionCounter > kStartAbove) {
        mIsRecording = true;
    }
    if (!mIsRecording)
        return;
    if (mTrace.empty()) {
        mTrace.push_back(mSmoothedAccel);
        return;
    }
    if (IsInDeadBand(mSmoothedAccel, mTrace.back()))
        return;
    mTrace.push_back(mSmoothedAccel);
    HNGestureModel::Trace normalised = mTrace;
    HNGestureModel::StretchGraph(normalised);
    if (Analyze(normalised) < kRecognised) {
        mIsRecording = false;
        mTrace.clear();
        mMotionCounter = 0;
    }
}

float HNMotionInterpreter::Analyze(const HNGestureModel::Trace& trace) const
{
    float best = std::numeric_limits<float>::max();
    if (trace.size() < kShortestTrace)
        return best;
    const HNGestureModel* winner = nullptr;
    for (const auto& entry : mModels) {
        if (!entry.second->IsActive())
            continue;
        const float score = entry.second->Matches(trace);
        // Only a strictly smaller score wins: of equal scores the first name keeps it.
        if (score < best) {
            best = score;
            winner = entry.second.get();
        }
    }
    if (winner != nullptr && best < kRecognised)
        TriggerEvent(MotionEvent(*this, winner->GetName()));
    return best;
}
