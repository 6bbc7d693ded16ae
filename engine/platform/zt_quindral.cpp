#include "engine/platform/zt_quindral.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/platform/zt_driver.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekline.hpp"
#include "engine/script/zt_vektools.hpp"

namespace {
constexpr int kVersion = 6400;
char g_name[512] = "Quindral Zt v1.9 (v1.9.01.2009.10.17)";

bool isscript(const char* extension)
{
    return zt_str_cmpcase(extension, "vek") == 0 || zt_str_cmpcase(extension, "vex") == 0 ||
           zt_str_cmpcase(extension, "vez") == 0;
}

// In console mode the script is loaded by the name given; otherwise from its own directory,
// which becomes the current one, so that the files it names are found beside it.
zt_tvek* loadscript(const char* name, const char* extension)
{
    if (zt_driver_isconsolemode() != 0)
        return zt_vektools_loadvek(name);
    char directory[ZT_STR_SIZE];
    char filename[ZT_STR_SIZE];
    zt_str_getfiledirectory(directory, name);
    zt_str_getfilename(filename, name);
    zt_str_appendchar(filename, '.');
    zt_str_append(filename, extension);
    if (directory[0] != 0)
        zt_file_setcurrentdirectory(directory);
    return zt_vektools_loadvek(filename);
}

int runscript(const char* name, const char* extension)
{
    zt_tvek* vekclass = loadscript(name, extension);
    if (vekclass == nullptr) {
        zt_winbox_printconsol("Errors found!");
        zt_winbox_consol(-1, -1);
        return -1;
    }
    zt_winbox_printconsol("Executing...");
    zt_vek_execute(vekclass, zt_vek_getlabeladress(vekclass, "main"), 0, nullptr, 0.0f);
    zt_vek_freelink(vekclass);
    const int errors = zt_vektools_getnberrorfound();
    if (errors == 0) {
        zt_winbox_printconsol("Operations done.");
        return 1;
    }
    char line[ZT_STR_SIZE];
    zt_str_copy(line, "Errors found:");
    zt_str_appenddec(line, errors);
    zt_winbox_printconsol(line);
    zt_winbox_consol(-1, -1);
    return 1;
}
} // namespace

int zt_quindral_getversion() { return kVersion; }
char* zt_quindral_getname() { return g_name; }

int zt_quindral_command(const char* line)
{
    if (line == nullptr || line[0] == 0)
        return 0;
    char name[ZT_STR_SIZE] = "";
    zt_vek_getfield(name, line, 0);
    zt_winbox_printconsol(name);
    if (zt_file_getsize(name) <= 0)
        return 0;
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, name);
    return isscript(extension) ? runscript(name, extension) : 0;
}
