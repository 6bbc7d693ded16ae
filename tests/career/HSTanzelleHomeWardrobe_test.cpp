// The home's wardrobe: a model per owned outfit, the fifteen outfit buttons enabled by ownership,
// the name label that follows the outfit chosen, and B that stores it as the outfit worn.
#include <gtest/gtest.h>

#include "game/framework/HFFont.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "tests/career/zt_hometest.hpp"

namespace {

class HSTanzelleHomeWardrobeTest : public ZtHomeTest
{
protected:
    // The home in the wardrobe, its buttons faded in.
    void inwardrobe(bool allOutfits = false)
    {
        seenhelp();
        make(allOutfits);
        gotoplace("BWARDROD", HSTanzelleHome::STATE_WARDROBE);
        ASSERT_TRUE(until([&] { return home->mWardrobeState == HSTanzelleHome::WARDROBE_CHOOSING; }));
    }
    HNAdvanceButton* wardrobebutton(BalletOutfits outfit) const
    {
        for (HNAdvanceButton* button : home->mWardrobeButtons)
            if (button->mButtonIndex == outfit)
                return button;
        return nullptr;
    }
    std::u16string dressname() const
    {
        std::u16string text;
        for (const unsigned short* t = home->mWardrobeNameLabel->GetText(); t != nullptr && *t != 0; t++)
            text += char16_t(*t);
        return text;
    }
    static std::u16string textof(const char* id)
    {
        std::u16string text;
        for (const unsigned short* t = HFSubTitle::getinstance()->GetUnicodeFromID(id); *t != 0; t++)
            text += char16_t(*t);
        return text;
    }
    // The label's middle, measured as the wardrobe measures it.
    float dressmiddle() const
    {
        HFFont::getinstance()->SetFontSize(zt_string("MenuFont"), 10.0f, 12.0f);
        const float width =
            HFFont::getinstance()->GetUnicodeTextPixelSize(zt_string("MenuFont"), home->mWardrobeNameLabel->GetText());
        return home->mWardrobeNameLabel->GetX() + width / 2.0f;
    }
    float anchor() const
    {
        const HNAdvanceButton* button = home->mWardrobeButtons[2];
        return button->GetX() + button->GetWidth() + 4.0f;
    }
};

TEST_F(HSTanzelleHomeWardrobeTest, TheHomeModelFileFollowsTheOutfit)
{
    output().messagebox.clear();
    EXPECT_STREQ(HSTanzelleHome::GetCustomModelConfigFileName(TrainingTight).getstrbuffer(), "tanzellehome_tight.cfg");
    EXPECT_STREQ(HSTanzelleHome::GetCustomModelConfigFileName(DonQuixote).getstrbuffer(),
                 "tanzellehome_donquichotte.cfg");
    EXPECT_STREQ(HSTanzelleHome::GetCustomModelConfigFileName(Fluffy).getstrbuffer(), "tanzellehome_froufrou.cfg");
    EXPECT_TRUE(output().messagebox.empty());
    for (int bad : {-1, 15}) {
        EXPECT_STREQ(HSTanzelleHome::GetCustomModelConfigFileName(BalletOutfits(bad)).getstrbuffer(),
                     "tanzellehome_tight.cfg");
        EXPECT_EQ(lastmessage(), "HSTanzelleHome::GetCustomModelConfigFileName:\n\t unknow custom outfit value, "
                                 "trainingTight seted as default");
    }
}

// With only the training tight owned, fourteen buttons show their dark pictures and stay
// disabled; the buttons take their places in two groups.
TEST_F(HSTanzelleHomeWardrobeTest, ANewPlayerCanChooseOnlyTheTrainingTight)
{
    inwardrobe();
    for (int outfit = 0; outfit < BalletOutfitsCount; outfit++)
        EXPECT_EQ(home->mWardrobeModels[outfit] != nullptr, outfit == TrainingTight) << outfit;
    EXPECT_EQ(home->mVisibleWardrobeModel, home->mWardrobeModels[TrainingTight]);
    ASSERT_EQ(home->mWardrobeButtons.size(), 15u);
    for (int i = 0; i < 15; i++) {
        HNAdvanceButton* button = home->mWardrobeButtons[i];
        const std::string number = std::to_string(i + 1);
        EXPECT_EQ(std::string(button->GetName()), (i < 7 ? "suit" : "Suit") + number);
        ASSERT_EQ(button->mAddonPictures.size(), 1u);
        const HFSprite* expected =
            HFSpriteSetManager::getinstance()->GetSprite((i == 0 ? "suit1" : "darksuit" + number).c_str());
        EXPECT_EQ(button->mAddonPictures[0].GetSprite(), expected) << i;
        EXPECT_EQ(button->IsEnabled() != 0, i == 0) << i;
    }
    const float row = 8.0f + home->mWardrobeButtons[0]->GetHeight();
    const struct
    {
        int button;
        float x, y;
    } places[] = {
        {0, 38.0f, 40.0f}, {1, 20.0f, 40.0f + row}, {2, 48.0f, 40.0f + row},         {6, 48.0f, 40.0f + 3.0f * row},
        {7, 76.0f, 40.0f}, {8, 104.0f, 40.0f},      {13, 76.0f, 40.0f + 3.0f * row}, {14, 104.0f, 40.0f + 3.0f * row}};
    for (const auto& p : places) {
        EXPECT_FLOAT_EQ(home->mWardrobeButtons[p.button]->GetX(), p.x) << p.button;
        EXPECT_FLOAT_EQ(home->mWardrobeButtons[p.button]->GetY(), p.y) << p.button;
    }
    EXPECT_EQ(HFScreenManager::getinstance()->mCurrentScreen, home->mWardrobeScreen);
}

// Choosing an owned outfit shows its model and its name, centred on the anchor; an outfit
// without model changes nothing. B stores the outfit chosen as the one worn, disables the
// buttons and flies back; B during the fade does nothing.
TEST_F(HSTanzelleHomeWardrobeTest, TheChosenOutfitIsWornAfterB)
{
    profile()->mOutfitStatus[Mermaid] = OUTFIT_OWNED;
    profile()->mOutfitStatus[Gothic] = OUTFIT_IN_SHOP;
    inwardrobe();
    EXPECT_EQ(dressname(), textof("TRAINSUT"));
    EXPECT_FLOAT_EQ(dressmiddle(), anchor());
    EXPECT_TRUE(wardrobebutton(Mermaid)->IsEnabled());
    EXPECT_FALSE(wardrobebutton(Gothic)->IsEnabled());

    press(wardrobebutton(Gothic));
    EXPECT_EQ(home->mCurrentOutfit, TrainingTight);
    press(wardrobebutton(Mermaid), HFEVENT_RELEASED);
    EXPECT_EQ(home->mCurrentOutfit, TrainingTight);
    press(wardrobebutton(Mermaid));
    EXPECT_EQ(home->mCurrentOutfit, Mermaid);
    EXPECT_EQ(home->mVisibleWardrobeModel, home->mWardrobeModels[Mermaid]);
    EXPECT_EQ(dressname(), textof("SHP_MARM"));
    EXPECT_FLOAT_EQ(dressmiddle(), anchor());
    EXPECT_EQ(profile()->mCurrentOutfit, TrainingTight);

    release(HFInput::WPAD_B);
    EXPECT_EQ(home->mWardrobeState, HSTanzelleHome::WARDROBE_FADING_OUT);
    EXPECT_EQ(profile()->mCurrentOutfit, Mermaid);
    release(HFInput::WPAD_B);
    EXPECT_EQ(home->mWardrobeState, HSTanzelleHome::WARDROBE_FADING_OUT);
    ASSERT_TRUE(untilstate(HSTanzelleHome::STATE_CAMERA_TO_MAIN_VIEW));
    EXPECT_EQ(home->mWardrobeState, HSTanzelleHome::WARDROBE_FADING_IN);
    EXPECT_EQ(HFScreenManager::getinstance()->mCurrentScreen, home->mMainScreen);
    for (HNAdvanceButton* button : home->mWardrobeButtons)
        EXPECT_EQ(button->IsEnabled() != 0, button == home->mWardrobeButtons[0]);
    ASSERT_TRUE(untilstate(HSTanzelleHome::STATE_MAIN_MENU));

    // The next visit enables the owned outfits again and starts from the outfit worn.
    press(menubutton("BWARDROD"));
    ASSERT_TRUE(untilstate(HSTanzelleHome::STATE_WARDROBE));
    EXPECT_TRUE(wardrobebutton(Mermaid)->IsEnabled());
    release(HFInput::WPAD_B);
    EXPECT_EQ(home->mWardrobeState, HSTanzelleHome::WARDROBE_FADING_IN);
}

// With the all-outfits flag every outfit has a model and a button to choose it.
TEST_F(HSTanzelleHomeWardrobeTest, TheAllOutfitsFlagOffersEveryOutfit)
{
    inwardrobe(true);
    for (HNAdvanceButton* button : home->mWardrobeButtons) {
        EXPECT_TRUE(button->IsEnabled());
        EXPECT_NE(home->mWardrobeModels[button->mButtonIndex], nullptr);
    }
    press(wardrobebutton(Bee));
    EXPECT_EQ(home->mCurrentOutfit, Bee);
}

// A worn outfit outside the outfits has no model: the home says so, shows none, and the first
// outfit chosen is shown after the same message.
TEST_F(HSTanzelleHomeWardrobeTest, AWornOutfitOutsideTheOutfitsShowsNoModel)
{
    profile()->mCurrentOutfit = BalletOutfits(23);
    inwardrobe();
    EXPECT_EQ(home->mVisibleWardrobeModel, nullptr);
    EXPECT_TRUE(messaged(HSTanzelleHome::kNotInitialized));
    output().messagebox.clear();
    press(home->mWardrobeButtons[0]);
    EXPECT_EQ(lastmessage(), HSTanzelleHome::kNotInitialized);
    EXPECT_EQ(home->mVisibleWardrobeModel, home->mWardrobeModels[TrainingTight]);
    EXPECT_EQ(home->mCurrentOutfit, TrainingTight);
}

// A sub-state outside the three says so and changes nothing.
TEST_F(HSTanzelleHomeWardrobeTest, AnUnknownSubStateIsReported)
{
    inwardrobe();
    home->mWardrobeState = 7;
    frame();
    EXPECT_EQ(lastmessage(), "State doesn't exist in UpdateWardRobe, TAnzelleHome");
    EXPECT_EQ(home->mWardrobeState, 7);
    EXPECT_EQ(home->mState, HSTanzelleHome::STATE_WARDROBE);
}

} // namespace
