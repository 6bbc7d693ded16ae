// The wardrobe of the home: a dancer model per owned outfit inside the wardrobe, fifteen outfit
// buttons to dress her, and the outfit's name under them. B stores the outfit chosen as the one
// worn and flies the camera back.
#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/career/HSTanzelleHome.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNEntity.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/minigame/HNAdvanceButton.hpp"
#include "game/progress/HSProfileManager.hpp"

namespace {

// The outfit of each wardrobe button, in creation order: the training tight and the show
// costumes, then the outfits of the shop. Button i shows picture number i + 1.
const BalletOutfits kButtonOutfits[BalletOutfitsCount] = {
    TrainingTight, SleepingBeauty, DonQuixote, Firebird, Swanlake, Sylphide, Nutcracker, TrainingDress,
    Mermaid,       Fairy,          Bee,        Fluffy,   Classic,  Flower,   Gothic};
// The wardrobe models stand inside the wardrobe, turned towards the room.
const zt_vector3d kWardrobeModelPosition{-120.0f, 0.0f, 50.0f};
constexpr int kWardrobeModelTurn = 1024;
// Buttons 0 to 6 form the left group and 7 to 14 the right one. The split sets both the layout and
// the spelling of the button names, so changing it means changing the picture names too.
constexpr int kFirstGroupSize = 7;
constexpr float kGroupTop = 40.0f;
constexpr float kRowGap = 8.0f;
const float kFirstGroupX[2] = {20.0f, 48.0f};
const float kSecondGroupX[2] = {76.0f, 104.0f};
const zt_vector2d kFirstButton{38.0f, 40.0f};
constexpr float kPictureScale = 40.0f;
constexpr float kFadeSpeed = 10.0f;
constexpr float kDressNameY = 205.0f;
constexpr float kDressNameGap = 4.0f; // from the right edge of wardrobe button 2
const zt_vector2d kDressFontSize{10.0f, 12.0f};
constexpr const char kModelFolder[] = "./config/HomeModels/";
constexpr const char kDressFont[] = "MenuFont";

// The cast is there because messagebox takes a non-const char pointer; callers pass string
// literals, which must never be written to.
void message(const char* text) { zt_driver::messagebox(const_cast<char*>(text)); }

// "suit1" to "suit7" for the first group, "Suit8" to "Suit15" for the second.
std::string buttonname(int button) { return (button < kFirstGroupSize ? "suit" : "Suit") + std::to_string(button + 1); }

// Both sides are converted separately from real to screen sizes and then cut to 80 percent. The
// resulting height also sets the row spacing in buttonposition.
zt_vector2d buttonsize()
{
    return {0.8f * HNUtils::GetLqdSizeFromRealWidth(65.0f), 0.8f * HNUtils::GetLqdSizeFromRealHeight(78.0f)};
}

// The first group: button 0 alone on top, then rows of two; the second group: rows of two.
zt_vector2d buttonposition(int button, float height)
{
    if (button == 0)
        return kFirstButton;
    const bool first = button < kFirstGroupSize;
    // Rank counts from 0 within the group, leaving out button 0, which has its own place. Even
    // ranks go to the left column, odd ones to the right. Button 4 has rank 3, so row 2, x 48 and
    // y 40 + 2 * (8 + height); button 9 has rank 2, so row 1, x 76 and y 40 + 8 + height.
    const int rank = first ? button - 1 : button - kFirstGroupSize;
    const int row = first ? rank / 2 + 1 : rank / 2;
    return {(first ? kFirstGroupX : kSecondGroupX)[rank % 2], kGroupTop + float(row) * (kRowGap + height)};
}

// The range check comes before the table lookup, so an invalid outfit yields the default text id
// instead of reading outside MODELSLOCAL.
const char* outfitnameid(BalletOutfits outfit) { return IsBalletOutfit(outfit) ? MODELSLOCAL[outfit] : "_DEFAULT"; }

} // namespace

zt_string HSTanzelleHome::GetCustomModelConfigFileName(BalletOutfits outfit)
{
    const char* suffix = GetOutfitHomeSuffix(outfit);
    // An outfit without a suffix is reported and then treated as the training tight, so a null
    // pointer never reaches the string concatenation below.
    if (suffix == nullptr) {
        message("HSTanzelleHome::GetCustomModelConfigFileName:\n\t unknow custom outfit value, trainingTight seted as "
                "default");
        suffix = GetOutfitHomeSuffix(TrainingTight);
    }
    return zt_string((std::string("tanzellehome_") + suffix).c_str());
}

