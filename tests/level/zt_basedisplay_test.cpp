// Display of the installed level base: what a frame draws (actors at their level of detail,
// shadows, hung actors, static lights of the hardware renderer), what lockdisplay leaves out, the
// display hooks, and a frame drawn by force. Faces are seen as the back end receives them and are
// told apart by their red colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekclone.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_shadow3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "tests/support/zt_vekcompiletest.hpp"
#include "tests/world/zt_world3dviewtest.hpp"

namespace {

// What the hooks saw, in order: the hook's name and the actor it was given (null for none).
struct zt_thookcall
{
    std::string name;
    void* actor;
};

std::vector<zt_thookcall>& hookcalls()
{
    static std::vector<zt_thookcall> calls;
    return calls;
}

// The static lights handed to the console driver: position, radius, then red, green, blue.
struct zt_tstaticlight
{
    float x, y, z, radius;
    int r, g, b;
    bool operator==(const zt_tstaticlight&) const = default;
};

std::vector<zt_tstaticlight>& staticlights()
{
    static std::vector<zt_tstaticlight> lights;
    return lights;
}

int g_actorbeginresult = 0;

template <const char* kName, bool kActor>
int hook(zt_tvekcontainer*, zt_tplugin*)
{
    hookcalls().push_back({kName, kActor ? zt_plugin_callbackgetvoidparameter(1) : nullptr});
    return kActor ? g_actorbeginresult : 0;
}

constexpr char kBegin[] = "zt_base_display3dbegincb";
constexpr char kActorBegin[] = "zt_base_display3dactorbegincb";
constexpr char kActorEnd[] = "zt_base_display3dactorendcb";
constexpr char kEnd[] = "zt_base_display3dendcb";
constexpr char k2d[] = "zt_base_display2dcb";

int addstaticlight(zt_tvekcontainer*, zt_tplugin*)
{
    staticlights().push_back({zt_plugin_callbackgetfloatparameter(0), zt_plugin_callbackgetfloatparameter(1),
                              zt_plugin_callbackgetfloatparameter(2), zt_plugin_callbackgetfloatparameter(3),
                              zt_plugin_callbackgetintparameter(4), zt_plugin_callbackgetintparameter(5),
                              zt_plugin_callbackgetintparameter(6)});
    return 0;
}

// The installed state is set up by hand: the base's world is the view fixture's (a hall from z
// -100 to 100 and a stage from 100 to 300 behind the hall's doorway, red kDoor, at z 100), the
// camera at the origin looks along +z, the world and the model skins are installed, the immediate
// light list exists and the base is flagged installed. Models have one box per level of detail,
// each of its own red, and actors the run-time state the base's start gives.
class ZtBaseDisplayTest : public ZtWorld3dViewTest
{
protected:
    void SetUp() override
    {
        ZtWorld3dViewTest::SetUp();
        zt_plugin_install();
        zt_sys_setfield(zt_field_new());
        zt_eng3d_setweldingsize(1.0f);
        hookcalls().clear();
        staticlights().clear();
        g_actorbeginresult = 0;
        addsector("hall", -100, 100);
        addsector("stage", 100, 300);
        addportal(0, 1, 0, 0, 100, 40, kDoor);
        base = zt_base_new();
        zt_base_insertworld3d(base, world);
        zt_base_resetshadowsettings(base);
        base->distancelod1 = 100.0f;
        base->distancelod2 = 200.0f;
        base->shadowdistancelod1 = 50.0f;
        base->shadowdistancelod2 = 150.0f;
        base->shadowplanecolor[1] = kPlaneRed;
        base->cameraang[1] = 4096;
        base->labeldisplay2d = base->labeldisplay3d = -1;
        for (const char* name : {kBegin, kEnd, k2d})
            zt_plugin_callbackinsert(name, name == kBegin ? hook<kBegin, false>
                                           : name == kEnd ? hook<kEnd, false>
                                                          : hook<k2d, false>);
        zt_plugin_callbackinsert(kActorBegin, hook<kActorBegin, true>);
        zt_plugin_callbackinsert(kActorEnd, hook<kActorEnd, true>);
        record();
    }

