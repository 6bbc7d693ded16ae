// The drawings of the exams on the game's sample disc: the exam games' shared pictures (cards,
// drawer, pointer hands, countdown, marks and icons), the twelve poses as silhouettes and as full
// pictures, the chapter-1 puzzle picture with its pieces, and the games' backgrounds.
#pragma once
#include <vector>

#include "tools/gamedisc/paint.hpp"
#include "tools/gamedisc/pictures.hpp"

// The game sizes a sprite on the screen by its texels, and the exams' cards, drawer, poses and
// puzzle need more room there than detail: their sets declare textures kExamEnlarged times the
// size of their pictures, and their sprites' rectangles are given in the pictures' pixels.
constexpr int kExamEnlarged = 2;
// The sprites of the list with their rectangles kExamEnlarged times larger.
std::vector<tsprite> exampictures_enlarged(const std::vector<tsprite>& sprites);

// The exams' shared sprites lie in a layout of kExamGuiLayout units, while their picture is drawn
// at kSpriteTexture pixels square.
constexpr int kExamGuiLayout = 512;
extern const std::vector<tsprite> g_ExamGuiSprites;
tcanvas exampictures_gui();

// The twelve poses in pose order, each in a cell of kPoseCell pixels of a kSpriteTexture
// picture: white silhouettes, which the games tint, or full pictures of a dancer.
constexpr int kPoseCell = 64;
std::vector<tsprite> exampictures_posesprites(bool full);
tcanvas exampictures_poses(bool full);

// The chapter-1 puzzle: the whole picture "P1_Full" and its pieces in the three formats
// ("P1_<format>_<k>", cells numbered down each column first), all rectangles of one picture of
// kSpriteTexture pixels square.
std::vector<tsprite> exampictures_puzzlesprites();
tcanvas exampictures_puzzle();

// The games' backgrounds "ExamBG_01" to "ExamBG_04", one per game, each a cell of one texture.
constexpr int kExamBackgrounds = 4;
std::vector<tsprite> exampictures_backgroundsprites();
tcanvas exampictures_backgrounds();
