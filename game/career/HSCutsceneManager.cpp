/*
 * Loads the story's coming cutscenes and plays one as a list of lines in which actors enter, talk,
 * switch sides or leave. LoadCutsceneData fills mCutscenes and then loads the sprite sets those
 * entries name. Init supplies the screen and text box that StartCutscene needs, and Reset drops
 * both, so Init comes before each start. Playback runs from intro through the lines to the outro.
 * A finished step sets mAdvance, which the next Update turns into NextStep, while a Talk line
 * waits for the A button.
 */
#include "game/career/HSCutsceneManager.hpp"

#include <cmath>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/level/zt_base.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/minigame/HSMiniGameBase.hpp"
#include "game/minigame/HSTanzelineDefines.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"

namespace {

// ---- Name tables ----

struct actorname
{
    const char* config; // in the files and in sprite names
    const char* shown;  // in the name tab
    bool oneOutfit;     // its sprite sets group emotions
};

// Rows follow the order of DialogActor, since the enum value is the index. The two names can
// differ: the first actor is "Tanzelle" in files and sprite names but "Lusel" on the name tab.
constexpr actorname kActors[DIALOGACTOR_COUNT] = {
    {"Tanzelle", "Lusel", false},  {"Pemra", "Pemra", true},    {"Nessaly", "Nessaly", false},
    {"Korinde", "Korinde", false}, {"Belric", "Belric", false}, {"Auderine", "Auderine", false},
    {"Ruvesco", "Ruvesco", true},  {"Vatrel", "Vatrel", true},  {"Tolvan", "Tolvan", true},
};

// The position of a name is cast straight to ActorDialogStruct::Action, so the order must match
// that enum.
constexpr const char* kActions[ActorDialogStruct::ACTION_COUNT] = {"EnterLeft", "EnterRight", "Talk",
                                                                   "LeaveLeft", "LeaveRight", "SwitchSide"};

// Indexed by DialogActorEmotion. The spellings are matched against the cutscene files and also
// become part of sprite names and sprite set paths, so changing one here means changing it there
// too.
constexpr const char* kEmotions[EMOTION_COUNT] = {"Angry",      "Embarassed", "Happy",   "Normal", "Sad",
                                                  "SuperHappy", "Surprised",  "Unhappy", "Pesky"};

constexpr const char* kOutfits[OUTFIT_COUNT] = {"Civil", "Training", "Outside"};

// The sprite set of a one-outfit actor holds several emotions.
struct emotiongroup
{
    DialogActor actor;
    DialogActorEmotion emotion;
    const char* group;
};

// A oneOutfit actor needs a row for each emotion its lines use. Emotions that share a file repeat
// the group: Pemra's Sad and Embarassed both lead to "SadEmbarassed".
constexpr emotiongroup kEmotionGroups[] = {
    {DIALOGACTOR_PEMRA, EMOTION_HAPPY, "HappySuperHappy"},
    {DIALOGACTOR_PEMRA, EMOTION_SUPER_HAPPY, "HappySuperHappy"},
    {DIALOGACTOR_PEMRA, EMOTION_SAD, "SadEmbarassed"},
    {DIALOGACTOR_PEMRA, EMOTION_EMBARASSED, "SadEmbarassed"},
    {DIALOGACTOR_PEMRA, EMOTION_NORMAL, "NormalSurprised"},
    {DIALOGACTOR_PEMRA, EMOTION_SURPRISED, "NormalSurprised"},
    {DIALOGACTOR_RUVESCO, EMOTION_HAPPY, "HappyUnhappy"},
    {DIALOGACTOR_RUVESCO, EMOTION_UNHAPPY, "HappyUnhappy"},
    {DIALOGACTOR_RUVESCO, EMOTION_NORMAL, "Normal"},
    {DIALOGACTOR_VATREL, EMOTION_HAPPY, "HappyNormal"},
    {DIALOGACTOR_VATREL, EMOTION_NORMAL, "HappyNormal"},
    {DIALOGACTOR_VATREL, EMOTION_UNHAPPY, "Unhappy"},
    {DIALOGACTOR_TOLVAN, EMOTION_NORMAL, "NormalHappy"},
    {DIALOGACTOR_TOLVAN, EMOTION_HAPPY, "NormalHappy"},
    {DIALOGACTOR_TOLVAN, EMOTION_EMBARASSED, "EmbarassedPesky"},
    {DIALOGACTOR_TOLVAN, EMOTION_PESKY, "EmbarassedPesky"},
    {DIALOGACTOR_TOLVAN, EMOTION_SUPER_HAPPY, "SuperHappy"},
};

// The index of name in the table (case ignored), or -1.
template <int N>
int findname(const char* const (&names)[N], const zt_string& name)
{
    for (int i = 0; i < N; i++)
        if (name == names[i])
            return i;
    return -1;
}

// ---- Files ----

constexpr const char kCutsceneFolder[] = "./config/Cutscenes/";
constexpr const char kSoundFile[] = "./config/Cutscenes/sounds.cfg";
constexpr const char kSpriteSetFolder[] = "./config/SpriteSets/";
constexpr const char kActorSpriteSetFolder[] = "./config/SpriteSets/Cutscenes/";
constexpr int kLastChapter = 7;

struct interfaceset
{
    const char* path;
    const char* progress;
};

constexpr interfaceset kInterfaceSets[] = {
    {"./config/SpriteSets/global_GUI.cfg", "Cutscene GUI..."},
    {"./config/SpriteSets/TextZones.cfg", "Cutscene Zone..."},
};

// ---- Layout ----

constexpr float kScreenSize = 256.0f;
// The left actors stand with their right edge at kLeftEdge, the right ones with their left edge
// at kRightEdge, each further one kActorSpacing further out.
constexpr float kLeftEdge = 123.0f;
constexpr float kRightEdge = 133.0f;
constexpr float kActorSpacing = 50.0f;
constexpr float kNameLeftX = 40.0f;
// Mirrors the left tab about the screen's middle at 128: the left one covers 40 to 100, this one
// 156 to 216.
constexpr float kNameRightX = 216.0f - 60.0f;
constexpr float kNameWidth = 60.0f;
constexpr const char kFontName[] = "MenuFont";
const Color kWhite(255, 255, 255, 255);

// Depths in front of the platform's near limit.
constexpr float kBackgroundDepth = 9.0f;
// A smaller offset is nearer to the viewer. The order from back to front is background 9, actors 7
// and 6, name tab 4, texts 3 and the A hint 2.
constexpr float kFrontActorDepth = 7.0f;
constexpr float kBackActorDepth = 6.0f;
constexpr float kNameBackgroundDepth = 4.0f;
constexpr float kTextDepth = 3.0f;
constexpr float kHintDepth = 2.0f;
float depth(float offset) { return zt_driver::getznearlimit() + offset; }

// A ratio this close to 1 ends a walk or a fade.
constexpr float kDoneTolerance = 0.01f;

// ---- Helpers ----

void message(const std::string& text) { zt_driver::messagebox(const_cast<char*>(text.c_str())); }

void progress(const std::string& text) { zt_sys::launchprogressbar(const_cast<char*>(text.c_str())); }

// Seconds of the last frame; time stands still while the game is paused.
float framestep() { return static_cast<float>(HNPicture::GetFrameStep()) / 1000.0f; }

float clamp01(float value)
{
    HFUtils::Clamp(value, 0.0f, 1.0f);
    return value;
}

HFSoundManager* sounds() { return HFSoundManager::getinstance(); }

HSProfile* currentprofile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }

// A missing key gives an empty string instead of null, so callers can build strings from the
// result and test the length without a null check.
const char* text(zt_tfield* field, const std::string& key)
{
    const char* value = HFUtils::GetStringFromField(field, key.c_str());
    return value != nullptr ? value : "";
}

std::string linekey(const char* name, int c, int l) { return name + std::to_string(c) + "_" + std::to_string(l); }

// Sprite sets are loaded once, into the level of the mini-game that shows the cutscene.
void loadspriteset(HFMiniGame* game, const char* path, const char* caption)
{
    HFSpriteSetManager* sets = HFSpriteSetManager::getinstance();
    // Many lines name the same set. Testing first keeps a repeated one from being loaded again and
    // from putting its caption on the progress bar.
    if (sets->IsSpriteSetLoaded(path))
        return;
    progress(caption);
    sets->LoadSpriteSet(path, game != nullptr && game->mBase != nullptr ? game->mBase->getbaseclass() : nullptr);
}

HNInputDevice* findremotemouse()
{
    // Serves the destructor, which may run when the input manager or its device no longer exists.
    // Null then means there is no listener to take off.
    HNInputManager* inputs = HNInputManager::find();
    return inputs != nullptr ? inputs->FindDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE) : nullptr;
}

// Takes the widget off its screen before freeing it and nulls the caller's pointer, so a second
// Reset finds nothing left to delete.
template <class W>
void deletewidget(HFScreen* screen, W*& widget)
{
    if (widget != nullptr && screen != nullptr)
        screen->RemoveWidget(widget);
    delete widget;
    widget = nullptr;
}

} // namespace

HSCutsceneManager::HSCutsceneManager()
{
    HSMiniGameBase::AddManagerRelease(zt_singleton<HSCutsceneManager>::release);
    HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE)->AddListener(mListener);
}

HSCutsceneManager::~HSCutsceneManager()
{
    // Reset comes before the list is cleared because mCurrentLine points into one of its entries.
    Reset();
    mCutscenes.clear();
    if (HNInputDevice* mouse = findremotemouse())
        mouse->RemoveListener(mListener);
}

// ---- Loading ----

void HSCutsceneManager::LoadCutsceneData(HFMiniGame* game)
{
    LoadInterfaceSpriteSets(game);
    // Must precede the background and actor steps, which walk mCutscenes to learn which sprite
    // sets to load.
    LoadThreeNextCutScene();
    LoadCutsceneBackgroundData(game);
    LoadCutsceneActorData(game);
    progress("Cutscene sounds...");
    sounds()->LoadSoundsFromFile(kSoundFile);
}

void HSCutsceneManager::LoadInterfaceSpriteSets(HFMiniGame* game)
{
    for (const interfaceset& set : kInterfaceSets)
        loadspriteset(game, set.path, set.progress);
}

// An id that a chapter's file lacks is looked for in the next chapter's. A chapter read from a
// damaged save may be far below the first: the search starts at chapter 1 at the earliest.
void HSCutsceneManager::LoadThreeNextCutScene()
{
    HSProfile* profile = currentprofile();
    if (profile == nullptr)
        return;
    std::vector<int> ids;
    HSWalkthroughManager::getinstance()->FindNextCutscene(&ids);
    // The search ends as soon as no id is left. For a profile in chapter 3 waiting for ids 14 and
    // 15, file 3 may supply 14, and then file 4 is opened for 15 alone.
    for (int chapter = std::max(profile->mChapter, 1); chapter <= kLastChapter && !ids.empty(); chapter++) {
        progress("Cutscenes files... chapter: " + std::to_string(chapter));
        const std::string path = kCutsceneFolder + std::string("Cutscenes_Chap") + std::to_string(chapter) + ".cfg";
        zt_tfield* field = HFUtils::CreateFieldFromFile(path.c_str());
        // The test does the loading: an id that loads is appended to mCutscenes and struck from
        // the list, while one that fails stays for the next chapter's file.
        std::erase_if(ids, [&](int id) { return LoadCutsceneInFile(id, field) == 1; });
        zt_field_free(field);
    }
}

