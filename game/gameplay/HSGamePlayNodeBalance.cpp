#include "game/gameplay/HSGamePlayNodeBalance.hpp"

#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
constexpr float kDurationTolerance = 0.001f;
// Half the range of the gauge: a sixth of a turn, halved.
constexpr int kGaugeHalfRange = 8192 / 6 / 2;
// How far a zone near either end of the gauge is moved toward the middle, by size.
constexpr int kEdgeMargins[] = {119, 233, 347};

int EdgeMargin(int size) { return size == ZONE_SMALL || size == ZONE_MEDIUM ? kEdgeMargins[size] : kEdgeMargins[2]; }
} // namespace

HSGamePlayNodeBalance::HSGamePlayNodeBalance()
    : mDuration(0.0f), mSuccessCount(0), mCameraDirection(false),
      mZones(zt_xarraytemplate<ToleranceZoneDesc>::newarray())
{}

HSGamePlayNodeBalance::~HSGamePlayNodeBalance() { mZones->free(); }

// A refused success time does not stop the reading: the later zones are still checked, so that
// one reading shows every message the node deserves.
int HSGamePlayNodeBalance::Init(zt_tfield* field, int n)
{
    if (!HSGamePlayNodeBase::Init(field, n))
        return 0;
    const zt_string prefix = MakeKey("Balance", "", n);
    mDuration = GetFloat(field, MakeKey(prefix, "_Duration"));
    if (HNUtils::CompareFloatWithTolerance(mDuration, 0.0f, kDurationTolerance)) {
        Report("Duration for keep balance sequence invalid for ", prefix);
        return 0;
    }
    mSuccessCount = GetInt(field, MakeKey(prefix, "_SuccessCount"));
    if (mSuccessCount <= 0)
        return 0;
    bool refused = false;
    for (int k = 1; k <= mSuccessCount; k++) {
        ToleranceZoneDesc zone{};
        zone.mSuccessTime = GetFloat(field, MakeKey(prefix, "_SuccessTime", k));
        refused = refused || zone.mSuccessTime <= 0.0f;
        if (!SetZoneSizeValue(field, prefix, &zone, k) || !SetZonePositionValue(field, prefix, &zone, k))
            return 0;
        *static_cast<ToleranceZoneDesc*>(mZones->insertcellend()) = zone;
    }
    SetCameraDirection(GetInt(field, MakeKey(prefix, "_CameraDir")));
    return refused ? 0 : 1;
}

int HSGamePlayNodeBalance::SetZoneSizeValue(zt_tfield* field, zt_string prefix, ToleranceZoneDesc* zone, int k)
{
    return ReadZoneSize(field, MakeKey(prefix, "_Size", k), &zone->mSize);
}

// The zone must lie on the gauge; one near either end is moved toward the middle by its margin,
// so that the whole zone stays on the gauge.
int HSGamePlayNodeBalance::SetZonePositionValue(zt_tfield* field, zt_string prefix, ToleranceZoneDesc* zone, int k)
{
    const zt_string key = MakeKey(prefix, "_AnglePosition", k);
    int angle = zt_eng3d::degtoang(GetFloat(field, key));
    if (angle > kGaugeHalfRange + 1 || angle < -kGaugeHalfRange - 1) {
        Report("The angle is too high for: ", key);
        return 0;
    }
    const int margin = EdgeMargin(zone->mSize);
    if (angle >= kGaugeHalfRange - margin + 1)
        angle -= margin;
    else if (angle <= margin - kGaugeHalfRange - 1)
        angle += margin;
    zone->mAnglePosition = angle;
    return 1;
}

// 1 sets the direction, 2 clears it, anything else draws it.
void HSGamePlayNodeBalance::SetCameraDirection(int value)
{
    if (value == 1 || value == 2)
        mCameraDirection = value == 1;
    else
        mCameraDirection = HFUtils::rand() > 0.5f;
}
