#include "engine/platform/zt_driver.hpp"

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace {
void setparameter(int slot, int value) { zt_plugin_callbacksetintparameter(slot, value); }
void setparameter(int slot, unsigned int value) { zt_plugin_callbacksetintparameter(slot, static_cast<int>(value)); }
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

// The dispatch of every platform operation: the hook cached in its slot when one is
// registered, the Wii driver's function otherwise.
template <auto lowdriver, class... A>
auto dispatch(int slot, A... args)
{
    using R = decltype(lowdriver(args...));
    if (zt_tplugincallback* hook = zt_plugin_gethook(slot))
        return runhook<R>(hook, args...);
    return lowdriver(args...);
}
} // namespace

// Memory comes from the hook, else from the host's raw function given at start, else from
// the Wii driver's heap.
void* zt_driver_memalloc(unsigned int size)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_MEMALLOCCB))
        return runhook<void*>(hook, size);
    if (auto host = zt_plugin_getword(ZT_PLUGIN_MEMALLOCFUNCTION).memalloc)
        return host(size);
    return zt_lowdriver_memalloc(size);
}

void zt_driver_memdealloc(void* memory)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_MEMDEALLOCCB))
        return runhook<void>(hook, memory);
    if (auto host = zt_plugin_getword(ZT_PLUGIN_MEMDEALLOCFUNCTION).memdealloc)
        return host(memory);
    zt_lowdriver_memdealloc(memory);
}

void* zt_driver_memrealloc(void* memory, unsigned int size)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_MEMREALLOCCB))
        return runhook<void*>(hook, memory, size);
    if (auto host = zt_plugin_getword(ZT_PLUGIN_MEMREALLOCFUNCTION).memrealloc)
        return host(memory, size);
    return zt_lowdriver_memrealloc(memory, size);
}

int zt_driver_dspfill(void* dst, int byte, int n)
{
    return dispatch<zt_lowdriver_dspfill>(ZT_PLUGIN_DRIVER_DSPFILLCB, dst, byte, n);
}

int zt_driver_dspmove(const void* src, void* dst, int n)
{
    return dispatch<zt_lowdriver_dspmove>(ZT_PLUGIN_DRIVER_DSPMOVECB, src, dst, n);
}

int zt_driver_printconsol(const char* text)
{
    return dispatch<zt_lowdriver_printconsol>(ZT_PLUGIN_DRIVER_PRINTCONSOLCB, text);
}

int zt_driver_inputconsol(const char* prompt, char* line)
{
    return dispatch<zt_lowdriver_inputconsol>(ZT_PLUGIN_DRIVER_INPUTCONSOLCB, prompt, line);
}

// The hook is told about the message; the Wii driver's box (which also prints the text on the
// console) is shown whether a hook ran or not.
int zt_driver_messagebox(const char* text)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_MESSAGEBOXCB))
        runhook<int>(hook, text);
    return zt_lowdriver_messagebox(text);
}

int zt_driver_isconsolemode() { return dispatch<zt_lowdriver_isconsolemode>(ZT_PLUGIN_DRIVER_ISCONSOLEMODECB); }

// These never return: when a hook comes back, the Wii driver ends the program after all.
void zt_driver_exception()
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_EXCEPTIONCB))
        runhook<void>(hook);
    zt_lowdriver_exception();
}

void zt_driver_exit()
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_EXITCB))
        runhook<void>(hook);
    zt_lowdriver_exit();
}

unsigned int zt_driver_getfasttimer() { return dispatch<zt_lowdriver_getfasttimer>(ZT_PLUGIN_DRIVER_GETFASTTIMERCB); }

// A forced frame timer wins over hooks and the driver.
int zt_driver_gettimer()
{
    if (ptr_tsys.forcedtimer != 0)
        return ptr_tsys.forcedtimer;
    return dispatch<zt_lowdriver_gettimer>(ZT_PLUGIN_DRIVER_GETTIMERCB);
}

float zt_driver_getftimer()
{
    if (ptr_tsys.forcedftimer != 0.0f)
        return ptr_tsys.forcedftimer;
    return dispatch<zt_lowdriver_getftimer>(ZT_PLUGIN_DRIVER_GETFTIMERCB);
}

