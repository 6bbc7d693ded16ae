// The editor viewport: the desktop's 3D view of the base open in the editor (with its world), or
// without a base of the editor's world, else of its scene. Install prepares what is shown,
// display draws one frame in the layout of "quindral_viewmode" (four views, one view beside the
// tree, full screen), uninstall undoes the preparation. The base's camera is the working camera
// while the view is installed; the install gives it the editor camera and the uninstall takes it
// back, so the editor camera is the one that lasts.
#include "engine/editors/leveleditor/zt_baseed.hpp"

#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/editors/leveleditor/zt_baseedviewwork.hpp"

#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_renderfast.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {

constexpr const char kHelperModel[] = "helpermodel";
constexpr int32_t kViews = 4;
constexpr int32_t kBar = 3;               // thickness of the four-view frame bars
constexpr float kSideDistance = 32768.0f; // the top and front views look from this far away
constexpr int32_t kWideFov = 2048;
constexpr int32_t kNarrowFov = 256;
constexpr int32_t kQuarterTurn = 2048;

enum tfaces
{
    KEEPFACES,
    WIREFRAME,
    FILLED
};

// One view of a frame: its clipping rectangle (x min, x max, y min, y max), the box cleared
// before drawing (x, y, width, height) and its colour, the field of view (0 keeps the
// pipeline's), the face mode and the camera.
struct tview
{
    int32_t clip[4];
    int32_t box[4];
    int32_t rgb[3];
    int32_t fov;
    tfaces faces;
    zt_tbaseedcamera camera;
};

// The layout of "quindral_viewmode": 0 four views, 1 one view beside the tree, 2 full screen. A
// value edited by hand to anything else lays out as four views.
int32_t layoutmode()
{
    const int32_t mode = zt_field_getindexedkeyint(zt_sys_getfield(), ptr_tbaseed.viewmodekey, 0);
    return mode == 1 || mode == 2 ? mode : 0;
}

// The screen and the desktop's tree and menu bar, read at each view.
struct tscreen
{
    int32_t w, h, l, t, hw, hh;
};

tscreen screenarea()
{
    tscreen s{zt_screen_getsizex(), zt_screen_getsizey(), ptr_tbaseed.viewleft, ptr_tbaseed.viewtop, 0, 0};
    s.hw = (s.w - s.l) >> 1;
    s.hh = (s.h - s.t) >> 1;
    return s;
}

void box(int32_t x, int32_t y, int32_t width, int32_t height, const int32_t (&rgb)[3])
{
    zt_screen_drawbox(x, y, width, height, 255, rgb[0], rgb[1], rgb[2], 0, 255, 255, 255, 255);
}

void framebars(const tscreen& s)
{
    const int32_t yellow[3] = {192, 192, 0};
    box(s.l, s.t, s.w - s.l, kBar, yellow);
    box(s.l, s.t + s.hh - 1, s.w - s.l, kBar, yellow);
    box(s.l, s.h - kBar, s.w - s.l, kBar, yellow);
    box(s.l, s.t, kBar, s.h - s.t, yellow);
    box(s.l + s.hw - 1, s.t, kBar, s.h - s.t, yellow);
    box(s.w - kBar, s.t, kBar, s.h - s.t, yellow);
}

// Views 0 and 3 take the editor camera; view 1 looks down from above, view 2 from the front,
// both from far away with a narrow field, which makes them nearly parallel projections.
tview fourviews(int32_t v, const tscreen& s, const zt_tbaseedcamera& editor)
{
    const bool right = v == 1 || v == 3, bottom = v >= 2;
    const int32_t x = right ? s.l + s.hw + 2 : s.l + 3, y = bottom ? s.t + s.hh + 2 : s.t + 3;
    tview view{{x, right ? s.w - 4 : s.l + s.hw - 2, y, bottom ? s.h - 4 : s.t + s.hh - 3},
               {x, y, right ? s.hw - 5 : s.hw - 4, s.hh - 4},
               {92, 92, 92},
               kNarrowFov,
               WIREFRAME,
               editor};
    if (v == 0 || v == 3)
        view.fov = kWideFov;
    if (v == 1) {
        view.camera.pos[1] -= kSideDistance;
        view.camera.ang[0] = -kQuarterTurn, view.camera.ang[1] = 0, view.camera.ang[2] = 0;
    } else if (v == 2) {
        view.camera.pos[2] += kSideDistance;
        view.camera.ang[0] = 0, view.camera.ang[1] = 0, view.camera.ang[2] = 0;
    } else if (v == 3) {
        view.rgb[0] = view.rgb[1] = view.rgb[2] = 0;
        view.faces = FILLED;
    }
    return view;
}

