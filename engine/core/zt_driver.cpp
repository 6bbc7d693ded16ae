#include "engine/core/zt_driver.hpp"

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/platform/wii/host/host_os.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <type_traits>

namespace {
constexpr const char kFile[] = "zt_driver.cpp";
constexpr int kDumpBlocks = 32;
constexpr int kDumpBytes = 1024;
constexpr int kDumpLine = 80;

void setparameter(int slot, int value) { zt_plugin_callbacksetintparameter(slot, value); }
void setparameter(int slot, unsigned int value) { zt_plugin_callbacksetintparameter(slot, static_cast<int>(value)); }
void setparameter(int slot, float value) { zt_plugin_callbacksetfloatparameter(slot, value); }
void setparameter(int slot, const void* value) { zt_plugin_callbacksetvoidparameter(slot, const_cast<void*>(value)); }

// Runs a host hook in place of an operation: argument i goes to parameter slot i with the
// setter of its kind, and the hook runs with the runner of the operation's result kind R.
template <class R, class... A>
R runhook(zt_tplugincallback* hook, A... args)
{
    int slot = 0;
    (setparameter(slot++, args), ...);
    if constexpr (std::is_void_v<R>)
        zt_plugin_callbackrunintfunction(hook);
    else if constexpr (std::is_pointer_v<R>)
        return static_cast<R>(zt_plugin_callbackrunvoidfunction(hook));
    else if constexpr (std::is_floating_point_v<R>)
        return zt_plugin_callbackrunfloatfunction(hook);
    else
        return static_cast<R>(zt_plugin_callbackrunintfunction(hook));
}

const zt_tlowdriver* lowdrivertable = nullptr;
bool connected = false;

[[noreturn]] void unplugged(const char* what)
{
    host_os_messagebox(what);
    host_os_exit(1);
}

const zt_tlowdriver& lowdriver()
{
    if (lowdrivertable == nullptr) [[unlikely]]
        unplugged("zt_driver: no low-level driver is plugged in (zt_driver_setlowdriver)");
    return *lowdrivertable;
}

// The driver's ends of the program never come back, which the compiler cannot see through the
// table's pointers.
[[noreturn]] void ended() { std::abort(); }

// The dispatch of every platform operation: the hook cached in its slot when one is
// registered, the low-level driver's function otherwise.
template <auto verb, class... A>
auto dispatch(int slot, A... args)
{
    using R = decltype((lowdriver().*verb)(args...));
    if (zt_tplugincallback* hook = zt_plugin_gethook(slot))
        return runhook<R>(hook, args...);
    return (lowdriver().*verb)(args...);
}

// A name given to an operation, copied into the operation's work buffer and converted to the
// platform's form.
void convertin(char* work, const char* name)
{
    zt_str_copy(work, name);
    zt_driver_convertnametofilesystem(work);
}

// The static collision tests: through the hook's slots, or no hit without one.
int collision(int slot, void* handle, int mode, float* out[6], const float in[4])
{
    zt_tplugincallback* hook = zt_plugin_gethook(slot);
    if (hook == nullptr)
        return 0;
    zt_plugin_callbacksetvoidparameter(0, handle);
    zt_plugin_callbacksetintparameter(1, mode);
    for (int i = 0; i < 4; i++)
        zt_plugin_callbacksetfloatparameter(2 + i, in[i]);
    for (int i = 0; i < 3; i++)
        zt_plugin_callbacksetfloatparameter(6 + i, *out[i]);
    int hit = zt_plugin_callbackrunintfunction(hook);
    for (int i = 0; i < 6; i++)
        *out[i] = zt_plugin_callbackgetfloatparameter(6 + i);
    return hit;
}

// The leak report of the stop: at most 32 blocks, each with its first 1,024 bytes as pairs of
// lines of 80 bytes, hexadecimal above, the printable characters below.
void dumpbytes(const unsigned char* bytes, int count)
{
    for (int start = 0; start < count; start += kDumpLine) {
        char hex[kDumpLine * 3 + 1];
        char text[kDumpLine * 3 + 1];
        int n = count - start < kDumpLine ? count - start : kDumpLine;
        for (int i = 0; i < n; i++) {
            const char digits[] = "0123456789abcdef";
            unsigned char b = bytes[start + i];
            hex[3 * i] = digits[b >> 4];
            hex[3 * i + 1] = digits[b & 15];
            hex[3 * i + 2] = ' ';
            text[3 * i] = ' ';
            text[3 * i + 1] = b >= 32 && b <= 126 ? static_cast<char>(b) : '?';
            text[3 * i + 2] = ' ';
        }
        hex[3 * n] = 0;
        text[3 * n] = 0;
        zt_driver_printconsol(hex);
        zt_driver_printconsol(text);
    }
}

void blockline(char* line, int index)
{
    char file[ZT_STR_SIZE];
    zt_lowmem_getfile(file, index);
    zt_str_copy(line, "Id:");
    zt_str_appenddec(line, zt_lowmem_getblockid(index));
    zt_str_append(line, " File:");
    zt_str_append(line, file);
    zt_str_append(line, " Line:");
    zt_str_appenddec(line, zt_lowmem_getline(index));
}

void leakreport()
{
    int count = zt_lowmem_getnbusedblock();
    if (count == 0 || zt_sys_getdebugmode() == 0)
        return;
    char line[ZT_STR_SIZE] = "Memory block still allocated found: ";
    zt_str_appenddec(line, count);
    zt_driver_printconsol(line);
    zt_driver_printconsol("Dumping blocks...");
    for (int i = 0; i < count && i < kDumpBlocks; i++) {
        blockline(line, i);
        zt_driver_printconsol(line);
        int size = static_cast<int>(zt_lowmem_getblocksize(i));
        zt_str_copy(line, "Size:");
        zt_str_appenddec(line, size);
        zt_driver_printconsol(line);
        zt_driver_printconsol("Binary dump:");
        // The size counts the block's header, which lies before its data: the data are fewer.
        const auto* data = static_cast<const unsigned char*>(zt_lowmem_getblock(i));
        const int bytes = static_cast<int>(zt_lowmem_getsize(data));
        dumpbytes(data, bytes < kDumpBytes ? bytes : kDumpBytes);
    }
    char box[ZT_STR_SIZE] = "Memory block still allocated found: ";
    zt_str_appenddec(box, zt_lowmem_getnbusedblock());
    blockline(line, 0);
    zt_str_append(box, " id:");
    zt_str_append(box, line + 3);
    zt_driver_messagebox(box);
}
void runexithook()
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_EXITCB))
        runhook<void>(hook);
}
} // namespace