int HSCutsceneManager::LoadCutsceneInFile(int k, zt_tfield* field)
{
    // k picks the key, and the value found there is the number used from here on: it forms the
    // keys of the background and the lines, and it is the id StartCutscene searches for.
    const int c = HFUtils::GetIntFromField(field, ("CutsceneId" + std::to_string(k)).c_str(), -1);
    if (c == 0)
        return 0;
    CutsceneStruct cutscene;
    cutscene.mId = c;
    const int background = LoadBackgroundNameInFile(cutscene, field, c);
    const int lines = LoadActorDialogStructInFile(cutscene, field, c);
    // An entry is kept only with a background and at least one line. StartCutscene depends on this
    // when it takes the address of a line without testing for an empty list.
    if (background == 0 || lines == 0)
        return 0;
    mCutscenes.push_back(cutscene);
    return 1;
}

int HSCutsceneManager::LoadBackgroundNameInFile(CutsceneStruct& cutscene, zt_tfield* field, int c)
{
    cutscene.mBackground = text(field, "LocationBackgroundName" + std::to_string(c));
    return cutscene.mBackground.getsize() > 0 ? 1 : 0;
}

int HSCutsceneManager::LoadActorDialogStructInFile(CutsceneStruct& cutscene, zt_tfield* field, int c)
{
    // Two things stop the loop: readOn turning false at the end of the cutscene, and a false
    // result for an unknown name. Lines read before an unknown name are kept, so the cutscene can
    // still play up to that point.
    bool readOn = true;
    for (int l = 1; readOn; l++)
        if (!ReadDialogLine(cutscene, field, c, l, readOn))
            break;
    return cutscene.mDialogs.empty() ? 0 : 1;
}

// Line l: a line needs both an actor and an action; a line with neither ends the cutscene, and
// an actor or action name that is not known ends the reading (false).
bool HSCutsceneManager::ReadDialogLine(CutsceneStruct& cutscene, zt_tfield* field, int c, int l, bool& readOn)
{
    const zt_string actor = text(field, linekey("Actor", c, l));
    const zt_string action = text(field, linekey("Action", c, l));
    readOn = actor.getsize() > 0 || action.getsize() > 0;
    // With just one of the two names present, readOn is already true, so the line is skipped and
    // reading goes on with the next number.
    if (actor.getsize() == 0 || action.getsize() == 0)
        return true;
    ActorDialogStruct line;
    if (!TranslateActorStringToEnum(actor, line)) {
        message("HSCutsceneManager: actor name invalid: " + std::string(text(field, linekey("Actor", c, l))));
        return false;
    }
    if (!TranslateActionStringToEnum(action, line)) {
        message("HSCutsceneManager: action name invalid: " + std::string(text(field, linekey("Action", c, l))));
        return false;
    }
    // The results of these two calls are ignored on purpose of playback: an unknown emotion leaves
    // the line's initial value, and an unknown outfit becomes Civil.
    TranslateEmotionStringToEnum(text(field, linekey("Emotion", c, l)), line);
    TranslateOutfitStringToEnum(text(field, linekey("Outfit", c, l)), line);
    ReadTextIds(line, field, c, l);
    cutscene.mDialogs.push_back(line);
    return true;
}

void HSCutsceneManager::ReadTextIds(ActorDialogStruct& line, zt_tfield* field, int c, int l)
{
    // Ids are numbered from 1, as in "TextId12_3_1" and "TextId12_3_2". The first gap ends the
    // list, so an id after a gap is not read.
    for (int t = 1;; t++) {
        const char* id = text(field, linekey("TextId", c, l) + "_" + std::to_string(t));
        if (id[0] == 0)
            return;
        line.mTextIds.push_back(id);
    }
}

void HSCutsceneManager::LoadCutsceneBackgroundData(HFMiniGame* game)
{
    for (CutsceneStruct& cutscene : mCutscenes) {
        // The background's name does double duty: it names this configuration file and is also the
        // sprite name that CreateImage uses.
        const std::string path = kSpriteSetFolder + std::string(cutscene.mBackground.getstrbuffer()) + ".cfg";
        loadspriteset(game, path.c_str(), "Cutscene background...");
    }
}

void HSCutsceneManager::LoadCutsceneActorData(HFMiniGame* game)
{
    for (const CutsceneStruct& cutscene : mCutscenes)
        for (const ActorDialogStruct& line : cutscene.mDialogs) {
            zt_string name;
            zt_string emotion;
            if (!TranslateActorEnumToString(line.mActor, name, true) ||
                !TranslateEmotionEnumToString(line.mEmotion, emotion))
                continue;
            // Nessaly with Happy gives "NessalyHappy.cfg" in this folder, and Pemra with Sad gives
            // "PemraSadEmbarassed.cfg". The outfit plays no part in the path; it enters later, in
            // the sprite name.
            zt_string path(kActorSpriteSetFolder);
            path.append(name);
            if (kActors[line.mActor].oneOutfit)
                GetSpecialCaseSpriteSet(line.mActor, line.mEmotion, path);
            else
                path.append(emotion);
            path.append(".cfg");
            loadspriteset(game, path.getstrbuffer(), "Cutscene actor spriteSet loaded...");
        }
}

// Returns 1 when a group was appended to path. Marking another actor oneOutfit in kActors also
// takes a case here and rows in kEmotionGroups; without the case, path stays as it was and 0 comes
// back.
int HSCutsceneManager::GetSpecialCaseSpriteSet(DialogActor actor, DialogActorEmotion emotion, zt_string& path)
{
    switch (actor) {
    case DIALOGACTOR_PEMRA: return GetPemraSpriteSet(emotion, path);
    case DIALOGACTOR_RUVESCO: return GetRuvescoSpriteSet(emotion, path);
    case DIALOGACTOR_VATREL: return GetVatrelSpriteSet(emotion, path);
    case DIALOGACTOR_TOLVAN: return GetTolvanSpriteSet(emotion, path);
    default: return 0;
    }
}

int HSCutsceneManager::GetPemraSpriteSet(DialogActorEmotion emotion, zt_string& path)
{
    return AppendEmotionGroup(DIALOGACTOR_PEMRA, emotion, path);
}

int HSCutsceneManager::GetRuvescoSpriteSet(DialogActorEmotion emotion, zt_string& path)
{
    return AppendEmotionGroup(DIALOGACTOR_RUVESCO, emotion, path);
}

