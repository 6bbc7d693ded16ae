// Asset import and optimisation commands: a marker scene's lights, actors, paths, path-finding
// nodes and event boxes placed in the base (and only updated on a second import), a packed
// script and a world from files, the helper model, and the questions of the optimisations.
#include <string>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/editors/zt_baseedassettest.hpp"

namespace {

using names = std::vector<std::string>;

// Describes one named object for markerscene. The name decides what an import places, and the rest
// feeds its position, box, sphere and colour. The name is a plain pointer, so a string built at
// run time must live until markerscene returns.
struct marker
{
    const char* name;
    float pos[3];
    // With pos {0, 0, 0} and corner {10, 4, 2} the object's box runs from 0 to 10, 0 to 4 and 0 to
    // 2, which is what the event box case relies on.
    float corner[3]; // a point relative to pos, besides pos itself: the object's box
    int colour[3];   // face 0, channel 0
};

// One object per marker: a triangle from pos to pos + corner, coloured, with its sphere made.
zt_tscn3d* markerscene(std::initializer_list<marker> markers)
{
    // A test that imports the scene into a base does not free it afterwards; one that passes a
    // null base still owns it and must free it.
    zt_tscn3d* scene = zt_scn3d_new();
    for (const marker& m : markers) {
        zt_scn3d_insertobj3d(scene, m.name, m.pos[0], m.pos[1], m.pos[2]);
        // The object just inserted is the last one, so its index is the count less one.
        zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, zt_scn3d_getnbobj3d(scene) - 1);
        // The points are relative to the object's position. The third takes only the corner's y,
        // so it stays inside the box spanned by the other two and never enlarges it.
        zt_obj3d_insertpoint(obj, 0.0f, 0.0f, 0.0f);
        zt_obj3d_insertpoint(obj, m.corner[0], m.corner[1], m.corner[2]);
        zt_obj3d_insertpoint(obj, 0.0f, m.corner[1], 0.0f);
        zt_obj3d_insertface(obj, 0, 1, 2);
        zt_obj3d_setfacecolor(obj, 0, 0, 255, m.colour[0], m.colour[1], m.colour[2]);
        // The sphere is made after the points are in, because it is measured from them; the light
        // case compares its radius with the imported light's.
        zt_obj3d_makesphere(obj);
    }
    return scene;
}

using BaseedAssetTest = ZtBaseedAssetTest;

// Packs a light into seven floats so that one comparison covers it all: indexes 0 to 2 are the
// position, 3 the radius and 4 to 6 red, green and blue. Later checks pick out single indexes, so
// the order matters.
std::vector<float> lightstate(zt_tlight* light)
{
    float x = 0, y = 0, z = 0;
    int32_t r = 0, g = 0, b = 0;
    zt_light_getfirstpos(light, &x, &y, &z);
    zt_light_getcolor(light, &r, &g, &b);
    return {x, y, z, zt_light_getradius(light), float(r), float(g), float(b)};
}

