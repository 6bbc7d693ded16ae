// The sprites of the lesson disc's bundles: every sprite a lesson, a show, their pages and their
// pointer ask for by name, each drawn as a plain shape in a cell of one atlas.
#pragma once
#include <string>
#include <vector>

#include "tools/gamedisc/paint.hpp"
#include "tools/gamedisc/pictures.hpp"

class tglyphs;

// The atlas is kLessonAtlas pixels square, in cells of kLessonCell pixels.
constexpr int kLessonAtlas = 512;
constexpr int kLessonCell = 32;

// The colours of the cells' shapes, beside the painter's shared ones.
inline constexpr trgba kGrey = {150, 150, 160, 255};
inline constexpr trgba kGreen = {90, 200, 110, 255};
inline constexpr trgba kPurple = {160, 90, 210, 255};
inline constexpr trgba kBlue = {80, 130, 220, 255};
inline constexpr trgba kOrange = {250, 150, 50, 255};
inline constexpr trgba kPaper = {245, 235, 215, 255};
inline constexpr trgba kBronze = {205, 130, 70, 255};
inline constexpr trgba kPlatinum = {200, 235, 245, 255};

// A sprite drawn in its cell: a shape of one colour with a label (or none) over it.
enum tshape
{
    DISC,
    RING,
    STAR,
    SQUARE,
    FRAME,
    HALF
};

struct tlook
{
    tshape shape;
    trgba colour;
    const char* label; // drawn over the shape, or empty
};

struct tnamed
{
    std::string name;
    tlook look;
};

// The sprites of the looks, in order, each inside its cell of an atlas size pixels square; the
// sprites name the looks' entries, which must outlive them.
std::vector<tsprite> lessonsprites_cells(const std::vector<tnamed>& looks, int size);
// That atlas.
tcanvas lessonsprites_drawcells(const tglyphs& glyphs, const std::vector<tnamed>& looks, int size);

// The sprites in atlas order, each inside its cell.
std::vector<tsprite> lessonsprites_list();
// The atlas of the sprites of the list.
tcanvas lessonsprites_atlas(const tglyphs& glyphs);

// The panels, pictures larger than a cell, in a second atlas of kPanelAtlas pixels square: the
// ranking page's background.
constexpr int kPanelAtlas = 512;
std::vector<tsprite> lessonsprites_panels();
tcanvas lessonsprites_panelatlas();
