// Films of numbered picture files (kinds 1 to 8: pcx, iff, bmp, gif, tga, dds, pkr, pkd), with
// a WAV file as their sound track, and the WAV sound companion, which also serves a WAV file
// opened alone as a sound-only stream. Frame n is the first file of the forms base + n,
// base + "0" + n, ... base + "00000" + n, followed by the kind's extension. Writing makes
// gif, tga, pkr and pkd sequences named base + n; the other kinds, avi and the snd companion
// have no working back-end.
#pragma once

struct zt_tvideostream;

// The extension of a picture kind 1..8.
const char* zt_videostream_sequenceextension(int kind);
int zt_videostream_opensequence(zt_tvideostream* stream, const char* name, int mode);
int zt_videostream_readsequence(zt_tvideostream* stream);
int zt_videostream_writesequence(zt_tvideostream* stream);
void zt_videostream_closesequence(zt_tvideostream* stream);

// The WAV companion: samples per frame from the frame rate (15 while none is set) of a
// picture sequence, or from the maximum size per frame of a sound-only stream. Only 16-bit data
// in 1 or 2 channels are taken.
int zt_videostream_openwav(zt_tvideostream* stream, const char* name, int mode);
// Fills the stream's sound from the data, going round at their end; 0.
int zt_videostream_readwav(zt_tvideostream* stream);
void zt_videostream_closewav(zt_tvideostream* stream);
