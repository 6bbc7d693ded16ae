// The dialog cutscenes: reading a cutscene's lines from a chapter file, the name tables and the
// actors' sprite sets, and the playback: the fade of the scene, actors walking in and out,
// switching sides, the pages of Talk lines turned by A, the end of a cutscene (the profile's
// waiting cutscene cleared) and a cutscene the data lacks.
#include "game/career/HSCutsceneManager.hpp"

#include "game/framework/HFCursor.hpp"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"
#include "tests/framework/zt_fonttest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"
#include "tests/frontend/zt_walkthroughtest.hpp"

namespace {

using Line = ActorDialogStruct;

// Gives one record of a config file: quoted key, quoted value and a third quoted field, ended by a
// newline so that records can be joined with +. The value is put in unescaped, so a quote inside
// it would break the record.
std::string cutscenekey(const std::string& key, const std::string& value)
{
    return "\"" + key + "\", \"" + value + "\", \"\"\n";
}

// The keys of line l of cutscene c.
std::string cutsceneline(int c, int l, const char* actor, const char* action, const char* emotion, const char* outfit,
                         std::vector<const char*> texts = {})
{
    const std::string suffix = std::to_string(c) + "_" + std::to_string(l);
    std::string keys = cutscenekey("Actor" + suffix, actor) + cutscenekey("Action" + suffix, action) +
                       cutscenekey("Emotion" + suffix, emotion) + cutscenekey("Outfit" + suffix, outfit);
    // Text keys count from 1, not 0: the first text of that line is "TextId12_3_1". Without texts
    // no such key is written.
    for (size_t t = 0; t < texts.size(); t++)
        keys += cutscenekey("TextId" + suffix + "_" + std::to_string(t + 1), texts[t]);
    return keys;
}

// Builds a line in memory, past the file reading. The outfit is fixed to the civil one because the
// actor sprites that writesprites() makes are named for that outfit.
Line makeline(DialogActor actor, Line::Action action, DialogActorEmotion emotion = EMOTION_HAPPY,
              std::vector<std::string> texts = {})
{
    Line line;
    line.mActor = actor;
    line.mAction = action;
    line.mEmotion = emotion;
    line.mOutfit = OUTFIT_CIVIL;
    line.mTextIds = std::move(texts);
    return line;
}

// Compares whole messages, not parts of them, among those captured since the last clear(). A test
// that wants the messages of one call has to clear the capture just before it.
bool cutscenewarned(const std::string& text)
{
    for (const std::string& box : zt_testcapture().messagebox)
        if (box == text)
            return true;
    return false;
}

// Counts equal messages, for tests where once, twice or not at all makes the difference;
// cutscenewarned() would not tell one report from three.
int cutscenewarnings(const std::string& text)
{
    int count = 0;
    for (const std::string& box : zt_testcapture().messagebox)
        count += box == text ? 1 : 0;
    return count;
}

// Gives each test a fresh manager, screen, sprite set and profile, with time moving in fixed
// steps. The helpers build on each other: start() begins a cutscene, finishstep() runs the current
// step to its end and playto() repeats that until the wanted line has had its first frame. Tests
// then read the manager's fields directly.
class HSCutsceneManagerTest : public ZtFontTest
{
protected:
    // The base fixture comes first, as the font, the files on disc and the sprites build on it.
    // The profile and walkthrough singletons are released so that a test does not start with a
    // chapter or waiting cutscene left by another.
    void SetUp() override
    {
        ZtFontTest::SetUp();
        HFFont::create()->InsertFont("MenuFont");
        zt_singleton<HSProfileManager>::release();
        zt_singleton<HSWalkthroughManager>::release();
        writesprites();
        screen = new HFScreen;
        HFScreenDesc desc;
        desc.mName = "CutscenePage";
        screen->Create(&desc);
        manager = HSCutsceneManager::create();
        // An eighth of a second a frame: a walk or an actor's fade takes four frames.
        zt_sys_forcetimer(125.0f);
        // Drops the messages the set-up itself caused, so that a test which counts or compares
        // messages sees its own.
        zt_testcapture().clear();
    }
    // The manager goes before the profile, the screens and the subtitles it worked with, and the
    // base fixture goes last. Two tests have already released the manager when this runs, so
    // release() has to work a second time.
    void TearDown() override
    {
        HSCutsceneManager::release();
        zt_singleton<HSProfileManager>::release();
        zt_singleton<HSWalkthroughManager>::release();
        HFScreenManager::release();
        zt_singleton<HFSubTitle>::release();
        ZtFontTest::TearDown();
    }

    // The background "Park", the A hint, the name tab, and actors of 64 x 128 texels.
    void writesprites()
    {
        // The order matters: the first three names get small 16 x 16 sprites and the rest the
        // actor size, by the test i < 3 below. A new prop belongs before the actors, with that
        // limit raised. Actor sprites are named actor, outfit, emotion.
        const char* names[] = {"Park",
                               "AButton",
                               "cutsceneTab",
                               "Tanzelle_Civil_Happy",
                               "Pemra_Civil_Happy",
                               "Nessaly_Civil_Happy",
                               "Nessaly_Civil_Sad"};
        // The count comes from the array, here 7, so that adding a name cannot leave it out of the
        // set.
        std::string set = cutscenekey("SpriteCount", std::to_string(std::size(names))) +
                          cutscenekey("TextureSize", "256") + cutscenekey("TextureName", "tex");
        // The sprite keys count from 0, unlike the line and text keys of a cutscene. The
        // rectangles overlap on the texture, which does no harm since the tests look at names and
        // sizes, not at pixels.
        for (size_t i = 0; i < std::size(names); i++)
            set += cutscenekey("SpriteName" + std::to_string(i), names[i]) +
                   cutscenekey("Sprite" + std::to_string(i), i < 3 ? "0,0,16,16" : "0,0,64,128");
        disc.write("cutscene.cfg", set);
        HFSpriteSetManager::getinstance()->LoadSpriteSet("cutscene.cfg", nullptr);
    }