// The worked example of the markers: every kind of marker name, and names that place nothing.
TEST_F(BaseedAssetTest, MarkerSceneObjectsPopulateTheBase)
{
    // The model has to be there before the import, since an actor marker names its model and is
    // ignored when the base lacks it.
    zt_base_insertmodel(base, "soldier");
    // The capitals in "Light_Ambient_1" and "PathFind-net-n1" show that prefixes match whatever
    // their case. Lights and event boxes have their name after an underscore, while actors, paths
    // and nodes split two parts with hyphens. The bare "lamp" has no prefix and must place
    // nothing.
    zt_tscn3d* scene = markerscene({
        {"light_lamp", {1, 2, 3}, {4, 0, 0}, {10, 20, 30}},
        {"Light_Ambient_1", {5, 6, 7}, {2, 0, 0}, {40, 50, 60}},
        {"actor-guard-soldier", {8, 9, 10}, {1, 1, 1}, {0, 0, 0}},
        {"actor-thief-nomodel", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
        {"path-route-3", {11, 12, 13}, {1, 1, 1}, {0, 0, 0}},
        {"path-walk-~0", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
        {"PathFind-net-n1", {14, 15, 16}, {1, 0, 0}, {0, 0, 0}},
        {"eventbox_door", {0, 0, 0}, {10, 4, 2}, {0, 0, 0}},
        {"lamp", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
    });
    // Read before the import, because the scene is handed over there and must not be touched
    // afterwards.
    const float lampradius = zt_obj3d_getsphere(zt_scn3d_getindexedobj3d(scene, 0));
    zt_baseed_importassetfromscn3d(base, scene);

    // Two lights from ten-odd candidates would hide a mistake, so the count comes first: the
    // object called plain "lamp" would make a third.
    ASSERT_EQ(zt_base_getnblight(base), 2);
    zt_tlight* lamp = zt_base_getnamedlight(base, "lamp");
    zt_tlight* ambient = zt_base_getnamedlight(base, "Ambient_1");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(ambient, nullptr);
    // The light stands at the object's position, its radius is the object's sphere and its colour
    // is that of the face.
    EXPECT_EQ(lightstate(lamp), (std::vector<float>{1, 2, 3, lampradius, 10, 20, 30}));
    EXPECT_NE(zt_light_isactor(lamp), 0);
    EXPECT_EQ(lamp->flag & ZT_LIGHT_FLAGAMBIENT, 0u);
    // The word Ambient after the prefix sets the flag, yet it stays part of the light's name.
    EXPECT_NE(ambient->flag & ZT_LIGHT_FLAGAMBIENT, 0u);

    ASSERT_EQ(zt_base_getnbactor(base), 1) << "an actor of a missing model is ignored";
    zt_tactor* guard = zt_base_getnamedactor(base, "guard");
    ASSERT_NE(guard, nullptr);
    float x = 0, y = 0, z = 0;
    zt_actor_getfirstpos(guard, &x, &y, &z);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{8, 9, 10}));

    zt_tpath* route = zt_base_getnamedpath(base, "route");
    ASSERT_NE(route, nullptr);
    // The marker's number is a key index, not a count: index 3 needs keys 0 to 3, hence four.
    ASSERT_EQ(zt_path_getnbkey(route), 4);
    // The angles start at 1 so that the zeros expected below must have been written by the call.
    int32_t ax = 1, ay = 1, az = 1;
    zt_path_getkey(route, 3, &x, &y, &z, &ax, &ay, &az);
    EXPECT_EQ((std::vector<float>{x, y, z, float(ax), float(ay), float(az)}),
              (std::vector<float>{11, 12, 13, 0, 0, 0}));
    zt_path_getkey(route, 0, &x, &y, &z, &ax, &ay, &az);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{0, 0, 0})) << "keys before it are empty";
    ASSERT_NE(zt_base_getnamedpath(base, "walk"), nullptr) << "a negative key only makes the path";
    EXPECT_EQ(zt_path_getnbkey(zt_base_getnamedpath(base, "walk")), 0);

    zt_tpathfind* net = zt_base_getnamedpathfind(base, "net");
    ASSERT_NE(net, nullptr);
    const int32_t node = zt_pathfind_getnamednode(net, "n1");
    // Nodes are looked up by name and answer an index; the first node of a new net is 0.
    ASSERT_EQ(node, 0);
    zt_pathfind_getnodepos(net, node, &x, &y, &z);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{14, 15, 16}));
    EXPECT_GT(zt_pathfind_getnoderadius(net, node), 0.0f);

    ASSERT_EQ(zt_base_getnbeventbox(base), 1);
    zt_teventbox* door = zt_base_getnamedeventbox(base, "door");
    ASSERT_NE(door, nullptr);
    float sx = 0, sy = 0, sz = 0;
    zt_eventbox_getfirstpos(door, &x, &y, &z);
    zt_eventbox_getsize(door, &sx, &sy, &sz);
    // Position is the centre of the object's box and size is half its extent: the box 0 to 10, 0
    // to 4, 0 to 2 gives centre 5, 2, 1 and size 5, 2, 1.
    EXPECT_EQ((std::vector<float>{x, y, z, sx, sy, sz}), (std::vector<float>{5, 2, 1, 5, 2, 1}));
}

