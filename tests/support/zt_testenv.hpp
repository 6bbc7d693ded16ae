// Shared test environment: an installed engine foundation (allocator with a 1 MB heap, system
// module, console ring), catchable program ends, waits for input that no script answers ended
// by host_noinput, captured console text and a scratch disc folder.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Text that reached the platform console (stream 1) and message boxes (stream 2).
struct zt_testoutput
{
    std::vector<std::string> console;
    std::vector<std::string> messagebox;
    void clear();
    // True when some console line contains text; times counts the lines that do.
    bool printed(const std::string& text) const;
    int times(const std::string& text) const;
};

zt_testoutput& zt_testcapture();

// From now until the next set-up, every input reading of the platform finds the left mouse
// button just pressed: a wait for a click (the full-screen console of a fatal report) ends at
// its first reading.
void zt_testclickatinput();

// While it lives, the engine heaps are full but for room bytes of their largest free block and
// the platform gives no heap above cap bytes: an allocation beyond that would end in the fatal
// out-of-memory report.
class zt_testfullheaps
{
public:
    zt_testfullheaps(unsigned int room, unsigned int cap);
    ~zt_testfullheaps();
    zt_testfullheaps(const zt_testfullheaps&) = delete;
    zt_testfullheaps& operator=(const zt_testfullheaps&) = delete;

private:
    void* mFiller;
};

// While it lives, the platform gives no more than room bytes in all: the rest of its memory is
// taken.
class zt_testplatformroom
{
public:
    explicit zt_testplatformroom(unsigned int room);
    ~zt_testplatformroom();
    zt_testplatformroom(const zt_testplatformroom&) = delete;
    zt_testplatformroom& operator=(const zt_testplatformroom&) = delete;

private:
    std::vector<void*> mTaken;
};

// A fresh folder that serves as the disc for one test; removed with everything in it.
class zt_testfolder
{
public:
    zt_testfolder();
    ~zt_testfolder();
    const std::string& path() const { return mPath; }
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    // A folder holding a file of the user's in the place of name's backup (name + ".bak"), where
    // no copy of name can be written; true when it stands there.
    bool blockbackup(const std::string& name) const;

private:
    std::string mPath;
};

class ZtEngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    zt_testoutput& output() { return zt_testcapture(); }
};
