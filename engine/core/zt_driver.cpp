#include "engine/core/zt_driver.hpp"

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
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

[[noreturn]] void nolowdriver()
{
    host_os_messagebox("zt_driver: no low-level driver is plugged in (zt_driver_setlowdriver)");
    host_os_exit(1);
}

const zt_tlowdriver& lowdriver()
{
    if (lowdrivertable == nullptr) [[unlikely]]
        nolowdriver();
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

const zt_tlowdriver& zt_driver_getlowdriver() { return lowdriver(); }

zt_texternplugin* zt_driver_start(int word, const char* commandline, int heapsize, zt_driver_starthook start,
                                  void* (*memalloc)(unsigned int), void (*memdealloc)(void*),
                                  void* (*memrealloc)(void*, unsigned int), void* user)
{
    lowdriver().install();
    zt_plugin_install();
    zt_plugin_getword(ZT_PLUGIN_MEMALLOCFUNCTION).memalloc = memalloc;
    zt_plugin_getword(ZT_PLUGIN_MEMDEALLOCFUNCTION).memdealloc = memdealloc;
    zt_plugin_getword(ZT_PLUGIN_MEMREALLOCFUNCTION).memrealloc = memrealloc;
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
    zt_plugin_uninstall();
    zt_mem_uninstall();
    leakreport();
    zt_lowmem_reset();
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
    if (hook == nullptr)
        return lowdriver().fileopen(work, mode, size);
    void* file = runhook<void*>(hook, static_cast<const void*>(work), mode);
    if (size != nullptr)
        *size = zt_plugin_callbackgetintparameter(2);
    return file;
}

int zt_driver_filerename(const char* oldname, const char* newname) { return lowdriver().filerename(oldname, newname); }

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

int zt_driver_installkeyboard() { return dispatch<&zt_tlowdriver::installkeyboard>(ZT_PLUGIN_DRIVER_INSTALLKEYBOARDCB); }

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

unsigned int zt_driver_getfasttimer() { return dispatch<&zt_tlowdriver::getfasttimer>(ZT_PLUGIN_DRIVER_GETFASTTIMERCB); }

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
    return dispatch<&zt_tlowdriver::createdirectory>(ZT_PLUGIN_DRIVER_CREATEDIRECTORYCB, static_cast<const char*>(name));
}

