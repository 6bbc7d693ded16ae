// Actors' message queues, cloned class variables and attached sounds. The queue is an intrusive
// list of cells taken from the installed base's message free-list, newest first; the actor also
// keeps the node of its oldest message, which readers take first.
#include <cstring>

#include "engine/core/zt_list.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekclone.hpp"

namespace {
constexpr const char kFile[] = "zt_actormessage";
// Cannot clash with a stored channel, since zt_actor_pushmessage clears the sign bit and stored
// channels are never negative.
constexpr int32_t kChannelAny = -1;
constexpr int32_t kLow31 = 0x7FFFFFFF;

// Works because zt_actor_pushmessage stores the message's own address in its node.
zt_tactormessage* messageof(zt_tlist* node) { return static_cast<zt_tactormessage*>(zt_list_getpointer(node)); }

bool validslot(const zt_tactormessage* message, int slot)
{
    return message != nullptr && slot >= 0 && slot < ZT_ACTOR_MESSAGESLOTS;
}

// The slot's low 32 bits.
uint32_t lowbits(const zt_tactormessage* message, int slot) { return static_cast<uint32_t>(message->slot[slot]); }

void warnqueuelength(zt_tactor* actor)
{
    const int colour = static_cast<int>(zt_bitmap_pixelconvert24to16(128, 0, 0));
    zt_winbox_printcolorconsol("zt_actor_pushmessage() warning: More than 500 messages in actor:", colour);
    zt_winbox_printcolorconsol(actor->name, colour);
    zt_vek_setbreakpoint();
}

// The oldest message of the channel (any with kChannelAny), walking towards the newest.
zt_tlist* oldestof(zt_tactor* actor, int32_t channel)
{
    // New messages are added at the head, so going from the oldest to newer ones means stepping
    // back through the list.
    for (zt_tlist* node = actor->currentmessage; node != nullptr; node = zt_list_getlast(node))
        if (channel == kChannelAny || messageof(node)->channel == channel)
            return node;
    return nullptr;
}

// Unlinks a queued message and gives its cell back; the oldest message becomes the next newer
// one when it was this one.
void removemessage(zt_tactor* actor, zt_tlist* node)
{
    // Must come before the unlinking, while the node can still lead to its newer neighbour. If it
    // was the only message, currentmessage becomes null.
    if (node == actor->currentmessage)
        actor->currentmessage = zt_list_getlast(node);
    zt_list_delete(&actor->messagelist, node);
    // The node is part of the message cell, so it is unlinked before the cell is released.
    // Pointers to this message must not be used afterwards.
    zt_xarray_deletecurrentcelldebug(main_tbase->message, messageof(node), kFile, __LINE__);
    actor->nbmessage--;
}

// The state of an attached sound after a play answered channel.
int32_t attachedstate(uint32_t flags, int channel)
{
    // A channel of -1 means nothing is playing: a looping sound then waits, any other is over.
    if (channel != -1)
        return ZT_ACTOR_SOUNDPLAYING;
    return (flags & ZT_ACTOR_SOUNDLOOP) != 0 ? ZT_ACTOR_SOUNDWAITING : ZT_ACTOR_SOUNDNONE;
}

float squaredistance(const float* a, const float* b)
{
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

// Returns the queued message so that the caller can fill its slots, which are not written here, or
// null when the actor, the installed base or a free cell is lacking.
zt_tactormessage* zt_actor_pushmessage(zt_tactor* actor, int32_t type, int32_t flag, int32_t channel)
{
    if (actor == nullptr || main_tbase == nullptr)
        return nullptr;
    auto* message = static_cast<zt_tactormessage*>(zt_xarray_insertcelldebug(main_tbase->message, 0, kFile, __LINE__));
    if (message == nullptr)
        return nullptr;
    zt_list_setpointer(&message->node, message);
    zt_list_add(&actor->messagelist, &message->node);
    // No next node means the queue was empty, so the newest message is also the oldest.
    if (zt_list_getnext(&message->node) == nullptr)
        actor->currentmessage = &message->node;
    message->type = type;
    // Clearing the sign bit keeps flag and channel at 0 or above: a channel of -1 is stored as
    // 2147483647, which only a read with that value or with kChannelAny finds.
    message->flag = flag & kLow31;
    message->channel = channel & kLow31;
    actor->nbmessage++;
    // The length is checked in debug mode only, and the warning repeats with each push above the
    // limit.
    if (zt_sys_getdebugmode() != 0 && actor->nbmessage > ZT_ACTOR_MESSAGEWARNING)
        warnqueuelength(actor);
    return message;
}

// channel is both filter and result: -1 accepts any message and is then overwritten with the
// channel found, so a loop over all channels must set it to -1 again. The message stays queued and
// is returned again until zt_actor_popmessage removes it. When none is found the outputs are
// unchanged.
zt_tactormessage* zt_actor_getnextmessage(zt_tactor* actor, int32_t* type, int32_t* flag, int32_t* channel)
{
    if (actor == nullptr)
        return nullptr;
    zt_tlist* node = oldestof(actor, *channel);
    if (node == nullptr)
        return nullptr;
    zt_tactormessage* message = messageof(node);
    *type = message->type;
    *flag = message->flag;
    *channel = message->channel;
    return message;
}

// Returns the low half of the slot as a signed number. A null message or a slot out of range gives
// 0, which looks the same as a stored 0.
int32_t zt_actor_readmessageint(zt_tactormessage* message, int slot)
{
    return validslot(message, slot) ? static_cast<int32_t>(lowbits(message, slot)) : 0;
}

float zt_actor_readmessagefloat(zt_tactormessage* message, int slot)
{
    if (!validslot(message, slot))
        return 0.0f;
    const uint32_t bits = lowbits(message, slot);
    float value;
    // Copies the bit pattern instead of converting the number: bits 0x3F800000 become 1.0, not
    // 1065353216.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int64_t zt_actor_readmessagelong(zt_tactormessage* message, int slot)
{
    return validslot(message, slot) ? message->slot[slot] : 0;
}

void* zt_actor_readmessagevoid(zt_tactormessage* message, int slot)
{
    return reinterpret_cast<void*>(zt_actor_readmessagelong(message, slot));
}

void zt_actor_writemessagelong(zt_tactormessage* message, int slot, int64_t value)
{
    if (validslot(message, slot))
        message->slot[slot] = value;
}

void zt_actor_writemessageint(zt_tactormessage* message, int slot, int32_t value)
{
    // Widening keeps the sign, so a stored -1 reads back as -1 through zt_actor_readmessagelong
    // too.
    zt_actor_writemessagelong(message, slot, value);
}

void zt_actor_writemessagefloat(zt_tactormessage* message, int slot, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The bits are unsigned, so the upper half of the slot becomes 0.
    zt_actor_writemessagelong(message, slot, bits);
}

void zt_actor_writemessagevoid(zt_tactormessage* message, int slot, void* value)
{
    zt_actor_writemessagelong(message, slot, reinterpret_cast<int64_t>(value));
}

// Removes the oldest message of the channel and returns 0, or -1 if there is none. Passing the
// channel that zt_actor_getnextmessage has just returned removes that same message, if the queue
// has not changed in between.
int zt_actor_popmessage(zt_tactor* actor, int32_t channel)
{
    if (actor == nullptr)
        return -1;
    zt_tlist* node = oldestof(actor, channel);
    if (node == nullptr)
        return -1;
    removemessage(actor, node);
    return 0;
}

// Drops the messages whose flag is at least value. Flags are never negative, so a value of 0 or
// less empties the queue.
void zt_actor_freemessage(zt_tactor* actor, int32_t value)
{
    if (actor == nullptr)
        return;
    zt_tlist* next = nullptr;
    for (zt_tlist* node = actor->messagelist; node != nullptr; node = next) {
        // Fetched before the node can be removed, as its cell is then given back.
        next = zt_list_getnext(node);
        if (messageof(node)->flag >= value)
            removemessage(actor, node);
        else
            actor->currentmessage = node;
    }
    if (actor->messagelist == nullptr)
        actor->currentmessage = nullptr;
}

void zt_actor_clonevar(zt_tactor* actor)
{
    if (actor == nullptr || actor->vekclass == nullptr)
        return;
    const int size = zt_vek_getsizeclonedvar(actor->vekclass);
    // The block starts zeroed and belongs to the actor until zt_actor_freeclonedvar releases it.
    actor->clonedvar = zt_mem_clearallocdebug(static_cast<unsigned int>(size), kFile, __LINE__);
}

void* zt_actor_getclonedvar(zt_tactor* actor) { return actor != nullptr ? actor->clonedvar : nullptr; }

void zt_actor_freeclonedvar(zt_tactor* actor)
{
    // Frees only while vekclass is still set, so call it before the class is taken off the actor.
    if (actor == nullptr || actor->vekclass == nullptr || actor->clonedvar == nullptr)
        return;
    zt_mem_deallocdebug(actor->clonedvar, kFile, __LINE__);
    actor->clonedvar = nullptr;
}

void zt_actor_playsound(zt_tbase* base, zt_tactor* actor, const char* name, int32_t volume, int32_t pitch,
                        float distance, uint32_t flags)
{
    if (base == nullptr || actor == nullptr || name == nullptr || name[0] == 0)
        return;
    // A kept or looping sound is attached to the actor, one at a time; other sounds are played and
    // forgotten.
    const bool kept = (flags & (ZT_ACTOR_SOUNDKEEP | ZT_ACTOR_SOUNDLOOP)) != 0;
    if (kept) {
        // Must come before the fields are overwritten, since it needs the old state and channel to
        // stop the previous sound.
        zt_actor_stopsound(actor);
        zt_str_copy(actor->soundname, name);
        actor->soundvolume = volume;
        actor->soundpitch = pitch;
        actor->sounddistance = distance;
        actor->soundflag = flags;
    }
    // Squares are compared to save a root. At exactly the given distance the sound is already out
    // of range: 100 away with a distance of 100 does not play. A looping sound is then left
    // waiting.
    if (squaredistance(actor->pos, base->camerapos) >= distance * distance) {
        if (kept)
            actor->soundstate = attachedstate(flags, -1);
        return;
    }
    const int channel = zt_sound_play3d(name, base->cameraang[0], base->cameraang[1], base->cameraang[2], volume,
                                        pitch, static_cast<int>(flags), base->camerapos[0], base->camerapos[1],
                                        base->camerapos[2], actor->pos[0], actor->pos[1], actor->pos[2], distance);
    // The channel of an unattached sound is not stored, so zt_actor_stopsound cannot stop it.
    if (!kept)
        return;
    actor->soundchannel = channel;
    actor->soundstate = attachedstate(flags, channel);
}

void zt_actor_stopsound(zt_tactor* actor)
{
    if (actor == nullptr || actor->soundstate == ZT_ACTOR_SOUNDNONE)
        return;
    // A waiting sound has no channel of its own, and soundchannel may still hold an older number,
    // so only the state is reset.
    if (actor->soundstate != ZT_ACTOR_SOUNDWAITING)
        zt_sound_stop(actor->soundchannel);
    actor->soundstate = ZT_ACTOR_SOUNDNONE;
}
