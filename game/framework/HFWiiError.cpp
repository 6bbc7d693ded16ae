/*
 * Turns the error states reported by the platform driver and by the save code into full-screen
 * messages. Constructing the object fetches the texts and registers three callbacks; the driver
 * then calls in with a status, and the callback draws at most one frame and returns. The save
 * screens instead keep drawing in a loop until A is accepted, or for good when the error is fatal.
 * The static error value ranks the conditions, so that a disc error keeps the controller screens
 * and CorruptedSaveError from drawing.
 */
#include "game/framework/HFWiiError.hpp"

#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFBuiltins.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFLoadingScreen.hpp"
#include "game/framework/HFSubTitle.hpp"

namespace {

constexpr float kAcceptAfter = 1100.0f;   // ms a save screen ignores A
constexpr float kControllerLost = 600.0f; // ms of lost remote before its message
constexpr const char kSaveName[] = "QURN";
// The first save-memory status that is an error (2 memory error, 3 no free blocks, 4 no free
// files).
constexpr int kSaveError = 2;

// Disc statuses of the driver.
constexpr int kDiscFatal = -1;
constexpr int kDiscReading = 2;
constexpr int kDiscNoDisc = 4;
constexpr int kDiscWrongDisc = 6;
constexpr int kDiscUnreadable = 11;

// Hands out the slot itself by reference, so that f can free a frame and write null or a new
// pointer back into the array.
template <class F>
void each(zt_tbitmap* (&icons)[HFWiiError::ICON_FRAMES], F f)
{
    for (int i = 0; i < HFWiiError::ICON_FRAMES; i++)
        f(icons[i], i);
}

} // namespace

HFWiiError::HFWiiError()
{
    // LoadAnimatedIcon passes the old content of each slot to the free call before it loads, so
    // the slots must not start with garbage.
    for (zt_tbitmap*& icon : mIcons)
        icon = nullptr;
    // The texts come before the callbacks, because a callback prints straight from these pointers.
    SetDefaultMessages();
    zt_driver_extsetvoid(zt_driverext_clearerrorcallback, reinterpret_cast<void*>(clearerrorcallback));
    zt_driver_extsetvoid(zt_driverext_dvderrorcallback, reinterpret_cast<void*>(dvderrorcallback));
    zt_driver_extsetvoid(zt_driverext_paderrorcallback, reinterpret_cast<void*>(paderrorcallback));
    zt_driver_extsetint(zt_driverext_nunchukcount, 0);
}

HFWiiError::~HFWiiError()
{
    // The error value is static and outlives the object, so it is put back to none here.
    clearerrorcallback();
    // The callbacks go before the icons: a disc callback reaches this object and may draw a frame
    // that is about to be freed.
    zt_driver_extsetvoid(zt_driverext_clearerrorcallback, nullptr);
    zt_driver_extsetvoid(zt_driverext_dvderrorcallback, nullptr);
    zt_driver_extsetvoid(zt_driverext_paderrorcallback, nullptr);
    each(mIcons, [](zt_tbitmap*& icon, int) {
        zt_bitmap_free(icon);
        icon = nullptr;
    });
}

void HFWiiError::SetDefaultMessages()
{
    HFSubTitle* texts = zt_singleton<HFSubTitle>::getinstance();
    const struct
    {
        const unsigned short** text;
        const char* id;
    } messages[] = {{&mDisc04, "DISC__04"}, {&mDisc01, "DISC__01"}, {&mDisc02, "DISC__02"}, {&mDisc03, "DISC__03"},
                    {&mCont10, "CONT__10"}, {&mCont03, "CONT__03"}, {&mCont04, "CONT__04"}, {&mCont05, "CONT__05"},
                    {&mCont09, "CONT__09"}, {&mWbcm01, "WBCM__01"}, {&mWbcm02, "WBCM__02"}, {&mNand02, "NAND__02"},
                    {&mNand03, "NAND__03"}, {&mNand07, "NAND__07"}, {&mNand08, "NAND__08"}, {&mNand12, "NAND__12"}};
    // Stores the pointers as the text table returns them; the characters are not copied here.
    for (const auto& m : messages)
        *m.text = texts->GetUnicodeFromID(m.id);
}