int HSCutsceneManager::GetVatrelSpriteSet(DialogActorEmotion emotion, zt_string& path)
{
    return AppendEmotionGroup(DIALOGACTOR_VATREL, emotion, path);
}

int HSCutsceneManager::GetTolvanSpriteSet(DialogActorEmotion emotion, zt_string& path)
{
    return AppendEmotionGroup(DIALOGACTOR_TOLVAN, emotion, path);
}

int HSCutsceneManager::AppendEmotionGroup(DialogActor actor, DialogActorEmotion emotion, zt_string& path)
{
    // The first row for the pair is used. Without one, path is left unchanged, a message names the
    // emotion and actor, and the result is 0.
    for (const emotiongroup& entry : kEmotionGroups)
        if (entry.actor == actor && entry.emotion == emotion) {
            path.append(entry.group);
            return 1;
        }
    zt_string emotionName;
    TranslateEmotionEnumToString(emotion, emotionName);
    message("CutsceneManager: This emotion <" + std::string(emotionName.getstrbuffer()) + "> is not supported for " +
            kActors[actor].shown);
    return 0;
}

// ---- Names ----

int HSCutsceneManager::TranslateActorStringToEnum(zt_string name, ActorDialogStruct& line)
{
    // Compares with the configuration name, not the shown one: a file must say "Tanzelle", and
    // "Lusel" is refused.
    for (int i = 0; i < DIALOGACTOR_COUNT; i++)
        if (name == kActors[i].config) {
            line.mActor = static_cast<DialogActor>(i);
            return 1;
        }
    return 0;
}

int HSCutsceneManager::TranslateActionStringToEnum(zt_string name, ActorDialogStruct& line)
{
    const int action = findname(kActions, name);
    if (action < 0)
        return 0;
    line.mAction = static_cast<ActorDialogStruct::Action>(action);
    return 1;
}

// Names compare without regard to case, so "UnHappy" is Unhappy too.
int HSCutsceneManager::TranslateEmotionStringToEnum(zt_string name, ActorDialogStruct& line)
{
    const int emotion = findname(kEmotions, name);
    if (emotion < 0)
        return 0;
    line.mEmotion = static_cast<DialogActorEmotion>(emotion);
    return 1;
}

int HSCutsceneManager::TranslateOutfitStringToEnum(zt_string name, ActorDialogStruct& line)
{
    const int outfit = findname(kOutfits, name);
    // Unlike the emotion, the outfit is written in both cases. The result still tells a fallback
    // to Civil from a name that was found.
    line.mOutfit = outfit < 0 ? OUTFIT_CIVIL : static_cast<DialogActorOutfit>(outfit);
    return outfit < 0 ? 0 : 1;
}

int HSCutsceneManager::TranslateActorEnumToString(DialogActor actor, zt_string& name, bool configName)
{
    // Guards the table index. On failure name keeps its old content, so a caller that builds on it
    // has to check the result.
    if (actor < 0 || actor >= DIALOGACTOR_COUNT) {
        message("HSCutsceneManager: actor enum is invalid: " + std::to_string(actor));
        return 0;
    }
    name = configName ? kActors[actor].config : kActors[actor].shown;
    return 1;
}

int HSCutsceneManager::TranslateEmotionEnumToString(DialogActorEmotion emotion, zt_string& name)
{
    if (emotion < 0 || emotion >= EMOTION_COUNT) {
        message("HSCutsceneManager: emotion enum value invalid: " + std::to_string(emotion));
        return 0;
    }
    name = kEmotions[emotion];
    return 1;
}

int HSCutsceneManager::TranslateOutfitEnumToString(DialogActorOutfit outfit, zt_string& name)
{
    if (outfit < 0 || outfit >= OUTFIT_COUNT) {
        message("HSCutsceneManager: outfit enum value invalid: " + std::to_string(outfit));
        return 0;
    }
    name = kOutfits[outfit];
    return 1;
}

// ---- Playback ----

void HSCutsceneManager::Init(HFScreen* screen)
{
    if (screen == nullptr)
        return;
    mScreen = screen;
    // Replaces the box of an earlier Init. Reset deletes the box as well, which is why a new
    // cutscene needs Init again.
    delete mTextBox;
    mTextBox = new HSBottomZoneText;
}

void HSCutsceneManager::StartCutscene(unsigned int id, bool fade)
{
    int index = 0;
    while (index < int(mCutscenes.size()) && unsigned(mCutscenes[index].mId) != id)
        index++;
    // An unknown id returns before anything is changed: the state stays as it was, no widget is
    // made and the music is not touched.
    if (index == int(mCutscenes.size())) {
        message("Cutscene Id = " + std::to_string(id) + " not found in cutscene manager");
        ForgetMissingCutscene(id);
        return;
    }
    mCurrentId = mCutscenes[index].mId;
    mCurrentIndex = index;
    // Points into the list instead of copying the line, so mCutscenes must not change while a
    // cutscene plays. The index is 0 here after Reset, which selects the first line.
    mCurrentLine = &mCutscenes[index].mDialogs[mCurrentLineIndex];
    mTextBox->Init(mScreen, nullptr, true);
    mTextBox->SetZorderOfLabelDisplayed(depth(kTextDepth));
    mFadeIn = fade;
    // Needs mCurrentIndex for the background's name, and must come before the first UpdateIntro,
    // which sets the alpha of the image made here.
    CreateImage();
    // The menus' music is paused rather than stopped, so that EnterOutro can let it go on.
    sounds()->SetSoundPaused("music_worldmap", 1);
    sounds()->SetSoundPaused("music_menu", 1);
    sounds()->PlaySound("music_cutscene", 1, 1, 1.0f, 1, nullptr, 0.0f);
    EnterGameState(CUTSCENESTATE_INTRO);
}

