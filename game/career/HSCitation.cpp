/*
 * Lays out a quotation page and leaves it by one of two routes, Update's clock or a button event
 * from the remote mouse. Both set mNextGameState and go through ExitToMiniGame, which restores the
 * pointer, names the next state and asks the level to quit. Layout runs from CreateGUIScreen
 * through SetMainPage, where later widgets take their place from the measured size of earlier
 * ones.
 */
#include "game/career/HSCitation.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/level/zt_base.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNUtils.hpp"

namespace {

constexpr const char kScreenName[] = "CitationMain";
constexpr const char kFontName[] = "MenuFont";
const zt_vector2d kTextFontSize{14.0f, 16.0f};
const zt_vector2d kHintFontSize{13.0f, 14.8f};
// The quotation wraps inside this width, centred on the screen.
constexpr float kCitationWidth = 250.0f;
// The author's text ends 5 units before this x.
constexpr float kAuthorRight = 255.0f;
constexpr float kGap = 5.0f;

HNInputDevice* remotemouse()
{
    return HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE);
}

HFLabelDesc textdesc(const char* name, const char* id)
{
    return HNUtils::LabelDesc(name, id, kFontName, kTextFontSize, 1);
}

HFFont* fonts() { return HFFont::getinstance(); }

} // namespace

// mListener is a member, so it is fully built before this body registers it with the device.
HSCitation::HSCitation(HFMiniGame::ePlayerConf conf) : HSMiniGameBase(conf) { remotemouse()->AddListener(mListener); }

HSCitation::~HSCitation()
{
    // The device would keep a pointer into this object once the page is gone, so the listener is
    // taken off here. A device that no longer exists leaves nothing to do.
    if (HNInputDevice* mouse = HNInputManager::getinstance()->FindDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE))
        mouse->RemoveListener(mListener);
}

void HSCitation::Load() { HFMiniGame::Load(); }

void HSCitation::Start()
{
    HFMiniGame::Start();
    SetCursorVisible(false);
}

void HSCitation::CreateGUIScreen()
{
    HSMiniGameBase::CreateGUIScreen();
    SetMainPage();
    SetStartingScreen(zt_string(kScreenName));
}

void HSCitation::Update()
{
    HSMiniGameBase::Update();
    HSMenuBase::Update();
    if (g_pApp->IsPaused())
        return;
    // The frame timer counts milliseconds: a 20 ms frame adds 0.02 s.
    mElapsed += zt_driver::getftimer() / 1000.0f;
    if (mElapsed > kDuration) {
        mNextGameState = GAMESTATE_WORLD_MAP;
        ExitToMiniGame();
    }
}

void HSCitation::OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event)
{
    if (g_pApp->IsPaused() || event.mButton != HFInput::WPAD_A || event.mState != HFInput::RELEASED)
        return;
    mNextGameState = GAMESTATE_WORLD_MAP;
    ExitToMiniGame();
}

void HSCitation::ExitToMiniGame()
{
    // The pointer comes back before the state is tested, so even a refused state does not leave it
    // hidden.
    SetCursorVisible(true);
    if (mNextGameState > GAMESTATE_CREDITS)
        return;
    HSGameSwitch::SetMiniGame(mNextGameState, SESSIONTYPE_NONE, -1);
    // A mini-game that was never loaded has no level to quit.
    if (mBase != nullptr)
        mBase->setflagquit(0);
}

void HSCitation::ButtonEventListener::OnEvent(const HNInputDevice::InputEvent& event)
{
    if (auto* button = dynamic_cast<const HNMouseInterface::MouseButtonEvent*>(&event))
        mOwner->OnButtonEvent(*button);
}

void HSCitation::SetMainPage()
{
    mScreen = HNUtils::NewScreen(kScreenName);
    // The quotation must be laid out first: AddAuthor places its line from the quotation label's Y
    // and height.
    AddCitation();
    AddAuthor();
    AddAButtonHint();
}

void HSCitation::AddCitation()
{
    HFLabelDesc desc = textdesc("CitationLabel", "CITATION");
    desc.mWrap = 1;
    desc.mSize = {kCitationWidth, 1.0f};
    mCitationLabel = new HFLabel;
    mCitationLabel->Create(&desc);
    // Create took the height of the text wrapped in the width: the middle stays 10 units above
    // the screen's, however many lines the quotation takes.
    const float height = mCitationLabel->GetHeight();
    // A height of 60 gives x = 128 - 125 = 3 and y = 128 - 30 - 10 = 88, so the text spans 88 to
    // 148 around 118.
    mCitationLabel->MoveTo(128.0f - kCitationWidth / 2.0f, 128.0f - height / 2.0f - 10.0f);
    mScreen->AddWidget(mCitationLabel);
}

void HSCitation::AddAuthor()
{
    HFLabelDesc desc = textdesc("CitationAuthorLabel", "CITAUTHO");
    mAuthorLabel = new HFLabel;
    mAuthorLabel->Create(&desc);
    // Create took the width of the text; the line is right-aligned at kAuthorRight - kGap.
    const float width = mAuthorLabel->GetWidth();
    mAuthorLabel->SetHeight(fonts()->GetHeightText(zt_string(kFontName), mAuthorLabel->GetText(), int(width)));
    // With a width of 100 the line starts at 255 - 100 - 5 = 150 and ends at 250. Under a
    // quotation spanning 88 to 148 it sits at y = 153.
    mAuthorLabel->MoveTo(kAuthorRight - width - kGap, mCitationLabel->GetY() + mCitationLabel->GetHeight() + kGap);
    mScreen->AddWidget(mAuthorLabel);
}

void HSCitation::AddAButtonHint()
{
    const float near = zt_driver::getznearlimit();
    HFImage* image = HNUtils::AddImage(mScreen, "AButton", "AButton", {230.0f, 231.0f, near + 2.0f}, {13.3f, 16.15f});

    HFLabelDesc labelDesc = textdesc("buttonALabel", "LOADGAME");
    labelDesc.mAlignment = 2;
    labelDesc.mFontSize = kHintFontSize;
    labelDesc.mPosition.z = image->GetZIndex() + 2.0f;
    auto* label = new HFLabel;
    label->Create(&labelDesc);
    // The label's measured width is needed here, so Create comes first. With a width of 60 it
    // starts at 230 - 60 - 5 = 165, ending one gap before the button image.
    label->MoveTo(image->GetX() - label->GetWidth() - kGap, image->GetY() + 3.0f);
    label->SetVisible(0);
    mScreen->AddWidget(label);
}
