/*
 * Checks how a device passes events to its listeners and how the manager services, creates and
 * forgets devices. In the two tests of order, devices and listeners append lines to one shared
 * log, which is compared whole, so a missing, repeated or misplaced call fails. The log is emptied
 * before each test and between steps, so a comparison covers only the calls since then. The other
 * two tests look at the pointers the manager and the factory answer.
 */
#include "game/framework/HNInputDevice.hpp"
#include "game/framework/HNInputManager.hpp"
#include "tests/framework/zt_inputtest.hpp"

#include <string>
#include <vector>

namespace {
// What the probe devices saw: "service N" and "deleted N" lines.
std::vector<std::string> g_log;

// Constructing one is enough for the manager to service it; no test registers a device by hand.
class ProbeDevice : public HNInputDevice
{
public:
    explicit ProbeDevice(int number) : mNumber(number) {}
    ~ProbeDevice() override { g_log.push_back("deleted " + std::to_string(mNumber)); }
    void Service() override { g_log.push_back("service " + std::to_string(mNumber)); }
    void Raise() { TriggerEvent(InputEvent(*this)); }

private:
    int mNumber;
};

// Names the listener in each line, so one log shows the order of several listeners.
class NamedListener : public HNInputDevice::InputEventListener
{
public:
    void OnEvent(const HNInputDevice::InputEvent&) override { g_log.push_back("event " + mName); }
    std::string mName;
};

class InputManagerTest : public ZtInputTest
{
protected:
    void SetUp() override
    {
        ZtInputTest::SetUp();
        g_log.clear();
    }
    HNInputManager& manager() { return *HNInputManager::getinstance(); }
};

TEST_F(InputManagerTest, ListenersGetEachEventOnceInTheOrderTheyWereAdded)
{
    ProbeDevice device(1);
    // Added in the reverse of their address order: the order of adding decides.
    NamedListener listeners[3];
    for (int i = 0; i < 3; i++)
        listeners[i].mName = std::to_string(i);
    device.AddListener(listeners[2]);
    device.AddListener(listeners[0]);
    // Adding a listener twice changes nothing: listener 2 keeps its first place and hears the
    // event once.
    device.AddListener(listeners[2]);
    device.AddListener(listeners[1]);
    device.Raise();
    EXPECT_EQ(g_log, (std::vector<std::string>{"event 2", "event 0", "event 1"}));

    g_log.clear();
    device.RemoveListener(listeners[2]);
    // The second removal finds no such listener and must leave the other two in their order.
    device.RemoveListener(listeners[2]);
    device.Raise();
    EXPECT_EQ(g_log, (std::vector<std::string>{"event 0", "event 1"}));
}

TEST_F(InputManagerTest, ServicesEveryLiveDeviceOnceInTheOrderTheyRegistered)
{
    ProbeDevice* devices[3];
    // Creates number 2 first and number 0 last, so the order of registering is the reverse of both
    // the numbers and the array.
    for (int i = 0; i < 3; i++)
        devices[2 - i] = new ProbeDevice(2 - i);
    manager().Service();
    EXPECT_EQ(g_log, (std::vector<std::string>{"service 2", "service 1", "service 0"}));

    g_log.clear();
    // Deletion has to take the device off the manager's list, or the next Service would call
    // through a dangling pointer.
    delete devices[1];
    manager().Service();
    EXPECT_EQ(g_log, (std::vector<std::string>{"deleted 1", "service 2", "service 0"}));

    g_log.clear();
    // Releasing the manager deletes the devices still registered, in registration order, so the
    // test must not delete them itself.
    HNInputManager::release();
    EXPECT_EQ(g_log, (std::vector<std::string>{"deleted 2", "deleted 0"}));
}

TEST_F(InputManagerTest, DefaultDevicesAreMadeOnceAndAgainAfterTheirDeletion)
{
    using Code = HNInputDevice::Device;
    for (Code::Code code : {Code::KEYBOARD, Code::MOUSE}) {
        HNInputDevice* first = manager().GetDefaultDevice(code);
        ASSERT_NE(first, nullptr) << code;
        EXPECT_EQ(manager().GetDefaultDevice(code), first) << code;
        delete first;
        EXPECT_EQ(manager().FindDefaultDevice(code), nullptr) << code;
        // The new device may land on the address of the deleted one, so the two pointers are not
        // compared.
        HNInputDevice* second = manager().GetDefaultDevice(code);
        ASSERT_NE(second, nullptr) << code;
        EXPECT_EQ(manager().FindDefaultDevice(code), second) << code;
    }
}

TEST_F(InputManagerTest, UnknownKindsMakeNoDevice)
{
    // Numbers that name no device kind get null from the factory and from both lookups of the
    // manager.
    for (int code : {-1, 5, 100}) {
        auto kind = static_cast<HNInputDevice::Device::Code>(code);
        EXPECT_EQ(HNInputDevice::CreateDevice(kind), nullptr) << code;
        EXPECT_EQ(manager().GetDefaultDevice(kind), nullptr) << code;
        EXPECT_EQ(manager().FindDefaultDevice(kind), nullptr) << code;
    }
}
} // namespace
