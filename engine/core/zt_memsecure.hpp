// Tracked allocations for scripts: every block allocated through this module is recorded, so
// that all of them can be released at once. A released block leaves a 0 in its slot; slots are
// only dropped all together.
#pragma once
#include <cstdint>

extern int32_t zt_memsecure_nballoc;
extern void** zt_memsecure_listalloc;

void zt_memsecure_init();
void zt_memsecure_reset();
void* zt_memsecure_alloc(unsigned int size);
void* zt_memsecure_clearalloc(unsigned int size);
void* zt_memsecure_copyalloc(const void* source, unsigned int size);
void* zt_memsecure_realloc(void* address, unsigned int size);
void* zt_memsecure_reallocdebug(void* address, unsigned int size, const char* file, int line);
int zt_memsecure_dealloc(void* address);
void zt_memsecure_deallocall();