int zt_driver_deletedirectory(const char* a)
{
    char name[ZT_STR_SIZE];
    convertin(name, a);
    return dispatch<&zt_tlowdriver::deletedirectory>(ZT_PLUGIN_DRIVER_DELETEDIRECTORYCB, static_cast<const char*>(name));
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
    return dispatch<&zt_tlowdriver::setcurrentvolume>(ZT_PLUGIN_DRIVER_SETCURRENTVOLUMECB, static_cast<const char*>(name));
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

int zt_driver_soundgetstate(int a) { return dispatch<&zt_tlowdriver::soundgetstate>(ZT_PLUGIN_DRIVER_SOUNDGETSTATECB, a); }

int zt_driver_soundgetpos(int a) { return dispatch<&zt_tlowdriver::soundgetpos>(ZT_PLUGIN_DRIVER_SOUNDGETPOSCB, a); }

int zt_driver_soundgetvolume(int a)
{
    return dispatch<&zt_tlowdriver::soundgetvolume>(ZT_PLUGIN_DRIVER_SOUNDGETVOLUMECB, a);
}

int zt_driver_soundgetpitch(int a) { return dispatch<&zt_tlowdriver::soundgetpitch>(ZT_PLUGIN_DRIVER_SOUNDGETPITCHCB, a); }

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

int zt_driver_render3dinstall() { return dispatch<&zt_tlowdriver::render3dinstall>(ZT_PLUGIN_DRIVER_RENDER3DINSTALLCB); }

void zt_driver_render3duninstall() { dispatch<&zt_tlowdriver::render3duninstall>(ZT_PLUGIN_DRIVER_RENDER3DUNINSTALLCB); }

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

void zt_driver_extsetfloat(int a, float b) { dispatch<&zt_tlowdriver::extsetfloat>(ZT_PLUGIN_DRIVER_EXTSETFLOATCB, a, b); }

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

// ---------------------------------------------------------------------------------------------
// Script bindings: arguments by position in the order of the operation's hook slots; string
// arguments read into 512-byte buffers. A name buffer the operation fills that a script leaves
// null is replaced by a scratch buffer, so that no operation writes through a null pointer.

namespace {
char* buffer(int index, char* scratch)
{
    void* given = zt_vek_argumentvoid(index);
    scratch[0] = 0;
    return given != nullptr ? static_cast<char*>(given) : scratch;
}

int zt_gdriver_ginstall() { return zt_vek_ginstallbinding(zt_driver_ginstall, kFile, __LINE__); }

void* zt_gdriver_start()
{
    return zt_driver_start(zt_vek_argumentint(0), zt_tvekstringargument(1).text, zt_vek_argumentint(2), nullptr,
                           nullptr, nullptr, nullptr, zt_vek_argumentvoid(7));
}

int zt_gdriver_stop()
{
    auto* table = zt_vek_requiredargument<zt_texternplugin>(0, kFile, __LINE__);
    if (table == nullptr)
        return 0;
    zt_driver_stop(table, zt_vek_argumentvoid(1));
}

int zt_gdriver_getdate()
{
    int date = 0;
    int time = 0;
    zt_driver_getdate(&date, &time);
    zt_vek_setargumentint(0, date);
    zt_vek_setargumentint(1, time);
    return 0;
}

int zt_gdriver_messagebox()
{
    zt_driver_messagebox(zt_tvekstringargument(0).text);
    return 0;
}

int zt_gdriver_exception() { zt_driver_exception(); }
int zt_gdriver_exit() { return zt_driver_exit(); }
int zt_gdriver_gettimer() { return zt_driver_gettimer(); }
float zt_gdriver_getftimer() { return zt_driver_getftimer(); }
void* zt_gdriver_memalloc() { return zt_driver_memalloc(zt_vek_argumentsize(0)); }

int zt_gdriver_memdealloc()
{
    zt_driver_memdealloc(zt_vek_argumentvoid(0));
    return 0;
}

void* zt_gdriver_memrealloc() { return zt_driver_memrealloc(zt_vek_argumentvoid(0), zt_vek_argumentsize(1)); }

void* zt_gdriver_fileopen()
{
    int size = 0;
    void* file = zt_driver_fileopen(zt_tvekstringargument(0).text, zt_vek_argumentint(1), &size);
    zt_vek_setargumentint(2, size);
    return file;
}

void* zt_gdriver_networkserverconnect() { return zt_driver_networkserverconnect(zt_tvekstringargument(0).text); }

int zt_gdriver_render3dsetstaticcamera()
{
    zt_driver_render3dsetstaticcamera(zt_vek_argumentint(3), zt_vek_argumentint(4), zt_vek_argumentint(5),
                                      zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2));
    return 0;
}

int zt_gdriver_render3daddstaticlight()
{
    zt_driver_render3daddstaticlight(zt_vek_argumentint(4), zt_vek_argumentint(5), zt_vek_argumentint(6),
                                     zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2),
                                     zt_vek_argumentfloat(3));
    return 0;
}

// The collision bindings take twelve arguments, one per hook slot, and write the results
// back into arguments 6 to 11.
template <auto test>
int collisionbinding(int line)
{
    void* handle = zt_vek_requiredargument(0, kFile, line);
    if (handle == nullptr)
        return 0;
    float v[6];
    for (int i = 0; i < 6; i++)
        v[i] = i < 3 ? zt_vek_argumentfloat(6 + i) : 0.0f;
    int hit = test(handle, zt_vek_argumentint(1), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], zt_vek_argumentfloat(2),
                   zt_vek_argumentfloat(3), zt_vek_argumentfloat(4), zt_vek_argumentfloat(5));
    for (int i = 0; i < 6; i++)
        zt_vek_setargumentfloat(6 + i, v[i]);
    return hit;
}

int zt_gdriver_render3dteststaticcol3dcylinder()
{
    return collisionbinding<zt_driver_render3dteststaticcol3dcylinder>(__LINE__);
}

int zt_gdriver_render3dteststaticcol3dsphere()
{
    return collisionbinding<zt_driver_render3dteststaticcol3dsphere>(__LINE__);
}

void* zt_gdriver_getexternplugin() { return zt_driver_getexternplugin(); }

int zt_gdriver_setexternplugin()
{
    if (auto* table = zt_vek_requiredargument<zt_texternplugin>(0, kFile, __LINE__))
        zt_driver_setexternplugin(table);
    return 0;
}

int zt_gdriver_getmachinetype() { return zt_driver_getmachinetype(); }

void* zt_gdriver_getmachinename() { return zt_driver_getmachinename(); }

int zt_gdriver_gethardwareserial()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_gethardwareserial(buffer(0, scratch));
    return 0;
}

int zt_gdriver_isconsolemode() { return zt_driver_isconsolemode(); }

float zt_gdriver_getznearlimit() { return zt_driver_getznearlimit(); }

float zt_gdriver_getzfarlimit() { return zt_driver_getzfarlimit(); }

int zt_gdriver_getexecutablefilename()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_getexecutablefilename(buffer(0, scratch));
    return 0;
}

int zt_gdriver_screensetmode()
{
    zt_driver_screensetmode(zt_vek_argumentint(0));
    return 0;
}

