/*
 * Holds the keyboard state in ptr_tkeyboard and offers two separate ways to read it.
 * zt_keyboard_getkey looks up a logical key's scan code and returns that entry of the key table,
 * while zt_keyboard_inkey takes one key code from the driver or the one-key buffer and never looks
 * at the table. Both reset the pointer's idle counter when they find something. The script
 * wrappers mostly forward to the public functions, but some reach the table directly after their
 * own range check.
 */
#include "engine/platform/zt_keyboard.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vekbind.hpp"

// Starts zeroed, so until zt_keyboard_settranslation is called every logical key maps to scan code
// 0 and they all share that one state.
zt_tkeyboard ptr_tkeyboard;

namespace {
constexpr const char kFile[] = "zt_keyboard.cpp";

bool logical(int key) { return key >= 0 && key < ZT_KEYBOARD_LOGICALKEYS; }
bool scancode(int scan) { return scan >= 0 && scan < ZT_KEYBOARD_KEYS; }

int zt_gkeyboard_install()
{
    zt_keyboard_install();
    return 0;
}

int zt_gkeyboard_uninstall()
{
    zt_keyboard_uninstall();
    return 0;
}

int zt_gkeyboard_isinstalled() { return zt_keyboard_isinstalled(); }
// Hands out the live table itself, so writes through the pointer bypass the range checks of the
// accessors below.
void* zt_gkeyboard_gettable() { return ptr_tkeyboard.table; }

int zt_gkeyboard_cleartable()
{
    zt_keyboard_cleartable();
    return 0;
}

// The table's direct accessors read 0 and write nothing outside 0..255, negative indexes too.
int zt_gkeyboard_gettablevalue()
{
    // A raw read: unlike zt_keyboard_getkey, it does not reset the idle counter.
    const int scan = zt_vek_argumentint(0);
    return scancode(scan) ? ptr_tkeyboard.table[scan] : 0;
}

int zt_gkeyboard_settablevalue()
{
    const int scan = zt_vek_argumentint(0);
    if (scancode(scan))
        ptr_tkeyboard.table[scan] = static_cast<int8_t>(zt_vek_argumentint(1));
    return 0;
}

int zt_gkeyboard_gettranslation()
{
    const int key = zt_vek_argumentint(0);
    return logical(key) ? ptr_tkeyboard.translation[key] : 0;
}

int zt_gkeyboard_settranslation()
{
    zt_keyboard_settranslation(zt_vek_argumentint(0), zt_vek_argumentint(1));
    return 0;
}

int zt_gkeyboard_getkey() { return zt_keyboard_getkey(zt_vek_argumentint(0)); }

int zt_gkeyboard_setkey()
{
    // One check is enough: translation holds uint8_t values, which always fit the 256 entries of
    // the table.
    if (logical(zt_vek_argumentint(0)))
        ptr_tkeyboard.table[ptr_tkeyboard.translation[zt_vek_argumentint(0)]] =
            static_cast<int8_t>(zt_vek_argumentint(1));
    return 0;
}

int zt_gkeyboard_inkey() { return zt_keyboard_inkey(); }

int zt_gkeyboard_outkey()
{
    zt_keyboard_outkey(zt_vek_argumentint(0));
    return 0;
}

int zt_gkeyboard_getlastkey() { return zt_keyboard_getlastkey(); }

int zt_gkeyboard_setlastkey()
{
    zt_keyboard_setlastkey(zt_vek_argumentint(0));
    return 0;
}
} // namespace

void zt_keyboard_install()
{
    // The flag makes repeated calls harmless, but they are not counted: after two installs, a
    // single uninstall already removes the driver's keyboard.
    if (ptr_tkeyboard.flags & ZT_KEYBOARD_INSTALLED)
        return;
    zt_driver_installkeyboard();
    ptr_tkeyboard.flags |= ZT_KEYBOARD_INSTALLED;
}