void zt_driver_setlowdriver(const zt_tlowdriver* table) { lowdrivertable = table; }

void zt_driverconnection::mark() { connected = true; }
void zt_driverconnection::clear() { connected = false; }

const zt_tlowdriver& zt_driver_getlowdriver() { return lowdriver(); }

void zt_driver_setmemoryfunctions(void* (*memalloc)(unsigned int), void (*memdealloc)(void*),
                                  void* (*memrealloc)(void*, unsigned int))
{
    zt_plugin_getword(ZT_PLUGIN_MEMALLOCFUNCTION).memalloc = memalloc;
    zt_plugin_getword(ZT_PLUGIN_MEMDEALLOCFUNCTION).memdealloc = memdealloc;
    zt_plugin_getword(ZT_PLUGIN_MEMREALLOCFUNCTION).memrealloc = memrealloc;
}

zt_texternplugin* zt_driver_start(int word, const char* commandline, int heapsize, zt_driver_starthook start,
                                  void* (*memalloc)(unsigned int), void (*memdealloc)(void*),
                                  void* (*memrealloc)(void*, unsigned int), void* user)
{
    // A start before the composition call would run with the pieces of the layers above unplugged.
    if (!connected)
        unplugged("zt_driver_start: the engine's pieces are not connected (zt_quindral_connect runs first)");
    lowdriver().install();
    zt_plugin_install();
    zt_driver_setmemoryfunctions(memalloc, memdealloc, memrealloc);
    zt_lowmem_init(static_cast<unsigned int>(heapsize));
    zt_sys_setcommandline(commandline ? commandline : "");
    zt_texternplugin* table = zt_plugin_newexternplugin(nullptr);
    if (start != nullptr)
        start(word, user);
    else
        lowdriver().start(word, user);
    return table;
}

void zt_driver_stop(zt_texternplugin* table, void* user)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_STOPCB))
        runhook<void>(hook, static_cast<const void*>(user));
    else
        lowdriver().stop(user);
    zt_mem_deallocdebug(table, kFile, __LINE__);
    // The registry's uninstall clears the host's memory functions with the rest of its state,
    // but the allocator gives its heaps back to where they came from: a heap of the host's
    // allocation goes back through the host's deallocation, not into the Wii driver's heap.
    const int memorywords[] = {ZT_PLUGIN_MEMALLOCFUNCTION, ZT_PLUGIN_MEMDEALLOCFUNCTION, ZT_PLUGIN_MEMREALLOCFUNCTION};
    zt_tpluginword host[std::size(memorywords)];
    for (size_t i = 0; i < std::size(memorywords); i++)
        host[i] = zt_plugin_getword(memorywords[i]);
    zt_plugin_uninstall();
    for (size_t i = 0; i < std::size(memorywords); i++)
        zt_plugin_getword(memorywords[i]) = host[i];
    zt_mem_uninstall();
    leakreport();
    zt_lowmem_reset();
    zt_plugin_install();
    lowdriver().uninstall();
    ended();
}

// Memory comes from the hook, else from the host's raw function given at start, else from
// the Wii driver's heap.
void* zt_driver_memalloc(unsigned int size)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_MEMALLOCCB))
        return runhook<void*>(hook, size);
    if (auto host = zt_plugin_getword(ZT_PLUGIN_MEMALLOCFUNCTION).memalloc)
        return host(size);
    return lowdriver().memalloc(size);
}

int zt_driver_memdealloc(void* memory)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_MEMDEALLOCCB))
        return runhook<int>(hook, static_cast<const void*>(memory));
    if (auto host = zt_plugin_getword(ZT_PLUGIN_MEMDEALLOCFUNCTION).memdealloc) {
        host(memory);
        return 0;
    }
    return lowdriver().memdealloc(memory);
}

void* zt_driver_memrealloc(void* memory, unsigned int size)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_MEMREALLOCCB))
        return runhook<void*>(hook, static_cast<const void*>(memory), size);
    if (auto host = zt_plugin_getword(ZT_PLUGIN_MEMREALLOCFUNCTION).memrealloc)
        return host(memory, size);
    return lowdriver().memrealloc(memory, size);
}

int zt_driver_messagebox(const char* text)
{
    zt_driver_printconsol(text);
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_MESSAGEBOXCB))
        runhook<int>(hook, static_cast<const void*>(text));
    return lowdriver().messagebox(text);
}

// These never return: when a hook comes back, the Wii driver ends the program after all.
void zt_driver_exception()
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_EXCEPTIONCB))
        runhook<void>(hook);
    lowdriver().exception();
    ended();
}

int zt_driver_exit()
{
    runexithook();
    lowdriver().exit();
    ended();
}

int zt_driver_fatalexit()
{
    runexithook();
    lowdriver().fatalexit();
    ended();
}

int zt_driver_gettimer()
{
    if (ptr_tsys.forcedtimer != 0)
        return ptr_tsys.forcedtimer;
    return dispatch<&zt_tlowdriver::gettimer>(ZT_PLUGIN_DRIVER_GETTIMERCB);
}

float zt_driver_getftimer()
{
    if (ptr_tsys.forcedftimer != 0.0f)
        return ptr_tsys.forcedftimer;
    return dispatch<&zt_tlowdriver::getftimer>(ZT_PLUGIN_DRIVER_GETFTIMERCB);
}

void zt_driver_getdate(int* date, int* time)
{
    zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_GETDATECB);
    if (hook == nullptr)
        return lowdriver().getdate(date, time);
    runhook<void>(hook);
    *date = zt_plugin_callbackgetintparameter(0);
    *time = zt_plugin_callbackgetintparameter(1);
}

