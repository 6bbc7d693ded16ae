/*
 * Keeps a table of named measuring elements and turns what is recorded during a frame into figures
 * that hold still long enough to read. Recording calls change an element's current value or text,
 * and only while profiling is enabled and unlocked. The frame close fills in the derived built-in
 * elements, then either wipes the current figures or copies them to the shown ones. The display
 * string and the value getter read only the shown copies. Install has to run first, because it
 * creates the table and puts the built-in elements at the indexes the rest of the code uses.
 */
#include "engine/files/zt_profile.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plug.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"

#include <cstring>
#include <iterator>

// The state itself, not a pointer to it. Static storage starts it zeroed, so before install the
// enabled flag is clear and recording calls return without touching the table.
zt_tprofile ptr_tprofile;

namespace {
constexpr const char kFile[] = "zt_profile.cpp";
// The Wii driver's fast timer counts in 31 bits.
constexpr uint32_t kTickMask = 0x7FFFFFFFu;

struct zt_tprofilebuiltin
{
    const char* name;
    int type;
};

// The row position is the element index, so the order must follow zt_tprofileindex: "Transform" is
// row 5 and ZT_PROFILE_TRANSFORM is 5. "Fasttimer" holds the whole frame's ticks but is typed as a
// count, which keeps closeframe() from adding the total to its own parts.
constexpr zt_tprofilebuiltin kBuiltins[] = {
    {"Fasttimer", ZT_PROFILE_TYPECOUNT},
    {"Timer", ZT_PROFILE_TYPECOUNT},
    {"Fps", ZT_PROFILE_TYPECOUNT},
    {"Nb facefan", ZT_PROFILE_TYPECOUNT},
    {"Nb triangle", ZT_PROFILE_TYPECOUNT},
    {"Transform", ZT_PROFILE_TYPETIME},
    {"Light", ZT_PROFILE_TYPETIME},
    {"Render", ZT_PROFILE_TYPETIME},
    {"Flush", ZT_PROFILE_TYPETIME},
    {"Nb collision", ZT_PROFILE_TYPECOUNT},
    {"Nb colprimitive", ZT_PROFILE_TYPECOUNT},
    {"Nb colfailed", ZT_PROFILE_TYPECOUNT},
    {"Collision", ZT_PROFILE_TYPETIME},
    {"Shadow", ZT_PROFILE_TYPETIME},
    {"Shadow primitive", ZT_PROFILE_TYPECOUNT},
    {"Other", ZT_PROFILE_TYPETIME},
    {"Sector", ZT_PROFILE_TYPECOUNT},
    {"Vek instructions", ZT_PROFILE_TYPECOUNT},
    {"Sound voices", ZT_PROFILE_TYPECOUNT},
    {"Memory", ZT_PROFILE_TYPECOUNT},
    {"Campos", ZT_PROFILE_TYPETEXT},
    {"Camang", ZT_PROFILE_TYPETEXT},
};
// Checks the number of rows only; two swapped rows would still compile and mislabel both elements.
static_assert(std::size(kBuiltins) == ZT_PROFILE_NBBUILTIN);

// The script machine's instruction counter; while none is plugged in, no instruction is counted.
struct instructioncounter
{
    int (*count)();
    void (*restart)();
};
zt_plug<instructioncounter> g_instructions("zt_profile_setinstructioncounter");

zt_tprofileelement* element(int index)
{
    return static_cast<zt_tprofileelement*>(zt_xarray_getcell(ptr_tprofile.elements, index, 0));
}

int nbelement() { return zt_xarray_getnbcell(ptr_tprofile.elements); }

bool isenabled() { return (ptr_tprofile.flags & ZT_PROFILE_ENABLED) != 0; }

// The element a recording call works on: none while disabled or locked, or for a bad index.
zt_tprofileelement* recording(int index)
{
    if (!isenabled() || ptr_tprofile.lock > 0)
        return nullptr;
    // Still null for a bad index, so callers test the result once for all three cases.
    return element(index);
}

bool isrunningtime(const zt_tprofileelement* e)
{
    // The type is tested too because beginning a timing sets the running flag on an element of any
    // type.
    return e->type == ZT_PROFILE_TYPETIME && (e->flags & ZT_PROFILE_RUNNING) != 0;
}

// Ticks from start to now, correct across the wrap of the 31-bit counter.
uint32_t ticks(uint32_t now, uint32_t start) { return (now - start) & kTickMask; }

// value + n with the wrap of a 32-bit counter.
int32_t wrapadd(int32_t value, uint32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(value) + n); }

