/*
 * Polls the input devices through the HNInputManager singleton and reports button states of its
 * default remote. The constructor looks up that remote and its mouse interface once, so
 * GetButtonState reads what the latest Update has polled. Channels 1 and 2 get a callback that
 * turns a newly connected remote away.
 */
#include "game/framework/HFInput.hpp"

#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNMouseInterface.hpp"
#include "game/framework/HNWiimote.hpp"

#include <cstdio>

namespace {
constexpr int kConnected = 0;
constexpr int kRefusedChannels[] = {1, 2};

HNInputDevice* defaultdevice(HNInputDevice::Device::Code code)
{
    return HNInputManager::getinstance()->GetDefaultDevice(code);
}
} // namespace

HFInput::HFInput()
    : mWiimoteMouse(dynamic_cast<HNMouseInterface*>(defaultdevice(HNInputDevice::Device::WIIMOTEMOUSE))),
      mWiimote(dynamic_cast<HNWiimote*>(defaultdevice(HNInputDevice::Device::WIIMOTE)))
{
    for (int channel : kRefusedChannels)
        host_pad_setconnectcallback(channel, connectCallback);
}

void HFInput::Update() { HNInputManager::getinstance()->Service(); }

int HFInput::GetButtonState(int button) const
{
    // Button numbers start at 82 while the remote counts from 0: WPAD_A, 90, is read as 8. Numbers
    // outside 82 to 94, or no remote, read UP.
    if (button < FIRST_BUTTON || button >= FIRST_BUTTON + BUTTON_COUNT || mWiimote == nullptr)
        return UP;
    return mWiimote->GetButtonState(button - FIRST_BUTTON);
}

void HFInput::connectCallback(int channel, int reason)
{
    if (reason == kConnected) {
        host_os_report("Connection allowed only on channel 0.");
        host_pad_disconnect(channel);
        host_pad_controlmotor(channel, false);
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "Channel%d is disconnected.\n", channel);
    host_os_report(text);
}
