/*
 * Reads a list of titles with names and shows them one after another through a single pair of
 * labels. Load fills mElements, CreateGUIScreen builds the labels, and Start arms the timers so
 * that Update begins with the first element. From then on mShowing, mFadeTimer and mHoldTimer
 * together say which phase runs: Update picks a new element when nothing is shown or fading, and
 * otherwise lets UpdateText move the phase on. The labels must exist before the first element is
 * displayed.
 */
#include "game/career/HSCredits.hpp"

#include <algorithm>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/level/zt_base.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNUtils.hpp"

namespace {

constexpr const char kScreenName[] = "Credits";
constexpr const char kFontName[] = "MenuFont";
constexpr const char kMusic[] = "music_menu";
constexpr const char kTitleLabel[] = "creditTitle";
constexpr const char kNamesLabel[] = "creditNames";
const zt_vector2d kTitleFontSize{14.0f, 16.0f};
const zt_vector2d kNamesFontSize{11.0f, 12.57f};
// The credit labels wrap inside this width, centred across the screen.
constexpr float kCreditWidth = 240.0f;
constexpr float kScreenMiddle = 128.0f;
// The names are centred 6 units above the middle of the screen.
constexpr float kNamesMiddleY = 122.0f;

void message(const char* text) { zt_driver::messagebox(const_cast<char*>(text)); }

// Builds the numbered keys of the credits file: key("Title", 3, "_NbNames") gives
// "Title3_NbNames".
std::string key(const std::string& prefix, int element, const char* suffix)
{
    return prefix + std::to_string(element) + suffix;
}

// A credits file counts its elements and each element's names; no count is worth more loops than
// the file has keys, so a damaged count cannot keep the loader busy.
int boundedcount(zt_tfield* field, const char* name)
{
    // A missing count reads as -1 and a missing file caps the result at 0. In both cases loops
    // that start at 1 do not run.
    const int count = HFUtils::GetIntFromField(field, name, -1);
    return std::min(count, field != nullptr ? zt_field_getnbkey(field) : 0);
}

// Copies up to the terminating zero without taking it along, so parts can be joined and the caller
// adds one terminator at the end. A null part adds nothing.
void appendtext(std::vector<unsigned short>& text, const unsigned short* part)
{
    for (; part != nullptr && *part != 0; part++)
        text.push_back(*part);
}

} // namespace

HSCredits::HSCredits(HFMiniGame::ePlayerConf conf) : HSMiniGameBase(conf), mMemoryAtStart(zt_lowmem::getused()) {}

HSCredits::~HSCredits()
{
    // A page that was never built yields null labels, which are skipped. A label leaves the screen
    // before it is deleted, so the screen holds no pointer to freed memory.
    for (const char* name : {kTitleLabel, kNamesLabel}) {
        HFLabel* label = CreditLabel(name);
        if (label == nullptr)
            continue;
        mScreen->RemoveWidget(label);
        delete label;
    }
    // The names label was handed a pointer into these buffers, so they are released after the
    // label.
    mTexts.clear();
    HFSoundManager::getinstance()->StopSound(kMusic);
    HFUtils::LogMemUsage(int(mMemoryAtStart), "Credits");
}

void HSCredits::Load()
{
    HFMiniGame::Load();
    LoadCreditsFromFile();
    mCurrentElement = 0;
}

void HSCredits::Start()
{
    HFMiniGame::Start();
    SetCursorVisible(false);
    // Zero with mShowing false is the state in which Update shows the next element. The initial
    // kNotHolding would instead send Update to UpdateText, which returns at once, and nothing
    // would appear.
    mFadeTimer = 0;
    HFSoundManager::getinstance()->PlaySound(kMusic, 1, 0, 1.0f, 1, nullptr, 0.0f);
}

void HSCredits::CreateGUIScreen()
{
    HSMiniGameBase::CreateGUIScreen();
    SetMainPage();
    CreateLabels();
    CreateImages();
    SetStartingScreen(zt_string(kScreenName));
}

