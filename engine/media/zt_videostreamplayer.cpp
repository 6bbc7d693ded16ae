#include "engine/media/zt_videostreamplayer.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_videostream.hpp"
#include "engine/platform/zt_joystick.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"

namespace {
constexpr const char kFile[] = "zt_videostreamplayer.cpp";
constexpr int kSkipKeys[] = {27, 32, 13}; // Escape, Space, Enter
constexpr int kFullVolume = 255;
constexpr int kOwnPitch = 256;
constexpr int kKeepChannel = 2;

// Reading the typed key takes it: it is read once and compared with each skip key.
bool skipdown()
{
    const int typed = zt_keyboard_inkey();
    for (int key : kSkipKeys)
        if (typed == key || zt_keyboard_getkey(key) != 0)
            return true;
    return zt_joystick_getbutton(0, 0) != 0 || zt_joystick_getbutton(0, 1) != 0 || zt_mouse_getleftbutton() != 0 ||
           zt_mouse_getrightbutton() != 0;
}

// Whether the step may read a frame now, by the clock the stream has: its sound track's
// position, the platform's double buffer, or the frame timer.
bool due(zt_tvideoplayer* p)
{
    zt_tvideostream* s = p->stream;
    const int position = s->soundchannel != -1 ? zt_sound_getpos(s->soundchannel) : 0;
    if (position >= 1) {
        // The channel's position counts samples.
        p->time = s->framepersecond > 0 ? s->currentframe * 1000 / s->framepersecond
                                        : s->currentframe * zt_videostream_frameperiod(s);
        const int frequency = zt_sound_getfreq(s->sound);
        const int64_t soundtime = frequency > 0 ? int64_t{position} * 1000 / frequency : 0;
        return p->time < soundtime;
    }
    if (s->sound != nullptr && s->soundchannel == -1 && zt_driver_issoundenabled() != 0)
        return zt_driver_soundwritedoublebuffer(zt_sound_getbuffer(s->sound), kFullVolume, 0) != 0;
    p->time += zt_driver_gettimer();
    const int period = zt_videostream_frameperiod(s);
    if (p->time < period)
        return false;
    p->time = period > 0 ? p->time % period : 0;
    return true;
}

// The picture on the back buffer: zoomed to the whole screen, or centred and cut to it.
void draw(const zt_tvideoplayer* p)
{
    const zt_tbitmap* b = p->stream->bitmap;
    auto* screen = static_cast<uint16_t*>(zt_screen_getbuffer());
    if (b == nullptr || screen == nullptr)
        return;
    const int sw = zt_screen_getsizex(), sh = zt_screen_getsizey();
    const auto* picture = reinterpret_cast<const uint16_t*>(b->picture);
    if ((p->flags & ZT_VIDEOPLAYER_ZOOM) != 0) {
        zt_dsp_boxzoom16(picture, b->sizex, b->sizey, screen, sw, sh);
        return;
    }
    const int rows = b->sizey < sh ? b->sizey : sh;
    const int columns = b->sizex < sw ? b->sizex : sw;
    const int screenrow = sh > b->sizey ? (sh - b->sizey) / 2 : 0;
    const int picturerow = b->sizey > sh ? (b->sizey - sh) / 2 : 0;
    const int screencolumn = sw > b->sizex ? (sw - b->sizex) / 2 : 0;
    const int picturecolumn = b->sizex > sw ? (b->sizex - sw) / 2 : 0;
    for (int y = 0; y < rows; y++)
        zt_dsp_move(picture + int64_t{picturerow + y} * b->sizex + picturecolumn,
                    screen + int64_t{screenrow + y} * sw + screencolumn, columns * 2);
}

// The sound track of a stream without frame sound: the player's audio stream, else the
// stream's name with ".snd", started on a kept channel.
void starttrack(zt_tvideoplayer* p)
{
    zt_tvideostream* s = p->stream;
    s->soundchannel = -1;
    if (s->soundfrequency != 0)
        return;
    char name[ZT_STR_SIZE];
    zt_str_copy(name, p->audiostream);
    if (name[0] == 0) {
        zt_str_copy(name, s->name);
        zt_str_append(name, ".snd");
    }
    zt_tsound* track = zt_sound_load(name);
    if (track == nullptr)
        return;
    zt_sound_free(s->sound);
    s->sound = track;
    s->soundchannel = zt_sound_playvoice2d(track, kFullVolume, kOwnPitch, 0, kKeepChannel);
    if (s->soundchannel == -1) {
        zt_sound_free(track);
        s->sound = nullptr;
    }
}

void stoptrack(zt_tvideostream* s)
{
    if (s->soundchannel == -1)
        return;
    zt_sound_free(s->sound);
    s->sound = nullptr;
    zt_sound_stop(s->soundchannel);
    s->soundchannel = -1;
}
} // namespace

