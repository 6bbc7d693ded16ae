/*
 * Runs a 3D frame, from zt_eng3d_begin3d through the queued faces to zt_eng3d_end3d and the flush.
 * Begin empties the lists and tidies the pools, zt_eng3d_addfacetowzlist sorts each face into a
 * depth bucket or the multi-pass list or draws it at once, and end drains the multi-pass list
 * before the buckets. Begin and end may nest; only the outermost pair does the work. Lists, pools
 * and back-end callbacks live in ptr_teng3d, and a face handed over belongs to this code until it
 * is released to its pool.
 */
#include "engine/render3d/zt_eng3dframe.hpp"

#include "engine/core/zt_memarray.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_rendersoft.hpp"
#include "engine/render3d/zt_renderzbuffer.hpp"

namespace {
constexpr const char kSource[] = "zt_eng3d";

bool hardware() { return (ptr_teng3d.flag & ZT_ENG3D_HARDWARE) != 0; }
bool backendclip() { return (ptr_teng3d.flag & ZT_ENG3D_BACKENDCLIP) != 0; }

// The sorted render modes: every mode whose faces are blended.
bool sorted(const zt_teng3dface* face) { return (zt_render_flag[zt_eng3d_rendermode(face->render[0])] & 2) != 0; }

// A fan of n points has n - 2 triangles, so a quad with three channels counts as 6.
void count(const zt_teng3dface* face, int channels)
{
    zt_profile_addelementcount(ZT_PROFILE_NBFACEFAN, 1);
    zt_profile_addelementcount(ZT_PROFILE_NBTRIANGLE, (face->nbpoint - 2) * channels);
}

// Every channel of the face, counted, then released.
void drawall(zt_teng3dface* face)
{
    for (int c = 0; c < face->nbchannel; c++)
        zt_eng3d_draw3d(face, c);
    count(face, face->nbchannel);
    zt_eng3d_releaseface(face);
}

// A face has a single next link, so it can be in one list at a time. Pushing at the head makes
// lists run newest first.
void push(zt_teng3dface*& head, zt_teng3dface* face)
{
    face->next = head;
    head = face;
}

// Counts bucketed and multi-pass faces together, but reaching the pool size drains only the
// multi-pass list; bucketed faces wait for zt_eng3d_end3d.
void countqueued()
{
    auto& e = ptr_teng3d;
    if (++e.queuedfaces >= e.facepoolsize) {
        zt_eng3d_update3d();
        e.queuedfaces = 0;
    }
}

void clearlists()
{
    auto& e = ptr_teng3d;
    e.multipass[0] = e.multipass[1] = e.multipass[2] = nullptr;
    // Only the range touched since the last clearing is wiped. The list heads are just forgotten
    // here; cells still in use are reclaimed by checkpool.
    if (e.buckets != nullptr && e.lowbucket <= e.highbucket)
        for (int32_t i = e.lowbucket; i <= e.highbucket; i++)
            e.buckets[i] = nullptr;
    e.lowbucket = ZT_ENG3D_NOLOWBUCKET;
    e.highbucket = ZT_ENG3D_NOHIGHBUCKET;
    e.queuedfaces = 0;
}

// A pool with cells still in use between frames is reclaimed and reported; a pool that ran
// short in the last frame grows by a quarter.
void checkpool(zt_tmemarray*& pool, uint32_t& exhausted, unsigned int cellsize, const char* message)
{
    if (pool == nullptr)
        return;
    if (zt_memarray_getnbusedcell(pool) != 0) {
        zt_memarray_reinit(pool);
        zt_sys_assert(message, kSource, __LINE__);
    }
    if (exhausted != 0) {
        // Growing replaces the pool, which invalidates all pointers into it, so the lists must be
        // empty by now. 1000 cells become 1250.
        const int n = zt_memarray_getnbtotalcell(pool);
        zt_memarray_free(pool);
        pool = zt_memarray_new(cellsize, n + n / 4);
        exhausted = 0;
    }
}

// Hardware multi-pass drain: channel pass of every face of from; faces with more channels move
// to the head of to, the others are released.
void pass(zt_teng3dface* from, int channel, zt_teng3dface*& to)
{
    while (from != nullptr) {
        // The link is saved first, because push overwrites it and release gives the cell back.
        zt_teng3dface* next = from->next;
        zt_eng3d_draw3d(from, channel);
        if (channel == 0)
            count(from, 1);
        if (from->nbchannel > channel + 1 && channel < ZT_ENG3D_CHANNELS - 1)
            push(to, from);
        else
            zt_eng3d_releaseface(from);
        from = next;
    }
}
} // namespace

