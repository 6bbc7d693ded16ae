// Layout constants and text-ID tables shared by several screens of the game, in screen units
// (256 across, 256 down). Depths are counted from the platform's near limit, read once at
// program start.
#pragma once
#include "engine/core/zt_driver.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "engine/render3d/zt_vector3d.hpp"

namespace HSTanzelineDefinesDetail {
inline const float kNear = zt_driver::getznearlimit();
} // namespace HSTanzelineDefinesDetail

inline const zt_vector2d SUCCESS_SPRITE_INITIAL_POS{230.0f, 230.0f};

// The bottom text box: its size, and its place below the screen and shown.
inline const zt_vector2d BottomZoneTextSize{256.0f, 60.4f};
inline const zt_vector3d BottomZoneTextBackgroundPosOutside{0.0f, 259.0f, HSTanzelineDefinesDetail::kNear + 4.0f};
inline const zt_vector3d BottomZoneTextBackgroundPosInside{0.0f, 171.6f, HSTanzelineDefinesDetail::kNear + 4.0f};

inline const zt_vector2d CutsceneLabelSize{60.0f, 14.0f};
inline const zt_vector2d CutsceneLabelFontSize{10.0f, 14.0f};

// Gameplay feedback.
inline const zt_vector2d FAIL_FEEDBACK_FONT_SIZE{17.0f, 17.0f};
inline const zt_vector2d TEXT_FEEDBACK_FONT_SIZE{12.0f, 15.0f};
inline const zt_vector2d NOTE_OUTLINE_OFFSET_IN_PIXEL{-9.0f, 7.0f};
inline const zt_vector2d WIN_AND_LOST_NOTE_TRANSLATION{0.0f, 15.0f};
inline const zt_vector2d DotHalfToleranceOffset{10.0f, 10.0f};

// A tutorial page inside a menu: the page, its title, and the page buttons and counter along its
// bottom edge (20-unit buttons 10 units either side of the middle, 10 units above the edge).
inline const zt_vector2d TutorialInMenuScreenSize{186.0f, 222.0f};
inline const zt_vector3d TutorialInMenuBackgroundPos{70.0f, 32.0f, HSTanzelineDefinesDetail::kNear + 4.0f};
inline const zt_vector3d TutorialInMenuTitlePosition{
    TutorialInMenuBackgroundPos.x, TutorialInMenuBackgroundPos.y + 15.0f, HSTanzelineDefinesDetail::kNear + 4.0f};
inline const zt_vector3d NextPageButtonPosInMenu{
    TutorialInMenuBackgroundPos.x + TutorialInMenuScreenSize.x / 2.0f + 10.0f,
    TutorialInMenuBackgroundPos.y + TutorialInMenuScreenSize.y - 20.0f - 10.0f, HSTanzelineDefinesDetail::kNear + 3.0f};
inline const zt_vector3d PreviousPageButtonPosInMenu{
    TutorialInMenuBackgroundPos.x + TutorialInMenuScreenSize.x / 2.0f - 10.0f - 20.0f,
    TutorialInMenuBackgroundPos.y + TutorialInMenuScreenSize.y - 20.0f - 10.0f, HSTanzelineDefinesDetail::kNear + 3.0f};
inline const zt_vector3d PageCounterPosInMenu{TutorialInMenuBackgroundPos.x + TutorialInMenuScreenSize.x / 2.0f,
                                              TutorialInMenuBackgroundPos.y + TutorialInMenuScreenSize.y - 20.0f - 5.0f,
                                              HSTanzelineDefinesDetail::kNear + 3.0f};

// The teacher's frame and picture, on the ranking screen and in menus, and the small faces.
inline const zt_vector2d RankingFramePosition{220.0f, 200.6f};
inline const zt_vector2d RankingPemraPosition{220.0f, 210.6f};
inline const zt_vector2d FramePosition{220.0f, 200.6f};
inline const zt_vector2d PemraPosition{220.0f, 210.6f};
inline const zt_vector2d PemraMiniFacePosition{120.0f, 45.0f};
inline const zt_vector2d LuselMiniFacePosition{100.0f, 45.0f};

// Titles of the lessons and shows, in lesson order.
inline constexpr const char* RHYTHMLOCALES[12] = {"RHYTHM_1", "RHYTHM_2", "RHYTHM_3", "RHYTHM_4",
                                                  "RHYTHM_5", "RHYTHM_6", "RHYTHM_7", "RHYTHM_8",
                                                  "RHYTHM_9", "RHYTHM10", "RHYTHM11", "RHYTHM12"};
inline constexpr const char* BALANCELOCALES[8] = {"BALANCE1", "BALANCE2", "BALANCE3", "BALANCE4",
                                                  "BALANCE5", "BALANCE6", "BALANCE7", "BALANCE8"};
inline constexpr const char* SPINLOCALE[8] = {"SPIN___1", "SPIN___2", "SPIN___3", "SPIN___4",
                                              "SPIN___5", "SPIN___6", "SPIN___7", "SPIN___8"};
inline constexpr const char* FINESSELOCALE[4] = {"FINESSE1", "FINESSE2", "FINESSE3", "FINESSE4"};
inline constexpr const char* SHOWLOCALE[6] = {"SHOWSLEE", "SHOWDONQ", "SHOWFIRE", "SHOWSWAN", "SHOWSYLP", "SHOWNUTC"};

// The help pages of the ranking screen, shown before its first comment.
inline constexpr const char* TUTORIALBOTTOMLOCALE[3] = {"RNKTUTO1", "RNKTUTO2", "RNKTUTO3"};