void HSCredits::Update()
{
    HSMiniGameBase::Update();
    HSMenuBase::Update();
    // During the hold the fade timer is 0 too, but mShowing is still true, so both must be tested.
    // With no elements loaded the first update goes straight to the main menu.
    if (!mShowing && mFadeTimer == 0) {
        if (mCurrentElement < mElements.size()) {
            DisplayElement(mElements[mCurrentElement++]);
        } else {
            mNextGameState = GAMESTATE_MAIN_MENU;
            ExitToMiniGame();
        }
    } else {
        UpdateText();
    }
    // A released during a fade-out matches neither inner case and changes nothing. When both
    // buttons are released in one frame, A wins and B is not looked at.
    if (HNUtils::GetAButtonState() == HFInput::RELEASED) {
        // Still fading in: the fade's remaining time runs as a fade-out. Holding: the fade-out
        // starts next frame.
        if (mShowing && mHoldTimer < 1)
            mShowing = false;
        else if (mHoldTimer >= 1)
            mHoldTimer = 1;
    } else if (HNUtils::GetBButtonState() == HFInput::RELEASED) {
        mNextGameState = GAMESTATE_MAIN_MENU;
        ExitToMiniGame();
    }
}

void HSCredits::ExitToMiniGame()
{
    if (mNextGameState > GAMESTATE_CREDITS)
        return;
    HSGameSwitch::SetMiniGame(mNextGameState, SESSIONTYPE_NONE, -1);
    // A mini-game that was never loaded has no level to quit.
    if (mBase != nullptr)
        mBase->setflagquit(0);
}

void HSCredits::LoadCreditsFromFile()
{
    const std::string path = std::string(mDirectory.getstrbuffer()) + "/Credits.cfg";
    zt_tfield* field = HFUtils::CreateFieldFromFile(path.c_str());
    const int count = boundedcount(field, "NbOfElements");
    if (count <= 0)
        message("No credit elements to load");
    // Elements and names are numbered from 1. Element 2 is read from "Title2_NbNames",
    // "Title2_Locale", "Name2_1", "Name2_2" and so on.
    for (int e = 1; e <= count; e++) {
        const int names = boundedcount(field, key("Title", e, "_NbNames").c_str());
        const char* title = HFUtils::GetStringFromField(field, key("Title", e, "_Locale").c_str());
        if (title == nullptr || *title == 0) {
            message("No title to load");
            continue;
        }
        CreditElement element{title, {}};
        for (int n = 1; n <= names; n++) {
            const char* name =
                HFUtils::GetStringFromField(field, key("Name", e, ("_" + std::to_string(n)).c_str()).c_str());
            if (name != nullptr && *name != 0)
                element.names.emplace_back(name);
        }
        mElements.push_back(std::move(element));
    }
    zt_field_free(field);
}

void HSCredits::SetMainPage()
{
    mScreen = HNUtils::NewScreen(kScreenName);
}

void HSCredits::CreateLabels()
{
    const float near = zt_driver::getznearlimit();
    // Depths grow away from the viewer: at 21 past the near limit the background lies behind the
    // button hints at 2.
    HNUtils::AddImage(mScreen, "CreditsBG", "bg2", {0.0f, 0.0f, near + 21.0f}, {256.0f, 256.0f});
    for (auto [name, size] : {std::pair{kTitleLabel, kTitleFontSize}, std::pair{kNamesLabel, kNamesFontSize}}) {
        HFLabelDesc desc = HNUtils::LabelDesc(name, "_DEFAULT", kFontName, size, 1);
        // Wrapping makes the width set in DisplayElement decide the height, from which both labels
        // are then positioned.
        desc.mWrap = 1;
        HNUtils::AddLabel(mScreen, desc);
    }
}

void HSCredits::CreateImages()
{
    const float near = zt_driver::getznearlimit();
    mBImage = HNUtils::AddImage(mScreen, "BButton", "BButton", {13.0f, 231.0f, near + 2.0f}, {9.5f, 15.0f});
    HFLabelDesc b = HNUtils::LabelDesc("buttonBLabel", "EXIT_BTN", kFontName, {10.0f, 11.5f}, 0);
    // With the image at 13 and 9.5 wide, the text starts at 13 + 9.5 + 2 = 24.5.
    b.mPosition = {mBImage->GetX() + mBImage->GetWidth() + 2.0f, mBImage->GetY() + 2.0f, near + 2.0f};
    HNUtils::AddLabel(mScreen, b);

    mAImage = HNUtils::AddImage(mScreen, "AButton", "AButton", {230.0f, 231.0f, near + 2.0f}, {13.3f, 16.15f});
    HFFont::getinstance()->SetFontSize(zt_string(kFontName), kTitleFontSize.x, kTitleFontSize.y);
    HFLabelDesc a = HNUtils::LabelDesc("buttonALabel", "NEXT_MV_", kFontName, kTitleFontSize, 2);
    a.mPosition.z = near + 2.0f;
    mALabel = HNUtils::AddLabel(mScreen, a);
    // The text is as wide as its translation, so its left edge is worked back from the image: a
    // width of 40 gives x = 230 - 40 - 2 = 188.
    mALabel->MoveTo(mAImage->GetX() - mALabel->GetWidth() - 2.0f, mAImage->GetY() + 2.0f);
    mALabel->SetVisible(0);
}