    void TearDown() override
    {
        ptr_teng3d.flag &= ~ZT_ENG3D_HARDWARE;
        if ((base->flag & ZT_BASE_FLAGINSTALLED) != 0) {
            for (int32_t m = 0; m < base->nbmodel; m++)
                zt_skin_uninstall(world, base->model[m].skin);
            zt_world3d_uninstall(world);
            zt_xarray_freedebug(base->immediatelight, "test", __LINE__);
            base->immediatelight = nullptr;
            base->flag &= ~ZT_BASE_FLAGINSTALLED;
        }
        zt_base_free(base);
        world = nullptr;
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        zt_plugin_uninstall();
        zt_plugin_install();
        ZtWorld3dViewTest::TearDown();
    }

    // A model of one box per level of detail given, red first + lod, drawn in the render mode; its
    // index. Models come
    // before actors, whose model pointers they would move.
    int32_t addmodel(const char* name, int levels, int first, int32_t render = 2)
    {
        zt_base_insertmodel(base, name);
        const int32_t index = base->nbmodel - 1;
        zt_tscn3d* scene = zt_scn3d_new();
        for (int lod = 0; lod < levels; lod++) {
            const std::string box = "lvod" + std::to_string(lod) + "_body";
            zt_scn3d_createbox(scene, box.c_str(), 0, render, 255, first + lod, 0, 0, 0, 0, 0, 2, 2, 2);
        }
        zt_model_insertskin(base, &base->model[index], scene);
        zt_model_setcolcylinder(&base->model[index], 4.0f, 2.0f);
        return index;
    }

    // An actor of the model at (0, 0, z), shown, as the base's start leaves it.
    zt_tactor* addactor(int32_t model, float z)
    {
        zt_base_insertactor(base, "actor", model, 0.0f, 0.0f, z, 0, 0, 0);
        zt_tactor* actor = &base->actor[base->nbactor - 1];
        actor->flag = ZT_ACTOR_FLAGDISPLAY | ZT_ACTOR_FLAGBLENDANIM;
        actor->colcylinderheight = actor->model->colcylinderheight;
        actor->colcylinderradius = actor->model->colcylinderradius;
        actor->blendanimfactor = 1.0f;
        actor->currentsector = -1;
        actor->colnorm[1] = -1.0f;
        for (int k = 0; k < 3; k++)
            actor->pos[k] = actor->lastpos[k] = actor->firstpos[k];
        return actor;
    }

    // A light of the base at (x, y, z) with radius 1000 and colour (r, g, b).
    void addlight(uint32_t flags, float x, float y, float z, int r = 10, int g = 20, int b = 30)
    {
        zt_base_insertlight(base, "light");
        zt_tlight* light = &base->light[base->nblight - 1];
        light->flag = flags;
        zt_light_setfirstpos(light, x, y, z);
        zt_light_setcolor(light, r, g, b);
    }

    // What zt_base_install would leave, once the content is in place.
    void install()
    {
        if ((base->flag & ZT_BASE_FLAGINSTALLED) != 0)
            return;
        zt_world3d_install(world);
        for (int32_t m = 0; m < base->nbmodel; m++)
            zt_skin_install(world, base->model[m].skin);
        zt_base_resolveshadows(base);
        base->immediatelight = zt_xarray_newfreelistdebug(sizeof(zt_tlight), "test", __LINE__);
        base->flag |= ZT_BASE_FLAGINSTALLED;
    }

    void frame()
    {
        install();
        zt_base_startdisplay(base);
        zt_base_enddisplay(base);
    }

    // A frame that lets the world find the sectors it draws, then the frame the test looks at.
    void recordedframe()
    {
        frame();
        record();
        hookcalls().clear();
        staticlights().clear();
        frame();
    }

    // How many shader runs of that red reached the back end with vertices: one per face of a
    // mesh, while a shadow projection sends all its faces under the shader it set.
    static int faces(int red)
    {
        return int(std::count_if(drawn().begin(), drawn().end(),
                                 [&](const zt_drawnface& f) { return !f.red.empty() && int(f.red[0]) == red; }));
    }

    static std::vector<std::string> hooknames()
    {
        std::vector<std::string> names;
        for (const zt_thookcall& call : hookcalls())
            names.push_back(call.name);
        return names;
    }