int zt_gdriver_readinput()
{
    zt_driver_readinput();
    return 0;
}

int zt_gdriver_screenflush2d()
{
    zt_driver_screenflush2d();
    return 0;
}

int zt_gdriver_screenflush3d()
{
    zt_driver_screenflush3d();
    return 0;
}

int zt_gdriver_inkey() { return zt_driver_inkey(); }

int zt_gdriver_installkeyboard()
{
    zt_driver_installkeyboard();
    return 0;
}

int zt_gdriver_uninstallkeyboard()
{
    zt_driver_uninstallkeyboard();
    return 0;
}

int zt_gdriver_printconsol()
{
    zt_driver_printconsol(zt_tvekstringargument(0).text);
    return 0;
}

int zt_gdriver_inputconsol()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_inputconsol(zt_tvekstringargument(0).text, buffer(1, scratch));
    return 0;
}

int zt_gdriver_getfasttimer() { return static_cast<int>(zt_driver_getfasttimer()); }

int zt_gdriver_settimer()
{
    zt_driver_settimer();
    return 0;
}

int zt_gdriver_resettimer()
{
    zt_driver_resettimer();
    return 0;
}

int zt_gdriver_sleep()
{
    zt_driver_sleep(zt_vek_argumentint(0));
    return 0;
}

float zt_gdriver_sqrt() { return zt_driver_sqrt(zt_vek_argumentfloat(0)); }

float zt_gdriver_fastsqrt() { return zt_driver_fastsqrt(zt_vek_argumentfloat(0)); }

int zt_gdriver_dspfill()
{
    return zt_driver_dspfill(zt_vek_argumentvoid(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
}

int zt_gdriver_dspmove()
{
    return zt_driver_dspmove(zt_vek_argumentvoid(0), zt_vek_argumentvoid(1), zt_vek_argumentint(2));
}

// The point transforms refuse a null job.
int transformbinding(int (*transform)(zt_tdrivertransform*), int line)
{
    auto* job = zt_vek_requiredargument<zt_tdrivertransform>(0, kFile, line);
    return job != nullptr ? transform(job) : 0;
}

int zt_gdriver_rotatepts2d() { return transformbinding(zt_driver_rotatepts2d, __LINE__); }
int zt_gdriver_rotateblendpts2d() { return transformbinding(zt_driver_rotateblendpts2d, __LINE__); }
int zt_gdriver_rotatepts2dfix() { return transformbinding(zt_driver_rotatepts2dfix, __LINE__); }
int zt_gdriver_rotateblendpts2dfix() { return transformbinding(zt_driver_rotateblendpts2dfix, __LINE__); }
int zt_gdriver_rotatepts3d() { return transformbinding(zt_driver_rotatepts3d, __LINE__); }
int zt_gdriver_rotatepts3dfix() { return transformbinding(zt_driver_rotatepts3dfix, __LINE__); }
int zt_gdriver_rotateblendpts3d() { return transformbinding(zt_driver_rotateblendpts3d, __LINE__); }
int zt_gdriver_rotateblendpts3dfix() { return transformbinding(zt_driver_rotateblendpts3dfix, __LINE__); }
int zt_gdriver_rotatenorm3d() { return transformbinding(zt_driver_rotatenorm3d, __LINE__); }
int zt_gdriver_rotateblendnorm3d() { return transformbinding(zt_driver_rotateblendnorm3d, __LINE__); }
int zt_gdriver_morph3d() { return transformbinding(zt_driver_morph3d, __LINE__); }

int zt_gdriver_convertnametofilesystem()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_convertnametofilesystem(buffer(0, scratch));
    return 0;
}

int zt_gdriver_convertnamefromfilesystem()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_convertnamefromfilesystem(buffer(0, scratch));
    return 0;
}

int zt_gdriver_fileread()
{
    return zt_driver_fileread(zt_vek_argumentvoid(0), zt_vek_argumentvoid(1), zt_vek_argumentint(2));
}

