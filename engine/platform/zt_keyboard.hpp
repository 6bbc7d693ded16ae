// Keyboard state: the key table (256 states by scan code), the translation of the engine's
// logical keys 0..81 to scan codes, a one-key buffer and the last key read. Keys come from the
// platform operation zt_driver_inkey (the console supplies none; a host hook may).
#pragma once
#include <cstdint>

struct zt_tvek;

constexpr int ZT_KEYBOARD_KEYS = 256;
constexpr int ZT_KEYBOARD_LOGICALKEYS = 82;
constexpr uint32_t ZT_KEYBOARD_INSTALLED = 1;

struct zt_tkeyboard
{
    uint32_t flags;
    int32_t injectedkey;
    int32_t lastkey;
    int8_t table[ZT_KEYBOARD_KEYS];
    uint8_t translation[ZT_KEYBOARD_LOGICALKEYS];
};

extern zt_tkeyboard ptr_tkeyboard;

void zt_keyboard_install();
void zt_keyboard_uninstall();
int zt_keyboard_isinstalled();
void zt_keyboard_cleartable();
// Entries outside 0..81 are ignored.
void zt_keyboard_settranslation(int key, int scan);
// The state of a logical key through the translation; 0 for a key outside 0..81.
int zt_keyboard_getkey(int key);
// The platform's next key, else the injected one; 0 when none. Consumes the injected key.
int zt_keyboard_inkey();
// One pass of a loop that polls keys until the one it waits for comes (an editor's flight until
// Escape) found none. Where no key can come (no host hooks the key read), the pass waits for
// input as a modal wait does (zt_driver_readinput): a host where no input can come at all ends
// the run there, where the loop would otherwise go on for ever.
void zt_keyboard_waitkey();
void zt_keyboard_outkey(int code);
int zt_keyboard_getlastkey();
void zt_keyboard_setlastkey(int code);

int zt_keyboard_ginstall(zt_tvek* vekclass);
int zt_gkeyboard_ginstall();

class zt_keyboard
{
public:
    static void install() { zt_keyboard_install(); }
    static void uninstall() { zt_keyboard_uninstall(); }
    static int isinstalled() { return zt_keyboard_isinstalled(); }
    static void cleartable() { zt_keyboard_cleartable(); }
    static void settranslation(int key, int scan) { zt_keyboard_settranslation(key, scan); }
    static int getkey(int key) { return zt_keyboard_getkey(key); }
};