    // How many assertions reported the message.
    static int asserts(const std::string& message)
    {
        const std::vector<std::string>& lines = zt_testcapture().console;
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("Message: " + message) != std::string::npos;
        }));
    }

    static constexpr int kDoor = 20;
    static constexpr int kPlaneRed = 101;
    static constexpr int kDancer = 60;
    zt_tbase* base = nullptr;
};

// The level changes at exactly the distances; a skin without the level chosen uses the highest
// level it has below it.
TEST_F(ZtBaseDisplayTest, ActorIsDrawnAtTheLevelOfItsDistance)
{
    struct lodcase
    {
        const char* what;
        int levels;
        float z;
        int lod;
    };
    const lodcase cases[] = {
        {"near", 3, 60.0f, 0},
        {"exactly at the first distance", 3, 100.0f, 1},
        {"just before the second distance", 3, 199.0f, 1},
        {"exactly at the second distance", 3, 200.0f, 2},
        {"far, without level 2", 2, 250.0f, 1},
        {"far, level 0 only", 1, 250.0f, 0},
    };
    const auto red = [](size_t c, int lod) { return 40 + 10 * int(c) + lod; };
    for (size_t c = 0; c < std::size(cases); c++)
        addmodel(("model" + std::to_string(c)).c_str(), cases[c].levels, red(c, 0));
    for (size_t c = 0; c < std::size(cases); c++)
        addactor(int32_t(c), cases[c].z);
    recordedframe();
    for (size_t c = 0; c < std::size(cases); c++) {
        SCOPED_TRACE(cases[c].what);
        EXPECT_TRUE(zt_actor_isvisible(&base->actor[c]));
        for (int lod = 0; lod < cases[c].levels; lod++)
            EXPECT_EQ(faces(red(c, lod)) > 0, lod == cases[c].lod) << "level " << lod;
    }
}

// lockdisplay leaves out lights, shadows, actors and their hooks and the world's sectors; the
// frame hooks run, and the lights launched for the frame are dropped all the same.
TEST_F(ZtBaseDisplayTest, LockDisplayDrawsNoLevelContent)
{
    addmodel("dancer", 1, kDancer);
    addactor(0, 60.0f)->flag |= ZT_ACTOR_FLAGSHADOW;
    addlight(ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGACTOR | ZT_LIGHT_FLAGSHADOW, 0.0f, -50.0f, 60.0f);
    base->flag |= ZT_BASE_FLAGSHADOW;
    struct lockcase
    {
        bool locked;
        std::vector<std::string> hooks;
    };
    const lockcase cases[] = {
        {false, {kBegin, kActorBegin, kActorEnd, kEnd, k2d}},
        {true, {kBegin, kEnd, k2d}},
    };
    for (const lockcase& c : cases) {
        SCOPED_TRACE(c.locked ? "locked" : "unlocked");
        if (c.locked)
            zt_base_lockdisplay(base);
        frame();
        record();
        hookcalls().clear();
        ptr_tshadow3d = {};
        zt_base_startdisplay(base);
        EXPECT_EQ(zt_xarray_getnbcell(base->immediatelight), c.locked ? 0 : 1) << "the base's light launched";
        zt_base_launchimmediatelight(base, nullptr, 0, 0.0f, 0.0f, 50.0f, 255, 255, 255, 100.0f,
                                     ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGACTOR);
        zt_base_enddisplay(base);
        EXPECT_EQ(zt_xarray_getnbcell(base->immediatelight), 0);
        EXPECT_EQ(faces(kDancer) > 0, !c.locked);
        EXPECT_EQ(zt_actor_isvisible(&base->actor[0]), c.locked ? 0 : 1);
        EXPECT_EQ(ptr_tshadow3d.render != 0, !c.locked) << "the actor's shadow";
        EXPECT_EQ(faces(kDoor) > 0, !c.locked) << "the world's sectors";
        EXPECT_EQ(hooknames(), c.hooks);
    }
}

