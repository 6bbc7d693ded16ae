/*
 * Lets scripts call the platform operations. A small function per operation reads what arguments
 * it needs by position, calls the zt_driver function it stands for, and passes a result back as
 * int, float or pointer. Results that do not fit into one return value go back by overwriting
 * arguments or through a buffer the script supplies. Some pointers go through a check that reports
 * a null, after which the binding returns 0 without calling the driver. zt_driver_ginstall ties
 * the script names to these functions in one table, registers it and then runs the install hook.
 */
#include "engine/bind/zt_driverbind.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/script/zt_vekbind.hpp"

// Script bindings: arguments by position in the order of the operation's hook slots; string
// arguments read into 512-byte buffers. A name buffer the operation fills that a script leaves
// null is replaced by a scratch buffer, so that no operation writes through a null pointer.

namespace {
// Handed to the argument checks together with __LINE__ so that a report can be traced to its
// binding. The name is that of the module, while the line number counts in the file you are
// reading.
constexpr const char kFile[] = "zt_driver.cpp";

// Picks where an operation puts its text: the script's pointer at the given argument, or the
// caller's scratch array when that pointer is null. The result may point into scratch, so scratch
// has to outlive the driver call; the bindings therefore declare it as a local beside the call.
char* buffer(int index, char* scratch)
{
    void* given = zt_vek_argumentvoid(index);
    // Scratch is emptied first so that an operation which reads its buffer before filling it finds
    // an empty string instead of uninitialised stack bytes. A buffer given by the script keeps its
    // contents, which matters to the name conversions, whose only argument is this buffer.
    scratch[0] = 0;
    return given != nullptr ? static_cast<char*>(given) : scratch;
}

// Makes the installer itself callable from a script, by handing the function to the helper that
// the other binding modules use for the same purpose.
int zt_gdriver_ginstall() { return zt_vek_ginstallbinding(zt_driver_ginstall, kFile, __LINE__); }

void* zt_gdriver_start()
{
    // Arguments 3 to 6 are not read: the operation gets null in those four places. The last
    // pointer still comes from argument 7, so the script positions stay in line with the
    // parameters and a script has to fill the gap to reach it.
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
    // Both start at 0, so a script reads 0 and not a stray value if the operation leaves one of
    // them unset.
    int date = 0;
    int time = 0;
    zt_driver_getdate(&date, &time);
    // The two results replace arguments 0 and 1 of the call; the return value carries nothing.
    zt_vek_setargumentint(0, date);
    zt_vek_setargumentint(1, time);
    return 0;
}

int zt_gdriver_messagebox()
{
    // The temporary that holds the string lives until the end of this statement. The text is thus
    // valid while the operation runs, and an operation must not keep the pointer. The same holds
    // wherever a string argument is read inside a call.
    zt_driver_messagebox(zt_tvekstringargument(0).text);
    return 0;
}

int zt_gdriver_exception() { zt_driver_exception(); }
int zt_gdriver_exit() { return zt_driver_exit(); }
int zt_gdriver_gettimer() { return zt_driver_gettimer(); }
float zt_gdriver_getftimer() { return zt_driver_getftimer(); }
// Byte counts are read with the size reader, not the int reader, here and in the reallocation
// below.
void* zt_gdriver_memalloc() { return zt_driver_memalloc(zt_vek_argumentsize(0)); }

int zt_gdriver_memdealloc()
{
    // Only the memory is given back. The script's argument is not overwritten, so its variable
    // still holds the old address and must not be used again.
    zt_driver_memdealloc(zt_vek_argumentvoid(0));
    return 0;
}

// The new address is handed over only as the return value. Argument 0 keeps the old pointer, so a
// script has to store the result, as the block may have moved.
void* zt_gdriver_memrealloc() { return zt_driver_memrealloc(zt_vek_argumentvoid(0), zt_vek_argumentsize(1)); }

void* zt_gdriver_fileopen()
{
    // Starts at 0 so that argument 2 gets a defined size even when the open fails without setting
    // one.
    int size = 0;
    void* file = zt_driver_fileopen(zt_tvekstringargument(0).text, zt_vek_argumentint(1), &size);
    // Written back whether or not the open succeeded, so a script should look at the returned
    // pointer before it relies on the size.
    zt_vek_setargumentint(2, size);
    return file;
}

void* zt_gdriver_networkserverconnect() { return zt_driver_networkserverconnect(zt_tvekstringargument(0).text); }

int zt_gdriver_render3dsetstaticcamera()
{
    // The operation takes its ints before its floats, while the script passes the floats first. A
    // script call with (1.5, 2.0, 3.0, 7, 8, 9) thus reaches the operation as (7, 8, 9, 1.5, 2.0,
    // 3.0). Keep the indices as they are when reordering these lines.
    zt_driver_render3dsetstaticcamera(zt_vek_argumentint(3), zt_vek_argumentint(4), zt_vek_argumentint(5),
                                      zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2));
    return 0;
}