tview singleview(int32_t mode, const tscreen& s, const zt_tbaseedcamera& editor)
{
    const int32_t l = mode == 1 ? s.l : 0, t = mode == 1 ? s.t : 0;
    return tview{{l, s.w, t, s.h}, {l, t, s.w - l, s.h - t}, {0, 0, 0}, 0, KEEPFACES, editor};
}

void setup(const tview& view)
{
    const int32_t far = zt_baseed_getoption("render_farclipping");
    zt_eng3d_setclipping(view.clip[0], view.clip[1], view.clip[2], view.clip[3], far);
    box(view.box[0], view.box[1], view.box[2], view.box[3], view.rgb);
    if (view.fov != 0)
        zt_eng3d_setfov(view.fov);
    if (view.faces == WIREFRAME)
        zt_eng3d_switchtowireframe();
    else if (view.faces == FILLED)
        zt_eng3d_switchtozbuffer();
}

// A filled view gets a second, wireframe pass when "baseeditor_edgedface" asks for one.
bool edgepass() { return (zt_eng3d_getflag() & 2) == 0 && zt_baseed_getoption("baseeditor_edgedface") != 0; }

// ---------------------------------------------------------------------------------------------
// Content.

void setbasecamera(zt_tbase* base, const zt_tbaseedcamera& c)
{
    zt_base_setcamerapos(base, c.pos[0], c.pos[1], c.pos[2]);
    zt_base_setcameraang(base, c.ang[0], c.ang[1], c.ang[2]);
}

zt_tbaseedcamera basecamera(zt_tbase* base)
{
    zt_tbaseedcamera c;
    zt_base_getcamerapos(base, &c.pos[0], &c.pos[1], &c.pos[2]);
    zt_base_getcameraang(base, &c.ang[0], &c.ang[1], &c.ang[2]);
    return c;
}

zt_tbaseedcamera editorcamera()
{
    zt_tbaseedcamera c;
    for (int k = 0; k < 3; k++)
        c.pos[k] = ptr_tbaseed.camerapos[k], c.ang[k] = ptr_tbaseed.cameraang[k];
    return c;
}

template <class Pass, class Content>
void withedges(Pass pass, Content* content, const zt_tbaseedcamera& c)
{
    pass(content, c);
    if (edgepass()) {
        zt_eng3d_switchtowireframe();
        pass(content, c);
        zt_eng3d_switchtozbuffer();
    }
}

// The base's frame inside its world's, the marker shapes among the base's own faces. The world
// builder's overlay goes inside the world's frame on the filled pass, after it on the edge pass.
void basepass(zt_tbase* base, const zt_tbaseedcamera& c, bool edges)
{
    zt_tworld3d* world = zt_base_getworld3d(base);
    zt_world3d_startdisplay(world, 0);
    zt_baseed_getworldbuilder().display(base);
    zt_base_startdisplay(base);
    zt_baseed_drawmarkers(base, c);
    zt_base_enddisplay(base);
    if (!edges)
        zt_baseed_getworldbuilder().display2d(base);
    zt_world3d_enddisplay(world, 1);
    if (edges)
        zt_baseed_getworldbuilder().display2d(base);
}

// False when the base has no world: nothing of the level is drawn then.
bool basecontent(zt_tbase* base, const zt_tbaseedcamera& c)
{
    setbasecamera(base, c);
    if (zt_base_getworld3d(base) == nullptr)
        return false;
    basepass(base, c, false);
    if (edgepass()) {
        zt_eng3d_switchtowireframe();
        basepass(base, c, true);
        zt_eng3d_switchtozbuffer();
    }
    return true;
}

void worldpass(zt_tworld3d* world, const zt_tbaseedcamera& c)
{
    zt_world3d_setcamera(world, c.ang[0], c.ang[1], c.ang[2], c.pos[0], c.pos[1], c.pos[2]);
    zt_world3d_startdisplay(world, 0);
    zt_world3d_enddisplay(world, 1);
}

void scenepass(zt_tscn3d* scene, const zt_tbaseedcamera& c)
{
    zt_scn3d_setcamera(scene, c.ang[0], c.ang[1], c.ang[2], c.pos[0], c.pos[1], c.pos[2]);
    zt_eng3d_begin3d();
    zt_scn3d_display(scene);
    zt_eng3d_end3d();
}

// ---------------------------------------------------------------------------------------------
// Selection outline of the scene.

// The projected position of a face's corner.
struct tcorner
{
    float x, y;
};

tcorner corner(zt_tobj3d* obj, int32_t face, int32_t k)
{
    tcorner p{0, 0};
    float depth = 0;
    zt_obj3d_getpointdst2d(obj, zt_obj3d_getpointfaceindex(obj, face, k), &p.x, &p.y, &depth);
    return p;
}