// The map and the training menu start the profile's waiting cutscene on every frame while none
// runs: one that the data lacks would be asked for again and again. It is dropped instead, as a
// played one is, and the menus' music is left playing since no outro would bring it back.
void HSCutsceneManager::ForgetMissingCutscene(unsigned int id)
{
    HSProfile* profile = currentprofile();
    if (profile != nullptr && profile->IsCutSceneWaiting() && unsigned(profile->mCutsceneId) == id)
        profile->ResetCutSceneInfo();
}

void HSCutsceneManager::Update()
{
    if (mState == CUTSCENESTATE_NONE)
        return;
    // A step that ended in the last Update is left only now, so its final positions and alpha
    // could be drawn first. NextStep may end the cutscene and free the text box; the state is then
    // NONE and the switch below touches nothing.
    if (mAdvance)
        NextStep();
    switch (mState) {
    case CUTSCENESTATE_INTRO: UpdateIntro(); break;
    case CUTSCENESTATE_ACTOR_LOOP: UpdateActorLoop(); break;
    case CUTSCENESTATE_OUTRO: UpdateOutro(); break;
    default: break;
    }
}

void HSCutsceneManager::NextStep()
{
    mAdvance = false;
    LeaveGameState();
    // LeaveGameState has already put the new state in mState. Passing NONE means "keep it" and
    // only runs its entry code.
    EnterGameState(CUTSCENESTATE_NONE);
}

void HSCutsceneManager::EnterGameState(CutsceneState state)
{
    if (state != CUTSCENESTATE_NONE)
        mState = state;
    switch (mState) {
    case CUTSCENESTATE_INTRO:
        mFinished = false;
        HFCursor::getinstance()->SetEnabled(false);
        // Set to 1 for the time of the cutscene and back to 0 in EnterOutro; the two calls belong
        // together.
        zt_driver::extsetint(82, 1);
        break;
    case CUTSCENESTATE_ACTOR_LOOP: EnterActorLoop(); break;
    case CUTSCENESTATE_OUTRO: EnterOutro(); break;
    default: break;
    }
}

void HSCutsceneManager::EnterActorLoop()
{
    switch (mCurrentLine->mAction) {
    case ActorDialogStruct::ENTER_LEFT:
        // The actor is placed before the count goes up, because SetPositions reads the count as
        // the number already standing on that side. Counting first would put the first actor one
        // spacing too far out.
        CreateDialogActor();
        mLeftCount++;
        mMoveTime = 0.0f;
        break;
    case ActorDialogStruct::ENTER_RIGHT:
        CreateDialogActor();
        mRightCount++;
        mMoveTime = 0.0f;
        break;
    case ActorDialogStruct::TALK:
        // The speaker's sprite is renewed on each Talk line, so an actor can change emotion or
        // outfit without leaving the stage.
        if (ActorInCutscene* actor = FindActorOnStage(mCurrentLine->mActor)) {
            UpdateActorLabel(actor->mActor, actor->mOnLeft);
            SetPicturesForActor(*actor, *mCurrentLine);
        } else {
            HideActorLabel();
        }
        // The box is opened once and stays open over following Talk lines, where LoadNextDialog
        // just changes its text.
        if (mTextBox->mState == BOTTOMZONE_HIDDEN)
            mTextBox->Enter();
        break;
    case ActorDialogStruct::LEAVE_LEFT:
        // The count drops as the walk begins, while the actor itself stays in mActors until
        // MoveActor has finished the walk.
        LowerCount(mLeftCount);
        mMoveTime = 0.0f;
        break;
    case ActorDialogStruct::LEAVE_RIGHT:
        LowerCount(mRightCount);
        mMoveTime = 0.0f;
        break;
    // Tells UpdateSwitchSide to begin with the fade-out, also when an earlier line has already
    // switched someone.
    case ActorDialogStruct::SWITCH_SIDE: mSideSwitched = false; break;
    default: break;
    }
}

// A Leave line of a side that has nobody counted keeps the count at 0: below it the unsigned
// count would wrap and push the next actors of that side off the screen.
void HSCutsceneManager::LowerCount(unsigned& count)
{
    if (count > 0)
        count--;
}

void HSCutsceneManager::EnterOutro()
{
    mALabel->SetVisible(0);
    mAImage->SetVisible(0);
    mTextBox->Exit();
    // The pointer comes back with its display: the intro disabled it, and a menu whose pointer
    // stayed disabled after the cutscene (the world map's plain page) would take no input at all.
    HFCursor::getinstance()->SetEnabled(true);
    zt_driver::extsetint(82, 0);
    sounds()->StopSound("music_cutscene");
    sounds()->SetSoundPaused("music_worldmap", 0);
    sounds()->SetSoundPaused("music_menu", 0);
}

void HSCutsceneManager::LeaveGameState()
{
    switch (mState) {
    case CUTSCENESTATE_INTRO:
        mState = CUTSCENESTATE_ACTOR_LOOP;
        mAImage->SetVisible(1);
        break;
    case CUTSCENESTATE_ACTOR_LOOP: mState = LoadNextDialog(); break;
    case CUTSCENESTATE_OUTRO: EndCutscene(); break;
    default: break;
    }
}

// Only lines reached from here hand their texts to the text box: the first line's texts are
// never shown.
CutsceneState HSCutsceneManager::LoadNextDialog()
{
    std::vector<ActorDialogStruct>& lines = mCutscenes[mCurrentIndex].mDialogs;
    // With three lines the index goes from 2 to 3 and the outro follows. mCurrentLine then still
    // points at the last line, which Render goes on reading during the outro.
    if (++mCurrentLineIndex >= int(lines.size()))
        return CUTSCENESTATE_OUTRO;
    mCurrentLine = &lines[mCurrentLineIndex];
    if (mCurrentLine->mAction == ActorDialogStruct::TALK) {
        // The list belongs to this method, which makes it, passes it to the text box and frees it
        // again.
        HSTextIdList* ids = HSPageGenerator::NewTextIdList();
        for (const std::string& id : mCurrentLine->mTextIds)
            HSPageGenerator::AddTextId(ids, id.c_str());
        mTextBox->UpdateWithNewText(ids, false);
        HSPageGenerator::FreeTextIdList(ids);
        mTextBox->SetZorderOfLabelDisplayed(depth(kTextDepth));
    }
    return CUTSCENESTATE_ACTOR_LOOP;
}

