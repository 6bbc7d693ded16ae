// Fixture of the file-layer tests: a fresh disc folder, the start-up cache size, background
// reads landing at once, and a check that every test closes its handles and removes its memory
// files (the engine heap they live in is reset after each test).
#pragma once
#include "tests/support/zt_testenv.hpp"

#include <string>

#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/platform/wii/host/host_disc.hpp"

class ZtFileTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        zt_file_setcachesize(8192);
        host_disc_setasynchold(false);
        zt_file_error = 0;
    }

    void TearDown() override
    {
        host_disc_setasynchold(false);
        EXPECT_EQ(ptr_tfileglobal.nbhandle, 0) << "handles left open";
        EXPECT_EQ(ptr_tfileglobal.nbmemory, 0) << "memory files left installed";
        for (int handle = ptr_tfileglobal.nbhandle - 1; handle >= 0; handle--)
            zt_file_close(handle);
        while (ptr_tfileglobal.nbmemory > 0)
            zt_filememory_uninstall(zt_filememory_get(0)->name);
        ZtEngineTest::TearDown();
    }

    // Bytes that differ from their neighbours, so that a byte taken from the wrong place shows.
    static std::string pattern(int size)
    {
        std::string bytes(static_cast<size_t>(size), 0);
        for (int i = 0; i < size; i++)
            bytes[static_cast<size_t>(i)] = static_cast<char>((i * 7 + i / 251 + 3) & 0xFF);
        return bytes;
    }

    static int open(const char* name, int mode)
    {
        int handle = -1;
        zt_file_open(name, &handle, mode);
        return handle;
    }

    // The bytes a read of size delivers.
    static std::string read(int handle, int size)
    {
        std::string bytes(static_cast<size_t>(size > 0 ? size : 0), 0);
        int count = zt_file_read(handle, bytes.data(), size);
        bytes.resize(static_cast<size_t>(count > 0 ? count : 0));
        return bytes;
    }

    static zt_tfilehandle* record(int handle) { return static_cast<zt_tfilehandle*>(ptr_tfileglobal.handle) + handle; }

    zt_testfolder disc;
};