// A hook hands the date back in int slot 0 and the time in int slot 1.
void zt_driver_getdate(int* date, int* time)
{
    zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_GETDATECB);
    if (hook == nullptr)
        return zt_lowdriver_getdate(date, time);
    runhook<void>(hook, date, time);
    *date = zt_plugin_callbackgetintparameter(0);
    *time = zt_plugin_callbackgetintparameter(1);
}

char* zt_driver_getmachinename() { return dispatch<zt_lowdriver_getmachinename>(ZT_PLUGIN_DRIVER_GETMACHINENAMECB); }

void zt_driver_gethardwareserial(char* out)
{
    dispatch<zt_lowdriver_gethardwareserial>(ZT_PLUGIN_DRIVER_GETHARDWARESERIALCB, out);
}

void* zt_driver_openlibrary(const char* filename)
{
    return dispatch<zt_lowdriver_openlibrary>(ZT_PLUGIN_DRIVER_OPENLIBRARYCB, filename);
}

void* zt_driver_getlibrary(void* library, const char* symbol)
{
    return dispatch<zt_lowdriver_getlibrary>(ZT_PLUGIN_DRIVER_GETLIBRARYCB, library, symbol);
}

void zt_driver_closelibrary(void* library)
{
    dispatch<zt_lowdriver_closelibrary>(ZT_PLUGIN_DRIVER_CLOSELIBRARYCB, library);
}

int zt_driver_execute(const char* file, const char* arguments)
{
    return dispatch<zt_lowdriver_execute>(ZT_PLUGIN_DRIVER_EXECUTECB, file, arguments);
}

int zt_driver_run(const char* file, const char* arguments)
{
    return dispatch<zt_lowdriver_run>(ZT_PLUGIN_DRIVER_RUNCB, file, arguments);
}

// A hook takes the name in slot 0 and the mode in slot 1 and hands the size back in int slot 2.
void* zt_driver_fileopen(const char* name, int mode, int* size)
{
    zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_DRIVER_FILEOPENCB);
    if (hook == nullptr)
        return zt_lowdriver_fileopen(name, mode, size);
    void* file = runhook<void*>(hook, name, mode, size);
    if (size != nullptr)
        *size = zt_plugin_callbackgetintparameter(2);
    return file;
}

int zt_driver_fileread(void* file, void* buffer, int size)
{
    return dispatch<zt_lowdriver_fileread>(ZT_PLUGIN_DRIVER_FILEREADCB, file, buffer, size);
}

int zt_driver_filewrite(void* file, const void* buffer, int size)
{
    return dispatch<zt_lowdriver_filewrite>(ZT_PLUGIN_DRIVER_FILEWRITECB, file, buffer, size);
}

int zt_driver_fileseek(void* file, int offset, int mode)
{
    return dispatch<zt_lowdriver_fileseek>(ZT_PLUGIN_DRIVER_FILESEEKCB, file, offset, mode);
}

int zt_driver_filetell(void* file) { return dispatch<zt_lowdriver_filetell>(ZT_PLUGIN_DRIVER_FILETELLCB, file); }

void zt_driver_fileclose(void* file) { dispatch<zt_lowdriver_fileclose>(ZT_PLUGIN_DRIVER_FILECLOSECB, file); }

int zt_driver_filekill(const char* name) { return dispatch<zt_lowdriver_filekill>(ZT_PLUGIN_DRIVER_FILEKILLCB, name); }

// A host addition without a hook slot: always the Wii driver's.
int zt_driver_filerename(const char* oldname, const char* newname) { return zt_lowdriver_filerename(oldname, newname); }

void zt_driver_filereadasync(void* file, void* buffer, int size)
{
    dispatch<zt_lowdriver_filereadasync>(ZT_PLUGIN_DRIVER_FILEREADASYNCCB, file, buffer, size);
}

int zt_driver_fileisasyncready()
{
    return dispatch<zt_lowdriver_fileisasyncready>(ZT_PLUGIN_DRIVER_FILEISASYNCREADYCB);
}

void zt_driver_fileasyncstop() { dispatch<zt_lowdriver_fileasyncstop>(ZT_PLUGIN_DRIVER_FILEASYNCSTOPCB); }

