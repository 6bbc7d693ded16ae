// The button: its image and label children made from the description, the look that follows the
// pointer and A, the roll-over flash, the sprite of each look, and the geometry it forwards to
// its children.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HFTimer.hpp"
#include "tests/framework/zt_screentest.hpp"

namespace {

// The texts are 16-bit characters ended by a zero. At 4 units a character OK is 8 wide and fits
// the 40-unit button, while the nine letters of kLong take 36 and outgrow a 20-unit one.
const unsigned short kOK[] = {'O', 'K', 0};
const unsigned short kLong[] = {'P', 'I', 'R', 'O', 'U', 'E', 'T', 'T', 'E', 0};

// Builds one line of a configuration file: the quoted name, the quoted value and an empty third
// string. Lines are simply joined, so key("NbChar", "96") + key("CharSizeX", "16") is a file with
// two entries.
std::string key(const std::string& name, const std::string& value)
{
    return "\"" + name + "\", \"" + value + "\", \"\"\n";
}

// The remote, the four look sprites of a set and MenuFont (16-pixel cells: a character is 4
// units wide at a character width of 4) on the running level.
class HFButtonTest : public ZtScreenTest
{
protected:
    // Materials and files come first, then the font and the sprite set that refer to them by name.
    // A button made before this is finished would find neither its sprites nor its font.
    void SetUp() override
    {
        ZtScreenTest::SetUp();
        // A fixed step of 16 ms keeps timing independent of the machine. The roll-over period is
        // worked out from it when a button is created.
        zt_sys_forcetimer(16.0f);
        level = zt_base_new();
        // One material carries the font's name, the other the TextureName of the sprite set below.
        for (const char* name : {"MenuFont", "tex"}) {
            zt_tmaterial3d* material = zt_material3d_new();
            material->bitmap = zt_bitmap_create(name, 256, 256, 8);
            zt_world3d_insertmaterial3d(zt_base_getworld3d(level), material);
        }
        main_tbase = level;
        std::filesystem::create_directories(disc.path() + "/config/Font");
        // 96 characters from code 32 cover 32 to 127, in six rows of sixteen cells. Proportional
        // is 0, so a text's width is its length times the character width.
        disc.write("config/Font/MenuFont.cfg", key("StartChar", "32") + key("NbChar", "96") + key("CharSizeX", "16") +
                                                   key("CharSizeY", "16") + key("ScreenSizeX", "4") +
                                                   key("ScreenSizeY", "5") + key("NbCharX", "16") +
                                                   key("Proportional", "0"));
        HFFont::getinstance()->InsertFont("MenuFont");
        // SpriteCount has to agree with the number of entries the loop appends.
        std::string set = key("SpriteCount", "5") + key("TextureSize", "256") + key("TextureName", "tex");
        // The first four names are the ones desc() gives to the button's states. Entry k starts 16
        // * k into the texture, so Grey is "48,0,16,16".
        const char* names[] = {"Off", "Over", "Down", "Grey", "WhiteBackground"};
        for (int k = 0; k < 5; k++)
            set += key("SpriteName" + std::to_string(k), names[k]) +
                   key("Sprite" + std::to_string(k), std::to_string(16 * k) + ",0,16,16");
        disc.write("buttons.cfg", set);
        ASSERT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet("buttons.cfg", nullptr), nullptr);
    }
    // Undoes SetUp roughly backwards: the font goes before the level that holds its material, and
    // main_tbase is cleared before the level it points to is freed.
    void TearDown() override
    {
        HFSubTitle::release();
        HFFont::release();
        main_tbase = nullptr;
        zt_base_free(level);
        zt_sys_forcetimer(0.0f);
        ZtScreenTest::TearDown();
    }

