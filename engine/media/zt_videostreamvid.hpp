// The engine's video file (extension "vid"): one "ZTVD" chunk holding "VERS" (at least 6242),
// "NAME", "SIZX", "SIZY", "PACK" (picture compression method 0..10), "NBFR" (frame count,
// patched at close), "FSEC", "SFRE", "SAMP", "STER" and "SCRU", then per frame a "VIDE" chunk
// (the picture packed with PACK; methods 9 and 10 against the previous frame) when the stream
// has pictures, and a "SOUN" chunk (the frame's samples in the level-4 sound codec alone) when
// it has sound.
//
// The writer adapts the quantisation of methods 9 and 10 toward the stream's maximum size per
// frame and decodes what it wrote, so that its picture holds what a reader will see. Reading
// wraps around at the frame count; a frame whose chunks are missing or damaged reads as -1.
#pragma once

struct zt_tvideostream;

constexpr int ZT_VIDEOSTREAM_VIDVERSION = 6242;
constexpr int ZT_VIDEOSTREAM_MAXQUANTIZATION = 256;

int zt_videostream_openvid(zt_tvideostream* stream, const char* name, int mode);
int zt_videostream_readvid(zt_tvideostream* stream);
int zt_videostream_writevid(zt_tvideostream* stream);
// -1 when the file written could not be completed (the old file stays), else 0.
int zt_videostream_closevid(zt_tvideostream* stream);
// The quantisation after a frame packed to size bytes, against the maximum size per frame:
// raised by 1 to 5 (at most 256) above 9/8 of it, lowered by 1 (not below lowest) at 7/8 of
// it or less.
int zt_videostream_adaptquantization(int quantization, int size, int maxsize, int lowest);