void zt_driver_getfirstfile(char* buffer)
{
    dispatch<zt_lowdriver_getfirstfile>(ZT_PLUGIN_DRIVER_GETFIRSTFILECB, buffer);
}

void zt_driver_getnextfile(char* buffer) { dispatch<zt_lowdriver_getnextfile>(ZT_PLUGIN_DRIVER_GETNEXTFILECB, buffer); }
void zt_driver_closegetfile() { dispatch<zt_lowdriver_closegetfile>(ZT_PLUGIN_DRIVER_CLOSEGETFILECB); }

void zt_driver_getfirstdirectory(char* buffer)
{
    dispatch<zt_lowdriver_getfirstdirectory>(ZT_PLUGIN_DRIVER_GETFIRSTDIRECTORYCB, buffer);
}

void zt_driver_getnextdirectory(char* buffer)
{
    dispatch<zt_lowdriver_getnextdirectory>(ZT_PLUGIN_DRIVER_GETNEXTDIRECTORYCB, buffer);
}

void zt_driver_closegetdirectory() { dispatch<zt_lowdriver_closegetdirectory>(ZT_PLUGIN_DRIVER_CLOSEGETDIRECTORYCB); }

void zt_driver_getfirstvolume(char* buffer)
{
    dispatch<zt_lowdriver_getfirstvolume>(ZT_PLUGIN_DRIVER_GETFIRSTVOLUMECB, buffer);
}

void zt_driver_getnextvolume(char* buffer)
{
    dispatch<zt_lowdriver_getnextvolume>(ZT_PLUGIN_DRIVER_GETNEXTVOLUMECB, buffer);
}

void zt_driver_closegetvolume() { dispatch<zt_lowdriver_closegetvolume>(ZT_PLUGIN_DRIVER_CLOSEGETVOLUMECB); }

void zt_driver_getcurrentdirectory(char* buffer)
{
    dispatch<zt_lowdriver_getcurrentdirectory>(ZT_PLUGIN_DRIVER_GETCURRENTDIRECTORYCB, buffer);
}

int zt_driver_setcurrentdirectory(const char* name)
{
    return dispatch<zt_lowdriver_setcurrentdirectory>(ZT_PLUGIN_DRIVER_SETCURRENTDIRECTORYCB, name);
}

int zt_driver_setrootdirectory()
{
    return dispatch<zt_lowdriver_setrootdirectory>(ZT_PLUGIN_DRIVER_SETROOTDIRECTORYCB);
}

int zt_driver_setparentdirectory()
{
    return dispatch<zt_lowdriver_setparentdirectory>(ZT_PLUGIN_DRIVER_SETPARENTDIRECTORYCB);
}

int zt_driver_createdirectory(const char* name)
{
    return dispatch<zt_lowdriver_createdirectory>(ZT_PLUGIN_DRIVER_CREATEDIRECTORYCB, name);
}

int zt_driver_deletedirectory(const char* name)
{
    return dispatch<zt_lowdriver_deletedirectory>(ZT_PLUGIN_DRIVER_DELETEDIRECTORYCB, name);
}

void zt_driver_getcurrentvolume(char* buffer)
{
    dispatch<zt_lowdriver_getcurrentvolume>(ZT_PLUGIN_DRIVER_GETCURRENTVOLUMECB, buffer);
}

int zt_driver_setcurrentvolume(const char* name)
{
    return dispatch<zt_lowdriver_setcurrentvolume>(ZT_PLUGIN_DRIVER_SETCURRENTVOLUMECB, name);
}

int zt_driver_sleep(int milliseconds) { return dispatch<zt_lowdriver_sleep>(ZT_PLUGIN_DRIVER_SLEEPCB, milliseconds); }

// ---------------------------------------------------------------------------------------------
// Console saves in their container.

