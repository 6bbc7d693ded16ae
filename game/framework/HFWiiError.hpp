// The console's fixed error screens: disc errors, lost or failing controllers and internal-memory
// (save) errors. The platform driver calls the disc and controller callbacks from inside its own
// waiting loops while a condition lasts, and the clear callback once it ends; the save-error
// screens run loops of their own. Every screen is drawn with the application's built-in error
// font straight onto the 2D screen.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "game/framework/HFUtils.hpp"

struct zt_tbitmap;

class HFWiiError : public zt_singleton<HFWiiError>, public HFObject
{
public:
    static constexpr int ICON_FRAMES = 8;

    // Error values; a higher one wins over a lower one.
    enum
    {
        ERROR_NONE = 0,
        ERROR_CORRUPTSAVE = 1,
        ERROR_CONTROLLER = 2,
        ERROR_DISC = 3
    };

    HFWiiError();
    ~HFWiiError() override;

    // Takes the sixteen messages from the text table.
    void SetDefaultMessages();
    // Loads the built-in frames "SpinningCD0" .. "SpinningCD7" of the disc-access icon.
    void LoadAnimatedIcon();
    // One message, white, wrapped to two thirds of the screen and centred on it.
    void PrintMessage(const unsigned short* text);

    // The driver's callbacks.
    static void clearerrorcallback();
    static void dvderrorcallback(int status);
    static void paderrorcallback(int code);

    // Save-error screens: the corrupted save (A deletes it), the memory full of blocks (status 3)
    // or files (status 4), where A opens the console's data management. A status they do not
    // handle answers 1 at once; a finished screen answers 0.
    int CorruptedSaveError();
    int NormalSaveError(int status);
    // A damaged memory (-4) or an access error (-64) shows its message until the console is
    // switched off; any other code answers 1.
    int FatalSaveError(int code);
    void DeleteCorruptedSaves();

    zt_tbitmap* mIcons[ICON_FRAMES];
    const unsigned short* mDisc04;
    const unsigned short* mDisc01;
    const unsigned short* mDisc02;
    const unsigned short* mDisc03;
    const unsigned short* mCont10;
    const unsigned short* mCont03;
    const unsigned short* mCont04;
    const unsigned short* mCont05;
    const unsigned short* mCont09;
    const unsigned short* mWbcm01;
    const unsigned short* mWbcm02;
    const unsigned short* mNand02;
    const unsigned short* mNand03;
    const unsigned short* mNand07;
    const unsigned short* mNand08;
    const unsigned short* mNand12;
    int mIconCounter = 0; // calls that drew the icon

    static inline int mErrorValue = ERROR_NONE;
    static inline bool mIsComingFromAnError = false; // an error screen has just ended
    static inline int mFrameCountAfterAnError = 0;
    static inline float m_fNoControllerTimer = 0.0f; // ms of driver waiting with the remote lost
    static inline float m_fCorruptSave = 0.0f;       // ms each save screen has been shown
    static inline float m_fFullMemory = 0.0f;
    static inline float m_fNoINode = 0.0f;

private:
    // Clears the screen, prints the message and shows it.
    void ShowMessage(const unsigned short* text);
    // Shows the message every frame; once it has been up longer than 1100 ms, A runs action
    // and ends the loop.
    void WaitForA(const unsigned short* text, float& shown, void (HFWiiError::*action)());
    void OpenDataManager();
    void DrawIcon();
};