void HFWiiError::LoadAnimatedIcon()
{
    each(mIcons, [](zt_tbitmap*& icon, int i) {
        zt_bitmap_free(icon);
        icon = nullptr;
        const std::string name = "SpinningCD" + std::to_string(i);
        // A frame that is not built in leaves its slot null, and DrawIcon then draws nothing for
        // that step.
        if (const HFBuiltinFile* file = HFBuiltins::Find(name.c_str())) {
            // The bitmap loader takes a file name, so the built-in bytes are installed under that
            // name just for the load and uninstalled right after it.
            zt_filememory_directinstall(name.c_str(), file->data, file->size);
            icon = zt_bitmap_load(name.c_str());
            zt_filememory_uninstall(name.c_str());
        }
    });
}

void HFWiiError::PrintMessage(const unsigned short* text)
{
    zt_tfont* font = g_pApp != nullptr ? g_pApp->mErrorFont : nullptr;
    if (font == nullptr || text == nullptr)
        return;
    zt_font_setsymbolspacing(zt_singleton<HFLoadingScreen>::getinstance()->mSymbolSpacing);
    // The wrap width is two thirds of the screen in whole pixels, converted to the font's own
    // units: a screen 640 wide gives 1280 / 3 = 426 pixels.
    const int width = int(zt_font_screentopixelx(font, float(int(2 * zt_screen_getsizex() / 3))));
    const int lines = zt_font_unicodegetwrapnbline(font, text, width);
    const int height = int(float(lines) * zt_font_getscreensizey(font));
    // The x given is the middle of the screen, and y is the top of the block: on a screen 480
    // high, three lines of 20 start at 240 - 30 = 210.
    zt_font_unicodeprintwrap(font, text, 255, 255, 255, 255, width, 1, float(zt_screen_getsizex() / 2),
                             float(zt_screen_getsizey() / 2 - height / 2));
}

void HFWiiError::ShowMessage(const unsigned short* text)
{
    zt_screen_clear();
    PrintMessage(text);
    zt_screen_flush();
}

void HFWiiError::clearerrorcallback()
{
    // The next error of whatever rank can claim the value again once it is back to none.
    mErrorValue = ERROR_NONE;
    mIsComingFromAnError = true;
    mFrameCountAfterAnError = 0;
}

// The icon turns one frame every four calls while the disc is read again.
void HFWiiError::DrawIcon()
{
    // The count divided by four picks the frame, modulo eight: call count 13 gives frame 3, and a
    // full turn takes 32 calls.
    zt_tbitmap* icon = mIcons[mIconCounter / 4 % ICON_FRAMES];
    mIconCounter++;
    if (icon != nullptr)
        zt_screen_drawbitmap((zt_screen_getsizex() - zt_bitmap_getsizex(icon)) / 2, 3 * zt_screen_getsizey() / 4, icon,
                             6, 255, 255, 255, 255);
}

void HFWiiError::dvderrorcallback(int status)
{
    HFWiiError* self = getinstance();
    // Set before the status is looked at, so a status without a message also counts as a disc
    // error.
    mErrorValue = ERROR_DISC;
    zt_screen_clear();
    const unsigned short* text = nullptr;
    switch (status) {
    case kDiscFatal: text = self->mDisc04; break;
    case kDiscReading:
    case kDiscNoDisc: text = self->mDisc01; break;
    case kDiscWrongDisc: text = self->mDisc02; break;
    case kDiscUnreadable: text = self->mDisc03; break;
    default: return;
    }
    self->PrintMessage(text);
    // A disc being read shares its text with a missing disc; the icon tells the two apart.
    if (status == kDiscReading)
        self->DrawIcon();
    zt_screen_flush();
}