void* zt_driver_fileopen(const char* name, int mode, int* size)
{
    char work[ZT_STR_SIZE];
    convertin(work, name);
    zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_FILEOPENCB);
    if (hook == nullptr || mode == ZT_DRIVER_FILEREPLACE || mode == ZT_DRIVER_FILEAPPEND)
        return lowdriver().fileopen(work, mode, size);
    void* file = runhook<void*>(hook, static_cast<const void*>(work), mode);
    if (size != nullptr)
        *size = zt_plugin_callbackgetintparameter(2);
    return file;
}

int zt_driver_filerename(const char* oldname, const char* newname) { return lowdriver().filerename(oldname, newname); }

// A file that a hook's close would close is closed by it: the hooks serve the files of their
// own opens.
void zt_driver_filediscard(void* file)
{
    if (zt_plugin_gethook(ZT_PLUGIN_DRIVER_FILECLOSECB) != nullptr) {
        zt_driver_fileclose(file);
        return;
    }
    zt_driver_fileasyncstop();
    lowdriver().filediscard(file);
}

int zt_driver_filesame(const char* a, const char* b)
{
    char first[ZT_STR_SIZE];
    char second[ZT_STR_SIZE];
    convertin(first, a);
    convertin(second, b);
    return lowdriver().filesame(first, second);
}

void zt_driver_filegeterror(char* reason) { lowdriver().filegeterror(reason); }

void* zt_driver_networkserverconnect(const char*) { return nullptr; }

int zt_driver_render3dsetstaticcamera(int ax, int ay, int az, float x, float y, float z)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_RENDER3DSETSTATICCAMERACB))
        return runhook<int>(hook, x, y, z, ax, ay, az);
    return lowdriver().render3dsetstaticcamera(ax, ay, az, x, y, z);
}

int zt_driver_render3daddstaticlight(int r, int g, int b, float x, float y, float z, float radius)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_RENDER3DADDSTATICLIGHTCB))
        return runhook<int>(hook, x, y, z, radius, r, g, b);
    return lowdriver().render3daddstaticlight(r, g, b, x, y, z, radius);
}

int zt_driver_render3dteststaticcol3dcylinder(void* handle, int mode, float* x, float* y, float* z, float* nx,
                                              float* ny, float* nz, float a, float b, float c, float d)
{
    float* out[6] = {x, y, z, nx, ny, nz};
    const float in[4] = {a, b, c, d};
    return collision(ZT_PLUGIN_DRIVER_RENDER3DTESTSTATICCOL3DCYLINDERCB, handle, mode, out, in);
}

int zt_driver_render3dteststaticcol3dsphere(void* handle, int mode, float* x, float* y, float* z, float* nx, float* ny,
                                            float* nz, float a, float b, float c, float d)
{
    float* out[6] = {x, y, z, nx, ny, nz};
    const float in[4] = {a, b, c, d};
    return collision(ZT_PLUGIN_DRIVER_RENDER3DTESTSTATICCOL3DSPHERECB, handle, mode, out, in);
}

zt_texternplugin* zt_driver_getexternplugin()
{
    return dispatch<&zt_tlowdriver::getexternplugin>(ZT_PLUGIN_DRIVER_GETEXTERNPLUGINCB);
}

void zt_driver_setexternplugin(zt_texternplugin* a)
{
    dispatch<&zt_tlowdriver::setexternplugin>(ZT_PLUGIN_DRIVER_SETEXTERNPLUGINCB, a);
}

int zt_driver_getmachinetype() { return dispatch<&zt_tlowdriver::getmachinetype>(ZT_PLUGIN_DRIVER_GETMACHINETYPECB); }

char* zt_driver_getmachinename() { return dispatch<&zt_tlowdriver::getmachinename>(ZT_PLUGIN_DRIVER_GETMACHINENAMECB); }

void zt_driver_gethardwareserial(char* a)
{
    dispatch<&zt_tlowdriver::gethardwareserial>(ZT_PLUGIN_DRIVER_GETHARDWARESERIALCB, a);
}

int zt_driver_isconsolemode() { return dispatch<&zt_tlowdriver::isconsolemode>(ZT_PLUGIN_DRIVER_ISCONSOLEMODECB); }

float zt_driver_getznearlimit()
{
    if (lowdrivertable == nullptr)
        return ZT_DRIVER_ZNEARLIMIT;
    return dispatch<&zt_tlowdriver::getznearlimit>(ZT_PLUGIN_DRIVER_GETZNEARLIMITCB);
}

float zt_driver_getzfarlimit()
{
    if (lowdrivertable == nullptr)
        return ZT_DRIVER_ZFARLIMIT;
    return dispatch<&zt_tlowdriver::getzfarlimit>(ZT_PLUGIN_DRIVER_GETZFARLIMITCB);
}

void zt_driver_getexecutablefilename(char* a)
{
    dispatch<&zt_tlowdriver::getexecutablefilename>(ZT_PLUGIN_DRIVER_GETEXECUTABLEFILENAMECB, a);
    zt_driver_convertnamefromfilesystem(a);
}

void zt_driver_screensetmode(int a) { dispatch<&zt_tlowdriver::screensetmode>(ZT_PLUGIN_DRIVER_SCREENSETMODECB, a); }

int zt_driver_readinput() { return dispatch<&zt_tlowdriver::readinput>(ZT_PLUGIN_DRIVER_READINPUTCB); }

int zt_driver_screenflush2d() { return dispatch<&zt_tlowdriver::screenflush2d>(ZT_PLUGIN_DRIVER_SCREENFLUSH2DCB); }

int zt_driver_screenflush3d() { return dispatch<&zt_tlowdriver::screenflush3d>(ZT_PLUGIN_DRIVER_SCREENFLUSH3DCB); }

int zt_driver_inkey() { return dispatch<&zt_tlowdriver::inkey>(ZT_PLUGIN_DRIVER_INKEYCB); }

