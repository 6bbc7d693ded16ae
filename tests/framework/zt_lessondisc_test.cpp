// The lesson sample disc (made by tools/gamedisc into the build folder) read through the game's
// own readers: the forced lesson, the sessions' nodes and notes, the bundles' sprites, fonts and
// sounds, the tune, and the dancer's, the path's and the curtains' entities with their
// animations on the studio level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/zt_filememory.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundfile.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "game/framework/HFSoundData.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNMotionInterpreter.hpp"
#include "game/gameplay/HSGamePlayNodeBalance.hpp"
#include "game/gameplay/HSGamePlayNodeRecognizer.hpp"
#include "game/gameplay/HSGamePlayNodeRhythm.hpp"
#include "game/gameplay/HSGamePlayNodeSpin.hpp"
#include "game/gameplay/HSGrid.hpp"
#include "game/gameplay/HSTracingCurve.hpp"
#include "tests/framework/zt_entitytest.hpp"
#include "tests/framework/zt_gamedisctest.hpp"

namespace {
constexpr const char* kRhythmLesson = "./config/GameSequence/Training/Rhythm/Rhythm01/";
constexpr const char* kRhythmSession = "./config/GameSequence/Training/Rhythm/Rhythm01/Rhythm01.cfg";
constexpr const char* kBundles[] = {"config/DanceSessions/TrainingRhythm", "config/DanceSessions/TrainingFocus",
                                    "config/DanceSessions/Show_01"};
constexpr float kBeat = 2.0f / 3.0f;

// On the lesson disc, with the texture folder and types the game keeps its pictures in, and a
// running mini-game on the studio level, as the lesson's mini-game loads it.
class LessonDiscTest : public ZtEntityTest
{
protected:
    void SetUp() override
    {
        ZtEntityTest::SetUp();
        zt_opengamedisc(ZT_LESSON_DISC);
        game->mBase->free();
        game->mBase = nullptr;
        const char* level = "levels/studio_wii.wld";
        zt_filememory_install(level);
        game->mBase = zt_base::load(level);
        zt_filememory_uninstall(level);
        ASSERT_NE(game->mBase, nullptr);
        output().clear();
    }
    void TearDown() override
    {
        zt_closegamedisc();
        ZtEntityTest::TearDown();
    }

    // A configuration file of the disc as the game reads it, freed with the pointer.
    static std::unique_ptr<zt_tfield, void (*)(zt_tfield*)> field(const std::string& path)
    {
        return {HFUtils::CreateFieldFromFile(path.c_str()), zt_field_free};
    }
    static std::string key(const std::string& path, const char* name)
    {
        const char* value = HFUtils::GetStringFromField(field(path).get(), name);
        return value != nullptr ? value : "";
    }

