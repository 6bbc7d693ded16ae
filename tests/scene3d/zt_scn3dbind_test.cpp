// The scene module's script bindings: what zt_scn3d_ginstall publishes, null scenes reported,
// arguments read in the script's order and out-results written back, the handle class, and a
// compiled script that loads a scene.
#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/zt_str.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/scene3d/zt_scn3dcol3d.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/render3d/zt_eng3dtest.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// The published names after "zt_scn3d_", in order.
const char kNames[] =
    "ginstall getparentclass setparentclass checkgeom install uninstall new load loadchunck save savechunck free "
    "display updatematrix transform2d blend2d transform3d blend3d displaytransform rebuildnormal check "
    "cleanupfacematerial insertoctree deleteoctree trianglify ngonify sortobj3d getnbparentobj3d "
    "getindexedparentobj3d getnbobj3d getindexedobj3d getnamedobj3d getobj3dindex getobj3dparent getobj3dnbchild "
    "getobj3dchild isparentobj3d linkobj3d unlinkobj3d unhierarchyquatern mergescn3d copyobj3d explodeobj3d facemap "
    "cubemap spheremap getenvlightcolor setenvlightcolor "
    "clearlight addambient addambientdst mulambient mulambientdst addomni addomnistatic addomnidst "
    "addparallelomnidst addomniraytrace addradiosity smoothlight "
    "updatenbmaxanim exportanim optimizeanim copy weld scale optimizeface insertanim deleteanim freeanim "
    "getnbcameraanim insertcameraanimarray insertcameraanim insertcameraanimangle getcameraanimangle "
    "deletecameraanim freecameraanim insertobj3d deleteobj3d insertobj3dsimpleface insertobj3dface "
    "calculatesphere calculatebox createbox createsphere getname setname getflag setflag getfield setfield "
    "getmatrix1 getmatrix2 getcameraspeed setcameraspeed getquaternspeed setquaternspeed getmorphspeed "
    "setmorphspeed getnbmaxanim getcount setcount addcount getcameracount setcameracount getquaterncount "
    "setquaterncount getmorphcount setmorphcount getcamera setcamera insertmaterial3d deletematerial3d "
    "replacematerial3d purgematerial3d getnbmaterial3d getindexedmaterial3d getnamedmaterial3d "
    "getmaterial3dindex getgeom setgeom getstaticgeomhandle setstaticgeomhandle getdynamicgeomhandle "
    "setdynamicgeomhandle printstatus testcol3dcylindersrc testcol3dcylinderdst testcol3dspheresrc "
    "testcol3dspheredst";

// A verb's place in this list serves as its registration index, so a new function goes where
// zt_scn3d_ginstall publishes it. The list is joined from several literals, and one that lacked
// its closing space would fuse two verbs.
std::vector<std::string> verbs() { return zt_bindwords(kNames); }

// The functions answering a pointer.
const char kPointers[] = "getparentclass new load loadchunck getindexedobj3d getnamedobj3d copy getname getfield "
                         "getmatrix1 getmatrix2 getindexedmaterial3d "
                         "getnamedmaterial3d getgeom getstaticgeomhandle getdynamicgeomhandle";

std::string full(const std::string& verb) { return "zt_scn3d_" + verb; }

// A verb missing from kPointers counts as answering an int, so a new pointer function must be
// named in both lists; otherwise the install check expects the wrong type and the null test runs
// it through runint.
int kindof(const std::string& verb) { return zt_bindlisted(kPointers, verb) ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT; }

