// The triangles a scene or an OBJ file is drawn with, each face as its fan (0, k + 1, k + 2),
// and what they cover: their areas, the shadows they cast along an axis, and the triangles that
// another one repeats with the opposite winding (the two take each other back).
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

using zt_testtriangle = std::array<std::array<double, 3>, 3>;

// The fans of corner lists.
inline void zt_testfan(const std::vector<std::array<double, 3>>& corners, std::vector<zt_testtriangle>* triangles)
{
    for (size_t k = 1; k + 1 < corners.size(); k++)
        triangles->push_back({corners[0], corners[k], corners[k + 1]});
}

// The triangles of every face of every object of the scene, in world space.
inline std::vector<zt_testtriangle> zt_testscenetriangles(zt_tscn3d* scene)
{
    std::vector<zt_testtriangle> triangles;
    for (int o = 0; o < zt_scn3d_getnbobj3d(scene); o++) {
        zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, o);
        for (int f = 0; f < zt_obj3d_getnbface(obj); f++) {
            std::vector<std::array<double, 3>> corners;
            for (int k = 0; k < zt_obj3d_getnbpointface(obj, f); k++) {
                float x = 0, y = 0, z = 0;
                zt_obj3d_getpointface(obj, f, k, &x, &y, &z);
                corners.push_back({x, y, z});
            }
            zt_testfan(corners, &triangles);
        }
    }
    return triangles;
}

// The triangles of the "f" lines of an OBJ text, whose corners start with a vertex number.
inline std::vector<zt_testtriangle> zt_testobjtriangles(const std::string& text)
{
    std::vector<std::array<double, 3>> points;
    std::vector<zt_testtriangle> triangles;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "v") {
            std::array<double, 3> p{};
            words >> p[0] >> p[1] >> p[2];
            points.push_back(p);
        }
        std::vector<std::array<double, 3>> corners;
        for (std::string word; keyword == "f" && words >> word;)
            corners.push_back(points.at(size_t(std::stoi(word) - 1)));
        zt_testfan(corners, &triangles);
    }
    return triangles;
}

// Twice the triangle's area along its normal.
inline std::array<double, 3> zt_testturn(const zt_testtriangle& t)
{
    const double a[3] = {t[1][0] - t[0][0], t[1][1] - t[0][1], t[1][2] - t[0][2]};
    const double b[3] = {t[2][0] - t[0][0], t[2][1] - t[0][1], t[2][2] - t[0][2]};
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline double zt_testarea(const std::vector<zt_testtriangle>& triangles)
{
    double sum = 0;
    for (const zt_testtriangle& t : triangles) {
        const std::array<double, 3> n = zt_testturn(t);
        sum += std::hypot(n[0], n[1], n[2]) / 2;
    }
    return sum;
}

// The area of the triangles' shadows on the plane across the axis (0, 1 or 2); signed, the
// shadows of triangles turned away from the axis count against the others.
inline double zt_testshadow(const std::vector<zt_testtriangle>& triangles, size_t axis, bool sign)
{
    double sum = 0;
    for (const zt_testtriangle& t : triangles) {
        const double along = zt_testturn(t)[axis] / 2;
        sum += sign ? along : std::fabs(along);
    }
    return sum;
}

// The triangles with an area whose points another triangle has in the opposite order.
inline int zt_testreversedrepeats(const std::vector<zt_testtriangle>& triangles)
{
    // A triangle turned so that its least point comes first, which any of its turns gives.
    const auto key = [](zt_testtriangle t) {
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        return t;
    };
    std::map<zt_testtriangle, int> seen;
    for (const zt_testtriangle& t : triangles)
        seen[key(t)]++;
    int count = 0;
    for (const zt_testtriangle& t : triangles) {
        const std::array<double, 3> n = zt_testturn(t);
        const auto reversed = seen.find(key({t[0], t[2], t[1]}));
        if ((n[0] != 0 || n[1] != 0 || n[2] != 0) && reversed != seen.end())
            count++;
    }
    return count;
}