void HSCredits::DisplayElement(const CreditElement& element)
{
    mFadeTimer = kFadeTime;
    mShowing = true;

    // The names open with two line breaks: the title sits in that gap.
    const unsigned short* newline = HFSubTitle::getinstance()->GetUnicodeFromID("_NEWLINE");
    // For the names A and B the buffer holds break, break, A, break, B, zero.
    std::vector<unsigned short> text;
    appendtext(text, newline);
    for (const std::string& name : element.names) {
        appendtext(text, newline);
        // Bytes are read as unsigned so that one above 127 widens to the same value: 0xE9 becomes
        // 0x00E9, where a signed char would give 0xFFE9.
        for (unsigned char c : name)
            text.push_back(c);
    }
    text.push_back(0);
    // The text is stored before its address is taken. When mTexts grows, the inner vectors are
    // moved and keep their buffers, so the pointer given to the label stays good.
    mTexts.push_back(std::move(text));

    HFLabel* names = CreditLabel(kNamesLabel);
    names->SetText(mTexts.back().data(), 1, 0, -1.0f);
    names->SetWidth(kCreditWidth);
    names->AdaptWidthAndHeight();
    // x is 128 - 120 = 8. A block 100 high gets y = 122 - 50 = 72.
    names->MoveTo(kScreenMiddle - kCreditWidth / 2.0f, kNamesMiddleY - names->GetHeight() / 2.0f);
    names->SetAlpha(0);

    HFLabel* title = CreditLabel(kTitleLabel);
    title->SetTextFromID(element.title.c_str(), 1, 0, -1.0f);
    title->SetWidth(kCreditWidth);
    title->AdaptWidthAndHeight();
    title->SetAlpha(0);
    // Names at y = 72 and a title 32 high put the title at 72 - 8 = 64, over the empty lines that
    // open the names. A title without names ends at the middle of the screen instead.
    if (!element.names.empty())
        title->MoveTo(names->GetX(), names->GetY() - title->GetHeight() / 4.0f);
    else
        title->MoveTo(kScreenMiddle - kCreditWidth / 2.0f, kScreenMiddle - title->GetHeight());
}

void HSCredits::UpdateText()
{
    const int step = zt_driver::gettimer();
    if (mHoldTimer >= 1) {
        mHoldTimer -= step;
        if (mHoldTimer < 1) {
            // The three values change together: clearing mShowing turns the restarted fade into a
            // fade-out, and a fade timer left at 0 would make Update skip straight to the next
            // element.
            mHoldTimer = kNotHolding;
            mFadeTimer = kFadeTime;
            mShowing = false;
        }
        return;
    }
    if (mFadeTimer <= 0)
        return;
    mFadeTimer -= step;
    // A long frame can take the timer below 0, hence the floor. With 1125 ms left the ratio is
    // 0.75, so a fade-in is at alpha 63 and a fade-out at 191.
    const float ratio = std::max(float(mFadeTimer) / float(kFadeTime), 0.0f);
    SetCreditsAlpha(int(255.0f * (mShowing ? 1.0f - ratio : ratio)));
    // The end of a fade-in starts the hold. The end of a fade-out leaves mShowing false and the
    // timer at 0, which is Update's cue for the next element.
    if (mFadeTimer < 1) {
        mFadeTimer = 0;
        if (mShowing)
            mHoldTimer = kHoldTime;
    }
}

void HSCredits::SetCreditsAlpha(int alpha)
{
    CreditLabel(kTitleLabel)->SetAlpha(alpha);
    CreditLabel(kNamesLabel)->SetAlpha(alpha);
}

HFLabel* HSCredits::CreditLabel(const char* name)
{
    // Null before the page exists, which the destructor relies on. SetCreditsAlpha and
    // DisplayElement use the result unchecked and so need CreateLabels to have run.
    if (mScreen == nullptr)
        return nullptr;
    return dynamic_cast<HFLabel*>(mScreen->GetWidgetByName(zt_string(name)));
}