// Texts of an element hold at most 63 characters.
void copyshort(char* dst, const char* src)
{
    // Null counts as an empty text. A 70-character source is cut to 63, with the terminator in the
    // last of the 64 bytes.
    const size_t n = src != nullptr ? strnlen(src, ZT_PROFILE_NAMESIZE - 1) : 0;
    if (n > 0)
        std::memcpy(dst, src, n);
    dst[n] = 0;
}

void assertindex(const char* message, int index, int line)
{
    if (zt_sys_getdebugmode() == 0)
        return;
    char text[ZT_STR_SIZE];
    zt_str_copy(text, message);
    zt_str_appenddec(text, index);
    zt_sys_assert(text, kFile, line);
}

// Element 0 holds the ticks of the frame so far; the result is its frozen (shown) value.
int32_t refreshframe()
{
    zt_tprofileelement* frame = element(ZT_PROFILE_FASTTIMER);
    if (frame == nullptr)
        return 0;
    // Changes only the running value; the shown value returned below stays that of the last
    // display refresh.
    frame->value = static_cast<int32_t>(ticks(zt_driver_getlowdriver().getfasttimer(), frame->start));
    return frame->shownvalue;
}

// Frames per second from the Wii driver's frame duration; a frame of 0 ms gives 0.
int32_t framerate()
{
    const float ms = zt_driver_getlowdriver().getftimer();
    // A frame of 20 ms gives 50.
    return ms > 0.0f ? zt_str_floattoint(1000.0f / ms) : 0;
}

// "Other": the frame ticks that no time element accounts for.
void closeframe(uint32_t frameticks)
{
    uint32_t sum = 0;
    // "Other" is a time element itself, so the loop below visits it; without this reset its old
    // value would be subtracted from the new one.
    element(ZT_PROFILE_OTHER)->value = 0;
    for (int i = 0; i < nbelement(); i++) {
        const zt_tprofileelement* e = element(i);
        if (e->type != ZT_PROFILE_TYPETIME)
            continue;
        sum += static_cast<uint32_t>(e->value);
        // An open timing is reported but not ended. Its ticks so far are not in its value yet, so
        // they fall into "Other".
        if ((e->flags & ZT_PROFILE_RUNNING) != 0)
            assertindex("zt_profile_clear() error (time profiling not ended) in element: ", i, __LINE__);
    }
    // With 1000 frame ticks, 300 in "Transform" and 450 in "Render", 250 are left for "Other".
    element(ZT_PROFILE_OTHER)->value = static_cast<int32_t>(frameticks - sum);
}

// Leaves the shown values and texts alone, so the display keeps its last figures between
// refreshes.
void resetvalues()
{
    for (int i = 0; i < nbelement(); i++) {
        element(i)->value = 0;
        element(i)->text[0] = 0;
    }
}

// Freezes this frame's figures for display.
void refreshdisplay()
{
    ptr_tprofile.period = 0;
    // Has to come before the loop, which copies this value to the shown one and then zeroes it.
    element(ZT_PROFILE_MEMORY)->value = static_cast<int32_t>(zt_lowmem_getused());
    for (int i = 0; i < nbelement(); i++) {
        zt_tprofileelement* e = element(i);
        if (e->type == ZT_PROFILE_TYPETEXT) {
            std::memcpy(e->showntext, e->text, sizeof e->text);
            e->text[0] = 0;
        } else {
            e->shownvalue = e->value;
            e->value = 0;
        }
    }
}
} // namespace

void zt_profile_install()
{
    ptr_tprofile = zt_tprofile{};
    ptr_tprofile.elements = zt_xarray_newarraydebug(sizeof(zt_tprofileelement), kFile, __LINE__);
    // Must fill the still empty table, so that row i becomes element i; elements inserted later
    // get the indexes after the built-in ones.
    for (const zt_tprofilebuiltin& builtin : kBuiltins)
        zt_profile_insertelement(builtin.name, builtin.type);
    zt_profile_clear();
}

void zt_profile_uninstall()
{
    zt_xarray_freedebug(ptr_tprofile.elements, kFile, __LINE__);
    ptr_tprofile.elements = nullptr;
}

