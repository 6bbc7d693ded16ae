// The mesh module's script bindings: what zt_obj3d_ginstall publishes, null meshes reported,
// arguments read in the script's order and out-results written back, and a compiled script that
// edits a mesh.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scene3d/zt_scene3dtest.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

#include "engine/script/zt_vektools.hpp"

namespace {

// The published names after "zt_obj3d_", in order.
const char kNames[] =
    "ginstall getparentclass setparentclass makepointer weld snapobj3d scale changepivot centerpivot centerpivoty "
    "insertanim deleteanim freeanim insertquaternanim deletequaternanim freequaternanim getnbquaternanim "
    "getindexedquaternanim setindexedquaternanim insertmorphanim insertmorphanimobj3d deletemorphanim "
    "freemorphanim getnbmorphanim getindexedmorphanim setindexedmorphanim facemap cubemap spheremap sortface "
    "smoothlight getname setname getfield setfield getpos setpos getsphere getspherepos getsize getposdst "
    "getsphereposdst getmatrix getabspos getabsmatrix isdisplay hide unhide ishided setsprite resetsprite "
    "issprite setstaticgeom unsetstaticgeom isstaticgeom setdynamicgeom unsetdynamicgeom isdynamicgeom "
    "setfastgeom unsetfastgeom isfastgeom isdynamiclightset isresetdynamiclightset isdynamicuvset getforcenormal "
    "setforcenormal getenvlight setenvlight unsetenvlight getenvmap setenvmap unsetenvmap getrefmap setrefmap "
    "unsetrefmap getabsmap setabsmap unsetabsmap getsmoothlight setsmoothlight unsetsmoothlight getsimplelight "
    "setsimplelight unsetsimplelight setmarker resetmarker ismarker getcollisionid setcollisionid getlod setlod "
    "getzlimit setzlimit calculatebox insertpoint deletepoint getnbpoint getpointsrc3d setpointsrc3d "
    "getpointdst3d setpointdst3d getpointdst2d setpointdst2d getnormalsrc setnormalsrc getnormaldst setnormaldst "
    "getnbtriangle insertface deleteface getnbface getfacerender setfacerender getfacenbchannel setfacenbchannel "
    "getfaceeffectchannel setfaceeffectchannel getfacesmoothinggroup setfacesmoothinggroup getfacecolor "
    "setfacecolor getfacematerial setfacematerial getfaceflag setfaceflag getfacecenter deletefacepoint "
    "getnbpointface getpointface getnormalfacepoint getnormalface getpointfaceindex getpointfacecoordmap "
    "setpointfacecoordmap getpointfacecolor setpointfacecolor testcol3dinsidesrc testcol3dinsidedst";

// Extraction splits on white space, so each piece of kNames but the last must end in a space;
// without it the last word of one piece and the first of the next would fuse into one name.
std::vector<std::string> verbs()
{
    std::istringstream in(kNames);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}
// A verb missing from this set is expected to return an int, so a new binding that returns an
// address must be added here as well as to kNames.
const std::set<std::string> kPointerResults = {"getparentclass", "getname", "getfield", "getmatrix", "getabsmatrix"};

std::string full(const std::string& verb) { return "zt_obj3d_" + verb; }

// The result kind of a published function.
int kindof(const std::string& verb)
{
    // The other float getters, such as getpos, hand their values back through the argument slots,
    // so their result kind stays int.
    if (verb == "getsphere")
        return ZT_VEK_TYPEFLOAT;
    return kPointerResults.count(verb) != 0 ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT;
}

// The mesh bindings over one scene holding a unit square of two triangles, a 4-channel face each.
class MeshBind : public ZtBindTest
{
protected:
    // The block count is taken after the install and before the scene is made, so TearDown
    // compares against a state that holds the bindings but no scene.
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_obj3d_ginstall(nullptr);
        blocks = zt_lowmem_getnbusedblock();
        scene = zt_scn3d_new();
        // The record lives inside the scene's array, which an insertion may move; a test that adds
        // another object must fetch obj again.
        obj = zt_array_insertcell(&scene->nbobj3d, &scene->obj3d, 0, "zt_obj3dbind_test.cpp", __LINE__);
        obj->parent = -1;
        // Points 0 to 3 go round the square in the plane z = 0, so the faces (0, 1, 2) and (0, 2,
        // 3) share the diagonal from point 0 to point 2.
        for (const zt_testpoint& p : {zt_testpoint{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
            zt_obj3d_insertpoint(obj, p.x, p.y, p.z);
        zt_obj3d_insertface(obj, 0, 1, 2);
        zt_obj3d_insertface(obj, 0, 2, 3);
        // Four channels let the tests below address channels 1 and 2 of a face and check that the
        // others stay untouched.
        for (int face = 0; face < 2; face++)
            zt_obj3d_setfacenbchannel(obj, face, 4);
        // The bounds come from the points, so this follows the insertions; the sphere getter and
        // the inside tests read them.
        zt_obj3d_makesphere(obj);
    }
    void TearDown() override
    {
        // The scene goes before the count is compared. A test that frees the scene itself must
        // leave a new one here, or it would be freed twice.
        zt_scn3d_free(scene);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtBindTest::TearDown();
    }
    const void* mesh() const { return obj; }
    // A bare nullptr has a type of its own; this gives args a null with the same type as mesh().
    static const void* none() { return nullptr; }
    // Slots count from 0 and the mesh takes slot 0, so slot k holds the script argument k places
    // after the mesh. After getpos, x, y and z are in slots 1, 2 and 3.
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    static int outint(int slot) { return zt_plugin_callbackgetintparameter(slot); }
    // Slots first.. set to a marker that no binding writes.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetfloatparameter(slot, -7.0f);
    }

    zt_tscn3d* scene = nullptr;
    zt_tobj3d* obj = nullptr;

private:
    int blocks = 0;
};

TEST_F(MeshBind, InstallPublishesEveryFunction)
{
    const std::vector<std::string> words = verbs();
    std::vector<std::string> texts;
    std::vector<zt_bindname> names;
    for (const std::string& verb : words)
        texts.push_back(full(verb));
    // The names keep c_str() pointers into texts, so this waits until texts is complete: growing
    // the vector while filling names could move the strings and leave the pointers dangling.
    for (size_t k = 0; k < words.size(); k++)
        names.push_back({texts[k].c_str(), kindof(words[k])});
    ASSERT_EQ(names.size(), 138u);
    // SetUp has already installed the bindings once, so the callbacks are released before
    // checkinstall gets the same install function.
    zt_plugin_callbackfree();
    checkinstall(zt_obj3d_ginstall, names);
}

// Every function of a mesh reports a null one, answers 0 (null, 0.0) and writes no out-value.
TEST_F(MeshBind, NullMeshesAreReported)
{
    for (const std::string& verb : verbs()) {
        const std::string name = full(verb);
        // The install function takes no mesh, and smoothlight takes the scene before the mesh, so
        // a null in slot 0 would not stand for the mesh; it is tested after the loop.
        if (name == "zt_obj3d_ginstall" || name == "zt_obj3d_smoothlight")
            continue;
        args(none());
        // Marking follows args and starts at slot 1, which leaves the null mesh in slot 0.
        mark(1, 7);
        if (kindof(verb) == ZT_VEK_TYPEPOINTER)
            EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
        else if (kindof(verb) == ZT_VEK_TYPEFLOAT)
            EXPECT_EQ(runfloat(name.c_str()), 0.0f) << name;
        else
            EXPECT_EQ(runint(name.c_str()), 0) << name;
        EXPECT_TRUE(reported("zt_obj3d.cpp")) << name;
        for (int slot = 1; slot < 8; slot++)
            EXPECT_EQ(outfloat(slot), -7.0f) << name << " wrote " << slot;
    }
    // The second record where the engine function takes one.
    args(none(), mesh());
    EXPECT_EQ(runint("zt_obj3d_smoothlight"), 0);
    EXPECT_TRUE(reported("zt_obj3d.cpp")) << "no scene";
    args(static_cast<const void*>(scene), none());
    EXPECT_EQ(runint("zt_obj3d_smoothlight"), 0);
    EXPECT_TRUE(reported("zt_obj3d.cpp")) << "no mesh";
    args(mesh(), none());
    EXPECT_EQ(runint("zt_obj3d_makepointer"), 0);
    EXPECT_TRUE(reported("zt_obj3d.cpp")) << "no scene";
    // The refused call must not have touched the record; the call below with both arguments
    // present is the one that sets this field.
    EXPECT_EQ(obj->scn3d, nullptr);
    args(mesh(), static_cast<const void*>(scene));
    runint("zt_obj3d_makepointer");
    EXPECT_FALSE(reported("zt_obj3d.cpp"));
    EXPECT_EQ(obj->scn3d, scene);
}

TEST_F(MeshBind, OutResultsGoBackIntoTheArguments)
{
    args(mesh(), 2.0f, -3.0f, 4.5f);
    runint("zt_obj3d_setpos");
    // Zeros replace the values left by setpos, which used the same slots; otherwise a getter that
    // wrote nothing would still pass.
    args(mesh(), 0.0f, 0.0f, 0.0f);
    runint("zt_obj3d_getpos");
    EXPECT_EQ(outfloat(1), 2.0f);
    EXPECT_EQ(outfloat(2), -3.0f);
    EXPECT_EQ(outfloat(3), 4.5f);

    args(mesh(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    runint("zt_obj3d_calculatebox");
    // Pairs of minimum and maximum for x, y and z with the position added: x runs from 0 to 1 and
    // the mesh stands at 2, which gives 2 and 3. The square is flat, so both z values are 4.5.
    const float box[6] = {2.0f, 3.0f, -3.0f, -2.0f, 4.5f, 4.5f};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(outfloat(k + 1), box[k]) << k;

    // Elements by index, zeros outside the points.
    args(mesh(), 2, 0.0f, 0.0f, 0.0f);
    // The point index takes slot 1, which shifts the coordinates to slots 2 to 4. Point 2 is (1,
    // 1, 0).
    runint("zt_obj3d_getpointsrc3d");
    EXPECT_EQ(outfloat(2), 1.0f);
    EXPECT_EQ(outfloat(3), 1.0f);
    args(mesh(), 1, 9.0f, 8.0f, 7.0f);
    runint("zt_obj3d_setnormalsrc");
    // Index 4 is one past the last point. The ones put in beforehand show that the getter writes
    // zeros and does not merely leave the slots alone.
    args(mesh(), 4, 1.0f, 1.0f, 1.0f);
    runint("zt_obj3d_getpointsrc3d");
    EXPECT_EQ(outfloat(2), 0.0f);
    EXPECT_EQ(outfloat(4), 0.0f);
    args(mesh(), 1, 1.0f, 1.0f, 1.0f);
    runint("zt_obj3d_getnormalsrc");
    EXPECT_EQ(outfloat(2), 0.0f) << "no normals to write or read";

    // Colours: the face's channel, zeros for a face that does not exist.
    args(mesh(), 1, 2, 10, 20, 30, 40);
    runint("zt_obj3d_setfacecolor");
    // Face and channel fill slots 1 and 2, so the four colour values come back in slots 3 to 6; -1
    // is none of the values expected there.
    args(mesh(), 1, 2, -1, -1, -1, -1);
    runint("zt_obj3d_getfacecolor");
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(outint(k + 3), 10 * (k + 1)) << k;
    args(mesh(), 5, 2, -1, -1, -1, -1);
    runint("zt_obj3d_getfacecolor");
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(outint(k + 3), 0) << k;

    // Face fields read directly, with a new face's values outside the faces.
    zt_obj3d_setfaceeffectchannel(obj, 0, 1);
    // 300 does not fit in a byte, where it would become 44, so the test also shows that the group
    // passes through at full width.
    zt_obj3d_setfacesmoothinggroup(obj, 0, 300);
    // Face 2 is one past the last and -1 lies before the first. Face 0 holds values that differ
    // from the defaults 3 and 1, so a getter that ignored its index would fail.
    const struct
    {
        const char* name;
        int face;
        int expected;
    } fields[] = {{"zt_obj3d_getfaceeffectchannel", 0, 1},  {"zt_obj3d_getfaceeffectchannel", 2, 3},
                  {"zt_obj3d_getfaceeffectchannel", -1, 3}, {"zt_obj3d_getfacesmoothinggroup", 0, 300},
                  {"zt_obj3d_getfacesmoothinggroup", 2, 1}, {"zt_obj3d_getfacesmoothinggroup", -1, 1}};
    for (const auto& c : fields) {
        args(mesh(), c.face);
        EXPECT_EQ(runint(c.name), c.expected) << c.name << " " << c.face;
    }

    // One set of arguments serves the three calls below, since each reads just the mesh.
    args(mesh());
    EXPECT_EQ(runvoid("zt_obj3d_getname"), static_cast<void*>(obj)) << "the name is the record's first field";
    EXPECT_EQ(runfloat("zt_obj3d_getsphere"), obj->sphere);
    EXPECT_EQ(runvoid("zt_obj3d_getabsmatrix"), static_cast<void*>(&obj->absmatrix));
}

// Transformed points live in blocks made for the point count of the last zt_obj3d_makepointer:
// points added since then have no element there.
TEST_F(MeshBind, RunTimeBlocksAreReadWithinTheirCounts)
{
    // The blocks are sized here for four points. The insertion that follows adds point 4, so point
    // 3 keeps what is written to it, while writing point 4 is ignored and reading it gives zeros.
    zt_obj3d_makepointer(obj, scene);
    zt_obj3d_insertpoint(obj, 5.0f, 5.0f, 5.0f);
    for (const char* array : {"pointdst3d", "pointdst2d"}) {
        for (int point : {3, 4}) {
            args(mesh(), point, 9.0f, 8.0f, 7.0f);
            runint(("zt_obj3d_set" + std::string(array)).c_str());
            args(mesh(), point, -1.0f, -1.0f, -1.0f);
            runint(("zt_obj3d_get" + std::string(array)).c_str());
            EXPECT_EQ(outfloat(2), point == 3 ? 9.0f : 0.0f) << array << " " << point;
            EXPECT_EQ(outfloat(4), point == 3 ? 7.0f : 0.0f) << array << " " << point;
        }
    }
}

// The coordinate getter takes the corner before the channel, the setter the channel first.
TEST_F(MeshBind, CoordinatesFollowTheScriptsArgumentOrder)
{
    // The script passes face, channel, corner, the same order as the engine function used to read
    // the result back.
    args(mesh(), 0, 1, 2, 7.0f, 8.0f);
    runint("zt_obj3d_setpointfacecoordmap");
    float u = 0, v = 0;
    zt_obj3d_getpointfacecoordmap(obj, 0, 1, 2, &u, &v);
    EXPECT_EQ(u, 7.0f) << "channel 1, corner 2";
    EXPECT_EQ(v, 8.0f);

    zt_obj3d_setpointfacecoordmap(obj, 0, 2, 1, 5.0f, 6.0f);
    // Here 1 is the corner and 2 the channel. Taken the other way round, the call would read
    // channel 1, corner 2 and return the 7 and 8 stored above instead of 5 and 6.
    args(mesh(), 0, 1, 2, 0.0f, 0.0f);
    runint("zt_obj3d_getpointfacecoordmap");
    EXPECT_EQ(outfloat(4), 5.0f) << "corner 1, channel 2";
    EXPECT_EQ(outfloat(5), 6.0f);

    // Mapping channel 2 alone.
    zt_obj3d_setpointfacecoordmap(obj, 0, 2, 1, 0.0f, 0.0f);
    args(mesh(), 2);
    runint("zt_obj3d_cubemap");
    // Corner 1 starts at zero in all four channels: the 7 and 8 written earlier went to corner 2,
    // and the 5 and 6 were just cleared. A 255 outside channel 2 would therefore come from the
    // mapping.
    for (int channel = 0; channel < 4; channel++) {
        zt_obj3d_getpointfacecoordmap(obj, 0, channel, 1, &u, &v);
        EXPECT_EQ(u, channel == 2 ? 255.0f : 0.0f) << channel;
    }
}

// The steps come last in the script's arguments.
TEST_F(MeshBind, InsideTestsTakeTheStepsLast)
{
    for (int steps : {-1, 0, 4}) {
        args(mesh(), 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 5.0f, steps);
        // The engine function takes the steps right after the mesh, so its answer for the same
        // segment is the reference for the binding's reordering.
        EXPECT_EQ(runint("zt_obj3d_testcol3dinsidesrc"),
                  zt_obj3d_testcol3dinsidesrc(obj, steps, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 5.0f))
            << steps;
        // The segment is also tried reversed because its ends play different roles: with -1 steps
        // the second end decides alone.
        args(mesh(), 0.5f, 0.5f, 5.0f, 0.5f, 0.5f, 0.0f, steps);
        EXPECT_EQ(runint("zt_obj3d_testcol3dinsidesrc"),
                  zt_obj3d_testcol3dinsidesrc(obj, steps, 0.5f, 0.5f, 5.0f, 0.5f, 0.5f, 0.0f))
            << steps;
    }
}

// Keys travel as records of the script; a missing record is passed over.
TEST_F(MeshBind, KeysAreReadIntoTheScriptsRecord)
{
    // Position x, y, z comes first, then rx, ry, rz, rw, so y is 2 and rw is 1 in the checks
    // below.
    zt_teng3dquatern key{1, 2, 3, 0, 0, 0, 1};
    args(mesh(), 0, static_cast<const void*>(&key));
    runint("zt_obj3d_insertquaternanim");
    args(mesh());
    EXPECT_EQ(runint("zt_obj3d_getnbquaternanim"), 1);
    // Starting from zeros, the 2 and the 1 can only come from the stored key.
    zt_teng3dquatern read{};
    args(mesh(), 0, static_cast<const void*>(&read));
    runint("zt_obj3d_getindexedquaternanim");
    EXPECT_EQ(read.y, 2.0f);
    EXPECT_EQ(read.rw, 1.0f);
    args(mesh(), 0, none());
    // The arguments set above serve this call and the insertion after it. Both get a null record
    // and return 0, and the count checked last shows that no empty key was added.
    EXPECT_EQ(runint("zt_obj3d_getindexedquaternanim"), 0);
    EXPECT_EQ(runint("zt_obj3d_insertquaternanim"), 0);
    args(mesh());
    EXPECT_EQ(runint("zt_obj3d_getnbquaternanim"), 1);
}

// A handle answers for its record until either goes: deleting the handle leaves the record and
// its scene as they are, freeing the scene deletes the handles of its meshes.
TEST_F(MeshBind, HandlesFollowTheirRecords)
{
    zt_obj3d_setname(obj, "square");
    auto* handle = new zt_obj3d(obj);
    EXPECT_EQ(zt_obj3d_getparentclass(obj), handle);
    EXPECT_STREQ(handle->getname(), "square");
    // Deleting the handle must clear the record's link to it, or zt_obj3d_getparentclass would
    // return a dangling pointer.
    delete handle;
    EXPECT_EQ(zt_obj3d_getparentclass(obj), nullptr);
    EXPECT_EQ(zt_obj3d_getnbpoint(obj), 4);

    // The fixture's count of blocks shows the handle gone with the scene.
    new zt_obj3d(obj);
    zt_scn3d_free(scene);
    // TearDown frees whatever scene points to, so it needs a live one. The fixture's obj went with
    // the old scene and must not be used after this.
    scene = zt_scn3d_new();
}

// A script compiled by the engine's toolchain knows the mesh functions from the standard header
// and calls them through the engine's registration.
class MeshScript : public ZtVekCompileTest
{
protected:
    zt_testfolder disc;
};

// The result packs several answers into one number: 3 points and 1 triangle give 31, the red 9
// makes 3109 and the blue 7 makes 31097. The packing needs a red below 100 and a blue below 10.
const char kScript[] = R"(class meshes
dim obj,zt_tobj3d
dim x,float
dim y,float
dim z,float
dim a,int
dim r,int
dim g,int
dim b,int
dim n,int
label main
  zt_obj3d_insertpoint(obj, 1.0, 2.0, 3.0)
  zt_obj3d_insertpoint(obj, 4.0, 2.0, 3.0)
  zt_obj3d_insertpoint(obj, 4.0, 6.0, 3.0)
  zt_obj3d_insertface(obj, 0, 1, 2)
  zt_obj3d_setpointfacecolor(obj, 0, 1, 255, 9, 8, 7)
  zt_obj3d_getpointfacecolor(obj, 0, 1, a, r, g, b)
  zt_obj3d_getpointface(obj, 0, 2, x, y, z)
  n = zt_obj3d_getnbpoint(obj) * 10 + zt_obj3d_getnbtriangle(obj)
  n = n * 100 + r
  return(n * 10 + b)
)";

TEST_F(MeshScript, ScriptsCallMeshFunctions)
{
    disc.write("meshes.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("meshes.vek");
    // Messages are turned into failures before the null check, so a script that does not compile
    // shows its errors before the test stops.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    zt_tobj3d mesh{};
    const int index = zt_vek_getnamedvariable(vekclass, "obj");
    ASSERT_GE(index, 0);
    // The script never creates its mesh: obj must receive this address before main runs, and the
    // insertions then fill the local record.
    zt_vek_setvariablevoid(index, &mesh);
    EXPECT_EQ(run(vekclass, "main"), ((3 * 10 + 1) * 100 + 9) * 10 + 7) << "points, triangles, colour";
    // Corner 2 of the face is point 2, (4, 6, 3), so the out-argument must have changed the
    // script's own variable.
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "y")), 6.0f) << "the corner written back";
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
    EXPECT_EQ(mesh.nbpoint, 3);
    // The record is a local outside any scene, so the arrays the script grew in it have to be
    // released here.
    zt_obj3d_deleteall(&mesh);
}
} // namespace