    // Nothing the readers did complained: no message box, no missing file or sprite.
    void quiet() const
    {
        EXPECT_TRUE(zt_testcapture().messagebox.empty())
            << (zt_testcapture().messagebox.empty() ? "" : zt_testcapture().messagebox.front());
        EXPECT_FALSE(zt_testcapture().printed("not found"));
    }
};

TEST_F(LessonDiscTest, TheGameIsForcedIntoRhythmLessonOneOnTheStudio)
{
    EXPECT_EQ(key("config/Tanzelle.cfg", "ForceGameState"), "3");
    EXPECT_EQ(key("config/Tanzelle.cfg", "ForceLessonId"), "1");
    for (const char* bundle : {"config/DanceSessions/TrainingRhythm", "config/DanceSessions/TrainingFocus"}) {
        const std::string config = std::string(bundle) + "/Training.cfg";
        EXPECT_EQ(key(config, "Directory"), bundle);
        EXPECT_EQ(key(config, "LevelFile"), "levels/studio.wld") << "the loader reads levels/studio_wii.wld";
        EXPECT_GT(zt_file_getsize(key(config, "LoadingBitmap").c_str()), 0);
    }
    EXPECT_EQ(key("config/DanceSessions/Show_01/Show01.cfg", "Directory"), "config/DanceSessions/Show_01");
    zt_tworld3d* studio = zt_base_getworld3d(game->mBase->getbaseclass());
    ASSERT_NE(studio, nullptr);
    EXPECT_EQ(zt_world3d_getnbsector(studio), 1);
    for (int level = 1; level <= 38; level++) {
        const std::string medal =
            key("./config/Walkthrough/WalktroughMedal.cfg", ("Level" + std::to_string(level)).c_str());
        ASSERT_FALSE(medal.empty()) << level;
        EXPECT_GE(std::stoi(medal), 0);
        EXPECT_LE(std::stoi(medal), 4);
    }
}

// The extent of a studio piece along each axis, from its points and its origin.
struct tstudiobox
{
    float low[3] = {1e30f, 1e30f, 1e30f};
    float high[3] = {-1e30f, -1e30f, -1e30f};
};

tstudiobox studiobox(const zt_tobj3d& piece)
{
    tstudiobox box;
    for (int32_t i = 0; i < piece.nbpoint; i++) {
        const float at[3] = {piece.pointsrc3d[i].x, piece.pointsrc3d[i].y, piece.pointsrc3d[i].z};
        for (int axis = 0; axis < 3; axis++) {
            box.low[axis] = std::min(box.low[axis], piece.pos[axis] + at[axis]);
            box.high[axis] = std::max(box.high[axis], piece.pos[axis] + at[axis]);
        }
    }
    return box;
}

// Faces are drawn far to near by their farthest point, so a wall behind the mirror could cut
// wedges out of it as the camera turns: no piece of the studio lies behind the mirror within its
// width and height, the back wall is built round it.
TEST_F(LessonDiscTest, NothingOfTheStudioLiesBehindTheMirror)
{
    zt_tworld3d* studio = zt_base_getworld3d(game->mBase->getbaseclass());
    ASSERT_NE(studio, nullptr);
    zt_tscn3d* scene = zt_world3d_getsectorscn3d(zt_world3d_getindexedsector(studio, 0));
    ASSERT_NE(scene, nullptr);
    const zt_tobj3d* mirror = nullptr;
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        if (std::string(scene->obj3d[i].name) == "mirror")
            mirror = &scene->obj3d[i];
    ASSERT_NE(mirror, nullptr);
    const tstudiobox glass = studiobox(*mirror);
    int behind = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        const zt_tobj3d& piece = scene->obj3d[i];
        if (&piece == mirror || std::string(piece.name).rfind("sector_", 0) == 0)
            continue;
        const tstudiobox box = studiobox(piece);
        const bool across = box.low[0] < glass.high[0] && box.high[0] > glass.low[0] && box.low[1] < glass.high[1] &&
                            box.high[1] > glass.low[1];
        if (across && box.high[2] > glass.high[2]) {
            ADD_FAILURE() << piece.name << " lies behind the mirror";
            behind++;
        }
    }
    EXPECT_EQ(behind, 0);
    EXPECT_GT(scene->nbobj3d, 4) << "the studio's pieces are there";
}

struct NoteCase
{
    int type; // MusicalNoteType
    int x, y;
};

// The notes of rhythm lesson 1 in play order: each lands on its cell and is hit on a downbeat of
// the 3/4 tune, with time to fly in before it.
TEST_F(LessonDiscTest, RhythmLessonOneReadsElevenNotesOnTheirCellsAndBeats)
{
    const NoteCase notes[] = {{NOTE_CLASSIC, 3, 2}, {NOTE_CLASSIC, 1, 1}, {NOTE_CLASSIC, 5, 1},   {NOTE_TRACING, 1, 3},
                              {NOTE_CLASSIC, 3, 0}, {NOTE_CLASSIC, 0, 4}, {NOTE_EXPLODING, 3, 2}, {NOTE_CLASSIC, 6, 4},
                              {NOTE_TRACING, 2, 1}, {NOTE_CLASSIC, 6, 0}, {NOTE_CLASSIC, 0, 0}};
    auto session = field(kRhythmSession);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(HFUtils::GetIntFromField(session.get(), "GamePlayCount", -1), 0);
    HSGamePlayNodeRhythm node;
    ASSERT_EQ(node.Init(session.get()), 1);
    quiet();
    ASSERT_EQ(node.mNoteDescs.size(), std::size(notes));
    float previous = 0.0f;
    for (size_t i = 0; i < std::size(notes); i++) {
        SCOPED_TRACE(i);
        const HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc& d = node.mNoteDescs[i];
        EXPECT_EQ(d.mNoteType, notes[i].type);
        EXPECT_EQ(d.mFinalSection, SECTION_CELL);
        EXPECT_EQ(d.mFinalGridX, notes[i].x);
        EXPECT_EQ(d.mFinalGridY, notes[i].y);
        EXPECT_GE(d.mSpawnTime, 0.0f);
        EXPECT_GT(d.mPerfectHitTime, previous);
        EXPECT_LT(d.mPerfectHitTime, 40.0f);
        const float beats = d.mPerfectHitTime / kBeat;
        EXPECT_NEAR(beats, std::round(beats), 0.01f) << "on a beat";
        EXPECT_EQ(int(std::lround(beats)) % 3, 0) << "on a downbeat";
        previous = d.mPerfectHitTime;
    }
    EXPECT_TRUE(node.GetSoundName() == "lesson_tune");
}