namespace {
constexpr const char kFile[] = "zt_driver.cpp";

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
        return zt_lowdriver_memorycardload(name, raw, rawsize);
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
    if (method > ZT_CRUNCH_MAXMETHOD)
        return -2;
    if (packed < 1 || packed > static_cast<uint32_t>(rawsize - ZT_DRIVER_SAVEHEADER))
        return -2;
    if (savechecksum(raw, static_cast<int>(packed)) != getword(raw + kSaveChecksum))
        return -2;
    const uint64_t ratio = method == 0 ? 1 : ZT_CRUNCH_MAXRATIO;
    if (unpacked < 1 || unpacked > INT32_MAX || unpacked > packed * ratio)
        return -2;
    void* block = zt_mem_allocdebug(unpacked, kFile, __LINE__);
    if (zt_crunch_unpackcheck(raw + ZT_DRIVER_SAVEHEADER, static_cast<int>(packed), block, static_cast<int>(unpacked),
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
    method = std::clamp(method, 0, ZT_CRUNCH_MAXMETHOD);
    size = std::max(size, 0);
    auto* container = static_cast<unsigned char*>(
        zt_mem_allocdebug(static_cast<unsigned int>(zt_crunch_getsize(size)) + ZT_DRIVER_SAVEHEADER, kFile, __LINE__));
    int packed = size;
    zt_crunch_pack(data, nullptr, container + ZT_DRIVER_SAVEHEADER, 0, &packed, method);
    std::copy(std::begin(kSaveMagic), std::end(kSaveMagic), container);
    putword(container + kSaveUnpacked, static_cast<uint32_t>(size));
    putword(container + kSaveMethod, static_cast<uint32_t>(method));
    putword(container + kSavePacked, static_cast<uint32_t>(packed));
    putword(container + kSaveChecksum, savechecksum(container, packed));
    const int result = dispatch<zt_lowdriver_memorycardsave>(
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

int zt_gdriver_memorycardsave()
{
    char name[ZT_VEK_ARGUMENTSTRINGSIZE];
    zt_vek_getargumentstring(0, name);
    const void* data = zt_vek_requiredargument(1, kFile, __LINE__);
    if (data == nullptr)
        return 0;
    return zt_driver_memorycardsave(name, data, zt_vek_argumentint(2), zt_vek_argumentint(3));
}

int zt_gdriver_memorycardload()
{
    char name[ZT_VEK_ARGUMENTSTRINGSIZE];
    zt_vek_getargumentstring(0, name);
    void* data = nullptr;
    int size = 0;
    const int result = zt_driver_memorycardload(name, &data, &size);
    zt_vek_setargumentvoid(1, data);
    zt_vek_setargumentint(2, size);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Network.

void zt_driver_networkinstall() { dispatch<zt_lowdriver_networkinstall>(ZT_PLUGIN_DRIVER_NETWORKINSTALLCB); }
void zt_driver_networkuninstall() { dispatch<zt_lowdriver_networkuninstall>(ZT_PLUGIN_DRIVER_NETWORKUNINSTALLCB); }

int zt_driver_networkisenabled()
{
    return dispatch<zt_lowdriver_networkisenabled>(ZT_PLUGIN_DRIVER_NETWORKISENABLEDCB);
}

// The engine serves no connections: no platform, hook or driver, is asked.
void* zt_driver_networkserverconnect(const char*) { return nullptr; }

void* zt_driver_networkclientconnect(const char* address)
{
    return dispatch<zt_lowdriver_networkclientconnect>(ZT_PLUGIN_DRIVER_NETWORKCLIENTCONNECTCB, address);
}

void zt_driver_networkdisconnect(void* connection)
{
    dispatch<zt_lowdriver_networkdisconnect>(ZT_PLUGIN_DRIVER_NETWORKDISCONNECTCB, connection);
}

int zt_driver_networkread(void* connection, void* buffer, int size)
{
    return dispatch<zt_lowdriver_networkread>(ZT_PLUGIN_DRIVER_NETWORKREADCB, connection, buffer, size);
}

int zt_driver_networkwrite(void* connection, const void* buffer, int size)
{
    return dispatch<zt_lowdriver_networkwrite>(ZT_PLUGIN_DRIVER_NETWORKWRITECB, connection, buffer, size);
}

int zt_driver_networkgetstatus(void* connection)
{
    return dispatch<zt_lowdriver_networkgetstatus>(ZT_PLUGIN_DRIVER_NETWORKGETSTATUSCB, connection);
}
