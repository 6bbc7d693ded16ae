#include "game/gameplay/HSGamePlayNodeSpin.hpp"

HSGamePlayNodeSpin::HSGamePlayNodeSpin()
    : mGameTime(-1.0f), mSuccessCount(-1), mZones(zt_xarraytemplate<ToleranceZoneDesc>::newarray())
{}

HSGamePlayNodeSpin::~HSGamePlayNodeSpin() { mZones->free(); }

// A refused game time, count or success time does not stop the reading, so that one reading
// shows every message the node deserves. A node without zones is refused: the spin gameplay
// shows its first zone as soon as it starts.
int HSGamePlayNodeSpin::Init(zt_tfield* field, int n)
{
    if (!HSGamePlayNodeBase::Init(field, n))
        return 0;
    const zt_string prefix = MakeKey("Spin", "", n);
    mGameTime = GetFloat(field, MakeKey(prefix, "_GameTime"));
    mSuccessCount = GetInt(field, MakeKey(prefix, "_SuccessCount"));
    bool refused = mGameTime == -1.0f || mSuccessCount == -1;
    for (int k = 1; k <= mSuccessCount; k++) {
        ToleranceZoneDesc zone{};
        zone.mSuccessTime = GetFloat(field, MakeKey(prefix, "_SuccessTime", k));
        refused = refused || zone.mSuccessTime == 0.0f;
        if (!SetZoneSizeValue(field, prefix, &zone, k) || !SetZonePositionValue(field, prefix, &zone, k))
            return 0;
        *static_cast<ToleranceZoneDesc*>(mZones->insertcellend()) = zone;
    }
    return refused || GetZoneCount() == 0 ? 0 : 1;
}

int HSGamePlayNodeSpin::SetZoneSizeValue(zt_tfield* field, zt_string prefix, ToleranceZoneDesc* zone, int k)
{
    return ReadZoneSize(field, MakeKey(prefix, "_Size", k), &zone->mSize);
}

// The file gives 1 + the fraction; 0, which a missing key also reads as, is refused silently.
int HSGamePlayNodeSpin::SetZonePositionValue(zt_tfield* field, zt_string prefix, ToleranceZoneDesc* zone, int k)
{
    const float value = GetFloat(field, MakeKey(prefix, "_Position", k));
    if (value == 0.0f)
        return 0;
    zone->mPosition = value - 1.0f;
    return 1;
}
