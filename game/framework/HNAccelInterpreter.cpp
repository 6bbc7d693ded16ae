#include "game/framework/HNAccelInterpreter.hpp"

#include "game/framework/HNInputManager.hpp"

#include <algorithm>

namespace {
// The acceleration of a remote at rest is gravity alone, of length 1 g.
constexpr float kRestMinimum = 0.9f;
constexpr float kRestMaximum = 1.1f;
constexpr float kDeadBand = 0.2f;

bool WithinBand(float value, float last) { return !(value < last - kDeadBand) && !(value > last + kDeadBand); }
} // namespace

void HNAccelInterpreter::AccelEventListener::OnEvent(const InputEvent& event)
{
    if (const auto* accel = dynamic_cast<const HNWiimote::AccelEvent*>(&event))
        mOwner->OnAccelEvent(*accel);
}

HNAccelInterpreter::HNAccelInterpreter() : mListener(this), mRemote(nullptr) {}

HNAccelInterpreter::~HNAccelInterpreter() { Unbind(); }

void HNAccelInterpreter::BindController(HNWiimote& remote)
{
    Unbind();
    mRemote = &remote;
    mRemote->AddListener(mListener);
}

// The remote is told only while the input manager still has a default remote: once the remote
// has been deleted (with the manager or on its own) its default slot is empty.
void HNAccelInterpreter::Unbind()
{
    if (mRemote != nullptr && HNInputManager::getinstance()->FindDefaultDevice(Device::WIIMOTE) != nullptr)
        mRemote->RemoveListener(mListener);
    mRemote = nullptr;
}

int HNAccelInterpreter::CountMotion(int counter, const zt_vector3d& smoothed, int maximum)
{
    const float length = smoothed.Length();
    if (kRestMinimum < length && length < kRestMaximum)
        return std::max(counter - 1, 0);
    return std::min(counter + 1, maximum);
}

bool HNAccelInterpreter::IsInDeadBand(const zt_vector3d& sample, const zt_vector3d& last)
{
    return WithinBand(sample.x, last.x) && WithinBand(sample.y, last.y) && WithinBand(sample.z, last.z);
}
