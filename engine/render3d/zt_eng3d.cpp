/*
 * Sets up the 3D renderer's shared state, ptr_teng3d, chooses a hardware or software back end
 * behind one table of function pointers, and exposes all this to scripts. Install settles the
 * flags first, since the buffers, the table and the driver's own start all follow from them;
 * uninstall releases the same things and clears the flags last. Between the two, clipping, field
 * of view and welding size can be changed, and derived values such as the projection scale and the
 * bucket shift are recomputed on the spot. The wrappers with a g in their prefix read script
 * arguments by position and forward to the public functions.
 */
#include "engine/render3d/zt_eng3d.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_memarray.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/image/zt_material3drecord.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/render3d/zt_eng3dcol3d.hpp"
#include "engine/render3d/zt_eng3dface.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_rendersoft.hpp"
#include "engine/render3d/zt_rendertexture.hpp"
#include "engine/render3d/zt_renderzbuffer.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
constexpr const char kFile[] = "zt_eng3d.cpp";
constexpr const char kSource[] = "zt_eng3d";

// The three angles share the unit zt_eng3d_getftan takes; the limits bind what zt_eng3d_setfov
// stores, while the default is stored directly by install.
constexpr int kDefaultFov = 2048;
constexpr int kMinFov = 256;
constexpr int kMaxFov = 3000;
constexpr float kMaxWelding = 256.0f;
constexpr const char kWeldingKey[] = "importer_weldingsize";
constexpr int kBucketShiftMax = 8;

// The platform operation when the host hooked it, else the Wii driver's own: both behave alike.
template <typename F>
F platformoperation(int hook, F driver, F lowdriver)
{
    // The hook is looked up once, when the table is filled, so a hook set or removed after install
    // has no effect on the stored pointers until the next install.
    return zt_plugin_gethook(hook) != nullptr ? driver : lowdriver;
}

int32_t clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

// Reads the settled flag, not the driver's capability: install clears the bit when the driver has
// no 3D hardware, so the answer is dependable only after that step.
bool hardware() { return (ptr_teng3d.flag & ZT_ENG3D_HARDWARE) != 0; }

// The bit may be a mask of several flags; install clears four of them in one call.
void setflag(uint32_t bit, bool on)
{
    if (on)
        ptr_teng3d.flag |= bit;
    else
        ptr_teng3d.flag &= ~bit;
}

// 2 tan(fov / 2) over the rectangle's height: the view-space size of a pixel at depth 1.
void updateprojection()
{
    auto& e = ptr_teng3d;
    // Half the angle is rounded up, so the default 2048 gives 1024. The divisor is the height in
    // pixels because fymax lies one past the last row: rows 0 to 479 give 480. The result goes
    // stale when either the edges or the angle change, so each caller that changes one must call
    // this afterwards.
    e.projectionscale = 2.0f * zt_eng3d_getftan((e.fov + 1) >> 1) / (e.fymax - e.fymin);
}