// The actor hooks get the actor; a non-zero answer of the first turns the model to dynamic
// geometry. The hardware back end has no 2D hook.
TEST_F(ZtBaseDisplayTest, HooksFrameEveryActor)
{
    addmodel("dancer", 1, kDancer);
    addactor(0, 60.0f);
    addactor(0, 80.0f);
    g_actorbeginresult = 1;
    recordedframe();
    zt_tactor* a = &base->actor[0];
    zt_tactor* b = &base->actor[1];
    const std::vector<std::string> names = {kBegin, kActorBegin, kActorEnd, kActorBegin, kActorEnd, kEnd, k2d};
    EXPECT_EQ(hooknames(), names);
    ASSERT_EQ(hookcalls().size(), names.size());
    EXPECT_EQ(hookcalls()[1].actor, a);
    EXPECT_EQ(hookcalls()[2].actor, a);
    EXPECT_EQ(hookcalls()[3].actor, b);
    EXPECT_NE(base->model[0].flag & ZT_MODEL_FLAGDYNAMICGEOM, 0u);
    ptr_teng3d.flag |= ZT_ENG3D_HARDWARE;
    hookcalls().clear();
    frame();
    EXPECT_EQ(hooknames().back(), kEnd);
}

// Drawn by force, the frame is not drawn again by its own end, which reports it once; the next
// frame draws as usual.
TEST_F(ZtBaseDisplayTest, ForcedDisplayDrawsOnceAndReportsOnce)
{
    constexpr const char* kReport = "Error, zt_base::startdisplay() was not called!";
    addmodel("dancer", 1, kDancer);
    addactor(0, 60.0f);
    frame();
    record();
    zt_base_startdisplay(base);
    zt_base_forcedisplay(base);
    const int once = faces(kDancer);
    EXPECT_GT(once, 0);
    EXPECT_EQ(asserts(kReport), 0);
    zt_base_enddisplay(base);
    EXPECT_EQ(faces(kDancer), once);
    EXPECT_EQ(asserts(kReport), 1);
    EXPECT_EQ(world->displaycount, 0);
    frame();
    EXPECT_EQ(faces(kDancer), 2 * once);
    EXPECT_EQ(asserts(kReport), 1);
}

// Under the hardware back end each enabled immediate light of the world also reaches the
// console driver once, with its position, radius and colour; nothing with the software one.
TEST_F(ZtBaseDisplayTest, WorldLightsReachTheHardwareRenderer)
{
    zt_plugin_callbackinsert("zt_driver_render3daddstaticlightcb", addstaticlight);
    addlight(ZT_LIGHT_FLAGWORLD, 1.0f, 2.0f, 3.0f, 10, 20, 30);
    addlight(ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGAMBIENT, 4.0f, 5.0f, 6.0f, 40, 50, 60);
    addlight(ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGDISABLED, 7.0f, 8.0f, 9.0f);
    addlight(ZT_LIGHT_FLAGACTOR | ZT_LIGHT_FLAGSHADOW, 7.0f, 8.0f, 9.0f);
    recordedframe();
    EXPECT_TRUE(staticlights().empty()) << "software back end";
    ptr_teng3d.flag |= ZT_ENG3D_HARDWARE;
    frame();
    std::vector<zt_tstaticlight> lights = staticlights();
    std::sort(lights.begin(), lights.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const std::vector<zt_tstaticlight> expected = {{1.0f, 2.0f, 3.0f, 1000.0f, 10, 20, 30},
                                                   {4.0f, 5.0f, 6.0f, 1000.0f, 40, 50, 60}};
    EXPECT_EQ(lights, expected);
}

// An actor's shadow falls on the world near the camera, on the floor plane farther away, and
// from the second shadow distance on there is none.
TEST_F(ZtBaseDisplayTest, ShadowFollowsTheCameraDistance)
{
    struct shadowcase
    {
        const char* what;
        float z;
        int32_t render; // of the last projection; 0: none
        int32_t red;
    };
    const shadowcase cases[] = {
        {"near: on the world", 30.0f, 19, 128},
        {"exactly at the first distance: on the plane", 50.0f, 2, kPlaneRed},
        {"just before the second distance", 149.0f, 2, kPlaneRed},
        {"exactly at the second distance: none", 150.0f, 0, 0},
    };
    addmodel("dancer", 1, kDancer);
    for (const shadowcase& c : cases)
        addactor(0, c.z)->flag |= ZT_ACTOR_FLAGSHADOW;
    addlight(ZT_LIGHT_FLAGSHADOW, 0.0f, -200.0f, 60.0f);
    base->flag |= ZT_BASE_FLAGSHADOW;
    frame();
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(cases[i].what);
        for (size_t k = 0; k < std::size(cases); k++)
            zt_actor_setdisplayoff(&base->actor[k]);
        zt_actor_setdisplayon(&base->actor[i]);
        ptr_tshadow3d = {};
        record();
        frame();
        EXPECT_EQ(ptr_tshadow3d.render, cases[i].render);
        EXPECT_EQ(ptr_tshadow3d.color[1], cases[i].red);
        EXPECT_EQ(faces(kPlaneRed) > 0, cases[i].red == kPlaneRed);
    }
}