// A second import adds nothing: the same names only move, resize and recolour.
TEST_F(BaseedAssetTest, ImportingAgainOnlyUpdates)
{
    zt_base_insertmodel(base, "soldier");
    zt_base_insertmodel(base, "archer");
    // One number drives each object's position and also the light's extent and red value, so a
    // second scene with another shift shows which properties were updated.
    const auto scene = [](float shift, const char* model) {
        const std::string actor = std::string("actor-guard-") + model;
        return markerscene({{"light_lamp", {shift, 0, 0}, {shift, 0, 0}, {int(shift), 0, 0}},
                            {actor.c_str(), {shift, 0, 0}, {1, 1, 1}, {0, 0, 0}},
                            {"path-route-1", {shift, 0, 0}, {1, 1, 1}, {0, 0, 0}},
                            {"pathfind-net-n1", {shift, 0, 0}, {1, 1, 1}, {0, 0, 0}},
                            {"eventbox_door", {shift, 0, 0}, {2, 2, 2}, {0, 0, 0}}});
    };
    zt_baseed_importassetfromscn3d(base, scene(1, "soldier"));
    // Cleared between the imports: were the light made or set up afresh, the flag would be on
    // again, as it is after a first import.
    zt_light_unsetactor(zt_base_getnamedlight(base, "lamp"));
    zt_baseed_importassetfromscn3d(base, scene(3, "archer"));
    EXPECT_EQ(zt_base_getnblight(base), 1);
    EXPECT_EQ(zt_base_getnbactor(base), 1);
    EXPECT_EQ(zt_base_getnbpath(base), 1);
    // Key index 1 makes two keys, and importing the same index again overwrites that key instead
    // of adding a third.
    EXPECT_EQ(zt_path_getnbkey(zt_base_getnamedpath(base, "route")), 2);
    EXPECT_EQ(zt_base_getnbpathfind(base), 1);
    EXPECT_EQ(zt_pathfind_getnbnode(zt_base_getnamedpathfind(base, "net")), 1);
    EXPECT_EQ(zt_base_getnbeventbox(base), 1);
    zt_tlight* lamp = zt_base_getnamedlight(base, "lamp");
    EXPECT_EQ(lightstate(lamp)[0], 3.0f);
    EXPECT_EQ(lightstate(lamp)[4], 3.0f);
    EXPECT_EQ(zt_light_isactor(lamp), 0) << "an existing light keeps its flags";
    zt_tactor* guard = zt_base_getnamedactor(base, "guard");
    float x = 0, y = 0, z = 0;
    zt_actor_getfirstpos(guard, &x, &y, &z);
    EXPECT_EQ(x, 3.0f);
    // The actor now follows the second scene's model, "archer", which was inserted after "soldier"
    // and so has index 1.
    EXPECT_EQ(zt_actor_getmodelindex(guard), 1);
    zt_eventbox_getfirstpos(zt_base_getnamedeventbox(base, "door"), &x, &y, &z);
    // The box now runs from 3 to 5 on x, so its centre is 4.
    EXPECT_EQ(x, 4.0f);

    // A null scene means asking for a file; nothing is queued, so the selector is cancelled and
    // the base stays as it was.
    zt_baseed_importassetfromscn3d(base, nullptr);
    EXPECT_EQ(dialogs().selectors, names{"Select scene to import|scn"});
    zt_tscn3d* kept = markerscene({});
    // Without a base the import leaves the scene to its caller, which is why it is freed here.
    zt_baseed_importassetfromscn3d(nullptr, kept);
    zt_scn3d_free(kept);
}

// The old script goes before the question, so a cancel leaves the base without one; a chosen
// file's bytes become the base's script.
TEST_F(BaseedAssetTest, APackedScriptReplacesTheBasesOwn)
{
    // Taken from the engine's allocator because the base takes the block over and the import has
    // to release it.
    void* old = zt_mem_allocdebug(4, "test", __LINE__);
    zt_base_setvez(base, 4, old);
    const std::string bytes = "VEZ packed bytes";
    zt_filememory_directinstall("code.vez", bytes.data(), int(bytes.size()));
    dialogs().files = {"code.vez"};
    zt_baseed_insertvez(base);
    int32_t size = 0;
    void* data = nullptr;
    zt_base_getvez(base, &size, &data);
    // The size is asserted first, since the string below is built from that many bytes of the
    // data.
    ASSERT_EQ(size, int32_t(bytes.size()));
    EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), bytes);
    EXPECT_EQ(dialogs().selectors, names{"Select packed vez|vez"});

    // The file cannot be read, but the previous script has already been dropped, so size and
    // pointer are both cleared.
    dialogs().files = {"missing.vez"};
    zt_baseed_insertvez(base);
    zt_base_getvez(base, &size, &data);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(data, nullptr);
    zt_baseed_insertvez(base);
    zt_baseed_insertvez(nullptr);
    // The two named files and the cancel make three questions; the null base asks nothing.
    EXPECT_EQ(dialogs().selectors.size(), 3u);
    zt_filememory_uninstall("code.vez");
}