int zt_driver_installkeyboard()
{
    return dispatch<&zt_tlowdriver::installkeyboard>(ZT_PLUGIN_DRIVER_INSTALLKEYBOARDCB);
}

int zt_driver_uninstallkeyboard()
{
    return dispatch<&zt_tlowdriver::uninstallkeyboard>(ZT_PLUGIN_DRIVER_UNINSTALLKEYBOARDCB);
}

int zt_driver_printconsol(const char* a) { return zt_driver_printcolorconsol(a, 0); }

int zt_driver_printcolorconsol(const char* text, int colour)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_PRINTCONSOLCB))
        return runhook<int>(hook, text, colour);
    return lowdriver().printconsol(text);
}

int zt_driver_inputconsol(const char* a, char* b)
{
    return dispatch<&zt_tlowdriver::inputconsol>(ZT_PLUGIN_DRIVER_INPUTCONSOLCB, a, b);
}

unsigned int zt_driver_getfasttimer()
{
    return dispatch<&zt_tlowdriver::getfasttimer>(ZT_PLUGIN_DRIVER_GETFASTTIMERCB);
}

int zt_driver_settimer() { return dispatch<&zt_tlowdriver::settimer>(ZT_PLUGIN_DRIVER_SETTIMERCB); }

int zt_driver_resettimer() { return dispatch<&zt_tlowdriver::resettimer>(ZT_PLUGIN_DRIVER_RESETTIMERCB); }

int zt_driver_sleep(int a) { return dispatch<&zt_tlowdriver::sleep>(ZT_PLUGIN_DRIVER_SLEEPCB, a); }

float zt_driver_sqrt(float a) { return dispatch<&zt_tlowdriver::sqrt>(ZT_PLUGIN_DRIVER_SQRTCB, a); }

float zt_driver_fastsqrt(float a) { return dispatch<&zt_tlowdriver::fastsqrt>(ZT_PLUGIN_DRIVER_FASTSQRTCB, a); }

int zt_driver_dspfill(void* a, int b, int c)
{
    return dispatch<&zt_tlowdriver::dspfill>(ZT_PLUGIN_DRIVER_DSPFILLCB, a, b, c);
}

int zt_driver_dspmove(const void* a, void* b, int c)
{
    return dispatch<&zt_tlowdriver::dspmove>(ZT_PLUGIN_DRIVER_DSPMOVECB, a, b, c);
}

int zt_driver_rotatepts2d(zt_tdrivertransform* job)
{
    return dispatch<&zt_tlowdriver::rotatepts2d>(ZT_PLUGIN_DRIVER_ROTATEPTS2DCB, job);
}

int zt_driver_rotateblendpts2d(zt_tdrivertransform* job)
{
    return dispatch<&zt_tlowdriver::rotateblendpts2d>(ZT_PLUGIN_DRIVER_ROTATEBLENDPTS2DCB, job);
}

int zt_driver_rotatepts2dfix(zt_tdrivertransform* job)
{
    return dispatch<&zt_tlowdriver::rotatepts2dfix>(ZT_PLUGIN_DRIVER_ROTATEPTS2DFIXCB, job);
}

int zt_driver_rotateblendpts2dfix(zt_tdrivertransform* job)
{
    return dispatch<&zt_tlowdriver::rotateblendpts2dfix>(ZT_PLUGIN_DRIVER_ROTATEBLENDPTS2DFIXCB, job);
}

int zt_driver_rotatepts3d(zt_tdrivertransform* job)
{
    return dispatch<&zt_tlowdriver::rotatepts3d>(ZT_PLUGIN_DRIVER_ROTATEPTS3DCB, job);
}

int zt_driver_rotatepts3dfix(zt_tdrivertransform* job)
{
    return dispatch<&zt_tlowdriver::rotatepts3dfix>(ZT_PLUGIN_DRIVER_ROTATEPTS3DFIXCB, job);
}

int zt_driver_rotateblendpts3d(zt_tdrivertransform* job)
{
    return dispatch<&zt_tlowdriver::rotateblendpts3d>(ZT_PLUGIN_DRIVER_ROTATEBLENDPTS3DCB, job);
}

int zt_driver_rotateblendpts3dfix(zt_tdrivertransform* job)
{
    return dispatch<&zt_tlowdriver::rotateblendpts3dfix>(ZT_PLUGIN_DRIVER_ROTATEBLENDPTS3DFIXCB, job);
}

int zt_driver_rotatenorm3d(zt_tdrivertransform* job)
{
    return dispatch<&zt_tlowdriver::rotatenorm3d>(ZT_PLUGIN_DRIVER_ROTATENORM3DCB, job);
}

int zt_driver_rotateblendnorm3d(zt_tdrivertransform* job)
{
    return dispatch<&zt_tlowdriver::rotateblendnorm3d>(ZT_PLUGIN_DRIVER_ROTATEBLENDNORM3DCB, job);
}

int zt_driver_morph3d(zt_tdrivertransform* job)
{
    return dispatch<&zt_tlowdriver::morph3d>(ZT_PLUGIN_DRIVER_MORPH3DCB, job);
}

void zt_driver_convertnametofilesystem(char* a)
{
    dispatch<&zt_tlowdriver::convertnametofilesystem>(ZT_PLUGIN_DRIVER_CONVERTNAMETOFILESYSTEMCB, a);
}

void zt_driver_convertnamefromfilesystem(char* a)
{
    dispatch<&zt_tlowdriver::convertnamefromfilesystem>(ZT_PLUGIN_DRIVER_CONVERTNAMEFROMFILESYSTEMCB, a);
}

int zt_driver_fileread(void* a, void* b, int c)
{
    return dispatch<&zt_tlowdriver::fileread>(ZT_PLUGIN_DRIVER_FILEREADCB, a, b, c);
}

void zt_driver_filereadasync(void* a, void* b, int c)
{
    dispatch<&zt_tlowdriver::filereadasync>(ZT_PLUGIN_DRIVER_FILEREADASYNCCB, a, b, c);
}