    // Cutscene 1 in the park with the given lines, started on the page.
    void start(std::vector<Line> lines, bool fade = false)
    {
        // The id is fixed to 1 and the cutscene is added to the list, not put in place of an older
        // one. A second start() in one test would find the first copy, so the list has to be
        // cleared before it.
        CutsceneStruct cutscene;
        cutscene.mId = 1;
        cutscene.mBackground = "Park";
        cutscene.mDialogs = std::move(lines);
        manager->mCutscenes.push_back(cutscene);
        // Init hands over the screen before StartCutscene puts the background and the other
        // widgets on it.
        manager->Init(screen);
        manager->StartCutscene(1, fade);
    }
    // Frames until the current step is over and the next Update moves on (at most 100).
    void finishstep()
    {
        // Stops as soon as mAdvance is set and leaves the Update that acts on it to the caller. If
        // the step is already over, no frame runs. The limit of 100 frames is 12.5 seconds, far
        // more than the two-second fades need.
        for (int i = 0; i < 100 && !manager->mAdvance; i++)
            manager->Update();
        // A failed ASSERT leaves this helper, not the test that called it, so the test goes on
        // from there.
        ASSERT_TRUE(manager->mAdvance);
    }
    // From the start of a cutscene shown at once: the intro, then line by line up to line index.
    void playto(int index)
    {
        // On return the wanted line has already had one frame, because the Update that moves to a
        // line also plays its first step; frame counts in the tests start from there. The loop
        // ends too when the state moves on to the outro, so an index past the last line ends in
        // the assert below. Talk lines wait for A, so a test presses it itself before playing on.
        while (manager->mState == CUTSCENESTATE_INTRO ||
               (manager->mState == CUTSCENESTATE_ACTOR_LOOP && manager->mCurrentLineIndex < index)) {
            finishstep();
            manager->Update();
        }
        ASSERT_EQ(manager->mCurrentLineIndex, index);
    }
    // Sends the release of A, not its press, to the mouse device of the remote. The event is
    // handled within the call, so tests can check the line index without another Update.
    static void pressa()
    {
        HNInputDevice* mouse = HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE);
        mouse->TriggerEvent(HNMouseInterface::MouseButtonEvent(*mouse, 0, 0, HFInput::WPAD_A, HFInput::RELEASED));
    }
    // The text box shown with its page, as the frames after a Talk line's start leave it.
    void showbox()
    {
        // Runs frames until the page is complete. Tests call it before pressing A, since A on a
        // page that still types completes the page and does not turn to the next line.
        for (int i = 0; i < 100 && manager->mTextBox->mState != BOTTOMZONE_SHOWN; i++)
            manager->Update();
        ASSERT_EQ(manager->mTextBox->mState, BOTTOMZONE_SHOWN);
    }
    // Actors are held in the order they came on stage, whatever their side, and the place in the
    // list is lost once an actor has left. at() throws on a wrong index where [] would read past
    // the end.
    ActorInCutscene& actor(size_t index) { return manager->mActors.at(index); }
    // The right edge is what places actors on the left side, so the tests compare it there. The
    // absolute width keeps the result free of the sign that a mirrored picture could bring in.
    static float right(const ActorInCutscene& a)
    {
        return a.mPicture.GetPosition().x + std::fabs(a.mPicture.GetWidth());
    }
    // Depths are given as a distance from the driver's near limit, so the expected value follows
    // that limit.
    static float near(float offset) { return zt_driver::getznearlimit() + offset; }

    HFScreen* screen = nullptr;
    HSCutsceneManager* manager = nullptr;
};

// ---- Loading ----

