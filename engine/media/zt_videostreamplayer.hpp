// The video player: shows an open stream on the 2D screen frame by frame in real time, with its
// sound through the platform's double buffer or as a sound track on a platform channel, and
// runs a whole film to its end with skip keys. Pictures and the back buffer are both RGB565
// stored little-endian, so pixels are copied and zoomed unchanged.
#pragma once
#include <cstdint>

struct zt_tvideostream;

// Flags of a player.
constexpr int ZT_VIDEOPLAYER_DRAW = 2;
constexpr int ZT_VIDEOPLAYER_ZOOM = 4;
constexpr int ZT_VIDEOPLAYER_NOSKIP = 8;

struct zt_tvideoplayer
{
    zt_tvideostream* stream; // not owned
    char audiostream[512];   // a separate sound file to play as the sound track
    int32_t flags;
    int32_t offsetx;
    int32_t offsety;
    int32_t time; // milliseconds toward the next frame
};

// A player placed on the screen, or null for a stream with neither picture nor sound.
zt_tvideoplayer* zt_videostream_newplayer(zt_tvideostream* stream, int flags);
void zt_videostream_setplayeraudiostream(zt_tvideoplayer* player, const char* name);
// One real-time step: 1 when a frame was read (and drawn), 0 when it is not yet time.
int zt_videostream_streamplayer(zt_tvideoplayer* player);
// Plays the stream to its last frame, or until a skip key is pressed and let go.
void zt_videostream_runplayer(zt_tvideoplayer* player);
void zt_videostream_freeplayer(zt_tvideoplayer* player);
// Milliseconds of one frame: a frame of pictures, or for a sound-only stream its block of
// sound; 0 when there is neither.
int zt_videostream_frameperiod(const zt_tvideostream* stream);
