#include "tests/support/zt_testenv.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_mem.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/platform/zt_joystick.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_winboxskins.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
void capture_sink(int stream, const char* text)
{
    auto& out = zt_testcapture();
    (stream == 2 ? out.messagebox : out.console).push_back(text);
}
} // namespace

void zt_testoutput::clear()
{
    console.clear();
    messagebox.clear();
}

bool zt_testoutput::printed(const std::string& text) const { return times(text) > 0; }

int zt_testoutput::times(const std::string& text) const
{
    int n = 0;
    for (const auto& line : console)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

zt_testoutput& zt_testcapture()
{
    static zt_testoutput output;
    return output;
}

zt_testfullheaps::zt_testfullheaps(unsigned int room, unsigned int cap)
{
    host_mem_setlimit(cap);
    mFiller = zt_lowmem_allocdebug(zt_lowmem_getlargest() - room, "zt_testenv.cpp", __LINE__);
}

zt_testfullheaps::~zt_testfullheaps()
{
    zt_lowmem_deallocdebug(mFiller, "zt_testenv.cpp", __LINE__);
    host_mem_setlimit(0);
}

// The room is set aside first, then every block the platform still gives is taken, halving the
// size down to a few bytes, and the room is given back.
zt_testplatformroom::zt_testplatformroom(unsigned int room)
{
    void* kept = zt_driver_memalloc(room);
    for (unsigned int size = 1u << 30; size >= 16; size /= 2)
        while (void* block = zt_driver_memalloc(size))
            mTaken.push_back(block);
    zt_driver_memdealloc(kept);
}

zt_testplatformroom::~zt_testplatformroom()
{
    for (void* block : mTaken)
        zt_driver_memdealloc(block);
}

zt_testfolder::zt_testfolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zt_test_XXXXXX").string();
    mPath = mkdtemp(pattern.data());
    host_disc_setroot(mPath.c_str());
}

zt_testfolder::~zt_testfolder()
{
    host_disc_setroot(".");
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::string zt_testfolder::read(const std::string& name) const
{
    std::ifstream in(mPath + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void zt_testfolder::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream(mPath + "/" + name, std::ios::binary) << bytes;
}

bool zt_testfolder::blockbackup(const std::string& name) const
{
    const std::string backup = mPath + "/" + name + ".bak";
    std::error_code error;
    std::filesystem::remove(backup, error);
    std::filesystem::create_directory(backup, error);
    write(name + ".bak/kept", "the user's file");
    return read(name + ".bak/kept") == "the user's file";
}

// The mouse's left button is the first button of the first pad; the driver's input callback takes
// the place of the pads' reading.
void zt_testclickatinput()
{
    ptr_tlowdriverglobal.inputcallback = [] { zt_joystick_setbutton(0, 0, 1); };
}

void ZtEngineTest::SetUp()
{
    host_os_setexitthrows(true);
    // Only the input a test scripts comes: a wait for any other (the click on a fatal report)
    // throws host_noinput instead of hanging.
    host_os_setinputcomes(false);
    host_mem_setlimit(0);
    host_os_setsink(capture_sink);
    zt_testcapture().clear();
    host_os_settime(0);
    // The joystick record has no install: a program starts with it zero, and a button a test
    // left held would turn the next test's press into a held button.
    ptr_tjoystick = zt_tjoystick{};
    // Likewise a 3D frame a test left open (a level frame started and never ended) would make
    // the next test's flush report it.
    ptr_teng3d.displaydepth = 0;
    // The modules meet the shell's pieces they call as in a program that installs the shell.
    zt_quindral_connect();
    zt_lowdriver_install();
    zt_lowmem_init(1048576);
    // Plug-in callbacks a test left registered lived in the heap the last reset took back.
    zt_plugin_install();
    zt_sys_install();
    // The console ring lives while the toolkit is installed, and the toolkit needs its logo.
    zt_bitmap_install();
    zt_testwinbox_install(false);
}

void ZtEngineTest::TearDown()
{
    zt_winbox_uninstall();
    zt_lowmem_reset();
    host_os_setsink(nullptr);
}
