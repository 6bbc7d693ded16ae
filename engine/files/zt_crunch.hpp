// Compression methods. A packed stream carries neither its method nor its unpacked size: the
// container stores both and hands them to the decoder. A packer's destination holds
// zt_crunch_getsize(n) bytes for n input bytes.
//
// Methods built so far: 0 (stored) and 3 (byte LZ, the method of packed strings).
#pragma once

// No stream of any method unpacks to more than this many bytes per stored byte; loaders refuse
// a claimed unpacked size above stored x this before allocating for it.
constexpr int ZT_CRUNCH_MAXRATIO = 512;

int zt_crunch_getsize(int n);

// 1 when this build packs and unpacks the method, 0 otherwise.
int zt_crunch_isavailable(int method);

// Packs *size bytes of source (after history bytes of preset dictionary for method 3) into
// destination; *size receives the packed size. reserved is unused. Unknown methods do nothing.
void zt_crunch_pack(const void* source, void* reserved, void* destination, int history, int* size, int method);
// Unpacks size bytes and advances both pointers. The stream is trusted: use it only on data
// this program packed itself. Unknown methods do nothing.
void zt_crunch_unpack(const unsigned char** source, unsigned char** destination, int size, int method);

// Unpacks a stream that came from outside (a file): 0 when exactly size bytes were produced
// from at most stored bytes of source; -1, with the destination zero-filled, when the stream
// would read past its stored bytes, copy from before the destination or overrun size, or when
// the method is not available.
int zt_crunch_unpackcheck(const void* source, int stored, void* destination, int size, int method);

void zt_crunch_pack3(const unsigned char* source, unsigned char* destination, int history, int* size);
void zt_crunch_unpack3(const unsigned char** source, unsigned char** destination, int size);
