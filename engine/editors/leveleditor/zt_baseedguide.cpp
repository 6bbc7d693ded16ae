// The guide drawing of the editor view: what the level designer sees besides the level itself.
// Every part follows a "baseeditor_..." switch of the system field, read on every use, so the
// engine options decide what is shown. Lines, points, circles and texts go straight into the
// back buffer through the view's camera; the marker shapes are translucent immediate polygons of
// the 3D frame and so take part in its depth sorting.
#include "engine/editors/leveleditor/zt_baseedviewwork.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/render3d/zt_renderfast.hpp"
#include "engine/render3d/zt_renderprimitive.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"

namespace {

// Draws the editor's guides in two ways: drawmarkers submits translucent shapes to the renderer,
// while the grid, the graduations and the labels are drawn directly as lines, points, circles and
// text. The direct helpers all read the one view matrix in ptr_tbaseed, so setviewmatrix must run
// for the same camera before any of them. Shapes depend in the same way on shade, which sets the
// render camera and the colour for what follows. The label pass also advances the actors'
// animation.
constexpr int32_t kGridIndex = 128; // grid indices -128 .. 127, each 256 units
constexpr float kGridUnit = 256.0f;
// Equals kGridIndex times kGridUnit, 128 * 256, so the axes end where the grid does.
constexpr float kAxisEnd = 32768.0f;   // the axes' extent on either side of the origin
constexpr float kMarkerRadius = 10.0f; // spheres of path keys and shadows
constexpr int32_t kSphereSegments = 6;
constexpr int32_t kMarkerAlpha = 64;
constexpr int32_t kFlatTrans = 3;     // render mode of the marker shapes
constexpr int32_t kFace = 1;          // immediate polygon kind
constexpr int32_t kEighthTurn = 1024; // 45 degrees, for the octagonal collision prism
// 90 degrees, with 8192 units to a full turn.
constexpr int32_t kQuarterTurn = 2048;

// The direct drawing calls take a packed 16-bit colour, whereas shade takes the three channels
// separately; colours needed by both are therefore kept as triples.
int32_t rgb(int32_t red, int32_t green, int32_t blue)
{
    return static_cast<int32_t>(zt_bitmap_pixelconvert24to16(red, green, blue));
}

const int32_t kWhite[3] = {255, 255, 255};

int32_t colour(const int32_t (&c)[3]) { return rgb(c[0], c[1], c[2]); }

// Each step rebuilds the view matrix from its camera before it draws.
void setviewmatrix(const zt_tbaseedcamera& c)
{
    // The matrix is shared by the whole editor, so without this call the lines would follow
    // whichever camera was set last.
    zt_eng3d_angletomatrixxzy(ptr_tbaseed.viewmatrix, c.ang[0], c.ang[1], c.ang[2]);
}

void line(const zt_tbaseedcamera& c, int32_t col, const float (&a)[3], const float (&b)[3])
{
    // The matrix is built from the angles alone, which is why the camera position is passed beside
    // it here and in the next three helpers.
    zt_render_fastline3d(c.pos[0], c.pos[1], c.pos[2], ptr_tbaseed.viewmatrix, a[0], a[1], a[2], b[0], b[1], b[2], col);
}

void print(const zt_tbaseedcamera& c, const char* text, int32_t col, const float (&p)[3])
{
    zt_render_fastprint3d(c.pos[0], c.pos[1], c.pos[2], ptr_tbaseed.viewmatrix, p[0], p[1], p[2], text, col);
}

void point(const zt_tbaseedcamera& c, int32_t col, const float (&p)[3])
{
    zt_render_fastpoint3d(c.pos[0], c.pos[1], c.pos[2], ptr_tbaseed.viewmatrix, p[0], p[1], p[2], col);
}

void circle(const zt_tbaseedcamera& c, int32_t col, const float (&p)[3], float radius)
{
    zt_render_fastsphere3d(c.pos[0], c.pos[1], c.pos[2], ptr_tbaseed.viewmatrix, p[0], p[1], p[2], radius, col);
}

// ---------------------------------------------------------------------------------------------
// Grid.

// Every fifth index stands out: every 1280 units, and with the coarse step every 2560.
bool highlighted(int32_t i) { return i % 5 == 0; }

// The step must be a multiple of 256 and at least 256: 512 gives a stride of 2, while anything
// smaller would give 0 and the loops would never end.
void gridlines(const zt_tbaseedcamera& c, int32_t step)
{
    const float s = float(step);
    const int32_t stride = step / int32_t(kGridUnit);
    const int32_t grey = rgb(64, 64, 64), red = rgb(128, 64, 64), green = rgb(64, 128, 64);
    // The vertical axis is drawn in pieces of one step. With a stride of 2 only even indices
    // occur, so -120, -110 and so on are highlighted; a negative multiple of 5 also leaves
    // remainder 0.
    for (int32_t i = -kGridIndex; i < kGridIndex; i += stride) {
        const float v = kGridUnit * float(i);
        line(c, highlighted(i) ? red : grey, {0, v, 0}, {0, v + s, 0});
    }
    // Each grid point starts one piece along x and one along z. The last pieces end at 32768, but
    // no point lies there, so no line runs along those two edges.
    for (int32_t i = -kGridIndex; i < kGridIndex; i += stride)
        for (int32_t j = -kGridIndex; j < kGridIndex; j += stride) {
            const float x = kGridUnit * float(i), z = kGridUnit * float(j);
            // A line along x is placed by its z, so j decides its highlight; for the line along z
            // it is i.
            line(c, highlighted(j) ? green : grey, {x, 0, z}, {x + s, 0, z});
            line(c, highlighted(i) ? red : grey, {x, 0, z}, {x, 0, z + s});
        }
}

// ---------------------------------------------------------------------------------------------
// Marker shapes.

void shade(const zt_tbaseedcamera& c, int32_t red, int32_t green, int32_t blue)
{
    // Shapes go through the render camera, not the direct helpers, so the fresh matrix has to be
    // handed over before anything is drawn.
    setviewmatrix(c);
    zt_render_camera(c.pos[0], c.pos[1], c.pos[2], ptr_tbaseed.viewmatrix);
    zt_render_shader(0, 0, kMarkerAlpha, red, green, blue, kFlatTrans);
}

void sphere(const float (&p)[3], float radius) { zt_render_sphere(p[0], p[1], p[2], radius, kSphereSegments); }

void pathkeys(zt_tbase* base)
{
    for (int32_t i = zt_base_getnbpath(base) - 1; i >= 0; i--) {
        zt_tpath* path = zt_base_getindexedpath(base, i);
        for (int32_t k = 0; k < zt_path_getnbkey(path); k++) {
            float p[3];
            int32_t a[3];
            // The key's angles are read only because the call returns them together with the
            // position.
            zt_path_getkey(path, k, &p[0], &p[1], &p[2], &a[0], &a[1], &a[2]);
            sphere(p, kMarkerRadius);
        }
    }
}

void pathfindnodes(zt_tbase* base)
{
    for (int32_t i = zt_base_getnbpathfind(base) - 1; i >= 0; i--) {
        zt_tpathfind* graph = zt_base_getindexedpathfind(base, i);
        for (int32_t n = 0; n < zt_pathfind_getnbnode(graph); n++) {
            float p[3];
            zt_pathfind_getnodepos(graph, n, &p[0], &p[1], &p[2]);
            // Nodes show their own radius, whereas path keys, which are drawn without one, get the
            // fixed marker radius.
            sphere(p, zt_pathfind_getnoderadius(graph, n));
        }
    }
}

// The corners of the six faces of a box, as signs of its half-size, in drawing order.
constexpr int8_t kBoxCorners[6][4][3] = {
    {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}, {{1, 1, -1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}},
    {{1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}}, {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}},
    {{1, 1, 1}, {1, -1, 1}, {1, -1, -1}, {1, 1, -1}}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}};