int zt_driver_fileisasyncready()
{
    return dispatch<&zt_tlowdriver::fileisasyncready>(ZT_PLUGIN_DRIVER_FILEISASYNCREADYCB);
}

int zt_driver_fileasyncstop() { return dispatch<&zt_tlowdriver::fileasyncstop>(ZT_PLUGIN_DRIVER_FILEASYNCSTOPCB); }

int zt_driver_filewrite(void* a, const void* b, int c)
{
    return dispatch<&zt_tlowdriver::filewrite>(ZT_PLUGIN_DRIVER_FILEWRITECB, a, b, c);
}

int zt_driver_fileseek(void* a, int b, int c)
{
    return dispatch<&zt_tlowdriver::fileseek>(ZT_PLUGIN_DRIVER_FILESEEKCB, a, b, c);
}

int zt_driver_filetell(void* a) { return dispatch<&zt_tlowdriver::filetell>(ZT_PLUGIN_DRIVER_FILETELLCB, a); }

int zt_driver_fileclose(void* a) { return dispatch<&zt_tlowdriver::fileclose>(ZT_PLUGIN_DRIVER_FILECLOSECB, a); }

int zt_driver_filekill(const char* a)
{
    char name[ZT_STR_SIZE];
    convertin(name, a);
    return dispatch<&zt_tlowdriver::filekill>(ZT_PLUGIN_DRIVER_FILEKILLCB, static_cast<const char*>(name));
}

void zt_driver_getfirstfile(char* a)
{
    dispatch<&zt_tlowdriver::getfirstfile>(ZT_PLUGIN_DRIVER_GETFIRSTFILECB, a);
    zt_driver_convertnamefromfilesystem(a);
}

void zt_driver_getnextfile(char* a)
{
    dispatch<&zt_tlowdriver::getnextfile>(ZT_PLUGIN_DRIVER_GETNEXTFILECB, a);
    zt_driver_convertnamefromfilesystem(a);
}

int zt_driver_closegetfile() { return dispatch<&zt_tlowdriver::closegetfile>(ZT_PLUGIN_DRIVER_CLOSEGETFILECB); }

void zt_driver_getfirstdirectory(char* a)
{
    dispatch<&zt_tlowdriver::getfirstdirectory>(ZT_PLUGIN_DRIVER_GETFIRSTDIRECTORYCB, a);
    zt_driver_convertnamefromfilesystem(a);
}

void zt_driver_getnextdirectory(char* a)
{
    dispatch<&zt_tlowdriver::getnextdirectory>(ZT_PLUGIN_DRIVER_GETNEXTDIRECTORYCB, a);
    zt_driver_convertnamefromfilesystem(a);
}

int zt_driver_closegetdirectory()
{
    return dispatch<&zt_tlowdriver::closegetdirectory>(ZT_PLUGIN_DRIVER_CLOSEGETDIRECTORYCB);
}

void zt_driver_getfirstvolume(char* a)
{
    dispatch<&zt_tlowdriver::getfirstvolume>(ZT_PLUGIN_DRIVER_GETFIRSTVOLUMECB, a);
    zt_driver_convertnamefromfilesystem(a);
}

void zt_driver_getnextvolume(char* a)
{
    dispatch<&zt_tlowdriver::getnextvolume>(ZT_PLUGIN_DRIVER_GETNEXTVOLUMECB, a);
    zt_driver_convertnamefromfilesystem(a);
}

void zt_driver_closegetvolume() { dispatch<&zt_tlowdriver::closegetvolume>(ZT_PLUGIN_DRIVER_CLOSEGETVOLUMECB); }

void zt_driver_getcurrentdirectory(char* a)
{
    dispatch<&zt_tlowdriver::getcurrentdirectory>(ZT_PLUGIN_DRIVER_GETCURRENTDIRECTORYCB, a);
    zt_driver_convertnamefromfilesystem(a);
}

int zt_driver_setcurrentdirectory(const char* a)
{
    char name[ZT_STR_SIZE];
    convertin(name, a);
    return dispatch<&zt_tlowdriver::setcurrentdirectory>(ZT_PLUGIN_DRIVER_SETCURRENTDIRECTORYCB,
                                                         static_cast<const char*>(name));
}

int zt_driver_setrootdirectory()
{
    return dispatch<&zt_tlowdriver::setrootdirectory>(ZT_PLUGIN_DRIVER_SETROOTDIRECTORYCB);
}

int zt_driver_setparentdirectory()
{
    return dispatch<&zt_tlowdriver::setparentdirectory>(ZT_PLUGIN_DRIVER_SETPARENTDIRECTORYCB);
}

int zt_driver_createdirectory(const char* a)
{
    char name[ZT_STR_SIZE];
    convertin(name, a);
    return dispatch<&zt_tlowdriver::createdirectory>(ZT_PLUGIN_DRIVER_CREATEDIRECTORYCB,
                                                     static_cast<const char*>(name));
}

int zt_driver_deletedirectory(const char* a)
{
    char name[ZT_STR_SIZE];
    convertin(name, a);
    return dispatch<&zt_tlowdriver::deletedirectory>(ZT_PLUGIN_DRIVER_DELETEDIRECTORYCB,
                                                     static_cast<const char*>(name));
}

void zt_driver_getcurrentvolume(char* a)
{
    dispatch<&zt_tlowdriver::getcurrentvolume>(ZT_PLUGIN_DRIVER_GETCURRENTVOLUMECB, a);
    zt_driver_convertnamefromfilesystem(a);
}

int zt_driver_setcurrentvolume(const char* a)
{
    char name[ZT_STR_SIZE];
    convertin(name, a);
    return dispatch<&zt_tlowdriver::setcurrentvolume>(ZT_PLUGIN_DRIVER_SETCURRENTVOLUMECB,
                                                      static_cast<const char*>(name));
}

void* zt_driver_openlibrary(const char* a)
{
    char name[ZT_STR_SIZE];
    convertin(name, a);
    return dispatch<&zt_tlowdriver::openlibrary>(ZT_PLUGIN_DRIVER_OPENLIBRARYCB, static_cast<const char*>(name));
}