int zt_gdriver_filereadasync()
{
    zt_driver_filereadasync(zt_vek_argumentvoid(0), zt_vek_argumentvoid(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gdriver_fileisasyncready() { return zt_driver_fileisasyncready(); }

int zt_gdriver_fileasyncstop()
{
    zt_driver_fileasyncstop();
    return 0;
}

int zt_gdriver_filewrite()
{
    return zt_driver_filewrite(zt_vek_argumentvoid(0), zt_vek_argumentvoid(1), zt_vek_argumentint(2));
}

int zt_gdriver_fileseek()
{
    return zt_driver_fileseek(zt_vek_argumentvoid(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
}

int zt_gdriver_filetell() { return zt_driver_filetell(zt_vek_argumentvoid(0)); }

int zt_gdriver_fileclose()
{
    zt_driver_fileclose(zt_vek_argumentvoid(0));
    return 0;
}

int zt_gdriver_filekill() { return zt_driver_filekill(zt_tvekstringargument(0).text); }

int zt_gdriver_getfirstfile()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_getfirstfile(buffer(0, scratch));
    return 0;
}

int zt_gdriver_getnextfile()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_getnextfile(buffer(0, scratch));
    return 0;
}

int zt_gdriver_closegetfile()
{
    zt_driver_closegetfile();
    return 0;
}

int zt_gdriver_getfirstdirectory()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_getfirstdirectory(buffer(0, scratch));
    return 0;
}

int zt_gdriver_getnextdirectory()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_getnextdirectory(buffer(0, scratch));
    return 0;
}

int zt_gdriver_closegetdirectory()
{
    zt_driver_closegetdirectory();
    return 0;
}

int zt_gdriver_getfirstvolume()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_getfirstvolume(buffer(0, scratch));
    return 0;
}

int zt_gdriver_getnextvolume()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_getnextvolume(buffer(0, scratch));
    return 0;
}

int zt_gdriver_closegetvolume()
{
    zt_driver_closegetvolume();
    return 0;
}

int zt_gdriver_getcurrentdirectory()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_getcurrentdirectory(buffer(0, scratch));
    return 0;
}

int zt_gdriver_setcurrentdirectory() { return zt_driver_setcurrentdirectory(zt_tvekstringargument(0).text); }

int zt_gdriver_setrootdirectory()
{
    zt_driver_setrootdirectory();
    return 0;
}

int zt_gdriver_setparentdirectory()
{
    zt_driver_setparentdirectory();
    return 0;
}

int zt_gdriver_createdirectory()
{
    zt_driver_createdirectory(zt_tvekstringargument(0).text);
    return 0;
}

int zt_gdriver_deletedirectory()
{
    zt_driver_deletedirectory(zt_tvekstringargument(0).text);
    return 0;
}

int zt_gdriver_getcurrentvolume()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_getcurrentvolume(buffer(0, scratch));
    return 0;
}

int zt_gdriver_setcurrentvolume() { return zt_driver_setcurrentvolume(zt_tvekstringargument(0).text); }

int zt_gdriver_memorycardsave()
{
    const void* data = zt_vek_requiredargument(1, kFile, __LINE__);
    if (data == nullptr)
        return 0;
    return zt_driver_memorycardsave(zt_tvekstringargument(0).text, data, zt_vek_argumentint(2), zt_vek_argumentint(3));
}

int zt_gdriver_memorycardload()
{
    void* data = nullptr;
    int size = 0;
    const int result = zt_driver_memorycardload(zt_tvekstringargument(0).text, &data, &size);
    zt_vek_setargumentvoid(1, data);
    zt_vek_setargumentint(2, size);
    return result;
}

void* zt_gdriver_openlibrary() { return zt_driver_openlibrary(zt_tvekstringargument(0).text); }

void* zt_gdriver_getlibrary()
{
    void* p0 = zt_vek_requiredargument(0, kFile, __LINE__);
    if (p0 == nullptr)
        return 0;
    return zt_driver_getlibrary(p0, zt_tvekstringargument(1).text);
}

int zt_gdriver_closelibrary()
{
    void* p0 = zt_vek_requiredargument(0, kFile, __LINE__);
    if (p0 == nullptr)
        return 0;
    zt_driver_closelibrary(p0);
    return 0;
}

int zt_gdriver_execute() { return zt_driver_execute(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text); }

int zt_gdriver_run() { return zt_driver_run(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text); }

int zt_gdriver_threadcreate() { return zt_driver_threadcreate(zt_vek_argumentvoid(0), zt_vek_argumentvoid(1)); }

int zt_gdriver_issoundenabled() { return zt_driver_issoundenabled(); }

int zt_gdriver_soundinit() { return zt_driver_soundinit(); }

int zt_gdriver_soundreset()
{
    zt_driver_soundreset();
    return 0;
}

int zt_gdriver_soundplay()
{
    return zt_driver_soundplay(zt_vek_argumentvoid(0), zt_vek_argumentint(1), zt_vek_argumentint(2),
                               zt_vek_argumentint(3), zt_vek_argumentint(4));
}

int zt_gdriver_soundstop()
{
    zt_driver_soundstop(zt_vek_argumentint(0));
    return 0;
}

int zt_gdriver_soundupdate()
{
    zt_driver_soundupdate(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3));
    return 0;
}

int zt_gdriver_soundpause()
{
    zt_driver_soundpause(zt_vek_argumentint(0));
    return 0;
}

int zt_gdriver_soundresume()
{
    zt_driver_soundresume(zt_vek_argumentint(0));
    return 0;
}

int zt_gdriver_soundmixer()
{
    zt_driver_soundmixer();
    return 0;
}