TEST_F(HSCutsceneManagerTest, ACutsceneIsReadLineByLineUntilALineWithoutActorAndAction)
{
    // For each case the table holds the file, the number of cutscenes loaded, the actors of the
    // lines kept and a message to look for.
    struct tcase
    {
        const char* what;
        std::string file;
        int loaded;
        std::vector<DialogActor> actors; // of the lines read
        const char* warning;
    };
    // The lookup takes two steps: the number asked for, 5, names the key "CutsceneId5", and its
    // value 12 is the id that the background and line keys carry. Two different numbers show that
    // they are not mixed up.
    const std::string head = cutscenekey("CutsceneId5", "12") + cutscenekey("LocationBackgroundName12", "Park");
    const tcase cases[] = {
        {"three lines, then an empty fourth",
         head + cutsceneline(12, 1, "Tanzelle", "EnterLeft", "Happy", "Civil") +
             cutsceneline(12, 2, "Pemra", "EnterRight", "Normal", "Civil") +
             cutsceneline(12, 3, "Tanzelle", "Talk", "Sad", "Training", {"CUTS_001", "CUTS_002"}) +
             cutsceneline(12, 5, "Pemra", "LeaveRight", "Normal", "Civil"),
         1,
         {DIALOGACTOR_TANZELLE, DIALOGACTOR_PEMRA, DIALOGACTOR_TANZELLE},
         nullptr},
        {"an actor without action is skipped and the reading goes on",
         head + cutsceneline(12, 1, "Tanzelle", "EnterLeft", "Happy", "Civil") +
             cutsceneline(12, 2, "Pemra", "", "Normal", "Civil") +
             cutsceneline(12, 3, "Nessaly", "EnterRight", "Happy", "Civil"),
         1,
         {DIALOGACTOR_TANZELLE, DIALOGACTOR_NESSALY},
         nullptr},
        {"an unknown action ends the reading, keeping the lines before it",
         head + cutsceneline(12, 1, "Tanzelle", "EnterLeft", "Happy", "Civil") +
             cutsceneline(12, 2, "Pemra", "Jump", "Normal", "Civil") +
             cutsceneline(12, 3, "Nessaly", "EnterRight", "Happy", "Civil"),
         1,
         {DIALOGACTOR_TANZELLE},
         "HSCutsceneManager: action name invalid: Jump"},
        {"an unknown actor on the first line leaves no cutscene",
         head + cutsceneline(12, 1, "Lusel", "EnterLeft", "Happy", "Civil"),
         0,
         {},
         "HSCutsceneManager: actor name invalid: Lusel"},
        {"no background leaves no cutscene",
         cutscenekey("CutsceneId5", "12") + cutsceneline(12, 1, "Tanzelle", "EnterLeft", "Happy", "Civil"),
         0,
         {},
         nullptr},
        {"an id of 0 names no cutscene",
         cutscenekey("CutsceneId5", "0") + cutscenekey("LocationBackgroundName0", "Park") +
             cutsceneline(0, 1, "Tanzelle", "EnterLeft", "Happy", "Civil"),
         0,
         {},
         nullptr},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty list, so that the cutscene it loads is at index 0 and the
        // size equals the return value.
        manager->mCutscenes.clear();
        zt_testcapture().clear();
        disc.write("chapter.cfg", c.file);
        zt_tfield* field = HFUtils::CreateFieldFromFile("chapter.cfg");
        EXPECT_EQ(manager->LoadCutsceneInFile(5, field), c.loaded);
        zt_field_free(field);
        ASSERT_EQ(manager->mCutscenes.size(), size_t(c.loaded));
        // No expected message means that none is looked for; it does not check that the capture is
        // empty.
        if (c.warning != nullptr) {
            EXPECT_TRUE(cutscenewarned(c.warning));
        }
        // Nothing was loaded, so there is no first cutscene to look at below.
        if (c.loaded == 0)
            continue;
        const CutsceneStruct& cutscene = manager->mCutscenes[0];
        EXPECT_EQ(cutscene.mId, 12);
        EXPECT_EQ(cutscene.mBackground, "Park");
        std::vector<DialogActor> actors;
        for (const Line& line : cutscene.mDialogs)
            actors.push_back(line.mActor);
        EXPECT_EQ(actors, c.actors);
    }
}

TEST_F(HSCutsceneManagerTest, ALineKeepsItsActionEmotionOutfitAndTexts)
{
    // The first line has unusual capitals ("UnHappy") and the second has lower-case names plus an
    // emotion and an outfit that the tables do not hold.
    disc.write("chapter.cfg",
               cutscenekey("CutsceneId3", "3") + cutscenekey("LocationBackgroundName3", "Park") +
                   cutsceneline(3, 1, "Tanzelle", "Talk", "UnHappy", "Outside", {"CUTS_001", "CUTS_002"}) +
                   cutsceneline(3, 2, "pemra", "switchside", "Grumpy", "Gala"));
    zt_tfield* field = HFUtils::CreateFieldFromFile("chapter.cfg");
    ASSERT_EQ(manager->LoadCutsceneInFile(3, field), 1);
    zt_field_free(field);
    const std::vector<Line>& lines = manager->mCutscenes.at(0).mDialogs;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].mAction, Line::TALK);
    EXPECT_EQ(lines[0].mEmotion, EMOTION_UNHAPPY);
    EXPECT_EQ(lines[0].mOutfit, OUTFIT_OUTSIDE);
    EXPECT_EQ(lines[0].mTextIds, (std::vector<std::string>{"CUTS_001", "CUTS_002"}));
    // Names compare without regard to case; an unknown emotion stays none, an unknown outfit is
    // the civil one.
    EXPECT_EQ(lines[1].mActor, DIALOGACTOR_PEMRA);
    EXPECT_EQ(lines[1].mAction, Line::SWITCH_SIDE);
    EXPECT_EQ(lines[1].mEmotion, EMOTION_NONE);
    EXPECT_EQ(lines[1].mOutfit, OUTFIT_CIVIL);
    EXPECT_TRUE(lines[1].mTextIds.empty());
}

TEST_F(HSCutsceneManagerTest, NamesTranslateBothWays)
{
    zt_string name;
    EXPECT_EQ(manager->TranslateActorEnumToString(DIALOGACTOR_TANZELLE, name, true), 1);
    EXPECT_STREQ(name.getstrbuffer(), "Tanzelle");
    // With false the name is the one shown to the player. The two can differ: the data calls this
    // actor "Tanzelle" and the name label shows "Lusel", which the file reader rejects as an actor
    // name.
    EXPECT_EQ(manager->TranslateActorEnumToString(DIALOGACTOR_TANZELLE, name, false), 1);
    EXPECT_STREQ(name.getstrbuffer(), "Lusel");
    EXPECT_EQ(manager->TranslateActorEnumToString(DIALOGACTOR_TOLVAN, name, false), 1);
    EXPECT_STREQ(name.getstrbuffer(), "Tolvan");
    EXPECT_EQ(manager->TranslateOutfitEnumToString(OUTFIT_TRAINING, name), 1);
    EXPECT_STREQ(name.getstrbuffer(), "Training");
    EXPECT_EQ(manager->TranslateEmotionEnumToString(EMOTION_SUPER_HAPPY, name), 1);
    EXPECT_STREQ(name.getstrbuffer(), "SuperHappy");

    struct tcase
    {
        // A plain function pointer is enough, as the lambdas below capture nothing and get the
        // manager as an argument.
        int (*translate)(HSCutsceneManager&, zt_string&);
        const char* warning;
    };
    // The numbers in the messages are the values of the NONE entries: 10 for actors, 9 for
    // emotions and 3 for outfits. Adding an entry before one of them changes the expected text.
    const tcase invalid[] = {
        {[](HSCutsceneManager& m, zt_string& n) { return m.TranslateActorEnumToString(DIALOGACTOR_NONE, n, true); },
         "HSCutsceneManager: actor enum is invalid: 10"},
        {[](HSCutsceneManager& m, zt_string& n) { return m.TranslateEmotionEnumToString(EMOTION_NONE, n); },
         "HSCutsceneManager: emotion enum value invalid: 9"},
        {[](HSCutsceneManager& m, zt_string& n) { return m.TranslateOutfitEnumToString(OUTFIT_NONE, n); },
         "HSCutsceneManager: outfit enum value invalid: 3"},
    };
    for (const tcase& c : invalid) {
        SCOPED_TRACE(c.warning);
        EXPECT_EQ(c.translate(*manager, name), 0);
        EXPECT_TRUE(cutscenewarned(c.warning));
    }
}

