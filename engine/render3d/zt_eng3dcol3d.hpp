// The result of the last successful 3D collision test, for whoever ran it to ask afterwards
// what was hit and where. Tests write only the fields they know; the install clears it.
#pragma once
#include <cstdint>

struct zt_tvek;

struct zt_teng3dcol3dinfo
{
    // 1 a world sector face, 2 an event box, 3 an actor's volume, 4 an actor's model face, 5 a
    // scene mesh face.
    int32_t type;
    int32_t actor;
    int32_t eventbox;
    int32_t sector;
    int32_t obj3d;
    int32_t face;
    float posx;
    float posy;
    float posz;
    float normx;
    float normy;
    float normz;
};

extern zt_teng3dcol3dinfo ptr_teng3dcol3dinfo;

void zt_eng3d_clearcol3dinfo();
int zt_eng3dcol3d_ginstall(zt_tvek* vekclass);
