// Configuration of a balance exercise: how long it lasts and the tolerance zones of the balance
// gauge that the player must hold the dancer's lean inside, one after the other, each for its
// time.
#pragma once
#include "engine/core/zt_xarray.hpp"
#include "game/gameplay/HSGamePlayNodeBase.hpp"

class HSGamePlayNodeBalance : public HSGamePlayNodeBase
{
public:
    struct ToleranceZoneDesc
    {
        float mSuccessTime; // seconds inside the zone for one success
        int mSize;          // ZoneSize
        int mAnglePosition; // centre on the gauge, 8192 units a turn
    };

    HSGamePlayNodeBalance();
    ~HSGamePlayNodeBalance() override;

    // Reads node n ("Balance" + n): non-zero when the node can be played.
    int Init(zt_tfield* field, int n) override;
    int SetZoneSizeValue(zt_tfield* field, zt_string prefix, ToleranceZoneDesc* zone, int k);
    int SetZonePositionValue(zt_tfield* field, zt_string prefix, ToleranceZoneDesc* zone, int k);
    void SetCameraDirection(int value);

    int GetZoneCount() { return mZones->getnbcell(); }
    ToleranceZoneDesc* GetZone(int index) { return static_cast<ToleranceZoneDesc*>(mZones->getcell(index, 0)); }

    float mDuration;   // seconds
    int mSuccessCount; // number of zones
    bool mCameraDirection;
    zt_xarraytemplate<ToleranceZoneDesc>* mZones; // file order
};
