// What the exam games share: the kinds of timer and the game level, the twelve poses with their sprite
// prefixes and name IDs, the seven pose tints, and the help bars' places in the profile's
// help-pages-seen flags.
#pragma once
#include "game/framework/Color.hpp"

// How an exam is timed: not at all, one countdown per game of its own duration, or one countdown
// shared by every game of the exam.
enum TimerType : int
{
    TIMERTYPE_NONE = 0,
    TIMERTYPE_PER_GAME = 1,
    TIMERTYPE_SHARED = 2
};

// The level n of a game's "Level<n>_..." keys; -1 means the player's chapter.
using DifficultyLevel = int;

// Which help bar a profile has seen: index of its help-pages-seen flags.
enum BottomZoneBarLocation : int
{
    BOTTOMZONEBAR_HOME = 0,
    BOTTOMZONEBAR_TRAINING_MENU = 1,
    BOTTOMZONEBAR_SHOP = 2,
    BOTTOMZONEBAR_ASSOCIATION = 3,
    BOTTOMZONEBAR_PUZZLE = 4,
    BOTTOMZONEBAR_MEMORY = 5,
    BOTTOMZONEBAR_SCRAMBLED = 6,
    BOTTOMZONEBAR_RANKING = 7
};

enum PoseList : int
{
    POSE_ARABESQUE = 0,
    POSE_ATTITUDE,
    POSE_PIROUETTE,
    POSE_JETE,
    POSE_FOUETTE,
    POSE_COUPE,
    POSE_ARAB_PENCHEE,
    POSE_SOUSSUS,
    POSE_ROND_JAMBE,
    POSE_ADAGIO,
    POSE_PLIE,
    POSE_ENTRECHAT,
    POSE_COUNT
};

enum PoseColor : int
{
    POSECOLOR_0 = 0,
    POSECOLOR_1,
    POSECOLOR_2,
    POSECOLOR_3,
    POSECOLOR_4,
    POSECOLOR_5,
    POSECOLOR_6,
    POSECOLOR_COUNT
};

// A pose's sprite prefix (followed by "Shadow" for the silhouette or "Full" for the picture) and
// the text ID of its name.
struct PoseName
{
    const char* mPrefix;
    const char* mTextID;
};

inline constexpr PoseName PoseNames[POSE_COUNT] = {
    {"arabesque", "EXARABES"},   {"attitude", "EXATTITU"}, {"pirouette", "EXSPIN__"}, {"jete", "EXJETE__"},
    {"fouette", "EXFOUETT"},     {"coupe", "EXCOUPE_"},    {"arabPenchee", "EXARAPEN"}, {"soussus", "EXSOUSSU"},
    {"rondJambe", "EXRONDJA"},   {"adagio", "EXADAGIO"},   {"plie", "EXPLIE__"},      {"entrechat", "EXENTREC"},
};

// Colour 0 is not quite opaque.
inline const Color PoseColors[POSECOLOR_COUNT] = {
    Color(137, 70, 220, 238), Color(65, 105, 225, 255), Color(64, 224, 208, 255), Color(188, 12, 226, 255),
    Color(251, 162, 227, 255), Color(240, 223, 31, 255), Color(251, 146, 11, 255),
};
