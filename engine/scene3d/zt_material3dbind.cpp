// Script bindings of the material module: each reads its arguments by position, reports a null
// material (or picture) it needs, writes out-results back into the script's variables and
// answers an int or a pointer.
#include "engine/core/zt_str.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"
#include "engine/script/zt_vektools.hpp"

namespace {
using namespace zt_vekbindtemplates;

// Reports name the module's source, as its other files do.
constexpr const char kFile[] = "zt_material3d.cpp";

// Every caller passes its own __LINE__, because the macro used in here would give one line for all
// of them and a report could not tell the bindings apart. The report does not end the binding:
// null still comes back, so callers test the result or hand it to a function that accepts null.
zt_tmaterial3d* materialargument(int index, int line)
{
    return zt_vek_requiredargument<zt_tmaterial3d>(index, kFile, line);
}
// The material of the template bindings: a null one is reported at this line.
zt_tmaterial3d* materialrecord() { return materialargument(0, __LINE__); }

// For bindings that work on the picture itself. Where the module ignores a null picture, as in
// setbitmap, the argument is read raw instead and nothing is reported.
zt_tbitmap* bitmapargument(int index, int line) { return zt_vek_requiredargument<zt_tbitmap>(index, kFile, line); }

// A material array passed as its count and address (arguments 0 and 1), written back after
// a change.
struct tarray
{
    // Both members are read from the script while the object is constructed, so declaring a tarray
    // is the whole argument read. Bindings that only look at the array declare it const, those
    // that change it do not.
    int32_t count = i(0);
    zt_tmaterial3d* array = static_cast<zt_tmaterial3d*>(zt_vek_argumentvoid(1));
    void writeback() const
    {
        // Needed after any call that takes the addresses of count and array: appending may move
        // the block, and without this the script would go on with the old address. A script
        // passing count 2 to arrayinsert finds 3 in its variable, next to the current address.
        zt_vek_setargumentint(0, count);
        zt_vek_setargumentvoid(1, array);
    }
};

// The installer is handed over as a function, not called here; the helper also gets the file and
// line.
int zt_gmaterial3d_ginstall() { return zt_vek_ginstallbinding(zt_material3d_ginstall, kFile, __LINE__); }

void* zt_gmaterial3d_getparentclass()
{
    // The read reports a null material and the test below then answers null, a pattern most
    // bindings here repeat.
    const zt_tmaterial3d* m = materialargument(0, __LINE__);
    return m != nullptr ? zt_material3d_getparentclass(m) : nullptr;
}

int zt_gmaterial3d_setparentclass()
{
    // Argument 1 is the wrapper, argument 2 the address of its delete callback. That address is
    // cast without a check, so it must belong to a native function taking one void pointer: it
    // gets called when the record is freed.
    if (zt_tmaterial3d* m = materialargument(0, __LINE__))
        zt_material3d_setparentclass(m, zt_vek_argumentvoid(1),
                                     reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    // Setters answer 0 whether or not anything was stored; a missing material shows only in the
    // report.
    return 0;
}

void* zt_gmaterial3d_new() { return zt_material3d_new(); }
// The string argument is a temporary that lives until the end of the full expression, so text()
// has to stay inside the call. Keeping its result in a variable for a later statement could leave
// a pointer to characters that are gone.
void* zt_gmaterial3d_create() { return zt_material3d_create(text(zt_tvekstringargument(0))); }
void* zt_gmaterial3d_load() { return zt_material3d_load(text(zt_tvekstringargument(0))); }

int zt_gmaterial3d_save()
{
    zt_tmaterial3d* m = materialargument(0, __LINE__);
    return m != nullptr ? zt_material3d_save(m, text(zt_tvekstringargument(1))) : 0;
}

// The order is handle, end, start, with the end before the start. All three are ints, so a swap
// would compile unnoticed.
void* zt_gmaterial3d_loadchunck() { return zt_material3d_loadchunck(i(0), i(1), i(2)); }

int zt_gmaterial3d_savechunck()
{
    // A null material is reported and writes nothing, whereas the module function called directly
    // with null writes an empty MATE chunk.
    zt_tmaterial3d* m = materialargument(0, __LINE__);
    return m != nullptr ? zt_material3d_savechunck(m, i(1)) : 0;
}

void* zt_gmaterial3d_copy()
{
    const zt_tmaterial3d* m = materialargument(0, __LINE__);
    return m != nullptr ? zt_material3d_copy(m) : nullptr;
}

int zt_gmaterial3d_checkbitmap()
{
    // The picture is normalised in place, and a nonzero argument 1 allows compression. The answer
    // is the crunch level, or 0 without a picture.
    zt_tbitmap* b = bitmapargument(0, __LINE__);
    return b != nullptr ? zt_material3d_checkbitmap(b, i(1)) : 0;
}

void* zt_gmaterial3d_getbitmap()
{
    const zt_tmaterial3d* m = materialargument(0, __LINE__);
    return m != nullptr ? zt_material3d_getbitmap(m) : nullptr;
}

int zt_gmaterial3d_setbitmap()
{
    // Only the material is required. A null picture passes unreported and is ignored by the
    // module, so this cannot clear a picture. Since the previous picture is not freed, a script
    // that owns it must fetch it with getbitmap before replacing it.
    if (zt_tmaterial3d* m = materialargument(0, __LINE__))
        zt_material3d_setbitmap(m, static_cast<zt_tbitmap*>(zt_vek_argumentvoid(1)));
    return 0;
}

// The handle index is read and written without a report.
int zt_gmaterial3d_gethandle3dindex()
{
    const auto* m = static_cast<const zt_tmaterial3d*>(zt_vek_argumentvoid(0));
    // 0 is also the answer for a null material, so it does not prove that an index of 0 is stored.
    return m != nullptr ? m->handle3dindex : 0;
}

int zt_gmaterial3d_sethandle3dindex()
{
    if (auto* m = static_cast<zt_tmaterial3d*>(zt_vek_argumentvoid(0)))
        m->handle3dindex = i(1);
    return 0;
}

void* zt_gmaterial3d_gethandle3d()
{
    const zt_tmaterial3d* m = materialargument(0, __LINE__);
    return m != nullptr ? zt_material3d_gethandle3d(m) : nullptr;
}

int zt_gmaterial3d_sethandle3d()
{
    // The module ignores a null handle, so a script cannot reset the stored one through this
    // binding.
    if (zt_tmaterial3d* m = materialargument(0, __LINE__))
        zt_material3d_sethandle3d(m, zt_vek_argumentvoid(1));
    return 0;
}

int zt_gmaterial3d_render3dloadmaterial()
{
    // No writeback follows: count and address go to the module by value, so loading cannot change
    // the script's pair.
    const tarray a;
    return zt_material3d_render3dloadmaterial(a.count, a.array);
}

int zt_gmaterial3d_render3dunloadmaterial()
{
    const tarray a;
    zt_material3d_render3dunloadmaterial(a.count, a.array);
    return 0;
}

void* zt_gmaterial3d_generatetexture()
{
    // Both arguments are read raw because either may be null on its own. A picture without a
    // material goes through to the module, and only the lack of both is reported.
    const auto* m = static_cast<const zt_tmaterial3d*>(zt_vek_argumentvoid(0));
    const auto* b = static_cast<const zt_tbitmap*>(zt_vek_argumentvoid(1));
    if (m == nullptr && b == nullptr) {
        zt_vektools_error(kFile, __LINE__);
        return nullptr;
    }
    return zt_material3d_generatetexture(m, b, i(2), i(3));
}

int zt_gmaterial3d_getcachedtextureinfo()
{
    const zt_tmaterial3d* m = materialargument(0, __LINE__);
    // One test covers two cases, since getbitmap answers null for a null material as well as for
    // one without a picture. Either way the script's alpha and size variables keep their old
    // values.
    if (zt_material3d_getbitmap(m) == nullptr)
        return 0;
    // Starting from 0 gives the script defined values even where the module sets neither.
    int alpha = 0, size = 0;
    zt_material3d_getcachedtextureinfo(m, &alpha, &size);
    zt_vek_setargumentint(1, alpha);
    zt_vek_setargumentint(2, size);
    return 0;
}

void* zt_gmaterial3d_getcachedtexture()
{
    const zt_tmaterial3d* m = materialargument(0, __LINE__);
    return m != nullptr ? zt_material3d_getcachedtexture(m, i(1), i(2)) : nullptr;
}

void* zt_gmaterial3d_getcachedtexturedirectory()
{
    // Bindings return a plain void pointer, so const has to be cast away. The text is still the
    // module's, and a script must only read it.
    return const_cast<char*>(zt_material3d_getcachedtexturedirectory());
}

int zt_gmaterial3d_setcachedtexturedirectory()
{
    zt_material3d_setcachedtexturedirectory(text(zt_tvekstringargument(0)));
    return 0;
}

int zt_gmaterial3d_getcachedtexturedirectorymipmap() { return zt_material3d_getcachedtexturedirectorymipmap(); }

int zt_gmaterial3d_setcachedtexturedirectorymipmap()
{
    zt_material3d_setcachedtexturedirectorymipmap(i(0));
    return 0;
}

int zt_gmaterial3d_getcachedtexturedirectorymask() { return zt_material3d_getcachedtexturedirectorymask(i(0)); }

int zt_gmaterial3d_setcachedtexturedirectorymask()
{
    // The texture type comes first, then the switch, as in the handle class's method of the same
    // purpose.
    zt_material3d_setcachedtexturedirectorymask(i(0), i(1));
    return 0;
}

int zt_gmaterial3d_iscachedtexturememory() { return zt_material3d_iscachedtexturememory(); }

int zt_gmaterial3d_setcachedtexturememory()
{
    zt_material3d_setcachedtexturememory(i(0));
    return 0;
}

int zt_gmaterial3d_getinfotxc()
{
    int alpha = 0, size = 0;
    // The result is kept until both out-values are written back. Unlike getcachedtextureinfo, this
    // writes them even when the answer is 0.
    const int found = zt_material3d_getinfotxc(text(zt_tvekstringargument(0)), &alpha, &size);
    zt_vek_setargumentint(1, alpha);
    zt_vek_setargumentint(2, size);
    return found;
}

void* zt_gmaterial3d_loadtxc() { return zt_material3d_loadtxc(text(zt_tvekstringargument(0)), i(1), i(2)); }

int zt_gmaterial3d_generatetxc()
{
    zt_tbitmap* b = bitmapargument(0, __LINE__);
    return b != nullptr ? zt_material3d_generatetxc(b, text(zt_tvekstringargument(1))) : 0;
}

int zt_gmaterial3d_getanimationsize()
{
    // Returning early on null leaves the script's x and y untouched; the module's getter would
    // have set them to 0, 0.
    const zt_tmaterial3d* m = materialargument(0, __LINE__);
    if (m == nullptr)
        return 0;
    int32_t x = 0, y = 0;
    zt_material3d_getanimationsize(m, &x, &y);
    zt_vek_setargumentint(1, x);
    zt_vek_setargumentint(2, y);
    return 0;
}

int zt_gmaterial3d_setanimationsize()
{
    // The module clamps each size to 0..7, so a script passing 9 and -1 stores 7 and 0.
    if (zt_tmaterial3d* m = materialargument(0, __LINE__))
        zt_material3d_setanimationsize(m, i(1), i(2));
    return 0;
}

void* zt_gmaterial3d_arraygetbitmap()
{
    const tarray a;
    // The calls nest without a test between them: an index outside the array gives a null
    // material, for which getbitmap answers null.
    return zt_material3d_getbitmap(zt_material3d_arraygetmaterial(a.count, a.array, i(2)));
}

void* zt_gmaterial3d_arraygetmaterial()
{
    const tarray a;
    // The answer points into the array's block. A later arrayinsert may move that block, so a
    // script should look the record up again instead of keeping the pointer.
    return zt_material3d_arraygetmaterial(a.count, a.array, i(2));
}

int zt_gmaterial3d_arraygetmaterialindex()
{
    const tarray a;
    // 0 means the first record as well as not found. A script that must know can compare the
    // material with arraygetmaterial at index 0.
    return zt_material3d_arraygetmaterialindex(a.count, a.array,
                                               static_cast<const zt_tmaterial3d*>(zt_vek_argumentvoid(2)));
}

int zt_gmaterial3d_arrayinsert()
{
    // The picture is taken, not copied, and arrayfree leaves it alone, so the script must keep it
    // while the array is in use and free it afterwards itself.
    tarray a;
    zt_material3d_arrayinsert(&a.count, &a.array, static_cast<zt_tbitmap*>(zt_vek_argumentvoid(2)));
    a.writeback();
    return 0;
}

int zt_gmaterial3d_arrayinsertreference()
{
    tarray a;
    // Argument 3 is the palette, which is copied; argument 4 is the 256 x 256 = 65,536 pixel
    // bytes, which are not, so they must outlive the array's use. Such arrays are released with
    // arrayfreereference, which also frees the picture records made here.
    zt_material3d_arrayinsertreference(&a.count, &a.array, text(zt_tvekstringargument(2)), zt_vek_argumentvoid(3),
                                       zt_vek_argumentvoid(4));
    a.writeback();
    return 0;
}

// Taking the release function as a template parameter turns each of the two frees into a plain
// function without arguments, as the binding table needs. The writeback replaces the script's
// address of the freed block with what the release left.
template <void (*release)(int32_t*, zt_tmaterial3d**)>
int arrayrelease()
{
    tarray a;
    release(&a.count, &a.array);
    a.writeback();
    return 0;
}
} // namespace

int zt_material3d_ginstall(zt_tvek* vekclass)
{
    // Scripts reach a binding only through its row here, so a new one needs both the function and
    // an entry. Rows built with act call a function for its effect, those with answer return its
    // value, and a trailing i reads the one int a setter takes. Being static, the table stays
    // valid after this function returns.
    static const zt_tvekbinding bindings[] = {
        {"zt_material3d_ginstall", zt_gmaterial3d_ginstall},
        {"zt_material3d_getparentclass", zt_gmaterial3d_getparentclass},
        {"zt_material3d_setparentclass", zt_gmaterial3d_setparentclass},
        {"zt_material3d_new", zt_gmaterial3d_new},
        {"zt_material3d_create", zt_gmaterial3d_create},
        {"zt_material3d_load", zt_gmaterial3d_load},
        {"zt_material3d_save", zt_gmaterial3d_save},
        {"zt_material3d_loadchunck", zt_gmaterial3d_loadchunck},
        {"zt_material3d_savechunck", zt_gmaterial3d_savechunck},
        {"zt_material3d_free", act<materialrecord, zt_material3d_free>},
        {"zt_material3d_copy", zt_gmaterial3d_copy},
        {"zt_material3d_check", act<materialrecord, zt_material3d_check>},
        {"zt_material3d_checkbitmap", zt_gmaterial3d_checkbitmap},
        {"zt_material3d_getbitmap", zt_gmaterial3d_getbitmap},
        {"zt_material3d_setbitmap", zt_gmaterial3d_setbitmap},
        {"zt_material3d_gethandle3dindex", zt_gmaterial3d_gethandle3dindex},
        {"zt_material3d_sethandle3dindex", zt_gmaterial3d_sethandle3dindex},
        {"zt_material3d_gethandle3d", zt_gmaterial3d_gethandle3d},
        {"zt_material3d_sethandle3d", zt_gmaterial3d_sethandle3d},
        {"zt_material3d_render3dloadmaterial", zt_gmaterial3d_render3dloadmaterial},
        {"zt_material3d_render3dunloadmaterial", zt_gmaterial3d_render3dunloadmaterial},
        {"zt_material3d_generatetexture", zt_gmaterial3d_generatetexture},
        {"zt_material3d_getcachedtextureinfo", zt_gmaterial3d_getcachedtextureinfo},
        {"zt_material3d_getcachedtexture", zt_gmaterial3d_getcachedtexture},
        {"zt_material3d_getcachedtexturedirectory", zt_gmaterial3d_getcachedtexturedirectory},
        {"zt_material3d_setcachedtexturedirectory", zt_gmaterial3d_setcachedtexturedirectory},
        {"zt_material3d_getcachedtexturedirectorymipmap", zt_gmaterial3d_getcachedtexturedirectorymipmap},
        {"zt_material3d_setcachedtexturedirectorymipmap", zt_gmaterial3d_setcachedtexturedirectorymipmap},
        {"zt_material3d_getcachedtexturedirectorymask", zt_gmaterial3d_getcachedtexturedirectorymask},
        {"zt_material3d_setcachedtexturedirectorymask", zt_gmaterial3d_setcachedtexturedirectorymask},
        {"zt_material3d_iscachedtexturememory", zt_gmaterial3d_iscachedtexturememory},
        {"zt_material3d_setcachedtexturememory", zt_gmaterial3d_setcachedtexturememory},
        {"zt_material3d_getinfotxc", zt_gmaterial3d_getinfotxc},
        {"zt_material3d_loadtxc", zt_gmaterial3d_loadtxc},
        {"zt_material3d_generatetxc", zt_gmaterial3d_generatetxc},
        {"zt_material3d_disableanimation", act<materialrecord, zt_material3d_disableanimation>},
        {"zt_material3d_isanimationenabled", answer<materialrecord, zt_material3d_isanimationenabled>},
        {"zt_material3d_setanimationtypeblock", act<materialrecord, zt_material3d_setanimationtypeblock>},
        {"zt_material3d_isanimationtypeblock", answer<materialrecord, zt_material3d_isanimationtypeblock>},
        {"zt_material3d_setanimationtypescroll", act<materialrecord, zt_material3d_setanimationtypescroll>},
        {"zt_material3d_isanimationtypescroll", answer<materialrecord, zt_material3d_isanimationtypescroll>},
        {"zt_material3d_setanimationtypewave", act<materialrecord, zt_material3d_setanimationtypewave>},
        {"zt_material3d_isanimationtypewave", answer<materialrecord, zt_material3d_isanimationtypewave>},
        {"zt_material3d_setanimationtypetexture", act<materialrecord, zt_material3d_setanimationtypetexture>},
        {"zt_material3d_isanimationtypetexture", answer<materialrecord, zt_material3d_isanimationtypetexture>},
        {"zt_material3d_getanimationspeed", answer<materialrecord, zt_material3d_getanimationspeed>},
        {"zt_material3d_setanimationspeed", act<materialrecord, zt_material3d_setanimationspeed, i>},
        {"zt_material3d_getanimationsize", zt_gmaterial3d_getanimationsize},
        {"zt_material3d_setanimationsize", zt_gmaterial3d_setanimationsize},
        {"zt_material3d_getmipmap", answer<materialrecord, zt_material3d_getmipmap>},
        {"zt_material3d_setmipmap", act<materialrecord, zt_material3d_setmipmap, i>},
        {"zt_material3d_getfiltering", answer<materialrecord, zt_material3d_getfiltering>},
        {"zt_material3d_setfiltering", act<materialrecord, zt_material3d_setfiltering, i>},
        {"zt_material3d_getcompression", answer<materialrecord, zt_material3d_getcompression>},
        {"zt_material3d_setcompression", act<materialrecord, zt_material3d_setcompression, i>},
        {"zt_material3d_isdynamic", answer<materialrecord, zt_material3d_isdynamic>},
        {"zt_material3d_setdynamic", act<materialrecord, zt_material3d_setdynamic, i>},
        {"zt_material3d_edit", act<materialrecord, zt_material3d_edit>},
        {"zt_material3d_arraygetbitmap", zt_gmaterial3d_arraygetbitmap},
        {"zt_material3d_arraygetmaterial", zt_gmaterial3d_arraygetmaterial},
        {"zt_material3d_arraygetmaterialindex", zt_gmaterial3d_arraygetmaterialindex},
        {"zt_material3d_arrayinsert", zt_gmaterial3d_arrayinsert},
        {"zt_material3d_arrayinsertreference", zt_gmaterial3d_arrayinsertreference},
        {"zt_material3d_arrayfree", arrayrelease<zt_material3d_arrayfree>},
        {"zt_material3d_arrayfreereference", arrayrelease<zt_material3d_arrayfreereference>},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