void boxshape(zt_teventbox* box, const float (&p)[3])
{
    float s[3];
    int32_t a[3];
    zt_eventbox_getsize(box, &s[0], &s[1], &s[2]);
    zt_eventbox_getang(box, &a[0], &a[1], &a[2]);
    for (const auto& face : kBoxCorners) {
        zt_render_begin(kFace);
        for (const auto& corner : face) {
            float o[3];
            // The box size counts from the centre outwards: size 10 on x spans 20 units. For size
            // (10, 20, 30) the corner (-1, 1, 1) is (-10, 20, 30), which is rotated about the
            // centre and then moved to the box's position.
            zt_eng3d_rotatepoint3d(a[0], a[1], a[2], &o[0], &o[1], &o[2], s[0] * corner[0], s[1] * corner[1],
                                   s[2] * corner[2]);
            zt_render_vertex(p[0] + o[0], p[1] + o[1], p[2] + o[2], 255, 255, 255);
        }
        zt_render_end();
    }
}

// Boxes with a collision id stand out in orange.
const int32_t kBoxFree[3] = {0, 255, 0};
const int32_t kBoxSolid[3] = {255, 64, 0};

// Returns a reference to one of the two constant triples, so that shapes can use the channels and
// labels the packed colour. Any id other than 0, negative ones included, counts as solid.
const int32_t (&boxcolour(zt_teventbox* box))[3] { return zt_eventbox_getcollisionid(box) == 0 ? kBoxFree : kBoxSolid; }