void* zt_driver_getlibrary(void* a, const char* b)
{
    return dispatch<&zt_tlowdriver::getlibrary>(ZT_PLUGIN_DRIVER_GETLIBRARYCB, a, b);
}

void zt_driver_closelibrary(void* a) { dispatch<&zt_tlowdriver::closelibrary>(ZT_PLUGIN_DRIVER_CLOSELIBRARYCB, a); }

int zt_driver_execute(const char* a, const char* b)
{
    char name[ZT_STR_SIZE];
    convertin(name, a);
    return dispatch<&zt_tlowdriver::execute>(ZT_PLUGIN_DRIVER_EXECUTECB, static_cast<const char*>(name), b);
}

int zt_driver_run(const char* a, const char* b)
{
    char name[ZT_STR_SIZE];
    convertin(name, a);
    return dispatch<&zt_tlowdriver::run>(ZT_PLUGIN_DRIVER_RUNCB, static_cast<const char*>(name), b);
}

int zt_driver_threadcreate(void* a, void* b)
{
    return dispatch<&zt_tlowdriver::threadcreate>(ZT_PLUGIN_DRIVER_THREADCREATECB, a, b);
}

int zt_driver_issoundenabled() { return dispatch<&zt_tlowdriver::issoundenabled>(ZT_PLUGIN_DRIVER_ISSOUNDENABLEDCB); }

int zt_driver_soundinit() { return dispatch<&zt_tlowdriver::soundinit>(ZT_PLUGIN_DRIVER_SOUNDINITCB); }

int zt_driver_soundreset() { return dispatch<&zt_tlowdriver::soundreset>(ZT_PLUGIN_DRIVER_SOUNDRESETCB); }

int zt_driver_soundplay(void* a, int b, int c, int d, int e)
{
    return dispatch<&zt_tlowdriver::soundplay>(ZT_PLUGIN_DRIVER_SOUNDPLAYCB, a, b, c, d, e);
}

int zt_driver_soundstop(int a) { return dispatch<&zt_tlowdriver::soundstop>(ZT_PLUGIN_DRIVER_SOUNDSTOPCB, a); }

int zt_driver_soundupdate(int a, int b, int c, int d)
{
    return dispatch<&zt_tlowdriver::soundupdate>(ZT_PLUGIN_DRIVER_SOUNDUPDATECB, a, b, c, d);
}

void zt_driver_soundpause(int a) { dispatch<&zt_tlowdriver::soundpause>(ZT_PLUGIN_DRIVER_SOUNDPAUSECB, a); }

int zt_driver_soundresume(int a) { return dispatch<&zt_tlowdriver::soundresume>(ZT_PLUGIN_DRIVER_SOUNDRESUMECB, a); }

void zt_driver_soundmixer() { dispatch<&zt_tlowdriver::soundmixer>(ZT_PLUGIN_DRIVER_SOUNDMIXERCB); }

int zt_driver_soundgetstate(int a)
{
    return dispatch<&zt_tlowdriver::soundgetstate>(ZT_PLUGIN_DRIVER_SOUNDGETSTATECB, a);
}

int zt_driver_soundgetpos(int a) { return dispatch<&zt_tlowdriver::soundgetpos>(ZT_PLUGIN_DRIVER_SOUNDGETPOSCB, a); }

int zt_driver_soundgetvolume(int a)
{
    return dispatch<&zt_tlowdriver::soundgetvolume>(ZT_PLUGIN_DRIVER_SOUNDGETVOLUMECB, a);
}

int zt_driver_soundgetpitch(int a)
{
    return dispatch<&zt_tlowdriver::soundgetpitch>(ZT_PLUGIN_DRIVER_SOUNDGETPITCHCB, a);
}

int zt_driver_soundgetpanning(int a)
{
    return dispatch<&zt_tlowdriver::soundgetpanning>(ZT_PLUGIN_DRIVER_SOUNDGETPANNINGCB, a);
}

int zt_driver_soundinitdoublebuffer(void* a, int b, int c, int d, int e, int f)
{
    return dispatch<&zt_tlowdriver::soundinitdoublebuffer>(ZT_PLUGIN_DRIVER_SOUNDINITDOUBLEBUFFERCB, a, b, c, d, e, f);
}

int zt_driver_soundwritedoublebuffer(void* a, int b, int c)
{
    return dispatch<&zt_tlowdriver::soundwritedoublebuffer>(ZT_PLUGIN_DRIVER_SOUNDWRITEDOUBLEBUFFERCB, a, b, c);
}

void zt_driver_soundresetdoublebuffer()
{
    dispatch<&zt_tlowdriver::soundresetdoublebuffer>(ZT_PLUGIN_DRIVER_SOUNDRESETDOUBLEBUFFERCB);
}

void zt_driver_networkinstall() { dispatch<&zt_tlowdriver::networkinstall>(ZT_PLUGIN_DRIVER_NETWORKINSTALLCB); }

void zt_driver_networkuninstall() { dispatch<&zt_tlowdriver::networkuninstall>(ZT_PLUGIN_DRIVER_NETWORKUNINSTALLCB); }

int zt_driver_networkisenabled()
{
    return dispatch<&zt_tlowdriver::networkisenabled>(ZT_PLUGIN_DRIVER_NETWORKISENABLEDCB);
}

void* zt_driver_networkclientconnect(const char* a)
{
    return dispatch<&zt_tlowdriver::networkclientconnect>(ZT_PLUGIN_DRIVER_NETWORKCLIENTCONNECTCB, a);
}

void zt_driver_networkdisconnect(void* a)
{
    dispatch<&zt_tlowdriver::networkdisconnect>(ZT_PLUGIN_DRIVER_NETWORKDISCONNECTCB, a);
}

int zt_driver_networkread(void* a, void* b, int c)
{
    return dispatch<&zt_tlowdriver::networkread>(ZT_PLUGIN_DRIVER_NETWORKREADCB, a, b, c);
}

int zt_driver_networkwrite(void* a, void* b, int c)
{
    return dispatch<&zt_tlowdriver::networkwrite>(ZT_PLUGIN_DRIVER_NETWORKWRITECB, a, b, c);
}