// The scene bindings over one scene holding a unit square of two triangles at the origin.
class SceneBind : public ZtBindTest
{
protected:
    // The order makes the leak check work. zt_scn3d_ginstall comes before the block count, so what
    // registration allocates is not held against the test; the scene comes after it, so TearDown
    // must free it to return to the same count.
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_scn3d_ginstall(nullptr);
        blocks = zt_lowmem_getnbusedblock();
        scene = zt_scn3d_new();
        addsquare("square");
    }
    // Appends an object holding the unit square.
    void addsquare(const char* name)
    {
        zt_scn3d_insertobj3d(scene, name, 0.0f, 0.0f, 0.0f);
        // An insert appends, so the new object is the last one. The corners run counter-clockwise
        // seen from +z and the two triangles share the diagonal from point 0 to point 2, which
        // gives the normal (0, 0, 1) the collision test expects.
        zt_tobj3d* obj = &scene->obj3d[scene->nbobj3d - 1];
        for (const zt_testpoint& p : {zt_testpoint{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
            zt_obj3d_insertpoint(obj, p.x, p.y, p.z);
        zt_obj3d_insertface(obj, 0, 1, 2);
        zt_obj3d_insertface(obj, 0, 2, 3);
        zt_obj3d_makesphere(obj);
    }
    void TearDown() override
    {
        // Frees the scene, and any handle still attached to it, before counting. A test that frees
        // the scene itself must leave a new one here, as HandlesFollowTheirRecords does.
        zt_scn3d_free(scene);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtBindTest::TearDown();
    }
    const void* record() const { return scene; }
    static const void* none() { return nullptr; }
    // Arguments are also the way back: a binding writes its results over the parameter slots,
    // which stay readable after the run. Slot 0 holds the scene, so the script's next argument is
    // slot 1.
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    static int outint(int slot) { return zt_plugin_callbackgetintparameter(slot); }
    // Slots first.. set to a marker that no binding writes.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetfloatparameter(slot, -7.0f);
    }

    zt_tscn3d* scene = nullptr;

private:
    int blocks = 0;
};

TEST_F(SceneBind, InstallPublishesEveryFunctionInOrder)
{
    const std::vector<std::string> words = verbs();
    // The names are all stored before the first c_str() is taken. Growing the vector while
    // pointers into it were held could move the strings and leave the pointers dangling.
    std::vector<std::string> texts;
    std::vector<zt_bindname> names;
    for (const std::string& verb : words)
        texts.push_back(full(verb));
    for (size_t k = 0; k < words.size(); k++)
        names.push_back({texts[k].c_str(), kindof(words[k])});
    ASSERT_EQ(names.size(), 130u);
    zt_plugin_callbackfree();
    checkinstall(zt_scn3d_ginstall, names);
}

// The ambient functions of the run-time colours reach scripts as the baked ones: the same
// bindings, changing the baked colours alone.
TEST_F(SceneBind, AmbientDstNamesChangeTheBakedColours)
{
    // Published afresh after clearing, so that function indexes start at 0 and match the places in
    // kNames.
    zt_plugin_callbackfree();
    zt_scn3d_ginstall(nullptr);
    std::vector<void*> published;
    for (const char* verb : {"addambient", "addambientdst", "mulambient", "mulambientdst"}) {
        const std::vector<std::string> all = verbs();
        const auto at = std::find(all.begin(), all.end(), std::string(verb));
        char name[ZT_STR_SIZE];
        void* function = nullptr;
        zt_plugin_callbackgetindexedfunction(static_cast<int>(at - all.begin()), name, &function);
        EXPECT_EQ(name, full(verb));
        published.push_back(function);
    }
    // The plain and the dst name lead to one function, so the calls below through the dst names
    // must change color and leave colordst at 50.
    EXPECT_EQ(published[0], published[1]);
    EXPECT_EQ(published[2], published[3]);

    zt_tobj3d& obj = scene->obj3d[0];
    for (int32_t k = 0; k < obj.nbpointface; k++)
        for (int c = 1; c < 4; c++) {
            obj.pointface[k].color[c] = 100;
            obj.pointface[k].colordst[c] = 50;
        }
    args(record(), 0.5f, 0.5f, 2.0f);
    runint("zt_scn3d_mulambientdst");
    args(record(), 10, -60, 100);
    runint("zt_scn3d_addambientdst");
    // Not deleted here: the handle belongs to its scene record and goes when TearDown frees the
    // scene.
    auto* handle = new zt_scn3d(scene);
    handle->addambient(1, 2, 3);
    // From 100, the factors 0.5, 0.5 and 2 give 50, 50 and 200; adding 10, -60 and 100 gives 60,
    // -10 and 300, clamped to 60, 0 and 255; the handle's 1, 2, 3 make 61, 2 and 255. Green ends
    // at 2 only because -10 was clamped before the last addition.
    const int baked[3] = {61, 2, 255};
    for (int32_t k = 0; k < obj.nbpointface; k++)
        for (int c = 1; c < 4; c++) {
            EXPECT_EQ(obj.pointface[k].color[c], baked[c - 1]) << k << " " << c;
            EXPECT_EQ(obj.pointface[k].colordst[c], 50) << k << " " << c;
        }
}

// Lights whose script order differs from the engine function's: the colours are those the
// engine function gives a twin scene.
TEST_F(SceneBind, LightsTakeTheScriptsArgumentOrders)
{
    // The test sets its own view in the global pipeline state, so the old one is saved here and
    // restored at the end.
    const zt_teng3d view = ptr_teng3d;
    zt_testview(0, 639, 0, 527, 32767, 320.0f, 264.0f, 0.004f);
    zt_teng3dmatrix camera;
    zt_eng3d_matrixsetidentity(&camera);
    // A triangle facing down from above the square, lighting it by radiosity.
    zt_scn3d_insertobj3d(scene, "emitter", 0.0f, 3.0f, 0.0f);
    zt_tobj3d* emitter = &scene->obj3d[1];
    for (const zt_testpoint& p : {zt_testpoint{0, 0, 0}, {3, 0, 0}, {0, 0, 3}})
        zt_obj3d_insertpoint(emitter, p.x, p.y, p.z);
    // The winding 0, 1, 2 points the normal along -y: (3, 0, 0) x (0, 0, 3) = (0, -9, 0).
    zt_obj3d_insertface(emitter, 0, 1, 2);
    zt_obj3d_makesphere(emitter);
    for (int k = 0; k < 3; k++)
        zt_obj3d_setpointfacecolor(emitter, 0, k, 255, 90, 60, 30);
    // The twin is copied before any light is added, so both scenes start with equal colours.
    // zt_obj3d_makepointer then ties the objects of each scene to their own scene.
    zt_tscn3d* twin = zt_scn3d_copy(scene);
    for (zt_tscn3d* s : {scene, twin})
        for (int k = 0; k < 2; k++)
            zt_obj3d_makepointer(&s->obj3d[k], s);

    // The script puts the integer 0 last, while the engine function takes it straight after the
    // object index. A binding that passed its arguments on in order would hand 2.0 to that
    // integer.
    args(record(), 1, 2.0f, 1.0f, 0);
    runint("zt_scn3d_addradiosity");
    zt_scn3d_addradiosity(twin, 1, 0, 2.0f, 1.0f);
    // In the script the point 0.5, 0.5, 1.0 precedes the colour 100, 150, 200; the engine function
    // takes the colour first.
    args(record(), 0.5f, 0.5f, 1.0f, 100, 150, 200, 0.5f, 0.5f, 3.0f, 10.0f);
    EXPECT_EQ(runint("zt_scn3d_addparallelomnidst"),
              zt_scn3d_addparallelomnidst(twin, 100, 150, 200, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 3.0f, 10.0f));
    args(record(), none(), 0.0f, 0.0f, -10.0f, static_cast<const void*>(&camera), 20, 30, 40, 0.5f, 0.5f, 1.0f, 5.0f);
    EXPECT_EQ(runint("zt_scn3d_addomnistatic"), 1);
    EXPECT_EQ(zt_scn3d_addomnistatic(twin, nullptr, &camera, 20, 30, 40, 0.0f, 0.0f, -10.0f, 0.5f, 0.5f, 1.0f, 5.0f),
              1);

    const zt_tobj3d& made = scene->obj3d[0];
    const zt_tobj3d& want = twin->obj3d[0];
    for (int32_t k = 0; k < made.nbpointface; k++)
        for (int c = 1; c < 4; c++) {
            EXPECT_EQ(made.pointface[k].color[c], want.pointface[k].color[c]) << k << " " << c;
            EXPECT_EQ(made.pointface[k].colordst[c], want.pointface[k].colordst[c]) << k << " " << c;
        }
    // Two scenes that both stayed black would also compare equal, so these checks make sure light
    // arrived.
    EXPECT_NE(made.pointface[0].color[1], 0) << "the square was lit by radiosity";
    EXPECT_NE(made.pointface[0].colordst[1], 0) << "and by the run-time lights";
    zt_scn3d_free(twin);
    ptr_teng3d = view;
}

// Every function of a scene reports a null one with the module's source, answers 0 (null) and
// writes no out-value.
TEST_F(SceneBind, NullScenesAreReported)
{
    // Left out are verbs that start from no scene, and two that meet a null one differently:
    // purgematerial3d stays silent, and insertmaterial3d also takes a picture, so it is tested on
    // its own.
    const std::set<std::string> sceneless = {"ginstall",        "new", "load", "loadchunck", "purgematerial3d",
                                             "insertmaterial3d"};
    for (const std::string& verb : verbs()) {
        if (sceneless.count(verb) != 0)
            continue;
        const std::string name = full(verb);
        args(none());
        // The markers go in after args() has put the null scene into slot 0. Slot 13 is as far as
        // the collision queries write, with the last part of their normal.
        mark(1, 13);
        if (kindof(verb) == ZT_VEK_TYPEPOINTER)
            EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
        else
            EXPECT_EQ(runint(name.c_str()), 0) << name;
        EXPECT_TRUE(reported("zt_scn3d.cpp")) << name;
        for (int slot = 1; slot < 14; slot++)
            EXPECT_EQ(outfloat(slot), -7.0f) << name << " wrote " << slot;
    }
    // Purging nothing is not worth a report.
    args(none());
    EXPECT_EQ(runint("zt_scn3d_purgematerial3d"), 0);
    EXPECT_FALSE(reported("zt_scn3d.cpp"));
}

// The records a function needs beside the scene are reported too; a picture handed to a missing
// scene is still taken (and freed, as the fixture's count of blocks shows).
TEST_F(SceneBind, OtherRecordsAreReported)
{
    args(record(), none(), 0);
    EXPECT_EQ(runint("zt_scn3d_insertmaterial3d"), 0);
    EXPECT_TRUE(reported("zt_scn3d.cpp")) << "no picture";
    EXPECT_EQ(scene->nbmaterial, 0);

    // The picture is created inside the call and no pointer to it is kept: the binding takes it
    // over even when it fails, and a leak would show in TearDown's count.
    args(none(), static_cast<const void*>(zt_bitmap_create("lost", 8, 8, 16)), 0);
    EXPECT_EQ(runint("zt_scn3d_insertmaterial3d"), 0);
    EXPECT_TRUE(reported("zt_scn3d.cpp")) << "no scene";

    args(record(), none());
    EXPECT_EQ(runint("zt_scn3d_getmaterial3dindex"), 0);
    EXPECT_TRUE(reported("zt_scn3d.cpp")) << "no material";
    args(record(), none());
    EXPECT_EQ(runint("zt_scn3d_getobj3dindex"), 0);
    EXPECT_TRUE(reported("zt_scn3d.cpp")) << "no object";
    // Index 0 is a valid answer and also the answer on failure, so only the report tells the two
    // apart.
    args(record(), static_cast<const void*>(&scene->obj3d[0]));
    EXPECT_EQ(runint("zt_scn3d_getobj3dindex"), 0);
    EXPECT_FALSE(reported("zt_scn3d.cpp"));

    // A face needs all six of its arrays.
    const int32_t four[4] = {0, 0, 0, 0};
    // One array serves for five of the six, leaving the missing greens as the one thing wrong. The
    // face count of 2 shows that no face was added.
    const void* a = four;
    args(record(), 1, 0, 1, 3, a, a, a, none(), a, a, 0);
    EXPECT_EQ(runint("zt_scn3d_insertobj3dface"), 0);
    EXPECT_TRUE(reported("zt_scn3d.cpp")) << "no greens";
    EXPECT_EQ(scene->obj3d[0].nbface, 2);
}

TEST_F(SceneBind, CameraKeysTakeThePositionBeforeTheAngles)
{
    // Slots follow the script's order: scene 0, key index 1, position 2 to 4, angles 5 to 7. The
    // engine function takes angles first, so a binding that kept the order would swap 10, 20, 30
    // with the position.
    args(record(), 0, 1.5f, 2.5f, 3.5f, 10, 20, 30);
    runint("zt_scn3d_insertcameraanimangle");
    float x = 0, y = 0, z = 0;
    int32_t ax = 0, ay = 0, az = 0;
    zt_scn3d_getcameraanimangle(scene, 0, &x, &y, &z, &ax, &ay, &az);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(z, 3.5f);
    EXPECT_EQ(ax, 10);
    EXPECT_EQ(az, 30);

    args(record(), 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
    runint("zt_scn3d_getcameraanimangle");
    const float positions[3] = {1.5f, 2.5f, 3.5f};
    const int angles[3] = {10, 20, 30};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(outfloat(2 + k), positions[k]) << k;
        EXPECT_EQ(outint(5 + k), angles[k]) << k;
    }

    // The camera itself, against the engine function given the same values.
    args(record(), 4.0f, 5.0f, 6.0f, 100, 2000, 9000);
    runint("zt_scn3d_setcamera");
    zt_tscn3d* expected = zt_scn3d_new();
    zt_scn3d_setcamera(expected, 100, 2000, 9000, 4.0f, 5.0f, 6.0f);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(scene->camerapos[k], expected->camerapos[k]) << k;
    // Equal inputs through the same function must give equal bits, so the matrices are compared
    // with memcmp. Angle 9000 lies past a turn of 8192 and is reduced alike on both sides.
    EXPECT_EQ(0, memcmp(&scene->cameramatrix, &expected->cameramatrix, sizeof(zt_teng3dmatrix)));
    zt_scn3d_free(expected);
    args(record(), 0.0f, 0.0f, 0.0f);
    runint("zt_scn3d_getcamera");
    EXPECT_EQ(outfloat(1), 4.0f);
    EXPECT_EQ(outfloat(3), 6.0f);
}

TEST_F(SceneBind, OutResultsGoBackIntoTheArguments)
{
    args(record(), 300.0f, -5.0f, 128.0f);
    runint("zt_scn3d_setenvlightcolor");
    args(record(), 1.0f, 1.0f, 1.0f);
    runint("zt_scn3d_getenvlightcolor");
    EXPECT_EQ(outfloat(1), 255.0f);
    EXPECT_EQ(outfloat(2), 0.0f);
    EXPECT_EQ(outfloat(3), 128.0f);

    // The box comes back as min and max of one axis at a time: x in slots 1 and 2, y in 3 and 4, z
    // in 5 and 6. The engine function's results are the reference, and the square's max x of 1
    // guards against both being empty.
    args(record(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    runint("zt_scn3d_calculatebox");
    float box[6] = {};
    zt_scn3d_calculatebox(scene, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(outfloat(k + 1), box[k]) << k;
    EXPECT_EQ(outfloat(2), 1.0f) << "max x";

    args(record(), 0.0f, 0.0f, 0.0f, 0.0f);
    runint("zt_scn3d_calculatesphere");
    float sphere[4] = {};
    zt_scn3d_calculatesphere(scene, &sphere[0], &sphere[1], &sphere[2], &sphere[3]);
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(outfloat(k + 1), sphere[k]) << k;
}

// Blends take the second count, the factor and the flags in this order: the pose is the one the
// engine function gives a twin scene.
TEST_F(SceneBind, BlendsTakeTheSecondCountTheFactorAndTheFlags)
{
    // Key 0 has x = 0 and key 1 has x = 10, so a pose that ignored the second count would leave x
    // at 0. The speed of 65536 makes count 1 mean key 1.
    zt_teng3dquatern keys[2] = {{0, 0, 50, 0, 0, 0, 1}, {10, 20, 50, 0, 0, 0, 1}};
    for (int k = 0; k < 2; k++)
        zt_obj3d_insertquaternanim(&scene->obj3d[0], k, &keys[k]);
    zt_scn3d_setquaternspeed(scene, 65536);
    zt_scn3d_setcameraspeed(scene, 65536);
    zt_tscn3d* twin = zt_scn3d_copy(scene);
    for (zt_tscn3d* s : {scene, twin})
        zt_obj3d_makepointer(&s->obj3d[0], s);
    const int32_t flags = ZT_SCN3D_BLENDKEYS | ZT_SCN3D_BLENDPOINTS;
    const struct
    {
        const char* name;
        void (*blend)(zt_tscn3d*, uint32_t, float, int32_t);
    } blends[] = {{"zt_scn3d_blend2d", zt_scn3d_blend2d}, {"zt_scn3d_blend3d", zt_scn3d_blend3d}};
    for (const auto& b : blends) {
        args(record(), 1, 0.25f, flags);
        runint(b.name);
        b.blend(twin, 1, 0.25f, flags);
        const zt_tobj3d& made = scene->obj3d[0];
        const zt_tobj3d& want = twin->obj3d[0];
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(made.posdst[c], want.posdst[c]) << b.name << " " << c;
        for (int p = 0; p < made.nbpoint; p++)
            EXPECT_EQ(made.pointdst3d[p].x, want.pointdst3d[p].x) << b.name << " " << p;
    }
    EXPECT_NE(scene->obj3d[0].posdst[0], 0.0f) << "the blended key moved the object";
    zt_scn3d_free(twin);
}

// Primitives take the place and size before the material and colour in the script.
TEST_F(SceneBind, PrimitivesTakeThePlaceFirst)
{
    // The script gives place and size first, then 0, 7, 200 and the colour; the engine function
    // takes these before the place. For the ball the 5 moves too: after the radius in the script,
    // straight after the name in the engine function.
    args(record(), "box", 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 0, 7, 200, 10, 20, 30);
    runint("zt_scn3d_createbox");
    args(record(), "ball", -1.0f, -2.0f, -3.0f, 2.0f, 5, 0, 12, 100, 40, 50, 60);
    runint("zt_scn3d_createsphere");
    ASSERT_EQ(scene->nbobj3d, 3);

    zt_tscn3d* expected = zt_scn3d_new();
    zt_scn3d_createbox(expected, "box", 0, 7, 200, 10, 20, 30, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
    zt_scn3d_createsphere(expected, "ball", 5, 0, 12, 100, 40, 50, 60, -1.0f, -2.0f, -3.0f, 2.0f);
    for (int k = 0; k < 2; k++) {
        const zt_tobj3d& made = scene->obj3d[k + 1];
        const zt_tobj3d& want = expected->obj3d[k];
        EXPECT_STREQ(made.name, want.name);
        ASSERT_EQ(made.nbpoint, want.nbpoint) << k;
        ASSERT_EQ(made.nbface, want.nbface) << k;
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(made.pos[c], want.pos[c]) << k;
        for (int p = 0; p < made.nbpoint; p++)
            EXPECT_EQ(made.pointsrc3d[p].z, want.pointsrc3d[p].z) << k << " " << p;
        EXPECT_EQ(made.face[0].render[0], want.face[0].render[0]) << k;
        EXPECT_EQ(0, memcmp(made.face[0].color, want.face[0].color, sizeof made.face[0].color)) << k;
    }
    EXPECT_EQ(scene->obj3d[1].face[0].color[0][1], 10) << "red";
    EXPECT_EQ(scene->obj3d[2].nbface, 25) << "five segments";
    zt_scn3d_free(expected);
}

// A face's smoothing group comes before its object in the script.
TEST_F(SceneBind, FacesTakeTheSmoothingGroupFirst)
{
    zt_render_begin(zt_renderkind_onesided);
    // The arguments hold no corners; the new face takes them from the vertices recorded here.
    // Squaring k bends the row: (0, 0), (1, 1) and (2, 4) are not on one line, so the triangle has
    // an area.
    for (int k = 0; k < 3; k++)
        zt_render_vertex(float(k), float(k * k), 1.0f, 0.0f, 0.0f, 0.0f);
    const int32_t material[4] = {0, 0, 0, 0}, alpha[4] = {255, 255, 255, 255}, red[4] = {1, 2, 3, 4};
    const int32_t render[4] = {2, 2, 2, 2};
    args(record(), 9, 0, 2, 1, static_cast<const void*>(material), static_cast<const void*>(alpha),
         static_cast<const void*>(red), static_cast<const void*>(red), static_cast<const void*>(red),
         static_cast<const void*>(render), 1);
    runint("zt_scn3d_insertobj3dface");
    zt_render_abort();
    const zt_tobj3d& obj = scene->obj3d[0];
    ASSERT_EQ(obj.nbface, 3);
    EXPECT_EQ(obj.face[2].smoothinggroup, 9);
    EXPECT_EQ(obj.face[2].nbchannel, 2);
    EXPECT_EQ(obj.face[2].effectchannel, 1);
    EXPECT_EQ(obj.face[2].color[1][1], 2);
}

// Collision queries read the position, indices and normal from their variables and write them
// back: the same values the engine function leaves in its own, contact or not.
TEST_F(SceneBind, CollisionsWriteTheirVariablesBack)
{
    zt_obj3d_makepointer(&scene->obj3d[0], scene);
    const char* queries[] = {"zt_scn3d_testcol3dcylindersrc", "zt_scn3d_testcol3dspheresrc"};
    using tquery = int (*)(zt_tscn3d*, uint32_t, float*, float*, float*, int32_t*, int32_t*, float*, float*, float*,
                           float, float, float, float);
    const tquery engine[] = {zt_scn3d_testcol3dcylindersrc, zt_scn3d_testcol3dspheresrc};
    const struct
    {
        float from[3];
        float radius;
        float to[3];
    } cases[] = {{{0.5f, 0.5f, 1.0f}, 0.0f, {0.5f, 0.5f, -1.0f}},  // through the square
                 {{0.4f, 0.6f, 0.5f}, 1.0f, {0.4f, 0.6f, 0.5f}},   // a sphere touching it
                 {{5.0f, 5.0f, 1.0f}, 0.0f, {5.0f, 5.0f, -1.0f}}}; // beside it
    for (int q = 0; q < 2; q++) {
        for (const auto& c : cases) {
            // Slots 2 to 4 are the start, 5 the radius, 6 to 8 the wanted position, 9 and 10 the
            // object and face index, 11 to 13 the normal. The engine function takes the start and
            // the radius last instead.
            args(record(), 0, c.from[0], c.from[1], c.from[2], c.radius, c.to[0], c.to[1], c.to[2], -1, -1, 7.0f, 8.0f,
                 9.0f);
            const int met = runint(queries[q]);
            // The locals start with the values given to the script, so results left alone on a
            // miss must match too. 7, 8, 9 is no unit normal, so a stray write would show.
            float x = c.to[0], y = c.to[1], z = c.to[2], nx = 7.0f, ny = 8.0f, nz = 9.0f;
            int32_t object = -1, face = -1;
            EXPECT_EQ(met, engine[q](scene, 0, &x, &y, &z, &object, &face, &nx, &ny, &nz, c.from[0], c.from[1],
                                     c.from[2], c.radius))
                << queries[q];
            const float floats[] = {x, y, z};
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(outfloat(6 + k), floats[k]) << queries[q] << " " << k;
            EXPECT_EQ(outint(9), object) << queries[q];
            EXPECT_EQ(outint(10), face) << queries[q];
            const float normal[] = {nx, ny, nz};
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(outfloat(11 + k), normal[k]) << queries[q] << " " << k;
        }
    }
    // The first case meets the square from above.
    args(record(), 0, 0.5f, 0.5f, 1.0f, 0.0f, 0.5f, 0.5f, -1.0f, -1, -1, 0.0f, 0.0f, 0.0f);
    // Travelling from z = 1 to z = -1, the path is stopped at the plane z = 0; the normal's z of 1
    // points back to the start.
    EXPECT_EQ(runint("zt_scn3d_testcol3dcylindersrc"), 1);
    EXPECT_EQ(outfloat(8), 0.0f) << "stopped on the plane";
    EXPECT_EQ(outint(9), 0);
    EXPECT_EQ(outfloat(13), 1.0f) << "normal";
    // Nothing met: every variable keeps its value, the normal included.
    args(record(), 0, 5.0f, 5.0f, 1.0f, 0.0f, 5.0f, 5.0f, -1.0f, -1, -1, 7.0f, 8.0f, 9.0f);
    // A miss through the dst query, which the loop above does not cover: the target z and the
    // object index both stay at -1 and the normal keeps its 7.
    EXPECT_EQ(runint("zt_scn3d_testcol3dcylinderdst"), 0);
    EXPECT_EQ(outfloat(8), -1.0f);
    EXPECT_EQ(outint(9), -1);
    EXPECT_EQ(outfloat(11), 7.0f);
}

// 384 + 128 = 512 counts, and at camera speed 256 that is 512 x 256 / 65536 = camera frame 2.
TEST_F(SceneBind, ClockAndRecordFields)
{
    args(record(), 256);
    runint("zt_scn3d_setcameraspeed");
    args(record(), 384);
    runint("zt_scn3d_setcount");
    args(record(), 128);
    runint("zt_scn3d_addcount");
    args(record());
    EXPECT_EQ(runint("zt_scn3d_getcount"), 512);
    EXPECT_EQ(runint("zt_scn3d_getcameracount"), 2);

    int handle = 0;
    args(record(), static_cast<const void*>(&handle));
    runint("zt_scn3d_setdynamicgeomhandle");
    EXPECT_EQ(scene->dynamicgeom, &handle);
    args(record());
    EXPECT_EQ(runvoid("zt_scn3d_getdynamicgeomhandle"), &handle);
    EXPECT_EQ(runvoid("zt_scn3d_getstaticgeomhandle"), nullptr);
    EXPECT_EQ(runvoid("zt_scn3d_getname"), static_cast<void*>(scene)) << "the name is the record's first field";
    EXPECT_EQ(runvoid("zt_scn3d_getmatrix2"), static_cast<void*>(&scene->worldmatrix));
    // The handle is a local variable, so its address must not stay in a scene that TearDown frees
    // after the test has returned.
    scene->dynamicgeom = nullptr;

    // Hierarchy queries answer.
    zt_scn3d_insertobj3d(scene, "child", 0.0f, 0.0f, 0.0f);
    args(record(), 1, 0);
    runint("zt_scn3d_linkobj3d");
    EXPECT_EQ(runint("zt_scn3d_isparentobj3d"), 1);
}

// The scene's mappings map every channel of every object.
TEST_F(SceneBind, MappingsCoverEveryObjectAndChannel)
{
    // Two objects with four channels show that the mapping does not stop at the first object or
    // channel. Corner 1 of face 0 is the point (1, 0, 0), at the square's largest x, which maps to
    // u = 255.
    addsquare("other");
    for (int k = 0; k < 2; k++)
        zt_obj3d_setfacenbchannel(&scene->obj3d[k], 0, 4);
    args(record());
    runint("zt_scn3d_cubemap");
    for (int k = 0; k < 2; k++)
        for (int channel = 0; channel < 4; channel++) {
            float u = 0, v = 0;
            zt_obj3d_getpointfacecoordmap(&scene->obj3d[k], 0, channel, 1, &u, &v);
            EXPECT_EQ(u, 255.0f) << k << " " << channel;
        }
}

// Handles follow their records: one handle per object however often it is asked for, fresh
// handles once the object array has moved, and the scene's handle gone with the scene.
TEST_F(SceneBind, HandlesFollowTheirRecords)
{
    auto* handle = new zt_scn3d(scene);
    // The constructor enters the handle in the record as its parent class, so record and handle
    // can find each other without the caller linking them.
    EXPECT_EQ(zt_scn3d_getparentclass(scene), handle);
    EXPECT_EQ(handle->getnbobj3d(), 1);
    zt_obj3d* first = handle->getindexedobj3d(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(handle->getindexedobj3d(0), first);
    EXPECT_EQ(first->getbaseclass(), &scene->obj3d[0]);
    EXPECT_EQ(handle->getindexedobj3d(1), nullptr);
    EXPECT_EQ(handle->getindexedobj3d(-1), nullptr);

    // Inserting an object moves the array and lets go of the old handles.
    zt_scn3d_insertobj3d(scene, "more", 0.0f, 0.0f, 0.0f);
    // The insert drops the handle of an object that was there before, so first must not be used
    // from here on.
    EXPECT_EQ(zt_obj3d_getparentclass(&scene->obj3d[0]), nullptr);
    for (int k = 0; k < 2; k++) {
        zt_obj3d* renewed = handle->getindexedobj3d(k);
        ASSERT_NE(renewed, nullptr);
        EXPECT_EQ(renewed->getbaseclass(), &scene->obj3d[k]);
        EXPECT_EQ(zt_obj3d_getparentclass(&scene->obj3d[k]), renewed);
    }

    handle->setquaternspeed(1234);
    EXPECT_EQ(handle->getquaternspeed(), 1234u);
    EXPECT_EQ(scene->quaternspeed, 1234u);

    // Deleting the handle leaves the record; freeing the record deletes a handle, which the
    // fixture's count of blocks shows.
    delete handle;
    // Deleting a handle clears the record's link to it, so that freeing the record later does not
    // delete it a second time.
    EXPECT_EQ(zt_scn3d_getparentclass(scene), nullptr);
    EXPECT_EQ(scene->nbobj3d, 2);
    // The pointer is not kept, because the record owns its handle and deletes it when freed.
    new zt_scn3d(scene);
    zt_scn3d_free(scene);
    scene = zt_scn3d_new();
}

TEST_F(SceneBind, HandlesLoadScenes)
{
    zt_testfolder disc;
    zt_scn3d_save(scene, "square.scn");
    // Loading through the class makes record and handle together. Freeing the record at the end
    // takes the handle with it, whereas deleting the handle would leave the record allocated.
    zt_scn3d* loaded = zt_scn3d::load("square.scn");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(zt_scn3d_getparentclass(loaded->getbaseclass()), loaded);
    EXPECT_EQ(loaded->getnbobj3d(), 1);
    EXPECT_STREQ(zt_obj3d_getname(loaded->getindexedobj3d(0)->getbaseclass()), "square");
    zt_scn3d_free(loaded->getbaseclass());
    EXPECT_EQ(zt_scn3d::load("missing.scn"), nullptr);
}

// A script compiled by the engine's toolchain knows the scene functions from the standard header
// and calls them through the engine's registration.
class SceneScript : public ZtVekCompileTest
{
protected:
    zt_testfolder disc;
};

// The returned n packs two results into one int: 512 x 10 plus the material count. The box
// variables are passed by plain name and filled by the call, and the test reads them from the
// class after main returns. The post has no points, so the box stays that of the ground.
const char kScript[] = R"(class scenes
dim scene,zt_tscn3d
dim minx,float
dim maxx,float
dim miny,float
dim maxy,float
dim minz,float
dim maxz,float
dim n,int
label main
  scene = zt_scn3d_load(string::"ground.scn")
  zt_scn3d_setquaternspeed(scene, 512)
  zt_scn3d_insertobj3d(scene, string::"post", 0.0, 0.0, 0.0)
  zt_scn3d_calculatebox(scene, minx, maxx, miny, maxy, minz, maxz)
  n = zt_scn3d_getquaternspeed(scene) * 10 + zt_scn3d_getnbmaterial3d(scene)
  zt_scn3d_free(scene)
  return(n)
)";

TEST_F(SceneScript, ScriptsLoadAndChangeScenes)
{
    zt_tscn3d* ground = zt_scn3d_new();
    // The last six values are the centre 0, -1, 0 and the half sizes 10, 1, 20. The box therefore
    // starts at y = -1 - 1 = -2 and ends at z = 0 + 20 = 20, the two values checked at the end.
    zt_scn3d_createbox(ground, "ground", 0, 2, 255, 255, 255, 255, 0.0f, -1.0f, 0.0f, 10.0f, 1.0f, 20.0f);
    zt_scn3d_insertmaterial3d(ground, zt_bitmap_create("grass", 8, 8, 16), 0);
    zt_scn3d_save(ground, "ground.scn");
    zt_scn3d_free(ground);
    // Saving can change the number of materials, so the expected count is read from the file as
    // loaded, the way the script will see it, and not assumed to be 1.
    ground = zt_scn3d_load("ground.scn");
    ASSERT_NE(ground, nullptr);
    const int materials = ground->nbmaterial;
    zt_scn3d_free(ground);

    disc.write("scenes.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("scenes.vek");
    // Lines printed while the script is loaded become failures, so that a compile message reaches
    // the test report before the null check ends the test.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    EXPECT_EQ(run(vekclass, "main"), 512 * 10 + materials) << "speed and materials";
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "maxz")), 20.0f) << "the box written back";
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "miny")), -2.0f);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
}
} // namespace
