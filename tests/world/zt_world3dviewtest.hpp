// Fixture of the world display and query tests: the scene drawing fixture (software pipeline on a
// 320 x 240 screen, far depth 1000, a recorder in the back end's slots) with a new world whose
// sectors are filled by hand. Sectors are rooms along z: a hidden closed box spanning x and y
// from -100 to 100 and the sector's z range, which the sector search finds the camera in; panels
// are one-face objects facing a camera that looks along +z, told apart by their red colour.
#pragma once
#include <set>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/scene3d/zt_scn3ddraw.hpp"

class ZtWorld3dViewTest : public ZtScn3dDrawTest
{
protected:
    void SetUp() override
    {
        ZtScn3dDrawTest::SetUp();
        world = zt_world3d_new("world");
        world->currentsector = -1;
    }

    void TearDown() override
    {
        zt_world3d_free(world);
        zt_world3d_portaltworld3d = nullptr;
        zt_world3d_portaltscn3d = nullptr;
        zt_world3d_portaltobj3d = nullptr;
        zt_world3d_portalmaintobj3d = nullptr;
        ZtScn3dDrawTest::TearDown();
    }

    // A sector whose room spans z0 to z1; its index.
    int addsector(const char* name, float z0, float z1)
    {
        const int index = world->nbsector;
        zt_tworld3dsector* s =
            zt_array_insertcell(&world->nbsector, &world->sector, index, "zt_world3dviewtest.hpp", __LINE__);
        *s = {};
        s->scn3d = zt_scn3d_new();
        zt_scn3d_setname(s->scn3d, name);
        zt_scn3d_createbox(s->scn3d, "room", 0, 2, 255, 0, 0, 0, 0, 0, (z0 + z1) / 2, 100, 100, (z1 - z0) / 2);
        zt_obj3d_hide(&s->scn3d->obj3d[s->scn3d->nbobj3d - 1]);
        return index;
    }

    zt_tscn3d* scn3dof(int s) { return world->sector[s].scn3d; }

    // A panel of half size h at (x, y, z) in the sector's scene, of red colour red, a child of the
    // room (an open mesh would take in every point behind it); its index.
    int addpanel(int s, float x, float y, float z, float h, int red)
    {
        zt_tscn3d* sc = scn3dof(s);
        zt_scn3d_insertobj3d(sc, "panel", 0, 0, 0);
        const int index = sc->nbobj3d - 1;
        zt_tobj3d* obj = &sc->obj3d[index];
        addsquare(obj, x, y, z, h, red);
        zt_obj3d_makesphere(obj);
        zt_scn3d_linkobj3d(sc, index, 0);
        return index;
    }

    // A doorway panel in sector s and the portal through it to target; the portal's index.
    int addportal(int s, int target, float x, float y, float z, float h, int red)
    {
        const int doorway = addpanel(s, x, y, z, h, red);
        zt_tworld3dsector& sector = world->sector[s];
        zt_tworld3dportal* p =
            zt_array_insertcell(&sector.nbportal, &sector.portal, sector.nbportal, "zt_world3dviewtest.hpp", __LINE__);
        *p = {0, target, doorway};
        return sector.nbportal - 1;
    }

    zt_tobj3d* doorway(int s, int portal) { return &scn3dof(s)->obj3d[world->sector[s].portal[portal].obj3d]; }

    void addoccluder(int s, int32_t type, float x, float y, float z, float radius, float hx, float hy, float hz)
    {
        zt_txarray*& list = world->sector[s].occluder;
        if (list == nullptr)
            list = zt_xarray_newarraydebug(sizeof(zt_tworld3doccluder), "zt_world3dviewtest.hpp", __LINE__);
        auto* o = static_cast<zt_tworld3doccluder*>(zt_xarray_insertcellenddebug(list, "zt_world3dviewtest.hpp", __LINE__));
        *o = {};
        *o = {type, {x, y, z}, radius, {hx, hy, hz}, 0, {}, {}};
    }

    zt_tworld3doccluder* occluder(int s, int k)
    {
        return static_cast<zt_tworld3doccluder*>(zt_xarray_getcell(world->sector[s].occluder, k, 0));
    }

    // The camera at (x, y, z) looking along +z.
    void look(float x, float y, float z) { zt_world3d_setcamera(world, 0, 4096, 0, x, y, z); }

    // One frame of the world, recorded.
    void display()
    {
        record();
        zt_world3d_startdisplay(world, 0);
        zt_world3d_enddisplay(world, 1);
    }

    // The panels that reached the back end, by their red colour.
    static std::set<int> drawnreds()
    {
        std::set<int> reds;
        for (const zt_drawnface& f : drawn())
            reds.insert(int(f.red[0]));
        return reds;
    }

    std::vector<uint32_t> sectorflags() const
    {
        std::vector<uint32_t> flags;
        for (int32_t i = 0; i < world->nbsector; i++)
            flags.push_back(world->sector[i].flag);
        return flags;
    }

    zt_tworld3d* world = nullptr;
};