// One-outfit actors keep several emotions in one sprite set; the others one set per emotion.
TEST_F(HSCutsceneManagerTest, ActorSpriteSetsAreNamedByActorAndEmotionGroup)
{
    struct tcase
    {
        DialogActor actor;
        DialogActorEmotion emotion;
        const char* set; // the file looked for under ./config/SpriteSets/Cutscenes/
    };
    // The file name is the actor followed by the group that holds the emotion. Pemra's Embarassed
    // picture is in the group "SadEmbarassed", so the file is "PemraSadEmbarassed", while
    // Nessaly's Happy has a group of its own. Angry has to stay last, because a check after the
    // loop reads its messages.
    const tcase cases[] = {
        {DIALOGACTOR_VATREL, EMOTION_HAPPY, "VatrelHappyNormal"},
        {DIALOGACTOR_NESSALY, EMOTION_HAPPY, "NessalyHappy"},
        {DIALOGACTOR_TANZELLE, EMOTION_UNHAPPY, "TanzelleUnhappy"},
        {DIALOGACTOR_PEMRA, EMOTION_EMBARASSED, "PemraSadEmbarassed"},
        {DIALOGACTOR_PEMRA, EMOTION_SURPRISED, "PemraNormalSurprised"},
        {DIALOGACTOR_RUVESCO, EMOTION_UNHAPPY, "RuvescoHappyUnhappy"},
        {DIALOGACTOR_TOLVAN, EMOTION_PESKY, "TolvanEmbarassedPesky"},
        {DIALOGACTOR_TOLVAN, EMOTION_SUPER_HAPPY, "TolvanSuperHappy"},
        // Without a group the path has none.
        {DIALOGACTOR_VATREL, EMOTION_ANGRY, "Vatrel"},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.set);
        manager->mCutscenes.assign(1, CutsceneStruct{});
        manager->mCutscenes[0].mDialogs.push_back(makeline(c.actor, Line::ENTER_LEFT, c.emotion));
        zt_testcapture().clear();
        // None of these files is on the test disc, so the loader's "not found" message shows which
        // path it built.
        manager->LoadCutsceneActorData(nullptr);
        EXPECT_TRUE(cutscenewarned(std::string("File './config/SpriteSets/Cutscenes/") + c.set + ".cfg' not found."));
    }
    // Relies on the messages of the last case still being there, as the capture is cleared at the
    // start of a case and not at its end.
    EXPECT_TRUE(cutscenewarned("CutsceneManager: This emotion <Angry> is not supported for Vatrel"));

    // A line whose emotion has no name loads nothing.
    manager->mCutscenes[0].mDialogs.assign(1, makeline(DIALOGACTOR_NESSALY, Line::TALK, EMOTION_NONE));
    zt_testcapture().clear();
    manager->LoadCutsceneActorData(nullptr);
    // Comparing the whole list shows that this message is the only one: no file was looked for, or
    // there would be a "not found" message too.
    EXPECT_EQ(zt_testcapture().messagebox,
              std::vector<std::string>{"HSCutsceneManager: emotion enum value invalid: 9"});
}

// The walkthrough's three coming cutscenes are looked for from the player's chapter on; each
// is loaded with its background and actor sprite sets.
TEST_F(HSCutsceneManagerTest, TheComingCutscenesAreLoadedFromThePlayersChapterOn)
{
    // Four events are written and the search takes three, so cutscene 4 must not be loaded.
    zt_writewalkthroughentries(disc, "Walktroughfinal.cfg",
                               {zt_cutsceneevent("Park", 1, 1, false), zt_cutsceneevent("Bridge", 2, 1, false),
                                zt_cutsceneevent("Home", 3, 2, false), zt_cutsceneevent("Park", 4, 2, false)});
    HSWalkthroughManager::create();
    const std::string park =
        cutscenekey("LocationBackgroundName1", "Park") + cutsceneline(1, 1, "Tanzelle", "EnterLeft", "Happy", "Civil");
    std::filesystem::create_directories(disc.path() + "/config/Cutscenes");
    std::filesystem::create_directories(disc.path() + "/config/SpriteSets/Cutscenes");
    disc.write("config/Cutscenes/Cutscenes_Chap2.cfg", cutscenekey("CutsceneId1", "1") + park);
    // The key for cutscene 2 holds the id 1. Looking for 2 therefore finds an entry in this file
    // but loads the lines of id 1, which is how the list gets a second 1.
    disc.write("config/Cutscenes/Cutscenes_Chap3.cfg", cutscenekey("CutsceneId2", "1") +
                                                           cutscenekey("CutsceneId3", "3") + park +
                                                           cutscenekey("LocationBackgroundName3", "Park") +
                                                           cutsceneline(3, 1, "Pemra", "EnterRight", "Happy", "Civil"));
    // An empty sprite set will do, as the test checks that the files were loaded and not what is
    // in them.
    const std::string set = cutscenekey("SpriteCount", "0");
    for (const char* file :
         {"global_GUI", "TextZones", "Park", "Cutscenes/TanzelleHappy", "Cutscenes/PemraHappySuperHappy"})
        disc.write(std::string("config/SpriteSets/") + file + ".cfg", set);
    // Starting from chapter 2 means that chapter 1, for which there is no file, is not needed.
    zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile()->mChapter = 2;

    manager->LoadCutsceneData(nullptr);
    // Cutscene 1 from chapter 2, then 2 (the file's cutscene 1 again) and 3 from chapter 3.
    std::vector<int> ids;
    for (const CutsceneStruct& cutscene : manager->mCutscenes)
        ids.push_back(cutscene.mId);
    EXPECT_EQ(ids, (std::vector<int>{1, 1, 3}));
    for (const char* path :
         {"./config/SpriteSets/global_GUI.cfg", "./config/SpriteSets/TextZones.cfg", "./config/SpriteSets/Park.cfg",
          "./config/SpriteSets/Cutscenes/TanzelleHappy.cfg", "./config/SpriteSets/Cutscenes/PemraHappySuperHappy.cfg"})
        EXPECT_TRUE(HFSpriteSetManager::getinstance()->IsSpriteSetLoaded(path)) << path;
    // The third cutscene was found in chapter 3, so the search had no reason to open the next
    // chapter.
    EXPECT_FALSE(cutscenewarned("File './config/Cutscenes/Cutscenes_Chap4.cfg' not found."));

    // Loaded again, the same cutscenes are held twice; a start finds the first copy.
    manager->LoadCutsceneData(nullptr);
    EXPECT_EQ(manager->mCutscenes.size(), 6u);
    manager->Init(screen);
    // The list now holds the ids 1, 1, 3, 1, 1, 3, and the first 3 is at index 2, not 5.
    manager->StartCutscene(3, false);
    EXPECT_EQ(manager->mCurrentIndex, 2);
}