// A plane shadow does not depend on the sectors drawn: one projection per light whether one
// sector or two are drawn.
TEST_F(ZtBaseDisplayTest, PlaneShadowIsCastOncePerLight)
{
    addmodel("dancer", 1, kDancer);
    addactor(0, 80.0f)->flag |= ZT_ACTOR_FLAGSHADOW;
    addlight(ZT_LIGHT_FLAGSHADOW, 0.0f, -200.0f, 60.0f);
    base->flag |= ZT_BASE_FLAGSHADOW;
    recordedframe();
    ASSERT_NE(zt_world3d_issectorrendered(world, 0), 0);
    ASSERT_NE(zt_world3d_issectorrendered(world, 1), 0);
    const int open = faces(kPlaneRed);
    EXPECT_GT(open, 0);
    world->sector[0].portal[0].flag |= ZT_WORLD3D_PORTALLOCKED;
    recordedframe();
    ASSERT_EQ(zt_world3d_issectorrendered(world, 1), 0);
    EXPECT_EQ(faces(kPlaneRed), open) << "one sector drawn";
    record();
    zt_base_startdisplay(base);
    zt_base_launchimmediatelight(base, nullptr, 0, 0.0f, -200.0f, 140.0f, 0, 0, 0, 1000.0f, ZT_LIGHT_FLAGSHADOW);
    zt_base_enddisplay(base);
    EXPECT_EQ(faces(kPlaneRed), 2 * open) << "two lights";
}

// A record of a sector without an object casts nothing itself; the actors of its sector cast
// their plane shadows with its settings and plane, the actors of other sectors none.
TEST_F(ZtBaseDisplayTest, SectorWideRecordGivesItsSectorsActorsTheirPlane)
{
    constexpr int kRecordRed = 102;
    addmodel("dancer", 1, kDancer);
    addactor(0, 80.0f)->flag |= ZT_ACTOR_FLAGSHADOW;
    addactor(0, 250.0f)->flag |= ZT_ACTOR_FLAGSHADOW;
    addlight(ZT_LIGHT_FLAGSHADOW, 0.0f, -200.0f, 60.0f);
    zt_base_insertshadow(base, "hall", "");
    zt_base_setshadowcolor(base, 0, 255, kRecordRed, 0, 0);
    zt_base_setshadowrender(base, 0, 2);
    zt_base_setshadowpos(base, 0, 0.0f, 4.0f, 0.0f); // below the box
    base->flag |= ZT_BASE_FLAGSHADOW;
    base->shadowdistancelod2 = 400.0f;
    struct recordcase
    {
        int shown; // the actor shown
        bool shadow;
    };
    for (const recordcase c : {recordcase{0, true}, recordcase{1, false}}) {
        SCOPED_TRACE(c.shown);
        zt_actor_setdisplayoff(&base->actor[1 - c.shown]);
        zt_actor_setdisplayon(&base->actor[c.shown]);
        recordedframe();
        EXPECT_EQ(zt_actor_isvisible(&base->actor[c.shown]), 1);
        EXPECT_EQ(faces(kRecordRed) > 0, c.shadow);
        EXPECT_EQ(faces(kPlaneRed), 0);
        for (const zt_drawnface& f : drawn())
            EXPECT_TRUE(int(f.red[0]) == kDancer || int(f.red[0]) == kDoor || int(f.red[0]) == kRecordRed) << f.red[0];
    }
}

