// Fixture of the drawing tests: the pipeline installed with the software back end on a 320 x 240
// screen (clipping the whole screen, far depth 1000), a camera at the origin looking along z,
// and a recorder that stands in for the back end's shader, begin, vertex and end slots.
#pragma once
#include <vector>

#include "engine/render3d/zt_eng3d.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"

// What the back end received of one face: its vertices (x, y, z, red) in order.
struct zt_drawnface
{
    std::vector<zt_tobj3dpoint> vertices;
    std::vector<float> red;
};

class ZtScn3dDrawTest : public ZtScene3dTest
{
public:
    static std::vector<zt_drawnface>& drawn();

protected:
    void SetUp() override;
    void TearDown() override;
    // Puts the recorder into the back end's slots and forgets what it saw.
    void record();
    // One display of the scene in its own 3D frame.
    void draw();
    // A square face of half size h centred on (x, y, z) facing the camera, of red colour red.
    int addsquare(zt_tobj3d* obj, float x, float y, float z, float h, int red);
    uint16_t pixel(int x, int y) const { return mScreen[size_t(y) * 320 + size_t(x)]; }

private:
    std::vector<uint16_t> mScreen;
};