void zt_profile_insertelement(const char* name, int type)
{
    auto* e = static_cast<zt_tprofileelement*>(zt_xarray_insertcellenddebug(ptr_tprofile.elements, kFile, __LINE__));
    if (e == nullptr)
        return;
    e->type = type;
    copyshort(e->name, name);
}

// The first match wins among equal names. An unknown name gives 0, which is also the index of
// "Fasttimer".
int zt_profile_getnamedelement(const char* name)
{
    for (int i = 0; i < nbelement(); i++)
        if (zt_str_cmpcase(element(i)->name, name != nullptr ? name : "") == 0)
            return i;
    return 0;
}

// Answers the frozen value, not what the current frame has gathered so far.
int zt_profile_getelementvalue(int index)
{
    const zt_tprofileelement* e = element(index);
    return e != nullptr ? e->shownvalue : 0;
}

int zt_profile_getnbelement() { return nbelement(); }

zt_tprofileelement* zt_profile_getelement(int index) { return element(index); }

void zt_profile_beginelementtime(int index)
{
    zt_tprofileelement* e = recording(index);
    if (e == nullptr)
        return;
    if ((e->flags & ZT_PROFILE_RUNNING) != 0)
        assertindex("zt_profile_beginelementtime() error (time profiling allready started) in element: ", index,
                    __LINE__);
    e->flags |= ZT_PROFILE_RUNNING;
    // Read last, so that the work of this call is not measured.
    e->start = zt_driver_getlowdriver().getfasttimer();
}

// The measured stretch is also taken out of every timing still running around it, so that the
// time elements of a frame never count the same tick twice.
void zt_profile_endelementtime(int index)
{
    zt_tprofileelement* e = recording(index);
    if (e == nullptr)
        return;
    if ((e->flags & ZT_PROFILE_RUNNING) == 0)
        assertindex("zt_profile_endelementtime() error, element not started: ", index, __LINE__);
    // Cleared before the loop below, which would otherwise shift this element's own start as well.
    e->flags &= ~ZT_PROFILE_RUNNING;
    e->value = wrapadd(e->value, ticks(zt_driver_getlowdriver().getfasttimer(), e->start));
    // Reads the timer again, so the time since the first reading is kept out of the outer timings
    // too.
    const uint32_t nested = ticks(zt_driver_getlowdriver().getfasttimer(), e->start);
    for (int i = 0; i < nbelement(); i++) {
        zt_tprofileelement* outer = element(i);
        // Moving the start forward hides the inner stretch. If the outer timing starts at 100 and
        // an inner one runs from 150 to 180, the outer start becomes 130; ending at 200 it counts
        // 70, and 70 + 30 is the full 100. Timings must end in the reverse order of their start,
        // because every running one is shifted, even one begun later than this element.
        if (isrunningtime(outer))
            outer->start += nested;
    }
}

void zt_profile_addelementcount(int index, int n)
{
    zt_tprofileelement* e = recording(index);
    // A negative n is ignored, since the cast would turn it into a huge unsigned step.
    if (e != nullptr && n >= 0)
        e->value = wrapadd(e->value, static_cast<uint32_t>(n));
}

void zt_profile_setelementcount(int index, int n)
{
    if (zt_tprofileelement* e = recording(index))
        e->value = n;
}

// Needs a call in each frame: the frame close empties the text, and only the text of the
// refreshing frame is shown.
void zt_profile_setelementstring(int index, const char* text)
{
    if (zt_tprofileelement* e = recording(index))
        copyshort(e->text, text);
}

// "name: shown value", with a time element's share of the frozen frame: "name: 120 (25.5%)".
char* zt_profile_generatedisplaystring(int index, char* dst)
{
    // Makes dst a valid empty string for the early returns below.
    zt_str_clear(dst);
    if (!isenabled())
        return dst;
    const int32_t frame = refreshframe();
    const zt_tprofileelement* e = element(index);
    if (e == nullptr)
        return dst;
    zt_str_copy(dst, e->name);
    zt_str_append(dst, ": ");
    if (e->type == ZT_PROFILE_TYPETEXT) {
        zt_str_append(dst, e->showntext);
        return dst;
    }
    zt_str_appenddec(dst, e->shownvalue);
    if (e->type != ZT_PROFILE_TYPETIME)
        return dst;
    zt_str_append(dst, " (");
    // The frozen frame is 0 until a first refresh has stored one, and it is the divisor here.
    if (frame != 0)
        zt_str_appendfloat(dst, 100.0f * static_cast<float>(e->shownvalue) / static_cast<float>(frame));
    else
        zt_str_append(dst, "0");
    zt_str_append(dst, "%)");
    return dst;
}

