#include "engine/core/zt_plug.hpp"

#include <string>

#include "engine/core/zt_console.hpp"

void zt_plug_tell(const char* setter)
{
    const std::string line =
        std::string(setter) + ": nothing is plugged in here (zt_quindral_connect plugs the engine's pieces in)";
    zt_winbox_printconsol(line.c_str());
}
