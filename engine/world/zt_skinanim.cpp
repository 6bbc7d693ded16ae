// The animation table of a skin: named animations lying end to end in the key tracks of the
// level-0 scene, the sharing of those tracks with the lower levels and with other skins, and
// the counter arithmetic that keeps an actor's animation counter inside its animation.
#include <cstdint>
#include <initializer_list>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"

namespace {
constexpr const char kFile[] = "zt_skin";
constexpr int kConsolColour = 32768;
constexpr int kPrefixSize = 6;
constexpr int32_t kMorphKind = 2;
constexpr int32_t kNoBlendAnim = -1;

bool validindex(const zt_tskin* skin, int32_t index)
{
    return skin != nullptr && index >= 0 && index < skin->nbanim;
}

// The frames of an animation may change: the skin owns its level-0 tracks.
bool editable(const zt_tskin* skin) { return skin->scn3d[0] != nullptr && (skin->flag & ZT_SKIN_CLONEANIM) == 0; }

// Frames per counter unit (16.16) of the level-0 scene: its quaternion speed, else its morph speed.
uint32_t speedof(const zt_tskin* skin)
{
    const zt_tscn3d* scene = skin->scn3d[0];
    return scene->quaternspeed != 0 ? scene->quaternspeed : scene->morphspeed;
}

void updatestarts(zt_tskin* skin)
{
    int32_t start = 0;
    for (int32_t i = 0; i < skin->nbanim; i++) {
        skin->anim[i].start = start;
        start = int32_t(uint32_t(start) + uint32_t(skin->anim[i].size));
    }
}

void setanimentry(zt_tskinanim& anim, const char* name, int32_t size)
{
    zt_str_copy(anim.name, name);
    anim.name[ZT_STR_MAXLENGTH] = 0;
    anim.size = size;
    anim.event = size / 2;
}

// The level-0 prefixes come off the names of the animation scene's objects, which then match
// the skin's objects; returns the kinds of prefix found (bit k: kind k).
unsigned stripprefixes(zt_tscn3d* scene)
{
    unsigned kinds = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d* obj = &scene->obj3d[i];
        int32_t kind = 0;
        if (zt_skin_getprefixlod(obj->name, &kind) != 0)
            continue;
        kinds |= 1u << kind;
        zt_obj3d_setname(obj, obj->name + kPrefixSize);
    }
    return kinds;
}

// dst takes src's tracks; its own go first unless they are src's already or it holds none of
// its own.
void sharetracks(zt_tobj3d* dst, const zt_tobj3d* src, bool owned)
{
    if (owned && dst->quaternanim != src->quaternanim)
        zt_obj3d_freequaternanim(dst);
    dst->nbquaternanim = src->nbquaternanim;
    dst->quaternanim = src->quaternanim;
}

void droptracks(zt_tobj3d* obj)
{
    obj->nbquaternanim = 0;
    obj->quaternanim = nullptr;
}

// Frame f becomes the mean of frames f and g, or a copy of g.
void mergekey(zt_teng3dquatern& f, const zt_teng3dquatern& g, bool copy)
{
    for (float zt_teng3dquatern::*c : {&zt_teng3dquatern::x, &zt_teng3dquatern::y, &zt_teng3dquatern::z,
                                       &zt_teng3dquatern::rx, &zt_teng3dquatern::ry, &zt_teng3dquatern::rz,
                                       &zt_teng3dquatern::rw})
        f.*c = copy ? g.*c : 0.5f * (f.*c + g.*c);
}

void mergepoints(zt_tobj3dpoint* points, int32_t count, int32_t nbpoint, int32_t f, int32_t g, bool copy)
{
    if (points == nullptr || nbpoint <= 0 || int64_t(g + 1) * nbpoint > count)
        return;
    for (int32_t i = 0; i < nbpoint; i++) {
        zt_tobj3dpoint& a = points[int64_t(f) * nbpoint + i];
        const zt_tobj3dpoint& b = points[int64_t(g) * nbpoint + i];
        a = copy ? b : zt_tobj3dpoint{0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)};
    }
}