int zt_gdriver_soundgetstate() { return zt_driver_soundgetstate(zt_vek_argumentint(0)); }

int zt_gdriver_soundgetpos() { return zt_driver_soundgetpos(zt_vek_argumentint(0)); }

int zt_gdriver_soundgetvolume() { return zt_driver_soundgetvolume(zt_vek_argumentint(0)); }

int zt_gdriver_soundgetpitch() { return zt_driver_soundgetpitch(zt_vek_argumentint(0)); }

int zt_gdriver_soundgetpanning() { return zt_driver_soundgetpanning(zt_vek_argumentint(0)); }

int zt_gdriver_soundinitdoublebuffer()
{
    return zt_driver_soundinitdoublebuffer(zt_vek_argumentvoid(0), zt_vek_argumentint(1), zt_vek_argumentint(2),
                                           zt_vek_argumentint(3), zt_vek_argumentint(4), zt_vek_argumentint(5));
}

int zt_gdriver_soundwritedoublebuffer()
{
    return zt_driver_soundwritedoublebuffer(zt_vek_argumentvoid(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
}

int zt_gdriver_soundresetdoublebuffer()
{
    zt_driver_soundresetdoublebuffer();
    return 0;
}

int zt_gdriver_networkinstall()
{
    zt_driver_networkinstall();
    return 0;
}

int zt_gdriver_networkuninstall()
{
    zt_driver_networkuninstall();
    return 0;
}

int zt_gdriver_networkisenabled() { return zt_driver_networkisenabled(); }

void* zt_gdriver_networkclientconnect() { return zt_driver_networkclientconnect(zt_tvekstringargument(0).text); }

int zt_gdriver_networkdisconnect()
{
    zt_driver_networkdisconnect(zt_vek_argumentvoid(0));
    return 0;
}

int zt_gdriver_networkread()
{
    return zt_driver_networkread(zt_vek_argumentvoid(0), zt_vek_argumentvoid(1), zt_vek_argumentint(2));
}

int zt_gdriver_networkwrite()
{
    return zt_driver_networkwrite(zt_vek_argumentvoid(0), zt_vek_argumentvoid(1), zt_vek_argumentint(2));
}

int zt_gdriver_networkgetstatus() { return zt_driver_networkgetstatus(zt_vek_argumentvoid(0)); }

int zt_gdriver_render3dinstall()
{
    zt_driver_render3dinstall();
    return 0;
}

int zt_gdriver_render3duninstall()
{
    zt_driver_render3duninstall();
    return 0;
}

int zt_gdriver_render3dstart()
{
    zt_driver_render3dstart();
    return 0;
}

int zt_gdriver_render3dstop()
{
    zt_driver_render3dstop();
    return 0;
}

int zt_gdriver_render3dshader()
{
    zt_driver_render3dshader(zt_vek_argumentvoid(0), zt_vek_argumentint(1), zt_vek_argumentint(2),
                             zt_vek_argumentint(3));
    return 0;
}

int zt_gdriver_render3dbegin()
{
    zt_driver_render3dbegin(zt_vek_argumentint(0));
    return 0;
}

int zt_gdriver_render3dvertex()
{
    zt_driver_render3dvertex(zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2),
                             zt_vek_argumentfloat(3), zt_vek_argumentfloat(4), zt_vek_argumentfloat(5),
                             zt_vek_argumentfloat(6), zt_vek_argumentfloat(7));
    return 0;
}

int zt_gdriver_render3dend()
{
    zt_driver_render3dend();
    return 0;
}

int zt_gdriver_render3dclearscreen()
{
    zt_driver_render3dclearscreen();
    return 0;
}

void* zt_gdriver_render3dloadstaticgeom() { return zt_driver_render3dloadstaticgeom(zt_vek_argumentvoid(0)); }

int zt_gdriver_render3dunloadstaticgeom()
{
    zt_driver_render3dunloadstaticgeom(zt_vek_argumentvoid(0));
    return 0;
}

int zt_gdriver_render3ddrawstaticgeom()
{
    zt_driver_render3ddrawstaticgeom(zt_vek_argumentvoid(0));
    return 0;
}

void* zt_gdriver_render3dloaddynamicgeom() { return zt_driver_render3dloaddynamicgeom(zt_vek_argumentvoid(0)); }

int zt_gdriver_render3dunloaddynamicgeom()
{
    zt_driver_render3dunloaddynamicgeom(zt_vek_argumentvoid(0));
    return 0;
}

int zt_gdriver_render3ddrawdynamicgeom()
{
    zt_driver_render3ddrawdynamicgeom(zt_vek_argumentvoid(0));
    return 0;
}

int zt_gdriver_render3dloadmaterial()
{
    zt_driver_render3dloadmaterial(zt_vek_argumentint(0), zt_vek_argumentvoid(1));
    return 0;
}

int zt_gdriver_render3dunloadmaterial()
{
    zt_driver_render3dunloadmaterial(zt_vek_argumentint(0), zt_vek_argumentvoid(1));
    return 0;
}

int zt_gdriver_render3dgettexturesize()
{
    void* p0 = zt_vek_requiredargument(0, kFile, __LINE__);
    if (p0 == nullptr)
        return 0;
    return zt_driver_render3dgettexturesize(p0);
}

int zt_gdriver_render3dscreencapture()
{
    zt_driver_render3dscreencapture(zt_vek_argumentvoid(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gdriver_render3dupdatematerial()
{
    zt_driver_render3dupdatematerial(zt_vek_argumentvoid(0), zt_vek_argumentvoid(1), zt_vek_argumentint(2),
                                     zt_vek_argumentint(3));
    return 0;
}

int zt_gdriver_render3dscreentomaterial()
{
    zt_driver_render3dscreentomaterial(zt_vek_argumentvoid(0));
    return 0;
}

int zt_gdriver_isextexist() { return zt_driver_isextexist(zt_vek_argumentint(0)); }

int zt_gdriver_extrun()
{
    zt_driver_extrun(zt_vek_argumentint(0));
    return 0;
}

int zt_gdriver_extgetint() { return zt_driver_extgetint(zt_vek_argumentint(0)); }

float zt_gdriver_extgetfloat() { return zt_driver_extgetfloat(zt_vek_argumentint(0)); }

void* zt_gdriver_extgetvoid() { return zt_driver_extgetvoid(zt_vek_argumentint(0)); }

int zt_gdriver_extsetint()
{
    zt_driver_extsetint(zt_vek_argumentint(0), zt_vek_argumentint(1));
    return 0;
}

int zt_gdriver_extsetfloat()
{
    zt_driver_extsetfloat(zt_vek_argumentint(0), zt_vek_argumentfloat(1));
    return 0;
}

int zt_gdriver_extsetvoid()
{
    zt_driver_extsetvoid(zt_vek_argumentint(0), zt_vek_argumentvoid(1));
    return 0;
}
} // namespace

int zt_driver_ginstall(zt_tvek* context)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_driver_ginstall", zt_gdriver_ginstall},
        {"zt_driver_start", zt_gdriver_start},
        {"zt_driver_stop", zt_gdriver_stop},
        {"zt_driver_getdate", zt_gdriver_getdate},
        {"zt_driver_messagebox", zt_gdriver_messagebox},
        {"zt_driver_exception", zt_gdriver_exception},
        {"zt_driver_exit", zt_gdriver_exit},
        {"zt_driver_gettimer", zt_gdriver_gettimer},
        {"zt_driver_getftimer", zt_gdriver_getftimer},
        {"zt_driver_memalloc", zt_gdriver_memalloc},
        {"zt_driver_memdealloc", zt_gdriver_memdealloc},
        {"zt_driver_memrealloc", zt_gdriver_memrealloc},
        {"zt_driver_fileopen", zt_gdriver_fileopen},
        {"zt_driver_networkserverconnect", zt_gdriver_networkserverconnect},
        {"zt_driver_render3dsetstaticcamera", zt_gdriver_render3dsetstaticcamera},
        {"zt_driver_render3daddstaticlight", zt_gdriver_render3daddstaticlight},
        {"zt_driver_render3dteststaticcol3dcylinder", zt_gdriver_render3dteststaticcol3dcylinder},
        {"zt_driver_render3dteststaticcol3dsphere", zt_gdriver_render3dteststaticcol3dsphere},
        {"zt_driver_getexternplugin", zt_gdriver_getexternplugin},
        {"zt_driver_setexternplugin", zt_gdriver_setexternplugin},
        {"zt_driver_getmachinetype", zt_gdriver_getmachinetype},
        {"zt_driver_getmachinename", zt_gdriver_getmachinename},
        {"zt_driver_gethardwareserial", zt_gdriver_gethardwareserial},
        {"zt_driver_isconsolemode", zt_gdriver_isconsolemode},
        {"zt_driver_getznearlimit", zt_gdriver_getznearlimit},
        {"zt_driver_getzfarlimit", zt_gdriver_getzfarlimit},
        {"zt_driver_getexecutablefilename", zt_gdriver_getexecutablefilename},
        {"zt_driver_screensetmode", zt_gdriver_screensetmode},
        {"zt_driver_readinput", zt_gdriver_readinput},
        {"zt_driver_screenflush2d", zt_gdriver_screenflush2d},
        {"zt_driver_screenflush3d", zt_gdriver_screenflush3d},
        {"zt_driver_inkey", zt_gdriver_inkey},
        {"zt_driver_installkeyboard", zt_gdriver_installkeyboard},
        {"zt_driver_uninstallkeyboard", zt_gdriver_uninstallkeyboard},
        {"zt_driver_printconsol", zt_gdriver_printconsol},
        {"zt_driver_inputconsol", zt_gdriver_inputconsol},
        {"zt_driver_getfasttimer", zt_gdriver_getfasttimer},
        {"zt_driver_settimer", zt_gdriver_settimer},
        {"zt_driver_resettimer", zt_gdriver_resettimer},
        {"zt_driver_sleep", zt_gdriver_sleep},
        {"zt_driver_sqrt", zt_gdriver_sqrt},
        {"zt_driver_fastsqrt", zt_gdriver_fastsqrt},
        {"zt_driver_dspfill", zt_gdriver_dspfill},
        {"zt_driver_dspmove", zt_gdriver_dspmove},
        {"zt_driver_convertnametofilesystem", zt_gdriver_convertnametofilesystem},
        {"zt_driver_convertnamefromfilesystem", zt_gdriver_convertnamefromfilesystem},
        {"zt_driver_fileread", zt_gdriver_fileread},
        {"zt_driver_filereadasync", zt_gdriver_filereadasync},
        {"zt_driver_fileisasyncready", zt_gdriver_fileisasyncready},
        {"zt_driver_fileasyncstop", zt_gdriver_fileasyncstop},
        {"zt_driver_filewrite", zt_gdriver_filewrite},
        {"zt_driver_fileseek", zt_gdriver_fileseek},
        {"zt_driver_filetell", zt_gdriver_filetell},
        {"zt_driver_fileclose", zt_gdriver_fileclose},
        {"zt_driver_filekill", zt_gdriver_filekill},
        {"zt_driver_getfirstfile", zt_gdriver_getfirstfile},
        {"zt_driver_getnextfile", zt_gdriver_getnextfile},
        {"zt_driver_closegetfile", zt_gdriver_closegetfile},
        {"zt_driver_getfirstdirectory", zt_gdriver_getfirstdirectory},
        {"zt_driver_getnextdirectory", zt_gdriver_getnextdirectory},
        {"zt_driver_closegetdirectory", zt_gdriver_closegetdirectory},
        {"zt_driver_getfirstvolume", zt_gdriver_getfirstvolume},
        {"zt_driver_getnextvolume", zt_gdriver_getnextvolume},
        {"zt_driver_closegetvolume", zt_gdriver_closegetvolume},
        {"zt_driver_getcurrentdirectory", zt_gdriver_getcurrentdirectory},
        {"zt_driver_setcurrentdirectory", zt_gdriver_setcurrentdirectory},
        {"zt_driver_setrootdirectory", zt_gdriver_setrootdirectory},
        {"zt_driver_setparentdirectory", zt_gdriver_setparentdirectory},
        {"zt_driver_createdirectory", zt_gdriver_createdirectory},
        {"zt_driver_deletedirectory", zt_gdriver_deletedirectory},
        {"zt_driver_getcurrentvolume", zt_gdriver_getcurrentvolume},
        {"zt_driver_setcurrentvolume", zt_gdriver_setcurrentvolume},
        {"zt_driver_memorycardload", zt_gdriver_memorycardload},
        {"zt_driver_memorycardsave", zt_gdriver_memorycardsave},
        {"zt_driver_openlibrary", zt_gdriver_openlibrary},
        {"zt_driver_getlibrary", zt_gdriver_getlibrary},
        {"zt_driver_closelibrary", zt_gdriver_closelibrary},
        {"zt_driver_execute", zt_gdriver_execute},
        {"zt_driver_run", zt_gdriver_run},
        {"zt_driver_threadcreate", zt_gdriver_threadcreate},
        {"zt_driver_issoundenabled", zt_gdriver_issoundenabled},
        {"zt_driver_soundinit", zt_gdriver_soundinit},
        {"zt_driver_soundreset", zt_gdriver_soundreset},
        {"zt_driver_soundplay", zt_gdriver_soundplay},
        {"zt_driver_soundstop", zt_gdriver_soundstop},
        {"zt_driver_soundupdate", zt_gdriver_soundupdate},
        {"zt_driver_soundpause", zt_gdriver_soundpause},
        {"zt_driver_soundresume", zt_gdriver_soundresume},
        {"zt_driver_soundmixer", zt_gdriver_soundmixer},
        {"zt_driver_soundgetstate", zt_gdriver_soundgetstate},
        {"zt_driver_soundgetpos", zt_gdriver_soundgetpos},
        {"zt_driver_soundgetvolume", zt_gdriver_soundgetvolume},
        {"zt_driver_soundgetpitch", zt_gdriver_soundgetpitch},
        {"zt_driver_soundgetpanning", zt_gdriver_soundgetpanning},
        {"zt_driver_soundinitdoublebuffer", zt_gdriver_soundinitdoublebuffer},
        {"zt_driver_soundwritedoublebuffer", zt_gdriver_soundwritedoublebuffer},
        {"zt_driver_soundresetdoublebuffer", zt_gdriver_soundresetdoublebuffer},
        {"zt_driver_networkinstall", zt_gdriver_networkinstall},
        {"zt_driver_networkuninstall", zt_gdriver_networkuninstall},
        {"zt_driver_networkisenabled", zt_gdriver_networkisenabled},
        {"zt_driver_networkclientconnect", zt_gdriver_networkclientconnect},
        {"zt_driver_networkdisconnect", zt_gdriver_networkdisconnect},
        {"zt_driver_networkread", zt_gdriver_networkread},
        {"zt_driver_networkwrite", zt_gdriver_networkwrite},
        {"zt_driver_networkgetstatus", zt_gdriver_networkgetstatus},
        {"zt_driver_rotatepts2d", zt_gdriver_rotatepts2d},
        {"zt_driver_rotateblendpts2d", zt_gdriver_rotateblendpts2d},
        {"zt_driver_rotatepts2dfix", zt_gdriver_rotatepts2dfix},
        {"zt_driver_rotateblendpts2dfix", zt_gdriver_rotateblendpts2dfix},
        {"zt_driver_rotatepts3d", zt_gdriver_rotatepts3d},
        {"zt_driver_rotatepts3dfix", zt_gdriver_rotatepts3dfix},
        {"zt_driver_rotateblendpts3d", zt_gdriver_rotateblendpts3d},
        {"zt_driver_rotateblendpts3dfix", zt_gdriver_rotateblendpts3dfix},
        {"zt_driver_rotatenorm3d", zt_gdriver_rotatenorm3d},
        {"zt_driver_rotateblendnorm3d", zt_gdriver_rotateblendnorm3d},
        {"zt_driver_morph3d", zt_gdriver_morph3d},
        {"zt_driver_render3dinstall", zt_gdriver_render3dinstall},
        {"zt_driver_render3duninstall", zt_gdriver_render3duninstall},
        {"zt_driver_render3dstart", zt_gdriver_render3dstart},
        {"zt_driver_render3dstop", zt_gdriver_render3dstop},
        {"zt_driver_render3dshader", zt_gdriver_render3dshader},
        {"zt_driver_render3dbegin", zt_gdriver_render3dbegin},
        {"zt_driver_render3dvertex", zt_gdriver_render3dvertex},
        {"zt_driver_render3dend", zt_gdriver_render3dend},
        {"zt_driver_render3dclearscreen", zt_gdriver_render3dclearscreen},
        {"zt_driver_render3dloadstaticgeom", zt_gdriver_render3dloadstaticgeom},
        {"zt_driver_render3dunloadstaticgeom", zt_gdriver_render3dunloadstaticgeom},
        {"zt_driver_render3ddrawstaticgeom", zt_gdriver_render3ddrawstaticgeom},
        {"zt_driver_render3dloaddynamicgeom", zt_gdriver_render3dloaddynamicgeom},
        {"zt_driver_render3dunloaddynamicgeom", zt_gdriver_render3dunloaddynamicgeom},
        {"zt_driver_render3ddrawdynamicgeom", zt_gdriver_render3ddrawdynamicgeom},
        {"zt_driver_render3dloadmaterial", zt_gdriver_render3dloadmaterial},
        {"zt_driver_render3dunloadmaterial", zt_gdriver_render3dunloadmaterial},
        {"zt_driver_render3dgettexturesize", zt_gdriver_render3dgettexturesize},
        {"zt_driver_render3dscreencapture", zt_gdriver_render3dscreencapture},
        {"zt_driver_render3dupdatematerial", zt_gdriver_render3dupdatematerial},
        {"zt_driver_render3dscreentomaterial", zt_gdriver_render3dscreentomaterial},
        {"zt_driver_isextexist", zt_gdriver_isextexist},
        {"zt_driver_extrun", zt_gdriver_extrun},
        {"zt_driver_extgetint", zt_gdriver_extgetint},
        {"zt_driver_extgetfloat", zt_gdriver_extgetfloat},
        {"zt_driver_extgetvoid", zt_gdriver_extgetvoid},
        {"zt_driver_extsetint", zt_gdriver_extsetint},
        {"zt_driver_extsetfloat", zt_gdriver_extsetfloat},
        {"zt_driver_extsetvoid", zt_gdriver_extsetvoid},
    };
    zt_vek_registerbindings(context, bindings);
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_GINSTALLCB))
        return runhook<int>(hook, static_cast<const void*>(context));
    lowdriver().ginstall(context);
    return 0;
}
