// Configuration of a spin exercise: how long the dancer spins and the speed zones of the speed
// gauge that the player must hold her turning speed inside, one after the other, each for its
// time.
#pragma once
#include "engine/core/zt_xarray.hpp"
#include "game/gameplay/HSGamePlayNodeBase.hpp"

class HSGamePlayNodeSpin : public HSGamePlayNodeBase
{
public:
    struct ToleranceZoneDesc
    {
        float mSuccessTime; // seconds inside the zone for one success
        int mSize;          // ZoneSize
        float mPosition;    // where the zone begins: the fraction of the gauge's middle part from its top
    };

    HSGamePlayNodeSpin();
    ~HSGamePlayNodeSpin() override;

    // Reads node n ("Spin" + n): non-zero when the node can be played.
    int Init(zt_tfield* field, int n) override;
    int SetZoneSizeValue(zt_tfield* field, zt_string prefix, ToleranceZoneDesc* zone, int k);
    int SetZonePositionValue(zt_tfield* field, zt_string prefix, ToleranceZoneDesc* zone, int k);

    int GetZoneCount() { return mZones->getnbcell(); }
    ToleranceZoneDesc* GetZone(int index) { return static_cast<ToleranceZoneDesc*>(mZones->getcell(index, 0)); }

    zt_string mText; // not used by the node
    float mGameTime; // seconds
    int mSuccessCount;
    // File order. The spin gameplay points into it, so the node outlives its gameplay.
    zt_xarraytemplate<ToleranceZoneDesc>* mZones;
};
