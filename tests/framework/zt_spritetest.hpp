// Fixture of the sprite, picture and particle tests: the game fixture (640 x 528 screen, disc
// folder for the sprite-set files) with a frame time of 100 ms and a fixed random seed; the
// sprite-set registry, the particle manager and the cursor are released after every test.
#pragma once
#include <string>

#include "game/framework/HFSpriteSet.hpp"
#include "tests/framework/zt_gametest.hpp"

// One line of a field file: a key, its value and an empty control word.
std::string zt_fieldline(const std::string& key, const std::string& value);

// What the immediate renderer holds after a draw: the shader of channel 0, the polygon kind and
// the vertices with their texture coordinates.
struct zt_drawnvertex
{
    float x, y, z, u, v;
};

struct zt_drawnquad
{
    int material, alpha, red, green, blue, flags, kind;
    std::vector<zt_drawnvertex> vertices;
};

class ZtSpriteTest : public ZtGameTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the set file (the lines given) and registers it; fails the test when it does not load.
    void addspriteset(const std::string& path, const std::string& lines);
    // A set on a texture of the given size holding one sprite of that name and rectangle.
    void addsprite(const std::string& name, float textureSize, float x, float y, float width, float height);

public:
    // Runs the draw with the pipeline's clipping off, so that the polygon stays as the caller
    // gave it, and returns the last polygon begun (no vertices when nothing was drawn).
    static zt_drawnquad drawn(void (*draw)(void*), void* object);
    template <class T>
    static zt_drawnquad drawn(T& object)
    {
        return drawn([](void* o) { static_cast<T*>(o)->Render(); }, &object);
    }

protected:
    void pause(bool paused);

private:
    int mSets = 0;
};