// A hung actor is drawn only through its target, at the target's place, and only while both are
// shown and the target is seen.
TEST_F(ZtBaseDisplayTest, HungActorIsDrawnThroughItsTarget)
{
    constexpr int kRibbon = 70;
    addmodel("dancer", 1, kDancer);
    addmodel("ribbon", 1, kRibbon);
    addactor(0, 60.0f);
    addactor(1, -50.0f);
    zt_tactor* target = &base->actor[0];
    zt_tactor* ribbon = &base->actor[1];
    zt_tobj3d* hand = &base->model[0].skin->scn3d[0]->obj3d[0];
    zt_actor_link(ribbon, target, hand, hand, hand);
    struct linkcase
    {
        const char* what;
        float targetz;
        bool ribbonshown;
        bool drawn;
    };
    const linkcase cases[] = {
        {"target seen", 60.0f, true, true},
        {"target behind the camera", -60.0f, true, false},
        {"ribbon hidden", 60.0f, false, false},
    };
    for (const linkcase& c : cases) {
        SCOPED_TRACE(c.what);
        target->pos[2] = c.targetz;
        ribbon->flag = c.ribbonshown ? ribbon->flag | ZT_ACTOR_FLAGDISPLAY : ribbon->flag & ~ZT_ACTOR_FLAGDISPLAY;
        recordedframe();
        EXPECT_EQ(faces(kRibbon) > 0, c.drawn);
        EXPECT_EQ(zt_actor_isvisible(ribbon), c.drawn ? 1 : 0);
        EXPECT_EQ(faces(kDancer) > 0, c.targetz > 0.0f);
    }
}

// Lights that reach an actor of light type 1 give its scene's environment colour: each fades
// with its distance over its radius, an ambient one does not; disabled lights, lights that do not
// light actors, lights of a sector the actor's sector has no doorway from and lights beyond their
// radius plus the actor's extent count for nothing.
TEST_F(ZtBaseDisplayTest, ActorLightSumsTheLightsThatReachIt)
{
    addmodel("dancer", 1, kDancer);
    addactor(0, 60.0f);
    zt_model_setdynamiclighttype(&base->model[0], 1);
    zt_tscn3d* scene = base->model[0].skin->scn3d[0];
    constexpr uint32_t kActor = ZT_LIGHT_FLAGACTOR;
    struct lightcase
    {
        const char* what;
        uint32_t flags;
        float z;        // of the light; the actor stands at 60, the hall reaches 100
        float fraction; // of the light's colour
    };
    const lightcase cases[] = {
        {"half its radius away", kActor, 10.0f, 0.5f},
        {"ambient", kActor | ZT_LIGHT_FLAGAMBIENT, 10.0f, 1.0f},
        {"disabled", kActor | ZT_LIGHT_FLAGDISABLED, 10.0f, 0.0f},
        {"world light only", ZT_LIGHT_FLAGWORLD, 10.0f, 0.0f},
        {"in the stage, which has no doorway to the hall", kActor, 110.0f, 0.0f},
        {"beyond the radius plus the actor's extent", kActor | ZT_LIGHT_FLAGAMBIENT, -45.0f, 0.0f},
        {"within the radius plus the actor's extent", kActor | ZT_LIGHT_FLAGAMBIENT, -43.0f, 1.0f},
    };
    frame();
    for (const lightcase& c : cases) {
        SCOPED_TRACE(c.what);
        zt_base_startdisplay(base);
        zt_base_launchimmediatelight(base, nullptr, -1, 0.0f, 0.0f, c.z, 200, 100, 50, 100.0f, c.flags);
        zt_base_enddisplay(base);
        EXPECT_NEAR(scene->envlightcolor[0], 200.0f * c.fraction, 1e-3f);
        EXPECT_NEAR(scene->envlightcolor[1], 100.0f * c.fraction, 1e-3f);
        EXPECT_NEAR(scene->envlightcolor[2], 50.0f * c.fraction, 1e-3f);
    }
}

// Light type 2 scales the baked colours of the posed points by the sum of the lights: half the
// light, half the colour.
TEST_F(ZtBaseDisplayTest, ActorLightScalesTheBakedColours)
{
    addmodel("dancer", 1, kDancer, 7);
    addactor(0, 60.0f);
    zt_model_setdynamiclighttype(&base->model[0], 2);
    frame();
    const auto redunder = [&](int32_t grey) {
        record();
        zt_base_startdisplay(base);
        zt_base_launchimmediatelight(base, nullptr, -1, 0.0f, 0.0f, 60.0f, grey, grey, grey, 100.0f,
                                     ZT_LIGHT_FLAGACTOR | ZT_LIGHT_FLAGAMBIENT);
        zt_base_enddisplay(base);
        const auto face = std::find_if(drawn().begin(), drawn().end(),
                                       [](const zt_drawnface& f) { return !f.red.empty() && int(f.red[0]) != kDoor; });
        return face != drawn().end() ? face->red[0] : 0.0f;
    };
    const float full = redunder(128);
    const float half = redunder(64);
    EXPECT_GT(half, 0.0f);
    EXPECT_NEAR(full / half, 2.0f, 0.05f);
}