// A world file takes the place of the base's world; a missing file changes nothing.
TEST_F(BaseedAssetTest, AWorldFileReplacesTheBasesWorld)
{
    zt_tworld3d* world = zt_world3d_new("hall");
    zt_testfolder disc;
    zt_world3d_save(world, "hall.wld", nullptr);
    zt_world3d_free(world);
    // Kept only to compare addresses. Once a world has been loaded it must not be read through
    // this pointer.
    zt_tworld3d* before = zt_base_getworld3d(base);

    dialogs().files = {"none.wld"};
    zt_baseed_insertworld3d(base);
    EXPECT_EQ(zt_base_getworld3d(base), before);
    dialogs().files = {"hall.wld"};
    zt_baseed_insertworld3d(base);
    ASSERT_NE(zt_base_getworld3d(base), before);
    EXPECT_STREQ(zt_base_getworld3d(base)->name, "hall");
    EXPECT_EQ(dialogs().selectors, (names{"Select world3d|wld", "Select world3d|wld"}));
}

// Loading frees the old helper model first (a cancel leaves none); setting stores a plain
// reference.
TEST_F(BaseedAssetTest, TheHelperModelIsLoadedAndSet)
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_baseed_sethelpermodel(scene);
    // Since loading frees the stored scene, the test does not free it itself; doing so would free
    // it twice.
    EXPECT_EQ(zt_baseed_gethelpermodel(), scene);
    zt_baseed_loadhelpermodel();
    EXPECT_EQ(zt_baseed_gethelpermodel(), nullptr);
    EXPECT_EQ(dialogs().selectors, names{"Load helper model|scn"});
    dialogs().files = {"missing.scn"};
    zt_baseed_loadhelpermodel();
    EXPECT_EQ(zt_baseed_gethelpermodel(), nullptr);
}

// Texture sizes are offered from 2048 down to 8; line i limits to 2048 >> i, and the colour
// count question starts at 256. Animations ask for their minimum, 6 on a cancel.
TEST_F(BaseedAssetTest, OptimisationsAskTheirLimits)
{
    zt_tmaterial3d* material = zt_material3d_new();
    // The material is given no name of its own, yet the lookup further down finds it as "large",
    // the bitmap's name.
    zt_material3d_setbitmap(material, zt_bitmap_create("large", 256, 256, 16));
    zt_world3d_insertmaterial3d(zt_base_getworld3d(base), material);
    dialogs().answers = {4};
    zt_baseed_optimizetexture(base);
    ASSERT_EQ(dialogs().shown.size(), 1u);
    EXPECT_EQ(dialogs().titles[0], "Select texture size limit");
    EXPECT_EQ(dialogs().shown[0].size(), 9u);
    EXPECT_EQ(dialogs().shown[0][0], "Texture size optimization = 2048");
    EXPECT_EQ(dialogs().shown[0][4], "Texture size optimization = 128");
    EXPECT_EQ(dialogs().shown[0][8], "Texture size optimization = 8");
    EXPECT_EQ(dialogs().questions, names{"Number of colors"});
    // No number is queued, so the question's hook hands back the initial 256 as the answer.
    EXPECT_EQ(dialogs().initials, std::vector<int>{256});
    zt_tbitmap* large = zt_material3d_getbitmap(zt_world3d_getnamedmaterial3d(zt_base_getworld3d(base), "large"));
    EXPECT_EQ(large->sizex, 128);
    // The single queued answer is used up, so this list is cancelled before the colour question.
    zt_baseed_optimizetexture(base);
    EXPECT_EQ(dialogs().questions.size(), 1u) << "a cancelled list asks nothing more";

    zt_baseed_optimizeanim(base);
    EXPECT_EQ(dialogs().questions.back(), "Minimun frames to optimize");
    EXPECT_EQ(dialogs().initials.back(), 6);

    dialogs().answers = {2};
    zt_baseed_generategeom(base);
    // This list goes through another hook, which records a fixed title instead of the one it was
    // given.
    EXPECT_EQ(dialogs().titles.back(), "(list)");
    EXPECT_EQ(dialogs().shown.back(),
              (names{"None", "Triangle list", "Triangle fan", "Triangle strip", "Triangle fan and strip"}));
}

} // namespace
