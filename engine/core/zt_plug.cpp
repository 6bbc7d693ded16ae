/*
 * Formats the console notice for a missing piece; zt_plug::get decides when it is told.
 */
#include "engine/core/zt_plug.hpp"

#include <string>

#include "engine/core/zt_console.hpp"

void zt_plug_tell(const char* setter, const char* pluggedby)
{
    const std::string line = std::string(setter) + ": nothing is plugged in here (" + pluggedby + ")";
    zt_winbox_printconsol(line.c_str());
}