// The other lessons: one node of their kind due at once, then a main rhythm of four notes so that
// the session goes on to its end once the node's exercise is done.
TEST_F(LessonDiscTest, TheFocusLessonsNodesAndMainRhythmsRead)
{
    struct
    {
        const char* session;
        const char* kind;
    } lessons[] = {{"./config/GameSequence/Training/Balance/Balance01/Balance01.cfg", "Balance"},
                   {"./config/GameSequence/Training/Spin/Spin01/Spin01.cfg", "Spin"},
                   {"./config/GameSequence/Training/FinessePose/FinessePose01/FinessePose01.cfg", "Recognizer"}};
    for (const auto& lesson : lessons) {
        SCOPED_TRACE(lesson.kind);
        auto session = field(lesson.session);
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(HFUtils::GetIntFromField(session.get(), "GamePlayCount", -1), 1);
        EXPECT_STREQ(HFUtils::GetStringFromField(session.get(), "GamePlay1"), lesson.kind);
        const std::string kind = lesson.kind;
        if (kind == "Balance") {
            HSGamePlayNodeBalance node;
            ASSERT_EQ(node.Init(session.get(), 1), 1);
            EXPECT_EQ(node.GetZoneCount(), 2);
        } else if (kind == "Spin") {
            HSGamePlayNodeSpin node;
            ASSERT_EQ(node.Init(session.get(), 1), 1);
            EXPECT_EQ(node.GetZoneCount(), 2);
        } else {
            HSGamePlayNodeRecognizer node;
            ASSERT_EQ(node.Init(session.get(), 1), 1);
            ASSERT_EQ(node.mSequences.size(), 2u);
            EXPECT_EQ(node.mSequences[0].mMotionCount, 1);
            EXPECT_TRUE(node.mSequences[0].mMotions[0] == "swingup");
            EXPECT_EQ(node.mSequences[1].mMotionCount, 2);
            EXPECT_TRUE(node.mSequences[1].mMotions[1] == "swingright");
            EXPECT_FALSE(node.mSequences[1].mAnimationName == "");
            // The gesture models the gameplay loads hold every gesture the sequences name.
            HNMotionInterpreter interpreter;
            ASSERT_TRUE(interpreter.LoadModelFile("./config/WiiMotion/WiiMotion_finessePose.mset"));
            for (RecognizerMotionSequence& sequence : node.mSequences)
                for (int j = 0; j < sequence.mMotionCount; j++)
                    EXPECT_NE(interpreter.GetModel(sequence.mMotions[j].getstrbuffer()), nullptr)
                        << sequence.mMotions[j].getstrbuffer();
        }
        HSGamePlayNodeRhythm rhythm;
        ASSERT_EQ(rhythm.Init(session.get()), 1);
        EXPECT_EQ(rhythm.mNoteDescs.size(), 4u);
        quiet();
    }
}

