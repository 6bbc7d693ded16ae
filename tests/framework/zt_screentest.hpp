// Fixture of the screen, widget and cursor tests: the remote on channel 0 (ZtInputTest) with the
// polled input front end, and the per-mini-game singletons of the 2D interface released after
// every test. A journal widget records every event it gets.
#pragma once
#include <string>

#include "game/framework/HFCursor.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFWidget.hpp"
#include "game/framework/HNGameController.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "tests/framework/zt_inputtest.hpp"

class ZtScreenTest : public ZtInputTest
{
protected:
    void SetUp() override
    {
        ZtInputTest::SetUp();
        HFInput::getinstance();
    }
    void TearDown() override
    {
        HFScreenManager::release();
        HFCursor::release();
        HNParticle2dManager::release();
        HFSpriteSetManager::release();
        HFInput::release();
        HNGameController::release();
        ZtInputTest::TearDown();
    }
    // Applies the remote lines and polls the input as a frame does.
    static void buttons(std::initializer_list<const char*> lines)
    {
        remote(lines);
        zt_lowdriver::readjoystick();
        HFInput::getinstance()->Update();
    }
    // Presses or releases the button and polls until the input front end reports the edge.
    static void press(const char* name, HFInput::eButtons button) { edge("press", name, button, HFInput::PRESSED); }
    static void release(const char* name, HFInput::eButtons button)
    {
        edge("release", name, button, HFInput::RELEASED);
    }
    static void edge(const char* verb, const char* name, HFInput::eButtons button, HFInput::eButtonState state)
    {
        remote({(std::string("remote0 ") + verb + " " + name).c_str()});
        for (int poll = 0; poll < 4 && HFInput::getinstance()->GetButtonState(button) != state; poll++) {
            zt_lowdriver::readjoystick();
            HFInput::getinstance()->Update();
        }
        ASSERT_EQ(HFInput::getinstance()->GetButtonState(button), state) << verb << " " << name;
    }
    // The pointer where the next read of the cursor finds it.
    static void pointer(float x, float y) { HFCursor::getinstance()->ForcePosition({x, y}); }
    static HFScreenManager& manager() { return *HFScreenManager::getinstance(); }
};

// A plain widget that writes "name:event:button" (and "name:draw" when drawn) into a journal and
// answers its events with a chosen result.
class zt_journalwidget : public HFWidget
{
public:
    zt_journalwidget(std::string* journal, const char* name, float x, float y, float w, float h, float depth)
        : mJournal(journal)
    {
        HFWidgetDesc desc;
        desc.mName = name;
        desc.mPosition = {x, y, depth};
        desc.mSize = {w, h};
        Create(&desc);
    }
    int OnEvent(HFEventType event, HFInput::eButtons button) override
    {
        HFWidget::OnEvent(event, button);
        *mJournal += std::string(GetName()) + ":" + std::to_string(event) + ":" + std::to_string(button) + " ";
        return mResult;
    }
    int Render() override
    {
        *mJournal += std::string(GetName()) + ":draw ";
        return mResult;
    }
    void Update() override { *mJournal += std::string(GetName()) + ":update "; }

    int mResult = 1;

private:
    std::string* mJournal;
};