void eventboxshapes(zt_tbase* base, const zt_tbaseedcamera& c)
{
    for (int32_t i = 0; i < zt_base_getnbeventbox(base); i++) {
        zt_teventbox* box = zt_base_getindexedeventbox(base, i);
        const int32_t(&col)[3] = boxcolour(box);
        // Set anew for each box, since the colour depends on its collision id; the other markers
        // share one shade call for a whole group.
        shade(c, col[0], col[1], col[2]);
        float p[3];
        zt_eventbox_getfirstpos(box, &p[0], &p[1], &p[2]);
        // A box of any other type gets no shape here, though eventboxlabels still marks and names
        // it.
        if (zt_eventbox_gettype(box) == 0)
            boxshape(box, p);
        else if (zt_eventbox_gettype(box) == 1)
            sphere(p, zt_eventbox_getradius(box));
    }
}

void lightspheres(zt_tbase* base)
{
    for (int32_t i = 0; i < zt_base_getnblight(base); i++) {
        zt_tlight* light = zt_base_getindexedlight(base, i);
        float p[3];
        zt_light_getpos(light, &p[0], &p[1], &p[2]);
        // The sphere shows the light's own radius, so its size on screen tells how far that value
        // reaches.
        sphere(p, zt_light_getradius(light));
    }
}

void shadowspheres(zt_tbase* base)
{
    for (int32_t i = 0; i < zt_base_getnbshadow(base); i++) {
        float p[3];
        zt_base_getshadowpos(base, i, &p[0], &p[1], &p[2]);
        sphere(p, kMarkerRadius);
    }
}

// ---------------------------------------------------------------------------------------------
// Label pass.

void animate(zt_tbase* base)
{
    // Read once, so all actors are treated alike within a pass.
    const bool run = zt_baseed_getoption("baseeditor_animateactor") != 0;
    for (int32_t i = 0; i < zt_base_getnbactor(base); i++) {
        zt_tactor* actor = zt_base_getindexedactor(base, i);
        // Running actors gain the timer's value on each call, so a second call in the same frame
        // would add it twice. Switched off, the count is set to 0 every time, which holds the
        // actors at the start of their animation.
        zt_actor_setanimcount(actor, run ? zt_actor_getanimcount(actor) + zt_driver_gettimer() : 0);
    }
}

// The automaton's collision spheres: the upper one, and a lower one when the sphere does not
// reach down to the cylinder's foot; without a sphere size, one sphere of the cylinder's radius.
void automatspheres(const zt_tbaseedcamera& c, zt_tautomat* automat, const float (&p)[3], float a, float r)
{
    const int32_t orange = rgb(255, 128, 0);
    // s is the sphere's radius and h the height of its centre above the actor's position; a is how
    // far the cylinder reaches below that position.
    const float s = zt_automat_getcolsphere(automat), h = zt_automat_getcolposition(automat);
    if (s <= 0.0f) {
        circle(c, orange, {p[0], p[1] + h, p[2]}, r);
        return;
    }
    // The upper sphere ends s - h below the position, and the lower one is drawn if its centre, a
    // - s below, lies deeper. With a = 100, s = 20 and h = 10, 10 is less than 80, so a second
    // sphere is centred 80 below and touches the foot at 100.
    if (s - h < a - s)
        circle(c, orange, {p[0], p[1] - a + s, p[2]}, s);
    circle(c, orange, {p[0], p[1] + h, p[2]}, s);
}

