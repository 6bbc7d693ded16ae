// Cell pool: equal-size cells carved from one zero-filled block, with a stack of free cells,
// so that many small records are handed out and taken back in constant time.
#pragma once
#include <cstdint>

struct zt_tmemarray
{
    void* parentclass;          // wrapper object of the script bindings, 0 when none
    void (*deleteclass)(void*); // the wrapper's delete callback; the pool never calls it
    void** freestack;           // count entries; the first nbfree are the free cells
    int32_t nbfree;
    uint8_t* cells; // count * cellsize bytes
    uint32_t cellsize;
    int32_t count;
};

zt_tmemarray* zt_memarray_new(unsigned int cellsize, int count);
void zt_memarray_reinit(zt_tmemarray* pool);
void zt_memarray_free(zt_tmemarray* pool);
void* zt_memarray_alloc(zt_tmemarray* pool);
void* zt_memarray_clearalloc(zt_tmemarray* pool);
void zt_memarray_dealloc(zt_tmemarray* pool, void* cell);
int zt_memarray_getnbtotalcell(zt_tmemarray* pool);
int zt_memarray_getnbusedcell(zt_tmemarray* pool);
int zt_memarray_getnbfreecell(zt_tmemarray* pool);
