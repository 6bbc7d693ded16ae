// The editor view's guides: the grid's step by layout, the marker shapes each switch shows (the
// shadows only with their own key), and the label pass: actor animations run or held,
// collision prisms mirrored or not, path lines.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/editors/leveleditor/zt_baseedviewwork.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_renderfast.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "tests/editors/zt_baseedviewtest.hpp"

namespace {

// The colours of the faces the back end was given, as 8-bit triples.
std::set<std::tuple<int, int, int>> g_faces;

class BaseedGuide : public ZtBaseedViewTest
{
protected:
    void SetUp() override
    {
        ZtBaseedViewTest::SetUp();
        g_faces.clear();
        for (const char* key : {"baseeditor_displaypath", "baseeditor_displaypathfind", "baseeditor_displayeventbox",
                                "baseeditor_displaylight", "baseeditor_displaycollision"})
            option(key, "0");
        base = zt_base_new();
    }
    void TearDown() override
    {
        zt_base_free(base);
        ZtBaseedViewTest::TearDown();
    }
    // Where a point falls on the screen, as the direct drawing projects it; (-1, -1) when off.
    std::pair<int, int> locate(float x, float y, float z) const
    {
        black();
        zt_eng3d_angletomatrixxzy(ptr_tbaseed.viewmatrix, camera.ang[0], camera.ang[1], camera.ang[2]);
        zt_render_fastpoint3d(camera.pos[0], camera.pos[1], camera.pos[2], ptr_tbaseed.viewmatrix, x, y, z, 1);
        for (int py = 0; py < zt_screen_getsizey(); py++)
            for (int px = 0; px < zt_screen_getsizex(); px++)
                if (pixel(px, py) == 1)
                    return {px, py};
        return {-1, -1};
    }
    // True when the colour is within a pixel of (x, y).
    static bool near(std::pair<int, int> p, int colour)
    {
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (pixel(p.first + dx, p.second + dy) == colour)
                    return true;
        return false;
    }
    // The rows between which a colour was drawn.
    static std::pair<int, int> rows(int colour)
    {
        int top = 10000, bottom = -1;
        for (int y = 0; y < zt_screen_getsizey(); y++)
            for (int x = 0; x < zt_screen_getsizex(); x++)
                if (pixel(x, y) == colour)
                    top = std::min(top, y), bottom = std::max(bottom, y);
        return {top, bottom};
    }
    // The marker shapes inside a 3D frame, the back end recording the faces' colours.
    void markers()
    {
        ptr_teng3d.render.vertex = [](float, float, float, float red, float green, float blue, float, float) {
            g_faces.insert({int(red), int(green), int(blue)});
            return 0;
        };
        zt_eng3d_begin3d();
        zt_baseed_drawmarkers(base, camera);
        zt_eng3d_end3d();
    }