int zt_driver_networkgetstatus(void* a)
{
    return dispatch<&zt_tlowdriver::networkgetstatus>(ZT_PLUGIN_DRIVER_NETWORKGETSTATUSCB, a);
}

int zt_driver_render3dinstall()
{
    return dispatch<&zt_tlowdriver::render3dinstall>(ZT_PLUGIN_DRIVER_RENDER3DINSTALLCB);
}

void zt_driver_render3duninstall()
{
    dispatch<&zt_tlowdriver::render3duninstall>(ZT_PLUGIN_DRIVER_RENDER3DUNINSTALLCB);
}

int zt_driver_render3dstart() { return dispatch<&zt_tlowdriver::render3dstart>(ZT_PLUGIN_DRIVER_RENDER3DSTARTCB); }

void zt_driver_render3dstop() { dispatch<&zt_tlowdriver::render3dstop>(ZT_PLUGIN_DRIVER_RENDER3DSTOPCB); }

void zt_driver_render3dshader(void* a, int b, int c, int d)
{
    dispatch<&zt_tlowdriver::render3dshader>(ZT_PLUGIN_DRIVER_RENDER3DSHADERCB, a, b, c, d);
}

void zt_driver_render3dbegin(int a) { dispatch<&zt_tlowdriver::render3dbegin>(ZT_PLUGIN_DRIVER_RENDER3DBEGINCB, a); }

int zt_driver_render3dvertex(float a, float b, float c, float d, float e, float f, float g, float h)
{
    return dispatch<&zt_tlowdriver::render3dvertex>(ZT_PLUGIN_DRIVER_RENDER3DVERTEXCB, a, b, c, d, e, f, g, h);
}

int zt_driver_render3dend() { return dispatch<&zt_tlowdriver::render3dend>(ZT_PLUGIN_DRIVER_RENDER3DENDCB); }

void zt_driver_render3dclearscreen()
{
    dispatch<&zt_tlowdriver::render3dclearscreen>(ZT_PLUGIN_DRIVER_RENDER3DCLEARSCREENCB);
}

void* zt_driver_render3dloadstaticgeom(void* a)
{
    return dispatch<&zt_tlowdriver::render3dloadstaticgeom>(ZT_PLUGIN_DRIVER_RENDER3DLOADSTATICGEOMCB, a);
}

int zt_driver_render3dunloadstaticgeom(void* a)
{
    return dispatch<&zt_tlowdriver::render3dunloadstaticgeom>(ZT_PLUGIN_DRIVER_RENDER3DUNLOADSTATICGEOMCB, a);
}

int zt_driver_render3ddrawstaticgeom(void* a)
{
    return dispatch<&zt_tlowdriver::render3ddrawstaticgeom>(ZT_PLUGIN_DRIVER_RENDER3DDRAWSTATICGEOMCB, a);
}

void* zt_driver_render3dloaddynamicgeom(void* a)
{
    return dispatch<&zt_tlowdriver::render3dloaddynamicgeom>(ZT_PLUGIN_DRIVER_RENDER3DLOADDYNAMICGEOMCB, a);
}

int zt_driver_render3dunloaddynamicgeom(void* a)
{
    return dispatch<&zt_tlowdriver::render3dunloaddynamicgeom>(ZT_PLUGIN_DRIVER_RENDER3DUNLOADDYNAMICGEOMCB, a);
}

int zt_driver_render3ddrawdynamicgeom(void* a)
{
    return dispatch<&zt_tlowdriver::render3ddrawdynamicgeom>(ZT_PLUGIN_DRIVER_RENDER3DDRAWDYNAMICGEOMCB, a);
}

int zt_driver_render3dloadmaterial(int a, void* b)
{
    return dispatch<&zt_tlowdriver::render3dloadmaterial>(ZT_PLUGIN_DRIVER_RENDER3DLOADMATERIALCB, a, b);
}

int zt_driver_render3dunloadmaterial(int a, void* b)
{
    return dispatch<&zt_tlowdriver::render3dunloadmaterial>(ZT_PLUGIN_DRIVER_RENDER3DUNLOADMATERIALCB, a, b);
}

int zt_driver_render3dgettexturesize(void* a)
{
    return dispatch<&zt_tlowdriver::render3dgettexturesize>(ZT_PLUGIN_DRIVER_RENDER3DGETTEXTURESIZECB, a);
}

int zt_driver_render3dscreencapture(void* a, int b, int c)
{
    return dispatch<&zt_tlowdriver::render3dscreencapture>(ZT_PLUGIN_DRIVER_RENDER3DSCREENCAPTURECB, a, b, c);
}

int zt_driver_render3dupdatematerial(void* a, void* b, int c, int d)
{
    return dispatch<&zt_tlowdriver::render3dupdatematerial>(ZT_PLUGIN_DRIVER_RENDER3DUPDATEMATERIALCB, a, b, c, d);
}

void zt_driver_render3dscreentomaterial(void* a)
{
    dispatch<&zt_tlowdriver::render3dscreentomaterial>(ZT_PLUGIN_DRIVER_RENDER3DSCREENTOMATERIALCB, a);
}

int zt_driver_isextexist(int a) { return dispatch<&zt_tlowdriver::isextexist>(ZT_PLUGIN_DRIVER_ISEXTEXISTCB, a); }

void zt_driver_extrun(int a) { dispatch<&zt_tlowdriver::extrun>(ZT_PLUGIN_DRIVER_EXTRUNCB, a); }

int zt_driver_extgetint(int a) { return dispatch<&zt_tlowdriver::extgetint>(ZT_PLUGIN_DRIVER_EXTGETINTCB, a); }

float zt_driver_extgetfloat(int a) { return dispatch<&zt_tlowdriver::extgetfloat>(ZT_PLUGIN_DRIVER_EXTGETFLOATCB, a); }

void* zt_driver_extgetvoid(int a) { return dispatch<&zt_tlowdriver::extgetvoid>(ZT_PLUGIN_DRIVER_EXTGETVOIDCB, a); }