    // A 40 x 20 button at (100, 50), depth 12, with the four look sprites and the text.
    static HFButtonDesc desc(const unsigned short* text = kOK)
    {
        HFButtonDesc d;
        d.mName = "Play";
        d.mPosition = {100.0f, 50.0f, 12.0f};
        d.mSize = {40.0f, 20.0f};
        d.mUnfocusedSpriteName = "Off";
        d.mFocusedSpriteName = "Over";
        d.mActivatedSpriteName = "Down";
        d.mDisabledSpriteName = "Grey";
        // Only the text is set, not mTextID, because a description with both is refused. Tests
        // that want an ID add it or start from an empty description.
        d.mText = text;
        d.mFontName = "MenuFont";
        d.mFontSize = {4.0f, 5.0f};
        return d;
    }
    // Name of the sprite the image shows now, which is how the tests see the look. The button must
    // have an image, so this cannot be used on one created without sprites.
    static std::string sprite(HFButton& b) { return b.GetImageWidget()->GetSprite()->GetName().getstrbuffer(); }
    // The cursor is a single shared object, so its state is the one left by the last button that
    // changed it.
    static int cursorstate() { return HFCursor::getinstance()->GetCurrentState(); }

    // Owned by the fixture. main_tbase is only a second pointer to it while a test runs.
    zt_tbase* level = nullptr;
};

// Records the events of its button.
struct tcalls
{
    // Each entry is "event:button" in numbers, so "4:90" is HFEVENT_ENTER with WPAD_A and "0:91"
    // is HFEVENT_PRESSED with WPAD_MINUS.
    std::vector<std::string> events;
    // What the callback answers: with 1 the button's OnEvent returns 1, with 2 it returns 0.
    int result = 1;
    // The data pointer given to SetWidgetCallBack must be a tcalls that lives as long as the
    // button can send events.
    static int callback(HFWidget*, HFEventType event, HFInput::eButtons button, void* data)
    {
        auto* calls = static_cast<tcalls*>(data);
        calls->events.push_back(std::to_string(event) + ":" + std::to_string(button));
        return calls->result;
    }
};

TEST_F(HFButtonTest, ChildrenFollowTheDescription)
{
    HFButton button;
    HFButtonDesc d = desc();
    ASSERT_EQ(button.Create(&d), 1);
    HFImage* image = button.GetImageWidget();
    HFLabel* label = button.GetLabelWidget();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(label, nullptr);
    // Child names are a fixed prefix followed by the button's own name.
    EXPECT_STREQ(image->GetName(), "ImageButton_Play");
    EXPECT_STREQ(label->GetName(), "LabelButton_Play");
    EXPECT_EQ(sprite(button), "Off");
    EXPECT_EQ(image->GetX(), 100.0f);
    EXPECT_EQ(image->GetWidth(), 40.0f);
    EXPECT_EQ(image->GetZIndex(), 12.0f);
    // Both children start disabled although the button itself works. SetEnabled(1) on the button
    // is what turns them on.
    EXPECT_EQ(image->IsEnabled(), 0);
    EXPECT_EQ(label->IsEnabled(), 0);
    // This compares addresses, not characters: the button hands back the very array it was given,
    // so that array has to outlive it.
    EXPECT_EQ(button.GetText(), kOK);
    EXPECT_STREQ(button.GetFontName(), "MenuFont");
    // Left aligned: 5 % of the width from the left edge, vertically centred for an 8 x 5 text.
    EXPECT_FLOAT_EQ(label->GetX(), 102.0f);
    // The 5-unit text in the 20-unit height leaves 15, half of it above: 50 + 7.5.
    EXPECT_FLOAT_EQ(label->GetY(), 57.5f);
    EXPECT_EQ(button.GetWidth(), 40.0f); // the label is narrower
    EXPECT_EQ(button.GetLabelWidget()->GetColor().red, 0);
}

TEST_F(HFButtonTest, AWiderLabelWidensTheButton)
{
    HFButton button;
    HFButtonDesc d = desc(kLong);
    d.mSize = {20.0f, 20.0f};
    ASSERT_EQ(button.Create(&d), 1);
    EXPECT_FLOAT_EQ(button.GetWidth(), 36.0f); // nine characters of 4 units
    // The starting size is widened as well, so it does not keep the 20 units of the description.
    EXPECT_EQ(button.mInitialSize.x, button.GetWidth());
}