// Frame f of the camera and of every object's keys and morph frames merged with frame g; frames
// before the tracks (a start read from a file may lie there) are left alone.
void mergeframes(zt_tscn3d* scene, int32_t f, int32_t g, bool copy)
{
    if (f < 0)
        return;
    if (g < scene->nbcameraanim)
        mergekey(scene->cameraanim[f], scene->cameraanim[g], copy);
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        if (g < obj.nbquaternanim)
            mergekey(obj.quaternanim[f], obj.quaternanim[g], copy);
        mergepoints(obj.morphpoint, obj.nbmorphpoint, obj.nbpoint, f, g, copy);
        mergepoints(obj.morphnormal, obj.nbmorphnormal, obj.nbpoint, f, g, copy);
    }
}

void printwarning(const char* text, int colour) { zt_winbox_printcolorconsol(text, colour); }
} // namespace

void zt_skin_dropborrowedanim(zt_tskin* skin, int32_t lod)
{
    zt_tscn3d* level0 = skin->scn3d[0];
    zt_tscn3d* scene = skin->scn3d[lod];
    if (level0 == nullptr || scene == nullptr || lod == 0)
        return;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d* obj = &scene->obj3d[i];
        for (int32_t k = 0; obj->quaternanim != nullptr && k < level0->nbobj3d; k++)
            if (level0->obj3d[k].quaternanim == obj->quaternanim)
                droptracks(obj);
    }
}

void zt_skin_handanim(zt_tskin* skin)
{
    zt_tscn3d* level0 = skin->scn3d[0];
    zt_tscn3d* level1 = skin->scn3d[1];
    for (int32_t i = 0; i < level0->nbobj3d; i++) {
        zt_tobj3d* obj = &level0->obj3d[i];
        zt_tobj3d* heir = zt_scn3d_getnamedobj3d(level1, obj->name);
        if (heir == nullptr)
            continue;
        sharetracks(heir, obj, true);
        droptracks(obj);
    }
    zt_skin_dropborrowedanim(skin, 1);
    zt_skin_dropborrowedanim(skin, 2);
    zt_scn3d_updatenbmaxanim(level0);
    zt_scn3d_updatenbmaxanim(level1);
}

void zt_skin_insertanim(zt_tskin* skin, zt_tscn3d* scene, const char* name)
{
    if (skin == nullptr || scene == nullptr || name == nullptr || !editable(skin))
        return;
    zt_tscn3d* level0 = skin->scn3d[0];
    const unsigned kinds = stripprefixes(scene);
    if ((kinds & ~(1u << kMorphKind)) != 0)
        level0->morphspeed = 0;
    if ((kinds & (1u << kMorphKind)) != 0)
        level0->quaternspeed = 0;
    const int32_t size = zt_scn3d_getnbmaxanim(scene);
    if (size < 2)
        printwarning("zt_skin_insertanim() warning, animation must have two frames or more!",
                     static_cast<int>(zt_bitmap_pixelconvert24to16(255, 0, 0)));
    zt_scn3d_insertanim(level0, zt_scn3d_getnbmaxanim(level0), scene);
    zt_tskinanim* anim = zt_array_insertcell(&skin->nbanim, &skin->anim, skin->nbanim, kFile, __LINE__);
    if (anim == nullptr)
        return;
    setanimentry(*anim, name, size);
    anim->blendanim = kNoBlendAnim;
    updatestarts(skin);
}

void zt_skin_replaceanim(zt_tskin* skin, int32_t index, zt_tscn3d* scene, const char* name)
{
    if (!validindex(skin, index) || scene == nullptr || name == nullptr || !editable(skin))
        return;
    zt_tskinanim& anim = skin->anim[index];
    stripprefixes(scene);
    zt_scn3d_deleteanim(skin->scn3d[0], anim.start, anim.size);
    zt_scn3d_insertanim(skin->scn3d[0], anim.start, scene);
    setanimentry(anim, name, zt_scn3d_getnbmaxanim(scene));
    updatestarts(skin);
}

void zt_skin_deleteanim(zt_tskin* skin, int32_t index)
{
    if (!validindex(skin, index) || (skin->flag & ZT_SKIN_CLONEANIM) != 0)
        return;
    if (skin->scn3d[0] != nullptr)
        zt_scn3d_deleteanim(skin->scn3d[0], skin->anim[index].start, skin->anim[index].size);
    zt_array_deletecell(&skin->nbanim, &skin->anim, index, kFile, __LINE__);
    for (int32_t i = 0; i < skin->nbanim; i++) {
        int32_t& link = skin->anim[i].blendanim;
        if (link == index)
            link = kNoBlendAnim;
        else if (link > index)
            link--;
    }
    updatestarts(skin);
}