// The collision cylinder as an octagonal prism from y - a up to y + b.
void prism(const zt_tbaseedcamera& c, const float (&p)[3], float a, float b, float r)
{
    const int32_t red = rgb(255, 0, 0);
    // The diagonal corners need the cosine of 45 degrees to lie on the same circle: a radius of
    // 100 gives about 70.7 on both x and z.
    const float q = r * zt_eng3d_getfcos(kEighthTurn);
    const float corners[8][2] = {{r, 0}, {q, q}, {0, r}, {-q, q}, {-r, 0}, {-q, -q}, {0, -r}, {q, -q}};
    // Each corner draws its upright edge and the top and bottom edges to its neighbour; the modulo
    // joins corner 7 to corner 0. The corners must therefore stay in order around the circle.
    for (int k = 0; k < 8; k++) {
        const float x0 = p[0] + corners[k][0], z0 = p[2] + corners[k][1];
        const float x1 = p[0] + corners[(k + 1) % 8][0], z1 = p[2] + corners[(k + 1) % 8][1];
        line(c, red, {x0, p[1] + b, z0}, {x0, p[1] - a, z0});
        line(c, red, {x0, p[1] + b, z0}, {x1, p[1] + b, z1});
        line(c, red, {x0, p[1] - a, z0}, {x1, p[1] - a, z1});
    }
}

void actorlabel(const zt_tbaseedcamera& c, zt_tbase* base, zt_tactor* actor, const float (&p)[3])
{
    char text[512];
    // An actor named guard with the model soldier is labelled guard(soldier); a null model name
    // leaves the brackets empty.
    const char* model = zt_model_getname(zt_base_getindexedmodel(base, zt_actor_getmodelindex(actor)));
    zt_str_copy(text, zt_actor_getname(actor));
    zt_str_append(text, "(");
    zt_str_append(text, model != nullptr ? model : "");
    zt_str_append(text, ")");
    print(c, text, colour(kWhite), p);
}

void collisions(zt_tbase* base, const zt_tbaseedcamera& c)
{
    setviewmatrix(c);
    for (int32_t i = 0; i < zt_base_getnbactor(base); i++) {
        zt_tactor* actor = zt_base_getindexedactor(base, i);
        zt_tmodel* model = zt_actor_getmodel(actor);
        float p[3], a = 0, r = 0;
        zt_actor_getfirstpos(actor, &p[0], &p[1], &p[2]);
        zt_model_getcolcylinder(model, &a, &r);
        // The cylinder reaches down by a, and up by the same amount only if the model has the
        // mirror flag: a = 50 spans y - 50 to y + 50, or else y - 50 to y. The null test keeps the
        // flag from being read without a model.
        const float b = model != nullptr && zt_model_getflagmirrorcolcylinder(model) != 0 ? a : 0.0f;
        if (zt_tautomat* automat = zt_actor_getptrautomat(actor))
            automatspheres(c, automat, p, a, r);
        prism(c, p, a, b, r);
        actorlabel(c, base, actor, p);
    }
}

void pathlines(zt_tbase* base, const zt_tbaseedcamera& c)
{
    setviewmatrix(c);
    for (int32_t i = zt_base_getnbpath(base) - 1; i >= 0; i--) {
        zt_tpath* path = zt_base_getindexedpath(base, i);
        const int32_t n = zt_path_getnbkey(path);
        float p[3], q[3];
        int32_t a[3];
        // Lines join neighbouring keys only, so a path is left open at its ends, and one with
        // fewer than two keys draws none.
        for (int32_t k = 0; k + 1 < n; k++) {
            zt_path_getkey(path, k, &p[0], &p[1], &p[2], &a[0], &a[1], &a[2]);
            zt_path_getkey(path, k + 1, &q[0], &q[1], &q[2], &a[0], &a[1], &a[2]);
            line(c, rgb(0, 255, 255), p, q);
        }
        for (int32_t k = 0; k < n; k++) {
            char text[512];
            zt_str_inttodec(text, k);
            // The path's name appears once, at its middle key: with five keys, key 2 carries the
            // number and the name. A single key is its own middle.
            if (k == n / 2) {
                zt_str_append(text, " - ");
                zt_str_append(text, zt_path_getname(path));
            }
            zt_path_getkey(path, k, &p[0], &p[1], &p[2], &a[0], &a[1], &a[2]);
            print(c, text, colour(kWhite), p);
        }
    }
}