// The cutscene played is the first of the list; the next one of the story becomes due.
void HSCutsceneManager::EndCutscene()
{
    // Reset comes first for two reasons: it drops mCurrentLine before the entry it points into is
    // erased, and it clears mFinished, which must end up true.
    Reset();
    mFinished = true;
    mCutscenes.erase(mCutscenes.begin());
    if (HSProfile* profile = currentprofile()) {
        profile->ResetCutSceneInfo();
        HSWalkthroughManager::getinstance()->UpdateAccessibleLevels(profile);
    }
}

void HSCutsceneManager::UpdateIntro()
{
    mFadeTime += framestep();
    // Without a fade the first update falls through to full alpha and ends the intro at once.
    if (mFadeTime <= kSceneFadeTime && mFadeIn) {
        // The factor 0.5 stretches the ramp over two seconds: after 1 s the alpha is 127, and from
        // 2 s on it is held at 255.
        SetSceneAlpha(int(255.0f * clamp01(mFadeTime * 0.5f)));
        return;
    }
    SetSceneAlpha(255);
    // The intro, the side switch and the outro share this clock. Each leaves it at 0 for the next
    // one, which would otherwise start partly faded.
    mFadeTime = 0.0f;
    mAdvance = true;
}

void HSCutsceneManager::UpdateOutro()
{
    mFadeTime += framestep();
    if (mFadeTime <= kSceneFadeTime) {
        SetSceneAlpha(int(255.0f * (1.0f - clamp01(mFadeTime * 0.5f))));
    } else {
        SetSceneAlpha(0);
        mFadeTime = 0.0f;
        mAdvance = true;
    }
    // EnterOutro has told the box to exit, and it needs updates until it reports itself hidden.
    if (mTextBox->mState != BOTTOMZONE_HIDDEN)
        mTextBox->Update();
}

void HSCutsceneManager::SetSceneAlpha(int alpha)
{
    mBackgroundImage->SetAlpha(alpha);
    for (ActorInCutscene& actor : mActors)
        actor.mPicture.SetAlpha(alpha);
}

void HSCutsceneManager::UpdateActorLoop()
{
    switch (mCurrentLine->mAction) {
    case ActorDialogStruct::ENTER_LEFT:
    case ActorDialogStruct::ENTER_RIGHT:
    case ActorDialogStruct::LEAVE_LEFT:
    // These four actions end by themselves when the walk is over. A Talk line does not set
    // mAdvance: it waits for OnButtonEvent.
    case ActorDialogStruct::LEAVE_RIGHT: mAdvance = MoveActor(); break;
    case ActorDialogStruct::TALK: mTextBox->Update(); break;
    case ActorDialogStruct::SWITCH_SIDE: UpdateSwitchSide(); break;
    default: break;
    }
}

// The actor fades out, changes sides with everyone re-placed, and fades in. A SwitchSide of an
// actor who is not on stage has nothing to fade and ends at once: A acts only on Talk lines, so
// nothing else could end it.
void HSCutsceneManager::UpdateSwitchSide()
{
    if (FindActorOnStage(mCurrentLine->mActor) == nullptr) {
        mAdvance = true;
        return;
    }
    // Sides change only after the fade-out has finished, so the jump to the new place happens
    // while the actor is transparent. FadeActor zeroes the clock at that point, and the fade-in
    // starts from the beginning.
    if (!mSideSwitched) {
        if (FadeActor(false)) {
            SwitchActorSide();
            mSideSwitched = true;
        }
    } else if (FadeActor(true)) {
        mAdvance = true;
    }
}

void HSCutsceneManager::Render()
{
    if (mState == CUTSCENESTATE_NONE)
        return;
    // The actors and the name tab are not added to the screen as widgets, so they have to be drawn
    // here.
    for (ActorInCutscene& actor : mActors)
        actor.mPicture.Render();
    if (mCurrentLine->mAction != ActorDialogStruct::TALK || mNameLabel == nullptr)
        return;
    // The name shows only together with text: while the box is in another state, such as hidden,
    // the tab is left out.
    if (mTextBox->mState == BOTTOMZONE_TYPING || mTextBox->mState == BOTTOMZONE_SHOWN) {
        mNameLabel->Render();
        mNameBackground->Render();
    }
}

void HSCutsceneManager::Reset()
{
    deletewidget(mScreen, mBackgroundImage);
    deletewidget(mScreen, mALabel);
    deletewidget(mScreen, mAImage);
    delete mTextBox;
    mTextBox = nullptr;
    mNameText.clear();
    deletewidget(mScreen, mNameLabel);
    deletewidget(mScreen, mNameBackground);
    mCurrentLine = nullptr;
    // Cleared after the widgets are gone, since deletewidget needs the screen to take them off it.
    mScreen = nullptr;
    mCurrentId = -1;
    mCurrentIndex = mCurrentLineIndex = 0;
    mFinished = mAdvance = mFadeIn = mSideSwitched = false;
    mLeftCount = mRightCount = 0;
    mState = CUTSCENESTATE_NONE;
    mMoveTime = mFadeTime = 0.0f;
    mActors.clear();
}

void HSCutsceneManager::OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event)
{
    // An id of -1 means no cutscene is playing. The null test on the line must stand before its
    // action is read, because Reset leaves mCurrentLine null.
    if (mCurrentId == -1 || g_pApp->IsPaused() || event.mButton != HFInput::WPAD_A ||
        event.mState != HFInput::RELEASED || mCurrentLine == nullptr ||
        mCurrentLine->mAction != ActorDialogStruct::TALK)
        return;
    // A while the page types shows it whole; on a whole page it turns the page, or ends the line
    // after the last.
    if (mTextBox->mState == BOTTOMZONE_TYPING)
        mTextBox->CompleteTyping();
    else if (mTextBox->mState == BOTTOMZONE_SHOWN && !mTextBox->GoToNextPage())
        NextStep();
}