// Faces that turn away from the camera (positive cross value of their first three corners) are
// left out.
void outlineface(zt_tobj3d* obj, int32_t face, int32_t col)
{
    const tcorner p0 = corner(obj, face, 0), p1 = corner(obj, face, 1), p2 = corner(obj, face, 2);
    if ((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y) > 0.0f)
        return;
    const float ox = float(zt_eng3d_getclippingxmin()), oy = float(zt_eng3d_getclippingymin());
    const int32_t n = zt_obj3d_getnbpointface(obj, face);
    for (int32_t k = 0; k < n; k++) {
        const tcorner a = corner(obj, face, k), b = corner(obj, face, k + 1 < n ? k + 1 : 0);
        zt_render_fastline2d(col, a.x - ox, a.y - oy, b.x - ox, b.y - oy);
    }
}

void outline(zt_tscn3d* scene, int32_t index, int32_t col)
{
    zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, index);
    if (obj == nullptr || zt_obj3d_isdisplay(obj) == 0)
        return;
    for (int32_t face = 0; face < zt_obj3d_getnbface(obj); face++)
        outlineface(obj, face, col);
}

void selection(zt_tscn3d* scene)
{
    int32_t& current = ptr_tbaseed.currentobj3d;
    if (current >= zt_scn3d_getnbobj3d(scene))
        current = zt_scn3d_getnbobj3d(scene) - 1;
    if (current < 0)
        current = 0;
    zt_txarray* selected = ptr_tbaseed.selection;
    const int32_t cells = selected != nullptr ? zt_xarray_getnbcell(selected) : 0;
    for (int32_t i = 0; i < cells; i++)
        outline(scene, *static_cast<const int32_t*>(zt_xarray_getcell(selected, i, 0)),
                int32_t(zt_bitmap_pixelconvert24to16(127, 0, 64)));
    outline(scene, current, int32_t(zt_bitmap_pixelconvert24to16(255, 0, 128)));
}

// ---------------------------------------------------------------------------------------------
// Cursor reticle.

void reticle(float cx, float cy)
{
    const int32_t green = int32_t(zt_bitmap_pixelconvert24to16(0, 255, 0));
    const int32_t white = int32_t(zt_bitmap_pixelconvert24to16(255, 255, 255));
    const int32_t red = int32_t(zt_bitmap_pixelconvert24to16(255, 0, 0));
    zt_render_fastsphere2d(green, cx, cy, 9.0f);
    zt_render_fastsphere2d(green, cx, cy, 11.0f);
    zt_render_fastsphere2d(white, cx, cy, 10.0f);
    zt_render_fastpoint2d(white, cx, cy);
    zt_render_fastline2d(red, cx - 7.0f, cy, cx - 13.0f, cy);
    zt_render_fastline2d(red, cx + 7.0f, cy, cx + 13.0f, cy);
    zt_render_fastline2d(red, cx, cy - 7.0f, cx, cy - 13.0f);
    zt_render_fastline2d(red, cx, cy + 7.0f, cx, cy + 13.0f);
}

// In cursor mode 0 the reticle marks the view's centre; in mode 1 the 3D cursor, unless it lies
// behind the camera.
void cursor(const zt_tbaseedcamera& c)
{
    const float halfw = float(zt_eng3d_getclippingxmax() - zt_eng3d_getclippingxmin()) * 0.5f;
    const float halfh = float(zt_eng3d_getclippingymax() - zt_eng3d_getclippingymin()) * 0.5f;
    if (ptr_tbaseed.cursormode == 0) {
        reticle(halfw, halfh);
        return;
    }
    if (ptr_tbaseed.cursormode != 1)
        return;
    zt_eng3d_angletomatrixxzy(ptr_tbaseed.viewmatrix, c.ang[0], c.ang[1], c.ang[2]);
    float x = 0, y = 0, depth = 0, w = 0;
    const float* p = ptr_tbaseed.cursorpos;
    zt_eng3d_transform2d(ptr_tbaseed.viewmatrix, &x, &y, &depth, &w, p[0] - c.pos[0], p[1] - c.pos[1], p[2] - c.pos[2]);
    if (depth >= 1.0f)
        reticle(x + halfw, y + halfh);
}

// ---------------------------------------------------------------------------------------------
// One view: grid, content, graduations, and over a base's world its labels and the reticle.

// True when a base with a world was drawn, which the label pass and the reticle then mark.
bool content(zt_tbase* base, const zt_tbaseedcamera& c)
{
    if (base != nullptr)
        return basecontent(base, c);
    if (ptr_tbaseed.world3d != nullptr) {
        withedges(worldpass, ptr_tbaseed.world3d, c);
    } else if (ptr_tbaseed.scn3d != nullptr) {
        withedges(scenepass, ptr_tbaseed.scn3d, c);
        selection(ptr_tbaseed.scn3d);
    }
    return false;
}