// Has to run before StartWardrobeModels and CreateWardrobeGUI, which both read mWardrobeModels. An
// outfit that isn't owned gets no model here unless mAllOutfits is set.
void HSTanzelleHome::LoadWardrobeModels()
{
    for (int outfit = 0; outfit < BalletOutfitsCount; outfit++) {
        if (!IsOutfitOwned(Profile()->mOutfitStatus[outfit]) && !mAllOutfits)
            continue;
        const std::string path =
            kModelFolder + std::string(GetCustomModelConfigFileName(BalletOutfits(outfit)).getstrbuffer());
        mWardrobeModels[outfit] = HNEntity::Create(path.c_str(), nullptr, -1);
    }
}

void HSTanzelleHome::StartWardrobeModels()
{
    // All loaded models share one position, so each is hidden first and only the worn outfit's
    // model is shown afterwards. The idle animation is started on the hidden ones too.
    for (HNEntity* model : mWardrobeModels) {
        if (model == nullptr)
            continue;
        model->Init(kWardrobeModelPosition, 0, kWardrobeModelTurn, 0);
        model->SetVisible(false);
        model->PlayAnim("bal_wait", false, true);
    }
    mVisibleWardrobeModel = IsBalletOutfit(mCurrentOutfit) ? mWardrobeModels[mCurrentOutfit] : nullptr;
    if (mVisibleWardrobeModel != nullptr)
        mVisibleWardrobeModel->SetVisible(true);
    else
        message(kNotInitialized);
}

// Relies on mWardrobeModels being filled: a slot with a model gets its outfit picture, an empty
// one a dark picture and a disabled button.
void HSTanzelleHome::CreateWardrobeGUI()
{
    mWardrobeScreen = HNUtils::NewScreen("Wardrobe");
    const zt_vector2d size = buttonsize();
    for (int i = 0; i < BalletOutfitsCount; i++) {
        const BalletOutfits outfit = kButtonOutfits[i];
        const std::string name = buttonname(i);
        HFButtonDesc desc;
        // The description only points into name, which therefore has to live until NewButton has
        // been called.
        desc.mName = name.c_str();
        desc.mTextID = "_DEFAULT";
        desc.mUnfocusedSpriteName = "wardrobebutton";
        desc.mFocusedSpriteName = "wardrobebuttonrollover";
        desc.mActivatedSpriteName = "wardrobebuttonclicked";
        desc.mDisabledSpriteName = "wardrobebuttondisabled";
        const zt_vector2d position = buttonposition(i, size.y);
        desc.mPosition = {position.x, position.y, 0.0f};
        desc.mSize = size;
        HNAdvanceButton* button = NewButton(mWardrobeScreen, desc, OnWardrobeSelectionCallBack);
        // The index holds the outfit value, not the button's place on the screen. The selection
        // callback and the ownership check both read it back as an outfit.
        button->mButtonIndex = outfit;
        button->InitFade(true, kFadeSpeed);
        const bool model = mWardrobeModels[outfit] != nullptr;
        // For button 8 this gives "Suit9" with a model and "darksuit9" without one.
        const std::string picture = model ? name : "darksuit" + std::to_string(i + 1);
        button->AddButtonAddons(picture.c_str(), {size.x / 2.0f, size.y / 2.0f}, kPictureScale, true,
                                Color(255, 255, 255, 255));
        button->MoveLabelAddons({0.0f, -1.0f});
        if (!model)
            button->SetEnabled(0);
        // Buttons are stored in creation order; other methods count on entry 0 being the training
        // tight and entry 2 being the anchor of the dress name.
        mWardrobeButtons.push_back(button);
    }
    mWardrobeButtons[0]->MoveLabelAddons({1.0f, 0.0f});
    HFLabel* bLabel = nullptr;
    NewBPrompt(mWardrobeScreen, "BUTTONB_", bLabel);
    mWardrobeNameLabel = NewLabel(mWardrobeScreen, "Dress", outfitnameid(mCurrentOutfit), kDressFontSize);
    mWardrobeNameLabel->MoveTo(mWardrobeNameLabel->GetX(), kDressNameY);
    CenterDressName();
}

void HSTanzelleHome::CenterDressName()
{
    HFFont* fonts = HFFont::getinstance();
    // The size is set before measuring so that the width matches the size the label was created
    // with.
    fonts->SetFontSize(zt_string(kDressFont), kDressFontSize.x, kDressFontSize.y);
    const float width = fonts->GetUnicodeTextPixelSize(zt_string(kDressFont), mWardrobeNameLabel->GetText());
    const HNAdvanceButton* anchor = mWardrobeButtons[2];
    const float middle = anchor->GetX() + anchor->GetWidth() + kDressNameGap;
    // Half the text width is taken off the middle: with the middle at 76 and a text 30 wide, the
    // label starts at 61.
    mWardrobeNameLabel->MoveTo(middle - width / 2.0f, mWardrobeNameLabel->GetY());
}