// Frame start stays, frame start + 1 goes, later frames are merged in pairs.
void zt_skin_optimizeanim(zt_tskin* skin, int32_t index)
{
    if (!validindex(skin, index) || !editable(skin) || skin->anim[index].size < 3)
        return;
    zt_tskinanim& anim = skin->anim[index];
    zt_tscn3d* scene = skin->scn3d[0];
    const int32_t n = anim.size;
    const int32_t s = anim.start;
    anim.event >>= 1;
    for (int32_t k = 1; k <= n / 2; k++) {
        if (k != 1)
            mergeframes(scene, s + k - 1, s + k, (anim.size & 1) != 0 && k == anim.size - 1);
        zt_scn3d_deleteanim(scene, s + k, 1);
        anim.size--;
    }
    updatestarts(skin);
}

void zt_skin_clonelodanim(zt_tskin* skin)
{
    if (skin == nullptr || skin->scn3d[0] == nullptr)
        return;
    zt_tscn3d* level0 = skin->scn3d[0];
    const bool owned = (skin->flag & ZT_SKIN_CLONEANIM) == 0;
    for (int32_t lod = 1; lod < ZT_SKIN_NBLOD; lod++) {
        zt_tscn3d* scene = skin->scn3d[lod];
        if (scene == nullptr)
            continue;
        for (int32_t i = 0; i < level0->nbobj3d; i++)
            if (zt_tobj3d* obj = zt_scn3d_getnamedobj3d(scene, level0->obj3d[i].name))
                sharetracks(obj, &level0->obj3d[i], owned);
        zt_scn3d_updatenbmaxanim(scene);
    }
}

// The destination's own tracks are freed first: from now on it holds the source's or none, so
// that undoing the clone frees nothing.
void zt_skin_cloneanim(zt_tskin* source, zt_tskin* destination)
{
    if (source == nullptr || destination == nullptr || source == destination ||
        ((source->flag | destination->flag) & ZT_SKIN_CLONEANIM) != 0)
        return;
    while (destination->nbanim > 0)
        zt_skin_deleteanim(destination, 0);
    zt_skin_dropborrowedanim(destination, 1);
    zt_skin_dropborrowedanim(destination, 2);
    for (zt_tscn3d* scene : destination->scn3d)
        for (int32_t i = 0; scene != nullptr && i < scene->nbobj3d; i++)
            zt_obj3d_freequaternanim(&scene->obj3d[i]);
    zt_tscn3d* from = source->scn3d[0];
    for (zt_tscn3d* scene : destination->scn3d) {
        if (from == nullptr || scene == nullptr)
            continue;
        for (int32_t i = 0; i < from->nbobj3d; i++) {
            if (zt_tobj3d* obj = zt_scn3d_getnamedobj3d(scene, from->obj3d[i].name)) {
                sharetracks(obj, &from->obj3d[i], false);
                continue;
            }
            printwarning("zt_skin_cloneanim() warning: object animation not found:", kConsolColour);
            printwarning(from->obj3d[i].name, kConsolColour);
        }
        zt_scn3d_updatenbmaxanim(scene);
    }
    zt_array_copy(&destination->nbanim, &destination->anim, source->nbanim, source->anim, kFile, __LINE__);
    destination->flag |= ZT_SKIN_CLONEANIM;
}

void zt_skin_uncloneanim(zt_tskin* skin)
{
    if (skin == nullptr || (skin->flag & ZT_SKIN_CLONEANIM) == 0)
        return;
    for (zt_tscn3d* scene : skin->scn3d) {
        if (scene == nullptr)
            continue;
        for (int32_t i = 0; i < scene->nbobj3d; i++)
            droptracks(&scene->obj3d[i]);
        zt_scn3d_updatenbmaxanim(scene);
    }
    zt_array_free(&skin->nbanim, &skin->anim, kFile, __LINE__);
    skin->flag &= ~ZT_SKIN_CLONEANIM;
}

// ---------------------------------------------------------------------------------------------
// Counters.

uint32_t zt_skin_initanim(const zt_tskin* skin, int32_t index)
{
    if (!validindex(skin, index) || skin->scn3d[0] == nullptr)
        return 0;
    const uint32_t speed = speedof(skin);
    return speed != 0 ? (uint32_t(skin->anim[index].start) << 16) / speed : 0;
}

