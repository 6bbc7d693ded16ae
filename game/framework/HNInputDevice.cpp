/*
 * Ties a device's registration with the input manager to its construction and destruction, and
 * passes its events to its listeners. Listeners are held as plain pointers and not deleted here,
 * so each must be removed before it dies.
 */
#include "game/framework/HNInputDevice.hpp"

#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNKeyboard.hpp"
#include "game/framework/HNMouse.hpp"

#include <algorithm>

HNInputDevice::HNInputDevice() : mListeners() { HNInputManager::getinstance()->AddInputDevice(*this); }

// The derived part is already gone at this point; that is harmless because the manager only
// compares addresses to unregister.
HNInputDevice::~HNInputDevice() { HNInputManager::getinstance()->RemoveInputDevice(*this); }

HNInputDevice* HNInputDevice::CreateDevice(Device::Code code)
{
    switch (code) {
    case Device::KEYBOARD: return new HNKeyboard;
    case Device::MOUSE: return new HNMouse;
    default: return nullptr;
    }
}

void HNInputDevice::Service() {}

void HNInputDevice::AddListener(InputEventListener& listener)
{
    if (std::find(mListeners.begin(), mListeners.end(), &listener) == mListeners.end())
        mListeners.push_back(&listener);
}

void HNInputDevice::RemoveListener(InputEventListener& listener)
{
    auto found = std::find(mListeners.begin(), mListeners.end(), &listener);
    if (found != mListeners.end())
        mListeners.erase(found);
}

void HNInputDevice::TriggerEvent(const InputEvent& event) const
{
    for (size_t i = 0; i < mListeners.size(); i++)
        mListeners[i]->OnEvent(event);
}