// Every sprite the sessions, their pages and the pointer ask for by name is in one of each
// bundle's sets, inside its set's texture.
TEST_F(LessonDiscTest, EachBundlesSpriteSetHoldsEverySpriteTheGameNames)
{
    std::vector<std::string> names = {"Pointer",
                                      "PointerFocus",
                                      "PointerClicked",
                                      "GameplayRhythmCursor",
                                      "GameplayRhythmCursorClick",
                                      "Shadow",
                                      "GrayNote",
                                      "GreenNote",
                                      "RedNote",
                                      "YellowNote",
                                      "YellowNoteDisable",
                                      "YellowNoteFocus",
                                      "PurpleNote",
                                      "PurpleNoteFocus",
                                      "PurpleNoteDisable",
                                      "IndigoBlueNote",
                                      "IndigoBlueNoteDisable",
                                      "IndigoBlueNoteFocus",
                                      "RoyalBlueNote",
                                      "RoyalBlueNoteDisable",
                                      "RoyalBlueNoteFocus",
                                      "NoteHalo",
                                      "ExclamationDot",
                                      "TracingDot",
                                      "ExplodingParticle",
                                      "ExplodingParticleFocus",
                                      "StarParticleEmpty",
                                      "BigCountDownBG",
                                      "BigCountDownOutline",
                                      "BigCountDownPiece",
                                      "LittleCountDownBG",
                                      "LittleCountDownOutline",
                                      "LittleCountDownPiece",
                                      "whiteBack",
                                      "WarningPurple",
                                      "WarningRed",
                                      "Xcross",
                                      "Dpad",
                                      "DpadDown",
                                      "bonusDiscipline",
                                      "bonusDisciplineDisabled",
                                      "bonusFinesse",
                                      "bonusFinesseDisabled",
                                      "successMark",
                                      "failMark",
                                      "PauseMenu",
                                      "TitleFrame",
                                      "book",
                                      "BtnMenu",
                                      "rankingBG",
                                      "goldMedalGood",
                                      "PemraFace",
                                      "BalancePoint",
                                      "SpinGaugePointer",
                                      "LargeToleranceZone",
                                      "WiiMotionPatternBox",
                                      "WiiMotionPattern_circle",
                                      "confetti1",
                                      "explosion4"};
    for (int i = 1; i <= 5; i++)
        names.push_back("Left" + std::to_string(i));
    for (int i = 1; i <= 6; i++)
        names.push_back("Right" + std::to_string(i));
    for (int i = 1; i <= 11; i++)
        names.push_back("SpinMove" + std::to_string(i));
    for (const char* bundle : kBundles) {
        SCOPED_TRACE(bundle);
        const std::string sets = std::string(bundle) + "/SpriteSets.cfg";
        HFSpriteSetManager* manager = HFSpriteSetManager::getinstance();
        const int count = std::stoi(key(sets, "SPRITESET_COUNT"));
        for (int i = 1; i <= count; i++) {
            const std::string set =
                key(sets, "SPRITESET_PATH") + key(sets, std::to_string(i).c_str()) + key(sets, "SPRITESET_EXT");
            ASSERT_NE(manager->LoadSpriteSet(set.c_str(), game->mBase->getbaseclass()), nullptr) << set;
        }
        for (const std::string& name : names) {
            HFSprite* sprite = manager->GetSprite(name.c_str());
            ASSERT_NE(sprite, nullptr) << name;
            EXPECT_GT(sprite->GetWidth(), 0.0f) << name;
            EXPECT_LE(sprite->GetX() + sprite->GetWidth(), 256.0f) << name;
            EXPECT_LE(sprite->GetY() + sprite->GetHeight(), 256.0f) << name;
        }
        // The set's picture reaches the level as a material whose texture is the atlas: the white
        // block is white there.
        zt_tbase* base = game->mBase->getbaseclass();
        zt_tmaterial3d* material = zt_base_getnamedbitmapmaterial3d(base, key(sets, "1").c_str());
        ASSERT_NE(material, nullptr);
        int size = 0;
        zt_tbitmap* texture = zt_gamedisctexture(material, &size);
        ASSERT_NE(texture, nullptr);
        HFSprite* white = manager->GetSprite("whiteBack");
        const float texel = float(size) / 256.0f;
        int a = 0, r = 0, g = 0, b = 0;
        zt_bitmap_getpixel(texture, int((white->GetX() + white->GetWidth() / 2) * texel),
                           int((white->GetY() + white->GetHeight() / 2) * texel), &a, &r, &g, &b);
        EXPECT_EQ(a, 255);
        EXPECT_EQ(r, 255);
        zt_bitmap_free(texture);
        manager->ReleaseSpriteSets();
        quiet();
    }
}