int zt_gdriver_render3daddstaticlight()
{
    // Same swap as for the camera, with one more float: script arguments 4 to 6 come first as
    // ints, then 0 to 3 as floats. A script call with (0.1, 0.2, 0.3, 5.0, 1, 2, 3) arrives as (1,
    // 2, 3, 0.1, 0.2, 0.3, 5.0).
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
    // On a null handle the binding leaves before the write-back, so arguments 6 to 11 keep what
    // the script put there. The 0 returned then looks like the result of a test that returned 0.
    void* handle = zt_vek_requiredargument(0, kFile, line);
    if (handle == nullptr)
        return 0;
    // Six values in one array, passed to the test by address. The first three are both input and
    // output and are loaded from arguments 6 to 8. The last three are output only and start at
    // 0.0, so whatever the script holds in arguments 9 to 11 is ignored.
    float v[6];
    for (int i = 0; i < 6; i++)
        v[i] = i < 3 ? zt_vek_argumentfloat(6 + i) : 0.0f;
    // The parameters do not follow the script order: the six addresses come in the middle, and the
    // floats of arguments 2 to 5 go last.
    int hit = test(handle, zt_vek_argumentint(1), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], zt_vek_argumentfloat(2),
                   zt_vek_argumentfloat(3), zt_vek_argumentfloat(4), zt_vek_argumentfloat(5));
    // Runs whatever the test returned. Index 4, for example, goes to argument 10. If the test
    // changes nothing, arguments 6 to 8 get their own values back and 9 to 11 become 0.0.
    for (int i = 0; i < 6; i++)
        zt_vek_setargumentfloat(6 + i, v[i]);
    return hit;
}

int zt_gdriver_render3dteststaticcol3dcylinder()
{
    // The test is a template argument, so the compiler creates a separate function for each shape.
    // The line is passed in from here because __LINE__ inside the template would name the same
    // spot for both shapes.
    return collisionbinding<zt_driver_render3dteststaticcol3dcylinder>(__LINE__);
}

int zt_gdriver_render3dteststaticcol3dsphere()
{
    return collisionbinding<zt_driver_render3dteststaticcol3dsphere>(__LINE__);
}

void* zt_gdriver_getexternplugin() { return zt_driver_getexternplugin(); }

int zt_gdriver_setexternplugin()
{
    // A null table is reported and not installed, so the one in use stays in place. The return
    // value is 0 either way and does not tell the script which of the two happened.
    if (auto* table = zt_vek_requiredargument<zt_texternplugin>(0, kFile, __LINE__))
        zt_driver_setexternplugin(table);
    return 0;
}

int zt_gdriver_getmachinetype() { return zt_driver_getmachinetype(); }

// The driver's own pointer goes to the script and no copy is made, unlike the serial below, which
// is written into a buffer.
void* zt_gdriver_getmachinename() { return zt_driver_getmachinename(); }

int zt_gdriver_gethardwareserial()
{
    char scratch[ZT_STR_SIZE];
    // With a null argument 0 the operation still runs, but its text lands in scratch and is lost
    // when the binding returns. The other bindings that use this helper behave alike.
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
    // Here the buffer is argument 1, as argument 0 is the text handed to the operation. Passing
    // null still performs the input and drops what was entered.
    zt_driver_inputconsol(zt_tvekstringargument(0).text, buffer(1, scratch));
    return 0;
}