// Positions are in 1/256 frames and compared as signed values; without a level-0 scene the
// counter stays.
int zt_skin_updateanim(const zt_tskin* skin, int32_t index, uint32_t previous, uint32_t* counter)
{
    if (skin == nullptr || skin->nbanim <= 0 || counter == nullptr || skin->scn3d[0] == nullptr)
        return 0;
    const zt_tskinanim& anim = skin->anim[validindex(skin, index) ? index : 0];
    const uint32_t speed = speedof(skin);
    const int32_t p = int32_t((*counter * speed) >> 8);
    const int32_t q = int32_t((previous * speed) >> 8);
    const int32_t s = int32_t(uint32_t(anim.start) << 8);
    const int32_t l = int32_t((uint32_t(anim.size) << 8) - 256u);
    const int32_t e = int32_t(uint32_t(s) + (uint32_t(anim.event) << 8));
    int flags = 0;
    int32_t position = s;
    bool moved = p < s;
    if (!moved && int64_t(p) >= int64_t(s) + l) {
        moved = true;
        flags = ZT_SKIN_EVENTEND;
        if (l > 0)
            position = int32_t(uint32_t(s) + uint32_t((int64_t(p) - s) % l));
        if (position >= e)
            flags |= ZT_SKIN_EVENTFRAME;
    } else if (!moved && q < e && p >= e) {
        flags = ZT_SKIN_EVENTFRAME;
    }
    if (moved)
        *counter = speed != 0 ? (uint32_t(position) << 8) / speed : 0;
    return flags;
}

float zt_skin_initanimblend(const zt_tskin* skin, int32_t from, int32_t to)
{
    if (!validindex(skin, from) || !validindex(skin, to))
        return 0.0f;
    struct
    {
        int32_t mode;
        float factor;
    } constexpr kFactors[] = {{3, 1.0f}, {2, 0.75f}, {1, 0.5f}};
    for (const auto& f : kFactors)
        if (skin->anim[to].blend == f.mode || skin->anim[from].blend == f.mode)
            return f.factor;
    return 0.0f;
}

int32_t zt_skin_initanimblendanim(const zt_tskin* skin, int32_t current, int32_t next)
{
    if (!validindex(skin, current) || !validindex(skin, next))
        return next;
    const int32_t link = skin->anim[next].blendanim;
    return link != kNoBlendAnim ? link : current;
}

// ---------------------------------------------------------------------------------------------
// Table entries.

int32_t zt_skin_getnbanim(const zt_tskin* skin) { return skin != nullptr ? skin->nbanim : 0; }

int32_t zt_skin_getnamedanim(const zt_tskin* skin, const char* name)
{
    for (int32_t i = 0; skin != nullptr && name != nullptr && i < skin->nbanim; i++)
        if (zt_str_cmpcase(skin->anim[i].name, name) == 0)
            return i;
    return -1;
}

char* zt_skin_getanimname(zt_tskin* skin, int32_t index)
{
    return validindex(skin, index) ? skin->anim[index].name : nullptr;
}

void zt_skin_setanimname(zt_tskin* skin, int32_t index, const char* name)
{
    if (!validindex(skin, index) || name == nullptr)
        return;
    zt_str_copy(skin->anim[index].name, name);
    skin->anim[index].name[ZT_STR_MAXLENGTH] = 0;
}

int32_t zt_skin_getanimstart(const zt_tskin* skin, int32_t index)
{
    return validindex(skin, index) ? skin->anim[index].start : 0;
}

int32_t zt_skin_getanimsize(const zt_tskin* skin, int32_t index)
{
    return validindex(skin, index) ? skin->anim[index].size : 0;
}

int32_t zt_skin_getanimblend(const zt_tskin* skin, int32_t index)
{
    return validindex(skin, index) ? skin->anim[index].blend : 0;
}

void zt_skin_setanimblend(zt_tskin* skin, int32_t index, int32_t blend)
{
    if (validindex(skin, index))
        skin->anim[index].blend = blend;
}

int32_t zt_skin_getanimblendanim(const zt_tskin* skin, int32_t index)
{
    return validindex(skin, index) ? skin->anim[index].blendanim : kNoBlendAnim;
}

void zt_skin_setanimblendanim(zt_tskin* skin, int32_t index, int32_t blendanim)
{
    if (!validindex(skin, index))
        return;
    skin->anim[index].blendanim = blendanim < kNoBlendAnim || blendanim >= skin->nbanim ? kNoBlendAnim : blendanim;
}