// The bundles' lists: four fonts built on their pictures, and the effects' sounds; the lesson's
// own list: its tune, a DSP-ADPCM sound of 40 seconds.
TEST_F(LessonDiscTest, TheBundlesFontsAndSoundsAndTheLessonsTuneLoad)
{
    const std::string fonts = std::string(kBundles[0]) + "/Fonts.cfg";
    ASSERT_EQ(key(fonts, "FONT_COUNT"), "4");
    for (int i = 1; i <= 4; i++) {
        const std::string name = key(fonts, std::to_string(i).c_str());
        HFUtils::LoadBitmap((key(fonts, "BITMAP_PATH") + name + key(fonts, "BITMAP_EXT")).c_str(),
                            game->mBase->getbaseclass(), 0);
    }
    zt_tbase* base = game->mBase->getbaseclass();
    for (int32_t i = 0; i < zt_base_getnbbitmap(base); i++)
        zt_world3d_insertmaterial3d(zt_base_getworld3d(base),
                                    zt_material3d_copy(zt_base_getindexedbitmapmaterial3d(base, i)));
    // The font table reads the running mini-game's list once its level is installed.
    main_tbase = base;
    game->mDirectory = kBundles[0];
    HFFont* table = zt_singleton<HFFont>::getinstance();
    for (const char* font :
         {"MenuFont", "BriefingFont", "MusicalNoteTextFeedbackFont", "MusicalNoteTextMultiColorFeedbackFont"})
        EXPECT_GE(table->GetFontIndex(zt_string(font)), 0) << font;
    main_tbase = nullptr;

    HFSoundManager* sounds = zt_singleton<HFSoundManager>::getinstance();
    sounds->LoadSoundsFromFile((std::string(kBundles[0]) + "/Sounds.cfg").c_str());
    sounds->LoadSoundsFromFile((std::string(kRhythmLesson) + "Sounds.cfg").c_str());
    for (const char* name : {"mec_focus_good", "mec_focus_bad", "mec_abilties", "countdown_start", "countdown_hurry_up",
                             "rkg_reward_stamp", "lesson_tune"}) {
        HFSoundData* sound = nullptr;
        for (int i = 0; i < sounds->mSounds->getnbcell(); i++)
            if (auto* s = *static_cast<HFSoundData**>(sounds->mSounds->getcell(i, 0)); s->mName == name)
                sound = s;
        ASSERT_NE(sound, nullptr) << name;
        zt_tsound* loaded = zt_sound_load(sound->GetFile(0)->getstrbuffer());
        ASSERT_NE(loaded, nullptr) << name;
        // The header made for the console's DSP: big-endian sample count and rate, in the
        // record's 16-bit words.
        const auto* words = static_cast<const uint16_t*>(zt_sound_getbuffer(loaded));
        const uint32_t samples = uint32_t(words[0]) << 16 | words[1];
        const uint32_t rate = uint32_t(words[4]) << 16 | words[5];
        ASSERT_GT(rate, 0u) << name;
        if (std::string(name) == "lesson_tune")
            EXPECT_FLOAT_EQ(float(samples) / float(rate), 40.0f);
        else
            EXPECT_GT(samples, 0u) << name;
        zt_sound_free(loaded);
    }
    quiet();
}

struct EntityCase
{
    const char* configuration;
    const char* mesh;
    std::vector<std::string> animations;
};

// The dancer's animations the game's sources name ("tnz_..." and "bal_..."), each once.
std::vector<std::string> gameanimations()
{
    const std::regex named("\"((tnz|bal)_[a-z0-9_]+)\"");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZT_GAME_SOURCES)) {
        std::ifstream file(entry.path());
        std::stringstream source;
        source << file.rdbuf();
        const std::string text = source.str();
        for (auto m = std::sregex_iterator(text.begin(), text.end(), named); m != std::sregex_iterator(); ++m)
            names.insert((*m)[1]);
    }
    return {names.begin(), names.end()};
}