void zt_profile_clear()
{
    // The element count is tested because the code below, closeframe() and refreshdisplay() use
    // built-in elements without a null check.
    if (!isenabled() || ptr_tprofile.lock > 0 || nbelement() < ZT_PROFILE_NBBUILTIN)
        return;
    const instructioncounter* counter = g_instructions.get();
    element(ZT_PROFILE_VEKINSTRUCTIONS)->value = counter != nullptr ? counter->count() : 0;
    zt_tprofileelement* frame = element(ZT_PROFILE_FASTTIMER);
    // One reading both ends this frame and starts the next, so the ticks spent in this close go to
    // the next frame and none are lost.
    const uint32_t now = zt_driver_getlowdriver().getfasttimer();
    const uint32_t frameticks = ticks(now, frame->start);
    frame->value = static_cast<int32_t>(frameticks);
    element(ZT_PROFILE_TIMER)->value = zt_driver_getlowdriver().gettimer();
    element(ZT_PROFILE_FPS)->value = framerate();
    closeframe(frameticks);
    ptr_tprofile.period = wrapadd(ptr_tprofile.period, static_cast<uint32_t>(zt_driver_gettimer()));
    // Frames of 16 ms refresh on every 16th close, when the sum reaches 256. The period then
    // restarts at 0, and any excess is dropped.
    if (ptr_tprofile.period < ZT_PROFILE_DISPLAYPERIOD)
        resetvalues();
    else
        refreshdisplay();
    frame->start = now;
    // Only after count() was stored above, so that each frame shows its own instructions.
    if (counter != nullptr)
        counter->restart();
}

namespace {
// The overlay's drawers; while none are plugged in the overlays are not drawn.
zt_plug<zt_tprofiledisplay> g_display("zt_profile_setdisplay");

// The overlays draw the built-in elements and need them all.
bool displayable() { return isenabled() && nbelement() >= ZT_PROFILE_NBBUILTIN; }
} // namespace

void zt_profile_setdisplay(const zt_tprofiledisplay& display) { g_display.set(display); }

void zt_profile_setinstructioncounter(int (*count)(), void (*restart)())
{
    // The frame close calls both functions without testing them, so a half-filled pair is never
    // plugged in.
    if (count != nullptr && restart != nullptr)
        g_instructions.set({count, restart});
    else
        g_instructions.settable(nullptr);
}

int32_t zt_profile_refreshframe() { return refreshframe(); }

// The lock is not tested here, so the frozen figures can still be drawn while recording is locked.
void zt_profile_display2d()
{
    if (!displayable())
        return;
    if (const zt_tprofiledisplay* display = g_display.get())
        display->display2d();
}

void zt_profile_fastdisplay3d()
{
    if (!displayable())
        return;
    if (const zt_tprofiledisplay* display = g_display.get())
        display->fastdisplay3d();
}

void zt_profile_display3d()
{
    if (!displayable())
        return;
    if (const zt_tprofiledisplay* display = g_display.get())
        display->display3d();
}

void zt_profile_enable() { ptr_tprofile.flags |= ZT_PROFILE_ENABLED; }
// The shown values stay in the table and can still be read through zt_profile_getelementvalue().
void zt_profile_disable() { ptr_tprofile.flags &= ~ZT_PROFILE_ENABLED; }
int zt_profile_isenabled() { return isenabled() ? 1 : 0; }
// Locks nest, and each needs its own unlock. The frame close is skipped as well while locked, so
// the frame start stays put and the next close counts the locked time into its frame.
void zt_profile_lock() { ptr_tprofile.lock++; }

void zt_profile_unlock()
{
    ptr_tprofile.lock--;
    if (ptr_tprofile.lock >= 0)
        return;
    if (zt_sys_getdebugmode() != 0)
        zt_sys_assert("zt_profile_unlock(): Error, profile not locked!", kFile, __LINE__);
    // Left at -1, the count would only reach 0 with the next lock, and recording would go on.
    ptr_tprofile.lock = 0;
}