void setedges(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
{
    // The integer edges are inclusive while the float maxima are exclusive, one pixel further:
    // xmax 639 gives fxmax 640.0. A width or height is therefore a plain difference on the float
    // side but needs + 1 on the integer side. The centre is halved in integers, so 0 to 639 gives
    // 319.
    auto& e = ptr_teng3d;
    e.xmin = xmin;
    e.fxmin = static_cast<float>(xmin);
    e.xmax = xmax;
    e.fxmax = static_cast<float>(xmax) + 1.0f;
    e.ymin = ymin;
    e.fymin = static_cast<float>(ymin);
    e.ymax = ymax;
    e.fymax = static_cast<float>(ymax) + 1.0f;
    e.centerx = static_cast<float>((xmin + xmax) >> 1);
    e.centery = static_cast<float>((ymin + ymax) >> 1);
}

// The smallest shift that maps every depth below zmax into the 32767 buckets.
int32_t bucketshift(int32_t zmax)
{
    int32_t shift = 0;
    // For zmax 100000 and 32767 buckets, shift 1 covers 65534, which is too little, and shift 2
    // covers 131068, so the result is 2 and depth 99999 lands in bucket 24999. The comparison is
    // strict, so a zmax equal to the bucket count needs no shift. The shift stops at
    // kBucketShiftMax even if zmax is larger still.
    while (shift < kBucketShiftMax && static_cast<int64_t>(zmax) > (static_cast<int64_t>(ZT_ENG3D_BUCKETS) << shift))
        shift++;
    return shift;
}

void hardwaretable()
{
    // Each entry is resolved on its own, so a host that hooks just some operations gets a mix of
    // its own and the low driver's.
    auto& r = ptr_teng3d.render;
    const zt_tlowdriver& low = zt_driver_getlowdriver();
    r.start = platformoperation(ZT_PLUGIN_DRIVER_RENDER3DSTARTCB, zt_driver_render3dstart, low.render3dstart);
    r.stop = platformoperation(ZT_PLUGIN_DRIVER_RENDER3DSTOPCB, zt_driver_render3dstop, low.render3dstop);
    r.shader =
        platformoperation(ZT_PLUGIN_DRIVER_RENDER3DSHADERCB, zt_driver_render3dshader, low.render3dshader);
    r.begin = platformoperation(ZT_PLUGIN_DRIVER_RENDER3DBEGINCB, zt_driver_render3dbegin, low.render3dbegin);
    r.vertex =
        platformoperation(ZT_PLUGIN_DRIVER_RENDER3DVERTEXCB, zt_driver_render3dvertex, low.render3dvertex);
    r.end = platformoperation(ZT_PLUGIN_DRIVER_RENDER3DENDCB, zt_driver_render3dend, low.render3dend);
    r.drawstaticgeom = platformoperation(ZT_PLUGIN_DRIVER_RENDER3DDRAWSTATICGEOMCB, zt_driver_render3ddrawstaticgeom,
                                         low.render3ddrawstaticgeom);
    r.drawdynamicgeom = platformoperation(ZT_PLUGIN_DRIVER_RENDER3DDRAWDYNAMICGEOMCB,
                                          zt_driver_render3ddrawdynamicgeom, low.render3ddrawdynamicgeom);
    r.flush = platformoperation(ZT_PLUGIN_DRIVER_SCREENFLUSH3DCB, zt_driver_screenflush3d, low.screenflush3d);
    r.clearscreen = platformoperation(ZT_PLUGIN_DRIVER_RENDER3DCLEARSCREENCB, zt_driver_render3dclearscreen,
                                      low.render3dclearscreen);
}

void softwaretable()
{
    auto& r = ptr_teng3d.render;
    r.start = zt_render_start;
    r.stop = zt_render_stop;
    r.shader = zt_render_polygonshader;
    r.begin = zt_render_polygonbegin;
    r.vertex = zt_render_polygonvertex;
    r.end = zt_render_polygonend;
    // The software back end has no stored geometry, so these two stay null. Install clears the
    // matching STATICGEOM and DYNAMICGEOM flags in the same case; code that draws stored geometry
    // must go by those flags before calling through the table.
    r.drawstaticgeom = nullptr;
    r.drawdynamicgeom = nullptr;
    r.flush = zt_render_flush;
    r.clearscreen = zt_render_clearscreen;
}

// Hardware capabilities: 64 when the back end takes view-space vertices, 128 when it clips by
// itself, 256 and 512 for stored geometry.
void hardwareflags()
{
    const int capability3 = zt_driver_extgetint(zt_driverext_capability3);
    // With capability3 set and capability2 zero, the back end takes view-space vertices and
    // clipping stays on this side. In the other cases BACKENDCLIP follows capability3, and
    // VIEWVERTEX keeps whatever the caller of install passed.
    if (capability3 != 0 && zt_driver_extgetint(zt_driverext_capability2) == 0) {
        setflag(ZT_ENG3D_VIEWVERTEX, true);
        setflag(ZT_ENG3D_BACKENDCLIP, false);
    } else {
        setflag(ZT_ENG3D_BACKENDCLIP, capability3 != 0);
    }
    // The stored geometry flags are taken away here but never added: a capable driver still gets
    // stored geometry only if the caller asked for it.
    if (zt_driver_extgetint(zt_driverext_staticgeom) == 0)
        setflag(ZT_ENG3D_STATICGEOM, false);
    if (zt_driver_extgetint(zt_driverext_dynamicgeom) == 0)
        setflag(ZT_ENG3D_DYNAMICGEOM, false);
}

void allocatespanbuffer()
{
    auto& e = ptr_teng3d;
    const int32_t width = e.xmax - e.xmin + 1;
    const int32_t height = e.ymax - e.ymin + 1;
    // The longer side is used, so one buffer has enough entries for either rows or columns: 640 by
    // 480 gives 640. The edges must already hold the full screen when this runs, because
    // zt_eng3d_setclipping does not resize the buffer later.
    e.spanrows = width > height ? width : height;
    e.spanbuffer = static_cast<zt_trenderspan*>(
        zt_mem_clearallocdebug(static_cast<unsigned int>(e.spanrows) * sizeof(zt_trenderspan), kFile, __LINE__));
    // A failed allocation leaves a count of zero, so spanrows always tells how many entries really
    // exist.
    if (e.spanbuffer == nullptr)
        e.spanrows = 0;
}

void createpools(int32_t facecount)
{
    auto& e = ptr_teng3d;
    // A small or negative request is raised to the minimum. The point pool holds three points per
    // face, so when each face takes three points of its own, both pools run out together.
    e.facepoolsize = facecount < ZT_ENG3D_MINFACES ? ZT_ENG3D_MINFACES : facecount;
    e.pointpool = zt_memarray_new(sizeof(zt_teng3dpoint), 3 * e.facepoolsize);
    e.facepool = zt_memarray_new(sizeof(zt_teng3dface), e.facepoolsize);
    e.pointpoolexhausted = 0;
    e.facepoolexhausted = 0;
}

int zt_geng3d_ginstall() { return zt_vek_ginstallbinding(zt_eng3d_ginstall, kFile, __LINE__); }

int zt_geng3d_install()
{
    return zt_eng3d_install(static_cast<uint32_t>(zt_vek_argumentint(0)), zt_vek_argumentint(1));
}

// Turns a void function without arguments into the int-returning form the binding table needs. The
// function is a template parameter, so each instance is a separate plain function whose address
// can be stored.
template <void (*F)()>
int noargument()
{
    F();
    return 0;
}

int zt_geng3d_getflag() { return static_cast<int>(zt_eng3d_getflag()); }
int zt_geng3d_isinstalled() { return zt_eng3d_isinstalled(); }
int zt_geng3d_isdisplaying() { return zt_eng3d_isdisplaying(); }

int zt_geng3d_screencapture()
{
    return zt_eng3d_screencapture(zt_vek_argumentvoid(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
}

int zt_geng3d_updatematerial()
{
    auto* material = zt_vek_requiredargument<zt_tmaterial3d>(0, kFile, __LINE__);
    // A missing material ends the call with 0 before the other arguments are read.
    if (material == nullptr)
        return 0;
    return zt_eng3d_updatematerial(material, zt_vek_argumentvoid(1), zt_vek_argumentint(2), zt_vek_argumentint(3));
}

int zt_geng3d_screentomaterial()
{
    auto* material = zt_vek_requiredargument<zt_tmaterial3d>(0, kFile, __LINE__);
    if (material != nullptr)
        zt_eng3d_screentomaterial(material);
    return 0;
}

int zt_geng3d_getbackgroundcolor()
{
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    zt_eng3d_getbackgroundcolor(&red, &green, &blue);
    // Scripts get the colour back through their own arguments: red goes into argument 0, green
    // into 1 and blue into 2.
    zt_eng3d_setargumentints(0, {red, green, blue});
    return 0;
}

int zt_geng3d_setbackgroundcolor()
{
    zt_eng3d_setbackgroundcolor(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_geng3d_setclipping()
{
    zt_eng3d_setclipping(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3),
                         zt_vek_argumentint(4));
    return 0;
}

int zt_geng3d_getclippingxmin() { return zt_eng3d_getclippingxmin(); }
int zt_geng3d_getclippingxmax() { return zt_eng3d_getclippingxmax(); }
int zt_geng3d_getclippingymin() { return zt_eng3d_getclippingymin(); }
int zt_geng3d_getclippingymax() { return zt_eng3d_getclippingymax(); }
int zt_geng3d_getclippingzmax() { return zt_eng3d_getclippingzmax(); }
float zt_geng3d_convertscreentorenderx() { return zt_eng3d_convertscreentorenderx(zt_vek_argumentfloat(0)); }
float zt_geng3d_convertscreentorendery() { return zt_eng3d_convertscreentorendery(zt_vek_argumentfloat(0)); }
float zt_geng3d_convertrendertoscreenx() { return zt_eng3d_convertrendertoscreenx(zt_vek_argumentfloat(0)); }
float zt_geng3d_convertrendertoscreeny() { return zt_eng3d_convertrendertoscreeny(zt_vek_argumentfloat(0)); }
float zt_geng3d_getweldingsize() { return zt_eng3d_getweldingsize(); }

int zt_geng3d_setweldingsize()
{
    zt_eng3d_setweldingsize(zt_vek_argumentfloat(0));
    return 0;
}

int zt_geng3d_getfov() { return zt_eng3d_getfov(); }

int zt_geng3d_setfov()
{
    zt_eng3d_setfov(zt_vek_argumentint(0));
    return 0;
}

float zt_geng3d_getgenericfov() { return zt_eng3d_getgenericfov(); }
} // namespace

// Zero-initialised, so installed is 0 before the first install and the switch functions and
// uninstall can test it at any time.
zt_teng3d ptr_teng3d = {};

// Writes consecutive arguments starting at first: three values from 0 fill arguments 0, 1 and 2.
// An empty list writes nothing.
void zt_eng3d_setargumentfloats(int first, std::initializer_list<float> values)
{
    for (float value : values)
        zt_vek_setargumentfloat(first++, value);
}

void zt_eng3d_setargumentints(int first, std::initializer_list<int32_t> values)
{
    for (int32_t value : values)
        zt_vek_setargumentint(first++, value);
}

// Builds the whole renderer state for the current screen size. A second call without an uninstall
// reports an assert, changes nothing and returns 0. Otherwise the result is that of the driver's
// own install when hardware is both present and requested, else the hardware capability value,
// which can be nonzero although the software back end was chosen.
int zt_eng3d_install(uint32_t flags, int32_t facecount)
{
    auto& e = ptr_teng3d;
    if (e.installed != 0) {
        zt_sys_assert("Error, eng3d is allready installed!", kSource, __LINE__);
        return 0;
    }
    e.flag = flags;
    zt_eng3d_clearcol3dinfo();
    e.screenbuffer = static_cast<uint16_t*>(zt_screen_getbuffer());
    e.installed = 1;
    // Clipping starts on whatever flags were passed; zt_eng3d_setclipping later turns it off for
    // an empty rectangle.
    e.flag |= ZT_ENG3D_CLIPPING;
    const int32_t width = zt_screen_getsizex();
    const int32_t height = zt_screen_getsizey();
    setedges(0, width - 1, 0, height - 1);
    e.zmax = ZT_ENG3D_BUCKETS;
    e.fzmax = static_cast<float>(ZT_ENG3D_BUCKETS);
    // The pitch is in bytes and the screen buffer has 16-bit pixels, hence the factor 2: a width
    // of 640 gives 1280.
    e.screenpitch = static_cast<uint32_t>(width) * 2;
    e.screenwidth = static_cast<uint32_t>(width);
    e.screenheight = static_cast<uint32_t>(height);
    // Replaces the centre that setedges has just stored, so it must come after it: a width of 640
    // gives 320 here instead of 319.
    e.centerx = static_cast<float>(width >> 1);
    e.centery = static_cast<float>(height >> 1);
    e.fov = kDefaultFov;
    updateprojection();
    const int hardware3d = zt_driver_extgetint(zt_driverext_hardware3d);
    // Must come before the first hardware() test below, so that a request the driver cannot meet
    // falls back to the software back end everywhere.
    if (hardware3d == 0)
        setflag(ZT_ENG3D_HARDWARE, false);
    e.buckets = static_cast<zt_teng3dface**>(
        zt_mem_clearallocdebug(ZT_ENG3D_BUCKETS * sizeof(zt_teng3dface*), kFile, __LINE__));
    e.lowbucket = ZT_ENG3D_NOLOWBUCKET;
    e.highbucket = ZT_ENG3D_NOHIGHBUCKET;
    zt_render_zbufferinstall();
    if (!hardware()) {
        // The software back end clips and projects here: no stored geometry, and nothing takes
        // view-space vertices.
        setflag(ZT_ENG3D_VIEWVERTEX | ZT_ENG3D_BACKENDCLIP | ZT_ENG3D_STATICGEOM | ZT_ENG3D_DYNAMICGEOM, false);
        allocatespanbuffer();
    }
    // Evaluated at install time only; the two switch functions below change the wireframe bit
    // alone and leave SINGLECHANNEL as it was set here.
    if (e.flag & ZT_ENG3D_WIREFRAME)
        e.flag |= ZT_ENG3D_SINGLECHANNEL;
    if (hardware()) {
        hardwareflags();
        hardwaretable();
    } else {
        softwaretable();
    }
    const zt_tlowdriver& low = zt_driver_getlowdriver();
    // The square roots come from the platform for both back ends, so they are filled in outside
    // the two table functions.
    e.render.sqrt = platformoperation(ZT_PLUGIN_DRIVER_SQRTCB, zt_driver_sqrt, low.sqrt);
    e.render.fastsqrt = platformoperation(ZT_PLUGIN_DRIVER_FASTSQRTCB, zt_driver_fastsqrt, low.fastsqrt);
    createpools(facecount);
    // The driver starts last, when the flags, table and pools it may rely on are in place.
    if (hardware3d != 0 && hardware())
        return zt_driver_render3dinstall();
    return hardware3d;
}

void zt_eng3d_uninstall()
{
    auto& e = ptr_teng3d;
    if (e.installed == 0) {
        zt_sys_assert("Error, eng3d is not installed!", kSource, __LINE__);
        return;
    }
    // The same condition as at the end of install, so the driver is stopped only if it was
    // started. It reads the hardware flag, which is why the flags are cleared at the very end.
    if (zt_driver_extgetint(zt_driverext_hardware3d) != 0 && hardware())
        zt_driver_render3duninstall();
    zt_mem_deallocdebug(e.buckets, kFile, __LINE__);
    e.buckets = nullptr;
    zt_render_zbufferuninstall();
    // The buffer is null with the hardware back end, which never allocates it, and after a failed
    // allocation.
    if (e.spanbuffer != nullptr)
        zt_mem_deallocdebug(e.spanbuffer, kFile, __LINE__);
    e.spanbuffer = nullptr;
    e.spanrows = 0;
    zt_memarray_free(e.pointpool);
    zt_memarray_free(e.facepool);
    e.pointpool = nullptr;
    e.facepool = nullptr;
    e.pointpoolexhausted = 0;
    e.facepoolexhausted = 0;
    e.installed = 0;
    e.flag = 0;
}

// Takes effect for an installed software back end; with hardware or before install the call is
// silently ignored.
void zt_eng3d_switchtowireframe()
{
    if (ptr_teng3d.installed != 0 && !hardware())
        ptr_teng3d.flag |= ZT_ENG3D_WIREFRAME;
}

void zt_eng3d_switchtozbuffer()
{
    if (ptr_teng3d.installed != 0 && !hardware())
        ptr_teng3d.flag &= ~ZT_ENG3D_WIREFRAME;
}

uint32_t zt_eng3d_getflag() { return ptr_teng3d.flag; }
int zt_eng3d_isinstalled() { return ptr_teng3d.installed != 0 ? 1 : 0; }
int zt_eng3d_isdisplaying() { return ptr_teng3d.displaydepth != 0 ? 1 : 0; }

// Each pointer may be null, so a caller can ask for a single component.
void zt_eng3d_getbackgroundcolor(int32_t* red, int32_t* green, int32_t* blue)
{
    if (red != nullptr)
        *red = ptr_teng3d.backgroundred;
    if (green != nullptr)
        *green = ptr_teng3d.backgroundgreen;
    if (blue != nullptr)
        *blue = ptr_teng3d.backgroundblue;
}

void zt_eng3d_setbackgroundcolor(int32_t red, int32_t green, int32_t blue)
{
    ptr_teng3d.backgroundred = clamp(red, 0, 255);
    ptr_teng3d.backgroundgreen = clamp(green, 0, 255);
    ptr_teng3d.backgroundblue = clamp(blue, 0, 255);
}

// Limits the rectangle to the current screen, records whether anything of it is visible, and
// refreshes the values that depend on the edges and the depth.
void zt_eng3d_setclipping(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax, int32_t zmax)
{
    auto& e = ptr_teng3d;
    const int32_t right = zt_screen_getsizex() - 1;
    const int32_t bottom = zt_screen_getsizey() - 1;
    xmin = xmin < 0 ? 0 : xmin;
    ymin = ymin < 0 ? 0 : ymin;
    xmax = xmax > right ? right : xmax;
    ymax = ymax > bottom ? bottom : ymax;
    // The test has to sit between the two rounds of limiting. On a 640-wide screen, xmin 700 and
    // xmax 800 become 700 and 639 here, which is empty, so clipping is switched off. The lines
    // below then pull xmin to 639, after which the rectangle would look like a valid single
    // column.
    setflag(ZT_ENG3D_CLIPPING, xmin <= xmax && ymin <= ymax);
    xmax = xmax < 0 ? 0 : xmax;
    ymax = ymax < 0 ? 0 : ymax;
    xmin = xmin > right ? right : xmin;
    ymin = ymin > bottom ? bottom : ymin;
    setedges(xmin, xmax, ymin, ymax);
    // A new height changes the size of a pixel in view space, so the scale is recomputed even
    // though the angle is the same.
    updateprojection();
    if (static_cast<float>(zmax) > static_cast<float>(ZT_ENG3D_MAXZ))
        zmax = ZT_ENG3D_MAXZ;
    if (static_cast<float>(zmax) < 1.0f)
        zmax = 1;
    // Needs zmax already limited to 1 to ZT_ENG3D_MAXZ, so that the shift and the stored depth
    // belong together.
    e.bucketshift = bucketshift(zmax);
    e.zmax = zmax;
    e.fzmax = static_cast<float>(zmax);
}

int32_t zt_eng3d_getclippingxmin() { return ptr_teng3d.xmin; }
int32_t zt_eng3d_getclippingxmax() { return ptr_teng3d.xmax; }
int32_t zt_eng3d_getclippingymin() { return ptr_teng3d.ymin; }
int32_t zt_eng3d_getclippingymax() { return ptr_teng3d.ymax; }
int32_t zt_eng3d_getclippingzmax() { return ptr_teng3d.zmax; }
int32_t zt_eng3d_getfov() { return ptr_teng3d.fov; }

void zt_eng3d_setfov(int32_t angle)
{
    // Out-of-range angles are limited rather than refused: 100 becomes 256 and 4000 becomes 3000.
    ptr_teng3d.fov = clamp(angle, kMinFov, kMaxFov);
    updateprojection();
}

float zt_eng3d_getgenericfov() { return ptr_teng3d.projectionscale; }

// Keeps the size in two places: as a float limited to 0 to 256 in the shared state, and as text in
// the system field, where it can be read back by the getter.
void zt_eng3d_setweldingsize(float size)
{
    size = size < 0.0f ? 0.0f : size > kMaxWelding ? kMaxWelding : size;
    ptr_teng3d.weldingsize = size;
    char text[ZT_STR_SIZE];
    // The field stores whole 256ths: 0.5 is written as 128 and the largest size, 256, as 65536.
    // Finer steps than 1/256 are lost when the value is read back.
    zt_str_inttodec(text, zt_str_floattoint(size * 256.0f));
    zt_tfield* field = zt_sys_getfield();
    // The key is inserted with its type the first time and only has its value replaced afterwards,
    // which avoids a duplicate key.
    if (zt_field_getnamedkeyvalue(field, kWeldingKey) == nullptr)
        zt_field_insertkey(field, kWeldingKey, text, "int1");
    else
        zt_field_setnamedkeyvalue(field, kWeldingKey, text);
}

float zt_eng3d_getweldingsize()
{
    // The field, not the float in the shared state, decides the answer, so an edited option is
    // picked up here. A stored 128 gives 0.5. If the lookup yields -1, the setter limits -1/256 to
    // 0. Going through the setter means this getter also writes the field.
    const int32_t value = zt_field_getnamedkeyint(zt_sys_getfield(), kWeldingKey, -1);
    zt_eng3d_setweldingsize(static_cast<float>(value) / 256.0f);
    return ptr_teng3d.weldingsize;
}

// Render coordinates run to 256 across the whole screen, whatever its size and the clipping
// rectangle: on a 640-wide screen, 320 becomes 128.
float zt_eng3d_convertscreentorenderx(float value)
{
    return 256.0f * value / static_cast<float>(zt_screen_getsizex());
}

float zt_eng3d_convertscreentorendery(float value)
{
    return 256.0f * value / static_cast<float>(zt_screen_getsizey());
}

// The inverse of zt_eng3d_convertscreentorenderx: 128 on a 640-wide screen gives 320 again. The
// screen size is read on each call, so both directions must run at the same resolution to cancel
// out.
float zt_eng3d_convertrendertoscreenx(float value)
{
    return value * static_cast<float>(zt_screen_getsizex()) / 256.0f;
}

float zt_eng3d_convertrendertoscreeny(float value)
{
    return value * static_cast<float>(zt_screen_getsizey()) / 256.0f;
}

int zt_eng3d_screencapture(void* pixels, int32_t width, int32_t height)
{
    if (hardware())
        return zt_driver_render3dscreencapture(pixels, width, height);
    // The software path reports no result of its own, so 0 here says nothing about success.
    zt_render_screencapture(pixels, width, height);
    return 0;
}

int zt_eng3d_updatematerial(zt_tmaterial3d* material, void* pixels, int32_t width, int32_t height)
{
    if (hardware())
        return zt_driver_render3dupdatematerial(material, pixels, width, height);
    // The software back end is given the material alone; pixels, width and height matter only to
    // the hardware driver.
    zt_render_updatematerial(material);
    return 0;
}

void zt_eng3d_screentomaterial(zt_tmaterial3d* material)
{
    if (hardware())
        zt_driver_render3dscreentomaterial(material);
    else
        zt_render_screentomaterial(material);
}

zt_tmaterial3d* zt_eng3d_getloadedmaterial(int32_t index)
{
    return zt_material3d_arraygetmaterial(ptr_teng3d.nbloadedmaterial, ptr_teng3d.loadedmaterial, index);
}

int zt_eng3d_ginstall(zt_tvek* vekclass)
{
    // Functions that take script arguments or return a value go through their own wrapper, the
    // others through noargument. A new public function needs a row here before scripts can call it
    // by name.
    static const zt_tvekbinding bindings[] = {
        {"zt_eng3d_ginstall", zt_geng3d_ginstall},
        {"zt_eng3d_install", zt_geng3d_install},
        {"zt_eng3d_uninstall", noargument<zt_eng3d_uninstall>},
        {"zt_eng3d_switchtowireframe", noargument<zt_eng3d_switchtowireframe>},
        {"zt_eng3d_switchtozbuffer", noargument<zt_eng3d_switchtozbuffer>},
        {"zt_eng3d_getflag", zt_geng3d_getflag},
        {"zt_eng3d_begin3d", noargument<zt_eng3d_begin3d>},
        {"zt_eng3d_update3d", noargument<zt_eng3d_update3d>},
        {"zt_eng3d_end3d", noargument<zt_eng3d_end3d>},
        {"zt_eng3d_flush", noargument<zt_eng3d_flush>},
        {"zt_eng3d_screencapture", zt_geng3d_screencapture},
        {"zt_eng3d_updatematerial", zt_geng3d_updatematerial},
        {"zt_eng3d_screentomaterial", zt_geng3d_screentomaterial},
        {"zt_eng3d_isinstalled", zt_geng3d_isinstalled},
        {"zt_eng3d_isdisplaying", zt_geng3d_isdisplaying},
        {"zt_eng3d_getbackgroundcolor", zt_geng3d_getbackgroundcolor},
        {"zt_eng3d_setbackgroundcolor", zt_geng3d_setbackgroundcolor},
        {"zt_eng3d_clearscreen", noargument<zt_eng3d_clearscreen>},
        {"zt_eng3d_setclipping", zt_geng3d_setclipping},
        {"zt_eng3d_getclippingxmin", zt_geng3d_getclippingxmin},
        {"zt_eng3d_getclippingxmax", zt_geng3d_getclippingxmax},
        {"zt_eng3d_getclippingymin", zt_geng3d_getclippingymin},
        {"zt_eng3d_getclippingymax", zt_geng3d_getclippingymax},
        {"zt_eng3d_getclippingzmax", zt_geng3d_getclippingzmax},
        {"zt_eng3d_convertscreentorenderx", zt_geng3d_convertscreentorenderx},
        {"zt_eng3d_convertscreentorendery", zt_geng3d_convertscreentorendery},
        {"zt_eng3d_convertrendertoscreenx", zt_geng3d_convertrendertoscreenx},
        {"zt_eng3d_convertrendertoscreeny", zt_geng3d_convertrendertoscreeny},
        {"zt_eng3d_getweldingsize", zt_geng3d_getweldingsize},
        {"zt_eng3d_setweldingsize", zt_geng3d_setweldingsize},
        {"zt_eng3d_getfov", zt_geng3d_getfov},
        {"zt_eng3d_setfov", zt_geng3d_setfov},
        {"zt_eng3d_getgenericfov", zt_geng3d_getgenericfov},
    };
    zt_vek_registerbindings(vekclass, bindings);
    // The math library, in the order of its parts, then the free faces and the collision record.
    zt_eng3dangle_ginstall(vekclass);
    zt_eng3dmatrix_ginstall(vekclass);
    zt_eng3dquatern_ginstall(vekclass);
    zt_eng3dmatrix4_ginstall(vekclass);
    zt_eng3dvector_ginstall(vekclass);
    zt_eng3dtransform_ginstall(vekclass);
    zt_eng3dvisibility_ginstall(vekclass);
    zt_eng3ddistance_ginstall(vekclass);
    zt_eng3dface_ginstall(vekclass);
    zt_eng3dcol3d_ginstall(vekclass);
    return 0;
}
