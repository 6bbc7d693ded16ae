// Fixture of the converter tests: the scene fixture's empty scene with a disc folder of its own,
// the bytes a writer leaves in a file, and a small scene whose every written value differs.
#pragma once
#include <string>

#include "engine/editors/zt_converter3d.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"

class ZtConverter3dTest : public ZtScene3dTest
{
protected:
    // The file the writer made of the scene.
    std::string written(void (*write)(zt_tscn3d*, const char*), zt_tscn3d* from, const char* name = "out.txt")
    {
        write(from, name);
        return folder.read(name);
    }

    // A new root object of the scene with the points; its address holds until the next object.
    zt_tobj3d* addnamedobj3d(const char* name, float x, float y, float z, std::initializer_list<zt_testpoint> points)
    {
        zt_scn3d_insertobj3d(scene, name, x, y, z);
        zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, zt_scn3d_getnbobj3d(scene) - 1);
        for (const zt_testpoint& p : points)
            zt_obj3d_insertpoint(obj, p.x, p.y, p.z);
        return obj;
    }

    // The material of every channel of the face, the corner colours (corner k: 10 + 30 k, 20 +
    // 30 k, 30 + 30 k) and map coordinates (channel c, corner k: 64 (k + c), 32 (k + 1 + c)).
    static void paintface(zt_tobj3d* obj, int face, std::initializer_list<int> materials)
    {
        zt_obj3d_setfacenbchannel(obj, face, static_cast<int>(materials.size()));
        int channel = 0;
        for (int material : materials) {
            zt_obj3d_setfacematerial(obj, face, channel, material);
            for (int k = 0; k < zt_obj3d_getnbpointface(obj, face); k++)
                zt_obj3d_setpointfacecoordmap(obj, face, channel, k, 64.0f * (k + channel), 32.0f * (k + 1 + channel));
            channel++;
        }
        for (int k = 0; k < zt_obj3d_getnbpointface(obj, face); k++)
            zt_obj3d_setpointfacecolor(obj, face, k, 255, 10 + 30 * k, 20 + 30 * k, 30 + 30 * k);
    }

    zt_testfolder folder;
};
