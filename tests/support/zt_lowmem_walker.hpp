// Allocator test support: zt_lowmem_walk checks every invariant of the engine allocator (the
// blocks tile each heap, the free lists are sorted by address and merged, the used lists hold
// exactly the used blocks newest first, every header CRC matches, the totals and high-water
// marks agree with the heaps, the fill value lies after each free block's clean mark up to the
// heap's never written tail). ZtLowmemTest starts each test on a fresh allocator and turns
// fatal reports into a catchable host_exit, keeping the report's message and block; a report
// without that callback ends in host_noinput rather than waiting for a click.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include <cstdint>

struct zt_tlowmemblock;
struct zt_tlowmemheap;

::testing::AssertionResult zt_lowmem_walk();
// The first byte of the heap's never written tail: one block header past its high-water mark,
// or the heap's end. The bytes from there on stand for the fill value without holding it.
uint8_t* zt_lowmem_unwritten(zt_tlowmemheap* heap);

class ZtLowmemTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Fresh allocator with a first heap of size bytes, in the given debug mode.
    void start(unsigned int size, int debugmode);
    static const std::string& lasterror();
    static zt_tlowmemblock* lasterrorblock();
    static zt_tlowmemblock* header(void* data);

private:
    int mSavedMode = 0;
};