void HSCutsceneManager::ButtonEventListener::OnEvent(const HNInputDevice::InputEvent& event)
{
    if (auto* button = dynamic_cast<const HNMouseInterface::MouseButtonEvent*>(&event))
        mOwner->OnButtonEvent(*button);
}

// ---- Widgets ----

void HSCutsceneManager::CreateImage()
{
    HFImageDesc desc;
    desc.mName = mCutscenes[mCurrentIndex].mBackground;
    desc.mSpriteName = mCutscenes[mCurrentIndex].mBackground;
    desc.mColor = kWhite;
    desc.mPosition = {0.0f, 0.0f, depth(kBackgroundDepth)};
    desc.mSize = {kScreenSize, kScreenSize};
    mBackgroundImage = new HFImage;
    mBackgroundImage->Create(&desc);
    mScreen->AddWidget(mBackgroundImage);
    CreateAButton();
}

// The A hint, hidden until the intro ends, with its text to its left.
void HSCutsceneManager::CreateAButton()
{
    HFImageDesc imageDesc;
    imageDesc.mName = "AButton";
    imageDesc.mSpriteName = "AButton";
    imageDesc.mPosition = {230.0f, 231.0f, depth(kHintDepth)};
    imageDesc.mSize = {13.3f, 16.15f};
    mAImage = new HFImage;
    mAImage->Create(&imageDesc);
    mAImage->SetVisible(0);
    mScreen->AddWidget(mAImage);

    HFLabelDesc labelDesc;
    labelDesc.mName = "buttonALabel";
    labelDesc.mTextID = "NEXT_MV_";
    labelDesc.mFontName = kFontName;
    labelDesc.mFontSize = {14.0f, 16.0f};
    labelDesc.mColor = kWhite;
    labelDesc.mAlignment = 2;
    labelDesc.mPosition.z = depth(kHintDepth);
    mALabel = new HFLabel;
    mALabel->Create(&labelDesc);
    // Create has measured the text by now. A width of 40 puts it at 230 - 40 - 2 = 188, so it ends
    // 2 units before the image.
    mALabel->MoveTo(mAImage->GetX() - mALabel->GetWidth() - 2.0f, mAImage->GetY() + 2.0f);
    mALabel->SetVisible(0);
    mScreen->AddWidget(mALabel);
}

// The speaker's name on a tab above the text box, on the speaker's side.
void HSCutsceneManager::UpdateActorLabel(DialogActor actor, bool onLeft)
{
    const float x = onLeft ? kNameLeftX : kNameRightX;
    // With the box at y = 180 and a label height of 14, the label starts at 167. Its background
    // starts 3 higher at 164 and is 2 taller, so it ends at 180, exactly where the box begins.
    const float y = mTextBox->mPosition.y - CutsceneLabelSize.y + 1.0f;
    zt_string name;
    TranslateActorEnumToString(actor, name, false);
    // The name is widened character by character into a buffer that the label reads as 16-bit
    // text. It must be filled before CreateNameWidgets, which passes the same buffer to a newly
    // made label.
    mNameText.assign(name.getstrbuffer(), name.getstrbuffer() + name.getsize());
    CreateNameWidgets();
    mNameBackground->MoveTo(x, y - 3.0f);
    mNameBackground->SetVisible(1);
    mNameLabel->MoveTo(x, y);
    mNameLabel->SetText(reinterpret_cast<const unsigned short*>(mNameText.c_str()), 1, 0, -1.0f);
    mNameLabel->SetWidth(kNameWidth);
}

void HSCutsceneManager::CreateNameWidgets()
{
    // The two widgets are made for the first speaker and reused for later ones, who only move them
    // and change the text. Reset deletes them.
    if (mNameBackground == nullptr) {
        HFImageDesc desc;
        desc.mName = "CutsceneActorNameBackground";
        desc.mSpriteName = "cutsceneTab";
        desc.mColor = Color(255, 255, 255, 200);
        desc.mSize = CutsceneLabelSize + zt_vector2d(2.0f, 2.0f);
        desc.mPosition.z = depth(kNameBackgroundDepth);
        mNameBackground = new HFImage;
        mNameBackground->Create(&desc);
    }
    if (mNameLabel == nullptr) {
        HFLabelDesc desc;
        desc.mName = "CutsceneActorNameLabel";
        desc.mText = reinterpret_cast<const unsigned short*>(mNameText.c_str());
        desc.mFontName = kFontName;
        desc.mFontSize = CutsceneLabelFontSize;
        desc.mColor = kWhite;
        desc.mAlignment = 1;
        desc.mPosition.z = depth(kTextDepth);
        mNameLabel = new HFLabel;
        mNameLabel->Create(&desc);
    }
}

// A Talk line whose actor is not on stage shows its texts without a name: the tab of an earlier
// speaker must not stay over them.
void HSCutsceneManager::HideActorLabel()
{
    if (mNameLabel != nullptr)
        mNameLabel->SetVisible(0);
    if (mNameBackground != nullptr)
        mNameBackground->SetVisible(0);
}

// ---- Actors ----

void HSCutsceneManager::CreateDialogActor()
{
    ActorInCutscene actor;
    actor.mActor = mCurrentLine->mActor;
    actor.mOnLeft = mCurrentLine->mAction == ActorDialogStruct::ENTER_LEFT;
    // The sprite comes before the position, because SetPositions works from the picture's width
    // and height.
    SetPicturesForActor(actor, *mCurrentLine);
    SetPositions(actor, false);
    // Actors on the right are mirrored by a negative horizontal scale. This is done at entrance;
    // SwitchActorSide flips the sign again.
    if (!actor.mOnLeft)
        actor.mPicture.SetScaleX(-actor.mPicture.GetScaleX());
    mActors.push_back(actor);
}

