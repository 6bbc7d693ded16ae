// Compression methods 0 to 5. A packed stream carries neither its method nor its unpacked size:
// the container stores both and hands them to the decoder. A packer's destination holds
// zt_crunch_getsize(n) bytes for n input bytes.
//
//   0 stored            the bytes as they are
//   1 byte run-length   groups of literals and runs
//   2 run-length+Huffman 4-byte length of the method-1 stream, then that stream coded by method 4
//   3 byte LZ           groups of literals and back-references
//   4 Huffman           weight table, then one code per byte
//   5 LZ+Huffman        the method-3 stream coded by method 4 (no length between)
//
// Every decoder is told the packed length as well as the unpacked size and never reads or
// writes outside those buffers: a stream that would read past its packed bytes, reach before
// its history, or not end exactly at the unpacked size is refused (-1, destination zero-filled,
// pointers left where they were).
#pragma once
#include <cstdint>

constexpr int ZT_CRUNCH_MAXMETHOD = 5;

// No stream of any method unpacks to more than this many bytes per stored byte; loaders refuse
// a claimed unpacked size above stored x this before allocating for it.
constexpr int ZT_CRUNCH_MAXRATIO = 512;

// Largest input a packer takes (for methods 3 and 5, history included), so that the packers'
// buffers and indexes stay inside 32-bit sizes. Packers leave larger inputs alone, as they do an
// unknown method.
constexpr int ZT_CRUNCH_MAXSIZE = 1 << 29;

// Huffman tree node: a leaf (symbol 0 to 255) or an inner node (symbol -1).
struct zt_tcrunchnode
{
    int32_t symbol;
    uint32_t weight; // occurrences (leaf) or the sum of the two children
    int32_t length;  // code length in bits (packer)
    zt_tcrunchnode* child[2];
    zt_tcrunchnode* parent;
    zt_tcrunchnode* previous; // links of the working list while the tree is built
    zt_tcrunchnode* next;
};

// Bits resolved by one look-up of the decoding table.
constexpr int ZT_CRUNCH_TABLEBITS = 10;

// One entry of the decoding table: the symbol of a code of at most ZT_CRUNCH_TABLEBITS bits and
// its length, or (leaf 0) the inner node reached after ZT_CRUNCH_TABLEBITS bits.
struct zt_tcrunchentry
{
    uint16_t value; // symbol, or index into inner
    uint8_t length;
    uint8_t leaf;
};

// Huffman work context. A decode rebuilds it from the stream's weight table, so one context
// serves any number of decodes; the plain decoders make one per call.
struct zt_tcrunchtree
{
    zt_tcrunchnode leaf[256];
    zt_tcrunchnode inner[255];
    int32_t nbinner;
    zt_tcrunchentry table[1 << ZT_CRUNCH_TABLEBITS];
};

int zt_crunch_getsize(int n);

// Packs *size bytes of source into destination; *size receives the packed size. For methods 3
// and 5 the history bytes in front of the coded bytes are a preset dictionary (source points at
// the history). reserved is unused. Unknown methods and sizes of 0 or less do nothing.
void zt_crunch_pack(const void* source, void* reserved, void* destination, int history, int* size, int method);

// Unpacks size bytes from at most stored bytes at *source and advances both pointers: 0, or -1
// when the stream is refused or the method unknown (the destination is then zero-filled).
int zt_crunch_unpack(const unsigned char** source, int stored, unsigned char** destination, int size, int method);

// The same on plain pointers: 0 when exactly size bytes came from at most stored bytes, else -1
// with the destination zero-filled.
int zt_crunch_unpackcheck(const void* source, int stored, void* destination, int size, int method);

void zt_crunch_pack1(const unsigned char* source, unsigned char* destination, int* size);
void zt_crunch_pack2(const unsigned char* source, unsigned char* destination, int* size);
void zt_crunch_pack3(const unsigned char* source, unsigned char* destination, int history, int* size);
void zt_crunch_pack4(const unsigned char* source, unsigned char* destination, int* size);
void zt_crunch_pack5(const unsigned char* source, unsigned char* destination, int history, int* size);

// Decoders of one method each, with the conventions of zt_crunch_unpack. Methods 3 and 5 let
// back-references reach the history bytes just before *destination.
int zt_crunch_unpack1(const unsigned char** source, int stored, unsigned char** destination, int size);
int zt_crunch_unpack2(const unsigned char** source, int stored, unsigned char** destination, int size);
int zt_crunch_unpack3(const unsigned char** source, int stored, unsigned char** destination, int history, int size);
int zt_crunch_unpack4(const unsigned char** source, int stored, unsigned char** destination, int size);
int zt_crunch_unpack5(const unsigned char** source, int stored, unsigned char** destination, int history, int size);

// Methods 4 and 5 on the caller's context, which a stream of frames reuses without allocating.
// The source pointer ends on the byte that holds the first unread bit.
int zt_crunch_fastunpack4(zt_tcrunchtree* tree, const unsigned char** source, int stored, unsigned char** destination,
                          int size);
int zt_crunch_fastunpack5(zt_tcrunchtree* tree, const unsigned char** source, int stored, unsigned char** destination,
                          int history, int size);

// Builds the Huffman tree over the working list that starts at *list (every leaf, in symbol
// order); *list receives the root. The inner nodes come from the tree's pool.
void zt_crunch_pack4_buildtree(zt_tcrunchnode** list, zt_tcrunchtree* tree);
