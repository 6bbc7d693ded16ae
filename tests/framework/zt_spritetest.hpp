// Fixture of the sprite tests: the game fixture (640 x 528 screen, disc folder for the sprite-set
// files) with a frame time of 100 ms and a fixed random seed; the sprite-set registry is
// released after every test.
#pragma once
#include <string>

#include "game/framework/HFSpriteSet.hpp"
#include "tests/framework/zt_gametest.hpp"

// One line of a field file: a key, its value and an empty control word.
std::string zt_fieldline(const std::string& key, const std::string& value);

class ZtSpriteTest : public ZtGameTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the set file (the lines given) and registers it; fails the test when it does not load.
    void addspriteset(const std::string& path, const std::string& lines);
    // A set on a texture of the given size holding one sprite of that name and rectangle.
    void addsprite(const std::string& name, float textureSize, float x, float y, float width, float height);

private:
    int mSets = 0;
};
