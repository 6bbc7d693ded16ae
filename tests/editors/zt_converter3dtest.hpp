// Fixture of the converter tests: the scene fixture's empty scene with a disc folder of its own
// and the engine options at their defaults (the conversion reads the importer's), the bytes a
// writer leaves in a file, builders of small scenes, and the corners of a scene in world space
// for comparing what a trip through a file kept.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/editors/converters/zt_converter3d.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"

// A face corner in world space with its channel-0 map coordinates.
struct zt_testcorner
{
    float x, y, z, u, v;
};

class ZtConverter3dTest : public ZtScene3dTest
{
protected:
    void SetUp() override
    {
        ZtScene3dTest::SetUp();
        mConfig = zt_field_new();
        zt_sys_setfield(mConfig);
        zt_quindral_updateoption();
    }

    void TearDown() override
    {
        zt_sys_setfield(nullptr);
        zt_field_free(mConfig);
        ZtScene3dTest::TearDown();
    }

    // The file the writer made of the scene.
    std::string written(int (*write)(zt_tscn3d*, const char*), zt_tscn3d* from, const char* name = "out.txt")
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

    // Every corner of every face of the object named so, in world space.
    static std::vector<zt_testcorner> corners(zt_tscn3d* from, const char* name)
    {
        std::vector<zt_testcorner> all;
        zt_tobj3d* obj = zt_scn3d_getnamedobj3d(from, name);
        for (int f = 0; obj != nullptr && f < zt_obj3d_getnbface(obj); f++) {
            for (int k = 0; k < zt_obj3d_getnbpointface(obj, f); k++) {
                zt_testcorner c{};
                zt_obj3d_getpointface(obj, f, k, &c.x, &c.y, &c.z);
                zt_obj3d_getpointfacecoordmap(obj, f, 0, k, &c.u, &c.v);
                all.push_back(c);
            }
        }
        return all;
    }

    // The area the object's faces cover, each face as its fan of triangles.
    static double area(zt_tscn3d* from, const char* name)
    {
        double sum = 0;
        zt_tobj3d* obj = zt_scn3d_getnamedobj3d(from, name);
        for (int f = 0; obj != nullptr && f < zt_obj3d_getnbface(obj); f++) {
            float p[3][3];
            zt_obj3d_getpointface(obj, f, 0, &p[0][0], &p[0][1], &p[0][2]);
            for (int k = 1; k + 1 < zt_obj3d_getnbpointface(obj, f); k++) {
                zt_obj3d_getpointface(obj, f, k, &p[1][0], &p[1][1], &p[1][2]);
                zt_obj3d_getpointface(obj, f, k + 1, &p[2][0], &p[2][1], &p[2][2]);
                const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
                const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
                const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
                sum += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
            }
        }
        return sum;
    }

    // The corners of from that no corner of in matches, within eps in position and map units.
    static int unmatched(const std::vector<zt_testcorner>& from, const std::vector<zt_testcorner>& in, float eps)
    {
        int missing = 0;
        for (const zt_testcorner& a : from) {
            bool found = false;
            for (const zt_testcorner& b : in)
                found = found ||
                        (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps &&
                         std::fabs(a.u - b.u) <= eps && std::fabs(a.v - b.v) <= eps);
            missing += found ? 0 : 1;
        }
        return missing;
    }

    zt_testfolder folder;

private:
    zt_tfield* mConfig = nullptr;
};