// The cast fits the counter to the int that the binding returns. Scripts should therefore compare
// two readings by their difference and not take a single one as an absolute time.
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
    // Argument 0 is read with the plain pointer reader, so a null is passed on to the driver
    // operation. The fill and move bindings of the zt_dsp module check theirs first.
    return zt_driver_dspfill(zt_vek_argumentvoid(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
}

int zt_gdriver_dspmove()
{
    return zt_driver_dspmove(zt_vek_argumentvoid(0), zt_vek_argumentvoid(1), zt_vek_argumentint(2));
}

// The point transforms refuse a null job.
int transformbinding(int (*transform)(zt_tdrivertransform*), int line)
{
    // The whole job travels as one pointer to a zt_tdrivertransform, so this is the only argument
    // the point bindings read. The job is not copied: what the transform changes in it is seen by
    // the script.
    auto* job = zt_vek_requiredargument<zt_tdrivertransform>(0, kFile, line);
    // A refused job returns 0, and so may a transform, hence 0 alone does not prove that the
    // pointer was null.
    return job != nullptr ? transform(job) : 0;
}

// These one-line bindings differ only in the function they pass. Each gives its own __LINE__, so a
// report on a null job points to the binding that the script called. A new transform with the same
// signature needs one line here and one entry in the table.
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
    // The conversion works in place: the one buffer is both the source and the destination. With a
    // null argument it gets the emptied scratch and converts an empty string.
    zt_driver_convertnametofilesystem(buffer(0, scratch));
    return 0;
}

int zt_gdriver_convertnamefromfilesystem()
{
    char scratch[ZT_STR_SIZE];
    // The opposite direction, under the same in-place rule.
    zt_driver_convertnamefromfilesystem(buffer(0, scratch));
    return 0;
}

int zt_gdriver_fileread()
{
    // The operation's own return value reaches the script unchanged, so it is the place to look
    // for a short or failed read.
    return zt_driver_fileread(zt_vek_argumentvoid(0), zt_vek_argumentvoid(1), zt_vek_argumentint(2));
}