int zt_videostream_frameperiod(const zt_tvideostream* s)
{
    if (s->framepersecond > 0)
        return 1000 / s->framepersecond;
    // A stream of sound alone steps by the duration of its block of sound.
    return s->soundfrequency > 0 ? static_cast<int>(int64_t{s->sampleperframe} * 1000 / s->soundfrequency) : 0;
}

zt_tvideoplayer* zt_videostream_newplayer(zt_tvideostream* s, int flags)
{
    if (s == nullptr || (s->bitmap == nullptr && s->sound == nullptr))
        return nullptr;
    auto* p = static_cast<zt_tvideoplayer*>(zt_mem_clearallocdebug(sizeof(zt_tvideoplayer), kFile, __LINE__));
    p->stream = s;
    p->flags = flags;
    if (const zt_tbitmap* b = s->bitmap) {
        const int sw = zt_screen_getsizex(), sh = zt_screen_getsizey();
        if (b->sizex == sw && b->sizey == sh)
            p->flags &= ~ZT_VIDEOPLAYER_ZOOM;
        else if (b->sizex > sw || b->sizey > sh)
            p->flags |= ZT_VIDEOPLAYER_ZOOM;
        if ((p->flags & ZT_VIDEOPLAYER_ZOOM) == 0) {
            p->offsetx = (sw - b->sizex) >> 1;
            p->offsety = (sh - b->sizey) >> 1;
        }
    }
    if (s->sound != nullptr && zt_driver_soundinitdoublebuffer(zt_sound_getbuffer(s->sound), zt_sound_getfreq(s->sound),
                                                               zt_sound_getstereo(s->sound), zt_sound_getsize(s->sound),
                                                               kFullVolume, 0) == -1) {
        s->soundfrequency = 0;
        zt_sound_free(s->sound);
        s->sound = nullptr;
    }
    return p;
}

void zt_videostream_setplayeraudiostream(zt_tvideoplayer* p, const char* name)
{
    if (p != nullptr)
        zt_str_copy(p->audiostream, name);
}

int zt_videostream_streamplayer(zt_tvideoplayer* p)
{
    if (p == nullptr || !due(p))
        return 0;
    zt_videostream_read(p->stream);
    if ((p->flags & ZT_VIDEOPLAYER_DRAW) != 0)
        draw(p);
    return 1;
}

void zt_videostream_runplayer(zt_tvideoplayer* p)
{
    if (p == nullptr)
        return;
    zt_tvideostream* s = p->stream;
    const bool skippable = (p->flags & ZT_VIDEOPLAYER_NOSKIP) == 0;
    bool wasdown = skippable && skipdown();
    starttrack(p);
    for (;;) {
        if (zt_videostream_streamplayer(p) != 0)
            zt_screen_flush();
        else
            zt_driver_readinput();
        zt_sound_mixer();
        if (s->currentframe == s->nbframe - 1)
            break;
        if (skippable) {
            // A skip is a press followed by a release.
            const bool down = skipdown();
            if (!down && wasdown)
                break;
            wasdown = down;
        }
    }
    stoptrack(s);
}

void zt_videostream_freeplayer(zt_tvideoplayer* p)
{
    if (p == nullptr)
        return;
    if (p->stream->sound != nullptr)
        zt_driver_soundresetdoublebuffer();
    zt_mem_deallocdebug(p, kFile, __LINE__);
}