void drawview(zt_tbase* base, const tview& view, int32_t mode)
{
    setup(view);
    const bool grid = zt_baseed_getoption("baseeditor_displaygrid") != 0;
    if (grid)
        zt_baseed_drawgrid(view.camera, mode);
    const bool level = content(base, view.camera);
    if (grid)
        zt_baseed_drawgraduations(view.camera);
    if (level) {
        zt_baseed_drawlabels(base, view.camera);
        cursor(view.camera);
    }
}

// ---------------------------------------------------------------------------------------------
// Install and uninstall.

// The helper model goes in before the base is installed, as models can only be added to a base
// that is not; its skin is a copy, so that the base never owns the editor's scene.
void inserthelper(zt_tbase* base)
{
    zt_base_insertmodel(base, kHelperModel);
    ptr_tbaseed.helpermodelindex = zt_base_getnbmodel(base) - 1;
    zt_model_insertskin(base, zt_base_getindexedmodel(base, ptr_tbaseed.helpermodelindex),
                        zt_scn3d_copy(ptr_tbaseed.helpermodel));
    zt_base_insertactor(base, kHelperModel, ptr_tbaseed.helpermodelindex, 0.0f, 0.0f, 0.0f, 0, 0, 0);
}

void installbase(zt_tbase* base)
{
    if (ptr_tbaseed.helpermodel != nullptr)
        inserthelper(base);
    zt_baseed_getworldbuilder().installdisplay(base);
    zt_base_install(base);
    setbasecamera(base, editorcamera());
    for (int32_t i = 0; i < zt_base_getnbactor(base); i++)
        zt_actor_setdisplayon(zt_base_getindexedactor(base, i));
}

void uninstallbase(zt_tbase* base)
{
    const zt_tbaseedcamera c = basecamera(base);
    for (int k = 0; k < 3; k++)
        ptr_tbaseed.camerapos[k] = c.pos[k], ptr_tbaseed.cameraang[k] = c.ang[k];
    zt_base_uninstall(base);
    zt_baseed_getworldbuilder().uninstalldisplay(base);
    if (ptr_tbaseed.helpermodel != nullptr)
        zt_base_deletemodel(base, ptr_tbaseed.helpermodelindex);
}

} // namespace

int zt_gbaseed_installdisplay()
{
    zt_baseed_installdisplay(static_cast<zt_tbase*>(zt_vek_argumentvoid(0)));
    return 0;
}

int zt_gbaseed_display()
{
    zt_baseed_display(static_cast<zt_tbase*>(zt_vek_argumentvoid(0)));
    return 0;
}

int zt_gbaseed_uninstalldisplay()
{
    zt_baseed_uninstalldisplay(static_cast<zt_tbase*>(zt_vek_argumentvoid(0)));
    return 0;
}

void zt_baseed_installdisplay(zt_tbase* base)
{
    zt_baseed_seteditmode(1);
    if (base != nullptr) {
        installbase(base);
    } else if (ptr_tbaseed.world3d != nullptr) {
        zt_world3d_install(ptr_tbaseed.world3d);
        zt_world3d_installmaterial3d(ptr_tbaseed.world3d);
    } else if (ptr_tbaseed.scn3d != nullptr) {
        zt_scn3d_install(ptr_tbaseed.scn3d);
    }
}

// The base's camera is changed view by view and given back at the end; without a base the
// editor camera is only read.
void zt_baseed_display(zt_tbase* base)
{
    const zt_tbaseedcamera editor = base != nullptr ? basecamera(base) : editorcamera();
    for (int32_t v = 0; v < kViews; v++) {
        const int32_t mode = layoutmode();
        const tscreen s = screenarea();
        if (mode != 0 && v > 0)
            break;
        if (mode == 0 && v == 0)
            framebars(s);
        drawview(base, mode == 0 ? fourviews(v, s, editor) : singleview(mode, s, editor), mode);
    }
    if (base != nullptr)
        setbasecamera(base, editor);
}

void zt_baseed_uninstalldisplay(zt_tbase* base)
{
    if (base != nullptr) {
        uninstallbase(base);
    } else if (ptr_tbaseed.world3d != nullptr) {
        zt_world3d_uninstallmaterial3d(ptr_tbaseed.world3d);
        zt_world3d_uninstall(ptr_tbaseed.world3d);
    } else if (ptr_tbaseed.scn3d != nullptr) {
        zt_scn3d_uninstall(ptr_tbaseed.scn3d);
    }
    zt_baseed_seteditmode(0);
}
