// Video streams: a sequence of frames, each a 16-bit picture and a short piece of sound, read
// from or written to a back-end chosen by the file's extension: numbered picture files with a
// WAV sound track, the engine's own chunked video file ("vid"), a WAV file alone as a
// sound-only stream, or a back-end added by a plug-in under "zt_videostream_extension". The
// rest of the module is spread over headers by topic, included at the end of this one: the vid
// file, the picture sequences with their sound companion, and the player.
//
// A stream is read only while open for reading (file mode 1) and written only while open for
// writing (file mode 0); a closed stream has no back-end left.
#pragma once
#include <cstdint>

struct zt_tvek;
struct zt_tbitmap;
struct zt_tsound;
struct zt_tplugincallback;

// Video kinds.
constexpr int ZT_VIDEOSTREAM_NONE = 0;
constexpr int ZT_VIDEOSTREAM_PCX = 1;
constexpr int ZT_VIDEOSTREAM_PKD = 8;
constexpr int ZT_VIDEOSTREAM_AVI = 9;
constexpr int ZT_VIDEOSTREAM_VID = 10;
constexpr int ZT_VIDEOSTREAM_PLUGIN = 11;
// Sound kinds.
constexpr int ZT_VIDEOSTREAM_WAV = 1;
constexpr int ZT_VIDEOSTREAM_SND = 2;

constexpr int ZT_VIDEOSTREAM_CLOSED = -1;
constexpr int ZT_VIDEOSTREAM_READ = 1;
constexpr int ZT_VIDEOSTREAM_WRITE = 0;

struct zt_tvideostream
{
    char name[512];
    void* parentclass;
    void (*deletecallback)(void* parentclass);
    int32_t filemode; // -1 closed, 1 reading, else writing
    int32_t videokind;
    int32_t soundkind;
    int32_t videocrunch;     // compression method 0..10 of vid picture frames
    int32_t soundcrunch;     // stored in vid files
    int32_t quantization;    // the lowest the vid writer may use for methods 9 and 10
    int32_t maxsizeperframe; // packed picture target; the sound block of a sound-only stream
    int32_t sizex;
    int32_t sizey;
    int32_t framepersecond; // 0: no pictures
    int32_t soundfrequency; // 0: no sound
    int32_t soundstereo;
    int32_t sampleperframe;
    zt_tbitmap* bitmap;
    zt_tsound* sound;
    int32_t soundchannel; // a player's sound track channel, -1 when none
    int32_t nbframe;
    int32_t currentframe; // last frame read or written, -1 before the first
    void* videostate;
    void* soundstate;
    zt_tplugincallback* plugin;
};

// A new empty stream: closed, before its first frame, no sound track channel.
zt_tvideostream* zt_videostream_new();
// Calls the delete callback with the parent class when set and frees the record (an open
// stream stays open).
void zt_videostream_free(zt_tvideostream* stream);
// Opens the back-end of the file's extension, after closing the stream when it is still open
// (a close that fails is said on the console): 1, or 0 with the stream cleared (its parent class
// kept).
int zt_videostream_open(zt_tvideostream* stream, const char* name, int mode);
// -1 when the file written could not be completed (the old file stays) or a plug-in's close
// answered a negative value, else 0.
int zt_videostream_close(zt_tvideostream* stream);
// The next frame into the picture and the sound: the back-end's result (the frame number, -1
// for a frame that is missing), 0 when the stream is not open for reading.
int zt_videostream_read(zt_tvideostream* stream);
// The picture and the sound as the next frame: the back-end's result, 0 when the stream is not
// open for writing.
int zt_videostream_write(zt_tvideostream* stream);
// The picture drawn into the stream's picture, converted and resized; the sound converted to
// the stream's and copied into its sound.
void zt_videostream_setbitmap(zt_tvideostream* stream, zt_tbitmap* bitmap);
void zt_videostream_setsound(zt_tvideostream* stream, zt_tsound* sound);
zt_tbitmap* zt_videostream_getbitmap(const zt_tvideostream* stream);
zt_tsound* zt_videostream_getsound(const zt_tvideostream* stream);
int zt_videostream_getnbframe(const zt_tvideostream* stream);
int zt_videostream_getframepersecond(const zt_tvideostream* stream);

// Clears the stream after a refused open: zero fields, closed, no frame, no channel; the parent
// class and its callback stay.
void zt_videostream_clear(zt_tvideostream* stream);

int zt_videostream_ginstall(zt_tvek* vekclass);

#include "engine/media/zt_videostreamplayer.hpp"
#include "engine/media/zt_videostreamsequence.hpp"
#include "engine/media/zt_videostreamvid.hpp"