void zt_driver_extsetint(int a, int b) { dispatch<&zt_tlowdriver::extsetint>(ZT_PLUGIN_DRIVER_EXTSETINTCB, a, b); }

void zt_driver_extsetfloat(int a, float b)
{
    dispatch<&zt_tlowdriver::extsetfloat>(ZT_PLUGIN_DRIVER_EXTSETFLOATCB, a, b);
}

void zt_driver_extsetvoid(int a, void* b) { dispatch<&zt_tlowdriver::extsetvoid>(ZT_PLUGIN_DRIVER_EXTSETVOIDCB, a, b); }

// ---------------------------------------------------------------------------------------------
// Console saves in their container.

namespace {
// Header words: the magic, the checksum of everything after it, the unpacked size, the method
// and the packed size; the packed bytes follow.
constexpr unsigned char kSaveMagic[4] = {'S', 'A', 'V', 'E'};
constexpr int kSaveChecksum = 4;
constexpr int kSaveUnpacked = 8;
constexpr int kSaveMethod = 12;
constexpr int kSavePacked = 16;

void putword(unsigned char* bytes, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t getword(const unsigned char* bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; i++)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

// The checksum covers the three size and method words and the packed bytes.
uint32_t savechecksum(const unsigned char* container, int packed)
{
    return zt_dsp_getcrc(container + kSaveUnpacked, ZT_DRIVER_SAVEHEADER - kSaveUnpacked + packed);
}

// The platform's raw bytes of a save: a hook hands them back in pointer slot 1 and their size in
// int slot 2, which are cleared first so that a hook that hands nothing back leaves nothing.
int platformload(const char* name, void** raw, int* rawsize)
{
    zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_MEMORYCARDLOADCB);
    if (hook == nullptr)
        return lowdriver().memorycardload(name, raw, rawsize);
    int result = runhook<int>(hook, name, static_cast<void*>(nullptr), 0);
    *raw = zt_plugin_callbackgetvoidparameter(1);
    *rawsize = zt_plugin_callbackgetintparameter(2);
    return result;
}

// The saved bytes of a container into a new block: 1, or -2 for a damaged container. The
// unpacked size is checked against what the packed bytes can give before anything is
// allocated, and the unpacking must produce exactly that size from the packed bytes alone.
int unwrap(const unsigned char* raw, int rawsize, void** data, int* size)
{
    if (rawsize <= ZT_DRIVER_SAVEHEADER)
        return -2;
    if (!std::equal(std::begin(kSaveMagic), std::end(kSaveMagic), raw))
        return 0;
    const uint32_t unpacked = getword(raw + kSaveUnpacked);
    const uint32_t method = getword(raw + kSaveMethod);
    const uint32_t packed = getword(raw + kSavePacked);
    const zt_tlowdriver& packer = lowdriver();
    if (method > static_cast<uint32_t>(packer.maxmethod))
        return -2;
    if (packed < 1 || packed > static_cast<uint32_t>(rawsize - ZT_DRIVER_SAVEHEADER))
        return -2;
    if (savechecksum(raw, static_cast<int>(packed)) != getword(raw + kSaveChecksum))
        return -2;
    const uint64_t ratio = method == 0 ? 1 : static_cast<uint64_t>(packer.maxratio);
    if (unpacked < 1 || unpacked > INT32_MAX || unpacked > packed * ratio || !zt_lowmem_canalloc(unpacked))
        return -2;
    void* block = zt_mem_allocdebug(unpacked, kFile, __LINE__);
    if (packer.unpackcheck(raw + ZT_DRIVER_SAVEHEADER, static_cast<int>(packed), block, static_cast<int>(unpacked),
                           static_cast<int>(method)) != 0) {
        zt_mem_deallocdebug(block, kFile, __LINE__);
        return -2;
    }
    *data = block;
    *size = static_cast<int>(unpacked);
    return 1;
}
} // namespace

int zt_driver_memorycardsave(const char* name, const void* data, int size, int method)
{
    const zt_tlowdriver& packer = lowdriver();
    method = std::clamp(method, 0, packer.maxmethod);
    size = std::max(size, 0);
    auto* container = static_cast<unsigned char*>(
        zt_mem_allocdebug(static_cast<unsigned int>(packer.getsize(size)) + ZT_DRIVER_SAVEHEADER, kFile, __LINE__));
    int packed = size;
    packer.pack(data, nullptr, container + ZT_DRIVER_SAVEHEADER, 0, &packed, method);
    std::copy(std::begin(kSaveMagic), std::end(kSaveMagic), container);
    putword(container + kSaveUnpacked, static_cast<uint32_t>(size));
    putword(container + kSaveMethod, static_cast<uint32_t>(method));
    putword(container + kSavePacked, static_cast<uint32_t>(packed));
    putword(container + kSaveChecksum, savechecksum(container, packed));
    const int result = dispatch<&zt_tlowdriver::memorycardsave>(
        ZT_PLUGIN_DRIVER_MEMORYCARDSAVECB, name, static_cast<const void*>(container), ZT_DRIVER_SAVEHEADER + packed);
    zt_mem_deallocdebug(container, kFile, __LINE__);
    return result;
}

// A platform error comes first, a missing save next; whatever the platform handed back is freed.
int zt_driver_memorycardload(const char* name, void** data, int* size)
{
    *data = nullptr;
    *size = 0;
    void* raw = nullptr;
    int rawsize = 0;
    const int loaded = platformload(name, &raw, &rawsize);
    int result = loaded == -1 ? -1 : 0;
    if (loaded != -1 && loaded != 0 && raw != nullptr && rawsize != 0)
        result = unwrap(static_cast<const unsigned char*>(raw), rawsize, data, size);
    if (raw != nullptr)
        zt_mem_deallocdebug(raw, kFile, __LINE__);
    return result;
}

int zt_driver_runginstall(zt_tvek* context)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_GINSTALLCB))
        return runhook<int>(hook, static_cast<const void*>(context));
    lowdriver().ginstall(context);
    return 0;
}