TEST_F(HFButtonTest, RefusedChildrenFailTheButton)
{
    // Each row breaks one thing only. The first keeps a valid sprite, so the failure can come only
    // from having both texts.
    const struct
    {
        const char* what;
        const char* unfocused;
        bool textid;
    } cases[] = {{"text and text ID", "Off", true}, {"unknown unfocused sprite", "Gone", false}};
    for (const auto& c : cases) {
        // Made on the heap so that the delete below also runs the destructor on a button whose
        // Create failed.
        auto* button = new HFButton;
        HFButtonDesc d = desc();
        d.mUnfocusedSpriteName = c.unfocused;
        if (c.textid)
            d.mTextID = "MENU_001";
        EXPECT_EQ(button->Create(&d), 0) << c.what;
        delete button;
    }
}

TEST_F(HFButtonTest, WithoutSpriteOrTextTheButtonStillTakesEventsAndDrawsNothing)
{
    HFButton button;
    // An untouched description names no sprite, text or font, so no child is made, and the calls
    // below have to work without one.
    HFButtonDesc d;
    d.mPosition = {0.0f, 0.0f, 12.0f};
    d.mSize = {10.0f, 10.0f};
    ASSERT_EQ(button.Create(&d), 1);
    EXPECT_EQ(button.GetImageWidget(), nullptr);
    EXPECT_EQ(button.GetLabelWidget(), nullptr);
    tcalls calls;
    button.SetWidgetCallBack(tcalls::callback, &calls);
    EXPECT_EQ(button.OnEvent(HFEVENT_ENTER, HFInput::WPAD_A), 1);
    EXPECT_EQ(button.mState, WIDGET_FOCUSED);
    EXPECT_EQ(calls.events, std::vector<std::string>{"4:90"});
    EXPECT_EQ(button.Render(), 1);
    EXPECT_EQ(button.GetText(), nullptr);
    EXPECT_EQ(button.GetFontName(), nullptr);
}

