// A tutorial: numbered pages read from the tutorial file, each with up to four corner pictures, a
// title and localized text that flows over as many screenfuls as it needs, paged with two arrow
// buttons under a page counter, on a "book" background. Shown alone over a dance session (the
// last page's arrow ends it and gives the session its tutorial id back, -1) or inside the
// training menu, which switches tutorials and hides it itself. It fades in and out in 0.5 s.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/minigame/HSPageGenerator.hpp"

enum TutorialState : int
{
    TUTORIAL_HIDDEN = 0,
    TUTORIAL_ENTERING = 1,
    TUTORIAL_SHOWN = 2,
    TUTORIAL_LEAVING = 3
};

enum TutorialPicture : int
{
    TUTORIAL_TOP_LEFT = 0,
    TUTORIAL_TOP_RIGHT = 1,
    TUTORIAL_BOTTOM_LEFT = 2,
    TUTORIAL_BOTTOM_RIGHT = 3,
    TUTORIAL_PICTURE_COUNT = 4
};

class HSTutorialScreen : public HSPageGenerator
{
public:
    static constexpr const char* kTutorialFile = "./config/Tutorial/Tutorial.cfg";
    // The layout inside the training menu (depths above the engine's near limit).
    static inline const zt_vector2d TutorialInMenuScreenSize{186.0f, 222.0f};
    static inline const zt_vector3d TutorialInMenuBackgroundPos{70.0f, 32.0f, 4.0f};
    static inline const zt_vector3d TutorialInMenuTitlePosition{70.0f, 47.0f, 4.0f};
    static inline const zt_vector3d NextPageButtonPosInMenu{173.0f, 224.0f, 3.0f};
    static inline const zt_vector3d PreviousPageButtonPosInMenu{133.0f, 224.0f, 3.0f};
    static inline const zt_vector3d PageCounterPosInMenu{163.0f, 229.0f, 3.0f};

    HSTutorialScreen();
    // The navigator widgets go; the page's own widgets go with the page generator.
    ~HSTutorialScreen() override;

    // Lays the page out on the screen (nothing is made without one) and loads the tutorial's
    // first page (no text with id -1); everything stays hidden until Enter.
    void Init(HFScreen* screen, bool inMenu, int tutorialId);
    // Another tutorial from its first page, shown at once.
    void UpdateWithNewTutorialId(int id);
    // The pointer shown (its visibility kept for Exit) and the fade-in begun.
    void Enter();
    // The pointer as before Enter and the fade-out begun.
    void Exit();
    // The fades, and the state that follows a finished one.
    void Update();
    // The corner pictures; the labels and buttons are drawn with the screen.
    void Render();
    // Drops the widgets and the texts and forgets the screen; the settings of a new tutorial.
    void Reset() override;
    // The title, the navigator and the pictures at alpha 255 x factor, the text too and the
    // background at 200 x factor. The page generator's form, which sets the page's text and
    // background to one alpha, stays beside it.
    using HSPageGenerator::SetAlphaAll;
    virtual void SetAlphaAll(unsigned page, float factor);

    // True when the page changed.
    bool GoToNextPage();
    bool GoToPreviousPage();
    // Both arrows: A or the pointer pressing the previous arrow goes back, the next arrow goes
    // on or, on the last screenful of a tutorial shown alone, ends it.
    static int OnArrowsButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* tutorial);

    TutorialState mTutorialState = TUTORIAL_HIDDEN;
    bool mTutorialStepDone = false; // the state's fade has finished
    bool mSavedCursorVisible = false;
    bool mInMenu = false;
    HNPicture mPictures[TUTORIAL_PICTURE_COUNT];
    HFButton* mNextButton = nullptr;      // owned
    HFButton* mPreviousButton = nullptr;  // owned
    HFLabel* mPageCounterLabel = nullptr; // owned
    HFLabel* mTitleLabel = nullptr;       // owned
    bool mPictureUsed[TUTORIAL_PICTURE_COUNT] = {};
    bool mPictureLarge[TUTORIAL_PICTURE_COUNT] = {};
    zt_vector2d mPictureCentres[TUTORIAL_PICTURE_COUNT] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    float mFadeTime = 0.0f; // seconds into the running fade
    zt_string mTitleId;
    unsigned mLogicalPage = 0; // screenful shown within the tutorial page
    int mTutorialId = -1;
    int mPageCount = 0;  // 0: not read yet
    int mConfigPage = 1; // tutorial page shown, from 1
    int mPageCounter = 1;
    unsigned short* mPageCounterText = nullptr; // owned
    zt_vector2d mScreenSize{210.0f, 210.0f};    // page size when shown alone

private:
    void ApplyPageSettings();
    void SetupVariables(int id);
    // Reads the current tutorial page: pictures, title, layout; the caller frees the text IDs.
    HSTextIdList* LoadTutorialPageInfos();
    // Wraps the texts and shows their first screenful.
    void ShowText(HSTextIdList* ids);
    void SetPictureInTutorialPage(int corner, const char* name, const char* size);
    void SetTutorialPageSetup();
    void SetSmallLayout(float P);
    void SetLargeLayout(int corner, float P);
    // The rows from first on, count of them, shortened to width and moved right of a left picture.
    void SetRows(unsigned first, unsigned count, float width, bool moveRight, float P);
    void SetTitleLabel();
    void InitNavigatorItems();
    void ResetNavigatorItems();
    void UpdateNavigatorItems();
    void UpdateCounter();
    void UpdateWithNewText(bool fromEnd);
    // The last screenful of the tutorial's last page (or beyond) is shown.
    bool IsAtEnd() const;
    bool IsOnLastPage() const;
    // True once the fade is over.
    bool Fade(bool in);
};