// A static object's shadow falls on the objects around it while the camera is near it, on its
// record's plane farther away, and from the record's second distance on there is none.
TEST_F(ZtBaseDisplayTest, StaticShadowFollowsTheCameraDistance)
{
    constexpr int kPillar = 90;
    constexpr int kRecordRed = 103;
    zt_scn3d_createbox(scn3dof(0), "pillar", 0, 2, 255, kPillar, 0, 0, 0, 0, 50, 3, 3, 3);
    addlight(ZT_LIGHT_FLAGSHADOW, 0.0f, -100.0f, 50.0f);
    zt_base_insertshadow(base, "hall", "pillar");
    zt_base_setshadowcolor(base, 0, 255, kRecordRed, 0, 0);
    zt_base_setshadowrender(base, 0, 3);
    zt_base_setshadowpos(base, 0, 0.0f, 10.0f, 0.0f);
    zt_base_setshadowdistancelod1(base, 0, 40.0f);
    zt_base_setshadowdistancelod2(base, 0, 80.0f);
    base->flag |= ZT_BASE_FLAGSHADOW;
    struct staticcase
    {
        const char* what;
        float distance; // from the camera to the pillar
        bool cast;
        bool plane;
    };
    const staticcase cases[] = {
        {"near: on the objects around", 30.0f, true, false},
        {"exactly at the first distance: on the plane", 40.0f, true, true},
        {"just before the second distance", 79.0f, true, true},
        {"exactly at the second distance: none", 80.0f, false, false},
    };
    for (const staticcase& c : cases) {
        SCOPED_TRACE(c.what);
        base->camerapos[2] = 50.0f - c.distance;
        frame();
        record();
        ptr_tshadow3d = {};
        frame();
        EXPECT_EQ(ptr_tshadow3d.render, c.cast ? 3 : 0);
        EXPECT_EQ(faces(kRecordRed) > 0, c.plane);
        EXPECT_GT(faces(kPillar), 0);
    }
}

// Projectiles are drawn like actors between the actor hooks, without shadows; lockdisplay leaves
// them out and clears their visible bit.
TEST_F(ZtBaseDisplayTest, ProjectilesAreDrawnWithoutShadows)
{
    constexpr int kArrow = 80;
    addmodel("arrow", 1, kArrow);
    addlight(ZT_LIGHT_FLAGSHADOW, 0.0f, -200.0f, 60.0f);
    base->flag |= ZT_BASE_FLAGSHADOW;
    install();
    base->projectile = zt_xarray_newfreelistdebug(sizeof(zt_tactor), "test", __LINE__);
    auto* arrow = static_cast<zt_tactor*>(zt_xarray_insertcellfirstdebug(base->projectile, "test", __LINE__));
    *arrow = {};
    arrow->flag = ZT_ACTOR_FLAGDISPLAY | ZT_ACTOR_FLAGSHADOW;
    arrow->model = &base->model[0];
    arrow->currentsector = -1;
    arrow->blendanimfactor = 1.0f;
    arrow->colnorm[1] = -1.0f;
    arrow->pos[2] = 80.0f;
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        if (locked)
            zt_base_lockdisplay(base);
        ptr_tshadow3d = {};
        recordedframe();
        EXPECT_EQ(faces(kArrow) > 0, !locked);
        EXPECT_EQ(zt_actor_isvisible(arrow), locked ? 0 : 1);
        EXPECT_EQ(ptr_tshadow3d.render, 0) << "no shadow";
        const int hooked = int(std::count_if(hookcalls().begin(), hookcalls().end(),
                                             [&](const zt_thookcall& call) { return call.actor == arrow; }));
        EXPECT_EQ(hooked, locked ? 0 : 2);
    }
    zt_xarray_freedebug(base->projectile, "test", __LINE__);
    base->projectile = nullptr;
}