// The four quarter-turns that spread a link into a narrow pyramid.
constexpr int32_t kLinkTurns[4][3] = {
    {0, kQuarterTurn, 0}, {0, -kQuarterTurn, 0}, {kQuarterTurn, 0, 0}, {-kQuarterTurn, 0, 0}};

void link(const zt_tbaseedcamera& c, const float (&p)[3], const float (&q)[3], float radius)
{
    float d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const float length = zt_eng3d_sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Two nodes at the same place would mean dividing by zero; the direction then stays zero and
    // the four lines shrink to a point.
    if (length != 0.0f)
        for (float& v : d)
            v /= length;
    for (const auto& turn : kLinkTurns) {
        // Uses the separate auxiliary matrix, because line still needs the view matrix for every
        // edge.
        zt_eng3d_angletomatrixyzx(ptr_tbaseed.auxmatrix, turn[0], turn[1], turn[2]);
        float o[3];
        zt_eng3d_transform3d(ptr_tbaseed.auxmatrix, &o[0], &o[1], &o[2], d[0] * radius, d[1] * radius, d[2] * radius);
        // The direction, scaled to the radius and turned, gives a start point beside p. All four
        // lines meet at q, so the wide end marks the source and the tip the target.
        line(c, rgb(0, 255, 128), {p[0] + o[0], p[1] + o[1], p[2] + o[2]}, q);
    }
}

void pathfindlinks(zt_tbase* base, const zt_tbaseedcamera& c)
{
    setviewmatrix(c);
    for (int32_t i = zt_base_getnbpathfind(base) - 1; i >= 0; i--) {
        zt_tpathfind* graph = zt_base_getindexedpathfind(base, i);
        const int32_t nodes = zt_pathfind_getnbnode(graph);
        float p[3], q[3];
        for (int32_t n = 0; n < nodes; n++) {
            zt_pathfind_getnodepos(graph, n, &p[0], &p[1], &p[2]);
            for (int32_t k = 0; k < zt_pathfind_getnodenblink(graph, n); k++) {
                // A link holds the index of its target node. Nodes linked in both directions
                // therefore get a pyramid from each end.
                zt_pathfind_getnodepos(graph, zt_pathfind_getnodelink(graph, n, k), &q[0], &q[1], &q[2]);
                link(c, p, q, zt_pathfind_getnodelinkradius(graph, n, k));
            }
        }
        // Names come in a loop of their own after the links, so no later link of this graph is
        // drawn across them.
        for (int32_t n = 0; n < nodes; n++) {
            zt_pathfind_getnodepos(graph, n, &p[0], &p[1], &p[2]);
            const char* name = zt_pathfind_getnodename(graph, n);
            print(c, name != nullptr ? name : "", colour(kWhite), p);
        }
    }
}

void eventboxlabels(zt_tbase* base, const zt_tbaseedcamera& c)
{
    setviewmatrix(c);
    for (int32_t i = 0; i < zt_base_getnbeventbox(base); i++) {
        zt_teventbox* box = zt_base_getindexedeventbox(base, i);
        float p[3];
        zt_eventbox_getfirstpos(box, &p[0], &p[1], &p[2]);
        // Takes the same triple as the shape, so that label point and box agree in colour.
        point(c, colour(boxcolour(box)), p);
        print(c, zt_eventbox_getname(box), colour(kWhite), p);
    }
}

void lightlabels(zt_tbase* base, const zt_tbaseedcamera& c)
{
    setviewmatrix(c);
    for (int32_t i = 0; i < zt_base_getnblight(base); i++) {
        zt_tlight* light = zt_base_getindexedlight(base, i);
        float p[3];
        zt_light_getpos(light, &p[0], &p[1], &p[2]);
        point(c, rgb(255, 255, 0), p);
        print(c, zt_light_getname(light), colour(kWhite), p);
    }
}

void shadowlabels(zt_tbase* base, const zt_tbaseedcamera& c)
{
    setviewmatrix(c);
    for (int32_t i = 0; i < zt_base_getnbshadow(base); i++) {
        char sector[512] = "", object[512] = "";
        float p[3];
        zt_base_getshadowpos(base, i, &p[0], &p[1], &p[2]);
        zt_base_getshadowname(base, i, sector, object);
        // The label is put together in the sector buffer: room and lamp become room:lamp.
        zt_str_append(sector, ":");
        zt_str_append(sector, object);
        point(c, rgb(0, 255, 255), p);
        print(c, sector, colour(kWhite), p);
    }
}

} // namespace

