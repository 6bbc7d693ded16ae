// Allocator test support: zt_lowmem_walk checks every invariant of the engine allocator (the
// blocks tile each heap, the free lists are sorted by address and merged, the used lists hold
// exactly the used blocks newest first, every header CRC matches, the totals and high-water
// marks agree with the heaps). ZtLowmemTest starts each test on a fresh allocator and turns
// fatal reports into a catchable host_exit, keeping the report's message and block; a report
// without that callback ends in host_noinput rather than waiting for a click.
#pragma once
#include <gtest/gtest.h>

#include <string>

struct zt_tlowmemblock;

::testing::AssertionResult zt_lowmem_walk();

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