int zt_gdriver_filereadasync()
{
    // Nothing is copied here: the pointer of argument 1 goes straight to the driver, so the script
    // has to keep that memory alive until the read is over. The 0 returned says only that the
    // request was passed on; zt_gdriver_fileisasyncready is the binding to ask for its state.
    zt_driver_filereadasync(zt_vek_argumentvoid(0), zt_vek_argumentvoid(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gdriver_fileisasyncready() { return zt_driver_fileisasyncready(); }

int zt_gdriver_fileasyncstop()
{
    // Takes no handle, just like the readiness query, so the driver can only mean its own current
    // asynchronous read.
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

int zt_gdriver_fileclose() { return zt_driver_fileclose(zt_vek_argumentvoid(0)); }

int zt_gdriver_filekill() { return zt_driver_filekill(zt_tvekstringargument(0).text); }

int zt_gdriver_getfirstfile()
{
    char scratch[ZT_STR_SIZE];
    // Neither this nor the next and close bindings take a handle, so the position in the listing
    // is kept behind the driver operations. A second listing started before the first is finished
    // would have to share that position.
    zt_driver_getfirstfile(buffer(0, scratch));
    return 0;
}

int zt_gdriver_getnextfile()
{
    char scratch[ZT_STR_SIZE];
    // The return value is 0 in every case. The buffer is thus the only place where a script can
    // see whether another name was found. A null buffer still makes the call, and the name it
    // yields is lost.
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
    // Directories have their own three operations, with the same pattern as the files: the name
    // comes back through the buffer, the result is 0.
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
    // Volumes repeat the pattern once more, with the buffer as the only output.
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
    // Reading the directory gives 0 and a filled buffer, whereas setting one below returns the
    // operation's own result.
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

int zt_gdriver_createdirectory() { return zt_driver_createdirectory(zt_tvekstringargument(0).text); }

int zt_gdriver_deletedirectory() { return zt_driver_deletedirectory(zt_tvekstringargument(0).text); }

int zt_gdriver_getcurrentvolume()
{
    char scratch[ZT_STR_SIZE];
    zt_driver_getcurrentvolume(buffer(0, scratch));
    return 0;
}

int zt_gdriver_setcurrentvolume() { return zt_driver_setcurrentvolume(zt_tvekstringargument(0).text); }

int zt_gdriver_memorycardsave()
{
    // Checked before the name is read, so a null block never reaches the save operation. The
    // pointer is taken as const because saving only reads from it.
    const void* data = zt_vek_requiredargument(1, kFile, __LINE__);
    if (data == nullptr)
        return 0;
    return zt_driver_memorycardsave(zt_tvekstringargument(0).text, data, zt_vek_argumentint(2), zt_vek_argumentint(3));
}

int zt_gdriver_memorycardload()
{
    // Unlike saving, loading takes no buffer from the script: the operation supplies the address
    // and the size through these two locals. They start as null and 0 so that a load that sets
    // neither gives the script defined values.
    void* data = nullptr;
    int size = 0;
    const int result = zt_driver_memorycardload(zt_tvekstringargument(0).text, &data, &size);
    // Both are written back before the result is returned and whatever it is. After a failed load,
    // arguments 1 and 2 therefore no longer hold what the script had in them.
    zt_vek_setargumentvoid(1, data);
    zt_vek_setargumentint(2, size);
    return result;
}

void* zt_gdriver_openlibrary() { return zt_driver_openlibrary(zt_tvekstringargument(0).text); }

void* zt_gdriver_getlibrary()
{
    // Without a library there is nothing to search, so a null handle is reported and the script
    // gets a null pointer back.
    void* p0 = zt_vek_requiredargument(0, kFile, __LINE__);
    if (p0 == nullptr)
        return 0;
    return zt_driver_getlibrary(p0, zt_tvekstringargument(1).text);
}

int zt_gdriver_closelibrary()
{
    // A null handle, such as one kept from a failed open, is reported here and does not reach the
    // driver.
    void* p0 = zt_vek_requiredargument(0, kFile, __LINE__);
    if (p0 == nullptr)
        return 0;
    zt_driver_closelibrary(p0);
    return 0;
}

// Both string temporaries live until the call has returned, so the two texts can be used side by
// side.
int zt_gdriver_execute() { return zt_driver_execute(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text); }

int zt_gdriver_run() { return zt_driver_run(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text); }

// Both arguments stay untyped pointers and are handed on as they are. Nothing is copied, so memory
// that the new thread uses has to outlive this call.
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
    // The operation's int goes back to the script, in contrast to stop, update, pause and resume,
    // which return a plain 0.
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
    // Six arguments in the same order as the parameters: one pointer, then five ints. The pointer
    // is passed on without a copy, so its memory has to last for as long as the driver uses it.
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
    // Nothing is written back to argument 0, so the script still holds the old pointer and must
    // not use it again.
    zt_driver_networkdisconnect(zt_vek_argumentvoid(0));
    return 0;
}

int zt_gdriver_networkread()
{
    // The driver's return value is passed on unchanged, as it is for writing, so a script can act
    // on it.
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
    // Pointer first, then three ints, in the order of the parameters.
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
    // The eight floats map one to one onto the parameters, from argument 0 to argument 7. No
    // pointer or int is mixed in.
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
    // The script's variable is not cleared, so it must drop the pointer itself. This also goes for
    // the dynamic geometry below.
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
    // The int comes before the pointer here and in the unload binding, while the update binding
    // further down starts with two pointers.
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
    // The query is checked for null although the neighbouring geometry and material bindings pass
    // their pointers on directly. A 0 can therefore come from a refused argument as well as from
    // the operation.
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

// The three getters differ in the type they return, and the three setters in the reader used for
// argument 1. In all six, argument 0 is the int that tells the driver which value is meant.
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
    // Argument 1 has to be read as a float here; the int reader would belong to
    // zt_gdriver_extsetint.
    zt_driver_extsetfloat(zt_vek_argumentint(0), zt_vek_argumentfloat(1));
    return 0;
}

int zt_gdriver_extsetvoid()
{
    zt_driver_extsetvoid(zt_vek_argumentint(0), zt_vek_argumentvoid(1));
    return 0;
}
} // namespace

// Publishes the names first and then returns the answer of the install hook, so the result is not
// a fixed 0 as it is in zt_dsp_ginstall.
int zt_driver_ginstall(zt_tvek* context)
{
    // Pairs each script name with its binding. The functions return int, float or void*, so the
    // entry type has to accept all of these signatures. The table is static: it is built once, and
    // its addresses stay valid after the call returns. A binding that is missing here cannot be
    // found by name even though it compiles.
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
    // Comes before the hook so that the names are already registered when the hook runs.
    zt_vek_registerbindings(context, bindings);
    return zt_driver_runginstall(context);
}