// A chapter read from a damaged save far below the first does not make the search read a file
// for every chapter up from it.
TEST_F(HSCutsceneManagerTest, TheSearchStartsAtTheFirstChapterAtTheEarliest)
{
    zt_writewalkthroughentries(disc, "Walktroughfinal.cfg", {zt_cutsceneevent("Park", 1, 1, false)});
    HSWalkthroughManager::create();
    zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile()->mChapter = -2000000000;
    manager->LoadThreeNextCutScene();
    // There are no chapter files on the disc, so each file tried leaves one message. The search
    // goes through chapters 1 to 7 and tries the files checked here once each.
    EXPECT_EQ(cutscenewarnings("File './config/Cutscenes/Cutscenes_Chap1.cfg' not found."), 1);
    EXPECT_EQ(cutscenewarnings("File './config/Cutscenes/Cutscenes_Chap7.cfg' not found."), 1);
    EXPECT_EQ(cutscenewarnings("File './config/Cutscenes/Cutscenes_Chap0.cfg' not found."), 0);
}

// ---- Playback ----

TEST_F(HSCutsceneManagerTest, TheSceneFadesInOverTwoSecondsOrShowsAtOnce)
{
    struct tcase
    {
        bool fade;
        int frames; // of 0.125 s
        int alpha;
        bool over;
    };
    // At 0.125 s a frame, two seconds are 16 frames. Frame 1 gives 255 / 16 = 15.9, cut to 15, and
    // frame 8 gives 127.5, cut to 127. Frame 16 reaches 255, but the step is over one frame later,
    // at 17.
    const tcase cases[] = {
        {false, 1, 255, true},  {true, 1, 15, false},  {true, 8, 127, false},
        {true, 16, 255, false}, {true, 17, 255, true},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(std::to_string(c.fade) + " " + std::to_string(c.frames));
        // Both calls are needed between cases: Reset ends the running cutscene, and clearing the
        // list keeps start() from finding the copy of the case before.
        manager->Reset();
        manager->mCutscenes.clear();
        start({makeline(DIALOGACTOR_TANZELLE, Line::ENTER_LEFT)}, c.fade);
        ASSERT_EQ(manager->mState, CUTSCENESTATE_INTRO);
        // Even with a fade the background has full alpha until the first Update sets it.
        EXPECT_EQ(manager->mBackgroundImage->GetColor().alpha, 255);
        for (int i = 0; i < c.frames; i++)
            manager->Update();
        EXPECT_EQ(manager->mBackgroundImage->GetColor().alpha, c.alpha);
        EXPECT_EQ(manager->mAdvance, c.over);
        EXPECT_FALSE(manager->mAImage->IsVisible());
    }
    // The intro over, the first line plays and the A hint shows.
    manager->Update();
    EXPECT_EQ(manager->mState, CUTSCENESTATE_ACTOR_LOOP);
    EXPECT_TRUE(manager->mAImage->IsVisible());
    EXPECT_EQ(manager->mActors.size(), 1u);
}

TEST_F(HSCutsceneManagerTest, ActorsWalkInSideBySideAndTheFirstStandsInFront)
{
    start({makeline(DIALOGACTOR_TANZELLE, Line::ENTER_LEFT), makeline(DIALOGACTOR_PEMRA, Line::ENTER_LEFT),
           makeline(DIALOGACTOR_NESSALY, Line::ENTER_RIGHT), makeline(DIALOGACTOR_TANZELLE, Line::TALK)});
    // The line's first frame is the walk's first step.
    playto(0);
    const float width = std::fabs(actor(0).mPicture.GetWidth());
    ASSERT_GT(width, 0.0f);
    // The walk begins just outside the left edge: at x = -width the right edge of the picture is
    // at 0.
    EXPECT_FLOAT_EQ(actor(0).mStartPosition.x, -width);
    // The feet stand on the bottom of the scene at 256, whatever the height of the picture.
    EXPECT_FLOAT_EQ(actor(0).mStartPosition.y, 256.0f - actor(0).mPicture.GetHeight());
    // The right edge goes from 0 to 123 in four frames, so one frame brings it to 30.75 and the
    // next to 61.5.
    EXPECT_NEAR(right(actor(0)), 123.0f / 4.0f, 0.01f);
    // Half the walk in half its time.
    manager->Update();
    EXPECT_NEAR(right(actor(0)), 123.0f / 2.0f, 0.01f);
    playto(3);
    // Places on the left are measured by the right edge: 123 for the first actor and 50 less, 73,
    // for the second. The right side mirrors this with the left edge: 256 - 123 = 133.
    EXPECT_FLOAT_EQ(right(actor(0)), 123.0f);
    EXPECT_FLOAT_EQ(right(actor(1)), 73.0f);
    EXPECT_FLOAT_EQ(actor(2).mPicture.GetPosition().x, 133.0f);
    EXPECT_EQ(manager->mLeftCount, 2u);
    EXPECT_EQ(manager->mRightCount, 1u);
    // Only the right side is drawn mirrored.
    EXPECT_GT(actor(0).mPicture.GetScaleX(), 0.0f);
    EXPECT_LT(actor(2).mPicture.GetScaleX(), 0.0f);
    EXPECT_EQ(manager->mBackgroundImage->GetZIndex(), near(9.0f));
}

