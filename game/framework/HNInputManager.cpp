#include "game/framework/HNInputManager.hpp"

#include <algorithm>

namespace {
bool known(HNInputDevice::Device::Code code) { return code >= 0 && code < HNInputDevice::Device::COUNT; }
} // namespace

HNInputManager::HNInputManager() : mDevices(), mDefaultDevices() {}

// Each deletion unregisters the device, so the set shrinks until it is empty.
HNInputManager::~HNInputManager()
{
    while (!mDevices.empty())
        delete mDevices.front();
}

HNInputDevice* HNInputManager::GetDefaultDevice(HNInputDevice::Device::Code code)
{
    if (!known(code))
        return nullptr;
    if (mDefaultDevices[code] == nullptr)
        mDefaultDevices[code] = HNInputDevice::CreateDevice(code);
    return mDefaultDevices[code];
}

HNInputDevice* HNInputManager::FindDefaultDevice(HNInputDevice::Device::Code code) const
{
    return known(code) ? mDefaultDevices[code] : nullptr;
}

void HNInputManager::Service()
{
    for (size_t i = 0; i < mDevices.size(); i++)
        mDevices[i]->Service();
}

void HNInputManager::AddInputDevice(HNInputDevice& device)
{
    if (std::find(mDevices.begin(), mDevices.end(), &device) == mDevices.end())
        mDevices.push_back(&device);
}

// The default slots that held the device are cleared, so the next request makes a fresh one.
void HNInputManager::RemoveInputDevice(HNInputDevice& device)
{
    auto found = std::find(mDevices.begin(), mDevices.end(), &device);
    if (found != mDevices.end())
        mDevices.erase(found);
    for (HNInputDevice*& slot : mDefaultDevices)
        if (slot == &device)
            slot = nullptr;
}