// The -1 is passed as the value for a missing key. As callers test for anything but 0, a switch
// that is not set then counts as on.
int32_t zt_baseed_getoption(const char* key) { return zt_field_getnamedkeyint(zt_sys_getfield(), key, -1); }

void zt_baseed_drawgrid(const zt_tbaseedcamera& camera, int32_t layout)
{
    setviewmatrix(camera);
    // Layout 0 gets the coarse grid, with a quarter of the points of the fine one: 128 by 128
    // instead of 256 by 256.
    gridlines(camera, layout == 0 ? 512 : 256);
}

void zt_baseed_drawmarkers(zt_tbase* base, const zt_tbaseedcamera& camera)
{
    if (zt_baseed_getoption("baseeditor_displaypath") != 0) {
        shade(camera, 0, 255, 255);
        pathkeys(base);
    }
    if (zt_baseed_getoption("baseeditor_displaypathfind") != 0) {
        shade(camera, 0, 255, 192);
        pathfindnodes(base);
    }
    // No shade call is needed here, since eventboxshapes sets the colour for each box itself.
    if (zt_baseed_getoption("baseeditor_displayeventbox") != 0)
        eventboxshapes(base, camera);
    if (zt_baseed_getoption("baseeditor_displaylight") != 0) {
        shade(camera, 255, 255, 0);
        lightspheres(base);
    }
    if (zt_baseed_getoption("baseeditor_displayshadow") != 0) {
        shade(camera, 0, 255, 255);
        shadowspheres(base);
    }
}

// Far from an axis the numbers come every 256 units within 4096 of the camera; closer than 1024
// to it, every 32 units within 1024.
void zt_baseed_drawgraduations(const zt_tbaseedcamera& camera)
{
    static const char* const kNames[3] = {"X axis", "Y axis", "Z axis"};
    setviewmatrix(camera);
    const float* c = camera.pos;
    for (int axis = 0; axis < 3; axis++) {
        float a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        a[axis] = -kAxisEnd;
        b[axis] = kAxisEnd;
        // Measured to the whole axis segment, so each axis picks its own spacing; a distance of
        // exactly 1024 still counts as close.
        const bool far = zt_eng3d_getdistpointsegment(c[0], c[1], c[2], a[0], a[1], a[2], b[0], b[1], b[2]) > 1024.0f;
        const int32_t step = far ? 256 : 32, count = far ? 128 : 4096;
        const float window = far ? 4096.0f : 1024.0f;
        for (int32_t k = -count; k < count; k++) {
            const int32_t v = step * k;
            // Compares along the axis only. With the camera at 1000, a far axis shows -3072 to
            // 4864 and a close one 0 to 2016.
            if (zt_eng3d_fabsolute(c[axis] - float(v)) > window)
                continue;
            // The longest number the loop can produce, -131072, takes 8 bytes with its terminator.
            char text[16];
            float p[3] = {0, 0, 0};
            p[axis] = float(v);
            zt_str_inttodec(text, v);
            print(camera, text, rgb(128, 128, 128), p);
        }
    }
    // Drawn after the numbers, so the short arms of 256 units and the axis names at their tips lie
    // over them.
    for (int axis = 0; axis < 3; axis++) {
        float end[3] = {0, 0, 0};
        end[axis] = kGridUnit;
        line(camera, rgb(0, 64, 255), {0, 0, 0}, end);
        print(camera, kNames[axis], colour(kWhite), end);
    }
}

void zt_baseed_drawlabels(zt_tbase* base, const zt_tbaseedcamera& camera)
{
    // Runs before the switches are looked at, so actors keep moving even with all labels hidden.
    // The pass should therefore run once per frame.
    animate(base);
    if (zt_baseed_getoption("baseeditor_displaycollision") != 0)
        collisions(base, camera);
    if (zt_baseed_getoption("baseeditor_displaypath") != 0)
        pathlines(base, camera);
    if (zt_baseed_getoption("baseeditor_displaypathfind") != 0)
        pathfindlinks(base, camera);
    if (zt_baseed_getoption("baseeditor_displayeventbox") != 0)
        eventboxlabels(base, camera);
    if (zt_baseed_getoption("baseeditor_displaylight") != 0) {
        lightlabels(base, camera);
        shadowlabels(base, camera);
    }
}