TEST_F(HSCutsceneManagerTest, ALeavingActorWalksBackOutAndLeavesTheStage)
{
    start({makeline(DIALOGACTOR_PEMRA, Line::ENTER_RIGHT), makeline(DIALOGACTOR_PEMRA, Line::LEAVE_RIGHT),
           makeline(DIALOGACTOR_TANZELLE, Line::ENTER_LEFT)});
    playto(1);
    // The place is given up on the first frame of the leave, while the actor is still in the list
    // until the walk is over.
    EXPECT_EQ(manager->mRightCount, 0u);
    ASSERT_EQ(manager->mActors.size(), 1u);
    // These are frames two and three of the four. The picture is still in view, left of 256, but
    // already past mEndPosition, which for a leaving actor is still the place where they stood and
    // not where they go.
    manager->Update();
    manager->Update();
    EXPECT_LT(actor(0).mPicture.GetPosition().x, 256.0f);
    EXPECT_GT(actor(0).mPicture.GetPosition().x, actor(0).mEndPosition.x);
    // The fourth frame both ends the step and takes the actor off the list.
    manager->Update();
    EXPECT_TRUE(manager->mAdvance);
    EXPECT_TRUE(manager->mActors.empty());
}

// The actor fades out in 0.5 s, changes sides turned round with everyone placed again, and
// fades in over 0.5 s.
TEST_F(HSCutsceneManagerTest, SwitchingSidesFadesTheActorOutAndBackInOnTheOtherSide)
{
    start({makeline(DIALOGACTOR_TANZELLE, Line::ENTER_LEFT), makeline(DIALOGACTOR_PEMRA, Line::ENTER_LEFT),
           makeline(DIALOGACTOR_TANZELLE, Line::SWITCH_SIDE), makeline(DIALOGACTOR_TANZELLE, Line::TALK)});
    playto(2);
    // One of four fade frames has run: 255 x 3/4 = 191.25, cut to 191.
    EXPECT_EQ(actor(0).mPicture.GetAlpha(), 191);
    // With these three the fade-out is complete, and the change of side happens in the same frame,
    // while the actor cannot be seen.
    for (int i = 0; i < 3; i++)
        manager->Update();
    EXPECT_EQ(actor(0).mPicture.GetAlpha(), 0);
    EXPECT_TRUE(manager->mSideSwitched);
    EXPECT_FALSE(actor(0).mOnLeft);
    EXPECT_LT(actor(0).mPicture.GetScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(actor(0).mPicture.GetPosition().x, 133.0f);
    // The other actor is now the first on the left.
    EXPECT_FLOAT_EQ(right(actor(1)), 123.0f);
    EXPECT_EQ(actor(1).mPicture.GetPosition().y, actor(1).mEndPosition.y);
    EXPECT_EQ(manager->mLeftCount, 1u);
    EXPECT_EQ(manager->mRightCount, 1u);
    // The second half of the step: mSideSwitched is set, so the remaining frames bring the alpha
    // back to 255 before the step counts as over.
    finishstep();
    EXPECT_EQ(actor(0).mPicture.GetAlpha(), 255);
}

// Lines that data should not hold: a SwitchSide of an actor who is not on stage ends at once,
// and a Leave of a side with nobody counted keeps the count at 0, so the next actor of that side
// stands at the first place.
TEST_F(HSCutsceneManagerTest, LinesOfActorsNotOnStageEndAtOnce)
{
    start({makeline(DIALOGACTOR_TANZELLE, Line::ENTER_LEFT), makeline(DIALOGACTOR_PEMRA, Line::SWITCH_SIDE),
           makeline(DIALOGACTOR_PEMRA, Line::LEAVE_RIGHT), makeline(DIALOGACTOR_NESSALY, Line::ENTER_RIGHT),
           makeline(DIALOGACTOR_TANZELLE, Line::TALK)});
    playto(1);
    // The first frame of the line has already ended it. Waiting for a fade of an absent actor
    // would hold up the cutscene for good.
    EXPECT_TRUE(manager->mAdvance);
    manager->Update();
    ASSERT_EQ(manager->mCurrentLineIndex, 2);
    EXPECT_EQ(manager->mRightCount, 0u);
    EXPECT_TRUE(manager->mAdvance);
    playto(4);
    // Nessaly is at index 1, because Pemra never came on stage, and she gets the first place on
    // the right.
    EXPECT_FLOAT_EQ(actor(1).mPicture.GetPosition().x, 133.0f);
    EXPECT_EQ(actor(1).mPicture.GetPosition().x, actor(1).mEndPosition.x);
}

TEST_F(HSCutsceneManagerTest, TalkLinesShowTheSpeakersNameAndTurnWithA)
{
    // The first Talk line comes before the actor has entered, which is how the test reaches the
    // case without a name. Nessaly enters with Happy and talks with Sad, so the change of her
    // picture can be seen.
    start({makeline(DIALOGACTOR_TANZELLE, Line::TALK, EMOTION_HAPPY, {"FIRST___"}),
           makeline(DIALOGACTOR_TANZELLE, Line::ENTER_LEFT), makeline(DIALOGACTOR_NESSALY, Line::ENTER_RIGHT),
           makeline(DIALOGACTOR_TANZELLE, Line::TALK, EMOTION_HAPPY, {"SECOND__"}),
           makeline(DIALOGACTOR_NESSALY, Line::TALK, EMOTION_SAD, {"THIRD___", "FOURTH__"})});
    playto(0);
    // The first line's texts never reach the box; its actor is not on stage: no name.
    EXPECT_TRUE(manager->mTextBox->mRawTexts.empty());
    EXPECT_EQ(manager->mNameLabel, nullptr);
    showbox();
    pressa();
    EXPECT_EQ(manager->mCurrentLineIndex, 1);

    playto(3);
    EXPECT_EQ(manager->mTextBox->mRawTexts.size(), 1u);
    ASSERT_NE(manager->mNameLabel, nullptr);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(manager->mNameLabel->GetText())), u"Lusel");
    // The name stands on the speaker's side: x is 40 for an actor on the left and 156, checked
    // further down, for one on the right.
    EXPECT_FLOAT_EQ(manager->mNameLabel->GetX(), 40.0f);
    // The label is at 171.6 - 14 + 1 = 158.6, and the tab behind it starts 3 higher, at 155.6.
    EXPECT_FLOAT_EQ(manager->mNameLabel->GetY(), 171.6f - 14.0f + 1.0f);
    EXPECT_FLOAT_EQ(manager->mNameBackground->GetY(), 171.6f - 14.0f + 1.0f - 3.0f);

    // A does nothing while the game is paused.
    showbox();
    app->mIsSoftPaused = 1;
    pressa();
    EXPECT_EQ(manager->mCurrentLineIndex, 3);
    app->mIsSoftPaused = 0;
    pressa();
    ASSERT_EQ(manager->mCurrentLineIndex, 4);
    EXPECT_EQ(manager->mTextBox->mRawTexts.size(), 2u);
    EXPECT_FLOAT_EQ(manager->mNameLabel->GetX(), 156.0f);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(manager->mNameLabel->GetText())), u"Nessaly");
    // The speaker's face follows the line.
    EXPECT_EQ(actor(1).mPicture.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("Nessaly_Civil_Sad"));
}