// Returns the points first, reading each link before its cell goes back, then the face. The face
// must already be out of every list.
void zt_eng3d_releaseface(zt_teng3dface* face)
{
    auto& e = ptr_teng3d;
    zt_teng3dpoint* point = face->firstpoint;
    for (int i = 0; i < face->nbpoint && point != nullptr; i++) {
        zt_teng3dpoint* next = point->next;
        zt_memarray_dealloc(e.pointpool, point);
        point = next;
    }
    zt_memarray_dealloc(e.facepool, face);
}

// Takes no cells; it only checks that enough are free. A shortage sets the flag that makes
// checkpool enlarge that pool at the next outermost begin.
bool zt_eng3d_reservefaces(int faces, int points)
{
    auto& e = ptr_teng3d;
    if (e.facepool == nullptr || e.pointpool == nullptr)
        return false;
    if (zt_memarray_getnbfreecell(e.facepool) < faces) {
        e.facepoolexhausted = 1;
        return false;
    }
    if (zt_memarray_getnbfreecell(e.pointpool) < points) {
        e.pointpoolexhausted = 1;
        return false;
    }
    return true;
}

void zt_eng3d_begin3d()
{
    auto& e = ptr_teng3d;
    if (++e.displaydepth != 1)
        return;
    zt_profile_beginelementtime(ZT_PROFILE_FLUSH);
    // Must come before the pool checks, which may free the cells that the lists still point to.
    clearlists();
    checkpool(e.pointpool, e.pointpoolexhausted, sizeof(zt_teng3dpoint),
              "Error detected, eng3d pointglobal not empty!");
    checkpool(e.facepool, e.facepoolexhausted, sizeof(zt_teng3dface), "Error detected, eng3d faceglobal not empty!");
    zt_profile_endelementtime(ZT_PROFILE_FLUSH);
    // This timing stays open until the matching zt_eng3d_end3d closes it.
    zt_profile_beginelementtime(ZT_PROFILE_RENDER);
    if (e.render.start != nullptr)
        e.render.start();
}

void zt_eng3d_addfacetowzlist(zt_teng3dface* face, int32_t depth)
{
    auto& e = ptr_teng3d;
    if (depth < 1)
        depth = 1;
    // With a shift of 4, depth 100 lands in bucket 6; anything beyond the range shares the last
    // bucket.
    int32_t bucket = depth >> e.bucketshift;
    if (bucket >= ZT_ENG3D_BUCKETS)
        bucket = ZT_ENG3D_BUCKETS - 1;
    // Without a bucket array, blended faces take the same routes as the others.
    if (sorted(face) && e.buckets != nullptr) {
        push(e.buckets[bucket], face);
        if (bucket < e.lowbucket)
            e.lowbucket = bucket;
        if (bucket > e.highbucket)
            e.highbucket = bucket;
        countqueued();
    } else if (backendclip() && face->nbchannel > 1) {
        push(e.multipass[0], face);
        countqueued();
    } else if (backendclip()) {
        zt_eng3d_draw3d(face, 0);
        count(face, 1);
        zt_eng3d_releaseface(face);
    } else {
        drawall(face);
    }
}

// Shaded modes scale the point's colour by the channel's colour: 128 with 255 gives 127.5. The
// other modes use the channel's colour alone.
void zt_eng3d_vertex3d(const zt_teng3dface* face, int c, const zt_teng3dpoint* p)
{
    const int mode = zt_eng3d_rendermode(face->render[c]);
    const float red = face->color[c][1];
    const float green = face->color[c][2];
    const float blue = face->color[c][3];
    const bool shaded = (mode >= 7 && mode < 12) || mode >= 19;
    if (shaded)
        ptr_teng3d.render.vertex(p->x, p->y, p->z, p->red * red / 256.0f, p->green * green / 256.0f,
                                 p->blue * blue / 256.0f, p->u[c], p->v[c]);
    else
        ptr_teng3d.render.vertex(p->x, p->y, p->z, red, green, blue, p->u[c], p->v[c]);
}