    zt_tbase* base = nullptr;
    // 3000 in front of the origin, looking at it along -z.
    zt_tbaseedcamera camera{{0.0f, 0.0f, 3000.0f}, {0, 0, 0}};
};

// A line at x = 1280 is a highlighted line of the fine grid and no line of the coarse one; a
// line at x = 2560 is highlighted in both.
TEST_F(BaseedGuide, GridStepFollowsTheLayout)
{
    camera = {{0.0f, -12000.0f, 0.0f}, {-2048, 0, 0}}; // high above, looking down
    const auto fine = locate(1280.0f, 0.0f, 128.0f), both = locate(2560.0f, 0.0f, 128.0f);
    const auto plain = locate(768.0f, 0.0f, 128.0f);
    ASSERT_GE(fine.first, 0);
    ASSERT_GE(both.first, 0);
    const int red = rgb(128, 64, 64), grey = rgb(64, 64, 64);
    for (int layout : {0, 1, 2}) {
        SCOPED_TRACE(layout);
        black();
        zt_baseed_drawgrid(camera, layout);
        EXPECT_EQ(near(fine, red), layout != 0);
        EXPECT_TRUE(near(both, red));
        EXPECT_EQ(near(plain, grey), layout != 0) << "768 is a line of the fine grid only";
    }
}

TEST_F(BaseedGuide, EachSwitchShowsItsMarkers)
{
    zt_tpath* path = zt_path_new();
    zt_path_insertkey(path, 0);
    zt_base_insertpath(base, path);
    zt_tpathfind* graph = zt_pathfind_new();
    zt_pathfind_insertnode(graph);
    zt_pathfind_setnoderadius(graph, 0, 50.0f);
    zt_base_insertpathfind(base, graph);
    for (int type : {0, 1, 2}) {
        zt_teventbox* box = zt_eventbox_new();
        zt_eventbox_settype(box, type);
        zt_eventbox_setcollisionid(box, type == 1 ? 5 : 0);
        zt_eventbox_setfirstpos(box, float(type) * 300.0f - 300.0f, 0.0f, 0.0f);
        zt_base_inserteventbox(base, box);
    }
    zt_base_insertlight(base, "lamp");
    zt_light_setradius(zt_base_getindexedlight(base, 0), 100.0f);
    zt_base_insertshadow(base, "sector", "object");

    using colours = std::set<std::tuple<int, int, int>>;
    const struct
    {
        const char* key;
        colours shown;
    } cases[] = {
        {"baseeditor_displaypath", {{0, 255, 255}}},
        {"baseeditor_displaypathfind", {{0, 255, 192}}},
        {"baseeditor_displayeventbox", {{0, 255, 0}, {255, 64, 0}}},
        {"baseeditor_displaylight", {{255, 255, 0}}},
        {"baseeditor_displayshadow", {{0, 255, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        option(c.key, "1");
        if (zt_field_getkeyindex(zt_sys_getfield(), c.key) < 0)
            zt_field_insertkey(zt_sys_getfield(), c.key, "1", "bool");
        g_faces.clear();
        markers();
        EXPECT_EQ(g_faces, c.shown);
        option(c.key, "0");
    }
}

TEST_F(BaseedGuide, LabelPassRunsOrHoldsTheAnimations)
{
    zt_base_insertmodel(base, "figure");
    zt_base_insertactor(base, "a", 0, 0, 0, 0, 0, 0, 0);
    zt_base_insertactor(base, "b", 0, 100, 0, 0, 0, 0, 0);
    zt_sys_forcetimer(16.0f);
    for (const char* animate : {"1", "0"}) {
        SCOPED_TRACE(animate);
        option("baseeditor_animateactor", animate);
        for (int i = 0; i < 2; i++)
            zt_actor_setanimcount(zt_base_getindexedactor(base, i), 100 * (i + 1));
        zt_baseed_drawlabels(base, camera);
        for (int i = 0; i < 2; i++)
            EXPECT_EQ(zt_actor_getanimcount(zt_base_getindexedactor(base, i)),
                      animate[0] == '1' ? 100 * (i + 1) + 16 : 0);
    }
    zt_sys_forcetimer(0.0f);
}

// The prism reaches from the foot y - a up to y, or mirrored up to y + a (y grows downwards).
TEST_F(BaseedGuide, CollisionPrismIsMirroredByTheModelFlag)
{
    option("baseeditor_displaycollision", "1");
    zt_base_insertmodel(base, "figure");
    zt_tmodel* model = zt_base_getindexedmodel(base, 0);
    zt_model_setcolcylinder(model, 200.0f, 50.0f);
    zt_base_insertactor(base, "walker", 0, 0, 0, 0, 0, 0, 0);
    const auto foot = locate(0.0f, -200.0f, 50.0f), head = locate(0.0f, 200.0f, 50.0f), middle = locate(0, 0, 50.0f);
    const int red = rgb(255, 0, 0);
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        if (mirror)
            zt_model_setflagmirrorcolcylinder(model);
        black();
        zt_baseed_drawlabels(base, camera);
        const auto [top, bottom] = rows(red);
        const int other = mirror ? head.second : middle.second;
        EXPECT_NEAR(top, std::min(foot.second, other), 1);
        EXPECT_NEAR(bottom, std::max(foot.second, other), 1);
    }
}

// A path of one key has no line; of two, one.
TEST_F(BaseedGuide, PathLinesJoinTheKeys)
{
    option("baseeditor_displaypath", "1");
    zt_tpath* path = zt_path_new();
    zt_path_setname(path, "walk");
    zt_base_insertpath(base, path);
    const int cyan = rgb(0, 255, 255);
    for (int keys : {0, 1, 2}) {
        SCOPED_TRACE(keys);
        if (keys > 0) {
            zt_path_insertkey(path, keys - 1);
            zt_path_setkey(path, keys - 1, float(keys) * 1200.0f - 1800.0f, 0.0f, 0.0f, 0, 0, 0);
        }
        black();
        zt_baseed_drawlabels(base, camera);
        EXPECT_EQ(count(cyan) > 50, keys == 2);
    }
}

// A link draws four lines from around its node to its target; a link to its own node has no
// direction, and its lines collapse onto the node.
TEST_F(BaseedGuide, PathfindLinksPointAtTheirTarget)
{
    option("baseeditor_displaypathfind", "1");
    zt_tpathfind* graph = zt_pathfind_new();
    for (int n = 0; n < 2; n++) {
        zt_pathfind_insertnode(graph);
        zt_pathfind_setnodename(graph, n, "");
        zt_pathfind_setnodepos(graph, n, float(n) * 1200.0f - 600.0f, 0.0f, 0.0f);
    }
    zt_base_insertpathfind(base, graph);
    const int green = rgb(0, 255, 128);
    zt_pathfind_linknode(graph, 1, 1, 50.0f);
    black();
    zt_baseed_drawlabels(base, camera);
    EXPECT_LE(count(green), 4) << "a self link is a dot";
    zt_pathfind_linknode(graph, 0, 1, 50.0f);
    black();
    zt_baseed_drawlabels(base, camera);
    EXPECT_GT(count(green), 80) << "the link spans the 1200 units between the nodes";
}

// Every event box gets its point, coloured by its collision id, whatever its shape.
TEST_F(BaseedGuide, EventBoxPointsWhateverTheShape)
{
    option("baseeditor_displayeventbox", "1");
    for (int type : {0, 1, 2}) {
        zt_teventbox* box = zt_eventbox_new();
        zt_eventbox_setname(box, "");
        zt_eventbox_settype(box, type);
        zt_eventbox_setcollisionid(box, type);
        zt_eventbox_setfirstpos(box, float(type) * 300.0f - 300.0f, 0.0f, 0.0f);
        zt_base_inserteventbox(base, box);
    }
    std::vector<std::pair<int, int>> at;
    for (int type : {0, 1, 2})
        at.push_back(locate(float(type) * 300.0f - 300.0f, 0.0f, 0.0f));
    black();
    zt_baseed_drawlabels(base, camera);
    EXPECT_EQ(pixel(at[0].first, at[0].second), rgb(0, 255, 0));
    EXPECT_EQ(pixel(at[1].first, at[1].second), rgb(255, 64, 0));
    EXPECT_EQ(pixel(at[2].first, at[2].second), rgb(255, 64, 0));
}

} // namespace