TEST_F(HFButtonTest, TheLookFollowsThePointerAndA)
{
    HFButton button;
    HFButtonDesc d = desc();
    button.Create(&d);
    tcalls calls;
    button.SetWidgetCallBack(tcalls::callback, &calls);
    // The rows run in order on one button, each starting from the state the row before left. Minus
    // changes nothing, A released on the button returns it to focused while the cursor stays
    // clicked, and A released after leaving does not bring the focus back.
    const struct
    {
        HFEventType event;
        HFInput::eButtons button;
        int state, pointer;
        const char* sprite;
    } steps[] = {
        {HFEVENT_ENTER, HFInput::WPAD_A, WIDGET_FOCUSED, CURSOR_FOCUS, "Over"},
        {HFEVENT_MOVE, HFInput::WPAD_A, WIDGET_FOCUSED, CURSOR_FOCUS, "Over"},
        {HFEVENT_PRESSED, HFInput::WPAD_MINUS, WIDGET_FOCUSED, CURSOR_FOCUS, "Over"},
        {HFEVENT_PRESSED, HFInput::WPAD_A, WIDGET_ACTIVATED, CURSOR_CLICKED, "Down"},
        {HFEVENT_RELEASED, HFInput::WPAD_A, WIDGET_FOCUSED, CURSOR_CLICKED, "Over"},
        {HFEVENT_LEAVE, HFInput::WPAD_A, WIDGET_UNFOCUSED, CURSOR_NORMAL, "Off"},
        {HFEVENT_RELEASED, HFInput::WPAD_A, WIDGET_UNFOCUSED, CURSOR_NORMAL, "Off"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(button.OnEvent(s.event, s.button), 1);
        EXPECT_EQ(button.mState, s.state) << s.event << ":" << s.button;
        EXPECT_EQ(cursorstate(), s.pointer) << s.event << ":" << s.button;
        EXPECT_EQ(sprite(button), s.sprite) << s.event << ":" << s.button;
    }
    // All seven events reach the callback, including those that leave the look as it was.
    EXPECT_EQ(calls.events.size(), 7u);
    EXPECT_EQ(calls.events[2], "0:91");
    // A refusing callback makes the button answer 0.
    calls.result = 2;
    EXPECT_EQ(button.OnEvent(HFEVENT_ENTER, HFInput::WPAD_A), 0);
}

TEST_F(HFButtonTest, UpdateTakesTheFocusFromThePointer)
{
    HFButton button;
    HFButtonDesc d = desc();
    button.Create(&d);
    // The button covers 100 to 140 across and 50 to 70 down, so this point is on it and (10, 10)
    // is off it.
    pointer(110.0f, 55.0f);
    button.Update();
    EXPECT_EQ(button.mState, WIDGET_FOCUSED);
    EXPECT_EQ(cursorstate(), CURSOR_FOCUS);
    button.mState = WIDGET_ACTIVATED; // pressed: it stays while the pointer is on it
    button.Update();
    EXPECT_EQ(button.mState, WIDGET_ACTIVATED);
    pointer(10.0f, 10.0f);
    button.Update();
    EXPECT_EQ(button.mState, WIDGET_UNFOCUSED);
    button.SetEnabled(0);
    // The pointer is put back on the button to show that being disabled wins over being pointed
    // at.
    pointer(110.0f, 55.0f);
    button.Update();
    EXPECT_EQ(button.mState, WIDGET_DISABLED);
    EXPECT_EQ(button.GetImageWidget()->IsEnabled(), 0);
    // The sprite is checked after Render because Render gives the image the sprite of the current
    // state.
    button.Render();
    EXPECT_EQ(sprite(button), "Grey");
    button.SetEnabled(1);
    EXPECT_EQ(button.GetImageWidget()->IsEnabled(), 1);
    EXPECT_EQ(button.GetLabelWidget()->IsEnabled(), 1);
    // The pointer has not moved since, so this Update finds it on the button and gives the focus
    // back.
    button.Update();
    button.Render();
    EXPECT_EQ(sprite(button), "Over");
}

TEST_F(HFButtonTest, RollOverFlashesWhileThePointerRestsAndLeavingRestoresTheLook)
{
    HFButton button; // made at 16 ms a frame: a period of 0.11 x 0.25 x 16 = 0.44 s
    HFButtonDesc d = desc();
    // Has to be set before Create, which makes the roll-over timer.
    d.mRollOver = 1;
    button.Create(&d);
    EXPECT_FLOAT_EQ(button.mRolloverTimer->mDuration, 0.44f);
    button.OnEvent(HFEVENT_ENTER, HFInput::WPAD_A);
    std::vector<int> looks;
    // 56 frames of 16 ms are 0.896 s, just past two periods of 0.44 s, so the look changes twice
    // and has no time for a third change.
    for (int frame = 0; frame < 56; frame++) { // two periods
        const int before = button.mState;
        // Only the timer is updated. The button's own Update would also set the state from the
        // pointer, which was never placed on it.
        button.mRolloverTimer->Update();
        if (button.mState != before)
            looks.push_back(button.mState);
    }
    EXPECT_EQ(looks, (std::vector<int>{WIDGET_ACTIVATED, WIDGET_FOCUSED}));
    button.OnEvent(HFEVENT_LEAVE, HFInput::WPAD_A);
    EXPECT_EQ(button.mState, WIDGET_UNFOCUSED);
    // With the timer stopped, no later tick can flash a button the pointer has left.
    EXPECT_EQ(button.mRolloverTimer->mRunning, 0);
}

TEST_F(HFButtonTest, StateSpritesChangeOnlyToLoadedNames)
{
    HFButton button;
    HFButtonDesc d = desc();
    d.mFocusedSpriteName = "";
    button.Create(&d);
    button.OnEvent(HFEVENT_ENTER, HFInput::WPAD_A);
    EXPECT_EQ(sprite(button), "Off"); // no focused sprite: the image keeps its sprite
    // A name that is not loaded is ignored and the entry stays as it was, here empty.
    button.SetButtonStateSprite(WIDGET_FOCUSED, "Gone");
    EXPECT_STREQ(button.mStateSprites[WIDGET_FOCUSED].getstrbuffer(), "");
    button.SetButtonStateSprite(WIDGET_FOCUSED, "Down");
    // Setting the name of the current state's sprite is followed by a Render, which puts it on the
    // image.
    button.Render();
    EXPECT_EQ(sprite(button), "Down");
}

TEST_F(HFButtonTest, GeometryGoesToTheChildren)
{
    HFButton button;
    HFButtonDesc d = desc();
    button.Create(&d);
    HFImage* image = button.GetImageWidget();
    HFLabel* label = button.GetLabelWidget();
    button.MoveTo(10.0f, 20.0f);
    EXPECT_EQ(image->GetX(), 10.0f);
    // The label keeps its offset of (2, 7.5) from the button's corner through each move below.
    EXPECT_FLOAT_EQ(label->GetX(), 12.0f);
    EXPECT_FLOAT_EQ(label->GetY(), 27.5f);
    // Centres the 40-unit button between 0 and 100: (100 - 40) / 2 = 30.
    button.HCenterTo(0.0f, 100.0f);
    EXPECT_EQ(button.GetX(), 30.0f);
    EXPECT_EQ(image->GetX(), 30.0f);
    EXPECT_FLOAT_EQ(label->GetX(), 32.0f);
    button.Translate({50.0f, 60.0f}, 1.0f);
    EXPECT_EQ(image->mTranslateTarget.x, 50.0f);
    EXPECT_FLOAT_EQ(label->mTranslateTarget.x, 52.0f);
    EXPECT_FLOAT_EQ(label->mTranslateTarget.y, 67.5f);
    button.SetColor(Color(9, 8, 7, 6));
    EXPECT_EQ(image->GetColor().alpha, 6);
    EXPECT_EQ(label->GetColor().red, 9);
    button.Resize({80.0f, 40.0f});
    EXPECT_EQ(image->GetWidth(), 80.0f);
    // The button passes the blink to its image alone. Neither its own flag nor the label changes.
    button.Blink(0.5f, 100);
    EXPECT_EQ(button.mIsBlinking, 0);
    EXPECT_EQ(image->mBlinkAlpha, 100);
    EXPECT_EQ(label->mBlinkAlpha, 0);
    // The label's factor comes from the size at this moment, which the Resize above made 80 x 40.
    // So 160 / 80 doubles the character width from 4 to 8, and 40 / 40 leaves the height at 5.
    button.Scale({160.0f, 40.0f}, 2.0f);
    EXPECT_EQ(image->mScaleTarget.x, 160.0f);
    EXPECT_EQ(image->mScaleSpeed, 2.0f);
    EXPECT_FLOAT_EQ(label->mScaleTarget.x, 8.0f); // twice the character width
    EXPECT_FLOAT_EQ(label->mScaleTarget.y, 5.0f);
    EXPECT_EQ(label->mScaleSpeed, 0.5f);
}

TEST_F(HFButtonTest, ConfigurationKeysFillTheDescription)
{
    // The ending _2 is the index passed to FillWidgetDescFromField. FocusedSpriteName_2 is left
    // out on purpose and must come back as an empty name.
    disc.write("menu.cfg", key("ID_2", "MENU_002") + key("FontName_2", "MenuFont") + key("FontSize_2", "3,6") +
                               key("UnfocusedSpriteName_2", "Off") + key("ActivatedSpriteName_2", "Down") +
                               key("Name_2", "Quit") + key("Dimension_2", "30,10"));
    zt_tfield* field = HFUtils::CreateFieldFromFile("menu.cfg");
    HFButton button;
    HFButtonDesc d;
    button.FillWidgetDescFromField(field, &d, 2);
    EXPECT_STREQ(d.mTextID, "MENU_002");
    EXPECT_STREQ(d.mFontName.getstrbuffer(), "MenuFont");
    EXPECT_EQ(d.mFontSize.y, 6.0f);
    EXPECT_STREQ(d.mUnfocusedSpriteName.getstrbuffer(), "Off");
    EXPECT_STREQ(d.mFocusedSpriteName.getstrbuffer(), "");
    EXPECT_STREQ(d.mActivatedSpriteName.getstrbuffer(), "Down");
    EXPECT_STREQ(d.mName.getstrbuffer(), "Quit");
    ASSERT_EQ(button.Create(&d), 1);
    // Freed before the last checks, so a button still reading its text ID from the field would be
    // caught.
    zt_field_free(field); // the button keeps its own copies
    EXPECT_STREQ(button.GetLabelWidget()->mTextID.getstrbuffer(), "MENU_002");
    EXPECT_NE(button.GetText(), nullptr);
}

} // namespace