void HFWiiError::paderrorcallback(int code)
{
    // Claims the value only when no other error holds it, so a disc error is not lowered to a
    // controller error.
    if (mErrorValue == ERROR_NONE)
        mErrorValue = ERROR_CONTROLLER;
    if (mErrorValue > ERROR_CONTROLLER)
        return;
    HFWiiError* self = getinstance();
    switch (code) {
    case 0:
    case 1: self->ShowMessage(self->mCont09); break;
    case -1:
        // The driver calls again and again while the remote is lost, and the time adds up over the
        // calls. At 16 ms a call, 37 calls make 592 ms and show nothing; the 38th makes 608 and
        // brings the message.
        m_fNoControllerTimer += float(zt_driver_gettimer());
        if (m_fNoControllerTimer > kControllerLost)
            self->ShowMessage(self->mCont10);
        break;
    case -4: self->ShowMessage(self->mCont04); break;
    case -7: self->ShowMessage(self->mCont05); break;
    default: break;
    }
}

void HFWiiError::WaitForA(const unsigned short* text, float& shown, void (HFWiiError::*action)())
{
    HFInput* input = zt_singleton<HFInput>::getinstance();
    for (;;) {
        // The caller's static counter is used, so the time carries over to a later visit of the
        // same screen, where A may be accepted at once.
        shown += float(zt_driver_gettimer());
        ShowMessage(text);
        if (shown > kAcceptAfter && input->GetButtonState(HFInput::WPAD_A) == HFInput::PRESSED) {
            (this->*action)();
            return;
        }
        // Nothing else refreshes the input while this loop runs; without this call a press would
        // not be noticed.
        input->Update();
    }
}

int HFWiiError::CorruptedSaveError()
{
    if (mErrorValue == ERROR_NONE)
        mErrorValue = ERROR_CORRUPTSAVE;
    // A controller or disc error holds the screen: the save is left alone, and the answer is 0 as
    // after a finished screen.
    if (mErrorValue > ERROR_CORRUPTSAVE)
        return 0;
    WaitForA(mNand07, m_fCorruptSave, &HFWiiError::DeleteCorruptedSaves);
    return 0;
}

void HFWiiError::OpenDataManager() { zt_driver_extrun(zt_driverext_datamanager); }

int HFWiiError::NormalSaveError(int status)
{
    switch (status) {
    case 2: WaitForA(mNand07, m_fCorruptSave, &HFWiiError::DeleteCorruptedSaves); return 0;
    case 3: WaitForA(mNand02, m_fFullMemory, &HFWiiError::OpenDataManager); return 0;
    case 4: WaitForA(mNand03, m_fNoINode, &HFWiiError::OpenDataManager); return 0;
    default: return 1;
    }
}

int HFWiiError::FatalSaveError(int code)
{
    // Picks the text for the two codes that have a screen; null marks the others.
    const unsigned short* text = code == -64 ? mNand12 : code == -4 ? mNand08 : nullptr;
    if (text == nullptr)
        return 1;
    // The home menu and the reset handling are switched off before a loop that does not return.
    zt_driver_extsetint(zt_driverext_homemenuenable, 0);
    zt_driver_extsetint(zt_driverext_resethandling, 0);
    for (;;)
        ShowMessage(text);
}

// A delete that fails goes to the error screens as a save that fails does, before a later save
// can clear its status: a damaged memory or an access error shows its screen for good, any other
// error the corrupted-save screen again. The A that chose this delete is taken as read first, so
// that only a new press tries again.
void HFWiiError::DeleteCorruptedSaves()
{
    // The name of the save has to be set first, since the run call that deletes carries no
    // argument.
    zt_driver_extsetvoid(zt_driverext_deletesave, const_cast<char*>(kSaveName));
    zt_driver_extrun(zt_driverext_deletesave);
    if (zt_driver_extgetint(zt_driverext_savestatus) < kSaveError)
        return;
    zt_singleton<HFInput>::getinstance()->Update();
    HFApp::BannerErrorCheck();
}