void zt_keyboard_uninstall()
{
    if (!(ptr_tkeyboard.flags & ZT_KEYBOARD_INSTALLED))
        return;
    zt_driver_uninstallkeyboard();
    ptr_tkeyboard.flags &= ~ZT_KEYBOARD_INSTALLED;
}

int zt_keyboard_isinstalled() { return (ptr_tkeyboard.flags & ZT_KEYBOARD_INSTALLED) ? 1 : 0; }
void zt_keyboard_cleartable() { zt_dsp_fill(ptr_tkeyboard.table, 0, ZT_KEYBOARD_KEYS); }

// The scan code is cut to its low 8 bits, so 300 is stored as 44. This keeps later table lookups
// in range.
void zt_keyboard_settranslation(int key, int scan)
{
    if (logical(key))
        ptr_tkeyboard.translation[key] = static_cast<uint8_t>(scan);
}

int zt_keyboard_getkey(int key)
{
    if (!logical(key))
        return 0;
    // Keys translated to the same scan code share one state.
    int state = ptr_tkeyboard.table[ptr_tkeyboard.translation[key]];
    if (state != 0)
        zt_mouse_resetpower();
    return state;
}

int zt_keyboard_inkey()
{
    // The driver has priority; the injected key is used when the driver returns 0.
    int code = zt_driver_inkey();
    if (code == 0)
        code = ptr_tkeyboard.injectedkey;
    // Cleared whichever source won: with 65 injected and 13 from the driver, the call returns 13
    // and 65 is dropped.
    ptr_tkeyboard.injectedkey = 0;
    // An empty read is recorded too, so the last key becomes 0 after a call that found none.
    ptr_tkeyboard.lastkey = code;
    if (code != 0)
        zt_mouse_resetpower();
    return code;
}

// The driver gives no keys: without a host that hooks the key read, none can come.
void zt_keyboard_waitkey()
{
    // With a hook in place this returns at once, and the caller's loop simply polls again.
    if (zt_plugin_gethook(ZT_PLUGIN_DRIVER_INKEYCB) == nullptr)
        zt_driver_readinput();
}

// The buffer holds one key: a second call before the next read replaces the first, and 0 empties
// it.
void zt_keyboard_outkey(int code) { ptr_tkeyboard.injectedkey = code; }
int zt_keyboard_getlastkey() { return ptr_tkeyboard.lastkey; }
void zt_keyboard_setlastkey(int code) { ptr_tkeyboard.lastkey = code; }

int zt_gkeyboard_ginstall() { return zt_vek_ginstallbinding(zt_keyboard_ginstall, kFile, __LINE__); }

int zt_keyboard_ginstall(zt_tvek* vekclass)
{
    // Names scripts use, paired with the argument-fetching wrappers above.
    static const zt_tvekbinding bindings[] = {
        {"zt_keyboard_ginstall", zt_gkeyboard_ginstall},
        {"zt_keyboard_install", zt_gkeyboard_install},
        {"zt_keyboard_uninstall", zt_gkeyboard_uninstall},
        {"zt_keyboard_isinstalled", zt_gkeyboard_isinstalled},
        {"zt_keyboard_gettable", zt_gkeyboard_gettable},
        {"zt_keyboard_cleartable", zt_gkeyboard_cleartable},
        {"zt_keyboard_gettablevalue", zt_gkeyboard_gettablevalue},
        {"zt_keyboard_settablevalue", zt_gkeyboard_settablevalue},
        {"zt_keyboard_gettranslation", zt_gkeyboard_gettranslation},
        {"zt_keyboard_settranslation", zt_gkeyboard_settranslation},
        {"zt_keyboard_getkey", zt_gkeyboard_getkey},
        {"zt_keyboard_setkey", zt_gkeyboard_setkey},
        {"zt_keyboard_inkey", zt_gkeyboard_inkey},
        {"zt_keyboard_outkey", zt_gkeyboard_outkey},
        {"zt_keyboard_getlastkey", zt_gkeyboard_getlastkey},
        {"zt_keyboard_setlastkey", zt_gkeyboard_setlastkey},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