TEST_F(HSCutsceneManagerTest, AWhileThePageTypesShowsItWholeAndKeepsTheLine)
{
    start({makeline(DIALOGACTOR_TANZELLE, Line::ENTER_LEFT),
           makeline(DIALOGACTOR_TANZELLE, Line::TALK, EMOTION_HAPPY, {"SECOND__"}),
           makeline(DIALOGACTOR_TANZELLE, Line::LEAVE_LEFT)});
    playto(1);
    // Stops while the letters still appear, before the page is complete, so that the first press
    // falls into the typing.
    for (int i = 0; i < 100 && manager->mTextBox->mState != BOTTOMZONE_TYPING; i++)
        manager->Update();
    ASSERT_EQ(manager->mTextBox->mState, BOTTOMZONE_TYPING);
    pressa();
    EXPECT_EQ(manager->mCurrentLineIndex, 1);
    manager->Update();
    EXPECT_EQ(manager->mTextBox->mState, BOTTOMZONE_SHOWN);
    pressa();
    EXPECT_EQ(manager->mCurrentLineIndex, 2);
}

TEST_F(HSCutsceneManagerTest, AOnlyActsOnTalkLines)
{
    start({makeline(DIALOGACTOR_TANZELLE, Line::ENTER_LEFT), makeline(DIALOGACTOR_TANZELLE, Line::TALK)});
    playto(0);
    pressa();
    // The actor is in the first frame of the walk. The press neither skips the line nor cuts the
    // walk short, as mAdvance stays false.
    EXPECT_EQ(manager->mCurrentLineIndex, 0);
    EXPECT_FALSE(manager->mAdvance);
}

// At its end the scene fades out, the cutscene leaves the list, the screen and the profile, and
// the pointer the intro disabled takes input again.
TEST_F(HSCutsceneManagerTest, TheEndClearsTheProfilesWaitingCutscene)
{
    HSProfile* profile = zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile();
    profile->SetCutSceneInfo(1, true, LOCATION_PARK);
    manager->mCutscenes.push_back(
        CutsceneStruct{1, {makeline(DIALOGACTOR_TANZELLE, Line::ENTER_LEFT)}, zt_string("Park")});
    // A second cutscene, never started, shows that the end removes the one played and leaves the
    // rest of the list.
    manager->mCutscenes.push_back(CutsceneStruct{7, {}, zt_string("Park")});
    manager->Init(screen);
    manager->StartCutscene(1, false);
    playto(0);
    EXPECT_FALSE(HFCursor::getinstance()->IsEnabled());
    finishstep();
    // This Update enters the outro and also plays its first frame, which the count below includes.
    manager->Update();
    ASSERT_EQ(manager->mState, CUTSCENESTATE_OUTRO);
    EXPECT_TRUE(HFCursor::getinstance()->IsEnabled());
    EXPECT_FALSE(manager->mAImage->IsVisible());
    EXPECT_EQ(manager->mTextBox->mState, BOTTOMZONE_LEAVING);
    // Together with the Update above these make 8 of the 16 frames of the fade-out: 255 x 8/16 =
    // 127.5, cut to 127, for the background and the actor alike.
    for (int i = 0; i < 7; i++)
        manager->Update();
    EXPECT_EQ(manager->mBackgroundImage->GetColor().alpha, 127);
    EXPECT_EQ(actor(0).mPicture.GetAlpha(), 127);
    // Runs the fade to its end; the Update after it does the clearing up that the checks below
    // look at.
    finishstep();
    manager->Update();

    EXPECT_TRUE(manager->mFinished);
    EXPECT_EQ(manager->mState, CUTSCENESTATE_NONE);
    EXPECT_EQ(manager->mCurrentId, -1);
    EXPECT_TRUE(manager->mActors.empty());
    EXPECT_EQ(screen->GetWidgetByName("Park"), nullptr);
    EXPECT_EQ(screen->GetWidgetByName("AButton"), nullptr);
    // The first cutscene of the list is the one removed.
    ASSERT_EQ(manager->mCutscenes.size(), 1u);
    EXPECT_EQ(manager->mCutscenes[0].mId, 7);
    EXPECT_FALSE(profile->IsCutSceneWaiting());
    EXPECT_EQ(profile->mCutsceneId, -1);
    EXPECT_EQ(profile->mCutsceneLocation, LOCATION_NONE);
    // Reset clears the finished flag the menus wait for.
    manager->Reset();
    EXPECT_FALSE(manager->mFinished);
}

