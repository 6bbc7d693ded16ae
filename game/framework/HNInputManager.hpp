// The input manager: knows every live device, polls them all once a frame and keeps one default
// device of each kind, made on first request. It does not own the devices, but deleting it
// deletes every device still registered.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "game/framework/HNInputDevice.hpp"

#include <vector>

class HNInputManager : public zt_singleton<HNInputManager>, public HFObject
{
public:
    HNInputManager();
    ~HNInputManager() override;
    HNInputManager(const HNInputManager&) = delete;
    HNInputManager& operator=(const HNInputManager&) = delete;

    // The default device of that kind, made when there is none yet; null for an unknown kind.
    HNInputDevice* GetDefaultDevice(HNInputDevice::Device::Code code);
    // The default device of that kind when there is one, without making it.
    HNInputDevice* FindDefaultDevice(HNInputDevice::Device::Code code) const;

    // Services every registered device once, in the order they registered. No device may be
    // made or deleted from inside a device's Service.
    void Service();

    // Called by the device constructor and destructor only.
    void AddInputDevice(HNInputDevice& device);
    void RemoveInputDevice(HNInputDevice& device);

private:
    std::vector<HNInputDevice*> mDevices;
    HNInputDevice* mDefaultDevices[HNInputDevice::Device::COUNT];
};