// Draws one channel as one fan and does not release the face, so that further channels can follow.
void zt_eng3d_draw3d(const zt_teng3dface* face, int c)
{
    auto& r = ptr_teng3d.render;
    if (r.shader == nullptr)
        return;
    r.shader(face->material[c], face->color[c][0], zt_eng3d_rendermode(face->render[c]), 1);
    r.begin(face->nbpoint);
    const zt_teng3dpoint* p = face->firstpoint;
    for (int i = 0; i < face->nbpoint && p != nullptr; i++, p = p->next)
        zt_eng3d_vertex3d(face, c, p);
    r.end();
}

void zt_eng3d_update3d()
{
    auto& e = ptr_teng3d;
    zt_teng3dface* list = e.multipass[0];
    // The head is detached before drawing, so the list is empty again for new faces.
    e.multipass[0] = nullptr;
    if (list == nullptr)
        return;
    if (!hardware()) {
        while (list != nullptr) {
            zt_teng3dface* next = list->next;
            drawall(list);
            list = next;
        }
        return;
    }
    // Hardware draws channel 0 of all faces, then channel 1, and so on, with lists 1 and 2 taking
    // turns. Each is emptied before the next pass pushes into it. A face with three channels is
    // drawn by the first three passes and released in the third.
    pass(list, 0, e.multipass[1]);
    list = e.multipass[1];
    e.multipass[1] = nullptr;
    pass(list, 1, e.multipass[2]);
    list = e.multipass[2];
    e.multipass[2] = nullptr;
    pass(list, 2, e.multipass[1]);
    list = e.multipass[1];
    e.multipass[1] = nullptr;
    zt_teng3dface* none = nullptr;
    pass(list, 3, none);
}

void zt_eng3d_end3d()
{
    auto& e = ptr_teng3d;
    e.displaydepth--;
    if (e.displaydepth < 0) {
        e.displaydepth = 0;
        zt_sys_assert("Error, zt_eng3d::start3d() was not called!", kSource, __LINE__);
        return;
    }
    if (e.displaydepth > 0)
        return;
    // The multi-pass faces go first so that the blended ones are laid over them.
    zt_eng3d_update3d();
    // From the highest bucket down, so farther faces are drawn before nearer ones; within a bucket
    // the last one added comes first.
    if (e.buckets != nullptr)
        for (int32_t i = e.highbucket; i >= e.lowbucket; i--) {
            zt_teng3dface* face = e.buckets[i];
            while (face != nullptr) {
                zt_teng3dface* next = face->next;
                drawall(face);
                face = next;
            }
        }
    if (e.render.stop != nullptr)
        e.render.stop();
    zt_profile_endelementtime(ZT_PROFILE_RENDER);
}

namespace {
// The profiler's overlay over the finished frame: 3D sprites in a frame of their own, unmeasured,
// with the hardware back end; bars and debug text in the back buffer with the software one.
void profileoverlay()
{
    if (!hardware()) {
        zt_profile_fastdisplay3d();
        return;
    }
    zt_profile_lock();
    zt_eng3d_begin3d();
    zt_profile_display3d();
    zt_eng3d_end3d();
    zt_profile_unlock();
}
} // namespace

void zt_eng3d_flush()
{
    auto& e = ptr_teng3d;
    // An unclosed frame is reported, but the flush still goes on.
    if (e.displaydepth != 0)
        zt_sys_assert("Error, zt_eng3d::end3d() was not called!", kSource, __LINE__);
    if (zt_profile_isenabled() != 0)
        profileoverlay();
    // Clearing follows the overlay, which would otherwise have no figures of the finished frame to
    // show.
    zt_profile_clear();
    zt_profile_beginelementtime(ZT_PROFILE_FLUSH);
    if (e.render.flush != nullptr)
        e.render.flush();
    zt_profile_endelementtime(ZT_PROFILE_FLUSH);
    e.debugtextcursor = 0;
}

void zt_eng3d_clearscreen()
{
    // The software depth buffer is reset only once the engine is installed.
    if (!hardware() && ptr_teng3d.installed != 0)
        zt_render_zbufferreset();
    if (ptr_teng3d.render.clearscreen != nullptr)
        ptr_teng3d.render.clearscreen();
}
