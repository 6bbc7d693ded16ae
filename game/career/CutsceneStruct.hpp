// The records of the dialog cutscenes as the chapter files describe them: a cutscene is a
// background and a list of lines, each line one actor doing one action (entering, talking,
// switching sides, leaving) with a face and clothes. Values that the files did not name keep
// the "none" value of their enumeration.
#pragma once
#include <string>
#include <vector>

#include "engine/core/zt_string.hpp"

// Who acts in a line.
enum DialogActor : int
{
    DIALOGACTOR_TANZELLE = 0,
    DIALOGACTOR_PEMRA = 1,
    DIALOGACTOR_NESSALY = 2,
    DIALOGACTOR_KORINDE = 3,
    DIALOGACTOR_BELRIC = 4,
    DIALOGACTOR_AUDERINE = 5,
    DIALOGACTOR_RUVESCO = 6,
    DIALOGACTOR_VATREL = 7,
    DIALOGACTOR_TOLVAN = 8,
    DIALOGACTOR_COUNT = 9,
    DIALOGACTOR_NONE = 10
};

// The face of the actor in a line.
enum DialogActorEmotion : int
{
    EMOTION_ANGRY = 0,
    EMOTION_EMBARASSED = 1,
    EMOTION_HAPPY = 2,
    EMOTION_NORMAL = 3,
    EMOTION_SAD = 4,
    EMOTION_SUPER_HAPPY = 5,
    EMOTION_SURPRISED = 6,
    EMOTION_UNHAPPY = 7,
    EMOTION_PESKY = 8,
    EMOTION_COUNT = 9,
    EMOTION_NONE = 9
};

// The clothes of the actor in a line.
enum DialogActorOutfit : int
{
    OUTFIT_CIVIL = 0,
    OUTFIT_TRAINING = 1,
    OUTFIT_OUTSIDE = 2,
    OUTFIT_COUNT = 3,
    OUTFIT_NONE = 3
};

// Where a played cutscene stands.
enum CutsceneState : int
{
    CUTSCENESTATE_NONE = 0,
    CUTSCENESTATE_INTRO = 1,
    CUTSCENESTATE_ACTOR_LOOP = 2,
    CUTSCENESTATE_OUTRO = 3
};

// One line of a cutscene.
struct ActorDialogStruct
{
    enum Action : int
    {
        ENTER_LEFT = 0,
        ENTER_RIGHT = 1,
        TALK = 2,
        LEAVE_LEFT = 3,
        LEAVE_RIGHT = 4,
        SWITCH_SIDE = 5,
        ACTION_COUNT = 6,
        ACTION_NONE = 6
    };

    std::vector<std::string> mTextIds; // shown in the text box when the line is a Talk
    DialogActor mActor = DIALOGACTOR_NONE;
    Action mAction = ACTION_NONE;
    DialogActorEmotion mEmotion = EMOTION_NONE;
    DialogActorOutfit mOutfit = OUTFIT_NONE;
};

// One cutscene: its id, its lines in file order, and the background that is both the sprite's
// name and its sprite set's.
struct CutsceneStruct
{
    int mId = 0;
    std::vector<ActorDialogStruct> mDialogs;
    zt_string mBackground;
};