// The walkthrough rules run once the cutscene has ended: the next cutscene of the story waits.
TEST_F(HSCutsceneManagerTest, TheEndMakesTheNextCutsceneWait)
{
    zt_writewalkthroughentries(disc, "Walktroughfinal.cfg",
                               {zt_cutsceneevent("Park", 1, 1, true), zt_cutsceneevent("Bridge", 2, 1, false)});
    HSWalkthroughManager::create();
    HSProfile* profile = zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile();
    profile->mLastCutsceneId = 1;
    profile->SetCutSceneInfo(1, true, LOCATION_PARK);
    start({makeline(DIALOGACTOR_TANZELLE, Line::ENTER_LEFT)});
    // Each round ends one step, from the intro through the walk to the outro, until the state
    // falls back to none. There is no Talk line in this cutscene, so no press of A is needed.
    while (manager->mState != CUTSCENESTATE_NONE) {
        finishstep();
        manager->Update();
    }
    // The end clears the waiting cutscene 1 and the rules then enter 2 with its place. In the
    // opposite order the clearing would wipe out the new entry.
    EXPECT_TRUE(profile->IsCutSceneWaiting());
    EXPECT_EQ(profile->mCutsceneId, 2);
    EXPECT_EQ(profile->mCutsceneLocation, LOCATION_BRIDGE);
}

// The menus start the waiting cutscene on every frame while none runs: one the data lacks is
// reported once and dropped from the profile.
TEST_F(HSCutsceneManagerTest, AWaitingCutsceneTheDataLacksIsReportedOnceAndDropped)
{
    HSProfile* profile = zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile();
    profile->SetCutSceneInfo(4, true, LOCATION_BRIDGE);
    // The condition is the one under which the menus start a cutscene. The failed start in the
    // first frame clears the waiting flag, so the other two frames do nothing and one message
    // remains.
    for (int frame = 0; frame < 3; frame++)
        if (profile->IsCutSceneWaiting() && manager->mCurrentId == -1) {
            manager->Init(screen);
            manager->StartCutscene(unsigned(profile->mCutsceneId), false);
        }
    EXPECT_EQ(cutscenewarnings("Cutscene Id = 4 not found in cutscene manager"), 1);
    EXPECT_FALSE(profile->IsCutSceneWaiting());
    EXPECT_EQ(manager->mState, CUTSCENESTATE_NONE);
    // An id left set here would look like a running cutscene and keep the menus from starting the
    // next one.
    EXPECT_EQ(manager->mCurrentId, -1);
}

TEST_F(HSCutsceneManagerTest, PausedTimeStandsStill)
{
    start({makeline(DIALOGACTOR_TANZELLE, Line::ENTER_LEFT)}, true);
    manager->Update();
    const int alpha = manager->mBackgroundImage->GetColor().alpha;
    // Update is called directly here, so it is the time that stands still: the fade gains nothing
    // from a frame in a hard pause.
    app->mIsHardPaused = 1;
    manager->Update();
    EXPECT_EQ(manager->mBackgroundImage->GetColor().alpha, alpha);
    app->mIsHardPaused = 0;
}

// The application drives the cutscene unless the game is paused.
TEST_F(HSCutsceneManagerTest, TheApplicationUpdatesTheCutsceneUnlessPaused)
{
    // The fixture's application makes way for the real one. The pointer is cleared so that nothing
    // uses the deleted object afterwards.
    delete app;
    app = nullptr;
    HSTanzeline* tanzeline = HSTanzeline::create();
    // Without a fade the intro is over after one Update, so mAdvance tells whether the application
    // passed its frame on to the manager.
    start({makeline(DIALOGACTOR_TANZELLE, Line::ENTER_LEFT)});
    tanzeline->mIsSoftPaused = 1;
    tanzeline->Update();
    EXPECT_FALSE(manager->mAdvance);
    tanzeline->mIsSoftPaused = 0;
    tanzeline->Update();
    EXPECT_TRUE(manager->mAdvance);
    // The manager is released while the application still exists; the release in TearDown then
    // finds none left.
    HSCutsceneManager::release();
    HSTanzeline::release();
}

// A mini-game takes its cutscene manager with it.
TEST_F(HSCutsceneManagerTest, TheCutsceneManagerLivesForOneMiniGame)
{
    auto* game = new zt_idleminigame;
    start({makeline(DIALOGACTOR_TANZELLE, Line::ENTER_LEFT)});
    zt_endminigame(game);
    // find() is used because create() would make a new manager. The fixture's own pointer must not
    // be used after this.
    EXPECT_EQ(HSCutsceneManager::find(), nullptr);
}

} // namespace
