// The geometry of a note that must be traced: a cubic Bezier curve from the note's grid cell P0
// to the end of the trace P3, shaped by two control points that follow from the curve's form and
// side; the curve's length measure and the tracing time that follows from it; and the line of
// dots the player follows, evenly spaced in the curve parameter with none on either end. The
// tracing note computes it all once when it is set up and keeps it. Screen units (256 across and
// down, y downward).
#pragma once
#include <cstddef>
#include <vector>

#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HNPicture.hpp"

class HSTracingCurve : public HFObject
{
public:
    // Sets the curve's ends, form (a TracingForm of the rhythm node) and side (0 top, any other
    // value bottom), and builds it: the control points, then the tracing duration measured along
    // the curve when it is -1.0, then the dot line.
    void Init(zt_vector2d start, zt_vector2d end, int form, int side, float tracingDuration);

    void GenerateControlPoint();
    // The curve's point at parameter t: P0 at 0, P3 at 1.
    zt_vector2d GetBezierPosition(float t) const;
    // The sum of the samples - 1 chords between B(i / samples) and B((i + 1) / samples): the
    // length of the curve from t = 0 to t = (samples - 1) / samples.
    float CalculateDistanceOfBezierCurve(int samples) const;
    // 35 screen units a second over the length measured with 20 samples.
    void CalculateTracingDuration();
    // Replaces the dots: N + 1 pictures of "TracingDot" centred on B(i / (N + 2)), where N is how
    // many dot widths plus 15 units the measured length holds; the first dot becomes current.
    void GenerateDotLine();

    std::vector<HNPicture> mDots;
    size_t mCurrentDot = 0; // index in mDots; mDots.size() once every dot is reached
    std::vector<zt_vector2d> mDotPositions;
    float mTracingDuration = -1.0f; // seconds
    zt_vector2d mP0{0.0f, 0.0f};
    zt_vector2d mP3{0.0f, 0.0f};
    zt_vector2d mC1{0.0f, 0.0f};
    zt_vector2d mC2{0.0f, 0.0f};
    int mForm = 0;
    int mSide = 0;
};