// The dancer of every lesson folder, her fallback and the show's, her path, the show's partners
// and curtains: each configuration makes an entity on the studio level, with its mesh and the
// animations the sessions play on it by name.
TEST_F(LessonDiscTest, TheEntityConfigurationsMakeEntitiesWithTheirNamedAnimations)
{
    // The dancer's: every one the game's sources name, those of the partners and of the end of a
    // show, and those the sessions name (the rhythm lesson's dance, the finesse poses').
    std::vector<std::string> dancer = gameanimations();
    ASSERT_NE(std::find(dancer.begin(), dancer.end(), "tnz_wait"), dancer.end()) << "the sources were read";
    dancer.insert(dancer.end(), {"bal_wait", "bal_final_salut", key(kRhythmSession, "MainRhythm_AnimName")});
    for (const char* sequence : {"Sequence1_AnimName", "Sequence2_AnimName", "Sequence3_AnimName"})
        dancer.push_back(key("./config/WiiMotion/sequence_list.cfg", sequence));
    const std::vector<std::string> path = {"path_idle", key(kRhythmSession, "MainRhythm_PathName")};
    const EntityCase cases[] = {
        {"./config/GameSequence/Training/Rhythm/Rhythm01/models/character_TrainingTight.cfg", "head", dancer},
        {"./config/GameSequence/Training/Rhythm/Rhythm01/models/path.cfg", "path_box", path},
        {"./config/GameSequence/Training/FinessePose/FinessePose01/models/character_TrainingTight.cfg", "head", dancer},
        {"./config/DanceSessions/Training/character.cfg", "head", dancer},
        {"./config/DanceSessions/Training/path.cfg", "path_box", path},
        {"./config/DanceSessions/Show_01/character.cfg", "head", dancer},
        {"./config/DanceSessions/Show_01/partner.cfg", "head", dancer},
        {"./config/DanceSessions/curtainsright.cfg",
         "curtain",
         {"rightcurtains_opening", "rightcurtains_opened", "rightcurtains_closing", "rightcurtains_closed"}},
        {"./config/DanceSessions/curtainsleft.cfg",
         "curtain",
         {"leftcurtains_opening", "leftcurtains_opened", "leftcurtains_closing", "leftcurtains_closed"}},
    };
    for (const EntityCase& c : cases) {
        SCOPED_TRACE(c.configuration);
        HNEntity* entity = HNEntity::Create(c.configuration, nullptr, -1);
        ASSERT_NE(entity->mModel, nullptr);
        entity->InitActor();
        for (const std::string& animation : c.animations)
            EXPECT_EQ(entity->AnimExists(animation.c_str()), 1) << animation;
        entity->GetMeshPosition(zt_string(c.mesh));
        HNEntity::Release(entity);
        quiet();
    }
    // The show's two partners are the partner's configuration dancing the lesson's dance.
    const std::string npc = "./config/DanceSessions/Show_01/NPC.cfg";
    for (const char* n : {"1", "2"}) {
        EXPECT_EQ(key(npc, (std::string("CharFile") + n).c_str()), "./config/DanceSessions/Show_01/partner.cfg");
        EXPECT_EQ(key(npc, (std::string("CharAnimName") + n).c_str()), "tnz_dance01");
    }
    EXPECT_EQ(key(npc, "CharFile3"), "");
}
} // namespace

// ---- The lesson sample's input ----

// The main rhythm's first frame in the sample run (A skips the strap screen and the two logos at
// 100, 200 and 300; the lesson loads, and its rhythm starts without a tutorial), and the console's
// retrace: a frame each.
constexpr uint32_t kRhythmStart = 500;
constexpr float kRetrace = 0.02f;
// The pointer reaches a note this long before its press, so that the damped cursor has settled.
constexpr uint32_t kPointerLead = 40;
// Retraces between two dots of a trace, and the hold on the last one before A is let go.
constexpr uint32_t kDotStep = 4;
constexpr uint32_t kTraceHold = 8;
// The ranking after the tune: A pages it, and the run ends on the next page.
constexpr uint32_t kRankingPage = 2800;
constexpr uint32_t kEnd = 3000;

// How the sample plays a note, and how long before its perfect time A goes down.
enum class Play
{
    Perfect,   // A pressed and released on the note
    Excellent,
    Miss,      // not touched
    Release,   // A released on the note (an exploding note rates the release)
    Trace,     // A pressed on the note, held along its dots
};
struct PlayCase
{
    Play play;
    float early; // seconds before the perfect time
};
// 8 classic notes (6 perfect, 1 excellent, 1 missed), 2 traced notes (pressed at a perfect and
// a good time) and an exploding note hit perfect.
const PlayCase kPlays[] = {{Play::Perfect, 0.1f}, {Play::Excellent, 0.5f}, {Play::Perfect, 0.1f},
                           {Play::Trace, 0.2f},   {Play::Perfect, 0.1f},   {Play::Perfect, 0.1f},
                           {Play::Release, 0.1f}, {Play::Miss, 0.0f},      {Play::Trace, 1.4f},
                           {Play::Perfect, 0.1f}, {Play::Perfect, 0.1f}};

// An event of the file, at the retrace whose frame sees it.
struct SampleEvent
{
    uint32_t retrace;
    std::string what;
};