void HSTanzelleHome::ActivateWardrobeButtons(bool enable)
{
    // Starts at 1, so the training tight button keeps whatever state it has, even when the others
    // are disabled.
    for (size_t i = 1; i < mWardrobeButtons.size(); i++) {
        HNAdvanceButton* button = mWardrobeButtons[i];
        const bool locked = !IsOutfitOwned(Profile()->mOutfitStatus[button->mButtonIndex]) && !mAllOutfits;
        button->SetEnabled(enable && !locked ? 1 : 0);
    }
}

void HSTanzelleHome::FadeWardRobeButtons()
{
    for (HNAdvanceButton* button : mWardrobeButtons)
        button->FadeBySpeed();
}

void HSTanzelleHome::ChangeCurrentVisibleEntity(BalletOutfits outfit)
{
    // An invalid outfit or one without a model changes nothing: the visible model and
    // mCurrentOutfit stay as they were.
    HNEntity* model = IsBalletOutfit(outfit) ? mWardrobeModels[outfit] : nullptr;
    if (model == nullptr)
        return;
    if (mVisibleWardrobeModel != nullptr)
        mVisibleWardrobeModel->SetVisible(false);
    else
        message(kNotInitialized);
    // Showing comes after hiding, so choosing the outfit already shown leaves its model visible.
    model->SetVisible(true);
    mVisibleWardrobeModel = model;
    mCurrentOutfit = outfit;
}

// The name is copied into the home's own buffer, cut to what it holds.
void HSTanzelleHome::ChangeDressName()
{
    delete[] mOutfitName;
    mOutfitName = new unsigned short[kOutfitNameUnits];
    const unsigned short* text =
        zt_singleton<HFSubTitle>::getinstance()->GetUnicodeFromID(outfitnameid(mCurrentOutfit));
    int length = 0;
    // Stops one unit early to leave room for the terminating zero.
    for (; length < kOutfitNameUnits - 1 && text[length] != 0; length++)
        mOutfitName[length] = text[length];
    mOutfitName[length] = 0;
    mWardrobeNameLabel->SetText(mOutfitName, 1, 0, -1.0f);
    // Centring follows SetText because it measures the label's current text.
    CenterDressName();
}

void HSTanzelleHome::UpdateWardRobe()
{
    switch (mWardrobeState) {
    case WARDROBE_FADING_IN:
        FadeWardRobeButtons();
        // Button 0 stands for them all, as every button starts its fade together and at the same
        // speed.
        if (mWardrobeButtons[0]->IsFadeFinished())
            mWardrobeState = WARDROBE_CHOOSING;
        break;
    case WARDROBE_CHOOSING: break;
    case WARDROBE_FADING_OUT:
        FadeWardRobeButtons();
        if (!mWardrobeButtons[0]->IsFadeFinished())
            break;
        HFScreenManager::getinstance()->mCurrentScreen = mMainScreen;
        ActivateWardrobeButtons(false);
        // Reset here so that the next visit begins with the fade in.
        mWardrobeState = WARDROBE_FADING_IN;
        mPlace = PLACE_MAIN_VIEW;
        mNextState = STATE_MAIN_MENU_ENTERING;
        ChangeHomeState(STATE_CAMERA_TO_MAIN_VIEW);
        break;
    default: message("State doesn't exist in UpdateWardRobe, TAnzelleHome"); break;
    }
}

void HSTanzelleHome::LeaveWardrobe()
{
    // Leaving is accepted only while choosing, so a press during either fade is ignored and can't
    // restart the fade out.
    if (mWardrobeState != WARDROBE_CHOOSING)
        return;
    for (HNAdvanceButton* button : mWardrobeButtons)
        button->InitFade(false, kFadeSpeed);
    // Selecting a button changes only the home's mCurrentOutfit; the profile receives the choice
    // here.
    Profile()->mCurrentOutfit = mCurrentOutfit;
    mWardrobeState = WARDROBE_FADING_OUT;
}

int HSTanzelleHome::OnWardrobeSelectionCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button,
                                                void* data)
{
    if (!IsPress(widget, event, button))
        return 1;
    auto* home = static_cast<HSTanzelleHome*>(data);
    // The model change goes first because ChangeDressName looks up the name from the
    // mCurrentOutfit it sets.
    home->ChangeCurrentVisibleEntity(BalletOutfits(static_cast<HNAdvanceButton*>(widget)->mButtonIndex));
    home->ChangeDressName();
    return 1;
}
