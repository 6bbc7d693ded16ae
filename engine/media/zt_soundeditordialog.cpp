#include "engine/media/zt_soundeditordialog.hpp"

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundcrunch.hpp"
#include "engine/media/zt_soundfile.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
constexpr const char kFile[] = "zt_soundeditordialog.cpp";

constexpr const char* kCrunchLevels[] = {
    "Crunch level 0 (no compression)", "Crunch level 1 (8 bits log)", "Crunch level 2 (4 bits adpcm)",
    "Crunch level 3 (2 bits adpcm)",   "Crunch level 4 (4 bits log)", "Crunch level 5 (2 bits log)",
};

// "snd,wav" and the extension of each callback of the hook, in registration order. A load hook
// is asked with slot 0 null and slot 1 the buffer, a save hook with slots 0 and 1 null and slot
// 2 the buffer.
void extensionlist(char* list, const char* hook, int slot)
{
    zt_str_copy(list, "snd,wav");
    for (zt_tplugincallback* h = zt_plugin_extensionnext(nullptr, hook); h != nullptr;
         h = zt_plugin_extensionnext(h, hook)) {
        char extension[512] = "";
        for (int i = 0; i < slot; i++)
            zt_plugin_callbacksetvoidparameter(i, nullptr);
        zt_plugin_callbacksetvoidparameter(slot, extension);
        zt_plugin_callbackrunvoidfunction(h);
        extension[511] = 0;
        zt_str_append(list, ",");
        zt_str_append(list, extension);
    }
}

// A ".snd" file gets the chosen crunch level, or the configured one when the list is left.
void crunchchoice(zt_tsound* sound, const char* name)
{
    char extension[512];
    zt_str_getfileextension(extension, name);
    if (zt_str_cmpcase(extension, "snd") != 0)
        return;
    for (const char* entry : kCrunchLevels)
        zt_winbox_addselect(0, entry, 0);
    const int level = zt_winbox_listselect(nullptr, nullptr, -1, -1, 0);
    zt_sound_crunch(sound, level >= 0 ? level : zt_sys_getpack());
}

// Asks the file selector for a name; false when it came back empty.
bool askname(char* name, const char* title, const char* hook, int slot)
{
    char list[512];
    extensionlist(list, hook, slot);
    zt_str_clear(name);
    zt_winbox_fileselect(title, list, name, -1, -1);
    if (name[0] == 0)
        return false;
    zt_str_copy(ptr_tglobalsound.filename, name);
    return true;
}

zt_tsound* soundargument(int line) { return zt_vek_requiredargument<zt_tsound>(0, kFile, line); }
} // namespace

zt_tsound* zt_sound_editorload()
{
    char name[512];
    if (!askname(name, "Load sound", "zt_sound_extensionload", 1))
        return nullptr;
    return zt_sound_loadall(name);
}

int zt_sound_editorsave(zt_tsound* sound)
{
    if (sound == nullptr)
        return -1;
    const char* name = ptr_tglobalsound.filename;
    if (name[0] == 0 || zt_file_getsize(name) == 0)
        return zt_sound_editorsaveas(sound);
    if (zt_file_backupbeforesave(name) != 0)
        return -1;
    crunchchoice(sound, name);
    return zt_sound_saveall(sound, name);
}

int zt_sound_editorsaveas(zt_tsound* sound)
{
    char name[512];
    if (sound == nullptr || !askname(name, "Save sound", "zt_sound_extensionsave", 2))
        return -1;
    crunchchoice(sound, name);
    return zt_sound_saveall(sound, name);
}

void* zt_gsound_editorload() { return zt_sound_editorload(); }

// The saves' answers; 0 for a null sound (reported).
int zt_gsound_editorsave()
{
    zt_tsound* sound = soundargument(__LINE__);
    return sound != nullptr ? zt_sound_editorsave(sound) : 0;
}

int zt_gsound_editorsaveas()
{
    zt_tsound* sound = soundargument(__LINE__);
    return sound != nullptr ? zt_sound_editorsaveas(sound) : 0;
}