// A press given at retrace R reaches the notes at the rhythm time of retrace R + 1.
uint32_t RetraceOf(float time) { return kRhythmStart + uint32_t(std::lround(time / kRetrace)) - 1; }

// The event pixel whose pointer puts the rhythm cursor's centre on the point (screen units): the
// cursor maps the screen's pixels onto 256 units less its own size.
std::string PointerAt(zt_vector2d point, zt_vector2d cursor)
{
    const long x = std::lround((point.x - cursor.x * 0.5f) * 640.0f / (256.0f - cursor.x));
    const long y = std::lround((point.y - cursor.y * 0.5f) * 528.0f / (256.0f - cursor.y));
    return "remote0 pointer " + std::to_string(x) + " " + std::to_string(y);
}

std::vector<SampleEvent> NoteEvents(const HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc& note, const PlayCase& play,
                                    const HSGrid& grid, zt_vector2d cursor)
{
    if (play.play == Play::Miss)
        return {};
    const zt_vector2d cell = grid.GetGridSpecificPosition(note.mFinalGridX, note.mFinalGridY);
    const uint32_t press = RetraceOf(note.mPerfectHitTime - play.early);
    std::vector<SampleEvent> events = {{press - kPointerLead, PointerAt(cell, cursor)}};
    if (play.play == Play::Release) {
        events.insert(events.end(), {{press - 4, "remote0 press a"}, {press, "remote0 release a"}});
        return events;
    }
    events.push_back({press, "remote0 press a"});
    if (play.play != Play::Trace) {
        events.push_back({press + 5, "remote0 release a"});
        return events;
    }
    HSTracingCurve curve;
    curve.Init(cell, grid.GetGridSpecificPosition(note.mFinalLastNoteGridX, note.mFinalLastNoteGridY),
               note.mTracingForm, note.mTracingSide, note.mTracingDuration);
    uint32_t at = press;
    for (const zt_vector2d& dot : curve.mDotPositions)
        events.push_back({at += kDotStep, PointerAt(dot, cursor)});
    events.push_back({at + kTraceHold, "remote0 release a"});
    return events;
}

// The lines of the event file that are not comments.
std::vector<std::string> EventLines(const char* path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

// The sample's input follows from the lesson's notes: a change of the disc's notes, of the grid,
// of the cursor or of the frame the rhythm starts shows up here before the sample run misses.
TEST_F(LessonDiscTest, TheLessonSampleInputHitsEachNoteOnItsCellAndTime)
{
    auto session = field(kRhythmSession);
    HSGamePlayNodeRhythm node;
    ASSERT_EQ(node.Init(session.get()), 1);
    ASSERT_EQ(node.mNoteDescs.size(), std::size(kPlays));
    const std::string sets = "config/DanceSessions/TrainingRhythm/SpriteSets.cfg";
    const std::string set = key(sets, "SPRITESET_PATH") + key(sets, "1") + key(sets, "SPRITESET_EXT");
    HFSpriteSetManager* manager = HFSpriteSetManager::getinstance();
    ASSERT_NE(manager->LoadSpriteSet(set.c_str(), game->mBase->getbaseclass()), nullptr);
    const zt_vector2d cursor = HNUtils::GetLqdSizeFromSprite("GameplayRhythmCursor");
    const HSGrid grid;
    std::vector<SampleEvent> events;
    for (uint32_t skip : {100u, 200u, 300u})
        events.insert(events.end(), {{skip, "remote0 press a"}, {skip + 10, "remote0 release a"}});
    for (size_t i = 0; i < node.mNoteDescs.size(); i++) {
        const std::vector<SampleEvent> more = NoteEvents(node.mNoteDescs[i], kPlays[i], grid, cursor);
        ASSERT_TRUE(more.empty() || more.front().retrace > events.back().retrace) << "note " << i << " overlaps";
        events.insert(events.end(), more.begin(), more.end());
    }
    events.insert(events.end(), {{kRankingPage, "remote0 press a"}, {kRankingPage + 10, "remote0 release a"},
                                 {kEnd, "end"}});
    manager->ReleaseSpriteSets();
    quiet();
    std::vector<std::string> expected;
    std::string text;
    for (const SampleEvent& e : events) {
        expected.push_back(std::to_string(e.retrace) + " " + e.what);
        text += expected.back() + "\n";
    }
    EXPECT_EQ(EventLines(ZT_LESSON_EVENTS), expected) << text;
}