// The actor's sprite: configuration name, outfit and emotion, as in Tanzelle_Civil_Happy.
bool HSCutsceneManager::SetPicturesForActor(ActorInCutscene& actor, const ActorDialogStruct& line)
{
    zt_string name;
    zt_string outfit;
    zt_string emotion;
    if (!TranslateActorEnumToString(line.mActor, name, true) || !TranslateOutfitEnumToString(line.mOutfit, outfit) ||
        !TranslateEmotionEnumToString(line.mEmotion, emotion))
        return false;
    name.append("_");
    name.append(outfit);
    name.append("_");
    name.append(emotion);
    actor.mPicture.SetSprite(name.getstrbuffer());
    return true;
}

// Left actors walk in from the left edge, right ones from the right edge; each one more on a
// side stands kActorSpacing further out and one depth step nearer.
void HSCutsceneManager::SetPositions(ActorInCutscene& actor, bool atEnd)
{
    // A mirrored picture can report a negative width, and the layout below needs its size alone.
    const float w = std::fabs(actor.mPicture.GetWidth());
    const float h = actor.mPicture.GetHeight();
    // How many actors already stand on this side, so 0 for the first. Callers raise the count
    // after this method, not before.
    const unsigned n = actor.mOnLeft ? mLeftCount : mRightCount;
    // Puts the feet on the lower edge of the screen: a picture 200 high gets y = 56.
    const float y = kScreenSize - h;
    if (actor.mOnLeft) {
        actor.mStartPosition = {-w, y};
        // For a width of 80 the first actor walks from -80 to 43, with its right edge at 123, and
        // the second stops at -7. On the right the stops are 133 and 183.
        actor.mEndPosition = {kLeftEdge - w - kActorSpacing * float(n), y};
    } else {
        actor.mStartPosition = {kScreenSize, y};
        actor.mEndPosition = {kRightEdge + kActorSpacing * float(n), y};
    }
    // An entering actor begins at the start of its walk. SwitchActorSide asks for the end, since
    // nobody walks in after a switch.
    actor.mPicture.SetPosition(atEnd ? actor.mEndPosition : actor.mStartPosition);
    UpdateActorZorder(actor, n);
}

void HSCutsceneManager::UpdateActorZorder(ActorInCutscene& actor, unsigned sideCount)
{
    actor.mPicture.SetZOrder(depth(sideCount != 0 ? kBackActorDepth : kFrontActorDepth));
}

// Returns the first match, or null for an actor not on stage. The pointer refers to an element of
// mActors, so it does not outlast an entrance or a departure.
ActorInCutscene* HSCutsceneManager::FindActorOnStage(DialogActor actor)
{
    for (ActorInCutscene& onStage : mActors)
        if (onStage.mActor == actor)
            return &onStage;
    return nullptr;
}

// One step of the current line's walk; true when it is over. A Leave line's actor leaves the
// stage at its end; a line whose actor is not on stage is over at once.
bool HSCutsceneManager::MoveActor()
{
    ActorInCutscene* actor = FindActorOnStage(mCurrentLine->mActor);
    if (actor == nullptr)
        return true;
    const bool entering = mCurrentLine->mAction == ActorDialogStruct::ENTER_LEFT ||
                          mCurrentLine->mAction == ActorDialogStruct::ENTER_RIGHT;
    // A departure is the entrance run backwards. The way out comes from the actor's own stored
    // positions, so after a side switch it leaves by its new side whichever Leave action the line
    // names.
    const zt_vector2d from = entering ? actor->mStartPosition : actor->mEndPosition;
    const zt_vector2d to = entering ? actor->mEndPosition : actor->mStartPosition;
    mMoveTime += framestep();
    const float ratio = clamp01(mMoveTime / kMoveTime);
    // From a ratio of about 0.99 on, the walk counts as finished and the picture is put exactly on
    // its goal, so no small remainder is left.
    if (std::fabs(ratio - 1.0f) > kDoneTolerance) {
        actor->mPicture.SetPosition(from + (to - from) * ratio);
        return false;
    }
    actor->mPicture.SetPosition(to);
    // The pointer's distance from the start of the array is the actor's index. Erasing makes the
    // pointer stale, so it is not used afterwards.
    if (!entering)
        mActors.erase(mActors.begin() + (actor - mActors.data()));
    return true;
}

// One step of the current line's actor fading in or out; true when it is over.
bool HSCutsceneManager::FadeActor(bool in)
{
    // The result is used unchecked: the actor must be on stage, which UpdateSwitchSide tests
    // before it calls this.
    ActorInCutscene* actor = FindActorOnStage(mCurrentLine->mActor);
    mFadeTime += framestep();
    const float ratio = clamp01(mFadeTime / kActorFadeTime);
    if (std::fabs(ratio - 1.0f) > kDoneTolerance) {
        actor->mPicture.SetAlpha(int(255.0f * (in ? ratio : 1.0f - ratio)));
        return false;
    }
    actor->mPicture.SetAlpha(in ? 255 : 0);
    // Leaves the shared clock at 0 for whichever fade comes next.
    mFadeTime = 0.0f;
    return true;
}

// The actor changes sides and turns round; then everyone stands again at the end of a walk, in
// order of entrance, counted anew on each side.
void HSCutsceneManager::SwitchActorSide()
{
    ActorInCutscene* switched = FindActorOnStage(mCurrentLine->mActor);
    switched->mOnLeft = !switched->mOnLeft;
    switched->mPicture.SetScaleX(-switched->mPicture.GetScaleX());
    // The counts are rebuilt from nothing. If A and B entered left and then C right, switching B
    // leaves A first on the left, makes B first on the right at 133 and moves C out to 183.
    mLeftCount = mRightCount = 0;
    for (ActorInCutscene& actor : mActors) {
        // Placing before counting matches EnterActorLoop. Both ends of the walk are recomputed
        // here, which is what gives a later Leave line the correct way out.
        SetPositions(actor, true);
        (actor.mOnLeft ? mLeftCount : mRightCount)++;
    }
}