// The labels of a frame: "display3d" of the base class and of every actor, each actor with its
// own copy of the class variables, and "display2d" of the base class. The base has an empty world
// and its actors models without skins: only the labels are looked at.
class ZtBaseDisplayLabelTest : public ZtVekCompileTest
{
protected:
    void SetUp() override
    {
        ZtVekCompileTest::SetUp();
        zt_plugin_install();
        base = zt_base_new();
        zt_base_insertmodel(base, "nobody");
        zt_base_insertactor(base, "first", 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
        zt_base_insertactor(base, "second", 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
        base->immediatelight = zt_xarray_newfreelistdebug(sizeof(zt_tlight), "test", __LINE__);
        base->flag |= ZT_BASE_FLAGINSTALLED;
        baseclass = compile(kBaseClass);
        dancer = compile(kDancer);
        ASSERT_NE(baseclass, nullptr);
        ASSERT_NE(dancer, nullptr);
        base->baseclass = baseclass;
        base->labeldisplay3d = zt_vek_getlabeladress(baseclass, "display3d");
        base->labeldisplay2d = zt_vek_getlabeladress(baseclass, "display2d");
        for (int32_t i = 0; i < base->nbactor; i++) {
            zt_tactor& actor = base->actor[i];
            actor.flag = ZT_ACTOR_FLAGDISPLAY;
            actor.vekclass = dancer;
            actor.labeldisplay3d = zt_vek_getlabeladress(dancer, "display3d");
            zt_actor_clonevar(&actor);
        }
    }

    void TearDown() override
    {
        ptr_teng3d.flag &= ~ZT_ENG3D_HARDWARE;
        for (int32_t i = 0; i < base->nbactor; i++)
            zt_actor_freeclonedvar(&base->actor[i]);
        zt_xarray_freedebug(base->immediatelight, "test", __LINE__);
        base->immediatelight = nullptr;
        base->flag &= ~ZT_BASE_FLAGINSTALLED;
        zt_base_free(base);
        zt_plugin_uninstall();
        zt_plugin_install();
        ZtVekCompileTest::TearDown();
    }

    int32_t classvariable(const char* name) { return variable(baseclass, name).i; }

    // The actor's own value of the dancer class's variable "seen".
    int32_t seen(int32_t index)
    {
        zt_vek_restoreclonedvar(dancer, base->actor[index].clonedvar);
        return variable(dancer, "seen").i;
    }

    static constexpr const char* kBaseClass = R"(class base
dim drawn3d,int
dim drawn2d,int
label display3d
  drawn3d += 1
  return(0)
label display2d
  drawn2d += 1
  return(0)
)";
    static constexpr const char* kDancer = R"(class dancer
dim seen,int
label display3d
  seen += 1
  return(0)
)";

    zt_tbase* base = nullptr;
    zt_tvek* baseclass = nullptr;
    zt_tvek* dancer = nullptr;
};

TEST_F(ZtBaseDisplayLabelTest, FrameRunsTheDisplayLabels)
{
    variable(dancer, "seen").i = 10;
    zt_vek_clonevar(dancer, base->actor[1].clonedvar);
    struct labelcase
    {
        const char* what;
        bool locked;
        bool hardware;
        int32_t drawn3d, drawn2d, first, second; // after the frame
    };
    const labelcase cases[] = {
        {"a frame", false, false, 1, 1, 1, 11},
        {"lockdisplay: no actor label", true, false, 2, 2, 1, 11},
        {"hardware back end: no 2D label", false, true, 3, 2, 2, 12},
    };
    for (const labelcase& c : cases) {
        SCOPED_TRACE(c.what);
        base->flag = c.locked ? base->flag | ZT_BASE_FLAGLOCKDISPLAY : base->flag & ~ZT_BASE_FLAGLOCKDISPLAY;
        ptr_teng3d.flag = c.hardware ? ptr_teng3d.flag | ZT_ENG3D_HARDWARE : ptr_teng3d.flag & ~ZT_ENG3D_HARDWARE;
        zt_base_startdisplay(base);
        zt_base_enddisplay(base);
        EXPECT_EQ(classvariable("drawn3d"), c.drawn3d);
        EXPECT_EQ(classvariable("drawn2d"), c.drawn2d);
        EXPECT_EQ(seen(0), c.first);
        EXPECT_EQ(seen(1), c.second);
    }
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
}

} // namespace
