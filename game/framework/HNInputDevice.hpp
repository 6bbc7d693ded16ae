// Base of every source of player input: a device is polled once a frame (Service) and hands the
// events it raises to the listeners registered with it. Every device registers itself with the
// input manager for its whole life.
#pragma once
#include "game/framework/HFUtils.hpp"

#include <vector>

class HNInputDevice : public HFObject
{
public:
    // The kinds of device the factory makes.
    struct Device
    {
        enum Code : int
        {
            KEYBOARD = 0,
            MOUSE = 1,
            WIIMOTE = 2,
            MOTION = 3,
            WIIMOTEMOUSE = 4,
            COUNT = 5
        };
    };

    // Base of every event: a short-lived value, valid only while it is dispatched. Listeners
    // tell the kinds apart by dynamic cast.
    class InputEvent
    {
    public:
        explicit InputEvent(const HNInputDevice& device) : mDevice(device) {}
        virtual ~InputEvent() = default;

        const HNInputDevice& mDevice; // the device that raised the event
    };

    // Receives every event of the devices it is registered with; game classes nest a small
    // listener that forwards the kinds they wait for to their owner.
    class InputEventListener
    {
    public:
        virtual void OnEvent(const InputEvent& event) = 0;

    protected:
        ~InputEventListener() = default;
    };

    HNInputDevice();
    virtual ~HNInputDevice();
    HNInputDevice(const HNInputDevice&) = delete;
    HNInputDevice& operator=(const HNInputDevice&) = delete;

    // A new device of that kind (registered like every device); null for an unknown kind.
    static HNInputDevice* CreateDevice(Device::Code code);

    // Polls the source and raises events; devices that only react to other devices keep this one.
    virtual void Service();
    // Adding a listener twice, or removing an absent one, changes nothing.
    virtual void AddListener(InputEventListener& listener);
    virtual void RemoveListener(InputEventListener& listener);

    // Hands the event to every listener once, in the order they were added. Listeners must not
    // add or remove listeners of this device while it dispatches.
    void TriggerEvent(const InputEvent& event) const;

protected:
    int GetListenerCount() const { return static_cast<int>(mListeners.size()); }

private:
    std::vector<InputEventListener*> mListeners;
};
