// The VQ codec of pictures: square blocks of 2 x 2 or 4 x 4 pixels, a codebook of 256 blocks
// built from the picture's own blocks (farthest-first selection, one refinement), and one index
// byte per block. The stream is the side byte, the codebook as 16-bit colours stored big-endian
// (ARGB4444 when the picture has alpha, else RGB565), then the index bytes, blocks row by row
// from the top. The block tables and the codebook builder are open to scripts.
#pragma once
#include <cstdint>

struct zt_tbitmap;
struct zt_txarray;

// One block of a VQ table: colour slots of alpha, red, green, blue (the first side x side used,
// slot x + side x y for column x, row y) and the block's codebook index (its running smallest
// error while a codebook is built).
struct zt_tvqblock
{
    unsigned char color[16][4];
    int32_t index;
};

struct zt_tvqtable
{
    uint32_t side;      // 2 or 4
    zt_txarray* blocks; // zt_tvqblock cells
};

constexpr int ZT_BITMAP_VQENTRIES = 256;

// Blocks across x blocks down + 512 x side x side + 1 for side 2 or 4, else 0.
int zt_bitmap_getvqsize(zt_tbitmap* bitmap, int side);
// Writes the stream (zt_bitmap_getvqsize bytes); 1 when the codebook holds ARGB4444 colours.
// Another side writes nothing and answers 0.
int zt_bitmap_converttovq(zt_tbitmap* bitmap, int side, void* buffer);
// Decodes a stream into a picture of 32 bits (ARGB4444 codebook) or 24 bits (RGB565); a stream
// whose side byte is neither 2 nor 4, or a picture of another depth, is left alone.
void zt_bitmap_convertfromvq(zt_tbitmap* bitmap, const void* data);

// Tables: a side other than 2 or 4 gives 2; blocks are appended zero-filled (nothing for a
// count below 1, or when the table would pass ZT_CRUNCH_MAXSIZE bytes).
zt_tvqtable* zt_bitmap_newvqtable(int side);
void zt_bitmap_freevqtable(zt_tvqtable* table);
void zt_bitmap_addvqblock(zt_tvqtable* table, int count);
int zt_bitmap_getvqnbblock(zt_tvqtable* table);
void zt_bitmap_setvqcolor(zt_tvqtable* table, int block, int x, int y, int alpha, int red, int green, int blue);
void zt_bitmap_getvqcolor(zt_tvqtable* table, int block, int x, int y, int* alpha, int* red, int* green, int* blue);
int zt_bitmap_getvqindex(zt_tvqtable* table, int block);
// Sum over rows and channels of the absolute row sums of the differences block2 - block1.
int zt_bitmap_generatevqgeterror(const zt_tvqblock* block1, const zt_tvqblock* block2, int side);
// Builds a 256-entry codebook in codebook from the blocks of source and leaves each source
// block's index naming its entry.
void zt_bitmap_generatevq(zt_tvqtable* source, zt_tvqtable* codebook);

// Script bindings; a null picture or table is reported.
int zt_gbitmap_getvqsize();
int zt_gbitmap_converttovq();
int zt_gbitmap_convertfromvq();
void* zt_gbitmap_newvqtable();
int zt_gbitmap_freevqtable();
int zt_gbitmap_addvqblock();
int zt_gbitmap_getvqnbblock();
int zt_gbitmap_getvqcolor();
int zt_gbitmap_setvqcolor();
int zt_gbitmap_getvqindex();
int zt_gbitmap_generatevq();
